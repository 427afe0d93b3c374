// Tests of the AAC handler and the AAC parser module: ADTS streams of the
// encoder read frame by frame to their very end, the bit rate averaged
// over the frames, refused headers, proportional seeking onto the next
// whole frame; ADIF streams whose raw blocks the parser cuts exactly where
// the encoder ended them, with the header as decoder configuration and no
// seeking; and the writer's extensions.
#include <cstdio>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "codec_module.h"
#include "svx_aachandler.h"

namespace {

using audiofix::Bytes;

std::string AacLocator(const Bytes& b) {
  char text[128];
  std::snprintf(text, sizeof text, "buffer://clip %lu %u",
                (unsigned long)reinterpret_cast<uintptr_t>(b.data()), (unsigned)b.size());
  return text;
}

struct AdtsFields {
  int profile = 1;  // AAC LC
  int rateIndex = 4;
  int channels = 2;
  int layer = 0;
};

// An ADTS frame of `length` bytes (header included) with a zero payload.
Bytes AdtsFrame(size_t length, const AdtsFields& f = {}) {
  Bytes h(length, 0);
  h[0] = 0xFF;
  h[1] = (unsigned char)(0xF1 | f.layer << 1);
  h[2] = (unsigned char)(f.profile << 6 | f.rateIndex << 2 | f.channels >> 2);
  h[3] = (unsigned char)((f.channels & 3) << 6 | length >> 11);
  h[4] = (unsigned char)(length >> 3);
  h[5] = (unsigned char)((length & 7) << 5 | 0x1F);
  h[6] = 0xFC;
  return h;
}

std::vector<Bytes> AacReadAll(size_t limit = 5000) {
  std::vector<Bytes> got;
  frame_info_t f{};
  while (got.size() < limit) {
    if (svx_aachandler_getframe(&f) != 0 || f.end_of_stream) break;
    got.emplace_back(f.data, f.data + f.num_bytes);
  }
  return got;
}

TEST(AacHandler, AdtsStreamPlaysEveryFrameToTheEndWithItsClock) {
  Bytes aac = audiofix::FfmpegAacSine(22050, 1, 1.0, 440, 48);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    std::string loc = AacLocator(aac);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_aachandler_selectplay(loc.c_str(), &count, &table));
    ASSERT_EQ(1u, count);
    EXPECT_EQ(SVX_CODE_AAC, table[0]->subtype);
    EXPECT_EQ(22050u, table[0]->rate_or_height);
    EXPECT_EQ(1u, table[0]->channels_or_width);
    EXPECT_EQ(0u, table[0]->config_len);
    svx_aac_info_t info{};
    svx_aachandler_getinfo(&info);
    EXPECT_EQ(SVX_AAC_PROPERTY_SEEKABLE, info.property_flags);
    EXPECT_EQ(0u, info.flags);
    EXPECT_NEAR(1000.0, info.duration, 150.0);
    frame_info_t f{};
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_EQ(0, svx_aachandler_getframe(&f));
      ASSERT_EQ(0u, f.end_of_stream) << i;
      ASSERT_EQ(frames[i].size(), f.num_bytes) << i;
      EXPECT_EQ(0, std::memcmp(frames[i].data(), f.data, f.num_bytes)) << i;
      EXPECT_EQ(i * 1024 * 1000 / 22050, f.time_ms) << i;
      EXPECT_EQ(i, f.seq_num);
    }
    // The last frame, closed by the end of the file, came too.
    ASSERT_EQ(0, svx_aachandler_getframe(&f));
    EXPECT_EQ(1u, f.end_of_stream);
    EXPECT_EQ(0u, f.num_bytes);
    svx_aachandler_close();
  });
}

TEST(AacHandler, BitRateIsTheAverageOfTheFramesAndGivesTheDuration) {
  Bytes file;
  OMX_U64 sum = 0;
  for (size_t i = 0; i < 10; ++i) {
    size_t len = 100 + 10 * i;
    Bytes fr = AdtsFrame(len);
    file.insert(file.end(), fr.begin(), fr.end());
    sum += 44100ull * len / 128;
  }
  RunInKernel([&] {
    std::string loc = AacLocator(file);
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_aachandler_selectplay(loc.c_str(), nullptr, &table));
    OMX_U32 rate = (OMX_U32)(sum / 10);
    EXPECT_EQ(rate, table[0]->bitrate);
    svx_aac_info_t info{};
    svx_aachandler_getinfo(&info);
    EXPECT_EQ((OMX_U32)((OMX_U64)file.size() * 40 / (rate / 200)), info.duration);
    EXPECT_EQ(10u, AacReadAll().size());
    svx_aachandler_close();
  });
}

