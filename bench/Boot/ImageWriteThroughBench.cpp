// What writing the NAND image through costs a run of the handset program:
// the board's image following the chip operation by operation (the
// program's default, so that a run can end at any instant as a power cut
// would) beside the image written only when the run ends (its reference,
// HANDSET_NAND_SAVE_AT_END=1, which loses a cut run's writes). Two runs of
// the program, in virtual time, on a board past its first boot:
// - a minute of the idle phone (`--seconds 60`): a boot, the idle screen,
//   the scripted power-off; a handful of NAND programs;
// - a burst of file writes: 40 short messages 100 ms apart, each stored by
//   the phone and logged in the unified log's database on the main volume
//   (thousands of NAND programs and over a hundred erases), then the
//   power-off.
// Goal: write-through at most 1.2 times the reference's wall time.
//
// Each iteration copies the board afresh (outside the timing) and runs the
// program as a child process; the time is the child's wall time from its
// start to its end (manual time), its CPU time a counter. The program pins
// itself, and so its children, to one CPU (the last it may use, or
// BENCH_CPU), and by default runs 10 repetitions of each benchmark with
// the repetitions of all of them interleaved at random; the ratios of the
// medians are printed after the run. Relies on the handset program built
// beside it (HANDSET_PATH), cp (a sparse copy of the board) and Linux
// process descriptors to bound a run to two minutes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The boards of this run, removed at the end.
benchsupport::ScratchDir& Dirs() {
  static benchsupport::ScratchDir s("handset-wt-bench");
  return s;
}

// A board past its first boot (the factory path, then a normal boot), made
// once and copied for every run.
const fs::path& TemplateBoard() {
  static fs::path board = [] {
    fs::path b = Dirs().dir / "template";
    const std::vector<std::string> args = {HANDSET_PATH, "--board",       b.string(), "--seconds",
                                           "1",          "--debug-level", "0"};
    if (Run(args).status != 3 || Run(args).status != 0) {
      std::fprintf(stderr, "write-through bench: the board could not be made\n");
      std::exit(1);
    }
    return b;
  }();
  return board;
}

// The board copied afresh (holes kept: the image is 277 MB, mostly holes).
bool FreshBoard(const fs::path& board) {
  std::error_code ec;
  fs::remove_all(board, ec);
  return Run({"cp", "-a", "--sparse=always", TemplateBoard().string(), board.string()}).status == 0;
}

// The burst: 40 messages from different senders, 100 ms apart.
const fs::path& BurstScript() {
  static fs::path path = [] {
    fs::path p = Dirs().dir / "burst.txt";
    std::ofstream out(p);
    for (int i = 0; i < 40; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "%d sms +4477009%05d Message %d of a burst of writes\n",
                    3000 + i * 100, i, i);
      out << line;
    }
    return p;
  }();
  return path;
}

// One child run per iteration on a fresh copy of the board; range(0) 1
// writes the image through, 0 saves it at the end.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& extra) {
  const bool through = state.range(0) != 0;
  const fs::path board = Dirs().dir / (through ? "through" : "at-end");
  const std::vector<std::string> env = {through ? "HANDSET_NAND_SAVE_AT_END=0"
                                                : "HANDSET_NAND_SAVE_AT_END=1"};
  std::vector<std::string> args = {HANDSET_PATH, "--board", board.string(),       "--debug-level",
                                   "0",          "--time",  "2021-06-15 09:41:00"};
  args.insert(args.end(), extra.begin(), extra.end());
  double cpu = 0;
  for (auto _ : state) {
    if (!FreshBoard(board)) {
      state.SkipWithError("the board could not be copied");
      break;
    }
    RunResult r = Run(args, env);
    if (r.status != 0) {
      state.SkipWithError("the run did not power off");
      break;
    }
    state.SetIterationTime(r.wallSeconds);
    cpu += r.cpuSeconds;
  }
  if (state.iterations() > 0)
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(state.iterations()));
  state.SetLabel(through ? "write-through" : "saved at the end");
}

void BM_IdleMinute(benchmark::State& state) { TimeRuns(state, {"--seconds", "60"}); }
BENCHMARK(BM_IdleMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FileWriteBurst(benchmark::State& state) {
  TimeRuns(state, {"--seconds", "12", "--input", BurstScript().string()});
}
BENCHMARK(BM_FileWriteBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// Pins this process (and so every child it starts) to one CPU: BENCH_CPU,
// or the last one it may run on. The CPU, -1 when it could not be set.
int PinToOneCpu() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
  int cpu = -1;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &allowed)) cpu = i;
  if (const char* want = std::getenv("BENCH_CPU")) cpu = std::atoi(want);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
}

void PrintRatio(const FigureReporter& r, const char* name) {
  const std::string base = std::string(name) + "/";
  const double atEnd = r.Ns(base + "0"), through = r.Ns(base + "1");
  if (atEnd <= 0 || through <= 0) return;
  std::printf(
      "%s: write-through / saved at the end: %.1f / %.1f ms = %.3f (goal: at most 1.2), "
      "medians of %zu repetitions\n",
      name, through, atEnd, through / atEnd, r.Count(base + "1"));
}

}  // namespace

int main(int argc, char** argv) {
  // Repetitions, interleaved at random, unless the command line says
  // otherwise (its flags come after these and win).
  std::vector<char*> args = {argv[0]};
  std::string reps = "--benchmark_repetitions=10";
  std::string mix = "--benchmark_enable_random_interleaving=true";
  args.push_back(reps.data());
  args.push_back(mix.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int n = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  const int cpu = PinToOneCpu();
  if (cpu >= 0)
    std::printf("pinned to CPU %d\n", cpu);
  else
    std::printf("not pinned: the CPU could not be set\n");
  TemplateBoard();
  BurstScript();
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter, "BM_IdleMinute");
  PrintRatio(reporter, "BM_FileWriteBurst");
  benchmark::Shutdown();
  return 0;
}
