// Tests of the motion codec layer: an ffmpeg MPEG-4 clip decoded unit by
// unit onto the panel with its stream header sent once in front of the
// first picture; short units kept as the header; pictures coded through
// the encoder chain and decoded back by ffmpeg; MP3 and AAC (with its
// header at the open) frames decoded to their sine through the renderer;
// captured chunks; the options records; the shared core; refusals that
// leave the chains as they were; and teardown that leaves nothing behind.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "AvTestSupport.h"
#include "Capture.h"
#include "GL_motion_api.h"
#include "Harness.h"
#include "MediaTest.h"
#include "PlatformTask.h"
#include "RecordingRenderer.h"
#include "SVXCore.h"
#include "SVXVideoDecoder.h"
#include "VideoClips.h"
#include "audio/AudioHw.h"
#include "dispman.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"
#include "vc_image.h"
#include "vmcs.h"

namespace motion_test {

using namespace videoclips;

constexpr int kX = 32, kY = 40;  // where the chain shows the clip

void RunLogged(const std::function<void()>& body) {
  RunInKernel([&] {
    avtest::OpenLog();
    body();
  });
}

void RunWithDisplay(const std::function<void()>& body) {
  RunInKernel([&] {
    avtest::OpenLog();
    StartTestMainTask();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    body();
  });
}

// ---- What reaches the video decoder -----------------------------------------------------------
std::vector<Bytes>* gDecoderInputs = nullptr;
OMX_ERRORTYPE (*gRealEmpty)(OMX_HANDLETYPE, OMX_BUFFERHEADERTYPE*) = nullptr;

OMX_ERRORTYPE RecordEmpty(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* b) {
  gDecoderInputs->emplace_back(b->pBuffer + b->nOffset, b->pBuffer + b->nOffset + b->nFilledLen);
  return gRealEmpty(h, b);
}

OMX_ERRORTYPE RecordingDecoderCreate(OMX_HANDLETYPE h) {
  OMX_ERRORTYPE e = SVXVideoDecoderCreate(h);
  auto* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  gRealEmpty = comp->EmptyThisBuffer;
  comp->EmptyThisBuffer = RecordEmpty;
  return e;
}

// Every video decoder made while it lives records its inputs.
struct DecoderInputs {
  std::vector<Bytes> units;
  DecoderInputs() {
    gDecoderInputs = &units;
    SetCreate(RecordingDecoderCreate);
  }
  ~DecoderInputs() {
    SetCreate(SVXVideoDecoderCreate);
    gDecoderInputs = nullptr;
  }
  static void SetCreate(SVXCompCreateFunc create) {
    for (SVXCompRegInfo& row : cpInfo)
      if (std::strcmp(row.name, "OMX.zoze.video_decoder") == 0) row.create = create;
  }
};

// The largest channel difference between the panel at (kX, kY) and a
// semi-planar frame in full-range conversion, shown under transform `t`.
int PanelDifference(const unsigned char* frame, VC_IMAGE_TRANSFORM_T t = VC_IMAGE_ROT0) {
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int luma = frame[y * kW + x];
      const unsigned char* uv = frame + kW * kH + (y / 2) * kW + (x / 2) * 2;
      const double d = uv[0] - 128, e = uv[1] - 128;
      const int want[3] = {std::clamp(int(luma + 1.402 * e + 0.5), 0, 255),
                           std::clamp(int(luma - 0.344136 * d - 0.714136 * e + 0.5), 0, 255),
                           std::clamp(int(luma + 1.772 * d + 0.5), 0, 255)};
      int px = x, py = y;
      vc_image_transform_point(&px, &py, kW, kH, t);
      const uint16_t pixel = PanelPixel(kX + px, kY + py);
      const int got[3] = {(pixel >> 11) << 3, ((pixel >> 5) & 63) << 2, (pixel & 31) << 3};
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
    }
  return worst;
}

