// File half of the DAZA engine, read side: moving through a cluster chain
// with the seek shortcut and the per-handle fast cluster index, reading
// bytes of a file or directory through the block cache, and the file
// operations open, close, read, sync, status (read and set) and access.
//
// Every chain walk is bounded: a chain cannot have more clusters than the
// data area, so a walk that goes further is a looping chain on the medium
// and fails with KELDA4_EFAT instead of spinning for ever.
// Relies on the FAT-entry access, the block cache and the volume table.
#include <cstring>

#include "SysBase.h"
#include "kelda4_daza.h"

INT32 gKelda4HandleManage[KELDA4_FILE_MAX];
UINT32* gppKelda4FastCache[KELDA4_FILE_MAX];

namespace {
// Set for the duration of a read call that may use the fast index.
INT32 gbFastCacheActive = 0;
INT32 gdwFastCacheHandle = -1;

t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }
UINT16 Dev(t_volume_table_entry* v) { return v->stBootRecord.wDevId; }

UINT32 FirstHwSector(const t_daza_boot_record* br, UINT32 n) {
  return (((n - 2) << br->dwClusterSizeBits) + br->dwFirstDataSector) << br->dwHW_SectorCountBits;
}

UINT32* FastTable() {
  if (!gbFastCacheActive) return nullptr;
  if (gdwFastCacheHandle < 0 || gdwFastCacheHandle >= static_cast<INT32>(KELDA4_FILE_MAX)) {
    SysDebugPrintf(28, "kelda4_fs_daza_file_read: invalid handle number(%d)\n",
                   static_cast<int>(gdwFastCacheHandle));
    return nullptr;
  }
  if (gKelda4HandleManage[gdwFastCacheHandle] <= 0) return nullptr;
  return gppKelda4FastCache[gdwFastCacheHandle];
}

// Enters the current cluster into the fast index when it starts a slot.
void NoteFast(const t_daza_boot_record* br, t_file_table_entry* e) {
  UINT32* t = FastTable();
  if (t == nullptr) return;
  UINT32 idx = e->u.dwCacheOffset >> br->dwClusterSizeByteBits;
  if (idx % KELDA4_FAST_CACHE_STRIDE != 0) return;
  UINT32 slot = idx / KELDA4_FAST_CACHE_STRIDE;
  if (slot >= KELDA4_FAST_CACHE_SLOTS) return;
  if (t[slot] == 0) {
    t[slot] = e->u.dwCluster;
    SysDebugPrintf(28,
                   "kelda4_fs_daza_file_read : fat fast cache entry inserted!, handle(%d), "
                   "fat-cluster(%u), offsetCluster(%u), positionInCache(%u), origOffset(%u), "
                   "ClusterBit(%u)\n",
                   static_cast<int>(gdwFastCacheHandle), e->u.dwCluster, idx, slot,
                   e->u.dwCacheOffset, br->dwClusterSizeByteBits);
  } else if (t[slot] != e->u.dwCluster) {
    _SysSaveAssertMsg(
        "kelda4_fs_daza_file_read: cache control has some problem, handle(%d), "
        "positionInCache(%u), cluster(%u), savedCluster(%u) \n",
        static_cast<int>(gdwFastCacheHandle), slot, e->u.dwCluster, t[slot]);
    ASSERT_TEXT(false, "gppKelda4FastCache[handle][positionInCache] ==pKFTE->dwCluster");
  }
}
}  // namespace

INT32 kelda4_fs_daza_valid_cluster(const t_daza_boot_record* br, UINT32 n) {
  return n >= 2 && n <= br->dwDataClusterCount + 1 && n < br->dwEOC - 8;
}

INT32 kelda4_fs_daza_is_fixed_root(const t_volume_table_entry* pVol, const t_file_table_entry* e) {
  return pVol->stBootRecord.u.daza.enuFAT_Type != enuDAZA32 && (e->dwAttribute & 0x10) &&
         e->dwMe == 0;
}

INT32 kelda4_fs_daza_compare_fte(const t_file_table_entry* a, const t_file_table_entry* b) {
  return a->dwMe == b->dwMe && a->wVolId == b->wVolId && a->dwEntryOffset == b->dwEntryOffset &&
         a->dwParent == b->dwParent;
}

