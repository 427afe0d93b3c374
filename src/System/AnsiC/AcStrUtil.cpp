// String utilities of the standard-library layer (AcStrchop ... AcStrsplit_csv).
//
// In-place editors walk the text with a read and a write position (the
// write position never passes the read one), so no function needs a
// scratch buffer or the heap. NULL arguments are reported with the
// expression callers know from the report texts, and every function that
// reads a string first runs the source address check naming itself.
// Relies on AcStrUtil.h, AcCtype.h and SysBase.h.
#include "AcStrUtil.h"

#include <cstdint>
#include <cstring>

#include "AcCtype.h"
#include "AcTextCheck.h"
#include "SysBase.h"

namespace {

bool IsSpace(char c) { return AcIsspace((unsigned char)c) != 0; }

// 256-entry membership set over all byte values.
struct ByteSet {
  bool member[256] = {};
  explicit ByteSet(const char* chars) {
    for (const unsigned char* p = (const unsigned char*)chars; *p != 0; p++) member[*p] = true;
  }
  bool Has(char c) const { return member[(unsigned char)c]; }
};

// Returned by AcStrmcpy for a position beyond the source. Writable so that a
// caller that writes into it cannot fault; cleared again on every use.
char gAcStrmcpyEmpty[1];

}  // namespace

char AcStrchop(char* pszstring) {
  if (!REQUIRE(pszstring != NULL)) return 0;
  if (!AcCheckSrcBuffer(pszstring, "AcStrchop")) return 0;
  size_t len = strlen(pszstring);
  if (len == 0) return 0;
  char c = pszstring[len - 1];
  pszstring[len - 1] = '\0';
  return c;
}

char* AcStrinsert(char* dest, const char* src, const char* insert, int place) {
  if (!REQUIRE(dest != NULL) || !REQUIRE(src != NULL) || !REQUIRE(insert != NULL)) return nullptr;
  size_t srcLen = strlen(src);
  size_t insLen = strlen(insert);
  size_t at = place < 0 ? 0 : (size_t)place;
  if (at > srcLen) at = srcLen;
  if (dest != src) {
    // Distinct buffers must not overlap: the copy would read what it wrote.
    uintptr_t d = (uintptr_t)dest;
    uintptr_t s = (uintptr_t)src;
    bool overlap = d < s + srcLen + 1 && s < d + srcLen + insLen + 1;
    if (!REQUIRE(!overlap)) return nullptr;
    memcpy(dest, src, at);
  }
  // Tail first (it moves right), then the inserted text; this also works
  // when dest is src.
  memmove(dest + at + insLen, src + at, srcLen - at + 1);
  memcpy(dest + at, insert, insLen);
  return dest;
}

char* AcStrlcpy(char* dest, const char* src, int n) {
  if (!REQUIRE(dest != NULL) || !REQUIRE(src != NULL)) return nullptr;
  size_t len = n <= 0 ? 0 : strnlen(src, (size_t)n);
  memmove(dest, src, len);
  dest[len] = '\0';
  return dest;
}

char* AcStrmcpy(char* dest, const char* src, int pos, int length) {
  if (!REQUIRE(dest != NULL) || !REQUIRE(src != NULL)) return nullptr;
  if (length <= 0) {
    dest[0] = '\0';
    return dest;
  }
  size_t srcLen = strlen(src);
  size_t from = pos < 1 ? 0 : (size_t)pos;
  if (from > srcLen) {
    gAcStrmcpyEmpty[0] = '\0';
    return gAcStrmcpyEmpty;
  }
  size_t count = srcLen - from;
  if (count > (size_t)length) count = (size_t)length;
  memmove(dest, src + from, count);
  dest[count] = '\0';
  return dest;
}

char* AcStrrcpy(char* dest, const char* src, int n) {
  if (!REQUIRE(dest != NULL) || !REQUIRE(src != NULL)) return nullptr;
  size_t srcLen = strlen(src);
  size_t count = n <= 0 ? 0 : (size_t)n;
  if (count > srcLen) count = srcLen;
  memmove(dest, src + srcLen - count, count);
  dest[count] = '\0';
  return dest;
}

