// Removal, copy and format in the object store (MtpStore.h): deleting an
// object or a folder tree with the media service and the tables told and
// the free space given back, deleting everything of a storage, formatting,
// copying an object or a tree, and the tree queries that check a move or a
// copy. Results are PTP response codes.
//
// Relies on the object store, the file-operations layer, the object table,
// the media-player sync lists and the main control.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpFs.h"
#include "MtpMain.h"
#include "MtpStore.h"
#include "MtpSync.h"
#include "mxsvc/MxSvc.h"

namespace {

BOOL Cancelled() {
  return MtpMainCancelInitialization(MTP_GET_CANCELACTION, FALSE) || MtpMainGetUSBDisconnectState();
}

BOOL Admits(const MtpObject* o, UINT32 formatCode) {
  if (formatCode == 0) return TRUE;
  if (formatCode == 0xFFFFFFFFu) return o->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION;
  return o->pObjectInfo->ObjectFormat == formatCode;
}

void GiveBack(MtpStore* s, UINT64 bytes) { s->StorageInfo.FreeSpaceInBytes += bytes; }

// Deletes one file of an object record; FALSE when it could not go.
BOOL DeleteFile(MtpStore* s, MtpObject* o, UINT16* pResponse) {
  if (MtpObjectIsProtected(o)) {
    *pResponse = PTP_RESPONSECODE_OBJECTWRITEPROTECTED;
    return FALSE;
  }
  if (!iFdelete(o->ObjectFullPath, CHAR_TYPE)) {
    *pResponse = PTP_RESPONSECODE_GENERALERROR;
    return FALSE;
  }
  MtpFsMxSvcSyncDeleteFile(o->ObjectFullPath);
  if (!MtpMainCFileListSaveItem(s->StorageID != MTP_STORAGE_ID_PHONE, MTP_SYNCITEM_DEL, 0,
                                o->ObjectHandle))
    SysDebugPrintf(MTP_CODE, "removeObjectMtpStore: [Warning] MtpMainCFileListSaveItem Fail!!\n");
  if (MtpObjectHasReferenceRows(o)) {
    SysDebugPrintf(MTP_CODE, "removeObjectMtpStore : playlist is deleted [%s]\n",
                   o->ObjectFullPath);
    removeReferenceMtpObject(o, 0xFFFFFFFFu);
    MtpReferenceDBDeleteRefVal(o->ObjectFullPath);
  }
  MtpMainGatherStatisticsDelete(o->pObjectInfo->ObjectFormat);
  GiveBack(s, o->pObjectInfo->ObjectCompressedSize);
  return TRUE;
}

// Deletes the files left in a folder that no record names (the walk goes on
// past one that stays, noted in *pPartial; a subfolder left behind counts
// as one). FALSE when the folder cannot be walked.
BOOL DeleteRemaining(const char* folder, BOOL* pPartial) {
  mtpfileInfo info;
  HDir h = INVALID_HOBJ;
  FmDirEntry e;
  if (iFindFirst(folder, CHAR_TYPE, &info, &h, &e) != 0) {
    SysDebugPrintf(MTP_CODE, "removeObjectMtpStore : iFindFirst ERROR!!\n");
    return FALSE;
  }
  // An empty folder is found with no entry.
  for (BOOL more = info.wFileName[0] != 0; more; more = iFindNext(h, &info, &e) == 0) {
    if (std::strcmp(e.szName, ".") == 0 || std::strcmp(e.szName, "..") == 0) continue;
    if (e.type == FM_DIR_TYPE) {
      *pPartial = TRUE;
      continue;
    }
    char path[MTP_MAX_PATH];
    if (std::snprintf(path, sizeof path, "%s/%s", folder, e.szName) >= (int)sizeof path ||
        (e.attribute & FM_ATTRIBUTE_READONLY) != 0 || !iFdelete(path, CHAR_TYPE)) {
      *pPartial = TRUE;
      continue;
    }
    MtpFsMxSvcSyncDeleteFile(path);
    if (MtpReferenceDBCheckSyncList(path)) {
      SysDebugPrintf(MTP_CODE, "removeObjectMtpStore : in folder, playlist is deleted [%s]\n",
                     path);
      MtpReferenceDBDeleteRefVal(path);
    }
  }
  if (!FmCloseDir(h)) SysDebugPrintf(MTP_CODE, "removeObjectMtpStore : close directory fail\n");
  return TRUE;
}

}  // namespace

