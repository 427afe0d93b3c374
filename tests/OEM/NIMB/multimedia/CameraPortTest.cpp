// Tests of the camera port and its picture processing: the box and area
// reductions on small fixtures, post-processing reductions and refusals,
// the quarter turns, the EXIF thumbnail's size and its skip for a small
// picture, the EXIF segment insertion, the picture-size table with a start
// refused for CIF, the frame counting and drop count, the settings stored
// only when the layer takes them, the factory test's viewfinder frame
// on the main panel, and a live start over the recording graph with the
// sensor model's frames on the panel and a JPEG capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "AudioTestSupport.h"
#include "AvTestSupport.h"
#include "GL_Still.h"
#include "Golden.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OemAvCamera.h"
#include "camkit/CamKitSim.h"
#include "camkit/CamSensor.h"
#include "dispman.h"
#include "exifwriter/ExifWriter.h"
#include "panel/Panel.h"

namespace cameraporttest {

using audiotest::RunAudio;
using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRgb565Type = 2;  // the image library's RGB565

TEST(CameraProcessing, BoxReductionAveragesPowerOfTwoWindowsWithinSections) {
  RunAudio([] {
    avtest::Boot();
    EXPECT_EQ(6u, __OemAvCameraGetGCD(12, 18));
    EXPECT_EQ(36u, __OemAvCameraGetLCM(12, 18));
    struct Case {
      const char* what;
      uint32_t sx, sy;
      Bytes src;
      uint32_t dx, dy;
      Bytes expected;
    } cases[] = {
        // 3 -> 2 sections: windows of two at 0 and 1.5 (taken at 1).
        {"6 to 4", 6, 1, {0, 10, 20, 30, 40, 50}, 4, 1, {5, 15, 35, 45}},
        // 4 -> 1: one window of four.
        {"4 to 1", 4, 1, {10, 20, 30, 40}, 1, 1, {25}},
        // 2 x 2 blocks.
        {"4x2 to 2x1", 4, 2, {0, 4, 8, 12, 16, 20, 24, 28}, 2, 1, {10, 18}},
        // Same size: the window repeats the sample.
        {"3 to 3", 3, 1, {7, 8, 9}, 3, 1, {7, 8, 9}},
    };
    for (const Case& c : cases) {
      Bytes out(c.expected.size(), 0xEE);
      ASSERT_TRUE(
          __OemAvCameraByteDownInterpolation(c.sx, c.sy, c.src.data(), c.dx, c.dy, out.data()))
          << c.what;
      EXPECT_EQ(c.expected, out) << c.what;
    }
    // Chroma pairs keep their two channels apart.
    const Bytes uv = {10, 200, 30, 220, 50, 240, 70, 250};  // four pairs in one row
    Bytes uvOut(4);
    ASSERT_TRUE(__OemAvCameraLinePackChromaDownInterpolation(8, 1, uv.data(), 4, 1, uvOut.data()));
    EXPECT_EQ((Bytes{20, 210, 60, 245}), uvOut);
    // Refusals: enlarging, a missing buffer.
    Bytes small(4);
    EXPECT_FALSE(__OemAvCameraByteDownInterpolation(2, 2, small.data(), 3, 2, small.data()));
    EXPECT_FALSE(__OemAvCameraByteDownInterpolation(2, 2, nullptr, 1, 1, small.data()));
    EXPECT_FALSE(__OemAvCameraDownsizer(small.data(), CAMERA_YCBCR420_LINEPACK, 2, 2, small.data(),
                                        CAMERA_YCBCR420_PLANAR, 1, 1));
    EXPECT_FALSE(__OemAvCameraDownsizer(small.data(), CAMERA_BAYER_BGGR, 2, 2, small.data(),
                                        CAMERA_BAYER_BGGR, 1, 1));
  });
}

TEST(CameraProcessing, AreaReductionWeighsOverlaps) {
  RunAudio([] {
    avtest::Boot();
    // 3 -> 2: each output covers one and a half inputs.
    const Bytes luma = {0, 30, 60, 0, 30, 60};
    Bytes out(2);
    ASSERT_TRUE(OemAvGetLumaInterpolation(3, 2, luma.data(), 2, 1, out.data()));
    EXPECT_EQ((Bytes{10, 50}), out);
    const Bytes uv = {0, 90, 30, 60, 60, 30};  // three pairs
    Bytes uvOut(4);
    ASSERT_TRUE(OemAvGetChromaInterpolation(3, 1, uv.data(), 2, 1, uvOut.data()));
    EXPECT_EQ((Bytes{10, 80, 50, 40}), uvOut);
    // RGB565 channels reduced apart: red 0, 30, 30 and blue 31, 31, 0.
    const uint16_t rgb[3] = {uint16_t(0 << 11 | 31), uint16_t(30 << 11 | 31), uint16_t(30 << 11)};
    uint16_t rgbOut[2] = {};
    ASSERT_TRUE(OemAvGetRGBInterpolation(3, 1, rgb, 2, 1, rgbOut));
    EXPECT_EQ(10, rgbOut[0] >> 11);
    EXPECT_EQ(31, rgbOut[0] & 31);
    EXPECT_EQ(30, rgbOut[1] >> 11);
    EXPECT_EQ(10, rgbOut[1] & 31);
    EXPECT_FALSE(OemAvGetLumaInterpolation(2, 1, luma.data(), 3, 1, out.data()));
  });
}

TEST(CameraProcessing, PostProcessingOnlyReduces) {
  RunAudio([] {
    avtest::Boot();
    // A flat line-packed grey picture.
    constexpr uint32_t W = 320, H = 240;
    Bytes in(W * H * 3 / 2, 128);
    std::memset(in.data(), 180, W * H);
    std::vector<uint16_t> out(240 * 320, 0);
    auto* o = reinterpret_cast<uint8_t*>(out.data());
    EXPECT_TRUE(__OemAvCameraPostProcessing(in.data(), CAMERA_YCBCR420_LINEPACK, W, H, o,
                                            CAMERA_RGB565, 240, 320, 90));
    const uint16_t grey = out[0];
    EXPECT_NE(0, grey);
    EXPECT_EQ(grey, out[239 * 240 + 119]);
    EXPECT_LE(std::abs((grey >> 11) * 2 - ((grey >> 5) & 63)), 1) << "a grey has equal channels";
    EXPECT_EQ(grey >> 11, grey & 31);
    EXPECT_FALSE(__OemAvCameraPostProcessing(in.data(), CAMERA_YCBCR420_LINEPACK, W, H, o,
                                             CAMERA_RGB565, 400, 300, 0));
    EXPECT_FALSE(__OemAvCameraPostProcessing(in.data(), CAMERA_YCBCR420_LINEPACK, W, H, o,
                                             CAMERA_RGB565, 240, 320, 0))
        << "without the turn 320 x 240 does not hold 240 x 320";
    EXPECT_FALSE(
        __OemAvCameraPostProcessing(in.data(), CAMERA_RGB565, W, H, o, CAMERA_RGB565, 160, 120, 0))
        << "an RGB input";
    EXPECT_FALSE(__OemAvCameraPostProcessing(in.data(), CAMERA_YCBCR, W, H, o,
                                             CAMERA_YCBCR420_PLANAR, 160, 120, 0))
        << "a planar output";
  });
}

TEST(CameraProcessing, QuarterTurnsOfLinePackedPictures) {
  // 4 x 2 luma 0..7, one chroma row of two pairs.
  const Bytes in = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 20, 21};
  Bytes cw(12), back(12);
  uint32_t w = 4, h = 2;
  __OemAvPanorama_YUVRotate(in.data(), cw.data(), &w, &h, 1);
  EXPECT_EQ(2u, w);
  EXPECT_EQ(4u, h);
  // Clockwise: the bottom-left sample comes to the top left.
  EXPECT_EQ((Bytes{4, 0, 5, 1, 6, 2, 7, 3, 10, 11, 20, 21}), cw);
  __OemAvPanorama_YUVRotate(cw.data(), back.data(), &w, &h, 2);
  EXPECT_EQ(in, back);
  uint32_t w2 = 4, h2 = 2;
  Bytes untouched(12, 0x55);
  __OemAvPanorama_YUVRotate(in.data(), untouched.data(), &w2, &h2, 3);
  EXPECT_EQ(Bytes(12, 0x55), untouched);
  EXPECT_EQ(4u, w2);
}

