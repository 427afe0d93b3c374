// Call-stack support of the exception porting layer: the branch-with-link
// patterns and the code and memory ranges of the walker, the context of a
// stack from the register dump and the OS layer's task records, a reading
// of target memory that never faults, and the call-stack symbol
// information with its extraction into the code paging buffer.
//
// Target memory is read by walking the page tables in software (no TLB
// fill, no abort) and copying from the memory map's host memory, so a
// crash report that looks at a bad address never raises a second fault.
// Relies on the CPU model, the memory map and the MMU's tables, the demand
// pager (small-buffer mode), the exception vectors (register state, zlib
// in FIQ mode), the OS layer, the file manager (the modem CPU's file), the
// memory manager and the diagnostics manager's watchdog kick.
#include <cstring>

#include "DiagMgr.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "OemDevCpu.h"
#include "OemMemMap.h"
#include "OemSysException.h"
#include "OsAL.h"
#include "cpu/CpuModel.h"

const SysBranchInstruction branchInstructions[OEM_BRANCH_PATTERN_COUNT] = {
    {"xxxx0001001011111111111100x1xxxx", 4},  // branch (with link) to a register
    {"xxxx1011xxxxxxxxxxxxxxxxxxxxxxxx", 4},  // branch with link
    {"1111101xxxxxxxxxxxxxxxxxxxxxxxxx", 4},  // branch with link and exchange, immediate
    {"010001111xxxx000", 2},                  // Thumb: branch with link and exchange, register
    {"11101xxxxxxxxxx0", 2},                  // Thumb: second halves of long branches with link
    {"11111xxxxxxxxxxx", 2},
};

namespace {

constexpr int kFirstThumbPattern = 3;

const UINT8* gHostCSI = nullptr;
UINT32 gHostCSISize = 0;
UINT8* gSubCpuCSI = nullptr;
BOOL gSubCpuCSIRead = FALSE;

BOOL Matches(const char* pattern, UINT32 instruction, int bits) {
  if ((int)std::strlen(pattern) != bits) return FALSE;
  for (int i = 0; i < bits; ++i) {
    if (pattern[i] == 'x') continue;
    if ((pattern[i] == '1') != (((instruction >> (bits - 1 - i)) & 1) == 1)) return FALSE;
  }
  return TRUE;
}

// Host memory of n bytes at virtual address va inside one page, through a
// software walk of the tables as they are now; NULL where nothing is.
const UINT8* HostOf(UINT32 va, UINT32 n) {
  CpuWalk w;
  CpuWalkTables(va, &w);
  if (w.kind == CPU_MAP_FAULT) return nullptr;
  return static_cast<const UINT8*>(OemMemMapPhysToHost(w.pa, n));
}

// Mode whose sp and lr the interrupted code used: read from the saved status
// register of the mode the dump was taken in.
UINT32 InterruptedMode(const UINT32* s) {
  switch (s[REG_CPSR] & CPU_PSR_MODE_MASK) {
    case CPU_MODE_ABT:
      return s[REG_ABT_SPSR] & CPU_PSR_MODE_MASK;
    case CPU_MODE_UND:
      return s[REG_UDF_SPSR] & CPU_PSR_MODE_MASK;
    default:
      return s[REG_CPSR] & CPU_PSR_MODE_MASK;
  }
}

void ModeRegisters(const UINT32* s, UINT32 mode, UINT32* pSp, UINT32* pLr) {
  switch (mode) {
    case CPU_MODE_FIQ:
      *pSp = s[REG_FIQ_SP], *pLr = s[REG_FIQ_LR];
      break;
    case CPU_MODE_IRQ:
      *pSp = s[REG_IRQ_SP], *pLr = s[REG_IRQ_LR];
      break;
    case CPU_MODE_SVC:
      *pSp = s[REG_SVC_SP], *pLr = s[REG_SVC_LR];
      break;
    case CPU_MODE_ABT:
      *pSp = s[REG_ABT_SP], *pLr = s[REG_ABT_LR];
      break;
    case CPU_MODE_UND:
      *pSp = s[REG_UDF_SP], *pLr = s[REG_UDF_LR];
      break;
    default:  // user and system
      *pSp = s[REG_SYS_SP], *pLr = s[REG_SYS_LR];
      break;
  }
}

void Kick() { DiagKickWatchdog(); }

// Bytes of host memory that follow target address `target` without a gap,
// at most `max`: the extraction may not run past what the memory map backs
// (on the phone the paging buffers are one stretch of SDRAM; here each
// region is host memory of its own).
UINT32 HostRunFrom(UINT32 target, UINT32 max) {
  UINT32 run = 0;
  const UINT8* expected = static_cast<const UINT8*>(OemMemMapToHost(target));
  while (run < max && expected != nullptr) {
    const OemMemMapRegion r = OemMemMapRegionOf(target + run);
    if (r == MEMMAP_REGION_COUNT) break;
    const UINT8* host = static_cast<const UINT8*>(OemMemMapToHost(target + run));
    if (host != expected) break;
    const UINT32 regionEnd = OemMemMapTargetBase(r) + OemMemMapSize(r);
    const UINT32 n = regionEnd - (target + run);
    run += n;
    expected = host + n;
  }
  return run < max ? run : max;
}

}  // namespace

