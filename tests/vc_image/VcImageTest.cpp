// Tests of the image descriptors: the pitch and size of every pixel type,
// the explicit-pitch rules, one-block allocation, the default palette, the
// transform algebra checked against composed point mappings, and the pixel
// operations (fills through the graphics engine, lines, the bevel, packed
// copies, the alpha byte).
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
#include "vc_image.h"
#include "vmcs.h"

namespace {

// Capture and its report policy are set up before the kernel run starts. Inside it the graphics
// engine is put in 16-bit mode for the bodies that fill, and the fill test later expects to find
// that mode restored.
void RunImage(const std::function<void()>& body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    vmcs_init();
    GE_Init(GE_EN_565_PACK, GE_DEST_BPP_16);
    body();
  });
}

// The run must stop on the fatal check whose text holds `text`.
void ExpectFatal(const std::string& text, const std::function<void()>& body) {
  // The run is expected to end in a fault, so the failure line is reached only when the body
  // returns without one. The graphics engine is not started here, which means a body must hit its
  // check before any drawing.
  RunInKernel(KN_STOP_FAULT, [&] {
    vmcs_init();
    body();
    ADD_FAILURE() << "no fatal check for " << text;
  });
  // The text is matched as a substring of the stop message, so callers spell a condition with its
  // exact spacing. The file name is checked as well, so that the same condition failing in another
  // source does not pass.
  EXPECT_NE(std::string(KnLastStopText()).find(text), std::string::npos) << KnLastStopText();
  EXPECT_NE(std::string(KnLastStopText()).find("vc_image.c"), std::string::npos);
}

// Builds a descriptor with no pitch, which each test then sets or leaves out on purpose. The
// pixels stay the caller's and must outlive the descriptor; with the defaults there are none.
VC_IMAGE_T Described(VC_IMAGE_TYPE_T type, int w, int h, void* data = nullptr, int size = 0) {
  VC_IMAGE_T img;
  vc_image_initialise(&img);
  vc_image_set_type(&img, type);
  vc_image_set_dimensions(&img, w, h);
  vc_image_set_image_data(&img, size, data);
  return img;
}

// The row offset counts bytes (the pitch) and the column offset counts two bytes a pixel, so this
// fits 16-bit types only. The coordinates are not checked. Copying the bytes avoids an unaligned
// or wrongly typed read.
uint16_t Px16(const VC_IMAGE_T& img, int x, int y) {
  uint16_t v;
  std::memcpy(&v, static_cast<uint8_t*>(img.image_data) + y * img.pitch + 2 * x, 2);
  return v;
}

}  // namespace

// Most sizes are the pitch times the height rounded up to 16 rows: RGB565 at 175 x 10 gives 350 x
// 16 = 5600. YUV420 at 176 x 120 counts 128 rows and half as much again for chroma, 176 x 128 x 3
// / 2 = 33792. The palette types round no rows and add a fixed tail: PAL4 at 7 x 4 takes 14 + 32 =
// 46 bytes, although its pitch is cut down to 3.
TEST(VcImageLayout, ComputedPitchAndRequiredSize) {
  struct Case {
    VC_IMAGE_TYPE_T type;
    int w, h, pitch, size;
  };
  const Case cases[] = {
      {VC_IMAGE_YUV420, 176, 144, 176, 38016},
      {VC_IMAGE_YUV420, 176, 120, 176, 33792},
      {VC_IMAGE_RGB565, 175, 10, 350, 350 * 16},
      {VC_IMAGE_RGBA565, 3, 16, 6, 96},
      {VC_IMAGE_RGBA32, 175, 16, 704, 704 * 16},
      {VC_IMAGE_1BPP, 300, 1, 64, 64 * 16},
      {VC_IMAGE_4BPP, 33, 17, 32, 32 * 32},
      {VC_IMAGE_8BPP, 17, 16, 32, 512},
      {VC_IMAGE_RGB888, 17, 16, 96, 96 * 16},
      {VC_IMAGE_48BPP, 17, 16, 192, 192 * 16},
      {VC_IMAGE_3D32, 1, 16, 64, 1024},
      {VC_IMAGE_YUV422, 33, 16, 128, 128 * 16},
      {VC_IMAGE_YUV422_INTERLEAVED, 32, 1, 64, 64 * 16},
      {VC_IMAGE_PAL4, 7, 4, 3, 7 * 4 / 2 + 32},
      {VC_IMAGE_PAL8, 7, 4, 7, 7 * 4 + 512},
  };
  for (const Case& c : cases) {
    VC_IMAGE_T img = Described(c.type, c.w, c.h);
    // A pitch of 0 asks for the computed one, which is both stored and returned; the size check
    // after it uses that pitch.
    EXPECT_EQ(vc_image_set_pitch(&img, 0), c.pitch) << (int)c.type;
    EXPECT_EQ(vc_image_required_size(&img), c.size) << (int)c.type;
  }
  // The size computation fills in a missing pitch first.
  VC_IMAGE_T img = Described(VC_IMAGE_RGB565, 20, 20);
  // 20 rows count as 32, so the size is 40 x 32 = 1280.
  EXPECT_EQ(vc_image_required_size(&img), 40 * 32);
  EXPECT_EQ(img.pitch, 40);
  EXPECT_EQ(vc_image_bits_per_pixel(VC_IMAGE_RGB888), 24);
  EXPECT_EQ(vc_image_bits_per_pixel(VC_IMAGE_PAL4), 4);
}

