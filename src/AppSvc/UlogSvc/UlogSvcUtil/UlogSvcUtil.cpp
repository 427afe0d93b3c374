// The unified log's toolbox (see UlogSvcUtil.h): number comparison and
// basic numbers, the match condition, the SIM's network codes and
// advice-of-charge flag, statement escaping, and the display texts.
//
// Relies on the contacts service's digit count, the SIM device, the NV
// items, the locale and text services, the resource strings and the time
// manager.
#include "UlogSvcUtil.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "AcNumber.h"
#include "AcPrintf.h"
#include "AcString.h"
#include "CtSvc.h"
#include "DevSIM.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "TimeMgr.h"
#include "UlogSvcSimMgr.h"
#include "locale/LocMgr.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

namespace {

// Compares phone numbers by their endings, reads settings from the SIM and the NV items, and
// builds escaped, date, time and cost texts. StrCmp and ExtractBasicNum share one path: the DTMF
// part is split off, a Hong Kong prefix is dropped if the SIM's home network is there, and only as
// many last digits count as the contacts service compares. The date texts add a date choice and a
// time choice into one format code that Format renders. The cost texts come from
// MakeCallCostFormat, which MakeCallCostFormatEx feeds with the figures kept by CUlogSvcSimMgr.
constexpr const char* const kHongKongPrefixes[] = {"+852", "00852", "133", "1357"};
// One place of the buffer is kept for the terminating zero.
constexpr int kNumberPartMax = ULOG_NUMBER_SIZE - 1;

int DigitsToCompare() { return CtSvcGetDigitsCount2Compare(); }

// The home network is Hong Kong's. Read without a report: a phone without
// a card still logs its calls.
bool HomeIsHongKong() {
  const SimImsiInfo* imsi = SimGetImsiInfo();
  return imsi != nullptr && (UMcc)AcAtoi(imsi->mcc) == ULOG_MCC_HONG_KONG;
}

const char* WithoutHongKongPrefix(const char* part) {
  // At most one prefix comes off: "+85291234567" becomes "91234567". No entry is the beginning of
  // another, so their order does not change the result.
  for (const char* p : kHongKongPrefixes)
    if (std::strncmp(part, p, std::strlen(p)) == 0) return part + std::strlen(p);
  return part;
}

}  // namespace

// Cuts the number at its first 'P': "12345P67" gives the part "12345" and the DTMF text "P67",
// with the 'P' included. The part needs room for ULOG_NUMBER_SIZE characters. The DTMF pointer
// points into the number itself, or at an empty text, so the number must outlive its use.
void UlogSplitDtmf(const char* number, char* part, const char** dtmf) {
  const char* p = std::strchr(number, 'P');
  size_t n = p != nullptr ? (size_t)(p - number) : std::strlen(number);
  // An overlong part is cut to fit the callers' buffers; the DTMF pointer is not affected by the
  // cut.
  if (n > (size_t)kNumberPartMax) n = kNumberPartMax;
  std::memcpy(part, number, n);
  part[n] = '\0';
  *dtmf = p != nullptr ? p : "";
}

BOOL CUlogSvcUtil::GetCmpOffset(const char* pszNumberL, const char* pszNumberR, int* pOffsetL,
                                int* pOffsetR) {
  if (!REQUIRE(pszNumberL != NULL) || !REQUIRE(pszNumberR != NULL) || !REQUIRE(pOffsetL != NULL) ||
      !REQUIRE(pOffsetR != NULL))
    return FALSE;
  // Each offset skips what lies before the last n characters: with n = 8, lengths 11 and 8 give
  // offsets 3 and 0. A text of n characters or fewer is compared whole.
  const int n = DigitsToCompare();
  const int l = (int)std::strlen(pszNumberL), r = (int)std::strlen(pszNumberR);
  *pOffsetL = l > n ? l - n : 0;
  *pOffsetR = r > n ? r - n : 0;
  return TRUE;
}

