// Tests of the video decoder component: clips decoded buffer by buffer to
// ffmpeg's own decode with sync flags on the intra frames; a clip larger
// than the ports raising the size change on both ports and failing on a
// too small output buffer; the admission test; module selection by role
// and port format with the RealVideo refusal; the query of supported
// levels; broken frames marked corrupt until twenty in a row stop the
// decoding; and the energy manager's scaling client.
#include <algorithm>
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXVideoDecoder.h"
#include "VideoClips.h"
#include "drvkit/DrvKit.h"

namespace {

using namespace videoclips;

struct Dec {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in = nullptr;
  OMX_BUFFERHEADERTYPE* out = nullptr;
};

OMX_ERRORTYPE SetRole(OMX_HANDLETYPE h, const char* role) {
  OMX_PARAM_COMPONENTROLETYPE r = {};
  r.nSize = sizeof r;
  std::strncpy(reinterpret_cast<char*>(r.cRole), role, sizeof r.cRole - 1);
  return OMX_SetParameter(h, OMX_IndexParamStandardComponentRole, &r);
}

// A decoder of `role` in Idle with one buffer a port.
Dec DecStart(CallbackLog* log, const char* role, OMX_U32 outSize = 38016) {
  Dec d;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetHandle(&d.h, const_cast<char*>("OMX.zoze.video_decoder"), log,
                                         log->Callbacks()));
  EXPECT_EQ(OMX_ErrorNone, SetRole(d.h, role));
  EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &d.in, 0, nullptr, 65536));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &d.out, 1, nullptr, outSize));
  return d;
}

void DecStop(Dec& d) {
  OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
  OMX_FreeBuffer(d.h, 0, d.in);
  OMX_FreeBuffer(d.h, 1, d.out);
  EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(d.h));
}

// One access unit through the component's buffer step.
OMX_ERRORTYPE DecRun(Dec& d, const Bytes& data) {
  std::memcpy(d.in->pBuffer, data.data(), data.size());
  d.in->nOffset = 0;
  d.in->nFilledLen = OMX_U32(data.size());
  d.in->nFlags = 0;
  d.out->nFlags = 0;
  d.out->nFilledLen = 0;
  return SVXVideoDecoderProcessBuffer(d.h, d.in, d.out);
}

OMX_PARAM_PORTDEFINITIONTYPE PortDef(OMX_HANDLETYPE h, OMX_U32 port) {
  OMX_PARAM_PORTDEFINITIONTYPE def = {};
  def.nSize = sizeof def;
  def.nPortIndex = port;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
  return def;
}

size_t Count(const CallbackLog& log, const std::string& line) {
  return size_t(std::count(log.Lines().begin(), log.Lines().end(), line));
}

struct ClipCase {
  const char* name;
  const char* role;
  const char* codec;
  const char* format;
};

}  // namespace

class VideoDecoderClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(VideoDecoderClips, FramesMatchTheReferenceWithSyncOnIntra) {
  const ClipCase c = GetParam();
  hosttools::TempDir dir("vdcomp");
  const Clip clip = LoadClip(dir, c.codec, c.format);
  const Bytes& ref = clip.reference;
  ASSERT_EQ(ref.size(), kPicture * kFrames);
  const std::vector<Bytes>& units = clip.units;
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, c.role);
    int frame = 0;
    for (const Bytes& u : units) {
      ASSERT_EQ(OMX_ErrorNone, DecRun(d, u));
      EXPECT_EQ(d.in->nFilledLen, 0u);
      EXPECT_FALSE(d.out->nFlags & OMX_BUFFERFLAG_DATACORRUPT);
      if (d.out->nFilledLen == 0) continue;  // the stream headers
      ASSERT_EQ(d.out->nFilledLen, kPicture);
      ASSERT_LT(frame, kFrames);
      EXPECT_EQ(0, std::memcmp(d.out->pBuffer, ref.data() + kPicture * size_t(frame), kPicture))
          << frame;
      EXPECT_EQ((d.out->nFlags & OMX_BUFFERFLAG_SYNCFRAME) != 0, frame % 5 == 0) << frame;
      ++frame;
    }
    EXPECT_EQ(frame, kFrames);
    EXPECT_EQ(log.emptied.size(), units.size());
    EXPECT_EQ(log.filled.size(), units.size());
    // The clip has the ports' size: nothing changed.
    EXPECT_EQ(Count(log, "Event(3, 0, " + std::to_string(OMX_IndexParamPortDefinition) + ")"), 0u);
    DecStop(d);
  });
}

