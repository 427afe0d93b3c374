// Test hooks of the memory manager: a failure injected into the N-th traced
// allocation from now, and a walk of every live traced block with the file
// and line that allocated it (the leak walk). Freed blocks of the heaps and
// the zone are kept poisoned for AddressSanitizer whenever the build uses it
// (MemTestPoisoningOn), so a use-after-free in system code is caught.
//
// For tests and diagnostics only; nothing in the platform calls these.
#pragma once

#include "MemMgr.h"

// Makes the n-th traced allocation, calloc or reallocation from now fail
// (1 = the next one) as if the heap were exhausted; 0 cancels.
void MemTestFailAllocation(int n);
// Calls still to go before the injected failure; 0 when none is pending.
int MemTestPendingFailure();

struct MemLiveBlock {
  int iHeap;               // owning heap
  BOOL bZone;              // from the small-block zone (else quick-fit)
  void* pMem;              // user pointer
  UINT32 size;             // user size
  const char* szFileName;  // allocating file ("LR": line is a return address)
  int nLine;
};
// Visits every live traced block, zone first, then heaps 0..3 in address
// order. The visitor answers FALSE to stop. Returns the blocks visited.
typedef BOOL (*MemLeakVisitor)(const MemLiveBlock* block, void* ctx);
int MemTestLeakWalk(MemLeakVisitor visit, void* ctx);
// Prints every live block as "<Segre|Quickfit> mem:0x.. size:.. file:.. line:.."
// on the given debug code; returns the count.
int MemTestPrintLeaks(UINT32 code);

BOOL MemTestPoisoningOn();

// Big blocks of the zone given to a class now / at most so far (footprint).
int MemTestZoneBigBlocks();
int MemTestZonePeakBigBlocks();
