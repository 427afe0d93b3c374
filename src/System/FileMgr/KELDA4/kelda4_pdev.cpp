// Physical devices of the FAT library: the table of registered block
// device drivers, device naming, registration and removal, the partition
// sector read and the CHS geometry for partition tables.
// Relies on the private stack, the volume manager (forced unmount) and the
// driver operation records.
#include <cstring>

#include "kelda4_internal.h"

// Keeps a fixed table of block device drivers in which the row index serves as the device id.
// Registration claims a free row, runs the driver's own calls and keeps the row only if the status
// it reports passes the checks. Lookups reduce a name to its base, so a partition name leads to
// the row of its whole device, and removal starts with the same lookup. kelda4_pdm_init empties
// and numbers the rows, and refuses to run again until kelda4_pdm_reset.
t_physical_device_table_entry stPDev[KELDA4_PDEV_COUNT];

namespace {
INT32 gbPdmInitialised = 0;
// Both indexes only choose where a circular search starts; the search still covers the whole
// table, so they affect speed and row choice, not whether a row is found.
UINT16 gwPdevHint = 0;
UINT16 gwPdevLastFound = 0;

bool IsDigit(t_char c) { return c >= '0' && c <= '9'; }

// wTimeStamp is increased instead of cleared, so it differs between successive uses of a row.
// wIndex also survives.
void FreeRow(UINT16 i) {
  t_physical_device_table_entry& r = stPDev[i];
  std::memset(&r.stOp, 0, sizeof r.stOp);
  std::memset(&r.stPDI, 0, sizeof r.stPDI);
  r.bActive = 0;
  r.wTimeStamp++;
  gwPdevHint = i;
}

// Copies a name into out (at most 19 characters) and removes trailing
// decimal digits that stand beyond position 4; returns the new length.
UINT32 BaseName(const t_char* name, t_char* out) {
  UINT32 n = kelda4_wcslen(name);
  if (n > KELDA4_DEVICE_NAME_LEN - 1) n = KELDA4_DEVICE_NAME_LEN - 1;
  kelda4_wcsncpy(out, name, n);
  out[n] = 0;
  while (n > 5 && IsDigit(out[n - 1])) out[--n] = 0;
  return n;
}

// A final digit is refused because lookups strip trailing digits, so a row stored under such a
// name could never be matched.
bool ValidPhysicalName(const t_char* name) {
  static const t_char kDev[] = {'/', 'd', 'e', 'v', '/', 0};
  UINT32 n = kelda4_wcslen(name);
  if (n < 6 || n > 19) return false;
  for (int i = 0; i < 5; i++)
    if (kelda4_towlower(name[i]) != kDev[i]) return false;
  return !IsDigit(name[n - 1]);
}
}  // namespace

INT32 kelda4_pdm_init() {
  if (gbPdmInitialised) return KELDA4_EINITIALIZED;
  for (UINT16 i = 0; i < KELDA4_PDEV_COUNT; i++) {
    std::memset(&stPDev[i], 0, sizeof stPDev[i]);
    stPDev[i].wIndex = i;
  }
  gwPdevHint = 0;
  gwPdevLastFound = 0;
  gbPdmInitialised = 1;
  return 0;
}

// Only the flag is dropped; rows stay as they are until the next init clears them.
INT32 kelda4_pdm_reset() {
  gbPdmInitialised = 0;
  return 0;
}

INT32 kelda4_pdm_get_device_id(const t_char* psName) {
  if (psName == nullptr) return KELDA4_ENODEV;
  UINT32 n = kelda4_wcslen(psName);
  if (n < 6 || n > 19) return KELDA4_ENODEV;
  t_char base[KELDA4_DEVICE_NAME_LEN];
  BaseName(psName, base);
  for (UINT16 k = 0; k < kelda4_pdev_count; k++) {
    UINT16 i = static_cast<UINT16>((gwPdevLastFound + k) % kelda4_pdev_count);
    if (stPDev[i].bActive && kelda4_wcsicmp(stPDev[i].stPDI.szDeviceName, base) == 0) {
      gwPdevLastFound = i;
      return i;
    }
  }
  return KELDA4_ENODEV;
}

