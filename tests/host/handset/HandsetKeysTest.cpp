// The keys, taps, test mode and SIM card of the handset program as a user
// meets them: the keys of the slide-out keyboard ('+' and CLEAR among them)
// with the slide closed and open, the long presses of the dialler, taps of
// the touch keypad and of the clear key in quick succession, dial keys
// typed right after END, the main menu's focus, the dialler's option menu
// on the middle soft key (each of its rows tapped) and the turned dialler,
// the factory test mode's digits, back key and direct codes, a SIM card put
// in or taken out of a running phone, and the network gone.
//
// Every case runs the program on a board of its own with an input script
// and judges what the phone did by the simulated modem's request log (the
// number a call was set up with, or that none was) and by the pictures the
// script's shots wrote, pixel for pixel against goldens beside this file
// (HANDSET_UPDATE_GOLDEN=1 rewrites them). The clock is set to the same
// time for every run, as in the other cases of the phone.
//
// Relies on the program itself, the shared scratch directory and command
// runner, the panel's PNG reading and the golden comparison.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Golden.h"
#include "HandsetRun.h"
#include "HostTools.h"
#include "panel/Panel.h"

namespace handsetkeys {

using handsetrun::kClock;
using handsetrun::MakeBoard;
using handsetrun::Quote;
using handsetrun::RunHandset;

using hosttools::CmdResult;
using hosttools::TempDir;

// A fresh board, the script run on it for `seconds`; the log.
std::string RunPhone(const TempDir& tmp, const std::string& script, int seconds) {
  const std::string board = tmp.Path("board");
  MakeBoard(board);
  const std::string path = tmp.Path("in.txt");
  std::ofstream(path) << script;
  CmdResult r = RunHandset(
      {"--board", board, "--seconds", std::to_string(seconds), "--time", kClock, "--input", path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ASSERTION_"), std::string::npos) << r.out;
  return r.out;
}

// The numbers the modem was asked to call, in order.
std::vector<std::string> Calls(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  const std::string tag = "] modem: CC_MakeVoiceCall 2 ";
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(tag);
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + tag.size());
    out.push_back(rest.substr(0, rest.find(' ')));
  }
  return out;
}

// Presses of the keys of `keys` (one character each, 'C' for CLEAR), `gap`
// ms apart from `ms` on; the lines of the script.
std::string Keys(int ms, const std::string& keys, int gap = 300) {
  std::string s;
  for (char k : keys) {
    s += std::to_string(ms) + " press " + (k == 'C' ? std::string("CLEAR") : std::string(1, k)) +
         "\n";
    ms += gap;
  }
  return s;
}

std::string Golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name + ".png"; }

::testing::AssertionResult Matches(const TempDir& tmp, const char* shot, const char* golden) {
  return golden::MatchPng(Golden(golden), tmp.Path("board") + "/" + shot + ".png");
}

// The number of colours of a shot (0 when it cannot be read).
size_t Colours(const std::string& png) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!PanelReadPngFile(png, &rgb, &w, &h)) return 0;
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    seen.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
  return seen.size();
}

// ---- Keys -------------------------------------------------------------------------------------

