// Exception vectors and the register dump (see NimbException.h): the save
// areas bound into the protected region, the banked-register model, the
// dump, the undefined-instruction, software-interrupt and abnormal-reset
// entries, the real-abort hooks handed to the demand pager, and the runners
// in fast-interrupt mode and on the temporary stack.
//
// Every entry masks interrupts for its whole run, as the vectors run with
// IRQ and FIQ masked, and gives the mask back before it continues. Relies
// on the memory map, the CPU port, the host kernel, zlib and the demand
// pager's real-abort hooks.
#include "NimbException.h"

#include <zlib.h>

#include <cstring>

#include "OemKernel.h"
#include "OemMemMap.h"
#include "SysCrash.h"

const char* const gArRegHeader[REG_STATE_WORD_COUNT] = {
    "dummy",    "svc_r0",   "svc_r1", "svc_r2",  "svc_r3",   "svc_r4",  "svc_r5",   "svc_r6",
    "svc_r7",   "svc_r8",   "svc_r9", "svc_r10", "svc_r11",  "svc_r12", "svc_sp",   "svc_lr",
    "svc_spsr", "svc_pc",   "sys_sp", "sys_lr",  "irq_sp",   "irq_lr",  "irq_spsr", "abt_sp",
    "abt_lr",   "abt_spsr", "udf_sp", "udf_lr",  "udf_spsr", "fiq_r8",  "fiq_r9",   "fiq_r10",
    "fiq_r11",  "fiq_r12",  "fiq_sp", "fiq_lr",  "fiq_spsr", "cpsr"};

UINT32 DefaultResetHandlerAddr = 0, DefaultUndefinedHandlerAddr = 0, DefaultSWIHandlerAddr = 0,
       DefaultPrefetchHandlerAddr = 0, DefaultDataAbortHandlerAddr = 0,
       DefaultReservedHandlerAddr = 0, DefaultIRQHandlerAddr = 0, DefaultFIQHandlerAddr = 0;

namespace {

// Stacks in application RAM (target addresses of their tops).
constexpr UINT32 kAppRamAddr = 0x81A00000u;
constexpr UINT32 kNimbBSStackTop = kAppRamAddr + NIMB_BS_STACK_SIZE;
constexpr UINT32 kInitTempStackTop = kNimbBSStackTop + NIMB_TEMP_STACK_SIZE;

// Program memory of the areas while the protected region has none.
UINT32 gFallbackStates[3][REG_STATE_WORD_COUNT];
UINT8 gFallbackBuildInformation[NIMB_BUILD_INFORMATION_SIZE];

template <typename T>
T* Bind(UINT32 target, T* fallback) {
  void* host = OemMemMapToHost(target);
  return host != nullptr ? static_cast<T*>(host) : fallback;
}

// Banked registers of each mode as the model keeps them.
enum Bank { BANK_SYS = 0, BANK_FIQ, BANK_IRQ, BANK_SVC, BANK_ABT, BANK_UND, BANK_COUNT };
struct Banked {
  UINT32 sp, lr, spsr;
};
Banked gBank[BANK_COUNT];
UINT32 gFiqHigh[5];  // r8 to r12 of FIQ mode

int BankOf(UINT32 mode) {
  switch (mode & OEM_CPU_PSR_MODE_MASK) {
    case OEM_CPU_MODE_FIQ:
      return BANK_FIQ;
    case OEM_CPU_MODE_IRQ:
      return BANK_IRQ;
    case OEM_CPU_MODE_SVC:
      return BANK_SVC;
    case OEM_CPU_MODE_ABT:
      return BANK_ABT;
    case OEM_CPU_MODE_UND:
      return BANK_UND;
    default:
      return BANK_SYS;  // user mode shares system mode's registers
  }
}

bool IsMode(UINT32 psr) {
  switch (psr & OEM_CPU_PSR_MODE_MASK) {
    case OEM_CPU_MODE_USR:
    case OEM_CPU_MODE_FIQ:
    case OEM_CPU_MODE_IRQ:
    case OEM_CPU_MODE_SVC:
    case OEM_CPU_MODE_ABT:
    case OEM_CPU_MODE_UND:
    case OEM_CPU_MODE_SYS:
      return true;
    default:
      return false;
  }
}

NimbExceptionHandlers gHandlers = {};

// Saves the vector's return address and status in the exception mode's bank.
void EnterMode(UINT32 mode, UINT32 returnAddress, UINT32 spsr) {
  Banked& b = gBank[BankOf(mode)];
  b.lr = returnAddress;
  b.spsr = spsr;
}

OemCpuRegisters Regs(const OemCpuRegisters* p) {
  OemCpuRegisters r;
  std::memset(&r, 0, sizeof r);
  if (p != nullptr) r = *p;
  return r;
}

// The pager's real-abort hooks: the dump, then the report.
void RealPrefetchAbort(UINT32 pc, UINT32 lr, UINT32 sp, const OemCpuRegisters* regs) {
  OemCpuRegisters r = Regs(regs);
  EnterMode(OEM_CPU_MODE_ABT, pc + 4, r.spsr);
  NimbRegState()[REG_DUMMY] = pc - 4;
  RegisterDump(&r, OEM_CPU_MODE_ABT | OEM_CPU_PSR_I | OEM_CPU_PSR_F);
  if (gHandlers.prefetchAbort != nullptr) gHandlers.prefetchAbort(pc, lr, sp);
}

void RealDataAbort(UINT32 faultStatus, UINT32 pc, UINT32 sp, const OemCpuRegisters* regs) {
  OemCpuRegisters r = Regs(regs);
  EnterMode(OEM_CPU_MODE_ABT, pc + 8, r.spsr);
  NimbRegState()[REG_DUMMY] = pc;
  RegisterDump(&r, OEM_CPU_MODE_ABT | OEM_CPU_PSR_I | OEM_CPU_PSR_F);
  if (gHandlers.dataAbort != nullptr) gHandlers.dataAbort(faultStatus, pc, sp);
}

const MmuRealAbortHooks kRealAbortHooks = {RealPrefetchAbort, RealDataAbort};

// Runs fn(arg) in `mode` with the stack pointer at `stackTop`.
ULONG RunIn(UINT32 mode, UINT32 stackTop, ULONG (*fn)(void*), void* arg) {
  const int mask = OemKernelDisableInterrupts();
  const UINT32 previous = OemCpuReadCpsr() & OEM_CPU_PSR_MODE_MASK;
  UINT32 pc = 0, sp = 0, lr = 0;
  OemCpuGetContext(&pc, &sp, &lr);
  OemCpuSetContext(pc, stackTop, lr);
  OemCpuSetMode(mode);
  const ULONG result = fn != nullptr ? fn(arg) : 0;
  OemCpuSetMode(previous);
  OemCpuSetContext(pc, sp, lr);
  OemKernelRestoreInterrupts(mask);
  return result;
}

struct Uncompress {
  UINT8* dst;
  ULONG* pDstLen;
  const UINT8* src;
  ULONG srcLen;
};

ULONG RunUncompress(void* arg) {
  Uncompress* u = static_cast<Uncompress*>(arg);
  uLongf len = *u->pDstLen;
  int r = uncompress(u->dst, &len, u->src, u->srcLen);
  *u->pDstLen = len;
  return (ULONG)(long)r;
}

}  // namespace

