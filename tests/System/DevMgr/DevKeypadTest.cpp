// Tests of the keypad device, driven through the board: the input script
// moves the keypad's keys and the slide switch in virtual time, the kit's
// keypad driver reports them to the OEM keypad port, and the trace is what
// reaches the window core's key slot on "Orvel" ("<ms> <event> <key>").
//
// Scripts cover the slide filter, the single-key rule, the first key that
// only wakes the display (the end key held then still powering off), six
// queued releases that block new events, the
// long END key that enters the power-off state before its event, the key
// codes of positions 10 and 46, a key position beyond the table, the hold
// switch, and the keypad light's custom time window.
#include <algorithm>

#include "BootMgr.h"
#include "DevFlip.h"
#include "DevKeypad.h"
#include "DeviceTestSupport.h"
#include "DiagMgr.h"
#include "InputTestSupport.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemDevKeypad.h"
#include "TimeMgr.h"
#include "board/BoardGpio.h"
#include "board/BoardKeypad.h"

namespace {

using inputtest::KeypadLines;
using inputtest::Logged;
using inputtest::PumpUntil;
using inputtest::RunOrvel;
using inputtest::Script;
using inputtest::StartDevices;
using inputtest::Trace;
using Lines = std::vector<std::string>;

// Index of the first line containing `text`, -1 when none.
int IndexOf(const Lines& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// ---- Scripts and their traces -------------------------------------------------------------

struct KeyCase {
  const char* name;
  inputtest::Setup setup;
  const char* script;
  UINT32 until;  // ms the run is pumped to
  Lines trace;   // the events that reach the window core
  Lines logged;  // lines the keypad must have logged
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

inputtest::Setup Asleep() {
  inputtest::Setup s;
  s.sleepSeconds = 10;
  s.dimSeconds = 5;
  return s;
}

const KeyCase kKeyCases[] = {
    {"SlideClosedFiltersQwertyKeysAtPressLongPressAndRelease",
     {},
     "1000 down A\n2500 up A\n4000 press VOLUP\n",
     5000,
     {"4048 EV_KEY_PRESSED VK_HP_SIDEUP", "4099 EV_KEY_RELEASED VK_HP_SIDEUP"},
     {"OemKeyPressInd: key is filtered : VK_HP_A(s:0x41,m:0x106)\n",
      "OemKeyLongPressInd: key is filtered : VK_HP_A(s:0x41,m:0x106)\n",
      "OemKeyReleaseInd: key is filtered : VK_HP_A(s:0x41,m:0x106)\n"}},
    {"SlideOpenDeliversQwertyKeys",
     {},
     "500 slide up\n1000 press A\n",
     2000,
     {"500 EV_NOTIFY SLIDE_UP", "1048 EV_KEY_PRESSED VK_HP_A", "1099 EV_KEY_RELEASED VK_HP_A"},
     {}},
    {"SecondKeyWhileTheFirstIsHeldIsDroppedWithItsRelease",
     {},
     "500 slide up\n1000 down 5\n1200 down 6\n1300 up 6\n1400 up 5\n",
     2000,
     {"500 EV_NOTIFY SLIDE_UP", "1048 EV_KEY_PRESSED VK_HP_5", "1399 EV_KEY_RELEASED VK_HP_5"},
     {"OemKeyPressInd:VK_HP_6(s:0x36,m:0x102) key filtered.. bcos previous Press "
      "VK_HP_5(s:0x35,m:0x101) not released\n",
      "OemKeyReleaseInd : key release skipped, onKeyCode VK_HP_5(s:0x35,m:0x101), keyCode "
      "VK_HP_6(s:0x36,m:0x102)\n"}},
    {"FirstKeyOnADarkDisplayOnlyWakesIt",
     Asleep(),
     "500 slide up\n20000 press A\n21000 press A\n",
     22000,
     {"500 EV_NOTIFY SLIDE_UP", "16097 EV_NOTIFY GO_ASLEEP", "20048 EV_NOTIFY AWAKE",
      "21048 EV_KEY_PRESSED VK_HP_A", "21099 EV_KEY_RELEASED VK_HP_A"},
     {"OemKeyPressInd: BackGround Appl is Activated,so LCD wakeup and Key is skipped\n",
      "OemKeyReleaseInd : keyCode VK_HP_A(s:0x41,m:0x106) is skipped\n"}},
    // The power key held: its press only wakes the dark display, but its
    // long press still powers the phone off.
    {"EndKeyHeldOnADarkDisplayWakesItAndStillPowersOff",
     Asleep(),
     "500 slide up\n20000 down END\n21500 up END\n",
     22000,
     {"500 EV_NOTIFY SLIDE_UP", "16097 EV_NOTIFY GO_ASLEEP", "20048 EV_NOTIFY AWAKE",
      "21000 EV_KEY_LONGPRESSED VK_HP_END"},
     {"OemKeyPressInd: BackGround Appl is Activated,so LCD wakeup and Key is skipped\n",
      "OemKeyLongPressInd: VK_HP_END(s:0xD4,m:0x51) woke the display and is held: power off\n",
      "OemKeyReleaseInd : Skip Key Release Processing during power off \n"}},
    {"LongEndKeyEntersThePowerOffStateAndIsSent",
     {},
     "1000 down END\n2500 up END\n",
     3000,
     {"1048 EV_KEY_PRESSED VK_HP_END", "2000 EV_KEY_LONGPRESSED VK_HP_END"},
     {"OemKeyReleaseInd : Skip Key Release Processing during power off \n"}},
    {"PositionsTenAndFortySixBothGiveTheThreeKey",
     {},
     "500 slide up\n1000 press p10\n2000 press p46\n",
     3000,
     {"500 EV_NOTIFY SLIDE_UP", "1048 EV_KEY_PRESSED VK_HP_3", "1099 EV_KEY_RELEASED VK_HP_3",
      "2048 EV_KEY_PRESSED VK_HP_3", "2099 EV_KEY_RELEASED VK_HP_3"},
     {}},
    {"PositionsBeyondTheKeyTableAreIgnored",
     {},
     "1000 press p47\n1200 press p200\n1400 press END\n",
     2000,
     {"1448 EV_KEY_PRESSED VK_HP_END", "1500 EV_KEY_RELEASED VK_HP_END"},
     {"OemKeyEventPost: key position 47 out of the key table, ignored\n",
      "OemKeyEventPost: key position 200 out of the key table, ignored\n"}},
    {"TwoInterruptsOfOneSlideOpeningGiveOneIndication",
     {},
     "500 slide up\n502 slide bounce\n3000 slide down\n",
     4000,
     {"500 EV_NOTIFY SLIDE_UP", "3000 EV_NOTIFY SLIDE_DOWN"},
     {}},
    {"WithoutTheIdleApplicationKeysAreDropped",
     [] {
       inputtest::Setup s;
       s.phoneShell = false;
       return s;
     }(),
     "1000 press VOLUP\n",
     2000,
     {},
     {"OemKeyPressInd: key filtered, PhoneShell is not initialized\n"}},
};

class KeyScript : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyScript, TraceAtTheWindowCore) {
  const KeyCase& c = GetParam();
  Lines trace, lines;
  RunOrvel([&] {
    StartDevices(c.setup);
    Script(c.script);
    PumpUntil(c.until);
    trace = Trace();
    lines = KeypadLines();
  });
  EXPECT_EQ(c.trace, trace);
  for (const std::string& l : c.logged)
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), l)) << "not logged: " << l;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyScript, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Single behaviours ---------------------------------------------------------------------

