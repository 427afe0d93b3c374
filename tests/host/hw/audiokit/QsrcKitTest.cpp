// Tests of the sample-rate converter kit: a tone keeps its frequency and
// level through 48 kHz stereo to 8 kHz mono, a tone above the new Nyquist
// limit is filtered out rather than folded down, a stream cut into odd
// pieces gives the same samples as in one piece, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audiokit/QsrcKit.h"

namespace {

std::vector<int16_t> Tone(int rate, int channels, double seconds, double hz, double amp) {
  std::vector<int16_t> s;
  const int n = int(rate * seconds);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      s.push_back(int16_t(std::lround(amp * std::sin(2 * M_PI * hz * i / rate))));
  return s;
}

struct Converter {
  std::vector<unsigned char> memory;
  QSRC_Handle h = nullptr;
  Converter(int channels, int rate) {
    QSRC_Config cfg = {8000, 16, 2048};
    memory.resize(QSRC_GetMemSize(&cfg));
    EXPECT_EQ(QSRC_OK, QSRC_Create(memory.data(), uint32_t(memory.size()), &cfg, &h));
    EXPECT_EQ(QSRC_OK, QSRC_SetupInput(h, channels, rate));
  }
  ~Converter() { QSRC_Destroy(h); }
  std::vector<int16_t> Run(const std::vector<int16_t>& in, int channels, int piece) {
    std::vector<int16_t> out;
    const int frames = int(in.size()) / channels;
    for (int at = 0; at < frames; at += piece) {
      const int n = std::min(piece, frames - at);
      std::vector<int16_t> o(QSRC_MaxOutput(h, n));
      const int32_t got =
          QSRC_Process(h, in.data() + at * channels, n, o.data(), int32_t(o.size()));
      EXPECT_GE(got, 0);
      out.insert(out.end(), o.begin(), o.begin() + std::max(got, 0));
    }
    return out;
  }
};

// Amplitude of `hz` in the samples (from `skip` on), by correlation.
double Amplitude(const std::vector<int16_t>& s, int rate, double hz, size_t skip) {
  double re = 0, im = 0;
  size_t n = 0;
  for (size_t i = skip; i < s.size(); ++i, ++n) {
    re += s[i] * std::cos(2 * M_PI * hz * i / rate);
    im += s[i] * std::sin(2 * M_PI * hz * i / rate);
  }
  return 2 * std::sqrt(re * re + im * im) / double(n);
}

TEST(QsrcKit, StereoAt48kHzBecomesMonoAt8kHzWithTheToneKept) {
  Converter c(2, 48000);
  const std::vector<int16_t> out = c.Run(Tone(48000, 2, 1.0, 1000, 10000), 2, 1024);
  // One second in, one second out but the filter's delay.
  EXPECT_NEAR(8000.0, double(out.size()), 20.0);
  EXPECT_NEAR(10000.0, Amplitude(out, 8000, 1000, 100), 300.0);
}

TEST(QsrcKit, AToneAboveTheNewNyquistLimitIsFilteredNotFolded) {
  Converter c(1, 48000);
  // 5 kHz would alias to 3 kHz at 8 kHz.
  const std::vector<int16_t> out = c.Run(Tone(48000, 1, 1.0, 5000, 10000), 1, 2048);
  EXPECT_LT(Amplitude(out, 8000, 3000, 100), 200.0);
}

TEST(QsrcKit, PiecesOfAnySizeGiveTheSameSamplesAsOneWhole) {
  const std::vector<int16_t> in = Tone(22050, 1, 0.5, 440, 8000);
  Converter whole(1, 22050), pieces(1, 22050);
  EXPECT_EQ(whole.Run(in, 1, int(in.size())), pieces.Run(in, 1, 37));
}

TEST(QsrcKit, RefusesWhatItCannotConvert) {
  QSRC_Config bad = {8000, 8, 2048};
  EXPECT_EQ(0u, QSRC_GetMemSize(&bad));
  QSRC_Config cfg = {8000, 16, 2048};
  std::vector<unsigned char> small(QSRC_GetMemSize(&cfg) - 1);
  QSRC_Handle h = nullptr;
  EXPECT_EQ(QSRC_ERR_MEMORY, QSRC_Create(small.data(), uint32_t(small.size()), &cfg, &h));
  std::vector<unsigned char> memory(QSRC_GetMemSize(&cfg));
  ASSERT_EQ(QSRC_OK, QSRC_Create(memory.data(), uint32_t(memory.size()), &cfg, &h));
  int16_t in[64] = {}, out[64];
  EXPECT_EQ(QSRC_ERR_STATE, QSRC_Process(h, in, 64, out, 64));
  EXPECT_EQ(QSRC_ERR_INPUT, QSRC_SetupInput(h, 3, 8000));
  EXPECT_EQ(QSRC_ERR_INPUT, QSRC_SetupInput(h, 1, 96000));
  ASSERT_EQ(QSRC_OK, QSRC_SetupInput(h, 1, 16000));
  EXPECT_EQ(QSRC_ERR_OVERFLOW, QSRC_Process(h, in, 64, out, 8));
  QSRC_Destroy(h);
  EXPECT_EQ(QSRC_ERR_MEMORY, QSRC_SetupInput(h, 1, 16000));
}

}  // namespace
