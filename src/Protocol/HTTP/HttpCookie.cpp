// The HTTP client's cookie store: the directory map of open stores, the
// parsing of "Set-Cookie" lines and of their dates, the cookie list with its
// limits and replacement rules, and the "Cookie:" line of a request.
//
// Relies on: the memory manager (every text and node is a heap block), the
// time manager (local time and the zone offsets), the security services'
// public suffix list and the cookie file (HttpCookieFile.cpp), which loads
// a store when it opens and writes it when it closes.
//
// Cookies stay with the hosts that may have them: a domain that is a
// public suffix ("co.uk", "github.io") or an IP address stands for itself
// alone, never for the hosts under it, so a cookie set for it by one
// registrant never reaches another; a cookie from a host named by its
// address is kept for that address only, whatever its Domain attribute
// says; and a secure cookie goes only with requests whose scheme is https.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AcString.h"
#include "HttpCookieInternal.h"
#include "HttpInternal.h"
#include "MemMgr.h"
#include "SecPublicSuffix.h"
#include "SysCalendar.h"
#include "TimeMgr.h"

INT32 gHttpPopupCnt = 0;
HttpHCookie __gpHttpCookieCurrent = nullptr;

namespace {

HttpCookieDirectoryMap* gpDirectoryMap = nullptr;

const char* const rmMonth[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const rmWeek[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

constexpr UINT32 kDateAfter2030 = 4133980800u;  // 2031-01-01 00:00:00

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An expiry time past the last second of the 32-bit clock stays on it.
UINT32 LimitTime(long long t) { return t >= 0xFFFFFFFFLL ? 0xFFFFFFFFu : (UINT32)t; }

char* DupN(const char* s, size_t n) {
  char* d = static_cast<char*>(MemAlloc(n + 1));
  if (d == nullptr) return nullptr;
  std::memcpy(d, s, n);
  d[n] = '\0';
  return d;
}
char* Dup(const char* s) { return DupN(s, std::strlen(s)); }

int PathDepth(const char* path) {
  int d = 0;
  for (; *path; ++path) d += *path == '/';
  return d;
}

// The host of a URL (after "//", up to the first "/"), port included.
void UrlHost(const char* url, const char** start, size_t* len) {
  const char* p = std::strstr(url, "//");
  p = p ? p + 2 : url;
  const char* e = std::strchr(p, '/');
  *start = p;
  *len = e ? (size_t)(e - p) : std::strlen(p);
}

// The directory of a URL: its path without the query, cut before the last
// "/"; "/" when the path has no other level (a page of the root, or none).
char* UrlDirectory(const char* url) {
  const char* h;
  size_t hl;
  UrlHost(url, &h, &hl);
  const char* path = h + hl;
  size_t n = std::strcspn(path, "?");
  if (n == 0) return Dup("/");
  const char* last = path;
  for (size_t i = 0; i < n; ++i)
    if (path[i] == '/') last = path + i;
  if (last == path) return Dup("/");
  return DupN(path, (size_t)(last - path));
}

// Length of a host name without its ":port".
size_t HostNameLen(const char* s, size_t len) {
  for (size_t i = 0; i < len; ++i)
    if (s[i] == ':') return i;
  return len;
}

bool EndsWithNoCase(const char* s, size_t sl, const char* t, size_t tl) {
  return tl <= sl && AcStrnicmp(s + sl - tl, t, tl) == 0;
}

// Whether the n characters at s are a dotted IPv4 address.
bool IsIpv4(const char* s, size_t n) {
  int parts = 0, digits = 0;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] == '.') {
      if (digits == 0) return false;
      ++parts;
      digits = 0;
    } else if (s[i] >= '0' && s[i] <= '9' && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0;
}

// Whether the domain of n characters (without a leading dot) stands only
// for itself: an address, or a public suffix of the list.
bool StandsAlone(const char* d, size_t n) {
  if (n == 0 || IsIpv4(d, n)) return true;
  char buf[256];
  if (n >= sizeof buf) return false;
  std::memcpy(buf, d, n);
  buf[n] = '\0';
  return SecIsPublicSuffix(buf) == TRUE;
}

// Host h (length hl) against a cookie domain d: equal, d a ".suffix" of h,
// or h ends with "." + d. Ports are ignored on both sides. A host that is
// an address, and a domain that is an address or a public suffix, match
// only the same name.
bool DomainMatch(const char* h, size_t hl, const char* d) {
  hl = HostNameLen(h, hl);
  size_t dl = HostNameLen(d, std::strlen(d));
  if (dl == 0 || hl == 0) return false;
  if (dl == hl && AcStrnicmp(h, d, dl) == 0) return true;
  const char* bare = d[0] == '.' ? d + 1 : d;
  size_t bl = d[0] == '.' ? dl - 1 : dl;
  if (IsIpv4(h, hl) || StandsAlone(bare, bl)) return bl == hl && AcStrnicmp(h, bare, bl) == 0;
  if (d[0] == '.' && EndsWithNoCase(h, hl, d, dl)) return true;
  return hl > dl && EndsWithNoCase(h, hl, d, dl) && h[hl - dl - 1] == '.';
}

// Reads a value as a cookie value is read: blanks skipped, one leading
// quote dropped, ended by ";", a double quote or the end, one quote before
// the ";" dropped and trailing blanks removed.
void ReadValue(const char* p, const char* end, const char** vs, size_t* vl) {
  while (p < end && IsBlank(*p)) ++p;
  if (p < end && (*p == '"' || *p == '\'')) ++p;
  const char* e = p;
  while (e < end && *e != ';' && *e != '"') ++e;
  if (e > p && e[-1] == '\'' && (e == end || *e == ';')) --e;
  while (e > p && IsBlank(e[-1])) --e;
  *vs = p;
  *vl = (size_t)(e - p);
}

bool SameCookie(const _HttpCookieList* c, const char* domain, const char* path, const char* name) {
  return AcStricmp(c->szName, name) == 0 && AcStricmp(c->szPath, path) == 0 &&
         AcStricmp(c->szDomain, domain) == 0;
}

void FreeTexts(_HttpCookieList* c) {
  MemFree(c->szDomain);
  MemFree(c->szPath);
  MemFree(c->szName);
  MemFree(c->szValue);
}

void LinkAfter(HttpHCookie h, _HttpCookieList* after, _HttpCookieList* c) {
  c->prev = after;
  c->next = after ? after->next : h->Head;
  if (c->next)
    c->next->prev = c;
  else
    h->Tail = c;
  if (after)
    after->next = c;
  else
    h->Head = c;
  h->iCurNumCookies++;
}

void DeleteSame(HttpHCookie h, const char* domain, const char* path, const char* name) {
  for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next)
    if (SameCookie(c, domain, path, name)) {
      __HttpCookieRemove(h, c);
      return;
    }
}

// The cookie text of the URL: "name=value" pairs joined by "; ", after
// `prefix`; null when nothing matches.
char* BuildCookieText(HttpHCookie h, const char* szUrl, const char* prefix) {
  if (h == nullptr || szUrl == nullptr || !h->bCookieActivated) return nullptr;
  char* url = Dup(szUrl);
  if (url == nullptr) return nullptr;
  AcStrlwr(url);
  const char* host;
  size_t hostLen;
  UrlHost(url, &host, &hostLen);
  char* dir = UrlDirectory(url);
  if (dir == nullptr) {
    MemFree(url);
    return nullptr;
  }
  // The request's own scheme, not an "https://" anywhere in its URL.
  bool secure = std::strncmp(url, "https://", 8) == 0;
  __HttpCookieRemoveExpired(h);
  UINT32 now = __HttpCookieNow();
  size_t prefixLen = std::strlen(prefix);
  size_t size = 0;
  int sent = 0;
  // Two passes: the size of the text, then the text.
  char* out = nullptr;
  for (int pass = 0; pass < 2; ++pass) {
    size_t at = 0;
    sent = 0;
    for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next) {
      if (!DomainMatch(host, hostLen, c->szDomain)) continue;
      size_t pl = std::strlen(c->szPath);
      if (AcStrnicmp(dir, c->szPath, pl) != 0) continue;
      if ((c->iFlag & HTTP_COOKIE_IS_SECURE) && !secure) continue;
      size_t nl = std::strlen(c->szName), vl = std::strlen(c->szValue);
      const char* sep = sent == 0 ? prefix : "; ";
      size_t sl = sent == 0 ? prefixLen : 2;
      if (pass == 1) {
        std::memcpy(out + at, sep, sl);
        std::memcpy(out + at + sl, c->szName, nl);
        out[at + sl + nl] = '=';
        std::memcpy(out + at + sl + nl + 1, c->szValue, vl);
        c->last_accessed = now;
      }
      at += sl + nl + 1 + vl;
      ++sent;
    }
    if (sent == 0) break;
    if (pass == 0) {
      size = at;
      out = static_cast<char*>(MemAlloc(size + 1));
      if (out == nullptr) break;
    } else {
      out[size] = '\0';
    }
  }
  MemFree(dir);
  MemFree(url);
  return sent == 0 ? nullptr : out;
}

