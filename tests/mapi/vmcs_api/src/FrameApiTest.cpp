// Tests of the frame API: ffmpeg clips decoded frame by frame to ffmpeg's
// own pictures and shown in their display region of the panel; the
// judgement of empty and corrupt pictures with the invalid-stream
// threshold; a picture size change that rebuilds the shared memory; the
// display region's mask, transform and rectangles; open, close and the
// calls without a decoder; MP3 and AAC (with its header in front of the
// first frame) decoded to the tone sox or ffmpeg encoded, AMR frames passed
// through the decoder unchanged; PCM frames played through the real
// renderer into the audio hardware model, across a pause that tears the
// renderer down; and AMR frames of three modes rendered to the voice
// processor exactly as the file holds them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AudioFixtures.h"
#include "BoardGlueTestSupport.h"
#include "Harness.h"
#include "MediaTest.h"
#include "PlatformTask.h"
#include "SVXAudioPlus.h"
#include "SVXDisplay.h"
#include "SVXFrameApi.h"
#include "VideoClips.h"
#include "audio/AudioHw.h"
#include "audio_api.h"
#include "dispman.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"
#include "vmcs.h"

namespace frameapi {

using namespace videoclips;

constexpr uint32_t kX = 32, kY = 40;  // the display region's origin on the panel
const SP_DISP_PARAM_T kRegion = {kX, kY, kW, kH, 1, SP_ROTATETYPE_0};

void RunWithDisplay(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    body();
  });
}

// The largest channel difference between the panel inside the region and
// the semi-planar picture (full-range conversion), and the lit pixels
// outside the region.
std::pair<int, int> ComparePanel(const unsigned char* frame) {
  int worst = 0, outside = 0;
  for (int y = 0; y < PANEL_HEIGHT; ++y)
    for (int x = 0; x < PANEL_WIDTH; ++x) {
      const uint16_t px = PanelPixel(x, y);
      const int fx = x - int(kX), fy = y - int(kY);
      if (fx < 0 || fx >= kW || fy < 0 || fy >= kH) {
        outside += px != 0;
        continue;
      }
      const int luma = frame[fy * kW + fx];
      const unsigned char* uv = frame + kW * kH + (fy / 2) * kW + (fx / 2) * 2;
      const double d = uv[0] - 128, e = uv[1] - 128;
      const int want[3] = {std::clamp(int(luma + 1.402 * e + 0.5), 0, 255),
                           std::clamp(int(luma - 0.344136 * d - 0.714136 * e + 0.5), 0, 255),
                           std::clamp(int(luma + 1.772 * d + 0.5), 0, 255)};
      const int got[3] = {(px >> 11) << 3, ((px >> 5) & 63) << 2, (px & 31) << 3};
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
    }
  return {worst, outside};
}

// ---- Video ------------------------------------------------------------------------------------

struct ClipCase {
  const char* name;
  SP_VIDEO_TYPE_T type;
  const char* codec;
  const char* format;
};

class FrameApiClips : public ::testing::TestWithParam<ClipCase> {};

