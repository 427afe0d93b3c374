// The cookie file of a cookie store: "cookie1.bin" in the store's directory,
// read when the store opens and written again when the store closes. Only
// persistent cookies are written.
//
// Layout: a count line, then seven lines per cookie (domain, path, name,
// value, flags, expires, last accessed). Every line ends in CR LF; every
// line but the count also carries a NUL before its CR LF. Numbers are
// decimal text.
//
// The file survives a power cut at any moment: it stays on disk while the
// store is open, and a close writes the new content whole into the sibling
// "cookie1.bin~", closes it (which flushes it), and only then puts it in
// the file's place (the file manager journals the removal and the rename).
// A load takes the file, or the sibling alone when a cut came between the
// removal and the rename; a sibling without a file is taken only when it
// is complete, since a first write cut short leaves one too. The store
// itself keeps the file from being read twice: only the first open of a
// directory loads it, and the last close always replaces it, or removes it
// when nothing persistent is left, so cookies dropped in the session never
// come back from it.
//
// A damaged file loads the records before the damage, reports it through
// the last error and a debug line, and never reads past its buffer.
//
// Relies on: the cookie list of HttpCookie.cpp, the file manager.
#include <cstdio>
#include <cstring>

#include "FileMgr.h"
#include "HttpCookieInternal.h"
#include "MemMgr.h"

