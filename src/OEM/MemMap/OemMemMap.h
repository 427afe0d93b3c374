// Memory map of the handset: the regions of the target's address space that
// the platform owns, and the conversion between target addresses and the
// host memory that stands in for them.
//
// On the phone these regions are SDRAM at fixed addresses (identity-mapped
// by sections) and three windows of virtual addresses whose pages the MMU
// maps one by one. On this host every region is a block of host memory
// reserved once (OemMemMapInit) and reached through this object: code that
// works with target addresses (page tables, fault addresses, range checks,
// reports, the leak scan) converts with OemMemMapToTarget / OemMemMapToHost.
// Nothing is ever mapped at a target address itself (those addresses
// collide with the sanitizers' shadow memory).
//
// Kinds of region:
// - RAM: private host memory (the small-block zone, the board's boot area,
//   the protected region with the page tables).
// - SHARED: host memory that is a file (memfd) mapped once, so that its
//   pages can also appear in a window: the platform heap (backing blocks of
//   the virtual heap) and the two paging buffers (slots of the paged
//   windows).
// - ATTACH: no memory of its own; statically placed host objects are
//   attached at target addresses inside it (OemMemMapAttach).
// - NONE: target addresses only (the resident image is the host program's
//   own code and data); converts to nothing.
// - WINDOW: a range of virtual addresses whose host stand-in follows the
//   page tables. Its host range is reserved without access; a page becomes
//   accessible, mapped onto the SHARED page the tables translate it to, when
//   the CPU model's TLB entry of the page is invalidated (the maintenance
//   every page-table change ends with) or the MMU is switched on; it goes
//   back to no access when the tables no longer map it. So a client of the
//   virtual heap keeps an ordinary host pointer into the window, and a page
//   that a missing invalidation leaves stale in the TLB is stale here too.
//   A page of a paged window whose reference bits the pager cleared (the
//   entry keeps its address) stays accessible on the host: its slot still
//   holds it. Only the CPU model (CpuLoad & co.) faults pages in; a host
//   pointer into a page that is not present is not a fault but a crash, so
//   readers of the paged windows go through the CPU model.
//
// Physical memory for the CPU model: OemMemMapInit registers the resolver
// (every region with host memory except the windows) and the observer that
// keeps the windows in step with the translations.
//
// Relies on: SysTypes.h, the host CPU model; host memory comes from mmap and
// memfd_create.
#pragma once

#include "SysTypes.h"

// Regions of the target address space (target start, byte size).
enum OemMemMapRegion : int {
  MEMMAP_REGION_NIMB_HEAP = 0,       // the window of the platform heaps (SHARED)
  MEMMAP_REGION_NIMB_SEG_HEAP,       // the segregated small-block zone (RAM)
  MEMMAP_REGION_APP_ZI,              // zero-initialised data of the resident image (ATTACH)
  MEMMAP_REGION_BOARD,               // the board's boot area: vectors, first-level table (RAM)
  MEMMAP_REGION_MAIN_APP,            // the resident image (NONE)
  MEMMAP_REGION_CODE_PAGING_BUFFER,  // 1024 slots of paged code (SHARED)
  MEMMAP_REGION_RSRC_PAGING_BUFFER,  // 1024 slots of paged data (SHARED)
  MEMMAP_REGION_PROTECTED_ZI,        // page tables, slot queues, register save area (RAM)
  MEMMAP_REGION_VIRTUAL_HEAP,        // the virtual-heap window (WINDOW)
  MEMMAP_REGION_CODE_WINDOW,         // the paged code window (WINDOW)
  MEMMAP_REGION_DATA_WINDOW,         // the paged data window over the flash (WINDOW)
  MEMMAP_REGION_COUNT
};

enum OemMemMapKind : int {
  MEMMAP_KIND_RAM = 0,
  MEMMAP_KIND_SHARED,
  MEMMAP_KIND_ATTACH,
  MEMMAP_KIND_NONE,
  MEMMAP_KIND_WINDOW,
};

constexpr UINT32 NIMB_HEAP_START_ADDR = 0x83900000u;      // heap window, 68 MB
constexpr UINT32 NIMB_HEAP_END_ADDR = 0x87D00000u;        // exclusive
constexpr UINT32 NIMB_SEG_HEAP_START_ADDR = 0x87D00000u;  // small-block zone
constexpr UINT32 NIMB_SEG_HEAP_SIZE = 0x2E1000u;          // 5,896 blocks of 512 bytes
constexpr UINT32 APP_ZI_START_ADDR = 0x81C00000u;         // 12 MB
constexpr UINT32 APP_ZI_END_ADDR = 0x82800000u;
constexpr UINT32 SDRAM_START_ADDR = 0x80000000u;  // identity-mapped SDRAM
constexpr UINT32 SDRAM_END_ADDR = 0x88000000u;    // exclusive

