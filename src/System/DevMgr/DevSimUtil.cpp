// SIM record codecs (DevSimUtil.h): elementary-file layouts of 3GPP
// TS 51.011 / TS 31.102 and CPHS, with the platform's limits.
//
// Every read of the packet is bounded by its length and every write by the
// packet's or record's size: a card's length byte that points past the
// record is refused (FALSE) rather than followed.
//
// Relies on the system base (debug output) and the phonebook file mapping
// (type-2 phonebook files carry two link bytes).
#include "DevSimUtil.h"

#include <cstring>

namespace {

constexpr UINT32 kSimUtilCode = SYS_DEBUG_CODE(DEBUG_INFO, MID_SIM);

bool AllFF(const UINT8* p, UINT32 n) {
  for (UINT32 i = 0; i < n; ++i)
    if (p[i] != 0xFF) return false;
  return true;
}

UINT32 Min(UINT32 a, UINT32 b) { return a < b ? a : b; }

UINT8 TonNpiByte(UINT8 ton, UINT8 npi) {
  return static_cast<UINT8>(0x80 | (ton & 7) << 4 | (npi & 0xF));
}

// Digits of a number field, counted up to the terminating zero.
UINT32 DigitCount(const char* s, UINT32 size) { return static_cast<UINT32>(strnlen(s, size)); }

// Decodes a dialling-number record (ADN layout); an alpha longer than 39
// bytes keeps 40. The record's last two bytes go to the record type's own
// link fields (kCcp, kExt).
template <class R, UINT8 R::*kCcp, UINT8 R::*kExt>
BOOL DecodeDialNumber(R* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (len < 14 || len > 255) return FALSE;
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  const UINT32 x = len - 14;
  if (x > 0 && len <= 53) {
    r->alphaId_len = __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(r->szAlphaID), p, x);
    r->alphaIDMaxLen = x;
  } else if (x > 0) {
    r->alphaId_len = __SimUtilGetAlphaIDext(reinterpret_cast<UINT8*>(r->szAlphaID), p, x);
    r->alphaIDMaxLen = 40;
  }
  const UINT8 l = p[x];
  if (l == 0xFF) return TRUE;
  r->diallingNumMaxLen = l == 0 ? 0 : Min(2u * (l - 1u), 20);
  r->typeOfNumber = static_cast<UINT8>(p[x + 1] >> 4 & 7);
  r->numberingPlanIdent = static_cast<UINT8>(p[x + 1] & 0xF);
  const UINT32 n = __SimUtilGetActualBcdLen(p + x + 2, 10);
  r->diallingnumLen = __SimUtilBcd2Digit(r->diallingNum, p + x + 2, n);
  r->*kCcp = p[x + 12];
  r->*kExt = p[x + 13];
  return TRUE;
}

// Writes a number part: BCD length, type, 10 BCD bytes at `p`.
void PutNumber(UINT8* p, UINT8 ton, UINT8 npi, const char* digits, UINT32 n) {
  p[0] = static_cast<UINT8>((n + 1) / 2 + 1);
  p[1] = TonNpiByte(ton, npi);
  std::memset(p + 2, 0xFF, 10);
  __SimUtilDigit2Bcd(p + 2, digits, n);
}

template <class R, UINT8 R::*kCcp, UINT8 R::*kExt>
BOOL EncodeDialNumber(UINT8* p, UINT32 len, const R* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  if (len < 14) return FALSE;
  const UINT32 digits = DigitCount(r->diallingNum, sizeof r->diallingNum);
  if (len - 14 < r->alphaId_len || r->alphaId_len > sizeof r->szAlphaID || digits > 20)
    return FALSE;
  __SimUtilSetAlphaID(p, reinterpret_cast<const UINT8*>(r->szAlphaID), r->alphaId_len);
  const UINT32 x = len - 14;
  PutNumber(p + x, r->typeOfNumber, r->numberingPlanIdent, r->diallingNum, digits);
  p[x + 12] = r->*kCcp;
  p[x + 13] = r->*kExt;
  return TRUE;
}

// Big-endian counters of the phonebook's synchronisation files.
BOOL DecodeBE(UINT32* v, const UINT8* p, UINT32 len, UINT32 width) {
  if (p == nullptr || len < width) return FALSE;
  *v = 0;
  for (UINT32 i = 0; i < width; ++i) *v = *v << 8 | p[i];
  return TRUE;
}

BOOL EncodeBE(UINT8* p, UINT32 len, UINT32 v, UINT32 width) {
  if (p == nullptr || len != width) return FALSE;
  for (UINT32 i = 0; i < width; ++i) p[i] = static_cast<UINT8>(v >> (8 * (width - 1 - i)));
  return TRUE;
}

// Half-byte flags of the CPHS flag files: 0xA set, 0x5 clear.
void DecodeHalfFlags(BOOL* flags[4], const UINT8* p, UINT32 len) {
  for (UINT32 i = 0; i < 4 && i / 2 < len; ++i) {
    const UINT8 half = (i % 2 == 0) ? (p[i / 2] & 0xF) : (p[i / 2] >> 4);
    *flags[i] = half == 0xA ? TRUE : FALSE;
  }
}

void EncodeHalfFlags(UINT8* p, UINT32 len, const BOOL flags[4]) {
  std::memset(p, 0, len);
  for (UINT32 i = 0; i < 4 && i / 2 < len && i / 2 < 2; ++i) {
    const UINT8 half = flags[i] ? 0xA : 0x5;
    p[i / 2] = static_cast<UINT8>(p[i / 2] | (i % 2 == 0 ? half : half << 4));
  }
}

constexpr const char* kLiCodes[] = {"de", "en", "it", "fr", "es", "nl", "sv", "da", "pt",
                                    "fi", "no", "el", "tr", "hu", "pl", "hr", "bg", "cs",
                                    "et", "is", "kk", "lt", "lv", "mk", "mt", "ro", "ru",
                                    "sk", "sl", "sr", "uk", "ga", "gl", "ca", "eu"};
constexpr UINT32 kLiCodeCount = sizeof kLiCodes / sizeof kLiCodes[0];

// Alpha plus two trailing link bytes of a type-2 phonebook file.
template <class R>
BOOL DecodeLinkedAlpha(R* r, const UINT8* p, UINT32 len, char* out, UINT32* outLen) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  const UINT16 fileID = r->fileID;
  std::memset(r, 0, sizeof *r);
  r->fileID = fileID;
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  UINT32 alpha = Min(len, 256);
  if (__SimUtilIsPresentEfA9Type(SIM_PBOOK_LINK_BY_INDEX, fileID) && len >= 2) {
    alpha = Min(len - 2, 256);
    const UINT8 sfi = p[len - 2];
    if (sfi >= 1 && sfi <= 30) r->adnSFI = sfi;
    r->adnRecordNumber = p[len - 1];
  }
  *outLen = __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(out), p, alpha);
  return TRUE;
}

template <class R>
BOOL EncodeLinkedAlpha(UINT8* p, UINT32 len, const R* r, const char* text, UINT32 textLen) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  const bool linked = __SimUtilIsPresentEfA9Type(SIM_PBOOK_LINK_BY_INDEX, r->fileID);
  const UINT32 room = linked ? (len >= 2 ? len - 2 : 0) : len;
  if (textLen > room || textLen > 256) return FALSE;
  std::memcpy(p, text, textLen);
  if (linked && len >= 2) {
    p[len - 2] = r->adnSFI;
    p[len - 1] = r->adnRecordNumber;
  }
  return TRUE;
}

}  // namespace

