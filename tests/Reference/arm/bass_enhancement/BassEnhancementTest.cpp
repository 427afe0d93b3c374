// The bass enhancement: the output modes and their filter sets, the caller's
// source frame left as it was, silence, the level loop's equilibrium, the
// added bass on both channels, and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "BassEnhancement.h"
#include "EffectTestSupport.h"

namespace {

using fxtest::Frame;

// Sets the buffers, the length in int16 values (both channels counted, so 1152 pairs are 2304),
// rate index 1 and the output mode, then runs one frame and returns that run's status. It never
// calls CorvaneBEInit, so filter and level state carry over between calls. A test that needs a
// fresh start has to call Init itself.
int RunBE(Frame* in, Frame* out, int16_t outMode) {
  CorvaneBEInOutBufConfig(in->data(), out->data());
  CorvaneBEFrameLengthConfig(static_cast<int16_t>(in->size()));
  CorvaneBESamplingRateConfig(1);
  CorvaneBEOutModeConfig(outMode);
  return CorvaneBEExe();
}

TEST(BassEnhancement, OutputModesChooseTheMixedProfiles) {
  CorvaneBEInit();
  EXPECT_EQ(BassEnhancementParameters()->deviceMode, 2);
  // No frame is run here: setting the output mode is enough to select the profile, the gain and
  // the coefficients.
  ASSERT_EQ(CorvaneBEOutModeConfig(1), 0);
  EXPECT_EQ(BassEnhancementParameters()->profile, 1);
  EXPECT_EQ(BassEnhancementParameters()->gain, 20000);
  EXPECT_EQ(BassEnhancementParameters()->lowPassA[2], 31938);  // 60 Hz low-pass
  EXPECT_EQ(BassEnhancementParameters()->resonator[2][2], 540);
  ASSERT_EQ(CorvaneBEOutModeConfig(2), 0);
  EXPECT_EQ(BassEnhancementParameters()->profile, 2);
  EXPECT_EQ(BassEnhancementParameters()->gain, 25000);
  EXPECT_EQ(BassEnhancementParameters()->lowPassA[2], 27595);  // 1200 Hz low-pass
  EXPECT_EQ(BassEnhancementParameters()->resonator[0][0], 12377);
}

TEST(BassEnhancement, TheSameOutputModeTwiceRebuildsOnce) {
  CorvaneBEInit();
  CorvaneBEOutModeConfig(1);
  CorvaneBEOutModeConfig(1);
  // The exact counts also need Init to restart the counter, since other tests in this program
  // build coefficients too.
  EXPECT_EQ(BassEnhancementCoeffBuilds(), 1);
  CorvaneBEOutModeConfig(2);
  EXPECT_EQ(BassEnhancementCoeffBuilds(), 2);
}

TEST(BassEnhancement, TheCallersSourceFrameIsLeftAsItWas) {
  CorvaneBEInit();
  Frame in = fxtest::StereoSine(1152, 80, 12000);
  Frame copy = in;
  Frame out(in.size(), 0);
  ASSERT_EQ(RunBE(&in, &out, 2), 0);
  EXPECT_EQ(in, copy);
  // Guards against a plain pass-through, which would satisfy the untouched-source check as well.
  EXPECT_NE(out, copy);
  // In place works the same as into a separate buffer.
  CorvaneBEInit();
  Frame inPlace = copy;
  ASSERT_EQ(RunBE(&inPlace, &inPlace, 2), 0);
  EXPECT_EQ(inPlace, out);
}

TEST(BassEnhancement, SilenceGivesSilenceAndTheLevelGainRisesToItsLimit) {
  CorvaneBEInit();
  for (int k = 0; k < 40; k++) {
    // The output starts as ones, so the zeros found below must have been written by the run.
    Frame in(2304, 0), out(2304, 1);
    ASSERT_EQ(RunBE(&in, &out, 1), 0);
    for (int16_t v : out) ASSERT_EQ(v, 0);
  }
  EXPECT_EQ(BassEnhancementLevel()->g, 32767);
}

TEST(BassEnhancement, LevelLoopSettlesWhereTheCubedLevelMeetsItsTarget) {
  CorvaneBEInit();
  // One long tone is cut into 60 frames, so its phase runs on across the cuts. Restarting the sine
  // in each frame could add jumps that disturb the envelope.
  Frame tone = fxtest::StereoSine(1152 * 60, 60, 12000);
  for (int k = 0; k < 60; k++) {
    Frame in(tone.begin() + 2304 * k, tone.begin() + 2304 * (k + 1)), out(2304);
    ASSERT_EQ(RunBE(&in, &out, 1), 0);
  }
  const FasdLevelStr* lv = BassEnhancementLevel();
  // Repeats the loop's arithmetic: g enters three times, twice through t and once directly. An
  // envelope of 1000 would balance at g near 9354: t is 285, t * t / 1024 is about 80, and times
  // 9354 / 1024 gives 727. Because of the cube, the 35% tolerance allows g itself to be only about
  // 10 to 13% off.
  double t = double(lv->envelope) * lv->g / 32768;
  double cubed = t * t / 1024 * lv->g / 1024;
  EXPECT_NEAR(cubed, 727, 727 * 0.35) << "envelope " << lv->envelope << " gain " << lv->g;
  // Below the limit that silence reaches, so the loop is really regulating here.
  EXPECT_LT(lv->g, 32767);
}

TEST(BassEnhancement, MonoBassStaysMonoAndGetsTheAddedComponent) {
  CorvaneBEInit();
  Frame tone = fxtest::StereoSine(1152 * 20, 50, 6000);
  Frame last;
  for (int k = 0; k < 20; k++) {
    Frame in(tone.begin() + 2304 * k, tone.begin() + 2304 * (k + 1)), out(2304);
    ASSERT_EQ(RunBE(&in, &out, 2), 0);
    last = out;
  }
  for (size_t i = 0; i < last.size(); i += 2) ASSERT_EQ(last[i], last[i + 1]) << i;
  // The output is not a scaled copy of the input: the low band was replaced.
  std::vector<double> x = fxtest::Channel(last, 0);
  double fundamental = fxtest::ToneAmplitude(x, 50, 44100, 0, x.size());
  double rms = 0;
  for (double v : x) rms += v * v;
  rms = std::sqrt(rms / x.size());
  // A pure sine has an RMS of amplitude / sqrt(2), so an amplitude of 6000 gives 4243 and the
  // check would ask for more than 4327. The 2% margin means that at least 4% of the fundamental's
  // power lies in other components.
  EXPECT_GT(rms, fundamental / std::sqrt(2.0) * 1.02);
}

TEST(BassEnhancement, RefusalsAndTheOffMode) {
  CorvaneBEInit();
  Frame in = {1, 2, 3, 4}, out = {0, 0, 0, 0};
  CorvaneBEInOutBufConfig(in.data(), out.data());
  CorvaneBEFrameLengthConfig(4);
  // No output mode yet: no filters to run.
  EXPECT_EQ(CorvaneBEExe(), -1);
  EXPECT_EQ(out, (Frame{0, 0, 0, 0}));
  EXPECT_EQ(CorvaneBEOutModeConfig(3), -1);
  EXPECT_EQ(CorvaneBEOutModeConfig(-1), -1);
  // -1 stands for no mode chosen, and the two refused calls must leave it in place.
  EXPECT_EQ(BassEnhancementOutMode(), -1);
  ASSERT_EQ(CorvaneBEOutModeConfig(0), 0);
  EXPECT_EQ(CorvaneBEExe(), 0);
  EXPECT_EQ(out, in);
  CorvaneBEFrameLengthConfig(0);
  EXPECT_EQ(CorvaneBEExe(), -1);
  // An unknown device mode runs no kernel and answers -1.
  CorvaneBEOutModeConfig(1);
  // A valid mode and length come first, so that the device mode is the sole reason for the
  // refusal.
  CorvaneBEFrameLengthConfig(4);
  CorvaneBEDeviceModeConfig(7);
  EXPECT_EQ(CorvaneBEExe(), -1);
}

TEST(BassEnhancement, EarphoneAndMicroSpeakerKernelsRun) {
  for (int16_t device : {0, 1}) {
    CorvaneBEInit();
    CorvaneBEOutModeConfig(1);
    CorvaneBEDeviceModeConfig(device);
    CorvaneBEProfileConfig(3);
    // The coefficients are built after the device and the profile are set, because they depend on
    // both. The output mode comes before them, since it chooses a profile of its own.
    CorvaneBECoeffConfig();
    Frame in = fxtest::StereoSine(2000, 150, 10000), out(in.size());
    CorvaneBEInOutBufConfig(in.data(), out.data());
    CorvaneBEFrameLengthConfig(static_cast<int16_t>(in.size()));
    EXPECT_EQ(CorvaneBEExe(), 0) << device;
    EXPECT_EQ(BassEnhancementParameters()->lowPassB[0], device == 0 ? 573 : 1127);
  }
}

}  // namespace
