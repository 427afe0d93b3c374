// Tests of the AMR and WAV handlers: AMR frames by their table-of-contents
// bytes, the end at an invalid frame, durations and seeking by the frame
// walk, the AMR writer's header; WAV chunks before the samples, 20 ms
// reads with 8-bit samples widened, seeking by block alignment, refused
// formats, and the WAV writer judged by sox; the RealMedia handler's
// refusal of every file.
#include <cstdio>
#include <cstring>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "HostTools.h"
#include "chipkit/KitSerial.h"
#include "svx_amrhandler.h"
#include "svx_realhandler.h"
#include "svx_wavhandler.h"

namespace {

using audiofix::Bytes;

std::string AmrLocator(const Bytes& b) {
  char text[128];
  std::snprintf(text, sizeof text, "buffer://clip %lu %u",
                (unsigned long)reinterpret_cast<uintptr_t>(b.data()), (unsigned)b.size());
  return text;
}

// An AMR file: the magic line, then frames of the given table-of-contents
// bytes, each filled to its length.
Bytes AmrFile(const char* magic, const std::vector<unsigned char>& tocs, bool wide) {
  Bytes f(magic, magic + std::strlen(magic));
  for (unsigned char toc : tocs) {
    OMX_U32 len = wide ? AMRWB_getframelength(toc) : AMR_getframelength(toc);
    f.push_back(toc);
    for (OMX_U32 i = 1; i < len; ++i) f.push_back((unsigned char)(i * 3));
  }
  return f;
}

TEST(AmrHandler, NarrowBandPlaysUntilAFrameWithItsQualityBitClear) {
  // Two 12.2 kbit/s frames, then one without the quality bit.
  Bytes file = AmrFile("#!AMR\n", {0x3C, 0x3C}, false);
  file.push_back(0x38);
  file.resize(file.size() + 31, 0);
  RunInKernel([&] {
    std::string loc = AmrLocator(file);
    OMX_U32 count = 0;
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_amrhandler_selectplay(loc.c_str(), &count, &table));
    EXPECT_EQ(SVX_CODE_AMR, table[0]->subtype);
    EXPECT_EQ(12200u, table[0]->bitrate);
    EXPECT_EQ(8000u, table[0]->rate_or_height);
    svx_amr_info_t info;
    svx_amrhandler_getinfo(&info);
    EXPECT_EQ(40u, info.duration);
    frame_info_t f;
    for (OMX_U32 i = 0; i < 2; ++i) {
      svx_amrhandler_getframe(&f);
      EXPECT_EQ(32u, f.num_bytes);
      EXPECT_EQ(i * 20, f.time_ms);
      EXPECT_EQ(i, f.seq_num);
      EXPECT_EQ(1u, f.key_frame);
      EXPECT_EQ(0x3C, f.data[0]);
    }
    svx_amrhandler_getframe(&f);
    EXPECT_EQ(1u, f.end_of_stream);
    EXPECT_EQ(0u, f.num_bytes);
    svx_amrhandler_close();
  });
}

TEST(AmrHandler, WideBandSeekWalksFramesToTheTarget) {
  std::vector<unsigned char> tocs(120, 0x44);  // 23.85 kbit/s, 61 bytes
  Bytes file = AmrFile("#!AMR-WB\n", tocs, true);
  RunInKernel([&] {
    std::string loc = AmrLocator(file);
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_amrhandler_selectplay(loc.c_str(), nullptr, &table));
    EXPECT_EQ(SVX_CODE_AMRW, table[0]->subtype);
    EXPECT_EQ(16000u, table[0]->rate_or_height);
    EXPECT_EQ(0, svx_amrhandler_seek(1000));
    frame_info_t f;
    svx_amrhandler_getframe(&f);
    EXPECT_EQ(1000u, f.time_ms);  // after the 50th frame
    EXPECT_EQ(61u, f.num_bytes);
    // Beyond the end: positioned at the end, the clock at what was reached.
    EXPECT_EQ(0, svx_amrhandler_seek(5000));
    svx_amrhandler_getframe(&f);
    EXPECT_EQ(1u, f.end_of_stream);
    EXPECT_EQ(2400u, f.time_ms);
    svx_amrhandler_close();
  });
}

