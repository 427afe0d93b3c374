// Raw NAND access and NAND header information.
//
// Raw access (NandFlashBML.cpp) sees volume 0 of the block management layer
// as one linear byte space of 512-byte sectors and 128 KiB blocks: reads
// anywhere, writes and erases only inside the two windows below. The device
// ends where the layer's exposed blocks end: the blocks it keeps as reserve
// (on the 2,048-block chip from block 2002 on, the end of window 2) are
// past it. Results are small codes: 0 success, 4 outside the windows or
// past the device, 6 read error, 7 protected area or write error, 8 erase
// error.
//
// Header information (OemNandInfo.cpp) reads the 250-byte record that the
// factory download tool writes into the last two blocks, and keeps the
// download-flag word in the second write window.
//
// Any task may call. The flash mutex ("FlashMutex") guards the shared
// partial-sector buffer and the download-flag sector; writes and erases
// do not take it themselves. Relies on the block management layer and its
// low-level driver (QUORIN2), the OS layer's mutexes and interrupt state,
// and the system base.
#pragma once

#include "SysBase.h"

struct QUORINPartI;

// Geometry.
constexpr UINT32 FLASH_SECTOR_SIZE = 512;
constexpr UINT32 FLASH_SCTS_PER_BLK = 256;  // 128 KiB blocks
constexpr UINT32 FLASH_ALIGNED_BUF_SIZE = 2048;

// Write windows (sector numbers, end exclusive) and erase windows (blocks).
constexpr UINT32 FLASH_WIN1_FIRST_SCT = 0x2C800;  // byte 0x5900000, block 712
constexpr UINT32 FLASH_WIN1_END_SCT = 0x32800;    // byte 0x6500000, block 808
constexpr UINT32 FLASH_WIN2_FIRST_SCT = 0x7BD00;  // byte 0xF7A0000, block 1981
constexpr UINT32 FLASH_WIN2_END_SCT = 0x7D400;    // byte 0xFA80000, block 2004
constexpr UINT32 FLASH_IMAGE_AREA_BLK = 376;      // compressed images; erasable from here
constexpr UINT32 FLASH_WIN1_FIRST_BLK = 712;
constexpr UINT32 FLASH_WIN1_END_BLK = 808;
constexpr UINT32 FLASH_WIN2_FIRST_BLK = 1981;
constexpr UINT32 FLASH_WIN2_END_BLK = 2004;

// Read options by first sector of a request.
constexpr UINT32 FLASH_RAW_AREA_END_SCT = 7168;  // first 3.5 MiB: no ECC, no mapping

// Result codes.
constexpr INT32 FLASH_OK = 0;
constexpr INT32 FLASH_ERR_RANGE = 4;
constexpr INT32 FLASH_ERR_READ = 6;
constexpr INT32 FLASH_ERR_WRITE = 7;
constexpr INT32 FLASH_ERR_ERASE = 8;

// Fixed identification of the board's NAND part.
constexpr UINT8 FLASH_MAKER_CODE = 0xEC;
constexpr UINT8 FLASH_DEVICE_CODE = 0xDA;

// ---- Raw access ------------------------------------------------------------------
INT32 Flash_Init(BOOL bForceFormat);
INT32 Flash_Read_Data(void* pDest, UINT32 uAddr, UINT32 uCount);
INT32 Flash_Write_Data(const void* pSrc, UINT32 uAddr, UINT32 uCount);
INT32 Flash_Erase(UINT32 uFirstBlock, UINT32 uBlockCount);
INT32 Flash_Get_Total_Block_Num(UINT32* pCount);
BOOL NANDLoadImage(UINT32 uAddr, UINT32 uCount, void* pDest);
void FlashAcquireMutex();
void FlashReleaseMutex();
INT32 Flash_Reset();
INT32 Flash_Lock();
INT32 Flash_Unlock();
INT32 Flash_Read_ID(UINT8* pMakerCode, UINT8* pDeviceCode);
// Observation point for tools: called, in the reader's context, with the
// byte address of the first sector and the sector count of every raw read
// that fails with FLASH_ERR_READ (the block management layer could not
// read the sectors). It must not block. NULL (the default): none.
typedef void (*FlashReadErrorObserver)(UINT32 uAddr, UINT32 uSectors);
void Flash_SetReadErrorObserver(FlashReadErrorObserver observer);

// The board's default partition table of volume 0 (signature "QRNPARTI",
// version 0x11000, six entries), for the factory format.
void _FlashBuildDefaultPartI(QUORINPartI* pPartI);
// The bad-block information read at initialisation.
const void* _FlashBadBlockInfo();

// ---- NAND header information -------------------------------------------------------
constexpr UINT32 NAND_INFO_RECORD_SIZE = 250;
constexpr UINT32 NAND_INFO_1ST_PAGE = 131008;  // block 2047: first copy
constexpr UINT32 NAND_INFO_2ND_PAGE = 130944;  // block 2046: second copy
constexpr UINT32 NAND_INFO_RECORD_PAGE = 5;    // page of a copy that holds the record
constexpr UINT8 NAND_INFO_HEADER_CODE[4] = {0x7F, 0xAA, 0xAF, 0x7E};

// The record as the download tool writes it: byte strings, in order, not
// necessarily terminated.
struct HeaderInformation {
  UINT8 HeaderCode[4];
  UINT8 ModelName[20];
  UINT8 Country[40];
  UINT8 CountryCode[8];
  UINT8 Date[14];
  UINT8 Manager[24];
  UINT8 SWVer[20];
  UINT8 CheckSum[10];
  UINT8 CRCSum[10];
  UINT8 ProductNumber[20];
  UINT8 MemoryName[20];
  UINT8 DORN_Code[20];
  UINT8 Reserved[40];
};
static_assert(sizeof(HeaderInformation) == NAND_INFO_RECORD_SIZE, "header record is 250 bytes");

// Download-flag word.
constexpr UINT32 HOME_DL_FLAG_ADDR = 0xF980000;  // block 1996, window 2
constexpr UINT32 HOME_DL_FLAG_BLOCK = 1996;

BOOL __OemGetNandInfo(HeaderInformation* pInfo);
#define OemNandInfoRead(pInfo) __OemGetNandInfo(pInfo)
BOOL OemPrtNandInfo();
BOOL OemGetHomeDLFlag(UINT32* pFlag);
BOOL OemSetHomeDLFlag(UINT32 uFlag);
BOOL OemCheckHomeDLFlag(UINT32 uFlag);
BOOL OemEnableHomeDLFlag(UINT32 uMask);
BOOL OemDisableHomeDLFlag(UINT32 uFlag);
