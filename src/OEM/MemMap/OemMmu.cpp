// The MMU's view of the memory map (see OemMmu.h): binding of the tables in
// the protected region, region information, domain access counting, the
// virtual-heap page map and the MMU bracket.
//
// Relies on the memory map object, the CPU services, the OS layer's global
// critical section and the system base's assertion reports.
#include "OemMmu.h"

#include <cstring>

#include "OemDevCpu.h"
#include "OsAL.h"

UINT32* gMMUL2CodePageTable = nullptr;
UINT32* gMMUL2DataPageTable = nullptr;
UINT32* gVirtualHeapL2PageTable = nullptr;
UINT32* gL2CodePageTableQueue = nullptr;
UINT32* gL2DataPageTableQueue = nullptr;

UINT32 guNonPagingRegionOffsetFromBin = 0;
UINT32 guPagingRegionOffsetFromBin = 0;
UINT32 guPagingRegionLen = 0;
BmSegmentInfo gbmSegmentInfos[MMU_SEGMENT_INFO_MAX];
UINT32 guSegmentInfoCount = 0;
INT32 gpMmuDomainEnableCount[DEV_CPU_DOMAIN_MAX];
UINT32 MMURegBackup = 0;

namespace {

constexpr UINT32 kPagingRegionOffset = 0xE00000;
constexpr UINT32 kPagingRegionLen = 0x2280000;
static_assert(kPagingRegionLen == MMU_CODE_WINDOW_SIZE);

UINT32* TableAt(UINT32 target) { return static_cast<UINT32*>(OemMemMapToHost(target)); }

// The maintenance that ends every page-table write.
void AfterEntryWrite(const UINT32* pEntry, UINT32 va) {
  OemDevCpuDrainWriteBuffer();
  OemDevCpuCleanDCacheByMVA(MmuEntryTarget(pEntry), 4);
  OemDevCpuInvalidateUTLBByMVA(va);
}

BOOL InVirtualHeap(UINT32 vAddr) {
  return vAddr - NIMB_VIRTUAL_HEAP_START_ADDR < NIMB_VIRTUAL_HEAP_SIZE ? TRUE : FALSE;
}

}  // namespace

BOOL _OemMmuBindTables() {
  if (OemMemMapHostBase(MEMMAP_REGION_PROTECTED_ZI) == nullptr) return FALSE;
  gMMUL2CodePageTable = TableAt(MMU_L2_CODE_TABLE_ADDR);
  gMMUL2DataPageTable = TableAt(MMU_L2_DATA_TABLE_ADDR);
  gVirtualHeapL2PageTable = TableAt(MMU_L2_VHEAP_TABLE_ADDR);
  gL2CodePageTableQueue = TableAt(MMU_CODE_QUEUE_ADDR);
  gL2DataPageTableQueue = TableAt(MMU_DATA_QUEUE_ADDR);
  return TRUE;
}

UINT32 MmuEntryTarget(const UINT32* pEntry) {
  const UINT32 t = OemMemMapToTarget(pEntry);
  return t - PROTECTED_ZI_START_ADDR < PROTECTED_ZI_SIZE ? t : 0;
}

UINT32* MmuEntryHost(UINT32 entryTarget) {
  if (entryTarget - PROTECTED_ZI_START_ADDR >= PROTECTED_ZI_SIZE) return nullptr;
  return TableAt(entryTarget);
}

// ---- Region information --------------------------------------------------------------------

UINT32 MmuReadRegionInfo() {
  guNonPagingRegionOffsetFromBin = 0;
  guPagingRegionOffsetFromBin = kPagingRegionOffset;
  guPagingRegionLen = kPagingRegionLen;
  return guPagingRegionLen;
}
UINT32 MmuGetPagingRegionLen() { return guPagingRegionLen; }
UINT32 MmuGetNonPagingRegionOffset() { return guNonPagingRegionOffsetFromBin; }
UINT32 MmuGetSegmentInfoCount() { return guSegmentInfoCount; }
BmSegmentInfo* MmuGetSegmentInfos() { return gbmSegmentInfos; }

// ---- Domain access ---------------------------------------------------------------------------

