// Traced allocation layer of the memory manager and its component: the
// TMemMgr object with its EMemMgr table, MemDispatch (creation of the heaps
// and the zone, re-initialising and cleaning a heap), the heap lock
// "MemMgrMutex", the traced calls that put a 12-byte header (file, line,
// size) in front of and a guard byte 0xE1 behind every block, and the
// out-of-memory notification.
//
// Below sit the quick-fit heap (MemQuickFit.cpp) and the small-block zone
// (MemSegZone.cpp); the lock comes from the OS layer once it reports itself
// initialised. Every block handed back is first checked to be allocated, so
// a double or foreign free is reported without touching freed memory.
#include <cstring>

#include "MemMgrPriv.h"
#include "OsAL.h"

namespace {

const EMemMgr gEMemMgr = {
    MemAddRef,
    MemRelease,
    MemDispatch,
    MemVirtualAlloc,
    MemVirtualFree,
    MemVirtualGetAvailableSize,
    MemAllocTraceEx,
    MemFreeTraceEx,
    MemCallocTraceEx,
    MemReAllocTraceEx,
    MemGetAvailableSizeEx,
    MemGetStatEx,
};

// Heap parameters kept from DLL_CREATE for re-initialisation.
struct MemKeptParams {
  UINT32 start[HEAP_COUNT_MAX];
  UINT32 size[HEAP_COUNT_MAX];
  int count;
};
MemKeptParams gMemKept;
BOOL gMemHaveParams;

HMutex gSavedMutex = HOBJ_NOT_CREATED;
BOOL gMemMutexDisabled;
MemOutOfMemoryNotifier gMemOomNotifier;
const MemDllSeam* gMemDllSeam;

inline bool HeapIndexOk(int iHeap) { return iHeap >= 0 && iHeap < HEAP_COUNT_MAX; }
inline UINT32 TotalOf(int iHeap) { return memMgr.heapState[iHeap].MemStat.totalHeapSize; }

// Writes header and guard of a traced block of n user bytes at block b.
inline void* MakeTraced(UINT8* b, size_t n, const char* file, int line) {
  MemAllocInfo info;
  info.pszFileName = _MemFileNameRef(file);
  info.nLine = (UINT32)line & ~1u;
  info.nAllocSize = (UINT32)(n + MEM_TRACE_OVERHEAD) & MEM_ALLOC_SIZE_MASK;
  memcpy(b, &info, sizeof info);
  b[MEM_ALLOC_INFO_SIZE + n] = MEM_GUARD_BYTE;
  return b + MEM_ALLOC_INFO_SIZE;
}

inline const MemAllocInfo* InfoOf(const void* user) {
  return reinterpret_cast<const MemAllocInfo*>(static_cast<const UINT8*>(user) -
                                               MEM_ALLOC_INFO_SIZE);
}

// An allocation of size bytes is logged: above MemoryThreshold KB, or above
// 1 MB when no threshold is set. Inline, so the allocations below it, nearly
// all, pay one comparison and no call.
inline bool IsLarge(size_t size) {
  return size > (MemoryThreshold != 0 ? (size_t)MemoryThreshold * 1024 : (size_t)0x100000);
}

void LogLarge(size_t size, void* b, const char* file, int line) {
  if (MemoryThreshold != 0)
    MEM_DEBUG(MEM_CODE_EXC, "__MemAllocForDebugHeap: Allocate %dKbytes (0x%x) (file %s, line %d)\n",
              (int)(size / 1024), MemAddr(b), file, line);
  else
    MEM_DEBUG(MEM_CODE_EXC, "__MemAllocForDebugHeap: Allocate %dKbytes (file %s, line %d)\n",
              (int)(size / 1024), file, line);
}

void* __MemAllocForDebugHeap(int iHeap, size_t size, const char* file, int line) {
  if (size > TotalOf(iHeap)) {
    _SysSaveAssertMsg("iHeap = %d, size = %d, file=%s, line=%d", iHeap, (int)size, file, line);
    REQUIRE_TEXT(FALSE, "size <= memMgr.heapState[iHeap].MemStat.totalHeapSize");
    return nullptr;
  }
  if (size == 0) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC), "trying Zero Size MemAlloc (%s, %d)\n", file, line);
    return nullptr;
  }
  if (_MemTestShouldFail()) return nullptr;
  UINT8* b = static_cast<UINT8*>(OemMemAlloc(iHeap, (UINT32)(size + MEM_TRACE_OVERHEAD)));
  if (b == nullptr) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
              "__MemAllocForDebugHeap: Allocated memory is NULL(file %s, line %d)\n", file, line);
    return nullptr;
  }
  if (IsLarge(size)) LogLarge(size, b, file, line);
  return MakeTraced(b, size, file, line);
}

