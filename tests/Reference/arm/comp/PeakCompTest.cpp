// The peak compressor: its gain curves against their formulas, the setting
// to curve rule, the fade-in from silence, the level a full-scale frame
// settles at, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "PeakComp.h"

namespace {

using fxtest::Frame;

// Flat gains of curves 9 to 17 in units of 1/2048, one decibel apart from +1 to +9 dB. For example
// 4086 / 2048 is 1.995, the +6 dB of curve 14.
constexpr int kFlatGains[9] = {2298, 2578, 2893, 3246, 3642, 4086, 4585, 5144, 5772};
// First index of each curve's soft knee (curves 9 to 17) and of the
// booster's gentler tails (curves 9 to 14).
constexpr int kKneeStart[9] = {51, 45, 40, 36, 32, 29, 26, 23, 20};
// Number of softened entries from each knee start: curve 9 is soft at indices 51 to 56, curve 17
// at 20 to 22.
constexpr int kKneeLen[9] = {6, 5, 5, 4, 4, 3, 3, 3, 3};
// Entry k belongs to curve 9 + k. Curve 9 starts at its normal knee, 51, and the other five start
// earlier, such as curve 14 at 23 instead of 29.
constexpr int kSbTailStart[6] = {51, 40, 32, 29, 26, 23};

// The ideal gain for level index i, where 2048 is unity. The gain is flat until gain times index
// would pass a fixed peak, then falls as 1 / i. Index 0 is handled apart to avoid dividing by
// zero. Curves 0 to 8 never exceed unity and lower the peak by 1 dB per curve: curve 8 has 121790
// * 10^(-0.5 / 20), about 114978, and so leaves unity after index 56.
double CurveFormula(int c, int i) {
  if (c <= 8) return i == 0 ? 2048.0 : std::min(2048.0, 121790 * std::pow(10, (c - 8.5) / 20) / i);
  double g = kFlatGains[c - 9];
  return i == 0 ? g : std::min(g, 121790.0 / i);
}

TEST(PeakCompCurves, FollowTheirFormulasWithinOneUnit) {
  for (int c = 0; c < PEAKCOMP_CURVES; c++) {
    for (int i = 0; i < PEAKCOMP_CURVE_LEN; i++) {
      int v = gEnvBasedDRCCurve_PeakComp[c][i];
      bool knee = c >= 9 && i >= kKneeStart[c - 9] && i < kKneeStart[c - 9] + kKneeLen[c - 9];
      if (knee) {
        // The soft knee rounds the corner: below both the flat gain and the
        // peak limit, and falling.
        EXPECT_LT(v, CurveFormula(c, i)) << "curve " << c << " index " << i;
        // Index i - 1 exists here, because the earliest knee starts at 20.
        EXPECT_LT(v, gEnvBasedDRCCurve_PeakComp[c][i - 1]) << "curve " << c << " index " << i;
      } else {
        EXPECT_NEAR(v, CurveFormula(c, i), 1.0) << "curve " << c << " index " << i;
      }
    }
    // All boosting curves share one peak limit, so they meet at the last index: 121790 / 63 is
    // 1933.2.
    if (c >= 9) {
      EXPECT_EQ(gEnvBasedDRCCurve_PeakComp[c][63], 1933) << c;
    }
  }
  // Quoted knee values.
  EXPECT_EQ(gEnvBasedDRCCurve_PeakComp[9][51], 2276);
  // Below both bounds: the flat gain is 4086 and the peak limit is 121790 / 29, about 4200.
  EXPECT_EQ(gEnvBasedDRCCurve_PeakComp[14][29], 4025);
  EXPECT_EQ(gEnvBasedDRCCurve_PeakComp[17][22], 5493);
}

TEST(PeakCompCurves, BoosterCurvesFallGentlyFromTheSameOrAnEarlierIndex) {
  for (int c = 0; c < PEAKCOMP_CURVES; c++) {
    bool tail = c >= 9 && c <= 14;
    for (int i = 0; i < PEAKCOMP_CURVE_LEN; i++) {
      int sb = gEnvBasedDRCCurve_PeakComp_SB[c][i];
      if (!tail) {
        EXPECT_EQ(sb, gEnvBasedDRCCurve_PeakComp[c][i]) << c << "," << i;
        // Curves 0 to 8 and 15 to 17 have no gentler tail and must equal the normal table entry by
        // entry.
        continue;
      }
      int start = kSbTailStart[c - 9];
      if (i < start) {
        EXPECT_EQ(sb, kFlatGains[c - 9]) << c << "," << i;
      }
      // The fall must be strict up to index 63, with no two equal neighbours. The start index
      // itself is held just by the comparison with the normal curve below.
      if (i > start) {
        EXPECT_LT(sb, gEnvBasedDRCCurve_PeakComp_SB[c][i - 1]) << c << "," << i;
      }
      // An earlier, gentler knee: never above the normal curve.
      EXPECT_LE(sb, gEnvBasedDRCCurve_PeakComp[c][i]) << c << "," << i;
    }
    EXPECT_EQ(gEnvBasedDRCCurve_PeakComp_SB[c][63],
              c >= 9 ? 1933 : gEnvBasedDRCCurve_PeakComp[c][63]);
  }
  EXPECT_EQ(gEnvBasedDRCCurve_PeakComp_SB[14][23], 4003);
  EXPECT_EQ(gEnvBasedDRCCurve_PeakComp_SB[9][51], 2265);
}

TEST(PeakComp, SettingsSelectTheirCurves) {
  struct Case {
    int16_t setting;
    int curve;
  };
  // Settings 1 to 9 map to curve setting + 8, and -9 to -1 map to setting + 9. Zero and anything
  // outside -9 to 9 select curve 9, the +1 dB curve, so -10 does not continue the downward series.
  const Case cases[] = {{0, 9},   {1, 9},  {6, 14}, {8, 16}, {9, 17},   {10, 9},
                        {-10, 9}, {-1, 8}, {-9, 0}, {-5, 4}, {32767, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(PeakCompCurveOfSetting(c.setting), c.curve) << c.setting;
    CorvaneCompStr r;
    CorvaneCompInit(&r);
    CorvaneCompOutGainConfig(&r, c.setting);
    EXPECT_EQ(r.curve, gEnvBasedDRCCurve_PeakComp[c.curve]) << c.setting;
    // The record keeps the setting as given, even when it is out of range and curve 9 stands in
    // for it.
    EXPECT_EQ(r.outGain, c.setting);
    EXPECT_EQ(r.outGainCopy, c.setting);
  }
}

// Runs `frames` frames of `frame` through a fresh compressor at 44.1 kHz.
Frame RunFrames(CorvaneCompStr* r, const Frame& frame, int frames, int16_t setting) {
  Frame buf;
  for (int k = 0; k < frames; k++) {
    // The compressor works in place, so the input is copied anew for each frame, and the frame
    // returned is the last one processed. The record is not initialised here: envelope and gain
    // carry on from whatever the caller did before.
    buf = frame;
    CorvaneCompConfigALL(r, buf.data(), static_cast<int16_t>(buf.size()), 1, setting);
    EXPECT_EQ(CorvaneCompExe(r), 0);
  }
  return buf;
}

TEST(PeakComp, SilenceFadesTheGainInToSixDecibels) {
  CorvaneCompStr r;
  CorvaneCompInit(&r);
  Frame silence(2048, 0);
  Frame out = RunFrames(&r, silence, 1, 6);
  EXPECT_EQ(r.envelope, 0);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  // The gain state rises from 0 towards curve 14 at index 0 (+6 dB).
  int32_t afterOne = r.gainState >> 16;
  // The upper 16 bits of gainState are in the curves' units, where 2048 is unity.
  EXPECT_GT(afterOne, 3000);
  RunFrames(&r, silence, 20, 6);
  // The target is curve 14 at index 0 interpolated with 32767/32768 weight.
  EXPECT_NEAR(r.gainState >> 16, 4086, 2);
  // A quiet tone now leaves at +6 dB scaled by 31783/32768.
  Frame tone = fxtest::StereoSine(1024, 1000, 1000);
  // The same record is used on purpose. A fresh one would start from gain 0 and the tone would be
  // measured during the fade-in.
  Frame out2 = RunFrames(&r, tone, 1, 6);
  double gain = fxtest::ToneAmplitude(fxtest::Channel(out2, 0), 1000, 44100, 0, 1024) /
                fxtest::ToneAmplitude(fxtest::Channel(tone, 0), 1000, 44100, 0, 1024);
  // 4086 / 2048 gives +6.00 dB and 31783 / 32768 gives -0.27 dB, so about +5.73 dB is expected.
  EXPECT_NEAR(fxtest::Db(gain), 20 * std::log10(4086.0 / 2048 * 31783 / 32768), 0.02);
}

TEST(PeakComp, FullScaleSettlesNearMinusPointEightDecibels) {
  CorvaneCompStr r;
  CorvaneCompInit(&r);
  Frame full = fxtest::StereoSine(1152, 1000, 32767);
  // 200 frames of 1152 pairs are about 5.2 seconds, which lets the envelope and the gain settle
  // before the last frame is measured.
  Frame out = RunFrames(&r, full, 200, 6);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(int{v}));
  // The curve's last entry, 1933 / 2048, is -0.50 dB and the output scale adds -0.27 dB. Together
  // they give -0.77 dB, within the tolerance around -0.8.
  double db = fxtest::Db(peak / 32768.0);
  EXPECT_NEAR(db, -0.8, 0.1) << "peak " << peak;
  EXPECT_LT(peak, 32767);
}

TEST(PeakComp, NegativeSettingsNeverAmplify) {
  for (int16_t setting = -9; setting <= -1; setting++) {
    int c = PeakCompCurveOfSetting(setting);
    for (int i = 0; i < PEAKCOMP_CURVE_LEN; i++) {
      EXPECT_LE(gEnvBasedDRCCurve_PeakComp[c][i], 2048) << setting << "," << i;
    }
    CorvaneCompStr r;
    CorvaneCompInit(&r);
    Frame tone = fxtest::StereoSine(1024, 440, 8000);
    Frame out = RunFrames(&r, tone, 30, setting);
    for (size_t i = 0; i < out.size(); i++) {
      // Compares sample by sample, which needs an output that is not delayed against the input.
      // The extra unit allows for rounding.
      ASSERT_LE(std::abs(int{out[i]}), std::abs(int{tone[i]}) + 1) << setting << "," << i;
    }
  }
}

TEST(PeakComp, LinkedStereoGainIsTheSameOnBothChannels) {
  CorvaneCompStr r;
  CorvaneCompInit(&r);
  Frame f = fxtest::StereoSine(2048, 300, 30000);
  // Right is derived from the left sample just before it, so both channels have the same shape and
  // differ by a factor of four.
  for (size_t i = 1; i < f.size(); i += 2) f[i] = static_cast<int16_t>(f[i - 1] / 4);
  Frame out = RunFrames(&r, f, 40, 6);
  // Left at full level drives the gain; right, a quarter, gets the same gain.
  double gl = fxtest::ToneAmplitude(fxtest::Channel(out, 0), 300, 44100, 0, 2048) /
              fxtest::ToneAmplitude(fxtest::Channel(f, 0), 300, 44100, 0, 2048);
  double gr = fxtest::ToneAmplitude(fxtest::Channel(out, 1), 300, 44100, 0, 2048) /
              fxtest::ToneAmplitude(fxtest::Channel(f, 1), 300, 44100, 0, 2048);
  EXPECT_NEAR(fxtest::Db(gl), fxtest::Db(gr), 0.05);
  // Setting 6 lifts quiet signals by nearly 6 dB, so a gain this low shows that the loud channel
  // holds down both.
  EXPECT_LT(fxtest::Db(gl), 0.5);
}

TEST(PeakComp, RefusesANullRecordAndAnEmptyFrame) {
  int16_t buf[4] = {1000, -1000, 2000, -2000};
  EXPECT_EQ(CorvaneCompInit(nullptr), -1);
  EXPECT_EQ(CorvaneCompInoutConfig(nullptr, buf), -1);
  EXPECT_EQ(CorvaneCompFrameLengConfig(nullptr, 4), -1);
  EXPECT_EQ(CorvaneCompSamplingRateConfig(nullptr, 1), -1);
  EXPECT_EQ(CorvaneCompOutGainConfig(nullptr, 6), -1);
  EXPECT_EQ(CorvaneCompConfigALL(nullptr, buf, 4, 1, 6), -1);
  EXPECT_EQ(CorvaneCompExe(nullptr), -1);
  CorvaneCompStr r;
  CorvaneCompInit(&r);
  // Buffer, rate and setting are valid, which leaves the zero length as the cause of the refusal.
  CorvaneCompConfigALL(&r, buf, 0, 1, 6);
  EXPECT_EQ(CorvaneCompExe(&r), -1);
  CorvaneCompFrameLengConfig(&r, -1);
  EXPECT_EQ(CorvaneCompExe(&r), -1);
  EXPECT_EQ(buf[0], 1000);
  EXPECT_EQ(buf[3], -2000);
  // Configured frame but no curve: unconfigured.
  CorvaneCompInit(&r);
  CorvaneCompInoutConfig(&r, buf);
  CorvaneCompFrameLengConfig(&r, 4);
  // The second Init must have dropped the curve chosen by the earlier CorvaneCompConfigALL, or
  // this run would succeed.
  EXPECT_EQ(CorvaneCompExe(&r), -1);
}

TEST(PeakComp, RateRowsAndTheBoostersExtraRates) {
  struct Case {
    int16_t index;
    int16_t attack, release, rise, fall;
  };
  // An index outside 0 to 5 gets the row of index 1, as 6 and -1 show. The coefficients grow from
  // index 0 to 5, since a lower rate has fewer samples in which to cover the same time.
  const Case normal[] = {{0, 1311, 2, 271, 68},
                         {1, 1422, 2, 295, 74},
                         {5, 3641, 7, 799, 204},
                         {6, 1422, 2, 295, 74},
                         {-1, 1422, 2, 295, 74}};
  for (const Case& c : normal) {
    CorvaneCompStr r;
    CorvaneCompInit(&r);
    CorvaneCompSamplingRateConfig(&r, c.index);
    EXPECT_EQ(r.envAttack, c.attack) << c.index;
    EXPECT_EQ(r.envRelease, c.release) << c.index;
    EXPECT_EQ(r.gainRise, c.rise) << c.index;
    EXPECT_EQ(r.gainFall, c.fall) << c.index;
  }
  const Case booster[] = {
      {6, 5032, 10, 1147, 295}, {7, 6554, 14, 1560, 405}, {8, 1422, 2, 295, 74}};
  // The booster has rows of its own for indices 6 and 7, and falls back to the row of index 1 from
  // 8.
  for (const Case& c : booster) {
    CorvaneCompStr r;
    CorvaneCompInit_SB(&r);
    CorvaneCompSamplingRateConfig_SB(&r, c.index);
    EXPECT_EQ(r.envAttack, c.attack) << c.index;
    EXPECT_EQ(r.gainFall, c.fall) << c.index;
  }
}

TEST(PeakComp, BoosterVariantHasNoOutputScale) {
  CorvaneCompStr a, b;
  CorvaneCompInit(&a);
  CorvaneCompInit_SB(&b);
  Frame tone = fxtest::StereoSine(1024, 500, 1000);
  Frame outA, outB;
  // Both gains start at zero, so 30 frames let them rise before the last pair of outputs is
  // compared.
  for (int k = 0; k < 30; k++) {
    outA = tone;
    outB = tone;
    CorvaneCompConfigALL(&a, outA.data(), 2048, 1, 1);
    CorvaneCompConfigALL_SB(&b, outB.data(), 2048, 1, 1);
    ASSERT_EQ(CorvaneCompExe(&a), 0);
    ASSERT_EQ(CorvaneCompExe_SB(&b), 0);
  }
  double ga = fxtest::ToneAmplitude(fxtest::Channel(outA, 0), 500, 44100, 0, 1024);
  double gb = fxtest::ToneAmplitude(fxtest::Channel(outB, 0), 500, 44100, 0, 1024);
  // At this low level both variants use the same flat gain of 2298, which cancels in the ratio.
  // What remains is the missing scale, 32768 / 31783 or about +0.27 dB.
  EXPECT_NEAR(fxtest::Db(gb / ga), -fxtest::Db(31783.0 / 32768), 0.03);
}

}  // namespace
