// The unified log's toolbox (CUlogSvcUtil, static operations, each also
// offered as a plain function for the applications): whether two phone
// numbers are the same number (their last N digits, N from the contacts
// service, a Hong Kong prefix ignored on a home network of MCC 454, DTMF
// suffixes after "P" compared whole), a number's basic part, the match
// condition in NV, the home network codes and the advice-of-charge
// availability of the SIM, the escaping of texts for statements, and the
// date, time, duration and call-cost texts for display.
//
// Relies on the contacts service's digit count, the SIM device, the NV
// items, the locale and text services, the resource strings and the time
// manager.
#pragma once

#include "UlogTypes.h"

enum UlogMatchType : INT8 {
  ULOG_MATCH_EXACT = 0,
  ULOG_MATCH_STARTS_WITH = 1,
  ULOG_MATCH_ENDS_WITH = 2,
  ULOG_MATCH_INCLUDES = 3,
  ULOG_MATCH_CNT_MAX = 4,
};

enum UlogCallCostFormat : UINT8 {
  ULOG_CCF_COST = 1,
  ULOG_CCF_CURRENCY = 2,
  ULOG_CCF_COST_CURRENCY = 4,
  ULOG_CCF_CURRENCY_COST = 8,
};
enum UlogCallCostFormatCondition : UINT16 {
  ULOG_CCF_IF_NO_COST_THEN_NULL = 4096,
  ULOG_CCF_IF_NO_CURRENCY_THEN_NULL = 8192,
};

typedef UINT32 UMcc;

constexpr int ULOG_DATE_TEXT_SIZE = 50;        // the fixed date and time buffers
constexpr int ULOG_CALL_COST_TEXT_UNITS = 64;  // UCS-2 units a call-cost buffer holds
constexpr int SIM_CURRENCY_CODE_LEN_MAX = 3;
constexpr UMcc ULOG_MCC_HONG_KONG = 454;
constexpr int ULOG_STRING_TODAY = 1718;  // system string: the word for today

class CUlogSvcUtil {
 public:
  static BOOL GetCmpOffset(const char* pszNumberL, const char* pszNumberR, int* pOffsetL,
                           int* pOffsetR);
  static BOOL GetCmpOffsetEx(const char* pszNumber, const char* pszNeedle, int* pOffset);
  static BOOL StrCmp(const char* pszNumberL, const char* pszNumberR);
  static BOOL StrCmpEx(const char* pszNumber, const char* pszNeedle, UlogMatchType iMatch);
  // dest holds ULOG_NUMBER_SIZE bytes at least.
  static BOOL ExtractBasicNum(const char* pszSrcNumber, char* pszDestNumber);
  static UlogMatchType GetMatchCondition();
  static BOOL SetMatchCondition(UlogMatchType iMatch);
  static BOOL IsAcmValid();
  static UMcc GetMcc();
  static UINT32 GetMnc();
  static BOOL IsTestSim();
  // dest holds twice the source length plus one.
  static int ConvertDBStringForQuery(const char* src, char* dest);
  static BOOL MakeDateTimeFormat(UINT32 seconds, char* pszBuf, int nBufLen);
  static BOOL ConvertDateTimeFormat(UINT32 seconds, char* pszDateTime);
  static BOOL ConvertDateTimeFormatForZoomedList(UINT32 seconds, char* pszDateTime);
  static BOOL ConvertDateTimeFormatForMissedPopup(UINT32 seconds, char* pszDateTime);
  // The duration "hh:mm:ss" (hours not limited to 24); the buffer.
  static char* ConvertCallTimeFormat(UINT32 seconds, char* pszBuf, int nBufLen);
  // The time of day for the missed-call popup.
  static BOOL ConvertCallTimeFormat(UINT32 seconds, char* pszTimeFormat);
  // pmszBuf holds ULOG_CALL_COST_TEXT_UNITS units.
  static BOOL MakeCallCostFormat(int format, UINT32 units, int eppu, int expSign, int exp,
                                 const char* pszCurrencyCode, int nCurrencyLength, WCHAR* pmszBuf);
  static BOOL MakeCallCostFormatEx(int format, WCHAR* pmszBuf);
};

// The number part of a number (before its first "P", at most 80
// characters) and its DTMF text (from "P" on, "" when none).
void UlogSplitDtmf(const char* number, char* part, const char** dtmf);

// ---- Plain functions ----
BOOL UlogGetCmpOffset(const char* pszNumberL, const char* pszNumberR, int* pOffsetL, int* pOffsetR);
BOOL UlogGetCmpOffsetEx(const char* pszNumber, const char* pszNeedle, int* pOffset);
BOOL UlogStrCmp(const char* pszNumberL, const char* pszNumberR);
BOOL UlogStrCmpEx(const char* pszNumber, const char* pszNeedle, UlogMatchType iMatch);
BOOL UlogExtractBasicNum(const char* pszSrcNumber, char* pszDestNumber);
UlogMatchType UlogGetMatchCondition();
BOOL UlogSetMatchCondition(UlogMatchType iMatch);
BOOL UlogIsAcmValid();
UMcc UlogGetMcc();
UINT32 UlogGetMnc();
int UlogConvertDBStringForQuery(const char* src, char* dest);
BOOL UlogMakeDateTimeFormat(UINT32 seconds, char* pszBuf, int nBufLen);
BOOL UlogConvertDateTimeFormat(UINT32 seconds, char* pszDateTime);
BOOL UlogConvertDateTimeFormatForZoomedList(UINT32 seconds, char* pszDateTime);
BOOL UlogConvertDateTimeFormatForMissedPopup(UINT32 seconds, char* pszDateTime);
char* UlogConvertCallTimeFormat(UINT32 seconds, char* pszBuf, int nBufLen);
BOOL UlogMakeCallCostFormat(int format, UINT32 units, int eppu, int expSign, int exp,
                            const char* pszCurrencyCode, int nCurrencyLength, WCHAR* pmszBuf);
BOOL UlogMakeCallCostFormatEx(int format, WCHAR* pmszBuf);
