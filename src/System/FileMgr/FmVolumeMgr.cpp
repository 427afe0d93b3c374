// Volume manager (see FmVolumeMgr.h): the storage table of the board, the
// default folder tree, the factory file list, fdisk of the main NAND
// device, formatting, mounting and restoring secondary partitions, tree
// copy and move, the read-only image restore copy and the debug listing.
//
// The board's table holds one storage with one partition, so every loop
// over secondary partitions (all but storage 0 partition 0) does nothing
// on this handset; the services are built for a second storage area.
// Relies on the file manager's public API, the memory manager and the
// system base; outside services through FmVolSetServices.
#include "FmVolumeMgr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FmInternal.h"
#include "MemMgr.h"

namespace {

// The last error after a create call whose target is already there. For folders the code below
// accepts it as success; RestoreFile answers it by replacing the file.
constexpr UINT32 ERR_ENTRY_EXISTS = 0x00040003;
// Set as the last error when a directory entry is neither a file nor a directory, which ends the
// walk.
constexpr UINT32 ERR_PANIC = 0x00190003;
constexpr UINT32 kRestoreBuf = 8192;
constexpr const char* kStars =
    "***************************************************************************************\n";

// Empty until FmVolSetServices is called, so each use has to test its function pointer first.
FmVolServices gServices;
// RestoreFile's copy buffer. Being static it adds nothing to the stack of the recursive
// __FmRestore, but it is shared, so two restores must not run at the same time.
UINT8 gRestoreBuf[kRestoreBuf];

void Log(const char* fmt, ...) SYS_PRINTF_FORMAT(1, 2);
// Formats into a local line first, cutting it at 511 characters, and hands it on through "%s", so
// a percent sign in a path is not interpreted a second time.
void Log(const char* fmt, ...) {
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof(line), fmt, ap);
  va_end(ap);
  SysDebugPrintf(FM_DBG_ERR, "%s", line);
}

// The recursive walks rely on this test: descending into "." or ".." would lead back to the same
// folder or its parent without end.
BOOL IsDots(const char* n) { return std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0; }

// Any failure to read the attributes counts as "does not exist", not just a missing entry.
BOOL Exists(const char* path) {
  FmFileAttribute a;
  return FmGetFileAttributes(path, &a);
}

// With onlyWhenNeeded, "/" and "DB" give "/DB"; without it they give "//DB", so that mode suits
// left parts that do not end in a slash. An empty left part gets the slash in both modes. A result
// longer than cap is cut, not reported.
void Join(char* out, size_t cap, const char* left, const char* name, BOOL onlyWhenNeeded) {
  size_t n = std::strlen(left);
  BOOL sep = !onlyWhenNeeded || n == 0 || left[n - 1] != '/';
  std::snprintf(out, cap, "%s%s%s", left, sep ? "/" : "", name);
}

void SetPhs(int item, int value) {
  if (gServices.pfPhsSetStatus) gServices.pfPhsSetStatus(item, value);
}

// Storage 0 partition 0 is the main volume, which the format, restore and mount services must
// leave alone.
BOOL IsSecondary(UINT32 s, UINT32 p) { return !(s == 0 && p == 0); }

// Logs `line` between two rows of stars.
void Banner(const char* line) {
  Log("%s", kStars);
  Log("%s", line);
  Log("%s", kStars);
}

// TRUE once the manager is initialised; otherwise a REQUIRE report whose
// message names the calling service `who`, and FALSE.
BOOL Initialised(const char* who) {
  // The message is saved before REQUIRE fails, so that the report can carry the name of the
  // calling service.
  if (gbFmVolInit) return TRUE;
  _SysSaveAssertMsg("%s : FmVolumeMgr is not initialzed. \n", who);
  REQUIRE(gbFmVolInit);
  return FALSE;
}

// Hands every secondary partition of the storage table (bounded by the
// table's sizes) to `visit(storage, partition, param)`; stops with FALSE at
// the first visit that returns FALSE.
template <typename Visit>
BOOL ForEachSecondary(Visit visit) {
  // Both loops are bounded by the stored count and by the array size, so a count that is too large
  // cannot lead past the table. With no secondary partition visit is not called and the result is
  // TRUE, which lets format and restore go on to their closing steps.
  for (UINT32 s = 0; s < gstStorageInfo.uTotalStorageNum && s < FM_VOL_STORAGE_NUM_MAX; ++s) {
    const FmVolPI& st = gstStorageInfo.stPartitionInfo[s];
    for (UINT32 p = 0; p < st.uTotalPartNum && p < FM_VOL_PARTITION_NUM_MAX; ++p) {
      if (IsSecondary(s, p) && !visit(s, p, st.stMBRParam[p])) return FALSE;
    }
  }
  return TRUE;
}

BOOL Tree(const char* src, const char* dst, BOOL bMove);

}  // namespace

// ---- Storage table ------------------------------------------------------------------------
// The board's table: one storage, the main NAND volume at "/" (root "/a").
FmVolInfo gstStorageInfo = {
    1,
    {{1,
      FM_DEVICE_SYSTEM,
      {{"/", "/a", FM_FS_KELDA4, FM_PARTITION_KELDA4_A, FM_VOL_SECTOR_COUNT_TO_END,
        FM_VOL_NON_UMS_VOLUME, FM_VOL_FORMAT_NOT_NEEDED, FM_VOL_RESTORE_NOT_NEEDED}}}}};