TEST(AacHandler, UnsupportedHeadersAreRefusedAsParsingErrors) {
  struct Case {
    const char* what;
    Bytes file;
  };
  AdtsFields main, surround, badRate, layer;
  main.profile = 0;
  surround.channels = 6;
  badRate.rateIndex = 13;
  layer.layer = 1;
  Bytes id3Only(64, 0);
  const unsigned char tag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0x7F, 0x7F};
  std::memcpy(id3Only.data(), tag, sizeof tag);
  std::vector<Case> cases = {{"main profile", AdtsFrame(200, main)},
                             {"5.1 channels", AdtsFrame(200, surround)},
                             {"rate index 13", AdtsFrame(200, badRate)},
                             {"layer 1", AdtsFrame(200, layer)},
                             {"no sync", Bytes(300, 0x11)},
                             {"a tag over the whole file", id3Only}};
  RunInKernel([&] {
    for (const Case& c : cases) {
      std::string loc = AacLocator(c.file);
      EXPECT_EQ(-1, svx_aachandler_selectplay(loc.c_str(), nullptr, nullptr)) << c.what;
      OMX_U32 flags = 0;
      SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a;
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v;
      EXPECT_EQ(0, svx_aachandler_getcontentsupportinfo(&flags, &a, &v));
      EXPECT_EQ(SVX_MP_CONTENT_FILE_PARSING_ERROR, flags) << c.what;
      svx_aachandler_close();
    }
    EXPECT_EQ(-1, svx_aachandler_selectplay("buffer://clip", nullptr, nullptr));
    svx_aac_info_t info{};
    svx_aachandler_getinfo(&info);
    EXPECT_EQ(SVX_MP_CONTENT_FILE_IO_ERROR, info.flags);
  });
}

TEST(AacHandler, SeekLandsOnTheFirstWholeFrameAfterTheProportionalByte) {
  Bytes aac = audiofix::FfmpegAacSine(44100, 2, 2.0, 1000, 128);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(aac);
  ASSERT_GT(frames.size(), 40u);
  // An ID3 tag in front moves every position.
  Bytes file(30 + aac.size(), 0);
  const unsigned char tag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
  std::memcpy(file.data(), tag, sizeof tag);
  std::memcpy(file.data() + 30, aac.data(), aac.size());
  RunInKernel([&] {
    std::string loc = AacLocator(file);
    ASSERT_EQ(0, svx_aachandler_selectplay(loc.c_str(), nullptr, nullptr));
    svx_aac_info_t info{};
    svx_aachandler_getinfo(&info);
    OMX_U32 t = info.duration / 2;
    ASSERT_EQ(0, svx_aachandler_seek(t));
    size_t target = (size_t)((OMX_U64)aac.size() * t / info.duration), start = 0, k = 0;
    while (start < target) start += frames[k++].size();
    frame_info_t f{};
    ASSERT_EQ(0, svx_aachandler_getframe(&f));
    // The clock keeps the target in samples.
    EXPECT_EQ(t / 1000 * 1000 + (t % 1000) * 44100 / 1000 * 1000 / 44100, f.time_ms);
    ASSERT_EQ(frames[k].size(), f.num_bytes);
    EXPECT_EQ(0, std::memcmp(frames[k].data(), f.data, f.num_bytes));
    svx_aachandler_close();
  });
}

TEST(AacHandler, AdifBlocksAreCutWhereTheEncoderEndedThemAndDoNotSeek) {
  for (int channels : {1, 2}) {
    Bytes adts = audiofix::FfmpegAacSine(32000, channels, 0.8, 500, 64);
    std::vector<Bytes> frames = audiofix::SplitAdtsFrames(adts);
    ASSERT_GT(frames.size(), 10u);
    size_t header = 0;
    Bytes adif = audiofix::AdifFromAdts(adts, 64000, &header);
    RunInKernel([&] {
      std::string loc = AacLocator(adif);
      stream_info_t** table = nullptr;
      ASSERT_EQ(0, svx_aachandler_selectplay(loc.c_str(), nullptr, &table));
      EXPECT_EQ((OMX_U32)channels, table[0]->channels_or_width);
      EXPECT_EQ(32000u, table[0]->rate_or_height);
      EXPECT_EQ(64000u, table[0]->bitrate);
      ASSERT_EQ(header, table[0]->config_len);
      EXPECT_EQ(0, std::memcmp(adif.data(), table[0]->config, header));
      svx_aac_info_t info{};
      svx_aachandler_getinfo(&info);
      EXPECT_EQ(0u, info.property_flags);
      EXPECT_EQ((OMX_U32)((adif.size()) * 40 / 320), info.duration);
      frame_info_t f{};
      for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(0, svx_aachandler_getframe(&f));
        EXPECT_EQ(frames[i].size() - 7, f.num_bytes) << channels << " " << i;
      }
      // No seek but to the start.
      EXPECT_EQ(0, svx_aachandler_seek(10000));
      std::vector<Bytes> rest = AacReadAll();
      ASSERT_EQ(frames.size() - 3, rest.size()) << channels;
      for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_EQ(0, std::memcmp(frames[i + 3].data() + 7, rest[i].data(), rest[i].size()));
      EXPECT_EQ(0, svx_aachandler_seek(0));
      ASSERT_EQ(0, svx_aachandler_getframe(&f));
      EXPECT_EQ(0u, f.time_ms);
      EXPECT_EQ(frames[0].size() - 7, f.num_bytes);
      svx_aachandler_close();
    });
  }
}

