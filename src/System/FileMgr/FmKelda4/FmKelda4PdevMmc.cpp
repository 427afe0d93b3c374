// The memory-card block device L"/dev/mmc0" of the FAT library: its
// operation record over the card command layer. Card I/O is unreliable, so
// every transfer is tried three times with a driver restart in between, the
// last sector that could not be read is refused at once, and a short
// history of failed read requests answers repeated requests without
// touching the card. Transfers, initialisation and the history run under
// the recursive mutex "MICROSD", created at the first initialisation.
//
// Relies on: the card command layer (Kelda4MmcCommand.h), the FAT
// library's records and errno, the file manager's mass-storage state, the
// OS layer (mutex), SysBase.
#include <cstring>

#include "FmKelda4Internal.h"
#include "FmStorage.h"
#include "Kelda4MmcCommand.h"

namespace {

// MmcInit sets these flags only after the geometry is filled in, so the INIT bit doubles as the
// "record is valid" mark that MmcReadStatus tests.
constexpr UINT32 kMmcFlags = KELDA4_PDEV_MEDIA_MMC | KELDA4_PDEV_STATE_INIT | KELDA4_PDEV_REMOVABLE;
// Counts the first try too: at most three transfers with two driver restarts between them.
constexpr int kMmcAttempts = 3;

// One failed read request, matched by both its start sector and its length.
struct MmcHistory {
  UINT32 start;
  UINT32 count;
};

t_physical_device_info gMmcInfo;
// Copy of the last good geometry. MmcClose leaves it alone, so it outlives the device being
// closed; a failed MmcInit zeroes it.
t_physical_device_info gMmcFormatInfo;
HMutex ghMicroSdMutex = HOBJ_NOT_CREATED;
MmcHistory gMmcHistory[KELDA4_MMC_HISTORY_SLOTS];  // slot 0 never used
// Next free slot; the entries in use are 1 to giMmcHistoryNext - 1.
int giMmcHistoryNext = 1;
// Start sector of the last failed read; 0 means none, so a failure at sector 0 is never refused by
// this check.
UINT32 guMmcLastUnreadable;
UINT32 guMmcReadErrors;
UINT32 guMmcWriteErrors;
// The three copies follow the values above but are not reset by an open, a good read or a lost
// card.
UINT32 guMmcLastUnreadableCopy;
UINT32 guMmcReadErrorsCopy;
UINT32 guMmcWriteErrorsCopy;

// The mutex has to be recursive: a transfer holds it while its retry path calls MmcInit, which
// takes it again.
struct MicroSdScope {
  MicroSdScope() { OsAcquireMutex(ghMicroSdMutex); }
  ~MicroSdScope() { OsReleaseMutex(ghMicroSdMutex); }
};

void HistoryClear() {
  memset(gMmcHistory, 0, sizeof(gMmcHistory));
  giMmcHistoryNext = 1;
}

// Only an exact repeat matches: after a failed read of 8 sectors at 100, a request for 4 sectors
// at 100 is not found.
BOOL HistoryFind(UINT32 start, UINT32 count) {
  if (start == 0) return FALSE;
  for (int i = 1; i < giMmcHistoryNext; ++i)
    if (gMmcHistory[i].start == start && gMmcHistory[i].count == count) return TRUE;
  return FALSE;
}

// When the table is full, new failures are dropped and the old entries stay until HistoryClear.
void HistoryAdd(UINT32 start, UINT32 count) {
  if (start == 0 || giMmcHistoryNext >= KELDA4_MMC_HISTORY_SLOTS) return;
  gMmcHistory[giMmcHistoryNext].start = start;
  gMmcHistory[giMmcHistoryNext].count = count;
  ++giMmcHistoryNext;
  SysDebugPrintf(KELDA4_DBG_ERR,
                 "_mmc_read_sector : SdCardIOHistoryAdd error history added "
                 "(dwSectorNo=%d),(dwCount=%d)\n",
                 (int)start, (int)count);
}

INT32 SetErr(INT32 err) {
  kelda4_err_set_errnoEx(err, __FILE__, __LINE__);
  return err;
}

// Zeroes both records before asking the driver, so a failure leaves dwSectorCount at 0 and the
// next write, or read above sector 3, initialises again. The history is left alone, as this also
// runs between retries.
INT32 MmcInit(void*) {
  if (ghMicroSdMutex < 0) ghMicroSdMutex = OsCreateMutexEx("MICROSD", MID_MMC);
  MicroSdScope lock;
  memset(&gMmcInfo, 0, sizeof(gMmcInfo));
  memset(&gMmcFormatInfo, 0, sizeof(gMmcFormatInfo));
  if (mmc_init_driver() == 0) {
    t_mmc_info mi;
    memset(&mi, 0, sizeof(mi));
    mmc_get_stat(&mi);
    // The shift count below is exact only for a power of two, e.g. 512 gives 9.
    if (mi.uiSectorSize != 0 && kelda4_is_power2(mi.uiSectorSize)) {
      gMmcInfo.dwSectorSize = mi.uiSectorSize;
      gMmcInfo.dwSectorSizeBits = kelda4_log2(mi.uiSectorSize);
      gMmcInfo.dwSectorsPerHead = mi.bSectorsPerTrack;
      gMmcInfo.wHeadsPerCylinder = mi.bTracks;
      gMmcInfo.wNumCylinder = mi.wCylinders;
      gMmcInfo.dwSectorCount = mi.uiNumSectors;
      gMmcInfo.dwStartSector = 0;
      // Inclusive: 1000 sectors end at 999. A count of 0 would wrap here, so the transfers test
      // dwSectorCount first.
      gMmcInfo.dwEndSector = mi.uiNumSectors - 1;
      gMmcInfo.dwPageSizeInSector = 1;
      kelda4_wcscpy(gMmcInfo.szDeviceName, K4W("/dev/mmc"));
      gMmcInfo.dwFlag = kMmcFlags;
      gMmcFormatInfo = gMmcInfo;
      return 0;
    }
  }
  // A card that is present but unusable gives EIO, which lets the retry loops go on; ENODEV ends
  // them.
  return mmc_detection() == 1 ? KELDA4_EIO : KELDA4_ENODEV;
}

INT32 MmcOpen(void*) {
  guMmcLastUnreadable = 0;
  guMmcWriteErrors = 0;
  HistoryClear();
  return 0;
}

INT32 MmcClose(void*) {
  HistoryClear();
  // Clears the INIT flag and the sector count, so MmcReadStatus reports EIO until the next
  // successful MmcInit.
  memset(&gMmcInfo, 0, sizeof(gMmcInfo));
  // A card unmounted because USB mass storage takes it stays open for the
  // export; any other unmount stops the driver.
  if (!FmIoCtlGetSDUnmountByUms()) mmc_close_driver();
  return 0;
}

INT32 MmcReadStatus(t_physical_device_info* pInfo, void*) {
  if (pInfo == nullptr) return KELDA4_EINVALID;
  if (!(gMmcInfo.dwFlag & KELDA4_PDEV_STATE_INIT)) return KELDA4_EIO;
  *pInfo = gMmcInfo;
  return 0;
}

// Runs with the mutex held by MmcReadSector. Returns the sector count on success, otherwise an
// error code.
INT32 MmcReadEx(UINT32 sector, UINT8* buf, UINT32 count) {
  if (!ASSERT(count != 0)) return SetErr(KELDA4_EINVALID);
  // Compares the start sector only, whatever the count: after a failure at 100, any read starting
  // at 100 is refused, while one starting at 101 is tried. A successful read elsewhere lifts the
  // refusal.
  if (guMmcLastUnreadable != 0 && sector == guMmcLastUnreadable) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "_mmc_read_sector_ex: MMC media failed. The sector(%d) cannot read. Total mmc "
                   "read error counter is (%d) LastSDCCErrorCode(0x%08X). \n",
                   (int)sector, (int)guMmcReadErrors, guLastSDCCErrorCode);
    return SetErr(KELDA4_EIO);
  }
  // Summed in 64 bits: sector 0xFFFFFFFF with count 2 would wrap to 0 in 32 bits and pass the
  // range test.
  const UINT64 last = (UINT64)sector + count - 1;
  if (gMmcInfo.dwSectorCount == 0 || last > gMmcInfo.dwEndSector) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "_kelda4_mmc_read_sector: not initialized or invalid sector(%d), "
                   "endsector(%d)\n",
                   (int)sector, (int)gMmcInfo.dwEndSector);
    // Refreshes the geometry; only a missing card ends the request here, any other result goes on
    // to the read attempts.
    if (sector > 3 && MmcInit(nullptr) == KELDA4_ENODEV) return SetErr(KELDA4_ENODEV);
  }
  for (int attempt = 1; attempt <= kMmcAttempts; ++attempt) {
    if (mmc_read_data(buf, sector, count) == 0) {
      guMmcLastUnreadable = 0;
      return (INT32)count;
    }
    if (attempt == kMmcAttempts) break;
    mmc_close_driver();
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "_mmc_read_sector_ex: Re-Initialize device due to IO fail! retry count(%d)\n",
                   attempt);
    // With the card gone, its unreadable sector must not be held against the next one.
    if (MmcInit(nullptr) == KELDA4_ENODEV) {
      guMmcLastUnreadable = 0;
      guMmcReadErrors = 0;
      return SetErr(KELDA4_ENODEV);
    }
  }
  // Counted once per failed request, not per attempt.
  ++guMmcReadErrors;
  ++guMmcReadErrorsCopy;
  guMmcLastUnreadable = guMmcLastUnreadableCopy = sector;
  return SetErr(KELDA4_EIO);
}

