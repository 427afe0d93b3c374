// The vector drawing layer (openvg/VG.h): the context state (error,
// scissoring, fill rule, paints), the fixed tables of paths and paints, pixel
// reads and writes in VG_sRGB_565, and the filler of round-rectangle paths.
//
// The filler flattens each round rectangle into a polygon (fine enough that
// the flat sides lie within a thousandth of a pixel of the arc), then sums
// for every pixel the exact signed area that the polygon's edges sweep
// across it, row by row: the running sum along a row is the pixel's covered
// fraction. Edges are first cut to the drawn band so that large shapes cost
// only the pixels they may touch.
//
// Relies on the graphics core (graphics/WmGrpCore.h) for the buffer of the
// context in vector mode.
#include "openvg/VG.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/WmGrpCore.h"

namespace {

// Handles are base + 1 + slot, so slot 0 of the paths is 0x5601 and the base itself names nothing.
// PathOf and PaintOf undo this sum.
constexpr VGHandle PATH_BASE = 0x5600;
constexpr VGHandle PAINT_BASE = 0x5700;
// Flat sides per quarter ellipse: a radius of r pixels leaves r * (1 -
// cos(pi / 4 / 64)) ~ r / 6600 between arc and chord.
constexpr int ARC_STEPS = 64;

// (x, y) is the corner with the smallest surface coordinates, and y grows upwards. rx and ry are
// half axes; vguRoundRect keeps them at no more than half the side, so the arcs of neighbouring
// corners never overlap.
struct RoundRect {
  VGfloat x, y, w, h, rx, ry;
};
// Only shapes[0] to shapes[count - 1] hold data; a path is nothing but a list of round rectangles.
struct Path {
  bool used;
  int count;
  RoundRect shapes[VG_HOST_MAX_PATH_SHAPES];
};
struct Paint {
  bool used;
  // Red is the top byte and alpha the lowest, so 0x000000FF is opaque black.
  VGuint rgba;
};
struct Context {
  VGErrorCode error;
  bool scissoring;
  // Counts rectangles, not numbers: each takes four entries of scissor, as x, y, width, height in
  // surface coordinates.
  VGint scissorCount;
  VGint scissor[VG_HOST_MAX_SCISSOR_RECTS * 4];
  VGint fillRule;
  VGint quality;
  VGint blend;
  VGint matrixMode;
  // Handles rather than pointers: vgDrawPath looks the fill paint up at each draw and falls back
  // to DEFAULT_PAINT_RGBA when it names no live paint.
  VGPaint fillPaint;
  VGPaint strokePaint;
};

Path gPaths[VG_HOST_MAX_PATHS];
Paint gPaints[VG_HOST_MAX_PAINTS];
Context gCtx = {VG_NO_ERROR,
                false,
                0,
                {},
                VG_EVEN_ODD,
                VG_RENDERING_QUALITY_BETTER,
                VG_BLEND_SRC_OVER,
                VG_MATRIX_PATH_USER_TO_SURFACE,
                VG_INVALID_HANDLE,
                VG_INVALID_HANDLE};
constexpr VGuint DEFAULT_PAINT_RGBA = 0x000000FFu;

// The first error is kept until vgGetError reads it.
void SetError(VGErrorCode e) {
  if (gCtx.error == VG_NO_ERROR) gCtx.error = e;
}

// Rejects handles outside the table and those of slots not in use. A null result sets no error
// here, since the callers report it in different ways: vguRoundRect returns a code, the vg
// functions call SetError.
Path* PathOf(VGPath h) {
  if (h <= PATH_BASE || h > PATH_BASE + VG_HOST_MAX_PATHS) return nullptr;
  Path* p = &gPaths[h - PATH_BASE - 1];
  return p->used ? p : nullptr;
}
Paint* PaintOf(VGPaint h) {
  if (h <= PAINT_BASE || h > PAINT_BASE + VG_HOST_MAX_PAINTS) return nullptr;
  Paint* p = &gPaints[h - PAINT_BASE - 1];
  return p->used ? p : nullptr;
}

// ---- The surface --------------------------------------------------------------------
// A target whose surface pixel (sx, sy) lies at buffer (ox + sx, oy + h - 1 - sy).
bool Surface(WmGrpVectorTarget* t) {
  // False has two meanings: without a context the error is recorded, while a target without pixels
  // is skipped silently. Callers just return in both cases.
  if (!__WmGrpGetVectorTarget(t)) {
    SetError(VG_NO_CONTEXT_ERROR);
    return false;
  }
  return t->pixels != nullptr;
}
inline INT32 BufX(const WmGrpVectorTarget& t, VGint sx) { return t.ox + sx; }
// The surface counts rows from the bottom, the buffer from the top: with oy = 0 and h = 240,
// surface row 0 is buffer row 239.
inline INT32 BufY(const WmGrpVectorTarget& t, VGint sy) { return t.oy + t.h - 1 - sy; }
inline bool InClip(const WmGrpVectorTarget& t, INT32 bx, INT32 by) {
  return bx >= t.cx0 && bx < t.cx1 && by >= t.cy0 && by < t.cy1;
}
// A pixel passes if at least one rectangle holds it. With scissoring on and no rectangles, nothing
// passes. The sums are 64-bit because x + width may exceed a VGint.
bool InScissor(VGint sx, VGint sy) {
  if (!gCtx.scissoring) return true;
  for (VGint i = 0; i < gCtx.scissorCount; ++i) {
    const VGint* r = &gCtx.scissor[i * 4];
    if (sx >= r[0] && sy >= r[1] && (INT64)sx < (INT64)r[0] + r[2] &&
        (INT64)sy < (INT64)r[1] + r[3])
      return true;
  }
  return false;
}
// The surface rectangle the scissors leave, [x0, x1) x [y0, y1); empty when none.
void ScissorBounds(VGint* x0, VGint* y0, VGint* x1, VGint* y1) {
  // Without scissoring the caller's bounds stay as they are.
  if (!gCtx.scissoring) return;
  // Starts from an inverted box. If no rectangle has an area it stays inverted, and the caller's
  // bounds come out with x1 <= x0, which FillPath takes as nothing to draw.
  INT64 ax0 = VG_MAXINT, ay0 = VG_MAXINT, ax1 = -(INT64)VG_MAXINT, ay1 = -(INT64)VG_MAXINT;
  for (VGint i = 0; i < gCtx.scissorCount; ++i) {
    const VGint* r = &gCtx.scissor[i * 4];
    if (r[2] <= 0 || r[3] <= 0) continue;
    // This is the box around all rectangles and may hold gaps between them, so FillPath still asks
    // InScissor for each pixel.
    ax0 = std::min<INT64>(ax0, r[0]);
    ay0 = std::min<INT64>(ay0, r[1]);
    ax1 = std::max<INT64>(ax1, (INT64)r[0] + r[2]);
    ay1 = std::max<INT64>(ay1, (INT64)r[1] + r[3]);
  }
  *x0 = (VGint)std::max<INT64>(*x0, ax0);
  *y0 = (VGint)std::max<INT64>(*y0, ay0);
  *x1 = (VGint)std::min<INT64>(*x1, ax1);
  *y1 = (VGint)std::min<INT64>(*y1, ay1);
}

COLOR ReadRgb565(const WmGrpVectorTarget& t, INT32 bx, INT32 by) {
  if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
    // stride counts pixels, not bytes, because it is applied after the cast to the pixel type. The
    // conversion drops the low bits of each channel and the alpha.
    const UINT32 v = reinterpret_cast<const UINT32*>(t.pixels)[(size_t)by * t.stride + bx];
    return (COLOR)((((v >> 16) & 0xFF) >> 3) << 11 | (((v >> 8) & 0xFF) >> 2) << 5 |
                   ((v & 0xFF) >> 3));
  }
  return reinterpret_cast<const COLOR*>(t.pixels)[(size_t)by * t.stride + bx];
}
// Repeats the top bits in the low ones, so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 16 becomes 128 | 4 = 132. Shifting right by 3 gives the 5-bit value back, so a pixel
// written by WriteRgb565 reads back unchanged.
inline UINT32 Widen5(UINT32 v) { return (v << 3) | (v >> 2); }
inline UINT32 Widen6(UINT32 v) { return (v << 2) | (v >> 4); }
void WriteRgb565(const WmGrpVectorTarget& t, INT32 bx, INT32 by, COLOR c) {
  if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
    // A written pixel becomes fully opaque, whatever alpha the buffer held before.
    reinterpret_cast<UINT32*>(t.pixels)[(size_t)by * t.stride + bx] =
        0xFF000000u | Widen5(c >> 11) << 16 | Widen6((c >> 5) & 0x3F) << 8 | Widen5(c & 0x1F);
    return;
  }
  reinterpret_cast<COLOR*>(t.pixels)[(size_t)by * t.stride + bx] = c;
}