BOOL MtpObjectIsPlaylist(const MtpObject* o) {
  return o->pObjectInfo->ObjectFormat == MTP_FORMATCODE_ABSTRACT_AV_PLAYLIST ||
         MtpReferenceDBCheckSyncList(o->ObjectFullPath);
}

BOOL MtpObjectHasReferenceRows(const MtpObject* o) {
  return MtpObjectIsPlaylist(o) ||
         o->pObjectInfo->ObjectFormat == MTP_FORMATCODE_ABSTRACT_AUDIO_ALBUM;
}

BOOL MtpObjectIsProtected(const MtpObject* o) {
  const MtpObjectInfo& i = *o->pObjectInfo;
  return i.ProtectionStatus == MTP_PROTECTIONSTATUS_READONLY ||
         i.ProtectionStatus == MTP_PROTECTIONSTATUS_READONLY_PERMANENT ||
         (i.Keywords.NumChars == 4 && i.Keywords.StringChars[0] == 0);
}

BOOL removeObjectMtpStore(MtpStore* pStore, MtpObject* pObject, UINT32 formatCode,
                          UINT16* pResponse) {
  if (Cancelled()) {
    SysDebugPrintf(MTP_CODE,
                   "removeObjectMtpStore : USB is disconnected format operation is cancelled.\n");
    *pResponse = PTP_RESPONSECODE_PARTIALDELETION;
    return FALSE;
  }
  if (pStore == nullptr || pObject == nullptr || pObject->pObjectInfo == nullptr ||
      !Admits(pObject, formatCode)) {
    *pResponse = 0x2000;
    return FALSE;
  }
  UINT32 handle = pObject->ObjectHandle;
  UINT32 parent = pObject->pObjectInfo->ParentObject;
  BOOL partial = FALSE;
  if (pObject->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION) {
    if (!DeleteFile(pStore, pObject, pResponse)) return FALSE;
  } else {
    char path[MTP_MAX_PATH];
    std::snprintf(path, sizeof path, "%s", pObject->ObjectFullPath);
    BOOL isProtected = MtpObjectIsProtected(pObject);
    SPtpArray children;
    initPtpArray(&children, PTP_ARRAY_UINT32);
    getChildHandlesMtpStore(pStore, handle, &children);
    for (UINT32 i = 0; i < children.NumElements; ++i) {
      if (Cancelled()) {
        SysDebugPrintf(MTP_CODE,
                       "removeObjectMtpStore : child handle. USB is disconnected format operation "
                       "is cancelled.\n");
        deinitPtpArray(&children);
        *pResponse = PTP_RESPONSECODE_PARTIALDELETION;
        return FALSE;
      }
      MtpObject* c = getObjectMtpStore(pStore, children.pElements[i]);
      UINT16 r = 0;
      if (c != nullptr && removeObjectMtpStore(pStore, c, formatCode, &r) &&
          r == PTP_RESPONSECODE_OK) {
        MtpStoreFreeObject(pStore, getObjectMtpStore(pStore, children.pElements[i]));
        continue;
      }
      if (Cancelled()) {
        SysDebugPrintf(
            MTP_CODE,
            "removeObjectMtpStore : USB is disconnected format operation is cancelled.\n");
        deinitPtpArray(&children);
        *pResponse = PTP_RESPONSECODE_PARTIALDELETION;
        return FALSE;
      }
      partial = TRUE;
    }
    deinitPtpArray(&children);
    if (isProtected) {
      *pResponse = PTP_RESPONSECODE_OBJECTWRITEPROTECTED;
      return FALSE;
    }
    if (path[0] != '/') {
      SysDebugPrintf(MTP_CODE, "removeObjectMtpStore : invalid path name!!\n");
      *pResponse = PTP_RESPONSECODE_GENERALERROR;
      return FALSE;
    }
    if (!DeleteRemaining(path, &partial)) {
      *pResponse = PTP_RESPONSECODE_GENERALERROR;
      return FALSE;
    }
    if (partial) {
      SysDebugPrintf(MTP_CODE,
                     "removeObjectMtpStore : all member in this folder is not deleted.\n");
    } else {
      if (iDeleteDirectory(path, CHAR_TYPE) != 0) {
        *pResponse = PTP_RESPONSECODE_GENERALERROR;
        return FALSE;
      }
      MtpFsMxSvcSyncDeleteDir(path);
      GiveBack(pStore, MTP_OBJECT_RECORD_COST);
    }
  }
  if (parent != 0) {
    MtpObject* p = getObjectMtpStore(pStore, parent);
    if (p != nullptr) removeReferenceMtpObject(p, handle);
  }
  *pResponse = partial ? PTP_RESPONSECODE_PARTIALDELETION : PTP_RESPONSECODE_OK;
  return TRUE;
}

