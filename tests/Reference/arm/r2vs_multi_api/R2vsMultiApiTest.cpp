// The multi-effect engine and the sound-effect modes: the engine's
// configuration rules, each selection running exactly the effect it names,
// the table of the 25 modes and the sound booster's rule.
#include <gtest/gtest.h>

#include "BassEnhancement.h"
#include "EffectTestSupport.h"
#include "Eq8.h"
#include "R2vsMultiApi.h"
#include "Reverb.h"
#include "Sound3D.h"

namespace {

using fxtest::Frame;

// Sets everything a run needs except the effect, which R2VS_Config_Selection or R2VS_Config_Mode
// chooses. It neither initialises nor runs the engine. The length n counts the values of both
// channels, and the same pointer may be given twice to work in place.
void Frame44k(int16_t* in, int16_t* out, int16_t n, int16_t path) {
  R2VS_Config_IO(in, out);
  R2VS_Config_FrameLength(n);
  R2VS_Config_SamplingRate(1);
  R2VS_Config_OutPath(path);
}

TEST(R2vs, ExeWithoutAFrameLengthWritesNothing) {
  R2VS_Init();
  // The input differs from the zeroed output, so even a plain copy would be noticed.
  Frame in = {1, 2, 3, 4}, out = {0, 0, 0, 0};
  R2VS_Config_IO(in.data(), out.data());
  EXPECT_EQ(R2VS_Exe(), -1);
  EXPECT_EQ(out, (Frame{0, 0, 0, 0}));
}

TEST(R2vs, OutPathTakesOnlyZeroAndOne) {
  R2VS_Init();
  Frame f(8, 0);
  Frame44k(f.data(), f.data(), 8, 1);
  // The record holds the reverse of the path: path 1 gives output mode 0, and path 0 gives 1.
  EXPECT_EQ(R2VS_EqRecord()->outputMode, 0);
  R2VS_Config_OutPath(2);
  EXPECT_EQ(R2VS_EqRecord()->outputMode, 0);
  R2VS_Config_OutPath(0);
  EXPECT_EQ(R2VS_EqRecord()->outputMode, 1);
  // The second refusal comes while the record holds 1, the first while it held 0, so a refused
  // path keeps the present value and does not fall back to a fixed one.
  R2VS_Config_OutPath(-1);
  EXPECT_EQ(R2VS_EqRecord()->outputMode, 1);
}

TEST(R2vs, UserGainsAreLimitedAndANullBufferKeepsThePreviousOnes) {
  R2VS_Init();
  Frame f(8, 0);
  Frame44k(f.data(), f.data(), 8, 0);
  int16_t gains[8] = {9, -9, 3, 0, 0, 0, 7, -7};
  R2VS_Config_Mode(1, 15, gains);
  // Gains are limited to the range -6 to 6: 9 becomes 6, -7 becomes -6, and 3 stays.
  const int16_t want[8] = {6, -6, 3, 0, 0, 0, 6, -6};
  for (int k = 0; k < 8; k++) EXPECT_EQ(R2VS_EqRecord()->gains[k], want[k]) << k;
  // Another EQ mode is chosen in between, so returning to mode 15 with no buffer must bring the
  // user's gains back.
  R2VS_Config_Mode(1, 0, nullptr);
  R2VS_Config_Mode(1, 15, nullptr);
  for (int k = 0; k < 8; k++) EXPECT_EQ(R2VS_EqRecord()->gains[k], want[k]) << k;
  // The stored user gains keep the unlimited 9; only the record of the equaliser holds 6.
  EXPECT_EQ(R2VS_UserEqGains()[0], 9);
}

TEST(R2vs, SpectrumViewIsOnlyStored) {
  R2VS_Init();
  int16_t buf[4] = {};
  R2VS_Config_Mode(4, 1, buf);
  EXPECT_EQ(R2VS_SpectrumViewSwitch(), 1);
  EXPECT_EQ(R2VS_SpectrumViewBuffer(), buf);
  R2VS_Config_Mode(4, 2, nullptr);
  EXPECT_EQ(R2VS_SpectrumViewBuffer(), buf);
  // A null buffer keeps the old pointer while the switch is not 0; switching off clears it.
  R2VS_Config_Mode(4, 0, nullptr);
  EXPECT_EQ(R2VS_SpectrumViewBuffer(), nullptr);
  EXPECT_EQ(R2VS_Config_Mode(9, 1, nullptr), 0);
}

TEST(SoundEffectModes, TheTwentyFiveModes) {
  struct Row {
    uint32_t mode;
    uint8_t solution;
    int32_t type, engineMode;
  };
  std::vector<Row> rows = {{0, 0, 0, 0},    {15, 0, 0, 0}, {25, 0, 0, 0}, {26, 0, 0, 0},
                           {1000, 0, 0, 0}, {16, 1, 2, 1}, {17, 1, 2, 2}, {18, 1, 2, 3},
                           {19, 1, 3, 1},   {20, 1, 3, 2}, {21, 1, 3, 3}, {22, 2, 0, 0},
                           {23, 3, 0, 0},   {24, 4, 0, 0}};
  // Modes 1 to 14 pass their number on unchanged as type 1, while types 2 and 3 count from 1
  // again: mode 16 is type 2 with engine mode 1, and mode 19 is type 3 with engine mode 1.
  for (uint32_t m = 1; m <= 14; m++) rows.push_back({m, 1, 1, static_cast<int32_t>(m)});
  for (const Row& r : rows) {
    SoundEffectSelection s = SoundEffectSelectionOf(r.mode);
    EXPECT_EQ(s.solution, r.solution) << r.mode;
    EXPECT_EQ(s.type, r.type) << r.mode;
    EXPECT_EQ(s.mode, r.engineMode) << r.mode;
  }
}

// One frame through the engine in a selection, and the same frame through
// the named effect alone: equal bit for bit.
TEST(SoundEffectModes, EachEngineSelectionRunsExactlyItsEffect) {
  Frame sig = fxtest::StereoNoise(1152, 9000, 41);
  for (uint32_t m = 1; m <= 21; m++) {
    SoundEffectSelection s = SoundEffectSelectionOf(m);
    // Mode 15 selects no effect and is skipped.
    if (s.solution != SOUND_EFFECT_MULTI) continue;
    R2VS_Init();
    Frame in = sig, viaEngine(sig.size());
    Frame44k(in.data(), viaEngine.data(), static_cast<int16_t>(in.size()), 0);
    R2VS_Config_Selection(s.type, s.mode, nullptr);
    ASSERT_EQ(R2VS_Exe(), 0);
    EXPECT_EQ(in, sig);

    Frame direct = sig;
    int16_t n = static_cast<int16_t>(direct.size());
    if (s.type == R2VS_TYPE_EQ) {
      CorvaneMp3EQStr rec{};
      // Matches path 0 given to the engine above, which the record holds as output mode 1.
      rec.outputMode = 1;
      CorvaneMp3EQInit(&rec);
      CorvaneMp3EQConfigAll(&rec, direct.data(), direct.data(), n, 1, s.mode, 1, 0, nullptr);
      ASSERT_EQ(CorvaneMp3EQExe(&rec), 0);
    } else if (s.type == R2VS_TYPE_3D) {
      Corvane3DInit();
      Corvane3DConfigAll(1, n, direct.data(), direct.data(), static_cast<int16_t>(s.mode), 1,
                         0x7FFF);
      ASSERT_EQ(Corvane3DExe(), 0);
    } else {
      CorvaneREVERBInit();
      CorvaneREVERBConfigAll(direct.data(), direct.data(), 1, n, static_cast<int16_t>(s.mode));
      ASSERT_EQ(CorvaneREVERB_Exe(), 0);
    }
    EXPECT_EQ(viaEngine, direct) << "mode " << m;
    // Rules out that both runs merely passed the signal through.
    EXPECT_NE(viaEngine, sig) << "mode " << m;
  }
}

TEST(SoundEffectModes, ReselectingTheSameRoomKeepsTheTail) {
  // Room 1: its shortest line (1093 samples) echoes within the next frame.
  R2VS_Init();
  Frame loud = fxtest::StereoNoise(1152, 16000, 5);
  Frame44k(loud.data(), loud.data(), 2304, 1);
  R2VS_Config_Selection(R2VS_TYPE_REVERB, 1, nullptr);
  ASSERT_EQ(R2VS_Exe(), 0);
  Frame quiet(2304, 0);
  // The new buffer has to be configured before the run, but the engine is not initialised again,
  // since that step is not part of reselecting a room.
  Frame44k(quiet.data(), quiet.data(), 2304, 1);
  R2VS_Config_Selection(R2VS_TYPE_REVERB, 1, nullptr);
  ASSERT_EQ(R2VS_Exe(), 0);
  double e = 0;
  for (int16_t v : quiet) e += double(v) * v;
  // The input was silent, so this energy is the tail of the loud frame; a network rebuilt on
  // reselection would give silence.
  EXPECT_GT(e, 1e6);
}

TEST(SoundEffectModes, BoosterOnlyOnTheLoudspeakerOffAmrAndNotForApplicationTwo) {
  struct Case {
    bool speaker, amr;
    int32_t app;
    bool runs;
  };
  // The three refusals in the middle each break one condition alone, and the last row breaks all
  // three. Application 3 runs, so 2 is a single exception and not an upper limit.
  const Case cases[] = {{true, false, 0, true},   {true, false, 1, true}, {true, false, 3, true},
                        {false, false, 0, false}, {true, true, 0, false}, {true, false, 2, false},
                        {false, true, 2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(SoundBoosterApplies(c.speaker, c.amr, c.app), c.runs) << c.speaker << c.amr << c.app;
  }
}

}  // namespace