// ---- Shared pieces ------------------------------------------------------------------------------

void __SimUtilDigit2Bcd(UINT8* bcd, const char* digits, UINT32 count) {
  for (UINT32 i = 0; i < count; ++i) {
    UINT8 v;
    switch (digits[i]) {
      case '*':
        v = 0xA;
        break;
      case '#':
        v = 0xB;
        break;
      case 'P':
      case 'p':
        v = 0xC;
        break;
      case '?':
        v = 0xD;
        break;
      default:
        v = static_cast<UINT8>(digits[i] & 0xF);
        break;
    }
    if (i % 2 == 0)
      bcd[i / 2] = static_cast<UINT8>(0xF0 | v);
    else
      bcd[i / 2] = static_cast<UINT8>((bcd[i / 2] & 0x0F) | v << 4);
  }
}

UINT32 __SimUtilBcd2Digit(char* digits, const UINT8* bcd, UINT32 count) {
  std::memset(digits, 0, 2 * count);
  UINT32 n = 0;
  for (UINT32 i = 0; i < count; ++i) {
    for (int h = 0; h < 2; ++h) {
      const UINT8 v = h == 0 ? (bcd[i] & 0xF) : (bcd[i] >> 4);
      if (v == 0xF) return n;
      static const char kMap[] = "0123456789*#P?E";
      digits[n++] = kMap[v];
    }
  }
  return n;
}

UINT32 __SimUtilGetActualBcdLen(const UINT8* bcd, UINT32 maximum) {
  UINT32 n = 0;
  while (n < maximum && bcd[n] != 0xFF) ++n;
  return n;
}

BOOL __SimUtilIsEmptyRecord(const UINT8* data, UINT32 length) {
  return AllFF(data, length) ? FALSE : TRUE;
}

UINT32 __SimUtilGetAlphaID(UINT8* out, const UINT8* record, UINT32 maximum) {
  std::memset(out, 0, maximum);
  if (maximum == 0 || record[0] == 0xFF) return 0;
  if (record[0] >= 0x80) {  // a UCS2 form (TS 51.011 annex B): kept whole
    std::memcpy(out, record, maximum);
    return maximum;
  }
  UINT32 n = 0;
  while (n < maximum && record[n] != 0xFF) {
    out[n] = record[n];
    ++n;
  }
  return n;
}

UINT32 __SimUtilGetAlphaIDext(UINT8* out, const UINT8* record, UINT32 maximum) {
  return __SimUtilGetAlphaID(out, record, Min(maximum, 40));
}

void __SimUtilSetAlphaID(UINT8* record, const UINT8* text, UINT32 length) {
  std::memset(record, 0xFF, length);
  std::memcpy(record, text, length);
}

// ---- Dialling numbers ---------------------------------------------------------------------------

namespace {
using Xdn = SimDialingNumberInfo;
using Mbdn = SimMailBoxDialingNumberInfo;
}  // namespace

BOOL SimUtilDecodeXDN(Xdn* r, const UINT8* p, UINT32 len) {
  return DecodeDialNumber<Xdn, &Xdn::capaConfigId, &Xdn::ext1RecordId>(r, p, len);
}
BOOL SimUtilEncodeXDN(UINT8* p, UINT32 len, const Xdn* r) {
  return EncodeDialNumber<Xdn, &Xdn::capaConfigId, &Xdn::ext1RecordId>(p, len, r);
}
BOOL SimUtilDecodeMBDN(Mbdn* r, const UINT8* p, UINT32 len) {
  return DecodeDialNumber<Mbdn, &Mbdn::capaConfig2Id, &Mbdn::ext6RecordId>(r, p, len);
}
BOOL SimUtilEncodeMBDN(UINT8* p, UINT32 len, const Mbdn* r) {
  return EncodeDialNumber<Mbdn, &Mbdn::capaConfig2Id, &Mbdn::ext6RecordId>(p, len, r);
}

// ---- Card identity and settings -----------------------------------------------------------------

BOOL SimUtilDecodeICCID(SimIccidInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->iccidLen = __SimUtilGetActualBcdLen(p, Min(len, 10));
  std::memcpy(r->iccid, p, r->iccidLen);
  return TRUE;
}

BOOL SimUtilDecodeLP(SimLpInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->lpCount = Min(len, 30);
  std::memcpy(r->lp, p, r->lpCount);
  return TRUE;
}
BOOL SimUtilEncodeLP(UINT8* p, UINT32 len, const SimLpInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (len < r->lpCount || r->lpCount > 30) return FALSE;
  std::memcpy(p, r->lp, r->lpCount);
  return TRUE;
}

BOOL SimUtilDecodeAD(SimAdInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (len > 10) return FALSE;
  const UINT8 mnc = len > 4 ? p[4] : 0;
  if (mnc != 2 && mnc != 3) {
    SysDebugPrintf(kSimUtilCode, "Invalid MNC digit = %d, assign default value 2 !!\n", mnc);
    r->mnc_digit = 2;
  } else {
    r->mnc_digit = mnc;
  }
  return TRUE;
}

BOOL SimUtilDecodeIMSI(SimImsiInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (len > 9) return FALSE;
  char c[16];
  std::memset(c, 'F', sizeof c);
  for (UINT32 i = 1; i < len; ++i) {
    static const char kHex[] = "0123456789ABCDEF";
    c[2 * (i - 1)] = kHex[p[i] & 0xF];
    c[2 * (i - 1) + 1] = kHex[p[i] >> 4];
  }
  std::memcpy(r->mcc, c + 1, 3);
  std::memcpy(r->mnc, c + 4, 2);
  std::memcpy(r->ext_mnc, c + 4, 3);
  std::memcpy(r->msin, c + 6, 10);
  std::memcpy(r->ext_msin, c + 7, 9);
  r->bValid = TRUE;
  return TRUE;
}

BOOL SimUtilDecodeACM(SimAcmInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr) return FALSE;
  std::memset(r, 0, sizeof *r);
  return DecodeBE(&r->value, p, len, 3);
}
BOOL SimUtilEncodeACM(UINT8* p, UINT32 len, const SimAcmInfo* r) {
  if (r == nullptr) return FALSE;
  return EncodeBE(p, len, r->value, 3);
}

BOOL SimUtilDecodeSST(SimSstInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (len > 20) return FALSE;
  r->sstLen = len;
  std::memcpy(r->data, p, len);
  return SimUtilDecodeSimServiceTable(&r->sst, p, len);
}

BOOL SimUtilDecodeSimServiceTable(SimServiceTable* pTable, const UINT8* p, UINT32 len) {
  if (pTable == nullptr || p == nullptr) return FALSE;
  std::memset(pTable, 0, sizeof *pTable);
  for (UINT32 n = 1; n <= SIM_SST_SERVICE_MAX && (n - 1) / 4 < len; ++n) {
    const UINT8 b = p[(n - 1) / 4] >> (2 * ((n - 1) % 4)) & 3;
    pTable->service[n - 1] = b == 3 ? TRUE : FALSE;  // allocated and activated
  }
  return TRUE;
}

