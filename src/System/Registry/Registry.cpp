// The registry files: the component (mutex "RegMgr", class CID_REGMGR), the
// table of loaded files, the ini text reader and writer, and the value,
// deletion and enumeration calls of Registry.h.
//
// A loaded file is an ordered list of lines in the platform heap: section
// lines and key lines, each key belonging to the nearest section line above
// it. Keys before any section form the unnamed section "", which is always
// the first line when present. Reading a file goes through the same insert
// as RegSetString, so a file with a repeated section or key comes back
// merged (the last value of a key wins) and is written back merged.
//
// Relies on the file manager (files), the memory manager (MemAlloc), the OS
// layer (mutex) and the system base (last error, reports, registry).
#include "Registry.h"

#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "OsAL.h"

namespace {

constexpr UINT32 REG_DBG = SYS_DEBUG_CODE(0x0001, MID_REGMGR);

struct RegLine {
  BOOL bSection;
  char* szName;   // section name or key
  char* szValue;  // NULL for a section line
};

struct RegFile {
  BOOL bUsed;
  BOOL bDirty;
  UINT32 mode;
  int loadCount;  // loads of the path not yet unloaded; they share the handle
  BOOL bShared;   // other loads of the path may share it (not a version read's)
  char szPath[REG_PATH_LEN_MAX];
  RegLine* pLines;  // REG_ENTRY_MAX lines, allocated at load
  int lineCount;
};

TRegMgr regMgr = {nullptr, 0, 0, HOBJ_NOT_CREATED};
BOOL gRegCreated = FALSE;
RegFile gRegFiles[REG_HANDLE_MAX];

UINT32 RegAddRef() { return ++regMgr.refCount; }
UINT32 RegRelease() { return --regMgr.refCount; }
ERegMgr gERegMgr = {RegAddRef, RegRelease, RegDispatch};

// The registry's lock, held for the whole of every call.
struct RegLock {
  RegLock() { OsAcquireMutex(regMgr.hMutex); }
  ~RegLock() { OsReleaseMutex(regMgr.hMutex); }
  RegLock(const RegLock&) = delete;
  RegLock& operator=(const RegLock&) = delete;
};

BOOL Fail(UINT32 error) {
  SysSetLastError(error);
  return FALSE;
}

RegFile* FileOf(HReg h) {
  if (h < 0 || h >= REG_HANDLE_MAX || !gRegFiles[h].bUsed) return nullptr;
  return &gRegFiles[h];
}

char* DupText(const char* s, size_t len) {
  char* p = static_cast<char*>(MemAlloc((UINT32)len + 1));
  if (p == nullptr) return nullptr;
  std::memcpy(p, s, len);
  p[len] = 0;
  return p;
}

void FreeLine(RegLine* l) {
  if (l->szName != nullptr) MemFree(l->szName);
  if (l->szValue != nullptr) MemFree(l->szValue);
  l->szName = nullptr;
  l->szValue = nullptr;
}

void FreeFile(RegFile* f) {
  if (f->pLines != nullptr) {
    for (int i = 0; i < f->lineCount; ++i) FreeLine(&f->pLines[i]);
    MemFree(f->pLines);
  }
  std::memset(f, 0, sizeof(*f));
}

BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

BOOL HasLineBreak(const char* s) { return std::strpbrk(s, "\r\n") != nullptr; }

BOOL HasOuterBlanks(const char* s) {
  size_t n = std::strlen(s);
  return n > 0 && (IsBlank(s[0]) || IsBlank(s[n - 1]));
}

// Names and values that the reader would give back unchanged.
BOOL ValidSection(const char* s) {
  return s != nullptr && std::strlen(s) < (size_t)REG_NAME_LEN_MAX && !HasLineBreak(s) &&
         std::strchr(s, ']') == nullptr && !HasOuterBlanks(s);
}
BOOL ValidKey(const char* s) {
  return s != nullptr && s[0] != 0 && std::strlen(s) < (size_t)REG_NAME_LEN_MAX &&
         !HasLineBreak(s) && std::strchr(s, '=') == nullptr && !HasOuterBlanks(s) && s[0] != ';' &&
         s[0] != '#' && s[0] != '[';
}
BOOL ValidValue(const char* s) {
  return s != nullptr && std::strlen(s) < (size_t)REG_VALUE_LEN_MAX && !HasLineBreak(s) &&
         !HasOuterBlanks(s);
}

// Index of the section line, -1 when absent.
int FindSection(const RegFile* f, const char* szSection) {
  for (int i = 0; i < f->lineCount; ++i)
    if (f->pLines[i].bSection && std::strcmp(f->pLines[i].szName, szSection) == 0) return i;
  return -1;
}

// One past the last key line of the section that starts at line s.
int SectionEnd(const RegFile* f, int s) {
  int i = s + 1;
  while (i < f->lineCount && !f->pLines[i].bSection) ++i;
  return i;
}

int FindKey(const RegFile* f, int s, const char* szKey) {
  int end = SectionEnd(f, s);
  for (int i = s + 1; i < end; ++i)
    if (std::strcmp(f->pLines[i].szName, szKey) == 0) return i;
  return -1;
}

BOOL InsertLine(RegFile* f, int at, const RegLine& line) {
  if (f->lineCount >= REG_ENTRY_MAX) return Fail(REGERR_TABLE_FULL);
  std::memmove(&f->pLines[at + 1], &f->pLines[at], sizeof(RegLine) * (f->lineCount - at));
  f->pLines[at] = line;
  ++f->lineCount;
  return TRUE;
}

void RemoveLines(RegFile* f, int from, int count) {
  for (int i = from; i < from + count; ++i) FreeLine(&f->pLines[i]);
  std::memmove(&f->pLines[from], &f->pLines[from + count],
               sizeof(RegLine) * (f->lineCount - from - count));
  f->lineCount -= count;
}

// Sets section/key to value (lengths given, texts need not be terminated).
BOOL SetValue(RegFile* f, const char* sec, size_t secLen, const char* key, size_t keyLen,
              const char* val, size_t valLen) {
  char secName[REG_NAME_LEN_MAX];
  std::memcpy(secName, sec, secLen);
  secName[secLen] = 0;
  int s = FindSection(f, secName);
  if (s < 0) {
    // A new section goes to the end; the unnamed one always comes first.
    if (f->lineCount + 2 > REG_ENTRY_MAX) return Fail(REGERR_TABLE_FULL);
    RegLine line = {TRUE, DupText(sec, secLen), nullptr};
    if (line.szName == nullptr) return Fail(REGERR_MEMORY);
    s = secLen == 0 ? 0 : f->lineCount;
    InsertLine(f, s, line);
  }
  char keyName[REG_NAME_LEN_MAX];
  std::memcpy(keyName, key, keyLen);
  keyName[keyLen] = 0;
  int k = FindKey(f, s, keyName);
  char* value = DupText(val, valLen);
  if (value == nullptr) return Fail(REGERR_MEMORY);
  if (k >= 0) {
    MemFree(f->pLines[k].szValue);
    f->pLines[k].szValue = value;
    return TRUE;
  }
  RegLine line = {FALSE, DupText(key, keyLen), value};
  if (line.szName == nullptr) {
    MemFree(value);
    return Fail(REGERR_MEMORY);
  }
  if (!InsertLine(f, SectionEnd(f, s), line)) {
    FreeLine(&line);
    return FALSE;
  }
  return TRUE;
}

void Trim(const char** b, const char** e) {
  while (*b < *e && IsBlank(**b)) ++*b;
  while (*e > *b && IsBlank((*e)[-1])) --*e;
}

// Parses the whole text into the file's lines. A NUL byte is no text: the
// names and values are kept as C strings, so a NUL inside one would cut it
// (an empty key that no longer reads back, two sections of one name).
BOOL ParseText(RegFile* f, const char* text, UINT32 len) {
  if (std::memchr(text, 0, len) != nullptr) return Fail(REGERR_SYNTAX);
  const char* p = text;
  const char* end = text + len;
  const char* sec = "";
  size_t secLen = 0;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* next = eol != nullptr ? eol + 1 : end;
    const char* b = p;
    const char* e = eol != nullptr ? eol : end;
    if (e > b && e[-1] == '\r') --e;
    Trim(&b, &e);
    p = next;
    // A CR inside a line is no value the writer would give back: a value
    // ending in one would lose it to the next flush and read.
    if (std::memchr(b, '\r', (size_t)(e - b)) != nullptr) return Fail(REGERR_SYNTAX);
    if (b == e || *b == ';' || *b == '#') continue;
    if (*b == '[') {
      const char* close = static_cast<const char*>(std::memchr(b, ']', e - b));
      if (close == nullptr || close + 1 != e) return Fail(REGERR_SYNTAX);
      const char* nb = b + 1;
      const char* ne = close;
      Trim(&nb, &ne);
      if ((size_t)(ne - nb) >= (size_t)REG_NAME_LEN_MAX) return Fail(REGERR_SYNTAX);
      sec = nb;
      secLen = (size_t)(ne - nb);
      char name[REG_NAME_LEN_MAX];
      std::memcpy(name, sec, secLen);
      name[secLen] = 0;
      if (FindSection(f, name) < 0) {
        if (f->lineCount + 1 > REG_ENTRY_MAX) return Fail(REGERR_TABLE_FULL);
        RegLine line = {TRUE, DupText(sec, secLen), nullptr};
        if (line.szName == nullptr) return Fail(REGERR_MEMORY);
        InsertLine(f, secLen == 0 ? 0 : f->lineCount, line);
      }
      continue;
    }
    const char* eq = static_cast<const char*>(std::memchr(b, '=', e - b));
    if (eq == nullptr) return Fail(REGERR_SYNTAX);
    const char* kb = b;
    const char* ke = eq;
    const char* vb = eq + 1;
    const char* ve = e;
    Trim(&kb, &ke);
    Trim(&vb, &ve);
    if (kb == ke || (size_t)(ke - kb) >= (size_t)REG_NAME_LEN_MAX ||
        (size_t)(ve - vb) >= (size_t)REG_VALUE_LEN_MAX)
      return Fail(REGERR_SYNTAX);
    if (!SetValue(f, sec, secLen, kb, (size_t)(ke - kb), vb, (size_t)(ve - vb))) return FALSE;
  }
  return TRUE;
}

