// Logical devices of the FAT library: one partition of a physical device,
// created at mount or format and addressed by partition-relative sectors.
// Sector transfers check the device and its registration generation and
// merge partial write pages (read-modify-write) for devices whose write
// unit is larger than a sector. Relies on the physical devices and the
// partition table.
#include <cstring>

#include "kelda4_internal.h"

t_logical_device_table_entry stLDev[KELDA4_LDEV_COUNT];

namespace {
INT32 gbDdmInitialised = 0;
UINT16 gwLdevHint = 0;
UINT8 gsPageBuff[KELDA4_MAX_PAGE_SIZE * KELDA4_SECTOR_SIZE];  // partial-page merges

void ClearRow(UINT16 i) {
  t_logical_device_table_entry& r = stLDev[i];
  std::memset(&r, 0, sizeof r);
  r.wIndex = i;
  r.wVolId = static_cast<INT16>(kelda4_volume_count);
  r.wPDevId = static_cast<INT16>(kelda4_pdev_count);
}

// Validity of a transfer: returns 0 or the error, and the physical row.
INT32 CheckTransfer(INT32 d, UINT32 s, UINT32 c, INT32 inactiveError,
                    t_physical_device_table_entry** ppPDev, UINT32* pAbs) {
  if (d < 0 || d >= kelda4_ldev_count) return inactiveError;
  t_logical_device_table_entry& l = stLDev[d];
  if (!l.bActive || l.wPDevId < 0 || l.wPDevId >= kelda4_pdev_count) return inactiveError;
  t_physical_device_table_entry& p = stPDev[l.wPDevId];
  if (!p.bActive) return inactiveError;
  if (l.wTimeStamp != p.wTimeStamp) return KELDA4_EEJECT;
  UINT64 a = static_cast<UINT64>(s) + l.stLDI.dwStartSector;
  if (a > l.stLDI.dwEndSector) return KELDA4_EINVALID;
  if (c > 0 && a + c - 1 > l.stLDI.dwEndSector) return KELDA4_EINVALID;
  *ppPDev = &p;
  *pAbs = static_cast<UINT32>(a);
  return 0;
}
}  // namespace

INT32 kelda4_ddm_init() {
  if (gbDdmInitialised) return KELDA4_EPROG;
  for (UINT16 i = 0; i < KELDA4_LDEV_COUNT; i++) ClearRow(i);
  gwLdevHint = 0;
  gbDdmInitialised = 1;
  return 0;
}

INT32 kelda4_ddm_reset() {
  gbDdmInitialised = 0;
  return 0;
}

INT32 kelda4_ddm_get_device_index(const t_char* psName, UINT32 dwLen) {
  if (psName == nullptr) return KELDA4_EINVALID;
  UINT32 i = dwLen;
  while (i > 0 && psName[i - 1] >= '0' && psName[i - 1] <= '9') i--;
  if (i == dwLen || i < 7) return KELDA4_EINVALID;
  UINT32 v = 0;
  for (UINT32 k = i; k < dwLen; k++) v = v * 10 + (psName[k] - '0');
  return static_cast<INT32>(v);
}

INT32 kelda4_ddm_get_partition(INT32 dwPDevId, INT32 dwLDevId, UINT32 dwPN) {
  t_physical_device_table_entry& p = stPDev[dwPDevId];
  t_logical_device_table_entry& l = stLDev[dwLDevId];
  t_pinfo info;
  std::memset(&info, 0, sizeof info);
  UINT32 count = dwPN;
  INT32 res;
  if (p.stOp.pfGetPartition) {
    // A driver that reports its own partitions is asked, but its extent is
    // not taken over (no driver of this system provides the call).
    res = p.stOp.pfGetPartition(dwPN, nullptr, &info, p.stOp.pUser);
    if (res < 0) return res;
    return KELDA4_ENODEV;
  }
  res = kelda4_pm_get_pinfo(p.stPDI.szDeviceName, &info, &count, KELDA4_PINFO_GET_ONE);
  if (res < 0) return res;
  l.stLDI.dwStartSector = info.dwStartSector;
  l.stLDI.dwEndSector = info.dwEndSector;
  l.stLDI.dwSectorCount = info.dwNumSectors;
  l.stLDI.dwPageSizeInSector = p.stPDI.dwPageSizeInSector;
  if (info.dwNumSectors == 0 || info.dwStartSector == info.dwEndSector) return KELDA4_ENODEV;
  return 0;
}

