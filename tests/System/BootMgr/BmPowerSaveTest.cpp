// Tests of the boot manager's power-save states in virtual time: the bright
// period, dimming and sleep driven by the one-second tick, waking by a key,
// holds that keep the display bright, and the corrections of new periods.
#include <cstring>
#include <utility>
#include <vector>

#include "BmTestSupport.h"
#include "NvMgr.h"

using namespace bmtest;

namespace {

// Drives the display through bright, dimmed and asleep, and checks when each change comes and what
// holds, keys and device state do to it. The timing tests store their periods first, then start
// the boot manager inside RunOrvel, let time pass with PumpFor and read the outcome from
// BmIsAwake, _BmGetPanelView and bootMgr. Finish ends a run, which then has to report
// KN_STOP_UNTIL. Tests of modem holds, argument ranges, names and flags do not depend on the
// display periods and skip SetTiming.
constexpr int kLevel = 8;  // item 263: full brightness is 80 %

// Call this before RunOrvel, as the tests here do, so that the boot manager starts with these
// values in place. The two periods follow each other: 15 and 5 mean bright until 15 s, dimmed
// until 20 s, then asleep.
void SetTiming(int sleepSeconds, int dimSeconds) {
  _NvTestOverrideInt(BM_NV_LCD_CONTRAST, kLevel);
  _NvTestOverrideInt(BM_NV_PHONE_SLEEP, sleepSeconds);
  _NvTestOverrideInt(BM_NV_PHONE_DIM, dimSeconds);
  _NvTestOverrideInt(BM_NV_CONTINUE_OPERATION, 0);
}

// The checks sit half a second before and after each expected change, at 14.5 and 15.5 s for
// dimming and at 19.5 and 20.5 s for sleep, because the state moves on a one-second tick.
TEST(BmPowerSave, DimsAfterTheBrightPeriodSleepsAfterTheDimTimeAndAKeyWakesIt) {
  SetTiming(15, 5);
  AppRecorder app;
  KnStopReason r = RunOrvel([&] {
    HEventHandler idle = CreateAppGroup(&app);
    StartBootMgr();
    UINT32 t0 = SysGetTick();
    // No DLL manager in this image: the first application cannot start.
    auto checks = capture::ReportsOfKind(ASSERTION_CHECK);
    TASK_ASSERT(ASSERT_EQ(checks.size(), 1u));
    EXPECT_EQ(checks[0].expression, "DllExecute(did)");

    PumpFor(14500);
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(_BmGetPanelView().brightness, 10 * kLevel);
    // Waiting for a point counted from t0, not for a fixed length, keeps time spent in earlier
    // steps from adding up and eating the half-second margin.
    PumpFor(t0 + 15500 - SysGetTick());
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(_BmGetPanelView().brightness, 30);  // dimmed
    EXPECT_FALSE(_BmGetPanelView().keyBacklight);
    PumpFor(t0 + 19500 - SysGetTick());
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_TRUE(app.Notifies(EM_NOTIFY_GO_ASLEEP).empty());
    PumpFor(t0 + 20500 - SysGetTick());
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    EXPECT_TRUE(_BmGetPanelView().asleep);
    EXPECT_EQ(_BmGetPanelView().brightness, 0);
    EXPECT_EQ(app.Notifies(EM_NOTIFY_GO_ASLEEP).size(), 1u);
    // A set bit in this word forbids baseband sleep, whatever the name suggests, so zero means
    // that no requester holds the baseband awake once the display sleeps.
    EXPECT_TRUE(gBmAllowModemSleep == 0);

    // Asleep for a minute: nothing changes, no tick runs.
    PumpFor(60000);
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));

    // Taken before the key press, since the new 15 s and 5 s periods are measured from the wake-up
    // and not from t0.
    UINT32 t1 = SysGetTick();
    PressKey(idle, 0x31);
    PumpFor(200);
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(_BmGetPanelView().brightness, 10 * kLevel);
    EXPECT_TRUE(_BmGetPanelView().keyBacklight);
    // The key that wakes the display must also reach the application; waking does not use it up.
    bool gotKey = false;
    for (const WmEvent& e : app.events)
      if (e.any.type == EV_KEY_PRESSED && e.key.keyCode == 0x31) gotKey = true;
    EXPECT_TRUE(gotKey);
    // The tick runs again: a new bright period, then dim and sleep.
    PumpFor(t1 + 15500 - SysGetTick());
    EXPECT_EQ(_BmGetPanelView().brightness, 30);
    PumpFor(t1 + 20500 - SysGetTick());
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    // The recorder keeps its events for the whole run, so the count is 2: one notice for each of
    // the two sleeps.
    EXPECT_EQ(app.Notifies(EM_NOTIFY_GO_ASLEEP).size(), 2u);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// The hold is kept for 120 s, eight times the bright period. After the release no new 15 s period
// is granted: the overdue one ends at the next tick, so the display is dim within 1.5 s and
// asleep, 5 s of dimming later, by 7.5 s.
TEST(BmPowerSave, AHoldThatForbidsDimmingKeepsTheDisplayBrightUntilReleased) {
  SetTiming(15, 5);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_CAMERA, FALSE);
    PumpFor(120000);
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(_BmGetPanelView().brightness, 10 * kLevel);
    EXPECT_FALSE(_BmGetPanelView().keyBacklight);  // only the key light times out
    // Refused while the camera holds.
    OemBmSetSleep();
    PumpFor(3000);
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));

    UINT32 t = SysGetTick();
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_CAMERA, TRUE);
    PumpFor(1500);
    EXPECT_EQ(_BmGetPanelView().brightness, 30);
    PumpFor(t + 7500 - SysGetTick());
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// At 60 s both periods, 20 s together, are long over. The hold lets the bright period end but
// blocks the step from dimmed to asleep.
TEST(BmPowerSave, AHoldThatAllowsDimmingStopsAtTheDimPhase) {
  SetTiming(15, 5);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_SMS, FALSE);
    PumpFor(60000);
    EXPECT_TRUE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(_BmGetPanelView().brightness, 30);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