// The power-off state is entered before the long END's event is sent.
TEST(DevKeypad, LongEndSetsThePowerOffStateBeforeItsEvent) {
  std::vector<capture::DebugLine> lines;
  BOOL powerOff = FALSE;
  RunOrvel([&] {
    StartDevices();
    Script("1000 down END\n2500 up END\n");
    PumpUntil(3000);
    powerOff = _BmIsPowerOffState();
    lines = capture::DebugLines();
  });
  EXPECT_TRUE(powerOff);
  Lines messages;
  for (const auto& l : lines) messages.push_back(l.message);
  const int state = IndexOf(messages, "_BmSetPowerOffState: Set power off status");
  const int sent = IndexOf(messages, "OemKeyLongPressInd: EV_KEY_LONGPRESSED event");
  ASSERT_GE(state, 0);
  ASSERT_GE(sent, 0);
  EXPECT_LT(state, sent);
}

// With six releases queued for "Orvel" (which does not take them yet), a
// seventh key's events are held back; the six pairs arrive in order.
TEST(DevKeypad, SixQueuedReleasesBlockTheNextKey) {
  Lines trace;
  int queuedBefore = -1;
  RunOrvel([&] {
    StartDevices();
    Script(
        "500 slide up\n1000 press 1\n1200 press 2\n1400 press 3\n1600 press 4\n1800 press 5\n"
        "2000 press 6\n2200 press 7\n");
    PumpUntil(900);
    OsSleep(2000);  // "Orvel" takes nothing while the keys go by
    queuedBefore = _WmGetQueuedEventCount(EVQ_KEY);
    PumpUntil(3000);
    trace = inputtest::TraceOf("EV_KEY_PRESSED");
    for (const std::string& l : inputtest::TraceOf("EV_KEY_RELEASED")) trace.push_back(l);
  });
  EXPECT_EQ(6, queuedBefore);
  EXPECT_EQ(12u, trace.size());
  EXPECT_EQ(-1, IndexOf(trace, "VK_HP_7"));
  EXPECT_NE(-1, IndexOf(trace, "EV_KEY_RELEASED VK_HP_6"));
}

