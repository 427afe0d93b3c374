# One precompiled header of the standard headers the system's sources use
# most, shared by every C++ target outside tests/ (HANDSET_SYSTEM_PCH, on in
# the ci preset). Most of a system source's compile time is the parse of
# <string>, <vector> and their kin; with the header precompiled once, each
# source starts from it instead. Included by the root CMakeLists.txt after
# every folder is added, so a new folder's targets take part without asking.
#
# A target reuses the header only when it is compiled exactly as the header
# was (same options, language standard, no position-independent code);
# any other target is left as it is. The header only adds standard headers
# ahead of a source's own includes: a source that forgets one of them still
# fails in the builds without it (dev, release).

include_guard(GLOBAL)

set(HANDSET_SYSTEM_PCH_HEADERS <algorithm> <cerrno> <cstdarg> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <ctime> <map> <memory> <mutex> <string> <vector>)

function(handset_system_pch)
  handset_targets_below(targets ${CMAKE_SOURCE_DIR})
  set(skip "")
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/CMakeLists.txt AND HANDSET_TESTS)
    handset_targets_below(skip ${CMAKE_SOURCE_DIR}/tests)
  endif()
  list(REMOVE_DUPLICATES targets)

  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/system_pch.cpp
       CONTENT "// Builds the system sources' precompiled header.\n")
  add_library(handset_system_pch OBJECT ${CMAKE_BINARY_DIR}/system_pch.cpp)
  set(pch ${HANDSET_SYSTEM_PCH_HEADERS})
  list(TRANSFORM pch PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM pch APPEND ">")
  target_precompile_headers(handset_system_pch PRIVATE ${pch})
  get_target_property(pch_options handset_system_pch COMPILE_OPTIONS)
  get_target_property(pch_std handset_system_pch CXX_STANDARD)

  foreach(t IN LISTS targets)
    if(t IN_LIST skip OR t STREQUAL "handset_system_pch" OR t STREQUAL "handset_test_pch")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(pic ${t} POSITION_INDEPENDENT_CODE)
    get_target_property(options ${t} COMPILE_OPTIONS)
    get_target_property(std ${t} CXX_STANDARD)
    get_target_property(sources ${t} SOURCES)
    if(own OR reuse OR pic OR NOT "${options}" STREQUAL "${pch_options}"
       OR NOT "${std}" STREQUAL "${pch_std}" OR NOT sources MATCHES "\\.(cpp|cc|cxx)(;|$)")
      continue()
    endif()
    target_precompile_headers(${t} REUSE_FROM handset_system_pch)
  endforeach()
endfunction()

if(HANDSET_SYSTEM_PCH)
  handset_system_pch()
endif()