Bytes Join(const Bytes& a, const Bytes& b) {
  Bytes all;
  all.reserve(a.size() + b.size());
  all.insert(all.end(), a.begin(), a.end());
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

Int32 OpenMpeg4() {
  VIDEO_PARAM_T video = {1, kW, kH};
  DISP_PARAM_T disp = {kX, kY, kW, kH, ROTATETYPE_0};
  return Motion_VideoDecode_Open(&video, &disp);
}

// The clip's stream header comes as a short unit and reaches the decoder
// once, in front of the first picture; every picture reaches the panel in
// the display rectangle; consumed counts the unit's own bytes.
TEST(MotionVideoDecode, ClipUnitsShowOnThePanelWithTheHeaderSentOnce) {
  hosttools::TempDir dir("motion");
  const Clip clip = LoadClip(dir, "mpeg4", "m4v");
  ASSERT_EQ(clip.reference.size(), kPicture * kFrames);
  ASSERT_LE(clip.units[0].size(), MOTION_VIDEO_HEADER_SIZE);  // the stream headers
  RunWithDisplay([&] {
    DecoderInputs inputs;
    ASSERT_EQ(0, OpenMpeg4());
    // A stray short unit first: the stream header replaces it.
    const Bytes stray(40, 0x11);
    Int32 consumed = -7;
    ASSERT_EQ(MOTION_OK, Motion_VideoDecode_Frame(stray.data(), OMX_U32(stray.size()), &consumed));
    ASSERT_EQ(MOTION_OK, Motion_VideoDecode_Frame(clip.units[0].data(),
                                                  OMX_U32(clip.units[0].size()), &consumed));
    EXPECT_EQ(-7, consumed);
    EXPECT_TRUE(inputs.units.empty());
    int frame = 0;
    for (size_t i = 1; i < clip.units.size(); ++i) {
      const Bytes& u = clip.units[i];
      ASSERT_GT(u.size(), MOTION_VIDEO_HEADER_SIZE) << i;
      ASSERT_EQ(MOTION_OK, Motion_VideoDecode_Frame(u.data(), OMX_U32(u.size()), &consumed));
      EXPECT_EQ(Int32(u.size()), consumed) << i;
      KnSleep(200);  // the panel refreshes
      EXPECT_LE(PanelDifference(clip.reference.data() + kPicture * size_t(frame)), 8) << frame;
      ++frame;
    }
    EXPECT_EQ(kFrames, frame);
    ASSERT_EQ(clip.units.size() - 1, inputs.units.size());
    EXPECT_EQ(Join(clip.units[0], clip.units[1]), inputs.units[0]);
    EXPECT_EQ(clip.units[2], inputs.units[1]);  // not repeated
    EXPECT_EQ(0, Motion_VideoDecode_Close());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    // A second round, with the display's services now running, leaves
    // nothing behind.
    const KitCounts before = KitCountsNow();
    ASSERT_EQ(0, OpenMpeg4());
    for (size_t i = 0; i < 3; ++i)
      ASSERT_EQ(MOTION_OK, Motion_VideoDecode_Frame(clip.units[i].data(),
                                                    OMX_U32(clip.units[i].size()), &consumed));
    EXPECT_EQ(0, Motion_VideoDecode_Close());
    ExpectNoLeaks(before);
  });
}

// Each rotation of the open shows the picture turned by the display's
// transform of that rotation, in a rectangle of the turned size.
struct RotationCase {
  ROTATE_TYPE_T rotate;
  VC_IMAGE_TRANSFORM_T transform;
};
class MotionVideoRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(MotionVideoRotation, ThePictureIsShownTurned) {
  const RotationCase c = GetParam();
  hosttools::TempDir dir("motionrot");
  const Clip clip = LoadClip(dir, "mpeg4", "m4v");
  RunWithDisplay([&] {
    int w = kW, h = kH;
    vc_image_transform_dimensions(&w, &h, c.transform);
    VIDEO_PARAM_T video = {1, kW, kH};
    DISP_PARAM_T disp = {kX, kY, w, h, c.rotate};
    ASSERT_EQ(0, Motion_VideoDecode_Open(&video, &disp));
    Int32 consumed = 0;
    for (size_t i = 0; i < 2; ++i)
      ASSERT_EQ(MOTION_OK, Motion_VideoDecode_Frame(clip.units[i].data(),
                                                    OMX_U32(clip.units[i].size()), &consumed));
    KnSleep(200);
    EXPECT_LE(PanelDifference(clip.reference.data(), c.transform), 8);
    EXPECT_EQ(0, Motion_VideoDecode_Close());
  });
}

INSTANTIATE_TEST_SUITE_P(Rotations, MotionVideoRotation,
                         ::testing::Values(RotationCase{ROTATETYPE_0, VC_IMAGE_ROT0},
                                           RotationCase{ROTATETYPE_90, VC_IMAGE_ROT90},
                                           RotationCase{ROTATETYPE_180, VC_IMAGE_ROT180},
                                           RotationCase{ROTATETYPE_270, VC_IMAGE_ROT270}),
                         [](const auto& info) { return std::to_string(info.param.rotate * 90); });

// A unit of exactly the header size is kept, one byte more is decoded;
// a unit that cannot fit the input buffer with the header is refused and
// the header stays for the next unit.
TEST(MotionVideoDecode, UnitLengthsAroundTheHeaderSizeAndTheBufferLimit) {
  RunWithDisplay([&] {
    DecoderInputs inputs;
    ASSERT_EQ(0, OpenMpeg4());
    const Bytes header(MOTION_VIDEO_HEADER_SIZE, 0x22), unit(MOTION_VIDEO_HEADER_SIZE + 1, 0x33);
    const Bytes huge(MOTION_VIDEO_IN_BUF_SIZE - MOTION_VIDEO_HEADER_SIZE + 1, 0x44);
    Int32 consumed = 0;
    ASSERT_EQ(MOTION_OK,
              Motion_VideoDecode_Frame(header.data(), OMX_U32(header.size()), &consumed));
    EXPECT_TRUE(inputs.units.empty());
    EXPECT_EQ(MOTION_FAIL, Motion_VideoDecode_Frame(huge.data(), OMX_U32(huge.size()), &consumed));
    EXPECT_TRUE(avtest::Logged("does not fit"));
    EXPECT_TRUE(inputs.units.empty());
    ASSERT_EQ(MOTION_OK, Motion_VideoDecode_Frame(unit.data(), OMX_U32(unit.size()), &consumed));
    ASSERT_EQ(1u, inputs.units.size());
    EXPECT_EQ(Join(header, unit), inputs.units[0]);
    EXPECT_EQ(0, Motion_VideoDecode_Close());
  });
}

// Bad arguments are refused before anything is made; a second open of an
// open chain is refused and leaves the first working.
TEST(MotionVideoDecode, RefusalsLeaveTheChainAsItWas) {
  RunWithDisplay([&] {
    const KitCounts before = KitCountsNow();
    struct Case {
      VIDEO_PARAM_T video;
      DISP_PARAM_T disp;
    } cases[] = {
        {{3, kW, kH}, {0, 0, kW, kH, ROTATETYPE_0}},
        {{-1, kW, kH}, {0, 0, kW, kH, ROTATETYPE_0}},
        {{1, kW, kH}, {0, 0, kW, kH, 4}},
    };
    for (Case& c : cases) EXPECT_EQ(-1, Motion_VideoDecode_Open(&c.video, &c.disp));
    EXPECT_TRUE(avtest::Logged("video_decoder: unsupported type"));
    EXPECT_EQ(0u, gCoreInfo.initCount);
    ExpectNoLeaks(before);
    ASSERT_EQ(0, OpenMpeg4());
    EXPECT_TRUE(avtest::Logged("video_decoder: OpenMAX_Init() : 1, 176, 144, 176, 144"));
    EXPECT_EQ(Int32(MOTION_FAIL), OpenMpeg4());
    EXPECT_EQ(1u, gCoreInfo.initCount);
    EXPECT_EQ(0, Motion_VideoDecode_Close());
    ExpectNoLeaks(before);
  });
}

// A picture size the output buffer cannot hold fails the open with the
// call's trace; the close then takes down what was made (the components
// never left Loaded, so nothing fails there).
TEST(MotionVideoDecode, AFailedOpenIsTakenDownByTheClose) {
  RunWithDisplay([&] {
    const KitCounts before = KitCountsNow();
    VIDEO_PARAM_T video = {1, 352, 288};
    DISP_PARAM_T disp = {0, 0, 240, 196, ROTATETYPE_90};
    EXPECT_EQ(Int32(MOTION_FAIL), Motion_VideoDecode_Open(&video, &disp));
    EXPECT_TRUE(avtest::Logged("video_decoder: OMX_UseBuffer() failed (0x"));
    EXPECT_EQ(0, Motion_VideoDecode_Close());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    ExpectNoLeaks(before);
    // Opened again, the chain works.
    ASSERT_EQ(0, OpenMpeg4());
    EXPECT_EQ(0, Motion_VideoDecode_Close());
  });
}

// ---- Options ----------------------------------------------------------------------------------
TEST(MotionOptions, DecoderRectangleChecksAndTheRotatedSize) {
  struct Case {
    RECT_STRUCT in;
    UInt8 rotate90;
    RECT_STRUCT stored;  // as read back with rotate90 cleared
    RECT_STRUCT caller;  // the caller's record after the write
    bool warned;
  } cases[] = {
      {{0, 0, 240, 320}, 0, {0, 0, 240, 320}, {0, 0, 240, 320}, false},
      {{241, 0, 100, 100}, 0, {0, 15, 240, 320}, {0, 15, 240, 320}, true},
      {{0, 0, 100, 321}, 0, {0, 15, 240, 320}, {0, 15, 240, 320}, true},
      {{8, 16, 176, 144}, 1, {8, 16, 144, 176}, {8, 16, 176, 144}, false},
  };
  RunLogged([&] {
    for (const Case& c : cases) {
      capture::Reset();
      MP4_DEC_OPTION_TYPE opt = {};
      opt.dispRect = c.in;
      opt.rotate90 = c.rotate90;
      opt.postProcess = MP4_POST_PROCESS_LVL_2;
      opt.rawFormat = PIXEL_RGB565;
      EXPECT_TRUE(Motion_VideoDecode_Config(&opt, true));
      EXPECT_EQ(c.caller.sx, opt.dispRect.sx);
      EXPECT_EQ(c.caller.dy, opt.dispRect.dy);
      EXPECT_EQ(c.warned,
                avtest::Logged("Warning! Motion_VideoDecode_Config: sx=0, sy=15, dx=240, dy=320"))
          << c.in.sx << " " << c.in.dy;
      MP4_DEC_OPTION_TYPE back = {};
      EXPECT_TRUE(Motion_VideoDecode_Config(&back, false));
      // A read gives the size as the caller gave it.
      EXPECT_EQ(c.caller.dx, back.dispRect.dx);
      EXPECT_EQ(c.caller.dy, back.dispRect.dy);
      EXPECT_EQ(MP4_POST_PROCESS_LVL_2, back.postProcess);
      EXPECT_EQ(PIXEL_RGB565, back.rawFormat);
      back.rotate90 = 0;  // the stored record itself
      Motion_VideoDecode_Config(&back, true);
      Motion_VideoDecode_Config(&back, false);
      if (c.rotate90) {
        EXPECT_EQ(c.stored.dx, back.dispRect.dy);
      }
    }
  });
}

TEST(MotionOptions, EncoderRecordIsKeptWholeWithTheSameRectangleCheck) {
  RunLogged([&] {
    MP4_ENC_OPTION_TYPE opt = {};
    opt.size = {176, 144};
    opt.dispRect = {0, 0, 240, 400};
    opt.rateCtrl = {1, 64000, 8};
    opt.profileAndLevel = H263_LEVEL_3;
    opt.h263En = true;
    EXPECT_TRUE(Motion_VideoEncode_Config(&opt, true));
    EXPECT_TRUE(avtest::Logged("Warning! Motion_VideoEncode_Config: sx=0, sy=15, dx=240, dy=320"));
    MP4_ENC_OPTION_TYPE back = {};
    EXPECT_TRUE(Motion_VideoEncode_Config(&back, false));
    EXPECT_EQ(0, std::memcmp(&opt, &back, sizeof opt));
    EXPECT_EQ(15u, back.dispRect.sy);
  });
}

// ---- Video encode -----------------------------------------------------------------------------

// Pictures coded frame by frame decode back close to the source with
// ffmpeg, the requested intra picture among them; the preview reaches the
// panel.
TEST(MotionVideoEncode, PicturesCodeToAStreamFfmpegDecodes) {
  hosttools::TempDir dir("motionenc");
  const Bytes src = SourcePictures(dir);
  ASSERT_EQ(src.size(), kPicture * kFrames);
  Bytes stream;
  RunWithDisplay([&] {
    ASSERT_EQ(MOTION_OK, Motion_VideoEncode_Open()) << avtest::LogText();
    Bytes coded(65536);
    for (int f = 0; f < kFrames; ++f) {
      Bytes picture(src.begin() + long(kPicture) * f, src.begin() + long(kPicture) * (f + 1));
      UInt32 size = UInt32(coded.size());
      ASSERT_EQ(MOTION_OK, Motion_VideoEncode_Frame(picture.data(), coded.data(), f == 3, &size));
      ASSERT_GT(size, 0u) << f;
      ASSERT_LT(size, coded.size()) << f;
      stream.insert(stream.end(), coded.begin(), coded.begin() + long(size));
    }
    KnSleep(200);
    int lit = 0;
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 240; ++x) lit += PanelPixel(x, y) != 0;
    EXPECT_GT(lit, kW * kH / 2);
    // A stream buffer too small for the coded picture fails the frame.
    UInt32 tiny = 4;
    EXPECT_EQ(MOTION_FAIL,
              Motion_VideoEncode_Frame(const_cast<UInt8*>(src.data()), coded.data(), false, &tiny));
    EXPECT_TRUE(avtest::Logged("does not fit"));
    Motion_VideoEncode_Close();
    EXPECT_EQ(0u, gCoreInfo.initCount);
    const KitCounts before = KitCountsNow();
    ASSERT_EQ(MOTION_OK, Motion_VideoEncode_Open());
    UInt32 size = UInt32(coded.size());
    EXPECT_EQ(MOTION_OK,
              Motion_VideoEncode_Frame(const_cast<UInt8*>(src.data()), coded.data(), true, &size));
    Motion_VideoEncode_Close();
    ExpectNoLeaks(before);
  });
  ASSERT_TRUE(hosttools::WriteHostFile(dir.Path("coded.m4v"), stream));
  const Bytes back = Ffmpeg(
      dir, {"-f", "m4v", "-i", dir.Path("coded.m4v"), "-f", "rawvideo", "-pix_fmt", "yuv420p"},
      "back.yuv");
  ASSERT_EQ(back.size(), src.size());
  for (int f = 0; f < kFrames; ++f)
    EXPECT_GT(LumaPsnr(back.data() + kPicture * size_t(f), src.data() + kPicture * size_t(f)), 28.0)
        << "frame " << f;
}