void* __MemCallocForDebugHeap(int iHeap, size_t count, size_t elemSize, const char* file,
                              int line) {
  UINT32 total = TotalOf(iHeap);
  if (count > total || elemSize > total) return nullptr;
  // count * elemSize in 64 bits: a product that wraps 32 bits is a request
  // far above any heap, never a small block.
  UINT64 product = (UINT64)count * elemSize;
  if (product > total) return nullptr;
  if (_MemTestShouldFail()) return nullptr;
  UINT8* b = static_cast<UINT8*>(OemMemCalloc(iHeap, (UINT32)product + MEM_TRACE_OVERHEAD, 1));
  if (b == nullptr) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
              "__MemCallocForDebugHeap: Callocated memory is NULL(file %s, line %d)\n", file, line);
    return nullptr;
  }
  if (IsLarge((size_t)product)) LogLarge((size_t)product, b, file, line);
  return MakeTraced(b, (size_t)product, file, line);
}

enum MemCall { MEM_CALL_ALLOC, MEM_CALL_CALLOC, MEM_CALL_REALLOC };  // indexes kCallName

// What the traced calls do when they return NULL (a zero size or a full
// heap): at a debug level above 0, the heap's statistics (and at the high
// level its list of live blocks, to the debug file), then the failure
// message and an assertion; at level 0 only the message, on the debug output.
void MemReportFailure(MemCall call, int iHeap, size_t size, const char* file, int line) {
  int level = MemDebugLevel();
  if (level > 0) {
    __MemPrintStat(MEM_CODE_EXC, iHeap);
    if (level == SYS_DEBUG_LEVEL_HIGH && size != 0) {
      _SysSetDebugOutput(SYS_DEBUG_OUTPUT_FILE);
      _MemGetCurrentlyAllocatedMemListEx(MEM_CODE_EXC, iHeap);
      _SysSetDebugOutput(SYS_DEBUG_OUTPUT_UART);
    }
  }
  // The traced call that failed, as its message names it.
  static const char* const kCallName[] = {"MemAllocTraceEx", "MemCallocTraceEx",
                                          "MemReAllocTraceEx"};
  const char* name = kCallName[call];
  if (level == 0)
    MEM_DEBUG(MEM_CODE_EXC, "%s: Zero size alloc or memory full - size %d file %s, line %d\n", name,
              (int)size, file, line);
  else
    _SysSaveAssertMsg("%s: Zero size alloc or memory full - size %d file %s, line %d\n", name,
                      (int)size, file, line);
  if (level > 0) ASSERT_TEXT(FALSE, "FALSE");
}

