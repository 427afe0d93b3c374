// SIM alpha and number coding: the choice between the GSM default alphabet
// and the UCS-2 forms 0x80, 0x81 and 0x82 for the record texts written to
// the card, the cutting of a text that does not fit (the record keeps what
// the card holds), the decoding of alpha identifiers read from the card,
// and the dial-string rules: a '+' becomes the international type of
// number on the card, also inside a supplementary-service string, and
// comes back on reading.
//
// Works on stack buffers; relies on the text engine's conversions.
#include <cstring>

#include "CtSimInternal.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

constexpr int kUcs2Max = 257;  // characters of a text plus the terminator

const WCHAR kGsmLatin[] = {0x00A1, 0x00A3, 0x00A4, 0x00A5, 0x00A7, 0x00BF, 0x00C4, 0x00C5,
                           0x00C6, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00D8, 0x00DC, 0x00DF,
                           0x00E0, 0x00E4, 0x00E5, 0x00E6, 0x00E8, 0x00E9, 0x00EC, 0x00F1,
                           0x00F2, 0x00F6, 0x00F8, 0x00F9, 0x00FC, 0x0393, 0x0394, 0x0398,
                           0x039B, 0x039E, 0x03A0, 0x03A3, 0x03A6, 0x03A8, 0x03A9, 0x20AC};

BOOL IsSsString(const char* s) { return s[0] == '*' || s[0] == '#'; }

BOOL IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the number part of a supplementary-service string (the first
// '+' or digit after a '*' or '#' that follows a digit), -1 when there is
// none, -2 when a '+' comes before it.
int NumberPart(const char* s) {
  BOOL digitSeen = FALSE, searching = FALSE;
  for (int i = 1; s[i] != '\0'; i++) {
    const char c = s[i];
    if (searching) {
      if (c == '+' || IsDigit(c)) return i;
      continue;
    }
    if (c == '+') return -2;
    if (IsDigit(c)) {
      digitSeen = TRUE;
    } else if ((c == '*' || c == '#') && digitSeen) {
      searching = TRUE;
    }
  }
  return -1;
}

}  // namespace

BOOL __CtSimIsGSMChar(WCHAR c) {
  // U+0060 has no code in the default alphabet; it goes to the card in a
  // UCS-2 form so that it is not lost.
  if (c >= 0x0020 && c <= 0x007E && c != 0x0060) return TRUE;
  for (WCHAR g : kGsmLatin)
    if (g == c) return TRUE;
  SysDebugPrintf(CT_SIM_CODE, "__CtSimIsGSMChar: mIn = 0x%04X.\n", (unsigned)c);
  return FALSE;
}

void __CtSimSwapMChar(WCHAR* pOut, const WCHAR* pIn, INT32 size) {
  if (pOut == nullptr || pIn == nullptr || size < 2) return;
  const INT32 max = (size - 1) / 2;
  INT32 n = 0;
  for (; n < max && pIn[n] != 0x0000 && pIn[n] != 0xFFFF; n++)
    pOut[n] = (WCHAR)((pIn[n] >> 8) | (pIn[n] << 8));
  pOut[n] = 0;
}

