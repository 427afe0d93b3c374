// The RAM file system's port to the file manager (see OemFmRFS.h).
//
// Attribute bits are mapped the same way for attribute queries and listing
// rows, so a listing never reports the RAM file system's own bit values.
//
// Relies on: the RAM file system core, the OS layer (the mutex "RfsMutex"),
// the time manager, SysBase (last error, reports).
#include "OemFmRFS.h"

#include <cstdio>
#include <cstring>

#include "OsAL.h"

// Carries file manager calls into the RAM file system core and brings handles, attributes and
// errors back in the file manager's terms. A typical call resolves its partition through VolumeOf,
// takes RfsLock, calls the core and passes the result to Convert; a refused partition returns
// before the mutex is touched. Calls that receive an RfsEntry pointer copy what they need while
// the lock is still held. The state kept here is this mutex handle, which OemFmRfsInit must set
// before a locking call and OemFmRfsShutdown resets. The file manager reaches the functions
// through the table filled at the end.
static HMutex hRfsMutex = HOBJ_NOT_CREATED;

namespace {
constexpr UINT32 kDbgErr = 184;

// The switch is generated from RFS_RETURN_LIST, the same list that builds the enum, so a code
// added there gets its last error without an edit here. RFS_FULL, for example, yields 0x00050003.
// RFS_ERROR is not in the list and falls to the default.
UINT32 LastErrorOf(RfsReturn r) {
  switch (r) {
#define RFS_ERR_CASE_(name, code, err) \
  case name:                           \
    return err;
    RFS_RETURN_LIST(RFS_ERR_CASE_)
#undef RFS_ERR_CASE_
    default:
      return 0;
  }
}

// Turns a core result into the port's BOOL and the file manager's last error.
BOOL Convert(RfsReturn r) {
  // Success leaves the last error as it was, so callers should read it only after a FALSE.
  if (r == RFS_SUCCESS) return TRUE;
  // Only codes 1 to 21 have a last error to report. A code added to the list must stay below
  // RFS_ERROR (22), or it ends here and its last error is not set.
  if (r >= RFS_ERROR || r < RFS_SUCCESS) {
    NEVER_GET_HERE();
    return FALSE;
  }
  SysSetLastError(LastErrorOf(r));
  return FALSE;
}

// Volume index of a partition; -1 (and the last error) for a foreign one.
int VolumeOf(FmPartitionType partition) {
  // The volume number is only translated here, not compared with RFS_VOL_MAX. OemFmRfsInit sets up
  // RFS_VOL_0 alone.
  switch (partition) {
    case FM_PARTITION_RFS_A:
      return RFS_VOL_0;
    case FM_PARTITION_RFS_B:
      return RFS_VOL_1;
    case FM_PARTITION_RFS_C:
      return RFS_VOL_2;
    default:
      SysDebugPrintf(
          kDbgErr,
          "__OemFmRfsConvertVolumeNum: wrong partition type for RFS, partition type = %d\n",
          partition);
      SysSetLastError(FMERR_VOL_NOT_MOUNTED);
      return -1;
  }
}

// Scope guard for the mutex, needed because the port functions return from several places. It must
// be a named local: an unnamed temporary would release the mutex at the end of its own statement.
// In "return Convert(...)" the core call and the setting of the last error both finish before the
// destructor releases it.
struct RfsLock {
  RfsLock() { OsAcquireMutex(hRfsMutex); }
  ~RfsLock() { OsReleaseMutex(hRfsMutex); }
};

// Translates bit by bit because the two sides define their flags separately. The folder flag comes
// from the entry type, not from a stored bit: a folder with attribute 0x50 (0x40 + 0x10) maps to
// hidden, read-only and directory.
UINT32 MapAttribute(const RfsEntry* e) {
  UINT32 a = 0;
  if (e->attribute & RFS_HIDDEN) a |= FM_ATTRIBUTE_HIDDEN;
  if (e->attribute & RFS_READONLY) a |= FM_ATTRIBUTE_READONLY;
  if (e->attribute & RFS_SYSTEM) a |= FM_ATTRIBUTE_SYSTEM;
  if (e->entryType == RFS_ENTRY_DIR) a |= FM_ATTRIBUTE_DIR;
  return a;
}

// Puts the data block's address in the upper 32 bits and adds both times below it. With pFile
// 0x1000, creation time 10 and modified time 20 the result is 0x000010000000001E. The value
// therefore follows the file's present state and is no permanent key: a new block address or
// modified time changes it.
UINT64 OemFmRFSCreateUniqueID(const RfsEntry* e) {
  return ((UINT64)(ULONG)e->pFile << 32) + e->creationTime + e->modifiedTime;
}
}  // namespace

