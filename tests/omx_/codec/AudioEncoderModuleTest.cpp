// Tests of the AAC-LC encoder module on the DSP through its table, fed
// blocks of PCM as the encoder component feeds it: mono 8 kHz and stereo
// 48 kHz sines come out as one ADTS frame for every full frame of PCM
// after the first (which only starts the DSP), each header telling the
// rate, channels and length, and ffmpeg decodes the frames back to each
// channel's own tone; the refused settings, the open's line on the serial
// trace, the single stream, the handle checks and every kit object given
// back at close.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "Harness.h"
#include "MediaTest.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSerial.h"
#include "codec_module.h"
#include "dsp/DspKit.h"

namespace {

using audiofix::Bytes;

// `samples` a channel of interleaved sines, channel c at hz[c].
std::vector<int16_t> Sines(int rate, const std::vector<int>& hz, int samples) {
  const size_t channels = hz.size();
  std::vector<int16_t> s((size_t)samples * channels);
  for (int i = 0; i < samples; ++i)
    for (size_t c = 0; c < channels; ++c)
      s[(size_t)i * channels + c] = (int16_t)(8000 * std::sin(2 * M_PI * hz[c] * i / rate));
  return s;
}

void* const kAacLcHandle = reinterpret_cast<void*>(uintptr_t(0xBEEFAACD));

TEST(AudioEncoderModule, AacLcCodesEveryFullFrameAfterTheFirstIntoAdtsThatDecodesToItsTones) {
  struct Case {
    int rate;
    std::vector<int> hz;  // one tone a channel
    int bitRate;
    int blockBytes;  // 20 ms of PCM a frame call
    int rateIndex;   // in the ADTS header
  };
  const Case cases[] = {{8000, {1000}, 32000, 320, 11}, {48000, {1000, 3000}, 128000, 3840, 3}};
  struct Coded {
    Bytes stream;
    std::vector<int> sizes;
    int blocks = 0, empty = 0;
  };
  std::vector<Coded> coded(std::size(cases));
  // One kernel run for all cases: the DSP task, once started, stays.
  RunInKernel([&] {
    DspKitReset();
    DspKitStart();
    const KitCounts before = KitCountsNow();
    const audio_enc_func_table_t* t = get_aaclc_enc_func_table();
    for (size_t k = 0; k < std::size(cases); ++k) {
      const Case& c = cases[k];
      Coded& r = coded[k];
      const int channels = (int)c.hz.size();
      const std::vector<int16_t> pcm = Sines(c.rate, c.hz, 1024 * 8);
      r.blocks = (int)(pcm.size() * 2 / (size_t)c.blockBytes);
      EXPECT_EQ(1, t->module_open());
      codec_status_t st = 0xFF;
      void* h = t->open(c.rate, channels, c.bitRate, 0, 1, &st);
      TASK_ASSERT(ASSERT_EQ(kAacLcHandle, h));
      EXPECT_EQ(CODEC_SUCCESS, st);
      EXPECT_EQ(1024, t->framesize(h, &st));
      std::vector<OMX_U8> out(4096);
      for (int b = 0; b < r.blocks; ++b) {
        EXPECT_EQ(1, t->property(h, CODEC_PROP_PARAMETER, c.blockBytes));
        st = 0xFF;
        const int n =
            t->frame(h, pcm.data() + (size_t)b * (size_t)c.blockBytes / 2, out.data(), &st);
        if (n > 0) {
          EXPECT_EQ(CODEC_SUCCESS, st);
          r.sizes.push_back(n);
          r.stream.insert(r.stream.end(), out.begin(), out.begin() + n);
        } else {
          EXPECT_EQ(CODEC_FAILED, st);  // no coded frame this time
          ++r.empty;
        }
        OSTASK_Sleep(5);  // the capture's pace
      }
      t->close(h, &st);
      EXPECT_EQ(CODEC_SUCCESS, st);
      t->module_close();
    }
    ExpectNoLeaks(before);
  });
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.rate);
    const int channels = (int)c.hz.size();
    const Bytes& stream = coded[k].stream;
    const std::vector<int>& sizes = coded[k].sizes;
    const int blocks = coded[k].blocks, empty = coded[k].empty;
    // Full frames of 1024 samples a channel; the first only starts the DSP.
    const int fullFrames = blocks * c.blockBytes / (channels * 2048);
    ASSERT_EQ(size_t(fullFrames - 1), sizes.size());
    EXPECT_EQ(blocks - fullFrames + 1, empty);
    size_t at = 0;
    for (int n : sizes) {
      const OMX_U8* f = stream.data() + at;
      EXPECT_EQ(0xFF, f[0]);
      EXPECT_EQ(0xF1, f[1]);                       // MPEG-4, no CRC
      EXPECT_EQ(1, f[2] >> 6);                     // AAC-LC
      EXPECT_EQ(c.rateIndex, (f[2] >> 2) & 0x0F);  // rate
      EXPECT_EQ(channels, ((f[2] & 1) << 2) | (f[3] >> 6));
      EXPECT_EQ(n, ((f[3] & 3) << 11) | (f[4] << 3) | (f[5] >> 5));
      at += (size_t)n;
    }
    const audiofix::AudioProbe probe = audiofix::FfprobeAudio(stream, "aac");
    EXPECT_EQ("LC", probe.profile);
    EXPECT_EQ(c.rate, probe.rate);
    EXPECT_EQ(channels, probe.channels);
    const std::vector<int16_t> got = audiofix::FfmpegDecode(stream, "aac");
    ASSERT_EQ(sizes.size() * 1024 * (size_t)channels, got.size());
    for (int ch = 0; ch < channels; ++ch)
      EXPECT_GT(audiofix::ToneShare(got, channels, ch, c.rate, c.hz[(size_t)ch], 2048), 0.9)
          << "channel " << ch;
  }
}

