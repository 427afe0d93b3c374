// The text engine of the window system (see WmText.h): UTF-8, UCS-2,
// KS C 5601 and Latin-1 conversions, UCS-2 strings (copy, append, compare,
// number), character classes and the input method's spelling.
//
// Relies on the C library's iconv for KS C 5601 (EUC-KR).
#include "wmtext/WmText.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One UTF-8 sequence at p (n bytes left): the code point and its length.
UINT32 DecodeUtf8(const unsigned char* p, size_t n, size_t* len) {
  unsigned c = p[0];
  if (c < 0x80) {
    *len = 1;
    return c;
  }
  auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  // An overlong form (C0 and C1 leads, E0 before A0) would give a second
  // spelling of a shorter character, a NUL or a / among them: it is broken
  // text, taken byte by byte below.
  if ((c & 0xE0) == 0xC0 && c >= 0xC2 && cont(1)) {
    *len = 2;
    return ((c & 0x1F) << 6) | (p[1] & 0x3F);
  }
  if ((c & 0xF0) == 0xE0 && cont(1) && cont(2) && (c != 0xE0 || p[1] >= 0xA0)) {
    *len = 3;
    return ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  }
  if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    *len = 4;
    return 0xFFFD;
  }
  *len = 1;
  return c;  // a stray byte: its Latin-1 character
}

