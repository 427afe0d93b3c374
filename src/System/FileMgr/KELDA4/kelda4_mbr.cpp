// Partition table of the FAT library: reads the MBR of a physical device
// and its chain of EBRs into a flat list of up to 20 numbered partitions,
// gives the logical-device layer the extent of one partition, and edits
// primary entries for the fdisk calls. A device whose sector 0 holds no
// valid table is one partition covering the whole device.
// All sector layouts are decoded and encoded byte by byte, little-endian.
// Relies on the physical devices, the logical-device index lookup and the
// boot-sector check.
#include <cstring>

#include "kelda4_internal.h"

t_partition_entry_host gstPEH[KELDA4_MAX_PARTITION];
UINT8 gpBuff[2048];

namespace {
constexpr UINT32 kEntryBase = 446;
constexpr UINT32 kMaxEbr = 20;
UINT8 gsEbrBuff[2048];
// The MBR slot each list position of the last table read came from (-1 for
// a position no slot reached).
INT32 gsSlotOfPos[KELDA4_MAX_PARTITION];

bool IsExtendedType(UINT8 t) { return t == 0x05 || t == 0x0F; }

void Decode(const UINT8* e, t_partition_entry_host* h) {
  std::memset(h, 0, sizeof *h);
  h->bBootDescriptor = e[0];
  h->bStartHead = e[1];
  h->bStartSector = e[2] & 0x3F;
  h->wStartCylinder = static_cast<UINT16>(((e[2] & 0xC0) << 2) | e[3]);
  h->bPartitionType = e[4];
  h->bEndHead = e[5];
  h->bEndSector = e[6] & 0x3F;
  h->wEndCylinder = static_cast<UINT16>(((e[6] & 0xC0) << 2) | e[7]);
  h->dwStartSector = kelda4_le32(e + 8);
  h->dwNumSectors = kelda4_le32(e + 12);
  UINT32 sum = h->dwStartSector + h->dwNumSectors;
  h->dwEndSector = sum == 0 ? 0 : sum - 1;
}

void Encode(const t_partition_entry_host* h, UINT8* e) {
  e[0] = h->bBootDescriptor;
  e[1] = h->bStartHead;
  e[2] = static_cast<UINT8>((h->bStartSector & 0x3F) | (((h->wStartCylinder >> 8) & 0x3) << 6));
  e[3] = static_cast<UINT8>(h->wStartCylinder & 0xFF);
  e[4] = h->bPartitionType;
  e[5] = h->bEndHead;
  e[6] = static_cast<UINT8>((h->bEndSector & 0x3F) | (((h->wEndCylinder >> 8) & 0x3) << 6));
  e[7] = static_cast<UINT8>(h->wEndCylinder & 0xFF);
  kelda4_put_le32(e + 8, h->dwStartSector);
  kelda4_put_le32(e + 12, h->dwNumSectors);
}

// 1 valid, 0 empty, -1 invalid.
INT32 CheckEntry(const t_partition_entry_host* h, const t_physical_device_table_entry* pdev) {
  if (h->bBootDescriptor != 0x00 && h->bBootDescriptor != 0x80) return -1;
  if (h->dwNumSectors == 0 || h->dwEndSector == 0 || h->bPartitionType == 0) return 0;
  if (h->dwEndSector - h->dwStartSector + 1 != h->dwNumSectors) return -1;
  if (pdev &&
      (h->dwStartSector >= pdev->stPDI.dwEndSector || h->dwEndSector > pdev->stPDI.dwEndSector))
    return -1;
  return 1;
}

bool AllZero(const t_partition_entry_host* h) {
  static const t_partition_entry_host kZero = {};
  return std::memcmp(h, &kZero, sizeof kZero) == 0;
}

bool HasSignature(const UINT8* b) { return b[510] == 0x55 && b[511] == 0xAA; }

INT32 ReadDeviceSector(const t_physical_device_table_entry* pdev, UINT32 sector, UINT8* buf) {
  UINT32 n = pdev->stPDI.dwPageSizeInSector ? pdev->stPDI.dwPageSizeInSector : 1;
  // Read whole write pages; the sector wanted is the first of the page read.
  return pdev->stOp.pfReadSector(sector, buf, n, pdev->stOp.pUser);
}

// Walks the EBR chain of an extended partition starting at `base`; stores
// at most `room` logical partitions from out on. Returns their number.
INT32 WalkEbr(UINT32 base, t_partition_entry_host* out, INT32 room,
              const t_physical_device_table_entry* pdev) {
  INT32 n = 0;
  UINT32 ebr = base;
  for (UINT32 i = 0; i < kMaxEbr && n < room; i++) {
    if (ReadDeviceSector(pdev, ebr, gsEbrBuff) < 0) {
      // The whole slot is refused: none of the logical partitions stored
      // before the unreadable EBR may stay behind in the list.
      std::memset(out, 0, sizeof *out * static_cast<size_t>(n));
      return -1;
    }
    t_partition_entry_host logical;
    Decode(gsEbrBuff + kEntryBase, &logical);
    if (CheckEntry(&logical, nullptr) != 1) break;
    logical.dwStartSector += ebr;
    logical.dwEndSector = logical.dwStartSector + logical.dwNumSectors - 1;
    if (CheckEntry(&logical, pdev) != 1) break;
    logical.bIsExtendedPartition = 1;
    out[n++] = logical;
    t_partition_entry_host link;
    Decode(gsEbrBuff + kEntryBase + 16, &link);
    if (CheckEntry(&link, nullptr) != 1) break;
    ebr = base + link.dwStartSector;
  }
  return n;
}

// Reads the whole table of buf into gstPEH. Returns the number of
// partitions, or -3 when two primary entries overlap.
INT32 ReadTable(const UINT8* buf, const t_physical_device_table_entry* pdev, INT32* pCounted) {
  std::memset(gstPEH, 0, sizeof gstPEH);
  for (INT32& slot : gsSlotOfPos) slot = -1;
  INT32 s = 0, count = 0;
  for (INT32 k = 0; k < 4; k++) {
    INT32 pos = s + k;
    if (pos >= KELDA4_MAX_PARTITION) break;
    INT32 r = kelda4_mbr_get_partition_entry(buf, k, &gstPEH[pos], pdev);
    gsSlotOfPos[pos] = k;
    if (r < 0) {
      std::memset(&gstPEH[pos], 0, sizeof gstPEH[pos]);
      continue;
    }
    // An extended slot stands for its logical partitions: the numbers after
    // it move by their count less one, so a chain without any gives its
    // place to the next slot.
    count++;
    if (IsExtendedType(buf[kEntryBase + 16 * k + 4])) {
      for (INT32 i = 1; i < r && pos + i < KELDA4_MAX_PARTITION; i++) gsSlotOfPos[pos + i] = k;
      s += r - 1;
    }
  }
  INT32 total = count + s;
  if (pCounted) *pCounted = total;
  for (INT32 i = 0; i < total; i++) {
    for (INT32 j = i + 1; j < total; j++) {
      const t_partition_entry_host& a = gstPEH[i];
      const t_partition_entry_host& b = gstPEH[j];
      if (a.bIsExtendedPartition || b.bIsExtendedPartition || AllZero(&a) || AllZero(&b)) continue;
      bool aInB = a.dwEndSector >= b.dwStartSector && a.dwEndSector <= b.dwEndSector;
      bool bInA = b.dwEndSector >= a.dwStartSector && b.dwEndSector <= a.dwEndSector;
      if (aInB || bInA) return KELDA4_EDAMAGED;
    }
  }
  return total;
}

// Reads the MBR of the device into gpBuff; an ECC error reads as an I/O error.
INT32 ReadMbr(INT32 row) {
  INT32 r = kelda4_pdm_read_mbr(row, gpBuff);
  if (r == KELDA4_EECC) return KELDA4_EIO;
  return r < 0 ? r : 0;
}

bool NameEndsInDigit(const t_char* name) {
  UINT32 n = kelda4_wcslen(name);
  return n > 0 && name[n - 1] >= '0' && name[n - 1] <= '9';
}

// The logical device "name + digit" exists?
bool LogicalExists(const t_char* name, UINT32 pn, bool addDigit) {
  t_char full[KELDA4_DEVICE_NAME_LEN + 4];
  UINT32 n = kelda4_wcslen(name);
  if (n > KELDA4_DEVICE_NAME_LEN - 1) n = KELDA4_DEVICE_NAME_LEN - 1;
  kelda4_wcsncpy(full, name, n);
  full[n] = 0;
  if (addDigit) {
    t_char digits[12];
    kelda4_itow(static_cast<INT32>(pn), digits);
    kelda4_wcscat(full, digits);
  }
  return kelda4_ddm_get_device_id(full) >= 0;
}

// Slot of the MBR that holds list position pn. The slot the last table
// read took the position from wins: counting primaries before pn misses a
// refused slot or an extended one without logical partitions, and would
// name another partition's entry.
INT32 SlotOf(UINT32 pn) {
  if (pn < KELDA4_MAX_PARTITION && gsSlotOfPos[pn] >= 0) return gsSlotOfPos[pn];
  INT32 slot = 0;
  bool logical = false;
  for (UINT32 i = 0; i < pn && i < KELDA4_MAX_PARTITION; i++) {
    if (gstPEH[i].bIsExtendedPartition)
      logical = true;
    else if (!AllZero(&gstPEH[i]))
      slot++;
  }
  return slot + (logical ? 1 : 0);
}

// Writes gpBuff as the MBR after checking the table it holds.
INT32 WriteMbr(INT32 row) {
  t_physical_device_table_entry& p = stPDev[row];
  INT32 counted = 0;
  INT32 r = ReadTable(gpBuff, &p, &counted);
  if (r < 0) {
    KELDA4_SET_ERRNO(r);
    return -1;
  }
  for (INT32 i = 0; i < counted; i++) {
    if (AllZero(&gstPEH[i])) continue;
    if (CheckEntry(&gstPEH[i], &p) != 1) {
      KELDA4_SET_ERRNO(KELDA4_EINVALID);
      return -1;
    }
  }
  if (!p.bActive) {
    KELDA4_SET_ERRNO(KELDA4_ENODEV);
    return -1;
  }
  gpBuff[510] = 0x55;
  gpBuff[511] = 0xAA;
  UINT32 n = p.stPDI.dwPageSizeInSector ? p.stPDI.dwPageSizeInSector : 1;
  INT32 w = p.stOp.pfWriteSector(0, gpBuff, n, p.stOp.pUser);
  if (w != static_cast<INT32>(n)) {
    KELDA4_SET_ERRNO(w < 0 ? w : KELDA4_EIO);
    return -1;
  }
  return 0;
}

INT32 ZeroSectors(INT32 row, UINT32 first, UINT32 count) {
  t_physical_device_table_entry& p = stPDev[row];
  static UINT8 zeros[4 * KELDA4_SECTOR_SIZE];
  std::memset(zeros, 0, sizeof zeros);
  if (count > 4) count = 4;
  if (first >= p.stPDI.dwSectorCount) return KELDA4_EIO;
  if (count > p.stPDI.dwSectorCount - first) count = p.stPDI.dwSectorCount - first;
  INT32 w = p.stOp.pfWriteSector(first, zeros, count, p.stOp.pUser);
  return w < 0 ? KELDA4_EIO : 0;
}

// Card geometry of the memory-card variant.
void CardGeometry(UINT32 size, UINT32* spt, UINT32* heads) {
  *spt = size <= 4096 ? 16 : (size <= 0x80000 ? 32 : 63);
  if (size <= 0x8000)
    *heads = 2;
  else if (size <= 0x10000)
    *heads = 4;
  else if (size <= 0x40000)
    *heads = 8;
  else if (size <= 0xFC000)
    *heads = 16;
  else if (size <= 0x1F8000)
    *heads = 32;
  else if (size <= 0x3F0000)
    *heads = 64;
  else if (size <= 0x7E0000)
    *heads = 128;
  else
    *heads = 255;
}

void ChsOf(UINT32 sector, UINT32 spt, UINT32 heads, UINT16* cyl, UINT8* head, UINT8* sec) {
  *cyl = static_cast<UINT16>((sector / (heads * spt)) & 0x3FF);
  *head = static_cast<UINT8>((sector / spt) % heads);
  *sec = static_cast<UINT8>((sector % spt) + 1);
}

enum NewVariant { kNewNormal, kNewMmc };

INT32 FdiskNew(const t_char* psName, t_pinfo* pInfo, INT32 bLBA, NewVariant variant) {
  INT32 row = kelda4_pdm_get_device_id(psName);
  if (row < 0) return KELDA4_ENODEV;
  t_physical_device_table_entry& p = stPDev[row];
  INT32 r = ReadMbr(row);
  if (r < 0) return r;
  if (kelda4_fs_check_fat_bpb(gpBuff) == 0) return KELDA4_EACCESS;
  if (!HasSignature(gpBuff)) std::memset(gpBuff, 0, sizeof gpBuff);
  INT32 counted = 0;
  if (ReadTable(gpBuff, &p, &counted) < 0) return -1;
  if (pInfo->dwPN > 19) return KELDA4_EINVALID;
  if (NameEndsInDigit(psName)) return KELDA4_ENODEV;
  bool busy = variant == kNewMmc ? LogicalExists(psName, 0, false)
                                 : LogicalExists(psName, pInfo->dwPN, true);
  if (busy || CheckEntry(&gstPEH[pInfo->dwPN], &p) == 1) return KELDA4_EBUSY;

  t_partition_entry_host h;
  std::memset(&h, 0, sizeof h);
  if (bLBA) {
    h.bPartitionType = pInfo->bPartitionType;
    h.dwStartSector = pInfo->dwStartSector;
    h.dwEndSector = pInfo->dwEndSector;
    h.bBootDescriptor = (pInfo->bBootDescriptor == 0x00 || pInfo->bBootDescriptor == 0x80)
                            ? pInfo->bBootDescriptor
                            : 0;
    if (h.dwStartSector == 0 || h.dwStartSector >= h.dwEndSector) return KELDA4_EINVALID;
    if (variant == kNewMmc) {
      UINT32 size = h.dwEndSector - h.dwStartSector + 1, spt, heads;
      CardGeometry(size, &spt, &heads);
      ChsOf(h.dwStartSector, spt, heads, &h.wStartCylinder, &h.bStartHead, &h.bStartSector);
      ChsOf(h.dwEndSector, spt, heads, &h.wEndCylinder, &h.bEndHead, &h.bEndSector);
    } else {
      h.wStartCylinder = h.wEndCylinder = 1023;
      h.bStartHead = h.bEndHead = 254;
      h.bStartSector = h.bEndSector = 63;
    }
  } else {
    UINT32 spt = p.stPDI.dwSectorsPerHead, heads = p.stPDI.wHeadsPerCylinder;
    if (spt == 0 || heads == 0) return KELDA4_EINVALID;
    h.wStartCylinder = pInfo->wStartCylinder;
    h.bStartHead = pInfo->wStartCylinder == 0 ? 1 : 0;
    h.bStartSector = 1;
    h.wEndCylinder = pInfo->wEndCylinder;
    h.bEndHead = static_cast<UINT8>(heads - 1);
    h.bEndSector = static_cast<UINT8>(spt);
    h.dwStartSector = spt * (h.bStartHead + heads * h.wStartCylinder) + h.bStartSector - 1;
    h.dwEndSector = spt * (h.bEndHead + heads * h.wEndCylinder) + h.bEndSector - 1;
    h.bPartitionType = 0x06;
  }
  if (h.dwEndSector < h.dwStartSector) return KELDA4_EINVALID;
  if (variant == kNewNormal) {
    for (INT32 i = 0; i < counted && i < KELDA4_MAX_PARTITION; i++) {
      const t_partition_entry_host& o = gstPEH[i];
      if (o.bIsExtendedPartition || CheckEntry(&o, &p) != 1) continue;
      if (h.dwStartSector <= o.dwEndSector && o.dwStartSector <= h.dwEndSector) return KELDA4_EBUSY;
    }
  }
  h.dwNumSectors = h.dwEndSector - h.dwStartSector + 1;
  if (h.bPartitionType == 0) return KELDA4_EINVALID;
  if (IsExtendedType(h.bPartitionType)) return KELDA4_ENOSUPPORT;
  if (CheckEntry(&h, &p) != 1) return KELDA4_EINVALID;
  INT32 slot = SlotOf(pInfo->dwPN);
  if (slot >= 4) return KELDA4_EINVALID;
  Encode(&h, gpBuff + kEntryBase + 16 * slot);
  if (WriteMbr(row) < 0) return -1;
  return ZeroSectors(row, h.dwStartSector, 4);
}

INT32 FdiskDelete(const t_char* psName, UINT32 dwPN, bool secure) {
  if (dwPN > 19) return KELDA4_EINVALID;
  INT32 row = kelda4_pdm_get_device_id(psName);
  if (row < 0) return KELDA4_ENODEV;
  if (NameEndsInDigit(psName)) return KELDA4_ENODEV;
  if (!secure && LogicalExists(psName, dwPN, true)) return KELDA4_EBUSY;
  INT32 r = ReadMbr(row);
  if (r < 0) return r;
  t_physical_device_table_entry& p = stPDev[row];
  if (kelda4_fs_check_fat_bpb(gpBuff) == 0) {
    if (dwPN != 0) return 0;
    return ZeroSectors(row, 0, p.stPDI.dwPageSizeInSector ? p.stPDI.dwPageSizeInSector : 1);
  }
  if (ReadTable(gpBuff, &p, nullptr) < 0) return 0;
  if (AllZero(&gstPEH[dwPN]) || gstPEH[dwPN].dwNumSectors == 0) return KELDA4_EINVALID;
  if (gstPEH[dwPN].bIsExtendedPartition) return KELDA4_ENOSUPPORT;
  INT32 slot = SlotOf(dwPN);
  if (slot >= 4) return KELDA4_EINVALID;
  std::memset(gpBuff + kEntryBase + 16 * slot, 0, 16);
  if (WriteMbr(row) < 0) return -1;
  r = ReadMbr(row);
  if (r < 0) return r;
  if (kelda4_mbr_check_mbr(&p, gpBuff) != 0)
    return ZeroSectors(row, 0, p.stPDI.dwPageSizeInSector ? p.stPDI.dwPageSizeInSector : 1);
  return 0;
}
}  // namespace