UINT32* NimbRegState() { return Bind(NIMB_REG_STATE_ADDR, gFallbackStates[0]); }
UINT32* NimbOriginalRegState() { return Bind(NIMB_ORIGINAL_REG_STATE_ADDR, gFallbackStates[1]); }
UINT32* NimbDoubleFaultRegState() {
  return Bind(NIMB_DOUBLE_FAULT_REG_STATE_ADDR, gFallbackStates[2]);
}
UINT8* NimbBuildInformation() {
  return Bind(NIMB_BUILD_INFORMATION_ADDR, gFallbackBuildInformation);
}

void RegisterDump(const OemCpuRegisters* pInterrupted, UINT32 entryCpsr) {
  OemCpuRegisters r = Regs(pInterrupted);
  const UINT32 interrupted = IsMode(r.spsr) ? r.spsr : entryCpsr;
  Banked& own = gBank[BankOf(interrupted)];
  own.sp = r.sp;
  own.lr = r.lr;
  if ((interrupted & OEM_CPU_PSR_MODE_MASK) == OEM_CPU_MODE_FIQ)
    for (int i = 0; i < 5; ++i) gFiqHigh[i] = r.r[8 + i];
  UINT32* s = NimbRegState();
  for (int i = 0; i < 13; ++i) s[REG_SVC_R0 + i] = r.r[i];
  s[REG_SVC_SP] = gBank[BANK_SVC].sp;
  s[REG_SVC_LR] = gBank[BANK_SVC].lr;
  s[REG_SVC_SPSR] = gBank[BANK_SVC].spsr;
  s[REG_SVC_PC] = s[REG_DUMMY] + 4;
  s[REG_SYS_SP] = gBank[BANK_SYS].sp;
  s[REG_SYS_LR] = gBank[BANK_SYS].lr;
  s[REG_IRQ_SP] = gBank[BANK_IRQ].sp;
  s[REG_IRQ_LR] = gBank[BANK_IRQ].lr;
  s[REG_IRQ_SPSR] = gBank[BANK_IRQ].spsr;
  s[REG_ABT_SP] = gBank[BANK_ABT].sp;
  s[REG_ABT_LR] = gBank[BANK_ABT].lr;
  s[REG_ABT_SPSR] = gBank[BANK_ABT].spsr;
  s[REG_UDF_SP] = gBank[BANK_UND].sp;
  s[REG_UDF_LR] = gBank[BANK_UND].lr;
  s[REG_UDF_SPSR] = gBank[BANK_UND].spsr;
  for (int i = 0; i < 5; ++i) s[REG_FIQ_R8 + i] = gFiqHigh[i];
  s[REG_FIQ_SP] = gBank[BANK_FIQ].sp;
  s[REG_FIQ_LR] = gBank[BANK_FIQ].lr;
  s[REG_FIQ_SPSR] = gBank[BANK_FIQ].spsr;
  s[REG_CPSR] = entryCpsr;
}