// Every picture equals ffmpeg's; stream headers alone give no picture;
// the last picture shows in the region and nowhere else.
TEST_P(FrameApiClips, FramesDecodeToTheReferenceAndShowInTheRegion) {
  const ClipCase c = GetParam();
  hosttools::TempDir dir("frameapi");
  const Clip clip = LoadClip(dir, c.codec, c.format);
  ASSERT_EQ(clip.reference.size(), kPicture * kFrames);
  RunWithDisplay([&] {
    const SP_VIDEO_PARAM_T vp = {c.type, kW, kH};
    TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_VideoDecode_Open(&vp, &kRegion)));
    std::vector<unsigned char> picture(kPicture);
    int frame = 0;
    for (const Bytes& u : clip.units) {
      uint32_t consumed = 0;
      const SP_ERROR_T r = SP_VideoDecode_Frame(u.data(), uint32_t(u.size()), &consumed);
      EXPECT_EQ(u.size(), consumed);
      if (r == SP_ERROR_VIDEO_DECODE_NO_FRAME) continue;  // the stream headers
      TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, r) << frame);
      TASK_ASSERT(ASSERT_LT(frame, kFrames));
      EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_GetLastFrame(picture.data(), uint32_t(kPicture)));
      EXPECT_EQ(0, std::memcmp(picture.data(), clip.reference.data() + kPicture * size_t(frame),
                               kPicture))
          << frame;
      ++frame;
    }
    EXPECT_EQ(kFrames, frame);
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Display_Latest_Frame(nullptr, 0));
    KnSleep(200);  // the panel refreshes
    const auto [worst, outside] = ComparePanel(clip.reference.data() + kPicture * (kFrames - 1));
    EXPECT_LE(worst, 8);
    EXPECT_EQ(0, outside);
    // A picture given by the caller is shown instead.
    EXPECT_EQ(SP_ERROR_NONE,
              SP_VideoDecode_Display_Latest_Frame(clip.reference.data(), uint32_t(kPicture)));
    KnSleep(200);
    EXPECT_LE(ComparePanel(clip.reference.data()).first, 8);
    // More than the picture memory holds is refused.
    EXPECT_EQ(SP_ERROR_FAIL,
              SP_VideoDecode_Display_Latest_Frame(clip.reference.data(), uint32_t(kPicture) + 1));
    // The display services keep their tasks once they have shown a picture.
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Close());
  });
}

INSTANTIATE_TEST_SUITE_P(Codecs, FrameApiClips,
                         ::testing::Values(ClipCase{"Mpeg4", SP_VIDEO_MPEG4, "mpeg4", "m4v"},
                                           ClipCase{"H263", SP_VIDEO_H263, "h263", "h263"},
                                           ClipCase{"Avc", SP_VIDEO_H264, "libx264", "h264"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Empty and corrupt pictures count as bad: the third in a row is an
// invalid stream and restarts the count, a good picture resets it.
TEST(FrameApi, BadPicturesReachTheInvalidStreamThreshold) {
  hosttools::TempDir dir("frameapi");
  const Clip clip = LoadClip(dir, "h263", "h263");
  const Bytes junk(600, 0x5A);  // no picture start code: nothing decodes
  RunWithDisplay([&] {
    const SP_VIDEO_PARAM_T vp = {SP_VIDEO_H263, kW, kH};
    TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_VideoDecode_Open(&vp, nullptr)));
    auto feed = [](const Bytes& b) {
      uint32_t consumed = 0;
      return SP_VideoDecode_Frame(b.data(), uint32_t(b.size()), &consumed);
    };
    std::vector<SP_ERROR_T> got;
    got.push_back(feed(clip.units[0]));
    for (int i = 0; i < 4; ++i) got.push_back(feed(junk));
    got.push_back(feed(clip.units[1]));
    for (int i = 0; i < 3; ++i) got.push_back(feed(junk));
    const SP_ERROR_T bad = got[1];
    EXPECT_TRUE(bad == SP_ERROR_VIDEO_DECODE_FAIL || bad == SP_ERROR_VIDEO_DECODE_NO_FRAME) << +bad;
    EXPECT_EQ(
        (std::vector<SP_ERROR_T>{SP_ERROR_NONE, bad, bad, SP_ERROR_VIDEO_DECODE_INVALID_STREAM, bad,
                                 SP_ERROR_NONE, bad, bad, SP_ERROR_VIDEO_DECODE_INVALID_STREAM}),
        got);
    // Without a display region nothing is shown, and that is no error.
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Display_Latest_Frame(nullptr, 0));
    KnSleep(200);
    EXPECT_EQ(0, ComparePanel(clip.reference.data()).second);
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Close());
  });
}

