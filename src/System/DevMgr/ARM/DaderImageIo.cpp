// Platform services of the two IMRC image decompressors: flash read through
// a read cache, temporary buffers, copy, fill and (for the resource image)
// sleep. One set per decompressor with the same design: the data image's
// (DaderFlashRead, DaderMemAlloc, DaderMemFree, DaderMemcpy, DaderMemset)
// and the resource image's (DaderVAviv_Read_Nand over
// __DaderVAviv_Read_Nand, DaderVAviv_MemAlloc, DaderVAviv_MemFree,
// DaderVAviv_Memcpy, DaderVAviv_Memset, DaderVAviv_Sleep).
//
// Read cache: 6,144 bytes (three 2,048-byte NAND pages) starting at a
// multiple of 2,048, empty until its first load. A request inside the
// window is copied from it; a request over 4,096 bytes goes straight to the
// flash and leaves the window as it is; any other request copies the
// window's part first (a partial hit) and reloads the window from the first
// byte not yet copied, rounded down to 2,048. Every read runs under the
// flash mutex, held for the whole request; the demand pager already holds
// it when it decompresses, and the mutex lets its owner take it again.
// Both sets check every flash read: a failed one is counted and printed and
// the request answers -1 (the decompressor then fails the page) rather than
// handing back bytes that were never read.
//
// Buffers: four static 5,120-byte buffers per set, taken as a stack by
// depth; a request that is too large, finds the stack full or finds the
// buffer at the current depth still held (freed out of order) comes from
// the traced heap, with a report line, as heap use is not expected here.
//
// The pager decompresses at most one page at a time (paging mutex), and
// each set serves only its own decompressor, so nothing here locks further.
//
// Copy and fill state no destination size: the decompressors pass bare
// pointers, so at debug level 2 the heap block holding the destination is
// checked to contain the whole range.
//
// Relies on the raw NAND access (Flash_Read_Data and the flash mutex), the
// memory manager's traced heap, the standard-library layer's bounded copy
// and fill and the system base's debug print.
#include <cstdint>
#include <cstring>

#include "AcString.h"
#include "DaderCodec.h"
#include "DaderImagePriv.h"
#include "MemMgr.h"
#include "NandFlash.h"

// ---- The data image's set ---------------------------------------------------------------
alignas(8) static UINT8 gDataCacheBuf[DADER_IO_CACHE_SIZE];
UINT8* gpCachedFlashBuf = gDataCacheBuf;
UINT32 uCachedFlashAddress = 0;
UINT32 uDataRequestCount = 0;
UINT32 uDataFullCacheHit = 0;
UINT32 uDataPartialCacheHit = 0;
UINT32 uDataNonCompRequest = 0;
UINT32 uDataNoCacheCount = 0;
UINT64 lluDataLoadRequestTotal = 0;
UINT64 lluDataLoadActualTotal = 0;
alignas(8) static UINT8 gRerovurPool[DADER_IO_SLOT_COUNT][DADER_IO_SLOT_SIZE];
UINT8* ppRerovurAllocBuf[DADER_IO_SLOT_COUNT] = {gRerovurPool[0], gRerovurPool[1], gRerovurPool[2],
                                                 gRerovurPool[3]};
BOOL bRerovurAllocUsed[DADER_IO_SLOT_COUNT];
UINT32 RerovurMemAllocDepth = 0;

// ---- The resource image's set -----------------------------------------------------------
alignas(8) static UINT8 gRsrcCacheBuf[DADER_IO_CACHE_SIZE];
UINT8* gpVAvivRCachedFlashBuf = gRsrcCacheBuf;
UINT32 uVAvivRCachedFlashAddress = 0;
UINT32 uVAvivRDataRequestCount = 0;
UINT32 uVAvivRDataFullCacheHit = 0;
UINT32 uVAvivRDataPartialCacheHit = 0;
UINT32 uVAvivRDataNonCompRequest = 0;
UINT32 uVAvivRDataNoCacheCount = 0;
UINT64 lluVAvivRDataLoadRequestTotal = 0;
UINT64 lluVAvivRDataLoadActualTotal = 0;
UINT32 uVAvivRFlashReadDataError = 0;
alignas(8) static UINT8 gVavivRPool[DADER_IO_SLOT_COUNT][DADER_IO_SLOT_SIZE];
UINT8* ppDaderVavivRAllocBuf[DADER_IO_SLOT_COUNT] = {gVavivRPool[0], gVavivRPool[1], gVavivRPool[2],
                                                     gVavivRPool[3]};