// Parses and stores one cookie (the text from `s` to `end`).
int StoreOne(HttpHCookie h, const char* url, const char* s, const char* end, UINT32 now,
             UINT32 serverTime) {
  while (s < end && IsBlank(*s)) ++s;
  const char* eq = static_cast<const char*>(std::memchr(s, '=', (size_t)(end - s)));
  const char* semi = static_cast<const char*>(std::memchr(s, ';', (size_t)(end - s)));
  // A cookie needs "name=" before its attributes.
  if (eq == nullptr || (semi != nullptr && semi < eq)) return HTTP_COOKIE_RESULT_IGNORED;
  const char* ne = eq;
  while (ne > s && IsBlank(ne[-1])) --ne;
  if (ne == s) return HTTP_COOKIE_RESULT_IGNORED;
  const char* vs;
  size_t vl;
  ReadValue(eq + 1, end, &vs, &vl);
  const char* attrs = static_cast<const char*>(std::memchr(vs, ';', (size_t)(end - vs)));
  if (attrs == nullptr) attrs = end;

  const char *domS = nullptr, *pathS = nullptr, *expS = nullptr, *maxAge = nullptr;
  size_t domL = 0, pathL = 0, expL = 0;
  bool version = false, secureAttr = false, discard = false;
  for (const char* a = attrs; a < end;) {
    // a points at ";".
    const char* ts = a + 1;
    const char* te = static_cast<const char*>(std::memchr(ts, ';', (size_t)(end - ts)));
    if (te == nullptr) te = end;
    const char* n = ts;
    while (n < te && IsBlank(*n)) ++n;
    const char* ae = n;
    while (ae < te && *ae != '=' && !IsBlank(*ae)) ++ae;
    size_t al = (size_t)(ae - n);
    const char* av = ae;
    while (av < te && IsBlank(*av)) ++av;
    bool hasValue = av < te && *av == '=';
    auto is = [&](const char* lower, const char* upper) {
      size_t l = std::strlen(lower);
      return al == l && (std::strncmp(n, lower, l) == 0 || std::strncmp(n, upper, l) == 0);
    };
    // "secure" and "discard" count as "; secure", "; discard".
    bool oneBlank = n == ts + 1 && *ts == ' ';
    if (hasValue && is("version", "Version")) {
      version = true;
    } else if (hasValue && is("domain", "Domain")) {
      ReadValue(av + 1, te, &domS, &domL);
    } else if (hasValue && is("path", "Path")) {
      ReadValue(av + 1, te, &pathS, &pathL);
    } else if (hasValue && is("expires", "Expires")) {
      ReadValue(av + 1, te, &expS, &expL);
    } else if (al == 7 && AcStrnicmp(n, "max-age", 7) == 0) {
      maxAge = n + 8 <= te ? n + 8 : te;
    } else if (oneBlank && al == 6 && AcStrnicmp(n, "secure", 6) == 0) {
      secureAttr = true;
    } else if (oneBlank && al == 7 && AcStrnicmp(n, "discard", 7) == 0) {
      discard = true;
    }
    a = te;
  }

  const char* host;
  size_t hostLen;
  UrlHost(url, &host, &hostLen);
  char* name = DupN(s, (size_t)(ne - s));
  char* value = DupN(vs, vl);
  // A host named by its address keeps its cookies to itself.
  if (IsIpv4(host, HostNameLen(host, hostLen))) domS = nullptr;
  char* domain = domS && domL ? DupN(domS, domL) : DupN(host, hostLen);
  char* path = pathS && pathL ? DupN(pathS, pathL) : UrlDirectory(url);
  int result = HTTP_COOKIE_RESULT_IGNORED;
  if (name && value && domain && path) {
    UINT32 expires = 0;
    bool remove = false;
    if (maxAge != nullptr) {
      const char* d = maxAge;
      unsigned long long secs = 0;
      bool digits = false;
      while (d < end && *d >= '0' && *d <= '9') {
        secs = secs * 10 + (unsigned)(*d++ - '0');
        if (secs > 0xFFFFFFFFull) secs = 0xFFFFFFFFull;
        digits = true;
      }
      if (!digits || secs == 0) {
        remove = true;
      } else {
        expires = LimitTime((long long)now + (long long)secs);
      }
    } else if (expS != nullptr) {
      char* text = DupN(expS, expL);
      if (text) {
        char* plus = std::strchr(text, '+');
        if (plus) {
          if (plus > text && plus[-1] == ' ') --plus;
          *plus = '\0';
        }
        UINT32 date = HttpCookieParseDate(text);
        MemFree(text);
        if (date != 0) {
          long long e = (long long)date + ((long long)now - (long long)serverTime);
          if (e < (long long)now)
            remove = true;
          else
            expires = LimitTime(e);
        }
      }
    }
    if (discard) expires = 0;
    // A domain needs a dot, and one with a single dot must not start with it;
    // the request's host must lie in it.
    int dots = 0;
    size_t dl = HostNameLen(domain, std::strlen(domain));
    for (size_t i = 0; i < dl; ++i) dots += domain[i] == '.';
    bool domainOk =
        dots >= 1 && !(dots == 1 && domain[0] == '.') && DomainMatch(host, hostLen, domain);
    if (!domainOk) {
      SysDebugPrintf((DEBUG_ERR << 16) | MID_HTTP, "cookie %s refused for domain %s", name, domain);
    } else if (remove) {
      DeleteSame(h, domain, path, name);
      result = HTTP_COOKIE_RESULT_DELETED;
    } else {
      INT32 flag = (secureAttr ? HTTP_COOKIE_IS_SECURE : 0) | (version ? HTTP_COOKIE_VERSION : 0);
      if (__HttpCookieAdd(h, domain, path, name, value, flag, expires, now))
        result = HTTP_COOKIE_RESULT_STORED;
    }
  }
  if (name) MemFree(name);
  if (value) MemFree(value);
  if (domain) MemFree(domain);
  if (path) MemFree(path);
  return result;
}

