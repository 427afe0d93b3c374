// How a run of the handset program ends, as a phone's does: SIGINT, SIGTERM
// and SIGHUP power the phone off in order (exit code 0, the power record
// naming who asked), a second signal ends the run at once, as a power cut
// (exit code 1); a run killed with SIGKILL keeps
// on the board's flash what the phone wrote until then (the NAND image
// follows the chip as it is written), and the next run says once that the
// last one was cut off and boots from that flash; the power record says
// "normal boot: yes" while a normally booted run goes on; the end key held
// on a dark display powers the phone off; the clock stops at the end of its
// range, with a line that says so; a short message is on the SIM card, and
// read back, after an orderly power-off and after a kill; a call under way
// at Ctrl-C is in the call log.
//
// Each case runs the program itself on a board of its own and waits for
// its events: the lines it writes (a shot of the input script once the
// message is stored, the idle screen) and its end. What the phone kept is
// judged from outside: the unified log's database by sqlite3 and the main
// volume by fsck.fat, both on the volume nandtool exports from the board's
// NAND image, and the clock's dates by mdir.
//
// Relies on the program itself, nandtool, mtools, sqlite3, fsck.fat, the
// shared scratch directory and command runners, and the golden comparison.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Golden.h"
#include "HandsetRun.h"
#include "HostTools.h"