TEST(VcImageLayout, ExplicitPitchRules) {
  struct Ok {
    VC_IMAGE_TYPE_T type;
    int pitch;
  };
  // An accepted pitch is stored unchanged and only its alignment matters, not whether a line fits:
  // RGBA32 at 8 pixels needs 32 bytes a line, yet 7 is taken.
  for (const Ok& c : {Ok{VC_IMAGE_RGB565, 333}, Ok{VC_IMAGE_1BPP, 12}, Ok{VC_IMAGE_YUV420, 192},
                      Ok{VC_IMAGE_48BPP, 192}, Ok{VC_IMAGE_3D32, 96}, Ok{VC_IMAGE_RGBA32, 7},
                      Ok{VC_IMAGE_YUV422, 64}}) {
    VC_IMAGE_T img = Described(c.type, 8, 8);
    EXPECT_EQ(vc_image_set_pitch(&img, c.pitch), c.pitch) << (int)c.type;
    EXPECT_EQ(img.pitch, c.pitch);
  }
  struct Bad {
    VC_IMAGE_TYPE_T type;
    int pitch;
    const char* text;
  };
  // The first four values each miss their type's alignment: 6 leaves 2 over 4, 170 leaves 10 over
  // 16, 48 leaves 16 over 32 and 100 leaves 4 over 96. The last two types refuse any explicit
  // pitch given here.
  const Bad bad[] = {
      {VC_IMAGE_1BPP, 6, "(pitch&3)==0"},      {VC_IMAGE_YUV420, 170, "(pitch&15) == 0"},
      {VC_IMAGE_3D32B, 48, "(pitch&31) == 0"}, {VC_IMAGE_48BPP, 100, "(pitch%96) == 0"},
      {VC_IMAGE_PAL8, 16, "explicit pitch"},   {VC_IMAGE_MIN, 16, "explicit pitch"},
  };
  // A fatal check ends its kernel run, so every bad value gets a run of its own.
  for (const Bad& c : bad)
    ExpectFatal(c.text, [&] {
      VC_IMAGE_T img = Described(c.type, 8, 8);
      vc_image_set_pitch(&img, c.pitch);
    });
  // For this type the size computation cannot fill in a missing pitch as it does for RGB565, and
  // stops instead.
  ExpectFatal("no pitch", [] {
    VC_IMAGE_T img = Described(VC_IMAGE_YUV420_SEMIPLANAR, 8, 8);
    vc_image_required_size(&img);
  });
  ExpectFatal("bits per pixel", [] { vc_image_bits_per_pixel(VC_IMAGE_3D32); });
  ExpectFatal("img!=NULL", [] { vc_image_free(nullptr); });
}

