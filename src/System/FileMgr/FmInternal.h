// Internal functions shared by the file manager's sources: handles and table
// slots, the lock, call profiling, the path rules and volume resolution, the
// lower-case path form, the attribute caches, the open-table searches and
// the failure prints. Not for other components.
//
// Relies on: FmECOM.h (the component object), the OS layer (mutex).
#pragma once

#include "FmECOM.h"
#include "FmNeighbours.h"

// Debug codes: the error class (failures worth seeing) and the module's
// quiet class (ordinary traffic and expected misses).
constexpr UINT32 FM_DBG_ERR = 184;
constexpr UINT32 FM_DBG = MID_FILEMGR;

// ---- Lock -------------------------------------------------------------------------
void __FmLock();
void __FmUnlock();

// ---- Handles and slots --------------------------------------------------------------
HObj _FmHObjSetType(HObj hObj, FmHObjType type);
HObj _FmHObjGetType(HObj hObj);
BOOL __FmVerifyFile(int index);
BOOL __FmVerifyDir(int index);
enum FmObjKind { FM_OBJ_KIND_FILE = 0, FM_OBJ_KIND_DIR = 1 };
int __FmCreateObject(void* fmObjTable, FmObjKind kind, int elemCount);
BOOL __FmDeleteObject(void* fmObjTable, FmObjKind kind, int elemCount, int hOO);
// Prints every open file and directory, each line starting with opName.
void __FmPrintOpenLists(const char* opName);
// Prints a failure with its error text on the error class (quiet for
// `quietError`), then restores the last error, which printing may change.
void __FmPrintFailure(UINT32 quietError, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);

// ---- Call profiling --------------------------------------------------------------------
// callerAddress: the return address of the flat function's caller, kept
// pointer-sized (FM_CALLER_ADDRESS).
int __FmApiProfilingStart(FmApiType apiType, ULONG callerAddress);
void __FmApiProfilingEnd(int index);
// Records a crash-dump value unless an exception is being handled.
#define FM_PROFILE_SET(var, value)                \
  do {                                            \
    if (!_SysIsExceptionState()) (var) = (value); \
  } while (0)
#define FM_CALLER_ADDRESS() ((ULONG)__builtin_return_address(0))

// ---- Path rules (FmPathRules.cpp) ---------------------------------------------------------
extern BOOL bSystemFsWriteProtection;
BOOL __FmIsValidPathName(const char* szPathName, FmEntryType entryType);
int __FmIsValidEntryName(const char* name);
BOOL __FmIsReservedString(const char* name);
BOOL __FmIsUTF8(const char* path);
BOOL __FmIsValidPathDepth(const char* path, FmEntryType entryType, int* pDepth);
// Depth of a path by the depth rule, without prints (-1 when malformed).
int __FmGetPathDepth(const char* path);
BOOL __FmGetVolumePath(const char* szPathName, int* pVol, char* szVolPathName, BOOL bFile);
BOOL __FmIsWriteProtectedPath(const char* path);
BOOL __FmCreateDirValidity(const char* path);
UINT32 __FmGetWideLowerCasePathName(const char* path, WCHAR* wide, UINT32* pHash);
// TRUE when the path lies under "/Mount/Mmc" but resolved to a volume that
// is not the card (the card was removed). `bAllowMountDir` lets the exact
// path "/Mount/Mmc" through.
BOOL __FmIsOnRemovedCard(const char* szPathName, int iVol, BOOL bAllowMountDir);
// Drops one leading "/extfs" in place.
void __FmDropExtfs(char* szPath);
// Link resolution into a 256-byte buffer (a failed resolution leaves the
// path unchanged); FALSE, with FMERR_TOO_LONG_PATH and an empty result,
// only when the unchanged path does not fit the buffer.
BOOL __FmResolvePath(const char* szIn, char* szOut);

// ---- Entry of the flat calls on a path (FmPathRules.cpp) -------------------------------------
// What a flat call on a path checks after resolving it, as bits.
enum FmEntryCheck : UINT32 {
  FM_ENTRY_DROP_EXTFS = 0x01,  // one leading "/extfs" is dropped first
  FM_ENTRY_VALID_FILE = 0x02,  // a non-empty valid file path name (else the rule's last error)
  FM_ENTRY_VALID_DIR = 0x04,   // a non-empty valid directory path name
  FM_ENTRY_NOT_EMPTY = 0x08,   // not empty (a REQUIRE report "path[0] != 0" otherwise)
  FM_ENTRY_FITS = 0x10,        // shorter than a path buffer (else FMERR_TOO_LONG_PATH)
};
// The entry of one flat call on a path.
struct FmPathEntry {
  FmApiType api;          // its profiling record
  const char* opName;     // leads its debug lines
  const char* nullText;   // text of the REQUIRE report of a missing path
  const char* emptyText;  // text of the REQUIRE report of an empty path
  UINT32 checks;          // FmEntryCheck bits, in the order listed there
  // The call's own line for a path that fails the validity check, formatted
  // with the path and then the last error; NULL: the common line.
  const char* invalidFormat = nullptr;
};
// The steps every flat call on a path takes first: starts its profiling
// record (*pProf; callerAddress is FM_CALLER_ADDRESS() of the flat
// function), requires a non-empty szPathName, resolves it into path
// (FM_FILEPATH_LEN_MAX bytes) and takes the checks of `entry`. FALSE: the
// call fails at once, with the report or last error of the failed step.
BOOL FmEnterPathCall(const FmPathEntry& entry, ULONG callerAddress, const char* szPathName,
                     char* path, int* pProf);

// UTF-8 <-> UCS-2 converters (the window system's text services stand here
// until that system is built). Output is always NUL-terminated; the results
// are the number of units written without the terminator, -1 on bad input.
int __FmUtf8ToUcs2(const char* utf8, WCHAR* out, int outUnits);
int __FmUcs2ToUtf8(const WCHAR* ucs2, char* out, int outBytes);

// ---- Tables and caches (FmFileOps.cpp, FmDirAttr.cpp) ------------------------------------------
BOOL __FmIsWritableMode(UINT32 mode);
UINT32 __FmGetFileOpenMode(const char* path);
BOOL __FmIsOpened(const char* path, FmEntryType entryType, INT32* pDesc);
// Lower-case identity of a file path for sharing and cache comparisons.
struct FmPathKey {
  WCHAR wsz[FM_FILEPATH_LEN_MAX];
  UINT32 uLen;
  UINT32 uHash;
};
BOOL __FmMakePathKey(const char* path, FmPathKey* pKey);
BOOL __FmFileMatchesKey(const FmFile* pFile, const FmPathKey* pKey);
void __FmAddAttrCache(const char* path, const FmFileAttribute* pAttr);
BOOL __FmGetAttrCache(const char* path, FmFileAttribute* pAttr);
BOOL __FmDisableAttrCache(const char* path);
void __FmClearAttrCache();
// Fills the slot and partition of a handle's volume; FALSE (and
// FMERR_NOT_SUPPORTED) when that volume has no table any more.
const FmVFuncs* __FmVolumeTable(int iVol);
FmPartitionType __FmVolumePartition(int iVol);

// Open-entry query cursors (set to -1 by the creation action).
extern int iOpenQueryHandleMapTable[FM_OPEN_ENTRY_QUERY_MAX];
extern HMutex hFastRemoveMutex;
extern HFile ghFmRemoveLog;
extern HFile ghFmCopyFailLog;
extern const BYTE pFmSeekFillBuf[_FM_SEEK_FILL_BUFF_SIZE];
