// FAT-entry access of the DAZA engine: reads and writes single FAT12,
// FAT16 and FAT32 entries in any FAT copy through the FAT table cache,
// finds free clusters, counts them, keeps the free count, copies chains to
// the mirror FATs, writes the free count and next-free hint back to the
// FSInfo sector, and discards a volume's FAT cache at unmount.
//
// Every write of an entry and every chain copy keeps all FAT copies in
// step whatever the mount flags say: a copy left behind would later
// be taken for the good one (the rescue facility restores FAT 0 from
// FAT 1) and every change since format would be lost.
// FAT32 entries hold 28 bits: reads mask the top four (reserved) bits off,
// writes keep whatever the medium has there.
// Relies on the FAT cache, the block cache, the logical devices and the
// volume table.
#include <cstring>

#include "kelda4_daza.h"

namespace {
t_fcache_entry* gpCurrentFatSector = nullptr;  // the FAT-cache sector last fetched
UINT8 gsCountBuff[KELDA4_CACHE_COUNT_MAX * KELDA4_SECTOR_SIZE];

t_daza_boot_record* BR(INT32 v) { return &stVolumeTable[v].stBootRecord.u.daza; }
UINT16 Dev(INT32 v) { return stVolumeTable[v].stBootRecord.wDevId; }

UINT32 ByteOffset(const t_daza_boot_record* br, UINT32 n) {
  switch (br->enuFAT_Type) {
    case enuDAZA32:
      return 4 * n;
    case enuDAZA16:
      return 2 * n;
    default:
      return n + n / 2;
  }
}

t_fcache_entry* Fetch(INT32 v, UINT32 hwSector) {
  gpCurrentFatSector = kelda4_fcm_get_sector(Dev(v), hwSector);
  return gpCurrentFatSector;
}
}  // namespace

// Position of entry n in copy k.
static void Position(const t_daza_boot_record* br, UINT32 n, UINT32 k, UINT32* pSector,
                     UINT32* pOffset) {
  UINT32 o = ByteOffset(br, n);
  UINT32 hw = ((br->dwReservedSectors + (o >> br->dwSectorSizeBits)) << br->dwHW_SectorCountBits) +
              ((o & br->dwSectorSizeMask) >> 9);
  hw += k * (br->dwFATSz << br->dwHW_SectorCountBits);
  *pSector = hw;
  *pOffset = o & 0x1FF;
}

INT32 kelda4_fs_daza_cache_get_nth(INT32 dwVolId, UINT32 dwCluster, UINT32* pdwValue,
                                   UINT32 dwCopy) {
  t_daza_boot_record* br = BR(dwVolId);
  if (dwCluster >= br->dwEOC - 8) return KELDA4_EPROG;
  if (dwCluster > br->dwDataClusterCount + 1) return KELDA4_EINVALID;
  UINT32 sec, off;
  Position(br, dwCluster, dwCopy, &sec, &off);
  t_fcache_entry* e = Fetch(dwVolId, sec);
  if (e == nullptr) return KELDA4_EIO;
  const UINT8* b = e->pBuff;
  switch (br->enuFAT_Type) {
    case enuDAZA32:
      *pdwValue = kelda4_le32(b + off) & DAZA32_ENTRY_MASK;
      return 0;
    case enuDAZA16:
      *pdwValue = kelda4_le16(b + off);
      return 0;
    default: {
      UINT8 b0 = b[off], b1;
      if (off == 511) {
        t_fcache_entry* e2 = Fetch(dwVolId, sec + 1);
        if (e2 == nullptr) return KELDA4_EIO;
        b1 = e2->pBuff[0];
      } else {
        b1 = b[off + 1];
      }
      *pdwValue = (dwCluster & 1) ? ((b0 >> 4) | (static_cast<UINT32>(b1) << 4))
                                  : (b0 | ((static_cast<UINT32>(b1) & 0x0F) << 8));
      return 0;
    }
  }
}

INT32 kelda4_fs_daza_cache_get(INT32 dwVolId, UINT32 dwCluster, UINT32* pdwValue) {
  return kelda4_fs_daza_cache_get_nth(dwVolId, dwCluster, pdwValue, 0);
}