TEST(DevKeypad, SixQueuedReleasesLogTheBlockedPress) {
  RunOrvel([&] {
    StartDevices();
    Script(
        "500 slide up\n1000 press 1\n1200 press 2\n1400 press 3\n1600 press 4\n1800 press 5\n"
        "2000 press 6\n2200 press 7\n");
    PumpUntil(900);
    OsSleep(2000);
    EXPECT_TRUE(
        Logged("OemKeyPressInd: EV_KEY_PRESSED event (hDestEventHandler 1, hDestWindow -1) was "
               "blocked.\n"));
    // Clearing the queued key events lets keys through again.
    EXPECT_TRUE(KeyCleanQueuedKeyEvent());
    EXPECT_EQ(0, _WmGetQueuedEventCount(EVQ_KEY));
  });
}

// The hold switch locks on its press (notification 135 to "BootMgr") and
// unlocks on a long press while locked (136); its own key events never
// reach the window core.
TEST(DevKeypad, HoldSwitchLocksAndUnlocksWithNotifications) {
  Lines trace;
  KeyLockStatus afterLock = KEY_UNLOCK, afterUnlock = KEY_LOCK;
  RunOrvel([&] {
    StartDevices();
    Script("1000 press HOLD\n3000 down HOLD\n4500 up HOLD\n");
    PumpUntil(2000);
    afterLock = KeyGetHoldKeyLockStatus();
    PumpUntil(5000);
    afterUnlock = KeyGetHoldKeyLockStatus();
    trace = Trace();
  });
  EXPECT_EQ(KEY_LOCK, afterLock);
  EXPECT_EQ(KEY_UNLOCK, afterUnlock);
  EXPECT_EQ((Lines{"1000 EV_NOTIFY HOLD_KEY_LOCK", "4000 EV_NOTIFY HOLD_KEY_UNLOCK"}), trace);
}

