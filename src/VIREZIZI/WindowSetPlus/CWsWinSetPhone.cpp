// Phone-number text of the widget library (CWsWinSet.h): hyphenation of a
// dialled number for display, removal of the hyphens, and the test whether
// a text is a plain phone number.
//
// Hyphenation works on an 8-bit copy of the number and builds its result
// in a 200-byte buffer; an input of more than 196 characters would not fit
// with its three hyphens and terminator, so it is refused before anything
// is written.
//
// Relies on the text engine (UCS-2 / 8-bit conversions).
#include <cstring>

#include "CWsWinSet.h"
#include "wmtext/WmText.h"

namespace {
// The UCS-2 text as 8-bit text in buf (size bytes); FALSE when it does
// not fit whole.
BOOL ToLCode(char* buf, int size, const MCHAR* in) {
  const INT32 n = WmStrlen(in);
  if (n < 0 || n >= size) return FALSE;
  WmConvert2LCode(buf, size, in);
  return WmLCodeStrlen(buf) == n;
}

// The 8-bit text as UCS-2 into out (outSize bytes); FALSE when it does not
// fit whole.
BOOL ToPCode(MCHAR* out, int outSize, const char* text) {
  if (out == nullptr || WmGetPCodeSize(text) > outSize) return FALSE;
  WmConvert2PCode(out, outSize, text);
  return TRUE;
}

BOOL CopyUnchanged(MCHAR* out, int outSize, const MCHAR* in) {
  const INT32 n = WmStrlen(in);
  if (out == nullptr || (n + 1) * (int)sizeof(MCHAR) > outSize) return FALSE;
  memmove(out, in, (size_t)(n + 1) * sizeof(MCHAR));
  return TRUE;
}

// Positions (from 0) before which a hyphen goes, for a number whose first
// character and length are given; count 0 when the number stays as it is.
struct HyphenRule {
  char first;  // '1', or 0 for any other first character
  int minLength;
  int maxLength;
  int count;
  int positions[3];
};
constexpr HyphenRule kHyphenRules[] = {
    {'1', 9, WS_HYPHEN_INPUT_MAX, 3, {1, 4, 7}},
    {'1', 5, 8, 2, {1, 4, 0}},
    {0, 8, WS_HYPHEN_INPUT_MAX, 2, {3, 6, 0}},
    {0, 5, 7, 1, {3, 0, 0}},
};
}  // namespace

BOOL CWsLibSetHyphen(MCHAR* out, int outSize, const MCHAR* in) {
  if (!REQUIRE(out != nullptr && in != nullptr)) return FALSE;
  if (WmStrlen(in) > WS_HYPHEN_INPUT_MAX) {
    SysDebugPrintf(WS_CODE_ERR, "CWsLibSetHyphen: input of %d characters refused (at most %d)\n",
                   (int)WmStrlen(in), WS_HYPHEN_INPUT_MAX);
    return FALSE;
  }
  char number[WS_HYPHEN_LCODE_SIZE] = {};
  if (!ToLCode(number, (int)sizeof(number), in)) return FALSE;
  const int length = (int)strlen(number);
  const char first = number[0];
  if (first == '*' || first == '#' || first == '+' || first == '0') {
    CopyUnchanged(out, outSize, in);
    return FALSE;
  }
  const HyphenRule* pRule = nullptr;
  for (const HyphenRule& r : kHyphenRules) {
    const BOOL bFirst = r.first == '1' ? first == '1' : first != '1';
    if (bFirst && length >= r.minLength && length <= r.maxLength) {
      pRule = &r;
      break;
    }
  }
  if (pRule == nullptr) return CopyUnchanged(out, outSize, in);
  char result[WS_HYPHEN_RESULT_SIZE] = {};
  int o = 0, next = 0;
  for (int i = 0; i < length; ++i) {
    if (next < pRule->count && pRule->positions[next] == i) {
      result[o++] = '-';
      ++next;
    }
    result[o++] = number[i];
  }
  result[o] = '\0';
  return ToPCode(out, outSize, result);
}

BOOL CWsLibRemoveHyphen(MCHAR* out, int outSize, const MCHAR* in) {
  if (!REQUIRE(out != nullptr && in != nullptr)) return FALSE;
  char number[WS_HYPHEN_LCODE_SIZE] = {};
  if (!ToLCode(number, (int)sizeof(number), in)) return FALSE;
  char result[WS_HYPHEN_LCODE_SIZE] = {};
  int o = 0;
  for (const char* p = number; *p != '\0'; ++p)
    if (*p != '-') result[o++] = *p;
  result[o] = '\0';
  return ToPCode(out, outSize, result);
}

BOOL CWsLibIsPhoneNumber(const MCHAR* text) {
  if (text == nullptr) return FALSE;
  const INT32 n = WmStrlen(text);
  if (n < 1 || n > WS_PHONE_NUMBER_MAX) return FALSE;
  for (INT32 i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return FALSE;
  return TRUE;
}
