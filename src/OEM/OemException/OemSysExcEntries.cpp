// The exception porting layer's entries and crash-time services: the system
// base's callbacks, the five exception entries with their messages, the
// exception count check with the double fault, the final reset with the
// marker words, the freeze, the crash screen's keys, delays and display
// (with the frame kept for the capture mode), the saving of the debug
// information and the dump information.
//
// Runs with the system frozen from the first entry on, so nothing here
// locks. Relies on the register save areas (NimbException.h), the system
// base, the display glue, the host kernel (virtual busy-waits) and board
// (log output, retained words, reset).
#include <cstdio>
#include <cstring>

#include "OemDevCpu.h"
#include "OemMemMap.h"
#include "OemSysException.h"
#include "SysTestHooks.h"
#include "board/Board.h"
#include "board/BoardPower.h"
#include "disp_software.h"
#include "kernel/Kernel.h"

UINT8 guSysExceptionFlag = BS_TYPE_NONE;

namespace {

SysSetExceptionStateFn gSetExceptionState = nullptr;
SysGetExceptionCountFn gGetExceptionCount = nullptr;
SysShowDebugInfoFn gShowDebugInfo = nullptr;
UINT32 gFaultAddress = 0;
BOOL gAutoTool = FALSE;
BOOL gLocked = FALSE;
OemSysCrashKeyReader gKeyReader = nullptr;
UINT64 gPendingTurns = 0;  // busy-wait turns not yet burnt (below one millisecond)

char gMessage[256];       // the message of the exception being reported
const char* gTitle = "";  // the title of the report being shown

UINT16 gCapture[DISP_MAIN_WIDTH * DISP_MAIN_HEIGHT];
BOOL gCaptured = FALSE;

void PutWord(UINT8* p, UINT32 v) {
  p[0] = (UINT8)v;
  p[1] = (UINT8)(v >> 8);
  p[2] = (UINT8)(v >> 16);
  p[3] = (UINT8)(v >> 24);
}
UINT32 GetWord(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

void SetKind(UINT8 kind) { OemSysSetExceptionKind(kind); }

UINT32 ExceptionCount() { return gGetExceptionCount != nullptr ? gGetExceptionCount() : 0; }

// The common path of the entries: without a screen to show, reset at once;
// otherwise the PC into the register state, the kind, the screen, then the
// reset (every path ends in it).
[[noreturn]] void Report(UINT8 kind, UINT32 pc, const char* message) {
  std::snprintf(gMessage, sizeof gMessage, "%s", message);
  gTitle = gMessage;
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW || gShowDebugInfo == nullptr) {
    SetKind(kind);
    OemSysHWResetEx(gMessage);
  }
  OemSysAdjustPCForRegState(pc);
  SetKind(kind);
  gShowDebugInfo(gMessage);
  OemSysHWResetEx(gMessage);
}

}  // namespace

void OemSysSetExceptionKind(UINT8 kind) {
  guSysExceptionFlag = kind;
  PutWord(NimbBuildInformation() + OEM_BUILD_INFO_KIND_OFFSET, kind);
}

// ---- Callbacks -------------------------------------------------------------------------------
void OemSysSetExceptionStateCallback(SysSetExceptionStateFn fn) { gSetExceptionState = fn; }
void OemSysGetExceptionCountCallback(SysGetExceptionCountFn fn) { gGetExceptionCount = fn; }
void OemSysShowDebugInfoCallback(SysShowDebugInfoFn fn) { gShowDebugInfo = fn; }

// ---- Entries --------------------------------------------------------------------------------
void OemSysAdjustPCForRegState(UINT32 pc) {
  NimbRegState()[REG_SVC_PC] = pc;
  if (ExceptionCount() == 0) NimbOriginalRegState()[REG_SVC_PC] = pc;
}

UINT32 OemSysGetFaultAddress() { return gFaultAddress; }

