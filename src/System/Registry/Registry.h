// Public interface of the registry files: small ini-style files of sections,
// keys and text values, loaded whole into memory, changed there and written
// back on flush. Services keep their settings and tallies in them (the
// start-up writes "/DefaultContentsSize.ini" through this interface).
//
// File format, as read and written: UTF-8 text lines ended by "\n" (a "\r"
// before it is ignored on reading). "[name]" opens a section; "key=value"
// is an entry of the section above it (the first "=" ends the key); blank
// lines and lines starting with ';' or '#' are comments and are not kept.
// Entries before any section belong to the unnamed section "". Spaces and
// tabs around section names, keys and values are not part of them. Names and
// values that could not be read back the same way are refused when set (an
// empty key, line breaks anywhere, "]" in a section name, "=" in a key,
// leading or trailing blanks).
//
// Handles are slots of a fixed table; every call is TRUE/FALSE (or a handle,
// -1 for failure) with the reason in the last error. A loaded file is held
// in the platform heap. Flush writes the text under "<path>~~", renames it
// to the sibling "<path>~" once complete and moves that over the file, so a
// power cut leaves either the old or the new text; a load that finds only
// the sibling takes it, and never reads "<path>~~". All calls take the registry's
// mutex "RegMgr". Relies on the file manager, the memory manager, the OS
// layer and the system base.
#pragma once

#include "SysBase.h"

typedef HObj HReg;

// ---- Limits -----------------------------------------------------------------------
constexpr int REG_HANDLE_MAX = 8;            // files loaded at the same time
constexpr int REG_ENTRY_MAX = 1024;          // entries (sections and keys) of one file
constexpr int REG_NAME_LEN_MAX = 256;        // section and key names, with the NUL
constexpr int REG_VALUE_LEN_MAX = 1024;      // values, with the NUL
constexpr UINT32 REG_FILE_SIZE_MAX = 65536;  // largest file a load accepts
constexpr int REG_PATH_LEN_MAX = 256;        // file path, with the NUL

// Load modes.
constexpr UINT32 REG_LOAD_READ = 0;   // the file must exist; changes are refused
constexpr UINT32 REG_LOAD_WRITE = 1;  // an absent file starts empty; flush writes it

// ---- Error codes (last error) --------------------------------------------------------
constexpr UINT32 REGERR_INVALID_PARAM = SET_ERROR(1) | MID_REGMGR;
// Callers of other services test for the absent file by its value, 0x20007.
constexpr UINT32 REGERR_FILE_NOT_FOUND = SET_ERROR(2) | MID_REGMGR;
constexpr UINT32 REGERR_HANDLE_MAX = SET_ERROR(3) | MID_REGMGR;
constexpr UINT32 REGERR_INVALID_HANDLE = SET_ERROR(4) | MID_REGMGR;
constexpr UINT32 REGERR_FILE_IO = SET_ERROR(5) | MID_REGMGR;
constexpr UINT32 REGERR_FILE_TOO_BIG = SET_ERROR(6) | MID_REGMGR;
constexpr UINT32 REGERR_SYNTAX = SET_ERROR(7) | MID_REGMGR;
constexpr UINT32 REGERR_NOT_FOUND = SET_ERROR(8) | MID_REGMGR;
constexpr UINT32 REGERR_READ_ONLY = SET_ERROR(9) | MID_REGMGR;
constexpr UINT32 REGERR_TABLE_FULL = SET_ERROR(10) | MID_REGMGR;
constexpr UINT32 REGERR_MEMORY = SET_ERROR(11) | MID_REGMGR;
constexpr UINT32 REGERR_BUFFER_TOO_SMALL = SET_ERROR(12) | MID_REGMGR;
constexpr UINT32 REGERR_NOT_A_NUMBER = SET_ERROR(13) | MID_REGMGR;
constexpr UINT32 REGERR_NOT_CREATED = SET_ERROR(14) | MID_REGMGR;

// ---- Component -------------------------------------------------------------------------
struct ERegMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
};
struct TRegMgr {
  ERegMgr* pVtblERegMgr;
  ULONG sb;
  UINT32 refCount;
  HMutex hMutex;
};

// DLL_CREATE makes the mutex and registers the class; DLL_DELETE unloads
// every file still loaded (without flushing) and unregisters.
BOOL RegDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Files -------------------------------------------------------------------------------
// Loads the file at an absolute path (REG_LOAD_READ or REG_LOAD_WRITE). A
// path that is loaded already gives the same handle (and its copy, changes
// not flushed included); each load is paired with one RegUnload, and the
// last one frees the handle. A write-mode load makes the shared handle
// writable.
HReg RegLoad(const char* szPath, UINT32 mode);
// Writes the file when it was changed since load or the last flush.
BOOL RegFlush(HReg hReg);
// Ends one load of the handle; the last frees it, and changes not flushed
// are dropped then.
BOOL RegUnload(HReg hReg);
// Deletes the file at an absolute path, and the siblings a cut flush may
// have left beside it; TRUE when none of them is on the volume afterwards (an
// absent file too). A handle still loaded on the file keeps its copy.
BOOL RegClean(const char* szPath);
// The version stored with the file: the integer of key "Version" in section
// "Version", read from the file as a load would read it. -1 with the last
// error set when the file cannot be loaded or holds no such number.
INT32 RegGetVersion(const char* szPath);

// ---- Values ------------------------------------------------------------------------------
// Copies the value (with its NUL) into the buffer; REGERR_BUFFER_TOO_SMALL
// when it does not fit (the buffer is then emptied).
BOOL RegGetString(HReg hReg, const char* szSection, const char* szKey, char* pBuf, UINT32 bufSize);
// Sets the value, making the section and the key when they are absent.
BOOL RegSetString(HReg hReg, const char* szSection, const char* szKey, const char* szValue);
// A decimal integer value with an optional sign (a "0x" prefix reads hex).
BOOL RegGetInt(HReg hReg, const char* szSection, const char* szKey, INT32* pValue);
BOOL RegSetInt(HReg hReg, const char* szSection, const char* szKey, INT32 value);
BOOL RegDeleteKey(HReg hReg, const char* szSection, const char* szKey);
// Removes the section with all its keys.
BOOL RegDeleteSection(HReg hReg, const char* szSection);

// ---- Enumeration ---------------------------------------------------------------------------
// The index-th section in file order (0 first); REGERR_NOT_FOUND past the last.
BOOL RegEnumSection(HReg hReg, int index, char* pBuf, UINT32 bufSize);
// The index-th key of a section in file order.
BOOL RegEnumKey(HReg hReg, const char* szSection, int index, char* pBuf, UINT32 bufSize);
// Number of sections / of keys of a section (-1 on failure).
int RegGetSectionCount(HReg hReg);
int RegGetKeyCount(HReg hReg, const char* szSection);