// Key lock on and the display dark: a short END press is swallowed (no
// event at all); held, the long press lights the display dimmed and runs the
// press again, which is then delivered.
TEST(DevKeypad, KeyLockedDarkDisplaySwallowsAShortEndAndALongEndLightsIt) {
  Lines before, all, lines;
  RunOrvel([&] {
    StartDevices(Asleep());
    KeySetLockStatus(KEY_LOCK);
    Script("500 slide up\n20000 press END\n22000 down END\n23500 up END\n");
    PumpUntil(21500);
    before = Trace();
    PumpUntil(24000);
    all = Trace();
    lines = KeypadLines();
  });
  EXPECT_EQ((Lines{"500 EV_NOTIFY SLIDE_UP", "9097 EV_NOTIFY GO_ASLEEP"}), before);
  EXPECT_NE(-1, IndexOf(all, "EV_KEY_PRESSED VK_HP_END"));
  for (const std::string& l :
       {std::string("OemKeyPressInd:keylock is KEY_LOCK , hold down LCD OFF\n"),
        std::string("OemKeyReleaseInd : keyCode VK_HP_END(s:0xD4,m:0x51) is skipped\n"),
        std::string("OemKeyLongPressInd:KEY_LOCK & Sleep -  call OemKeyPressInd(END KEY) keyCode "
                    "VK_HP_END(s:0xD4,m:0x51)\n")})
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), l)) << "not logged: " << l;
}

// QWERTY key test mode: a press and its release go to "Admin" translated
// (left becomes R), a long press sends nothing.
TEST(DevKeypad, QwertyTestModeSendsTranslatedKeysToAdmin) {
  std::vector<WmEvent> events;
  HEventHandler admin = INVALID_HOBJ;
  Lines lines;
  RunOrvel([&] {
    StartDevices();
    devtest::NotifyTrace adminTrace;
    devtest::ListenByName("Admin", &adminTrace);
    admin = WmGetEventHandlerByName("Admin");
    KeySetQwertyKeyTestMode(TRUE);
    Script("500 slide up\n1000 press LEFT\n2000 down LEFT\n3500 up LEFT\n");
    PumpUntil(4000);
    events = inputtest::TracedEvents();
    lines = KeypadLines();
  });
  Lines keys;
  for (const WmEvent& e : events) {
    if (e.any.type < EV_KEY_PRESSED || e.any.type > EV_KEY_LONGPRESSED) continue;
    EXPECT_EQ(admin, e.key.hDestEventHandler);
    keys.push_back(std::to_string(e.any.type) + " " + KeypadGetKeyCodeString(e.key.keyCode));
  }
  EXPECT_EQ((Lines{"528 VK_HP_R", "529 VK_HP_R", "528 VK_HP_R", "529 VK_HP_R"}), keys);
  EXPECT_NE(lines.end(),
            std::find(lines.begin(), lines.end(),
                      "OemKeyLongPressInd: key is Qwerty Key Test Mode ,Key Event Skip: "
                      "VK_HP_LEFT(s:0xC1,m:0x65)\n"));
}

// The filter set by an application, in the rule's order.
TEST(DevKeypad, KeyFilterRules) {
  struct Row {
    bool slideUp;
    UINT16 mask;
    UINT16 key;
    BOOL filtered;
  };
  const Row rows[] = {
      {true, KEY_FILTER_ALL_KEY, VK_HP_SIDEUP, TRUE},
      {true, KEY_FILTER_NORMAL, VK_HP_A, FALSE},
      {true, KEY_FILTER_3X4_KEY, VK_HP_1, FALSE},
      {false, KEY_FILTER_NORMAL, VK_HP_A, TRUE},
      {false, KEY_FILTER_NORMAL, VK_HP_UP, FALSE},
      {false, KEY_FILTER_NORMAL, VK_HP_ENTER, FALSE},
      {false, KEY_FILTER_3X4_KEY, VK_HP_1, TRUE},
      {false, KEY_FILTER_3X4_KEY, VK_HP_SIDEUP, FALSE},
      {false, KEY_FILTER_SIDE_KEY, VK_HP_SIDEUP, TRUE},
      {false, KEY_FILTER_SIDE_KEY, VK_HP_UP, FALSE},
      {false, KEY_FILTER_END_KEY, VK_HP_END, FALSE},
      {false, KEY_FILTER_SOFT_KEY, VK_HP_SEND, FALSE},
  };
  RunOrvel([&] {
    StartDevices();
    for (const Row& r : rows) {
      devFlip.bIsSlideUp = r.slideUp ? TRUE : FALSE;
      KeypadSetKeyFilter(r.mask);
      EXPECT_EQ(r.filtered, __KeyIsFlitered(r.key))
          << KeypadGetKeyCodeString(r.key) << " mask " << r.mask << " slide " << r.slideUp;
    }
  });
}

