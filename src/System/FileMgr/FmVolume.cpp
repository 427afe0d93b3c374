// Volume operations of the file manager over its seven-slot mount table:
// mount, unmount, volume statistics, quota statistics, format, labels and
// the memory card's cluster size.
//
// A mount reserves its slot before it asks the file system to mount, so a
// full table never leaves a file system mounted without a slot. Unmounting
// the card closes its open files first, while the volume can still take
// what they hold. A format is refused while a file or directory of that
// volume is open, so no stale descriptor can write into the new volume.
//
// Relies on: the component tables (FmECOM), the path rules, the attribute
// caches, the phone status (FmNeighbours.h), SysBase.
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "FmInternal.h"

// Slots taken by a mount in progress (not yet visible to resolution).
static BOOL gbMountReserved[FM_VOL_COUNT_MAX];

// Works in two locked steps with the file system called between them, outside the lock: the first
// finds and reserves a slot, the second fills it in and makes it visible. If the directory is
// already a mount point the result is TRUE and *pVol holds the existing slot. On a failure after
// the argument checks *pVol stays -1.
BOOL FmMountVolume(const char* szDirName, const char* szVolumeRoot, FmFsType fsType,
                   FmPartitionType partitionType, int* pVol) {
  constexpr FmPathEntry kEntry = {API_FM_MOUNT_VOLUME, "FmMountVolume",
                                  "szDirName != NULL && szDirName[0] != 0",
                                  "szDirName != NULL && szDirName[0] != 0", FM_ENTRY_FITS};
  char dir[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szDirName, dir, &prof)) return FALSE;
  if (!REQUIRE(pVol != NULL)) return FALSE;
  // fsType indexes vFuncTable further down, so it has to be bounded first. Keeping partitionType
  // below FM_PARTITION_MAX leaves that value free to mean "no partition" in gRootIsMounted.
  if (!REQUIRE(fsType < FM_FS_MAX && partitionType < FM_PARTITION_MAX)) return FALSE;
  *pVol = -1;
  // "/" is exempt because there may be no volume yet on which it could be opened. Any other mount
  // point must already open as a directory; the handle serves as a probe and is closed at once.
  if (strcmp(dir, "/") != 0) {
    HDir h = FmOpenDir(dir);
    if (h == INVALID_HOBJ) {
      SysDebugPrintf(
          FM_DBG_ERR,
          "FmMountVolume: Cannot mount type(%d) file system because mounting position dir "
          "\"%s\" doesnot exist\n",
          fsType, dir);
      SysSetLastError(FMERR_ENT_NOT_FOUND);
      return FALSE;
    }
    FmCloseDir(h);
  }
  __FmLock();
  for (int i = 0; i < FM_VOL_COUNT_MAX; ++i) {
    // Case is ignored, so "/mount/mmc" finds a volume mounted at "/Mount/Mmc". The call then
    // succeeds with FMERR_ALREADY_MOUNTED as the last error, which is how a caller can tell this
    // from a new mount.
    if (fileMgr.bMountVol[i] && AcStricmp(fileMgr.aszMountTable[i], dir) == 0) {
      __FmUnlock();
      SysDebugPrintf(FM_DBG_ERR, "FmMountVolume: Fail to Mount the same dir \"%s\"\n", dir);
      SysSetLastError(FMERR_ALREADY_MOUNTED);
      *pVol = i;
      return TRUE;
    }
  }
  // Takes the lowest slot that is neither mounted nor reserved: with 0 and 1 mounted and 2
  // reserved by a mount in progress, the result is 3.
  int slot = -1;
  for (int i = 0; i < FM_VOL_COUNT_MAX; ++i)
    if (!fileMgr.bMountVol[i] && !gbMountReserved[i]) {
      slot = i;
      break;
    }
  if (slot < 0) {
    __FmUnlock();
    SysDebugPrintf(FM_DBG_ERR,
                   "FmMountVolume: Try to Mount volume more than MAX Mount Count(%d) for \"%s\"\n",
                   FM_VOL_COUNT_MAX, dir);
    return FALSE;
  }
  // Must be set before the lock is released. While the file system is mounting, bMountVol is still
  // FALSE, and the reservation alone keeps another mount from choosing this slot.
  gbMountReserved[slot] = TRUE;
  __FmUnlock();
  const FmVFuncs& vf = fileMgr.vFuncTable[fsType];
  // A file system without a mount function is no error: the call is skipped and the slot is filled
  // in below as for a successful mount.
  if (vf.MountVolume == nullptr) {
    SysDebugPrintf(FM_DBG, "FmMountVolume : There is no subsystem(%d) mount fuction exists\n",
                   fsType);
  } else if (!vf.MountVolume(szVolumeRoot ? szVolumeRoot : "", partitionType)) {
    // The reservation has to be given back here, or the slot would stay unusable for later mounts
    // although nothing is mounted in it.
    __FmLock();
    gbMountReserved[slot] = FALSE;
    __FmUnlock();
    SysDebugPrintf(FM_DBG_ERR, "FmMountVolume: Cannot mount directory\"%s\" to partition(%d)\n",
                   dir, partitionType);
    SysSetLastError(FMERR_DEVICE_ERR);
    return FALSE;
  }
  __FmLock();
  // Dropping the reservation and setting bMountVol within one hold of the lock leaves no moment at
  // which the slot looks free.
  gbMountReserved[slot] = FALSE;
  fileMgr.bMountVol[slot] = TRUE;
  fileMgr.systemType[slot] = fsType;
  fileMgr.partitionType[slot] = partitionType;
  memset(fileMgr.aszMountTable[slot], 0, FM_MOUNT_PATH_BUF);
  snprintf(fileMgr.aszMountTable[slot], FM_MOUNT_PATH_BUF, "%s", dir);
  // Clearing the buffer first also covers a null szVolumeRoot, which leaves the root path empty.
  memset(fileMgr.aszRootPath[slot], 0, FM_MOUNT_PATH_BUF);
  if (szVolumeRoot != nullptr) snprintf(fileMgr.aszRootPath[slot], 257, "%s", szVolumeRoot);
  // The root volume is recorded a second time outside the table. FmUnmountVolume resets this
  // record when the same slot and partition are unmounted.
  if (strcmp(dir, "/") == 0) {
    gRootIsMounted.bActivated = 1;
    gRootIsMounted.iRootVol = slot;
    gRootIsMounted.rootPartitiontype = partitionType;
  }
  __FmUnlock();
  *pVol = slot;
  SysDebugPrintf(
      FM_DBG, "FmMountVolume: Directory(\"%s\") is mounted by volume %d, its system type is %d\n",
      dir, slot, fsType);
  // The profiling interval is ended after a completed mount; the failure returns above leave
  // without ending it.
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// Closes (and so flushes) every open file on the card through the FAT
// port; the file-table rows stay, marked as having no descriptor.
static void FmCloseCardFiles(FmPartitionType partitionType) {
  // Held over the whole walk, the close calls included, so a thread that takes the lock cannot
  // change a row between its test and its marking.
  __FmLock();
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  for (int i = 1; i < FM_FILE_OPEN_MAX; ++i) {
    FmFile& f = fileMgr.fileTable[i];
    // The 11 characters include the slash after "Mmc": "/mount/mmc/a.txt" matches,
    // "/Mount/Mmc2/a.txt" does not.
    if (!f.obj.bUsed || AcStrnicmp(f.szPathName, "/Mount/Mmc/", 11) != 0) continue;
    // A negative descriptor has nothing to close. The close function gets the low 12 bits of the
    // descriptor, so 0x1005 is passed as 0x005. Without the close service the rows are just
    // marked.
    if (n && n->kelda4CloseFile && f.fileDesc >= 0 &&
        !n->kelda4CloseFile(f.fileDesc & 0x0FFF, partitionType))
      SysDebugPrintf(FM_DBG_ERR, "FmUnmountVolume: closing \"%s\" failed, lastError(0x%x)\n",
                     f.szPathName, SysGetLastError());
    // Set even when the close failed, because the volume is about to go. bUsed stays set, but
    // FmFormatVolume does not count a row with a negative descriptor as open.
    f.fileDesc = -1;
  }
  __FmUnlock();
}

