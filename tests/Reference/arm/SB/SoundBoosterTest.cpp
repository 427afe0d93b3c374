// The sound booster: the low-cut table against the Audio EQ Cookbook
// high-pass, the low-cut section against sox's highpass on the same samples
// (sox run for real; a missing sox fails; tolerance: 0.15 dB per tone from
// 0.7 x the corner to 8 kHz, and the sample-by-sample difference on noise
// 45 dB below the output), the mono and split layouts, the
// saturator's gain, the RMS stage, the gain rule, long frames in pieces and
// the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "EffectTestSupport.h"
#include "HostTools.h"
#include "SoundBooster.h"

namespace {

using fxtest::Frame;

constexpr double kRates[SB_RATES] = {48000, 44100, 32000, 24000, 22050, 16000, 11025, 8000};

int RunSB(Frame* in, Frame* out, int16_t mode, int16_t lowCut = 1, int16_t gain = 6,
          int16_t clarity = 0, int16_t n = -1) {
  if (n < 0) n = static_cast<int16_t>(in->size());
  CorvaneSBConfigAll(in->data(), out->data(), 1, n, mode, lowCut, gain, clarity);
  return CorvaneSBExe();
}

TEST(SoundBoosterLowCut, TableEqualsTheCookbookHighPass) {
  for (int r = 0; r < SB_RATES; r++) {
    for (int k = 0; k < SB_LOWCUT_SETTINGS; k++) {
      double w0 = 2 * fxtest::kPi * (400 + 50 * k) / kRates[r];
      double alpha = std::sin(w0) / (2 / std::sqrt(2.0)), c = std::cos(w0), a0 = 1 + alpha;
      double want[5] = {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, 2 * c / a0,
                        -(1 - alpha) / a0};
      for (int j = 0; j < 5; j++) {
        EXPECT_EQ(LowCutTable[r][k][j], std::lround(want[j] * 16384)) << r << "," << k << "," << j;
      }
    }
  }
  const int16_t quoted[5] = {15788, -31577, 15788, 31555, -15215};
  for (int j = 0; j < 5; j++) EXPECT_EQ(LowCutTable[0][0][j], quoted[j]);
}

TEST(SoundBoosterLowCut, SoxHighpassGivesTheSameResponse) {
  hosttools::TempDir dir("fxsb");
  const int pairs = 44100;
  Frame noise = fxtest::StereoNoise(pairs, 12000, 77);
  std::vector<int16_t> mono(pairs);
  for (int i = 0; i < pairs; i++) noise[2 * i + 1] = mono[i] = noise[2 * i];
  ASSERT_TRUE(fxtest::WriteRaw(dir.Path("in.raw"), mono));
  for (int k = 0; k < SB_LOWCUT_SETTINGS; k++) {
    int corner = 400 + 50 * k;
    std::ostringstream cmd;
    cmd << "sox -D -t raw -r 44100 -e signed -b 16 -c 1 '" << dir.Path("in.raw")
        << "' -t raw -e signed -b 16 -c 1 '" << dir.Path("out.raw") << "' highpass " << corner
        << " 0.70710678q";
    hosttools::CmdResult r = hosttools::RunCmd(cmd.str());
    ASSERT_EQ(r.status, 0) << "sox (tools/deps.sh --tests) must run:\n" << r.out;
    std::vector<int16_t> sox = fxtest::ReadRaw(dir.Path("out.raw"));
    ASSERT_EQ(sox.size(), mono.size());
    // Our section over the same samples, both channels the same.
    EQinternalStr states{};
    Frame ours = noise;
    iir_fixed2_SB(ours.data(), &states, LowCutTable[1][k], 0, static_cast<int32_t>(ours.size()));
    // Sample by sample the two agree to the rounding of a 16-bit filter with
    // Q14 coefficients: the difference stays 45 dB below the output.
    double diff = 0, power = 0;
    for (int i = 0; i < pairs; i++) {
      double d = ours[2 * i] - sox[i];
      diff += d * d;
      power += double(sox[i]) * sox[i];
    }
    EXPECT_GT(10 * std::log10(power / diff), 45.0) << corner << " Hz";
    // And tone by tone from below the corner up: the same gain. (Deep in the
    // stop band the rounded coefficients no longer cancel exactly at 0 Hz,
    // as the table's own rounding leaves them, so the far stop band is not
    // compared.)
    for (double f : {0.7 * corner, double(corner), 2.0 * corner, 2000.0, 8000.0}) {
      Frame tone = fxtest::StereoSine(8820, f, 10000);
      std::vector<int16_t> t(8820);
      for (int i = 0; i < 8820; i++) t[i] = tone[2 * i];
      ASSERT_TRUE(fxtest::WriteRaw(dir.Path("tone.raw"), t));
      std::ostringstream c2;
      c2 << "sox -D -t raw -r 44100 -e signed -b 16 -c 1 '" << dir.Path("tone.raw")
         << "' -t raw -e signed -b 16 -c 1 '" << dir.Path("tone_out.raw") << "' highpass " << corner
         << " 0.70710678q";
      ASSERT_EQ(hosttools::RunCmd(c2.str()).status, 0);
      std::vector<int16_t> so = fxtest::ReadRaw(dir.Path("tone_out.raw"));
      std::vector<double> sd(so.begin(), so.end());
      EQinternalStr st{};
      iir_fixed2_SB(tone.data(), &st, LowCutTable[1][k], 0, static_cast<int32_t>(tone.size()));
      std::vector<double> od = fxtest::Channel(tone, 0);
      double a = fxtest::ToneAmplitude(od, f, 44100, 2205, 8820);
      double b = fxtest::ToneAmplitude(sd, f, 44100, 2205, 8820);
      EXPECT_NEAR(fxtest::Db(a / b), 0.0, 0.15) << corner << " Hz corner, tone " << f;
    }
  }
}

TEST(SoundBooster, MonoModeWorksOnTheDoubledFrameAndReturnsItsLeftValues) {
  Frame mono = fxtest::StereoNoise(1000, 9000, 12);  // 2000 mono values
  Frame doubled(2 * mono.size());
  for (size_t i = 0; i < mono.size(); i++) doubled[2 * i] = doubled[2 * i + 1] = mono[i];
  CorvaneSBInit();
  Frame a = mono, outA(mono.size());
  ASSERT_EQ(RunSB(&a, &outA, SB_MODE_MONO), 0);
  CorvaneSBInit();
  Frame b = doubled, outB(doubled.size());
  ASSERT_EQ(RunSB(&b, &outB, SB_MODE_STEREO), 0);
  for (size_t i = 0; i < mono.size(); i++) ASSERT_EQ(outA[i], outB[2 * i]) << i;
  EXPECT_EQ(SoundBoosterConfig()->frameLength, static_cast<int16_t>(doubled.size()));
}

TEST(SoundBooster, SplitModeWorksInterleavedAndWritesBackSplit) {
  Frame stereo = fxtest::StereoNoise(1500, 9000, 13);
  Frame split(stereo.size());
  for (size_t i = 0; i < 1500; i++) {
    split[i] = stereo[2 * i];
    split[1500 + i] = stereo[2 * i + 1];
  }
  CorvaneSBInit();
  Frame outS(split.size());
  ASSERT_EQ(RunSB(&split, &outS, SB_MODE_SPLIT), 0);
  CorvaneSBInit();
  Frame outI(stereo.size());
  ASSERT_EQ(RunSB(&stereo, &outI, SB_MODE_STEREO), 0);
  for (size_t i = 0; i < 1500; i++) {
    ASSERT_EQ(outS[i], outI[2 * i]) << i;
    ASSERT_EQ(outS[1500 + i], outI[2 * i + 1]) << i;
  }
}

TEST(SoundBooster, ClaritySixRaisesSmallSignalsByThreeAndAHalfDecibels) {
  Frame f = fxtest::StereoSine(2000, 1000, 200);
  Frame g = f;
  addHarmonicsFrm(g.data(), static_cast<int32_t>(g.size()), ClarityLevel_tab[5]);
  double a = fxtest::ToneAmplitude(fxtest::Channel(g, 0), 1000, 44100, 0, 2000);
  double b = fxtest::ToneAmplitude(fxtest::Channel(f, 0), 1000, 44100, 0, 2000);
  EXPECT_NEAR(fxtest::Db(a / b), 3.5, 0.1);
  // At full scale the gain falls back to 1.
  int16_t full[2] = {32767, -32768};
  addHarmonicsFrm(full, 2, ClarityLevel_tab[5]);
  EXPECT_EQ(full[0], 32767);
  EXPECT_EQ(full[1], -32768);
}

TEST(SoundBooster, RmsStageLeavesQuietFramesAndAttenuatesLoudOnes) {
  Frame quiet = fxtest::StereoSine(2048, 1000, 3000);  // about -21 dB
  Frame loud = fxtest::StereoSine(2048, 1000, 32000);  // about 0 dB
  int16_t recip = 32768 / 2048;
  EXPECT_LT(SbRmsLevelQ16(quiet.data(), 4096, recip) >> 16, -12);
  EXPECT_NEAR(SbRmsLevelQ16(loud.data(), 4096, recip) / 65536.0, 20 * std::log10(32000 / 32768.0),
              0.1);
  int32_t t = searchRMSGain(quiet.data(), 4096, recip, gReferenceLogVal_sRMS, 1, -12, table_sRMS);
  EXPECT_EQ(t, 0x7FFF0000);
  // Full scale: 12 dB over the threshold, halved: about 6 dB down.
  t = searchRMSGain(loud.data(), 4096, recip, gReferenceLogVal_sRMS, 1, -12, table_sRMS);
  EXPECT_NEAR(fxtest::Db((t >> 16) / 32768.0), -6.0, 0.2);
  Frame silence(4096, 0);
  EXPECT_EQ(SbRmsLevelQ16(silence.data(), 4096, recip), -90 * 65536);
}

TEST(SoundBooster, GainRuleAfterInit) {
  CorvaneSBInit();
  CorvaneSBGainConfig(0);  // equal to the stored 0: the makeup stays at 6
  EXPECT_EQ(SoundBoosterComp()->outGain, 6);
  CorvaneSBGainConfig(3);
  EXPECT_EQ(SoundBoosterComp()->outGain, 3);
  CorvaneSBGainConfig(0);
  EXPECT_EQ(SoundBoosterComp()->outGain, 0);
  EXPECT_EQ(SoundBoosterComp()->curve, gEnvBasedDRCCurve_PeakComp_SB[9]);
}

TEST(SoundBooster, LongFramesRunInPiecesAsConsecutiveFrames) {
  // 10000 stereo values (more than the 4096-pair working frame) in one call
  // equal the same samples given as frames of 8192 and 1808 values.
  Frame sig = fxtest::StereoNoise(5000, 9000, 31);
  CorvaneSBInit();
  Frame one = sig, outOne(sig.size());
  ASSERT_EQ(RunSB(&one, &outOne, SB_MODE_STEREO), 0);
  CorvaneSBInit();
  Frame a(sig.begin(), sig.begin() + 8192), b(sig.begin() + 8192, sig.end());
  Frame outA(a.size()), outB(b.size());
  ASSERT_EQ(RunSB(&a, &outA, SB_MODE_STEREO), 0);
  ASSERT_EQ(RunSB(&b, &outB, SB_MODE_STEREO), 0);
  outA.insert(outA.end(), outB.begin(), outB.end());
  EXPECT_EQ(outOne, outA);
  // Mono mode: 6000 values, more than its 4096.
  CorvaneSBInit();
  Frame mono(sig.begin(), sig.begin() + 6000), outM(6000);
  EXPECT_EQ(RunSB(&mono, &outM, SB_MODE_MONO), 0);
}

TEST(SoundBooster, RefusalsKeepThePreviousSettings) {
  CorvaneSBInit();
  Frame in = {1, 2, 3, 4}, out = {0, 0, 0, 0};
  // No rate yet: no low-cut filter.
  EXPECT_EQ(CorvaneSBLowCutConfig(2), -1);
  CorvaneSBInOutConfig(in.data(), out.data());
  CorvaneSBFrameLengthConfig(4);
  CorvaneSBModeConfig(2);
  EXPECT_EQ(CorvaneSBExe(), -1);
  EXPECT_EQ(out, (Frame{0, 0, 0, 0}));
  ASSERT_EQ(CorvaneSBSamplingRateConfig(1), 0);
  EXPECT_EQ(SoundBoosterLowCutCoefficients()[0], LowCutTable[1][2][0]);
  EXPECT_EQ(CorvaneSBLowCutConfig(7), -1);
  EXPECT_EQ(CorvaneSBLowCutConfig(-1), -1);
  EXPECT_EQ(SoundBoosterConfig()->lowCut, 2);
  CorvaneSBClarityLevelConfig(7);
  EXPECT_EQ(SoundBoosterConfig()->clarity, 0);
  EXPECT_EQ(CorvaneSBModeConfig(4), -1);
  EXPECT_EQ(SoundBoosterConfig()->mode, 2);
  EXPECT_EQ(CorvaneSBSamplingRateConfig(8), -1);
  CorvaneSBFrameLengthConfig(0);
  EXPECT_EQ(CorvaneSBExe(), -1);
  EXPECT_EQ(CorvaneRMSFrameLengConfig(0), -1);
}

}  // namespace