INT32 kelda4_ddm_allocate(const t_char* psName, INT32 dwPDevId) {
  if (psName == nullptr) return KELDA4_EINVALID;
  UINT32 n = kelda4_wcslen(psName);
  if (n < 7 || n > 19) return KELDA4_EINVALID;
  INT32 row = -1;
  for (UINT16 k = 0; k < kelda4_ldev_count; k++) {
    UINT16 i = static_cast<UINT16>((gwLdevHint + k) % kelda4_ldev_count);
    if (!stLDev[i].bActive) {
      row = i;
      break;
    }
  }
  if (row < 0) return KELDA4_ENOMEM;
  gwLdevHint = static_cast<UINT16>((row + 1) % kelda4_ldev_count);
  INT32 pn = kelda4_ddm_get_device_index(psName, n);
  INT32 res = pn < 0 ? pn : kelda4_ddm_get_partition(dwPDevId, row, static_cast<UINT32>(pn));
  if (res < 0) {
    ClearRow(static_cast<UINT16>(row));
    gwLdevHint = static_cast<UINT16>(row);
    return res;
  }
  t_logical_device_table_entry& l = stLDev[row];
  kelda4_wcsncpy(l.szDeviceName, psName, KELDA4_DEVICE_NAME_LEN - 1);
  l.szDeviceName[KELDA4_DEVICE_NAME_LEN - 1] = 0;
  l.bActive = 1;
  l.wPDevId = static_cast<INT16>(dwPDevId);
  l.wTimeStamp = stPDev[dwPDevId].wTimeStamp;
  stPDev[dwPDevId].wRefCount++;
  return row;
}

INT32 kelda4_ddm_deallocate(INT32 dwRow) {
  if (dwRow < 0 || dwRow >= kelda4_ldev_count) return KELDA4_EINVALID;
  t_logical_device_table_entry& l = stLDev[dwRow];
  if (l.wPDevId >= 0 && l.wPDevId < kelda4_pdev_count && l.bActive &&
      stPDev[l.wPDevId].wRefCount > 0)
    stPDev[l.wPDevId].wRefCount--;
  ClearRow(static_cast<UINT16>(dwRow));
  gwLdevHint = static_cast<UINT16>(dwRow);
  return 0;
}

INT32 kelda4_ddm_get_device_id(const t_char* psName) {
  if (psName == nullptr) return KELDA4_ENODEV;
  for (UINT16 i = 0; i < kelda4_ldev_count; i++)
    if (stLDev[i].bActive && kelda4_wcsicmp(stLDev[i].szDeviceName, psName) == 0) return i;
  return KELDA4_ENODEV;
}

t_physical_device_table_entry* kelda4_ddm_pdev_of(INT32 dwDevId) {
  if (dwDevId < 0 || dwDevId >= kelda4_ldev_count) return nullptr;
  t_logical_device_table_entry& l = stLDev[dwDevId];
  if (!l.bActive || l.wPDevId < 0 || l.wPDevId >= kelda4_pdev_count) return nullptr;
  return &stPDev[l.wPDevId];
}

INT32 kelda4_ddm_read_sector(INT32 dwDevId, UINT32 dwSector, UINT8* pBuff, UINT32 dwCount) {
  t_physical_device_table_entry* p = nullptr;
  UINT32 a = 0;
  INT32 res = CheckTransfer(dwDevId, dwSector, dwCount, KELDA4_ENODEV, &p, &a);
  if (res < 0) return res;
  return p->stOp.pfReadSector(a, pBuff, dwCount, p->stOp.pUser);
}

INT32 kelda4_ddm_erase_sector(INT32 dwDevId, UINT32 dwSector, UINT32 dwCount) {
  t_physical_device_table_entry* p = nullptr;
  UINT32 a = 0;
  INT32 res = CheckTransfer(dwDevId, dwSector, dwCount, KELDA4_ENOMEDIA, &p, &a);
  if (res < 0) return res;
  if (!(p->stPDI.dwFlag & KELDA4_PDEV_ERASE)) return KELDA4_ENOSUPPORT;
  res = p->stOp.pfEraseSector(a, dwCount, p->stOp.pUser);
  return res < 0 ? KELDA4_EIO : res;
}

