// Directory half of the DAZA engine, scan side: scanning a directory
// object by object (long-name runs assembled, free runs recorded for later
// creation, the free space at the end reaching along the existing chain,
// trailing free clusters trimmed by listings), looking a name up (path
// cache first), listing entries with their long and short names, listing
// with deletion and cleaning a directory of its files, the emptiness test,
// and the routines that fill file-table entries from directory entries.
//
// A directory is read as a file of 32-byte entries through the file read
// routine, so its chain walk is bounded like any other, and every scan from
// a directory's start first checks that its chain ends within the volume's
// cluster count (a looping chain fails with the chain error instead of
// repeating its entries for ever); the FAT12/16 root is the fixed region
// after the FATs. The scan buffers and the lower-case name buffers are
// static or come from the private stack; callers serialise. Relies on the
// name rules, the file read routine and the path cache.
#include <cstring>

#include "../kelda4_path.h"
#include "kelda4_daza.h"

namespace {
t_char gsSearchLower[KELDA4_MAX_NAME];
t_char gsEntryLower[KELDA4_MAX_NAME];

t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }

// Size of the read that starts a stretch of a directory: the cluster (for
// the FAT12/16 root, the cluster-sized stretch of the region), halved until
// it fits into the free private stack, and no larger than the reads the
// block cache keeps (a larger one would go around the cache and leave the
// following entries to be read again).
UINT32 PreReadSize(const t_daza_boot_record* br) {
  UINT32 size = br->dwClusterSizeByte;
  const UINT32 cached = kelda4_direct_io_sector * KELDA4_SECTOR_SIZE;
  while (size > KELDA4_SECTOR_SIZE && (size > ess_pstack_free() || size > cached)) size /= 2;
  return size;
}

// Reads the whole stretch that starts at `off` so that its sectors come into
// the block cache, and returns its first entry; false when the stretch could
// not be read (the caller then reads the single entry).
bool PreRead(t_volume_table_entry* v, t_file_table_entry* d, UINT32 off, UINT32 size, UINT8* out) {
  UINT8* buf = static_cast<UINT8*>(_ess_pstack_get(size, 0));
  if (buf == nullptr) return false;
  INT32 r;
  if (kelda4_fs_daza_is_fixed_root(v, d)) {
    const t_daza_boot_record* br = BR(v);
    UINT32 end = br->dwRootEntryCount * 32;
    UINT32 n = (end - off < size ? end - off : size) / KELDA4_SECTOR_SIZE;
    UINT32 hw = (br->dwFirstRootSector << br->dwHW_SectorCountBits) + off / KELDA4_SECTOR_SIZE;
    r = n == 0 ? -1
               : kelda4_bcm_read_sector(v->stBootRecord.wDevId, hw, n, buf, enuBCACHE_NOREADAHEAD);
    if (r == static_cast<INT32>(n)) r = static_cast<INT32>(size);
  } else {
    r = kelda4_fs_daza_file_read(v, d, off, buf, size);
  }
  const bool whole = r == static_cast<INT32>(size);
  if (whole) std::memcpy(out, buf, 32);
  _ess_pstack_put(buf, size);
  return whole;
}

// Reads the entry at the directory's scan position: 0, KELDA4_EEOC at the
// end of the chain or of the root region, or an error. The first entry of
// each stretch reads the whole stretch, so that the others come from the
// block cache.
INT32 ReadEntry(t_volume_table_entry* v, t_file_table_entry* d, UINT8* out) {
  UINT32 off = d->u.dwCurrentOffset;
  if (kelda4_fs_daza_is_fixed_root(v, d)) {
    if (off >= BR(v)->dwRootEntryCount * 32) return KELDA4_EEOC;
  } else if (off >= 0x200000) {
    return KELDA4_EEOC;  // no directory is larger than 2 MiB (65536 entries)
  }
  // A stretch no larger than a cache page gains nothing: reading one entry
  // already fills the page that holds it.
  const UINT32 size = PreReadSize(BR(v));
  if (size > KELDA4_MAX_PAGE_SIZE * KELDA4_SECTOR_SIZE && off % size == 0 &&
      PreRead(v, d, off, size, out))
    return 0;
  INT32 r = kelda4_fs_daza_file_read(v, d, off, out, 32);
  if (r < 0) return r;
  return r == 32 ? 0 : KELDA4_EIO;
}

