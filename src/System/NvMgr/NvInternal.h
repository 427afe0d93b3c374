// Private interface between the files of the NV item manager: the lock, the
// set and flush paths that run with the lock already held, the media
// initialisation, the item-file layout helpers, the phone-lock digest and the
// mapping of the large tables. Relies on NvMgr.h.
#pragma once

#include <cstddef>

#include "NvMgr.h"
#include "OsAL.h"

extern HMutex hNvMutex;

// Zeroed host memory for one of the manager's large tables (RAM images, text
// buffers), which hold no pointers: mapped instead of being globals, since the
// leak check at the end of every test process reads through all of a
// program's globals. The table ends where an inaccessible page starts, so a
// run past its end faults at once. Never returns NULL (the process ends with
// a message when the host refuses the memory).
void* _NvMapTable(size_t size, size_t align);
template <typename T>
T& NvTable() {
  return *static_cast<T*>(_NvMapTable(sizeof(T), alignof(T)));
}

// Holds the NV mutex for the run of one public operation.
struct NvLock {
  NvLock() { OsAcquireMutex(hNvMutex); }
  ~NvLock() { OsReleaseMutex(hNvMutex); }
  NvLock(const NvLock&) = delete;
  NvLock& operator=(const NvLock&) = delete;
};

// The check of a string value handed to a set or write: present, and no
// longer than maxLen characters (lenText is the text the report carries).
// A failure is reported at the caller's file and line.
BOOL _NvCheckStringArg(const char* pszBuf, UINT32 maxLen, const char* lenText, const char* file,
                       int line);
#define NV_CHECK_STR_ARG(psz) \
  _NvCheckStringArg((psz), NV_STR_LEN_MAX, "AcStrlen(pszBuf)<=NV_STR_LEN_MAX", __FILE__, __LINE__)
#define NV_CHECK_LONGSTR_ARG(psz)                                                                \
  _NvCheckStringArg((psz), NV_LONGSTR_LEN_MAX, "AcStrlen(pszBuf)<=NV_LONGSTR_LEN_MAX", __FILE__, \
                    __LINE__)

// Offset in a flash record where its items end (its first word is the
// index); the bytes from there to the closing index are zero.
UINT32 _NvFlashRecordItemEnd();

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
// Byte sizes of the file's integer, string and long-string regions.
void _NvFileRegions(int file, UINT32* pIntBytes, UINT32* pStrBytes, UINT32* pLongBytes);
void _NvBuildFileItems(int file, UINT8* pImage);
UINT32 _NvChecksum(const UINT8* pImage, UINT32 len);

// The form in which the phone-lock code is stored: "" stays "" (no code), a
// value already in a stored form stays as it is, anything else becomes
// "$P1$" + count + "$" + 32 hex digits of salt + "$" + 64 hex digits of
// PBKDF2-HMAC-SHA256. NULL when the derivation fails (no random salt, no room).
const char* _NvLockCodeStoredForm(const char* pszCode, char* pszOut, UINT32 cap);
