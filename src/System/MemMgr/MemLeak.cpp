// Leak reports of the memory manager: the mark ranges, the conservative
// leak scan that marks every traced block whose user pointer some word of
// live memory holds, the block lists with leak marks, the marking and
// unmarking of whole heaps, and the reports over the block-info registry
// that the failure paths and the shutdown call.
//
// Live memory on this host is more than the target regions of the mark
// ranges: the kernel tasks' host stacks and the program's own writable
// data hold references too, so the scan also reads every range registered
// with the system base (SysHostRange.h). Host references are pointer-sized
// words, read at pointer alignment. The heap window and the small-block
// zone are read block by block (the user bytes of allocated blocks): their
// free memory holds no references, and AddressSanitizer keeps it poisoned.
// Every other range is read only where AddressSanitizer allows it (global
// and stack redzones are skipped). Target regions the memory map does not
// back on this host are not read.
//
// Relies on the quick-fit and zone walkers, the memory map, the system
// base's host ranges and symbols, and the heap lock.
#include <cstring>

#include "MemMgrPriv.h"
#include "SysCrash.h"
#include "SysHostRange.h"

namespace {

constexpr UINT32 EXC = MEM_CODE_EXC;

// The RAM regions of the target the scan reads (end exclusive).
const MemMarkRange kMarkRanges[MEM_MARK_RANGE_COUNT] = {
    {0x82800000u, 0x83100000u},  // APP_NOINT
    {0x81C00000u, 0x82800000u},  // APP_ZI
    {0x81A00000u, 0x81C00000u},  // APP_RAM
    {0x81700000u, 0x81A00000u},  // PROTECTED_ZI_REGION
    {0x83900000u, 0x87D00000u},  // the heap window
    {0x87D00000u, 0x87FE1000u},  // the small-block zone
    {0x83100000u, 0x83300000u},  // TASK_MEM
};

const MemDiagSeam* gDiagSeam = nullptr;

MemAllocInfo* InfoOf(void* block) { return static_cast<MemAllocInfo*>(block); }
UINT8* UserOf(void* block) { return static_cast<UINT8*>(block) + MEM_ALLOC_INFO_SIZE; }
UINT32 UserSizeOf(const void* block) {
  return (static_cast<const MemAllocInfo*>(block)->nAllocSize & MEM_ALLOC_SIZE_MASK) -
         MEM_TRACE_OVERHEAD;
}

bool Readable(uintptr_t p, size_t n) {
#if defined(__SANITIZE_ADDRESS__)
  return __asan_region_is_poisoned(reinterpret_cast<void*>(p), n) == nullptr;
#else
  (void)p;
  (void)n;
  return true;
#endif
}

// Marks the block whose user pointer is v, if any.
void MarkValue(uintptr_t v) {
  if (v == 0 || (v & 3) != 0) return;
  void* p = reinterpret_cast<void*>(v);
  for (int i = 0; i < HEAP_COUNT_MAX; ++i) {
    if (_OemMemHeapHost(i) == nullptr || !_OemMemInHeap(i, p)) continue;
    // Blocks in address order up to the first one at or beyond v: only an
    // exact user pointer counts.
    for (void* b = OemMemGetNextUserAllocPtr(i, nullptr); b != nullptr;
         b = OemMemGetNextUserAllocPtr(i, b)) {
      const uintptr_t user = reinterpret_cast<uintptr_t>(UserOf(b));
      if (user == v) {
        InfoOf(b)->nLine |= 1u;
        return;
      }
      if (reinterpret_cast<uintptr_t>(b) > v) return;
    }
    return;
  }
  if (pSegHeap != nullptr && OemSegMemIsInSegZoneByAddr(p)) OemSegMemMarkEx(p);
}

// Reads every pointer-aligned word of [lo, hi) that may be read.
void ScanHost(uintptr_t lo, uintptr_t hi) {
  constexpr uintptr_t kWord = sizeof(uintptr_t);
  constexpr uintptr_t kChunk = 512;
  lo = (lo + kWord - 1) & ~(kWord - 1);
  while (lo + kWord <= hi) {
    uintptr_t end = lo + kChunk < hi ? lo + kChunk : hi & ~(kWord - 1);
    if (Readable(lo, end - lo)) {
      for (uintptr_t p = lo; p + kWord <= end; p += kWord)
        MarkValue(*reinterpret_cast<const uintptr_t*>(p));
    } else {
      for (uintptr_t p = lo; p + kWord <= end; p += kWord)
        if (Readable(p, kWord)) MarkValue(*reinterpret_cast<const uintptr_t*>(p));
    }
    lo = end;
  }
}

// The user bytes of every allocated block of the zone and the heaps.
void ScanBlocks() {
  if (pSegHeap != nullptr)
    for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); b != nullptr;
         b = OemSegMemGetNextUserAllocPtr(b)) {
      const uintptr_t user = reinterpret_cast<uintptr_t>(UserOf(b));
      ScanHost(user, user + UserSizeOf(b));
    }
  for (int i = 0; i < HEAP_COUNT_MAX; ++i) {
    if (_OemMemHeapHost(i) == nullptr) continue;
    for (void* b = OemMemGetNextUserAllocPtr(i, nullptr); b != nullptr;
         b = OemMemGetNextUserAllocPtr(i, b)) {
      const uintptr_t user = reinterpret_cast<uintptr_t>(UserOf(b));
      ScanHost(user, user + UserSizeOf(b));
    }
  }
}

