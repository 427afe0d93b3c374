// Directory half of the DAZA engine, write side: choosing the place and
// building the entries of a new object (long-name entries, alias with a
// numeric tail, growing the directory when no run of free entries is long
// enough), the primitives that read, write, delete and restore the entries
// of one object, the repair of a moved directory's ".." entry, and the
// directory operations make, remove and clean.
//
// The entry primitives work on one static buffer of 21 entries (20 long
// entries and the short one), shared by every volume: callers serialise.
// Relies on the directory scan, the name rules, allocation, the file byte
// transfers and the journal.
#include <cstring>

#include "../kelda4_path.h"
#include "kelda4_daza_journal.h"

namespace {
UINT8 gsEntryBuf[DAZA_LFN_FETCH_SLOT_COUNT * 32];
// Holds the bytes a range had before the current call changed it, so a failed write can be put
// back. It is separate from gsEntryBuf because the undelete step edits its entries there and still
// needs the old image.
UINT8 gsUndoBuf[DAZA_LFN_FETCH_SLOT_COUNT * 32];

t_daza_boot_record* BR(t_volume_table_entry* v) { return &v->stBootRecord.u.daza; }
UINT16 Dev(t_volume_table_entry* v) { return v->stBootRecord.wDevId; }

// Turns a selection into a byte range inside the parent directory. dwParentClusterEndOffset is
// where the short entry begins, not where the object ends. With start 480 and end 544, the long
// entries are 64 bytes at 480, the short entry is 32 bytes at 544, and the default case gives 96
// bytes at 480. An object without long entries has start equal to end, so its long range is empty.
void Range(const t_daza_file_table_entry* c, UINT32 sel, UINT32* off, UINT32* len) {
  switch (sel & enuDE_ALL) {
    case enuDE_SFN:
      *off = c->dwParentClusterEndOffset;
      *len = 32;
      break;
    case enuDE_LFN:
      *off = c->dwParentClusterStartOffset;
      *len = c->dwParentClusterEndOffset - c->dwParentClusterStartOffset;
      break;
    default:
      *off = c->dwParentClusterStartOffset;
      *len = c->dwParentClusterEndOffset - c->dwParentClusterStartOffset + 32;
      break;
  }
}

// Points the parent's seek shortcut at the object's first entry.
void Shortcut(t_volume_table_entry* v, t_file_table_entry* p, const t_daza_file_table_entry* c) {
  // A fixed root is not a cluster chain, so there is no cluster to remember for it.
  if (kelda4_fs_daza_is_fixed_root(v, p)) return;
  t_daza_boot_record* br = BR(v);
  if (!kelda4_fs_daza_valid_cluster(br, c->dwParentClusterStart)) return;
  p->u.dwCacheCluster = c->dwParentClusterStart;
  // The remembered offset must be that of the cluster's first byte, so it is rounded down: with
  // 4096-byte clusters, an entry at 4640 gives 4096.
  p->u.dwCacheOffset = c->dwParentClusterStartOffset & ~br->dwClusterSizeMask;
}

// Moves one range of entries and reduces the result to 0 or a negative error, so callers need not
// compare byte counts. An empty range succeeds without touching the directory.
INT32 Transfer(t_volume_table_entry* v, t_file_table_entry* p, UINT32 off, UINT8* buf, UINT32 len,
               bool write) {
  if (len == 0) return 0;
  // The static buffers are the upper limit for a range. Checking here, before any bytes move, also
  // bounds the per-entry loops that callers run after a successful read.
  if (len > sizeof gsEntryBuf) return KELDA4_EPROG;
  INT32 r = write ? kelda4_fs_daza_file_write(v, p, off, buf, len, 0)
                  : kelda4_fs_daza_file_read(v, p, off, buf, len);
  if (r < 0) return r;
  return r == static_cast<INT32>(len) ? 0 : KELDA4_EIO;
}

void LogOk(t_volume_table_entry* v) {
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  rec->dwLogType = enuLOG_OK;
  kelda4_fs_daza_log_write(v, rec);
}

// The last cluster of a chain (bounded walk), or the cluster itself when
// it is not valid.
UINT32 ChainEnd(t_volume_table_entry* v, UINT32 cl) {
  t_daza_boot_record* br = BR(v);
  // A sound chain cannot have more links than the volume has data clusters, so the counter ends
  // the walk even when the chain loops back on itself.
  for (UINT32 i = 0; i <= br->dwDataClusterCount && kelda4_fs_daza_valid_cluster(br, cl); i++) {
    UINT32 next = 0;
    if (kelda4_fs_daza_cache_get(v->wVolId, cl, &next) < 0) break;
    if (!kelda4_fs_daza_valid_cluster(br, next)) break;
    cl = next;
  }
  return cl;
}
}  // namespace