// A clip larger than the size opened with: the first frame gives no
// picture and is not consumed; the shared memory is rebuilt at the new
// size, and the frame given again decodes to ffmpeg's picture.
TEST(FrameApi, APictureSizeChangeRebuildsTheSharedMemory) {
  hosttools::TempDir dir("frameapi");
  const Bytes big = MakeClip(dir, "libx264", "h264", "big.h264", "320x240");
  const std::vector<Bytes> units = AccessUnits("libx264", big);
  const Bytes ref = Reference(dir, "big.h264");
  constexpr size_t kBig = 320 * 240 * 3 / 2;
  TASK_ASSERT(ASSERT_GE(ref.size(), kBig));
  RunWithDisplay([&] {
    KitCounts before = KitCountsNow();
    const SP_VIDEO_PARAM_T vp = {SP_VIDEO_H264, kW, kH};
    TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_VideoDecode_Open(&vp, &kRegion)));
    uint32_t consumed = 99;
    const Bytes& first = units[0];
    EXPECT_EQ(SP_ERROR_VIDEO_DECODE_NO_FRAME,
              SP_VideoDecode_Frame(first.data(), uint32_t(first.size()), &consumed));
    EXPECT_EQ(0u, consumed);
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Frame(first.data(), uint32_t(first.size()), &consumed));
    EXPECT_EQ(first.size(), consumed);
    std::vector<unsigned char> picture(kBig + 100, 0xEE);
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_GetLastFrame(picture.data(), uint32_t(picture.size())));
    EXPECT_EQ(0, std::memcmp(picture.data(), ref.data(), kBig));
    EXPECT_EQ(0xEE, picture[kBig]);  // no more than the picture memory is copied
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Close());
    ExpectNoLeaks(before);
  });
}

// The region written for each rotation: the transform, the destination,
// the layer, no aspect and no kept buffer, and the source only when given.
TEST(FrameApi, DisplayRegionFollowsRotationAndRectangles) {
  struct Case {
    SP_ROTATE_TYPE_T rotate;
    bool source;
    OMX_ERRORTYPE result;
    OMX_U8 transform;
  };
  const Case cases[] = {{SP_ROTATETYPE_0, true, OMX_ErrorNone, 0},
                        {SP_ROTATETYPE_90, false, OMX_ErrorNone, 6},
                        {SP_ROTATETYPE_180, false, OMX_ErrorNone, 3},
                        {SP_ROTATETYPE_270, true, OMX_ErrorNone, 5},
                        {4, false, OMX_ErrorBadParameter, 0}};
  RunWithDisplay([&] {
    ASSERT_EQ(OMX_ErrorNone, OMX_Init());
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.display"), &log, log.Callbacks()));
    EXPECT_EQ(OMX_ErrorBadParameter, SVXSP_SetDisplayConfig(nullptr, nullptr, &kRegion));
    EXPECT_EQ(OMX_ErrorBadParameter, SVXSP_SetDisplayConfig(h, nullptr, nullptr));
    for (const Case& c : cases) {
      const SP_DISP_PARAM_T dp = {10, 20, 100, 80, 3, c.rotate};
      const OMX_S16 src[4] = {2, 4, 60, 50};
      // A source rectangle left from before, to see whether it is kept.
      OMX_CONFIG_DISPLAYREGIONTYPE r = {};
      r.nSize = sizeof r;
      r.set = OMX_DISPLAY_SET_SRC_RECT | OMX_DISPLAY_SET_KEEPBUFFER | OMX_DISPLAY_SET_NOASPECT;
      r.src_rect = {1, 1, 7, 7};
      r.keepBuffer = 1;
      r.noaspect = 1;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigDisplayRegion, &r));
      EXPECT_EQ(c.result, SVXSP_SetDisplayConfig(h, c.source ? src : nullptr, &dp)) << +c.rotate;
      if (c.result != OMX_ErrorNone) continue;
      r = {};
      r.nSize = sizeof r;
      r.set = 0x3FF;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigDisplayRegion, &r));
      EXPECT_EQ(c.transform, r.transform) << +c.rotate;
      EXPECT_EQ(10, r.dest_rect.x_offset);
      EXPECT_EQ(20, r.dest_rect.y_offset);
      EXPECT_EQ(100, r.dest_rect.width);
      EXPECT_EQ(80, r.dest_rect.height);
      EXPECT_EQ(3u, r.layer);
      EXPECT_EQ(0u, r.noaspect);
      EXPECT_EQ(0u, r.keepBuffer);
      const OMX_S16 wantSrc[4] = {OMX_S16(c.source ? 2 : 1), OMX_S16(c.source ? 4 : 1),
                                  OMX_S16(c.source ? 60 : 7), OMX_S16(c.source ? 50 : 7)};
      EXPECT_EQ(wantSrc[0], r.src_rect.x_offset) << +c.rotate;
      EXPECT_EQ(wantSrc[1], r.src_rect.y_offset) << +c.rotate;
      EXPECT_EQ(wantSrc[2], r.src_rect.width) << +c.rotate;
      EXPECT_EQ(wantSrc[3], r.src_rect.height) << +c.rotate;
    }
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
    OMX_Deinit();
  });
}

