// Private state and helpers shared by the FAT port's sources: the adopted
// lock with its start-time note, the two UCS-2 path buffers, the table of
// open core directories, the card-root slots, the kept card statistics and
// the debug codes. Not for other components.
//
// Relies on: FmKelda4.h, the file manager's internals (its component
// object, tables and UTF-8 converters), the OS layer.
#pragma once

#include "FmInternal.h"
#include "FmKelda4.h"
#include "FmKelda4Extra.h"
#include "OsAL.h"

// Debug codes: failures on the file manager's error class, traffic quiet.
constexpr UINT32 KELDA4_DBG_ERR = FM_DBG_ERR;
constexpr UINT32 KELDA4_DBG = FM_DBG;

// ---- Lock (ghOemKelda4Mutex, __OemFmKelda4Lock/Unlock: FmKelda4.h) -------------------------
// Scope guard over the two.
struct OemFmKelda4LockScope {
  OemFmKelda4LockScope() { __OemFmKelda4Lock(); }
  ~OemFmKelda4LockScope() { __OemFmKelda4Unlock(); }
  OemFmKelda4LockScope(const OemFmKelda4LockScope&) = delete;
  OemFmKelda4LockScope& operator=(const OemFmKelda4LockScope&) = delete;
};

// ---- Paths --------------------------------------------------------------------------------
extern t_char gwszOemKelda4Path1[KELDA4_PATH_BUF_CHARS];
extern t_char gwszOemKelda4Path2[KELDA4_PATH_BUF_CHARS];
// UTF-8 core path -> UCS-2 buffer; FALSE (last error 0x130003) when the text
// is not UTF-8 or too long.
BOOL __OemFmKelda4ToWide(const char* szPath, t_char* pwOut);
// TRUE for a path of the card volume ("/e" or "/e/...").
BOOL __OemFmKelda4IsCardPath(const char* szPath);
// UCS-2 -> UTF-8 (FALSE when it does not fit).
BOOL __OemFmKelda4ToUtf8(const t_char* pw, char* szOut, int outBytes);

// ---- Card state ------------------------------------------------------------------------------
extern BOOL gbOemKelda4MmcMounted;
extern t_statfs gstOemKelda4MmcStatFs;
extern UINT64 gu64OemKelda4MmcTotalSize;
// TRUE while the card volume is mounted and a card sits in the slot.
BOOL __OemFmKelda4IsMmcReady();
void __OemFmKelda4ClearMmcRootSlots();

// ---- Helpers of the file operations -------------------------------------------------------------
// Position, size and open mode of a core descriptor from the core's tables.
BOOL __OemFmKelda4GetOpenFileInfo(INT32 fd, UINT32* pPosition, UINT32* pSize, UINT32* pOpenMode);
// Where the core's phone-status reports (the card's FAT type at its mount) go.
void __OemFmKelda4SetPhoneStatusHook(void (*pfReport)(UINT32 item, UINT32 value));
// Fills the dates, attributes, unique id of a record from a status record.
void __OemFmKelda4FillAttrFromStat(const t_stat* pStat, FmFileAttribute* pAttr);
// Entries a directory listing of the core returns (-1 on failure).
INT32 __OemFmKelda4CountDirEntries(const t_char* pwPath);
