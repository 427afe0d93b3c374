// Enumeration of a whole storage and the missing-child list (MtpStore.h):
// every file and folder of a storage read from the media service in
// batches of 1,000 every 50 ms on the storage's timer, parents found in
// the sorted folder table, the special files added at the root; children
// met before their parent wait in the missing-child list until the parent
// has a record. Also the object queries by handle and depth.
//
// Relies on the object store, the file-operations layer's lists and
// tables, and the main control (timers, cancel and disconnect, heap,
// statistics, events).
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"

namespace {

constexpr int kBatch = 1000;
constexpr ULONG kPeriod = 50;
constexpr UINT32 kHeapFloor = 0x280000;

struct MtpStoreEnum {
  MtpFsFolderList* pFolderList;
  int folderListCount;
  int fileTotalCnt;
  int fileLoop;
  UINT32 bigParent;
  MtpStore* pStore;
};
MtpStoreEnum gMtpStoreEnum[MTP_STORE_MAX];
int mtpFolderCountInt = 0, mtpFolderCountExt = 0;

struct MtpStoreMissChildData {
  UINT32 nParentHandle;
  MtpStore* pStore;
  SPtpArray childData;
  MtpStoreMissChildData* pNext;
};
struct MtpStoreMissingChild {
  BOOL bInit;
  int nParent;
  MtpStoreMissChildData* lMissingChildList;
} gMtpStoreMissingChild;

BOOL Stopped() {
  return MtpMainCancelInitialization(MTP_GET_CANCELACTION, FALSE) || MtpMainGetUSBDisconnectState();
}

const char* RootOf(int sel) { return sel == MTP_STORE_INT ? MTP_ROOT_PHONE : MTP_ROOT_CARD; }

BOOL IsRoot(const char* folder, int sel) {
  const char* root = RootOf(sel);
  size_t n = std::strlen(root);
  return AcStrnicmp(folder, root, (ULONG)n) == 0 &&
         (folder[n] == 0 || (folder[n] == '/' && folder[n + 1] == 0));
}

void AddSpecial(MtpStore* s, int sel, UINT32 parent) {
  for (int logo = 0; logo < 2; ++logo) {
    char path[MTP_MAX_PATH];
    std::snprintf(path, sizeof path, "%s/%s/%s", MTP_USER_DIR,
                  sel == MTP_STORE_INT ? "HiddenPhone" : "HiddenCard",
                  logo ? "DevLogo.fil" : "WMPInfo.xml");
    FmFileAttribute attr{};
    if (!FmGetFileAttributes(path, &attr)) continue;
    FmDirEntry e{};
    e.type = FM_FILE_TYPE;
    e.attribute = attr.attribute | (logo ? FM_ATTRIBUTE_READONLY : 0);
    e.dt = attr.stModifiedDataTime;
    e.fileSize = attr.fileSize;
    UINT32 handle = sel == MTP_STORE_INT
                        ? (logo ? MTP_HANDLE_DEVLOGO_PHONE : MTP_HANDLE_WMPINFO_PHONE)
                        : (logo ? MTP_HANDLE_DEVLOGO_CARD : MTP_HANDLE_WMPINFO_CARD);
    addFileMtpStore(s, parent, path, logo ? "DevLogo.fil" : "WMPInfo.xml", attr.fileSize, &e,
                    handle);
  }
}

void Finish(int sel, BOOL bCancelled) {
  MtpStoreEnum& en = gMtpStoreEnum[sel];
  MtpFsGetParentHandleTail(en.pFolderList);
  std::memset(&en, 0, sizeof en);
  MtpMainShowStatistics();
  if (bCancelled)
    MtpStoreInitMissingChild();
  else
    while (MtpStoreFindMissingChild(sel) > 0) {
    }
  MtpMainDeleteEnumStorage(sel);
  MtpMainSendRequestEvent(MTP_EVENT_ENUMERATION_FINISH, 0, (ULONG)sel, nullptr);
}

}  // namespace

