// Tests of the LCD device's display state and light: the brightness policy
// as one table of situations (power state, wake-up status, flip, battery
// level and charging, video call, key and hold locks, incoming-call popup,
// camera or media player, awake or asleep, cover with a low battery) with
// the backlight level each leaves on the panel; the on flags; the
// component's table; the refresh broadcast; orientation and the cover's
// soft-icon area.
#include <string>
#include <vector>

#include "BootMgr.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "LcdTestSupport.h"
#include "OemDevLCD.h"
#include "panel/Panel.h"

namespace {

using lcdtest::BootLcd;

// The defaults describe an awake phone with an open flip, a 60 battery, no charger and no locks,
// so each row states just what differs. A row that leaves level at 5 expects the panel to stay as
// it was before the call.
struct Situation {
  const char* name;
  LcdType type = LCD_MAIN;
  int brightness = 80;
  bool mainOn = true;
  BmCmdType wakeup = BM_COMMAND_LCD_ON;
  bool flipOpen = true;
  int battLevel = 60;
  int charge = PSV_BATT_NOT_CHARGING;
  bool videoCall = false;
  int keyLock = KEY_UNLOCK;
  int holdLock = KEY_UNLOCK;
  bool popup = false;
  bool camOrMp = false;
  bool awake = true;
  // The backlight level left on the panel (it starts at 5), and a line the
  // device logs.
  int level = 5;
  // Matched as a substring of the logged messages; an empty string skips the check.
  const char* line = "";
};

// Starts each row from fresh defaults, so nothing set for the previous row leaks into the next
// one.
Situation S(const char* name) {
  Situation s;
  s.name = name;
  return s;
}

std::vector<Situation> Situations() {
  std::vector<Situation> v;
  Situation s = S("Normal80Sets8");
  s.level = 8;
  s.line = "setting LCD [0] brightness to 80";
  v.push_back(s);
  // The low-battery limit lies between this row and the next: at 15 the requested 80 is cut to 30,
  // which is panel level 3, while at 16 it stays 80, level 8. Charging or a video call lifts the
  // cut.
  s = S("Battery15Gives30");
  s.battLevel = 15;
  s.level = 3;
  s.line = "setting LCD [0] brightness to 30";
  v.push_back(s);
  s = S("Battery16Keeps80");
  s.battLevel = 16;
  s.level = 8;
  v.push_back(s);
  s = S("Battery15ChargingKeeps80");
  s.battLevel = 15;
  s.charge = PSV_BATT_CHARGING;
  s.level = 8;
  v.push_back(s);
  s = S("Battery15VideoCallKeeps80");
  s.battLevel = 15;
  s.videoCall = true;
  s.level = 8;
  v.push_back(s);
  // The 30 is a ceiling, not a fixed value: a request of 20 is already below it and gives level 2.
  s = S("Battery15Brightness20Kept");
  s.battLevel = 15;
  s.brightness = 20;
  s.level = 2;
  v.push_back(s);
  // The panel level is the brightness divided by 10 with the remainder dropped, so 95 gives 9 and
  // not 10.
  s = S("Brightness95SetsLevel9");
  s.brightness = 95;
  s.level = 9;
  v.push_back(s);
  s = S("FlipClosedRefused");
  s.flipOpen = false;
  s.line = "LcdSetBrightness: LCD brightness control is disabled because flip is closed\n";
  v.push_back(s);
  // Zero passes the closed-flip check that refuses 80 in the row above, so the light can still be
  // put out.
  s = S("FlipClosedZeroAllowed");
  s.flipOpen = false;
  s.brightness = 0;
  s.level = 0;
  v.push_back(s);
  // The hold lock alone cuts 80 to 30. The next three rows each add one condition (key lock,
  // popup, camera or player) that cancels the cut.
  s = S("HoldLockGives30");
  s.holdLock = KEY_LOCK;
  s.level = 3;
  v.push_back(s);
  s = S("HoldLockAndKeyLockKeeps80");
  s.holdLock = KEY_LOCK;
  s.keyLock = KEY_LOCK;
  s.level = 8;
  v.push_back(s);
  s = S("HoldLockWithPopupKeeps80");
  s.holdLock = KEY_LOCK;
  s.popup = true;
  s.level = 8;
  v.push_back(s);
  s = S("HoldLockWithCameraKeeps80");
  s.holdLock = KEY_LOCK;
  s.camOrMp = true;
  s.level = 8;
  v.push_back(s);
  s = S("MainOffIsNotReady");
  s.mainOn = false;
  s.line = "LcdSetBrightness: LCD is not ready\n";
  v.push_back(s);
  // The on flag is off as in the row above, but this wake-up status lets the request through, so
  // the level becomes 8.
  s = S("MainOffWakeupStatus4Allowed");
  s.mainOn = false;
  s.wakeup = BM_COMMAND_LCD_OFF;
  s.level = 8;
  v.push_back(s);
  s = S("AsleepIsRefused");
  s.awake = false;
  s.line = "You are trying to call LcdSetBrightness[80] when phone is in sleep.\n";
  v.push_back(s);
  // This row is asleep too, yet it expects the dimming line and not the sleep refusal. The level
  // read back stays 5.
  s = S("CoverWithLowBatteryLimitedTo50");
  s.type = LCD_COVER;
  s.awake = false;
  s.battLevel = 0;
  s.line = "LcdSetBrightness: LCD Cover dimming level is changed [50]\n";
  v.push_back(s);
  return v;
}

// GoogleTest finds this overload by argument lookup and prints the row's name in failures instead
// of its raw bytes.
void PrintTo(const Situation& s, std::ostream* os) { *os << s.name; }

// The neighbours of this situation, read by the device through its port.
const Situation* gNow = nullptr;
// Lambdas that capture nothing convert to plain function pointers, so they reach the current row
// through gNow, which must be set before the device calls them. The entries are matched by
// position; keep them in the order of the struct's members.
const LcdNeighbourPort kNeighbours = {
    nullptr,
    [] { return gNow->camOrMp ? TRUE : FALSE; },
    [] { return gNow->videoCall ? TRUE : FALSE; },
    [] { return gNow->keyLock; },
    [] { return gNow->holdLock; },
    [] { return gNow->flipOpen ? TRUE : FALSE; },
    nullptr,
};

class DevLcdBrightnessPolicy : public ::testing::TestWithParam<Situation> {};

TEST_P(DevLcdBrightnessPolicy, LeavesTheExpectedBacklightLevel) {
  const Situation& s = GetParam();
  int level = -1;
  std::vector<std::string> lines;
  RunInKernel([&] {
    BootLcd();
    gNow = &s;
    _LcdSetNeighbourPort(&kNeighbours);
    _BmSetIncomingCallScreenSeam([] { return gNow->popup ? TRUE : FALSE; });
    // The phone status answers its own battery level once it is running.
    SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
    PhsSetStatus(PS_BATTLEVEL, s.battLevel);
    PhsSetStatus(PS_BATTCHARGE, s.charge);
    LcdSetStatus(LCD_MAIN, s.mainOn ? TRUE : FALSE);
    BmSetWakeupStatus(s.wakeup);
    bootMgr.powerSaveInfo[BM_CPU_APP].bSleepMode = s.awake ? FALSE : TRUE;
    // No accepted row ends at 5 (they give 0, 2, 3, 8 or 9), so a 5 afterwards means the panel was
    // left alone.
    PanelSetBacklight(5);
    // Drops the lines logged by the start-up and the setup above, so the search below sees just
    // those of the tested call.
    capture::Reset();
    LcdSetBrightnessEx(s.type, s.brightness, "Caller.cpp", 12);
    level = PanelGetBacklight();
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_LCD)) lines.push_back(l.message);
    // Uninstalls the hooks that read gNow, so later tests don't get this row's answers.
    _LcdSetNeighbourPort(nullptr);
    _BmSetIncomingCallScreenSeam(nullptr);
  });
  EXPECT_EQ(s.level, level);
  if (*s.line != 0) {
    bool found = false;
    for (const std::string& l : lines) found |= l.find(s.line) != std::string::npos;
    EXPECT_TRUE(found) << "no line with \"" << s.line << "\"";
  }
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, DevLcdBrightnessPolicy, ::testing::ValuesIn(Situations()),
                         [](const ::testing::TestParamInfo<Situation>& i) { return i.param.name; });