// Lines the needle up with the end of the number, by the needle's own length and not by the
// contacts service's digit count. A number of 11 characters and a needle of 4 give 7; a needle
// longer than the number gives 0.
BOOL CUlogSvcUtil::GetCmpOffsetEx(const char* pszNumber, const char* pszNeedle, int* pOffset) {
  if (!REQUIRE(pszNumber != NULL) || !REQUIRE(pszNeedle != NULL) || !REQUIRE(pOffset != NULL))
    return FALSE;
  const int l = (int)std::strlen(pszNumber), r = (int)std::strlen(pszNeedle);
  *pOffset = l > r ? l - r : 0;
  return TRUE;
}

BOOL CUlogSvcUtil::StrCmp(const char* pszNumberL, const char* pszNumberR) {
  if (!REQUIRE(pszNumberL != NULL) || !REQUIRE(pszNumberR != NULL)) return FALSE;
  char l[ULOG_NUMBER_SIZE], r[ULOG_NUMBER_SIZE];
  const char *dtmfL = nullptr, *dtmfR = nullptr;
  UlogSplitDtmf(pszNumberL, l, &dtmfL);
  UlogSplitDtmf(pszNumberR, r, &dtmfR);
  // The DTMF parts must be equal in full, so "12345P1" differs from "12345P2" and also from
  // "12345".
  if (std::strcmp(dtmfL, dtmfR) != 0) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcUtil::StrCmp: DIFFERENCE_1 catched!\n");
    return FALSE;
  }
  const char* pl = l;
  const char* pr = r;
  if (HomeIsHongKong()) {
    // The prefix has to go before the offsets are taken, because they count from the start of the
    // shortened text.
    pl = WithoutHongKongPrefix(l);
    pr = WithoutHongKongPrefix(r);
  }
  int offL = 0, offR = 0;
  GetCmpOffset(pl, pr, &offL, &offR);
  // With eight digits to compare, "01012345678" equals "12345678". The shorter "5678" does not,
  // because the longer side still keeps its eight digits.
  return std::strcmp(pl + offL, pr + offR) == 0 ? TRUE : FALSE;
}

BOOL CUlogSvcUtil::StrCmpEx(const char* pszNumber, const char* pszNeedle, UlogMatchType iMatch) {
  if (!REQUIRE(pszNumber != NULL) || !REQUIRE(pszNeedle != NULL)) return FALSE;
  int offL = 0, offR = 0;
  // The texts are taken as they stand here: unlike in StrCmp, a DTMF part counts among the last
  // digits and a Hong Kong prefix is not removed.
  GetCmpOffset(pszNumber, pszNeedle, &offL, &offR);
  const BOOL bResult = std::strcmp(pszNumber + offL, pszNeedle + offR) == 0 ? TRUE : FALSE;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcUtil::StrCmpEx: iMatch (%d) bResult (%d)\n", (int)iMatch,
                 bResult);
  return bResult;
}

// Gives the form of a number under which StrCmp's equal numbers coincide, without the DTMF part.
// The destination must have room for ULOG_NUMBER_SIZE characters.
BOOL CUlogSvcUtil::ExtractBasicNum(const char* pszSrcNumber, char* pszDestNumber) {
  if (!REQUIRE(pszSrcNumber != NULL) || !REQUIRE(pszDestNumber != NULL)) return FALSE;
  char part[ULOG_NUMBER_SIZE];
  const char* dtmf = nullptr;
  UlogSplitDtmf(pszSrcNumber, part, &dtmf);
  const char* p = HomeIsHongKong() ? WithoutHongKongPrefix(part) : part;
  const int n = DigitsToCompare(), len = (int)std::strlen(p);
  // With eight digits to compare, "0123456789" gives "23456789"; a shorter number is copied whole.
  std::snprintf(pszDestNumber, ULOG_NUMBER_SIZE, "%s", len > n ? p + len - n : p);
  return TRUE;
}

UlogMatchType CUlogSvcUtil::GetMatchCondition() {
  // The cast to INT8 keeps only the low byte of the stored item and reads it as a signed number.
  return (UlogMatchType)(INT8)NvGetInt(NV_SI_MATCH_CONDITION);
}