bool IsLabel(const UINT8* e) { return (e[11] & 0x08) && (e[11] & 0x3F) != DAZA_ATTR_LONG_NAME; }

// Short name as shown: text form with the case flags applied.
UINT32 ShortText(const UINT8* e, t_char* out) {
  UINT32 n = kelda4_fs_daza_2oem_name(e, out);
  kelda4_fs_daza_adjust_case(out, e[12]);
  return n;
}
}  // namespace

INT32 kelda4_fs_daza_get_directory_entry(t_volume_table_entry* v, t_file_table_entry* d,
                                         t_daza_file_table_entry* c, t_daza_scan* s) {
  if (ess_pstack_free() < 512) return KELDA4_ENOMEM;
  const t_daza_boot_record* br = BR(v);
  const bool fixed = kelda4_fs_daza_is_fixed_root(v, d);
  UINT32 runOff = d->u.dwCurrentOffset, runCl = 0;
  bool first = true;
  UINT32 n = 0, expect = 0, startOff = 0, startCl = 0;
  s->dwCount = s->dwLongCount = 0;
  for (;;) {
    UINT32 entOff = d->u.dwCurrentOffset;
    INT32 r = ReadEntry(v, d, s->sEntries[n]);
    UINT32 entCl = fixed ? 0 : d->u.dwCluster;
    if (r == KELDA4_EEOC || (r == 0 && s->sEntries[n][0] == DAZA_END_OF_DIR)) {
      UINT32 eod = entOff, eodCl = entCl;
      if (r == 0 && fixed) {
        eod = br->dwRootEntryCount * 32;
      } else if (r == 0) {
        // The end lies at the end of this cluster, extended along the
        // existing chain until the free space from the run start could hold
        // a whole object (21 entries).
        eod = (entOff | br->dwClusterSizeMask) + 1;
        UINT32 runStart = first ? entOff : runOff;
        for (UINT32 k = 0; eod - runStart < DAZA_LFN_FETCH_SLOT_COUNT * 32 &&
                           eod < DAZA_DIRECTORY_SIZE_MAX && k <= br->dwDataClusterCount;
             k++) {
          UINT32 next = 0;
          if (kelda4_fs_daza_cache_get(v->wVolId, eodCl, &next) < 0 ||
              !kelda4_fs_daza_valid_cluster(br, next))
            break;
          eodCl = next;
          eod += br->dwClusterSizeByte;
        }
      }
      if (first) {
        runCl = entCl;
        runOff = entOff;
      }
      c->stEODI.dwEOD_Cluster = eodCl;
      c->stEODI.dwEOD_Offset = eod;
      if (d->u.sShortName[15] == '1' && !(v->dwFlag & enuVOLUME_READ_ONLY) && eod > runOff) {
        INT32 t = kelda4_fs_daza_dir_trim(v, d, c, runCl, runOff);
        if (t < 0) return t;
        eod = c->stEODI.dwEOD_Offset;
        eodCl = c->stEODI.dwEOD_Cluster;
      }
      UINT32 run = (eod - runOff) / 32;
      if (run > c->stEODI.dwEC_EntryCount) {
        c->stEODI.dwEC_StartCluster = runCl;
        c->stEODI.dwEC_StartClusterOffset = runOff;
        c->stEODI.dwEC_EndCluster = eodCl;
        c->stEODI.dwEC_EndClusterOffset = eod;
        c->stEODI.dwEC_EntryCount = run;
      }
      return KELDA4_EEOC;
    }
    if (r < 0) return r;
    if (first) {
      runCl = entCl;
      first = false;
    }
    d->u.dwCurrentOffset += 32;
    d->u.dwCurrentEntryOffset++;
    UINT8* e = s->sEntries[n];
    if (e[0] == DAZA_FREE_ENT) {
      n = expect = 0;
      continue;
    }
    if ((e[11] & 0x3F) != DAZA_ATTR_LONG_NAME) {
      // The short entry ends the object; a long run counts only when it is
      // complete (its entry number 1 came last) and belongs to this name.
      // A run that does not still belongs to the object's place (it starts
      // there), so that deleting or moving the object takes it along
      // instead of leaving orphaned long-name entries behind; only the
      // short name stands for the object.
      bool longOk = n > 0 && expect == 0 && s->sEntries[0][13] == kelda4_fs_daza_lfn_checksum(e);
      if (!longOk) {
        if (n != 0) {
          std::memcpy(s->sEntries[0], e, 32);
        } else {
          startOff = entOff;
          startCl = entCl;
        }
        n = 0;
      }
      s->dwLongCount = n;
      s->dwCount = n + 1;
      c->dwParentClusterStart = startCl;
      c->dwParentClusterStartOffset = startOff;
      c->dwParentClusterEnd = entCl;
      c->dwParentClusterEndOffset = entOff;
      UINT32 run = (startOff - runOff) / 32;
      if (run > c->stEODI.dwEC_EntryCount) {
        c->stEODI.dwEC_StartCluster = runCl;
        c->stEODI.dwEC_StartClusterOffset = runOff;
        c->stEODI.dwEC_EndCluster = startCl;
        c->stEODI.dwEC_EndClusterOffset = startOff;
        c->stEODI.dwEC_EntryCount = run;
      }
      return 0;
    }
    UINT32 ord = e[0], num = ord & 0xBF;
    if ((ord & 0x40) && num >= 1 && num <= DAZA_MAX_LFN_ENTRIES) {
      if (n != 0) std::memcpy(s->sEntries[0], e, 32);
      n = 1;
      expect = num - 1;
      startOff = entOff;
      startCl = entCl;
    } else if (n > 0 && !(ord & 0x40) && expect >= 1 && num == expect &&
               e[13] == s->sEntries[0][13]) {
      n++;
      expect--;
    } else {
      n = expect = 0;  // out of sequence: an orphan, the collection is dropped
    }
  }
}

