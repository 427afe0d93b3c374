// Memory-card command layer: driver start and stop, chunked sector reads
// and writes with the bounce buffer and its overrun mark, the consecutive
// failure limit, card information from the CID and CSD registers, and the
// card's export over USB mass storage. See Kelda4MmcCommand.h.
//
// Relies on the kit's removable-memory driver and USB adapter (host/hw/sdcard),
// the memory map for the physical-address test of caller buffers, and the
// system base for reports and traces (module MID_MMC).
#include "Kelda4MmcCommand.h"

#include <cstring>

#include "OemMemMap.h"
#include "kelda4_api.h"
#include "sdcard/SdCard.h"
#include "sdcard/SdKit.h"

idrv_rmemdev_handle* mmc_dev_handle = nullptr;
UINT32 guBlockReadNumMax = MMC_BLOCK_NUM_MAX;
UINT32 guBlockWriteNumMax = MMC_BLOCK_NUM_MAX;
UINT32 guSdDevErrorCount = 0;
UINT32 guLastSDCCErrorCode = 0;
UINT32 cardStatusFlag = 0;
UINT64 u64RemoveableMemoryCardSize = 0;
UINT8 mscFsIdx = MMC_USB_INVALID_INDEX;

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_MMC);
constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_MMC);
constexpr UINT32 kMagicWord = MMC_BLOCK_NUM_MAX * MMC_SECTOR_SIZE / 4;  // word after the data part

// Word-aligned bounce buffer: data in the first 32 KiB, the overrun mark
// in the word right after them.
alignas(4) UINT32 g4ByteAlign[MMC_BOUNCE_BYTES / 4];
BOOL bMagicCodeInit = FALSE;
const UINT8 gstNullBuf[MMC_SECTOR_SIZE] = {};
MmcPhsGetStatusFn gpfPhsGetStatus = nullptr;

UINT8* Bounce() { return reinterpret_cast<UINT8*>(g4ByteAlign); }
BOOL MagicIntact() { return g4ByteAlign[kMagicWord] == MMC_MAGIC_CODE; }

// The card controller moves data only from word-aligned buffers in the
// identity-mapped SDRAM; anything else goes through the bounce buffer.
BOOL ControllerCanReach(const UINT8* p) {
  if ((reinterpret_cast<ULONG>(p) & 3u) != 0) return FALSE;
  UINT32 target = OemMemMapToTarget(p);
  return target != 0 && OemDevCpuIsPhysicalAddr(target);
}

int PhoneCardStatus() {
  if (gpfPhsGetStatus != nullptr) return gpfPhsGetStatus(MMC_PS_EXTSTORAGETYPE);
  return (cardStatusFlag & 1u) ? MMC_PSV_MMC_INSERTED_NOTFORMATTED : MMC_PSV_MMC_NONE;
}

void CountFailure() {
  guSdDevErrorCount++;
  guLastSDCCErrorCode = static_cast<UINT32>(KELDA4_EIO);
}

// Bits [start, start + size) of a 128-bit register held as four words,
// word 0 holding bits 127..96.
UINT32 RegBits(const UINT32 reg[4], unsigned start, unsigned size) {
  UINT32 v = 0;
  for (unsigned i = 0; i < size; ++i) {
    unsigned n = start + i;
    v |= ((reg[3 - n / 32] >> (n % 32)) & 1u) << i;
  }
  return v;
}

}  // namespace

void _MmcSetPhsGetStatus(MmcPhsGetStatusFn fn) { gpfPhsGetStatus = fn; }

void _MmcCardDetectUpdate() {
  const hostsd::SdCard* card = hostsd::SdBoardCard();
  if (card != nullptr && card->Inserted())
    cardStatusFlag |= 1u;
  else
    cardStatusFlag &= ~1u;
}