TEST(VcImageLayout, ReshapeAndVerify) {
  uint8_t pixels[64];
  VC_IMAGE_T img = Described(VC_IMAGE_RGB565, 4, 4, pixels, sizeof pixels);
  EXPECT_EQ(vc_image_verify(&img), -1);  // no pitch yet
  vc_image_set_pitch(&img, 0);
  // The image would need 8 x 16 = 128 bytes and the buffer has 64, yet verify accepts it.
  EXPECT_EQ(vc_image_verify(&img), 0);  // complete; whether the buffer fits is reshape's
  // At 2 x 2 the need is 4 x 16 = 64 bytes, which just fits, so the answer is 0.
  EXPECT_EQ(vc_image_reshape(&img, VC_IMAGE_RGB565, 2, 2), 0);
  EXPECT_EQ(img.pitch, 4);
  EXPECT_EQ(vc_image_verify(&img), 0);
  // 10 pixels round up to 16, giving a pitch of 64 and a need of 1024 bytes. The answer 1 reports
  // that the buffer is too small, but the descriptor takes the new shape all the same.
  EXPECT_EQ(vc_image_reshape(&img, VC_IMAGE_RGBA32, 10, 10), 1);
  EXPECT_EQ(img.type, VC_IMAGE_RGBA32);
  EXPECT_EQ(img.width, 10);
  EXPECT_EQ(img.height, 10);
  EXPECT_EQ(img.pitch, 64);
  EXPECT_EQ(img.size, 64);  // the buffer's size is kept
  EXPECT_EQ(vc_image_verify(nullptr), -1);
  img.type = VC_IMAGE_MAX;
  EXPECT_EQ(vc_image_verify(&img), -1);
}

TEST(VcImageAlloc, OneBlockWithPixelsAfterTheHead) {
  RunImage([] {
    // The live block count taken here is the baseline for the single allocation, its release and
    // the failed allocation at the end.
    const size_t before = KitHeapLiveBlocks();
    VC_IMAGE_T* img = vc_image_malloc(VC_IMAGE_YUV420, 176, 120, 0);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(KitHeapLiveBlocks(), before + 1);
    EXPECT_EQ(img->type, VC_IMAGE_YUV420);
    EXPECT_EQ(img->pitch, 176);
    EXPECT_EQ(img->size, 33792);
    // The head takes 64 bytes and the pixels follow it directly, so one block of 33792 + 64 bytes
    // holds both and a single free releases them.
    EXPECT_EQ(static_cast<uint8_t*>(img->image_data), reinterpret_cast<uint8_t*>(img) + 64);
    std::memset(img->image_data, 0x5A, img->size);  // the whole buffer is usable
    bool sized = false;
    for (const KitHeapBlock& b : KitHeapLiveList())
      if (b.size == 33792u + 64u) sized = true;
    EXPECT_TRUE(sized);
    vc_image_free(img);
    EXPECT_EQ(KitHeapLiveBlocks(), before);

    // A non-zero fourth argument swaps the dimensions before the pitch is computed: 100 x 50
    // becomes 50 x 100, and 50 pixels of two bytes give 100.
    VC_IMAGE_T* rotated = vc_image_prioritymalloc(VC_IMAGE_RGB565, 100, 50, 1, 5, "rot");
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->width, 50);
    EXPECT_EQ(rotated->height, 100);
    EXPECT_EQ(rotated->pitch, 100);
    vc_image_free(rotated);

    // Without a buffer the size field still says what the pixels would need, 480 x 320, while the
    // heap block is only the 64-byte head.
    VC_IMAGE_T* head = vc_image_prioritymalloc_no_buf(VC_IMAGE_RGB565, 240, 320, 0, 9999, "fb");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->image_data, nullptr);
    EXPECT_EQ(head->size, 480 * 320);
    bool headOnly = false;
    for (const KitHeapBlock& b : KitHeapLiveList())
      if (b.size == 64u) headOnly = true;
    EXPECT_TRUE(headOnly);
    vc_image_free(head);

    // With the allocation made to fail, the answer is null and no block stays behind.
    KitHeapFailAllocation(1);
    EXPECT_EQ(vc_image_malloc(VC_IMAGE_RGB565, 8, 8, 0), nullptr);
    EXPECT_EQ(KitHeapLiveBlocks(), before);
  });
}

TEST(VcImagePalette, DefaultColourCube) {
  RunImage([] {
    harness::ExpectHeapBlocksLeft("vc_image");  // the default palette lives for the run
    vc_image_set_palette(nullptr);
    uint16_t* p = nullptr;
    vc_image_get_palette(&p);
    ASSERT_NE(p, nullptr);
    // The index is 36 x red + 6 x green + blue with each level from 0 to 5 in steps of 51. Entry
    // 134 is levels 3, 4 and 2, that is 153, 204 and 102, packed as 0x9E6C.
    EXPECT_EQ(p[0], 0x0000);
    EXPECT_EQ(p[1], 51 >> 3);           // blue innermost
    EXPECT_EQ(p[6], (51 >> 2) << 5);    // then green
    EXPECT_EQ(p[36], (51 >> 3) << 11);  // red outermost
    EXPECT_EQ(p[36 * 3 + 6 * 4 + 2], (153 >> 3) << 11 | (204 >> 2) << 5 | (102 >> 3));
    EXPECT_EQ(p[215], 0xFFFF);
    // Six levels of three colours fill 216 entries; the remaining 40 must be zero.
    for (int i = 216; i < 256; ++i) EXPECT_EQ(p[i], 0) << i;
    // The library keeps the pointer itself, so a caller's palette has to live as long as it is
    // set. Going back to the default below also drops the pointer to this local array before it
    // goes out of scope.
    uint16_t own[16] = {1};
    vc_image_set_palette(own);
    vc_image_get_palette(&p);
    EXPECT_EQ(p, own);
    vc_image_set_palette(nullptr);  // the default is built once
    uint16_t* again = nullptr;
    vc_image_get_palette(&again);
    EXPECT_EQ(again[215], 0xFFFF);
  });
}

