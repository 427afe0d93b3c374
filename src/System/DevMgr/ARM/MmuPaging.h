// The demand pager: the paged code window (from 0x8C000000, the image's
// paged area decompressed page by page from the compressed code image) and
// the paged data window over the flash (0xEFB00000 to 0xFA3FFFFF: the two
// compressed resource images through their decompressors, everything else
// read raw), each served from a 4 MB paging buffer of 1024 4 KB slots; and
// the MMU set-up at boot that wires both windows, the virtual-heap window
// and the platform's sections.
//
// A first access to an absent page is a translation fault. The abort
// handler (abort mode, interrupts masked, never blocks) picks a slot with a
// page-coloured second-chance clock: a page of colour c (bits 13:12 of its
// address) only ever lives in slots whose index is c modulo 4; hand c
// advances by 4 and clears the reference (the low two bits of the page's
// entry) of each mapped slot it passes, stopping at a free slot or one whose
// page was not used since; after 32 (code) or 64 (data) steps the slot it
// stands on is taken. The slot is reserved (queue word 0xFFFFFFFF) and the
// faulting task, back in its own mode with interrupts as they were, fills
// it (decompressing or reading flash, under the paging mutex and the flash
// mutex), maps it and re-executes the access. A page that lost only its
// reference is re-validated without a copy (fault type 6). Other tasks may
// fault meanwhile: they reserve other slots and wait for the paging mutex.
//
// On this host the "re-execution" is the CPU model's retry of the access
// (reached through the CPU port, OemCpu.h): NimbDataAbortHandler /
// NimbPrefetchAbortHandler are the model's abort vectors. A real abort (another fault status, or an
// address outside both windows) is handed to the exception handling through the real-abort hooks
// (MmuSetRealAbortHooks) with the model's synthetic register file, and the access fails (the
// board's own abort handler).
//
// Slot states: free (queue 0) -> reserved (0xFFFFFFFF, by the abort
// handler) -> mapped (the target address of the page's entry, by the
// install step) -> unreferenced (entry's low bits cleared by a passing hand)
// -> mapped again (second chance) or evicted (entry 0) and reserved for the
// next page. Two points differ from the plain design, both so that a colour
// can never run out of usable slots: a copy that is dropped (its slot may
// have been reused) or whose page cannot be filled gives its reserved slot
// back (free) instead of leaving it reserved, and the search that skips
// reserved slots stops after one round of the colour; a fault that finds
// every slot of its colour reserved waits for the other pagers (a dual fault:
// one tick, then through the paging mutex) and faults again.
//
// A page that cannot be filled (a failed decompression, a failed flash read,
// a failed header load) is reported ("ASSERTION_ASSERT"; fatal above debug
// level 0); once the report returns, the slot is freed unmapped and the
// access fails, so bytes that were not filled are never read or run.
//
// Relies on the memory map and the MMU's tables (OemMemMap.h, OemMmu.h), the
// CPU services (OemDevCpu.h) and the CPU model, the compressed code image
// reader (DaderFlash.h) and the image decompressors (DaderCodec.h), the raw
// NAND access (Flash_Read_Data and the flash mutex), the OS layer (mutex,
// sleep, critical section) and the system base.
#pragma once

#include "DaderCodec.h"
#include "OemCpu.h"
#include "OemMmu.h"
#include "SysBase.h"

// ---- Fault types ----------------------------------------------------------------
enum MMUFaultType : UINT8 {
  MMU_DATA_ABORT_DATA_PAGE_FAULT = 0,  // data access to the data window
  MMU_DATA_ABORT_CODE_PAGE_FAULT = 1,  // data access (constant data) to the code window
  // Types 2 to 4 name ZI swap pages; the image keeps its zero-initialised
  // data resident (no ZI swap file), so no abort raises them.
  MMU_DATA_ABORT_ZI_SWAP_PAGE_FAULT = 2,
  MMU_DATA_ABORT_ZI_SWAP_PAGE_PERMISSION_FAULT = 3,  // nothing to copy
  MMU_DATA_ABORT_ZI_SWAP_PAGE_DUAL_FAULT = 4,        // wait for the other pager
  MMU_PREFETCH_ABORT_CODE_PAGE_FAULT = 5,            // instruction fetch from the code window
  MMU_2ND_CHANCE_VICTIM_FAULT = 6,                   // reference taken away: nothing to copy
};

