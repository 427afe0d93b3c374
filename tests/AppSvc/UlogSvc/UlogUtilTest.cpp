// Tests of the log's toolbox: number comparison by trailing digits with
// DTMF suffixes and the Hong Kong prefixes, basic numbers, the match
// condition in NV, the SIM's codes and advice-of-charge flag, statement
// escaping, the duration, date and call-cost texts; the advice-of-charge
// store; and the classification of dialled strings.
#include <cstring>
#include <string>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "TimeMgr.h"
#include "UlogSvcParse.h"
#include "UlogSvcSimMgr.h"
#include "UlogSvcUtil.h"
#include "UlogTestEnv.h"
#include "locale/LocMgr.h"
#include "wmtext/WmText.h"

namespace {

using namespace ulogtest;

std::string Narrow(const WCHAR* w) {
  char out[128] = "";
  WmConvert2LCode(out, sizeof out, w);
  return out;
}

struct CmpCase {
  const char* l;
  const char* r;
  bool same;
};

TEST(UlogUtil, NumbersCompareByTheirLastEightDigitsAndWholeDtmfTails) {
  RunUlog([]() {
    const CmpCase cases[] = {
        {"+441234567890", "01234567890", true},
        {"12345678", "0012345678", true},
        {"1234567", "91234567", false},
        {"555P123", "555P123", true},
        {"555P123", "555", false},
        {"555P123", "555P124", false},
        {"", "", true},
    };
    for (const CmpCase& c : cases)
      EXPECT_EQ(c.same ? TRUE : FALSE, UlogStrCmp(c.l, c.r)) << c.l << " / " << c.r;
    for (UlogMatchType m :
         {ULOG_MATCH_EXACT, ULOG_MATCH_STARTS_WITH, ULOG_MATCH_ENDS_WITH, ULOG_MATCH_INCLUDES})
      EXPECT_TRUE(UlogStrCmpEx("+4412345678", "12345678", m));
    char basic[ULOG_NUMBER_SIZE];
    EXPECT_TRUE(UlogExtractBasicNum("+4401234567890P99", basic));
    EXPECT_STREQ("34567890", basic);
    EXPECT_TRUE(UlogExtractBasicNum("123456", basic));
    EXPECT_STREQ("123456", basic);
    int ol = 0, orr = 0;
    EXPECT_TRUE(UlogGetCmpOffset("123456789012", "12", &ol, &orr));
    EXPECT_EQ(4, ol);
    EXPECT_EQ(0, orr);
    capture::ExpectReports(ASSERTION_REQUIRE, "pszNumberR != NULL");
    EXPECT_FALSE(UlogStrCmp("1", nullptr));
  });
}

TEST(UlogUtil, ElevenDigitsTellShortNumbersApart) {
  RunUlog(
      []() {
        EXPECT_FALSE(UlogStrCmp("+4412345678", "12345678"));
        EXPECT_TRUE(UlogStrCmp("+4401234567890", "01234567890"));
      },
      Options{true, true, 11});
}

TEST(UlogUtil, HongKongPrefixesAreDroppedOnAHongKongNetworkOnly) {
  RunUlog(
      []() {
        InsertSimCard("454001234567890");
        EXPECT_EQ(454u, UlogGetMcc());
        EXPECT_EQ(0u, UlogGetMnc());
        EXPECT_TRUE(UlogStrCmp("+85212345678", "12345678"));
        EXPECT_TRUE(UlogStrCmp("0085223456789", "23456789"));
        char basic[ULOG_NUMBER_SIZE];
        EXPECT_TRUE(UlogExtractBasicNum("13312345", basic));
        EXPECT_STREQ("12345", basic);
        // A prefix in the middle of the number is part of it.
        EXPECT_TRUE(UlogExtractBasicNum("9133123", basic));
        EXPECT_STREQ("9133123", basic);
        EXPECT_TRUE(UlogIsAcmValid());
      },
      Options{true, true, 11});
}

TEST(UlogUtil, WithoutACardTheNetworkCodesAreReportedAndNumbersStillCompare) {
  RunUlog([]() {
    capture::ExpectReports(ASSERTION_REQUIRE, "pImsiInfo != NULL");
    EXPECT_EQ(0u, UlogGetMcc());
    EXPECT_TRUE(UlogStrCmp("+85212345678", "012345678"));
    EXPECT_EQ(1u, capture::Reports().size());
  });
}

TEST(UlogUtil, MatchConditionIsKeptInNvAndOutOfRangeIsRefused) {
  RunUlog([]() {
    EXPECT_TRUE(UlogSetMatchCondition(ULOG_MATCH_INCLUDES));
    EXPECT_EQ(ULOG_MATCH_INCLUDES, UlogGetMatchCondition());
    EXPECT_EQ(3, NvGetInt(NV_SI_MATCH_CONDITION));
    capture::ExpectReports(ASSERTION_REQUIRE, "(ULOG_MATCH_EXACT <= iMatch)");
    EXPECT_FALSE(UlogSetMatchCondition((UlogMatchType)4));
    EXPECT_EQ(3, NvGetInt(NV_SI_MATCH_CONDITION));
  });
}

TEST(UlogUtil, EscapingDurationAndDateTexts) {
  RunUlog([]() {
    char out[64];
    UlogConvertDBStringForQuery("it's 50%", out);
    EXPECT_STREQ("it''s 50%%", out);
    EXPECT_STREQ("25:01:01", UlogConvertCallTimeFormat(90061, out, sizeof out));
    // 7 March 2009, 18:05:09 with the defaults (day first, 24 hours).
    TmDateTime t = {2009, 3, 7, 18, 5, 9};
    const UINT32 s = TmDateTimeToSeconds(&t);
    EXPECT_TRUE(UlogConvertDateTimeFormat(s, out));
    EXPECT_STREQ("07/03/09 18:05", out);
    EXPECT_TRUE(UlogConvertDateTimeFormatForZoomedList(s, out));
    EXPECT_STREQ("7 Mar 18:05", out);
    _NvTestOverrideInt(NV_SI_LOCALE_DATE_FORMAT, LOC_DF_3MD4Y);
    _NvTestOverrideInt(NV_SI_LOCALE_TIME_FORMAT, LOC_TF_2h2mT);
    EXPECT_TRUE(UlogMakeDateTimeFormat(s, out, sizeof out));
    EXPECT_STREQ("03/07/09 6:05 PM", out);
    EXPECT_TRUE(UlogConvertDateTimeFormatForMissedPopup(s, out));
    EXPECT_STREQ("Mar 7 06:05 PM", out);
    // A call of today shows the word for today and the time alone.
    TmDateTime now{};
    TmSecondsToDateTime((UINT32)TmGetLocalTime(), &now);
    now.hour = 9;
    now.minute = 30;
    EXPECT_TRUE(UlogConvertDateTimeFormatForMissedPopup(TmDateTimeToSeconds(&now), out));
    EXPECT_STREQ("Today 09:30 AM", out);
    capture::ExpectReports(ASSERTION_REQUIRE, "nBufLen > 0");
    EXPECT_FALSE(UlogMakeDateTimeFormat(s, out, 0));
  });
}

struct CostCase {
  int format;
  UINT32 units;
  int eppu, expSign, exp;
  const char* currency;
  int length;
  const char* text;
};

TEST(UlogUtil, CallCostTexts) {
  RunUlog([]() {
    const int kNoCost = ULOG_CCF_IF_NO_COST_THEN_NULL, kNoCur = ULOG_CCF_IF_NO_CURRENCY_THEN_NULL;
    const CostCase cases[] = {
        {ULOG_CCF_COST, 3, 25, 1, 1, "EUR", 3, "7.5"},
        {ULOG_CCF_COST, 5, 2, 0, 0, "EUR", 3, "10"},
        {ULOG_CCF_COST, 7, 123, 1, 2, "EUR", 3, "8.61"},
        {ULOG_CCF_COST | kNoCost, 0, 25, 1, 1, "EUR", 3, ""},
        {ULOG_CCF_CURRENCY, 1, 1, 0, 0, "EUR", 3, "EUR"},
        {ULOG_CCF_CURRENCY, 1, 1, 0, 0, "", 0, ""},
        {ULOG_CCF_COST_CURRENCY, 2, 3, 0, 0, "GBP", 3, "6 GBP"},
        {ULOG_CCF_COST_CURRENCY, 2, 3, 0, 0, "", 0, "6"},
        {ULOG_CCF_CURRENCY_COST, 2, 3, 0, 0, "GBP", 3, "GBP 6"},
        {ULOG_CCF_COST_CURRENCY | kNoCost, 0, 3, 0, 0, "GBP", 3, ""},
        // A cost of 0.004: its text reads as zero, the cost itself is not.
        {ULOG_CCF_COST | kNoCost, 1, 4, 1, 3, "GBP", 3, ""},
        {ULOG_CCF_COST_CURRENCY | kNoCost, 1, 4, 1, 3, "GBP", 3, "0 GBP"},
        {ULOG_CCF_CURRENCY_COST | kNoCost, 1, 4, 1, 3, "GBP", 3, "GBP 0"},
        {ULOG_CCF_CURRENCY_COST | kNoCur, 2, 3, 0, 0, "", 0, ""},
        {ULOG_CCF_COST_CURRENCY | kNoCur, 2, 3, 0, 0, "USD", 3, "6 USD"},
    };
    for (const CostCase& c : cases) {
      WCHAR buf[ULOG_CALL_COST_TEXT_UNITS] = {'x', 0};
      EXPECT_TRUE(UlogMakeCallCostFormat(c.format, c.units, c.eppu, c.expSign, c.exp, c.currency,
                                         c.length, buf))
          << c.format;
      EXPECT_EQ(c.text, Narrow(buf)) << c.format << " " << c.units;
    }
    WCHAR buf[ULOG_CALL_COST_TEXT_UNITS] = {'k', 0};
    capture::ExpectReports(ASSERTION_REQUIRE, "nCurrencyLength <= SIM_CURRENCY_CODE_LEN_MAX");
    EXPECT_FALSE(UlogMakeCallCostFormat(ULOG_CCF_COST, 1, 1, 0, 0, "EURO", 4, buf));
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "flags (0x3)");
    EXPECT_FALSE(UlogMakeCallCostFormat(3, 1, 1, 0, 0, "EUR", 3, buf));
    EXPECT_EQ("k", Narrow(buf));
    // The maximum accumulated call meter of the card.
    UlogAocInfo aoc{};
    aoc.acmMax.value = 40;
    aoc.puct.eppu = 5;
    aoc.puct.expSign = 1;
    aoc.puct.exp = 1;
    aoc.puct.currencyCodeLen = 3;
    std::memcpy(aoc.puct.currencyCode, "CHF", 3);
    TASK_ASSERT(ASSERT_TRUE(CUlogSvcSimMgr::Instance()->SetAocInfo(&aoc)));
    EXPECT_TRUE(UlogMakeCallCostFormatEx(ULOG_CCF_COST_CURRENCY, buf));
    EXPECT_EQ("20 CHF", Narrow(buf));
  });
}