// What a run of keys makes the dialler call: the keys of the slide-out
// keyboard ('+', CLEAR) are dropped with the slide closed, as the keypad
// device filters them, and work once it is open; '+' on the closed keypad
// is a long press of 0 (from the idle screen too); a long press of the last
// digit of a number of three characters or more calls it at once,
// whatever the characters before (a pause "P" included); the clear key of
// the touch bar takes the last character away.
struct KeyCase {
  const char* name;
  std::string script;
  std::vector<std::string> calls;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class HandsetDialKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HandsetDialKeys, DialTheNumberTheKeysMake) {
  TempDir tmp("handsetkeys");
  const std::string log = RunPhone(tmp, GetParam().script, 9);
  EXPECT_EQ(Calls(log), GetParam().calls) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Script, HandsetDialKeys,
    ::testing::Values(
        KeyCase{"SlideKeysDroppedWhileClosed", Keys(3000, "+447C") + "5000 press SEND\n", {"447"}},
        KeyCase{"SlideKeysWithTheSlideOpen",
                "2500 slide up\n" + Keys(3000, "+447C1") + "5000 press SEND\n",
                {"+441"}},
        KeyCase{"LongZeroFromTheIdleScreenIsPlus",
                "3000 press 0 1500\n" + Keys(5000, "44") + "5800 press SEND\n",
                {"+44"}},
        KeyCase{"LongLastDigitCalls", Keys(3000, "1234") + "4200 press 5 1500\n", {"12345"}},
        KeyCase{"LongZeroAfterAPauseCalls",
                "3000 press 0\n3300 press * 1500\n5300 press 0 1500\n",
                {"0P0"}},
        KeyCase{"ClearKeyOfTheTouchBar",
                Keys(3000, "12345") + "4800 press RSK\n5200 press RSK\n5800 press SEND\n",
                {"123"}}));

// CLEAR of the slide-out keyboard (Backspace in the window) takes the
// character in front of the cursor away, as the clear key of the touch bar
// does with the slide closed.
TEST(HandsetKeyboard, ClearOfTheOpenSlideTakesTheLastCharacterAway) {
  TempDir tmp("handsetkeys");
  const std::string log = RunPhone(
      tmp, "2500 slide up\n" + Keys(3000, "5551") + "4300 press CLEAR\n4600 press SEND\n", 7);
  EXPECT_EQ(Calls(log), std::vector<std::string>{"555"}) << log;
}

// Taps in quick succession each count: the touch keypad's "5" tapped four
// times 150 ms apart types 5555 (a tap close after the last one is the
// touch panel's double press, which the keypad takes as a press); the
// clear key, which lets a double press go as the soft keys do, counts each
// tap a third of a second apart.
TEST(HandsetTaps, TapsOfTheKeypadAndTheClearKeyEachCount) {
  TempDir tmp("handsetkeys");
  std::string script = "2500 press RSK\n";  // the dialler, empty
  for (int i = 0; i < 4; ++i) script += std::to_string(3000 + 150 * i) + " tap 120 159\n";
  script += Keys(4000, "123");
  for (int i = 0; i < 3; ++i) script += std::to_string(5000 + 350 * i) + " tap 200 300\n";
  script += "6500 press SEND\n";
  const std::string log = RunPhone(tmp, script, 8);
  EXPECT_EQ(Calls(log), std::vector<std::string>{"5555"}) << log;
}

// Dial keys typed once END was pressed (while the call is being released,
// or while "Call ended" shows) are the first keys of the next number: they
// open the dialler as on the idle screen, and none is lost, whatever the
// delay. Five calls in one run, each ended and followed by a number typed
// that long after END.
TEST(HandsetDialKeys, KeysTypedAfterEndStartTheNextNumber) {
  const int delays[] = {150, 300, 700, 1300, 1900};
  std::string script = Keys(2500, "5551") + "3700 press SEND\n";
  std::vector<std::string> expected = {"5551"};
  int end = 7000;  // the call connects 2 s after it rings
  for (int i = 0; i < 5; ++i) {
    const std::string number = "7" + std::to_string(i) + "1";
    script += std::to_string(end) + " press END\n" + Keys(end + delays[i], number, 200) +
              std::to_string(end + delays[i] + 700) + " press SEND\n";
    expected.push_back(number);
    end += delays[i] + 4500;
  }
  TempDir tmp("handsetkeys");
  const std::string log = RunPhone(tmp, script, end / 1000 + 1);
  EXPECT_EQ(Calls(log), expected) << log;
}