// ---- Audio decode -----------------------------------------------------------------------------

// MP3 frames play their sine through the renderer, which is set up from
// the decoder's first output and takes every later frame as it is.
TEST(MotionAudioDecode, Mp3FramesPlayTheirSine) {
  const audiofix::Bytes mp3 = audiofix::SoxSine("mp3", 44100, 1, 1.0, 900, "-C 128");
  const std::vector<audiofix::Bytes> frames = audiofix::SplitMp3Frames(mp3);
  ASSERT_GT(frames.size(), 30u);
  RunLogged([&] {
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    const KitCounts before = KitCountsNow();
    ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Open(AUDIOTYPE_MP3, nullptr, 0));
    EXPECT_EQ(0u, sink.rate);  // the renderer waits for the first frame
    for (const audiofix::Bytes& f : frames)
      ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Frame(f.data(), UInt32(f.size())));
    EXPECT_EQ(44100u, sink.rate);
    EXPECT_EQ(1u, sink.channels);
    EXPECT_EQ(frames.size(), sink.buffers.size());
    EXPECT_GT(sink.pcm.size(), 44100u * 9 / 10);
    EXPECT_GT(audiofix::ToneShare(sink.pcm, 1, 0, 44100, 900, 2000), 0.9);
    EXPECT_EQ(0u, Motion_AudioDecode_FrameSize());
    EXPECT_EQ(MOTION_OK, Motion_AudioDecode_Close());
    ExpectNoLeaks(before);
    UseRecordingRenderer(nullptr);
  });
}

