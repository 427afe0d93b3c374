// Rescue files of the FAT library (see kelda4_rescue.h): the backup walks
// the file system's rescue positions and writes one record block per
// wanted range, followed by the range's sectors when it is embedded; the
// restore validates the whole file before its first write, then writes the
// wanted ranges back onto the physical device, bypassing the caches.
//
// A restore never undoes work done since the backup. The volume may have
// changed since the file was made (files written, both FAT copies updated
// in step), so a saved sector only replaces a sector of the medium that is
// damaged, never one that is merely newer:
//  - boot sectors and the FSInfo sector are replaced only when their
//    signatures or fields no longer pass the boot-sector checks; the other
//    reserved sectors never change after format and are replaced when they
//    differ;
//  - a directory sector is replaced when its entries are not plausible, or
//    when it is all zeros while the saved sector holds entries whose first
//    clusters are still allocated in the FAT on the medium;
//  - the FAT record (FAT 0 from its mirror) is applied sector by sector
//    only where the two copies on the medium disagree: a copy that fails the
//    FAT-entry checks is replaced by the other, and where both pass the one
//    whose allocated entries are a subset of the other's takes the other's
//    content (a zeroed sector is repaired, an allocation is never dropped);
//    other disagreements are left alone;
//  - a partition-table sector is replaced when it lost its signature.
// Relies on the device and volume tables, the library file manager, and
// the boot-sector checks.
#include "kelda4_rescue.h"

#include <cstring>

void kelda4_rescue_encode(const t_rescue_info* pInfo, UINT8* pBlock) {
  std::memset(pBlock, 0, KELDA4_RESCUE_BLOCK_SIZE);
  kelda4_put_le32(pBlock + 0, pInfo->dwMagic1);
  kelda4_put_le32(pBlock + 4, pInfo->enuTypes);
  kelda4_put_le32(pBlock + 8, pInfo->dwWriteTo);
  kelda4_put_le32(pBlock + 12, pInfo->dwReadFrom);
  kelda4_put_le32(pBlock + 16, pInfo->bEmbedded);
  kelda4_put_le32(pBlock + 20, pInfo->dwLength);
  kelda4_put_le32(pBlock + 24, pInfo->dwMagic2);
}

void kelda4_rescue_decode(const UINT8* pBlock, t_rescue_info* pInfo) {
  pInfo->dwMagic1 = kelda4_le32(pBlock + 0);
  pInfo->enuTypes = kelda4_le32(pBlock + 4);
  pInfo->dwWriteTo = kelda4_le32(pBlock + 8);
  pInfo->dwReadFrom = kelda4_le32(pBlock + 12);
  pInfo->bEmbedded = kelda4_le32(pBlock + 16);
  pInfo->dwLength = kelda4_le32(pBlock + 20);
  pInfo->dwMagic2 = kelda4_le32(pBlock + 24);
}

UINT32 kelda4_rescue_magic2(const t_rescue_info* p) {
  return p->dwMagic1 ^ p->dwReadFrom ^ p->dwWriteTo ^ p->enuTypes ^ p->bEmbedded ^ p->dwLength;
}

INT32 _rescue_get_global_lock() { return 0; }
INT32 _rescue_release_global_lock() { return 0; }
void _rescue_adjust_endianess(t_rescue_info*) {}

