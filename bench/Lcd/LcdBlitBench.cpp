// The LCD port's pixel routines against their peers and against memcpy, on
// the same 240 x 320 frame in one run:
//
//   blit          __OemLcdBitBltAsm             pixman SRC  r5g6b5 -> r5g6b5
//   chroma-key    __OemLcdBitBltAsmC            the keyed copy as a select loop
//                                               over the whole frame (each pixel
//                                               stored, a keyed one with what it
//                                               held); pixman OVER a8r8g8b8 with
//                                               the key pixels transparent ->
//                                               r5g6b5 as a reference (it blends
//                                               4-byte pixels where the key
//                                               test reads 2 bytes)
//   fill          OemDevLcdFillTransparentRectAsm  pixman OVER solid at 50 % -> r5g6b5
//                                               (the cheaper blend: green kept
//                                               at 5 bits and a shift for the
//                                               divide, where pixman keeps 6
//                                               bits and divides by 255)
//   alpha32       __OemWmDraw32BitsBitmapAsm    pixman OVER a8r8g8b8 (per-pixel
//                                               alpha) -> r5g6b5
//   memcpy        150 KB, the floor of any full-frame write
//
// The pictures are a user-interface-like frame (flat areas, gradients and
// noise); a fifth of the chroma-key source is the key, the alpha source has
// a quarter of each of 0, 255 and two blended alphas.
//
// Every routine's picture is checked against its peer's before the run
// (the program stops when one is out of bounds), and each benchmark checks
// its own last picture again:
//   blit, chroma key   the same pixels as the peer, and as pixman for the key;
//   fill               the port works green at 5 bits (bit 5 of the result
//                      is 0) where pixman keeps 6, and divides by 256 where
//                      pixman divides by 255: each channel within 1 of
//                      pixman's at its own width, green within 3 of 63;
//   alpha32            the port rounds its blend of straight alpha, pixman
//                      blends pre-multiplied pixels: each channel within 1.
// The largest difference and the share of pixels that differ are printed.
// After the run a table gives each routine's time per frame as a ratio to
// memcpy and to its peer (below 1: faster than the peer).
//
//   bench_lcd_blit [--benchmark_min_time=0.2]
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "OemDevLcdAsm.h"

namespace {

constexpr int kW = 240, kH = 320, kPixels = kW * kH;
constexpr UINT16 kKey = 0xF81F;

struct Pictures {
  std::vector<UINT16> rgb565, keyed, dst;
  std::vector<UINT32> argbKeyed;   // the keyed picture for pixman: key pixels alpha 0
  std::vector<UINT32> argbAlpha;   // straight alpha for the port
  std::vector<UINT32> argbPremul;  // the same pre-multiplied for pixman
};

const Pictures& P() {
  static const Pictures p = [] {
    Pictures q;
    std::mt19937 rng(240320);
    q.rgb565.resize(kPixels);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        UINT16 v;
        if (y < 100)
          v = UINT16(((x / 30) % 2) ? 0x39E7 : 0xFFFF);
        else if (y < 220)
          v = UINT16(((x * 31 / kW) << 11) | ((y % 64) << 5) | (31 - x * 31 / kW));
        else
          v = UINT16(rng());
        q.rgb565[size_t(y) * kW + size_t(x)] = v;
      }
    q.keyed = q.rgb565;
    for (int i = 0; i < kPixels; ++i)
      if ((i / 7) % 5 == 0) q.keyed[size_t(i)] = kKey;
    q.dst.assign(kPixels, 0x4208);
    auto to888 = [](UINT16 c) {
      UINT32 r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
      return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
    };
    for (UINT16 c : q.keyed) q.argbKeyed.push_back(c == kKey ? 0u : 0xFF000000u | to888(c));
    const UINT32 alphas[4] = {0, 255, 96, 200};
    for (int i = 0; i < kPixels; ++i) {
      const UINT32 a = alphas[(i / 13) % 4], rgb = to888(q.rgb565[size_t(i)]);
      q.argbAlpha.push_back(a << 24 | rgb);
      const UINT32 r = ((rgb >> 16) & 0xFF) * a / 255, g = ((rgb >> 8) & 0xFF) * a / 255,
                   b = (rgb & 0xFF) * a / 255;
      q.argbPremul.push_back(a << 24 | r << 16 | g << 8 | b);
    }
    return q;
  }();
  return p;
}

