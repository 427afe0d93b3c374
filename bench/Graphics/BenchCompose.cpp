// Compose and show through the graphics core and screen manager: three
// 240 x 320 RGB565 surfaces of screen 0 (the base GC, an opaque main frame
// buffer and a full-screen overlay merged at 60 % alpha) composed by the
// software display layer and written to the panel, once per iteration.
// Beside it in the same run: the peer, pixman compositing the same three
// surfaces (SRC of the base, OVER of the main frame buffer, OVER of the
// overlay through a solid mask of the same alpha) into a frame that is then
// written to the panel the same way; the panel write alone; and the floor,
// a memcpy of the same 150 KiB. Before the run the two frames are
// compared: the display layer blends at its own rounding, so each channel
// may lie 1 from pixman's at its own width; the largest difference and the
// share of pixels that differ are printed, and the program stops beyond
// that. The ratios (medians of the repetitions) are printed at the end.
//
// The whole run happens inside one kernel run, on a platform task.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "panel/Panel.h"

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

// The same three surfaces for pixman: vertical bands of 16 pixels, as
// Bands draws them into the graphics contexts.
struct PeerSurfaces {
  std::vector<UINT16> base, main, top, frame;
  pixman_image_t *baseImg = nullptr, *mainImg = nullptr, *topImg = nullptr, *frameImg = nullptr,
                 *mask = nullptr;
};
PeerSurfaces gPeer;

std::vector<UINT16> BandPixels(UINT16 a, UINT16 b) {
  std::vector<UINT16> px(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px[size_t(y) * kW + size_t(x)] = (x / 16) % 2 ? a : b;
  return px;
}

pixman_image_t* Image565(std::vector<UINT16>& px) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(px.data()),
                                  kW * 2);
}

// The overlay's merge level as the display layer takes it to an alpha.
constexpr UINT8 kLevel = 60;
constexpr int kAlpha = kLevel * 256 / 100;

void MakePeer() {
  gPeer.base = BandPixels(0x001F, 0x0010);
  gPeer.main = BandPixels(0xF800, 0x8000);
  gPeer.top = BandPixels(0xFFFF, 0x07E0);
  gPeer.frame.assign(size_t(kW) * kH, 0);
  gPeer.baseImg = Image565(gPeer.base);
  gPeer.mainImg = Image565(gPeer.main);
  gPeer.topImg = Image565(gPeer.top);
  gPeer.frameImg = Image565(gPeer.frame);
  const uint16_t alpha16 = uint16_t(kAlpha * 0x101);
  const pixman_color_t c = {alpha16, alpha16, alpha16, alpha16};
  gPeer.mask = pixman_image_create_solid_fill(&c);
}

// pixman composing the same three surfaces, then the same panel write.
void BM_PixmanComposeAndPanelWrite(benchmark::State& state) {
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, gPeer.baseImg, nullptr, gPeer.frameImg, 0, 0, 0, 0, 0,
                             0, kW, kH);
    pixman_image_composite32(PIXMAN_OP_OVER, gPeer.mainImg, nullptr, gPeer.frameImg, 0, 0, 0, 0, 0,
                             0, kW, kH);
    pixman_image_composite32(PIXMAN_OP_OVER, gPeer.topImg, gPeer.mask, gPeer.frameImg, 0, 0, 0, 0,
                             0, 0, kW, kH);
    if (!PanelWriteRect(gPeer.frame.data(), kW, 0, 0, kW, kH))
      state.SkipWithError("panel write failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_PixmanComposeAndPanelWrite)->UseRealTime();

// The panel write alone, part of both figures above.
void BM_PanelWrite(benchmark::State& state) {
  for (auto _ : state)
    if (!PanelWriteRect(gPeer.frame.data(), kW, 0, 0, kW, kH))
      state.SkipWithError("panel write failed");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_PanelWrite)->UseRealTime();

// The frame against its peer and the floor, after the run.
void PrintRatio(const FigureReporter& r) {
  const double ours = r.Ns("BM_ComposeAndShowThreeSurfacesOneAlpha"), floor = r.Ns("BM_Memcpy"),
               peer = r.Ns("BM_PixmanComposeAndPanelWrite"), panel = r.Ns("BM_PanelWrite");
  if (ours <= 0 || floor <= 0) return;
  std::printf("\nmedians of %zu repetitions\n", r.Count("BM_ComposeAndShowThreeSurfacesOneAlpha"));
  std::printf("compose + show, 3 x 240x320, one alpha: %.1f us/frame\n", ours / 1e3);
  if (peer > 0) {
    std::printf("pixman composite + panel write:         %.1f us\n", peer / 1e3);
    std::printf("ratio to pixman:                        %.2f\n", ours / peer);
  }
  if (panel > 0 && peer > panel)
    std::printf("  without the panel write (%.1f us):    %.2f\n", panel / 1e3,
                (ours - panel) / (peer - panel));
  std::printf("memcpy 150 KiB (floor):                 %.1f us\n", floor / 1e3);
  std::printf("ratio to the floor:                     %.1f\n", ours / floor);
}

// Our frame on the panel against pixman's: true when every channel lies
// within 1 of pixman's.
bool FramesAgree() {
  if (!__WmShowGC(gTop)) return false;
  const std::vector<uint16_t> ours = PanelFrame();
  pixman_image_composite32(PIXMAN_OP_SRC, gPeer.baseImg, nullptr, gPeer.frameImg, 0, 0, 0, 0, 0, 0,
                           kW, kH);
  pixman_image_composite32(PIXMAN_OP_OVER, gPeer.mainImg, nullptr, gPeer.frameImg, 0, 0, 0, 0, 0, 0,
                           kW, kH);
  pixman_image_composite32(PIXMAN_OP_OVER, gPeer.topImg, gPeer.mask, gPeer.frameImg, 0, 0, 0, 0, 0,
                           0, kW, kH);
  int r = 0, g = 0, b = 0;
  size_t differ = 0;
  for (size_t i = 0; i < ours.size() && i < gPeer.frame.size(); ++i) {
    const int a = ours[i], p = gPeer.frame[i];
    if (a == p) continue;
    differ++;
    r = std::max(r, std::abs((a >> 11) - (p >> 11)));
    g = std::max(g, std::abs(((a >> 5) & 0x3F) - ((p >> 5) & 0x3F)));
    b = std::max(b, std::abs((a & 0x1F) - (p & 0x1F)));
  }
  std::printf(
      "frame against pixman's: largest difference red %d, green %d, blue %d (bound 1 each), "
      "%.1f %% of the pixels differ\n",
      r, g, b, 100.0 * double(differ) / double(ours.size()));
  return ours.size() == gPeer.frame.size() && r <= 1 && g <= 1 && b <= 1;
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
  const UINT8 level = kLevel;
  WmSetGCSurfaceMergeType(gTop, SCN_MGR_MERGE_ALPHA_BLEND_VALUE, &level);
  _WmAddOverlay(gTop);
  __WmShowGC(0);
  __WmShowGC(main);
  MakePeer();
  if (!FramesAgree()) {
    std::fprintf(stderr, "the frame is out of its bounds from pixman's\n");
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
