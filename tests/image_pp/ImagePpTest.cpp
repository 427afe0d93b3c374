// Tests of the post-processing library: descriptors and their stride
// rules, the shared scratch buffer, the colour-keyed alpha blit through the
// graphics engine, scaling by pixel repetition, every transform of RGB and
// YUV sources checked against the image transforms' point mapping, the
// geometry the post-processor is given, effects, the history ring and the
// flip family.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "Capture.h"
#include "GE_API.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitSerial.h"
#include "image_pp.h"
#include "vc_image.h"
#include "videokit/PpKit.h"

namespace pptest {

// The capture is installed and its policy set before the kernel starts, so both already hold while
// the main task comes up. The body then runs inside the kernel, where the heap, serial and
// post-processor calls of these tests are made.
void RunPp(const std::function<void()>& body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

// Passes when the body ends the kernel run with a fault whose stop text contains the given text. A
// body that returns reaches ADD_FAILURE, so a check that no longer fires is reported by name. A
// fatal check ends the whole run, so each one needs a call of its own, and no main task is started
// here.
void ExpectFatal(const std::string& text, const std::function<void()>& body) {
  RunInKernel(KN_STOP_FAULT, [&] {
    body();
    ADD_FAILURE() << "no fatal check for " << text;
  });
  // The stop text outlives the run and is read after it. A substring is enough, so whatever the
  // kernel puts around the condition does not matter.
  EXPECT_NE(std::string(KnLastStopText()).find(text), std::string::npos) << KnLastStopText();
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
// Reference conversion in fixed point with 12 fraction bits: 5743/4096 is about 1.402, and adding
// 2048 rounds to nearest. For y=100, u=128, v=228 the red term is 576348 >> 12 = 140, giving
// r=240, g=100-71=29, b=100, packed as 0xF0EC. The tests compare whole pixels for equality, so
// changing a constant or the rounding here makes them fail.
uint16_t Yuv565(int y, int u, int v) {
  const int r = Clamp255(y + ((5743 * (v - 128) + 2048) >> 12));
  const int g = Clamp255(y - ((2925 * (v - 128) + 1410 * (u - 128) + 2048) >> 12));
  const int b = Clamp255(y + ((7258 * (u - 128) + 2048) >> 12));
  return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// An RGB565 picture with a distinct value at every pixel.
struct Rgb565 {
  // The descriptor below holds a raw pointer into this vector. Resizing the vector would leave it
  // dangling, and a copy of the struct would still describe the first object's pixels.
  std::vector<uint16_t> px;
  IMAGE_PP_T img;
  // The fill value counts only when pattern is false. The pattern starts at 0x1000 and steps by 7,
  // so in the small pictures used here it never meets the key colour 0x07E0 or the background
  // 0x001F: a key pixel is there only where a test plants one.
  Rgb565(int w, int h, uint16_t fill = 0, bool pattern = true) : px((size_t)w * h, fill) {
    if (pattern)
      for (size_t i = 0; i < px.size(); ++i) px[i] = (uint16_t)(0x1000 + i * 7);
    img = {IMAGE_PP_RGB_565, w, h, 2 * w, (int)(px.size() * 2), px.data()};
  }
  // Indexes by width, not by stride, which holds because the descriptor's stride is exactly 2 * w
  // with no padding. There is no range check, so callers test the position first.
  uint16_t At(int x, int y) const { return px[(size_t)y * img.width + x]; }
};

// A planar 4:2:0 picture, chroma constant in 2 x 2 blocks.
struct Yuv420 {
  std::vector<uint8_t> data;
  IMAGE_PP_T img;
  // One buffer holds the three planes back to back: luma at 0, the first chroma plane at w*h and
  // the second at w*h*5/4. Luma stays within 16 to 235.
  Yuv420(int w, int h) : data((size_t)w * h * 3 / 2) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) data[(size_t)y * w + x] = (uint8_t)(16 + (x * 11 + y * 5) % 220);
    // The two chroma planes run in opposite directions with different steps, so swapped planes
    // change the colours. Block 0 gets 60 and 200; block 41 gets 60 + 123 % 120 = 63 and 200 - 205
    // % 120 = 115.
    for (size_t i = 0; i < (size_t)w * h / 4; ++i) {
      data[(size_t)w * h + i] = (uint8_t)(60 + i * 3 % 120);
      data[(size_t)w * h * 5 / 4 + i] = (uint8_t)(200 - i * 5 % 120);
    }
    img = {IMAGE_PP_YUV420_PLANAR, w, h, w, (int)data.size(), data.data()};
  }
  // Expected RGB565 value of one source pixel, its chroma taken from the 2 x 2 block without
  // interpolation. In a 16 x 16 picture (5, 3) uses luma index 53 and chroma index 1 * 8 + 2 = 10,
  // that is 90 and 150.
  uint16_t Rgb(int x, int y) const {
    const int w = img.width, h = img.height;
    return Yuv565(data[(size_t)y * w + x], data[(size_t)w * h + (y / 2) * (w / 2) + x / 2],
                  data[(size_t)w * h * 5 / 4 + (y / 2) * (w / 2) + x / 2]);
  }
};

}  // namespace pptest

using namespace pptest;

TEST(ImagePpDescriptors, StridesAndSizes) {
  IMAGE_PP_T img;
  image_pp_initialise(&img);
  struct Case {
    IMAGE_PP_COLOR_FMT_T type;
    int w, h, stride, size;
  };
  // The stride is tight, but the size counts the height rounded up to 16 rows: 10 x 10 in RGB565
  // has stride 20 and needs 20 * 16 = 320 bytes, and 17 rows of ARGB count as 32.
  for (const Case& c :
       {Case{IMAGE_PP_RGB_565, 10, 10, 20, 320}, Case{IMAGE_PP_RGB_555, 3, 16, 6, 96},
        Case{IMAGE_PP_ARGB_32, 10, 17, 40, 40 * 32},
        Case{IMAGE_PP_YUV420_PLANAR, 176, 144, 176, 176 * 144 * 3 / 2}}) {
    image_pp_initialise(&img);
    image_pp_set_type(&img, c.type);
    image_pp_set_dimensions(&img, c.w, c.h);
    // A stride of 0 asks the library to work it out from the type and width set before, so those
    // two calls must come first.
    EXPECT_EQ(image_pp_set_stride(&img, 0), c.stride);
    EXPECT_EQ(image_pp_required_size(&img), c.size);
  }
  EXPECT_EQ(image_pp_bits_per_pixel(IMAGE_PP_RGB_555), 16);
  EXPECT_EQ(image_pp_bits_per_pixel(IMAGE_PP_ARGB_32), 32);
  img = {IMAGE_PP_RGB_565, 4, 4, 0, 64, nullptr};
  EXPECT_EQ(image_pp_set_stride(&img, 64), 64);
  // Reshaping works out a new tight stride and checks it against the buffer's 64 bytes. 2 x 2 in
  // RGB565 needs 4 * 16 = 64 and just fits, giving 0; 4 x 4 in ARGB needs 16 * 16 = 256 and is
  // refused with 1.
  EXPECT_EQ(image_pp_reshape(&img, IMAGE_PP_RGB_565, 2, 2), 0);
  EXPECT_EQ(img.stride, 4);
  EXPECT_EQ(image_pp_reshape(&img, IMAGE_PP_ARGB_32, 4, 4), 1);

  struct Bad {
    IMAGE_PP_COLOR_FMT_T type;
    int stride;
    const char* text;
  };
  // Each stride breaks only its own format's alignment: 40 leaves 8 over a multiple of 32, 96
  // leaves 32 over a multiple of 64, and 24 leaves 8 over a multiple of 16. The last row shows
  // that a format without a default stride stops on 0.
  for (const Bad& b : {Bad{IMAGE_PP_RGB_565, 40, "(stride&31) == 0"},
                       Bad{IMAGE_PP_ARGB_32, 96, "(stride&63) == 0"},
                       Bad{IMAGE_PP_YUV420_SEMIPLANAR, 24, "(stride&15) == 0"},
                       Bad{IMAGE_PP_YUV422_INTERLEAVED, 0, "no stride"}})
    ExpectFatal(b.text, [&] {
      IMAGE_PP_T i{b.type, 8, 8, 0, 0, nullptr};
      image_pp_set_stride(&i, b.stride);
    });
  ExpectFatal("bits per pixel", [] { image_pp_bits_per_pixel(IMAGE_PP_YUV420_PLANAR); });
}

TEST(ImagePpHandles, ScratchBufferOnlyGrows) {
  RunPp([] {
    // Finds the shared buffer from outside by its size among the live heap blocks. The count is
    // what shows that growing replaces the old block instead of adding one. A new buffer size used
    // in this test has to be added to the condition, or its block is not counted.
    auto scratch = [] {
      size_t n = 0, size = 0;
      for (const KitHeapBlock& b : KitHeapLiveList())
        if (b.size == 153600 || b.size == 200000 || b.size == 300000) ++n, size = b.size;
      return std::make_pair(n, size);
    };
    PP_HANDLE a = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(scratch(), (std::pair<size_t, size_t>(1, 153600)));
    PP_HANDLE b = image_pp_open(1000);
    ASSERT_NE(b, nullptr);
    // The smaller request is served by the block already there: still one, still 153600 bytes.
    EXPECT_EQ(scratch(), (std::pair<size_t, size_t>(1, 153600)));
    PP_HANDLE c = image_pp_open(200000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(scratch(), (std::pair<size_t, size_t>(1, 200000)));
    EXPECT_EQ(PpKitLiveInstances(), 3u);
    // A refused buffer: null, the old one gone, the next open tries again.
    KitHeapFailAllocation(1);
    // 300000 exceeds the 200000 held, so this open must allocate and meets the failure. The count
    // of 0 afterwards shows the old block is freed before the new one is asked for, while a, b and
    // c are still open.
    EXPECT_EQ(image_pp_open(300000), nullptr);
    EXPECT_EQ(scratch().first, 0u);
    PP_HANDLE d = image_pp_open(300000);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(scratch(), (std::pair<size_t, size_t>(1, 300000)));
    for (PP_HANDLE h : {a, b, c, d}) EXPECT_EQ(image_pp_close(h), 0);
    // Four closes bring the count to zero, so the refused open left no instance behind.
    EXPECT_EQ(PpKitLiveInstances(), 0u);
    harness::ExpectHeapBlocksLeft();
  });
}

TEST(ImagePpComposite, SameSizeRgbGoesThroughTheEngineWithKeyAndAlpha) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    Rgb565 src(4, 3);
    // Index 5 in a picture 4 wide is (1, 1). With the destination rectangle at (2, 1) it falls on
    // (3, 2), which must keep the background.
    src.px[5] = 0x07E0;  // the key colour: left out
    Rgb565 dst(8, 6, 0x001F, false);
    // Rectangles are left, top, width, height. Equal sizes on both sides are what send the request
    // to the graphics engine; unequal ones are scaled.
    const RECT_PP_T sr{0, 0, 4, 3}, dr{2, 1, 4, 3};
    image_pp_composite(pp, &src.img, &sr, &dst.img, &dr, 0x07E0, IMAGE_PP_ROT0);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool in = x >= 2 && x < 6 && y >= 1 && y < 4;
        // The whole || expression is the condition of the ?:, and !in comes first so that At is
        // never called with a position outside the source.
        const uint16_t want = !in || src.At(x - 2, y - 1) == 0x07E0 ? 0x001F : src.At(x - 2, y - 1);
        ASSERT_EQ(dst.At(x, y), want) << x << "," << y;
      }
    // Alpha 0 draws nothing; alpha 128 blends every channel half way.
    Rgb565 black(2, 2, 0x0000, false), white(2, 2, 0xFFFF, false);
    const RECT_PP_T r2{0, 0, 2, 2};
    image_pp_composite_alpha(pp, &white.img, &r2, &black.img, &r2, IMAGE_PP_NO_COLOUR_KEY,
                             IMAGE_PP_ROT0, 0);
    EXPECT_EQ(black.At(1, 1), 0x0000);
    image_pp_composite_alpha(pp, &white.img, &r2, &black.img, &r2, IMAGE_PP_NO_COLOUR_KEY,
                             IMAGE_PP_ROT0, 128);
    // Half of the 5-bit maximum 31 is 15.5 and of the 6-bit 63 is 31.5, so a tolerance of 1
    // accepts either way of rounding.
    const uint16_t half = black.At(0, 0);
    EXPECT_NEAR((half >> 11) & 31, 16, 1);
    EXPECT_NEAR((half >> 5) & 63, 32, 1);
    EXPECT_NEAR(half & 31, 16, 1);
    // Every request is in the history ring, which wraps after five.
    for (int i = 0; i < 4; ++i)
      image_pp_composite(pp, &src.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
    EXPECT_EQ(g_ImagePP_his_index, 0);
    // The position packs left into the upper 16 bits and top into the lower, so (2, 1) is
    // 0x00020001. Slot 4 is filled while the index is back at 0, so the index names the slot to be
    // written next. It is a global: one more or one fewer recorded request before this point
    // shifts both checks.
    EXPECT_EQ(g_ImagePP_his[4].dst_position, (2u << 16) | 1u);
    EXPECT_EQ(g_ImagePP_his[4].dst_width, 4);
    image_pp_close(pp);
  });
}