TEST(VcImageTransform, AlgebraMatchesComposedPointMappings) {
  EXPECT_EQ(vc_image_combine_transforms(VC_IMAGE_ROT90, VC_IMAGE_ROT90), VC_IMAGE_ROT180);
  EXPECT_EQ(vc_image_inverse_transform(VC_IMAGE_ROT270), VC_IMAGE_ROT90);
  EXPECT_EQ(vc_image_inverse_transform(VC_IMAGE_MIRROR_ROT180), VC_IMAGE_MIRROR_ROT180);
  // Unequal sides expose a transform that forgets to swap width and height.
  const int W = 5, H = 3;
  // Applies t to (x, y) of a W x H image; the result lies in the image of
  // the transformed dimensions.
  auto apply = [](int t, int& x, int& y, int& w, int& h) {
    // The point is mapped with the dimensions it lies in, so they may only be transformed
    // afterwards.
    vc_image_transform_point(&x, &y, w, h, (VC_IMAGE_TRANSFORM_T)t);
    vc_image_transform_dimensions(&w, &h, (VC_IMAGE_TRANSFORM_T)t);
  };
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b)
      for (int y0 = 0; y0 < H; ++y0)
        for (int x0 = 0; x0 < W; ++x0) {
          int x1 = x0, y1 = y0, w1 = W, h1 = H;
          // Applying a and then b is compared with the combined transform on every pixel, which
          // fixes the argument order: the first argument is the one applied first.
          apply(a, x1, y1, w1, h1);
          ASSERT_TRUE(x1 >= 0 && x1 < w1 && y1 >= 0 && y1 < h1) << a;
          apply(b, x1, y1, w1, h1);
          int x2 = x0, y2 = y0, w2 = W, h2 = H;
          apply(vc_image_combine_transforms((VC_IMAGE_TRANSFORM_T)a, (VC_IMAGE_TRANSFORM_T)b), x2,
                y2, w2, h2);
          ASSERT_EQ(x1, x2) << a << "," << b;
          ASSERT_EQ(y1, y2) << a << "," << b;
          // The inverse undoes a.
          int x3 = x0, y3 = y0, w3 = W, h3 = H;
          apply(a, x3, y3, w3, h3);
          // By now w3 and h3 are the dimensions after a, which is the image the inverse has to
          // start from.
          apply(vc_image_inverse_transform((VC_IMAGE_TRANSFORM_T)a), x3, y3, w3, h3);
          ASSERT_EQ(x3, x0) << a;
          ASSERT_EQ(y3, y0) << a;
        }
  // A rectangle maps to the box of its mapped corners.
  for (int t = 0; t < 8; ++t) {
    int rx = 1, ry = 0, rw = 3, rh = 2;
    vc_image_transform_rect(&rx, &ry, &rw, &rh, W, H, (VC_IMAGE_TRANSFORM_T)t);
    // The start values lie outside the 5 x 3 image on both sides, so the first mapped pixel
    // replaces them all. The loops cover the rectangle's columns 1 to 3 and rows 0 to 1.
    int minx = 99, miny = 99, maxx = -1, maxy = -1;
    for (int y = 0; y < 2; ++y)
      for (int x = 1; x < 4; ++x) {
        int px = x, py = y;
        vc_image_transform_point(&px, &py, W, H, (VC_IMAGE_TRANSFORM_T)t);
        minx = std::min(minx, px), maxx = std::max(maxx, px);
        miny = std::min(miny, py), maxy = std::max(maxy, py);
      }
    EXPECT_EQ(rx, minx) << t;
    EXPECT_EQ(ry, miny) << t;
    // Both extremes belong to the box, hence the added 1.
    EXPECT_EQ(rw, maxx - minx + 1) << t;
    EXPECT_EQ(rh, maxy - miny + 1) << t;
  }
}