// The report policy lets the call go on after the failed check; the level still being 5 shows that
// 101, one past the range, never reached the panel.
TEST(DevLcdLight, ABrightnessOutside0To100IsReportedAndChangesNothing) {
  capture::ExpectReports(ASSERTION_ASSERT, "!( brightness < 0 || brightness > 100 )");
  int level = -1;
  RunInKernel([&] {
    BootLcd();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    PanelSetBacklight(5);
    LcdSetBrightness(LCD_MAIN, 101);
    level = PanelGetBacklight();
  });
  EXPECT_EQ(5, level);
}

// The cover's flag ignores LcdSetStatus and follows LcdSetBacklight, while the main display's flag
// follows LcdSetStatus.
TEST(DevLcdLight, StatusFlagsAndTheCoversBacklightRecord) {
  RunInKernel([] {
    BootLcd();
    EXPECT_TRUE(LcdGetStatus(LCD_MAIN));
    EXPECT_FALSE(LcdGetStatus(LCD_COVER));
    LcdSetStatus(LCD_MAIN, FALSE);
    EXPECT_FALSE(LcdGetStatus(LCD_MAIN));
    LcdSetStatus(LCD_COVER, TRUE);  // written only by the cover's backlight
    EXPECT_FALSE(LcdGetStatus(LCD_COVER));
    LcdSetBacklight(LCD_COVER, TRUE);
    EXPECT_TRUE(LcdGetStatus(LCD_COVER));
  });
}