BOOL CUlogSvcUtil::SetMatchCondition(UlogMatchType iMatch) {
  // The upper bound is exclusive: ULOG_MATCH_CNT_MAX itself is refused, and nothing is written to
  // the NV item then.
  if (iMatch < ULOG_MATCH_EXACT || iMatch >= ULOG_MATCH_CNT_MAX) {
    _SysSaveAssertMsg("CUlogSvcUtil::UlogSetMatchCondition: iMatch (%d)", (int)iMatch);
    REQUIRE_TEXT(FALSE, "(ULOG_MATCH_EXACT <= iMatch) && (iMatch < ULOG_MATCH_CNT_MAX)");
    return FALSE;
  }
  if (!NvWriteInt(NV_SI_MATCH_CONDITION, iMatch)) return FALSE;
  SysDebugPrintf(ULOG_DBG,
                 "CUlogSvcUtil::UlogSetMatchCondition: The current match condition is now (%d)\n",
                 (int)iMatch);
  return TRUE;
}

BOOL CUlogSvcUtil::IsAcmValid() {
  // Advice of charge: service 5 of the SIM service table, 13 of the USIM's.
  switch (SimGetCardType()) {
    case SIM_CARD_TYPE_GSM: {
      const SimSstInfo* pSstInfo = SimGetSstInfo();
      if (!REQUIRE(pSstInfo != NULL)) return FALSE;
      // Services are numbered from 1 and the array from 0, so service 5 is at index 4; the USIM
      // case below reads index 12 for service 13 in the same way.
      return pSstInfo->sst.service[5 - 1];
    }
    case SIM_CARD_TYPE_USIM: {
      const SimUstInfo* pUstInfo = SimGetUstInfo();
      if (!REQUIRE(pUstInfo != NULL)) return FALSE;
      return pUstInfo->ust.service[13 - 1];
    }
    default:
      SysDebugPrintf(ULOG_DBG, "CUlogSvcUtil::IsAcmValid: SimGetCardType unknown sim type!!\n");
      return FALSE;
  }
}

UMcc CUlogSvcUtil::GetMcc() {
  const SimImsiInfo* pImsiInfo = SimGetImsiInfo();
  // Without IMSI data the answer is 0 along with a report, so a caller has to take 0 as "not
  // known". HomeIsHongKong reads the same data without the report.
  if (!REQUIRE(pImsiInfo != NULL)) return 0;
  return (UMcc)AcAtoi(pImsiInfo->mcc);
}

UINT32 CUlogSvcUtil::GetMnc() {
  const SimImsiInfo* pImsiInfo = SimGetImsiInfo();
  if (!REQUIRE(pImsiInfo != NULL)) return 0;
  // The code becomes a plain number, so leading zeros are lost: "05" and "005" both give 5.
  return (UINT32)AcAtoi(pImsiInfo->mnc);
}

BOOL CUlogSvcUtil::IsTestSim() {
  const SimImsiInfo* imsi = SimGetImsiInfo();
  if (imsi == nullptr) return FALSE;
  // The test network's codes are 001 and 01, which both read as 1 once they are numbers.
  return AcAtoi(imsi->mcc) == 1 && AcAtoi(imsi->mnc) == 1 ? TRUE : FALSE;
}

// The destination must hold twice the source's length plus one, since each character may be
// doubled. A null source gives an empty text, and the answer is 0 in either case.
int CUlogSvcUtil::ConvertDBStringForQuery(const char* src, char* dest) {
  if (dest == nullptr) return 0;
  char* d = dest;
  for (const char* s = src != nullptr ? src : ""; *s != '\0'; s++) {
    *d++ = *s;
    // Writing the character again turns "5%'a" into "5%%''a". Inside an SQL literal two quotes
    // stand for one, so the quote does not end the literal; in a printf-style format "%%" gives
    // one percent sign.
    if (*s == '%' || *s == '\'') *d++ = *s;
  }
  *d = '\0';
  return 0;
}

// ---- Dates and times ----

