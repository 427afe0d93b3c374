// The responder's file-operations layer (MtpFs.h): file wrappers with
// UTF-8 or UCS-2 paths, the media-service bridge that keeps the media
// service's file database and the MTP tables in step with every change made
// through MTP, and the listings with their attribute strings.
//
// A path is passed to the media service only when it lies under one of the
// two roots; a card path while the card's media database is not built is
// skipped with success.
//
// Relies on the file manager, the media service, the phone status and the
// object and compressed-name tables.
#include "MtpFs.h"

#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "DevPhoneStatus.h"
#include "MemMgr.h"
#include "MtpDB.h"
#include "MtpMain.h"
#include "SysCalendar.h"
#include "mxsvc/MxSvc.h"

namespace {

constexpr int kTableMax = 10000;
constexpr int kBatch = 1000;

BOOL UnderRoot(const char* path, const char* root) {
  size_t n = std::strlen(root);
  return AcStrnicmp(path, root, (ULONG)n) == 0 && (path[n] == '/' || path[n] == 0);
}

BOOL MediaPath(const char* path) {
  return path != nullptr && (UnderRoot(path, MTP_ROOT_PHONE) || UnderRoot(path, MTP_ROOT_CARD));
}

// Whether the media service is to be told of a path: under a root, and for
// the card only while its database is built.
BOOL Tell(const char* path) {
  if (!MediaPath(path)) return FALSE;
  return !MtpFsIsExternalPath(path) || pMtpMgr->sInfo.mmcdbIsGen;
}

BOOL IsSpecialFile(const char* path) {
  for (const char* dir : {"HiddenPhone", "HiddenCard"})
    for (const char* name : {"WMPInfo.xml", "DevLogo.fil"}) {
      char special[MTPFS_PATH_SIZE];
      std::snprintf(special, sizeof special, "%s/%s/%s", MTP_USER_DIR, dir, name);
      if (AcStricmp(path, special) == 0) return TRUE;
    }
  return FALSE;
}

void StripSystemFs(const char* in, char* out, int size) {
  const char* prefix = "/SystemFS";
  size_t n = std::strlen(prefix);
  std::snprintf(out, (size_t)size, "%s", std::strncmp(in, prefix, n) == 0 ? in + n : in);
}

void Convert(const MxSvcMtpListInfo& r, MtpFsMxSvcSyncListData* d) {
  std::memset(d, 0, sizeof *d);
  d->nUniqueId = r.uDbIndex;
  d->size = r.uSize;
  StripSystemFs(r.szPathName, d->szPath, sizeof d->szPath);
  MtpFsMxSvcSyncSetDateString(r.uCreatedate, d->ModifyDate);
  MtpFsContent c{r.type == MXSVC_MTP_LIST_CONTENT_FOLDER ? 0 : 1, r.bUserLock, r.bSystemLock};
  MtpFsMxSvcSyncSetAttribute(&c, d->Attribute);
}

}  // namespace

BOOL MtpFsIsExternalPath(const char* path) {
  return path != nullptr && UnderRoot(path, MTP_ROOT_CARD);
}

// ---- File wrappers ------------------------------------------------------------------------
void MtpFsPathOf(const void* name, int sType, char* out) {
  out[0] = 0;
  if (name == nullptr) return;
  if (sType == WCHAR_TYPE)
    MtpUcs2ToUtf8(static_cast<const UINT16*>(name), out, MTPFS_UTF8_SIZE);
  else
    std::snprintf(out, MTPFS_UTF8_SIZE, "%s", static_cast<const char*>(name));
}

HFile iFopen(const void* name, UINT32 mode, int sType) {
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(name, sType, path);
  HFile h = (mode & FM_WRITE) != 0 && (mode & FM_READ) == 0 ? FmCreateFile(path, mode)
                                                            : FmOpenFile(path, mode);
  if (h != INVALID_HOBJ) return h;
  return SysGetLastError() == (UINT32)FMERR_ENT_NOT_FOUND ? -3 : -1;
}

UINT32 iFread(HFile h, void* buf, UINT32 size) {
  UINT32 got = 0;
  return FmReadFile(h, buf, size, &got) ? got : 0;
}

