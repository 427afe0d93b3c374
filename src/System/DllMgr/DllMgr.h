// Public interface of the DLL manager: modules ("DLLs") named by a DID are
// loaded and started on request, either pseudo DLLs whose code is part of
// the image (a built-in table of dispatch entries) or file modules read
// from a module directory into the module window of the virtual heap. The
// loaded-module table (LDT) records who uses whom; a module is unloaded
// when its last user lets it go, its memory released later by the
// manager's own event handler so that a module can end itself from inside
// its own code.
//
// This header holds the module type bits, the list of module ids handed
// between the manager's parts, the loaded-module records, the component
// object with its function table, the last-error values
// ((error number << 16) | MID_DLLMGR), the debug codes, and the public
// requests. The information-file reader is DllDif.h; the internal steps the
// tests reach are DllMgrInternal.h.
//
// Concurrency: requests are made from the "Orvel" task and from module code
// that runs on it; the manager has no lock of its own.
//
// Relies on: the system base (types, module ids, SET_ERROR, registry), the
// OS layer (caller-module stack, static-base stubs), the event manager (the
// manager's handler), the file manager (module files), the memory manager
// (heap, the virtual heap's module window) and libcrypto (signatures).
#pragma once

#include "OsAL.h"
#include "SysBase.h"
#include "SysTypes.h"

// ---- Module type bits ("DLL-Type" of the information file) ------------------------
constexpr UINT32 DLL_TYPE_BUILT_IN_BIT = 0x1;  // pseudo DLL whose code is in the image
constexpr UINT32 DLL_TYPE_ECOM_BIT = 0x2;
constexpr UINT32 DLL_TYPE_LIBRARY_BIT = 0x4;
constexpr UINT32 DLL_TYPE_STICKY_BIT = 0x8;  // never unloaded

// ---- Debug codes ---------------------------------------------------------------------
// Traces of the manager (case 0), of the loaded-module table (case 2), of
// module loading (case 4), the information-file reader's case, and the
// failure texts that must reach a crash report (MID_EXCEPTION).
constexpr UINT32 DLL_DBG = SYS_DEBUG_CODE(0, MID_DLLMGR);
constexpr UINT32 DLL_DBG_LDT = SYS_DEBUG_CODE(2, MID_DLLMGR);
constexpr UINT32 DLL_DBG_LOAD = SYS_DEBUG_CODE(4, MID_DLLMGR);
constexpr UINT32 DLL_DBG_DIF = SYS_DEBUG_CODE(0x40, MID_DLLMGR);  // 0x40000C
constexpr UINT32 DLL_DBG_FAIL = MID_EXCEPTION;
static_assert(DLL_DBG == 12u && DLL_DBG_LDT == 0x2000Cu && DLL_DBG_LOAD == 0x4000Cu);
static_assert(DLL_DBG_DIF == 0x40000Cu, "DIF debug code");

