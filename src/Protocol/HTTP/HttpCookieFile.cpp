// The cookie file of a cookie store: "cookie1.bin" in the store's directory,
// read once when the store opens (and deleted then) and written when the
// store closes. Only persistent cookies are written.
//
// Layout: a count line, then seven lines per cookie (domain, path, name,
// value, flags, expires, last accessed). Every line ends in CR LF; every
// line but the count also carries a NUL before its CR LF. Numbers are
// decimal text.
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

bool FilePath(const char* dir, char* out, size_t size) {
  int n = std::snprintf(out, size, "%s/%s", dir, HTTP_COOKIE_FILE_NAME);
  if (n < 0 || n > HTTP_COOKIE_FILE_PATH_MAX || (size_t)n >= size) {
    SysSetLastError(HTTP_COOKIE_ERR_PATH_TOO_LONG);
    SysDebugPrintf(kDebugErr, "cookie directory %s too long for its file", dir);
    return false;
  }
  return true;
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

// The number of records a write holds when its count line has `head` bytes.
int CountWritten(HttpHCookie h, UINT32 now, size_t head) {
  size_t size = head;
  int count = 0;
  for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next) {
    if (!Persistent(c, now)) continue;
    if ((long long)size + c->length + kRecordOverhead > h->tHttpCookieConfig.iMaxTotalSizeCookies)
      break;
    size += RecordSize(c);
    ++count;
  }
  return count;
}

bool WriteRecord(HFile f, const _HttpCookieList* c) {
  const char* texts[4] = {c->szDomain, c->szPath, c->szName, c->szValue};
  for (const char* s : texts) {
    size_t n = std::strlen(s);
    // A field without text is written as its line end alone.
    if (n > 0 && !FmWriteFile(f, s, (UINT32)n + 1)) return false;
    if (!FmWriteFile(f, "\r\n", 2)) return false;
  }
  char line[40];
  int n = std::snprintf(line, sizeof line, "%d%c\r\n", (int)c->iFlag, '\0');
  if (!FmWriteFile(f, line, (UINT32)n)) return false;
  n = std::snprintf(line, sizeof line, "%u%c\r\n", (unsigned)c->expires, '\0');
  if (!FmWriteFile(f, line, (UINT32)n)) return false;
  n = std::snprintf(line, sizeof line, "%u%c\r\n", (unsigned)c->last_accessed, '\0');
  return FmWriteFile(f, line, (UINT32)n) != FALSE;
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
  char path[HTTP_COOKIE_FILE_PATH_MAX + 16];
  if (!__HttpCheckCookieDirectory(h->pCurDirectory) ||
      !FilePath(h->pCurDirectory, path, sizeof path))
    return FALSE;
  HFile f = FmOpenFile(path, FM_READ);
  if (f == INVALID_HOBJ) return FALSE;  // no file: nothing to load
  INT32 size = -1;
  if (FmSeekFile(f, SEEK_END, 0)) size = FmTellFile(f);
  if (size == 0) {
    FmCloseFile(f);
    FmRemoveFile(path);
    return FALSE;
  }
  // A file written here stays within the size limit and one record more; a
  // larger one is not ours to load (it is kept as it is).
  INT32 limit = h->tHttpCookieConfig.iMaxTotalSizeCookies + HTTP_COOKIE_FILE_TOKEN_SIZE * 2;
  char* data = nullptr;
  UINT32 got = 0;
  bool ok = size > 0 && size <= limit && FmSeekFile(f, SEEK_SET, 0);
  if (ok) data = static_cast<char*>(MemAlloc((size_t)size + 1));
  ok = ok && data != nullptr && FmReadFile(f, data, (UINT32)size, &got) && got == (UINT32)size;
  FmCloseFile(f);
  if (!ok) {
    if (data) MemFree(data);
    SysSetLastError(HTTP_COOKIE_ERR_FILE_IO);
    SysDebugPrintf(kDebugErr, "cookie file %s of %d bytes not read", path, (int)size);
    return FALSE;
  }
  data[size] = '\0';
  FmRemoveFile(path);
  BOOL all = LoadRecords(h, data, (size_t)size);
  MemFree(data);
  __HttpCookieRemoveExpired(h);
  return all;
}

BOOL HttpFSWriteCookie(BOOL bRemove) {
  HttpHCookie h = __gpHttpCookieCurrent;
  if (!REQUIRE(h != nullptr)) return FALSE;
  char path[HTTP_COOKIE_FILE_PATH_MAX + 16];
  if (!FilePath(h->pCurDirectory, path, sizeof path)) return FALSE;
  FmRemoveFile(path);
  if (h->Head == nullptr) return FALSE;
  __HttpCookieRemoveExpired(h);
  UINT32 now = __HttpCookieNow();
  // The count line's own length decides how many records fit under the
  // limit; settle both.
  char countLine[16];
  int count = CountWritten(h, now, 3), lineLen = 0;
  for (int i = 0; i < 3; ++i) {
    lineLen = std::snprintf(countLine, sizeof countLine, "%d\r\n", count);
    int again = CountWritten(h, now, (size_t)lineLen);
    if (again == count) break;
    count = again;
  }
  if (count == 0) {
    if (bRemove)
      while (h->Head != nullptr) __HttpCookieRemove(h, h->Head);
    return FALSE;
  }
  if (!__HttpCheckCookieDirectory(h->pCurDirectory)) return FALSE;
  HFile f = FmCreateFile(path, FM_WRITE | FM_TRUNCATE);
  if (f == INVALID_HOBJ) {
    SysSetLastError(HTTP_COOKIE_ERR_FILE_IO);
    SysDebugPrintf(kDebugErr, "cookie file %s cannot be created", path);
    return FALSE;
  }
  bool ok = FmWriteFile(f, countLine, (UINT32)lineLen) != FALSE;
  size_t size = (size_t)lineLen;
  int written = 0;
  for (_HttpCookieList* c = h->Head; c != nullptr && ok && written < count;) {
    _HttpCookieList* next = c->next;
    if (Persistent(c, now)) {
      if ((long long)size + c->length + kRecordOverhead > h->tHttpCookieConfig.iMaxTotalSizeCookies)
        break;
      ok = WriteRecord(f, c);
      size += RecordSize(c);
      ++written;
    }
    if (bRemove) __HttpCookieRemove(h, c);
    c = next;
  }
  if (!FmCloseFile(f)) ok = false;
  if (!ok) {
    SysSetLastError(HTTP_COOKIE_ERR_FILE_IO);
    SysDebugPrintf(kDebugErr, "cookie file %s: write failed", path);
  }
  return ok ? TRUE : FALSE;
}