namespace {

constexpr UINT32 kSector = 512;
constexpr UINT32 kWantedKinds = ~(static_cast<UINT32>(enuRESCUE_EOR) | enuRESCUE_EMBED_ALL);

// A device result as the rescue layer wants it: 0 when every sector moved
// (0 from a driver means "done, not counted"), -5 for a short transfer.
INT32 Complete(INT32 res, UINT32 want) {
  if (res < 0) return res;
  if (res > 0 && static_cast<UINT32>(res) < want) return KELDA4_EIO;
  return 0;
}

INT32 DevRead(t_physical_device_table_entry* p, UINT32 s, UINT8* b, UINT32 n) {
  return Complete(p->stOp.pfReadSector(s, b, n, p->stOp.pUser), n);
}
INT32 DevWrite(t_physical_device_table_entry* p, UINT32 s, UINT8* b, UINT32 n) {
  return Complete(p->stOp.pfWriteSector(s, b, n, p->stOp.pUser), n);
}

// Moves exactly n bytes to or from the file; a short transfer is shortErr.
INT32 FileIo(INT32 fd, UINT8* b, UINT32 n, INT32 bRead, INT32 shortErr) {
  INT32 r = kelda4_fm_read_write(fd, b, n, bRead, 1);
  if (r < 0) return r;
  return static_cast<UINT32>(r) == n ? 0 : shortErr;
}

// ---------------------------------------------------------------------------
// Geometry and structure checks used by the restore
// ---------------------------------------------------------------------------
struct t_rescue_geometry {
  bool bKnown;
  UINT32 dwFatBits;  // 12, 16 or 32
  UINT32 dwClusters;
  UINT8 bMedia;
  UINT32 dwFatStart;  // physical sector of FAT 0
  UINT32 dwBackupBoot;
  UINT32 dwFSInfo;
};

void GeometryOf(const UINT8* boot, UINT32 dwBootSector, t_rescue_geometry* g) {
  std::memset(g, 0, sizeof *g);
  if (kelda4_fs_check_fat_bpb(boot) != 0 || kelda4_le16(boot + 11) != kSector) return;
  const UINT32 spc = boot[13], rsvd = kelda4_le16(boot + 14), fats = boot[16];
  const UINT32 rootSecs = (kelda4_le16(boot + 17) * 32 + kSector - 1) / kSector;
  const UINT32 total = kelda4_le16(boot + 19) ? kelda4_le16(boot + 19) : kelda4_le32(boot + 32);
  const UINT32 fatSz = kelda4_le16(boot + 22) ? kelda4_le16(boot + 22) : kelda4_le32(boot + 36);
  const UINT64 meta = static_cast<UINT64>(rsvd) + static_cast<UINT64>(fats) * fatSz + rootSecs;
  if (spc == 0 || meta >= total) return;
  g->dwClusters = static_cast<UINT32>((total - meta) / spc);
  g->dwFatBits = g->dwClusters < 4085 ? 12 : g->dwClusters <= 0xFFF4 ? 16 : 32;
  g->bMedia = boot[21];
  g->dwFatStart = dwBootSector + rsvd;
  if (g->dwFatBits == 32) {
    g->dwBackupBoot = kelda4_le16(boot + 50);
    g->dwFSInfo = kelda4_le16(boot + 48);
  }
  g->bKnown = true;
}

bool FSInfoValid(const UINT8* s) {
  return kelda4_le32(s) == FSI_LEAD_SIG && kelda4_le32(s + 484) == FSI_STRUC_SIG &&
         kelda4_le32(s + 508) == FSI_TRAIL_SIG;
}

bool AllZero(const UINT8* s) {
  for (UINT32 i = 0; i < kSector; i++)
    if (s[i]) return false;
  return true;
}

// A FAT value is plausible when free, inside the data area, bad or an end.
bool FatValueOk(const t_rescue_geometry& g, UINT32 v) {
  const UINT32 bad = g.dwFatBits == 12 ? DAZA12_BAD : g.dwFatBits == 16 ? DAZA16_BAD : DAZA32_BAD;
  return v == 0 || (v >= 2 && v <= g.dwClusters + 1) || v >= bad;
}

// Entry n of a FAT whose sector k is `s`, when the entry lies wholly in it.
bool EntryIn(const t_rescue_geometry& g, const UINT8* s, UINT32 k, UINT32 n, UINT32* pv) {
  const UINT64 off = g.dwFatBits == 12 ? n + n / 2 : static_cast<UINT64>(n) * (g.dwFatBits / 8);
  const UINT64 first = static_cast<UINT64>(k) * kSector;
  const UINT32 width = g.dwFatBits == 32 ? 4 : 2;
  if (off < first || off + width > first + kSector) return false;
  const UINT8* p = s + (off - first);
  if (g.dwFatBits == 32)
    *pv = kelda4_le32(p) & DAZA32_ENTRY_MASK;
  else if (g.dwFatBits == 16)
    *pv = kelda4_le16(p);
  else
    *pv = (n & 1) ? kelda4_le16(p) >> 4 : kelda4_le16(p) & 0x0FFF;
  return true;
}

// Entries per sector rounded up, and the first entry that may touch sector k.
UINT32 FirstEntryOf(const t_rescue_geometry& g, UINT32 k) {
  return g.dwFatBits == 12 ? (k * kSector * 2) / 3 : k * (kSector * 8 / g.dwFatBits);
}
UINT32 EntriesTouching(const t_rescue_geometry& g) {
  return g.dwFatBits == 12 ? kSector * 2 / 3 + 2 : kSector * 8 / g.dwFatBits;
}

bool FatSectorValid(const t_rescue_geometry& g, UINT32 k, const UINT8* s) {
  const UINT32 n0 = FirstEntryOf(g, k);
  for (UINT32 n = n0; n < n0 + EntriesTouching(g); n++) {
    UINT32 v;
    if (!EntryIn(g, s, k, n, &v)) continue;
    if (n == 0) {
      if (s[0] != g.bMedia) return false;
    } else if (n == 1) {
      continue;
    } else if (n > g.dwClusters + 1) {
      if (v != 0) return false;  // beyond the data area entries stay free
    } else if (!FatValueOk(g, v)) {
      return false;
    }
  }
  return true;
}

// True when every allocated entry of `small` holds the same value in `big`.
bool Subsumes(const t_rescue_geometry& g, UINT32 k, const UINT8* big, const UINT8* small) {
  const UINT32 n0 = FirstEntryOf(g, k);
  for (UINT32 n = n0; n < n0 + EntriesTouching(g); n++) {
    UINT32 a, b;
    if (!EntryIn(g, small, k, n, &a) || !EntryIn(g, big, k, n, &b)) continue;
    if (a != 0 && a != b) return false;
  }
  return true;
}

// The value of FAT entry n in FAT 0 on the medium, or -1 when unreadable.
INT64 FatEntryOnMedium(t_physical_device_table_entry* p, const t_rescue_geometry& g, UINT32 n) {
  UINT8 two[2 * kSector];
  const UINT64 off = g.dwFatBits == 12 ? n + n / 2 : static_cast<UINT64>(n) * (g.dwFatBits / 8);
  const UINT32 k = static_cast<UINT32>(off / kSector);
  if (DevRead(p, g.dwFatStart + k, two, 2) < 0 && DevRead(p, g.dwFatStart + k, two, 1) < 0)
    return -1;
  const UINT8* e = two + off % kSector;
  if (g.dwFatBits == 32) return kelda4_le32(e) & DAZA32_ENTRY_MASK;
  if (g.dwFatBits == 16) return kelda4_le16(e);
  return (n & 1) ? kelda4_le16(e) >> 4 : kelda4_le16(e) & 0x0FFF;
}

bool DirEntryPlausible(const t_rescue_geometry& g, const UINT8* e) {
  if (e[0] == 0x00 || e[0] == DAZA_FREE_ENT) return true;
  const UINT8 attr = e[11];
  if (attr == DAZA_ATTR_LONG_NAME) return e[12] == 0 && kelda4_le16(e + 26) == 0;
  if (attr & 0xC0) return false;
  for (UINT32 i = 0; i < 11; i++) {
    const UINT8 c = e[i];
    if (i == 0 && c == 0x05) continue;
    if (c < 0x20 || std::strchr("\"*/:<>?\\|", c) != nullptr) return false;
  }
  if (g.bKnown) {
    const UINT32 cl = (g.dwFatBits == 32 ? static_cast<UINT32>(kelda4_le16(e + 20)) << 16 : 0) |
                      kelda4_le16(e + 26);
    if (cl == 1 || cl > g.dwClusters + 1) return false;
  }
  return true;
}

bool DirSectorValid(const t_rescue_geometry& g, const UINT8* s) {
  for (UINT32 i = 0; i < kSector; i += 32)
    if (!DirEntryPlausible(g, s + i)) return false;
  return true;
}

// The saved directory sector holds live entries, and the first cluster of
// each is still allocated on the medium (so putting it back cannot point at
// space the volume has freed since).
bool SavedEntriesStillAllocated(t_physical_device_table_entry* p, const t_rescue_geometry& g,
                                const UINT8* s) {
  if (!g.bKnown) return false;
  bool live = false;
  for (UINT32 i = 0; i < kSector; i += 32) {
    const UINT8* e = s + i;
    if (e[0] == 0x00 || e[0] == DAZA_FREE_ENT || e[11] == DAZA_ATTR_LONG_NAME || (e[11] & 0x08))
      continue;
    live = true;
    const UINT32 cl = (g.dwFatBits == 32 ? static_cast<UINT32>(kelda4_le16(e + 20)) << 16 : 0) |
                      kelda4_le16(e + 26);
    if (cl == 0) continue;
    if (cl < 2 || cl > g.dwClusters + 1) return false;
    INT64 v = FatEntryOnMedium(p, g, cl);
    if (v <= 0) return false;
  }
  return live;
}

// Whether the saved sector `saved` should replace `medium` (see the top).
bool NeedsRestore(t_physical_device_table_entry* p, const t_rescue_geometry& g, UINT32 type,
                  UINT32 rel, const UINT8* saved, const UINT8* medium) {
  if (std::memcmp(saved, medium, kSector) == 0) return false;
  switch (type) {
    case enuRESCUE_MBR:
      return !(medium[510] == 0x55 && medium[511] == 0xAA);
    case enuRESCUE_DAZA_BPB:
      if (rel == 0 || (g.bKnown && g.dwBackupBoot != 0 && rel == g.dwBackupBoot))
        return kelda4_fs_check_fat_bpb(medium) != 0;
      if (g.bKnown && g.dwFSInfo != 0 && rel == g.dwFSInfo) return !FSInfoValid(medium);
      return true;  // boot code and padding: never changed after format
    case enuRESCUE_DAZA_ROOTDIR:
    case enuRESCUE_DAZA_SUBDIRS:
      if (!DirSectorValid(g, medium)) return true;
      return AllZero(medium) && SavedEntriesStillAllocated(p, g, saved);
    default:
      return true;
  }
}

// The FAT record: FAT 0 (at `to`) and its mirror (at `from`) are made to
// agree where they differ and one of them is plainly the sound one.
INT32 RepairFatCopies(t_physical_device_table_entry* p, const t_rescue_geometry& g, UINT32 to,
                      UINT32 from, UINT32 len) {
  if (!g.bKnown) return 0;  // without the geometry no copy can be judged
  UINT8 s0[kSector], s1[kSector];
  for (UINT32 k = 0; k < len; k++) {
    INT32 r = DevRead(p, to + k, s0, 1);
    if (r == 0) r = DevRead(p, from + k, s1, 1);
    if (r < 0) return r;
    if (std::memcmp(s0, s1, kSector) == 0) continue;
    const bool v0 = FatSectorValid(g, k, s0), v1 = FatSectorValid(g, k, s1);
    if (v1 && (!v0 || Subsumes(g, k, s1, s0)))
      r = DevWrite(p, to + k, s1, 1);
    else if (v0 && (!v1 || Subsumes(g, k, s0, s1)))
      r = DevWrite(p, from + k, s0, 1);
    if (r < 0) return r;
  }
  return 0;
}

// Reads (and drops) n sectors of record data from the file.
INT32 SkipData(INT32 fd, UINT32 n, UINT8* pBuff, UINT32 chunk, INT32 shortErr) {
  for (UINT32 k = 0; k < n;) {
    UINT32 m = n - k < chunk ? n - k : chunk;
    INT32 r = FileIo(fd, pBuff, m * kSector, 1, shortErr);
    if (r < 0) return r;
    k += m;
  }
  return 0;
}

// First pass: every record in order with its index and check word, ranges
// inside the device, embedded data present, and the end record reached.
// Keeps the first saved boot sector for the structure checks.
INT32 ValidateFile(INT32 fd, t_physical_device_table_entry* p, UINT8* pBuff, UINT32 chunk,
                   UINT8* pBoot, UINT32* pdwBootAt, bool* pbBoot) {
  const UINT64 first = p->stPDI.dwStartSector;
  const UINT64 end = first + p->stPDI.dwSectorCount;  // exclusive
  UINT8 block[KELDA4_RESCUE_BLOCK_SIZE];
  for (UINT32 idx = 0;; idx++) {
    if (idx >= KELDA4_RESCUE_MAX_RECORDS) return KELDA4_EINVALID;
    INT32 r = FileIo(fd, block, sizeof block, 1, KELDA4_EINVALID);
    if (r < 0) return r;
    t_rescue_info info;
    kelda4_rescue_decode(block, &info);
    _rescue_adjust_endianess(&info);
    if (info.dwMagic1 != KELDA4_RESCUE_MAGIC_BASE + idx ||
        info.dwMagic2 != kelda4_rescue_magic2(&info))
      return KELDA4_EINVALID;
    if (info.enuTypes == enuRESCUE_EOR) return 0;
    const UINT64 len = info.dwLength;
    if (info.dwWriteTo < first || info.dwWriteTo + len > end) return KELDA4_EINVALID;
    if (!info.bEmbedded) {
      if (info.dwReadFrom < first || info.dwReadFrom + len > end) return KELDA4_EINVALID;
      continue;
    }
    if (info.enuTypes == enuRESCUE_DAZA_BPB && !*pbBoot && info.dwLength > 0) {
      r = FileIo(fd, pBoot, kSector, 1, KELDA4_EINVALID);
      if (r < 0) return r;
      *pbBoot = true;
      *pdwBootAt = info.dwWriteTo;
      r = SkipData(fd, info.dwLength - 1, pBuff, chunk, KELDA4_EINVALID);
    } else {
      r = SkipData(fd, info.dwLength, pBuff, chunk, KELDA4_EINVALID);
    }
    if (r < 0) return r;
  }
}

INT32 RestoreRecords(INT32 fd, t_physical_device_table_entry* p, const t_rescue_geometry& g,
                     UINT32 dwTypes, UINT8* pBuff, UINT32 chunk) {
  UINT8 block[KELDA4_RESCUE_BLOCK_SIZE];
  UINT8 medium[kSector];
  for (;;) {
    INT32 r = FileIo(fd, block, sizeof block, 1, KELDA4_EIO);
    if (r < 0) return r;
    t_rescue_info info;
    kelda4_rescue_decode(block, &info);
    _rescue_adjust_endianess(&info);
    if (info.enuTypes == enuRESCUE_EOR) return 0;
    const bool wanted = (info.enuTypes & dwTypes & kWantedKinds) != 0;
    if (!info.bEmbedded) {
      if (!wanted) continue;
      if (info.enuTypes == enuRESCUE_DAZA_FAT) {
        r = RepairFatCopies(p, g, info.dwWriteTo, info.dwReadFrom, info.dwLength);
      } else {
        for (UINT32 k = 0; k < info.dwLength && r == 0; k++) {
          r = DevRead(p, info.dwReadFrom + k, pBuff, 1);
          if (r == 0) r = DevRead(p, info.dwWriteTo + k, medium, 1);
          if (r == 0 && NeedsRestore(p, g, info.enuTypes, k, pBuff, medium))
            r = DevWrite(p, info.dwWriteTo + k, pBuff, 1);
        }
      }
      if (r < 0) return r;
      continue;
    }
    for (UINT32 k = 0; k < info.dwLength;) {
      const UINT32 n = info.dwLength - k < chunk ? info.dwLength - k : chunk;
      r = FileIo(fd, pBuff, n * kSector, 1, KELDA4_EIO);
      if (r < 0) return r;
      for (UINT32 j = 0; wanted && j < n; j++) {
        UINT8* saved = pBuff + static_cast<size_t>(j) * kSector;
        const UINT32 at = info.dwWriteTo + k + j;
        if ((r = DevRead(p, at, medium, 1)) < 0) return r;
        if (info.enuTypes == enuRESCUE_DAZA_FAT) {
          // An embedded FAT copy only helps where both copies on the
          // medium are unsound; RepairFatCopies-style judging applies.
          if (g.bKnown && !FatSectorValid(g, k + j, medium) && FatSectorValid(g, k + j, saved))
            r = DevWrite(p, at, saved, 1);
        } else if (NeedsRestore(p, g, info.enuTypes, k + j, saved, medium)) {
          r = DevWrite(p, at, saved, 1);
        }
        if (r < 0) return r;
      }
      k += n;
    }
    if (wanted && info.enuTypes == enuRESCUE_DAZA_FAT && info.dwReadFrom != info.dwWriteTo)
      if ((r = RepairFatCopies(p, g, info.dwWriteTo, info.dwReadFrom, info.dwLength)) < 0) return r;
  }
}

}  // namespace

