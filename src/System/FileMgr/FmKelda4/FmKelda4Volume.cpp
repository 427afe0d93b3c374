// The FAT port's directory and volume operations: creating, opening,
// listing and removing directories (with the card root's own "." and ".."
// and the checks that keep a corrupted card listing from reaching the
// applications), volume statistics, mounting and unmounting the card,
// volume labels, formatting the main NAND volume and the card, the control
// call, cluster sizes and the volume manager's storage table.
//
// Directory handles are indexes of the port's table of core directory
// pointers. The card-root slots remember, per open handle of the card root,
// how many of the port's own dot entries were returned.
//
// Relies on: the FAT library, the NAND and card block devices of this
// folder, the card command layer (error count, detection), the file
// manager (mount table, folder calls), the event manager (notify events to
// the boot manager), SysBase.
#include <cstring>

#include "AcString.h"
#include "EventMgr.h"
#include "FmKelda4Internal.h"
#include "FmVolumeMgr.h"
#include "Kelda4MmcCommand.h"

// The mounted flag and the card size are set by OemFmKelda4MountVolume. Unmounting clears the flag
// but leaves the size, so code that needs a card present has to test the flag, not the size.
BOOL gbOemKelda4MmcMounted;
// Last statistics read for the card. Mounting, OemFmKelda4GetVolumeStat and
// OemFmKelda4GetExtMemoryClusterSize each refresh it.
t_statfs gstOemKelda4MmcStatFs;
// In bytes. OemFmKelda4ReadDir uses it as the upper bound for believable file sizes on the card.
UINT64 gu64OemKelda4MmcTotalSize;
static UINT64 gu64OemKelda4MmcAllocated;  // card size recorded at directory opens

// ---- Directory table and card-root slots ---------------------------------------------------
static t_DIR* gpOemKelda4Dir[KELDA4_PORT_DIR_MAX];
// Ties a directory handle to the dot entries still owed to it. OemFmKelda4OpenDir fills a slot
// only for the card root, and OemFmKelda4CloseDir zeroes it again.
struct OemKelda4MmcRootSlot {
  BOOL bUsed;
  INT32 dd;
  UINT32 uReturned;  // port's own entries returned: 0, 1 or 2
};
static OemKelda4MmcRootSlot gOemKelda4MmcRoot[KELDA4_MMC_ROOT_DIR_MAX];

// Forgets the slots without touching the directory table. A card-root handle that is still open
// then has no slot, so its listing gives whatever dot entries the core returns.
void __OemFmKelda4ClearMmcRootSlots() { memset(gOemKelda4MmcRoot, 0, sizeof(gOemKelda4MmcRoot)); }

// Returns null for every handle that is not a tracked card root, which callers take as the normal
// case. bUsed has to be tested as well as dd, because a zeroed slot holds dd 0 and 0 is a valid
// handle.
static OemKelda4MmcRootSlot* OemFmKelda4FindRootSlot(INT32 dd) {
  for (OemKelda4MmcRootSlot& s : gOemKelda4MmcRoot)
    if (s.bUsed && s.dd == dd) return &s;
  return nullptr;
}

// Turns a handle into the core's directory pointer. The range is tested before the table is
// indexed, and a null entry means the handle was never opened or is already closed. Callers hold
// the port's lock, so the entry cannot change between this lookup and their use of it.
static t_DIR* OemFmKelda4DirOf(INT32 dd) {
  if (dd < 0 || dd >= KELDA4_PORT_DIR_MAX || gpOemKelda4Dir[dd] == nullptr) {
    SysSetLastError(FMERR_INVALID_HANDLE);
    REQUIRE_TEXT(FALSE, "valid directory handle");
    return nullptr;
  }
  return gpOemKelda4Dir[dd];
}

// Both tests are needed: the flag stays TRUE until an unmount, even if the card has been pulled
// out, while detection alone says nothing about a mounted file system.
BOOL __OemFmKelda4IsMmcReady() { return gbOemKelda4MmcMounted && mmc_detection() == 1; }

