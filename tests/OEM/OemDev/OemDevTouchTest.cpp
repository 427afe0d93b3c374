// Tests of the OEM touch port: the position read with its three answers
// (read, failed read, pen lifted) and the release it reports back to the
// kit driver.
#include <algorithm>

#include "DevTouch.h"
#include "InputTestSupport.h"
#include "OemDevTouch.h"
#include "board/BoardTouch.h"

namespace {

using inputtest::RunOrvel;
using inputtest::StartDevices;

TEST(OemDevTouch, PositionReadAnswersReadFailedOrLifted) {
  std::vector<std::string> calls;
  RunOrvel([&] {
    inputtest::Setup s;
    s.touch = false;  // the port alone: nobody polls
    StartDevices(s);
    BoardTouchReset();
    TSP_DRV_BindIndications(nullptr, nullptr);
    int x = -1, y = -1;
    BoardTouchDown(10, 20);
    KnSleep(1);  // the driver reports the pen-down
    EXPECT_EQ(OEM_TOUCH_READ_OK, OemDevTouchGetPosition(&x, &y));
    EXPECT_EQ(BOARD_TOUCH_RAW_LEFT + 10 * BOARD_TOUCH_RAW_STEP_X, x);
    EXPECT_EQ(BOARD_TOUCH_RAW_TOP + 20 * BOARD_TOUCH_RAW_STEP_Y, y);
    EXPECT_EQ(10, DevTouchConvertX(x, y));
    EXPECT_EQ(20, DevTouchConvertY(x, y));
    BoardTouchFailReads(1);
    x = y = -1;
    EXPECT_EQ(OEM_TOUCH_READ_FAILED, OemDevTouchGetPosition(&x, &y));
    EXPECT_EQ(-1, x);  // outputs untouched
    BoardTouchUp();
    KnSleep(1);
    // The pen-up was reported already: a read that finds the pen lifted
    // does not report it a second time.
    EXPECT_EQ(OEM_TOUCH_PEN_LIFTED, OemDevTouchGetPosition(&x, &y));
    KnSleep(1);
    calls = BoardTouchCalls();
  });
  EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "tsp up"));
  EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "tsp down"));
}

// Every corner of the screen converts back to itself through the raw
// readings and the built-in calibration.
TEST(OemDevTouch, ScreenPointsSurviveTheRawReading) {
  for (int x : {0, 1, 119, 238, 239})
    for (int y : {0, 1, 160, 318, 319}) {
      const int rx = BOARD_TOUCH_RAW_LEFT + BOARD_TOUCH_RAW_STEP_X * x;
      const int ry = BOARD_TOUCH_RAW_TOP + BOARD_TOUCH_RAW_STEP_Y * y;
      EXPECT_EQ(x, DevTouchConvertX(rx, ry));
      EXPECT_EQ(y, DevTouchConvertY(rx, ry));
    }
  EXPECT_EQ(0, DevTouchConvertX(0, 0));       // below the left edge: clamped
  EXPECT_EQ(239, DevTouchConvertX(9999, 0));  // beyond the right edge
}

}  // namespace
