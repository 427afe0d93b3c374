// The exception porting layer: the board's side of crash reports. It turns
// each exception into a message and an exception kind, keeps the register
// state of the first and of a double fault, decodes whether a failing
// instruction read or wrote, writes status registers and register dumps as
// text, answers the crash reporter's questions (memory ranges, stacks,
// branch patterns, the call-stack symbol information), gives the crash
// screen its display, keys and delays, freezes the system, stores per-task
// last errors, checks buffer and stack addresses, and performs the final
// reset with the marker words for the next boot.
//
// Installation (OemSysInstallExceptionPort, by the board's boot before the
// system base is created): the system base's crash port (SysCrash.h), the
// report handlers of the vectors and the demand pager's real aborts
// (NimbException.h), and the blocks of the diagnostics manager's crash
// report (DiagReportSeam). The system base then registers its callbacks
// (__SysRegisterDebugCallback at its creation).
//
// Host forms of the board's crash-time services: the display is the main
// display glue over the board's panel (disp_software.h); the glyph drawer
// is the least form of the LCD port's OemLcdFatalDrawClipText (the LCD
// device's own, once built, takes its slot over with
// OemSysSetFatalDrawClipText); the key reader is a source the board (or a
// test) installs; busy-waits burn virtual time (10 ns a loop turn); the
// reset into upload mode is the board's reset, with the marker words and
// the exception kind kept in retained words for the next boot. The call-
// stack symbol information is the compressed block of the code image when
// the code image has one, otherwise the block the host program hands over
// (OemSysSetHostCSI: the symbol table our build generates for it).
//
// Relies on the system base, the exception vectors (DevMgr/ARM), the memory
// map and the CPU model, the OS layer, the memory and event managers, the
// diagnostics manager (watchdog kick, report seam), the block management
// layer (bad-block information), the time manager, the display glue, zlib,
// the host kernel and board.
#pragma once

#include "NimbException.h"
#include "SysCrash.h"

// ---- Kinds ------------------------------------------------------------------------------------
enum BLUESCREEN_TYPE : UINT8 {
  BS_TYPE_NONE = 0,
  BS_TYPE_ORVEL_ASSERTION = 1,
  BS_TYPE_DATA_ABORT = 2,
  BS_TYPE_ABNORMAL_RESET = 3,
  BS_TYPE_UNDEF_INST = 4,
  BS_TYPE_PREFETCH_ABORT = 5,
  BS_TYPE_SW_INST = 6,
  BS_TYPE_DIV_BY_0 = 7,
  BS_TYPE_DOUBLE_FAULT = 8,
  BS_TYPE_FORCED_UPLOAD = 9,
};
enum SYSOEM_ERROR_TYPE : int {
  ERROR_TYPE_NONE = 0,
  ERROR_TYPE_BLUESCREEN = 1,
  ERROR_TYPE_ERROR_FATAL = 2,
  ERROR_TYPE_LOCKUP = 3,
  ERROR_TYPE_NAND_FAIL = 4,
};
enum OemSysSubCPUDebugInfoType : int {
  OEM_SYS_SUBCPU_DEBUG_INFO_BS = 0,
  OEM_SYS_SUBCPU_DEBUG_INFO_RECENT_DEBUG_MSG = 1,
  OEM_SYS_SUBCPU_DEBUG_INFO_RAMDATA = 2,
  OEM_SYS_SUBCPU_DEBUG_INFO_KERNELDATA = 3,
};

extern UINT8 guSysExceptionFlag;  // the current exception kind
// Sets the kind (also into the build-information block).
void OemSysSetExceptionKind(UINT8 kind);
// The exception kind's place in the build-information block (read by the
// upload tool) and the dump-information words written by OemSysADSPdump.
constexpr UINT32 OEM_BUILD_INFO_KIND_OFFSET = 1020;
constexpr UINT32 OEM_BUILD_INFO_DUMP_FLAG_OFFSET = 1008;
constexpr UINT32 OEM_BUILD_INFO_SCREEN_TEXT_OFFSET = 1012;
constexpr UINT32 OEM_BUILD_INFO_DUMP_KIND_OFFSET = 1016;

