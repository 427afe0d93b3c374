// Call stacks of a crash: the context of the failing task, the main task
// "Orvel" and an interrupted interrupt from the porting layer, the walk of
// stack memory for return addresses, and the symbol names of what was found.
//
// A stack word is a return address when the porting layer accepts it as an
// address inside code and the instruction just before it (at the address
// with bit 0 cleared, minus the pattern's size) matches one of the porting
// layer's branch-with-link patterns; both the stack and the code are read
// as target memory through the crash port. Relies on the crash port and the
// symbol look-up.
#include <cstdio>
#include <cstring>

#include "SysCrashInternal.h"

SysCallStackInfoContext gSysCallStackInfoContext;

namespace {

const SysCrashPort* Port() { return _SysGetCrashPort(); }

BOOL ReadWord(UINT32 addr, UINT32* pValue) {
  UINT8 b[4];
  if (Port() == nullptr || Port()->readTarget == nullptr || !Port()->readTarget(addr, b, 4))
    return FALSE;
  *pValue = (UINT32)b[0] | (UINT32)b[1] << 8 | (UINT32)b[2] << 16 | (UINT32)b[3] << 24;
  return TRUE;
}

// TRUE when every pattern character other than 'x' equals the instruction's
// bit in its position (most significant first).
BOOL Matches(const SysBranchInstruction& pattern, UINT32 instruction) {
  const int bits = pattern.instructionSize * 8;
  if (pattern.pInstructionPattern == nullptr ||
      (int)std::strlen(pattern.pInstructionPattern) != bits)
    return FALSE;
  for (int i = 0; i < bits; ++i) {
    const char c = pattern.pInstructionPattern[i];
    if (c == 'x') continue;
    const UINT32 bit = (instruction >> (bits - 1 - i)) & 1;
    if ((c == '1') != (bit == 1)) return FALSE;
  }
  return TRUE;
}

void Walk(int kind, SysCallStackInfo* list, int* pCount, SysCallStackContext* pCtx) {
  std::memset(pCtx, 0, sizeof *pCtx);
  *pCount = 0;
  if (Port() == nullptr || Port()->getCallStackContext == nullptr) return;
  Port()->getCallStackContext(kind, pCtx);
  *pCount =
      __SysGetCallStackInfo(pCtx->SP_R13, pCtx->usedStackSize, list, SYS_CALL_STACK_DEPTH_MAX);
}

void Name(int cpuType, UINT32 addr, char* name) {
  if (!__SysConvertAddrToSymbolEx(cpuType, addr, name))
    std::snprintf(name, SYS_SYMBOL_NAME_SIZE, "0x%08x", addr);
}

void NameList(int cpuType, SysCallStackInfo* list, int count) {
  if (count < 0 || count > SYS_CALL_STACK_DEPTH_MAX) count = SYS_CALL_STACK_DEPTH_MAX;
  for (int i = 0; i < count; ++i) Name(cpuType, list[i].address, list[i].symbolName);
}

}  // namespace

BOOL __SysIsReturnAddress(UINT32 word) {
  const SysCrashPort* p = Port();
  if (p == nullptr || p->codeValidRangeCheck == nullptr ||
      p->getBranchInstructionPattern == nullptr)
    return FALSE;
  if (!p->codeValidRangeCheck(word)) return FALSE;
  const SysBranchInstruction* table = nullptr;
  const int n = p->getBranchInstructionPattern(&table);
  const UINT32 at = word & ~1u;
  for (int i = 0; i < n && table != nullptr; ++i) {
    const int size = table[i].instructionSize;
    if (size != 2 && size != 4) continue;
    UINT8 b[4] = {};
    if (p->readTarget == nullptr || !p->readTarget(at - (UINT32)size, b, (UINT32)size)) continue;
    UINT32 instr = (UINT32)b[0] | (UINT32)b[1] << 8;
    if (size == 4) instr |= (UINT32)b[2] << 16 | (UINT32)b[3] << 24;
    if (Matches(table[i], instr)) return TRUE;
  }
  return FALSE;
}

int __SysGetCallStackInfo(UINT32 stackStart, UINT32 usedStackSize, SysCallStackInfo* pList,
                          int max) {
  if (!_SysIsExceptionState()) {
    SysFatalDebugPrintf("__SysGetCallStackInfo should not be called in non exception state!!!\n");
    return 0;
  }
  int n = 0;
  const UINT64 end = (UINT64)stackStart + usedStackSize;
  for (UINT64 a = stackStart; a + 4 <= end && n < max; a += 4) {
    UINT32 word = 0;
    if (!ReadWord((UINT32)a, &word)) break;
    if (!__SysIsReturnAddress(word)) continue;
    pList[n].address = word & ~1u;
    pList[n].symbolName[0] = '\0';
    ++n;
  }
  return n;
}