// The guard behind a live block's user bytes; reports a broken one.
bool GuardIntact(const void* user, const char* file, int line, bool reallocating) {
  const MemAllocInfo* info = InfoOf(user);
  UINT32 n = (info->nAllocSize & MEM_ALLOC_SIZE_MASK) - MEM_TRACE_OVERHEAD;
  if (static_cast<const UINT8*>(user)[n] == MEM_GUARD_BYTE) return true;
  if (reallocating)
    _SysSaveAssertMsg(
        "Memory overflow is detected while reallocating (0x%x)(\"%s\":%d).\nThis memory was "
        "allocated at (\"%s\":%d size = %d).\n",
        MemAddr(user), file, line, _MemFileNameOf(info->pszFileName), (int)info->nLine, (int)n);
  else
    _SysSaveAssertMsg(
        "Memory overflow is detected while freeing (0x%x)(\"%s\":%d).\nThis memory was allocated "
        "at (\"%s\":%d size = %d).\n",
        MemAddr(user), file, line, _MemFileNameOf(info->pszFileName), (int)info->nLine, (int)n);
  ASSERT_TEXT(FALSE, "FALSE");
  return false;
}

void __MemFreeForDebugHeap(int iHeap, void* pMem, const char* file, int line) {
  UINT8* b = static_cast<UINT8*>(pMem) - MEM_ALLOC_INFO_SIZE;
  // Whatever the level, a block that is not allocated is reported and left
  // alone: freeing it again would corrupt the lists.
  if (!OemMemFreedStatusCheck(iHeap, b, file, line)) return;
  if (MemDebugLevel() > 0) GuardIntact(pMem, file, line, false);
  if (MemoryThreshold != 0) {
    UINT32 n = _MemGetAllocSize(pMem);
    if (n > MemoryThreshold * 1024)
      MEM_DEBUG(MEM_CODE_EXC, "__MemFreeForDebugHeap : Free %dKbytes (0x%x)  (file %s, line %d)\n",
                (int)(n / 1024), MemAddr(pMem), file, line);
  }
  OemMemFree(iHeap, b, file, line);
}

// The out-of-memory notification is due: HEAP_APP exists, has less than
// MEM_OUT_OF_MEMORY_LIMIT free and the flag is clear. Inline: every traced
// allocation asks, and the answer is almost always no.
inline bool OutOfMemoryDue() {
  const MemStat& st = memMgr.heapState[HEAP_APP].MemStat;
  return st.totalHeapSize != 0 && !bCheckOutOfMemory &&
         st.totalHeapSize - st.currentlyAllocatedMemSize < MEM_OUT_OF_MEMORY_LIMIT;
}

// Sends the notification; the traced calls ask OutOfMemoryDue first.
void __MemCheckOutOfMemory() {
  const MemStat& st = memMgr.heapState[HEAP_APP].MemStat;
  UINT32 freeBytes = st.totalHeapSize - st.currentlyAllocatedMemSize;
  MEM_DEBUG(MEM_CODE_EXC, "__MemCheckOutOfMemory : send OutOfMemory Notify, RemainSize=%.1fM\n",
            freeBytes / (1024.0 * 1024.0));
  bCheckOutOfMemory = TRUE;
  nLastTick = SysGetTick();
  if (gMemOomNotifier != nullptr) gMemOomNotifier(EM_NOTIFY_OUT_OF_MEMORY);
}

BOOL _MemInit(int iHeap, UINT32 start, UINT32 size) {
  if (!OemMemInit(iHeap, start, size)) return FALSE;
  gMemMgrVer = 2;
  if (gSegLargestBlockSize != SEG_BIG_BLOCK_SIZE) {
    _SysSaveAssertMsg("_MemInit: gSegLargestBlockSize(%d) != SegHeapLargestBlockSize(%d)\n",
                      (int)gSegLargestBlockSize, (int)SEG_BIG_BLOCK_SIZE);
    ASSERT_TEXT(FALSE, "FALSE");
  }
  return TRUE;
}

}  // namespace

// The component object; hMutex holds -2 (no lock) until the OS layer is up.
TMemMgr memMgr = {nullptr, 0, 0, {}, {}, HOBJ_NOT_CREATED};
UINT32 MemoryThreshold;
BOOL bCheckOutOfMemory;
UINT32 nLastTick;
int gMemMgrVer;
BOOL gbInMemMgrContext;
int gMemCallDepth;  // traced calls holding the heap (MemHeapHold)
int gMemCallLevel;  // the debug level the outermost of them read