// The caller's buffer must have room for the whole selected range, up to 21 entries of 32 bytes.
// The position fields in c must already be set, because nothing is searched for here.
INT32 kelda4_fs_daza_dir_read_dentry(t_volume_table_entry* v, t_file_table_entry* p,
                                     t_daza_file_table_entry* c, UINT8* buf, UINT32 sel) {
  UINT32 off, len;
  Range(c, sel, &off, &len);
  Shortcut(v, p, c);
  return Transfer(v, p, off, buf, len, false);
}

INT32 kelda4_fs_daza_dir_write_dentry(t_volume_table_entry* v, t_file_table_entry* p,
                                      t_daza_file_table_entry* c, const UINT8* buf, UINT32 sel) {
  UINT32 off, len;
  Range(c, sel, &off, &len);
  Shortcut(v, p, c);
  // The old content has to be read before the first write below. If that read fails, nothing has
  // been changed yet.
  if (sel & enuDE_UNDO) {
    INT32 r = Transfer(v, p, off, gsUndoBuf, len, false);
    if (r < 0) return r;
  }
  // Entries that cross a sector boundary are written short entry first: a
  // cut between the two sector writes then leaves a complete object with
  // its alias, never long-name entries without their short entry.
  INT32 r;
  // Number of bytes of the range that lie in its last sector, or 0 when it ends exactly on a
  // boundary. For 96 bytes at offset 448 the end is 544 and the tail is 32, so the 32 bytes at 512
  // go out first and the 64 bytes at 448 follow.
  UINT32 tail = (off + len) & 511;
  if ((sel & enuDE_ALL) == enuDE_ALL && tail != 0 && (off & ~511u) != ((off + len - 1) & ~511u) &&
      tail < len) {
    r = Transfer(v, p, off + len - tail, const_cast<UINT8*>(buf) + len - tail, tail, true);
    if (r >= 0) r = Transfer(v, p, off, const_cast<UINT8*>(buf), len - tail, true);
  } else {
    r = Transfer(v, p, off, const_cast<UINT8*>(buf), len, true);
  }
  // The whole range is restored, since either of the two partial writes may have reached the
  // directory. The caller still gets the error of the original write.
  if (r < 0 && (sel & enuDE_UNDO)) Transfer(v, p, off, gsUndoBuf, len, true);
  return r;
}

// Deletes by overwriting only the first byte of each selected entry; the other 31 bytes stay,
// which is what makes restoring possible. When pSaved is given, it receives one byte per entry and
// needs room for all of them.
INT32 kelda4_fs_daza_dir_erase_dentry(t_volume_table_entry* v, t_file_table_entry* p,
                                      t_daza_file_table_entry* c, UINT8* pSaved, UINT32 sel) {
  UINT32 off, len;
  Range(c, sel, &off, &len);
  Shortcut(v, p, c);
  INT32 r = Transfer(v, p, off, gsEntryBuf, len, false);
  if (r < 0) return r;
  UINT8 first[DAZA_LFN_FETCH_SLOT_COUNT];
  for (UINT32 i = 0; i < len / 32; i++) {
    first[i] = gsEntryBuf[i * 32];
    if (pSaved) pSaved[i] = first[i];
    gsEntryBuf[i * 32] = DAZA_FREE_ENT;
  }
  r = Transfer(v, p, off, gsEntryBuf, len, true);
  if (r < 0 && (sel & enuDE_UNDO)) {
    // gsEntryBuf still has the other bytes of each entry, so putting the first bytes back rebuilds
    // the old image.
    for (UINT32 i = 0; i < len / 32; i++) gsEntryBuf[i * 32] = first[i];
    Transfer(v, p, off, gsEntryBuf, len, true);
  }
  return r;
}

