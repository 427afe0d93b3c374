// Tests of the picture outputs: the post-processor turning decoded frames
// of an ffmpeg clip into RGB (colours against a reference conversion, a
// quarter turn against the unturned picture), its transform table, port
// formats and configs; the LCD renderer blending a frame into the panel's
// frame buffer at the output position and updating the panel, and its
// position check.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Harness.h"
#include "MediaTest.h"
#include "SVXPostProcessor.h"
#include "SVXVideoRender.h"
#include "VideoClips.h"
#include "kernel/Kernel.h"
#include "lcdkit/LcdKit.h"

namespace {

using namespace videoclips;

template <typename T>
T OutRec(OMX_U32 port = 0) {
  T r = {};
  r.nSize = sizeof r;
  r.nPortIndex = port;
  return r;
}

OMX_PARAM_PORTDEFINITIONTYPE OutPortDef(OMX_HANDLETYPE h, OMX_U32 port) {
  auto def = OutRec<OMX_PARAM_PORTDEFINITIONTYPE>(port);
  EXPECT_EQ(OMX_ErrorNone, OMX_GetParameter(h, OMX_IndexParamPortDefinition, &def));
  return def;
}

void OutSetSize(OMX_HANDLETYPE h, OMX_U32 port, OMX_U32 w, OMX_U32 ht, OMX_S32 stride) {
  OMX_PARAM_PORTDEFINITIONTYPE def = OutPortDef(h, port);
  def.format.video.nFrameWidth = w;
  def.format.video.nFrameHeight = ht;
  def.format.video.nStride = stride;
  def.format.video.nSliceHeight = ht;
  ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &def));
}

// Full-range (JFIF) conversion of one pixel, 8 bits a channel.
void YuvToRgb(int y, int u, int v, int rgb[3]) {
  const double d = u - 128, e = v - 128;
  rgb[0] = std::clamp(int(y + 1.402 * e + 0.5), 0, 255);
  rgb[1] = std::clamp(int(y - 0.344136 * d - 0.714136 * e + 0.5), 0, 255);
  rgb[2] = std::clamp(int(y + 1.772 * d + 0.5), 0, 255);
}

struct Pp {
  OMX_HANDLETYPE h = nullptr;
  OMX_BUFFERHEADERTYPE* in = nullptr;
  OMX_BUFFERHEADERTYPE* out = nullptr;
};

// A post-processor from a 176 x 144 semi-planar input to an RGB565 output
// of w x h, in Idle with one buffer a port.
Pp PpStart(CallbackLog* log, OMX_U32 w, OMX_U32 ht) {
  Pp p;
  EXPECT_EQ(OMX_ErrorNone,
            OMX_GetHandle(&p.h, const_cast<char*>("OMX.zoze.iv_processor"), log, log->Callbacks()));
  OutSetSize(p.h, 0, kW, kH, kW);
  OutSetSize(p.h, 1, w, ht, OMX_S32(w * 2));
  EXPECT_EQ(OMX_ErrorNone, OMX_SendCommand(p.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(p.h, &p.in, 0, nullptr, OMX_U32(kPicture)));
  EXPECT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(p.h, &p.out, 1, nullptr, w * ht * 2));
  return p;
}

void PpStop(Pp& p) {
  OMX_SendCommand(p.h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
  OMX_FreeBuffer(p.h, 0, p.in);
  OMX_FreeBuffer(p.h, 1, p.out);
  EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(p.h));
}

std::vector<uint16_t> PpRun(Pp& p, const unsigned char* frame) {
  std::memcpy(p.in->pBuffer, frame, kPicture);
  p.in->nOffset = 0;
  p.in->nFilledLen = OMX_U32(kPicture);
  EXPECT_EQ(OMX_ErrorNone, SVXPostProcessorProcessBuffer(p.h, p.in, p.out));
  EXPECT_EQ(p.in->nFilledLen, 0u);
  const OMX_PARAM_PORTDEFINITIONTYPE out = OutPortDef(p.h, 1);
  EXPECT_EQ(p.out->nFilledLen, out.nBufferSize);
  const auto* px = reinterpret_cast<const uint16_t*>(p.out->pBuffer);
  return {px, px + p.out->nFilledLen / 2};
}

}  // namespace