// ---- Directories ---------------------------------------------------------------------------
BOOL OemFmKelda4CreateDir(const char* szPathName, FmPartitionType) {
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  // The wide path goes into gwszOemKelda4Path1, a buffer shared by the port's calls, so the lock
  // must be taken before the conversion and held until the core call has used it.
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
  INT32 r = kelda4_mkdir(gwszOemKelda4Path1, 0);
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

BOOL OemFmKelda4RemoveDir(const char* szPathName, FmPartitionType) {
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return FALSE;
  INT32 r = kelda4_rmdir(gwszOemKelda4Path1);
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

// Returns an index into gpOemKelda4Dir, or -1 with the failure reported through the last error.
// The handle must be given back through OemFmKelda4CloseDir, which frees both the table entry and
// any card-root slot.
INT32 OemFmKelda4OpenDir(const char* szPathName, FmPartitionType partition) {
  if (!REQUIRE(szPathName != NULL)) return -1;
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return -1;
  INT32 dd = -1;
  // The free entry is looked for before the core opens anything, so a full table can return at
  // once with no core directory left to close.
  for (INT32 i = 0; i < KELDA4_PORT_DIR_MAX; ++i)
    if (gpOemKelda4Dir[i] == nullptr) {
      dd = i;
      break;
    }
  if (dd < 0) {
    SysSetLastError(FMERR_MAX_DIR);
    return -1;
  }
  t_DIR* d = kelda4_opendir(gwszOemKelda4Path1);
  if (d == nullptr) {
    // kelda4_opendir reports failure only as a null pointer, so -1 stands in for the result code.
    // For the card, a missing medium then replaces the converted error, letting callers tell an
    // ejected card from a bad path.
    OemFmKelda4ConvertErrorCode(-1);
    if (partition == FM_PARTITION_REMOVABLE && !__OemFmKelda4IsMmcReady())
      SysSetLastError(FMERR_MEDIA_EJECTED);
    return -1;
  }
  gpOemKelda4Dir[dd] = d;
  // Only the root itself, with or without the closing slash and in either letter case, gets a
  // slot. A path such as "/e/music" gets none, and its dot entries come from the core.
  if (AcStricmp(szPathName, "/e/") == 0 || AcStricmp(szPathName, "/e") == 0) {
    // When every slot is taken the open still succeeds. The handle is then listed without the
    // port's own entries, and the core's entries are not filtered for it.
    for (OemKelda4MmcRootSlot& s : gOemKelda4MmcRoot)
      if (!s.bUsed) {
        s.bUsed = TRUE;
        s.dd = dd;
        s.uReturned = 0;
        break;
      }
  }
  if (partition == FM_PARTITION_REMOVABLE) gu64OemKelda4MmcAllocated = gu64OemKelda4MmcTotalSize;
  return dd;
}

BOOL OemFmKelda4CloseDir(INT32 dd, FmPartitionType) {
  OemFmKelda4LockScope lock;
  t_DIR* d = OemFmKelda4DirOf(dd);
  if (d == nullptr) return FALSE;
  OemKelda4MmcRootSlot* s = OemFmKelda4FindRootSlot(dd);
  // The slot has to go with the handle. The index is reused by a later open, and a stale slot
  // would add dot entries to an unrelated directory.
  if (s) memset(s, 0, sizeof(*s));
  // The entry is freed before the core closes the directory, so the handle is gone even when
  // kelda4_closedir fails and a second close is refused as invalid.
  gpOemKelda4Dir[dd] = nullptr;
  INT32 r = kelda4_closedir(d);
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

BOOL OemFmKelda4RewindDir(INT32 dd, FmPartitionType) {
  OemFmKelda4LockScope lock;
  t_DIR* d = OemFmKelda4DirOf(dd);
  if (d == nullptr) return FALSE;
  OemKelda4MmcRootSlot* s = OemFmKelda4FindRootSlot(dd);
  // Rewinding only the core would lose "." and ".." from the second pass, because the port returns
  // them itself, ahead of the core's entries.
  if (s) s->uReturned = 0;
  INT32 r = kelda4_rewinddir(d);
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

static void OemFmKelda4FillDot(FmDirEntry* e, const char* name) {
  memset(e, 0, sizeof(*e));
  e->type = FM_DIR_TYPE;
  e->attribute = 0x1E00;
  AcStrcpy(e->szName, name);
  AcStrcpy(e->szDummy, name);
}

// Packed date part (bits 16 and up) of 1980-00-00.
static BOOL OemFmKelda4IsNullDate(UINT32 packed) { return (packed >> 16) == 0; }

// Returns one entry per call. The card root's two dot entries come first, then the loop reads core
// entries until one passes the name, size and date checks. FALSE means nothing more was returned;
// the last error tells a normal end (FMERR_EOF) from a missing card (FMERR_MEDIA_EJECTED).
BOOL OemFmKelda4ReadDir(INT32 dd, FmDirEntry* pEntry, FmPartitionType partition) {
  if (!REQUIRE(pEntry != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  t_DIR* d = OemFmKelda4DirOf(dd);
  if (d == nullptr) return FALSE;
  OemKelda4MmcRootSlot* slot = OemFmKelda4FindRootSlot(dd);
  // On a fresh card-root handle the first call returns ".", the second "..", and with uReturned at
  // 2 the third goes on to the core.
  if (slot && slot->uReturned < 2) {
    OemFmKelda4FillDot(pEntry, slot->uReturned == 0 ? "." : "..");
    ++slot->uReturned;
    return TRUE;
  }
  const BOOL bCard = partition == FM_PARTITION_REMOVABLE;
  const UINT64 cardSize = gu64OemKelda4MmcTotalSize;
  int invalid = 0;
  // A null from kelda4_readdir_stat means either the end or a failure, and only errno separates
  // them. An error left by an earlier call would otherwise be taken for this listing's.
  kelda4_set_errno(0);
  for (;;) {
    t_stat st;
    t_dirent* de = kelda4_readdir_stat(d, &st);
    if (de == nullptr) {
      INT32 err = kelda4_err_get_errno();
      if (err != 0 && err != KELDA4_ENOENT)
        SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4ReadDir : listing ended with error(%d)\n", err);
      break;
    }
    // Three bytes hold the UTF-8 form of any 16-bit character, and the extra byte is the
    // terminator.
    char name[KELDA4_MAX_NAME * 3 + 1];
    if (!__OemFmKelda4ToUtf8(de->d_name, name, sizeof(name))) name[0] = 0;
    // An empty name here also means that the conversion failed. Both cases fall back to the short
    // name, and if that cannot be converted either, the name stays empty and the entry is counted
    // as bad below.
    if (strlen(name) >= (size_t)FM_FILENAME_LEN_MAX || name[0] == 0) {
      SysDebugPrintf(KELDA4_DBG,
                     "OemFmKelda4ReadDir : too long(%d) file name(\"%s\"). take short name\n",
                     (int)strlen(name), name);
      char shortName[64];
      if (!__OemFmKelda4ToUtf8(de->szShort, shortName, 17)) shortName[0] = 0;
      AcStrcpy(name, shortName);
    }
    // The port has already returned its own pair for a tracked card root, so the core's pair would
    // show up twice.
    if (slot && (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)) continue;
    if (AcStricmp(name, "kelda4_150.ess") == 0) continue;
    // A slash inside a name would be read as a path separator by later calls, so such an entry
    // could not be addressed.
    BOOL bad = name[0] == 0 || !__FmIsUTF8(name) || __FmIsValidEntryName(name) == -1 ||
               strchr(name, '/') != nullptr;
    if (bad)
      SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4ReadDir: skip due to invalid file name(\"%s\")\n",
                     name);
    const BOOL bDir = (st.st_mode & 0x10) != 0;
    const UINT32 alloc = bDir ? 0 : __OemFmKelda4AllocatedSize(st.st_size);
    // Sizes are checked for card files only; directories and the main volume pass. On a card of 1
    // GB, a file claiming 1.5 GB exceeds cardSize and is bad. On a card of 2 GB or more the first
    // two tests are off, and only the fixed limit applies: exactly 0x80000000 bytes passes, one
    // byte more does not.
    if (!bad && bCard && !bDir) {
      if (cardSize < 0x80000000ull && st.st_size > cardSize) {
        SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4ReadDir: skip due to invalid fileSize(%u)\n",
                       st.st_size);
        bad = TRUE;
      } else if (cardSize < 0x80000000ull && alloc > cardSize) {
        SysDebugPrintf(KELDA4_DBG_ERR,
                       "OemFmKelda4ReadDir: skip due to invalid allocatedSize(%u)\n", alloc);
        bad = TRUE;
      } else if (st.st_size > 0x80000000u) {
        SysDebugPrintf(KELDA4_DBG_ERR,
                       "OemFmKelda4ReadDir: skip due to huge(over 2GB)\t fileSize(%u)\n",
                       st.st_size);
        bad = TRUE;
      }
    }
    if (bad) {
      // The count starts at zero in each call, so it measures bad entries met in one search for a
      // good one, not over the whole listing. Reaching the limit ends the search, so a badly
      // damaged directory cannot keep the loop running through garbage. Entries skipped by name or
      // by date do not count.
      if (++invalid >= KELDA4_READDIR_INVALID_MAX) {
        SysDebugPrintf(KELDA4_DBG_ERR,
                       "OemFmKelda4ReadDir : INVALID entry informaion. FAT corrupted. \n");
        break;
      }
      continue;
    }
    // Both dates must be null for the entry to be dropped. A real date has at least month 1 and
    // day 1: 1980-01-01 packs to 0x0021 in the upper half, which is not zero. The ".." entry is
    // exempt, so subdirectory listings keep it even without dates.
    if (bCard && strcmp(name, "..") != 0 && OemFmKelda4IsNullDate(st.st_ctime) &&
        OemFmKelda4IsNullDate(st.st_mtime)) {
      SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4ReadDir: skip due to invalid year(%u-%u-%u)(%s)\n",
                     1980u, 0u, 0u, name);
      continue;
    }
    memset(pEntry, 0, sizeof(*pEntry));
    pEntry->type = bDir ? FM_DIR_TYPE : FM_FILE_TYPE;
    // Each size and name is stored in two fields of the entry, which must stay equal; directories
    // report zero for all sizes.
    pEntry->fileSize = pEntry->oldFileSize = bDir ? 0 : st.st_size;
    pEntry->allocatedSize = pEntry->oldAllocatedSize = alloc;
    pEntry->attribute = __OemFmKelda4AttrFromCore(st.st_mode);
    __OemFmKelda4PackedToDateTime(st.st_ctime, &pEntry->dt);
    __OemFmKelda4PackedToDateTime(st.st_mtime, &pEntry->stModifiedDataTime);
    pEntry->u64EntryUniqID = __OemFmKelda4UniqueId(&st);
    AcStrcpy(pEntry->szName, name);
    AcStrcpy(pEntry->szDummy, name);
    return TRUE;
  }
  // Reached at the end of the directory, on a core error and after too many bad entries. Each
  // branch below sets the last error after the conversion, so the caller sees either
  // FMERR_MEDIA_EJECTED or FMERR_EOF.
  INT32 err = kelda4_err_get_errno();
  if (err != 0) OemFmKelda4ConvertErrorCode(-1);
  if (bCard && (err == KELDA4_ENODEV || err == KELDA4_ENOMEDIA)) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4ReadDir : T-Flash is not exist. dir(oem %d) kelda4 error(%d).\n", dd,
                   err);
    SysSetLastError(FMERR_MEDIA_EJECTED);
  } else if (bCard && !__OemFmKelda4IsMmcReady()) {
    SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4ReadDir : T-Flash is not exist. dir(oem %d).\n", dd);
    SysSetLastError(FMERR_MEDIA_EJECTED);
  } else {
    SysSetLastError(FMERR_EOF);
  }
  return FALSE;
}

// ---- Volume statistics -----------------------------------------------------------------------
BOOL OemFmKelda4GetVolumeStat(FmPartitionType partition, FmVolumeStat* pVolStat) {
  if (!REQUIRE(pVolStat != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  const t_char* vol = __OemFmKelda4GetVolumeName(partition);
  if (vol == nullptr) return FALSE;
  t_statfs sf;
  memset(&sf, 0, sizeof(sf));
  INT32 r = kelda4_statfs(vol, &sf);
  if (r < 0) return OemFmKelda4ConvertErrorCode(r);
  if (partition == FM_PARTITION_REMOVABLE) {
    gstOemKelda4MmcStatFs = sf;
    ASSERT(sf.f_bfree <= sf.f_blocks);
  }
  // The block count is widened before the shift. 0x100000 free blocks of 4096 bytes (12 size bits)
  // make 0x100000000 bytes, which a 32-bit shift would turn into 0. The two Dummy fields keep only
  // the low 32 bits, so volumes of 4 GB or more must be read from the 64-bit fields.
  UINT64 avail = (UINT64)sf.f_bfree << sf.f_bsizebits;
  UINT64 total = (UINT64)sf.f_blocks << sf.f_bsizebits;
  pVolStat->fsType = FM_FS_KELDA4;
  pVolStat->availableSize = avail;
  pVolStat->allocatedSize = total - avail;
  pVolStat->availableSizeDummy = (UINT32)avail;
  pVolStat->allocatedSizeDummy = (UINT32)(total - avail);
  return TRUE;
}

// Returns 0 on failure, with FMERR_DEVICE_ERR when no card is ready. Success also refreshes
// gstOemKelda4MmcStatFs.
UINT32 OemFmKelda4GetExtMemoryClusterSize() {
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4IsMmcReady()) {
    SysSetLastError(FMERR_DEVICE_ERR);
    return 0;
  }
  t_statfs sf;
  INT32 r = kelda4_statfs(K4W("/e/"), &sf);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4GetExtMemoryClusterSize : Fail to get MMC volume informaiotn. \n");
    OemFmKelda4ConvertErrorCode(r);
    return 0;
  }
  gstOemKelda4MmcStatFs = sf;
  return sf.f_bsize;
}

// Works on the volume that holds the given path, and unlike the card version neither requires a
// ready card nor updates the cached statistics. 0 means failure.
UINT32 OemFmKelda4GetVolumeClusterSize(const char* szPathName) {
  if (!REQUIRE(szPathName != NULL)) return 0;
  OemFmKelda4LockScope lock;
  if (!__OemFmKelda4ToWide(szPathName, gwszOemKelda4Path1)) return 0;
  t_statfs sf;
  INT32 r = kelda4_statfs(gwszOemKelda4Path1, &sf);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4GetVolumeClusterSize : Fail to get (%s) volume informaiotn. \n",
                   szPathName);
    OemFmKelda4ConvertErrorCode(r);
    return 0;
  }
  return sf.f_bsize;
}

