// Installation of the exception porting layer: the crash port of the system
// base, the report handlers of the vectors and of the demand pager's real
// aborts, and the information blocks of the diagnostics manager's crash
// report; the least form of the LCD port's clipped glyph drawer; the heap
// and life-time answers the crash screen asks of components above the
// system base.
//
// OemSysInstallExceptionPort makes no platform call (it only stores
// tables), so the board calls it before the kernel starts. Relies on every
// part of this layer, the memory and event managers, the diagnostics and
// boot managers and the time manager.
#include "DiagMgr.h"
#include "EventMgr.h"
#include "MemMgr.h"
#include "OemSysException.h"
#include "OsAL.h"
#include "SysHostRange.h"
#include "TimeMgr.h"
#include "WmEventPrinter.h"

namespace {

constexpr UINT32 EXC = MID_EXCEPTION;

OemSysFatalDrawClipTextFn gDrawClip = __OemSysFatalDrawClipText;

void RegisterCallbacks(SysSetExceptionStateFn setState, SysGetExceptionCountFn getCount,
                       SysShowDebugInfoFn show) {
  OemSysSetExceptionStateCallback(setState);
  OemSysGetExceptionCountCallback(getCount);
  OemSysShowDebugInfoCallback(show);
}

void SetAssertionKind() { OemSysSetExceptionKind(BS_TYPE_ORVEL_ASSERTION); }

struct FiqCall {
  SysFiqFn fn;
  void* arg;
};
ULONG RunFiqCall(void* p) {
  FiqCall* c = static_cast<FiqCall*>(p);
  c->fn(c->arg);
  return 0;
}
void ExecuteInFiqMode(SysFiqFn fn, void* arg) {
  FiqCall c{fn, arg};
  ExecuteFuncInFIQMode(RunFiqCall, &c);
}

BOOL DrawClip(int x, int y, int width, int height, int bitsPerGlyphRow, const UINT8* pGlyph,
              int clipX, int clipY, int clipWidth, int clipHeight, UINT16 color, UINT16* pFb,
              int bufferWidth, int bufferHeight) {
  return gDrawClip(x, y, width, height, bitsPerGlyphRow, pGlyph, clipX, clipY, clipWidth,
                   clipHeight, color, pFb, bufferWidth, bufferHeight);
}

int PrintHeapInfo(int) {
  if (!gbSaveDebugInfoavailable || gbInMemMgrContext) return -1;
  const MemStat* st = MemGetStatEx(HEAP_APP);
  if (st == nullptr || st->totalHeapSize == 0) return 0;
  __MemPrintStat(EXC, HEAP_APP);
  return 1;
}

BOOL BootAndNow(UINT32* pBoot, UINT32* pNow) {
  const UINT32 now = (UINT32)TmGetLocalTime();
  const UINT32 up = SysGetTick() / 1000;
  *pNow = now;
  *pBoot = now >= up ? now - up : 0;
  return TRUE;
}

BOOL HasOrvelTask() { return OsGetTaskByName("Orvel") != INVALID_HOBJ ? TRUE : FALSE; }

// The modem's record lies in the buffer it writes its debug information to.
const SysSubCPUDebugInfo* SubCpuDebugInfo() {
  return reinterpret_cast<const SysSubCPUDebugInfo*>(OemSysGetSubCPUDebugInfoBufferAddr());
}

BOOL PauseWatchdog() { return DiagPauseWatchdog(); }

// The boot manager's early-reset hook has no setting to make on this board
// and only reports that it was called; from the crash screen that report
// would count as a second exception and turn every unattended reset into a
// double fault, losing the first exception's kind for the next boot. The
// key loop's timeout therefore goes straight on to the dump and the reset.
void EarlyResetSetting() {}

const SysCrashPort kCrashPort = {
    RegisterCallbacks,
    OemSysLock,
    OemDumpRegister,
    SetAssertionKind,
    OemSysExceptionCountCheck,
    ExecuteInFiqMode,
    DiagKickWatchdog,
    OemSysOpenPagingBuffer,
    OemSysTurnOnLCD,
    OemSysMainUpdate,
    DrawClip,
    OemSysShowCapture,
    OemSysBSCheckKey,
    OemSysBSDelay,
    EarlyResetSetting,
    OemSysCallSaveDebugInfo,
    OemSysADSPdump,
    OemSysHWResetEx,
    OemSysPrintHWVersionInfo,
    OemSysPrintStorageInfo,
    OemSysPrintTaskInfo,
    OemSysPrintCPUInfo,
    PrintHeapInfo,
    BootAndNow,
    OemSysReceiveSubCpuDebugInfo,
    SubCpuDebugInfo,
    OemSysGetBranchInstructionPattern,
    OemSysCodeVaildRangeCheck,
    OemSysIsISRContext,
    OemSysGetCallStackContext,
    OemSysReadTarget,
    OemSysLoadCallStackInfo,
    OemSysGetCurrentTaskName,
    HasOrvelTask,
    PauseWatchdog,
    DiagResumeWatchdog,
};

// The diagnostics manager's crash report: the same sections for the file.
void FileCpu() { _SysPrintCPUInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileTasks() { _SysPrintTaskInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileCallStack() { _SysPrintCallStackInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileHw() { _SysPrintHWVersionInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileStorage() { _SysPrintStorageInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileSw() { _SysPrintSWVersionInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileLifetime() { _SysPrintLifeTimeInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileSubCpu() { _SysPrintSubCpuDebugInfo(SYS_DEBUG_INFO_PRINT_FOR_FILE); }
void FileEvents() { _WmPrintLastProcessedEvents(EXC, EM_PE_COUNT_MAX); }
void FileHandlers() { _WmPrintAllEventHandlerInfo(EXC); }
void FileGroups() { _WmPrintAllEHGroupInfo(EXC); }

const DiagReportSeam kReportSeam = {
    _SysIsSubCPUExceptionState,
    FileSubCpu,
    FileCpu,
    FileTasks,
    FileCallStack,
    FileHw,
    FileStorage,
    FileSw,
    FileEvents,
    FileHandlers,
    FileGroups,
    FileLifetime,
};

const NimbExceptionHandlers kHandlers = {OemSysUndefAbortHandler, OemSysSWIHandler,
                                         OemSysAbnormalResetHandler, OemSysDataAbortHandler,
                                         OemSysPrefetchAbortHandler};

}  // namespace

void OemSysSetFatalDrawClipText(OemSysFatalDrawClipTextFn fn) {
  gDrawClip = fn != nullptr ? fn : __OemSysFatalDrawClipText;
}

BOOL __OemSysFatalDrawClipText(int x, int y, int width, int height, int bitsPerGlyphRow,
                               const UINT8* pGlyph, int clipX, int clipY, int clipWidth,
                               int clipHeight, UINT16 color, UINT16* pFrameBuffer, int bufferWidth,
                               int bufferHeight) {
  if (!ASSERT(width > 0 && height > 0 && bitsPerGlyphRow > 0 && pFrameBuffer != NULL &&
              pGlyph != NULL && bufferWidth >= 1 && bufferHeight >= 1))
    return TRUE;
  if (x >= clipX + clipWidth || y >= clipY + clipHeight) return TRUE;
  const int bytesPerRow = (bitsPerGlyphRow + 7) / 8;
  for (int r = 0; r < height; ++r) {
    const int py = y + r;
    if (py < clipY || py >= clipY + clipHeight || py < 0 || py >= bufferHeight) continue;
    for (int c = 0; c < width && c < bitsPerGlyphRow; ++c) {
      const int px = x + c;
      if (px < clipX || px >= clipX + clipWidth || px < 0 || px >= bufferWidth) continue;
      if (pGlyph[r * bytesPerRow + c / 8] & (0x80 >> (c % 8)))
        pFrameBuffer[py * bufferWidth + px] = color;
    }
  }
  return TRUE;
}

void OemSysInstallExceptionPort() {
  _SysRegisterProgramData();
  _SysSetCrashPort(&kCrashPort);
  NimbSetExceptionHandlers(&kHandlers);
  _DiagSetReportSeam(&kReportSeam);
}
