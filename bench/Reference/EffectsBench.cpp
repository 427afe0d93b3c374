// Speed of the sound effects at 44.1 kHz stereo: each effect alone and the
// whole chain (equaliser, 3D sound and reverb all on in the multi-effect
// engine, then the sound booster), over a 20-second clip in MP3-sized frames
// of 1152 pairs, beside sox running its 8-band equaliser and its reverb over
// the same samples (a sox process timed from start to end, reading and
// writing raw files). Every row reports:
//   us_per_pair  processing time per stereo pair (the limit: 22.7 us, the
//                duration of one pair at 44.1 kHz)
//   rtf          processing time / audio duration (1.0 = just real time)
//
//   bench_effects --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BassEnhancement.h"
#include "Eq8.h"
#include "Externalization.h"
#include "MusicClarity.h"
#include "PeakComp.h"
#include "R2vsMultiApi.h"
#include "Reverb.h"
#include "Sound3D.h"
#include "SoundBooster.h"

namespace {

constexpr double kFs = 44100;
constexpr int kSeconds = 20;
constexpr int kPairs = static_cast<int>(kFs) * kSeconds;
constexpr int kFrame = 2 * 1152;  // values of one MP3 frame

// A music-like clip: a few tones with vibrato over a noise floor, about -12 dBFS.
const std::vector<int16_t>& Clip() {
  static const std::vector<int16_t> clip = [] {
    std::vector<int16_t> v(2 * kPairs);
    uint32_t s = 12345;
    const double tones[] = {55, 110, 220, 440, 1250, 3300, 7500};
    for (int i = 0; i < kPairs; i++) {
      double t = i / kFs, l = 0, r = 0;
      for (int k = 0; k < 7; k++) {
        double ph = 2 * M_PI * tones[k] * t + 0.3 * std::sin(2 * M_PI * 5 * t);
        l += std::sin(ph) / (k + 2);
        r += std::sin(ph + 0.4 * k) / (k + 2);
      }
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      double n = (s / 4294967296.0 - 0.5) * 0.1;
      v[2 * i] = static_cast<int16_t>(5000 * (l + n));
      v[2 * i + 1] = static_cast<int16_t>(5000 * (r - n));
    }
    return v;
  }();
  return clip;
}

void Report(benchmark::State& state, double seconds, int64_t runs) {
  double perRun = seconds / runs;
  state.counters["us_per_pair"] = perRun / kPairs * 1e6;
  state.counters["rtf"] = perRun / kSeconds;
  state.counters["limit_us"] = 1e6 / kFs;
}

using FrameFn = std::function<void(int16_t* frame, int16_t n)>;

void RunEffect(benchmark::State& state, const std::function<void()>& init, const FrameFn& fn) {
  std::vector<int16_t> buf(Clip().size());
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    buf = Clip();
    init();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (size_t s = 0; s < buf.size(); s += kFrame) {
      fn(buf.data() + s, static_cast<int16_t>(std::min<size_t>(kFrame, buf.size() - s)));
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    runs++;
    benchmark::DoNotOptimize(buf.data());
  }
  Report(state, total, runs);
}

CorvaneCompStr gComp;
CorvaneMp3EQStr gEq;

void BM_PeakCompressor(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneCompInit(&gComp); },
      [](int16_t* f, int16_t n) {
        CorvaneCompConfigALL(&gComp, f, n, 1, 6);
        CorvaneCompExe(&gComp);
      });
}

void BM_Equaliser(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneMp3EQInit(&gEq); },
      [](int16_t* f, int16_t n) {
        CorvaneMp3EQConfigAll(&gEq, f, f, n, 1, 6, 1, 0, nullptr);
        CorvaneMp3EQExe(&gEq);
      });
}

void BM_Sound3D(benchmark::State& state) {
  int16_t mode = static_cast<int16_t>(state.range(0));
  RunEffect(
      state, [] { Corvane3DInit(); },
      [mode](int16_t* f, int16_t n) {
        Corvane3DConfigAll(1, n, f, f, mode, 1, 0x7FFF);
        Corvane3DExe();
      });
}

