// Tests of the vector drawing layer: binding to the context switched into
// vector mode, pixel writes and reads with row strides (positive and
// negative) and the y axis upwards on a context that sits inside a larger
// frame buffer, the context's clip, scissoring, the error codes and the
// fixed tables, and the anti-aliased round rectangle of the scroll thumb
// compared with cairo's rendering of the same shape (cairo is the judge: it
// is linked into this test only).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "graphics/WmGrpCore.h"
#include "openvg/VG.h"

namespace {

void RunCore(const std::function<void()>& body) {
  RunInKernel([&] {
    StartTestMainTask();
    capture::Install();
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    body();
    EXPECT_TRUE(_WmGrpDestroyGraphics());
  });
}

// A frame buffer of fbW x fbH with a GC over (gx, gy, gw, gh) of it,
// switched into vector mode.
struct FrameGc {
  static constexpr INT32 fbW = 32, fbH = 24, gx = 3, gy = 5, gw = 20, gh = 10;
  std::vector<COLOR> fb = std::vector<COLOR>((size_t)fbW * fbH, 0x1234);
  HGC gc = -1;
  FrameGc() {
    gc = __WmCreateFrmbufSubGC(SCREEN_0, fb.data(), fbW, fbH, gx, gy, gw, gh, __FILE__, __LINE__);
    EXPECT_NE(gc, -1);
    EXPECT_TRUE(WmSetGrpType(gc, 1));
  }
  ~FrameGc() { __WmDeleteGCA(gc, __FILE__, __LINE__); }
  // The buffer pixel under surface (sx, sy).
  COLOR At(INT32 sx, INT32 sy) const { return fb[(size_t)(gy + gh - 1 - sy) * fbW + gx + sx]; }
};

TEST(VG, CallsWithoutAVectorContextDrawNothing) {
  RunCore([] {
    std::vector<COLOR> fb(16 * 16, 0);
    const HGC gc =
        __WmCreateFrmbufSubGC(SCREEN_0, fb.data(), 16, 16, 0, 0, 16, 16, __FILE__, __LINE__);
    TASK_ASSERT(ASSERT_NE(gc, -1));
    const COLOR px = 0xFFFF;
    vgWritePixels(&px, 2, VG_sRGB_565, 0, 0, 1, 1);
    EXPECT_EQ(vgGetError(), VG_NO_CONTEXT_ERROR);
    EXPECT_EQ(fb[15 * 16], 0);

    // Bound: the write lands in the bottom-left corner; unbound again: nothing.
    EXPECT_TRUE(WmSetGrpType(gc, 1));
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    vgWritePixels(&px, 2, VG_sRGB_565, 0, 0, 1, 1);
    EXPECT_EQ(fb[15 * 16], 0xFFFF);
    EXPECT_TRUE(WmSetGrpType(gc, 0));
    vgWritePixels(&px, 2, VG_sRGB_565, 1, 0, 1, 1);
    EXPECT_EQ(fb[15 * 16 + 1], 0);
    EXPECT_EQ(vgGetError(), VG_NO_CONTEXT_ERROR);

    // Deleting the bound GC unbinds it too.
    EXPECT_TRUE(WmSetGrpType(gc, 1));
    EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
    EXPECT_EQ(vgGetError(), VG_NO_CONTEXT_ERROR);
    EXPECT_FALSE(WmSetGrpType(gc, 1));
  });
}

TEST(VG, WritesAndReadsRunUpwardsWithTheCallersStride) {
  RunCore([] {
    FrameGc f;
    // A 4 x 3 block in rows of 10 pixels: value 0x100 * row + column.
    constexpr VGint kStride = 10;
    std::vector<COLOR> src(kStride * 3, 0xDEAD);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) src[j * kStride + i] = (COLOR)(0x100 * j + i + 1);
    vgWritePixels(src.data(), kStride * 2, VG_sRGB_565, 2, 1, 4, 3);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(f.At(2 + i, 1 + j), src[j * kStride + i]) << i << j;
    // Data row 0 is the lowest surface row: the GC's row gh - 2.
    EXPECT_EQ(f.fb[(size_t)(FrameGc::gy + FrameGc::gh - 2) * FrameGc::fbW + FrameGc::gx + 2], 1);
    // Nothing else of the buffer changed.
    int changed = 0;
    for (COLOR c : f.fb) changed += c != 0x1234;
    EXPECT_EQ(changed, 12);

    // Read back with a negative stride: the top surface row lands first.
    std::vector<COLOR> back(4 * 3, 0);
    vgReadPixels(&back[2 * 4], -4 * 2, VG_sRGB_565, 2, 1, 4, 3);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(back[(2 - j) * 4 + i], src[j * kStride + i]);

    // A read partly outside the surface leaves the outside part untouched.
    std::vector<COLOR> edge(3 * 2, 0xAAAA);
    vgReadPixels(edge.data(), 3 * 2, VG_sRGB_565, FrameGc::gw - 1, FrameGc::gh - 1, 3, 2);
    EXPECT_EQ(edge[0], 0x1234);
    EXPECT_EQ(edge[1], 0xAAAA);
    EXPECT_EQ(edge[3], 0xAAAA);
  });
}

