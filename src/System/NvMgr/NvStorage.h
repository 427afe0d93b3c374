// The one seam between the NV item manager and where its items persist.
//
// The manager keeps every item in RAM and hands whole images to this seam:
// the image of an item file (items of that file in id order, then the
// 8-byte trailer of checksum and age), the record of the flash items, the
// bytes of a backup-block item (modem items) and the ini-style text files.
// Two implementations: the device media of the handset (NvStorageMedia.cpp:
// item files on the main volume, raw NAND, the backup block), installed with
// _NvSetStorageMedia(_NvDeviceMedia()) once the main volume is mounted and
// the raw NAND access is up; and the default host-file media
// (NvHostFileMedia.cpp), which keeps each image as a host file in the board
// directory ("nv/" + the target path), or in RAM when the board has no
// directory (tests). Every slot returns TRUE on success; none may be called
// from interrupt context. Relies on SysTypes.h only.
#pragma once

#include "SysTypes.h"

struct NvStorageMedia {
  // Reads the stored image of item file `file` (len bytes); FALSE when the
  // file does not exist or has another length.
  BOOL (*readFile)(int file, UINT8* pImage, UINT32 len);
  // Replaces the stored image of item file `file` (both copies).
  BOOL (*writeFile)(int file, const UINT8* pImage, UINT32 len);
  // Stores one item of the image (size bytes at off) and its trailer into
  // both copies: a write-through. The whole image when the copies were not
  // yet written since power-on.
  BOOL (*writeFileItem)(int file, const UINT8* pImage, UINT32 len, UINT32 off, UINT32 size);
  // Last complete record of the flash items; FALSE when none was written.
  BOOL (*readFlashRecord)(UINT8* pRecord, UINT32 len);
  BOOL (*writeFlashRecord)(const UINT8* pRecord, UINT32 len);
  // TRUE when the next writeFlashRecord first erases the block holding the
  // last complete record: until the new record is programmed, the flash
  // items then exist nowhere but in RAM (the manager saves them elsewhere).
  BOOL (*flashWriteErasesLastRecord)(UINT32 len);
  // Bytes of a backup-block item; FALSE when the block or item is absent.
  BOOL (*readBackupItem)(int item, UINT8* pBuf, UINT32 len);
  BOOL (*writeBackupItem)(int item, const UINT8* pBuf, UINT32 len);
  // Text files by target path ("/Debug/nv.ini" ...).
  BOOL (*writeTextFile)(const char* pszPath, const char* pText, UINT32 len);
  // Reads at most cap - 1 bytes and ends them with a NUL; *pLen the length.
  BOOL (*readTextFile)(const char* pszPath, char* pBuf, UINT32 cap, UINT32* pLen);
  BOOL (*removeFile)(const char* pszPath);
  BOOL (*fileExists)(const char* pszPath);
  // Makes the folder unless it exists; TRUE when it exists afterwards.
  BOOL (*createFolder)(const char* pszPath);
};

// ---- Device media (NvStorageMedia.cpp) -------------------------------------------------
// The media of the handset: each item file twice on the main volume
// (copies "_0.cfg" and "_1.cfg", chosen and repaired at start-up, flushed
// by changed 2048-byte pieces, copy 0 finished with its trailer before copy
// 1 is touched), the flash items as a ring of records in the one erase
// block of raw NAND at 0x6400000, the modem items in the NAND backup block
// (NvBackup.h).
// Needs the file manager with the main volume mounted and the raw NAND
// access initialised.
const NvStorageMedia* _NvDeviceMedia();
// Forgets what the device media hold in RAM (a power-on).
void _NvDeviceMediaReset();

// File operations of the device media; the file manager by default. Tests
// install wrappers that cut the power after a number of writes.
struct NvFileOps {
  HObj (*open)(const char* pszPath, UINT32 mode);
  HObj (*create)(const char* pszPath, UINT32 mode);
  BOOL (*close)(HObj hFile);
  BOOL (*read)(HObj hFile, void* pBuf, UINT32 len, UINT32* pRead);
  BOOL (*write)(HObj hFile, const void* pBuf, UINT32 len);
  BOOL (*seek)(HObj hFile, int whence, INT32 offset);
  BOOL (*remove)(const char* pszPath);
  BOOL (*exists)(const char* pszPath);
};
const NvFileOps* _NvFileManagerOps();
void _NvSetFileOps(const NvFileOps* pOps);  // NULL: the file manager

// Raw NAND area of the flash items: one erase block. The block after it
// (0x6420000) is the start-up's header area; boards written before the ring
// kept to its one block may hold its records there, which the start-up
// scan takes over once and erases.
constexpr UINT32 FLASH_NV_START = 0x6400000;
constexpr UINT32 FLASH_NV_BLOCK_SIZE = 0x20000;
constexpr UINT32 FLASH_NV_AREA_SIZE = FLASH_NV_BLOCK_SIZE;
constexpr UINT32 FLASH_NV_FORMER_BLOCK = FLASH_NV_START + FLASH_NV_AREA_SIZE;

// Installs the media (NULL restores the host-file media).
void _NvSetStorageMedia(const NvStorageMedia* pMedia);
const NvStorageMedia* _NvGetStorageMedia();
const NvStorageMedia* _NvHostFileMedia();

// Counters of the host-file media, for tests: item-file writes per file,
// flash-record writes, text-file writes.
UINT32 _NvHostMediaFileWrites(int file);
UINT32 _NvHostMediaFlashWrites();
UINT32 _NvHostMediaTextWrites();
// Forgets everything the memory-only host media holds.
void _NvHostMediaReset();