void MtpInitFolderEnumList(int selStore) {
  (selStore == MTP_STORE_INT ? mtpFolderCountInt : mtpFolderCountExt) = 0;
}

BOOL enumerateObjectsMtpStore(int selStore, MtpStore* pStore, UINT32 hParent) {
  if (!ASSERT_TEXT(selStore == MTP_STORE_INT || selStore == MTP_STORE_EXT,
                   "enumerateObjectsMtpStore : Impossible storage num."))
    return FALSE;
  MtpStoreEnum& en = gMtpStoreEnum[selStore];
  MtpFsGetParentHandleTail(en.pFolderList);
  std::memset(&en, 0, sizeof en);
  MtpInitFolderEnumList(selStore);
  MtpMainAddEnumStorage(selStore);
  en.folderListCount = MtpFsGetParentHandleHead(selStore, &en.pFolderList);
  if (Stopped()) {
    SysDebugPrintf(MTP_CODE, "enumerateObjectsMtpStore : cancel action is active. \n");
    en.fileTotalCnt = 0;
    Finish(selStore, TRUE);
    return FALSE;
  }
  int count = MtpFsMxSvcSyncGetAllCnt(selStore, MTP_ALL_TYPE);
  en.fileTotalCnt = count < 0 ? 0 : count;
  if (en.fileTotalCnt == 0) SysDebugPrintf(MTP_CODE, " enumerateObjectsMtpStore : no file!!\n");
  en.fileLoop = 0;
  en.bigParent = hParent;
  en.pStore = pStore;
  AddSpecial(pStore, selStore, hParent);
  return MtpStartTimer(
      selStore == MTP_STORE_INT ? MTP_ENUM_OBJECT_INT_TIMER : MTP_ENUM_OBJECT_EXT_TIMER, kPeriod,
      (ULONG)selStore);
}

