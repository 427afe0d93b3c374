// Exception vectors and register dump of the platform: the register save
// areas in the protected region, the register dump (DumpRegister /
// RegisterDump), the undefined-instruction, software-interrupt and
// abnormal-reset entries, the real-abort side of the abort entries, and the
// routines that run a function in fast-interrupt mode or on another stack.
//
// ARM code does not run on this host: an exception is taken by calling its
// entry with the register file the processor would hold at the vector (a
// OemCpuRegisters of the CPU port: pc = the vector's return address for an
// undefined instruction or a software interrupt, the faulting instruction
// for an abort; spsr = the interrupted status register; r0 to r12, sp and
// lr = the interrupted mode's). The banked registers of the other modes are
// kept in a small model here (every entry updates the modes it touches),
// so a dump reads as the hardware's would. The abort entries themselves
// are the demand pager's (MmuPaging.h); their real-abort hooks take the
// register dump here (NimbInstallRealAbortHooks).
//
// The report side (messages, kinds, the crash screen, the reset) is the
// exception porting layer's, installed with NimbSetExceptionHandlers; until
// then an exception only dumps the registers and returns (the board's own
// handler would take over).
//
// Relies on the memory map (the protected region's host memory), the CPU
// port (modes, the calling thread's context), the host kernel (interrupt
// mask) and the demand pager's real-abort hooks.
#pragma once

#include "MmuPaging.h"
#include "OemCpu.h"
#include "OemMmu.h"
#include "SysBase.h"

// ---- Register save areas ---------------------------------------------------------------------
constexpr int REG_STATE_WORD_COUNT = 38;
enum RegStateIndex : int {
  REG_DUMMY = 0,  // scratch: the dump's return address less 8
  REG_SVC_R0 = 1,
  REG_SVC_R12 = 13,
  REG_SVC_SP = 14,
  REG_SVC_LR = 15,
  REG_SVC_SPSR = 16,
  REG_SVC_PC = 17,
  REG_SYS_SP = 18,
  REG_SYS_LR = 19,
  REG_IRQ_SP = 20,
  REG_IRQ_LR = 21,
  REG_IRQ_SPSR = 22,
  REG_ABT_SP = 23,
  REG_ABT_LR = 24,
  REG_ABT_SPSR = 25,
  REG_UDF_SP = 26,
  REG_UDF_LR = 27,
  REG_UDF_SPSR = 28,
  REG_FIQ_R8 = 29,
  REG_FIQ_R12 = 33,
  REG_FIQ_SP = 34,
  REG_FIQ_LR = 35,
  REG_FIQ_SPSR = 36,
  REG_CPSR = 37,
};
// Labels of the words (gArRegHeader), used by the text form.
extern const char* const gArRegHeader[REG_STATE_WORD_COUNT];

// Places in the protected region (target addresses), which a crash does
// not clear: the latest register state, the first exception's, the double
// fault's, and the 1 KB build-information block the upload tool reads.
constexpr UINT32 NIMB_REG_STATE_BYTES = REG_STATE_WORD_COUNT * 4;
constexpr UINT32 NIMB_REG_STATE_ADDR = PROTECTED_ZI_FREE_ADDR;
constexpr UINT32 NIMB_ORIGINAL_REG_STATE_ADDR = NIMB_REG_STATE_ADDR + NIMB_REG_STATE_BYTES;
constexpr UINT32 NIMB_DOUBLE_FAULT_REG_STATE_ADDR =
    NIMB_ORIGINAL_REG_STATE_ADDR + NIMB_REG_STATE_BYTES;
constexpr UINT32 NIMB_BUILD_INFORMATION_ADDR = PROTECTED_ZI_FREE_ADDR + 0x400;
constexpr UINT32 NIMB_BUILD_INFORMATION_SIZE = 1024;
static_assert(NIMB_DOUBLE_FAULT_REG_STATE_ADDR + NIMB_REG_STATE_BYTES <=
              NIMB_BUILD_INFORMATION_ADDR);
static_assert(NIMB_BUILD_INFORMATION_ADDR + NIMB_BUILD_INFORMATION_SIZE <=
              PROTECTED_ZI_START_ADDR + PROTECTED_ZI_SIZE);