// ---- Mount and unmount -------------------------------------------------------------------------
// Registers the card device with the core; FALSE (mapped) on failure.
static BOOL OemFmKelda4RegisterMmc(const char* who) {
  t_physical_device_op op;
  memset(&op, 0, sizeof(op));
  INT32 r = kelda4_pdev_mmc_rp_get_op(&op);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR, "%s : cannot get mmc op, result(%d)\n", who, r);
    // The getter hands back its error as a result code, so it is recorded as the core's errno
    // before the conversion. kelda4_pdev_reg below is converted directly.
    kelda4_err_set_errnoEx(r, __FILE__, __LINE__);
    return OemFmKelda4ConvertErrorCode(r);
  }
  r = kelda4_pdev_reg(&op, 1, 1);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR, "%s : failed(%d) to register mmc device\n", who, r);
    return OemFmKelda4ConvertErrorCode(r);
  }
  return TRUE;
}

// Only the card is really mounted here. FM_PARTITION_KELDA4_A succeeds without any work, and other
// partitions fail as unsupported. The card device is registered first, since kelda4_mount names it
// by its device path.
BOOL OemFmKelda4MountVolume(const char*, FmPartitionType partition) {
  OemFmKelda4LockScope lock;
  mmc_device_error_num_reset();
  if (partition == FM_PARTITION_KELDA4_A) return TRUE;
  if (partition != FM_PARTITION_REMOVABLE) {
    kelda4_err_set_errnoEx(KELDA4_ENOSUPPORT, __FILE__, __LINE__);
    return OemFmKelda4ConvertErrorCode(KELDA4_ENOSUPPORT);
  }
  if (!OemFmKelda4RegisterMmc("OemFmKelda4MountVolume")) return FALSE;
  INT32 r = kelda4_mount(K4W("/dev/mmc0"), K4W("/e/"), K4W("RORIVI"), 32);
  if (r < 0) {
    BOOL ok = OemFmKelda4ConvertErrorCode(r);
    // The conversion has set the last error for the failed mount. It is kept across the
    // unregistering, which could replace it, so that the caller learns why the mount failed.
    UINT32 err = SysGetLastError();
    kelda4_pdev_unreg(K4W("/dev/mmc0"), 1, 1);
    SysSetLastError(err);
    return ok;
  }
  gbOemKelda4MmcMounted = TRUE;
  const t_physical_device_info* info = _Kelda4MmcFormatInfo();
  // The cast keeps the product in 64 bits: 0x800000 sectors of 512 bytes are 0x100000000 bytes,
  // which would be 0 in 32 bits.
  gu64OemKelda4MmcTotalSize = (UINT64)info->dwSectorCount * 512u;
  // Drops the figures of the card mounted before. The statistics call's result is not checked, so
  // mounting succeeds without it.
  memset(&gstOemKelda4MmcStatFs, 0, sizeof(gstOemKelda4MmcStatFs));
  kelda4_statfs(K4W("/e/"), &gstOemKelda4MmcStatFs);
  return TRUE;
}

