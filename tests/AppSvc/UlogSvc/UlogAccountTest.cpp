// Tests of the log's running totals: the file of another version made
// again with the lifetime kept in NV, call time by type and line, the last
// call's duration, resets, message counters, and the memory-status file.
#include <string>

#include "FileMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "Registry.h"
#include "UlogTestEnv.h"

namespace {

using namespace ulogtest;

// A value of a registry file (-1 when absent).
int Value(const char* file, const char* section, const char* key) {
  // Each call opens the file afresh and unloads it again, so the tests see what has been written
  // out and not the totals the service holds in memory.
  HReg h = RegLoad(file, REG_LOAD_READ);
  INT32 v = -1;
  if (h != INVALID_HOBJ) {
    // A failed read puts -1 back, so an absent key can be told from a stored 0.
    if (!RegGetInt(h, section, key, &v)) v = -1;
    RegUnload(h);
  }
  return v;
}

constexpr const char* kFile = "/Registry/Ulog.ini";

// The body creates the tables and sends DLL_CREATE itself, because the planted file and the NV
// value must be in place before the service starts.
TEST(UlogAccount, AnOlderFileIsMadeAgainAndTheLifetimeComesFromNv) {
  RunUlog(
      []() {
        HReg h = RegLoad(kFile, REG_LOAD_WRITE);
        // Version 5 differs from the 6 expected below, which is what gets the file made again and
        // the planted 999 dropped.
        RegSetInt(h, "Version", "Version", 5);
        RegSetInt(h, "OriginatedLog", "Voice1TotalTime", 999);
        // The file says 1 and NV says 1234, so the last check shows which of the two the lifetime
        // was taken from.
        RegSetInt(h, "LastLog", "LifeTime", 1);
        TASK_ASSERT(ASSERT_TRUE(RegFlush(h) && RegUnload(h)));
        _NvTestOverrideInt(NV_SI_LIFE_TIME, 1234);
        TASK_ASSERT(ASSERT_TRUE(UlogCreateDbTable()));
        TASK_ASSERT(ASSERT_TRUE(UlogSvcDispatch(DLL_CREATE, 0, 0, nullptr)));
        harness::MarkHeapBaseline();
        EXPECT_EQ(6, Value(kFile, "Version", "Version"));
        EXPECT_EQ(0, Value(kFile, "OriginatedLog", "Voice1TotalTime"));
        // This key was never planted, so reading 0 and not -1 shows that the new file is written
        // with its totals present at zero.
        EXPECT_EQ(0, Value(kFile, "MissedLog", "CSD2TotalTime"));
        EXPECT_EQ(0, Value(kFile, "TrminatedLog", "Video2TotalTime"));
        EXPECT_EQ(1234u, UlogGetLifeTime());
      },
      Options{false});
}

TEST(UlogAccount, CallTimeByTypeAndLineAndTheLastCall) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_ORIGINATED, "1", 100, 160));
    UlogInfo video = Call(ULOG_LOG_TERMINATED, "2", 100, 130, ULOG_CALL_VIDEO);
    video.iLineType = ULOG_LINE_2;
    Add(video);
    Add(Call(ULOG_LOG_ORIGINATED, "3", 0, 5, ULOG_CALL_VSH));
    EXPECT_EQ(65u, UlogGetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_1));
    EXPECT_EQ(30u, UlogGetTotalCallTime(ULOG_LOG_TERMINATED, ULOG_CALL_VIDEO, ULOG_LINE_2));
    // The adds alone have brought the totals into the file; only a reset, further down, needs
    // UlogWriteTotalCallTime for that.
    EXPECT_EQ(65, Value(kFile, "OriginatedLog", "Voice1TotalTime"));
    EXPECT_EQ(30, Value(kFile, "TrminatedLog", "Video2TotalTime"));
    EXPECT_EQ(5u, UlogGetLastVoiceCallTime());
    EXPECT_EQ(30u, UlogGetLastVideoCallTime());
    EXPECT_EQ(95u, UlogGetLifeTime());
    EXPECT_EQ(95, NvGetInt(NV_SI_LIFE_TIME));
    // A missed call counts no time but writes the last call's again.
    Add(Call(ULOG_LOG_MISSED, "4", 0, 500));
    // The missed call runs from 0 to 500, so counting it would give 500 here and 595 for the
    // lifetime.
    EXPECT_EQ(5u, UlogGetLastCallTime());
    EXPECT_EQ(95u, UlogGetLifeTime());
    // A reset stays in memory until the totals are written.
    EXPECT_TRUE(UlogResetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_1));
    EXPECT_EQ(0u, UlogGetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_1));
    EXPECT_EQ(65, Value(kFile, "OriginatedLog", "Voice1TotalTime"));
    EXPECT_TRUE(UlogWriteTotalCallTime());
    EXPECT_EQ(0, Value(kFile, "OriginatedLog", "Voice1TotalTime"));
    // An end before the start counts nothing.
    Add(Call(ULOG_LOG_ORIGINATED, "5", 200, 100));
    // The total was just reset to 0, so anything the call added would show, such as 100 - 200
    // wrapping to a huge unsigned number.
    EXPECT_EQ(0u, UlogGetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_1));
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "iLineType (-1)");
    EXPECT_EQ(0u, UlogGetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_NONE));
    // A log type without totals is never expected; one beyond the log
    // types is refused as such. Neither reads nor resets a total.
    struct Bad {
      int logType;
      Assertion kind;
      const char* text;
    };
    // The first two are log types that keep no call time and get as far as the type's own check;
    // the last two lie outside the range and fail the validity check before that.
    const Bad bad[] = {{ULOG_LOG_MISSED, ASSERTION_NEVER_GET_HERE, "iLogType (2)"},
                       {ULOG_LOG_RECEIVED_MSG, ASSERTION_NEVER_GET_HERE, "iLogType (4)"},
                       {ULOG_LOG_TYPE_CNT_MAX, ASSERTION_REQUIRE, "_UlogIsValidLog(iLogType)"},
                       {-1, ASSERTION_REQUIRE, "_UlogIsValidLog(iLogType)"}};
    for (const Bad& b : bad) {
      // Two reports are announced because the read and the reset below raise one each.
      capture::ExpectReports(b.kind, b.text);
      capture::ExpectReports(b.kind, b.text);
      EXPECT_EQ(0u, UlogGetTotalCallTime((UlogLogType)b.logType, ULOG_CALL_VOICE, ULOG_LINE_1));
      EXPECT_FALSE(UlogResetTotalCallTime((UlogLogType)b.logType, ULOG_CALL_VOICE, ULOG_LINE_1));
    }
  });
}

