// The NAND block device L"/dev/nf0" of the FAT library: the main user
// volume on the sector translation layer (volume 0, partition 8). Opening
// opens the partition and describes it as 512-byte sectors; transfers and
// deletions go through the device manager's flash block device, which
// serialises them under its "STL" mutex and bounces buffers the NAND
// controller cannot reach. Also formats the translation layer for the
// port's format of the main volume.
//
// Relies on: the sector translation layer (Stl.h), the flash block device
// (DevFlashMem.h), the FAT library's records, geometry helper and errno.
#include <cstring>

#include "DevFlashMem.h"
#include "FmKelda4Internal.h"
#include "Stl.h"

namespace {

constexpr UINT32 kNandBmlVol = 0;
constexpr UINT32 kNandStlId = 8;
constexpr UINT32 kNandPDevFlag = KELDA4_PDEV_MEDIA_NAND | KELDA4_PDEV_ERASE | KELDA4_PDEV_INTERNAL;

// The device record handed to the core as the table's user pointer.
struct NandPDev {
  char psPDevName[KELDA4_DEVICE_NAME_LEN];
  UINT32 dwBML_Vol;
  UINT32 dwSTL_ID;
  UINT32 dwPDevFlag;
  t_physical_device_info stPDevInfo;
};

NandPDev gNandPDev = {"/dev/nf", kNandBmlVol, kNandStlId, kNandPDevFlag, {}};
UINT32 guNandTotalLogScts;

NandPDev* Dev(void* user) { return user ? static_cast<NandPDev*>(user) : &gNandPDev; }

INT32 NandInit(void* user) {
  NandPDev* d = Dev(user);
  if (d->stPDevInfo.dwFlag & KELDA4_PDEV_STATE_INIT) return 0;
  INT32 r = STL_Init();
  if (r != STL_SUCCESS && r != STL_ALREADY_INITIALIZED) return KELDA4_EFTL;
  d->stPDevInfo.dwFlag |= KELDA4_PDEV_STATE_INIT;
  return 0;
}

INT32 NandOpen(void* user) {
  NandPDev* d = Dev(user);
  if (d->stPDevInfo.dwFlag & KELDA4_PDEV_STATE_OPEN) return 0;
  STLInfo info;
  memset(&info, 0, sizeof(info));
  info.nSamBufFactor = 40;
  info.bASyncMode = 0;
  INT32 r = STL_Open(d->dwBML_Vol, d->dwSTL_ID, &info);
  if (r == STL_INVALID_PARAM) return KELDA4_EINVALID;
  if (r == STL_CRITICAL_ERROR) return KELDA4_EPANIC;
  if (r != STL_SUCCESS && r != STL_PARTITION_ALREADY_OPENED) return KELDA4_EPROG;
  if (r == STL_PARTITION_ALREADY_OPENED) {
    // Opened by another user first: the partition's size comes from it.
    UINT32 count = 0, bytes = 0;
    if (STL_IOCtl(d->dwBML_Vol, d->dwSTL_ID, STL_IOCTL_LOG_SECTS, nullptr, 0,
                  reinterpret_cast<UINT8*>(&count), sizeof(count), &bytes) != STL_SUCCESS)
      return KELDA4_EPROG;
    info.nTotalLogScts = count;
  }
  UINT32 keep = d->stPDevInfo.dwFlag & KELDA4_PDEV_STATE_INIT;
  memset(&d->stPDevInfo, 0, sizeof(d->stPDevInfo));
  UINT16 spt = 0, heads = 0, cyl = 0;
  if (kelda4_pdev_get_geometrics(info.nTotalLogScts, &spt, &heads, &cyl) != 0)
    return KELDA4_EDAMAGED;
  t_physical_device_info& i = d->stPDevInfo;
  i.dwSectorsPerHead = spt;
  i.wHeadsPerCylinder = heads;
  i.wNumCylinder = cyl;
  i.dwSectorSize = 512;
  i.dwSectorSizeBits = 9;
  i.dwSectorCount = info.nTotalLogScts;
  i.dwStartSector = 0;
  i.dwEndSector = info.nTotalLogScts - 1;
  i.dwPageSizeInSector = 1;
  kelda4_mbstowcs(i.szDeviceName, d->psPDevName, KELDA4_DEVICE_NAME_LEN);
  i.dwFlag = keep | d->dwPDevFlag | KELDA4_PDEV_STATE_OPEN;
  guNandTotalLogScts = info.nTotalLogScts;
  return 0;
}

INT32 NandClose(void* user) {
  NandPDev* d = Dev(user);
  if (!(d->stPDevInfo.dwFlag & KELDA4_PDEV_STATE_OPEN)) return 0;
  if (STL_Close(d->dwBML_Vol, d->dwSTL_ID) != STL_SUCCESS) return KELDA4_EDAMAGED;
  UINT32 keep = d->stPDevInfo.dwFlag & KELDA4_PDEV_STATE_INIT;
  memset(&d->stPDevInfo, 0, sizeof(d->stPDevInfo));
  d->stPDevInfo.dwFlag = keep;
  return 0;
}

INT32 NandStat(t_physical_device_info* pInfo, void* user) {
  if (pInfo == nullptr) return KELDA4_EINVALID;
  NandPDev* d = Dev(user);
  if (!(d->stPDevInfo.dwFlag & KELDA4_PDEV_STATE_OPEN)) return KELDA4_EIO;
  *pInfo = d->stPDevInfo;
  return 0;
}

// The core's answer to a flash block device call: `count` sectors done,
// or `failure` after a debug line naming the driver call `who` and the
// layer's operation `what`.
INT32 StlDone(INT32 r, UINT32 sector, UINT32 count, const char* who, const char* what,
              INT32 failure) {
  if (r == 1) return (INT32)count;
  SysDebugPrintf(KELDA4_DBG_ERR, "%s : STL %s faile(0x%08x) at sector(%d), dwCount(%d)\n", who,
                 what, (UINT32)r, (int)sector, (int)count);
  return failure;
}

INT32 NandRead(UINT32 sector, UINT8* buf, UINT32 count, void*) {
  return StlDone(FlashBlockDeviceRead(0, sector, count, buf), sector, count, "_pdev_read_sector",
                 "read", KELDA4_EIO);
}

INT32 NandWrite(UINT32 sector, UINT8* buf, UINT32 count, void*) {
  return StlDone(FlashBlockDeviceWrite(0, sector, count, buf), sector, count, "_pdev_write_sector",
                 "Write", KELDA4_EIO);
}

INT32 NandErase(UINT32 sector, UINT32 count, void*) {
  return StlDone(FlashBlockDeviceDelete(0, sector, count), sector, count, "_pdev_erase_sector",
                 "Erase", KELDA4_EPANIC);
}

INT32 NandIoctl(UINT32 command, void* buf, void* user) {
  switch (command) {
    case KELDA4_IOCTL_PDEV_INIT:
      return NandInit(user);
    case KELDA4_IOCTL_PDEV_OPEN:
      return NandOpen(user);
    case KELDA4_IOCTL_PDEV_CLOSE:
      return NandClose(user);
    case KELDA4_IOCTL_PDEV_STAT:
      return NandStat(static_cast<t_physical_device_info*>(buf), user);
    default:
      return KELDA4_EINVALID;
  }
}

// A translation-layer error as a core error number: a negative code with
// its low 16 bits cleared, or `other` for a positive one.
INT32 StlToCore(INT32 r, INT32 other) { return r < 0 ? (INT32)((UINT32)r & 0xFFFF0000u) : other; }

}  // namespace