BOOL SimUtilDecodeUSimServiceTable(USimServiceTable* pTable, const UINT8* p, UINT32 len) {
  if (pTable == nullptr || p == nullptr) return FALSE;
  std::memset(pTable, 0, sizeof *pTable);
  for (UINT32 n = 1; n <= SIM_UST_SERVICE_MAX && (n - 1) / 8 < len; ++n)
    pTable->service[n - 1] = (p[(n - 1) / 8] >> ((n - 1) % 8) & 1) ? TRUE : FALSE;
  return TRUE;
}

BOOL SimUtilDecodeUST(SimUstInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->ustLen = Min(len, 20);
  std::memcpy(r->data, p, r->ustLen);
  return SimUtilDecodeUSimServiceTable(&r->ust, p, r->ustLen);
}

BOOL SimUtilSstService(const SimSstInfo* p, int n) {
  return p != nullptr && n >= 1 && n <= SIM_SST_SERVICE_MAX ? p->sst.service[n - 1] : FALSE;
}
BOOL SimUtilUstService(const SimUstInfo* p, int n) {
  return p != nullptr && n >= 1 && n <= SIM_UST_SERVICE_MAX ? p->ust.service[n - 1] : FALSE;
}

BOOL SimUtilDecodeSPN(SimSpnInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->dispCondition = p[0];
  r->spnLen = 16;
  // The first byte of spn repeats the display condition; the name follows.
  const UINT32 n = __SimUtilGetActualBcdLen(p, Min(len, 16));
  std::memcpy(r->spn, p, n);
  return TRUE;
}

BOOL SimUtilDecodePhase(SimPhaseInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  r->phase = p[0];
  return TRUE;
}

BOOL SimUtilDecodeGid(SimGroupIdentifierInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->groupIdentifierLen = __SimUtilGetActualBcdLen(p, Min(len, 10));
  std::memcpy(r->groupIdentifier, p, r->groupIdentifierLen);
  return TRUE;
}

BOOL SimUtilDecodeLI(SimLiInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  const UINT32 bytes = Min(len, 30);
  for (UINT32 i = 0; i + 2 <= bytes; i += 2) {
    UINT8 code = SIM_LI_LANG_UNSPECIFIED;
    for (UINT32 k = 0; k < kLiCodeCount; ++k)
      if (p[i] == kLiCodes[k][0] && p[i + 1] == kLiCodes[k][1]) code = static_cast<UINT8>(k);
    r->li[r->liCount++] = code;
  }
  return TRUE;
}
BOOL SimUtilEncodeLI(UINT8* p, UINT32 len, const SimLiInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (len / 2 < r->liCount || r->liCount > 30) return FALSE;
  for (UINT32 i = 0; i < r->liCount; ++i) {
    if (r->li[i] >= kLiCodeCount) continue;  // stays 0xFF 0xFF
    p[2 * i] = static_cast<UINT8>(kLiCodes[r->li[i]][0]);
    p[2 * i + 1] = static_cast<UINT8>(kLiCodes[r->li[i]][1]);
  }
  return TRUE;
}

BOOL SimUtilDecodeRAT(SimRatInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  r->rat = p[0] <= 2 ? p[0] : static_cast<UINT8>(SIM_RAT_MODE_UNSPECIFIED);
  return TRUE;
}
BOOL SimUtilEncodeRAT(UINT8* p, UINT32 len, const SimRatInfo* r) {
  if (p == nullptr || r == nullptr || len != 1) return FALSE;
  p[0] = r->rat;
  return TRUE;
}

BOOL SimUtilDecodeACL(SimAclInfo* r, const UINT8* p, UINT32 len) {
  (void)p;
  if (r != nullptr) r->aclLen = len;
  return TRUE;
}

BOOL SimUtilDecodeHiddenKey(SimHiddenKeyInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->hiddenKeyLen = __SimUtilBcd2Digit(r->hiddenKey, p, Min(len, 4));
  return TRUE;
}
BOOL SimUtilEncodeHiddenKey(UINT8* p, UINT32 len, const SimHiddenKeyInfo* r) {
  if (p == nullptr || r == nullptr || len == 0 || len > 4) return FALSE;
  std::memset(p, 0xFF, len);
  const UINT32 n = DigitCount(r->hiddenKey, sizeof r->hiddenKey);
  if (n > 2 * len) return FALSE;
  __SimUtilDigit2Bcd(p, r->hiddenKey, n);
  return TRUE;
}

// ---- Meters and cell broadcast ------------------------------------------------------------------

BOOL SimUtilDecodePUCT(SimPuctInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (len < 5) return FALSE;
  r->currencyCodeLen = __SimUtilGetActualBcdLen(p, 3);
  std::memcpy(r->currencyCode, p, r->currencyCodeLen);
  r->eppu = p[3] << 4 | (p[4] & 0xF);
  r->expSign = p[4] >> 4 & 1;
  r->exp = p[4] >> 5 & 7;
  float scale = 1.0f;
  for (int i = 0; i < r->exp; ++i) scale *= 10.0f;
  r->priceperUnit =
      r->expSign ? static_cast<float>(r->eppu) / scale : static_cast<float>(r->eppu) * scale;
  return TRUE;
}
BOOL SimUtilEncodePUCT(UINT8* p, UINT32 len, const SimPuctInfo* r) {
  // Exactly the five bytes of the file: a shorter packet has no room for
  // the price bytes.
  if (p == nullptr || r == nullptr || len != 5 || r->currencyCodeLen > 3) return FALSE;
  std::memset(p, 0xFF, len);
  std::memcpy(p, r->currencyCode, r->currencyCodeLen);
  p[3] = static_cast<UINT8>(r->eppu / 16);
  p[4] = static_cast<UINT8>((r->eppu % 16 + 16 * r->expSign) | r->exp << 5);
  return TRUE;
}

BOOL SimUtilDecodeCBMI(SimCbmiInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  for (UINT32 i = 0; i + 1 < len && r->cbmiCount < 15; i += 2) {
    if (p[i] == 0xFF || p[i + 1] == 0xFF) continue;
    r->cbmi[r->cbmiCount++] = static_cast<UINT16>(p[i] << 8 | p[i + 1]);
  }
  return TRUE;
}
BOOL SimUtilEncodeCBMI(UINT8* p, UINT32 len, const SimCbmiInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (r->cbmiCount > 15 || r->cbmiCount * 2 > len) return FALSE;
  for (UINT32 i = 0; i < r->cbmiCount; ++i) {
    p[2 * i] = static_cast<UINT8>(r->cbmi[i] >> 8);
    p[2 * i + 1] = static_cast<UINT8>(r->cbmi[i]);
  }
  return TRUE;
}

// ---- Short messages -----------------------------------------------------------------------------

BOOL SimUtilDecodeSMS(SimSmsInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  const UINT8 s = p[0];
  const UINT8 kind = s & 7;
  if ((s & 1) == 0 || (kind != 1 && kind != 3 && kind != 5 && kind != 7)) return TRUE;  // free
  r->bUsed = TRUE;
  r->msgStatus = kind;
  if (kind == SIM_MSG_SENT) r->msgSentStatus = s >> 3 & 3;
  std::memcpy(r->remainder, p + 1, Min(len - 1, SIM_SMS_REMAINDER_SIZE));
  return TRUE;
}
BOOL SimUtilEncodeSMS(UINT8* p, UINT32 len, const SimSmsInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) {
    p[0] = 0;
    return TRUE;
  }
  p[0] = static_cast<UINT8>(r->msgStatus & 7);
  if (r->msgStatus == SIM_MSG_SENT) p[0] = static_cast<UINT8>(p[0] | (r->msgSentStatus & 3) << 3);
  if (!r->bOnlyStatusByte) std::memcpy(p + 1, r->remainder, Min(len - 1, SIM_SMS_REMAINDER_SIZE));
  return TRUE;
}

