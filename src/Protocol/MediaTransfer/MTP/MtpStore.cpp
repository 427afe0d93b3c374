// The object store (MtpStore.h): the two storages and their StorageInfo,
// object handles, the handle-to-path translation over the media service's
// file tables, the cache of object records with its trim, the special files
// under "/User/MTP", and the listings of a folder's objects without the
// files hidden from the computer.
//
// Relies on the device model, the file-operations layer, the SQL layer,
// the main control and the file manager.
#include "MtpStore.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "SysCalendar.h"

namespace {

constexpr UINT64 kKeptBack = 0x150000;
constexpr int kListBatch = 1100;
UINT32 dwNextObjectHandle = 1;
char gRootUtf8[MTP_STORE_MAX][MTP_MAX_PATH];

SLinkList* ListOf(const MtpStore* pStore) {
  return pStore->StorageID == MTP_STORAGE_ID_PHONE ? &pMtpMgr->sIntFileList
                                                   : &pMtpMgr->sExtFileList;
}

BOOL IsCard(const MtpStore* pStore) { return pStore->StorageID != MTP_STORAGE_ID_PHONE; }

BOOL StartsWith(const char* path, const char* prefix) {
  return AcStrnicmp(path, prefix, (ULONG)std::strlen(prefix)) == 0;
}

void MoveToHead(SLinkList* list, linkNode* prev, linkNode* node) {
  if (prev == nullptr) return;
  prev->pNext = node->pNext;
  if (list->pTail == node) list->pTail = prev;
  node->pNext = list->pHead;
  list->pHead = node;
}

MtpObject* FindCached(MtpStore* pStore, UINT32 handle, const char* path) {
  SLinkList* list = ListOf(pStore);
  linkNode* prev = nullptr;
  for (linkNode* n = list->pHead; n != nullptr; prev = n, n = n->pNext) {
    auto* o = static_cast<MtpObject*>(n->pData);
    if (path != nullptr ? AcStricmp(o->ObjectFullPath, path) == 0 : o->ObjectHandle == handle) {
      MoveToHead(list, prev, n);
      return o;
    }
  }
  return nullptr;
}

BOOL Append(SLinkList* list, MtpObject* o, BOOL bHead) {
  auto* n = static_cast<linkNode*>(MemAlloc(sizeof(linkNode)));
  if (n == nullptr) return FALSE;
  n->pData = o;
  n->pNext = nullptr;
  if (bHead) {
    n->pNext = list->pHead;
    list->pHead = n;
    if (list->pTail == nullptr) list->pTail = n;
  } else {
    if (list->pTail != nullptr) list->pTail->pNext = n;
    list->pTail = n;
    if (list->pHead == nullptr) list->pHead = n;
  }
  ++list->nodeCount;
  return TRUE;
}

const char* SpecialDir(const MtpStore* pStore) {
  return IsCard(pStore) ? "HiddenCard" : "HiddenPhone";
}

void SpecialPath(const MtpStore* pStore, const char* name, char* out) {
  std::snprintf(out, MTP_MAX_PATH, "%s/%s/%s", MTP_USER_DIR, SpecialDir(pStore), name);
}

UINT32 SpecialHandle(const MtpStore* pStore, BOOL bLogo) {
  if (bLogo) return IsCard(pStore) ? MTP_HANDLE_DEVLOGO_CARD : MTP_HANDLE_DEVLOGO_PHONE;
  return IsCard(pStore) ? MTP_HANDLE_WMPINFO_CARD : MTP_HANDLE_WMPINFO_PHONE;
}

// A record for a special file when it exists (cached first).
MtpObject* Special(MtpStore* pStore, BOOL bLogo) {
  UINT32 handle = SpecialHandle(pStore, bLogo);
  MtpObject* o = FindCached(pStore, handle, nullptr);
  if (o != nullptr) return o;
  char path[MTP_MAX_PATH];
  SpecialPath(pStore, bLogo ? "DevLogo.fil" : "WMPInfo.xml", path);
  FmFileAttribute attr{};
  if (!FmGetFileAttributes(path, &attr)) return nullptr;
  FmDirEntry e{};
  e.type = FM_FILE_TYPE;
  e.attribute = attr.attribute | (bLogo ? FM_ATTRIBUTE_READONLY : 0);
  e.dt = attr.stModifiedDataTime;
  e.fileSize = attr.fileSize;
  o = allocMtpObject();
  if (o == nullptr) return nullptr;
  if (!initMtpObjectParams(o, pStore->StorageID, 0, path, bLogo ? "DevLogo.fil" : "WMPInfo.xml", &e,
                           handle) ||
      !Append(ListOf(pStore), o, FALSE)) {
    destroyMtpObject(o);
    return nullptr;
  }
  return o;
}

BOOL IsRootFolder(const char* folder) {
  for (const char* r : {"/Media", "/Mount/Mmc", "/Media/", "/Mount/Mmc/"})
    if (AcStricmp(folder, r) == 0) return TRUE;
  return FALSE;
}

void NameOf(const char* path, char* name) {
  const char* slash = std::strrchr(path, '/');
  MtpCopyText(name, FM_FILENAME_LEN_MAX, slash != nullptr ? slash + 1 : path);
}

// A record made from an entry of a media-service list.
MtpObject* FromEntry(MtpStore* pStore, const MtpFsMxSvcSyncListData& d, UINT32 parent) {
  char name[FM_FILENAME_LEN_MAX];
  NameOf(d.szPath, name);
  if (name[0] == 0) return nullptr;
  FmDirEntry e{};
  e.attribute = MtpFsMxSvcSyncGetAttribute(d.Attribute);
  e.type = (e.attribute & FM_ATTRIBUTE_DIR) != 0 ? FM_DIR_TYPE : FM_FILE_TYPE;
  MtpMainDateParsing(&e.dt, d.ModifyDate);
  e.fileSize = e.type == FM_FILE_TYPE ? MtpStoreEntrySize(d.szPath, d.size) : d.size;
  MtpObject* o = allocMtpObject();
  if (o == nullptr) return nullptr;
  if (!initMtpObjectParams(o, pStore->StorageID, parent, d.szPath, name, &e, d.nUniqueId)) {
    destroyMtpObject(o);
    return nullptr;
  }
  return o;
}

// The handle of a folder path: 0 for a root, else its cached or listed record.
UINT32 ParentHandleOf(MtpStore* pStore, const char* folder) {
  if (IsRootFolder(folder)) return 0;
  MtpObject* p = MtpStoreAllocObject(pStore, 0, folder);
  return p != nullptr ? p->ObjectHandle : 0;
}

}  // namespace

