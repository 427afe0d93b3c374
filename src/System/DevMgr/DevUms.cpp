// The mass-storage block device (DevUms.h).
//
// Relies on the file manager, the storage table, the flash block device
// and the FAT port's lock.
#include "DevUms.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "DevFlashMem.h"
#include "FmKelda4.h"
#include "FmVolumeMgr.h"
#include "OsAL.h"

// A handle is simply an index into this table, and bUsed alone tells whether the entry is taken.
DevUMS gDevUms[DEV_UMS_INDEX_MAX];
// Static storage starts as zeros, where hFile is 0 rather than INVALID_HOBJ. DevUMSOpen therefore
// refuses to work until DevUMSInit has put the entries into their free state.
BOOL gDevUmsInitDone = FALSE;

namespace {

// Only the pointer is kept, so a folder string given to _DevUmsSetCardRoot must stay valid as long
// as it is in use.
const char* gCardRoot = DEV_UMS_CARD_ROOT;

// The port's lock, while the port runs (before, no other task touches the
// table either).
struct TableLock {
  // Remembers whether the constructor took the lock. The destructor goes by this and not by the
  // mutex handle, so a port that starts in between does not get an unlock without a lock.
  bool held = false;
  TableLock() {
    if (ghOemKelda4Mutex >= 0) {
      __OemFmKelda4Lock();
      held = true;
    }
  }
  ~TableLock() {
    if (held) __OemFmKelda4Unlock();
  }
};

// Zeros alone would not mark an entry as free: 0 is DEV_UMS_PT_UMS and could pass for a file
// handle, so these fields are set after the memset. An open file is not closed here; the caller
// must do that first.
void ClearEntry(DevUMS& e) {
  std::memset(&e, 0, sizeof e);
  e.bUsed = FALSE;
  e.hFile = INVALID_HOBJ;
  e.enuUmsPT = DEV_UMS_PT_MAX;
  e.enuStorageType = (DevUmsStorageType)FM_VOL_ST_TYPE_MAX;
}

// Device names are compared with AcStrcmp, unlike mount paths, which ignore case. An unknown
// device gives FM_VOL_ST_TYPE_MAX.
DevUmsStorageType StorageTypeOf(const char* deviceName) {
  if (AcStrcmp(deviceName, "/dev/nand") == 0) return (DevUmsStorageType)FM_VOL_ST_TYPE_NAND;
  if (AcStrcmp(deviceName, "/dev/movinand") == 0) return (DevUmsStorageType)FM_VOL_ST_TYPE_MASS;
  return (DevUmsStorageType)FM_VOL_ST_TYPE_MAX;
}

// A partition of the storage table whose mount path is `name` (the first
// partition of the first storage, the system's own, is never exported).
struct PartitionMatch {
  DevUmsStorageType storageType;
  UINT32 startSector;
  UINT32 totalSectors;
};
// Walks the storages in order and returns the first match, adding up partition sizes to find where
// each one starts. Without a match *pMatch is left untouched, so callers may read it only after
// true.
bool FindPartition(const char* name, PartitionMatch* pMatch) {
  // Caps the table's own count, here and for the partitions below, so a larger number cannot carry
  // the index past the maximum.
  const UINT32 storages = gstStorageInfo.uTotalStorageNum < (UINT32)FM_VOL_STORAGE_NUM_MAX
                              ? gstStorageInfo.uTotalStorageNum
                              : (UINT32)FM_VOL_STORAGE_NUM_MAX;
  for (UINT32 s = 0; s < storages; ++s) {
    const FmVolPI& pi = gstStorageInfo.stPartitionInfo[s];
    const UINT32 parts = pi.uTotalPartNum < (UINT32)FM_VOL_PARTITION_NUM_MAX
                             ? pi.uTotalPartNum
                             : (UINT32)FM_VOL_PARTITION_NUM_MAX;
    // Sector 0 lies ahead of the first partition, so counting starts at 1. Partitions of 100 and
    // 200 sectors start at 1 and 101.
    UINT32 start = 1;
    for (UINT32 p = 0; p < parts; ++p) {
      const FmVolPartParam& part = pi.stMBRParam[p];
      // The system's partition is excluded from the comparison only; its size must still be added
      // below, or the partitions after it would get a start that is too low.
      if (!(s == 0 && p == 0) && AcStricmp(part.szMountPath, name) == 0) {
        *pMatch = PartitionMatch{StorageTypeOf(pi.szDeviceName), start, part.uTotalSectorNum};
        return true;
      }
      start += part.uTotalSectorNum;
    }
  }
  return false;
}

// Finds an entry but does not reserve it. The caller must hold TableLock until it has set bUsed,
// or two opens could get the same index.
int FreeHandle() {
  for (int i = 0; i < DEV_UMS_INDEX_MAX; ++i)
    if (!gDevUms[i].bUsed) return i;
  SysDebugPrintf(DEV_UMS_CODE, "__DevUMSGetFreeHandle : UMS table is Full. \n");
  REQUIRE_TEXT(FALSE, "!bFull");
  return -1;
}

// strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
// Names longer than 255 characters are stored cut off.
void CopyPath(DevUMS& e, const char* name) {
  std::strncpy(e.szFilePath, name, sizeof e.szFilePath - 1);
  e.szFilePath[sizeof e.szFilePath - 1] = 0;
}

// The handle's entry, or NULL after the reports a bad handle gets.
DevUMS* Entry(int hUms) {
  // The two range checks must precede the bUsed check, which already indexes the table with the
  // handle.
  if (!REQUIRE_TEXT(hUms >= 0, "hUms>=0")) return nullptr;
  if (!REQUIRE_TEXT(hUms < DEV_UMS_INDEX_MAX, "hUms<DEV_UMS_INDEX_MAX")) return nullptr;
  if (!REQUIRE_TEXT(gDevUms[hUms].bUsed, "gDevUms[index].bUsed")) return nullptr;
  return &gDevUms[hUms];
}

// A transfer of `count` sectors from `sector` lies inside the partition.
bool InsidePartition(const DevUMS& e, UINT32 sector, UINT32 count, const char* report) {
  // Subtracting avoids the overflow that sector + count could have, and the first test keeps the
  // subtraction from going below zero. With 100 sectors, sector 98 allows a count of 2 but not 3.
  if (sector < e.uTotalSectorNum && count <= e.uTotalSectorNum - sector) return true;
  SysDebugPrintf(DEV_UMS_CODE,
                 "DevUMSReadSector : uSectorNum(%u) is greater than end sector num(%u)\n",
                 (unsigned)sector, (unsigned)e.uTotalSectorNum);
  REQUIRE_TEXT(FALSE, report);
  return false;
}

// Partition exports have no file handle and are passed over, so only open image files can match.
bool OpenInTable(const char* path) {
  for (const DevUMS& e : gDevUms)
    if (e.bUsed && e.hFile != INVALID_HOBJ && AcStricmp(e.szFilePath, path) == 0) return true;
  return false;
}

bool Exists(const char* path) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  return FmGetFileAttributes(path, &attr) != FALSE;
}