INT32 kelda4_fs_daza_cache_set_up_nth(INT32 dwVolId, t_fat_update_log* pLog, UINT32 dwCopy) {
  t_daza_boot_record* br = BR(dwVolId);
  Position(br, pLog->dwClusterNumber, dwCopy, &pLog->dwHW_SectorNumber, &pLog->dwHW_SectorOffset);
  if (br->enuFAT_Type == enuDAZA12)
    pLog->dwFAT_Value &= 0x0FFF;
  else if (br->enuFAT_Type == enuDAZA16)
    pLog->dwFAT_Value &= 0xFFFF;
  else
    pLog->dwFAT_Value &= DAZA32_ENTRY_MASK;
  return 0;
}

INT32 kelda4_fs_daza_cache_set_up(INT32 dwVolId, t_fat_update_log* pLog) {
  return kelda4_fs_daza_cache_set_up_nth(dwVolId, pLog, 0);
}

// Writes a FAT12 entry at the recorded position (kelda4_fs_daza_cache_set12).
static INT32 Set12(INT32 v, const t_fat_update_log* pLog) {
  UINT32 sec = pLog->dwHW_SectorNumber, off = pLog->dwHW_SectorOffset;
  UINT32 val = pLog->dwFAT_Value & 0x0FFF;
  bool odd = pLog->dwClusterNumber & 1;
  t_fcache_entry* e = Fetch(v, sec);
  if (e == nullptr) return KELDA4_EIO;
  UINT8* b = e->pBuff;
  UINT8 first = odd ? static_cast<UINT8>((b[off] & 0x0F) | ((val & 0x0F) << 4))
                    : static_cast<UINT8>(val & 0xFF);
  UINT8 second = odd ? static_cast<UINT8>(val >> 4) : 0;  // combined below for even entries
  if (off == 511) {
    UINT8 saved = b[off];
    b[off] = first;
    if (kelda4_fcm_set_dirty(e) < 0) {
      b[off] = saved;
      return KELDA4_EIO;
    }
    t_fcache_entry* e2 = Fetch(v, sec + 1);
    if (e2 == nullptr) return KELDA4_EIO;
    UINT8* b2 = e2->pBuff;
    b2[0] = odd ? second : static_cast<UINT8>((b2[0] & 0xF0) | ((val >> 8) & 0x0F));
    return kelda4_fcm_set_dirty(e2) < 0 ? KELDA4_EIO : 0;
  }
  b[off] = first;
  b[off + 1] = odd ? second : static_cast<UINT8>((b[off + 1] & 0xF0) | ((val >> 8) & 0x0F));
  return kelda4_fcm_set_dirty(e) < 0 ? KELDA4_EIO : 0;
}

INT32 _kelda4_fs_daza_cache_put(INT32 dwVolId, t_fat_update_log* pLog) {
  t_daza_boot_record* br = BR(dwVolId);
  if (br->enuFAT_Type == enuDAZA12) return Set12(dwVolId, pLog);
  t_fcache_entry* e = Fetch(dwVolId, pLog->dwHW_SectorNumber);
  if (e == nullptr) return KELDA4_EIO;
  UINT8* p = e->pBuff + pLog->dwHW_SectorOffset;
  if (br->enuFAT_Type == enuDAZA32) {
    UINT32 reserved = kelda4_le32(p) & ~DAZA32_ENTRY_MASK;
    kelda4_put_le32(p, reserved | (pLog->dwFAT_Value & DAZA32_ENTRY_MASK));
  } else {
    kelda4_put_le16(p, static_cast<UINT16>(pLog->dwFAT_Value));
  }
  return kelda4_fcm_set_dirty(e) < 0 ? KELDA4_EIO : 0;
}

INT32 kelda4_fs_daza_cache_update(INT32 dwVolId, t_fat_update_log* pLog, UINT32 dwCopy) {
  kelda4_fs_daza_cache_set_up_nth(dwVolId, pLog, dwCopy);
  return _kelda4_fs_daza_cache_put(dwVolId, pLog);
}