// Consults neither the last unreadable sector nor the history, and a successful write clears
// neither.
INT32 MmcWriteEx(UINT32 sector, UINT8* buf, UINT32 count) {
  if (!ASSERT(count != 0)) return SetErr(KELDA4_EINVALID);
  if (gMmcInfo.dwSectorCount != 0) {
    // Writing past the card's end is refused, not attempted.
    if (!ASSERT((UINT64)sector + count - 1 <= gMmcInfo.dwEndSector)) return SetErr(KELDA4_EINVALID);
  } else if (MmcInit(nullptr) == KELDA4_ENODEV) {
    return SetErr(KELDA4_ENODEV);
  }
  for (int attempt = 1; attempt <= kMmcAttempts; ++attempt) {
    if (mmc_write_data(buf, sector, count) == 0) return (INT32)count;
    if (attempt == kMmcAttempts) break;
    mmc_close_driver();
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "_mmc_write_sector_ex: Re-Initialize device due to IO fail! retry count(%d), "
                   "LastSDCCErrorCode(0x%08X)\n",
                   attempt, guLastSDCCErrorCode);
    if (MmcInit(nullptr) == KELDA4_ENODEV) return SetErr(KELDA4_ENODEV);
  }
  ++guMmcWriteErrors;
  ++guMmcWriteErrorsCopy;
  return SetErr(KELDA4_EIO);
}

