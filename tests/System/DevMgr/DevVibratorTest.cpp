// Tests of the vibrator with its board port over the haptics kit: the plain
// pattern (endless until stopped, a count of on-periods at the pattern's
// rhythm) with the baseband held awake meanwhile, the built-in effects'
// count rule and repeat values, effect files (size limits, a play error),
// and the factory test's hold on the motor.
#include <string>
#include <vector>

#include "BootMgr.h"
#include "Capture.h"
#include "DevVibrator.h"
#include "DeviceTestSupport.h"
#include "FileMgr.h"
#include "OemDevVibrator.h"
#include "drvkit/DrvKit.h"
#include "drvkit/VibeKit.h"
#include "orvel_hooks.h"

namespace {

using Strings = std::vector<std::string>;

void BootVibrator() {
  devtest::BootDevicePlatform();
  TASK_ASSERT(ASSERT_TRUE(VibDispatch(DLL_CREATE, 0, 0, nullptr)));
  gBmAllowModemSleep = 0;
  DrvKitClearCalls();
}

bool ModemHeld() { return (gBmAllowModemSleep & SLEEP_REQ_VIBRATOR) != 0; }

size_t Sweeps() { return DrvKitCallsWith("vibe-sweep").size(); }

// Sleeps until `ms` milliseconds after `start` (ticks of 1/1024 s).
void SleepUntil(KnTick start, UINT32 ms) {
  KnTick at = start + (KnTick)((UINT64)ms * 1024 / 1000);
  if (at > KnGetTicks()) KnSleep(at - KnGetTicks());
}

TEST(DevVibrator, PlainPatternRunsUntilStoppedAndHoldsTheModem) {
  std::vector<size_t> sweeps;
  Strings first;
  RunInKernel([&] {
    BootVibrator();
    KnTick start = KnGetTicks();
    VibStart(50, 500, 500, 0);
    first = DrvKitCallsWith("vibe-");
    for (UINT32 ms : {999u, 1001u, 2001u, 9001u}) {
      SleepUntil(start, ms);
      sweeps.push_back(Sweeps());
    }
    EXPECT_TRUE(ModemHeld());
    VibStop();
    EXPECT_FALSE(ModemHeld());
    SleepUntil(start, 12001);
    EXPECT_EQ(10u, Sweeps());  // nothing after the stop
    EXPECT_EQ(1u, DrvKitCallsWith("vibe-stop ").size());
  });
  EXPECT_EQ((Strings{"vibe-strength 10000", "vibe-sweep 500 5000 style=1 attack=0 fade=0"}), first);
  EXPECT_EQ((std::vector<size_t>{1, 2, 3, 10}), sweeps);
}

TEST(DevVibrator, CountedPatternVibratesThatManyTimesThenReleasesTheModem) {
  std::vector<size_t> sweeps;
  RunInKernel([&] {
    BootVibrator();
    KnTick start = KnGetTicks();
    VibStart(30, 200, 300, 3);
    SleepUntil(start, 499);
    EXPECT_TRUE(ModemHeld());
    for (UINT32 ms : {499u, 501u, 1001u, 1501u, 5001u}) {
      SleepUntil(start, ms);
      sweeps.push_back(Sweeps());
    }
    EXPECT_FALSE(ModemHeld());  // the expiry after the third on-period let go
  });
  EXPECT_EQ((std::vector<size_t>{1, 2, 3, 3, 3}), sweeps);
}

// 1 to 255 or -1 pass; a finite count arms the timer for count x the
// effect's duration, after which the modem is let go.
TEST(DevVibrator, EffectCountsGiveRepeatValuesAndTimers) {
  Strings plays;
  RunInKernel([&] {
    BootVibrator();
    capture::ExpectReports(ASSERTION_REQUIRE, "VIBE_REPEAT_COUNT_INFINITE");
    VibEffectStart(VIB_EFFECT_TOUCH_PRESS, 40, 256);
    VibEffectStart(VIB_EFFECT_TOUCH_PRESS, 40, 0);
    EXPECT_EQ(2u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());
    EXPECT_FALSE(ModemHeld());

    VibEffectStart(VIB_EFFECT_POWER_ON, 40, -1);  // endless: no timer
    EXPECT_TRUE(ModemHeld());
    KnSleep(60 * 1024);
    EXPECT_TRUE(ModemHeld());
    VibEffectStop();
    EXPECT_FALSE(ModemHeld());

    VibEffectStart(VIB_EFFECT_TOUCH_DROP, 40, 255);
    VibEffectStop();
    KnTick start = KnGetTicks();
    VibEffectStart(VIB_EFFECT_POWER_OFF, 40, 2);  // 2 x 700 ms
    SleepUntil(start, 1398);
    EXPECT_TRUE(ModemHeld());
    SleepUntil(start, 1402);
    EXPECT_FALSE(ModemHeld());

    VibEffectStart(VIB_EFFECT_NONE, 40, 1);
    VibEffectStart(VIB_EFFECT_KINDS, 40, 1);
    EXPECT_FALSE(ModemHeld());  // nothing to play
    plays = DrvKitCallsWith("vibe-play");
  });
  EXPECT_EQ((Strings{"vibe-play index=0 repeat=255", "vibe-play index=0 repeat=254",
                     "vibe-play index=0 repeat=1"}),
            plays);
}

TEST(DevVibrator, BuiltInEffectsHaveTheirSizes) {
  const struct {
    int kind;
    UINT32 size;
  } cases[] = {{0, 38},  {1, 0},    {2, 52},   {3, 46},   {4, 238}, {5, 282},
               {6, 250}, {10, 250}, {11, 250}, {14, 250}, {15, 0},  {-1, 0}};
  for (const auto& c : cases) {
    UINT32 size = 99;
    const UINT8* data = _OemVibEffectData(c.kind, &size);
    EXPECT_EQ(c.size, size) << c.kind;
    EXPECT_EQ(c.size == 0, data == nullptr) << c.kind;
    if (data != nullptr) {
      int ms = 0;
      EXPECT_EQ(VIBE_S_SUCCESS, VibeKit_GetIVTDuration(data, 0, &ms)) << c.kind;
      EXPECT_GT(ms, 0) << c.kind;
    }
  }
}

std::vector<UINT8> EffectFile(size_t size, UINT16 ms) {
  std::vector<UINT8> b(size, 0x55);
  b[0] = 'I';
  b[1] = 'V';
  b[2] = 1;
  b[3] = (UINT8)(ms & 0xFF);
  b[4] = (UINT8)(ms >> 8);
  return b;
}

void Write(const char* path, const std::vector<UINT8>& bytes) {
  HFile h = FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE);
  FmWriteFile(h, bytes.data(), (UINT32)bytes.size());
  FmCloseFile(h);
}

