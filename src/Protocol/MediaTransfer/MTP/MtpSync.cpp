// The media-player synchronisation (MtpSync.h): the change lists of both
// storages, the current-list files, the comparison that finds added and
// deleted handles, the modified marks, the metadata list, and the three
// operations of the media player (metadata round trip, acquired content,
// playback skip).
//
// A current-list file is replaced whole, never rewritten in place: a list
// that lost its tail to a power cut would tell the player that the objects
// of the lost lines were deleted. The new list goes to the file's sibling
// ("~"), which is closed (flushing it); the old file is renamed aside
// ("~old"), the sibling takes the name and the old copy goes, each step a
// rename or removal the file manager journals. Reading a list first settles
// what a cut left: a sibling beside the old copy is whole and takes the
// name, a sibling alone is a write that did not finish.
//
// Relies on the sync-status and object tables, the file manager, the
// object store and the containers.
#include "MtpSync.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpHandlers.h"
#include "MtpMain.h"
#include "MtpStore.h"

namespace {

constexpr UINT32 kBigFile = 0x40000;
constexpr UINT32 kListFileMax = 512 * 1024;

SMtpFileListForWMP& Lists(int storage) {
  return storage == MTP_STORAGE_INTERNAL ? pMtpMgr->sIntWMP : pMtpMgr->sExtWMP;
}
const char* StorageName(int storage) {
  return storage == MTP_STORAGE_INTERNAL ? "MtpPhoneFile" : "MtpCardFile";
}

void FreeList(UINT32*& list, UINT32& count) {
  if (list != nullptr) MemFree(list);
  list = nullptr;
  count = 0;
}

// A 0-ended copy of `n` handles.
UINT32* Copy(const UINT32* src, UINT32 n) {
  auto* p = static_cast<UINT32*>(MemAlloc(sizeof(UINT32) * (n + 1)));
  if (p == nullptr) return nullptr;
  if (n > 0) std::memcpy(p, src, sizeof(UINT32) * n);
  p[n] = 0;
  return p;
}

// The handles of a storage's object table rows, ascending, into `a`
// (initialised here); FALSE when the table cannot be read.
BOOL CurrentHandles(int storage, SPtpArray* a) {
  initPtpArray(a, PTP_ARRAY_UINT32);
  // The storage's object table is the media service's file table: every
  // file and folder has its index (the handle) there.
  const SMtpFileDbQuery& q = pMtpMgr->sFileDbQuery;
  const char* table = storage == MTP_STORAGE_INTERNAL ? q.intStoreTable : q.extStoreTable;
  int n = Db2QueryEx("select %s from %s order by %s", q.indexField, table, q.indexField);
  if (n < 0) {
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListSaveCurrent : Select Failed . (Last Error: 0x%X)\n",
                   (unsigned)SysGetLastError());
    Db2Rollback();
    return FALSE;
  }
  while (Db2GetNextRow() >= 0) appendElementPtpArray(a, (UINT32)MtpDbColInt(0));
  Db2ClearRow();
  Db2Commit();  // ends the read transaction
  return TRUE;
}

SWmpMetadataNode* gTail = nullptr;

BOOL Insert(UINT32 handle, int kind) {
  SWmpMetadataInfo& m = pMtpMgr->sWMPMetaInfo;
  auto* n = static_cast<SWmpMetadataNode*>(MemAlloc(sizeof(SWmpMetadataNode)));
  if (n == nullptr) return FALSE;
  *n = {handle, kind, nullptr};
  if (m.tMetadataList == nullptr)
    m.tMetadataList = n;
  else
    gTail->pNext = n;
  gTail = n;
  return TRUE;
}

BOOL IsMediaFormat(UINT16 f) {
  switch (f) {
    case PTP_FORMATCODE_MP3:
    case PTP_FORMATCODE_ASF:
    case PTP_FORMATCODE_IMAGE_EXIF:
    case PTP_FORMATCODE_IMAGE_BMP:
    case PTP_FORMATCODE_IMAGE_GIF:
    case PTP_FORMATCODE_IMAGE_PNG:
    case MTP_FORMATCODE_WMA:
    case MTP_FORMATCODE_WMV:
    case MTP_FORMATCODE_3GP:
      return TRUE;
    default:
      return FALSE;
  }
}