bool IsHeapRange(const MemMarkRange& r) {
  return r.startAddr >= NIMB_HEAP_START_ADDR &&
         r.endAddr <= NIMB_SEG_HEAP_START_ADDR + NIMB_SEG_HEAP_SIZE;
}

// The host memory behind a target range, page by page where it is backed.
void ScanTarget(const MemMarkRange& r) {
  for (UINT32 a = r.startAddr; a < r.endAddr;) {
    const UINT32 pageEnd = (a | (MEMMAP_PAGE_SIZE - 1)) + 1;
    const UINT32 end = pageEnd < r.endAddr && pageEnd != 0 ? pageEnd : r.endAddr;
    void* host = OemMemMapToHost(a);
    if (host != nullptr) {
      const uintptr_t h = reinterpret_cast<uintptr_t>(host);
      ScanHost(h, h + (end - a));
    }
    a = end;
  }
}

// Sets the mark bit of every block referenced from live memory.
void MarkReferenced() {
  const MemMarkRange* ranges = nullptr;
  int count = 0;
  OemGetMemMarkRange(&ranges, &count);
  bool blocksDone = false;
  for (int i = 0; i < count; ++i) {
    if (IsHeapRange(ranges[i])) {
      if (!blocksDone) ScanBlocks();
      blocksDone = true;
      continue;
    }
    ScanTarget(ranges[i]);
  }
  // The host's own live memory. The calling task's stack is live only above
  // its current frame.
  static SysHostRange hostRanges[SYS_HOST_RANGE_MAX];
  const int n = _SysGetHostRanges(hostRanges, SYS_HOST_RANGE_MAX);
  const uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t ownLo = 0, ownHi = 0;
  const bool own = _SysGetCurrentHostStack(&ownLo, &ownHi);
  bool ownDone = false;
  for (int i = 0; i < n && i < SYS_HOST_RANGE_MAX; ++i) {
    const SysHostRange& r = hostRanges[i];
    if (own && r.kind == SYS_HOST_RANGE_STACK && frame >= r.start && frame < r.end) {
      ScanHost(frame, r.end);
      ownDone = true;
    } else {
      ScanHost(r.start, r.end);
    }
  }
  // The scanning task's stack, registered or not.
  if (own && !ownDone && frame >= ownLo && frame < ownHi) ScanHost(frame, ownHi);
}