INT32 kelda4_fs_daza_forward_cluster(t_volume_table_entry* pVol, t_file_table_entry* e,
                                     UINT32* pdwHwSector) {
  t_daza_boot_record* br = BR(pVol);
  if (kelda4_fs_daza_is_fixed_root(pVol, e)) return KELDA4_EFAT;
  UINT32 cur = e->u.dwCluster;
  if (cur >= br->dwEOC - 8 || cur < 2) return KELDA4_EEOC;
  if (cur > br->dwDataClusterCount + 1) return KELDA4_EFAT;
  // The next cluster would be number (index + 1) of the chain; a chain
  // longer than the data area loops.
  if ((e->u.dwCacheOffset >> br->dwClusterSizeByteBits) + 1 >= br->dwDataClusterCount)
    return KELDA4_EFAT;
  UINT32 next = 0;
  INT32 r = kelda4_fs_daza_cache_get(pVol->wVolId, cur, &next);
  if (r < 0) return r;
  if (next >= br->dwEOC - 8) return KELDA4_EEOC;
  if (next < 2 || next > br->dwDataClusterCount + 1) return KELDA4_EFAT;
  e->u.dwCluster = next;
  e->u.dwCacheCluster = next;
  e->u.dwCacheOffset += br->dwClusterSizeByte;
  if (pdwHwSector) *pdwHwSector = FirstHwSector(br, next);
  NoteFast(br, e);
  return 0;
}

INT32 kelda4_fs_daza_sector_run(t_volume_table_entry* pVol, t_file_table_entry* e,
                                UINT32 dwInCluster, UINT32 dwLeft, UINT32* pdwSectors) {
  t_daza_boot_record* br = BR(pVol);
  UINT32 toClusterEnd = br->dwClusterSizeByte - dwInCluster;
  UINT32 sectors = toClusterEnd / 512;
  if (sectors > dwLeft / 512) sectors = dwLeft / 512;
  INT32 r = 0;
  while (sectors * 512 == toClusterEnd && sectors < dwLeft / 512) {
    UINT32 next = 0;
    INT32 g = kelda4_fs_daza_cache_get(pVol->wVolId, e->u.dwCluster, &next);
    if (g < 0 || next != e->u.dwCluster + 1 || !kelda4_fs_daza_valid_cluster(br, next)) break;
    r = kelda4_fs_daza_forward_cluster(pVol, e, nullptr);
    if (r < 0) break;
    UINT32 more = br->dwClusterSizeByte / 512;
    if (more > dwLeft / 512 - sectors) more = dwLeft / 512 - sectors;
    sectors += more;
    toClusterEnd += br->dwClusterSizeByte;
  }
  *pdwSectors = sectors;
  return r;
}

INT32 kelda4_fs_daza_get_cluster(t_volume_table_entry* pVol, t_file_table_entry* e, UINT32 dwOffset,
                                 UINT32* pdwCluster) {
  t_daza_boot_record* br = BR(pVol);
  if (kelda4_fs_daza_is_fixed_root(pVol, e)) {
    *pdwCluster = e->dwMe;
    return 0;
  }
  UINT32 want = dwOffset & ~br->dwClusterSizeMask;
  if (e->u.dwCacheOffset == 0 || e->u.dwCacheOffset > want ||
      !kelda4_fs_daza_valid_cluster(br, e->u.dwCacheCluster)) {
    e->u.dwCacheCluster = e->dwMe;
    e->u.dwCacheOffset = 0;
  }
  if (UINT32* t = FastTable()) {
    UINT32 slot = (want >> br->dwClusterSizeByteBits) / KELDA4_FAST_CACHE_STRIDE;
    if (slot >= KELDA4_FAST_CACHE_SLOTS) slot = KELDA4_FAST_CACHE_SLOTS - 1;
    for (UINT32 s = slot + 1; s-- > 0;) {
      if (t[s] == 0) continue;
      UINT32 at = (s * KELDA4_FAST_CACHE_STRIDE) << br->dwClusterSizeByteBits;
      if (at > e->u.dwCacheOffset && at <= want && kelda4_fs_daza_valid_cluster(br, t[s])) {
        SysDebugPrintf(28,
                       "kelda4_fs_daza_file_read: Fast Cache Hit. Offset(%u), RequestPostion(%u), "
                       "HitFastCachePosition(%u), Cluster(%u), changed Offset(%u)\n",
                       e->u.dwCacheOffset, want, s, t[s], at);
        e->u.dwCacheCluster = t[s];
        e->u.dwCacheOffset = at;
      }
      break;
    }
  }
  e->u.dwCluster = e->u.dwCacheCluster;
  UINT32 steps = (want - e->u.dwCacheOffset) >> br->dwClusterSizeByteBits;
  for (UINT32 i = 0; i < steps; i++) {
    INT32 r = kelda4_fs_daza_forward_cluster(pVol, e, nullptr);
    if (r < 0) return r;
  }
  *pdwCluster = e->u.dwCluster;
  return 0;
}

