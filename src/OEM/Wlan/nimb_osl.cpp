// The host driver's memory: blocks of platform heap 0 through the traced
// allocator, tagged with this file.
//
// Relies on the memory manager.
#include "MemMgr.h"
#include "OemWlan.h"

void* osl_malloc_std(UINT32 n) { return MemAllocTraceEx(0, n, "nimb_osl", __LINE__); }

void osl_free_std(void* p) {
  if (p != nullptr) MemFreeTraceMultiHeap(p, "nimb_osl", __LINE__);
}