INT32 kelda4_fs_daza_check_dir_chain(t_volume_table_entry* v, const t_file_table_entry* d) {
  if (kelda4_fs_daza_is_fixed_root(v, d)) return 0;
  const t_daza_boot_record* br = BR(v);
  UINT32 cur = d->dwMe;
  if (!kelda4_fs_daza_valid_cluster(br, cur)) return KELDA4_EFAT;
  // A chain of more clusters than the data area has visits one twice.
  const UINT32 limit = br->dwDataClusterCount;
  for (UINT32 n = 1;; n++) {
    UINT32 next = 0;
    INT32 r = kelda4_fs_daza_cache_get(v->wVolId, cur, &next);
    if (r < 0) return r;
    // A link to no cluster (free, or outside the data area) ends the walk
    // here: a scan meets it as the chain error only when it gets that far,
    // and a cut allocation may have left one that the journal's replay,
    // which looks its file up in the root first, is about to repair.
    if (next >= br->dwEOC - 8 || !kelda4_fs_daza_valid_cluster(br, next)) return 0;
    if (n >= limit) return KELDA4_EFAT;
    cur = next;
  }
}

INT32 kelda4_fs_daza_setup_fte(t_file_table_entry* pParent, t_file_table_entry* c) {
  const t_dir_entry& d = c->u.stDir;
  t_volume_table_entry* v = &stVolumeTable[pParent->wVolId];
  c->wVolId = pParent->wVolId;
  c->dwCount = 0;
  c->dwEntryOffset = c->u.dwParentClusterStartOffset;
  c->dwParent = c->u.dwParentFirstCluster;
  kelda4_fs_daza_setup_fte_time(c);
  // The high half is a cluster field only on FAT32; FAT12/16 volumes may
  // carry other data there.
  UINT32 hi = BR(v)->enuFAT_Type == enuDAZA32 ? d.wDir_FstClusHi : 0;
  c->dwMe = (hi << 16) | d.wDir_FstClusLo;
  c->dwFlags = 0;
  c->dwAttribute = d.cDir_Attr;
  c->u.dwCacheCluster = c->u.dwCacheOffset = 0;
  c->u.dwCurrentOffset = c->u.dwCurrentEntryOffset = 0;
  c->u.dwCluster = c->dwMe;
  return 0;
}