BOOL Exists(const char* path) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  return FmGetFileAttributes(path, &attr);
}

// Reads a whole file into a heap buffer (*pText, *pLen); FALSE with the
// last error set when it cannot.
BOOL ReadWhole(const char* path, char** pText, UINT32* pLen) {
  FmFileAttribute attr;
  std::memset(&attr, 0, sizeof(attr));
  if (!FmGetFileAttributes(path, &attr)) return Fail(REGERR_FILE_NOT_FOUND);
  if (attr.fileSize > REG_FILE_SIZE_MAX) return Fail(REGERR_FILE_TOO_BIG);
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return Fail(REGERR_FILE_IO);
  char* text = static_cast<char*>(MemAlloc(attr.fileSize + 1));
  if (text == nullptr) {
    FmCloseFile(h);
    return Fail(REGERR_MEMORY);
  }
  UINT32 got = 0;
  BOOL ok = attr.fileSize == 0 || FmReadFile(h, text, attr.fileSize, &got);
  FmCloseFile(h);
  if (!ok || got != attr.fileSize) {
    MemFree(text);
    return Fail(REGERR_FILE_IO);
  }
  text[got] = 0;
  *pText = text;
  *pLen = got;
  return TRUE;
}

// Appends text to the output buffer; FALSE when it would pass the limit.
BOOL Put(char* out, UINT32* pos, const char* s) {
  size_t n = std::strlen(s);
  if (*pos + n > REG_FILE_SIZE_MAX) return FALSE;
  std::memcpy(out + *pos, s, n);
  *pos += (UINT32)n;
  return TRUE;
}

