// The clock device's operations (DevClk.h) over its board port: time of
// day, stopwatch and uptime pass through to OEM/OemDevClk; setting the time
// checks the bound, records the change in "/Debug/RTC.history" when
// debugging, and sets the real-time clock.
//
// Relies on the system base, the file manager, the time manager's date
// conversion and text, and the clock's board port.
#include "DevClk.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "OemDevClk.h"
#include "TimeMgr.h"

void _ClkHistoryTimeText(ULONG seconds, char* buffer, size_t size) {
  TmDateTime dt;
  std::memset(&dt, 0, sizeof(dt));
  TmSecondsToDateTime(seconds, &dt);
  char text[64];
  text[0] = 0;
  TmDateTimeToString(&dt, DfYMDWithSlashes, TfColon24h, text);
  std::snprintf(buffer, size, "%s", text);
}

namespace {

// Appends one line to the history file: an existing file below the restart
// size grows, a larger one starts again, a missing one is created.
void ClkAppendHistory(ULONG before, ULONG after) {
  char szBefore[64], szAfter[64];
  _ClkHistoryTimeText(before, szBefore, sizeof szBefore);
  _ClkHistoryTimeText(after, szAfter, sizeof szAfter);
  char line[CLK_HISTORY_LINE_MAX];
  int n = std::snprintf(line, sizeof line, "ClkSetTime: before=%s, after=%s\n", szBefore, szAfter);
  if (n < 0) return;
  UINT32 length = (UINT32)(n < (int)sizeof line ? n : (int)sizeof line - 1);

  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  HFile h;
  if (!FmGetFileAttributes(CLK_HISTORY_FILE, &attr))
    h = FmCreateFile(CLK_HISTORY_FILE, FM_WRITE);
  else if (attr.fileSize < CLK_HISTORY_RESTART_SIZE)
    h = FmOpenFile(CLK_HISTORY_FILE, FM_APPEND);
  else
    h = FmOpenFile(CLK_HISTORY_FILE, FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(CLK_CODE, "ClkSetTime: %s cannot be opened\n", CLK_HISTORY_FILE);
    return;
  }
  FmWriteFile(h, line, length);
  FmCloseFile(h);
}

}  // namespace

void ClkResetElapsedTime() {
  SysDebugPrintf(CLK_CODE, "ClkResetElapsedTime: reset clock\n");
  OemClkResetElapsedTime();
}

ULONG ClkGetElapsedTime() {
  ULONG ms = OemClkGetElapsedTime();
  SysDebugPrintf(CLK_CODE, "ClkGetElapsedTime: elapsed time is %lu\n", ms);
  return ms;
}

ULONG ClkGetTime() {
  ULONG seconds = OemClkGetTimeEx(nullptr);
  SysDebugPrintf(CLK_CODE, "ClkGetTime: current time is %lu seconds\n", seconds);
  return seconds;
}

ULONG ClkGetTimeEx(UINT32* pMilliSeconds) {
  UINT32 ms = 0;
  ULONG seconds = OemClkGetTimeEx(&ms);
  SysDebugPrintf(CLK_CODE, "ClkGetTimeEx: current time is %lu seconds, %u milliseconds\n", seconds,
                 ms);
  if (pMilliSeconds != nullptr) *pMilliSeconds = ms;
  return seconds;
}

BOOL ClkGetUptime(ULONG* pSeconds, UINT32* pMilliSeconds) {
  if (!REQUIRE_TEXT(pSeconds && pMilliSeconds, "seconds && milliSeconds")) return FALSE;
  OemClkGetUptime(pSeconds, pMilliSeconds);
  return TRUE;
}

void ClkSetTimeZone(int quarterHours) { OemClkSetTimeZone(quarterHours); }

BOOL ClkSetTime(ULONG seconds) {
  if (!REQUIRE_TEXT(seconds <= MAX_SECONDS, "seconds <= MAX_SECONDS")) return FALSE;
  if (_SysGetDebugLevel() > 0 && SysGetModuleStatus(MID_FILEMGR) == SYS_MODULE_STATUS_INITIALIZED)
    ClkAppendHistory(OemClkGetTimeEx(nullptr), seconds);
  SysDebugPrintf(CLK_CODE, "ClkSetTime: set time to %lu seconds.\n", seconds);
  OemClkSetTime(seconds);
  return TRUE;
}
