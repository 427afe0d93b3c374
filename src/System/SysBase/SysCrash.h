// Crash handling of the system base: the crash state, the crash-report
// screen (the "blue screen") with its built-in 6 x 12 font, paging and key
// loop, the report sections it and the debug-information file print, the
// call stacks recovered from stack memory, and the symbol look-up over the
// call-stack symbol table of the code image.
//
// The screen draws into a frame buffer of its own (176 x 220, RGB565) and
// copies lines of it to the main display; it uses no window system and no
// heap, so it works with the system frozen and the heap broken.
//
// Everything that touches the board (freezing, the display, keys, delays,
// the register state, the exception count check, the call-stack context
// and branch patterns, reading target memory, extracting the symbol table,
// the final reset) is the exception porting layer's, reached through the
// crash port below. The porting layer sits above the system base, so it
// installs the port (_SysSetCrashPort) when the board boots, before the
// system base is created; __SysRegisterDebugCallback (called by SysDispatch
// at creation) then hands it the system base's three callbacks. Without a
// port a fatal report resets the phone without a screen, as before the
// porting layer exists.
//
// Relies on the system base's debug print (screen-buffer output, exception
// module lines), the OS seam (mutexes off, current task) and the system
// configuration (display size, versions).
#pragma once

#include "SysBase.h"

// ---- Screen geometry and colours ----------------------------------------------------------
constexpr int SYS_FATAL_FB_WIDTH = 176;  // frame buffer of the screen (77440 bytes)
constexpr int SYS_FATAL_FB_HEIGHT = 220;
constexpr int SYS_FATAL_FONT_W = 6;
constexpr int SYS_FATAL_FONT_H = 12;
constexpr int SYS_FATAL_FONT_COUNT = 96;     // glyphs of the characters 32 to 127
constexpr int SYS_FATAL_FONT_FALLBACK = 31;  // glyph drawn for any other character ('?')
constexpr int SYS_FATAL_CHAR_PITCH = 7;      // characters per line = width / 7
constexpr int SYS_FATAL_LINE_PITCH = 13;     // a text line is 13 pixels
constexpr int SYS_FATAL_MARGIN = 5;          // line n at y = 5 + 13 n, text at x = 5
constexpr int SYS_FATAL_HEAD_LINES = 1;
constexpr int SYS_FATAL_TAIL_LINES = 2;
constexpr int SYS_FATAL_CONTENT_SIZE = 5120;  // the report text
constexpr int SYS_FATAL_HEADTAIL_SIZE = 128;  // the head and the tail texts

constexpr UINT32 SYS_FATAL_BG_COLOR_BLUE = 0x0BEBFD;  // 24-bit RGB
constexpr UINT32 SYS_FATAL_BG_COLOR_GREEN = 0x00FF00;
constexpr UINT32 SYS_FATAL_BG_COLOR_RED = 0xFF0000;
constexpr UINT16 SYS_FATAL_HEAD_COLOR = 31;
constexpr UINT16 SYS_FATAL_TAIL_COLOR = 0xF800;
constexpr UINT16 SYS_FATAL_CONTENT_COLOR = 0;
constexpr UINT16 SYS_FATAL_INFO_BG = 0xFF5F;  // __SysPrintScreenInfo
constexpr UINT32 SYS_UPLOAD_WITHOUT_SCREEN_MARKER = 0xEBC2DEE4u;
constexpr int SYS_FATAL_KEY_ROUNDS = 15;  // key reads without a key before the reset

// 24-bit RGB to 5-6-5 by keeping the top bits of each channel.
constexpr UINT16 SysRgb24To565(UINT32 rgb) {
  return (UINT16)((((rgb >> 19) & 0x1F) << 11) | (((rgb >> 10) & 0x3F) << 5) | ((rgb >> 3) & 0x1F));
}

enum BSKeyType : int {
  BS_EXIT_KEY = 0,
  BS_PREV_KEY = 1,
  BS_NEXT_KEY = 2,
  BS_OTHER_KEY = 3,
  BS_NONE_KEY = 4,
};