BOOL WriteText(RegFile* f) {
  char* out = static_cast<char*>(MemAlloc(REG_FILE_SIZE_MAX + 1));
  if (out == nullptr) return Fail(REGERR_MEMORY);
  UINT32 len = 0;
  BOOL fits = TRUE;
  for (int i = 0; i < f->lineCount && fits; ++i) {
    const RegLine& l = f->pLines[i];
    if (l.bSection) {
      // The unnamed section is the first one and has no header.
      if (l.szName[0] == 0) continue;
      fits = Put(out, &len, "[") && Put(out, &len, l.szName) && Put(out, &len, "]\n");
    } else {
      fits = Put(out, &len, l.szName) && Put(out, &len, "=") && Put(out, &len, l.szValue) &&
             Put(out, &len, "\n");
    }
  }
  if (!fits) {
    MemFree(out);
    return Fail(REGERR_FILE_TOO_BIG);
  }
  // The new text is written under a name no load reads ("<path>~~") and
  // becomes the sibling "<path>~" by a rename only once it is complete, so
  // a sibling is always whole: a cut while writing leaves the file as it
  // was (or, for a file's first flush, no file), never a torn sibling that
  // a load would take for the file.
  char sibling[REG_PATH_LEN_MAX + 1], partial[REG_PATH_LEN_MAX + 2];
  std::snprintf(sibling, sizeof(sibling), "%s~", f->szPath);
  std::snprintf(partial, sizeof(partial), "%s~~", f->szPath);
  if (Exists(partial) && !FmRemoveFile(partial)) {
    MemFree(out);
    return Fail(REGERR_FILE_IO);
  }
  HFile h = FmCreateFile(partial, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  BOOL ok = h != INVALID_HOBJ;
  if (ok && len > 0) ok = FmWriteFile(h, out, len);
  if (h != INVALID_HOBJ) ok = FmCloseFile(h) && ok;
  MemFree(out);
  if (!ok) {
    if (h != INVALID_HOBJ) FmRemoveFile(partial);
    return Fail(REGERR_FILE_IO);
  }
  // A sibling left by an earlier cut: beside the file it is stale; alone it
  // is the file's text, which takes the file's name first.
  if (Exists(sibling)) {
    if (Exists(f->szPath) ? !FmRemoveFile(sibling) : !FmMoveFile(sibling, f->szPath))
      return Fail(REGERR_FILE_IO);
  }
  if (!FmMoveFile(partial, sibling)) return Fail(REGERR_FILE_IO);
  // The sibling is complete: only now does the old file go.
  if (Exists(f->szPath) && !FmRemoveFile(f->szPath)) return Fail(REGERR_FILE_IO);
  if (!FmMoveFile(sibling, f->szPath)) return Fail(REGERR_FILE_IO);
  return TRUE;
}

// Common entry checks of the value calls: component, handle, section.
RegFile* Enter(HReg h, const char* szSection) {
  if (!gRegCreated) {
    SysSetLastError(REGERR_NOT_CREATED);
    return nullptr;
  }
  RegFile* f = FileOf(h);
  if (f == nullptr) {
    SysSetLastError(REGERR_INVALID_HANDLE);
    return nullptr;
  }
  if (szSection == nullptr) {
    SysSetLastError(REGERR_INVALID_PARAM);
    return nullptr;
  }
  return f;
}

BOOL CopyOut(const char* s, char* pBuf, UINT32 bufSize) {
  size_t n = std::strlen(s);
  if (n + 1 > bufSize) {
    pBuf[0] = 0;
    return Fail(REGERR_BUFFER_TOO_SMALL);
  }
  std::memcpy(pBuf, s, n + 1);
  return TRUE;
}

}  // namespace