// Reverses an erase with a single saved byte, that of the short entry. The first bytes of long
// entries are sequence numbers and can be recomputed from their position.
INT32 kelda4_fs_daza_dir_unerase_dentry(t_volume_table_entry* v, t_file_table_entry* p,
                                        t_daza_file_table_entry* c, UINT8 savedFirst, UINT32 sel) {
  UINT32 off, len;
  Range(c, sel, &off, &len);
  Shortcut(v, p, c);
  INT32 r = Transfer(v, p, off, gsEntryBuf, len, false);
  if (r < 0) return r;
  std::memcpy(gsUndoBuf, gsEntryBuf, len);
  UINT32 n = len / 32;
  // When the short entry is selected it is the last one of the range and must not receive a
  // sequence number.
  UINT32 longs = (sel & enuDE_SFN) ? n - 1 : n;
  // Long entries are stored in descending order, and the first one carries the 0x40 mark of the
  // last name part. Three of them get 0x43, 0x02 and 0x01.
  for (UINT32 i = 0; i < longs; i++)
    gsEntryBuf[i * 32] = static_cast<UINT8>((longs - i) | (i == 0 ? 0x40 : 0));
  if (sel & enuDE_SFN) gsEntryBuf[(n - 1) * 32] = savedFirst;
  r = Transfer(v, p, off, gsEntryBuf, len, true);
  if (r < 0 && (sel & enuDE_UNDO)) Transfer(v, p, off, gsUndoBuf, len, true);
  return r;
}

// Compares the stored parent cluster of directory d with dwParentFirstCluster and writes only when
// they differ. The caller must have set that field to the new parent beforehand.
INT32 kelda4_fs_daza_dir_update_dotdot(t_volume_table_entry* v, t_file_table_entry* d) {
  t_daza_boot_record* br = BR(v);
  UINT8 e[32];
  // The seek shortcut is cleared so that the access at offset 32 starts from the directory's own
  // first cluster.
  d->u.dwCacheCluster = d->u.dwCacheOffset = 0;
  INT32 r = Transfer(v, d, 32, e, 32, false);
  if (r < 0) return r;
  UINT32 want = d->u.dwParentFirstCluster;
  // FAT stores 0 in ".." when the parent is the root, even on FAT32, where the root has a real
  // cluster number.
  if (want == br->dwRootCluster || want == DAZA_ROOT_ID) want = 0;
  // The upper half of the cluster number at byte 20 counts only on FAT32; for the other types it
  // is read as 0 and left untouched on writing.
  UINT32 hi = br->enuFAT_Type == enuDAZA32 ? kelda4_le16(e + 20) : 0;
  if (((hi << 16) | kelda4_le16(e + 26)) == want) return 0;
  std::memcpy(gsUndoBuf, e, 32);
  if (br->enuFAT_Type == enuDAZA32) kelda4_put_le16(e + 20, static_cast<UINT16>(want >> 16));
  kelda4_put_le16(e + 26, static_cast<UINT16>(want));
  r = Transfer(v, d, 32, e, 32, true);
  if (r < 0) Transfer(v, d, 32, gsUndoBuf, 32, true);
  return r;
}