// TRUE when the comma ends the weekday of an expires date: the cookie text
// before it holds "expires=" (or "Expires=") followed by one word only.
bool CommaOfDate(const char* s, const char* comma) {
  const char* attr = nullptr;
  for (const char* p = s; p + 7 <= comma; ++p)
    if (std::strncmp(p, "expires", 7) == 0 || std::strncmp(p, "Expires", 7) == 0) attr = p + 7;
  if (attr == nullptr) return false;
  while (attr < comma && IsBlank(*attr)) ++attr;
  if (attr == comma || *attr != '=') return false;
  ++attr;
  while (attr < comma && IsBlank(*attr)) ++attr;
  const char* w = attr;
  while (w < comma && ((*w >= 'A' && *w <= 'Z') || (*w >= 'a' && *w <= 'z'))) ++w;
  while (w < comma && IsBlank(*w)) ++w;
  return w > attr && w == comma;
}

}  // namespace

const char* __HttpFindField(const char* p, const char* field, const char** lineEnd) {
  size_t fl = std::strlen(field);
  while (*p) {
    const char* e = p + std::strcspn(p, "\r\n");
    const char* q = p;
    while (q < e && IsBlank(*q)) ++q;
    if ((size_t)(e - q) >= fl && AcStrnicmp(q, field, fl) == 0) {
      q += fl;
      while (q < e && IsBlank(*q)) ++q;
      if (q < e && *q == ':') {
        ++q;
        while (q < e && IsBlank(*q)) ++q;
        *lineEnd = e;
        return q;
      }
    }
    p = e;
    while (*p == '\r' || *p == '\n') ++p;
  }
  return nullptr;
}