// An AAC stream's ADIF header given at the open reaches the decoder in
// front of the first raw block only; the blocks then decode to the sine.
TEST(MotionAudioDecode, AacHeaderGivenAtTheOpenPrimesTheDecoder) {
  const audiofix::Bytes adts = audiofix::FfmpegAacSine(32000, 1, 0.6, 500, 48);
  const std::vector<audiofix::Bytes> frames = audiofix::SplitAdtsFrames(adts);
  size_t header = 0;
  const audiofix::Bytes adif = audiofix::AdifFromAdts(adts, 48000, &header);
  ASSERT_GT(frames.size(), 10u);
  ASSERT_LE(header, MOTION_AUDIO_HEADER_SIZE);
  RunLogged([&] {
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Open(AUDIOTYPE_AAC, adif.data(), UInt32(header)));
    size_t at = header;
    for (const audiofix::Bytes& f : frames) {
      const size_t n = f.size() - 7;  // the raw block of an ADTS frame
      ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Frame(adif.data() + at, UInt32(n)));
      at += n;
    }
    EXPECT_EQ(32000u, sink.rate);
    EXPECT_GT(sink.pcm.size(), 32000u / 2);
    EXPECT_GT(audiofix::ToneShare(sink.pcm, int(sink.channels), 0, 32000, 500, 2048), 0.9);
    EXPECT_EQ(MOTION_OK, Motion_AudioDecode_Close());
    UseRecordingRenderer(nullptr);
  });
}

