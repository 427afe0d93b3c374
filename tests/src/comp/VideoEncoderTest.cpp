// Tests of the video encoder component, got from the core by its name:
// the test pattern coded frame by frame through the component in each of
// its roles and decoded back by ffmpeg close to the source, with sync
// flags on the intra frames and the decoder configuration in front of the
// stream; the input port's admission of sizes, strides and colours; the
// limit tables at SetParameter and at codec open; the running bit-rate,
// frame-rate and intra-frame changes; and the roles, formats and levels
// the component lists. A coded stream and a refused open leave no block,
// task or queue behind.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXVideoEncoder.h"
#include "VideoClips.h"

// Named, so that its helpers stay apart from those of the other files of
// this binary.
namespace venc_test {

using namespace videoclips;

template <typename T>
T Rec(OMX_U32 port) {
  T r{};
  r.nSize = sizeof r;
  r.nPortIndex = port;
  return r;
}

SVXVideoEncoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXVideoEncoderPrivate*>(SVXRootPriv(h));
}

OMX_ERRORTYPE SetRole(OMX_HANDLETYPE h, const char* role) {
  OMX_PARAM_COMPONENTROLETYPE r = {};
  r.nSize = sizeof r;
  std::strncpy(reinterpret_cast<char*>(r.cRole), role, sizeof r.cRole - 1);
  return OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &r);
}

OMX_PARAM_PORTDEFINITIONTYPE PortDef(OMX_HANDLETYPE h, OMX_U32 port) {
  auto def = Rec<OMX_PARAM_PORTDEFINITIONTYPE>(port);
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
  return def;
}

OMX_ERRORTYPE SetInput(OMX_HANDLETYPE h, OMX_U32 w, OMX_U32 ht, OMX_S32 stride,
                       OMX_COLOR_FORMATTYPE colour = OMX_COLOR_FormatYUV420Planar) {
  OMX_PARAM_PORTDEFINITIONTYPE def = PortDef(h, 0);
  def.format.video.nFrameWidth = w;
  def.format.video.nFrameHeight = ht;
  def.format.video.nStride = stride;
  def.format.video.eColorFormat = colour;
  return OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def);
}

// The output's coding, bit rate and frame rate (Q16).
OMX_ERRORTYPE SetOutput(OMX_HANDLETYPE h, OMX_VIDEO_CODINGTYPE c, OMX_U32 bitrate, OMX_U32 fps) {
  OMX_PARAM_PORTDEFINITIONTYPE def = PortDef(h, 1);
  def.format.video.eCompressionFormat = c;
  def.format.video.nBitrate = bitrate;
  def.format.video.xFramerate = fps;
  return OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def);
}

template <typename T>
OMX_ERRORTYPE SetLevel(OMX_HANDLETYPE h, OMX_INDEXTYPE index, OMX_U32 profile, OMX_U32 level,
                       OMX_U32 pFrames) {
  auto rec = Rec<T>(1);
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, index, &rec));
  rec.eProfile = profile;
  rec.eLevel = level;
  rec.nPFrames = pFrames;
  rec.nBFrames = 0;
  return OMX_SetParameter(h, index, &rec);
}

bool Has(const CallbackLog& log, const std::string& line) {
  return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
}

// An encoder in Idle with its buffers (two inputs, one output).
struct Enc {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in[2] = {};
  OMX_BUFFERHEADERTYPE* out = nullptr;

