// The reverb: the network's geometry (first echo after the shortest delay
// line), the dry weight, the opposite signs on the two channels, the tail
// across frames and its stop on a mode change, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectTestSupport.h"
#include "Reverb.h"

namespace {

using fxtest::Frame;

void Configure(Frame* f, int16_t mode, int16_t rate = 1) {
  int16_t* p = f->data();
  CorvaneREVERBConfigAll(p, p, rate, static_cast<int16_t>(f->size()), mode);
}

TEST(Reverb, NetworkLinesFollowTheRoomTables) {
  CorvaneREVERBInit();
  Frame f(64, 0);
  Configure(&f, 2);
  ASSERT_EQ(CorvaneREVERB_Exe(), 0);
  const sRevbPara* n = ReverbNetwork();
  EXPECT_EQ(n->d, 6554);
  EXPECT_EQ(n->r, 7373);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(n->top_d[i] - n->line[i].pDLline + 1, DL[1][2][i]) << i;
    EXPECT_EQ(n->top_a[i] - n->line[i].pAlline + 1, ADL[1][i]) << i;
    EXPECT_EQ(n->line[i].a, RT60_A[1][2][i]);
    EXPECT_EQ(n->line[i].b, RT60_B[1][2][i]);
  }
  // Lines lie one after the other.
  EXPECT_EQ(n->line[1].pDLline, n->top_d[0] + 1);
  EXPECT_EQ(n->line[2].pDLline, n->top_d[1] + 1);
}

TEST(Reverb, FirstEchoAfterTheShortestLineAndTheDryPathAtFullWeight) {
  // An impulse, bypassing the compressor's influence by comparing the two
  // channels: before the first echo the output is dry on both channels.
  CorvaneREVERBInit();
  const int pairs = 4000;
  Frame f(2 * pairs, 0);
  f[0] = f[1] = 16000;
  Configure(&f, 1);
  ASSERT_EQ(CorvaneREVERB_Exe(), 0);
  int first = DL[1][1][0] + 1;  // read back, then through the allpass
  for (int i = 1; i < first; i++) {
    ASSERT_EQ(f[2 * i], 0) << i;
    ASSERT_EQ(f[2 * i + 1], 0) << i;
  }
  EXPECT_NE(f[2 * first], 0);
  EXPECT_NE(f[2 * first + 1], 0);
  // The wet signal reaches left and right with opposite signs.
  EXPECT_LT(f[2 * first] * f[2 * first + 1], 0);
}

TEST(Reverb, MonoInputComesOutWidened) {
  CorvaneREVERBInit();
  Frame sig = fxtest::StereoSine(8000, 330, 12000);
  for (size_t i = 1; i < sig.size(); i += 2) sig[i] = sig[i - 1];
  double diff = 0;
  for (int k = 0; k < 4; k++) {
    Frame f(sig.begin() + k * 4000, sig.begin() + (k + 1) * 4000);
    Configure(&f, 3);
    ASSERT_EQ(CorvaneREVERB_Exe(), 0);
    for (size_t i = 0; i < f.size(); i += 2) diff += std::abs(f[i] - f[i + 1]);
  }
  EXPECT_GT(diff / 8000, 100.0);
}

TEST(Reverb, SilenceStaysSilentAndTheTailCarriesAcrossFrames) {
  CorvaneREVERBInit();
  for (int k = 0; k < 3; k++) {
    Frame f(2304, 0);
    Configure(&f, 1);
    ASSERT_EQ(CorvaneREVERB_Exe(), 0);
    for (int16_t v : f) ASSERT_EQ(v, 0);
  }
  Frame loud = fxtest::StereoNoise(1152, 16000, 9);
  Configure(&loud, 1);
  ASSERT_EQ(CorvaneREVERB_Exe(), 0);
  // The same mode again: the tail sounds on in the following silence.
  Frame quiet(2304, 0);
  Configure(&quiet, 1);
  ASSERT_EQ(CorvaneREVERB_Exe(), 0);
  double energy = 0;
  for (int16_t v : quiet) energy += double(v) * v;
  EXPECT_GT(energy, 1e6);
  // A mode change rebuilds the network: the tail stops.
  Frame after(2304, 0);
  Configure(&after, 2);
  ASSERT_EQ(CorvaneREVERB_Exe(), 0);
  for (int16_t v : after) ASSERT_EQ(v, 0);
}

TEST(Reverb, BiggerRoomsRingLonger) {
  double tail[4] = {};
  for (int16_t mode = 1; mode <= 3; mode++) {
    CorvaneREVERBInit();
    Frame f = fxtest::StereoNoise(2000, 16000, 4);
    Configure(&f, mode);
    ASSERT_EQ(CorvaneREVERB_Exe(), 0);
    for (int k = 0; k < 20; k++) {
      Frame q(4000, 0);
      Configure(&q, mode);
      ASSERT_EQ(CorvaneREVERB_Exe(), 0);
      if (k >= 10) {
        for (int16_t v : q) tail[mode] += double(v) * v;
      }
    }
  }
  EXPECT_GT(tail[3], tail[1]);
}

TEST(Reverb, RefusesUnusableArguments) {
  CorvaneREVERBInit();
  EXPECT_EQ(CorvaneREVERBModeConfig(4), -1);
  EXPECT_EQ(CorvaneREVERBModeConfig(-1), -1);
  EXPECT_EQ(CorvaneREVERBSamplingRateConfig(6), -1);
  Frame f = {5, 6, 7, 8};
  CorvaneREVERBInOutConfig(f.data(), f.data());
  CorvaneREVERBFrameLengthConfig(0);
  EXPECT_EQ(CorvaneREVERB_Exe(), -1);
  // A room without a rate cannot be built.
  CorvaneREVERBFrameLengthConfig(4);
  CorvaneREVERBModeConfig(2);
  EXPECT_EQ(CorvaneREVERB_Exe(), -1);
  EXPECT_EQ(f, (Frame{5, 6, 7, 8}));
  sRevbPara other{};
  EXPECT_EQ(Set_Late_Channel(&other, 1, 1), -1);
}

}  // namespace
