// Tests of the device ports: the LED pattern table (15 entries, the newest
// running pattern in force, ended patterns cleared by the loop check,
// patterns that never end) and the phone status's battery level clamped to
// 0..85 and IMEI from the board.
#include <string>

#include "Harness.h"
#include "OemDevLED.h"
#include "OemDevPhoneStatus.h"
#include "PlatformTask.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"

namespace {

// Sleeps until the platform's millisecond tick reaches `ms` (and a little
// beyond: ticks are 1/1024 s).
void SleepUntilMs(UINT32 ms) {
  while (SysGetTick() < ms) KnSleep(1);
}

int InForce() { return iCurrIdx < 0 ? 0 : ptLED[iCurrIdx].iptNum; }

TEST(OemLed, NewestRunningPatternIsInForceAndEndedOnesAreCleared) {
  std::vector<int> inForce;
  RunInKernel([&] {
    StartTestMainTask();
    _OemLedEffectClean();
    OemLedEffectStart(1, 0, 0xFF0000, 10);  // ends at 10,000 ms
    OemLedEffectStart(2, 0, 0x00FF00, 2);   // ends at 2,000 ms
    inForce.push_back(InForce());
    OemLedLoopCheck();  // ends more than a second from now: kept
    inForce.push_back(InForce());
    SleepUntilMs(1500);
    OemLedLoopCheck();  // still running, still the newest
    inForce.push_back(InForce());
    SleepUntilMs(2100);
    OemLedLoopCheck();  // pattern 2 ended: cleared, 1 in force
    inForce.push_back(InForce());
    EXPECT_EQ(0, ptLED[1].iptNum);
    OemLedEffectStop(1);
    OemLedLoopCheck();  // a stopped pattern counts as ended
    inForce.push_back(InForce());
    EXPECT_EQ(0, ptLED[0].iptNum);
  });
  EXPECT_EQ((std::vector<int>{2, 2, 2, 1, 0}), inForce);
}

TEST(OemLed, ASixteenthPatternIsIgnoredAndARestartReusesItsEntry) {
  RunInKernel([] {
    StartTestMainTask();
    _OemLedEffectClean();
    for (int n = 1; n <= LED_PATTERN_MAX; ++n) OemLedEffectStart(n, 0, 1, 60);
    OemLedEffectStart(16, 0, 1, 60);
    for (const PatternLED& e : ptLED) EXPECT_NE(16, e.iptNum);
    EXPECT_EQ(15, InForce());
    EXPECT_EQ(15u, uFootCount);
    OemLedEffectStart(5, 7, 2, 60);  // the same number: its own entry again
    EXPECT_EQ(5, InForce());
    EXPECT_EQ(4, iCurrIdx);
    EXPECT_EQ(7, ptLED[4].iptType);
    EXPECT_EQ(16u, ptLED[4].uFootPrint);
    OemLedEffectStart(0, 0, 1, 60);  // 0 marks a free entry: never started
    EXPECT_EQ(5, InForce());
  });
}

TEST(OemLed, APatternWithoutEndNeverEnds) {
  int inForce = 0;
  RunInKernel([&] {
    StartTestMainTask();
    _OemLedEffectClean();
    OemLedEffectStart(3, 0, 1, LED_DURATION_FOREVER);
    OemLedEffectStart(4, 0, 1, 1);
    EXPECT_EQ(LED_DURATION_FOREVER, ptLED[0].uEndTime);
    KnSleep(20 * 24 * 3600 * 1024u);  // 20 days
    OemLedLoopCheck();
    inForce = InForce();
  });
  EXPECT_EQ(3, inForce);
}

// ---- Phone status's port ---------------------------------------------------------------------

TEST(OemPhoneStatusPort, BatteryLevelIsClampedTo0To85) {
  std::vector<int> got;
  RunInKernel([&] {
    for (int percent : {100, 86, 85, 84, 15, 0, -3}) {
      BoardBatteryInfo info = BoardGetBatteryInfo();
      info.barPercent = percent;
      BoardSetBatteryInfo(info);
      got.push_back(OemPhsGetBattLevel());
    }
  });
  EXPECT_EQ((std::vector<int>{85, 85, 85, 84, 15, 0, 0}), got);
}

TEST(OemPhoneStatusPort, ImeiOfAnUncalibratedBoardIsZeros) {
  char a[16] = {}, b[16] = {};
  BOOL ex = TRUE, plain = FALSE;
  RunInKernel([&] {
    plain = OemPhsGetIMEI(a);
    EXPECT_FALSE(BoardSysparmSetImei("12345"));
    EXPECT_FALSE(BoardSysparmSetImei("35412345678901x"));
    EXPECT_TRUE(BoardSysparmSetImei("354123456789012"));
    ex = OemPhsGetIMEIEx(b);
  });
  EXPECT_TRUE(plain);
  EXPECT_STREQ("000000000000000", a);
  EXPECT_FALSE(ex);
  EXPECT_STREQ("354123456789012", b);
}

}  // namespace