BOOL MtpRemoveObjectMtpStore(MtpStore* pStore, MtpObject* pObject, UINT32 formatCode,
                             UINT16* pResponse) {
  if (pStore == nullptr || pObject == nullptr || pObject->pObjectInfo == nullptr) {
    *pResponse = 0x2000;
    return FALSE;
  }
  const UINT32 handle = pObject->ObjectHandle, parent = pObject->pObjectInfo->ParentObject;
  BOOL partial = FALSE;
  if (pObject->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION) {
    SPtpArray children;
    initPtpArray(&children, PTP_ARRAY_UINT32);
    getChildHandlesMtpStore(pStore, handle, &children);
    for (UINT32 i = 0; i < children.NumElements; ++i) {
      MtpObject* c = getObjectMtpStore(pStore, children.pElements[i]);
      UINT16 r = 0;
      if (c != nullptr && removeObjectMtpStore(pStore, c, formatCode, &r) &&
          r == PTP_RESPONSECODE_OK) {
        MtpObject* again = getObjectMtpStore(pStore, children.pElements[i]);
        if (again != nullptr) MtpStoreFreeObject(pStore, again);
      } else {
        partial = TRUE;
      }
    }
    deinitPtpArray(&children);
    GiveBack(pStore, MTP_OBJECT_RECORD_COST);
  }
  if (parent != 0) {
    MtpObject* p = getObjectMtpStore(pStore, parent);
    if (p != nullptr) removeReferenceMtpObject(p, handle);
  }
  *pResponse = partial ? PTP_RESPONSECODE_PARTIALDELETION : PTP_RESPONSECODE_OK;
  return TRUE;
}

UINT16 MtpStoreRemoveObjects(MtpStore* pStore, const char* basePath, UINT32 formatCode) {
  if (pStore == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpStoreRemoveObjects : pStore is NULL!!\n");
    return PTP_RESPONSECODE_GENERALERROR;
  }
  if (basePath == nullptr || basePath[0] != '/') {
    SysDebugPrintf(MTP_CODE, "MtpStoreRemoveObjects : Null path or invaid path\n");
    return PTP_RESPONSECODE_GENERALERROR;
  }
  SPtpArray a;
  initPtpArray(&a, PTP_ARRAY_UINT32);
  MtpStoreGetObjects(FALSE, basePath, 0, &a);
  UINT16 last = PTP_RESPONSECODE_OK;
  for (UINT32 i = 0; i < a.NumElements; ++i) {
    MtpObject* o = getObjectMtpStore(pStore, a.pElements[i]);
    if (o == nullptr) continue;
    UINT16 r = 0;
    BOOL ok = removeObjectMtpStore(pStore, o, formatCode, &r);
    if (r == 0x2000) continue;  // not of the filtered format
    last = r;
    if (ok && r != PTP_RESPONSECODE_PARTIALDELETION) {
      MtpObject* again = getObjectMtpStore(pStore, a.pElements[i]);
      if (again != nullptr) MtpStoreFreeObject(pStore, again);
    }
  }
  SysDebugPrintf(MTP_CODE, "MtpStoreRemoveObjects : no more element. count[%d]\n",
                 (int)a.NumElements);
  deinitPtpArray(&a);
  return last;
}

UINT16 deleteObjectMtpStore(MtpStore* pStore, UINT32 handle, UINT32 formatCode) {
  if (pStore == nullptr) {
    SysDebugPrintf(MTP_CODE, "deleteObjectMtpStore : invalid pStore.\n");
    return PTP_RESPONSECODE_GENERALERROR;
  }
  if (pStore->StorageInfo.AccessCapability == 1) return PTP_RESPONSECODE_STOREWRITEPROTECTED;
  if (handle == PTP_OBJECTHANDLE_ALL) {
    UINT16 r = MtpStoreRemoveObjects(pStore, MtpStoreRoot(pStore), formatCode);
    return r == PTP_RESPONSECODE_PARTIALDELETION || r == PTP_RESPONSECODE_OBJECTWRITEPROTECTED
               ? r
               : (UINT16)PTP_RESPONSECODE_OK;
  }
  SysDebugPrintf(MTP_CODE,
                 "deleteObjectMtpStore : object handle is not PTP_OBJECTHANDLE_ALL. [%ld]\n",
                 (long)handle);
  MtpObject* o = getObjectMtpStore(pStore, handle);
  UINT16 r = 0;
  if (o == nullptr || !removeObjectMtpStore(pStore, o, 0, &r))
    return PTP_RESPONSECODE_OBJECTWRITEPROTECTED;
  if (r == PTP_RESPONSECODE_PARTIALDELETION) {
    SysDebugPrintf(MTP_CODE,
                   "deleteObjectMtpStore : response is partial deletion. it may be folder.\n");
    return r;
  }
  MtpObject* again = getObjectMtpStore(pStore, handle);
  if (again != nullptr) MtpStoreFreeObject(pStore, again);
  return PTP_RESPONSECODE_OK;
}

