// Boot time of the handset program, measured as the wall time of the whole
// process in virtual-time mode, side by side with what the main job's
// start-up goals name:
// - the program's own run: a normal boot to the main loop and a scripted
//   power-off one virtual second later (goal: under 100 ms), with the
//   program's start alone (`--help`: loading and linking the program, no
//   boot) beside it;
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;  // exit code, -1 when the child did not end normally in time
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user + system of the child
};

// Runs argv[0] with its arguments and `extraEnv` added to the environment,
// output to /dev/null; a run that does not end within two minutes of wall
// time is killed.
RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  RunResult r;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStore(extraEnv);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return r;
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd p = {pidfd, POLLIN, 0};
    if (poll(&p, 1, 120000) == 0) kill(pid, SIGKILL);
    close(pidfd);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return r;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpuSeconds = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                 double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The boards of this run, in a folder of its own under the temporary
// folder, so two runs at once never share a board; removed at the end.
struct Scratch {
  Scratch() {
    std::string name = (fs::temp_directory_path() / "handset-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
      std::perror("boot bench: no scratch folder");
      std::exit(1);
    }
    dir = name;
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

fs::path BoardDir(const char* name) {
  static Scratch s;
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
BENCHMARK(BM_ProgramStartOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1);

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

BENCHMARK_MAIN();