TEST(PostProcessor, TransformCodeOfRotationAndMirror) {
  struct Case {
    OMX_S32 rotation;
    OMX_MIRRORTYPE mirror;
    OMX_U8 transform;
  };
  const Case cases[] = {
      {0, OMX_MirrorNone, 0},        {90, OMX_MirrorNone, 6},        {180, OMX_MirrorNone, 3},
      {270, OMX_MirrorNone, 5},      {0, OMX_MirrorVertical, 2},     {90, OMX_MirrorVertical, 7},
      {180, OMX_MirrorVertical, 1},  {270, OMX_MirrorVertical, 6},   {0, OMX_MirrorHorizontal, 1},
      {90, OMX_MirrorHorizontal, 4}, {270, OMX_MirrorHorizontal, 7}, {0, OMX_MirrorBoth, 3},
      {180, OMX_MirrorBoth, 0},      {45, OMX_MirrorNone, 0},        {45, OMX_MirrorVertical, 2},
      {-90, OMX_MirrorBoth, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(get_transform(c.rotation, c.mirror), c.transform)
        << c.rotation << " " << int(c.mirror);
}

// The first frames of an ffmpeg clip, decoded by ffmpeg, come out in the
// colours of a reference conversion; turned by 90 degrees (transform 6)
// they are the same pixels, row y of the turned picture being column
// kW - 1 - y of the flat one.
TEST(PostProcessor, DecodedClipFramesBecomeRgbAndTurn) {
  hosttools::TempDir dir("vout");
  const Clip clip = LoadClip(dir, "mpeg4", "m4v");
  ASSERT_EQ(clip.reference.size(), kPicture * kFrames);
  RunInKernel([&] {
    ASSERT_EQ(OMX_Init(), OMX_ErrorNone);
    CallbackLog log;
    Pp flat = PpStart(&log, kW, kH);
    Pp turned = PpStart(&log, kH, kW);
    auto rot = OutRec<OMX_CONFIG_ROTATIONTYPE>(1);
    rot.nRotation = 90;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(turned.h, OMX_IndexConfigCommonRotate, &rot));
    for (int f = 0; f < 3; ++f) {
      const unsigned char* frame = clip.reference.data() + kPicture * size_t(f);
      const std::vector<uint16_t> a = PpRun(flat, frame);
      ASSERT_EQ(a.size(), size_t(kW) * kH);
      int worst = 0;
      double total = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const unsigned char* uv = frame + kW * kH + (y / 2) * kW + (x / 2) * 2;
          int rgb[3];
          YuvToRgb(frame[y * kW + x], uv[0], uv[1], rgb);
          const uint16_t px = a[size_t(y) * kW + x];
          const int got[3] = {(px >> 11) << 3, ((px >> 5) & 63) << 2, (px & 31) << 3};
          for (int c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(got[c] - rgb[c]));
            total += std::abs(got[c] - rgb[c]);
          }
        }
      // RGB565 keeps 5 or 6 bits a channel: at most 7 off, a few on average.
      EXPECT_LE(worst, 8) << "frame " << f;
      EXPECT_LE(total / (3.0 * kW * kH), 4.0) << "frame " << f;
      const std::vector<uint16_t> b = PpRun(turned, frame);
      ASSERT_EQ(b.size(), size_t(kW) * kH);
      int mismatched = 0;
      for (int y = 0; y < kW; ++y)  // the turned picture is kH wide, kW high
        for (int x = 0; x < kH; ++x)
          mismatched += b[size_t(y) * kH + x] != a[size_t(x) * kW + (kW - 1 - y)];
      EXPECT_EQ(mismatched, 0) << "frame " << f;
    }
    EXPECT_EQ(log.emptied.size(), 6u);
    EXPECT_EQ(log.filled.size(), 6u);
    PpStop(flat);
    PpStop(turned);
  });
}