// Paint colour (r, g, b 0..255) over the pixel at alpha a (0..1).
void BlendPixel(const WmGrpVectorTarget& t, INT32 bx, INT32 by, const float rgb[3], float a) {
  if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
    UINT32* p = reinterpret_cast<UINT32*>(t.pixels) + (size_t)by * t.stride + bx;
    UINT32 out = 0;
    for (int ch = 0; ch < 3; ++ch) {
      const float d = (float)((*p >> (16 - 8 * ch)) & 0xFF);
      // Moves the channel from the old value towards the paint by the fraction a: 100 towards 200
      // at a = 0.25 gives 125.
      const float v = d + (rgb[ch] - d) * a;
      out |= (UINT32)std::lround(std::clamp(v, 0.0f, 255.0f)) << (16 - 8 * ch);
    }
    const float da = (float)(*p >> 24) / 255.0f;
    // Alpha builds up as source-over: a = 0.5 over an empty pixel gives 127.5, rounded to 128, and
    // an opaque pixel stays opaque.
    const UINT32 oa = (UINT32)std::lround((a + da * (1.0f - a)) * 255.0f);
    *p = (std::min<UINT32>(oa, 255) << 24) | out;
    return;
  }
  COLOR* p = reinterpret_cast<COLOR*>(t.pixels) + (size_t)by * t.stride + bx;
  // The channels are widened to 0..255 first, so that they mix on the same scale as the paint.
  const float dr = (float)Widen5(*p >> 11), dg = (float)Widen6((*p >> 5) & 0x3F),
              db = (float)Widen5(*p & 0x1F);
  const float r = dr + (rgb[0] - dr) * a, g = dg + (rgb[1] - dg) * a, b = db + (rgb[2] - db) * a;
  // Rounding, not truncating, brings an untouched channel back to itself: 16 widens to 132, and
  // 132 * 31 / 255 = 16.05 gives 16 again.
  const UINT32 r5 = (UINT32)std::lround(std::clamp(r, 0.0f, 255.0f) * 31.0f / 255.0f);
  const UINT32 g6 = (UINT32)std::lround(std::clamp(g, 0.0f, 255.0f) * 63.0f / 255.0f);
  const UINT32 b5 = (UINT32)std::lround(std::clamp(b, 0.0f, 255.0f) * 31.0f / 255.0f);
  *p = (COLOR)(r5 << 11 | g6 << 5 | b5);
}