// Set by FmVolInit and cleared by _FmVolResetStorageInfo. Fdisk, format, restore and mounting
// refuse to work while it is FALSE.
BOOL gbFmVolInit;
// Says that __FmVolFDisk has run, not that it wrote a partition table: it is set for a single
// partition too.
BOOL gbFmVolFDiskDone;
// The entries last computed by __FDiskMainNand, in the order of storage 0's partitions.
FmVolMbrPi gstUmsMbrPi[FM_VOL_PARTITION_NUM_MAX];

// Rebuilds by hand what the initialiser of gstStorageInfo holds, so a change to one must be made
// in the other. The memset comes first because the strncpy calls stop one byte short and rely on
// the zero already there. FmVolInit has to run again afterwards.
void _FmVolResetStorageInfo() {
  std::memset(&gstStorageInfo, 0, sizeof(gstStorageInfo));
  gstStorageInfo.uTotalStorageNum = 1;
  FmVolPI& s0 = gstStorageInfo.stPartitionInfo[0];
  s0.uTotalPartNum = 1;
  std::strncpy(s0.szDeviceName, FM_DEVICE_SYSTEM, sizeof(s0.szDeviceName) - 1);
  FmVolPartParam& p0 = s0.stMBRParam[0];
  std::strncpy(p0.szMountPath, "/", sizeof(p0.szMountPath) - 1);
  std::strncpy(p0.szOemVolPath, "/a", sizeof(p0.szOemVolPath) - 1);
  p0.fsType = FM_FS_KELDA4;
  p0.partitionType = FM_PARTITION_KELDA4_A;
  p0.uTotalSectorNum = FM_VOL_SECTOR_COUNT_TO_END;
  p0.bUMSPartition = FM_VOL_NON_UMS_VOLUME;
  p0.bFormatNeed = FM_VOL_FORMAT_NOT_NEEDED;
  p0.bRestoreNeed = FM_VOL_RESTORE_NOT_NEEDED;
  gbFmVolInit = FALSE;
  gbFmVolFDiskDone = FALSE;
  std::memset(gstUmsMbrPi, 0, sizeof(gstUmsMbrPi));
}

const FmVolServices* _FmVolGetServices() { return &gServices; }

// The structure is copied, so the caller need not keep its own. Null removes all the services, and
// the code then takes its paths for missing ones.
void FmVolSetServices(const FmVolServices* pServices) {
  if (pServices)
    gServices = *pServices;
  else
    std::memset(&gServices, 0, sizeof(gServices));
}

// Writes 16 bytes: the flag at 0, the start address at 1, the type at 4, the end address at 5, the
// first sector at 8 and the sector count at 12.
void FmVolEncodeMbrPi(const FmVolMbrPi* pi, UINT8 out[FM_VOL_PI_SIZE]) {
  out[0] = pi->BootFlag;
  std::memcpy(out + 1, pi->StartCHSAddr, 3);
  out[4] = pi->PartitionType;
  std::memcpy(out + 5, pi->EndCHSAddr, 3);
  for (int i = 0; i < 4; ++i) {
    // Shifting byte by byte puts the low byte first whatever the byte order of the processor:
    // sector 0x00012345 is stored as 45 23 01 00.
    out[8 + i] = (UINT8)(pi->StartLBASector >> (8 * i));
    out[12 + i] = (UINT8)(pi->TotalSectorNum >> (8 * i));
  }
}

// ---- Default folder tree ------------------------------------------------------------------
const char* const gFmDefaultDirs[FM_DEFAULT_DIR_COUNT] = {
    "/DB",
    "/DB2",
    "/System",
    "/Registry",
    "/NV",
    "/Security",
    "/Security/KeyInfo",
    "/Security/KeyInfo/Client",
    "/Security/KeyInfo/Client/RSA512",
    "/Security/KeyInfo/RCA",
    "/Security/KeyInfo/RCA/RSA512",
    "/Media",
    "/User",
    "/Exe",
    "/User/Br",
    "/User/Ct",
    "/User/Org",
    "/User/T9udb",
    "/User/Vom",
    "/User/Mp",
    "/User/Mx",
    "/User/Psh",
    "/User/BackupRestore",
    "/User/Tms",
    "/User/Tms/Cos",
    "/User/Msg",
    "/User/Msg/Inbox",
    "/User/Msg/Inbox/MMS_Info",
    "/User/Msg/Inbox/EMAIL",
    "/User/Msg/Inbox/Prov",
    "/User/Msg/Inbox/PUSH",
    "/User/Msg/Sent",
    "/User/Msg/Sent/MMS_Info",
    "/User/Msg/Sent/EMAIL",
    "/User/Msg/Draft",
    "/User/Msg/Draft/MMS_Info",
    "/User/Msg/Draft/EMAIL",
    "/User/Msg/Outbox",
    "/User/Msg/Outbox/MMS_Info",
    "/User/Msg/Outbox/EMAIL",
    "/User/Msg/SMS",
    "/User/Msg/Tmpl",
    "/User/Msg/Preset",
    "/User/Theme",
    "/User/Theme/Install",
    "/User/Dvb",
    "/Debug",
    "/Mount",
    "/Mount/RamFile",
    "/LocalTemp",
    "/SystemQVX",
};