void Frame(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
  state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 2);
}

pixman_image_t* Image565(std::vector<UINT16>& px) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, kW, kH, reinterpret_cast<uint32_t*>(px.data()),
                                  kW * 2);
}

pixman_image_t* Image8888(std::vector<UINT32>& px) {
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, px.data(), kW * 4);
}

// ---- Pictures each side makes, for the checks -------------------------------------------------

// The keyed copy as a select over the whole frame in one run: every pixel
// stored, a keyed one with what it held, which the compiler turns into its
// widest compare-and-blend (a conditional store would stop it).
void KeyedCopyLoop(const UINT16* __restrict src, UINT16* __restrict dst, int n, UINT16 key) {
  for (int i = 0; i < n; ++i) dst[i] = src[i] != key ? src[i] : dst[i];
}

constexpr int kFillOpacity = 128;

void PortFill(std::vector<UINT16>& dst) {
  const int o = kFillOpacity;
  OemDevLcdFillTransparentRectAsm(kW, dst.data(), 255 - o, o * 31, o * 31, o * 0, kW, kH);
}

// Yellow at 128 / 255, pre-multiplied, as the port's fill is given it.
pixman_image_t* FillColour() {
  pixman_color_t c = {0x8080, 0x8080, 0x0000, 0x8080};
  return pixman_image_create_solid_fill(&c);
}

std::vector<UINT16> PortPicture(const char* what) {
  std::vector<UINT16> dst = std::string(what) == "fill" ? P().rgb565 : P().dst;
  if (std::string(what) == "key")
    __OemLcdBitBltAsmC(0, 0, kW, kH, P().keyed.data(), kW, dst.data(), kW, kKey);
  else if (std::string(what) == "fill")
    PortFill(dst);
  else
    __OemWmDraw32BitsBitmapAsm(P().argbAlpha.data(), dst.data(), kW, kH, kW, kW, 255);
  return dst;
}

std::vector<UINT16> PeerPicture(const char* what) {
  const std::string w = what;
  std::vector<UINT16> dst = w == "fill" ? P().rgb565 : P().dst;
  if (w == "loop") {
    KeyedCopyLoop(P().keyed.data(), dst.data(), kPixels, kKey);
    return dst;
  }
  std::vector<UINT32> src = w == "key" ? P().argbKeyed : P().argbPremul;
  pixman_image_t* s = w == "fill" ? FillColour() : Image8888(src);
  pixman_image_t* d = Image565(dst);
  pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
  pixman_image_unref(s);
  pixman_image_unref(d);
  return dst;
}

// How far two pictures lie apart: the largest difference of each channel
// at its own width, and the share of pixels that differ.
struct Apart {
  int r = 0, g = 0, b = 0;
  double share = 0;
};

Apart Compare(const std::vector<UINT16>& a, const std::vector<UINT16>& b) {
  Apart d;
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    differ++;
    d.r = std::max(d.r, std::abs((a[i] >> 11) - (b[i] >> 11)));
    d.g = std::max(d.g, std::abs(((a[i] >> 5) & 0x3F) - ((b[i] >> 5) & 0x3F)));
    d.b = std::max(d.b, std::abs((a[i] & 0x1F) - (b[i] & 0x1F)));
  }
  d.share = double(differ) / double(a.size());
  return d;
}