// Positions beyond the engine's 16-bit coordinates are off the destination
// or the source: nothing is drawn, instead of the position wrapping round
// onto the picture.
TEST(ImagePpComposite, PositionsBeyondSixteenBitsDrawNothing) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    struct Case {
      const char* name;
      RECT_PP_T src, dst;
    };
    // Cut to 16 bits, 65536 + 2 becomes 2 and -65536 + 2 also becomes 2, both inside the 8 x 6
    // picture, so a wrapped position would show up as drawn pixels. In the negative width case the
    // right edge is -32768 - 2 = -32770, which would wrap to 32766 and turn an empty rectangle
    // into a huge one.
    const Case cases[] = {
        {"DestinationLeftPastTheRange", {0, 0, 4, 3}, {65536 + 2, 1, 4, 3}},
        {"DestinationTopPastTheRange", {0, 0, 4, 3}, {2, 65536 + 1, 4, 3}},
        {"DestinationLeftBeforeTheRange", {0, 0, 4, 3}, {-65536 + 2, 1, 4, 3}},
        {"NegativeWidthAtTheRangesStart", {-32768, 0, -2, 3}, {-32768, 0, -2, 3}},
        {"SourceLeftPastTheRange", {65536, 0, 4, 3}, {2, 1, 4, 3}},
        {"SourceTopPastTheRange", {0, 65536, 4, 3}, {2, 1, 4, 3}},
    };
    for (const Case& c : cases) {
      Rgb565 src(4, 3);
      Rgb565 dst(8, 6, 0x001F, false);
      image_pp_composite(pp, &src.img, &c.src, &dst.img, &c.dst, IMAGE_PP_NO_COLOUR_KEY,
                         IMAGE_PP_ROT0);
      // The source pattern never contains 0x001F, so any pixel written counts. The destination is
      // new for each case, so nothing carries over.
      int drawn = 0;
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) drawn += dst.At(x, y) != 0x001F;
      EXPECT_EQ(drawn, 0) << c.name;
    }
    image_pp_close(pp);
  });
}