// The card goes down in a fixed order: buffered writes, file system, mounted flag, device. A
// failed write-out or unmount is only logged, and the card's result depends on the unregistering
// alone. Other volumes get just the forced unmount.
BOOL OemFmKelda4UnmountVolume(const char*, FmPartitionType partition) {
  OemFmKelda4LockScope lock;
  if (partition == FM_PARTITION_REMOVABLE) {
    // Buffered card writes were reported successful: they are written out
    // before the volume goes (those that cannot be are lost with a log).
    for (int i = 0; i < FM_KELDA4_AWB_ENTRY_MAX; ++i) {
      // The entries are logged before __AWBUnmountAll, while their paths and file handles can
      // still be read.
      const FmKelda4AWBEntry* e = __AWBGetEntry(i);
      if (e != nullptr && e->bUsed)
        SysDebugPrintf(KELDA4_DBG,
                       "OemFmKelda4UnmountVolume : MMC is unMounted. AWB is free. (%s) hFile(%d) "
                       "index(%d) \n",
                       e->szPathName, (int)e->hFile, i);
    }
    INT32 awb = __AWBUnmountAll();
    if (awb != 0)
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4UnmountVolume : MMC is unMounted. AWB is free. write-out "
                     "failed(%d)\n",
                     awb);
    INT32 r = kelda4_umount2(K4W("/e/"), KELDA4_UMOUNT_FORCE);
    if (r < 0)
      SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4UnmountVolume : failed(%d) to kelda4_umount\n", r);
    // Cleared whatever the unmount returned, so from here on __OemFmKelda4IsMmcReady answers
    // FALSE.
    gbOemKelda4MmcMounted = FALSE;
    r = kelda4_pdev_unreg(K4W("/dev/mmc0"), 1, 1);
    BOOL ok = TRUE;
    if (r < 0) {
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4UnmountVolume : failed(%d) to unregister mmc device\n", r);
      ok = OemFmKelda4ConvertErrorCode(r);
    }
    mmc_device_error_num_reset();
    return ok;
  }
  const t_char* vol = __OemFmKelda4GetVolumeName(partition);
  if (vol == nullptr) return FALSE;
  INT32 r = kelda4_umount2(vol, KELDA4_UMOUNT_FORCE);
  return r >= 0 ? TRUE : OemFmKelda4ConvertErrorCode(r);
}

