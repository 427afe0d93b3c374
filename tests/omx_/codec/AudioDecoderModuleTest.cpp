// Tests of the audio decoder modules through their tables: MP3 and AAC
// streams made by the outside encoders decode back to their sine with the
// frame sizes and formats each module reports; the IMA ADPCM module's
// nibble arithmetic and block layout, and its output bit for bit against
// sox's decoding of the same file; the refusing and copying modules; and
// the handle checks every module makes.
#include <cstdlib>
#include <cstring>
#include <set>

#include "AudioFixtures.h"
#include "Harness.h"
#include "MediaTest.h"
#include "chipkit/KitSerial.h"
#include "codec_module.h"

namespace {

using audiofix::Bytes;

struct Decoded {
  std::vector<int16_t> pcm;
  std::vector<int> frameSizes;
  int channels = 0;
  int rate = 0;
  int failures = 0;
};

// Runs frames through a module as the decoder component does: property(2),
// frame, framesize, numchannels and samplingfrequency per input frame.
Decoded DecodeFrames(const audio_dec_func_table_t* t, const std::vector<Bytes>& frames,
                     const Bytes* header = nullptr) {
  Decoded d;
  codec_status_t st = 0xFF;
  EXPECT_EQ(1, t->module_open());
  void* h = t->open(&st);
  EXPECT_EQ(CODEC_SUCCESS, st);
  if (h == nullptr) return d;
  if (header != nullptr) {
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)header->size());
    t->header(h, header->data(), &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
  }
  std::vector<int16_t> out(16384);
  for (const Bytes& f : frames) {
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)f.size());
    int used = t->frame(h, f.data(), out.data(), &st);
    if (st != CODEC_SUCCESS) {
      ++d.failures;
      continue;
    }
    EXPECT_EQ((int)f.size(), used);
    int samples = t->framesize(h, &st);
    d.channels = t->numchannels(h, &st);
    d.rate = t->samplingfrequency(h, &st);
    d.frameSizes.push_back(samples);
    d.pcm.insert(d.pcm.end(), out.begin(), out.begin() + samples * d.channels);
  }
  EXPECT_EQ(0, t->close(h, &st));
  t->module_close();
  return d;
}

struct StreamCase {
  int rate;
  int channels;
  int frameSamples;
};

TEST(AudioDecoderModule, Mp3StreamsDecodeToTheirSineWithTheFrameSizeOfTheirRate) {
  const StreamCase cases[] = {{44100, 2, 1152}, {22050, 1, 576}, {48000, 1, 1152}};
  for (const StreamCase& c : cases) {
    Bytes mp3 = audiofix::SoxSine("mp3", c.rate, c.channels, 0.6, 440);
    std::vector<Bytes> frames = audiofix::SplitMp3Frames(mp3);
    ASSERT_GT(frames.size(), 10u);
    RunInKernel([&] {
      KitCounts before = KitCountsNow();
      Decoded d = DecodeFrames(get_mp3_dec_func_table(), frames);
      EXPECT_EQ(0, d.failures);
      EXPECT_EQ(c.channels, d.channels);
      EXPECT_EQ(c.rate, d.rate);
      // The decoder holds the first frame back until the next one confirms
      // it, then gives both: from then on each frame yields its samples.
      EXPECT_EQ(0, d.frameSizes[0]);
      EXPECT_EQ(2 * c.frameSamples, d.frameSizes[1]);
      for (size_t i = 2; i < d.frameSizes.size(); ++i)
        EXPECT_EQ(c.frameSamples, d.frameSizes[i]) << c.rate << " frame " << i;
      for (int ch = 0; ch < c.channels; ++ch)
        EXPECT_GT(audiofix::ToneShare(d.pcm, c.channels, ch, c.rate, 440, 2000), 0.95) << c.rate;
      ExpectNoLeaks(before);
    });
  }
}

