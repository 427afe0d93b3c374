// Tests of the camera function table over the driver model: settings
// translated into driver values (and refused without a driver call when
// the sensor lacks them), the zoom steps, size checks, viewfinder frames
// copied whole or placed in the top-left corner of a larger buffer in
// every format, two outputs from one sensor frame, completions nobody
// asked for, and still captures whose EXIF header replaces the picture's
// own start so that the result is one well-formed JPEG file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CameraPattern.h"
#include "Harness.h"
#include "MediaTest.h"
#include "OMX_OSAL.h"
#include "SVXHalCamIsp.h"
#include "camkit/CamKit.h"
#include "camkit/CamKitSim.h"
#include "jpegcodec/JpegCodec.h"

namespace {

// Calls the camera function table while a driver model records each driver call as a line of text,
// then compares those lines, the results and the delivered bytes with expected values. Frames and
// pictures complete asynchronously: a callback stores what it was told in one global record, which
// the tests poll. A scenario starts from a freshly reset model and record, sets sizes, requests a
// frame, waits, and compares the buffer with a generated pattern for that format and frame number.
// Streams are stopped before the next scenario reuses the table.
struct Delivery {
  int calls = 0;
  OMX_U32 status = 0, main = 0, second = 0;
};
// Global because the callback has no argument that could carry a pointer to the test's own data.
Delivery gGot;

void OnFrame(OMX_U32 status, OMX_U32 main, OMX_U32 second) {
  ++gGot.calls;
  gGot.status = status;
  gGot.main = main;
  gGot.second = second;
}

// Resets the model and the record before fetching the table of sensor 0, so call lines and
// callback counts begin at zero for each use. A table fetched earlier in the same test shares that
// reset.
const SVX_HAL_CAMERA_FUNC_TABLE* Table() {
  CamKitReset();
  gGot = {};
  return svx_hal_camera_get_func_table(0);
}

SVX_HAL_CAM_INOUT_SIZE Io(OMX_U32 mw, OMX_U32 mh, OMX_U32 cw, OMX_U32 ch, OMX_U32 mbw, OMX_U32 mbh,
                          OMX_U32 cbw, OMX_U32 cbh) {
  // The input size is fixed at 240 x 320. The arguments follow as pairs: main picture, second
  // picture, main buffer, second buffer. Tests pass 0 x 0 for an output they do not use.
  return {240, 320, mw, mh, cw, ch, mbw, mbh, cbw, cbh};
}

// Waits until the table called back (frames come every 68 ticks, pictures
// 200 ticks after the request).
void AwaitCall(int calls) {
  // The argument is the total since the record was last cleared, not a number of further calls. It
  // gives up after 50 x 20 = 1000 ticks without reporting anything, so the caller's checks on the
  // record must catch a callback that never came.
  for (int i = 0; i < 50 && gGot.calls < calls; ++i) KnSleep(20);
}

// One setting call with the result and the exact driver lines, in order, that it must cause. An
// empty list demands that the driver is not called. The calls are lambdas without captures, which
// convert to the plain function pointer.
struct SettingCase {
  const char* what;
  OMX_U32 (*call)(const SVX_HAL_CAMERA_FUNC_TABLE*);
  OMX_U32 result;
  std::vector<std::string> driver;  // the driver calls made
};

TEST(HalCamIsp, SettingsBecomeDriverValuesAndUnofferedOnesNeverReachTheDriver) {
  // Zoom factors are 16.16 fixed point, so 0x10001 is the smallest value above 1.0, and 0x8000,
  // one half, reaches the driver as 256 / 2 = 128. An accepted setting need not cause a call, as
  // the mirror row shows, and one setting may cause two, as flash does. The focus row passes a
  // mode outside the known ones, which arrives as mode 0 with steps and index kept.
  const SettingCase cases[] = {
      {"flash auto",
       [](auto* t) { return t->SetFlashMode(2); },
       0,
       {"HAL_CAM_Ctrl(17, 1, 0)", "HAL_CAM_Ctrl(18, 1, 0)"}},
      {"flash on",
       [](auto* t) { return t->SetFlashMode(0); },
       0,
       {"HAL_CAM_Ctrl(17, 2, 0)", "HAL_CAM_Ctrl(18, 0, 0)"}},
      {"flash torch", [](auto* t) { return t->SetFlashMode(5); }, 32, {}},
      {"white balance tungsten",
       [](auto* t) { return t->SetWhiteBalanceMode(2); },
       0,
       {"HAL_CAM_Ctrl(34, 9, 0)"}},
      {"white balance horizon", [](auto* t) { return t->SetWhiteBalanceMode(9); }, 32, {}},
      {"effect sepia", [](auto* t) { return t->SetImageEffect(2); }, 0, {"HAL_CAM_Ctrl(32, 4, 0)"}},
      {"effect code 28",
       [](auto* t) { return t->SetImageEffect(28); },
       0,
       {"HAL_CAM_Ctrl(32, 1, 0)"}},
      {"effect gpen", [](auto* t) { return t->SetImageEffect(19); }, 32, {}},
      {"exposure night", [](auto* t) { return t->SetExposureMode(2); }, 32, {}},
      {"exposure spot, ISO 200",
       [](auto* t) {
         // Metering and sensitivity travel in one structure but become two driver calls, metering
         // first.
         SVX_HAL_CAM_EXPOSURE e{};
         e.metering = 1;
         e.sensitivity = 2;
         return t->SetExposureSetting(&e);
       },
       0,
       {"HAL_CAM_Ctrl(36, 8, 0)", "HAL_CAM_Ctrl(37, 3, 0)"}},
      {"sensitivity above 400",
       [](auto* t) {
         // Metering stays 0 here, yet it is not sent either: the sensitivity is judged before the
         // first driver call, so a refusal leaves nothing half applied.
         SVX_HAL_CAM_EXPOSURE e{};
         e.sensitivity = 4;
         return t->SetExposureSetting(&e);
       },
       32,
       {}},
      {"rotation 4", [](auto* t) { return t->SetRotationMode(4); }, 32, {}},
      {"mirror, recorded only", [](auto* t) { return t->SetMirrorMode(2); }, 0, {}},
      {"zoom factor above 1.0",
       [](auto* t) { return t->SetDigitalZoomFactor(0x10001, 0x10000); },
       2,
       {}},
      {"zoom factor 0.5",
       [](auto* t) { return t->SetDigitalZoomFactor(0x8000, 0x8000); },
       0,
       {"HAL_CAM_Ctrl(14, 128, 0)"}},
      {"17 zoom steps", [](auto* t) { return t->SetDigitalZoomStepNumber(17); }, 2, {}},
      {"zoom step without steps", [](auto* t) { return t->SetDigitalZoomStep(1); }, 2, {}},
      {"focus control beyond the modes",
       [](auto* t) { return t->SetFocusControl(7, 8, 1); },
       0,
       {"HAL_CAM_Ctrl(22, mode 0, steps 8, index 1, 0)"}},
  };
  RunInKernel([&] {
    for (const SettingCase& c : cases) {
      // Fetched anew for each row, so that the recorded lines belong to this row alone.
      const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
      EXPECT_EQ(c.result, c.call(t)) << c.what;
      EXPECT_EQ(c.driver, CamKitCalls()) << c.what;
    }
  });
}

TEST(HalCamIsp, DriverFailuresMapToTheTableResultsAndTheSecondarySensorHasItsId) {
  RunInKernel([] {
    // Pairs of driver result and table result. The last one, 7, stands outside the mapped failures
    // and comes back as 0.
    const std::pair<int, OMX_U32> results[] = {{1, 32}, {2, 1}, {3, 512}, {7, 0}};
    for (auto [driver, mapped] : results) {
      const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
      // Armed after Table() has reset the model, and meant for the next brightness call only.
      CamKitFailNext(ACTION_CAM_SetBrightness, driver);
      EXPECT_EQ(mapped, t->SetBrightness(5)) << driver;
    }
    CamKitReset();
    // Table() always fetches sensor 0, so the reset is done by hand and sensor 1 is fetched
    // directly.
    const SVX_HAL_CAMERA_FUNC_TABLE* t = svx_hal_camera_get_func_table(1);
    EXPECT_EQ(0u, t->SetSaturation(-3));
    EXPECT_EQ(0u, t->PowerOn());
    // Negative values travel as unsigned 32-bit numbers: -3 becomes 4294967296 - 3 = 4294967293.
    // The trailing 1 is the sensor number, which is 0 in the other tests' lines.
    EXPECT_EQ((Lines{"HAL_CAM_Ctrl(25, 4294967293, 1)", "HAL_CAM_Ctrl(0, sensor 1, on 1)"}),
              CamKitCalls());
    EXPECT_TRUE(CamKitPowered(1));
  });
}

TEST(HalCamIsp, ZoomStepsShrinkTheFieldOfViewToHalf) {
  RunInKernel([] {
    const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
    // The table remembers the step count and the current step, so the rest of the test must keep
    // using it without another reset.
    ASSERT_EQ(0u, t->SetDigitalZoomStepNumber(16));
    // The expected values follow 256 x 16 / (16 + step): step 8 gives 170.7, rounded to 171, and
    // step 16 gives 128, half the field of view. Step 0 comes last so that the repeat below finds
    // it already set.
    const std::pair<OMX_U32, std::string> steps[] = {{8, "HAL_CAM_Ctrl(14, 171, 0)"},
                                                     {16, "HAL_CAM_Ctrl(14, 128, 0)"},
                                                     {0, "HAL_CAM_Ctrl(14, 256, 0)"}};
    for (const auto& [step, line] : steps) {
      // The mark limits the comparison to lines recorded after it, since the list keeps growing
      // over the test.
      size_t mark = CamKitMark();
      EXPECT_EQ(0u, t->SetDigitalZoomStep(step));
      EXPECT_EQ(Lines{line}, CamKitCalls(mark)) << step;
    }
    size_t mark = CamKitMark();
    EXPECT_EQ(0u, t->SetDigitalZoomStep(0));  // unchanged: nothing sent
    // One beyond the 16 steps set above; it is refused without a driver call.
    EXPECT_EQ(2u, t->SetDigitalZoomStep(17));
    EXPECT_EQ(Lines{}, CamKitCalls(mark));
  });
}

TEST(HalCamIsp, SizesOutsideTheSensorsAreRefused) {
  RunInKernel([] {
    const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
    SVX_HAL_CAM_INOUT_SIZE io = Io(176, 144, 0, 0, 176, 144, 0, 0);
    // Overrides the 240 x 320 input with a size that no sensor has, which is refused when the
    // sizes are set.
    io.inWidth = io.inHeight = 1000;
    EXPECT_EQ(32u, t->SetInOutSize(&io));
    EXPECT_EQ(2u, t->SetInOutSize(nullptr));
    // Here the input is ordinary and the output is 1000 x 1000. Setting the sizes succeeds, and
    // the refusal comes with the frame request.
    io = Io(1000, 1000, 0, 0, 1000, 1000, 0, 0);
    EXPECT_EQ(0u, t->SetInOutSize(&io));
    // Two bytes for each pixel, enough for a whole frame, so the first refusal below cannot be
    // about room.
    std::vector<OMX_U8> buf(1000 * 1000 * 2);
    EXPECT_EQ(32u, t->VideoGetFrame(buf.data(), (OMX_U32)buf.size(), SVX_CAM_FMT_YUV420P, nullptr,
                                    0, 0, OnFrame));
    EXPECT_EQ(2u, t->VideoGetFrame(nullptr, 0, SVX_CAM_FMT_YUV420P, nullptr, 0, 0, OnFrame));
    EXPECT_EQ(32u, t->VideoGetFrame(buf.data(), 100, SVX_CAM_FMT_JPEG, nullptr, 0, 0, OnFrame));
    EXPECT_EQ(32u, t->VideoGetFrame(buf.data(), 100, SVX_CAM_FMT_YUV420P, buf.data(), 100,
                                    SVX_CAM_FMT_RGB565, OnFrame));
    EXPECT_EQ(0u, KitCountsNow().phys);  // no frame store left behind
    // No viewfinder stream may have been started by the refused requests.
    EXPECT_EQ(Lines{}, CamKitCallsStarting("HAL_CAM_Ctrl(6"));
  });
}

TEST(HalCamIsp, ViewfinderFramesArriveWholeInEveryFormat) {
  const OMX_U8 formats[] = {SVX_CAM_FMT_RGB565, SVX_CAM_FMT_YUV420P, SVX_CAM_FMT_YUV420SP,
                            SVX_CAM_FMT_YCBYCR};
  RunInKernel([&] {
    for (OMX_U8 format : formats) {
      const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
      SVX_HAL_CAM_INOUT_SIZE io = Io(176, 144, 0, 0, 176, 144, 0, 0);
      ASSERT_EQ(0u, t->SetInOutSize(&io));
      // Room for the largest formats, two bytes a pixel or 50688 bytes, plus 16 guard bytes. The
      // guard keeps the check one byte past the frame inside the vector for every format.
      std::vector<OMX_U8> buf(176 * 144 * 2 + 16, 0xEE);
      ASSERT_EQ(0u,
                t->VideoGetFrame(buf.data(), (OMX_U32)buf.size(), format, nullptr, 0, 0, OnFrame));
      AwaitCall(1);
      std::vector<OMX_U8> want = CameraPattern(format, 0, 176, 144);
      EXPECT_EQ(0u, gGot.status);
      EXPECT_EQ(want.size(), gGot.main) << int(format);
      EXPECT_EQ(0u, gGot.second);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), buf.begin())) << int(format);
      EXPECT_EQ(0xEE, buf[want.size()]) << "written past the frame";
      // The stream runs on: the next request is served by the next frame.
      ASSERT_EQ(0u,
                t->VideoGetFrame(buf.data(), (OMX_U32)buf.size(), format, nullptr, 0, 0, OnFrame));
      AwaitCall(2);
      // The number of frames that passed between the requests depends on timing, so the pattern is
      // built from the driver model's own count and not from a fixed 1.
      want = CameraPattern(format, static_cast<uint32_t>(CamKitLastFrame()), 176, 144);
      EXPECT_TRUE(std::equal(want.begin(), want.end(), buf.begin())) << int(format);
      // Two frames were served by a single start of the stream.
      EXPECT_EQ(1u, CamKitCallsStarting("HAL_CAM_Ctrl(6").size());
      EXPECT_EQ(0u, t->Stop());
      EXPECT_FALSE(CamKitStreaming());
    }
    // Checked after the last format, so a frame store kept by any of the four rounds would show.
    EXPECT_EQ(0u, KitCountsNow().phys);
  });
}

