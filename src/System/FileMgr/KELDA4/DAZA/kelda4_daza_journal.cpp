// DAZA journal: the record codec, writing a record at the ring position,
// the journal start at mount (find or create the file, size it, scan and
// replay), and the recovery routine of every record type.
//
// Records reach the medium write-through (enuBCACHE_LOG) at the sectors of
// the journal file's clusters, which never change after set-up, so a
// record is on the medium before the change it protects. Recovery reads
// and rewrites directory entries through the block cache write-through and
// FAT entries through the FAT cache, flushed before it returns.
//
// Replay trusts nothing in a record: every cluster, offset and count is
// checked against the volume's geometry first (a card may have been
// written by another host), and a record that fails is not replayed. Every
// FAT change made here is written to every FAT copy, so the copies stay in
// step whether or not the volume was mounted mirroring.
// Relies on the FAT-entry access, the read side of files and directories,
// the block and FAT caches and the chain release.
#include "kelda4_daza_journal.h"

#include <cstring>

#include "SysBase.h"

namespace {
t_daza_log gstDazaLog[KELDA4_VOLUME_COUNT];
UINT32 gdwLastLogType = 0;
INT32 gdwLastLogVolume = -1;

t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }
UINT16 Dev(t_volume_table_entry* v) { return v->stBootRecord.wDevId; }
INT32 IsFat12(t_volume_table_entry* v) { return BR(v)->enuFAT_Type == enuDAZA12; }

// ---- codec helpers ----
void PutDe(UINT8* p, const t_dir_entry& d) { kelda4_fs_daza_encode_dentry(&d, p); }
void GetDe(const UINT8* p, t_dir_entry* d) { kelda4_fs_daza_decode_dentry(p, d); }
void PutFul(UINT8* p, const t_fat_update_log& f) {
  kelda4_put_le32(p, f.dwClusterNumber);
  kelda4_put_le32(p + 4, f.dwFAT_Value);
  kelda4_put_le32(p + 8, f.dwHW_SectorNumber);
  kelda4_put_le32(p + 12, f.dwHW_SectorOffset);
}
void GetFul(const UINT8* p, t_fat_update_log* f) {
  f->dwClusterNumber = kelda4_le32(p);
  f->dwFAT_Value = kelda4_le32(p + 4);
  f->dwHW_SectorNumber = kelda4_le32(p + 8);
  f->dwHW_SectorOffset = kelda4_le32(p + 12);
}

// Codes a run of 32-bit words at record offset `at` (encode when `enc`).
void Words(UINT8* rec, UINT32 at, UINT32* w, UINT32 n, bool enc) {
  for (UINT32 i = 0; i < n; i++) {
    if (enc)
      kelda4_put_le32(rec + at + 4 * i, w[i]);
    else
      w[i] = kelda4_le32(rec + at + 4 * i);
  }
}
void Halves(UINT8* rec, UINT32 at, UINT16* w, UINT32 n, bool enc) {
  for (UINT32 i = 0; i < n; i++) {
    if (enc)
      kelda4_put_le16(rec + at + 2 * i, w[i]);
    else
      w[i] = kelda4_le16(rec + at + 2 * i);
  }
}
void DirE(UINT8* rec, UINT32 at, t_dir_entry* d, bool enc) {
  if (enc)
    PutDe(rec + at, *d);
  else
    GetDe(rec + at, d);
}
void Ful(UINT8* rec, UINT32 at, t_fat_update_log* f, bool enc) {
  if (enc)
    PutFul(rec + at, *f);
  else
    GetFul(rec + at, f);
}

// One routine codes the body both ways, so encode and decode cannot
// disagree on an offset.
void CodeBody(t_daza_log* l, UINT8* p, bool enc, INT32 bFat12) {
  switch (l->dwLogType & enuLOG_Mask) {
    case enuLOG_MkDir: {
      t_mkdir_log& b = l->u.stMkDir;
      Words(p, 12, &b.dwParentFirstCluster, 1, enc);
      Words(p, 16, &b.dwParentCluster, 1, enc);
      Words(p, 20, &b.dwParentClusterOffset, 1, enc);
      Words(p, 24, &b.dwEntryCount, 1, enc);
      Words(p, 28, &b.dwEntryLength, 1, enc);
      Words(p, 32, &b.dwDeallocateThis, 1, enc);
      DirE(p, 36, &b.stDE, enc);
      break;
    }
    case enuLOG_Unlink: {
      t_unlink_log& b = l->u.stUnlink;
      Words(p, 12, &b.dwParentFirstCluster, 1, enc);
      Words(p, 16, &b.dwParentCluster, 1, enc);
      Words(p, 20, &b.dwParentClusterOffset, 1, enc);
      Words(p, 24, &b.dwEntryLength, 1, enc);
      Words(p, 28, &b.dwEntryCount, 1, enc);
      Words(p, 32, &b.dwNextFAT_ToFree, 1, enc);
      DirE(p, 36, &b.stDE_Old, enc);
      break;
    }
    case enuLOG_TruncateL:
    case enuLOG_TruncateH: {
      t_truncate_log& b = l->u.stTruncate;
      Words(p, 12, &b.dwParentFirstCluster, 1, enc);
      Words(p, 16, &b.dwParentCluster, 1, enc);
      Words(p, 20, &b.dwParentClusterOffset, 1, enc);
      DirE(p, 24, &b.stDE_Old, enc);
      DirE(p, 56, &b.stDE_New, enc);
      Words(p, 88, &b.dwEOF, 1, enc);
      Words(p, 92, &b.dwStartToFree, 1, enc);
      Ful(p, 96, &b.ful, enc);
      break;
    }
    case enuLOG_Allocate: {
      t_allocate_log& b = l->u.stAllocate;
      Words(p, 12, &b.dwPrevEOF, 1, enc);
      Words(p, 16, &b.dwFSL_Count, 1, enc);
      if (bFat12)
        Halves(p, 20, b.fsl16, KELDA4_DAZA_LOG_FSL16_MAX, enc);
      else
        Words(p, 20, b.fsl, KELDA4_DAZA_LOG_FSL_MAX, enc);
      Words(p, 500, &b.dwNextToFree, 1, enc);
      break;
    }
    case enuLOG_Write: {
      t_write_log& b = l->u.stWrite;
      Words(p, 12, &b.dwParentFirstCluster, 1, enc);
      Words(p, 16, &b.dwParentCluster, 1, enc);
      Words(p, 20, &b.dwParentClusterOffset, 1, enc);
      Words(p, 24, &b.dwOldMe, 1, enc);
      Words(p, 28, &b.dwPrevEOF, 1, enc);
      Words(p, 32, &b.dwStartToFree, 1, enc);
      Ful(p, 36, &b.ful, enc);
      DirE(p, 52, &b.stDE_New, enc);
      DirE(p, 84, &b.stDE_Old, enc);
      break;
    }
    case enuLOG_Rename: {
      t_rename_log& b = l->u.stRename;
      Words(p, 12, &b.dwParent1FirstCluster, 1, enc);
      Words(p, 16, &b.dwParent1Cluster, 1, enc);
      Words(p, 20, &b.dwParent1ClusterOffset, 1, enc);
      Words(p, 24, &b.dwParent1EntryCount, 1, enc);
      Words(p, 28, &b.dwParent1EntryLength, 1, enc);
      DirE(p, 32, &b.stDE_1, enc);
      Words(p, 64, &b.dwParent2FirstCluster, 1, enc);
      Words(p, 68, &b.dwParent2Cluster, 1, enc);
      Words(p, 72, &b.dwParent2ClusterOffset, 1, enc);
      Words(p, 76, &b.dwParent2EntryCount, 1, enc);
      Words(p, 80, &b.dwParent2EntryLength, 1, enc);
      DirE(p, 84, &b.stDE_2, enc);
      Words(p, 116, &b.bParent3Valid, 1, enc);
      Words(p, 120, &b.dwParent3FirstCluster, 1, enc);
      Words(p, 124, &b.dwParent3Cluster, 1, enc);
      Words(p, 128, &b.dwParent3ClusterOffset, 1, enc);
      Words(p, 132, &b.dwParent3EntryCount, 1, enc);
      Words(p, 136, &b.dwParent3EntryLength, 1, enc);
      DirE(p, 140, &b.stDE_3, enc);
      Words(p, 172, &b.dwStartToFree, 1, enc);
      break;
    }
    case enuLOG_Deallocate: {
      t_deallocate_log& b = l->u.stDeallocate;
      Words(p, 12, &b.dwPrevEOF, 1, enc);
      Words(p, 16, &b.dwPrevEOF_Value, 1, enc);
      Words(p, 20, &b.dwClusterCount, 1, enc);
      Words(p, 24, &b.dwClusterLeft, 1, enc);
      Words(p, 28, &b.dwStartToFree, 1, enc);
      Words(p, 32, &b.dwFAT_Index, 1, enc);
      Words(p, 36, &b.dwIndexMax, 1, enc);
      if (bFat12)
        Halves(p, 40, b.wIndexChain16, KELDA4_DAZA_LOG_INDEX_CHAIN16_MAX, enc);
      else
        Words(p, 40, b.dwIndexChain, KELDA4_DAZA_LOG_INDEX_CHAIN_MAX, enc);
      if (enc)
        p[420] = static_cast<UINT8>(b.bMeetEOC ? 1 : 0);
      else
        b.bMeetEOC = p[420];
      break;
    }
    default:
      break;  // OK, None, StatSet: no body
  }
}