// Calls without a decoder fail; a second open fails; a failed open leaves
// a record that the close releases completely, after which an open works.
TEST(FrameApi, OpenAndCloseKeepOneDecoderAndReleaseAFailedOpen) {
  RunWithDisplay([&] {
    KitCounts before = KitCountsNow();
    uint8_t b[16] = {};
    uint32_t n = 0;
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Frame(b, sizeof b, &n));
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_GetLastFrame(b, sizeof b));
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Display_Config(&kRegion));
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Display_Latest_Frame(nullptr, 0));
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Close());
    EXPECT_EQ(SP_ERROR_INVALID_PARAM, SP_VideoDecode_Open(nullptr, &kRegion));
    EXPECT_EQ(SP_ERROR_INVALID_PARAM, SP_VideoDecode_Display_Config(nullptr));

    // Larger than the decoder takes: the port settings are refused.
    const SP_VIDEO_PARAM_T tooBig = {SP_VIDEO_MPEG4, 1024, 768};
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Open(&tooBig, &kRegion));
    const SP_VIDEO_PARAM_T vp = {SP_VIDEO_MPEG4, kW, kH};
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Open(&vp, &kRegion));  // the record is still there
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Close());
    const SP_VIDEO_PARAM_T unknown = {7, kW, kH};
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Open(&unknown, nullptr));
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Close());

    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Open(&vp, nullptr));
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Open(&vp, nullptr));
    EXPECT_EQ(SP_ERROR_INVALID_PARAM, SP_VideoDecode_Display_Config(nullptr));
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_GetLastFrame(nullptr, 4));
    const Bytes tooLong(SP_VIDEO_INPUT_BYTES + 1, 0);
    EXPECT_EQ(SP_ERROR_FAIL, SP_VideoDecode_Frame(tooLong.data(), uint32_t(tooLong.size()), &n));
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Display_Config(&kRegion));
    EXPECT_EQ(SP_ERROR_NONE, SP_VideoDecode_Close());
    ExpectNoLeaks(before);
  });
}

// ---- Audio decoder ----------------------------------------------------------------------------

std::vector<int16_t> AsPcm(const uint8_t* b, uint32_t n) {
  std::vector<int16_t> s(n / 2);
  if (!s.empty()) std::memcpy(s.data(), b, s.size() * 2);
  return s;
}

// MP3 frames decode to the tone; the parameters come after the first one.
TEST(FrameApi, Mp3FramesDecodeToTheTone) {
  const audiofix::Bytes mp3 = audiofix::SoxSine("mp3", 22050, 1, 0.8, 440);
  const std::vector<audiofix::Bytes> frames = audiofix::SplitMp3Frames(mp3);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    KitCounts before = KitCountsNow();
    SP_AUDIO_DECODER_PARAM_T params = {};
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Get_Params(&params));
    TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioDecode_Open(AUDIODECODERTYPE_MP3, nullptr, 0)));
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Get_Params(&params));
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Open(AUDIODECODERTYPE_MP3, nullptr, 0));
    std::vector<int16_t> pcm;
    std::vector<uint8_t> out(SP_AUDIO_DEC_OUTPUT_BYTES);
    for (const audiofix::Bytes& f : frames) {
      uint32_t consumed = 0, produced = 0;
      TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioDecode_Frame(f.data(), uint32_t(f.size()),
                                                                &consumed, out.data(), &produced)));
      EXPECT_EQ(f.size(), consumed);
      const std::vector<int16_t> s = AsPcm(out.data(), produced);
      pcm.insert(pcm.end(), s.begin(), s.end());
    }
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioDecode_Get_Params(&params));
    EXPECT_EQ(22050u, params.samplingrate);
    EXPECT_EQ(1u, params.channels);
    EXPECT_GT(pcm.size(), 22050u / 2);
    EXPECT_GT(audiofix::ToneShare(pcm, 1, 0, 22050, 440, 2048), 0.9);
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioDecode_Close());
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Get_Params(&params));
    ExpectNoLeaks(before);
  });
}

