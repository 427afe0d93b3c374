// Flash-read and buffer services of the read-only image file system that
// the two IMRC decompressors call: DaderFlashRead / DaderMemAlloc /
// DaderMemFree / DaderMemcpy for the data image and DaderVAviv_Read_Nand /
// DaderVAviv_MemAlloc / DaderVAviv_MemFree / DaderVAviv_Memcpy for the
// resource image. Each image has a context of its own: a 6144-byte read
// cache aligned to 2048 bytes and a stack of four static 5120-byte buffers.
//
// They live beside the decompressors, the only code that calls them, so the
// image file system above can use the decompressors without the two
// libraries calling each other.
//
// A page fault decodes at most two blocks and takes its temporary buffers
// from the static stack, so it normally allocates nothing from the heap;
// requests that do not fit fall back to the traced heap with a report line.
//
// Relies on the raw NAND access (Flash_Read_Data and the flash mutex), the
// memory manager's traced heap and the system base's debug print.
#include <cstdint>
#include <cstring>

#include "DaderCodec.h"
#include "DaderImagePriv.h"
#include "MemMgr.h"
#include "NandFlash.h"

namespace {

constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_FILEMGR);
constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FILEMGR);

struct DaderIoContext {
  alignas(8) UINT8 cache[DADER_IO_CACHE_SIZE];
  UINT32 cacheBase;  // flash address of cache[0], a multiple of 2048
  BOOL cacheValid;
  UINT32 readRequests;
  UINT32 readHits;
  UINT32 flashReads;
  alignas(8) UINT8 slots[DADER_IO_SLOT_COUNT][DADER_IO_SLOT_SIZE];
  BOOL slotUsed[DADER_IO_SLOT_COUNT];
  UINT32 depth;
  UINT32 heapAllocs;
};

DaderIoContext gDaderDataIo;
DaderIoContext gDaderResIo;

BOOL FlashReadRaw(DaderIoContext* ctx, void* pBuf, UINT32 uAddr, UINT32 uLen) {
  ctx->flashReads++;
  FlashAcquireMutex();
  INT32 r = Flash_Read_Data(pBuf, uAddr, uLen);
  FlashReleaseMutex();
  if (r != FLASH_OK) {
    SysDebugPrintf(kDbgErr, "DaderFlashRead : flash read of %u bytes at 0x%08x failed (%d)\n", uLen,
                   uAddr, r);
    return FALSE;
  }
  return TRUE;
}

// Fills the cache from the 2048-byte boundary at or below uAddr.
BOOL Refill(DaderIoContext* ctx, UINT32 uAddr) {
  ctx->cacheValid = FALSE;
  UINT32 uBase = uAddr & ~(DADER_IO_CACHE_ALIGN - 1);
  if (!FlashReadRaw(ctx, ctx->cache, uBase, DADER_IO_CACHE_SIZE)) return FALSE;
  ctx->cacheBase = uBase;
  ctx->cacheValid = TRUE;
  return TRUE;
}

BOOL InCache(const DaderIoContext* ctx, UINT32 uAddr) {
  return ctx->cacheValid && uAddr >= ctx->cacheBase && uAddr - ctx->cacheBase < DADER_IO_CACHE_SIZE;
}

INT32 CachedRead(DaderIoContext* ctx, void* pBuffer, UINT32 uAddr, UINT32 uLength) {
  if (!REQUIRE(pBuffer != NULL)) return -1;
  if (uLength == 0) return 0;
  if (uLength > 0x7FFFFFFFu || uAddr > 0xFFFFFFFFu - uLength) return -1;
  ctx->readRequests++;
  UINT8* out = static_cast<UINT8*>(pBuffer);
  if (InCache(ctx, uAddr) && uAddr - ctx->cacheBase + uLength <= DADER_IO_CACHE_SIZE) {
    ctx->readHits++;
    std::memcpy(out, ctx->cache + (uAddr - ctx->cacheBase), uLength);
    return (INT32)uLength;
  }
  if (uLength > DADER_IO_CACHE_BYPASS)
    return FlashReadRaw(ctx, out, uAddr, uLength) ? (INT32)uLength : -1;
  UINT32 uDone = 0;
  if (InCache(ctx, uAddr)) {
    // The cached head, then the rest from the cache's end (a 2048 boundary).
    ctx->readHits++;
    uDone = DADER_IO_CACHE_SIZE - (uAddr - ctx->cacheBase);
    std::memcpy(out, ctx->cache + (uAddr - ctx->cacheBase), uDone);
  }
  const UINT32 uAt = uAddr + uDone;
  // A refill that fails (near the end of the device, a bad read) still lets
  // the request itself be read directly.
  if (Refill(ctx, uAt) && uAt - ctx->cacheBase + (uLength - uDone) <= DADER_IO_CACHE_SIZE) {
    std::memcpy(out + uDone, ctx->cache + (uAt - ctx->cacheBase), uLength - uDone);
    return (INT32)uLength;
  }
  return FlashReadRaw(ctx, out + uDone, uAt, uLength - uDone) ? (INT32)uLength : -1;
}