TEST(AudioDecoderModule, Mp3ReportsItsFixedFiguresAndRefusesABadHeader) {
  RunInKernel([] {
    const audio_dec_func_table_t* t = get_mp3_dec_func_table();
    EXPECT_STREQ("MP3 decoder", t->text_info());
    codec_status_t st;
    t->module_open();
    void* h = t->open(&st);
    // Before any frame: the preset description (layer I, 44100 Hz stereo).
    EXPECT_EQ(384, t->framesize(h, &st));
    EXPECT_EQ(2, t->numchannels(h, &st));
    EXPECT_EQ(1728, t->maxbytes(h, &st));
    const unsigned char noise[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    t->property(h, CODEC_PROP_INPUT_BYTES, sizeof noise);
    EXPECT_EQ(-1, t->header(h, noise, &st));
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    // An MPEG-2 layer III header at 22050 Hz mono.
    const unsigned char hdr[4] = {0xFF, 0xF3, 0x50, 0xC4};
    t->property(h, CODEC_PROP_INPUT_BYTES, sizeof hdr);
    EXPECT_EQ(0, t->header(h, hdr, &st));
    EXPECT_EQ(576, t->framesize(h, &st));
    EXPECT_EQ(22050, t->samplingfrequency(h, &st));
    EXPECT_EQ(1, t->numchannels(h, &st));
    t->close(h, &st);
    t->module_close();
  });
}

TEST(AudioDecoderModule, AacAdtsDecodesToItsSine) {
  Bytes aac = audiofix::FfmpegAacSine(44100, 2, 0.6, 1000);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    Decoded d = DecodeFrames(get_aac_dec_func_table(), frames, &frames[0]);
    EXPECT_EQ(0, d.failures);
    EXPECT_EQ(2, d.channels);
    EXPECT_EQ(44100, d.rate);
    EXPECT_EQ(1024, d.frameSizes.back());
    EXPECT_GT(audiofix::ToneShare(d.pcm, 2, 0, 44100, 1000, 4096), 0.95);
    EXPECT_GT(audiofix::ToneShare(d.pcm, 2, 1, 44100, 1000, 4096), 0.95);
    ExpectNoLeaks(before);
  });
}

TEST(AudioDecoderModule, AacAdtsDecodesAsFfmpegDecodesItWithTheChannelsInTheStreamsOrder) {
  // A tone of its own in every channel, so that a channel out of place, a
  // wrong rate, silence or a dropped frame all show against ffmpeg's
  // decoding of the same file. ffmpeg gives 5.1 as front left, right,
  // centre, LFE, back left, right; the module gives the channels as the
  // stream's elements carry them: centre, front pair, back pair, LFE, and
  // a mono stream as two equal channels. Rounding of the float samples to
  // 16 bits may differ by one step.
  struct Case {
    int rate;
    std::vector<int> hz;          // ffmpeg's channels
    std::vector<int> fromFfmpeg;  // the module's channel i is ffmpeg's fromFfmpeg[i]
  };
  const Case cases[] = {{44100, {700, 1900}, {0, 1}},
                        {22050, {1300}, {0, 0}},
                        {48000, {300, 500, 700, 60, 1100, 1300}, {2, 0, 1, 4, 5, 3}}};
  for (const Case& c : cases) {
    const size_t in = c.hz.size(), out = c.fromFfmpeg.size();
    SCOPED_TRACE(std::to_string(in) + " channels at " + std::to_string(c.rate));
    Bytes aac = audiofix::FfmpegAacTones(c.rate, c.hz, 0.5);
    std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
    ASSERT_GT(frames.size(), 10u);
    const std::vector<int16_t> judge = audiofix::FfmpegDecode(aac, "aac");
    ASSERT_EQ(frames.size() * 1024 * in, judge.size());
    RunInKernel([&] {
      KitCounts before = KitCountsNow();
      Decoded d = DecodeFrames(get_aac_dec_func_table(), frames, &frames[0]);
      EXPECT_EQ(0, d.failures);
      EXPECT_EQ((int)out, d.channels);
      EXPECT_EQ(c.rate, d.rate);
      ASSERT_EQ(judge.size() / in * out, d.pcm.size());
      int worst = 0;
      size_t worstAt = 0;
      for (size_t i = 0; i < d.pcm.size(); ++i) {
        const size_t at = i / out * in + (size_t)c.fromFfmpeg[i % out];
        const int diff = std::abs(d.pcm[i] - judge[at]);
        if (diff > worst) {
          worst = diff;
          worstAt = i;
        }
      }
      EXPECT_LE(worst, 1) << "sample " << worstAt / out << " channel " << worstAt % out;
      // The stream's channels can be told apart: each carries one of the
      // tones, no two the same one, so a channel out of place fails the
      // comparison.
      std::set<int> tones;
      for (size_t k = 0; k < out; ++k) {
        int best = 0;
        double share = 0;
        for (int hz : c.hz) {
          const double t = audiofix::ToneShare(d.pcm, (int)out, (int)k, c.rate, hz, 2048);
          if (t > share) {
            share = t;
            best = hz;
          }
        }
        EXPECT_GT(share, 0.9) << "channel " << k;
        tones.insert(best);
      }
      EXPECT_EQ(in, tones.size());
      ExpectNoLeaks(before);
    });
  }
}

