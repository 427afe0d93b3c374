// The handset program in a window (`--window`), as a user meets it: each
// case that needs a desktop starts an X server of its own (Xvfb on a free
// display, -displayfd), runs the program on it over a board of its own,
// types and clicks with xdotool, takes the window's picture with
// ImageMagick's import and closes it as a window manager would (the
// WM_DELETE_WINDOW message, sent with Xlib). The picture is judged against
// the panel's own shot of the same moment, pixel for pixel at the window's
// scale; the touch by the program's trace of the pen's panel point and by
// what the phone did with it; the close by the exit code, the power record
// and the next boot, and, with the panel asleep, by the time the program's
// log gives its power-off (its clock is the wall clock in a window); the
// clock a window run starts at by the board's saved clock; every key,
// typed fast, rolled over or pasted into the console, by the numbers the
// phone calls. The console is fed on the program's standard input.
//
// Relies on the program (built beside this binary), Xvfb, xdotool, import,
// libX11, the panel's PNG reader and the shared scratch directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostTools.h"
#include "WindowClose.h"
#include "panel/Panel.h"

namespace {

using hosttools::CmdResult;
using hosttools::Count;
using hosttools::ReadText;
using hosttools::TempDir;
using Clock = std::chrono::steady_clock;

// How long a step of a case may take on a loaded machine before the case
// gives up on it (the window runs on the wall clock).
constexpr auto kPatience = std::chrono::seconds(90);

// A board made by the program itself: the factory download and the first
// boot (the factory path, which resets).
void MakeBoard(const std::string& board) {
  CmdResult r =
      hosttools::RunArgs({"timeout", "120", HANDSET_PROGRAM, "--board", board, "--seconds", "0"});
  ASSERT_EQ(r.status, 3) << r.out;
}

// An X server of its own on the first free display, ended with the case.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const std::string xvfb = hosttools::FindTool("Xvfb");
    if (xvfb.empty()) {
      why_ = hosttools::MissingTool("Xvfb");
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the case, even a killed one
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      const std::string fd = std::to_string(fds[1]);
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
            "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display's number once it takes clients.
    std::string number;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (number.find('\n') == std::string::npos && Clock::now() < until) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char c[16];
      const ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, size_t(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      why_ = "Xvfb did not start";
      return;
    }
    number.erase(number.find('\n'));
    display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Ok() const { return !display_.empty(); }
  const std::string& Why() const { return why_; }
  const std::string& Name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};

// The program running in the background: its standard input written by the
// case, its standard output and error read while it runs.
class Phone {
 public:
  Phone(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
    std::vector<std::string> argv = {HANDSET_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the case, even a killed one
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> cargs;
      for (std::string& a : argv) cargs.push_back(a.data());
      cargs.push_back(nullptr);
      execv(cargs[0], cargs.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }
  ~Phone() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
      if (fd >= 0) close(fd);
  }
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  const std::string& Out() const { return outText_; }
  const std::string& Err() const { return errText_; }
  // A line on the program's standard input.
  void Type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(in_, text.data(), text.size()), ssize_t(text.size()));
  }
  // Reads until the output (standard output, or error when `err`) holds
  // `text`; false when the program ends or the patience runs out first.
  bool WaitFor(const std::string& text, bool err = false) {
    const auto until = Clock::now() + kPatience;
    while ((err ? errText_ : outText_).find(text) == std::string::npos) {
      if (Clock::now() >= until || !ReadSome(200)) return false;
    }
    return true;
  }
  // As WaitFor, until `text` is there `n` times.
  bool WaitForCount(const std::string& text, size_t n) {
    const auto until = Clock::now() + kPatience;
    while (Count(outText_, text) < n) {
      if (Clock::now() >= until || !ReadSome(200)) return false;
    }
    return true;
  }
  // Reads the rest and reaps the program: its exit code, -1 after a signal.
  int Finish() {
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until && ReadSome(200)) {
    }
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -2;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Reads what is there within `ms`; false once both outputs have ended.
  bool ReadSome(int ms) {
    pollfd p[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    if (poll(p, 2, ms) <= 0) return true;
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
  int in_ = -1, out_ = -1, err_ = -1;
  std::string outText_, errText_;
};

// An outside program on the display; a missing one fails the case.
CmdResult X(const VirtualDisplay& d, std::vector<std::string> argv) {
  if (hosttools::FindTool(argv[0]).empty()) {
    ADD_FAILURE() << hosttools::MissingTool(argv[0]);
    return {};
  }
  // Bounded, so that a stuck one fails the case with its output.
  argv.insert(argv.begin(), {"timeout", "60"});
  return hosttools::RunArgs(argv, {"DISPLAY=" + d.Name()});
}

// The program's window, once it is there ("" when it never came).
std::string WindowId(const VirtualDisplay& d) {
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    CmdResult r = X(d, {"xdotool", "search", "--onlyvisible", "--name", "^Handset$"});
    if (r.status == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
    if (r.status == -1) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

struct Picture {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
};

Picture ReadPicture(const std::string& path) {
  Picture p;
  if (!PanelReadPngFile(path, &p.rgb, &p.w, &p.h)) p.w = p.h = 0;
  return p;
}

// The window's picture, as the X server holds it.
Picture WindowPicture(const VirtualDisplay& d, const std::string& id, const std::string& path) {
  CmdResult r = X(d, {"import", "-window", id, "png:" + path});
  EXPECT_EQ(r.status, 0) << r.out;
  return ReadPicture(path);
}

// Where the main panel of the window, drawn from window pixel (x0, y0) on,
// differs from `shot` magnified `scale` times ("" when nowhere): the first
// differing window pixel.
std::string PanelDifference(const Picture& window, const Picture& shot, int scale, int x0 = 0,
                            int y0 = 0) {
  if (shot.w != PANEL_WIDTH || shot.h != PANEL_HEIGHT) return "the shot is not a panel picture";
  if (window.w < x0 + PANEL_WIDTH * scale || window.h < y0 + PANEL_HEIGHT * scale)
    return "the window is " + std::to_string(window.w) + "x" + std::to_string(window.h);
  for (int y = 0; y < PANEL_HEIGHT * scale; ++y)
    for (int x = 0; x < PANEL_WIDTH * scale; ++x)
      if (std::memcmp(window.At(x0 + x, y0 + y), shot.At(x / scale, y / scale), 3) != 0)
        return "window pixel (" + std::to_string(x0 + x) + ", " + std::to_string(y0 + y) + ")";
  return "";
}

// Keeps a picture beside the test binary, to look at after a failure.
void Keep(const Picture& p, const std::string& name) {
  if (p.w > 0) PanelWritePngFile(name + ".png", p.rgb.data(), p.w, p.h);
}

// The band of the dialler's number, where its cursor blinks (a vertical
// stroke, on and off every half second).
constexpr int kNumberTop = 21, kNumberBottom = 91;

// Two pictures of one screen, rows [fromRow, h): alike, or differing only
// by the dialler's blinking cursor (pixels of one stroke at most 2 pixels
// wide, inside the number's band).
bool SamePanel(const Picture& a, const Picture& b, int fromRow = 0) {
  if (a.w != b.w || a.h != b.h || a.w != PANEL_WIDTH) return false;
  int left = a.w, right = -1;
  for (int y = fromRow; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      if (std::memcmp(a.At(x, y), b.At(x, y), 3) == 0) continue;
      if (y < kNumberTop || y > kNumberBottom) return false;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  return right < 0 || right - left <= 1;
}

// A shot of the panel through the console, read back.
Picture Shot(Phone& phone, const std::string& board, const std::string& name) {
  phone.Type("shot " + name);
  EXPECT_TRUE(phone.WaitFor("shot " + board + "/" + name + ".png: written")) << phone.Out();
  return ReadPicture(board + "/" + name + ".png");
}

// Shots until the panel holds still (two in a row alike but for the
// cursor, half a second apart); the last one.
Picture SettledShot(Phone& phone, const std::string& board, const std::string& name) {
  Picture last = Shot(phone, board, name + "0");
  for (int i = 1; i < 120; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Picture next = Shot(phone, board, name + std::to_string(i));
    if (SamePanel(last, next)) return next;
    last = next;
  }
  ADD_FAILURE() << "the panel never held still";
  return last;
}

// Sends the window the window manager's request to close it.
bool CloseWindow(const VirtualDisplay& d, const std::string& id) {
  return SendCloseRequest(d.Name(), std::stoul(id));
}

// A started phone in a window on a display of its own, booted until its
// shell takes keys.
struct WindowRun {
  explicit WindowRun(std::vector<std::string> extra = {}) {
    MakeBoard(board);
    if (!display.Ok()) {
      ADD_FAILURE() << display.Why();
      return;
    }
    std::vector<std::string> args = {"--board", board, "--window"};
    args.insert(args.end(), extra.begin(), extra.end());
    phone = std::make_unique<Phone>(args, std::vector<std::string>{"DISPLAY=" + display.Name()});
    window = WindowId(display);
    EXPECT_FALSE(window.empty()) << "the window never showed";
    // The keyboard's focus on the window, as a click on it would set it.
    if (!window.empty()) {
      EXPECT_EQ(X(display, {"xdotool", "windowfocus", window}).status, 0);
    }
    EXPECT_TRUE(phone->WaitFor("window: the phone shell is up and takes keys")) << phone->Out();
  }
  bool Ok() const { return display.Ok() && phone && !window.empty(); }

  TempDir dir{"handsetwindow"};
  std::string board = dir.Path("board");
  VirtualDisplay display;
  std::unique_ptr<Phone> phone;
  std::string window;
};

// The window's picture, `w` x `h`, until its panel drawn at `scale` from
// (x0, y0) agrees with `shot` (a redraw may still be on its way) or five
// seconds passed; "" when it agreed, else where it differed.
std::string WindowShows(const WindowRun& run, const Picture& shot, int scale, int x0, int y0, int w,
                        int h) {
  std::string diff = "no picture";
  for (int i = 0; i < 50 && !diff.empty(); ++i) {
    const Picture window = WindowPicture(run.display, run.window, run.dir.Path("window.png"));
    if (window.w != w || window.h != h)
      diff = "the window is " + std::to_string(window.w) + "x" + std::to_string(window.h);
    else
      diff = PanelDifference(window, shot, scale, x0, y0);
    if (!diff.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!diff.empty()) {
    Keep(shot, "shot");
    Keep(ReadPicture(run.dir.Path("window.png")), "window");
  }
  return diff;
}

// ---- The window shows the panel --------------------------------------------------------

TEST(HandsetWindow, ShowsThePanelAsItsShotAfterKeysTyped) {
  WindowRun run({"--scale", "2"});
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  const Picture idle = SettledShot(phone, run.board, "idle");
  // Digits typed on the host's keyboard open the dialler with them.
  CmdResult r = X(run.display, {"xdotool", "key", "5", "0", "9"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(phone.WaitFor("input: key p22 up")) << phone.Out();  // "0" at matrix position 22
  const Picture dialler = SettledShot(phone, run.board, "dialler");
  ASSERT_FALSE(SamePanel(idle, dialler, 24)) << "the keys did not reach the phone";
  // The window shows the same pixels, each a 2 x 2 square, and nothing
  // else.
  EXPECT_EQ(WindowShows(run, dialler, 2, 0, 0, PANEL_WIDTH * 2, PANEL_HEIGHT * 2), "")
      << "the window differs from the shot";
  // Made smaller than the panel at its scale, the window shows the whole
  // panel at the scale that fits, centred.
  ASSERT_EQ(X(run.display, {"xdotool", "windowsize", run.window, "300", "400"}).status, 0);
  EXPECT_EQ(WindowShows(run, dialler, 1, 30, 40, 300, 400), "")
      << "the smaller window does not show the whole panel";
  EXPECT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
}

// ---- Every key counts ----------------------------------------------------------------------

// The numbers the modem was asked to call, in order, as the log says.
std::vector<std::string> Calls(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  const std::string tag = "] modem: CC_MakeVoiceCall 2 ";
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(tag);
    if (at != std::string::npos)
      out.push_back(
          line.substr(at + tag.size(), line.find(' ', at + tag.size()) - at - tag.size()));
  }
  return out;
}

// Every key reaches the phone however it comes: typed as fast as xdotool
// types (12 ms between keys, faster than the keypad scans), with the next
// key going down before the last one comes up, or as lines pasted into the
// console in one go. Each time the number the keys make is called.
TEST(HandsetWindow, EveryKeyCountsTypedFastRolledOverOrPasted) {
  WindowRun run;
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  CmdResult r = X(run.display, {"xdotool", "type", "0123456789"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(X(run.display, {"xdotool", "key", "F3"}).status, 0);  // SEND
  ASSERT_TRUE(phone.WaitForCount("] modem: CC_MakeVoiceCall 2 ", 1)) << phone.Out();
  ASSERT_EQ(X(run.display, {"xdotool", "key", "Escape"}).status, 0);  // END
  ASSERT_TRUE(phone.WaitFor("] modem: CC_EndCall")) << phone.Out();
  // "4" still down while "2" goes down; then the rest pasted as three lines.
  r = X(run.display, {"xdotool", "keydown", "4", "keydown", "2", "keyup", "4", "keyup", "2"});
  ASSERT_EQ(r.status, 0) << r.out;
  phone.Type("press 0\npress 7\npress SEND");
  ASSERT_TRUE(phone.WaitForCount("] modem: CC_MakeVoiceCall 2 ", 2)) << phone.Out();
  EXPECT_EQ(Calls(phone.Out()), (std::vector<std::string>{"0123456789", "4207"})) << phone.Out();
  EXPECT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
  EXPECT_NE(ReadText(run.board + "/power.txt").find("asked for by the window's close"),
            std::string::npos);
}

// ---- The mouse is the pen ----------------------------------------------------------------

TEST(HandsetWindow, MouseClickTouchesThePanelAtItsPoint) {
  WindowRun run({"--scale", "3"});
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  // The dialler: "5" typed; its touch keypad's "7" is at panel (40, 205).
  ASSERT_EQ(X(run.display, {"xdotool", "key", "5"}).status, 0);
  ASSERT_TRUE(phone.WaitFor("input: key p4 up")) << phone.Out();
  SettledShot(phone, run.board, "dialler");
  // A click at window (121, 617) is panel (40, 205) at scale 3, the button
  // held a tenth of a second as a hand does.
  CmdResult r = X(run.display, {"xdotool", "mousemove", "--window", run.window, "121", "617",
                                "mousedown", "1", "sleep", "0.1", "mouseup", "1"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(phone.WaitFor("input: pen down at 40 205")) << phone.Out();
  ASSERT_TRUE(phone.WaitFor("input: pen up")) << phone.Out();
  const Picture touched = SettledShot(phone, run.board, "touched");
  // The same digit typed instead, after the clear key took the touched
  // one away: the phone shows the same.
  ASSERT_EQ(X(run.display, {"xdotool", "key", "F2"}).status, 0);
  ASSERT_TRUE(phone.WaitFor("input: pen down at 200 300")) << phone.Out();
  ASSERT_TRUE(phone.WaitForCount("input: pen up", 2)) << phone.Out();
  const Picture cleared = SettledShot(phone, run.board, "cleared");
  EXPECT_FALSE(SamePanel(touched, cleared, 24)) << "the click put nothing into the dialler";
  ASSERT_EQ(X(run.display, {"xdotool", "key", "7"}).status, 0);
  ASSERT_TRUE(phone.WaitFor("input: key p28 up")) << phone.Out();
  const Picture typed = SettledShot(phone, run.board, "typed");
  // Below the indicator bar (its clock may have turned a minute meanwhile).
  EXPECT_TRUE(SamePanel(touched, typed, 24)) << "the click did not enter the 7 the key enters";
  if (!SamePanel(touched, typed, 24)) {
    Keep(touched, "touched");
    Keep(typed, "typed");
  }
  EXPECT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
}

// A click whose button comes up in the same millisecond (xdotool's click)
// is a touch all the same, and clicks 150 ms apart on one key each type
// it: the window holds every press long enough for the phone's drivers.
// Judged against the same digits typed on the keyboard after a long press
// of the clear key emptied the number.
TEST(HandsetWindow, QuickClicksEachTouchThePanel) {
  WindowRun run({"--scale", "3"});
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  ASSERT_EQ(X(run.display, {"xdotool", "key", "5"}).status, 0);
  ASSERT_TRUE(phone.WaitFor("input: key p4 up")) << phone.Out();
  // The dialler on screen before it is touched.
  SettledShot(phone, run.board, "dialler");
  // The touch keypad's "7" at panel (40, 205), then its "8" at (120, 205)
  // twice, 150 ms apart.
  CmdResult r =
      X(run.display, {"xdotool", "mousemove", "--window", run.window, "121", "617", "click", "1"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(phone.WaitFor("input: pen down at 40 205")) << phone.Out();
  ASSERT_TRUE(phone.WaitForCount("input: pen up", 1)) << phone.Out();
  r = X(run.display, {"xdotool", "mousemove", "--window", run.window, "361", "617", "click",
                      "--repeat", "2", "--delay", "150", "1"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(phone.WaitForCount("input: pen down at 120 205", 2)) << phone.Out();
  ASSERT_TRUE(phone.WaitForCount("input: pen up", 3)) << phone.Out();
  const Picture clicked = SettledShot(phone, run.board, "clicked");
  // The clear key held a second and a half takes every digit away.
  r = X(run.display, {"xdotool", "keydown", "F2", "sleep", "1.5", "keyup", "F2"});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(phone.WaitForCount("input: pen up", 4)) << phone.Out();
  const Picture empty = SettledShot(phone, run.board, "empty");
  EXPECT_FALSE(SamePanel(clicked, empty, 24)) << "the long press did not clear the number";
  ASSERT_EQ(X(run.display, {"xdotool", "key", "--delay", "200", "5", "7", "8", "8"}).status, 0);
  ASSERT_TRUE(phone.WaitForCount("input: key p32 up", 2)) << phone.Out();  // "8" at position 32
  const Picture typed = SettledShot(phone, run.board, "typed");
  EXPECT_TRUE(SamePanel(clicked, typed, 24)) << "the clicks did not enter 788 as the keys do";
  if (!SamePanel(clicked, typed, 24)) {
    Keep(clicked, "clicked");
    Keep(typed, "typed");
  }
  EXPECT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
}

// ---- Closing the window ------------------------------------------------------------------

// The two ways a user powers the phone off in its window: closing the
// window (the window manager's request, which asks for the phone's orderly
// power-off, no key pressed) and holding Escape (END) on the keyboard for
// 1.5 s; either way the boot manager's orderly shutdown, exit code 0, and a
// board that boots again.
struct PowerOffWay {
  const char* name;
  bool close;  // else Escape held
};

void PrintTo(const PowerOffWay& w, std::ostream* os) { *os << w.name; }

class HandsetWindowPowerOff : public ::testing::TestWithParam<PowerOffWay> {};

TEST_P(HandsetWindowPowerOff, EndsInOrderAndTheBoardBootsAgain) {
  WindowRun run;
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  if (GetParam().close) {
    ASSERT_TRUE(CloseWindow(run.display, run.window));
    ASSERT_TRUE(phone.WaitFor("window closed: the phone powers off in order")) << phone.Out();
  } else {
    // Held well past the long-press time; the desktop's key repeat
    // meanwhile is not a key going down again.
    CmdResult r =
        X(run.display, {"xdotool", "keydown", "Escape", "sleep", "1.5", "keyup", "Escape"});
    ASSERT_EQ(r.status, 0) << r.out;
  }
  const int rc = phone.Finish();
  EXPECT_EQ(rc, 0) << phone.Out() << phone.Err();
  EXPECT_EQ(Count(phone.Out(), "input: key p81 down"), GetParam().close ? 0u : 1u) << phone.Out();
  EXPECT_NE(phone.Out().find("BmShutdown: Starting shutdown..."), std::string::npos);
  EXPECT_NE(phone.Out().find("[handset] powered off"), std::string::npos);
  EXPECT_EQ(ReadText(run.board + "/power.txt").substr(0, 10), "power-off\n");
  // Nothing was lost: the next run takes the board, boots normally and
  // powers off.
  CmdResult again = hosttools::RunArgs({HANDSET_PROGRAM, "--board", run.board, "--seconds", "1"});
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(ReadText(run.board + "/power.txt").find("normal boot: yes"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, HandsetWindowPowerOff,
                         ::testing::Values(PowerOffWay{"WindowClosed", true},
                                           PowerOffWay{"EscapeHeld", false}),
                         [](const ::testing::TestParamInfo<PowerOffWay>& i) {
                           return std::string(i.param.name);
                         });

// A call under way when the window closes is ended by the orderly power-off
// that the close asks for, and the board's call log holds it: the main
// volume exported from the NAND image (nandtool), the log's database copied
// out of it (mtools) and read with sqlite3.
TEST(HandsetWindow, ACallUnderWayWhenTheWindowClosesIsInTheCallLog) {
  WindowRun run;
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  phone.Type("press 5\npress 5\npress 5\npress 1\npress 2\npress 3\npress 4\npress SEND");
  ASSERT_TRUE(phone.WaitFor("] modem: broadcast 0x0301")) << "never connected: " << phone.Out();
  ASSERT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
  EXPECT_NE(phone.Out().find("] modem: CC_EndCall"), std::string::npos) << phone.Out();

  const std::string image = run.dir.Path("main.img");
  const std::string db = run.dir.Path("phonedb");
  CmdResult r = hosttools::RunArgs({HANDSET_NANDTOOL, "export", run.board + "/nand.img", image});
  ASSERT_EQ(r.status, 0) << r.out;
  r = hosttools::RunArgs({"mcopy", "-o", "-i", image, "::/DB2/phonedb_data", db});
  ASSERT_EQ(r.status, 0) << r.out;
  r = hosttools::RunArgs(
      {"sqlite3", db, "select logtype, lognumber from UlogDistinctDbTable order by logtype"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "0|5551234\n");  // an originated call (log type 0) of the number
}

// The kernel time of the first log line holding `text` ("[handset T] ..."),
// -1 when there is none.
double LineTime(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return -1;
  const size_t start = log.rfind("[handset ", at);
  if (start == std::string::npos) return -1;
  return std::strtod(log.c_str() + start + 9, nullptr);
}

// The window closed while the panel is asleep (the hold switch held puts it
// to sleep two seconds after its long press, so held 5 s it is asleep by
// the time it is let go): the phone powers off in order, with no key pressed,
// within 2 s of the close by the program's own clock, which in a window
// follows the wall clock.
TEST(HandsetWindow, ClosedWhileThePanelIsAsleepPowersOffWithinTwoSeconds) {
  WindowRun run;
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  phone.Type("press HOLD 5000");
  ASSERT_TRUE(phone.WaitFor("input: key p43 up")) << phone.Out();
  phone.Type("shot asleep");
  ASSERT_TRUE(phone.WaitFor("asleep.png: written")) << phone.Out();
  const size_t shot = phone.Out().find("asleep.png: written");
  const std::string line = phone.Out().substr(shot, phone.Out().find('\n', shot) - shot);
  ASSERT_NE(line.find("panel asleep"), std::string::npos) << line;
  ASSERT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
  const double closed = LineTime(phone.Out(), "window closed: the phone powers off in order");
  const double off = LineTime(phone.Out(), "OemBmShutdown: DevKeypad deleted.");
  ASSERT_GE(closed, 0) << phone.Out();
  ASSERT_GE(off, closed) << phone.Out();
  EXPECT_LT(off - closed, 2.0) << phone.Out();
  EXPECT_EQ(Count(phone.Out(), "input: key p81"), 0u) << phone.Out();
  EXPECT_EQ(ReadText(run.board + "/power.txt").substr(0, 10), "power-off\n");
}

// ---- The clock -------------------------------------------------------------------------

// Clock seconds (UTC from 1900) of the board's saved clock, 0 when none.
int64_t RtcSeconds(const std::string& board) {
  const std::vector<unsigned char> b = hosttools::ReadHostFile(board + "/rtc.bin");
  if (b.size() < 4) return 0;
  return int64_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                 uint32_t(b[3]) << 24);
}

int64_t HostClockSeconds() { return int64_t(std::time(nullptr)) + 2208988800; }

// A window run starts at the host's time, although the board's clock ran
// on ahead of it in a scripted run; after a run whose --time gave the
// clock a time of its own, the window goes on from that instead.
TEST(HandsetWindow, StartsAtTheHostsTimeUnlessTheClockKeepsATimeOfItsOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // the scripted run before the window's
    bool hostTime;                    // the window's clock is the host's
  };
  const Case cases[] = {
      {"ahead of the host", {"--seconds", "100000"}, true},
      {"set with --time", {"--seconds", "100", "--time", "2021-06-15 10:00:00"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("handsetwindow");
    const std::string board = dir.Path("board");
    MakeBoard(board);
    std::vector<std::string> argv = {"timeout", "120", HANDSET_PROGRAM, "--board", board};
    argv.insert(argv.end(), c.before.begin(), c.before.end());
    CmdResult r = hosttools::RunArgs(argv);
    ASSERT_EQ(r.status, 0) << r.out;
    const int64_t saved = RtcSeconds(board);
    VirtualDisplay display;
    ASSERT_TRUE(display.Ok()) << display.Why();
    Phone phone({"--board", board, "--window", "--seconds", "1"}, {"DISPLAY=" + display.Name()});
    EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
    const int64_t after = RtcSeconds(board);
    if (c.hostTime) {
      EXPECT_GT(saved - HostClockSeconds(), 90000);
      EXPECT_LT(std::abs(after - HostClockSeconds()), 600) << after;
    } else {
      EXPECT_GE(after, saved);
      EXPECT_LT(after - saved, 600);
    }
  }
}

// ---- The console -----------------------------------------------------------------------

TEST(HandsetWindow, ConsoleTakesStepsAtOnceAndRefusesABadLine) {
  WindowRun run;
  ASSERT_TRUE(run.Ok());
  Phone& phone = *run.phone;
  // The idle screen once the phone registered (its title band then holds
  // the operator's name) and the network reported the signal.
  ASSERT_TRUE(phone.WaitFor("modem: broadcast 0x0204")) << phone.Out();
  const Picture before = SettledShot(phone, run.board, "before");
  // A bad line: its reason, one line on stderr, and nothing done.
  phone.Type("press NOSUCHKEY");
  ASSERT_TRUE(phone.WaitFor("handset: console: ", true)) << phone.Err();
  phone.Type("500 press 5");
  ASSERT_TRUE(phone.WaitFor("\"500\" is not a kind of step\n", true)) << phone.Err();
  // Sanitizer runtime lines ("==PID==...") are not the program's.
  std::vector<std::string> lines;
  std::istringstream err(phone.Err());
  for (std::string line; std::getline(err, line);)
    if (line.rfind("==", 0) != 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << phone.Err();
  EXPECT_NE(lines[0].find("\"NOSUCHKEY\""), std::string::npos) << lines[0];
  const Picture still = Shot(phone, run.board, "still");
  EXPECT_TRUE(SamePanel(before, still, 24)) << "a refused line changed the phone";
  EXPECT_EQ(phone.Out().find("console: press NOSUCHKEY"), std::string::npos);
  EXPECT_EQ(phone.Out().find("input: key"), std::string::npos) << phone.Out();
  // Good lines: taken at once, in order; the network's side reaches the
  // simulated network, a key the keypad.
  phone.Type("signal 2");
  phone.Type("sms +441234567 hello from the console");
  phone.Type("press 5");
  ASSERT_TRUE(phone.WaitFor("console: signal 2")) << phone.Out();
  ASSERT_TRUE(phone.WaitFor("console: sms +441234567 hello from the console")) << phone.Out();
  ASSERT_TRUE(phone.WaitFor("input: key p4 down")) << phone.Out();
  ASSERT_TRUE(phone.WaitFor("input: key p4 up")) << phone.Out();
  const Picture dialler = SettledShot(phone, run.board, "after");
  EXPECT_FALSE(SamePanel(before, dialler, 24)) << "press 5 did not open the dialler";
  EXPECT_TRUE(CloseWindow(run.display, run.window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
}

// Lines written on the console while the phone still boots wait for its
// shell and are then taken, each of them: the number they type is called.
TEST(HandsetWindow, ConsoleLinesWrittenBeforeTheBootEndsLoseNothing) {
  TempDir dir("handsetwindow");
  const std::string board = dir.Path("board");
  ASSERT_NO_FATAL_FAILURE(MakeBoard(board));
  VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << display.Why();
  Phone phone({"--board", board, "--window"}, {"DISPLAY=" + display.Name()});
  phone.Type("press 1\npress 2\npress 3\npress SEND");
  ASSERT_TRUE(phone.WaitFor("] modem: CC_MakeVoiceCall 2 ")) << phone.Out();
  EXPECT_EQ(Calls(phone.Out()), std::vector<std::string>{"123"}) << phone.Out();
  // Every line was read after the shell came up.
  const size_t up = phone.Out().find("window: the phone shell is up and takes keys");
  ASSERT_NE(up, std::string::npos) << phone.Out();
  const size_t first = phone.Out().find("console: press 1");
  ASSERT_NE(first, std::string::npos) << phone.Out();
  EXPECT_LT(up, first) << phone.Out();
  const std::string window = WindowId(display);
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(CloseWindow(display, window));
  EXPECT_EQ(phone.Finish(), 0) << phone.Out() << phone.Err();
}

// ---- Without a display -----------------------------------------------------------------

struct NoDisplay {
  const char* name;
  std::vector<std::string> env;  // besides DISPLAY and WAYLAND_DISPLAY removed
  const char* reason;
};

TEST(HandsetWindow, WithoutADisplayFailsAtOnceAndLeavesTheBoardAlone) {
  const NoDisplay cases[] = {
      {"none set", {}, "no display"},
      // A display that names no server.
      {"unreachable", {"DISPLAY=:4097"}, "cannot open the display :4097"},
  };
  for (const NoDisplay& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("handsetwindow");
    const std::string board = dir.Path("board");
    MakeBoard(board);
    const std::string fresh = dir.Path("fresh");
    std::map<std::string, std::string> before;
    for (const char* f : {"nand.img", "rtc.bin", "retained.bin", "power.txt", "screen.png"})
      before[f] = ReadText(board + "/" + f);
    // The board's lock held here: a run that went as far as taking it
    // would say the board is in use.
    const int lock = open((board + "/board.lock").c_str(), O_RDWR);
    ASSERT_GE(lock, 0);
    struct flock hold = {};
    hold.l_type = F_WRLCK;
    hold.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(lock, F_SETLK, &hold), 0);
    for (const std::string& b : {board, fresh}) {
      // Nothing goes to standard output before the window opens.
      std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
      argv.insert(argv.end(), c.env.begin(), c.env.end());
      argv.insert(argv.end(), {HANDSET_PROGRAM, "--board", b, "--window"});
      CmdResult r = hosttools::RunArgs(argv);
      EXPECT_EQ(r.status, 1) << r.out;
      std::vector<std::string> lines;
      std::istringstream err(r.out);
      for (std::string line; std::getline(err, line);)
        if (line.rfind("==", 0) != 0) lines.push_back(line);
      ASSERT_EQ(lines.size(), 1u) << r.out;
      EXPECT_EQ(lines[0].rfind(std::string("handset: --window: ") + c.reason, 0), 0u) << lines[0];
    }
    struct stat st;
    EXPECT_NE(stat(fresh.c_str(), &st), 0) << "a board directory was made";
    for (const auto& [f, text] : before) EXPECT_EQ(ReadText(board + "/" + f), text) << f;
    close(lock);
  }
}

}  // namespace
