// The crash report of the handset program: its screen (a golden, the
// build's stamp painted over) and its timers. A scripted fatal report at
// debug level 2, run twice from copies of one board, leaves the
// board directory byte for byte the same (the NAND image holds the
// crash-report file), and the report, copied out at the next boot, names
// every timer callback it prints: the name and the target address agree
// with the program's own symbols as nm lists them (the address being the
// image's start plus the function's place in the program).
//
// Relies on the handset program (built beside this binary), binutils' nm as
// the judge of the symbols, the panel's PNG reading, the golden comparison
// and the shared scratch directory and command runner.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Golden.h"
#include "HostTools.h"
#include "panel/Panel.h"

// A namespace of its own: the program's tests are built as one unit.
namespace handset_crash_report {

using hosttools::CmdResult;
using hosttools::ReadText;
using hosttools::TempDir;

constexpr uint64_t kImageBase = 0x80100000u;  // where the resident image starts

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

CmdResult Handset(const std::string& board, const std::string& args) {
  return hosttools::RunCmd(std::string(HANDSET_PROGRAM) + " --board " + Quote(board) + " " + args);
}

// The names of the files in a directory.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> out;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return out;
  while (dirent* e = readdir(d))
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
  closedir(d);
  return out;
}

// Whether two files hold the same bytes (read a piece at a time: the NAND
// image is hundreds of MB).
bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  if (!fa || !fb) return false;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  for (;;) {
    fa.read(ba.data(), std::streamsize(ba.size()));
    fb.read(bb.data(), std::streamsize(bb.size()));
    if (fa.gcount() != fb.gcount()) return false;
    if (std::memcmp(ba.data(), bb.data(), size_t(fa.gcount())) != 0) return false;
    if (fa.gcount() == 0) return true;
  }
}

// The first line where two texts differ, both versions; "" when they are
// the same.
std::string FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream ia(a), ib(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool ga = bool(std::getline(ia, la)), gb = bool(std::getline(ib, lb));
    if (!ga && !gb) return "";
    if (ga != gb || la != lb)
      return "line " + std::to_string(n) + ":\n  " + (ga ? la : "<end>") + "\n  " +
             (gb ? lb : "<end>");
  }
}

struct Range {
  uint64_t start = 0, size = 0;
};

// The program's functions as nm lists them, demangled and without their
// parameter lists (as the report names them), by name.
std::multimap<std::string, Range> ProgramFunctions() {
  std::multimap<std::string, Range> out;
  const std::string nm = hosttools::FindTool("nm");
  EXPECT_FALSE(nm.empty()) << hosttools::MissingTool("nm");
  if (nm.empty()) return out;
  CmdResult r = hosttools::RunArgs({nm, "-C", "--defined-only", "-S", HANDSET_PROGRAM});
  EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    // "address size type name"
    std::istringstream l(line);
    std::string addr, size, type;
    if (!(l >> addr >> size >> type) || (type != "T" && type != "t")) continue;
    std::string name;
    std::getline(l, name);
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    // The report names a function of an anonymous namespace without it.
    const std::string anonymous = "(anonymous namespace)::";
    for (size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous))
      name.erase(at, anonymous.size());
    const size_t paren = name.find('(');
    if (paren != std::string::npos && paren > 0) name.erase(paren);
    out.insert({name, Range{std::strtoull(addr.c_str(), nullptr, 16),
                            std::strtoull(size.c_str(), nullptr, 16)}});
  }
  return out;
}

// The crash-report screen as a run leaves it on the panel at its reset
// (screen.png), with the rows of the build's stamp (its host, date and time,
// which change from build to build) and the row of the report's source line
// (which moves with every change of the program) painted over in one colour.
::testing::AssertionResult CrashScreenMatches(const std::string& shot) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!PanelReadPngFile(shot, &rgb, &w, &h) || w != 240 || h != 320)
    return ::testing::AssertionFailure() << shot << " is not a panel picture";
  // Lines 5 to 7 and 12 of the page (13 pixels each from y 5) across its
  // 176 pixels.
  for (const auto& [from, to] : {std::pair{5, 8}, std::pair{12, 13}})
    for (int y = 5 + 13 * from; y < 5 + 13 * to; ++y)
      for (int x = 0; x < 176; ++x) std::memset(&rgb[(size_t(y) * 240 + size_t(x)) * 3], 0x80, 3);
  return golden::MatchRgb(std::string(GOLDEN_DIR) + "/crash_report.png", rgb, w, h);
}