TEST(VG, WritesStayInsideTheContextAndItsClip) {
  RunCore([] {
    FrameGc f;
    std::vector<COLOR> all((size_t)(FrameGc::gw + 8) * (FrameGc::gh + 8), 0x0F0F);
    // Larger than the surface on every side.
    vgWritePixels(all.data(), (FrameGc::gw + 8) * 2, VG_sRGB_565, -4, -4, FrameGc::gw + 8,
                  FrameGc::gh + 8);
    int inside = 0, outside = 0;
    for (INT32 y = 0; y < FrameGc::fbH; ++y)
      for (INT32 x = 0; x < FrameGc::fbW; ++x) {
        const bool in = x >= FrameGc::gx && x < FrameGc::gx + FrameGc::gw && y >= FrameGc::gy &&
                        y < FrameGc::gy + FrameGc::gh;
        const COLOR c = f.fb[(size_t)y * FrameGc::fbW + x];
        inside += in && c == 0x0F0F;
        outside += !in && c != 0x1234;
      }
    EXPECT_EQ(inside, FrameGc::gw * FrameGc::gh);
    EXPECT_EQ(outside, 0);

    // The GC clip (GC coordinates, y down) holds too.
    std::fill(f.fb.begin(), f.fb.end(), 0x1234);
    WmSetClipRect(f.gc, 0, 0, 5, 2);  // the GC's top two rows, five columns
    vgWritePixels(all.data(), (FrameGc::gw + 8) * 2, VG_sRGB_565, 0, 0, FrameGc::gw, FrameGc::gh);
    int changed = 0;
    for (COLOR c : f.fb) changed += c != 0x1234;
    EXPECT_EQ(changed, 10);
    EXPECT_EQ(f.At(0, FrameGc::gh - 1), 0x0F0F);
    EXPECT_EQ(f.At(4, FrameGc::gh - 2), 0x0F0F);
    EXPECT_EQ(f.At(0, FrameGc::gh - 3), 0x1234);
  });
}

TEST(VG, ScissoringKeepsWritesAndFillsInsideTheRectangles) {
  RunCore([] {
    FrameGc f;
    const VGint rects[8] = {1, 1, 3, 2, 10, 6, 2, 4};
    vgSetiv(VG_SCISSOR_RECTS, 8, rects);
    vgSeti(VG_SCISSORING, VG_TRUE);
    EXPECT_EQ(vgGeti(VG_SCISSORING), VG_TRUE);
    EXPECT_EQ(vgGetVectorSize(VG_SCISSOR_RECTS), 8);
    VGint back[8] = {};
    vgGetiv(VG_SCISSOR_RECTS, 8, back);
    EXPECT_EQ(0, std::memcmp(back, rects, sizeof rects));

    std::vector<COLOR> all((size_t)FrameGc::gw * FrameGc::gh, 0x7777);
    vgWritePixels(all.data(), FrameGc::gw * 2, VG_sRGB_565, 0, 0, FrameGc::gw, FrameGc::gh);
    auto inRects = [&](INT32 x, INT32 y) {
      return (x >= 1 && x < 4 && y >= 1 && y < 3) || (x >= 10 && x < 12 && y >= 6 && y < 10);
    };
    for (INT32 y = 0; y < FrameGc::gh; ++y)
      for (INT32 x = 0; x < FrameGc::gw; ++x)
        EXPECT_EQ(f.At(x, y), inRects(x, y) ? 0x7777 : 0x1234) << x << "," << y;

    // A fill over the whole surface is cut the same way.
    std::fill(f.fb.begin(), f.fb.end(), 0x0000);
    const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1.0f, 0.0f, 0, 0,
                                     VG_PATH_CAPABILITY_ALL);
    const VGPaint paint = vgCreatePaint();
    vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_COLOR);
    vgSetColor(paint, 0xFFFFFFFF);
    vgSetPaint(paint, VG_FILL_PATH);
    vgLoadIdentity();
    EXPECT_EQ(vguRoundRect(path, 0, 0, FrameGc::gw, FrameGc::gh, 0, 0), VGU_NO_ERROR);
    vgDrawPath(path, VG_FILL_PATH);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
    for (INT32 y = 0; y < FrameGc::gh; ++y)
      for (INT32 x = 0; x < FrameGc::gw; ++x)
        EXPECT_EQ(f.At(x, y), inRects(x, y) ? 0xFFFF : 0x0000) << x << "," << y;

    // Scissoring off: everything; on without rectangles: nothing.
    vgSeti(VG_SCISSORING, VG_FALSE);
    std::fill(f.fb.begin(), f.fb.end(), 0x0000);
    vgDrawPath(path, VG_FILL_PATH);
    EXPECT_EQ(f.At(0, 0), 0xFFFF);
    EXPECT_EQ(f.At(FrameGc::gw - 1, FrameGc::gh - 1), 0xFFFF);
    vgSetiv(VG_SCISSOR_RECTS, 0, nullptr);
    vgSeti(VG_SCISSORING, VG_TRUE);
    std::fill(f.fb.begin(), f.fb.end(), 0x0000);
    vgDrawPath(path, VG_FILL_PATH);
    int changed = 0;
    for (COLOR c : f.fb) changed += c != 0;
    EXPECT_EQ(changed, 0);
    vgSeti(VG_SCISSORING, VG_FALSE);
    vgDestroyPath(path);
    vgDestroyPaint(paint);
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  });
}