TEST(CameraProcessing, ExifThumbnailFitsThePictureAndSkipsSmallOnes) {
  RunAudio([] {
    avtest::Boot();
    CTBuffer* thumb = caps_createBuffer(640 * 480 * 2);
    ASSERT_NE(nullptr, thumb);
    OemCameraPreviewWidth = 400;
    OemCameraPreviewHeight = 240;
    gExif_Thumb_ImageWidth = 640;
    gExif_Thumb_ImageHeight = 480;
    Bytes small(320 * 240 * 3 / 2, 128);
    EXPECT_TRUE(__OemAvCameraMakeExifThumbnail(thumb, small.data(), 320, 240, AV_CAPTURE_YUV));
    EXPECT_EQ(0u, thumb->size);

    gExif_Thumb_ImageWidth = 640;
    gExif_Thumb_ImageHeight = 480;
    Bytes big(1600 * 1200 * 3 / 2, 128);
    std::memset(big.data(), 90, 1600 * 1200);
    ASSERT_TRUE(__OemAvCameraMakeExifThumbnail(thumb, big.data(), 1600, 1200, AV_CAPTURE_YUV));
    EXPECT_EQ(640u, gExif_Thumb_ImageWidth);
    EXPECT_EQ(480u, gExif_Thumb_ImageHeight);
    ASSERT_GT(thumb->size, 100u);
    EXPECT_LT(thumb->size, 63000u);
    EXPECT_EQ(0xFF, thumb->data[0]);
    EXPECT_EQ(0xD8, thumb->data[1]);
    // A JPEG capture without the capture's thumbnail has no source.
    gpThumbnailBuff = nullptr;
    EXPECT_FALSE(__OemAvCameraMakeExifThumbnail(thumb, big.data(), 1600, 1200, AV_CAPTURE_JPEG));
    caps_destroyBuffer(thumb);
  });
}

TEST(CameraPort, ExifSegmentGoesAfterTheStartMarkerAndAnApp0) {
  const Bytes block = {'E', 'x', 'i', 'f', 0, 0, 1, 2};
  const Bytes plain = {0xFF, 0xD8, 0xFF, 0xDB, 9, 9, 0xFF, 0xD9};
  const Bytes jfif = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 0xFF, 0xDB, 9, 0xFF, 0xD9};
  struct Case {
    const Bytes& jpeg;
    Bytes expected;
  } cases[] = {
      {plain, {0xFF, 0xD8, 0xFF, 0xE1, 0,    10,   'E', 'x', 'i',  'f',
               0,    0,    1,    2,    0xFF, 0xDB, 9,   9,   0xFF, 0xD9}},
      {jfif, {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F',  0xFF, 0xE1, 0,    10,  'E',
              'x',  'i',  'f',  0,    0, 1, 2,   0xFF, 0xDB, 9,    0xFF, 0xD9}},
  };
  for (const Case& c : cases) {
    Bytes out(c.jpeg.size() + block.size() + 4);
    uint32_t size = uint32_t(c.jpeg.size());
    ASSERT_TRUE(__OemAvCameraEncriptExif(out.data(), c.jpeg.data(), &size, block.data(),
                                         uint32_t(block.size())));
    EXPECT_EQ(c.expected.size(), size);
    EXPECT_EQ(c.expected, out);
  }
  // An APP0 whose length runs past the picture is refused.
  const Bytes broken = {0xFF, 0xD8, 0xFF, 0xE0, 0x10, 0, 1};
  Bytes out(64);
  uint32_t size = uint32_t(broken.size());
  EXPECT_FALSE(__OemAvCameraEncriptExif(out.data(), broken.data(), &size, block.data(), 8));
}