INT32 kelda4_fs_daza_creat_helper(t_file_table_entry* p, t_file_table_entry* c, UINT32 dwAttr,
                                  UINT8* buf, UINT32* pdwCount, UINT32 dwLookFlag) {
  t_volume_table_entry* v = &stVolumeTable[p->wVolId];
  t_daza_boot_record* br = BR(v);
  p->u.dwCurrentOffset = p->u.dwCurrentEntryOffset = 0;
  p->u.dwCluster = p->dwMe;
  const bool fixed = kelda4_fs_daza_is_fixed_root(v, p);
  if (!fixed && !kelda4_fs_daza_valid_cluster(br, p->dwMe)) return KELDA4_EACCESS;
  UINT32 len = c->sName.length < KELDA4_MAX_NAME ? c->sName.length : KELDA4_MAX_NAME - 1;
  c->sName.str[len] = 0;
  len = kelda4_fs_daza_remove_dot(c->sName.str, len);
  c->sName.length = len;
  INT32 r = kelda4_valid_long_name(c->sName.str, len, 1);
  if (r < 0) return r;
  t_daza_short_form form;
  r = kelda4_fs_daza_gen_shortname(c->sName.str, len, &form);
  if (r < 0) return r;
  if (len < 5 && kelda4_fs_daza_check_preserved_name(form.sDos) < 0) return KELDA4_EINVALID;
  // Accepts read-only, hidden, system, directory and archive. The volume label bit 0x08 is
  // refused, as together with the low three bits it would mark a long-name entry.
  if (dwAttr & ~0x37u) return KELDA4_EINVALID;
  // Both forms of the short name are cleaned before sDos is copied into the entry and before the
  // alias search uses them, so they stay consistent.
  for (UINT32 i = 0; i < 12 && form.sBasis[i]; i++)
    if (kelda4_fs_daza_lfn_is_replaced_char(form.sBasis[i])) form.sBasis[i] = '_';
  for (UINT32 i = 0; i < 11; i++)
    if (kelda4_fs_daza_lfn_is_replaced_char(form.sDos[i])) form.sDos[i] = '_';
  // A long entry holds 13 characters, so the count is rounded up: 13 characters need one entry, 14
  // need two, and 255 need 20, which with the short entry fills the 21 slots.
  const UINT32 longCount = form.dwNameType == 1 ? (len + 12) / 13 : 0;
  const UINT32 need = longCount + 1;

  t_dir_entry se;
  std::memset(&se, 0, sizeof se);
  std::memcpy(se.sDir_Name, form.sDos, 11);
  se.cDir_Attr = static_cast<UINT8>(dwAttr);
  se.cDir_NTRes = form.dwNameType == 2 ? form.bCase : 0;
  kelda4_set_dir_time(&se, enuTIME_CREATE | enuTIME_ACCESS | enuTIME_WRITE);

  bool extended = false;
  UINT32 prevEnd = 0, first = 0;
  if (c->u.stEODI.dwEC_EntryCount < need) {
    // A fixed root cannot grow, and a chained directory may grow only up to the size limit.
    if (fixed || c->u.stEODI.dwEOD_Offset > DAZA_DIRECTORY_SIZE_MAX) return KELDA4_ENOSPC;
    // A 512-byte cluster holds 16 entries, so a name needing 17 to 21 of them takes two new
    // clusters.
    UINT32 k = (br->dwClusterSizeByte <= 512 && need > 16) ? 2 : 1;
    UINT32 from = kelda4_fs_daza_valid_cluster(br, c->u.stEODI.dwEOD_Cluster)
                      ? c->u.stEODI.dwEOD_Cluster
                      : p->dwMe;
    // prevEnd and first are kept because every later failure must cut the new clusters off again
    // at exactly this link.
    prevEnd = ChainEnd(v, from);
    r = kelda4_fs_daza_allocate(v, prevEnd, k, &first, 1, 0, 1);
    if (r < 0) return r;
    extended = true;
  }
  // The checksum is passed as 0 for now, because it depends on the alias, which is only known
  // after the search below.
  if (longCount) kelda4_fs_daza_make_dir_entries(c->sName.str, len, 0, buf);
  if (form.dwNameType == 1) {
    t_char alias[16];
    UINT8 aliasDos[11];
    // Clearing the old scan result forces the position to come from the new search, which sees the
    // directory after any growth. Without fresh values, the entry count check further down would
    // fail.
    std::memset(&c->u.stEODI, 0, sizeof c->u.stEODI);
    r = kelda4_fs_daza_find_short(p, c, &form, alias, aliasDos);
    if (r < 0) {
      r = r == -1 ? KELDA4_EEXIST : r;
    } else {
      std::memcpy(se.sDir_Name, aliasDos, 11);
      kelda4_fs_daza_set_dir_entries_checksum(buf, longCount,
                                              kelda4_fs_daza_lfn_checksum(aliasDos));
      se.cDir_NTRes = 0x10;
      kelda4_wcscpy(c->u.sShortName, alias);
      std::memcpy(c->u.sShortNameDos, aliasDos, 11);
    }
  } else if (extended) {
    // The lookup works on a copy so that it cannot disturb the name and other fields of c; only
    // the new free-space position is taken over.
    t_file_table_entry* copy =
        static_cast<t_file_table_entry*>(_ess_pstack_get(sizeof(t_file_table_entry), 0));
    if (copy == nullptr) {
      r = KELDA4_ENOMEM;
    } else {
      kelda4_vm_copy_entry(copy, c);
      // A name that replaces the object carrying it (a rename onto an
      // existing name, a change of case only) meets that object here; the
      // rescan then only finds the free space again.
      r = kelda4_fs_daza_lookup_child(p, copy, enuLOOK_SHORT | (dwLookFlag & enuLOOK_NONE));
      if (r == 0) {
        r = KELDA4_EEXIST;
      } else if (r == KELDA4_ENOENT) {
        c->u.stEODI = copy->u.stEODI;
        r = 0;
      }
      _ess_pstack_put(copy, sizeof(t_file_table_entry));
    }
  }
  // Checked again for both paths, since the place may have been searched anew and a shorter run
  // cannot take all entries.
  if (r >= 0 && c->u.stEODI.dwEC_EntryCount < need) r = KELDA4_ENOSPC;
  if (r < 0) {
    if (extended) kelda4_fs_daza_release_chain(v, prevEnd, first);
    return r;
  }
  if (form.dwNameType == 2) {
    kelda4_wcscpy(c->u.sShortName, form.sBasis);
    std::memcpy(c->u.sShortNameDos, form.sDos, 11);
  }
  c->u.dwNameType = static_cast<UINT32>(form.dwNameType);
  const t_daza_eod_info& eod = c->u.stEODI;
  UINT32 startCl = fixed ? 0 : eod.dwEC_StartCluster;
  UINT32 startOff = eod.dwEC_StartClusterOffset;
  UINT32 endOff = startOff + 32 * longCount;
  UINT32 endCl = startCl;
  if (!fixed) {
    // Follows the chain once for each cluster boundary between the first entry and the short one.
    // With 512-byte clusters, start 480 and two long entries, the short entry is at 544, so one
    // link is followed.
    for (UINT32 i = startOff >> br->dwClusterSizeByteBits;
         i < (endOff >> br->dwClusterSizeByteBits); i++) {
      UINT32 next = 0;
      r = kelda4_fs_daza_cache_get(v->wVolId, endCl, &next);
      if (r >= 0 && !kelda4_fs_daza_valid_cluster(br, next)) r = KELDA4_EFAT;
      if (r < 0) {
        if (extended) kelda4_fs_daza_release_chain(v, prevEnd, first);
        return r;
      }
      endCl = next;
    }
  }
  c->u.dwParentFirstCluster = p->dwMe;
  c->dwParent = p->dwMe;
  c->u.dwParentClusterStart = startCl;
  c->u.dwParentClusterStartOffset = startOff;
  c->u.dwParentClusterEnd = endCl;
  c->u.dwParentClusterEndOffset = endOff;
  c->dwEntryOffset = startOff;
  c->u.stDir = se;
  kelda4_fs_daza_encode_dentry(&se, buf + longCount * 32);
  // A place in the free space at the end of the directory: the entry after
  // it must keep ending the directory, or stale entries that lay behind the
  // old end would come back to life.
  if (eod.dwEC_EndClusterOffset == eod.dwEOD_Offset && endOff + 64 <= eod.dwEOD_Offset) {
    // The slot after the short entry spans endOff + 32 to endOff + 63, which is why the condition
    // asks for 64 bytes before the directory end. It is written only if it does not already hold
    // the end mark.
    UINT8 next[32];
    Shortcut(v, p, &c->u);
    r = Transfer(v, p, endOff + 32, next, 32, false);
    if (r >= 0 && next[0] != DAZA_END_OF_DIR) {
      next[0] = DAZA_END_OF_DIR;
      r = Transfer(v, p, endOff + 32, next, 32, true);
    }
    if (r < 0) {
      if (extended) kelda4_fs_daza_release_chain(v, prevEnd, first);
      return r;
    }
  }
  *pdwCount = need;
  return static_cast<INT32>(need);
}