void kelda4_fs_daza_setup_fte_time(t_file_table_entry* e) {
  const t_dir_entry& d = e->u.stDir;
  e->dwSize = d.dwDir_FileSize;
  e->dwAtime = d.wDir_LstAccDate;
  e->dwMtime = (static_cast<UINT32>(d.wDir_WrtDate) << 16) | d.wDir_WrtTime;
  e->dwCtime = (static_cast<UINT32>(d.wDir_CrtDate) << 16) | d.wDir_CrtTime;
}

INT32 kelda4_fs_daza_setup_parent(t_volume_table_entry* v, t_file_table_entry* p,
                                  t_file_table_entry* c) {
  const t_daza_boot_record* br = BR(v);
  UINT16 vol = c->wVolId;
  std::memset(p, 0, sizeof *p);
  t_list_init(&p->stList);
  t_list_init(&p->stListBCE);
  p->wVolId = vol;
  p->dwMe = c->dwParent;
  p->dwAttribute = 0x10;
  p->sName.str[0] = '\\';
  p->sName.length = p->sName.length_oem = 1;
  bool root = p->dwMe == br->dwRootCluster;
  p->dwParent = root ? DAZA_ROOT_ID : br->dwDataClusterCount + 2;
  p->u.dwParentFirstCluster = root ? DAZA_ROOT_ID : 0;
  p->u.dwCluster = p->dwMe;
  p->u.stDir.cDir_Attr = 0x10;
  return 0;
}

INT32 kelda4_fs_daza_is_root(const t_file_table_entry* e) {
  return e->u.dwParentFirstCluster == DAZA_ROOT_ID && e->dwParent == DAZA_ROOT_ID;
}