INT32 kelda4_pdev_nand_quorin_get_op(t_physical_device_op* pOp) {
  if (pOp == nullptr) return KELDA4_EINVALID;
  pOp->pfInit = NandInit;
  pOp->pfOpen = NandOpen;
  pOp->pfClose = NandClose;
  pOp->pfReadStatus = NandStat;
  pOp->pfReadSector = NandRead;
  pOp->pfWriteSector = NandWrite;
  pOp->pfEraseSector = NandErase;
  pOp->pfIoctl = NandIoctl;
  pOp->pfGetPartition = nullptr;
  pOp->pUser = &gNandPDev;
  return 0;
}

INT32 kelda4_pdev_nand_quorin_stl_format() {
  INT32 r = STL_Init();
  if (r != STL_SUCCESS && r != STL_ALREADY_INITIALIZED) {
    INT32 e = StlToCore(r, KELDA4_EFTL);
    kelda4_err_set_errnoEx(e, __FILE__, __LINE__);
    return e;
  }
  STLConfig cfg;
  memset(&cfg, 0, sizeof(cfg));
  cfg.nFillFactor = 96;
  cfg.nSnapshots = NUM_OF_SNAPSHOT_1;
  cfg.nNumOfRsvUnits = 30;
  cfg.nBlksPerUnit = 1;
  r = STL_Format(kNandBmlVol, kNandStlId, &cfg, 0);
  if (r != STL_SUCCESS) {
    INT32 e = StlToCore(r, KELDA4_EPANIC);
    kelda4_err_set_errnoEx(e, __FILE__, __LINE__);
    return e;
  }
  return 0;
}

UINT32 _Kelda4GetTotalLogScts() { return guNandTotalLogScts; }