namespace {

// The place where a text is shown. DateChoice and TimeChoiceOf are called with the same value, so
// that the two halves of a text belong together.
enum class TimeChoice { List, Zoomed, Popup };

bool IsTwelveHourShort(LocTimeFormat f) {
  return f == LOC_TF_2h2m2T || f == LOC_TF_2h2mT || f == LOC_TF_h2m2T;
}

// Maps the phone's date setting to a shorter format for the given place. A setting that no case
// names falls back to LOC_DF_2D2M2Y in the list and to LOC_DF_D3M elsewhere, so a new locale
// format needs a look here.
INT32 DateChoice(TimeChoice c) {
  const LocDateFormat d = LocGetDefaultDateFormat();
  if (c != TimeChoice::List)
    return d == LOC_DF_3MD4Y || d == LOC_DF_4Y3MD ? LOC_DF_3MD : LOC_DF_D3M;
  switch (d) {
    case LOC_DF_3MD4Y:
      return LOC_DF_2M2D2Y;
    case LOC_DF_4YD3M:
      return LOC_DF_2Y2D2M;
    case LOC_DF_4Y3MD:
      return LOC_DF_2Y2M2D;
    default:
      return LOC_DF_2D2M2Y;
  }
}

INT32 TimeChoiceOf(TimeChoice c) {
  const LocTimeFormat t = LocGetDefaultTimeFormat();
  switch (c) {
    case TimeChoice::List:
      return IsTwelveHourShort(t) ? LOC_TF_h2m2T : LOC_TF_2H2m;
    case TimeChoice::Zoomed:
      return IsTwelveHourShort(t) ? LOC_TF_2h2mT : LOC_TF_2H2m;
    case TimeChoice::Popup:
      return IsTwelveHourShort(t) || t == LOC_TF_h2mT ? LOC_TF_2h2m2T : LOC_TF_2H2m;
  }
  // Reached only by a value outside the enumeration; it keeps the function from ending without a
  // result.
  return LOC_TF_2H2m;
}

// The format is either a date code plus a time code or a time code alone, as the today text and
// the call-time text use it.
BOOL Format(UINT32 seconds, INT32 format, char* buf, int size) {
  TmDateTime t{};
  TmSecondsToDateTime(seconds, &t);
  return LocGetDateTimeFormatEx(&t, format, 0, buf, size);
}

}  // namespace

BOOL CUlogSvcUtil::MakeDateTimeFormat(UINT32 seconds, char* pszBuf, int nBufLen) {
  if (!REQUIRE(pszBuf != NULL) || !REQUIRE(nBufLen > 0)) return FALSE;
  return Format(seconds, DateChoice(TimeChoice::List) + TimeChoiceOf(TimeChoice::List), pszBuf,
                nBufLen);
}

BOOL CUlogSvcUtil::ConvertDateTimeFormat(UINT32 seconds, char* pszDateTime) {
  if (!REQUIRE(pszDateTime != NULL)) return FALSE;
  // This version has no length parameter, so the caller's buffer must have at least
  // ULOG_DATE_TEXT_SIZE characters. The same holds for the zoomed-list, missed-popup and
  // two-parameter call-time versions.
  return Format(seconds, DateChoice(TimeChoice::List) + TimeChoiceOf(TimeChoice::List), pszDateTime,
                ULOG_DATE_TEXT_SIZE);
}

BOOL CUlogSvcUtil::ConvertDateTimeFormatForZoomedList(UINT32 seconds, char* pszDateTime) {
  if (!REQUIRE(pszDateTime != NULL)) return FALSE;
  return Format(seconds, DateChoice(TimeChoice::Zoomed) + TimeChoiceOf(TimeChoice::Zoomed),
                pszDateTime, ULOG_DATE_TEXT_SIZE);
}

BOOL CUlogSvcUtil::ConvertDateTimeFormatForMissedPopup(UINT32 seconds, char* pszDateTime) {
  if (!REQUIRE(pszDateTime != NULL)) return FALSE;
  TmDateTime call{}, now{};
  TmSecondsToDateTime(seconds, &call);
  TmSecondsToDateTime(TmGetLocalTime(), &now);
  // Calendar days are compared, not elapsed time: a call at 23:59 read at 00:01 gets its date,
  // although it is two minutes old.
  if (call.year != now.year || call.month != now.month || call.day != now.day)
    return Format(seconds, DateChoice(TimeChoice::Popup) + TimeChoiceOf(TimeChoice::Popup),
                  pszDateTime, ULOG_DATE_TEXT_SIZE);
  char today[ULOG_DATE_TEXT_SIZE] = "";
  const MCHAR* word = RsrcLoadString(ULOG_STRING_TODAY);
  // If the resource is missing, the word stays empty and the time is still shown.
  if (word != nullptr) WmConvert2LCode(today, sizeof today, word);
  char time[ULOG_DATE_TEXT_SIZE] = "";
  if (!Format(seconds, TimeChoiceOf(TimeChoice::Popup), time, sizeof time)) return FALSE;
  return AcSprintfS(pszDateTime, ULOG_DATE_TEXT_SIZE, "%s %s", today, time) >= 0 ? TRUE : FALSE;
}

