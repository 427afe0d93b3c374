// The handset program as a user meets it: its command line, its board
// directory and the check of the board's NAND image before the system
// boots. Each case runs the program (built beside this binary) on a board
// of its own in a scratch directory and judges the exit code, the message
// and what the run left on the disk.
//
// Relies on the program itself, the NAND chip model (to make images of a
// given geometry) and the shared scratch directory and command runner.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "HostTools.h"
#include "nand/NandChip.h"
#include "panel/Panel.h"

namespace {

using hosttools::CmdResult;
using hosttools::TempDir;

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

CmdResult RunHandset(const std::vector<std::string>& args) {
  std::string cmd = HANDSET_PROGRAM;
  for (const std::string& a : args) cmd.append(" ").append(Quote(a));
  return hosttools::RunCmd(cmd);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Size and content digest of a file (FNV-1a over every byte, holes
// included), to show a file untouched byte for byte.
struct FilePrint {
  bool present = false;
  uint64_t size = 0;
  uint64_t digest = 0;
  bool operator==(const FilePrint& o) const {
    return present == o.present && size == o.size && digest == o.digest;
  }
};

FilePrint Print(const std::string& path) {
  FilePrint p;
  std::ifstream f(path, std::ios::binary);
  if (!f) return p;
  p.present = true;
  // A digest of every 1 MB piece (the library's string hash, not a loop
  // over bytes in this file: an image is hundreds of MB), chained.
  uint64_t h = 1469598103934665603ull;
  std::vector<char> buf(1 << 20);
  while (f) {
    f.read(buf.data(), std::streamsize(buf.size()));
    std::streamsize n = f.gcount();
    const uint64_t piece = std::hash<std::string_view>()(std::string_view(buf.data(), size_t(n)));
    h = (h ^ piece) * 1099511628211ull;
    p.size += uint64_t(n);
  }
  p.digest = h;
  return p;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> b(n);
  for (uint8_t& x : b) x = uint8_t(rng());
  return b;
}

// A board made by the program itself: the factory download and the first
// boot (the factory path, which resets).
void MakeBoard(const std::string& board) {
  CmdResult r = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "0"});
  ASSERT_EQ(r.status, 3) << r.out;
  ASSERT_TRUE(Exists(board + "/nand.img")) << r.out;
}

// ---- Command line -------------------------------------------------------------

struct BadOption {
  std::vector<std::string> args;
  const char* message;  // part of what the program says
};

const BadOption kBadOptions[] = {
    {{"--seconds", "-5"}, "--seconds \"-5\": not a whole number"},
    {{"--seconds", "abc"}, "--seconds \"abc\": not a whole number"},
    {{"--seconds", "1e3"}, "--seconds \"1e3\": not a whole number"},
    {{"--seconds", "4294967"}, "--seconds \"4294967\": not a whole number"},
    {{"--seconds", "4294967296"}, "--seconds \"4294967296\": not a whole number"},
    {{"--seconds", "2097152"}, "--seconds \"2097152\": not a whole number"},
    {{"--seconds", "99999999999999999999999"}, "not a whole number"},
    {{"--seconds", ""}, "--seconds \"\": not a whole number"},
    {{"--seconds", "+5"}, "not a whole number"},
    {{"--seconds", " 5"}, "not a whole number"},
    {{"--seconds", "5 "}, "not a whole number"},
    {{"--seconds", "0x10"}, "not a whole number"},
    {{"--seconds", "10s"}, "not a whole number"},
    {{"--debug-level", "7"}, "--debug-level \"7\": not 0, 1 or 2"},
    {{"--debug-level", "3"}, "--debug-level \"3\": not 0, 1 or 2"},
    {{"--debug-level", "-1"}, "--debug-level \"-1\": not 0, 1 or 2"},
    {{"--debug-level", "x"}, "--debug-level \"x\": not 0, 1 or 2"},
    {{"--debug-level", "1.5"}, "not 0, 1 or 2"},
    {{"--debug-level", ""}, "not 0, 1 or 2"},
    {{"--board", ""}, "--board \"\": the board directory is empty"},
    {{"--seconds"}, "--seconds: a value is missing"},
    {{"--debug-level"}, "--debug-level: a value is missing"},
    {{"--board"}, "--board: a value is missing"},
    {{"--frobnicate"}, "--frobnicate: unknown option"},
    {{"extra"}, "extra: unknown option"},
    {{"--seconds", "5", "--debug-level", "9"}, "not 0, 1 or 2"},
    {{"--input", "/nonexistent/input.txt"}, "--input \"/nonexistent/input.txt\": cannot read"},
    {{"--input"}, "--input: a value is missing"},
};

void PrintTo(const BadOption& o, std::ostream* os) {
  for (const std::string& a : o.args) *os << " " << Quote(a);
}

class HandsetBadOption : public ::testing::TestWithParam<BadOption> {};

// A bad value is refused with the usage and exit code 2 before anything is
// made: the board directory given before it is not created.
TEST_P(HandsetBadOption, IsRefusedWithTheUsage) {
  TempDir tmp("handsetopt");
  std::string board = tmp.Path("board");
  std::vector<std::string> args = {"--board", board};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  CmdResult r = RunHandset(args);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("usage: handset"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("orvelInitHeap"), std::string::npos) << r.out;
  EXPECT_FALSE(Exists(board));
}

INSTANTIATE_TEST_SUITE_P(Table, HandsetBadOption, ::testing::ValuesIn(kBadOptions));

// The edges of every range are accepted: the run gets as far as the board
// (here an empty NAND image, refused with exit 1), never to the usage.
TEST(HandsetOptions, RangeEdgesAreAccepted) {
  TempDir tmp("handsetopt");
  std::string board = tmp.Path("board");
  ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
  WriteBytes(board + "/nand.img", {});
  const std::vector<std::vector<std::string>> good = {
      {"--seconds", "0"},
      {"--seconds", "2097151"},
      {"--seconds", "007"},
      {"--debug-level", "0"},
      {"--debug-level", "2"},
      {"--factory-download", "--help"},
      {"--seconds", "1", "--seconds", "2"},
  };
  for (const auto& extra : good) {
    std::vector<std::string> args = {"--board", board};
    args.insert(args.end(), extra.begin(), extra.end());
    CmdResult r = RunHandset(args);
    std::string what = extra[0] + " " + (extra.size() > 1 ? extra[1] : "");
    if (extra.back() == "--help") {
      EXPECT_EQ(r.status, 0) << what << r.out;
      EXPECT_NE(r.out.find("usage: handset"), std::string::npos) << what << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 1) << what << "\n" << r.out;
    EXPECT_EQ(r.out.find("usage:"), std::string::npos) << what << "\n" << r.out;
    EXPECT_NE(r.out.find("the file is empty"), std::string::npos) << what << "\n" << r.out;
  }
}

// ---- Board directory ----------------------------------------------------------

// Only the last folder of --board is made; a missing parent is named with
// the system's reason and nothing is created.
TEST(HandsetBoardDirectory, OnlyTheLastFolderIsCreated) {
  TempDir tmp("handsetdir");
  CmdResult r = RunHandset({"--board", tmp.Path("missing/board"), "--seconds", "0"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("cannot create board directory " + tmp.Path("missing/board") +
                       ": No such file or directory"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(Exists(tmp.Path("missing")));

  WriteBytes(tmp.Path("file"), {'x'});
  r = RunHandset({"--board", tmp.Path("file"), "--seconds", "0"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("board directory " + tmp.Path("file") + ": Not a directory"),
            std::string::npos)
      << r.out;
  r = RunHandset({"--board", tmp.Path("file/board"), "--seconds", "0"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find(": Not a directory"), std::string::npos) << r.out;
  EXPECT_EQ(Print(tmp.Path("file")).size, 1u);
}

// ---- The board's NAND image -----------------------------------------------------

struct BadImage {
  const char* name;
  const char* message;  // the problem as the program names it
};

void PrintTo(const BadImage& b, std::ostream* os) { *os << b.name; }

class HandsetBadImage : public ::testing::TestWithParam<BadImage> {};

// Makes the damaged image the case names in `board` (a used board for the
// cut-short cases).
void MakeBadImage(const std::string& name, const std::string& board) {
  std::string img = board + "/nand.img";
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xDA, &g));
  if (name == "Empty") {
    ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
    WriteBytes(img, {});
  } else if (name == "RandomBytes") {
    ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
    WriteBytes(img, RandomBytes(3 << 20, 7));
  } else if (name == "CutTo1MB" || name == "CutTo100MB" || name == "GrownByOneByte") {
    ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
    off_t size = name == "CutTo1MB" ? off_t(1) << 20 : name == "CutTo100MB" ? off_t(100) << 20 : -1;
    if (size < 0) {
      struct stat st;
      ASSERT_EQ(stat(img.c_str(), &st), 0);
      size = st.st_size + 1;
    }
    ASSERT_EQ(truncate(img.c_str(), size), 0);
  } else if (name == "RandomBehindAValidHeader") {
    // The image of the board's chip with random pages and no format on it.
    ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
    hostnand::NandChip chip(g);
    std::vector<uint8_t> page = RandomBytes(g.PageBytes(), 9);
    for (uint32_t p = 0; p < 8 * g.pagesPerBlock; ++p) chip.Poke(p, 0, page.data(), g.PageBytes());
    ASSERT_TRUE(chip.SaveAs(img));
  } else if (name == "AnotherChip") {
    ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
    hostnand::NandGeometry other;
    ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xF1, &other));
    ASSERT_TRUE(hostnand::NandChip(other).SaveAs(img));
  } else {
    FAIL() << "unknown case " << name;
  }
}

// The damaged image is refused before the system boots: exit 1, the
// problem named with the way out, and the file byte for byte as it was.
TEST_P(HandsetBadImage, IsRefusedAndLeftUntouched) {
  TempDir tmp("handsetimg");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBadImage(GetParam().name, board));
  std::string img = board + "/nand.img";
  FilePrint before = Print(img);
  ASSERT_TRUE(before.present);
  CmdResult r = RunHandset({"--board", board, "--seconds", "1", "--debug-level", "0"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("the NAND image " + img + " is refused: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--factory-download"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("orvelInitHeap"), std::string::npos) << r.out;
  EXPECT_TRUE(Print(img) == before);
  EXPECT_FALSE(Exists(img + ".tmp"));
}

const BadImage kBadImages[] = {
    {"Empty", "the file is empty"},
    {"RandomBytes", "it is not a NAND image"},
    {"CutTo1MB", "the file is 1048576 bytes, but an image of its chip (2048 blocks) is"},
    {"CutTo100MB", "the file is 104857600 bytes, but an image of its chip (2048 blocks) is"},
    {"GrownByOneByte",
     "bytes, but an image of its chip (2048 blocks) is 276975616 bytes (too long)"},
    {"RandomBehindAValidHeader", "the block management layer finds no valid format"},
    {"AnotherChip", "it is the image of another chip (device code 0xF1"},
};

INSTANTIATE_TEST_SUITE_P(Table, HandsetBadImage, ::testing::ValuesIn(kBadImages),
                         [](const auto& info) { return std::string(info.param.name); });

// --factory-download replaces a refused image: the run takes the factory
// path, and the next plain run boots the normal path over the new image.
TEST(HandsetFactoryDownload, ReplacesAnExistingImageOnlyWhenAsked) {
  TempDir tmp("handsetimg");
  std::string board = tmp.Path("board");
  ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
  std::string img = board + "/nand.img";
  WriteBytes(img, RandomBytes(4096, 3));
  CmdResult r =
      RunHandset({"--board", board, "--seconds", "0", "--debug-level", "0", "--factory-download"});
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("factory download over the existing NAND image " + img), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("factory download: main volume written, format marker written"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("OemBmPreInitOrvelTask: factory file-system path."), std::string::npos)
      << r.out;
  r = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("OemBmPreInitOrvelTask: normal path."), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("factory download"), std::string::npos) << r.out;
}

// ---- Debug level ----------------------------------------------------------------

// The level given is the level of the whole run and stays on the board:
// above 0 the debug channel's component lines are printed, on this run and
// the next plain one (and the boot, the phone shell included, makes no
// report, which would stop the phone at that level); level 0 takes the
// lines away again.
TEST(HandsetDebugLevel, IsStoredOnTheBoardAndHoldsForTheWholeRun) {
  TempDir tmp("handsetlvl");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  // Level 1 lets the debug channel's component lines through; level 0 keeps
  // them off the console.
  const char* debugLine = "BOOTMGR   > OrvelTask: AnsiC created.";
  CmdResult r = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(debugLine), std::string::npos) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("debug level 1, board"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(debugLine), std::string::npos) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[handset] powered off"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(debugLine), std::string::npos) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("debug level 0, board"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(debugLine), std::string::npos) << r.out;
}

// ---- Input script -----------------------------------------------------------------

// A script with a bad line is refused with its line and reason before the
// board is touched.
TEST(HandsetInput, BadScriptIsRefusedWithItsLine) {
  TempDir tmp("handsetin");
  std::string board = tmp.Path("board");
  std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "1000 press SEND\n2000 press NOSUCHKEY\n";
  CmdResult r = RunHandset({"--board", board, "--input", script});
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("line 2: \"NOSUCHKEY\" is not a key"), std::string::npos) << r.out;
  EXPECT_FALSE(Exists(board));
}