// Whether a handle is an existing media object of the phone or the card store.
BOOL ExistingMedia(UINT32 handle) {
  for (UINT32 id : {MTP_STORAGE_ID_PHONE, MTP_STORAGE_ID_CARD}) {
    MtpStore* s = GetStoreMtpDevice(&pMtpMgr->sDevice, id);
    if (s == nullptr || !MtpStoreHandleInRange(s, handle)) continue;
    MtpObject* o = getObjectMtpStore(s, handle);
    if (o != nullptr && IsMediaFormat(o->pObjectInfo->ObjectFormat)) return TRUE;
  }
  return FALSE;
}

// 128-bit ids: the handle zero-extended to 16 bytes.
void PutId(PtpWriter& w, UINT32 handle) {
  w.U32(handle);
  w.U32(0);
  w.U64(0);
}

void Refresh(int storage) {
  MtpMainCFileListFindDeletedAdded(storage);
  MtpMainCFileListFindModified(storage);
}

BOOL CardPresent() { return GetStoreMtpDevice(&pMtpMgr->sDevice, MTP_STORAGE_ID_CARD) != nullptr; }

bool Exists(const char* path) {
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr) != FALSE;
}

// The names beside a list file: the new list and the old one set aside.
struct ListNames {
  char next[MTP_MAX_PATH + 8];
  char old[MTP_MAX_PATH + 8];
  explicit ListNames(const char* path) {
    std::snprintf(next, sizeof next, "%s~", path);
    std::snprintf(old, sizeof old, "%s~old", path);
  }
};

// Leaves the list file whole (old or new) or absent, whatever a cut left.
void SettleListFile(const char* path) {
  const ListNames n(path);
  if (Exists(path)) {
    if (Exists(n.old)) FmRemoveFile(n.old);
    if (Exists(n.next)) FmRemoveFile(n.next);
    return;
  }
  if (Exists(n.old)) {
    // Cut between the two renames: the sibling was whole before the old
    // list was set aside.
    if (Exists(n.next) && FmMoveFile(n.next, path))
      FmRemoveFile(n.old);
    else
      FmMoveFile(n.old, path);
    return;
  }
  if (Exists(n.next)) {
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListSaveCurrent : unfinished list dropped [%s]\n", path);
    FmRemoveFile(n.next);
  }
}

// Writes the handles, "%ld\n" each, as the new content of the list file.
BOOL ReplaceListFile(const char* path, const SPtpArray& a) {
  SettleListFile(path);
  const ListNames n(path);
  HFile h = FmCreateFile(n.next, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  if (h == INVALID_HOBJ) return FALSE;
  char* text = static_cast<char*>(MemAlloc(32769));
  BOOL ok = text != nullptr;
  size_t used = 0;
  for (UINT32 i = 0; ok && i < a.NumElements; ++i) {
    if (used + 16 > 32768) {
      ok = FmWriteFile(h, text, (UINT32)used);
      used = 0;
    }
    used += (size_t)std::snprintf(text + used, 32769 - used, "%ld\n", (long)a.pElements[i]);
  }
  if (ok && used > 0) ok = FmWriteFile(h, text, (UINT32)used);
  if (text != nullptr) MemFree(text);
  // Closing the sibling flushes it: only a whole list goes further.
  if (!FmCloseFile(h)) ok = FALSE;
  if (!ok) {
    FmRemoveFile(n.next);
    return FALSE;
  }
  const bool hadFile = Exists(path);
  if (hadFile && !FmMoveFile(path, n.old)) {
    FmRemoveFile(n.next);
    return FALSE;
  }
  if (!FmMoveFile(n.next, path)) {
    if (hadFile) FmMoveFile(n.old, path);
    FmRemoveFile(n.next);
    return FALSE;
  }
  if (hadFile) FmRemoveFile(n.old);
  return TRUE;
}

}  // namespace

void MtpMainCFileListPath(int storage, char* out, int size) {
  std::snprintf(out, (size_t)size, "%s/%s_%s.%s", MTP_USER_DIR, StorageName(storage), "con", "ini");
}