TEST(VcImagePixels, FillsLinesAndTheBevel) {
  RunImage([] {
    VC_IMAGE_T* img = vc_image_malloc(VC_IMAGE_RGB565, 16, 12, 0);
    ASSERT_NE(img, nullptr);
    std::memset(img->image_data, 0, img->size);
    // Clearing the serial output first means the two lines found below come from this fill alone.
    KitSerialClear();
    vc_image_fill(img, 2, 3, 4, 2, 0xF81F);
    const std::vector<std::string> lines = KitSerialLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "vc_image_fill: dst_rect=2, 3, 4, 2.\r\n");
    EXPECT_EQ(lines[1], "vc_image_fill end\r\n");
    // The rectangle is given as x, y, width and height, so 2, 3, 4, 2 covers columns 2 to 5 and
    // rows 3 to 4. Checking the whole image also catches pixels written outside it.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_EQ(Px16(*img, x, y), (x >= 2 && x < 6 && y >= 3 && y < 5) ? 0xF81F : 0) << x << y;

    std::memset(img->image_data, 0, img->size);
    vc_image_line(img, 10, 5, 3, 5, 0x1234);  // reversed ends, both included
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Px16(*img, x, 5), (x >= 3 && x <= 10) ? 0x1234 : 0);
    vc_image_line(img, 0, 11, 0, 0, 0x0F0F);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(Px16(*img, 0, y), 0x0F0F);

    // The bevel: every pixel of a 6 x 5 frame at (4, 4).
    std::memset(img->image_data, 0xFF, img->size);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        // The background differs from all four bevel colours, so a pixel the frame leaves alone
        // can be told from a painted one.
        uint16_t v = 0xAAAA;
        std::memcpy(static_cast<uint8_t*>(img->image_data) + y * img->pitch + 2 * x, &v, 2);
      }
    vc_image_frame(img, 4, 4, 6, 5);
    const char* expected[] = {
        // x 4..9, y 4..8: L light, D dark, W white, G grey, . untouched
        "LLLLLL", "DWWWWL", "DG..WL", "DGGGGL", "DDDDDD",
    };
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        const char k = expected[y][x];
        const uint16_t want = k == 'L'   ? 0xC618
                              : k == 'D' ? 0x0000
                              : k == 'W' ? 0xFFFF
                              : k == 'G' ? 0x8410
                                         : 0xAAAA;
        EXPECT_EQ(Px16(*img, 4 + x, 4 + y), want) << x << "," << y;
      }
    EXPECT_EQ(Px16(*img, 3, 4), 0xAAAA);
    vc_image_free(img);

    // A 32-bit image: the value comes back, alpha of the pixels kept, and
    // the engine is back in its 16-bit mode afterwards.
    VC_IMAGE_T* wide = vc_image_malloc(VC_IMAGE_RGBA32, 4, 2, 0);
    ASSERT_NE(wide, nullptr);
    std::memset(wide->image_data, 0x80, wide->size);
    // The fill value has 0 in its top byte while the pixels hold 0x80 there, so 0x80123456 shows
    // that only the colour bits were written. Pixels 0 and 3 guard the two sides.
    vc_image_fill(wide, 1, 0, 2, 1, 0x00123456);
    uint32_t p[4];
    std::memcpy(p, wide->image_data, sizeof p);
    EXPECT_EQ(p[0], 0x80808080u);
    EXPECT_EQ(p[1], 0x80123456u);
    EXPECT_EQ(p[2], 0x80123456u);
    EXPECT_EQ(p[3], 0x80808080u);
    EXPECT_EQ(GE_GetDrawMode(), GE_DRAW_MODE_16);
    // Only pixel 1 gets the new alpha byte, and its colour stays 0x123456.
    vc_image_set_alpha(wide, 1, 0, 1, 1, 0x3C);
    std::memcpy(p, wide->image_data, sizeof p);
    EXPECT_EQ(p[1], 0x3C123456u);
    EXPECT_EQ(p[2], 0x80123456u);
    vc_image_free(wide);
  });
  // These stops come after RunImage has returned, since each needs a kernel run that ends in the
  // fault. The slanted line is refused because only horizontal and vertical ones are drawn.
  ExpectFatal("x_start == x_end || y_start == y_end", [] {
    uint16_t px[64];
    VC_IMAGE_T img = Described(VC_IMAGE_RGB565, 8, 8, px, sizeof px);
    vc_image_set_pitch(&img, 0);
    vc_image_line(&img, 0, 0, 3, 3, 0);
  });
  ExpectFatal("y_end >= 0 && y_end < dest->height", [] {
    uint16_t px[64];
    VC_IMAGE_T img = Described(VC_IMAGE_RGB565, 8, 8, px, sizeof px);
    vc_image_set_pitch(&img, 0);
    // Row 8 is the first one below an image of height 8.
    vc_image_line(&img, 1, 1, 1, 8, 0);
  });
  ExpectFatal("VC_IMAGE_RGBA32", [] {
    uint8_t px[64];
    VC_IMAGE_T img = Described(VC_IMAGE_RGB888, 4, 4, px, sizeof px);
    vc_image_fill(&img, 0, 0, 1, 1, 0);
  });
}

