// One frame of a screen transition, as the effects run it at 240 x 320
// RGB565: cut the picture the screen last showed into an element's pixels
// (the whole-screen capture of the effect framework), draw the previous
// and the next picture of a vertical slide at the frame's offsets on a
// screen graphics context, and show it, which composes the screen and
// writes it to the panel. Each step is also timed alone. The floor beside
// them in the same run is a memcpy of one frame's 153,600 bytes; the ratio
// of the whole frame to it is printed at the end.
//
// The whole run happens inside one kernel run, on a platform task.
#include <benchmark/benchmark.h>
#include <panel/Panel.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysBase.h"
#include "graphics/WmGrpCore.h"
#include "kernel/Kernel.h"
#include "wmpaged/WmPaged.h"

namespace {

constexpr int kW = 240, kH = 320;
constexpr size_t kPixels = size_t(kW) * kH;
constexpr size_t kBytes = kPixels * 2;  // 153,600

HGC gScreen = -1;
std::vector<COLOR> gPrevPixels(kPixels), gNextPixels(kPixels);
WmBitmap gPrev, gNext;

WmBitmap Picture(std::vector<COLOR>& px) {
  WmBitmap b;
  std::memset(&b, 0, sizeof b);
  b.rectW = kW;
  b.rectH = kH;
  b.bitsPerPixel = 16;
  b.bUseChromakey = TRUE;
  b.colorChromakey = 0xF83F;
  b.pBits = px.data();
  return b;
}

// The frame's offset: the slide moves 320 / 6 pixels a frame.
int Offset(int64_t frame) { return (int)((frame % 6 + 1) * kH / 6); }

bool Cut() { return WmGetScreenLastShownBuffer(SCREEN_0, gPrevPixels.data(), kBytes) != FALSE; }

bool Draw(int offset) {
  return WmDrawBitmap(gScreen, 0, -offset, &gPrev) && WmDrawBitmap(gScreen, 0, kH - offset, &gNext);
}

void BM_TransitionFrame(benchmark::State& state) {
  const uint64_t before = PanelUpdateCount();
  int64_t frame = 0;
  for (auto _ : state) {
    if (!Cut() || !Draw(Offset(frame++)) || !__WmShowGC(gScreen))
      state.SkipWithError("frame failed");
  }
  if (PanelUpdateCount() - before != (uint64_t)state.iterations())
    state.SkipWithError("a frame did not reach the panel");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_TransitionFrame)->UseRealTime();

void BM_Cut(benchmark::State& state) {
  for (auto _ : state)
    if (!Cut()) state.SkipWithError("cut failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Cut)->UseRealTime();

void BM_Draw(benchmark::State& state) {
  int64_t frame = 0;
  for (auto _ : state)
    if (!Draw(Offset(frame++))) state.SkipWithError("draw failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Draw)->UseRealTime();

void BM_Show(benchmark::State& state) {
  for (auto _ : state)
    if (!__WmShowGC(gScreen)) state.SkipWithError("show failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Show)->UseRealTime();

void BM_Memcpy(benchmark::State& state) {
  std::vector<UINT8> a(kBytes, 0x5A), b(kBytes);
  UINT8* src = a.data();
  UINT8* dst = b.data();
  for (auto _ : state) {
    benchmark::DoNotOptimize(src);
    benchmark::DoNotOptimize(dst);
    std::memcpy(dst, src, kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_Memcpy)->UseRealTime();

// The frame, its three parts and the ratio to the floor, after the run.
void PrintRatio(const FigureReporter& r) {
  const double frame = r.Ns("BM_TransitionFrame"), floor = r.Ns("BM_Memcpy");
  if (frame <= 0 || floor <= 0) return;
  std::printf("\ntransition frame (cut, draw, show), 240x320 RGB565: %.1f us\n", frame / 1e3);
  std::printf("  cut %.1f us, draw %.1f us, show %.1f us\n", r.Ns("BM_Cut") / 1e3,
              r.Ns("BM_Draw") / 1e3, r.Ns("BM_Show") / 1e3);
  std::printf("memcpy of 153,600 bytes (floor):                    %.1f us\n", floor / 1e3);
  std::printf("ratio to the floor:                                 %.1f\n", frame / floor);
}

FigureReporter* gReporter = nullptr;

// Horizontal bands, so every picture has real pixels to move.
void Bands(std::vector<COLOR>& px, COLOR a, COLOR b) {
  for (size_t i = 0; i < kPixels; ++i) px[i] = ((i / kW) / 16) % 2 ? a : b;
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
  Bands(gPrevPixels, 0x001F, 0x0010);
  Bands(gNextPixels, 0xF800, 0x07E0);
  gPrev = Picture(gPrevPixels);
  gNext = Picture(gNextPixels);
  gScreen = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
  WmDrawBitmap(gScreen, 0, 0, &gPrev);
  __WmShowGC(gScreen);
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