int OemSysGetBranchInstructionPattern(const SysBranchInstruction** ppTable) {
  if (ppTable != nullptr) *ppTable = branchInstructions;
  return OEM_BRANCH_PATTERN_COUNT;
}

BOOL OemSysCodeVaildRangeCheck(UINT32 a) {
  return (a >= 0x80100004u && a < 0x80F00000u) || (a >= 0x8C000004u && a < 0x8F000000u) ||
         (a >= 0x0E000004u && a <= 0x0EFFFFFFu);
}

BOOL OemSysMemVaildRangeCheck(UINT32 a) { return a >= 0x81700000u && a < 0x8FFFFFFFu; }

BOOL __OemSysIsMatchedARMInstr(const UINT8* p) {
  if (p == nullptr) return FALSE;
  const UINT32 instr = (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
  for (int i = 0; i < kFirstThumbPattern; ++i)
    if (Matches(branchInstructions[i].pInstructionPattern, instr, 32)) return TRUE;
  return FALSE;
}

BOOL __OemSysIsMatchedTHUMBInstr(const UINT8* p) {
  if (p == nullptr) return FALSE;
  const UINT32 instr = (UINT32)p[0] | (UINT32)p[1] << 8;
  for (int i = kFirstThumbPattern; i < OEM_BRANCH_PATTERN_COUNT; ++i)
    if (Matches(branchInstructions[i].pInstructionPattern, instr, 16)) return TRUE;
  return FALSE;
}

BOOL OemSysIsISRContext() { return FALSE; }

BOOL OemSysReadTarget(UINT32 addr, void* pOut, UINT32 n) {
  UINT8* out = static_cast<UINT8*>(pOut);
  while (n > 0) {
    const UINT32 inPage = MEMMAP_PAGE_SIZE - (addr & (MEMMAP_PAGE_SIZE - 1));
    const UINT32 chunk = n < inPage ? n : inPage;
    const UINT8* host = HostOf(addr, chunk);
    if (host == nullptr) return FALSE;
    std::memcpy(out, host, chunk);
    out += chunk;
    addr += chunk;
    n -= chunk;
  }
  return TRUE;
}

BOOL OemSysGetTaskStack(HTask hTask, UINT32* pLimit, UINT32* pSize) {
  *pLimit = *pSize = 0;
  if (hTask < 0 || hTask >= OS_TASK_COUNT_MAX) return FALSE;
  const OsTask& t = _OsGetComponent()->osTaskTable[hTask];
  if (t.pStack == nullptr || t.stackSize == 0) return FALSE;
  const UINT32 limit = OemMemMapToTarget(t.pStack);
  if (limit == 0) return FALSE;  // host memory of its own: nothing the walk can read
  *pLimit = limit;
  *pSize = (UINT32)t.stackSize;
  return TRUE;
}

UINT32 OemSysGetUsedStackSize(UINT32 limit, UINT32 size, UINT32 sp) {
  if (sp < limit || sp >= limit + size) return 0;
  return limit + size - sp - 4;
}

void OemSysGetCallStackContext(int type, SysCallStackContext* pCtx) {
  std::memset(pCtx, 0, sizeof *pCtx);
  const UINT32* s = NimbRegState();
  const UINT32 mode = InterruptedMode(s);
  UINT32 sp = 0, lr = 0;
  ModeRegisters(s, mode, &sp, &lr);
  const char* current = OsGetCurrentTaskName();
  const BOOL bCallerIsOrvel = current != nullptr && std::strcmp(current, "Orvel") == 0;
  UINT32 limit = 0, size = 0;
  if (type == SYS_CURRENT_TASK_CALLSTACK_CONTEXT || bCallerIsOrvel) {
    pCtx->PC = s[REG_SVC_PC];
    pCtx->LR = lr;
    pCtx->SP_R13 = sp;
    OemSysGetTaskStack(OsGetCurrentTask(), &limit, &size);
  } else {
    // Another task's registers are in its own host context, which the
    // report cannot read: its stack is walked from its lowest address.
    const HTask hOrvel = OsGetTaskByName("Orvel");
    if (!OemSysGetTaskStack(hOrvel, &limit, &size)) return;
    pCtx->SP_R13 = limit;
  }
  pCtx->usedStackSize = OemSysGetUsedStackSize(limit, size, pCtx->SP_R13);
}

// ---- Call-stack symbol information -------------------------------------------------------------
void OemSysSetHostCSI(const UINT8* pBlock, UINT32 size) {
  gHostCSI = size >= 4 ? pBlock : nullptr;
  gHostCSISize = size >= 4 ? size : 0;
}

const UINT8* OemSysGetCSIStartAddr(int cpuType) {
  if (cpuType == SYS_CSI_FOR_MAIN_CPU) return gHostCSI;
  if (!gSubCpuCSIRead) {
    gSubCpuCSIRead = TRUE;
    HFile h = FmOpenFile(OEM_SUB_CPU_CSI_FILE, FM_READ);
    if (h != INVALID_HOBJ) {
      FmSeekFile(h, SEEK_END, 0);
      const INT32 size = FmTellFile(h);
      FmSeekFile(h, SEEK_SET, 0);
      if (size > 0) {
        gSubCpuCSI = static_cast<UINT8*>(MemAlloc((UINT32)size + 4));
        if (gSubCpuCSI != nullptr) {
          const UINT32 n = (UINT32)size;
          gSubCpuCSI[0] = (UINT8)n, gSubCpuCSI[1] = (UINT8)(n >> 8);
          gSubCpuCSI[2] = (UINT8)(n >> 16), gSubCpuCSI[3] = (UINT8)(n >> 24);
          UINT32 got = 0;
          if (!FmReadFile(h, gSubCpuCSI + 4, n, &got) || got != n) {
            MemFree(gSubCpuCSI);
            gSubCpuCSI = nullptr;
          }
        }
      }
      FmCloseFile(h);
    }
  }
  return gSubCpuCSI;
}

void OemSysGetCSIHeaderInfoFromRErovurComp(const UINT8* pComp, UINT32* pCompSize,
                                           UINT32* pExtractSize) {
  const UINT32 n = pComp != nullptr ? (UINT32)pComp[0] | (UINT32)pComp[1] << 8 |
                                          (UINT32)pComp[2] << 16 | (UINT32)pComp[3] << 24
                                    : 0;
  if (pCompSize != nullptr) *pCompSize = n;
  if (pExtractSize != nullptr) *pExtractSize = n;
}

UINT32 OemSysGetCSIExtractedAddr() { return OEM_CSI_EXTRACTED_ADDR; }
UINT32 OemSysGetCSIMaxSize() { return OEM_CSI_MAX_SIZE; }

BOOL OemExtractCallStackInfo(UINT8* dst, UINT32 dstLen, const UINT8* src, UINT32 srcLen) {
  Kick();
  ULONG len = dstLen;
  const BOOL ok = CmpZlibUnCompressInFIQMode(dst, &len, src, srcLen) == 0 ? TRUE : FALSE;
  return ok;
}

BOOL OemSysLoadCallStackInfo(int cpuType, const UINT8** ppTable, UINT32* pSize) {
  *ppTable = nullptr;
  *pSize = 0;
  const UINT8* block = OemSysGetCSIStartAddr(cpuType);
  if (block == nullptr) return FALSE;
  UINT32 compSize = 0, extractSize = 0;
  OemSysGetCSIHeaderInfoFromRErovurComp(block, &compSize, &extractSize);
  // The block holds at least its 4-byte header (OemSysSetHostCSI): a size
  // is compared with what follows it, so no size wraps the sum.
  if (cpuType == SYS_CSI_FOR_MAIN_CPU && compSize > gHostCSISize - 4) return FALSE;
  // The table goes over the code paging buffer: the pagers move to their
  // small buffers first and forget what the data window mapped.
  SetSmallPagingBufferForLoadingCSI();
  if (gL2DataPageTableQueue != nullptr)
    std::memset(gL2DataPageTableQueue, 0, MMU_PAGE_QUEUE_ENTRIES * 4);
  if (gMMUL2DataPageTable != nullptr)
    std::memset(gMMUL2DataPageTable, 0, MMU_L2_DATA_TABLE_ENTRIES * 4);
  OemDevCpuInvalidateDTLB();
  UINT8* dst = static_cast<UINT8*>(OemMemMapToHost(OemSysGetCSIExtractedAddr()));
  if (dst == nullptr) return FALSE;
  ULONG len = HostRunFrom(OemSysGetCSIExtractedAddr(), OemSysGetCSIMaxSize());
  Kick();
  if (CmpZlibUnCompressInFIQMode(dst, &len, block + 4, compSize) != 0) return FALSE;
  *ppTable = dst;
  *pSize = (UINT32)len;
  return TRUE;
}