TEST(DevVibrator, EffectFilesAreCheckedBeforeTheyPlay) {
  std::vector<int> results;
  RunInKernel([&] {
    BootVibrator();
    capture::ExpectReports(ASSERTION_REQUIRE, "VIBE_REPEAT_COUNT_INFINITE");
    devtest::MountRamVolumeWithDebugFolder();
    harness::ExpectHeapBlocksLeft();
    Write("/Debug/ok.ivt", EffectFile(1024, 300));
    Write("/Debug/big.ivt", EffectFile(1025, 300));
    results.push_back(VibEffectStartEx("/Debug/none.ivt", 50, 1));
    results.push_back(VibEffectStartEx("/Debug/big.ivt", 50, 1));
    EXPECT_FALSE(ModemHeld());
    results.push_back(VibEffectStartEx("/Debug/ok.ivt", 50, 300));  // bad count
    int h = VibEffectStartEx("/Debug/ok.ivt", 50, 2);
    results.push_back(h > 0 ? 1 : h);
    EXPECT_TRUE(ModemHeld());
    KnSleep(700);  // 2 x 300 ms
    EXPECT_FALSE(ModemHeld());
    VibEffectStopEx(h);
    EXPECT_EQ((Strings{"vibe-stop " + std::to_string(h)}), DrvKitCallsWith("vibe-stop"));
    DrvKitVibeFailNextPlay(VIBE_E_FAIL);
    results.push_back(VibEffectStartEx("/Debug/ok.ivt", 50, -1));
    EXPECT_FALSE(ModemHeld());
  });
  EXPECT_EQ((std::vector<int>{0, 0, -1, 1, -1}), results);
}

// The factory test holds the motor: the first plain start still runs;
// further starts, effects and stops are ignored until it lets go.
TEST(DevVibrator, FactoryTestHoldKeepsTheFirstStartOnly) {
  RunInKernel([&] {
    BootVibrator();
    testmode_motor_status = 1;
    VibStart(80, 100, 100, 0);
    VibStart(20, 100, 100, 0);
    EXPECT_EQ((Strings{"vibe-sweep 100 8000 style=1 attack=0 fade=0"}),
              DrvKitCallsWith("vibe-sweep"));
    VibEffectStart(VIB_EFFECT_TOUCH_PRESS, 50, 1);
    VibStop();
    VibEffectStop();
    EXPECT_TRUE(DrvKitCallsWith("vibe-stop").empty());
    EXPECT_TRUE(DrvKitCallsWith("vibe-play").empty());
    EXPECT_TRUE(ModemHeld());
    testmode_motor_status = 0;
    VibStop();
    EXPECT_FALSE(ModemHeld());
  });
}

}  // namespace