TEST(BmPowerSave, EmailAndAvmsHoldsAreIgnoredOnTheApplicationProcessor) {
  SetTiming(15, 5);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_EMAIL, FALSE);
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_AVMS, FALSE);
    // The refused hold must leave no mark in signalBit; the display then sleeps at 20 s as if
    // nothing had been asked, and 21 s leaves one tick to spare.
    EXPECT_EQ(bootMgr.powerSaveInfo[BM_CPU_APP].signalBit[BM_PSM_EMAIL], 0);
    PumpFor(21000);
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// Samples the brightness every 250 ms, four times per tick, so that a short dim phase between 15 s
// and sleep would show up as a value below 80.
TEST(BmPowerSave, DimTimeOfOneSleepsWithoutADimPhase) {
  SetTiming(15, 1);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    UINT32 t0 = SysGetTick();
    // Starts above full brightness, so the final comparison with 80 also proves that at least one
    // sample was taken.
    int lowest = 100;
    // The signed difference keeps the 17 s limit correct even if the tick counter wraps around.
    while ((INT32)(SysGetTick() - (t0 + 17000)) < 0 && BmIsAwake(BM_CPU_APP)) {
      PumpFor(250);
      // Asks again whether the display is awake, because it may have gone to sleep during the
      // pump, and a sleeping panel reads 0, which would look like dimming.
      if (BmIsAwake(BM_CPU_APP) && _BmGetPanelView().brightness < lowest)
        lowest = _BmGetPanelView().brightness;
    }
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    EXPECT_EQ(lowest, 10 * kLevel);  // never dimmed while awake
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// The stored 5 s would have dimmed the display long before the check at 14 s.
TEST(BmPowerSave, FirstPeriodLastsAtLeastFifteenSeconds) {
  SetTiming(5, 5);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    PumpFor(14000);
    EXPECT_EQ(_BmGetPanelView().brightness, 10 * kLevel);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// Every case asks for 60 s and gets what the device state permits. With the flip closed the period
// becomes 3 s: tickTimeout is 3 + 1 = 4 and the backlight deadline is (4 - 1) * 1000 = 3000 ms
// from now. A low battery leaves 1 s and halves the dim time from 10000 to 5000 ms. During a call
// in progress a touch gives 10 s instead of 86400 s.
TEST(BmPowerSave, NewPeriodsAreCorrectedByTheDeviceState) {
  SetTiming(60, 10);
  struct Case {
    const char* what;
    void (*set)();
    BmPowerSaveState state;
    UINT32 tickTimeout;  // seconds + 1
    UINT32 dimMs;
  } cases[] = {
      {"plain", [] {}, BM_POWER_SAVE_NORMAL, 61, 10000},
      {"flip closed", [] { gDevice.flipOpen = FALSE; }, BM_POWER_SAVE_NORMAL, 4, 10000},
      {"key held", [] { gDevice.keyHeld = TRUE; }, BM_POWER_SAVE_NORMAL, 86401, 10000},
      {"touched", [] { gDevice.touched = TRUE; }, BM_POWER_SAVE_NORMAL, 86401, 10000},
      {"touched in call", [] { gDevice.touched = TRUE; }, BM_POWER_SAVE_CALL_PROGRESS, 11, 10000},
      {"call try", [] {}, BM_POWER_SAVE_CALL_TRY, 4, 10000},
      {"low battery", [] { gDevice.lowBattery = TRUE; }, BM_POWER_SAVE_NORMAL, 2, 5000},
      {"keypad locked", [] { gDevice.keyLocked = TRUE; }, BM_POWER_SAVE_NORMAL, 4, 5000},
  };
  KnStopReason r = RunOrvel([&] {
    InstallDevice();
    StartBootMgr();
    for (const Case& c : cases) {
      // A fresh device for each case; otherwise a flag such as keyHeld would stay set and change
      // the periods of the cases after it.
      gDevice = FakeDevice();
      c.set();
      bootMgr.powerSaveInfo[BM_CPU_APP].psState = c.state;
      bootMgr.powerSaveInfo[BM_CPU_APP].sleepTimeout = 60;
      // Both deadlines are absolute ticks, so they are compared as distances from this moment.
      // Nothing may pump between here and the call, or the exact comparisons would be off.
      UINT32 now = SysGetTick();
      BmSetPowerSaveTimeout(BM_CPU_APP, 60);
      const BmPowerSaveInfo& p = bootMgr.powerSaveInfo[BM_CPU_APP];
      EXPECT_EQ(p.tickTimeout, c.tickTimeout) << c.what;
      EXPECT_EQ(p.backlightTimeout - now, (c.tickTimeout - 1) * 1000) << c.what;
      EXPECT_EQ(p.dimmingTimeout - now, c.dimMs) << c.what;
    }
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// Unlike the camera hold, which makes OemBmSetSleep refuse, an SMS hold is cleared by it. Sleep
// then follows within 1.1 s although 60 s were configured.
TEST(BmPowerSave, SleepRequestSleepsAtTheNextTick) {
  SetTiming(60, 10);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_SMS, FALSE);
    OemBmSetSleep();
    EXPECT_EQ(bootMgr.powerSaveInfo[BM_CPU_APP].signalBit[BM_PSM_SMS], 0);  // holds dropped
    PumpFor(1100);
    EXPECT_FALSE(BmIsAwake(BM_CPU_APP));
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// Two modes hold the modem at once and share the single BM_AMS_PSM bit, so releasing the first
// must not clear it.
TEST(BmPowerSave, ModemHoldsForbidBasebandSleepUntilTheLastIsReleased) {
  KnStopReason r = RunOrvel([&] {
    BmSetPowerSaveMode(BM_CPU_MODEM1, BM_PSM_SMS, FALSE);
    BmSetPowerSaveMode(BM_CPU_MODEM1, BM_PSM_MMS, FALSE);
    EXPECT_TRUE(gBmAllowModemSleep & BM_AMS_PSM);
    BmSetPowerSaveMode(BM_CPU_MODEM1, BM_PSM_SMS, TRUE);
    EXPECT_TRUE(gBmAllowModemSleep & BM_AMS_PSM);
    BmSetPowerSaveMode(BM_CPU_MODEM1, BM_PSM_MMS, TRUE);
    EXPECT_FALSE(gBmAllowModemSleep & BM_AMS_PSM);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// With the baseband's deep-sleep vote installed, every request of the boot
// manager reaches it as (allow flag, requester): the modem's power-save
// holds, the display's sleep and its wake-up.
std::vector<std::pair<BOOL, UINT32>> gVotes;
void RecordVote(BOOL bAllow, UINT32 requester) { gVotes.emplace_back(bAllow, requester); }

TEST(BmPowerSave, SleepRequestsGoThroughTheBasebandVote) {
  SetTiming(60, 10);
  KnStopReason r = RunOrvel([&] {
    StartBootMgr();
    // Installed after StartBootMgr, so that requests made during start-up do not enter the list,
    // which is compared whole and in order.
    _BmSetModemSleepVote(RecordVote);
    BmSetPowerSaveMode(BM_CPU_MODEM1, BM_PSM_SMS, FALSE);
    BmSetPowerSaveMode(BM_CPU_MODEM1, BM_PSM_SMS, TRUE);
    OemBmSleep(BM_CPU_APP);
    OemBmWakeUp(BM_CPU_APP);
    _BmSetModemSleepVote(nullptr);
    const std::vector<std::pair<BOOL, UINT32>> expected = {
        {FALSE, BM_AMS_PSM}, {TRUE, BM_AMS_PSM}, {TRUE, BM_AMS_LCD}, {FALSE, BM_AMS_LCD}};
    EXPECT_EQ(gVotes, expected);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

// One call passes the first mode past the end, one an unknown processor and one a negative mode.
// Exactly three reports means one for each call.
TEST(BmPowerSave, OutOfRangeProcessorOrModeIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "ValidCpu(iCPU)");
  capture::ExpectReports(ASSERTION_REQUIRE, "mode >= 0 && mode < BM_PSM_MAX");
  KnStopReason r = RunOrvel([&] {
    BmSetPowerSaveMode(BM_CPU_APP, BM_PSM_MAX, FALSE);
    BmSetPowerSaveMode(3, BM_PSM_SMS, FALSE);
    BmSetPowerSaveMode(BM_CPU_APP, -1, TRUE);
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 3u);
    Finish();
  });
  EXPECT_EQ(r, KN_STOP_UNTIL);
}

TEST(BmPowerSave, ModeNamesFollowTheEnumerators) {
  EXPECT_STREQ(_BmGetPsmName(BM_PSM_VOICECALL), "BM_PSM_VOICECALL");
  EXPECT_STREQ(_BmGetPsmName(BM_PSM_CAMERA), "BM_PSM_CAMERA");
  EXPECT_STREQ(_BmGetPsmName(BM_PSM_SNS), "BM_PSM_SNS");
  EXPECT_STREQ(_BmGetPsmName(BM_PSM_FIFO), "BM_PSM_UNKNOWN");
  EXPECT_STREQ(_BmGetPsmName(BM_PSM_ACTIVESYNC), "BM_PSM_UNKNOWN");
  EXPECT_STREQ(_BmGetPsmName(44), "BM_PSM_UNKNOWN");
  EXPECT_STREQ(_BmGetAmsName(BM_AMS_BGM), "BM_AMS_BGM");
  EXPECT_STREQ(_BmGetAmsName(BM_AMS_FIFO), "BM_AMS_UNKNOWN");
  int nonDim = 0;
  for (int m = 0; m < BM_PSM_MAX; ++m) nonDim += _BmIsNonDimMode(m) ? 1 : 0;
  EXPECT_EQ(nonDim, 17);
  EXPECT_TRUE(_BmIsNonDimMode(BM_PSM_VIDEOCALL));
  EXPECT_FALSE(_BmIsNonDimMode(BM_PSM_SMS));
}

// The setter stores 5 unchecked and without a report; the getter finds that it is neither TRUE nor
// FALSE, reports it and answers FALSE. The Return policy lets the test go on after a report.
// Storing TRUE makes the flag readable again.
TEST(BmPowerSave, CorruptModeFlagsReadAsFalseWithAReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "(bFPM==TRUE || bFPM==FALSE )");
  capture::ExpectReports(ASSERTION_REQUIRE, "(bLPM==TRUE || bLPM==FALSE )");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  EXPECT_EQ(BmSetLowPowerMode(5), TRUE);
  EXPECT_FALSE(BmGetLowPowerMode());
  auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].expression, "(bLPM==TRUE || bLPM==FALSE )");
  EXPECT_EQ(reports[0].message, "BmGetLowPowerMode : LPM flag (5) corrupted. \n");
  BmSetLowPowerMode(TRUE);
  EXPECT_TRUE(BmGetLowPowerMode());
  BmSetFactoryProductionMode(2);
  EXPECT_FALSE(BmGetFactoryProductionMode());
  // The low-power report is still in the list, so the newest entry is the one to look at.
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).back().expression,
            "(bFPM==TRUE || bFPM==FALSE )");
}

}  // namespace