  void Idle(OMX_U32 inSize = 38016, OMX_U32 outSize = 65536) {
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    for (auto*& b : in) ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, inSize));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &out, 1, nullptr, outSize));
    KnSleep(50);
  }
  // One picture through the component's buffer step.
  void Run(const unsigned char* picture, OMX_U32 length, OMX_TICKS stamp, OMX_U32 flags = 0) {
    std::memcpy(in[0]->pBuffer, picture, length);
    in[0]->nOffset = 0;
    in[0]->nFilledLen = length;
    in[0]->nFlags = flags;
    in[0]->nTimeStamp = stamp;
    out->nFilledLen = 0;
    out->nFlags = 0;
    EXPECT_EQ(OMX_ErrorNone, SVXVideoEncoderProcessBuffer(h, in[0], out));
    EXPECT_EQ(in[0]->nFilledLen, 0u);
  }
  void Stop() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (auto* b : in)
      if (b != nullptr) OMX_FreeBuffer(h, 0, b);
    if (out != nullptr) OMX_FreeBuffer(h, 1, out);
    KnSleep(50);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

OMX_HANDLETYPE Get(CallbackLog* log) {
  OMX_HANDLETYPE h = nullptr;
  EXPECT_EQ(OMX_ErrorNone,
            OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.video_encoder"), log, log->Callbacks()));
  return h;
}

struct RoleCase {
  const char* name;
  const char* role;
  OMX_INDEXTYPE index;  // the coding's parameter record
  OMX_U32 profile, level;
  const char* format;  // ffmpeg's name of the elementary stream
  bool hasHeader;
};

void SetCodingLevel(OMX_HANDLETYPE h, const RoleCase& c, OMX_U32 pFrames) {
  OMX_ERRORTYPE err = OMX_ErrorNone;
  if (c.index == OMX_IndexParamVideoMpeg4)
    err = SetLevel<OMX_VIDEO_PARAM_MPEG4TYPE>(h, c.index, c.profile, c.level, pFrames);
  else if (c.index == OMX_IndexParamVideoH263)
    err = SetLevel<OMX_VIDEO_PARAM_H263TYPE>(h, c.index, c.profile, c.level, pFrames);
  else
    err = SetLevel<OMX_VIDEO_PARAM_AVCTYPE>(h, c.index, c.profile, c.level, pFrames);
  EXPECT_EQ(OMX_ErrorNone, err);
}

class VideoEncoderRoles : public ::testing::TestWithParam<RoleCase> {};

// Ten frames of the pattern coded in the role's coding decode back with
// ffmpeg close to the source; every fifth frame is intra and flagged
// sync, every buffer is one whole frame with the input's time stamp, the
// stream begins with the decoder configuration and the end of stream
// reaches the output.
TEST_P(VideoEncoderRoles, StreamDecodesBackToTheSource) {
  const RoleCase c = GetParam();
  hosttools::TempDir dir("vencomp");
  const Bytes src = SourcePictures(dir);
  ASSERT_EQ(src.size(), kPicture * kFrames);
  Bytes stream;
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    const KitCounts before = KitCountsNow();
    CallbackLog log;
    Enc e;
    e.h = Get(&log);
    ASSERT_EQ(OMX_ErrorNone, SetRole(e.h, c.role));
    SetCodingLevel(e.h, c, 4);
    auto rate = Rec<OMX_VIDEO_PARAM_BITRATETYPE>(1);
    rate.eControlRate = OMX_Video_ControlRateVariable;
    rate.nTargetBitrate = 384000;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(e.h, OMX_IndexParamVideoBitrate, &rate));
    e.Idle();
    ASSERT_TRUE(Priv(e.h)->bValidId);
    auto dci = Rec<OMX_PARAM_VIDEOCONFIGINFOZV>(1);
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(e.h, OMX_IndexParamVideoConfigInfo, &dci));
    EXPECT_EQ(dci.nLength > 0, c.hasHeader);
    const Bytes header(dci.pDCI, dci.pDCI + dci.nLength);
    for (int f = 0; f < kFrames; ++f) {
      const OMX_TICKS stamp = OMX_TICKS(f) * 66666;
      e.Run(src.data() + kPicture * size_t(f), OMX_U32(kPicture), stamp,
            f == kFrames - 1 ? OMX_BUFFERFLAG_EOS : 0);
      ASSERT_GT(e.out->nFilledLen, 0u) << f;
      EXPECT_EQ(e.out->nTimeStamp, stamp);
      EXPECT_TRUE(e.out->nFlags & OMX_BUFFERFLAG_ENDOFFRAME);
      EXPECT_EQ((e.out->nFlags & OMX_BUFFERFLAG_SYNCFRAME) != 0, f % 5 == 0) << f;
      EXPECT_EQ((e.out->nFlags & OMX_BUFFERFLAG_EOS) != 0, f == kFrames - 1) << f;
      if (f == 0 && !header.empty()) {
        ASSERT_GE(e.out->nFilledLen, header.size());
        EXPECT_EQ(0, std::memcmp(e.out->pBuffer, header.data(), header.size()));
      }
      stream.insert(stream.end(), e.out->pBuffer, e.out->pBuffer + e.out->nFilledLen);
    }
    EXPECT_EQ(log.emptied.size(), size_t(kFrames));
    EXPECT_EQ(log.filled.size(), size_t(kFrames));
    EXPECT_EQ(Priv(e.h)->nFrames, OMX_U32(kFrames));
    EXPECT_EQ(Priv(e.h)->nTotalBytes, stream.size());
    e.Stop();
    ExpectNoLeaks(before);
  });
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("coded"), stream));
  const Bytes back = Ffmpeg(
      dir, {"-f", c.format, "-i", dir.Path("coded"), "-f", "rawvideo", "-pix_fmt", "yuv420p"},
      "back.yuv");
  ASSERT_EQ(back.size(), src.size());
  for (int f = 0; f < kFrames; ++f)
    EXPECT_GT(LumaPsnr(back.data() + kPicture * size_t(f), src.data() + kPicture * size_t(f)), 28.0)
        << "frame " << f;
}

