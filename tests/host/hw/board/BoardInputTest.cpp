// Tests of the board's input models on the bare kernel: the input script's
// syntax and its steps (the board's, the network's side, the battery and
// charger with the step handler), the keypad driver's reports and long-press timer,
// the headset button, GPIO interrupts latched while disabled, the
// touch controller's one pen-up per pen-down, and the queue that hands the
// window's and the console's input to the board one key at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "Harness.h"
#include "board/BoardGpio.h"
#include "board/BoardInput.h"
#include "board/BoardInputQueue.h"
#include "board/BoardKeypad.h"
#include "board/BoardPower.h"
#include "board/BoardTouch.h"
#include "panel/Panel.h"

namespace {

using Lines = std::vector<std::string>;

std::vector<BoardInputStep> Parse(const std::string& text) {
  std::vector<BoardInputStep> steps;
  std::string why;
  EXPECT_TRUE(BoardInputParse(text, &steps, &why)) << why;
  return steps;
}

std::string ParseError(const std::string& text) {
  std::vector<BoardInputStep> steps;
  std::string why;
  EXPECT_FALSE(BoardInputParse(text, &steps, &why)) << text;
  return why;
}

TEST(BoardInput, KeyNamesAndPositions) {
  EXPECT_EQ(38, BoardInputKeyPosition("A"));
  EXPECT_EQ(38, BoardInputKeyPosition("a"));
  EXPECT_EQ(4, BoardInputKeyPosition("5"));
  EXPECT_EQ(5, BoardInputKeyPosition("p5"));
  EXPECT_EQ(46, BoardInputKeyPosition("P46"));
  EXPECT_EQ(10, BoardInputKeyPosition("3"));
  EXPECT_EQ(81, BoardInputKeyPosition("END"));
  EXPECT_EQ(19, BoardInputKeyPosition("#"));
  EXPECT_EQ(255, BoardInputKeyPosition("p255"));
  EXPECT_EQ(-1, BoardInputKeyPosition("p256"));
  EXPECT_EQ(-1, BoardInputKeyPosition("Q"));  // no such key on this keypad
  EXPECT_EQ(-1, BoardInputKeyPosition(""));
}

// A press's up and a tap's lift fall among the later lines' steps by their
// time.
TEST(BoardInput, PressAndTapBecomeTwoStepsInTimeOrder) {
  std::vector<BoardInputStep> s = Parse(
      "# a comment\n\n1000 press SEND 1300  # trailing comment\n1500 down #\n2000 tap 10 20\n");
  ASSERT_EQ(5u, s.size());
  EXPECT_EQ(1000u, s[0].ms);
  EXPECT_EQ(BOARD_INPUT_KEY_DOWN, s[0].kind);
  EXPECT_EQ(44, s[0].a);
  EXPECT_EQ(1500u, s[1].ms);
  EXPECT_EQ(19, s[1].a);  // "#" after a key step is the key
  EXPECT_EQ(2000u, s[2].ms);
  EXPECT_EQ(BOARD_INPUT_TOUCH, s[2].kind);
  EXPECT_EQ(10, s[2].a);
  EXPECT_EQ(20, s[2].b);
  EXPECT_EQ(2050u, s[3].ms);
  EXPECT_EQ(BOARD_INPUT_LIFT, s[3].kind);
  EXPECT_EQ(2300u, s[4].ms);
  EXPECT_EQ(BOARD_INPUT_KEY_UP, s[4].kind);
}

// The soft keys are buttons of the screen's soft-key bar: their steps are
// touches of the button's point (a press is a tap held as long), and they
// have no position of the matrix.
TEST(BoardInput, SoftKeysAreTouchesOfTheirButtons) {
  std::vector<BoardInputStep> s =
      Parse("1000 press LSK\n2000 press rsk 1500\n4000 down OK\n4200 up ok\n");
  ASSERT_EQ(6u, s.size());
  const struct {
    uint32_t ms;
    BoardInputKind kind;
    int x, y;
  } want[] = {{1000, BOARD_INPUT_TOUCH, 40, 300},  {1100, BOARD_INPUT_LIFT, 40, 300},
              {2000, BOARD_INPUT_TOUCH, 200, 300}, {3500, BOARD_INPUT_LIFT, 200, 300},
              {4000, BOARD_INPUT_TOUCH, 120, 300}, {4200, BOARD_INPUT_LIFT, 120, 300}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(want[i].ms, s[i].ms) << i;
    EXPECT_EQ(want[i].kind, s[i].kind) << i;
    EXPECT_EQ(want[i].x, s[i].a) << i;
    EXPECT_EQ(want[i].y, s[i].b) << i;
  }
  EXPECT_EQ(-1, BoardInputKeyPosition("LSK"));
  EXPECT_EQ("line 1: \"down\" takes 1 argument(s)", ParseError("1000 down LSK 300\n"));
  // Every name a script takes is in the list the usage prints.
  const std::string names = " " + BoardInputKeyNames() + " ";
  for (const char* n :
       {"0", "9", "*", "#", "+", "A", "SEND", "END", "CLEAR", "RIGHTEASY", "LSK", "OK", "RSK"})
    EXPECT_NE(names.find(std::string(" ") + n + " "), std::string::npos) << n;
}

// Steps of one time keep the order of their lines; a press's up, which an
// earlier line gives, comes before the later lines' steps of its time.
TEST(BoardInput, StepsOfOneTimeKeepTheirOrder) {
  std::vector<BoardInputStep> s =
      Parse("50 press 5 50\n100 slide up\n100 slide bounce\n100 shot x\n");
  ASSERT_EQ(5u, s.size());
  EXPECT_EQ(BOARD_INPUT_KEY_DOWN, s[0].kind);
  EXPECT_EQ(BOARD_INPUT_KEY_UP, s[1].kind);
  EXPECT_EQ(BOARD_INPUT_SLIDE_UP, s[2].kind);
  EXPECT_EQ(BOARD_INPUT_SLIDE_BOUNCE, s[3].kind);
  EXPECT_EQ(BOARD_INPUT_SHOT, s[4].kind);
}

// A line may not go back in time: it is refused with both times, the
// earlier line's being the last line that had a step (comments and blank
// lines in between do not count), whatever the kind of the steps.
TEST(BoardInput, LinesOutOfTimeOrderAreRefused) {
  const struct {
    const char* text;
    const char* why;
  } rows[] = {
      {"1000 press 5\n999 press 6\n",
       "line 2: 999 is before 1000, the time of the step above it (the steps go in time order)"},
      {"0 sim out\n2000 sim in\n# later\n\n1500 shot idle\n",
       "line 5: 1500 is before 2000, the time of the step above it (the steps go in time order)"},
      {"100 press RSK 5000\n200 tap 1 1\n150 lift\n",
       "line 3: 150 is before 200, the time of the step above it (the steps go in time order)"},
  };
  for (const auto& r : rows) EXPECT_EQ(r.why, ParseError(r.text)) << r.text;
  // Equal times, and a press held past the next lines, are in order.
  EXPECT_EQ(5u, Parse("1000 press 0 2000\n1000 press 1\n1500 shot a\n").size());
}

TEST(BoardInput, BadLinesAreRefusedWithTheirLineAndReason) {
  // A name that is not a key is refused with the names there are.
  const std::string notAKey = "\" is not a key (the keys: " + BoardInputKeyNames() + ")";
  struct Row {
    std::string text;
    std::string why;
  };
  const Row rows[] = {
      {"1000 press\n", "line 1: \"press\" takes 1 or 2 argument(s)"},
      {"\n\nabc down A\n", "line 3: \"abc\" is not a time in milliseconds (0 to 4000000000)"},
      {"-5 down A\n", "line 1: \"-5\" is not a time in milliseconds (0 to 4000000000)"},
      {"1000 down Q\n", "line 1: \"Q" + notAKey},
      {"1000 touch 240 10\n", "line 1: \"240 10\" is not a point of the screen (0..239 0..319)"},
      {"1000 touch 10 320\n", "line 1: \"10 320\" is not a point of the screen (0..239 0..319)"},
      {"1000 wiggle\n", "line 1: \"wiggle\" is not a kind of step"},
      {"1000 slide sideways\n", "line 1: \"slide sideways\" is not a step"},
      {"1000 shot ../x\n",
       "line 1: \"../x\" is not a picture name (letters, digits, '-' and '_', at most 64)"},
      {"1000\n", "line 1: a kind is missing after the time"},
      {"4000000001 lift\n",
       "line 1: \"4000000001\" is not a time in milliseconds (0 to 4000000000)"},
      {"3999999999 press A 5\n", "line 1: \"5\" is not a duration in milliseconds"},
      // The word as it is, every byte that is not printable ASCII as \xHH.
      {"1000 down \x01\n", "line 1: \"\\x01" + notAKey},
      {"1000 down A\"B\\\n", "line 1: \"A\\\"B\\\\" + notAKey},
      {"1000 shot caf\xC3\xA9\n",
       "line 1: \"caf\\xC3\\xA9\" is not a picture name (letters, digits, '-' and '_', at most "
       "64)"},
      {"1\x7F"
       "000 lift\n",
       "line 1: \"1\\x7F000\" is not a time in milliseconds (0 to 4000000000)"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.why, ParseError(r.text)) << r.text;
  // A NUL byte inside a word is part of it, and shown.
  EXPECT_EQ("line 2: \"S\\x00END" + notAKey,
            ParseError(std::string("1 lift\n2 press S") + '\0' + "END\n"));
}

// The world's steps: the network's side (calls, hang-up, messages, signal,
// coverage, the SIM card, callees) and the battery and charger, each one
// step with its arguments; a message's text runs to the end of the line,
// its blanks and '#' kept, its trailing blanks left out.
TEST(BoardInput, NetworkBatteryAndChargerSteps) {
  std::vector<BoardInputStep> s = Parse(
      "100 call +441234567\n"
      "200 call 0123 hidden\n"
      "300 hangup\n"
      "400 sms +447700900123 Hello,  world # not a comment \t \n"
      "500 signal 0\n"
      "510 signal 5\n"
      "600 network off\n"
      "610 network on\n"
      "700 sim out\n"
      "800 callee 5550100 busy\n"
      "810 callee *#06# unreachable\n"
      "820 callee +441234567 answer 500\n"
      "830 callee 999 answer\n"
      "840 callee 1 noanswer\n"
      "900 battery 15\n"
      "910 charger on\n"
      "920 charger off\n");
  ASSERT_EQ(17u, s.size());
  EXPECT_EQ(BOARD_INPUT_CALL, s[0].kind);
  EXPECT_EQ("+441234567", s[0].name);
  EXPECT_EQ(0, s[0].a);
  EXPECT_EQ(BOARD_INPUT_CALL, s[1].kind);
  EXPECT_EQ("", s[1].name);  // withheld: the number does not reach the phone
  EXPECT_EQ(1, s[1].a);
  EXPECT_EQ(BOARD_INPUT_HANGUP, s[2].kind);
  EXPECT_EQ(BOARD_INPUT_SMS, s[3].kind);
  EXPECT_EQ("+447700900123", s[3].name);
  EXPECT_EQ("Hello,  world # not a comment", s[3].text);
  EXPECT_EQ(BOARD_INPUT_SIGNAL, s[4].kind);
  EXPECT_EQ(0, s[4].a);
  EXPECT_EQ(5, s[5].a);
  EXPECT_EQ(BOARD_INPUT_NETWORK, s[6].kind);
  EXPECT_EQ(0, s[6].a);
  EXPECT_EQ(1, s[7].a);
  EXPECT_EQ(BOARD_INPUT_SIM, s[8].kind);
  EXPECT_EQ(0, s[8].a);
  const struct {
    const char* number;
    int rule, ms;
  } callees[] = {{"5550100", BOARD_CALLEE_BUSY, 2000},
                 {"*#06#", BOARD_CALLEE_UNREACHABLE, 2000},
                 {"+441234567", BOARD_CALLEE_ANSWER, 500},
                 {"999", BOARD_CALLEE_ANSWER, 2000},
                 {"1", BOARD_CALLEE_NO_ANSWER, 2000}};
  for (size_t i = 0; i < std::size(callees); ++i) {
    EXPECT_EQ(BOARD_INPUT_CALLEE, s[9 + i].kind);
    EXPECT_EQ(callees[i].number, s[9 + i].name);
    EXPECT_EQ(callees[i].rule, s[9 + i].a);
    EXPECT_EQ(callees[i].ms, s[9 + i].b);
  }
  EXPECT_EQ(BOARD_INPUT_BATTERY, s[14].kind);
  EXPECT_EQ(15, s[14].a);
  EXPECT_EQ(BOARD_INPUT_CHARGER, s[15].kind);
  EXPECT_EQ(1, s[15].a);
  EXPECT_EQ(0, s[16].a);
  // Every kind of the table is in the usage, one a line.
  const std::string usage = BoardInputStepUsage();
  for (const char* kind : {"down KEY", "press KEY [MS]", "shot NAME", "call NUMBER [hidden]",
                           "sms NUMBER TEXT", "signal 0..5", "network on|off", "sim in|out",
                           "battery PERCENT", "charger on|off", "hangup", "callee NUMBER"})
    EXPECT_NE(usage.find(std::string("<ms> ") + kind), std::string::npos) << kind;
}

// A message's text must be GSM 7-bit characters (its extension table
// included) and fit eight parts of a concatenated message: 160 characters
// are one message, 1,224 eight parts; a character of the extension table
// counts twice.
TEST(BoardInput, MessageTextsAreGsmSevenBitAndOfEightPartsAtMost) {
  const std::string eight(8 * 153, 'a');
  std::vector<BoardInputStep> s =
      Parse("1 sms 123 \xE2\x82\xAC{}[] \xC3\xA9\xC3\x9F@\xC2\xA3\n2 sms 123 " + eight + "\n");
  ASSERT_EQ(2u, s.size());
  EXPECT_EQ("\xE2\x82\xAC{}[] \xC3\xA9\xC3\x9F@\xC2\xA3", s[0].text);
  EXPECT_EQ(eight, s[1].text);
  EXPECT_EQ("line 1: the text is longer than 8 parts of a concatenated message (9 parts)",
            ParseError("1 sms 123 " + eight + "a\n"));
  EXPECT_EQ("line 1: the text is longer than 8 parts of a concatenated message (9 parts)",
            ParseError("1 sms 123 " + std::string(8 * 153 / 2 + 1, '~') + "\n"));
  EXPECT_EQ("line 2: the text's character \"\\xC3\\xA7\" is not of the GSM 7-bit alphabet",
            ParseError("1 lift\n2 sms +44 gar\xC3\xA7on\n"));
  EXPECT_EQ("line 1: the text's character \"\\x1B\" is not of the GSM 7-bit alphabet",
            ParseError("1 sms 44 a\x1B\n"));
  EXPECT_EQ("line 1: the text's character \"\\xFF\" is not of the GSM 7-bit alphabet",
            ParseError("1 sms 44 a\xFF"
                       "b\n"));
}

TEST(BoardInput, BadNetworkStepsAreRefusedWithTheirLineAndReason) {
  struct Row {
    const char* text;
    const char* why;
  };
  const Row rows[] = {
      {"1 call\n", "line 1: \"call\" takes 1 or 2 argument(s)"},
      {"1 call 12a\n",
       "line 1: \"12a\" is not a phone number (\"+\" and up to 20 digits, or digits)"},
      {"1 call +\n", "line 1: \"+\" is not a phone number (\"+\" and up to 20 digits, or digits)"},
      {"1 call 123456789012345678901\n",
       "line 1: \"123456789012345678901\" is not a phone number (\"+\" and up to 20 digits, or "
       "digits)"},
      {"1 call 123 secret\n", "line 1: \"secret\" is not \"hidden\""},
      {"1 hangup now\n", "line 1: \"hangup\" takes 0 argument(s)"},
      {"1 sms +4412\n", "line 1: \"sms\" takes 1 argument(s) and a text"},
      {"1 sms #12 hi\n", "line 1: \"sms\" takes 1 argument(s) and a text"},
      {"1 sms 1-2 hi\n",
       "line 1: \"1-2\" is not a phone number (\"+\" and up to 20 digits, or digits)"},
      {"1 signal 6\n", "line 1: \"6\" is not a signal level (0 to 5)"},
      {"1 signal\n", "line 1: \"signal\" takes 1 argument(s)"},
      {"1 network maybe\n", "line 1: \"network maybe\" is not a step"},
      {"1 sim in out\n", "line 1: \"sim\" takes 1 argument(s)"},
      {"1 sim lost\n", "line 1: \"sim lost\" is not a step"},
      {"1 battery 101\n", "line 1: \"101\" is not a battery charge in per cent (0 to 100)"},
      {"1 battery -1\n", "line 1: \"-1\" is not a battery charge in per cent (0 to 100)"},
      {"1 charger yes\n", "line 1: \"charger yes\" is not a step"},
      {"1 callee 555\n", "line 1: \"callee\" takes 2 or 3 argument(s)"},
      {"1 callee 555 late\n", "line 1: \"late\" is not answer, busy, noanswer or unreachable"},
      {"1 callee 555 busy 10\n", "line 1: \"busy\" takes no delay"},
      {"1 callee 555 answer 0\n", "line 1: \"0\" is not a delay in milliseconds (1 to 3600000)"},
      {"1 callee 55a answer\n",
       "line 1: \"55a\" is not a dialled number (digits, '*', '#' and '+', at most 40)"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.why, ParseError(r.text)) << r.text;
}

// A step beyond the board goes to the step handler; the battery and the
// charger change the board's model first.
std::vector<BoardInputStep>* gHandled;
void Handle(const BoardInputStep& s) { gHandled->push_back(s); }

TEST(BoardInput, WorldStepsReachTheStepHandlerAfterTheBoardsModel) {
  std::vector<BoardInputStep> handled;
  gHandled = &handled;
  const BoardBatteryInfo before = BoardGetBatteryInfo();
  BoardInputSetStepHandler(Handle);
  for (const BoardInputStep& s : Parse("1 battery 42\n2 charger on\n3 sms 12 hi\n4 lift\n")) {
    BoardInputApply(s);
    if (s.kind == BOARD_INPUT_BATTERY) {
      EXPECT_EQ(42, BoardGetBatteryInfo().barPercent);
    }
    if (s.kind == BOARD_INPUT_CHARGER) {
      EXPECT_TRUE(BoardIsChargerPlugged());
    }
  }
  ASSERT_EQ(3u, handled.size());
  EXPECT_EQ(BOARD_INPUT_BATTERY, handled[0].kind);
  EXPECT_EQ(BOARD_INPUT_CHARGER, handled[1].kind);
  EXPECT_EQ(BOARD_INPUT_SMS, handled[2].kind);
  EXPECT_EQ("hi", handled[2].text);
  // Without a handler the network's side goes nowhere; the board still
  // takes its own.
  BoardInputSetStepHandler(nullptr);
  for (const BoardInputStep& s : Parse("1 battery 7\n2 call 12\n")) BoardInputApply(s);
  EXPECT_EQ(3u, handled.size());
  EXPECT_EQ(7, BoardGetBatteryInfo().barPercent);
  BoardSetBatteryInfo(before);
}

// A file that cannot be read, a directory included, is refused with the
// reason; it never passes for an empty script.
TEST(BoardInput, FileThatCannotBeReadIsRefused) {
  std::vector<BoardInputStep> steps;
  std::string why;
  EXPECT_FALSE(BoardInputParseFile("/", &steps, &why));
  EXPECT_EQ("cannot read /: Is a directory", why);
  EXPECT_FALSE(BoardInputParseFile("/nonexistent/in.txt", &steps, &why));
  EXPECT_EQ("cannot read /nonexistent/in.txt: No such file or directory", why);
}

TEST(BoardInput, MillisecondsBecomeTicksRoundedDown) {
  EXPECT_EQ(0u, BoardInputMsToTicks(0));
  EXPECT_EQ(1024u, BoardInputMsToTicks(1000));
  EXPECT_EQ(1126u, BoardInputMsToTicks(1100));
  EXPECT_EQ(4096000000u, BoardInputMsToTicks(4000000000u));
}

// ---- Drivers on the kernel ------------------------------------------------------------------

Lines* gKeyReports;
void KeyCallback(uint8_t position, uint8_t action) {
  gKeyReports->push_back(std::to_string(KnGetTicks()) + " " + std::to_string(position) + ":" +
                         std::to_string(action));
}

// A key held past the long-press time gets one long press, and so does one
// let go in the very tick its long-press time ends; a shorter one none;
// the script's times are kernel ticks of ms x 1024 / 1000.
TEST(BoardKeypad, DriverReportsPressLongPressAndRelease) {
  Lines reports;
  gKeyReports = &reports;
  RunInKernel([] {
    BoardKeypadReset();
    KPD_DRV_Register(KeyCallback);
    std::vector<BoardInputStep> steps;
    std::string why;
    ASSERT_TRUE(BoardInputParse(
        "1000 press p7 500\n2000 down p9\n3500 up p9\n4000 press p8 1000\n5500 press p6 999\n",
        &steps, &why));
    BoardInputStart(steps);
    KnSleep(7000);
  });
  EXPECT_EQ((Lines{"1024 7:1", "1536 7:2", "2048 9:1", "3072 9:3", "3584 9:2", "4096 8:1",
                   "5120 8:3", "5120 8:2", "5632 6:1", "6654 6:2"}),
            reports);
}

TEST(BoardKeypad, KeyAlreadyDownDoesNotGoDownAgain) {
  Lines reports;
  gKeyReports = &reports;
  RunInKernel([] {
    BoardKeypadReset();
    BoardKeypadSetLongPressMs(60000);
    KPD_DRV_Register(KeyCallback);
    BoardKeyDown(3);
    BoardKeyDown(3);
    BoardKeyUp(3);
    BoardKeyUp(3);
    KnSleep(10);
  });
  EXPECT_EQ((Lines{"0 3:1", "0 3:2"}), reports);
}

// ---- The queue of the window and the console ------------------------------------------------

// One batch of a line of the console ("press 5"), as the console parses it.
std::vector<BoardInputStep> Line(const std::string& line) { return Parse("0 " + line); }

// Keys handed in all at once, the way fast typing with rollover gives
// them (the next key goes down before the last comes up), each reach the
// driver: one at a time, each held 50 ms, 20 ms apart.
TEST(BoardInputQueue, RolloverAndFastTypingGiveEveryKeyInTurn) {
  Lines reports;
  gKeyReports = &reports;
  RunInKernel([] {
    BoardKeypadReset();
    BoardInputQueueReset();
    KPD_DRV_Register(KeyCallback);
    for (const char* line : {"down 1", "down 2", "up 1", "up 2", "down 3", "up 3"})
      BoardInputQueueSteps(Line(line));
    KnSleep(1000);
  });
  EXPECT_EQ((Lines{"0 34:1", "51 34:2", "71 9:1", "122 9:2", "142 10:1", "193 10:2"}), reports);
}

Lines* gShots;
void RecordShot(const std::string& name) {
  gShots->push_back(std::to_string(KnGetTicks()) + " " + name);
}

// Lines pasted into the console come in one instant: each press is held
// its 100 ms from when it really went down, the next follows when it is
// up, and a shot asked for after them shows them done.
TEST(BoardInputQueue, PastedLinesEachCountInOrder) {
  Lines reports, shots;
  gKeyReports = &reports;
  gShots = &shots;
  RunInKernel([] {
    BoardKeypadReset();
    BoardInputQueueReset();
    KPD_DRV_Register(KeyCallback);
    BoardInputSetShotHandler(RecordShot);
    for (const char* line : {"press 1", "press 2", "press 3", "shot after"})
      BoardInputQueueSteps(Line(line));
    KnSleep(1000);
    BoardInputSetShotHandler(nullptr);
  });
  EXPECT_EQ((Lines{"0 34:1", "102 34:2", "122 9:1", "224 9:2", "244 10:1", "346 10:2"}), reports);
  EXPECT_EQ((Lines{"346 after"}), shots);
}

int gHeadset = 0;
void HeadsetDown() { gHeadset += 1; }
void HeadsetUp() { gHeadset += 10; }

TEST(BoardKeypad, HeadsetButtonCallsItsBoundCallbacks) {
  Lines calls;
  RunInKernel([&] {
    BoardKeypadReset();
    HAL_Accessory_RegisterEventCB(HAL_Accessory_Button_Press, HeadsetDown);
    HAL_Accessory_RegisterEventCB(HAL_Accessory_Button_Release, HeadsetUp);
    BoardHeadsetButton(true);
    BoardHeadsetButton(false);
    KnSleep(1);
  });
  EXPECT_EQ(11, gHeadset);
  calls = BoardKeypadCalls();
  EXPECT_EQ((Lines{"acc press", "acc release"}), calls);
}

int gIsrRuns = 0;
void CountIsr() { ++gIsrRuns; }

// A change while the interrupt is disabled stays latched and runs the
// routine once it is enabled; a cleared latch runs nothing.
TEST(BoardGpio, InterruptsLatchWhileDisabled) {
  std::vector<int> runs;
  RunInKernel([&] {
    BoardGpioReset();
    GPIO_ConfigInput(1u << 5, 0, 0, 0);
    GPIO_RegisterIsr(5, CountIsr);
    BoardGpioSetLevel(5, 1);  // disabled: latched only
    KnSleep(1);
    runs.push_back(gIsrRuns);
    GPIO_EnableInterrupt(5);
    KnSleep(1);
    runs.push_back(gIsrRuns);  // the latch is still set: the routine did not clear it
    GPIO_ClearInterrupt(5);
    BoardGpioSetLevel(5, 1);  // no change of level: nothing
    KnSleep(1);
    runs.push_back(gIsrRuns);
    BoardGpioGlitch(5);
    KnSleep(1);
    runs.push_back(gIsrRuns);
    EXPECT_EQ(1, GPIO_ReadPin(5));
    EXPECT_EQ(0, GPIO_ReadPin(6));  // an output reads 0
  });
  EXPECT_EQ((std::vector<int>{0, 1, 1, 2}), runs);
}

int gPenDowns = 0, gPenUps = 0;
int PenDown() { return ++gPenDowns; }
int PenUp() { return ++gPenUps; }

// One pen-up per reported pen-down, whichever of the lift or the read
// that finds the pen lifted comes first.
TEST(BoardTouch, OnePenUpPerPenDown) {
  RunInKernel([] {
    BoardTouchReset();
    TSP_DRV_BindIndications(PenDown, PenUp);
    BoardTouchDown(5, 5);
    KnSleep(1);
    touch_screen_release();  // pen still down: a read would not call this, but it is harmless
    KnSleep(1);
    BoardTouchUp();
    touch_screen_release();
    KnSleep(1);
    BoardTouchUp();  // up while up: ignored
    KnSleep(1);
  });
  EXPECT_EQ(1, gPenDowns);
  EXPECT_EQ(1, gPenUps);
}

// A pen lifted in the instant it touched (a click of no length) stays down
// until the handset has read its position, then comes up; one the handset
// never reads comes up 500 ms after it touched.
TEST(BoardTouch, AContactLiftedBeforeItsFirstReadIsHeldForTheRead) {
  RunInKernel([] {
    BoardTouchReset();
    gPenDowns = gPenUps = 0;
    TSP_DRV_BindIndications(PenDown, PenUp);
    BoardTouchDown(5, 7);
    BoardTouchUp();
    KnSleep(1);
    EXPECT_EQ(1, gPenDowns);
    EXPECT_EQ(0, gPenUps);
    EXPECT_EQ(1, touch_screen_is_pressed());
    uint16_t x = 0, y = 0;
    EXPECT_EQ(1, touch_screen_read_raw(&x, &y));
    EXPECT_EQ(BOARD_TOUCH_RAW_LEFT + 5 * BOARD_TOUCH_RAW_STEP_X, x);
    EXPECT_EQ(BOARD_TOUCH_RAW_TOP + 7 * BOARD_TOUCH_RAW_STEP_Y, y);
    EXPECT_EQ(0, touch_screen_is_pressed());
    KnSleep(1);
    EXPECT_EQ(1, gPenUps);

    BoardTouchDown(9, 9);
    BoardTouchUp();
    KnSleep(1);
    EXPECT_EQ(2, gPenDowns);
    KnSleep(KN_TICKS_PER_SECOND * 499 / 1000);
    EXPECT_EQ(1, touch_screen_is_pressed());
    KnSleep(KN_TICKS_PER_SECOND / 50);
    EXPECT_EQ(0, touch_screen_is_pressed());
    EXPECT_EQ(2, gPenUps);
  });
}

TEST(BoardTouch, DegenerateCalibrationIsRefused) {
  update_touch_cal_data(100, 100, 10, 20);
  EXPECT_EQ((std::vector<int>{200, 3785, 150, 3659}), BoardTouchCalibration());
  update_touch_cal_data(0, 2390, 0, 3190);
  EXPECT_EQ(120, DevTouchConvertX(1195, 0));
  EXPECT_EQ(160, DevTouchConvertY(0, 1595));
  // Edges whose distance does not fit an int (a damaged stored calibration)
  // still map every reading onto the panel.
  update_touch_cal_data(-1771868666, 1674053888, INT32_MIN, INT32_MAX);
  EXPECT_EQ(120, DevTouchConvertX(-48907389, 0));
  EXPECT_EQ(0, DevTouchConvertX(INT32_MIN, 0));
  EXPECT_EQ(239, DevTouchConvertX(INT32_MAX, 0));
  EXPECT_EQ(160, DevTouchConvertY(0, 0));
  EXPECT_EQ(319, DevTouchConvertY(0, INT32_MAX));
  Reset_touch_cal_data();
  EXPECT_EQ((std::vector<int>{200, 3785, 150, 3659}), BoardTouchCalibration());
}

// With the panel's pictures turned, a touch is a point of the turned
// picture: the glass's corners read as the corners the user sees.
TEST(BoardTouch, TouchesFollowThePanelsTurn) {
  Reset_touch_cal_data();
  struct Case {
    int degrees;
    int gx, gy;  // a point of the glass
    int x, y;    // the point of the picture there
  };
  const Case cases[] = {
      {0, 5, 7, 5, 7},       {90, 239, 0, 0, 0},  {90, 0, 319, 319, 239},  {90, 130, 110, 110, 109},
      {180, 0, 0, 239, 319}, {270, 0, 319, 0, 0}, {270, 239, 0, 319, 239},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " " + std::to_string(c.gx) + "," +
                 std::to_string(c.gy));
    ASSERT_TRUE(PanelSetRotation(c.degrees));
    const int rawX = BOARD_TOUCH_RAW_LEFT + BOARD_TOUCH_RAW_STEP_X * c.gx;
    const int rawY = BOARD_TOUCH_RAW_TOP + BOARD_TOUCH_RAW_STEP_Y * c.gy;
    EXPECT_EQ(c.x, DevTouchConvertX(rawX, rawY));
    EXPECT_EQ(c.y, DevTouchConvertY(rawX, rawY));
  }
  PanelSetRotation(0);
}

// A soft key's touch lands on the turned screen's bar: the left key of
// the portrait bar is the left key of the landscape one, in the picture
// the user sees; a plain touch stays where the script puts it.
TEST(BoardTouch, SoftKeysFollowTheTurnedBar) {
  Reset_touch_cal_data();
  RunInKernel([] {
    BoardTouchReset();
    ASSERT_TRUE(PanelSetRotation(90));
    for (const BoardInputStep& s : Parse("0 down LSK\n")) BoardInputApply(s);
    uint16_t rx = 0, ry = 0;
    ASSERT_EQ(1, touch_screen_read_raw(&rx, &ry));
    EXPECT_EQ(53, DevTouchConvertX(rx, ry));
    EXPECT_EQ(220, DevTouchConvertY(rx, ry));
    BoardTouchUp();
    KnSleep(KN_TICKS_PER_SECOND);
    BoardTouchReset();
    for (const BoardInputStep& s : Parse("0 touch 10 20\n")) BoardInputApply(s);
    ASSERT_EQ(1, touch_screen_read_raw(&rx, &ry));
    EXPECT_EQ(20, DevTouchConvertX(rx, ry));
    EXPECT_EQ(229, DevTouchConvertY(rx, ry));
    PanelSetRotation(0);
  });
}

}  // namespace
