// Checkpoint lines of the diagnostic manager: short always-formatted lines
// (key codes, touch coordinates, "Dimming Enter") that selected modules send
// to an automatic test tool over USB, switchable globally and per module in
// two tables. Lines are built in fixed stack buffers, so they work with the
// heap exhausted. An observer (DiagTestHooks.h) may watch the lines that
// are sent. Relies on the system base and the port layer (DiagPort.cpp).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "DiagInternal.h"
#include "DiagMgr.h"
#include "DiagTestHooks.h"

namespace {
constexpr UINT32 DIAG_CODE = MID_DIAGMGR;
DiagCheckpointObserver s_checkpointObserver = nullptr;

DigCheckpointInfo* Row(DigCheckpointInfo* table, UINT32 mid) {
  for (int i = 0; i < DIAG_CHECKPOINT_MODULE_COUNT; ++i)
    if (table[i].mid == mid) return &table[i];
  return nullptr;
}

// The module's name without its "MID_" prefix.
const char* ShortName(UINT32 mid) {
  if (mid >= (UINT32)SYS_MODULE_RECORD_COUNT) return "";
  const char* name = gSysDebugConfig.diagnoseInfo[mid].szCompName;
  return std::strncmp(name, "MID_", 4) == 0 ? name + 4 : name;
}

// Formats into text (cut to DIAG_CHKPT_TEXT_SIZE_MAX - 1 characters).
void FormatText(char* text, const char* format, va_list ap) {
  int n = std::vsnprintf(text, DIAG_CHKPT_TEXT_SIZE_MAX, format, ap);
  if (n < 0) text[0] = '\0';
}
}  // namespace

#define DIAG_CHECKPOINT_ROWS                                                                     \
  {                                                                                              \
    {MID_APPMGR, V}, {MID_BOOTMGR, V}, {MID_KEYPAD, V}, {MID_WINCORE, V}, {MID_WINSET, V},       \
        {MID_TAPI, V}, {MID_PHONESTATUS, V}, {MID_PROTOMGR, V}, {MID_FLIP, V}, {MID_SYSBASE, V}, \
        {MID_MSG, V}, {MID_BROWSER, V}, {MID_PSH, V}, {MID_AVMEDIA, V}, {                        \
      MID_CAM, V                                                                                 \
    }                                                                                            \
  }
#define V TRUE
DigCheckpointInfo gDiagCheckpointInfo[DIAG_CHECKPOINT_MODULE_COUNT] = DIAG_CHECKPOINT_ROWS;
#undef V
#define V FALSE
DigCheckpointInfo gDiagCheckpointExInfo[DIAG_CHECKPOINT_MODULE_COUNT] = DIAG_CHECKPOINT_ROWS;
#undef V
BOOL bDiagCheckpointing = FALSE;

int DiagCheckpointPrintf(UINT32 mid, const char* format, ...) {
  if (!bDiagCheckpointing) return 0;
  DigCheckpointInfo* row = Row(gDiagCheckpointInfo, mid);
  if (row == nullptr || !row->bEnabled) return 0;
  char line[DIAG_CHKPT_CODE_SIZE_MAX];
  // The header holds up to DIAG_CHKPT_HDER_SIZE_MAX characters, so the
  // longest module name of the table (PHONESTATUS) keeps its "> " too.
  std::snprintf(line, DIAG_CHKPT_HDER_SIZE_MAX + 1, "%-10s> ", ShortName(mid));
  va_list ap;
  va_start(ap, format);
  FormatText(line + std::strlen(line), format, ap);
  va_end(ap);
  if (s_checkpointObserver != nullptr) s_checkpointObserver(mid, line);
  return OemDiagCheckpointPrintString(line, (UINT32)std::strlen(line) + 1);
}

int DiagCheckpointExPrintf(UINT32 mid, const char* format, ...) {
  DigCheckpointInfo* row = Row(gDiagCheckpointExInfo, mid);
  if (row == nullptr || !row->bEnabled) return 0;
  char text[DIAG_CHKPT_TEXT_SIZE_MAX];
  va_list ap;
  va_start(ap, format);
  FormatText(text, format, ap);
  va_end(ap);
  return __DiagCommConnectionWrite(text, (UINT32)std::strlen(text));
}

void _DiagSetCheckpointObserver(DiagCheckpointObserver observer) {
  s_checkpointObserver = observer;
}

void _DiagSetCheckpointPrintfStatus(BOOL bEnable) {
  OsCriticalSection cs = 0;
  OsEnterCriticalSection(&cs);
  bDiagCheckpointing = bEnable;
  OsLeaveCriticalSection(&cs);
  SysDebugPrintf(DIAG_CODE, "Dignostic checkpointing %s.\n", bEnable ? "enabled" : "disabled");
}
void DiagEnableCheckpoint() { _DiagSetCheckpointPrintfStatus(TRUE); }
void DiagDisableCheckpoint() { _DiagSetCheckpointPrintfStatus(FALSE); }

void DiagSetCheckpointStatus(UINT32 mid, BOOL bEnabled) {
  DigCheckpointInfo* row = Row(gDiagCheckpointInfo, mid);
  if (row == nullptr) return;
  row->bEnabled = bEnabled;
  SysDebugPrintf(DIAG_CODE, "Dignostic checkpointing for %s %s.\n", ShortName(mid),
                 bEnabled ? "enabled" : "disabled");
}
void DiagSetCheckpointExStatus(UINT32 mid, BOOL bEnabled) {
  DigCheckpointInfo* row = Row(gDiagCheckpointExInfo, mid);
  if (row == nullptr) return;
  row->bEnabled = bEnabled;
  SysDebugPrintf(DIAG_CODE, "Dignostic checkpointing for %s %s.\n", ShortName(mid),
                 bEnabled ? "enabled" : "disabled");
}
BOOL DiagGetCheckpointStatus(UINT32 mid) {
  DigCheckpointInfo* row = Row(gDiagCheckpointInfo, mid);
  return row != nullptr && row->bEnabled;
}
BOOL DiagGetCheckpointExStatus(UINT32 mid) {
  DigCheckpointInfo* row = Row(gDiagCheckpointExInfo, mid);
  return row != nullptr && row->bEnabled;
}
