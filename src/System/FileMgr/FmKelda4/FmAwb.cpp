// Aligned write buffer of the memory card: every card file opened for
// writing without direct I/O collects its sequential writes in a 64 KiB
// heap block, so the card receives whole 64 KiB pieces. The buffered bytes
// belong just before the caller's position; the core's own position stays
// at their start. The buffer is written out before every read, flush,
// close, truncate and moving seek of the file, and before the card is
// unmounted. A failed write-out is returned to the caller (close then
// fails) rather than only logged, and with every slot in use the next file
// is written directly instead of sharing a slot.
//
// Relies on the medium of FmKelda4Extra.h (core writes and seeks), the
// memory manager (buffers) and the system base (assertions, debug print).
// Runs under the FAT port's lock.
#include <cstring>

#include "FmInternal.h"
#include "FmKelda4Extra.h"
#include "MemMgr.h"
#include "SysBase.h"
#include "kelda4_api.h"

namespace {

constexpr UINT32 ADBG = FM_DBG_ERR;

FmKelda4AWBEntry gAwb[FM_KELDA4_AWB_ENTRY_MAX];

FmKelda4AWBEntry* Find(INT32 hFile) {
  for (FmKelda4AWBEntry& e : gAwb)
    if (e.bUsed && e.hFile == hFile) return &e;
  return nullptr;
}

// Writes exactly len bytes at the core's position: 0 or a negative error.
INT32 WriteAll(INT32 fd, const void* p, UINT32 len) {
  if (len == 0) return 0;
  INT32 r = FmKelda4ExtraGetMedium()->pfWrite(fd, p, len);
  if (r < 0) return r;
  return (UINT32)r == len ? 0 : KELDA4_ENOSPC;
}

INT32 SeekTo(INT32 fd, UINT32 pos) {
  INT32 r = FmKelda4ExtraGetMedium()->pfSeek(fd, (INT32)pos, SEEK_SET);
  return r < 0 ? r : 0;
}

void Release(FmKelda4AWBEntry* e) {
  if (e->bufferAddr) MemFree(e->bufferAddr);
  std::memset(e, 0, sizeof(*e));
}

}  // namespace

void __AWBInit() { std::memset(gAwb, 0, sizeof(gAwb)); }

BOOL __AWBRegister(INT32 hFile, const char* szPathName) {
  if (hFile < 0) return FALSE;
  FmKelda4AWBEntry* e = Find(hFile);
  if (e != nullptr) Release(e);  // re-registration after truncation to 0
  e = nullptr;
  // The last slot is never shared: with the others all in use the file is
  // written directly, so no two files ever mix their buffered bytes.
  for (int i = 0; i < FM_KELDA4_AWB_ENTRY_MAX - 1; ++i)
    if (!gAwb[i].bUsed) {
      e = &gAwb[i];
      break;
    }
  if (e == nullptr) {
    SysDebugPrintf(ADBG, "__AWBRegister : no free write buffer, \"%s\" hFile(%d) not buffered\n",
                   szPathName ? szPathName : "", hFile);
    return FALSE;
  }
  INT32 pos = FmKelda4ExtraGetMedium()->pfSeek(hFile, 0, SEEK_CUR);
  if (pos < 0) {
    SysDebugPrintf(
        ADBG,
        "__AWBRegister : Fail to get current file position. szFileName(\"%s\") hFile(%d) "
        "kelda4Result(%d)\n",
        szPathName ? szPathName : "", hFile, pos);
    return FALSE;
  }
  UINT8* buf = static_cast<UINT8*>(MemAlloc(FM_KELDA4_AWB_CACHE_SIZE));
  if (!ASSERT(buf != NULL)) return FALSE;
  std::memset(e, 0, sizeof(*e));
  e->bUsed = TRUE;
  e->hFile = hFile;
  e->bufferAddr = buf;
  e->uDataSize = 0;
  e->uBufferPosition = e->uFilePosition = (UINT32)pos;
  e->uCacheSize = FM_KELDA4_AWB_CACHE_SIZE;
  if (szPathName) {
    std::strncpy(e->szPathName, szPathName, sizeof(e->szPathName) - 1);
    e->szPathName[sizeof(e->szPathName) - 1] = '\0';
  }
  return TRUE;
}

BOOL __AWBIsRegistered(INT32 hFile) { return Find(hFile) != nullptr; }

