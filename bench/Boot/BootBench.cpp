// Boot time of the handset program, measured as the wall time of the whole
// process in virtual-time mode: the first boot of a fresh board (the factory
// download, the factory file-system path and its reset) and a normal boot
// to the main loop followed by a scripted power-off one virtual second later.
//
// Each iteration runs the program as a child process over a board directory
// of its own under the system's temporary folder; its output is discarded.
// Relies on the handset program built beside this benchmark (HANDSET_PATH).
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// One run of the program; a run that does not end within two minutes of
// wall time is stopped. The scripted power-off comes one virtual second
// after the boot, once the main loop runs.
int RunHandset(const fs::path& board) {
  std::string cmd = std::string("timeout 120 '") + HANDSET_PATH + "' --board '" + board.string() +
                    "' --seconds 1 --debug-level 0 > /dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path BoardDir(const char* name) {
  return fs::temp_directory_path() / (std::string("handset-bench-") + name);
}

// A fresh board: factory download, then the first boot (the factory path
// when the download wrote the main volume).
void BM_FirstBootOfFreshBoard(benchmark::State& state) {
  const fs::path board = BoardDir("fresh");
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(board);
    state.ResumeTiming();
    int rc = RunHandset(board);
    if (rc != 0 && rc != 3) state.SkipWithError("the handset program failed");
  }
  fs::remove_all(board);
}
BENCHMARK(BM_FirstBootOfFreshBoard)->Unit(benchmark::kMillisecond);

// A board past its first boot: every run takes the normal path.
void BM_NormalBoot(benchmark::State& state) {
  const fs::path board = BoardDir("normal");
  fs::remove_all(board);
  if (RunHandset(board) == 3) RunHandset(board);  // factory path, then the first normal boot
  for (auto _ : state) {
    if (RunHandset(board) != 0) state.SkipWithError("the normal boot did not power off");
  }
  fs::remove_all(board);
}
BENCHMARK(BM_NormalBoot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
