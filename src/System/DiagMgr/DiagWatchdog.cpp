// The software watchdog: a table of five watched tasks, each publishing a
// progress counter and a waiting flag, checked every 3000 ms by the task
// "WDOG". A task that neither advanced its counter nor waited for work for
// its number of checks is reported and brings the phone down: at debug level
// 0 a silent-boot mark and an error cold reset, above that a fatal report.
// Also the global and per-task pauses with the pauser's file and line, and
// the kick that reloads every count and services the hardware watchdog.
//
// The table and globals are plain words without a lock: the watched task
// writes its own words, the watchdog only reads them. Relies on the OS
// layer (sleep, task names, delete), the boot manager's reset path and the
// board port's hardware watchdog.
#include <cstring>

#include "BootMgr.h"
#include "DiagMgr.h"
#include "OemBoard.h"

namespace {
constexpr UINT32 DIAG_CODE = MID_EXCEPTION;  // always printed while a report is written
}

DiagMonTask diagMonTasks[DIAG_WATCHDOG_TASK_NUM_MAX];
BOOL bGlobalMonitoring = TRUE;
HTask hWatchdogTask = 0;
char gszPreventerFilePath[DIAG_WATCHDOG_PREVENTER_FILEPATH_LEN];
int gnPreventerLineNum = 0;

void __DiagInitWatchdog() {
  for (DiagMonTask& s : diagMonTasks) {
    std::memset(&s, 0, sizeof(s));
    s.hTask = INVALID_HOBJ;
  }
}

void _DiagRegisterWatchdogTask(HTask hWatchdog) {
  if (!REQUIRE(hWatchdog != INVALID_HOBJ)) return;
  hWatchdogTask = hWatchdog;
}

BOOL _DiagRegisterTaskToWatchdog(HTask hTask, UINT32* pMonitor, BOOL* pbSkip, int timeoutCnt,
                                 BOOL bStart) {
  if (!REQUIRE(hTask != INVALID_HOBJ)) return FALSE;
  if (!REQUIRE(pMonitor)) return FALSE;
  if (!REQUIRE(timeoutCnt > 0)) return FALSE;
  // The search ends at the first free slot: registrations fill from slot 0.
  for (int i = 0; i < DIAG_WATCHDOG_TASK_NUM_MAX; ++i) {
    DiagMonTask& s = diagMonTasks[i];
    if (s.hTask == hTask) {
      SysDebugPrintf(DIAG_CODE, "_DiagRegisterTaskToWatchdog: hTask %d already registered.\n",
                     hTask);
      SysSetLastError(DIAG_ERR_ALREADY_REGISTERED);
      return FALSE;
    }
    if (s.hTask == INVALID_HOBJ) {
      s.bMonitoring = bStart;
      s.pMonitor = pMonitor;
      s.pbSkip = pbSkip;
      s.initTimeoutCnt = timeoutCnt;
      s.timeoutCnt = timeoutCnt;
      s.prevMonitorVal = 0;
      s.hTask = hTask;
      return TRUE;
    }
  }
  SysDebugPrintf(DIAG_CODE, "_DiagRegisterTaskToWatchdog: Slots are full.\n");
  SysSetLastError(DIAG_ERR_SLOTS_FULL);
  return FALSE;
}

namespace {
DiagMonTask* FindSlot(HTask hTask) {
  for (DiagMonTask& s : diagMonTasks)
    if (s.hTask == hTask) return &s;
  return nullptr;
}
}  // namespace

BOOL _DiagUnregisterTaskFromWatchdog(HTask hTask) {
  if (!REQUIRE(hTask != INVALID_HOBJ)) return FALSE;
  DiagMonTask* s = FindSlot(hTask);
  if (s == nullptr) {
    SysDebugPrintf(DIAG_CODE, "_DiagUnregisterTaskFromWatchdog: hTask %d not found.\n", hTask);
    SysSetLastError(DIAG_ERR_NOT_FOUND);
    return FALSE;
  }
  s->hTask = INVALID_HOBJ;
  return TRUE;
}

BOOL _DiagPauseWatchdogEx(const char* szFileName, int nLine) {
  const char* path = szFileName != nullptr ? szFileName : "";
  size_t n = std::strlen(path);
  if (n > DIAG_WATCHDOG_PREVENTER_FILEPATH_LEN - 1) n = DIAG_WATCHDOG_PREVENTER_FILEPATH_LEN - 1;
  std::memcpy(gszPreventerFilePath, path, n);
  gszPreventerFilePath[n] = '\0';
  gnPreventerLineNum = nLine;
  BOOL wasRunning = bGlobalMonitoring;
  bGlobalMonitoring = FALSE;
  for (DiagMonTask& s : diagMonTasks)
    if (s.hTask != INVALID_HOBJ) s.timeoutCnt = s.initTimeoutCnt;
  return wasRunning;
}

void DiagResumeWatchdog() {
  gszPreventerFilePath[0] = '\0';
  gnPreventerLineNum = 0;
  bGlobalMonitoring = TRUE;
}