// Host pointers of the areas (38 words each) and of the build-information
// block. Bound to the protected region's memory on first use; before the
// memory map exists they are program memory of their own.
UINT32* NimbRegState();
UINT32* NimbOriginalRegState();
UINT32* NimbDoubleFaultRegState();
UINT8* NimbBuildInformation();

// Real aborts being reported (an abort taken while reporting one).
extern UINT32 gNestedRealAbortCount;

// ---- Register dump ------------------------------------------------------------------------------
// Fills gRegState from the interrupted context: word 0 set first (the
// return address less 8), words 1 to 13 r0 to r12, each mode's banked sp,
// lr and saved status register, the interrupted mode's sp and lr from the
// register file (user mode's as system mode's), PC = word 0 + 4, and the
// status register at entry in word 37.
void RegisterDump(const OemCpuRegisters* pInterrupted, UINT32 entryCpsr);
// The assertion path's dump: the caller's return address (a host code
// address, reported in the image's terms) in word 0 and lr, the current
// mode's registers from the CPU model's context.
void DumpRegister(const void* caller);
void OemDumpRegister(const void* caller);

// ---- Exception entries
// --------------------------------------------------------------------------- The report handlers
// of the porting layer; NULL ones are skipped.
struct NimbExceptionHandlers {
  void (*undefinedAbort)(UINT32 pc, UINT32 lr, UINT32 sp);      // OemSysUndefAbortHandler
  void (*swi)(UINT32 pc);                                       // OemSysSWIHandler
  void (*abnormalReset)();                                      // OemSysAbnormalResetHandler
  void (*dataAbort)(UINT32 faultStatus, UINT32 pc, UINT32 sp);  // OemSysDataAbortHandler
  void (*prefetchAbort)(UINT32 pc, UINT32 lr, UINT32 sp);       // OemSysPrefetchAbortHandler
};
// Installs the handlers and the demand pager's real-abort hooks that call
// them after the register dump.
void NimbSetExceptionHandlers(const NimbExceptionHandlers* handlers);

// Chained handlers of the board (0 in the image; nothing here sets them).
extern UINT32 DefaultResetHandlerAddr, DefaultUndefinedHandlerAddr, DefaultSWIHandlerAddr,
    DefaultPrefetchHandlerAddr, DefaultDataAbortHandlerAddr, DefaultReservedHandlerAddr,
    DefaultIRQHandlerAddr, DefaultFIQHandlerAddr;

// Undefined instruction: pRegs->pc is the return address (the instruction
// plus 4 in ARM state, plus 2 in Thumb state). Reports the address 2 bytes
// back (the instruction in Thumb state; 2 bytes past it in ARM state, as
// the board's entry does).
void NimbUndefinedHandler(const OemCpuRegisters* pRegs);
// Unexpected software interrupt: steps back 4 bytes when the saved status
// register is 0x20 as a whole, 2 otherwise.
void NimbSWIHandler(const OemCpuRegisters* pRegs);
// Abnormal reset: the dump of the current context, then the report.
void NimbResetHandler();
void do_OemSysAbnormalResetHandler();

// ---- Other modes and stacks
// -----------------------------------------------------------------------
constexpr UINT32 NIMB_BS_STACK_SIZE = 8192;
constexpr UINT32 NIMB_TEMP_STACK_SIZE = 8192;
// Runs fn(arg) in FIQ mode with IRQ and FIQ masked, the stack pointer at the
// top of NimbBSStack; mode, mask and stack pointer restored after.
ULONG ExecuteFuncInFIQMode(ULONG (*fn)(void*), void* arg);
// zlib's uncompress in FIQ mode: Z_OK (0) when dst holds the whole stream;
// *pDstLen gets the length written.
int CmpZlibUnCompressInFIQMode(UINT8* dst, ULONG* pDstLen, const UINT8* src, ULONG srcLen);
// Runs fn(arg) with the stack pointer at the top of InitTempStack.
ULONG ExecuteFuncInEnoughStack(ULONG (*fn)(void*), void* arg);