// ---- Coverage ---------------------------------------------------------------------------
struct Pt {
  double x, y;
};

// Signed-area accumulation over a band of w columns and h rows; row r,
// column c of the band is acc[r * (w + 2) + c].
class Coverage {
 public:
  // The two spare columns take what Row writes for an edge on the right border: there x0i is w, so
  // it touches columns w and w + 1. Neither is read as a pixel.
  Coverage(INT32 w, INT32 h) : w_(w), h_(h), acc_((size_t)(w + 2) * h, 0.0) {}

  // An edge in band coordinates; parts left of the band count at its left
  // edge, parts right of it do not matter.
  void Edge(Pt a, Pt b) {
    // A level edge crosses no height and so adds no area.
    if (a.y == b.y) return;
    const double wr = w_;
    // Work left to right; the pieces keep the edge's own direction.
    const bool flip = a.x > b.x;
    if (flip) std::swap(a, b);
    // The direction must survive the swap, because it decides whether the edge adds to or takes
    // from the running sum.
    auto line = [&](Pt p, Pt q) { flip ? Line(q, p) : Line(p, q); };
    // An edge left of the band still affects the pixels to its right, so it is pushed onto x = 0
    // with its height kept. Dropping it would lose the inside of shapes that begin left of the
    // band.
    if (b.x <= 0) {
      line({0, a.y}, {0, b.y});
      return;
    }
    // The running sum goes from left to right, so an edge at or beyond the right border cannot
    // change a pixel of the band.
    if (a.x >= wr) return;
    if (a.x < 0) {
      // Splits the edge where it meets x = 0. From (-2, 0) to (2, 4) the meeting point is (0, 2):
      // the part before it becomes the upright piece (0, 0) to (0, 2), and the rest goes on as it
      // is. Here a.x < 0 < b.x, so the division is by a positive number.
      const Pt m{0, a.y + (b.y - a.y) * (0 - a.x) / (b.x - a.x)};
      line({0, a.y}, m);
      a = m;
    }
    if (b.x > wr) b = Pt{wr, a.y + (b.y - a.y) * (wr - a.x) / (b.x - a.x)};
    line(a, b);
  }

  // Coverage 0..1 of the pixel at band (c, r) once every edge is in: the
  // running sum along the row, after the fill rule.
  void Resolve(bool evenOdd) {
    // Replaces the stored differences by coverage in place, so it must run once, after the last
    // Edge and before the first At.
    for (INT32 r = 0; r < h_; ++r) {
      double sum = 0;
      double* row = &acc_[(size_t)r * (w_ + 2)];
      for (INT32 c = 0; c < w_; ++c) {
        sum += row[c];
        // The sign only tells which way round the outline runs, so it is dropped.
        double v = std::fabs(sum);
        if (evenOdd) {
          // Folds the sum so that a double layer is a hole: 2 becomes 0, and 1.25 becomes 0.75.
          v = std::fmod(v, 2.0);
          if (v > 1.0) v = 2.0 - v;
        } else {
          // Overlapping layers count as one: a sum of 2 is simply full coverage.
          v = std::min(v, 1.0);
        }
        row[c] = v;
      }
    }
  }
  double At(INT32 c, INT32 r) const { return acc_[(size_t)r * (w_ + 2) + c]; }

