// Wide-character services of the FAT library: UCS-2 string functions (that
// also accept strings at odd addresses), case mapping through the
// standard-library layer, the character-class table, digit values of every
// script the library reads, and the conversions between 8-bit text and
// library names.
//
// The 8-bit text the library exchanges with the platform is UTF-8: the
// window system's one-, two- and three-byte converters and its local-code
// conversion are reproduced here as the UTF-8 forms they implement.
// Relies on the standard-library layer (AcTowlower, AcTowupper, AcTolower,
// AcToupper).
#include <array>
#include <cstring>

#include "AcCtype.h"
#include "AcWctype.h"
#include "kelda4_internal.h"

namespace {

// Reads and writes one UCS-2 unit a byte at a time, so that strings at odd
// addresses are handled without an unaligned access.
inline t_char Get(const t_char* s, UINT32 i) {
  const UINT8* b = reinterpret_cast<const UINT8*>(s + i);
  t_char c;
  std::memcpy(&c, b, sizeof c);
  return c;
}
inline void Put(t_char* s, UINT32 i, t_char c) {
  std::memcpy(reinterpret_cast<UINT8*>(s + i), &c, sizeof c);
}

t_char gsWideBuf[256];
char gsCaseBuf[765];

// Starts of the ten-digit runs of the scripts whose digits the library reads.
constexpr t_char kDigitRuns[] = {0x0030, 0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66,
                                 0x0AE6, 0x0B66, 0x0C66, 0x0CE6, 0x0D66, 0x0E50,
                                 0x0ED0, 0x0F20, 0x1040, 0x17E0, 0x1810, 0xFF10};

// Class bits of one character. Covered: digits of every run above, the
// Unicode white space, ASCII and Latin-1 fully, and the letters of Greek,
// Cyrillic and the fullwidth Latin forms.
constexpr UINT16 ClassOf(UINT32 c) {
  UINT16 bits = 0;
  for (t_char run : kDigitRuns)
    if (c >= run && c < run + 10u) bits |= KELDA4_CT_DIGIT;
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') bits |= KELDA4_CT_UPPER | KELDA4_CT_ALPHA;
    if (c >= 'a' && c <= 'z') bits |= KELDA4_CT_LOWER | KELDA4_CT_ALPHA;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
      bits |= KELDA4_CT_XDIGIT;
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) bits |= KELDA4_CT_SPACE;
    if (c == ' ' || c == '\t') bits |= KELDA4_CT_BLANK;
    if (c < 0x20 || c == 0x7F) bits |= KELDA4_CT_CONTROL;
    if (c > 0x20 && c < 0x7F && !(bits & (KELDA4_CT_ALPHA | KELDA4_CT_DIGIT)))
      bits |= KELDA4_CT_PUNCT;
    return bits;
  }
  if (c >= 0x80 && c < 0xA0) bits |= KELDA4_CT_CONTROL;
  if (c == 0x85) bits |= KELDA4_CT_SPACE;
  if (c == 0xA0) bits |= KELDA4_CT_SPACE | KELDA4_CT_BLANK;
  if (c > 0xA0 && c < 0xC0) bits |= KELDA4_CT_PUNCT;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) bits |= KELDA4_CT_UPPER | KELDA4_CT_ALPHA;
  if (c >= 0xDF && c <= 0xFF && c != 0xF7) bits |= KELDA4_CT_LOWER | KELDA4_CT_ALPHA;
  if (c == 0xD7 || c == 0xF7) bits |= KELDA4_CT_PUNCT;
  if ((c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
    bits |= KELDA4_CT_UPPER | KELDA4_CT_ALPHA;
  if ((c >= 0x3B1 && c <= 0x3C9) || (c >= 0x430 && c <= 0x44F) || (c >= 0xFF41 && c <= 0xFF5A))
    bits |= KELDA4_CT_LOWER | KELDA4_CT_ALPHA;
  if (c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
      c == 0x205F || c == 0x3000)
    bits |= KELDA4_CT_SPACE;
  if (c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000)
    bits |= KELDA4_CT_BLANK;
  return bits;
}

// High bytes whose 256 characters have a block of their own; every other
// high byte shares the all-zero block 1.
constexpr UINT8 kBlockHighBytes[] = {0x00, 0x03, 0x04, 0x06, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                                     0x0E, 0x0F, 0x10, 0x16, 0x17, 0x18, 0x20, 0x30, 0xFF};

constexpr std::array<UINT16, KELDA4_WCTYPE_TABLE_SIZE> BuildTable() {
  std::array<UINT16, KELDA4_WCTYPE_TABLE_SIZE> t{};
  // Index part: entries 0..255. Block 0 follows at 256 and is all zero.
  for (UINT32 h = 0; h < 256; h++) t[h] = 256;
  UINT32 next = 512;
  for (UINT8 h : kBlockHighBytes) {
    t[h] = static_cast<UINT16>(next);
    for (UINT32 lo = 0; lo < 256; lo++) t[next + lo] = ClassOf((static_cast<UINT32>(h) << 8) | lo);
    next += 256;
  }
  return t;
}

}  // namespace

