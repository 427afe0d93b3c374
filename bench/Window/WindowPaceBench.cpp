// The pace of window mode, where the kernel's clock follows the wall clock:
// - the kernel alone on its wall clock (KN_CLOCK_REAL, as --window runs it):
//   a periodic timer of 200 ms for three seconds, each expiry's wall time
//   against the time it was due at (the run's start plus the virtual time):
//   how late it fires (mean, largest), how much that varies (jitter, the
//   standard deviation) and how far the last one drifted from the first;
// - the handset program in a window on an X server of its own (Xvfb), booted
//   and idle: the CPU it costs (every thread's time on a CPU, as the
//   scheduler counts it, over five seconds of wall time, as a share of one
//   core; goal under 2 %), and its virtual clock against the wall clock over
//   those seconds (two console lines, each logged with the virtual time it was taken at,
//   against the wall times they were sent at).
//
// Relies on the host kernel, the handset program built beside this
// benchmark (HANDSET_PATH) and Xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/Kernel.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- The kernel on the wall clock ---------------------------------------------------

constexpr KnTick kPeriodTicks = 205;  // 200.2 ms
constexpr int kExpiries = 15;         // three seconds

struct TimerRun {
  Clock::time_point start;
  KnTick startTick = 0;
  std::vector<Clock::time_point> fired;
  std::vector<KnTick> ticks;
};
TimerRun* gTimerRun = nullptr;

void Expired(unsigned long) {
  gTimerRun->fired.push_back(Clock::now());
  gTimerRun->ticks.push_back(KnGetTicks());
  if (gTimerRun->fired.size() >= size_t(kExpiries)) KnStop(KN_STOP_UNTIL, "enough expiries");
}

void TimerTask(unsigned long, void*) {
  gTimerRun->start = Clock::now();
  gTimerRun->startTick = KnGetTicks();
  KnCreateTimer("pace", Expired, 0, kPeriodTicks, kPeriodTicks, true);
  // The run is held as the window holds it: an idle kernel waits on the
  // wall clock instead of ending.
  KnHoldRun(+1);
}

void BM_KernelWallClockTimer(benchmark::State& state) {
  std::vector<double> lateUs;
  double drift = 0;
  double ratio = 0;
  for (auto _ : state) {
    TimerRun run;
    gTimerRun = &run;
    KnConfig cfg;
    cfg.clock = KN_CLOCK_REAL;
    const auto begin = Clock::now();
    KnRun(cfg, TimerTask, 0, nullptr, 10);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    gTimerRun = nullptr;
    if (run.fired.size() != size_t(kExpiries)) {
      state.SkipWithError("the timer did not expire as often as asked");
      return;
    }
    for (size_t i = 0; i < run.fired.size(); ++i) {
      const double due = double((i + 1) * kPeriodTicks) / KN_TICKS_PER_SECOND;
      const double at = std::chrono::duration<double>(run.fired[i] - run.start).count();
      lateUs.push_back((at - due) * 1e6);
    }
    drift = lateUs.back() - lateUs[lateUs.size() - size_t(kExpiries)];
    const double wall = std::chrono::duration<double>(run.fired.back() - run.start).count();
    ratio = double(run.ticks.back() - run.startTick) / KN_TICKS_PER_SECOND / wall;
  }
  double mean = 0;
  for (double l : lateUs) mean += l;
  mean /= double(lateUs.size());
  double var = 0;
  for (double l : lateUs) var += (l - mean) * (l - mean);
  state.counters["late_mean_us"] = mean;
  state.counters["late_max_us"] = *std::max_element(lateUs.begin(), lateUs.end());
  state.counters["jitter_us"] = std::sqrt(var / double(lateUs.size()));
  state.counters["drift_us"] = drift;
  state.counters["virtual_per_wall"] = ratio;
}
BENCHMARK(BM_KernelWallClockTimer)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);

// ---- The idle phone in a window ---------------------------------------------------------