enum SysDebugInfoPrintType : int {
  SYS_DEBUG_INFO_PRINT_FOR_BS = 0,
  SYS_DEBUG_INFO_PRINT_FOR_FILE = 1,
};

// ---- Call stacks ----------------------------------------------------------------------------
constexpr int SYS_CALL_STACK_DEPTH_MAX = 30;
constexpr int SYS_SYMBOL_NAME_SIZE = 29;  // a symbol name with its NUL, as the look-up writes it

struct SysCallStackInfo {
  UINT32 address;
  char symbolName[SYS_SYMBOL_NAME_SIZE];
};

enum SysCallStackType : int {
  SYS_CALL_STACK_TYPE_ISR_ORVEL_TASK = 0,
  SYS_CALL_STACK_TYPE_ISR_CURRENT_TASK = 1,
  SYS_CALL_STACK_TYPE_ORVEL_TASK = 2,
  SYS_CALL_STACK_TYPE_CURRENT_TASK = 3,
  SYS_CALL_STACK_TYPE_WDOG_TASK = 4,
};

struct SysCallStackInfoContext {
  SysCallStackType callStackType;
  SysCallStackInfo ISRCallStackInfo[SYS_CALL_STACK_DEPTH_MAX];
  SysCallStackInfo CurrentTaskCallStackInfo[SYS_CALL_STACK_DEPTH_MAX];
  SysCallStackInfo OrvelTaskCallStackInfo[SYS_CALL_STACK_DEPTH_MAX];
  int ISRCallStackCount;
  int CurrentTaskCallStackCount;
  int OrvelTaskCallStackCount;
  UINT32 PC;
  UINT32 LR;
  char szPCSymbol[SYS_SYMBOL_NAME_SIZE];
  char szLRSymbol[SYS_SYMBOL_NAME_SIZE];
  char szCurrentTaskName[32];
};

// The modem CPU's debug information, in memory it shares with the main CPU
// (the porting layer locates it): the texts of its own crash report and
// its call-stack context. Texts are NUL-terminated within their fields;
// szRecentDebugMsgInfo is a recent-message ring as the main CPU keeps one,
// uRecentDebugMsgCurPos its write position (an offset into the ring).
struct SysSubCPUDebugInfo {
  char szSubCpuVerInfo[256];
  char szErrorTitle[1024];
  UINT32 regState[50];
  SysCallStackInfoContext callStackInfoContext;
  char szCpuInfo[256];
  char szTaskInfo[512];
  char szMemoryInfo[1024];
  UINT32 uRecentDebugMsgCurPos;
  char szCpuDetailInfo[1024];
  char szAllTaskDetailInfo[30720];
  char szProcessedEventInfo[20480];
  char szsEventHandlerInfo[1024];
  char szTimerInfo[10240];
  char szRecentDebugMsgInfo[10240];
};
static_assert(sizeof(SysSubCPUDebugInfo) == 80360, "the record the modem CPU writes");

// Context of one stack as the porting layer gives it (target addresses).
struct SysCallStackContext {
  UINT32 PC;
  UINT32 LR;
  UINT32 SP_R13;
  UINT32 usedStackSize;
};
enum SysCallStackContextType : int {
  SYS_ISR_CALLSTACK_CONTEXT = 0,
  SYS_CURRENT_TASK_CALLSTACK_CONTEXT = 1,
  SYS_ORVEL_TASK_CALLSTACK_CONTEXT = 2,
};

// A branch-with-link pattern: 32 or 16 characters '0', '1' or 'x' (any),
// most significant bit first, and the instruction's size in bytes.
struct SysBranchInstruction {
  const char* pInstructionPattern;
  int instructionSize;
};

enum SysCSICpuType : int { SYS_CSI_FOR_MAIN_CPU = 0, SYS_CSI_FOR_SUB_CPU = 1 };