TEST(HalCamIsp, SmallerFrameLandsInTheTopLeftCornerOfALargerBuffer) {
  RunInKernel([] {
    for (OMX_U8 format : {SVX_CAM_FMT_YUV420P, SVX_CAM_FMT_YUV420SP, SVX_CAM_FMT_YCBYCR}) {
      const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
      // 176 x 144 into a 240 x 180 buffer: 180 is no multiple of 4, so
      // 240 x 184 for the 4:2:0 layouts.
      const OMX_U32 bw = 240, bh = format == SVX_CAM_FMT_YCBYCR ? 180 : 184;
      SVX_HAL_CAM_INOUT_SIZE io = Io(176, 144, 0, 0, bw, bh, 0, 0);
      ASSERT_EQ(0u, t->SetInOutSize(&io));
      std::vector<OMX_U8> buf(bw * bh * 2, 0xEE);
      ASSERT_EQ(0u,
                t->VideoGetFrame(buf.data(), (OMX_U32)buf.size(), format, nullptr, 0, 0, OnFrame));
      AwaitCall(1);
      // The length covers the whole destination, not just the picture: 240 x 184 x 3 / 2 = 66240
      // bytes for the 4:2:0 layouts and 240 x 180 x 2 = 86400 for the packed one.
      EXPECT_EQ(format == SVX_CAM_FMT_YCBYCR ? bw * bh * 2 : bw * bh * 3 / 2, gGot.main);
      const std::vector<OMX_U8> want = CameraPattern(format, 0, 176, 144);
      const bool packed = format == SVX_CAM_FMT_YCBYCR;
      // Bytes per picture row and per buffer row: 352 and 480 when packed, 176 and 240 for a luma
      // plane.
      const OMX_U32 row = packed ? 176 * 2 : 176, stride = packed ? bw * 2 : bw;
      // Mismatches are counted and reported once per format, which keeps a misplaced picture from
      // producing a failure for every row.
      int bad = 0;
      for (OMX_U32 y = 0; y < 144; ++y) {
        bad += std::memcmp(&buf[y * stride], &want[y * row], row) != 0;
        // Looks at the first byte to the right of each row, the one a row copied too long would
        // hit.
        bad += buf[y * stride + row] != 0xEE;  // the padding stays as it was
      }
      if (format == SVX_CAM_FMT_YUV420P) {
        // The chroma planes have half the buffer's width and height, 120 x 92, so they start at
        // 44160 and 55200. In the pattern they are 88 x 72 and start at 25344 and 31680.
        for (int plane = 0; plane < 2; ++plane)
          for (OMX_U32 y = 0; y < 72; ++y)
            bad += std::memcmp(&buf[bw * bh + plane * (bw / 2) * (bh / 2) + y * (bw / 2)],
                               &want[176 * 144 + plane * 88 * 72 + y * 88], 88) != 0;
      } else if (format == SVX_CAM_FMT_YUV420SP) {
        // The chroma samples share one interleaved plane, so a row is as wide as a luma row: 176
        // bytes, 240 apart, starting at 44160.
        for (OMX_U32 y = 0; y < 72; ++y)
          bad += std::memcmp(&buf[bw * bh + y * bw], &want[176 * 144 + y * 176], 176) != 0;
      }
      EXPECT_EQ(0, bad) << int(format);
      t->Stop();
    }
  });
}