 private:
  // One edge inside [0, w] in x: the area it sweeps in each row it crosses.
  void Line(Pt p0, Pt p1) {
    if (p0.y == p1.y) return;
    // Edges are walked with y rising; dir remembers the original direction as the sign of the
    // area.
    double dir = 1.0;
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      dir = -1.0;
    }
    const double dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    // Rows outside the band are skipped outright. Unlike parts to the left, parts above or below
    // have no effect on the rows of the band.
    const INT32 r0 = std::max<INT32>(0, (INT32)std::floor(p0.y));
    const INT32 r1 = std::min<INT32>(h_, (INT32)std::ceil(p1.y));
    for (INT32 r = r0; r < r1; ++r) {
      // The piece of the edge within row r. Its height, at most 1, is the amount by which the
      // row's sum changes once the edge is passed.
      const double ya = std::max<double>(r, p0.y), yb = std::min<double>(r + 1, p1.y);
      if (yb <= ya) continue;
      const double xa = p0.x + (ya - p0.y) * dxdy, xb = p0.x + (yb - p0.y) * dxdy;
      Row(r, xa, xb, (yb - ya) * dir);
    }
  }
  // Spreads d over the columns the edge crosses, so that the running sum rises from nothing to d
  // in step with the area right of the edge. The amounts added always total d, which pixels
  // further right then carry.
  void Row(INT32 r, double xa, double xb, double d) {
    double* a = &acc_[(size_t)r * (w_ + 2)];
    // Rounding in Line can put x slightly outside the band; the clamp keeps the column indices
    // within the row.
    const double x0 = std::clamp(std::min(xa, xb), 0.0, (double)w_);
    const double x1 = std::clamp(std::max(xa, xb), 0.0, (double)w_);
    const double x0floor = std::floor(x0);
    const INT32 x0i = (INT32)x0floor;
    const double x1ceil = std::ceil(x1);
    const INT32 x1i = (INT32)x1ceil;
    // The edge stays in one column, so its mean position splits d in two. An upright edge at x =
    // 3.25 with d = 1 adds 0.75 to column 3 and 0.25 to column 4: pixel 3 is covered by 0.75,
    // those after it fully.
    if (x1i <= x0i + 1) {
      const double xmf = 0.5 * (x0 + x1) - x0floor;
      a[x0i] += d - d * xmf;
      a[x0i + 1] += d * xmf;
      return;
    }
    // The edge crosses several columns, and s is the height it gains per column. From x = 0.5 to
    // 2.5 with d = 1, s is 0.5 and the end triangles a0 and am are 0.0625 each. Columns 0 to 3 get
    // 0.0625, 0.4375, 0.4375 and 0.0625, so the running sum reads 0.0625, 0.5, 0.9375, 1.
    const double s = 1.0 / (x1 - x0);
    const double x0f = x0 - x0floor;
    const double a0 = 0.5 * s * (1.0 - x0f) * (1.0 - x0f);
    const double x1f = x1 - x1ceil + 1.0;
    const double am = 0.5 * s * x1f * x1f;
    a[x0i] += d * a0;
    if (x1i == x0i + 2) {
      // With only two columns crossed, the second takes what the first and the spill into the
      // third leave.
      a[x0i + 1] += d * (1.0 - a0 - am);
    } else {
      // a1 is the running sum wanted at the second column, hence the a0 already added is taken
      // off. Each inner column after it adds a full s, and a2 is the sum reached before the last
      // crossed column.
      const double a1 = s * (1.5 - x0f);
      a[x0i + 1] += d * (a1 - a0);
      for (INT32 xi = x0i + 2; xi < x1i - 1; ++xi) a[xi] += d * s;
      const double a2 = a1 + (x1i - x0i - 3) * s;
      a[x1i - 1] += d * (1.0 - a2 - am);
    }
    a[x1i] += d * am;
  }

  INT32 w_, h_;
  std::vector<double> acc_;
};

// The closed outline of a round rectangle, counter-clockwise in surface
// coordinates.
void Outline(const RoundRect& s, std::vector<Pt>* out) {
  out->clear();
  const double x0 = s.x, y0 = s.y, x1 = (double)s.x + s.w, y1 = (double)s.y + s.h;
  const double rx = s.rx, ry = s.ry;
  struct Corner {
    double px, py;  // the sharp corner
    double cx, cy;  // the centre of its ellipse
    double start;   // the arc's first angle
  };
  // The corners follow the outline from lower right to upper right, upper left and lower left.
  // Each arc ends where the next side begins, so the straight sides need no points of their own;
  // the order must match the start angles.
  const Corner corners[4] = {{x1, y0, x1 - rx, y0 + ry, -M_PI / 2},
                             {x1, y1, x1 - rx, y1 - ry, 0.0},
                             {x0, y1, x0 + rx, y1 - ry, M_PI / 2},
                             {x0, y0, x0 + rx, y0 + ry, M_PI}};
  for (const Corner& c : corners) {
    // Without a radius in both directions the corner is one sharp point.
    if (rx <= 0 || ry <= 0) {
      out->push_back(Pt{c.px, c.py});
      continue;
    }
    // Both ends of the arc are included, which makes ARC_STEPS + 1 points per corner. The outline
    // is not closed here: FillPath joins the last point to the first.
    for (int i = 0; i <= ARC_STEPS; ++i) {
      const double t = c.start + (M_PI / 2) * i / ARC_STEPS;
      out->push_back(Pt{c.cx + rx * std::cos(t), c.cy + ry * std::sin(t)});
    }
  }
}

