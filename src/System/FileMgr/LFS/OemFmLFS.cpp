// The read-only image file system's port to the file manager (see
// OemFmLFS.h): the mutex "LfsMutex", the volume selection around every core
// call, the attribute records of image entries and the in-memory mount that
// copies a small image into the platform heap.
//
// Relies on the core, the image windows, the OS layer (mutex), the memory
// manager (heap copy), the memory map (its target address) and the system
// base.
#include "OemFmLFS.h"

#include <cstring>

#include "LfsImageWindow.h"
#include "MemMgr.h"
#include "OemMemMap.h"
#include "OsAL.h"

// Puts a thin locking layer between the file manager's operation table and the image file system
// core. Most entries build an LfsCall on the stack, whose constructor takes the shared mutex and
// picks the volume, then make one core call and let the destructor undo both. The core works on a
// process-wide current volume, so the lock and the selection have to cover the same span.
// __OemFmLfsInit creates the mutex and has to run before other tasks call in, because acquire and
// release do nothing while the handle below is negative.
static HMutex hLfsMutex = HOBJ_NOT_CREATED;

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FILEMGR);
constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_FILEMGR);
constexpr UINT32 kAttrDir = FM_ATTRIBUTE_SYSTEM | FM_ATTRIBUTE_READONLY | FM_ATTRIBUTE_DIR;
constexpr UINT32 kAttrFile = FM_ATTRIBUTE_SYSTEM | FM_ATTRIBUTE_READONLY;

// Holds the mutex and the volume selection for one port call.
class LfsCall {
 public:
  // The current volume is remembered only once the mutex is held, so the
  // value restored is never one another task had selected for its call.
  explicit LfsCall(FmPartitionType partition) {
    OemFmLfsAcquireMutex();
    saved_ = gLfsCurrentVolume;
    ok_ = __LfsSetCurrentVolumeByPartition(partition);
  }
  // For core calls that concern no single volume or that receive the volume or partition as an
  // argument. The selection is left alone and ok() is TRUE.
  LfsCall() {
    OemFmLfsAcquireMutex();
    saved_ = gLfsCurrentVolume;
    ok_ = TRUE;
  }
  // Runs on every return path, also after a failed selection. The old volume is put back before
  // the release, because once the mutex is free another task may read gLfsCurrentVolume.
  ~LfsCall() {
    __LfsSetCurrentVolume(saved_);
    OemFmLfsReleaseMutex();
  }
  BOOL ok() const { return ok_; }

 private:
  LfsVolume saved_;
  BOOL ok_;
};

// Rounds up to a multiple of four: 5 + 3 = 8 stays 8 after masking, while 8 + 3 = 11 drops back to
// 8.
UINT32 RoundUp4(UINT32 n) { return (n + 3u) & ~3u; }

}  // namespace

void OemFmLfsAcquireMutex() {
  if (hLfsMutex >= 0) OsAcquireMutex(hLfsMutex);
}

void OemFmLfsReleaseMutex() {
  if (hLfsMutex >= 0) OsReleaseMutex(hLfsMutex);
}

TmDateTime __OemFmLfsEntryTime() {
  TmDateTime dt;
  dt.year = 2004;
  dt.month = 3;
  dt.day = 1;
  dt.hour = 1;
  dt.minute = 0;
  dt.second = 0;
  return dt;
}

// A file of 20 bytes at 0x1000 gives 0x1000 in the high word and 20 * 100 + 1 = 2001 in the low
// one. The low word is computed in 32 bits and wraps for large sizes, but the cast keeps a carry
// out of the address half.
UINT64 __OemFmLFSCreateUniqueID(UINT32 uAddr, UINT32 uSize, UINT32 uKind) {
  return ((UINT64)uAddr << 32) | (UINT32)(uSize * 100u + uKind);
}

// The mutex is created once and kept, so a repeated call skips creation and only initialises the
// core again. It must exist before the LfsCall below, which would otherwise run without a lock.
BOOL __OemFmLfsInit() {
  if (hLfsMutex < 0) hLfsMutex = OsCreateMutexEx("LfsMutex", MID_FILEMGR);
  if (hLfsMutex < 0) {
    SysDebugPrintf(kDbgErr, "__OemFmLfsInit : Create mutex for LFS failed\n");
    hLfsMutex = HOBJ_NOT_CREATED;
    return FALSE;
  }
  LfsCall call;
  return LfsInitialize();
}

