// The debug-information file "/Debug/debug.txt" of the diagnostic manager:
// the crash report written when the system fails (title, registers, tasks,
// call stack, versions, event and timer tables, memory, recent debug
// lines), fatal debug lines appended at a raised debug level, and debug
// lines mirrored into the file while its output is on. The file never grows
// past 500 KB through these writers.
//
// A report runs in whatever context failed, so it first asks whether a task
// holds the file system's locks ("FileMgr", "STL"); if one does, nothing is
// written to the file system and the report goes to the UART alone. All
// buffers are static or on the stack: the report works with the heap
// exhausted. Relies on the system base (debug print and its output target,
// recent lines), the OS layer's mutex table (reached through the class
// registry), the file manager, the memory manager's statistics, the
// watchdog kick and the scenario log.
#include <cstring>

#include "DiagInternal.h"
#include "DiagMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "SysConfig.h"

// Set by the main platform task once every component exists.
BOOL gbSaveDebugInfoavailable = FALSE;

HObj hDebugOutFile = INVALID_HOBJ;
DiagWinDebugCallback winDebugCallback = nullptr;
DiagSwitchDebugCallback switchDebugCallback = nullptr;

namespace {
constexpr UINT32 EXC = MID_EXCEPTION;
const DiagReportSeam* s_report = nullptr;
BOOL bFileSystemFail = FALSE;  // a fatal line is being written
BOOL s_bMirroring = FALSE;     // a mirrored line is being written

const char kSeparator[] =
    "----------------------------------------------------------------------------------------"
    "------------\n";

void Separator() { SysDebugPrintf(EXC, "%s", kSeparator); }

void Block(void (*printer)()) {
  if (printer != nullptr) printer();
  Separator();
}

void (*Slot(void (*DiagReportSeam::*member)()))() {
  return s_report != nullptr ? s_report->*member : nullptr;
}

// Current size of an open file; the file position is left at its end.
INT32 SizeAtEnd(HFile h) {
  if (!FmSeekFile(h, SEEK_END, 0)) return -1;
  return FmTellFile(h);
}

void PrintTitle(const char* pszTitleMsg) {
  SysDebugPrintf(EXC,
                 "=============================== Error Title ===============================\n");
  SysDebugPrintf(EXC, "%s\n", pszTitleMsg != nullptr ? pszTitleMsg : "");
  Separator();
}

void PrintSwVersions() {
  if (void (*printer)() = Slot(&DiagReportSeam::printSwVersions)) {
    printer();
    return;
  }
  SysDebugPrintf(EXC, "Software Version : %s\n", gConfigParams.sys.szVersion);
}

void PrintLifetime() {
  if (void (*printer)() = Slot(&DiagReportSeam::printLifetime)) {
    printer();
    return;
  }
  UINT32 ms = SysGetTick();
  UINT32 s = ms / 1000;
  SysDebugPrintf(EXC, "Life Time : %u:%02u:%02u.%03u since boot\n", s / 3600, (s / 60) % 60, s % 60,
                 ms % 1000);
}

void PrintTimers() {
  _OsPrintAllTimerInfo(EXC);
  _OsPrintAllSoftTimerInfo(EXC);
}

void PrintMemory() {
  // Without the memory manager's lock: the failing task may hold it.
  for (int iHeap = 0; iHeap < HEAP_COUNT_MAX; ++iHeap) __MemPrintStat(EXC, iHeap);
}
}  // namespace

void _DiagSetReportSeam(const DiagReportSeam* seam) { s_report = seam; }
void _DiagSetWinPrintDebugInfoCallback(DiagWinDebugCallback cb) { winDebugCallback = cb; }
void _DiagSetSwitchPrintDebugInfoCallback(DiagSwitchDebugCallback cb) { switchDebugCallback = cb; }

BOOL __DiagIsMutexHeld(const char* szMutexName) {
  const TOsAL* os = (const TOsAL*)pDllBaseEcomFactory[CID_OSAL - CID_BASE].pClass;
  if (os == nullptr) return FALSE;
  for (const OsMutex& m : os->osMutexTable) {
    if (m.obj.szName[0] == 0) continue;
    if (std::strncmp(m.obj.szName, szMutexName, OBJNAME_MAX) != 0) continue;
    if (m.depth > 0 && m.ownerTaskId != nullptr) return TRUE;
  }
  return FALSE;
}

// Both locks are looked at wherever they sit in the table: a report that
// stopped at the first one would write into a file system the failing task
// was changing.
BOOL __DiagIsFileSystemBusy() { return __DiagIsMutexHeld("FileMgr") || __DiagIsMutexHeld("STL"); }

void __DiagRestrcitDebugFileSize() {
  HFile h = FmOpenFile(DIAG_DEBUG_INFO_FILE_PATH, FM_WRITE);
  if (h == INVALID_HOBJ) return;
  INT32 size = SizeAtEnd(h);
  if (size >= 0 && (UINT32)size + DIAG_DEBUG_INFO_SIZE_MAX > DIAG_DEBUG_INFO_FILE_SIZE_MAX)
    FmTruncateFile(h, 0);
  FmCloseFile(h);
}