TEST(VG, BadArgumentsAndFullTablesAreErrorsNotCrashes) {
  RunCore([] {
    FrameGc f;
    COLOR px = 0;
    struct Case {
      std::function<void()> call;
      VGErrorCode error;
    };
    const Case cases[] = {
        {[&] { vgReadPixels(&px, 2, VG_sRGBA_8888, 0, 0, 1, 1); },
         VG_UNSUPPORTED_IMAGE_FORMAT_ERROR},
        {[&] { vgWritePixels(nullptr, 2, VG_sRGB_565, 0, 0, 1, 1); }, VG_ILLEGAL_ARGUMENT_ERROR},
        {[&] { vgWritePixels(&px, 2, VG_sRGB_565, 0, 0, 0, 1); }, VG_ILLEGAL_ARGUMENT_ERROR},
        {[&] { vgSeti(VG_SCISSORING, 7); }, VG_ILLEGAL_ARGUMENT_ERROR},
        {[&] { vgSeti(VG_SCISSOR_RECTS, 1); }, VG_ILLEGAL_ARGUMENT_ERROR},
        {[&] { vgDrawPath(0x1234, VG_FILL_PATH); }, VG_BAD_HANDLE_ERROR},
        {[&] { vgDestroyPaint(VG_INVALID_HANDLE); }, VG_BAD_HANDLE_ERROR},
        {[&] { vgSetColor(0x77, 0); }, VG_BAD_HANDLE_ERROR},
        {[&] { vgCreatePath(1, VG_PATH_DATATYPE_F, 1, 0, 0, 0, 0); },
         VG_UNSUPPORTED_PATH_FORMAT_ERROR},
    };
    for (const Case& c : cases) {
      c.call();
      EXPECT_EQ(vgGetError(), c.error);
      EXPECT_EQ(vgGetError(), VG_NO_ERROR);  // read once
    }
    EXPECT_EQ(vguRoundRect(0x1234, 0, 0, 1, 1, 0, 0), VGU_BAD_HANDLE_ERROR);

    // The path table is full at VG_HOST_MAX_PATHS; a freed slot serves again.
    std::vector<VGPath> paths;
    for (int i = 0; i < VG_HOST_MAX_PATHS; ++i) {
      paths.push_back(vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0,
                                   VG_PATH_CAPABILITY_ALL));
      EXPECT_NE(paths.back(), VG_INVALID_HANDLE);
    }
    EXPECT_EQ(vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, 0),
              VG_INVALID_HANDLE);
    EXPECT_EQ(vgGetError(), VG_OUT_OF_MEMORY_ERROR);
    EXPECT_EQ(vguRoundRect(paths[0], 0, 0, 0, 4, 1, 1), VGU_ILLEGAL_ARGUMENT_ERROR);
    for (int i = 0; i < VG_HOST_MAX_PATH_SHAPES; ++i)
      EXPECT_EQ(vguRoundRect(paths[0], 0, 0, 2, 2, 1, 1), VGU_NO_ERROR);
    EXPECT_EQ(vguRoundRect(paths[0], 0, 0, 2, 2, 1, 1), VGU_OUT_OF_MEMORY_ERROR);
    vgDestroyPath(paths[3]);
    const VGPath again = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1, 0, 0, 0, 0);
    EXPECT_EQ(again, paths[3]);
    for (VGPath p : paths) vgDestroyPath(p);
    vgDestroyPath(paths[0]);  // twice
    EXPECT_EQ(vgGetError(), VG_BAD_HANDLE_ERROR);

    std::vector<VGPaint> paints;
    for (int i = 0; i < VG_HOST_MAX_PAINTS; ++i) paints.push_back(vgCreatePaint());
    EXPECT_EQ(vgCreatePaint(), VG_INVALID_HANDLE);
    EXPECT_EQ(vgGetError(), VG_OUT_OF_MEMORY_ERROR);
    vgSetPaint(paints[1], VG_FILL_PATH);
    EXPECT_EQ(vgGetPaint(VG_FILL_PATH), paints[1]);
    for (VGPaint p : paints) vgDestroyPaint(p);
    EXPECT_EQ(vgGetPaint(VG_FILL_PATH), VG_INVALID_HANDLE);  // a destroyed fill paint is let go
    EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  });
}