// The folder table lists a parent ahead of its children, for example "/Security" before
// "/Security/KeyInfo". New entries must keep that order, since the folders are created in
// sequence.
void _FmMakeOrvelDir() {
  // Every result is ignored: an existing folder is no error here.
  for (const char* dir : gFmDefaultDirs) FmCreateDir(dir);
  // Starts at storage 1, so further partitions of storage 0 get no folder here; mounting creates
  // theirs through __FmVolCreateMountPath.
  for (UINT32 s = 1; s < gstStorageInfo.uTotalStorageNum && s < FM_VOL_STORAGE_NUM_MAX; ++s) {
    const FmVolPI& st = gstStorageInfo.stPartitionInfo[s];
    for (UINT32 p = 0; p < st.uTotalPartNum && p < FM_VOL_PARTITION_NUM_MAX; ++p)
      FmCreateDir(st.stMBRParam[p].szMountPath);
  }
}

// ---- Factory file list --------------------------------------------------------------------
BOOL __FmMakeCurrentFileList(const char* szRootDirPath, const char* szOutFilePathName,
                             const char* szExceptionPathName) {
  // Creates the list file, because the opens in the loop do not ask for creation. The recursion
  // comes through here again for every subfolder, so this open must leave the records already
  // written in place.
  HFile hList = FmOpenFile(szOutFilePathName, FM_CREATE | FM_WRITE);
  if (hList != INVALID_HOBJ) FmCloseFile(hList);
  if (!REQUIRE(szRootDirPath != NULL && szRootDirPath[0] != 0)) return FALSE;
  HDir hDir = FmOpenDir(szRootDirPath);
  if (hDir == INVALID_HOBJ) return FALSE;
  FmDirEntry e;
  while (FmReadDir(hDir, &e)) {
    char rec[FM_VOL_PATH_LEN];
    // Every record has the full FM_VOL_PATH_LEN bytes, with zeros after the path, so record n
    // starts at n times that length.
    std::memset(rec, 0, sizeof(rec));
    Join(rec, sizeof(rec), szRootDirPath, e.szName, TRUE);
    // An exact, case-sensitive match with the joined path. The entry gets no record, and a folder
    // is not entered either, so its whole subtree is missing from the list.
    if (szExceptionPathName != nullptr && std::strcmp(szExceptionPathName, rec) == 0) continue;
    // Opened and closed again for each record, so the list is not held open while the recursion
    // below appends to it. If the open fails, the record is left out and the walk goes on.
    HFile h = FmOpenFile(szOutFilePathName, FM_READ | FM_WRITE);
    if (h != INVALID_HOBJ) {
      FmSeekFile(h, SEEK_END, 0);
      FmWriteFile(h, rec, sizeof(rec));
      CHECK_TEXT(FmCloseFile(h), "FmCloseFile(hFactoryFSListFile)");
    }
    // Placed after the write: "." and ".." do get records, but they are not entered.
    if (IsDots(e.szName)) continue;
    if (e.type == FM_DIR_TYPE) {
      if (!__FmMakeCurrentFileList(rec, szOutFilePathName, szExceptionPathName)) {
        Log("__FmMakeCurrentFileList: from \"%s\" to \"%s\" sub tree failed\n", rec,
            szOutFilePathName);
        FmCloseDir(hDir);
        return FALSE;
      }
    } else if (e.type != FM_FILE_TYPE) {
      Log("__FmMakeCurrentFileList : UnExpected Dir Entry Type(%d). Aborted\n", (int)e.type);
      SysSetLastError(ERR_PANIC);
      FmCloseDir(hDir);
      return FALSE;
    }
  }
  CHECK_TEXT(FmCloseDir(hDir), "FmCloseDir(hDir)");
  return TRUE;
}

// ---- Initialisation, fdisk, format ------------------------------------------------------------
BOOL FmVolInit() {
  // A missing service gives 0 and is refused like an empty device. This is checked before the
  // initialised flag, so a repeated call fails as well if the size can no longer be read.
  UINT32 total = gServices.pfGetTotalLogScts ? gServices.pfGetTotalLogScts() : 0;
  if (total == 0) {
    _SysSaveAssertMsg("FmVolInit : total sector number of nand main partition is 0. \n");
    REQUIRE_TEXT(total > 0, "_Kelda4GetTotalLogScts()>0");
    return FALSE;
  }
  if (gbFmVolInit) return TRUE;
  FmVolPI& s0 = gstStorageInfo.stPartitionInfo[0];
  // The first partition gets the whole main area, replacing the "to the end" marker with a real
  // count that __FDiskMainNand can add up. A second partition, if there is one, starts with no
  // sectors.
  s0.stMBRParam[0].uTotalSectorNum = total;
  if (s0.uTotalPartNum >= 2) s0.stMBRParam[1].uTotalSectorNum = 0;
  gbFmVolInit = TRUE;
  return TRUE;
}

