// Shared declarations of the DLL manager: the module type bits a module's
// information file gives, the growable list of module ids handed between the
// manager's parts, and the last-error values the manager and its information
// file reader set ((error number << 16) | MID_DLLMGR).
//
// The information-file reader (DllDif.h) is the first part of the manager
// built here; the loaded-module table, module files and loading add their
// own declarations beside these.
//
// Relies on: the system base (types, module ids, SET_ERROR).
#pragma once

#include "SysBase.h"
#include "SysTypes.h"

// ---- Module type bits ("DLL-Type" of the information file) ------------------------
constexpr UINT32 DLL_TYPE_BUILT_IN_BIT = 0x1;  // pseudo DLL whose code is in the image
constexpr UINT32 DLL_TYPE_ECOM_BIT = 0x2;
constexpr UINT32 DLL_TYPE_LIBRARY_BIT = 0x4;
constexpr UINT32 DLL_TYPE_STICKY_BIT = 0x8;  // never unloaded

// ---- Debug codes ---------------------------------------------------------------------
// Traces of the manager (case 0), and the information-file reader's case.
constexpr UINT32 DLL_DBG = SYS_DEBUG_CODE(0, MID_DLLMGR);
constexpr UINT32 DLL_DBG_DIF = SYS_DEBUG_CODE(0x40, MID_DLLMGR);  // 0x40000C
static_assert(DLL_DBG_DIF == 0x40000Cu, "DIF debug code");

// ---- Last-error values -----------------------------------------------------------------
#define DLL_ERROR_(n) (SET_ERROR(n) | (UINT32)MID_DLLMGR)
constexpr UINT32 DLLERR_READ_MODULE_FILE = DLL_ERROR_(0x01);  // reading the module file failed
constexpr UINT32 DLLERR_FILE_OPEN = DLL_ERROR_(0x03);         // a file could not be opened
constexpr UINT32 DLLERR_DIF_READ = DLL_ERROR_(0x04);          // a DIF unreadable or empty
constexpr UINT32 DLLERR_FILE_SEEK = DLL_ERROR_(0x09);
constexpr UINT32 DLLERR_FILE_TELL = DLL_ERROR_(0x0A);
constexpr UINT32 DLLERR_FILE_SIZE_ZERO = DLL_ERROR_(0x0D);     // a file of size 0
constexpr UINT32 DLLERR_NOT_ENOUGH_MEMORY = DLL_ERROR_(0x20);  // heap exhausted
constexpr UINT32 DLLERR_SETUP_MODULE = DLL_ERROR_(0x30);       // setting up a loaded module
constexpr UINT32 DLLERR_DIF_DEPENDENCIES = DLL_ERROR_(0x51);   // DIF unparsable for requirements
constexpr UINT32 DLLERR_STICKY_UNLOAD = DLL_ERROR_(0x55);      // a sticky module asked to unload
constexpr UINT32 DLLERR_ZOMBIE = DLL_ERROR_(0x57);             // the module is a zombie
constexpr UINT32 DLLERR_DIF_TAG_MISSING = DLL_ERROR_(0x5B);    // a required DIF key is missing
constexpr UINT32 DLLERR_DIF_INVALID_VALUE = DLL_ERROR_(0x5C);  // a DIF value is invalid
constexpr UINT32 DLLERR_NOT_LOADED = SET_ERROR(0x02);          // call into a module not loaded
#undef DLL_ERROR_
static_assert(DLLERR_NOT_ENOUGH_MEMORY == 0x0020000Cu && DLLERR_DIF_INVALID_VALUE == 0x005C000Cu);

// ---- List of module ids ------------------------------------------------------------------
// A growable list of DIDs on the platform heap. Valid when listSize >= 0,
// 0 <= validEntries <= listSize, and a capacity of 0 goes with a NULL
// array (and no entries) while a capacity above 0 has an array. The owner
// frees pList with MemFree.
struct DidEList {
  int listSize;      // capacity
  DID* pList;        // heap array of listSize DIDs, or NULL
  int validEntries;  // entries in use
};
