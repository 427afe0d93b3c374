// The crash report as a user of the handset program meets it: a scripted
// fatal report at debug level 1 shows the crash-report screen (the panel
// written as screen.png), writes the crash-report file on the phone and
// resets; the next boot reads the file back, prints its title and copies it
// into the board directory, once. The report names the failing function
// through the symbol table the build writes beside the program.
//
// Relies on the handset program (built beside this binary), the panel's
// PNG reader and the shared scratch directory and command runner.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostTools.h"
#include "panel/Panel.h"

namespace {

using hosttools::CmdResult;
using hosttools::TempDir;

CmdResult Handset(const std::string& board, const std::string& args) {
  return hosttools::RunCmd(std::string(HANDSET_PROGRAM) + " --board '" + board + "' " + args);
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return f ? s.str() : std::string("<absent>");
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(HandsetCrash, ScriptedFatalReportShowsTheScreenWritesTheFileAndTheNextBootReadsIt) {
  TempDir tmp("handsetcrash");
  const std::string board = tmp.Path("board");
  // A fresh board's first boot takes the factory path and resets.
  CmdResult first = Handset(board, "--debug-level 1 --seconds 1");
  ASSERT_EQ(first.status, 3) << first.out;

  CmdResult crash = Handset(board, "--debug-level 1 --fatal-after 1");
  ASSERT_EQ(crash.status, 3) << crash.out;
  EXPECT_TRUE(Has(crash.out, "scripted fatal report after 1 s")) << crash.out;
  EXPECT_TRUE(Has(crash.out, "AST_BLUESCREEN")) << crash.out;
  EXPECT_TRUE(Has(crash.out, "[handset] reset: ASSERTION_ASSERT:scripted fatal report failed."))
      << crash.out;
  // The crash-report screen on the panel: the blue background (0x0BEBFD
  // kept as 5-6-5) around the report's text in its 176 x 220 area.
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(PanelReadPngFile(board + "/screen.png", &rgb, &w, &h));
  ASSERT_EQ(w, 240);
  ASSERT_EQ(h, 320);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgb[(size_t(y) * 240 + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> blue = pixel(0, 0);
  EXPECT_EQ(blue, (std::vector<int>{0x08, 0xEB, 0xFF}));
  EXPECT_EQ(pixel(175, 219), blue);
  int textPixels = 0;
  for (int y = 5; y < 17; ++y)  // the head line "Page:1/N  <Pic #>"
    for (int x = 5; x < 100; ++x) textPixels += pixel(x, y) != blue;
  EXPECT_GT(textPixels, 50);

  CmdResult next = Handset(board, "--seconds 1");
  ASSERT_EQ(next.status, 0) << next.out;
  EXPECT_TRUE(Has(next.out, "the last boot ended with an exception (kind 1)")) << next.out;
  EXPECT_TRUE(Has(next.out, "crash-report file /Debug/debug.txt: ")) << next.out;
  EXPECT_TRUE(Has(next.out, "title \"ASSERTION_ASSERT:scripted fatal report failed. (file "))
      << next.out;
  const std::string report = ReadFile(board + "/crash-report.txt");
  EXPECT_TRUE(Has(report, "=============================== Error Title")) << report;
  EXPECT_TRUE(Has(report, "The handset program's script asked for a fatal report.")) << report;
  EXPECT_TRUE(Has(report, "Current Mode:\t")) << report;
  EXPECT_TRUE(Has(report, "Running Task name = Script ")) << report;
  // The failing function is named from the program's own symbol table.
  EXPECT_TRUE(Has(report, "<Running Task(Script) Callstack>")) << report;
  EXPECT_TRUE(Has(report, " ScriptTask\n")) << report;
  EXPECT_TRUE(Has(report, "< Debug Info Output End >")) << report;

  // Read once: the boot after that has nothing to report.
  CmdResult again = Handset(board, "--seconds 1");
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_FALSE(Has(again.out, "the last boot ended with an exception")) << again.out;
}

TEST(HandsetCrash, AtDebugLevelZeroTheScriptedReportIsNotFatal) {
  TempDir tmp("handsetcrash");
  const std::string board = tmp.Path("board");
  ASSERT_EQ(Handset(board, "--debug-level 0 --seconds 1").status, 3);
  CmdResult run = Handset(board, "--debug-level 0 --fatal-after 1 --seconds 1");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "the fatal report returned (debug level 0: reports are not fatal)"))
      << run.out;
  EXPECT_FALSE(Has(run.out, "AST_BLUESCREEN")) << run.out;
}
