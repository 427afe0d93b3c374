// Tests of the flip component with the slide keypad: a handset without a
// flip, the rotation with its filter and broadcast, the slide indications
// with their notifications to "BootMgr", the keypad light and the alarm
// start's first-flip flag.
#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "InputTestSupport.h"
#include "board/BoardKeypad.h"

namespace {

using inputtest::Logged;
using inputtest::PumpFor;
using inputtest::RunOrvel;
using inputtest::StartDevices;
using inputtest::Trace;
using Lines = std::vector<std::string>;

TEST(DevFlip, CreateMarksTheFlipOpenAndClearsTheFilter) {
  RunOrvel([&] {
    StartDevices();
    devFlip.flipFilterMask = 7;
    devFlip.bIsOpened = FALSE;
    TASK_ASSERT(ASSERT_TRUE(FlipDispatch(DLL_CREATE, 0, 0, nullptr)));
    EXPECT_TRUE(devFlip.bIsOpened);
    EXPECT_EQ(0, FlipGetFilter());
    EXPECT_TRUE(FlipIsOpened());
    EXPECT_FALSE(FlipIsDualClosed());
  });
}

// A rotation is stored and broadcast with its degree; with the filter's
// bit 0 set it is stored only.
TEST(DevFlip, RotationIsBroadcastUnlessFiltered) {
  Lines trace;
  int degree = -1;
  RunOrvel([&] {
    StartDevices();
    OemFlipRotateInd(2);
    PumpFor(10);
    FlipSetFilter(0x0001);
    OemFlipRotateInd(3);
    PumpFor(10);
    degree = FlipGetDegreeRotated();
    trace = Trace();
    EXPECT_TRUE(Logged("OemFlipRotateInd: flip filter is on\n"));
  });
  EXPECT_EQ(3, degree);
  EXPECT_EQ((Lines{"48 EV_NOTIFY FLIP_ROTATED 2"}), trace);
}

// Up switches the keypad light on and notifies; down switches it off and
// notifies; the volume key's long-press state is cleared by the slide up.
TEST(DevFlip, SlideUpAndDownNotifyAndSwitchTheKeypadLight) {
  Lines trace;
  bool lightUp = false, lightDown = true;
  BOOL volumeState = TRUE;
  RunOrvel([&] {
    StartDevices();
    _KeySetVolumeKeyLongPressState(TRUE);
    OemSlideUpInd();
    PumpFor(10);
    lightUp = BoardKeypadBacklightOn();
    volumeState = _KeyIsVolumeKeyLongPressed();
    OemSlideDownInd();
    PumpFor(10);
    lightDown = BoardKeypadBacklightOn();
    trace = Trace();
  });
  EXPECT_TRUE(lightUp);
  EXPECT_FALSE(lightDown);
  EXPECT_FALSE(volumeState);
  EXPECT_EQ((Lines{"48 EV_NOTIFY SLIDE_UP", "59 EV_NOTIFY SLIDE_DOWN"}), trace);
}

// After an alarm power-on with the first-flip flag set, the first slide
// down only clears the flag.
TEST(DevFlip, FirstSlideDownAfterAnAlarmStartOnlyClearsTheFlag) {
  Lines trace;
  BOOL flag = TRUE;
  RunOrvel([&] {
    StartDevices();
    _BmSetBootMode(TRUE);
    devFlip.bIsSlideUp = TRUE;
    BmSetFirstFlipOperation(TRUE);
    OemSlideDownInd();
    PumpFor(10);
    flag = BmGetFirstFlipOperation();
    trace = Trace();
  });
  EXPECT_FALSE(flag);
  EXPECT_TRUE(trace.empty());
}

// Before the boot manager's handler exists a slide moves the state and
// the light but broadcasts nothing.
TEST(DevFlip, SlideBeforeTheBootManagerRunsUpdatesTheStateOnly) {
  RunOrvel([&] {
    inputtest::Setup s;
    s.bootManager = false;
    StartDevices(s);
    OemSlideUpInd();
    EXPECT_TRUE(SlideIsUp());
    EXPECT_TRUE(BoardKeypadBacklightOn());
    EXPECT_TRUE(Logged("sendSlideEvent: Not boot event handler is ready yet, thus skipped\n"));
  });
}

}  // namespace
