// Loading a file module: the module file read into a heap copy, its
// signature verified against the key built into the image, the executable
// checked field by field against the file, the copy moved to the start of
// the 16 MB module window of the virtual heap, its zero-initialised area
// cleared there, and its entry called with the static base in force, which
// returns the module's dispatch entry. No relocation is applied: a file
// module is linked to run at the window's start. Unloading releases the
// window pages.
//
// The entry is ARM code, which this host cannot run: the loader computes
// the entry's address in the mapped image as the phone does, and then calls
// the host function that the module registered under its DID in its place
// (DllMgr.h). A module with no host entry fails to set up.
//
// Only one file module fits the window at a time; the loader keeps the
// module being loaded in this file's state and runs on the "Orvel" task.
//
// Relies on: the file manager (reading), the traced heap and the virtual
// heap (the window), the memory map (window addresses), the signature check,
// the executable checks, the OS layer's static-base stub and the system base.
#include <cstdio>
#include <cstring>

#include "DllMgrInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "OemMemMap.h"

namespace {

struct HostEntryRow {
  DID did;
  DllHostEntry entry;
};
HostEntryRow s_hostEntries[DLL_HOST_ENTRY_MAX];

// Sizes of the reads of the last module file read.
constexpr int kPieceLog = 32;
UINT32 s_pieces[kPieceLog];
int s_pieceCount = 0;

UINT32 RoundUp64K(UINT64 n) {
  return static_cast<UINT32>((n + MEM_VIRTUAL_CHUNK_SIZE - 1) &
                             ~UINT64(MEM_VIRTUAL_CHUNK_SIZE - 1));
}

void* WindowHost(UINT32 target) { return OemMemMapToHost(target); }

UINT32 ChunkOf(UINT32 target) {
  return (target - NIMB_VIRTUAL_HEAP_START_ADDR) / MEM_VIRTUAL_CHUNK_SIZE;
}

// Reserves every chunk of the module window that is neither used nor
// reserved yet: the window stays the modules' own once a module has been
// loaded, and a second load finds it reserved already (the virtual heap
// refuses to reserve a chunk twice).
void ReserveWindow() {
  const UINT32 first = ChunkOf(NIMB_VIRTUAL_WEBKIT_START_ADDR);
  const UINT32 count = NIMB_VIRTUAL_WEBKIT_SIZE / MEM_VIRTUAL_CHUNK_SIZE;
  for (UINT32 i = first; i < first + count; ++i) {
    const MemVirtualHeapInfo& c = gMemVirtualChunkTable[i];
    if (c.bUsed || c.bReserved) continue;
    const UINT32 t = NIMB_VIRTUAL_HEAP_START_ADDR + i * MEM_VIRTUAL_CHUNK_SIZE;
    ULONG r = MemVirtualReserveEx(reinterpret_cast<ULONG>(WindowHost(t)), MEM_VIRTUAL_CHUNK_SIZE);
    if (!ASSERT_TEXT(r != 0,
                     "MemVirtualReserveEx((void*)NIMB_VIRTUAL_WEBKIT_START_ADDR, "
                     "NIMB_VIRTUAL_WEBKIT_SIZE) != NULL"))
      return;
  }
}

// No chunk of [start, start + size) is mapped: the window holds no module.
BOOL WindowFree(UINT32 size) {
  const UINT32 first = ChunkOf(NIMB_VIRTUAL_WEBKIT_START_ADDR);
  for (UINT32 i = first; i < first + size / MEM_VIRTUAL_CHUNK_SIZE; ++i)
    if (gMemVirtualChunkTable[i].bUsed) return FALSE;
  return TRUE;
}

// Copies the module from the heap into the load window (its image: file size
// + ZI size).
// The heap copy is freed either way. The host start of the image, or NULL.
UINT8* CopyMem2VM(UINT8* pStart, const DllElfImage& image) {
  const UINT64 imageSize = static_cast<UINT64>(image.fileSize) + image.zi.size;
  UINT8* pImage = nullptr;
  if (imageSize <= NIMB_VIRTUAL_WEBKIT_SIZE) {
    ReserveWindow();
    const UINT32 mapped = RoundUp64K(imageSize);
    if (WindowFree(mapped)) {
      ULONG p = MemVirtualAllocEx(
          reinterpret_cast<ULONG>(WindowHost(NIMB_VIRTUAL_WEBKIT_START_ADDR)), mapped);
      pImage = reinterpret_cast<UINT8*>(p);
    }
  }
  if (pImage == nullptr) {
    MemFree(pStart);
    SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
    SysDebugPrintf(DLL_DBG_FAIL, "__DllCopyMem2VM: returns FALSE (last error = %#x).\n",
                   static_cast<unsigned>(DLLERR_NOT_ENOUGH_MEMORY));
    return nullptr;
  }
  std::memcpy(pImage, pStart, image.fileSize);
  MemFree(pStart);
  return pImage;
}

// After the checks: data, ZI clearing, entry. The window start is
// the image start: the checks placed ZI and the entry inside it.
BOOL AllocRwZiNCallInit(UINT8* pImage, const DllElfImage& image, DID did, DllLoadedInfo* pInfo) {
  const UINT32 start = NIMB_VIRTUAL_WEBKIT_START_ADDR;
  Seg rwZI = {0, 0};
  if (image.zi.present) {
    rwZI.size = image.zi.addr + image.zi.size;
    if (image.zi.size != 0) std::memset(pImage + (image.zi.addr - start), 0, image.zi.size);
  } else {
    SysDebugPrintf(DLL_DBG_LOAD,
                   "__DllAllocRwZI: ER_ZI section does not exist (This is not an error)\n");
  }

  const UINT64 entry = static_cast<UINT64>(image.entry) + start + image.phOffset -
                       static_cast<UINT64>(image.phVaddr);
  if (entry < start || entry >= static_cast<UINT64>(start) + image.fileSize) {
    SysSetLastError(DLLERR_ELF_ENTRY_OUTSIDE);
    SysDebugPrintf(DLL_DBG_FAIL,
                   "__DllAllocRwZiNCallInit: entry %#llx lies outside the image (%#x, %u bytes)\n",
                   static_cast<unsigned long long>(entry), static_cast<unsigned>(start),
                   static_cast<unsigned>(image.fileSize));
    return FALSE;
  }
  DllHostEntry hostEntry = __DllFindHostEntry(did);
  if (hostEntry == nullptr) {
    SysDebugPrintf(DLL_DBG_FAIL,
                   "__DllAllocRwZiNCallInit: no host code stands for the entry %#x of DLL %#x\n",
                   static_cast<unsigned>(entry), static_cast<unsigned>(did));
    return FALSE;
  }
  const ULONG result = StubDllBaseInit(reinterpret_cast<ULONG>(pDllBaseEcomFactory),
                                       static_cast<ULONG>(did), hostEntry, rwZI.start);
  SysDebugPrintf(DLL_DBG_LOAD, "__DllAllocRwZiNCallInit: StubDllBaseInit returned %#x\n",
                 static_cast<unsigned>(result));
  if (result == 0) return FALSE;
  pInfo->elf = {start, static_cast<UINT32>(image.fileSize + image.zi.size)};
  pInfo->rwZI = rwZI;
  pInfo->valid = TRUE;
  pInfo->bBuiltIn = FALSE;
  pInfo->pDispatch = reinterpret_cast<EcomDispatch>(result);
  return TRUE;
}

// The checks of an image in memory: FALSE with the overall last error.
BOOL CheckImage(const UINT8* p, UINT32 size, DllElfImage* pImage) {
  if (!__DllCheckElfHeader(p, size)) {
    SysSetLastError(DLLERR_ELF_CHECK);
    return FALSE;
  }
  if (!__DllSetPointers(p, size, pImage)) {
    SysSetLastError(DLLERR_SETUP_MODULE);
    return FALSE;
  }
  return __DllCheckZiPlace(pImage, NIMB_VIRTUAL_WEBKIT_START_ADDR);
}

}  // namespace

