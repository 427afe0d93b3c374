// Tests of the GL camera and still layers: the viewfinder rectangle's
// checks and clipping, the capture and multishot argument checks, the
// sensor settings as the camera driver gets them, the zoom step checks of
// the recorder layer, the still layer's input conversions, a JPEG coded
// by the image library and decoded back, the decoder's refusals, and
// encodes through the image encoder component, with EXIF fields and with
// an output too small for the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "GL_Camera.h"
#include "GL_Still.h"
#include "Harness.h"
#include "camkit/CamKitSim.h"
#include "camkit/CamSensor.h"

namespace glcameratest {

constexpr uint32_t kRgb565 = 2;  // the image library's RGB565 pixel type

using audiotest::RunAudio;
using Bytes = std::vector<uint8_t>;

TEST(GlCamera, ViewfinderRectangleIsCheckedAndClipped) {
  RunAudio([] {
    avtest::Boot();
    EXPECT_EQ(0, CAMERA_PreviewStart(nullptr));
    struct Case {
      PREVIEW_RECT_STRUCT_t in;
      bool accepted;
      PREVIEW_RECT_STRUCT_t callerAfter;  // the caller's record after the call
      uint16_t x, y, w, h;                // the viewfinder shown
    } cases[] = {
        {{2000, 1500, 100, 100}, true, {2000, 1500, 100, 100}, 2000, 1500, 48, 36},
        {{10, 20, 8, 8}, true, {10, 20, 16, 16}, 10, 20, 16, 16},
        {{0, 0, 2048, 1536}, true, {0, 0, 2048, 1536}, 0, 0, 2048, 1536},
        {{2048, 0, 100, 100}, false, {2048, 0, 100, 100}, 0, 0, 0, 0},
        {{0, 1536, 100, 100}, false, {0, 1536, 100, 100}, 0, 0, 0, 0},
        {{0, 0, 2049, 100}, false, {0, 0, 2049, 100}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
      viewfinder = ViewfinderParams_t{};
      PREVIEW_OPTION_STRUCT_t opt{};
      opt.size = c.in;
      opt.mainLcd = 1;
      // No recorder instance: the start itself fails after the checks.
      EXPECT_EQ(0, CAMERA_PreviewStart(&opt));
      EXPECT_EQ(c.callerAfter.dx, opt.size.dx) << c.in.sx;
      EXPECT_EQ(c.callerAfter.dy, opt.size.dy) << c.in.sx;
      if (!c.accepted) {
        EXPECT_EQ(0, viewfinder.dispWIDTH) << c.in.sx << " " << c.in.dx;
        continue;
      }
      EXPECT_EQ(c.x, viewfinder.dispStartX);
      EXPECT_EQ(c.y, viewfinder.dispStartY);
      EXPECT_EQ(c.w, viewfinder.dispWIDTH) << c.in.sx;
      EXPECT_EQ(c.h, viewfinder.dispHEIGHT) << c.in.sy;
      EXPECT_EQ(CAMDISP_MAIN, viewfinder.dispLCD);
    }
    PREVIEW_OPTION_STRUCT_t sub{};
    sub.size = {0, 0, 176, 144};
    sub.mainLcd = 0;
    CAMERA_PreviewStart(&sub);
    EXPECT_EQ(CAMDISP_SUB, viewfinder.dispLCD);
    EXPECT_EQ(1, Get_sCamState_state());
    EXPECT_EQ(1, CAMERA_PreviewStop());  // no viewfinder: the recorder layer says done
    EXPECT_EQ(0, Get_sCamState_state());
  });
}

TEST(GlCamera, CaptureArgumentsAreCheckedBeforeAnythingChanges) {
  RunAudio([] {
    avtest::Boot();
    static uint8_t buf[64], thumb[64];
    struct Case {
      uint32_t w, h, quality, tw, th;
      bool bufs;
    } bad[] = {
        {2601, 480, 75, 160, 120, true}, {31, 480, 75, 160, 120, true},
        {640, 2049, 75, 160, 120, true}, {640, 15, 75, 160, 120, true},
        {640, 480, 101, 160, 120, true}, {640, 480, 75, 641, 120, true},
        {640, 480, 75, 31, 120, true},   {640, 480, 75, 160, 481, true},
        {640, 480, 75, 160, 15, true},   {640, 480, 75, 160, 120, false},
    };
    for (const Case& c : bad) {
      uint32_t size = 1234;
      EXPECT_EQ(0, CAMERA_CaptureWithThumbnail(c.w, c.h, c.bufs ? buf : nullptr, c.quality, &size,
                                               c.tw, c.th, thumb, nullptr))
          << c.w << "x" << c.h << " q" << c.quality << " " << c.tw << "x" << c.th;
      EXPECT_EQ(1234u, size) << "the size is left as it was";
      EXPECT_EQ(1u, CAMERA_MultiShotFirstFrame(c.w, c.h, c.bufs ? buf : nullptr, c.quality, &size,
                                               c.tw, c.th, thumb));
    }
    // Without a recorder the capture is refused below, after the checks.
    uint32_t size = 1234;
    EXPECT_EQ(0, CAMERA_CaptureWithThumbnail(640, 480, buf, 75, &size, 160, 120, thumb, nullptr));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(0u, CAMERA_MultiShotFirstFrame(640, 480, buf, 75, &size, 160, 120, thumb));
    EXPECT_EQ(0, multi_shot_on) << "a failed first frame starts no multishot";
    // A next frame before a first one captures nothing; with a sequence
    // running, a missing buffer is refused.
    EXPECT_EQ(0u, CAMERA_MultiShotNextFrame(nullptr, nullptr, nullptr));
    multi_shot_on = 1;
    EXPECT_EQ(1u, CAMERA_MultiShotNextFrame(buf, nullptr, thumb));
    EXPECT_EQ(1, CAMERA_MultiShotStop());
    EXPECT_EQ(0, multi_shot_on);
    EXPECT_EQ(0, CAMERA_CameraCapture(nullptr));
  });
}

TEST(GlCamera, SensorSettingsReachTheDriver) {
  RunAudio([] {
    avtest::Boot();
    CamSensorReset();
    struct Case {
      uint8_t (*set)(uint8_t);
      int action;
      uint8_t value;
    } cases[] = {
        {CAMERA_PreviewSetEffects, CAM_ACTION_Effect, CAM_EFFECT_SEPIA},
        {CAMERA_PreviewSetEXPOSURE, CAM_ACTION_Metering, CAM_ME_CENTERWEIGHTED},
        {CAMERA_PreviewSetWB, CAM_ACTION_WhiteBalance, CAM_WB_CLOUDY},
        {CAMERA_PreviewSetISO, CAM_ACTION_ISO, CAM_ISO_400},
        {CAMERA_PreviewSetFPS, CAM_ACTION_FPS, CAM_FPS_7},
        {CAMERA_PreviewSetSCENE, CAM_ACTION_SceneMode, CAM_SCENE_NIGHTSHOT},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(1, c.set(c.value)) << c.action;
      EXPECT_EQ(c.value, CamSensorValue(c.action)) << c.action;
      CamKitFailNext(c.action, 5);
      EXPECT_EQ(0, c.set(uint8_t(c.value + 1))) << c.action;
      EXPECT_EQ(c.value, CamSensorValue(c.action)) << "a refused value is not the driver's";
    }
    EXPECT_EQ(5, CAMERA_GetDrvErrorCode());
    EXPECT_EQ(1, CAMERA_PreviewSetBrightness(3));
    EXPECT_EQ(3, CamSensorValue(CAM_ACTION_Brightness));

    const size_t mark = CamKitMark();
    EXPECT_EQ(1, CAMERA_SetSensorParam(GL_SENSOR_PARAM_t{4, CAM_WB_AUTO, CAM_EFFECT_BW, CAM_ISO_100,
                                                         CAM_FPS_15, CAM_ME_SPOT, CAM_SCENE_TEXT,
                                                         CAM_WDR_OFF}));
    EXPECT_EQ((std::vector<std::string>{"CAM_SetSensorParam(brightness 4, wb 1, effect 1, iso 3, "
                                        "fps 1, metering 0, scene 13, wdr 1)"}),
              CamKitCallsStarting("CAM_", mark));
    EXPECT_EQ(1, CAMERA_SetAEAWBLock(CAM_AA_UNKNOWN, CAM_AA_LOCK));
    EXPECT_EQ(1, CamSensorValue(CAM_ACTION_AEAWBLock));
    GL_EXIF_PROPERTY_t exif{};
    EXPECT_EQ(1, CAMERA_GetEXIFProperty(&exif));
    EXPECT_EQ(1, exif.bSensorTypeISP);

    // The recorder layer's zoom step: below 128, of a nonzero count, not past it.
    EXPECT_EQ(RECORD_RC_SUCCESS, CAMERA_PreviewSetZoom(14));
    EXPECT_EQ(RECORD_RC_INVALID_PARAMETER, CAMERA_PreviewSetZoom(15));
    EXPECT_EQ(RECORD_RC_INVALID_PARAMETER, Record_Set_CAM_Zoom(128, 200));
    EXPECT_EQ(RECORD_RC_INVALID_PARAMETER, Record_Set_CAM_Zoom(0, 0));
    EXPECT_EQ(RECORD_RC_SUCCESS, Record_Set_CAM_Zoom(127, 127));
    EXPECT_EQ(127u, SVXCPGetCamStruct()->zoomStep) << "kept for the next camera";
  });
}

// Little-endian RGB565 bytes of 8-bit r, g, b.
void Put565(uint8_t* p, int r, int g, int b) {
  const uint16_t v = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

TEST(GlStill, InputConversions) {
  // Pairs of RGB565 pixels: black, white, pure red and blue, a grey pair.
  uint8_t rgb[16];
  Put565(rgb + 0, 0, 0, 0);
  Put565(rgb + 2, 0, 0, 0);
  Put565(rgb + 4, 255, 255, 255);
  Put565(rgb + 6, 255, 255, 255);
  Put565(rgb + 8, 255, 0, 0);
  Put565(rgb + 10, 0, 0, 255);
  Put565(rgb + 12, 128, 128, 128);
  Put565(rgb + 14, 128, 128, 128);
  uint8_t yuyv[16] = {};
  rgb565_to_yuyv(rgb, yuyv, 4, 2);
  // Y = (77R + 150G + 29B + 128) >> 8 on the 8-bit expansions (248, 252,
  // 248 for white); U and V of the pair's average.
  const uint8_t expected[16] = {0,   128, 0,   128,   // black
                                250, 127, 250, 126,   // white
                                75,  169, 28,  180,   // red (248, 0, 0) then blue (0, 0, 248)
                                128, 128, 128, 128};  // grey (128, 128, 128)
  for (int i = 0; i < 16; ++i) EXPECT_EQ(expected[i], yuyv[i]) << "byte " << i;

  // Interleaved chroma rows to two planes.
  const uint8_t uv[8] = {1, 101, 2, 102, 3, 103, 4, 104};
  uint8_t planes[8] = {};
  uvsemi_to_planar(uv, planes, 2, 2);
  EXPECT_EQ((Bytes{1, 2, 3, 4, 101, 102, 103, 104}), Bytes(planes, planes + 8));
}

TEST(GlStill, ImageLibraryJpegDecodesBackToThePicture) {
  RunAudio([] {
    avtest::Boot();
    constexpr uint32_t W = 64, H = 48;
    // Four flat quadrants: red, green, blue, white.
    Bytes rgb(W * H * 2);
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) {
        const int q = (y >= H / 2 ? 2 : 0) + (x >= W / 2 ? 1 : 0);
        const int c[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        Put565(&rgb[(y * W + x) * 2], c[q][0], c[q][1], c[q][2]);
      }
    Bytes work = rgb;
    Bytes jpeg(W * H * 2);
    const uint32_t size =
        Still_Jpeg_Encode_Direct(work.data(), 90, W, H, jpeg.data(), OMX_COLOR_Format16bitRGB565);
    ASSERT_GT(size, 100u);
    ASSERT_EQ(0xFF, jpeg[0]);
    ASSERT_EQ(0xD8, jpeg[1]);
    Bytes back(W * H * 2);
    ASSERT_EQ(0, Still_Jpeg_Decode(jpeg.data(), size, back.data(), kRgb565, W, H));
    // The centre of each quadrant comes back within the coding error.
    for (const auto& [x, y] : {std::pair{16u, 12u}, {48u, 12u}, {16u, 36u}, {48u, 36u}}) {
      const size_t at = (y * W + x) * 2;
      const int a = rgb[at] | rgb[at + 1] << 8, b = back[at] | back[at + 1] << 8;
      EXPECT_LE(std::abs(((a >> 11) & 31) - ((b >> 11) & 31)), 2) << x << "," << y;
      EXPECT_LE(std::abs(((a >> 5) & 63) - ((b >> 5) & 63)), 4) << x << "," << y;
      EXPECT_LE(std::abs((a & 31) - (b & 31)), 2) << x << "," << y;
    }
    // The decoder's refusals.
    const Bytes junk(200, 0x55);
    EXPECT_EQ(-3, Still_Jpeg_Decode(jpeg.data(), size, back.data(), 11, W, H));
    EXPECT_EQ(-3, Still_Jpeg_Decode(nullptr, size, back.data(), 2, W, H));
    EXPECT_EQ(-3, Still_Jpeg_Decode(jpeg.data(), 0, back.data(), 2, W, H));
    EXPECT_EQ(-127, Still_Jpeg_Decode(junk.data(), junk.size(), back.data(), 2, W, H));
  });
}

TEST(GlStill, ComponentEncodeCodesRgb565WithExifAndFailsCleanly) {
  RunAudio([] {
    avtest::Boot();
    Bytes in(32 * 16 * 3), out(32 * 16 * 2);
    uint32_t size = 99;
    EXPECT_EQ(OMX_ErrorBadParameter,
              Still_Jpeg_Encode(in.data(), 80, 32, 16, out.data(), OMX_COLOR_Format24bitRGB888,
                                &size, nullptr));
    EXPECT_EQ(0u, size);

    // Four flat quadrants, red, green, blue and white, through the image
    // encoder component with a Make field; the colours come back where they
    // were (a byte order mixed up on the way swaps red and blue).
    constexpr uint32_t W = 160, H = 120;
    const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    Bytes rgb(W * H * 2);
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) {
        const int q = (y >= H / 2 ? 2 : 0) + (x >= W / 2 ? 1 : 0);
        Put565(&rgb[(y * W + x) * 2], colours[q][0], colours[q][1], colours[q][2]);
      }
    CameraExifInfo_t model{MR_EXIF_INFO_MODEL, "QX-9", nullptr};
    CameraExifInfo_t make{MR_EXIF_INFO_MAKE, "Zorvex", &model};
    for (int round = 0; round < 2; ++round) {
      Bytes work = rgb, jpeg(W * H * 2 / 8);
      size = 0;
      ASSERT_EQ(OMX_ErrorNone,
                Still_Jpeg_Encode(work.data(), 80, W, H, jpeg.data(), OMX_COLOR_Format16bitRGB565,
                                  &size, round == 0 ? &make : nullptr));
      ASSERT_GT(size, 100u);
      ASSERT_EQ(0xFF, jpeg[0]);
      ASSERT_EQ(0xD8, jpeg[1]);
      const std::string text(jpeg.begin(), jpeg.begin() + size);
      EXPECT_EQ(round == 0, text.find("Zorvex") != std::string::npos) << round;
      EXPECT_EQ(round == 0, text.find("QX-9") != std::string::npos) << round;
      Bytes back(W * H * 2);
      ASSERT_EQ(0, Still_Jpeg_Decode(jpeg.data(), size, back.data(), kRgb565, W, H));
      for (int q = 0; q < 4; ++q) {
        const uint32_t x = (q & 1) ? W * 3 / 4 : W / 4, y = (q & 2) ? H * 3 / 4 : H / 4;
        const size_t at = (y * W + x) * 2;
        const int b = back[at] | back[at + 1] << 8;
        EXPECT_NEAR(colours[q][0] >> 3, (b >> 11) & 31, 3) << "quadrant " << q;
        EXPECT_NEAR(colours[q][1] >> 2, (b >> 5) & 63, 6) << "quadrant " << q;
        EXPECT_NEAR(colours[q][2] >> 3, b & 31, 3) << "quadrant " << q;
      }
    }

    // 32 x 16 leaves 128 bytes for the JPEG data: the encoder's error comes
    // back with size 0 (no wait for an output that never comes), and the
    // next encode finds nothing left over.
    for (int round = 0; round < 2; ++round) {
      size = 99;
      EXPECT_EQ(OMX_ErrorNotImplemented,
                Still_Jpeg_Encode(in.data(), 80, 32, 16, out.data(), OMX_COLOR_Format16bitRGB565,
                                  &size, nullptr));
      EXPECT_EQ(0u, size);
    }
  });
}

}  // namespace glcameratest