TEST(ImagePpComposite, LargerRectangleScalesByRepetitionAndIgnoresTheKey) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    Rgb565 src(3, 2);
    // This source pixel equals the key passed below and must still appear, as the 2 x 2 block from
    // (1, 1) to (2, 2) of the destination.
    src.px[0] = 0x07E0;
    Rgb565 dst(8, 6, 0x001F, false);
    const RECT_PP_T sr{0, 0, 3, 2}, dr{1, 1, 6, 4};
    image_pp_composite(pp, &src.img, &sr, &dst.img, &dr, 0x07E0, IMAGE_PP_ROT0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(dst.At(1 + x, 1 + y), src.At(x / 2, y / 2)) << x << y;
    EXPECT_EQ(dst.At(0, 0), 0x001F);
    EXPECT_EQ(dst.At(7, 5), 0x001F);
    image_pp_close(pp);
  });
}

TEST(ImagePpComposite, EveryTransformFollowsThePointMapping) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    Rgb565 rgb(16, 8);
    Yuv420 yuv(16, 16);
    // Starts at 1 because 0 is the plain copy the other tests use.
    for (int t = 1; t < 8; ++t) {
      // RGB: a part of the picture turned into a destination rectangle.
      int w = 16, h = 8;
      // Changes w and h in place: a transform that swaps the axes turns 16 x 8 into 8 x 16, and
      // the destination must be created with the new sides.
      vc_image_transform_dimensions(&w, &h, (VC_IMAGE_TRANSFORM_T)t);
      Rgb565 out(w, h, 0, false);
      const RECT_PP_T all{0, 0, 16, 8}, dall{0, 0, w, h};
      image_pp_composite(pp, &rgb.img, &all, &out.img, &dall, IMAGE_PP_NO_COLOUR_KEY,
                         (IMAGE_PP_TRANSFORM_T)t);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
          int px = x, py = y;
          // Takes the source position and the source's size, and overwrites the position with the
          // destination's. The mapping is one to one and both pictures hold 128 pixels, so walking
          // the source checks every destination pixel as well.
          vc_image_transform_point(&px, &py, 16, 8, (VC_IMAGE_TRANSFORM_T)t);
          ASSERT_EQ(out.At(px, py), rgb.At(x, y)) << "rgb t=" << t << " " << x << "," << y;
        }
      // A part of it: the rectangle moves with the picture.
      Rgb565 part(w, h, 0, false);
      // The part is centred, with 4 columns free on either side and 2 rows above and below. It
      // therefore lands on (4, 2) at 8 x 4, or on (2, 4) at 4 x 8 when the axes are swapped.
      const RECT_PP_T sub{4, 2, 8, 4};
      int rx = 4, ry = 2, rw = 8, rh = 4;
      vc_image_transform_rect(&rx, &ry, &rw, &rh, 16, 8, (VC_IMAGE_TRANSFORM_T)t);
      const RECT_PP_T dsub{rx, ry, rw, rh};
      image_pp_composite(pp, &rgb.img, &sub, &part.img, &dsub, IMAGE_PP_NO_COLOUR_KEY,
                         (IMAGE_PP_TRANSFORM_T)t);
      for (int y = 2; y < 6; ++y)
        for (int x = 4; x < 12; ++x) {
          int px = x, py = y;
          vc_image_transform_point(&px, &py, 16, 8, (VC_IMAGE_TRANSFORM_T)t);
          ASSERT_EQ(part.At(px, py), rgb.At(x, y)) << "part t=" << t << " " << x << "," << y;
        }
      // YUV through the post-processor, into RGB565 at 1:1.
      Rgb565 yout(16, 16, 0, false);
      // A square picture keeps its size under every transform, so one rectangle serves as source
      // and destination throughout and no scaling disturbs the exact comparison.
      const RECT_PP_T yall{0, 0, 16, 16};
      image_pp_composite(pp, &yuv.img, &yall, &yout.img, &yall, IMAGE_PP_NO_COLOUR_KEY,
                         (IMAGE_PP_TRANSFORM_T)t);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          int px = x, py = y;
          vc_image_transform_point(&px, &py, 16, 16, (VC_IMAGE_TRANSFORM_T)t);
          ASSERT_EQ(yout.At(px, py), yuv.Rgb(x, y)) << "yuv t=" << t << " " << x << "," << y;
        }
    }
    image_pp_close(pp);
  });
}