TEST(CameraPort, PictureSizesAndAStartRefusedForCif) {
  RunAudio([] {
    avtest::Boot();
    struct Case {
      AvPictureFormat f;
      uint32_t w, h;
    } sizes[] = {{AV_PICTURE_FORMAT_SQCIF, 128, 96},   {AV_PICTURE_FORMAT_QVGA, 320, 240},
                 {AV_PICTURE_FORMAT_WQVGA, 400, 240},  {AV_PICTURE_FORMAT_UXGA, 1600, 1200},
                 {AV_PICTURE_FORMAT_QXGA, 2048, 1536}, {AV_PICTURE_FORMAT_2000x1200, 2000, 1200}};
    for (const Case& c : sizes) {
      uint32_t w = 0, h = 0;
      ASSERT_TRUE(__OemAvPictureSize(c.f, &w, &h)) << int(c.f);
      EXPECT_EQ(c.w, w);
      EXPECT_EQ(c.h, h);
    }
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(__OemAvPictureSize(AV_PICTURE_FORMAT_CIF, &w, &h));

    AvCameraStartParamType p{};
    p.previewW = 240;
    p.previewH = 320;
    p.picFormat = AV_PICTURE_FORMAT_CIF;
    p.hCamDisplay = 1;
    const Ticks_t before = KnGetTicks();
    EXPECT_FALSE(OemAvStartCameraEx(&p));
    EXPECT_GE(KnGetTicks() - before, Ticks_t(700 * 1024 / 1000)) << "the failed start pauses";
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    EXPECT_EQ(2, OemAvGetCameraDevice());
    AvCameraInfo info{};
    EXPECT_TRUE(OemAvGetCameraInfo(0, &info));
    EXPECT_EQ(AV_PICTURE_FORMAT_VGA, info.MaxResolution);
  });
}

TEST(CameraPort, FramesAreCountedDroppedAndWatched) {
  RunAudio([] {
    avtest::Boot();
    Bytes frame(16 * 16 * 3 / 2, 128);
    OemAvCameraStatus = OEM_CAM_VF_WAITING;
    OemCameraDropFramesNum = 0;
    OemAvSetDropFrameCount(2);
    OemAvSetDropFrameCount(1);  // lower: kept at 2
    EXPECT_EQ(2u, OemCameraDropFramesNum);
    OemCameraFrameNum = 1;
    for (int i = 0; i < 2; ++i) __OemAvCameraDisplayFrame(frame.data(), 0, 16, 16, 16, 16);
    EXPECT_EQ(OEM_CAM_VF_WAITING, OemAvCameraStatus) << "dropped frames start nothing";
    EXPECT_EQ(1u, OemCameraFrameNum);
    __OemAvCameraDisplayFrame(frame.data(), 0, 16, 16, 16, 16);
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    EXPECT_EQ(2u, OemCameraFrameNum);
    EXPECT_EQ(frame.data(), gpPreviewBuff);
    // The watch: a second with a frame, then one without.
    __OemAvCameraFrameRateTick();
    EXPECT_TRUE(OemAvCheckCameraStatus());
    __OemAvCameraFrameRateTick();
    EXPECT_FALSE(OemAvCheckCameraStatus()) << "a running viewfinder that delivered nothing";
    // Frozen: the frame is not taken.
    OemAvCameraDisableFrameDisplay();
    EXPECT_EQ(OEM_CAM_VF_FROZEN, OemAvCameraStatus);
    Bytes other(frame.size());
    __OemAvCameraDisplayFrame(other.data(), 0, 16, 16, 16, 16);
    EXPECT_EQ(frame.data(), gpPreviewBuff);
    OemAvCameraEnableFrameDisplay();
    EXPECT_EQ(OEM_CAM_VF_WAITING, OemAvCameraStatus);
    OemAvCameraStatus = OEM_CAM_CLOSED;
    gpPreviewBuff = nullptr;
  });
}

TEST(CameraPort, SettingsAreKeptOnlyWhenTheDriverTakesThem) {
  RunAudio([] {
    avtest::Boot();
    CamSensorReset();
    EXPECT_TRUE(OemAvSetCameraFPS(10));
    EXPECT_EQ(CAM_FPS_AUTO, CamSensorValue(CAM_ACTION_FPS)) << "10 is not a fixed rate";
    EXPECT_TRUE(OemAvSetCameraFPS(7));
    EXPECT_EQ(CAM_FPS_7, CamSensorValue(CAM_ACTION_FPS));
    EXPECT_TRUE(OemAvSetCameraBrightness(47));
    EXPECT_EQ(4, CamSensorValue(CAM_ACTION_Brightness));
    EXPECT_TRUE(OemAvSetCameraCaptureMode(0, 3));
    CamKitFailNext(CAM_ACTION_Effect, 2);
    EXPECT_FALSE(OemAvSetCameraCaptureMode(0, 5));
    EXPECT_EQ(3, OemAvGetCameraCaptureMode(0));
    OemCameraDropFramesNum = 0;
    EXPECT_TRUE(OemAvSetCameraSceneMode(AV_CAMERA_SCENE_AUTO));
    EXPECT_EQ(1u, OemCameraDropFramesNum) << "a scene change drops the next frame";
    EXPECT_FALSE(OemAvSetCameraZoom(15)) << "14 zoom steps";
    EXPECT_TRUE(OemAvSetCameraZoom(14));
    EXPECT_FALSE(OemAvCameraFlipFrameHorizontal());
  });
}

// A line-packed 4:2:0 frame: four colour bars across, darker downwards.
Bytes BarsFrame(uint32_t w, uint32_t h) {
  Bytes f(w * h * 3 / 2);
  const uint8_t kU[4] = {90, 240, 110, 128}, kV[4] = {240, 110, 60, 128};
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) f[y * w + x] = uint8_t(200 - y * 120 / h);
  for (uint32_t y = 0; y < h / 2; ++y)
    for (uint32_t x = 0; x < w; x += 2) {
      const uint32_t bar = x * 4 / w;
      f[w * h + y * w + x] = kU[bar];
      f[w * h + y * w + x + 1] = kV[bar];
    }
  return f;
}

