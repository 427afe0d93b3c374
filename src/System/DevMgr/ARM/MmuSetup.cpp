// MMU set-up at boot (see MmuPaging.h): the platform's first-level entries
// written over the board's defaults, the paging buffers, the coarse entries
// of the three windows and the slot queues of the demand pager; and the
// host's stand-in for the board's early boot.
//
// Every first-level entry is written with domain 0 and bit 4 clear. A
// region given by start and end covers MmuSectionCount(end) - start >> 20
// entries (so the paged code window of 0x2280000 bytes takes 35 coarse
// tables and the segregated heap three sections).
//
// Runs single-threaded at boot with translation off; no maintenance needed
// (the board invalidates the TLB when it turns the MMU on).
//
// Relies on the MMU's tables and region information (OemMmu.h), the memory
// map, the CPU port's board boot and the pager's state.
#include <cstring>

#include "MmuPaging.h"
#include "OemDevCpu.h"

namespace {

struct SectionRun {
  UINT32 start;
  UINT32 end;  // exclusive
  UINT32 attributes;
};

// Sections of OemDevCpuInitOemTable.
constexpr SectionRun kOemSections[] = {
    {MAIN_APP_START_ADDR, MAIN_APP_END_ADDR, MMU_SECTION_RO_WT},
    {PROTECTED_ZI_START_ADDR, PROTECTED_ZI_START_ADDR + PROTECTED_ZI_SIZE, MMU_SECTION_RW_WB},
};
// Sections of the paging buffers.
constexpr SectionRun kBufferSections[] = {
    {SDRAM_DEMAND_PAGING_BUFFER_ADDR,
     SDRAM_DEMAND_PAGING_BUFFER_ADDR + (SDRAM_CODE_PAGING_BUFFER_SIZE << 20), MMU_SECTION_UNCACHED},
    {SDRAM_RESOURCE_PAGING_BUFFER_ADDR,
     SDRAM_RESOURCE_PAGING_BUFFER_ADDR + (SDRAM_DATA_PAGING_BUFFER_SIZE << 20),
     MMU_SECTION_UNCACHED},
};
// Sections of the heaps.
constexpr SectionRun kHeapSections[] = {
    {NIMB_HEAP_START_ADDR, NIMB_HEAP_END_ADDR, MMU_SECTION_RW_WT},
    {NIMB_SEG_HEAP_START_ADDR, NIMB_SEG_HEAP_START_ADDR + NIMB_SEG_HEAP_SIZE, MMU_SECTION_RW_WT},
};

void WriteSections(UINT32* l1, const SectionRun& r) {
  for (UINT32 i = r.start >> 20; i < MmuSectionCount(r.end); ++i) l1[i] = (i << 20) | r.attributes;
}

// Coarse entries for [start, end) pointing at consecutive 1 KB tables from
// tableTarget.
void WriteCoarse(UINT32* l1, UINT32 start, UINT32 end, UINT32 tableTarget) {
  UINT32 k = 0;
  for (UINT32 i = start >> 20; i < MmuSectionCount(end); ++i, ++k)
    l1[i] = (tableTarget + k * MMU_COARSE_TABLE_BYTES) | MMU_COARSE_TABLE;
}

}  // namespace

UINT32* OemDevCpuInitOemTable(UINT32* pL1PageTable) {
  if (!REQUIRE(pL1PageTable != NULL)) return pL1PageTable;
  MmuReadRegionInfo();
  for (const SectionRun& r : kOemSections) WriteSections(pL1PageTable, r);
  return pL1PageTable;
}

UINT32* OemDevCpuMmuInitDataAndCodePagingTable(UINT32* pL1PageTable) {
  if (!REQUIRE(pL1PageTable != NULL)) return pL1PageTable;
  for (const SectionRun& r : kBufferSections) WriteSections(pL1PageTable, r);
  WriteCoarse(pL1PageTable, MMU_CODE_WINDOW_ADDR, MMU_CODE_WINDOW_ADDR + guPagingRegionLen,
              MMU_L2_CODE_TABLE_ADDR);
  WriteCoarse(pL1PageTable, MMU_DATA_WINDOW_ADDR, MMU_DATA_WINDOW_END_ADDR, MMU_L2_DATA_TABLE_ADDR);
  pCodePagingMappingBuffer = SDRAM_DEMAND_PAGING_BUFFER_ADDR;
  pDataPagingMappingBuffer = SDRAM_RESOURCE_PAGING_BUFFER_ADDR;
  guL2CodePageTableQueueIndexMax = MMU_PAGE_QUEUE_ENTRIES;
  guL2DataPageTableQueueIndexMax = MMU_PAGE_QUEUE_ENTRIES;
  for (UINT32 c = 0; c < MMU_PAGE_COLOURS; ++c) {
    guCodePageTableQueueIndex[c] = c;
    guDataPageTableQueueIndex[c] = c;
  }
  if (gL2CodePageTableQueue != nullptr) {
    std::memset(gL2CodePageTableQueue, 0, MMU_PAGE_QUEUE_ENTRIES * 4);
    std::memset(gL2DataPageTableQueue, 0, MMU_PAGE_QUEUE_ENTRIES * 4);
    std::memset(gMMUL2CodePageTable, 0, MMU_L2_CODE_TABLE_ENTRIES * 4);
    std::memset(gMMUL2DataPageTable, 0, MMU_L2_DATA_TABLE_ENTRIES * 4);
  }
  guDataPagingCount = 0;
  guCodePagingCount = 0;
  guPagingCount = 0;
  return pL1PageTable;
}

UINT32* OemDevCpuMmuInitHeapProtection(UINT32* pL1PageTable) {
  if (!REQUIRE(pL1PageTable != NULL)) return pL1PageTable;
  for (const SectionRun& r : kHeapSections) WriteSections(pL1PageTable, r);
  WriteCoarse(pL1PageTable, NIMB_VIRTUAL_HEAP_START_ADDR,
              NIMB_VIRTUAL_HEAP_START_ADDR + NIMB_VIRTUAL_HEAP_SIZE, MMU_L2_VHEAP_TABLE_ADDR);
  if (gVirtualHeapL2PageTable != nullptr)
    std::memset(gVirtualHeapL2PageTable, 0, MMU_L2_VHEAP_TABLE_ENTRIES * 4);
  return pL1PageTable;
}

UINT32* OemDevCpuMmuInitZISwap(UINT32* pL1PageTable) { return pL1PageTable; }

UINT32* OemDevCpuInitMmuTable(UINT32* pL1PageTable) {
  OemDevCpuInitOemTable(pL1PageTable);
  OemDevCpuMmuInitDataAndCodePagingTable(pL1PageTable);
  OemDevCpuMmuInitHeapProtection(pL1PageTable);
  OemDevCpuMmuInitZISwap(pL1PageTable);
  return pL1PageTable;
}

BOOL OemDevCpuBootMmu() {
  if (!OemMemMapInit()) return FALSE;
  OemCpuSetAbortVector(OEM_CPU_ABORT_DATA, NimbDataAbortHandler);
  OemCpuSetAbortVector(OEM_CPU_ABORT_PREFETCH, NimbPrefetchAbortHandler);
  return OemCpuBootMmu(OemDevCpuRamInit, OemDevCpuInitMmuTable) ? TRUE : FALSE;
}