INT32 kelda4_fs_daza_lookup_child(t_file_table_entry* pParent, t_file_table_entry* c,
                                  UINT32 dwFlag) {
  t_volume_table_entry* v = &stVolumeTable[pParent->wVolId];
  if (!(dwFlag & enuLOOK_CONT)) {
    INT32 r = kelda4_fs_daza_check_dir_chain(v, pParent);
    if (r < 0) return r;
    pParent->u.dwCurrentOffset = pParent->u.dwCurrentEntryOffset = 0;
    pParent->u.dwCluster = pParent->dwMe;
  }
  c->u.dwParentFirstCluster = pParent->dwMe;
  std::memset(&c->u.stEODI, 0, sizeof c->u.stEODI);
  UINT32 len = c->sName.length < KELDA4_MAX_NAME ? c->sName.length : KELDA4_MAX_NAME - 1;
  c->sName.str[len] = 0;
  len = kelda4_fs_daza_remove_dot(c->sName.str, len);
  INT32 r = kelda4_valid_long_name(c->sName.str, len, 0);
  if (r < 0) return r;
  c->sName.length = len;
  t_daza_short_form form;
  r = kelda4_fs_daza_gen_shortname(c->sName.str, len, &form);
  if (r < 0) return r;
  c->u.dwNameType = static_cast<UINT32>(form.dwNameType);
  std::memcpy(c->u.sShortNameDos, form.sDos, 11);
  c->u.stDir.cDir_NTRes = form.bCase;
  // Comparing short names is sound only when the basis stands for the whole
  // name: a truncated basis ("VERYLONG.TXT" of "verylongname.txt") would
  // match another object that really has that short name.
  const bool shortCmp =
      form.dwNameType == 2 || (!form.bLossy && form.b83) || (dwFlag & enuLOOK_SHORT);
  for (UINT32 i = 0; i <= len; i++) gsSearchLower[i] = kelda4_towlower(c->sName.str[i]);
  t_daza_scan* s = static_cast<t_daza_scan*>(_ess_pstack_get(sizeof(t_daza_scan), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  INT32 result = KELDA4_ENOENT;
  for (UINT32 objects = 0;; objects++) {
    if (objects >= DAZA_MAX_SCAN_OBJECTS) {
      result = KELDA4_EPANIC;
      break;
    }
    r = kelda4_fs_daza_get_directory_entry(v, pParent, &c->u, s);
    if (r == KELDA4_EEOC) break;
    if (r < 0) {
      result = r;
      break;
    }
    if (dwFlag & enuLOOK_NONE) continue;
    const UINT8* e = s->sEntries[s->dwCount - 1];
    if (IsLabel(e)) continue;
    bool matched = false, byLong = false;
    if (shortCmp && std::memcmp(e, form.sDos, 11) == 0) matched = true;
    // The name given is the entry's short name as the listing shows it
    // (the case aside). The 11-byte form built from the name cannot stand
    // for every such entry: another writer may have stored a letter that
    // has no upper case in the code page (0x81, 0xE0, a lead 0x05 for
    // 0xE5) as it was typed, which the upper-cased form never holds.
    if (!matched && len <= 12) {
      t_char text[16];
      if (kelda4_fs_daza_2oem_name(e, text) == len) {
        bool eq = true;
        for (UINT32 i = 0; eq && i < len; i++) eq = kelda4_towlower(text[i]) == gsSearchLower[i];
        matched = eq;
      }
    }
    if (!matched && (dwFlag & enuLOOK_SHORT)) continue;
    if (!matched && s->dwLongCount > 0) {
      INT32 n = kelda4_fs_daza_get_long_name(s->sEntries[0], s->dwLongCount, e, gsEntryLower);
      if (n == static_cast<INT32>(len)) {
        bool eq = true;
        for (UINT32 i = 0; eq && i < len; i++)
          eq = kelda4_towlower(gsEntryLower[i]) == gsSearchLower[i];
        matched = byLong = eq;
      }
    }
    if (!matched) continue;
    if (byLong) {
      std::memcpy(c->sName.str, gsEntryLower, (len + 1) * sizeof(t_char));
    } else {
      c->sName.length = ShortText(e, c->sName.str);
    }
    if ((dwFlag & enuLOOK_DIR_ONLY) && !(e[11] & 0x10)) {
      result = KELDA4_ENOTDIR;
      break;
    }
    if ((dwFlag & enuLOOK_FILE_ONLY) && (e[11] & 0x10)) {
      result = KELDA4_EISDIR;
      break;
    }
    kelda4_fs_daza_decode_dentry(e, &c->u.stDir);
    ShortText(e, c->u.sShortName);
    std::memcpy(c->u.sShortNameDos, e, 11);
    kelda4_fs_daza_setup_fte(pParent, c);
    result = 0;
    break;
  }
  _ess_pstack_put(s, sizeof(t_daza_scan));
  return result;
}

INT32 kelda4_fs_daza_lookup(t_file_table_entry* pParent, t_file_table_entry* c, UINT32 dwFlag) {
  pParent->u.sShortName[15] = 0;
  if (!(c->dwFlags & KELDA4_FTE_REQUEST) || (pParent->dwFlags & KELDA4_FTE_REQUEST))
    return KELDA4_EPROG;
  c->bLogged = 0;
  t_file_table_entry* hit =
      static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
  if (hit == nullptr) return KELDA4_ENOMEM;
  INT32 r;
  if (kelda4_pcm_get_path(pParent->wVolId, pParent->dwMe, &c->sName, hit) == 0) {
    UINT32 idx = c->dwIdx;
    t_list_head list = c->stList, bce = c->stListBCE;
    *c = *hit;
    c->dwIdx = idx;
    c->stList = list;
    c->stListBCE = bce;
    c->bLogged = 0;
    r = (dwFlag & enuLOOK_FILE_ONLY) ? KELDA4_EISDIR : 0;
  } else {
    if (dwFlag & enuLOOK_TRUNCATE) pParent->u.sShortName[15] = '1';
    r = kelda4_fs_daza_lookup_child(pParent, c, dwFlag);
    pParent->u.sShortName[15] = 0;
    if (r == 0 && (c->dwAttribute & 0x10)) {
      kelda4_pcm_remove_path(c);
      kelda4_pcm_save_path(c);
    }
  }
  _ess_pstack_put(hit, sizeof(t_file_table_entry));
  return r;
}

namespace {
// Lists the next object from *pdwOffset. With `unlinkChild` directories and
// the journal file are passed over too, and the child is filled from the
// object found so that it can be deleted.
INT32 ReaddirCommon(t_file_table_entry* d, UINT32* pdwOffset, t_dirent* dent, t_stat* st,
                    t_file_table_entry* unlinkChild = nullptr) {
  t_volume_table_entry* v = &stVolumeTable[d->wVolId];
  UINT32 start = *pdwOffset;
  if (start == 0) {
    INT32 r = kelda4_fs_daza_check_dir_chain(v, d);
    if (r < 0) return r;
  }
  d->u.dwCurrentOffset = start;
  d->u.dwCurrentEntryOffset = start / 32;
  d->u.sShortName[15] = '1';
  t_daza_scan* s = static_cast<t_daza_scan*>(_ess_pstack_get(sizeof(t_daza_scan), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  t_daza_file_table_entry pos;
  std::memset(&pos, 0, sizeof pos);
  INT32 r;
  const UINT8* e = nullptr;
  for (;;) {
    r = kelda4_fs_daza_get_directory_entry(v, d, &pos, s);
    if (r < 0) break;
    e = s->sEntries[s->dwCount - 1];
    if (IsLabel(e)) continue;
    if (unlinkChild == nullptr) break;
    if (e[11] & 0x10) continue;
    UINT32 hi = v->stBootRecord.u.daza.enuFAT_Type == enuDAZA32 ? kelda4_le16(e + 20) : 0;
    UINT32 me = (hi << 16) | kelda4_le16(e + 26);
    const t_file_table_entry& log = v->stLogFTE;
    if (!(v->dwFlag & enuVOLUME_NO_LOG) && (log.dwFlags & O_KELDA4_LOG) && me == log.dwMe &&
        d->dwMe == log.dwParent)
      continue;
    break;
  }
  d->u.sShortName[15] = 0;
  if (r == KELDA4_EEOC) r = KELDA4_ENOENT;
  if (r == 0) {
    t_char shortText[16];
    ShortText(e, shortText);
    INT32 n = -1;
    if (s->dwLongCount > 0 && dent->d_name[256] != 'A')
      n = kelda4_fs_daza_get_long_name(s->sEntries[0], s->dwLongCount, e, dent->d_name);
    if (n > 0) {
      kelda4_wcscpy(dent->szShort, shortText);
    } else {
      kelda4_wcscpy(dent->d_name, shortText);
      kelda4_wcsncpy(dent->szShort, shortText, 13);
      dent->szShort[13] = 0;
    }
    if (st) {
      t_dir_entry de;
      kelda4_fs_daza_decode_dentry(e, &de);
      UINT32 hi = v->stBootRecord.u.daza.enuFAT_Type == enuDAZA32 ? de.wDir_FstClusHi : 0;
      st->st_mode = de.cDir_Attr;
      st->st_ino = (hi << 16) | de.wDir_FstClusLo;
      st->st_size = de.dwDir_FileSize;
      st->st_ctime = de.wDir_CrtTime | (static_cast<UINT32>(de.wDir_CrtDate) << 16);
      st->st_mtime = de.wDir_WrtTime | (static_cast<UINT32>(de.wDir_WrtDate) << 16);
      st->st_atime = de.wDir_LstAccDate;
      st->st_dev = static_cast<INT16>(v->stBootRecord.wDevId);
      st->st_dummy = 0;
    }
    r = static_cast<INT32>(pos.dwParentClusterEndOffset - start + 32);
    if (unlinkChild) {
      t_file_table_entry* c = unlinkChild;
      c->wVolId = d->wVolId;
      c->u = pos;
      c->u.dwParentFirstCluster = d->dwMe;
      kelda4_fs_daza_decode_dentry(e, &c->u.stDir);
      std::memcpy(c->u.sShortNameDos, e, 11);
      kelda4_wcscpy(c->sName.str, dent->d_name);
      c->sName.length = kelda4_wcslen(c->sName.str);
      c->sName.length_oem = c->sName.length;
      kelda4_fs_daza_setup_fte(d, c);
    }
  }
  _ess_pstack_put(s, sizeof(t_daza_scan));
  return r;
}
}  // namespace

INT32 kelda4_fs_daza_readdir(t_file_table_entry* d, UINT32* pdwOffset, t_dirent* dent) {
  return ReaddirCommon(d, pdwOffset, dent, nullptr);
}

INT32 kelda4_fs_daza_readdir_stat(t_file_table_entry* d, UINT32* pdwOffset, t_dirent* dent,
                                  t_stat* st) {
  return ReaddirCommon(d, pdwOffset, dent, st);
}

INT32 kelda4_fs_daza_readdir_unlink(t_file_table_entry* d, UINT32* pdwOffset, t_dirent* dent,
                                    t_file_table_entry* c) {
  return ReaddirCommon(d, pdwOffset, dent, nullptr, c);
}

INT32 kelda4_fs_daza_cleandir(t_file_table_entry* d) {
  struct Work {
    t_dirent dent;
    t_file_table_entry child;
  };
  Work* w = static_cast<Work*>(_ess_pstack_get(sizeof(Work), 0));
  if (w == nullptr) return KELDA4_ENOMEM;
  UINT32 off = 0;
  INT32 r;
  for (;;) {
    kelda4_vm_init_scratch(&w->child, d->wVolId);
    w->dent.d_name[256] = 0;
    r = ReaddirCommon(d, &off, &w->dent, nullptr, &w->child);
    if (r < 0) break;
    off += static_cast<UINT32>(r);
    r = kelda4_fs_daza_unlink(d, &w->child);
    if (r < 0 && r != KELDA4_EACCESS) break;
  }
  _ess_pstack_put(w, sizeof(Work));
  return r == KELDA4_ENOENT ? 0 : r;
}

INT32 kelda4_fs_daza_dir_empty(t_volume_table_entry* v, t_file_table_entry* d) {
  d->u.sShortName[15] = 0;
  INT32 chain = kelda4_fs_daza_check_dir_chain(v, d);
  if (chain < 0) return chain;
  bool root = kelda4_fs_daza_is_root(d) || kelda4_fs_daza_is_fixed_root(v, d);
  d->u.dwCurrentOffset = root ? 0 : 64;
  d->u.dwCurrentEntryOffset = d->u.dwCurrentOffset / 32;
  t_daza_scan* s = static_cast<t_daza_scan*>(_ess_pstack_get(sizeof(t_daza_scan), 0));
  if (s == nullptr) return KELDA4_ENOMEM;
  t_daza_file_table_entry pos;
  std::memset(&pos, 0, sizeof pos);
  INT32 r = kelda4_fs_daza_get_directory_entry(v, d, &pos, s);
  _ess_pstack_put(s, sizeof(t_daza_scan));
  if (r == KELDA4_EEOC) return 1;
  return r < 0 ? r : 0;
}
