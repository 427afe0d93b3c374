// Tests of the display sink: decoded frames of an ffmpeg clip shown in a
// display region of the main panel (colours against a reference
// conversion, nothing outside the region), buffers held until the next
// frame with the end of the stream back at once; pausing with and without
// enable-on-pause; the display region's set mask; the port formats; the
// screen-manager callback; and the grey picture of a monochrome camera
// effect.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "PlatformTask.h"
#include "SVXDisplay.h"
#include "VideoClips.h"
#include "camkit/CamKit.h"
#include "display.h"
#include "dispman.h"
#include "kernel/Kernel.h"
#include "panel/Panel.h"
#include "vmcs.h"

namespace {

using namespace videoclips;

constexpr int kX = 32, kY = 40;  // the region's origin on the panel

void RunWithDisplay(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    vmcs_init();
    PanelReset();
    dispman_initialise();
    ASSERT_EQ(OMX_Init(), OMX_ErrorNone);
    body();
  });
}

OMX_PARAM_PORTDEFINITIONTYPE DispPortDef(OMX_HANDLETYPE h) {
  OMX_PARAM_PORTDEFINITIONTYPE def = {};
  def.nSize = sizeof def;
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
  return def;
}

OMX_CONFIG_DISPLAYREGIONTYPE Region(OMX_U16 set) {
  OMX_CONFIG_DISPLAYREGIONTYPE r = {};
  r.nSize = sizeof r;
  r.set = set;
  return r;
}

// A display sink for 176 x 144 semi-planar frames shown 1:1 at (kX, kY),
// in Executing with `count` buffers.
struct Disp {
  OMX_HANDLETYPE h = nullptr;
  std::vector<OMX_BUFFERHEADERTYPE*> bufs;

  Disp(CallbackLog* log, int count, bool enableOnPause = false) {
    EXPECT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.display"), log, log->Callbacks()));
    OMX_PARAM_PORTDEFINITIONTYPE def = DispPortDef(h);
    def.format.video.nFrameWidth = kW;
    def.format.video.nFrameHeight = kH;
    def.format.video.nStride = kW;
    def.format.video.eColorFormat = OMX_COLOR_FormatYUV420SemiPlanar;
    def.nBufferCountActual = OMX_U32(count);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    EXPECT_EQ(DispPortDef(h).nBufferSize, kPicture);
    OMX_CONFIG_DISPLAYREGIONTYPE r =
        Region(OMX_DISPLAY_SET_DEST_RECT | OMX_DISPLAY_SET_SRC_RECT | OMX_DISPLAY_SET_NOASPECT);
    r.dest_rect = {kX, kY, kW, kH};
    r.src_rect = {0, 0, kW, kH};
    r.noaspect = 1;
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigDisplayRegion, &r));
    OMX_PARAM_U32TYPE pause = {sizeof pause, {}, 0, enableOnPause ? 1u : 0u};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamDisplayObjEnableOnPause, &pause));
    EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    for (int i = 0; i < count; ++i) {
      OMX_BUFFERHEADERTYPE* b = nullptr;
      EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, OMX_U32(kPicture)));
      const char label[3] = {'b', char('0' + i), 0};
      log->Label(b, label);
      bufs.push_back(b);
    }
    KnSleep(20);
    EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    KnSleep(20);
  }

  void Show(int i, const unsigned char* frame, OMX_U32 flags = 0) {
    std::memcpy(bufs[size_t(i)]->pBuffer, frame, kPicture);
    bufs[size_t(i)]->nFilledLen = OMX_U32(kPicture);
    bufs[size_t(i)]->nFlags = flags;
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, bufs[size_t(i)]));
    KnSleep(200);  // the panel refreshes
  }

  void Stop() {
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    KnSleep(50);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    for (OMX_BUFFERHEADERTYPE* b : bufs) OMX_FreeBuffer(h, 0, b);
    KnSleep(50);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  }
};

// Full-range (JFIF) conversion of one pixel to RGB565's three channels,
// each widened back to 8 bits.
void Expected(const unsigned char* frame, int x, int y, int rgb[3]) {
  const int luma = frame[y * kW + x];
  const unsigned char* uv = frame + kW * kH + (y / 2) * kW + (x / 2) * 2;
  const double d = uv[0] - 128, e = uv[1] - 128;
  rgb[0] = std::clamp(int(luma + 1.402 * e + 0.5), 0, 255);
  rgb[1] = std::clamp(int(luma - 0.344136 * d - 0.714136 * e + 0.5), 0, 255);
  rgb[2] = std::clamp(int(luma + 1.772 * d + 0.5), 0, 255);
}

