// Report sections of a crash, each printed with the exception module's code
// (184) for the crash-report screen (type 0) or the debug-information file
// (type 1): the title, the software version, the call stacks, the modem
// CPU's section, the porting layer's hardware, storage, task and processor
// sections, the heap and the life time.
//
// The screen's sections go through the debug print's screen-buffer output;
// the file's through whatever output the diagnostics manager set. Relies
// on the system configuration (versions, build information), the crash
// port and the call-stack recovery (SysCallStack.cpp).
#include "SysConfig.h"
#include "SysCrashInternal.h"

namespace {

constexpr UINT32 EXC = MID_EXCEPTION;

const SysCrashPort* Port() { return _SysGetCrashPort(); }

// Seconds from 1900-01-01 00:00:00 to a calendar date and time.
struct DateTime {
  int year, month, day, hour, minute, second;
};
DateTime FromSeconds(UINT32 s) {
  DateTime t{};
  UINT32 days = s / 86400;
  UINT32 rest = s % 86400;
  t.hour = (int)(rest / 3600);
  t.minute = (int)(rest / 60 % 60);
  t.second = (int)(rest % 60);
  int year = 1900;
  for (;;) {
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    UINT32 len = leap ? 366 : 365;
    if (days < len) break;
    days -= len;
    ++year;
  }
  static const int kMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int month = 0;
  for (; month < 12; ++month) {
    UINT32 len = (UINT32)kMonth[month] + (month == 1 && leap ? 1 : 0);
    if (days < len) break;
    days -= len;
  }
  t.year = year;
  t.month = month + 1;
  t.day = (int)days + 1;
  return t;
}

void PrintList(int type, const SysCallStackInfo* list, int count) {
  for (int i = 0; i < count; ++i) {
    if (type == SYS_DEBUG_INFO_PRINT_FOR_FILE)
      SysDebugPrintf(EXC, "0x%08X  %s\n", list[i].address, list[i].symbolName);
    else
      SysDebugPrintf(EXC, "%s\n", list[i].symbolName);
  }
}

BOOL HasOrvel() {
  return Port() != nullptr && Port()->hasOrvelTask != nullptr && Port()->hasOrvelTask();
}

void PrintOrvel(int type) {
  const SysCallStackInfoContext& c = gSysCallStackInfoContext;
  SysDebugPrintf(EXC, "<Orvel Task Callstack>");
  PrintList(type, c.OrvelTaskCallStackInfo, c.OrvelTaskCallStackCount);
}

void PrintRunning(int type) {
  const SysCallStackInfoContext& c = gSysCallStackInfoContext;
  SysDebugPrintf(EXC, "<Running Task(%s) Callstack>\n", c.szCurrentTaskName);
  PrintList(type, c.CurrentTaskCallStackInfo, c.CurrentTaskCallStackCount);
}

void PrintIsr(int type) {
  const SysCallStackInfoContext& c = gSysCallStackInfoContext;
  SysDebugPrintf(EXC, "<ISR Callstack>\n");
  PrintList(type, c.ISRCallStackInfo, c.ISRCallStackCount);
}

BOOL gCallStackReady = FALSE;

}  // namespace

void _SysPrintErrTitleInfo(int /*type*/, const char* title) {
  SysDebugPrintf(EXC, "%s", title != nullptr ? title : "");
}

void _SysPrintSWVersionInfo(int type) {
  SysBuildInfo info{};
  SysGetBuildInfo(&info);
  if (type == SYS_DEBUG_INFO_PRINT_FOR_FILE) {
    SysDebugPrintf(EXC, "S/W Version : %s\n", gConfigParams.sys.szVersion);
    SysDebugPrintf(
        EXC,
        "Type : %s\nbuildNum : %d\nBuilder : %s\nHost : %s\nDate : %s\nTime : %s\nSize : "
        "%d\nChecksum : 0x%x\nView : %s\nSysTick : %u\n",
        info.szType, info.buildNum, info.szBuilder, info.szHostName, info.szDate, info.szTime,
        info.binSize, (unsigned)info.checksum, info.szView, SysGetTick());
    return;
  }
  SysDebugPrintf(EXC, "S/W version:%s\n", gConfigParams.sys.szVersion);
  SysDebugPrintf(EXC, "Build Host:%s\n", info.szHostName);
  SysDebugPrintf(EXC, "BuildAt:%s %s\n\n", info.szDate, info.szTime);
}