TEST(AudioDecoderModule, AacSetsItselfUpFromTheFirstFrameAndRecoversFromABadOne) {
  Bytes aac = audiofix::FfmpegAacSine(48000, 2, 0.5, 500, 64);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    const audio_dec_func_table_t* t = get_aac_dec_func_table();
    EXPECT_STREQ("eAAC+ Decoder", t->text_info());
    codec_status_t st;
    t->module_open();
    void* h = t->open(&st);
    std::vector<int16_t> out(16384);
    // No header: the first frame sets the decoder up.
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)frames[0].size());
    t->frame(h, frames[0].data(), out.data(), &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    EXPECT_EQ(2, t->numchannels(h, &st));
    EXPECT_EQ(48000, t->samplingfrequency(h, &st));
    // A damaged frame fails with status 6; the next good one decodes.
    Bytes bad = frames[1];
    for (size_t i = 7; i < bad.size(); ++i) bad[i] = 0xFF;
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)bad.size());
    t->frame(h, bad.data(), out.data(), &st);
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    int good = 0;
    for (size_t i = 2; i < frames.size(); ++i) {
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)frames[i].size());
      t->frame(h, frames[i].data(), out.data(), &st);
      if (st == CODEC_SUCCESS && t->framesize(h, &st) == 1024) ++good;
    }
    EXPECT_GE(good, (int)frames.size() - 4);
    // Bytes that are no AAC header at all.
    const unsigned char junk[8] = {'A', 'D', 'I', 'X', 0, 0, 0, 0};
    t->property(h, CODEC_PROP_INPUT_BYTES, sizeof junk);
    EXPECT_EQ(-1, t->header(h, junk, &st));
    EXPECT_EQ(CODEC_FAILED, st);
    t->close(h, &st);
    t->module_close();
    ExpectNoLeaks(before);
  });
}