// Mean of the RGB bytes of a PNG the program wrote, from row `fromRow` on
// (the rows below the indicator bar leave out its clock, which moves with
// the time).
double MeanLevel(const std::string& path, int fromRow = 0) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!PanelReadPngFile(path, &rgb, &w, &h) || rgb.empty() || fromRow >= h) return -1;
  double sum = 0;
  const size_t first = size_t(fromRow) * size_t(w) * 3;
  for (size_t i = first; i < rgb.size(); ++i) sum += rgb[i];
  return sum / double(rgb.size() - first);
}
constexpr int kBelowIndicator = 21;  // the indicator bar's height

// The factory path formats the main volume under the file manager's format
// screen and leaves "Please Restart Now" on it: dark text on the screen's
// colour, both in the panel picture written at the reset.
TEST(HandsetFactoryPath, FormatScreenAndRestartTextAreOnThePanel) {
  TempDir tmp("handsetfac");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(PanelReadPngFile(board + "/screen.png", &rgb, &w, &h));
  ASSERT_EQ(size_t(w) * size_t(h) * 3, rgb.size());
  auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; };
  // The whole-screen fill is the format screen's colour, not black.
  const uint8_t* bg = at(w - 1, h - 1);
  EXPECT_GT(int(bg[0]) + bg[1] + bg[2], 300);
  // Dark text pixels in the bands of the first format line (y 5) and of the
  // restart line (y 175), none in the empty band between them.
  auto darkIn = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x)
        if (int(at(x, y)[0]) + at(x, y)[1] + at(x, y)[2] < 60) ++n;
    return n;
  };
  EXPECT_GT(darkIn(5, 17), 0);
  EXPECT_GT(darkIn(175, 187), 0);
  EXPECT_EQ(darkIn(110, 170), 0);
}