// ---- Labels
// --------------------------------------------------------------------------------------
BOOL OemFmKelda4GetVolumeLabel(FmPartitionType partition, char* szLabel) {
  if (!REQUIRE(szLabel != NULL)) return FALSE;
  OemFmKelda4LockScope lock;
  // The caller's buffer must hold at least 12 bytes: eleven label characters and the terminator.
  // It is cleared first, so a failure leaves an empty string.
  memset(szLabel, 0, 12);
  const t_char* vol = __OemFmKelda4GetVolumeName(partition);
  if (vol == nullptr) return FALSE;
  INT32 r = kelda4_get_vol_label(vol, szLabel);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4GetVolumeLabel : Failed to get volume lable\n");
    return OemFmKelda4ConvertErrorCode(r);
  }
  szLabel[11] = 0;
  // The padding blanks are cut from the end, so "MUSIC      " becomes "MUSIC". The standard text
  // for an unnamed volume is returned with its four trailing blanks, so callers must compare
  // against the padded form.
  if (strcmp(szLabel, "NO NAME    ") != 0)
    for (int i = 10; i >= 0 && szLabel[i] == ' '; --i) szLabel[i] = 0;
  return TRUE;
}

// Accepts labels of 1 to 11 characters. The current label is read first, and an equal one returns
// TRUE without writing to the medium.
BOOL OemFmKelda4SetVolumeLabel(FmPartitionType partition, const char* szLabel) {
  if (szLabel == nullptr || szLabel[0] == 0 || strlen(szLabel) >= 12) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmSetVolumeLabel : NULL character or more than 11 characters are not "
                   "allowed\n");
    return FALSE;
  }
  OemFmKelda4LockScope lock;
  const t_char* vol = __OemFmKelda4GetVolumeName(partition);
  if (vol == nullptr) return FALSE;
  char now[12];
  // OemFmKelda4GetVolumeLabel takes the port's lock again while it is held here, so the lock must
  // allow the same thread to enter twice.
  if (!OemFmKelda4GetVolumeLabel(partition, now)) {
    SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4SetVolumeLabel : Failed to get volume lable\n");
    return FALSE;
  }
  if (strcmp(now, szLabel) == 0) {
    SysDebugPrintf(KELDA4_DBG,
                   "OemFmKelda4SetVolumeLabel : Trying to write same volume lable, return "
                   "SUCCESS\n");
    return TRUE;
  }
  // A FAT label is eleven bytes padded with blanks; the core gets it that way.
  char padded[12];
  memset(padded, ' ', 11);
  // "MUSIC" overwrites the first five of the eleven blanks and leaves six as padding. The length
  // check at the top keeps this copy inside the buffer.
  memcpy(padded, szLabel, strlen(szLabel));
  padded[11] = 0;
  INT32 r = kelda4_set_vol_label(vol, padded);
  if (r < 0) {
    SysDebugPrintf(KELDA4_DBG_ERR, "OemFmSetVolumeLabel : Failed to set volume lable\n");
    return OemFmKelda4ConvertErrorCode(r);
  }
  char back[12];
  // Reading back is only a check for the log. The write has already been accepted, so a mismatch
  // does not change the result, and any last error the check left is cleared below.
  if (!OemFmKelda4GetVolumeLabel(partition, back) || strcmp(back, szLabel) != 0)
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "OemFmKelda4SetVolumeLabel : Afer setting volume label, failed to get volume "
                   "lable back\n");
  SysSetLastError(0);
  return TRUE;
}

