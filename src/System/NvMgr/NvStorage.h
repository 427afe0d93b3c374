// The one seam between the NV item manager and where its items persist.
//
// The manager keeps every item in RAM and hands whole images to this seam:
// the image of an item file (items of that file in id order, then the
// 8-byte trailer of checksum and age), the record of the flash items, the
// bytes of a backup-block item (modem items) and the ini-style text files.
// Until the NV storage media code replaces it, the default implementation
// (NvHostFileMedia.cpp) keeps each image as a host file in the board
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
  // Last complete record of the flash items; FALSE when none was written.
  BOOL (*readFlashRecord)(UINT8* pRecord, UINT32 len);
  BOOL (*writeFlashRecord)(const UINT8* pRecord, UINT32 len);
  // Bytes of a backup-block item; FALSE when the block or item is absent.
  BOOL (*readBackupItem)(int item, UINT8* pBuf, UINT32 len);
  BOOL (*writeBackupItem)(int item, const UINT8* pBuf, UINT32 len);
  // Text files by target path ("/Debug/nv.ini" ...).
  BOOL (*writeTextFile)(const char* pszPath, const char* pText, UINT32 len);
  // Reads at most cap - 1 bytes and ends them with a NUL; *pLen the length.
  BOOL (*readTextFile)(const char* pszPath, char* pBuf, UINT32 cap, UINT32* pLen);
  BOOL (*removeFile)(const char* pszPath);
  BOOL (*fileExists)(const char* pszPath);
};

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