BOOL DiagPauseWatchdogPerTask(HTask hTask, BOOL* pbPrevState) {
  if (!REQUIRE(hTask != INVALID_HOBJ)) return FALSE;
  DiagMonTask* s = FindSlot(hTask);
  if (s == nullptr) {
    SysDebugPrintf(DIAG_CODE, "DiagPauseWatchdogPerTask: hTask %d not found.\n", hTask);
    SysSetLastError(DIAG_ERR_NOT_FOUND);
    return FALSE;
  }
  if (pbPrevState != nullptr) *pbPrevState = s->bMonitoring;
  s->bMonitoring = FALSE;
  s->timeoutCnt = s->initTimeoutCnt;
  return TRUE;
}

BOOL DiagResumeWatchdogPerTask(HTask hTask) {
  if (!REQUIRE(hTask != INVALID_HOBJ)) return FALSE;
  DiagMonTask* s = FindSlot(hTask);
  if (s == nullptr) {
    SysDebugPrintf(DIAG_CODE, "DiagResumeWatchdogPerTask: hTask %d not found.\n", hTask);
    SysSetLastError(DIAG_ERR_NOT_FOUND);
    return FALSE;
  }
  s->bMonitoring = TRUE;
  return TRUE;
}

void OemDiagKickWatchdog() { OemBoardWatchdogKick(); }

void DiagKickWatchdog() {
  for (DiagMonTask& s : diagMonTasks)
    if (s.hTask != INVALID_HOBJ) s.timeoutCnt = s.initTimeoutCnt;
  OemDiagKickWatchdog();
}

void DiagSetWatchdogTimeout(int seconds) {
  int count = seconds * DIAG_WATCHDOG_TIME_MILLISECOND_CONVERSION / DIAG_WATCHDOG_CHK_INTERVAL;
  for (DiagMonTask& s : diagMonTasks) {
    if (s.hTask == INVALID_HOBJ) continue;
    s.initTimeoutCnt = count;
    s.timeoutCnt = count;
  }
}

HTask DiagGetMalfunctioningTask() {
  for (const DiagMonTask& s : diagMonTasks) {
    if (s.hTask == INVALID_HOBJ || !s.bMonitoring) continue;
    if (s.pbSkip != nullptr && *s.pbSkip == 1) continue;
    if (s.timeoutCnt == 0) return s.hTask;
  }
  return INVALID_HOBJ;
}

void DiagShowSWWatchDogStatus() {
  if (bGlobalMonitoring)
    SysDebugPrintf(DIAG_CODE, "SW Watchdog: Enabled");
  else
    SysDebugPrintf(DIAG_CODE, "SW Watchdog: Disabled\nFilePath: %s\nLine: %d", gszPreventerFilePath,
                   gnPreventerLineNum);
}

namespace {
void ReportHung(int i, const DiagMonTask& s) {
  const char* name = _OsGetTaskName(s.hTask);
  if (name == nullptr) name = "";
  SysDebugPrintf(DIAG_CODE,
                 "__DiagWatchdogMain: Malfunctioning of i %d, hTask %d (%s) detected by "
                 "DiagWatchdog\n",
                 i, s.hTask, name);
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) {
    BmSetSilentBoot(1);
    OemBmResetWithMsgBox(0);
  }
  _SysSaveAssertMsg(
      "__DiagWatchdogMain: Malfunctioning of i %d, hTask %d (%s) detected by DiagWatchdog\n", i,
      s.hTask, name);
  NEVER_GET_HERE();
  // The report came back: this watchdog has done its work.
  ASSERT_TEXT(OsDeleteTask(hWatchdogTask), "OsDeleteTask(hWatchdogTask)");
}
}  // namespace

void _DiagWatchdogCheckOnce(int* pPrintSkip) {
  if (!bGlobalMonitoring) {
    if (*pPrintSkip == 0) {
      SysDebugPrintf(DIAG_CODE,
                     "_DiagWatchdogMain: Watchdog checking is skipped. It paused at "
                     "file(\"%s\":%d)\n",
                     gszPreventerFilePath, gnPreventerLineNum);
      *pPrintSkip = 3;
    }
    --*pPrintSkip;
    return;
  }
  for (int i = 0; i < DIAG_WATCHDOG_TASK_NUM_MAX; ++i) {
    DiagMonTask& s = diagMonTasks[i];
    if (s.hTask == INVALID_HOBJ || !s.bMonitoring) continue;
    if (s.pbSkip != nullptr && *s.pbSkip == 1) {
      s.timeoutCnt = s.initTimeoutCnt;
      continue;
    }
    UINT32 value = *s.pMonitor;
    if (value == s.prevMonitorVal) {
      --s.timeoutCnt;
    } else {
      s.timeoutCnt = s.initTimeoutCnt;
      s.prevMonitorVal = value;
    }
    if (s.timeoutCnt == 0) ReportHung(i, s);
  }
}

void _DiagWatchdogMain(DWORD param) {
  (void)param;
  int printSkip = 3;
  for (;;) {
    OsSleep(DIAG_WATCHDOG_CHK_INTERVAL);
    _DiagWatchdogCheckOnce(&printSkip);
  }
}