void MtpMainCFileListInit(int storage, int item) {
  SMtpFileListForWMP& l = Lists(storage);
  switch (item) {
    case MTP_SYNCITEM_ADD:
      FreeList(l.pAddedMtpFileList, l.addedMtpFileNum);
      break;
    case MTP_SYNCITEM_DEL:
      FreeList(l.pDeletedMtpFileList, l.deletedMtpFileNum);
      break;
    case MTP_SYNCITEM_MOD:
      FreeList(l.pModifiedMtpFileList, l.modifiedMtpFileNum);
      break;
    case MTP_SYNCITEM_ALL:
      FreeList(l.pAddedMtpFileList, l.addedMtpFileNum);
      FreeList(l.pDeletedMtpFileList, l.deletedMtpFileNum);
      FreeList(l.pModifiedMtpFileList, l.modifiedMtpFileNum);
      break;
    default:
      SysDebugPrintf(MTP_CODE, "MtpMainCFileListInit: Unknown Item[%d]\n", item);
      break;
  }
}

BOOL MtpMainCFileListClearFile(int storage, int file) {
  char path[MTP_MAX_PATH];
  MtpMainCFileListPath(storage, path, sizeof path);
  FmFileAttribute attr;
  auto removeCurrent = [&]() {
    // What a cut replacement left goes with the file: the old copy first,
    // so that a cut here never brings it back in the file's place.
    const ListNames n(path);
    if (Exists(n.old)) FmRemoveFile(n.old);
    if (Exists(n.next)) FmRemoveFile(n.next);
    if (FmGetFileAttributes(path, &attr) && !FmRemoveFile(path)) {
      SysDebugPrintf(MTP_CODE, "MtpMainCFileListClearFile : cannot delete this file!! [%s]\n",
                     path);
      return FALSE;
    }
    return TRUE;
  };
  switch (file) {
    case MTP_SYNCFILE_PREV:
      return MtpSyncDbFlushItems(storage, MTPSYNCDB_UPDATE_NONE);
    case MTP_SYNCFILE_CURR:
      return removeCurrent();
    case MTP_SYNCFILE_CHNG:
      return MtpSyncDbFlushItems(storage, MTPSYNCDB_UPDATE_MOD);
    case MTP_SYNCFILE_ALL: {
      BOOL ok = MtpSyncDbFlushItems(storage, MTPSYNCDB_UPDATE_ALL);
      return removeCurrent() && ok;
    }
    default:
      SysDebugPrintf(MTP_CODE, "MtpMainCFileListClearFile: Unknown Item[%d]\n", file);
      return FALSE;
  }
}

BOOL MtpMainCFileListSaveCurrent(int storage, int file) {
  SPtpArray a;
  // A table that cannot be read saves nothing: an empty list in the place
  // of the last one would report every object deleted or added.
  if (!CurrentHandles(storage, &a)) {
    deinitPtpArray(&a);
    return FALSE;
  }
  BOOL ok = TRUE;
  if (file == MTP_SYNCFILE_PREV) {
    auto* rows = static_cast<MtpSyncDbData*>(MemAlloc(sizeof(MtpSyncDbData) * (a.NumElements + 1)));
    ok = rows != nullptr;
    for (UINT32 i = 0; ok && i < a.NumElements; ++i)
      rows[i] = {a.pElements[i], (UINT8)storage, MTPSYNCDB_UPDATE_NONE};
    if (ok) ok = MtpSyncDbSaveItems(rows, (int)a.NumElements);
    if (rows != nullptr) MemFree(rows);
  } else if (file == MTP_SYNCFILE_CURR) {
    char path[MTP_MAX_PATH];
    MtpMainCFileListPath(storage, path, sizeof path);
    FmFileAttribute attr;
    // The list is written anew beside the old one, which goes whole
    // whatever its size.
    if (FmGetFileAttributes(path, &attr) && attr.fileSize > kBigFile)
      SysDebugPrintf(MTP_CODE,
                     "MtpMainCFileListSaveCurrent : FLUSH ======> Big Reg File. [%s][%d]\n", path,
                     (int)attr.fileSize);
    ok = ReplaceListFile(path, a);
  } else {
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListSaveCurrent : Not Supported Format[%d]\n", file);
    ok = FALSE;
  }
  deinitPtpArray(&a);
  return ok;
}