TEST(AacParser, FindsTheHeaderAndReportsTheStreamOnceItIsKnown) {
  Bytes adts = audiofix::FfmpegAacSine(48000, 2, 0.3, 440, 96);
  size_t header = 0;
  Bytes adif = audiofix::AdifFromAdts(adts, 96000, &header);
  std::vector<Bytes> frames = audiofix::SplitAdtsFrames(adts);
  RunInKernel([&] {
    const audio_dec_func_table_t* t = get_aac_parse_dec_func_table();
    EXPECT_STREQ("MPEG4 AAC LC Decoder", t->text_info());
    t->module_open();
    codec_status_t st = 0;
    void* h = t->open(&st);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(1536, t->maxbytes(h, &st));
    t->numchannels(h, &st);
    EXPECT_EQ(CODEC_FAILED, st);  // not known before the header
    // The first frame call finds the header itself and skips it.
    t->property(h, CODEC_PROP_INPUT_BYTES, (int)adif.size());
    std::vector<OMX_S16> pcm(2048);
    int used = t->frame(h, adif.data(), pcm.data(), &st);
    EXPECT_EQ(CODEC_SUCCESS, st);
    EXPECT_EQ((int)(header + frames[0].size() - 7), used);
    EXPECT_EQ(2, t->numchannels(h, &st));
    EXPECT_EQ(48000, t->samplingfrequency(h, &st));
    EXPECT_EQ(1536, t->maxbytes(h, &st));  // 2 x 768
    // Not a header.
    t->property(h, CODEC_PROP_INPUT_BYTES, 16);
    EXPECT_EQ(-1, t->header(h, frames[0].data(), &st));
    EXPECT_EQ(CODEC_FAILED, st);
    EXPECT_EQ(0, t->close(h, &st));
    int word = 0;
    EXPECT_EQ(-1, t->close(&word, &st));  // no marker
    EXPECT_EQ(CODEC_INVALID_HANDLE, st);
    t->module_close();
  });
}

// A low-rate stereo stream: every raw block after the first gives 1024
// samples a channel at the stream's own rate, to the end of the data.
TEST(AacParser, ALowRateStreamDecodesEveryBlockAtItsOwnRate) {
  Bytes adts = audiofix::FfmpegAacSine(22050, 2, 0.5, 440, 64);
  size_t header = 0;
  Bytes adif = audiofix::AdifFromAdts(adts, 64000, &header);
  const size_t blocks = audiofix::SplitAdtsFrames(adts).size();
  ASSERT_GT(blocks, 4u);
  RunInKernel([&] {
    const audio_dec_func_table_t* t = get_aac_parse_dec_func_table();
    t->module_open();
    codec_status_t st = 0;
    void* h = t->open(&st);
    ASSERT_NE(nullptr, h);
    std::vector<OMX_S16> pcm(2048);
    size_t at = 0, decoded = 0;
    while (at < adif.size()) {
      t->property(h, CODEC_PROP_INPUT_BYTES, (int)(adif.size() - at));
      const int used = t->frame(h, adif.data() + at, pcm.data(), &st);
      ASSERT_EQ(CODEC_SUCCESS, st) << "block " << decoded;
      ASSERT_GT(used, 0);
      // The library's first block fills its delay line and gives nothing.
      if (decoded > 0) {
        EXPECT_EQ(1024, t->framesize(h, &st)) << "block " << decoded;
      }
      at += (size_t)used;
      ++decoded;
    }
    EXPECT_EQ(blocks, decoded);
    EXPECT_EQ(22050, t->samplingfrequency(h, &st));
    EXPECT_EQ(0, t->close(h, &st));
    t->module_close();
  });
}

TEST(AacHandler, WriterTakesAacAndAdtsNamesOnly) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    svx_record_request_t bad = {"/Media/a.mp3", {}, 0};
    EXPECT_EQ(-1, svx_aachandler_create(&bad));
    svx_record_request_t req = {"/Media/a.ADTS", {}, 0};
    ASSERT_EQ(0, svx_aachandler_create(&req));
    Bytes fr = AdtsFrame(120);
    frame_info_t f{};
    f.data = fr.data();
    f.num_bytes = (OMX_U32)fr.size();
    EXPECT_EQ(120, svx_aachandler_write_frame(&f));
    EXPECT_EQ(120, svx_aachandler_write_frame(&f));
    EXPECT_EQ(240u, svx_aachandler_getrecordsize());
    svx_aachandler_finish();
    Bytes got = gluetest::FileBytes("/Media/a.ADTS");
    ASSERT_EQ(240u, got.size());
    EXPECT_EQ(0, std::memcmp(got.data(), fr.data(), fr.size()));
  });
}

}  // namespace
