// Test hooks of the memory manager (MemTestHooks.h): the injected
// allocation failure and the walk of live traced blocks over the zone's
// tables and the heaps' chunks, under the heap lock.
#include "MemTestHooks.h"

#include "MemMgrPriv.h"

int gMemFailCountdown;  // 0: nothing injected

void MemTestFailAllocation(int n) { gMemFailCountdown = n > 0 ? n : 0; }
int MemTestPendingFailure() { return gMemFailCountdown; }

namespace {
// Describes the live block at b (its trace header first) of heap iHeap to
// visit; FALSE when the visitor asks the walk to stop.
bool VisitLiveBlock(MemLeakVisitor visit, void* ctx, int iHeap, BOOL bZone, void* b) {
  const MemAllocInfo* info = static_cast<const MemAllocInfo*>(b);
  MemLiveBlock blk = {iHeap,
                      bZone,
                      static_cast<UINT8*>(b) + MEM_ALLOC_INFO_SIZE,
                      (info->nAllocSize & MEM_ALLOC_SIZE_MASK) - MEM_TRACE_OVERHEAD,
                      _MemFileNameOf(info->pszFileName),
                      (int)info->nLine};
  return visit == nullptr || visit(&blk, ctx);
}
}  // namespace

int MemTestLeakWalk(MemLeakVisitor visit, void* ctx) {
  int count = 0;
  __MemAcquireMutex();
  bool go = true;
  if (pSegHeap != nullptr) {
    for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); go && b != nullptr;
         b = OemSegMemGetNextUserAllocPtr(b)) {
      ++count;
      go = VisitLiveBlock(visit, ctx, OemSegMemGetHeapIDByAddr(b), TRUE, b);
    }
  }
  for (int i = 0; go && i < HEAP_COUNT_MAX; ++i) {
    if (_OemMemHeapHost(i) == nullptr) continue;
    for (void* b = OemMemGetNextUserAllocPtr(i, nullptr); go && b != nullptr;
         b = OemMemGetNextUserAllocPtr(i, b)) {
      ++count;
      go = VisitLiveBlock(visit, ctx, i, FALSE, b);
    }
  }
  __MemReleaseMutex();
  return count;
}

namespace {
BOOL PrintOne(const MemLiveBlock* b, void* ctx) {
  UINT32 code = *static_cast<UINT32*>(ctx);
  SysDebugPrintf(code, "%s mem:0x%08x alloc size:%7d file name:%s line:%5d(0x%08x)\n",
                 b->bZone ? "Segre" : "Quickfit", MemAddr(b->pMem), (int)b->size, b->szFileName,
                 b->nLine, (UINT32)b->nLine);
  return TRUE;
}
}  // namespace

int MemTestPrintLeaks(UINT32 code) { return MemTestLeakWalk(PrintOne, &code); }

BOOL MemTestPoisoningOn() {
#if defined(__SANITIZE_ADDRESS__)
  return TRUE;
#else
  return FALSE;
#endif
}

int MemTestZoneBigBlocks() { return _OemSegAssignedBigBlocks(); }
int MemTestZonePeakBigBlocks() { return _OemSegPeakAssignedBigBlocks(); }