int MtpMainCFileListLoadPrevious(const char* path, UINT32* list, int max) {
  FmFileAttribute attr{};
  if (path == nullptr || std::strlen(path) >= MTP_MAX_PATH) return 0;
  SettleListFile(path);
  if (!FmGetFileAttributes(path, &attr) || attr.fileSize == 0 || attr.fileSize > kListFileMax)
    return 0;
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return 0;
  auto* text = static_cast<char*>(MemAlloc(attr.fileSize + 1));
  UINT32 got = 0;
  BOOL ok = text != nullptr && FmReadFile(h, text, attr.fileSize, &got);
  FmCloseFile(h);
  if (!ok) {
    if (text != nullptr) MemFree(text);
    return 0;
  }
  text[got] = 0;
  int lines = 0;
  for (char* p = text; *p != 0;) {
    char* end = std::strchr(p, '\n');
    if (end != nullptr) *end = 0;
    if (*p != 0) {
      if (list != nullptr && lines < max) list[lines] = (UINT32)std::strtoul(p, nullptr, 10);
      ++lines;
    }
    if (end == nullptr) break;
    p = end + 1;
  }
  MemFree(text);
  return lines;
}

BOOL MtpMainCFileListFindDeletedAdded(int storage) {
  SMtpFileListForWMP& l = Lists(storage);
  if (l.pAddedMtpFileList != nullptr || l.pDeletedMtpFileList != nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListFindDeletedAdded : already list is ready!! [%d]\n",
                   storage);
    return TRUE;
  }
  int prevCount = MtpSyncDbGetItemCount(storage, MTPSYNCDB_UPDATE_ALL);
  if (prevCount < 0) return FALSE;
  auto* prev =
      static_cast<MtpSyncDbData*>(MemAlloc(sizeof(MtpSyncDbData) * (size_t)(prevCount + 1)));
  if (prev == nullptr) return FALSE;
  int loaded =
      prevCount > 0 ? MtpSyncDbLoadItems(storage, MTPSYNCDB_UPDATE_ALL, 0, prevCount, prev) : 0;
  char path[MTP_MAX_PATH];
  MtpMainCFileListPath(storage, path, sizeof path);
  int currCount = MtpMainCFileListLoadPrevious(path, nullptr, 0);
  auto* curr = static_cast<UINT32*>(MemAlloc(sizeof(UINT32) * (size_t)(currCount + 1)));
  if (loaded < 0 || loaded > prevCount || curr == nullptr) {
    MemFree(prev);
    if (curr != nullptr) MemFree(curr);
    return FALSE;
  }
  MtpMainCFileListLoadPrevious(path, curr, currCount);
  SPtpArray added, deleted;
  initPtpArray(&added, PTP_ARRAY_UINT32);
  initPtpArray(&deleted, PTP_ARRAY_UINT32);
  int i = 0, j = 0;
  while (i < loaded && j < currCount) {
    if (prev[i].nUid == curr[j]) {
      ++i;
      ++j;
    } else if (prev[i].nUid < curr[j]) {
      appendElementPtpArray(&deleted, prev[i++].nUid);
    } else {
      SysDebugPrintf(MTP_CODE, "MtpMainCFileListFindDeletedAdded : abnormal order [%u:%u]\n",
                     (unsigned)prev[i].nUid, (unsigned)curr[j]);
      appendElementPtpArray(&added, curr[j++]);
    }
  }
  for (; i < loaded; ++i) appendElementPtpArray(&deleted, prev[i].nUid);
  for (; j < currCount; ++j) appendElementPtpArray(&added, curr[j]);
  l.pDeletedMtpFileList = Copy(deleted.pElements, deleted.NumElements);
  l.deletedMtpFileNum = deleted.NumElements;
  l.pAddedMtpFileList = Copy(added.pElements, added.NumElements);
  l.addedMtpFileNum = added.NumElements;
  for (UINT32 k = 0; k < deleted.NumElements; ++k)
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListFindDeletedAdded : deleted [%u]\n",
                   (unsigned)deleted.pElements[k]);
  for (UINT32 k = 0; k < added.NumElements; ++k)
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListFindDeletedAdded : added [%u]\n",
                   (unsigned)added.pElements[k]);
  deinitPtpArray(&added);
  deinitPtpArray(&deleted);
  MemFree(prev);
  MemFree(curr);
  MtpMainCFileListClearFile(storage, MTP_SYNCFILE_PREV);
  MtpMainCFileListClearFile(storage, MTP_SYNCFILE_CURR);
  return TRUE;
}