TEST(MotionAudioDecode, RefusedKindsHeadersAndFrames) {
  RunLogged([&] {
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    const KitCounts before = KitCountsNow();
    const std::vector<UInt8> big(MOTION_AUDIO_HEADER_SIZE + 1, 0);
    EXPECT_EQ(MOTION_FAIL, Motion_AudioDecode_Open(AUDIO_TYPE_T(0), nullptr, 0));
    EXPECT_EQ(MOTION_FAIL, Motion_AudioDecode_Open(AUDIO_TYPE_T(3), nullptr, 0));
    EXPECT_EQ(MOTION_FAIL, Motion_AudioDecode_Open(AUDIOTYPE_MP3, big.data(), UInt32(big.size())));
    EXPECT_EQ(0u, gCoreInfo.initCount);
    ExpectNoLeaks(before);
    // With a 16-byte header kept, the frame must leave room for the header
    // and its extra-data record.
    ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Open(AUDIOTYPE_AAC, big.data(), 16));
    const std::vector<UInt8> frame(MOTION_AUDIO_IN_BUF_SIZE - 16, 0);
    EXPECT_EQ(MOTION_FAIL, Motion_AudioDecode_Frame(frame.data(), UInt32(frame.size())));
    EXPECT_TRUE(avtest::Logged("audio_decoder: frame of 4080 bytes does not fit"));
    EXPECT_EQ(MOTION_OK, Motion_AudioDecode_Close());
    ExpectNoLeaks(before);
    UseRecordingRenderer(nullptr);
  });
}

