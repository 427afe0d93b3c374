// Attributes, attribute caches, directories and open-entry queries of the
// file manager: attribute queries by path and by handle with the per-handle
// cache and the five-slot path cache of media folders, attribute and time
// changes, directory create, open, list, close, remove and remove with
// content, and the queries that list what is open.
//
// Relies on: the component tables (FmECOM), the path rules, the file
// operations (public remove for leftovers of large-file removals), the
// volume manager's storage table (mount folders a removal leaves), SysBase.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "FmInternal.h"
#include "FmVolumeMgr.h"

// Answers attribute queries, changes attributes and times, and creates, lists and removes
// directories by translating a path or handle into a volume and calling that volume's function
// table, where a null entry means the service is not supported. Two caches sit in front of the
// drivers: one entry per open file in fileMgr, and a small ring keyed by path for folders that
// pass FmIsCachedFolder. FmReadDir feeds the ring, and the queries and changes consult or correct
// it. Both caches and the open tables are shared between tasks and guarded by __FmLock. A
// directory handle runs from FmOpenDir through FmReadDir to FmCloseDir, and FmRemoveDirEx is built
// from these calls.
struct FmAttrCache {
  BOOL bUsed;
  // Length and hash reject most candidates before the text is compared; both must come from the
  // same FmPathKey as wszAttrPath.
  UINT32 uWstrLen;
  UINT32 uNameHash;
  FmFileAttribute fileAttr;
  // Holds the key form made by __FmMakePathKey, not the caller's spelling, so lookups must build a
  // key first.
  WCHAR wszAttrPath[FM_FILEPATH_LEN_MAX];
};

static FmAttrCache stAttrCache[FM_ATTR_CACHE_MAX];
// Slot written last. It is advanced before use, so the first entry after start goes to slot 1 and
// slot 0 is reached after the wrap.
static int iAttrCacheCounter;

// Reserved name: FmReadDir deletes a file called exactly this when it meets one and does not
// report it to the caller.
static const char* const kDeleteTemplateFile = "$.deleteme";

// ---- Path cache ----------------------------------------------------------------------------
static BOOL FmIsCachedFolder(const char* path) {
  return path[0] != 0 && (path[1] == 'M' || path[1] == 'm');
}

static void FmPrintAttr(const char* prefix, const char* path, const FmFileAttribute* a) {
  SysDebugPrintf(FM_DBG,
                 "%s file \"%s\" : size is (%u), allocatedSize is (%u),attribute = (0x%x), volume "
                 "is %d, time = %d year %d month %d day %d:%d:%d\n",
                 prefix, path, a->fileSize, a->allocatedSize, a->attribute, a->iVol, a->dt.year,
                 a->dt.month, a->dt.day, a->dt.hour, a->dt.minute, a->dt.second);
}

// Stores one file's attributes in the next ring slot, overwriting whatever was there. It does not
// look for an existing entry of the same path, so one path can occupy several slots; code that
// changes or drops entries therefore has to visit them all. Directories are not stored.
void __FmAddAttrCache(const char* path, const FmFileAttribute* pAttr) {
  if ((pAttr->attribute & FM_ATTRIBUTE_DIR) || !FmIsCachedFolder(path)) return;
  FmPathKey key;
  __FmMakePathKey(path, &key);
  __FmLock();
  // Round robin: with five slots the indices run 1, 2, 3, 4, 0, 1, and the sixth addition replaces
  // the first.
  iAttrCacheCounter = (iAttrCacheCounter + 1) % FM_ATTR_CACHE_MAX;
  FmAttrCache& c = stAttrCache[iAttrCacheCounter];
  c.fileAttr = *pAttr;
  memcpy(c.wszAttrPath, key.wsz, sizeof(c.wszAttrPath));
  c.uWstrLen = key.uLen;
  c.uNameHash = key.uHash;
  // A key of length zero leaves the slot unused, so FmCacheMatches cannot hit it.
  c.bUsed = key.uLen != 0;
  __FmUnlock();
  SysDebugPrintf(FM_DBG, "__FmAddAttrCache:Attribute Cache Added (%s) ", path);
}

// Call with the lock held when the entry is in the shared ring. Equal length and hash are not
// taken as proof: the text is compared as well, including the WCHAR after the last character, so a
// key of length 12 compares 13.
static bool FmCacheMatches(const FmAttrCache& c, const FmPathKey& key) {
  return c.bUsed && c.uWstrLen == key.uLen && c.uNameHash == key.uHash &&
         memcmp(c.wszAttrPath, key.wsz, (key.uLen + 1) * sizeof(WCHAR)) == 0;
}

// Copies the first matching entry out while the lock is held, so the caller gets a consistent
// record. FALSE covers a folder that is not cached, a path without a key and a plain miss; pAttr
// is then untouched.
BOOL __FmGetAttrCache(const char* path, FmFileAttribute* pAttr) {
  if (!FmIsCachedFolder(path)) return FALSE;
  FmPathKey key;
  if (!__FmMakePathKey(path, &key)) return FALSE;
  BOOL hit = FALSE;
  __FmLock();
  for (const FmAttrCache& c : stAttrCache)
    if (FmCacheMatches(c, key)) {
      *pAttr = c.fileAttr;
      hit = TRUE;
      break;
    }
  __FmUnlock();
  return hit;
}

// Drops a path from the ring so that the next query goes to the driver. A path outside the cached
// folders counts as success, since it has no entry to drop.
BOOL __FmDisableAttrCache(const char* path) {
  if (!REQUIRE(path != NULL && path[0] != 0)) return FALSE;
  if (!FmIsCachedFolder(path)) return TRUE;
  FmPathKey key;
  if (!__FmMakePathKey(path, &key)) return FALSE;
  __FmLock();
  // No break after a match, because the same path may have been added more than once.
  for (FmAttrCache& c : stAttrCache)
    if (FmCacheMatches(c, key)) {
      c.bUsed = FALSE;
      c.uWstrLen = 0;
      c.uNameHash = 0;
      SysDebugPrintf(FM_DBG, "FmGetFileAttribute:(AttrCache) Cache Removed file \"%s\" \n", path);
    }
  __FmUnlock();
  return TRUE;
}

