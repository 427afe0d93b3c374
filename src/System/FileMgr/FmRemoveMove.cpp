// Removal, renaming and copying of files by path: FmRemoveFile, FmMoveFile
// and FmCopyFile with the path rules, the protected backup folder, the removed
// card rule, the attribute checks (read-only files and directories are not
// removed; open entries are not moved), the stepwise removal of large files
// with its recovery log, and the remove debug log.
//
// A large file leaves its folder at once (renamed to "$.deleteme") and its
// space is released in truncation steps, so no single file-system call runs
// long; the recovery log names the temporary file until it is gone, and the
// start action or the next listing removes a leftover. A copy checks the
// destination's space first, names its destination in the copy recovery log
// while it runs, and never leaves a partial destination behind on failure;
// a move across volumes is a copy, a kept creation date and a removal.
// A copy or move that runs for an asynchronous operation reports its
// progress into that operation's record after each chunk, and a copy stops
// (removing its partial destination) when the operation's owner asks.
//
// Relies on: the component tables (FmECOM), the path rules, the caches, the
// file operations (log files, truncation), the asynchronous operation table
// (FmAsyncAPI), the OS layer (mutex "FmRemove").
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "FmInternal.h"
#include "MemMgr.h"
#include "OsAL.h"

static constexpr UINT32 kRemoveDebugLogRing = 76800;
static const char* const kDeleteTemplateFile = "$.deleteme";
static const char* const kRemoveFailLog = "/Debug/removeFailLog";
// Truncation step of a large-file removal, and the size above which the
// larger step is used (both adjustable at run time).
UINT32 FM_DELETE_BIG_LOCK_SIZE_MIN = 5242880;
UINT32 gFmDeleteBigFileSize = FM_DELETE_BIG_FILE_SIZE;

