// Database storage port: the thin mappings of memory (system heap),
// strings, wide strings, numbers and formatting that the database kit
// calls, and its collation hooks (mapped to the kit's dictionary order,
// bounded character search and plain substring search).
//
// Wide strings are UCS-2. sc_wcstombs and sc_mbstowcs convert between UCS-2
// and UTF-8 here; characters outside the basic plane and malformed UTF-8
// are refused (-1) rather than cut.
//
// Relies on the memory manager, the standard-library layer and the C
// library's mathematics.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AnsiC.h"
#include "MemMgr.h"
#include "sc_default_main.h"

// Supplies the database kit with C-library-style calls: many forward straight to the memory
// manager or the C library, others are written out here with behaviour of their own, such as ASCII
// case folding, 16-bit strings and saturating numbers. Blocks come from the system heap and go
// back through sc_free. A request for zero bytes yields null, so null alone does not mean that
// memory ran out. Unbounded comparisons reuse the bounded ones with the largest size_t as the
// limit, and the formatting calls meet in sc_vsnprintf. Output buffers belong to the caller, who
// must size them.
void* sc_malloc(size_t n) { return n == 0 ? nullptr : MemAlloc((UINT32)n); }
void* sc_calloc(size_t count, size_t n) {
  return count == 0 || n == 0 ? nullptr : MemCalloc((UINT32)count, (UINT32)n);
}
// A null block turns this into an allocation, and size zero into a release. After a zero-size call
// the old pointer is dead although the result is null.
void* sc_realloc(void* p, size_t n) {
  if (p == nullptr) return sc_malloc(n);
  if (n == 0) {
    MemFree(p);
    return nullptr;
  }
  return MemReAlloc(p, (UINT32)n);
}
void sc_free(void* p) {
  if (p != nullptr) MemFree(p);
}
// The copy includes the terminator and comes from sc_malloc, so the caller owns it and gives it
// back with sc_free. Null input gives null.
char* sc_strdup(const char* s) {
  if (s == nullptr) return nullptr;
  size_t n = std::strlen(s) + 1;
  char* d = static_cast<char*>(sc_malloc(n));
  if (d != nullptr) std::memcpy(d, s, n);
  return d;
}