// ---- Store and StorageInfo ----------------------------------------------------------------
const char* MtpStoreRoot(const MtpStore* pStore) { return gRootUtf8[MtpStoreIndex(pStore)]; }
int MtpStoreIndex(const MtpStore* pStore) { return IsCard(pStore) ? MTP_STORE_EXT : MTP_STORE_INT; }

void initStorageInfoRunTime(StorageInfo* pInfo, const char* rootPath) {
  FmQuotaStat q{};
  if (!FmGetQuotaStat(rootPath, FM_DIR_TYPE, &q)) {
    SysDebugPrintf(MTP_CODE, "initStorageInfoRunTime : FmGetQuotaStat fail[%s]\n", rootPath);
    return;
  }
  // A folder without a quota of its own reports no disk size: the volume's
  // allocated and free bytes are its size then.
  UINT64 disk = q.diskSize != 0 ? q.diskSize : q.availableSize + q.allocatedSize;
  UINT64 capacity = disk > kKeptBack ? disk - kKeptBack : 0;
  INT64 free = (INT64)q.availableSize - (INT64)q.reservedSize - (INT64)kKeptBack;
  FmFileAttribute attr{};
  if (FmGetFileAttributes(MTP_TEMP_FILE, &attr) && AcStrnicmp(MTP_TEMP_FILE, rootPath, 6) == 0)
    free += attr.fileSize;
  pInfo->MaxCapacity = capacity;
  pInfo->FreeSpaceInBytes = free <= 0 || (UINT64)free >= capacity ? 0 : (UINT64)free;
}

void initStorageInfo(StorageInfo* pInfo) {
  std::memset(pInfo, 0, sizeof *pInfo);
  pInfo->StorageType = 3;
  pInfo->FileSystemType = 3;
  pInfo->AccessCapability = 0;
  pInfo->MaxCapacity = 0x1E00000;
  pInfo->FreeSpaceInBytes = 0x1DFFFFF;
  pInfo->FreeSpaceInObjects = 0xFFFFFFFF;
  initChar2PtpString(&pInfo->StorageDescription, "Removable Media");
  initChar2PtpString(&pInfo->VolumeLabel, "Velmora");
}

void initStorageInfoParam(StorageInfo* pInfo, UINT64 capacity, UINT16 type, UINT16 fsType,
                          UINT16 access, const char* desc, const char* label) {
  pInfo->StorageType = type;
  pInfo->FileSystemType = fsType;
  pInfo->AccessCapability = access;
  pInfo->MaxCapacity = capacity;
  pInfo->FreeSpaceInBytes = capacity;
  pInfo->FreeSpaceInObjects = 0xFFFFFFFF;
  initChar2PtpString(&pInfo->StorageDescription, desc);
  initChar2PtpString(&pInfo->VolumeLabel, label);
}