INSTANTIATE_TEST_SUITE_P(Roles, VideoEncoderRoles,
                         ::testing::Values(RoleCase{"Mpeg4", "video_encoder.mpeg4",
                                                    OMX_IndexParamVideoMpeg4, 1, 16, "m4v", true},
                                           RoleCase{"H263", "video_encoder.h263",
                                                    OMX_IndexParamVideoH263, 1, 8, "h263", false},
                                           RoleCase{"Avc", "video_encoder.avc",
                                                    OMX_IndexParamVideoAvc, 1, 16, "h264", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The input port's sizes, strides and colours, with the buffer sizes that
// follow on both ports.
TEST(VideoEncoder, InputAdmission) {
  struct Case {
    OMX_U32 w, h;
    OMX_S32 stride;
    OMX_COLOR_FORMATTYPE colour;
    OMX_ERRORTYPE expect;
    OMX_U32 inSize;
  } cases[] = {
      {100, 96, 100, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},  // 100 % 16
      {98, 96, 112, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},   // width % 4
      {100, 96, 112, OMX_COLOR_FormatYUV420Planar, OMX_ErrorNone, 16128},
      {96, 96, 96, OMX_COLOR_FormatYUV420Planar, OMX_ErrorNone, 13824},
      {120, 96, 120, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},  // 120 % 16
      {92, 96, 96, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},    // too narrow
      {96, 95, 96, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},    // odd height
      {96, 482, 96, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},   // too high
      {176, 144, -176, OMX_COLOR_FormatYUV420SemiPlanar, OMX_ErrorNone, 38016},
      {176, 144, 352, OMX_COLOR_FormatCbYCrY, OMX_ErrorNone, 50688},
      {176, 144, 264, OMX_COLOR_FormatYUV420PackedPlanar, OMX_ErrorNone, 38016},
      {176, 144, 8, OMX_COLOR_FormatYUV420Planar, OMX_ErrorBadParameter, 0},  // stride too short
      {176, 144, 176, OMX_COLOR_Format16bitRGB565, OMX_ErrorUnsupportedSetting, 0},
  };
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = Get(&log);
    for (const Case& c : cases) {
      EXPECT_EQ(c.expect, SetInput(h, c.w, c.h, c.stride, c.colour))
          << c.w << "x" << c.h << " stride " << c.stride;
      if (c.expect != OMX_ErrorNone) continue;
      const OMX_PARAM_PORTDEFINITIONTYPE in = PortDef(h, 0), out = PortDef(h, 1);
      EXPECT_EQ(in.nBufferSize, c.inSize) << c.w << "x" << c.h;
      EXPECT_EQ(in.format.video.nSliceHeight, c.h);
      EXPECT_EQ(out.format.video.nFrameWidth, c.w);
      EXPECT_EQ(out.format.video.nFrameHeight, c.h);
      // MPEG-4 simple level 1 codes at most 20480 bytes a frame.
      EXPECT_EQ(out.nBufferSize, std::min<OMX_U32>(c.w * c.h * 3 / 2, 20480));
    }
    // A new colour through the port format recomputes stride and size.
    ASSERT_EQ(OMX_ErrorNone, SetInput(h, 176, 144, 176));
    auto f = Rec<OMX_VIDEO_PARAM_PORTFORMATTYPE>(0);
    f.eColorFormat = OMX_COLOR_FormatYCbYCr;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(PortDef(h, 0).format.video.nStride, 352);
    EXPECT_EQ(PortDef(h, 0).nBufferSize, 50688u);
    f.eColorFormat = OMX_COLOR_Format24bitRGB888;
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

// A picture in each input colour is coded from its own layout: the codec
// is told the colour, so the picture decodes back close to the source.
TEST(VideoEncoder, EveryInputColourIsCodedFromItsLayout) {
  hosttools::TempDir dir("vencomp");
  const Bytes src = SourcePictures(dir);  // also dir's "src.yuv"
  struct Case {
    OMX_COLOR_FORMATTYPE colour;
    const char* pixFmt;  // ffmpeg's name of the layout
    OMX_S32 stride;
    OMX_U32 bytes;
  } cases[] = {
      {OMX_COLOR_FormatYUV420Planar, "yuv420p", kW, OMX_U32(kPicture)},
      {OMX_COLOR_FormatYUV420PackedPlanar, "yuv420p", kW * 3 / 2, OMX_U32(kPicture)},
      {OMX_COLOR_FormatYUV420SemiPlanar, "nv12", kW, OMX_U32(kPicture)},
      {OMX_COLOR_FormatYUV420PackedSemiPlanar, "nv12", kW * 3 / 2, OMX_U32(kPicture)},
      {OMX_COLOR_FormatYCbYCr, "yuyv422", kW * 2, OMX_U32(kW * kH * 2)},
      {OMX_COLOR_FormatCbYCrY, "uyvy422", kW * 2, OMX_U32(kW * kH * 2)},
  };
  for (const Case& c : cases) {
    const Bytes picture =
        Ffmpeg(dir,
               {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "176x144", "-i", dir.Path("src.yuv"),
                "-frames:v", "1", "-pix_fmt", c.pixFmt, "-f", "rawvideo"},
               std::string(c.pixFmt) + ".raw");
    ASSERT_EQ(picture.size(), c.bytes) << c.pixFmt;
    Bytes coded;
    RunInKernel([&] {
      ASSERT_EQ(OMX_ErrorNone, OMX_Init());
      CallbackLog log;
      Enc e;
      e.h = Get(&log);
      ASSERT_EQ(OMX_ErrorNone, SetInput(e.h, kW, kH, c.stride, c.colour));
      EXPECT_EQ(PortDef(e.h, 0).nBufferSize, c.bytes) << c.colour;
      e.Idle(c.bytes);
      ASSERT_TRUE(Priv(e.h)->bValidId);
      e.Run(picture.data(), c.bytes, 0);
      coded.assign(e.out->pBuffer, e.out->pBuffer + e.out->nFilledLen);
      e.Stop();
    });
    ASSERT_FALSE(coded.empty()) << c.colour;
    ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("one.m4v"), coded));
    const Bytes back = Ffmpeg(
        dir, {"-f", "m4v", "-i", dir.Path("one.m4v"), "-f", "rawvideo", "-pix_fmt", "yuv420p"},
        "one.yuv");
    ASSERT_EQ(back.size(), kPicture) << c.colour;
    EXPECT_GT(LumaPsnr(back.data(), src.data()), 28.0) << c.colour;
  }
}

// Profile and level pairs outside the tables are refused when set; sizes,
// frame rates and bit rates beyond the row are refused when the codec
// opens, with an error event and no codec.
TEST(VideoEncoder, LimitTables) {
  struct OpenCase {
    const char* what;
    OMX_VIDEO_CODINGTYPE coding;
    OMX_U32 level;
    OMX_U32 w, h;
    OMX_U32 fps;  // frames per second
    OMX_U32 bitrate;
    bool opens;
  } cases[] = {
      {"h263 level 10 qcif", OMX_VIDEO_CodingH263, 1, 176, 144, 15, 64000, true},
      {"h263 level 10 cif", OMX_VIDEO_CodingH263, 1, 352, 288, 15, 64000, false},
      {"h263 level 10 30 fps", OMX_VIDEO_CodingH263, 1, 176, 144, 30, 64000, false},
      {"h263 level 10 bit rate", OMX_VIDEO_CodingH263, 1, 176, 144, 15, 64001, false},
      {"h263 level 10 odd size", OMX_VIDEO_CodingH263, 1, 160, 128, 15, 64000, false},
      {"h263 level 50 cif", OMX_VIDEO_CodingH263, 32, 352, 288, 30, 64000, true},
      {"mpeg4 sl1 15 fps", OMX_VIDEO_CodingMPEG4, 4, 176, 144, 15, 64000, true},
      {"mpeg4 sl1 30 fps", OMX_VIDEO_CodingMPEG4, 4, 176, 144, 30, 64000, false},
      {"avc level 1 cif", OMX_VIDEO_CodingAVC, 1, 352, 288, 15, 64000, false},
  };
  for (const OpenCase& c : cases) {
    RunInKernel([&] {
      ASSERT_EQ(OMX_ErrorNone, OMX_Init());
      const KitCounts before = KitCountsNow();
      CallbackLog log;
      Enc e;
      e.h = Get(&log);
      ASSERT_EQ(OMX_ErrorNone, SetInput(e.h, c.w, c.h, OMX_S32(c.w)));
      ASSERT_EQ(OMX_ErrorNone, SetOutput(e.h, c.coding, c.bitrate, c.fps << 16));
      auto pl = Rec<OMX_VIDEO_PARAM_PROFILELEVELTYPE>(1);
      pl.eProfile = 1;
      pl.eLevel = c.level;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(e.h, OMX_IndexParamVideoProfileLevelCurrent, &pl));
      e.Idle(c.w * c.h * 3 / 2);
      EXPECT_EQ(bool(Priv(e.h)->bValidId), c.opens) << c.what;
      EXPECT_EQ(Has(log, "Error(BadParameter, 0)"), !c.opens) << c.what;
      if (!c.opens) {
        // Without a codec a frame gives an empty output and an error.
        log.Clear();
        const Bytes black(c.w * c.h * 3 / 2, 16);
        e.Run(black.data(), OMX_U32(black.size()), 0);
        EXPECT_EQ(e.out->nFilledLen, 0u);
        EXPECT_TRUE(Has(log, "Error(Undefined, 0)")) << c.what;
      }
      e.Stop();
      ExpectNoLeaks(before);
    });
  }
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = Get(&log);
    // Pairs outside the MPEG-4 table.
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              SetLevel<OMX_VIDEO_PARAM_MPEG4TYPE>(h, OMX_IndexParamVideoMpeg4, 1, 32, 14));
    EXPECT_EQ(OMX_ErrorUnsupportedSetting,
              SetLevel<OMX_VIDEO_PARAM_MPEG4TYPE>(h, OMX_IndexParamVideoMpeg4, 2, 1, 14));
    // H.263 level 50 is row 5: min(38016, 32768) bytes a frame.
    ASSERT_EQ(OMX_ErrorNone, SetOutput(h, OMX_VIDEO_CodingH263, 64000, 15 << 16));
    EXPECT_EQ(PortDef(h, 1).nBufferSize, 8192u);
    ASSERT_EQ(OMX_ErrorNone,
              SetLevel<OMX_VIDEO_PARAM_H263TYPE>(h, OMX_IndexParamVideoH263, 1, 32, 29));
    EXPECT_EQ(Priv(h)->nH263Row, 5u);
    EXPECT_EQ(PortDef(h, 1).nBufferSize, 32768u);
    EXPECT_EQ(Priv(h)->nMaxEncSize, 32768u);
    EXPECT_EQ(Priv(h)->nIntraPeriod, 30u);
    EXPECT_EQ(SVXVideoEncoderMaxBitrate(h), 4096000u);
    EXPECT_EQ(SVXVideoEncoderMaxFramerate(h), 30u);
    // Back to MPEG-4: its row 2 (simple, level 1) is still the current one.
    ASSERT_EQ(OMX_ErrorNone, SetOutput(h, OMX_VIDEO_CodingMPEG4, 64000, 15 << 16));
    EXPECT_EQ(PortDef(h, 1).nBufferSize, 20480u);
    EXPECT_EQ(SVXVideoEncoderMaxFramerate(h), 15u);  // 1485 * 256 / 25344
    EXPECT_EQ(OMX_ErrorUnsupportedSetting, SetOutput(h, OMX_VIDEO_CodingWMV, 64000, 15 << 16));
    EXPECT_EQ(OMX_ErrorBadParameter, SetOutput(h, OMX_VIDEO_CodingAVC, 0, 15 << 16));
    EXPECT_EQ(OMX_ErrorBadParameter, SetOutput(h, OMX_VIDEO_CodingAVC, 64000, 0));
    EXPECT_EQ(PortDef(h, 1).format.video.eCompressionFormat, OMX_VIDEO_CodingMPEG4);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

// Bit-rate, frame-rate and intra-frame requests while coding: an AVC bit
// rate and any frame rate restart the codec before the next frame, an
// MPEG-4 bit rate is handed to the open codec; an intra request makes the
// next frame a sync frame; values beyond the row are refused.
TEST(VideoEncoder, RunningChanges) {
  hosttools::TempDir dir("vencomp");
  const Bytes src = SourcePictures(dir);
  struct Case {
    const char* role;
    bool bitrateRestarts;
  } cases[] = {{"video_encoder.mpeg4", false}, {"video_encoder.avc", true}};
  for (const Case& c : cases) {
    RunInKernel([&] {
      ASSERT_EQ(OMX_ErrorNone, OMX_Init());
      CallbackLog log;
      Enc e;
      e.h = Get(&log);
      ASSERT_EQ(OMX_ErrorNone, SetRole(e.h, c.role));
      e.Idle();
      SVXVideoEncoderPrivate* p = Priv(e.h);
      ASSERT_TRUE(p->bValidId);
      int f = 0;
      auto next = [&] {
        e.Run(src.data() + kPicture * size_t(f % kFrames), OMX_U32(kPicture), 0);
        ++f;
        return (e.out->nFlags & OMX_BUFFERFLAG_SYNCFRAME) != 0;
      };
      EXPECT_TRUE(next());
      EXPECT_FALSE(next());

      auto br = Rec<OMX_VIDEO_CONFIG_BITRATETYPE>(1);
      br.nEncodeBitrate = 64001;  // above simple level 1 and AVC level 1
      EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetConfig(e.h, OMX_IndexConfigVideoBitrate, &br));
      br.nEncodeBitrate = 0;
      EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetConfig(e.h, OMX_IndexConfigVideoBitrate, &br));
      br.nEncodeBitrate = 32000;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(e.h, OMX_IndexConfigVideoBitrate, &br));
      EXPECT_TRUE(p->bBitrateChange);
      const void* codec = p->hCodec;
      const OMX_U32 framesBefore = p->nFrames;
      // A restarted codec begins with an intra frame.
      EXPECT_EQ(next(), c.bitrateRestarts) << c.role;
      EXPECT_FALSE(p->bBitrateChange);
      EXPECT_EQ(p->nFrames, framesBefore + 1);  // kept over a restart
      (void)codec;
      br = Rec<OMX_VIDEO_CONFIG_BITRATETYPE>(1);
      ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(e.h, OMX_IndexConfigVideoBitrate, &br));
      EXPECT_EQ(br.nEncodeBitrate, 32000u);
      EXPECT_EQ(PortDef(e.h, 1).format.video.nBitrate, 32000u);

      auto fr = Rec<OMX_CONFIG_FRAMERATETYPE>(1);
      fr.xEncodeFramerate = 30 << 16;  // above 15 frames per second
      EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetConfig(e.h, OMX_IndexConfigVideoFramerate, &fr));
      fr.xEncodeFramerate = 10 << 16;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(e.h, OMX_IndexConfigVideoFramerate, &fr));
      EXPECT_TRUE(p->bFramerateChange);
      EXPECT_TRUE(next());  // restarted
      EXPECT_FALSE(p->bFramerateChange);
      fr = Rec<OMX_CONFIG_FRAMERATETYPE>(1);
      ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(e.h, OMX_IndexConfigVideoFramerate, &fr));
      EXPECT_EQ(fr.xEncodeFramerate, OMX_U32(10 << 16));
      EXPECT_FALSE(next());

      auto vop = Rec<OMX_CONFIG_INTRAREFRESHVOPTYPE>(1);
      ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(e.h, OMX_IndexConfigVideoIntraVOPRefresh, &vop));
      EXPECT_FALSE(vop.IntraRefreshVOP);
      vop.IntraRefreshVOP = OMX_TRUE;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(e.h, OMX_IndexConfigVideoIntraVOPRefresh, &vop));
      vop.IntraRefreshVOP = OMX_FALSE;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(e.h, OMX_IndexConfigVideoIntraVOPRefresh, &vop));
      EXPECT_TRUE(vop.IntraRefreshVOP);
      EXPECT_TRUE(next());
      EXPECT_FALSE(next());

      // A short input is not coded.
      const size_t filled = log.filled.size();
      e.Run(src.data(), OMX_U32(kPicture - 1), 0);
      EXPECT_EQ(e.out->nFilledLen, 0u);
      EXPECT_EQ(log.filled.size(), filled + 1);

      // Parameters wait for Loaded.
      EXPECT_EQ(OMX_ErrorIncorrectStateOperation, SetOutput(e.h, OMX_VIDEO_CodingH263, 1, 1));
      e.Stop();
    });
  }
}

