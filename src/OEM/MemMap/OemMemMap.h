// Memory map of the handset: the regions of the target's address space that
// the platform owns, and the conversion between target addresses and the host
// memory that stands in for them.
//
// On the phone the platform heap and the small-block zone are identity-mapped
// SDRAM at fixed addresses. On this host every region is a block of host
// memory reserved once (OemMemMapInit) and reached through this object: code
// that works with target addresses (range checks, reports, the leak scan)
// converts with OemMemMapToTarget / OemMemMapToHost. Nothing is ever mapped
// at a target address. A statically placed object of the resident image that
// must have a target address (the memory manager's bin heads, whose links are
// 32-bit) is attached to a region with OemMemMapAttach.
//
// Relies on: SysTypes.h only; host memory comes from mmap.
#pragma once

#include "SysTypes.h"

// Regions of the target address space (target start, byte size).
enum OemMemMapRegion : int {
  MEMMAP_REGION_NIMB_HEAP = 0,  // the window of the platform heaps
  MEMMAP_REGION_NIMB_SEG_HEAP,  // the segregated small-block zone
  MEMMAP_REGION_APP_ZI,         // zero-initialised data of the resident image
  MEMMAP_REGION_COUNT
};

constexpr UINT32 NIMB_HEAP_START_ADDR = 0x83900000u;      // heap window, 68 MB
constexpr UINT32 NIMB_HEAP_END_ADDR = 0x87D00000u;        // exclusive
constexpr UINT32 NIMB_SEG_HEAP_START_ADDR = 0x87D00000u;  // small-block zone
constexpr UINT32 NIMB_SEG_HEAP_SIZE = 0x2E1000u;          // 5,896 blocks of 512 bytes
constexpr UINT32 APP_ZI_START_ADDR = 0x81C00000u;         // 12 MB
constexpr UINT32 APP_ZI_END_ADDR = 0x82800000u;
constexpr UINT32 SDRAM_START_ADDR = 0x80000000u;  // identity-mapped SDRAM
constexpr UINT32 SDRAM_END_ADDR = 0x88000000u;    // exclusive

// Offset of a region's host base from a 16-byte boundary. The small-block
// zone is placed 4 bytes past one, so that the user pointer of a traced block
// (block + 12, blocks 64-byte aligned in target terms) is 16-byte aligned on
// the host, as the host ABI expects of allocations.
constexpr UINT32 MEMMAP_SEG_HEAP_HOST_SKEW = 4;

// Reserves host memory for the heap window and the zone (once; later calls
// only answer). FALSE when the host refuses the memory.
BOOL OemMemMapInit();

// Region facts. Host base is NULL until the region has memory.
void* OemMemMapHostBase(OemMemMapRegion region);
UINT32 OemMemMapTargetBase(OemMemMapRegion region);
UINT32 OemMemMapSize(OemMemMapRegion region);

// Attaches a statically placed host object of `size` bytes to the APP_ZI
// region at target address `target` (must lie inside APP_ZI). One attachment
// per target; FALSE when the range is taken or outside the region.
BOOL OemMemMapAttach(UINT32 target, void* host, UINT32 size);

// Host pointer of a target address; NULL when no region holds it.
void* OemMemMapToHost(UINT32 target);
// Target address of a host pointer; 0 when no region holds it.
UINT32 OemMemMapToTarget(const void* host);

// TRUE for an address of the identity-mapped SDRAM (0x80000000 up to, not
// including, 0x88000000).
BOOL OemDevCpuIsPhysicalAddr(UINT32 addr);