INT32 mmc_init_driver() {
  if (!bMagicCodeInit) {
    g4ByteAlign[kMagicWord] = MMC_MAGIC_CODE;
    bMagicCodeInit = TRUE;
  }
  if (mmc_dev_handle != nullptr) {
    idrv_rmemdev_ftbl_sd.close(mmc_dev_handle);
    mmc_dev_handle = nullptr;
  }
  mmc_dev_handle = idrv_rmemdev_ftbl_sd.open(0);
  if (mmc_dev_handle == nullptr) {
    SysDebugPrintf(kDbgErr, "mmc_init_driver : cannot open the card\n");
    return KELDA4_MMC_ERROR_FAIL;
  }
  u64RemoveableMemoryCardSize = mmc_dev_handle->cardSize;
  return 0;
}

INT32 mmc_close_driver() {
  if (mmc_dev_handle != nullptr) {
    idrv_rmemdev_ftbl_sd.close(mmc_dev_handle);
    mmc_dev_handle = nullptr;
  }
  return 0;
}

INT32 mmc_disabled() {
  if (guSdDevErrorCount > MMC_MAX_CONSECUTIVE_FAILURES) {
    SysDebugPrintf(kDbgErr,
                   "mmc_disabled : maximum failure(%d) excceeded previously. disabled. Last SDCC "
                   "Error(0x%08X) \n",
                   static_cast<int>(guSdDevErrorCount), guLastSDCCErrorCode);
    return 1;
  }
  return 0;
}

void mmc_device_error_num_reset() {
  guSdDevErrorCount = 0;
  guLastSDCCErrorCode = 0;
}

INT32 mmc_read_data(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount) {
  if (mmc_dev_handle == nullptr) return KELDA4_ENODEV;
  if (!REQUIRE(pBuffer != NULL || uiCount == 0)) return KELDA4_EIO;
  const BOOL bBounce = !ControllerCanReach(pBuffer);
  UINT32 uDone = 0;
  while (uDone < uiCount) {
    UINT32 n = uiCount - uDone;
    if (n > guBlockReadNumMax) n = guBlockReadNumMax;
    if (mmc_disabled()) {
      SysDebugPrintf(kDbgErr, "mmc_read_data : disabled. uiStartSector(%u), uRequestSectors(%u)\n",
                     uiStartSector, uiCount);
      return KELDA4_EIO;
    }
    const UINT64 sector = static_cast<UINT64>(uiStartSector) + uDone;
    UINT8* pDst = bBounce ? Bounce() : pBuffer + static_cast<ULONG>(uDone) * MMC_SECTOR_SIZE;
    INT64 r = idrv_rmemdev_ftbl_sd.read(mmc_dev_handle, pDst, sector * MMC_SECTOR_SIZE,
                                        static_cast<UINT64>(n) * MMC_SECTOR_SIZE);
    if (bBounce && !MagicIntact()) {
      _SysSaveAssertMsg("mmc_read_data : MMC_MAGIC_CODE broken\n");
      ASSERT_TEXT(FALSE, "MMC_MAGIC_CODE");
    }
    if (r <= 0) {
      CountFailure();
      SysDebugPrintf(
          kDbgErr, "mmc_read_data : sector(%u) count(%u) SD IO error occured. retry(%d) error(%d)",
          static_cast<UINT32>(sector), n, static_cast<int>(guSdDevErrorCount), static_cast<int>(r));
      return KELDA4_EIO;
    }
    guSdDevErrorCount = 0;
    if (sector == 0 && std::memcmp(pDst, gstNullBuf, MMC_SECTOR_SIZE) == 0) {
      SysDebugPrintf(kDbgErr,
                     "mmc_read_data : sdcc_read function shows NULL data at 0th sector of mmc\n");
    }
    if (bBounce) {
      std::memcpy(pBuffer + static_cast<ULONG>(uDone) * MMC_SECTOR_SIZE, Bounce(),
                  static_cast<size_t>(n) * MMC_SECTOR_SIZE);
    }
    uDone += n;
  }
  return 0;
}

