// File operations of the file manager by handle: create, open, close, read,
// write, flush, seek (with extension beyond the end), tell, rewind,
// truncate, and whether a path is open. They keep the open-file table and
// its sharing rules, keep the per-handle attribute caches consistent with
// writers, and forward the data transfer to the file system of the file's
// volume through its operation table.
//
// Sharing compares the stored lower-case form of the path, so two spellings
// of one file on a case-blind volume are one file. An open that truncates
// fails, and releases its descriptor, when the truncation fails.
//
// Relies on: the component tables (FmECOM), the path rules, the attribute
// caches (FmDirAttr.cpp), SysBase (reports, last error).
#include <cstdio>
#include <cstring>

#include "FmInternal.h"

// ---- Helpers ------------------------------------------------------------------------------
BOOL __FmIsWritableMode(UINT32 mode) { return (mode & FM_WRITABLE_MODE_MASK) != 0; }

const FmVFuncs* __FmVolumeTable(int iVol) {
  if (iVol < 0 || iVol >= FM_VOL_COUNT_MAX) return &fileMgr.vFuncTable[0];
  return &fileMgr.vFuncTable[fileMgr.systemType[iVol]];
}

FmPartitionType __FmVolumePartition(int iVol) {
  if (iVol < 0 || iVol >= FM_VOL_COUNT_MAX) return (FmPartitionType)0;
  return fileMgr.partitionType[iVol];
}

BOOL __FmMakePathKey(const char* path, FmPathKey* pKey) {
  memset(pKey, 0, sizeof(*pKey));
  pKey->uLen = __FmGetWideLowerCasePathName(path, pKey->wsz, &pKey->uHash);
  return pKey->uLen != 0;
}

BOOL __FmFileMatchesKey(const FmFile* pFile, const FmPathKey* pKey) {
  return pFile->obj.bUsed && pFile->uWstrLen == pKey->uLen && pFile->uNameHash == pKey->uHash &&
         memcmp(pFile->wszLowCasePathName, pKey->wsz, (pKey->uLen + 1) * sizeof(WCHAR)) == 0;
}

UINT32 __FmGetFileOpenMode(const char* path) {
  UINT32 mode = 0;
  __FmLock();
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
    const FmFile& f = fileMgr.fileTable[i];
    if (f.obj.bUsed && strcmp(f.szPathName, path) == 0) {
      mode = f.openMode;
      break;
    }
  }
  __FmUnlock();
  return mode;
}

BOOL __FmIsOpened(const char* path, FmEntryType entryType, INT32* pDesc) {
  if (!ASSERT(path != NULL && pDesc != NULL)) return FALSE;
  if (entryType != FM_FILE_TYPE && entryType != FM_DIR_TYPE) {
    _SysSaveAssertMsg("_FmIsOpened: entryType(%d) is not valid\n", (int)entryType);
    ASSERT_TEXT(FALSE, "_FmIsOpened");
    return FALSE;
  }
  BOOL found = FALSE;
  __FmLock();
  if (entryType == FM_FILE_TYPE) {
    for (int i = 1; i < FM_FILE_OPEN_MAX && !found; ++i) {
      const FmFile& f = fileMgr.fileTable[i];
      if (f.obj.bUsed && strcmp(f.szPathName, path) == 0) {
        *pDesc = f.fileDesc;
        found = TRUE;
      }
    }
  } else {
    for (int i = 1; i < FM_DIR_OPEN_MAX && !found; ++i) {
      const FmDir& d = fileMgr.dirTable[i];
      if (d.obj.bUsed && strcmp(d.szPathName, path) == 0) {
        *pDesc = d.dirDesc;
        found = TRUE;
      }
    }
  }
  __FmUnlock();
  return found;
}

// Frees a file entry: its per-handle cache is zeroed, its descriptor
// negated and its path marked, so a freed entry never matches a search.
static void FmFreeFileEntry(int index) {
  __FmLock();
  FmFile& f = fileMgr.fileTable[index];
  memset(&fileMgr.fastFileAttribute[index], 0, sizeof(FmAttributeCache));
  f.fileDesc = -f.fileDesc;
  f.szPathName[0] = (char)0xE5;
  f.uWstrLen = 0;
  f.uNameHash = 0;
  __FmDeleteObject(fileMgr.fileTable, FM_OBJ_KIND_FILE, FM_FILE_OPEN_MAX, index);
  __FmUnlock();
}

