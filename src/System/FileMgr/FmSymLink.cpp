// Symbolic links of the file manager: a table of up to 32 in-memory links,
// each making a path prefix (the symbol) stand for another prefix (the real
// path), kept sorted longest symbol first so the first match is the longest.
// Every path operation passes its path through _FmGetSymLink first; links
// are lost at power-off.
//
// Relies on: the memory manager (link records on the application heap), the
// OS layer (the recursive mutex "SymLinkMutex"), SysBase (reports).
#include <cstdio>
#include <cstring>

#include "FmInternal.h"
#include "MemMgr.h"
#include "OsAL.h"

namespace {
constexpr int FM_SYMLINK_MAX = 32;
constexpr size_t FM_SYMLINK_LEN_MAX = 256;
}  // namespace

struct FmSymLinkTable {
  UINT32 uSymbolNameLen;
  char szPathName[FM_FILEPATH_LEN_MAX];
  char szSymbolName[FM_FILEPATH_LEN_MAX];
};

static FmSymLinkTable* fmSymbolicLink[FM_SYMLINK_MAX];
static UINT32 uNumSymLink;
static HMutex ghSymLinkMutex = HOBJ_NOT_CREATED;

BOOL FmInitSymLink() {
  // Found by its name, as the file manager's own mutexes are: the format
  // boot initialises the links again under the same OS layer (the mutex is
  // taken over), an OS layer created afresh holds no mutex of a kept handle.
  ghSymLinkMutex = OsGetMutexByName("SymLinkMutex");
  if (ghSymLinkMutex < 0) ghSymLinkMutex = OsCreateMutexEx("SymLinkMutex", MID_FILEMGR);
  OsAcquireMutex(ghSymLinkMutex);
  for (UINT32 i = 0; i < uNumSymLink; ++i) {
    MemFree(fmSymbolicLink[i]);
    fmSymbolicLink[i] = nullptr;
  }
  uNumSymLink = 0;
  OsReleaseMutex(ghSymLinkMutex);
  return TRUE;
}

static BOOL FmGetTableIndexSymLink(const char* name, int* pIndex) {
  for (UINT32 i = 0; i < uNumSymLink; ++i) {
    const FmSymLinkTable* l = fmSymbolicLink[i];
    if (strncmp(l->szSymbolName, name, l->uSymbolNameLen) == 0) {
      *pIndex = (int)i;
      return TRUE;
    }
  }
  return FALSE;
}

static void FmPrintTable(const char* header, const char* rowFormat) {
  SysDebugPrintf(FM_DBG, "%s", header);
  for (UINT32 i = 0; i < uNumSymLink; ++i)
    SysDebugPrintf(FM_DBG, rowFormat, (int)i, fmSymbolicLink[i]->szSymbolName,
                   fmSymbolicLink[i]->szPathName);
}

void FmPrtSymLink() {
  OsAcquireMutex(ghSymLinkMutex);
  SysDebugPrintf(FM_DBG, "\n=== Contents of Symbolic Link Table ===\n");
  for (UINT32 i = 0; i < uNumSymLink; ++i)
    SysDebugPrintf(FM_DBG, "FmSymLink : Symbol[%d] : \"%s\" \t Path : \"%s\"\n", (int)i,
                   fmSymbolicLink[i]->szSymbolName, fmSymbolicLink[i]->szPathName);
  SysDebugPrintf(FM_DBG, "=== %u Symbolic Links were listed ===\n", uNumSymLink);
  OsReleaseMutex(ghSymLinkMutex);
}

BOOL _FmGetSymLink(const char* szSymbolName, char* szPathName) {
  if (!REQUIRE(szSymbolName != NULL && szSymbolName[0] != 0)) return FALSE;
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  OsAcquireMutex(ghSymLinkMutex);
  memset(szPathName, 0, FM_FILEPATH_LEN_MAX);
  const char* name = szSymbolName;
  if (strncmp(name, "/extfs", 6) == 0) name += 6;
  int index = -1;
  BOOL result = FALSE;
  if (FmGetTableIndexSymLink(name, &index)) {
    const FmSymLinkTable* l = fmSymbolicLink[index];
    if (l->szPathName[0] != '/') {
      FmPrtSymLink();
      _SysSaveAssertMsg("_FmGetSymLink : worng path or wrong symbol name is registerd. index(%d)\n",
                        index);
      ASSERT_TEXT(FALSE, "_FmGetSymLink");
      OsReleaseMutex(ghSymLinkMutex);
      snprintf(szPathName, FM_FILEPATH_LEN_MAX, "%s", name);
      return FALSE;
    }
    size_t realLen = strlen(l->szPathName);
    size_t restLen = strlen(name + l->uSymbolNameLen);
    if (realLen + restLen < (size_t)FM_FILEPATH_LEN_MAX) {
      memcpy(szPathName, l->szPathName, realLen);
      memcpy(szPathName + realLen, name + l->uSymbolNameLen, restLen + 1);
      result = TRUE;
    } else {
      // A cut resolution could name another entry: the path is used as
      // given instead, as for any resolution that cannot be made.
      SysDebugPrintf(FM_DBG_ERR, "_FmGetSymLink : resolved path of \"%s\" is too long\n", name);
      snprintf(szPathName, FM_FILEPATH_LEN_MAX, "%s", name);
    }
  } else {
    snprintf(szPathName, FM_FILEPATH_LEN_MAX, "%s", name);
  }
  OsReleaseMutex(ghSymLinkMutex);
  return result;
}