TEST(AmrHandler, EncoderFileAndWrongMagicLines) {
  Bytes amr = audiofix::SoxSine("amr-nb", 8000, 1, 0.5, 440);
  ASSERT_GT(amr.size(), 6u);
  Bytes bad = AmrFile("#!AMX\n", {0x3C}, false);
  RunInKernel([&] {
    std::string loc = AmrLocator(amr);
    ASSERT_EQ(0, svx_amrhandler_selectplay(loc.c_str(), nullptr, nullptr));
    svx_amr_info_t info;
    svx_amrhandler_getinfo(&info);
    EXPECT_EQ(500u, info.duration);  // 25 frames
    int frames = 0;
    frame_info_t f;
    do {
      svx_amrhandler_getframe(&f);
      if (!f.end_of_stream) ++frames;
    } while (!f.end_of_stream && frames < 1000);
    EXPECT_EQ(25, frames);
    svx_amrhandler_close();
    std::string badLoc = AmrLocator(bad);
    EXPECT_EQ(-1, svx_amrhandler_selectplay(badLoc.c_str(), nullptr, nullptr));
    OMX_U32 flags;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a;
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v;
    svx_amrhandler_getcontentsupportinfo(&flags, &a, &v);
    EXPECT_EQ(SVX_MP_CONTENT_FILE_PARSING_ERROR, flags);
  });
}

TEST(AmrHandler, WriterPutsTheMagicLineByExtension) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    svx_record_request_t bad = {"/Media/a.mp3", {}, 0};
    EXPECT_EQ(-1, svx_amrhandler_create(&bad));
    svx_record_request_t wb = {"/Media/a.awb", {}, 0};
    ASSERT_EQ(0, svx_amrhandler_create(&wb));
    unsigned char frame[61] = {0x44};
    frame_info_t f = {};
    f.data = frame;
    f.num_bytes = sizeof frame;
    EXPECT_EQ(61, svx_amrhandler_write_frame(&f));
    EXPECT_EQ(9u + 61, svx_amrhandler_getrecordsize());
    svx_amrhandler_finish();
    Bytes got = gluetest::FileBytes("/Media/a.awb");
    ASSERT_EQ(70u, got.size());
    EXPECT_EQ(0, std::memcmp(got.data(), "#!AMR-WB\n", 9));
    EXPECT_EQ(0x44, got[9]);
  });
}

// A WAV file with an optional LIST chunk before "fmt ".
Bytes WavFile(int tag, int channels, int rate, int bits, int align, const Bytes& data,
              bool list = false) {
  Bytes f;
  auto put = [&](const char* s) {
    for (int i = 0; i < 4; ++i) f.push_back((unsigned char)s[i]);
  };
  auto u32 = [&](OMX_U32 v) {
    for (int i = 0; i < 4; ++i) f.push_back((unsigned char)(v >> (8 * i)));
  };
  auto u16 = [&](OMX_U32 v) {
    f.push_back((unsigned char)v);
    f.push_back((unsigned char)(v >> 8));
  };
  put("RIFF");
  u32(0);
  put("WAVE");
  if (list) {
    put("LIST");
    u32(26);
    put("INFO");
    f.resize(f.size() + 22, 'x');
  }
  put("fmt ");
  u32(16);
  u16(tag);
  u16(channels);
  u32(rate);
  u32(rate * align);
  u16(align);
  u16(bits);
  put("data");
  u32((OMX_U32)data.size());
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

TEST(WavHandler, ChunksBeforeTheSamplesAndEightBitWidening) {
  Bytes samples(800);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (unsigned char)(0x80 + (i % 5));
  Bytes file = WavFile(1, 1, 8000, 8, 1, samples, true);
  RunInKernel([&] {
    std::string loc = AmrLocator(file);
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_wavhandler_selectplay(loc.c_str(), nullptr, &table));
    EXPECT_EQ(12u + 34 + 24 + 8, svx_wavhandler_header_bytes());
    EXPECT_EQ(SVX_CODE_PCM, table[0]->subtype);
    EXPECT_EQ(64000u, table[0]->bitrate);
    EXPECT_EQ(44u, table[0]->config_len);
    svx_wav_info_t info;
    svx_wavhandler_getinfo(&info);
    EXPECT_EQ(100u, info.duration);
    frame_info_t f;
    svx_wavhandler_getframe(&f);
    ASSERT_EQ(320u, f.num_bytes);  // 160 bytes of 20 ms, widened
    const OMX_S16* pcm = reinterpret_cast<const OMX_S16*>(f.data);
    EXPECT_EQ(0, pcm[0]);  // 0x80 is the middle
    EXPECT_EQ(256, pcm[1]);
    EXPECT_EQ(1024, pcm[4]);
    EXPECT_EQ(0u, f.time_ms);
    svx_wavhandler_getframe(&f);
    EXPECT_EQ(20u, f.time_ms);
    EXPECT_EQ(1u, f.seq_num);
    svx_wavhandler_close();
  });
}