INSTANTIATE_TEST_SUITE_P(Roles, VideoDecoderClips,
                         ::testing::Values(ClipCase{"Mpeg4", "video_decoder.mpeg4", "mpeg4", "m4v"},
                                           ClipCase{"H263", "video_decoder.h263", "h263", "h263"},
                                           ClipCase{"Avc", "video_decoder.avc", "libx264", "h264"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 320 x 240 clip on 176 x 144 ports: both ports change (the output to
// stride 320, 115200 bytes) and the too small output buffer fails the
// frame; a buffer of the new size then takes it.
TEST(VideoDecoder, LargerClipChangesBothPortsAndNeedsABiggerBuffer) {
  hosttools::TempDir dir("vdcomp");
  const Bytes clip = MakeClip(dir, "libx264", "h264", "big.h264", "320x240");
  const std::vector<Bytes> units = AccessUnits("libx264", clip);
  ASSERT_GE(units.size(), 2u);
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, "video_decoder.avc");
    EXPECT_EQ(OMX_ErrorInsufficientResources, DecRun(d, units[0]));
    EXPECT_EQ(d.out->nFilledLen, 0u);
    const std::string changed = std::to_string(OMX_IndexParamPortDefinition) + ")";
    EXPECT_EQ(Count(log, "Event(3, 0, " + changed), 1u);
    EXPECT_EQ(Count(log, "Event(3, 1, " + changed), 1u);
    const OMX_PARAM_PORTDEFINITIONTYPE in = PortDef(d.h, 0), out = PortDef(d.h, 1);
    EXPECT_EQ(in.format.video.nFrameWidth, 320u);
    EXPECT_EQ(in.format.video.nFrameHeight, 240u);
    EXPECT_EQ(out.format.video.nStride, 320);
    EXPECT_EQ(out.format.video.nSliceHeight, 240u);
    EXPECT_EQ(out.nBufferSize, 115200u);
    OMX_BUFFERHEADERTYPE* big = nullptr;
    OMX_SendCommand(d.h, OMX_CommandPortDisable, 1, nullptr);
    OMX_FreeBuffer(d.h, 1, d.out);
    OMX_SendCommand(d.h, OMX_CommandPortEnable, 1, nullptr);
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(d.h, &big, 1, nullptr, 115200));
    d.out = big;
    EXPECT_EQ(OMX_ErrorNone, DecRun(d, units[1]));
    EXPECT_EQ(d.out->nFilledLen, 115200u);
    EXPECT_EQ(Count(log, "Event(3, 1, " + changed), 1u);  // no second change
    DecStop(d);
  });
}

// Port definitions and formats the component admits.
TEST(VideoDecoder, AdmissionTest) {
  struct Case {
    OMX_U32 port;
    OMX_VIDEO_CODINGTYPE coding;
    OMX_COLOR_FORMATTYPE colour;
    OMX_U32 w, h, fps;
    OMX_ERRORTYPE expect;
  } cases[] = {
      {0, OMX_VIDEO_CodingMPEG4, OMX_COLOR_FormatUnused, 352, 288, 0xF0000,
       OMX_ErrorNone},  // 101376 pixels
      {0, OMX_VIDEO_CodingMPEG4, OMX_COLOR_FormatUnused, 400, 300, 0xF0000, OMX_ErrorBadParameter},
      {0, OMX_VIDEO_CodingRV, OMX_COLOR_FormatUnused, 352, 288, 0xF0000, OMX_ErrorBadParameter},
      {0, OMX_VIDEO_CodingRV, OMX_COLOR_FormatUnused, 320, 240, 0xF0000, OMX_ErrorNone},
      {0, OMX_VIDEO_CodingMPEG2, OMX_COLOR_FormatUnused, 176, 144, 0xF0000, OMX_ErrorBadParameter},
      {0, OMX_VIDEO_CodingAVC, OMX_COLOR_FormatYUV420Planar, 176, 144, 0xF0000,
       OMX_ErrorBadParameter},
      {1, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYUV420Planar, 176, 144, 1966080, OMX_ErrorNone},
      {1, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatYUV420SemiPlanar, 176, 144, 31 << 16,
       OMX_ErrorBadParameter},
      {1, OMX_VIDEO_CodingUnused, OMX_COLOR_Format16bitRGB565, 176, 144, 0xF0000,
       OMX_ErrorBadParameter},
      {1, OMX_VIDEO_CodingAVC, OMX_COLOR_FormatYUV420Planar, 176, 144, 0xF0000,
       OMX_ErrorBadParameter},
  };
  for (const Case& c : cases) {
    OMX_VIDEO_PORTDEFINITIONTYPE v = {};
    v.eCompressionFormat = c.coding;
    v.eColorFormat = c.colour;
    v.nFrameWidth = c.w;
    v.nFrameHeight = c.h;
    v.xFramerate = c.fps;
    EXPECT_EQ(c.expect, SVXVideoDecoderCheckCodecSettings(&v, c.port == 1 ? OMX_TRUE : OMX_FALSE))
        << c.port << " " << c.coding << " " << c.w << "x" << c.h;
  }
}