// Compares the sectors of the first and last byte. Three entries at 448 end at byte 543 and span
// two sectors; at 416 they end at 511 and stay in one.
INT32 kelda4_fs_daza_entries_span_sectors(const t_daza_file_table_entry* c, UINT32 count) {
  const UINT32 first = c->dwParentClusterStartOffset;
  return count > 1 && first / 512 != (first + count * 32 - 1) / 512;
}

// Records where the entries will go and which cluster to free again if the creation is not
// completed. The position fields and stDir of c must be final, so this runs after the place is
// chosen and the cluster number is filled in.
INT32 kelda4_fs_daza_log_creation(t_volume_table_entry* v, const t_file_table_entry* p,
                                  const t_file_table_entry* c, UINT32 count, UINT32 cluster) {
  t_daza_log* rec = kelda4_fs_daza_log_buffer(v);
  rec->dwLogType = enuLOG_MkDir;
  t_mkdir_log& ml = rec->u.stMkDir;
  ml.dwParentFirstCluster = p->dwMe;
  ml.dwParentCluster = c->u.dwParentClusterStart;
  ml.dwParentClusterOffset = c->u.dwParentClusterStartOffset;
  ml.dwEntryCount = count;
  ml.dwEntryLength = count * 32;
  ml.dwDeallocateThis = cluster;
  ml.stDE = c->u.stDir;
  return kelda4_fs_daza_log_write(v, rec);
}