INT32 __AWBUpdate(INT32 hFile, const void* pData, UINT32 len) {
  FmKelda4AWBEntry* e = Find(hFile);
  const UINT8* src = static_cast<const UINT8*>(pData);
  if (e == nullptr) return WriteAll(hFile, src, len);
  if (e->uFilePosition != e->uBufferPosition) {
    // The caller moved since the last buffered write: put the buffered
    // bytes where they belong, then write the new data at its own place.
    INT32 r = WriteAll(hFile, e->bufferAddr, e->uDataSize);
    if (r < 0) {
      SysDebugPrintf(ADBG, "__AWBUpdate : fail to write AWB on MMC. hFile(%d) \n ", hFile);
    } else {
      r = SeekTo(hFile, e->uFilePosition);
      if (r >= 0) r = WriteAll(hFile, src, len);
      if (r < 0)
        SysDebugPrintf(ADBG, "__AWBUpdate : fail to write data on MMC. hFile(%d) \n ", hFile);
    }
    Release(e);
    return r;
  }
  UINT32 room = e->uCacheSize - e->uDataSize;
  if (len < room) {
    std::memcpy(e->bufferAddr + e->uDataSize, src, len);
    e->uDataSize += len;
    e->uBufferPosition += len;
    e->uFilePosition += len;
    return 0;
  }
  UINT32 used = 0;
  if (e->uDataSize > 0) {
    std::memcpy(e->bufferAddr + e->uDataSize, src, room);
    INT32 r = WriteAll(hFile, e->bufferAddr, e->uCacheSize);
    if (r < 0) {
      SysDebugPrintf(ADBG, "__AWBUpdate : Fail to write on storage. hFile(%d)\n", hFile);
      Release(e);
      return r;
    }
    used = room;
    e->uDataSize = 0;
  }
  UINT32 rest = len - used;
  UINT32 direct = rest / e->uCacheSize * e->uCacheSize;
  INT32 r = WriteAll(hFile, src + used, direct);
  if (r < 0) {
    SysDebugPrintf(ADBG,
                   "__AWBUpdate : Fail to write on storage after push and direct block write . "
                   "hFile(%d)\n",
                   hFile);
    Release(e);
    return r;
  }
  std::memcpy(e->bufferAddr, src + used + direct, rest - direct);
  e->uDataSize = rest - direct;
  e->uBufferPosition += len;
  e->uFilePosition += len;
  return 0;
}

INT32 __AWBClear(INT32 hFile) {
  FmKelda4AWBEntry* e = Find(hFile);
  if (e == nullptr) return 0;
  INT32 r = 0;
  if (e->uDataSize > 0) {
    BOOL outOfStep = e->uFilePosition != e->uBufferPosition;
    if (outOfStep) r = SeekTo(hFile, e->uBufferPosition - e->uDataSize);
    if (r >= 0) r = WriteAll(hFile, e->bufferAddr, e->uDataSize);
    if (r >= 0 && outOfStep) r = SeekTo(hFile, e->uFilePosition);
    if (r < 0)
      SysDebugPrintf(ADBG, "__AWBClear : fail to write AWB on MMC. \"%s\" hFile(%d) error(%d)\n",
                     e->szPathName, hFile, r);
  }
  Release(e);
  return r;
}

BOOL __AWBGetFilePosition(INT32 hFile, UINT32* puPosition) {
  FmKelda4AWBEntry* e = Find(hFile);
  if (e == nullptr || puPosition == nullptr) return FALSE;
  *puPosition = e->uFilePosition;
  return TRUE;
}

BOOL __AWBGetBufferedEnd(INT32 hFile, UINT32* puEnd) {
  FmKelda4AWBEntry* e = Find(hFile);
  if (e == nullptr || puEnd == nullptr) return FALSE;
  *puEnd = e->uBufferPosition;
  return TRUE;
}

INT32 __AWBUnmountAll() {
  // Writes the caller was told succeeded reach the card before the
  // buffers go; a failure is returned so the unmount can report it.
  INT32 first = 0;
  for (FmKelda4AWBEntry& e : gAwb) {
    if (!e.bUsed) continue;
    INT32 r = __AWBClear(e.hFile);
    if (r < 0 && first == 0) first = r;
  }
  return first;
}

UINT32 OemFmKelda4AWBGetDataSize(UINT32 uAllocSize) {
  UINT64 sum = 0;
  for (const FmKelda4AWBEntry& e : gAwb) {
    if (!e.bUsed) continue;
    sum +=
        uAllocSize ? ((UINT64)e.uDataSize + uAllocSize - 1) / uAllocSize * uAllocSize : e.uDataSize;
  }
  return sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : (UINT32)sum;
}

const FmKelda4AWBEntry* __AWBGetEntry(int index) {
  return (index >= 0 && index < FM_KELDA4_AWB_ENTRY_MAX) ? &gAwb[index] : nullptr;
}