// ---- Heap lock ------------------------------------------------------------------------
void _MemCreateHeapLock() {
  while (memMgr.hMutex == HOBJ_NOT_CREATED && !gMemMutexDisabled &&
         SysGetModuleStatus(MID_OSAL) == SYS_MODULE_STATUS_INITIALIZED) {
    HMutex h = OsCreateMutexEx("MemMgrMutex", MID_MEMMGR);
    if (h == INVALID_HOBJ) {
      _SysSaveAssertMsg("MemMgrMutex creation is failed!!!");
      ASSERT_TEXT(FALSE, "(pSelf->hMutex != INVALID_HOBJ)");
      break;  // run unlocked and try again on the next call
    }
    memMgr.hMutex = h;
  }
}

void _MemDisableMutex(BOOL bOn) {
  if (bOn) {
    if (gMemMutexDisabled) return;
    gSavedMutex = memMgr.hMutex;
    memMgr.hMutex = HOBJ_NOT_CREATED;
    gMemMutexDisabled = TRUE;  // no new mutex is created meanwhile
  } else {
    if (!gMemMutexDisabled) return;
    memMgr.hMutex = gSavedMutex;
    gMemMutexDisabled = FALSE;
  }
}

// ---- Component ----------------------------------------------------------------------------
UINT32 MemAddRef() { return ++memMgr.refCount; }
UINT32 MemRelease() { return --memMgr.refCount; }