BOOL bDaderVavivRAllocUsed[DADER_IO_SLOT_COUNT];
UINT32 DaderVavivRMemAllocDepth = 0;

namespace {

constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_FILEMGR);
constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FILEMGR);
constexpr UINT32 kNandPage = DADER_IO_CACHE_ALIGN;

// One set's state, by reference to its named variables.
struct DaderIoSet {
  UINT8*& cache;
  UINT32& cachedAddress;
  BOOL cacheValid;  // the window holds a load
  UINT32& requests;
  UINT32& fullHits;
  UINT32& partialHits;
  UINT32& nonComp;
  UINT32& misses;
  UINT64& requestTotal;
  UINT64& actualTotal;
  UINT32* readErrors;  // the resource set's error counter
  UINT32 flashReads;   // reads that reached the flash
  UINT8** pool;
  BOOL* used;
  UINT32& depth;
  UINT32 heapAllocs;
};

DaderIoSet gDataSet = {gpCachedFlashBuf,
                       uCachedFlashAddress,
                       FALSE,
                       uDataRequestCount,
                       uDataFullCacheHit,
                       uDataPartialCacheHit,
                       uDataNonCompRequest,
                       uDataNoCacheCount,
                       lluDataLoadRequestTotal,
                       lluDataLoadActualTotal,
                       nullptr,
                       0,
                       ppRerovurAllocBuf,
                       bRerovurAllocUsed,
                       RerovurMemAllocDepth,
                       0};
DaderIoSet gRsrcSet = {gpVAvivRCachedFlashBuf,
                       uVAvivRCachedFlashAddress,
                       FALSE,
                       uVAvivRDataRequestCount,
                       uVAvivRDataFullCacheHit,
                       uVAvivRDataPartialCacheHit,
                       uVAvivRDataNonCompRequest,
                       uVAvivRDataNoCacheCount,
                       lluVAvivRDataLoadRequestTotal,
                       lluVAvivRDataLoadActualTotal,
                       &uVAvivRFlashReadDataError,
                       0,
                       ppDaderVavivRAllocBuf,
                       bDaderVavivRAllocUsed,
                       DaderVavivRMemAllocDepth,
                       0};

// Bytes of the 2,048-byte pages that [addr, addr + len) touches.
UINT64 PagesTouched(UINT32 addr, UINT32 len) {
  const UINT64 first = addr / kNandPage;
  const UINT64 last = ((UINT64)addr + len - 1) / kNandPage;
  return (last - first + 1) * kNandPage;
}

BOOL ReadFlash(DaderIoSet& s, void* pBuf, UINT32 uAddr, UINT32 uLen) {
  s.flashReads++;
  const INT32 r = Flash_Read_Data(pBuf, uAddr, uLen);
  if (r == FLASH_OK) return TRUE;
  if (s.readErrors != nullptr) {
    (*s.readErrors)++;
    SysDebugPrintf(kDbgErr,
                   "__DaderVAviv_Read_Nand :  Flash_Read_Data failed. address (%d), size(%d), "
                   "error(%d)\n",
                   (int)uAddr, (int)uLen, (int)r);
  } else {
    SysDebugPrintf(kDbgErr, "DaderFlashRead : flash read of %u bytes at 0x%08x failed (%d)\n", uLen,
                   uAddr, (int)r);
  }
  return FALSE;
}

BOOL InWindow(const DaderIoSet& s, UINT32 uAddr) {
  return s.cacheValid && uAddr >= s.cachedAddress && uAddr - s.cachedAddress < DADER_IO_CACHE_SIZE;
}