// ---- Key names and conversion --------------------------------------------------------------

TEST(DevKeypad, PrintableNamesCoverTheTableAndNothingElse) {
  EXPECT_STREQ("VK_HP_NONE", KeypadGetKeyCodeString(0));
  EXPECT_STREQ("VK_HP_SEND", KeypadGetKeyCodeString(1223));
  EXPECT_STREQ("VK_HP_BUTTON4", KeypadGetKeyCodeString(1485));
  EXPECT_STREQ("VK_HP_Z", KeypadGetKeyCodeString(90));
  int named = 0;
  for (int code = 0; code <= 0xFFFF; ++code)
    named += std::string(KeypadGetKeyCodeString(static_cast<UINT16>(code))) != "NULL";
  EXPECT_EQ(DEV_KEY_CODE_NAMES, named);
  EXPECT_STREQ("NULL", KeypadGetKeyCodeString(6));
  EXPECT_STREQ("NULL", KeypadGetKeyCodeString(0xFFFF));
}

TEST(DevKeypad, KeyboardLayoutsSwapAsteriskAndH) {
  struct Row {
    int layout;
    UINT16 driver;
    UINT16 platform;
  };
  const Row rows[] = {{0, 268, VK_HP_ASTERISK}, {0, 267, VK_HP_H},        {7, 268, VK_HP_J},
                      {7, 267, VK_HP_ASTERISK}, {9, 268, VK_HP_J},        {22, 267, VK_HP_ASTERISK},
                      {28, 268, VK_HP_J},       {12, 268, VK_HP_ASTERISK}};
  RunOrvel([&] {
    StartDevices();
    for (const Row& r : rows) {
      _NvTestOverrideInt(KEY_NV_KEYBOARD_LAYOUT, r.layout);
      EXPECT_EQ(r.platform, _KeyConvertDriverCode(r.driver)) << "layout " << r.layout;
    }
  });
}

// ---- Keypad light ----------------------------------------------------------------------------

// Custom time 22:00 to 06:00: the light is allowed at 05:59 and 06:00, not
// at 06:01; equal bounds never allow it; without custom time it always may.
TEST(DevKeypad, KeypadLightCustomTimeWindow) {
  struct Row {
    int mode, after, until;
    UINT32 minute;
    BOOL allowed;
  };
  const Row rows[] = {
      {1, 22 * 60, 6 * 60, 5 * 60 + 59, TRUE},   {1, 22 * 60, 6 * 60, 6 * 60, TRUE},
      {1, 22 * 60, 6 * 60, 6 * 60 + 1, FALSE},   {1, 22 * 60, 6 * 60, 22 * 60, TRUE},
      {1, 22 * 60, 6 * 60, 21 * 60 + 59, FALSE}, {1, 8 * 60, 18 * 60, 8 * 60, TRUE},
      {1, 8 * 60, 18 * 60, 18 * 60, FALSE},      {1, 8 * 60, 18 * 60, 7 * 60, FALSE},
      {1, 6 * 60, 6 * 60, 6 * 60, FALSE},        {0, 6 * 60, 6 * 60, 6 * 60, TRUE},
  };
  RunOrvel([&] {
    StartDevices();
    for (const Row& r : rows) {
      _NvTestOverrideInt(NV_SI_KEYPAD_LIGHT, r.mode);
      _NvTestOverrideInt(NV_SI_KEYPAD_LIGHT_AFTER_TIME, r.after);
      _NvTestOverrideInt(NV_SI_KEYPAD_LIGHT_UNTIL_TIME, r.until);
      EXPECT_EQ(r.allowed, __KeyIsLightTimeAt(r.minute))
          << r.after << ".." << r.until << " at " << r.minute;
    }
  });
}