// Only the core is shut down. The mutex handle stays valid, which lets the guard release it on
// return and a later __OemFmLfsInit reuse it.
BOOL __OemFmLfsShutdown() {
  LfsCall call;
  return LfsShutDown();
}

INT32 __OemFmLfsOpenFile(const char* szPathName, UINT32 mode, FmPartitionType partition) {
  (void)mode;
  LfsCall call(partition);
  if (!call.ok()) return -1;
  INT32 h = -1;
  // The conditional operator finishes the call before it reads h, so the handle returned is the
  // one the core has just stored.
  return LfsOpenFile(&h, szPathName) ? h : -1;
}

BOOL __OemFmLfsCloseFile(INT32 hFile, FmPartitionType partition) {
  LfsCall call(partition);
  return call.ok() && LfsCloseFile(hFile);
}

BOOL __OemFmLfsReadFile(INT32 hFile, void* pBuffer, UINT32 bufLen, UINT32* pReadLen,
                        FmPartitionType partition) {
  LfsCall call(partition);
  // With no volume selected the core is not called, so the count is cleared here and the caller
  // does not see a stale length.
  if (!call.ok()) {
    if (pReadLen != nullptr) *pReadLen = 0;
    return FALSE;
  }
  return LfsReadFile(hFile, pBuffer, bufLen, pReadLen);
}

BOOL __OemFmLfsSeekFile(INT32 hFile, int position, INT32 offset, FmPartitionType partition) {
  // The C library origin is translated before the lock is taken. An unknown value therefore fails
  // without touching the mutex or the current volume.
  LfsSeekPosition origin;
  switch (position) {
    case SEEK_SET:
      origin = LFS_SEEK_SET;
      break;
    case SEEK_CUR:
      origin = LFS_SEEK_CUR;
      break;
    case SEEK_END:
      origin = LFS_SEEK_END;
      break;
    default:
      SysDebugPrintf(kDbgErr, "__OemFmLfsSeekFile: Wrong position parameter(%d)\n", position);
      SysSetLastError(FMERR_INVALID_PARAM);
      return FALSE;
  }
  LfsCall call(partition);
  return call.ok() && LfsSeekFile(hFile, origin, offset);
}

INT32 __OemFmLfsTellFile(INT32 hFile, FmPartitionType partition) {
  LfsCall call(partition);
  INT32 pos = -1;
  if (!call.ok() || !LfsTellFile(hFile, &pos)) return -1;
  return pos;
}

BOOL __OemFmLfsGetFileAttributes(const char* szPathName, FmFileAttribute* pFileAttr,
                                 FmPartitionType partition) {
  if (pFileAttr == nullptr) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  // The root is answered from constants, with no lock and no core lookup, so this succeeds
  // whatever the partition's state. The size of 10 is a fixed figure, not a measured one.
  if (szPathName != nullptr && strcmp(szPathName, "/") == 0) {
    pFileAttr->fileSize = 10;
    pFileAttr->attribute = kAttrDir;
    pFileAttr->startAddr = nullptr;
    pFileAttr->allocatedSize = 0;
    pFileAttr->dt = __OemFmLfsEntryTime();
    return TRUE;
  }
  LfsCall call(partition);
  LfsFileInfo info;
  memset(&info, 0, sizeof(info));
  if (!call.ok() || !LfsReadFileStat(szPathName, &info)) {
    pFileAttr->oldFileSize = 0;
    return FALSE;
  }
  pFileAttr->dt = __OemFmLfsEntryTime();
  // An attr of 1 marks a file; any other value is reported as a directory.
  if (info.attr == 1) {
    pFileAttr->fileSize = (UINT32)info.size;
    pFileAttr->attribute = kAttrFile;
    pFileAttr->startAddr = const_cast<void*>(info.pHost);
    // Image files are reported in units of four bytes: a size of 10 yields an allocated size of
    // 12.
    pFileAttr->allocatedSize = RoundUp4((UINT32)info.size);
    pFileAttr->u64EntryUniqID = __OemFmLFSCreateUniqueID(info.pBaseAddr, (UINT32)info.size, 1);
  } else {
    pFileAttr->fileSize = (UINT32)info.size;
    pFileAttr->attribute = kAttrDir;
    pFileAttr->startAddr = nullptr;
    pFileAttr->allocatedSize = 0;
    // Directories pass address 0, so the identifier depends on the size alone: size 64 gives 64 *
    // 100 + 2 = 6402.
    pFileAttr->u64EntryUniqID = __OemFmLFSCreateUniqueID(0, (UINT32)info.size, 2);
  }
  return TRUE;
}