constexpr UINT32 MMU_2ND_CHANCE_VICTIM_RESERVED_QUEUE_SLOT = 0xFFFFFFFFu;
constexpr UINT32 MMU_2ND_CHANCE_VICTIM_MASK = 0xFFFFFFFCu;
constexpr UINT32 MMU_CODE_2ND_CHNACE_VICTIM_SEARCH_MAX = 32;
constexpr UINT32 MMU_DATA_2ND_CHNACE_VICTIM_SEARCH_MAX = 64;
constexpr UINT32 MMU_PAGE_COLOURS = 4;
constexpr UINT32 MMU_CODE_IMAGE_FLASH_ADDR = 0x380000;  // flash offset of image offset 0
constexpr UINT32 MMU_FLASH_WINDOW_SHIFT = 0x10000000;   // flash offset = address + this
constexpr UINT32 MMU_DATA_IMAGE_SOURCE = 0x2F00000;     // the data image's source range
constexpr UINT32 MMU_RSRC_IMAGE_SOURCE = 0x300000;      // the resource image seen in the window
constexpr UINT32 MMU_RSRC_IMAGE_SHIFT = 0x5600000;      // its flash address = source + this
// Small-buffer mode (crash report): the top 48 KB of the data buffer.
constexpr UINT32 MMU_SMALL_CODE_BUFFER_ADDR = 0x816F4000u;
constexpr UINT32 MMU_SMALL_CODE_SLOTS = 4;
constexpr UINT32 MMU_SMALL_DATA_BUFFER_ADDR = 0x816F8000u;
constexpr UINT32 MMU_SMALL_DATA_SLOTS = 8;

// ---- State ------------------------------------------------------------------------
// Fault record shared between the abort handler and the copy step.
extern UINT8 gFaultType;
extern UINT32 guFaultAddress;
extern UINT32 guL2PageTableQueueIndex;  // the reserved slot
extern UINT32 guPagingCount;            // the pager's fault count at reservation
extern UINT32 gMmuPrefetchAbortPagingSourceOffset;
extern UINT32 gpMmuPrefetchAbortCacheBufferAddr;  // target address of the slot
extern UINT32 gMmuDataAbortPagingSourceOffset;
extern UINT32 gpMmuDataAbortCacheBufferAddr;
extern UINT32 gRealPrefetchAbort, gPrefetchAbortedPC, gPrefetchAbortedSP, gPrefetchAbortedLR;
extern UINT32 gRealDataAbort, gDataAbortedPC, gDataAbortedSP;
extern UINT32 gUnhandledFaultStatus;
extern UINT32 gNestedRealAbortCount;

// Statistics.
extern UINT32 guCodePagingCount;  // code pages brought in, by either abort
extern UINT32 guCodePaging2ndChanceCount;
extern UINT32 guCodePagingLastFaultAddress;  // prefetch aborts
extern UINT32 guCodePagingDataAbortCount;
extern UINT32 guCodePagingDataAbort2ndChanceCount;
extern UINT32 guCodePagingDataAbortLastFaultAddress;
extern UINT32 guDataPagingCount;
extern UINT32 guDataPaging2ndChanceCount;
extern UINT32 guDataPagingLastFaultAddress;
extern UINT32 guPagingRetryCount;  // copies dropped

// The two pagers: buffer (target address), slot count, clock hand per colour
// (index c: the hands 00, 01, 10, 11 of colour c).
extern UINT32 pCodePagingMappingBuffer;
extern UINT32 pDataPagingMappingBuffer;
extern UINT32 guL2CodePageTableQueueIndexMax;
extern UINT32 guL2DataPageTableQueueIndexMax;
extern UINT32 guCodePageTableQueueIndex[MMU_PAGE_COLOURS];
extern UINT32 guDataPageTableQueueIndex[MMU_PAGE_COLOURS];

// Compressed code image state.
extern void* gpFotaCodeCompHeader;
extern INT32 gPaingcompBlockIndex;      // block loaded at 0x8C000000, -1 none
extern INT32 gCallStackCompBlockIndex;  // first block loaded at 0xF......., -1 none

// Uncompressed lengths of the two resource images, registered by the image
// file system when it opens them (0 while closed).
extern DaderDDC_header gLfsCompInfo;     // data image at flash 0x2F00000
extern DaderMRD_header gLfsRCSCompInfo;  // resource image at 0x5900000 (source 0x300000)

// The paging mutex "PagingMutex": -2 until the first acquire made while the
// OS layer is up creates it; before that acquiring does nothing, as there is
// no second task to exclude. Every page copy holds it, and so does the code
// decompressor's performance routine. bIsPaging: a copy is running.
extern HMutex hPagingMutex;
extern BOOL bIsPaging;
void PagingAcquireMutex();
void PagingReleaseMutex();

// ---- Abort handlers -------------------------------------------------------------------
// C handlers of the vector entries (abort mode, interrupts masked): classify
// the fault, reserve a slot or re-validate an entry, or mark a real abort.
void MMU_prefetch_abort_handler(UINT32 pc, UINT32 lr, UINT32 sp);
void MMU_data_abort_handler(UINT32 pc, UINT32 sp);