TEST(HalCamIsp, TwoOutputsComeFromOneSensorFrame) {
  RunInKernel([] {
    const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
    SVX_HAL_CAM_INOUT_SIZE io = Io(176, 144, 320, 240, 176, 144, 320, 240);
    ASSERT_EQ(0u, t->SetInOutSize(&io));
    std::vector<OMX_U8> vf(176 * 144 * 2), cap(320 * 240 * 3 / 2);
    ASSERT_EQ(0u, t->VideoGetFrame(vf.data(), (OMX_U32)vf.size(), SVX_CAM_FMT_RGB565, cap.data(),
                                   (OMX_U32)cap.size(), SVX_CAM_FMT_YUV420SP, OnFrame));
    AwaitCall(1);
    // A single driver call carries both sizes and both formats; two separate calls could be
    // answered by different frames.
    EXPECT_EQ(Lines{"HAL_CAM_Ctrl(8, size 3, fmt 2, sensor 0, main size 5, main fmt 0)"},
              CamKitCallsStarting("HAL_CAM_Ctrl(8"));
    EXPECT_EQ(0u, gGot.status);
    EXPECT_EQ(vf.size(), gGot.main);
    EXPECT_EQ(cap.size(), gGot.second);
    // Both patterns are built for frame 0, which ties the two outputs to the same sensor frame.
    EXPECT_EQ(CameraPattern(SVX_CAM_FMT_RGB565, 0, 176, 144), vf);
    EXPECT_EQ(CameraPattern(SVX_CAM_FMT_YUV420SP, 0, 320, 240), cap);
    t->Stop();
  });
}