UINT32 iFwrite(HFile h, const void* buf, UINT32 size) {
  return FmWriteFile(h, buf, size) ? size : 0;
}
BOOL iFclose(HFile h) { return FmCloseFile(h); }

UINT32 iFseek(HFile h, INT32 offset, int origin) {
  if (origin < 0 || origin > 2) {
    SysDebugPrintf(MTP_CODE, "iFseek : [ERROR]unused SEEK value (0x%x)\n", (unsigned)origin);
    ASSERT_TEXT(FALSE, "iFseek : unused SEEK value");
    return 0;
  }
  return FmSeekFile(h, origin, offset);
}

BOOL iFdelete(const void* name, int sType) {
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(name, sType, path);
  return FmRemoveFile(path);
}

int iCreateDirectory(const void* name, int sType) {
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(name, sType, path);
  return FmCreateDir(path) ? 0 : 1;
}

int iDeleteDirectory(const void* name, int sType) {
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(name, sType, path);
  return FmRemoveDir(path) ? 0 : 1;
}

namespace {

void EntryInfo(const FmDirEntry& e, int sType, mtpfileInfo* pInfo, const char* who) {
  std::memset(pInfo, 0, sizeof *pInfo);
  MtpUtf8ToUcs2(e.szName, pInfo->wFileName, 769);
  pInfo->sType = sType;
  pInfo->fileSize = e.fileSize;
  if (e.type == FM_FILE_TYPE)
    pInfo->type = MTP_FILE_TYPE;
  else if (e.type == FM_DIR_TYPE)
    pInfo->type = MTP_DIR_TYPE;
  else
    SysDebugPrintf(MTP_CODE, "%s : type is neither FILE nor DIR\n", who);
  pInfo->creation = pInfo->modified = TmDateTimeToSeconds(&e.dt);
}

}  // namespace

int iFindFirst(const void* dir, int sType, mtpfileInfo* pInfo, HDir* pHandle,
               FmDirEntry* pDirEntry) {
  if (pDirEntry == nullptr || pInfo == nullptr || pHandle == nullptr) {
    SysDebugPrintf(MTP_CODE, "iFindFirst : pDirEntry is NULL!!\n");
    return 1;
  }
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(dir, sType, path);
  *pHandle = FmOpenDir(path);
  if (*pHandle == INVALID_HOBJ) {
    SysDebugPrintf(MTP_CODE, "iFindFirst : Open directory result INVALID_HOBJ\n");
    return 1;
  }
  if (!FmReadDir(*pHandle, pDirEntry)) {
    // An empty directory is found all the same.
    if (SysGetLastError() == (UINT32)FMERR_EOF) {
      std::memset(pInfo, 0, sizeof *pInfo);
      return 0;
    }
    SysDebugPrintf(MTP_CODE, "iFindFirst : Read directory result FAIL[%d]\n",
                   (int)SysGetLastError());
    FmCloseDir(*pHandle);
    *pHandle = INVALID_HOBJ;
    return 1;
  }
  EntryInfo(*pDirEntry, sType, pInfo, "iFindFirst");
  return 0;
}

int iFindNext(HDir handle, mtpfileInfo* pInfo, FmDirEntry* pDirEntry) {
  if (pDirEntry == nullptr || pInfo == nullptr || !FmReadDir(handle, pDirEntry)) {
    SysDebugPrintf(MTP_CODE, SysGetLastError() == (UINT32)FMERR_EOF
                                 ? "iFindNext : end of file\n"
                                 : "iFindNext : read directory error\n");
    return 1;
  }
  EntryInfo(*pDirEntry, pInfo->sType, pInfo, "iFindNext");
  return 0;
}

HFile iFCreateFile(const void* name, UINT32 mode, int sType) {
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(name, sType, path);
  return FmCreateFile(path, mode);
}

BOOL iFgetAttributes(const void* name, FmFileAttribute* pAttr, int sType) {
  char path[MTPFS_UTF8_SIZE];
  MtpFsPathOf(name, sType, path);
  return FmGetFileAttributes(path, pAttr);
}

BOOL iFCopyFile(const char* src, const char* dst, BOOL bFailIfExists) {
  return FmCopyFile(src, dst, bFailIfExists);
}