BOOL OemFmRfsInit() {
  // The mutex is found by its name, not by the handle kept from an earlier
  // initialisation: the format boot initialises the port again under the
  // same OS layer (the mutex is taken over), and an OS layer created afresh
  // holds no mutex of that handle (one is created).
  hRfsMutex = OsGetMutexByName("RfsMutex");
  if (hRfsMutex < 0) hRfsMutex = OsCreateMutexEx("RfsMutex", MID_FILEMGR);
  if (hRfsMutex < 0) {
    SysDebugPrintf(kDbgErr, "OemFmRfsInit : Create mutex for RFS failed\n");
    hRfsMutex = HOBJ_NOT_CREATED;
    return FALSE;
  }
  // The guard reads the global handle, so it can be created only once the handle is valid.
  RfsLock lock;
  return Convert(RfsInitialize(RFS_VOL_0, RFS_VOLUME_A_SIZE_MAX));
}

BOOL OemFmRfsShutdown() {
  BOOL ok;
  {
    // The inner block ends the guard's life before the mutex is deleted; otherwise its destructor
    // would release a mutex that no longer exists. The mutex is deleted even if the core's
    // shutdown fails, and that failure is still returned.
    RfsLock lock;
    ok = Convert(RfsShutDown(RFS_VOL_0));
  }
  if (hRfsMutex >= 0) OsDeleteMutex(hRfsMutex);
  hRfsMutex = HOBJ_NOT_CREATED;
  return ok;
}

INT32 OemFmRfsCreateFile(const char* szPathName, UINT32 mode, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return -1;
  // 7 is RFS_CREATE + RFS_READ + RFS_WRITE (1 + 2 + 4), and 15 adds RFS_TRUNCATE (8). Only
  // FM_TRUNCATE is looked at in the caller's mode, so a created file is always requested readable
  // and writable.
  UINT32 rfsMode = (mode & FM_TRUNCATE) ? 15 : 7;
  INT32 h = -1;
  RfsLock lock;
  RfsReturn r = RfsCreateFile(v, &h, szPathName, rfsMode);
  if (r != RFS_SUCCESS) {
    SysDebugPrintf(
        kDbgErr, "OemFmRfsCreateFile: File %s(%d) was not created with mode 0x%X and result %d.\n",
        szPathName, h, rfsMode, r);
    Convert(r);
    return -1;
  }
  return h;
}

INT32 OemFmRfsOpenFile(const char* szPathName, UINT32 mode, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return -1;
  INT32 h = -1;
  RfsLock lock;
  // Unlike creation, opening passes the low four mode bits through untranslated, so the file
  // manager's bits have to agree with RFS_CREATE to RFS_TRUNCATE. Higher bits are dropped.
  if (!Convert(RfsOpenFile(v, &h, szPathName, mode & 0xF))) return -1;
  return h;
}

BOOL OemFmRfsCloseFile(INT32 fd, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsCloseFile(v, fd));
}

BOOL OemFmRfsReadFile(INT32 fd, void* pBuffer, UINT32 bufLen, UINT32* pReadLen,
                      FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsReadFile(v, fd, pBuffer, bufLen, pReadLen));
}

BOOL OemFmRfsWriteFile(INT32 fd, const void* pBuffer, UINT32 bufLen, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsWriteFile(v, fd, pBuffer, bufLen));
}

// Needs neither lock nor volume lookup because it touches no state; the handle and partition are
// not checked.
BOOL OemFmRfsFlushFile(INT32 fd, FmPartitionType partition) {
  (void)fd;
  (void)partition;
  return TRUE;  // the data already is where it lives
}

BOOL OemFmRfsRemoveFile(const char* szPathName, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsRemoveFile(v, szPathName));
}

BOOL OemFmRfsMoveFile(const char* szOldPathName, const char* szNewPathName,
                      FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsMoveFile(v, szOldPathName, szNewPathName));
}