BOOL FmGetSymLinkPath(const char* szSymbolName, FmSymLinkPath* symLinkPath) {
  if (!REQUIRE(symLinkPath != NULL)) return FALSE;
  return _FmGetSymLink(szSymbolName, symLinkPath->szPathName);
}

// The checks of the two strings of a registration: the real path and the
// symbol, each with its own texts.
static BOOL FmVerifyLinkString(const char* s, BOOL bSymbol) {
  const char* fn = bSymbol ? "__FmVerifySymbolNameSymLink" : "__FmVerifySzPathSymLink";
  if (s == nullptr || s[0] == 0) {
    const char* shown = s ? s : "(null)";
    if (bSymbol)
      _SysSaveAssertMsg("__FmVerifySymbolNameSymLink : invalid path. szSymbolName(%s)\n", shown);
    else
      _SysSaveAssertMsg("__FmVerifySzPathSymLink : invalid path. szPathName(%s)\n", shown);
    ASSERT_TEXT(FALSE, fn);
    return FALSE;
  }
  size_t len = strlen(s);
  if (len > FM_SYMLINK_LEN_MAX - 1) {
    if (bSymbol)
      _SysSaveAssertMsg("__FmVerifySymbolNameSymLink : szSymbolName(\"%s\") is too long(%u). \n", s,
                        (unsigned)len);
    else
      _SysSaveAssertMsg("__FmVerifySzPathSymLink : Path name(\"%s\") is too long(%u). \n", s,
                        (unsigned)len);
    REQUIRE_TEXT(FALSE, fn);
    return FALSE;
  }
  if (s[0] != '/') {
    if (bSymbol)
      _SysSaveAssertMsg(
          "__FmVerifySymbolNameSymLink : Symbol name should be start with /. szSymbolName(\"%s\") "
          "\n",
          s);
    else
      _SysSaveAssertMsg(
          "__FmVerifySzPathSymLink : Path name should be start with /. szPathName(\"%s\") \n", s);
    REQUIRE_TEXT(FALSE, fn);
    return FALSE;
  }
  return TRUE;
}

