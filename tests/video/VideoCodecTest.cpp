// Tests of the video decoder and encoder modules: clips made by ffmpeg are
// decoded frame by frame and compared with ffmpeg's own decode of the same
// clip; coded streams are decoded back by ffmpeg and compared with the
// source pictures; instance limits, the truncated input, the stream
// header in front of the first frame, the level codes and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "HostTools.h"
#include "OMX_OSAL.h"
#include "video_codec_module.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int kW = 176, kH = 144, kFrames = 10;
constexpr size_t kPicture = size_t(kW) * kH * 3 / 2;

// Runs ffmpeg with `args` (output last) and returns the output file.
Bytes Ffmpeg(const hosttools::TempDir& dir, std::vector<std::string> args, const std::string& out) {
  const std::string path = hosttools::FindTool("ffmpeg");
  if (path.empty()) {
    ADD_FAILURE() << hosttools::MissingTool("ffmpeg");
    return {};
  }
  std::vector<std::string> argv = {path, "-v", "error", "-nostdin", "-y"};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(dir.Path(out));
  const hosttools::CmdResult r = hosttools::RunArgs(argv);
  if (r.status != 0) ADD_FAILURE() << "ffmpeg failed: " << r.out;
  return hosttools::ReadHostFile(dir.Path(out));
}

// A clip of the test pattern, coded by ffmpeg (elementary stream).
Bytes MakeClip(const hosttools::TempDir& dir, const std::string& codec, const std::string& format,
               const std::string& out) {
  std::vector<std::string> a = {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=15", "-frames:v",
                                std::to_string(kFrames), "-pix_fmt", "yuv420p", "-c:v", codec};
  if (codec == "libx264") {
    for (const char* s : {"-profile:v", "baseline", "-bf", "0", "-g", "5", "-x264-params", "aud=1"})
      a.push_back(s);
  } else {
    for (const char* s : {"-g", "5", "-bf", "0"}) a.push_back(s);
  }
  a.push_back("-f");
  a.push_back(format);
  return Ffmpeg(dir, a, out);
}

// ffmpeg's decode of `clip` as semi-planar 4:2:0 frames.
Bytes Reference(const hosttools::TempDir& dir, const std::string& clip) {
  return Ffmpeg(dir, {"-i", dir.Path(clip), "-f", "rawvideo", "-pix_fmt", "nv12"}, "ref.yuv");
}

// Cuts an elementary stream in front of every 00 00 xx yy for which
// `match(xx, yy)` holds (with a zero byte before it kept with the code).
template <typename Match>
std::vector<Bytes> Cut(const Bytes& s, Match match) {
  std::vector<Bytes> pieces;
  size_t start = 0;
  for (size_t i = 1; i + 3 < s.size(); ++i) {
    if (s[i] != 0 || s[i + 1] != 0 || !match(s[i + 2], s[i + 3])) continue;
    const size_t at = s[i - 1] == 0 ? i - 1 : i;
    if (at > start) {
      pieces.emplace_back(s.begin() + long(start), s.begin() + long(at));
      start = at;
    }
    i += 2;
  }
  pieces.emplace_back(s.begin() + long(start), s.end());
  return pieces;
}

struct DecodeCase {
  const char* name;
  const char* codec;
  const char* format;
  const video_dec_func_table_t* (*table)();
};

// Cuts a clip into the access units a container would hand over.
std::vector<Bytes> AccessUnits(const std::string& codec, const Bytes& clip) {
  if (codec == "mpeg4")  // each VOP; the stream headers come apart
    return Cut(clip, [](int c, int d) { return c == 1 && d == 0xB6; });
  if (codec == "h263")  // the picture start code's 22 bits
    return Cut(clip, [](int c, int) { return (c & 0xFC) == 0x80; });
  return Cut(clip, [](int c, int d) { return c == 1 && (d & 0x1F) == 9; });  // access unit delimiter
}

}  // namespace

class VideoDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(VideoDecode, FramesMatchTheReferenceDecode) {
  const DecodeCase c = GetParam();
  hosttools::TempDir dir("vdec");
  const std::string clipName = std::string("clip.") + c.format;
  const Bytes clip = MakeClip(dir, c.codec, c.format, clipName);
  const Bytes ref = Reference(dir, clipName);
  ASSERT_EQ(ref.size(), kPicture * kFrames);
  const std::vector<Bytes> units = AccessUnits(c.codec, clip);
  ASSERT_GE(units.size(), size_t(kFrames));
  RunInKernel([&] {
    const video_dec_func_table_t* t = c.table();
    for (int deblock = 0; deblock < (t == get_mpeg4_dec_func_table() ? 2 : 1); ++deblock) {
      SCOPED_TRACE(deblock ? "deblocking on" : "deblocking off");
      EXPECT_EQ(t->module_open(), 1);
      codec_status_t status = 9;
      void* d = t->dec_open(&status);
      ASSERT_NE(d, nullptr);
      ASSERT_EQ(status, CODEC_SUCCESS);
      if (deblock) EXPECT_EQ(t->property(d, VDEC_PROP_DEBLOCKING, 1), 1);
      int frame = 0;
      std::vector<const OMX_U8*> buffers;
      for (const Bytes& u : units) {
        OMX_U8* pic = nullptr;
        OMX_U32 w = 0, h = 0, key = 9;
        const int used = t->dec_frame(d, u.data(), OMX_U32(u.size()), &pic, &w, &h, &key, &status);
        EXPECT_EQ(used, int(u.size()));
        if (status == VCODEC_NO_PICTURE) {
          EXPECT_EQ(frame, 0) << "only the headers come without a picture";
          continue;
        }
        ASSERT_EQ(status, CODEC_SUCCESS) << "unit " << frame;
        ASSERT_EQ(w, OMX_U32(kW));
        ASSERT_EQ(h, OMX_U32(kH));
        EXPECT_EQ(key, frame % 5 == 0 ? 1u : 0u) << "frame " << frame;
        ASSERT_LT(frame, kFrames);
        EXPECT_EQ(0, std::memcmp(pic, ref.data() + kPicture * size_t(frame), kPicture)) << "frame " << frame;
        buffers.push_back(pic);
        ++frame;
      }
      EXPECT_EQ(frame, kFrames);
      if (deblock && buffers.size() >= 3) {
        // The post-processor's two output buffers are used in turn.
        EXPECT_NE(buffers[0], buffers[1]);
        EXPECT_EQ(buffers[0], buffers[2]);
      }
      if (t == get_h264_dec_func_table()) {
        // At the end of the stream nothing is held back.
        OMX_U8* pic = nullptr;
        OMX_U32 w = 0, h = 0, key = 0;
        t->dec_frame(d, nullptr, 0, &pic, &w, &h, &key, &status);
        EXPECT_EQ(status, VCODEC_NO_PICTURE);
      }
      t->dec_close(d, &status);
      EXPECT_EQ(status, CODEC_SUCCESS);
      EXPECT_EQ(t->module_close(), 0);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoDecode,
                         ::testing::Values(DecodeCase{"Mpeg4", "mpeg4", "m4v", get_mpeg4_dec_func_table},
                                           DecodeCase{"H263", "h263", "h263", get_h263_dec_func_table},
                                           DecodeCase{"H264", "libx264", "h264", get_h264_dec_func_table}),
                         [](const auto& info) { return std::string(info.param.name); });
