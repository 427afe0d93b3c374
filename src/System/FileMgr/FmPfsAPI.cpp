// PC-sync file lists: opening the add or delete list left by the PC
// synchronisation tool, reading it record by record with the volume-prefix
// mapping of add-list paths, and the space a sync may use on the main
// volume.
//
// The list records come from a PC, so each is checked before use: a
// record must hold its terminator inside its 256 bytes, and a mapped path
// that would not fit a path buffer is refused rather than cut (a cut path
// names a different file, and the delete list removes what it names).
// A list closed at its end forgets its handle, so a later open never
// closes a handle that has since been given to another file.
//
// Relies on: the file API (open, read, close, attributes, open check,
// quota), the volume manager's storage table, the system base (last error,
// debug print).
#include "FmPfsAPI.h"

#include <cstring>

#include "AcString.h"
#include "FmInternal.h"
#include "FmVolumeMgr.h"

HFile ghPFSAddlistLastOpened = INVALID_HOBJ;
HFile ghPFSDeletelistLastOpened = INVALID_HOBJ;

namespace {
BOOL gbDeletelistFlag;
char gszPfsItemFilePath[FM_PFS_RECORD_SIZE];
char gszPfsItemTempFilePath[FM_PFS_RECORD_SIZE];

BOOL FmPfsIsDeleteList(const char* szPath) {
  return AcStricmp(szPath, FM_PFS_DELETE_LIST_PATH) == 0;
}

// The storage-1 partition whose volume path shares the record's first two
// characters; NULL when none does.
const FmVolPartParam* __FmPfsFindPartition(const char* szRecord) {
  if (gstStorageInfo.uTotalStorageNum <= (UINT32)FM_PFS_STORAGE) return nullptr;
  const FmVolPI& storage = gstStorageInfo.stPartitionInfo[FM_PFS_STORAGE];
  for (int i = 0; i < FM_PFS_MAPPED_PARTITIONS && (UINT32)i < storage.uTotalPartNum; ++i) {
    const FmVolPartParam& part = storage.stMBRParam[i];
    // An empty or one-character volume path has no prefix to match.
    if (strnlen(part.szOemVolPath, 2) < 2) continue;
    if (strncmp(szRecord, part.szOemVolPath, 2) == 0) return &part;
  }
  return nullptr;
}
}  // namespace

HFile FmGetFirstPfsList(const char* szPfsListPath) {
  if (!REQUIRE(szPfsListPath != NULL && szPfsListPath[0] != 0)) return INVALID_HOBJ;
  gbDeletelistFlag = FALSE;
  FmFileAttribute attr;
  if (!FmGetFileAttributes(szPfsListPath, &attr)) {
    SysDebugPrintf(FM_DBG_ERR, "FmPfsAPI : (%s) is not exist. \n", szPfsListPath);
    return INVALID_HOBJ;
  }
  BOOL bDelete = FmPfsIsDeleteList(szPfsListPath);
  HFile* pLast = bDelete ? &ghPFSDeletelistLastOpened : &ghPFSAddlistLastOpened;
  if (FmIsOpenedFile(szPfsListPath)) {
    SysDebugPrintf(FM_DBG, "FmGetFirstPfsAddList : (%s) is already Opened and Close it!!  \n",
                   szPfsListPath);
    if (*pLast != INVALID_HOBJ) FmCloseFile(*pLast);
    *pLast = INVALID_HOBJ;
  }
  HFile h = FmOpenFile(szPfsListPath, FM_READ);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(FM_DBG_ERR, "FmGetFirstPfsAddList : File Open(%s) is Fail!!  \n", szPfsListPath);
    return INVALID_HOBJ;
  }
  *pLast = h;
  gbDeletelistFlag = bDelete;
  return h;
}

const char* FmGetNextPfsList(HFile hFile) {
  memset(gszPfsItemFilePath, 0, sizeof(gszPfsItemFilePath));
  memset(gszPfsItemTempFilePath, 0, sizeof(gszPfsItemTempFilePath));
  UINT32 readLen = 0;
  BOOL ok = FmReadFile(hFile, gszPfsItemTempFilePath, FM_PFS_RECORD_SIZE, &readLen);
  if (!ok || readLen == 0) {
    if (readLen == 0) {
      // The end of the list (a read of nothing, or a failed read of nothing).
      FmCloseFile(hFile);
      if (ghPFSAddlistLastOpened == hFile) ghPFSAddlistLastOpened = INVALID_HOBJ;
      if (ghPFSDeletelistLastOpened == hFile) ghPFSDeletelistLastOpened = INVALID_HOBJ;
      SysDebugPrintf(FM_DBG, "FmGetNextPfsAddList : End of File!!  \n");
    } else {
      SysDebugPrintf(FM_DBG_ERR, "FmGetNextPfsAddList : File error is Occured, HFile is (%d) \n",
                     hFile);
    }
    return nullptr;
  }
  // A short last record is terminated by the cleared buffer; a full one
  // must carry its own terminator.
  if (memchr(gszPfsItemTempFilePath, 0, sizeof(gszPfsItemTempFilePath)) == nullptr) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmGetNextPfsAddList : record without a terminator, HFile is (%d) \n", hFile);
    SysSetLastError(FMERR_INVALID_PATH);
    return nullptr;
  }
  const char* rest = strnlen(gszPfsItemTempFilePath, 2) < 2 ? "" : gszPfsItemTempFilePath + 2;
  const FmVolPartParam* part = __FmPfsFindPartition(gszPfsItemTempFilePath);
  if (part != nullptr) {
    size_t mountLen = strnlen(part->szMountPath, sizeof(part->szMountPath));
    size_t restLen = strlen(rest);
    if (mountLen + restLen >= sizeof(gszPfsItemFilePath)) {
      SysDebugPrintf(FM_DBG_ERR, "FmGetNextPfsAddList : mapped path of \"%s\" is too long\n",
                     gszPfsItemTempFilePath);
      SysSetLastError(FMERR_TOO_LONG_PATH);
      return nullptr;
    }
    memcpy(gszPfsItemFilePath, part->szMountPath, mountLen);
    memcpy(gszPfsItemFilePath + mountLen, rest, restLen + 1);
  } else if (gbDeletelistFlag) {
    memcpy(gszPfsItemFilePath, gszPfsItemTempFilePath, sizeof(gszPfsItemFilePath));
  } else {
    memcpy(gszPfsItemFilePath, rest, strlen(rest) + 1);
  }
  return gszPfsItemFilePath;
}

BOOL FmGetPfsNandQuotaSize(UINT64* availableSize) {
  if (availableSize == nullptr) return FALSE;
  FmQuotaStat stat;
  memset(&stat, 0, sizeof(stat));
  if (!FmGetQuotaStat(FM_PFS_QUOTA_PATH, FM_DIR_TYPE, &stat)) {
    SysDebugPrintf(FM_DBG_ERR, "FmPfsAPI : fmGetPfsNandQuotaSize is strange. \n");
    return FALSE;
  }
  *availableSize =
      stat.availableSize < FM_PFS_RESERVED_SIZE ? 0 : stat.availableSize - FM_PFS_RESERVED_SIZE;
  return TRUE;
}