INT32 kelda4_rescue_backup(const t_char* psVolume, const t_char* psRescueFile, UINT32 dwTypes,
                           UINT8* pBuff, UINT32 dwBuffSize) {
  if (pBuff == nullptr || dwBuffSize < kSector) return KELDA4_EINVALID;
  if (psVolume == nullptr || psRescueFile == nullptr) return KELDA4_EINVALID;
  const INT32 vid = kelda4_vm_get_volume_id(psVolume);
  if (vid < 0) return vid;
  t_volume_table_entry& v = stVolumeTable[vid];
  if (!(v.dwFlag & enuVOLUME_MOUNTED)) return KELDA4_ENOENT;
  if (v.dwFlag & enuVOLUME_IOCTL) return KELDA4_EACCESS;
  if (v.fsOp.vOp.pfGetRescueInfo == nullptr) return KELDA4_ENOSUPPORT;
  const UINT16 dev = v.stBootRecord.wDevId;
  t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dev);
  if (p == nullptr || !p->bActive) return KELDA4_ENODEV;

  _rescue_get_global_lock();
  // The medium must be current before its sectors are read directly. A
  // read-only volume has nothing cached to write.
  INT32 r = kelda4_fm_sync(stLDev[dev].szDeviceName, 1);
  if (r < 0 && r != KELDA4_EROFS) {
    _rescue_release_global_lock();
    return r;
  }
  const INT32 fd = kelda4_fm_creat(nullptr, psRescueFile, 0);
  if (fd < 0) {
    _rescue_release_global_lock();
    return fd;
  }
  const UINT32 chunk = dwBuffSize / kSector;
  UINT8 block[KELDA4_RESCUE_BLOCK_SIZE];
  t_rescue_context ctx;
  std::memset(&ctx, 0, sizeof ctx);
  ctx.wVolId = static_cast<UINT16>(vid);
  t_rescue_info info;
  t_rescue_request rq = {&ctx, &info};
  UINT32 index = 0;
  INT32 result = 0;
  for (UINT32 asked = 0;; asked++) {
    if (asked >= KELDA4_RESCUE_MAX_RECORDS) {
      result = KELDA4_EINVALID;  // the walk does not end
      break;
    }
    std::memset(&info, 0, sizeof info);
    if ((r = v.fsOp.vOp.pfGetRescueInfo(vid, &rq)) < 0) {
      result = r;
      break;
    }
    const bool eor = info.enuTypes == enuRESCUE_EOR;
    if (!eor && (info.enuTypes & dwTypes & kWantedKinds) == 0) continue;
    if (!eor && (dwTypes & enuRESCUE_EMBED_ALL)) info.bEmbedded = 1;
    info.dwMagic1 = KELDA4_RESCUE_MAGIC_BASE + index++;
    info.dwMagic2 = kelda4_rescue_magic2(&info);
    _rescue_adjust_endianess(&info);
    kelda4_rescue_encode(&info, block);
    if ((r = FileIo(fd, block, sizeof block, 0, KELDA4_EIO)) < 0) {
      result = r;
      break;
    }
    if (eor) break;
    if (!info.bEmbedded) continue;
    for (UINT32 k = 0; k < info.dwLength && result == 0;) {
      const UINT32 n = info.dwLength - k < chunk ? info.dwLength - k : chunk;
      r = DevRead(p, info.dwReadFrom + k, pBuff, n);
      if (r == 0) r = FileIo(fd, pBuff, n * kSector, 0, KELDA4_EIO);
      if (r < 0) result = r;
      k += n;
    }
    if (result < 0) break;
  }
  const INT32 rs = kelda4_fm_fsync(fd, 1);
  const INT32 rc = kelda4_fm_close(fd, 1);
  if (result == 0) result = rs < 0 ? rs : (rc < 0 ? rc : 0);
  _rescue_release_global_lock();
  return result;
}