// The strings live inside the dataset: nothing to free but its contents.
void destroyStorageInfo(StorageInfo* pInfo) { std::memset(pInfo, 0, sizeof *pInfo); }

void initMtpStore(MtpStore* pStore, UINT32 storeID, const char* rootPath) {
  std::memset(pStore, 0, sizeof *pStore);
  pStore->StorageID = storeID;
  MtpUtf8ToUcs2(rootPath, pStore->szRootPath, MTP_MAX_PATH);
  std::snprintf(gRootUtf8[MtpStoreIndex(pStore)], MTP_MAX_PATH, "%s", rootPath);
  StorageInfo& s = pStore->StorageInfo;
  initStorageInfo(&s);
  initStorageInfoRunTime(&s, rootPath);
  UINT16 serial[41] = {0};
  MtpGetDeviceSerial(serial);
  BOOL card = AcStricmp(rootPath, MTP_ROOT_CARD) == 0;
  MtpMainAddEnumStorage(card);
  char label[64], serial8[64];
  MtpUcs2ToUtf8(serial, serial8, sizeof serial8);
  // The serial and the storage's two digits, at most 20 characters.
  size_t n = MtpCopyText(label, 19, serial8);
  MtpCopyText(label + n, 3, card ? "01" : "02");
  // The capacity of the moment: free space as the volume reports it.
  UINT64 free = s.FreeSpaceInBytes;
  initStorageInfoParam(&s, s.MaxCapacity, card ? 4 : 3, 2, 0, card ? "Card" : "Phone", label);
  s.FreeSpaceInBytes = s.MaxCapacity == 0 ? 0 : free;
  MtpMainDeleteEnumStorage(card);
  MtpMainSendRequestEvent(MTP_EVENT_ENUMERATION_FINISH, 0, (ULONG)card, nullptr);
}

void destroyMtpStore() { MtpStoreFreeAllObject(); }

UINT32 sizeInBytesStorageInfo(const StorageInfo* p) {
  return 26 + sizeInBytesPtpString(&p->StorageDescription) + sizeInBytesPtpString(&p->VolumeLabel);
}

UINT32 packStorageInfo(const StorageInfo* p, UINT8* buf, UINT32 size) {
  if (buf == nullptr || size < sizeInBytesStorageInfo(p)) return 0;
  PtpWriter w{buf, size, 0, FALSE};
  w.U16(p->StorageType);
  w.U16(p->FileSystemType);
  w.U16(p->AccessCapability);
  w.U64(p->MaxCapacity);
  w.U64(p->FreeSpaceInBytes);
  w.U32(p->FreeSpaceInObjects);
  w.Str(p->StorageDescription);
  w.Str(p->VolumeLabel);
  return w.overflow ? 0 : w.pos;
}

// ---- Handles ------------------------------------------------------------------------------
UINT32 generateNextObjectHandle() { return dwNextObjectHandle++; }
UINT32 getNextObjectHandle() { return dwNextObjectHandle; }
void setNextObjectHandle(UINT32 val) {
  if (val >= dwNextObjectHandle) dwNextObjectHandle = val + 1;
}

BOOL MtpStoreHandleInRange(const MtpStore* pStore, UINT32 handle) {
  if (handle >= 9000000 && handle <= 10000000) {
    if (handle == MTP_HANDLE_WMPINFO_PHONE || handle == MTP_HANDLE_DEVLOGO_PHONE)
      return !IsCard(pStore);
    if (handle == MTP_HANDLE_WMPINFO_CARD || handle == MTP_HANDLE_DEVLOGO_CARD)
      return IsCard(pStore);
  }
  BOOL cardRange = handle >= 5000000 && handle <= 8999999;
  BOOL phoneRange = handle < 5000000 || handle > 9999999;
  return IsCard(pStore) ? cardRange : phoneRange;
}

BOOL MtpStoreIsHidden(const char* path, const char* attribute, BOOL bInRoot) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  const char* ext = dot != nullptr && (slash == nullptr || dot > slash) ? dot + 1 : "";
  if (AcStricmp(ext, "tmp") == 0) return TRUE;
  if (bInRoot && AcStricmp(ext, "hds") == 0) return TRUE;
  if (attribute != nullptr && MtpFsMxSvcSyncGetHiddenAttribute(attribute)) return TRUE;
  if (bInRoot) {
    const char* name = slash != nullptr ? slash + 1 : path;
    if (AcStricmp(name, "WMPInfo.xml") == 0 || AcStricmp(name, "DevLogo.fil") == 0) return TRUE;
  }
  return FALSE;
}

UINT32 MtpStoreEntrySize(const char* path, UINT32 listedSize) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  if (dot == nullptr || (slash != nullptr && dot < slash)) return listedSize;
  for (const char* ext : {"odf", "o4a", "o4v"}) {
    FmFileAttribute attr{};
    if (AcStricmp(dot + 1, ext) == 0)
      return FmGetFileAttributes(path, &attr) ? attr.fileSize : listedSize;
  }
  return listedSize;
}