// ---- Shared core, capture, kept entry points --------------------------------------------------

// Two chains hold the core once; it is released with the last close. A
// close of a chain not open releases nothing.
TEST(MotionCore, ChainsShareOneInitialisedCore) {
  RunWithDisplay([&] {
    RecordingRenderer sink;
    UseRecordingRenderer(&sink);
    ASSERT_EQ(0, OpenMpeg4());
    ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Open(AUDIOTYPE_MP3, nullptr, 0)) << avtest::LogText();
    EXPECT_EQ(1u, gCoreInfo.initCount);
    EXPECT_EQ(MOTION_OK, Motion_AudioDecode_Close());
    EXPECT_EQ(1u, gCoreInfo.initCount);
    EXPECT_EQ(0, Motion_VideoDecode_Close());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    EXPECT_EQ(0, Motion_VideoDecode_Close());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    // An unmatched release is refused and does not wrap the count: the next
    // open still initialises the core.
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation, OpenMAX_Deinit());
    ASSERT_EQ(MOTION_OK, Motion_AudioDecode_Open(AUDIOTYPE_MP3, nullptr, 0));
    EXPECT_EQ(1u, gCoreInfo.initCount);
    EXPECT_EQ(MOTION_OK, Motion_AudioDecode_Close());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    UseRecordingRenderer(nullptr);
  });
}