// The largest channel difference between the panel's region and the
// frame, and the number of lit pixels outside the region.
std::pair<int, int> Compare(const unsigned char* frame) {
  int worst = 0, outside = 0;
  for (int y = 0; y < PANEL_HEIGHT; ++y)
    for (int x = 0; x < PANEL_WIDTH; ++x) {
      const uint16_t px = PanelPixel(x, y);
      const bool inside = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
      if (!inside) {
        outside += px != 0;
        continue;
      }
      int want[3];
      Expected(frame, x - kX, y - kY, want);
      const int got[3] = {(px >> 11) << 3, ((px >> 5) & 63) << 2, (px & 31) << 3};
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - want[c]));
    }
  return {worst, outside};
}

}  // namespace

// Frames of a clip reach the panel in their region; with keepBuffer a
// buffer comes back only when the next one arrives, an end-of-stream
// buffer at once, and leaving Executing returns the held one.
TEST(DisplayComp, ClipFramesShowInTheRegionAndBuffersAreHeldUntilTheNext) {
  hosttools::TempDir dir("vout");
  const Clip clip = LoadClip(dir, "h263", "h263");
  ASSERT_EQ(clip.reference.size(), kPicture * kFrames);
  RunWithDisplay([&] {
    CallbackLog log;
    Disp d(&log, 3);
    for (int f = 0; f < 3; ++f) {
      const unsigned char* frame = clip.reference.data() + kPicture * size_t(f);
      d.Show(f, frame, f == 2 ? OMX_BUFFERFLAG_EOS : 0);
      const auto [worst, outside] = Compare(frame);
      EXPECT_LE(worst, 8) << "frame " << f;
      EXPECT_EQ(outside, 0) << "frame " << f;
      // b0 is held while it is shown; b1 returns b0; the end of the
      // stream returns b1 and itself.
      const std::vector<OMX_BUFFERHEADERTYPE*> back[3] = {
          {}, {d.bufs[0]}, {d.bufs[0], d.bufs[1], d.bufs[2]}};
      EXPECT_EQ(log.emptied, back[f]) << "frame " << f;
    }
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), std::string("BufferFlag(0, 1)")),
              1)
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(dispman_video_activity.frame_shown, 1u);
    d.Stop();
  });
}

// Paused with enable-on-pause the last frame stays up and its buffer held;
// without it the object leaves the display and the buffer comes back. A
// buffer queued during the pause is shown on the return to Executing.
class DisplayPause : public ::testing::TestWithParam<bool> {};

TEST_P(DisplayPause, KeepsOrHidesTheFrame) {
  const bool keep = GetParam();
  hosttools::TempDir dir("vout");
  const Clip clip = LoadClip(dir, "h263", "h263");
  {
    RunWithDisplay([&] {
      CallbackLog log;
      Disp d(&log, 2, keep);
      d.Show(0, clip.reference.data());
      ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StatePause, nullptr));
      KnSleep(200);
      if (keep) {
        EXPECT_LE(Compare(clip.reference.data()).first, 8);
      }
      EXPECT_EQ(dispman_display(0)->objects != nullptr, keep) << keep;
      EXPECT_EQ(log.emptied.size(), keep ? 0u : 1u) << keep;
      std::memcpy(d.bufs[1]->pBuffer, clip.reference.data() + kPicture, kPicture);
      d.bufs[1]->nFilledLen = OMX_U32(kPicture);
      ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(d.h, d.bufs[1]));
      KnSleep(200);
      EXPECT_EQ(log.emptied.size(), keep ? 0u : 1u) << keep;
      ASSERT_EQ(OMX_ErrorNone,
                OMX_SendCommand(d.h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
      KnSleep(200);
      EXPECT_LE(Compare(clip.reference.data() + kPicture).first, 8) << keep;
      EXPECT_EQ(log.emptied, std::vector<OMX_BUFFERHEADERTYPE*>{d.bufs[0]}) << keep;
      d.Stop();
    });
  }
}