// A port whose stride is shorter than its picture's lines gets buffers of
// height x stride, too small for the picture the conversion reads or
// writes: such a pair is returned unconverted, the output empty.
TEST(PostProcessor, PictureLargerThanItsBufferIsNotConverted) {
  struct Case {
    const char* name;
    OMX_U32 port;
    OMX_COLOR_FORMATTYPE colour;
    OMX_S32 stride;
  };
  const Case cases[] = {
      {"semi-planar input, stride 64", 0, OMX_COLOR_FormatYUV420SemiPlanar, 64},
      {"RGB565 input, stride of its width", 0, OMX_COLOR_Format16bitRGB565, OMX_S32(kW)},
      {"RGB565 output, stride of its width", 1, OMX_COLOR_Format16bitRGB565, OMX_S32(kW)},
  };
  RunInKernel([&] {
    ASSERT_EQ(OMX_Init(), OMX_ErrorNone);
    for (const Case& c : cases) {
      CallbackLog log;
      Pp p;
      ASSERT_EQ(OMX_ErrorNone, OMX_GetHandle(&p.h, const_cast<char*>("OMX.zoze.iv_processor"), &log,
                                             log.Callbacks()));
      OutSetSize(p.h, 0, kW, kH, OMX_S32(kW));
      OutSetSize(p.h, 1, kW, kH, OMX_S32(kW * 2));
      OMX_PARAM_PORTDEFINITIONTYPE def = OutPortDef(p.h, c.port);
      def.format.video.eColorFormat = c.colour;
      def.format.video.nStride = c.stride;
      ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(p.h, OMX_IndexParamPortDefinition, &def));
      ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(p.h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
      ASSERT_EQ(OMX_ErrorNone,
                OMX_AllocateBuffer(p.h, &p.in, 0, nullptr, OutPortDef(p.h, 0).nBufferSize));
      ASSERT_EQ(OMX_ErrorNone,
                OMX_AllocateBuffer(p.h, &p.out, 1, nullptr, OutPortDef(p.h, 1).nBufferSize));
      p.in->nOffset = 0;
      p.in->nFilledLen = p.in->nAllocLen;
      EXPECT_EQ(OMX_ErrorInsufficientResources, SVXPostProcessorProcessBuffer(p.h, p.in, p.out))
          << c.name;
      EXPECT_EQ(p.in->nFilledLen, 0u) << c.name;
      EXPECT_EQ(p.out->nFilledLen, 0u) << c.name;
      EXPECT_EQ(log.emptied.size(), 1u) << c.name;
      EXPECT_EQ(log.filled.size(), 1u) << c.name;
      PpStop(p);
    }
  });
}

TEST(PostProcessor, PortFormatsConfigsAndSizes) {
  RunInKernel([] {
    ASSERT_EQ(OMX_Init(), OMX_ErrorNone);
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.iv_processor"), &log, log.Callbacks()));
    EXPECT_EQ(OutPortDef(h, 0).nBufferSize, 115200u);
    EXPECT_EQ(OutPortDef(h, 1).nBufferSize, 153600u);  // the 16-bit main LCD: RGB565, stride 640
    EXPECT_EQ(OutPortDef(h, 1).format.video.eColorFormat, OMX_COLOR_Format16bitRGB565);
    // The enumerations of both ports.
    const std::vector<OMX_COLOR_FORMATTYPE> in = {
        OMX_COLOR_FormatYUV420PackedSemiPlanar, OMX_COLOR_FormatYUV420PackedPlanar,
        OMX_COLOR_Format16bitARGB1555,          OMX_COLOR_Format16bitRGB565,
        OMX_COLOR_Format32bitARGB8888,          OMX_COLOR_FormatYCbYCr,
        OMX_COLOR_FormatYUV420SemiPlanar,       OMX_COLOR_FormatYUV420Planar};
    for (OMX_U32 port = 0; port < 2; ++port) {
      std::vector<OMX_COLOR_FORMATTYPE> seen;
      auto f = OutRec<OMX_VIDEO_PARAM_PORTFORMATTYPE>(port);
      for (f.nIndex = 0; OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f) == OMX_ErrorNone;
           ++f.nIndex)
        seen.push_back(f.eColorFormat);
      EXPECT_EQ(OMX_ErrorNoMore, OMX_GetParameter(h, OMX_IndexParamVideoPortFormat, &f));
      EXPECT_EQ(seen,
                port == 0 ? in : std::vector<OMX_COLOR_FORMATTYPE>(in.begin() + 2, in.begin() + 5));
    }
    // YUV is refused on the output and taken on the input, which then
    // needs a 4:2:0 buffer again; ARGB8888 doubles the output buffer.
    auto f = OutRec<OMX_VIDEO_PARAM_PORTFORMATTYPE>(1);
    f.eColorFormat = OMX_COLOR_FormatYUV420SemiPlanar;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    f.nPortIndex = 2;
    EXPECT_EQ(OMX_ErrorBadPortIndex, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    f.nPortIndex = 0;
    f.eColorFormat = OMX_COLOR_Format16bitRGB565;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    EXPECT_EQ(OutPortDef(h, 0).nBufferSize, 76800u);
    f.nPortIndex = 1;
    f.eColorFormat = OMX_COLOR_Format32bitARGB8888;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    OMX_PARAM_PORTDEFINITIONTYPE out = OutPortDef(h, 1);
    out.format.video.nStride = 1280;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetParameter(h, OMX_IndexParamPortDefinition, &out));
    EXPECT_EQ(OutPortDef(h, 1).nBufferSize, 307200u);
    // A crop must lie inside the input picture (now 320 x 240 RGB565).
    auto crop = OutRec<OMX_CONFIG_RECTTYPE>(1);
    const OMX_CONFIG_RECTTYPE crops[] = {{0, {}, 1, -1, 0, 10, 10},
                                         {0, {}, 1, 0, 0, 0, 10},
                                         {0, {}, 1, 300, 0, 21, 10},
                                         {0, {}, 1, 0, 200, 10, 41}};
    for (const OMX_CONFIG_RECTTYPE& c : crops) {
      crop = c;
      crop.nSize = sizeof crop;
      EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetConfig(h, OMX_IndexConfigCommonInputCrop, &crop))
          << c.nLeft << " " << c.nTop << " " << c.nWidth << " " << c.nHeight;
    }
    crop = {sizeof crop, {}, 1, 300, 200, 20, 40};
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigCommonInputCrop, &crop));
    // Configs live on port 1; the rotation reads back.
    auto rot = OutRec<OMX_CONFIG_ROTATIONTYPE>(0);
    rot.nRotation = 180;
    EXPECT_EQ(OMX_ErrorUnsupportedIndex, OMX_SetConfig(h, OMX_IndexConfigCommonRotate, &rot));
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetConfig(h, OMX_IndexConfigCommonRotate, nullptr));
    rot.nPortIndex = 1;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigCommonRotate, &rot));
    auto back = OutRec<OMX_CONFIG_ROTATIONTYPE>(1);
    ASSERT_EQ(OMX_ErrorNone, OMX_GetConfig(h, OMX_IndexConfigCommonRotate, &back));
    EXPECT_EQ(back.nRotation, 180);
    // Outside Loaded an enabled port takes no parameter.
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    OMX_BUFFERHEADERTYPE* bi = nullptr;
    OMX_BUFFERHEADERTYPE* bo = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &bi, 0, nullptr, 76800));
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &bo, 1, nullptr, 307200));
    KnSleep(50);
    EXPECT_EQ(OMX_ErrorIncorrectStateOperation,
              OMX_SetParameter(h, OMX_IndexParamVideoPortFormat, &f));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, bi);
    OMX_FreeBuffer(h, 1, bo);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