TEST(UlogAccount, OnATestCardCallsAddNoLifetime) {
  RunUlog([]() {
    // The card goes in before the call is added, since the add is where the lifetime would grow.
    InsertSimCard("001010123456789");
    Add(Call(ULOG_LOG_ORIGINATED, "1", 100, 160));
    // The total by type and line still takes the 60 seconds; the lifetime alone stays at 0, in
    // memory, in the file and in NV.
    EXPECT_EQ(60u, UlogGetTotalCallTime(ULOG_LOG_ORIGINATED, ULOG_CALL_VOICE, ULOG_LINE_1));
    EXPECT_FALSE(UlogAddLifeTime(10, TRUE));
    EXPECT_EQ(0u, UlogGetLifeTime());
    EXPECT_EQ(0, Value(kFile, "LastLog", "LifeTime"));
    EXPECT_EQ(0, NvGetInt(NV_SI_LIFE_TIME));
  });
}

TEST(UlogAccount, MessageCountersAndTheirReset) {
  RunUlog([]() {
    Add(Msg(ULOG_LOG_SENT_MSG, "1", 16));
    Add(Msg(ULOG_LOG_SENT_MSG, "1", 32));
    Add(Msg(ULOG_LOG_RECEIVED_MSG, "", 64, "a@b.c"));
    Add(Msg(ULOG_LOG_RECEIVED_MSG, "2", 8));  // a kind that is not counted
    EXPECT_EQ(2u, UlogGetSentMsgCounter());
    EXPECT_EQ(1u, UlogGetRcvEmailCounter());
    // Two messages were received, but kind 64 went to the e-mail counter and kind 8 to none, so
    // this one stays at 0.
    EXPECT_EQ(0u, UlogGetRcvMsgCounter());
    EXPECT_TRUE(UlogResetTotalMsgCounter());
    // Unlike the reset of a call time, this reset reaches the file without a separate write.
    EXPECT_EQ(0, Value(kFile, "MessageLog", "SentMessage"));
    Add(Msg(ULOG_LOG_SENT_MSG, "1", 16));
    EXPECT_EQ(1u, UlogGetSentMsgCounter());
  });
}

TEST(UlogAccount, MemoryStatusFileHoldsTheCountsOfTheThreeCallLists) {
  RunUlog([]() {
    Add(Call(ULOG_LOG_MISSED, "1"));
    Add(Call(ULOG_LOG_MISSED, "2"));
    Add(Call(ULOG_LOG_ORIGINATED, "3"));
    EXPECT_TRUE(UlogWriteExistingLogStatus());
    const char* f = "/Registry/PshSetMemoryStatus.ini";
    EXPECT_EQ(3, Value(f, "CallLog", "ItemCount"));
    EXPECT_EQ(2, Value(f, "CallLog", "Count1"));
    // The list without calls still gets its count, since an absent key would read -1.
    EXPECT_EQ(0, Value(f, "CallLog", "Count2"));
    EXPECT_EQ(1, Value(f, "CallLog", "Count3"));
    EXPECT_EQ(30, Value(f, "CallLog", "CountMax2"));
  });
}

}  // namespace