BOOL Reload(DaderIoSet& s, UINT32 uAddr) {
  s.cacheValid = FALSE;
  const UINT32 uBase = uAddr & ~(kNandPage - 1);
  if (!ReadFlash(s, s.cache, uBase, DADER_IO_CACHE_SIZE)) return FALSE;
  s.cachedAddress = uBase;
  s.cacheValid = TRUE;
  s.actualTotal += DADER_IO_CACHE_SIZE;
  return TRUE;
}

INT32 ReadLocked(DaderIoSet& s, UINT8* out, UINT32 uAddr, UINT32 uLength) {
  s.requests++;
  s.requestTotal += PagesTouched(uAddr, uLength);
  if (InWindow(s, uAddr) && uAddr - s.cachedAddress + uLength <= DADER_IO_CACHE_SIZE) {
    s.fullHits++;
    std::memcpy(out, s.cache + (uAddr - s.cachedAddress), uLength);
    return (INT32)uLength;
  }
  if (uLength > DADER_IO_CACHE_BYPASS) {
    s.nonComp++;
    if (!ReadFlash(s, out, uAddr, uLength)) return -1;
    s.actualTotal += PagesTouched(uAddr, uLength);
    return (INT32)uLength;
  }
  UINT32 uDone = 0;
  if (InWindow(s, uAddr)) {
    s.partialHits++;
    uDone = DADER_IO_CACHE_SIZE - (uAddr - s.cachedAddress);
    std::memcpy(out, s.cache + (uAddr - s.cachedAddress), uDone);
  } else {
    s.misses++;
  }
  const UINT32 uAt = uAddr + uDone;
  // The rest is at most 4,096 bytes starting less than 2,048 into the new
  // window, so it fits; a reload that fails (a bad read, the end of the
  // device) still lets the rest be read on its own.
  if (Reload(s, uAt)) {
    std::memcpy(out + uDone, s.cache + (uAt - s.cachedAddress), uLength - uDone);
    return (INT32)uLength;
  }
  if (!ReadFlash(s, out + uDone, uAt, uLength - uDone)) return -1;
  s.actualTotal += PagesTouched(uAt, uLength - uDone);
  return (INT32)uLength;
}

INT32 CachedRead(DaderIoSet& s, void* pBuffer, UINT32 uAddr, UINT32 uLength) {
  if (!REQUIRE(pBuffer != NULL)) return -1;
  if (uLength == 0) return 0;
  if (uLength > 0x7FFFFFFFu || uAddr > 0xFFFFFFFFu - (uLength - 1)) return -1;
  FlashAcquireMutex();
  const INT32 r = ReadLocked(s, static_cast<UINT8*>(pBuffer), uAddr, uLength);
  FlashReleaseMutex();
  return r;
}

void* PoolAlloc(DaderIoSet& s, UINT32 uSize) {
  if (uSize <= DADER_IO_SLOT_SIZE && s.depth < DADER_IO_SLOT_COUNT) {
    if (!s.used[s.depth]) {
      s.used[s.depth] = TRUE;
      return s.pool[s.depth++];
    }
    SysDebugPrintf(kDbgInfo, "RerovurMemAlloc : twist allocation detected, size(%d), depth(%d)\n",
                   (int)uSize, (int)s.depth);
  }
  SysDebugPrintf(kDbgInfo,
                 "RerovurMemAlloc : MemMgr Heap usage in Rerovur detected, size(%d), depth(%d)\n",
                 (int)uSize, (int)s.depth);
  void* p = MemAlloc(uSize);
  if (p != nullptr) s.heapAllocs++;
  return p;
}