// ---- The round thumb against cairo ----------------------------------------------------
// One thumb: a surface of sw x sh, the VG rectangle (x, y, w, h) with
// corner arcs aw x ah.
struct Thumb {
  INT32 sw, sh;
  float x, y, w, h, aw, ah;
};
constexpr Thumb kThumbs[] = {
    {10, 60, 0, 17, 10, 26, 5, 5},              // the scroll thumb: full bar width, 5 x 5 corners
    {10, 60, 0, 0, 10, 4, 5, 5},                // the shortest thumb at the bar's foot
    {12, 40, 0, 30, 10, 10, 5, 5},              // at the top edge
    {30, 30, 3.25f, 4.5f, 17.5f, 9.75f, 5, 5},  // off the pixel grid
    {40, 40, 2, 3, 30, 20, 16, 9},              // elliptic corners
    {20, 20, -5, -3, 14, 12, 6, 6},             // partly off the surface
};

// cairo's coverage 0..1 of each pixel for the thumb, rows from the top
// (cairo's y runs downwards: the VG rectangle sits at sh - y - h).
std::vector<double> CairoCoverage(const Thumb& t) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, t.sw, t.sh);
  cairo_t* cr = cairo_create(s);
  cairo_set_tolerance(cr, 0.001);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  const double rx = std::min(t.aw, t.w) / 2, ry = std::min(t.ah, t.h) / 2;
  const double x = t.x, y = t.sh - t.y - t.h, w = t.w, h = t.h;
  auto corner = [&](double cx, double cy, double a0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  corner(x + w - rx, y + ry, -M_PI / 2);
  corner(x + w - rx, y + h - ry, 0);
  corner(x + rx, y + h - ry, M_PI / 2);
  corner(x + rx, y + ry, M_PI);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
  cairo_surface_flush(s);
  std::vector<double> out((size_t)t.sw * t.sh);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  for (int r = 0; r < t.sh; ++r)
    for (int c = 0; c < t.sw; ++c) out[(size_t)r * t.sw + c] = d[r * stride + c] / 255.0;
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return out;
}

// Draws the thumb in colour rgba on a GC of the given depth cleared to bg;
// answers the GC's pixels (RGB565 or ARGB8888 values), rows from the top.
std::vector<COLOR32> DrawThumb(const Thumb& t, INT32 bpp, COLOR bg, VGuint rgba) {
  std::vector<COLOR32> out;
  const HGC gc = __WmCreateMemGC(SCREEN_0, bpp, 0, 0, t.sw, t.sh, __FILE__, __LINE__);
  EXPECT_NE(gc, -1);
  if (gc == -1) return out;
  EXPECT_TRUE(WmSetGrpType(gc, 1));
  std::vector<COLOR> clear((size_t)t.sw * t.sh, bg);
  vgWritePixels(clear.data(), t.sw * 2, VG_sRGB_565, 0, 0, t.sw, t.sh);
  const VGPath path = vgCreatePath(VG_PATH_FORMAT_STANDARD, VG_PATH_DATATYPE_F, 1.0f, 0.0f, 0, 0,
                                   VG_PATH_CAPABILITY_ALL);
  const VGPaint paint = vgCreatePaint();
  vgSetParameteri(paint, VG_PAINT_TYPE, VG_PAINT_TYPE_COLOR);
  vgSetColor(paint, rgba);
  vgSetPaint(paint, VG_FILL_PATH);
  vgLoadIdentity();
  EXPECT_EQ(vguRoundRect(path, t.x, t.y, t.w, t.h, t.aw, t.ah), VGU_NO_ERROR);
  vgDrawPath(path, VG_FILL_PATH);
  vgDestroyPath(path);
  vgDestroyPaint(paint);
  EXPECT_EQ(vgGetError(), VG_NO_ERROR);
  for (INT32 r = 0; r < t.sh; ++r)
    for (INT32 c = 0; c < t.sw; ++c) {
      COLOR32 v = 0;
      EXPECT_TRUE(WmGetPixel(gc, c, r, &v));
      out.push_back(v);
    }
  EXPECT_TRUE(WmSetGrpType(gc, 0));
  EXPECT_TRUE(__WmDeleteGCA(gc, __FILE__, __LINE__));
  return out;
}

