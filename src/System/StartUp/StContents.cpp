// The folder walks of the start-up: the recursive content size of a folder,
// the default-contents size file "/DefaultContentsSize.ini" that the
// factory path writes through the registry, the recursive emptying of a
// folder and the recursive folder copy.
//
// Every walk joins the folder path and an entry name into a 256-byte buffer
// with __OemBmJoinPath, which refuses a path that would not fit: the walk
// then stops with FALSE and the last error FMERR_TOO_LONG_PATH instead of
// writing past its buffer. Relies on the file manager, the registry, the
// memory manager and the system base.
#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "Registry.h"
#include "StInternal.h"

namespace {

constexpr int ST_PATH_BUF = 256;

const char* const kDefaultContentFolders[] = {"/Exe", "/Media", "/SystemFS/Media", "/SystemFS/Exe",
                                              "/User/Mass/Java"};

BOOL IsDotEntry(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

void CloseChecked(HDir hDir) { CHECK_TEXT(FmCloseDir(hDir), "FmCloseDir(hDir)"); }

// Walks the entries of `szFolder` but "." and "..", handing each with its
// full path to `visit`. Stops with FALSE when the folder does not open, at
// a path too long for the buffer (reported under the caller's name `who`)
// and at the first visit that fails, whose last error is kept over the
// closing of the folder.
template <typename Visit>
BOOL WalkFolder(const char* who, const char* szFolder, Visit visit) {
  HDir hDir = FmOpenDir(szFolder);
  if (hDir == INVALID_HOBJ) return FALSE;
  FmDirEntry entry;
  char path[ST_PATH_BUF];
  while (FmReadDir(hDir, &entry)) {
    if (IsDotEntry(entry.szName)) continue;
    if (!__OemBmJoinPath(path, sizeof(path), szFolder, entry.szName)) {
      SysDebugPrintf(ST_CODE, "%s: path of \"%s\" in \"%s\" too long\n", who, entry.szName,
                     szFolder);
      FmCloseDir(hDir);
      SysSetLastError(ST_ERR_PATH_TOO_LONG);
      return FALSE;
    }
    if (!visit(entry, static_cast<const char*>(path))) {
      UINT32 err = SysGetLastError();
      FmCloseDir(hDir);
      SysSetLastError(err);
      return FALSE;
    }
  }
  CloseChecked(hDir);
  return TRUE;
}

}  // namespace

BOOL __OemBmJoinPath(char* pBuf, UINT32 bufSize, const char* szFolder, const char* szName) {
  if (!REQUIRE(pBuf != NULL && bufSize > 0 && szFolder != NULL && szName != NULL)) return FALSE;
  size_t folderLen = std::strlen(szFolder);
  size_t nameLen = std::strlen(szName);
  BOOL slash = folderLen == 0 || szFolder[folderLen - 1] != '/';
  size_t need = folderLen + (slash ? 1 : 0) + nameLen + 1;
  if (need > bufSize) {
    pBuf[0] = 0;
    SysSetLastError(ST_ERR_PATH_TOO_LONG);
    return FALSE;
  }
  std::memcpy(pBuf, szFolder, folderLen);
  size_t at = folderLen;
  if (slash) pBuf[at++] = '/';
  std::memcpy(pBuf + at, szName, nameLen + 1);
  return TRUE;
}

BOOL __OemBmGetSizeOfContents(const char* szFolder, UINT64* pTotal) {
  if (!REQUIRE(szFolder != NULL && pTotal != NULL)) return FALSE;
  *pTotal = 0;
  return WalkFolder(
      "__RbmCHGetSizeOfContents", szFolder,
      [pTotal](const FmDirEntry& entry, const char* path) -> BOOL {
        if (entry.type == FM_FILE_TYPE) {
          *pTotal += entry.fileSize;
          return TRUE;
        }
        if (entry.type == FM_DIR_TYPE) {
          UINT64 sub = 0;
          if (!__OemBmGetSizeOfContents(path, &sub)) {
            SysDebugPrintf(ST_CODE, "__RbmCHGetSizeOfContents: from \"%s\" sub Dir Check Failed\n",
                           path);
            return FALSE;
          }
          *pTotal += sub;
          return TRUE;
        }
        SysDebugPrintf(ST_CODE,
                       "__RbmCHGetSizeOfContents : UnExpected Dir Entry Type(%d). Aborted\n",
                       (int)entry.type);
        SysSetLastError(ST_ERR_UNEXPECTED_ENTRY);
        return FALSE;
      });
}

BOOL __OemBmMakeDefaultSizeINI() {
  HReg h = RegLoad(ST_DEFAULT_SIZE_INI, REG_LOAD_WRITE);
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(ST_CODE, "OrvelTask: DefaultContents Size Registry Creation Fail.\n");
    return FALSE;
  }
  for (const char* folder : kDefaultContentFolders) {
    UINT64 total = 0;
    __OemBmGetSizeOfContents(folder, &total);
    SysDebugPrintf(ST_CODE, "__RbmCHGetDefaultContentsSize : %s  Size=%lu\n", folder, (ULONG)total);
    char digits[24];
    int n = std::snprintf(digits, sizeof(digits), "%llu", (unsigned long long)total);
    char* value = static_cast<char*>(MemAlloc((UINT32)n + 1));
    // Every failure unloads the file, so the registry handle is not lost.
    if (value == nullptr) {
      RegUnload(h);
      return FALSE;
    }
    std::memcpy(value, digits, (size_t)n + 1);
    BOOL ok = RegSetString(h, folder, folder, value);
    MemFree(value);
    if (!ok) {
      SysDebugPrintf(ST_CODE, "OrvelTask: DefaultContents Size Registry Creation Fail.\n");
      RegUnload(h);
      return FALSE;
    }
  }
  if (!RegFlush(h)) {
    SysDebugPrintf(ST_CODE, "OrvelTask: DefaultContents Size Registry Flush Fail.\n");
    RegUnload(h);
    return FALSE;
  }
  if (!RegUnload(h)) {
    SysDebugPrintf(ST_CODE, "OrvelTask: DefaultContents Size Registry Unload Fail.\n");
    return FALSE;
  }
  return TRUE;
}