// The order is: prepare the new cluster, write the journal record, mark the cluster used in the
// FAT and sync, then write the entries. The name therefore becomes visible only once it points to
// an initialised, allocated cluster.
INT32 kelda4_fs_daza_mkdir(t_file_table_entry* p, t_file_table_entry* c, UINT32 dwMode) {
  t_volume_table_entry* v = &stVolumeTable[p->wVolId];
  t_daza_boot_record* br = BR(v);
  if (c->sName.length_oem >= DAZA_DIR_NAME_OEM_LIMIT) return KELDA4_ELONGNAME;
  UINT8* buf = static_cast<UINT8*>(_ess_pstack_get(DAZA_LFN_FETCH_SLOT_COUNT * 32, 0));
  if (buf == nullptr) return KELDA4_ENOMEM;
  UINT32 count = 0;
  INT32 r = kelda4_fs_daza_creat_helper(p, c, (dwMode & 0x37) | 0x10, buf, &count, 0);
  UINT32 cl = 0;
  if (r >= 0) r = kelda4_fs_daza_cache_get_free(v->wVolId, &cl, br->dwNxtFreeClusForDir, 0);
  t_dir_entry& se = c->u.stDir;
  bool fatWritten = false;
  if (r >= 0) {
    se.wDir_FstClusHi = br->enuFAT_Type == enuDAZA32 ? static_cast<UINT16>(cl >> 16) : 0;
    se.wDir_FstClusLo = static_cast<UINT16>(cl);
    // The short entry was encoded before the cluster was known, so the last slot of buf is encoded
    // again.
    kelda4_fs_daza_encode_dentry(&se, buf + (count - 1) * 32);
    // "." and ".." at the start of the new cluster, the rest zero.
    UINT8 dots[64];
    t_dir_entry dot = se, dotdot = p->u.stDir;
    std::memcpy(dot.sDir_Name, KELDA4_DAZA_NAME_DOT, 11);
    dot.cDir_NTRes = 0;
    std::memcpy(dotdot.sDir_Name, KELDA4_DAZA_NAME_DOTDOT, 11);
    dotdot.cDir_Attr = 0x10;
    dotdot.cDir_NTRes = 0;
    dotdot.dwDir_FileSize = 0;
    // A parent that is the root is written as 0, the same rule the ".." repair follows.
    UINT32 up = (p->dwMe == br->dwRootCluster || kelda4_fs_daza_is_root(p)) ? 0 : p->dwMe;
    dotdot.wDir_FstClusHi = br->enuFAT_Type == enuDAZA32 ? static_cast<UINT16>(up >> 16) : 0;
    dotdot.wDir_FstClusLo = static_cast<UINT16>(up);
    kelda4_fs_daza_encode_dentry(&dot, dots);
    kelda4_fs_daza_encode_dentry(&dotdot, dots + 32);
    r = kelda4_fs_daza_clean_cluster(v, cl, dots, sizeof dots);
  }
  if (r >= 0) {
    // Only the cluster and its value are given; the set-up call fills in the sector and offset
    // that the put needs.
    t_fat_update_log ful = {cl, br->dwEOC, 0, 0};
    kelda4_fs_daza_cache_set_up(v->wVolId, &ful);
    r = kelda4_fs_daza_log_creation(v, p, c, count, cl);
    if (r >= 0) {
      // Set before the put, because a put that fails may already have changed one FAT copy and
      // must be rolled back too.
      fatWritten = true;
      r = kelda4_fs_daza_cache_put(v->wVolId, &ful);
      if (r >= 0) r = kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
    }
  }
  if (r >= 0) {
    r = kelda4_fs_daza_dir_write_dentry(v, p, &c->u, buf, enuDE_ALL);
    if (r < 0) {
      // The failed write may have left some entries behind, so the same range is written again
      // with every entry marked free before its cluster is released.
      for (UINT32 i = 0; i < count; i++) buf[i * 32] = DAZA_FREE_ENT;
      kelda4_fs_daza_dir_write_dentry(v, p, &c->u, buf, enuDE_ALL);
    }
  }
  if (r >= 0) {
    // May point past the last cluster; the free-cluster search then starts again at cluster 2.
    br->dwNxtFreeClusForDir = cl + 1;
    kelda4_fs_daza_free_count_down(br, 1);
    kelda4_fs_daza_setup_fte(p, c);
    kelda4_pcm_remove_path(c);
    kelda4_pcm_save_path(c);
    r = 0;
  } else if (fatWritten) {
    // Value 0 marks the cluster free again. The FAT is synced before the journal is closed, so the
    // record stays open until the rollback has been handed to the device.
    t_fat_update_log back = {cl, 0, 0, 0};
    kelda4_fs_daza_cache_set_up(v->wVolId, &back);
    kelda4_fs_daza_cache_put(v->wVolId, &back);
    kelda4_fcm_sync_dev(Dev(v), enuFCACHE_SYNC);
    LogOk(v);
  }
  _ess_pstack_put(buf, DAZA_LFN_FETCH_SLOT_COUNT * 32);
  return r;
}