void* sc_memcpy(void* d, const void* s, size_t n) { return std::memcpy(d, s, n); }
void* sc_memmove(void* d, const void* s, size_t n) { return std::memmove(d, s, n); }
void* sc_memset(void* d, int c, size_t n) { return std::memset(d, c, n); }
int sc_memcmp(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n); }
size_t sc_strlen(const char* s) { return std::strlen(s); }
char* sc_strcpy(char* d, const char* s) { return std::strcpy(d, s); }
char* sc_strncpy(char* d, const char* s, size_t n) { return std::strncpy(d, s, n); }
char* sc_strcat(char* d, const char* s) { return std::strcat(d, s); }
int sc_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int sc_strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
// Folds A to Z only, whatever the C locale. Bytes of multi-byte UTF-8 characters lie above 0x7F
// and pass through unchanged.
int sc_tolower(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
int sc_toupper(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

int sc_strncasecmp(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    // The casts keep bytes above 0x7F positive, so they sort after ASCII whatever the signedness
    // of char.
    int x = sc_tolower((unsigned char)a[i]), y = sc_tolower((unsigned char)b[i]);
    if (x != y) return x - y;
    // Both strings end here, since x equals y. Without this stop the unbounded call from
    // sc_strcasecmp would run past the terminators.
    if (x == 0) break;
  }
  return 0;
}
int sc_strcasecmp(const char* a, const char* b) { return sc_strncasecmp(a, b, (size_t)-1); }

char* sc_strchr(const char* s, int c) { return const_cast<char*>(std::strchr(s, c)); }
char* sc_strstr(const char* s, const char* t) { return const_cast<char*>(std::strstr(s, t)); }
char* sc_strcasestr(const char* s, const char* t) {
  size_t n = std::strlen(t);
  for (; *s; ++s)
    if (sc_strncasecmp(s, t, n) == 0) return const_cast<char*>(s);
  // Reached when s is used up. An empty t still matches here, at the terminator, so searching for
  // it in an empty string succeeds as it does in strstr.
  return n == 0 ? const_cast<char*>(s) : nullptr;
}
char* sc_strtok_r(char* s, const char* delim, char** save) { return strtok_r(s, delim, save); }
char* sc_strlwr(char* s) {
  for (char* p = s; p && *p; ++p) *p = (char)sc_tolower((unsigned char)*p);
  return s;
}
// Returns the length without the terminator; d needs one byte more than that. Each byte is read
// before it is written, so d may be s itself.
int sc_strlower(char* d, const char* s) {
  int n = 0;
  for (; s[n]; ++n) d[n] = (char)sc_tolower((unsigned char)s[n]);
  d[n] = 0;
  return n;
}
int sc_strupper(char* d, const char* s) {
  int n = 0;
  for (; s[n]; ++n) d[n] = (char)sc_toupper((unsigned char)s[n]);
  d[n] = 0;
  return n;
}

// ---- Wide strings
// ------------------------------------------------------------------------------------
size_t sc_wcslen(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) n++;
  return n;
}
WCHAR* sc_wcscpy(WCHAR* d, const WCHAR* s) {
  size_t i = 0;
  // The loop tests the unit just copied, so the terminator is written before it stops.
  do d[i] = s[i];
  while (s[i++]);
  return d;
}
// Keeps the strncpy contract: a shorter source is padded with zeros up to n, while a source of n
// or more units leaves d without a terminator.
WCHAR* sc_wcsncpy(WCHAR* d, const WCHAR* s, size_t n) {
  size_t i = 0;
  for (; i < n && s[i]; i++) d[i] = s[i];
  for (; i < n; i++) d[i] = 0;
  return d;
}
// Orders by the numeric value of the 16-bit units, not by dictionary order, and stops at a common
// terminator.
int sc_wcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) break;
  }
  return 0;
}
int sc_wcscmp(const WCHAR* a, const WCHAR* b) { return sc_wcsncmp(a, b, (size_t)-1); }
WCHAR* sc_wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // Comparing before the end test lets a search for 0 return the terminator, as wcschr does.
    if (*s == c) return const_cast<WCHAR*>(s);
    if (*s == 0) return nullptr;
  }
}
WCHAR* sc_wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (*s == 0) return const_cast<WCHAR*>(found);
  }
}
WCHAR* sc_wcsstr(const WCHAR* s, const WCHAR* t) {
  size_t n = sc_wcslen(t);
  for (; *s; ++s)
    if (sc_wcsncmp(s, t, n) == 0) return const_cast<WCHAR*>(s);
  return n == 0 ? const_cast<WCHAR*>(s) : nullptr;
}
WCHAR* sc_wmemcpy(WCHAR* d, const WCHAR* s, size_t n) {
  // n counts WCHAR units, so it is scaled to bytes for memcpy.
  std::memcpy(d, s, n * sizeof(WCHAR));
  return d;
}
WCHAR* sc_wmemmove(WCHAR* d, const WCHAR* s, size_t n) {
  std::memmove(d, s, n * sizeof(WCHAR));
  return d;
}
WCHAR* sc_wmemset(WCHAR* d, WCHAR c, size_t n) {
  for (size_t i = 0; i < n; i++) d[i] = c;
  return d;
}
int sc_wmemcmp(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}
int sc_wcslower(WCHAR* d, const WCHAR* s) {
  int n = 0;
  for (; s[n]; ++n) d[n] = (s[n] >= 'A' && s[n] <= 'Z') ? (WCHAR)(s[n] - 'A' + 'a') : s[n];
  d[n] = 0;
  return n;
}
int sc_wcsupper(WCHAR* d, const WCHAR* s) {
  int n = 0;
  for (; s[n]; ++n) d[n] = (s[n] >= 'a' && s[n] <= 'z') ? (WCHAR)(s[n] - 'a' + 'A') : s[n];
  d[n] = 0;
  return n;
}