void FillPath(const WmGrpVectorTarget& t, const Path& path, VGuint rgba) {
  const float alpha = (float)(rgba & 0xFF) / 255.0f;
  // Nothing would be visible, so the band and its buffer are never set up.
  if (alpha <= 0.0f || path.count == 0) return;
  const float rgb[3] = {(float)(rgba >> 24), (float)((rgba >> 16) & 0xFF),
                        (float)((rgba >> 8) & 0xFF)};
  // The band: the shapes' bounds within the surface, the clip and the scissors.
  double bx0 = 1e30, by0 = 1e30, bx1 = -1e30, by1 = -1e30;
  for (int i = 0; i < path.count; ++i) {
    const RoundRect& s = path.shapes[i];
    bx0 = std::min<double>(bx0, s.x);
    by0 = std::min<double>(by0, s.y);
    bx1 = std::max<double>(bx1, (double)s.x + s.w);
    by1 = std::max<double>(by1, (double)s.y + s.h);
  }
  // Clip in surface coordinates: buffer rows run the other way.
  VGint x0 = std::max<VGint>(0, t.cx0 - t.ox), x1 = std::min<VGint>(t.w, t.cx1 - t.ox);
  // The flip swaps the clip's ends: with oy = 0 and h = 240, buffer rows 10 to 99 (cy0 = 10, cy1 =
  // 100) become surface rows 140 to 229, so y0 = 140 and y1 = 230.
  VGint y0 = std::max<VGint>(0, t.oy + t.h - t.cy1), y1 = std::min<VGint>(t.h, t.oy + t.h - t.cy0);
  ScissorBounds(&x0, &y0, &x1, &y1);
  // Lower bounds round down and upper bounds round up, so that partly covered border pixels stay
  // in the band: a shape from 10.3 to 20.1 needs columns 10 to 20.
  x0 = (VGint)std::max<double>(x0, std::floor(std::max(bx0, -1e9)));
  y0 = (VGint)std::max<double>(y0, std::floor(std::max(by0, -1e9)));
  x1 = (VGint)std::min<double>(x1, std::ceil(std::min(bx1, 1e9)));
  y1 = (VGint)std::min<double>(y1, std::ceil(std::min(by1, 1e9)));
  if (x1 <= x0 || y1 <= y0) return;

  Coverage cov(x1 - x0, y1 - y0);
  std::vector<Pt> poly;
  // All shapes go into one sum before the fill rule is applied. Where two overlap, even-odd
  // therefore leaves a hole and non-zero one layer; a translucent paint is blended only once per
  // pixel.
  for (int i = 0; i < path.count; ++i) {
    Outline(path.shapes[i], &poly);
    for (size_t k = 0; k < poly.size(); ++k) {
      const Pt& a = poly[k];
      const Pt& b = poly[(k + 1) % poly.size()];
      // Coverage counts from the band's own corner, so the outline is moved by (x0, y0); At below
      // is asked with the same shift.
      cov.Edge(Pt{a.x - x0, a.y - y0}, Pt{b.x - x0, b.y - y0});
    }
  }
  cov.Resolve(gCtx.fillRule == VG_EVEN_ODD);
  const bool aliased = gCtx.quality == VG_RENDERING_QUALITY_NONANTIALIASED;
  for (VGint sy = y0; sy < y1; ++sy)
    for (VGint sx = x0; sx < x1; ++sx) {
      double c = cov.At(sx - x0, sy - y0);
      // Without antialiasing a pixel is painted whole once at least half of it is covered.
      if (aliased) c = c >= 0.5 ? 1.0 : 0.0;
      if (c <= 0.0) continue;
      const INT32 bx = BufX(t, sx), by = BufY(t, sy);
      if (!InClip(t, bx, by) || !InScissor(sx, sy)) continue;
      // Coverage scales the paint's alpha: a half-covered pixel under a half-transparent paint is
      // blended at 0.25.
      BlendPixel(t, bx, by, rgb, (float)c * alpha);
    }
}

bool PixelArgs(const void* data, VGint stride, VGImageFormat format, VGint w, VGint h) {
  if (format != VG_sRGB_565) {
    SetError(VG_UNSUPPORTED_IMAGE_FORMAT_ERROR);
    return false;
  }
  // Rows are accessed as 16-bit pixels, so both the address and the byte stride must be even. A
  // negative even stride passes, and the callers step through the rows with signed arithmetic.
  if (data == nullptr || (reinterpret_cast<uintptr_t>(data) & 1) != 0 || (stride & 1) != 0 ||
      w <= 0 || h <= 0) {
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
    return false;
  }
  return true;
}

}  // namespace