// ---- Format
// ----------------------------------------------------------------------------------------
static void OemFmKelda4NotifyBootMgr(HEventHandler h, UINT16 nType) {
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.notify.type = EV_NOTIFY;
  ev.notify.hDestEventHandler = h;
  ev.notify.nType = nType;
  WmSendEvent(&ev);
}

// Takes the main volume down and builds it up again: unmount, unregister the device, format the
// translation layer, start the core, register, format the FAT, mount. The translation layer is
// formatted only after the device above it is unregistered. A failed unmount is logged and
// formatting goes on; the steps from the translation layer onward end the function when they fail.
static BOOL OemFmKelda4FormatMain() {
  INT32 r = kelda4_umount(K4W("/a/"));
  if (r < 0) {
    // Core calls report errors in two ways: a value below -1 is the error itself, while -1 means
    // that the reason is in errno.
    INT32 err = r < -1 ? r : kelda4_err_get_errno();
    if (err == KELDA4_EINVALID || err == KELDA4_EINIT)
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4FormatVolume : sysstem volume can not be unmounted \n");
    else
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4FormatVolume : Fail to kelda4_unmount the system volume\n");
  }
  kelda4_pdev_unreg(K4W("/dev/nf0"), 1, 1);
  r = kelda4_pdev_nand_quorin_stl_format();
  if (r < 0) {
    _SysSaveAssertMsg("OemFmKelda4FormatVolume : Fail to STL_Format, err = %d\n", r);
    ASSERT_TEXT(FALSE, "OemFmKelda4FormatVolume");
    return OemFmKelda4ConvertErrorCode(r);
  }
  r = kelda4_init();
  if (r < 0) {
    INT32 err = r < -1 ? r : kelda4_err_get_errno();
    // The core may already be running when a format is requested, so this answer counts as
    // success.
    if (err != KELDA4_EINITIALIZED) {
      _SysSaveAssertMsg("OemFmKelda4FormatVolume : Fail to initialize KELDA4, err = %d\n", err);
      ASSERT_TEXT(FALSE, "OemFmKelda4FormatVolume");
      return OemFmKelda4ConvertErrorCode(r);
    }
  }
  t_physical_device_op op;
  memset(&op, 0, sizeof(op));
  r = kelda4_pdev_nand_quorin_get_op(&op);
  if (r < 0) {
    _SysSaveAssertMsg("OemFmKelda4FormatVolume : cannot get nand op, err = %d\n", r);
    ASSERT_TEXT(FALSE, "OemFmKelda4FormatVolume");
    kelda4_err_set_errnoEx(r, __FILE__, __LINE__);
    return OemFmKelda4ConvertErrorCode(r);
  }
  r = kelda4_pdev_reg(&op, 1, 1);
  // KELDA4_EBUSY is let through and formatting carries on with the device; any other error ends
  // the function.
  if (r < 0 && kelda4_err_get_errno() != KELDA4_EBUSY) {
    _SysSaveAssertMsg("OemFmKelda4FormatVolume : failed to register nand device, err = %d\n",
                      kelda4_err_get_errno());
    ASSERT_TEXT(FALSE, "OemFmKelda4FormatVolume");
    return OemFmKelda4ConvertErrorCode(r);
  }
  // FAT16 with the engine's default of 4 sectors per cluster covers up to
  // 0x40000 sectors; the translation layer of the full-size NAND partition
  // exports more than that, which the formatter refuses for too many
  // clusters. Above that size the cluster size comes from the same size table
  // the card uses, so the main volume can always be formatted.
  const t_char* fatType = K4W("FAT16");
  UINT32 spc = 0;
  // This is the count NandOpen stored when it last opened the partition, or 0 if it never has. Up
  // to 0x40000, spc stays 0 and the engine picks the cluster size.
  const UINT32 total = _Kelda4GetTotalLogScts();
  if (total > 0x40000 && !__OemFmGetFormatType(total, &fatType, &spc)) return FALSE;
  r = kelda4_format(K4W("/dev/nf0"), K4W("RORIVI"), fatType, spc);
  if (r < 0) {
    _SysSaveAssertMsg("OemFmKelda4FormatVolume : Fail to kelda4_format, err = %d\n",
                      kelda4_err_get_errno());
    ASSERT_TEXT(FALSE, "OemFmKelda4FormatVolume");
    return OemFmKelda4ConvertErrorCode(r);
  }
  r = kelda4_mount(K4W("/dev/nf0"), K4W("/a/"), K4W("RORIVI"), 0);
  if (r < 0) {
    _SysSaveAssertMsg("OemFmKelda4FormatVolume : Fail to kelda4_mount, err = %d\n",
                      kelda4_err_get_errno());
    ASSERT_TEXT(FALSE, "OemFmKelda4FormatVolume");
    return OemFmKelda4ConvertErrorCode(r);
  }
  return TRUE;
}