char* CUlogSvcUtil::ConvertCallTimeFormat(UINT32 seconds, char* pszBuf, int nBufLen) {
  if (!REQUIRE(pszBuf != NULL) || !REQUIRE(nBufLen > 0)) return pszBuf;
  // Splits a duration: 3725 seconds give "01:02:05". The hours do not wrap at a day, so 90000
  // seconds give "25:00:00".
  const int h = (int)(seconds / 3600), m = (int)(seconds / 60 % 60), s = (int)(seconds % 60);
  SysDebugPrintf(ULOG_DBG, "ConvertCallTimeFormat: hour(%d) minute(%d) second(%d)\n", h, m, s);
  AcSprintfS(pszBuf, (UINT32)nBufLen, "%02d:%02d:%02d", h, m, s);
  return pszBuf;
}

// Unlike the overload with a length, this one takes the seconds as a point in time and shows its
// time of day in the phone's 12- or 24-hour style.
BOOL CUlogSvcUtil::ConvertCallTimeFormat(UINT32 seconds, char* pszTimeFormat) {
  if (!REQUIRE(pszTimeFormat != NULL)) return FALSE;
  return Format(seconds, TimeChoiceOf(TimeChoice::Popup), pszTimeFormat, ULOG_DATE_TEXT_SIZE);
}

// ---- Call cost ----

namespace {

// UCS-2 text of an ASCII text (the cost digits).
void Wide(const char* text, WCHAR* out, int units) {
  int n = 0;
  // The limit counts units, with one kept for the end. Going through unsigned char keeps a
  // character above 127 from being sign-extended.
  for (; text[n] != '\0' && n < units - 1; n++) out[n] = (WCHAR)(unsigned char)text[n];
  out[n] = 0;
}

// a, one space and b into the buffer (either may be empty: no space then).
void Join(WCHAR* buf, const WCHAR* a, const WCHAR* b) {
  // The buffer must hold ULOG_CALL_COST_TEXT_UNITS units; longer text is cut and still terminated.
  // "1.5" and "GBP" give "1.5 GBP".
  int n = 0;
  for (const WCHAR* p = a; *p != 0 && n < ULOG_CALL_COST_TEXT_UNITS - 1; p++) buf[n++] = *p;
  if (a[0] != 0 && b[0] != 0 && n < ULOG_CALL_COST_TEXT_UNITS - 1) buf[n++] = ' ';
  for (const WCHAR* p = b; *p != 0 && n < ULOG_CALL_COST_TEXT_UNITS - 1; p++) buf[n++] = *p;
  buf[n] = 0;
}

}  // namespace