// The screen dims 31 s after the boot; opening the slide lights it again,
// as the shots written by the script show.
TEST(HandsetInput, SlideOpenedOnADimmedScreenLightsIt) {
  TempDir tmp("handsetin");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "30000 shot lit\n33000 shot dimmed\n33500 slide up\n34000 shot woken\n";
  CmdResult r = RunHandset({"--board", board, "--seconds", "40", "--input", script});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("input script: 4 steps"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/lit.png: written, backlight 8, panel on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/dimmed.png: written, backlight 3, panel on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/woken.png: written, backlight 8, panel on"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ASSERTION_"), std::string::npos) << r.out;
  const double lit = MeanLevel(board + "/lit.png");
  const double dimmed = MeanLevel(board + "/dimmed.png");
  const double woken = MeanLevel(board + "/woken.png");
  EXPECT_GT(dimmed, 0);
  EXPECT_GT(lit, dimmed);
  EXPECT_EQ(lit, woken);
}

// Keys pressed on the booted phone reach the boot manager's power-save
// control. The screen dims 31 s after the boot and sleeps at 35 s; a key on
// the dimmed screen lights it and restarts the power-save time, so at 40 s
// it is still lit (without the key it sleeps). Later the screen sleeps
// again, and the first key on the dark screen wakes it. The keys are ones
// the idle screen does not act on (the arrows), so that what it shows, and
// with it the pictures' mean level, stays as it was.
struct KeyWakeCase {
  const char* name;
  const char* keys;  // script lines added to the shots
  const char* at40;  // the 40 s shot's line
  const char* at92;  // the 92 s shot's line
};