TEST(HalCamIsp, CompletionNobodyAskedForIsDroppedAndAFailedFrameLeavesTheRequestOpen) {
  RunInKernel([] {
    const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
    SVX_HAL_CAM_INOUT_SIZE io = Io(176, 144, 0, 0, 176, 144, 0, 0);
    ASSERT_EQ(0u, t->SetInOutSize(&io));
    std::vector<OMX_U8> buf(176 * 144 * 3 / 2);
    ASSERT_EQ(0u, t->VideoGetFrame(buf.data(), (OMX_U32)buf.size(), SVX_CAM_FMT_YUV420P, nullptr, 0,
                                   0, OnFrame));
    AwaitCall(1);
    ASSERT_EQ(1, gGot.calls);
    // Cleared so that a late write into the buffer would show even if no callback came with it.
    std::fill(buf.begin(), buf.end(), 0);
    CamKitRepeatCompletion();
    // More than four frame periods of 68 ticks.
    KnSleep(300);  // frames keep coming; none was asked for
    EXPECT_EQ(1, gGot.calls);
    EXPECT_EQ(std::vector<OMX_U8>(buf.size(), 0), buf);
    // A frame the driver reports as failed is only reported; the next good
    // one still answers the request.
    CamKitSetCompletionResult(HAL_CAM_ERROR_OTHERS);
    ASSERT_EQ(0u, t->VideoGetFrame(buf.data(), (OMX_U32)buf.size(), SVX_CAM_FMT_YUV420P, nullptr, 0,
                                   0, OnFrame));
    AwaitCall(2);
    EXPECT_EQ(1u, gGot.status);
    CamKitSetCompletionResult(HAL_CAM_FRAME_DONE);
    // No new request is made between the failed and the good frame: the third callback answers the
    // one already open.
    AwaitCall(3);
    EXPECT_EQ(0u, gGot.status);
    EXPECT_EQ(buf.size(), gGot.main);
    // A destination too small for the frame is never written past.
    std::vector<OMX_U8> small(1000, 0x55);
    // The request itself is accepted; the lack of room is reported later through the callback, as
    // status 2.
    ASSERT_EQ(0u, t->VideoGetFrame(small.data(), 100, SVX_CAM_FMT_YUV420P, nullptr, 0, 0, OnFrame));
    AwaitCall(4);
    EXPECT_EQ(2u, gGot.status);
    EXPECT_EQ(std::vector<OMX_U8>(1000, 0x55), small);
    t->Stop();
  });
}