// Checks a FILE handle: index first, then type. Returns the index or -1.
static int FmCheckFileHandle(HFile hFile, const char* opName) {
  int index = _FmHObjSetType(hFile, FM_HOBJ_TYPE_NONE);
  if (hFile == INVALID_HOBJ || !__FmVerifyFile(index)) {
    SysDebugPrintf(FM_DBG_ERR, "%s: Trying to access invalid handler(0x%08x)\n", opName, hFile);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return -1;
  }
  if ((hFile & ~0xFFFF) != 0 || (hFile & FM_HOBJ_TYPE_EXTRACT) != FM_HOBJ_TYPE_FILE) {
    _SysSaveAssertMsg("%s : Invalid hFile(0x%08x) szPathName(\"%s\"). \n", opName, hFile,
                      fileMgr.fileTable[index].szPathName);
    ASSERT_TEXT(FALSE, "(hObjType==FM_HOBJ_TYPE_FILE)");
    SysSetLastError(FMERR_INVALID_HANDLE);
    return -1;
  }
  return index;
}

// The entry of a flat call on an open file: starts its profiling record
// (*pProf; callerAddress is FM_CALLER_ADDRESS() of the flat function) and
// checks the handle. Returns the file's index, or -1 (FMERR_INVALID_HANDLE).
static int FmEnterFileCall(FmApiType api, ULONG callerAddress, HFile hFile, const char* opName,
                           int* pProf) {
  *pProf = __FmApiProfilingStart(api, callerAddress);
  return FmCheckFileHandle(hFile, opName);
}

// Checks the sharing rules against the open entries of the same file.
static BOOL FmShareAllowed(const char* path, UINT32 mode, const char* opName) {
  FmPathKey key;
  if (!__FmMakePathKey(path, &key)) return TRUE;
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
    const FmFile& f = fileMgr.fileTable[i];
    if (!__FmFileMatchesKey(&f, &key)) continue;
    if (f.openMode & FM_NOSHARE) {
      SysDebugPrintf(FM_DBG_ERR, "%s: \"%s\" file is already opened in FM_NOSHARE mode\n", opName,
                     path);
      SysSetLastError(FMERR_PERMISSION);
      return FALSE;
    }
    if (mode & FM_NOSHARE) {
      SysDebugPrintf(FM_DBG_ERR, "%s: \"%s\" file is already opened in (0x%x) mode\n", opName, path,
                     f.openMode);
      SysSetLastError(FMERR_PERMISSION);
      return FALSE;
    }
  }
  return TRUE;
}

static void FmFillFileEntry(int index, INT32 fd, int iVol, UINT32 mode, const char* path) {
  FmFile& f = fileMgr.fileTable[index];
  f.fileDesc = fd;
  f.obj.iVol = iVol;
  f.openMode = mode;
  snprintf(f.szPathName, sizeof(f.szPathName), "%s", path);
  f.uWstrLen = __FmGetWideLowerCasePathName(f.szPathName, f.wszLowCasePathName, &f.uNameHash);
}

// Marks the per-handle caches after an open (writers make every other
// entry of the same file dirty).
static void FmUpdateCachesAfterOpen(int index, UINT32 mode) {
  FmFile& me = fileMgr.fileTable[index];
  FmPathKey key;
  memset(&key, 0, sizeof(key));
  key.uLen = me.uWstrLen;
  key.uHash = me.uNameHash;
  memcpy(key.wsz, me.wszLowCasePathName, sizeof(key.wsz));
  if (__FmIsWritableMode(mode)) {
    for (int i = 1; i < FM_FILE_OPEN_MAX; ++i)
      if (i != index && __FmFileMatchesKey(&fileMgr.fileTable[i], &key))
        fileMgr.fastFileAttribute[i].bDirty = TRUE;
    fileMgr.fastFileAttribute[index].bUsed = FALSE;
  } else {
    fileMgr.fastFileAttribute[index].bUsed = FALSE;
    fileMgr.fastFileAttribute[index].bDirty = FALSE;
    for (int i = 1; i < FM_FILE_OPEN_MAX; ++i)
      if (i != index && __FmFileMatchesKey(&fileMgr.fileTable[i], &key) &&
          fileMgr.fastFileAttribute[i].bDirty)
        fileMgr.fastFileAttribute[index].bDirty = TRUE;
  }
}