// The bounds the header gives, per check.
struct Bound {
  const char* routine;
  const char* peer;
  int r, g, b;
};
constexpr Bound kBounds[] = {{"key", "loop", 0, 0, 0},
                             {"key", "key", 0, 0, 0},
                             {"fill", "fill", 1, 3, 1},
                             {"alpha", "alpha", 1, 1, 1}};

bool Within(const Apart& d, const Bound& b) { return d.r <= b.r && d.g <= b.g && d.b <= b.b; }

// ---- The port's routines --------------------------------------------------------------------
void BM_Memcpy(benchmark::State& state) {
  std::vector<UINT16> dst(kPixels);
  const UINT16* src = P().rgb565.data();
  UINT16* out = dst.data();
  for (auto _ : state) {
    // The pointers escape, so the copy cannot be dropped as unused.
    benchmark::DoNotOptimize(src);
    benchmark::DoNotOptimize(out);
    std::memcpy(out, src, kPixels * 2);
    benchmark::ClobberMemory();
  }
  Frame(state);
}

void BM_Port_Blit(benchmark::State& state) {
  std::vector<UINT16> dst(kPixels);
  for (auto _ : state) {
    __OemLcdBitBltAsm(0, 0, kW, kH, P().rgb565.data(), kW, dst.data(), kW);
    benchmark::ClobberMemory();
  }
  if (dst != P().rgb565) state.SkipWithError("blit differs");
  Frame(state);
}

void BM_Port_ChromaKey(benchmark::State& state) {
  std::vector<UINT16> dst = P().dst;
  for (auto _ : state) {
    __OemLcdBitBltAsmC(0, 0, kW, kH, P().keyed.data(), kW, dst.data(), kW, kKey);
    benchmark::ClobberMemory();
  }
  if (dst != PeerPicture("loop")) state.SkipWithError("chroma key differs from the loop's");
  Frame(state);
}

void BM_Loop_ChromaKey(benchmark::State& state) {
  std::vector<UINT16> dst = P().dst;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dst.data());
    KeyedCopyLoop(P().keyed.data(), dst.data(), kPixels, kKey);
    benchmark::ClobberMemory();
  }
  if (dst != PortPicture("key")) state.SkipWithError("the loop differs from the port");
  Frame(state);
}

void BM_Port_TransparentFill(benchmark::State& state) {
  std::vector<UINT16> dst = P().rgb565;
  for (auto _ : state) {
    state.PauseTiming();
    dst = P().rgb565;  // the same pixels every time, not a fading picture
    state.ResumeTiming();
    PortFill(dst);
    benchmark::ClobberMemory();
  }
  if (!Within(Compare(dst, PeerPicture("fill")), kBounds[2]))
    state.SkipWithError("the fill is out of its bounds from pixman's");
  Frame(state);
}

void BM_Port_Alpha32(benchmark::State& state) {
  std::vector<UINT16> dst = P().dst;
  for (auto _ : state) {
    state.PauseTiming();
    dst = P().dst;
    state.ResumeTiming();
    __OemWmDraw32BitsBitmapAsm(P().argbAlpha.data(), dst.data(), kW, kH, kW, kW, 255);
    benchmark::ClobberMemory();
  }
  if (!Within(Compare(dst, PeerPicture("alpha")), kBounds[3]))
    state.SkipWithError("the alpha blend is out of its bounds from pixman's");
  Frame(state);
}

// ---- pixman on the same pixels ----------------------------------------------------------------
void BM_Pixman_Src(benchmark::State& state) {
  std::vector<UINT16> src = P().rgb565, dst(kPixels);
  pixman_image_t* s = Image565(src);
  pixman_image_t* d = Image565(dst);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  if (dst != P().rgb565) state.SkipWithError("pixman SRC differs");
  Frame(state);
}

void BM_Pixman_OverKeyed(benchmark::State& state) {
  std::vector<UINT32> src = P().argbKeyed;
  std::vector<UINT16> dst = P().dst;
  pixman_image_t* s = Image8888(src);
  pixman_image_t* d = Image565(dst);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  if (dst != PortPicture("key")) state.SkipWithError("pixman's keyed picture differs");
  Frame(state);
}