// Works from a copy of the slot made under the lock, calls the file system without the lock and
// then clears the slot under it again. Once the checks have passed, the slot is given up whatever
// the file system answers, and the result is TRUE.
BOOL FmUnmountVolume(int iVol, FmPartitionType partitionType) {
  int prof = __FmApiProfilingStart(API_FM_UNMOUNT_VOLUME, FM_CALLER_ADDRESS());
  if (iVol < 0 || iVol >= FM_VOL_COUNT_MAX || partitionType >= FM_PARTITION_MAX) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmUnmountVolume: invalid input parameters iVol(%d), partitionType(%d)\n", iVol,
                   partitionType);
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  __FmLock();
  BOOL mounted = fileMgr.bMountVol[iVol];
  FmPartitionType slotPart = fileMgr.partitionType[iVol];
  FmFsType type = fileMgr.systemType[iVol];
  char root[FM_MOUNT_PATH_BUF];
  // Copied rather than pointed to: the table can change once the lock is released, and the unmount
  // function still needs the root path after that.
  memcpy(root, fileMgr.aszRootPath[iVol], sizeof(root));
  __FmUnlock();
  if (!mounted) {
    SysDebugPrintf(FM_DBG_ERR, "FmUnmountVolume: Trying to unmount inactive volume(%d)\n", iVol);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  // The caller states which partition it expects in the slot. A mismatch means the number refers
  // to another volume, so the call ends before any file is closed or anything is unmounted.
  if (slotPart != partitionType) {
    _SysSaveAssertMsg(
        "FmUnmountVolume: partition type is different between mounted one(%d) and input(%d)\n",
        slotPart, partitionType);
    ASSERT_TEXT(FALSE, "FmUnmountVolume");
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  // The card's open files are closed while the volume is still there: what
  // was written through them (buffered card writes, their directory
  // entries) goes to the card before the unmount, not to a volume that is
  // already gone. Their descriptors are left without a file.
  if (partitionType == FM_PARTITION_REMOVABLE) FmCloseCardFiles(partitionType);
  const FmVFuncs& vf = fileMgr.vFuncTable[type];
  if (vf.UnmountVolume == nullptr) {
    SysDebugPrintf(FM_DBG, "FmUnmountVolume : There is no subsystem(%d) mount fuction exists\n",
                   type);
  } else if (!vf.UnmountVolume(root, partitionType)) {
    // There is no return here: after a failed unmount the slot is still cleared below, and the
    // failure shows in the log.
    SysDebugPrintf(FM_DBG_ERR, "FmUnmountVolume: Cannot unmount volume(%d) and its partition(%d)\n",
                   iVol, partitionType);
  }
  __FmLock();
  // Both slot and partition must match before the root record is dropped. FM_PARTITION_MAX is
  // outside the range a mount accepts, so it cannot be taken for a real partition.
  if (gRootIsMounted.iRootVol == iVol && gRootIsMounted.rootPartitiontype == partitionType) {
    gRootIsMounted.bActivated = 0;
    gRootIsMounted.iRootVol = -1;
    gRootIsMounted.rootPartitiontype = FM_PARTITION_MAX;
  }
  // This flag is what marks the slot as free. The zeros written to type and partition are values
  // in the valid range, so they must not be read as "empty" without it.
  fileMgr.bMountVol[iVol] = FALSE;
  fileMgr.systemType[iVol] = (FmFsType)0;
  fileMgr.partitionType[iVol] = (FmPartitionType)0;
  memset(fileMgr.aszMountTable[iVol], 0, FM_MOUNT_PATH_BUF);
  memset(fileMgr.aszRootPath[iVol], 0, FM_MOUNT_PATH_BUF);
  // Cached attributes may describe entries of the volume that has just gone. They are dropped in
  // the same hold of the lock as the slot, so a locked lookup cannot combine the new table with
  // old attributes.
  __FmClearAttrCache();
  __FmUnlock();
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// Copies the slot's fields under the lock and asks the file system after releasing it. fsType is
// written to pVolStat even when the query fails, so the other fields count only if the result is
// TRUE.
BOOL FmGetVolumeStat(int iVol, FmVolumeStat* pVolStat) {
  int prof = __FmApiProfilingStart(API_FM_GET_VOLUME_STAT, FM_CALLER_ADDRESS());
  if (!REQUIRE(FM_VOL0 <= iVol && iVol < FM_VOL_COUNT_MAX)) return FALSE;
  if (!REQUIRE(pVolStat != NULL)) return FALSE;
  __FmLock();
  BOOL mounted = fileMgr.bMountVol[iVol];
  FmFsType type = fileMgr.systemType[iVol];
  FmPartitionType part = fileMgr.partitionType[iVol];
  __FmUnlock();
  if (!mounted) {
    SysDebugPrintf(FM_DBG_ERR, "FmGetVolumeStat: Volume(%d) is not mounted\n", iVol);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  const FmVFuncs& vf = fileMgr.vFuncTable[type];
  BOOL ok = FALSE;
  if (vf.GetVolumeStat == nullptr) {
    // ok stays FALSE, so a missing function takes the common failure path below with its last
    // error already set.
    SysSetLastError(FMERR_NOT_SUPPORTED);
  } else {
    ok = vf.GetVolumeStat(part, pVolStat);
  }
  pVolStat->fsType = type;
  if (!ok) {
    __FmPrintFailure(0, "FmGetVolumeStat: cannot get volume information for %d\n", iVol);
    return FALSE;
  }
  __FmApiProfilingEnd(prof);
  return TRUE;
}

// The figures have two sources. KELDA3 and KELDA4 volumes answer for the given path themselves;
// for other types they are made from the statistics of the whole volume, so the path matters there
// only for finding the volume.
BOOL FmGetQuotaStat(const char* szPathName, FmEntryType entryType, FmQuotaStat* pQuotaStat) {
  constexpr FmPathEntry kEntry = {API_FM_GET_QUOTA_STAT, "FmGetQuotaStat",
                                  "szPathName != NULL && szPathName[0] != 0",
                                  "szPathName != NULL && szPathName[0] != 0", 0};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) return FALSE;
  if (!REQUIRE(pQuotaStat != NULL)) return FALSE;
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(path, &iVol, volPath, entryType == FM_FILE_TYPE)) {
    SysDebugPrintf(FM_DBG_ERR, "FmGetQuotaSpace: Cannot find mounted volume for \"%s\"\n", path);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  FmFsType type = fileMgr.systemType[iVol];
  BOOL ok;
  if (type == FM_FS_KELDA3 || type == FM_FS_KELDA4) {
    const FmVFuncs& vf = fileMgr.vFuncTable[type];
    if (vf.GetQuotaStat == nullptr) {
      SysSetLastError(FMERR_NOT_SUPPORTED);
      REQUIRE_TEXT(FALSE, "GetQuotaStat != NULL");
      return FALSE;
    }
    ok = vf.GetQuotaStat(volPath, entryType, pQuotaStat);
    const FmNeighbourSeam* n = _FmGetNeighbourSeam();
    // Without a phone status service the card counts as absent.
    int card = n && n->phsGetStatus ? n->phsGetStatus(PS_EXTSTORAGETYPE) : PSV_MMC_NONE;
    // Overrides the answer of the file system when the path is on the card and the card is out.
    // The 10 characters leave out a closing slash, so "/Mount/Mmc" itself is covered too.
    if (AcStrnicmp(szPathName, "/Mount/Mmc", 10) == 0 && card == PSV_MMC_NONE) {
      SysDebugPrintf(FM_DBG_ERR,
                     "FmGetQuotaStat : trying to get quota stat for removed volume(\"%s\")\n",
                     szPathName);
      SysSetLastError(FMERR_DEVICE_ERR);
      ok = FALSE;
    }
  } else {
    FmVolumeStat vs;
    // FmGetVolumeStat can return before it writes anything, for example when the volume is not
    // mounted. Zeroing first makes the quota figures zero in that case instead of leftover stack
    // contents.
    memset(&vs, 0, sizeof(vs));
    ok = FmGetVolumeStat(iVol, &vs);
    memset(pQuotaStat, 0, sizeof(*pQuotaStat));
    pQuotaStat->availableSize = vs.availableSize;
    pQuotaStat->allocatedSize = vs.allocatedSize;
    // The Dummy fields keep the low 32 bits of the size: 5368709120 is stored as 1073741824.
    pQuotaStat->availableSizeDummy = (UINT32)vs.availableSize;
    pQuotaStat->allocatedSizeDummy = (UINT32)vs.allocatedSize;
    pQuotaStat->reservedSize = 0;
    // The total is derived, not queried: 300 available and 100 allocated give 400. The cluster
    // size below is likewise a fixed figure that the volume is not asked for.
    pQuotaStat->diskSize = vs.availableSize + vs.allocatedSize;
    pQuotaStat->diskSizeDummy = (UINT32)pQuotaStat->diskSize;
    pQuotaStat->clusterSize = 4096;
  }
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}

// A format addresses a file system and a partition, not a slot. The search for open entries
// therefore goes from each entry to its slot and compares both values there; a partition that is
// not mounted has no entries that count.
BOOL FmFormatVolume(FmFsType fsType, FmPartitionType partitionType) {
  int prof = __FmApiProfilingStart(API_FM_FORMAT_VOLUME, FM_CALLER_ADDRESS());
  if (!REQUIRE(fsType >= 0 && fsType < FM_FS_MAX)) return FALSE;
  if (!REQUIRE(partitionType >= 0 && partitionType < FM_PARTITION_MAX)) return FALSE;
  SysDebugPrintf(FM_DBG, "FmFormatVolume: start formatting %d partition in fsType(%d)\n",
                 partitionType, fsType);
  // Formatting under open entries would leave descriptors that write into
  // the new volume: refuse while any file or directory of it is open.
  __FmLock();
  BOOL busy = FALSE;
  // Row 0 is left out, as in FmCloseCardFiles.
  for (int i = 1; i < FM_FILE_OPEN_MAX && !busy; ++i) {
    const FmFile& f = fileMgr.fileTable[i];
    int v = f.obj.iVol;
    // v is checked before it indexes the mount tables. The slot must also still be mounted: an
    // unmounted one holds type 0 and partition 0, which could otherwise match the request.
    if (f.obj.bUsed && f.fileDesc >= 0 && v >= 0 && v < FM_VOL_COUNT_MAX && fileMgr.bMountVol[v] &&
        fileMgr.systemType[v] == fsType && fileMgr.partitionType[v] == partitionType)
      busy = TRUE;
  }
  for (int i = 1; i < FM_DIR_OPEN_MAX && !busy; ++i) {
    const FmDir& d = fileMgr.dirTable[i];
    int v = d.obj.iVol;
    if (d.obj.bUsed && d.dirDesc >= 0 && v >= 0 && v < FM_VOL_COUNT_MAX && fileMgr.bMountVol[v] &&
        fileMgr.systemType[v] == fsType && fileMgr.partitionType[v] == partitionType)
      busy = TRUE;
  }
  if (busy) {
    __FmUnlock();
    SysDebugPrintf(FM_DBG_ERR, "FmFormatVolume: partition (%d) in fstype(%d) has opened entries\n",
                   partitionType, fsType);
    SysSetLastError(FMERR_FILE_OPENED);
    return FALSE;
  }
  // Attributes cached from the old contents would be wrong after the format. They are dropped
  // while the lock that covered the search is still held.
  __FmClearAttrCache();
  __FmUnlock();
  const FmVFuncs& vf = fileMgr.vFuncTable[fsType];
  if (vf.FormatVolume == nullptr) {
    _SysSaveAssertMsg(
        "FmFormatVolume: There is no format function for partition (%d) in fsType(%d)\n",
        partitionType, fsType);
    ASSERT_TEXT(FALSE, "FmFormatVolume");
    return FALSE;
  }
  BOOL ok = vf.FormatVolume(partitionType);
  SysDebugPrintf(FM_DBG,
                 "FmFormatVolume: Formatting partition (%d) in fstype(%d) ended. Result is (%d)\n",
                 partitionType, fsType, ok);
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}

BOOL FmGetVolumeLabel(const char* szPathName, char* szVolumeLabel) {
  int prof = __FmApiProfilingStart(API_FM_GET_VOLUME_LABEL, FM_CALLER_ADDRESS());
  if (szPathName == nullptr || szPathName[0] == 0) return -1;
  if (!REQUIRE(szVolumeLabel != NULL)) return FALSE;
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(szPathName, &iVol, volPath, FALSE)) {
    SysDebugPrintf(FM_DBG_ERR,
                   "FmGetVolumeLabel - __FmGetVolumePath : Cannot find mounted volume for \"%s\"\n",
                   szPathName);
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  if (vf->GetVolumeLabel == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  // The buffer is passed on without a size, so the caller must provide room for the longest label.
  // FmSetVolumeLabel admits 11 characters, which take 12 bytes with the terminator.
  BOOL ok = vf->GetVolumeLabel(__FmVolumePartition(iVol), szVolumeLabel);
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}

// The label is checked before the volume is looked up, so an unusable label gives
// FMERR_INVALID_PARAM even when the path has no volume. The file system receives an upper-case
// copy; the caller's string is not changed.
BOOL FmSetVolumeLabel(const char* szPathName, const char* szNewVolumeLabel) {
  int prof = __FmApiProfilingStart(API_FM_SET_VOLUME_LABEL, FM_CALLER_ADDRESS());
  if (szPathName == nullptr || szPathName[0] == 0) return -1;
  if (!REQUIRE(szNewVolumeLabel != NULL)) return FALSE;
  // A label longer than 11 characters is refused rather than cut, so the
  // volume never carries a label the caller did not ask for.
  char label[12];
  size_t len = strlen(szNewVolumeLabel);
  static const char kBad[] = "\"*+,./:;<=>?[]|";
  // A label that is too long skips the character search. Spaces and lower case pass: "my card" is
  // accepted, "a+b" is refused.
  BOOL bad = len > 11;
  for (size_t i = 0; i < len && !bad; ++i)
    if (strchr(kBad, szNewVolumeLabel[i]) != nullptr) bad = TRUE;
  if (bad) {
    SysDebugPrintf(
        FM_DBG_ERR,
        "FmSetVolumeLabel : Trying to Invalid Volume Label with  Volume Path %s and Volume "
        "Label %s\n",
        szPathName, szNewVolumeLabel);
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  // Running up to and including len copies the terminator too. For the longest label, 11
  // characters, the last index is 11, the end of label. Just a to z are changed, so "my card"
  // becomes "MY CARD" and bytes outside ASCII stay as they are.
  for (size_t i = 0; i <= len; ++i) {
    char c = szNewVolumeLabel[i];
    label[i] = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
  }
  int iVol = -1;
  char volPath[FM_FILEPATH_LEN_MAX];
  if (!__FmGetVolumePath(szPathName, &iVol, volPath, FALSE)) {
    SysSetLastError(FMERR_VOL_NOT_MOUNTED);
    return FALSE;
  }
  const FmVFuncs* vf = __FmVolumeTable(iVol);
  if (vf->SetVolumeLabel == nullptr) {
    SysSetLastError(FMERR_NOT_SUPPORTED);
    return FALSE;
  }
  BOOL ok = vf->SetVolumeLabel(__FmVolumePartition(iVol), label);
  if (ok) __FmApiProfilingEnd(prof);
  return ok;
}

UINT32 FmGetExtMemoryClusterSize() {
  int prof = __FmApiProfilingStart(API_FM_GET_EXTMEMORY_CLUSTERSIZE, FM_CALLER_ADDRESS());
  const FmNeighbourSeam* n = _FmGetNeighbourSeam();
  // 0 means that no size is known: a caller must check for it before dividing by the result.
  UINT32 size = n && n->kelda4GetExtMemoryClusterSize ? n->kelda4GetExtMemoryClusterSize() : 0;
  FM_PROFILE_SET(guProfileClusterSize, size);
  __FmApiProfilingEnd(prof);
  return size;
}
