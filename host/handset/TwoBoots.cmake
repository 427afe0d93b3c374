# Boots the handset program on a fresh board directory, then again on the
# same board, and checks the boot log of each run.
#
# The first run of a fresh board takes the factory file-system path: it must
# end in a reset (exit code 3) after "Please Restart Now". The second run
# must boot the normal path: the entry points, the platform tasks, the main
# task's start order up to the main loop (with the devices, the network and
# media-transfer services and the contacts, organizer and unified-log
# services), the scripted power-off with the
# components deleted in their order, and exit 0. Then the main FAT volume is
# exported from the board's NAND image through our own translation layers:
# fsck.fat must find it clean, mdir must list exactly the default folder
# tree (plus the concrete-write log's folder and the HTTP client's cookie
# folder), the NV item files and the phone database, whose tables sqlite3
# lists: the contacts' and the unified log's beside the version record.
#
# Usage: cmake -DHANDSET=<program> -DNANDTOOL=<program> -DBOARD=<dir> -P TwoBoots.cmake
file(REMOVE_RECURSE ${BOARD})

set(HANDSET_SECONDS 20)
set(HANDSET_DEBUG_LEVEL 0)
include(${CMAKE_CURRENT_LIST_DIR}/HandsetBoot.cmake)

set(normal_boot
  "orvelInitHeap: MemMgr created."
  "orvelTaskPreInit: early start-up."
  "OrvelTask: AnsiC created."
  "OrvelTask: SysBase created."
  "OrvelTask: OSAL created."
  "OrvelTask: Uart created."
  "OrvelTask: USB created."
  "OrvelTask: DiagMgr created."
  "OrvelTask: EventMgr created."
  "OemBmPreInitOrvelTask: normal path."
  "OrvelTask: FileMgr created."
  "OrvelTask: NvMgr created."
  "OrvelTask: TimeMgr created."
  "OrvelTask: FileMgr started."
  "OrvelTask: RegMgr created."
  "orvelMain: boot."
  "BmBoot: Initializing Orvel..."
  "__BmDispatchTasks: Orvel created."
  "OrvelTask: SoftwareTimer created."
  "OrvelTask: debug configuration checked."
  "OrvelTask: Utility created."
  "OrvelTask: debug configuration read."
  "OrvelTask: DB2 schema checked."
  "OrvelTask: Db2Mgr created."
  "OrvelTask: Wm created."
  "OrvelTask: Sound created."
  "OrvelTask: WDOG created."
  "OrvelTask: SIM created."
  "OrvelTask: SList created."
  "OrvelTask: ConnMgr created."
  "OrvelTask: ProtoMgr created."
  "OrvelTask: Socket created."
  "OrvelTask: HTTP created."
  "OrvelTask: WAP created."
  "OrvelTask: MTP created."
  "OrvelTask: UMS created."
  "OrvelTask: CtSvc created."
  "OrvelTask: DB updated."
  "OrvelTask: OrgSvc created."
  "OrvelTask: UlogSvc created."
  "OrvelTask: BootMgr created."
  "OrvelTask: BootMgr started."
  "OrvelTask: WmMainLoop."
  "scripted power-off after 20 s"
  "BmShutdown: Starting shutdown..."
  "OemBmShutdown: Utility deleted."
  "OemBmShutdown: BootMgr deleted."
  "OemBmShutdown: NvMgr deleted."
  "OemBmShutdown: FileMgr deleted."
  "OemBmShutdown: OSAL deleted."
  "[handset] powered off")

run_handset(rc1 log1)
if(NOT rc1 EQUAL 3)
  message(FATAL_ERROR "first run ended with ${rc1}, not the factory path's reset\n${log1}")
endif()
expect_in_order("${log1}" "first run (factory path)"
  "factory download: main volume written, format marker written"
  "orvelInitHeap: MemMgr created."
  "orvelTaskPreInit: early start-up."
  "OemBmPreInitOrvelTask: factory file-system path."
  "OemBmPreInitOrvelTask: file-system set-up done."
  "OemBmPreInitOrvelTask: Please Restart Now"
  "[handset] reset: cold reset: BM_COLD_RESET_NORMAL_MC")
run_handset(rc2 log2)
if(NOT rc2 EQUAL 0)
  message(FATAL_ERROR "second run ended with ${rc2}, not a power-off\n${log2}")
endif()
expect_in_order("${log2}" "second run (normal path)" ${normal_boot})
# Neither start may raise an assertion report (at debug level 0 they return
# and the boot would go on regardless).
foreach(run IN ITEMS log1 log2)
  string(FIND "${${run}}" "ASSERTION_" report)
  if(NOT report EQUAL -1)
    message(FATAL_ERROR "assertion report during the boot (${run})\n${${run}}")
  endif()
endforeach()
string(FIND "${log2}" "factory file-system path" factory_again)
if(NOT factory_again EQUAL -1)
  message(FATAL_ERROR "second run took the factory path again\n${log2}")
endif()