INT32 kelda4_pdm_register(const t_physical_device_op* pOp, INT32 bInit, INT32 bOpen) {
  // pfReadStatus is required up front because it supplies the device name and geometry.
  if (pOp == nullptr || pOp->pfReadStatus == nullptr) return KELDA4_EINVALID;
  INT32 row = -1;
  for (UINT16 k = 0; k < kelda4_pdev_count; k++) {
    UINT16 i = static_cast<UINT16>((gwPdevHint + k) % kelda4_pdev_count);
    if (!stPDev[i].bActive) {
      row = i;
      break;
    }
  }
  if (row < 0) return KELDA4_ENOMEM;
  t_physical_device_table_entry& r = stPDev[row];
  // If registration fails later, FreeRow points the hint back at this row.
  gwPdevHint = static_cast<UINT16>((row + 1) % kelda4_pdev_count);
  r.bActive = 1;
  r.wRefCount = 0;
  r.stOp = *pOp;

  INT32 result = 0;
  void* user = r.stOp.pUser;
  if (bInit) {
    if (r.stOp.pfInit == nullptr)
      result = KELDA4_EINVALID;
    else if (r.stOp.pfInit(user) < 0)
      result = KELDA4_EIO;
  }
  if (result == 0 && bOpen) {
    if (r.stOp.pfOpen == nullptr)
      result = KELDA4_EINVALID;
    else if (r.stOp.pfOpen(user) < 0)
      result = KELDA4_EIO;
  }
  t_physical_device_info* info = nullptr;
  if (result == 0) {
    // The record is cleared, so a sector count the driver leaves unset reads as 0 and is rejected
    // below.
    info = static_cast<t_physical_device_info*>(_ess_pstack_get(sizeof(t_physical_device_info), 1));
    if (info == nullptr)
      result = KELDA4_ENOMEM;
    else if (r.stOp.pfReadStatus(info, user) < 0)
      result = KELDA4_EIO;
  }
  if (result == 0) {
    info->szDeviceName[KELDA4_DEVICE_NAME_LEN - 1] = 0;
    // The row is active already; hide it while looking for a namesake.
    r.bActive = 0;
    // The lookup strips digits, so a new "/dev/sdb1" collides with a registered "/dev/sdb".
    if (kelda4_pdm_get_device_id(info->szDeviceName) >= 0) result = KELDA4_EBUSY;
    r.bActive = 1;
  }
  if (result == 0) {
    r.stPDI = *info;
    const t_physical_device_op& op = r.stOp;
    UINT32 ps = r.stPDI.dwPageSizeInSector;
    if (r.stPDI.dwSectorCount == 0 || !(ps == 1 || ps == 2 || ps == 4) || !op.pfOpen ||
        !op.pfClose || !op.pfReadStatus || !op.pfReadSector || !op.pfWriteSector ||
        !op.pfEraseSector || !op.pfIoctl || !ValidPhysicalName(r.stPDI.szDeviceName))
      result = KELDA4_EINVALID;
  }
  // The scratch stack is last-in-first-out, so the block goes back on failure paths too.
  if (info) _ess_pstack_put(info, sizeof(t_physical_device_info));
  if (result != 0) FreeRow(static_cast<UINT16>(row));
  return result;
}

// Without bForce, a referenced device gives KELDA4_EBUSY and a failed close leaves the row
// registered. With bForce, mounted volumes are unmounted first and a close error is ignored.
INT32 kelda4_pdm_unregister(const t_char* psName, INT32 bClose, INT32 bForce) {
  INT32 row = kelda4_pdm_get_device_id(psName);
  if (row < 0) return row;
  t_physical_device_table_entry& r = stPDev[row];
  if (bForce) {
    for (UINT16 v = 0; v < kelda4_volume_count; v++) {
      t_volume_table_entry& vol = stVolumeTable[v];
      if (!(vol.dwFlag & enuVOLUME_MOUNTED)) continue;
      UINT16 d = vol.stBootRecord.wDevId;
      // A volume leads to its logical device, and that to the physical row.
      if (d < kelda4_ldev_count && stLDev[d].bActive && stLDev[d].wPDevId == row) {
        t_char name[4];
        std::memcpy(name, vol.sVolumeName, sizeof name);
        kelda4_vm_umount2(name, 0x6);
      }
    }
  } else if (r.wRefCount > 0) {
    return KELDA4_EBUSY;
  }
  if (bClose && r.stOp.pfClose) {
    if (r.stOp.pfClose(r.stOp.pUser) < 0 && !bForce) return KELDA4_EIO;
  }
  FreeRow(static_cast<UINT16>(row));
  return 0;
}

// dwRow must be a valid index, and pBuff must hold a full device page, up to 4 sectors.
INT32 kelda4_pdm_read_mbr(INT32 dwRow, UINT8* pBuff) {
  t_physical_device_table_entry& r = stPDev[dwRow];
  // FreeRow zeroes the operations, so a freed row ends here.
  if (r.stOp.pfReadSector == nullptr) return KELDA4_ENODEV;
  UINT32 n = r.stPDI.dwPageSizeInSector ? r.stPDI.dwPageSizeInSector : 1;
  INT32 res = r.stOp.pfReadSector(0, pBuff, n, r.stOp.pUser);
  if (res < 0) {
    std::memset(pBuff, 0, n * KELDA4_SECTOR_SIZE);
    return res;
  }
  return 0;
}

// The computed product never exceeds dwSectorCount. For 1000000 sectors, s becomes 16, h rounds up
// from 61 to 62 and c is 1000000 / 992 = 1008, covering 999936.
INT32 kelda4_pdev_get_geometrics(UINT32 dwSectorCount, UINT16* pwSectorsPerHead, UINT16* pwHeads,
                                 UINT16* pwCylinders) {
  if (pwSectorsPerHead == nullptr || pwHeads == nullptr || pwCylinders == nullptr)
    return KELDA4_EINVALID;
  constexpr UINT32 kFull = 1023 * 63;  // 64449
  UINT32 s = dwSectorCount / kFull, h = 63, c = 1023;
  if (dwSectorCount % kFull != 0) {
    s = s + 1;
    h = dwSectorCount / (s * 1023);
    if (dwSectorCount % (s * 1023) != 0) {
      h = h + 1;
      c = dwSectorCount / (s * h);
    }
  }
  *pwCylinders = static_cast<UINT16>(c);
  *pwHeads = static_cast<UINT16>(h);
  *pwSectorsPerHead = static_cast<UINT16>(s);
  // Zero sectors leave s at 0 and return -1, with the outputs already written.
  return (c && h && s) ? 0 : -1;
}