INT32 kelda4_fs_daza_rmdir(t_file_table_entry* p, t_file_table_entry* c) {
  t_volume_table_entry* v = &stVolumeTable[p->wVolId];
  t_daza_boot_record* br = BR(v);
  if (!(c->dwAttribute & 0x10)) return KELDA4_ENOTDIR;
  if (kelda4_fs_daza_is_root(c) || c->dwMe == br->dwRootCluster) return KELDA4_ENOTDIR;
  if (!kelda4_fs_daza_valid_cluster(br, c->dwMe)) return KELDA4_EFAT;
  // Three results are possible: negative is an error, 0 means entries remain, and positive means
  // empty.
  INT32 r = kelda4_fs_daza_dir_empty(v, c);
  if (r < 0) return r;
  if (r == 0) return KELDA4_ENOTEMPTY;
  r = kelda4_fs_daza_log_unlink(v, p, c);
  if (r < 0) return r;
  // The entries go before the chain is freed. An interruption in between can leave unused clusters
  // marked as taken, but not a directory entry pointing to clusters given to something else.
  r = kelda4_fs_daza_dir_erase_dentry(v, p, &c->u, nullptr, enuDE_ALL | enuDE_UNDO);
  if (r < 0) {
    LogOk(v);
    return r;
  }
  kelda4_pcm_remove_path(c);
  r = kelda4_fs_daza_unlink_chain(v, c->dwMe, 0, 1);
  // The search hint only moves down, and only for clusters inside the directory zone, so the freed
  // cluster is found early by the next make.
  if (c->dwMe >= kelda4_fs_daza_dir_zone(br) && c->dwMe < br->dwNxtFreeClusForDir)
    br->dwNxtFreeClusForDir = c->dwMe;
  return r < 0 ? r : 0;
}