// ---- Context -------------------------------------------------------------------------
VGErrorCode vgGetError(void) {
  WmGrpVectorTarget t;
  if (!__WmGrpGetVectorTarget(&t)) {
    // Any older error is dropped too, so it does not turn up once a context exists.
    gCtx.error = VG_NO_ERROR;
    return VG_NO_CONTEXT_ERROR;
  }
  const VGErrorCode e = gCtx.error;
  gCtx.error = VG_NO_ERROR;
  return e;
}

// Drawing goes straight into the target's pixels during each call, so this layer has nothing
// pending to flush or finish.
void vgFlush(void) {}
void vgFinish(void) {}

// ---- Parameters ------------------------------------------------------------------------
void vgSeti(VGParamType type, VGint value) {
  // Each accepted value returns from its case; break leads to the shared error below, with the
  // state unchanged.
  switch (type) {
    case VG_SCISSORING:
      if (value != VG_FALSE && value != VG_TRUE) break;
      gCtx.scissoring = value == VG_TRUE;
      return;
    case VG_FILL_RULE:
      if (value != VG_EVEN_ODD && value != VG_NON_ZERO) break;
      gCtx.fillRule = value;
      return;
    case VG_RENDERING_QUALITY:
      if (value < VG_RENDERING_QUALITY_NONANTIALIASED || value > VG_RENDERING_QUALITY_BETTER) break;
      gCtx.quality = value;
      return;
    case VG_BLEND_MODE:
      if (value != VG_BLEND_SRC_OVER) break;
      gCtx.blend = value;
      return;
    case VG_MATRIX_MODE:
      if (value != VG_MATRIX_PATH_USER_TO_SURFACE) break;
      gCtx.matrixMode = value;
      return;
    default:
      break;
  }
  SetError(VG_ILLEGAL_ARGUMENT_ERROR);
}

// The cast cuts the fraction off, so 1.9 is set as 1.
void vgSetf(VGParamType type, VGfloat value) { vgSeti(type, (VGint)value); }

void vgSetiv(VGParamType type, VGint count, const VGint* values) {
  if (count < 0 || (count > 0 && values == nullptr)) {
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
    return;
  }
  if (type != VG_SCISSOR_RECTS) {
    if (count != 1) {
      SetError(VG_ILLEGAL_ARGUMENT_ERROR);
      return;
    }
    vgSeti(type, values[0]);
    return;
  }
  // An incomplete last rectangle and those beyond the limit are ignored: a count of 10 offers two
  // rectangles. A count of 0 clears the list, after which enabled scissoring blocks all drawing.
  const VGint n = std::min<VGint>(count / 4, VG_HOST_MAX_SCISSOR_RECTS);
  // values may be null when count is 0, so the copy is skipped then.
  if (n > 0) std::memcpy(gCtx.scissor, values, sizeof(VGint) * 4 * (size_t)n);
  gCtx.scissorCount = n;
}

VGint vgGeti(VGParamType type) {
  switch (type) {
    case VG_SCISSORING:
      return gCtx.scissoring ? VG_TRUE : VG_FALSE;
    case VG_FILL_RULE:
      return gCtx.fillRule;
    case VG_RENDERING_QUALITY:
      return gCtx.quality;
    case VG_BLEND_MODE:
      return gCtx.blend;
    case VG_MATRIX_MODE:
      return gCtx.matrixMode;
    case VG_MAX_SCISSOR_RECTS:
      return VG_HOST_MAX_SCISSOR_RECTS;
    default:
      SetError(VG_ILLEGAL_ARGUMENT_ERROR);
      return 0;
  }
}

VGint vgGetVectorSize(VGParamType type) {
  // The size follows what is stored, so it is 0 while no rectangle is set, and vgGetiv then
  // refuses every count.
  if (type == VG_SCISSOR_RECTS) return gCtx.scissorCount * 4;
  return 1;
}

void vgGetiv(VGParamType type, VGint count, VGint* values) {
  if (count <= 0 || values == nullptr || count > vgGetVectorSize(type)) {
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
    return;
  }
  if (type == VG_SCISSOR_RECTS) {
    std::memcpy(values, gCtx.scissor, sizeof(VGint) * (size_t)count);
    return;
  }
  // For a type vgGeti does not know, the error is recorded there and values[0] becomes 0.
  values[0] = vgGeti(type);
}

// ---- Matrices ----------------------------------------------------------------------
void vgLoadIdentity(void) {
  // Only the identity is ever kept, so paths map one to one onto the surface.
}

