// The MMU's view of the memory map: descriptor values, the second-level
// tables and slot queues in the protected zero-initialised region, the
// region information of the paged image, the domain access counting, the
// page map of the virtual heap, and the MMU on/off bracket.
//
// The tables are data at fixed target addresses inside PROTECTED_ZI_REGION
// (layout below); their host pointers are bound when the memory map is set
// up (OemMemMapInit) and never move. Entries hold target addresses: the CPU
// model walks them as the hardware would. Every page-table write of the
// platform ends with the same maintenance: drain the write buffer, clean
// the data-cache line that holds the changed entry, invalidate the TLB
// entry of the page (the hardware walk does not look into the data cache,
// and the TLB keeps an old translation until told).
//
// The writer of the first-level entries at boot (OemDevCpuInitMmuTable and
// its steps) is part of the demand pager's start-up (MmuPaging.h), which
// also initialises the slot queues.
//
// Concurrency: the tables are set up single-threaded at boot; domain enable
// and restore run inside the global critical section; the virtual-heap map
// and unmap run under the memory manager's lock.
//
// Relies on the memory map object, the CPU services (OemDevCpu.h), the OS
// layer's critical section and the system base.
#pragma once

#include "OemMemMap.h"
#include "SysBase.h"

// ---- Descriptors -------------------------------------------------------------
constexpr UINT32 MMU_SECTION_RO_WT = 0x00A;      // section, cached write-through, AP 00
constexpr UINT32 MMU_SECTION_RW_WB = 0xC0E;      // section, cached write-back, AP 11
constexpr UINT32 MMU_SECTION_RW_WT = 0xC0A;      // section, cached write-through, AP 11
constexpr UINT32 MMU_SECTION_UNCACHED = 0x802;   // section, uncached unbuffered, AP 10
constexpr UINT32 MMU_COARSE_TABLE = 0x001;       // coarse second-level table
constexpr UINT32 MMU_PAGE_PAGED = 0xAAA;         // small page of a paged window: AP 10 x 4
constexpr UINT32 MMU_PAGE_VIRTUAL_HEAP = 0xFFA;  // small page of the virtual heap: AP 11 x 4
constexpr UINT32 MMU_L1_ENTRIES = 4096;
constexpr UINT32 MMU_L2_PAGE_COUNT_PER_SECTION = 256;
constexpr UINT32 MMU_COARSE_TABLE_BYTES = MMU_L2_PAGE_COUNT_PER_SECTION * 4;  // 1 KB
constexpr UINT32 MMU_PAGE_SIZE = 4096;
constexpr UINT32 MMU_SECTION_SIZE = 0x100000;

enum DevCpuDomain : UINT32 {
  DEV_CPU_DOMAIN_0 = 0,
  DEV_CPU_DOMAIN_1,
  DEV_CPU_DOMAIN_2,
  DEV_CPU_DOMAIN_3,
  DEV_CPU_DOMAIN_4,
  DEV_CPU_DOMAIN_5,
  DEV_CPU_DOMAIN_6,
  DEV_CPU_DOMAIN_7,
  DEV_CPU_DOMAIN_8,
  DEV_CPU_DOMAIN_9,
  DEV_CPU_DOMAIN_10,
  DEV_CPU_DOMAIN_11,
  DEV_CPU_DOMAIN_12,
  DEV_CPU_DOMAIN_13,
  DEV_CPU_DOMAIN_14,
  DEV_CPU_DOMAIN_15,
  DEV_CPU_DOMAIN_MAX
};
constexpr UINT32 MMU_NORMAL_DOMAIN = DEV_CPU_DOMAIN_0;
constexpr UINT32 MMU_PROTECTED_ZI_DOMAIN = DEV_CPU_DOMAIN_1;
constexpr UINT32 MMU_PAGING_BUFFER_DOMAIN = DEV_CPU_DOMAIN_2;
constexpr UINT32 MMU_MAIN_HEAP_DOMAIN = DEV_CPU_DOMAIN_3;
constexpr UINT32 MMU_PAGING_VIRTUAL_DOMAIN = DEV_CPU_DOMAIN_4;

// ---- Protected region layout (target addresses) --------------------------------
// Each coarse table is 1 KB aligned; everything is zero after OemDevCpuRamInit.
constexpr UINT32 MMU_L2_CODE_TABLE_ENTRIES = 12288;      // 48 coarse tables; the first 35 wired
constexpr UINT32 MMU_L2_DATA_TABLE_ENTRIES = 43264;      // 169 coarse tables
constexpr UINT32 MMU_L2_VHEAP_TABLE_ENTRIES = 8192;      // 32 coarse tables
constexpr UINT32 MMU_PAGE_QUEUE_ENTRIES = 1024;          // one word per slot of a paging buffer
constexpr UINT32 MMU_FOTA_HEADER_BUFFER_SIZE = 0x14000;  // 80 KB: the code image's header
constexpr UINT32 MMU_L2_CODE_TABLE_ADDR = PROTECTED_ZI_START_ADDR;
constexpr UINT32 MMU_L2_DATA_TABLE_ADDR = MMU_L2_CODE_TABLE_ADDR + MMU_L2_CODE_TABLE_ENTRIES * 4;
constexpr UINT32 MMU_L2_VHEAP_TABLE_ADDR = MMU_L2_DATA_TABLE_ADDR + MMU_L2_DATA_TABLE_ENTRIES * 4;
constexpr UINT32 MMU_CODE_QUEUE_ADDR = MMU_L2_VHEAP_TABLE_ADDR + MMU_L2_VHEAP_TABLE_ENTRIES * 4;
constexpr UINT32 MMU_DATA_QUEUE_ADDR = MMU_CODE_QUEUE_ADDR + MMU_PAGE_QUEUE_ENTRIES * 4;
constexpr UINT32 MMU_FOTA_HEADER_ADDR = 0x81741000u;
// From here to the region's end: free for the register save area and the
// crash information of the exception handling.
constexpr UINT32 PROTECTED_ZI_FREE_ADDR = MMU_FOTA_HEADER_ADDR + MMU_FOTA_HEADER_BUFFER_SIZE;
static_assert(MMU_L2_DATA_TABLE_ADDR % MMU_COARSE_TABLE_BYTES == 0);
static_assert(MMU_L2_VHEAP_TABLE_ADDR % MMU_COARSE_TABLE_BYTES == 0);
static_assert(MMU_DATA_QUEUE_ADDR + MMU_PAGE_QUEUE_ENTRIES * 4 <= MMU_FOTA_HEADER_ADDR);
static_assert(PROTECTED_ZI_FREE_ADDR <= PROTECTED_ZI_START_ADDR + PROTECTED_ZI_SIZE);