void UnmarkAll(int iHeapOnly, bool zone) {
  if (zone && pSegHeap != nullptr) OemSegMemUnmark();
  for (int i = 0; i < HEAP_COUNT_MAX; ++i) {
    if ((iHeapOnly >= 0 && i != iHeapOnly) || _OemMemHeapHost(i) == nullptr) continue;
    for (void* b = OemMemGetNextUserAllocPtr(i, nullptr); b != nullptr;
         b = OemMemGetNextUserAllocPtr(i, b))
      InfoOf(b)->nLine &= ~1u;
  }
}

// One line of a block list.
void PrintBlock(UINT32 code, bool zone, void* b, int bShowOnlyLeakMem, int bShowAllocFunctionName) {
  const MemAllocInfo* info = InfoOf(b);
  const bool marked = (info->nLine & 1u) != 0;
  if (bShowOnlyLeakMem == 1 && marked) return;
  if (bShowOnlyLeakMem != 0 && bShowOnlyLeakMem != 1) return;
  const int line = (int)(info->nLine & ~1u);
  const char* file = _MemFileNameOf(info->pszFileName);
  char symbol[SYS_SYMBOL_NAME_SIZE];
  if (bShowAllocFunctionName == 1 && std::strcmp(file, MEM_FILE_LR) == 0) {
    _SysConvertAddrToSymbol(_SysCodeAddrToTarget(_MemLineToCodeAddr(line)), symbol);
    file = symbol;
  }
  SysDebugPrintf(code, "%s mem:0x%08x alloc size:%7d file name:%s line:%5d(0x%08x) %s\n",
                 zone ? "Segre" : "Quickfit", MemAddr(UserOf(b)), (int)UserSizeOf(b), file, line,
                 (UINT32)line, marked ? "" : "Leak");
}

void PrintUnmarked(UINT32 code, bool zone, void* b) {
  const MemAllocInfo* info = InfoOf(b);
  if ((info->nLine & 1u) != 0) return;
  const int line = (int)(info->nLine & ~1u);
  SysDebugPrintf(code, "%s mem:0x%08x alloc size:%7d file name:%s line:%5d(0x%08x)\n",
                 zone ? "Segre" : "Quick", MemAddr(UserOf(b)), (int)UserSizeOf(b),
                 _MemFileNameOf(info->pszFileName), line, (UINT32)line);
}

void PrintBlockInfoForTracker(UINT32 code, int key) {
  _MemPrintBlockInfo(code, (ULONG)(UINT32)key);
}

}  // namespace

void OemGetMemMarkRange(const MemMarkRange** ppRanges, int* pCount) {
  if (ppRanges != nullptr) *ppRanges = kMarkRanges;
  if (pCount != nullptr) *pCount = MEM_MARK_RANGE_COUNT;
}

void __MemUnMarkAllAllocMem() { UnmarkAll(-1, true); }

void _MemPrintAllocMemInfo(UINT32 code, int iHeap, int bShowOnlyLeakMem,
                           int bShowAllocFunctionName) {
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return;
  __MemAcquireMutex();
  __MemUnMarkAllAllocMem();
  MarkReferenced();
  if (pSegHeap != nullptr)
    for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); b != nullptr;
         b = OemSegMemGetNextUserAllocPtr(b))
      PrintBlock(code, true, b, bShowOnlyLeakMem, bShowAllocFunctionName);
  if (_OemMemHeapHost(iHeap) != nullptr)
    for (void* b = OemMemGetNextUserAllocPtr(iHeap, nullptr); b != nullptr;
         b = OemMemGetNextUserAllocPtr(iHeap, b))
      PrintBlock(code, false, b, bShowOnlyLeakMem, bShowAllocFunctionName);
  __MemReleaseMutex();
}

void _MemLeak() {
  SysDebugPrintf(EXC, "_MemLeak : Leak Check Start.. plz wait 3~5 seconds\n");
  __MemAcquireMutex();
  SysDebugPrintf(EXC,
                 "_MemGetCurrentlyAllocatedMemListEx: =============Currently Unmarked Memory Block "
                 "List============\n");
  _MemPrintAllocMemInfo(EXC, 0, 1, 0);
  SysDebugPrintf(EXC,
                 "_MemGetCurrentlyAllocatedMemListEx: =======The End of Currently Unmarked Memory "
                 "Block List=======\n");
  __MemReleaseMutex();
}