TEST(VcImagePixels, PackedCopies) {
  // An RGB888 image of 5 x 4 pixels with a pitch of 48 (16 rounded, x 3).
  std::vector<uint8_t> pixels(48 * 16);
  // Each byte holds its own offset modulo 256, so a copied byte tells where it was read from.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint8_t)i;
  VC_IMAGE_T img = Described(VC_IMAGE_RGB888, 5, 4, pixels.data(), (int)pixels.size());
  vc_image_set_pitch(&img, 0);
  ASSERT_EQ(img.pitch, 48);

  std::vector<uint8_t> packed(2 * 3 * 3, 0);
  // The rectangle starts at pixel (1, 2), byte 2 x 48 + 3 = 99, and each packed line is 9 bytes
  // with no padding.
  vc_image_copy_pack(packed.data(), &img, 1, 2, 3, 2);
  for (int r = 0; r < 2; ++r)
    for (int b = 0; b < 9; ++b) EXPECT_EQ(packed[r * 9 + b], (uint8_t)((2 + r) * 48 + 3 + b));

  std::vector<uint8_t> in(9 * 2);
  for (size_t i = 0; i < in.size(); ++i) in[i] = (uint8_t)(200 + i);
  // Unpacking goes the other way: the first packed byte, 200, lands at 48 + 6 = 54 and the second
  // line starts at 102.
  vc_image_copy_unpack(&img, 2, 1, in.data(), 3, 2);
  for (int r = 0; r < 2; ++r)
    for (int b = 0; b < 9; ++b) EXPECT_EQ(pixels[(1 + r) * 48 + 6 + b], (uint8_t)(200 + r * 9 + b));

  // In place: the rectangle's lines move to the start as packed lines.
  std::vector<uint8_t> copy = pixels;
  vc_image_pack(&img, 1, 1, 2, 3);
  for (int r = 0; r < 3; ++r)
    for (int b = 0; b < 6; ++b) EXPECT_EQ(pixels[r * 6 + b], copy[(1 + r) * 48 + 3 + b]);

  // Whole copies of pitch x height bytes.
  uint16_t px[4 * 2];
  for (int i = 0; i < 8; ++i) px[i] = (uint16_t)(i * 1000);
  VC_IMAGE_T small = Described(VC_IMAGE_RGB565, 4, 2, px, sizeof px);
  vc_image_set_pitch(&small, 0);
  uint16_t out[8] = {};
  vc_image_fetch(&small, out);
  EXPECT_EQ(std::memcmp(out, px, sizeof px), 0);
  out[5] = 7;
  vc_image_put(&small, out);
  EXPECT_EQ(px[5], 7);

  ExpectFatal("dest_y_off*pitch+dest_x_off+(h-1)*pitch+w <= img->size", [] {
    uint8_t buf[96] = {};
    uint8_t src[96] = {};
    // The check counts in bytes: 3 x 16 + 4 x 2 + 5 x 2 = 66 is over the stated size of 64. A
    // width of 4 would just fit. The array itself is larger than the size given to the descriptor.
    VC_IMAGE_T i2 = Described(VC_IMAGE_RGB565, 8, 4, buf, 64);
    vc_image_set_pitch(&i2, 0);
    vc_image_copy_unpack(&i2, 4, 3, src, 5, 1);
  });
  ExpectFatal("image->type == VC_IMAGE_RGB565", [] {
    uint8_t buf[64] = {};
    // RGB888 was packed above, while this 32-bit type is refused even for a single pixel.
    VC_IMAGE_T i3 = Described(VC_IMAGE_RGBA32, 2, 2, buf, 64);
    vc_image_pack(&i3, 0, 0, 1, 1);
  });
}