UINT16 formatMtpStore(MtpStore* pStore, UINT32 fileSystemFormat) {
  if (pStore == nullptr) {
    SysDebugPrintf(MTP_CODE, "formatMtpStore : pStore is null.\n");
    return PTP_RESPONSECODE_GENERALERROR;
  }
  if (pStore->StorageInfo.AccessCapability == 1) return PTP_RESPONSECODE_STOREWRITEPROTECTED;
  if (fileSystemFormat > 3) return PTP_RESPONSECODE_INVALIDPARAMETER;
  if (Cancelled()) {
    SysDebugPrintf(MTP_CODE,
                   "formatMtpStore : USB is disconnected format operation is cancelled.\n");
    return PTP_RESPONSECODE_GENERALERROR;
  }
  MtpMainProtectTask(TRUE);
  UINT16 r = deleteObjectMtpStore(pStore, PTP_OBJECTHANDLE_ALL, 0);
  MtpMainProtectTask(FALSE);
  if (r != PTP_RESPONSECODE_OK)
    SysDebugPrintf(MTP_CODE, "formatMtpStore : format is not completed [0x%X].\n", r);
  return r;
}

UINT64 getObjectTreeSizeMtpStore(MtpStore* pStore, MtpObject* pObject) {
  if (pStore == nullptr || pObject == nullptr) return 0;
  if (pObject->pObjectInfo->ObjectFormat != PTP_FORMATCODE_ASSOCIATION)
    return (UINT64)pObject->pObjectInfo->ObjectCompressedSize +
           (pObject->IsThumbnailAvailable ? pObject->pObjectInfo->ThumbCompressedSize : 0);
  UINT64 total = MTP_OBJECT_RECORD_COST;
  SPtpArray a;
  initPtpArray(&a, PTP_ARRAY_UINT32);
  getChildHandlesMtpStore(pStore, pObject->ObjectHandle, &a);
  for (UINT32 i = 0; i < a.NumElements; ++i)
    total += getObjectTreeSizeMtpStore(pStore, getObjectMtpStore(pStore, a.pElements[i]));
  deinitPtpArray(&a);
  return total;
}

BOOL isADescendantOfBMtpStore(MtpStore* pStore, UINT32 handleA, UINT32 handleB) {
  SPtpArray a;
  initPtpArray(&a, PTP_ARRAY_UINT32);
  getChildHandlesMtpStore(pStore, handleB, &a);
  BOOL found = findElementPtpArray(&a, handleA) >= 0;
  for (UINT32 i = 0; !found && i < a.NumElements; ++i) {
    MtpObject* c = getObjectMtpStore(pStore, a.pElements[i]);
    if (c != nullptr && c->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION)
      found = isADescendantOfBMtpStore(pStore, handleA, a.pElements[i]);
  }
  deinitPtpArray(&a);
  return found;
}

