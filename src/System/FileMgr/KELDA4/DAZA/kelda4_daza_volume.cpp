// DAZA volume: registration of the engine as "RORIVI", boot-sector reading
// and the geometry derived from it, mount and unmount, volume statistics,
// the volume controls and the format request.
//
// Mount reads and checks the boot sector (and FSInfo on FAT32), builds the
// root entry and fills the volume's operation record. Unmount writes the
// volume's caches back (and, on FAT32, the free count and next-free hint
// into FSInfo) and reports a failure to write them, so that a caller never
// loses dirty data to a "successful" unmount.
// Relies on the volume manager, the logical devices, the block and FAT
// caches, the private stack and the journal start.
#include <cstring>

#include "kelda4_daza_journal.h"

namespace {
t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }

const t_char kRorivi[] = {'R', 'O', 'R', 'I', 'V', 'I', 0};
const t_char kFat12[] = {'F', 'A', 'T', '1', '2', 0};
const t_char kFat16[] = {'F', 'A', 'T', '1', '6', 0};
const t_char kFat32[] = {'F', 'A', 'T', '3', '2', 0};

// Here p is the start of the sector and needs 36 readable bytes. Fields such as those at 11, 17
// and 19 lie at odd offsets, so the little-endian helpers assemble them.
void CopyCommon(const UINT8* p, t_boot_sector_common* c) {
  std::memcpy(c->sJmpBoot, p, 3);
  std::memcpy(c->sOemName, p + 3, 8);
  c->wBytesPerSec = kelda4_le16(p + 11);
  c->bSectorsPerClus = p[13];
  c->wRsvdSecCnt = kelda4_le16(p + 14);
  c->bNumFATs = p[16];
  c->wRootEntCnt = kelda4_le16(p + 17);
  c->wTotSec16 = kelda4_le16(p + 19);
  c->bMedia = p[21];
  c->wFATSz16 = kelda4_le16(p + 22);
  c->wSecPerTrack = kelda4_le16(p + 24);
  c->wNumHeads = kelda4_le16(p + 26);
  c->dwHiddSec = kelda4_le32(p + 28);
  c->dwTotSec32 = kelda4_le32(p + 32);
}

// Offsets count from the start of the sector, as in CopyCommon. CopyVolumeInfo instead takes a
// pointer to the block itself, because its place depends on the layout.
void Copy32(const UINT8* p, t_boot_sector_32ext* e) {
  e->dwFATSz32 = kelda4_le32(p + 36);
  e->wExtFlags = kelda4_le16(p + 40);
  e->wFSVer = kelda4_le16(p + 42);
  e->dwRootClus = kelda4_le32(p + 44);
  e->wFSInfo = kelda4_le16(p + 48);
  e->wBkBootSec = kelda4_le16(p + 50);
  std::memcpy(e->sReserved, p + 52, 12);
}

void CopyVolumeInfo(const UINT8* p, t_volume_info* vi) {
  vi->bDrvNum = p[0];
  vi->bReserved1 = p[1];
  vi->bBootSig = p[2];
  std::memcpy(vi->dwVolID, p + 3, 4);
  std::memcpy(vi->sVolLab, p + 7, 11);
  std::memcpy(vi->sFileSysType, p + 18, 8);
}

// Checks that the volume's devices are there and still the same medium.
INT32 CheckDevices(t_volume_table_entry* v, INT32 inactive) {
  UINT16 d = v->stBootRecord.wDevId;
  // The caller picks the code for an absent device: the boot-sector read passes KELDA4_ENODEV,
  // statfs passes KELDA4_ENOENT. A changed medium gives KELDA4_EEJECT to both.
  if (d >= kelda4_ldev_count || !stLDev[d].bActive) return inactive;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(d);
  if (p == nullptr || !p->bActive) return inactive;
  if (stLDev[d].wTimeStamp != p->wTimeStamp) return KELDA4_EEJECT;
  return 0;
}

