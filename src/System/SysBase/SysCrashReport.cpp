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
#include <cstdio>
#include <cstring>

#include "SysConfig.h"
#include "SysCrashInternal.h"
#include "SysDebugInternal.h"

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

// The lists of a context by its type. The main task's list follows when a
// task "Orvel" exists (bOrvel).
void PrintCallStacks(int type, const SysCallStackInfoContext& c, BOOL bOrvel) {
  auto count = [](int n) { return n < 0 || n > SYS_CALL_STACK_DEPTH_MAX ? 0 : n; };
  auto isr = [&] {
    SysDebugPrintf(EXC, "<ISR Callstack>\n");
    PrintList(type, c.ISRCallStackInfo, count(c.ISRCallStackCount));
  };
  // The names may come from another CPU's memory: bounded copies.
  char task[sizeof c.szCurrentTaskName], pcName[SYS_SYMBOL_NAME_SIZE], lrName[SYS_SYMBOL_NAME_SIZE];
  std::snprintf(task, sizeof task, "%.*s", (int)sizeof task - 1, c.szCurrentTaskName);
  std::snprintf(pcName, sizeof pcName, "%.*s", (int)sizeof pcName - 1, c.szPCSymbol);
  std::snprintf(lrName, sizeof lrName, "%.*s", (int)sizeof lrName - 1, c.szLRSymbol);
  auto running = [&] {
    SysDebugPrintf(EXC, "<Running Task(%s) Callstack>\n", task);
    PrintList(type, c.CurrentTaskCallStackInfo, count(c.CurrentTaskCallStackCount));
  };
  auto orvel = [&] {
    SysDebugPrintf(EXC, "<Orvel Task Callstack>");
    PrintList(type, c.OrvelTaskCallStackInfo, count(c.OrvelTaskCallStackCount));
  };
  SysDebugPrintf(EXC, "<Callstack information>\n");
  SysDebugPrintf(EXC, "PC = %08X %s", c.PC, pcName);
  SysDebugPrintf(EXC, "LR = %08X %s", c.LR, lrName);
  switch (c.callStackType) {
    case SYS_CALL_STACK_TYPE_ISR_ORVEL_TASK:
      isr();
      if (bOrvel) orvel();
      break;
    case SYS_CALL_STACK_TYPE_ISR_CURRENT_TASK:
      isr();
      running();
      if (bOrvel) orvel();
      break;
    case SYS_CALL_STACK_TYPE_ORVEL_TASK:
    case SYS_CALL_STACK_TYPE_WDOG_TASK:
      orvel();
      break;
    case SYS_CALL_STACK_TYPE_CURRENT_TASK:
      running();
      if (bOrvel) orvel();
      break;
  }
}

// A text of the modem's record, as written: line by line (each print takes
// one line up to its line feed, so the print adds none of its own), never
// past the end of its field.
void PrintText(const char* text, size_t field) {
  constexpr size_t kPiece = 512;  // well inside one print's line buffer
  char piece[kPiece + 2];
  const size_t len = strnlen(text, field);
  for (size_t i = 0; i < len;) {
    size_t n = 0;
    while (i + n < len && n < kPiece && text[i + n] != '\n') ++n;
    if (i + n < len && text[i + n] == '\n') ++n;
    std::memcpy(piece, text + i, n);
    piece[n] = '\0';
    SysDebugPrintf(EXC, "%s", piece);
    i += n;
  }
}
#define SYS_PRINT_FIELD(field) PrintText((field), sizeof(field))

BOOL gCallStackReady = FALSE;
// The modem CPU's call-stack context with its symbol names, made once.
BOOL gSubCpuCallStackReady = FALSE;
SysCallStackInfoContext gSubCpuCallStackContext;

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
  PrintCallStacks(type, gSysCallStackInfoContext, HasOrvel());
}

void __SysResetCallStackState() {
  gCallStackReady = FALSE;
  gSubCpuCallStackReady = FALSE;
}

void _SysPrintSubCpuDebugInfo(int type) {
  const SysSubCPUDebugInfo* info = Port() != nullptr && Port()->getSubCpuDebugInfo != nullptr
                                       ? Port()->getSubCpuDebugInfo()
                                       : nullptr;
  const BOOL bScreen = type == SYS_DEBUG_INFO_PRINT_FOR_BS;
  SysDebugPrintf(EXC, "<SUB_CPU BLUESCREEN>\n\n");
  if (info != nullptr) {
    SYS_PRINT_FIELD(info->szSubCpuVerInfo);
    SYS_PRINT_FIELD(info->szErrorTitle);
    if (bScreen) __SysRemoveTrailingLineFeeds();
    SysDebugPrintf(EXC, "\n");
    // The modem's context with the names from its own table, once; the
    // shared record itself is left as the modem wrote it.
    if (!gSubCpuCallStackReady) {
      gSubCpuCallStackContext = info->callStackInfoContext;
      __SysLoadCallStackInfo(SYS_CSI_FOR_SUB_CPU);
      __SysFillCallStackSymbolsOf(&gSubCpuCallStackContext, SYS_CSI_FOR_SUB_CPU);
      gSubCpuCallStackReady = TRUE;
    }
    // Whether the modem has a main task is its own knowledge: its record
    // shows it by a main-task list.
    PrintCallStacks(type, gSubCpuCallStackContext,
                    gSubCpuCallStackContext.OrvelTaskCallStackCount > 0);
    if (bScreen) __SysBlueScreenNewPage();
    SYS_PRINT_FIELD(info->szTaskInfo);
    if (bScreen) {
      SYS_PRINT_FIELD(info->szCpuInfo);
    } else {
      SysDebugPrintf(EXC, "\n");
      SYS_PRINT_FIELD(info->szCpuDetailInfo);
    }
    SYS_PRINT_FIELD(info->szMemoryInfo);
    if (!bScreen) {
      SYS_PRINT_FIELD(info->szAllTaskDetailInfo);
      SYS_PRINT_FIELD(info->szProcessedEventInfo);
      SYS_PRINT_FIELD(info->szsEventHandlerInfo);
      SYS_PRINT_FIELD(info->szTimerInfo);
      _SysReplayRecentRing(
          info->szRecentDebugMsgInfo, sizeof info->szRecentDebugMsgInfo,
          info->uRecentDebugMsgCurPos,
          [](const char* text, void*) { PrintText(text, SYS_RECENT_RING_SIZE); }, nullptr);
    }
    if (bScreen) __SysBlueScreenNewPage();
  }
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
