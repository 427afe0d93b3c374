// Path rules of the file manager: the well-formedness check of a path
// (absolute, single separators, reserved and forbidden names, name and path
// lengths, UTF-8, depth, no "." or ".." component), the name verification
// that collects findings as bits, the protected backup folder, the
// root-folder table, resolution of a path to the volume with the longest
// matching mount directory, the removed card rule, the lower-case UCS-2
// form used for comparisons, and the name and extension functions.
//
// Relies on: the component's mount table (read under the file-manager
// mutex, so a concurrent mount or unmount is seen whole or not at all),
// the symbolic links, SysBase (reports, last error, exception state) and
// AnsiC (case-insensitive compare, case mapping).
#include <cstdio>
#include <cstring>

#include "AcString.h"
#include "AcWctype.h"
#include "FmInternal.h"

BOOL bSystemFsWriteProtection = TRUE;

namespace {
const char* const szReservedWords[] = {
    "CON",  "PRN",  "NUL",  "AUX",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
const char* const kRootFolders[] = {
    "/DB",       "/DB2",      "/Debug",    "/Exe",      "/FS",           "/Media",
    "/Mount",    "/NV",       "/Registry", "/Security", "/System",       "/SystemQVX",
    "/SystemFS", "/User",     "/err",      "/nvm",      "/pdp_profiles", "/PreConfiguration",
    "/Brew",     "/LocalTemp"};
const char kForbidden[] = "\n\r\"*:<>?\\|";
const char* const kCardDir = "/Mount/Mmc";
constexpr size_t kCardDirLen = 10;

bool IsForbidden(char c) { return c != 0 && strchr(kForbidden, c) != nullptr; }

// The last component of a path (for a directory ending in "/", the one
// before the trailing "/", which it keeps). Returns its start; *pLen is its
// length without a trailing "/".
const char* LastComponent(const char* path, FmEntryType type, size_t* pLen, bool* pEmpty) {
  size_t len = strlen(path);
  const char* slash = strrchr(path, '/');
  const char* last = slash + 1;
  *pEmpty = false;
  if (*last == 0) {
    if (type != FM_DIR_TYPE || len < 2) {
      *pEmpty = true;
      *pLen = 0;
      return last;
    }
    const char* p = slash - 1;
    while (p > path && *p != '/') --p;
    *pLen = (size_t)(slash - (p + 1));
    if (*pLen == 0) *pEmpty = true;
    return p + 1;
  }
  *pLen = strlen(last);
  return last;
}

bool IsReservedName(const char* name, size_t len) {
  for (const char* w : szReservedWords)
    if (strlen(w) == len && AcStrnicmp(name, w, len) == 0) return true;
  return false;
}
}  // namespace

// ---- Text conversion ------------------------------------------------------------------------
// Decodes one character of at most three bytes (what UCS-2 can hold) into
// *pc: its byte length, or 0 when the bytes are malformed or need more.
static int DecodeUtf8(const UINT8* p, UINT32* pc) {
  if (p[0] < 0x80) {
    *pc = p[0];
    return 1;
  }
  if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
    *pc = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    return *pc < 0x80 ? 0 : 2;
  }
  if ((p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
    *pc = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    return *pc < 0x800 || (*pc >= 0xD800 && *pc <= 0xDFFF) ? 0 : 3;
  }
  return 0;
}

// True when the text decodes whole into UCS-2.
static bool IsUcs2Text(const char* utf8) {
  UINT32 c;
  for (const UINT8* p = (const UINT8*)utf8; *p;) {
    int k = DecodeUtf8(p, &c);
    if (k == 0) return false;
    p += k;
  }
  return true;
}

int __FmUtf8ToUcs2(const char* utf8, WCHAR* out, int outUnits) {
  const UINT8* p = (const UINT8*)utf8;
  int n = 0;
  if (outUnits <= 0) return -1;
  while (*p) {
    UINT32 c;
    int k = DecodeUtf8(p, &c);
    if (k == 0) break;  // a sequence UCS-2 cannot hold, or malformed
    if (n >= outUnits - 1) {
      out[n] = 0;
      return -1;
    }
    p += k;
    out[n++] = (WCHAR)c;
  }
  out[n] = 0;
  return *p ? -1 : n;
}

int __FmUcs2ToUtf8(const WCHAR* ucs2, char* out, int outBytes) {
  int n = 0;
  if (outBytes <= 0) return -1;
  for (; *ucs2; ++ucs2) {
    UINT32 c = *ucs2;
    UINT8 buf[3];
    int k;
    if (c < 0x80) {
      buf[0] = (UINT8)c;
      k = 1;
    } else if (c < 0x800) {
      buf[0] = (UINT8)(0xC0 | (c >> 6));
      buf[1] = (UINT8)(0x80 | (c & 0x3F));
      k = 2;
    } else {
      buf[0] = (UINT8)(0xE0 | (c >> 12));
      buf[1] = (UINT8)(0x80 | ((c >> 6) & 0x3F));
      buf[2] = (UINT8)(0x80 | (c & 0x3F));
      k = 3;
    }
    if (n + k > outBytes - 1) {
      out[n] = 0;
      return -1;
    }
    memcpy(out + n, buf, (size_t)k);
    n += k;
  }
  out[n] = 0;
  return n;
}

BOOL __FmIsUTF8(const char* path) {
  WCHAR wide[FM_FILEPATH_LEN_MAX];
  char back[FM_FILEPATH_LEN_MAX];
  if (__FmUtf8ToUcs2(path, wide, FM_FILEPATH_LEN_MAX) < 0) return FALSE;
  if (__FmUcs2ToUtf8(wide, back, FM_FILEPATH_LEN_MAX) < 0) return FALSE;
  return strcmp(back, path) == 0;
}

// ---- Checks ------------------------------------------------------------------------------------
int __FmIsValidEntryName(const char* name) {
  int n = 0;
  for (const char* p = name; *p; ++p, ++n)
    if (IsForbidden(*p)) return -1;
  return n;
}

BOOL __FmIsReservedString(const char* name) {
  size_t len = strlen(name);
  if (len > 0 && name[len - 1] == '/') --len;
  if (IsReservedName(name, len)) {
    SysDebugPrintf(FM_DBG, "__FmIsValidEntryName : Reserved dir %s \n", name);
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  return TRUE;
}

// True when the component starting at `c` (up to the next '/') is empty,
// "." or ".." once the white space the FAT library drops around a
// component is left out: the volumes below skip such a component or read
// it as the folder itself or its parent, so a path holding one names
// another entry than its text says.
static bool IsHollowComponent(const char* c) {
  auto white = [](char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v';
  };
  while (white(*c)) ++c;
  size_t dots = 0;
  while (c[dots] == '.') ++dots;
  if (dots > 2) return false;
  for (c += dots; *c != 0 && *c != '/'; ++c)
    if (!white(*c)) return false;
  return true;
}

static BOOL FmCheckDepth(const char* path, int* pDepth, BOOL bReport) {
  int depth = 0;
  size_t len = strlen(path);
  for (size_t i = 0; i < len; ++i) {
    if (path[i] != '/') continue;
    if (path[i + 1] == '/') {
      if (bReport)
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmIsValidPathDepth : continuous '/' characters in path\"%s\"\n", path);
      return FALSE;
    }
    if (strncmp(path + i, "/../", 4) == 0) {
      if (bReport)
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmIsValidPathDepth :  acceccing parent directory via '/../'is not "
                       "allowed, in path(\"%s\")\n",
                       path);
      return FALSE;
    }
    if (path[i + 1] != 0 && IsHollowComponent(path + i + 1)) {
      // "." and ".." wherever they stand, a trailing one included, and a
      // component of white space only.
      if (bReport)
        SysDebugPrintf(FM_DBG_ERR,
                       "__FmIsValidPathDepth : empty, '.' or '..' component in path(\"%s\")\n",
                       path);
      return FALSE;
    }
    if (i + 1 == len && i > 0) continue;  // a trailing "/" is no level
    ++depth;
  }
  if (AcStrnicmp(path, kCardDir, kCardDirLen) == 0) --depth;
  if (pDepth) *pDepth = depth;
  if (depth > FM_PATH_DEPTH_MAX) {
    if (bReport)
      SysDebugPrintf(FM_DBG_ERR,
                     "__FmIsValidPathDepth: pathname max depth  is over. Depth counter is %d in "
                     "%s : \n",
                     depth, path);
    return FALSE;
  }
  return TRUE;
}