// Only the text after the last dot counts, in either case: "DISC.ISO" matches, "disc.iso.bak" does
// not.
bool IsIsoName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && AcStricmp(dot + 1, "iso") == 0;
}

// Copies at most 15 characters into the zeroed field, so the 16-byte SerialNum keeps its
// terminating zero. A field must hold at least 15 bytes.
void SetIdentity(UINT8* field, size_t size) {
  std::memset(field, 0, size);
  std::strncpy(reinterpret_cast<char*>(field), DEV_UMS_IDENTITY, 15);
}

}  // namespace

void DevUMSInit() {
  TableLock lock;
  // Entries are reset without closing their files, so this belongs before the first open.
  for (DevUMS& e : gDevUms) ClearEntry(e);
  gDevUmsInitDone = TRUE;
}

int DevUMSOpen(const char* szPartitionName) {
  if (!REQUIRE_TEXT(gDevUmsInitDone, "gDevUmsInitDone")) return -1;
  if (!REQUIRE_TEXT(szPartitionName != nullptr, "szPartitionName!=NULL")) return -1;
  if (!REQUIRE_TEXT(szPartitionName[0] != 0, "szPartitionName[0]!=0x0")) return -1;
  // Held from the search for a free entry until the function returns, which covers the moment
  // bUsed is set.
  TableLock lock;
  int h = FreeHandle();
  if (h < 0) {
    SysDebugPrintf(DEV_UMS_CODE, "DevUMSOpen : Fail to get free handle. szPartitionName(\"%s\") \n",
                   szPartitionName);
    return -1;
  }
  // The entry is written only once the partition or file has been found, so a failed open leaves
  // it free and has nothing to undo.
  DevUMS& e = gDevUms[h];
  PartitionMatch m;
  if (FindPartition(szPartitionName, &m)) {
    ClearEntry(e);
    e.bUsed = TRUE;
    CopyPath(e, szPartitionName);
    e.enuUmsPT = DEV_UMS_PT_UMS;
    e.enuStorageType = m.storageType;
    e.uStartSectorNum = m.startSector;
    e.uTotalSectorNum = m.totalSectors;
    return h;
  }
  HFile f = FmOpenFile(szPartitionName, FM_READ);
  if (f == INVALID_HOBJ) {
    SysDebugPrintf(DEV_UMS_CODE, "DevUMSOpen : Fail to open CDFS file(%s). \n", szPartitionName);
    return -1;
  }
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof attr);
  FmGetFileAttributes(szPartitionName, &attr);
  ClearEntry(e);
  e.bUsed = TRUE;
  CopyPath(e, szPartitionName);
  e.hFile = f;
  e.enuUmsPT = DEV_UMS_PT_CDFS;
  e.uStartSectorNum = 0;
  // Rounds up so that a partly filled last sector counts: 1024 bytes make 2 sectors, 1025 make 3.
  e.uTotalSectorNum = (attr.fileSize + DEV_UMS_SECTOR_SIZE - 1) / DEV_UMS_SECTOR_SIZE;
  return h;
}