// Reset markers (SAM_UNINIT_RAM words, the board's retained words here).
constexpr UINT32 OEM_RESET_CHECK_MAGIC = 0x12345678u;
constexpr UINT32 OEM_SILENT_CHECK_MAGIC = 0xACED0205u;
// Retained word of the exception kind that ended the last boot (0 none).
constexpr int OEM_SYS_RETAINED_EXCEPTION_KIND = 8;

// Busy-wait loop turns of the board (one turn is 10 ns here).
constexpr UINT32 OEM_SYS_RESET_DELAY_TURNS = 200000000u;
constexpr UINT32 OEM_SYS_KEY_DELAY_TURNS = 32500000u;
constexpr UINT32 OEM_SYS_TURNS_PER_MS = 100000u;
constexpr int OEM_SYS_CRASH_BACKLIGHT_LEVEL = 8;

// ---- Callbacks of the system base ------------------------------------------------------------
void OemSysSetExceptionStateCallback(SysSetExceptionStateFn fn);
void OemSysGetExceptionCountCallback(SysGetExceptionCountFn fn);
void OemSysShowDebugInfoCallback(SysShowDebugInfoFn fn);

// ---- Exception entries --------------------------------------------------------------------------
void OemSysDataAbortHandler(UINT32 faultStatus, UINT32 pc, UINT32 sp);
void OemSysPrefetchAbortHandler(UINT32 pc, UINT32 lr, UINT32 sp);
void OemSysUndefAbortHandler(UINT32 pc, UINT32 lr, UINT32 sp);
void OemSysSWIHandler(UINT32 pc);
void OemSysAbnormalResetHandler();
// "svc_pc" of gRegState, and of gOriginalRegState before the first exception.
void OemSysAdjustPCForRegState(UINT32 pc);
// The data abort's fault address, kept for the report.
UINT32 OemSysGetFaultAddress();

// ---- Count check, freeze, reset ---------------------------------------------------------------
BOOL OemSysExceptionCountCheck();
[[noreturn]] void OemSysHWReset();
// The same with the reason the board records (NULL: the title being shown).
[[noreturn]] void OemSysHWResetEx(const char* reason);
void OemSysLock();

// ---- Crash screen services ---------------------------------------------------------------------
void OemSetCheckAutoTool(BOOL b);
BOOL OemGetCheckAutoTool();
int OemSysBSCheckKey();
void OemSysBSDelay(UINT32 n);
void OemSysTurnOnLCD();
void OemSysMainUpdate(const UINT16* pBuf, int srcWidth, int srcRow, int srcColumn, int rows,
                      int columns, int dstRow, int dstColumn);
// The least form of the LCD port's clipped glyph drawer (see the top).
BOOL __OemSysFatalDrawClipText(int x, int y, int width, int height, int bitsPerGlyphRow,
                               const UINT8* pGlyph, int clipX, int clipY, int clipWidth,
                               int clipHeight, UINT16 color, UINT16* pFrameBuffer, int bufferWidth,
                               int bufferHeight);
typedef BOOL (*OemSysFatalDrawClipTextFn)(int, int, int, int, int, const UINT8*, int, int, int, int,
                                          UINT16, UINT16*, int, int);