// Fills the volume's root row from the derived geometry, so kelda4_fs_daza_read_bpb must have
// succeeded first. A volume without a root row is accepted and left as it is.
INT32 BuildRoot(t_volume_table_entry* v) {
  t_file_table_entry* r = v->pstRoot;
  if (r == nullptr) return 0;
  t_daza_boot_record* br = BR(v);
  std::memset(r, 0, sizeof *r);
  r->wVolId = v->wVolId;
  r->dwCount = 1;
  r->dwEntryOffset = 0;
  r->dwParent = DAZA_ROOT_ID;
  r->dwSize = 0;
  r->dwFlags = 0x48;
  r->dwAttribute = 0x16;
  r->sName.str[0] = '/';
  r->sName.length = 1;
  r->sName.length_oem = 1;
  // This is 0 on FAT12 and FAT16, where kelda4_fs_daza_read_bpb clears the root cluster because
  // the root lies in a fixed area and not in a cluster chain.
  r->dwMe = br->dwRootCluster;
  t_list_init(&r->stList);
  t_list_init(&r->stListBCE);
  t_daza_file_table_entry& u = r->u;
  // Data clusters are numbered from 2, so the value 1 can mark the root's parent without matching
  // a real cluster.
  u.dwParentFirstCluster = u.dwParentClusterStart = u.dwParentClusterEnd = DAZA_ROOT_ID;
  // The entry keeps a cluster number in two halves: 0x00012345 becomes 0x0001 here and 0x2345 in
  // the low field.
  u.stDir.wDir_FstClusHi = static_cast<UINT16>(br->dwRootCluster >> 16);
  u.stDir.wDir_FstClusLo = static_cast<UINT16>(br->dwRootCluster);
  u.dwCluster = br->dwRootCluster;
  u.sShortName[0] = '/';
  std::memcpy(u.sShortNameDos, "/          ", 11);
  std::memset(u.stDir.sDir_Name, ' ', 11);
  u.stDir.sDir_Name[0] = '/';
  u.stDir.cDir_Attr = 0x10;
  UINT16 date = 0, time = 0;
  // A FAT root directory has no entry of its own to read stamps from, so it gets the time at which
  // this row is built.
  kelda4_get_time(&date, &time, nullptr);
  u.stDir.wDir_CrtDate = u.stDir.wDir_WrtDate = u.stDir.wDir_LstAccDate = date;
  u.stDir.wDir_CrtTime = u.stDir.wDir_WrtTime = time;
  return 0;
}
}  // namespace

void kelda4_fs_daza_fill_operations(t_filesystem_operation* op);

INT32 kelda4_fs_daza_init() {
  if (kelda4_pcm_init() < 0) return KELDA4_EPANIC;
  kelda4_fs_daza_log_reset_last();
  t_filesystem_table_entry e;
  // Callbacks not set below stay null.
  std::memset(&e, 0, sizeof e);
  kelda4_wcscpy(e.sFilesystemName, kRorivi);
  e.pfReadBootRecord = kelda4_fs_daza_read_boot_record;
  e.pfFormat = kelda4_fs_daza_format;
  e.pfFormatEx = kelda4_fs_daza_format_ex;
  e.pfChkdsk = kelda4_fs_daza_chkdsk;
  e.pfReadBootRecordInfo = kelda4_fs_daza_read_boot_record_info;
  if (kelda4_vm_register_filesystem(&e) < 0) return KELDA4_EPANIC;
  return 0;
}