// ---- Open and create
// ------------------------------------------------------------------------------
HFile FmOpenFile(const char* szPathName, UINT32 mode) {
  FM_PROFILE_SET(ghProfileFmOpenFile, INVALID_HOBJ);
  constexpr FmPathEntry kEntry = {API_FM_OPEN_FILE,
                                  "FmOpenFile",
                                  "szPathName!= 0",
                                  "szPathName[0] != 0",
                                  FM_ENTRY_DROP_EXTFS | FM_ENTRY_VALID_FILE,
                                  "FmOpenFile : Invalid PathName %s, LastError(0x%08x)\n"};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return INVALID_HOBJ;
  if (mode & FM_APPEND) mode |= FM_WRITE;
  if ((mode & 0x0200) || ((mode & 0x0400) && (mode & FM_WRITE))) {
    _SysSaveAssertMsg("FmOpenFile: invalid mode(0x%x)\n", mode);
    ASSERT_TEXT(FALSE, "FmOpenFile");
    return INVALID_HOBJ;
  }
  // Sharing check, slot and open form one step under the lock, so two
  // tasks cannot both pass the no-share check.
  __FmLock();
  int iVol = -1;
  int index = -1;
  INT32 fd = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  const FmVFuncs* vf = nullptr;
  FmPartitionType part = (FmPartitionType)0;
  if (!FmShareAllowed(path, mode, "FmOpenFile")) goto fail_unlocked_print;
  if (mode & (FM_CREATE | FM_WRITE | FM_APPEND)) {
    if (__FmIsWriteProtectedPath(path)) {
      _SysSaveAssertMsg(
          "FmOpenFile: Creating new file in backup folder is not allowed, \"%s\", mode(0x%x)\n",
          path, mode);
      ASSERT_TEXT(FALSE, "FmOpenFile");
      SysSetLastError(FMERR_PERMISSION);
      goto fail_unlocked_print;
    }
    __FmDisableAttrCache(path);
  }
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmOpenFile: Cannot find mounted volume for \"%s\"\n", path);
    if (SysGetLastError() != FMERR_TOO_LONG_PATH) SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    goto fail_unlocked_print;
  }
  if (__FmIsOnRemovedCard(path, iVol, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmOpenFile : Trying to open file after card removed(\"%s\")\n",
                   path);
    SysSetLastError(FMERR_MEDIA_EJECTED);
    goto fail_unlocked_print;
  }
  index = __FmCreateObject(fileMgr.fileTable, FM_OBJ_KIND_FILE, FM_FILE_OPEN_MAX);
  if (index < 0) {
    __FmPrintOpenLists("FmOpenFile");
    SysSetLastError(FMERR_FILE_MAX_OPEN);
    goto fail_unlocked_print;
  }
  vf = __FmVolumeTable(iVol);
  part = __FmVolumePartition(iVol);
  if (vf->OpenFile == nullptr) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmOpenFile : Trying to run non supported service for system type %d\n",
                   fileMgr.systemType[iVol]);
    SysSetLastError(FMERR_NOT_SUPPORTED);
    goto fail_free_slot;
  }
  fd = vf->OpenFile(volPath, mode & ~FM_TRUNCATE, part);
  if (fd == -1) {
    __FmPrintFailure(FMERR_ENT_NOT_FOUND,
                     "FmOpenFile: Cannot open file \"%s\" in Sub System Level. Last Error is "
                     "\"%s\"(0x%x)\n",
                     path, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    if (SysGetLastError() == FMERR_FILE_MAX_OPEN) __FmPrintOpenLists("FmOpenFile");
    goto fail_free_slot;
  }
  FmFillFileEntry(index, fd, iVol, mode, path);
  if (mode & FM_TRUNCATE) {
    BOOL truncated = FALSE;
    if (vf->TruncateFile == nullptr) {
      SysSetLastError(FMERR_NOT_SUPPORTED);
    } else {
      truncated = vf->TruncateFile(fd, 0, part);
    }
    if (!truncated) {
      // Old content must not survive a truncating open: give the
      // descriptor back and fail with the truncation's reason.
      UINT32 err = SysGetLastError();
      if (vf->CloseFile) vf->CloseFile(fd, part);
      SysSetLastError(err);
      goto fail_free_slot;
    }
  }
  __FmUnlock();
  if (mode & FM_APPEND) FmSeekFile(_FmHObjSetType(index, FM_HOBJ_TYPE_FILE), SEEK_END, 0);
  __FmLock();
  FmUpdateCachesAfterOpen(index, mode);
  __FmUnlock();
  SysDebugPrintf(FM_DBG, "FmOpenFile: File \"%s\" opened with (0x%x)mode ( handle %d returned )\n",
                 path, mode, _FmHObjSetType(index, FM_HOBJ_TYPE_FILE));
  FM_PROFILE_SET(ghProfileFmOpenFile, _FmHObjSetType(index, FM_HOBJ_TYPE_FILE));
  __FmApiProfilingEnd(prof);
  return _FmHObjSetType(index, FM_HOBJ_TYPE_FILE);

fail_free_slot:
  FmFreeFileEntry(index);
fail_unlocked_print:
  __FmUnlock();
  __FmPrintFailure(FMERR_ENT_NOT_FOUND,
                   "FmOpenFile : Opening \"%s\" Failed! mode(0x%x), Last Error is \"%s\"(0x%x)\n",
                   path, mode, __FmGetErrorString(SysGetLastError()), SysGetLastError());
  return INVALID_HOBJ;
}

