// The kit heap's traced calls and its physically contiguous heap, beside
// OSHEAP_Alloc and OSHEAP_Delete (ChipKit.h).
//
// A traced block records the file and line that allocated it; the live
// blocks can be listed with them, which is how a test names the place a
// leaked block came from. A test can make the heap refuse an allocation
// (KitHeapFailAllocation) to drive the callers' out-of-memory paths.
//
// Physical blocks come from the kit's uncached region: one contiguous
// range of the target's memory map (kKitPhysBase, kKitPhysSize), handed out
// first fit in 32-byte steps, each block with its physical address. The
// region's host memory is mapped once and kept for the process.
//
// Relies on ChipKit.h.
#pragma once

#include <string>
#include <vector>

#include "chipkit/ChipKit.h"

constexpr UInt32 kKitPhysBase = 0x0C000000;  // target address of the uncached region
constexpr UInt32 kKitPhysSize = 8u << 20;    // bytes

// As OSHEAP_Alloc, recording file and line.
void* OSHEAP_AllocDebug(UInt32 size, const char* file, int line);

// `size` bytes of physically contiguous memory (NULL for 0 or when the
// region has no room); *physAddr (when given) receives its physical address.
void* OSHEAP_AllocPhysDebug(UInt32 size, UInt32* physAddr, const char* file, int line);
// Frees a physical block; a pointer the region did not give is a kit fault.
void OSHEAP_FreePhysDebug(void* block, const char* file, int line);

struct KitHeapBlock {
  UInt32 size;
  std::string file;  // "" when allocated untraced
  int line;
  bool physical;
};
// Every live block of both heaps, in no particular order.
std::vector<KitHeapBlock> KitHeapLiveList();
size_t KitPhysLiveBlocks();

// The `n`-th allocation from now (1 = the next one) of either heap returns
// NULL; 0 cancels. The refusal happens once.
void KitHeapFailAllocation(UInt32 n);