// ---- Handle to path -----------------------------------------------------------------------
BOOL MtpStoreGetPathWithHandle(MtpStore* pStore, UINT32 handle, UINT32* pParent, char* path) {
  if (pStore == nullptr) return FALSE;
  const BOOL card = IsCard(pStore);
  if (handle >= MTP_HANDLE_DEVLOGO_CARD && handle <= MTP_HANDLE_WMPINFO_PHONE) {
    // The handle alone names the file: its storage's folder and its name.
    BOOL logo = handle == MTP_HANDLE_DEVLOGO_PHONE || handle == MTP_HANDLE_DEVLOGO_CARD;
    BOOL cardFile = handle == MTP_HANDLE_WMPINFO_CARD || handle == MTP_HANDLE_DEVLOGO_CARD;
    std::snprintf(path, MTP_MAX_PATH, "%s/%s/%s", MTP_USER_DIR,
                  cardFile ? "HiddenCard" : "HiddenPhone", logo ? "DevLogo.fil" : "WMPInfo.xml");
    *pParent = 0;
    FmFileAttribute attr;
    return FmGetFileAttributes(path, &attr);
  }
  const SMtpFileDbQuery& q = pMtpMgr->sFileDbQuery;
  const char* table = card ? q.extStoreTable : q.intStoreTable;
  if (card && !pMtpMgr->sInfo.mmcdbIsGen) {
    SysDebugPrintf(MTP_CODE, "MtpStoreGetPathWithHandle : mx mmc db is not loaded\n");
    return FALSE;
  }
  if (handle == 0) {
    *pParent = 0;
    std::snprintf(path, MTP_MAX_PATH, "%s", MtpStoreRoot(pStore));
    return TRUE;
  }
  hDb2Stmt h = Db2StmtCreate("select * from %s where %s=?", table, q.indexField);
  if (h == -1) {
    SysDebugPrintf(MTP_CODE, "MtpStoreGetPathWithHandle: MTP DB making prepare query...failed\n");
    return FALSE;
  }
  MtpDbBindInt(&Db2StmtGetBindParamFields(h)[0], (INT32)handle);
  int n = Db2StmtExecute(h);
  if (n <= 0 || Db2StmtGetNextRow(h) < 0) {
    if (n <= 0)
      SysDebugPrintf(MTP_CODE, " MtpStoreGetPathWithHandle : no available Row. ret[%d]\n", n);
    else
      SysDebugPrintf(MTP_CODE,
                     " MtpStoreGetPathWithHandle : Get Next Record Failed . (Last Error: 0x%X)\n",
                     (unsigned)SysGetLastError());
    Db2StmtDestroy(h);
    Db2Commit();
    return FALSE;
  }
  char folder[3 * 256 + 1], name[3 * 236 + 1];
  const Db2Bind* r = Db2StmtGetBindResFields(h);
  auto wide = [](const Db2Bind& f, char* out, int size) {
    UINT16 w[257] = {0};
    unsigned long len = f.pLength != nullptr ? *f.pLength : 0;
    if (len > 512) len = 512;
    if (f.pIsNull == nullptr || *f.pIsNull == 0) std::memcpy(w, f.pBuffer, len);
    MtpUcs2ToUtf8(w, out, size);
  };
  wide(r[1], folder, sizeof folder);
  wide(r[2], name, sizeof name);
  Db2StmtDestroy(h);
  Db2Commit();
  size_t flen = std::strlen(folder);
  if (flen < 1 || flen > 256) {
    SysDebugPrintf(MTP_CODE,
                   " MtpStoreGetPathWithHandle : Path has no information or overflow!! [%d][%s]\n",
                   (int)flen, folder);
    return FALSE;
  }
  *pParent = 0;
  if (std::strcmp(folder, "/") != 0) {
    char trimmed[sizeof folder];
    std::snprintf(trimmed, sizeof trimmed, "%s", folder);
    trimmed[std::strlen(trimmed) - 1] = 0;
    char* slash = std::strrchr(trimmed, '/');
    char parentFolder[sizeof folder];
    std::snprintf(parentFolder, sizeof parentFolder, "%.*s", (int)(slash - trimmed + 1), trimmed);
    hDb2Stmt p = Db2StmtCreate("select %s from %s where %s=? and %s=?", q.indexField, table,
                               q.pathField, q.nameField);
    if (p != -1) {
      Db2Bind* b = Db2StmtGetBindParamFields(p);
      MtpDbBindText(&b[0], parentFolder, 512);
      MtpDbBindText(&b[1], slash + 1, 472);
      if (Db2StmtExecute(p) > 0 && Db2StmtGetNextRow(p) >= 0)
        *pParent = (UINT32)MtpDbResInt(Db2StmtGetBindResFields(p)[0]);
      Db2StmtDestroy(p);
      Db2Commit();
    }
  }
  if (std::snprintf(path, MTP_MAX_PATH, "%s%s%s", MtpStoreRoot(pStore), folder, name) >=
      MTP_MAX_PATH)
    return FALSE;
  return TRUE;
}