// ---- Last-error values -----------------------------------------------------------------
#define DLL_ERROR_(n) (SET_ERROR(n) | (UINT32)MID_DLLMGR)
constexpr UINT32 DLLERR_READ_MODULE_FILE = DLL_ERROR_(0x01);  // reading the module file failed
constexpr UINT32 DLLERR_FILE_OPEN = DLL_ERROR_(0x03);         // a file could not be opened
constexpr UINT32 DLLERR_DIF_READ = DLL_ERROR_(0x04);          // a DIF unreadable or empty
constexpr UINT32 DLLERR_FILE_SEEK = DLL_ERROR_(0x09);
constexpr UINT32 DLLERR_FILE_TELL = DLL_ERROR_(0x0A);
constexpr UINT32 DLLERR_FILE_SIZE_ZERO = DLL_ERROR_(0x0D);     // a file of size 0
constexpr UINT32 DLLERR_NOT_ENOUGH_MEMORY = DLL_ERROR_(0x20);  // heap or window exhausted
constexpr UINT32 DLLERR_SETUP_MODULE = DLL_ERROR_(0x30);       // setting up a loaded module
// Executable checks: the overall result, then each header test in the
// order the loader makes them.
constexpr UINT32 DLLERR_ELF_CHECK = DLL_ERROR_(0x31);
constexpr UINT32 DLLERR_ELF_MAGIC0 = DLL_ERROR_(0x32);     // first byte not 0x7F
constexpr UINT32 DLLERR_ELF_MAGIC = DLL_ERROR_(0x33);      // next three not "ELF"
constexpr UINT32 DLLERR_ELF_TYPE = DLL_ERROR_(0x34);       // not an executable
constexpr UINT32 DLLERR_ELF_ENTRY = DLL_ERROR_(0x35);      // no entry
constexpr UINT32 DLLERR_ELF_PHOFF = DLL_ERROR_(0x36);      // no program header offset
constexpr UINT32 DLLERR_ELF_PHENTSIZE = DLL_ERROR_(0x37);  // no program header entry size
constexpr UINT32 DLLERR_ELF_PHNUM = DLL_ERROR_(0x38);      // no program headers
constexpr UINT32 DLLERR_ELF_SHOFF = DLL_ERROR_(0x39);      // no section header offset
constexpr UINT32 DLLERR_ELF_SHENTSIZE = DLL_ERROR_(0x3A);  // no section header entry size
constexpr UINT32 DLLERR_ELF_SHNUM = DLL_ERROR_(0x3B);      // no sections
constexpr UINT32 DLLERR_ELF_SHSTRNDX = DLL_ERROR_(0x3C);   // no section-name section index
// Checks of every header field against the file (offsets, sizes, counts).
constexpr UINT32 DLLERR_ELF_HEADER_BOUNDS = DLL_ERROR_(0x3D);   // header or tables past the end
constexpr UINT32 DLLERR_ELF_SECTION_BOUNDS = DLL_ERROR_(0x3E);  // a section or name past the end
constexpr UINT32 DLLERR_ELF_FORMAT = DLL_ERROR_(0x3F);          // not 32-bit little-endian ARM
constexpr UINT32 DLLERR_ELF_NO_ER_RO = DLL_ERROR_(0x40);        // no "ER_RO" section
constexpr UINT32 DLLERR_ELF_ENTRY_OUTSIDE = DLL_ERROR_(0x41);   // entry outside the image's code
constexpr UINT32 DLLERR_ELF_ZI_ADDR = DLL_ERROR_(0x42);         // "ZI" not where the image has room
// The module file's signature is missing, malformed or not made with the
// key built into the image.
constexpr UINT32 DLLERR_SIGNATURE = DLL_ERROR_(0x44);
constexpr UINT32 DLLERR_DIF_DEPENDENCIES = DLL_ERROR_(0x51);  // requirements unreadable or circular
constexpr UINT32 DLLERR_STICKY_UNLOAD = DLL_ERROR_(0x55);     // a sticky module asked to unload
constexpr UINT32 DLLERR_ZOMBIE = DLL_ERROR_(0x57);            // the module is a zombie
constexpr UINT32 DLLERR_DIF_TAG_MISSING = DLL_ERROR_(0x5B);   // a required DIF key is missing
constexpr UINT32 DLLERR_DIF_INVALID_VALUE = DLL_ERROR_(0x5C);  // a DIF value is invalid
constexpr UINT32 DLLERR_NOT_LOADED = SET_ERROR(0x02);          // call into a module not loaded
#undef DLL_ERROR_
static_assert(DLLERR_NOT_ENOUGH_MEMORY == 0x0020000Cu && DLLERR_DIF_INVALID_VALUE == 0x005C000Cu);
static_assert(DLLERR_ELF_CHECK == 0x0031000Cu && DLLERR_ELF_ZI_ADDR == 0x0042000Cu);

// ---- Tunables ----------------------------------------------------------------------------
constexpr int DLL_LDT_CHAIN_COUNT = 200;  // chain heads of the loaded-module table
constexpr int DLL_EMPTY_LIST_SIZE = 10;   // first capacity of a growing DID list
// Modules being loaded at once along one chain of static requirements; a
// deeper chain is refused like a circular one.
constexpr int DLL_LOAD_DEPTH_MAX = 30;
constexpr int DLL_PRINT_LINE_MAX = 100;  // one list line of the table print
constexpr int DLL_HOST_ENTRY_MAX = 32;   // host entries of file modules registered at once
constexpr int DLL_PATH_LEN_MAX = 256;    // a module file's path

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

// ---- Loaded modules ----------------------------------------------------------------------
enum DLL_STATE : UINT8 {
  DLL_STATE_UNKNOWN = 0,
  DLL_STATE_RUNNING = 1,
  DLL_STATE_ZOMBIE = 2,  // DLL_DELETE told; memory and entry released later
};