UINT32 copyObjectMtpStore(MtpStore* pDstStore, MtpStore* pSrcStore, MtpObject* pObject,
                          MtpObject* pParentObject, BOOL bKeepObjectHandle) {
  if (pSrcStore == nullptr || pDstStore == nullptr || pObject == nullptr) return 0;
  char name[FM_FILENAME_LEN_MAX], src[MTP_MAX_PATH], dst[MTP_MAX_PATH];
  ptpString2Char(&pObject->pObjectInfo->Filename, name, sizeof name);
  std::snprintf(src, sizeof src, "%s", pObject->ObjectFullPath);
  const char* folder =
      pParentObject != nullptr ? pParentObject->ObjectFullPath : MtpStoreRoot(pDstStore);
  if (std::snprintf(dst, sizeof dst, "%s/%s", folder, name) >= (int)sizeof dst) return 0;
  if (AcStricmp(src, dst) == 0) {
    SysDebugPrintf(MTP_CODE, "copyObjectMtpStore : path compare SAME PATH [%s]\n", dst);
    return 0;
  }
  if (pDstStore->StorageInfo.FreeSpaceInBytes < pObject->pObjectInfo->ObjectCompressedSize)
    return 0;
  const UINT32 parent = pParentObject != nullptr ? pParentObject->ObjectHandle : 0;
  const UINT32 srcHandle = pObject->ObjectHandle;
  const BOOL folderObject = pObject->pObjectInfo->ObjectFormat == PTP_FORMATCODE_ASSOCIATION;
  FmDirEntry e{};
  e.type = folderObject ? FM_DIR_TYPE : FM_FILE_TYPE;
  e.attribute = folderObject ? FM_ATTRIBUTE_DIR : 0;
  e.fileSize = pObject->pObjectInfo->ObjectCompressedSize;
  if (folderObject) {
    if (iCreateDirectory(dst, CHAR_TYPE) != 0 || !MtpFsMxSvcSyncCreateDir(dst)) {
      SysDebugPrintf(MTP_CODE, "copyObjectMtpStore : create folder object failed\n");
      return 0;
    }
  } else if (!iFCopyFile(src, dst, TRUE) || !MtpFsMxSvcSyncCopyFile(src, dst)) {
    SysDebugPrintf(MTP_CODE, "copyObjectMtpStore : copy file failed\n");
    return 0;
  }
  UINT32 handle = bKeepObjectHandle ? srcHandle : MtpMainGetNextFileIndex(MtpStoreIndex(pDstStore));
  // The media service gave the copy its index when it was told.
  UINT32 indexed = MxSvcGetIndexByPath(dst);
  if (!bKeepObjectHandle && indexed != 0) handle = indexed;
  // The copy's row: the source's properties under the copy's own handle,
  // path and storage, after any stale row of that path.
  if (!MtpDBCheckAndDeleteByFullpath(dst))
    SysDebugPrintf(MTP_CODE, "copyObjectMtpStore : stale rows of the path stay [%s]\n", dst);
  if (MtpDBCopyRecordByFullpath(src, dst)) {
    INT32 h = (INT32)handle, external = AcStrnicmp(dst, MTP_ROOT_PHONE, 6) != 0 ? 1 : 0;
    if (!MtpDBUpdateRecordByFullpath(dst, 0, &h))
      SysDebugPrintf(MTP_CODE, "copyObjectMtpStore : object handle DB update fail![%d]\n", h);
    if (!MtpDBUpdateRecordByFullpath(dst, MTP_OBJ_BOOL_EXTERNAL_FOR_DB, &external))
      SysDebugPrintf(MTP_CODE,
                     "copyObjectMtpStore : FULLPATH External checking object handle DB update "
                     "fail![%d]\n",
                     h);
  }
  MtpObject* o = folderObject
                     ? addFolderMtpStore(pDstStore, parent, dst, name, &e, handle)
                     : addFileMtpStore(pDstStore, parent, dst, name, e.fileSize, &e, handle);
  if (o == nullptr) {
    // No record for the copy (the store has no room for it after all):
    // what was made for it goes again, so nothing stays that no record
    // names.
    SysDebugPrintf(MTP_CODE, "copyObjectMtpStore : no record for the copy, undone [%s]\n", dst);
    if (folderObject) {
      if (iDeleteDirectory(dst, CHAR_TYPE) == 0) MtpFsMxSvcSyncDeleteDir(dst);
    } else if (iFdelete(dst, CHAR_TYPE)) {
      MtpFsMxSvcSyncDeleteFile(dst);
    }
    MtpDBCheckAndDeleteByFullpath(dst);
    return 0;
  }
  o->pObjectInfo->ObjectFormat = pObject->pObjectInfo->ObjectFormat;
  if (folderObject) {
    MtpObject* srcFolder = getObjectMtpStore(pSrcStore, srcHandle);
    SPtpArray a;
    initPtpArray(&a, PTP_ARRAY_UINT32);
    if (srcFolder != nullptr) getChildHandlesMtpStore(pSrcStore, srcHandle, &a);
    for (UINT32 i = 0; i < a.NumElements && !Cancelled(); ++i) {
      MtpObject* c = getObjectMtpStore(pSrcStore, a.pElements[i]);
      MtpObject* newParent = getObjectMtpStore(pDstStore, handle);
      if (c != nullptr && newParent != nullptr)
        copyObjectMtpStore(pDstStore, pSrcStore, c, newParent, bKeepObjectHandle);
    }
    deinitPtpArray(&a);
  }
  return handle;
}