void PoolFree(DaderIoSet& s, void* pMem) {
  if (pMem == nullptr) return;
  if (s.depth <= DADER_IO_SLOT_COUNT) {
    for (UINT32 i = 0; i < DADER_IO_SLOT_COUNT; i++) {
      if (pMem != s.pool[i]) continue;
      // A buffer given back twice must not lower the depth a second time.
      if (!REQUIRE(s.used[i])) return;
      s.used[i] = FALSE;
      if (s.depth > 0) s.depth--;
      return;
    }
  }
  SysDebugPrintf(
      kDbgInfo, "RerovurMemFree : MemMgr Heap usage in Rerovur detected, pMem(0x%08x), depth(%d)\n",
      (UINT32)(uintptr_t)pMem, (int)s.depth);
  MemFree(pMem);
}

void BoundedCopy(void* pDst, const void* pSrc, UINT32 uLength) {
  if (uLength == 0) return;
  if (!REQUIRE(pDst != NULL) || !REQUIRE(pSrc != NULL)) return;
  AcMemcpyEx(pDst, pSrc, uLength, AC_SIZE_UNKNOWN, __FILE__, __LINE__);
}

void* BoundedFill(void* pDst, int value, UINT32 uLength) {
  if (uLength == 0) return pDst;
  if (!REQUIRE(pDst != NULL)) return pDst;
  return AcMemsetEx(pDst, value, uLength, AC_SIZE_UNKNOWN, __FILE__, __LINE__);
}

}  // namespace

INT32 DaderFlashRead(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength) {
  return CachedRead(gDataSet, pBuffer, uFlashAddr, uLength);
}
void* DaderMemAlloc(UINT32 uSize) { return PoolAlloc(gDataSet, uSize); }
void DaderMemFree(void* pMem) { PoolFree(gDataSet, pMem); }
void DaderMemcpy(void* pDst, const void* pSrc, UINT32 uLength) { BoundedCopy(pDst, pSrc, uLength); }
void* DaderMemset(void* pDst, int value, UINT32 uLength) {
  return BoundedFill(pDst, value, uLength);
}

INT32 DaderVAviv_Read_Nand(UINT32 uFlashAddr, void* pBuffer, UINT32 uLength) {
  return __DaderVAviv_Read_Nand(pBuffer, uFlashAddr, uLength);
}
INT32 __DaderVAviv_Read_Nand(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength) {
  return CachedRead(gRsrcSet, pBuffer, uFlashAddr, uLength);
}
void* DaderVAviv_MemAlloc(UINT32 uSize) { return PoolAlloc(gRsrcSet, uSize); }
void DaderVAviv_MemFree(void* pMem) { PoolFree(gRsrcSet, pMem); }
void DaderVAviv_Memcpy(void* pDst, const void* pSrc, UINT32 uLength) {
  BoundedCopy(pDst, pSrc, uLength);
}
void* DaderVAviv_Memset(void* pDst, int value, UINT32 uLength) {
  return BoundedFill(pDst, value, uLength);
}
UINT32 DaderVAviv_Sleep(UINT32 uInterval) { return uInterval; }

void DaderFlashReadCacheInvalidate() {
  gDataSet.cacheValid = FALSE;
  gRsrcSet.cacheValid = FALSE;
}

UINT32 DaderFlashReadRequestCount() { return uDataRequestCount; }
UINT32 DaderFlashReadHitCount() { return uDataFullCacheHit + uDataPartialCacheHit; }

void _DaderIoGetStats(BOOL bResource, DaderIoStats* pStats) {
  if (!REQUIRE(pStats != NULL)) return;
  const DaderIoSet& s = bResource ? gRsrcSet : gDataSet;
  pStats->readRequests = s.requests;
  pStats->readHits = s.fullHits + s.partialHits;
  pStats->flashReads = s.flashReads;
  pStats->slotDepth = s.depth;
  pStats->heapAllocs = s.heapAllocs;
  pStats->fullHits = s.fullHits;
  pStats->partialHits = s.partialHits;
  pStats->nonCompReads = s.nonComp;
  pStats->misses = s.misses;
  pStats->loadRequestTotal = s.requestTotal;
  pStats->loadActualTotal = s.actualTotal;
  pStats->flashReadErrors = s.readErrors != nullptr ? *s.readErrors : 0;
}