TEST(AudioDecoderModule, AacFramesOfAnObjectTypeItCannotDecodeAreRefusedEachTimeWithoutLeaking) {
  // ADTS frames whose profile says SSR: the set-up is refused on every one
  // (each attempt builds the library's filter bank before the refusal, so
  // a second attempt on the same decoder lost the first one's; the leak
  // checker at the end of the case sees it), and the stream's good frames
  // then decode on the same handle.
  Bytes aac = audiofix::FfmpegAacSine(44100, 1, 0.15, 1000);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
  ASSERT_GT(frames.size(), 4u);
  Bytes ssr = frames[0];
  ssr[2] = (unsigned char)((ssr[2] & 0x3F) | 0x80);
  RunInKernel([&] {
    KitCounts before = KitCountsNow();
    const audio_dec_func_table_t* t = get_aac_dec_func_table();
    codec_status_t st;
    t->module_open();
    void* h = t->open(&st);
    std::vector<int16_t> out(16384);
    for (int i = 0; i < 3; ++i) {
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)ssr.size());
      EXPECT_EQ(0, t->frame(h, ssr.data(), out.data(), &st));
      EXPECT_EQ(CODEC_FAILED, st);
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)ssr.size());
      EXPECT_EQ(-1, t->header(h, ssr.data(), &st));
      EXPECT_EQ(CODEC_FAILED, st);
    }
    int good = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)frames[i].size());
      t->frame(h, frames[i].data(), out.data(), &st);
      if (st == CODEC_SUCCESS && t->framesize(h, &st) == 1024) ++good;
    }
    EXPECT_GE(good, (int)frames.size() - 3);
    EXPECT_EQ(44100, t->samplingfrequency(h, &st));
    t->close(h, &st);
    t->module_close();
    ExpectNoLeaks(before);
  });
}

TEST(AudioDecoderModule, AacFrameWhosePcmWouldNotFitTheOutputBufferIsRefusedUnwritten) {
  // The caller gives its output buffer's size (property 4) before each
  // frame; the decoder component's buffer is 16384 bytes. A frame of more
  // PCM than that (six channels of 1024 samples are 12288 bytes, of an
  // HE-AAC frame's 2048 samples 24576) is refused with nothing written,
  // where the first one once overran the buffer. Six channels fit 16384
  // bytes and two channels at 22050 Hz fit too, and decode.
  struct Case {
    int rate, channels, room;
    bool fits;
  };
  for (const Case& c : {Case{44100, 6, 8192, false}, Case{22050, 6, 12286, false},
                        Case{44100, 6, 16384, true}, Case{22050, 2, 16384, true}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate) + " into " +
                 std::to_string(c.room) + " bytes");
    Bytes aac = audiofix::FfmpegAacSine(c.rate, c.channels, 0.3, 1000);
    std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
    ASSERT_GT(frames.size(), 4u);
    RunInKernel([&] {
      KitCounts before = KitCountsNow();
      const audio_dec_func_table_t* t = get_aac_dec_func_table();
      codec_status_t st;
      t->module_open();
      void* h = t->open(&st);
      // The room given and a guard behind it, all marked.
      constexpr int16_t kMark = 0x5A5A;
      std::vector<int16_t> out(16384, kMark);
      int decoded = 0, refused = 0;
      for (const Bytes& f : frames) {
        t->property(h, CODEC_PROP_INPUT_BYTES, (int)f.size());
        t->property(h, CODEC_PROP_OUTPUT_SIZE, c.room);
        int used = t->frame(h, f.data(), out.data(), &st);
        if (st == CODEC_SUCCESS) {
          const int bytes = t->framesize(h, &st) * t->numchannels(h, &st) * 2;
          EXPECT_LE(bytes, c.room);
          if (bytes > 0) ++decoded;
        } else {
          ++refused;
          EXPECT_EQ(CODEC_FAILED, st);
          EXPECT_EQ((int)f.size(), used);  // the frame is passed over
          EXPECT_EQ(0, t->framesize(h, &st));
        }
      }
      if (c.fits) {
        EXPECT_GE(decoded, (int)frames.size() - 2);
      } else {
        EXPECT_EQ(0, decoded);
        EXPECT_GE(refused, (int)frames.size() - 1);
        EXPECT_EQ(std::vector<int16_t>(out.size(), kMark), out);
      }
      for (size_t i = (size_t)c.room / 2; i < out.size(); ++i) ASSERT_EQ(kMark, out[i]) << i;
      t->close(h, &st);
      t->module_close();
      ExpectNoLeaks(before);
    });
  }
}