// Reads sector 0, replaces the partition entries in it and writes it back. The result is TRUE even
// when the sector cannot be read or written; those failures show in the log.
BOOL __FDiskMainNand() {
  std::memset(gstUmsMbrPi, 0, sizeof(gstUmsMbrPi));
  static UINT8 sector[512];
  // The rest of sector 0 (boot code, signature, other entries) is written
  // back as read; without a good read nothing may be written over it.
  if (gServices.pfSectorRead == nullptr || gServices.pfSectorRead(0, 0, 1, sector) != 1) {
    Log("__FDiskMainNand : cannot read sector 0\n");
    return TRUE;
  }
  const FmVolPI& s0 = gstStorageInfo.stPartitionInfo[0];
  // Sector 0 holds the table itself, so partitions start at 1 and follow each other without gaps:
  // sizes 1000 and 500 give the starts 1 and 1001.
  UINT32 start = 1;
  for (UINT32 i = 0; i < s0.uTotalPartNum && i < (UINT32)FM_VOL_PARTITION_NUM_MAX; ++i) {
    FmVolMbrPi& pi = gstUmsMbrPi[i];
    pi.StartLBASector = start;
    pi.TotalSectorNum = s0.stMBRParam[i].uTotalSectorNum;
    // The limit belongs to the lower type: 0x400000 sectors give 1, 0x400001 give 2.
    pi.PartitionType = pi.TotalSectorNum <= 0x400000 ? 1 : 2;
    start += pi.TotalSectorNum;
    // The boot flag and both CHS addresses are still zero from the memset, and they are written
    // that way.
    FmVolEncodeMbrPi(&pi, sector + FM_VOL_PI_OFFSET + FM_VOL_PI_SIZE * i);
  }
  if (gServices.pfSectorWrite == nullptr || gServices.pfSectorWrite(0, 0, 1, sector) != 1)
    Log("__FDiskMainNand : cannot write sector 0\n");
  return TRUE;
}

// TRUE means that the partition table was dealt with. FALSE covers both a manager that is not
// initialised and a single partition, which needs no table, so FmVolRestore does not act on the
// result.
BOOL __FmVolFDisk() {
  if (!Initialised("FmVolFDisk")) return FALSE;
  BOOL r = FALSE;
  if (gstStorageInfo.stPartitionInfo[0].uTotalPartNum >= 2) {
    __FDiskMainNand();
    r = TRUE;
  }
  gbFmVolFDiskDone = TRUE;
  return r;
}

BOOL __FmVolFormat() {
  if (!Initialised("FmVolFormat")) return FALSE;
  // The existence of this file is the whole test; its contents are not read. Removing it makes the
  // next call format again.
  if (Exists(FM_VOL_LOG_FORMAT)) {
    Log("FmVolFormat : All partitions are formatted already. \n");
    return TRUE;
  }
  Banner("* FORMATTING NOW. PLEASE WAIT. \n");
  // Partitions without the format flag count as done. The first failed format ends the loop, and
  // the status below is then not set.
  BOOL formatted = ForEachSecondary([](UINT32, UINT32, const FmVolPartParam& pp) -> BOOL {
    if (!pp.bFormatNeed) return TRUE;
    if (!FmFormatVolume((FmFsType)pp.fsType, (FmPartitionType)pp.partitionType)) {
      _SysSaveAssertMsg("__FmVolFormat: format faild for fstype(%d), partition(%d)\n", pp.fsType,
                        pp.partitionType);
      ASSERT(!"__FmVolFormat");
      return FALSE;
    }
    Log("FmVolFormat : Completed successfully. MountPath(\"%s\")  TotalSec(%u). \n", pp.szMountPath,
        pp.uTotalSectorNum);
    return TRUE;
  });
  if (!formatted) return FALSE;
  if (!__FmSet2ndStorageStatus(FM_VOL_2ND_STORAGE_FORMATTED)) {
    Log("Fail to set 2nd Storage status to FORMATTED!!!\n");
    return FALSE;
  }
  Banner("* FORMAT IS COMPLETED SUCCESSFULLY. \n");
  return TRUE;
}

// ---- Restore ------------------------------------------------------------------------------------
void __FmVolBackupPath(const char* szMountPath, char* szOut, int cap) {
  // Turns the mount path into one name by changing each slash to "$": "/Mount/X" becomes
  // "$Mount$X", added directly to the backup root. The backup thus needs no folder other than that
  // root. The extra byte in conv is for the terminator of a path of full length.
  char conv[FM_VOL_PATH_LEN + 1];
  int n = 0;
  for (; n < FM_VOL_PATH_LEN && szMountPath[n]; ++n)
    conv[n] = szMountPath[n] == '/' ? '$' : szMountPath[n];
  conv[n] = '\0';
  std::snprintf(szOut, (size_t)cap, "%s%s", FM_VOL_RESTORE_BACKUP_ROOT, conv);
}