// ---- directory bytes of a logged parent ----

// Builds the temporary parent entry for a logged first cluster: the fixed
// root (FAT12/16, first cluster 0), the FAT32 root or another directory.
// Returns false when the first cluster cannot be a directory of this volume.
bool MakeParent(t_volume_table_entry* v, UINT32 first, t_file_table_entry* p) {
  t_daza_boot_record* br = BR(v);
  std::memset(p, 0, sizeof *p);
  t_list_init(&p->stList);
  t_list_init(&p->stListBCE);
  p->wVolId = v->wVolId;
  p->dwAttribute = 0x10;
  p->u.stDir.cDir_Attr = 0x10;
  p->dwMe = first;
  if (br->enuFAT_Type != enuDAZA32 && (first == 0 || first == DAZA_ROOT_ID)) {
    p->dwMe = 0;
    p->dwParent = DAZA_ROOT_ID;
    return true;
  }
  if (first == DAZA_ROOT_ID) p->dwMe = first = br->dwRootCluster;
  if (!kelda4_fs_daza_valid_cluster(br, first)) return false;
  p->dwParent = first == br->dwRootCluster ? DAZA_ROOT_ID : br->dwDataClusterCount + 2;
  p->u.dwCluster = first;
  return true;
}

// Largest directory a parent can be: the fixed root's region, or 65,536
// entries (the FAT limit on directory size) for a chained directory.
UINT32 DirLimit(t_volume_table_entry* v, const t_file_table_entry* p) {
  if (kelda4_fs_daza_is_fixed_root(v, p)) return BR(v)->dwRootEntryCount * 32;
  return 65536u * 32u;
}

// The logged range lies inside what the directory can hold; a record that
// points elsewhere is not replayed.
bool InDir(t_volume_table_entry* v, const t_file_table_entry* p, UINT32 off, UINT32 len) {
  return off % 32 == 0 && static_cast<UINT64>(off) + len <= DirLimit(v, p);
}