// ---- Host entries ------------------------------------------------------------------------

BOOL _DllRegisterHostEntry(DID did, DllHostEntry entry) {
  if (!REQUIRE(did != INVALID_DID && did != DID_ORVEL_BUILT_IN && entry != NULL)) return FALSE;
  if (__DllFindHostEntry(did) != nullptr) return FALSE;
  for (HostEntryRow& r : s_hostEntries)
    if (r.entry == nullptr) {
      r = {did, entry};
      return TRUE;
    }
  return FALSE;
}

void _DllUnregisterHostEntry(DID did) {
  for (HostEntryRow& r : s_hostEntries)
    if (r.entry != nullptr && r.did == did) r = {0, nullptr};
}

DllHostEntry __DllFindHostEntry(DID did) {
  for (const HostEntryRow& r : s_hostEntries)
    if (r.entry != nullptr && r.did == did) return r.entry;
  return nullptr;
}

// ---- Loading -----------------------------------------------------------------------------

int __DllGetLastReadPieces(UINT32* pSizes, int max) {
  for (int i = 0; i < s_pieceCount && i < max; ++i) pSizes[i] = s_pieces[i];
  return s_pieceCount;
}

BOOL __DllCopyFile2Mem(const char* szFileName, UINT8** ppStart, UINT32* pSize) {
  if (!REQUIRE(szFileName != NULL && ppStart != NULL && pSize != NULL)) return FALSE;
  *ppStart = nullptr;
  *pSize = 0;
  s_pieceCount = 0;
  HFile h = FmOpenFile(szFileName, FM_READ);
  if (h == INVALID_HOBJ) {
    SysSetLastError(DLLERR_FILE_OPEN);
    SysDebugPrintf(DLL_DBG_FAIL, "__DllCopyFile2Mem: returns FALSE (last error = %#x).\n",
                   static_cast<unsigned>(DLLERR_FILE_OPEN));
    return FALSE;
  }
  UINT32 err = 0;
  UINT8* pStart = nullptr;
  INT32 size = -1;
  if (!FmSeekFile(h, SEEK_END, 0) || (size = FmTellFile(h)) <= 0 || !FmRewindFile(h)) {
    err = DLLERR_READ_MODULE_FILE;
  } else if (static_cast<UINT32>(size) > NIMB_VIRTUAL_WEBKIT_SIZE) {
    // Larger than the module window: it can never be mapped.
    err = DLLERR_NOT_ENOUGH_MEMORY;
  } else if ((pStart = static_cast<UINT8*>(MemAlloc(RoundUp64K(static_cast<UINT32>(size))))) ==
             nullptr) {
    err = DLLERR_NOT_ENOUGH_MEMORY;
  } else {
    SYS_CHECK_AS_(ASSERTION_ENSURE, "ASSERTION_ENSURE",
                  reinterpret_cast<uintptr_t>(pStart) % 4 == 0, "(unsigned int)pStart % 4 == 0");
    UINT32 done = 0;
    const UINT32 total = static_cast<UINT32>(size);
    while (err == 0 && done < total) {
      const UINT32 piece = total - done > DLL_READ_PIECE_SIZE ? DLL_READ_PIECE_SIZE : total - done;
      UINT32 got = 0;
      if (s_pieceCount < kPieceLog) s_pieces[s_pieceCount++] = piece;
      if (!FmReadFile(h, pStart + done, piece, &got) || got != piece) {
        SysDebugPrintf(DLL_DBG_FAIL, "__DllCopyFile2Mem: read length is wrong.\n");
        err = DLLERR_READ_MODULE_FILE;
      }
      done += got;
    }
  }
  FmCloseFile(h);
  if (err != 0) {
    MemFree(pStart);
    SysSetLastError(err);
    SysDebugPrintf(DLL_DBG_FAIL, "__DllCopyFile2Mem: returns FALSE (last error = %#x).\n",
                   static_cast<unsigned>(err));
    return FALSE;
  }
  *ppStart = pStart;
  *pSize = static_cast<UINT32>(size);
  return TRUE;
}