TEST(WavHandler, SeekRoundsUpToTheBlockAlignment) {
  Bytes samples(176400, 0);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (unsigned char)(i / 4);
  Bytes file = WavFile(1, 2, 44100, 16, 4, samples);
  RunInKernel([&] {
    std::string loc = AmrLocator(file);
    ASSERT_EQ(0, svx_wavhandler_selectplay(loc.c_str(), nullptr, nullptr));
    EXPECT_EQ(0, svx_wavhandler_seek(1));  // 176.4 bytes: 176
    frame_info_t f;
    svx_wavhandler_getframe(&f);
    EXPECT_EQ(3528u, f.num_bytes);  // 20 ms
    EXPECT_EQ(176 / 4, f.data[0]);
    EXPECT_EQ(0u, f.seq_num);
    EXPECT_EQ(0u, f.time_ms);  // 176 bytes in: 0 ms
    svx_wavhandler_close();
  });
}

// A recording cut short keeps the data size 0 of its first header: seeking
// still goes by time into the samples that follow, and past the end of the
// file it ends there.
TEST(WavHandler, SeekGoesByTimeWhateverTheHeaderSaysOfTheDataSize) {
  Bytes samples(4000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (unsigned char)(i / 8);
  Bytes file = WavFile(1, 1, 8000, 16, 2, samples);
  std::memset(&file[40], 0, 4);
  RunInKernel([&] {
    std::string loc = AmrLocator(file);
    ASSERT_EQ(0, svx_wavhandler_selectplay(loc.c_str(), nullptr, nullptr));
    EXPECT_EQ(0, svx_wavhandler_seek(50));  // 800 bytes in
    frame_info_t f;
    svx_wavhandler_getframe(&f);
    EXPECT_EQ(320u, f.num_bytes);
    EXPECT_EQ(800 / 8, f.data[0]);
    EXPECT_EQ(50u, f.time_ms);
    EXPECT_EQ(0, svx_wavhandler_seek(60000));
    svx_wavhandler_getframe(&f);
    EXPECT_EQ(1u, f.end_of_stream);
    svx_wavhandler_close();
  });
}

TEST(WavHandler, FormatsOutsideTheSupportedOnesAreRefused) {
  struct Case {
    const char* what;
    Bytes file;
    OMX_U32 flags;
  };
  std::vector<Case> cases = {
      {"six channels", WavFile(1, 6, 8000, 16, 12, Bytes(100)), 0x80},
      {"24-bit", WavFile(1, 2, 8000, 24, 6, Bytes(100)), 0x40},
      {"six channels of 24 bits", WavFile(1, 6, 8000, 24, 18, Bytes(100)), 0xC0},
      {"ADPCM of 8 bits in six channels", WavFile(17, 6, 8000, 8, 256, Bytes(100)), 0xC0},
      {"float", WavFile(3, 2, 8000, 32, 8, Bytes(100)), 0x4},
      {"ADPCM block too large", WavFile(17, 1, 8000, 4, 8192, Bytes(100)), 0x40},
      {"not RIFF", Bytes(64, 'x'), 0x4},
  };
  RunInKernel([&] {
    for (const Case& c : cases) {
      std::string loc = AmrLocator(c.file);
      EXPECT_EQ(-1, svx_wavhandler_selectplay(loc.c_str(), nullptr, nullptr)) << c.what;
      OMX_U32 flags;
      SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a;
      SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v;
      svx_wavhandler_getcontentsupportinfo(&flags, &a, &v);
      EXPECT_EQ(c.flags, flags) << c.what;
    }
  });
}

TEST(WavHandler, ImaAdpcmPassesWholeBlocksWithItsHeader) {
  Bytes wav = audiofix::SoxSine("wav", 8000, 1, 0.5, 440, "-e ima-adpcm");
  RunInKernel([&] {
    std::string loc = AmrLocator(wav);
    stream_info_t** table = nullptr;
    ASSERT_EQ(0, svx_wavhandler_selectplay(loc.c_str(), nullptr, &table));
    EXPECT_EQ(SVX_CODE_ADPC, table[0]->subtype);
    const OMX_U8* h = table[0]->config;
    EXPECT_EQ(0, std::memcmp(h, "RIFF", 4));
    EXPECT_EQ(17, h[20]);
    OMX_U32 align = h[32] | h[33] << 8;
    frame_info_t f;
    svx_wavhandler_getframe(&f);
    EXPECT_EQ(align, f.num_bytes);
    svx_wavhandler_close();
  });
}

TEST(WavHandler, WriterFileIsReadBySoxAndACancelledOneKeepsEmptySizes) {
  hosttools::TempDir dir("wavwriter");
  Bytes written, cancelled;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    OMX_AUDIO_PARAM_PCMMODETYPE fmt = {};
    fmt.nChannels = 1;
    fmt.nSamplingRate = 8000;
    svx_record_request_t bad = {"/Media/x.mp3", {}, 0};
    EXPECT_EQ(-1, svx_wavhandler_create(&bad, &fmt));
    svx_record_request_t req = {"/Media/rec.wav", {}, 0};
    ASSERT_EQ(0, svx_wavhandler_create(&req, &fmt));
    std::vector<OMX_S16> pcm(800);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = (OMX_S16)(i * 40 - 16000);
    frame_info_t f = {};
    f.data = reinterpret_cast<OMX_U8*>(pcm.data());
    f.num_bytes = 1600;
    EXPECT_EQ(0, svx_wavhandler_write_frame(&f));
    svx_wavhandler_finish(0);
    written = gluetest::FileBytes("/Media/rec.wav");
    svx_record_request_t req2 = {"/Media/cancel.wav", {}, 0};
    ASSERT_EQ(0, svx_wavhandler_create(&req2, &fmt));
    svx_wavhandler_write_frame(&f);
    svx_wavhandler_finish(1);
    cancelled = gluetest::FileBytes("/Media/cancel.wav");
  });
  ASSERT_EQ(44u + 1600, written.size());
  std::vector<int16_t> back = audiofix::SoxDecode(written, "wav");
  ASSERT_EQ(800u, back.size());
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ((int16_t)(i * 40 - 16000), back[i]) << i;
  ASSERT_EQ(44u + 1600, cancelled.size());
  EXPECT_EQ(0, cancelled[4] | cancelled[5] | cancelled[40] | cancelled[41]);
}