// A 32 x 16 RGB565 frame at (10, 20) of the main LCD: blended into its
// frame buffer (the default crop, the LCD's size, taking the whole
// picture), the panel updated once, the buffer returned empty; then a
// crop of the next frame over it, and a refused update.
TEST(VideoRender, FrameLandsInTheLcdFrameBufferAtTheOutputPosition) {
  RunInKernel([] {
    ASSERT_EQ(OMX_Init(), OMX_ErrorNone);
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.iv_renderer"), &log, log.Callbacks()));
    const LCD_DRV_INFO_T* lcd = LCD_DRV_GetDriverInfo();
    EXPECT_EQ(OutPortDef(h, 0).nBufferSize, lcd->width * lcd->height * 2);
    auto pos = OutRec<OMX_CONFIG_POINTTYPE>();
    pos.nX = OMX_S32(lcd->width) + 1;
    EXPECT_EQ(OMX_ErrorBadParameter, OMX_SetConfig(h, OMX_IndexConfigCommonOutputPosition, &pos));
    pos.nX = -OMX_S32(lcd->width);
    EXPECT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigCommonOutputPosition, &pos));
    pos.nX = 10;
    pos.nY = 20;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigCommonOutputPosition, &pos));
    OutSetSize(h, 0, 32, 16, 64);
    EXPECT_EQ(OutPortDef(h, 0).nBufferSize, 32u * 16 * 2);
    auto* fb = reinterpret_cast<uint16_t*>(lcd->frame_buffer);
    std::fill(fb, fb + lcd->width * lcd->height, uint16_t(0));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    OMX_BUFFERHEADERTYPE* b = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, 32 * 16 * 2));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    KnSleep(50);
    auto* px = reinterpret_cast<uint16_t*>(b->pBuffer);
    for (int i = 0; i < 32 * 16; ++i) px[i] = uint16_t(0x1000 + i);
    b->nFilledLen = 32 * 16 * 2;
    const uint32_t transfers = LcdKitTransfers(0);
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    KnSleep(100);
    ASSERT_EQ(log.emptied.size(), 1u);
    EXPECT_EQ(b->nFilledLen, 0u);
    EXPECT_EQ(LcdKitTransfers(0), transfers + 1);
    int wrong = 0;
    for (uint32_t y = 0; y < lcd->height; ++y)
      for (uint32_t x = 0; x < lcd->width; ++x) {
        const bool inside = x >= 10 && x < 42 && y >= 20 && y < 36;
        const uint16_t want = inside ? uint16_t(0x1000 + (y - 20) * 32 + (x - 10)) : 0;
        wrong += fb[y * lcd->width + x] != want;
      }
    EXPECT_EQ(wrong, 0);
    // A crop of the picture lands at the output position over the last frame.
    auto crop = OutRec<OMX_CONFIG_RECTTYPE>();
    crop.nLeft = 8;
    crop.nTop = 4;
    crop.nWidth = 16;
    crop.nHeight = 8;
    ASSERT_EQ(OMX_ErrorNone, OMX_SetConfig(h, OMX_IndexConfigCommonInputCrop, &crop));
    for (int i = 0; i < 32 * 16; ++i) px[i] = uint16_t(0x8000 + i);
    b->nFilledLen = 32 * 16 * 2;
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    KnSleep(100);
    ASSERT_EQ(log.emptied.size(), 2u);
    EXPECT_EQ(LcdKitTransfers(0), transfers + 2);
    wrong = 0;
    for (uint32_t y = 20; y < 36; ++y)
      for (uint32_t x = 10; x < 42; ++x) {
        const bool cropped = x < 26 && y < 28;
        const uint32_t sx = cropped ? x - 10 + 8 : x - 10, sy = cropped ? y - 20 + 4 : y - 20;
        wrong += fb[y * lcd->width + x] != uint16_t((cropped ? 0x8000 : 0x1000) + sy * 32 + sx);
      }
    EXPECT_EQ(wrong, 0);
    // A refused panel update is only traced; the next frame does not wait
    // for a completion that never comes.
    LcdKitRefuseNext(LCD_ACTION_UPDATE);
    b->nFilledLen = 32 * 16 * 2;
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    KnSleep(100);
    ASSERT_EQ(log.emptied.size(), 3u);
    EXPECT_EQ(LcdKitTransfers(0), transfers + 2);
    b->nFilledLen = 32 * 16 * 2;
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    KnSleep(100);
    ASSERT_EQ(log.emptied.size(), 4u);
    EXPECT_EQ(LcdKitTransfers(0), transfers + 3);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    KnSleep(50);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, b);
    KnSleep(50);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}