BOOL MemDispatch(UINT32 action, ULONG p1, ULONG, void* pParam3) {
  switch (action) {
    case DLL_CREATE: {
      static const UINT32 kStart[1] = {MEM_APP_HEAP_START_ADDR};
      static const UINT32 kSize[1] = {MEM_APP_HEAP_SIZE};
      // Without parameters the product's one heap is created.
      const MemCreateParams defaults = {kStart, kSize, 1};
      const MemCreateParams* params =
          pParam3 != nullptr ? static_cast<const MemCreateParams*>(pParam3) : &defaults;
      if (!REQUIRE(params->heapCount >= 0 && params->heapCount <= HEAP_COUNT_MAX)) return FALSE;
      gMemKept.count = params->heapCount;
      for (int i = 0; i < params->heapCount; ++i) {
        gMemKept.start[i] = params->pHeaps[i];
        gMemKept.size[i] = params->heapSizes[i] & ~1u;
      }
      gMemHaveParams = TRUE;
      memMgr.hMutex = HOBJ_NOT_CREATED;
      gMemMutexDisabled = FALSE;
      bCheckOutOfMemory = FALSE;
      if (!REQUIRE_TEXT(OemMemMapInit(), "OemMemMapInit()")) return FALSE;
      for (int i = 0; i < HEAP_COUNT_MAX; ++i) memset(&memMgr.heapState[i], 0, sizeof(HeapState));
      for (int i = 0; i < params->heapCount; ++i)
        if (!_MemInit(i, gMemKept.start[i], gMemKept.size[i])) return FALSE;
      OemSegMemInit(OemMemMapHostBase(MEMMAP_REGION_NIMB_SEG_HEAP), NIMB_SEG_HEAP_SIZE);
      memMgr.pVtblEMemMgr = &gEMemMgr;
      _MemRegisterBlockPrinter();
      SysRegisterClass(nullptr, CID_MEMMGR, &memMgr);
      return TRUE;
    }
    case DLL_DELETE:
      __MemCheckMBInfoEx(0);
      __MemDestroyMBInfoEx(0);
      SysUnregisterClass(nullptr, CID_MEMMGR);
      return TRUE;
    case MEM_DISPATCH_REINIT_HEAP: {
      if (!ASSERT_TEXT(gMemHaveParams, "pCreateParams != NULL")) return FALSE;
      int iHeap = (int)(LONG)p1;
      if (!REQUIRE_TEXT(0 <= iHeap && iHeap < HEAP_COUNT_MAX,
                        "0 <= iHeap && iHeap < HEAP_COUNT_MAX"))
        return FALSE;
      if (!REQUIRE_TEXT(iHeap < gMemKept.count, "iHeap < pCreateParams->heapCount")) return FALSE;
      __MemAcquireMutex();
      OemSegMemCleanupHeap(iHeap);
      BOOL ok = _MemInit(iHeap, gMemKept.start[iHeap], gMemKept.size[iHeap]);
      __MemReleaseMutex();
      return ok;
    }
    case MEM_DISPATCH_CLEAN_HEAP: {
      int iHeap = (int)(LONG)p1;
      if (!REQUIRE_TEXT((0 <= iHeap && iHeap < HEAP_COUNT_MAX),
                        "(0 <= iHeap && iHeap < HEAP_COUNT_MAX)"))
        return FALSE;
      __MemAcquireMutex();
      __MemCheckMBInfoEx(iHeap);
      OemSegMemCleanupHeap(iHeap);
      __MemReleaseMutex();
      return TRUE;
    }
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// ---- Traced calls --------------------------------------------------------------------------
void* MemAllocTraceEx(int iHeap, size_t size, const char* szFileName, int nLine) {
  if (!REQUIRE(HeapIndexOk(iHeap))) return nullptr;
  MemHeapHold hold(MemDebugLevel());
  void* p = __MemAllocForDebugHeap(iHeap, size, szFileName, nLine);
  if (p != nullptr)
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
              "MemAllocTraceEx: 0x%X = MemAllocEx(%d,%d) (file %s, line %d)\n", MemAddr(p), iHeap,
              (int)size, szFileName, nLine);
  else
    MemReportFailure(MEM_CALL_ALLOC, iHeap, size, szFileName, nLine);
  hold.Release();
  if (OutOfMemoryDue()) __MemCheckOutOfMemory();
  return p;
}

void* MemCallocTraceEx(int iHeap, size_t count, size_t elemSize, const char* szFileName,
                       int nLine) {
  if (!REQUIRE(HeapIndexOk(iHeap))) return nullptr;
  MemHeapHold hold(MemDebugLevel());
  void* p = __MemCallocForDebugHeap(iHeap, count, elemSize, szFileName, nLine);
  if (p != nullptr)
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
              "MemCallocTraceEx: 0x%X = MemCalloc(%d,%d,%d) (file %s, line %d)\n", MemAddr(p),
              iHeap, (int)count, (int)elemSize, szFileName, nLine);
  else
    MemReportFailure(MEM_CALL_CALLOC, iHeap, count * elemSize, szFileName, nLine);
  hold.Release();
  if (OutOfMemoryDue()) __MemCheckOutOfMemory();
  return p;
}

namespace {

// MemReAllocTraceEx once the watchdog is seen to.
void* ReAllocTraced(int iHeap, void* pMem, size_t size, const char* szFileName, int nLine) {
  if (pMem != nullptr && !__MemCheckValidHeapRange(iHeap, pMem, szFileName, nLine)) return nullptr;
  MemHeapHold hold(MemDebugLevel());
  void* p = nullptr;
  // __MemReAllocForDebugHeap
  if (size <= TotalOf(iHeap) && !_MemTestShouldFail()) {
    UINT8* b = pMem != nullptr ? static_cast<UINT8*>(pMem) - MEM_ALLOC_INFO_SIZE : nullptr;
    // A block that is no longer allocated is reported, never reused or copied.
    bool live = b == nullptr || OemMemFreedStatusCheck(iHeap, b, szFileName, nLine);
    if (live && b != nullptr && MemDebugLevel() > 0) GuardIntact(pMem, szFileName, nLine, true);
    if (live) {
      UINT8* nb = static_cast<UINT8*>(
          OemMemReAlloc(iHeap, b, (UINT32)(size + MEM_TRACE_OVERHEAD), szFileName, nLine));
      if (nb == nullptr)
        MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
                  "__MemReAllocForDebugHeap: ReAllocated memory is NULL(file %s, line %d)\n",
                  szFileName, nLine);
      else
        p = MakeTraced(nb, size, szFileName, nLine);
    }
  }
  if (p != nullptr)
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_ALLOC),
              "MemReAllocTraceEx: 0x%X = MemReAlloc(%d,0x%X,%d) (file %s, line %d)\n", MemAddr(p),
              iHeap, MemAddr(pMem), (int)size, szFileName, nLine);
  else
    MemReportFailure(MEM_CALL_REALLOC, iHeap, size, szFileName, nLine);
  hold.Release();
  if (OutOfMemoryDue()) __MemCheckOutOfMemory();
  return p;
}

}  // namespace