// ---- Objects ------------------------------------------------------------------------------
MtpObject* getObjectMtpStore(MtpStore* pStore, UINT32 handle) {
  if (pStore == nullptr) {
    SysDebugPrintf(MTP_CODE, "getObjectMtpStore : null pStore\n");
    return nullptr;
  }
  return MtpStoreAllocObject(pStore, handle, nullptr);
}

MtpObject* getObjectCharMtpStore(MtpStore* pStore, const char* path) {
  return pStore == nullptr || path == nullptr ? nullptr : MtpStoreAllocObject(pStore, 0, path);
}

MtpObject* MtpStoreAllocObject(MtpStore* pStore, UINT32 handle, const char* path) {
  if (pStore == nullptr) return nullptr;
  char resolved[MTP_MAX_PATH];
  UINT32 parent = 0;
  BOOL byPath = path != nullptr;
  if (byPath) {
    const BOOL card = IsCard(pStore);
    if ((card && (StartsWith(path, MTP_ROOT_PHONE) || StartsWith(path, "/User/MTP/HiddenPhone"))) ||
        (!card && (StartsWith(path, MTP_ROOT_CARD) || StartsWith(path, "/User/MTP/HiddenCard"))))
      return nullptr;
    MtpObject* o = FindCached(pStore, 0, path);
    if (o != nullptr) return o;
    std::snprintf(resolved, sizeof resolved, "%s", path);
  } else {
    if (!MtpStoreHandleInRange(pStore, handle)) return nullptr;
    if (handle == 0) {
      SysDebugPrintf(MTP_CODE, "MtpStoreAllocObject : NULL handle!! \n");
      return nullptr;
    }
    MtpObject* o = FindCached(pStore, handle, nullptr);
    if (o != nullptr) return o;
    if (!MtpStoreGetPathWithHandle(pStore, handle, &parent, resolved)) {
      SysDebugPrintf(MTP_CODE,
                     "MtpStoreAllocObject : Cannot find path with handle[%d][Store:0x%x]\n",
                     (int)handle, (unsigned)pStore->StorageID);
      return nullptr;
    }
  }
  if ((handle >= 9000000 && handle <= 10000000) || StartsWith(resolved, MTP_USER_DIR)) {
    MtpObject* xml = Special(pStore, FALSE);
    MtpObject* logo = Special(pStore, TRUE);
    if (byPath) {
      if (xml != nullptr && AcStricmp(xml->ObjectFullPath, resolved) == 0) return xml;
      if (logo != nullptr && AcStricmp(logo->ObjectFullPath, resolved) == 0) return logo;
      return nullptr;
    }
    return handle == SpecialHandle(pStore, TRUE)    ? logo
           : handle == SpecialHandle(pStore, FALSE) ? xml
                                                    : nullptr;
  }
  const char* root = MtpStoreRoot(pStore);
  if (resolved[0] != '/' || !StartsWith(resolved, root)) {
    SysDebugPrintf(MTP_CODE, "MtpStoreAllocObject : invaid path[%s]\n", resolved);
    return nullptr;
  }
  char folder[MTP_MAX_PATH];
  iFGetParentPath(resolved, folder);
  FmFileAttribute attr;
  if (folder[0] == 0 || !FmGetFileAttributes(folder, &attr)) {
    SysDebugPrintf(MTP_CODE, "MtpStoreAllocObject : There is no path [%s]\n", folder);
    return nullptr;
  }
  int count = MtpFsMxSvcSyncGetListCnt(MTP_ALL_TYPE, FALSE, folder);
  if (count < 0) {
    SysDebugPrintf(MTP_CODE, "MtpStoreAllocObject : Get list FAIL!!\n");
    return nullptr;
  }
  if (count == 0) return nullptr;
  __MtpStoreFlushList(pStore, MTP_STORE_CACHE_MAX);
  auto* list = static_cast<MtpFsMxSvcSyncListData*>(
      MemAlloc(sizeof(MtpFsMxSvcSyncListData) * (size_t)(count + 1)));
  if (list == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   "MtpStoreAllocObject: memory allocation failed[MtpFsMxSvcSyncListData]!!\n");
    return nullptr;
  }
  int got = MtpFsMxSvcSyncGetList(MTP_ALL_TYPE, FALSE, folder, 0, count, list);
  if (got < 0) SysDebugPrintf(MTP_CODE, "MtpStoreAllocObject: Error from Mx!!\n");
  const BOOL inRoot = IsRootFolder(folder);
  for (int i = 0; i < got; ++i) {
    if (FindCached(pStore, list[i].nUniqueId, nullptr) != nullptr) continue;
    if (MtpStoreIsHidden(list[i].szPath, list[i].Attribute, inRoot)) continue;
    MtpObject* o = FromEntry(pStore, list[i], byPath ? ParentHandleOf(pStore, folder) : parent);
    if (o != nullptr && !Append(ListOf(pStore), o, FALSE)) destroyMtpObject(o);
  }
  MemFree(list);
  return byPath ? FindCached(pStore, 0, resolved) : FindCached(pStore, handle, nullptr);
}