// Encodes each unit in one to three bytes: 0x20AC becomes E2 82 AC. n limits the bytes even when d
// is null, so a caller who only wants the length must pass a large n.
int sc_wcstombs(char* d, const WCHAR* s, size_t n) {
  size_t at = 0;
  for (; *s; ++s) {
    unsigned c = *s;
    // Surrogates have no UTF-8 form of their own. Bytes of earlier characters may already be in d,
    // without a terminator, when this returns.
    if (c >= 0xD800 && c <= 0xDFFF) return -1;
    unsigned char b[3];
    size_t len = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (len == 1) b[0] = (unsigned char)c;
    if (len == 2)
      b[0] = (unsigned char)(0xC0 | (c >> 6)), b[1] = (unsigned char)(0x80 | (c & 0x3F));
    if (len == 3)
      b[0] = (unsigned char)(0xE0 | (c >> 12)), b[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F)),
      b[2] = (unsigned char)(0x80 | (c & 0x3F));
    // Stops before a character that does not fit whole, so the output never ends in a partial
    // sequence.
    if (at + len > n) break;
    if (d != nullptr) std::memcpy(d + at, b, len);
    at += len;
  }
  // A result equal to n means there was no room for the terminator.
  if (d != nullptr && at < n) d[at] = 0;
  return (int)at;
}