BOOL OemFmRfsSeekFile(INT32 fd, int origin, INT32 offset, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  // The accepted range is exactly RfsSeekPosition (set 0, current 1, end 2), which lets origin go
  // to the core unchanged.
  if (origin < 0 || origin > 2) {
    SysDebugPrintf(kDbgErr, "OemFmRfsSeekFile: Wrong position parameter(%d)\n", origin);
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  RfsLock lock;
  return Convert(RfsSeekFile(v, fd, origin, offset));
}

INT32 OemFmRfsTellFile(INT32 fd, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return -1;
  INT32 pos = -1;
  RfsLock lock;
  if (!Convert(RfsTellFile(v, fd, &pos))) return -1;
  return pos;
}

// Shared by the attribute query and the directory listing. On failure it sets the last error
// itself, since no RfsReturn exists for Convert to translate.
static BOOL OemFmRfsDate(UINT32 seconds, TmDateTime* pDt) {
  if (!TmSecondsToDateTime(seconds, pDt)) {
    SysSetLastError(FMERR_INVALID_PARAM);
    SysDebugPrintf(kDbgErr, "OemFmRfsGetFileAttributes: TmSecondsToDateTime() is failed \n");
    return FALSE;
  }
  return TRUE;
}

BOOL OemFmRfsGetFileAttributes(const char* szPathName, FmFileAttribute* pFileAttr,
                               FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  // Must stay held to the end of the function: RfsReadFileStat hands back a pointer to an entry,
  // and the fields are read from it below.
  RfsLock lock;
  RfsEntry* e = nullptr;
  RfsReturn r = RfsReadFileStat(v, szPathName, &e);
  if (r != RFS_SUCCESS) {
    // On failure only this field is written; the rest of the caller's structure keeps its old
    // content.
    pFileAttr->oldFileSize = 0;
    return Convert(r);
  }
  memset(pFileAttr, 0, sizeof(*pFileAttr));
  pFileAttr->fileSize = e->uSize;
  pFileAttr->attribute = MapAttribute(e);
  // Hands out the address of the file's data block itself, not a copy; it is NULL for an empty
  // file. The lock no longer protects the block once this function has returned.
  pFileAttr->startAddr = e->pFile;
  pFileAttr->allocatedSize = e->uSize;
  pFileAttr->iVol = v;
  // Creation time decides the result: if it cannot be converted the call fails with the sizes and
  // attributes already filled in. The result of converting the modified time is not checked.
  if (!OemFmRfsDate(e->creationTime, &pFileAttr->dt)) return FALSE;
  OemFmRfsDate(e->modifiedTime, &pFileAttr->stModifiedDataTime);
  pFileAttr->u64EntryUniqID = OemFmRFSCreateUniqueID(e);
  return TRUE;
}

BOOL OemFmRfsSetFileAttributes(const char* szPathName, UINT32 dwFlag, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  // Reverse of MapAttribute, built from zero: read-only plus hidden gives 0x50. Other flags,
  // including the directory flag, are ignored, because an entry's kind is not an attribute in the
  // core.
  UINT32 a = 0;
  if (dwFlag & FM_ATTRIBUTE_READONLY) a |= RFS_READONLY;
  if (dwFlag & FM_ATTRIBUTE_HIDDEN) a |= RFS_HIDDEN;
  if (dwFlag & FM_ATTRIBUTE_SYSTEM) a |= RFS_SYSTEM;
  RfsLock lock;
  return Convert(RfsWriteFileStat(v, szPathName, a));
}

BOOL OemFmRfsTruncateFile(INT32 fd, UINT32 length, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsTruncateFile(v, fd, length));
}

BOOL OemFmRfsCreateDir(const char* szPathName, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  RfsReturn r = RfsCreateDir(v, szPathName);
  if (r != RFS_SUCCESS)
    SysDebugPrintf(kDbgErr, "OemFmRfsCreateDir: Dir %s was not created with result %d.\n",
                   szPathName, r);
  return Convert(r);
}

INT32 OemFmRfsOpenDir(const char* szPathName, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return -1;
  INT32 h = -1;
  RfsLock lock;
  if (!Convert(RfsOpenDir(v, &h, szPathName))) return -1;
  return h;
}

BOOL OemFmRfsCloseDir(INT32 dd, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsCloseDir(v, dd));
}

BOOL OemFmRfsRemoveDir(const char* szPathName, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsRemoveDir(v, szPathName));
}

BOOL OemFmRfsReadDir(INT32 dd, FmDirEntry* pEntry, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  RfsEntry* e = nullptr;
  RfsReturn r = RfsReadDir(v, dd, &e);
  if (r != RFS_SUCCESS) {
    // Marks the row invalid so that a caller looping over the listing cannot take the previous row
    // for a new one. The last error tells RFS_EOF (0x000D0003) from other failures.
    pEntry->type = FM_INVALID_TYPE;
    return Convert(r);
  }
  // Bounded by the destination: a longer name is cut, and the result is always terminated.
  snprintf(pEntry->szName, sizeof(pEntry->szName), "%s", e->szName);
  pEntry->type = e->entryType == RFS_ENTRY_FILE  ? FM_FILE_TYPE
                 : e->entryType == RFS_ENTRY_DIR ? FM_DIR_TYPE
                                                 : FM_INVALID_TYPE;
  // For a folder uSize is its number of entries, not bytes, so both size fields carry that count.
  pEntry->fileSize = e->uSize;
  pEntry->allocatedSize = e->uSize;
  pEntry->attribute = MapAttribute(e);
  if (!OemFmRfsDate(e->creationTime, &pEntry->dt)) return FALSE;
  OemFmRfsDate(e->modifiedTime, &pEntry->stModifiedDataTime);
  pEntry->u64EntryUniqID = OemFmRFSCreateUniqueID(e);
  return TRUE;
}