BOOL SimUtilDecodeSMSS(SimSmssInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len < 2) return FALSE;
  r->last_used_TpMr = p[0];
  r->memExceed_Flag = p[1];
  return TRUE;
}
BOOL SimUtilEncodeSMSS(UINT8* p, UINT32 len, const SimSmssInfo* r) {
  if (p == nullptr || r == nullptr || len < 2) return FALSE;
  std::memset(p, 0xFF, len);
  p[0] = r->last_used_TpMr;
  p[1] = r->memExceed_Flag;
  return TRUE;
}

// ---- Extension records --------------------------------------------------------------------------

BOOL SimUtilDecodeEXTENSION(SimExtInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  if (len < 13) return FALSE;
  r->bUsed = TRUE;
  r->recType = p[0];
  if (p[0] == SIM_EXT1_CALLED_PARTY_SUBADDR) {
    std::memcpy(r->extension, p + 1, 11);
    r->extensionLen = 11;
  } else if (p[0] == SIM_EXT1_ADDITIONAL_DATA) {
    // The card's byte count is bounded by the record's 10 data bytes.
    r->extensionLen = static_cast<UINT8>(
        __SimUtilBcd2Digit(reinterpret_cast<char*>(r->extension), p + 2, Min(p[1], 10)));
  } else {
    SysDebugPrintf(kSimUtilCode, "SimUtilDecodeEXTENSION: unknown record type %d\n", p[0]);
    r->recType = SIM_EXT1_UNKNOWN_REOCRD_TYPE;
    return FALSE;
  }
  r->Id = p[12];
  return TRUE;
}
BOOL SimUtilEncodeEXTENSION(UINT8* p, UINT32 len, const SimExtInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  if (len < 13) return FALSE;
  p[0] = r->recType;
  if (r->recType == SIM_EXT1_CALLED_PARTY_SUBADDR) {
    std::memcpy(p + 1, r->extension, 11);
  } else if (r->recType == SIM_EXT1_ADDITIONAL_DATA) {
    const UINT32 n = Min(r->extensionLen, sizeof r->extension);
    if (n > 20) return FALSE;
    p[1] = static_cast<UINT8>((n + 1) / 2);
    __SimUtilDigit2Bcd(p + 2, reinterpret_cast<const char*>(r->extension), n);
  } else {
    return FALSE;
  }
  p[12] = r->Id;
  return TRUE;
}

// ---- Emergency codes ----------------------------------------------------------------------------

BOOL SimUtilDecodeEcc(SimEccInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0 || len > 15) return FALSE;
  std::memset(r, 0xFF, sizeof *r);
  char* codes[5] = {r->ecc1, r->ecc2, r->ecc3, r->ecc4, r->ecc5};
  for (UINT32 i = 0; i < 5; ++i) {
    if (3 * i + 3 <= len) {
      __SimUtilBcd2Digit(codes[i], p + 3 * i, 3);
    } else {
      std::memset(codes[i], 0, 6);
    }
    codes[i][6] = 0;  // six digits still end in a terminator
  }
  return TRUE;
}

BOOL SimUtilDecodeUECC(SimUEccInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  if (len < 4) return FALSE;
  r->bUsed = TRUE;
  r->eccLen = __SimUtilBcd2Digit(r->ecc, p, 3);
  __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(r->szEccAlphaIdentifier), p + 3, Min(len - 4, 49));
  r->serviceCategory = p[len - 1] & 0x1F;
  return TRUE;
}

// ---- Phonebook files ----------------------------------------------------------------------------

BOOL SimUtilDecodeIAP(SimPBookIAPInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  const UINT32 n = Min(len, 20);
  r->bUsed = __SimUtilIsEmptyRecord(p, n);
  std::memcpy(r->entryRecordNumber, p, n);
  return TRUE;
}
BOOL SimUtilEncodeIAP(UINT8* p, UINT32 len, const SimPBookIAPInfo* r) {
  if (p == nullptr || r == nullptr || len == 0 || len > 20) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  std::memcpy(p, r->entryRecordNumber, len);
  return TRUE;
}

BOOL SimUtilDecodePBC(SimPBookPBCInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  r->entryControlInfo = p[0] & 1;
  if (len > 1 && p[1] != 0) {
    r->bPhonebookIsHidden = TRUE;
    r->efDirRecordNumber = p[1];
  }
  return TRUE;
}
BOOL SimUtilEncodePBC(UINT8* p, UINT32 len, const SimPBookPBCInfo* r) {
  if (p == nullptr || r == nullptr || len < 2) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  p[0] = r->entryControlInfo & 1;
  p[1] = r->bPhonebookIsHidden ? r->efDirRecordNumber : 0;
  return TRUE;
}

BOOL SimUtilDecodeGRP(SimPBookGRPInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  const UINT32 n = Min(len, 10);
  std::memcpy(r->groupNameID, p, n);
  for (UINT32 i = 0; i < n; ++i)
    if (p[i] != 0) ++r->groupNameIDCount;
  return TRUE;
}
BOOL SimUtilEncodeGRP(UINT8* p, UINT32 len, const SimPBookGRPInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  std::memcpy(p, r->groupNameID, Min(len, 10));
  return TRUE;
}

BOOL SimUtilDecodeAAS(SimPBookAASInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  r->alphaStringLen =
      __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(r->szAlphaString), p, Min(len, 255));
  return TRUE;
}
BOOL SimUtilEncodeAAS(UINT8* p, UINT32 len, const SimPBookAASInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  if (r->alphaStringLen > len || r->alphaStringLen > 256) return FALSE;
  std::memcpy(p, r->szAlphaString, r->alphaStringLen);
  return TRUE;
}
BOOL SimUtilDecodeGAS(SimPBookGASInfo* r, const UINT8* p, UINT32 len) {
  return SimUtilDecodeAAS(r, p, len);
}
BOOL SimUtilEncodeGAS(UINT8* p, UINT32 len, const SimPBookGASInfo* r) {
  return SimUtilEncodeAAS(p, len, r);
}