// The middle soft key opens the dialler's option menu over the number
// (the dialler showing through around it); the right soft key then closes
// the menu, and the next one is the clear key again.
TEST(HandsetSoftKeys, TheMiddleSoftKeyOpensTheOptionMenu) {
  TempDir tmp("handsetkeys");
  const std::string log = RunPhone(tmp,
                                   Keys(2500, "5551") +
                                       "3800 press OK\n"
                                       "4800 shot menu\n"
                                       "5300 press RSK\n"
                                       "5800 shot closed\n"
                                       "6300 press RSK\n"
                                       "6800 press SEND\n",
                                   9);
  EXPECT_TRUE(Matches(tmp, "menu", "dialler_option_menu"));
  EXPECT_TRUE(Matches(tmp, "closed", "dialler_5551"));
  EXPECT_EQ(Calls(log), std::vector<std::string>{"555"}) << log;
}

// Each row of the option menu does what it says when tapped: "Voice call"
// calls the number, "Send message" hands it to the messages application,
// "Save to contacts" opens the choice of phone or SIM, whose "Phone" hands
// it to the contacts application. The first arrow shows the focus on the
// first row, as it does in the main menu.
TEST(HandsetSoftKeys, EachRowOfTheOptionMenuDoesWhatItSays) {
  TempDir tmp("handsetkeys");
  const std::string log = RunPhone(tmp,
                                   Keys(2500, "555") +
                                       "3500 press OK\n"
                                       "4000 press DOWN\n"
                                       "4500 shot focus\n"
                                       "5000 tap 120 137\n"  // Voice call
                                       "9000 press END\n" +
                                       Keys(9300, "555") +
                                       "10500 press OK\n"
                                       "11500 tap 120 187\n"  // Send message
                                       "12500 press OK\n"
                                       "13500 tap 120 237\n"  // Save to contacts
                                       "14500 shot storage\n"
                                       "15000 tap 120 187\n",  // Phone
                                   16);
  EXPECT_EQ(Calls(log), std::vector<std::string>{"555"}) << log;
  EXPECT_NE(log.find("application 0x111100: request 0x11110002"), std::string::npos) << log;
  EXPECT_NE(log.find("application 0x111010: request 0x11101002 (0, 2)"), std::string::npos) << log;
  EXPECT_TRUE(Matches(tmp, "focus", "dialler_option_menu_focus"));
  EXPECT_TRUE(Matches(tmp, "storage", "dialler_option_menu_storage"));
}

// With the slide open the dialler is turned; its soft keys are "Contacts",
// the pause "P" and "Delete".
TEST(HandsetSoftKeys, TheTurnedDiallerShowsItsSoftKeys) {
  TempDir tmp("handsetkeys");
  RunPhone(tmp, "2500 slide up\n" + Keys(3500, "555") + "5000 shot turned\n", 6);
  EXPECT_TRUE(Matches(tmp, "turned", "dialler_landscape"));
}

// ---- The main menu's focus ---------------------------------------------------------------------

// The first arrow key shows the focus on the menu's first row, the next
// moves it down; the focused row is drawn apart from the others.
TEST(HandsetMenu, TheArrowsShowAndMoveTheFocus) {
  TempDir tmp("handsetkeys");
  RunPhone(tmp, "1500 press LSK\n2500 press DOWN\n3000 press DOWN\n4000 shot focus\n", 5);
  EXPECT_TRUE(Matches(tmp, "focus", "menu_focus"));
}

// ---- The factory test mode ---------------------------------------------------------------------

// The key string "*#0#": the window shows it in its echo field at once,
// the main menu by the test mode's next tick; a digit chooses the item (2,
// the version menu), "#" goes back to the main menu.
TEST(HandsetTestMode, DigitsChooseItemsAndHashGoesBack) {
  TempDir tmp("handsetkeys");
  const std::string script = Keys(1500, "*#0#") +
                             "2650 shot opened\n"
                             "4500 shot menu\n"
                             "5000 press 2\n"
                             "6500 shot version\n"
                             "7000 press #\n"
                             "8500 shot back\n";
  RunPhone(tmp, script, 9);
  EXPECT_GT(Colours(tmp.Path("board") + "/opened.png"), 1u) << "a blank screen";
  EXPECT_TRUE(Matches(tmp, "menu", "test_mode_menu"));
  EXPECT_TRUE(Matches(tmp, "version", "test_mode_version_menu"));
  // The main menu again, the echo field showing the code it is (0).
  EXPECT_TRUE(Matches(tmp, "back", "test_mode_menu_back"));
}