// The card volume's slot in the file manager's mount table, -1 for none.
static int OemFmKelda4CardVolume() {
  for (int v = 0; v < FM_VOL_COUNT_MAX; ++v)
    if (fileMgr.bMountVol[v] && fileMgr.systemType[v] == FM_FS_KELDA4 &&
        fileMgr.partitionType[v] == FM_PARTITION_REMOVABLE)
      return v;
  return -1;
}

// Unmounts the card through the file manager, formats it on a temporarily registered device, then
// mounts it through the file manager again, so that the mount table follows the change.
static BOOL OemFmKelda4FormatCard() {
  HEventHandler hBoot = WmGetEventHandlerByName("BootMgr");
  int v = OemFmKelda4CardVolume();
  if (v >= 0) FmUnmountVolume(v, FM_PARTITION_REMOVABLE);
  FmRemoveDir("/Mount/Mmc");
  if (!OemFmKelda4RegisterMmc("__OemFmKelda4FormatExternalMemory")) return FALSE;
  const t_physical_device_info* info = _Kelda4MmcFormatInfo();
  const t_char* fatType = nullptr;
  UINT32 spc = 0;
  INT32 r = -1;
  BOOL sized = __OemFmGetFormatType(info->dwSectorCount, &fatType, &spc);
  if (sized) {
    r = kelda4_format(K4W("/dev/mmc0"), K4W("RORIVI"), fatType, spc);
    // Index 3 is the first digit of the type: '1' in "FAT16", '3' in "FAT32". The second attempt
    // is thus made only when FAT16 was refused with KELDA4_EINVALID; a FAT32 refusal or another
    // error goes straight to the failure path.
    if (r < 0 && kelda4_err_get_errno() == KELDA4_EINVALID && fatType[3] == '1') {
      // At the top of the FAT16 range the table's cluster size leaves more
      // clusters than FAT16 can address; such a card gets the first FAT32
      // layout instead of no file system at all.
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4FormatVolume : FAT16 with %u sectors per cluster does not fit "
                     "%u sectors, FAT32 with 8 used\n",
                     spc, info->dwSectorCount);
      fatType = K4W("FAT32");
      spc = 8;
      r = kelda4_format(K4W("/dev/mmc0"), K4W("RORIVI"), fatType, spc);
    }
    if (r >= 0) {
      // The registration served the formatting only. OemFmKelda4MountVolume registers the card
      // device itself, so this one is removed before the remount.
      kelda4_pdev_unreg(K4W("/dev/mmc0"), 1, 1);
      FmCreateDir("/Mount/Mmc");
      int vol = -1;
      if (!FmMountVolume("/Mount/Mmc", "/e", FM_FS_KELDA4, FM_PARTITION_REMOVABLE, &vol)) {
        UINT32 e = SysGetLastError();
        SysDebugPrintf(KELDA4_DBG_ERR,
                       "OemFmKelda4FormatVolume : Fail to mount MMC. Error = %d(0x%x)\n", (int)e,
                       e);
        return FALSE;
      }
      BOOL fat32 = fatType[3] == '3';
      OemFmKelda4ReportPhoneStatus(KELDA4_PS_EXTSTORAGETYPE, fat32 ? KELDA4_PSV_MMC_INSERTED_FAT32
                                                                   : KELDA4_PSV_MMC_INSERTED_FAT16);
      if (hBoot != INVALID_HOBJ)
        OemFmKelda4NotifyBootMgr(hBoot, KELDA4_NOTIFY_MMC_FORMATTED);
      else
        SysDebugPrintf(KELDA4_DBG, "OemFmKelda4FormatVolume: Not ready yet, thus skipped\n");
      SysSetLastError(0);
      return TRUE;
    }
  }
  // Read before the device is unregistered, which could change errno. It is set again at the end
  // so that the conversion reports the formatting error. Without a layout for the card's size
  // nothing was formatted, and errno has no meaning here.
  INT32 err = sized ? kelda4_err_get_errno() : 0;
  SysDebugPrintf(KELDA4_DBG_ERR, "OemFmKelda4FormatVolume : Fail to format MMC. Error = %d(0x%x)\n",
                 (int)err, (UINT32)err);
  kelda4_pdev_unreg(K4W("/dev/mmc0"), 1, 1);
  if (hBoot != INVALID_HOBJ) {
    // A failed format sends two events in this order, the failure and then the same event that
    // ends a successful format.
    OemFmKelda4NotifyBootMgr(hBoot, KELDA4_NOTIFY_MMC_FORMAT_FAILED);
    OemFmKelda4NotifyBootMgr(hBoot, KELDA4_NOTIFY_MMC_FORMATTED);
  } else {
    SysDebugPrintf(KELDA4_DBG, "OemFmKelda4FormatVolume: Not ready yet, thus skipped\n");
  }
  if (!sized) {
    SysSetLastError(FMERR_FORMAT_ERR);
    return FALSE;
  }
  kelda4_err_set_errnoEx(err, __FILE__, __LINE__);
  return OemFmKelda4ConvertErrorCode(r);
}