TEST(CameraPort, FactoryTestFrameIsShownTurnedOnTheMainPanel) {
  RunAudio([] {
    avtest::Boot();
    PanelReset();
    // The factory viewfinder's size; the frame arrives as the viewfinder gives it.
    bTestPGM = 1;
    OemCameraPreviewWidth = 400;
    OemCameraPreviewHeight = 240;
    gpTestPGMDisplayBuff = static_cast<uint8_t*>(MemAlloc(400 * 240 * 2));
    OemCameraDropFramesNum = 0;
    OemAvCameraStatus = OEM_CAM_VF_WAITING;
    // The factory start's graphics context shows the frame as it comes.
    const HGC gc = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 400, 240, __FILE__, __LINE__);
    ASSERT_NE(-1, gc);
    OemAvCameraSetDisplayHandle(gc);
    Bytes frame = BarsFrame(400, 240);
    __OemAvCameraDisplayFrame(frame.data(), 0, 400, 240, 400, 240);
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    std::vector<uint16_t> unturned(400 * 240);
    __OemAvCameraYuvToRgb(frame.data(), 400, 240, unturned.data());
    for (const auto& [x, y] : {std::pair{0, 0}, {399, 0}, {150, 120}, {399, 239}}) {
      COLOR32 c = 0;
      EXPECT_TRUE(WmGetPixel(gc, x, y, &c));
      EXPECT_EQ(unturned[y * 400 + x], c) << x << "," << y;
    }
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
    OemAvCameraSetDisplayHandle(-1);
    // Turned a quarter clockwise: the bars run top to bottom, the frame's
    // bright top row on the right.
    EXPECT_TRUE(
        golden::MatchRgb565(GOLDEN_DIR "/camera_factory_preview.png", PanelFrameData(), 240, 320));
    MemFree(gpTestPGMDisplayBuff);
    gpTestPGMDisplayBuff = nullptr;
    bTestPGM = 0;
    OemAvCameraStatus = OEM_CAM_CLOSED;
    gpPreviewBuff = nullptr;
  });
}

TEST(CameraPort, JpegFileImageCarriesItsExifBlockAndThumbnail) {
  RunAudio([] {
    avtest::Boot();
    OemCameraPreviewWidth = 400;
    OemCameraPreviewHeight = 240;
    gExif_Thumb_ImageWidth = 640;
    gExif_Thumb_ImageHeight = 480;
    constexpr uint32_t W = 1280, H = 960;
    auto* bmp = static_cast<WmBitmap*>(MemAlloc(sizeof(WmBitmap)));
    std::memset(bmp, 0, sizeof(WmBitmap));
    bmp->rectW = W;
    bmp->rectH = H;
    bmp->bitsPerPixel = 16;
    bmp->pBits = static_cast<uint8_t*>(MemAlloc(W * H * 2));
    auto* px = reinterpret_cast<uint16_t*>(bmp->pBits);
    for (uint32_t y = 0; y < H; ++y)
      for (uint32_t x = 0; x < W; ++x) px[y * W + x] = x < W / 2 ? 0xF800 : 0x001F;
    AvCameraEncodeType enc{};
    enc.imageQuality = AV_CAMERA_IMAGE_QUALITY_FINE;
    enc.RotateDegree = AV_CAMERA_ROTATE_90;
    OemAvCameraStatus = OEM_CAM_CAPTURED;
    uint32_t size = 0;
    WmBitmap* in = bmp;
    const uint8_t* out = OemAvCaptureEncodeScreen(&in, FALSE, AV_CAPTURE_RGB, &enc, &size);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(OEM_CAM_CAPTURED, OemAvCameraStatus) << "the status comes back";
    // SOI and the coder's JFIF segment, then the APP1 segment with the block.
    ASSERT_GT(size, 1000u);
    ASSERT_EQ((Bytes{0xFF, 0xD8, 0xFF, 0xE0}), Bytes(out, out + 4));
    // The EXIF block of the APP1 segment behind the JFIF one.
    auto exifBlock = [](const uint8_t* file, uint32_t* bytes) -> const uint8_t* {
      const uint8_t* seg = file + 4 + (uint32_t(file[4]) << 8 | file[5]);
      if (seg[0] != 0xFF || seg[1] != 0xE1) return nullptr;
      *bytes = (uint32_t(seg[2]) << 8 | seg[3]) - 2;
      return seg + 4;
    };
    uint32_t blockSize = 0;
    const uint8_t* block = exifBlock(out, &blockSize);
    ASSERT_NE(nullptr, block);
    uint32_t v = 0;
    char text[32] = {};
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_0, 256, &v));
    EXPECT_EQ(W, v);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_0, 257, &v));
    EXPECT_EQ(H, v);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_0, 271, &v, text, sizeof text));
    EXPECT_STREQ("Corvane", text);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_0, 274, &v));
    EXPECT_EQ(6u, v) << "turned 90 degrees";
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_EXIF, 36864, &v, text, 5));
    EXPECT_STREQ("0220", text);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_EXIF, 40962, &v));
    EXPECT_EQ(W, v);
    EXPECT_FALSE(exif_find(block, blockSize, EXIF_IFD_GPS, 1, &v)) << "no GPS fix given";
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_1, 259, &v));
    EXPECT_EQ(6u, v);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_1, 256, &v));
    EXPECT_EQ(640u, v);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_1, 513, &v));
    const uint8_t* thumb = block + 6 + v;
    EXPECT_EQ((Bytes{0xFF, 0xD8}), Bytes(thumb, thumb + 2)) << "the thumbnail is a JPEG";
    uint32_t thumbSize = 0;
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_1, 514, &thumbSize));
    EXPECT_LT(thumbSize, 63000u);
    // The thumbnail shows the picture's halves: red on the left, blue on the right.
    std::vector<uint16_t> small(640 * 480);
    ASSERT_EQ(0, Still_Jpeg_Decode(thumb, thumbSize, reinterpret_cast<uint8_t*>(small.data()),
                                   kRgb565Type, 640, 480));
    EXPECT_GE(small[240 * 640 + 100] >> 11, 28);
    EXPECT_GE(small[240 * 640 + 540] & 31, 28);
    // The whole file still decodes at its size.
    std::vector<uint16_t> whole(W * H);
    EXPECT_EQ(0, Still_Jpeg_Decode(out, size, reinterpret_cast<uint8_t*>(whole.data()), kRgb565Type,
                                   W, H));
    EXPECT_GE(whole[10 * W + 10] >> 11, 28);
    // A capture with a GPS fix carries the GPS tags, with their stored values.
    gGPSValid = 1;
    const uint8_t* located = OemAvCaptureEncodeScreen(&in, FALSE, AV_CAPTURE_RGB, &enc, &size);
    gGPSValid = 0;
    ASSERT_NE(nullptr, located);
    block = exifBlock(located, &blockSize);
    ASSERT_NE(nullptr, block);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_GPS, 1, &v, text, sizeof text));
    EXPECT_STREQ("N", text);
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_GPS, 3, &v, text, sizeof text));
    EXPECT_STREQ("E", text);
    // The block is written from the values the port keeps: changed, they
    // change the tags.
    std::strcpy(gExif_Maker, "Tester");
    std::strcpy(gExif_UserComment, "holiday");
    std::strcpy(gExif_GPSLatitudeRef, "S");
    gExif_GPSLatitude[0] = {37, 1};
    gGPSValid = 1;
    const uint8_t* kept = OemAvCaptureEncodeScreen(&in, FALSE, AV_CAPTURE_RGB, &enc, &size);
    gGPSValid = 0;
    std::strcpy(gExif_Maker, "Corvane");
    std::strcpy(gExif_UserComment, "none");
    std::strcpy(gExif_GPSLatitudeRef, "N");
    gExif_GPSLatitude[0] = {0, 1};
    ASSERT_NE(nullptr, kept);
    block = exifBlock(kept, &blockSize);
    ASSERT_NE(nullptr, block);
    const struct {
      ExifIfd ifd;
      eOemAvCameraExifTagId tag;
      const char* text;
    } tags[] = {{EXIF_IFD_0, eOemAvCameraExifTagId::MAKE, "Tester"},
                {EXIF_IFD_EXIF, eOemAvCameraExifTagId::EXIF_USER_COMMENT, "holiday"},
                {EXIF_IFD_GPS, eOemAvCameraExifTagId::GPS_LATITUDE_REF, "S"}};
    for (const auto& t : tags) {
      ASSERT_TRUE(exif_find(block, blockSize, t.ifd, uint16_t(t.tag), &v, text, sizeof text));
      EXPECT_STREQ(t.text, text);
    }
    ASSERT_TRUE(exif_find(block, blockSize, EXIF_IFD_GPS,
                          uint16_t(eOemAvCameraExifTagId::GPS_LATITUDE), &v));
    EXPECT_EQ(37u, v);
    OemAvFreeCapturedScreen(bmp);
    OemAvStopCamera();  // frees the file image
    OemAvCameraStatus = OEM_CAM_CLOSED;
  });
}