int MtpStoreGetObjects(BOOL bIncSub, const char* basePath, UINT16 formatCode, SPtpArray* array) {
  if (basePath == nullptr || basePath[0] != '/') {
    SysDebugPrintf(MTP_CODE, "MtpStoreGetObjects : Null path or invaid path\n");
    return 0;
  }
  MtpStore* pStore =
      &pMtpMgr->sDevice
           .Stores[StartsWith(basePath, MTP_ROOT_PHONE) ? MTP_STORE_INT : MTP_STORE_EXT];
  int count = MtpFsMxSvcSyncGetListCnt(MTP_ALL_TYPE, bIncSub, basePath);
  if (count < 0) count = 0;
  auto* list = static_cast<MtpFsMxSvcSyncListData*>(
      MemAlloc(sizeof(MtpFsMxSvcSyncListData) * (kListBatch + 1)));
  if (list == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   "MtpStoreGetObjects: memory allocation failed[MtpFsMxSvcSyncListData]!!\n");
    return 0;
  }
  int matched = 0;
  for (int start = 0; start < count; start += kListBatch) {
    int n = count - start < kListBatch ? count - start : kListBatch;
    int got = MtpFsMxSvcSyncGetList(MTP_ALL_TYPE, bIncSub, basePath, start, n, list);
    if (got < 0) {
      SysDebugPrintf(MTP_CODE, "MtpStoreGetObjects: Error from Mx!!\n");
      got = 0;
    }
    for (int i = 0; i < got; ++i) {
      const MtpFsMxSvcSyncListData& d = list[i];
      char name[FM_FILENAME_LEN_MAX], folder[MTP_MAX_PATH];
      NameOf(d.szPath, name);
      if (name[0] == 0) continue;
      iFGetParentPath(d.szPath, folder);
      const BOOL inRoot = IsRootFolder(folder);
      if (MtpStoreIsHidden(d.szPath, d.Attribute, inRoot)) {
        if (inRoot && (AcStricmp(name, "WMPInfo.xml") == 0 || AcStricmp(name, "DevLogo.fil") == 0))
          SysDebugPrintf(
              MTP_CODE,
              "MtpStoreGetObjects: this file skipped because it is already registered[%s]!!\n",
              d.szPath);
        continue;
      }
      UINT16 format = (MtpFsMxSvcSyncGetAttribute(d.Attribute) & FM_ATTRIBUTE_DIR) != 0
                          ? (UINT16)PTP_FORMATCODE_ASSOCIATION
                          : getFmtcodeFromExtension(std::strrchr(name, '.') != nullptr
                                                        ? std::strrchr(name, '.') + 1
                                                        : "");
      MtpObject* o = FindCached(pStore, d.nUniqueId, nullptr);
      if (o == nullptr) {
        o = FromEntry(pStore, d, inRoot ? 0 : ParentHandleOf(pStore, folder));
        if (o != nullptr && !Append(ListOf(pStore), o, FALSE)) {
          destroyMtpObject(o);
          o = nullptr;
        }
      }
      if (formatCode != 0 && o != nullptr) format = o->pObjectInfo->ObjectFormat;
      if (formatCode != 0 && format != formatCode) continue;
      ++matched;
      if (array != nullptr) appendElementPtpArray(array, d.nUniqueId);
    }
    __MtpStoreFlushList(pStore, MTP_STORE_CACHE_MAX);
  }
  MemFree(list);
  if (IsRootFolder(basePath) && (formatCode == 0 || formatCode == PTP_FORMATCODE_UNDEFINED)) {
    for (BOOL logo : {FALSE, TRUE}) {
      MtpObject* s = Special(pStore, logo);
      if (s == nullptr) continue;
      SysDebugPrintf(MTP_CODE,
                     logo ? "MtpStoreGetObjects :Special DevLogo/Icon[%s] %d!!\n"
                          : "MtpStoreGetObjects :Special XML[%s] %d!!\n",
                     s->ObjectFullPath, (int)s->ObjectHandle);
      ++matched;
      if (array != nullptr) appendElementPtpArray(array, s->ObjectHandle);
    }
  }
  return matched;
}