// The CPU model's abort vectors: mask interrupts, run the C handler, then
// either report a real abort (FAIL) or continue into MmuCopyPage in the
// interrupted mode (RETRY when the page is in place or nothing needed
// copying, FAIL when it could not be filled).
OemCpuAbortResult NimbDataAbortHandler(OemCpuAbortFrame* frame);
OemCpuAbortResult NimbPrefetchAbortHandler(OemCpuAbortFrame* frame);

// Hooks of the exception handling for real aborts, called from the vector
// entries with interrupts masked (gNestedRealAbortCount counts them while
// they run), with the register file the CPU model built for the fault. They
// stand where the crash report's OemSysPrefetchAbortHandler(pc, lr, sp) and
// OemSysDataAbortHandler(status & 0xF, pc, sp) are called. NULL members are
// skipped. Until the exception handling installs its hooks, a real abort only
// fails the access.
struct MmuRealAbortHooks {
  void (*prefetch)(UINT32 pc, UINT32 lr, UINT32 sp, const OemCpuRegisters* regs);
  void (*data)(UINT32 faultStatus, UINT32 pc, UINT32 sp, const OemCpuRegisters* regs);
};
void MmuSetRealAbortHooks(const MmuRealAbortHooks* hooks);
void MmuPrtPrefetchAbortSting();
void MmuPrtDataAbortSting();

// ---- Copy and install ------------------------------------------------------------------
// The continuation a paging abort returns into, in the faulting task's mode:
// keeps the fault record, brings interrupts back as they were, copies and
// installs. FALSE when the page could not be filled (the access fails).
BOOL MmuCopyPage(UINT32 source, UINT32 buffer, UINT8 faultType);
// TRUE when the slot at target address `buffer` now holds the page (still
// holding the paging mutex); FALSE when the copy was dropped or failed (the
// mutex released, the slot given back).
BOOL MmuCopyPageInternal(UINT32 source, UINT32 buffer, UINT8 faultType, UINT32 pagingCount);
// Maps the filled slot and releases the paging mutex.
void MmuSetL2PageTable(UINT8 faultType, UINT32 faultAddress, UINT32 slotIndex, UINT32 pagingCount);
// TRUE while the slot reserved at pagingCount is still the caller's (fewer
// faults of its pager since then than it has slots); counts
// guPagingRetryCount otherwise.
BOOL MmuIsPagingBufInvalid(UINT8 faultType, BOOL bIsNandCodePaging, UINT32 pagingCount);

// Region rows of a code image header: the row whose load address equals
// vaddr, or the first whose load address has vaddr's top four bits; -1 none.
INT32 MmuGetCompBlockIndexByVAddr(const void* pHeader, UINT32 vaddr);
INT32 MmuGetCompCSIIndexByVAddr(const void* pHeader, UINT32 vaddr);

// Small-buffer mode for a crash report that extracts the call-stack
// information into the paging buffers' memory: invalidates all TLBs, the
// data pager uses 8 slots from 0x816F8000, the code pager 4 from 0x816F4000,
// hands back to 0 to 3.
void SetSmallPagingBufferForLoadingCSI();

// ---- MMU set-up at boot ----------------------------------------------------------------
// Writes the platform's first-level entries over the board's defaults in
// the table at pL1PageTable (4096 entries) and returns it: region
// information, resident image and protected region sections
// (OemDevCpuInitOemTable), paging buffer sections with the coarse entries of
// both paged windows and the slot queues (OemDevCpuMmuInitDataAndCodePagingTable),
// heap sections with the virtual-heap coarse entries
// (OemDevCpuMmuInitHeapProtection), and OemDevCpuMmuInitZISwap (nothing).
UINT32* OemDevCpuInitMmuTable(UINT32* pL1PageTable);
UINT32* OemDevCpuInitOemTable(UINT32* pL1PageTable);
UINT32* OemDevCpuMmuInitDataAndCodePagingTable(UINT32* pL1PageTable);
UINT32* OemDevCpuMmuInitHeapProtection(UINT32* pL1PageTable);
UINT32* OemDevCpuMmuInitZISwap(UINT32* pL1PageTable);

// The board's early boot on this host as far as memory is concerned: the
// memory map, the abort vectors of the paging handlers, then the CPU
// model's board boot (OemDevCpuRamInit, default first-level table,
// OemDevCpuInitMmuTable, domain access 0xD555, MMU and caches on). TRUE on
// success. The program or test that stands for the board calls it before
// anything touches a window.
BOOL OemDevCpuBootMmu();