BOOL OemFmKelda4FormatVolume(FmPartitionType partition) {
  // Formatting can be asked for before the port has its mutex. A negative handle means none yet:
  // it is looked up by name first, so an existing mutex is shared, and created only if there is
  // none. This has to come before the lock scope below, which needs it.
  if (ghOemKelda4Mutex < 0) {
    ghOemKelda4Mutex = OsGetMutexByName("OemKELDA4Mutex");
    if (ghOemKelda4Mutex < 0) ghOemKelda4Mutex = OsCreateMutexEx("OemKELDA4Mutex", MID_FILEMGR);
  }
  OemFmKelda4LockScope lock;
  if (partition == FM_PARTITION_KELDA4_A) return OemFmKelda4FormatMain();
  if (partition == FM_PARTITION_REMOVABLE) return OemFmKelda4FormatCard();
  return TRUE;
}

// ---- Control
// --------------------------------------------------------------------------------------
INT32 OemFmKelda4IoCtl(const char* szDevName, FmIoctlCommand cmd, void* pBuffer) {
  OemFmKelda4LockScope lock;
  if (cmd == FM_IOCTL_CMD_GET_STAT) {
    const t_char* dev = __OemFmKelda4GetStorageDeviceName(szDevName);
    t_physical_device_info info;
    memset(&info, 0, sizeof(info));
    // An unknown device name is treated like a failed call: r becomes -1 and KELDA4_ENODEV is
    // recorded, so one path logs and converts both cases.
    INT32 r = dev ? kelda4_ioctl(dev, KELDA4_IOCTL_PDEV_STAT, &info) : -1;
    if (r < 0) {
      if (dev == nullptr) kelda4_err_set_errnoEx(KELDA4_ENODEV, __FILE__, __LINE__);
      SysDebugPrintf(KELDA4_DBG_ERR,
                     "OemFmKelda4IoCtl : KELDA4_IOCTL_PDEV_STAT failed device(%s), error(%d)\n",
                     szDevName ? szDevName : "", kelda4_err_get_errno());
      return OemFmKelda4ConvertErrorCode(r);
    }
    // A null buffer is accepted; the call then only tells whether the device answers.
    if (pBuffer != nullptr) {
      FmIoctlDevStat* s = static_cast<FmIoctlDevStat*>(pBuffer);
      s->uTotalSector = info.dwSectorCount;
      s->uSectorSize = info.dwSectorSize;
      // In bytes. For the NAND device NandOpen sets 512-byte sectors and one sector per page,
      // which gives 512.
      s->uAllocationBlockSize = info.dwSectorSize * info.dwPageSizeInSector;
    }
    return OemFmKelda4ConvertErrorCode(0);
  }
  // FM_IOCTL_CMD_FDISK is only kept out of the log. Like the other commands that reach this point,
  // it fails as unsupported.
  if (cmd != FM_IOCTL_CMD_FDISK)
    SysDebugPrintf(KELDA4_DBG, "OemFmKelda4IoCtl : called. device(%s), command(%d)\n",
                   szDevName ? szDevName : "", (int)cmd);
  SysSetLastError(FMERR_NOT_SUPPORTED);
  return FALSE;
}

// ---- Storage table
// -----------------------------------------------------------------------------------
// The row of a partition in the volume manager's storage table, and the
// sectors the partitions before it on its storage take.
static const FmVolPartParam* OemFmKelda4StorageRow(FmPartitionType partition, UINT32* pBefore) {
  // Both loops are limited by the array sizes as well as by the stored counts, so a count that is
  // too large cannot lead past the table.
  for (UINT32 s = 0; s < gstStorageInfo.uTotalStorageNum && s < (UINT32)FM_VOL_STORAGE_NUM_MAX;
       ++s) {
    const FmVolPI& storage = gstStorageInfo.stPartitionInfo[s];
    UINT32 before = 0;
    for (UINT32 p = 0; p < storage.uTotalPartNum && p < (UINT32)FM_VOL_PARTITION_NUM_MAX; ++p) {
      const FmVolPartParam& part = storage.stMBRParam[p];
      if (part.partitionType == (UINT8)partition) {
        if (pBefore) *pBefore = before;
        return &part;
      }
      // With rows of 1000 and 2000 sectors ahead of it, the third partition gets 3000. A row whose
      // size is 0 adds nothing.
      before += part.uTotalSectorNum;
    }
  }
  return nullptr;
}

// A row with a size answers directly. A size of 0 means the rest of the device, which is asked for
// its sector count. The result is 0 when there is no row, no device name or no answer from the
// device.
UINT32 __OemKelda4GetTotalSectorCount(FmPartitionType partition) {
  UINT32 before = 0;
  const FmVolPartParam* p = OemFmKelda4StorageRow(partition, &before);
  if (p == nullptr) return 0;
  if (p->uTotalSectorNum != 0) return p->uTotalSectorNum;
  const t_char* dev = __OemFmKelda4GetDeviceName(partition);
  t_physical_device_info info;
  memset(&info, 0, sizeof(info));
  if (dev == nullptr || kelda4_ioctl(dev, KELDA4_IOCTL_PDEV_STAT, &info) < 0) return 0;
  // One sector is taken off besides the partitions ahead: a device of 100000 sectors with 2000
  // before this partition leaves 97999. The comparison below keeps the unsigned subtraction from
  // wrapping on a smaller device.
  UINT32 less = 1 + before;
  return info.dwSectorCount > less ? info.dwSectorCount - less : 0;
}

// A partition missing from the storage table counts as not being a UMS partition.
BOOL __OemKelda4IsUMSPartition(FmPartitionType partition) {
  const FmVolPartParam* p = OemFmKelda4StorageRow(partition, nullptr);
  return p != nullptr && p->bUMSPartition;
}