// The codec header given at open goes in front of the first frame only;
// what the decoder reports consumed counts the caller's bytes alone; a
// frame the decoder cannot take is consumed whole with no output.
TEST(FrameApi, AacHeaderGoesWithTheFirstFrame) {
  const audiofix::Bytes adts = audiofix::FfmpegAacSine(32000, 1, 0.6, 500, 48);
  const std::vector<audiofix::Bytes> frames = audiofix::SplitAdtsFrames(adts);
  size_t header = 0;
  const audiofix::Bytes adif = audiofix::AdifFromAdts(adts, 48000, &header);
  ASSERT_GT(frames.size(), 10u);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    TASK_ASSERT(ASSERT_EQ(
        SP_ERROR_NONE, SP_AudioDecode_Open(AUDIODECODERTYPE_AAC, adif.data(), uint32_t(header))));
    std::vector<int16_t> pcm;
    std::vector<uint8_t> out(SP_AUDIO_DEC_OUTPUT_BYTES);
    size_t at = header;
    for (const audiofix::Bytes& f : frames) {
      const uint32_t n = uint32_t(f.size() - 7);  // the raw block without its ADTS header
      uint32_t consumed = 0, produced = 0;
      TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioDecode_Frame(adif.data() + at, n, &consumed,
                                                                out.data(), &produced)));
      EXPECT_EQ(n, consumed);
      at += n;
      const std::vector<int16_t> s = AsPcm(out.data(), produced);
      pcm.insert(pcm.end(), s.begin(), s.end());
    }
    SP_AUDIO_DECODER_PARAM_T params = {};
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioDecode_Get_Params(&params));
    EXPECT_EQ(32000u, params.samplingrate);
    EXPECT_GT(audiofix::ToneShare(pcm, int(params.channels), 0, 32000, 500, 2048), 0.9);
    const std::vector<uint8_t> junk(300, 0xA5);
    uint32_t consumed = 0, produced = 77;
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Frame(junk.data(), uint32_t(junk.size()), &consumed,
                                                  out.data(), &produced));
    EXPECT_EQ(junk.size(), consumed);
    EXPECT_EQ(0u, produced);
    const std::vector<uint8_t> tooLong(SP_AUDIO_DEC_INPUT_BYTES + 1, 0);
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Frame(tooLong.data(), uint32_t(tooLong.size()),
                                                  &consumed, out.data(), &produced));
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioDecode_Close());
    // An unknown type opens nothing, so there is nothing to close.
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Open(9, nullptr, 0));
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioDecode_Close());
  });
}

// The frames of an AMR-NB file (after its "#!AMR\n" magic), each with its
// header byte, sized by the frame type.
std::vector<audiofix::Bytes> AmrFrames(const audiofix::Bytes& file, size_t from = 6) {
  static constexpr size_t kSize[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 1, 1, 1, 1, 1, 1, 1};
  std::vector<audiofix::Bytes> frames;
  for (size_t at = from; at < file.size();) {
    const size_t n = kSize[(file[at] >> 3) & 15];
    if (at + n > file.size()) break;
    frames.emplace_back(file.begin() + long(at), file.begin() + long(at + n));
    at += n;
  }
  return frames;
}

