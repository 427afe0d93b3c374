// The 3D sound: the FIR kernels against a direct convolution, the mode and
// output-mode rules, the history across frames, mode switches and long
// frames, and the generated tables of the other rates against the 44.1 kHz
// responses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "EffectTestSupport.h"
#include "Sound3D.h"

namespace {

using fxtest::Frame;

void Configure(int16_t* in, int16_t* out, int16_t n, int16_t mode, int16_t outputMode,
               int16_t rate = 1) {
  Corvane3DInOutConfig(in, out);
  Corvane3DFrameLengthConfig(n);
  Corvane3DModeConfig(mode);
  Corvane3DOutputModeConfig(outputMode);
  Corvane3DSamplingRateConfig(rate);
}

// Runs a long signal through the 3D sound in frames of `frame` values.
Frame RunFrames(const Frame& signal, int32_t frame, int16_t mode, int16_t outputMode) {
  Frame out = signal;
  for (size_t s = 0; s < out.size(); s += frame) {
    int16_t n = static_cast<int16_t>(std::min<size_t>(frame, out.size() - s));
    Configure(out.data() + s, out.data() + s, n, mode, outputMode);
    EXPECT_EQ(Corvane3DExe(), 0);
  }
  return out;
}

TEST(Sound3D, KernelEqualsDirectConvolutionOfSumAndDifference) {
  struct Case {
    int mode;
    const int16_t* sum;
    const int16_t* diff;
    int taps;
    bool surround;
  };
  const Case cases[] = {
      {1, wideningCoeff_44kd, wideningCoeff_44kc, 44, false},
      {2, dynamicCoeff_44kd, dynamicCoeff_44kc, 44, false},
      {3, surroundCoeff_44kd, surroundCoeff_44kc, 44, true},
      {4, speakerWideCoeff_44k11, speakerWideCoeff_44k22, 64, false},
  };
  Frame in = fxtest::StereoNoise(3000, 6000, 7);  // the level of a halved frame
  for (const Case& c : cases) {
    std::vector<int16_t> fd(128), fc(128);
    for (int i = 0; i < c.taps; i++) {
      fd[i] = c.sum[c.taps - 1 - i];
      fc[i] = c.diff[c.taps - 1 - i];
    }
    static int16_t hist[S3D_MIDBUF_PAIRS][2];
    memset(hist, 0, sizeof hist);
    Frame out = in;
    if (c.taps == 64) {
      firFilteringFixed64tab(out.data(), fd.data(), fc.data(), hist, 2000);
      firFilteringFixed64tab(out.data() + 2000, fd.data(), fc.data(), hist, 4000);
    } else if (c.surround) {
      firFiltering_Surround_Fixed(out.data(), fd.data(), fc.data(), hist, 2000);
      firFiltering_Surround_Fixed(out.data() + 2000, fd.data(), fc.data(), hist, 4000);
    } else {
      firFilteringFixed44tab(out.data(), fd.data(), fc.data(), hist, 2000);
      firFilteringFixed44tab(out.data() + 2000, fd.data(), fc.data(), hist, 4000);
    }
    for (int j = 0; j < 3000; j++) {
      double s = 0, d = 0;
      for (int k = 0; k < c.taps && k <= j; k++) {
        double l = in[2 * (j - k)], r = in[2 * (j - k) + 1];
        s += c.sum[k] * (l + r);
        d += c.diff[k] * (c.surround ? std::round((l - r) * 1.25) : (l - r));
      }
      // Each stream is a Q15 product limited to half of full scale.
      s = std::clamp(s / 32768, -16384.0, 16384.0);
      d = std::clamp(d / 32768, -16384.0, 16384.0);
      double L = std::clamp(s + d, -32768.0, 32767.0), R = std::clamp(s - d, -32768.0, 32767.0);
      ASSERT_NEAR(out[2 * j], L, 2.0) << "mode " << c.mode << " pair " << j;
      ASSERT_NEAR(out[2 * j + 1], R, 2.0) << "mode " << c.mode << " pair " << j;
    }
  }
}

TEST(Sound3D, WideningOnTheLoudspeakerIsSpeakerWide) {
  Frame sig = fxtest::StereoNoise(4000, 9000, 3);
  Corvane3DInit();
  Frame a = RunFrames(sig, 2304, 1, 0);
  EXPECT_EQ(Sound3DFilter()->effectiveMode, 4);
  EXPECT_EQ(Sound3DFilter()->taps, 64);
  Corvane3DInit();
  Frame b = RunFrames(sig, 2304, 4, 1);
  EXPECT_EQ(a, b);
  Corvane3DInit();
  Frame c = RunFrames(sig, 2304, 1, 1);
  EXPECT_EQ(Sound3DFilter()->effectiveMode, 1);
  EXPECT_NE(a, c);
}

TEST(Sound3D, MonoInputHasNoDifferenceSignal) {
  Frame sig = fxtest::StereoSine(3000, 700, 10000);
  for (size_t i = 1; i < sig.size(); i += 2) sig[i] = sig[i - 1];
  for (int16_t mode = 1; mode <= 4; mode++) {
    Corvane3DInit();
    Frame out = RunFrames(sig, 2048, mode, 1);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << mode << "," << i;
  }
}

TEST(Sound3D, FramesOfAnyLengthGiveTheSameFilteredSignal) {
  // The history carries across frames, and a frame longer than the history
  // buffer (more than 4096 pairs) is filtered in pieces with the same result.
  Frame sig = fxtest::StereoNoise(9000, 8000, 11);
  Corvane3DInit();
  Frame oneLong = RunFrames(sig, 18000, 2, 1);  // 9000 pairs in one frame
  Corvane3DInit();
  Frame again = RunFrames(sig, 18000, 2, 1);
  EXPECT_EQ(oneLong, again);
  EXPECT_NE(oneLong, sig);
  // The kernel alone, run once over 9000 pairs or over three pieces, is exact.
  static int16_t h1[S3D_MIDBUF_PAIRS][2], h2[S3D_MIDBUF_PAIRS][2];
  std::vector<int16_t> fd(128), fc(128);
  for (int i = 0; i < 44; i++) {
    fd[i] = dynamicCoeff_44kd[43 - i];
    fc[i] = dynamicCoeff_44kc[43 - i];
  }
  Frame a = sig, b = sig;
  firFilteringFixed44tab(a.data(), fd.data(), fc.data(), h1, 18000);
  firFilteringFixed44tab(b.data(), fd.data(), fc.data(), h2, 6000);
  firFilteringFixed44tab(b.data() + 6000, fd.data(), fc.data(), h2, 6000);
  firFilteringFixed44tab(b.data() + 12000, fd.data(), fc.data(), h2, 6000);
  EXPECT_EQ(a, b);
}

TEST(Sound3D, ModeSwitchKeepsTheHistory) {
  // After a switch from 44 to 64 taps the first output pair already sees
  // the last pairs of the previous frame.
  Frame sig = fxtest::StereoNoise(2000, 8000, 5);
  Corvane3DInit();
  Frame first(sig.begin(), sig.begin() + 2000);
  Configure(first.data(), first.data(), 2000, 2, 1);
  ASSERT_EQ(Corvane3DExe(), 0);
  Frame second(sig.begin() + 2000, sig.end());
  Frame silentStart = second;
  Configure(second.data(), second.data(), static_cast<int16_t>(second.size()), 4, 1);
  ASSERT_EQ(Corvane3DExe(), 0);
  EXPECT_EQ(Sound3DFilter()->taps, 64);
  // The same frame with a cleared history differs at its start.
  Corvane3DInit();
  Configure(silentStart.data(), silentStart.data(), static_cast<int16_t>(silentStart.size()), 4, 1);
  ASSERT_EQ(Corvane3DExe(), 0);
  bool differs = false;
  for (int i = 0; i < 40; i++) differs |= second[i] != silentStart[i];
  EXPECT_TRUE(differs);
}

TEST(Sound3D, RefusesUnusableArguments) {
  Corvane3DInit();
  Frame f = {1, 2, 3, 4};
  EXPECT_EQ(Corvane3DModeConfig(5), -1);
  EXPECT_EQ(Corvane3DModeConfig(-2), -1);
  EXPECT_EQ(Corvane3DSamplingRateConfig(6), -1);
  EXPECT_EQ(Corvane3DSamplingRateConfig(-1), -1);
  Configure(f.data(), f.data(), 0, 2, 1);
  EXPECT_EQ(Corvane3DExe(), -1);
  // A mode without a rate has no filters.
  Corvane3DInit();
  Corvane3DInOutConfig(f.data(), f.data());
  Corvane3DFrameLengthConfig(4);
  Corvane3DModeConfig(2);
  EXPECT_EQ(Corvane3DExe(), -1);
  EXPECT_EQ(f, (Frame{1, 2, 3, 4}));
}

// A configuration call that refuses its mode or rate still takes its frame
// length and buffers: the compressor after the filters works on those
// buffers too, not on the last ones it was given (a shorter frame, here,
// which it ran past).
TEST(Sound3D, ARefusedConfigAllLeavesTheCompressorOnTheNewBuffers) {
  const struct {
    int16_t mode, rate;
  } kRefused[] = {{2, 9}, {7, 1}, {-1, -1}};
  for (const auto& c : kRefused) {
    Corvane3DInit();
    Frame small = fxtest::StereoNoise(32, 8000, 3);
    const Frame kept = small;
    Frame in = small;
    EXPECT_EQ(Corvane3DConfigAll(1, 64, in.data(), small.data(), 2, 1, 0x7FFF), 0);
    Frame large = fxtest::StereoNoise(256, 8000, 5);
    Frame out(large.size());
    EXPECT_EQ(Corvane3DConfigAll(c.rate, 512, large.data(), out.data(), c.mode, 1, 0x7FFF), -1);
    EXPECT_EQ(Corvane3DExe(), 0) << c.mode << " " << c.rate;
    small.resize(64);
    EXPECT_EQ(kept, small) << c.mode << " " << c.rate;
    EXPECT_NE(Frame(512, 0), out);
  }
}

std::complex<double> Response(const int16_t* h, int taps, double f, double fs) {
  std::complex<double> s = 0;
  for (int n = 0; n < taps; n++)
    s += double(h[n]) / 32768 * std::polar(1.0, -2 * fxtest::kPi * f * n / fs);
  return s;
}

TEST(Sound3DTables, OtherRatesKeepThe44kResponses) {
  const double rates[S3D_RATES] = {48000, 44100, 32000, 24000, 22050, 16000};
  for (int r = 0; r < S3D_RATES; r++) {
    for (int mode = 1; mode <= 4; mode++) {
      const int16_t *s44, *d44, *s, *d;
      int t44, t;
      ASSERT_TRUE(Sound3DTables(1, mode, &s44, &d44, &t44));
      ASSERT_TRUE(Sound3DTables(r, mode, &s, &d, &t));
      ASSERT_EQ(t, t44);
      // Compare the complex responses over the band both rates carry, away
      // from the band edge, relative to the filter's peak: the other rates
      // sample the same continuous response, band-limited and truncated to
      // the same number of taps, so they follow it only approximately.
      double top = 0.35 * std::min(rates[r], 44100.0);
      double worst = 0, peak = 0;
      int count = 0;
      for (auto [a, b] : {std::pair{s44, s}, std::pair{d44, d}}) {
        for (double f = 300; f <= top; f *= 1.05)
          peak = std::max(peak, std::abs(Response(a, t, f, 44100)));
        for (double f = 300; f <= top; f *= 1.05) {
          worst = std::max(worst, std::abs(Response(b, t, f, rates[r]) - Response(a, t, f, 44100)));
          count++;
        }
      }
      worst /= peak;
      EXPECT_GT(count, 10);
      EXPECT_LT(worst, r == 1 ? 1e-9 : 0.3) << "rate " << r << " mode " << mode;
    }
  }
}

}  // namespace