// Roles and input formats select the module; RealVideo cannot be opened;
// the supported levels follow the codec; codec records need their codec.
TEST(VideoDecoder, ModulesLevelsAndRecords) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.video_decoder"), &log,
                                           log.Callbacks()));
    EXPECT_EQ(PortDef(h, 0).format.video.eCompressionFormat, OMX_VIDEO_CodingMPEG4);
    EXPECT_EQ(OMX_ErrorBadParameter, SetRole(h, "video_decoder.mpeg2"));
    EXPECT_EQ(SVX_VDEC_OPEN_FAILED, SetRole(h, "video_decoder.rv"));
    EXPECT_EQ(OMX_ErrorNone, SetRole(h, "video_decoder.avc"));
    EXPECT_EQ(PortDef(h, 0).format.video.eCompressionFormat, OMX_VIDEO_CodingAVC);
    auto levels = [&] {
      OMX_VIDEO_PARAM_PROFILELEVELTYPE pl = {sizeof pl, {}, 0, 0, 0, 0};
      OMX_U32 n = 0;
      while (OMX_GetParameter(h, OMX_IndexParamVideoProfileLevelQuerySupported, &pl) ==
             OMX_ErrorNone) {
        EXPECT_EQ(pl.eLevel, 1u << n);
        pl.nProfileIndex = ++n;
      }
      return n;
    };
    EXPECT_EQ(levels(), 9u);
    OMX_VIDEO_PARAM_PORTFORMATTYPE f = {
        sizeof f, {}, 0, 0, OMX_VIDEO_CodingH263, OMX_COLOR_FormatUnused, 0xF0000};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(PortDef(h, 0).format.video.eCompressionFormat, OMX_VIDEO_CodingH263);
    EXPECT_EQ(levels(), 8u);
    // The output formats offered, and the end of the list.
    OMX_VIDEO_PARAM_PORTFORMATTYPE q = {
        sizeof q, {}, 1, 1, OMX_VIDEO_CodingUnused, OMX_COLOR_FormatUnused, 0};
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &q));
    EXPECT_EQ(q.eColorFormat, OMX_COLOR_FormatYUV420SemiPlanar);
    q.nIndex = 2;
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &q));
    // A codec record of another codec than the input's.
    OMX_VIDEO_PARAM_AVCTYPE avc = {};
    avc.nSize = sizeof avc;
    EXPECT_EQ(OMX_ErrorUnsupportedIndex, OMX_SetParameter(h, OMX_IndexParamVideoAvc, &avc));
    OMX_VIDEO_PARAM_H263TYPE h263 = {};
    h263.nSize = sizeof h263;
    h263.eLevel = 8;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoH263, &h263));
    h263.nPortIndex = 1;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(h, OMX_IndexParamVideoH263, &h263));
    OMX_PARAM_DEBLOCKINGTYPE db = {sizeof db, {}, 0, OMX_TRUE};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamCommonDeblocking, &db));
    db.bDeblocking = OMX_FALSE;
    EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamCommonDeblocking, &db));
    EXPECT_EQ(db.bDeblocking, OMX_TRUE);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