// One entry of the call-stack symbol table: 36 bytes in the image, little
// endian: szName char[28], startAddr u32, endAddr u32 (inclusive); entries
// sorted by startAddr.
constexpr UINT32 SYS_CSI_ENTRY_SIZE = 36;
constexpr int SYS_CSI_NAME_SIZE = 28;
struct SysSymbolEntry {
  char szName[SYS_CSI_NAME_SIZE + 1];
  UINT32 startAddr;
  UINT32 endAddr;
};
// Decodes entry i of a table in its image form.
void _SysDecodeSymbolEntry(const UINT8* pTable, UINT32 i, SysSymbolEntry* pOut);

// The loaded module window: addresses here are printed, not looked up.
constexpr UINT32 SYS_MODULE_WINDOW_FIRST = 0x0E000001u;
constexpr UINT32 SYS_MODULE_WINDOW_LAST = 0x0EFFFFFFu;

// ---- The porting layer's crash-time services ----------------------------------------------------
typedef void (*SysSetExceptionStateFn)();
typedef UINT32 (*SysGetExceptionCountFn)();
typedef int (*SysShowDebugInfoFn)(const char* title);
typedef void (*SysFiqFn)(void* arg);

// Installed once by the exception porting layer. The crash screen calls
// every slot with the system frozen: no slot may block. A NULL slot is
// skipped (its section is empty, its effect absent).
struct SysCrashPort {
  // __SysRegisterDebugCallback: the system base's callbacks for the
  // porting layer's exception entries.
  void (*registerDebugCallbacks)(SysSetExceptionStateFn setState, SysGetExceptionCountFn getCount,
                                 SysShowDebugInfoFn show);
  // Freeze: interrupts, preemption and the hardware watchdog off (OemSysLock).
  void (*freeze)();
  // The register state of the failing context (SysDumpRegister); `caller`
  // is the host return address of the failing call.
  void (*dumpRegister)(const void* caller);
  // The exception kind of a fatal report (BS_TYPE_ORVEL_ASSERTION).
  void (*setAssertionKind)();
  // OemSysExceptionCountCheck: TRUE to go on; a double fault never returns.
  BOOL (*exceptionCountCheck)();
  // Runs fn(arg) in the processor's fast-interrupt mode on its own stack.
  void (*executeInFiqMode)(SysFiqFn fn, void* arg);
  void (*kickWatchdog)();
  void (*openPagingBuffer)();
  // The display: main display on at the crash screens' backlight level;
  // copy a rectangle of a frame buffer `srcWidth` pixels wide to the main
  // display; draw a 1-bit glyph clipped (OemLcdFatalDrawClipText's form).
  void (*turnOnLcd)();
  void (*mainUpdate)(const UINT16* pBuf, int srcWidth, int srcRow, int srcColumn, int rows,
                     int columns, int dstRow, int dstColumn);
  BOOL(*drawClipText)
  (int x, int y, int width, int height, int bitsPerGlyphRow, const UINT8* pGlyph, int clipX,
   int clipY, int clipWidth, int clipHeight, UINT16 color, UINT16* pFrameBuffer, int bufferWidth,
   int bufferHeight);
  // Shows the last frame the display layer had on the main display before
  // the crash (the capture mode of the key loop).
  void (*showCapture)();
  // Keys and delays of the key loop (BSKeyType; n loop turns).
  int (*checkKey)();
  void (*delay)(UINT32 n);
  // The boot manager's early-reset setting before the reset without a key.
  void (*earlyResetSetting)();
  // OemSysCallSaveDebugInfo and OemSysADSPdump.
  void (*callSaveDebugInfo)(SysSaveDebugInfoCallback cb, const char* title);
  void (*adspDump)(int flag);
  // The final reset (OemSysHWReset) with the reason the board records (NULL:
  // the title of the report being shown); never returns.
  void (*hwReset)(const char* reason);
  // Report sections of the porting layer (SysDebugInfoPrintType).
  void (*printHWVersionInfo)(int type);
  void (*printStorageInfo)(int type);
  void (*printTaskInfo)(int type);
  void (*printCPUInfo)(int type);
  // Sections of components above the system base: the heap statistics (1
  // printed, 0 the heap cannot report its free size, -1 not to be printed:
  // saving debug information is not available yet or the failure is inside
  // the memory manager), and the boot time and the time now for the life
  // time (seconds from 1900, local time).
  int (*printHeapInfo)(int type);
  BOOL (*getBootAndNowSeconds)(UINT32* pBoot, UINT32* pNow);
  // Modem CPU: fetch its debug information of a kind (OemSysSubCPUDebugInfoType)
  // and where that information lies (NULL: no modem record).
  void (*receiveSubCpuDebugInfo)(int kind);
  const SysSubCPUDebugInfo* (*getSubCpuDebugInfo)();
  // Call stacks: branch patterns, code range check, interrupt context, the
  // context of one stack, and target memory for stack words and code.
  int (*getBranchInstructionPattern)(const SysBranchInstruction** ppTable);
  BOOL (*codeValidRangeCheck)(UINT32 addr);
  BOOL (*isISRContext)();
  void (*getCallStackContext)(int kind, SysCallStackContext* pCtx);
  BOOL (*readTarget)(UINT32 addr, void* pOut, UINT32 n);
  // Extracts the symbol table of a CPU: its host address and byte size;
  // FALSE when there is none.
  BOOL (*loadCallStackInfo)(int cpuType, const UINT8** ppTable, UINT32* pSize);
  // Name of the task that failed (the running one); whether a task named
  // "Orvel" exists.
  const char* (*getCurrentTaskName)();
  BOOL (*hasOrvelTask)();
  // The software watchdog, held off while the information screen draws:
  // the pause answers whether it was running (only then is it resumed).
  BOOL (*pauseWatchdog)();
  void (*resumeWatchdog)();
};
void _SysSetCrashPort(const SysCrashPort* port);
const SysCrashPort* _SysGetCrashPort();