// AMR frames come out of the decoder unchanged.
TEST(FrameApi, AmrFramesPassThroughTheDecoderUnchanged) {
  const audiofix::Bytes amr = audiofix::SoxSine("amr-nb", 8000, 1, 0.5, 440, "-C 7");
  const std::vector<audiofix::Bytes> frames = AmrFrames(amr);
  ASSERT_GT(frames.size(), 20u);
  ASSERT_EQ(32u, frames[0].size());  // 12.2 kbit/s frames
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioDecode_Open(AUDIODECODERTYPE_AMR_NB, nullptr, 0)));
    std::vector<uint8_t> out(SP_AUDIO_DEC_OUTPUT_BYTES);
    audiofix::Bytes decoded;
    for (const audiofix::Bytes& f : frames) {
      uint32_t consumed = 0, produced = 0;
      TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioDecode_Frame(f.data(), uint32_t(f.size()),
                                                                &consumed, out.data(), &produced)));
      EXPECT_EQ(f.size(), consumed);
      decoded.insert(decoded.end(), out.begin(), out.begin() + long(produced));
    }
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioDecode_Close());
    audiofix::Bytes all;
    for (const audiofix::Bytes& f : frames) all.insert(all.end(), f.begin(), f.end());
    EXPECT_TRUE(all == decoded) << decoded.size() << " of " << all.size();
  });
}

// ---- Audio renderer ---------------------------------------------------------------------------

std::vector<int16_t> Heard() {
  const std::vector<uint8_t> b = AudioHwSinkBytes(AUDIO_SINK_CODEC);
  return AsPcm(b.data(), uint32_t(b.size()));
}

std::vector<int16_t> NonSilent(const std::vector<int16_t>& v) {
  std::vector<int16_t> out;
  std::copy_if(v.begin(), v.end(), std::back_inserter(out), [](int16_t s) { return s != 0; });
  return out;
}

// PCM frames reach the codec in order; the position advances; a pause
// tears the renderer down and a resume builds it again with the same
// format, after which the frames go on.
TEST(FrameApi, PcmFramesPlayAcrossAPauseThatRebuildsTheRenderer) {
  std::vector<int16_t> ramp(8000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = int16_t(1 + i % 3000);
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    Audio_Run();  // the audio task starts with the first session and stays
    KitCounts before = KitCountsNow();
    uint8_t b[4] = {};
    uint32_t ms = 0;
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Frame(b, sizeof b, 0));  // no renderer: nothing
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioRender_Timestamp(&ms));
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioRender_Resume());
    const SP_AUDIO_RENDER_PARAM_T pcm = {8000, 1, 0};
    TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioRender_Open(AUDIORENDERTYPE_PCM, &pcm)));
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioRender_Open(AUDIORENDERTYPE_PCM, &pcm));
    const size_t kFrame = 400;  // 50 ms
    auto play = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; i += kFrame)
        EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Frame(reinterpret_cast<uint8_t*>(&ramp[i]),
                                                      uint32_t(kFrame * 2), 0));
    };
    play(0, 4000);
    KnSleep(1000);
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Timestamp(&ms));
    EXPECT_GT(ms, 0u);
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Pause());
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioRender_Timestamp(&ms));
    EXPECT_EQ(0u, svx_audio_playcount());
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Resume());
    EXPECT_EQ(8000u, AudioHwCodecRate());
    EXPECT_EQ(1u, AudioHwCodecChannels());
    play(4000, 8000);
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Frame(nullptr, 0, 1));
    KnSleep(1500);
    EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Close());
    EXPECT_EQ(SP_ERROR_FAIL, SP_AudioRender_Resume());
    const std::vector<int16_t> heard = NonSilent(Heard());
    EXPECT_TRUE(heard == ramp) << heard.size();
    EXPECT_EQ(0u, svx_audio_playcount());
    ExpectNoLeaks(before);
  });
}

