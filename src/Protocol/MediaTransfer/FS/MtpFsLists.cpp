// Folder lists and whole-storage tables of the file-operations layer
// (MtpFs.h): one folder's entries from a media-service file list, the
// read-only and system folders and files of a storage, and the sorted
// folder table that gives an entry's parent handle by binary search during
// enumeration. Whole-storage tables are read in batches of 1,000 and hold
// at most 10,000 rows.
//
// Relies on the media service, the memory manager and the main control's
// cancel and disconnect flags.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "mxsvc/MxSvc.h"

namespace {

constexpr int kTableMax = 10000;
constexpr int kBatch = 1000;

int ComparePath(const void* a, const void* b) {
  return AcStricmp(static_cast<const MtpFsFolderList*>(a)->sFullPath,
                   static_cast<const MtpFsFolderList*>(b)->sFullPath);
}

BOOL Stopped() {
  return MtpMainCancelInitialization(MTP_GET_CANCELACTION, FALSE) || MtpMainGetUSBDisconnectState();
}

// Reads a storage's entries of one type into a new table, keeping those
// `keep` accepts. `who` names the caller in the logs; `bCheckStop` gives up
// on cancel or disconnect.
int Gather(int storage, int fileType, const char* who, BOOL bCheckStop,
           BOOL (*keep)(const MtpFsMxSvcSyncListData&), MtpFsFolderList** pList) {
  *pList = nullptr;
  int count = MtpFsMxSvcSyncGetAllCnt(storage, fileType);
  if (count <= 0) {
    SysDebugPrintf(MTP_CODE, " %s : no Folder or Error from MX!!\n", who);
    return 0;
  }
  if (count > kTableMax) {
    SysDebugPrintf(MTP_CODE, "%s: folder count is over the max. set Max!!\n", who);
    count = kTableMax;
  }
  auto* table =
      static_cast<MtpFsFolderList*>(MemAlloc(sizeof(MtpFsFolderList) * (size_t)(count + 1)));
  if (table == nullptr) {
    SysDebugPrintf(MTP_CODE, "%s: memory allocation failed[MtpFsFolderList]!!\n", who);
    return 0;
  }
  auto* list = static_cast<MtpFsMxSvcSyncListData*>(
      MemAlloc(sizeof(MtpFsMxSvcSyncListData) * (size_t)(kBatch + 1)));
  if (list == nullptr) {
    SysDebugPrintf(MTP_CODE, "%s: memory allocation failed[MtpFsMxSvcSyncListData]!!\n", who);
    MemFree(table);
    return 0;
  }
  std::memset(table, 0, sizeof(MtpFsFolderList) * (size_t)(count + 1));
  int kept = 0;
  for (int start = 0; start < count; start += kBatch) {
    if (bCheckStop && Stopped()) {
      SysDebugPrintf(MTP_CODE, "%s : cancel action is active. \n", who);
      break;
    }
    int n = count - start < kBatch ? count - start : kBatch;
    int got = MtpFsMxSvcSyncGetAllList(storage, fileType, start, n, list);
    if (got < 0) {
      SysDebugPrintf(MTP_CODE, "%s: Error from Mx!!\n", who);
      got = 0;
    }
    for (int i = 0; i < got && kept < count; ++i) {
      if (keep != nullptr && !keep(list[i])) continue;
      table[kept].nUniqueId = (INT32)list[i].nUniqueId;
      std::snprintf(table[kept].sFullPath, sizeof table[kept].sFullPath, "%s", list[i].szPath);
      ++kept;
    }
  }
  MemFree(list);
  *pList = table;
  return kept;
}

BOOL Locked(const MtpFsMxSvcSyncListData& d) {
  return (MtpFsMxSvcSyncGetAttribute(d.Attribute) &
          (FM_ATTRIBUTE_READONLY | FM_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace

int MtpFsMxSvcSyncGetListInDir(int fileType, const char* dirPath,
                               MtpFsMxSvcSyncFileList* pFileList) {
  if (dirPath == nullptr || pFileList == nullptr) return -1;
  pFileList->Count = 0;
  if (MtpFsIsExternalPath(dirPath) && !pMtpMgr->sInfo.mmcdbIsGen) return -1;
  int kind = fileType == MTP_FILE_TYPE ? 0 : fileType == MTP_DIR_TYPE ? 1 : 2;
  int h = MxSvcFileListCreate(dirPath, kind);
  if (h < 0) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetListInDir: MxSvcFileListCreate fail!!\n");
    return -1;
  }
  int total = MxSvcFileListGetTotalCount(h);
  for (int i = 0; i < total && pFileList->Count < MTPFS_FILE_LIST_MAX; ++i) {
    MxSvcFileListItem item;
    if (!MxSvcFileListGetItem(h, i, &item)) {
      SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetListInDir: MxSvcFileListGetItem fail. Skip!!\n");
      continue;
    }
    auto* info = static_cast<MtpFsMxSvcSyncFileInfo*>(MemAlloc(sizeof(MtpFsMxSvcSyncFileInfo)));
    if (info == nullptr) {
      SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetListInDir: allocation fail!!\n");
      MxSvcFileListDestroy(h);
      MtpFsMxSvcSyncFreeFileList(pFileList);
      return -1;
    }
    info->nUniqueId = item.index;
    MtpCopyText(info->FileName, sizeof info->FileName, item.name);
    info->size = item.size;
    MtpFsMxSvcSyncSetDateString(item.uCreatedate, info->ModifyDate);
    MtpFsContent c{item.type == MXSVC_MTP_LIST_CONTENT_FOLDER ? 0 : 1, item.bUserLock,
                   item.bSystemLock};
    MtpFsMxSvcSyncSetAttribute(&c, info->Attribute);
    pFileList->pItems[pFileList->Count++] = info;
  }
  MxSvcFileListDestroy(h);
  return pFileList->Count;
}

void MtpFsMxSvcSyncFreeFileList(MtpFsMxSvcSyncFileList* pFileList) {
  for (int i = 0; i < pFileList->Count; ++i) MemFree(pFileList->pItems[i]);
  pFileList->Count = 0;
}

int MtpFsMxSvcSyncGetReadonlyDir(int storage, MtpFsFolderList** pList) {
  return Gather(storage, MTP_DIR_TYPE, "MtpFsMxSvcSyncGetReadonlyDir", FALSE, Locked, pList);
}

int MtpFsMxSvcSyncGetReadonlyFile(int storage, MtpFsFolderList** pList) {
  *pList = nullptr;
  const char* root = storage == MTP_STORAGE_INTERNAL ? MTP_ROOT_PHONE : MTP_ROOT_CARD;
  int h = MxSvcFileListCreate(root, 0);
  if (h < 0) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetReadonlyFile: MxSvcFileListCreate fail!!\n");
    return 0;
  }
  int total = MxSvcFileListGetTotalCount(h);
  auto* table =
      static_cast<MtpFsFolderList*>(MemAlloc(sizeof(MtpFsFolderList) * (size_t)(total + 1)));
  if (table == nullptr) {
    SysDebugPrintf(MTP_CODE,
                   "MtpFsMxSvcSyncGetReadonlyFile: memory allocation failed[MtpFsFolderList]!!\n");
    MxSvcFileListDestroy(h);
    return 0;
  }
  int kept = 0;
  for (int i = 0; i < total; ++i) {
    MxSvcFileListItem item;
    if (!MxSvcFileListGetItem(h, i, &item) || !(item.bUserLock || item.bSystemLock)) continue;
    if (std::snprintf(table[kept].sFullPath, sizeof table[kept].sFullPath, "%s/%s", root,
                      item.name) >= (int)sizeof table[kept].sFullPath)
      continue;  // a path the table cannot hold
    table[kept].nUniqueId = (INT32)item.index;
    ++kept;
  }
  MxSvcFileListDestroy(h);
  *pList = table;
  return kept;
}

int MtpFsGetParentHandleHead(int storage, MtpFsFolderList** pTable) {
  int n = Gather(storage, MTP_DIR_TYPE, "MtpFsGetParentHandleHead", TRUE, nullptr, pTable);
  if (n > 0) std::qsort(*pTable, (size_t)n, sizeof(MtpFsFolderList), ComparePath);
  return n;
}

int MtpFsGetParentHandleBody(const char* fullPath, const MtpFsFolderList* table, int count) {
  if (fullPath == nullptr || fullPath[0] != '/') {
    SysDebugPrintf(MTP_CODE, " MtpFsGetParentHandleBody :invalid path\n");
    return -1;
  }
  MtpFsFolderList key{};
  const char* slash = std::strrchr(fullPath, '/');
  std::snprintf(key.sFullPath, sizeof key.sFullPath, "%.*s", (int)(slash - fullPath), fullPath);
  const auto* hit = table == nullptr || count <= 0
                        ? nullptr
                        : static_cast<const MtpFsFolderList*>(
                              std::bsearch(&key, table, (size_t)count, sizeof key, ComparePath));
  if (hit == nullptr) {
    SysDebugPrintf(MTP_CODE, " MtpFsGetParentHandleBody :handle is not found. path[%s]\n",
                   fullPath);
    return -1;
  }
  return hit->nUniqueId;
}

void MtpFsGetParentHandleTail(MtpFsFolderList* table) {
  if (table != nullptr) MemFree(table);
}