INT32 kelda4_rescue_restore(const t_char* psDevName, const t_char* psRescueFile, UINT32 dwTypes,
                            UINT8* pBuff, UINT32 dwBuffSize) {
  if (pBuff == nullptr || dwBuffSize < kSector) return KELDA4_EINVALID;
  if (psDevName == nullptr || psRescueFile == nullptr) return KELDA4_EINVALID;
  const INT32 pdev = kelda4_pdm_get_device_id(psDevName);
  if (pdev < 0) return pdev;
  t_physical_device_table_entry* p = &stPDev[pdev];
  for (UINT16 i = 0; i < kelda4_volume_count; i++) {
    const t_volume_table_entry& v = stVolumeTable[i];
    if (!(v.dwFlag & enuVOLUME_MOUNTED)) continue;
    const UINT16 d = v.stBootRecord.wDevId;
    if (d < kelda4_ldev_count && stLDev[d].bActive && stLDev[d].wPDevId == pdev)
      return KELDA4_EBUSY;
  }
  _rescue_get_global_lock();
  const INT32 fd = kelda4_fm_open(nullptr, psRescueFile, O_RDONLY, 0, 1);
  if (fd < 0) {
    _rescue_release_global_lock();
    return fd;
  }
  const UINT32 chunk = dwBuffSize / kSector;
  UINT8 boot[kSector];
  UINT32 bootAt = 0;
  bool haveBoot = false;
  INT32 result = ValidateFile(fd, p, pBuff, chunk, boot, &bootAt, &haveBoot);
  if (result == 0) {
    UINT32 pos = 0;
    result = kelda4_fm_lseek(fd, 0, 0, &pos);  // back to the first record
  }
  if (result >= 0) {
    t_rescue_geometry g;
    std::memset(&g, 0, sizeof g);
    if (haveBoot) GeometryOf(boot, bootAt, &g);
    result = RestoreRecords(fd, p, g, dwTypes, pBuff, chunk);
  }
  kelda4_fm_close(fd, 1);
  _rescue_release_global_lock();
  return result < 0 ? result : 0;
}