UINT8* __CtSimConvMCHAR2Alpha4SIM(UINT8* szAlpha4SIM, INT32* pLength, INT32 sizeOutput,
                                  const WCHAR* mszIn, INT32 count, INT32* pUsed) {
  if (!REQUIRE_TEXT(mszIn != nullptr && szAlpha4SIM != nullptr, "mszIn && szAlpha4SIM"))
    return nullptr;
  if (!REQUIRE_TEXT(sizeOutput > 0, "sizeOutput > 0")) return nullptr;
  INT32 min = 0xFFFF, max = 0;
  for (INT32 i = 0; i < count; i++) {
    if (__CtSimIsGSMChar(mszIn[i])) continue;
    if (mszIn[i] < min) min = mszIn[i];
    if (mszIn[i] > max) max = mszIn[i];
  }
  INT32 base, pos;
  const BOOL oneBlock = max < 0x8000 && min / 128 == max / 128;
  const BOOL shortSpan = max - min <= 127;
  // The 0x81 and 0x82 forms need their header of three or four bytes: an
  // alpha length shorter than it holds no character of them.
  if ((oneBlock && sizeOutput < 3) || (!oneBlock && shortSpan && sizeOutput < 4)) {
    szAlpha4SIM[0] = 0;
    if (pLength != nullptr) *pLength = 0;
    if (pUsed != nullptr) *pUsed = 0;
    return szAlpha4SIM;
  }
  if (oneBlock) {
    szAlpha4SIM[0] = 0x81;
    szAlpha4SIM[2] = (UINT8)(min / 128);
    base = (min / 128) * 128;
    pos = 3;
  } else if (shortSpan) {
    szAlpha4SIM[0] = 0x82;
    szAlpha4SIM[2] = (UINT8)(min >> 8);
    szAlpha4SIM[3] = (UINT8)min;
    base = min;
    pos = 4;
  } else {
    const INT32 len = (sizeOutput - 1) / 2 >= count ? 2 * count + 1
                      : (sizeOutput % 2 == 1)       ? sizeOutput
                                                    : sizeOutput - 1;
    szAlpha4SIM[0] = 0x80;
    const INT32 chars = (len - 1) / 2;
    for (INT32 i = 0; i < chars; i++) {
      szAlpha4SIM[1 + 2 * i] = (UINT8)(mszIn[i] >> 8);
      szAlpha4SIM[2 + 2 * i] = (UINT8)mszIn[i];
    }
    szAlpha4SIM[len] = 0;
    if (pLength != nullptr) *pLength = len;
    // The count starts at the characters written: a longer prefix can
    // measure within the size in a shorter coding (default-alphabet letters
    // before the wide span), but the card holds only what was written here.
    INT32 used = chars;
    while (used > 0 && WmGetSimCodeSizeN(mszIn, used) > sizeOutput) used--;
    if (pUsed != nullptr) *pUsed = used;
    return szAlpha4SIM;
  }
  INT32 written = 0;
  for (INT32 i = 0; i < count && pos < sizeOutput; i++) {
    const WCHAR c = mszIn[i];
    if (__CtSimIsGSMChar(c)) {
      UINT8 gsm[3] = {};
      const WCHAR one[2] = {c, 0};
      WmConvertPCode2GSM(gsm, sizeof gsm, one, 1);
      if (gsm[0] == 0x1B) {
        if (pos + 2 > sizeOutput) break;
        szAlpha4SIM[pos++] = gsm[0];
        szAlpha4SIM[pos++] = gsm[1];
      } else {
        szAlpha4SIM[pos++] = gsm[0];
      }
    } else {
      szAlpha4SIM[pos++] = (UINT8)((c - base) | 0x80);
    }
    written++;
  }
  szAlpha4SIM[1] = (UINT8)written;
  szAlpha4SIM[pos] = 0;
  if (pLength != nullptr) *pLength = pos;
  if (pUsed != nullptr) *pUsed = written;
  return szAlpha4SIM;
}

BOOL __CtSimConvPCodeToSimCode(const WCHAR* pmszInText, UINT8* pszOutText, INT32 outBufSize,
                               INT32* pLength, INT32* pUsed) {
  if (!REQUIRE_TEXT(pmszInText != nullptr && pszOutText != nullptr, "pmszInText && pszOutText"))
    return FALSE;
  if (!REQUIRE_TEXT(outBufSize > 0, "outBufSize>0")) return FALSE;
  return __CtSimConvMCHAR2Alpha4SIM(pszOutText, pLength, outBufSize, pmszInText,
                                    WmStrlen(pmszInText), pUsed) != nullptr;
}

