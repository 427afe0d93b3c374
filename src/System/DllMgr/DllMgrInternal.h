// Internal steps of the DLL manager, shared by its source files and
// reachable by the tests: the DID lists, the loaded-module table, the load,
// execute, free and exit steps with the in-progress set of requirement
// chains, zombie clearing, the executable checks of a module file, the
// mapping of a file module into the module window with its signature check,
// and the pseudo DLLs of the image.
//
// Relies on: DllMgr.h, the event manager's event types.
#pragma once

#include "DllMgr.h"
#include "EventMgr.h"

// ---- DID lists (DllDidList.cpp) ---------------------------------------------------------
// Every change checks the list against the validity rule before and after.
BOOL __DllIsValidDidEList(const DidEList* pList);
// Replaces the contents with pSrc[0..n); a list too small gets a new array
// of the first of 10, 20, 40, ... above n. Copying 0 entries only empties
// the list. FALSE (last error DLLERR_NOT_ENOUGH_MEMORY) leaves it unchanged.
BOOL __DllCopyDidEList(DidEList* pDest, const DID* pSrc, int n);
// Appends pSrc[0..n) (a DID already present is reported first), growing to
// the first of 10, 20, 40, ... above the new count when the room is short.
BOOL __DllAddDidEList(DidEList* pDest, const DID* pSrc, int n);
// Removes the first occurrence and closes the gap; an absent DID is
// reported (NEVER_GET_HERE) and FALSE.
BOOL __DllRemoveDidEList(DidEList* pList, DID did);
BOOL __DllFindDidEList(const DidEList* pList, DID did);
void __DllFreeDidEList(DidEList* pList);
// "(" then each entry as "%#10x (%s)" joined by ", " then ")", cut to the
// entries that fit `size` bytes with the ")" and the NUL.
void __DllPrintDidEList(const DidEList* pList, char* szBuf, int size);
// The DLL name of a DID for the traces: "" for DID 1 and unknown DIDs.
const char* __DllName(DID did);

// ---- Loaded-module table (DllLdt.cpp) -----------------------------------------------------
extern LdtEntry* LDT[DLL_LDT_CHAIN_COUNT];

enum DllLdtList : int {
  DLL_LIST_AUTO_USERS = 0,
  DLL_LIST_MANUAL_USERS,
  DLL_LIST_AUTO_CALLEES,
  DLL_LIST_MANUAL_CALLEES,
  DLL_LIST_COUNT
};

// A new entry at the head of chain did mod 200. pInfo must be given and the
// did absent; each given non-empty list is copied. FALSE leaves nothing.
BOOL __DllInsertLdtEntry(DID did, const DllLoadedInfo* pInfo, UINT32 type, BOOL bStandAlone,
                         DLL_STATE state, const DidEList* pAutoUsers, const DidEList* pManualUsers,
                         const DidEList* pAutoCallees, const DidEList* pManualCallees);
LdtEntry* __DllGetLdtEntry(DID did);         // NULL when absent (no report)
const LdtEntry* __DllViewLdtEntry(DID did);  // the same, read-only
BOOL __DllExistsLdtEntry(DID did);
BOOL __DllDeleteLdtEntry(DID did);  // unlinks and frees the entry and its lists
BOOL __DllSetStandAlone(DID did);
BOOL __DllResetStandAlone(DID did);
BOOL __DllSetLdtState(DID did, DLL_STATE state);
BOOL __DllAddLdtList(DID did, DllLdtList list, DID other);
BOOL __DllRemoveLdtList(DID did, DllLdtList list, DID other);
BOOL __DllIsInLdtList(DID did, DllLdtList list, DID other);
// Removes `user` from every entry's auto (bAuto) or manual users.
void __DllRemoveUserFromAll(DID user, BOOL bAuto);
DLL_STATE __DllGetLdtState(DID did);  // DLL_STATE_UNKNOWN when absent
int __DllGetLdtCount();
void __DllDestroyLdt();

// ---- Component (DllComponent.cpp) -------------------------------------------------------------
// TRUE between DllDispatch(DLL_CREATE, 0) and DLL_DELETE.
extern BOOL gbDllMgrCreated;
// Requests made while the manager is not created fail: there is no table
// to look in or add to. FALSE (traced, last error DLLERR_NOT_LOADED) then.
BOOL __DllManagerRuns(const char* szRequest);

// ---- Requests (DllLoad.cpp) -----------------------------------------------------------------
BOOL __DllLoadCommon(DID did, const char* const* pathTbl, DID user);
// Requirements first (each loaded for `did` as its auto user), then the
// module itself in the directory of its DIF. A DID already being loaded
// further up the chain (a circular requirement) fails with
// DLLERR_DIF_DEPENDENCIES and leaves nothing loaded.
BOOL __DllLoadOrExecute(DID did, const char* const* pathTbl, DID user, BOOL bLoad, BOOL bAuto,
                        DllDispatchStub* pStub);
BOOL __DllLoadOrExecuteSingle(DID did, const char* szDir, DID user, const DidEList* pReq,
                              BOOL bLoad, BOOL bAuto, BOOL bBuiltInNoDIF, DllDispatchStub* pStub);