// Host pointers of the tables (NULL until the memory map is set up).
extern UINT32* gMMUL2CodePageTable;
extern UINT32* gMMUL2DataPageTable;
extern UINT32* gVirtualHeapL2PageTable;
extern UINT32* gL2CodePageTableQueue;
extern UINT32* gL2DataPageTableQueue;
// Binds the pointers above to the protected region's host memory; called by
// OemMemMapInit. FALSE when the region has no memory.
BOOL _OemMmuBindTables();

// Target address of the entry at host pointer pEntry of one of the tables,
// and back (0 / NULL outside the protected region).
UINT32 MmuEntryTarget(const UINT32* pEntry);
UINT32* MmuEntryHost(UINT32 entryTarget);

// ---- Region information of the image ------------------------------------------------
extern UINT32 guNonPagingRegionOffsetFromBin;  // 0
extern UINT32 guPagingRegionOffsetFromBin;     // 0xE00000: where the paged area starts
extern UINT32 guPagingRegionLen;               // 0x2280000: its length
UINT32 MmuReadRegionInfo();                    // sets the three values, returns the length
UINT32 MmuGetPagingRegionLen();
UINT32 MmuGetNonPagingRegionOffset();

struct BmSegmentInfo {
  UINT32 type;
  UINT32 offset;
  UINT32 virtualAddr;
  UINT32 physicalAddr;
  UINT32 size;
  UINT32 memSize;
  UINT32 memAttr;
  UINT32 align;
};
constexpr int MMU_SEGMENT_INFO_MAX = 40;
extern BmSegmentInfo gbmSegmentInfos[MMU_SEGMENT_INFO_MAX];
extern UINT32 guSegmentInfoCount;  // nothing fills the table: stays 0
UINT32 MmuGetSegmentInfoCount();
BmSegmentInfo* MmuGetSegmentInfos();

// Rounding of section counts: end >> 20, plus one when end has any of its
// low 20 bits set.
constexpr UINT32 MmuSectionCount(UINT32 end) { return (end >> 20) + ((end & 0xFFFFF) ? 1 : 0); }

// ---- Domain access --------------------------------------------------------------------
extern INT32 gpMmuDomainEnableCount[DEV_CPU_DOMAIN_MAX];
// Nestable opening of one domain to manager access (no permission checks).
// The first enable sets the domain's two bits to 0b11; the restore that
// brings the count back to 0 clears the upper bit (client). A domain of 16
// or more is reported and touches nothing; a restore without an enable is
// reported with "NEVER_GET_HERE", leaves the register bits as they are and
// the count at 0, so that later pairs still open the domain.
void _DevCpuEnableDomainAccess(UINT32 domain);
void _DevCpuRestoreDomainAccess(UINT32 domain);

// ---- Virtual-heap page map --------------------------------------------------------------
// Entry (vAddr - 0x0D000000) >> 12 of gVirtualHeapL2PageTable becomes
// pAddr | 0xFFA (map) or 0 (unmap), followed by the maintenance above. Both
// addresses are page aligned target addresses; an address outside the
// window is refused with an "ASSERTION_REQUIRE" report (it would write
// outside the table).
void _OemDevCpuMapVirtualHeap(UINT32 vAddr, UINT32 pAddr);
void _OemDevCpuUnmapVirtualHeap(UINT32 vAddr);
// TRUE with the physical page base (bits 31:12 of the entry) for a mapped
// page; FALSE for an unmapped one.
BOOL _OemDevCpuGetPhyAddr(UINT32 vAddr, UINT32* pPhys);

// ---- Boot-time and bracket services ---------------------------------------------------
// Clears the 3 MB of PROTECTED_ZI_REGION by giving its pages back to the
// host (they read as zero, and take memory again only once written). The
// board's early boot calls it before the tables are built.
void OemDevCpuRamInit();
extern UINT32 MMURegBackup;
// Saves the control register, cleans the data cache and turns translation
// and both caches off. OemDevCpuDisableMMU invalidates both caches and the
// TLB and writes the saved control register back. A bracket for work that
// needs the flat physical view; nothing in the system calls them.
void OemDevCpuEnableMMU();
void OemDevCpuDisableMMU();
// The image keeps its zero-initialised data resident (the platform has no
// ZI swap file), so there is no swap page to create: it returns its
// argument, as the MMU set-up's OemDevCpuMmuInitZISwap does.
void* OemDevCpuCreateZISwapPage(void* p);
