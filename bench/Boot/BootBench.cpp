// Boot time of the handset program, measured as the wall time of the whole
// process in virtual-time mode, side by side with what the main job's
// start-up goals name:
// - the program's own run: a normal boot to the main loop and a scripted
//   power-off one virtual second later (goal: under 100 ms), with the
//   program's start alone (`--help`: loading and linking the program, no
//   boot) beside it;
// - the program's start beside its peer, a program of the C++ runtime
//   alone linked with the program's own options, doing the same (goal: at
//   most 1.3 times the peer's, in CPU time and in wall time; the ratios are
//   printed after the run, of the medians of the children's times per run;
//   run pinned, with --benchmark_repetitions and
//   --benchmark_enable_random_interleaving, to interleave the two);
// - power-on to the first idle frame on the panel: the time from the
//   process's start to the log line naming that frame (wall time, read as
//   the line arrives) and the frame's virtual time the line gives;
// - `tools/run.sh` doing the same on a built tree (goal: under 400 ms): the
//   script's package, configure and build checks, then the program;
// - the first boot of a fresh board (the factory download, the factory
//   file-system path and its reset), for reference.
//
// Each iteration runs the program (or the script) as a child process over
// a board directory of its own in this run's folder under the system's
// temporary folder; its output is discarded. The time is the child's wall time from its start to
// its end (manual time); the counters give the child's CPU time (user and
// system) and the goal. Relies on the handset program built beside this
// benchmark (HANDSET_PATH), the source tree's run script (HANDSET_SOURCE_DIR)
// run over this benchmark's own build directory (HANDSET_BUILD_DIR), and
// Linux process descriptors to bound a run to two minutes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchChild.h"
#include "BenchFigures.h"

namespace {

namespace fs = std::filesystem;

using RunResult = benchsupport::ChildRun;

RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  return benchsupport::RunChild(args, extraEnv);
}

// The children's CPU time (user + system, seconds) of every timed run, by
// program and first argument, for the medians printed after the run.
std::map<std::string, std::vector<double>> gChildCpu;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

fs::path BoardDir(const char* name) {
  static benchsupport::ScratchDir s("handset-bench");
  return s.dir / name;
}

std::vector<std::string> HandsetArgs(const fs::path& board) {
  return {HANDSET_PATH, "--board", board.string(), "--seconds", "1", "--debug-level", "0"};
}

// A board past its first boot: the factory path, then the first normal boot.
bool MakeUsedBoard(const fs::path& board) {
  fs::remove_all(board);
  if (Run(HandsetArgs(board)).status != 3) return false;
  return Run(HandsetArgs(board)).status == 0;
}

// Times one child per iteration; `ok` judges its exit code.
template <typename Ok>
void TimeRuns(benchmark::State& state, const std::vector<std::string>& args,
              const std::vector<std::string>& env, double goalMs, Ok ok) {
  double cpu = 0;
  for (auto _ : state) {
    RunResult r = Run(args, env);
    if (!ok(r.status)) {
      state.SkipWithError("the run did not end as expected");
      break;
    }
    state.SetIterationTime(r.wallSeconds);
    cpu += r.cpuSeconds;
    gChildCpu[args[0] + " " + args[1]].push_back(r.cpuSeconds);
  }
  if (state.iterations() > 0)
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
  if (goalMs > 0) state.counters["goal_ms"] = goalMs;
}

// The program's own normal boot and scripted power-off.
void BM_NormalBoot(benchmark::State& state) {
  const fs::path board = BoardDir("normal");
  if (!MakeUsedBoard(board)) state.SkipWithError("the board could not be made");
  TimeRuns(state, HandsetArgs(board), {}, 100, [](int rc) { return rc == 0; });
  fs::remove_all(board);
}
BENCHMARK(BM_NormalBoot)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// The program's start alone: loading and linking it, options, no boot.
void BM_ProgramStartOnly(benchmark::State& state) {
  TimeRuns(state, {HANDSET_PATH, "--help"}, {}, 0, [](int rc) { return rc == 0; });
}
BENCHMARK(BM_ProgramStartOnly)->Unit(benchmark::kMillisecond)->UseManualTime();

// The peer of the program's start: a program of the C++ runtime alone,
// linked as the program is, printing a usage text as `--help` does.
void BM_CxxRuntimeProgramStart(benchmark::State& state) {
  TimeRuns(state, {PEER_CXX_PATH, "--help"}, {}, 0, [](int rc) { return rc == 0; });
}
BENCHMARK(BM_CxxRuntimeProgramStart)->Unit(benchmark::kMillisecond)->UseManualTime();