void _SysPrintCallStackInfo(int type) {
  if (!gCallStackReady) {
    __SysLoadCallStackInfo(SYS_CSI_FOR_MAIN_CPU);
    __SysGatherCallStackContext();
    __SysFillCallStackSymbols();
    gCallStackReady = TRUE;
  }
  const SysCallStackInfoContext& c = gSysCallStackInfoContext;
  SysDebugPrintf(EXC, "<Callstack information>\n");
  SysDebugPrintf(EXC, "PC = %08X %s", c.PC, c.szPCSymbol);
  SysDebugPrintf(EXC, "LR = %08X %s", c.LR, c.szLRSymbol);
  switch (c.callStackType) {
    case SYS_CALL_STACK_TYPE_ISR_ORVEL_TASK:
      PrintIsr(type);
      if (HasOrvel()) PrintOrvel(type);
      break;
    case SYS_CALL_STACK_TYPE_ISR_CURRENT_TASK:
      PrintIsr(type);
      PrintRunning(type);
      if (HasOrvel()) PrintOrvel(type);
      break;
    case SYS_CALL_STACK_TYPE_ORVEL_TASK:
    case SYS_CALL_STACK_TYPE_WDOG_TASK:
      PrintOrvel(type);
      break;
    case SYS_CALL_STACK_TYPE_CURRENT_TASK:
      PrintRunning(type);
      if (HasOrvel()) PrintOrvel(type);
      break;
  }
}

void __SysResetCallStackState() { gCallStackReady = FALSE; }

void _SysPrintSubCpuDebugInfo(int type) {
  if (Port() != nullptr && Port()->printSubCpuDebugInfo != nullptr) {
    Port()->printSubCpuDebugInfo(type);
    return;
  }
  // A board without the modem CPU's debug buffer: the frame of the section.
  SysDebugPrintf(EXC, "<SUB_CPU BLUESCREEN>\n\n");
  SysDebugPrintf(EXC, "\n\n < Main CPU Debug Information>\n");
}

void _SysPrintHWVersionInfo(int type) {
  if (Port() != nullptr && Port()->printHWVersionInfo != nullptr) Port()->printHWVersionInfo(type);
}
void _SysPrintStorageInfo(int type) {
  if (Port() != nullptr && Port()->printStorageInfo != nullptr) Port()->printStorageInfo(type);
}
void _SysPrintTaskInfo(int type) {
  if (Port() != nullptr && Port()->printTaskInfo != nullptr) Port()->printTaskInfo(type);
}
void _SysPrintCPUInfo(int type) {
  if (Port() != nullptr && Port()->printCPUInfo != nullptr) Port()->printCPUInfo(type);
}

void _SysPrintMemoryInfo(int type) {
  int r =
      (Port() != nullptr && Port()->printHeapInfo != nullptr) ? Port()->printHeapInfo(type) : -1;
  if (r == 0) SysDebugPrintf(EXC, "Heap memory is crashed!!!\n");
}

void _SysShowMemoryInfo(int type) {
  if (type == SYS_DEBUG_INFO_PRINT_FOR_BS) __SysBlueScreenNewPage();
  _SysPrintMemoryInfo(type);
}

void _SysPrintLifeTimeInfo(int type) {
  if (type != SYS_DEBUG_INFO_PRINT_FOR_FILE) return;
  UINT32 boot = 0, now = 0;
  if (Port() == nullptr || Port()->getBootAndNowSeconds == nullptr ||
      !Port()->getBootAndNowSeconds(&boot, &now))
    return;
  DateTime b = FromSeconds(boot);
  DateTime n = FromSeconds(now);
  SysDebugPrintf(EXC,
                 "Booting Start Date : %d year, %d month, %d day, %d hour, %d minute, %d second\n",
                 b.year, b.month, b.day, b.hour, b.minute, b.second);
  SysDebugPrintf(EXC,
                 "Debug creation Date : %d year, %d month, %d day, %d hour, %d minute, %d second\n",
                 n.year, n.month, n.day, n.hour, n.minute, n.second);
  UINT32 life = now >= boot ? now - boot : 0;
  SysDebugPrintf(EXC, "Life Time : %u hour, %d minute, %d second have passed since rebooting\n\n",
                 life / 3600, (int)(life / 60 % 60), (int)(life % 60));
}