void OemSysSetFatalDrawClipText(OemSysFatalDrawClipTextFn fn);
// The board's crash-screen key reader: BSKeyType values, BS_NONE_KEY when no
// key is down. NULL: no key is ever pressed.
typedef int (*OemSysCrashKeyReader)();
void OemSysSetCrashKeyReader(OemSysCrashKeyReader reader);
// Keeps the main display's frame as it is now, for the key loop's capture
// mode (taken when the crash entry begins, before the screen draws).
void OemSysCaptureLastFrame();
void OemSysShowCapture();
// Calls cb with the title; when the modem CPU had the exception, then moves
// its compressed RAM (below) from the code into the data paging buffer's
// memory and records it in the build-information block.
void OemSysCallSaveDebugInfo(SysSaveDebugInfoCallback cb, const char* title);
void OemSysADSPdump(int flag);
void OemSysOpenPagingBuffer();

// ---- The modem CPU's dump (OemSysExcSubCpu.cpp) ---------------------------------------
// The buffer the modem CPU writes its debug information into (its record,
// SysSubCPUDebugInfo).
constexpr UINT32 OEM_SUBCPU_DEBUG_INFO_SIZE = sizeof(SysSubCPUDebugInfo);
UINT8* OemSysGetSubCPUDebugInfoBufferAddr();
void OemSysReceiveSubCpuDebugInfo(int type);  // kicks the watchdog while the modem writes
// Its RAM compressed into the code paging buffer's memory from 0x80F00000:
// a header, then one record per compressed block.
struct OemSysSdramCompHeader {
  UINT32 uStartAddr, uEndAddr, uTotalSize;
};
static_assert(sizeof(OemSysSdramCompHeader) == 12);
// Writes a header {start, end, 0} at the write position.
void OemSysSubCpuSetSdramCompAddr(UINT32 start, UINT32 end);
// Appends a record {size, compressed size, zlib data}, the next one at a
// word boundary; FALSE when it does not fit or zlib fails.
BOOL OemSysSubCpuSdramCompress(const void* pData, UINT32 size);
// Stores the bytes from the header to the write position as its total.
void OemSysSubCpuSdramCompressDone();
void _OemSysSubCpuResetSdramComp();  // the write position back at 0x80F00000 (tests)
void _OemSysMoveSubCpuDump();
// Where the build-information block records the moved modem dump: a flag,
// its start and its end (start + size in the data paging buffer).
constexpr UINT32 OEM_BUILD_INFO_SUBCPU_DUMP_OFFSET = 944;
constexpr UINT32 OEM_BUILD_INFO_SUBCPU_DUMP_START_OFFSET = 948;
constexpr UINT32 OEM_BUILD_INFO_SUBCPU_DUMP_END_OFFSET = 952;

// ---- Text of registers and instructions
// ---------------------------------------------------------- Buffers of at least 64 (PSR) and 1024
// (register state) bytes.
void OemSysGetPSRString(UINT32 psr, char* out);
void OemSysGetRegStateString(char* out);
void OemSysPrintCPUInfo(int type);
// Access type of the instruction at pc: "Write Access Detection", "Read
// Access Detection", "No matching Opcode" (out holds 32 bytes).
void OemSysPrintAccessOpcodeType(char* out, UINT32 pc, UINT32 cpsr);
// Row of the decoder table the instruction matches (-1 none): ARM rows 0
// to 3, Thumb rows 4 to 10.
int OemOpcodeDecoding(UINT32 instruction, BOOL bThumb);
constexpr int OEM_OPCODE_FILTER_ROWS = 12;
extern const char* const opcode_filter[OEM_OPCODE_FILTER_ROWS];

// ---- Call stacks and symbols
// ---------------------------------------------------------------------
constexpr int OEM_BRANCH_PATTERN_COUNT = 6;
extern const SysBranchInstruction branchInstructions[OEM_BRANCH_PATTERN_COUNT];
int OemSysGetBranchInstructionPattern(const SysBranchInstruction** ppTable);
BOOL OemSysCodeVaildRangeCheck(UINT32 addr);
BOOL OemSysMemVaildRangeCheck(UINT32 addr);
BOOL __OemSysIsMatchedARMInstr(const UINT8* p);
BOOL __OemSysIsMatchedTHUMBInstr(const UINT8* p);
BOOL OemSysIsISRContext();
void OemSysGetCallStackContext(int type, SysCallStackContext* pCtx);
UINT32 OemSysGetUsedStackSize(UINT32 limit, UINT32 size, UINT32 sp);
// Reads target memory through the CPU model (FALSE where nothing is).
BOOL OemSysReadTarget(UINT32 addr, void* pOut, UINT32 n);
// The stack of a task for the walk: target address of its lowest byte and
// its size (the OS layer's record); FALSE when the stack is not target
// memory.
BOOL OemSysGetTaskStack(HTask hTask, UINT32* pLimit, UINT32* pSize);