TEST(RealHandler, RefusesEveryFile) {
  Bytes file = WavFile(1, 1, 8000, 16, 2, Bytes(320));
  RunInKernel([&] {
    std::string loc = AmrLocator(file);
    OMX_U32 streams = 7;
    EXPECT_EQ(-1, svx_realhandler_selectplay(loc.c_str(), &streams, nullptr));
    EXPECT_EQ(0u, streams);
    frame_info_t f;
    EXPECT_EQ(-1, svx_realhandler_getframe(&f));
    EXPECT_EQ(-1, svx_realhandler_seek(0));
    EXPECT_EQ(-1, svx_realhandler_getprevkeyframe());
    OMX_U32 flags = 0;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a;
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v;
    std::memset(&a, 0xFF, sizeof a);
    std::memset(&v, 0xFF, sizeof v);
    EXPECT_EQ(0, svx_realhandler_getcontentsupportinfo(&flags, &a, &v));
    EXPECT_EQ(0x4u, flags);
    const SVX_MP_AUDIO_CONTENT_SUPPORT_INFO noAudio = {};
    const SVX_MP_VIDEO_CONTENT_SUPPORT_INFO noVideo = {};
    EXPECT_EQ(0, std::memcmp(&a, &noAudio, sizeof a));
    EXPECT_EQ(0, std::memcmp(&v, &noVideo, sizeof v));
    KitSerialClear();
    EXPECT_EQ(-1, svx_realhandler_getcontentsupportinfo(&flags, nullptr, &v));
    EXPECT_EQ(
        std::vector<std::string>{"svx_realhandler_getcontentsupportinfo invalid parameter\r\n"},
        KitSerialLines());
  });
}

}  // namespace