// Runs fdisk, format and restore in that order, as each needs the result of the one before. A
// failed format is reported but does not end the call.
BOOL FmVolRestore() {
  __FmVolFDisk();
  CHECK_TEXT(__FmVolFormat(), "__FmVolFormat()");
  if (!Initialised("FmVolRestore")) return FALSE;
  // This file is created further down, after all partitions have been restored, so a restore that
  // was interrupted is taken up again on the next call.
  if (Exists(FM_VOL_LOG_RESTORE)) {
    Log("FmVolRestore : restored already. \n");
    return TRUE;
  }
  Banner("* RESTORING NOW. PLEASE WAIT. \n");
  BOOL restored = ForEachSecondary([](UINT32 s, UINT32 p, const FmVolPartParam& pp) -> BOOL {
    if (pp.bRestoreNeed == 0) return TRUE;
    char backup[FM_VOL_PATH_LEN * 2];
    __FmVolBackupPath(pp.szMountPath, backup, sizeof(backup));
    // A backup root left from an earlier run is expected. Other failures are logged and left to
    // show up when the folder is moved.
    if (!FmCreateDir(FM_VOL_RESTORE_BACKUP_ROOT) && SysGetLastError() != ERR_ENTRY_EXISTS)
      Log("FmVolRestore : Failed to FmCreateDir(\"%s\")\n", FM_VOL_RESTORE_BACKUP_ROOT);
    if (!__FmVolRestore(pp.szMountPath, backup, (int)s, (int)p)) {
      Log("FmVolRestore : Fail to restore Storage(%d) Partition(%d). szMountPath(%s) "
          "szBackupPath(%s) \n",
          (int)s, (int)p, pp.szMountPath, backup);
      ASSERT(!"FmVolRestore");
      return FALSE;
    }
    return TRUE;
  });
  if (!restored) return FALSE;
  // Created only after the loop has succeeded; with it in place, later calls return early.
  HFile h = FmCreateFile(FM_VOL_LOG_RESTORE, FM_WRITE);
  if (h == INVALID_HOBJ) {
    _SysSaveAssertMsg("FmVolRestore : Fail to create 2nd storage formatted flag file. \n");
    ASSERT(h != INVALID_HOBJ);
    return FALSE;
  }
  FmCloseFile(h);
  if (!__FmSet2ndStorageStatus(FM_VOL_2ND_STORAGE_RESTORED)) {
    Log("Fail to set 2nd Storage status to FM_VOL_2ND_STORAGE_RESTORED!!!\n");
    return FALSE;
  }
  if (!__FmSet2ndStorageStatus(FM_VOL_2ND_STORAGE_MAGICCODE)) {
    Log("Fail to set 2nd Storage status to FM_VOL_2ND_STORAGE_MAGICCODE!!!\n");
    return FALSE;
  }
  Banner("* RESTORE IS COMPLETED SUCCESSFULLY. \n");
  return TRUE;
}

// Moves the folder at the mount path aside, mounts the partition on a new folder of the same name,
// and brings the entries of the backup into it. The folder has to go first, because after the
// mount its path leads to the new volume.
BOOL __FmVolRestore(const char* szMountPath, const char* szBackupPath, int iStorage, int iPart) {
  if (!REQUIRE(iStorage >= 0 && iStorage < FM_VOL_STORAGE_NUM_MAX && iPart >= 0 &&
               iPart < FM_VOL_PARTITION_NUM_MAX))
    return FALSE;
  const FmVolPartParam& pp = gstStorageInfo.stPartitionInfo[iStorage].stMBRParam[iPart];
  // Present for as long as the restore is under way and removed as the last step, so finding it
  // later means that a restore did not finish.
  HFile hFlag = FmCreateFile(FM_VOL_RESTORE_NEED_FILE, FM_WRITE);
  if (CHECK_TEXT(hFlag != INVALID_HOBJ, "hFile!=INVALID_HOBJ")) FmCloseFile(hFlag);
  Log("Start : Measure time for renaming Mount path (%s) to Back up Path (%s). \n", szMountPath,
      szBackupPath);
  // An existing backup comes from an earlier attempt and holds the original data. The folder now
  // at the mount path must not be moved over it.
  if (!Exists(szBackupPath))
    CHECK_TEXT(FmMoveFile(szMountPath, szBackupPath), "FmMoveFile(szMountPath, szBackupPath)");
  Log("Finish : Measure time for renaming Mount path (%s) to Back up Path (%s). \n", szMountPath,
      szBackupPath);
  __FmVolCreateMountPath(szMountPath);
  // Filled in by the mount and needed again for the unmount at the end.
  int iVol = -1;
  CHECK_TEXT(FmMountVolume(szMountPath, pp.szOemVolPath, (FmFsType)pp.fsType,
                           (FmPartitionType)pp.partitionType, &iVol),
             "FmMountVolume(szMountPath, szVolRootPath, fsType, partitionType, &iVol)");
  HDir hDir = FmOpenDir(szBackupPath);
  if (hDir == INVALID_HOBJ) {
    _SysSaveAssertMsg("__Restore2ndStorage : Fail to open dir %s \n", szBackupPath);
    ASSERT(hDir != INVALID_HOBJ);
    return FALSE;
  }
  char from[FM_VOL_PATH_LEN * 2], to[FM_VOL_PATH_LEN * 2];
  from[0] = to[0] = '\0';
  BOOL ok = TRUE;
  FmDirEntry e;
  while (ok && FmReadDir(hDir, &e)) {
    if (IsDots(e.szName)) continue;
    Join(from, sizeof(from), szBackupPath, e.szName, FALSE);
    Join(to, sizeof(to), szMountPath, e.szName, FALSE);
    // Copying leaves the backup's entries in place, moving takes them away. The first entry that
    // fails ends the loop. Any other value of bRestoreNeed transfers nothing and still counts as
    // success.
    if (pp.bRestoreNeed == FM_VOL_RESTORE_COPY_NEEDED) {
      ok = _FmVolCopyTree(from, to);
      Log("__FmVolRestore : %s (bRestoreNeed = FM_VOL_RESTORE_COPY_NEEDED) _FmVolCopyTree is "
          "applied!! \n",
          from);
    } else if (pp.bRestoreNeed == FM_VOL_RESTORE_MOVE_NEEDED) {
      ok = _FmVolMoveTree(from, to);
    }
  }
  // Closed before the backup folder is removed further down.
  FmCloseDir(hDir);
  // Returns before the clean-up, so the backup and the flag file are still there for another
  // attempt.
  if (!ok) {
    _SysSaveAssertMsg("__FmVolRestore : Fail to MoveTree %s to %s\n", from, to);
    ASSERT(ok);
    return FALSE;
  }
  CHECK_TEXT(FmUnmountVolume(iVol, (FmPartitionType)pp.partitionType),
             "FmUnmountVolume(iVol, partitionType)");
  FmRemoveDir(szBackupPath);
  FmRemoveFile(FM_VOL_RESTORE_NEED_FILE);
  return TRUE;
}