HFile FmCreateFile(const char* szPathName, UINT32 mode) {
  FM_PROFILE_SET(ghProfileFmCreateFile, INVALID_HOBJ);
  constexpr FmPathEntry kEntry = {API_FM_CREATE_FILE,
                                  "FmCreateFile",
                                  "szPathName!= 0",
                                  "szPathName[0] != 0",
                                  FM_ENTRY_DROP_EXTFS | FM_ENTRY_VALID_FILE,
                                  "FmCreateFile : Invalid PathName \"%s\", LastError (0x%08x)\n"};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return INVALID_HOBJ;
  if (__FmIsWriteProtectedPath(path)) {
    _SysSaveAssertMsg("FmCreateFile: Creating new file in backup folder is not allowed, \"%s\"\n",
                      path);
    ASSERT_TEXT(FALSE, "FmCreateFile");
    SysSetLastError(FMERR_PERMISSION);
    return INVALID_HOBJ;
  }
  mode |= FM_WRITE;
  if (mode & (0x0200 | 0x0400)) {
    _SysSaveAssertMsg("FmCreateFile: invalid input mode(0x%x)\n", mode);
    ASSERT_TEXT(FALSE, "FmCreateFile");
    return INVALID_HOBJ;
  }
  __FmLock();
  int iVol = -1;
  int index = -1;
  INT32 fd = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  const FmVFuncs* vf = nullptr;
  FmPartitionType part = (FmPartitionType)0;
  if (!FmShareAllowed(path, mode, "FmOpenFile")) goto fail;
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmCreateFile: Cannot find mounted volume for \"%s\"\n", path);
    if (SysGetLastError() != FMERR_TOO_LONG_PATH) SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    goto fail;
  }
  if (__FmIsOnRemovedCard(path, iVol, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmCreateFile : Trying to create file after card removed(\"%s\")\n",
                   path);
    SysSetLastError(FMERR_MEDIA_EJECTED);
    goto fail;
  }
  __FmDisableAttrCache(path);
  vf = __FmVolumeTable(iVol);
  part = __FmVolumePartition(iVol);
  if (mode & FM_TRUNCATE) {
    if (vf->RemoveFile == nullptr) {
      SysSetLastError(FMERR_NOT_SUPPORTED);
      goto fail;
    }
    if (vf->RemoveFile(volPath, part))
      SysDebugPrintf(FM_DBG,
                     "FmCreateFile: File \"%s\" was removed before creation due to TRUNCATE "
                     "mode(%x)\n",
                     path, mode);
  }
  index = __FmCreateObject(fileMgr.fileTable, FM_OBJ_KIND_FILE, FM_FILE_OPEN_MAX);
  if (index < 0) {
    SysDebugPrintf(FM_DBG_ERR, "FmCreateFile: Open File MAX exceeded cannot open \"%s\"\n", path);
    __FmPrintOpenLists("FmCreateFile");
    SysSetLastError(FMERR_FILE_MAX_OPEN);
    goto fail;
  }
  if (vf->CreateFile == nullptr) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmCreateFile : Trying to run non supported service for system type %d\n",
                   fileMgr.systemType[iVol]);
    SysSetLastError(FMERR_NOT_SUPPORTED);
    FmFreeFileEntry(index);
    goto fail;
  }
  fd = vf->CreateFile(volPath, mode, part);
  if (fd == -1) {
    __FmPrintFailure(0,
                     "FmCreateFile: Creation \"%s\" Failed in Sub System. Last Error is "
                     "\"%s\"(0x%x)\n",
                     path, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    FmFreeFileEntry(index);
    goto fail;
  }
  FmFillFileEntry(index, fd, iVol, mode, path);
  fileMgr.fastFileAttribute[index].bDirty = TRUE;
  __FmUnlock();
  SysDebugPrintf(FM_DBG,
                 "FmCreateFile: File \"%s\"was created(handle %d returned) with (0x%x)mode.\n",
                 path, _FmHObjSetType(index, FM_HOBJ_TYPE_FILE), mode);
  FM_PROFILE_SET(ghProfileFmCreateFile, _FmHObjSetType(index, FM_HOBJ_TYPE_FILE));
  __FmApiProfilingEnd(prof);
  return _FmHObjSetType(index, FM_HOBJ_TYPE_FILE);

fail:
  __FmUnlock();
  return INVALID_HOBJ;
}