INT32 mmc_write_data(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount) {
  if (_SysIsExceptionState()) {
    SysDebugPrintf(kDbgErr,
                   "mmc_write_data : gbExceptionOccured is 1. Just skip writing and this function "
                   "reutrns TRUE.\n");
    return 0;
  }
  if (mmc_dev_handle == nullptr) return KELDA4_ENODEV;
  if (!REQUIRE(pBuffer != NULL || uiCount == 0)) return KELDA4_EIO;
  const BOOL bBounce = !ControllerCanReach(pBuffer);
  UINT32 uDone = 0;
  while (uDone < uiCount) {
    UINT32 n = uiCount - uDone;
    if (n > guBlockWriteNumMax) n = guBlockWriteNumMax;
    const UINT8* pSrc = pBuffer + static_cast<ULONG>(uDone) * MMC_SECTOR_SIZE;
    if (bBounce) {
      std::memcpy(Bounce(), pSrc, static_cast<size_t>(n) * MMC_SECTOR_SIZE);
      if (!MagicIntact()) {
        _SysSaveAssertMsg("mmc_write_data : MMC_MAGIC_CODE broken\n");
        ASSERT_TEXT(FALSE, "MMC_MAGIC_CODE");
      }
      pSrc = Bounce();
    }
    if (mmc_disabled()) {
      if (bBounce)
        SysDebugPrintf(
            kDbgErr,
            "mmc_write_data(nonaligned) : disabled. uiStartSector(%u), uRequestSectors(%u), "
            "uWritten(%d)\n",
            uiStartSector, uiCount, static_cast<int>(uDone));
      else
        SysDebugPrintf(
            kDbgErr,
            "mmc_write_data(aligned) : disabled. uiStartSector(%u), uRequestSectors(%u), "
            "uWritten(%d)\n",
            uiStartSector, uiCount, static_cast<int>(uDone));
      return KELDA4_EIO;
    }
    if (PhoneCardStatus() == MMC_PSV_MMC_NONE) {
      if (bBounce)
        SysDebugPrintf(kDbgErr,
                       "mmc_write_data(nonaligned) : disabled(PS_EXTSTORAGETYPE==PSV_MMC_NONE) "
                       "uiStartSector(%u), uRequestSectors(%u), uWritten(%d)\n",
                       uiStartSector, uiCount, static_cast<int>(uDone));
      else
        SysDebugPrintf(kDbgErr,
                       "mmc_write_data(aligned) : disabled(PS_EXTSTORAGETYPE==PSV_MMC_NONE) "
                       "uiStartSector(%u), uRequestSectors(%u), uWritten(%d)\n",
                       uiStartSector, uiCount, static_cast<int>(uDone));
      return KELDA4_EIO;
    }
    const UINT64 sector = static_cast<UINT64>(uiStartSector) + uDone;
    INT64 r = idrv_rmemdev_ftbl_sd.write(mmc_dev_handle, pSrc, sector * MMC_SECTOR_SIZE,
                                         static_cast<UINT64>(n) * MMC_SECTOR_SIZE);
    if (r <= 0) {
      CountFailure();
      if (bBounce)
        SysDebugPrintf(kDbgErr,
                       "mmc_write_data(nonaligned): Fail to write sector. uiStartSector(%u), "
                       "uRequestSectors(%u), uWritten(%d)\n",
                       uiStartSector, uiCount, static_cast<int>(uDone));
      else
        SysDebugPrintf(kDbgErr,
                       "mmc_write_data(aligned): Fail to write sector. uiStartSector(%u), "
                       "uRequestSectors(%u), uWritten(%d)\n",
                       uiStartSector, uiCount, static_cast<int>(uDone));
      return KELDA4_EIO;
    }
    guSdDevErrorCount = 0;
    uDone += n;
  }
  return 0;
}

INT32 mmc_read_sectors(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount) {
  INT32 r = mmc_read_data(pBuffer, uiStartSector, uiCount);
  if (r != 0) {
    SysDebugPrintf(kDbgErr, "mmc_read_sectors: sect (%d), count(%d), Result (%d)",
                   static_cast<int>(uiStartSector), static_cast<int>(uiCount), static_cast<int>(r));
  }
  return r;
}

INT32 mmc_write_sectors(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount) {
  INT32 r = mmc_write_data(pBuffer, uiStartSector, uiCount);
  if (r != 0) {
    SysDebugPrintf(kDbgErr, "mmc_write_sectors: sect (%d), count(%d), Result (%d)",
                   static_cast<int>(uiStartSector), static_cast<int>(uiCount), static_cast<int>(r));
  }
  return r;
}