BOOL CUlogSvcUtil::MakeCallCostFormat(int format, UINT32 units, int eppu, int expSign, int exp,
                                      const char* pszCurrencyCode, int nCurrencyLength,
                                      WCHAR* pmszBuf) {
  if (!REQUIRE(pszCurrencyCode != NULL)) return FALSE;
  // This bound protects the copy into the code buffer further down, which has room for the longest
  // code and its terminator.
  if (!REQUIRE(nCurrencyLength <= SIM_CURRENCY_CODE_LEN_MAX)) return FALSE;
  if (!REQUIRE_TEXT(pmszBuf != nullptr, "pmszBuf != MB_NULL")) return FALSE;
  const int e = expSign == 1 ? -exp : exp;
  // The price of a unit is eppu times a power of ten: eppu 15, exp 2 and expSign 1 mean 0.15, and
  // 10 units then cost 1.5.
  const double dMaxCost = (double)eppu * std::pow(10.0, e) * (double)units;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", dMaxCost);
  const char* pszPoint = std::strchr(text, '.');
  // A text without a point, such as that of an infinite value, cannot be trimmed below; the caller
  // gets an empty text and FALSE.
  if (pszPoint == nullptr) {
    SysDebugPrintf(ULOG_DBG, "MakeCallCostFormat: pszPoint is NULL\n");
    pmszBuf[0] = 0;
    return FALSE;
  }
  // Trailing zeros are dropped: "2.00" becomes "2" and "1.50" becomes "1.5", while "1.25" stays.
  // The point was found above, and "%.2f" puts two digits after it, so both positions exist.
  if (pszPoint[1] == '0' && pszPoint[2] == '0')
    std::snprintf(text, sizeof text, "%.0f", dMaxCost);
  else if (pszPoint[2] == '0')
    std::snprintf(text, sizeof text, "%.1f", dMaxCost);
  WCHAR cost[ULOG_CALL_COST_TEXT_UNITS], gsm[8] = {0}, plain[8] = {0};
  static const WCHAR kNone[1] = {0};
  Wide(text, cost, ULOG_CALL_COST_TEXT_UNITS);
  // A negative length counts as no currency, which also keeps it from turning into a huge size in
  // the copy below.
  const int len = nCurrencyLength > 0 ? nCurrencyLength : 0;
  // The code is converted twice, once as text in the GSM alphabet with a length and once as a
  // terminated string. The cases below differ in which form they show.
  WmConvertGSM2PCode(gsm, sizeof gsm, reinterpret_cast<const UINT8*>(pszCurrencyCode), len);
  char code[SIM_CURRENCY_CODE_LEN_MAX + 1] = "";
  std::memcpy(code, pszCurrencyCode, (size_t)len);
  WmConvert2PCode(plain, sizeof plain, code);
  // The plain cost format drops a cost whose text reads as zero; the formats
  // with a currency drop only a cost that is zero (0.004 shows as "0 GBP").
  const bool zeroText = AcAtof(text) == 0.0, zero = dMaxCost == 0.0;
  // Each allowed pairing of a layout and a flag has its own case. A combination not listed, such
  // as both flags at once, ends in the default branch.
  switch (format) {
    case ULOG_CCF_COST:
      Join(pmszBuf, cost, kNone);
      break;
    // The flag makes no difference to a text of the currency alone: without a code it is empty
    // either way.
    case ULOG_CCF_CURRENCY:
    case ULOG_CCF_CURRENCY | (int)ULOG_CCF_IF_NO_CURRENCY_THEN_NULL:
      if (len == 0)
        SysDebugPrintf(ULOG_DBG, "CUlogSvcUtil::MakeCallCostFormat: nCurrencyLength (%d)\n", len);
      Join(pmszBuf, len == 0 ? kNone : gsm, kNone);
      break;
    case ULOG_CCF_COST_CURRENCY:
      Join(pmszBuf, cost, len == 0 ? kNone : gsm);
      break;
    case ULOG_CCF_CURRENCY_COST:
      Join(pmszBuf, len == 0 ? kNone : plain, cost);
      break;
    case ULOG_CCF_COST | (int)ULOG_CCF_IF_NO_COST_THEN_NULL:
      Join(pmszBuf, zeroText ? kNone : cost, kNone);
      break;
    case ULOG_CCF_COST_CURRENCY | (int)ULOG_CCF_IF_NO_COST_THEN_NULL:
      if (zero) SysDebugPrintf(ULOG_DBG, "MakeCallCostFormat: cost value is zero\n");
      // With a zero cost the currency is left out as well, so the text is empty and not a lone
      // "GBP".
      Join(pmszBuf, zero ? kNone : cost, zero || len == 0 ? kNone : plain);
      break;
    case ULOG_CCF_CURRENCY_COST | (int)ULOG_CCF_IF_NO_COST_THEN_NULL:
      if (zero) SysDebugPrintf(ULOG_DBG, "MakeCallCostFormat: cost value is zero\n");
      Join(pmszBuf, zero || len == 0 ? kNone : plain, zero ? kNone : cost);
      break;
    case ULOG_CCF_COST_CURRENCY | (int)ULOG_CCF_IF_NO_CURRENCY_THEN_NULL:
      // Here a missing currency also removes the cost; ULOG_CCF_COST_CURRENCY without the flag
      // shows the cost alone.
      Join(pmszBuf, len == 0 ? kNone : cost, len == 0 ? kNone : plain);
      break;
    case ULOG_CCF_CURRENCY_COST | (int)ULOG_CCF_IF_NO_CURRENCY_THEN_NULL:
      Join(pmszBuf, len == 0 ? kNone : plain, len == 0 ? kNone : cost);
      break;
    default:
      _SysSaveAssertMsg("CUlogSvcUtil::MakeCallCostFormat: flags (0x%x)", (unsigned)format);
      NEVER_GET_HERE();
      // An unknown format leaves the buffer as it is and is no success.
      return FALSE;
  }
  SysDebugPrintf(ULOG_DBG, "CUlogSvcUtil::MakeCallCostFormat: dMaxCost = %lf\n", dMaxCost);
  return TRUE;
}