void* SlotAlloc(DaderIoContext* ctx, UINT32 uSize) {
  if (uSize <= DADER_IO_SLOT_SIZE && ctx->depth < DADER_IO_SLOT_COUNT) {
    if (!ctx->slotUsed[ctx->depth]) {
      ctx->slotUsed[ctx->depth] = TRUE;
      return ctx->slots[ctx->depth++];
    }
    SysDebugPrintf(kDbgInfo, "RerovurMemAlloc : twist allocation detected, size(%d), depth(%d)\n",
                   (int)uSize, (int)ctx->depth);
  }
  SysDebugPrintf(kDbgInfo,
                 "RerovurMemAlloc : MemMgr Heap usage in Rerovur detected, size(%d), depth(%d)\n",
                 (int)uSize, (int)ctx->depth);
  void* p = MemAlloc(uSize);
  if (p != nullptr) ctx->heapAllocs++;
  return p;
}

void SlotFree(DaderIoContext* ctx, void* pMem) {
  if (pMem == nullptr) return;
  const UINT8* p = static_cast<const UINT8*>(pMem);
  for (UINT32 i = 0; i < DADER_IO_SLOT_COUNT; i++) {
    if (p == ctx->slots[i]) {
      // A buffer given back twice must not lower the depth a second time.
      if (!REQUIRE(ctx->slotUsed[i])) return;
      ctx->slotUsed[i] = FALSE;
      if (ctx->depth > 0) ctx->depth--;
      return;
    }
  }
  SysDebugPrintf(
      kDbgInfo, "RerovurMemFree : MemMgr Heap usage in Rerovur detected, pMem(0x%08x), depth(%d)\n",
      (UINT32)(uintptr_t)pMem, (int)ctx->depth);
  MemFree(pMem);
}

void BoundedCopy(void* pDst, const void* pSrc, UINT32 uLength) {
  if (uLength == 0) return;
  if (!REQUIRE(pDst != NULL) || !REQUIRE(pSrc != NULL)) return;
  std::memmove(pDst, pSrc, uLength);
}

}  // namespace

INT32 DaderFlashRead(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength) {
  return CachedRead(&gDaderDataIo, pBuffer, uFlashAddr, uLength);
}
void* DaderMemAlloc(UINT32 uSize) { return SlotAlloc(&gDaderDataIo, uSize); }
void DaderMemFree(void* pMem) { SlotFree(&gDaderDataIo, pMem); }
void DaderMemcpy(void* pDst, const void* pSrc, UINT32 uLength) { BoundedCopy(pDst, pSrc, uLength); }

INT32 DaderVAviv_Read_Nand(void* pBuffer, UINT32 uFlashAddr, UINT32 uLength) {
  return CachedRead(&gDaderResIo, pBuffer, uFlashAddr, uLength);
}
void* DaderVAviv_MemAlloc(UINT32 uSize) { return SlotAlloc(&gDaderResIo, uSize); }
void DaderVAviv_MemFree(void* pMem) { SlotFree(&gDaderResIo, pMem); }
void DaderVAviv_Memcpy(void* pDst, const void* pSrc, UINT32 uLength) {
  BoundedCopy(pDst, pSrc, uLength);
}

void DaderFlashReadCacheInvalidate() {
  gDaderDataIo.cacheValid = FALSE;
  gDaderResIo.cacheValid = FALSE;
}

UINT32 DaderFlashReadRequestCount() { return gDaderDataIo.readRequests; }
UINT32 DaderFlashReadHitCount() { return gDaderDataIo.readHits; }

void _DaderIoGetStats(BOOL bResource, DaderIoStats* pStats) {
  if (!REQUIRE(pStats != NULL)) return;
  const DaderIoContext& c = bResource ? gDaderResIo : gDaderDataIo;
  pStats->readRequests = c.readRequests;
  pStats->readHits = c.readHits;
  pStats->flashReads = c.flashReads;
  pStats->slotDepth = c.depth;
  pStats->heapAllocs = c.heapAllocs;
}