INT8 iFmove(const void* oldName, const void* newName, int sType) {
  char a[MTPFS_UTF8_SIZE], b[MTPFS_UTF8_SIZE];
  MtpFsPathOf(oldName, sType, a);
  MtpFsPathOf(newName, sType, b);
  return (INT8)FmMoveFile(a, b);
}

void iFGetFileExt(const char* path, char* ext) {
  ext[0] = 0;
  const char* slash = std::strrchr(path, '/');
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || (slash != nullptr && dot < slash)) return;
  std::snprintf(ext, 4, "%s", dot + 1);
}

void iFGetParentPath(const char* path, char* parent) {
  parent[0] = 0;
  if (!REQUIRE_TEXT(path != nullptr && path[0] != 0,
                    "szFullPathName != NULL && AcStrcmp(szFullPathName, NULLSTR) != 0"))
    return;
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return;
  std::snprintf(parent, MTPFS_PATH_SIZE, "%.*s", (int)(slash - path), path);
}

BOOL iFCheckExternalStorage(const char* path) {
  if (path == nullptr || path[0] != '/') {
    SysDebugPrintf(MTP_CODE, "iFCheckExternalStorage : invalid path\n");
    return FALSE;
  }
  return MtpFsIsExternalPath(path);
}

// ---- Media-service bridge --------------------------------------------------------------------
BOOL MtpFsMxSvcSyncCreateDir(const char* path) {
  return !Tell(path) || MxSvcFsUpdateCreateDir(path);
}

BOOL MtpFsMxSvcSyncCreateFile(const char* path) {
  if (path != nullptr && IsSpecialFile(path)) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncCreateFile: skip file[%s][%s]\n", path, "special");
    return TRUE;
  }
  return !Tell(path) || MxSvcFsUpdateCreateFile(path);
}

BOOL MtpFsMxSvcSyncDeleteDir(const char* path) {
  if (path == nullptr) return FALSE;
  MtpCompressDBDeleteRecord(path);
  return !Tell(path) || MxSvcFsUpdateDeleteFile(path);
}

BOOL MtpFsMxSvcSyncDeleteFile(const char* path) {
  if (path == nullptr) return FALSE;
  MtpDBDeleteRecordByFullpath(path);
  if (std::strchr(path, '~') != nullptr) MtpCompressDBDeleteRecord(path);
  return !Tell(path) || MxSvcFsUpdateDeleteFile(path);
}

BOOL MtpFsMxSvcSyncCopyFile(const char* src, const char* dst) {
  if (src == nullptr || dst == nullptr) return FALSE;
  MtpCompressDBCopyRecord(src, dst);
  if (!MediaPath(src) || !Tell(dst) || (MtpFsIsExternalPath(src) && !pMtpMgr->sInfo.mmcdbIsGen))
    return TRUE;
  return MxSvcFsUpdateCopyFile(src, dst);
}

BOOL MtpFsMxSvcSyncMoveFile(const char* src, const char* dst) {
  if (src == nullptr || dst == nullptr) return FALSE;
  MtpCompressDBCopyRecord(src, dst);
  MtpDBDeleteRecordByFullpath(src);
  MtpCompressDBDeleteRecord(src);
  if (!Tell(src) || !Tell(dst)) return TRUE;
  return MxSvcFsUpdateMoveFile(src, dst);
}

BOOL MtpFsMxSvcSyncRenameDir(const char* src, const char* dst) {
  return !Tell(src) || !Tell(dst) || MxSvcFsUpdateRenameDir(src, dst);
}
BOOL MtpFsMxSvcSyncRenameFile(const char* src, const char* dst) {
  return !Tell(src) || !Tell(dst) || MxSvcFsUpdateRenameFile(src, dst);
}
BOOL MtpFsMxSvcSyncCheckFullDir(const char* dir) { return MxSvcFsIsContentsFull(dir); }

BOOL MtpFsMxSvcSyncCheckCanAccess(const char* path) {
  if (path == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncCheckCanAccess : NULL path!!\n");
    return FALSE;
  }
  if (MtpFsIsExternalPath(path)) return MtpCardPresent();
  return PhsGetStatus(PS_INTERNALUMSTYPE) == 2;
}

