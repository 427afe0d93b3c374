// The handset program as a user meets it: its command line, its board
// directory (one run at a time, the clock, the power record), the check of
// the board's NAND image before the system boots, the input script, and the
// run script that powers the phone up again after a reset. Each case runs
// the program (built beside this binary) on a board of its own in a scratch
// directory and judges the exit code, the message and what the run left on
// the disk; the clock's dates are judged by mdir on the main volume that
// nandtool exports from the board's NAND image.
//
// Relies on the program itself, nandtool, the run script of the source
// tree, mdir (mtools), the NAND chip model (to make images of a given
// geometry) and the shared scratch directory and command runners.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "HandsetRun.h"
#include "HostTools.h"
#include "nand/NandChip.h"
#include "panel/Panel.h"

namespace {

using handsetrun::MakeBoard;
using handsetrun::Quote;
using handsetrun::RunHandset;

using hosttools::CmdResult;
using hosttools::Count;
using hosttools::ReadText;
using hosttools::TempDir;

// The run script over the program under test (no package check, no build).
CmdResult RunScript(const std::vector<std::string>& args, const std::string& program) {
  std::vector<std::string> argv = {HANDSET_RUN_SCRIPT};
  argv.insert(argv.end(), args.begin(), args.end());
  return hosttools::RunArgs(argv, {"HANDSET_PROGRAM=" + program});
}

// The program started in the background, its output (stdout and stderr)
// read from a pipe while it runs.
class BackgroundRun {
 public:
  explicit BackgroundRun(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> argv = {HANDSET_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      execv(cargs[0], cargs.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~BackgroundRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  pid_t Pid() const { return pid_; }
  const std::string& Out() const { return out_; }
  // Reads the output until it holds `text`; false when it ends first.
  bool WaitFor(const std::string& text) {
    while (out_.find(text) == std::string::npos)
      if (!ReadSome()) return false;
    return true;
  }
  // Reads the rest of the output and reaps the run: its exit code, or -1
  // when a signal ended it.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -2;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool ReadSome() {
    if (fd_ < 0) return false;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    out_.append(buf, size_t(n));
    return true;
  }
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string out_;
};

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

// Every file of a board directory with its size, content and modification
// and status-change times: what a run that touches nothing leaves as it was.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return files;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (lstat((dir + "/" + name).c_str(), &st) != 0) continue;
    const FilePrint p = Print(dir + "/" + name);
    files[name] = std::to_string(p.size) + " " + std::to_string(p.digest) + " " +
                  std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
                  " " + std::to_string(st.st_ctim.tv_sec) + "." +
                  std::to_string(st.st_ctim.tv_nsec);
  }
  closedir(d);
  return files;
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
    {{"--scale", "0"}, "--scale \"0\": not a whole number from 1 to 8"},
    {{"--scale", "9"}, "--scale \"9\": not a whole number from 1 to 8"},
    {{"--scale", "two"}, "--scale \"two\": not a whole number from 1 to 8"},
    {{"--scale"}, "--scale: a value is missing"},
    {{"--window=yes"}, "--window \"yes\": takes no value"},
    // A value after "=" is the same value, checked the same way.
    {{"--seconds="}, "--seconds \"\": not a whole number"},
    {{"--seconds=5s"}, "--seconds \"5s\": not a whole number"},
    {{"--debug-level=3"}, "--debug-level \"3\": not 0, 1 or 2"},
    {{"--input=/nonexistent/input.txt"},
     "--input \"/nonexistent/input.txt\": cannot read /nonexistent/input.txt: No such file or "
     "directory"},
    {{"--factory-download=yes"}, "--factory-download \"yes\": takes no value"},
    {{"--frobnicate=1"}, "--frobnicate=1: unknown option"},
    {{"-seconds=5"}, "-seconds=5: unknown option"},
    // The clock's time: a real UTC date and time of the clock's range.
    {{"--time", "2021-02-29 00:00:00"}, "--time \"2021-02-29 00:00:00\": not a UTC time"},
    {{"--time", "2021-04-31 00:00:00"}, "not a UTC time"},
    {{"--time", "1979-12-31 23:59:59"}, "not a UTC time"},
    {{"--time", "2031-01-01 00:00:00"}, "not a UTC time"},
    {{"--time", "2021-06-15 24:00:00"}, "not a UTC time"},
    {{"--time", "2021-6-15 10:20:30"}, "not a UTC time"},
    {{"--time", "2021-06-15T10:20:30"}, "not a UTC time"},
    {{"--time", "2021-06-15 10:20:30 "}, "not a UTC time"},
    {{"--time", "yesterday"}, "--time \"yesterday\": not a UTC time"},
    {{"--time", ""}, "not a UTC time"},
    {{"--time"}, "--time: a value is missing"},
    // The screenshot is written when the run ends: a folder it cannot go
    // into is refused before the run.
    {{"--screenshot", "/nonexistent/shot.png"},
     "--screenshot \"/nonexistent/shot.png\": its folder /nonexistent does not exist"},
    {{"--screenshot=/etc/passwd/shot.png"},
     "--screenshot \"/etc/passwd/shot.png\": its folder /etc/passwd is not a folder"},
    {{"--screenshot", "/tmp"}, "--screenshot \"/tmp\": a folder, not a file"},
    // The gateway: a host name of labels between dots, or an address, and a port.
    {{"--blog-gateway", "localhost"}, "--blog-gateway \"localhost\": not a host name"},
    {{"--blog-gateway", "localhost:0"}, "not a host name or address"},
    {{"--blog-gateway", "a..b:80"}, "--blog-gateway \"a..b:80\": not a host name"},
    {{"--blog-gateway", "-bad:80"}, "not a host name or address"},
    {{"--blog-gateway", "bad-:80"}, "not a host name or address"},
    {{"--blog-gateway", ".host:80"}, "not a host name or address"},
    {{"--blog-gateway", "host.:80"}, "not a host name or address"},
    {{"--blog-gateway", "ho_st:80"}, "not a host name or address"},
    {{"--screenshot", "/tmp/"}, "--screenshot \"/tmp/\": a folder, not a file"},
};

void PrintTo(const BadOption& o, std::ostream* os) {
  for (const std::string& a : o.args) *os << " " << Quote(a);
}

class HandsetBadOption : public ::testing::TestWithParam<BadOption> {};

// The line after the reason a command line is refused for.
constexpr const char* kSeeHelp =
    "handset: --help lists the options, the steps of --input and the key names\n";

// A bad value is refused with exit code 2 before anything is made (the
// board directory given before it is not created): the reason, then one
// line pointing at --help, and nothing else, so the reason stays in sight.
TEST_P(HandsetBadOption, IsRefusedWithItsReasonAndAPointerToHelp) {
  TempDir tmp("handsetopt");
  std::string board = tmp.Path("board");
  std::vector<std::string> args = {"--board", board};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  CmdResult r = RunHandset(args);
  EXPECT_EQ(r.status, 2) << r.out;
  const size_t reason = r.out.find(GetParam().message);
  EXPECT_NE(reason, std::string::npos) << r.out;
  EXPECT_EQ(r.out.rfind("handset: ", 0), 0u) << r.out;
  EXPECT_EQ(Count(r.out, "\n"), 2u) << r.out;
  const size_t lineEnd = r.out.find('\n');
  EXPECT_LT(reason, lineEnd) << r.out;
  EXPECT_EQ(r.out.substr(lineEnd + 1), kSeeHelp) << r.out;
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
      {"--seconds=2097151"},
      {"--debug-level=2"},
      {"--time", "1980-01-01 00:00:00"},
      {"--time", "2030-12-31 23:59:59"},
      {"--time", "2024-02-29 12:00:00"},
      {"--time", "now"},
      {"--time=now"},
      {"--blog-gateway", "localhost:1"},
      {"--blog-gateway", "my-host.example:65535"},
      {"--blog-gateway", "127.0.0.1:8443"},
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

// The usage lists the kinds of step of an input script and the window's
// keys, each on a line of its own indented under its heading, and ends
// with a newline; a refused option prints the line that names the problem
// and the one pointing here.
TEST(HandsetOptions, UsageListsTheStepsAndKeysUnderTheirHeadings) {
  CmdResult help = RunHandset({"--help"});
  ASSERT_EQ(help.status, 0) << help.out;
  ASSERT_EQ(help.out.rfind("usage: handset [--board DIR]", 0), 0u) << help.out;
  for (const char* part :
       {"\n  steps of --input:\n    <ms> down KEY\n    <ms> up KEY\n    <ms> press KEY [MS]\n",
        "\n    <ms> callee NUMBER answer [MS]|busy|noanswer|unreachable\n  keys of --input: # * + "
        "0 ",
        "\n  keys of --window (host key, phone key):\n"
        "    0-9                       0-9\n"
        "    * (or shift 8, keypad *)  *\n",
        "\n    a-z                       the letter's QWERTY key, where the keypad has it\n"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help.out;
  EXPECT_EQ(help.out.find("\n\n"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.back(), '\n');

  CmdResult bad = RunHandset({"--bogus"});
  EXPECT_EQ(bad.status, 2) << bad.out;
  EXPECT_EQ(bad.out, std::string("handset: --bogus: unknown option\n") + kSeeHelp);
}

// --help names every option (the run script's --once among them, where the
// script is asked), every kind of step of an input script with its
// arguments, and every key name a step takes, the matrix's positions
// p0-p255 included.
TEST(HandsetOptions, HelpListsEveryOptionStepAndKeyName) {
  CmdResult help = RunHandset({"--help"});
  ASSERT_EQ(help.status, 0) << help.out;
  // Each option at the start of its line of the option list.
  for (const char* option : {"--board DIR", "--seconds N", "--debug-level L", "--fatal-after N",
                             "--time T", "--factory-download", "--screenshot FILE", "--input FILE",
                             "--window", "--scale N", "--help"})
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos)
        << option << "\n"
        << help.out;
  EXPECT_EQ(help.out.find("--once"), std::string::npos) << help.out;
  for (const char* step :
       {"down KEY", "up KEY", "press KEY [MS]", "touch X Y", "move X Y", "lift", "tap X Y [MS]",
        "slide up|down|bounce", "headset down|up", "shot NAME", "battery PERCENT", "charger on|off",
        "call NUMBER [hidden]", "hangup", "sms NUMBER TEXT", "signal 0..5", "network on|off",
        "sim in|out", "callee NUMBER answer [MS]|busy|noanswer|unreachable"})
    EXPECT_NE(help.out.find(std::string("\n    <ms> ") + step + "\n"), std::string::npos)
        << step << "\n"
        << help.out;
  const size_t keysAt = help.out.find("\n  keys of --input: ");
  ASSERT_NE(keysAt, std::string::npos) << help.out;
  const size_t keysEnd = help.out.find('\n', keysAt + 1);
  const std::string keys = help.out.substr(keysAt + 19, keysEnd - keysAt - 19) + " ";
  for (const char* key :
       {"0",    "1",         "2",     "3",     "4",     "5",      "6",     "7",       "8",
        "9",    "*",         "#",     "+",     "A",     "B",      "C",     "F",       "G",
        "H",    "K",         "L",     "M",     "N",     "S",      "V",     "X",       "SPACE",
        "FN",   "SYM",       "CAPS",  "ENTER", "CLEAR", "COMMA",  "POINT", "MAIL",    "UP",
        "DOWN", "LEFT",      "RIGHT", "SEND",  "END",   "CAMERA", "VOLUP", "VOLDOWN", "VOICEREC",
        "HOLD", "RIGHTEASY", "LSK",   "OK",    "RSK",   "p0-p255"})
    EXPECT_NE(keys.find(std::string(" ") + key + " "), std::string::npos) << key << "\n" << keys;

  // The run script prints the program's usage, then its own option.
  CmdResult script = RunScript({"--help"}, HANDSET_PROGRAM);
  ASSERT_EQ(script.status, 0) << script.out;
  EXPECT_EQ(script.out.rfind(help.out, 0), 0u) << script.out;
  EXPECT_NE(script.out.find("\n  --once              (tools/run.sh) stop at the first reset",
                            help.out.size() - 1),
            std::string::npos)
      << script.out;
  // An option's value that reads "--help" is a value: the script does not
  // take it for its own.
  TempDir tmp("handsetopt");
  CmdResult asValue = RunScript(
      {"--board", tmp.Path("b"), "--screenshot", "--help", "--seconds", "x"}, HANDSET_PROGRAM);
  EXPECT_EQ(asValue.status, 2) << asValue.out;
  EXPECT_EQ(asValue.out.find("--once"), std::string::npos) << asValue.out;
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

// ---- One run per board -------------------------------------------------------------

// A second run on a board in use ends at once with exit code 1, names the
// board and the process holding it, and leaves every board file as it was,
// while the first run goes on (stopped meanwhile, so it cannot end before
// the second has tried) and then powers off normally.
TEST(HandsetBoardLock, SecondRunOnABoardInUseIsRefusedWhileTheFirstGoesOn) {
  TempDir tmp("handsetlock");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  // Virtual seconds pass fast on an idle phone: this many take a second or
  // two, ample time to stop the run before it ends.
  BackgroundRun first({"--board", board, "--seconds", "200000", "--debug-level", "0"});
  ASSERT_GT(first.Pid(), 0);
  ASSERT_TRUE(first.WaitFor("debug level 0, board")) << first.Out();
  ASSERT_EQ(kill(first.Pid(), SIGSTOP), 0);
  ASSERT_EQ(waitpid(first.Pid(), nullptr, WNOHANG), 0) << "the first run ended too soon";
  const auto before = Snapshot(board);
  ASSERT_TRUE(before.count("nand.img") && before.count("board.lock"));

  CmdResult second = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "1"});
  EXPECT_EQ(second.status, 1) << second.out;
  EXPECT_NE(second.out.find("handset: the board " + board + " is in use by another run (process " +
                            std::to_string(first.Pid()) + ", handset)"),
            std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("Nothing was changed."), std::string::npos) << second.out;
  EXPECT_EQ(second.out.find("orvelInitHeap"), std::string::npos) << second.out;
  EXPECT_TRUE(Snapshot(board) == before);

  ASSERT_EQ(kill(first.Pid(), SIGCONT), 0);
  EXPECT_EQ(first.Finish(), 0) << first.Out();
  EXPECT_NE(first.Out().find("scripted power-off after 200000 s"), std::string::npos)
      << first.Out();
  EXPECT_NE(first.Out().find("[handset] powered off"), std::string::npos) << first.Out();
  EXPECT_EQ(ReadText(board + "/power.txt"),
            "power-off\npower off: orderly shutdown, asked for by the script's end after 200000 "
            "s\nnormal boot: yes\n");
  // The refused run's debug level was never stored.
  CmdResult next = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_NE(next.out.find("debug level 0, board"), std::string::npos) << next.out;
}

// A run killed with SIGKILL leaves no lock behind: the next run starts, says
// once that the last run was cut off, finds what the runs before stored (the
// debug level in the phone's NV items), and powers off. The killed run's
// power record still says it was running (after a normal boot), never that
// it shut down in order.
TEST(HandsetBoardLock, AfterAKilledRunTheNextStartsAndFindsWhatWasStored) {
  TempDir tmp("handsetlock");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  CmdResult store = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "1"});
  ASSERT_EQ(store.status, 0) << store.out;

  BackgroundRun killed({"--board", board, "--seconds", "2097151"});
  ASSERT_GT(killed.Pid(), 0);
  ASSERT_TRUE(killed.WaitFor("debug level 1, board")) << killed.Out();
  EXPECT_EQ(ReadText(board + "/power.txt"), "running\nthe run has not ended\nnormal boot: yes\n");
  ASSERT_EQ(kill(killed.Pid(), SIGKILL), 0);
  EXPECT_EQ(killed.Finish(), -1) << killed.Out();
  EXPECT_EQ(ReadText(board + "/power.txt"), "running\nthe run has not ended\nnormal boot: yes\n");

  CmdResult next = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(Count(next.out, "the last run on this board did not end in order"), 1u) << next.out;
  EXPECT_NE(next.out.find("OemBmPreInitOrvelTask: normal path."), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("debug level 1, board"), std::string::npos) << next.out;
  EXPECT_NE(next.out.find("[handset] powered off"), std::string::npos) << next.out;
  EXPECT_EQ(ReadText(board + "/power.txt"),
            "power-off\npower off: orderly shutdown, asked for by the script's end after 0 "
            "s\nnormal boot: yes\n");
}

// A run that aborts (as a model of the board does when the run cannot go
// on, here by the abort signal a model's abort raises) ends with exit code
// 1 and leaves the power record saying it was running, never an orderly
// end; the next run says it was cut off and starts from what the runs
// before stored.
TEST(HandsetBoardLock, AbortedRunIsNeverReportedAsAnOrderlyEnd) {
  TempDir tmp("handsetlock");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  BackgroundRun run({"--board", board, "--seconds", "200000", "--debug-level", "0"});
  ASSERT_GT(run.Pid(), 0);
  ASSERT_TRUE(run.WaitFor("debug level 0, board")) << run.Out();
  ASSERT_EQ(kill(run.Pid(), SIGABRT), 0);
  EXPECT_EQ(run.Finish(), 1) << run.Out();
  EXPECT_NE(run.Out().find("handset: the run was aborted; it did not end in order"),
            std::string::npos)
      << run.Out();
  EXPECT_EQ(run.Out().find("[handset] powered off"), std::string::npos) << run.Out();
  EXPECT_EQ(ReadText(board + "/power.txt"), "running\nthe run has not ended\nnormal boot: yes\n");

  CmdResult next = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(Count(next.out, "the last run on this board did not end in order"), 1u) << next.out;
  EXPECT_NE(next.out.find("OemBmPreInitOrvelTask: normal path."), std::string::npos) << next.out;
}

// ---- The clock --------------------------------------------------------------------

// Clock seconds (UTC from 1900) of the board's saved clock, 0 when none.
uint32_t RtcSeconds(const std::string& board) {
  const std::vector<unsigned char> b = hosttools::ReadHostFile(board + "/rtc.bin");
  if (b.size() != 20) return 0;
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint32_t HostClockSeconds() { return uint32_t(int64_t(std::time(nullptr)) + 2208988800); }

// mdir's line of a file of the board's main volume (exported by nandtool).
std::string MdirLine(const std::string& board, const std::string& scratch,
                     const std::string& path) {
  const std::string mdir = hosttools::FindTool("mdir");
  if (mdir.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("mdir");
    return "";
  }
  const std::string img = scratch + "/main-volume.img";
  CmdResult e = hosttools::RunArgs({HANDSET_NANDTOOL, "export", board + "/nand.img", img});
  if (e.status != 0) {
    ADD_FAILURE() << "nandtool export: " << e.out;
    return "";
  }
  CmdResult r = hosttools::RunArgs({mdir, "-i", img, "::" + path});
  std::remove(img.c_str());
  return r.status == 0 ? r.out : "mdir failed: " + r.out;
}

// A fresh board's clock starts at the host's time; --time sets it for a
// run, and the files the phone writes then carry that date; the next run's
// clock goes on from where that run left it (the virtual seconds it ran),
// not from the host's time; --time now takes the host's time again.
TEST(HandsetClock, TimeSetsTheClockAndTheNextRunGoesOnFromIt) {
  TempDir tmp("handsetclock");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const int64_t host = HostClockSeconds();
  EXPECT_LT(std::abs(int64_t(RtcSeconds(board)) - host), 600) << RtcSeconds(board);

  // 2021-06-15 10:20:30 UTC in seconds from 1900.
  constexpr uint32_t kSet = 3832741230u;
  CmdResult r = RunHandset(
      {"--board", board, "--seconds", "10", "--debug-level", "1", "--time", "2021-06-15 10:20:30"});
  ASSERT_EQ(r.status, 0) << r.out;
  const uint32_t after = RtcSeconds(board);
  EXPECT_GE(after, kSet + 10);
  EXPECT_LE(after, kSet + 20);
  // The power-off record the phone writes at debug level 1, with the date.
  std::string line = MdirLine(board, tmp.Dir(), "/Debug/PowerOffInfo.txt");
  EXPECT_NE(line.find("2021-06-15  10:20"), std::string::npos) << line;

  r = RunHandset({"--board", board, "--seconds", "100"});
  ASSERT_EQ(r.status, 0) << r.out;
  const uint32_t later = RtcSeconds(board);
  EXPECT_GE(later, after + 100);
  EXPECT_LE(later, after + 110);
  line = MdirLine(board, tmp.Dir(), "/Debug/PowerOffInfo.txt");
  EXPECT_NE(line.find("2021-06-15  10:22"), std::string::npos) << line;

  r = RunHandset({"--board", board, "--seconds", "0", "--time", "now"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_LT(std::abs(int64_t(RtcSeconds(board)) - int64_t(HostClockSeconds())), 600);
}

// A clock set with --time stays set when that run is killed (as a clock
// chip keeps a time set on it through a power cut): the board's clock is
// then the time set, not where the run before left it.
TEST(HandsetClock, AKilledRunKeepsTheTimeSetForIt) {
  TempDir tmp("handsetclock");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  // 2021-06-15 10:20:30 UTC in seconds from 1900.
  constexpr uint32_t kSet = 3832741230u;
  BackgroundRun killed({"--board", board, "--seconds", "2097151", "--time", "2021-06-15 10:20:30"});
  ASSERT_GT(killed.Pid(), 0);
  ASSERT_TRUE(killed.WaitFor("debug level ")) << killed.Out();
  ASSERT_EQ(kill(killed.Pid(), SIGKILL), 0);
  EXPECT_EQ(killed.Finish(), -1) << killed.Out();
  const uint32_t kept = RtcSeconds(board);
  EXPECT_GE(kept, kSet);
  EXPECT_LE(kept, kSet + 10);
}

// ---- The run script ------------------------------------------------------------------

// From a fresh board one command reaches a normal boot: the factory
// download, the first boot's factory path and reset, then the phone powered
// up again, the normal boot and the power-off.
TEST(HandsetRunScript, FreshBoardReachesANormalBootInOneCommand) {
  TempDir tmp("handsetrun");
  const std::string board = tmp.Path("board");
  CmdResult r =
      RunScript({"--board", board, "--seconds", "0", "--debug-level", "0"}, HANDSET_PROGRAM);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Count(r.out, "factory download: main volume written, format marker written"), 1u)
      << r.out;
  const size_t factory = r.out.find("OemBmPreInitOrvelTask: factory file-system path.");
  const size_t again = r.out.find("run: the phone reset; powering it up again");
  const size_t normal = r.out.find("OemBmPreInitOrvelTask: normal path.");
  const size_t off = r.out.find("[handset] powered off");
  ASSERT_NE(factory, std::string::npos) << r.out;
  ASSERT_NE(off, std::string::npos) << r.out;
  EXPECT_LT(factory, again);
  EXPECT_LT(again, normal);
  EXPECT_LT(normal, off);
  EXPECT_EQ(Count(r.out, "run: the phone reset"), 1u) << r.out;
  EXPECT_EQ(ReadText(board + "/power.txt"),
            "power-off\npower off: orderly shutdown, asked for by the script's end after 0 "
            "s\nnormal boot: yes\n");
}

// --once stops at the first reset with the program's exit code 3 and the
// board as the reset left it.
TEST(HandsetRunScript, OnceStopsAtTheFirstReset) {
  TempDir tmp("handsetrun");
  const std::string board = tmp.Path("board");
  CmdResult r = RunScript({"--once", "--board", board, "--seconds", "0"}, HANDSET_PROGRAM);
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("OemBmPreInitOrvelTask: factory file-system path."), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("normal path"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("run: the phone reset"), std::string::npos) << r.out;
  EXPECT_EQ(ReadText(board + "/power.txt"),
            "reset\ncold reset: BM_COLD_RESET_NORMAL_MC\nnormal boot: no\n");
}

// A relative --board is the caller's: run from another folder, the script
// makes the board there (and nothing in the checkout), boots it in one
// command and keeps its power record there.
TEST(HandsetRunScript, RelativeBoardIsTheCallersFolder) {
  TempDir tmp("handsetrun");
  CmdResult r = hosttools::RunCmd(
      "cd " + Quote(tmp.Dir()) + " && HANDSET_PROGRAM=" + Quote(HANDSET_PROGRAM) + " " +
      Quote(HANDSET_RUN_SCRIPT) + " --board myphone --seconds 0 --debug-level 0");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(ReadText(tmp.Path("myphone/power.txt")).find("normal boot: yes"), std::string::npos)
      << r.out;
  const std::string checkout =
      std::string(HANDSET_RUN_SCRIPT)
          .substr(0, std::string(HANDSET_RUN_SCRIPT).rfind("/tools/run.sh"));
  struct stat st;
  EXPECT_NE(stat((checkout + "/myphone").c_str(), &st), 0) << "a board in the checkout";
}

// The script's loop over a stand-in program that resets (exit code 3) and
// writes the power record the program would, with a normal boot from run
// `normalFrom` on and a power-off at run `powerOffAt`; each run's
// arguments are kept, one line a run.
struct ScriptLoopCase {
  const char* name;
  int normalFrom, powerOffAt;
  int status;        // the script's exit code
  size_t runs;       // runs of the program
  size_t withInput;  // runs given --input and --fatal-after
};

class HandsetRunScriptLoop : public ::testing::TestWithParam<ScriptLoopCase> {};

TEST_P(HandsetRunScriptLoop, OptionsGoToTheirRunsAndResetsWithoutANormalBootStop) {
  const ScriptLoopCase& c = GetParam();
  TempDir tmp("handsetloop");
  const std::string board = tmp.Path("board");
  ASSERT_EQ(mkdir(board.c_str(), 0755), 0);
  const std::string fake = tmp.Path("fake-handset");
  std::ofstream(fake) << "#!/bin/sh\n"
                         "n=$(($(cat \"$FAKE_DIR/count\" 2>/dev/null || echo 0) + 1))\n"
                         "echo $n >\"$FAKE_DIR/count\"\n"
                         "echo \"$*\" >>\"$FAKE_DIR/calls\"\n"
                         "normal=no\n"
                         "[ $n -ge $FAKE_NORMAL_FROM ] && normal=yes\n"
                         "printf 'reset\\nstand-in\\nnormal boot: %s\\n' $normal "
                         ">\"$FAKE_BOARD/power.txt\"\n"
                         "[ $n -ge $FAKE_POWER_OFF_AT ] && exit 0\n"
                         "exit 3\n";
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  std::vector<std::string> argv = {
      HANDSET_RUN_SCRIPT, "--board=" + board,    "--seconds", "0",      "--factory-download",
      "--time",           "2021-06-15 10:20:30", "--input",   "in.txt", "--fatal-after=5",
      "--time=now"};
  CmdResult r = hosttools::RunArgs(
      argv, {"HANDSET_PROGRAM=" + fake, "FAKE_DIR=" + tmp.Dir(), "FAKE_BOARD=" + board,
             "FAKE_NORMAL_FROM=" + std::to_string(c.normalFrom),
             "FAKE_POWER_OFF_AT=" + std::to_string(c.powerOffAt)});
  EXPECT_EQ(r.status, c.status) << r.out;
  std::vector<std::string> calls;
  std::istringstream in(ReadText(tmp.Path("calls")));
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  ASSERT_EQ(calls.size(), c.runs) << r.out;
  // The script's relative path is the caller's (this test's folder).
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string input = "--input " + std::string(cwd) + "/in.txt";
  EXPECT_EQ(calls[0], "--board=" + board +
                          " --seconds 0 --factory-download --time 2021-06-15 10:20:30 " + input +
                          " --fatal-after=5 --time=now");
  for (size_t i = 1; i < calls.size(); ++i) {
    const std::string& a = calls[i];
    EXPECT_EQ(a.find("--board=" + board + " --seconds 0"), 0u) << i << ": " << a;
    EXPECT_EQ(a.find("--factory-download"), std::string::npos) << i << ": " << a;
    EXPECT_EQ(a.find("--time"), std::string::npos) << i << ": " << a;
    const bool withInput = a.find(input) != std::string::npos;
    const bool fatal = a.find("--fatal-after=5") != std::string::npos;
    EXPECT_EQ(withInput, i < c.withInput) << i << ": " << a;
    EXPECT_EQ(fatal, i < c.withInput) << i << ": " << a;
  }
  if (c.status == 1) {
    EXPECT_NE(r.out.find("run: the phone reset 10 times in a row without a normal boot"),
              std::string::npos)
        << r.out;
  }
}

const ScriptLoopCase kScriptLoopCases[] = {
    // Never a normal boot: the tenth reset stops the script.
    {"TenResetsStop", 99, 99, 1, 10, 10},
    // A normal boot at the second run: the third is given no script and
    // no fault, and powers off.
    {"NormalBootEndsTheOnceOptions", 2, 3, 0, 3, 2},
    // A power-off at the first run: one run only.
    {"PowerOffEndsTheLoop", 1, 1, 0, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Script, HandsetRunScriptLoop, ::testing::ValuesIn(kScriptLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// Flash that the image check does not read (the pages' contents) but the
// phone cannot use is reported when the phone meets it, at every debug
// level: 2,000 random bytes over the /System image's pages (reads the ECC
// cannot correct) and the /SystemQVX image's first page blank again. The
// run says how many reads failed and where the first one was, that
// /SystemQVX could not be mounted, and its power record says the boot was
// no normal one.
TEST(HandsetDamagedFlash, PagesThePhoneCannotReadAreReported) {
  TempDir tmp("handsetimg");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string img = board + "/nand.img";
  std::string why;
  std::unique_ptr<hostnand::NandChip> chip = hostnand::NandChip::Load(img, 1, &why);
  ASSERT_TRUE(chip) << why;
  const hostnand::NandGeometry& g = chip->Geometry();
  constexpr uint32_t kSystemImage = 0x2F00000, kSystemQvxImage = 0x5900000;
  std::mt19937 random(11);
  for (int i = 0; i < 2000; ++i) {
    const uint32_t at = kSystemImage + random() % 300000;
    const uint8_t byte = uint8_t(random());
    chip->Poke(at / g.mainBytes, at % g.mainBytes, &byte, 1);
  }
  const std::vector<uint8_t> erased(g.PageBytes(), 0xFF);
  chip->Poke(kSystemQvxImage / g.mainBytes, 0, erased.data(), g.PageBytes());
  ASSERT_TRUE(chip->SaveAs(img));
  chip.reset();

  CmdResult r = RunHandset({"--board", board, "--seconds", "1", "--debug-level", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("flash read error"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; the first at flash address 0x02F"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(", in the /System image\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the read-only image volume /SystemQVX could not be mounted"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("the phone ran on damaged flash: the boot is no normal one"),
            std::string::npos)
      << r.out;
  const std::string record = ReadText(board + "/power.txt");
  EXPECT_EQ(record.substr(record.rfind("normal boot:")), "normal boot: no\n") << record;
}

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
  // Each line once: the debug print's own line of the start-up stands
  // alone, and the window system's lines (not on the debug print) keep
  // theirs.
  EXPECT_EQ(Count(r.out, "OrvelTask: AnsiC created."), 1u) << r.out;
  EXPECT_EQ(Count(r.out, "OemBmShutdown: FileMgr deleted."), 1u) << r.out;
  EXPECT_EQ(Count(r.out, "WmDispatch: window manager core initialized."), 1u) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("debug level 1, board"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(debugLine), std::string::npos) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[handset] powered off"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(debugLine), std::string::npos) << r.out;
  EXPECT_EQ(Count(r.out, "OrvelTask: AnsiC created."), 1u) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("debug level 0, board"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(debugLine), std::string::npos) << r.out;
}

// A healthy boot at the highest debug level raises no alarm: normal states
// of this board (no memory card, no power-on animation in the image, a
// configured quota folder that does not exist yet, the main task's event
// logger, a first boot that builds the databases, the port's empty step
// before the shutdown) are not reported as exceptions, and keys do not
// print the power-save timer's restarts. The first normal boot of a board
// and a later one are both checked.
TEST(HandsetDebugLevel, HealthyBootRaisesNoAlarm) {
  TempDir tmp("handsetlvl");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "2000 press 5\n2500 press 6\n";
  for (int boot = 0; boot < 2; ++boot) {
    CmdResult r =
        RunHandset({"--board", board, "--seconds", "3", "--debug-level", "2", "--input", script});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Count(r.out, "OemBmPreInitOrvelTask: normal path."), 1u) << r.out;
    EXPECT_NE(r.out.find("input script: 4 steps"), std::string::npos) << r.out;
    for (const char* alarm : {"EXCEPTION", "ASSERTION_", "implement me", "do not delete this line",
                              "Bitmap Pointer is Null", "does not match", "BmSetPowerSaveTimeout"})
      EXPECT_EQ(r.out.find(alarm), std::string::npos) << "boot " << boot << ": " << alarm << "\n"
                                                      << r.out;
  }
}

// ---- Reports ----------------------------------------------------------------------

// The crash report names the program's sources from the repository root,
// wherever the build ran.
TEST(HandsetReports, CrashReportNamesSourcesFromTheRepositoryRoot) {
  TempDir tmp("handsetrep");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  CmdResult r = RunHandset({"--board", board, "--debug-level", "1", "--fatal-after", "1"});
  ASSERT_EQ(r.status, 3) << r.out;
  r = RunHandset({"--board", board, "--seconds", "0", "--debug-level", "0"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("title \"ASSERTION_ASSERT:scripted fatal report failed. (file "
                       "host/handset/main.cpp, line "),
            std::string::npos)
      << r.out;
  const std::string report = ReadText(board + "/crash-report.txt");
  EXPECT_NE(report.find("(file host/handset/main.cpp, line "), std::string::npos) << report;
  EXPECT_EQ(report.find("/host/handset/main.cpp"), std::string::npos) << report;
}

// ---- Input script -----------------------------------------------------------------

// A script that cannot be read (a directory, a missing or dangling path)
// is refused with the reason, before the board is touched.
TEST(HandsetInput, ScriptThatCannotBeReadIsRefused) {
  TempDir tmp("handsetin");
  const std::string board = tmp.Path("board");
  ASSERT_EQ(mkdir(tmp.Path("dir").c_str(), 0755), 0);
  ASSERT_EQ(symlink(tmp.Path("gone").c_str(), tmp.Path("link").c_str()), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {tmp.Path("dir"), "Is a directory"},
      {tmp.Path("link"), "No such file or directory"},
      {tmp.Path("missing.txt"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    CmdResult r = RunHandset({"--board", board, "--input", c.path});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("--input \"" + c.path + "\": cannot read " + c.path + ": " + c.reason),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(Exists(board));
  }
}

// A bad line's message shows every byte of the word, a NUL or a control
// character as \xHH, instead of ending at it.
TEST(HandsetInput, BadLineShowsEveryByteOfIt) {
  TempDir tmp("handsetin");
  const std::string board = tmp.Path("board");
  const std::string script = tmp.Path("in.txt");
  const std::string text = std::string("500 press SEND\n1000 press SE") + '\0' + "ND\x1b\n";
  WriteBytes(script, std::vector<uint8_t>(text.begin(), text.end()));
  CmdResult r = RunHandset({"--board", board, "--input", script});
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("line 2: \"SE\\x00ND\\x1B\" is not a key (the keys: "), std::string::npos)
      << r.out;
  EXPECT_FALSE(Exists(board));
}

// A script with a bad line is refused with its line and reason, and the
// line pointing at --help, before the board is touched: a name that is
// not a key with the names there are, a line whose time goes back before
// the line above it with both times.
TEST(HandsetInput, BadScriptIsRefusedWithItsLine) {
  TempDir tmp("handsetin");
  std::string board = tmp.Path("board");
  // The names --help lists.
  CmdResult help = RunHandset({"--help"});
  const size_t keysAt = help.out.find("\n  keys of --input: ");
  ASSERT_NE(keysAt, std::string::npos) << help.out;
  const std::string names =
      help.out.substr(keysAt + 20, help.out.find('\n', keysAt + 1) - keysAt - 20);
  ASSERT_EQ(names.rfind("# * + 0 1 2 ", 0), 0u) << names;
  const std::string notAKey = "\" is not a key (the keys: " + names + ")";
  const struct {
    std::string text;
    std::string why;
  } cases[] = {
      {"1000 press SEND\n2000 press NOSUCHKEY\n", "line 2: \"NOSUCHKEY" + notAKey},
      {"1000 press Q\n", "line 1: \"Q" + notAKey},
      {"1000 press 5\n1000 press 6\n1200 shot a\n500 press 7\n",
       "line 4: 500 is before 1200, the time of the step above it (the steps go in time order)"},
      // The up of a long press may come after the next line's time, but
      // the next line's own time may not go back.
      {"1000 press 0 1500\n# comment\n\n1200 press 1\n1100 press 2\n",
       "line 5: 1100 is before 1200, the time of the step above it"},
  };
  for (const auto& c : cases) {
    const std::string script = tmp.Path("in.txt");
    std::ofstream(script) << c.text;
    CmdResult r = RunHandset({"--board", board, "--input", script});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out.rfind("handset: --input \"" + script + "\": " + c.why, 0), 0u) << r.out;
    EXPECT_NE(r.out.find(std::string(")\n") + kSeeHelp), std::string::npos) << r.out;
    EXPECT_EQ(Count(r.out, "\n"), 2u) << r.out;
    EXPECT_FALSE(Exists(board));
  }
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
// as the shots written by the script show. The clock starts the run at the
// top of a minute, so the clock of the status bar shows the same minute in
// both lit shots.
TEST(HandsetInput, SlideOpenedOnADimmedScreenLightsIt) {
  TempDir tmp("handsetin");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "30000 shot lit\n33000 shot dimmed\n33500 slide up\n34000 shot woken\n";
  CmdResult r = RunHandset(
      {"--board", board, "--seconds", "40", "--time", "2021-06-15 09:41:00", "--input", script});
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
  const char* dimmedKey;  // the script's line at 33.5 s, between the shots
  const char* darkKey;    // ... and at 91 s
  const char* at40;       // the 40 s shot's line
  const char* at92;       // the 92 s shot's line
};

const KeyWakeCase kKeyWakeCases[] = {
    {"WithKeys", "33500 press UP\n", "91000 press DOWN\n", "backlight 8, panel on",
     "backlight 8, panel on"},
    {"WithoutKeys", "", "", "backlight 3, panel asleep", "backlight 3, panel asleep"},
};

class HandsetKeys : public ::testing::TestWithParam<KeyWakeCase> {};

TEST_P(HandsetKeys, KeyWakesADimmedAndADarkScreen) {
  const KeyWakeCase& c = GetParam();
  TempDir tmp("handsetkey");
  std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "30000 shot lit\n33000 shot dimmed\n"
                        << c.dimmedKey << "34000 shot woken\n40000 shot kept\n75000 shot asleep\n"
                        << c.darkKey << "92000 shot again\n";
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
  if (*c.dimmedKey != 0) {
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
// record, retained words and clock, and the NAND image byte for byte.
TEST(HandsetDeterminism, TwoIdenticalRunsTraceTheSame) {
  TempDir tmp("handsetdet");
  const std::string board = tmp.Path("board");
  const std::string saved = tmp.Path("saved");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  ASSERT_EQ(hosttools::RunCmd("cp -a --sparse=always " + Quote(board) + " " + Quote(saved)).status,
            0);
  const std::string script = tmp.Path("in.txt");
  std::ofstream(script) << "1500 press SEND\n2000 shot mid\n2500 slide up\n3000 press 5\n";
  const char* files[] = {"mid.png",      "screen.png", "power.txt",
                         "retained.bin", "rtc.bin",    "nand.img"};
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