INT32 _CtSimEncodeAlpha(char* szText, INT32 textSize, INT32 alphaLen, UINT8* pAlpha) {
  if (szText == nullptr || pAlpha == nullptr || alphaLen <= 0) {
    if (pAlpha != nullptr) pAlpha[0] = 0;
    return 0;
  }
  WCHAR text[kUcs2Max];
  WmConvert2PCode(text, sizeof text, szText);
  const INT32 gsmSize = WmGetGSMCodeSize(text);
  pAlpha[0] = 0;
  if (gsmSize == 0) return 0;
  if (gsmSize < 0) {
    INT32 len = 0, used = 0;
    if (!__CtSimConvPCodeToSimCode(text, pAlpha, alphaLen, &len, &used)) return 0;
    if (used >= 0 && used < kUcs2Max) text[used] = 0;
    WmConvert2LCode(szText, textSize, text);
    return len < alphaLen ? len : alphaLen;
  }
  if (gsmSize <= alphaLen) {
    WmConvertPCode2GSM(pAlpha, alphaLen + 1, text, -1);
    return gsmSize;
  }
  // The longest prefix whose default-alphabet size does not exceed the length.
  INT32 chars = 0, size = 0;
  WCHAR prefix[kUcs2Max];
  for (INT32 n = 1; text[n - 1] != 0; n++) {
    WmStrncpy(prefix, text, n);
    const INT32 s = WmGetGSMCodeSize(prefix);
    if (s >= alphaLen) {
      if (s == alphaLen) {
        chars = n;
        size = s;
      }
      break;
    }
    chars = n;
    size = s;
  }
  WmStrncpy(prefix, text, chars);
  const INT32 written = WmConvertPCode2GSM(pAlpha, alphaLen + 1, prefix, chars);
  WCHAR back[kUcs2Max];
  WmConvertGSM2PCode(back, sizeof back, pAlpha, written);
  WmConvert2LCode(szText, textSize, back);
  return size;
}

void _CtSimDecodeAlpha(const UINT8* pAlpha, INT32 len, char* szText, INT32 textSize) {
  if (szText == nullptr || textSize <= 0) return;
  szText[0] = '\0';
  if (pAlpha == nullptr || len <= 0) return;
  WCHAR text[kUcs2Max];
  if (pAlpha[0] & 0x80)
    WmConvertSIMCode2PCode(text, 484, pAlpha, len);
  else
    WmConvertGSM2PCode(text, 512, pAlpha, len);
  WmConvert2LCode(szText, textSize, text);
}

BOOL __CtSimConv2ValidPhoneNumber(char* szNumber, INT32 size, BOOL* pbInternational) {
  if (szNumber == nullptr || size <= 0) return FALSE;
  const INT32 len = (INT32)strnlen(szNumber, (size_t)size);
  if (!IsSsString(szNumber)) {
    for (INT32 i = 1; i < len; i++)
      if (szNumber[i] == '+') return FALSE;
    if (len > 0 && szNumber[0] == '+') {
      std::memmove(szNumber, szNumber + 1, (size_t)(size - 1));
      szNumber[size - 1] = '\0';
      if (pbInternational != nullptr) *pbInternational = TRUE;
    } else if (pbInternational != nullptr) {
      *pbInternational = FALSE;
    }
    return TRUE;
  }
  const int at = NumberPart(szNumber);
  if (at == -2) return FALSE;
  if (at < 0) return TRUE;
  for (INT32 i = at + 1; i < len; i++)
    if (szNumber[i] == '+') {
      if (pbInternational != nullptr) *pbInternational = FALSE;
      return FALSE;
    }
  if (szNumber[at] == '+') {
    std::memmove(szNumber + at, szNumber + at + 1, (size_t)(size - at - 1));
    szNumber[size - 1] = '\0';
    if (pbInternational != nullptr) *pbInternational = TRUE;
  } else if (pbInternational != nullptr) {
    *pbInternational = FALSE;
  }
  return TRUE;
}

BOOL __CtSimConv2InternationalSString(char* szNumber) {
  if (szNumber == nullptr || !IsSsString(szNumber)) return FALSE;
  const int at = NumberPart(szNumber);
  if (at < 0) return FALSE;
  INT32 len = (INT32)std::strlen(szNumber);
  if (len >= 40) len = 39;     // the result stays within 40 characters
  if (at > len) return FALSE;  // the number part lies beyond what is kept
  std::memmove(szNumber + at + 1, szNumber + at, (size_t)(len - at));
  szNumber[at] = '+';
  szNumber[len + 1] = '\0';
  return TRUE;
}