// A module's dispatch entry: the signature of every XxDispatch.
typedef BOOL (*EcomDispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// A range of target addresses.
struct Seg {
  UINT32 start;
  UINT32 size;
};

// What loading a module produced: where its file image lies in the module
// window (target addresses), its data (the start is its static base, 0
// when the module has none of its own), and its dispatch entry.
struct DllLoadedInfo {
  BOOL valid;
  BOOL bBuiltIn;
  Seg elf;
  Seg rwZI;
  EcomDispatch pDispatch;
};

// A module's dispatch entry with its static base.
struct DllDispatchStub {
  EcomDispatch pDispatch;
  ULONG sb;
};

// One module of the loaded-module table (a heap block, chained by DID).
struct _LdtEntry {
  DID did;
  DllLoadedInfo loadedInfo;
  UINT32 type;       // DLL_TYPE_ bits
  BOOL bStandAlone;  // started by an execute request and not yet ended
  DLL_STATE state;
  DidEList autoUsers;      // modules that need this one statically (loaded it as a requirement)
  DidEList manualUsers;    // modules that loaded it explicitly
  DidEList autoCallees;    // the static requirements this one loaded
  DidEList manualCallees;  // modules this one loaded explicitly
  _LdtEntry* pNext;
};
typedef _LdtEntry LdtEntry;

// ---- Component ---------------------------------------------------------------------------
// Function table, slots in their fixed order.
struct EDllMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  BOOL (*__Load)(DID did, DID iParamUser);
  BOOL (*__Execute)(DID did, DID iParamUser);
  BOOL (*__LoadEx)(DID did, const char* szPath, DID iParamUser);
  BOOL (*__ExecuteEx)(DID did, const char* szPath, DID iParamUser);
  BOOL (*__Free)(DID did, DID iParamUser);
  BOOL (*__Exit)(DID paramDID);
  int (*CallDispatch)(DID did, UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  BOOL (*IsAccessible)(DID did);
  void (*PrintLDT)(UINT32 code);
  void (*PrintLdtEx)(UINT32 code);
  BOOL (*VerifyLDT)();
  BOOL (*FindDllFile)(DID did, const char* const* pathTbl, int* pIdx, char* szName);
  BOOL (*FindDifFile)(DID did, const char* const* pathTbl, int* pIdx, char* szName);
  INT32 (*GetFileSize)(const char* szFile);
  BOOL (*_LdtGetSB)(DID did, ULONG* pSB);
};

struct TDllMgr {
  EDllMgr* pVtblEDllMgr;
  ULONG sb;
  UINT32 refCount;
};
extern TDllMgr dllMgr;

// The manager's event handler "DllMgr" (-1 until created): its event map
// sends EV_REQUEST to __DllClearZombie.
extern HEventHandler hEHDllMgr;

// DLL_CREATE with param1 0: the table with the resident image's entry (DID
// 1), the function table registered under CID_DLLMGR, the manager's answers
// to the system base (static bases). With param1 1 (once the event manager
// runs): the event handler "DllMgr". DLL_DELETE: handler and DID 1's entry
// deleted, modules still loaded reported, class unregistered.
BOOL DllDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

// ---- Requests ------------------------------------------------------------------------------
// The calling module (OsGetCurrentDLL()) loads `did` for itself, searching
// the module directories (or only szPath for the Ex form). TRUE or FALSE.
BOOL __DllLoad(DID did, DID iParamUser);
BOOL __DllLoadEx(DID did, const char* szPath, DID iParamUser);
// Starts `did` on its own (stand-alone). iParamUser 1 is accepted from any
// caller. TRUE or FALSE.
BOOL __DllExecute(DID did, DID iParamUser);
BOOL __DllExecuteEx(DID did, const char* szPath, DID iParamUser);
// The calling module lets go of a module it loaded.
BOOL __DllFree(DID did, DID iParamUser);
// A stand-alone module ends itself (paramDID is its own DID).
BOOL __DllExit(DID paramDID);
// Calls a loaded module's dispatch entry with its DID on the caller stack;
// the entry's result, 0 on failure.
int DllCallDispatch(DID did, UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// TRUE when `did` runs stand-alone or is among its own users.
BOOL DllIsAccessible(DID did);
// The module's static base (0 for DID 1); FALSE when it is not loaded.
BOOL _DllLdtGetSB(DID did, ULONG* pSB);
#define DllLdtGetSB(did, pSB) _DllLdtGetSB((did), (pSB))
void DllPrintLDT(UINT32 code);
void DllPrintLdtEx(UINT32 code);
BOOL DllVerifyLDT();

// The calling module's forms of the requests.
#define DllLoad(did) __DllLoad((did), SYS_THIS_MODULE_DID)
#define DllLoadEx(did, szPath) __DllLoadEx((did), (szPath), SYS_THIS_MODULE_DID)
#define DllExecute(did, iParamUser) __DllExecute((did), (iParamUser))
#define DllExecuteEx(did, szPath, iParamUser) __DllExecuteEx((did), (szPath), (iParamUser))
#define DllFree(did) __DllFree((did), SYS_THIS_MODULE_DID)
#define DllExit(did) __DllExit(did)

// ---- Module files --------------------------------------------------------------------------
// Module directories, ended by NULL: the built-in directory first, then the
// user and system directories; and the four ordinary ones alone.
extern const char* const gszBuiltInPath;
extern const char* const gSysDllPathTbl[];
extern const char* const gSysOrdDllPathTbl[];

// "DLL%08X.DLL" / "DIF%08X.DIF" of `did` in the first directory of pathTbl
// that holds it: TRUE with the directory's index and the file name (a
// buffer of at least 16 bytes); FALSE when none does.
BOOL DllFindDllFile(DID did, const char* const* pathTbl, int* pIdx, char* szName);
BOOL DllFindDifFile(DID did, const char* const* pathTbl, int* pIdx, char* szName);
// Size of a file in bytes, or -1.
INT32 DllGetFileSize(const char* szFile);
// The whole file in a new heap block of exactly its size (*pSize bytes).
BOOL _DllReadDIF(const char* szDIF, char** ppBuf, UINT32* pSize = nullptr);
BOOL DllCopyFile(const char* szDest, const char* szSrc);
// TRUE when the module directories are consistent (no DIF twice, no file
// module for a built-in DIF, every ordinary DIF with its module file, the
// built-in bit where it belongs).
BOOL __DllVerifyDirs();

// ---- Host entries of file modules ------------------------------------------------------------
// A file module's entry is ARM code, which does not run on this host. A
// module built into this program registers, under its DID, the host
// function that stands for its entry: it receives the class registry and
// the DID and returns the module's dispatch entry (as the ARM entry does).
// The loader calls it, with the module's static base in force, only after
// the module file passed every check and lies mapped in the module window.
typedef ULONG (*DllHostEntry)(ULONG classRegistry, ULONG did);
// FALSE when the table is full or `did` already has an entry.
BOOL _DllRegisterHostEntry(DID did, DllHostEntry entry);
void _DllUnregisterHostEntry(DID did);

// ---- The built-in table and the pseudo DLLs linked in beside it ------------------------------
// Rows of the image's built-in dispatch table (DllBuiltIn.cpp).
constexpr int DLL_BUILT_IN_ROWS = 51;
// Row `index` (0 to 50) of the table: its DID and its entry (null when the
// program links no code for that module). FALSE outside the table.
BOOL _DllGetBuiltInRow(int index, DID* pDid, EcomDispatch* ppDispatch);
// A lookup that a test installs to put modules of its own (its peers, or
// its own build of a module) in place of the image's module of a DID, or
// beside the table: while installed it is asked first and gives the entry
// for a DID or null, which leaves the DID to the table. The image installs
// none, so for it the table alone decides. Null removes the lookup.
typedef EcomDispatch (*DllPseudoOverride)(DID did);
void _DllSetPseudoOverride(DllPseudoOverride lookup);

// ---- The browser engine module ------------------------------------------------------------
// Module 0x111104, shipped in "/Exe" with its information file and the
// digest file "/Exe/MD5SUMS" (its first 32 characters: the module's MD5 in
// hexadecimal, as the build expects it).
constexpr DID DID_BROWSER_ENGINE = 0x111104;
// The main task's check and start of the browser module: the three files
// must exist and the digest file must give the digest the build expects
// (HANDSET_BROWSER_MODULE_MD5); otherwise the module is refused, with an
// assertion report, at every debug level. "/Exe/NOMD5SUMS" skips the
// digest comparison in debug builds only. The loader verifies the module's
// signature in every case. TRUE when the module was executed.
BOOL _DllStartBrowserModule();
// The same with the expected digest text and whether the marker counts.
BOOL _DllStartBrowserModuleEx(const char* szExpectedDigest, BOOL bHonourOptOut);