BOOL SimUtilDecodeANR(SimPBookANRInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  const UINT16 fileID = r->fileID;
  std::memset(r, 0, sizeof *r);
  r->fileID = fileID;
  if (p[0] == 0xFF) {
    r->additionalNumberStatus = 0xFF;
    return TRUE;
  }
  if (len < 15) return FALSE;
  r->bUsed = TRUE;
  if (p[0] == 0) {
    r->additionalNumberStatus = SIM_PBOOK_ADDITIONAl_NUMBER_NOT_PRESENT;
  } else {
    r->additionalNumberStatus = SIM_PBOOK_ADDITIONAL_NUMBER_PRESENT;
    r->additionalNumberID = p[0];
  }
  if (p[1] != 0xFF && p[1] > 11) {
    const UINT16 keep = r->fileID;
    std::memset(r, 0, sizeof *r);
    r->fileID = keep;
    return FALSE;
  }
  r->addDialingNumMaxLen = 20;
  r->ton = p[2] >> 4 & 7;
  r->npi = p[2] & 0xF;
  r->additionalNumberLen = static_cast<UINT8>(
      __SimUtilBcd2Digit(r->szAdditionalNumber, p + 3, __SimUtilGetActualBcdLen(p + 3, 10)));
  r->ccp1ID = p[13];
  r->ext1RecordID = p[14];
  if (__SimUtilIsPresentEfA9Type(SIM_PBOOK_LINK_BY_INDEX, r->fileID) && len >= 17) {
    if (p[15] >= 1 && p[15] <= 30) r->adnSFI = p[15];
    r->adnRecordFID = p[16];
  }
  return TRUE;
}
BOOL SimUtilEncodeANR(UINT8* p, UINT32 len, const SimPBookANRInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  if (len < 15) return FALSE;
  const UINT32 digits = DigitCount(r->szAdditionalNumber, sizeof r->szAdditionalNumber);
  if (digits > 20) return FALSE;
  p[0] =
      r->additionalNumberStatus == SIM_PBOOK_ADDITIONAL_NUMBER_PRESENT ? r->additionalNumberID : 0;
  PutNumber(p + 1, r->ton, r->npi, r->szAdditionalNumber, digits);
  p[13] = r->ccp1ID;
  p[14] = r->ext1RecordID;
  if (__SimUtilIsPresentEfA9Type(SIM_PBOOK_LINK_BY_INDEX, r->fileID) && len > 16) {
    p[15] = r->adnSFI;
    p[16] = r->adnRecordFID;
  }
  return TRUE;
}

BOOL SimUtilDecodeSNE(SimPBookSNEInfo* r, const UINT8* p, UINT32 len) {
  UINT32 n = 0;
  if (r == nullptr) return FALSE;
  BOOL ok = DecodeLinkedAlpha(r, p, len, r->szSecondNameAlphaID, &n);
  r->secondNameAlphaIDLen = n;
  return ok;
}
BOOL SimUtilEncodeSNE(UINT8* p, UINT32 len, const SimPBookSNEInfo* r) {
  if (r == nullptr) return FALSE;
  return EncodeLinkedAlpha(p, len, r, r->szSecondNameAlphaID, r->secondNameAlphaIDLen);
}
BOOL SimUtilDecodeEMAIL(SimPBookEMAILInfo* r, const UINT8* p, UINT32 len) {
  UINT32 n = 0;
  if (r == nullptr) return FALSE;
  BOOL ok = DecodeLinkedAlpha(r, p, len, r->szEmail, &n);
  r->emailLen = n;
  return ok;
}
BOOL SimUtilEncodeEMAIL(UINT8* p, UINT32 len, const SimPBookEMAILInfo* r) {
  if (r == nullptr) return FALSE;
  return EncodeLinkedAlpha(p, len, r, r->szEmail, r->emailLen);
}

#define SIM_BE_CODEC_(Kind, T, field, width)                                 \
  BOOL SimUtilDecode##Kind(T* r, const UINT8* p, UINT32 len) {               \
    if (r == nullptr) return FALSE;                                          \
    UINT32 v = 0;                                                            \
    if (!DecodeBE(&v, p, len, width)) return FALSE;                          \
    r->field = static_cast<decltype(r->field)>(v);                           \
    return TRUE;                                                             \
  }                                                                          \
  BOOL SimUtilEncode##Kind(UINT8* p, UINT32 len, const T* r) {               \
    return r != nullptr && EncodeBE(p, len, r->field, width) ? TRUE : FALSE; \
  }
SIM_BE_CODEC_(UID, SimPBookUIDInfo, uniqueID, 2)
SIM_BE_CODEC_(PSC, SimPBookPSCInfo, phonebookSyncCounter, 4)
SIM_BE_CODEC_(CC, SimPBookCCInfo, phonebookChangeCounter, 2)
SIM_BE_CODEC_(PUID, SimPBookPUIDInfo, phonebookPrevUniqueID, 2)
#undef SIM_BE_CODEC_

// ---- Mailboxes and indications ------------------------------------------------------------------

BOOL SimUtilDecodeMBI(SimMailBoxIdentifierInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0 || len > 5) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->bUsed = TRUE;
  r->mbiRecrodLen = static_cast<UINT8>(len);
  UINT8* f[4] = {&r->voiceMailBoxIdentifier, &r->faxMailBoxIdentifier, &r->emailMailBoxIdentifier,
                 &r->otherMailBoxIdentifier};
  for (UINT32 i = 0; i < 4 && i < len; ++i) *f[i] = p[i];
  if (len == 5) r->videoMailBoxIdentifier = p[4];
  return TRUE;
}
BOOL SimUtilEncodeMBI(UINT8* p, UINT32 len, const SimMailBoxIdentifierInfo* r) {
  if (p == nullptr || r == nullptr || len == 0 || len > 5) return FALSE;
  std::memset(p, 0xFF, len);
  const UINT8 f[5] = {r->voiceMailBoxIdentifier, r->faxMailBoxIdentifier, r->emailMailBoxIdentifier,
                      r->otherMailBoxIdentifier, r->videoMailBoxIdentifier};
  std::memcpy(p, f, len);
  return TRUE;
}

BOOL SimUtilDecodeMWIS(SimMsgWaitingIndicationStatus* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->indicatorType = p[0] & 0x1F;
  if (p[0] == 0) return TRUE;  // no indicator byte: nothing waits
  UINT8* f[4] = {&r->voiceMailCount, &r->faxCount, &r->emailCount, &r->otherCount};
  for (UINT32 i = 0; i < 4 && i + 1 < len; ++i) *f[i] = p[i + 1];
  if (len == 6) r->videoMailCount = p[5];
  return TRUE;
}
BOOL SimUtilEncodeMWIS(UINT8* p, UINT32 len, const SimMsgWaitingIndicationStatus* r) {
  if (p == nullptr || r == nullptr || len == 0 || len > 6) return FALSE;
  const UINT8 f[6] = {r->indicatorType, r->voiceMailCount, r->faxCount,
                      r->emailCount,    r->otherCount,     r->videoMailCount};
  std::memcpy(p, f, len);
  return TRUE;
}

BOOL SimUtilDecodeCFIS(SimCallForwardingIndicationStatus* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  if (len < 16) return FALSE;
  r->bUsed = TRUE;
  r->mspNumber = p[0];
  r->status = p[1];
  r->typeOfNumber = p[3] >> 4 & 7;
  r->numberingPlanIdent = p[3] & 0xF;
  r->diallingnumLen =
      __SimUtilBcd2Digit(r->diallingNum, p + 4, __SimUtilGetActualBcdLen(p + 4, 10));
  if (r->diallingnumLen == 0) return FALSE;
  r->capaConfig2Id = p[14];
  r->ext7RecordId = p[15];
  return TRUE;
}
BOOL SimUtilEncodeCFIS(UINT8* p, UINT32 len, const SimCallForwardingIndicationStatus* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  const UINT32 digits = DigitCount(r->diallingNum, sizeof r->diallingNum);
  if (len < 16 || digits > 20) return FALSE;
  p[0] = r->mspNumber;
  p[1] = r->status;
  PutNumber(p + 2, r->typeOfNumber, r->numberingPlanIdent, r->diallingNum, digits);
  p[14] = r->capaConfig2Id;
  p[15] = r->ext7RecordId;
  return TRUE;
}