// The same window on the board's clock: with custom time 22:00 to 06:00 the
// slide opened and a key pressed at 05:59 or 06:00 light the keypad at the
// power-management driver; at 06:01 both switch it off. The keys are
// delivered either way.
struct LightCase {
  const char* name;
  int hour, minute;
  Lines pmu;  // the driver's keypad-light calls
};

void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

const LightCase kLightCases[] = {
    {"At0559", 5, 59, {"pmu kpdbl on"}},
    {"At0600", 6, 0, {"pmu kpdbl on"}},
    {"At0601", 6, 1, {"pmu kpdbl off", "pmu kpdbl off"}},
};

class KeypadLightClock : public ::testing::TestWithParam<LightCase> {};

TEST_P(KeypadLightClock, SlideAndKeySwitchTheLightByTheWindow) {
  const LightCase& c = GetParam();
  Lines trace, calls;
  RunOrvel([&] {
    StartDevices();
    _NvTestOverrideInt(NV_SI_KEYPAD_LIGHT, 1);
    _NvTestOverrideInt(NV_SI_KEYPAD_LIGHT_AFTER_TIME, 22 * 60);
    _NvTestOverrideInt(NV_SI_KEYPAD_LIGHT_UNTIL_TIME, 6 * 60);
    const TmDateTime now = {2009, 6, 15, c.hour, c.minute, 0};
    TASK_ASSERT(ASSERT_TRUE(TmSetLocalTime(&now)));
    Script("500 slide up\n1000 press 5\n");
    PumpUntil(1500);
    trace = Trace();
    calls = BoardKeypadCalls();
  });
  Lines pmu;
  for (const std::string& l : calls)
    if (l.rfind("pmu", 0) == 0) pmu.push_back(l);
  EXPECT_EQ(c.pmu, pmu);
  EXPECT_EQ((Lines{"500 EV_NOTIFY SLIDE_UP", "1048 EV_KEY_PRESSED VK_HP_5",
                   "1099 EV_KEY_RELEASED VK_HP_5"}),
            trace);
}

INSTANTIATE_TEST_SUITE_P(Window, KeypadLightClock, ::testing::ValuesIn(kLightCases),
                         [](const ::testing::TestParamInfo<LightCase>& info) {
                           return std::string(info.param.name);
                         });

// The backlight switch: off with the slide closed or a low battery, and at
// the power-management driver only when it changes to on.
TEST(DevKeypad, BacklightFollowsTheSlideAndTheDriverIsCalledOncePerSwitchOn) {
  std::vector<std::string> calls;
  RunOrvel([&] {
    StartDevices();
    devFlip.bIsSlideUp = FALSE;
    KeySetBacklight(TRUE);  // slide closed: nothing
    devFlip.bIsSlideUp = TRUE;
    KeySetBacklight(TRUE);
    KeySetBacklight(TRUE);  // already on: the driver is not called again
    KeySetBacklight(FALSE);
    calls = BoardKeypadCalls();
  });
  std::vector<std::string> pmu;
  for (const std::string& c : calls)
    if (c.rfind("pmu", 0) == 0) pmu.push_back(c);
  EXPECT_EQ((std::vector<std::string>{"pmu kpdbl on", "pmu kpdbl off"}), pmu);
}

// ---- Diagnostics -----------------------------------------------------------------------------

// The diagnostic channel injects a press and a release by driver code.
TEST(DevKeypad, DiagnosticInjectionPressesAndReleases) {
  Lines trace;
  RunOrvel([&] {
    StartDevices();
    char code[] = "0054";  // driver code 84: volume up
    char* body[] = {code};
    _KeyDiagCallback(DIAG_KIND_KEYPAD, body, 1);
    _KeyDiagCallback(DIAG_KIND_KEYPAD + 1, body, 1);
    inputtest::PumpFor(100);
    trace = inputtest::TraceOf("EV_KEY_PRESSED");
  });
  ASSERT_EQ(1u, trace.size());
  EXPECT_NE(std::string::npos, trace[0].find("VK_HP_SIDEUP"));
}

}  // namespace