BOOL MtpMainCFileListFindModified(int storage) {
  SMtpFileListForWMP& l = Lists(storage);
  if (l.pModifiedMtpFileList != nullptr) return TRUE;
  int n = MtpSyncDbGetItemCount(storage, MTPSYNCDB_UPDATE_MOD);
  if (n < 0) return FALSE;
  auto* rows = static_cast<MtpSyncDbData*>(MemAlloc(sizeof(MtpSyncDbData) * (size_t)(n + 1)));
  if (rows == nullptr) return FALSE;
  int got = n > 0 ? MtpSyncDbLoadItems(storage, MTPSYNCDB_UPDATE_MOD, 0, n, rows) : 0;
  l.pModifiedMtpFileList = static_cast<UINT32*>(MemAlloc(sizeof(UINT32) * (size_t)(n + 1)));
  if (l.pModifiedMtpFileList != nullptr) {
    for (int i = 0; i < got; ++i) l.pModifiedMtpFileList[i] = rows[i].nUid;
    l.pModifiedMtpFileList[got > 0 ? got : 0] = 0;
    l.modifiedMtpFileNum = got > 0 ? (UINT32)got : 0;
  }
  MemFree(rows);
  MtpMainCFileListClearFile(storage, MTP_SYNCFILE_CHNG);
  return l.pModifiedMtpFileList != nullptr;
}

BOOL MtpMainMetadataRoundtrip(int storage) {
  if (storage == MTP_STORAGE_EXTERNAL && !pMtpMgr->sInfo.mmcdbIsGen) {
    SysDebugPrintf(MTP_CODE, "MtpMainMetadataRoundtrip : mx mmc db is not loaded\n");
    return FALSE;
  }
  SMtpFileListForWMP& l = Lists(storage);
  for (UINT32 i = 0; i < l.deletedMtpFileNum; ++i)
    iInsertWMPMetadataDeleteList(l.pDeletedMtpFileList[i]);
  for (UINT32 i = 0; i < l.modifiedMtpFileNum; ++i)
    iInsertWMPMetadataModifiedList(l.pModifiedMtpFileList[i]);
  MtpMainCFileListInit(storage, MTP_SYNCITEM_DEL);
  MtpMainCFileListInit(storage, MTP_SYNCITEM_MOD);
  return TRUE;
}

BOOL MtpMainCFileListSaveItem(int storage, int item, int, UINT32 value) {
  FmFileAttribute attr;
  if (!FmGetFileAttributes(MTP_SETTING_FILE, &attr)) {
    SysDebugPrintf(MTP_CODE, "MtpMainCFileListSaveItem: [WARNING]!! No Registry. Just skip!!\n");
    return FALSE;
  }
  if (item == MTP_SYNCITEM_ADD || item == MTP_SYNCITEM_DEL || item == MTP_SYNCITEM_MOD) {
    SysDebugPrintf(MTP_CODE,
                   "MtpMainCFileListSaveItem: Invalid SYNCITEM for this function [%d]!!\n", item);
    return FALSE;
  }
  return MtpSyncDbUpdateItem(storage, item, value);
}

BOOL iInsertWMPMetadataDeleteList(UINT32 handle) { return Insert(handle, 2); }
BOOL iInsertWMPMetadataModifiedList(UINT32 handle) { return Insert(handle, 1); }

int bRemoveWMPMetadataList(UINT32* pHandle) {
  SWmpMetadataInfo& m = pMtpMgr->sWMPMetaInfo;
  SWmpMetadataNode* n = m.tMetadataList;
  if (n == nullptr) return 0;
  m.tMetadataList = n->pNext;
  if (m.tMetadataList == nullptr) gTail = nullptr;
  int kind = n->kind;
  *pHandle = n->handle;
  MemFree(n);
  return kind;
}

void MtpWmpMetadataClear() {
  UINT32 h;
  while (bRemoveWMPMetadataList(&h) != 0) {
  }
}

