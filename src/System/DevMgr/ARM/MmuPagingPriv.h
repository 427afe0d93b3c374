// Private parts of the demand pager: the shape both pagers share (window,
// second-level table, slot queue, buffer, slot count, hands, search limit)
// as one descriptor over the pager's globals, and the helpers of the abort
// handlers and the copy step.
//
// Relies on MmuPaging.h only.
#pragma once

#include "MmuPaging.h"

struct MmuPager {
  UINT32 windowBase;
  UINT32* const* table;  // the second-level table's host pointer
  UINT32 tableTarget;
  UINT32* const* queue;
  UINT32* buffer;     // target address of slot 0
  UINT32* slotCount;  // slots in use (1024, or the small-buffer count)
  UINT32* hands;      // one per colour
  UINT32 searchMax;
  UINT32* pagingCount;
};

const MmuPager& MmuCodePager();
const MmuPager& MmuDataPager();

// Entry of the page at va in the pager's table.
UINT32* MmuPagerEntry(const MmuPager& p, UINT32 va);
// Address of the page an entry (by its target address) maps.
UINT32 MmuPagerPageOf(const MmuPager& p, UINT32 entryTarget);

// The maintenance after an entry of the pager's table changed: drain, clean
// cleanLen bytes of the entry's cache line(s), invalidate the page's TLB
// entry.
void MmuEntryChanged(const UINT32* pEntry, UINT32 pageVa, UINT32 cleanLen);

// Victim search of a fault of colour c: reserves and returns a slot, or -1
// when every slot of the colour is reserved.
INT32 MmuReserveVictim(const MmuPager& p, UINT32 colour);

// Gives a reserved slot back (free) when it is still reserved; inside the
// critical section.
void MmuFreeReservedSlot(const MmuPager& p, UINT32 slot);

// Interrupt mask of the context interrupted by the abort being served (the
// vector entry masks interrupts; the continuation restores this).
int _MmuAbortInterruptedMask();