INT32 __OemFmLfsOpenDir(const char* szPathName, FmPartitionType partition) {
  LfsCall call(partition);
  if (!call.ok()) return -1;
  INT32 h = -1;
  return LfsOpenDir(&h, szPathName) ? h : -1;
}

BOOL __OemFmLfsCloseDir(INT32 hDir, FmPartitionType partition) {
  LfsCall call(partition);
  return call.ok() && LfsCloseDir(hDir);
}

BOOL __OemFmLfsReadDir(INT32 hDir, FmDirEntry* pEntry, FmPartitionType partition) {
  LfsCall call(partition);
  if (!call.ok()) return FALSE;
  BOOL ok = LfsReadDir(hDir, pEntry);
  // A null entry gets the core's own result back, before the lines below would write through the
  // pointer.
  if (pEntry == nullptr) return ok;
  // The core supplies the entry type; the file manager's attribute bits are derived from it here.
  pEntry->attribute = pEntry->type == FM_DIR_TYPE ? kAttrDir : kAttrFile;
  if (ok) pEntry->dt = __OemFmLfsEntryTime();
  return ok;
}

BOOL __OemFmLfsMountVolume(const char* szVolumeRoot, FmPartitionType partition) {
  (void)szVolumeRoot;
  // No volume is selected, since LfsMountVol receives the partition itself.
  LfsCall call;
  return LfsMountVol(partition);
}