namespace handsetpower {

using handsetrun::kClock;
using handsetrun::Keys;
using handsetrun::MakeBoard;
using handsetrun::Quote;
using handsetrun::RunHandset;

using hosttools::CmdResult;
using hosttools::Count;
using hosttools::ReadText;
using hosttools::TempDir;

// A run whose standard error goes to `errFile` (its standard output is the
// result's text).
CmdResult RunHandsetErrTo(const std::vector<std::string>& args, const std::string& errFile) {
  std::string cmd = HANDSET_PROGRAM;
  for (const std::string& a : args) cmd.append(" ").append(Quote(a));
  return hosttools::RunCmd("{ " + cmd + " 2>" + Quote(errFile) + "; }");
}

// The program running in the background, its standard output and error
// read apart while it runs.
class Phone {
 public:
  explicit Phone(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    std::vector<std::string> argv = {HANDSET_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the case, even a killed one
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
      std::vector<char*> cargs;
      for (std::string& a : argv) cargs.push_back(a.data());
      cargs.push_back(nullptr);
      execv(cargs[0], cargs.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  ~Phone() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {out_, err_})
      if (fd >= 0) close(fd);
  }
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  const std::string& Out() const { return outText_; }
  const std::string& Err() const { return errText_; }
  bool Signal(int sig) const { return pid_ > 0 && kill(pid_, sig) == 0; }
  // Whether the program has ended (it is left to Finish to reap).
  bool Exited() const {
    siginfo_t info = {};
    return pid_ > 0 && waitid(P_PID, pid_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }
  // Reads until the standard output holds `text`; false when it ends first.
  bool WaitFor(const std::string& text) {
    while (outText_.find(text) == std::string::npos)
      if (!ReadSome()) return false;
    return true;
  }
  // Reads the rest and reaps the program: its exit code, or minus the
  // signal that ended it.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1000;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  std::string All() const { return outText_ + "\n--- stderr ---\n" + errText_; }

 private:
  // Reads what comes on either output; false once both have ended.
  bool ReadSome() {
    if (out_ < 0 && err_ < 0) return false;
    pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (poll(p, 2, -1) <= 0) return true;
    int* fds[2] = {&out_, &err_};
    std::string* texts[2] = {&outText_, &errText_};
    for (int i = 0; i < 2; ++i) {
      if (*fds[i] < 0 || p[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(*fds[i], buf, sizeof buf);
      if (n > 0) {
        texts[i]->append(buf, size_t(n));
      } else {
        close(*fds[i]);
        *fds[i] = -1;
      }
    }
    return out_ >= 0 || err_ >= 0;
  }
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string outText_, errText_;
};

// Sanitizer runtime lines ("==PID==...") are not the program's.
std::vector<std::string> ProgramLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (!line.empty() && line.rfind("==", 0) != 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

constexpr const char* kRunning = "running\nthe run has not ended\nnormal boot: yes\n";
// The power record of an orderly power-off after a normal boot, asked for
// by `by`.
std::string PoweredOff(const std::string& by) {
  return "power-off\npower off: orderly shutdown, asked for by " + by + "\nnormal boot: yes\n";
}
constexpr const char* kCutNotice =
    "handset: the last run on this board did not end in order (it was killed, aborted or cut "
    "off): the phone's flash is as the cut left it, and this boot recovers it as after a power "
    "cut";

// A call made and ended, then a message received; the "stored" shot comes
// after the phone stored the message (and logged both), and after it the
// run goes on, idle, until it is ended from outside.
constexpr const char* kNumber = "5551234";
constexpr const char* kSender = "+447700900123";

// The background run of that script on `board`.
std::unique_ptr<Phone> StartCallAndMessage(const std::string& board, const std::string& dir) {
  const std::string script = Keys(3000, kNumber) +
                             "4600 press SEND\n"
                             "8000 press END\n"
                             "8500 sms " +
                             kSender +
                             " Kept across the end of the run\n"
                             "12000 shot stored\n";
  const std::string path = dir + "/in.txt";
  std::ofstream(path) << script;
  return std::make_unique<Phone>(std::vector<std::string>{"--board", board, "--seconds", "2097151",
                                                          "--time", "2021-06-15 09:41:00",
                                                          "--debug-level", "0", "--input", path});
}

// Exports the main volume of the board's NAND image to `image`.
bool ExportVolume(const std::string& board, const std::string& image) {
  CmdResult r = hosttools::RunArgs({HANDSET_NANDTOOL, "export", board + "/nand.img", image});
  EXPECT_EQ(r.status, 0) << r.out;
  return r.status == 0;
}

// The unified log's condensed view on the exported volume: "type|number"
// lines; the database's integrity is checked on the way.
std::string UnifiedLog(const std::string& image, const std::string& dir) {
  const std::string db = dir + "/phonedb";
  CmdResult r =
      hosttools::RunCmd("mcopy -o -i " + Quote(image) + " ::/DB2/phonedb_data " + Quote(db));
  EXPECT_EQ(r.status, 0) << r.out;
  r = hosttools::RunCmd("sqlite3 " + Quote(db) + " 'PRAGMA integrity_check'");
  EXPECT_EQ(r.out, "ok\n");
  r = hosttools::RunCmd("sqlite3 " + Quote(db) +
                        " 'select logtype, lognumber from UlogDistinctDbTable order by logtype'");
  EXPECT_EQ(r.status, 0) << r.out;
  return r.out;
}

// An originated call (log type 0) of the number and a received message
// (type 4) from the sender.
const std::string kBothLogged = std::string("0|") + kNumber + "\n4|" + kSender + "\n";

// ---- Ending a run from outside -------------------------------------------------------------

// Ctrl-C after a call and a message: the phone powers off in order, exit
// code 0, and the next boot finds both in the unified log.
TEST(HandsetPower, CallAndMessageThenSigintEndInOrderAndBothAreLogged) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  auto phone = StartCallAndMessage(board, tmp.Dir());
  ASSERT_TRUE(phone->WaitFor("stored.png: written")) << phone->All();
  EXPECT_EQ(ReadText(board + "/power.txt"), kRunning);
  ASSERT_TRUE(phone->Signal(SIGINT));
  EXPECT_EQ(phone->Finish(), 0) << phone->All();
  EXPECT_NE(phone->Out().find("SIGINT: the phone powers off in order"), std::string::npos)
      << phone->Out();
  EXPECT_NE(phone->Out().find("[handset] powered off"), std::string::npos);
  EXPECT_EQ(phone->Out().find("scripted power-off"), std::string::npos);
  EXPECT_EQ(ReadText(board + "/power.txt"), PoweredOff("SIGINT"));

  const std::string err = tmp.Path("next-err.txt");
  CmdResult next = RunHandsetErrTo({"--board", board, "--seconds", "1"}, err);
  ASSERT_EQ(next.status, 0) << next.out << ReadText(err);
  EXPECT_EQ(ReadText(err).find("did not end in order"), std::string::npos) << ReadText(err);
  const std::string image = tmp.Path("main.img");
  ASSERT_TRUE(ExportVolume(board, image));
  EXPECT_EQ(UnifiedLog(image, tmp.Dir()), kBothLogged);
}

// SIGKILL once the message is stored: nothing of the run is lost. The
// power record still says the run goes on; the next run says once, on
// stderr, that the last one was cut off, boots from the flash the cut
// left (recovering it as after a power cut) and finds the call and the
// message; the volume is clean for fsck.fat. The run after says nothing
// of it.
TEST(HandsetPower, KilledAfterTheMessageIsStoredTheNextBootFindsIt) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  auto phone = StartCallAndMessage(board, tmp.Dir());
  ASSERT_TRUE(phone->WaitFor("stored.png: written")) << phone->All();
  ASSERT_TRUE(phone->Signal(SIGKILL));
  EXPECT_EQ(phone->Finish(), -SIGKILL) << phone->All();
  EXPECT_EQ(ReadText(board + "/power.txt"), kRunning);

  const std::string err = tmp.Path("next-err.txt");
  CmdResult next = RunHandsetErrTo({"--board", board, "--seconds", "1"}, err);
  ASSERT_EQ(next.status, 0) << next.out << ReadText(err);
  EXPECT_NE(next.out.find("OemBmPreInitOrvelTask: normal path."), std::string::npos) << next.out;
  EXPECT_EQ(ProgramLines(ReadText(err)), std::vector<std::string>{kCutNotice});
  EXPECT_EQ(ReadText(board + "/power.txt"), PoweredOff("the script's end after 1 s"));
  const std::string image = tmp.Path("main.img");
  ASSERT_TRUE(ExportVolume(board, image));
  const std::string fsck = hosttools::FindTool("fsck.fat");
  ASSERT_FALSE(fsck.empty()) << hosttools::MissingTool("fsck.fat");
  CmdResult check = hosttools::RunArgs({fsck, "-n", image});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(UnifiedLog(image, tmp.Dir()), kBothLogged);

  CmdResult after = RunHandsetErrTo({"--board", board, "--seconds", "0"}, err);
  EXPECT_EQ(after.status, 0) << after.out;
  EXPECT_EQ(ProgramLines(ReadText(err)), std::vector<std::string>{});
}

// The other end signals: SIGTERM and SIGHUP power the phone off in order as
// SIGINT does, and the power record names the signal. A second signal,
// while the power-off goes on, ends the run at once with exit code 1, as a
// power cut: the power record keeps saying the run goes on, and the next
// run says it was cut off.
struct EndSignals {
  const char* name;
  std::vector<int> signals;  // sent while the run is stopped, taken in signal order
  int exit;                  // exit code
  const char* said;          // a line of the log or of stderr
  const char* by;            // who the power record names (an orderly end)
};

void PrintTo(const EndSignals& e, std::ostream* os) { *os << e.name; }

class HandsetEndSignals : public ::testing::TestWithParam<EndSignals> {};

TEST_P(HandsetEndSignals, EndTheRunAsThePhoneEnds) {
  const EndSignals& c = GetParam();
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  Phone phone({"--board", board, "--seconds", "2097151", "--debug-level", "0"});
  ASSERT_TRUE(phone.WaitFor("idle screen on the panel at")) << phone.All();
  // Stopped, so that every signal is there before the first is taken.
  ASSERT_TRUE(phone.Signal(SIGSTOP));
  for (int sig : c.signals) ASSERT_TRUE(phone.Signal(sig));
  ASSERT_TRUE(phone.Signal(SIGCONT));
  EXPECT_EQ(phone.Finish(), c.exit) << phone.All();
  EXPECT_NE(phone.All().find(c.said), std::string::npos) << phone.All();
  const bool orderly = c.exit == 0;
  EXPECT_EQ(ReadText(board + "/power.txt"), orderly ? PoweredOff(c.by) : kRunning);
  const std::string err = tmp.Path("next-err.txt");
  CmdResult next = RunHandsetErrTo({"--board", board, "--seconds", "0"}, err);
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(ProgramLines(ReadText(err)),
            orderly ? std::vector<std::string>{} : std::vector<std::string>{kCutNotice});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HandsetEndSignals,
    ::testing::Values(
        EndSignals{"Sigterm", {SIGTERM}, 0, "SIGTERM: the phone powers off in order", "SIGTERM"},
        EndSignals{"Sighup", {SIGHUP}, 0, "SIGHUP: the phone powers off in order", "SIGHUP"},
        EndSignals{"SecondSignalCuts",
                   {SIGINT, SIGTERM},
                   1,
                   "handset: SIGTERM after the power-off was asked for: the run ends at once, "
                   "as a power cut",
                   ""}),
    [](const ::testing::TestParamInfo<EndSignals>& i) { return std::string(i.param.name); });

// ---- The power record --------------------------------------------------------------------

// Whether `text` is a whole power record: a state, a reason, and whether
// the boot was a normal one, each line ended.
bool WholeRecord(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  if (at != text.size() || lines.size() != 3) return false;
  const std::set<std::string> states = {"running", "power-off", "reset", "stopped"};
  return states.count(lines[0]) != 0 && !lines[1].empty() &&
         (lines[2] == "normal boot: yes" || lines[2] == "normal boot: no");
}

// A run killed the moment it writes its power record leaves a whole record
// (the one before, or the one it was writing), never an empty or partial
// file, at every write of a boot: the run is killed at the first write of
// the record (before the boot), then a new run at its second (after the
// start-up), then at its third (the end), one boot after the other on one
// board, until a run gets to its end. An inotify watch on the board
// directory sees each write of power.txt, or of the copy that replaces it,
// as it happens. Each next run says that the last one was cut off exactly
// when the record it finds says "running".
TEST(HandsetPower, AKillAtEveryWriteOfThePowerRecordLeavesItWhole) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  std::string before = ReadText(board + "/power.txt");
  ASSERT_TRUE(WholeRecord(before)) << before;
  for (int write = 1;; ++write) {
    ASSERT_LE(write, 10) << "the runs never got to their end";
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, board.c_str(), IN_MODIFY), 0);
    Phone phone({"--board", board, "--seconds", "0", "--debug-level", "0"});
    // The program's writes of the record, counted until the one it is
    // killed at (or its end: the watch then sees nothing more).
    int seen = 0;
    bool killed = false;
    while (!killed) {
      pollfd p = {watch, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) {
        if (phone.Exited()) break;
        continue;
      }
      alignas(inotify_event) char buf[4096];
      const ssize_t n = read(watch, buf, sizeof buf);
      for (ssize_t at = 0; at < n && !killed;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        at += ssize_t(sizeof(inotify_event) + e->len);
        if (e->len == 0 || std::string(e->name).rfind("power.txt", 0) != 0) continue;
        if (++seen == write) killed = phone.Signal(SIGKILL);
      }
    }
    close(watch);
    const int end = phone.Finish();
    const std::string record = ReadText(board + "/power.txt");
    EXPECT_TRUE(WholeRecord(record)) << "killed at write " << write << ": \"" << record << "\"";
    const bool cutNoticed = phone.Err().find(kCutNotice) != std::string::npos;
    EXPECT_EQ(cutNoticed, before.rfind("running\n", 0) == 0)
        << "after \"" << before << "\": " << phone.Err();
    before = record;
    if (!killed) {
      EXPECT_EQ(end, 0) << phone.All();
      EXPECT_GE(write, 3);
      EXPECT_EQ(record, PoweredOff("the script's end after 0 s"));
      break;
    }
    EXPECT_EQ(end, -SIGKILL) << phone.All();
  }
}

// ---- The power key -----------------------------------------------------------------------

// With the panel asleep, END held for 1.5 s wakes it and powers the phone
// off in order, long before the script's own power-off.
TEST(HandsetPower, EndHeldWithThePanelAsleepPowersOff) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string path = tmp.Path("in.txt");
  std::ofstream(path) << "60000 shot asleep\n61000 press END 1500\n";
  CmdResult r = RunHandset({"--board", board, "--seconds", "200", "--input", path});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("asleep.png: written, backlight 3, panel asleep"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[handset  62.000] BmShutdown: Starting shutdown..."), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("scripted power-off"), std::string::npos) << r.out;
  EXPECT_EQ(ReadText(board + "/power.txt"), PoweredOff("the power key (END held)"));
}

// ---- The clock at the end of its range ----------------------------------------------------

// Clock seconds (UTC from 1900) of the board's saved clock, 0 when none.
uint32_t RtcSeconds(const std::string& board) {
  const std::vector<unsigned char> b = hosttools::ReadHostFile(board + "/rtc.bin");
  if (b.size() < 16) return 0;
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// 2030-12-31 23:59:59 UTC, the last second the clock can show.
constexpr uint32_t kLastSecond = 4133980799u;

// A run set 30 s before the end of the clock's range and run for 40: the
// clock stops at 2030-12-31 23:59:59 and a line says so when it gets there;
// it neither wraps nor goes back, and the files the phone writes at the end
// carry that day (the power-off record, dated by mdir on the exported
// volume). The next run starts there, still stopped, and says so at once.
TEST(HandsetPower, TheClockStopsAtTheEndOfItsRangeAndSaysSo) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string said =
      "clock: 2030-12-31 23:59:59 UTC is the end of the clock's range: it stops there";
  CmdResult r = RunHandset(
      {"--board", board, "--seconds", "40", "--debug-level", "1", "--time", "2030-12-31 23:59:30"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Count(r.out, said), 1u) << r.out;
  EXPECT_NE(r.out.find("[handset  29.000] " + said), std::string::npos) << r.out;
  EXPECT_EQ(RtcSeconds(board), kLastSecond);
  const std::string image = tmp.Path("main.img");
  ASSERT_TRUE(ExportVolume(board, image));
  CmdResult dir = hosttools::RunArgs({"mdir", "-i", image, "::/Debug/PowerOffInfo.txt"});
  EXPECT_EQ(dir.status, 0) << dir.out;
  EXPECT_NE(dir.out.find("2030-12-31  23:59"), std::string::npos) << dir.out;

  r = RunHandset({"--board", board, "--seconds", "5"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[handset   0.000] " + said), std::string::npos) << r.out;
  EXPECT_EQ(RtcSeconds(board), kLastSecond);
}

// ---- What is kept on the SIM card and in the log ---------------------------------------------

::testing::AssertionResult Matches(const std::string& board, const char* shot, const char* golden) {
  return golden::MatchPng(std::string(GOLDEN_DIR) + "/" + golden + ".png",
                          board + "/" + shot + ".png");
}

// Opens the messages from the idle screen at `ms`, shoots the list as
// `list`, opens the newest and shoots it as `message`.
std::string ReadNewest(int ms, const std::string& list, const std::string& message) {
  auto at = [&](int delay, const std::string& step) {
    return std::to_string(ms + delay) + " " + step + "\n";
  };
  return at(0, "press LSK") + at(700, "tap 120 170") + at(1500, "shot " + list) +
         at(2000, "press LSK") + at(2800, "shot " + message);
}

// A message stored on the SIM when the run ends in order is there at the
// next boot: the new-message icon shows, the messages list it unread and
// its screen shows its text. A second one, stored when that run is killed,
// is there after the cut as well, beside the first, which was read.
TEST(HandsetPower, AMessageIsReadBackAfterAnOrderlyAndAfterACutPowerCycle) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string first = tmp.Path("first.txt");
  std::ofstream(first) << "2500 sms " << kSender << " Kept over an orderly power-off\n";
  CmdResult r = RunHandset({"--board", board, "--seconds", "6", "--time", kClock, "--debug-level",
                            "0", "--input", first});
  ASSERT_EQ(r.status, 0) << r.out;

  const std::string second = tmp.Path("second.txt");
  std::ofstream(second) << ReadNewest(3500, "list1", "message1") << "6800 press RSK\n"
                        << "7300 press RSK\n8000 sms +447700900124 Kept over a cut\n"
                        << "12000 shot stored\n";
  Phone phone({"--board", board, "--seconds", "2097151", "--time", kClock, "--debug-level", "0",
               "--input", second});
  ASSERT_TRUE(phone.WaitFor("stored.png: written")) << phone.All();
  ASSERT_TRUE(phone.Signal(SIGKILL));
  EXPECT_EQ(phone.Finish(), -SIGKILL) << phone.All();
  EXPECT_TRUE(Matches(board, "list1", "messages_one_unread"));
  EXPECT_TRUE(Matches(board, "message1", "message_kept_over_a_power_off"));

  const std::string third = tmp.Path("third.txt");
  std::ofstream(third) << ReadNewest(3500, "list2", "message2");
  const std::string err = tmp.Path("third-err.txt");
  r = RunHandsetErrTo({"--board", board, "--seconds", "7", "--time", kClock, "--debug-level", "0",
                       "--input", third},
                      err);
  ASSERT_EQ(r.status, 0) << r.out << ReadText(err);
  EXPECT_EQ(ProgramLines(ReadText(err)), std::vector<std::string>{kCutNotice});
  EXPECT_TRUE(Matches(board, "list2", "messages_after_a_cut"));
  EXPECT_TRUE(Matches(board, "message2", "message_kept_over_a_cut"));
}

// Ctrl-C while a call is connected: the orderly power-off ends the call and
// it is in the call log at the next look.
TEST(HandsetPower, ACallUnderWayAtSigintIsInTheCallLog) {
  TempDir tmp("handsetpower");
  const std::string board = tmp.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  const std::string path = tmp.Path("in.txt");
  std::ofstream(path) << Keys(3000, kNumber) << "4600 press SEND\n9000 shot talking\n";
  Phone phone({"--board", board, "--seconds", "2097151", "--time", kClock, "--debug-level", "0",
               "--input", path});
  ASSERT_TRUE(phone.WaitFor("talking.png: written")) << phone.All();
  ASSERT_TRUE(phone.Signal(SIGINT));
  EXPECT_EQ(phone.Finish(), 0) << phone.All();
  const std::string image = tmp.Path("main.img");
  ASSERT_TRUE(ExportVolume(board, image));
  EXPECT_EQ(UnifiedLog(image, tmp.Dir()), std::string("0|") + kNumber + "\n");
}

}  // namespace handsetpower