// A coded frame longer than the output buffer is cut to it, without the
// end-of-frame flag.
TEST(VideoEncoder, FrameLongerThanTheOutputBufferIsCut) {
  hosttools::TempDir dir("vencomp");
  const Bytes src = SourcePictures(dir);
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Enc e;
    e.h = Get(&log);
    e.Idle();
    e.out->nAllocLen = 64;  // the buffer is larger: only the limit shrinks
    e.Run(src.data(), OMX_U32(kPicture), 0);
    EXPECT_EQ(e.out->nFilledLen, 64u);
    EXPECT_FALSE(e.out->nFlags & OMX_BUFFERFLAG_ENDOFFRAME);
    EXPECT_TRUE(e.out->nFlags & OMX_BUFFERFLAG_SYNCFRAME);
    EXPECT_EQ(0, std::memcmp(e.out->pBuffer, Priv(e.h)->pEncOutput, 64));
    e.Stop();
  });
}

// Roles, formats and profile levels the component lists.
TEST(VideoEncoder, RolesFormatsAndLevels) {
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = Get(&log);
    OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
    OMX_U8 role[OMX_MAX_STRINGNAME_SIZE];
    const char* roles[] = {"video_encoder.mpeg4", "video_encoder.h263", "video_encoder.avc"};
    for (OMX_U32 i = 0; i < 3; ++i) {
      ASSERT_EQ(OMX_ErrorNone, comp->ComponentRoleEnum(h, role, i));
      EXPECT_STREQ(reinterpret_cast<char*>(role), roles[i]);
    }
    EXPECT_EQ(OMX_ErrorNoMore, comp->ComponentRoleEnum(h, role, 3));
    EXPECT_EQ(OMX_ErrorBadParameter, comp->ComponentRoleEnum(h, nullptr, 0));
    EXPECT_EQ(OMX_ErrorBadParameter, SetRole(h, "video_decoder.avc"));

    const OMX_COLOR_FORMATTYPE colours[] = {
        OMX_COLOR_FormatYUV420Planar,     OMX_COLOR_FormatYUV420PackedPlanar,
        OMX_COLOR_FormatYUV420SemiPlanar, OMX_COLOR_FormatYUV420PackedSemiPlanar,
        OMX_COLOR_FormatYCbYCr,           OMX_COLOR_FormatCbYCrY};
    auto f = Rec<OMX_VIDEO_PARAM_PORTFORMATTYPE>(0);
    for (OMX_U32 i = 0; i < 6; ++i) {
      f.nIndex = i;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f));
      EXPECT_EQ(f.eColorFormat, colours[i]);
    }
    f.nIndex = 6;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    f = Rec<OMX_VIDEO_PARAM_PORTFORMATTYPE>(1);
    f.nIndex = 2;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(f.eCompressionFormat, OMX_VIDEO_CodingAVC);
    EXPECT_EQ(f.xFramerate, 0xF0000u);
    f.nIndex = 3;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f));

    // The role picks the coding; the level list is that coding's table.
    ASSERT_EQ(OMX_ErrorNone, SetRole(h, "video_encoder.avc"));
    EXPECT_EQ(PortDef(h, 1).format.video.eCompressionFormat, OMX_VIDEO_CodingAVC);
    OMX_PARAM_COMPONENTROLETYPE r = {};
    r.nSize = sizeof r;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamStandardComponentRole, &r));
    EXPECT_STREQ(reinterpret_cast<char*>(r.cRole), "video_encoder.avc");
    auto pl = Rec<OMX_VIDEO_PARAM_PROFILELEVELTYPE>(1);
    pl.nProfileIndex = 8;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetParameter(h, OMX_IndexParamVideoProfileLevelQuerySupported, &pl));
    EXPECT_EQ(pl.eLevel, 256u);
    pl.nProfileIndex = 9;
    EXPECT_EQ(OMX_ErrorNoMore,
              OMX_GetParameter(h, OMX_IndexParamVideoProfileLevelQuerySupported, &pl));
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoProfileLevelCurrent, &pl));
    EXPECT_EQ(pl.eProfile, 1u);
    EXPECT_EQ(pl.eLevel, 1u);
    auto rate = Rec<OMX_VIDEO_PARAM_BITRATETYPE>(1);
    ASSERT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoBitrate, &rate));
    EXPECT_EQ(rate.eControlRate, OMX_Video_ControlRateConstant);
    EXPECT_EQ(rate.nTargetBitrate, 64000u);
    rate.nPortIndex = 0;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(h, OMX_IndexParamVideoBitrate, &rate));
    rate.nPortIndex = 1;
    rate.nTargetBitrate = 0;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamVideoBitrate, &rate));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

}  // namespace venc_test