// ---- Pixels ------------------------------------------------------------------------
void vgReadPixels(void* data, VGint dataStride, VGImageFormat dataFormat, VGint sx, VGint sy,
                  VGint width, VGint height) {
  WmGrpVectorTarget t;
  if (!Surface(&t) || !PixelArgs(data, dataStride, dataFormat, width, height)) return;
  // The columns read are the same on every row: those inside the surface
  // and inside the clip; a surface row maps onto consecutive buffer pixels,
  // so each row is one run (copied whole from an RGB565 buffer). Pixels
  // outside are left as the caller had them.
  const INT64 i0 = std::max<INT64>({0, -(INT64)sx, (INT64)t.cx0 - t.ox - sx});
  // i0 and i1 are offsets into the caller's row. With sx = -3, width 10, a surface 5 wide and a
  // clip that spares it, they are 3 and 8, which are surface columns 0 to 4. The scissors play no
  // part in reading.
  const INT64 i1 = std::min<INT64>({(INT64)width, (INT64)t.w - sx, (INT64)t.cx1 - t.ox - sx});
  if (i0 >= i1) return;
  for (VGint j = 0; j < height; ++j) {
    // The first row of data is surface row sy, and later ones lie higher up on the surface. The
    // sum is 64-bit because sy + j may exceed a VGint.
    const INT64 y = (INT64)sy + j;
    if (y < 0 || y >= t.h) continue;
    const INT32 by = BufY(t, (VGint)y);
    if (by < t.cy0 || by >= t.cy1) continue;
    COLOR* row =
        reinterpret_cast<COLOR*>(static_cast<UINT8*>(data) + (ptrdiff_t)j * (ptrdiff_t)dataStride);
    const INT32 bx0 = BufX(t, (VGint)(sx + i0));
    if (t.format != GRP_COLOR_FORMAT_ARGB8888) {
      // memmove, because it also copes with a caller's block that overlaps the surface buffer.
      std::memmove(row + i0, reinterpret_cast<const COLOR*>(t.pixels) + (size_t)by * t.stride + bx0,
                   (size_t)(i1 - i0) * sizeof(COLOR));
      continue;
    }
    for (INT64 i = i0; i < i1; ++i) row[i] = ReadRgb565(t, bx0 + (INT32)(i - i0), by);
  }
}

void vgWritePixels(const void* data, VGint dataStride, VGImageFormat dataFormat, VGint dx, VGint dy,
                   VGint width, VGint height) {
  WmGrpVectorTarget t;
  if (!Surface(&t) || !PixelArgs(data, dataStride, dataFormat, width, height)) return;
  for (VGint j = 0; j < height; ++j) {
    const INT64 y = (INT64)dy + j;
    if (y < 0 || y >= t.h) continue;
    const COLOR* row = reinterpret_cast<const COLOR*>(static_cast<const UINT8*>(data) +
                                                      (ptrdiff_t)j * (ptrdiff_t)dataStride);
    // Tested pixel by pixel, since several scissor rectangles can cut a row into separate runs.
    // The pixels replace what is there, without paint or blending.
    for (VGint i = 0; i < width; ++i) {
      const INT64 x = (INT64)dx + i;
      if (x < 0 || x >= t.w) continue;
      const INT32 bx = BufX(t, (VGint)x), by = BufY(t, (VGint)y);
      if (InClip(t, bx, by) && InScissor((VGint)x, (VGint)y)) WriteRgb565(t, bx, by, row[i]);
    }
  }
}

// ---- Paths ----------------------------------------------------------------------------
VGPath vgCreatePath(VGint pathFormat, VGPathDatatype datatype, VGfloat scale, VGfloat /*bias*/,
                    VGint /*segmentCapacityHint*/, VGint /*coordCapacityHint*/,
                    VGbitfield /*capabilities*/) {
  if (pathFormat != VG_PATH_FORMAT_STANDARD) {
    SetError(VG_UNSUPPORTED_PATH_FORMAT_ERROR);
    return VG_INVALID_HANDLE;
  }
  if (datatype < VG_PATH_DATATYPE_S_8 || datatype > VG_PATH_DATATYPE_F || scale == 0.0f) {
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
    return VG_INVALID_HANDLE;
  }
  for (VGint i = 0; i < VG_HOST_MAX_PATHS; ++i)
    if (!gPaths[i].used) {
      // Clears the count left by the slot's last owner; otherwise a new path would begin with old
      // shapes.
      gPaths[i] = Path{};
      gPaths[i].used = true;
      // The handle depends on the slot alone, so a path made after a destroy can get the same
      // handle value again.
      return PATH_BASE + 1 + (VGuint)i;
    }
  SetError(VG_OUT_OF_MEMORY_ERROR);
  return VG_INVALID_HANDLE;
}

void vgDestroyPath(VGPath path) {
  Path* p = PathOf(path);
  if (p == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    return;
  }
  p->used = false;
}