// ---- Mounting and checks ------------------------------------------------------------------------
BOOL FmVolMountPartition() {
  if (!Initialised("FmVolMountPartition")) return FALSE;
  // The result is not used because the visit returns TRUE in every case: one partition that cannot
  // be mounted does not keep the others from being tried.
  ForEachSecondary([](UINT32, UINT32, const FmVolPartParam& pp) -> BOOL {
    // An empty mount path marks a partition that is not to be mounted.
    if (pp.szMountPath[0] == '\0') return TRUE;
    // FmMountVolume opens the mount point as a directory first and fails if it is missing, so the
    // folder has to exist by now.
    __FmVolCreateMountPath(pp.szMountPath);
    int iVol = -1;
    if (!FmMountVolume(pp.szMountPath, pp.szOemVolPath, (FmFsType)pp.fsType,
                       (FmPartitionType)pp.partitionType, &iVol))
      SetPhs(FM_VOL_PS_MASSSTORAGE_CRASHED, 1);
    return TRUE;
  });
  // Set after the loop whether or not the mounts succeeded; a failed one is told by the crashed
  // status.
  SetPhs(FM_VOL_PS_INTERNALUMSTYPE, 1);
  return TRUE;
}

BOOL __FmVolCheck() {
  // Mass storage not connected, or crashed: the partitions are the phone's.
  if (gServices.pfPhsGetStatus && (gServices.pfPhsGetStatus(FM_VOL_PS_MASSSTORAGE_NOT_CONNECTED) ||
                                   gServices.pfPhsGetStatus(FM_VOL_PS_MASSSTORAGE_CRASHED)))
    return TRUE;
  // Reached when neither status is set or no status service is installed; the answer is then
  // simply whether FmVolInit has run.
  return Initialised("FmVolCheck");
}

// Returns TRUE whatever the create call gave, since an existing folder is the usual case. A folder
// that could not be created shows up when FmMountVolume fails to open it.
BOOL __FmVolCreateMountPath(const char* szMountPath) {
  FmCreateDir(szMountPath);
  return TRUE;
}

BOOL _FmVol2ndStorageFormatNeeded() { return FALSE; }

// Stores nothing and accepts every status, so format and restore pass their status steps and
// depend on the log files to know what has been done.
BOOL __FmSet2ndStorageStatus(FmVol2ndStorageStatus) { return TRUE; }

// ---- Tree copy and move -----------------------------------------------------------------------
namespace {

// Handles one entry and calls itself for the contents of a folder. The attributes give a first
// guess at the kind of entry; whether it opens as a file or as a directory decides.
BOOL Tree(const char* src, const char* dst, BOOL bMove) {
  const char* name = bMove ? "_FmVolMoveTree" : "_FmVolCopyTree";
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  BOOL haveAttr = FmGetFileAttributes(src, &attr);
  // Reported, but not the end: the entry is still tried as a directory below, and that open
  // settles the result.
  if (!haveAttr) {
    _SysSaveAssertMsg("%s : INVALID ENTRY TYPE. NOT FILE and NOT DIR. (%s)\n", name, src);
    ASSERT(haveAttr);
  }
  // The attribute is compared as a whole, so a folder with further bits set gets in here too. It
  // then fails to open as a file and falls through to the directory part.
  if (haveAttr && attr.attribute != FM_ATTRIBUTE_DIR) {
    HFile h = FmOpenFile(src, FM_READ);
    if (h != INVALID_HOBJ) {
      // The open was a probe; the handle is closed before the copy or move works on the same path.
      FmCloseFile(h);
      if (!bMove) {
        if (!FmCopyFile(src, dst, FALSE)) {
          _SysSaveAssertMsg("_FmVolCopyTree : fail to copy2ExternalNand(%s, %s) 0x%08X\n", src, dst,
                            SysGetLastError());
          ASSERT(!"copy");
          return FALSE;
        }
        return TRUE;
      }
      if (!FmMoveFile(src, dst)) {
        Log("_FmVolMoveTree : fail to move2ExternalNand(%s, %s)\n", src, dst);
        _SysSaveAssertMsg("_FmVolMoveTree : fail to move2ExternalNand(%s, %s) 0x%08X\n", src, dst,
                          SysGetLastError());
        ASSERT(!"move");
        return FALSE;
      }
      // Clears away a source still present after the move; the result is ignored, as it is
      // normally gone. A path with "Restore" anywhere in it, in exactly this case, is left alone.
      if (std::strstr(src, "Restore") == nullptr) FmRemoveFile(src);
      return TRUE;
    }
  }
  HDir hDir = FmOpenDir(src);
  if (hDir == INVALID_HOBJ) {
    _SysSaveAssertMsg("%s : INVALID ENTRY TYPE. NOT FILE and NOT DIR. (%s)\n", name, src);
    ASSERT(hDir != INVALID_HOBJ);
    return FALSE;
  }
  // A target folder that already exists is accepted, so the tree is merged into it.
  if (!FmCreateDir(dst) && SysGetLastError() != ERR_ENTRY_EXISTS) {
    Log("%s : Fail to create sub folder. (%s)\n", name, dst);
    FmCloseDir(hDir);
    return FALSE;
  }
  // Taken from the heap because this function recurses: each level of folders needs two path
  // buffers, which would add up on the stack.
  char* from = static_cast<char*>(MemAlloc(FM_VOL_PATH_LEN));
  char* to = static_cast<char*>(MemAlloc(FM_VOL_PATH_LEN));
  // One of the two may have been allocated, so each is tested before it is freed.
  if (from == nullptr || to == nullptr) {
    if (from) MemFree(from);
    if (to) MemFree(to);
    FmCloseDir(hDir);
    return FALSE;
  }
  FmDirEntry e;
  while (FmReadDir(hDir, &e)) {
    if (IsDots(e.szName)) continue;
    Join(from, FM_VOL_PATH_LEN, src, e.szName, FALSE);
    Join(to, FM_VOL_PATH_LEN, dst, e.szName, FALSE);
    Tree(from, to, bMove);  // one failing entry does not stop the others
  }
  MemFree(from);
  MemFree(to);
  FmCloseDir(hDir);
  // Done after the handle is closed and the entries have been moved out. The TRUE below means that
  // the folder was walked; entries that failed inside it do not change it.
  if (bMove) FmRemoveDir(src);
  return TRUE;
}

}  // namespace