int MtpStoreGetChildrenObjects(MtpStore* pStore, UINT32 parent, UINT16 formatCode,
                               SPtpArray* array) {
  if (pStore == nullptr) return 0;
  char path[MTP_MAX_PATH];
  if (parent == 0 || parent == PTP_OBJECTHANDLE_ALL) {
    std::snprintf(path, sizeof path, "%s", MtpStoreRoot(pStore));
  } else {
    MtpObject* o = getObjectMtpStore(pStore, parent);
    if (o == nullptr) return -1;
    std::snprintf(path, sizeof path, "%s", o->ObjectFullPath);
  }
  return MtpStoreGetObjects(FALSE, path, formatCode, array);
}

int getChildHandlesMtpStore(MtpStore* pStore, UINT32 parent, SPtpArray* array) {
  return MtpStoreGetChildrenObjects(pStore, parent, 0, array);
}

int getChildHandlesFormatCodeMtpStore(MtpStore* pStore, UINT32 parent, UINT16 formatCode,
                                      SPtpArray* array) {
  return MtpStoreGetChildrenObjects(pStore, parent, formatCode, array);
}

int getNumberOfChildrenMtpStore(MtpStore* pStore, UINT32 parent, UINT16 formatCode) {
  return MtpStoreGetChildrenObjects(pStore, parent, formatCode, nullptr);
}

int getObjectHandlesMtpStore(MtpStore* pStore, SPtpArray* array) {
  return getObjectFormatCodeHandlesMtpStore(pStore, 0, array);
}

int getNumberOfFormatCodeObjectsMtpStore(MtpStore* pStore, UINT16 formatCode) {
  return pStore == nullptr ? 0
                           : MtpStoreGetObjects(TRUE, MtpStoreRoot(pStore), formatCode, nullptr);
}

int getObjectFormatCodeHandlesMtpStore(MtpStore* pStore, UINT16 formatCode, SPtpArray* array) {
  return pStore == nullptr ? 0 : MtpStoreGetObjects(TRUE, MtpStoreRoot(pStore), formatCode, array);
}

MtpObject* addObjectMtpStore(MtpStore* pStore, MtpObject* pObject) {
  if (pStore == nullptr || pObject == nullptr) return nullptr;
  __MtpStoreFlushList(pStore, MTP_STORE_CACHE_MAX);
  SLinkList* list = ListOf(pStore);
  for (linkNode *n = list->pHead, *prev = nullptr; n != nullptr; prev = n, n = n->pNext) {
    auto* o = static_cast<MtpObject*>(n->pData);
    if (o->ObjectHandle != pObject->ObjectHandle) continue;
    if (o == pObject) {
      SysDebugPrintf(MTP_CODE, "+ addObjectMtpStore : [TRACE] same address. no need to delete!!\n");
      MoveToHead(list, prev, n);
      return pObject;
    }
    SysDebugPrintf(MTP_CODE, "addObjectMtpStore : [TRACE] Deleted Old one (%ld)\n",
                   (long)o->ObjectHandle);
    MtpStoreFreeObject(pStore, o);
    break;
  }
  return Append(list, pObject, TRUE) ? pObject : nullptr;
}

MtpObject* addFileMtpStore(MtpStore* pStore, UINT32 parent, const char* fullPath,
                           const char* fileName, UINT32 size, const FmDirEntry* fileInfo,
                           UINT32 handle) {
  if (pStore == nullptr) return nullptr;
  INT64 left =
      (INT64)pStore->StorageInfo.FreeSpaceInBytes - (INT64)size - (INT64)MTP_OBJECT_RECORD_COST;
  if (left <= 0) {
    SysDebugPrintf(MTP_CODE, "addFileMtpStore : size < 0 [%i], free space[%i]\n", (int)size,
                   (int)pStore->StorageInfo.FreeSpaceInBytes);
    return nullptr;
  }
  MtpObject* o = allocMtpObject();
  if (o == nullptr ||
      !initMtpObjectParams(o, pStore->StorageID, parent, fullPath, fileName, fileInfo, handle)) {
    SysDebugPrintf(MTP_CODE, "addFileMtpStore : object is NULL!!\n");
    destroyMtpObject(o);
    return nullptr;
  }
  if (addObjectMtpStore(pStore, o) == nullptr) {
    destroyMtpObject(o);
    return nullptr;
  }
  pStore->StorageInfo.FreeSpaceInBytes -= size + MTP_OBJECT_RECORD_COST;
  return o;
}

