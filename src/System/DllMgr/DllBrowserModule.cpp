// The browser engine module's check and start at the end of the main task's
// start order: its module file, information file and digest file in "/Exe",
// the digest file's first 32 characters compared with the digest the build
// expects, then the module executed from "/Exe".
//
// A module whose files are missing or whose digest differs is refused: it is
// not loaded, whatever the debug level. The marker "/Exe/NOMD5SUMS" skips
// the digest comparison in debug builds only. In every build the loader
// still verifies the module's signature with the key built into the image
// before any of its code runs, so the digest file guards against a wrongly
// flashed file system and the signature against a module that was changed.
//
// Relies on: the file manager (the "/Exe" files), the heap, the requests of
// the manager and the system base (reports, debug print).
#include <cstdio>
#include <cstring>

#include "DllMgrInternal.h"
#include "FileMgr.h"
#include "MemMgr.h"

#ifndef DLL_BROWSER_MODULE_MD5
#define DLL_BROWSER_MODULE_MD5 ""
#endif
#ifdef DLL_DEBUG_BUILD
constexpr BOOL kHonourOptOut = TRUE;
#else
constexpr BOOL kHonourOptOut = FALSE;
#endif

namespace {

constexpr const char* kMd5SumsFile = "/Exe/MD5SUMS";
constexpr const char* kNoMd5SumsFile = "/Exe/NOMD5SUMS";
constexpr int kDigestChars = 32;

BOOL Exists(const char* szPath) {
  FmFileAttribute attr;
  return FmGetFileAttributes(szPath, &attr);
}

// A missing file: the saved text and an assertion report.
BOOL Missing(const char* szFormat, const char* szPath) {
  _SysSaveAssertMsg(szFormat, szPath);
  ASSERT_TEXT(FALSE, "FALSE");
  return FALSE;
}

BOOL Refuse(const char* szMessage) {
  _SysSaveAssertMsg("%s", szMessage);
  ASSERT_TEXT(FALSE, "FALSE");
  return FALSE;
}

// The digest file's first 32 characters against the expected digest text;
// a position beyond the end of the file counts as differing, and each
// differing character is reported.
BOOL DigestMatches(const char* szExpected) {
  HFile h = FmOpenFile(kMd5SumsFile, FM_READ);
  if (h == INVALID_HOBJ)
    return Refuse("NimbApp.app download needed!!! Please download binary again. \n");
  INT32 len = -1;
  if (FmSeekFile(h, SEEK_END, 0)) len = FmTellFile(h);
  if (len < 0 || !FmRewindFile(h)) {
    FmCloseFile(h);
    return Refuse("webkit checksum: read checksum file failed! \n ");
  }
  char* pBuf = static_cast<char*>(MemCalloc(1, static_cast<size_t>(len) + 1));
  if (pBuf == nullptr) {
    FmCloseFile(h);
    return Refuse("webkit checksum: memalloc buffer failed! \n ");
  }
  UINT32 got = 0;
  if (len > 0 &&
      (!FmReadFile(h, pBuf, static_cast<UINT32>(len), &got) || got != static_cast<UINT32>(len))) {
    FmCloseFile(h);
    MemFree(pBuf);
    return Refuse("webkit checksum: read checksum file failed! \n ");
  }
  FmCloseFile(h);
  const size_t expectedLen = std::strlen(szExpected);
  int differing = 0;
  for (int i = 0; i < kDigestChars; ++i) {
    const BOOL inFile = i < len;
    const char want = static_cast<size_t>(i) < expectedLen ? szExpected[i] : '\0';
    if (inFile && pBuf[i] == want && want != '\0') continue;
    ++differing;
    _SysSaveAssertMsg(
        "webkit checksum: Checksum failed !!! Please flash FFS if browser build is done\n");
    ASSERT_TEXT(FALSE, "FALSE");
  }
  MemFree(pBuf);
  return differing == 0;
}

}  // namespace

BOOL _DllStartBrowserModuleEx(const char* szExpectedDigest, BOOL bHonourOptOut) {
  if (!REQUIRE(szExpectedDigest != NULL)) return FALSE;
  char szDll[DLL_PATH_LEN_MAX], szDif[DLL_PATH_LEN_MAX];
  std::snprintf(szDll, sizeof szDll, "/Exe/DLL%08X.DLL", static_cast<unsigned>(DID_BROWSER_ENGINE));
  std::snprintf(szDif, sizeof szDif, "/Exe/DIF%08X.DIF", static_cast<unsigned>(DID_BROWSER_ENGINE));
  // 1. The files.
  if (!Exists(szDll))
    return Missing("BOOT ERROR!! Please check FFS is flashed with Webkit DLL (%s)\n", szDll);
  if (!Exists(szDif))
    return Missing("BOOT ERROR!! Please check FFS is flashed with Webkit DIF (%s)\n", szDif);
  if (!Exists(kMd5SumsFile))
    return Missing("BOOT ERROR!! Checksum of Webkit binary not found reflash FFS: (%s)\n",
                   kMd5SumsFile);
  // 2. The digest, unless a debug build is told to skip it.
  const BOOL bOptOut = Exists(kNoMd5SumsFile);
  if (bOptOut && !bHonourOptOut)
    SysDebugPrintf(DLL_DBG_FAIL, "_DllStartBrowserModule: %s ignored outside debug builds\n",
                   kNoMd5SumsFile);
  if (!(bOptOut && bHonourOptOut) && !DigestMatches(szExpectedDigest)) {
    SysDebugPrintf(DLL_DBG_FAIL, "_DllStartBrowserModule: digest mismatch, %s not loaded\n", szDll);
    return FALSE;
  }
  // 3. Load and start it; the loader verifies its signature first.
  if (!__DllExecuteEx(DID_BROWSER_ENGINE, "/Exe", DID_ORVEL_BUILT_IN)) return FALSE;
  SysDebugPrintf(DLL_DBG, "OrvelTask: Webcontrol created.\n");
  return TRUE;
}

BOOL _DllStartBrowserModule() {
  return _DllStartBrowserModuleEx(DLL_BROWSER_MODULE_MD5, kHonourOptOut);
}
