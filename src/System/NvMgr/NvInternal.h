// Private interface between the files of the NV item manager: the lock, the
// set and flush paths that run with the lock already held, the media
// initialisation, the item-file layout helpers and the phone-lock digest.
// Relies on NvMgr.h.
#pragma once

#include "NvMgr.h"

extern HMutex hNvMutex;

BOOL _NvSetIntNoLock(UINT32 id, INT32 value);
BOOL _NvSetStringNoLock(UINT32 id, const char* pszBuf);
BOOL _NvFlushNoLock();
void _NvInitMedia();
void _NvShutdownMedia();
void _NvClearChangeMarks();
void _NvFreeDefaultIndex();

// Item-file layout: length with trailer, items from RAM in file order,
// checksum (sum of the little-endian 32-bit words).
UINT32 _NvFileLength(int file);
void _NvBuildFileItems(int file, UINT8* pImage);
UINT32 _NvChecksum(const UINT8* pImage, UINT32 len);

// The form in which the phone-lock code is stored: "" stays "" (no code), a
// value already in digest form stays as it is, anything else becomes
// "$S1$" + 16 hex digits of salt + "$" + 64 hex digits of SHA-256(salt, code).
const char* _NvLockCodeStoredForm(const char* pszCode, char* pszOut, UINT32 cap);