void __SysGatherCallStackContext() {
  SysCallStackInfoContext& c = gSysCallStackInfoContext;
  std::memset(&c, 0, sizeof c);
  const SysCrashPort* p = Port();
  const BOOL bIsr = p != nullptr && p->isISRContext != nullptr && p->isISRContext();
  SysCallStackContext ctx{};
  if (bIsr) Walk(SYS_ISR_CALLSTACK_CONTEXT, c.ISRCallStackInfo, &c.ISRCallStackCount, &ctx);
  const char* name =
      (p != nullptr && p->getCurrentTaskName != nullptr) ? p->getCurrentTaskName() : "";
  if (name == nullptr) name = "";
  const BOOL bHasOrvel = p != nullptr && p->hasOrvelTask != nullptr && p->hasOrvelTask();
  if (std::strcmp(name, "Orvel") != 0) {
    std::snprintf(c.szCurrentTaskName, sizeof c.szCurrentTaskName, "%s", name);
    SysCallStackContext cur{};
    Walk(SYS_CURRENT_TASK_CALLSTACK_CONTEXT, c.CurrentTaskCallStackInfo,
         &c.CurrentTaskCallStackCount, &cur);
    SysCallStackContext orvel{};
    if (bHasOrvel)
      Walk(SYS_ORVEL_TASK_CALLSTACK_CONTEXT, c.OrvelTaskCallStackInfo, &c.OrvelTaskCallStackCount,
           &orvel);
    if (bIsr) {
      c.callStackType = SYS_CALL_STACK_TYPE_ISR_CURRENT_TASK;
    } else if (std::strcmp(name, "WDOG") == 0) {
      c.callStackType = SYS_CALL_STACK_TYPE_WDOG_TASK;
      c.PC = orvel.PC;
      c.LR = orvel.LR;
    } else {
      c.callStackType = SYS_CALL_STACK_TYPE_CURRENT_TASK;
      c.PC = cur.PC;
      c.LR = cur.LR;
    }
  } else {
    SysCallStackContext cur{};
    Walk(SYS_CURRENT_TASK_CALLSTACK_CONTEXT, c.OrvelTaskCallStackInfo, &c.OrvelTaskCallStackCount,
         &cur);
    if (bIsr) {
      c.callStackType = SYS_CALL_STACK_TYPE_ISR_ORVEL_TASK;
    } else {
      c.callStackType = SYS_CALL_STACK_TYPE_ORVEL_TASK;
      c.PC = cur.PC;
      c.LR = cur.LR;
    }
  }
  if (bIsr) {
    c.PC = ctx.PC;
    c.LR = ctx.LR;
  }
}

void __SysFillCallStackSymbolsOf(SysCallStackInfoContext* pContext, int cpuType) {
  SysCallStackInfoContext& c = *pContext;
  Name(cpuType, c.PC, c.szPCSymbol);
  Name(cpuType, c.LR, c.szLRSymbol);
  switch (c.callStackType) {
    case SYS_CALL_STACK_TYPE_ISR_ORVEL_TASK:
      NameList(cpuType, c.ISRCallStackInfo, c.ISRCallStackCount);
      NameList(cpuType, c.OrvelTaskCallStackInfo, c.OrvelTaskCallStackCount);
      break;
    case SYS_CALL_STACK_TYPE_ISR_CURRENT_TASK:
      NameList(cpuType, c.ISRCallStackInfo, c.ISRCallStackCount);
      NameList(cpuType, c.CurrentTaskCallStackInfo, c.CurrentTaskCallStackCount);
      NameList(cpuType, c.OrvelTaskCallStackInfo, c.OrvelTaskCallStackCount);
      break;
    case SYS_CALL_STACK_TYPE_ORVEL_TASK:
    case SYS_CALL_STACK_TYPE_WDOG_TASK:
      NameList(cpuType, c.OrvelTaskCallStackInfo, c.OrvelTaskCallStackCount);
      break;
    case SYS_CALL_STACK_TYPE_CURRENT_TASK:
      NameList(cpuType, c.CurrentTaskCallStackInfo, c.CurrentTaskCallStackCount);
      NameList(cpuType, c.OrvelTaskCallStackInfo, c.OrvelTaskCallStackCount);
      break;
  }
}

void __SysFillCallStackSymbols() {
  __SysFillCallStackSymbolsOf(&gSysCallStackInfoContext, SYS_CSI_FOR_MAIN_CPU);
}