// ---- Component ---------------------------------------------------------------------------
BOOL RegDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  (void)param1;
  (void)param2;
  (void)pParam3;
  switch (action) {
    case DLL_CREATE: {
      if (regMgr.hMutex == HOBJ_NOT_CREATED || regMgr.hMutex == INVALID_HOBJ) {
        HMutex m = OsCreateMutexEx("RegMgr", MID_REGMGR);
        regMgr.hMutex = m == INVALID_HOBJ ? HOBJ_NOT_CREATED : m;
      }
      regMgr.pVtblERegMgr = &gERegMgr;
      gRegCreated = TRUE;
      return SysRegisterClass(nullptr, CID_REGMGR, &regMgr);
    }
    case DLL_DELETE: {
      {
        RegLock lock;
        for (RegFile& f : gRegFiles)
          if (f.bUsed) FreeFile(&f);
        gRegCreated = FALSE;
      }
      if (regMgr.hMutex >= 0) OsDeleteMutex(regMgr.hMutex);
      regMgr.hMutex = HOBJ_NOT_CREATED;
      return SysUnregisterClass(nullptr, CID_REGMGR);
    }
    case DLL_START:
    case DLL_STOP:
      return TRUE;
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
}

// ---- Files ---------------------------------------------------------------------------------
namespace {

// Loads the file into a handle of its own, or, when `share` and the path is
// loaded already, gives that handle once more (write mode wins: a writer
// sharing a reader's handle may change the file).
HReg LoadFile(const char* szPath, UINT32 mode, bool share) {
  if (!gRegCreated) {
    SysSetLastError(REGERR_NOT_CREATED);
    return INVALID_HOBJ;
  }
  if (!REQUIRE(szPath != NULL && szPath[0] == '/' &&
               std::strlen(szPath) < (size_t)REG_PATH_LEN_MAX) ||
      !REQUIRE(mode == REG_LOAD_READ || mode == REG_LOAD_WRITE)) {
    SysSetLastError(REGERR_INVALID_PARAM);
    return INVALID_HOBJ;
  }
  RegLock lock;
  if (share)
    for (RegFile& loaded : gRegFiles)
      if (loaded.bUsed && loaded.bShared && std::strcmp(loaded.szPath, szPath) == 0) {
        loaded.loadCount++;
        if (mode == REG_LOAD_WRITE) loaded.mode = REG_LOAD_WRITE;
        return (HReg)(&loaded - gRegFiles);
      }
  HReg h = INVALID_HOBJ;
  for (int i = 0; i < REG_HANDLE_MAX; ++i)
    if (!gRegFiles[i].bUsed) {
      h = i;
      break;
    }
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(REG_DBG, "RegLoad: no free handle for \"%s\"\n", szPath);
    SysSetLastError(REGERR_HANDLE_MAX);
    return INVALID_HOBJ;
  }
  RegFile* f = &gRegFiles[h];
  std::memset(f, 0, sizeof(*f));
  f->pLines = static_cast<RegLine*>(MemCalloc(REG_ENTRY_MAX, sizeof(RegLine)));
  if (f->pLines == nullptr) {
    SysSetLastError(REGERR_MEMORY);
    return INVALID_HOBJ;
  }
  f->bUsed = TRUE;
  f->mode = mode;
  f->loadCount = 1;
  f->bShared = share;
  std::snprintf(f->szPath, sizeof(f->szPath), "%s", szPath);