# The outside judges of the exported main volume; a missing one fails.
find_program(FSCK_FAT fsck.fat PATHS /usr/sbin /sbin)
find_program(MDIR mdir)
if(NOT FSCK_FAT OR NOT MDIR)
  message(FATAL_ERROR "fsck.fat and mdir are needed (tools/deps.sh installs them)")
endif()
set(image ${BOARD}/main-volume.img)
execute_process(COMMAND ${NANDTOOL} export ${BOARD}/nand.img ${image}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nandtool export failed (${rc}): ${out}")
endif()
execute_process(COMMAND ${FSCK_FAT} -n ${image} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fsck.fat -n on the main volume: ${rc}\n${out}")
endif()
execute_process(COMMAND ${MDIR} -i ${image} -/ -b :: RESULT_VARIABLE rc OUTPUT_VARIABLE listing
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mdir on the main volume: ${rc}\n${err}")
endif()
string(REPLACE "\n" ";" entries "${listing}")
set(folders)
foreach(entry IN LISTS entries)
  if(entry MATCHES "^::(.*)/$")
    list(APPEND folders "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT folders)
set(expected_folders
  "/DB"
  "/DB2"
  "/Debug"
  "/Debug/FfsDB2"
  "/Exe"
  "/LocalTemp"
  "/Media"
  "/Mount"
  "/Mount/RamFile"
  "/NV"
  "/Registry"
  "/Security"
  "/Security/KeyInfo"
  "/Security/KeyInfo/Client"
  "/Security/KeyInfo/Client/RSA512"
  "/Security/KeyInfo/RCA"
  "/Security/KeyInfo/RCA/RSA512"
  "/Settings"
  "/Settings/Default"
  "/Settings/Default/NV"
  "/Settings/Default/Registry"
  "/Settings/QVX"
  "/System"
  "/SystemQVX"
  "/User"
  "/User/BackupRestore"
  "/User/Br"
  "/User/Ct"
  "/User/Dvb"
  "/User/HttpCookie"
  "/User/Mp"
  "/User/Msg"
  "/User/Msg/Draft"
  "/User/Msg/Draft/EMAIL"
  "/User/Msg/Draft/MMS_Info"
  "/User/Msg/Inbox"
  "/User/Msg/Inbox/EMAIL"
  "/User/Msg/Inbox/MMS_Info"
  "/User/Msg/Inbox/PUSH"
  "/User/Msg/Inbox/Prov"
  "/User/Msg/Outbox"
  "/User/Msg/Outbox/EMAIL"
  "/User/Msg/Outbox/MMS_Info"
  "/User/Msg/Preset"
  "/User/Msg/SMS"
  "/User/Msg/Sent"
  "/User/Msg/Sent/EMAIL"
  "/User/Msg/Sent/MMS_Info"
  "/User/Msg/Tmpl"
  "/User/Mx"
  "/User/Org"
  "/User/Psh"
  "/User/T9udb"
  "/User/Theme"
  "/User/Theme/Install"
  "/User/Tms"
  "/User/Tms/Cos"
  "/User/Vom"
  "/quota"
)
list(SORT expected_folders)
if(NOT folders STREQUAL expected_folders)
  message(FATAL_ERROR "folders of the main volume:\n${folders}\nexpected:\n${expected_folders}")
endif()
foreach(file "::/NV/nv_system_0.cfg" "::/NV/nv_system_1.cfg" "::/DefaultContentsSize.ini"
             "::/DB2/phonedb_data")
  string(FIND "${listing}" "${file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} missing from the main volume\n${listing}")
  endif()
endforeach()

# The phone database the first normal boot built, copied out of the volume
# and judged by sqlite3: sound, and holding the tables of the services the
# start-up created (the version and full-text tables aside).
find_program(MCOPY mcopy)
find_program(SQLITE3 sqlite3)
if(NOT MCOPY OR NOT SQLITE3)
  message(FATAL_ERROR "mcopy and sqlite3 are needed (tools/deps.sh installs them)")
endif()
set(phonedb ${BOARD}/phonedb_data)
execute_process(COMMAND ${MCOPY} -o -i ${image} ::/DB2/phonedb_data ${phonedb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mcopy of the phone database: ${rc}\n${out}")
endif()
execute_process(COMMAND ${SQLITE3} ${phonedb} "PRAGMA integrity_check;"
                "select name from sqlite_master where type = 'table' and name not like 'sys%' order by name;"
                RESULT_VARIABLE rc OUTPUT_VARIABLE tables ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3 on the phone database: ${rc}\n${err}")
endif()
string(REPLACE "\n" ";" tables "${tables}")
list(REMOVE_ITEM tables "")
set(expected_tables ok UlogDistinctDbTable UlogDuplDbTable contact fdn_contact groups idx_contact
    idx_groups phoneline speeddial)
if(NOT tables STREQUAL expected_tables)
  message(FATAL_ERROR "tables of the phone database:\n${tables}\nexpected:\n${expected_tables}")
endif()
