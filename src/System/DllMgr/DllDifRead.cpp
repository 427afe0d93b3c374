// Reading a module information file and the reader's public calls: the
// whole file into one heap block, the parse into a new DllDifInfo, freeing a
// parsed record with its requirement lists, and the static requirements of
// a module as a list of DIDs for the loader.
//
// Relies on: the file manager (open, attributes, read, close), the traced
// heap, the system base (last error, debug print, reports) and the parser of
// DllDifParse.cpp.
#include <cstring>

#include "DllDifInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"

namespace {

void FreeRequireList(DllDifRequire* p) {
  while (p != nullptr) {
    DllDifRequire* next = p->pNext;
    MemFree(p);
    p = next;
  }
}

}  // namespace

int __DllGetStrDIF(const char* szFileName, char** ppszText) {
  if (!REQUIRE(szFileName != NULL && ppszText != NULL)) return 0;
  *ppszText = nullptr;
  HFile hFile = FmOpenFile(szFileName, FM_READ);
  if (hFile == INVALID_HOBJ) {
    SysSetLastError(DLLERR_FILE_OPEN);
    return 0;
  }
  FmFileAttribute attr;
  if (!FmGetFileAttributes(szFileName, &attr)) {
    FmCloseFile(hFile);
    SysSetLastError(DLLERR_DIF_READ);
    return 0;
  }
  if (attr.fileSize == 0) {
    FmCloseFile(hFile);
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetStrDIF: Invalid File[%s] size(%d).\n", szFileName,
                   static_cast<int>(attr.fileSize));
    SysSetLastError(DLLERR_FILE_SIZE_ZERO);
    return 0;
  }
  // No information file comes near the file manager's largest single read;
  // one that does is not a text this reader accepts.
  if (attr.fileSize > FM_READ_WRITE_BUFFER_MAX) {
    FmCloseFile(hFile);
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetStrDIF: File[%s] Read Error.\n", szFileName);
    SysSetLastError(DLLERR_DIF_READ);
    return 0;
  }
  char* pText = static_cast<char*>(MemCalloc(1, attr.fileSize + 1));
  if (pText == nullptr) {
    FmCloseFile(hFile);
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetStrDIF: MemAlloc Error[%s].\n", szFileName);
    SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // At most the size read from the attributes: the last byte of the block
  // stays the terminator even when the file grew since.
  UINT32 count = 0;
  BOOL ok = FmReadFile(hFile, pText, attr.fileSize, &count);
  FmCloseFile(hFile);
  if (!ok) {
    MemFree(pText);
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetStrDIF: File[%s] Read Error.\n", szFileName);
    SysSetLastError(DLLERR_DIF_READ);
    return 0;
  }
  if (count == 0) {
    MemFree(pText);
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetStrDIF: File[%s] size is zero(%d).\n", szFileName,
                   static_cast<int>(count));
    SysSetLastError(DLLERR_DIF_READ);
    return 0;
  }
  pText[count] = '\0';
  *ppszText = pText;
  return static_cast<int>(count);
}

BOOL DllParseDIF(const char* szFileName, DllDifInfo** ppDifInfo) {
  if (!REQUIRE(ppDifInfo != NULL)) return FALSE;
  *ppDifInfo = nullptr;
  if (!REQUIRE(szFileName != NULL)) return FALSE;
  auto* pInfo = static_cast<DllDifInfo*>(MemCalloc(1, sizeof(DllDifInfo)));
  if (pInfo == nullptr) {
    SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  __DllSetDefaultValueDIF(pInfo);
  char* pText = nullptr;
  int length = __DllGetStrDIF(szFileName, &pText);
  if (length <= 0) {
    MemFree(pInfo);
    return FALSE;
  }
  BOOL ok = __DllProcesseFileDIF(pText, length, pInfo);
  MemFree(pText);
  if (!ok) {
    DllFreeDifInfo(pInfo);
    return FALSE;
  }
  *ppDifInfo = pInfo;
  return TRUE;
}

void DllFreeDifInfo(DllDifInfo* pDifInfo) {
  if (!REQUIRE(pDifInfo != NULL)) return;
  FreeRequireList(pDifInfo->pDynamicReq);
  FreeRequireList(pDifInfo->pStaticReq);
  MemFree(pDifInfo);
}

BOOL __DllGetAutoDids(const char* szDIF, DidEList* pAutoDids) {
  if (!REQUIRE(szDIF != NULL && pAutoDids != NULL)) return FALSE;
  if (!REQUIRE(pAutoDids->listSize == 0 && pAutoDids->pList == NULL &&
               pAutoDids->validEntries == 0))
    return FALSE;
  DllDifInfo* pInfo = nullptr;
  if (!DllParseDIF(szDIF, &pInfo)) {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetAutoDids: DllParseDIF failed\n");
    SysSetLastError(DLLERR_DIF_DEPENDENCIES);
    return FALSE;
  }
  int count = static_cast<int>(pInfo->iStaticReqCnt);
  if (count > 0) {
    DID* pList = static_cast<DID*>(MemCalloc(static_cast<size_t>(count), sizeof(DID)));
    if (pList == nullptr) {
      DllFreeDifInfo(pInfo);
      SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    int i = 0;
    for (const DllDifRequire* p = pInfo->pStaticReq; p != nullptr && i < count; p = p->pNext) {
      const DID did = static_cast<DID>(p->did);
      // No module has the invalid id: a file that requires it cannot be met.
      if (did == INVALID_DID) {
        MemFree(pList);
        DllFreeDifInfo(pInfo);
        SysDebugPrintf(DLL_DBG_DIF, "__DllGetAutoDids: invalid DID %#x required\n",
                       static_cast<unsigned>(did));
        SysSetLastError(DLLERR_DIF_DEPENDENCIES);
        return FALSE;
      }
      // A module named twice is needed once: loaded and freed twice for the
      // same user, it would be ended twice.
      bool seen = false;
      for (int j = 0; j < i && !seen; ++j) seen = pList[j] == did;
      if (!seen) pList[i++] = did;
    }
    pAutoDids->pList = pList;
    pAutoDids->listSize = count;
    pAutoDids->validEntries = i;
  }
  DllFreeDifInfo(pInfo);
  return TRUE;
}