// Resets the volume's record, reads sector 0 and derives the geometry, both for a mount and for an
// information request. Once the buffer is taken, failures travel in r to the single exit, so that
// the private stack gets its buffer back; keep early returns above that point.
INT32 kelda4_fs_daza_read_bpb(t_volume_table_entry* v) {
  t_boot_record& rec = v->stBootRecord;
  rec.dwMagic = DAZA_VOLUME_SIG;
  rec.dwCount = 0;
  t_list_init(&rec.o_files);
  t_daza_boot_record* br = BR(v);
  std::memset(br, 0, sizeof *br);
  INT32 r = CheckDevices(v, KELDA4_ENODEV);
  if (r < 0) return r;
  UINT8* buf = static_cast<UINT8*>(_ess_pstack_get(KELDA4_SECTOR_SIZE, 0));
  if (buf == nullptr) return KELDA4_ENOMEM;
  UINT16 d = rec.wDevId;
  r = kelda4_ddm_read_sector(d, 0, buf, 1);
  // The read returns the number of sectors it got, so anything but 1 is a failure even when it is
  // not negative.
  if (r >= 0 && r != 1) r = KELDA4_EIO;
  if (r >= 0 && kelda4_fs_check_fat_bpb(buf) != 0) r = KELDA4_EINVALID;
  if (r >= 0) {
    CopyCommon(buf, &br->stBootSector);
    const t_boot_sector_common& c = br->stBootSector;
    // This only decides where the fields lie in the sector. The FAT type is chosen further down
    // from the cluster count, and the two are separate tests.
    bool fat32Layout = c.wFATSz16 == 0;
    if (fat32Layout) {
      Copy32(buf, &br->stBootSector32);
      CopyVolumeInfo(buf + 64, &br->stVolumeInfo);
    } else {
      CopyVolumeInfo(buf + 36, &br->stVolumeInfo);
    }
    br->dwVolumeSig = DAZA_VOLUME_SIG;
    br->dwSectorSize = c.wBytesPerSec;
    br->dwSectorSizeBits = kelda4_log2(c.wBytesPerSec);
    // The masks and shifts derived here hold only for powers of two.
    br->dwSectorSizeMask = c.wBytesPerSec - 1;
    // Device sectors in one volume sector: 2048-byte volume sectors on 512-byte device sectors
    // give 4, with 2 as the shift.
    br->dwHW_SectorCount = c.wBytesPerSec / KELDA4_SECTOR_SIZE;
    br->dwHW_SectorCountBits = kelda4_log2(br->dwHW_SectorCount);
    br->dwClusterSize = c.bSectorsPerClus;
    br->dwClusterSizeBits = kelda4_log2(c.bSectorsPerClus);
    // With 4 sectors of 512 bytes a cluster has 2048 bytes, the shift is 2 + 9 = 11 and the mask
    // is 2047.
    br->dwClusterSizeByte = br->dwClusterSize * br->dwSectorSize;
    br->dwClusterSizeByteBits = br->dwClusterSizeBits + br->dwSectorSizeBits;
    br->dwClusterSizeMask = br->dwClusterSizeByte - 1;
    rec.dwBlockSize = br->dwClusterSizeByte;
    rec.dwBlockSizeBits = br->dwClusterSizeByteBits;
    br->dwNumFATs = c.bNumFATs;
    br->dwReservedSectors = c.wRsvdSecCnt;
    br->dwRootEntryCount = c.wRootEntCnt;
    // Rounded up to whole sectors: 1024 entries of 32 bytes fill 64 sectors of 512 bytes, and 0
    // entries give 0 sectors.
    br->dwRootSectors = (br->dwRootEntryCount * 32 + br->dwSectorSize - 1) / br->dwSectorSize;
    br->dwFATSz = c.wFATSz16 ? c.wFATSz16 : kelda4_le32(buf + 36);
    UINT32 total = c.wTotSec16 ? c.wTotSec16 : c.dwTotSec32;
    // Summed in 64 bits, since a large FAT size times the number of FATs would wrap in 32 bits and
    // pass the test against the total.
    UINT64 meta = static_cast<UINT64>(br->dwReservedSectors) +
                  static_cast<UINT64>(br->dwFATSz) * br->dwNumFATs + br->dwRootSectors;
    // A crafted card must not make the cluster count wrap: the reserved
    // region holds at least the boot sector, the metadata must fit in the
    // total, and the FAT must have an entry for every data cluster.
    if (br->dwReservedSectors < 1 || br->dwFATSz == 0 || meta >= total) r = KELDA4_EINVALID;
    // Sectors that do not fill a cluster are dropped. With 8192 sectors in all, 1 reserved, two
    // FATs of 8, 32 root sectors and 4 sectors per cluster, meta is 49 and (8192 - 49) >> 2 gives
    // 2035 clusters.
    br->dwDataClusterCount =
        r >= 0 ? static_cast<UINT32>((total - meta) >> br->dwClusterSizeBits) : 0;
    if (r >= 0 && br->dwDataClusterCount == 0) r = KELDA4_EINVALID;
    if (r >= 0) {
      // The first two FAT entries belong to no data cluster, hence the 2. FAT12 packs an entry
      // into one and a half bytes, rounded up: 2035 clusters need (2037 * 3 + 1) / 2 = 3056 bytes,
      // which 8 sectors of 512 hold.
      UINT64 entries = static_cast<UINT64>(br->dwDataClusterCount) + 2;
      UINT64 need = br->dwDataClusterCount < 4085
                        ? (entries * 3 + 1) / 2
                        : entries * (br->dwDataClusterCount > 65524 ? 4 : 2);
      if (static_cast<UINT64>(br->dwFATSz) * br->dwSectorSize < need) r = KELDA4_EINVALID;
    }
    // The count alone decides: up to 4084 clusters is FAT12, 4085 to 65524 is FAT16, and more is
    // FAT32. The size check above uses the same limits, so change both together.
    if (br->dwDataClusterCount < 4085)
      br->enuFAT_Type = enuDAZA12;
    else if (br->dwDataClusterCount > 65524)
      br->enuFAT_Type = enuDAZA32;
    else
      br->enuFAT_Type = enuDAZA16;
    br->dwRootCluster = br->stBootSector32.dwRootClus;
    // For the 8192-sector example this is 2 * 8 + 1 - 1 = 16, and the data starts at 16 + 1 + 32 =
    // 49, the same value as meta.
    br->dwLastFATSector = br->dwNumFATs * br->dwFATSz + br->dwReservedSectors - 1;
    br->dwFirstDataSector = br->dwLastFATSector + 1 + br->dwRootSectors;
    br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
    br->dwFSI_NxtFree = 2;
    br->dwFSI_FreeCountOnDisk = DAZA_FREE_COUNT_INVALID;
    br->dwFSI_NxtFreeOnDisk = 0;
    if (br->enuFAT_Type == enuDAZA32) {
      rec.dwMaxFileSize = 0x7FFFFFFF;
      br->dwEOC = DAZA32_EOC;
      if (br->stBootSector32.wFSVer != 0) r = KELDA4_EINVALID;
      if (r >= 0) {
        // wFSInfo counts volume sectors, while the device read counts hardware sectors: sector 1
        // of a volume with 2048-byte sectors is hardware sector 4 when those have 512 bytes.
        UINT32 fsi = static_cast<UINT32>(br->stBootSector32.wFSInfo) << br->dwHW_SectorCountBits;
        // This overwrites the boot sector in buf, so whatever is needed from it must be taken
        // before this point.
        r = kelda4_ddm_read_sector(d, fsi, buf, 1);
        if (r >= 0 && r != 1) r = KELDA4_EIO;
      }
      if (r >= 0 && (kelda4_le32(buf) != FSI_LEAD_SIG || kelda4_le32(buf + 484) != FSI_STRUC_SIG ||
                     kelda4_le32(buf + 508) != FSI_TRAIL_SIG))
        r = KELDA4_EINVALID;
      if (r >= 0) {
        UINT32 fc = kelda4_le32(buf + FSI_OFFSET_FREE_COUNT);
        UINT32 nf = kelda4_le32(buf + FSI_OFFSET_NXT_FREE);
        // The hint is used only when the stored free count is plausible; otherwise the search
        // starts at cluster 2. The stored count itself goes only into the on-disk copy, and
        // dwFSI_FreeCount stays invalid.
        br->dwFSI_NxtFree =
            (fc != DAZA_FREE_COUNT_INVALID && fc <= br->dwDataClusterCount) ? nf : 2;
        br->dwFSI_FreeCountOnDisk = fc;
        br->dwFSI_NxtFreeOnDisk = nf;
      }
    } else {
      // A volume with the FAT32 layout but few clusters has filled these fields, and they must not
      // be used for a FAT12 or FAT16 volume.
      std::memset(&br->stBootSector32, 0, sizeof br->stBootSector32);
      br->dwRootCluster = 0;
      if (br->enuFAT_Type == enuDAZA16) {
        rec.dwMaxFileSize = 0x7FFFFFFF;
        br->dwEOC = DAZA16_EOC;
      } else {
        rec.dwMaxFileSize = 0x0FF40000;
        br->dwEOC = DAZA12_EOC;
      }
    }
    if (r >= 0) {
      // A file cannot outgrow the data area: 2035 clusters of 2048 bytes lower the limit to
      // 4167680. The product is 64 bits wide, and one too large for 32 bits leaves the type's
      // limit in force.
      UINT64 limit = static_cast<UINT64>(br->dwDataClusterCount) * br->dwClusterSizeByte;
      if (limit <= 0xFFFFFFFFull && limit < rec.dwMaxFileSize)
        rec.dwMaxFileSize = static_cast<UINT32>(limit);
      // A FAT32 root is a cluster chain, so its cluster number is turned into a sector; cluster 2
      // is the first data sector. The fixed root follows directly after the last FAT.
      br->dwFirstRootSector =
          br->enuFAT_Type == enuDAZA32
              ? ((br->dwRootCluster - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector
              : br->dwLastFATSector + 1;
      br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
      // Until here r holds the sector count of the last read, which callers should not see.
      r = 0;
    }
  }
  _ess_pstack_put(buf, KELDA4_SECTOR_SIZE);
  return r;
}

// Mounts in a fixed order: geometry, root row and operations are in place before the journal
// starts, because the journal start is given this volume row to work on.
INT32 kelda4_fs_daza_read_boot_record(t_volume_table_entry* v, UINT32 dwFlag) {
  INT32 r = kelda4_fs_daza_read_bpb(v);
  if (r < 0) return r;
  v->dwRefCount = 0;
  v->wDummy = 0;
  v->stBootRecord.dwFlags = 0;
  v->stBootRecord.dwMagic = DAZA_VOLUME_SIG;
  t_list_init(&v->stBootRecord.o_files);
  BuildRoot(v);
  kelda4_fs_daza_fill_operations(&v->fsOp);
  v->dwLogSectorCount = KELDA4_DAZA_LOG_FILE_SECTOR;
  t_daza_boot_record* br = BR(v);
  if (br->enuFAT_Type == enuDAZA32) {
    UINT32 rc = br->dwRootCluster;
    // Valid clusters run from 2 to the cluster count plus 1, so 2035 clusters allow 2 to 2036. The
    // last test also keeps the root below 0x0FFFFFF0, clear of the reserved and end-of-chain
    // values.
    if (rc < 2 || rc > br->dwDataClusterCount + 1 || rc >= br->dwEOC - 8) return KELDA4_EINVALID;
  }
  r = kelda4_fs_daza_log_init(v, dwFlag);
  // Whatever the journal start reports, the caller sees one code for it.
  if (r < 0) return KELDA4_ELOG_RECOVERY;
  // Points about seven eighths into the volume: 2035 clusters give 2035 - 127 * 2 = 1781. Below 16
  // clusters the division yields 0 and the value is the cluster count.
  br->dwNxtFreeClusForDir = br->dwDataClusterCount - (br->dwDataClusterCount / 16) * 2;
  return r;
}

// Gives geometry and root row only. Unlike a mount it neither fills the operations nor starts the
// journal.
INT32 kelda4_fs_daza_read_boot_record_info(t_volume_table_entry* v) {
  INT32 r = kelda4_fs_daza_read_bpb(v);
  if (r < 0) return r;
  return BuildRoot(v);
}

INT32 kelda4_fs_daza_umount_f(INT32 dwVolId) {
  t_volume_table_entry& v = stVolumeTable[dwVolId];
  // A row that is not mounted counts as success, so a repeated unmount does no harm.
  if (!(v.dwFlag & enuVOLUME_MOUNTED)) return 0;
  UINT16 d = v.stBootRecord.wDevId;
  INT32 result = 0;
  if (v.dwFlag & enuVOLUME_READ_ONLY) {
    // A read-only volume gets no journal record, FAT write-back or FSInfo update; its cached
    // blocks are flushed with the no-write flag.
    kelda4_bcm_sync_dev(d, enuBCACHE_NOWRITE | enuBCACHE_FLUSH);
  } else {
    // Each step runs even if an earlier one failed, so that as much as possible reaches the
    // medium; the last failure is the one reported.
    INT32 r = kelda4_fs_daza_log_ok(dwVolId);
    if (r < 0) result = r;
    r = kelda4_bcm_sync_dev(d, enuBCACHE_FLUSH);
    if (r < 0) result = r;
    r = kelda4_fcm_sync_dev(d, enuFCACHE_SYNC);
    if (r < 0) result = r;
    // FSInfo comes last and only after full success, or its free count could describe a FAT that
    // never reached the medium.
    if (result == 0) {
      r = kelda4_fs_daza_write_fsinfo(dwVolId);
      if (r < 0) result = r;
    }
  }
  // A FAT page whose write failed stays for a retry; a successful (or
  // read-only) unmount leaves nothing of the device in the FAT cache.
  if (result == 0) kelda4_fcm_sync_dev(d, enuFCACHE_DISCARD);
  // The journal's memory of this row's last record ends with the volume
  // (a forced removal follows a failed unmount too): the next volume in
  // the row writes its first OK record as it would after a fresh start.
  kelda4_fs_daza_log_forget_volume(dwVolId);
  return result;
}

INT32 kelda4_fs_daza_statfs(INT32 dwVolId, t_statfs* pStat) {
  t_volume_table_entry& v = stVolumeTable[dwVolId];
  if (!(v.dwFlag & enuVOLUME_MOUNTED)) return KELDA4_ENOENT;
  INT32 r = CheckDevices(&v, KELDA4_ENOENT);
  if (r < 0) return r;
  t_daza_boot_record* br = BR(&v);
  UINT32 free = 0;
  r = kelda4_fs_daza_get_free_clusters(dwVolId, br, &free);
  // The caller's structure is filled only past this point, so an error leaves it untouched.
  if (r < 0) return r;
  pStat->f_type =
      br->enuFAT_Type == enuDAZA12 ? 0x12 : (br->enuFAT_Type == enuDAZA16 ? 0x16 : 0x32);
  pStat->f_bsize = br->dwClusterSizeByte;
  pStat->f_bsizebits = br->dwClusterSizeByteBits;
  pStat->f_blocks = br->dwDataClusterCount;
  pStat->f_bfree = pStat->f_bavail = free;
  // Counts the 32-byte directory entries that would fit into the free space: 100 free clusters of
  // 2048 bytes give 100 << 6 = 6400.
  pStat->f_files = br->dwClusterSizeByteBits >= 5 ? free << (br->dwClusterSizeByteBits - 5) : free;
  pStat->f_ffree = 0;
  pStat->f_fsid = static_cast<INT32>(FAT_FILE_SIG);
  pStat->f_maxfilesize = v.stBootRecord.dwMaxFileSize;
  pStat->f_namelen = 255;
  pStat->f_dummy[0] = pStat->f_dummy[1] = 0;
  return 0;
}

INT32 kelda4_fs_daza_fsctl(t_volume_table_entry*, UINT32 dwCommand, void* pBuff) {
  if (dwCommand != KELDA4_FSCTL_FILL_PARENT) return KELDA4_ENOSUPPORT;
  if (pBuff == nullptr) return KELDA4_EINVALID;
  t_fsctl_fill_parent* p = static_cast<t_fsctl_fill_parent*>(pBuff);
  if (p->pFTE_Parent == nullptr || p->pFTE_Child == nullptr) return KELDA4_EINVALID;
  // The volume comes from the child's row; the volume argument of this function is not used.
  return kelda4_fs_daza_setup_parent(&stVolumeTable[p->pFTE_Child->wVolId], p->pFTE_Parent,
                                     p->pFTE_Child);
}

INT32 kelda4_fs_daza_ioctl(INT32 dwDevId, UINT32 dwCommand, void* pBuff) {
  // Only this command needs the mounted volume, so a device without one gets KELDA4_EINVALID.
  // Other commands go to the device layer unchanged.
  if (dwCommand == KELDA4_IOCTL_FAT_CLEAN_NAND) {
    INT32 vol = kelda4_vm_volume_of_device(dwDevId);
    if (vol < 0) return KELDA4_EINVALID;
    return kelda4_fs_daza_misc_clean_nand(&stVolumeTable[vol],
                                          static_cast<t_ioctl_fat_clean_nand*>(pBuff));
  }
  return kelda4_ddm_ioctl(dwDevId, dwCommand, pBuff);
}

INT32 kelda4_fs_daza_chkdsk(INT32, UINT32) { return 0; }

// Turns a request by type name into the full parameter set of the formatter. The name must be
// FAT12, FAT16 or FAT32; the engine's registered name is refused.
INT32 kelda4_fs_daza_format_ex(INT32 dwDevId, t_fmt_param* pParam) {
  t_format_param f;
  std::memset(&f, 0, sizeof f);
  if (pParam == nullptr || pParam->psFilesystem == nullptr) return KELDA4_EINVALID;
  if (kelda4_wcscmp(pParam->psFilesystem, kFat12) == 0)
    f.wFatType = enuFAT_FAT_TYPE_12;
  else if (kelda4_wcscmp(pParam->psFilesystem, kFat16) == 0)
    f.wFatType = enuFAT_FAT_TYPE_16;
  else if (kelda4_wcscmp(pParam->psFilesystem, kFat32) == 0)
    f.wFatType = enuFAT_FAT_TYPE_32;
  else
    return KELDA4_EINVALID;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dwDevId);
  f.bCheck = 1;
  // A device without a physical entry is treated as not removable.
  f.bRemovable = (p && (p->stPDI.dwFlag & KELDA4_PDEV_REMOVABLE)) ? 1 : 0;
  f.wDevId = static_cast<UINT16>(dwDevId);
  f.dwNumFats = KELDA4_DAZA_NUM_FATS;
  f.dwVolumeId = static_cast<UINT32>(stLDev[dwDevId].wVolId);
  char id[12];
  kelda4_itoa(dwDevId, id);
  std::memcpy(f.sVolumeName, "DAZA", 4);
  // The length plus 1 copies the terminator too, so device 3 yields "DAZA3".
  std::memcpy(f.sVolumeName + 4, id, std::strlen(id) + 1);
  f.dwRootDirectoryEntries = KELDA4_DAZA_ROOT_DIR_ENTRIES;
  // Zero asks for the default of 4 sectors, which is 2048 bytes with the fixed 512-byte sector
  // below.
  f.dwSectorsPerCluster =
      pParam->dwSectorsPerCluster ? pParam->dwSectorsPerCluster : KELDA4_DAZA_SECTORS_PER_CLUSTER;
  f.dwSectorsPerClusterBits = kelda4_log2(f.dwSectorsPerCluster);
  f.dwBytesPerSec = 512;
  f.dwBytesPerSecBits = 9;
  f.enuFormatFlag = pParam->dwFormatFlag;
  f.pScanningBuffer = pParam->pScanningBuffer;
  f.dwBufferSize = pParam->dwBufferSize;
  return kelda4_fs_fat_format(&f);
}

// The short form of kelda4_fs_daza_format_ex. dwClusterSize counts sectors, not bytes, and 0
// selects the default. No scanning buffer is passed, which goes with the flag that skips the scan.
INT32 kelda4_fs_daza_format(INT32 dwDevId, const t_char* psFsName, UINT32 dwClusterSize) {
  t_fmt_param p;
  std::memset(&p, 0, sizeof p);
  p.psFilesystem = psFsName;
  p.dwSectorsPerCluster = dwClusterSize;
  p.dwFormatFlag = enuFORMAT_SCAN_SKIP;
  return kelda4_fs_daza_format_ex(dwDevId, &p);
}
