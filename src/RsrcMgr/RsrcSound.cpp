// Sounds of the resource manager: whole files read into the heap, the
// system sound table by id, and per event handler a table of sound blobs
// {4-byte size, data} that modules register. A loaded sound record knows
// whether its data is its own heap block or lies in a registered blob, so
// freeing releases only what was allocated.
//
// Relies on the file manager, the event manager (current handler) and the
// memory manager.
#include <cstddef>
#include <cstring>

#include "EventMgr.h"
#include "RsrcInternal.h"

namespace {

// A sound handed out: the caller sees the SndSound at its start.
struct RsrcSoundRecord {
  SndSound sound;
  BOOL bOwnData;  // pData is a heap block of this record
};
static_assert(offsetof(RsrcSoundRecord, sound) == 0);

RsrcSoundTbls rsrcSysSoundTbl;
RsrcSoundTbls rsrcSoundTbl[RSRC_SOUND_TABLE_MAX];

RsrcSoundRecord* NewRecord() {
  return static_cast<RsrcSoundRecord*>(MemCalloc(1, sizeof(RsrcSoundRecord)));
}

}  // namespace

static BOOL __RsrcReadSound(const char* szFileName, SndSound* pSndSound) {
  if (!ASSERT_TEXT(szFileName != nullptr, "szFileName != NULL")) return FALSE;
  HFile h = FmOpenFile(szFileName, FM_READ);
  if (h == INVALID_HOBJ) return FALSE;
  const INT64 size = __RsrcFileSize(h, 0);
  if (size < 0) {
    FmCloseFile(h);
    return FALSE;
  }
  pSndSound->dataSize = (INT32)size;
  pSndSound->pData = static_cast<UINT8*>(MemAlloc(size > 0 ? (UINT32)size : 1));
  if (pSndSound->pData == nullptr) {
    FmCloseFile(h);
    return FALSE;
  }
  if (!__RsrcReadExact(h, pSndSound->pData, (UINT32)size)) {
    MemFree(pSndSound->pData);
    pSndSound->pData = nullptr;
    FmCloseFile(h);
    return FALSE;
  }
  FmCloseFile(h);
  return TRUE;
}

static SndSound* ReadIntoRecord(const char* szFileName) {
  RsrcSoundRecord* rec = NewRecord();
  if (rec == nullptr) return nullptr;
  if (!__RsrcReadSound(szFileName, &rec->sound)) {
    MemFree(rec);
    return nullptr;
  }
  rec->bOwnData = TRUE;
  return &rec->sound;
}

BOOL RsrcSetSystemSounds(const RsrcSoundTbl* pRsrcTbl, INT32 rsrcCnt) {
  if (!REQUIRE_TEXT(pRsrcTbl != nullptr && rsrcCnt >= 0, "pRsrcTbl != NULL && rsrcCnt >= 0"))
    return FALSE;
  rsrcSysSoundTbl.rsrcCnt = rsrcCnt;
  rsrcSysSoundTbl.pRsrcTbl = pRsrcTbl;
  return TRUE;
}

SndSound* RsrcGetSystemSound(INT32 sndID) {
  if (!REQUIRE_TEXT(sndID >= 0, "sndID >= 0")) return nullptr;
  for (INT32 i = 0; i < rsrcSysSoundTbl.rsrcCnt && rsrcSysSoundTbl.pRsrcTbl != nullptr; ++i)
    if (rsrcSysSoundTbl.pRsrcTbl[i].id == (ULONG)sndID)
      return ReadIntoRecord(rsrcSysSoundTbl.pRsrcTbl[i].szFileName);
  return nullptr;
}

BOOL RsrcSetSounds(const RsrcSoundTbl* pRsrcTbl, INT32 rsrcCnt) {
  if (!REQUIRE_TEXT(pRsrcTbl != nullptr && rsrcCnt >= 0, "pRsrcTbl != NULL && rsrcCnt >= 0"))
    return FALSE;
  const HEventHandler h = WmGetCurrentEventHandler();
  if (h <= 0 || h >= RSRC_SOUND_TABLE_MAX) return TRUE;
  rsrcSoundTbl[h].rsrcCnt = rsrcCnt;
  rsrcSoundTbl[h].pRsrcTbl = pRsrcTbl;
  return TRUE;
}

SndSound* RsrcLoadSound(const char* szFileName) {
  if (!REQUIRE_TEXT(szFileName != nullptr, "szFileName != NULL")) return nullptr;
  const HEventHandler h = WmGetCurrentEventHandler();
  if (h > 0 && h < RSRC_SOUND_TABLE_MAX && rsrcSoundTbl[h].pRsrcTbl != nullptr) {
    const RsrcSoundTbls& t = rsrcSoundTbl[h];
    for (INT32 i = 0; i < t.rsrcCnt; ++i) {
      if (std::strcmp(t.pRsrcTbl[i].szFileName, szFileName) != 0) continue;
      const UINT8* blob = reinterpret_cast<const UINT8*>(t.pRsrcTbl[i].id);
      if (blob == nullptr) return nullptr;
      RsrcSoundRecord* rec = NewRecord();
      if (rec == nullptr) return nullptr;
      rec->sound.dataSize = (INT32)__RsrcGetLe32(blob);
      rec->sound.pData = const_cast<UINT8*>(blob + 4);
      rec->bOwnData = FALSE;  // the module's blob outlives the record
      return &rec->sound;
    }
  }
  return ReadIntoRecord(szFileName);
}

BOOL RsrcFreeSound(SndSound* pSndSound) {
  if (!REQUIRE_TEXT(pSndSound != nullptr, "pSndSound != NULL")) return FALSE;
  RsrcSoundRecord* rec = reinterpret_cast<RsrcSoundRecord*>(pSndSound);
  if (rec->bOwnData && rec->sound.pData != nullptr) MemFree(rec->sound.pData);
  MemFree(rec);
  return TRUE;
}