// ---- Operations ---------------------------------------------------------------------------------
namespace {

struct RoundTrip {
  SPtpArray modified, deleted;
};

UINT32 PackRoundTrip(const void* p, UINT8* buf, UINT32 size) {
  const RoundTrip& r = *static_cast<const RoundTrip*>(p);
  PtpWriter w{buf, size, 0, FALSE};
  w.U32(r.modified.NumElements);
  for (UINT32 i = 0; i < r.modified.NumElements; ++i) PutId(w, r.modified.pElements[i]);
  w.U32(r.deleted.NumElements);
  for (UINT32 i = 0; i < r.deleted.NumElements; ++i) PutId(w, r.deleted.pElements[i]);
  return w.overflow ? 0 : w.pos;
}

UINT32 PackIds(const void* p, UINT8* buf, UINT32 size) {
  const SPtpArray& a = *static_cast<const SPtpArray*>(p);
  PtpWriter w{buf, size, 0, FALSE};
  w.U32(a.NumElements);
  for (UINT32 i = 0; i < a.NumElements; ++i) PutId(w, a.pElements[i]);
  return w.overflow ? 0 : w.pos;
}

}  // namespace

void sendWMPMetaData(SMtpHandler* h) {
  if (MtpCmdParam(h, 1) == 0) {
    sendResponseCodeMtpHandle(
        h, MtpCmdParam(h, 2) == 0 ? PTP_RESPONSECODE_OK : PTP_RESPONSECODE_INVALIDPARAMETER);
    return;
  }
  for (int s : {MTP_STORAGE_INTERNAL, MTP_STORAGE_EXTERNAL}) {
    if (s == MTP_STORAGE_EXTERNAL && !CardPresent()) continue;
    Refresh(s);
    MtpMainMetadataRoundtrip(s);
  }
  MtpMainCheckSyncStatus(1, TRUE);
  RoundTrip r;
  initPtpArray(&r.modified, PTP_ARRAY_UINT32);
  initPtpArray(&r.deleted, PTP_ARRAY_UINT32);
  UINT32 handle = 0;
  for (int kind; (kind = bRemoveWMPMetadataList(&handle)) != 0;) {
    if (kind == 2)
      appendElementPtpArray(&r.deleted, handle);
    else if (findElementPtpArray(&r.deleted, handle) < 0 && ExistingMedia(handle))
      appendElementPtpArray(&r.modified, handle);
  }
  MtpSendDatasetMtpHandle(h, 8 + 16 * (r.modified.NumElements + r.deleted.NumElements),
                          PackRoundTrip, &r);
  deinitPtpArray(&r.modified);
  deinitPtpArray(&r.deleted);
  for (int s : {MTP_STORAGE_INTERNAL, MTP_STORAGE_EXTERNAL}) {
    MtpMainCFileListInit(s, MTP_SYNCITEM_DEL);
    MtpMainCFileListInit(s, MTP_SYNCITEM_MOD);
  }
}

void reportAcquiredContentHandle(SMtpHandler* h) {
  if (MtpCmdParam(h, 4) != 0) {
    SysDebugPrintf(MTP_CODE, "reportAcquiredContent : not supported parameter\n");
    sendResponseCodeMtpHandle(h, PTP_RESPONSECODE_PARAMETERNOTSUPPORTED);
    return;
  }
  SPtpArray ids;
  initPtpArray(&ids, PTP_ARRAY_UINT32);
  for (int s : {MTP_STORAGE_INTERNAL, MTP_STORAGE_EXTERNAL}) {
    if (s == MTP_STORAGE_EXTERNAL && !CardPresent()) continue;
    Refresh(s);
    const SMtpFileListForWMP& l = Lists(s);
    for (UINT32 i = 0; i < l.addedMtpFileNum; ++i) {
      if (ExistingMedia(l.pAddedMtpFileList[i]))
        appendElementPtpArray(&ids, l.pAddedMtpFileList[i]);
      else
        SysDebugPrintf(MTP_CODE,
                       s == MTP_STORAGE_INTERNAL
                           ? "reportAcquiredContent: not Internal file but handle is[0x%x]\n"
                           : "reportAcquiredContent: not External file but handle is[0x%x]\n",
                       (unsigned)l.pAddedMtpFileList[i]);
    }
  }
  MtpMainCheckSyncStatus(1, TRUE);
  MtpSendDatasetMtpHandle(h, 4 + 16 * ids.NumElements, PackIds, &ids);
  deinitPtpArray(&ids);
}

void sendPlaybackSkip(SMtpHandler* h) {
  sendResponseCodeMtpHandle(h, wPlaybackSkip(MtpCmdParam(h, 1)) == 0
                                   ? PTP_RESPONSECODE_OK
                                   : PTP_RESPONSECODE_INVALIDPARAMETER);
}