// Null paths are stopped here and in _FmVolMoveTree, as Tree itself does not test for them.
BOOL _FmVolCopyTree(const char* szSourcePath, const char* szTargetPath) {
  if (!REQUIRE(szSourcePath != NULL && szTargetPath != NULL)) return FALSE;
  return Tree(szSourcePath, szTargetPath, FALSE);
}

BOOL _FmVolMoveTree(const char* szSourcePath, const char* szTargetPath) {
  if (!REQUIRE(szSourcePath != NULL && szTargetPath != NULL)) return FALSE;
  return Tree(szSourcePath, szTargetPath, TRUE);
}

// ---- Image restore copy -----------------------------------------------------------------------
namespace {

// Copies one file from the read-only image. The source must have a start address in its
// attributes; a file without one is refused.
BOOL RestoreFile(const char* from, const char* to) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  // The result need not be checked: after a failure attr is still zero, so startAddr is null and
  // the file is refused below.
  FmGetFileAttributes(from, &attr);
  HFile hIn = FmOpenFile(from, FM_READ);
  if (attr.startAddr == nullptr) {
    Log("__FmRestore: source file\"%s\" is not on LFS volume\n", from);
    if (hIn != INVALID_HOBJ) FmCloseFile(hIn);
    return FALSE;
  }
  if (hIn == INVALID_HOBJ) return FALSE;
  HFile hOut = FmCreateFile(to, FM_CREATE | FM_WRITE);
  if (hOut == INVALID_HOBJ) {
    if (SysGetLastError() != ERR_ENTRY_EXISTS) {
      Log("__FmRestore: cannot create destination file\"%s\"\n", to);
      FmCloseFile(hIn);
      return FALSE;
    }
    // The old file is removed and created anew, not overwritten, so no tail of a longer earlier
    // version can remain.
    FmRemoveFile(to);
    hOut = FmCreateFile(to, FM_CREATE | FM_WRITE);
    if (hOut == INVALID_HOBJ) {
      Log("__FmRestore: Making file \"%s\" failed\n", to);
      FmCloseFile(hIn);
      return FALSE;
    }
  }
  UINT32 left = attr.fileSize;
  BOOL ok = TRUE;
  // Strictly greater, so the last part, of 1 to 8192 bytes, is left to the code below: 20000 bytes
  // go as 8192, 8192 and 3616, and 16384 as 8192 and 8192. An empty file is created without any
  // write.
  while (ok && left > kRestoreBuf) {
    UINT32 got = 0;
    FmReadFile(hIn, gRestoreBuf, kRestoreBuf, &got);
    ok = FmWriteFile(hOut, gRestoreBuf, kRestoreBuf);
    left -= kRestoreBuf;
  }
  if (ok && left > 0) {
    UINT32 got = 0;
    FmReadFile(hIn, gRestoreBuf, left, &got);
    // Writes as many bytes as were read; reading nothing here counts as success.
    ok = got == 0 || FmWriteFile(hOut, gRestoreBuf, got);
  }
  FmCloseFile(hOut);
  FmCloseFile(hIn);
  if (!ok) {
    Log("__FmRestore : Cannot write to \"%s\"\n", to);
    return FALSE;
  }
  Log("__FmRestore : Copied file from \"%s\" to \"%s\"\n", from, to);
  return TRUE;
}

}  // namespace