BOOL __OemBmRemoveDirInternal(const char* szFolder) {
  if (!REQUIRE(szFolder != NULL)) return FALSE;
  return WalkFolder(
      "__OemBmRemoveDirInternal", szFolder, [](const FmDirEntry& entry, const char* path) -> BOOL {
        if (entry.type == FM_DIR_TYPE) {
          if (!__OemBmRemoveDirInternal(path)) {
            SysDebugPrintf(ST_CODE,
                           "__OemBmRemoveDirInternal: remove sub files & dirs of \"%s\" directory "
                           "failed\n",
                           path);
            return FALSE;
          }
          if (!FmRemoveDir(path)) {
            SysDebugPrintf(ST_CODE,
                           "__OemBmRemoveDirInternal: remove \"%s\" directory failed. Last "
                           "Error(%d)\n",
                           path, (int)SysGetLastError());
            return FALSE;
          }
          return TRUE;
        }
        if (entry.type == FM_FILE_TYPE) {
          if (!FmRemoveFile(path)) {
            SysDebugPrintf(ST_CODE,
                           "__OemBmRemoveDirInternal: remove \"%s\" file failed. Last Error(%d)\n",
                           path, (int)SysGetLastError());
            return FALSE;
          }
          return TRUE;
        }
        SysDebugPrintf(ST_CODE,
                       "__OemBmRemoveDirInternal : UnExpected Dir Entry Type(%d). Aborted\n",
                       (int)entry.type);
        SysSetLastError(ST_ERR_UNEXPECTED_ENTRY);
        return FALSE;
      });
}

BOOL __OemBmXCopy(const char* szSource, const char* szTarget) {
  if (!REQUIRE(szSource != NULL && szTarget != NULL)) return FALSE;
  FmCreateDir(szTarget);
  HDir hDir = FmOpenDir(szSource);
  if (hDir == INVALID_HOBJ) return FALSE;
  FmDirEntry entry;
  char from[ST_PATH_BUF];
  char to[ST_PATH_BUF];
  BOOL ok = TRUE;
  while (ok && FmReadDir(hDir, &entry)) {
    if (IsDotEntry(entry.szName)) continue;
    if (!__OemBmJoinPath(from, sizeof(from), szSource, entry.szName) ||
        !__OemBmJoinPath(to, sizeof(to), szTarget, entry.szName)) {
      ok = FALSE;
      break;
    }
    if (entry.type == FM_DIR_TYPE)
      ok = __OemBmXCopy(from, to);
    else
      ok = FmCopyFile(from, to, FALSE);
  }
  UINT32 err = SysGetLastError();
  FmCloseDir(hDir);
  if (!ok) SysSetLastError(err);
  return ok;
}
