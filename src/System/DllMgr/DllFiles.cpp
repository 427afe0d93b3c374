// Module files of the DLL manager: the module directories, the search for a
// module's file or information file by name, and the manager's file
// utilities (file size, whole-file read, file copy, the consistency check
// of the module directories).
//
// Relies on: the file manager (files and directories), the information-file
// reader, the traced heap and the system base.
#include <cstdio>
#include <cstring>

#include "DllDif.h"
#include "DllMgrInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"

const char* const gszBuiltInPath = "/System/Exe/Orvel/BuiltInApp";
const char* const gSysDllPathTbl[] = {"/System/Exe/Orvel/BuiltInApp", "/User/Exe/Orvel/App",
                                      "/User/Exe/Orvel/Lib",          "/System/Exe/Orvel/App",
                                      "/System/Exe/Orvel/Lib",        nullptr};
const char* const gSysOrdDllPathTbl[] = {"/User/Exe/Orvel/App", "/User/Exe/Orvel/Lib",
                                         "/System/Exe/Orvel/App", "/System/Exe/Orvel/Lib", nullptr};

namespace {

constexpr int kNameLen = 15;         // "DIF01234567.DIF"
constexpr UINT32 kCopyPiece = 1000;  // DllCopyFile's piece

void NameOf(DID did, BOOL bDLL, char* szName) {
  std::snprintf(szName, 16, bDLL ? "DLL%08X.DLL" : "DIF%08X.DIF", static_cast<unsigned>(did));
}

// The DID of a file name "DIF%08X.DIF" (15 characters, eight upper-case
// hexadecimal digits); FALSE for any other name.
BOOL DifNameToDid(const char* szName, DID* pDid) {
  if (std::strlen(szName) != kNameLen || std::strncmp(szName, "DIF", 3) != 0 ||
      std::strcmp(szName + 11, ".DIF") != 0)
    return FALSE;
  UINT32 v = 0;
  for (int i = 3; i < 11; ++i) {
    char c = szName[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return FALSE;
    v = v << 4 | static_cast<UINT32>(d);
  }
  *pDid = static_cast<DID>(v);
  return TRUE;
}

BOOL FileIn(const char* szDir, const char* szName) {
  char path[DLL_PATH_LEN_MAX];
  int n = std::snprintf(path, sizeof path, "%s/%s", szDir, szName);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return FALSE;
  FmFileAttribute attr;
  return FmGetFileAttributes(path, &attr) && !(attr.attribute & FM_ATTRIBUTE_DIR);
}

BOOL DifTypeOf(const char* szDir, const char* szName, UINT32* pType) {
  char path[DLL_PATH_LEN_MAX];
  int n = std::snprintf(path, sizeof path, "%s/%s", szDir, szName);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return FALSE;
  DllDifInfo* p = nullptr;
  if (!DllParseDIF(path, &p)) return FALSE;
  *pType = p->dllType;
  DllFreeDifInfo(p);
  return TRUE;
}

void CloseDir(HDir h) { CHECK_TEXT(FmCloseDir(h), "FmCloseDir(hDir)"); }

BOOL Violation(HDir h) {
  NEVER_GET_HERE();
  CloseDir(h);
  return FALSE;
}

}  // namespace

BOOL __DllFindDllNDifFile(DID did, const char* const* pathTbl, BOOL bDLL, int* pIdx, char* szName) {
  if (!REQUIRE(pathTbl != NULL)) return FALSE;
  if (!REQUIRE(pathTbl[0] != NULL)) return FALSE;
  if (!REQUIRE(pIdx != NULL)) return FALSE;
  if (!REQUIRE(szName != NULL)) return FALSE;
  char szWanted[16];
  NameOf(did, bDLL, szWanted);
  for (int i = 0; pathTbl[i] != nullptr; ++i) {
    HDir h = FmOpenDir(pathTbl[i]);
    if (h == INVALID_HOBJ) continue;
    FmDirEntry entry;
    BOOL found = FALSE;
    while (!found && FmReadDir(h, &entry)) {
      if (entry.type == FM_INVALID_TYPE || entry.type == FM_DIR_TYPE) continue;
      found = std::strcmp(entry.szName, szWanted) == 0;
    }
    CloseDir(h);
    if (found) {
      *pIdx = i;
      std::memcpy(szName, szWanted, sizeof szWanted);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL DllFindDllFile(DID did, const char* const* pathTbl, int* pIdx, char* szName) {
  return __DllFindDllNDifFile(did, pathTbl, TRUE, pIdx, szName);
}

BOOL DllFindDifFile(DID did, const char* const* pathTbl, int* pIdx, char* szName) {
  return __DllFindDllNDifFile(did, pathTbl, FALSE, pIdx, szName);
}

INT32 DllGetFileSize(const char* szFile) {
  if (!REQUIRE(szFile != NULL)) return -1;
  HFile h = FmOpenFile(szFile, FM_READ);
  INT32 size = -1;
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(DLL_DBG, "DllGetFileSize: returns -1 (szFile=\"%s\").\n", szFile);
    return -1;
  }
  if (!FmSeekFile(h, SEEK_END, 0)) {
    SysSetLastError(DLLERR_FILE_SEEK);
  } else {
    size = FmTellFile(h);
    if (size < 0) {
      SysSetLastError(DLLERR_FILE_TELL);
      size = -1;
    }
  }
  FmCloseFile(h);
  if (size < 0) SysDebugPrintf(DLL_DBG, "DllGetFileSize: returns -1 (szFile=\"%s\").\n", szFile);
  return size;
}

BOOL _DllReadDIF(const char* szDIF, char** ppBuf, UINT32* pSize) {
  if (!REQUIRE(szDIF != NULL && ppBuf != NULL)) return FALSE;
  *ppBuf = nullptr;
  char* pBuf = nullptr;
  UINT32 err = 0;
  INT32 size = DllGetFileSize(szDIF);
  HFile h = FmOpenFile(szDIF, FM_READ);
  if (h == INVALID_HOBJ) {
    err = DLLERR_FILE_OPEN;
  } else if (size <= 0) {
    err = DLLERR_FILE_SIZE_ZERO;
  } else if ((pBuf = static_cast<char*>(MemAlloc(static_cast<size_t>(size)))) == nullptr) {
    err = DLLERR_NOT_ENOUGH_MEMORY;
  } else {
    UINT32 got = 0;
    if (!FmReadFile(h, pBuf, static_cast<UINT32>(size), &got) || got != static_cast<UINT32>(size))
      err = DLLERR_DIF_READ;
  }
  if (h != INVALID_HOBJ) FmCloseFile(h);
  if (err != 0) {
    MemFree(pBuf);
    SysSetLastError(err);
    SysDebugPrintf(DLL_DBG_FAIL, "_DllReadDIF: returns FALSE (szDIF=\"%s\") (Last error=%#x).\n",
                   szDIF, static_cast<unsigned>(err));
    return FALSE;
  }
  *ppBuf = pBuf;
  if (pSize != nullptr) *pSize = static_cast<UINT32>(size);
  return TRUE;
}

BOOL DllCopyFile(const char* szDest, const char* szSrc) {
  if (!REQUIRE_TEXT(szDest != nullptr && szSrc != nullptr, "szDest != NULL && szSrc != NULL"))
    return FALSE;
  if (!REQUIRE_TEXT(std::strcmp(szDest, szSrc) != 0, "AcStrcmp(szDest, szSrc) != 0")) return FALSE;
  HFile hSrc = FmOpenFile(szSrc, FM_READ);
  HFile hDest = hSrc == INVALID_HOBJ ? INVALID_HOBJ : FmOpenFile(szDest, FM_WRITE | FM_TRUNCATE);
  BOOL ok = FALSE;
  if (hSrc == INVALID_HOBJ || hDest == INVALID_HOBJ) {
    SysSetLastError(DLLERR_FILE_OPEN);
  } else {
    UINT8 piece[kCopyPiece];
    for (;;) {
      UINT32 got = 0;
      if (!FmReadFile(hSrc, piece, sizeof piece, &got)) {
        ok = SysGetLastError() == FMERR_EOF;
        break;
      }
      if (got == 0) {
        ok = TRUE;
        break;
      }
      if (!FmWriteFile(hDest, piece, got)) break;
    }
  }
  if (hDest != INVALID_HOBJ) FmCloseFile(hDest);
  if (hSrc != INVALID_HOBJ) FmCloseFile(hSrc);
  if (!ok) {
    SysDebugPrintf(DLL_DBG_FAIL,
                   "DllCopyFile: returns FALSE (szDest=\"%s\", szSrc=\"%s\") (Last error=%#x).\n",
                   szDest, szSrc, static_cast<unsigned>(SysGetLastError()));
    return FALSE;
  }
  SysDebugPrintf(DLL_DBG, "DllCopyFile: returns TRUE (szDest=\"%s\", szSrc=\"%s\").\n", szDest,
                 szSrc);
  return TRUE;
}

BOOL __DllVerifyDirs() {
  FmDirEntry entry;
  char szDll[16];
  char szDif[16];
  // 1. The built-in directory's information files.
  HDir h = FmOpenDir(gszBuiltInPath);
  if (h != INVALID_HOBJ) {
    while (FmReadDir(h, &entry)) {
      DID did = 0;
      if (entry.type != FM_FILE_TYPE || !DifNameToDid(entry.szName, &did)) continue;
      for (const char* const* d = gSysOrdDllPathTbl; *d != nullptr; ++d)
        if (FileIn(*d, entry.szName)) {
          SysDebugPrintf(DLL_DBG_FAIL,
                         "__DllVerifyDirs: returns FALSE. The same DIF files (did=%#x) exist in "
                         "several places.\n",
                         static_cast<unsigned>(did));
          return Violation(h);
        }
      NameOf(did, TRUE, szDll);
      for (const char* const* d = gSysDllPathTbl; *d != nullptr; ++d)
        if (FileIn(*d, szDll)) {
          SysDebugPrintf(DLL_DBG_FAIL,
                         "__DllVerifyDirs: returns FALSE. DLL file is found for built-in DLL "
                         "(did=%#x).\n",
                         static_cast<unsigned>(did));
          return Violation(h);
        }
      UINT32 type = 0;
      if (!DifTypeOf(gszBuiltInPath, entry.szName, &type)) {
        SysDebugPrintf(DLL_DBG_FAIL, "__DllVerifyDirs: DllParseDIF failed (szBuf=%s)\n",
                       entry.szName);
        return Violation(h);
      }
      if (!(type & DLL_TYPE_BUILT_IN_BIT)) {
        SysDebugPrintf(DLL_DBG_FAIL,
                       "__DllVerifyDirs: DIF is in the built-in DIF directory, but DllType in DIF "
                       "file is not built-in (did=%#x, szBuf=%s).\n",
                       static_cast<unsigned>(did), entry.szName);
        return Violation(h);
      }
    }
    CloseDir(h);
  }
  // 2. The information files of the ordinary directories.
  for (const char* const* d = gSysOrdDllPathTbl; *d != nullptr; ++d) {
    h = FmOpenDir(*d);
    if (h == INVALID_HOBJ) continue;
    while (FmReadDir(h, &entry)) {
      DID did = 0;
      if (entry.type != FM_FILE_TYPE || !DifNameToDid(entry.szName, &did)) continue;
      NameOf(did, FALSE, szDif);
      NameOf(did, TRUE, szDll);
      if (!FileIn(*d, szDll)) {
        SysDebugPrintf(DLL_DBG_FAIL,
                       "__DllVerifyDirs: returns FALSE. A DIF is found, but the DLL is not found. "
                       "(did=%#x, dir=\"%s\")\n",
                       static_cast<unsigned>(did), *d);
        return Violation(h);
      }
      UINT32 type = 0;
      if (!DifTypeOf(*d, szDif, &type)) {
        SysDebugPrintf(DLL_DBG_FAIL, "__DllVerifyDirs: DllParseDIF failed (szBuf=%s)\n", szDif);
        return Violation(h);
      }
      if (type & DLL_TYPE_BUILT_IN_BIT) {
        SysDebugPrintf(DLL_DBG_FAIL,
                       "__DllVerifyDirs: DIF is not in the built-in DIF directory, but DllType in "
                       "DIF file is built-in (did=%#x, szBuf=%s).\n",
                       static_cast<unsigned>(did), szDif);
        return Violation(h);
      }
    }
    CloseDir(h);
  }
  return TRUE;
}