// ---- Dates -----------------------------------------------------------------------

UINT32 HttpCookieParseDate(const char* szDate) {
  if (szDate == nullptr) return 0;
  const char* gmt = AcStristr(szDate, "GMT");
  if (gmt == nullptr) return 0;
  char text[128];
  size_t n = (size_t)(gmt - szDate) + 3;
  if (n >= sizeof text) return 0;
  std::memcpy(text, szDate, n);
  text[n] = '\0';
  for (char* p = text; *p; ++p)
    if (*p == '-') *p = ' ';
  const char* p = text;
  while (IsBlank(*p)) ++p;
  size_t wl = std::strcspn(p, " \t");
  if (wl > 0 && p[wl - 1] == ',') --wl;
  if (wl < 1 || wl > 9) return 0;
  char week[16], month[16], zone[16];
  int day, year, hh, mm, ss;
  if (std::sscanf(p, "%15s %d %15s %d %d:%d:%d %15s", week, &day, month, &year, &hh, &mm, &ss,
                  zone) != 8)
    return 0;
  if (AcStricmp(zone, "GMT") != 0) return 0;
  int mon = 11;  // an unknown month name counts as December
  for (int i = 0; i < 12; ++i)
    if (AcStrnicmp(month, rmMonth[i], 3) == 0) mon = i;
  (void)rmWeek;
  if (year >= 0 && year < 31) year += 2000;
  if (year < 1900) return 0;
  if (year > 2030) return kDateAfter2030;
  // Out-of-range fields make the date invalid rather than a wrong time.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day < 1 || day > kDays[mon] || hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59)
    return 0;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (mon == 1 && day == 29 && !leap) return 0;
  TmDateTime dt = {year, mon + 1, day, hh, mm, ss};
  long long s = (long long)TmDateTimeToSeconds(&dt) +
                60LL * (TmGetTimeZoneOffset() + TmGetDayLightSavingOffset());
  if (s <= 0) return 0;
  return s >= kDateAfter2030 ? kDateAfter2030 : (UINT32)s;
}

