// The eight-band equaliser: its coefficient tables against the quoted rows
// and the design formulas, the presets and user gains, the refusals, and its
// measured response (sine sweeps through the code) against the design's
// response computed by numpy/scipy freqz (eq8_design_response.py beside this
// file, run for real).
//
// Tolerances of the response check: the measured response equals the
// response of the Q14 sections it runs within 0.05 dB from 40 Hz to 18 kHz,
// and the exact floating-point design within 0.5 dB from 200 Hz to 18 kHz
// (below that the 125 Hz low shelf's Q14 coefficients leave a sum of a few
// units, and the design is only approximated).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "EffectTestSupport.h"
#include "Eq8.h"
#include "HostTools.h"

namespace {

using fxtest::Frame;

// Ordered by rate index, so kRates[r] belongs to Eq8CoefficientTable(r, ...).
constexpr double kRates[EQ8_RATES] = {48000, 44100, 32000, 24000, 22050, 16000};
constexpr double kFreq[8] = {125, 200, 500, 1000, 2000, 4000, 8000, 12000};
// The zeros are placeholders: bands 0 and 7 are shelves, and Design does not read a Q for them.
constexpr double kQ[8] = {0, 0.758, 1.330, 1.424, 1.282, 1.187, 0.879, 0};

// The design of one band in floating point, Q14 units: b0, b1, b2, a1, a2.
std::vector<double> Design(int band, int g, double fs) {
  // K is the plain angle, not its tangent. For 12 kHz at 44.1 kHz it is 0.855 where the tangent
  // would be 1.15. The tables are built the same way, so using the tangent here would break the
  // match, most of all in the high bands. V is taken from the size of the gain alone, and the sign
  // is dealt with at the end.
  double K = M_PI * kFreq[band] / fs, V = std::pow(10, std::abs(g) / 20.0);
  double num[3], den[3];
  // The outer bands are shelves with a fixed Butterworth denominator. The low shelf puts V on the
  // K * K terms, which rule at low frequencies, and the high shelf puts it on the constant terms.
  if (band == 0 || band == 7) {
    double s2 = std::sqrt(2.0), s2v = std::sqrt(2 * V);
    den[0] = 1 + s2 * K + K * K;
    den[1] = 2 * (K * K - 1);
    den[2] = 1 - s2 * K + K * K;
    if (band == 0) {
      num[0] = 1 + s2v * K + V * K * K;
      num[1] = 2 * (V * K * K - 1);
      num[2] = 1 - s2v * K + V * K * K;
    } else {
      num[0] = V + s2v * K + K * K;
      num[1] = 2 * (K * K - V);
      num[2] = V - s2v * K + K * K;
    }
  } else {
    double q = kQ[band];
    num[0] = 1 + V * K / q + K * K;
    num[1] = den[1] = 2 * (K * K - 1);
    num[2] = 1 - V * K / q + K * K;
    den[0] = 1 + K / q + K * K;
    den[2] = 1 - K / q + K * K;
  }
  // A cut is the boost of the same size with numerator and denominator exchanged, so -6 dB exactly
  // undoes +6 dB in this design.
  if (g < 0) std::swap(num, den);
  // Dividing by den[0] makes the leading feedback coefficient 1, and 16384 stands for 1.0. The
  // feedback terms are negated so that a filter can add all five products. At 0 dB the numerator
  // equals the denominator, which gives b0 = 16384, b1 = -a1 and b2 = -a2.
  double s = 16384 / den[0];
  return {num[0] * s, num[1] * s, num[2] * s, -den[1] * s, -den[2] * s};
}

// A table holds 25 gain rows from -12 to +12 dB, each with 8 bands of 5 coefficients. Gain 6 and
// band 7 give 18 * 40 + 35 = 755. The gain must stay within -12 to 12, as nothing is checked here.
const int16_t* Entry(const int16_t* table, int g, int band) {
  return &table[(g + 12) * 40 + band * 5];
}

TEST(Eq8Tables, QuotedRowsOfThe44kTable) {
  const int16_t zero[8][5] = {
      {16384, -32355, 15976, 32355, -15976}, {16384, -32152, 15781, 32152, -15781},
      {16384, -31833, 15530, 31833, -15530}, {16384, -30900, 14831, 30900, -14831},
      {16384, -28374, 13166, 28374, -13166}, {16384, -22788, 10432, 22788, -10432},
      {16384, -11212, 5614, 11212, -5614},   {16384, -3000, 2908, 3000, -2908}};
  const int16_t b0Plus6[8] = {16469, 16684, 16808, 17156, 17985, 19345, 21743, 24710};
  for (int band = 0; band < 8; band++) {
    for (int j = 0; j < 5; j++) {
      EXPECT_EQ(Entry(eqiircf_44100_fixed, 0, band)[j], zero[band][j]) << band << "," << j;
    }
    EXPECT_EQ(Entry(eqiircf_44100_fixed, 6, band)[0], b0Plus6[band]) << band;
  }
}

TEST(Eq8Tables, EveryCoefficientWithinAFewUnitsOfTheDesign) {
  for (int r = 0; r < EQ8_RATES; r++) {
    const int16_t* t = Eq8CoefficientTable(r, false);
    for (int g = -12; g <= 12; g++) {
      for (int band = 0; band < 8; band++) {
        std::vector<double> d = Design(band, g, kRates[r]);
        for (int j = 0; j < 5; j++) {
          int v = Entry(t, g, band)[j];
          // Some strong boosts do not fit in 16 bits. The 12 kHz band at +12 dB and 44.1 kHz, for
          // instance, needs a b0 near 39700. Such entries must be saturated at the end of the
          // range with the right sign, not wrapped.
          if (std::abs(d[j]) > 32767) {
            // Only rows never selected (above +7 dB) leave the 16-bit range.
            EXPECT_GT(g, 7) << r << "," << g << "," << band;
            EXPECT_EQ(std::abs(v), d[j] > 0 ? 32767 : 32768);
          } else {
            EXPECT_NEAR(v, d[j], 4.0)
                << "rate " << r << " gain " << g << " band " << band << " coefficient " << j;
          }
        }
      }
    }
  }
}

TEST(Eq8Tables, ZeroDecibelRowsPassTheSignalExactly) {
  for (int r = 0; r < EQ8_RATES; r++) {
    for (bool rock : {false, true}) {
      const int16_t* t = Eq8CoefficientTable(r, rock);
      for (int band = 0; band < 8; band++) {
        const int16_t* c = Entry(t, 0, band);
        EXPECT_EQ(c[0], 16384);
        // With b1 = -a1 and b2 = -a2 the section computes x plus multiples of earlier input minus
        // earlier output. Starting from cleared states those differences are zero, so the output
        // equals the input without rounding.
        EXPECT_EQ(c[1], -c[3]);
        EXPECT_EQ(c[2], -c[4]);
      }
    }
  }
}

TEST(Eq8Tables, RockTablesTradeThe44And32kDesigns) {
  auto same = [](const int16_t* a, const int16_t* b) {
    for (int i = 0; i < EQ8_TABLE_LEN; i++) {
      if (a[i] != b[i]) return false;
    }
    return true;
  };
  // Running the 32 kHz design at 44.1 kHz moves each band up by 44100 / 32000, so the 1000 Hz band
  // acts near 1378 Hz.
  EXPECT_TRUE(same(eqiircf_44100_fixed_ROCK, eqiircf_32000_fixed));
  EXPECT_TRUE(same(eqiircf_32000_fixed_ROCK, eqiircf_44100_fixed));
  for (int r : {0, 3, 4, 5})
    EXPECT_TRUE(same(Eq8CoefficientTable(r, true), Eq8CoefficientTable(r, false))) << r;
  // An index just past either end gives a null table, so a caller has to test the result before
  // using it.
  EXPECT_EQ(Eq8CoefficientTable(6, false), nullptr);
  EXPECT_EQ(Eq8CoefficientTable(-1, true), nullptr);
}

// A record set up with rate and output mode. The caller still has to choose a mode before Run,
// which filters the frame in place and counts its length in int16 values, not pairs. The loaded
// coefficients and the filter states are read through Eq8InternalState(), which takes no record,
// so a test should look at them before another Eq runs.
struct Eq {
  CorvaneMp3EQStr rec{};
  Eq(int32_t rate, int32_t outputMode) {
    CorvaneMp3EQInit(&rec);
    CorvaneMp3EQConfigSampleRate(&rec, rate);
    CorvaneMp3EQConfigModeOutput(&rec, outputMode);
  }
  int Run(Frame* f) {
    CorvaneMp3EQConfigInBuf(&rec, f->data());
    CorvaneMp3EQConfigOutBuf(&rec, f->data());
    CorvaneMp3EQConfigPCMNum(&rec, static_cast<int32_t>(f->size()));
    return CorvaneMp3EQExe(&rec);
  }
};

TEST(Eq8, UserGainsAreLimitedAndTheSpeakerNeverBoostsTheLowBands) {
  const int16_t user[8] = {9, 9, 0, 0, 0, 0, 0, -9};
  Eq speaker(1, 0);
  ASSERT_EQ(CorvaneMp3EQConfigMode(&speaker.rec, 15, user), 0);
  // The +9 requests are limited to +6 and then dropped to 0 on the speaker in bands 0 and 1. The
  // -9 is limited to -6 in both output modes.
  const int16_t wantSpeaker[8] = {0, 0, 0, 0, 0, 0, 0, -6};
  for (int k = 0; k < 8; k++) EXPECT_EQ(speaker.rec.gains[k], wantSpeaker[k]) << k;
  Eq headset(1, 1);
  ASSERT_EQ(CorvaneMp3EQConfigMode(&headset.rec, 15, user), 0);
  const int16_t wantHeadset[8] = {6, 6, 0, 0, 0, 0, 0, -6};
  for (int k = 0; k < 8; k++) EXPECT_EQ(headset.rec.gains[k], wantHeadset[k]) << k;
  // A cut survives on the speaker.
  const int16_t cut[8] = {-3, -4, 0, 0, 0, 0, 0, 0};
  CorvaneMp3EQConfigMode(&speaker.rec, 15, cut);
  EXPECT_EQ(speaker.rec.gains[0], -3);
  EXPECT_EQ(speaker.rec.gains[1], -4);
}

TEST(Eq8, PresetsFollowTheOutputMode) {
  Eq headset(1, 1);
  CorvaneMp3EQConfigMode(&headset.rec, 6, nullptr);
  EXPECT_EQ(headset.rec.gains[0], 7);  // the only +7 dB band
  Frame f = fxtest::StereoSine(256, 1000, 1000);
  ASSERT_EQ(headset.Run(&f), 0);
  // The coefficients are loaded during a run, not when the mode is set, so the frame above has to
  // be processed first.
  const int16_t* active = Eq8InternalState()->coef;
  const int16_t* want = Entry(eqiircf_44100_fixed, 7, 0);
  for (int j = 0; j < 5; j++) EXPECT_EQ(active[j], want[j]);
  Eq speaker(1, 0);
  CorvaneMp3EQConfigMode(&speaker.rec, 6, nullptr);
  const int16_t want0[8] = {0, 0, -6, -2, -1, 1, 3, 6};
  for (int k = 0; k < 8; k++) EXPECT_EQ(speaker.rec.gains[k], want0[k]);
  for (int m = 0; m <= 14; m++) {
    // Rows 0 to 14 of the gain array serve the headset and rows 15 to 29 the speaker, so preset 6
    // on the speaker is row 21. None of the speaker rows may boost the two lowest bands.
    for (int k = 0; k < 2; k++) EXPECT_LE(EQ8GLarray[m + 15][k], 0) << m;
  }
}

TEST(Eq8, ModeOneRunsTheRockTable) {
  Eq e(1, 1);
  CorvaneMp3EQConfigMode(&e.rec, 1, nullptr);
  Frame f(64, 0);
  ASSERT_EQ(e.Run(&f), 0);
  const int16_t* active = Eq8InternalState()->coef;
  for (int band = 0; band < 8; band++) {
    // The preset's gain for the band picks the row, and the rock table supplies the coefficients
    // in place of the normal 44.1 kHz one.
    const int16_t* want = Entry(eqiircf_44100_fixed_ROCK, EQ8GLarray[1][band], band);
    for (int j = 0; j < 5; j++) EXPECT_EQ(active[band * 5 + j], want[j]) << band;
  }
}

TEST(Eq8, RefusesOutOfRangeModesRatesAndFrames) {
  Eq e(1, 1);
  CorvaneMp3EQConfigMode(&e.rec, 3, nullptr);
  EXPECT_EQ(CorvaneMp3EQConfigMode(&e.rec, 16, nullptr), -1);
  EXPECT_EQ(CorvaneMp3EQConfigMode(&e.rec, -1, nullptr), -1);
  // The user mode needs its eight gains, so a null pointer is refused here although the presets
  // accept it.
  EXPECT_EQ(CorvaneMp3EQConfigMode(&e.rec, 15, nullptr), -1);
  // None of the three refused calls may replace the mode set before them.
  EXPECT_EQ(e.rec.mode, 3);
  EXPECT_EQ(CorvaneMp3EQConfigSampleRate(&e.rec, 6), -1);
  EXPECT_EQ(e.rec.rateIndex, 1);
  EXPECT_EQ(CorvaneMp3EQInit(nullptr), -1);
  EXPECT_EQ(CorvaneMp3EQExe(nullptr), -1);
  Frame f = {100, 200, 300, 400};
  CorvaneMp3EQConfigInBuf(&e.rec, f.data());
  CorvaneMp3EQConfigOutBuf(&e.rec, f.data());
  CorvaneMp3EQConfigPCMNum(&e.rec, 0);
  EXPECT_EQ(CorvaneMp3EQExe(&e.rec), -1);
  EXPECT_EQ(f, (Frame{100, 200, 300, 400}));
  // No rate yet: a running mode has no coefficients.
  CorvaneMp3EQStr fresh{};
  CorvaneMp3EQInit(&fresh);
  CorvaneMp3EQConfigMode(&fresh, 4, nullptr);
  CorvaneMp3EQConfigInBuf(&fresh, f.data());
  CorvaneMp3EQConfigOutBuf(&fresh, f.data());
  CorvaneMp3EQConfigPCMNum(&fresh, 4);
  // Mode, buffers and length are all valid here, which leaves the unset rate as the cause.
  EXPECT_EQ(CorvaneMp3EQExe(&fresh), -1);
  EXPECT_EQ(f, (Frame{100, 200, 300, 400}));
}

TEST(Eq8, SilenceStaysSilent) {
  Eq e(1, 1);
  CorvaneMp3EQConfigMode(&e.rec, 6, nullptr);
  // Several frames on one record, so that anything carried over in the filter states or their
  // rounding errors would show up as a nonzero sample.
  for (int k = 0; k < 5; k++) {
    Frame f(2304, 0);
    ASSERT_EQ(e.Run(&f), 0);
    for (int16_t v : f) ASSERT_EQ(v, 0);
  }
}

TEST(Eq8, CoefficientsReloadOnChangeAndStatesAreKept) {
  Eq e(1, 1);
  CorvaneMp3EQConfigMode(&e.rec, 2, nullptr);
  Frame f = fxtest::StereoSine(512, 300, 4000);
  ASSERT_EQ(e.Run(&f), 0);
  EXPECT_EQ(Eq8ModifyFlag(), 0);
  // A copy, not a reference, so it still holds the old values when the mode changes.
  EQBandState before = Eq8InternalState()->band[3];
  CorvaneMp3EQConfigMode(&e.rec, 9, nullptr);
  // Choosing another mode just raises the flag, and the next run loads the coefficients and clears
  // it. The band states must survive the change, because clearing them in the middle of a signal
  // could cause a jump in the output.
  EXPECT_EQ(Eq8ModifyFlag(), 1);
  EQBandState after = Eq8InternalState()->band[3];
  EXPECT_EQ(before.y1, after.y1);
  EXPECT_EQ(before.err, after.err);
  // The user mode reloads whenever it is set, even unchanged.
  const int16_t g[8] = {1, 2, 3, 4, 5, 6, -1, -2};
  CorvaneMp3EQConfigMode(&e.rec, 15, g);
  ASSERT_EQ(e.Run(&f), 0);
  EXPECT_EQ(Eq8ModifyFlag(), 0);
  CorvaneMp3EQConfigMode(&e.rec, 15, g);
  EXPECT_EQ(Eq8ModifyFlag(), 1);
}

// ---- measured response against scipy's freqz

struct Sweep {
  const char* name;
  int32_t rate;
  int32_t outputMode;
  // The user gains below matter for mode 15, the user mode. The other rows leave them at zero.
  int32_t mode;
  int16_t user[8];
  // The rate the coefficients were designed for. It differs from the running rate in the rock
  // case, which runs at 44.1 kHz on the 32 kHz design.
  double designFs;
};

double MeasureTone(const Sweep& s, int32_t mode, const int16_t* user, double f, double fs) {
  Eq e(s.rate, s.outputMode);
  CorvaneMp3EQConfigMode(&e.rec, mode, user);
  const int32_t frame = 1152;
  // Just over half a second in whole frames: at 44.1 kHz 0.5 * 44100 / 1152 is 19.1, so 20 frames
  // are run.
  const int32_t frames = static_cast<int32_t>(0.5 * fs / frame) + 1;
  // Loud enough that rounding is small beside the tone, quiet enough that
  // the compressor stays on its flat +6 dB part.
  Frame all = fxtest::StereoSine(frame * frames, f, 8000, fs);
  for (int32_t k = 0; k < frames; k++) {
    // Each piece is 1152 pairs, or 2304 values, cut from one continuous sine so that frame borders
    // add no phase jumps.
    Frame piece(all.begin() + 2 * k * frame, all.begin() + 2 * (k + 1) * frame);
    EXPECT_EQ(e.Run(&piece), 0);
    std::copy(piece.begin(), piece.end(), all.begin() + 2 * k * frame);
  }
  std::vector<double> left = fxtest::Channel(all, 0);
  // The first 0.2 seconds are left out, 8820 samples at 44.1 kHz, so that the filters' start and
  // the compressor's fade-in do not count.
  size_t skip = static_cast<size_t>(0.2 * fs);
  return fxtest::ToneAmplitude(left, f, fs, skip, left.size());
}

TEST(Eq8Response, SineSweepsMatchTheDesignComputedByFreqz) {
  const Sweep sweeps[] = {
      {"preset 1 (rock table)", 1, 1, 1, {}, 32000},
      {"preset 6", 1, 1, 6, {}, 44100},
      {"preset 9", 1, 1, 9, {}, 44100},
      {"preset 14 on the speaker", 1, 0, 14, {}, 44100},
      {"user gains", 1, 1, 15, {6, -6, 6, -6, 6, -6, 6, -6}, 44100},
      {"preset 3 at 48 kHz", 0, 1, 3, {}, 48000},
      {"preset 13 at 16 kHz", 5, 1, 13, {}, 16000},
  };
  // Reference for every measurement: the same tone through the user mode with all gains at 0 dB,
  // whose sections pass the signal unchanged. Dividing by it cancels the compressor's flat gain
  // and the output scaling, and leaves the response of the eight bands.
  const int16_t flat[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  hosttools::TempDir dir("fxeq");
  for (const Sweep& s : sweeps) {
    double fs = kRates[s.rate];
    // The coefficients the equaliser loads for this case.
    Eq probe(s.rate, s.outputMode);
    CorvaneMp3EQConfigMode(&probe.rec, s.mode, s.user);
    // Four zero values are enough to make the equaliser load its coefficients.
    Frame one(4, 0);
    ASSERT_EQ(probe.Run(&one), 0);
    std::ostringstream gains, coeffs, freqs;
    for (int k = 0; k < 8; k++) gains << (k ? "," : "") << probe.rec.gains[k];
    for (int k = 0; k < 8; k++) {
      for (int j = 0; j < 5; j++) coeffs << Eq8InternalState()->coef[k * 5 + j] << " ";
      coeffs << "\n";
    }
    std::vector<double> f;
    // Keeps the sweep below half the sampling rate: 18000 Hz at 44.1 kHz, but 6720 Hz at 16 kHz.
    double top = std::min(18000.0, 0.42 * fs);
    // Forty points spaced by a constant ratio, with both ends included: i = 0 gives 40 Hz and i =
    // 39 gives the top frequency.
    for (int i = 0; i < 40; i++) f.push_back(40 * std::pow(top / 40, i / 39.0));
    // 17 significant digits carry a double through text unchanged, so both sides evaluate the same
    // frequencies.
    freqs.precision(17);
    for (double v : f) freqs << v << "\n";
    FILE* cf = fopen(dir.Path("coeffs").c_str(), "w");
    FILE* ff = fopen(dir.Path("freqs").c_str(), "w");
    ASSERT_TRUE(cf && ff);
    fputs(coeffs.str().c_str(), cf);
    fputs(freqs.str().c_str(), ff);
    // The files are closed before the script starts, since buffered text might otherwise not be on
    // disk yet.
    fclose(cf);
    fclose(ff);
    std::ostringstream cmd;
    cmd << "'" << fxtest::Python() << "' '" << fxtest::TestDir() << "/eq8/eq8_design_response.py' "
        << fs << " " << s.designFs << " " << gains.str() << " '" << dir.Path("coeffs") << "' '"
        << dir.Path("freqs") << "'";
    hosttools::CmdResult r = hosttools::RunCmd(cmd.str());
    ASSERT_EQ(r.status, 0) << "python3 with numpy and scipy (tools/deps.sh --tests) must run:\n"
                           << r.out;
    std::istringstream in(r.out);
    double maxTable = 0, maxDesign = 0;
    for (double freq : f) {
      double rf, tableDb, designDb;
      ASSERT_TRUE(in >> rf >> tableDb >> designDb) << r.out;
      // The script's rows are read in the order the frequencies were written. This stops the test
      // if a row is missing or out of step, before wrong pairs are compared.
      ASSERT_NEAR(rf, freq, 1e-3);
      double measured =
          fxtest::Db(MeasureTone(s, s.mode, s.user, freq, fs) / MeasureTone(s, 15, flat, freq, fs));
      maxTable = std::max(maxTable, std::abs(measured - tableDb));
      EXPECT_NEAR(measured, tableDb, 0.05) << s.name << " at " << freq << " Hz";
      if (freq >= 200) {
        maxDesign = std::max(maxDesign, std::abs(measured - designDb));
        EXPECT_NEAR(measured, designDb, 0.5) << s.name << " at " << freq << " Hz";
      }
    }
    std::printf("%-26s measured vs freqz: Q14 sections max %.4f dB, exact design max %.4f dB\n",
                s.name, maxTable, maxDesign);
  }
}

}  // namespace