void _DiagSaveDebugInfo(const char* pszTitleMsg) {
  // 1. Every following line of the exception module passes the filter; the
  // file manager's lock is off so that a report from inside it cannot wait.
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
  _FmDisableMutex(TRUE);
  DiagKickWatchdog();

  // 2. and 3. Open the file when the file system may be written.
  BOOL bBusy = __DiagIsFileSystemBusy();
  BOOL bUseFile = gbSaveDebugInfoavailable && !bBusy;
  if (bUseFile) {
    __DiagRestrcitDebugFileSize();
    hDebugOutFile = INVALID_HOBJ;
    DiagKickWatchdog();
    HFile h = FmOpenFile(DIAG_DEBUG_INFO_FILE_PATH, FM_CREATE | FM_WRITE);
    if (h == INVALID_HOBJ) {
      _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
      SysDebugPrintf(EXC, "__OemSysPrintDebugInfo: %s open failed\n", DIAG_DEBUG_INFO_FILE_PATH);
    } else {
      FmSeekFile(h, SEEK_END, 0);
      hDebugOutFile = h;
      _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART_AND_FILE);
    }
  } else {
    _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
  }

  // 4. The blocks that go to the UART and the file.
  if (s_report != nullptr && s_report->isSubCpuException != nullptr &&
      s_report->isSubCpuException() && s_report->printSubCpuDebugInfo != nullptr)
    s_report->printSubCpuDebugInfo();
  SysDebugPrintf(EXC, "\n\n");
  PrintTitle(pszTitleMsg);
  Block(Slot(&DiagReportSeam::printCpuRegisters));
  Block(Slot(&DiagReportSeam::printTasks));
  Block(Slot(&DiagReportSeam::printCallStack));
  Block(Slot(&DiagReportSeam::printHwVersions));
  Block(Slot(&DiagReportSeam::printStorageInfo));
  DiagKickWatchdog();
  SysDebugPrintf(EXC, "\n\n\n");
  PrintSwVersions();
  PrintLifetime();
  SysDebugPrintf(EXC, "\n\n\n");

  // 5. The tables go to the file alone when there is one.
  BOOL bFileOpen = hDebugOutFile != INVALID_HOBJ;
  if (bFileOpen && !bBusy) _SysSetDebugOutput(SYS_DEBUG_OUTPUT_FILE);

  // 6. Tables, each followed by a separator and a kick.
  DiagKickWatchdog();
  if (!gbInMemMgrContext && winDebugCallback != nullptr) winDebugCallback(EXC);
  Separator();
  DiagKickWatchdog();
  if (switchDebugCallback != nullptr) switchDebugCallback(EXC);
  Separator();
  DiagKickWatchdog();
  Block(Slot(&DiagReportSeam::printLastProcessedEvents));
  DiagKickWatchdog();
  Block(Slot(&DiagReportSeam::printEventHandlers));
  DiagKickWatchdog();
  Block(Slot(&DiagReportSeam::printEHGroups));
  DiagKickWatchdog();
  Block(PrintTimers);
  DiagKickWatchdog();
  Block(PrintMemory);
  DiagKickWatchdog();
  SysDebugPrintf(EXC,
                 "------------------------------<Recent debug messages>-------------------------"
                 "----------------\n");
  SysPrintRecentDebugMessage(_SysGetDebugOutput() == SYS_DEBUG_OUTPUT_FILE ? TRUE : FALSE);
  SysDebugPrintf(EXC, "\n\n\n");
  SysDebugPrintf(EXC, "< Debug Info Output End >\n");

  // 7. Close, back to the UART, and the scenario that led here. The
  // scenario file is written under the same rule as the report itself.
  if (hDebugOutFile != INVALID_HOBJ) {
    FmCloseFile(hDebugOutFile);
    hDebugOutFile = INVALID_HOBJ;
  }
  _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
  if (!gbDiagScenarioAutoTest && bUseFile) _DiagSaveScenarioLogFile();
  DiagKickWatchdog();
}

void __DiagSaveDebugInfoCallback(const char* pszTitleMsg) { _DiagSaveDebugInfo(pszTitleMsg); }

void __DiagFatalDebugCallback(const char* szFatalDebug) {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return;
  if (bFileSystemFail || szFatalDebug == nullptr) return;
  bFileSystemFail = TRUE;
  HFile h = FmOpenFile(DIAG_DEBUG_INFO_FILE_PATH, FM_WRITE);
  if (h == INVALID_HOBJ) h = FmOpenFile(DIAG_DEBUG_INFO_FILE_PATH, FM_CREATE | FM_WRITE);
  if (h != INVALID_HOBJ) {
    UINT32 len = (UINT32)std::strlen(szFatalDebug);
    INT32 size = SizeAtEnd(h);
    if (size >= 0 && (UINT32)size + len <= DIAG_DEBUG_INFO_FILE_SIZE_MAX)
      FmWriteFile(h, szFatalDebug, len);
    FmCloseFile(h);
  }
  bFileSystemFail = FALSE;
}

// Opening the file for mirrored lines puts the position at its end, so
// that lines written outside a report add to the file instead of
// overwriting the reports at its start.
void __DiagDebugPrintToFileCallback(const char* szDebug) {
  if (!gbSaveDebugInfoavailable || szDebug == nullptr) return;
  if (s_bMirroring || __DiagIsMutexHeld("FileMgr")) return;
  s_bMirroring = TRUE;
  if (hDebugOutFile == INVALID_HOBJ) {
    HFile h = FmOpenFile(DIAG_DEBUG_INFO_FILE_PATH, FM_CREATE | FM_WRITE);
    if (h == INVALID_HOBJ) {
      _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
      SysDebugPrintf(EXC, "_DiagSaveDebugInfo: %s open failed\n", DIAG_DEBUG_INFO_FILE_PATH);
      s_bMirroring = FALSE;
      return;
    }
    FmSeekFile(h, SEEK_END, 0);
    hDebugOutFile = h;
  }
  UINT32 len = (UINT32)std::strlen(szDebug);
  INT32 pos = FmTellFile(hDebugOutFile);
  if (pos >= 0 && (UINT32)pos + len < DIAG_DEBUG_INFO_FILE_SIZE_MAX)
    FmWriteFile(hDebugOutFile, szDebug, len);
  s_bMirroring = FALSE;
}