// Drops the unused end of directory d, where runCl and runOff give the start of the trailing free
// run and pos holds the current end. runOff must not lie beyond that end, since the difference is
// unsigned.
INT32 kelda4_fs_daza_dir_trim(t_volume_table_entry* v, t_file_table_entry* d,
                              t_daza_file_table_entry* pos, UINT32 runCl, UINT32 runOff) {
  t_daza_boot_record* br = BR(v);
  const UINT32 eod = pos->stEODI.dwEOD_Offset;
  if (kelda4_fs_daza_is_fixed_root(v, d)) {
    if (eod - runOff <= 512) return 0;
    UINT32 base = br->dwFirstRootSector << br->dwHW_SectorCountBits;
    // Only sectors wholly inside the free run are cleared. With runOff 1056 and the end at 3072,
    // these are sectors 3 to 5; sector 2 still holds live entries before the run and is left
    // alone.
    for (UINT32 s = (runOff + 511) / 512; s < (eod + 511) / 512; s++) {
      t_bcache_entry* e =
          kelda4_bcm_get_sector(static_cast<INT16>(Dev(v)), base + s, enuBCACHE_READ);
      if (e == nullptr) return KELDA4_EIO;
      bool zero = true;
      for (UINT32 i = 0; zero && i < 512; i++) zero = e->pBuff[i] == 0;
      if (zero) continue;  // nothing to clear: no write
      std::memset(e->pBuff, 0, 512);
      kelda4_bcm_set_dirty(e, nullptr);
      INT32 r = kelda4_bcm_put_sector(e, enuBCACHE_DIRECTIO, nullptr);
      if (r < 0) return r;
    }
    d->u.dwCurrentOffset = runOff;
    d->u.dwCurrentEntryOffset = runOff / 32;
    return 0;
  }
  // When the run begins in the directory's last cluster, there is no later cluster to give back.
  if (pos->stEODI.dwEOD_Cluster == runCl || !kelda4_fs_daza_valid_cluster(br, runCl)) return 0;
  UINT32 next = 0;
  INT32 r = kelda4_fs_daza_cache_get(v->wVolId, runCl, &next);
  if (r < 0) return r;
  if (kelda4_fs_daza_valid_cluster(br, next)) {
    // runCl stays as the new last cluster, because the run may begin in its middle, behind entries
    // still in use.
    r = kelda4_fs_daza_release_chain(v, runCl, next);
    if (r < 0) return r;
  }
  d->u.dwCurrentOffset = runOff;
  d->u.dwCurrentEntryOffset = runOff / 32;
  // The position and shortcut fields may refer to released clusters, so they are moved to the kept
  // one. An offset of 0 has to pair with the directory's first cluster.
  d->u.dwCacheOffset = runOff & ~br->dwClusterSizeMask;
  d->u.dwCacheCluster = d->u.dwCacheOffset ? runCl : d->dwMe;
  d->u.dwCluster = runCl;
  pos->stEODI.dwEOD_Cluster = runCl;
  // The new end is the end of the kept cluster: with 4096-byte clusters, a run at 4128 gives 8192.
  pos->stEODI.dwEOD_Offset = (runOff | br->dwClusterSizeMask) + 1;
  return 0;
}