BOOL __OemFmLfsGetVolumeStat(FmPartitionType partition, FmVolumeStat* pVolStat) {
  // The partition is turned into a volume index first, and a negative index is refused before the
  // lock is taken. The core takes that index directly, so the guard selects nothing.
  int v = __LfsVolumeOfPartition(partition);
  if (v < 0) {
    SysDebugPrintf(kDbgErr,
                   "__OemFmLfsGetVolumeStat: wrong partition type for LFS,partition type = %d\n",
                   (int)partition);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  LfsCall call;
  return LfsGetVolumeStat(v, pVolStat);
}

// Mounts normally first, then tries to move the image into the heap. The move is optional: when it
// fails, the volume stays mounted at its original base and the result is still TRUE. FALSE means
// that the mount or the size query failed.
BOOL __OemFmLfsMountVolumeInMemory(const char* szMountPath, FmFsType fsType,
                                   FmPartitionType partitionType, int* pVol) {
  (void)szMountPath;
  (void)fsType;
  (void)pVol;
  const int v = __LfsVolumeOfPartition(partitionType);
  if (!__OemFmLfsMountVolume(nullptr, partitionType)) {
    SysDebugPrintf(kDbgErr, "__OemFmLfsMountVolumeInMemory: Cannot Mount LFS volume(%d)\n", v);
    return FALSE;
  }
  FmVolumeStat st;
  memset(&st, 0, sizeof(st));
  if (!__OemFmLfsGetVolumeStat(partitionType, &st)) return FALSE;
  const UINT32 size = (UINT32)st.allocatedSize;
  // Taken only now because the mount and the volume query above each take the mutex themselves.
  // The selection has to precede the uses of pFs below.
  LfsCall call(partitionType);
  void* copy = nullptr;
  UINT32 target = 0;
  if (size > 0 && size < LFS_IN_MEMORY_SIZE_MAX) {
    // The range is checked against the image before any heap is spent on it.
    copy = __LfsInImage(pFs->bootRecord.nBaseAddr, size) ? MemAlloc(size) : nullptr;
    // From here a target of 0 stands for failure: no copy, no target address, a failed read or a
    // refused base change.
    target = copy != nullptr ? OemMemMapToTarget(copy) : 0;
    if (copy != nullptr && target != 0) {
      // Read through the pager page by page: the image may be larger than
      // what the paging buffer can hold present at once.
      if (!__LfsImageRead(pFs->bootRecord.nBaseAddr, copy, size) ||
          !LfsChangeBaseAddress(partitionType, target))
        target = 0;
    }
    // The copy is freed only when the volume was not moved to it. After a successful change the
    // volume uses this block, so it must stay allocated.
    if (copy != nullptr && target == 0) {
      MemFree(copy);
      copy = nullptr;
    }
  }
  // Reached for every cause that left no copy, including a size of 0 or one at or above
  // LFS_IN_MEMORY_SIZE_MAX, not just a failed allocation.
  if (copy == nullptr) {
    SysDebugPrintf(kDbgErr,
                   "__OemFmLfsMountVolumeInMemory: Cannot allocate (%u) bytes in heap for LFS\n",
                   size);
    return TRUE;
  }
  SysDebugPrintf(kDbgInfo,
                 "__OemFmLfsMountVolumeInMemory: Base address(%u) for LFS partition(%d) is "
                 "Successfully changed\n",
                 target, (int)partitionType);
  return TRUE;
}

BOOL __OemFmLfsGetCurrentDir(char* szPathName, FmPartitionType partition) {
  LfsCall call(partition);
  return call.ok() && LfsGetCurDir(szPathName);
}

BOOL __OemFmLfsChangeDir(const char* szPathName, FmPartitionType partition) {
  LfsCall call(partition);
  return call.ok() && LfsChangeDir(szPathName);
}

BOOL __OemFmLfsSetFileAttributes(const char* szPathName, UINT32 dwFlag, FmPartitionType partition) {
  (void)szPathName;
  (void)dwFlag;
  (void)partition;
  SysDebugPrintf(kDbgErr, "__OemFmLfsSetFileAttributes : Not supported in this version. \n");
  return FALSE;
}

// Creating is refused with the failure handle -1 (never 0, which is a valid
// descriptor).
INT32 __OemFmLfsCreateFile(const char*, UINT32, FmPartitionType) { return -1; }
// These fixed answers take no lock and touch no volume. OemFmLfsFillVFuncs does not put them in
// the table, so they serve direct callers only.
BOOL __OemFmLfsWriteFile(INT32, const void*, UINT32, FmPartitionType) { return FALSE; }
BOOL __OemFmLfsRemoveFile(const char*, FmPartitionType) { return FALSE; }
BOOL __OemFmLfsMoveFile(const char*, const char*, FmPartitionType) { return FALSE; }
BOOL __OemFmLfsTruncateFile(INT32, UINT32, FmPartitionType) { return FALSE; }
BOOL __OemFmLfsCreateDir(const char*, FmPartitionType) { return FALSE; }
BOOL __OemFmLfsRemoveDir(const char*, FmPartitionType) { return FALSE; }
BOOL __OemFmLfsFormatVolume(FmPartitionType) { return FALSE; }
// Succeeds because this port writes nothing that could be pending.
BOOL __OemFmLfsFlushFile(INT32, FmPartitionType) { return TRUE; }
BOOL __OemFmLfsConvertErrorCode() { return TRUE; }

void OemFmLfsFillVFuncs(FmVFuncs* pTable) {
  if (!REQUIRE(pTable != NULL)) return;
  // Clearing comes first: a slot not assigned below has to be NULL, which the file manager reads
  // as unsupported.
  memset(pTable, 0, sizeof(*pTable));
  pTable->bUsed = TRUE;
  pTable->Initialize = __OemFmLfsInit;
  pTable->Shutdown = __OemFmLfsShutdown;
  pTable->OpenFile = __OemFmLfsOpenFile;
  pTable->CloseFile = __OemFmLfsCloseFile;
  pTable->ReadFile = __OemFmLfsReadFile;
  pTable->SeekFile = __OemFmLfsSeekFile;
  pTable->TellFile = __OemFmLfsTellFile;
  pTable->GetFileAttributes = __OemFmLfsGetFileAttributes;
  pTable->OpenDir = __OemFmLfsOpenDir;
  pTable->CloseDir = __OemFmLfsCloseDir;
  pTable->ReadDir = __OemFmLfsReadDir;
  pTable->MountVolume = __OemFmLfsMountVolume;
  pTable->GetVolumeStat = __OemFmLfsGetVolumeStat;
}

// Only hands over the filler; the table itself is filled later, when __FmInitVfuncTable calls it.
BOOL OemFmLfsRegister() { return OemFmRegisterFsPort(FM_FS_LFS, OemFmLfsFillVFuncs); }