BOOL MtpFsMxSvcFmUpdateFile(const char* path) {
  if (!MtpFsMxSvcSyncCheckCanAccess(path) || !MediaPath(path)) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcFmUpdateFile : Wrong storage or wrong file[%s]\n",
                   path != nullptr ? path : "");
    return FALSE;
  }
  return !Tell(path) || MxSvcFsUpdateFileSize(path);
}

BOOL MtpFsMxSvcSetSystemFile(const char* path) {
  if (!MtpFsMxSvcSyncCheckCanAccess(path) || !MediaPath(path)) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSetSystemFile : Wrong storage or wrong file[%s]\n",
                   path != nullptr ? path : "");
    return FALSE;
  }
  if (!Tell(path)) return TRUE;
  if (!MxSvcFsSetSystemFile(path, TRUE)) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSetSystemFile : MxSvcFsSetSystemFile FAIL!! [%s]\n", path);
    return FALSE;
  }
  return TRUE;
}

BOOL MtpFsMxSvcDBGenerated(int) { return MMSvcMMCMgrIsMMCLoaded(); }

// ---- Listings -------------------------------------------------------------------------------
int MtpFsMxSvcSyncGetListCnt(int fileType, BOOL bIncSub, const char* basePath) {
  if (!ASSERT_TEXT(basePath != nullptr, "MtpFsMxSvcSyncGetListCnt: NULL base path\n")) return 0;
  if (!ASSERT_TEXT(fileType >= MTP_FILE_TYPE && fileType <= MTP_ALL_TYPE, "unknown file type"))
    return 0;
  if (!MediaPath(basePath)) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetListCnt: Invalid path. [%s]\n", basePath);
    return 0;
  }
  return MxScMtpGetAllListCnt(fileType, bIncSub, basePath);
}

int MtpFsMxSvcSyncGetList(int fileType, BOOL bIncSub, const char* basePath, int start, int count,
                          MtpFsMxSvcSyncListData* out) {
  if (count <= 0) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetList: nReqCount is  under zero[%d]\n", count);
    return 0;
  }
  if (basePath == nullptr || out == nullptr || !MediaPath(basePath)) return 0;
  auto* records =
      static_cast<MxSvcMtpListInfo*>(MemAlloc(sizeof(MxSvcMtpListInfo) * (size_t)count));
  if (records == nullptr) {
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetList: memory allocation fail\n");
    return 0;
  }
  int got = MxSvcMtpGetAllList(fileType, bIncSub, basePath, start, count, records);
  if (got != count)
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetList: return != nReqCount[%d:%d]\n", got, count);
  for (int i = 0; i < got; ++i) Convert(records[i], &out[i]);
  MemFree(records);
  return got < 0 ? -1 : got;
}

int MtpFsMxSvcSyncGetAllCnt(int storage, int fileType) {
  if (!ASSERT_TEXT(storage == 0 || storage == 1, "unknown storage")) return 0;
  return MtpFsMxSvcSyncGetListCnt(fileType, TRUE, storage == 0 ? MTP_ROOT_PHONE : MTP_ROOT_CARD);
}

int MtpFsMxSvcSyncGetAllList(int storage, int fileType, int start, int count,
                             MtpFsMxSvcSyncListData* out) {
  if (!ASSERT_TEXT(storage == 0 || storage == 1, "unknown storage")) return 0;
  return MtpFsMxSvcSyncGetList(fileType, TRUE, storage == 0 ? MTP_ROOT_PHONE : MTP_ROOT_CARD, start,
                               count, out);
}