// A canonical 44-byte RIFF header for the ADPCM module.
Bytes WavHeader(int channels, int rate, int blockAlign) {
  Bytes h(44, 0);
  std::memcpy(h.data(), "RIFF", 4);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  h[16] = 16;
  h[20] = 17;
  h[22] = (unsigned char)channels;
  h[24] = rate & 0xFF;
  h[25] = (rate >> 8) & 0xFF;
  h[32] = blockAlign & 0xFF;
  h[33] = (blockAlign >> 8) & 0xFF;
  h[34] = 4;
  std::memcpy(h.data() + 36, "data", 4);
  return h;
}

struct NibbleCase {
  unsigned char byte;     // two nibbles, low first
  int16_t first, second;  // the samples they give from predictor 0 at step 16 (index 8)
};

TEST(AudioDecoderModule, AdpcmNibblesFollowTheImaSteps) {
  const NibbleCase cases[] = {
      {0x00, 2, 3},      // +16/8, then the step falls to 14: +14/8
      {0x0F, -30, -26},  // -(2+16+8+4), then step 34 (index 16): +34/8
      {0x07, 30, 34},    // the mirror image
      {0x08, -2, -1},    // the sign bit alone, then +14/8
  };
  RunInKernel([&] {
    const audio_dec_func_table_t* t = get_adpcm_dec_func_table();
    codec_status_t st;
    for (const NibbleCase& c : cases) {
      void* h = t->open(&st);
      Bytes hdr = WavHeader(1, 8000, 256);
      t->header(h, hdr.data(), &st);
      const unsigned char block[5] = {0, 0, 8, 0, c.byte};  // predictor 0, index 8
      t->property(h, CODEC_PROP_INPUT_BYTES, sizeof block);
      int16_t out[8] = {};
      EXPECT_EQ(5, t->frame(h, block, out, &st));
      EXPECT_EQ(3, t->framesize(h, &st));
      EXPECT_EQ(0, out[0]);
      EXPECT_EQ(c.first, out[1]) << (int)c.byte;
      EXPECT_EQ(c.second, out[2]) << (int)c.byte;
      t->close(h, &st);
    }
  });
}

TEST(AudioDecoderModule, AdpcmStereoBlockGivesHeaderSamplesThenEightPerGroup) {
  RunInKernel([] {
    const audio_dec_func_table_t* t = get_adpcm_dec_func_table();
    codec_status_t st;
    void* h = t->open(&st);
    Bytes hdr = WavHeader(2, 44100, 2048);
    t->header(h, hdr.data(), &st);
    EXPECT_EQ(2, t->numchannels(h, &st));
    EXPECT_EQ(44100, t->samplingfrequency(h, &st));
    // Two blocks: left predictor 100, right -100, all nibbles 0.
    Bytes blocks(4096, 0);
    for (int b = 0; b < 2; ++b) {
      blocks[b * 2048 + 0] = 100;
      blocks[b * 2048 + 4] = 0x9C;  // -100
      blocks[b * 2048 + 5] = 0xFF;
    }
    std::vector<int16_t> out(20000);
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)blocks.size());
    EXPECT_EQ(4096, t->frame(h, blocks.data(), out.data(), &st));
    // Each block: 1 header sample + (2048 - 8) / 8 groups of 8 a channel.
    EXPECT_EQ(2 * (1 + 255 * 8), t->framesize(h, &st));
    EXPECT_EQ(100, out[0]);
    EXPECT_EQ(-100, out[1]);
    EXPECT_EQ(100, out[2]);  // a nibble 0 at step 7 adds 7 / 8, nothing
    // The second block starts again from its own header.
    EXPECT_EQ(100, out[2 * (1 + 255 * 8)]);
    EXPECT_EQ(-100, out[2 * (1 + 255 * 8) + 1]);
    t->close(h, &st);
  });
}