BOOL CUlogSvcUtil::MakeCallCostFormatEx(int format, WCHAR* pmszBuf) {
  if (!REQUIRE(pmszBuf != NULL)) return FALSE;
  UlogAocInfo info{};
  // If no figures were stored yet, they are all zero and the cost comes out as 0.
  CUlogSvcSimMgr::Instance()->GetAocInfo(&info);
  // The units are those of acmMax, so the text shows the cost at the meter's maximum and not at
  // its present value.
  return MakeCallCostFormat(format, info.acmMax.value, info.puct.eppu, info.puct.expSign,
                            info.puct.exp, info.puct.currencyCode, (int)info.puct.currencyCodeLen,
                            pmszBuf);
}

// ---- Plain functions ----

BOOL UlogGetCmpOffset(const char* l, const char* r, int* ol, int* orr) {
  // This and the functions below only pass their arguments on; the null and range checks are those
  // of the class methods.
  return CUlogSvcUtil::GetCmpOffset(l, r, ol, orr);
}
BOOL UlogGetCmpOffsetEx(const char* n, const char* needle, int* o) {
  return CUlogSvcUtil::GetCmpOffsetEx(n, needle, o);
}
BOOL UlogStrCmp(const char* l, const char* r) { return CUlogSvcUtil::StrCmp(l, r); }
BOOL UlogStrCmpEx(const char* n, const char* needle, UlogMatchType m) {
  return CUlogSvcUtil::StrCmpEx(n, needle, m);
}
BOOL UlogExtractBasicNum(const char* s, char* d) { return CUlogSvcUtil::ExtractBasicNum(s, d); }
UlogMatchType UlogGetMatchCondition() { return CUlogSvcUtil::GetMatchCondition(); }
BOOL UlogSetMatchCondition(UlogMatchType m) { return CUlogSvcUtil::SetMatchCondition(m); }
BOOL UlogIsAcmValid() { return CUlogSvcUtil::IsAcmValid(); }
UMcc UlogGetMcc() { return CUlogSvcUtil::GetMcc(); }
UINT32 UlogGetMnc() { return CUlogSvcUtil::GetMnc(); }
int UlogConvertDBStringForQuery(const char* s, char* d) {
  return CUlogSvcUtil::ConvertDBStringForQuery(s, d);
}
BOOL UlogMakeDateTimeFormat(UINT32 t, char* b, int n) {
  return CUlogSvcUtil::MakeDateTimeFormat(t, b, n);
}
BOOL UlogConvertDateTimeFormat(UINT32 t, char* b) {
  return CUlogSvcUtil::ConvertDateTimeFormat(t, b);
}
BOOL UlogConvertDateTimeFormatForZoomedList(UINT32 t, char* b) {
  return CUlogSvcUtil::ConvertDateTimeFormatForZoomedList(t, b);
}
BOOL UlogConvertDateTimeFormatForMissedPopup(UINT32 t, char* b) {
  return CUlogSvcUtil::ConvertDateTimeFormatForMissedPopup(t, b);
}
char* UlogConvertCallTimeFormat(UINT32 t, char* b, int n) {
  // The length argument selects the overload that formats a duration, not the one that shows a
  // time of day.
  return CUlogSvcUtil::ConvertCallTimeFormat(t, b, n);
}
BOOL UlogMakeCallCostFormat(int f, UINT32 u, int eppu, int sign, int exp, const char* c, int len,
                            WCHAR* b) {
  return CUlogSvcUtil::MakeCallCostFormat(f, u, eppu, sign, exp, c, len, b);
}
BOOL UlogMakeCallCostFormatEx(int f, WCHAR* b) { return CUlogSvcUtil::MakeCallCostFormatEx(f, b); }
