# Boots the handset program at debug level 1 on a fresh board: the first run
# takes the factory path and resets; the next runs boot the normal path, in
# which the boot manager executes and starts the phone shell through the DLL
# manager, reach the main loop and power off at the scripted time with exit
# code 0. At debug level 1 the power-off writes its record on the main
# volume: after the second boot the exported volume holds one record, after
# the third two (the next boot appends to the file the previous one wrote).
# mtype reads the record from the volume as an outside judge.
#
# Usage: cmake -DHANDSET=<program> -DNANDTOOL=<program> -DBOARD=<dir> -DWORK=<dir>
#              -P PhoneShellBoot.cmake
file(REMOVE_RECURSE ${BOARD} ${WORK})
file(MAKE_DIRECTORY ${WORK})

find_program(MTYPE mtype)
if(NOT MTYPE)
  message(FATAL_ERROR "mtype is needed (tools/deps.sh --tests installs mtools)")
endif()

set(HANDSET_SECONDS 5)
set(HANDSET_DEBUG_LEVEL 1)
include(${CMAKE_CURRENT_LIST_DIR}/../../../host/handset/HandsetBoot.cmake)

# The power-off records on the board's main volume.
function(count_records out)
  set(image ${WORK}/main-volume.img)
  file(REMOVE ${image})
  execute_process(COMMAND ${NANDTOOL} export ${BOARD}/nand.img ${image}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE o)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nandtool export failed (${rc}): ${o}")
  endif()
  execute_process(COMMAND ${MTYPE} -i ${image} ::/Debug/PowerOffInfo.txt
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "no power-off record on the main volume (${rc}): ${err}")
  endif()
  string(REGEX MATCHALL "Caller LR:0X[0-9A-F]+, CurTask:[^,]*, Time:[0-9]+ms" records "${text}")
  list(LENGTH records n)
  string(FIND "${text}" "* Keypad History *" keypad)
  if(keypad EQUAL -1)
    message(FATAL_ERROR "the power-off record is incomplete:\n${text}")
  endif()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

set(shell_boot
  "OemBmPreInitOrvelTask: normal path."
  "OrvelTask: DllMgr created."
  "OrvelTask: BootMgr created."
  "OrvelTask: DllMgr event handler created."
  "OrvelTask: BootMgr started."
  "OrvelTask: WmMainLoop."
  "scripted power-off after 5 s"
  "OemBmShutdown: BootMgr deleted."
  "OemBmShutdown: DllMgr deleted."
  "OemBmShutdown: OSAL deleted."
  "[handset] powered off")

run_handset(rc log)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "the factory run ended with ${rc}, not its reset\n${log}")
endif()

foreach(boot 1 2)
  run_handset(rc log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "boot ${boot} ended with ${rc}, not a power-off\n${log}")
  endif()
  expect_in_order("${log}" "boot ${boot}" ${shell_boot})
  # At debug level 1 any assertion report would have stopped the phone.
  string(FIND "${log}" "ASSERTION_" report)
  if(NOT report EQUAL -1)
    message(FATAL_ERROR "assertion report during boot ${boot}\n${log}")
  endif()
  count_records(n)
  if(NOT n EQUAL boot)
    message(FATAL_ERROR "after boot ${boot} the volume holds ${n} power-off records")
  endif()
endforeach()