BOOL __DllMemMapNCallInit(const char* szFileName, DID did, DllLoadedInfo* pInfo) {
  if (!REQUIRE(szFileName != NULL && pInfo != NULL)) return FALSE;
  std::memset(pInfo, 0, sizeof *pInfo);
  UINT8* pStart = nullptr;
  UINT32 size = 0;
  // 1. The file, its signature, its executable checks (all on the copy that
  // is then mapped).
  if (!__DllCopyFile2Mem(szFileName, &pStart, &size)) return FALSE;
  DllElfImage image;
  if (!__DllVerifyModuleSignature(szFileName, did, pStart, size) ||
      !CheckImage(pStart, size, &image)) {
    MemFree(pStart);
    return FALSE;
  }
  // 2. Into the window.
  UINT8* pImage = CopyMem2VM(pStart, image);
  if (pImage == nullptr) return FALSE;
  // 3. Set up and call the entry.
  if (!AllocRwZiNCallInit(pImage, image, did, pInfo)) {
    if (SysGetLastError() != DLLERR_NOT_ENOUGH_MEMORY) SysSetLastError(DLLERR_SETUP_MODULE);
    MemVirtualFree(reinterpret_cast<ULONG>(pImage));
    ReserveWindow();
    std::memset(pInfo, 0, sizeof *pInfo);
    return FALSE;
  }
  SysDebugPrintf(DLL_DBG_LOAD, "__DllMemMapNCallInit: DLL %#x (%s) loaded, %u bytes\n",
                 static_cast<unsigned>(did), szFileName, static_cast<unsigned>(size));
  return TRUE;
}