INSTANTIATE_TEST_SUITE_P(EnableOnPause, DisplayPause, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST(DisplayComp, RegionMaskPortFormatsAndScreenManager) {
  RunWithDisplay([] {
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.display"), &log, log.Callbacks()));
    // Defaults: the whole 16-bit main panel.
    const OMX_PARAM_PORTDEFINITIONTYPE def = DispPortDef(h);
    EXPECT_EQ(def.format.video.eColorFormat, OMX_COLOR_Format16bitRGB565);
    EXPECT_EQ(def.format.video.nStride, PANEL_WIDTH * 2);
    EXPECT_EQ(def.nBufferSize, OMX_U32(PANEL_WIDTH * 2 * PANEL_HEIGHT));
    OMX_CONFIG_DISPLAYREGIONTYPE all = Region(0x3FF);
    ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigDisplayRegion, &all));
    EXPECT_EQ(all.dest_rect.width, PANEL_WIDTH);
    EXPECT_EQ(all.src_rect.height, PANEL_HEIGHT);
    EXPECT_EQ(all.pixel_x, 1u);
    EXPECT_EQ(all.keepBuffer, 1u);
    // Only the destination rectangle's bit: nothing else changes.
    OMX_CONFIG_DISPLAYREGIONTYPE r = Region(OMX_DISPLAY_SET_DEST_RECT);
    r.dest_rect = {10, 20, 30, 40};
    r.src_rect = {1, 2, 3, 4};
    r.layer = 7;
    r.keepBuffer = 0;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigDisplayRegion, &r));
    OMX_CONFIG_DISPLAYREGIONTYPE now = Region(0x3FF);
    ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigDisplayRegion, &now));
    EXPECT_EQ(now.dest_rect.x_offset, 10);
    EXPECT_EQ(now.dest_rect.height, 40);
    EXPECT_EQ(now.src_rect.width, PANEL_WIDTH);
    EXPECT_EQ(now.layer, 0u);
    EXPECT_EQ(now.keepBuffer, 1u);
    // A read returns only the members asked for.
    OMX_CONFIG_DISPLAYREGIONTYPE some = Region(OMX_DISPLAY_SET_LAYER);
    some.dest_rect = {-1, -1, -1, -1};
    ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigDisplayRegion, &some));
    EXPECT_EQ(some.dest_rect.x_offset, -1);
    // The port formats, and the buffer size following the colour.
    std::vector<OMX_COLOR_FORMATTYPE> seen;
    OMX_VIDEO_PARAM_PORTFORMATTYPE f = {};
    f.nSize = sizeof f;
    for (; OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f) == OMX_ErrorNone; ++f.nIndex)
      seen.push_back(f.eColorFormat);
    EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(seen, (std::vector<OMX_COLOR_FORMATTYPE>{
                        OMX_COLOR_FormatYUV420PackedSemiPlanar, OMX_COLOR_FormatYUV420PackedPlanar,
                        OMX_COLOR_FormatYCbYCr, OMX_COLOR_Format16bitRGB565,
                        OMX_COLOR_FormatYUV420SemiPlanar, OMX_COLOR_FormatYUV420Planar}));
    f.eColorFormat = OMX_COLOR_FormatYUV420Planar;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(DispPortDef(h).nBufferSize, OMX_U32(PANEL_WIDTH * 2 * PANEL_HEIGHT * 3 / 2));
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

namespace {
struct ScreenCall {
  OMX_U8* frame;
  OMX_U32 type, srcWidth, srcHeight, width, height;
};
std::vector<ScreenCall> gScreenCalls;
void ScreenManager(OMX_U8* frame, OMX_U32 type, OMX_U32 sw, OMX_U32 sh, OMX_U32 w, OMX_U32 ht) {
  gScreenCalls.push_back({frame, type, sw, sh, w, ht});
}
}  // namespace