int __FmGetPathDepth(const char* path) {
  int depth = 0;
  if (!FmCheckDepth(path, &depth, FALSE) && depth <= FM_PATH_DEPTH_MAX) return -1;
  return depth;
}

BOOL __FmIsValidPathDepth(const char* path, FmEntryType entryType, int* pDepth) {
  (void)entryType;
  return FmCheckDepth(path, pDepth, TRUE);
}

static BOOL FmPathFail(UINT32 err, const char* format, const char* a, const char* b = nullptr) {
  _SysSaveAssertMsg(format, a, b);
  ASSERT_TEXT(FALSE, "__FmIsValidPathName");
  SysSetLastError(err);
  return FALSE;
}

BOOL __FmIsValidPathName(const char* szPathName, FmEntryType entryType) {
  if (!REQUIRE(szPathName != NULL && szPathName[0] != 0)) {
    SysSetLastError(FMERR_INVALID_PARAM);
    return FALSE;
  }
  const char* path = szPathName;
  if (path[0] != '/') {
    _SysSaveAssertMsg(
        "__FmIsValidPathName: pathname should be started with character slash /, check path %s "
        ": \n",
        path);
    ASSERT_TEXT(FALSE, "__FmIsValidPathName");
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  if (path[1] == 0) {
    if (entryType == FM_DIR_TYPE) return TRUE;
    _SysSaveAssertMsg("__FmIsValidPathName: pathname does not contain file name %s : \n", path);
    ASSERT_TEXT(FALSE, "__FmIsValidPathName");
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  if (path[1] == '/') {
    _SysSaveAssertMsg("__FmIsValidPathName: pathname contains invalid character %s : \n", path);
    ASSERT_TEXT(FALSE, "__FmIsValidPathName");
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  size_t compLen = 0;
  bool empty = false;
  const char* comp = LastComponent(path, entryType, &compLen, &empty);
  if (empty) {
    _SysSaveAssertMsg("__FmIsValidPathName: pathname does not contain file name %s : \n", path);
    ASSERT_TEXT(FALSE, "__FmIsValidPathName");
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  if (IsReservedName(comp, compLen)) {
    _SysSaveAssertMsg("__FmIsValidPathName: pathname contains reserved string %c in %s : \n",
                      comp[0], path);
    ASSERT_TEXT(FALSE, "__FmIsValidPathName");
    SysSetLastError(FM_NAME_INVALID_RESERVED | FM_NAME_INVALID_CHAR);
    return FALSE;
  }
  for (size_t i = 0; i < compLen; ++i) {
    if (IsForbidden(comp[i])) {
      _SysSaveAssertMsg("__FmIsValidPathName: pathname contains invalid character %c in %s : \n",
                        comp[i], path);
      ASSERT_TEXT(FALSE, "__FmIsValidPathName");
      SysSetLastError(FMERR_INVALID_PATH);
      return FALSE;
    }
  }
  if (strchr(path, '\\') != nullptr) {
    // The FAT library splits components at a backslash too: in an earlier
    // component it would name another folder than the path's text.
    _SysSaveAssertMsg("__FmIsValidPathName: pathname contains invalid character %c in %s : \n",
                      '\\', path);
    ASSERT_TEXT(FALSE, "__FmIsValidPathName");
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  if (compLen >= (size_t)FM_FILENAME_LEN_MAX) {
    SysDebugPrintf(FM_DBG_ERR, "__FmIsValidPathName : Too long(%d) file or Dir name \"%s\"\n",
                   (int)compLen, path);
    SysSetLastError(FMERR_TOO_LONG_PATH);
    return FALSE;
  }
  size_t dirPart = (size_t)(comp - path);
  if (dirPart >= (size_t)FM_FILEPATH_LEN_MAX || strlen(path) >= (size_t)FM_FILEPATH_LEN_MAX) {
    // A folder part and name within their limits may still not fit
    // together in a path buffer.
    SysDebugPrintf(FM_DBG_ERR, "__FmIsValidPathName : Too long(%d) Path Name \"%s\"\n",
                   (int)(dirPart >= (size_t)FM_FILEPATH_LEN_MAX ? dirPart : strlen(path)), path);
    SysSetLastError(FMERR_TOO_LONG_PATH);
    return FALSE;
  }
  if (!__FmIsUTF8(path))
    return FmPathFail(FMERR_INVALID_PATH,
                      "__FmIsValidPathName: invalid Path \"%s\". This is not UTF8\n", path);
  int depth = 0;
  if (!__FmIsValidPathDepth(path, entryType, &depth)) {
    SysSetLastError(FMERR_INVALID_PATH);
    return FALSE;
  }
  return TRUE;
}

FmNameValidity FmVerifyName(const char* szPathName, FmEntryType entryType) {
  constexpr FmPathEntry kEntry = {API_FM_VERIFY_NAME, "FmVerifyName",
                                  "szPathName != NULL && szPathName[0] != 0",
                                  "szPathName != NULL && szPathName[0] != 0", 0};
  char path[FM_FILEPATH_LEN_MAX];
  int prof;
  UINT32 lastError = SysGetLastError();
  if (!FmEnterPathCall(kEntry, FM_CALLER_ADDRESS(), szPathName, path, &prof)) {
    // A path too long for a path buffer is refused before it is looked at.
    BOOL tooLong = SysGetLastError() == FMERR_TOO_LONG_PATH;
    SysSetLastError(lastError);
    return tooLong ? FM_NAME_INVALID_FILEPATH_LENGTH : FM_NAME_NO_FILE_NAME;
  }
  FmNameValidity bits = FM_NAME_VALID;
  if (path[0] != '/') {
    bits |= FM_NAME_NOT_ABSOLUTE_PATH;
    SysDebugPrintf(FM_DBG, "FmVerifyName : not absolute path \"%s\"\n", path);
  }
  if (path[0] != 0 && path[1] == '/') {
    bits |= FM_NAME_INVALID_CHAR;
    SysDebugPrintf(FM_DBG, "FmVerifyName : continuous slash \"%s\"\n", path);
  }
  if (strrchr(path, '/') != nullptr &&
      !(path[0] == '/' && path[1] == 0 && entryType == FM_DIR_TYPE)) {
    size_t compLen = 0;
    bool empty = false;
    const char* comp = LastComponent(path, entryType, &compLen, &empty);
    if (empty) {
      bits |= FM_NAME_NO_FILE_NAME;
      SysDebugPrintf(FM_DBG, "FmVerifyName : no file name \"%s\"\n", path);
    } else {
      if (IsReservedName(comp, compLen)) {
        bits |= FM_NAME_INVALID_RESERVED | FM_NAME_INVALID_CHAR;
        SysDebugPrintf(FM_DBG, "FmVerifyName : reserved name \"%s\"\n", path);
      }
      for (size_t i = 0; i < compLen; ++i)
        if (IsForbidden(comp[i])) {
          bits |= FM_NAME_INVALID_CHAR;
          SysDebugPrintf(FM_DBG, "FmVerifyName : invalid character \"%s\"\n", path);
          break;
        }
      if (compLen >= (size_t)FM_FILENAME_LEN_MAX) {
        bits |= FM_NAME_INVALID_FILENAME_LENGTH;
        SysDebugPrintf(FM_DBG, "FmVerifyName : too long name \"%s\"\n", path);
      }
      if ((size_t)(comp - path) >= (size_t)FM_FILEPATH_LEN_MAX) {
        bits |= FM_NAME_INVALID_FILEPATH_LENGTH;
        SysDebugPrintf(FM_DBG, "FmVerifyName : too long path \"%s\"\n", path);
      }
    }
  }
  if (strchr(path, '\\') != nullptr) {
    bits |= FM_NAME_INVALID_CHAR;  // a separator of the FAT library, in any component
    SysDebugPrintf(FM_DBG, "FmVerifyName : backslash in \"%s\"\n", path);
  }
  if (!__FmIsUTF8(path)) {
    bits |= FM_NAME_NOT_UTF8;
    SysDebugPrintf(FM_DBG, "FmVerifyName : not UTF8 \"%s\"\n", path);
  }
  if (!FmCheckDepth(szPathName, nullptr, FALSE)) {
    bits |= FM_NAME_INVALID_DEPTH;
    SysDebugPrintf(FM_DBG, "FmVerifyName : invalid depth \"%s\"\n", szPathName);
  }
  SysDebugPrintf(FM_DBG, "FmVerifyName : Verify path(\"%s\") 0x%08x \n", path, (UINT32)bits);
  __FmApiProfilingEnd(prof);
  return bits;
}

BOOL __FmIsWriteProtectedPath(const char* path) {
  if (!bSystemFsWriteProtection || _SysIsExceptionState()) return FALSE;
  if (AcStrnicmp(path, "/SystemFS", 9) != 0) return FALSE;
  if (strncmp(path, "/SystemFS/Settings", 18) == 0 || strncmp(path, "/SystemFS/Driver", 16) == 0)
    return FALSE;
  return TRUE;
}

BOOL __FmCreateDirValidity(const char* path) {
  const char* slash = strchr(path + 1, '/');
  if (slash != nullptr && slash[1] != 0) return TRUE;
  for (const char* root : kRootFolders)
    if (strcmp(path, root) == 0) return TRUE;
  SysDebugPrintf(FM_DBG_ERR,
                 "__FmCreateDirValidity : Direcotries on root are RESTRICTED by File Manager. "
                 "\"%s\" is not possible to be exist on root. \n",
                 path);
  return FALSE;
}

void __FmDropExtfs(char* szPath) {
  if (strncmp(szPath, "/extfs", 6) == 0) memmove(szPath, szPath + 6, strlen(szPath + 6) + 1);
}

BOOL __FmResolvePath(const char* szIn, char* szOut) {
  if (_FmGetSymLink(szIn, szOut)) return TRUE;
  // A failed resolution never blocks: the path is used as given, unless it
  // does not fit a path buffer (cut, it would name another entry).
  const char* given = strncmp(szIn, "/extfs", 6) == 0 ? szIn + 6 : szIn;
  if (strlen(given) >= (size_t)FM_FILEPATH_LEN_MAX) {
    SysDebugPrintf(FM_DBG_ERR, "__FmResolvePath : Too long(%d) path \"%.255s\"\n",
                   (int)strlen(given), given);
    szOut[0] = 0;
    SysSetLastError(FMERR_TOO_LONG_PATH);
    return FALSE;
  }
  if (szOut[0] == 0) snprintf(szOut, FM_FILEPATH_LEN_MAX, "%s", szIn);
  return TRUE;
}

BOOL FmEnterPathCall(const FmPathEntry& entry, ULONG callerAddress, const char* szPathName,
                     char* path, int* pProf) {
  *pProf = __FmApiProfilingStart(entry.api, callerAddress);
  if (!REQUIRE_TEXT(szPathName != nullptr, entry.nullText)) return FALSE;
  if (!REQUIRE_TEXT(szPathName[0] != 0, entry.emptyText)) return FALSE;
  if (!__FmResolvePath(szPathName, path)) return FALSE;
  if (entry.checks & FM_ENTRY_DROP_EXTFS) __FmDropExtfs(path);
  const UINT32 valid = entry.checks & (FM_ENTRY_VALID_FILE | FM_ENTRY_VALID_DIR);
  if (valid != 0 &&
      (path[0] == 0 ||
       !__FmIsValidPathName(path, valid == FM_ENTRY_VALID_DIR ? FM_DIR_TYPE : FM_FILE_TYPE))) {
    if (entry.invalidFormat != nullptr)
      __FmPrintFailure(0, entry.invalidFormat, path, SysGetLastError());
    else
      __FmPrintFailure(0, "%s : Invalid PathName \"%s\", LastError(0x%08x)\n", entry.opName, path,
                       SysGetLastError());
    return FALSE;
  }
  if ((entry.checks & FM_ENTRY_NOT_EMPTY) && !REQUIRE_TEXT(path[0] != 0, "path[0] != 0"))
    return FALSE;
  if (entry.checks & FM_ENTRY_FITS) {
    if (path[0] != 0 && path[0] != '/') {
      // Not a path of the name space: refused here, before volume
      // resolution would report it as a caller's fault.
      SysDebugPrintf(FM_DBG_ERR, "%s : not an absolute path \"%s\"\n", entry.opName, path);
      SysSetLastError(FMERR_INVALID_PATH);
      return FALSE;
    }
    size_t len = strlen(path);
    if (len >= (size_t)FM_FILEPATH_LEN_MAX) {
      SysDebugPrintf(FM_DBG_ERR, "%s : Too long(%d) file name \"%s\"\n", entry.opName, (int)len,
                     path);
      SysSetLastError(FMERR_TOO_LONG_PATH);
      return FALSE;
    }
  }
  return TRUE;
}

// ---- Volume resolution
// ---------------------------------------------------------------------------
BOOL __FmGetVolumePath(const char* szPathName, int* pVol, char* szVolPathName, BOOL bFile) {
  (void)bFile;
  if (!REQUIRE(szPathName != NULL)) return FALSE;
  if (!REQUIRE(szPathName[0] == '/')) return FALSE;
  if (!REQUIRE(pVol != NULL && szVolPathName != NULL)) return FALSE;
  const char* path = szPathName;
  BOOL ok = FALSE;
  __FmLock();
  if (strcmp(path, "/extfs") == 0) {
    *pVol = 0;
    snprintf(szVolPathName, FM_FILEPATH_LEN_MAX, "%.255s", fileMgr.aszRootPath[0]);
    ok = szVolPathName[0] != 0;
    __FmUnlock();
    return ok;
  }
  if (strncmp(path, "/extfs", 6) == 0) path += 6;
  int maxIndex = -1;
  size_t maxLen = 0;
  for (int i = 0; i < FM_VOL_COUNT_MAX; ++i) {
    if (!fileMgr.bMountVol[i]) continue;
    const char* mount = fileMgr.aszMountTable[i];
    size_t L = strlen(mount);
    if (L == 0 || AcStrnicmp(mount, path, L) != 0) continue;
    if (L != 1 && path[L] != '/' && path[L] != 0) continue;
    if (L > maxLen) {
      maxLen = L;
      maxIndex = i;
    }
  }
  if (maxIndex == -1) {
    SysDebugPrintf(FM_DBG_ERR, "__FmGetVolumePath: There is no mounted volume for %s\n", path);
    for (int i = 0; i < FM_VOL_COUNT_MAX; ++i)
      if (fileMgr.bMountVol[i])
        SysDebugPrintf(FM_DBG_ERR, "__FmGetVolumePath: %dth mounted position is \"%s\"\n", i,
                       fileMgr.aszMountTable[i]);
    __FmUnlock();
    ASSERT(maxIndex != -1);
    return FALSE;
  }
  char rest[FM_FILEPATH_LEN_MAX];
  snprintf(rest, sizeof(rest), "%s", maxLen == 1 ? path : path + maxLen);
  if (rest[0] == 0) snprintf(rest, sizeof(rest), "/");
  size_t restLen = strlen(rest);
  if (restLen > 1 && rest[restLen - 1] == '/') rest[restLen - 1] = 0;
  size_t rootLen = strnlen(fileMgr.aszRootPath[maxIndex], FM_MOUNT_PATH_BUF - 1);
  restLen = strlen(rest);
  size_t written = rootLen + restLen;
  if (written < (size_t)FM_FILEPATH_LEN_MAX) {
    memcpy(szVolPathName, fileMgr.aszRootPath[maxIndex], rootLen);
    memcpy(szVolPathName + rootLen, rest, restLen + 1);
  }
  *pVol = maxIndex;
  __FmUnlock();
  if (written >= (size_t)FM_FILEPATH_LEN_MAX) {
    // The root and the rest do not fit a path buffer: refuse rather than
    // hand the file system a cut path that names another entry.
    szVolPathName[0] = 0;
    SysSetLastError(FMERR_TOO_LONG_PATH);
    return FALSE;
  }
  if (szVolPathName[0] == 0) {
    SysDebugPrintf(
        FM_DBG_ERR,
        "__FmGetVolumePath : szVolPathName is empty. szPathName(%s), szVolPathName(%s)\n",
        szPathName, szVolPathName);
    return FALSE;
  }
  return TRUE;
}

BOOL __FmIsOnRemovedCard(const char* szPathName, int iVol, BOOL bAllowMountDir) {
  if (AcStrnicmp(szPathName, kCardDir, kCardDirLen) != 0) return FALSE;
  char next = szPathName[kCardDirLen];
  if (next != 0 && next != '/') return FALSE;
  if (bAllowMountDir && next == 0) return FALSE;
  BOOL removed;
  __FmLock();
  removed =
      iVol < 0 || iVol >= FM_VOL_COUNT_MAX || fileMgr.partitionType[iVol] != FM_PARTITION_REMOVABLE;
  __FmUnlock();
  return removed;
}

UINT32 __FmGetWideLowerCasePathName(const char* path, WCHAR* wide, UINT32* pHash) {
  if (!IsUcs2Text(path)) {
    // Not UTF-8: a name no volume holds has no lower-case form (only one
    // too long for the form is the caller's fault).
    wide[0] = 0;
    return 0;
  }
  int count = __FmUtf8ToUcs2(path, wide, FM_FILEPATH_LEN_MAX);
  if (!REQUIRE_TEXT(count >= 0 && count < FM_FILEPATH_LEN_MAX, "iCount < FM_FILEPATH_LEN_MAX"))
    return 0;
  UINT32 hash = 0;
  for (int i = 0; i < count; ++i) {
    wide[i] = (WCHAR)AcTowlower(wide[i]);
    hash += wide[i];
  }
  if (pHash) *pHash = hash;
  return (UINT32)count;
}

// ---- Name functions
// ----------------------------------------------------------------------------------
static void FmCopyName(const char* fn, const char* what, const char* src, size_t len, char* out,
                       int nBufLen, const char* szPathName) {
  if (nBufLen == 4) {
    // The caller passed a pointer, not an array: the bounded copy checks the
    // destination against the heap block that holds it.
    AcStrcpyEx(out, src, 4, __FILE__, __LINE__);
    return;
  }
  if (nBufLen <= 0) return;
  if ((int)len >= nBufLen) {
    _SysSaveAssertMsg(
        "%s: %s length(%d) is greater than input buffer len(%d), szPathName(\"%s\")\n", fn, what,
        (int)len, nBufLen, szPathName);
    ASSERT_TEXT(FALSE, fn);
    len = (size_t)nBufLen - 1;
  }
  memcpy(out, src, len);
  out[len] = 0;
}

void FmGetFileExtEx(const char* szPathName, char* pszExt, int nBufLen) {
  int prof = __FmApiProfilingStart(API_FM_GET_FILEEXTEX, FM_CALLER_ADDRESS());
  if (!REQUIRE(szPathName != NULL && pszExt != NULL)) return;
  const char* dot = strrchr(szPathName, '.');
  const char* slash = strrchr(szPathName, '/');
  const char* ext = (dot == nullptr || (slash != nullptr && dot < slash)) ? "" : dot + 1;
  size_t len = strlen(ext);
  if (!REQUIRE_TEXT(len < (size_t)FM_FILENAME_LEN_MAX, "nExtStringLen < FM_FILENAME_LEN_MAX"))
    return;
  FmCopyName("FmGetFileExtEx", "extension", ext, len, pszExt, nBufLen, szPathName);
  __FmApiProfilingEnd(prof);
}

void FmGetFileNameEx(const char* szPathName, char* pszName, int nBufLen) {
  int prof = __FmApiProfilingStart(API_FM_GET_FILENAMEEX, FM_CALLER_ADDRESS());
  if (!REQUIRE(szPathName != NULL && pszName != NULL)) return;
  const char* slash = strrchr(szPathName, '/');
  const char* name = slash ? slash + 1 : szPathName;
  size_t len = strlen(name);
  if (!REQUIRE_TEXT(len < (size_t)FM_FILENAME_LEN_MAX, "nFileNameLen < FM_FILENAME_LEN_MAX"))
    return;
  FmCopyName("FmGetFileNameEx", "file name", name, len, pszName, nBufLen, szPathName);
  __FmApiProfilingEnd(prof);
}