int EncodeUtf8(UINT32 c, char* out) {
  if (c < 0x80) {
    out[0] = (char)c;
    return 1;
  }
  if (c < 0x800) {
    out[0] = (char)(0xC0 | (c >> 6));
    out[1] = (char)(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = (char)(0xE0 | (c >> 12));
  out[1] = (char)(0x80 | ((c >> 6) & 0x3F));
  out[2] = (char)(0x80 | (c & 0x3F));
  return 3;
}

// KS C 5601 (EUC-KR) text as UCS-2 units through iconv.
std::vector<WCHAR> KscToUcs2(const char* ksc) {
  std::vector<WCHAR> out;
  if (ksc == nullptr) return out;
  iconv_t cd = iconv_open("UCS-2LE", "EUC-KR");
  if (cd == (iconv_t)-1) return out;
  std::string in(ksc);
  char* ip = in.data();
  size_t il = in.size();
  while (il > 0) {
    char buf[512];
    char* op = buf;
    size_t ol = sizeof buf;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    for (char* q = buf; q + 1 < op; q += 2)
      out.push_back((WCHAR)((unsigned char)q[0] | ((unsigned char)q[1] << 8)));
    if (r == (size_t)-1 && op == buf) {  // a byte that is not KS C 5601: skip it
      ip++;
      il--;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

INT32 WmConvert2PCode(WCHAR* pDest, INT32 size, const char* szSrc) {
  if (pDest == nullptr || size < 2) return 0;
  INT32 cap = size / 2 - 1, n = 0;
  if (szSrc != nullptr) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(szSrc);
    size_t len = std::strlen(szSrc), i = 0;
    while (i < len && n < cap) {
      size_t k = 0;
      UINT32 c = DecodeUtf8(p + i, len - i, &k);
      pDest[n++] = (WCHAR)c;
      i += k;
    }
  }
  pDest[n] = 0;
  return n;
}

INT32 WmConvertUTF2PCode(WCHAR* pDest, INT32 size, const char* szUtf8) {
  return WmConvert2PCode(pDest, size, szUtf8);
}

INT32 WmConvert2LCode(char* pDest, INT32 size, const WCHAR* pSrc) {
  if (pDest == nullptr || size < 1) return 0;
  INT32 n = 0;
  if (pSrc != nullptr)
    for (INT32 i = 0; pSrc[i] != 0; i++) {
      char b[4];
      int k = EncodeUtf8(pSrc[i], b);
      if (n + k > size - 1) break;
      std::memcpy(pDest + n, b, (size_t)k);
      n += k;
    }
  pDest[n] = '\0';
  return n;
}

INT32 WmConvertPCode2RsrcCode(char* pDest, INT32 size, const WCHAR* pSrc) {
  return WmConvert2LCode(pDest, size, pSrc);
}

INT32 WmStrlen(const WCHAR* pText) {
  if (pText == nullptr) return -1;
  INT32 n = 0;
  while (pText[n] != 0) n++;
  return n;
}

WCHAR* WmStrncpy(WCHAR* pDest, const WCHAR* pSrc, INT32 n) {
  if (pDest == nullptr) return nullptr;
  INT32 i = 0;
  if (pSrc != nullptr)
    for (; i < n && pSrc[i] != 0; i++) pDest[i] = pSrc[i];
  pDest[i] = 0;
  return pDest;
}

WCHAR* WmStrcpy(WCHAR* pDest, const WCHAR* pSrc) {
  if (pDest == nullptr) return nullptr;
  INT32 i = 0;
  if (pSrc != nullptr)
    for (; pSrc[i] != 0; i++) pDest[i] = pSrc[i];
  pDest[i] = 0;
  return pDest;
}

WCHAR* WmStrcat(WCHAR* pDest, const WCHAR* pSrc) {
  if (pDest == nullptr) return nullptr;
  WmStrcpy(pDest + WmStrlen(pDest), pSrc);
  return pDest;
}

WCHAR* WmStrncat(WCHAR* pDest, const WCHAR* pSrc, INT32 n) {
  if (pDest == nullptr) return nullptr;
  WmStrncpy(pDest + WmStrlen(pDest), pSrc, n < 0 ? 0 : n);
  return pDest;
}

INT32 WmStrncmp(const WCHAR* pA, const WCHAR* pB, INT32 n) {
  if (pA == nullptr || pB == nullptr) return pA == pB ? 0 : (pA == nullptr ? -1 : 1);
  for (INT32 i = 0; i < n; i++) {
    if (pA[i] != pB[i]) return pA[i] < pB[i] ? -1 : 1;
    if (pA[i] == 0) break;
  }
  return 0;
}

INT32 WmStrcmp(const WCHAR* pA, const WCHAR* pB) { return WmStrncmp(pA, pB, 0x7FFFFFFF); }

INT32 WmAtoi(const WCHAR* pText) {
  if (pText == nullptr) return 0;
  INT32 i = 0;
  while (pText[i] == ' ' || pText[i] == '\t') i++;
  bool negative = false;
  if (pText[i] == '-' || pText[i] == '+') negative = pText[i++] == '-';
  // A number beyond the range reads as its end.
  INT64 v = 0;
  for (; pText[i] >= '0' && pText[i] <= '9'; i++)
    if (v <= 0x80000000LL) v = v * 10 + (pText[i] - '0');
  if (negative) v = -v;
  return (INT32)std::clamp<INT64>(v, -0x80000000LL, 0x7FFFFFFFLL);
}

INT32 WmLCodeStrlen(const char* szText) {
  if (szText == nullptr) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(szText);
  size_t len = std::strlen(szText), i = 0;
  INT32 n = 0;
  while (i < len) {
    size_t k = 0;
    DecodeUtf8(p + i, len - i, &k);
    i += k;
    n++;
  }
  return n;
}

INT32 WmLCodeNSize(const char* szText, INT32 n) {
  if (szText == nullptr) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(szText);
  size_t len = std::strlen(szText), i = 0;
  for (INT32 c = 0; c < n && i < len; c++) {
    size_t k = 0;
    DecodeUtf8(p + i, len - i, &k);
    i += k;
  }
  return (INT32)i;
}

INT32 WmGetPCodeSize(const char* szText) { return 2 * (WmLCodeStrlen(szText) + 1); }

INT32 WmGetPCodeSizefromKSC5601(const char* szKsc) {
  return 2 * ((INT32)KscToUcs2(szKsc).size() + 1);
}

INT32 WmConvertKSC56012PcodeN(WCHAR* pDest, const char* szKsc, INT32 n) {
  if (pDest == nullptr) return 0;
  std::vector<WCHAR> u = KscToUcs2(szKsc);
  INT32 k = 0;
  for (; k < n && k < (INT32)u.size(); k++) pDest[k] = u[(size_t)k];
  pDest[k] = 0;
  return k;
}

INT32 WmConvertLatinCode2PCodeN(WCHAR* pDest, INT32 size, const char* szLatin, INT32 n) {
  if (pDest == nullptr || size < 2) return 0;
  INT32 cap = size / 2 - 1, k = 0;
  if (szLatin != nullptr)
    for (; k < n && k < cap && szLatin[k] != '\0'; k++) pDest[k] = (unsigned char)szLatin[k];
  pDest[k] = 0;
  return k;
}

BOOL _WmLngIsCodeRange(WCHAR c) {
  if (c == '\t' || c == '\n' || c == '\r') return TRUE;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return FALSE;
  if (c >= 0xD800 && c <= 0xDFFF) return FALSE;
  return c < 0xFFFD ? TRUE : FALSE;
}

BOOL WmIsupper(WCHAR c) {
  if (c >= 'A' && c <= 'Z') return TRUE;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return TRUE;
  if (c >= 0x100 && c <= 0x137) return (c & 1) == 0;
  if (c >= 0x139 && c <= 0x148) return (c & 1) == 1;
  if (c >= 0x14A && c <= 0x177) return (c & 1) == 0;
  if (c == 0x178 || c == 0x179 || c == 0x17B || c == 0x17D) return TRUE;
  if (c == 0x1A0 || c == 0x1AF) return TRUE;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return TRUE;
  if (c >= 0x400 && c <= 0x42F) return TRUE;
  return FALSE;
}

WCHAR WmTolower(WCHAR c) {
  if (!WmIsupper(c)) return c;
  if (c <= 'Z') return (WCHAR)(c + 0x20);
  if (c <= 0xDE) return (WCHAR)(c + 0x20);
  if (c == 0x178) return 0xFF;
  // Capital I with dot above is the one capital of Latin Extended-A whose
  // small letter is not the next code (U+0131 is the dotless small i).
  if (c == 0x130) return 'i';
  if (c == 0x1A0 || c == 0x1AF) return (WCHAR)(c + 1);
  if (c < 0x180) return (WCHAR)(c + 1);
  if (c >= 0x391 && c <= 0x3A9) return (WCHAR)(c + 0x20);
  if (c >= 0x410) return (WCHAR)(c + 0x20);
  return (WCHAR)(c + 0x50);  // U+0400 to U+040F
}

BOOL WmIsalpha(WCHAR c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return TRUE;
  if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return TRUE;
  if (c >= 0x370 && c <= 0x3FF) return TRUE;
  if (c >= 0x400 && c <= 0x4FF) return TRUE;
  if (c >= 0x1E00 && c <= 0x1EFF) return TRUE;
  return FALSE;
}

INT32 WmImeConvert2SpellChar(char* pDest, INT32 size, const WCHAR* pSrc) {
  if (pDest == nullptr || size < 1) return 0;
  INT32 n = 0;
  if (pSrc != nullptr)
    for (INT32 i = 0; pSrc[i] != 0; i++) {
      const char* sp = WmImeGetSpelling(pSrc[i]);
      char b[4];
      const char* piece = sp;
      int k = 0;
      if (sp != nullptr) {
        k = (int)std::strlen(sp);
      } else {
        k = EncodeUtf8(pSrc[i], b);
        piece = b;
      }
      if (n + k > size - 1) break;
      std::memcpy(pDest + n, piece, (size_t)k);
      n += k;
    }
  pDest[n] = '\0';
  return n;
}

namespace {

struct Reading {
  WCHAR code;
  UINT16 syllable;
};
// The engine's reading table (generated, see the file's first line),
// sorted by code.
#include "WmImeSpelling.inc"
const char* const kSyllables[] = {WM_IME_SYLLABLES};
const Reading kReadings[] = {WM_IME_READINGS};

}  // namespace

const char* WmImeGetSpelling(WCHAR c) {
  size_t lo = 0, hi = sizeof kReadings / sizeof kReadings[0];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (kReadings[mid].code == c) return kSyllables[kReadings[mid].syllable];
    if (kReadings[mid].code < c)
      lo = mid + 1;
    else
      hi = mid;
  }
  return nullptr;
}

namespace {

// The SARA AM setting: no exception until an editor asks for one.
INT32 gSaraAmFlag = 1;
INT32 gSaraAmColumn = 0;

}  // namespace

BOOL WmThaiExceptionThaiFontSaraAm(INT32 flag, INT32 column) {
  gSaraAmFlag = flag;
  gSaraAmColumn = column;
  return TRUE;
}

INT32 WmThaiGetExceptionThaiFontSaraAm(INT32* pColumn) {
  if (pColumn != nullptr) *pColumn = gSaraAmColumn;
  return gSaraAmFlag;
}