BOOL __DllFreeOrExit(DID did, DID user, BOOL bFree, BOOL bAuto, BOOL bRecursive, BOOL bLoader);
// The manager's EV_REQUEST: releases a zombie's memory and deletes its entry.
BOOL __DllClearZombie(WmState* pState, WmEvent* pEvent);
// Modules of the requirement chain being loaded now (tests).
int __DllGetLoadDepth();

// ---- Executable checks (DllElf.cpp) ---------------------------------------------------------
// One section of a module file as its header gives it.
struct DllElfSection {
  BOOL present;
  int index;  // in the section header table
  UINT32 type;
  UINT32 addr;    // link address
  UINT32 offset;  // file offset (sections with contents)
  UINT32 size;
};

// What the loader keeps of a module file once it passed the checks: every
// value read from the file, so nothing is read from it again after the
// zero-initialised area was cleared.
struct DllElfImage {
  UINT32 fileSize;
  UINT32 entry;      // e_entry
  UINT32 phOffset;   // p_offset of the first program header
  UINT32 phVaddr;    // p_vaddr of the first program header
  UINT32 origStart;  // link address of file offset 0 ("ER_RO" address less its offset)
  DllElfSection ro;  // "ER_RO"
  DllElfSection rw;  // "ER_RW"
  DllElfSection zi;  // "ZI"
};

constexpr UINT32 DLL_ELF_HEADER_SIZE = 52;
constexpr UINT32 DLL_ELF_PHDR_SIZE = 32;
constexpr UINT32 DLL_ELF_SHDR_SIZE = 40;
constexpr UINT32 DLL_ELF_SHT_NOBITS = 8;
constexpr UINT16 DLL_ELF_ET_EXEC = 2;
constexpr UINT16 DLL_ELF_EM_ARM = 40;

// The header tests in the loader's order (each with its own last error),
// then every header field against the file: the class and byte order, the
// table offsets, entry sizes and counts, the first program header. FALSE
// with the test's last error and "__DllCheckElfHeader: returns FALSE (Last
// error = %#x)\n". Reads nothing outside pFile[0..size).
BOOL __DllCheckElfHeader(const UINT8* pFile, UINT32 size);
// After the header passed: the section-name table and every section against
// the file, then "ER_RO" (required, DLLERR_ELF_NO_ER_RO), "ER_RW" and "ZI"
// into *pImage.
BOOL __DllSetPointers(const UINT8* pFile, UINT32 size, DllElfImage* pImage);
// "ZI" after "ER_RW" (its address not below the size of "ER_RW") and inside
// the image mapped at imageStart (file size + ZI size bytes); FALSE with
// DLLERR_ELF_ZI_ADDR.
BOOL __DllCheckZiPlace(const DllElfImage* pImage, UINT32 imageStart);

// ---- Module files (DllFiles.cpp) --------------------------------------------------------------
// The first directory of pathTbl holding "DLL%08X.DLL" (bDLL) or
// "DIF%08X.DIF" of `did`, compared case-sensitively, folders skipped.
BOOL __DllFindDllNDifFile(DID did, const char* const* pathTbl, BOOL bDLL, int* pIdx, char* szName);

// ---- Module files and the module window (DllModule.cpp) -------------------------------------
constexpr UINT32 NIMB_VIRTUAL_WEBKIT_START_ADDR = 0x0E000000u;  // the module window
constexpr UINT32 NIMB_VIRTUAL_WEBKIT_SIZE = 0x1000000u;         // 16 MB
constexpr UINT32 DLL_READ_PIECE_SIZE = 0x100000u;               // 1 MB per read

BOOL __DllMemMapNCallInit(const char* szFileName, DID did, DllLoadedInfo* pInfo);
// The same for an image already in the module window (aStart its host
// start): the image's bytes are verified against the signature file beside
// the module's file in the module directories (a module file nobody signed
// for this DID, or bytes that differ from what was signed, never run:
// DLLERR_SIGNATURE), then the executable checks and the set-up.
BOOL __DllMemMapNCallInitEx(ULONG aStart, UINT32 size, DID did, DllLoadedInfo* pInfo);
BOOL __DllUnloadDllMem(DllLoadedInfo* pInfo);
// Reads the whole module file into a new heap block (size rounded up to
// 64 KB, 1 MB per read). FALSE with the last error, nothing left allocated.
BOOL __DllCopyFile2Mem(const char* szFileName, UINT8** ppStart, UINT32* pSize);
// Number of reads the last __DllCopyFile2Mem made and the size of each (tests).
int __DllGetLastReadPieces(UINT32* pSizes, int max);
// The host entry registered for `did`, or NULL.
DllHostEntry __DllFindHostEntry(DID did);

// ---- Pseudo DLLs of the image (DllBuiltIn.cpp) ---------------------------------------------
BOOL __DllGetLoadedInfoOfPseudoDllInTarget(DID did, DllLoadedInfo* pInfo);

// ---- Signatures (DllSignature.cpp) -------------------------------------------------------------
// Checks the signature file of a module file (same directory and name, the
// extension ".SIG") against the key built into the image: the signed
// digest must name `did` and the file's exact size and SHA-256. FALSE with
// DLLERR_SIGNATURE (or the file error) when it does not verify.
BOOL __DllVerifyModuleSignature(const char* szModuleFile, DID did, const UINT8* pFile, UINT32 size);