// Decodes a JPEG picture whole; its width and height, or 0 x 0 when it
// does not decode.
std::pair<int, int> JpegSize(const OMX_U8* data, size_t size) {
  const JPEG_INPUT_T in{data, static_cast<uint32_t>(size), 1, nullptr};
  JPEG_INFO_T info{};
  // The header is read first because the decoder needs the picture size and an output buffer of
  // two bytes a pixel for RGB 565.
  if (JPEG_Hantro_DecHeader(&in, &info) != JPEG_OK) return {0, 0};
  std::vector<uint8_t> out(static_cast<size_t>(info.width) * info.height * 2);
  if (JPEG_Hantro_DecDecode(&in, out.data(), static_cast<uint32_t>(out.size()), info.width,
                            info.height, JPEG_HW_OUT_565) != JPEG_OK)
    return {0, 0};
  return {info.width, info.height};
}

// An EXIF entry text whose header (start marker and APP1 segment) has a
// length with the given remainder modulo 4.
std::string ExifTextWithLength(OMX_U32 remainder, OMX_U32* length) {
  // Lengthens the text by one letter at a time until the header has the wanted remainder. The text
  // returned is empty, and the length untouched, when none of the 15 attempts fits.
  for (int n = 1; n < 16; ++n) {
    std::string text = "IFD0.Make=" + std::string(n, 'M') + " ";
    std::vector<uint8_t> seg(4000);
    uint32_t len = 0;
    if (EncJpegEXIFHeader(text.c_str(), seg.data(), 4000, &len) != JPEG_OK) continue;
    // The encoder's length leaves out the two-byte start marker, so 2 is added before the
    // remainder is taken.
    if ((len + 2) % 4 == remainder) {
      *length = len + 2;
      return text;
    }
  }
  return "";
}