// ---- Close, read, write, flush
// ----------------------------------------------------------------------
BOOL FmCloseFile(HFile hFile) {
  FM_PROFILE_SET(ghProfileFmCloseFile, hFile);
  int prof;
  int index = FmEnterFileCall(API_FM_CLOSE_FILE, FM_CALLER_ADDRESS(), hFile, "FmCloseFile", &prof);
  if (index < 0) return FALSE;
  __FmLock();
  FmFile& f = fileMgr.fileTable[index];
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  FmPartitionType part = __FmVolumePartition(f.obj.iVol);
  BOOL ok;
  if (vf->CloseFile != nullptr && f.fileDesc != -1) {
    ok = vf->CloseFile(f.fileDesc, part);
  } else if (part == 0 || part == FM_PARTITION_REMOVABLE) {
    ok = TRUE;  // the volume was unmounted; nothing left to close below
  } else {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    ok = FALSE;
  }
  char path[FM_FILEPATH_LEN_MAX];
  memcpy(path, f.szPathName, sizeof(path));
  UINT32 err = SysGetLastError();
  FmFreeFileEntry(index);
  __FmUnlock();
  SysSetLastError(err);
  if (ok) {
    SysDebugPrintf(FM_DBG, "FmCloseFile: File \"%s\"(0x%08x) was closed.\n", path, hFile);
    __FmApiProfilingEnd(prof);
  } else {
    __FmPrintFailure(
        0, "FmCloseFile : Closing file \"%s\"(0x%08x) Failed! Last Error is \"%s\"(0x%x)\n", path,
        hFile, __FmGetErrorString(err), err);
  }
  return ok;
}