BOOL _MemIsBlockMarked(const void* pMem) {
  if (pMem == nullptr) return FALSE;
  const MemAllocInfo* info =
      reinterpret_cast<const MemAllocInfo*>(static_cast<const UINT8*>(pMem) - MEM_ALLOC_INFO_SIZE);
  return (info->nLine & 1u) != 0 ? TRUE : FALSE;
}

void _MemMark(int iHeap) {
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return;
  __MemAcquireMutex();
  if (iHeap == 0 && pSegHeap != nullptr)
    for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); b != nullptr;
         b = OemSegMemGetNextUserAllocPtr(b))
      InfoOf(b)->nLine |= 1u;
  if (_OemMemHeapHost(iHeap) != nullptr)
    for (void* b = OemMemGetNextUserAllocPtr(iHeap, nullptr); b != nullptr;
         b = OemMemGetNextUserAllocPtr(iHeap, b))
      InfoOf(b)->nLine |= 1u;
  __MemReleaseMutex();
}

void _MemUnmark(int iHeap) {
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return;
  __MemAcquireMutex();
  UnmarkAll(iHeap, true);
  __MemReleaseMutex();
}

void _MemPrintUnmarkedList(UINT32 code, int iHeap) {
  if (!REQUIRE(0 <= iHeap && iHeap < HEAP_COUNT_MAX)) return;
  __MemAcquireMutex();
  if (iHeap == 0 && pSegHeap != nullptr)
    for (void* b = OemSegMemGetNextUserAllocPtr(nullptr); b != nullptr;
         b = OemSegMemGetNextUserAllocPtr(b))
      PrintUnmarked(code, true, b);
  if (_OemMemHeapHost(iHeap) != nullptr)
    for (void* b = OemMemGetNextUserAllocPtr(iHeap, nullptr); b != nullptr;
         b = OemMemGetNextUserAllocPtr(iHeap, b))
      PrintUnmarked(code, false, b);
  __MemReleaseMutex();
}

// ---- Reports over the block-info registry (empty: no path fills it) --------------------------
void _MemGetMBOverflowStateEx(int, const char*, int) {
  MEM_DEBUG(EXC, "_MemGetMBOverflowStateEx: There is no memory leak\n");
}

BOOL __MemGetBlockInfo(int, const void*, const char*) { return FALSE; }

void _MemPrintBlockByIndex(UINT32 code, int iHeap, int index) {
  // The record pool behind an index is never created: no record to print.
  SysDebugPrintf(code, "_MemPrintBlockByIndex: There is no memory block record %d in Heap(%d)\n",
                 index, iHeap);
}

BOOL _MemCheckHeapAddr(const void* p, void** pStart, UINT32* pSize) {
  if (pStart != nullptr) *pStart = nullptr;
  if (pSize != nullptr) *pSize = 0;
  if (_SysGetDebugLevel() != SYS_DEBUG_LEVEL_HIGH ||
      SysGetModuleStatus(MID_MEMMGR) != SYS_MODULE_STATUS_INITIALIZED)
    return FALSE;
  // The registry is empty: no registered block holds any address.
  (void)p;
  return FALSE;
}

// ---- The diagnostics seam ---------------------------------------------------------------------
void _MemSetDiagSeam(const MemDiagSeam* seam) {
  gDiagSeam = seam;
  _MemRegisterBlockPrinter();
}

const MemDiagSeam* _MemGetDiagSeam() { return gDiagSeam; }

void _MemRegisterBlockPrinter() {
  if (gDiagSeam != nullptr && gDiagSeam->setRsrcPrinter != nullptr)
    gDiagSeam->setRsrcPrinter(MEM_DIAG_RSRC_MEM, PrintBlockInfoForTracker);
}
