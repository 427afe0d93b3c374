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

# The handset program's start maps only the pages it touches, and a first
# touch of each page is a page fault of a few microseconds on a host of dear
# faults. Spread over the program's 20 MB, the static constructors, the
# options' code and the objects they build touch some 40 pages more than
# they need. With HANDSET_PROGRAM_LAYOUT (the release preset turns it on)
# every function and object is compiled into a section of its own, and the
# program is linked with lld, which lays out first, in the order of
# host/handset/StartOrder.txt, the functions and objects a start touches,
# so they share a few pages; and the sections nothing refers to are dropped
# (--gc-sections). lld writes the program with write() rather than through
# a shared mapping of the file (--no-mmap-output-file): the page cache then
# holds it in large folios, as it does a copied file, and each fault of a
# start maps its pages in fewer, larger steps (written through a mapping,
# the file sits in the cache in 4 KB pages, and each start takes some
# 0.08 ms more while it stays there). The list is written by the
# handset_start_order target from a run of `handset --help`
# (host/handset/StartOrder.py); a name it lists that the program no longer
# has is passed over, so an old list costs only pages, never a build.
option(HANDSET_PROGRAM_LAYOUT "Lay out the handset program's start-up code and data together (lld)" OFF)
if(HANDSET_PROGRAM_LAYOUT)
  add_compile_options(-ffunction-sections -fdata-sections)
  find_program(HANDSET_LLD NAMES ld.lld)
  if(NOT HANDSET_LLD)
    message(FATAL_ERROR "HANDSET_PROGRAM_LAYOUT links with lld, and there is no ld.lld "
                        "(tools/deps.sh installs it)")
  endif()
endif()
set(HANDSET_START_ORDER ${PROJECT_SOURCE_DIR}/host/handset/StartOrder.txt)

# libm loaded at the first call of one of its functions, not at the start
# (HANDSET_LAZY_LIBM; the release preset turns it on): mapping and linking
# it is a good part of the start of a program that needs only the C
# library besides. The program is linked with --wrap for each function of
# host/handset/LazyLibm.def, which sends its calls to
# host/handset/LazyLibm.cpp, and with libm as needed only (the C++ driver
# names it), so libm is no longer among the objects it needs at start
# (host/handset/NoCodecLibsAtStart.cmake checks that). A function of libm
# the program newly calls goes into that list, which gives the wrappers,
# their check and the options below.
option(HANDSET_LAZY_LIBM "Load libm at the handset program's first call of a function of it" OFF)
set(handset_lazy_libm_list ${PROJECT_SOURCE_DIR}/host/handset/LazyLibm.def)
file(STRINGS ${handset_lazy_libm_list} handset_lazy_libm_rows REGEX "^LAZY_LIBM_[0-9]\\(")
set(handset_lazy_libm_functions "")
foreach(row IN LISTS handset_lazy_libm_rows)
  string(REGEX REPLACE "^LAZY_LIBM_[0-9]\\([^,]*, *([A-Za-z0-9_]+).*$" "\\1" name "${row}")
  list(APPEND handset_lazy_libm_functions ${name})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${handset_lazy_libm_list})

# How the handset program is linked, for it and for any program measured
# beside it (the benchmark of its start links its peer the same way): at a
# fixed address (a position-independent program has each of its tens of
# thousands of pointers in tables and vtables relocated by the dynamic
# loader at every start, which writes, and so copies, every page holding
# one), with the C++ runtime from its static archives when
# HANDSET_STATIC_CXX_RUNTIME is on, with the start's layout when
# HANDSET_PROGRAM_LAYOUT is on, and with libm loaded at first use when
# HANDSET_LAZY_LIBM is on.
function(handset_link_as_program target)
  target_link_options(${target} PRIVATE -no-pie)
  if(HANDSET_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(HANDSET_PROGRAM_LAYOUT)
    target_link_options(${target} PRIVATE -fuse-ld=lld -Wl,--gc-sections -Wl,--no-mmap-output-file
                        -Wl,--symbol-ordering-file=${HANDSET_START_ORDER}
                        -Wl,--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HANDSET_START_ORDER})
  endif()
  if(HANDSET_LAZY_LIBM)
    foreach(f IN LISTS handset_lazy_libm_functions)
      target_link_options(${target} PRIVATE -Wl,--wrap=${f})
    endforeach()
    target_link_options(${target} PRIVATE -Wl,--as-needed)
    target_link_libraries(${target} PRIVATE handset_lazy_libm)
  endif()
endfunction()