// The history is asked first because it outlasts guMmcLastUnreadable, which the next good read
// resets.
INT32 MmcReadSector(UINT32 sector, UINT8* buf, UINT32 count, void*) {
  MicroSdScope lock;
  if (HistoryFind(sector, count)) {
    SysDebugPrintf(KELDA4_DBG_ERR,
                   "_mmc_read_sector : SdCardIOHistoryFind error history found "
                   "(dwSectorNo=%d),(dwCount=%d)\n",
                   (int)sector, (int)count);
    return SetErr(KELDA4_EIO);
  }
  INT32 r = MmcReadEx(sector, buf, count);
  // Only EIO is remembered; a missing card or a bad argument is not. A read refused for its start
  // sector also lands here, so it gets its own entry under its own count.
  if (r == KELDA4_EIO) HistoryAdd(sector, count);
  return r;
}

INT32 MmcWriteSector(UINT32 sector, UINT8* buf, UINT32 count, void*) {
  MicroSdScope lock;
  return MmcWriteEx(sector, buf, count);
}

// Nothing is sent to the card; the full count is reported as done.
INT32 MmcEraseSector(UINT32, UINT32 count, void*) { return (INT32)count; }

INT32 MmcIoctl(UINT32 command, void* buf, void* user) {
  switch (command) {
    case KELDA4_IOCTL_PDEV_INIT:
      return MmcInit(user);
    case KELDA4_IOCTL_PDEV_OPEN:
      return MmcOpen(user);
    case KELDA4_IOCTL_PDEV_CLOSE:
      return MmcClose(user);
    case KELDA4_IOCTL_PDEV_STAT:
      return MmcReadStatus(static_cast<t_physical_device_info*>(buf), user);
    // Accepted without any action, unlike other unknown commands, which give EINVALID.
    case 9999:
      return 0;
    default:
      return KELDA4_EINVALID;
  }
}

}  // namespace

// Only fills the caller's record; the card is first touched when pfInit or a transfer is called.
INT32 kelda4_pdev_mmc_rp_get_op(t_physical_device_op* pOp) {
  if (pOp == nullptr) return KELDA4_EINVALID;
  pOp->pfInit = MmcInit;
  pOp->pfOpen = MmcOpen;
  pOp->pfClose = MmcClose;
  pOp->pfReadSector = MmcReadSector;
  pOp->pfWriteSector = MmcWriteSector;
  pOp->pfEraseSector = MmcEraseSector;
  pOp->pfIoctl = MmcIoctl;
  pOp->pfReadStatus = MmcReadStatus;
  pOp->pfGetPartition = nullptr;
  pOp->pUser = nullptr;
  return 0;
}

// Points at the live record, so its contents change with each MmcInit; all zero until one has
// succeeded.
const t_physical_device_info* _Kelda4MmcFormatInfo() { return &gMmcFormatInfo; }

Kelda4MmcCounters _Kelda4MmcGetCounters() {
  Kelda4MmcCounters c;
  c.uLastUnreadableSector = guMmcLastUnreadable;
  c.uReadErrorCount = guMmcReadErrors;
  c.uWriteErrorCount = guMmcWriteErrors;
  c.uLastUnreadableSectorCopy = guMmcLastUnreadableCopy;
  c.uReadErrorCountCopy = guMmcReadErrorsCopy;
  c.uWriteErrorCountCopy = guMmcWriteErrorsCopy;
  // Slots are numbered from 1: a next slot of 4 means 3 entries in use.
  c.iHistoryUsed = giMmcHistoryNext - 1;
  return c;
}