// A stride shorter than the picture's lines (32 RGB565 pixels in 32 bytes)
// sizes the buffer below the picture: the frame is not blended, the frame
// buffer keeps what it had and the buffer comes back empty.
TEST(VideoRender, PictureLargerThanItsBufferIsNotBlended) {
  RunInKernel([] {
    ASSERT_EQ(OMX_Init(), OMX_ErrorNone);
    CallbackLog log;
    OMX_HANDLETYPE h = nullptr;
    ASSERT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.iv_renderer"), &log, log.Callbacks()));
    const LCD_DRV_INFO_T* lcd = LCD_DRV_GetDriverInfo();
    OutSetSize(h, 0, 32, 16, 32);
    const OMX_U32 size = OutPortDef(h, 0).nBufferSize;
    EXPECT_EQ(size, 32u * 16);
    auto* fb = reinterpret_cast<uint16_t*>(lcd->frame_buffer);
    std::fill(fb, fb + lcd->width * lcd->height, uint16_t(0));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr));
    OMX_BUFFERHEADERTYPE* b = nullptr;
    ASSERT_EQ(OMX_ErrorNone, OMX_AllocateBuffer(h, &b, 0, nullptr, size));
    ASSERT_EQ(OMX_ErrorNone, OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateExecuting, nullptr));
    KnSleep(50);
    std::memset(b->pBuffer, 0x5A, size);
    b->nFilledLen = size;
    ASSERT_EQ(OMX_ErrorNone, OMX_EmptyThisBuffer(h, b));
    KnSleep(100);
    ASSERT_EQ(log.emptied.size(), 1u);
    EXPECT_EQ(b->nFilledLen, 0u);
    EXPECT_EQ(std::count(fb, fb + lcd->width * lcd->height, uint16_t(0)),
              std::ptrdiff_t(lcd->width * lcd->height));
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateIdle, nullptr);
    KnSleep(50);
    OMX_SendCommand(h, OMX_CommandStateSet, OMX_StateLoaded, nullptr);
    OMX_FreeBuffer(h, 0, b);
    KnSleep(50);
    EXPECT_EQ(OMX_ErrorNone, OMX_FreeHandle(h));
  });
}
