// CPU, cache and TLB services over the host CPU model (see OemDevCpu.h):
// the privileged routines, the public functions with their software
// interrupts, the dispatcher, mode and identification, whole-cache routines
// and the board's MMU utility set.
//
// The dispatcher's numbers are one table of {number, routine}; the public
// functions go through Call(), which takes the software interrupt in user
// mode and the privileged routine otherwise.
//
// Relies on the host CPU model, the host kernel's interrupt mask (TLB
// lockdown) and the system base's assertion reports.
#include "OemDevCpu.h"

#include "cpu/CpuModel.h"
#include "kernel/Kernel.h"

// Carries cache, TLB and control-register requests to the CPU model. A request from user mode
// passes Call, CpuSwi, SwiEntry and OemDevCpuSwiWrapper to its row in kSwiRows, whose lambda runs
// the privileged routine; a request from a privileged mode enters the same path at
// OemDevCpuSwiWrapper. The mode and identification readers, the whole-cache routines and the
// board's MMU set skip the table and reach the model directly in whatever mode they are called.
// The one variable kept here is mmu_ctrl_word, a copy of the last control value written through
// WriteMMU_ControlReg. Where a routine both cleans and invalidates, the clean comes first, so that
// modified data reaches memory before its line is dropped.
UINT32 mmu_ctrl_word = 0;

