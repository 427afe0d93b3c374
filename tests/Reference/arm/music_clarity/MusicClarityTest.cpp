// The music clarity: the regenerated 11 to 20 kHz band seen in an FFT, no
// band from content below 5 kHz, only the difference boost and presence
// peak at other rates, mono frames, long frames and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectTestSupport.h"
#include "MusicClarity.h"

namespace {

using fxtest::Frame;

// Runs `signal` through the clarity at a rate index in frames of 2304 values.
Frame RunMC(const Frame& signal, int16_t rate, int32_t frame = 2304) {
  CorvaneMC_Init();
  Frame out(signal.size());
  Frame in = signal;
  for (size_t s = 0; s < in.size(); s += frame) {
    int16_t n = static_cast<int16_t>(std::min<size_t>(frame, in.size() - s));
    EXPECT_EQ(CorvaneMC_Cfg_All(in.data() + s, out.data() + s, n, rate), 0);
    EXPECT_EQ(CorvaneMC_Exe(), 0);
  }
  return out;
}

double HighBandRatioDb(const Frame& out, double fs) {
  std::vector<double> left = fxtest::Channel(out, 0);
  std::vector<double> tail(left.begin() + 8192, left.begin() + 8192 + 16384);
  std::vector<double> p = fxtest::PowerSpectrum(tail, 16384);
  double high = fxtest::BandEnergy(p, 16384, fs, 11000, 20000);
  double all = fxtest::BandEnergy(p, 16384, fs, 20, fs / 2);
  return 10 * std::log10(high / all + 1e-30);
}

TEST(MusicClarity, AToneBetweenFiveAndTenKilohertzGrowsATopOctave) {
  Frame tone = fxtest::StereoSine(32768, 7000, 8000);
  Frame out = RunMC(tone, 1);
  double withBand = HighBandRatioDb(out, 44100);
  double inputBand = HighBandRatioDb(tone, 44100);
  // The doubled tone, 14 kHz, stands in the 11 to 20 kHz band.
  EXPECT_GT(withBand, -30.0);
  EXPECT_GT(withBand - inputBand, 40.0);
  std::vector<double> left = fxtest::Channel(out, 0);
  double at14k = fxtest::ToneAmplitude(left, 14000, 44100, 8192, left.size());
  EXPECT_GT(at14k, 50.0);
}

TEST(MusicClarity, NothingAboveFiveKilohertzGrowsNoBand) {
  Frame tone = fxtest::StereoSine(32768, 1000, 8000);
  Frame out = RunMC(tone, 1);
  EXPECT_LT(HighBandRatioDb(out, 44100), -70.0);
}

TEST(MusicClarity, OtherRatesOnlyBoostTheDifferenceAndThePresence) {
  Frame tone = fxtest::StereoSine(32768, 7000, 8000, 48000);
  Frame out = RunMC(tone, 0);
  EXPECT_LT(HighBandRatioDb(out, 48000), -60.0);
  EXPECT_EQ(MusicClarityInternal()->presence, boost_48k_fixed);
}

TEST(MusicClarity, MonoFrameGetsNoDifferenceBoost) {
  Frame tone = fxtest::StereoSine(8192, 3000, 9000);
  for (size_t i = 1; i < tone.size(); i += 2) tone[i] = tone[i - 1];
  for (int16_t rate : {1, 0}) {
    Frame out = RunMC(tone, rate);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << rate << "," << i;
  }
  // A pure difference signal is lifted by a quarter.
  Frame side = fxtest::StereoSine(8192, 3000, 4000, 48000, fxtest::kPi);
  Frame out = RunMC(side, 0);
  std::vector<double> l = fxtest::Channel(out, 0), r = fxtest::Channel(out, 1);
  double a = fxtest::ToneAmplitude(l, 3000, 48000, 4096, l.size());
  double b = fxtest::ToneAmplitude(r, 3000, 48000, 4096, r.size());
  EXPECT_NEAR(a, b, a * 0.01);
}

TEST(MusicClarity, LongFramesAreProcessedInPieces) {
  // 12000 pairs in one frame: beyond the 8192-value work buffers.
  Frame sig = fxtest::StereoNoise(12000, 6000, 21);
  Frame one = RunMC(sig, 1, 24000);
  Frame again = RunMC(sig, 1, 24000);
  EXPECT_EQ(one, again);
  // The filters carry across the pieces: compare with the IIR run directly.
  int32_t st1[2] = {}, st2[2] = {};
  std::vector<int16_t> x(9000), a(9000), b(9000);
  for (int i = 0; i < 9000; i++) x[i] = sig[2 * i];
  IIRFilter(x.data(), a.data(), bpfbase_fixed, st1, 9000);
  IIRFilter(x.data(), b.data(), bpfbase_fixed, st2, 4096);
  IIRFilter(x.data() + 4096, b.data() + 4096, bpfbase_fixed, st2, 9000 - 4096);
  EXPECT_EQ(a, b);
}

TEST(MusicClarity, RefusedConfigurationAnswersOne) {
  CorvaneMC_Init();
  int16_t buf[4] = {};
  EXPECT_EQ(CorvaneMC_Cfg_IO(nullptr, buf), 1);
  EXPECT_EQ(CorvaneMC_Cfg_IO(buf, nullptr), 1);
  EXPECT_EQ(CorvaneMC_Cfg_FrmLen(0), 1);
  EXPECT_EQ(CorvaneMC_Cfg_SampleRate(-1), 1);
  EXPECT_EQ(CorvaneMC_Cfg_All(buf, buf, -4, 1), 1);
  EXPECT_EQ(CorvaneMC_Exe(), -1);
  EXPECT_EQ(CorvaneMC_Cfg_All(buf, buf, 4, 1), 0);
  EXPECT_EQ(CorvaneMC_Exe(), 0);
}

}  // namespace