namespace {
// Copies part of one hardware sector through the block cache.
INT32 ReadPartial(UINT16 dev, UINT32 hw, UINT32 at, UINT8* buf, UINT32 n) {
  t_bcache_entry* s = kelda4_bcm_get_sector(static_cast<INT16>(dev), hw, enuBCACHE_READ);
  if (s == nullptr) return KELDA4_EIO;
  std::memcpy(buf, s->pBuff + at, n);
  kelda4_bcm_put_sector(s, enuBCACHE_NOWRITE, nullptr);
  return 0;
}

INT32 ReadRun(UINT16 dev, UINT32 hw, UINT32 count, UINT8* buf, UINT32 flags) {
  INT32 r = kelda4_bcm_read_sector(dev, hw, count, buf, flags);
  if (r == KELDA4_EECC) return KELDA4_EIO;
  if (r < 0) return r;
  return r == static_cast<INT32>(count) ? 0 : KELDA4_EIO;
}

INT32 ReadFixedRoot(t_volume_table_entry* v, UINT32 off, UINT8* buf, UINT32 len) {
  t_daza_boot_record* br = BR(v);
  if (static_cast<UINT64>(off) + len > static_cast<UINT64>(br->dwRootEntryCount) * 32)
    return KELDA4_EACCESS;
  UINT32 base = br->dwFirstRootSector << br->dwHW_SectorCountBits;
  UINT32 done = 0;
  while (done < len) {
    UINT32 at = (off + done) & 511;
    UINT32 n = 512 - at < len - done ? 512 - at : len - done;
    INT32 r = ReadPartial(Dev(v), base + (off + done) / 512, at, buf + done, n);
    if (r < 0) return r;
    done += n;
  }
  return static_cast<INT32>(len);
}
}  // namespace

INT32 kelda4_fs_daza_file_read(t_volume_table_entry* v, t_file_table_entry* e, UINT32 off,
                               UINT8* buf, UINT32 len) {
  if (len == 0) return 0;
  if (kelda4_fs_daza_is_fixed_root(v, e)) return ReadFixedRoot(v, off, buf, len);
  t_daza_boot_record* br = BR(v);
  UINT32 savedCluster = e->u.dwCacheCluster, savedOffset = e->u.dwCacheOffset;
  UINT32 cluster = 0;
  INT32 r = kelda4_fs_daza_get_cluster(v, e, off, &cluster);
  if (r < 0) return r;
  if (!kelda4_fs_daza_valid_cluster(br, cluster)) return KELDA4_EFAT;
  UINT32 flagsBody = 0;
  UINT16 dev = Dev(v);
  UINT32 done = 0;
  while (done < len) {
    UINT32 inCluster = (off + done) & br->dwClusterSizeMask;
    UINT32 hw = FirstHwSector(br, e->u.dwCluster) + inCluster / 512;
    UINT32 at = (off + done) & 511;
    UINT32 left = len - done;
    UINT32 moved;
    bool run = false;
    if (at != 0 || left < 512) {
      moved = 512 - at;
      if (moved > left) moved = left;
      r = ReadPartial(dev, hw, at, buf + done, moved);
    } else {
      run = true;
      // Whole sectors over physically consecutive clusters of the chain.
      UINT32 sectors = 0;
      r = kelda4_fs_daza_sector_run(v, e, inCluster, left, &sectors);
      if (r < 0) break;
      flagsBody = 0;
      if (sectors > kelda4_direct_io_sector || (e->dwFlags & O_KELDA4_DIRECTIO)) {
        kelda4_bcm_sync_dev(dev, 0);
        flagsBody = enuBCACHE_DIRECTIO | enuBCACHE_NOCACHE;
      }
      if (e->dwAttribute & 0x10) flagsBody |= enuBCACHE_NOREADAHEAD;
      r = ReadRun(dev, hw, sectors, buf + done, flagsBody);
      moved = sectors * 512;  // the position is now in the run's last cluster
    }
    if (r < 0) break;
    done += moved;
    if (done < len && ((off + done) & br->dwClusterSizeMask) == 0) {
      // The bytes asked for go on, the chain does not: after a run of
      // whole sectors that is the panic error.
      r = kelda4_fs_daza_forward_cluster(v, e, nullptr);
      if (r < 0 && run) r = KELDA4_EPANIC;
      if (r < 0) break;
    }
  }
  if (r < 0) {
    e->u.dwCacheCluster = savedCluster;
    e->u.dwCacheOffset = savedOffset;
    return r;
  }
  return static_cast<INT32>(len);
}

INT32 kelda4_fs_daza_open(t_file_table_entry* e, UINT32 dwKind, UINT32) {
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  if (dwKind != enuOPEN_DIR && dwKind != enuOPEN_FILE) return KELDA4_EPROG;
  // The journal file is the volume's own, whether the entry is the
  // volume's journal entry or one found by the file's path.
  if (dwKind == enuOPEN_FILE && kelda4_fs_daza_is_log_file(v, e)) return KELDA4_EACCESS;
  if (e->sName.length_oem >= (dwKind == enuOPEN_FILE ? 256u : DAZA_DIR_NAME_OEM_LIMIT))
    return KELDA4_ELONGNAME;
  e->u.dwCurrentOffset = e->u.dwCurrentEntryOffset = 0;
  e->u.dwCluster = e->dwMe;
  return 0;
}