BOOL DevUMSClose(int hUms) {
  TableLock lock;
  DevUMS* e = Entry(hUms);
  if (e == nullptr) return FALSE;
  // The file has to be closed before ClearEntry overwrites its handle. Partition exports have
  // none.
  if (e->hFile != INVALID_HOBJ) FmCloseFile(e->hFile);
  ClearEntry(*e);
  return TRUE;
}

BOOL DevUMSReadSector(int hUms, UINT32 uSectorNum, UINT32 uSectorCount, UINT8* pBuffer,
                      UINT32 uBufferSize) {
  // Checks the handle itself instead of through Entry, so that the saved message can carry the
  // call's arguments.
  if (hUms < 0 || hUms >= DEV_UMS_INDEX_MAX || !gDevUms[hUms].bUsed || pBuffer == nullptr) {
    _SysSaveAssertMsg(
        "DevUMSReadSector : hFile(%d) uSectorNum(%u) pBuffer(0x%08x) uBufferSize(%u).\n", hUms,
        (unsigned)uSectorNum, (unsigned)(uintptr_t)pBuffer, (unsigned)uBufferSize);
    REQUIRE_TEXT(FALSE, "hUms valid && pBuffer != NULL");
    return FALSE;
  }
  DevUMS& e = gDevUms[hUms];
  // The two kinds take their length from different arguments: an image read transfers uBufferSize
  // bytes, a partition read uSectorCount sectors. For a partition the caller's buffer must
  // therefore hold uSectorCount * 512 bytes.
  if (e.enuUmsPT == DEV_UMS_PT_CDFS) {
    // Multiplied in 64 bits, since 32 bits would wrap from sector 8388608 on. The seek takes a
    // signed 32-bit offset, so sector 4194303 is the last one accepted.
    const UINT64 offset = (UINT64)uSectorNum * DEV_UMS_SECTOR_SIZE;
    if (offset > 0x7FFFFFFFu || !FmSeekFile(e.hFile, SEEK_SET, (INT32)offset)) {
      SysDebugPrintf(DEV_UMS_CODE,
                     "DevUMSReadSector : Fail to seek. szFilepath(%s), hFile(%d), offset(%d), cdfs "
                     "index(%d)\n",
                     e.szFilePath, (int)e.hFile, (int)offset, hUms);
      return FALSE;
    }
    // Cleared first so that bytes the read does not fill are zeros, not old buffer contents. The
    // last sector of a 1025-byte image holds one byte of data and 511 zeros.
    std::memset(pBuffer, 0, uBufferSize);
    UINT32 got = 0;
    if (!FmReadFile(e.hFile, pBuffer, uBufferSize, &got)) {
      SysDebugPrintf(DEV_UMS_CODE,
                     "DevUMSReadSector : Fail to read CDFS file. szFilepath(%s), hFile(%d), cdfs "
                     "index(%d), uSectorNum(%u)\n",
                     e.szFilePath, (int)e.hFile, hUms, (unsigned)uSectorNum);
      return FALSE;
    }
    return TRUE;
  }
  if (!InsidePartition(e, uSectorNum, uSectorCount, "uSectorNum<gDevUms[index].uTotalSectorNum"))
    return FALSE;
  // Callers count sectors from the start of their partition; the flash device counts from the
  // start of the storage. Sector 5 of a partition starting at 101 is read at 106. Only a result of
  // 1 counts as success.
  return FlashBlockDeviceRead(e.enuStorageType, e.uStartSectorNum + uSectorNum, uSectorCount,
                              pBuffer) == 1;
}