// Broken frames are marked corrupt and decoding goes on below twenty in a
// row; a good frame resets the count; the twentieth in a row stops the
// decoding and later buffers come back unprocessed.
TEST(VideoDecoder, TwentyBrokenFramesInARowStopDecoding) {
  hosttools::TempDir dir("vdcomp");
  const Bytes clip = MakeClip(dir, "mpeg4", "m4v", "clip.m4v");
  const std::vector<Bytes> units = AccessUnits("mpeg4", clip);
  ASSERT_GE(units.size(), 3u);
  // The stream headers again, where a picture is due: the decoder fails it.
  const Bytes broken = units[0];
  RunInKernel([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, "video_decoder.mpeg4");
    ASSERT_EQ(OMX_ErrorNone, DecRun(d, units[0]));
    ASSERT_EQ(OMX_ErrorNone, DecRun(d, units[1]));
    ASSERT_EQ(d.out->nFilledLen, kPicture);
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 19; ++i) {
        ASSERT_EQ(OMX_ErrorNone, DecRun(d, broken)) << round << " " << i;
        EXPECT_TRUE(d.out->nFlags & OMX_BUFFERFLAG_DATACORRUPT);
        EXPECT_EQ(d.out->nFilledLen, 0u);
      }
      if (round == 0) {
        ASSERT_EQ(OMX_ErrorNone, DecRun(d, units[2]));
        EXPECT_FALSE(d.out->nFlags & OMX_BUFFERFLAG_DATACORRUPT);
      }
    }
    EXPECT_EQ(OMX_ErrorInvalidState, DecRun(d, broken));
    EXPECT_EQ(OMX_ErrorNone, DecRun(d, units[3]));
    EXPECT_EQ(d.out->nFilledLen, 0u);
    EXPECT_EQ(d.in->nFilledLen, units[3].size());  // returned untouched
    // Loading a module again clears the stop.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, SetRole(d.h, "video_decoder.avc"));
    EXPECT_EQ(OMX_ErrorNone, SVXVideoDecoderCodecChange(d.h, OMX_VIDEO_CodingAVC));
    EXPECT_EQ(OMX_ErrorNone, SVXVideoDecoderCodecChange(d.h, OMX_VIDEO_CodingMPEG4));
    EXPECT_EQ(OMX_ErrorNone, DecRun(d, units[0]));
    EXPECT_EQ(OMX_ErrorNone, DecRun(d, units[1]));
    EXPECT_EQ(d.out->nFilledLen, kPicture);
    DecStop(d);
  });
}

// The energy manager: one client registered at the first creation; each
// creation and destruction sends its scaling request.
TEST(VideoDecoder, EnergyManagerClient) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    DrvKitSetVideoDvfs(true);
    DrvKitClearCalls();
    CallbackLog log;
    OMX_HANDLETYPE a = nullptr, b = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&a, const_cast<char*>("OMX.zoze.video_decoder"), &log,
                                           log.Callbacks()));
    ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&b, const_cast<char*>("OMX.zoze.video_decoder"), &log,
                                           log.Callbacks()));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(a));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(b));
    const std::vector<std::string> expect = {"em-register 1", "em-dvfs 1 1 9", "em-dvfs 1 1 9",
                                             "em-dvfs 1 0 5", "em-dvfs 1 0 5"};
    EXPECT_EQ(DrvKitCallsWith("em-"), expect);
    OMX_Deinit();
  });
}

// A WMV stream's first buffer is its sequence header: one that cannot be
// decoded stops the decoding and later buffers come back unprocessed; a
// good one sets the ports' size.
TEST(VideoDecoder, WmvHeaderOnceAndItsFailure) {
  RunInKernel([] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    Dec d = DecStart(&log, "video_decoder.wmv");
    Bytes bad(64, 0);  // metadata length 0
    EXPECT_EQ(OMX_ErrorInvalidState, DecRun(d, bad));
    EXPECT_EQ(d.in->nFilledLen, 0u);  // the header is consumed
    const Bytes frame(40, 0x55);
    EXPECT_EQ(OMX_ErrorNone, DecRun(d, frame));
    EXPECT_EQ(d.in->nFilledLen, frame.size());
    // Loaded again: a simple-profile record of 320 x 240.
    ASSERT_EQ(OMX_ErrorNone, SVXVideoDecoderCodecChange(d.h, OMX_VIDEO_CodingAVC));
    ASSERT_EQ(OMX_ErrorNone, SVXVideoDecoderCodecChange(d.h, OMX_VIDEO_CodingWMV));
    Bytes record(64, 0);
    const OMX_U8 seq[4] = {0x0F, 0xF1, 0x88, 0x01};
    const OMX_U32 n = 4, height = 240, width = 320;
    std::memcpy(&record[4], &n, 4);
    std::memcpy(&record[8], seq, 4);
    std::memcpy(&record[12], &height, 4);
    std::memcpy(&record[16], &width, 4);
    log.Clear();
    EXPECT_EQ(OMX_ErrorNone, DecRun(d, record));
    EXPECT_EQ(d.in->nFilledLen, 0u);
    EXPECT_EQ(PortDef(d.h, 0).format.video.nFrameWidth, 320u);
    EXPECT_EQ(PortDef(d.h, 1).nBufferSize, 115200u);
    const std::string changed = std::to_string(OMX_IndexParamPortDefinition) + ")";
    EXPECT_EQ(Count(log, "Event(3, 0, " + changed), 1u);
    EXPECT_EQ(Count(log, "Event(3, 1, " + changed), 1u);
    DecStop(d);
  });
}