constexpr UINT32 BOARD_AREA_START_ADDR = 0x80000000u;  // the board's first MB
constexpr UINT32 BOARD_AREA_SIZE = 0x100000u;
constexpr UINT32 MAIN_APP_START_ADDR = 0x80100000u;  // resident image
constexpr UINT32 MAIN_APP_END_ADDR = 0x80F00000u;    // exclusive
constexpr UINT32 SDRAM_DEMAND_PAGING_BUFFER_ADDR = 0x80F00000u;
constexpr UINT32 SDRAM_CODE_PAGING_BUFFER_SIZE = 4;  // megabytes
constexpr UINT32 SDRAM_RESOURCE_PAGING_BUFFER_ADDR = 0x81300000u;
constexpr UINT32 SDRAM_DATA_PAGING_BUFFER_SIZE = 4;  // megabytes
constexpr UINT32 PROTECTED_ZI_START_ADDR = 0x81700000u;
constexpr UINT32 PROTECTED_ZI_SIZE = 0x300000u;  // 3 MB
constexpr UINT32 NIMB_VIRTUAL_HEAP_START_ADDR = 0x0D000000u;
constexpr UINT32 NIMB_VIRTUAL_HEAP_SIZE = 0x2000000u;  // 32 MB
constexpr UINT32 MMU_CODE_WINDOW_ADDR = 0x8C000000u;
constexpr UINT32 MMU_CODE_WINDOW_SIZE = 0x2280000u;  // the paged region's length
constexpr UINT32 MMU_DATA_WINDOW_ADDR = 0xEFB00000u;
constexpr UINT32 MMU_DATA_WINDOW_END_ADDR = 0xFA400000u;  // exclusive
constexpr UINT32 MEMMAP_PAGE_SIZE = 4096;

// Offset of a region's host base from a 16-byte boundary. The small-block
// zone is placed 4 bytes past one, so that the user pointer of a traced block
// (block + 12, blocks 64-byte aligned in target terms) is 16-byte aligned on
// the host, as the host ABI expects of allocations.
constexpr UINT32 MEMMAP_SEG_HEAP_HOST_SKEW = 4;

// Reserves host memory for every region (once; later calls only answer) and
// registers the physical memory and the window observer with the CPU model.
// FALSE when the host refuses the memory.
BOOL OemMemMapInit();

// Region facts. Host base is NULL until the region has memory (and always
// for NONE and ATTACH regions).
void* OemMemMapHostBase(OemMemMapRegion region);
UINT32 OemMemMapTargetBase(OemMemMapRegion region);
UINT32 OemMemMapSize(OemMemMapRegion region);
OemMemMapKind OemMemMapKindOf(OemMemMapRegion region);
const char* OemMemMapName(OemMemMapRegion region);
// Region that holds target address `target`; MEMMAP_REGION_COUNT when none.
OemMemMapRegion OemMemMapRegionOf(UINT32 target);

// Attaches a statically placed host object of `size` bytes to the APP_ZI
// region at target address `target` (must lie inside APP_ZI). One attachment
// per target; FALSE when the range is taken or outside the region.
BOOL OemMemMapAttach(UINT32 target, void* host, UINT32 size);

// Host pointer of a target address; NULL when no region holds it (a window
// address converts whether or not its page is accessible now).
void* OemMemMapToHost(UINT32 target);
// Target address of a host pointer; 0 when no region holds it.
UINT32 OemMemMapToTarget(const void* host);
// Host memory of physical range [pa, pa + len) inside one region with
// memory of its own (windows excluded); NULL otherwise. The CPU model's
// resolver.
void* OemMemMapPhysToHost(UINT32 pa, UINT32 len);

// Gives the host memory of the whole pages inside host range [host, host +
// len) of one RAM or SHARED region back to the host; those pages read as zero
// afterwards, through every window that shows them. Bytes of partial pages at
// either end are kept. FALSE when the range is not inside such a region or
// the host refuses.
BOOL OemMemMapDiscard(void* host, UINT32 len);

// TRUE when the page of window address `target` is accessible through its
// host pointer now (tests, diagnostics).
BOOL OemMemMapWindowPageMapped(UINT32 target);
// Pages of the windows made accessible or withdrawn since start.
UINT32 OemMemMapWindowRemapCount();

// TRUE for an address of the identity-mapped SDRAM (0x80000000 up to, not
// including, 0x88000000).
BOOL OemDevCpuIsPhysicalAddr(UINT32 addr);
