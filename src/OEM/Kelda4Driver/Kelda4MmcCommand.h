// Memory-card command layer of the FAT library's card device: moves
// 512-byte sectors between memory and the SD card through the chip kit's
// removable-memory driver, guards transfers with a bounce buffer for
// buffers the card controller cannot reach (with an overrun mark behind
// it), disables the card after too many consecutive failures, refuses
// writes while the phone reports no card, and exports the card to a PC as
// the USB mass-storage volume "sdcard".
//
// Callers serialise every call (the FAT port's mutex; the USB adapter's
// task while the card is exported). Results are 0 or a negative library
// error number: KELDA4_ENODEV (-9) with no card handle, KELDA4_EIO (-5)
// for a failed, refused or disabled transfer, KELDA4_MMC_ERROR_FAIL
// (-2303) when the card cannot be opened.
//
// Relies on the system base (reports, debug print, exception state), the
// memory map (which buffers are physical), the kit's driver and USB
// adapter (host/hw/sdcard), and a phone-status reader installed by the device
// manager.
#pragma once

#include "SysBase.h"

struct idrv_rmemdev_handle;

// Tunables.
constexpr UINT32 MMC_SECTOR_SIZE = 512;
constexpr UINT32 MMC_BLOCK_NUM_MAX = 64;             // sectors per card request (32 KiB)
constexpr UINT32 MMC_BOUNCE_BYTES = 64 * 1024;       // bounce buffer; its first 32 KiB carry data
constexpr UINT32 MMC_MAGIC_CODE = 0xCAFECAFEu;       // overrun mark after the data part
constexpr UINT32 MMC_MAX_CONSECUTIVE_FAILURES = 10;  // more than this disables the card
constexpr UINT8 MMC_USB_INVALID_INDEX = 127;

// Phone-status items read here.
constexpr int MMC_PS_EXTSTORAGETYPE = 21;
constexpr int MMC_PSV_MMC_NONE = 0;
constexpr int MMC_PSV_MMC_INSERTED_NOTFORMATTED = 4;

// Card information record.
struct t_mmc_info {
  UINT64 uiDevSize;  // bytes
  UINT32 uiSectorSize;
  UINT32 uiNumSectors;
  UINT8 bSectorsPerTrack;
  UINT8 bTracks;
  UINT16 wCylinders;
  UINT32 uiWPGroupSize;
  UINT32 uiWPStatus;
  UINT32 uiProductSN;
  UINT16 wOemID;
  UINT8 bManID;
  UINT8 bProductRev;
  char chProductName[6];
  UINT8 bManDate;
  UINT8 bReserved;
};

// State (single static copies; exposed for the card detection and tests).
extern idrv_rmemdev_handle* mmc_dev_handle;
extern UINT32 guBlockReadNumMax;
extern UINT32 guBlockWriteNumMax;
extern UINT32 guSdDevErrorCount;
extern UINT32 guLastSDCCErrorCode;
extern UINT32 cardStatusFlag;  // bit 0: a card is detected
extern UINT64 u64RemoveableMemoryCardSize;
extern UINT8 mscFsIdx;

INT32 mmc_init_driver();
INT32 mmc_close_driver();
INT32 mmc_read_data(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount);
INT32 mmc_write_data(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount);
INT32 mmc_read_sectors(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount);
INT32 mmc_write_sectors(UINT8* pBuffer, UINT32 uiStartSector, UINT32 uiCount);
void mmc_get_stat(t_mmc_info* pInfo);
UINT32 mmc_detection();
INT32 mmc_is_ready();
INT32 mmc_disabled();
void mmc_device_error_num_reset();
INT32 OemAddMMCToUSB();
INT32 OemRemoveMMCFromUSB();

// Capacity in bytes that a CSD register (word 0 = bits 127..96) describes,
// for structure version 1.0 and 2.0 (high capacity); 0 for any other.
UINT64 _MmcCsdCapacity(const UINT32 csd[4]);

// Card detection: refreshes bit 0 of cardStatusFlag from the slot (the
// detect interrupt calls it on every insertion and removal).
void _MmcCardDetectUpdate();

// The phone-status reader (PhsGetStatus of the device manager). Until one
// is installed, PS_EXTSTORAGETYPE answers from the card detection: a card
// detected reads as inserted, none as PSV_MMC_NONE.
typedef int (*MmcPhsGetStatusFn)(int item);
void _MmcSetPhsGetStatus(MmcPhsGetStatusFn fn);