// Starts `argv` with its input and output on pipes; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int* in,
            int* out) {
  int i[2], o[2];
  if (pipe(i) != 0 || pipe(o) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(i[0], 0);
    dup2(o[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (int fd : {i[0], i[1], o[0], o[1]}) close(fd);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(i[0]);
  close(o[1]);
  *in = i[1];
  *out = o[0];
  return pid;
}

// Reads `fd` into `text` until it holds `want` (true) or a minute passes.
bool ReadUntil(int fd, std::string* text, const std::string& want) {
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (text->find(want) == std::string::npos) {
    if (Clock::now() >= until) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    text->append(buf, size_t(n));
  }
  return true;
}

// CPU seconds of a process so far: the time on a CPU of each of its
// threads (the scheduler's own count, in nanoseconds).
double CpuSeconds(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream f(task.path() / "schedstat");
    double ns = 0;
    if (f >> ns) total += ns / 1e9;
  }
  return total;
}

// The virtual time of the log line holding `text`: "[handset  12.345] ...".
double VirtualTimeOf(const std::string& log, const std::string& text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return -1;
  const size_t open = log.rfind("[handset", at);
  return open == std::string::npos ? -1 : std::atof(log.c_str() + open + 8);
}

void BM_IdlePhoneInWindow(benchmark::State& state) {
  const std::string dir = (fs::temp_directory_path() / "handset-window-bench-XXXXXX").string();
  std::string scratch = dir;
  if (mkdtemp(scratch.data()) == nullptr) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string board = scratch + "/board";
  for (auto _ : state) {
    // An X server of its own.
    int xin = -1, xout = -1;
    const pid_t xvfb = Spawn(
        {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        {}, &xin, &xout);
    std::string number;
    if (xvfb < 0 || !ReadUntil(xout, &number, "\n")) {
      state.SkipWithError("Xvfb did not start (tools/deps.sh --tests installs it)");
      break;
    }
    const std::string display = "DISPLAY=:" + number.substr(0, number.find('\n'));
    // A board past its first boot, then the phone in a window on it.
    const std::string first =
        std::string(HANDSET_PATH) + " --board " + board + " --seconds 0 >/dev/null 2>&1";
    if (std::system(first.c_str()) == -1) state.SkipWithError("the first boot did not run");
    int in = -1, out = -1;
    const pid_t phone = Spawn({HANDSET_PATH, "--board", board, "--window"}, {display}, &in, &out);
    std::string log;
    if (phone < 0 || !ReadUntil(out, &log, "window: the phone shell is up and takes keys")) {
      state.SkipWithError("the phone did not come up in its window");
    } else {
      // Settled (registration, the first screens), then idle for five
      // seconds: the CPU of the whole process meanwhile, and the virtual
      // clock against the wall clock between two console lines.
      const std::string mark1 = "signal 5\n", mark2 = "signal 4\n";
      ReadUntil(out, &log, "modem: broadcast 0x0204");
      usleep(2000000);
      const double cpu0 = CpuSeconds(phone);
      const auto wall0 = Clock::now();
      if (write(in, mark1.data(), mark1.size()) < 0) state.SkipWithError("console");
      usleep(5000000);
      const auto wall1 = Clock::now();
      if (write(in, mark2.data(), mark2.size()) < 0) state.SkipWithError("console");
      const double cpu1 = CpuSeconds(phone);
      ReadUntil(out, &log, "console: signal 4");
      const double wall = std::chrono::duration<double>(wall1 - wall0).count();
      state.SetIterationTime(wall);
      const double v0 = VirtualTimeOf(log, "console: signal 5");
      const double v1 = VirtualTimeOf(log, "console: signal 4");
      state.counters["cpu_percent"] = (cpu1 - cpu0) / wall * 100;
      state.counters["goal_percent"] = 2;
      state.counters["virtual_minus_wall_ms"] = ((v1 - v0) - wall) * 1e3;
      // An orderly end: END held, the phone's power-off.
      const std::string end = "press END 1500\n";
      if (write(in, end.data(), end.size()) < 0) state.SkipWithError("console");
      if (!ReadUntil(out, &log, "[handset] powered off")) {
        state.SkipWithError("the phone did not power off");
        kill(phone, SIGKILL);
      }
    }
    close(in);
    int status = 0;
    if (phone > 0) waitpid(phone, &status, 0);
    close(out);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    close(xin);
    close(xout);
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
}
BENCHMARK(BM_IdlePhoneInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