// Zeroing clears every bUsed flag. The ring counter is left where it is, since the ring can
// continue from any slot.
void __FmClearAttrCache() {
  __FmLock();
  memset(stAttrCache, 0, sizeof(stAttrCache));
  __FmUnlock();
}

// ---- Attributes ------------------------------------------------------------------------------
static void FmCompleteAttr(FmFileAttribute* a, int iVol) {
  a->iVol = iVol;
  a->oldAllocatedSize = a->allocatedSize;
  a->oldFileSize = a->fileSize;
}

// Tries the per-handle cache if the file is open, the path ring if it is not, and the driver last.
// A writer or a dirty entry on the same file rules out both caches, because sizes may be changing;
// a path without a key also goes straight to the driver.
BOOL FmGetFileAttributes(const char* szPathName, FmFileAttribute* pFileAttr) {
  constexpr FmPathEntry kEntry = {API_FM_GET_FILE_ATTRIBUTES, "FmGetFileAttributes",
                                  "szPathName != NULL && szPathName[0] != 0",
                                  "szPathName != NULL && szPathName[0] != 0", FM_ENTRY_FITS};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return FALSE;
  if (!REQUIRE(path[0] != 0 && pFileAttr != NULL)) return FALSE;
  FmPathKey key;
  BOOL haveKey = __FmMakePathKey(path, &key);
  int cacheHandle = -1;
  BOOL usePathCache = FALSE;
  __FmLock();
  if (haveKey) {
    BOOL noCache = FALSE;
    // Slot 0 is skipped, which lets cacheHandle > 0 mean "found" below. All slots are checked even
    // after a match, since a later one may be a writer: readers in slots 3 and 7 give cacheHandle
    // 7, but a writer in slot 9 resets it to -1.
    for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
      const FmFile& f = fileMgr.fileTable[i];
      if (!__FmFileMatchesKey(&f, &key)) continue;
      if (__FmIsWritableMode(f.openMode) || fileMgr.fastFileAttribute[i].bDirty) noCache = TRUE;
      cacheHandle = i;
    }
    if (noCache) {
      cacheHandle = -1;
    } else if (cacheHandle < 0) {
      usePathCache = TRUE;
    }
  }
  // __FmGetAttrCache takes the lock again while it is held here, so the lock has to allow nested
  // entry by the same task.
  if (usePathCache && __FmGetAttrCache(path, pFileAttr)) {
    __FmUnlock();
    FmPrintAttr("FmGetFileAttribute: Cached Attribute Hit!", path, pFileAttr);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  if (cacheHandle > 0 && fileMgr.fastFileAttribute[cacheHandle].bUsed) {
    *pFileAttr = fileMgr.fastFileAttribute[cacheHandle].fileAttr;
    __FmUnlock();
    FmPrintAttr("FmGetFileAttribute: Open Cached Attribute Hit!", path, pFileAttr);
    __FmApiProfilingEnd(prof);
    return TRUE;
  }
  // The driver is called without the lock, so a slow device does not block other users of the
  // tables. The price is that the open table can change meanwhile, hence the second check before
  // the handle's cache is filled.
  __FmUnlock();
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmGetFileAttributes: Cannot find mounted volume for \"%s\"\n",
                   path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    // Failures from here on set iVol to -1, so a caller who looks at the record can tell that it
    // names no volume.
    pFileAttr->iVol = -1;
    return FALSE;
  }
  if (__FmIsOnRemovedCard(path, iVol, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmGetFileAttributes : Trying to get attribute after card removed(\"%s\")\n",
                   path);
    SysSetLastError(FMERR_MEDIA_EJECTED);
    pFileAttr->iVol = -1;
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  BOOL ok;
  if (vf->GetFileAttributes == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    ok = FALSE;
  } else {
    ok = vf->GetFileAttributes(volPath, pFileAttr, __FmVolumePartition(iVol));
  }
  if (!ok) {
    pFileAttr->iVol = -1;
    // Saved before the logging and set again after it, so the caller sees the driver's error and
    // not one left by the calls in between. A missing entry or bad path is logged at the ordinary
    // debug level, the rest as errors.
    UINT32 err = SysGetLastError();
    SysDebugPrintf(err == FMERR_ENT_NOT_FOUND || err == FMERR_INVALID_PATH ? FM_DBG : FM_DBG_ERR,
                   "FmGetFileAttributes: cannot get file attribute for file \"%s\". Last Error is "
                   "\"%s\"(0x%x)\n",
                   path, __FmGetErrorString(err), err);
    SysSetLastError(err);
    return FALSE;
  }
  // Has to come before the cache is filled, so that later hits also return the volume and the old
  // sizes.
  FmCompleteAttr(pFileAttr, iVol);
  if (cacheHandle > 0) {
    // The entry may have changed since it was chosen: fill it only while it
    // is still a reader of this file and no writer has appeared.
    __FmLock();
    FmAttributeCache& c = fileMgr.fastFileAttribute[cacheHandle];
    if (__FmFileMatchesKey(&fileMgr.fileTable[cacheHandle], &key) && !c.bDirty) {
      c.fileAttr = *pFileAttr;
      c.bUsed = TRUE;
    }
    __FmUnlock();
  } else if (usePathCache) {
    __FmAddAttrCache(path, pFileAttr);
  }
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// The slot number and object type are both taken from the handle; the type argument matters only
// for choosing the error when the handle is neither a file nor a directory. Files may be answered
// from their cache entry, directories go to the driver by path.
BOOL FmFGetFileAttributes(HObj hObj, FmEntryType type, FmFileAttribute* pFileAttr) {
  int prof = __FmApiProfilingStart(API_FM_FGET_FILE_ATTRIBUTES, FM_CALLER_ADDRESS());
  FM_PROFILE_SET(ghProfileFmFGetFileAttributes, hObj);
  if (!REQUIRE(pFileAttr != NULL)) return FALSE;
  int index = _FmHObjSetType(hObj, FM_HOBJ_TYPE_NONE);
  // INVALID_HOBJ is given type 0 explicitly, so the tag bits that its own value happens to contain
  // are not taken for a real type.
  HObj hType = hObj == INVALID_HOBJ ? 0 : (hObj & FM_HOBJ_TYPE_EXTRACT);
  char path[FM_FILEPATH_LEN_MAX];
  int iVol = -1;
  INT32 fd = -1;
  BOOL isFile = FALSE;
  if (hType == FM_HOBJ_TYPE_FILE) {
    if (!__FmVerifyFile(index)) {
      SysSetLastError(FMERR_INVALID_HANDLE);
      return FALSE;
    }
    __FmLock();
    FmAttributeCache& c = fileMgr.fastFileAttribute[index];
    const FmFile& f = fileMgr.fileTable[index];
    if (c.bUsed && !c.bDirty) {
      *pFileAttr = c.fileAttr;
      __FmUnlock();
      FmPrintAttr("FmFGetFileAttribute: Fast Cache HIT!", f.szPathName, pFileAttr);
      __FmApiProfilingEnd(prof);
      return TRUE;
    }
    // Path and descriptor are copied under the lock because the driver call below runs without it.
    memcpy(path, f.szPathName, sizeof(path));
    fd = f.fileDesc;
    __FmUnlock();
    isFile = TRUE;
  } else if (hType == FM_HOBJ_TYPE_DIR) {
    if (!__FmVerifyDir(index)) {
      _SysSaveAssertMsg("FmFGetFileAttributes : Invalid HDir(0x%08x).\n", hObj);
      ASSERT_TEXT(FALSE, "FmFGetFileAttributes");
      SysSetLastError(FMERR_INVALID_HANDLE);
      return FALSE;
    }
    __FmLock();
    memcpy(path, fileMgr.dirTable[index].szPathName, sizeof(path));
    __FmUnlock();
  } else {
    if ((UINT32)type == (UINT32)FM_HOBJ_TYPE_DRM) {
      _SysSaveAssertMsg("FmFGetFileAttributes :  Invalid hFile(0x%08x)(\"%s\"). \n", hObj, "");
      SysSetLastError(FMERR_INVALID_HANDLE);
    } else {
      _SysSaveAssertMsg("FmFGetFileAttributes : Sys Never Get Here!!\n");
      SysSetLastError(FMERR_PANIC);
    }
    // The assertion may disturb the last error, so the chosen code is saved and restored around
    // it.
    UINT32 err = SysGetLastError();
    ASSERT_TEXT(FALSE, "FmFGetFileAttributes");
    SysSetLastError(err);
    return FALSE;
  }
  char volPath[FM_FILEPATH_LEN_MAX];
  BOOL ok = FALSE;
  if (!__FmGetVolumePath(path, &iVol, volPath, isFile)) {
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
  } else {
    const FmVFuncs* vf = __FmVolumeTable(iVol);
    FmPartitionType part = __FmVolumePartition(iVol);
    // An open file is queried through its descriptor if the volume offers that; otherwise, and for
    // directories, the query goes by path.
    if (isFile && vf->FGetFileAttributes != nullptr && fd >= 0) {
      ok = vf->FGetFileAttributes(volPath, fd, pFileAttr, part);
    } else if (vf->GetFileAttributes != nullptr) {
      ok = vf->GetFileAttributes(volPath, pFileAttr, part);
    } else {
      SysSetLastError(FMERR_NOT_SUPPORTED);
      NEVER_GET_HERE();
    }
  }
  if (!ok) {
    pFileAttr->iVol = -1;
    __FmPrintFailure(0,
                     "FmFGetFileAttributes : Fail to get file attribtues by Handle(0x%08x), "
                     "szPathName(%s). \n",
                     hObj, path);
    return FALSE;
  }
  FmCompleteAttr(pFileAttr, iVol);
  if (isFile) {
    __FmLock();
    FmAttributeCache& c = fileMgr.fastFileAttribute[index];
    // If the handle's entry is in use and clean by now, its values replace the ones just read.
    // This method reads that cache but does not fill it; FmGetFileAttributes does.
    if (c.bUsed && !c.bDirty) {
      *pFileAttr = c.fileAttr;
      SysDebugPrintf(FM_DBG, "FmFGetFileAttribute: Fast Cache Hit\n");
    }
    __FmUnlock();
  }
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// Changes the medium first and the cached copies afterwards, so a driver failure leaves the caches
// as they were. dwFlag replaces the whole attribute word: bits that should survive must be passed
// in again.
BOOL FmSetFileAttributes(const char* szPathName, UINT32 dwFlag) {
  constexpr FmPathEntry kEntry = {
      API_FM_SET_FILE_ATTRIBUTES, "FmSetFileAttributes", "szPathName != NULL && szPathName[0] != 0",
      "szPathName != NULL && szPathName[0] != 0", FM_ENTRY_NOT_EMPTY | FM_ENTRY_FITS};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return FALSE;
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  if (__FmIsOnRemovedCard(path, iVol, FALSE)) {
    SysSetLastError(FMERR_MEDIA_EJECTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  if (vf->SetFileAttributes == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->SetFileAttributes(volPath, dwFlag, __FmVolumePartition(iVol))) return FALSE;
  FmPathKey key;
  if (__FmMakePathKey(path, &key)) {
    __FmLock();
    // Updated in place instead of dropped, because sizes and times stay valid when only the
    // attribute word changes. Several handles may have the same file open, so the loop visits
    // every slot, and the ring loop below does the same for repeated entries.
    for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
      FmAttributeCache& c = fileMgr.fastFileAttribute[i];
      if (c.bUsed && __FmFileMatchesKey(&fileMgr.fileTable[i], &key)) {
        c.fileAttr.attribute = dwFlag;
        FmPrintAttr("FmSetFileAttribute:(AttrCache) AttrCache Updated", path, &c.fileAttr);
      }
    }
    for (FmAttrCache& c : stAttrCache)
      if (FmCacheMatches(c, key)) {
        c.fileAttr.attribute = dwFlag;
        FmPrintAttr("FmSetFileAttribute:(AttrCache) AttrCache Updated", path, &c.fileAttr);
      }
    __FmUnlock();
  } else {
    __FmDisableAttrCache(path);
  }
  SysDebugPrintf(FM_DBG, "FmSetFileAttribute: file \"%s\": Attributes (0x%x)\n", path, dwFlag);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

BOOL FmSetFileTime(const char* szPathName, TmDateTime dateTime) {
  constexpr FmPathEntry kEntry = {
      API_FM_SET_FILE_TIME, "FmSetFileTime", "szPathName != NULL && szPathName[0] != 0",
      "szPathName != NULL && szPathName[0] != 0", FM_ENTRY_NOT_EMPTY | FM_ENTRY_FITS};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return FALSE;
  // Dropped before the driver call, because the cached record holds the old time. If a later step
  // fails, the cost is one more driver read.
  __FmDisableAttrCache(path);
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmSetFileTime: Cannot find mounted volume for \"%s\"\n", path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  if (__FmIsOnRemovedCard(path, iVol, FALSE)) {
    SysSetLastError(FMERR_MEDIA_EJECTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  // A volume without this service raises an assertion here, whereas FmSetFileAttributes just
  // returns the error.
  if (vf->SetFileTime == nullptr) {
    _SysSaveAssertMsg("FmSetFileTime : This API is supported only for KELDA4.\n");
    ASSERT_TEXT(FALSE, "FmSetFileTime");
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->SetFileTime(volPath, dateTime)) return FALSE;
  SysDebugPrintf(
      FM_DBG,
      "FmSetFileTime: file \"%s\",  last modified time is (%u)-(%u)-(%u)  (%u):(%u):(%u) \n", path,
      (unsigned)dateTime.year, (unsigned)dateTime.month, (unsigned)dateTime.day,
      (unsigned)dateTime.hour, (unsigned)dateTime.minute, (unsigned)dateTime.second);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// ---- Directories
// ---------------------------------------------------------------------------------
BOOL FmCreateDir(const char* szDirName) {
  constexpr FmPathEntry kEntry = {API_FM_CREATE_DIR,
                                  "FmCreateDir",
                                  "szDirName != NULL && szDirName[0] != 0",
                                  "szDirName != NULL && szDirName[0] != 0",
                                  FM_ENTRY_VALID_DIR,
                                  "FmCreateDir : invalid DirName \"%s\",LastError(0x%08x) \n"};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szDirName, path, &prof)) return FALSE;
  if (strcmp(path, "/") == 0) {
    SysDebugPrintf(FM_DBG, "FmCreateDir : Trying to create root directory\n");
    return TRUE;
  }
  // Refuses names that the path rules do not allow directly under the root, before any volume is
  // looked up.
  if (!__FmCreateDirValidity(path)) {
    SysDebugPrintf(FM_DBG_ERR, "FmCreateDir : \"%s\" is not able to be created on root. \n", path);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmCreateDir: Cannot find mounted volume for \"%s\"\n", path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  if (__FmIsOnRemovedCard(path, iVol, TRUE)) {
    SysSetLastError(FMERR_MEDIA_EJECTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  if (vf->CreateDir == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->CreateDir(volPath, __FmVolumePartition(iVol))) {
    UINT32 err = SysGetLastError();
    // A volume path of one character between two slashes is the volume's own top. For example
    // "/a/" has length 3 with slashes at 0 and 2 and is reported as created, while "/ab/" has
    // length 4 and fails normally.
    if (strlen(volPath) == 3 && volPath[0] == '/' && volPath[2] == '/') {
      SysDebugPrintf(FM_DBG,
                     "FmCreateDir : Creating Dir \"%s\"(%s) is volume mount path! Treat as "
                     "successed. actual last eError is \"%s\"(0x%x).  \n",
                     path, volPath, __FmGetErrorString(err), err);
      __FmApiProfilingEnd(prof);
      return TRUE;
    }
    __FmPrintFailure(FMERR_ENT_EXIST,
                     "FmCreateDir : Creating Dir \"%s\" Failed! Last Error is \"%s\"(0x%x)\n", path,
                     __FmGetErrorString(err), err);
    return FALSE;
  }
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// Reserves a table slot, opens the directory in the driver and returns the slot number combined
// with the directory type tag. Each handle obtained here occupies a slot until FmCloseDir; with
// the table full the call fails with FMERR_FILE_MAX_OPEN.
HDir FmOpenDir(const char* szDirName) {
  FM_PROFILE_SET(hProfileFmOpenDir, INVALID_HOBJ);
  constexpr FmPathEntry kEntry = {
      API_FM_OPEN_DIR, "FmOpenDir", "szDirName != NULL && szDirName[0] != 0",
      "szDirName != NULL && szDirName[0] != 0", FM_ENTRY_DROP_EXTFS | FM_ENTRY_VALID_DIR};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szDirName, path, &prof)) return INVALID_HOBJ;
  size_t len = strlen(path);
  // "/Media/" is stored as "/Media", so FmReadDir can append "/name" without doubling the slash.
  // The length test keeps the root "/" from becoming empty.
  if (len > 1 && path[len - 1] == '/') path[len - 1] = 0;
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmOpenDir: Cannot find mounted volume for \"%s\"\n", path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return INVALID_HOBJ;
  }
  // Held from reserving the slot until its descriptor, volume and path are stored, the driver call
  // included, so no other task that takes the lock sees a half-filled entry.
  __FmLock();
  int index = __FmCreateObject(fileMgr.dirTable, FM_OBJ_KIND_DIR, FM_DIR_OPEN_MAX);
  INT32 dd = -1;
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  if (index < 0) {
    SysDebugPrintf(FM_DBG_ERR, "FmOpenDir: Cannot create new Object for Opening \"%s\"\n", path);
    __FmPrintOpenLists("FmOpenDir");
    SysSetLastError(FMERR_FILE_MAX_OPEN);
    __FmUnlock();
    return INVALID_HOBJ;
  }
  if (__FmIsOnRemovedCard(path, iVol, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmOpenDir : Trying to open dir after card removed(\"%s\")\n", path);
    SysSetLastError(FMERR_MEDIA_EJECTED);
  } else if (vf->OpenDir == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
  } else {
    dd = vf->OpenDir(volPath, __FmVolumePartition(iVol));
    if (dd == -1)
      __FmPrintFailure(FMERR_ENT_NOT_FOUND,
                       "FmOpenDir: Cannot Open dir \"%s\" Last Error is \"%s\"(0x%x)\n", path,
                       __FmGetErrorString(SysGetLastError()), SysGetLastError());
  }
  // Common exit for a removed card, a missing service and a driver failure, all of which leave dd
  // at -1. The slot must be given back here, and the error is saved first because freeing it may
  // change the last error.
  if (dd == -1) {
    UINT32 err = SysGetLastError();
    fileMgr.dirTable[index].szPathName[0] = (char)0xE5;
    __FmDeleteObject(fileMgr.dirTable, FM_OBJ_KIND_DIR, FM_DIR_OPEN_MAX, index);
    __FmUnlock();
    SysSetLastError(err);
    return INVALID_HOBJ;
  }
  FmDir& d = fileMgr.dirTable[index];
  d.dirDesc = dd;
  d.obj.iVol = iVol;
  snprintf(d.szPathName, sizeof(d.szPathName), "%s", path);
  __FmUnlock();
  SysDebugPrintf(FM_DBG, "FmOpenDir: Dir \"%s\"(%d) in Volume(%d) is opened .\n", path, index,
                 iVol);
  FM_PROFILE_SET(hProfileFmOpenDir, _FmHObjSetType(index, FM_HOBJ_TYPE_DIR));
  __FmApiProfilingEnd(prof);
  return _FmHObjSetType(index, FM_HOBJ_TYPE_DIR);
}

// Turns a directory handle into its table index, or returns -1 with FMERR_INVALID_HANDLE set. A
// handle whose slot is not open is just logged; one whose slot is open but whose own bits are
// wrong raises an assertion.
static int FmCheckDirHandle(HDir hDir, const char* opName) {
  int index = _FmHObjSetType(hDir, FM_HOBJ_TYPE_NONE);
  if (hDir == INVALID_HOBJ || !__FmVerifyDir(index)) {
    SysDebugPrintf(FM_DBG_ERR, "%s: Trying to access invalid handler(0x%08x)\n", opName, hDir);
    SysSetLastError(FMERR_INVALID_HANDLE);
    return -1;
  }
  // Needed in addition to the slot check, because the index alone loses the type: a file handle
  // with index 4 would otherwise pass whenever directory 4 is open. Bits above the low 16 must be
  // clear, so 0x10000 or more is refused.
  if ((hDir & ~0xFFFF) != 0 || (hDir & FM_HOBJ_TYPE_EXTRACT) != FM_HOBJ_TYPE_DIR) {
    _SysSaveAssertMsg("%s : Invalid hDir(0x%08x). \n", opName, hDir);
    ASSERT_TEXT(FALSE, "hObjType==FM_HOBJ_TYPE_DIR");
    SysSetLastError(FMERR_INVALID_HANDLE);
    return -1;
  }
  return index;
}

// Returns the next usable entry, silently passing over names that are not valid UTF-8, contain
// forbidden characters or would make the path too long. The end of the directory is FALSE with
// FMERR_EOF, and the entry is then all zero.
BOOL FmReadDir(HDir hDir, FmDirEntry* pEntry) {
  int prof = __FmApiProfilingStart(API_FM_READ_DIR, FM_CALLER_ADDRESS());
  FM_PROFILE_SET(ghProfileFmReadDir, hDir);
  if (!REQUIRE(pEntry != NULL)) return FALSE;
  memset(pEntry, 0, sizeof(*pEntry));
  int index = FmCheckDirHandle(hDir, "FmReadDir");
  if (index < 0) return FALSE;
  const FmDir& d = fileMgr.dirTable[index];
  const FmVFuncs* vf = __FmVolumeTable(d.obj.iVol);
  FmPartitionType part = __FmVolumePartition(d.obj.iVol);
  // A closed slot keeps a negated descriptor, so a negative value is not handed to the driver.
  if (vf->ReadDir == nullptr || d.dirDesc < 0) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  size_t dirLen = strlen(d.szPathName);
  int depth = __FmGetPathDepth(d.szPathName);
  for (;;) {
    if (!vf->ReadDir(d.dirDesc, pEntry, part)) {
      UINT32 err = SysGetLastError();
      SysDebugPrintf(FM_DBG, "FmReadDir: No More entries in dir \"%s\"(0x%08x)\n", d.szPathName,
                     hDir);
      // A removed medium keeps its own code so that callers can tell it from the end of the list.
      // Other driver errors are logged and turned into FMERR_EOF.
      if (err != FMERR_MEDIA_EJECTED) {
        if (err != FMERR_EOF)
          SysDebugPrintf(FM_DBG_ERR, "FmReadDir: Incorrect last error 0x(%x)", err);
        SysSetLastError(FMERR_EOF);
      }
      memset(pEntry, 0, sizeof(*pEntry));
      return FALSE;
    }
    // The terminator is forced before strlen and the name checks, because the driver's name may
    // fill the whole field.
    pEntry->szName[FM_FILENAME_LEN_MAX - 1] = 0;
    const char* name = pEntry->szName;
    size_t nameLen = strlen(name);
    if (!__FmIsUTF8(name)) {
      SysDebugPrintf(
          FM_DBG_ERR,
          "FmReadDir : Entry name is not UTF8. Skip!!FAT may be corrupted.  \"%s\"(0x%08x)\n", name,
          hDir);
      continue;
    }
    if (__FmIsValidEntryName(name) < 0) {
      SysDebugPrintf(FM_DBG_ERR,
                     "FmReadDir : Entry name contains invalid character \"%s\"(0x%08x)\n", name,
                     hDir);
      continue;
    }
    // Directory, slash and name together may have 255 characters: with a directory of 200, a name
    // of 54 gives 255 and is listed, one of 55 gives 256 and is skipped.
    if (nameLen >= (size_t)FM_FILENAME_LEN_MAX || dirLen + 1 + nameLen > 255) {
      SysDebugPrintf(
          FM_DBG_ERR,
          "FmReadDir : Entry name is too long \"%s/%s\", PathLenght(%d), EntryLength(%d)\n",
          d.szPathName, name, (int)dirLen, (int)nameLen);
      continue;
    }
    char full[2 * FM_FILEPATH_LEN_MAX];
    // The root contributes an empty prefix, giving "/name" and not "//name".
    snprintf(full, sizeof(full), "%s/%s", strcmp(d.szPathName, "/") == 0 ? "" : d.szPathName, name);
    if (strcmp(name, kDeleteTemplateFile) == 0) {
      FmRemoveFile(full);
      SysDebugPrintf(FM_DBG, "FmReadDir : Delete Templete File removed\n");
      continue;
    }
    break;
  }
  snprintf(pEntry->szDummy, FM_FILENAME_LEN_MAX, "%s", pEntry->szName);
  // At the maximum depth the first entry whose name does not begin with a dot ends the listing as
  // if the directory were empty, so callers do not descend further. Names such as "." and ".." are
  // still returned.
  if (depth >= FM_PATH_DEPTH_MAX && pEntry->szName[0] != '.') {
    SysDebugPrintf(FM_DBG, "FmReadDir : always empty in max depth directory %s\r\n", d.szPathName);
    memset(pEntry, 0, sizeof(*pEntry));
    SysSetLastError(FMERR_EOF);
    return FALSE;
  }
  pEntry->oldAllocatedSize = pEntry->allocatedSize;
  pEntry->oldFileSize = pEntry->fileSize;
  // Listing a media folder primes the path ring, so a query for a file just listed can be answered
  // without the driver. The ring is small: after eight files in a row, the last five remain.
  if (pEntry->type == FM_FILE_TYPE && FmIsCachedFolder(d.szPathName)) {
    char full[2 * FM_FILEPATH_LEN_MAX];
    snprintf(full, sizeof(full), "%s/%s", strcmp(d.szPathName, "/") == 0 ? "" : d.szPathName,
             pEntry->szName);
    FmPathKey key;
    BOOL writer = FALSE;
    if (__FmMakePathKey(full, &key)) {
      // A file open for writing is left out, as its listed size may already be out of date.
      __FmLock();
      for (int i = 1; i < FM_FILE_OPEN_MAX; ++i)
        if (__FmFileMatchesKey(&fileMgr.fileTable[i], &key) &&
            __FmIsWritableMode(fileMgr.fileTable[i].openMode))
          writer = TRUE;
      __FmUnlock();
    }
    if (!writer) {
      FmFileAttribute a;
      // Zeroed first so that fields not copied from the directory entry hold no stack contents
      // when the record goes into the cache.
      memset(&a, 0, sizeof(a));
      a.fileSize = pEntry->fileSize;
      a.allocatedSize = pEntry->allocatedSize;
      a.oldFileSize = pEntry->fileSize;
      a.oldAllocatedSize = pEntry->allocatedSize;
      a.attribute = pEntry->attribute;
      a.dt = pEntry->dt;
      a.stModifiedDataTime = pEntry->stModifiedDataTime;
      a.u64EntryUniqID = pEntry->u64EntryUniqID;
      a.uReservedField = pEntry->uReservedField;
      a.iVol = d.obj.iVol;
      a.startAddr = nullptr;
      __FmAddAttrCache(full, &a);
    }
  }
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// The slot is released whether or not the driver's close succeeds, so the handle must not be used
// again after FALSE either. The result and last error are those of the close.
BOOL FmCloseDir(HDir hDir) {
  int prof = __FmApiProfilingStart(API_FM_CLOSE_DIR, FM_CALLER_ADDRESS());
  FM_PROFILE_SET(ghProfileFmCloseDir, hDir);
  int index = FmCheckDirHandle(hDir, "FmCloseDir");
  if (index < 0) return FALSE;
  FmDir& d = fileMgr.dirTable[index];
  const FmVFuncs* vf = __FmVolumeTable(d.obj.iVol);
  FmPartitionType part = __FmVolumePartition(d.obj.iVol);
  BOOL ok;
  if (vf->CloseDir != nullptr && d.dirDesc != -1) {
    ok = vf->CloseDir(d.dirDesc, part);
  } else if (part == 0 || part == FM_PARTITION_REMOVABLE) {
    ok = TRUE;
  } else {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    ok = FALSE;
  }
  // Saved because releasing the slot may change the last error, and both the log and the caller
  // need the one from the close.
  UINT32 err = SysGetLastError();
  char path[FM_FILEPATH_LEN_MAX];
  __FmLock();
  // The path is copied for the log message below, since the slot may be taken by another task once
  // the lock is released.
  memcpy(path, d.szPathName, sizeof(path));
  // Descriptor 5 becomes -5, which FmReadDir rejects as negative, and the first byte of the path
  // is overwritten so the slot no longer matches the old name.
  d.dirDesc = -d.dirDesc;
  d.szPathName[0] = (char)0xE5;
  __FmDeleteObject(fileMgr.dirTable, FM_OBJ_KIND_DIR, FM_DIR_OPEN_MAX, index);
  __FmUnlock();
  SysSetLastError(err);
  if (ok) {
    SysDebugPrintf(FM_DBG, "FmCloseDir: Dir \"%s\"(0x%08x) was closed.\n", path, hDir);
    __FmApiProfilingEnd(prof);
  } else {
    __FmPrintFailure(0,
                     "FmCloseDir : Cannot Close dir \"%s\"(0x%08x). Last Error is \"%s\"(0x%x)\n",
                     path, hDir, __FmGetErrorString(err), err);
  }
  return ok;
}

// TRUE when the path is the mount folder of a partition of a second storage
// (storage 1 and up of the volume manager's table) that is not lent to USB
// mass storage: that folder belongs to its partition and stays.
static BOOL FmIsStorageMountPath(const char* path) {
  // The stored count and the array size both limit the loops, so a count larger than the table
  // cannot lead past its end.
  for (UINT32 s = 1; s < gstStorageInfo.uTotalStorageNum && s < (UINT32)FM_VOL_STORAGE_NUM_MAX;
       ++s) {
    const FmVolPI& storage = gstStorageInfo.stPartitionInfo[s];
    for (UINT32 p = 0; p < storage.uTotalPartNum && p < (UINT32)FM_VOL_PARTITION_NUM_MAX; ++p) {
      const FmVolPartParam& part = storage.stMBRParam[p];
      // Unset mount paths are skipped, and case is ignored, so "/CARD" matches a mount folder
      // "/card". The whole path has to match; folders below the mount point are ordinary ones.
      if (!part.bUMSPartition && part.szMountPath[0] != 0 && AcStricmp(part.szMountPath, path) == 0)
        return TRUE;
    }
  }
  return FALSE;
}

// Removes a single directory through the driver after the root rules, the mount folder check and
// the read-only check. It does not remove content itself; that is what FmRemoveDirEx is for.
BOOL FmRemoveDir(const char* szDirName) {
  constexpr FmPathEntry kEntry = {API_FM_REMOVE_DIR, "FmRemoveDir",
                                  "szDirName != NULL && szDirName[0] != 0",
                                  "szDirName != NULL && szDirName[0] != 0", FM_ENTRY_VALID_DIR};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szDirName, path, &prof)) return FALSE;
  if (!__FmCreateDirValidity(path)) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveDir : \"%s\" is not able to be deleted on root. \n", path);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  // Reports success although the folder stays, so removing a mount folder with FmRemoveDirEx
  // empties it and still returns TRUE.
  if (FmIsStorageMountPath(path)) {
    SysDebugPrintf(FM_DBG,
                   "FmRemoveDir : \"%s\" is not able to be deleted on root just skip and return "
                   "true. \n",
                   path);
    return TRUE;
  }
  __FmDisableAttrCache(path);
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveDir: Cannot find mounted volume for \"%s\"\n", path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  if (__FmIsOnRemovedCard(path, iVol, TRUE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveDir : Trying to remove dir after card removed(\"%s\")\n",
                   path);
    SysSetLastError(FMERR_MEDIA_EJECTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  FmPartitionType part = __FmVolumePartition(iVol);
  FmFileAttribute attr;
  // A failed attribute query does not stop the removal: attr is looked at only after success, and
  // a missing directory is left for RemoveDir to report.
  if (vf->GetFileAttributes && vf->GetFileAttributes(volPath, &attr, part) &&
      (attr.attribute & FM_ATTRIBUTE_READONLY)) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveDir : \"%s\" is read-only dir. It can't be removed. \n",
                   path);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  if (vf->RemoveDir == nullptr) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmRemoveDir : Trying to run non supported service for system type %d\n",
                   fileMgr.systemType[iVol]);
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!vf->RemoveDir(volPath, part)) {
    __FmPrintFailure(0, "FmRemoveDir : Removing Dir \"%s\" Failed! Last Error is \"%s\"(0x%x)\n",
                     path, __FmGetErrorString(SysGetLastError()), SysGetLastError());
    return FALSE;
  }
  SysDebugPrintf(FM_DBG, "FmRemoveDir: Dir \"%s\" was removed.\n", path);
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// Removes the entries one by one and then the folder. It stops at the first failure, and whatever
// was removed before that stays removed, so FALSE can mean a partly emptied folder.
BOOL FmRemoveDirEx(const char* szDirName) {
  int prof = __FmApiProfilingStart(API_FM_REMOVE_DIREX, FM_CALLER_ADDRESS());
  if (!REQUIRE(szDirName != NULL && szDirName[0] != 0)) return FALSE;
  HDir h = FmOpenDir(szDirName);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(FM_DBG_ERR, "FmRemoveDirEx: FmOpenDir(%s) failed\n", szDirName);
    return FALSE;
  }
  FmDirEntry e;
  char dir[FM_FILEPATH_LEN_MAX];
  snprintf(dir, sizeof(dir), "%s", szDirName);
  size_t dirLen = strlen(dir);
  // Trimmed like the path in FmOpenDir, so "/Media/" and "a" give "/Media/a".
  if (dirLen > 1 && dir[dirLen - 1] == '/') dir[dirLen - 1] = 0;
  char child[2 * FM_FILEPATH_LEN_MAX];
  while (FmReadDir(h, &e)) {
    // These name the folder itself and its parent, and must not reach FmRemoveDir.
    if (strcmp(e.szName, ".") == 0 || strcmp(e.szName, "..") == 0) continue;
    snprintf(child, sizeof(child), "%s/%s", dir, e.szName);
    if (e.type == FM_DIR_TYPE) {
      // A subfolder goes to FmRemoveDir and not back into this method, so its content is not
      // walked here; if the driver refuses it, the whole operation ends.
      if (!FmRemoveDir(child)) {
        FmCloseDir(h);
        return FALSE;
      }
      continue;
    }
    if (e.attribute & FM_ATTRIBUTE_READONLY) {
      SysDebugPrintf(FM_DBG_ERR, "FmRemoveDirEx: file(%s) is readonly can not remove \n", child);
      FmCloseDir(h);
      return FALSE;
    }
    if (!FmRemoveFile(child)) {
      FmCloseDir(h);
      return FALSE;
    }
  }
  // The handle is closed before the folder is removed, so this method does not hold it open in the
  // driver at that moment.
  FmCloseDir(h);
  BOOL ok = FmRemoveDir(szDirName);
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}

// ---- Open-entry queries
// -------------------------------------------------------------------------------
HOpenQuery FmOpenEntryQuery() {
  HOpenQuery h = INVALID_HOBJ;
  __FmLock();
  for (int i = 0; i < FM_OPEN_ENTRY_QUERY_MAX; ++i)
    if (iOpenQueryHandleMapTable[i] == -1) {
      iOpenQueryHandleMapTable[i] = 0;
      h = i;
      break;
    }
  __FmUnlock();
  if (h == INVALID_HOBJ) {
    SysSetLastError(FMERR_OPEN_QUERY_MAX);
    SysDebugPrintf(FM_DBG_ERR,
                   "A user can use FmOpenEntryQuery less than FM_OPEN_ENTRY_QUERY_MAX(%d) \n",
                   FM_OPEN_ENTRY_QUERY_MAX);
  }
  return h;
}

// Each call returns the next open entry after the cursor, directories before files. The tables are
// read live, not from a snapshot: an entry opened in a slot already passed is missed, and one
// closed before its turn does not appear.
BOOL FmReadOpenedEntry(HOpenQuery hOpenQuery, FmOpenEntry* pOpenEntryPath) {
  if (!REQUIRE(pOpenEntryPath != NULL)) return FALSE;
  if (hOpenQuery < 0 || hOpenQuery >= FM_OPEN_ENTRY_QUERY_MAX) {
    SysDebugPrintf(FM_DBG_ERR,
                   "Invalid handler :  HOpenQuery is (%d) should be between %d and %d \n",
                   hOpenQuery, 0, FM_OPEN_ENTRY_QUERY_MAX - 1);
    SysSetLastError(FMERR_INVALID_HOPENQUERY);
    return FALSE;
  }
  __FmLock();
  // A reference into the shared table, so it is read and written only while the lock is held.
  int& cursor = iOpenQueryHandleMapTable[hOpenQuery];
  if (cursor == -1) {
    __FmUnlock();
    SysDebugPrintf(FM_DBG_ERR, "FmReadOpenedEntry Error. try with Invalid handler. \n");
    SysSetLastError(FMERR_INVALID_HOPENQUERY);
    return FALSE;
  }
  // Positions 1..31 are directory entries, 32..159 file entries 0..127.
  constexpr int kFileBase = FM_DIR_OPEN_MAX;
  constexpr int kEnd = kFileBase + FM_FILE_OPEN_MAX;
  // With the cursor at 31 the search goes on at 32, which is file slot 0; if the next file in use
  // is slot 13, position 45 is returned and remembered.
  for (int pos = cursor + 1; pos < kEnd; ++pos) {
    if (pos < kFileBase) {
      if (pos >= 1 && fileMgr.dirTable[pos].obj.bUsed) {
        pOpenEntryPath->entryType = FM_DIR_TYPE;
        snprintf(pOpenEntryPath->pathname, FM_FILEPATH_LEN_MAX, "%s",
                 fileMgr.dirTable[pos].szPathName);
        cursor = pos;
        __FmUnlock();
        return TRUE;
      }
    } else if (fileMgr.fileTable[pos - kFileBase].obj.bUsed) {
      pOpenEntryPath->entryType = FM_FILE_TYPE;
      snprintf(pOpenEntryPath->pathname, FM_FILEPATH_LEN_MAX, "%s",
               fileMgr.fileTable[pos - kFileBase].szPathName);
      cursor = pos;
      __FmUnlock();
      return TRUE;
    }
  }
  // Parks the cursor at 160, so further calls skip the loop and report FMERR_ENT_NOT_FOUND again,
  // even if entries have been opened since. A new list needs a new query.
  cursor = kEnd;
  __FmUnlock();
  pOpenEntryPath->entryType = FM_INVALID_TYPE;
  pOpenEntryPath->pathname[0] = 0;
  SysSetLastError(FMERR_ENT_NOT_FOUND);
  SysDebugPrintf(FM_DBG,
                 "All opened entry list was displayed. If you need new lists, try with new open "
                 "query handler. \n");
  return FALSE;
}

// Frees the cursor for the next FmOpenEntryQuery. Only the range is checked, so closing a query
// that is already free also returns TRUE.
BOOL FmCloseEntryQuery(HOpenQuery hOpenQuery) {
  if (hOpenQuery < 0 || hOpenQuery >= FM_OPEN_ENTRY_QUERY_MAX) {
    SysSetLastError(FMERR_INVALID_HOPENQUERY);
    return FALSE;
  }
  __FmLock();
  iOpenQueryHandleMapTable[hOpenQuery] = -1;
  __FmUnlock();
  return TRUE;
}