TEST(CameraPort, GrabsAndReductionsOfBitmaps) {
  RunAudio([] {
    avtest::Boot();
    OemCameraPreviewWidth = 32;
    OemCameraPreviewHeight = 16;
    // No viewfinder frame within the second: the multishot grab fails.
    WmBitmap grab{};
    AvCaptureType type = AV_CAPTURE_JPEG;
    const Ticks_t before = KnGetTicks();
    EXPECT_FALSE(OemAvMultishotPreviewCaptureScreen(&grab, FALSE, &type));
    EXPECT_GE(KnGetTicks() - before, Ticks_t(50 * 20));
    EXPECT_EQ(nullptr, grab.pBits);
    // A preview grab of the latest frame: a flat grey frame gives grey.
    Bytes frame(32 * 16 * 3 / 2, 128);
    gpPreviewBuff = frame.data();
    ASSERT_TRUE(OemAvPreviewCaptureScreen(&grab, FALSE));
    EXPECT_EQ(32, grab.rectW);
    const uint16_t grey = static_cast<uint16_t*>(grab.pBits)[100];
    EXPECT_EQ(grey >> 11, grey & 31);
    MemFree(grab.pBits);
    gpPreviewBuff = nullptr;
    // RGB to RGB by area weighting: 4 x 2 to 2 x 1.
    std::vector<uint16_t> rgb = {0, 0, 31, 31, 0, 0, 31, 31};
    WmBitmap in{};
    in.rectW = 4;
    in.rectH = 2;
    in.pBits = rgb.data();
    WmBitmap out{};
    ASSERT_TRUE(OemAvGetDownsizedBitmap(&in, AV_CAPTURE_RGB, AV_CAPTURE_RGB, &out, 2, 1));
    EXPECT_EQ(0, static_cast<uint16_t*>(out.pBits)[0]);
    EXPECT_EQ(31, static_cast<uint16_t*>(out.pBits)[1]);
    MemFree(out.pBits);
    EXPECT_FALSE(OemAvGetDownsizedBitmap(&in, AV_CAPTURE_RGB, AV_CAPTURE_YUV, &out, 2, 1));
    OemAvStopCamera();
  });
}

// A 64 x 48 line-packed frame, dark, with bright 16 x 16 faces at the
// given left edges (row 8) and a red chroma mouth in the lower third of
// those that smile.
Bytes FacesFrame(std::initializer_list<std::pair<int, bool>> faces) {
  constexpr int W = 64, H = 48;
  Bytes f(W * H * 3 / 2, 128);
  std::memset(f.data(), 40, W * H);
  for (const auto& [left, smiling] : faces) {
    for (int y = 8; y < 24; ++y)
      for (int x = left; x < left + 16; ++x) f[y * W + x] = 220;
    if (!smiling) continue;
    for (int y = 19 / 2; y < 24 / 2; ++y)
      for (int x = left / 2; x < (left + 16) / 2; ++x) f[W * H + y * W + 2 * x + 1] = 220;
  }
  return f;
}