BOOL __DllMemMapNCallInitEx(ULONG aStart, UINT32 size, DID did, DllLoadedInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  if (!REQUIRE(aStart == reinterpret_cast<ULONG>(WindowHost(NIMB_VIRTUAL_WEBKIT_START_ADDR)) &&
               size > 0 && size <= NIMB_VIRTUAL_WEBKIT_SIZE))
    return FALSE;
  std::memset(pInfo, 0, sizeof *pInfo);
  UINT8* pImage = reinterpret_cast<UINT8*>(aStart);
  // The image runs only when it is a module file the image's key signed:
  // the bytes in the window are checked against the signature beside the
  // module's file in the module directories, as a load from the file is.
  int idx = -1;
  char szName[16];
  char szDll[DLL_PATH_LEN_MAX];
  if (!DllFindDllFile(did, gSysDllPathTbl, &idx, szName) ||
      std::snprintf(szDll, sizeof szDll, "%s/%s", gSysDllPathTbl[idx], szName) >=
          static_cast<int>(sizeof szDll)) {
    SysSetLastError(DLLERR_SIGNATURE);
    SysDebugPrintf(DLL_DBG_FAIL,
                   "__DllMemMapNCallInitEx: DLL(DID=%#x) refused: no module file to verify the "
                   "image against\n",
                   static_cast<unsigned>(did));
    return FALSE;
  }
  if (!__DllVerifyModuleSignature(szDll, did, pImage, size)) return FALSE;
  DllElfImage image;
  if (!CheckImage(pImage, size, &image)) return FALSE;
  if (!AllocRwZiNCallInit(pImage, image, did, pInfo)) {
    SysSetLastError(DLLERR_SETUP_MODULE);
    std::memset(pInfo, 0, sizeof *pInfo);
    return FALSE;
  }
  return TRUE;
}

BOOL __DllUnloadDllMem(DllLoadedInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  if (!REQUIRE(pInfo->valid)) return FALSE;
  if (!REQUIRE(pInfo->elf.start)) return FALSE;
  BOOL ok = MemVirtualFree(reinterpret_cast<ULONG>(WindowHost(pInfo->elf.start)));
  if (pInfo->rwZI.start != 0)
    MemFree(reinterpret_cast<void*>(static_cast<uintptr_t>(pInfo->rwZI.start)));
  // Freeing a region ends the reservation of its chunks: the window is the
  // modules' own again as a whole.
  ReserveWindow();
  return ok;
}