BOOL DevUMSWriteSector(int hUms, UINT32 uSectorNum, UINT32 uSectorCount, UINT8* pBuffer) {
  DevUMS* e = Entry(hUms);
  if (e == nullptr || !REQUIRE_TEXT(pBuffer != nullptr, "pBuffer != NULL")) return FALSE;
  // Images are opened with FM_READ and have no storage device of their own, so writes are turned
  // away before any sector arithmetic.
  if (e->enuUmsPT != DEV_UMS_PT_UMS) {
    SysDebugPrintf(DEV_UMS_CODE, "DevUMSWriteSector : \"%s\" is read-only. \n", e->szFilePath);
    REQUIRE_TEXT(FALSE, "gDevUms[hUms].enuUmsPT==DEV_UMS_PT_UMS");
    return FALSE;
  }
  if (!InsidePartition(*e, uSectorNum, uSectorCount, "uSectorNum<gDevUms[hUms].uTotalSectorNum"))
    return FALSE;
  return FlashBlockDeviceWrite(e->enuStorageType, e->uStartSectorNum + uSectorNum, uSectorCount,
                               pBuffer) == 1;
}

// Works from the name alone, so the export need not be open and no handle is used.
BOOL DevUMSGetInfo(const char* szFilePath, DevUmsDrvInfo* pInfo) {
  if (!REQUIRE_TEXT(szFilePath != nullptr && pInfo != nullptr, "szFilePath && pInfo")) return FALSE;
  // Fields not set below, such as the cylinder and head counts, stay 0. When the file's attributes
  // cannot be read, the caller gets FALSE and a zeroed record.
  std::memset(pInfo, 0, sizeof *pInfo);
  PartitionMatch m;
  if (FindPartition(szFilePath, &m)) {
    pInfo->NumOfLogicalBlock = m.totalSectors;
  } else {
    FmFileAttribute attr;
    std::memset(&attr, 0, sizeof attr);
    if (!FmGetFileAttributes(szFilePath, &attr)) return FALSE;
    pInfo->NumOfLogicalBlock = attr.fileSize / DEV_UMS_SECTOR_SIZE + 1;
  }
  pInfo->BytesPerSect = (UINT16)DEV_UMS_SECTOR_SIZE;
  SetIdentity(pInfo->SerialNum, sizeof pInfo->SerialNum);
  SetIdentity(pInfo->ModelNum, sizeof pInfo->ModelNum);
  return TRUE;
}

