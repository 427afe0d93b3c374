# The host libraries the programs link from the system (zlib, libcrypto and
# libssl, libpng, libjpeg, libexif, libfaad, the opencore AMR codecs,
# SQLite, FreeType with the Brotli decoder it reads fonts through) taken
# from their static archives (HANDSET_STATIC_HOST_LIBS; the release preset
# turns it on). A program then maps and links a handful of shared objects
# at its start instead of two dozen: most of the handset program's start
# was the dynamic loader mapping these objects, looking up their symbols
# and relocating them. The libraries the system ships no archive of
# (libpsl, libmpg123) are loaded with dlopen at their first use instead.
#
# The libraries' find modules read the cached paths set here, so this runs
# before any of them; turning the option off again drops these paths, and
# the find modules look for the shared objects anew.
option(HANDSET_STATIC_HOST_LIBS "Link the host libraries from their static archives" OFF)

# Cache variable of a find module or pkg_check_modules, the archive's name.
set(handset_static_host_libs
    ZLIB_LIBRARY_RELEASE z
    OPENSSL_CRYPTO_LIBRARY crypto
    OPENSSL_SSL_LIBRARY ssl
    PNG_LIBRARY_RELEASE png16
    JPEG_LIBRARY_RELEASE jpeg
    SQLite3_LIBRARY sqlite3
    FREETYPE_LIBRARY_RELEASE freetype
    FAAD_LIBRARY faad
    pkgcfg_lib_LIBEXIF_exif exif
    pkgcfg_lib_OPENCORE_AMR_opencore-amrnb opencore-amrnb
    pkgcfg_lib_OPENCORE_AMR_opencore-amrwb opencore-amrwb)

# What the FreeType archive needs beside it (its shared object names these
# itself): every target that links Freetype::Freetype links these after it
# (empty when the libraries are shared).
set(HANDSET_FREETYPE_STATIC_DEPS "")

while(handset_static_host_libs)
  list(POP_FRONT handset_static_host_libs var name)
  if(HANDSET_STATIC_HOST_LIBS)
    find_library(handset_archive NAMES lib${name}.a NO_CACHE)
    if(handset_archive)
      set(${var} ${handset_archive} CACHE FILEPATH "Static archive of ${name}" FORCE)
    else()
      message(STATUS "No static archive of ${name}: linked as a shared object")
    endif()
    unset(handset_archive)
  elseif(DEFINED CACHE{${var}} AND "$CACHE{${var}}" MATCHES "\\.a$")
    unset(${var} CACHE)
  endif()
endwhile()

if(HANDSET_STATIC_HOST_LIBS)
  set(OPENSSL_USE_STATIC_LIBS TRUE)
  foreach(name brotlidec brotlicommon png16 z)
    find_library(handset_archive NAMES lib${name}.a NO_CACHE)
    if(handset_archive)
      list(APPEND HANDSET_FREETYPE_STATIC_DEPS ${handset_archive})
    else()
      list(APPEND HANDSET_FREETYPE_STATIC_DEPS ${name})
    endif()
    unset(handset_archive)
  endforeach()
  list(APPEND HANDSET_FREETYPE_STATIC_DEPS m)
endif()

# The handset program's C++ runtime (libstdc++ and the compiler's support
# library) linked from their static archives (HANDSET_STATIC_CXX_RUNTIME;
# the release preset turns it on). With the shared C++ runtime every start
# maps libstdc++ and libgcc_s and resolves several hundred symbol
# references of the program (typeinfo, vtables, the runtime's own calls)
# into libstdc++ by name; linked in, these are plain addresses fixed at link
# time and the loader has two objects fewer to map. A library the program
# opens later (the codecs, the window) that needs the C++ runtime gets its
# own: nothing of C++ crosses between them, their interfaces are C.
option(HANDSET_STATIC_CXX_RUNTIME "Link the handset program's C++ runtime from its static archives" OFF)

# How the handset program is linked, for it and for any program measured
# beside it (the benchmark of its start links its peer the same way): at a
# fixed address (a position-independent program has each of its tens of
# thousands of pointers in tables and vtables relocated by the dynamic
# loader at every start, which writes, and so copies, every page holding
# one), and with the C++ runtime from its static archives when
# HANDSET_STATIC_CXX_RUNTIME is on.
function(handset_link_as_program target)
  target_link_options(${target} PRIVATE -no-pie)
  if(HANDSET_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