// ---- List ---------------------------------------------------------------------------

UINT32 __HttpCookieNow() { return (UINT32)TmGetLocalTime(); }

void __HttpCookieRemove(HttpHCookie h, _HttpCookieList* c) {
  if (c->prev)
    c->prev->next = c->next;
  else
    h->Head = c->next;
  if (c->next)
    c->next->prev = c->prev;
  else
    h->Tail = c->prev;
  FreeTexts(c);
  MemFree(c);
  h->iCurNumCookies--;
}

void __HttpCookieRemoveExpired(HttpHCookie h) {
  UINT32 now = __HttpCookieNow();
  for (_HttpCookieList* c = h->Tail; c != nullptr;) {
    _HttpCookieList* prev = c->prev;
    if (c->expires != 0 && now >= c->expires) __HttpCookieRemove(h, c);
    c = prev;
  }
}

BOOL __HttpCookieAdd(HttpHCookie h, const char* domain, const char* path, const char* name,
                     const char* value, INT32 flag, UINT32 expires, UINT32 lastAccessed) {
  size_t vl = std::strlen(value);
  if ((long long)vl > h->tHttpCookieConfig.iMaxSizePerCookie) {
    SysDebugPrintf((DEBUG_ERR << 16) | MID_HTTP, "cookie %s: value of %zu characters not stored",
                   name, vl);
    return FALSE;
  }
  __HttpCookieRemoveExpired(h);
  char* d = Dup(domain);
  char* p = Dup(path);
  char* n = Dup(name);
  char* v = Dup(value);
  _HttpCookieList* target = nullptr;
  bool fresh = false;
  if (d && p && n && v) {
    for (_HttpCookieList* c = h->Head; c != nullptr && target == nullptr; c = c->next)
      if (SameCookie(c, domain, path, name)) target = c;
    if (target == nullptr && h->iCurNumCookies >= h->tHttpCookieConfig.iMaxTotalCookies &&
        h->Head != nullptr) {
      // The least recently used cookie gives way; the head when none is older
      // than now.
      UINT32 now = __HttpCookieNow();
      target = h->Head;
      for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next)
        if (c->last_accessed < target->last_accessed) target = c;
      if (target->last_accessed >= now) target = h->Head;
    }
    if (target == nullptr) {
      target = static_cast<_HttpCookieList*>(MemCalloc(1, sizeof(_HttpCookieList)));
      fresh = true;
    }
  }
  if (target == nullptr) {
    if (d) MemFree(d);
    if (p) MemFree(p);
    if (n) MemFree(n);
    if (v) MemFree(v);
    return FALSE;
  }
  if (!fresh) FreeTexts(target);
  target->szDomain = d;
  target->szPath = p;
  target->szName = n;
  target->szValue = v;
  target->iFlag = flag;
  target->expires = expires;
  target->last_accessed = lastAccessed;
  target->length = (INT32)(std::strlen(d) + std::strlen(p) + std::strlen(n) + std::strlen(v) + 13);
  if (fresh) {
    // Shallow paths first: after the last cookie that is not deeper.
    int depth = PathDepth(p);
    _HttpCookieList* after = h->Tail;
    while (after != nullptr && PathDepth(after->szPath) > depth) after = after->prev;
    LinkAfter(h, after, target);
  }
  return TRUE;
}