TEST(SmileShot, CapturesOnlyWhenEveryFaceSmiles) {
  RunAudio([] {
    avtest::Boot();
    OemCameraPreviewWidth = 64;
    OemCameraPreviewHeight = 48;
    EXPECT_FALSE(OemAvGetCameraSmileInfo(nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(OemAvCameraStartSmileShot());
    EXPECT_TRUE(OemAvCameraStartSmileShot()) << "already running";
    EXPECT_FALSE(OemAvGetCameraSmileInfo(nullptr, nullptr, nullptr, nullptr, nullptr))
        << "no detection yet";

    // Two faces, one smile: not yet. Each engine's run is traced with its
    // count and its time.
    avtest::OpenLog();
    Bytes one = FacesFrame({{8, true}, {40, false}});
    EXPECT_EQ(1, __OemAvCameraDetectSmile(one.data()));
    EXPECT_TRUE(avtest::Logged("__OemAvFaceTracking: 2 face(s) in ")) << avtest::LogText();
    EXPECT_TRUE(avtest::Logged("__OemAvSmileDetection: 1 smile(s) of 2 face(s) in "))
        << avtest::LogText();
    __OemAvSmileShotCapture();
    EXPECT_EQ(0, gbIsSmileCaptured);
    EXPECT_EQ(1, gbIsSmileShot);
    AvSmilePosInfo faces[3] = {}, smiles[3] = {};
    long nFaces = 0, nSmiles = 0;
    BOOL captured = TRUE;
    ASSERT_TRUE(OemAvGetCameraSmileInfo(faces, &nFaces, smiles, &nSmiles, &captured));
    EXPECT_EQ(2, nFaces);
    EXPECT_EQ(1, nSmiles);
    EXPECT_FALSE(captured);
    EXPECT_EQ(8, faces[0].startX);
    EXPECT_EQ(8, faces[0].startY);
    EXPECT_EQ(24, faces[0].endX);
    EXPECT_EQ(24, faces[0].endY);
    EXPECT_EQ(40, faces[1].startX);
    EXPECT_EQ(8, smiles[0].startX) << "the smiling face is the left one";
    EXPECT_EQ(18, smiles[0].startY) << "its lower third";

    // Both smile: captured, and the mode ends with its engines released.
    Bytes two = FacesFrame({{8, true}, {40, true}});
    EXPECT_EQ(2, __OemAvCameraDetectSmile(two.data()));
    __OemAvSmileShotCapture();
    EXPECT_EQ(1, gbIsSmileCaptured);
    EXPECT_EQ(0, gbIsSmileShot);
    EXPECT_TRUE(OemAvCameraStopSmileShot()) << "already stopped";

    // A frame arriving while the display rests still takes the smile found.
    ASSERT_TRUE(OemAvCameraStartSmileShot());
    EXPECT_EQ(2, __OemAvCameraDetectSmile(two.data()));
    OemAvCameraStatus = OEM_CAM_OPENED;
    OemAvCameraDisableFrameDisplay();  // opened: the flag goes, the status stays
    OemAvCameraStatus = OEM_CAM_VF_RUNNING;
    OemCameraDropFramesNum = 0;
    const HGC gc = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 64, 48, __FILE__, __LINE__);
    OemAvCameraSetDisplayHandle(gc);
    __OemAvCameraDisplayFrame(two.data(), 0, 64, 48, 64, 48);
    EXPECT_EQ(1, gbIsSmileCaptured);
    EXPECT_EQ(0, gbIsSmileShot);
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
    OemAvCameraEnableFrameDisplay();
    OemAvCameraStatus = OEM_CAM_CLOSED;
  });
}

TEST(Panorama, FramesAreEstimatedAddedAndStitched) {
  RunAudio([] {
    avtest::Boot();
    ASSERT_TRUE(
        OemAvPanorama_Initialize(AvPanoramaParamType{3, AV_PICTURE_FORMAT_QVGA, PANORAMA_LEFT}));
    EXPECT_TRUE(OemAvPanorama_GetMode());
    EXPECT_EQ(320u, gnPanoramaCaptureWidth);
    EXPECT_EQ(PANORAMA_READY, gnPanoramaState);
    Bytes frames[3] = {Bytes(320 * 240 * 3 / 2, 128), Bytes(320 * 240 * 3 / 2, 128),
                       Bytes(320 * 240 * 3 / 2, 128)};
    for (int i = 0; i < 3; ++i) std::memset(frames[i].data(), 60 + 60 * i, 320 * 240);
    AvPanoramaStatus st{};
    // The first frame starts the capture and may be taken at once.
    __OemAvPanorama_MotionEstimate(frames[0].data(), 320, 240);
    ASSERT_TRUE(OemAvPanorama_GetStatus(&st));
    EXPECT_TRUE(st.bCaptureFrame);
    gpPreviewBuff = frames[0].data();  // QVGA: the latest viewfinder frame is added
    ASSERT_TRUE(OemAvPanorama_AddFrame());
    // The engine's rhythm: positioned, then steady (a frame may be taken).
    for (int f = 1; f < 3; ++f) {
      int tries = 0;
      do {
        __OemAvPanorama_MotionEstimate(frames[f].data(), 320, 240);
        OemAvPanorama_GetStatus(&st);
      } while (!st.bFramePositioned && ++tries < 4);
      EXPECT_TRUE(st.bFramePositioned);
      EXPECT_FALSE(st.bCaptureFrame);
      __OemAvPanorama_MotionEstimate(frames[f].data(), 320, 240);
      OemAvPanorama_GetStatus(&st);
      EXPECT_TRUE(st.bCaptureFrame);
      EXPECT_EQ(PANORAMA_RIGHT, st.direction) << "the engine's direction, not the caller's";
      gpPreviewBuff = frames[f].data();
      ASSERT_TRUE(OemAvPanorama_AddFrame());
    }
    OemAvPanorama_GetStatus(&st);
    EXPECT_EQ(0, st.nPanoLeftFrameCount);
    EXPECT_FALSE(OemAvPanorama_AddFrame()) << "all frames taken";
    __OemAvPanorama_MotionEstimate(frames[0].data(), 320, 240);
    EXPECT_EQ(PANORAMA_ESTIMATE, gnPanoramaState) << "full: the estimate goes no further";
    ASSERT_TRUE(OemAvPanorama_StitchFrames());
    AvPanoramaProgress progress{};
    for (int i = 0; i < 20 && !progress.bPanoDone; ++i)
      ASSERT_TRUE(OemAvPanorama_GetStitchProgress(&progress));
    EXPECT_TRUE(progress.bPanoDone);
    EXPECT_EQ(100, progress.nPanoProgress);
    WmBitmap pano{};
    ASSERT_TRUE(OemAvPanorama_GetImage(&pano));
    EXPECT_EQ(960, pano.rectW);
    EXPECT_EQ(240, pano.rectH);
    const auto* px = static_cast<const uint16_t*>(pano.pBits);
    EXPECT_EQ(60 >> 3, px[100 * 960 + 10] >> 11) << "the first frame on the left";
    EXPECT_EQ(180 >> 3, px[100 * 960 + 700] >> 11) << "the third on the right";
    MemFree(pano.pBits);
    gpPreviewBuff = nullptr;
    EXPECT_TRUE(OemAvPanorama_Release());
    EXPECT_FALSE(OemAvPanorama_GetMode());
    EXPECT_EQ(PANORAMA_IDLE, gnPanoramaState);

    // VGA: the captured picture is added, and none is there yet.
    ASSERT_TRUE(
        OemAvPanorama_Initialize(AvPanoramaParamType{2, AV_PICTURE_FORMAT_VGA, PANORAMA_DEFAULT}));
    EXPECT_EQ(640u, gnPanoramaCaptureWidth);
    Bytes vga(640 * 480 * 3 / 2, 128);
    __OemAvPanorama_MotionEstimate(vga.data(), 320, 240);
    gpPreviewBuff = vga.data();
    EXPECT_FALSE(OemAvPanorama_AddFrame()) << "no captured picture";
    gpCaptureBuff = static_cast<uint8_t*>(MemAlloc(640 * 480 * 2));
    std::memset(gpCaptureBuff, 90, 640 * 480 * 2);
    EXPECT_TRUE(OemAvPanorama_AddFrame());
    gpPreviewBuff = nullptr;
    EXPECT_TRUE(OemAvPanorama_Release());  // stops the camera, which frees the picture
    EXPECT_EQ(nullptr, gpCaptureBuff);
    EXPECT_FALSE(
        OemAvPanorama_Initialize(AvPanoramaParamType{0, AV_PICTURE_FORMAT_QVGA, PANORAMA_DEFAULT}))
        << "no frames to take";
    EXPECT_FALSE(OemAvPanorama_GetMode());
  });
}

Bytes* gFeedFrame = nullptr;
void FeedFrame(UInt32) {
  if (gFeedFrame != nullptr) __OemAvCameraDisplayFrame(gFeedFrame->data(), 0, 32, 16, 32, 16);
}

TEST(CameraPort, MultishotGrabsKeepTheirSpacing) {
  RunAudio([] {
    avtest::Boot();
    OemCameraPreviewWidth = 32;
    OemCameraPreviewHeight = 16;
    OemCameraDropFramesNum = 0;
    OemAvCameraStatus = OEM_CAM_VF_RUNNING;
    Bytes frame(32 * 16 * 3 / 2, 128);
    gFeedFrame = &frame;
    // Viewfinder frames every 40 ticks.
    Timer_t feed = OSTIMER_CreateDebug("feed", FeedFrame, 0, 40, 40, __FILE__, __LINE__);
    OSTIMER_Start(feed);
    WmBitmap first{}, second{};
    AvCaptureType type = AV_CAPTURE_JPEG;
    ASSERT_TRUE(OemAvMultishotPreviewCaptureScreen(&first, FALSE, &type));
    EXPECT_EQ(AV_CAPTURE_RGB, type);
    EXPECT_EQ(32, first.rectW);
    KnSleep(102);  // 100 ms
    const Ticks_t before = KnGetTicks();
    ASSERT_TRUE(OemAvMultishotPreviewCaptureScreen(&second, TRUE, &type));
    const Ticks_t waited = KnGetTicks() - before;
    // About 270 ms more (276 ticks) until the spacing is kept, then the next frame.
    EXPECT_GE(waited, Ticks_t(270));
    EXPECT_LE(waited, Ticks_t(276 + 40 + 40));
    EXPECT_EQ(OEM_CAM_VF_FROZEN, OemAvCameraStatus) << "the second grab froze the display";
    OSTIMER_Stop(feed);
    OSTIMER_DestroyDebug(feed, __FILE__, __LINE__);
    gFeedFrame = nullptr;
    MemFree(first.pBits);
    MemFree(second.pBits);
    OemAvStopCamera();
  });
}

// Boots with a fresh panel, display manager and camera kit.
void BootCamera() {
  avtest::Boot();
  PanelReset();
  dispman_initialise();
  CamKitReset();
}

// A memory graphics context of the screen's size for the viewfinder.
HGC ViewfinderGC() { return __WmCreateMemGC(SCREEN_0, 16, 0, 0, 240, 320, __FILE__, __LINE__); }

// A start of QVGA pictures in a 240 x 320 viewfinder shown in `display`.
AvCameraStartParamType QvgaStart(HGC display) {
  AvCameraStartParamType p{};
  p.previewW = 240;
  p.previewH = 320;
  p.picFormat = AV_PICTURE_FORMAT_QVGA;
  p.hCamDisplay = display;
  return p;
}

// The camera port over the recording graph: the sensor model's frames come
// through the camera and display components to the port (the factory
// viewfinder draws them on the main panel), and a JPEG capture comes from
// the camera through the graph.
TEST(CameraPort, LiveViewfinderReachesThePanelAndACaptureIsAJpegPicture) {
  RunAudio([] {
    BootCamera();
    AvCameraStartParamType p{};
    p.hCamDisplay = 1;
    ASSERT_TRUE(OemAvStartCameraExForTestPGM(&p));
    EXPECT_EQ(400, p.previewW);
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    KnSleep(300);
    EXPECT_TRUE(
        golden::MatchRgb565(GOLDEN_DIR "/camera_live_preview.png", PanelFrameData(), 240, 320));
    EXPECT_TRUE(OemAvStopCamera());
    bTestPGM = 0;

    const HGC gc = ViewfinderGC();
    p = QvgaStart(gc);
    ASSERT_TRUE(OemAvStartCameraEx(&p));
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    const uint32_t frames = OemCameraFrameNum;
    KnSleep(1500);
    EXPECT_GT(OemCameraFrameNum, frames + 10) << "frames keep arriving";
    EXPECT_NE(nullptr, gpPreviewBuff);
    EXPECT_TRUE(OemAvCheckCameraStatus()) << "the frame-rate watch saw frames";

    WmBitmap shot{};
    AvCameraCaptureInfo info{};
    info.imgQuality = AV_CAMERA_IMAGE_QUALITY_NORMAL;
    info.captureType = AV_CAPTURE_JPEG;
    ASSERT_TRUE(OemAvCaptureScreen(&shot, info));
    const uint32_t size = OemAvGetCapturedJpegSize();
    ASSERT_GT(size, 100u);
    const auto* jpeg = static_cast<const uint8_t*>(shot.pBits);
    ASSERT_NE(nullptr, jpeg);
    EXPECT_EQ(0xFF, jpeg[0]);
    EXPECT_EQ(0xD8, jpeg[1]);
    std::vector<uint8_t> rgb(320 * 240 * 2);
    EXPECT_EQ(0, Still_Jpeg_Decode(jpeg, size, rgb.data(), 2, 320, 240));
    EXPECT_TRUE(OemAvReleaseCamera());
    EXPECT_TRUE(OemAvStopCamera());
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
  });
}

// The viewfinder needs a live graphics context: one already deleted fails
// the start, which stops the camera again.
TEST(CameraPort, AStartIntoADeletedGraphicsContextFails) {
  RunAudio([] {
    BootCamera();
    const HGC gc = ViewfinderGC();
    ASSERT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
    AvCameraStartParamType p = QvgaStart(gc);
    EXPECT_FALSE(OemAvStartCameraEx(&p));
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    EXPECT_FALSE(CamKitStreaming());
  });
}

// A raw capture in panorama mode is the camera's own picture-sized
// semi-planar picture, the sensor's values exactly; outside panorama mode it
// is the JPEG decoded, which only comes near them.
TEST(CameraPort, APanoramaRawCaptureIsTheCamerasOwnPicture) {
  RunAudio([] {
    BootCamera();
    const HGC gc = ViewfinderGC();
    AvCameraStartParamType p = QvgaStart(gc);
    ASSERT_TRUE(OemAvStartCameraEx(&p));
    constexpr uint32_t W = 320, H = 240;
    // Pixels whose luma and chroma are the sensor's own.
    auto exact = [&](const uint8_t* pic) {
      uint32_t n = 0;
      for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) {
          const CamKitYuv want = CamKitPixel(0, x, y);
          const uint8_t* c = pic + W * H + (y / 2) * W + (x & ~1u);
          if (pic[y * W + x] == want.y && c[0] == want.u && c[1] == want.v) ++n;
        }
      return n;
    };
    AvCameraCaptureInfo info{};
    info.imgQuality = AV_CAMERA_IMAGE_QUALITY_NORMAL;
    info.captureType = AV_CAPTURE_YUV;
    for (const uint8_t panorama : {1, 0}) {
      SCOPED_TRACE(panorama ? "panorama" : "camera");
      gbIsPanoramaMode = panorama;
      WmBitmap shot{};
      ASSERT_TRUE(OemAvCaptureScreen(&shot, info));
      ASSERT_EQ(static_cast<void*>(gpCaptureBuff), shot.pBits);
      EXPECT_EQ(int32_t(W), shot.rectW);
      const uint32_t n = exact(gpCaptureBuff);
      if (panorama)
        EXPECT_EQ(W * H, n);
      else
        EXPECT_LT(n, W * H / 2);
      ASSERT_TRUE(OemAvReleaseCamera());
    }
    gbIsPanoramaMode = 0;
    EXPECT_TRUE(OemAvStopCamera());  // frees the raw picture
    EXPECT_EQ(nullptr, gpCaptureBuff);
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
  });
}