int MtpFsMxSvcSyncGetPlaylistFile(int storage, MtpFsFolderList** pList) {
  *pList = nullptr;
  int count = MtpFsMxSvcSyncGetAllCnt(storage, MTP_FILE_TYPE);
  if (count <= 0) {
    SysDebugPrintf(MTP_CODE, " MtpFsMxSvcSyncGetPlaylistFile : no Folder or Error from MX!!\n");
    return 0;
  }
  if (count > kTableMax) {
    SysDebugPrintf(MTP_CODE,
                   "MtpFsMxSvcSyncGetPlaylistFile: playlist count is over the max. set Max!!\n");
    count = kTableMax;
  }
  auto* table =
      static_cast<MtpFsFolderList*>(MemAlloc(sizeof(MtpFsFolderList) * (size_t)(count + 1)));
  auto* list = static_cast<MtpFsMxSvcSyncListData*>(
      MemAlloc(sizeof(MtpFsMxSvcSyncListData) * (size_t)(count + 1)));
  if (table == nullptr || list == nullptr) {
    SysDebugPrintf(MTP_CODE, table == nullptr ? "MtpFsMxSvcSyncGetPlaylistFile: memory allocation "
                                                "failed[MtpFsFolderList]!!\n"
                                              : "MtpFsMxSvcSyncGetPlaylistFile: memory allocation "
                                                "failed[MtpFsMxSvcSyncListData]!!\n");
    if (table != nullptr) MemFree(table);
    if (list != nullptr) MemFree(list);
    return 0;
  }
  std::memset(table, 0, sizeof(MtpFsFolderList) * (size_t)(count + 1));
  int kept = 0;
  for (int start = 0; start < count; start += kBatch) {
    if (MtpMainCancelInitialization(MTP_GET_CANCELACTION, FALSE) ||
        MtpMainGetUSBDisconnectState()) {
      SysDebugPrintf(
          MTP_CODE, "MtpFsMxSvcSyncGetPlaylistFile: cancel initialization or USB disconnected!!\n");
      break;
    }
    int n = count - start < kBatch ? count - start : kBatch;
    int got = MtpFsMxSvcSyncGetAllList(storage, MTP_FILE_TYPE, start, n, list);
    if (got < 0) {
      SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetPlaylistFile: Error from Mx!!\n");
      got = 0;
    }
    for (int i = 0; i < got; ++i) {
      if (MtpFsMxSvcSyncGetHiddenAttribute(list[i].Attribute) ||
          !MtpReferenceDBCheckSyncList(list[i].szPath))
        continue;
      table[kept].nUniqueId = 0;
      std::snprintf(table[kept].sFullPath, sizeof table[kept].sFullPath, "%s", list[i].szPath);
      ++kept;
    }
  }
  MemFree(list);
  *pList = table;
  return kept;
}

void MtpFsMxSvcSyncSetDateString(ULONG seconds, char* out) {
  TmDateTime dt{};
  TmSecondsToDateTime(seconds, &dt);
  std::snprintf(out, 20, "%04u:%02u:%02u %02u:%02u:%02u", (unsigned)dt.year % 10000u,
                (unsigned)dt.month % 100u, (unsigned)dt.day % 100u, (unsigned)dt.hour % 100u,
                (unsigned)dt.minute % 100u, (unsigned)dt.second % 100u);
}

void MtpFsMxSvcSyncSetAttribute(const MtpFsContent* pContent, char* attribute) {
  if (!REQUIRE_TEXT(pContent != nullptr && attribute != nullptr, "pContent && Attribute")) return;
  const BOOL file = pContent->kind == 1, folder = pContent->kind == 0;
  char* a = attribute;
  a[0] = file || folder || pContent->kind == 4 ? '1' : '0';
  a[1] = a[2] = '1';
  a[3] = a[4] = !pContent->bUserLock && !pContent->bSystemLock && (file || folder) ? '1' : '0';
  a[5] = folder ? '1' : '0';
  a[6] = file || folder ? '0' : '1';
  a[7] = '0';
  if (pContent->bSystemLock) {
    a[7] = '1';
    if (file) a[0] = a[1] = '0';
    if (folder) a[0] = '1';
  }
  a[8] = file && pContent->bUserLock ? '1' : '0';
  a[9] = 0;
}

UINT32 MtpFsMxSvcSyncGetAttribute(const char* attribute) {
  UINT32 bits = 0;
  if (attribute[5] == '1') bits |= FM_ATTRIBUTE_DIR;
  if (attribute[8] == '1') bits |= FM_ATTRIBUTE_READONLY;
  if (attribute[7] == '1') bits |= FM_ATTRIBUTE_SYSTEM;
  if (attribute[9] != 0)
    SysDebugPrintf(MTP_CODE, "MtpFsMxSvcSyncGetAttribute : last attribute is not zero[%d]!!\n",
                   attribute[9]);
  return bits;
}

BOOL MtpFsMxSvcSyncGetHiddenAttribute(const char* attribute) {
  return attribute[0] == '0' || attribute[7] == '1';
}