// ---- Store ----------------------------------------------------------------------------

HttpHCookie HttpInitCookie(const char* szDirectory, const _HttpCookieConfig* pConfig) {
  if (szDirectory == nullptr) return nullptr;
  for (HttpCookieDirectoryMap* m = gpDirectoryMap; m != nullptr; m = m->next)
    if (std::strcmp(m->handleMap.szDirectory, szDirectory) == 0) {
      m->handleMap.iDirectoryCount++;
      return m->handleMap.hDirectoryHandle;
    }
  HttpHCookie h = static_cast<HttpHCookie>(MemCalloc(1, sizeof(_HttpCookieContext)));
  HttpCookieDirectoryMap* m =
      static_cast<HttpCookieDirectoryMap*>(MemCalloc(1, sizeof(HttpCookieDirectoryMap)));
  char* dir = Dup(szDirectory);
  char* mapDir = Dup(szDirectory);
  if (h == nullptr || m == nullptr || dir == nullptr || mapDir == nullptr) {
    if (h) MemFree(h);
    if (m) MemFree(m);
    if (dir) MemFree(dir);
    if (mapDir) MemFree(mapDir);
    return nullptr;
  }
  h->bCookieActivated = TRUE;
  h->iRef = 1;
  h->pCurDirectory = dir;
  if (pConfig != nullptr) {
    h->tHttpCookieConfig = *pConfig;
  } else {
    h->tHttpCookieConfig = {HTTP_COOKIE_DEFAULT_MAX_NUM_COOKIE,
                            HTTP_COOKIE_DEFAULT_MAX_TOTAL_SIZE_COOKIE,
                            HTTP_COOKIE_DEFAULT_MAX_SIZE_COOKIE};
  }
  gHttpPopupCnt = 0;
  __gpHttpCookieCurrent = h;
  HttpFSReadCookie();
  __gpHttpCookieCurrent = nullptr;
  m->handleMap.iDirectoryCount = 1;
  m->handleMap.hDirectoryHandle = h;
  m->handleMap.szDirectory = mapDir;
  m->next = gpDirectoryMap;
  gpDirectoryMap = m;
  return h;
}

void HttpExitCookie(HttpHCookie hCookie) {
  if (hCookie == nullptr) return;
  HttpCookieDirectoryMap** link = &gpDirectoryMap;
  while (*link != nullptr && (*link)->handleMap.hDirectoryHandle != hCookie) link = &(*link)->next;
  HttpCookieDirectoryMap* m = *link;
  if (!REQUIRE(m != nullptr)) return;  // not an open store
  if (m->handleMap.iDirectoryCount > 1) {
    m->handleMap.iDirectoryCount--;
    return;
  }
  *link = m->next;
  MemFree(m->handleMap.szDirectory);
  MemFree(m);
  gHttpPopupCnt = 0;
  __gpHttpCookieCurrent = hCookie;
  HttpFSWriteCookie(TRUE);
  __gpHttpCookieCurrent = nullptr;
  while (hCookie->Head != nullptr) __HttpCookieRemove(hCookie, hCookie->Head);
  MemFree(hCookie->pCurDirectory);
  MemFree(hCookie);
}

