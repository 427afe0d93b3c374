// Tests of the touch device, driven through the board: the input script
// puts the pen on the panel, moves and lifts it in virtual time, the kit's
// touch driver reports pen-down and pen-up, "PointUI" polls every 10 ms
// (10 ticks of 1/1024 s), and the trace is what reaches the window core's
// key slot on "Orvel" ("<ms> <event> (x,y) <flags>"). The stand-in of the
// window core there takes each move, as the window manager does.
//
// Scripts cover the tap, the resting finger's ticks 5, 10 and 50, 17
// against 18 pixels of movement, double press, flick, and the touches that
// give no event at all (a key held, a full "Orvel" queue, the touch lock).
#include <algorithm>
#include <cstring>

#include "BootMgr.h"
#include "DevKeypad.h"
#include "DevLCDCursor.h"
#include "DevTouch.h"
#include "InputTestSupport.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "board/BoardTouch.h"

namespace {

using inputtest::ClearTrace;
using inputtest::KeypadLines;
using inputtest::Logged;
using inputtest::PumpUntil;
using inputtest::RunOrvel;
using inputtest::Script;
using inputtest::StartDevices;
using inputtest::Trace;
using Lines = std::vector<std::string>;

struct TouchCase {
  const char* name;
  const char* script;
  Lines trace;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

const TouchCase kTouchCases[] = {
    {"TapShorterThanFiveTicksStillActivates",
     "1000 tap 100 150 30\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1029 EV_TOUCH_UI_ACTIVATED (100,150)", "1029 EV_TOUCH_RELEASED (100,150)"}},
    {"RestingFingerGivesTicksFiveTenAndFiftyOnce",
     "1000 touch 100 150\n1600 lift\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1097 EV_TOUCH_HALF_LONGPRESSED (100,150) halflong",
      "1488 EV_TOUCH_LONGPRESSED (100,150) long halflong",
      "1599 EV_TOUCH_RELEASED (100,150) long halflong"}},
    {"SeventeenPixelsAreNoMove",
     "1000 touch 100 150\n1100 move 117 150\n1200 lift\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1097 EV_TOUCH_HALF_LONGPRESSED (100,150) halflong",
      "1199 EV_TOUCH_RELEASED (117,150) halflong"}},
    {"EighteenPixelsMoveAndNoLongPressFollows",
     "1000 touch 100 150\n1100 move 118 150\n1110 move 130 150\n1600 lift\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1097 EV_TOUCH_HALF_LONGPRESSED (100,150) halflong",
      "1107 EV_TOUCH_MOVE (118,150) moved halflong", "1117 EV_TOUCH_MOVE (130,150) moved halflong",
      "1599 EV_TOUCH_RELEASED (130,150) moved halflong"}},
    {"EighteenPixelsVerticallyMoveToo",
     "1000 touch 100 150\n1020 move 100 168\n1080 lift\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1019 EV_TOUCH_MOVE (100,168) moved", "1079 EV_TOUCH_RELEASED (100,168) moved flick"}},
    {"DoublePressEndsAtTheSecondPenDownAndAThirdIsOrdinary",
     "1000 tap 100 150 50\n1300 tap 110 160 50\n1600 tap 110 160 50\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1049 EV_TOUCH_RELEASED (100,150)",
      "1299 EV_TOUCH_DB_PRESSED (110,160) double", "1299 EV_TOUCH_RELEASED (110,160) double",
      "1599 EV_TOUCH_IND (110,160)", "1599 EV_TOUCH_PRESSED (110,160)",
      "1648 EV_TOUCH_UI_ACTIVATED (110,160)", "1649 EV_TOUCH_RELEASED (110,160)"}},
    {"PressesThirtyPixelsApartAreTwoSinglePresses",
     "1000 tap 100 150 20\n1250 tap 130 150 20\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1019 EV_TOUCH_UI_ACTIVATED (100,150)", "1019 EV_TOUCH_RELEASED (100,150)",
      "1250 EV_TOUCH_IND (130,150)", "1250 EV_TOUCH_PRESSED (130,150)",
      "1269 EV_TOUCH_UI_ACTIVATED (130,150)", "1269 EV_TOUCH_RELEASED (130,150)"}},
    {"PressesFarApartInTimeAreTwoSinglePresses",
     "1000 tap 100 150 20\n1375 tap 100 150 20\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1019 EV_TOUCH_UI_ACTIVATED (100,150)", "1019 EV_TOUCH_RELEASED (100,150)",
      "1375 EV_TOUCH_IND (100,150)", "1375 EV_TOUCH_PRESSED (100,150)",
      "1394 EV_TOUCH_UI_ACTIVATED (100,150)", "1394 EV_TOUCH_RELEASED (100,150)"}},
    {"QuickMoveReleasedWithinFourHundredMsIsAFlick",
     "1000 touch 100 150\n1050 move 100 200\n1100 lift\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1058 EV_TOUCH_MOVE (100,200) moved",
      "1099 EV_TOUCH_RELEASED (100,200) moved flick"}},
    {"SlowMoveIsNoFlick",
     "1000 touch 100 150\n1050 move 100 200\n1500 lift\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1058 EV_TOUCH_MOVE (100,200) moved",
      "1500 EV_TOUCH_RELEASED (100,200) moved"}},
    {"PressAfterAFlickIsNeverTheSecondOfADoublePress",
     "1000 touch 100 150\n1050 move 100 200\n1100 lift\n1250 tap 100 155 20\n",
     {"1000 EV_TOUCH_IND (100,150)", "1000 EV_TOUCH_PRESSED (100,150)",
      "1048 EV_TOUCH_UI_ACTIVATED (100,150)", "1058 EV_TOUCH_MOVE (100,200) moved",
      "1099 EV_TOUCH_RELEASED (100,200) moved flick", "1250 EV_TOUCH_IND (100,155)",
      "1250 EV_TOUCH_PRESSED (100,155)", "1269 EV_TOUCH_UI_ACTIVATED (100,155)",
      "1269 EV_TOUCH_RELEASED (100,155)"}},
};