// With a screen manager the frame goes to it and not to the panel; with a
// monochrome camera effect on, the picture reaches it without chroma.
TEST(DisplayComp, ScreenManagerGetsTheFrameGreyUnderAMonochromeEffect) {
  hosttools::TempDir dir("vout");
  const Clip clip = LoadClip(dir, "h263", "h263");
  RunWithDisplay([&] {
    CallbackLog log;
    Disp d(&log, 2);
    SVXScreenMgrCallback cb = ScreenManager;
    // Not while the port is enabled in Executing: set it before.
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(d.h, OMX_IndexConfigScreenManager, &cb));
    gScreenCalls.clear();
    d.Show(0, clip.reference.data());
    ASSERT_EQ(gScreenCalls.size(), 1u);
    EXPECT_EQ(gScreenCalls[0].frame, d.bufs[0]->pBuffer);
    EXPECT_EQ(gScreenCalls[0].type, 4u);  // semi-planar 4:2:0
    EXPECT_EQ(gScreenCalls[0].srcWidth, OMX_U32(kW));
    EXPECT_EQ(gScreenCalls[0].width, OMX_U32(kW));
    EXPECT_EQ(gScreenCalls[0].height, OMX_U32(kH));
    EXPECT_EQ(dispman_display(0)->objects, nullptr);
    EXPECT_EQ(0, std::memcmp(d.bufs[0]->pBuffer, clip.reference.data(), kPicture));
    HAL_CAM_Value_st grey = {};
    grey.value = 1;
    ASSERT_EQ(HAL_CAM_SUCCESS, HAL_CAM_Ctrl(ACTION_CAM_SetImageEffect, &grey, nullptr));
    d.Show(1, clip.reference.data() + kPicture);
    ASSERT_EQ(gScreenCalls.size(), 2u);
    const OMX_U8* shown = d.bufs[1]->pBuffer;
    EXPECT_EQ(0, std::memcmp(shown, clip.reference.data() + kPicture, size_t(kW) * kH));
    EXPECT_TRUE(std::all_of(shown + kW * kH, shown + kPicture, [](OMX_U8 c) { return c == 128; }));
    HAL_CAM_Value_st stop = {};
    ASSERT_EQ(HAL_CAM_SUCCESS, HAL_CAM_Ctrl(ACTION_CAM_Stop, &stop, nullptr));
    EXPECT_EQ(gSensorEffect, 0u);
    d.Stop();
  });
}

// A display that does not exist fails the frame, and the buffer still
// comes back at once.
TEST(DisplayComp, FrameOnAMissingDisplayFailsAndReturnsTheBuffer) {
  hosttools::TempDir dir("vout");
  const Clip clip = LoadClip(dir, "h263", "h263");
  RunWithDisplay([&] {
    CallbackLog log;
    Disp d(&log, 1);
    OMX_CONFIG_DISPLAYREGIONTYPE r = Region(OMX_DISPLAY_SET_NUM);
    r.num = DISPMAN_MAX_DISPLAYS + 1;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(d.h, OMX_IndexConfigDisplayRegion, &r));
    d.Show(0, clip.reference.data());
    EXPECT_EQ(log.emptied, std::vector<OMX_BUFFERHEADERTYPE*>{d.bufs[0]});
    EXPECT_EQ(dispman_display(0)->objects, nullptr);
    d.Stop();
  });
}

// A stride shorter than the picture's lines (64 for 176 pixels) sizes the
// buffer below the picture: the frame is not shown and the buffer goes
// back at once.
TEST(DisplayComp, PictureLargerThanItsBufferIsNotShown) {
  RunWithDisplay([&] {
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.display"), &log, log.Callbacks()));
    OMX_PARAM_PORTDEFINITIONTYPE def = DispPortDef(h);
    def.format.video.nFrameWidth = kW;
    def.format.video.nFrameHeight = kH;
    def.format.video.nStride = 64;
    def.format.video.eColorFormat = OMX_COLOR_FormatYUV420SemiPlanar;
    def.nBufferCountActual = 1;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
    const OMX_U32 size = DispPortDef(h).nBufferSize;
    EXPECT_EQ(size, 64u * kH * 3 / 2);
    OMX_CONFIG_DISPLAYREGIONTYPE r =
        Region(OMX_DISPLAY_SET_DEST_RECT | OMX_DISPLAY_SET_SRC_RECT | OMX_DISPLAY_SET_NOASPECT);
    r.dest_rect = {kX, kY, kW, kH};
    r.src_rect = {0, 0, kW, kH};
    r.noaspect = 1;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigDisplayRegion, &r));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    OMX_BUFFERHEADERTYPE* b = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, size));
    KnSleep(20);
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    KnSleep(20);
    std::memset(b->pBuffer, 0x80, size);
    b->nFilledLen = size;
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    KnSleep(200);
    EXPECT_EQ(log.emptied, std::vector<OMX_BUFFERHEADERTYPE*>{b});
    EXPECT_EQ(dispman_display(0)->objects, nullptr);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    KnSleep(50);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, b);
    KnSleep(50);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}