  // A flush cut short after writing the sibling leaves only the sibling.
  char sibling[REG_PATH_LEN_MAX + 1];
  std::snprintf(sibling, sizeof(sibling), "%s~", szPath);
  const char* source = szPath;
  if (!Exists(szPath) && Exists(sibling)) source = sibling;

  char* text = nullptr;
  UINT32 len = 0;
  if (!ReadWhole(source, &text, &len)) {
    UINT32 err = SysGetLastError();
    if (err == REGERR_FILE_NOT_FOUND && mode == REG_LOAD_WRITE) return h;
    SysDebugPrintf(REG_DBG, "RegLoad: cannot read \"%s\" (0x%08x)\n", source, err);
    FreeFile(f);
    SysSetLastError(err);
    return INVALID_HOBJ;
  }
  BOOL ok = ParseText(f, text, len);
  MemFree(text);
  if (!ok) {
    UINT32 err = SysGetLastError();
    SysDebugPrintf(REG_DBG, "RegLoad: \"%s\" is not a registry file (0x%08x)\n", source, err);
    FreeFile(f);
    SysSetLastError(err);
    return INVALID_HOBJ;
  }
  // Taken from the sibling: the next flush writes the file again.
  f->bDirty = source != szPath;
  return h;
}

}  // namespace

HReg RegLoad(const char* szPath, UINT32 mode) { return LoadFile(szPath, mode, true); }