// Every direct code ("*#<code>#" typed from the idle screen) opens a
// screen with something on it; the right soft-key key leaves each for the
// idle screen (and opens the empty dialler there, where the next code is
// typed).
TEST(HandsetTestMode, EveryDirectCodeOpensAScreenWithSomethingOnIt) {
  std::vector<int> codes;
  for (int c = 7001; c <= 7026; ++c) codes.push_back(c);
  codes.push_back(701818);
  std::string script;
  int ms = 1500;
  for (int code : codes) {
    script += Keys(ms, "*#" + std::to_string(code) + "#", 200);
    ms += 200 * int(std::to_string(code).size() + 3) + 1500;
    script += std::to_string(ms) + " shot code" + std::to_string(code) + "\n";
    ms += 200;
    script += std::to_string(ms) + " press RIGHTEASY\n";
    ms += 500;
    script += std::to_string(ms) + " press RIGHTEASY\n";
    ms += 800;
  }
  TempDir tmp("handsetkeys");
  RunPhone(tmp, script, ms / 1000 + 2);
  for (int code : codes)
    EXPECT_GT(Colours(tmp.Path("board") + "/code" + std::to_string(code) + ".png"), 1u)
        << code << " shows a blank screen";
  // One of them as a factory screen looks: the test mode's lines of up to
  // 40 characters on the page, the code typed in the echo field below.
  EXPECT_TRUE(Matches(tmp, "code7001", "test_mode_code_7001"));
}

// ---- The SIM card -----------------------------------------------------------------------------

// A phone that booted without a card: "No SIM card" in the title band,
// the dialler refuses an ordinary number; the card put in brings the
// registration and the operator's name back, and the number is called.
TEST(HandsetSim, ACardPutInAfterABootWithoutOneBringsServiceBack) {
  TempDir tmp("handsetkeys");
  const std::string script = "0 sim out\n3500 shot out\n" + Keys(3800, "5551") +
                             "5000 press SEND\n"
                             "6000 press END\n"
                             "6500 sim in\n"
                             "9500 shot in\n" +
                             Keys(10000, "5551") + "11500 press SEND\n";
  const std::string log = RunPhone(tmp, script, 13);
  EXPECT_EQ(Calls(log), std::vector<std::string>{"5551"}) << log;
  EXPECT_TRUE(Matches(tmp, "out", "idle_no_sim"));
  EXPECT_TRUE(Matches(tmp, "in", "idle"));
}

// Without the network the title band says there is no service; with the
// network back the operator's name returns.
TEST(HandsetSim, WithoutTheNetworkTheTitleBandSaysNoService) {
  TempDir tmp("handsetkeys");
  RunPhone(tmp, "3000 network off\n6000 shot off\n6500 network on\n9500 shot on\n", 10);
  EXPECT_TRUE(Matches(tmp, "off", "idle_no_service"));
  EXPECT_TRUE(Matches(tmp, "on", "idle"));
}

// The card taken out of a running phone: emergency calls only, and the
// idle screen says there is no card, as after a boot without one; put back
// in, the phone has its service again.
TEST(HandsetSim, ACardTakenOutLeavesEmergencyCallsOnlyUntilItIsBack) {
  TempDir tmp("handsetkeys");
  const std::string script = "3000 sim out\n6500 shot out\n" + Keys(7000, "5551") +
                             "8300 press SEND\n"
                             "9000 press END\n"
                             "9500 sim in\n"
                             "12500 shot in\n";
  const std::string log = RunPhone(tmp, script, 13);
  EXPECT_TRUE(Calls(log).empty()) << log;
  EXPECT_TRUE(Matches(tmp, "out", "idle_no_sim"));
  EXPECT_TRUE(Matches(tmp, "in", "idle"));
}

}  // namespace handsetkeys
