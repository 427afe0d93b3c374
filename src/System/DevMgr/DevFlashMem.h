// Flash block device of the device manager: one entry for reading, writing
// and deleting 512-byte logical sectors of the NAND FAT partition (volume 0
// of the sector translation layer, partition 8), used by the FAT library's
// NAND physical device, the file manager's checks and USB mass storage of
// the internal memory. Also forwards the NAND header and download-flag
// services and offers the generic flash device of the board.
//
// Calls run in the caller's task and may block: all NAND sector traffic is
// serialised under the "STL" mutex, and a task whose buffer must bounce
// waits (in 30 ms steps) while another task holds the NAND bounce buffer.
// Not for interrupt context. Results: 1 for success, 0 for failure.
// Relies on the sector translation layer (Stl.h), raw NAND access and
// header information (NandFlash.h), the OS layer's mutexes and sleep, and
// the memory manager (physical addresses, temporary buffers).
#pragma once

#include "SysBase.h"

// Volumes of the block device.
constexpr UINT32 FM_VOL_ST_TYPE_NAND = 0;  // the NAND FAT partition
constexpr UINT32 FM_VOL_ST_TYPE_MASS = 1;  // mass-storage volume: accepted, not served
constexpr UINT32 FM_VOL_ST_TYPE_MAX = 2;
// Partition of the sector translation layer that holds the FAT volume.
constexpr UINT32 DEV_FLASH_FAT_PARTITION = 8;
// Sectors of each bounce buffer (128 KiB).
constexpr UINT32 DEV_FLASH_BOUNCE_SECTORS = 256;
constexpr UINT32 DEV_FLASH_SECTOR_SIZE = 512;
// Wait between two tries for the NAND bounce buffer, in milliseconds.
constexpr int DEV_FLASH_BOUNCE_WAIT_MS = 30;

INT32 FlashBlockDeviceRead(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts, UINT8* pBuf);
INT32 FlashBlockDeviceWrite(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts, UINT8* pBuf);
// Marks the sectors free in the translation layer.
INT32 FlashBlockDeviceDelete(UINT32 nVol, UINT32 nFirstSector, UINT32 nNumOfScts);

// NAND header information and the download-flag word (raw NAND access).
BOOL FlashPrtNandInfo();
BOOL DevGetHomeDLFlag(UINT32* pFlag);
BOOL DevSetHomeDLFlag(UINT32 uFlag);

// Generic flash device: forwards to the board's flash hooks (stubs here).
BOOL FlashOpen();
void FlashClose();
INT32 FlashRead(UINT32 uStartAddr, UINT8* pBuffer, UINT32 uSize);
INT32 FlashWrite(UINT32 uStartAddr, UINT8* pBuffer, UINT32 uSize);
INT32 FlashErase(UINT32 uStartAddr);

// For tests and diagnostics: how often a caller waited for the NAND bounce
// buffer, and how many temporary buffers were taken from the heap, since
// the start.
UINT32 _DevFlashMemBounceWaits();
UINT32 _DevFlashMemTempBuffers();
// For tests: takes the NAND bounce buffer as a transfer would (waiting
// while it is taken) and gives it back, so a test can hold it across a
// second task's transfer.
void _DevFlashMemTakeNandBuffer();
void _DevFlashMemGiveNandBuffer();
