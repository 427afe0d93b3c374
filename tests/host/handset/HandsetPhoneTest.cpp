// The phone as a user meets it in the handset program: the idle screen the
// phone shell shows after the boot, the dialler opened by a digit, the
// clear key, the main menu of the left soft key, the blog client started
// from it, the way back to the idle screen from each, the end key's road,
// a long press of the end key, and a test-mode code typed in the dialler.
// Every case runs the program on a board of its own with an input script
// and judges the pictures the script's shots wrote, pixel for pixel
// against goldens beside this file (HANDSET_UPDATE_GOLDEN=1 rewrites them),
// and the program's log.
//
// The pictures are the screen as seen (the backlight's level applied). The
// clock in them reads the board's real-time clock, which every scripted run
// sets to the same time and which then runs in virtual time: every case is
// over within that minute, so the clock reads 09:41. The indicator shows
// the board's network once the phone registered (about 2 s after the boot)
// and has brought the signal up to its level.
//
// Relies on the program itself, the shared scratch directory and command
// runner, the panel's PNG reading and the golden comparison.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Golden.h"
#include "HandsetRun.h"
#include "HostTools.h"
#include "panel/Panel.h"

namespace handsetphone {

using handsetrun::kClock;
using handsetrun::MakeBoard;
using handsetrun::Quote;
using handsetrun::RunHandset;

using hosttools::CmdResult;
using hosttools::TempDir;

// Runs the script on a fresh board for `seconds`; the log.
std::string RunScript(const std::string& board, const std::string& dir, const std::string& script,
                      int seconds, int expectedStatus = 0) {
  const std::string path = dir + "/in.txt";
  std::ofstream(path) << script;
  CmdResult r = RunHandset(
      {"--board", board, "--seconds", std::to_string(seconds), "--time", kClock, "--input", path});
  EXPECT_EQ(r.status, expectedStatus) << r.out;
  EXPECT_EQ(r.out.find("ASSERTION_"), std::string::npos) << r.out;
  return r.out;
}

std::vector<uint8_t> Rgb(const std::string& png) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!PanelReadPngFile(png, &rgb, &w, &h) || w != PANEL_WIDTH || h != PANEL_HEIGHT) return {};
  return rgb;
}

size_t Colours(const std::vector<uint8_t>& rgb) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    seen.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
  return seen.size();
}

std::string Golden(const char* name) { return std::string(GOLDEN_DIR) + "/" + name + ".png"; }

// The idle screen after the boot; a digit opens the dialler with it, the
// other digits follow it into the dialled number, the clear key (the
// dialler's right soft key) takes the last one away, and the dialler's own
// exit (the right soft-key key) brings the idle screen back; a digit and
// the end key there do the same by the application manager's road.
TEST(HandsetPhone, DiallerFromTheIdleScreenAndBack) {
  TempDir tmp("handsetphone");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  // The first picture waits for the network: registered and its signal
  // shown in full.
  std::string script = "3500 shot idle\n";
  for (int d = 0; d <= 9; ++d)
    script += std::to_string(4000 + 200 * d) + " press " + std::to_string(d) + "\n";
  script +=
      "6500 shot digits\n"
      "7000 press RSK\n"
      "8000 shot cleared\n"
      "8500 press RIGHTEASY\n"
      "9500 shot back\n"
      "10000 press 5\n"
      "11000 press END\n"
      "12000 shot ended\n";
  const std::string log = RunScript(board, tmp.Path(""), script, 13);
  for (const char* shot : {"idle", "digits", "cleared", "back", "ended"})
    EXPECT_NE(log.find(std::string("/") + shot + ".png: written, backlight 8, panel on"),
              std::string::npos)
        << shot << "\n"
        << log;

  const std::vector<uint8_t> idle = Rgb(board + "/idle.png");
  const std::vector<uint8_t> digits = Rgb(board + "/digits.png");
  ASSERT_FALSE(idle.empty());
  ASSERT_FALSE(digits.empty());
  // Not one flat colour: the indicator bar, the soft keys and their texts.
  EXPECT_GT(Colours(idle), 8u);
  EXPECT_NE(idle, digits);

  EXPECT_TRUE(golden::MatchPng(Golden("idle"), board + "/idle.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("dialler_0123456789"), board + "/digits.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("dialler_cleared"), board + "/cleared.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("idle"), board + "/back.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("idle"), board + "/ended.png"));
}

// The left soft key opens the main menu with its two applications; "Back"
// leaves it for the idle screen; the menu's blog row starts the blog
// client, which first asks for the data account; the right soft-key key
// leaves the picker, then the note that no account is chosen, and then
// the client itself, which brings the idle screen back.
TEST(HandsetPhone, MenuAndBlogClientFromTheIdleScreenAndBack) {
  TempDir tmp("handsetphone");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script =
      "1500 press LSK\n"
      "2500 shot menu\n"
      "3000 press RSK\n"
      "4000 shot menuback\n"
      "4500 press LSK\n"
      "5500 tap 120 130\n"  // the second row: the blog client
      "7500 shot blog\n"
      "8000 press RIGHTEASY\n"
      "10000 press RIGHTEASY\n"
      "11000 press RIGHTEASY\n"
      "12000 shot blogback\n";
  const std::string log = RunScript(board, tmp.Path(""), script, 13);
  for (const char* shot : {"menu", "menuback", "blog", "blogback"})
    EXPECT_NE(log.find(std::string("/") + shot + ".png: written"), std::string::npos) << shot;
  EXPECT_TRUE(golden::MatchPng(Golden("menu"), board + "/menu.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("idle"), board + "/menuback.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("blog_account_picker"), board + "/blog.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("idle"), board + "/blogback.png"));
}

// Holding the end key powers the phone off in order long before the
// scripted power-off: the shutdown's deletions run and the program ends
// with the power-off's exit code.
TEST(HandsetPhone, HoldingTheEndKeyPowersThePhoneOff) {
  TempDir tmp("handsetphone");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string log = RunScript(board, tmp.Path(""), "2000 press END 1500\n", 60);
  EXPECT_NE(log.find("BmShutdown: Starting shutdown..."), std::string::npos) << log;
  EXPECT_NE(log.find("OemBmShutdown: DevKeypad deleted."), std::string::npos) << log;
  EXPECT_NE(log.find("[handset] powered off"), std::string::npos) << log;
  EXPECT_EQ(log.find("scripted power-off"), std::string::npos) << log;
}

// A test-mode key string typed in the dialler reaches the administration
// application, whose test-mode window shows the test mode's main menu; the
// right soft-key key leaves it for the idle screen, the code typed gone
// with the dialler the test mode ended.
TEST(HandsetPhone, TestModeCodeTypedInTheDiallerOpensTheTestMode) {
  TempDir tmp("handsetphone");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string script =
      "1500 press *\n"
      "1800 press #\n"
      "2100 press 0\n"
      "2400 press #\n"
      "4500 shot testmode\n"
      "5000 press RIGHTEASY\n"
      "6000 shot left\n";
  RunScript(board, tmp.Path(""), script, 7);
  EXPECT_TRUE(golden::MatchPng(Golden("test_mode_menu"), board + "/testmode.png"));
  EXPECT_TRUE(golden::MatchPng(Golden("test_mode_left"), board + "/left.png"));
}

}  // namespace handsetphone