void* MemReAllocTraceEx(int iHeap, void* pMem, size_t size, const char* szFileName, int nLine) {
  if (!REQUIRE(HeapIndexOk(iHeap))) return nullptr;
  // While the module loader's watchdog module is accessible, the calling
  // task's watchdog is held off for the whole call and resumed on the way
  // out, whichever way that is, when this call was the one that paused it.
  const MemDiagSeam* diag = nullptr;
  bool resume = false;
  if (gMemDllSeam != nullptr && gMemDllSeam->isAccessible != nullptr &&
      (diag = _MemGetDiagSeam()) != nullptr && diag->pauseWatchdog != nullptr &&
      gMemDllSeam->isAccessible(gMemDllSeam->watchdogPauseModule))
    resume = diag->pauseWatchdog(szFileName, nLine) && diag->resumeWatchdog != nullptr;
  void* p = ReAllocTraced(iHeap, pMem, size, szFileName, nLine);
  if (resume) diag->resumeWatchdog();
  return p;
}

void MemFreeTraceEx(int iHeap, void* pMem, const char* szFileName, int nLine) {
  const int level = MemDebugLevel();  // read once for the call
  MEM_DEBUG_IF(MemDebugOn(level), MEM_CODE(DBG_MEMMGR_FREE),
               "MemFreeTraceEx: MemFreeEx(%d,0x%X) (file %s, line %d)\n", iHeap, MemAddr(pMem),
               szFileName, nLine);
  if (pMem == nullptr) return;
  if (!REQUIRE(HeapIndexOk(iHeap))) return;
  MemHeapHold hold(level);
  if (__MemCheckValidHeapRange(iHeap, pMem, szFileName, nLine))
    __MemFreeForDebugHeap(iHeap, pMem, szFileName, nLine);
}