TEST(DevLcdLight, TheComponentTableHoldsTheFourOperations) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(LcdDispatch(DLL_CREATE, 0, 0, nullptr)));
    const EDevLCD* t = static_cast<const EDevLCD*>(SysGetInterface(CID_LCD));
    // Must come before the table is read, since the lines below dereference t.
    TASK_ASSERT(ASSERT_NE(nullptr, t));
    EXPECT_EQ(&LcdSetBacklightEx, t->SetBacklight);
    EXPECT_EQ(&LcdSetBrightnessEx, t->SetBrightness);
    EXPECT_EQ(&LcdSetIcon, t->SetIcon);
    EXPECT_EQ(&LcdTurnOff, t->TurnOff);
    EXPECT_TRUE(t->TurnOff(LCD_COVER));
  });
}

// With reports returning, both calls run in one test: the main display breaks the first expected
// condition, and type 5, neither display, is answered with FALSE.
TEST(DevLcdLight, TurningTheMainDisplayOffIsRefusedByThePort) {
  capture::ExpectReports(ASSERTION_REQUIRE, "type == LCD_COVER");
  capture::ExpectReports(ASSERTION_REQUIRE, "type == LCD_MAIN || type == LCD_COVER");
  RunInKernel([] {
    BootLcd();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    capture::Reset();
    LcdTurnOff(LCD_MAIN);
    EXPECT_EQ(1u, capture::Reports().size());
    EXPECT_FALSE(LcdTurnOff(LcdType(5)));
  });
}

// One call is made awake and one asleep, so the single recorded code proves the second sent
// nothing. Events are drained before the trace is read, so a second broadcast would show up.
TEST(DevLcdLight, RefreshIsBroadcastOnlyWhileAwake) {
  devtest::NotifyTrace trace;
  RunInKernel([&] {
    BootLcd();
    devtest::ListenAsMainHandler(&trace);
    OemLcdRefreshInd();
    bootMgr.powerSaveInfo[BM_CPU_APP].bSleepMode = TRUE;
    OemLcdRefreshInd();
    devtest::DrainEvents();
  });
  EXPECT_EQ((std::vector<std::string>{"78:0"}), trace.Codes());
}

TEST(DevLcdLight, OrientationSoftIconAreaAndFixedAnswers) {
  RunInKernel([] {
    BootLcd();
    EXPECT_TRUE(OemLcdSetHorizontal());
    EXPECT_TRUE(OemMainLcdIsHorizontal());
    EXPECT_TRUE(OemLcdSetVerticalUpsideDown());
    EXPECT_FALSE(OemMainLcdIsHorizontal());
    EXPECT_TRUE(OemLcdSetHorizontalReverse());
    EXPECT_TRUE(OemMainLcdIsHorizontal());
    EXPECT_TRUE(OemLcdSetVertical());
    EXPECT_FALSE(OemMainLcdIsHorizontal());
    DevLcdSetSoftIconArea(SCREEN_1, 14);
    DevLcdSetSoftIconArea(SCREEN_0, 99);  // refused, logged
    EXPECT_EQ(14, DevLcdGetSoftIconArea(SCREEN_1));
    // Both screens answer 14 although it was set for SCREEN_1: the getter doesn't tell them apart,
    // and the refused 99 left no trace.
    EXPECT_EQ(14, DevLcdGetSoftIconArea(SCREEN_0));
    EXPECT_TRUE(LcdSetDirectMode(LCD_COVER, 1));
    EXPECT_TRUE(_LcdGetDirectMode());
    EXPECT_TRUE(LcdSetDualBacklightMode(TRUE));
    EXPECT_TRUE(LcdIsBacklightMode());
    EXPECT_EQ(0x8000, LcdGetBgColor(LCD_MAIN));
    // The answer is 0x8000 whatever happens to the 5 passed in.
    EXPECT_EQ(0x8000, LcdSetFgColor(LCD_MAIN, 5));
    EXPECT_TRUE(LcdSetIcon(SUB_INDI_BATT, SUB_INDI_ICON_ON));
  });
}

// Checks the first and last pixel of the 240 by 320 panel, so a fill that stops short is caught.
TEST(DevLcdLight, ClearScreenFillsTheMainPanel) {
  RunInKernel([] {
    BootLcd();
    EXPECT_TRUE(LcdClearScreen(LCD_MAIN, 0x1234));
  });
  EXPECT_EQ(0x1234, PanelPixel(0, 0));
  EXPECT_EQ(0x1234, PanelPixel(239, 319));
}

}  // namespace
