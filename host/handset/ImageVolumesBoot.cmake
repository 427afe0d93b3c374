# Boots the handset program on a fresh board twice (the factory path, then
# the normal boot) and checks that the factory download wrote the read-only
# images, that both image volumes mount at the normal boot, that "/System"
# and "/SystemQVX" list the compiled resources, and that string 0x00050003
# is read out of the compiled string file.
#
# Usage: cmake -DHANDSET=<program> -DBOARD=<dir> -P ImageVolumesBoot.cmake
file(REMOVE_RECURSE ${BOARD})

set(HANDSET_SECONDS 2)
# The files of the image volumes are listed above debug level 0.
set(HANDSET_DEBUG_LEVEL 1)
include(${CMAKE_CURRENT_LIST_DIR}/HandsetBoot.cmake)

run_handset(rc1 log1)
if(NOT rc1 EQUAL 3)
  message(FATAL_ERROR "the factory run ended with ${rc1}, not its reset\n${log1}")
endif()
expect_in_order("${log1}" "factory run"
  "factory download: image volumes written"
  "OemBmPreInitOrvelTask: factory file-system path."
  "OrvelTask: image volume /System mounted."
  "OrvelTask: image volume /SystemQVX mounted.")

run_handset(rc2 log2)
if(NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the normal boot ended with ${rc2}\n${log2}")
endif()
expect_in_order("${log2}" "normal boot"
  "OemBmPreInitOrvelTask: normal path."
  "OrvelTask: main volume mounted."
  "OrvelTask: image volume /System mounted."
  "OrvelTask: image volume /SystemQVX mounted."
  "OrvelTask: RsrcMgr created."
  "image file /System/Rsrc/Bmp/Black/System.rbm"
  "image file /System/Rsrc/Bmp/Black/W_System.rbm"
  "image file /System/Rsrc/ColorTbl/ColorTbl.rsb"
  "image file /System/Rsrc/Dialog/System.dlg"
  "image file /System/Rsrc/Menu/System.mnu"
  "image file /SystemQVX/String/CallRecords.rsr"
  "image file /SystemQVX/String/System.rsr"
  "resource string 0x00050003: \"Received calls\""
  "[handset] powered off")
string(FIND "${log2}" "not mounted" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a volume was not mounted at the normal boot\n${log2}")
endif()