void _DevCpuEnableDomainAccess(UINT32 domain) {
  if (!ASSERT_TEXT(domain < DEV_CPU_DOMAIN_MAX, "domain < DEV_CPU_DOMAIN_MAX")) return;
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  if (gpMmuDomainEnableCount[domain] == 0)
    OemDevCpuSetDomainAccess(OemDevCpuGetDomainAccess() | (3u << (2 * domain)));
  gpMmuDomainEnableCount[domain]++;
  OsLeaveCriticalSection(&cs);
}

void _DevCpuRestoreDomainAccess(UINT32 domain) {
  if (!ASSERT_TEXT(domain < DEV_CPU_DOMAIN_MAX, "domain < DEV_CPU_DOMAIN_MAX")) return;
  OsCriticalSection cs;
  OsEnterCriticalSection(&cs);
  gpMmuDomainEnableCount[domain]--;
  if (gpMmuDomainEnableCount[domain] == 0)
    OemDevCpuSetDomainAccess(OemDevCpuGetDomainAccess() & ~(2u << (2 * domain)));
  const BOOL bUnderflow = gpMmuDomainEnableCount[domain] < 0;
  // A restore without its enable must not leave the count below zero, or the
  // next enable would find it non-zero and never open the domain.
  if (bUnderflow) gpMmuDomainEnableCount[domain] = 0;
  OsLeaveCriticalSection(&cs);
  if (bUnderflow) NEVER_GET_HERE();
}

// ---- Virtual-heap page map --------------------------------------------------------------------

void _OemDevCpuMapVirtualHeap(UINT32 vAddr, UINT32 pAddr) {
  if (!REQUIRE_TEXT(InVirtualHeap(vAddr) && gVirtualHeapL2PageTable != nullptr,
                    "vAddr in the virtual-heap window"))
    return;
  UINT32* e = &gVirtualHeapL2PageTable[(vAddr - NIMB_VIRTUAL_HEAP_START_ADDR) >> 12];
  *e = (pAddr & ~(MMU_PAGE_SIZE - 1)) | MMU_PAGE_VIRTUAL_HEAP;
  AfterEntryWrite(e, vAddr);
}

void _OemDevCpuUnmapVirtualHeap(UINT32 vAddr) {
  if (!REQUIRE_TEXT(InVirtualHeap(vAddr) && gVirtualHeapL2PageTable != nullptr,
                    "vAddr in the virtual-heap window"))
    return;
  UINT32* e = &gVirtualHeapL2PageTable[(vAddr - NIMB_VIRTUAL_HEAP_START_ADDR) >> 12];
  *e = 0;
  AfterEntryWrite(e, vAddr);
}

BOOL _OemDevCpuGetPhyAddr(UINT32 vAddr, UINT32* pPhys) {
  if (!InVirtualHeap(vAddr) || gVirtualHeapL2PageTable == nullptr || pPhys == nullptr) return FALSE;
  const UINT32 e = gVirtualHeapL2PageTable[(vAddr - NIMB_VIRTUAL_HEAP_START_ADDR) >> 12];
  if (e == 0) return FALSE;
  *pPhys = e & ~(MMU_PAGE_SIZE - 1);
  return TRUE;
}

// ---- Boot-time and bracket services ------------------------------------------------------------

void OemDevCpuRamInit() {
  void* p = OemMemMapHostBase(MEMMAP_REGION_PROTECTED_ZI);
  if (p == nullptr) return;
  // The region's pages go back to the host, which gives them again as
  // zeros when they are next touched: the boot pays only for the pages it
  // then writes (most of the 3 MB are tables of windows never paged).
  if (!OemMemMapDiscard(p, PROTECTED_ZI_SIZE)) std::memset(p, 0, PROTECTED_ZI_SIZE);
}

void OemDevCpuEnableMMU() {
  MMURegBackup = ReadMMU_ControlReg();
  CpuArmCleanDCacheAll();
  WriteMMU_ControlReg(MMURegBackup & ~(1u | (1u << 2) | (1u << 12)));
}

void OemDevCpuDisableMMU() {
  CpuArmInvalidateICacheAll();
  CpuArmInvalidateDCacheAll();
  CpuArmInvalidateUTLB();
  WriteMMU_ControlReg(MMURegBackup);
}

void* OemDevCpuCreateZISwapPage(void* p) { return p; }