TEST(ImagePpComposite, YuvGeometryGivenToThePostProcessor) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    Yuv420 yuv(32, 32);
    Rgb565 dst(64, 40, 0, false);
    KitSerialClear();
    const RECT_PP_T sr{0, 0, 32, 32}, dr{5, 3, 13, 9};
    image_pp_composite(pp, &yuv.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
    // A copy taken now, because each later composite replaces the last configuration. The
    // rectangle asked for was (5, 3) at 13 x 9 and the frame given is (0, 2) at 16 x 10, while
    // bufferWidth stays the destination's full 64.
    const PPConfig c = PpKitLastConfig();
    EXPECT_EQ(c.out.x, 0u);
    EXPECT_EQ(c.out.y, 2u);
    EXPECT_EQ(c.out.frameWidth, 16u);
    EXPECT_EQ(c.out.frameHeight, 10u);
    EXPECT_EQ(c.out.bufferWidth, 64u);
    EXPECT_EQ(c.in.format, PP_PIX_FMT_YCBCR_4_2_0_PLANAR);
    EXPECT_EQ(c.out.format, PP_PIX_FMT_RGB16_5_6_5);
    EXPECT_FALSE(c.in.crop);
    // The serial record was cleared before the call, so a match belongs to this request. The line
    // carries the adjusted rectangle, not the one asked for.
    bool traced = false;
    for (const std::string& l : KitSerialLines())
      traced = traced ||
               l == "\r\nRegion src_rect: 0, 0, 32, 32; dst_rect: 0, 2, 16, 10 transform=0\r\n";
    EXPECT_TRUE(traced);
    // 2x in both directions: every output pixel shows its source pixel.
    Rgb565 big(64, 64, 0, false);
    const RECT_PP_T bigr{0, 0, 64, 64};
    image_pp_composite(pp, &yuv.img, &sr, &big.img, &bigr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(big.At(x, y), yuv.Rgb(x / 2, y / 2)) << x << y;
    // A frame that the rounding would push past the buffer's edge is kept inside.
    Rgb565 edge(40, 16, 0, false);
    // The rectangle ends exactly at the right edge, 33 + 7 = 40, leaving no room to widen it; the
    // frame must still end at 40.
    const RECT_PP_T er{33, 0, 7, 16};
    image_pp_composite(pp, &yuv.img, &sr, &edge.img, &er, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
    EXPECT_EQ(PpKitLastConfig().out.x + PpKitLastConfig().out.frameWidth, 40u);
    // Effects reach the post-processor clamped.
    const IMAGE_PP_PROPERTY_EFFECT_PARAM fx{1, 100, 100, -100};
    EXPECT_EQ(image_pp_set_property(pp, IMAGE_PP_PROPERTY_EFFECTS, &fx), 0);
    // Null data and an unknown property number are refused with 1. The composite below still uses
    // the effects set before, so a refusal leaves them as they were.
    EXPECT_EQ(image_pp_set_property(pp, IMAGE_PP_PROPERTY_EFFECTS, nullptr), 1);
    EXPECT_EQ(image_pp_set_property(pp, 1, &fx), 1);
    image_pp_composite(pp, &yuv.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
    // Contrast and saturation are limited to 64 in either direction, so 100 and -100 become 64 and
    // -64, while a brightness of 100 passes unchanged.
    EXPECT_EQ(PpKitLastConfig().adjust.contrast, 64);
    EXPECT_EQ(PpKitLastConfig().adjust.brightness, 100);
    EXPECT_EQ(PpKitLastConfig().adjust.saturation, -64);
    image_pp_close(pp);
  });
  ExpectFatal("status == PP_SUCCESS", [] {
    // A second run of this process: the platform is not started again.
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    Yuv420 yuv(16, 16);
    Rgb565 dst(16, 16, 0, false);
    const RECT_PP_T r{0, 0, 16, 16};
    // Armed after the open so that the failure meets the composite. The 16 x 16 source satisfies
    // the size rule and does reach the post-processor, whose error is fatal, unlike a picture of
    // unsuitable size, which is only skipped.
    PpKitFailNext(PP_BUSY);
    image_pp_composite(pp, &yuv.img, &r, &dst.img, &r, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
  });
}

// The post-processor refuses pictures whose sides are not multiples of 16
// (a 160 x 120 clip, or a size a stream's header sets): such a picture is
// not drawn, whatever the transform, and the system goes on.
TEST(ImagePpComposite, YuvPictureOfAnotherSizeIsNotDrawn) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    struct Case {
      int w, h;
      IMAGE_PP_TRANSFORM_T transform;
    };
    // Each case breaks the rule on one side only: 120 is 7 * 16 + 8, 40 is 2 * 16 + 8 and 151 is 9
    // * 16 + 7, while the other side is a multiple of 16.
    const Case cases[] = {{160, 120, IMAGE_PP_ROT0},
                          {160, 120, IMAGE_PP_ROT90},
                          {40, 32, IMAGE_PP_MIRROR_ROT180},
                          {176, 151, IMAGE_PP_MIRROR_ROT90}};
    for (const Case& c : cases) {
      Yuv420 yuv(c.w, c.h);
      Rgb565 dst(64, 64, 0x5555, false);
      const RECT_PP_T sr{0, 0, c.w, c.h}, dr{8, 8, 48, 40};
      // An unchanged frame count shows the post-processor was not run at all, which the untouched
      // destination alone would not prove.
      const uint32_t frames = PpKitFrames();
      KitSerialClear();
      image_pp_composite(pp, &yuv.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, c.transform);
      EXPECT_EQ(PpKitFrames(), frames) << c.w << "x" << c.h;
      for (uint16_t px : dst.px) ASSERT_EQ(px, 0x5555) << c.w << "x" << c.h;
      bool traced = false;
      for (const std::string& l : KitSerialLines())
        traced = traced || l.find("not drawn") != std::string::npos;
      EXPECT_TRUE(traced) << c.w << "x" << c.h;
    }
    // A picture of whole 16-pixel blocks is still drawn.
    Yuv420 yuv(32, 32);
    Rgb565 dst(64, 64, 0x5555, false);
    const RECT_PP_T sr{0, 0, 32, 32}, dr{8, 8, 48, 40};
    image_pp_composite(pp, &yuv.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT90);
    // (16, 16) lies well inside the rectangle from (8, 8) to (55, 47), so the adjustment of its
    // edges cannot leave this pixel out.
    EXPECT_NE(dst.At(16, 16), 0x5555);
    image_pp_close(pp);
  });
}