const KeyWakeCase kKeyWakeCases[] = {
    {"WithKeys", "33500 press UP\n91000 press DOWN\n", "backlight 8, panel on",
     "backlight 8, panel on"},
    {"WithoutKeys", "", "backlight 3, panel asleep", "backlight 3, panel asleep"},
};

class HandsetKeys : public ::testing::TestWithParam<KeyWakeCase> {};

TEST_P(HandsetKeys, KeyWakesADimmedAndADarkScreen) {
  const KeyWakeCase& c = GetParam();
  TempDir tmp("handsetkey");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "30000 shot lit\n33000 shot dimmed\n34000 shot woken\n"
                           "40000 shot kept\n75000 shot asleep\n92000 shot again\n"
                        << c.keys;
  CmdResult r = RunHandset({"--board", board, "--seconds", "95", "--input", script});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("ASSERTION_"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/lit.png: written, backlight 8, panel on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/dimmed.png: written, backlight 3, panel on"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(std::string("/kept.png: written, ") + c.at40), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("/asleep.png: written, backlight 3, panel asleep"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(std::string("/again.png: written, ") + c.at92), std::string::npos) << r.out;
  const double lit = MeanLevel(board + "/lit.png", kBelowIndicator);
  const double dimmed = MeanLevel(board + "/dimmed.png", kBelowIndicator);
  EXPECT_GT(dimmed, 0);
  EXPECT_GT(lit, dimmed);
  EXPECT_EQ(0, MeanLevel(board + "/asleep.png", kBelowIndicator));
  if (*c.keys != 0) {
    EXPECT_EQ(lit, MeanLevel(board + "/woken.png", kBelowIndicator));
    EXPECT_EQ(lit, MeanLevel(board + "/kept.png", kBelowIndicator));
    EXPECT_EQ(lit, MeanLevel(board + "/again.png", kBelowIndicator));
  } else {
    EXPECT_EQ(dimmed, MeanLevel(board + "/woken.png", kBelowIndicator));
    EXPECT_EQ(0, MeanLevel(board + "/kept.png", kBelowIndicator));
    EXPECT_EQ(0, MeanLevel(board + "/again.png", kBelowIndicator));
  }
}

INSTANTIATE_TEST_SUITE_P(Script, HandsetKeys, ::testing::ValuesIn(kKeyWakeCases),
                         [](const ::testing::TestParamInfo<KeyWakeCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Determinism -----------------------------------------------------------------

// Two runs from the same board state with the same command line and input
// script trace the same: the boot log line for line with its virtual times,
// the pictures the script and the power-off write, and the board's power
// record and retained words, and the NAND image byte for byte.
TEST(HandsetDeterminism, TwoIdenticalRunsTraceTheSame) {
  TempDir tmp("handsetdet");
  const std::string board = tmp.Path("board");
  const std::string saved = tmp.Path("saved");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  ASSERT_EQ(hosttools::RunCmd("cp -a --sparse=always " + Quote(board) + " " + Quote(saved)).status,
            0);
  const std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "1500 press SEND\n2000 shot mid\n2500 slide up\n3000 press 5\n";
  const char* files[] = {"mid.png", "screen.png", "power.txt", "retained.bin", "nand.img"};
  std::string logs[2];
  FilePrint prints[2][std::size(files)];
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      ASSERT_EQ(hosttools::RunCmd("rm -rf " + Quote(board) + " && cp -a --sparse=always " +
                                  Quote(saved) + " " + Quote(board))
                    .status,
                0);
    }
    CmdResult r = RunHandset({"--board", board, "--seconds", "4", "--input", script});
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_NE(r.out.find("/mid.png: written"), std::string::npos) << r.out;
    logs[run] = r.out;
    for (size_t i = 0; i < std::size(files); ++i) {
      prints[run][i] = Print(board + "/" + files[i]);
      EXPECT_TRUE(prints[run][i].present) << files[i];
    }
  }
  EXPECT_EQ(logs[0], logs[1]);
  for (size_t i = 0; i < std::size(files); ++i)
    EXPECT_TRUE(prints[0][i] == prints[1][i]) << files[i];
}

}  // namespace