namespace {

using SwiRoutine = ULONG (*)(ULONG, ULONG);

// Pairs a full interrupt number, base included, with a captureless lambda that converts to a plain
// function pointer. Each routine has the same two-argument shape, so the lambdas drop unused
// arguments, narrow addresses to 32 bits and supply 0 where the privileged routine returns
// nothing.
struct SwiRow {
  UINT32 number;
  SwiRoutine run;
};

// One operation on every 32-byte line from the line holding `address` up
// to address + length (the first line always), never past the top of the
// address space: one run of the CPU model, which reads its clock once for
// the whole range. The model's line is the data cache's line.
static_assert(DEV_CPU_DCACHE_LINELEN == CPU_CACHE_LINE, "cache line length");
// For example, address 0x101C with length 8 ends at 0x1024, so the lines at 0x1000 and 0x1020 are
// both worked although only 8 bytes were asked for.
void ByLines(UINT32 address, UINT32 length, CpuOp op) { CpuLineOps(op, address, length); }

// Numbers marked reserved in the header have no row, so they end in the dispatcher's assertion. A
// new operation needs its number in the header list and a row here; without the row its public
// function would assert in privileged modes too, because both paths search this table.
constexpr SwiRow kSwiRows[] = {
    {DEV_CPU_SWI_DRAIN_WRITE_BUFFER,
     [](ULONG, ULONG) -> ULONG {
       CpuArmDrainWriteBuffer();
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_ALL_TLB,
     [](ULONG, ULONG) -> ULONG {
       OemDevCpuInvalidateAllTLBInternal();
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_I_TLB,
     [](ULONG, ULONG) -> ULONG {
       OemDevCpuInvalidateITLBInternal();
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_D_TLB,
     [](ULONG, ULONG) -> ULONG {
       OemDevCpuInvalidateDTLBInternal();
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_U_TLB,
     [](ULONG, ULONG) -> ULONG {
       OemDevCpuInvalidateUTLBInternal();
       return 0;
     }},
    {DEV_CPU_SWI_SET_DOMAIN_ACCESS,
     [](ULONG a, ULONG) -> ULONG {
       OemDevCpuSetDomainAccessInternal((UINT32)a);
       return 0;
     }},
    {DEV_CPU_SWI_GET_DOMAIN_ACCESS,
     [](ULONG, ULONG) -> ULONG { return OemDevCpuGetDomainAccessInternal(); }},
    {DEV_CPU_SWI_JAZELLE_CACHE_FLUSH,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuJazelleCacheFlushInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_READ_FAULT_ADDRESS,
     [](ULONG, ULONG) -> ULONG { return OemDevCpuReadFaultAddressInternal(); }},
    {DEV_CPU_READ_FAULT_STATUS,
     [](ULONG, ULONG) -> ULONG { return OemDevCpuReadFaultStatusInternal(); }},
    {DEV_CPU_SWI_CLEAN_D_CACHE_BY_MVA,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuCleanDCacheByMVAInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_U_TLB_BY_MVA,
     [](ULONG a, ULONG) -> ULONG {
       OemDevCpuInvalidateUTLBByMVAInternal((UINT32)a);
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_I_CACHE_BY_MVA,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuInvalidateICacheByMVAInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_D_CACHE_BY_MVA,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuInvalidateDCacheByMVAInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_CLEAN_N_INVALIDATE_DCACHE_BY_MVA,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuCleanNinvalidateDCacheByMVAInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_FLUSH_PREFETCH_BUFFER,
     [](ULONG, ULONG) -> ULONG {
       OemDevCpuFlushPrefetchBufferInternal();
       return 0;
     }},
    {DEV_CPU_SWI_FLUSH_BRANCH_TARGET_CACHE,
     [](ULONG, ULONG) -> ULONG {
       OemDevCpuFlushBranchTargetCacheAllInternal();
       return 0;
     }},
    {DEV_CPU_SWI_FLUSH_BRANCH_TARGET_CACHE_BY_MVA,
     [](ULONG a, ULONG) -> ULONG {
       OemDevCpuFlushBranchTargetCacheByMVAInternal((UINT32)a);
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_I_CACHE_RANGE,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuInvalidateICacheRangeInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_INVALIDATE_D_CACHE_RANGE,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuInvalidateDCacheRangeInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_CLEAN_D_CACHE_RANGE,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuCleanDCacheRangeInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_CLEAN_AND_INVALIDATE_D_CACHE_RANGE,
     [](ULONG a, ULONG b) -> ULONG {
       OemDevCpuCleanAndInvalidateDCacheRangeInternal((UINT32)a, (UINT32)b);
       return 0;
     }},
    {DEV_CPU_SWI_LOCK_DOWN_TLB,
     [](ULONG a, ULONG) -> ULONG { return OemDevCpuLockDownTLBInternal((UINT32)a); }},
    {DEV_CPU_SWI_VA_TO_PA,
     [](ULONG a, ULONG b) -> ULONG {
       return OemDevCpuVAToPAInternal((UINT32)a, reinterpret_cast<UINT32*>(b));
     }},
};

// Adapts the dispatcher to the handler signature of the CPU model. The rows behind it call
// privileged routines and not the public functions, so handling one software interrupt does not
// raise another.
uintptr_t SwiEntry(uint32_t number, uintptr_t a1, uintptr_t a2) {
  return OemDevCpuSwiWrapper(number, a1, a2);
}

// The public side of an operation: the software interrupt from user mode,
// the privileged routine from any other.
ULONG Call(DevCpuSwiNumber number, ULONG a1, ULONG a2) {
  // The mode is read afresh on each call, so one public function serves both kinds of caller
  // without being told which it has.
  if (OemDevCpuIsUserMode()) {
    // Installed only into an empty slot: a handler that is already registered stays in place and
    // receives these numbers instead.
    if (CpuGetSwiHandler() == nullptr) CpuSetSwiHandler(SwiEntry);
    return (ULONG)CpuSwi(number, a1, a2);
  }
  return OemDevCpuSwiWrapper(number, a1, a2);
}

}  // namespace

// Shared by the trap path and the direct path, so a number behaves the same from either. A return
// of 0 does not prove success: it is also the answer for routines without a result and for an
// unknown number.
ULONG OemDevCpuSwiWrapper(UINT32 swiNum, ULONG param1, ULONG param2) {
  // A linear search that stops at the first match, so numbers must stay unique. For example,
  // 0xCAFE01 finds the write-buffer row, while the reserved 0xCAFE02 matches nothing and falls
  // through to the report.
  for (const SwiRow& row : kSwiRows)
    if (row.number == swiNum) return row.run(param1, param2);
  _SysSaveAssertMsg("OemDevCpuSwiWrapper: Invalid SWI id(%d, 0x%x)\n", (int)swiNum, swiNum);
  ASSERT_TEXT(FALSE, "0");
  return 0;
}

// ---- Public functions -------------------------------------------------------------------
void OemDevCpuDrainWriteBuffer() { Call(DEV_CPU_SWI_DRAIN_WRITE_BUFFER, 0, 0); }
void OemDevCpuInvalidateAllTLB() { Call(DEV_CPU_SWI_INVALIDATE_ALL_TLB, 0, 0); }
void OemDevCpuInvalidateITLB() { Call(DEV_CPU_SWI_INVALIDATE_I_TLB, 0, 0); }
void OemDevCpuInvalidateDTLB() { Call(DEV_CPU_SWI_INVALIDATE_D_TLB, 0, 0); }
void OemDevCpuInvalidateUTLB() { Call(DEV_CPU_SWI_INVALIDATE_U_TLB, 0, 0); }
void OemDevCpuSetDomainAccess(UINT32 value) { Call(DEV_CPU_SWI_SET_DOMAIN_ACCESS, value, 0); }
UINT32 OemDevCpuGetDomainAccess() { return (UINT32)Call(DEV_CPU_SWI_GET_DOMAIN_ACCESS, 0, 0); }
UINT32 OemDevCpuReadFaultAddress() { return (UINT32)Call(DEV_CPU_READ_FAULT_ADDRESS, 0, 0); }
UINT32 OemDevCpuReadFaultStatus() { return (UINT32)Call(DEV_CPU_READ_FAULT_STATUS, 0, 0); }
// The second argument is a byte count here and in the other ByMVA functions that take two; the
// Range functions take an end address in the same position. Both are plain UINT32, so the compiler
// will not catch a mix-up.
void OemDevCpuCleanDCacheByMVA(UINT32 address, UINT32 length) {
  Call(DEV_CPU_SWI_CLEAN_D_CACHE_BY_MVA, address, length);
}
void OemDevCpuInvalidateUTLBByMVA(UINT32 address) {
  Call(DEV_CPU_SWI_INVALIDATE_U_TLB_BY_MVA, address, 0);
}
void OemDevCpuInvalidateICacheByMVA(UINT32 address, UINT32 length) {
  Call(DEV_CPU_SWI_INVALIDATE_I_CACHE_BY_MVA, address, length);
}
void OemDevCpuInvalidateDCacheByMVA(UINT32 address, UINT32 length) {
  Call(DEV_CPU_SWI_INVALIDATE_D_CACHE_BY_MVA, address, length);
}
void OemDevCpuCleanNinvalidateDCacheByMVA(UINT32 address, UINT32 length) {
  Call(DEV_CPU_SWI_CLEAN_N_INVALIDATE_DCACHE_BY_MVA, address, length);
}
void OemDevCpuFlushPrefetchBuffer() { Call(DEV_CPU_SWI_FLUSH_PREFETCH_BUFFER, 0, 0); }
void OemDevCpuFlushBranchTargetCacheAll() { Call(DEV_CPU_SWI_FLUSH_BRANCH_TARGET_CACHE, 0, 0); }
void OemDevCpuFlushBranchTargetCacheByMVA(UINT32 address) {
  Call(DEV_CPU_SWI_FLUSH_BRANCH_TARGET_CACHE_BY_MVA, address, 0);
}
void OemDevCpuInvalidateICacheRange(UINT32 start, UINT32 end) {
  Call(DEV_CPU_SWI_INVALIDATE_I_CACHE_RANGE, start, end);
}
void OemDevCpuInvalidateDCacheRange(UINT32 start, UINT32 end) {
  Call(DEV_CPU_SWI_INVALIDATE_D_CACHE_RANGE, start, end);
}
void OemDevCpuCleanDCacheRange(UINT32 start, UINT32 end) {
  Call(DEV_CPU_SWI_CLEAN_D_CACHE_RANGE, start, end);
}
void OemDevCpuCleanAndInvalidateDCacheRange(UINT32 start, UINT32 end) {
  Call(DEV_CPU_SWI_CLEAN_AND_INVALIDATE_D_CACHE_RANGE, start, end);
}
UINT32 OemDevCpuLockDownTLB(UINT32 address) {
  return (UINT32)Call(DEV_CPU_SWI_LOCK_DOWN_TLB, address, 0);
}
// The output pointer crosses the software interrupt as an integer and is cast back in its table
// row, so ULONG has to be wide enough to hold a host pointer.
BOOL OemDevCpuVAToPA(UINT32 virtualAddress, UINT32* pPhysicalAddress) {
  return (BOOL)Call(DEV_CPU_SWI_VA_TO_PA, virtualAddress,
                    reinterpret_cast<ULONG>(pPhysicalAddress));
}

// ---- Privileged routines ----------------------------------------------------------------
void CpuArmDrainWriteBuffer() { CpuDrainWriteBuffer(); }
// Issues three separate operations, whereas the board's MMU_Flush_ID_TLB and its two synonyms
// issue just the last one.
void OemDevCpuInvalidateAllTLBInternal() {
  CpuInvalidateTlbI();
  CpuInvalidateTlbD();
  CpuInvalidateTlb();
}
void OemDevCpuInvalidateITLBInternal() { CpuInvalidateTlbI(); }
void OemDevCpuInvalidateDTLBInternal() { CpuInvalidateTlbD(); }
void OemDevCpuInvalidateUTLBInternal() { CpuInvalidateTlb(); }
void OemDevCpuSetDomainAccessInternal(UINT32 value) { CpuWriteDomainAccess(value); }
UINT32 OemDevCpuGetDomainAccessInternal() { return CpuReadDomainAccess(); }
// Makes newly written code visible to instruction fetch. It takes (start, end) but works by lines,
// so the pair is turned into a length first.
void OemDevCpuJazelleCacheFlushInternal(UINT32 start, UINT32 end) {
  // An end at or below start gives length 0 instead of wrapping to a huge count, and ByLines still
  // works the line holding start. With start 0x1010 and end 0x1040 the length is 0x30, covering
  // the lines at 0x1000 and 0x1020.
  const UINT32 length = end > start ? end - start : 0;
  // Data lines go first: instruction lines dropped earlier could be refilled from memory that does
  // not yet hold the new code. The drain then pushes the cleaned data out, and the branch targets
  // go last because they may describe the old code.
  ByLines(start, length, CPU_OP_CLEAN_INVALIDATE_D_LINE);
  ByLines(start, length, CPU_OP_INVALIDATE_I_LINE);
  CpuDrainWriteBuffer();
  CpuFlushBtcAll();
}
UINT32 OemDevCpuReadFaultAddressInternal() { return CpuReadFaultAddress(); }
UINT32 OemDevCpuReadFaultStatusInternal() { return CpuReadFaultStatus(); }
void OemDevCpuCleanDCacheByMVAInternal(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_CLEAN_D_LINE);
}
void OemDevCpuInvalidateUTLBByMVAInternal(UINT32 address) { CpuInvalidateTlbMva(address); }
void OemDevCpuInvalidateICacheByMVAInternal(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_INVALIDATE_I_LINE);
}
// Whole lines are dropped without being written back. On real hardware, unwritten neighbours
// sharing the first or last line would be lost, so buffers handed to this should start and end on
// 32-byte boundaries.
void OemDevCpuInvalidateDCacheByMVAInternal(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_INVALIDATE_D_LINE);
}
void OemDevCpuCleanNinvalidateDCacheByMVAInternal(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_CLEAN_INVALIDATE_D_LINE);
}
void OemDevCpuFlushPrefetchBufferInternal() { CpuFlushPrefetchBuffer(); }
void OemDevCpuFlushBranchTargetCacheAllInternal() { CpuFlushBtcAll(); }
void OemDevCpuFlushBranchTargetCacheByMVAInternal(UINT32 address) { CpuFlushBtcMva(address); }
// This and the three range routines below hand both bounds to the model's block operations
// unchanged, with no rounding or check that start precedes end.
void OemDevCpuInvalidateICacheRangeInternal(UINT32 start, UINT32 end) {
  CpuInvalidateIRange(start, end);
}
void OemDevCpuInvalidateDCacheRangeInternal(UINT32 start, UINT32 end) {
  CpuInvalidateDRange(start, end);
}
void OemDevCpuCleanDCacheRangeInternal(UINT32 start, UINT32 end) { CpuCleanDRange(start, end); }
void OemDevCpuCleanAndInvalidateDCacheRangeInternal(UINT32 start, UINT32 end) {
  CpuCleanInvalidateDRange(start, end);
}

// Pins one translation by forcing a table walk while the lockdown register's low bit is set. The
// steps depend on their order: drop the old entry, set the bit, touch the address, clear the bit.
UINT32 OemDevCpuLockDownTLBInternal(UINT32 address) {
  // FIQ masked for the few instructions: nothing may walk in between.
  const int mask = KnDisableInterrupts();
  // A translation still held in the TLB would let the load below hit without a walk, and nothing
  // would be placed in the locked part.
  CpuInvalidateTlbMva(address);
  const UINT32 lockdown = CpuReadTlbLockdown();
  // The index is the top six bits, taken before the walk can change them: a register value of
  // 0x08000000 gives victim 2.
  const UINT32 victim = lockdown >> 26;
  CpuWriteTlbLockdown(lockdown | 1u);
  // The loaded value is discarded; the access is made only for its walk.
  UINT32 word = 0;
  CpuLoad32(address, &word);  // the walk lands in the locked part
  // The register is read again instead of reusing the saved value, so a victim index moved by the
  // walk is kept and only the low bit is cleared.
  CpuWriteTlbLockdown(CpuReadTlbLockdown() & ~1u);
  KnRestoreInterrupts(mask);
  return victim;
}

// Leaves the output untouched, so callers must test the result before reading it, and a null
// pointer does no harm.
BOOL OemDevCpuVAToPAInternal(UINT32 virtualAddress, UINT32* pPhysicalAddress) {
  (void)virtualAddress;
  (void)pPhysicalAddress;
  return FALSE;
}

// ---- Mode and identification ------------------------------------------------------------
DevCpuMode CpuArmGetMode() {
  // Only the mode field of the status register is compared, so flags and interrupt masks do not
  // matter. DEV_CPU_MODE_RESET is never returned, and a pattern outside the seven cases gives
  // DEV_CPU_MODE_ERROR.
  switch (CpuReadCpsr() & CPU_PSR_MODE_MASK) {
    case CPU_MODE_USR:
      return DEV_CPU_MODE_USER;
    case CPU_MODE_FIQ:
      return DEV_CPU_MODE_FIQ;
    case CPU_MODE_IRQ:
      return DEV_CPU_MODE_IRQ;
    case CPU_MODE_SVC:
      return DEV_CPU_MODE_SERVICE;
    case CPU_MODE_ABT:
      return DEV_CPU_MODE_ABORT;
    case CPU_MODE_UND:
      return DEV_CPU_MODE_UNDEFINED;
    case CPU_MODE_SYS:
      return DEV_CPU_MODE_SYSTEM;
    default:
      return DEV_CPU_MODE_ERROR;
  }
}

// Call relies on this for its choice of path. System mode counts as privileged here, although it
// shares its registers with user mode.
BOOL OemDevCpuIsUserMode() {
  return (CpuReadCpsr() & CPU_PSR_MODE_MASK) == CPU_MODE_USR ? TRUE : FALSE;
}
UINT32 OemDevCpuGetCPSR() { return CpuReadCpsr(); }

// Either pointer may be null when that identifier is not wanted; the Jazelle identifier is
// returned in any case. The values are constants of the model, so no software interrupt is raised.
UINT32 CpuArmSWIGetCPUID(UINT32* pMainId, UINT32* pJazelleId) {
  if (pMainId != nullptr) *pMainId = CPU_MAIN_ID;
  if (pJazelleId != nullptr) *pJazelleId = CPU_JAZELLE_ID;
  return CPU_JAZELLE_ID;
}
UINT32 OemDevCpuGetR0() { return CPU_CACHE_TYPE; }
UINT32 OemDevCpuGetC1() { return CpuReadControl(); }

// ---- Whole-cache routines ---------------------------------------------------------------
void CpuArmCleanDCacheAll() {
  // The work happens in the condition: each call tests and cleans, and the loop ends once the
  // model reports nothing left to clean. Lines are not invalidated.
  while (!CpuTestCleanD()) {
  }
}
// Visits 4 ways of 128 sets, 512 operations in all, whether or not a line is dirty. It cleans and
// does not invalidate.
void CpuArmFlushDCacheAll() {
  for (UINT32 way = 0; way < DEV_CPU_DCACHE_SETASSOCIATIBITY; ++way)
    for (UINT32 set = 0; set < DEV_CPU_DCACHE_SETS; ++set)
      CpuCleanDSetWay((way << 30) | (set << 5));
}
void CpuArmInvalidateICacheAll() { CpuInvalidateIAll(); }
void CpuArmInvalidateDCacheAll() { CpuInvalidateDAll(); }
UINT32 CpuArmInvalidateICache(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_INVALIDATE_I_LINE);
  // The exact end of the request, not rounded to a line: 0x1010 with length 0x20 returns 0x1030,
  // though the line at 0x1020 was invalidated whole. The sum wraps at 32 bits.
  return address + length;
}
UINT32 CpuArmInvalidateDCache(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_INVALIDATE_D_LINE);
  return address + length;
}
void CpuArmInvalidateUTLB() { CpuInvalidateTlb(); }
void CpuArmFlushPrefetchBuffer() { CpuFlushPrefetchBuffer(); }
void CpuArmFlushAllBranchTargetCache() { CpuFlushBtcAll(); }