// Call-stack symbol information: the compressed block (first word: its
// size), its header, the extraction into the code paging buffer.
constexpr UINT32 OEM_CSI_EXTRACTED_ADDR = 0x80F00000u;
constexpr UINT32 OEM_CSI_MAX_SIZE = 0x7DB000u;
constexpr UINT32 OEM_CSI_FLASH_WINDOW_ADDR = 0xF0000000u;
#define OEM_SUB_CPU_CSI_FILE "/SystemFS/Driver/app_corvane_dvb_h.csi"
// The host program's own block, in the image's form: a 32-bit little-endian
// size, then the zlib stream of the symbol table. The bytes stay the
// caller's.
void OemSysSetHostCSI(const UINT8* pBlock, UINT32 size);
const UINT8* OemSysGetCSIStartAddr(int cpuType);
void OemSysGetCSIHeaderInfoFromRErovurComp(const UINT8* pComp, UINT32* pCompSize,
                                           UINT32* pExtractSize);
UINT32 OemSysGetCSIExtractedAddr();
UINT32 OemSysGetCSIMaxSize();
BOOL OemExtractCallStackInfo(UINT8* dst, UINT32 dstLen, const UINT8* src, UINT32 srcLen);
// The whole load of one CPU's table (the crash port's slot).
BOOL OemSysLoadCallStackInfo(int cpuType, const UINT8** ppTable, UINT32* pSize);

// ---- Last error, checks, small services --------------------------------------------------------
void OemSysSetLastError(UINT32 err);
UINT32 OemSysGetLastError();
BOOL OemSysBufferValidCheckEx(ULONG buf, const char* func, const char* file, int line);
BOOL OemSysSrcBufferValidCheckEx(ULONG buf, const char* func, const char* file, int line);
BOOL OemSysDestBufferValidCheckEx(ULONG buf, const char* func, const char* file, int line);
// Accepts the target ranges of task stacks and every host stack range
// registered with the system base (SysHostRange.h).
BOOL OemSysStackValidCheck(const char* taskName, ULONG sp);
const char* OemSysGetCurrentTaskName();
const char* OemSysGetCurrentErrorTaskName();
BOOL OemIsDebugLevelLow();
BOOL OemTasksAreLocked();
void OemSysDebugPrintString(const char* text);
void OemSysDebug(const char* text);
void OemSysRaiseException(const char* message);
// Hooks that do nothing: the ring-buffer and trace outputs, the message
// time stamp and the overflowed-task list have no channel on this board.
void OemSysDebugPrintStringRB(const char* text);
void OemSysTracePrintString(const char* text);
void OemSysGetMgsTimeStamp();
void OemSysShowOverflowedTasks();
// Stop the system for good (the watchdog or a debugger ends it).
[[noreturn]] void OemSysAriseErrorFatal();
[[noreturn]] void OemSysKillTarget();
void OemCheckEndian(UINT8* buf, int size);
UINT32 OemGetBit(UINT32 data, int pos);
void OemSysPrintTaskInfo(int type);
void OemSysPrintStorageInfo(int type);
void OemSysPrintBadBlockInfo(int type);
void OemSysPrintHWVersionInfo(int type);

// ---- Installation -------------------------------------------------------------------------------
void OemSysInstallExceptionPort();