// Removes a file in one file-system call, without checks (temporary files).
static BOOL FmPlainRemove(const char* path) {
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  if (vf->RemoveFile == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  return vf->RemoveFile(volPath, __FmVolumePartition(iVol));
}

// Writes `bytes` bytes of `data` at the start of the remove log.
static void FmWriteRemoveLog(const void* data, UINT32 bytes) {
  HFile h = FmOpenFile(kRemoveFailLog, FM_WRITE);
  if (h == INVALID_HOBJ) h = FmCreateFile(kRemoveFailLog, FM_WRITE);
  if (h == INVALID_HOBJ) return;
  FmWriteFile(h, data, bytes);
  FmCloseFile(h);
}

// The stepwise removal; called holding "FmRemove".
static BOOL FmRemoveBigFile(const char* path, const char* tempPath, int iVol, UINT32 size,
                            UINT32 step) {
  FmWriteRemoveLog(tempPath, (UINT32)strlen(tempPath) + 1);
  FmFileAttribute attr;
  if (FmGetFileAttributes(tempPath, &attr)) {
    BOOL removed = FmPlainRemove(tempPath);
    SysDebugPrintf(
        FM_DBG, "FmRemoveFile: FM_DELETE_TEMPLETE_FILE exist at  \"%s\"  and FmRemoveResult(%d)\n",
        tempPath, removed);
    if (!removed) {
      __FmPrintFailure(
          0,
          "FmRemoveFile: cannot remove FM_DELETE_TEMPLETE_FILE of \"%s\". LastError \"%s\",0x%x\n",
          path, __FmGetErrorString(SysGetLastError()), SysGetLastError());
      return FALSE;
    }
  }
  if (!FmMoveFile(path, tempPath)) {
    __FmPrintFailure(0, "FmRemoveFile: cannot rename \"%s\". LastError \"%s\",0x%x\n", path,
                     __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  HFile h = FmOpenFile(tempPath, FM_WRITE);
  if (h == INVALID_HOBJ) {
    __FmPrintFailure(0, "FmRemoveFile: cannot open \"%s\". LastError \"%s\",0x%x\n", tempPath,
                     __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  UINT32 remaining = size;
  while (remaining > step) {
    remaining -= step;
    BOOL mounted;
    __FmLock();
    mounted = fileMgr.bMountVol[iVol];
    __FmUnlock();
    if (!mounted) {
      SysDebugPrintf(FM_DBG_ERR, "FmRemoveFile: volume unmounted during removing \"%s\"\n", path);
      FmCloseFile(h);
      SysSetLastError(FMERR_VOL_NOT_MOUNTED);
      return FALSE;
    }
    SysDebugPrintf(FM_DBG, "FmRemoveFile: FmTruncateFile $.deleteme \"%s\" file size(%d)\n",
                   tempPath, (int)remaining);
    if (!FmTruncateFile(h, remaining)) {
      UINT32 err = SysGetLastError();
      __FmPrintFailure(0, "FmRemoveFile: cannot truncate \"%s\". LastError \"%s\",0x%x\n", tempPath,
                       __FmGetErrorString(err), err);
      FmCloseFile(h);
      SysSetLastError(err);
      return FALSE;
    }
  }
  FmCloseFile(h);
  BOOL ok = FmPlainRemove(tempPath);
  UINT32 err = SysGetLastError();
  BYTE zeros[FM_MOUNT_PATH_BUF] = {};
  FmWriteRemoveLog(zeros, sizeof(zeros));
  SysSetLastError(err);
  return ok;
}

static void FmLogRemoval(const char* szPathName, UINT32 size) {
  if (ghFmRemoveLog == INVALID_HOBJ || szPathName[1] == 'n') return;
  char record[400];
  TmDateTime now;
  memset(&now, 0, sizeof(now));
  TmSecondsToDateTime(_SysGetClockTime(), &now);
  // The date as the time manager's month/day/year text writes it: two digits
  // each, the year counted within its century.
  char date[16];
  snprintf(date, sizeof(date), "%02d/%02d/%02d", now.month, now.day,
           now.year - (now.year >= 2000 ? 2000 : 1900));
  UINT32 tick = SysGetTick();
  int len = snprintf(record, sizeof(record), "\n#[LR]0x%08lx [%s] %u.%u \tfilesize(%9u) %.257s",
                     FM_CALLER_ADDRESS(), date, tick / 1000, tick % 1000, size, szPathName);
  if (len > (int)sizeof(record) - 1) len = (int)sizeof(record) - 1;
  FmWriteFile(ghFmRemoveLog, record, (UINT32)len);
  INT32 pos = FmTellFile(ghFmRemoveLog);
  if (pos > (INT32)kRemoveDebugLogRing) FmSeekFile(ghFmRemoveLog, SEEK_SET, 0);
}

BOOL FmRemoveFile(const char* szPathName) {
  constexpr FmPathEntry kEntry = {API_FM_REMOVE_FILE, "FmRemoveFile",
                                  "szPathName != NULL && szPathName[0] != 0",
                                  "szPathName != NULL && szPathName[0] != 0", FM_ENTRY_VALID_FILE};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return FALSE;
  if (__FmIsWriteProtectedPath(path)) {
    _SysSaveAssertMsg("FmRemoveFile: removing file in backup folder is not allowed, \"%s\"\n",
                      path);
    ASSERT_TEXT(FALSE, "FmRemoveFile");
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  __FmDisableAttrCache(path);
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveFile: Cannot find mounted volume for \"%s\"\n", path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  if (__FmIsOnRemovedCard(path, iVol, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveFile : Trying to remove file after card removed(\"%s\")\n",
                   path);
    SysSetLastError(FMERR_MEDIA_EJECTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  FmPartitionType part = __FmVolumePartition(iVol);
  if (vf->GetFileAttributes == nullptr) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveFile : volume unmount suspected\n");
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  FmFileAttribute attr;
  memset(&attr, 0, sizeof(attr));
  UINT32 size = 0;
  if (vf->GetFileAttributes(volPath, &attr, part)) {
    if (attr.attribute & FM_ATTRIBUTE_READONLY) {
      SysDebugPrintf(FM_DBG_ERR, "FmRemoveFile : \"%s\" is read-only file. It can't be removed. \n",
                     path);
      SysSetLastError(FMERR_INVALID_PATH);
      return FALSE;
    }
    if (attr.attribute & FM_ATTRIBUTE_DIR) {
      SysDebugPrintf(FM_DBG_ERR, "FmRemoveFile : \"%s\" is directory.\n", path);
      SysSetLastError(FMERR_INVALID_PATH);
      return FALSE;
    }
    size = attr.fileSize;
  }
  if (vf->RemoveFile == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  // The temporary file of a large-file removal sits in the file's folder.
  char tempPath[FM_FILEPATH_LEN_MAX + 16];
  const char* slash = strrchr(path, '/');
  int folderLen = (int)(slash - path);
  snprintf(tempPath, sizeof(tempPath), "%.*s/%s", folderLen, path, kDeleteTemplateFile);
  BOOL tempUsable = strlen(tempPath) < (size_t)FM_FILEPATH_LEN_MAX;
  BOOL ok;
  if (tempUsable && AcStricmp(path, tempPath) == 0) {
    // Removing the temporary file itself waits for a running large removal.
    OsAcquireMutex(hFastRemoveMutex);
    OsReleaseMutex(hFastRemoveMutex);
    ok = vf->RemoveFile(volPath, part);
  } else {
    UINT32 step = size > gFmDeleteBigFileSize ? gFmDeleteBigFileSize : FM_DELETE_BIG_LOCK_SIZE_MIN;
    if (vf->TruncateFile != nullptr && tempUsable && size > step) {
      OsAcquireMutex(hFastRemoveMutex);
      ok = FmRemoveBigFile(path, tempPath, iVol, size, step);
      UINT32 err = SysGetLastError();
      OsReleaseMutex(hFastRemoveMutex);
      SysSetLastError(err);
    } else {
      ok = vf->RemoveFile(volPath, part);
    }
  }
  if (!ok) {
    __FmPrintFailure(FMERR_ENT_NOT_FOUND,
                     "FmRemoveFile : Removing \"%s\" Failed! Last Error is \"%s\"(0x%x)\n", path,
                     __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  SysDebugPrintf(FM_DBG, "FmRemoveFile: File \"%s\" was removed.\n", path);
  FmLogRemoval(szPathName, size);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

BOOL FmMoveFile(const char* szOldPathName, const char* szNewPathName) {
  int prof = __FmApiProfilingStart(API_FM_MOVE_FILE, FM_CALLER_ADDRESS());
  if (!REQUIRE(szOldPathName != NULL && szOldPathName[0] != 0)) return FALSE;
  if (!REQUIRE(szNewPathName != NULL && szNewPathName[0] != 0)) return FALSE;
  if (!__FmIsValidPathName(szOldPathName, FM_FILE_TYPE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmMoveFile : invalid szOldPathName \"%s\",LastError(0x%08x)\n",
                   szOldPathName, SysGetLastError());
    return FALSE;
  }
  if (!__FmIsValidPathName(szNewPathName, FM_FILE_TYPE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmMoveFile : invalid szNewPathName \"%s\", LastError(0x%08x)\n",
                   szNewPathName, SysGetLastError());
    return FALSE;
  }
  if (__FmIsWriteProtectedPath(szOldPathName)) {
    _SysSaveAssertMsg("FmMoveFile: removing file in backup folder is not allowed, \"%s\"\n",
                      szOldPathName);
    ASSERT_TEXT(FALSE, "FmMoveFile");
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  if (__FmIsWriteProtectedPath(szNewPathName)) {
    _SysSaveAssertMsg("FmMoveFile: creating file in backup folder is not allowed, \"%s\"\n",
                      szNewPathName);
    ASSERT_TEXT(FALSE, "FmMoveFile");
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  if (!__FmVerifySubDirPathMaxLength(szOldPathName, szNewPathName)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmMoveFile : From \"%s\" To \"%s\" Too long file name in sub directory\n",
                   szOldPathName, szNewPathName);
    SysSetLastError(FMERR_TOO_LONG_PATH);
    return FALSE;
  }
  __FmDisableAttrCache(szOldPathName);
  __FmDisableAttrCache(szNewPathName);
  char oldPath[FM_FILEPATH_LEN_MAX];
  char newPath[FM_FILEPATH_LEN_MAX];
  if (!__FmResolvePath(szOldPathName, oldPath) || !__FmResolvePath(szNewPathName, newPath))
    return FALSE;
  if (oldPath[0] != '/' || newPath[0] != '/') {
    // A leading "/extfs" dropped by the link table left a relative path.
    SysDebugPrintf(FM_DBG_ERR, "FmMoveFile : not an absolute path \"%s\", \"%s\"\n", oldPath,
                   newPath);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  int oldVol = -1;
  int newVol = -1;
  char oldVolPath[FM_FILEPATH_LEN_MAX];
  char newVolPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(oldPath, &oldVol, oldVolPath, TRUE) ||
      !__FmGetVolumePath(newPath, &newVol, newVolPath, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmMoveFile: Cannot find mounted volume for \"%s\", \"%s\"\n",
                   oldPath, newPath);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  if (oldVol != newVol) {
    if (!__FmCopyFileInternal(oldPath, newPath, TRUE, FM_ASYNC_OP_MOVE_FILE)) {
      __FmPrintFailure(0,
                       "FmMoveFile : Moving From \"%s\" To \"%s\" in different volume Failed! Last "
                       "Error is \"%s\"(0x%x)\n",
                       oldPath, newPath, __FmGetErrorString(SysGetLastError()), SysGetLastError());
      return FALSE;
    }
    FmFileAttribute srcAttr;
    if (!FmGetFileAttributes(oldPath, &srcAttr) || !FmSetFileTime(newPath, srcAttr.dt))
      SysDebugPrintf(FM_DBG_ERR, "FmMoveFile : Cannot keep CreationDateTime. \"%s\" \n", newPath);
    if (!FmRemoveFile(oldPath)) {
      UINT32 err = SysGetLastError();
      FmRemoveFile(newPath);
      SysDebugPrintf(
          FM_DBG_ERR,
          "FmMoveFile : Moving From \"%s\" To \"%s\" Failed! Cannot remove original file.  "
          "Last Error is \"%s\"(0x%x)\n",
          oldPath, newPath, __FmGetErrorString(err), err);
      SysSetLastError(err);
      return FALSE;
    }
    __FmDisableAttrCache(szOldPathName);
    __FmDisableAttrCache(szNewPathName);
    SysDebugPrintf(FM_DBG, "FmMoveFile: File \"%s\" is moved to file \"%s\".\n", oldPath, newPath);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  if (__FmIsOnRemovedCard(oldPath, oldVol, FALSE)) {
    SysSetLastError(FMERR_MEDIA_EJECTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(oldVol);
  FmPartitionType part = __FmVolumePartition(oldVol);
  if (vf->MoveFile == nullptr || vf->GetFileAttributes == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  FmFileAttribute attr;
  if (!vf->GetFileAttributes(oldVolPath, &attr, part)) {
    __FmPrintFailure(0, "FmMoveFile: \"%s\" is not exist. \n", oldPath);
    return FALSE;
  }
  // An open entry of either kind must not be renamed under its holder;
  // files are compared by their lower-case form so no spelling slips by.
  BOOL fileOpen = FALSE;
  BOOL dirOpen = FALSE;
  FmPathKey key;
  BOOL haveKey = __FmMakePathKey(oldPath, &key);
  __FmLock();
  for (int i = 1; i < FM_FILE_OPEN_MAX && haveKey; ++i)
    if (__FmFileMatchesKey(&fileMgr.fileTable[i], &key)) fileOpen = TRUE;
  for (int i = 1; i < FM_DIR_OPEN_MAX; ++i)
    if (fileMgr.dirTable[i].obj.bUsed && AcStricmp(fileMgr.dirTable[i].szPathName, oldPath) == 0)
      dirOpen = TRUE;
  __FmUnlock();
  if (fileOpen || dirOpen) {
    SysDebugPrintf(FM_DBG_ERR, "FmMoveFile: original dir/file \"%s\" is opened\n", oldPath);
    SysSetLastError(fileOpen ? FMERR_FILE_OPENED : FMERR_DIR_BUSY);
    return FALSE;
  }
  if (!vf->MoveFile(oldVolPath, newVolPath, part)) {
    __FmPrintFailure(
        0, "FmMoveFile : Moving From \"%s\" To \"%s\" Failed! Last Error is \"%s\"(0x%x)\n",
        oldPath, newPath, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  // A rename is done in one step: the operation it serves is complete. A
  // folder's operation counts one unit of work.
  UINT32 asyncHandle = 0;
  if (_FmFindAsyncHandle(FM_ASYNC_OP_MOVE_FILE, szOldPathName, szNewPathName, 0, &asyncHandle))
    _FmAsyncUpdateProgress(asyncHandle, (attr.attribute & FM_ATTRIBUTE_DIR) ? 1 : attr.fileSize);
  __FmDisableAttrCache(szOldPathName);
  __FmDisableAttrCache(szNewPathName);
  SysDebugPrintf(FM_DBG, "FmMoveFile: File \"%s\" is moved to file \"%s\".\n", oldPath, newPath);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// ---- Sub-tree length check ---------------------------------------------------------------------
// Walks a folder tree: FALSE (FMERR_TOO_LONG_PATH) when some entry's path,
// grown by `growth` characters, would pass 255 characters.
static BOOL __FmVerifyRecursionSubDirPathMaxLength(const char* szDirPath, size_t growth) {
  HDir hDir = FmOpenDir(szDirPath);
  if (hDir == INVALID_HOBJ) {
    SysSetLastError(FMERR_INVALID_PATH);
    SysDebugPrintf(FM_DBG_ERR, "__FmVerifyRecursionSubDirPathMaxLength : \"%s\" OpenDir Failed. \n",
                   szDirPath);
    return TRUE;
  }
  size_t dirLen = strlen(szDirPath);
  BOOL ok = TRUE;
  FmDirEntry entry;
  while (ok && FmReadDir(hDir, &entry)) {
    if (strcmp(entry.szName, ".") == 0 || strcmp(entry.szName, "..") == 0) continue;
    size_t len = dirLen + 1 + strlen(entry.szName);
    if (len + growth > (size_t)FM_FILEPATH_LEN_MAX - 1) {
      SysDebugPrintf(FM_DBG_ERR,
                     "__FmVerifyRecursionSubDirPathMaxLength : too long path name(length:%u) exist "
                     "in directory \"%s/%s\"  \n",
                     (UINT32)(len + growth), szDirPath, entry.szName);
      SysSetLastError(FMERR_TOO_LONG_PATH);
      ok = FALSE;
    } else if (entry.type == FM_DIR_TYPE) {
      char sub[FM_FILEPATH_LEN_MAX];
      snprintf(sub, sizeof(sub), "%s/%s", szDirPath, entry.szName);
      ok = __FmVerifyRecursionSubDirPathMaxLength(sub, growth);
    }
  }
  UINT32 err = SysGetLastError();
  FmCloseDir(hDir);
  if (!ok) SysSetLastError(err);
  return ok;
}

BOOL __FmVerifySubDirPathMaxLength(const char* szDirPath, const char* szDestDirPath) {
  if (!REQUIRE(szDirPath != NULL && szDirPath[0] != 0 && szDestDirPath != NULL)) return FALSE;
  FmFileAttribute attr;
  memset(&attr, 0, sizeof(attr));
  if (FmGetFileAttributes(szDirPath, &attr)) {
    if (attr.attribute != FM_ATTRIBUTE_DIR) {
      SysDebugPrintf(FM_DBG, "__FmVerifySubDirPathMaxLength : szDirPath is not directory(%s)\n",
                     szDirPath);
      return TRUE;
    }
  } else {
    SysDebugPrintf(FM_DBG, "__FmVerifySubDirPathMaxLength : szDirPath is not found (%s)\n",
                   szDirPath);
  }
  char dir[FM_FILEPATH_LEN_MAX];
  snprintf(dir, sizeof(dir), "%s", szDirPath);
  size_t dirLen = strlen(dir);
  if (dirLen > 1 && dir[dirLen - 1] == '/') dir[--dirLen] = 0;
  size_t destLen = strlen(szDestDirPath);
  if (destLen > 0 && szDestDirPath[destLen - 1] == '/') --destLen;
  size_t growth = destLen > dirLen ? destLen - dirLen : 0;
  return __FmVerifyRecursionSubDirPathMaxLength(dir, growth);
}

// ---- Copy -------------------------------------------------------------------------------------
static const char* const kCopyFailLog = "/Debug/copyFailLog";

static void FmClearCopyLog() {
  if (ghFmCopyFailLog == INVALID_HOBJ) return;
  BYTE zero = 0;
  FmSeekFile(ghFmCopyFailLog, SEEK_SET, 0);
  FmWriteFile(ghFmCopyFailLog, &zero, 1);
  FmFlushFile(ghFmCopyFailLog);
}

BOOL __FmCopyFileInternal(const char* szOrigFileName, const char* szNewFileName, BOOL bFailIfExists,
                          FmAsyncOpType opType) {
  if (!REQUIRE(szOrigFileName != NULL && szNewFileName != NULL)) return FALSE;
  if (!__FmIsValidPathName(szOrigFileName, FM_FILE_TYPE)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmCopyFileInternal : invalid szOrigFileName \"%s\", LastError(0x%08x) \n",
                   szOrigFileName, SysGetLastError());
    return FALSE;
  }
  if (!__FmIsValidPathName(szNewFileName, FM_FILE_TYPE)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmCopyFileInternal : invalid szNewFileName \"%s\", LastError(0x%08x)\n",
                   szNewFileName, SysGetLastError());
    return FALSE;
  }
  if (__FmIsWriteProtectedPath(szNewFileName)) {
    _SysSaveAssertMsg(
        "__FmCopyFileInternal: Creating new file in backup folder is not allowed, \"%s\"\n",
        szNewFileName);
    ASSERT_TEXT(FALSE, "__FmCopyFileInternal");
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  __FmDisableAttrCache(szNewFileName);
  HFile src = FmOpenFile(szOrigFileName, FM_READ);
  if (src == INVALID_HOBJ) {
    SysDebugPrintf(FM_DBG_ERR, "FmCopyFile: Open source file fail \"%s\"\n", szOrigFileName);
    SysSetLastError(FMERR_ENT_NOT_FOUND);
    return FALSE;
  }
  FmFileAttribute srcAttr;
  if (!FmFGetFileAttributes(src, FM_FILE_TYPE, &srcAttr)) {
    UINT32 err = SysGetLastError();
    SysDebugPrintf(
        FM_DBG_ERR,
        "FmCopyFile: get attribute for source file failed \"%s\", LastError(\"%s\"):0x%x\n",
        szOrigFileName, __FmGetErrorString(err), err);
    FmCloseFile(src);
    SysSetLastError(err);
    return FALSE;
  }
  FmQuotaStat quota;
  if (!FmGetQuotaStat(szNewFileName, FM_DIR_TYPE, &quota)) {
    UINT32 err = SysGetLastError();
    SysDebugPrintf(FM_DBG_ERR, "FmCopyFile: Fail to get Quota info for \"%s\"\n", szNewFileName);
    FmCloseFile(src);
    SysSetLastError(err);
    return FALSE;
  }
  FmFileAttribute dstAttr;
  BOOL dstExists = FmGetFileAttributes(szNewFileName, &dstAttr);
  UINT64 room = quota.availableSize + (dstExists ? dstAttr.fileSize : 0);
  if (room < srcAttr.fileSize) {
    if (dstExists)
      SysDebugPrintf(FM_DBG_ERR,
                     "FmCopyFile: coping from \"%s\" to \"%s\" failed. Destination volume doesnot "
                     "have enough space(%d), filesize(%d)\n",
                     szOrigFileName, szNewFileName, (int)quota.availableSize,
                     (int)srcAttr.fileSize);
    else
      SysDebugPrintf(FM_DBG_ERR,
                     "FmCopyFile: coping from \"%s\" to \"%s\" failed! Destination volume does not "
                     "have enough space(%d), filesize(%d)\n",
                     szOrigFileName, szNewFileName, (int)quota.availableSize,
                     (int)srcAttr.fileSize);
    FmCloseFile(src);
    SysSetLastError(FMERR_QUOTA_MAX_EXCEEDED);
    return FALSE;
  }
  if (dstExists) {
    if (bFailIfExists) {
      SysDebugPrintf(FM_DBG_ERR, "FmCopyFile : destination entity \"%s\" exists!\n", szNewFileName);
      FmCloseFile(src);
      SysSetLastError(FMERR_ENT_EXIST);
      return FALSE;
    }
    if (!FmRemoveFile(szNewFileName)) {
      SysDebugPrintf(FM_DBG_ERR,
                     "FmCopyFile: Remove destination File Failed \"%s\", LastError(0x%08x)\n",
                     szNewFileName, SysGetLastError());
      FmCloseFile(src);
      SysSetLastError(FMERR_PERMISSION);
      return FALSE;
    }
  }
  BOOL logged = FALSE;
  if (AcStrnicmp(szNewFileName, "/Mount", 6) != 0) {
    if (ghFmCopyFailLog == INVALID_HOBJ) {
      ghFmCopyFailLog = FmOpenFile(kCopyFailLog, FM_WRITE);
      if (ghFmCopyFailLog == INVALID_HOBJ) ghFmCopyFailLog = FmCreateFile(kCopyFailLog, FM_WRITE);
    }
    if (ghFmCopyFailLog != INVALID_HOBJ) {
      FmSeekFile(ghFmCopyFailLog, SEEK_SET, 0);
      FmWriteFile(ghFmCopyFailLog, szNewFileName, (UINT32)strlen(szNewFileName) + 1);
      FmFlushFile(ghFmCopyFailLog);
      logged = TRUE;
    }
  }
  HFile dst = FmCreateFile(szNewFileName, FM_CREATE | FM_WRITE);
  if (dst == INVALID_HOBJ) {
    UINT32 err = SysGetLastError();
    SysDebugPrintf(FM_DBG_ERR,
                   "FmCopyFile: Can't create Destination File \"%s\", LastError(0x%08x)\n",
                   szNewFileName, err);
    FmCloseFile(src);
    if (logged) FmClearCopyLog();
    SysSetLastError(err);
    return FALSE;
  }
  // An asynchronous operation of this copy: progress and stop requests.
  UINT32 asyncHandle = 0;
  BOOL bAsync = _FmFindAsyncHandle(opType, szOrigFileName, szNewFileName, (UINT32)bFailIfExists,
                                   &asyncHandle);
  UINT32 err = 0;
  BOOL failed = FALSE;
  BYTE* buffer = (BYTE*)MemAlloc(FM_COPY_BUFFER_LEN);
  if (buffer == nullptr) {
    _SysSaveAssertMsg("FmCopyFile : heap allocation failed for size(%d)\n",
                      (int)FM_COPY_BUFFER_LEN);
    ASSERT_TEXT(FALSE, "FmCopyFile");
    err = FMERR_MEMORY_ERR;
    failed = TRUE;
  }
  while (!failed) {
    UINT32 got = 0;
    BOOL readOk = FmReadFile(src, buffer, FM_COPY_BUFFER_LEN, &got);
    if (!readOk && SysGetLastError() != FMERR_EOF) {
      err = SysGetLastError();
      SysDebugPrintf(
          FM_DBG_ERR,
          "FmCopyFile : Copying \"%s\" to \"%s\" failed due to removing media. lastError "
          "\"%s\":0x%x\n",
          szOrigFileName, szNewFileName, __FmGetErrorString(err), err);
      failed = TRUE;
      break;
    }
    if (readOk && got > 0 && !FmWriteFile(dst, buffer, got)) {
      err = SysGetLastError();
      SysDebugPrintf(
          FM_DBG_ERR,
          "FmCopyFile: Copy File from \"%s\" to \"%s\" Failed, Last Error is \"%s\"(0x%x)\n",
          szOrigFileName, szNewFileName, __FmGetErrorString(err), err);
      failed = TRUE;
      break;
    }
    if (bAsync) {
      if (_FmAsyncCheckUserStop(asyncHandle)) {
        SysDebugPrintf(FM_DBG_ERR,
                       "FmCopyFile : Copying \"%s\" to \"%s\" failed due to canceling by user. "
                       "opType(%d)\n",
                       szOrigFileName, szNewFileName, opType);
        err = FMERR_ASYNC_OP_USER_CANCELED;
        failed = TRUE;
        break;
      }
      if (readOk && got > 0) _FmAsyncUpdateProgress(asyncHandle, got);
    }
    if (!readOk || got < FM_COPY_BUFFER_LEN) break;
  }
  FmCloseFile(src);
  FmCloseFile(dst);
  if (buffer != nullptr) MemFree(buffer);
  if (failed) {
    // No partial destination is left behind.
    FmSetFileAttributes(szNewFileName, 0);
    FmRemoveFile(szNewFileName);
    if (logged) FmClearCopyLog();
    SysSetLastError(err);
    return FALSE;
  }
  if (AcStrnicmp(szNewFileName, "/Mount/Mmc", 10) != 0 && srcAttr.attribute != 0 &&
      !FmSetFileAttributes(szNewFileName, srcAttr.attribute))
    SysDebugPrintf(FM_DBG_ERR, "FmCopyFile : Fail to copy file Attributes. \"%s\" \n",
                   szNewFileName);
  if (logged) FmClearCopyLog();
  SysDebugPrintf(FM_DBG, "FmCopyFile : Successfully Copied from \"%s\" to \"%s\"\n", szOrigFileName,
                 szNewFileName);
  return TRUE;
}

BOOL FmCopyFile(const char* szOrigFileName, const char* szNewFileName, BOOL bFailIfExists) {
  int prof = __FmApiProfilingStart(API_FM_COPY_FILE, FM_CALLER_ADDRESS());
  if (!REQUIRE(szOrigFileName != NULL && szOrigFileName[0] != 0)) return FALSE;
  if (!REQUIRE(szNewFileName != NULL && szNewFileName[0] != 0)) return FALSE;
  BOOL ok =
      __FmCopyFileInternal(szOrigFileName, szNewFileName, bFailIfExists, FM_ASYNC_OP_COPY_FILE);
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}