// Works in two phases: subfolders are created and restored as they are met, while files are
// gathered in a list and copied after the folder has been read to its end. The first failure ends
// the restore, and what was copied before it stays.
BOOL __FmRestore(const char* szFromPath, const char* szToPath) {
  if (!REQUIRE_TEXT(
          szFromPath != nullptr && szToPath != nullptr && szFromPath[0] != 0 && szToPath[0] != 0,
          "szFromPath[0]!=0 && szToPath[0]!=0"))
    return FALSE;
  HDir hDir = FmOpenDir(szFromPath);
  if (hDir == INVALID_HOBJ) return FALSE;
  char from[FM_VOL_PATH_LEN * 2], to[FM_VOL_PATH_LEN * 2];
  FmDirEntry e;
  FmDirEntry* files = nullptr;
  int nFiles = 0;
  BOOL collecting = FALSE;
  while (FmReadDir(hDir, &e)) {
    if (!collecting && IsDots(e.szName)) continue;
    // Holds until the first file is met. A folder listed after a file would be gathered and then
    // passed over when copying, so the walk relies on folders coming first.
    if (!collecting && e.type == FM_DIR_TYPE) {
      Join(from, sizeof(from), szFromPath, e.szName, TRUE);
      Join(to, sizeof(to), szToPath, e.szName, TRUE);
      // An existing target folder is fine: its contents are restored into it.
      if (!FmCreateDir(to)) {
        if (SysGetLastError() != ERR_ENTRY_EXISTS) {
          Log("__FmRestore: Making directory \"%s\" failed. \n", to);
          FmCloseDir(hDir);
          return FALSE;
        }
        Log("__FmRestore: Making directory \"%s\" failed. But Continuing Traverse\n", to);
      }
      Log("__FmRestore : Copied sub Directory from \"%s\" to \"%s\"\n", from, to);
      if (!__FmRestore(from, to)) {
        Log("__FmRestore: Restore from \"%s\" to \"%s\" sub tree failed\n", from, to);
        FmCloseDir(hDir);
        return FALSE;
      }
      continue;
    }
    if (!collecting && e.type != FM_FILE_TYPE) {
      Log("__FmRestore : UnExpected Dir Entry Type(%d). Aborted\n", (int)e.type);
      SysSetLastError(ERR_PANIC);
      FmCloseDir(hDir);
      return FALSE;
    }
    // From the first file on, the rest of the folder is files only.
    collecting = TRUE;
    if (IsDots(e.szName)) continue;
    CHECK(e.type == FM_FILE_TYPE);
    // The list grows by one entry per file: for the third file, room for 3 is allocated, 2 are
    // copied and the old block is freed.
    FmDirEntry* grown = static_cast<FmDirEntry*>(MemAlloc(sizeof(FmDirEntry) * (nFiles + 1)));
    if (!REQUIRE_TEXT(grown != nullptr, "pFileEntryStack != NULL")) {
      // The old list is still owned here because files has not been replaced yet, so it must be
      // freed before leaving.
      if (files) MemFree(files);
      FmCloseDir(hDir);
      return FALSE;
    }
    if (files) {
      std::memcpy(grown, files, sizeof(FmDirEntry) * nFiles);
      MemFree(files);
    }
    files = grown;
    files[nFiles++] = e;
  }
  for (int i = 0; i < nFiles; ++i) {
    // Passes over entries of another kind that were gathered after the first file.
    if (files[i].type != FM_FILE_TYPE) continue;
    Join(from, sizeof(from), szFromPath, files[i].szName, TRUE);
    Join(to, sizeof(to), szToPath, files[i].szName, TRUE);
    if (!RestoreFile(from, to)) {
      MemFree(files);
      FmCloseDir(hDir);
      return FALSE;
    }
  }
  // A folder without files leaves the pointer null, so there is nothing to free.
  if (files) MemFree(files);
  CHECK_TEXT(FmCloseDir(hDir), "FmCloseDir(hDir)");
  Log("__FmRestore: Copied all contents from \"%s\" to \"%s\"\n", szFromPath, szToPath);
  return TRUE;
}

// ---- Debug listing ------------------------------------------------------------------------------
BOOL __FmVolPrintSubEntry(const char* szPathName) {
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  // Opening as a file comes first and tells files from folders; what does not open is tried as a
  // directory.
  HFile h = FmOpenFile(szPathName, FM_READ);
  if (h != INVALID_HOBJ) {
    FmCloseFile(h);
    Log("TEST : %s[f] \n", szPathName);
    return TRUE;
  }
  HDir hDir = FmOpenDir(szPathName);
  if (hDir == INVALID_HOBJ) {
    _SysSaveAssertMsg("ERROR. not file, not dir %s \n", szPathName);
    ASSERT(hDir != INVALID_HOBJ);
    return FALSE;
  }
  char sub[FM_VOL_PATH_LEN];
  FmDirEntry e;
  BOOL ok = TRUE;
  while (ok && FmReadDir(hDir, &e)) {
    if (IsDots(e.szName)) continue;
    Join(sub, sizeof(sub), szPathName, e.szName, FALSE);
    // An entry that fails ends the listing of this folder, but the folder's own line is still
    // printed and the result stays TRUE.
    ok = __FmVolPrintSubEntry(sub);
  }
  // Printed after the contents, so "/User/a[f]" comes before "/User"; the missing "[f]" marks a
  // folder.
  Log("TEST : %s. \n", szPathName);
  FmCloseDir(hDir);
  return TRUE;
}