// One normal boot whose output is read as it comes: the wall time from the
// start of the process to the line naming the first idle frame, the
// frame's virtual time, and the child's CPU time by then (from its
// process record, in clock ticks); then the run goes on to its scripted
// power-off. False when the run did not show the line or did not end well.
struct IdleRun {
  double wallSeconds = 0, virtualSeconds = 0, cpuSeconds = 0;
};

double ChildCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double utime = 0, stime = 0;
  // Fields after the name: state is the 3rd of the record, utime the 14th.
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::strtod(f.c_str(), nullptr);
    if (i == 15) stime = std::strtod(f.c_str(), nullptr);
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

bool RunToIdle(const fs::path& board, IdleRun* out) {
  std::vector<std::string> args = HandsetArgs(board);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  static const char kMark[] = "idle screen on the panel at ";
  std::string text;
  bool seen = false;
  char buf[4096];
  for (;;) {
    pollfd p = {fds[0], POLLIN, 0};
    if (poll(&p, 1, 120000) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(fds[0], buf, sizeof(buf));
    if (n <= 0) break;
    if (seen) continue;
    text.append(buf, size_t(n));
    const size_t at = text.find(kMark);
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      out->wallSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      out->cpuSeconds = ChildCpuSeconds(pid);
      out->virtualSeconds = std::strtod(text.c_str() + at + sizeof(kMark) - 1, nullptr);
      seen = true;
    }
  }
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return seen && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Power-on to the first idle frame on the panel, on a board past its first
// boot: the manual time is the wall time to the frame's line; the counters
// give the frame's virtual time and the child's CPU time by then.
void BM_PowerOnToIdleFrame(benchmark::State& state) {
  const fs::path board = BoardDir("idle");
  if (!MakeUsedBoard(board)) state.SkipWithError("the board could not be made");
  double virt = 0, cpu = 0;
  for (auto _ : state) {
    IdleRun r;
    if (!RunToIdle(board, &r)) {
      state.SkipWithError("the run showed no idle frame or did not end well");
      break;
    }
    state.SetIterationTime(r.wallSeconds);
    virt += r.virtualSeconds;
    cpu += r.cpuSeconds;
  }
  if (state.iterations() > 0) {
    state.counters["virtual_ms"] = benchmark::Counter(virt * 1e3 / double(state.iterations()));
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
  }
  fs::remove_all(board);
}
BENCHMARK(BM_PowerOnToIdleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// `tools/run.sh` on a built tree: the script over this benchmark's build
// directory (a first run outside the timing builds and stamps it, and takes
// the fresh board through its factory path and reset to a normal boot),
// then the same normal boot.
void BM_RunScriptNormalBoot(benchmark::State& state) {
  const fs::path board = BoardDir("script");
  const std::string script = std::string(HANDSET_SOURCE_DIR) + "/tools/run.sh";
  const std::vector<std::string> env = {std::string("HANDSET_BUILD_DIR=") + HANDSET_BUILD_DIR};
  std::vector<std::string> args = {script,          "--board", board.string(), "--seconds", "1",
                                   "--debug-level", "0"};
  fs::remove_all(board);
  if (Run(args, env).status != 0) state.SkipWithError("the script's first runs failed");
  TimeRuns(state, args, env, 400, [](int rc) { return rc == 0; });
  fs::remove_all(board);
}
BENCHMARK(BM_RunScriptNormalBoot)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// A fresh board: factory download, then the first boot (the factory path,
// which resets).
void BM_FirstBootOfFreshBoard(benchmark::State& state) {
  const fs::path board = BoardDir("fresh");
  double cpu = 0;
  for (auto _ : state) {
    fs::remove_all(board);
    RunResult r = Run(HandsetArgs(board));
    if (r.status != 3) {
      state.SkipWithError("the first boot did not take the factory path");
      break;
    }
    state.SetIterationTime(r.wallSeconds);
    cpu += r.cpuSeconds;
  }
  if (state.iterations() > 0)
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
  fs::remove_all(board);
}
BENCHMARK(BM_FirstBootOfFreshBoard)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Ns("BM_ProgramStartOnly"),
               peer = reporter.Ns("BM_CxxRuntimeProgramStart");
  if (ours > 0 && peer > 0) {
    const double oursCpu = Median(gChildCpu[std::string(HANDSET_PATH) + " --help"]),
                 peerCpu = Median(gChildCpu[std::string(PEER_CXX_PATH) + " --help"]);
    std::printf("program start, handset / C++ runtime alone: wall %.3f / %.3f ms = %.2f\n", ours,
                peer, ours / peer);
    if (peerCpu > 0)
      std::printf("program start, handset / C++ runtime alone: cpu %.3f / %.3f ms = %.2f\n",
                  oursCpu * 1e3, peerCpu * 1e3, oursCpu / peerCpu);
  }
  benchmark::Shutdown();
  return 0;
}