void mmc_get_stat(t_mmc_info* pInfo) {
  if (pInfo == nullptr || mmc_dev_handle == nullptr) return;
  const idrv_rmemdev_handle* h = mmc_dev_handle;
  std::memset(pInfo, 0, sizeof(*pInfo));
  pInfo->uiDevSize = h->cardSize;
  pInfo->uiSectorSize = MMC_SECTOR_SIZE;
  pInfo->uiNumSectors = static_cast<UINT32>(h->cardSize / MMC_SECTOR_SIZE);
  pInfo->bManID = static_cast<UINT8>(RegBits(h->cid, 120, 8));
  pInfo->wOemID = static_cast<UINT16>(RegBits(h->cid, 104, 16));
  for (int i = 0; i < 5; ++i)
    pInfo->chProductName[i] = static_cast<char>(RegBits(h->cid, 96 - 8 * i, 8));
  pInfo->chProductName[5] = 0;
  pInfo->bProductRev = static_cast<UINT8>(RegBits(h->cid, 56, 8));
  pInfo->uiProductSN = RegBits(h->cid, 24, 32);
  pInfo->bManDate = static_cast<UINT8>(RegBits(h->cid, 8, 12));
  pInfo->uiWPGroupSize = (h->csd[3] >> 7) & 0x7Fu;
  pInfo->uiWPStatus = (h->csd[3] >> 14) & 1u;
  pInfo->bTracks = 255;
  pInfo->bSectorsPerTrack = 63;
  pInfo->wCylinders = static_cast<UINT16>(pInfo->uiNumSectors / 16065);
}

UINT32 mmc_detection() { return cardStatusFlag & 1u; }

INT32 mmc_is_ready() { return 1; }

UINT64 _MmcCsdCapacity(const UINT32 csd[4]) {
  switch (RegBits(csd, 126, 2)) {
    case 0: {  // standard capacity: (C_SIZE + 1) x 2^(C_SIZE_MULT + 2) x 2^READ_BL_LEN
      UINT64 cSize = RegBits(csd, 62, 12);
      UINT32 mult = RegBits(csd, 47, 3);
      UINT32 blLen = RegBits(csd, 80, 4);
      return (cSize + 1) << (mult + 2 + blLen);
    }
    case 1:  // high capacity: (C_SIZE + 1) x 512 KiB
      return (static_cast<UINT64>(RegBits(csd, 48, 22)) + 1) * 512u * 1024u;
    default:
      return 0;
  }
}

INT32 OemAddMMCToUSB() {
  INT32 r = mmc_init_driver();
  if (r != 0) return r;
  // A high-capacity card's CSD uses the version 2.0 layout; reading it with
  // the version 1.0 formula would export a small wrong size, so both are
  // decoded. A structure neither describes falls back to the driver's size.
  UINT64 capacity = _MmcCsdCapacity(mmc_dev_handle->csd);
  if (capacity == 0) capacity = mmc_dev_handle->cardSize;
  const UINT32 sectors = static_cast<UINT32>(capacity / MMC_SECTOR_SIZE);
  int idx = USBMSC_AddNewFS("sdcard", 0, MMC_SECTOR_SIZE, sectors, nullptr, mmc_write_sectors,
                            mmc_read_sectors);
  mscFsIdx = static_cast<UINT8>(idx);
  SysDebugPrintf(kDbgInfo, "mmc_init_driver: USBMSC_AddNewFS Done Index(%d) sectors(%d)...\n", idx,
                 static_cast<int>(sectors));
  if (idx == USBMSC_INVALID_INDEX) return KELDA4_MMC_ERROR_FAIL;
  return 0;
}

INT32 OemRemoveMMCFromUSB() {
  if (mscFsIdx != MMC_USB_INVALID_INDEX) USBMSC_RemoveFS(mscFsIdx);
  mscFsIdx = MMC_USB_INVALID_INDEX;
  return mmc_close_driver();
}
