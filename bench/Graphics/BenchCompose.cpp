// Compose and show through the graphics core and screen manager: three
// 240 x 320 RGB565 surfaces of screen 0 (the base GC, an opaque main frame
// buffer and a full-screen overlay merged at 60 % alpha) composed by the
// software display layer and written to the panel, once per iteration. The
// floor beside it in the same run is a memcpy of the same 150 KiB; the
// ratio of the two is printed at the end.
//
// The whole run happens inside one kernel run, on a platform task.
#include <benchmark/benchmark.h>
#include <panel/Panel.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "DispAL.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"
#include "kernel/Kernel.h"

namespace {

constexpr int kW = 240, kH = 320;
constexpr size_t kBytes = size_t(kW) * kH * 2;

HGC gTop = -1;

void BM_ComposeAndShowThreeSurfacesOneAlpha(benchmark::State& state) {
  const uint64_t before = PanelUpdateCount();
  for (auto _ : state)
    if (!__WmShowGC(gTop)) state.SkipWithError("show failed");
  if (PanelUpdateCount() - before != (uint64_t)state.iterations())
    state.SkipWithError("a show did not reach the panel");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_ComposeAndShowThreeSurfacesOneAlpha)->UseRealTime();

void BM_Memcpy(benchmark::State& state) {
  std::vector<UINT8> a(kBytes, 0x5A), b(kBytes);
  const UINT8* src = a.data();
  UINT8* dst = b.data();
  for (auto _ : state) {
    // The pointers escape, so the copy cannot be dropped as unused.
    benchmark::DoNotOptimize(src);
    benchmark::DoNotOptimize(dst);
    std::memcpy(dst, src, kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Memcpy)->UseRealTime();

// The ratio of the frame to the floor, after the run.
void PrintRatio(const FigureReporter& r) {
  const double ours = r.Ns("BM_ComposeAndShowThreeSurfacesOneAlpha"), floor = r.Ns("BM_Memcpy");
  if (ours <= 0 || floor <= 0) return;
  std::printf("\ncompose + show, 3 x 240x320, one alpha: %.1f us/frame\n", ours / 1e3);
  std::printf("memcpy 150 KiB (floor):                 %.1f us\n", floor / 1e3);
  std::printf("ratio to the floor:                     %.1f\n", ours / floor);
}

FigureReporter* gReporter = nullptr;

// Fills a memory GC with vertical bands so the merge has real pixels to move.
void Bands(HGC g, COLOR a, COLOR b) {
  for (int x = 0; x < kW; x += 16) WmDrawFilledRect(g, (x / 16) % 2 ? a : b, x, 0, 16, kH);
}

void Init(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  __OsSetOsInitilized();
  OsDispatch(DLL_CREATE, 0, 0, nullptr);
  MemDispatch(DLL_CREATE, 0, 0, nullptr);
  if (!_WmGrpInitGraphics()) {
    std::fprintf(stderr, "the graphics core did not start\n");
    KnStop(KN_STOP_POWER_OFF, "no graphics");
  }
  Bands(0, 0x001F, 0x0010);
  const HGC main = __WmCreateMainFrmbufGC(SCREEN_0, 16, __FILE__, __LINE__);
  Bands(main, 0xF800, 0x8000);
  _WmSetStandardOverlay(main);
  _WmAddOverlay(main);
  gTop = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kW, kH, __FILE__, __LINE__);
  Bands(gTop, 0xFFFF, 0x07E0);
  const UINT8 level = 60;
  WmSetGCSurfaceMergeType(gTop, SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &level);
  _WmAddOverlay(gTop);
  __WmShowGC(0);
  __WmShowGC(main);
  benchmark::RunSpecifiedBenchmarks(gReporter);
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FigureReporter reporter;
  gReporter = &reporter;
  KnConfig cfg;
  KnRun(cfg, Init, 0, nullptr, 0);
  PrintRatio(reporter);
  benchmark::Shutdown();
  return 0;
}