void BM_Reverb(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneREVERBInit(); },
      [](int16_t* f, int16_t n) {
        CorvaneREVERBConfigAll(f, f, 1, n, 3);
        CorvaneREVERB_Exe();
      });
}

void BM_BassEnhancement(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneBEInit(); },
      [](int16_t* f, int16_t n) {
        CorvaneBEConfigALL(f, f, 1, n, 2);
        CorvaneBEExe();
      });
}

void BM_MusicClarity(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneMC_Init(); },
      [](int16_t* f, int16_t n) {
        CorvaneMC_Cfg_All(f, f, n, 1);
        CorvaneMC_Exe();
      });
}

void BM_Externalization(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneExtInit(); },
      [](int16_t* f, int16_t n) {
        CorvaneExtInOutConfig(f, f);
        CorvaneExtFrameLengthConfig(n);
        CorvaneExtSamplingRateConfig(1);
        CorvaneExtOutputModeConfig(1);
        CorvaneExtModeConfig(1);
        CorvaneExtExe();
      });
}

void BM_SoundBooster(benchmark::State& state) {
  RunEffect(
      state, [] { CorvaneSBInit(); },
      [](int16_t* f, int16_t n) {
        CorvaneSBConfigAll(f, f, 1, n, SB_MODE_STEREO, 1, 6, 3);
        CorvaneSBExe();
      });
}

// The whole chain: equaliser preset 6, 3D dynamic and reverb room 3 all on
// in the engine, then the booster, frame by frame.
void BM_WholeChain(benchmark::State& state) {
  RunEffect(
      state,
      [] {
        R2VS_Init();
        CorvaneSBInit();
      },
      [](int16_t* f, int16_t n) {
        R2VS_Config_IO(f, f);
        R2VS_Config_FrameLength(n);
        R2VS_Config_SamplingRate(1);
        R2VS_Config_OutPath(1);
        R2VS_Config_Mode(R2VS_TYPE_EQ, 6, nullptr);
        R2VS_Config_Mode(R2VS_TYPE_3D, 2, nullptr);
        R2VS_Config_Mode(R2VS_TYPE_REVERB, 3, nullptr);
        R2VS_Exe();
        CorvaneSBConfigAll(f, f, 1, n, SB_MODE_STEREO, 1, 6, 3);
        CorvaneSBExe();
      });
}

// ---- sox over the same samples

// The clip as a raw file for sox, removed when the program ends.
struct ClipFileHolder {
  std::string path;
  ClipFileHolder() : path("/tmp/bench_effects_" + std::to_string(getpid()) + ".raw") {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(Clip().data(), sizeof(int16_t), Clip().size(), f);
      std::fclose(f);
    }
  }
  ~ClipFileHolder() { std::remove(path.c_str()); }
};

std::string ClipFile() {
  static const ClipFileHolder holder;
  return holder.path;
}

void RunSox(benchmark::State& state, const std::string& effect) {
  std::string in = ClipFile(), out = in + ".out";
  std::string cmd = "sox -D -t raw -r 44100 -e signed -b 16 -c 2 '" + in +
                    "' -t raw -e signed -b 16 -c 2 '" + out + "' " + effect + " 2>&1";
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    runs++;
    if (rc != 0) {
      state.SkipWithError("sox failed (tools/deps.sh installs it)");
      break;
    }
  }
  std::remove(out.c_str());
  if (runs > 0) Report(state, total, runs);
}

// Eight peaking sections at the equaliser's band centres with the gains of
// preset 6 (sox's equalizer takes a centre, a width and a gain).
void BM_Sox_Equalizer8(benchmark::State& state) {
  RunSox(state,
         "equalizer 125 0.7q 7 equalizer 200 0.758q 2 equalizer 500 1.33q -6 "
         "equalizer 1000 1.424q -2 equalizer 2000 1.282q -1 equalizer 4000 1.187q 1 "
         "equalizer 8000 0.879q 3 equalizer 12000 0.7q 6");
}

void BM_Sox_Reverb(benchmark::State& state) { RunSox(state, "reverb"); }

}  // namespace

BENCHMARK(BM_PeakCompressor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Equaliser)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sound3D)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reverb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BassEnhancement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MusicClarity)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Externalization)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoundBooster)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeChain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sox_Equalizer8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sox_Reverb)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