BOOL OemFmRfsRewindDir(INT32 dd, FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsRewindDir(v, dd));
}

// The partition alone selects the volume; the root path is ignored.
BOOL OemFmRfsMountVolume(const char* szVolumeRoot, FmPartitionType partition) {
  (void)szVolumeRoot;
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsMountVol(v));
}

BOOL OemFmRfsGetVolumeStat(FmPartitionType partition, FmVolumeStat* pVolStat) {
  int v;
  switch (partition) {
    case FM_PARTITION_RFS_A:
    case FM_PARTITION_RFS_B:
    case FM_PARTITION_RFS_C:
      // Relies on the three RFS partition values being consecutive, giving 0, 1 and 2 as VolumeOf
      // does. Reordering that enum would break this subtraction but not VolumeOf.
      v = partition - FM_PARTITION_RFS_A;
      break;
    default:
      SysDebugPrintf(kDbgErr,
                     "OemFmRfsGetVolumeStat: wrong partition type for RFS, partition type = %d\n",
                     partition);
      SysSetLastError(FMERR_VOL_NOT_MOUNTED);
      return FALSE;
  }
  RfsVolumeStat st;
  RfsReturn r;
  {
    // Only the core call needs the lock, because st is a local copy and the arithmetic below works
    // on that.
    RfsLock lock;
    r = RfsGetVolumeStat(v, &st);
  }
  if (r != RFS_SUCCESS) {
    // A core failure reports zero sizes, whereas a foreign partition returned earlier with the
    // structure untouched.
    memset(pVolStat, 0, sizeof(*pVolStat));
    return Convert(r);
  }
  // Unsigned subtraction, which depends on the core keeping used at or below total. With two nodes
  // of 300 bytes and no data, 1048576 - 600 leaves 1047976 available.
  pVolStat->availableSize = st.uTotalVolSize - st.uUsedVolSize;
  pVolStat->allocatedSize = st.uUsedVolSize;
  pVolStat->availableSizeDummy = st.uTotalVolSize - st.uUsedVolSize;
  pVolStat->allocatedSizeDummy = st.uUsedVolSize;
  pVolStat->fsType = FM_FS_RFS;
  return TRUE;
}

BOOL OemFmRfsFormatVolume(FmPartitionType partition) {
  int v = VolumeOf(partition);
  if (v < 0) return FALSE;
  RfsLock lock;
  return Convert(RfsFormatVol(v));
}

// Only stores pointers and marks the table used; nothing is initialised until the Initialize slot
// is called. A function added to the port is reachable through the table only if it is also
// assigned here.
void OemFmRfsFillVFuncs(FmVFuncs* t) {
  t->bUsed = TRUE;
  t->Initialize = OemFmRfsInit;
  t->Shutdown = OemFmRfsShutdown;
  t->CreateFile = OemFmRfsCreateFile;
  t->OpenFile = OemFmRfsOpenFile;
  t->CloseFile = OemFmRfsCloseFile;
  t->ReadFile = OemFmRfsReadFile;
  t->WriteFile = OemFmRfsWriteFile;
  t->FlushFile = OemFmRfsFlushFile;
  t->RemoveFile = OemFmRfsRemoveFile;
  t->MoveFile = OemFmRfsMoveFile;
  t->SeekFile = OemFmRfsSeekFile;
  t->TellFile = OemFmRfsTellFile;
  t->GetFileAttributes = OemFmRfsGetFileAttributes;
  t->SetFileAttributes = OemFmRfsSetFileAttributes;
  t->TruncateFile = OemFmRfsTruncateFile;
  t->CreateDir = OemFmRfsCreateDir;
  t->OpenDir = OemFmRfsOpenDir;
  t->CloseDir = OemFmRfsCloseDir;
  t->RemoveDir = OemFmRfsRemoveDir;
  t->ReadDir = OemFmRfsReadDir;
  t->RewindDir = OemFmRfsRewindDir;
  t->MountVolume = OemFmRfsMountVolume;
  t->GetVolumeStat = OemFmRfsGetVolumeStat;
  t->FormatVolume = OemFmRfsFormatVolume;
}