MtpObject* addFolderMtpStore(MtpStore* pStore, UINT32 parent, const char* fullPath,
                             const char* fileName, const FmDirEntry* fileInfo, UINT32 handle) {
  if (pStore == nullptr) return nullptr;
  MtpObject* o = allocMtpObject();
  if (o == nullptr ||
      !initMtpObjectParams(o, pStore->StorageID, parent, fullPath, fileName, fileInfo, handle)) {
    SysDebugPrintf(MTP_CODE, "addFolderMtpStore : object is NULL!!\n");
    destroyMtpObject(o);
    return nullptr;
  }
  if (addObjectMtpStore(pStore, o) == nullptr) {
    destroyMtpObject(o);
    return nullptr;
  }
  if (pStore->StorageInfo.FreeSpaceInBytes >= MTP_OBJECT_RECORD_COST)
    pStore->StorageInfo.FreeSpaceInBytes -= MTP_OBJECT_RECORD_COST;
  return o;
}

void MtpStoreFreeObject(MtpStore* pStore, MtpObject* pObject) {
  if (pStore == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpStoreFreeObject : pStore is NULL!!\n");
    return;
  }
  SLinkList* list = ListOf(pStore);
  linkNode* prev = nullptr;
  for (linkNode* n = list->pHead; n != nullptr; prev = n, n = n->pNext) {
    if (n->pData != pObject) continue;
    if (prev != nullptr)
      prev->pNext = n->pNext;
    else
      list->pHead = n->pNext;
    if (list->pTail == n) list->pTail = prev;
    --list->nodeCount;
    MemFree(n);
    break;
  }
  DATA4SENDOBJECT& d = pMtpMgr->sHandler.Data4SendObject;
  if (d.pObject == pObject) {
    d.pObject = nullptr;
    d.bValid = FALSE;
  }
  destroyMtpObject(pObject);
}

void MtpStoreFreeAllObject() {
  for (int i = 0; i < MTP_STORE_MAX; ++i) {
    MtpStore* s = &pMtpMgr->sDevice.Stores[i];
    s->StorageID = i == 0 ? MTP_STORAGE_ID_PHONE : MTP_STORAGE_ID_CARD;
    SLinkList* list = ListOf(s);
    while (list->pHead != nullptr)
      MtpStoreFreeObject(s, static_cast<MtpObject*>(list->pHead->pData));
  }
}

int __MtpStoreFlushList(MtpStore* pStore, int n) {
  if (pStore == nullptr) {
    SysDebugPrintf(MTP_CODE, "__MtpStoreFlushList : pStore is NULL\n");
    return 0;
  }
  SLinkList* list = ListOf(pStore);
  if (list->nodeCount <= n) return list->nodeCount;
  const DATA4SENDOBJECT& waiting = pMtpMgr->sHandler.Data4SendObject;
  MtpObject* pending = waiting.pObject;
  if (pending != nullptr) {
    linkNode* prev = nullptr;
    for (linkNode* node = list->pHead; node != nullptr; prev = node, node = node->pNext) {
      if (node->pData != pending) continue;
      // The record was replaced under the operation handler.
      ASSERT_TEXT(pending->ObjectHandle == waiting.hObjectHandle,
                  "__MtpStoreFlushList : Same object but Not same handle!!");
      MoveToHead(list, prev, node);
      break;
    }
  }
  int drop = list->nodeCount - MTP_STORE_CACHE_KEEP;
  // Free from the tail: walk to the node before the part that goes.
  for (int i = 0; i < drop; ++i) {
    linkNode* prev = nullptr;
    linkNode* last = list->pHead;
    while (last != nullptr && last->pNext != nullptr) {
      prev = last;
      last = last->pNext;
    }
    if (last == nullptr || (prev == nullptr && last->pData == pending)) break;
    MtpStoreFreeObject(pStore, static_cast<MtpObject*>(last->pData));
  }
  return list->nodeCount;
}

int MtpStoreCachedCount(const MtpStore* pStore) { return ListOf(pStore)->nodeCount; }

MtpObject* __MtpStoreCheckHandle(SLinkList* list, UINT32 handle) {
  if (list == nullptr) return nullptr;
  for (linkNode* n = list->pHead; n != nullptr; n = n->pNext)
    if (static_cast<MtpObject*>(n->pData)->ObjectHandle == handle)
      return static_cast<MtpObject*>(n->pData);
  int i = 0;
  for (linkNode* n = list->pHead; n != nullptr; n = n->pNext, ++i) {
    auto* o = static_cast<MtpObject*>(n->pData);
    SysDebugPrintf(MTP_CODE, " +[%02d]: handle[%ld], pObject[0x%x]\n", i, (long)o->ObjectHandle,
                   (unsigned)(uintptr_t)o);
  }
  return nullptr;
}