// A part of a YUV picture narrower or lower than one 16-pixel block (what
// cropping a frame to a thin strip leaves) has nothing left once rounded
// down for the post-processor: it is not drawn, with a trace, and the
// system goes on.
TEST(ImagePpComposite, YuvPartUnderSixteenPixelsIsNotDrawn) {
  RunPp([] {
    harness::ExpectHeapBlocksLeft();
    PP_HANDLE pp = image_pp_open(IMAGE_PP_DEFAULT_BUFFER);
    // 176 x 144 is 11 x 9 whole blocks, so the picture itself is accepted and the refusals below
    // come from the size of the part alone. One short side is enough: 14 x 144 rounds down to a
    // width of 0.
    Yuv420 yuv(176, 144);
    const RECT_PP_T parts[] = {
        {0, 0, 1, 1}, {80, 0, 14, 144}, {0, 64, 176, 15}, {160, 128, 15, 15}};
    for (const RECT_PP_T& sr : parts) {
      Rgb565 dst(64, 64, 0x5555, false);
      const RECT_PP_T dr{0, 0, 64, 64};
      const uint32_t frames = PpKitFrames();
      KitSerialClear();
      image_pp_composite(pp, &yuv.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
      EXPECT_EQ(PpKitFrames(), frames) << sr.width << "x" << sr.height;
      for (uint16_t px : dst.px) ASSERT_EQ(px, 0x5555) << sr.width << "x" << sr.height;
      bool traced = false;
      for (const std::string& l : KitSerialLines())
        traced = traced || l.find("not drawn") != std::string::npos;
      EXPECT_TRUE(traced) << sr.width << "x" << sr.height;
    }
    // A part of one whole block is still drawn.
    Rgb565 dst(64, 64, 0x5555, false);
    // One block starting on a block boundary, enlarged four times; (8, 8) shows source pixel (18,
    // 18).
    const RECT_PP_T sr{16, 16, 16, 16}, dr{0, 0, 64, 64};
    image_pp_composite(pp, &yuv.img, &sr, &dst.img, &dr, IMAGE_PP_NO_COLOUR_KEY, IMAGE_PP_ROT0);
    EXPECT_NE(dst.At(8, 8), 0x5555);
    image_pp_close(pp);
  });
}

TEST(ImagePpFlips, FamilyMembersFollowTheirTable) {
  // One row per flip, with the three format variants taking the destination first and the source
  // second. The map gets the destination's size, so one function can serve luma and, given halved
  // sides, chroma.
  struct Row {
    void (*rgb)(IMAGE_PP_T*, const IMAGE_PP_T*);
    void (*argb)(IMAGE_PP_T*, const IMAGE_PP_T*);
    void (*yuv)(IMAGE_PP_T*, const IMAGE_PP_T*);
    bool transposing;
    // destination of source (x, y) in a W x H destination
    void (*map)(int, int, int, int, int*, int*);
  };
  const Row rows[] = {
      {image_pp_hflip_rgb565, image_pp_hflip_argb8888, image_pp_hflip_yuv420, false,
       [](int x, int y, int W, int, int* dx, int* dy) { *dx = W - 1 - x, *dy = y; }},
      {image_pp_vflip_rgb565, image_pp_vflip_argb8888, image_pp_vflip_yuv420, false,
       [](int x, int y, int, int H, int* dx, int* dy) { *dx = x, *dy = H - 1 - y; }},
      {image_pp_hvflip_rgb565, image_pp_hvflip_argb8888, image_pp_hvflip_yuv420, false,
       [](int x, int y, int W, int H, int* dx, int* dy) { *dx = W - 1 - x, *dy = H - 1 - y; }},
      {image_pp_transpose_rgb565, image_pp_transpose_argb8888, image_pp_transpose_yuv420, true,
       [](int x, int y, int, int, int* dx, int* dy) { *dx = y, *dy = x; }},
      {image_pp_transpose_hflip_rgb565, image_pp_transpose_hflip_argb8888,
       image_pp_transpose_hflip_yuv420, true,
       [](int x, int y, int, int H, int* dx, int* dy) { *dx = y, *dy = H - 1 - x; }},
      {image_pp_transpose_vflip_rgb565, image_pp_transpose_vflip_argb8888,
       image_pp_transpose_vflip_yuv420, true,
       [](int x, int y, int W, int, int* dx, int* dy) { *dx = W - 1 - y, *dy = x; }},
      {image_pp_transpose_hvflip_rgb565, image_pp_transpose_hvflip_argb8888,
       image_pp_transpose_hvflip_yuv420, true,
       [](int x, int y, int W, int H, int* dx, int* dy) { *dx = W - 1 - y, *dy = H - 1 - x; }},
  };
  const int SW = 32, SH = 16;  // heights already multiples of 16: planes follow at W x H
  for (const Row& r : rows) {
    // A transposing flip swaps the sides, 32 x 16 into 16 x 32. For the last row, source (31, 0)
    // then goes to (16 - 1 - 0, 32 - 1 - 31) = (15, 0).
    const int W = r.transposing ? SH : SW, H = r.transposing ? SW : SH;
    // 16-bit and 32-bit pixels.
    std::vector<uint16_t> s16(SW * SH), d16(W * H);
    std::vector<uint32_t> s32(SW * SH), d32(W * H);
    // The high bits set in the 32-bit values make a lost top byte visible.
    for (int i = 0; i < SW * SH; ++i) s16[i] = (uint16_t)(i * 3 + 1), s32[i] = 0xA0000000u + i * 5;
    IMAGE_PP_T a{IMAGE_PP_RGB_565, SW, SH, SW * 2, SW * SH * 2, s16.data()};
    IMAGE_PP_T b{IMAGE_PP_RGB_565, W, H, W * 2, W * H * 2, d16.data()};
    IMAGE_PP_T c{IMAGE_PP_ARGB_32, SW, SH, SW * 4, SW * SH * 4, s32.data()};
    IMAGE_PP_T d{IMAGE_PP_ARGB_32, W, H, W * 4, W * H * 4, d32.data()};
    r.rgb(&b, &a);
    r.argb(&d, &c);
    // Planar 4:2:0: luma and both chroma planes.
    std::vector<uint8_t> sy(SW * SH * 3 / 2), dy(W * H * 3 / 2);
    for (size_t i = 0; i < sy.size(); ++i) sy[i] = (uint8_t)(i * 7 + 3);
    IMAGE_PP_T e{IMAGE_PP_YUV420_PLANAR, SW, SH, SW, (int)sy.size(), sy.data()};
    IMAGE_PP_T f{IMAGE_PP_YUV420_PLANAR, W, H, W, (int)dy.size(), dy.data()};
    r.yuv(&f, &e);
    for (int y = 0; y < SH; ++y)
      for (int x = 0; x < SW; ++x) {
        int dx, dyy;
        r.map(x, y, W, H, &dx, &dyy);
        ASSERT_EQ(d16[dyy * W + dx], s16[y * SW + x]);
        ASSERT_EQ(d32[dyy * W + dx], s32[y * SW + x]);
        ASSERT_EQ(dy[dyy * W + dx], sy[y * SW + x]);
      }
    // Chroma is flipped within its own half-size plane. For the horizontal flip the plane is 16 x
    // 8, so sample (0, 0) moves to (15, 0): byte 512 + 15 = 527 in the first chroma plane and 640
    // + 15 = 655 in the second.
    const int cw = W / 2, ch = H / 2;
    for (int y = 0; y < SH / 2; ++y)
      for (int x = 0; x < SW / 2; ++x) {
        int dx, dyy;
        r.map(x, y, cw, ch, &dx, &dyy);
        ASSERT_EQ(dy[W * H + dyy * cw + dx], sy[SW * SH + y * (SW / 2) + x]);
        ASSERT_EQ(dy[W * H * 5 / 4 + dyy * cw + dx], sy[SW * SH * 5 / 4 + y * (SW / 2) + x]);
      }
  }
  ExpectFatal("(dst->width&3) == 0", [] {
    uint16_t s[6 * 4], d[4 * 6];
    IMAGE_PP_T a{IMAGE_PP_RGB_565, 6, 4, 12, 48, s};
    IMAGE_PP_T b{IMAGE_PP_RGB_565, 4, 6, 8, 48, d};
    image_pp_transpose_rgb565(&b, &a);
  });
}