TEST(HalCamIsp, ExifHeaderReplacesThePicturesStartAndTheFileEndsWhereThePictureEnds) {
  RunInKernel([] {
    // The two remainders lead to different placements of the picture behind the header, worked out
    // below.
    for (OMX_U32 remainder : {0u, 2u}) {
      const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
      OMX_U32 length = 0;
      const std::string text = ExifTextWithLength(remainder, &length);
      ASSERT_FALSE(text.empty());
      ASSERT_EQ(0u, t->SetExifHeader(1, text.c_str()));
      SVX_HAL_CAM_INOUT_SIZE io = Io(0, 0, 640, 480, 0, 0, 640, 480);
      ASSERT_EQ(0u, t->SetInOutSize(&io));
      std::vector<OMX_U8> buf(262144, 0xEE);
      ASSERT_EQ(0u, t->ImageGetFrame(nullptr, 0, 0, buf.data(), (OMX_U32)buf.size(),
                                     SVX_CAM_FMT_JPEG, 75, OMX_FALSE, OnFrame));
      // The driver's picture is placed at a multiple of 4. Its first 20 bytes, a 2-byte start
      // marker and an 18-byte JFIF segment, have to disappear. With remainder 0 it begins right
      // behind the header and a padding segment of 20 covers them. With remainder 2 it begins two
      // bytes earlier, so the header's end covers the marker and 18 bytes of padding cover the
      // rest. Either way, the first byte kept is at offset + 20 = length + pad.
      const OMX_U32 pad = remainder == 0 ? 20 : 18, offset = remainder == 0 ? length : length - 2;
      EXPECT_EQ(
          (Lines{"HAL_CAM_Ctrl(14, 256, 0)", "HAL_CAM_Ctrl(5, size 2, fmt 4, sensor 0, room " +
                                                 std::to_string(buf.size() - length - pad) + ")"}),
          CamKitCalls());
      AwaitCall(1);
      const std::vector<std::string> done = CamKitCallsStarting("picture");
      ASSERT_EQ(1u, done.size());
      unsigned driverSize = 0, thumb = 0;
      // The size the driver produced is known only from its recorded line, so it is parsed from
      // there.
      std::sscanf(done[0].c_str(), "picture (%u, %u)", &driverSize, &thumb);
      EXPECT_EQ(0u, gGot.status);
      EXPECT_EQ(offset + driverSize, gGot.second) << remainder;
      // Start marker, APP1 "Exif", the padding segment, then the
      // picture's own segments after its start marker and JFIF segment.
      EXPECT_EQ(0xFF, buf[0]);
      EXPECT_EQ(0xD8, buf[1]);
      EXPECT_EQ(0xE1, buf[3]);
      EXPECT_EQ(0, std::memcmp(&buf[6], "Exif", 4));
      // 0xE2 marks an APP2 segment, which decoders skip when they do not know its content.
      EXPECT_EQ(0xE2, buf[length + 1]);
      // A JPEG segment length counts its own two bytes but not the marker's two, hence 18 for a
      // padding of 20 and 16 for one of 18.
      EXPECT_EQ(pad - 2, buf[length + 3]);
      EXPECT_EQ(0xFF, buf[length + pad]);
      // 0xE0 would be the JFIF segment, which must not survive behind the header.
      EXPECT_NE(0xE0, buf[length + pad + 1]);
      EXPECT_EQ(0xD9, buf[gGot.second - 1]) << "the file ends with the picture's end marker";
      EXPECT_EQ(std::make_pair(640, 480), JpegSize(buf.data(), gGot.second));
      JPEG_EXIF_RECORD_T exif{};
      EXPECT_EQ(JPEG_OK, JpegDecoderGetExifInfo(buf.data(), gGot.second, &exif));
      // Cuts the ten characters of "IFD0.Make=" and the trailing space, which leaves the letters
      // alone.
      EXPECT_EQ(text.substr(10, text.size() - 11), exif.make);
      // The next picture has no header.
      gGot = {};
      ASSERT_EQ(0u, t->ImageGetNextFrame(nullptr, 0, buf.data(), (OMX_U32)buf.size()));
      AwaitCall(1);
      // 0xE0 directly after the start marker is the JFIF segment again, so the header served one
      // picture and the buffer's start was rewritten.
      EXPECT_EQ(0xE0, buf[3]) << "the picture as the driver wrote it";
    }
  });
}