TEST(AudioDecoderModule, AdpcmMatchesSoxBitForBit) {
  Bytes wav = audiofix::SoxSine("wav", 8000, 1, 0.5, 440, "-e ima-adpcm");
  std::vector<int16_t> ref = audiofix::SoxDecode(wav, "wav");
  ASSERT_GT(wav.size(), 60u);
  // The data chunk of sox's file and its block alignment.
  size_t pos = 12, data = 0, dataLen = 0;
  int align = 0;
  while (pos + 8 <= wav.size()) {
    size_t len = wav[pos + 4] | wav[pos + 5] << 8 | wav[pos + 6] << 16 | (size_t)wav[pos + 7] << 24;
    if (std::memcmp(&wav[pos], "fmt ", 4) == 0) align = wav[pos + 20] | wav[pos + 21] << 8;
    if (std::memcmp(&wav[pos], "data", 4) == 0) {
      data = pos + 8;
      dataLen = len;
      break;
    }
    pos += 8 + len + (len & 1);
  }
  ASSERT_NE(0u, data);
  RunInKernel([&] {
    const audio_dec_func_table_t* t = get_adpcm_dec_func_table();
    codec_status_t st;
    void* h = t->open(&st);
    Bytes hdr = WavHeader(1, 8000, align);
    t->header(h, hdr.data(), &st);
    std::vector<int16_t> pcm, out(8192);
    for (size_t off = 0; off < dataLen; off += align) {
      int n = (int)std::min<size_t>(align, dataLen - off);
      t->property(h, CODEC_PROP_INPUT_BYTES, n);
      t->frame(h, &wav[data + off], out.data(), &st);
      pcm.insert(pcm.end(), out.begin(), out.begin() + t->framesize(h, &st));
    }
    ASSERT_GE(pcm.size(), ref.size());
    pcm.resize(ref.size());
    EXPECT_EQ(ref, pcm);
    t->close(h, &st);
  });
}

TEST(AudioDecoderModule, RealAudioRefusesAndAmrEncoderOnlyCopiesAt8000Hz) {
  RunInKernel([] {
    codec_status_t st = 0;
    const audio_dec_func_table_t* ra = get_ra8_dec_func_table();
    EXPECT_STREQ("Real Networks audio decoder", ra->text_info());
    EXPECT_EQ(nullptr, ra->open(&st));
    EXPECT_EQ(CODEC_FAILED, st);
    EXPECT_EQ(0, ra->property(nullptr, CODEC_PROP_INPUT_BYTES, 10));

    const audio_enc_func_table_t* amr = get_amr_enc_func_table();
    EXPECT_STREQ("AMR-NB Encoder", amr->text_info());
    EXPECT_EQ(nullptr, amr->open(16000, 1, 12200, 0, 0, &st));
    EXPECT_EQ(CODEC_UNSUPPORTED_RATE, st);
    void* h = amr->open(8000, 1, 12200, 0, 0, &st);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(160, amr->framesize(h, &st));
    EXPECT_EQ(32, amr->maxbytes(h, &st));
    int16_t pcm[128];
    for (int i = 0; i < 128; ++i) pcm[i] = (int16_t)(i * 257);
    unsigned char out[300] = {};
    EXPECT_EQ(256, amr->frame(h, pcm, out, &st));
    EXPECT_EQ(0, std::memcmp(out, pcm, 256));
    EXPECT_EQ(0, out[256]);
  });
}

// Every kit-backed module refuses a null handle with status 6.
TEST(AudioDecoderModule, NullHandlesAreInvalid) {
  RunInKernel([] {
    for (const audio_dec_func_table_t* t : {get_mp3_dec_func_table(), get_aac_dec_func_table()}) {
      codec_status_t st = 0;
      int16_t out[4];
      const unsigned char in[4] = {};
      t->frame(nullptr, in, out, &st);
      EXPECT_EQ(CODEC_INVALID_HANDLE, st) << t->text_info();
      st = 0;
      t->framesize(nullptr, &st);
      EXPECT_EQ(CODEC_INVALID_HANDLE, st);
      st = 0;
      t->close(nullptr, &st);
      EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    }
  });
}

}  // namespace