// ---- CPHS ---------------------------------------------------------------------------------------

BOOL SimUtilDecodeDynamicFlags(SimDynamicFlagsInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  r->dynamicFlags = p[0] & 1;
  return TRUE;
}
BOOL SimUtilEncodeDynamicFlags(UINT8* p, UINT32 len, const SimDynamicFlagsInfo* r) {
  if (p == nullptr || r == nullptr || len != 1) return FALSE;
  p[0] = r->dynamicFlags & 1;
  return TRUE;
}
BOOL SimUtilDecodeDynamic2Flag(SimDynamic2FlagsInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  r->dynamic2Flag = p[0] & 1;
  return TRUE;
}
BOOL SimUtilEncodeDynamic2Flag(UINT8* p, UINT32 len, const SimDynamic2FlagsInfo* r) {
  if (p == nullptr || r == nullptr || len != 1) return FALSE;
  p[0] = r->dynamic2Flag & 1;
  return TRUE;
}

BOOL SimUtilDecodeCphsInfo(SimCphsInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->cphsPhase = (p[0] == 1 || p[0] == 2) ? p[0] : SIM_CPHS_PHASE_RFU;
  BOOL* s[5] = {&r->cphsServiceTable.bCustomerServiceProfile,
                &r->cphsServiceTable.bServiceStringTable, &r->cphsServiceTable.bMailBoxNumbers,
                &r->cphsServiceTable.bOperatorNameShortForm,
                &r->cphsServiceTable.bInformationNumbers};
  for (UINT32 k = 0; k < 5; ++k) {
    const UINT32 byte = 1 + k / 4;
    if (byte >= len) break;
    *s[k] = (p[byte] >> (2 * (k % 4)) & 3) != 0 ? TRUE : FALSE;
  }
  return TRUE;
}

BOOL SimUtilDecodeOperatorName(SimCphsOperatorNameInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->nameLen = __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(r->operatorName), p, Min(len, 25));
  return TRUE;
}

BOOL SimUtilDecodeOperatorNameShortForm(SimCphsOperatorNameShortFormInfo* r, const UINT8* p,
                                        UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0 || len > 10) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->shortFormLen = __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(r->operatorNameShortForm), p, len);
  return TRUE;
}

BOOL SimUtilDecodeVoiceMsgWaitFlag(SimCphsVoiceMsgWaitFlagInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  BOOL* f[4] = {&r->bWaitVoiceMsgLine1, &r->bWaitVoiceMsgLine2, &r->bWaitFaxMsg, &r->bWaitDataMsg};
  DecodeHalfFlags(f, p, len);
  return TRUE;
}
BOOL SimUtilEncodeVoiceMsgWaitFlag(UINT8* p, UINT32 len, const SimCphsVoiceMsgWaitFlagInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  const BOOL f[4] = {r->bWaitVoiceMsgLine1, r->bWaitVoiceMsgLine2, r->bWaitFaxMsg, r->bWaitDataMsg};
  EncodeHalfFlags(p, len, f);
  return TRUE;
}
BOOL SimUtilDecodeCallForwardingFlag(SimCphsCallForwardingFlagInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  BOOL* f[4] = {&r->bCallForwardUnconditionalLine1, &r->bCallForwardUnconditionalLine2,
                &r->bCallForwardUnconditionalFax, &r->bCallForwardUnconditionalData};
  DecodeHalfFlags(f, p, len);
  return TRUE;
}
BOOL SimUtilEncodeCallForwardingFlag(UINT8* p, UINT32 len, const SimCphsCallForwardingFlagInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  const BOOL f[4] = {r->bCallForwardUnconditionalLine1, r->bCallForwardUnconditionalLine2,
                     r->bCallForwardUnconditionalFax, r->bCallForwardUnconditionalData};
  EncodeHalfFlags(p, len, f);
  return TRUE;
}

// ---- PLMN lists ---------------------------------------------------------------------------------

BOOL SimUtilEncodePlmnWAct(UINT8* p, UINT32 len, const SimPlmnListInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  const UINT32 n = Min(Min(r->plmnCount, SIM_PLMN_LIST_MAX), len / 5);
  for (UINT32 i = 0; i < n; ++i) {
    std::memcpy(p + 5 * i, r->plmnNames[i].plmn, 3);
    std::memcpy(p + 5 * i + 3, r->plmnNames[i].accessTechnology, 2);
  }
  return TRUE;
}
BOOL SimUtilEncodePlmn(UINT8* p, UINT32 len, const SimPlmnListInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  const UINT32 n = Min(Min(r->plmnCount, SIM_PLMN_LIST_MAX), len / 3);
  for (UINT32 i = 0; i < n; ++i) std::memcpy(p + 3 * i, r->plmnNames[i].plmn, 3);
  return TRUE;
}

// Entry: name length (1), 3 zero bytes, pcs flag (4), PLMN (3), access
// technology (2), name (20), 3 zero bytes.
void SimEncodePlmnList(UINT8* out, const SimPlmnListInfo& list) {
  std::memset(out, 0, SIM_PLMN_LIST_WIRE_SIZE);
  out[0] = static_cast<UINT8>(list.plmnCount);
  out[1] = static_cast<UINT8>(list.plmnCount >> 8);
  out[2] = static_cast<UINT8>(list.plmnUsedCount);
  out[3] = static_cast<UINT8>(list.plmnUsedCount >> 8);
  for (UINT32 i = 0; i < SIM_PLMN_LIST_MAX; ++i) {
    UINT8* e = out + 4 + i * SIM_PLMN_ENTRY_WIRE_SIZE;
    const plmnNameInfo& n = list.plmnNames[i];
    e[0] = n.plmnNameLen;
    for (int b = 0; b < 4; ++b)
      e[4 + b] = static_cast<UINT8>(static_cast<UINT32>(n.pcs_digit_present) >> (8 * b));
    std::memcpy(e + 8, n.plmn, 3);
    std::memcpy(e + 11, n.accessTechnology, 2);
    std::memcpy(e + 13, n.szPlmnName, 20);
  }
}

void SimDecodePlmnList(const UINT8* in, SimPlmnListInfo* list) {
  std::memset(list, 0, sizeof *list);
  list->plmnCount = static_cast<UINT16>(in[0] | in[1] << 8);
  list->plmnUsedCount = static_cast<UINT16>(in[2] | in[3] << 8);
  for (UINT32 i = 0; i < SIM_PLMN_LIST_MAX; ++i) {
    const UINT8* e = in + 4 + i * SIM_PLMN_ENTRY_WIRE_SIZE;
    plmnNameInfo& n = list->plmnNames[i];
    n.plmnNameLen = e[0];
    n.pcs_digit_present = static_cast<BOOL>(e[4] | e[5] << 8 | e[6] << 16 | e[7] << 24);
    std::memcpy(n.plmn, e + 8, 3);
    std::memcpy(n.accessTechnology, e + 11, 2);
    std::memcpy(n.szPlmnName, e + 13, 20);
  }
}

// ---- Service parameters -------------------------------------------------------------------------