void DumpRegister(const void* caller) {
  const UINT32 ret = _SysCodeAddrToTarget(caller);
  OemCpuRegisters r;
  std::memset(&r, 0, sizeof r);
  UINT32 pc = 0;
  OemCpuGetContext(&pc, &r.sp, &r.lr);
  r.lr = ret;
  r.pc = ret;
  r.cpsr = OemCpuReadCpsr();
  r.spsr = 0;  // no exception: the current mode is the interrupted one
  NimbRegState()[REG_DUMMY] = ret - 8;
  RegisterDump(&r, r.cpsr);
}

void OemDumpRegister(const void* caller) { DumpRegister(caller); }

void NimbSetExceptionHandlers(const NimbExceptionHandlers* handlers) {
  gHandlers = handlers != nullptr ? *handlers : NimbExceptionHandlers{};
  MmuSetRealAbortHooks(handlers != nullptr ? &kRealAbortHooks : nullptr);
}

void NimbUndefinedHandler(const OemCpuRegisters* pRegs) {
  OemCpuRegisters r = Regs(pRegs);
  const int mask = OemKernelDisableInterrupts();
  const UINT32 previous = OemCpuReadCpsr() & OEM_CPU_PSR_MODE_MASK;
  OemCpuSetMode(OEM_CPU_MODE_UND);
  EnterMode(OEM_CPU_MODE_UND, r.pc, r.spsr);
  NimbRegState()[REG_DUMMY] = r.pc - 4;
  RegisterDump(&r, OEM_CPU_MODE_UND | OEM_CPU_PSR_I | OEM_CPU_PSR_F);
  // The board steps back 2 bytes whatever the state, and adds them back
  // before its own handler.
  const UINT32 pc = r.pc - 2;
  if (gHandlers.undefinedAbort != nullptr) gHandlers.undefinedAbort(pc, r.lr, r.sp);
  OemCpuSetMode(previous);
  OemKernelRestoreInterrupts(mask);
}

void NimbSWIHandler(const OemCpuRegisters* pRegs) {
  OemCpuRegisters r = Regs(pRegs);
  const int mask = OemKernelDisableInterrupts();
  const UINT32 previous = OemCpuReadCpsr() & OEM_CPU_PSR_MODE_MASK;
  OemCpuSetMode(OEM_CPU_MODE_SVC);
  EnterMode(OEM_CPU_MODE_SVC, r.pc, r.spsr);
  NimbRegState()[REG_DUMMY] = r.pc - 4;
  RegisterDump(&r, OEM_CPU_MODE_SVC | OEM_CPU_PSR_I | OEM_CPU_PSR_F);
  const UINT32 back = r.spsr == 0x20 ? 4 : 2;
  if (gHandlers.swi != nullptr) gHandlers.swi(r.pc - back);
  OemCpuSetMode(previous);
  OemKernelRestoreInterrupts(mask);
}

void NimbResetHandler() {
  const int mask = OemKernelDisableInterrupts();
  DumpRegister(__builtin_return_address(0));
  do_OemSysAbnormalResetHandler();
  OemKernelRestoreInterrupts(mask);
}

void do_OemSysAbnormalResetHandler() {
  if (gHandlers.abnormalReset != nullptr) gHandlers.abnormalReset();
}

ULONG ExecuteFuncInFIQMode(ULONG (*fn)(void*), void* arg) {
  return RunIn(OEM_CPU_MODE_FIQ, kNimbBSStackTop, fn, arg);
}

int CmpZlibUnCompressInFIQMode(UINT8* dst, ULONG* pDstLen, const UINT8* src, ULONG srcLen) {
  if (dst == nullptr || pDstLen == nullptr || src == nullptr) return Z_STREAM_ERROR;
  Uncompress u{dst, pDstLen, src, srcLen};
  return (int)(long)RunIn(OEM_CPU_MODE_FIQ, kNimbBSStackTop, RunUncompress, &u);
}

ULONG ExecuteFuncInEnoughStack(ULONG (*fn)(void*), void* arg) {
  const UINT32 mode = OemCpuReadCpsr() & OEM_CPU_PSR_MODE_MASK;
  return RunIn(mode, kInitTempStackTop, fn, arg);
}