INT32 kelda4_ddm_write_sector(INT32 dwDevId, UINT32 dwSector, UINT8* pBuff, UINT32 dwCount) {
  t_physical_device_table_entry* p = nullptr;
  UINT32 a = 0;
  INT32 res = CheckTransfer(dwDevId, dwSector, dwCount, KELDA4_ENOMEDIA, &p, &a);
  if (res < 0) return res;
  const t_physical_device_op& op = p->stOp;
  UINT32 ps = p->stPDI.dwPageSizeInSector ? p->stPDI.dwPageSizeInSector : 1;
  // A driver reports the sectors moved, or 0 when it does not count; a
  // smaller positive count is a short transfer and fails like an error.
  auto failed = [](INT32 r, UINT32 n) { return r < 0 || (r > 0 && static_cast<UINT32>(r) < n); };
  UINT32 left = dwCount;
  UINT8* src = pBuff;
  if (left && a % ps != 0) {
    // Leading partial page: merge into the page read from the device.
    UINT32 page = a - a % ps;
    UINT32 off = a % ps;
    UINT32 n = ps - off < left ? ps - off : left;
    if (failed(op.pfReadSector(page, gsPageBuff, ps, op.pUser), ps)) return KELDA4_EIO;
    std::memcpy(gsPageBuff + off * KELDA4_SECTOR_SIZE, src, n * KELDA4_SECTOR_SIZE);
    if (failed(op.pfWriteSector(page, gsPageBuff, ps, op.pUser), ps)) return KELDA4_EIO;
    a += n;
    src += n * KELDA4_SECTOR_SIZE;
    left -= n;
  }
  if (left >= ps) {
    UINT32 n = left - left % ps;
    if (failed(op.pfWriteSector(a, src, n, op.pUser), n)) return KELDA4_EIO;
    a += n;
    src += n * KELDA4_SECTOR_SIZE;
    left -= n;
  }
  if (left) {
    // Trailing partial page: the page starting at the next sector.
    if (failed(op.pfReadSector(a, gsPageBuff, ps, op.pUser), ps)) return KELDA4_EIO;
    std::memcpy(gsPageBuff, src, left * KELDA4_SECTOR_SIZE);
    if (failed(op.pfWriteSector(a, gsPageBuff, ps, op.pUser), ps)) return KELDA4_EIO;
  }
  return static_cast<INT32>(dwCount);
}

INT32 kelda4_ddm_ioctl(INT32 dwDevId, UINT32 dwCommand, void* pBuff) {
  if (dwCommand & KELDA4_IOCTL_LDEV_MASK) {
    if (pBuff == nullptr) return KELDA4_EINVALID;
    t_logical_device_ioctl* rq = static_cast<t_logical_device_ioctl*>(pBuff);
    switch (dwCommand) {
      case KELDA4_IOCTL_LDEV_READ_SECTOR:
        return kelda4_ddm_read_sector(dwDevId, rq->dwSectorNo, rq->pBuff, rq->dwCount);
      case KELDA4_IOCTL_LDEV_WRITE_SECTOR:
        return kelda4_ddm_write_sector(dwDevId, rq->dwSectorNo, rq->pBuff, rq->dwCount);
      case KELDA4_IOCTL_LDEV_ERASE_SECTOR:
        return kelda4_ddm_erase_sector(dwDevId, rq->dwSectorNo, rq->dwCount);
      case KELDA4_IOCTL_LDEV_STAT: {
        if (dwDevId < 0 || dwDevId >= kelda4_ldev_count) return KELDA4_EINVALID;
        t_logical_device_info* info = static_cast<t_logical_device_info*>(pBuff);
        const t_logical_device_table_entry& l = stLDev[dwDevId];
        info->dwStartSector = 0;
        info->dwEndSector = l.stLDI.dwSectorCount - 1;
        info->dwSectorCount = l.stLDI.dwSectorCount;
        info->dwPageSizeInSector = l.stLDI.dwPageSizeInSector;
        return 0;
      }
      default:
        return KELDA4_EINVALID;
    }
  }
  if (dwCommand & KELDA4_IOCTL_PDEV_MASK) {
    t_physical_device_table_entry* p = kelda4_ddm_pdev_of(dwDevId);
    if (p == nullptr) return KELDA4_EINVALID;
    const t_physical_device_op& op = p->stOp;
    t_physical_device_ioctl* rq = static_cast<t_physical_device_ioctl*>(pBuff);
    switch (dwCommand) {
      case KELDA4_IOCTL_PDEV_INIT:
        return op.pfInit ? op.pfInit(op.pUser) : KELDA4_EINVALID;
      case KELDA4_IOCTL_PDEV_OPEN:
        return op.pfOpen ? op.pfOpen(op.pUser) : KELDA4_EINVALID;
      case KELDA4_IOCTL_PDEV_CLOSE:
        return op.pfClose ? op.pfClose(op.pUser) : KELDA4_EINVALID;
      case KELDA4_IOCTL_PDEV_STAT:
        if (pBuff == nullptr) return KELDA4_EINVALID;
        return op.pfReadStatus(static_cast<t_physical_device_info*>(pBuff), op.pUser);
      case KELDA4_IOCTL_PDEV_READ_SECTOR:
        if (rq == nullptr) return KELDA4_EINVALID;
        return op.pfReadSector(rq->dwSectorNo, rq->pBuff, rq->dwCount, op.pUser);
      case KELDA4_IOCTL_PDEV_WRITE_SECTOR:
        if (rq == nullptr) return KELDA4_EINVALID;
        return op.pfWriteSector(rq->dwSectorNo, rq->pBuff, rq->dwCount, op.pUser);
      case KELDA4_IOCTL_PDEV_ERASE_SECTOR:
        if (rq == nullptr) return KELDA4_EINVALID;
        return op.pfEraseSector(rq->dwSectorNo, rq->dwCount, op.pUser);
      default:
        return KELDA4_EINVALID;
    }
  }
  return KELDA4_EINVALID;
}
