# Checks that the handset program names none of the media framework's
# libavcodec libraries among the shared objects it needs at start: they are
# loaded when a codec kit first opens (host/hw/avlib), so a start maps a
# couple of dozen shared objects, not a hundred. Nor does it need libpsl,
# which the public suffix list loads at its first question, or libmpg123,
# which the MP3 kit loads when its first decoder starts. With
# STATIC_CXX_RUNTIME on (the program links libstdc++ and libgcc from their
# static archives), neither libstdc++ nor libgcc_s is needed either. With
# LAZY_LIBM on (libm loaded at the first call of one of its functions),
# libm is not needed: a program calling a function of libm that is not on
# the list of cmake/StaticHostLibs.cmake (handset_lazy_libm_functions)
# would need it again.
#
# Usage: cmake -DHANDSET=<program> -DREADELF=<readelf> [-DSTATIC_CXX_RUNTIME=ON]
#              [-DLAZY_LIBM=ON] -P NoCodecLibsAtStart.cmake
execute_process(COMMAND ${READELF} -d ${HANDSET} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${READELF} -d ${HANDSET} failed (${rc}): ${err}")
endif()
string(FIND "${out}" "(NEEDED)" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${HANDSET} lists no needed shared objects at all:\n${out}")
endif()
set(not_needed libavcodec libavutil libavformat libswresample libpsl libmpg123)
if(STATIC_CXX_RUNTIME)
  list(APPEND not_needed libstdc++ libgcc_s)
endif()
if(LAZY_LIBM)
  list(APPEND not_needed libm)
endif()
foreach(lib IN LISTS not_needed)
  string(FIND "${out}" "[${lib}.so" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${HANDSET} needs ${lib} at start:\n${out}")
  endif()
endforeach()