// n counts WCHAR units, not bytes. The continuation tests run left to right and fail on a zero
// byte, so a sequence cut off by the terminator is refused without reading beyond it. Input after
// the nth unit is not checked.
int sc_mbstowcs(WCHAR* d, const char* s, size_t n) {
  size_t at = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  while (*p && at < n) {
    unsigned c;
    if (p[0] < 0x80) {
      c = p[0];
      p += 1;
    } else if ((p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      c = (unsigned)(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
      // Refuses overlong forms: C1 81 would otherwise decode to 0x41, a second spelling of the
      // letter A.
      if (c < 0x80) return -1;
      p += 2;
    } else if ((p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      c = (unsigned)(p[0] & 0x0F) << 12 | (unsigned)(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return -1;
      p += 3;
    } else {
      // Stray continuation bytes, incomplete sequences and four-byte lead bytes end here; the last
      // encode characters that one WCHAR cannot hold.
      return -1;
    }
    if (d != nullptr) d[at] = (WCHAR)c;
    at++;
  }
  if (d != nullptr && at < n) d[at] = 0;
  return (int)at;
}

// ---- Numbers
// --------------------------------------------------------------------------------------
int sc_atoi(const char* s) { return AcAtoi(s); }
long sc_atol(const char* s) { return std::atol(s); }
double sc_atof(const char* s) { return std::atof(s); }
long sc_strtol(const char* s, char** end, int base) { return std::strtol(s, end, base); }

// Optional sign and decimal digits; anything else gives 0. A value beyond
// the 64-bit range gives the largest or the smallest value.
int64_t sc_atoll(const char* s) {
  if (s == nullptr) return 0;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  if (*s == 0) return 0;
  // The negative range reaches one further than the positive one, so the limit depends on the
  // sign.
  const uint64_t limit = neg ? (uint64_t)INT64_MAX + 1 : (uint64_t)INT64_MAX;
  uint64_t v = 0;
  bool over = false;
  for (; *s; ++s) {
    // Checked even after an overflow, which is why the loop goes on: an overlong number with a
    // trailing letter gives 0, not the largest value.
    if (*s < '0' || *s > '9') return 0;
    unsigned d = (unsigned)(*s - '0');
    // Tests before multiplying, so v cannot wrap. For a positive number with v at
    // 922337203685477580, the digit 7 passes and gives INT64_MAX, while 8 lowers the quotient to
    // 922337203685477579 and marks an overflow.
    if (over || v > (limit - d) / 10) {
      over = true;
      continue;
    }
    v = v * 10 + d;
  }
  if (over) return neg ? INT64_MIN : INT64_MAX;
  // Negating in unsigned arithmetic also covers a magnitude of 2^63, whose signed negation would
  // overflow.
  return neg ? (int64_t)(0 - v) : (int64_t)v;
}

double sc_pow(double x, double y) { return std::pow(x, y); }
int sc_abs(int x) { return x < 0 ? -x : x; }
int sc_rand() { return std::rand(); }
void sc_srand(unsigned seed) { std::srand(seed); }

// Computed from the value's 32-bit integer part, as the kit expects.
double sc_floor(double x) {
  INT32 i = (INT32)x;
  // The cast truncates towards zero, so only negative fractions need a step down: -2.5 truncates
  // to -2 and gives -3, while -2.0 stays.
  return (double)(x < 0 && (double)i != x ? i - 1 : i);
}
double sc_ceil(double x) {
  INT32 i = (INT32)x;
  // Mirror of sc_floor: 2.1 truncates to 2 and gives 3, while -2.5 is already right at -2.
  return (double)(x > 0 && (double)i != x ? i + 1 : i);
}
// Halves go upwards: 2.5 gives 3 and -2.5 gives -2, unlike the C library's default of rounding
// halves to even.
double sc_rint(double x) { return sc_floor(x + 0.5); }

// ---- Formatting ---------------------------------------------------------------------------------
int sc_vsnprintf(char* d, size_t size, const char* format, va_list ap) {
  if (d == nullptr || size == 0) return -1;
  int n = std::vsnprintf(d, size, format, ap);
  if (n < 0) return -1;
  // Cut text reports the characters stored, not the length needed as vsnprintf does: twelve
  // characters into a size of 8 give 7. An exact fit of seven also gives 7, so the result does not
  // reveal a cut.
  if ((size_t)n >= size) {
    d[size - 1] = 0;
    return (int)size - 1;
  }
  return n;
}

int sc_snprintf(char* d, size_t size, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = sc_vsnprintf(d, size, format, ap);
  va_end(ap);
  return n;
}

// The limit is a fixed ceiling, not the size of d, which is unknown here; the caller must provide
// room for the whole text.
int sc_sprintf(char* d, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = sc_vsnprintf(d, SC_SPRINTF_LIMIT, format, ap);
  va_end(ap);
  return n;
}

// Discards the output and reports zero characters.
int sc_printf(const char*, ...) { return 0; }

// ---- Collation hooks
// --------------------------------------------------------------------------------
int sc_strcmp_user1(const char* a, const char* b) { return DB_DicCompare(a, b, (size_t)-1); }
int sc_strcmp_user2(const char* a, const char* b) { return DB_DicCompare(a, b, (size_t)-1); }
int sc_strcmp_user3(const char* a, const char* b) { return DB_DicCompare(a, b, (size_t)-1); }
// The three user variants share one order; n passes through unchanged, where the whole-string
// forms pass the largest size_t.
int sc_strncmp_user1(const char* a, const char* b, size_t n) { return DB_DicCompare(a, b, n); }
int sc_strncmp_user2(const char* a, const char* b, size_t n) { return DB_DicCompare(a, b, n); }
int sc_strncmp_user3(const char* a, const char* b, size_t n) { return DB_DicCompare(a, b, n); }
const char* sc_strchr_user1(const char* s, int c, size_t n) { return DB_BoundedStrchr(s, c, n); }
const char* sc_strchr_user2(const char* s, int c, size_t n) { return DB_BoundedStrchr(s, c, n); }
const char* sc_strchr_user3(const char* s, int c, size_t n) { return DB_BoundedStrchr(s, c, n); }
// Matches exact bytes, so case matters here whatever order the comparison hooks apply.
const char* sc_strstr_user1(const char* s, const char* t) { return std::strstr(s, t); }
const char* sc_strstr_user2(const char* s, const char* t) { return std::strstr(s, t); }
const char* sc_strstr_user3(const char* s, const char* t) { return std::strstr(s, t); }