constinit const std::array<UINT16, KELDA4_WCTYPE_TABLE_SIZE> kelda4_wctype_table = BuildTable();

UINT32 kelda4_iswctype(t_char c, UINT32 mask) {
  UINT32 start = kelda4_wctype_table[c >> 8];
  return kelda4_wctype_table[start + (c & 0xFF)] & mask;
}

UINT32 kelda4_wcslen(const t_char* s) {
  UINT32 n = 0;
  while (Get(s, n)) n++;
  return n;
}

t_char* kelda4_wcscpy(t_char* d, const t_char* s) {
  UINT32 i = 0;
  t_char c;
  do {
    c = Get(s, i);
    Put(d, i, c);
    i++;
  } while (c);
  return d;
}

t_char* kelda4_wcscat(t_char* d, const t_char* s) {
  kelda4_wcscpy(d + kelda4_wcslen(d), s);
  return d;
}

t_char* kelda4_wcsncpy(t_char* d, const t_char* s, UINT32 n) {
  UINT32 i = 0;
  for (; i < n; i++) {
    t_char c = Get(s, i);
    Put(d, i, c);
    if (!c) break;
  }
  for (; i < n; i++) Put(d, i, 0);
  return d;
}

INT32 kelda4_wcsncmp(const t_char* a, const t_char* b, UINT32 n) {
  for (UINT32 i = 0; i < n; i++) {
    t_char ca = Get(a, i), cb = Get(b, i);
    if (ca != cb) return static_cast<INT32>(ca) - static_cast<INT32>(cb);
    if (!ca) break;
  }
  return 0;
}

INT32 kelda4_wcscmp(const t_char* a, const t_char* b) { return kelda4_wcsncmp(a, b, 0xFFFFFFFFu); }

INT32 kelda4_wcsicmp(const t_char* a, const t_char* b) {
  for (UINT32 i = 0;; i++) {
    t_char ca = Get(a, i), cb = Get(b, i);
    if (ca != cb) {
      ca = kelda4_towlower(ca);
      cb = kelda4_towlower(cb);
      if (ca != cb) return static_cast<INT32>(ca) - static_cast<INT32>(cb);
    }
    if (!ca) return 0;
  }
}

const t_char* kelda4_wcschr(const t_char* s, t_char c) {
  for (UINT32 i = 0;; i++) {
    t_char x = Get(s, i);
    if (x == c) return s + i;
    if (!x) return nullptr;
  }
}

t_char kelda4_towlower(t_char c) {
  if (c > 136) return static_cast<t_char>(AcTowlower(c));
  if (c >= 'A' && c <= 'Z') return static_cast<t_char>(c + 32);
  return c;
}

t_char kelda4_towupper(t_char c) {
  if (c > 136) return static_cast<t_char>(AcTowupper(c));
  if (c >= 'a' && c <= 'z') return static_cast<t_char>(c - 32);
  return c;
}

void kelda4_towlower_str(t_char* s, UINT32 n) {
  for (UINT32 i = 0; i < n; i++) Put(s, i, kelda4_towlower(Get(s, i)));
}

void kelda4_towupper_str(t_char* s, UINT32 n) {
  for (UINT32 i = 0; i < n; i++) Put(s, i, kelda4_towupper(Get(s, i)));
}

INT32 kelda4_tolower(INT32 c) { return AcTolower(c); }
INT32 kelda4_toupper(INT32 c) { return AcToupper(c); }