BOOL FmReadFile(HFile hFile, void* pBufferIn, UINT32 bufLen, UINT32* pReadLen) {
  int prof = __FmApiProfilingStart(API_FM_READ_FILE, FM_CALLER_ADDRESS());
  FM_PROFILE_SET(ghProfileFmReadFile, hFile);
  FM_PROFILE_SET(gpBufferProfileFmReadFile, pBufferIn);
  FM_PROFILE_SET(guProfileReadLen, bufLen);
  if (!REQUIRE(pBufferIn != NULL)) return FALSE;
  if (!REQUIRE(pReadLen != NULL)) return FALSE;
  *pReadLen = 0;
  int index = FmCheckFileHandle(hFile, "FmReadFile");
  if (index < 0) return FALSE;
  const FmFile& f = fileMgr.fileTable[index];
  if (bufLen > FM_READ_WRITE_BUFFER_MAX) {
    _SysSaveAssertMsg(
        "FmReadFile: Trying to Read (%u) size more than max buf  permitted(%u) in "
        "file(0x%08x)\"%s\"\n",
        bufLen, FM_READ_WRITE_BUFFER_MAX, hFile, f.szPathName);
    REQUIRE_TEXT(FALSE, "bufLen <= FM_READ_WRITE_BUFFER_MAX");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (bufLen == 0) {
    SysDebugPrintf(FM_DBG,
                   "FmReadFile:  Trying to Read Zero Byte for file(0x%08x)\"%s\". Plz Check Your "
                   "Code\n",
                   hFile, f.szPathName);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  if (vf->ReadFile == nullptr || f.fileDesc < 0) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmReadFile : Trying to run non supported service for system type %d\n",
                   fileMgr.systemType[f.obj.iVol]);
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  UINT32 got = 0;
  if (!vf->ReadFile(f.fileDesc, pBufferIn, bufLen, &got, __FmVolumePartition(f.obj.iVol))) {
    __FmPrintFailure(FMERR_EOF,
                     "FmReadFile : Reading file\"%s\"(0x%08x) Failed! Last Error is \"%s\"(0x%x)\n",
                     f.szPathName, hFile, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  *pReadLen = got;
  if (got != bufLen)
    SysDebugPrintf(FM_DBG, "FmReadFile: request BufLen(%d), result BufLen(%d)\n", (int)bufLen,
                   (int)got);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

BOOL FmWriteFile(HFile hFile, const void* pBufferOut, UINT32 bufLen) {
  int prof = __FmApiProfilingStart(API_FM_WRITE_FILE, FM_CALLER_ADDRESS());
  FM_PROFILE_SET(ghProfileFmWriteFile, hFile);
  FM_PROFILE_SET(gpBufferProfileFmWriteFile, (void*)pBufferOut);
  FM_PROFILE_SET(guProfileWriteLen, bufLen);
  if (!REQUIRE(pBufferOut != NULL)) return FALSE;
  int index = FmCheckFileHandle(hFile, "FmWriteFile");
  if (index < 0) return FALSE;
  const FmFile& f = fileMgr.fileTable[index];
  if (bufLen > FM_READ_WRITE_BUFFER_MAX) {
    _SysSaveAssertMsg(
        "FmWriteFile: Trying to Write (%u) size more than max buf  permitted(%u) in "
        "file(0x%08x)\"%s\"\n",
        bufLen, FM_READ_WRITE_BUFFER_MAX, hFile, f.szPathName);
    REQUIRE_TEXT(FALSE, "bufLen <= FM_READ_WRITE_BUFFER_MAX");
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  if (bufLen == 0) {
    SysDebugPrintf(FM_DBG, "FmWriteFile: trying to write 0 bytes to File \"%s\"(0x%08x)\n",
                   f.szPathName, hFile);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  if (vf->WriteFile == nullptr || f.fileDesc < 0) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->WriteFile(f.fileDesc, pBufferOut, bufLen, __FmVolumePartition(f.obj.iVol))) {
    __FmPrintFailure(0,
                     "FmWriteFile : Writing file \"%s\"(0x%08x)(buffer size: %ul) Failed! Last "
                     "Error is \"%s\"(0x%x)\n",
                     f.szPathName, hFile, bufLen, __FmGetErrorString(SysGetLastError()),
                     SysGetLastError());
    return FALSE;
  }
  __FmApiProfilingEnd(prof);
  return TRUE;
}

BOOL FmFlushFile(HFile hFile) {
  FM_PROFILE_SET(ghProfileFmFlushFile, hFile);
  int prof;
  int index = FmEnterFileCall(API_FM_FLUSH_FILE, FM_CALLER_ADDRESS(), hFile, "FmFlushFile", &prof);
  if (index < 0) return FALSE;
  const FmFile& f = fileMgr.fileTable[index];
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  if (vf->FlushFile == nullptr || f.fileDesc < 0) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->FlushFile(f.fileDesc, __FmVolumePartition(f.obj.iVol))) {
    __FmPrintFailure(0,
                     "FmFlushFile : Flushing file \"%s\"(0x%08x) Failed! Last Error is "
                     "\"%s\"(0x%x)\n",
                     f.szPathName, hFile, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  SysDebugPrintf(FM_DBG, "FmFlushFile: File \"%s\"(0x%08x) was flushed.\n", f.szPathName, hFile);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// ---- Seek, tell, rewind, truncate
// ---------------------------------------------------------------------
BOOL FmSeekFile(HFile hFile, int position, INT32 offset) {
  FM_PROFILE_SET(ghProfileFmSeekFile, hFile);
  FM_PROFILE_SET(giProfilePosition, position);
  FM_PROFILE_SET(giProfileOffset, offset);
  int prof;
  int index = FmEnterFileCall(API_FM_SEEK_FILE, FM_CALLER_ADDRESS(), hFile, "FmSeekFile", &prof);
  if (index < 0) return FALSE;
  const FmFile& f = fileMgr.fileTable[index];
  if (position < SEEK_SET || position > SEEK_END) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmSeekFile: In seeking \"%s\"(0x%08x), wrong position value(%d) entered in "
                   "parameter\n",
                   f.szPathName, hFile, position);
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  FmPartitionType part = __FmVolumePartition(f.obj.iVol);
  if (vf->SeekFile == nullptr || f.fileDesc < 0) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  static const char* const kOrigin[] = {"SEEK_SET", "SEEK_CUR", "SEEK_END"};
  if (vf->SeekFile(f.fileDesc, position, offset, part)) {
    SysDebugPrintf(FM_DBG,
                   "FmSeekFile: File \"%s\"(0x%08x) is repositioned %s(=%d) with offset %d .\n",
                   f.szPathName, hFile, kOrigin[position], position, offset);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  UINT32 err = SysGetLastError();
  __FmPrintFailure(0,
                   "FmSeekFile : Seeking \"%s\"(0x%08x), position %d, offset %d Failed! Last Error "
                   "is \"%s\"(0x%x)\n",
                   f.szPathName, hFile, position, offset, __FmGetErrorString(err), err);
  // A file system that cannot seek past the end leaves the extension to the
  // file manager: the file grows with zero bytes up to the target.
  if (err != FMERR_LSEEK_POSITION || offset <= 0 || !(f.openMode & FM_WRITE)) {
    SysSetLastError(err);
    return FALSE;
  }
  FmFileAttribute attr;
  if (!FmFGetFileAttributes(hFile, FM_FILE_TYPE, &attr)) {
    SysSetLastError(err);
    return FALSE;
  }
  UINT64 size = attr.fileSize;
  UINT64 target = 0;
  if (position == SEEK_SET) {
    if ((UINT64)offset > size) target = (UINT64)offset;
  } else if (position == SEEK_CUR) {
    INT32 cur = vf->TellFile ? vf->TellFile(f.fileDesc, part) : -1;
    if (cur >= 0 && (UINT64)cur + (UINT64)offset > size) target = (UINT64)cur + (UINT64)offset;
  } else {
    target = size + (UINT64)offset;
  }
  if (target == 0 || target >= FM_DELETE_BIG_FILE_SIZE) {
    SysSetLastError(err);
    return FALSE;
  }
  if (!vf->SeekFile(f.fileDesc, SEEK_END, 0, part) || vf->WriteFile == nullptr) {
    SysSetLastError(err);
    return FALSE;
  }
  UINT64 growth = target - size;
  SysDebugPrintf(FM_DBG, "FmSeekFile : Trying to increse file size. handle(%d), size(%d)\n", hFile,
                 (int)growth);
  // Every growth is written in pieces of the fill buffer, however large, so
  // the file always ends up extended to the target.
  while (growth > 0) {
    UINT32 piece = growth > _FM_SEEK_FILL_BUFF_SIZE ? _FM_SEEK_FILL_BUFF_SIZE : (UINT32)growth;
    if (!vf->WriteFile(f.fileDesc, pFmSeekFillBuf, piece, part)) {
      SysDebugPrintf(FM_DBG_ERR, "FmSeekFile: Cannot append file\n");
      SysSetLastError(FMERR_PERMISSION);
      return FALSE;
    }
    growth -= piece;
  }
  SysDebugPrintf(FM_DBG, "FmSeekFile: append file by Seek Operation handle(%d), file size(%u)\n",
                 hFile, (UINT32)target);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

INT32 FmTellFile(HFile hFile) {
  FM_PROFILE_SET(ghProfileFmTellFile, hFile);
  int prof;
  int index = FmEnterFileCall(API_FM_TELL_FILE, FM_CALLER_ADDRESS(), hFile, "FmTellFile", &prof);
  if (index < 0) return -1;
  const FmFile& f = fileMgr.fileTable[index];
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  if (vf->TellFile == nullptr || f.fileDesc < 0) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return -1;
  }
  INT32 pos = vf->TellFile(f.fileDesc, __FmVolumePartition(f.obj.iVol));
  if (pos == -1) {
    __FmPrintFailure(0,
                     "FmTellFile: Telling file \"%s\"(0x%08x) Failed!Last Error is \"%s\"(0x%x)\n",
                     f.szPathName, hFile, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return -1;
  }
  __FmApiProfilingEnd(prof);
  return pos;
}

BOOL FmRewindFile(HFile hFile) {
  FM_PROFILE_SET(ghProfileFmRewindFile, hFile);
  int prof;
  if (FmEnterFileCall(API_FM_REWIND_FILE, FM_CALLER_ADDRESS(), hFile, "FmRewindFile", &prof) < 0)
    return FALSE;
  BOOL ok = FmSeekFile(hFile, SEEK_SET, 0);
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}

BOOL FmTruncateFile(HFile hFile, UINT32 length) {
  FM_PROFILE_SET(ghProfileFmTruncateFile, hFile);
  FM_PROFILE_SET(giProfileTruncateLen, (INT32)length);
  int prof;
  int index =
      FmEnterFileCall(API_FM_TRUNCATE_FILE, FM_CALLER_ADDRESS(), hFile, "FmTruncateFile", &prof);
  if (index < 0) return FALSE;
  const FmFile& f = fileMgr.fileTable[index];
  if (!(f.openMode & FM_WRITE)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmTruncateFile: File(0x%08x) should be opened by FM_WRITE mode for truncate. "
                   "MODE(0x%08x)\n",
                   hFile, f.openMode);
    SysSetLastError(FMERR_PERMISSION);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(f.obj.iVol);
  if (vf->TruncateFile == nullptr || f.fileDesc < 0) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->TruncateFile(f.fileDesc, length, __FmVolumePartition(f.obj.iVol))) {
    __FmPrintFailure(
        0, "FmTruncateFile : Truncating \"%s\"(0x%08x) Failed! Last Error is \"%s\"(0x%x)\n",
        f.szPathName, hFile, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  SysDebugPrintf(FM_DBG, "FmTruncateFile: File \"%s\"(0x%08x) was truncated to length %d.\n",
                 f.szPathName, hFile, (int)length);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

BOOL FmIsOpenedFile(const char* szFileName) {
  constexpr FmPathEntry kEntry = {
      API_FM_ISOPENED_FILE,
      "FmIsOpenedFile",
      "szFileName != NULL && szFileName[0] != 0",
      "szFileName != NULL && szFileName[0] != 0",
      FM_ENTRY_VALID_FILE,
      "FmIsOpenedFile : szFileName %s is Invalid, LastError(0x08x)  \n"};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szFileName, path, &prof)) return FALSE;
  BOOL open = FALSE;
  __FmLock();
  for (int i = 1; i < FM_FILE_OPEN_MAX && !open; ++i) {
    const FmFile& f = fileMgr.fileTable[i];
    if (f.obj.bUsed && strcmp(f.szPathName, path) == 0) open = TRUE;
  }
  __FmUnlock();
  if (open) SysDebugPrintf(FM_DBG, "FmIsOpenedFile : \"%s\" is opend. \n", path);
  __FmApiProfilingEnd(prof);
  return open;
}