class TouchScript : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchScript, TraceAtTheWindowCore) {
  const TouchCase& c = GetParam();
  Lines trace;
  RunOrvel([&] {
    StartDevices();
    Script(c.script);
    PumpUntil(2500);
    trace = Trace();
  });
  EXPECT_EQ(c.trace, trace);
}

INSTANTIATE_TEST_SUITE_P(Touch, TouchScript, ::testing::ValuesIn(kTouchCases),
                         [](const ::testing::TestParamInfo<TouchCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Touches that give no event --------------------------------------------------------------

// While a key is held a touch gives no event, its release included.
TEST(DevTouch, TouchWhileAKeyIsHeldGivesNothing) {
  Lines touches;
  RunOrvel([&] {
    StartDevices();
    Script("1000 down VOLUP\n1100 tap 100 150 200\n1500 up VOLUP\n");
    PumpUntil(2000);
    for (const std::string& l : Trace())
      if (l.find("EV_TOUCH") != std::string::npos) touches.push_back(l);
  });
  EXPECT_TRUE(touches.empty()) << touches.size() << " touch events";
}

// With 50 messages waiting for "Orvel" a new touch is not started.
TEST(DevTouch, FiftyMessagesQueuedForOrvelRefuseTheTouch) {
  Lines touches;
  RunOrvel([&] {
    StartDevices();
    const HTask orvel = OsGetCurrentTask();
    WmEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.any.type = EV_ANYTYPE - 1;  // an event nobody traces
    ev.any.hDestEventHandler = WmGetEventHandlerByName("BootMgr");
    for (int i = 0; i < 50; ++i)
      TASK_ASSERT(ASSERT_TRUE(OsSendMessage(orvel, reinterpret_cast<OsMessage*>(&ev))));
    Script("1000 tap 100 150 100\n");
    OsSleep(1500);  // "Orvel" takes nothing meanwhile
    EXPECT_FALSE(DevTouchIsOn());
    PumpUntil(2000);
    for (const std::string& l : Trace())
      if (l.find("EV_TOUCH") != std::string::npos) touches.push_back(l);
  });
  EXPECT_TRUE(touches.empty()) << touches.size() << " touch events";
}

// A pen-down whose position cannot be read is pressed only once a read
// gives one, one polling period later or more; until then nothing is sent,
// and a touch whose reads all fail sends nothing at all, its release
// included. Without the retry the press would land on the previous touch's
// last point.
struct UnreadableCase {
  const char* name;
  int failedReads;
  Lines trace;  // of the second touch
  bool errorLogged;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

const UnreadableCase kUnreadableCases[] = {
    {"OneFailedReadPressesAPeriodLater",
     1,
     {"1509 EV_TOUCH_IND (100,150)", "1509 EV_TOUCH_PRESSED (100,150)",
      "1558 EV_TOUCH_UI_ACTIVATED (100,150)", "1599 EV_TOUCH_RELEASED (100,150)"},
     false},
    {"NoReadablePositionSendsNothing", 1000, {}, true},
};

class DevTouchUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(DevTouchUnreadable, PenDownWaitsForAReadablePosition) {
  const UnreadableCase& c = GetParam();
  Lines trace;
  bool errorLogged = false;
  RunOrvel([&] {
    StartDevices();
    Script("1000 tap 10 20 30\n1500 touch 100 150\n1600 lift\n");
    PumpUntil(1400);
    ClearTrace();
    BoardTouchFailReads(c.failedReads);
    PumpUntil(2500);
    trace = Trace();
    errorLogged = Logged("__DevTouchReadDataPollingProc: Error Data...!!\n");
  });
  EXPECT_EQ(c.trace, trace);
  EXPECT_EQ(c.errorLogged, errorLogged);
}

INSTANTIATE_TEST_SUITE_P(Reads, DevTouchUnreadable, ::testing::ValuesIn(kUnreadableCases),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) {
                           return std::string(info.param.name);
                         });

// With the touch lock set a pen-down is ignored; its pen-up still reaches
// "PointUI", which drops it (no press was accepted).
TEST(DevTouch, TouchLockIgnoresThePenDown) {
  Lines touches;
  RunOrvel([&] {
    StartDevices();
    DevTouchSetLockStatus(TRUE);
    Script("1000 tap 100 150 100\n");
    PumpUntil(2000);
    for (const std::string& l : Trace())
      if (l.find("EV_TOUCH") != std::string::npos) touches.push_back(l);
    EXPECT_TRUE(Logged("OemPointPadTouched: EV_TOUCH_IND skipped, Hold Key Lock Status\n"));
    EXPECT_TRUE(Logged("OemPointPadReleased: EV_TOUCH_RELEASED Sended\n"));
    EXPECT_TRUE(
        Logged("__DevTouchProcessEvent: EV_TOUCH_RELEASED skip....bDbpressed(0), bPressed(0)\n"));
  });
  EXPECT_TRUE(touches.empty());
}

// The display's sleep locks the panel: a touch on a sleeping phone starts
// nothing; waking it unlocks the panel again.
TEST(DevTouch, SleepLocksThePanelAndWakeUnlocksIt) {
  BOOL lockedAsleep = FALSE, lockedAwake = TRUE;
  Lines touches;
  RunOrvel([&] {
    inputtest::Setup s;
    s.sleepSeconds = 10;
    s.dimSeconds = 5;
    StartDevices(s);
    Script("25000 tap 100 150 50\n");  // asleep from 21 s (15 s first period, 5 s dim)
    PumpUntil(24000);
    lockedAsleep = DevTouchGetLockStatus();
    PumpUntil(26000);
    for (const std::string& l : Trace())
      if (l.find("EV_TOUCH") != std::string::npos) touches.push_back(l);
    BmSetAwake(BM_CPU_APP, TRUE);
    lockedAwake = DevTouchGetLockStatus();
  });
  EXPECT_TRUE(lockedAsleep);
  EXPECT_FALSE(lockedAwake);
  EXPECT_TRUE(touches.empty());
}

// Moves are throttled: while the window manager has not taken the last
// move, the next ones only move the cursor.
TEST(DevTouch, AMoveNotYetTakenHoldsBackTheNext) {
  Lines moves;
  int outstanding = -1;
  RunOrvel([&] {
    StartDevices();
    inputtest::AcknowledgeMoves(false);
    Script("1000 touch 100 150\n1100 move 130 150\n1150 move 160 150\n1200 move 190 150\n");
    PumpUntil(1250);
    outstanding = DevPointPadGetMoveCount();
    moves = inputtest::TraceOf("EV_TOUCH_MOVE");
    EXPECT_EQ(190, CursorGetPosX());  // the cursor follows the finger regardless
    DevPointPadSetMoveCount(-1);      // the window manager takes it now
    Script("1300 move 200 150\n1400 lift\n");
    PumpUntil(1500);
    moves = inputtest::TraceOf("EV_TOUCH_MOVE");
  });
  EXPECT_EQ(1, outstanding);
  ASSERT_EQ(2u, moves.size());
  EXPECT_NE(std::string::npos, moves[0].find("(130,150)"));
  EXPECT_NE(std::string::npos, moves[1].find("(200,150)"));
}

// ---- State details -----------------------------------------------------------------------------

// The touch event carries the start, previous and current points and the
// last movement, with the flags two bits each.
TEST(DevTouch, MoveEventCarriesStartPreviousAndMovement) {
  std::vector<WmEvent> events;
  RunOrvel([&] {
    StartDevices();
    Script("1000 touch 100 150\n1100 move 125 140\n1200 lift\n");
    PumpUntil(1300);
    events = inputtest::TracedEvents();
  });
  auto it = std::find_if(events.begin(), events.end(),
                         [](const WmEvent& e) { return e.any.type == EV_TOUCH_MOVE; });
  ASSERT_NE(events.end(), it);
  const WmTouchEvent& t = it->touch;
  EXPECT_EQ(1, t.hDestEventHandler);  // "BootMgr", the first live handler
  EXPECT_EQ(0, t.hDestWindow);
  EXPECT_EQ(0, t.screen);
  EXPECT_EQ(125, t.rectX);
  EXPECT_EQ(140, t.rectY);
  EXPECT_EQ(100, t.startX);
  EXPECT_EQ(150, t.startY);
  EXPECT_EQ(100, t.prevX);
  EXPECT_EQ(150, t.prevY);
  EXPECT_EQ(25, t.moveW);
  EXPECT_EQ(-10, t.moveH);
  UINT16 flags = 0;
  std::memcpy(&flags, reinterpret_cast<const UINT8*>(&t.moveH) + sizeof(t.moveH), sizeof flags);
  // bPressed (bits 0-1), bMoved (2-3) and bHalfLongPress (10-11) set.
  EXPECT_EQ(0x0405, flags);
}

// A reading equal to the current point leaves the previous point and the
// movement as they are.
TEST(DevTouch, UnchangedPositionKeepsPreviousPointAndMovement) {
  RunOrvel([&] {
    StartDevices();
    Script("1000 touch 100 150\n1100 move 110 150\n");
    PumpUntil(1200);
    const DevTouchPosition prev = DevFingerInfo.Prev;
    const INT32 moveW = DevFingerInfo.iMoveW;
    __DevTouchGetPosition();
    EXPECT_EQ(100u, prev.PosX);
    EXPECT_EQ(prev.PosX, DevFingerInfo.Prev.PosX);
    EXPECT_EQ(moveW, DevFingerInfo.iMoveW);
    EXPECT_EQ(10, moveW);
    Script("1300 lift\n");
    PumpUntil(1400);
  });
}

// ---- Configuration and the pointing layer ----------------------------------------------------

TEST(DevTouch, BoundsComeFromMillimetresAtThePanelsDensity) {
  EXPECT_EQ(18u, DevTouchMmToPixels(3.0));
  EXPECT_EQ(30u, DevTouchMmToPixels(5.0));
  EXPECT_EQ(0u, DevTouchMmToPixels(0.1));
  RunOrvel([&] {
    StartDevices();
    EXPECT_EQ(10u, DevTouchConfig.iPollingTime);
    EXPECT_EQ(18u, DevTouchConfig.iMoveBounds);
    EXPECT_EQ(330u, DevTouchConfig.iDoublePressTime);
    EXPECT_EQ(30u, DevTouchConfig.iDoublePressBounds);
    EXPECT_EQ(50u, DevTouchConfig.iLongPressConfirmCount);
    EXPECT_EQ(18u, DevTouchConfig.iLongPressBounds);
    EXPECT_EQ(5u, DevTouchConfig.iUIActivateConfirmCount);
    EXPECT_EQ(0u, DevTouchConfig.iMoveUnit);
    EXPECT_EQ(400u, DevTouchConfig.iFlickLimitTime);
    EXPECT_EQ(10u, DevTouchConfig.iHalfLongPressConfirmCount);
  });
}

TEST(DevTouch, BoundsCanBeSetAndRestored) {
  RunOrvel([&] {
    StartDevices();
    UINT32 b = 0;
    DevPointPadSetSensBounds(40);
    DevPointPadGetSensBounds(&b);
    EXPECT_EQ(40u, b);
    DevPointPadReSetSensBounds();
    DevPointPadGetSensBounds(&b);
    EXPECT_EQ(18u, b);
    _DevPointPadSetDBPressBounds(50, "Caller.cpp", 7);
    DevPointPadGetDBPressBounds(&b);
    EXPECT_EQ(50u, b);
    EXPECT_STREQ("Caller.cpp", DevTouchConfig.pszFileNameDBPressBoundsSet);
    EXPECT_EQ(7, DevTouchConfig.nLineDBPressBoundsSet);
    DevPointPadReSetDBPressBounds();
    DevPointPadGetDBPressBounds(&b);
    EXPECT_EQ(30u, b);
    EXPECT_TRUE(
        Logged("DevPointPadSetDBPressBounds: set double press bounds (50), (Caller.cpp), (7)\n"));
    EXPECT_TRUE(
        Logged("DevPointPadReSetDBPressBounds: touch double press bounds Reset.. value(30)\n"));
  });
}

TEST(DevTouch, PointingPadCallsWithoutEffectAnswerTheirFixedValues) {
  int v = -1;
  DevPointPadGetPressTimeout(&v);
  EXPECT_EQ(50, v);
  DevPointPadGetLongPressTimeout(&v);
  EXPECT_EQ(500, v);
  v = -1;
  DevPointPadGetDoublePressTimeout(&v);
  DevPointPadGetDoublePressBounds(&v);
  EXPECT_EQ(-1, v);  // those getters write nothing
  EXPECT_EQ(0, DevPointPadEnableSaveDisgardedMovePoint(TRUE));
  EXPECT_EQ(0, DevPointPadResetDisgardedMoveCount());
  EXPECT_EQ(0, DevPointPadGetDisgardedMovePoint(0, &v, &v));
  EXPECT_EQ(0, DevPointPadGetDisgardedMoveCount());
  EXPECT_TRUE(OemPointPadMove());
  EXPECT_FALSE(OemPointPadIsPressed());
}

TEST(DevTouch, DeviceTableHoldsFiveRowsAndKeepsNamesTerminated) {
  PointCreate();
  EXPECT_TRUE(PointRegisterDevice(POINT_DEV_CMD_KEY, "A_NAME_LONGER_THAN_FIFTEEN", nullptr));
  EXPECT_STREQ("A_NAME_LONGER_T", PointEventTbl[0].szDevName);
  EXPECT_TRUE(PointRegisterDevice(POINT_DEV_CMD_CURSOR, nullptr, nullptr));
  EXPECT_STREQ(pszNullDev, PointEventTbl[1].szDevName);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PointRegisterDevice(10 + i, "dev", nullptr));
  EXPECT_FALSE(PointRegisterDevice(20, "full", nullptr));
  EXPECT_FALSE(PointUnregisterDevice(99));
  EXPECT_TRUE(PointUnregisterDevice(POINT_DEV_CMD_CURSOR));
  EXPECT_EQ(POINT_DEV_CMD_INVALID, PointEventTbl[1].iDev);
  EXPECT_STREQ("", PointEventTbl[1].szDevName);
  EXPECT_TRUE(PointRegisterDevice(20, "again", nullptr));  // the freed row is taken
  EXPECT_EQ(20, PointEventTbl[1].iDev);
}

// A command for a device nobody registered is logged and dropped.
TEST(DevTouch, UnknownDeviceCommandIsLoggedAndDropped) {
  RunOrvel([&] {
    StartDevices();
    OsMessage msg;
    std::memset(&msg, 0, sizeof msg);
    PointDevCmdMsg cmd;
    std::memset(&cmd, 0, sizeof cmd);
    cmd.cmdType = POINT_DEV_CMD_CURSOR;
    std::memcpy(&msg, &cmd, sizeof cmd);
    TASK_ASSERT(ASSERT_TRUE(OsSendMessage(OsGetTaskByName(POINT_UI_TASK_NAME), &msg)));
    inputtest::PumpFor(10);
    EXPECT_TRUE(Logged("PointUiTask:Unknown Evnet(0x3)\n"));
  });
}

// Without "PointUI" the indications answer FALSE and post nothing.
TEST(DevTouch, IndicationsWithoutThePointUiTaskAnswerFalse) {
  RunOrvel([&] {
    inputtest::Setup s;
    s.touch = false;
    StartDevices(s);
    EXPECT_FALSE(OemPointPadTouched());
    EXPECT_TRUE(DevTouchIsOn());  // the pen state is kept all the same
    EXPECT_FALSE(OemPointPadReleased());
    EXPECT_FALSE(DevTouchIsOn());
  });
}

// Simulated input sends the gestures it names.
TEST(DevTouch, SimulatedInputSendsItsGestures) {
  Lines trace;
  RunOrvel([&] {
    StartDevices();
    const int seq[][3] = {{EV_TOUCH_IND, 50, 60},         {EV_TOUCH_PRESSED, 50, 60},
                          {EV_TOUCH_MOVE, 80, 60},        {EV_TOUCH_MOVE, 90, 60},
                          {EV_TOUCH_LONGPRESSED, 90, 60}, {EV_TOUCH_RELEASED, 90, 60}};
    for (const auto& s : seq) {
      PointDevCmdMsg m;
      std::memset(&m, 0, sizeof m);
      m.cmdType = POINT_DEV_CMD_PAD;
      m.param1 = s[0];
      m.x = s[1];
      m.y = s[2];
      DevSimulTouchConvert(&m);
      inputtest::PumpFor(10);
    }
    trace = Trace();
  });
  ASSERT_EQ(6u, trace.size());
  EXPECT_NE(std::string::npos, trace[0].find("EV_TOUCH_IND (50,60)"));
  EXPECT_NE(std::string::npos, trace[1].find("EV_TOUCH_PRESSED (50,60)"));
  EXPECT_NE(std::string::npos, trace[2].find("EV_TOUCH_UI_ACTIVATED (50,60)"));
  EXPECT_NE(std::string::npos, trace[3].find("EV_TOUCH_MOVE (80,60) moved"));
  EXPECT_NE(std::string::npos, trace[4].find("EV_TOUCH_MOVE (90,60) moved"));
  EXPECT_NE(std::string::npos, trace[5].find("EV_TOUCH_RELEASED (90,60) moved"));  // no long press
}

// The calibration in NV reaches the kit driver; a saved one is written
// and applied.
TEST(DevTouch, CalibrationFromNvReachesTheDriver) {
  std::vector<std::string> calls;
  std::vector<int> cal;
  RunOrvel([&] {
    StartDevices();
    _NvTestOverrideInt(NV_SI_TOUCH_CAL_AVG_LEFT, 300);
    _NvTestOverrideInt(NV_SI_TOUCH_CAL_AVG_RIGHT, 3885);
    _NvTestOverrideInt(NV_SI_TOUCH_CAL_AVG_TOP, 250);
    _NvTestOverrideInt(NV_SI_TOUCH_CAL_AVG_BOTTOM, 3759);
    DevTouchSetCalPosition();
    cal = BoardTouchCalibration();
    DevResetTouchSetCalPosition();
    calls = BoardTouchCalls();
  });
  EXPECT_EQ((std::vector<int>{300, 3885, 250, 3759}), cal);
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "tsp cal 300 3885 250 3759"));
  EXPECT_EQ("tsp cal reset", calls.back());
}

}  // namespace