TEST(HalCamIsp, CaptureWithThumbnailFillsBoth) {
  RunInKernel([] {
    const SVX_HAL_CAMERA_FUNC_TABLE* t = Table();
    SVX_HAL_CAM_INOUT_SIZE io = Io(160, 120, 320, 240, 160, 120, 320, 240);
    ASSERT_EQ(0u, t->SetInOutSize(&io));
    std::vector<OMX_U8> pic(320 * 240 * 2), thumb(160 * 120 * 2);
    // Differs from the accepted request below only in the thumbnail's format, so that format is
    // what gets refused.
    EXPECT_EQ(32u,
              t->ImageGetFrame(thumb.data(), (OMX_U32)thumb.size(), SVX_CAM_FMT_YCBYCR, pic.data(),
                               (OMX_U32)pic.size(), SVX_CAM_FMT_YCBYCR, 75, OMX_FALSE, OnFrame));
    ASSERT_EQ(0u,
              t->ImageGetFrame(thumb.data(), (OMX_U32)thumb.size(), SVX_CAM_FMT_RGB565, pic.data(),
                               (OMX_U32)pic.size(), SVX_CAM_FMT_YCBYCR, 75, OMX_FALSE, OnFrame));
    AwaitCall(1);
    // The room is the whole picture buffer, 320 x 240 x 2 = 153600. One line for two requests
    // shows that the refused one never reached the driver.
    EXPECT_EQ(Lines{"HAL_CAM_Ctrl(7, size 3, fmt 3, sensor 0, room 153600, thumb 160x120 fmt 0)"},
              CamKitCallsStarting("HAL_CAM_Ctrl(7"));
    EXPECT_EQ(thumb.size(), gGot.main);
    EXPECT_EQ(pic.size(), gGot.second);
    // Picture and thumbnail both match frame 0, each scaled to its own size and format.
    EXPECT_EQ(CameraPattern(SVX_CAM_FMT_YCBYCR, 0, 320, 240), pic);
    EXPECT_EQ(CameraPattern(SVX_CAM_FMT_RGB565, 0, 160, 120), thumb);
  });
}

}  // namespace