void BM_Pixman_OverSolid(benchmark::State& state) {
  std::vector<UINT16> dst = P().rgb565;
  pixman_image_t* s = FillColour();
  pixman_image_t* d = Image565(dst);
  for (auto _ : state) {
    state.PauseTiming();
    dst = P().rgb565;
    state.ResumeTiming();
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  Frame(state);
}

void BM_Pixman_OverAlpha(benchmark::State& state) {
  std::vector<UINT32> src = P().argbPremul;
  std::vector<UINT16> dst = P().dst;
  pixman_image_t* s = Image8888(src);
  pixman_image_t* d = Image565(dst);
  for (auto _ : state) {
    state.PauseTiming();
    dst = P().dst;
    state.ResumeTiming();
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  Frame(state);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Port_Blit);
BENCHMARK(BM_Pixman_Src);
BENCHMARK(BM_Port_ChromaKey);
BENCHMARK(BM_Loop_ChromaKey);
BENCHMARK(BM_Pixman_OverKeyed);
BENCHMARK(BM_Port_TransparentFill);
BENCHMARK(BM_Pixman_OverSolid);
BENCHMARK(BM_Port_Alpha32);
BENCHMARK(BM_Pixman_OverAlpha);

// Each routine's picture against its peer's, before the run; false when
// one is out of its bounds.
bool CheckPictures() {
  std::printf("%-34s %9s %9s %9s %14s\n", "picture against its peer", "red", "green", "blue",
              "pixels differ");
  bool ok = true;
  for (const Bound& b : kBounds) {
    const Apart d = Compare(PortPicture(b.routine), PeerPicture(b.peer));
    const std::string name = std::string(b.routine) + " / " +
                             (std::string(b.peer) == "loop" ? "keyed-copy loop" : "pixman");
    std::printf("%-34s %4d (<=%d) %4d (<=%d) %4d (<=%d) %12.1f %%\n", name.c_str(), d.r, b.r, d.g,
                b.g, d.b, b.b, 100.0 * d.share);
    ok = ok && Within(d, b);
  }
  return ok;
}

// Each routine against the floor and against its peer, after the run.
void PrintRatios(const FigureReporter& r) {
  static const char* const kRows[][3] = {
      {"BM_Port_Blit", "BM_Pixman_Src", "blit / pixman SRC"},
      {"BM_Port_ChromaKey", "BM_Loop_ChromaKey", "chroma key / keyed-copy loop"},
      {"BM_Port_ChromaKey", "BM_Pixman_OverKeyed", "chroma key / pixman OVER (ref.)"},
      {"BM_Port_TransparentFill", "BM_Pixman_OverSolid", "fill 5-bit G,/256 / pixman 6,/255"},
      {"BM_Port_Alpha32", "BM_Pixman_OverAlpha", "alpha32 / pixman OVER"}};
  const double floor = r.Ns("BM_Memcpy");
  std::printf("\n%-34s %10s %10s %9s %9s %9s\n", "routine (240x320) / peer", "us/frame", "peer us",
              "/memcpy", "/peer", "peer/memcpy");
  for (const auto& row : kRows) {
    const double ours = r.Ns(row[0]), peer = r.Ns(row[1]);
    if (ours <= 0 || peer <= 0 || floor <= 0) continue;
    std::printf("%-34s %10.1f %10.1f %9.2f %9.2f %9.2f\n", row[2], ours / 1e3, peer / 1e3,
                ours / floor, ours / peer, peer / floor);
  }
  std::printf("%-34s %10.1f\n", "memcpy 150 KB (floor)", floor / 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!CheckPictures()) {
    std::fprintf(stderr, "a routine's picture is out of its bounds from its peer's\n");
    return 1;
  }
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