void enumerateObjectsMtpStoreCallback(HTimer, ULONG selStore) {
  const int sel = (int)selStore;
  if (sel != MTP_STORE_INT && sel != MTP_STORE_EXT) return;
  const int timer = sel == MTP_STORE_INT ? MTP_ENUM_OBJECT_INT_TIMER : MTP_ENUM_OBJECT_EXT_TIMER;
  MtpDeleteTimer(timer);
  MtpMainWakeUpLCD();
  MtpStoreEnum& en = gMtpStoreEnum[sel];
  int start = kBatch * en.fileLoop;
  int want = en.fileTotalCnt - start < kBatch ? en.fileTotalCnt - start : kBatch;
  if (want <= 0 || en.pStore == nullptr) {
    Finish(sel, FALSE);
    return;
  }
  auto* list = static_cast<MtpFsMxSvcSyncListData*>(
      MemAlloc(sizeof(MtpFsMxSvcSyncListData) * (size_t)(want + 1)));
  if (list == nullptr) {
    SysDebugPrintf(
        MTP_CODE,
        "enumerateObjectsMtpStoreCallback: memory allocation failed[MtpFsMxSvcSyncListData]!!\n");
    Finish(sel, FALSE);
    return;
  }
  int got = MtpFsMxSvcSyncGetAllList(sel, MTP_ALL_TYPE, start, want, list);
  if (got < 0) {
    SysDebugPrintf(MTP_CODE, "enumerateObjectsMtpStoreCallback: Error from Mx!!\n");
    got = 0;
  }
  if (got != want)
    SysDebugPrintf(MTP_CODE, "enumerateObjectsMtpStoreCallback: retCnt != reqCnt[%d:%d]!!\n", got,
                   want);
  BOOL cancelled = FALSE;
  for (int i = 0; i < got; ++i) {
    if (MtpMainGetAvailableHeap() < kHeapFloor || Stopped()) {
      SysDebugPrintf(
          MTP_CODE,
          "enumerateObjectsMtpStoreCallback : [FILE]cancel action is active. remain heap[%d]\n",
          (int)MtpMainGetAvailableHeap());
      cancelled = TRUE;
      break;
    }
    const MtpFsMxSvcSyncListData& d = list[i];
    const char* slash = std::strrchr(d.szPath, '/');
    const char* name = slash != nullptr ? slash + 1 : "";
    if (name[0] == 0) {
      SysDebugPrintf(MTP_CODE, "enumerateObjectsMtpStoreCallback: invalid foldername!!\n");
      continue;
    }
    char folder[MTP_MAX_PATH];
    iFGetParentPath(d.szPath, folder);
    const BOOL inRoot = IsRoot(folder, sel);
    UINT32 parent = en.bigParent;
    if (!inRoot) {
      int p = MtpFsGetParentHandleBody(d.szPath, en.pFolderList, en.folderListCount);
      if (p < 0) {
        SysDebugPrintf(MTP_CODE,
                       "enumerateObjectsMtpStoreCallback :this file/folder does not have parent "
                       "path [%s][%s]\n",
                       folder, name);
        continue;
      }
      parent = (UINT32)p;
    }
    FmDirEntry e{};
    e.attribute = MtpFsMxSvcSyncGetAttribute(d.Attribute);
    MtpMainDateParsing(&e.dt, d.ModifyDate);
    e.fileSize = d.size;
    if ((e.attribute & FM_ATTRIBUTE_DIR) != 0) {
      e.type = FM_DIR_TYPE;
      addFolderMtpStore(en.pStore, parent, d.szPath, name, &e, d.nUniqueId);
      ++(sel == MTP_STORE_INT ? mtpFolderCountInt : mtpFolderCountExt);
    } else if (MtpStoreIsHidden(d.szPath, d.Attribute, inRoot)) {
      SysDebugPrintf(
          MTP_CODE, "enumerateObjectsMtpStoreCallback : This extension should be invisible. [%s]\n",
          d.szPath);
    } else {
      e.type = FM_FILE_TYPE;
      e.fileSize = MtpStoreEntrySize(d.szPath, d.size);
      addFileMtpStore(en.pStore, parent, d.szPath, name, e.fileSize, &e, d.nUniqueId);
    }
    if (!inRoot && getObjectMtpStore(en.pStore, parent) == nullptr)
      MtpStoreAddMissingChild(en.pStore, parent, d.nUniqueId);
  }
  MemFree(list);
  ++en.fileLoop;
  if (!cancelled && kBatch * en.fileLoop < en.fileTotalCnt) {
    MtpStartTimer(timer, kPeriod, selStore);
    return;
  }
  Finish(sel, cancelled);
}

// ---- Missing children ---------------------------------------------------------------------------
void MtpStoreAddMissingChild(MtpStore* pStore, UINT32 parent, UINT32 child) {
  if (parent == 0 || pStore == nullptr) return;
  if (!gMtpStoreMissingChild.bInit) MtpStoreInitMissingChild();
  MtpStoreMissChildData* d = gMtpStoreMissingChild.lMissingChildList;
  while (d != nullptr && !(d->nParentHandle == parent && d->pStore == pStore)) d = d->pNext;
  if (d == nullptr) {
    d = static_cast<MtpStoreMissChildData*>(MemAlloc(sizeof(MtpStoreMissChildData)));
    if (d == nullptr) return;
    d->nParentHandle = parent;
    d->pStore = pStore;
    initPtpArray(&d->childData, PTP_ARRAY_UINT32);
    d->pNext = gMtpStoreMissingChild.lMissingChildList;
    gMtpStoreMissingChild.lMissingChildList = d;
    ++gMtpStoreMissingChild.nParent;
  }
  if (findElementPtpArray(&d->childData, child) < 0) appendElementPtpArray(&d->childData, child);
}