BOOL DevUMSTestCDFS() {
  const bool hadImage = Exists(DEV_UMS_CDFS_FILE);
  // An image that is open in the table must not be replaced under its reader, so the installation
  // stops before anything on disk changes.
  if (hadImage && OpenInTable(DEV_UMS_CDFS_FILE)) {
    SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : autorun.iso is opend now. \n");
    return FALSE;
  }
  if (!hadImage) SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : autorun.iso is not exist. \n");

  HDir dir = FmOpenDir(gCardRoot);
  if (dir == INVALID_HOBJ) {
    SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : Fail to open dir MMC root. \n");
    return FALSE;
  }
  // Stays empty unless the search finds an image. In that case the replacement below is skipped
  // and the function still returns TRUE.
  char source[FM_FILEPATH_LEN_MAX] = {0};
  FmDirEntry entry;
  std::memset(&entry, 0, sizeof entry);
  while (FmReadDir(dir, &entry)) {
    if (AcStrcmp(entry.szName, ".") == 0 || AcStrcmp(entry.szName, "..") == 0) continue;
    // Folders are skipped by either sign, the entry type or the attribute bit, so a folder named
    // "x.iso" is not taken for an image.
    if (entry.type == FM_DIR_TYPE || (entry.attribute & FM_ATTRIBUTE_DIR) != 0) continue;
    if (!IsIsoName(entry.szName)) continue;
    std::snprintf(source, sizeof source, "%s/%s", gCardRoot, entry.szName);
    break;
  }
  FmCloseDir(dir);

  if (source[0] != 0) {
    // Removes a backup left from an earlier run, freeing the name that the rename below needs.
    if (Exists(DEV_UMS_CDFS_BACKUP) && !FmRemoveFile(DEV_UMS_CDFS_BACKUP)) {
      SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : Fail to remove previous backup file. \n");
      return FALSE;
    }
    // The old image is renamed, not deleted, so it can be put back if the copy fails.
    if (hadImage && !FmMoveFile(DEV_UMS_CDFS_FILE, DEV_UMS_CDFS_BACKUP)) {
      SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : Fail to rename autorun.iso to autorun.bak\n");
      return FALSE;
    }
    if (!FmCopyFile(source, DEV_UMS_CDFS_FILE, FALSE)) {
      // Without an earlier image there is nothing to restore, so the move is not attempted and the
      // first message is logged.
      if (!hadImage || FmMoveFile(DEV_UMS_CDFS_BACKUP, DEV_UMS_CDFS_FILE))
        SysDebugPrintf(DEV_UMS_CODE,
                       "DevUMSTestCDFS : Fail to copy file and original file was recovered. \n");
      else
        SysDebugPrintf(DEV_UMS_CODE,
                       "DevUMSTestCDFS : Fail to copy file and Fail to recover original file. \n");
      return FALSE;
    }
    // The new image is already in place, so a backup that cannot be removed is only logged and the
    // result stays TRUE.
    if (hadImage && !FmRemoveFile(DEV_UMS_CDFS_BACKUP))
      SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : Fail to remove backup file. \n");
  }
  SysDebugPrintf(DEV_UMS_CODE, "DevUMSTestCDFS : SSUCCESS. \n");
  return TRUE;
}

void _DevUmsSetCardRoot(const char* szFolder) {
  gCardRoot = szFolder != nullptr ? szFolder : DEV_UMS_CARD_ROOT;
}

void OemUmsStart(int) {}
void OemUmsFinish(int) {}