INT32 kelda4_fs_daza_cache_get_free(INT32 dwVolId, UINT32* pdwCluster, UINT32 dwHint,
                                    UINT32 dwAvoid) {
  t_daza_boot_record* br = BR(dwVolId);
  UINT32 last = br->dwDataClusterCount + 1;
  if (dwHint == 0) dwHint = br->dwFSI_NxtFree;
  if (dwHint < 2 || dwHint > last) dwHint = 2;
  for (int pass = 0; pass < 2; pass++) {
    UINT32 from = pass == 0 ? dwHint : 2;
    UINT32 to = pass == 0 ? last : dwHint - 1;
    for (UINT32 n = from; n <= to && n >= 2; n++) {
      UINT32 v;
      INT32 r = kelda4_fs_daza_cache_get(dwVolId, n, &v);
      if (r < 0) return r;
      if (v == DAZA_FREE && n != dwAvoid) {
        *pdwCluster = n;
        return 0;
      }
    }
  }
  return KELDA4_ENOSPC;
}

// Counts the free entries of a FAT16/32 volume by reading FAT 0 straight
// from the device, eight sectors at a time.
static INT32 CountFat1632(INT32 v, t_daza_boot_record* br, UINT32* pCount) {
  for (UINT16 i = 0; i < kelda4_volume_count; i++)
    if (stVolumeTable[i].dwFlag & enuVOLUME_MOUNTED)
      kelda4_bcm_sync_dev(stVolumeTable[i].stBootRecord.wDevId, 0);
  UINT32 last = br->dwDataClusterCount + 1;
  UINT32 entrySize = br->enuFAT_Type == enuDAZA32 ? 4 : 2;
  // Work in hardware sectors; FAT sectors larger than 512 bytes hold several.
  UINT32 firstSec =
      br->dwReservedSectors * br->dwHW_SectorCount + (2 * entrySize) / KELDA4_SECTOR_SIZE;
  UINT32 lastSec =
      br->dwReservedSectors * br->dwHW_SectorCount + (last * entrySize) / KELDA4_SECTOR_SIZE;
  UINT32 free = 0;
  UINT32 n = 2;
  for (UINT32 s = firstSec; s <= lastSec && n <= last;) {
    UINT32 chunk = lastSec - s + 1;
    if (chunk > KELDA4_CACHE_COUNT_MAX) chunk = KELDA4_CACHE_COUNT_MAX;
    INT32 r = kelda4_ddm_read_sector(Dev(v), s, gsCountBuff, chunk);
    if (r < 0) return r;
    if (r != static_cast<INT32>(chunk)) return KELDA4_EIO;
    UINT32 base = (s - br->dwReservedSectors * br->dwHW_SectorCount) * KELDA4_SECTOR_SIZE;
    UINT32 end = base + chunk * KELDA4_SECTOR_SIZE;
    for (; n <= last && n * entrySize + entrySize <= end; n++) {
      const UINT8* p = gsCountBuff + (n * entrySize - base);
      UINT32 val = entrySize == 4 ? (kelda4_le32(p) & DAZA32_ENTRY_MASK) : kelda4_le16(p);
      if (val == DAZA_FREE) free++;
    }
    s += chunk;
  }
  *pCount = free;
  return 0;
}

// Counts the free entries of a FAT12 volume through the largest buffer the
// private stack can give, joining the entries that straddle sectors. A read
// that finds no memory restarts with a buffer one sector smaller.
static INT32 CountFat12Once(INT32 v, const t_daza_boot_record* br, UINT8* buf, UINT32 bufSectors,
                            UINT32 totalSectors, UINT32* pCount) {
  UINT32 last = br->dwDataClusterCount + 1;
  UINT32 first = br->dwReservedSectors * br->dwHW_SectorCount;
  UINT32 next = 0, base = 0, end = 0;
  auto load = [&]() -> INT32 {
    if (next >= totalSectors) return KELDA4_EIO;
    UINT32 chunk = totalSectors - next < bufSectors ? totalSectors - next : bufSectors;
    INT32 r = kelda4_ddm_read_sector(Dev(v), first + next, buf, chunk);
    if (r < 0) return r;
    if (r != static_cast<INT32>(chunk)) return KELDA4_EIO;
    base = next * KELDA4_SECTOR_SIZE;
    end = base + chunk * KELDA4_SECTOR_SIZE;
    next += chunk;
    return 0;
  };
  UINT32 free = 0;
  for (UINT32 n = 2; n <= last; n++) {
    UINT32 o = n + n / 2;
    while (o >= end) {
      INT32 r = load();
      if (r < 0) return r;
    }
    UINT32 b0 = buf[o - base];
    if (o + 1 >= end) {
      INT32 r = load();
      if (r < 0) return r;
    }
    UINT32 b1 = buf[o + 1 - base];
    UINT32 val = (n & 1) ? ((b0 >> 4) | (b1 << 4)) : (b0 | ((b1 & 0x0F) << 8));
    if (val == 0) free++;
  }
  *pCount = free;
  return 0;
}