namespace {

constexpr UINT32 kDebugErr = (DEBUG_ERR << 16) | MID_HTTP;
// Room added to a cookie's length to estimate its record in the file.
constexpr INT32 kRecordOverhead = 21;
// Room for the sibling's mark after the file's path.
constexpr size_t kPathSize = HTTP_COOKIE_FILE_PATH_MAX + 16;

bool FilePath(const char* dir, char* out, size_t size) {
  int n = std::snprintf(out, size, "%s/%s", dir, HTTP_COOKIE_FILE_NAME);
  if (n < 0 || n > HTTP_COOKIE_FILE_PATH_MAX || (size_t)n >= size) {
    SysSetLastError(HTTP_COOKIE_ERR_PATH_TOO_LONG);
    SysDebugPrintf(kDebugErr, "cookie directory %s too long for its file", dir);
    return false;
  }
  return true;
}

// The file's path and its sibling's ("~" after it).
bool Paths(const char* dir, char (&path)[kPathSize], char (&sibling)[kPathSize]) {
  if (!FilePath(dir, path, sizeof path)) return false;
  std::snprintf(sibling, sizeof sibling, "%s~", path);
  return true;
}

bool Exists(const char* path) {
  FmFileAttribute a;
  return FmGetFileAttributes(path, &a) != FALSE;
}

// Reader of the file's lines: a token runs to the next CR, which is skipped
// with the byte after it.
struct Tokens {
  const char* p;
  const char* end;
  // The next line's text up to its NUL. False at the end of the data, for
  // a line that is not ended by CR (a truncated file), for a line longer
  // than the token buffer, and when `nul` asks for a NUL that is missing
  // (field lines carry one unless they are empty).
  bool Next(const char** text, size_t* len, bool nul) {
    if (p >= end) return false;
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', (size_t)(end - p)));
    if (cr == nullptr || cr - p >= HTTP_COOKIE_FILE_TOKEN_SIZE) return false;
    const char* z = static_cast<const char*>(std::memchr(p, '\0', (size_t)(cr - p)));
    if (nul && z == nullptr && cr != p) return false;
    *text = p;
    *len = (size_t)((z ? z : cr) - p);
    p = cr + 2 <= end ? cr + 2 : end;
    return true;
  }
};

bool ParseNumber(const char* s, size_t len, long long lo, long long hi, long long* out) {
  size_t i = 0;
  bool neg = false;
  if (i < len && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  if (i == len) return false;
  long long v = 0;
  for (; i < len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 0xFFFFFFFFLL) return false;
  }
  v = neg ? -v : v;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

char* Copy(const char* s, size_t n) {
  char* d = static_cast<char*>(MemAlloc(n + 1));
  if (d == nullptr) return nullptr;
  std::memcpy(d, s, n);
  d[n] = '\0';
  return d;
}

// Whether the content is a whole file as a write leaves it: a count within
// the limit, exactly that many well-formed records, and nothing after the
// last line end. A write cut short fails this, wherever it was cut.
bool Complete(HttpHCookie h, const char* data, size_t size) {
  if (size < 2 || data[size - 2] != '\r' || data[size - 1] != '\n') return false;
  Tokens t{data, data + size};
  const char* s;
  size_t n;
  long long count = 0;
  if (!t.Next(&s, &n, false) || !ParseNumber(s, n, 0, 0x7FFFFFFFLL, &count) ||
      count > h->tHttpCookieConfig.iMaxTotalCookies)
    return false;
  static const int kLimits[4] = {HTTP_COOKIE_FILE_MAX_DOMAIN, HTTP_COOKIE_FILE_MAX_PATH,
                                 HTTP_COOKIE_FILE_MAX_NAME, HTTP_COOKIE_FILE_MAX_VALUE};
  static const long long kLo[3] = {-0x80000000LL, 0, 0};
  static const long long kHi[3] = {0x7FFFFFFFLL, 0xFFFFFFFFLL, 0xFFFFFFFFLL};
  for (long long r = 0; r < count; ++r) {
    for (int f = 0; f < 4; ++f)
      if (!t.Next(&s, &n, true) || n > (size_t)kLimits[f]) return false;
    long long v;
    for (int f = 0; f < 3; ++f)
      if (!t.Next(&s, &n, true) || !ParseNumber(s, n, kLo[f], kHi[f], &v)) return false;
  }
  return t.p == t.end;
}

// Adds the records of a file's content; FALSE at the first damage.
BOOL LoadRecords(HttpHCookie h, const char* data, size_t size) {
  Tokens t{data, data + size};
  const char* s;
  size_t n;
  long long count = 0;
  if (!t.Next(&s, &n, false) || !ParseNumber(s, n, -0x80000000LL, 0x7FFFFFFFLL, &count) ||
      count < 0 || count > h->tHttpCookieConfig.iMaxTotalCookies) {
    SysSetLastError(HTTP_COOKIE_ERR_FILE_DAMAGED);
    SysDebugPrintf(kDebugErr, "cookie file: bad record count");
    return FALSE;
  }
  static const int kLimits[4] = {HTTP_COOKIE_FILE_MAX_DOMAIN, HTTP_COOKIE_FILE_MAX_PATH,
                                 HTTP_COOKIE_FILE_MAX_NAME, HTTP_COOKIE_FILE_MAX_VALUE};
  for (long long r = 0; r < count; ++r) {
    char* text[4] = {};
    long long num[3] = {};
    bool ok = true;
    for (int f = 0; f < 4 && ok; ++f) {
      ok = t.Next(&s, &n, true) && n <= (size_t)kLimits[f];
      if (ok) {
        text[f] = Copy(s, n);
        ok = text[f] != nullptr;
      }
    }
    static const long long kLo[3] = {-0x80000000LL, 0, 0};
    static const long long kHi[3] = {0x7FFFFFFFLL, 0xFFFFFFFFLL, 0xFFFFFFFFLL};
    for (int f = 0; f < 3 && ok; ++f)
      ok = t.Next(&s, &n, true) && ParseNumber(s, n, kLo[f], kHi[f], &num[f]);
    if (ok)
      ok = __HttpCookieAdd(h, text[0], text[1], text[2], text[3], (INT32)num[0], (UINT32)num[1],
                           (UINT32)num[2]) != FALSE;
    for (char* p : text)
      if (p) MemFree(p);
    if (!ok) {
      SysSetLastError(HTTP_COOKIE_ERR_FILE_DAMAGED);
      SysDebugPrintf(kDebugErr, "cookie file: record %lld of %lld damaged; %lld loaded", r + 1,
                     count, r);
      return FALSE;
    }
  }
  return TRUE;
}

// Whether the file reader would take the cookie's texts back.
bool Readable(const _HttpCookieList* c) {
  return std::strlen(c->szDomain) <= (size_t)HTTP_COOKIE_FILE_MAX_DOMAIN &&
         std::strlen(c->szPath) <= (size_t)HTTP_COOKIE_FILE_MAX_PATH &&
         std::strlen(c->szName) <= (size_t)HTTP_COOKIE_FILE_MAX_NAME &&
         std::strlen(c->szValue) <= (size_t)HTTP_COOKIE_FILE_MAX_VALUE;
}

// Whether the cookie is written: persistent, not expired, readable back.
bool Persistent(const _HttpCookieList* c, UINT32 now) {
  return c->expires != 0xFFFFFFFFu && c->expires > now && Readable(c);
}

// Bytes of a cookie's record as written.
size_t RecordSize(const _HttpCookieList* c) {
  char num[40];
  size_t n = std::strlen(c->szDomain) + std::strlen(c->szPath) + std::strlen(c->szName) +
             std::strlen(c->szValue) + 4 * 3;
  n += (size_t)std::snprintf(num, sizeof num, "%d", (int)c->iFlag) + 3;
  n += (size_t)std::snprintf(num, sizeof num, "%u", (unsigned)c->expires) + 3;
  n += (size_t)std::snprintf(num, sizeof num, "%u", (unsigned)c->last_accessed) + 3;
  return n;
}

// The number of records a write holds when its count line has `head` bytes,
// and the bytes of the whole file then.
int CountWritten(HttpHCookie h, UINT32 now, size_t head, size_t* total) {
  size_t size = head;
  int count = 0;
  for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next) {
    if (!Persistent(c, now)) continue;
    if ((long long)size + c->length + kRecordOverhead > h->tHttpCookieConfig.iMaxTotalSizeCookies)
      break;
    size += RecordSize(c);
    ++count;
  }
  if (total != nullptr) *total = size;
  return count;
}

// Appends one text field: the text and its NUL, or nothing for an empty
// text, then CR LF.
char* PutField(char* at, const char* text) {
  const size_t n = std::strlen(text);
  if (n > 0) {
    std::memcpy(at, text, n + 1);
    at += n + 1;
  }
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

char* PutNumber(char* at, const char* format, long long v) {
  char line[40];
  const int n = std::snprintf(line, sizeof line, format, v);
  std::memcpy(at, line, (size_t)n);
  at += n;
  *at++ = '\0';
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

char* PutRecord(char* at, const _HttpCookieList* c) {
  at = PutField(at, c->szDomain);
  at = PutField(at, c->szPath);
  at = PutField(at, c->szName);
  at = PutField(at, c->szValue);
  at = PutNumber(at, "%lld", (long long)c->iFlag);
  at = PutNumber(at, "%lld", (long long)(unsigned)c->expires);
  return PutNumber(at, "%lld", (long long)(unsigned)c->last_accessed);
}

// Reads a whole file into a new buffer (terminated); FALSE when it cannot
// be read or is larger than `limit`. *pSize is the size found (-1 unknown).
bool ReadWhole(const char* path, INT32 limit, char** pData, INT32* pSize) {
  *pData = nullptr;
  *pSize = -1;
  HFile f = FmOpenFile(path, FM_READ);
  if (f == INVALID_HOBJ) return false;
  INT32 size = -1;
  if (FmSeekFile(f, SEEK_END, 0)) size = FmTellFile(f);
  *pSize = size;
  char* data = nullptr;
  UINT32 got = 0;
  bool ok = size >= 0 && size <= limit && FmSeekFile(f, SEEK_SET, 0);
  if (ok) data = static_cast<char*>(MemAlloc((size_t)size + 1));
  ok = ok && data != nullptr &&
       (size == 0 || (FmReadFile(f, data, (UINT32)size, &got) && got == (UINT32)size));
  FmCloseFile(f);
  if (!ok) {
    if (data) MemFree(data);
    return false;
  }
  data[size] = '\0';
  *pData = data;
  return true;
}

// Makes the file hold nothing any more: the file and a sibling left by a
// write go.
void RemoveFiles(const char* path, const char* sibling) {
  if (Exists(path)) FmRemoveFile(path);
  if (Exists(sibling)) FmRemoveFile(sibling);
}

}  // namespace

BOOL __HttpCheckCookieDirectory(const char* szDirectory) {
  if (szDirectory == nullptr) return FALSE;
  char prefix[HTTP_COOKIE_FILE_PATH_MAX + 1];
  size_t len = std::strlen(szDirectory);
  if (len > (size_t)HTTP_COOKIE_FILE_PATH_MAX) {
    SysSetLastError(HTTP_COOKIE_ERR_PATH_TOO_LONG);
    return FALSE;
  }
  for (size_t i = 1; i <= len; ++i) {
    if (i < len && szDirectory[i] != '/') continue;
    std::memcpy(prefix, szDirectory, i);
    prefix[i] = '\0';
    HDir d = FmOpenDir(prefix);
    if (d != INVALID_HOBJ) {
      FmCloseDir(d);
      continue;
    }
    if (!FmCreateDir(prefix) && SysGetLastError() != FMERR_ENT_EXIST) {
      SysDebugPrintf(kDebugErr, "cookie directory %s cannot be created", prefix);
      SysSetLastError(HTTP_COOKIE_ERR_FILE_IO);
      return FALSE;
    }
  }
  return TRUE;
}

BOOL HttpFSReadCookie() {
  HttpHCookie h = __gpHttpCookieCurrent;
  if (!REQUIRE(h != nullptr)) return FALSE;
  char path[kPathSize], sibling[kPathSize];
  if (!__HttpCheckCookieDirectory(h->pCurDirectory) || !Paths(h->pCurDirectory, path, sibling))
    return FALSE;
  // A file written here stays within the size limit and one record more; a
  // larger one is not ours to load (it is kept as it is until the close).
  const INT32 limit = h->tHttpCookieConfig.iMaxTotalSizeCookies + HTTP_COOKIE_FILE_TOKEN_SIZE * 2;
  const bool haveFile = Exists(path);
  if (!haveFile) {
    if (!Exists(sibling)) return FALSE;  // no file: nothing to load
    // Only a sibling: a write was cut between the removal of the file and
    // the rename, or, when the sibling is not whole, while writing the first
    // file of the directory (there was nothing before it then).
    char* data = nullptr;
    INT32 size = -1;
    const bool whole = ReadWhole(sibling, limit, &data, &size) && Complete(h, data, (size_t)size);
    if (!whole) {
      if (data) MemFree(data);
      SysDebugPrintf(kDebugErr, "cookie file %s: an unfinished write is dropped", sibling);
      FmRemoveFile(sibling);
      return FALSE;
    }
    // The write is finished first, so that the next close writes its
    // sibling beside a file again.
    if (!FmMoveFile(sibling, path))
      SysDebugPrintf(kDebugErr, "cookie file %s cannot take its place", sibling);
    BOOL all = LoadRecords(h, data, (size_t)size);
    MemFree(data);
    __HttpCookieRemoveExpired(h);
    return all;
  }
  // The file is whole; a sibling beside it is a write that did not get as
  // far as replacing it.
  if (Exists(sibling)) FmRemoveFile(sibling);
  char* data = nullptr;
  INT32 size = -1;
  if (!ReadWhole(path, limit, &data, &size)) {
    SysSetLastError(HTTP_COOKIE_ERR_FILE_IO);
    SysDebugPrintf(kDebugErr, "cookie file %s of %d bytes not read", path, (int)size);
    return FALSE;
  }
  if (size == 0) {
    // Holds nothing: there is nothing to keep it for.
    MemFree(data);
    FmRemoveFile(path);
    return FALSE;
  }
  BOOL all = LoadRecords(h, data, (size_t)size);
  MemFree(data);
  __HttpCookieRemoveExpired(h);
  return all;
}

BOOL HttpFSWriteCookie(BOOL bRemove) {
  HttpHCookie h = __gpHttpCookieCurrent;
  if (!REQUIRE(h != nullptr)) return FALSE;
  char path[kPathSize], sibling[kPathSize];
  if (!Paths(h->pCurDirectory, path, sibling)) return FALSE;
  if (h->Head == nullptr) {
    // Nothing left to keep: the file loaded at the open must not bring the
    // dropped cookies back at the next one.
    RemoveFiles(path, sibling);
    return FALSE;
  }
  __HttpCookieRemoveExpired(h);
  UINT32 now = __HttpCookieNow();
  // The count line's own length decides how many records fit under the
  // limit; settle both.
  char countLine[16];
  size_t total = 0;
  int count = CountWritten(h, now, 3, nullptr), lineLen = 0;
  for (int i = 0; i < 3; ++i) {
    lineLen = std::snprintf(countLine, sizeof countLine, "%d\r\n", count);
    int again = CountWritten(h, now, (size_t)lineLen, &total);
    if (again == count) break;
    count = again;
  }
  // The cookies a write holds, from the head: the written ones and those
  // skipped before the last of them.
  _HttpCookieList* stop = h->Head;
  for (int written = 0; stop != nullptr && written < count; stop = stop->next)
    if (Persistent(stop, now)) ++written;
  auto drop = [&] {
    if (!bRemove) return;
    while (h->Head != nullptr && h->Head != stop) __HttpCookieRemove(h, h->Head);
  };
  if (count == 0) {
    if (bRemove)
      while (h->Head != nullptr) __HttpCookieRemove(h, h->Head);
    RemoveFiles(path, sibling);
    return FALSE;
  }
  if (!__HttpCheckCookieDirectory(h->pCurDirectory)) return FALSE;
  // The whole content is made first and goes out in one write.
  char* text = static_cast<char*>(MemAlloc(total));
  bool ok = text != nullptr;
  if (ok) {
    char* at = text;
    std::memcpy(at, countLine, (size_t)lineLen);
    at += lineLen;
    for (_HttpCookieList* c = h->Head; c != stop; c = c->next)
      if (Persistent(c, now)) at = PutRecord(at, c);
    ok = (size_t)(at - text) == total;
  }
  HFile f = ok ? FmCreateFile(sibling, FM_CREATE | FM_WRITE | FM_TRUNCATE) : INVALID_HOBJ;
  if (ok && f == INVALID_HOBJ) {
    SysDebugPrintf(kDebugErr, "cookie file %s cannot be created", sibling);
    ok = false;
  }
  if (ok) ok = FmWriteFile(f, text, (UINT32)total) != FALSE;
  // Closing the sibling flushes it to the volume.
  if (f != INVALID_HOBJ && !FmCloseFile(f)) ok = false;
  if (text != nullptr) MemFree(text);
  const bool whole = ok;
  // Only a whole sibling replaces the file; until the rename the file keeps
  // the cookies of before, and a load takes the sibling when a cut leaves
  // it alone.
  if (ok && Exists(path) && !FmRemoveFile(path)) ok = false;
  if (ok && !FmMoveFile(sibling, path)) ok = false;
  drop();
  if (!ok) {
    // What the file held stays; a sibling stays only where it is the one
    // whole copy.
    if (f != INVALID_HOBJ && (!whole || Exists(path))) FmRemoveFile(sibling);
    SysSetLastError(HTTP_COOKIE_ERR_FILE_IO);
    SysDebugPrintf(kDebugErr, "cookie file %s: write failed", path);
  }
  return ok ? TRUE : FALSE;
}