void OemSysDataAbortHandler(UINT32 faultStatus, UINT32 pc, UINT32 sp) {
  (void)sp;
  gFaultAddress = ReadMMU_FaultAddress();
  char access[32];
  OemSysPrintAccessOpcodeType(access, pc, NimbRegState()[REG_ABT_SPSR]);
  char text[sizeof gMessage];
  switch (faultStatus) {
    case 5:
      std::snprintf(text, sizeof text, "Data Abort!Section Translation Fault for (0x%08x) %s\n",
                    gFaultAddress, access);
      break;
    case 7:
      std::snprintf(text, sizeof text, "Data Abort!Page Translation Fault for (0x%08x) %s\n",
                    gFaultAddress, access);
      break;
    case 13:
      std::snprintf(text, sizeof text, "Permission(Section) Fault!Trying to Write (0x%0X) %s\n",
                    gFaultAddress, access);
      break;
    case 15:
      std::snprintf(text, sizeof text, "Permission(Page) Fault!Trying to Write (0x%0X) %s\n",
                    gFaultAddress, access);
      break;
    default:
      std::snprintf(text, sizeof text, "Data Abort!Unknown Fault(%x) at (0x%0X) %s\n", faultStatus,
                    gFaultAddress, access);
      break;
  }
  Report(BS_TYPE_DATA_ABORT, pc, text);
}

void OemSysPrefetchAbortHandler(UINT32 pc, UINT32 lr, UINT32 sp) {
  (void)lr;
  (void)sp;
  char text[sizeof gMessage];
  if (pc != 0)
    std::snprintf(text, sizeof text, "\n======Prefetch Abort!!!======\nat (0x%08x). status(0x%x)",
                  ReadMMU_FaultAddress(), ReadMMU_FaultStatus());
  else
    std::snprintf(text, sizeof text, "\n======Abnormal Reset!!!======\n");
  Report(BS_TYPE_PREFETCH_ABORT, pc, text);
}

void OemSysUndefAbortHandler(UINT32 pc, UINT32 lr, UINT32 sp) {
  (void)lr;
  (void)sp;
  Report(BS_TYPE_UNDEF_INST, pc, "=====Undefined instruction!!!=====\n");
}

void OemSysSWIHandler(UINT32 pc) { Report(BS_TYPE_SW_INST, pc, "=====SWI instruction!!!=====\n"); }

void OemSysAbnormalResetHandler() {
  Report(BS_TYPE_ABNORMAL_RESET, 0, "======Abnormal Reset!!!======\n");
}

// ---- Count check, freeze, reset ----------------------------------------------------------------
BOOL OemSysExceptionCountCheck() {
  if (gGetExceptionCount == nullptr) OemSysHWResetEx("exception count unknown");
  const UINT32 n = gGetExceptionCount();
  if (n == 1) {
    std::memcpy(NimbOriginalRegState(), NimbRegState(), NIMB_REG_STATE_BYTES);
    return TRUE;
  }
  if (n == 2) {
    // A fault while the first is reported: both register sets are kept,
    // the first one where the upload tool looks.
    std::memcpy(NimbDoubleFaultRegState(), NimbRegState(), NIMB_REG_STATE_BYTES);
    std::memcpy(NimbRegState(), NimbOriginalRegState(), NIMB_REG_STATE_BYTES);
    SetKind(BS_TYPE_DOUBLE_FAULT);
    OemSysADSPdump(1);
    OemSysHWResetEx("Double fault: a second exception while the first was reported");
  }
  return TRUE;
}

void OemSysHWReset() { OemSysHWResetEx(nullptr); }

void OemSysHWResetEx(const char* reason) {
  if (ExceptionCount() > 0) BoardUartWrite("\nAST_BLUESCREEN\n");
  OemSysBSDelay(OEM_SYS_RESET_DELAY_TURNS);
  BoardSetRetainedWord(BOARD_RETAINED_RESET_CHECK, OEM_RESET_CHECK_MAGIC);
  BoardSetRetainedWord(BOARD_RETAINED_SILENT_CHECK, OEM_SILENT_CHECK_MAGIC);
  // The next boot learns why this one ended; the crash dump is asked for.
  BoardSetRetainedWord(OEM_SYS_RETAINED_EXCEPTION_KIND, guSysExceptionFlag);
  BoardSetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST, 1);
  // Without a reason: the title of the report being shown, which for a
  // fatal report (no exception entry ran) is the system base's copy of it.
  const char* text = reason != nullptr ? reason : gTitle;
  if (text == nullptr || text[0] == '\0') text = _SysGetFatalReport();
  BoardReset(text != nullptr && text[0] != '\0' ? text : "exception reset");
}

void OemSysLock() {
  if (KnCurrentTask() == nullptr && !KnInInterrupt()) return;  // outside a kernel run
  KnDisableInterrupts();
  if (KnCurrentTask() != nullptr) KnChangePreemption(false);
  gLocked = TRUE;
}