BOOL FmCreateSymLink(const char* szPathName, const char* szSymbolName) {
  if (!FmVerifyLinkString(szPathName, FALSE)) return FALSE;
  if (!FmVerifyLinkString(szSymbolName, TRUE)) return FALSE;
  if (uNumSymLink >= (UINT32)FM_SYMLINK_MAX) {
    FmPrintTable("========Symbolic Link Table========\n", "(%d) \"%s\" -> \"%s\" \n");
    SysSetLastError(FMERR_FILE_MAX_OPEN);
    SysDebugPrintf(FM_DBG_ERR,
                   "FmCreateSymLink : Symbolic Link Table is full. szPathName(\"%s\"), "
                   "szSymbolName(\"%s\")\n",
                   szPathName, szSymbolName);
    return FALSE;
  }
  OsAcquireMutex(ghSymLinkMutex);
  for (UINT32 i = 0; i < uNumSymLink; ++i) {
    if (strcmp(fmSymbolicLink[i]->szPathName, szSymbolName) == 0) {
      _SysSaveAssertMsg(
          "FmCreateSymLink : Real path(\"%s\") can't be registered as a SymbolName(%d'th symbolic "
          "link is [SYM] \"%s\", [PATH] \"%s\")\n",
          szSymbolName, (int)i, fmSymbolicLink[i]->szSymbolName, fmSymbolicLink[i]->szPathName);
      ASSERT_TEXT(FALSE, "FmCreateSymLink");
      OsReleaseMutex(ghSymLinkMutex);
      return FALSE;
    }
  }
  int index = -1;
  if (FmGetTableIndexSymLink(szSymbolName, &index) &&
      strcmp(fmSymbolicLink[index]->szSymbolName, szSymbolName) == 0) {
    BOOL same = strcmp(fmSymbolicLink[index]->szPathName, szPathName) == 0;
    if (same) {
      SysDebugPrintf(
          FM_DBG,
          "FmCreateSymLink : This symbolic link is already registered. szPathName(\"%s\") "
          "szSymLinkPath(\"%s\") \n",
          szPathName, szSymbolName);
    } else {
      _SysSaveAssertMsg(
          "FmCreateSymLink : \"%s\" is already registered for \"%s\". It can't be linked to "
          "another path.\n",
          szSymbolName, fmSymbolicLink[index]->szPathName);
      ASSERT_TEXT(FALSE, "FmCreateSymLink");
    }
    OsReleaseMutex(ghSymLinkMutex);
    return same;
  }
  FmSymLinkTable* rec = (FmSymLinkTable*)MemAlloc(sizeof(FmSymLinkTable));
  if (rec == nullptr) {
    SysDebugPrintf(FM_DBG_ERR,
                   "__FmInsertNewSymbol : Fail to allocate memory for new Symbolic Link. [SYM] %s, "
                   "[PATH] %s\n",
                   szSymbolName, szPathName);
    SysDebugPrintf(FM_DBG_ERR,
                   "FmCreateSymLink : fail to insert new Symbol(\"%s\") to Table. "
                   "szPathName(\"%s\") \n",
                   szSymbolName, szPathName);
    OsReleaseMutex(ghSymLinkMutex);
    return FALSE;
  }
  memset(rec, 0, sizeof(*rec));
  rec->uSymbolNameLen = (UINT32)strlen(szSymbolName);
  snprintf(rec->szPathName, sizeof(rec->szPathName), "%s", szPathName);
  snprintf(rec->szSymbolName, sizeof(rec->szSymbolName), "%s", szSymbolName);
  UINT32 pos = uNumSymLink;
  for (UINT32 i = 0; i < uNumSymLink; ++i)
    if (fmSymbolicLink[i]->uSymbolNameLen < rec->uSymbolNameLen) {
      pos = i;
      break;
    }
  // The later entries move up by one; equal lengths keep registration order.
  memmove(&fmSymbolicLink[pos + 1], &fmSymbolicLink[pos],
          (uNumSymLink - pos) * sizeof(fmSymbolicLink[0]));
  fmSymbolicLink[pos] = rec;
  ++uNumSymLink;
  SysDebugPrintf(FM_DBG, "FmCreateSymLink : \"%s\" is linked to \"%s\" successfully. \n",
                 szSymbolName, szPathName);
  OsReleaseMutex(ghSymLinkMutex);
  return TRUE;
}

BOOL FmRemoveSymLink(const char* szSymbolName) {
  if (!REQUIRE(szSymbolName != NULL && szSymbolName[0] != 0)) return FALSE;
  OsAcquireMutex(ghSymLinkMutex);
  int index = -1;
  if (!FmGetTableIndexSymLink(szSymbolName, &index) ||
      strcmp(fmSymbolicLink[index]->szSymbolName, szSymbolName) != 0) {
    // The lookup is by prefix; only an entry whose symbol is exactly the
    // given one may be removed.
    index = -1;
    for (UINT32 i = 0; i < uNumSymLink; ++i)
      if (strcmp(fmSymbolicLink[i]->szSymbolName, szSymbolName) == 0) index = (int)i;
  }
  if (index < 0) {
    SysSetLastError(FMERR_INVALID_PARAM);
    SysDebugPrintf(FM_DBG_ERR,
                   "FmRemoveSymLink : \"%s\" does not exist on the symbolic link table. \n",
                   szSymbolName);
    OsReleaseMutex(ghSymLinkMutex);
    return FALSE;
  }
  if (!ASSERT_TEXT(
          uNumSymLink > 0,
          "__FmDecTableIndexSymLink : The number of symbolic link can be less than 0. \n")) {
    OsReleaseMutex(ghSymLinkMutex);
    return FALSE;
  }
  MemFree(fmSymbolicLink[index]);
  memmove(&fmSymbolicLink[index], &fmSymbolicLink[index + 1],
          (uNumSymLink - (UINT32)index - 1) * sizeof(fmSymbolicLink[0]));
  --uNumSymLink;
  fmSymbolicLink[uNumSymLink] = nullptr;
  SysDebugPrintf(FM_DBG, "FmRemoveSymLink : The Symbolic link(\"%s\") was removed successfully. \n",
                 szSymbolName);
  OsReleaseMutex(ghSymLinkMutex);
  return TRUE;
}