// Hardware sector of directory byte `off` (whole walk from the start: the
// logged cluster is never trusted as a shortcut).
INT32 DirSector(t_volume_table_entry* v, t_file_table_entry* p, UINT32 off, UINT32* hw) {
  t_daza_boot_record* br = BR(v);
  if (kelda4_fs_daza_is_fixed_root(v, p)) {
    *hw = (br->dwFirstRootSector << br->dwHW_SectorCountBits) + off / 512;
    return 0;
  }
  p->u.dwCacheCluster = p->dwMe;
  p->u.dwCacheOffset = 0;
  UINT32 cl = 0;
  INT32 r = kelda4_fs_daza_get_cluster(v, p, off, &cl);
  // A logged offset past the directory's chain: the record does not fit
  // this volume (KELDA4_EINVALID means "not replayable", not a failure).
  if (r == KELDA4_EEOC || r == KELDA4_EFAT) return KELDA4_EINVALID;
  if (r < 0) return r;
  if (!kelda4_fs_daza_valid_cluster(br, cl)) return KELDA4_EINVALID;
  *hw =
      ((((cl - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector) << br->dwHW_SectorCountBits) +
      (off & br->dwClusterSizeMask) / 512;
  return 0;
}

// Reads or writes `len` bytes at directory offset `off`, one sector at a
// time; writes go through to the device. Returns len or an error.
INT32 DirIo(t_volume_table_entry* v, t_file_table_entry* p, UINT32 off, UINT8* buf, UINT32 len,
            bool write) {
  if (static_cast<UINT64>(off) + len > DirLimit(v, p)) return KELDA4_EPANIC;
  UINT8 sec[512];
  UINT32 done = 0;
  while (done < len) {
    UINT32 at = (off + done) & 511;
    UINT32 n = 512 - at < len - done ? 512 - at : len - done;
    UINT32 hw = 0;
    INT32 r = DirSector(v, p, off + done, &hw);
    if (r < 0) return r;
    r = kelda4_bcm_read_sector(Dev(v), hw, 1, sec, enuBCACHE_NOREADAHEAD);
    if (r != 1) return r < 0 ? r : KELDA4_EPANIC;
    if (write) {
      std::memcpy(sec + at, buf + done, n);
      r = kelda4_bcm_write_sector(Dev(v), hw, 1, sec, 0, nullptr);
      if (r != 1) return r < 0 ? r : KELDA4_EPANIC;
    } else {
      std::memcpy(buf + done, sec + at, n);
    }
    done += n;
  }
  return static_cast<INT32>(len);
}

UINT32 FirstCluster(const t_dir_entry& d) {
  return (static_cast<UINT32>(d.wDir_FstClusHi) << 16) | d.wDir_FstClusLo;
}
bool SameDe(const UINT8* raw, const t_dir_entry& d) {
  UINT8 e[32];
  PutDe(e, d);
  return std::memcmp(raw, e, 32) == 0;
}
// The same object: name bytes and first cluster agree.
bool SameObject(const UINT8* raw, const t_dir_entry& d) {
  UINT8 e[32];
  PutDe(e, d);
  return std::memcmp(raw, e, 11) == 0 && std::memcmp(raw + 20, e + 20, 2) == 0 &&
         std::memcmp(raw + 26, e + 26, 2) == 0;
}

// ---- FAT changes, every copy ----
INT32 SetFatAll(t_volume_table_entry* v, UINT32 cluster, UINT32 value) {
  t_daza_boot_record* br = BR(v);
  UINT32 copies = br->dwNumFATs ? br->dwNumFATs : 1;
  // The mirrors first, copy 0 last: copy 0 is what every walk reads, so a
  // cut between the copies leaves copy 0 still describing the old state.
  for (UINT32 k = copies; k-- > 0;) {
    t_fat_update_log f{cluster, value, 0, 0};
    INT32 r = kelda4_fs_daza_cache_update(v->wVolId, &f, k);
    if (r < 0) return r;
  }
  return 0;
}
INT32 FlushFat(t_volume_table_entry* v) {
  return kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC) < 0 ? KELDA4_EPANIC : 0;
}
bool Removable(t_volume_table_entry* v) {
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(Dev(v));
  return p && (p->stPDI.dwFlag & KELDA4_PDEV_REMOVABLE);
}
// A chain may be released by replay unless the medium is removable and
// something on it now uses the cluster.
bool MayRelease(t_volume_table_entry* v, UINT32 cluster) {
  return !Removable(v) || _daza_log_is_lost_cluster(v, cluster) == 1;
}
bool ValidCl(t_volume_table_entry* v, UINT32 c) { return kelda4_fs_daza_valid_cluster(BR(v), c); }

// ---- journal file position ----
INT32 RecordSector(t_volume_table_entry* v, UINT32 off, UINT32* hw) {
  t_file_table_entry* e = &v->stLogFTE;
  t_daza_boot_record* br = BR(v);
  if (!ValidCl(v, e->dwMe) || off + 512 > e->dwSize) return KELDA4_EPANIC;
  e->u.dwCacheCluster = e->dwMe;
  e->u.dwCacheOffset = 0;
  UINT32 cl = 0;
  INT32 r = kelda4_fs_daza_get_cluster(v, e, off, &cl);
  if (r < 0) return r;
  *hw =
      ((((cl - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector) << br->dwHW_SectorCountBits) +
      (off & br->dwClusterSizeMask) / 512;
  return 0;
}
INT32 ReadRecord(t_volume_table_entry* v, UINT32 k, UINT8* buf) {
  UINT32 hw = 0;
  INT32 r = RecordSector(v, k * 512, &hw);
  if (r < 0) return r;
  r = kelda4_bcm_read_sector(Dev(v), hw, 1, buf, enuBCACHE_DIRECTIO | enuBCACHE_NOCACHE);
  return r == 1 ? 0 : KELDA4_EPANIC;
}

INT32 WriteNoneRing(t_volume_table_entry* v) {
  v->dwLogCurrentOffset = v->dwLogCurrentSector = v->dwLogCurrentTimestamp = 0;
  t_daza_log* l = kelda4_fs_daza_log_buffer(v);
  for (UINT32 k = 0; k < KELDA4_DAZA_LOG_FILE_SECTOR; k++) {
    l->dwLogType = enuLOG_None;
    INT32 r = kelda4_fs_daza_log_write(v, l);
    if (r < 0) return r;
  }
  return 0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Codec
// ---------------------------------------------------------------------------
void kelda4_fs_daza_log_encode(const t_daza_log* pLog, UINT8* p, INT32 bFat12) {
  kelda4_put_le32(p + KELDA4_DAZA_LOG_OFF_VER, pLog->dwLogVer);
  kelda4_put_le32(p + KELDA4_DAZA_LOG_OFF_SIG, pLog->dwLogSig);
  kelda4_put_le32(p + KELDA4_DAZA_LOG_OFF_TYPE, pLog->dwLogType);
  CodeBody(const_cast<t_daza_log*>(pLog), p, true, bFat12);
  kelda4_put_le32(p + KELDA4_DAZA_LOG_OFF_NEXT_FREE, pLog->dwNextFreeCluster);
  kelda4_put_le32(p + KELDA4_DAZA_LOG_OFF_SIG2, pLog->dwLogSig2);
}

void kelda4_fs_daza_log_decode(const UINT8* p, t_daza_log* pLog, INT32 bFat12) {
  std::memset(pLog, 0, sizeof *pLog);
  pLog->dwLogVer = kelda4_le32(p + KELDA4_DAZA_LOG_OFF_VER);
  pLog->dwLogSig = kelda4_le32(p + KELDA4_DAZA_LOG_OFF_SIG);
  pLog->dwLogType = kelda4_le32(p + KELDA4_DAZA_LOG_OFF_TYPE);
  CodeBody(pLog, const_cast<UINT8*>(p), false, bFat12);
  pLog->dwNextFreeCluster = kelda4_le32(p + KELDA4_DAZA_LOG_OFF_NEXT_FREE);
  pLog->dwLogSig2 = kelda4_le32(p + KELDA4_DAZA_LOG_OFF_SIG2);
}

INT32 kelda4_fs_daza_log_is_valid(const UINT8* p) {
  return kelda4_le32(p + KELDA4_DAZA_LOG_OFF_VER) == KELDA4_DAZA_LOG_VERSION &&
         kelda4_le32(p + KELDA4_DAZA_LOG_OFF_SIG2) == kelda4_le32(p + KELDA4_DAZA_LOG_OFF_SIG) + 1;
}

t_daza_log* kelda4_fs_daza_log_buffer(t_volume_table_entry* pVol) {
  UINT32 i = pVol->wVolId < KELDA4_VOLUME_COUNT ? pVol->wVolId : 0;
  return &gstDazaLog[i];
}

void kelda4_fs_daza_log_reset_last() {
  gdwLastLogType = 0;
  gdwLastLogVolume = -1;
}

void kelda4_fs_daza_log_forget_volume(INT32 dwVolId) {
  if (gdwLastLogVolume == dwVolId) kelda4_fs_daza_log_reset_last();
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------
INT32 kelda4_fs_daza_log_write(t_volume_table_entry* v, t_daza_log* l) {
  if (v->dwFlag & enuVOLUME_NO_LOG) return 0;
  UINT32 type = l->dwLogType & enuLOG_Mask;
  if (type == enuLOG_OK && gdwLastLogType == enuLOG_OK && gdwLastLogVolume == v->wVolId) return 0;
  gdwLastLogType = type;
  gdwLastLogVolume = v->wVolId;
  UINT32 stamp = v->dwLogCurrentTimestamp;
  l->dwLogVer = KELDA4_DAZA_LOG_VERSION;
  l->dwLogSig = stamp + KELDA4_DAZA_LOG_SIG1;
  l->dwLogSig2 = stamp + KELDA4_DAZA_LOG_SIG1 + 1;
  l->dwLogType = type | (stamp << 16);
  l->dwNextFreeCluster = BR(v)->dwFSI_NxtFree;
  kelda4_fs_daza_log_encode(l, v->stLog, IsFat12(v));
  l->dwLogType = type;
  UINT32 hw = 0;
  INT32 r = RecordSector(v, v->dwLogCurrentOffset, &hw);
  if (r < 0) return r;
  r = kelda4_bcm_write_sector(Dev(v), hw, 1, v->stLog, enuBCACHE_LOG, &v->stLogFTE);
  if (r < 0) {
    gdwLastLogType = 0;  // nothing was written: the next OK must not be collapsed
    return r;
  }
  if (r != 1) {
    gdwLastLogType = 0;
    return KELDA4_EIO;
  }
  v->dwLogCurrentOffset += 512;
  v->dwLogCurrentSector++;
  if (v->dwLogCurrentSector >= KELDA4_DAZA_LOG_FILE_SECTOR) {
    v->dwLogCurrentSector = 0;
    v->dwLogCurrentOffset = 0;
  }
  v->dwLogCurrentTimestamp++;
  if (v->dwLogCurrentTimestamp >= KELDA4_FS_DAZA_LOG_TIME_STAMP_MAX) v->dwLogCurrentTimestamp = 0;
  return 0;
}

INT32 kelda4_fs_daza_log_ok(INT32 dwVolId) {
  if (dwVolId < 0 || dwVolId >= static_cast<INT32>(KELDA4_VOLUME_COUNT)) return KELDA4_EINVALID;
  t_volume_table_entry* v = &stVolumeTable[dwVolId];
  if (!(v->dwFlag & enuVOLUME_MOUNTED) || (v->dwFlag & enuVOLUME_NO_LOG)) return 0;
  if (gdwLastLogType == enuLOG_OK && gdwLastLogVolume == v->wVolId) return 0;
  // "Nothing pending" may reach the medium only after the changes it
  // closes: write back what the caches hold first.
  UINT16 d = Dev(v);
  if (kelda4_bcm_sync_dev(d, 0) < 0 || kelda4_fcm_sync_dev(d, enuFCACHE_SYNC) < 0)
    return KELDA4_EIO;
  t_daza_log* l = kelda4_fs_daza_log_buffer(v);
  l->dwLogType = enuLOG_OK;
  return kelda4_fs_daza_log_write(v, l);
}

INT32 kelda4_fs_daza_log_creat(t_volume_table_entry* v, t_file_table_entry* pRoot,
                               t_file_table_entry* pLogFTE) {
  if (v->fsOp.fOp.pfCreat == nullptr) return KELDA4_ELOG_CREATE;
  INT32 r = v->fsOp.fOp.pfCreat(pRoot, pLogFTE, KELDA4_DAZA_LOG_FILE_ATTR);
  return r < 0 ? KELDA4_ELOG_CREATE : 0;
}

// ---------------------------------------------------------------------------
// Start at mount
// ---------------------------------------------------------------------------
INT32 kelda4_fs_daza_log_init(t_volume_table_entry* v, UINT32 dwFlag) {
  if (dwFlag & KELDA4_MOUNT_FAT_MIRROR) v->dwFlag |= enuVOLUME_FAT_MIRROR;
  if (dwFlag & KELDA4_MOUNT_RDONLY) v->dwFlag |= enuVOLUME_READ_ONLY | enuVOLUME_NO_LOG;
  if (dwFlag & KELDA4_MOUNT_NO_LOG) v->dwFlag |= enuVOLUME_NO_LOG;
  if (dwFlag & (KELDA4_MOUNT_RDONLY | KELDA4_MOUNT_NO_LOG)) return 0;
  t_file_table_entry* e = &v->stLogFTE;
  std::memset(e, 0, sizeof *e);
  t_list_init(&e->stList);
  t_list_init(&e->stListBCE);
  e->wVolId = v->wVolId;
  e->dwFlags = KELDA4_FTE_REQUEST;
  e->sName.length = Kelda4UTF2Unicode(e->sName.str, KELDA4_DAZA_LOG_FILE_NAME, -1);
  e->sName.length_oem = e->sName.length;
  v->dwFlag |= enuVOLUME_NO_LOG;  // set-up changes write no records
  if (v->fsOp.vOp.pfLookup == nullptr || v->pstRoot == nullptr) return 0;
  INT32 r = v->fsOp.vOp.pfLookup(v->pstRoot, e, enuLOOK_ALL);
  bool fresh = false;
  if (r == KELDA4_ENOENT) {
    if (kelda4_fs_daza_log_creat(v, v->pstRoot, e) < 0) return 0;
  } else if (r < 0 || (e->dwAttribute & 0x10)) {
    return 0;
  }
  e->dwFlags |= O_KELDA4_LOG;
  if (e->dwSize < KELDA4_DAZA_LOG_FILE_SIZE) {
    if (v->fsOp.fOp.pfTruncate == nullptr) return 0;
    r = v->fsOp.fOp.pfTruncate(v->pstRoot, e, KELDA4_DAZA_LOG_FILE_SIZE);
    if (r < 0 || e->dwSize < KELDA4_DAZA_LOG_FILE_SIZE) return 0;
    fresh = true;
  }
  // The file's zero fill may still sit in the block cache; records are
  // written past the cache, so nothing cached may later overwrite them.
  if (kelda4_bcm_sync_dev(Dev(v), enuBCACHE_FLUSH) < 0) return 0;
  if (kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC) < 0) return 0;
  if (!ValidCl(v, e->dwMe)) return 0;
  v->dwFlag &= ~static_cast<UINT32>(enuVOLUME_NO_LOG);
  if (!(dwFlag & KELDA4_MOUNT_LOG_INIT) && !fresh) {
    r = kelda4_fs_daza_log_do_recovery(v, &v->stBootRecord, BR(v), e);
    if (r < 0) {
      v->dwFlag |= enuVOLUME_NO_LOG;
      return KELDA4_ELOG_RECOVERY;
    }
    return 0;
  }
  if (WriteNoneRing(v) < 0) v->dwFlag |= enuVOLUME_NO_LOG;
  return 0;
}

// ---------------------------------------------------------------------------
// Scan and replay
// ---------------------------------------------------------------------------
INT32 kelda4_fs_daza_log_do_recovery(t_volume_table_entry* v, t_boot_record* pBR,
                                     t_daza_boot_record* pDBR, t_file_table_entry* pLogFTE) {
  pLogFTE->dwLogCurrentOffset = pLogFTE->dwLogCurrentSector = pLogFTE->dwLogCurrentTimestamp = 0;
  UINT8 buf[512];
  bool taken = false, anyInvalid = false;
  UINT32 takenIndex = 0, takenStamp = 0, prevStamp = 0, lastInvalid = 0;
  for (UINT32 k = 0; k < KELDA4_DAZA_LOG_FILE_SECTOR; k++) {
    if (ReadRecord(v, k, buf) < 0) return KELDA4_EPANIC;
    if (!kelda4_fs_daza_log_is_valid(buf)) {
      anyInvalid = true;
      lastInvalid = k;
      continue;
    }
    UINT32 t = kelda4_le32(buf + KELDA4_DAZA_LOG_OFF_TYPE) >> 16;
    const UINT32 wrapTop = KELDA4_FS_DAZA_LOG_TIME_STAMP_MAX - 1;
    if (!taken || t == takenStamp + 1 ||
        (t == 0 && prevStamp == wrapTop && takenStamp == wrapTop)) {
      taken = true;
      takenIndex = k;
      takenStamp = t;
    }
    prevStamp = t;
  }
  if (!taken) {
    v->dwLogCurrentOffset = v->dwLogCurrentSector = v->dwLogCurrentTimestamp = 0;
    return 0;
  }
  // A torn record does not stop the replay: the newest valid record (by its
  // stamp) is replayed, and the ring goes on after it, so the torn slot is
  // the first one overwritten. A torn record is never the newest complete
  // change: the cut that tore it happened before that change touched
  // anything, since every change waits for its record.
  (void)anyInvalid;
  (void)lastInvalid;
  if (ReadRecord(v, takenIndex, buf) < 0) return KELDA4_EPANIC;
  v->dwLogCurrentTimestamp =
      takenStamp + 1 >= KELDA4_FS_DAZA_LOG_TIME_STAMP_MAX ? 0 : takenStamp + 1;
  v->dwLogCurrentSector = takenIndex + 1 >= KELDA4_DAZA_LOG_FILE_SECTOR ? 0 : takenIndex + 1;
  v->dwLogCurrentOffset = v->dwLogCurrentSector * 512;
  t_daza_log* l = kelda4_fs_daza_log_buffer(v);
  kelda4_fs_daza_log_decode(buf, l, IsFat12(v));
  UINT32 hint = l->dwNextFreeCluster;
  if (kelda4_fs_daza_valid_cluster(pDBR, hint)) pDBR->dwFSI_NxtFree = hint;
  l->dwLogType &= enuLOG_Mask;
  INT32 r = kelda4_fs_daza_log_do_recover(v, pBR, pDBR, pLogFTE, l);
  return r < 0 ? r : 0;
}

namespace {
// ---- per-type recovery ----

// Expected first byte of entry i of an n-entry group (long entries, then
// the short entry last).
UINT8 LongOrdinal(UINT32 i, UINT32 n) {
  UINT8 o = static_cast<UINT8>(n - i - 1);
  return i == 0 ? static_cast<UINT8>(o | 0x40) : o;
}

bool ValidGroup(UINT32 off, UINT32 count, UINT32 length) {
  return off % 32 == 0 && count >= 1 && count <= DAZA_LFN_FETCH_SLOT_COUNT && length == count * 32;
}

// Creation of a directory, or of a file whose entries span sectors: when
// the object's entries are all on the medium (long entries with their
// ordinals and the short name's checksum, then the short entry) it was
// created completely. Otherwise whatever of it reached the medium is
// deleted, so that no long-name entry is left without its short entry nor
// a short entry without its long name, and a new directory's cluster goes
// back to the free space.
INT32 RecoverMkDir(t_volume_table_entry* v, const t_mkdir_log& b) {
  t_file_table_entry p;
  if (!MakeParent(v, b.dwParentFirstCluster, &p)) return 0;
  const UINT32 n = b.dwEntryCount;
  if (n == 0 || n > DAZA_LFN_FETCH_SLOT_COUNT) return 0;
  const UINT32 off = b.dwParentClusterOffset, len = n * 32;
  if (!InDir(v, &p, off, len)) return 0;
  UINT8 buf[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  INT32 r = DirIo(v, &p, off, buf, len, false);
  if (r == KELDA4_EINVALID) return 0;
  if (r != static_cast<INT32>(len)) return KELDA4_EPANIC;
  UINT8 name[32];
  PutDe(name, b.stDE);
  const UINT8 sum = kelda4_fs_daza_lfn_checksum(name);
  UINT8* sfn = buf + len - 32;
  bool complete = SameObject(sfn, b.stDE);
  for (UINT32 i = 0; i + 1 < n; i++) {
    const UINT8* e = buf + 32 * i;
    if (e[0] != LongOrdinal(i, n) || e[11] != DAZA_ATTR_LONG_NAME || e[13] != sum) complete = false;
  }
  if (complete) return 0;
  bool changed = false;
  for (UINT32 i = 0; i + 1 < n; i++) {
    UINT8* e = buf + 32 * i;
    if (e[0] != DAZA_FREE_ENT && e[0] != DAZA_END_OF_DIR && e[11] == DAZA_ATTR_LONG_NAME &&
        e[13] == sum) {
      e[0] = DAZA_FREE_ENT;
      changed = true;
    }
  }
  if (sfn[0] != DAZA_FREE_ENT && sfn[0] != DAZA_END_OF_DIR && SameObject(sfn, b.stDE)) {
    sfn[0] = DAZA_FREE_ENT;
    changed = true;
  }
  if (changed) {
    r = DirIo(v, &p, off, buf, len, true);
    if (r != static_cast<INT32>(len)) return r < 0 ? r : KELDA4_EPANIC;
  }
  UINT32 c = b.dwDeallocateThis;
  if (!ValidCl(v, c)) return 0;
  if (Removable(v) && _daza_log_is_lost_cluster(v, c) != 1) return 0;
  UINT32 val = 0;
  if (kelda4_fs_daza_cache_get(v->wVolId, c, &val) < 0) return KELDA4_EPANIC;
  if (val >= BR(v)->dwEOC) {
    if (SetFatAll(v, c, 0) < 0 || FlushFat(v) < 0) return KELDA4_EPANIC;
    kelda4_fs_daza_free_count_up(BR(v), 1);
  }
  return 0;
}

INT32 RecoverUnlink(t_volume_table_entry* v, const t_unlink_log& b) {
  t_file_table_entry p;
  if (!MakeParent(v, b.dwParentFirstCluster, &p)) return 0;
  if (!ValidGroup(b.dwParentClusterOffset, b.dwEntryCount, b.dwEntryLength)) return 0;
  if (!InDir(v, &p, b.dwParentClusterOffset, b.dwEntryLength)) return 0;
  UINT8 buf[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  UINT32 len = b.dwEntryLength, off = b.dwParentClusterOffset;
  INT32 r = DirIo(v, &p, off, buf, len, false);
  if (r == KELDA4_EINVALID) return 0;
  if (r != static_cast<INT32>(len)) return r < 0 ? r : KELDA4_EPANIC;
  UINT32 n = len / 32;
  UINT8* sfn = buf + len - 32;
  if (sfn[0] != DAZA_FREE_ENT && SameDe(sfn, b.stDE_Old)) {
    UINT8 first[DAZA_LFN_FETCH_SLOT_COUNT];
    for (UINT32 i = 0; i < n; i++) first[i] = buf[32 * i];
    bool longOk = true;
    for (UINT32 i = 0; i + 1 < n; i++)
      if (buf[32 * i] != LongOrdinal(i, n) || buf[32 * i + 11] != DAZA_ATTR_LONG_NAME)
        longOk = false;
    UINT32 from = longOk ? 0 : n - 1;
    for (UINT32 i = from; i < n; i++) buf[32 * i] = DAZA_FREE_ENT;
    r = DirIo(v, &p, off + from * 32, buf + from * 32, (n - from) * 32, true);
    if (r != static_cast<INT32>((n - from) * 32)) {
      for (UINT32 i = from; i < n; i++) buf[32 * i] = first[i];
      DirIo(v, &p, off + from * 32, buf + from * 32, (n - from) * 32, true);
      return r < 0 ? r : KELDA4_EPANIC;
    }
  } else if (sfn[0] != DAZA_FREE_ENT && sfn[0] != DAZA_END_OF_DIR) {
    return 0;  // another object holds the place now: its chain is not ours
  }
  UINT32 c = b.dwNextFAT_ToFree;
  if (ValidCl(v, c) && MayRelease(v, c)) (void)kelda4_fs_daza_unlink_chain(v, c, 0, 1);
  return 0;
}

INT32 RecoverTruncate(t_volume_table_entry* v, const t_truncate_log& b, bool low) {
  t_file_table_entry p;
  if (!MakeParent(v, b.dwParentFirstCluster, &p)) return 0;
  if (!InDir(v, &p, b.dwParentClusterOffset, 32)) return 0;
  UINT8 e[32];
  INT32 r = DirIo(v, &p, b.dwParentClusterOffset, e, 32, false);
  if (r == KELDA4_EINVALID) return 0;
  if (r != 32) return KELDA4_EPANIC;
  if (!SameDe(e, b.stDE_New)) {
    if (!SameDe(e, b.stDE_Old)) return 0;
    PutDe(e, b.stDE_New);
    r = DirIo(v, &p, b.dwParentClusterOffset, e, 32, true);
    if (r != 32) return r < 0 ? r : KELDA4_EPANIC;
  }
  if (!low) return 0;
  if (b.dwEOF != 0) {
    // The FAT entry is set again at the position computed from the cluster;
    // the logged sector and offset are not used.
    UINT32 val = b.ful.dwFAT_Value;
    if (!ValidCl(v, b.ful.dwClusterNumber) || (val != 0 && val < BR(v)->dwEOC)) return 0;
    if (SetFatAll(v, b.ful.dwClusterNumber, val) < 0 || FlushFat(v) < 0) return KELDA4_EPANIC;
  }
  UINT32 c = b.dwStartToFree;
  if (c != 0 && ValidCl(v, c) && MayRelease(v, c)) (void)kelda4_fs_daza_unlink_chain(v, c, 0, 1);
  return 0;
}

INT32 RecoverAllocate(t_volume_table_entry* v, const t_allocate_log& b) {
  t_daza_boot_record* br = BR(v);
  if (br->enuFAT_Type == enuDAZA12) {
    UINT32 n = b.dwFSL_Count <= KELDA4_DAZA_LOG_FSL16_MAX ? b.dwFSL_Count : 0;
    for (UINT32 i = 0; i + 1 < n; i += 2) {
      UINT32 c = b.fsl16[i], val = b.fsl16[i + 1] & 0x0FFF;
      if (!ValidCl(v, c)) continue;
      if (SetFatAll(v, c, val) < 0) return KELDA4_EPANIC;
    }
  } else {
    UINT32 n = b.dwFSL_Count <= KELDA4_DAZA_LOG_FSL_MAX ? b.dwFSL_Count : 0;
    for (UINT32 i = 0; i < n; i++) {
      if (!ValidCl(v, b.fsl[i])) continue;
      if (SetFatAll(v, b.fsl[i], 0) < 0) return KELDA4_EPANIC;
    }
  }
  if (b.dwPrevEOF != 0 && ValidCl(v, b.dwPrevEOF)) {
    UINT32 eoc = br->enuFAT_Type == enuDAZA12   ? DAZA12_END
                 : br->enuFAT_Type == enuDAZA16 ? DAZA16_END
                                                : DAZA32_END;
    if (SetFatAll(v, b.dwPrevEOF, eoc) < 0) return KELDA4_EPANIC;
  }
  if (FlushFat(v) < 0) return KELDA4_EPANIC;
  if (ValidCl(v, b.dwNextToFree) && MayRelease(v, b.dwNextToFree))
    (void)kelda4_fs_daza_unlink_chain(v, b.dwNextToFree, 0, 1);
  br->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
  return 0;
}

INT32 RecoverWrite(t_volume_table_entry* v, const t_write_log& b) {
  t_file_table_entry p;
  if (!MakeParent(v, b.dwParentFirstCluster, &p)) return 0;
  if (!InDir(v, &p, b.dwParentClusterOffset, 32)) return 0;
  UINT8 e[32];
  INT32 r = DirIo(v, &p, b.dwParentClusterOffset, e, 32, false);
  if (r == KELDA4_EINVALID) return 0;
  if (r != 32) return KELDA4_EPANIC;
  if (SameDe(e, b.stDE_New) || !SameDe(e, b.stDE_Old)) return 0;
  PutDe(e, b.stDE_New);
  r = DirIo(v, &p, b.dwParentClusterOffset, e, 32, true);
  return r == 32 ? 0 : (r < 0 ? r : KELDA4_EPANIC);
}

// True when no end-of-directory mark lies before `off`: an entry written
// there is seen by every scan. 0 or 1, or a read error.
INT32 Reachable(t_volume_table_entry* v, t_file_table_entry* p, UINT32 off) {
  UINT8 sec[512];
  for (UINT32 at = 0; at < off; at += 512) {
    UINT32 n = off - at < 512 ? off - at : 512;
    INT32 r = DirIo(v, p, at, sec, n, false);
    if (r != static_cast<INT32>(n)) return r < 0 ? r : KELDA4_EPANIC;
    for (UINT32 i = 0; i < n; i += 32)
      if (sec[i] == DAZA_END_OF_DIR) return 0;
  }
  return 1;
}

// One place of a rename record.
struct Place {
  UINT32 first, off, count, length;
  const t_dir_entry* de;
};

// Marks the entries of a place deleted when its short entry still shows
// the logged object (or is already deleted). Returns 1 when the place was
// deleted (or already was), 0 when another object now holds it.
INT32 DeletePlace(t_volume_table_entry* v, const Place& pl) {
  t_file_table_entry p;
  if (!MakeParent(v, pl.first, &p)) return KELDA4_EPANIC;
  UINT8 buf[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  INT32 r = DirIo(v, &p, pl.off, buf, pl.length, false);
  if (r != static_cast<INT32>(pl.length)) return r < 0 ? r : KELDA4_EPANIC;
  UINT8* sfn = buf + pl.length - 32;
  UINT8 probe[32];
  std::memcpy(probe, sfn, 32);
  probe[0] = pl.de->sDir_Name[0];
  if (!SameObject(probe, *pl.de)) return 0;
  UINT32 n = pl.length / 32;
  for (UINT32 i = 0; i < n; i++) {
    // Long entries that are not this object's (a different checksum) stay.
    if (i + 1 < n && buf[32 * i + 11] != DAZA_ATTR_LONG_NAME) continue;
    buf[32 * i] = DAZA_FREE_ENT;
  }
  r = DirIo(v, &p, pl.off, buf, pl.length, true);
  return r == static_cast<INT32>(pl.length) ? 1 : (r < 0 ? r : KELDA4_EPANIC);
}

// Restores the entries of a place deleted by DeletePlace: long-name
// ordinals are rebuilt, the short entry's first byte comes from the record.
INT32 RestorePlace(t_volume_table_entry* v, const Place& pl) {
  t_file_table_entry p;
  if (!MakeParent(v, pl.first, &p)) return KELDA4_EPANIC;
  UINT8 buf[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  INT32 r = DirIo(v, &p, pl.off, buf, pl.length, false);
  if (r != static_cast<INT32>(pl.length)) return r < 0 ? r : KELDA4_EPANIC;
  UINT32 n = pl.length / 32;
  for (UINT32 i = 0; i + 1 < n; i++)
    if (buf[32 * i + 11] == DAZA_ATTR_LONG_NAME) buf[32 * i] = LongOrdinal(i, n);
  PutDe(buf + pl.length - 32, *pl.de);
  r = DirIo(v, &p, pl.off, buf, pl.length, true);
  return r == static_cast<INT32>(pl.length) ? 0 : (r < 0 ? r : KELDA4_EPANIC);
}

// Deletes what a rename wrote at its new place: long entries carrying the
// new short name's checksum, and the new short entry itself.
INT32 ClearNewPlace(t_volume_table_entry* v, const Place& pl) {
  t_file_table_entry p;
  if (!MakeParent(v, pl.first, &p)) return KELDA4_EPANIC;
  UINT8 buf[DAZA_LFN_FETCH_SLOT_COUNT * 32];
  INT32 r = DirIo(v, &p, pl.off, buf, pl.length, false);
  if (r != static_cast<INT32>(pl.length)) return r < 0 ? r : KELDA4_EPANIC;
  UINT8 name[32];
  PutDe(name, *pl.de);
  const UINT8 sum = kelda4_fs_daza_lfn_checksum(name);
  UINT32 n = pl.length / 32;
  for (UINT32 i = 0; i + 1 < n; i++) {
    UINT8* e = buf + 32 * i;
    if (e[0] != DAZA_FREE_ENT && e[0] != DAZA_END_OF_DIR && e[11] == DAZA_ATTR_LONG_NAME &&
        e[13] == sum)
      e[0] = DAZA_FREE_ENT;
  }
  UINT8* sfn = buf + pl.length - 32;
  if (sfn[0] != DAZA_END_OF_DIR && SameObject(sfn, *pl.de)) sfn[0] = DAZA_FREE_ENT;
  r = DirIo(v, &p, pl.off, buf, pl.length, true);
  return r == static_cast<INT32>(pl.length) ? 0 : (r < 0 ? r : KELDA4_EPANIC);
}

// The overwritten target of a rename is another object than the source
// when its entries lie elsewhere. First clusters cannot tell: two empty
// files both have first cluster 0, and taking the target for the source
// would leave both names on the medium.
bool OtherTarget(const t_rename_log& b) {
  return b.bParent3Valid && (b.dwParent3FirstCluster != b.dwParent1FirstCluster ||
                             b.dwParent3ClusterOffset != b.dwParent1ClusterOffset);
}

INT32 RenameUndo(t_volume_table_entry* v, const t_rename_log& b) {
  Place p1{b.dwParent1FirstCluster, b.dwParent1ClusterOffset, b.dwParent1EntryCount,
           b.dwParent1EntryLength, &b.stDE_1};
  Place p2{b.dwParent2FirstCluster, b.dwParent2ClusterOffset, b.dwParent2EntryCount,
           b.dwParent2EntryLength, &b.stDE_2};
  Place p3{b.dwParent3FirstCluster, b.dwParent3ClusterOffset, b.dwParent3EntryCount,
           b.dwParent3EntryLength, &b.stDE_3};
  (void)ClearNewPlace(v, p2);
  INT32 r = RestorePlace(v, p1);
  if (OtherTarget(b)) {
    INT32 r3 = RestorePlace(v, p3);
    if (r >= 0) r = r3;
  }
  return r;
}

INT32 RecoverRename(t_volume_table_entry* v, const t_rename_log& b) {
  if (!ValidGroup(b.dwParent1ClusterOffset, b.dwParent1EntryCount, b.dwParent1EntryLength) ||
      !ValidGroup(b.dwParent2ClusterOffset, b.dwParent2EntryCount, b.dwParent2EntryLength))
    return 0;
  const bool third = OtherTarget(b);
  if (third && !ValidGroup(b.dwParent3ClusterOffset, b.dwParent3EntryCount, b.dwParent3EntryLength))
    return 0;
  t_file_table_entry p;
  if (!MakeParent(v, b.dwParent1FirstCluster, &p) || !MakeParent(v, b.dwParent2FirstCluster, &p))
    return 0;
  if (!InDir(v, &p, b.dwParent2ClusterOffset, b.dwParent2EntryLength)) return 0;
  MakeParent(v, b.dwParent1FirstCluster, &p);
  if (!InDir(v, &p, b.dwParent1ClusterOffset, b.dwParent1EntryLength)) return 0;
  if (third && (!MakeParent(v, b.dwParent3FirstCluster, &p) ||
                !InDir(v, &p, b.dwParent3ClusterOffset, b.dwParent3EntryLength)))
    return 0;
  Place p1{b.dwParent1FirstCluster, b.dwParent1ClusterOffset, b.dwParent1EntryCount,
           b.dwParent1EntryLength, &b.stDE_1};
  Place p3{b.dwParent3FirstCluster, b.dwParent3ClusterOffset, b.dwParent3EntryCount,
           b.dwParent3EntryLength, &b.stDE_3};
  // The new name's long entries were written before the record; when they
  // are not all on the medium the new name cannot be completed, and the
  // rename is undone instead, so the object keeps exactly its old name.
  MakeParent(v, b.dwParent2FirstCluster, &p);
  if (b.dwParent2EntryCount > 1) {
    UINT8 grp[DAZA_LFN_FETCH_SLOT_COUNT * 32];
    INT32 g = DirIo(v, &p, b.dwParent2ClusterOffset, grp, b.dwParent2EntryLength, false);
    if (g == KELDA4_EINVALID) return 0;
    if (g != static_cast<INT32>(b.dwParent2EntryLength)) return g < 0 ? g : KELDA4_EPANIC;
    UINT8 name[32];
    PutDe(name, b.stDE_2);
    const UINT8 sum = kelda4_fs_daza_lfn_checksum(name);
    const UINT32 n = b.dwParent2EntryCount;
    bool longOk = true;
    for (UINT32 i = 0; i + 1 < n; i++) {
      const UINT8* e = grp + 32 * i;
      if (e[0] != LongOrdinal(i, n) || e[11] != DAZA_ATTR_LONG_NAME || e[13] != sum) longOk = false;
    }
    if (!longOk) {
      INT32 u = RenameUndo(v, b);
      return u < 0 ? u : 0;
    }
  }
  // The new short entry first: with it on the medium the object always has
  // a name, whatever happens to the deletions after it.
  UINT32 sfnOff = b.dwParent2ClusterOffset + b.dwParent2EntryLength - 32;
  UINT8 e[32];
  INT32 r = DirIo(v, &p, sfnOff, e, 32, false);
  if (r == KELDA4_EINVALID) return 0;
  if (r != 32) return r < 0 ? r : KELDA4_EPANIC;
  bool placed = SameObject(e, b.stDE_2);
  if (!placed) {
    // A place behind the directory's end mark would hide the object: the
    // record cannot be one this engine wrote, and the source is kept.
    INT32 reach = Reachable(v, &p, b.dwParent2ClusterOffset);
    if (reach < 0) return reach == KELDA4_EINVALID ? 0 : reach;
    if (reach == 0) return 0;
    if (e[0] != DAZA_FREE_ENT && e[0] != DAZA_END_OF_DIR) return 0;  // the place is taken
    PutDe(e, b.stDE_2);
    r = DirIo(v, &p, sfnOff, e, 32, true);
    if (r != 32) {
      RenameUndo(v, b);
      return r < 0 ? r : KELDA4_EPANIC;
    }
  }
  r = DeletePlace(v, p1);
  if (r >= 0 && third) r = DeletePlace(v, p3);
  if (r < 0) {
    RenameUndo(v, b);
    return r;
  }
  if (b.stDE_2.cDir_Attr & 0x10) {
    UINT32 me = FirstCluster(b.stDE_2);
    t_file_table_entry d;
    if (ValidCl(v, me) && MakeParent(v, me, &d)) {
      UINT8 dd[32];
      if (DirIo(v, &d, 32, dd, 32, false) == 32 && dd[0] == '.' && dd[1] == '.') {
        UINT32 par = b.dwParent2FirstCluster;
        t_daza_boot_record* br = BR(v);
        if (par == DAZA_ROOT_ID || par == br->dwRootCluster) par = 0;
        kelda4_put_le16(dd + 20, static_cast<UINT16>(par >> 16));
        kelda4_put_le16(dd + 26, static_cast<UINT16>(par));
        (void)DirIo(v, &d, 32, dd, 32, true);
      }
    }
  }
  UINT32 c = b.dwStartToFree;
  if (c != 0 && ValidCl(v, c) && c != FirstCluster(b.stDE_2) && MayRelease(v, c))
    (void)kelda4_fs_daza_unlink_chain(v, c, 0, 1);
  return 0;
}

INT32 RecoverDeallocate(t_volume_table_entry* v, t_daza_log* l) {
  t_deallocate_log& b = l->u.stDeallocate;
  t_daza_boot_record* br = BR(v);
  if (Removable(v) && !ValidCl(v, b.dwPrevEOF) && ValidCl(v, b.dwStartToFree) &&
      _daza_log_is_lost_cluster(v, b.dwStartToFree) != 1)
    return 0;
  if (b.dwPrevEOF != 0 && !ValidCl(v, b.dwPrevEOF)) b.dwPrevEOF = 0;
  if (br->enuFAT_Type == enuDAZA12) {
    // A batch that does not fit the record is not trusted; the release then
    // records its batch again from the logged start.
    if (b.dwIndexMax > KELDA4_DAZA_LOG_INDEX_CHAIN16_MAX) b.dwIndexMax = 0;
    if (!ValidCl(v, b.dwStartToFree)) {
      if (ValidCl(v, b.dwPrevEOF)) {
        if (SetFatAll(v, b.dwPrevEOF, DAZA12_END) < 0 || FlushFat(v) < 0) return KELDA4_EPANIC;
      }
      return 0;
    }
    INT32 r = kelda4_fs_daza_unlink_chain_forward_ex(v, b.dwPrevEOF, b.dwStartToFree, 0, 0, &b);
    return r < 0 && r != KELDA4_EPROG ? r : 0;
  }
  if (!ValidCl(v, b.dwStartToFree)) {
    if (ValidCl(v, b.dwPrevEOF)) {
      if (SetFatAll(v, b.dwPrevEOF, br->enuFAT_Type == enuDAZA16 ? DAZA16_END : DAZA32_END) < 0 ||
          FlushFat(v) < 0)
        return KELDA4_EPANIC;
    }
    return 0;
  }
  INT32 r = kelda4_fs_daza_unlink_chain_ex(v, b.dwPrevEOF, b.dwStartToFree, 0);
  return r < 0 && r != KELDA4_EPROG ? r : 0;
}
}  // namespace

INT32 kelda4_fs_daza_log_do_recover(t_volume_table_entry* v, t_boot_record*, t_daza_boot_record*,
                                    t_file_table_entry*, t_daza_log* l) {
  INT32 r = 0;
  switch (l->dwLogType & enuLOG_Mask) {
    case enuLOG_OK:
      return 0;
    case enuLOG_None:
      return 1;
    case enuLOG_MkDir:
      r = RecoverMkDir(v, l->u.stMkDir);
      break;
    case enuLOG_Unlink:
      r = RecoverUnlink(v, l->u.stUnlink);
      break;
    case enuLOG_TruncateL:
      r = RecoverTruncate(v, l->u.stTruncate, true);
      break;
    case enuLOG_TruncateH:
      r = RecoverTruncate(v, l->u.stTruncate, false);
      break;
    case enuLOG_Allocate:
      r = RecoverAllocate(v, l->u.stAllocate);
      break;
    case enuLOG_Write:
      r = RecoverWrite(v, l->u.stWrite);
      break;
    case enuLOG_Rename:
      r = RecoverRename(v, l->u.stRename);
      break;
    case enuLOG_Deallocate: {
      // The release below writes its own records into the buffer; work on
      // a copy of the logged body.
      t_daza_log copy = *l;
      r = RecoverDeallocate(v, &copy);
      break;
    }
    default:
      break;
  }
  if (r < 0) return r;
  if (kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC) < 0) return KELDA4_EPANIC;
  gdwLastLogType = 0;  // the OK record after a replay is always written
  t_daza_log* ok = kelda4_fs_daza_log_buffer(v);
  ok->dwLogType = enuLOG_OK;
  r = kelda4_fs_daza_log_write(v, ok);
  return r < 0 ? r : 0;
}

// ---------------------------------------------------------------------------
// Lost-cluster test
// ---------------------------------------------------------------------------
namespace {
constexpr UINT32 kMaxDepth = 126;

// True when `c` is `first` or lies in the chain from `first`.
bool InChain(t_volume_table_entry* v, UINT32 first, UINT32 c) {
  t_daza_boot_record* br = BR(v);
  UINT32 cur = first;
  for (UINT32 steps = 0; steps <= br->dwDataClusterCount; steps++) {
    if (cur == c) return true;
    if (!ValidCl(v, cur)) return false;
    UINT32 next = 0;
    if (kelda4_fs_daza_cache_get(v->wVolId, cur, &next) < 0) return false;
    if (next >= br->dwEOC - 8) return false;
    cur = next;
  }
  return false;
}

struct WalkFrame {
  UINT32 first;
  UINT32 off;
};
WalkFrame gstWalk[kMaxDepth + 2];
}  // namespace

INT32 _daza_log_is_lost_cluster(t_volume_table_entry* v, UINT32 c) {
  t_daza_boot_record* br = BR(v);
  UINT32 val = 0;
  if (!ValidCl(v, c)) return 0;
  if (kelda4_fs_daza_cache_get(v->wVolId, c, &val) < 0) return 0;
  if (val == 0) return 0;
  // Bounded work: a sound tree has no more entries than the data area and
  // the root can hold; a looping tree on a foreign card counts as not lost.
  UINT64 budget = (static_cast<UINT64>(br->dwDataClusterCount) * br->dwClusterSizeByte) / 32 +
                  br->dwRootEntryCount + 64;
  UINT32 depth = 0;
  gstWalk[0] = {br->enuFAT_Type == enuDAZA32 ? br->dwRootCluster : 0u, 0};
  t_file_table_entry p;
  UINT8 sec[512];
  for (;;) {
    WalkFrame& f = gstWalk[depth];
    if (!MakeParent(v, f.first, &p)) return 0;
    if (f.off >= DirLimit(v, &p)) {
      if (depth == 0) return 1;
      depth--;
      continue;
    }
    INT32 r = DirIo(v, &p, f.off & ~511u, sec, 512, false);
    if (r == KELDA4_EINVALID) {  // the directory's chain ends: its end
      if (depth == 0) return 1;
      depth--;
      continue;
    }
    if (r != 512) return 0;
    bool ended = false, descended = false;
    for (UINT32 at = f.off & 511; at < 512; at += 32) {
      if (budget-- == 0) return 0;
      const UINT8* e = sec + at;
      f.off = (f.off & ~511u) + at + 32;
      if (e[0] == DAZA_END_OF_DIR) {
        ended = true;
        break;
      }
      if (e[0] == DAZA_FREE_ENT || (e[11] & 0x3F) == DAZA_ATTR_LONG_NAME || (e[11] & 0x08))
        continue;
      if (e[0] == '.' && (e[1] == ' ' || (e[1] == '.' && e[2] == ' '))) continue;
      UINT32 fc = (static_cast<UINT32>(kelda4_le16(e + 20)) << 16) | kelda4_le16(e + 26);
      if (fc == c) return 0;
      if (fc == 0) continue;
      if (InChain(v, fc, c)) return 0;
      if ((e[11] & 0x10) && depth < kMaxDepth && ValidCl(v, fc)) {
        depth++;
        gstWalk[depth] = {fc, 64};
        descended = true;
        break;
      }
    }
    if (descended) continue;
    if (ended) {
      if (depth == 0) return 1;
      depth--;
    }
  }
}