// ---- Keys and delays
// -----------------------------------------------------------------------------
void OemSetCheckAutoTool(BOOL b) { gAutoTool = b ? TRUE : FALSE; }
BOOL OemGetCheckAutoTool() { return gAutoTool; }
void OemSysSetCrashKeyReader(OemSysCrashKeyReader reader) { gKeyReader = reader; }

int OemSysBSCheckKey() {
  if (gAutoTool) OemSysHWResetEx("automatic test tool: no crash screen");
  if (!gLocked) OemSysLock();
  const int key = gKeyReader != nullptr ? gKeyReader() : BS_NONE_KEY;
  if (key == BS_EXIT_KEY || key == BS_PREV_KEY || key == BS_NEXT_KEY)
    OemSysBSDelay(OEM_SYS_KEY_DELAY_TURNS);
  return key;
}

void OemSysBSDelay(UINT32 n) {
  gPendingTurns += n;
  const UINT64 ms = gPendingTurns / OEM_SYS_TURNS_PER_MS;
  if (ms == 0) return;
  gPendingTurns -= ms * OEM_SYS_TURNS_PER_MS;
  KnBurn((uint32_t)ms);
}

// ---- Display ------------------------------------------------------------------------------------
void OemSysCaptureLastFrame() {
  const UINT16* frame = disp_Main_Get_Buffer();
  if (frame == nullptr) return;
  std::memcpy(gCapture, frame, sizeof gCapture);
  gCaptured = TRUE;
}

void OemSysShowCapture() {
  if (!gCaptured) return;
  disp_Main_Update(gCapture, DISP_MAIN_WIDTH, 0, 0, DISP_MAIN_HEIGHT, DISP_MAIN_WIDTH, 0, 0);
}

void OemSysTurnOnLCD() {
  // What the phone showed before the crash, before the screen draws over it.
  if (!gCaptured) OemSysCaptureLastFrame();
  disp_Main_Wakeup();
  // One display on this board: the main screen is the only one to select.
  disp_dimming_backlight(OEM_SYS_CRASH_BACKLIGHT_LEVEL);
}

void OemSysMainUpdate(const UINT16* pBuf, int srcWidth, int srcRow, int srcColumn, int rows,
                      int columns, int dstRow, int dstColumn) {
  disp_Main_Update(pBuf, (UINT16)srcWidth, (UINT16)srcRow, (UINT16)srcColumn, (UINT16)rows,
                   (UINT16)columns, (UINT16)dstRow, (UINT16)dstColumn);
}

// ---- Debug information and dump
// ------------------------------------------------------------------
void OemSysCallSaveDebugInfo(SysSaveDebugInfoCallback cb, const char* title) {
  gTitle = title != nullptr ? title : "";
  if (cb != nullptr) cb(gTitle);
  _OemSysMoveSubCpuDump();
}

void OemSysOpenPagingBuffer() { _DevCpuEnableDomainAccess(MMU_PAGING_BUFFER_DOMAIN); }

void OemSysADSPdump(int flag) {
  UINT8* info = NimbBuildInformation();
  PutWord(info + OEM_BUILD_INFO_DUMP_FLAG_OFFSET, (UINT32)flag);
  if (flag == 1) {
    PutWord(info + OEM_BUILD_INFO_SCREEN_TEXT_OFFSET, OemMemMapToTarget(_SysGetFatalReport()));
    PutWord(info + OEM_BUILD_INFO_DUMP_KIND_OFFSET, guSysExceptionFlag);
  } else {
    PutWord(info + OEM_BUILD_INFO_SCREEN_TEXT_OFFSET, 0);
  }
  // The DSP memory windows the descriptor names (start, end at 860 + 8 i):
  // copied into the paging buffer one after another for the upload tool.
  _DevCpuEnableDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
  UINT32 offset = 0;
  for (int i = 0; i < 4; ++i) {
    const UINT32 start = GetWord(info + 860 + 8 * i);
    const UINT32 end = GetWord(info + 864 + 8 * i);
    if (end == 0 || end <= start) continue;
    const UINT32 len = end - start;
    if (offset + len > (SDRAM_CODE_PAGING_BUFFER_SIZE << 20)) break;
    const void* src = OemMemMapToHost(start);
    void* dst = OemMemMapToHost(SDRAM_DEMAND_PAGING_BUFFER_ADDR + offset);
    if (src != nullptr && dst != nullptr && OemMemMapToHost(end - 1) != nullptr)
      std::memmove(dst, src, len);
    offset += len;
  }
  _DevCpuRestoreDomainAccess(MMU_PAGING_BUFFER_DOMAIN);
}