// Captured chunks of the microphone's PCM (20 ms at the capturer's own
// 8 kHz mono) reach the caller's buffer in order; a small buffer takes what
// fits; the close answers the core's release.
TEST(MotionAudioCapture, MicrophoneChunksReachTheCallersBufferInOrder) {
  constexpr size_t kChunk = 320;
  std::vector<uint8_t> mic(16 * kChunk);
  for (size_t i = 0; i < mic.size(); ++i) mic[i] = uint8_t(i * 7 + i / 256);
  RunLogged([&] {
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, mic);
    ASSERT_EQ(MOTION_OK, Motion_AudioEncode_Open());
    std::vector<UInt8> buffer(MOTION_AUDIO_OUT_BUF_SIZE, 0xEE);
    for (size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(MOTION_OK, Motion_AudioEncode_Frame(buffer.data(), UInt32(buffer.size())));
      EXPECT_TRUE(
          std::equal(buffer.begin(), buffer.begin() + kChunk, mic.begin() + long(kChunk * i)))
          << i;
    }
    std::vector<UInt8> small(8, 0xEE);
    EXPECT_EQ(MOTION_OK, Motion_AudioEncode_Frame(small.data(), UInt32(small.size())));
    EXPECT_TRUE(std::equal(small.begin(), small.end(), mic.begin() + long(3 * kChunk)));
    EXPECT_TRUE(avtest::Logged("audio_encoder: 312 of 320 bytes dropped"));
    EXPECT_EQ(0u, Motion_AudioEncode_Close());
    EXPECT_EQ(0u, gCoreInfo.initCount);
    const KitCounts before = KitCountsNow();  // the recording session's task stays
    ASSERT_EQ(MOTION_OK, Motion_AudioEncode_Open());
    EXPECT_EQ(MOTION_OK, Motion_AudioEncode_Frame(buffer.data(), UInt32(buffer.size())));
    EXPECT_EQ(0u, Motion_AudioEncode_Close());
    ExpectNoLeaks(before);
  });
}

TEST(MotionFlags, FrameDropStampAndKeptEntryPoints) {
  RunLogged([&] {
    KnSleep(2048);
    const UInt32 now = Motion_ActiveFrameDrop(1);
    EXPECT_NEAR(2000.0, double(now), 5.0);
    EXPECT_EQ(now, uFramDropRequestedTime);
    EXPECT_EQ(0u, Motion_ActiveFrameDrop(0));
    Motion_Set_MMS_Play(1);
    EXPECT_EQ(1u, v_isMMSfilePlay);
    EXPECT_TRUE(OemClearVTDisplay());
    EXPECT_EQ(1, delite_update_enc_complete);
    EXPECT_EQ(7u, Motion_SetQuickStopFlag(7));
    EXPECT_EQ(MOTION_FAIL, Motion_VideoStream_Open());
    EXPECT_EQ(MOTION_FAIL, Motion_EncodedFrame_Update());
    EXPECT_TRUE(avtest::Logged("Motion_EncodedFrame_Update: not implemented"));
    int x = 0;
    EXPECT_EQ(&x, enc_dispman_done_callback(&x));
  });
}

}  // namespace motion_test