BOOL RegFlush(HReg hReg) {
  RegFile* f = Enter(hReg, "");
  if (f == nullptr) return FALSE;
  RegLock lock;
  if (f->mode == REG_LOAD_READ) return Fail(REGERR_READ_ONLY);
  if (!f->bDirty && Exists(f->szPath)) return TRUE;
  if (!WriteText(f)) return FALSE;
  f->bDirty = FALSE;
  return TRUE;
}

BOOL RegUnload(HReg hReg) {
  RegFile* f = Enter(hReg, "");
  if (f == nullptr) return FALSE;
  RegLock lock;
  if (--f->loadCount <= 0) FreeFile(f);
  return TRUE;
}

BOOL RegClean(const char* szPath) {
  if (!gRegCreated) return Fail(REGERR_NOT_CREATED);
  if (!REQUIRE(szPath != NULL && szPath[0] == '/' &&
               std::strlen(szPath) < (size_t)REG_PATH_LEN_MAX))
    return Fail(REGERR_INVALID_PARAM);
  RegLock lock;
  char sibling[REG_PATH_LEN_MAX + 1];
  std::snprintf(sibling, sizeof(sibling), "%s~", szPath);
  // The sibling first: were the file to go first, a cut between the two
  // would leave the sibling for the next load to take as the file.
  char partial[REG_PATH_LEN_MAX + 2];
  std::snprintf(partial, sizeof(partial), "%s~~", szPath);
  for (const char* path : {(const char*)partial, (const char*)sibling, szPath})
    if (Exists(path) && !FmRemoveFile(path)) return Fail(REGERR_FILE_IO);
  return TRUE;
}

INT32 RegGetVersion(const char* szPath) {
  // From the file: a loaded copy may hold a version not flushed yet.
  HReg h = LoadFile(szPath, REG_LOAD_READ, false);
  if (h == INVALID_HOBJ) return -1;
  INT32 version = -1;
  BOOL ok = RegGetInt(h, "Version", "Version", &version);
  UINT32 err = SysGetLastError();
  RegUnload(h);
  if (!ok) {
    SysSetLastError(err);
    return -1;
  }
  return version;
}

// ---- Values ----------------------------------------------------------------------------------
BOOL RegGetString(HReg hReg, const char* szSection, const char* szKey, char* pBuf, UINT32 bufSize) {
  RegFile* f = Enter(hReg, szSection);
  if (f == nullptr) return FALSE;
  if (szKey == nullptr || pBuf == nullptr || bufSize == 0) return Fail(REGERR_INVALID_PARAM);
  RegLock lock;
  int s = FindSection(f, szSection);
  int k = s >= 0 ? FindKey(f, s, szKey) : -1;
  if (k < 0) {
    pBuf[0] = 0;
    return Fail(REGERR_NOT_FOUND);
  }
  return CopyOut(f->pLines[k].szValue, pBuf, bufSize);
}

BOOL RegSetString(HReg hReg, const char* szSection, const char* szKey, const char* szValue) {
  RegFile* f = Enter(hReg, szSection);
  if (f == nullptr) return FALSE;
  if (!ValidSection(szSection) || !ValidKey(szKey) || !ValidValue(szValue))
    return Fail(REGERR_INVALID_PARAM);
  RegLock lock;
  if (f->mode == REG_LOAD_READ) return Fail(REGERR_READ_ONLY);
  if (!SetValue(f, szSection, std::strlen(szSection), szKey, std::strlen(szKey), szValue,
                std::strlen(szValue)))
    return FALSE;
  f->bDirty = TRUE;
  return TRUE;
}