void vgDrawPath(VGPath path, VGbitfield paintModes) {
  const Path* p = PathOf(path);
  if (p == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    return;
  }
  if (paintModes == 0 || (paintModes & ~(VGbitfield)(VG_FILL_PATH | VG_STROKE_PATH)) != 0) {
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
    return;
  }
  WmGrpVectorTarget t;
  // The handle and modes are checked first, so their errors are recorded even without a target.
  // Only the fill bit leads to drawing.
  if (!Surface(&t) || (paintModes & VG_FILL_PATH) == 0) return;
  const Paint* paint = PaintOf(gCtx.fillPaint);
  FillPath(t, *p, paint != nullptr ? paint->rgba : DEFAULT_PAINT_RGBA);
}

// ---- Paint -----------------------------------------------------------------------------
VGPaint vgCreatePaint(void) {
  for (VGint i = 0; i < VG_HOST_MAX_PAINTS; ++i)
    if (!gPaints[i].used) {
      gPaints[i] = Paint{true, DEFAULT_PAINT_RGBA};
      return PAINT_BASE + 1 + (VGuint)i;
    }
  SetError(VG_OUT_OF_MEMORY_ERROR);
  return VG_INVALID_HANDLE;
}

void vgDestroyPaint(VGPaint paint) {
  Paint* p = PaintOf(paint);
  if (p == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    return;
  }
  p->used = false;
  // The handle must be forgotten here: the slot may soon be given to a new paint under the same
  // value, which would then become the current paint unasked.
  if (gCtx.fillPaint == paint) gCtx.fillPaint = VG_INVALID_HANDLE;
  if (gCtx.strokePaint == paint) gCtx.strokePaint = VG_INVALID_HANDLE;
}

void vgSetPaint(VGPaint paint, VGbitfield paintModes) {
  // VG_INVALID_HANDLE is accepted and returns the chosen modes to the default paint.
  if (paint != VG_INVALID_HANDLE && PaintOf(paint) == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    return;
  }
  if (paintModes == 0 || (paintModes & ~(VGbitfield)(VG_FILL_PATH | VG_STROKE_PATH)) != 0) {
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
    return;
  }
  if (paintModes & VG_FILL_PATH) gCtx.fillPaint = paint;
  if (paintModes & VG_STROKE_PATH) gCtx.strokePaint = paint;
}

VGPaint vgGetPaint(VGPaintMode paintMode) {
  if (paintMode == VG_FILL_PATH) return gCtx.fillPaint;
  if (paintMode == VG_STROKE_PATH) return gCtx.strokePaint;
  SetError(VG_ILLEGAL_ARGUMENT_ERROR);
  return VG_INVALID_HANDLE;
}

void vgSetParameteri(VGHandle object, VGint paramType, VGint value) {
  if (PaintOf(object) == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    return;
  }
  // Checks only and stores nothing, as a paint holds no more than one plain colour.
  if (paramType != VG_PAINT_TYPE || value != VG_PAINT_TYPE_COLOR)
    SetError(VG_ILLEGAL_ARGUMENT_ERROR);
}

void vgSetColor(VGPaint paint, VGuint rgba) {
  Paint* p = PaintOf(paint);
  if (p == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    return;
  }
  // Shapes already drawn keep their colour; a later vgDrawPath with this paint uses the new one.
  p->rgba = rgba;
}

VGuint vgGetColor(VGPaint paint) {
  const Paint* p = PaintOf(paint);
  if (p == nullptr) {
    SetError(VG_BAD_HANDLE_ERROR);
    // 0 is also a colour that can be set, so only vgGetError tells the two apart.
    return 0;
  }
  return p->rgba;
}

// ---- Utilities ---------------------------------------------------------------------------
VGUErrorCode vguRoundRect(VGPath path, VGfloat x, VGfloat y, VGfloat width, VGfloat height,
                          VGfloat arcWidth, VGfloat arcHeight) {
  Path* p = PathOf(path);
  if (p == nullptr) return VGU_BAD_HANDLE_ERROR;
  // The comparisons are negated so that a NaN size fails as well. Errors are returned as VGU codes
  // and leave the context's error untouched.
  if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(x) || !std::isfinite(y) ||
      !std::isfinite(width) || !std::isfinite(height))
    return VGU_ILLEGAL_ARGUMENT_ERROR;
  if (p->count >= VG_HOST_MAX_PATH_SHAPES) return VGU_OUT_OF_MEMORY_ERROR;
  // Arc sizes are corrected rather than refused: a non-finite or negative one gives sharp corners,
  // and one larger than the side is cut to it.
  const VGfloat aw = std::clamp(std::isfinite(arcWidth) ? arcWidth : 0.0f, 0.0f, width);
  const VGfloat ah = std::clamp(std::isfinite(arcHeight) ? arcHeight : 0.0f, 0.0f, height);
  // The arguments are full ellipse axes, the stored radii half of them: width 100 with arcWidth
  // 140 is cut to 100 and gives rx = 50. The shape is added to those already in the path.
  p->shapes[p->count++] = RoundRect{x, y, width, height, aw / 2, ah / 2};
  return VGU_NO_ERROR;
}