BOOL HttpSetCookieEnable(HttpHCookie hCookie, BOOL bEnable) {
  if (hCookie == nullptr) return FALSE;
  hCookie->bCookieActivated = bEnable ? TRUE : FALSE;
  return TRUE;
}

BOOL HttpGetCookieEnable(HttpHCookie hCookie) {
  return hCookie != nullptr && hCookie->bCookieActivated ? TRUE : FALSE;
}

char* HttpGetCookie(HttpHCookie hCookie, const char* szUrl) {
  return BuildCookieText(hCookie, szUrl, "Cookie: ");
}

int HttpSetCookie(HttpHCookie hCookie, const char* szUrl, const char* szHeader) {
  if (hCookie == nullptr || szUrl == nullptr || szHeader == nullptr || !hCookie->bCookieActivated)
    return 0;
  const char* lineEnd;
  const char* value = __HttpFindField(szHeader, "Set-Cookie", &lineEnd);
  if (value == nullptr) return 0;
  UINT32 now = __HttpCookieNow();
  UINT32 serverTime = now;
  const char* dateEnd;
  const char* date = __HttpFindField(szHeader, "Date", &dateEnd);
  if (date != nullptr) {
    size_t dl = std::strcspn(date, "\r\n;");
    char* text = DupN(date, dl);
    if (text != nullptr) {
      // A Date the parser cannot read corrects nothing.
      UINT32 t = HttpCookieParseDate(text);
      if (t != 0) serverTime = t;
      MemFree(text);
    }
  }
  if (hCookie->iCurNumCookies >= hCookie->tHttpCookieConfig.iMaxTotalCookies &&
      hCookie->Head != nullptr)
    __HttpCookieRemove(hCookie, hCookie->Head);
  int result = 0;
  for (; value != nullptr; value = __HttpFindField(lineEnd, "Set-Cookie", &lineEnd)) {
    // Commas separate cookies, except the comma of an expires date (after
    // its weekday), which is passed over once for each cookie.
    const char* s = value;
    while (s < lineEnd) {
      const char* comma = static_cast<const char*>(std::memchr(s, ',', (size_t)(lineEnd - s)));
      if (comma != nullptr && CommaOfDate(s, comma))
        comma =
            static_cast<const char*>(std::memchr(comma + 1, ',', (size_t)(lineEnd - comma - 1)));
      const char* e = comma ? comma : lineEnd;
      result = StoreOne(hCookie, szUrl, s, e, now, serverTime);
      s = comma ? comma + 1 : lineEnd;
    }
  }
  return result;
}

BOOL HttpRemoveCookie(HttpHCookie hCookie, const char* szHostUrl) {
  (void)szHostUrl;
  return hCookie != nullptr ? TRUE : FALSE;
}

BOOL HttpRemoveAllCookieByHandle(HttpHCookie hCookie) {
  if (hCookie == nullptr) return FALSE;
  while (hCookie->Head != nullptr) __HttpCookieRemove(hCookie, hCookie->Head);
  return TRUE;
}

char* HttpGetJavaScriptCookie(HttpHCookie hCookie, const char* szCurrentUrl) {
  if (!REQUIRE_TEXT(szCurrentUrl != nullptr, "szCurrentUrl")) return nullptr;
  return BuildCookieText(hCookie, szCurrentUrl, "");
}

BOOL HttpSetJavaScriptCookie(HttpHCookie hCookie, const char* szUrl, const char* szCookie) {
  if (hCookie == nullptr || szUrl == nullptr || szCookie == nullptr) return FALSE;
  size_t n = std::strlen(szCookie);
  char* line = static_cast<char*>(MemAlloc(n + 15));
  if (line == nullptr) return FALSE;
  std::memcpy(line, "Set-Cookie: ", 12);
  std::memcpy(line + 12, szCookie, n);
  std::memcpy(line + 12 + n, "\r\n", 3);
  int r = HttpSetCookie(hCookie, szUrl, line);
  MemFree(line);
  return r != 0 ? TRUE : FALSE;
}
