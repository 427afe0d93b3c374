// The platform's entry points and the boot of the platform tasks: the boot
// parameters with the one heap, orvelInitHeap, orvelTaskPreInit and
// orvelMain, the porting layer's boot OemBmBoot that __BmDispatchTasks
// uses to create "Orvel", "PointUI" and "OemBluetoothTask", and the flags
// and words that the start-up keeps for other components (boot mode,
// backlight mode, memory-card state).
//
// Relies on the memory manager (heap creation), the OS layer (tasks), the
// boot manager (BmBoot, boot log, boot mode) and the board port's retained
// words.
#include <cstring>

#include "OemBoard.h"
#include "OemMemMap.h"
#include "OsAL.h"
#include "StInternal.h"
#include "paged/StartOrderServices.h"

namespace {
const UINT32 kHeapBase[1] = {NIMB_HEAP_START_ADDR + BM_BOOT_HEAP_OFFSET};
const UINT32 kHeapSize[1] = {BM_BOOT_HEAP_SIZE};

BmBootParams gSavedBootParams;
char szConfigFileSave[BM_CONFIG_PATH_LEN];
int gBmLcdMode = 0;

// Static stacks of the three platform tasks (recorded by the OS layer; the
// host kernel gives each task a stack of its own).
BYTE orvelStack[ORVEL_TASK_STACK_SIZE];
BYTE pointUiStack[POINTUI_TASK_STACK_SIZE];
BYTE bluetoothStack[BLUETOOTH_TASK_STACK_SIZE];
}  // namespace

BmBootParams bmBootParams = {{kHeapBase, kHeapSize, 1}};
HTask ghOrvelTask = INVALID_HOBJ;
BOOL gbMmcIoCtlEnabled = FALSE;
BOOL gMmcOnceInit = FALSE;
BOOL bBmNvInitailized = FALSE;
UINT32 ulBootStartTime = 0;
BOOL gbCheck2ndStorageFS = FALSE;

// ---- Entry points ----------------------------------------------------------------------------
void orvelInitHeap() {
  BOOL ok = MemDispatch(DLL_CREATE, 0, 0, &bmBootParams);
  CHECK_TEXT(ok, "MemDispatch(DLL_CREATE, 0, 0, &bmBootParams)");
  SysSetModuleStatus(MID_MEMMGR, SYS_MODULE_STATUS_INITIALIZED);
  _BmBootLog(ST_CODE, "orvelInitHeap: MemMgr %s.\n", ok ? "created" : "failed");
}

BOOL orvelTaskPreInit() {
  _BmBootLog(ST_CODE, "orvelTaskPreInit: early start-up.\n");
  return OemBmPreInitOrvelTask(&bmBootParams);
}

BOOL orvelMain() {
  _BmBootLog(ST_CODE, "orvelMain: boot.\n");
  _BmSetOemBoot(OemBmBoot);
  return BmBoot("/Debug/NimbConfig.txt", &bmBootParams, nullptr);
}

// ---- Boot of the platform tasks
// ------------------------------------------------------------------
BOOL OemBmBoot(const char* szConfigFile, BmBootParams* pParams) {
  if (pParams != nullptr) std::memcpy(&gSavedBootParams, pParams, sizeof(gSavedBootParams));
  if (szConfigFile != nullptr) {
    std::strncpy(szConfigFileSave, szConfigFile, sizeof(szConfigFileSave) - 1);
    szConfigFileSave[sizeof(szConfigFileSave) - 1] = 0;
  }
  __BmDispatchTasks();
  return TRUE;
}

const char* _StGetSavedConfigFile() { return szConfigFileSave; }

void __BmDispatchTasks() {
  if (CHECK_TEXT((ghOrvelTask = OsCreateTask("Orvel", NIMB_TASK_PRI_ORVEL, &orvelStack[0],
                                             ORVEL_TASK_STACK_SIZE, OrvelTask, DID_ORVEL_BUILT_IN,
                                             0)) != INVALID_HOBJ,
                 "(ghOrvelTask = OsCreateTask(\"Orvel\", NIMB_TASK_PRI_ORVEL, &orvelStack[0], "
                 "ORVEL_TASK_STACK_SIZE, OrvelTask, DID_ORVEL_BUILT_IN, 0)) != INVALID_HOBJ")) {
    _BmBootLog(ST_CODE, "__BmDispatchTasks: Orvel created.\n");
    CHECK_TEXT(OsStartTask(ghOrvelTask) == TRUE, "OsStartTask(ghOrvelTask) == TRUE");
  }

  HTask hTask;
  if (CHECK_TEXT((hTask = OsCreateTask("PointUI", NIMB_TASK_PRI_POINTUI, &pointUiStack[0],
                                       POINTUI_TASK_STACK_SIZE, PointUiTask, DID_ORVEL_BUILT_IN,
                                       0)) != INVALID_HOBJ,
                 "(hTask = OsCreateTask(\"PointUI\", NIMB_TASK_PRI_POINTUI, &pointUiStack[0], "
                 "POINTUI_TASK_STACK_SIZE, PointUiTask, DID_ORVEL_BUILT_IN, 0)) != INVALID_HOBJ")) {
    _BmBootLog(ST_CODE, "__BmDispatchTasks: PointUI created.\n");
    CHECK_TEXT(OsStartTask(hTask) == TRUE, "OsStartTask(hTask) == TRUE");
  }

  if (CHECK_TEXT((hTask = OsCreateTask("OemBluetoothTask", NIMB_TASK_PRI_BLUETOOTH,
                                       &bluetoothStack[0], BLUETOOTH_TASK_STACK_SIZE,
                                       OemBluetoothTask, DID_ORVEL_BUILT_IN, 0)) != INVALID_HOBJ,
                 "(hTask = OsCreateTask(\"OemBluetoothTask\", NIMB_TASK_PRI_BLUETOOTH, "
                 "&bluetoothStack[0], 0x8000, OemBluetoothTask, DID_ORVEL_BUILT_IN, 0)) != "
                 "INVALID_HOBJ")) {
    _BmBootLog(ST_CODE, "__BmDispatchTasks: OemBluetoothTask created.\n");
    CHECK_TEXT(OsStartTask(hTask) == TRUE, "OsStartTask(hTask) == TRUE");
  }
}

// ---- Flags ------------------------------------------------------------------------------------
BOOL OemBmGetBootMode() { return BmGetBootMode(); }
void OemBmSetBootMode(BOOL bAlarmStart) { _BmSetBootMode(bAlarmStart); }

BOOL OemBmReadPowerAlarmFlag() {
  BOOL bAlarm = OemBoardGetRetainedWord(ST_RETAINED_POWER_ALARM) == ST_POWER_ALARM_MAGIC;
  OemBoardSetRetainedWord(ST_RETAINED_POWER_ALARM, 0);
  OemBmSetBootMode(bAlarm);
  return bAlarm;
}

void OemBmSetLcdMode(int mode) { gBmLcdMode = mode; }
int OemBmGetLcdMode() { return gBmLcdMode; }
BOOL MmcIoEnabled() { return gbMmcIoCtlEnabled; }