TEST(HandsetCrashReport, TwoRunsFromOneBoardAreTheSameAndTheTimerCallbacksAreNamed) {
  TempDir tmp("handsetcrashreport");
  const std::string board = tmp.Path("board"), saved = tmp.Path("saved");
  // A fresh board's first boot takes the factory path and resets.
  CmdResult first = Handset(board, "--debug-level 2 --seconds 1");
  ASSERT_EQ(first.status, 3) << first.out;
  ASSERT_EQ(hosttools::RunCmd("cp -a --sparse=always " + Quote(board) + " " + Quote(saved)).status,
            0);

  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(hosttools::RunCmd("rm -rf " + Quote(board) + " && cp -a --sparse=always " +
                                Quote(saved) + " " + Quote(board))
                  .status,
              0);
    CmdResult crash =
        Handset(board, "--debug-level 2 --fatal-after 3 --time '2021-06-15 09:41:00'");
    ASSERT_EQ(crash.status, 3) << crash.out;
    ASSERT_NE(crash.out.find("scripted fatal report after 3 s"), std::string::npos) << crash.out;
    const std::string kept = tmp.Path("run" + std::to_string(run));
    ASSERT_EQ(hosttools::RunCmd("cp -a --sparse=always " + Quote(board) + " " + Quote(kept)).status,
              0);
  }
  // The page the phone showed when it reset: the system's own page of
  // 176 x 220 pixels in the top-left corner, its lines cut at 25
  // characters, the last screen around it.
  EXPECT_TRUE(CrashScreenMatches(tmp.Path("run0/screen.png")));
  const std::set<std::string> files = FilesIn(tmp.Path("run0"));
  EXPECT_EQ(files, FilesIn(tmp.Path("run1")));
  EXPECT_TRUE(files.count("nand.img"));
  for (const std::string& f : files)
    EXPECT_TRUE(SameBytes(tmp.Path("run0/" + f), tmp.Path("run1/" + f)))
        << f << " differs between two runs from the same board";

  // The next boot copies the report out of the NAND image.
  std::string reports[2];
  for (int run = 0; run < 2; ++run) {
    const std::string b = tmp.Path("run" + std::to_string(run));
    CmdResult next = Handset(b, "--seconds 1");
    ASSERT_EQ(next.status, 0) << next.out;
    reports[run] = ReadText(b + "/crash-report.txt");
  }
  EXPECT_EQ(FirstDifferentLine(reports[0], reports[1]), "") << "the two crash reports differ";
  // The boot after the crash and its power-off record leave the two boards
  // the same too (the record names its caller in the target's terms).
  for (const std::string& f : FilesIn(tmp.Path("run0")))
    EXPECT_TRUE(SameBytes(tmp.Path("run0/" + f), tmp.Path("run1/" + f)))
        << f << " differs between the boots after the two crashes";
  const std::string& report = reports[0];
  ASSERT_NE(report.find("_OsPrintAllTimerInfo: Print All timer infos."), std::string::npos)
      << report.substr(0, 2000);

  // Every callback the timer printouts show, by name and address.
  const std::multimap<std::string, Range> functions = ProgramFunctions();
  ASSERT_FALSE(functions.empty());
  const std::regex callback("(timerCallback|bindCallback) ([^\\n]*?)\\(0x([0-9a-f]{8})\\)");
  // Every callback of the printouts ("name(0x...)"; the event manager's
  // lines print the bare address).
  const std::regex any("(timerCallback|bindCallback) (?!0x)");
  const auto printed = std::distance(std::sregex_iterator(report.begin(), report.end(), any),
                                     std::sregex_iterator());
  EXPECT_EQ(printed, std::distance(std::sregex_iterator(report.begin(), report.end(), callback),
                                   std::sregex_iterator()));
  std::set<std::string> named;
  int nulls = 0;
  for (std::sregex_iterator it(report.begin(), report.end(), callback), end; it != end; ++it) {
    const std::string name = (*it)[2];
    const uint64_t addr = std::strtoull((*it)[3].str().c_str(), nullptr, 16);
    if (name == "NULL") {
      EXPECT_EQ(addr, 0u) << it->str();
      ++nulls;
      continue;
    }
    named.insert(name);
    ASSERT_GE(addr, kImageBase) << it->str();
    bool holds = false;
    auto [from, to] = functions.equal_range(name);
    for (auto f = from; f != to; ++f)
      holds = holds || (addr - kImageBase >= f->second.start &&
                        addr - kImageBase < f->second.start + f->second.size);
    EXPECT_TRUE(holds) << it->str() << ": nm has no function " << name << " at that place";
  }
  EXPECT_GT(nulls, 0);
  // The soft timers' driver and the boot manager's watchdog timer at least.
  EXPECT_TRUE(named.count("_OsSoftTimerCallback"));
  EXPECT_TRUE(named.count("__BmWatchdogTimerCallback"));
}

}  // namespace handset_crash_report