TEST(UlogParse, DialledStringsAreClassified) {
  RunUlog([]() {
    struct Case {
      const char* in;
      BOOL code;
      UINT8 value;
      BOOL lock;
      UlogParseState state;
    };
    const Case cases[] = {
        {"*33*1234#", TRUE, 7, TRUE, ULOG_PARSE_STATE_SS_STRING},
        {"#353*1234#", TRUE, 19, TRUE, ULOG_PARSE_STATE_SS_STRING},
        {"*03*33*1234#", TRUE, 20, TRUE, ULOG_PARSE_STATE_SS_STRING},
        {"*03**1234#", TRUE, 22, TRUE, ULOG_PARSE_STATE_SS_STRING},
        {"**03**1234#", TRUE, 23, TRUE, ULOG_PARSE_STATE_SS_STRING},
        {"#31#0123456", FALSE, 255, FALSE, ULOG_PARSE_STATE_CLI_PREFIX},
        {"*31#", FALSE, 255, FALSE, ULOG_PARSE_STATE_SS_STRING},
        {"21", FALSE, 255, FALSE, ULOG_PARSE_STATE_SS_STRING},
        {"12", FALSE, 255, FALSE, ULOG_PARSE_STATE_ORDINARY},
        {"0123456", FALSE, 255, FALSE, ULOG_PARSE_STATE_ORDINARY},
    };
    for (const Case& c : cases) {
      UINT8 code = 0;
      UlogParseState state = ULOG_PARSE_STATE_ORDINARY;
      EXPECT_EQ(c.code, UlogParseIsValidCode(c.in, &code)) << c.in;
      EXPECT_EQ(c.value, code) << c.in;
      EXPECT_EQ(c.lock, UlogParseIsValidLockCode(c.in)) << c.in;
      EXPECT_TRUE(UlogParseGetStringState(c.in, &state));
      EXPECT_EQ(c.state, state) << c.in;
    }
    capture::ExpectReports(ASSERTION_REQUIRE, "pszInput != NULL");
    EXPECT_FALSE(UlogParseIsValidSsCode(nullptr));
  });
}

}  // namespace