TEST(AudioEncoderModule, AacLcRefusesWhatTheDspCannotCodeServesOneStreamAndChecksItsHandle) {
  RunInKernel([] {
    DspKitReset();
    DspKitStart();
    const KitCounts before = KitCountsNow();
    const audio_enc_func_table_t* t = get_aaclc_enc_func_table();
    EXPECT_STREQ("AAC-LC DSP Encoder", t->text_info());
    EXPECT_EQ(1, t->module_open());
    struct Refused {
      int rate, channels, source;
    };
    // 16 kHz is no rate of the DSP's, source 1 is the FM line, and AAC-LC
    // in ADTS here carries one or two channels.
    for (const Refused& r : {Refused{16000, 1, 0}, Refused{8000, 1, 1}, Refused{8000, 3, 0}}) {
      codec_status_t st = 0xFF;
      EXPECT_EQ(nullptr, t->open(r.rate, r.channels, 32000, r.source, 1, &st)) << r.rate;
      EXPECT_EQ(CODEC_FAILED, st);
    }
    codec_status_t st = 0xFF;
    KitSerialClear();
    void* h = t->open(8000, 1, 32000, 0, 1, &st);
    TASK_ASSERT(ASSERT_EQ(kAacLcHandle, h));
    // Every open says so on the serial trace, whatever the trace mask.
    const std::vector<std::string> lines = KitSerialLines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "AAC_ENC_DSP aaclc_enc_open \n"));
    EXPECT_EQ(nullptr, t->open(8000, 1, 32000, 0, 1, &st));  // one stream at a time
    EXPECT_EQ(CODEC_FAILED, st);

    int16_t pcm[160] = {};
    OMX_U8 out[64];
    void* other = &st;
    EXPECT_EQ(0, t->frame(other, pcm, out, &st));
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    EXPECT_EQ(0, t->property(other, CODEC_PROP_PARAMETER, 320));
    t->framesize(other, &st);
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    EXPECT_EQ(0, t->frame(h, nullptr, out, &st));
    EXPECT_EQ(CODEC_FAILED, st);
    t->close(other, &st);
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    t->close(h, &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    t->close(h, &st);  // closed already
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    EXPECT_EQ(0, t->frame(h, pcm, out, &st));
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    t->module_close();
    ExpectNoLeaks(before);
  });
}

}  // namespace