char* AcStrrev(char* pszstring) {
  if (!REQUIRE(pszstring != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(pszstring, "AcStrrev")) return nullptr;
  size_t len = strlen(pszstring);
  for (size_t i = 0, j = len; i + 1 < j; i++, j--) {
    char t = pszstring[i];
    pszstring[i] = pszstring[j - 1];
    pszstring[j - 1] = t;
  }
  return pszstring;
}

char* AcStrltrim(char* in_str) {
  if (!REQUIRE(in_str != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(in_str, "AcStrltrim")) return nullptr;
  char* p = in_str;
  while (IsSpace(*p)) p++;
  if (p != in_str) memmove(in_str, p, strlen(p) + 1);
  return in_str;
}

char* AcStrrtrim(char* in_str) {
  if (!REQUIRE(in_str != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(in_str, "AcStrrtrim")) return nullptr;
  size_t len = strlen(in_str);
  while (len > 0 && IsSpace(in_str[len - 1])) len--;
  in_str[len] = '\0';
  return in_str;
}

char* AcStrtrim(char* in_str) {
  if (!REQUIRE(in_str != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(in_str, "AcStrtrim")) return nullptr;
  AcStrrtrim(in_str);
  return AcStrltrim(in_str);
}

char* AcStrsqz(char* pszstring) {
  if (!REQUIRE(pszstring != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(pszstring, "AcStrsqz")) return nullptr;
  const char* r = pszstring;
  char* w = pszstring;
  while (*r != '\0') {
    if (IsSpace(*r)) {
      while (IsSpace(*r)) r++;
      if (*r != '\0') *w++ = ' ';  // a run before a non-space: one blank
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
  return pszstring;
}

char* AcStrtolower(char* pszstring) {
  if (!REQUIRE(pszstring != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(pszstring, "AcStrtolower")) return nullptr;
  for (char* p = pszstring; *p != '\0'; p++) *p = (char)AcTolower((unsigned char)*p);
  return pszstring;
}

char* AcStrrmchar(char* pszstring, const char* rm) {
  if (!REQUIRE(pszstring != NULL) || !REQUIRE(rm != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(pszstring, "AcStrrmchar")) return nullptr;
  ByteSet set(rm);
  char* w = pszstring;
  for (const char* r = pszstring; *r != '\0'; r++) {
    if (!set.Has(*r)) *w++ = *r;
  }
  *w = '\0';
  return pszstring;
}

char* AcStrrmrange(char* pszstring, char lo, char hi) {
  if (!REQUIRE(pszstring != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(pszstring, "AcStrrmrange")) return nullptr;
  signed char low = (signed char)lo;
  signed char high = (signed char)hi;
  char* w = pszstring;
  for (const char* r = pszstring; *r != '\0'; r++) {
    signed char c = (signed char)*r;
    if (!(low <= c && c <= high)) *w++ = *r;
  }
  *w = '\0';
  return pszstring;
}

char* AcStrrmstr(char* pszstring, const char* substr_to_rm) {
  if (!REQUIRE(pszstring != NULL) || !REQUIRE(substr_to_rm != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(pszstring, "AcStrrmstr")) return nullptr;
  size_t subLen = strlen(substr_to_rm);
  if (subLen == 0) return pszstring;
  const char* r = pszstring;
  char* w = pszstring;
  while (*r != '\0') {
    if (strncmp(r, substr_to_rm, subLen) == 0) {
      r += subLen;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
  return pszstring;
}

char* AcStrunquote(char* in_str) {
  if (!REQUIRE(in_str != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(in_str, "AcStrunquote")) return nullptr;
  AcStrtrim(in_str);
  char quote = in_str[0];
  if (quote != '\'' && quote != '"') return in_str;
  const char* r = in_str + 1;
  char* w = in_str;
  while (*r != '\0' && *r != quote) {
    if (r[0] == '\\' && r[1] == quote) {
      *w++ = quote;
      r += 2;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
  return in_str;
}

char* AcStrsoundex(char* soundexbuf, const char* str) {
  if (!REQUIRE(soundexbuf != NULL) || !REQUIRE(str != NULL)) return nullptr;
  if (!AcCheckSrcBuffer(str, "AcStrsoundex")) return nullptr;
  if (!AcCheckDestBuffer(soundexbuf, "AcStrsoundex")) return nullptr;
  static const char kCodes[] = "01230120022455012623010202";
  char* w = soundexbuf;
  char last = 0;
  for (const char* p = str; *p != '\0'; p++) {
    int c = (unsigned char)*p;
    if (!AcIsalpha(c)) continue;
    char code = kCodes[AcToupper(c) - 'A'];
    // Vowels and H, W, Y (code 0) are never written and keep the last code,
    // so equal codes merge across them.
    if (code != '0' && code != last) {
      *w++ = code;
      last = code;
    }
  }
  *w = '\0';
  return soundexbuf;
}

int AcStrsplit(char** strv, int size, char* str, const char* tok, BOOL squeeze) {
  if (!REQUIRE(str != NULL) || !REQUIRE(tok != NULL) || !REQUIRE(strv != NULL)) return 0;
  if (!AcCheckSrcBuffer(str, "AcStrsplit")) return 0;
  if (size <= 0) return 0;
  ByteSet delim(tok);
  int n = 0;
  char* p = str;
  if (!squeeze) {
    for (;;) {
      strv[n++] = p;
      if (n == size) break;  // the last element keeps the rest
      while (*p != '\0' && !delim.Has(*p)) p++;
      if (*p == '\0') break;
      *p++ = '\0';
    }
    return n;
  }
  if (delim.Has(' ') || delim.Has('\t')) AcStrtrim(str);
  for (;;) {
    strv[n++] = p;
    if (n == size) break;
    while (*p != '\0' && !delim.Has(*p)) p++;
    if (*p == '\0') break;
    while (*p != '\0' && delim.Has(*p)) *p++ = '\0';  // a run is one separator
    if (*p == '\0') break;
  }
  return n;
}

int AcStrsplit_csv(char** strv, int size, char* str) {
  if (!REQUIRE(str != NULL) || !REQUIRE(strv != NULL)) return 0;
  if (!AcCheckSrcBuffer(str, "AcStrsplit_csv")) return 0;
  int n = 0;
  const char* r = str;
  char* w = str;
  for (;;) {
    char* start = w;
    if (*r == '"') {
      r++;
      while (*r != '\0') {
        if (*r == '"') {
          if (r[1] != '"') {
            r++;  // the closing quote
            break;
          }
          r++;  // a doubled quote stands for one
        }
        *w++ = *r++;
      }
    }
    while (*r != '\0' && *r != ',') *w++ = *r++;
    char end = *r;
    *w = '\0';  // w <= r: this never overwrites unread text
    if (n >= size) return -1;
    strv[n++] = start;
    if (end == '\0') break;
    r++;
    w++;
  }
  return n;
}