INT32 kelda4_fs_daza_close(t_file_table_entry* e) {
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  if (v->dwFlag & enuVOLUME_READ_ONLY) return 0;
  return kelda4_fs_daza_log_ok(e->wVolId);
}

INT32 kelda4_fs_daza_read(t_file_table_entry* e, UINT32 off, UINT8* buf, UINT32 count) {
  if (off >= e->dwSize) return KELDA4_EFAULT;
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  UINT32 n = e->dwSize - off < count ? e->dwSize - off : count;
  // Only a file-table row has a fast index; scratch entries never use one.
  gbFastCacheActive = e->dwIdx < KELDA4_FILE_MAX && &stFileTable[e->dwIdx] == e;
  gdwFastCacheHandle = static_cast<INT32>(e->dwIdx);
  INT32 r = kelda4_fs_daza_file_read(v, e, off, buf, n);
  gbFastCacheActive = 0;
  gdwFastCacheHandle = -1;
  return r;
}

INT32 kelda4_fs_daza_sync(t_file_table_entry* e) {
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  if (!(v->dwFlag & enuVOLUME_MOUNTED)) return KELDA4_EBADF;
  if (v->dwFlag & enuVOLUME_READ_ONLY) return KELDA4_EROFS;
  return kelda4_bcm_sync_file(e, 0);
}

// Setting status: attributes (read-only, hidden, system, archive) and the
// three stamps go into the short entry; no journal record is written.
static INT32 StatSet(t_volume_table_entry* v, t_file_table_entry* e, const t_stat* st) {
  if (kelda4_fs_daza_is_log_file(v, e)) return KELDA4_EACCESS;
  if (kelda4_fs_daza_is_root(e) || e->dwParent == DAZA_ROOT_ID) return 0;
  UINT32 attr = (e->dwAttribute & ~0x27u) | (st->st_mode & 0x27u);
  if ((attr & 0x3F) == DAZA_ATTR_LONG_NAME) return KELDA4_EINVALID;
  t_dir_entry old = e->u.stDir;
  t_dir_entry& d = e->u.stDir;
  d.cDir_Attr = static_cast<UINT8>(attr);
  d.wDir_CrtDate = static_cast<UINT16>(st->st_ctime >> 16);
  d.wDir_CrtTime = static_cast<UINT16>(st->st_ctime);
  d.wDir_WrtDate = static_cast<UINT16>(st->st_mtime >> 16);
  d.wDir_WrtTime = static_cast<UINT16>(st->st_mtime);
  d.wDir_LstAccDate = static_cast<UINT16>(st->st_atime);
  t_file_table_entry* parent =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (parent == nullptr) {
    d = old;
    return KELDA4_ENOMEM;
  }
  kelda4_fs_daza_setup_parent(v, parent, e);
  UINT8 raw[32];
  kelda4_fs_daza_encode_dentry(&d, raw);
  INT32 r = kelda4_fs_daza_dir_write_dentry(v, parent, &e->u, raw, enuDE_SFN);
  _ess_pstack_put(parent, sizeof(t_file_table_entry));
  if (r < 0) {
    d = old;
    return r;
  }
  e->dwAttribute = attr;
  UINT32 size = e->dwSize;
  kelda4_fs_daza_setup_fte_time(e);
  e->dwSize = size;
  return 0;
}

INT32 kelda4_fs_daza_stat(t_file_table_entry* e, t_stat* st, INT32 bSet) {
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  if (bSet) return StatSet(v, e, st);
  st->st_mode = e->dwAttribute;
  st->st_ino = e->dwMe;
  st->st_dev = static_cast<INT16>(v->stBootRecord.wDevId);
  st->st_dummy = 0;
  st->st_size = e->dwSize;
  st->st_atime = e->dwAtime;
  st->st_mtime = e->dwMtime;
  st->st_ctime = e->dwCtime;
  return 0;
}

INT32 kelda4_fs_daza_access(t_file_table_entry* e, INT32 dwMode) {
  t_volume_table_entry* v = &stVolumeTable[e->wVolId];
  if (kelda4_fs_daza_is_log_file(v, e)) return KELDA4_EACCESS;
  if (dwMode & W_OK) {
    if (e->dwAttribute & 0x01) return KELDA4_EACCESS;
    if (v->dwFlag & enuVOLUME_READ_ONLY) return KELDA4_EROFS;
  }
  return 0;
}