// The AMR bit rates the renderer takes, by type; any other rate or type is
// refused and the close releases what the open set up.
TEST(FrameApi, AmrRatesAndUnknownTypesAtRendererOpen) {
  struct Case {
    SP_AUDIO_RENDER_TYPE_T type;
    uint32_t bitrate;
    SP_ERROR_T result;
  };
  const Case cases[] = {{AUDIORENDERTYPE_AMR_NB, 12200, SP_ERROR_NONE},
                        {AUDIORENDERTYPE_AMR_NB, 4750, SP_ERROR_NONE},
                        {AUDIORENDERTYPE_AMR_WB, 23850, SP_ERROR_NONE},
                        {AUDIORENDERTYPE_AMR_WB, 12200, SP_ERROR_FAIL},
                        {AUDIORENDERTYPE_AMR_NB, 9999, SP_ERROR_FAIL},
                        {9, 12200, SP_ERROR_FAIL}};
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    Audio_Run();
    KitCounts before = KitCountsNow();
    for (const Case& c : cases) {
      const SP_AUDIO_RENDER_PARAM_T p = {8000, 1, c.bitrate};
      EXPECT_EQ(c.result, SP_AudioRender_Open(c.type, &p)) << +c.type << " " << c.bitrate;
      EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Close());
    }
    ExpectNoLeaks(before);
  });
}

// AMR-NB frames of a file rendered one by one reach the voice processor as
// the file holds them, in order and none lost, at a short mode and at the
// long ones (whose frames are longer than the 20 the device asks for: its
// playing time, not its room).
TEST(FrameApi, AmrFramesPlayThroughTheVoiceProcessorAsTheFileHoldsThem) {
  struct Case {
    int soxMode;
    uint32_t bitrate;
    size_t frameBytes;
  };
  const Case cases[] = {{0, 4750, 13}, {5, 7950, 21}, {7, 12200, 32}};
  std::vector<audiofix::Bytes> files, played;
  for (const Case& c : cases) {
    files.push_back(
        audiofix::SoxSine("amr-nb", 8000, 1, 1.0, 440, "-C " + std::to_string(c.soxMode)));
    ASSERT_GT(AmrFrames(files.back()).size(), 40u);
    ASSERT_EQ(c.frameBytes, AmrFrames(files.back())[0].size());
  }
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    Audio_Run();
    for (size_t i = 0; i < files.size(); ++i) {
      AudioHwClearSink(AUDIO_SINK_VPU);
      const SP_AUDIO_RENDER_PARAM_T p = {8000, 1, cases[i].bitrate};
      TASK_ASSERT(ASSERT_EQ(SP_ERROR_NONE, SP_AudioRender_Open(AUDIORENDERTYPE_AMR_NB, &p)));
      for (const audiofix::Bytes& f : AmrFrames(files[i])) {
        EXPECT_EQ(SP_ERROR_NONE,
                  SP_AudioRender_Frame(const_cast<uint8_t*>(f.data()), uint32_t(f.size()), 0));
        KnSleep(20);
      }
      EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Frame(nullptr, 0, 1));
      KnSleep(500);
      EXPECT_EQ(SP_ERROR_NONE, SP_AudioRender_Close());
      played.push_back(AudioHwSinkBytes(AUDIO_SINK_VPU));
    }
  });
  for (size_t i = 0; i < played.size(); ++i) {
    const std::vector<audiofix::Bytes> frames = AmrFrames(files[i]);
    // Before the first frame arrives and after the last one the device
    // plays the empty slots of its start (100 ms) and no-data frames.
    std::vector<audiofix::Bytes> heard = AmrFrames(played[i], 0);
    const auto first = std::find(heard.begin(), heard.end(), frames[0]);
    EXPECT_LE(first - heard.begin(), 6) << cases[i].bitrate;
    heard.erase(heard.begin(), first);
    std::erase_if(heard, [](const audiofix::Bytes& f) { return f[0] == 0x7C; });
    EXPECT_EQ(frames.size(), heard.size()) << cases[i].bitrate;
    EXPECT_TRUE(heard == frames) << cases[i].bitrate;
  }
}

}  // namespace frameapi