INT32 kelda4_mbr_check_mbr(const t_physical_device_table_entry* pPDev, const UINT8* pBuff) {
  if (!HasSignature(pBuff)) return -1;
  for (int k = 0; k < 4; k++) {
    t_partition_entry_host h;
    Decode(pBuff + kEntryBase + 16 * k, &h);
    if (CheckEntry(&h, pPDev) == 1) return 0;
  }
  return -1;
}

INT32 kelda4_mbr_get_partition_entry(const UINT8* pBuff, INT32 k, t_partition_entry_host* pOut,
                                     const t_physical_device_table_entry* pPDev) {
  t_partition_entry_host h;
  Decode(pBuff + kEntryBase + 16 * k, &h);
  if (!IsExtendedType(h.bPartitionType)) {
    *pOut = h;
    return CheckEntry(&h, nullptr) == 1 ? 0 : -1;
  }
  if (pPDev == nullptr) return -1;
  INT32 room = KELDA4_MAX_PARTITION - static_cast<INT32>(pOut - gstPEH);
  if (pOut < gstPEH || pOut >= gstPEH + KELDA4_MAX_PARTITION) room = 1;
  return WalkEbr(h.dwStartSector, pOut, room, pPDev);
}

INT32 kelda4_pm_get_pinfo(const t_char* psName, t_pinfo* pInfo, UINT32* pdwCount, UINT32 dwFlag) {
  bool all = dwFlag & KELDA4_PINFO_GET_ALL, one = dwFlag & KELDA4_PINFO_GET_ONE;
  if ((all || one) && pInfo == nullptr) return KELDA4_EINVALID;
  if (all && one) return KELDA4_EINVALID;
  if (!(dwFlag & (KELDA4_PINFO_GET_ALL | KELDA4_PINFO_GET_ONE | KELDA4_PINFO_GET_COUNT |
                  KELDA4_PINFO_GET_LDEV)))
    return KELDA4_EINVALID;
  if (pdwCount == nullptr) return KELDA4_EINVALID;
  if (all && *pdwCount == 0) return KELDA4_EINVALID;

  std::memset(gstPEH, 0, sizeof gstPEH);
  INT32 row = kelda4_pdm_get_device_id(psName);
  if (row < 0) return KELDA4_ENODEV;
  t_physical_device_table_entry& p = stPDev[row];
  INT32 r = ReadMbr(row);
  if (r < 0) return r;

  if (dwFlag & KELDA4_PINFO_GET_COUNT) {
    UINT32 count = 0;
    if (HasSignature(gpBuff)) {
      INT32 logicals = 0;
      for (int k = 0; k < 4; k++) {
        t_partition_entry_host h;
        Decode(gpBuff + kEntryBase + 16 * k, &h);
        if (IsExtendedType(h.bPartitionType)) {
          INT32 n = WalkEbr(h.dwStartSector, gstPEH, KELDA4_MAX_PARTITION, &p);
          logicals = n > 0 ? n : 0;
        } else if (CheckEntry(&h, &p) == 1) {
          count++;
        }
      }
      count += static_cast<UINT32>(logicals);
      if (count == 0) count = 1;
    }
    *pdwCount = count;
    return 0;
  }

  if (one && (dwFlag & KELDA4_PINFO_GET_LDEV)) {
    INT32 pn = kelda4_ddm_get_device_index(psName, kelda4_wcslen(psName));
    if (pn < 0) return pn;
    *pdwCount = static_cast<UINT32>(pn);
  }

  INT32 found;
  if (kelda4_mbr_check_mbr(&p, gpBuff) != 0) {
    std::memset(gstPEH, 0, sizeof gstPEH);
    t_partition_entry_host& h = gstPEH[0];
    h.bBootDescriptor = 0;
    h.wStartCylinder = h.wEndCylinder = 1023;
    h.bStartHead = h.bEndHead = 254;
    h.bStartSector = h.bEndSector = 63;
    h.dwStartSector = p.stPDI.dwStartSector;
    h.dwEndSector = p.stPDI.dwEndSector;
    h.dwNumSectors = p.stPDI.dwSectorCount;
    found = 1;
  } else {
    found = ReadTable(gpBuff, &p, nullptr);
    if (found < 0) return found;
  }

  auto copyOut = [&p](UINT32 pos, t_pinfo* out) {
    const t_partition_entry_host& h = gstPEH[pos];
    std::memset(out, 0, sizeof *out);
    out->dwPN = pos;
    out->bBootDescriptor = h.bBootDescriptor;
    out->bStartHead = h.bStartHead;
    out->bEndHead = h.bEndHead;
    out->bStartSector = h.bStartSector;
    out->bEndSector = h.bEndSector;
    out->bPartitionType = h.bPartitionType;
    out->wStartCylinder = h.wStartCylinder;
    out->wEndCylinder = h.wEndCylinder;
    out->dwStartSector = h.dwStartSector;
    out->dwEndSector = h.dwEndSector;
    out->dwNumSectors = h.dwNumSectors;
    out->dwPageSizeInSector = p.stPDI.dwPageSizeInSector;
  };

  if (one) {
    if (*pdwCount > 19) return KELDA4_EINVALID;
    copyOut(*pdwCount, pInfo);
    *pdwCount = 1;
    return 0;
  }
  if (all) {
    UINT32 cap = *pdwCount;
    for (UINT32 i = 0; i < cap; i++) std::memset(&pInfo[i], 0, sizeof pInfo[i]);
    UINT32 n = 0;
    for (UINT32 pos = 0; pos < KELDA4_MAX_PARTITION && n < cap; pos++) {
      if (gstPEH[pos].dwNumSectors == 0) continue;
      copyOut(pos, &pInfo[n++]);
    }
    *pdwCount = static_cast<UINT32>(found) < cap ? static_cast<UINT32>(found) : cap;
  }
  return 0;
}

INT32 kelda4_pm_fdisk_new(const t_char* psName, t_pinfo* pInfo, INT32 bLBA) {
  if (pInfo == nullptr) return KELDA4_EINVALID;
  return FdiskNew(psName, pInfo, bLBA, kNewNormal);
}

INT32 kelda4_pm_fdisk_new_mmc(const t_char* psName, t_pinfo* pInfo, INT32 bLBA) {
  if (pInfo == nullptr) return KELDA4_EINVALID;
  return FdiskNew(psName, pInfo, bLBA, kNewMmc);
}

INT32 kelda4_pm_fdisk_delete(const t_char* psName, UINT32 dwPN) {
  return FdiskDelete(psName, dwPN, false);
}

INT32 kelda4_pm_fdisk_delete_secure(const t_char* psName, UINT32 dwPN) {
  return FdiskDelete(psName, dwPN, true);
}

INT32 kelda4_pm_check_pinfo_exist(const t_char* psName, UINT32) {
  INT32 row = kelda4_pdm_get_device_id(psName);
  if (row < 0) return KELDA4_ENODEV;
  INT32 r = ReadMbr(row);
  if (r < 0) return r;
  return kelda4_mbr_check_mbr(&stPDev[row], gpBuff);
}