namespace {

// An address of EF SMSP: length, type, 10 BCD bytes.
void DecodeAddr(SimAddrFields* a, const UINT8* p, UINT32 bcdBytes) {
  a->ton = p[1] >> 4 & 7;
  a->npi = p[1] & 0xF;
  const UINT32 n = __SimUtilGetActualBcdLen(p + 2, Min(bcdBytes, 10));
  a->dialnumLen = __SimUtilBcd2Digit(a->diallingNum, p + 2, n);
}

}  // namespace

BOOL SimUtilDecodeSMSP(SimSmspInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  if (len < 28) return FALSE;
  r->bUsed = TRUE;
  const UINT32 x = len - 28;
  r->alphaId_len = __SimUtilGetAlphaID(reinterpret_cast<UINT8*>(r->alphaId), p, Min(x, 30));
  const UINT8* q = p + x;
  r->paramIndicator = q[0];
  if ((q[0] & 0x01) == 0 && q[1] <= 20) DecodeAddr(&r->Tp_destAddr, q + 1, (q[1] + 1) / 2);
  if ((q[0] & 0x02) == 0 && q[13] >= 1 && q[13] - 1 <= 11)
    DecodeAddr(&r->Tp_svcCntrAddr, q + 13, q[13] - 1u);
  r->Tp_protocolId = q[25];
  r->Tp_dataCodingScheme = q[26];
  r->Tp_validityPeriod = q[27];
  return TRUE;
}

BOOL SimUtilEncodeSMSP(UINT8* p, UINT32 len, const SimSmspInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  if (len < r->alphaId_len + 28 || r->alphaId_len > 30) return FALSE;
  std::memcpy(p, r->alphaId, r->alphaId_len);
  UINT8* q = p + len - 28;
  q[0] = r->paramIndicator;
  if ((r->paramIndicator & 0x01) == 0) {
    const UINT32 n = DigitCount(r->Tp_destAddr.diallingNum, sizeof r->Tp_destAddr.diallingNum);
    if (n > 20) return FALSE;
    q[1] = static_cast<UINT8>(n);
    q[2] = TonNpiByte(r->Tp_destAddr.ton, r->Tp_destAddr.npi);
    __SimUtilDigit2Bcd(q + 3, r->Tp_destAddr.diallingNum, n);
  }
  if ((r->paramIndicator & 0x02) == 0) {
    const UINT32 n =
        DigitCount(r->Tp_svcCntrAddr.diallingNum, sizeof r->Tp_svcCntrAddr.diallingNum);
    if (n > 20) return FALSE;
    PutNumber(q + 13, r->Tp_svcCntrAddr.ton, r->Tp_svcCntrAddr.npi, r->Tp_svcCntrAddr.diallingNum,
              n);
  }
  if ((r->paramIndicator & 0x04) == 0) q[25] = r->Tp_protocolId;
  if ((r->paramIndicator & 0x08) == 0) q[26] = r->Tp_dataCodingScheme;
  if ((r->paramIndicator & 0x10) == 0) q[27] = r->Tp_validityPeriod;
  return TRUE;
}

// ---- Directory, phonebook capability
// -------------------------------------------------------------

BOOL SimUtilDecodeDIR(SimDirInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  if (len < 4 || len < p[1] + 2u || p[3] > 16 || 4u + p[3] > len) return FALSE;
  r->bUsed = TRUE;
  SimDirAppTmplEntry& e = r->simDirAppTmplEntry;
  e.appTmplType = p[0];
  e.appIdentType = p[2];
  std::memcpy(e.appIdentifier, p + 4, p[3]);
  const UINT32 at = 4u + p[3];
  if (at + 2 <= len && p[at] == 0x50) {
    e.appLabelType = 0x50;
    const UINT32 n = Min(Min(p[at + 1], 32), len - at - 2);
    std::memcpy(e.appLabel, p + at + 2, n);
  }
  return TRUE;
}

BOOL SimUtilDecodeCCP1(SimPBookCCP1Info* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  r->lenCCPInfoElemnet = static_cast<UINT8>(Min(p[0], len - 1));
  std::memcpy(r->ccpInfoElement, p + 1, r->lenCCPInfoElemnet);
  return TRUE;
}
BOOL SimUtilEncodeCCP1(UINT8* p, UINT32 len, const SimPBookCCP1Info* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  if (r->lenCCPInfoElemnet + 1u > len) return FALSE;
  p[0] = r->lenCCPInfoElemnet;
  std::memcpy(p + 1, r->ccpInfoElement, r->lenCCPInfoElemnet);
  return TRUE;
}

// ---- CPHS information numbers and service profile ----------------------------------------------

// The decoder and the encoder use the same bits (0x10 premium service,
// 0x20 network specific), so a record written back reads the same.
BOOL SimUtilDecodeInformationNumbers(SimCphsInformationNumberInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  if (len < 2 || 2u + p[0] + 2 > len) return FALSE;
  r->bUsed = TRUE;
  r->alphaLen = p[0];
  r->indexLevel = p[1] & 0x0F;
  r->bPremiumService = (p[1] & 0x10) ? TRUE : FALSE;
  r->bNetworkSpecific = (p[1] & 0x20) ? TRUE : FALSE;
  std::memcpy(r->alphaId, p + 2, r->alphaLen);
  const UINT8* q = p + 2 + r->alphaLen;
  const UINT32 room = len - 2 - r->alphaLen - 2;
  const UINT32 bcd = q[0] == 0xFF ? 0 : Min(Min(q[0], 10), room);
  r->ton = q[1] >> 4 & 7;
  r->npi = q[1] & 0xF;
  __SimUtilBcd2Digit(r->diallingNum, q + 2, bcd);
  r->diallingnumLen = 2 * bcd;
  if (2 + bcd < len - 2u - r->alphaLen) r->extensionId = q[2 + bcd];
  return TRUE;
}
BOOL SimUtilEncodeInformationNumbers(UINT8* p, UINT32 len, const SimCphsInformationNumberInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (!r->bUsed) return TRUE;
  const UINT32 digits = DigitCount(r->diallingNum, sizeof r->diallingNum);
  const UINT32 bcd = (digits + 1) / 2;
  if (digits > 20 || 2u + r->alphaLen + 2 + bcd + 1 > len) return FALSE;
  p[0] = r->alphaLen;
  p[1] = static_cast<UINT8>((r->indexLevel & 0x0F) | (r->bPremiumService ? 0x10 : 0) |
                            (r->bNetworkSpecific ? 0x20 : 0));
  std::memcpy(p + 2, r->alphaId, r->alphaLen);
  UINT8* q = p + 2 + r->alphaLen;
  q[0] = static_cast<UINT8>(bcd);
  q[1] = TonNpiByte(r->ton, r->npi);
  __SimUtilDigit2Bcd(q + 2, r->diallingNum, digits);
  q[2 + bcd] = r->extensionId;
  return TRUE;
}

