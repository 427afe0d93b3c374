// One frame of a screen transition, as the effects run it at 240 x 320
// RGB565: cut the picture the screen last showed into an element's pixels
// (the whole-screen capture of the effect framework), draw the previous
// and the next picture of a vertical slide at the frame's offsets on a
// screen graphics context, and show it, which composes the screen and
// writes it to the panel. Each step is also timed alone. Beside them in the
// same run: the peer, pixman doing the same frame on the same pictures (the
// cut as a SRC of the frame last written to the panel, the two pictures as
// SRC composites at the frame's offsets, since their pixels hold no key
// colour, and the same panel write); the panel write alone; and the floor,
// a memcpy of one frame's 153,600 bytes. Before the run one frame of each,
// from the same picture on the panel, must leave the same pixels on the
// panel, or the program stops. The ratios (medians of the repetitions) are
// printed at the end.
//
// The whole run happens inside one kernel run, on a platform task.
#include <benchmark/benchmark.h>
#include <pixman.h>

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
#include "panel/Panel.h"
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

// The peer's pictures: the same pixels, the frame it last wrote to the
// panel (what its cut reads) and its screen.
struct Peer {
  std::vector<COLOR> prev, next, shown, screen;
  pixman_image_t *prevImg = nullptr, *nextImg = nullptr, *shownImg = nullptr, *screenImg = nullptr;
};
Peer gPeer;

pixman_image_t* Image565(std::vector<COLOR>& px) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(px.data()),
                                  kW * 2);
}

void MakePeer() {
  gPeer.prev = gPrevPixels;
  gPeer.next = gNextPixels;
  gPeer.shown = gPrevPixels;
  gPeer.screen.assign(kPixels, 0);
  gPeer.prevImg = Image565(gPeer.prev);
  gPeer.nextImg = Image565(gPeer.next);
  gPeer.shownImg = Image565(gPeer.shown);
  gPeer.screenImg = Image565(gPeer.screen);
}

void BM_PixmanFrameAndPanelWrite(benchmark::State& state) {
  int64_t frame = 0;
  for (auto _ : state) {
    const int offset = Offset(frame++);
    pixman_image_composite32(PIXMAN_OP_SRC, gPeer.shownImg, nullptr, gPeer.prevImg, 0, 0, 0, 0, 0,
                             0, kW, kH);
    pixman_image_composite32(PIXMAN_OP_SRC, gPeer.prevImg, nullptr, gPeer.screenImg, 0, offset, 0,
                             0, 0, 0, kW, kH - offset);
    pixman_image_composite32(PIXMAN_OP_SRC, gPeer.nextImg, nullptr, gPeer.screenImg, 0, 0, 0, 0, 0,
                             kH - offset, kW, offset);
    if (!PanelWriteRect(gPeer.screen.data(), kW, 0, 0, kW, kH))
      state.SkipWithError("panel write failed");
    std::memcpy(gPeer.shown.data(), gPeer.screen.data(), kBytes);  // what the panel now shows
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_PixmanFrameAndPanelWrite)->UseRealTime();

// The panel write alone, part of the frame and of its peer.
void BM_PanelWrite(benchmark::State& state) {
  for (auto _ : state)
    if (!PanelWriteRect(gPeer.screen.data(), kW, 0, 0, kW, kH))
      state.SkipWithError("panel write failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_PanelWrite)->UseRealTime();

// The frame, its three parts, and the ratios to the peer and the floor,
// after the run.
void PrintRatio(const FigureReporter& r) {
  const double frame = r.Ns("BM_TransitionFrame"), floor = r.Ns("BM_Memcpy"),
               peer = r.Ns("BM_PixmanFrameAndPanelWrite"), panel = r.Ns("BM_PanelWrite");
  if (frame <= 0 || floor <= 0) return;
  std::printf("\nmedians of %zu repetitions\n", r.Count("BM_TransitionFrame"));
  std::printf("transition frame (cut, draw, show), 240x320 RGB565: %.1f us\n", frame / 1e3);
  if (peer > 0) {
    std::printf("pixman, the same frame + panel write:               %.1f us\n", peer / 1e3);
    std::printf("ratio to pixman:                                    %.2f\n", frame / peer);
  }
  if (panel > 0 && peer > panel)
    std::printf("  without the panel write (%.1f us):                %.2f\n", panel / 1e3,
                (frame - panel) / (peer - panel));
  std::printf("  cut %.1f us, draw %.1f us, show %.1f us\n", r.Ns("BM_Cut") / 1e3,
              r.Ns("BM_Draw") / 1e3, r.Ns("BM_Show") / 1e3);
  std::printf("memcpy of 153,600 bytes (floor):                    %.1f us\n", floor / 1e3);
  std::printf("ratio to the floor:                                 %.1f\n", frame / floor);
}

// One frame of each from the picture now on the panel: true when both
// leave the same pixels there.
bool SameFrame() {
  const std::vector<uint16_t> start = PanelFrame();
  gPeer.shown.assign(start.begin(), start.end());
  if (!Cut() || !Draw(Offset(0)) || !__WmShowGC(gScreen)) return false;
  const std::vector<uint16_t> ours = PanelFrame();
  const int offset = Offset(0);
  pixman_image_composite32(PIXMAN_OP_SRC, gPeer.shownImg, nullptr, gPeer.prevImg, 0, 0, 0, 0, 0, 0,
                           kW, kH);
  pixman_image_composite32(PIXMAN_OP_SRC, gPeer.prevImg, nullptr, gPeer.screenImg, 0, offset, 0, 0,
                           0, 0, kW, kH - offset);
  pixman_image_composite32(PIXMAN_OP_SRC, gPeer.nextImg, nullptr, gPeer.screenImg, 0, 0, 0, 0, 0,
                           kH - offset, kW, offset);
  size_t differ = 0;
  for (size_t i = 0; i < kPixels; ++i) differ += ours[i] != gPeer.screen[i];
  std::printf("one frame, ours against pixman's: %zu of %zu pixels differ\n", differ, kPixels);
  return differ == 0;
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
  MakePeer();
  if (!SameFrame()) {
    std::fprintf(stderr, "the frame differs from pixman's\n");
    KnStop(KN_STOP_POWER_OFF, "frames differ");
  }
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
