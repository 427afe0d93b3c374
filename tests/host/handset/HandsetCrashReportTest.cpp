// The timers in the crash report of the handset program. A scripted fatal
// report at debug level 2, run twice from copies of one board, leaves the
// board directory byte for byte the same (the NAND image holds the
// crash-report file), and the report, copied out at the next boot, names
// every timer callback it prints: the name and the target address agree
// with the program's own symbols as nm lists them (the address being the
// image's start plus the function's place in the program).
//
// Relies on the handset program (built beside this binary), binutils' nm as
// the judge of the symbols and the shared scratch directory and command
// runner.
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
#include <vector>

#include "HostTools.h"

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
    CmdResult crash = Handset(board, "--debug-level 2 --fatal-after 3");
    ASSERT_EQ(crash.status, 3) << crash.out;
    ASSERT_NE(crash.out.find("scripted fatal report after 3 s"), std::string::npos) << crash.out;
    const std::string kept = tmp.Path("run" + std::to_string(run));
    ASSERT_EQ(hosttools::RunCmd("cp -a --sparse=always " + Quote(board) + " " + Quote(kept)).status,
              0);
  }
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