BOOL RegGetInt(HReg hReg, const char* szSection, const char* szKey, INT32* pValue) {
  if (pValue == nullptr) return Fail(REGERR_INVALID_PARAM);
  char text[REG_VALUE_LEN_MAX];
  if (!RegGetString(hReg, szSection, szKey, text, sizeof(text))) return FALSE;
  const char* p = text;
  BOOL negative = FALSE;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  UINT32 base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (*p == 0) return Fail(REGERR_NOT_A_NUMBER);
  UINT64 v = 0;
  for (; *p != 0; ++p) {
    UINT32 d;
    if (*p >= '0' && *p <= '9')
      d = (UINT32)(*p - '0');
    else if (base == 16 && *p >= 'a' && *p <= 'f')
      d = (UINT32)(*p - 'a' + 10);
    else if (base == 16 && *p >= 'A' && *p <= 'F')
      d = (UINT32)(*p - 'A' + 10);
    else
      return Fail(REGERR_NOT_A_NUMBER);
    v = v * base + d;
    // Beyond 32 bits the value cannot be an INT32 (hex may use all 32 bits).
    if (v > 0xFFFFFFFFull) return Fail(REGERR_NOT_A_NUMBER);
  }
  if (base == 10 && v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
    return Fail(REGERR_NOT_A_NUMBER);
  *pValue = negative ? (INT32)(0 - (UINT32)v) : (INT32)(UINT32)v;
  return TRUE;
}

BOOL RegSetInt(HReg hReg, const char* szSection, const char* szKey, INT32 value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", (int)value);
  return RegSetString(hReg, szSection, szKey, text);
}

BOOL RegDeleteKey(HReg hReg, const char* szSection, const char* szKey) {
  RegFile* f = Enter(hReg, szSection);
  if (f == nullptr) return FALSE;
  if (szKey == nullptr) return Fail(REGERR_INVALID_PARAM);
  RegLock lock;
  if (f->mode == REG_LOAD_READ) return Fail(REGERR_READ_ONLY);
  int s = FindSection(f, szSection);
  int k = s >= 0 ? FindKey(f, s, szKey) : -1;
  if (k < 0) return Fail(REGERR_NOT_FOUND);
  RemoveLines(f, k, 1);
  f->bDirty = TRUE;
  return TRUE;
}

BOOL RegDeleteSection(HReg hReg, const char* szSection) {
  RegFile* f = Enter(hReg, szSection);
  if (f == nullptr) return FALSE;
  RegLock lock;
  if (f->mode == REG_LOAD_READ) return Fail(REGERR_READ_ONLY);
  int s = FindSection(f, szSection);
  if (s < 0) return Fail(REGERR_NOT_FOUND);
  RemoveLines(f, s, SectionEnd(f, s) - s);
  f->bDirty = TRUE;
  return TRUE;
}

// ---- Enumeration ----------------------------------------------------------------------------
BOOL RegEnumSection(HReg hReg, int index, char* pBuf, UINT32 bufSize) {
  RegFile* f = Enter(hReg, "");
  if (f == nullptr) return FALSE;
  if (pBuf == nullptr || bufSize == 0 || index < 0) return Fail(REGERR_INVALID_PARAM);
  RegLock lock;
  for (int i = 0; i < f->lineCount; ++i)
    if (f->pLines[i].bSection && index-- == 0) return CopyOut(f->pLines[i].szName, pBuf, bufSize);
  pBuf[0] = 0;
  return Fail(REGERR_NOT_FOUND);
}

BOOL RegEnumKey(HReg hReg, const char* szSection, int index, char* pBuf, UINT32 bufSize) {
  RegFile* f = Enter(hReg, szSection);
  if (f == nullptr) return FALSE;
  if (pBuf == nullptr || bufSize == 0 || index < 0) return Fail(REGERR_INVALID_PARAM);
  RegLock lock;
  int s = FindSection(f, szSection);
  if (s >= 0 && index < SectionEnd(f, s) - s - 1)
    return CopyOut(f->pLines[s + 1 + index].szName, pBuf, bufSize);
  pBuf[0] = 0;
  return Fail(REGERR_NOT_FOUND);
}

int RegGetSectionCount(HReg hReg) {
  RegFile* f = Enter(hReg, "");
  if (f == nullptr) return -1;
  RegLock lock;
  int n = 0;
  for (int i = 0; i < f->lineCount; ++i) n += f->pLines[i].bSection ? 1 : 0;
  return n;
}

int RegGetKeyCount(HReg hReg, const char* szSection) {
  RegFile* f = Enter(hReg, szSection);
  if (f == nullptr) return -1;
  RegLock lock;
  int s = FindSection(f, szSection);
  if (s < 0) {
    SysSetLastError(REGERR_NOT_FOUND);
    return -1;
  }
  return SectionEnd(f, s) - s - 1;
}