namespace {

// Flag index (in the group record's order) of each bit 0x80 .. 0x01; -1 none.
struct CspGroup {
  UINT8 code;
  INT8 flagOfBit[8];
};
constexpr CspGroup kCspGroups[] = {
    {0x01, {0, 1, 2, 3, 4, -1, -1, -1}},   // call offering
    {0x02, {0, 1, 2, 3, 4, -1, -1, -1}},   // call restriction
    {0x03, {0, 1, 2, 3, 4, -1, -1, -1}},   // other supplementary services
    {0x04, {0, 1, 2, 3, -1, -1, -1, -1}},  // call completion
    {0x05, {1, 0, 2, 3, 4, 5, 6, -1}},     // teleservices
    {0x06, {0, -1, -1, -1, -1, -1, -1, -1}}, {0x07, {0, -1, -1, -1, -1, -1, -1, -1}},
    {0x08, {0, -1, 1, 2, 3, -1, 4, 5}},  // number identification
    {0x09, {0, 1, 2, 3, 4, 5, -1, -1}},  // phase 2+ services
    {0xC0, {0, 1, 2, 3, 4, 5, -1, 6}},   // value-added services
};
constexpr UINT8 kCspInformationNumbers = 0xD5;

const CspGroup* CspGroupOf(UINT8 code) {
  for (const CspGroup& g : kCspGroups)
    if (g.code == code) return &g;
  return nullptr;
}

}  // namespace

BOOL SimUtilDecodeCustomerServiceProfile(SimCphsCustomerServiceProfileInfo* r, const UINT8* p,
                                         UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  for (UINT32 i = 0; i + 1 < len && i < 2 * SIM_CSP_ENTRY_MAX; i += 2) {
    SimCphsServiceProfileEntry& e = r->serviceProfileEntry[r->entryCount++];
    e.customerServiceGroup = p[i];
    if (p[i] == kCspInformationNumbers) {
      e.flag[0] = p[i + 1] == 0xFF ? TRUE : FALSE;
      continue;
    }
    const CspGroup* g = CspGroupOf(p[i]);
    if (g == nullptr) continue;
    for (int b = 0; b < 8; ++b)
      if (g->flagOfBit[b] >= 0) e.flag[g->flagOfBit[b]] = (p[i + 1] & (0x80 >> b)) ? TRUE : FALSE;
  }
  return TRUE;
}
BOOL SimUtilEncodeCustomerServiceProfile(UINT8* p, UINT32 len,
                                         const SimCphsCustomerServiceProfileInfo* r) {
  if (p == nullptr || r == nullptr || len == 0) return FALSE;
  std::memset(p, 0xFF, len);
  if (r->entryCount > SIM_CSP_ENTRY_MAX || 2 * r->entryCount > len) return FALSE;
  for (UINT32 i = 0; i < r->entryCount; ++i) {
    const SimCphsServiceProfileEntry& e = r->serviceProfileEntry[i];
    p[2 * i] = e.customerServiceGroup;
    UINT8 v = 0;
    if (e.customerServiceGroup == kCspInformationNumbers) {
      v = e.flag[0] ? 0xFF : 0x00;
    } else if (const CspGroup* g = CspGroupOf(e.customerServiceGroup)) {
      for (int b = 0; b < 8; ++b)
        if (g->flagOfBit[b] >= 0 && e.flag[g->flagOfBit[b]]) v = static_cast<UINT8>(v | 0x80 >> b);
    }
    p[2 * i + 1] = v;
  }
  return TRUE;
}

// ---- Images and certificates --------------------------------------------------------------------

BOOL SimUtilDecodeIMG(SimImgInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  if (AllFF(p, len)) return TRUE;
  r->bUsed = TRUE;
  // Each record is read from its own first byte; instances beyond the
  // record's bytes are not read.
  UINT32 count = Min(p[0], SIM_IMG_INSTANCE_MAX);
  count = Min(count, (len - 1) / 9);
  r->imgInstCount = static_cast<UINT8>(count);
  for (UINT32 i = 0; i < count; ++i) {
    const UINT8* q = p + 1 + 9 * i;
    SimImgInstanceDesc& d = r->imgInstanceDesc[i];
    d.imgInstWidth = q[0];
    d.imgInstHeight = q[1];
    d.imgCodingScheme = q[2] == 0x11   ? SIM_IMAGE_BASIC_IMAGE_CODING_SCHEME
                        : q[2] == 0x21 ? SIM_IMAGE_COLOUR_IMAGE_CODING_SCHEME
                                       : 0;
    d.imgInstFileIdentifier = static_cast<UINT16>(q[3] << 8 | q[4]);
    d.offsetinImgInstFile = static_cast<UINT16>(q[5] << 8 | q[6]);
    d.lengImgInstData = static_cast<UINT16>(q[7] << 8 | q[8]);
  }
  return TRUE;
}

BOOL SimUtilDecodeMeXEST(SimMexeSTInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->mexeSTLen = Min(len, sizeof r->data);
  std::memcpy(r->data, p, r->mexeSTLen);
  const BOOL on = p[0] != 0 ? TRUE : FALSE;
  r->mexest.bOprk = r->mexest.bAprk = r->mexest.bTprk = on;
  return TRUE;
}

namespace {

// The fields shared by EF ORPK/ARPK and EF TPRPK; the offset behind the key
// identifier, 0 when the record is refused.
UINT32 DecodeRpk(SimRootPublicKeyInfo* r, const UINT8* p, UINT32 len) {
  if (len < 10 || AllFF(p, len)) return 0;
  r->pramIndicator = (p[0] & 1) ? TRUE : FALSE;
  r->flags = p[1] & 1;
  r->typeOfCert = p[2] == 0    ? SIM_CERT_WTLS
                  : p[2] == 1  ? SIM_CERT_X509
                  : p[2] == 16 ? SIM_CERT_X968
                               : SIM_CERT_UNKNOWN;
  r->certFileId = static_cast<UINT16>(p[3] << 8 | p[4]);
  r->offsetIntoKey = static_cast<UINT16>(p[5] << 8 | p[6]);
  r->lengthOfKey = static_cast<UINT16>(p[7] << 8 | p[8]);
  r->keyIdenLen = static_cast<UINT8>(Min(Min(p[9], 246), len - 10));
  std::memcpy(r->keyIden, p + 10, r->keyIdenLen);
  return 10u + r->keyIdenLen;
}

BOOL DecodeRaw(SimRawFileInfo* r, const UINT8* p, UINT32 len, UINT32 keep) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  r->length = static_cast<UINT16>(Min(len, keep));
  std::memcpy(r->data, p, r->length);
  return TRUE;
}

}  // namespace

BOOL SimUtilDecodeRPK(SimRootPublicKeyInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  return DecodeRpk(r, p, len) != 0 ? TRUE : FALSE;
}

BOOL SimUtilDecodeTPRPK(SimTprpkInfo* r, const UINT8* p, UINT32 len) {
  if (r == nullptr || p == nullptr || len == 0) return FALSE;
  std::memset(r, 0, sizeof *r);
  const UINT32 at = DecodeRpk(&r->rpk, p, len);
  if (at == 0) return FALSE;
  if (at < len) {
    r->certIdenLen = static_cast<UINT8>(Min(Min(p[at], 244), len - at - 1));
    std::memcpy(r->certIden, p + at + 1, r->certIdenLen);
  }
  return TRUE;
}

BOOL SimUtilDecodeCdfTrustedInfo(SimRawFileInfo* r, const UINT8* p, UINT32 len) {
  return DecodeRaw(r, p, len, len > 256 ? 255 : 256);
}
BOOL SimUtilDecodeTrustedCertInfo(SimRawFileInfo* r, const UINT8* p, UINT32 len) {
  return DecodeRaw(r, p, len, 255);
}