// ---- Crash state ----------------------------------------------------------------------------
void __SysSetExceptionState();
UINT32 __SysGetExceptionCount();
void __SysSetSubCPUExceptionState();
BOOL _SysIsSubCPUExceptionState();
void __SysSetExtractingCSIContext(BOOL b);
BOOL _SysGetExtractingCSIContext();
void _SysSetFatalBgColor(UINT32 color);
UINT32 _SysGetFatalBgColor();
// The factory test's marker: 0xEBC2DEE4 skips the key loop.
void _SysSetUploadWithoutScreenMarker(UINT32 marker);
void __SysRegisterDebugCallback();

// ---- The crash entry and the screens -------------------------------------------------------
// Shows the crash-report screen with the title, saves the debug information
// and runs the key loop; 0. The caller resets.
int __SysShowDebugInfo(const char* title);
void __SysShowDoubleFaultMessage();
void __SysShowWatingtMessage();
void __SysPrintScreenInfo(const char* text);
void __SysUpdateBlueScreen();
void SysDumpRegister();

// ---- Report sections ---------------------------------------------------------------------
void _SysPrintErrTitleInfo(int type, const char* title);
void _SysPrintSWVersionInfo(int type);
void _SysPrintCallStackInfo(int type);
void _SysPrintSubCpuDebugInfo(int type);
void _SysPrintHWVersionInfo(int type);
void _SysPrintStorageInfo(int type);
void _SysPrintTaskInfo(int type);
void _SysPrintCPUInfo(int type);
void _SysPrintMemoryInfo(int type);
void _SysShowMemoryInfo(int type);
void _SysPrintLifeTimeInfo(int type);

// ---- Symbols ------------------------------------------------------------------------------
// Name of the symbol whose range holds addr (at least 29 bytes at name).
BOOL _SysConvertAddrToSymbol(UINT32 addr, char* name);

// ---- Code addresses of the host program ----------------------------------------------------
// The host program is the resident image: its code addresses are reported
// as target addresses from the image's start (0x80100000 + the address the
// program was linked at), the form the call-stack symbol table our build
// generates for it uses. 0 for an address outside the program (a host
// library).
constexpr UINT32 SYS_IMAGE_BASE_ADDR = 0x80100000u;
UINT32 _SysCodeAddrToTarget(const void* hostCode);