TEST(VG, RoundThumbCoverageMatchesCairo) {
  RunCore([] {
    for (const Thumb& t : kThumbs) {
      SCOPED_TRACE(::testing::Message() << "thumb " << t.x << "," << t.y << " " << t.w << "x" << t.h
                                        << " arcs " << t.aw << "x" << t.ah);
      const std::vector<double> want = CairoCoverage(t);
      // White at full alpha over black on a 32-bit GC: green is the coverage.
      const std::vector<COLOR32> got = DrawThumb(t, 32, 0x0000, 0xFFFFFFFF);
      TASK_ASSERT(ASSERT_EQ(got.size(), want.size()));
      double sumGot = 0, sumWant = 0, worst = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        const double g = ((got[i] >> 8) & 0xFF) / 255.0;
        sumGot += g;
        sumWant += want[i];
        worst = std::max(worst, std::fabs(g - want[i]));
      }
      // Together within one pixel of coverage. cairo samples each pixel on
      // 15 rows, so a single pixel may differ by up to a fifteenth.
      EXPECT_NEAR(sumGot, sumWant, 1.0);
      EXPECT_LE(worst, 1.0 / 15.0 + 1.0 / 255.0);
      EXPECT_GT(sumWant, 1.0);
      // Inside the surface the covered area is the shape's exact area (up to
      // the 8-bit rounding of each edge pixel).
      if (t.x >= 0 && t.y >= 0 && t.x + t.w <= t.sw && t.y + t.h <= t.sh) {
        const double rx = std::min(t.aw, t.w) / 2, ry = std::min(t.ah, t.h) / 2;
        EXPECT_NEAR(sumGot, t.w * t.h - (4 - M_PI) * rx * ry, 0.25);
      }
    }
  });
}

TEST(VG, TranslucentThumbOnRgb565BlendsByCairosCoverage) {
  RunCore([] {
    // The fade's colour word: RGB565 0x7BEF as r5 << 27 | g6 << 18 | b5 << 11, alpha 127.
    const COLOR thumb = 0x7BEF, bg = 0x0841;
    const VGuint r5 = thumb >> 11, g6 = (thumb >> 5) & 0x3F, b5 = thumb & 0x1F;
    const VGuint rgba = r5 << 27 | g6 << 18 | b5 << 11 | 127;
    const float paint[3] = {(float)(rgba >> 24), (float)((rgba >> 16) & 0xFF),
                            (float)((rgba >> 8) & 0xFF)};
    for (const Thumb& t : kThumbs) {
      const std::vector<double> cov = CairoCoverage(t);
      const std::vector<COLOR32> got = DrawThumb(t, 16, bg, rgba);
      TASK_ASSERT(ASSERT_EQ(got.size(), cov.size()));
      int worst = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        const double a = cov[i] * 127.0 / 255.0;
        const int r = bg >> 11, g = (bg >> 5) & 0x3F, b = bg & 0x1F;
        const int bgc[3] = {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
        const int maxes[3] = {31, 63, 31};
        const int shifts[3] = {11, 5, 0};
        for (int ch = 0; ch < 3; ++ch) {
          const double v = bgc[ch] + (paint[ch] - bgc[ch]) * a;
          const int want = (int)std::lround(v * maxes[ch] / 255.0);
          const int have = (int)((got[i] >> shifts[ch]) & (UINT32)maxes[ch]);
          worst = std::max(worst, std::abs(want - have));
        }
      }
      EXPECT_LE(worst, 1) << "thumb " << t.x << "," << t.y;
    }
  });
}

}  // namespace