static INT32 CountFat12(INT32 v, t_daza_boot_record* br, UINT32* pCount) {
  UINT32 last = br->dwDataClusterCount + 1;
  UINT32 bytes = last + last / 2 + 2;
  UINT32 totalSectors = (bytes + KELDA4_SECTOR_SIZE - 1) / KELDA4_SECTOR_SIZE;
  UINT32 bufSectors = ess_pstack_free() / KELDA4_SECTOR_SIZE;
  if (bufSectors > totalSectors) bufSectors = totalSectors;
  for (; bufSectors > 0; bufSectors--) {
    UINT8* buf = static_cast<UINT8*>(_ess_pstack_get(bufSectors * KELDA4_SECTOR_SIZE, 0));
    if (buf == nullptr) continue;
    INT32 r = CountFat12Once(v, br, buf, bufSectors, totalSectors, pCount);
    _ess_pstack_put(buf, bufSectors * KELDA4_SECTOR_SIZE);
    if (r != KELDA4_ENOMEM) return r;
  }
  return KELDA4_ENOMEM;
}

INT32 kelda4_fs_daza_get_free_clusters(INT32 dwVolId, t_daza_boot_record* pBR, UINT32* pdwCount) {
  if (pBR->dwFSI_FreeCount != DAZA_FREE_COUNT_INVALID) {
    *pdwCount = pBR->dwFSI_FreeCount;
    return 0;
  }
  // Unwritten FAT changes must reach the medium before it is counted.
  INT32 r = kelda4_fcm_sync_dev(Dev(dwVolId), enuFCACHE_SYNC);
  if (r < 0) return r;
  UINT32 count = 0;
  r = pBR->enuFAT_Type == enuDAZA12 ? CountFat12(dwVolId, pBR, &count)
                                    : CountFat1632(dwVolId, pBR, &count);
  if (r < 0) return r;
  pBR->dwFSI_FreeCount = count;
  *pdwCount = count;
  return 0;
}

void kelda4_fs_daza_free_count_down(t_daza_boot_record* pBR, UINT32 dwCount) {
  if (pBR->dwFSI_FreeCount != DAZA_FREE_COUNT_INVALID) pBR->dwFSI_FreeCount -= dwCount;
}

void kelda4_fs_daza_free_count_up(t_daza_boot_record* pBR, UINT32 dwCount) {
  if (pBR->dwFSI_FreeCount != DAZA_FREE_COUNT_INVALID) pBR->dwFSI_FreeCount += dwCount;
}

INT32 kelda4_fs_daza_cache_release(INT32 dwVolId) {
  if (dwVolId >= 0 && dwVolId < kelda4_volume_count)
    return kelda4_fcm_sync_dev(Dev(dwVolId), enuFCACHE_DISCARD);
  INT32 r = 0;
  for (UINT16 d = 0; d < kelda4_ldev_count; d++) {
    INT32 x = kelda4_fcm_sync_dev(d, enuFCACHE_DISCARD);
    if (x < 0) r = x;
  }
  return r;
}