namespace {
// Converts n bytes to wide (static buffer), maps them, converts back.
void MapCase8(char* s, UINT32 n, bool lower) {
  if (n == 0) return;
  if (n > 255) n = 255;  // the wide buffer holds fewer than 256 characters
  char src[256];
  std::memcpy(src, s, n);
  src[n] = 0;
  UINT32 w = Kelda4UTF2Unicode(gsWideBuf, src, static_cast<INT32>(n));
  if (lower)
    kelda4_towlower_str(gsWideBuf, w);
  else
    kelda4_towupper_str(gsWideBuf, w);
  if (n > 36) {
    kelda4_wcstombs(s, gsWideBuf, n);
  } else {
    kelda4_wcstombs(gsCaseBuf, gsWideBuf, n);
    std::memcpy(s, gsCaseBuf, n);
  }
}
}  // namespace

void kelda4_tolower_str(char* s, UINT32 n) { MapCase8(s, n, true); }
void kelda4_toupper_str(char* s, UINT32 n) { MapCase8(s, n, false); }

INT32 kelda4_isleadbyte(INT32) { return 0; }

INT32 _wchartodigit(t_char c) {
  for (t_char run : kDigitRuns)
    if (c >= run && c < run + 10) return c - run;
  return -1;
}

INT32 kelda4_wtoi(const t_char* s) {
  UINT32 i = 0;
  while (kelda4_iswctype(Get(s, i), KELDA4_CT_SPACE)) i++;
  bool neg = false;
  t_char c = Get(s, i);
  if (c == '+' || c == '-') {
    neg = c == '-';
    i++;
  }
  UINT32 v = 0;
  for (INT32 d; (d = _wchartodigit(Get(s, i))) >= 0; i++) v = v * 10 + static_cast<UINT32>(d);
  return neg ? static_cast<INT32>(0u - v) : static_cast<INT32>(v);
}

t_char* kelda4_itow(INT32 v, t_char* s) {
  char text[16];
  kelda4_itoa(v, text);
  UINT32 i = 0;
  for (; text[i] && i < 40; i++) Put(s, i, static_cast<t_char>(text[i]));
  Put(s, i, 0);
  return s;
}

UINT32 Kelda4UTF2Unicode(t_char* pOut, const char* pText, INT32 n) {
  const UINT8* p = reinterpret_cast<const UINT8*>(pText);
  UINT32 left = n < 0 ? static_cast<UINT32>(std::strlen(pText)) : static_cast<UINT32>(n);
  UINT32 o = 0;
  while (left && *p) {
    UINT8 b = p[0];
    t_char c;
    if (b < 0x80) {
      c = b;
      p += 1;
      left -= 1;
    } else if (b >= 0xC0 && b <= 0xDF && left >= 2 && p[1] >= 0x80) {
      c = static_cast<t_char>(((b & 0x1F) << 6) | (p[1] & 0x3F));
      p += 2;
      left -= 2;
    } else if (b >= 0xE0 && left >= 3 && p[1] >= 0x80 && p[2] >= 0x80) {
      c = static_cast<t_char>(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
      left -= 3;
    } else {
      c = b;  // any other byte is a character by itself
      p += 1;
      left -= 1;
    }
    Put(pOut, o++, c);
  }
  Put(pOut, o, 0);
  return o;
}

UINT32 kelda4_mbstowcs(t_char* pwOut, const char* pText, INT32 n) {
  if (pwOut == nullptr || n == 0) return 0;
  if (n == -1) n = 255;
  return Kelda4UTF2Unicode(pwOut, pText, n);
}

namespace {
// Encodes one character; returns its byte count (1..3).
UINT32 EncodeUtf8(t_char c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}
}  // namespace

UINT32 kelda4_wcstombs(char* pOut, const t_char* pWide, UINT32 n) {
  if (pOut == nullptr) return 0;
  if (n == 0) return 0;
  UINT32 o = 0;
  for (UINT32 i = 0;; i++) {
    t_char c = Get(pWide, i);
    if (!c) break;
    char enc[4];
    UINT32 len = EncodeUtf8(c, enc);
    if (o + len > n) break;
    std::memcpy(pOut + o, enc, len);
    o += len;
  }
  if (o < n) pOut[o] = 0;
  return o;
}

INT32 kelda4_wctomb(char* pOut, t_char c) {
  if (pOut == nullptr) return 0;
  if (c == 0) {
    pOut[0] = 0;
    return 1;
  }
  return static_cast<INT32>(EncodeUtf8(c, pOut));
}