// ---- The board's MMU utility set --------------------------------------------------------
UINT32 ReadMMU_IDReg() { return CPU_MAIN_ID; }
// Control changes should go through here, since a direct CpuWriteControl would leave mmu_ctrl_word
// stale. ReadMMU_ControlReg reads the register itself, not this copy, which stays 0 until the
// first write.
void WriteMMU_ControlReg(UINT32 value) {
  mmu_ctrl_word = value;
  CpuWriteControl(value);
}
UINT32 ReadMMU_ControlReg() { return CpuReadControl(); }
void WriteMMU_PageTableBaseReg(UINT32 value) { CpuWriteTtb(value); }
UINT32 ReadMMU_PageTableBaseReg() { return CpuReadTtb(); }
void WriteMMU_DomainAccessReg(UINT32 value) { CpuWriteDomainAccess(value); }
UINT32 ReadMMU_DomainAccessReg() { return CpuReadDomainAccess(); }
UINT32 ReadMMU_FaultStatus() { return CpuReadFaultStatus(); }
UINT32 ReadMMU_FaultInstStatus() { return CpuReadInstFaultStatus(); }
UINT32 ReadMMU_FaultAddress() { return CpuReadFaultAddress(); }
void WriteMMU_FaultAddress(UINT32 value) { CpuWriteFaultAddress(value); }
void MMU_Flush_ID_TLB() { CpuInvalidateTlb(); }
void MMU_FlushID_TLB() { CpuInvalidateTlb(); }
void MMU_FlushITB_DTB() { CpuInvalidateTlb(); }
void MMU_Flush_I_TLB() { CpuInvalidateTlbI(); }
void MMU_FlushI_TLB() { CpuInvalidateTlbI(); }
void MMU_Flush_D_TLB() { CpuInvalidateTlbD(); }
void MMU_FlushD_TLB() { CpuInvalidateTlbD(); }
// Drops both caches without cleaning, exactly as MMU_FlushIC_DC does. When modified data must
// survive, MMU_FlushDCache is the routine that writes it back first.
void MMU_FlushIDCache() {
  CpuInvalidateIAll();
  CpuInvalidateDAll();
}
void MMU_FlushIC_DC() {
  CpuInvalidateIAll();
  CpuInvalidateDAll();
}
// The clean loop must finish before the invalidate, or lines still dirty would be discarded with
// their data.
void MMU_FlushDCache() {
  while (!CpuTestCleanD()) {
  }
  CpuInvalidateDAll();
}
void MMU_FlushWB() { CpuDrainWriteBuffer(); }
void MMU_Disable_ICDC() {
  // Starts from the live register, so the other control bits keep their current state, and writes
  // through WriteMMU_ControlReg so that mmu_ctrl_word follows. No cache is cleaned here; that is
  // left to the caller.
  WriteMMU_ControlReg(CpuReadControl() & ~(CPU_CTRL_I | CPU_CTRL_C | CPU_CTRL_W));
}
// Calls ByLines directly, without the mode check of the OemDevCpu functions, as does
// Clean_DCache_Lines. The cleaned lines are also dropped, so the next read fetches from memory;
// Clean_DCache_Lines keeps them valid.
void Clean_n_Invalidate_DCache_Lines(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_CLEAN_INVALIDATE_D_LINE);
}
void Clean_DCache_Lines(UINT32 address, UINT32 length) {
  ByLines(address, length, CPU_OP_CLEAN_D_LINE);
}