INT32 kelda4_fs_daza_write_fsinfo(INT32 dwVolId) {
  t_volume_table_entry& vol = stVolumeTable[dwVolId];
  t_daza_boot_record* br = BR(dwVolId);
  if (!(vol.dwFlag & enuVOLUME_MOUNTED) || (vol.dwFlag & enuVOLUME_READ_ONLY) ||
      br->enuFAT_Type != enuDAZA32)
    return 0;
  if (br->dwFSI_FreeCount == DAZA_FREE_COUNT_INVALID) {
    // Changes since mount may have left the sector's count stale: count
    // now rather than leave a wrong summary behind.
    UINT32 count = 0;
    INT32 c = kelda4_fs_daza_get_free_clusters(dwVolId, br, &count);
    if (c < 0) return c;
  }
  if (br->dwFSI_FreeCount == br->dwFSI_FreeCountOnDisk &&
      br->dwFSI_NxtFree == br->dwFSI_NxtFreeOnDisk)
    return 0;
  UINT8* buf = static_cast<UINT8*>(_ess_pstack_get(KELDA4_SECTOR_SIZE, 0));
  if (buf == nullptr) return KELDA4_ENOMEM;
  UINT32 sector = static_cast<UINT32>(br->stBootSector32.wFSInfo) << br->dwHW_SectorCountBits;
  INT32 r = kelda4_ddm_read_sector(vol.stBootRecord.wDevId, sector, buf, 1);
  if (r >= 0 && r != 1) r = KELDA4_EIO;
  if (r >= 0 && (kelda4_le32(buf) != FSI_LEAD_SIG || kelda4_le32(buf + 484) != FSI_STRUC_SIG ||
                 kelda4_le32(buf + 508) != FSI_TRAIL_SIG))
    r = KELDA4_EINVALID;
  if (r >= 0) {
    kelda4_put_le32(buf + FSI_OFFSET_FREE_COUNT, br->dwFSI_FreeCount);
    kelda4_put_le32(buf + FSI_OFFSET_NXT_FREE, br->dwFSI_NxtFree);
    r = kelda4_ddm_write_sector(vol.stBootRecord.wDevId, sector, buf, 1);
    if (r >= 0 && r != 1) r = KELDA4_EIO;
    if (r >= 0) {
      br->dwFSI_FreeCountOnDisk = br->dwFSI_FreeCount;
      br->dwFSI_NxtFreeOnDisk = br->dwFSI_NxtFree;
      r = 0;
    }
  }
  _ess_pstack_put(buf, KELDA4_SECTOR_SIZE);
  return r;
}

UINT32 kelda4_fs_daza_root_sector_of_bpb(const UINT8* p) {
  UINT32 rsv = kelda4_le16(p + 14);
  UINT32 fats = p[16];
  UINT32 fatSz = kelda4_le16(p + 22);
  if (fatSz != 0) return rsv + fatSz * fats;
  fatSz = kelda4_le32(p + 36);
  UINT32 bps = kelda4_le16(p + 11);
  UINT32 rootEnt = kelda4_le16(p + 17);
  UINT32 rootSectors = bps ? (rootEnt * 32 + bps - 1) / bps : 0;
  UINT32 firstData = rsv + fatSz * fats + rootSectors;
  UINT32 rootClus = kelda4_le32(p + 44);
  UINT32 spc = p[13];
  return firstData + (rootClus >= 2 ? (rootClus - 2) * spc : 0);
}

// Every FAT change goes to all copies, whatever the mount flags: copies that
// drift apart would let a restore from the second copy undo files written
// since, and fsck.fat reports them.
INT32 kelda4_fs_daza_cache_put(INT32 dwVolId, t_fat_update_log* pLog) {
  INT32 r = _kelda4_fs_daza_cache_put(dwVolId, pLog);
  t_daza_boot_record* br = BR(dwVolId);
  t_fat_update_log copy = *pLog;
  for (UINT32 k = 1; r >= 0 && k < br->dwNumFATs; k++) {
    copy.dwHW_SectorNumber += br->dwFATSz << br->dwHW_SectorCountBits;
    r = _kelda4_fs_daza_cache_put(dwVolId, &copy);
  }
  return r < 0 ? r : 0;
}

// Copies a chain's entries (from dwStart, dwCount of them) from copy 0 to
// every other copy.
INT32 kelda4_fs_daza_sync_fat(INT32 dwVolId, UINT32 dwStart, UINT32 dwCount) {
  t_daza_boot_record* br = BR(dwVolId);
  for (UINT32 k = 1; k < br->dwNumFATs; k++) {
    UINT32 n = dwStart;
    for (UINT32 i = 0; i < dwCount; i++) {
      UINT32 v;
      INT32 r = kelda4_fs_daza_cache_get(dwVolId, n, &v);
      if (r < 0) return r;
      t_fat_update_log log = {n, v, 0, 0};
      r = kelda4_fs_daza_cache_update(dwVolId, &log, k);
      if (r < 0) return r;
      if (!kelda4_fs_daza_valid_cluster(br, v)) break;
      n = v;
    }
  }
  return kelda4_fcm_sync_dev(Dev(dwVolId), enuFCACHE_SYNC);
}