void MemFreeTraceMultiHeap(void* pMem, const char* szFileName, int nLine) {
  if (pMem == nullptr) {
    MEM_DEBUG(MEM_CODE(DBG_MEMMGR_FREE),
              "MemFreeTraceMultiHeap: Try to free NULL pointer (file %s, line %d)\n", szFileName,
              nLine);
    return;
  }
  const int level = MemDebugLevel();  // read once for the call
  MEM_DEBUG_IF(MemDebugOn(level), MEM_CODE(DBG_MEMMGR_FREE),
               "MemFreeTraceMultiHeap: MemFreeEx(0x%X) (file %s, line %d)\n", MemAddr(pMem),
               szFileName, nLine);
  MemHeapHold hold(level);
  // The zone lies outside the heap window, so no heap holds its blocks:
  // asking it first answers as the heaps-then-zone order does, and spares
  // most frees (the small blocks) the walk over the heaps.
  if (_SegZoneHolds(pMem)) {
    // A block already back in the zone has no owner: its heap-0 check
    // reports the double free.
    int owner = OemSegMemGetHeapIDByAddr(static_cast<UINT8*>(pMem) - MEM_ALLOC_INFO_SIZE);
    __MemFreeForDebugHeap(HeapIndexOk(owner) ? owner : HEAP_APP, pMem, szFileName, nLine);
    return;
  }
  for (int i = 0; i < HEAP_COUNT_MAX; ++i) {
    if (_OemMemInHeap(i, pMem)) {
      __MemFreeForDebugHeap(i, pMem, szFileName, nLine);
      return;
    }
  }
  // SDRAM outside the heaps: a block of the baseband's kernel heap carries
  // its magic 8 bytes in front.
  UINT32 t = MemAddr(pMem);
  if (OemDevCpuIsPhysicalAddr(t) && !(t >= NIMB_HEAP_START_ADDR && t < NIMB_HEAP_END_ADDR) &&
      OemMemMapToTarget(static_cast<UINT8*>(pMem) - 8) == t - 8) {
    UINT32 magic;
    memcpy(&magic, static_cast<UINT8*>(pMem) - 8, sizeof magic);
    if (magic == MEM_KERNEL_HEAP_MAGIC) {
      _SysSaveAssertMsg("MemFreeTraceMultiHeap: pMem(0x%08x) is kernel heap freed from \"%s\":%d\n",
                        t, szFileName, nLine);
      ASSERT_TEXT(FALSE, "FALSE");
      return;
    }
  }
  hold.Release();
  _SysSaveAssertMsg(
      "__MemFreeTraceMultiHeap : Input address out of heap range(0x%X)(file %s, line %d)\n",
      t != 0 ? t : (UINT32) reinterpret_cast<uintptr_t>(pMem), szFileName, nLine);
  REQUIRE_TEXT(FALSE, "FALSE");
}

UINT32 _MemGetAllocSize(const void* pMem) {
  if (pMem == nullptr) return 0;
  return (InfoOf(pMem)->nAllocSize & MEM_ALLOC_SIZE_MASK) - MEM_TRACE_OVERHEAD;
}

UINT32 MemGetAvailableSizeEx(int iHeap) {
  if (!REQUIRE(HeapIndexOk(iHeap))) return 0;
  __MemAcquireMutex();
  UINT32 result = 0;
  HeapState& h = memMgr.heapState[iHeap];
  if (h.MemStat.totalHeapSize != 0) {
    for (int i = BIN_COUNT_MAX - 1; i >= 0; --i) {
      UINT32 first = h.binTable[i].header.pForward;
      if (first >= NIMB_HEAP_START_ADDR && first < NIMB_HEAP_END_ADDR) {
        const MallocChunk* c = static_cast<const MallocChunk*>(OemMemMapToHost(first));
        result = (c->size & ~PREV_INUSE_BIT) - 24;
        break;
      }
    }
  }
  __MemReleaseMutex();
  return result;
}

MemStat* MemGetStatEx(int iHeap) {
  if (!REQUIRE(HeapIndexOk(iHeap))) return nullptr;
  MemStat* st = &memMgr.heapState[iHeap].MemStat;
  if (_SysIsExceptionState() && st->totalHeapSize != 0) st->fragLevel = _MemGetFragLevel(iHeap);
  return st;
}

void MemSetIsOutOfMemory(BOOL b) { bCheckOutOfMemory = b; }
BOOL MemGetIsOutOfMemory() { return bCheckOutOfMemory; }
void __MemSetThreshold(UINT32 kb) { MemoryThreshold = kb; }
void _MemSetOutOfMemoryNotifier(MemOutOfMemoryNotifier notifier) { gMemOomNotifier = notifier; }
void _MemSetDllSeam(const MemDllSeam* seam) { gMemDllSeam = seam; }
UINT32 _MemGetOutOfMemoryTick() { return nLastTick; }

int _MemIsHeapAddr(const void* p) {
  if (OemSegMemIsInSegZoneByAddr(p)) return 5;
  for (int i = 0; i < HEAP_COUNT_MAX; ++i)
    if (_OemMemInHeap(i, p)) return i;
  return -1;
}

