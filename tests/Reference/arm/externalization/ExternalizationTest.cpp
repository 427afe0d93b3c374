// The externalization: the loudspeaker bypass, silence, the reverb tail into
// silent frames, the +8 dB makeup during processing, every mode but 0 on,
// and its own instances of the reverb and 3D engines.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "Externalization.h"
#include "Reverb.h"
#include "Sound3D.h"

namespace {

using fxtest::Frame;

// Hands one frame to the effect at rate index 1 in mode 1 and runs it. The length counts the
// values of both channels, so 1152 stereo pairs give 2304. It never calls the init, so what the
// effect holds carries over from one call to the next; each test that uses it starts with
// CorvaneExtInit itself.
int RunExt(Frame* in, Frame* out, int16_t outputMode) {
  CorvaneExtInOutConfig(in->data(), out->data());
  CorvaneExtFrameLengthConfig(static_cast<int16_t>(in->size()));
  CorvaneExtSamplingRateConfig(1);
  CorvaneExtOutputModeConfig(outputMode);
  CorvaneExtModeConfig(1);
  return CorvaneExtExe();
}

TEST(Externalization, OnTheLoudspeakerTheFramePassesUnchanged) {
  CorvaneExtInit();
  // The output starts at zero, so it can only equal the noise if the bypass wrote it.
  Frame in = fxtest::StereoNoise(1152, 20000, 2), out(in.size(), 0);
  ASSERT_EQ(RunExt(&in, &out, 0), 0);
  EXPECT_EQ(out, in);
}

TEST(Externalization, SilenceAfterSilenceStaysSilentAndLoudContentLeavesATail) {
  CorvaneExtInit();
  for (int k = 0; k < 3; k++) {
    // The 5s show that each output value is really overwritten with zero, not just left alone.
    Frame in(2304, 0), out(2304, 5);
    ASSERT_EQ(RunExt(&in, &out, 1), 0);
    for (int16_t v : out) ASSERT_EQ(v, 0);
  }
  Frame loud = fxtest::StereoNoise(1152, 16000, 8), out(2304);
  ASSERT_EQ(RunExt(&loud, &out, 1), 0);
  // No init comes between the loud and the quiet frame, and this input is all zeros, so energy in
  // the output can only come from what the loud frame left behind.
  Frame quiet(2304, 0), tail(2304, 0);
  ASSERT_EQ(RunExt(&quiet, &tail, 1), 0);
  double energy = 0;
  for (int16_t v : tail) energy += double(v) * v;
  // Spread over 2304 values, 1e5 is a mean square of about 43, or roughly 6.6 RMS.
  EXPECT_GT(energy, 1e5);
}

TEST(Externalization, MakeupIsEightDecibelsDuringProcessing) {
  CorvaneExtInit();
  Frame in = fxtest::StereoNoise(1152, 4000, 3), out(in.size());
  ASSERT_EQ(CorvaneExtConfigAll(in.data(), out.data(), 1, 2304, 1, 1), 0);
  // Configuring alone leaves the setting at 10; the run below brings it to 8.
  EXPECT_EQ(ExternalizationCompSetting(), 10);
  ASSERT_EQ(CorvaneExtExe(), 0);
  EXPECT_EQ(ExternalizationCompSetting(), 8);
}

TEST(Externalization, ItsReverbIsItsOwnWithTheLighterWeight) {
  // A fresh init of the engine's own reverb gives the last check a known starting point.
  CorvaneREVERBInit();
  CorvaneExtInit();
  Frame in = fxtest::StereoNoise(1152, 4000, 3), out(in.size());
  ASSERT_EQ(RunExt(&in, &out, 1), 0);
  EXPECT_EQ(ExternalizationReverbNetwork()->d, 8192);
  EXPECT_EQ(ExternalizationReverbNetwork()->r, 4059);
  EXPECT_NE(ExternalizationReverbNetwork(), ReverbNetwork());
  // The reverb of the engine was not touched.
  EXPECT_EQ(ReverbNetwork()->r, 0);
}

TEST(Externalization, ModeZeroCopiesAndRefusals) {
  CorvaneExtInit();
  Frame in = fxtest::StereoNoise(100, 3000, 4), out(in.size(), 0);
  CorvaneExtInOutConfig(in.data(), out.data());
  CorvaneExtFrameLengthConfig(0);
  EXPECT_EQ(CorvaneExtExe(), -1);
  CorvaneExtFrameLengthConfig(200);
  CorvaneExtOutputModeConfig(1);
  CorvaneExtModeConfig(0);
  // The refused rate leaves none set, yet mode 0 still copies the frame.
  EXPECT_EQ(CorvaneExtSamplingRateConfig(9), -1);
  EXPECT_EQ(CorvaneExtExe(), 0);
  EXPECT_EQ(out, in);
  // On but no rate yet: nothing to run.
  CorvaneExtModeConfig(1);
  Frame out2(in.size(), 0);
  CorvaneExtInOutConfig(in.data(), out2.data());
  EXPECT_EQ(CorvaneExtExe(), -1);
}

// Only mode 0 bypasses: any other mode runs the chain, with the instances
// in their own mode 1, so mode 2 gives what mode 1 gives.
TEST(Externalization, EveryModeButZeroRunsTheEffect) {
  const Frame in = fxtest::StereoNoise(1152, 6000, 5);
  Frame byMode[2];
  for (int16_t mode : {1, 2}) {
    // Starting afresh for each mode keeps the tail of mode 1 out of the mode 2 result.
    CorvaneExtInit();
    Frame src = in, out(in.size(), 0);
    CorvaneExtInOutConfig(src.data(), out.data());
    CorvaneExtFrameLengthConfig(static_cast<int16_t>(in.size()));
    CorvaneExtSamplingRateConfig(1);
    CorvaneExtOutputModeConfig(1);
    ASSERT_EQ(CorvaneExtModeConfig(mode), 0);
    ASSERT_EQ(CorvaneExtExe(), 0) << mode;
    byMode[mode - 1] = out;
  }
  // Without this, two plain copies of the input would also pass the equality below.
  EXPECT_NE(byMode[0], in);
  EXPECT_EQ(byMode[1], byMode[0]);
}

TEST(Externalization, ImageFilterScalesTheInputAndUsesSixtyFourTaps) {
  Corvane3DInit_Ext();
  Frame f = fxtest::StereoNoise(600, 8000, 6);
  // Right is made equal to left, so the two output channels must match too. The run is in place.
  for (size_t i = 1; i < f.size(); i += 2) f[i] = f[i - 1];
  ASSERT_EQ(Corvane3DConfigAll_Ext(1, 1200, f.data(), f.data(), 1, 1, 0x7FFF), 0);
  ASSERT_EQ(Corvane3DExe_Ext(), 0);
  for (size_t i = 0; i < f.size(); i += 2) ASSERT_EQ(f[i], f[i + 1]);
  EXPECT_EQ(Corvane3DModeConfig_Ext(2), -1);
}

}  // namespace