// A stitch stops the running viewfinder the port's way: the port knows the
// camera is only open, and the release afterwards starts the viewfinder again.
TEST(Panorama, AStitchStopsTheViewfinderAndTheReleaseStartsItAgain) {
  RunAudio([] {
    BootCamera();
    const HGC gc = ViewfinderGC();
    AvCameraStartParamType p = QvgaStart(gc);
    ASSERT_TRUE(OemAvStartCameraEx(&p));
    ASSERT_TRUE(
        OemAvPanorama_Initialize(AvPanoramaParamType{3, AV_PICTURE_FORMAT_QVGA, PANORAMA_DEFAULT}));
    OemAvPanorama_StitchFrames();
    EXPECT_EQ(OEM_CAM_OPENED, OemAvCameraStatus);
    EXPECT_FALSE(CamKitStreaming());
    ASSERT_TRUE(OemAvReleaseCamera());
    EXPECT_TRUE(CamKitStreaming());
    EXPECT_TRUE(OemAvPanorama_Release());  // stops the camera
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
  });
}

// A normal start over the recording graph: the sensor model's frames are
// shown in the camera manager's graphics context and reach the panel
// through the window system; a frozen viewfinder keeps its last picture.
TEST(CameraPort, NormalViewfinderShowsItsFramesInTheDisplayContext) {
  RunAudio([] {
    BootCamera();
    const HGC gc = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 240, 320, __FILE__, __LINE__);
    ASSERT_NE(-1, gc);
    AvCameraStartParamType p = QvgaStart(gc);
    ASSERT_TRUE(OemAvStartCameraEx(&p));
    KnSleep(300);
    EXPECT_TRUE(
        golden::MatchRgb565(GOLDEN_DIR "/camera_viewfinder.png", PanelFrameData(), 240, 320));
    const std::vector<uint16_t> shown(PanelFrameData(), PanelFrameData() + 240 * 320);
    EXPECT_TRUE(OemAvCameraDisableFrameDisplay());
    KnSleep(300);
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), PanelFrameData()))
        << "frozen: the last frame stays";
    EXPECT_TRUE(OemAvStopCamera());
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
  });
}

}  // namespace cameraporttest