BOOL __MemCheckValidHeapRange(int iHeap, const void* p, const char* file, int line) {
  if (HeapIndexOk(iHeap) && (_SegZoneHolds(p) || _OemMemInHeap(iHeap, p))) return TRUE;
  UINT32 t = MemAddr(p);
  _SysSaveAssertMsg("pMem = 0x%08X, iHeap = %d",
                    t != 0 ? t : (UINT32) reinterpret_cast<uintptr_t>(p), iHeap);
  _SysAssertReport(ASSERTION_ASSERT, "SysAssert", "Invalid Heap Range", file, line);
  return FALSE;
}

int _MemSetUserDefineHeapSize(int x) { return x; }
int _MemGetUserDefineHeapSize() { return 0; }

// ---- Kernel-aligned blocks ----------------------------------------------------------------
void* MemKernelAllocTraceEx(size_t size, BOOL bCacheable, UINT32 alignSize, const char* file,
                            int line) {
  UINT32 align = alignSize != 0 ? alignSize : MEM_KERNEL_PAD_SIZE;
  if (!REQUIRE_TEXT((align & (align - 1)) == 0 && align <= 0x100000, "alignment is a power of two"))
    return nullptr;
  if (!bCacheable)
    while (size + align <= 512) align *= 2;
  UINT8* block = static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, size + align + 76, file, line));
  if (block == nullptr) return nullptr;
  uintptr_t r = (reinterpret_cast<uintptr_t>(block) + align + 11) & ~(uintptr_t)(align - 1);
  UINT32* words = reinterpret_cast<UINT32*>(r) - 3;
  words[0] = 0;
  words[1] = MEM_KERNEL_HEAP_MAGIC;
  words[2] = (UINT32)(r - reinterpret_cast<uintptr_t>(block));
  return reinterpret_cast<void*>(r);
}

void* MemKernelAllocTrace(size_t size, const char* file, int line) {
  return MemKernelAllocTraceEx(size, FALSE, MEM_KERNEL_PAD_SIZE, file, line);
}

BOOL MemIsPhysicalAddr(const void* p) {
  if (p == nullptr || _MemIsHeapAddr(p) < 0) return FALSE;
  const UINT8* w = static_cast<const UINT8*>(p) - 8;
  if (MEM_IS_POISONED(w)) return FALSE;
  UINT32 magic;
  memcpy(&magic, w, sizeof magic);
  return magic == MEM_KERNEL_HEAP_MAGIC ? TRUE : FALSE;
}

void MemKernelFreeTrace(void* p, const char* file, int line) {
  if (p == nullptr) return;
  if (!MemIsPhysicalAddr(p)) {
    UINT32 t = MemAddr(p);
    _SysSaveAssertMsg("MemKernelFreeTrace: pMem(0x%08x) is not kernel heap freed from \"%s\":%d\n",
                      t != 0 ? t : (UINT32) reinterpret_cast<uintptr_t>(p), file, line);
    ASSERT_TEXT(FALSE, "FALSE");
    return;
  }
  UINT32* words = static_cast<UINT32*>(p) - 3;
  UINT32 distance = words[2];
  words[1] = 0;
  MemFreeTraceEx(HEAP_APP, static_cast<UINT8*>(p) - distance, file, line);
}

void* MemKernelReAllocTraceEx(void* p, size_t size, BOOL bCacheable, UINT32 alignSize,
                              const char* file, int line) {
  void* q = MemKernelAllocTraceEx(size, bCacheable, alignSize, file, line);
  if (q == nullptr || p == nullptr) return q;
  if (MemIsPhysicalAddr(p)) {
    UINT32 distance = (static_cast<UINT32*>(p) - 3)[2];
    UINT32 old = _MemGetAllocSize(static_cast<UINT8*>(p) - distance) - distance;
    memcpy(q, p, old < size ? old : size);
  }
  MemKernelFreeTrace(p, file, line);
  return q;
}

void* MemKernelReAllocTrace(void* p, size_t size, const char* file, int line) {
  return MemKernelReAllocTraceEx(p, size, FALSE, MEM_KERNEL_PAD_SIZE, file, line);
}