int MtpStoreFindMissingChild(int storage) {
  if (!gMtpStoreMissingChild.bInit) return -1;
  const UINT32 id = storage == 0 ? MTP_STORAGE_ID_PHONE : MTP_STORAGE_ID_CARD;
  int served = 0;
  MtpStoreMissChildData** link = &gMtpStoreMissingChild.lMissingChildList;
  while (*link != nullptr) {
    MtpStoreMissChildData* d = *link;
    MtpObject* p = d->pStore != nullptr && d->pStore->StorageID == id
                       ? getObjectMtpStore(d->pStore, d->nParentHandle)
                       : nullptr;
    if (p == nullptr) {
      link = &d->pNext;
      continue;
    }
    for (UINT32 i = 0; i < d->childData.NumElements; ++i)
      addReferenceMtpObject(p, d->childData.pElements[i]);
    *link = d->pNext;
    deinitPtpArray(&d->childData);
    MemFree(d);
    --gMtpStoreMissingChild.nParent;
    ++served;
  }
  if (served > 0)
    SysDebugPrintf(MTP_CODE, "MtpStoreFindMissingChild : Found Parent. Num[%d]!!\n", served);
  return served;
}

void MtpStoreInitMissingChild() {
  if (gMtpStoreMissingChild.nParent > 0)
    SysDebugPrintf(
        MTP_CODE,
        "MtpStoreInitMissingChild : [WARNING!!] Remain Parent List. Please check this!!! [%d]",
        gMtpStoreMissingChild.nParent);
  while (gMtpStoreMissingChild.lMissingChildList != nullptr) {
    MtpStoreMissChildData* d = gMtpStoreMissingChild.lMissingChildList;
    gMtpStoreMissingChild.lMissingChildList = d->pNext;
    deinitPtpArray(&d->childData);
    MemFree(d);
  }
  gMtpStoreMissingChild = {TRUE, 0, nullptr};
}

// ---- Queries by handle --------------------------------------------------------------------------
int getObjectsMtpStore(MtpStore* pStore, UINT32 handle, UINT16 formatCode, SPtpArray* array) {
  if (pStore == nullptr) return 0;
  if (handle == 0 || handle == PTP_OBJECTHANDLE_ALL) {
    getObjectFormatCodeHandlesMtpStore(pStore, formatCode, array);
    return (int)array->NumElements;
  }
  MtpObject* o = getObjectMtpStore(pStore, handle);
  if (o != nullptr) appendElementPtpArray(array, o->ObjectHandle);
  return (int)array->NumElements;
}

int getObjectsDepthMtpStore(MtpStore* pStore, UINT32 handle, UINT16 formatCode, UINT32 depth,
                            SPtpArray* array) {
  if (pStore == nullptr) return 0;
  if (handle == PTP_OBJECTHANDLE_ALL) return getObjectsMtpStore(pStore, handle, formatCode, array);
  MtpObject* o = handle == 0 ? nullptr : getObjectMtpStore(pStore, handle);
  if (o != nullptr && (formatCode == 0 || o->pObjectInfo->ObjectFormat == formatCode))
    appendElementPtpArray(array, handle);
  if (depth > 0 && (handle == 0 ||
                    (o != nullptr && o->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION))) {
    SPtpArray children;
    initPtpArray(&children, PTP_ARRAY_UINT32);
    getChildHandlesMtpStore(pStore, handle, &children);
    for (UINT32 i = 0; i < children.NumElements; ++i)
      getObjectsDepthMtpStore(pStore, children.pElements[i], formatCode, depth - 1, array);
    deinitPtpArray(&children);
  }
  SysDebugPrintf(MTP_CODE, "getObjectsDepthMtpStore : [DEBUG] Handle[%ld]: arrayCount[%ld]!!\n",
                 (long)handle, (long)array->NumElements);
  return (int)array->NumElements;
}

MtpObject* MtpStoreCheckOjbectIsValid(MtpStore*, UINT32) { return nullptr; }
BOOL MtpStoreRemoveOjbectFromTable(MtpStore*, UINT32) { return TRUE; }
BOOL MtpStoreAddOjbectToTable(MtpStore*, MtpObject*) { return TRUE; }
BOOL MtpStoreInitOjbectTable(MtpStore*) { return TRUE; }
BOOL bGetObjectGUID(UINT32, UINT8*) {
  SysDebugPrintf(MTP_CODE, "bGetObjectGUID : Not Support!!\n");
  return FALSE;
}
