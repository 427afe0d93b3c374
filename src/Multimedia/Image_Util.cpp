// Scale maps and scale-down filters of the image middleware (Image_Util.h).
// Integer arithmetic only; the divisions of the block averages are the
// shifts and small multiplications of the filter table.
#include "Image_Util.h"

#include <cstring>

#include "MemMgr.h"
#include "SysBase.h"

// ---- Scale maps -------------------------------------------------------------------

namespace {

// One axis: entries[k] for destination k = 0 .. dstSize-1; `unit` is 1 for
// whole pixels and 16 for sixteenths.
void FillAxis(INT16* entries, INT32 srcPos, INT32 srcSize, INT32 dstSize, INT32 unit) {
  if (dstSize <= 0) return;
  // Positions round down and repeat when enlarging: srcPos 10, srcSize 4, dstSize 8 gives 10, 10,
  // 11, 11, 12, 12, 13, 13 with unit 1, and 160, 168, 176 and so on up to 216 with unit 16. The
  // product is formed in 64 bits, but each entry is stored as INT16, so in sixteenths a source
  // coordinate has to stay below 2048.
  if (srcSize > 0) {
    for (INT32 k = 0; k < dstSize; ++k)
      entries[k] = (INT16)(unit * srcPos + (INT64)unit * srcSize * k / dstSize);
  } else {
    // A negative size mirrors the axis, with srcPos still the low edge: srcPos 10, srcSize -4,
    // dstSize 4 gives 13, 12, 11, 10. A size of 0 also lands here and fills every entry with
    // srcPos.
    const INT64 size = -(INT64)srcSize;
    for (INT32 k = 0; k < dstSize; ++k)
      entries[dstSize - 1 - k] = (INT16)(unit * srcPos + (INT64)unit * size * k / dstSize);
  }
}

// Both maps share one buffer, the columns first and the rows right behind them, so it needs room
// for dst_w + dst_h entries.
void SetMaps(const PAINT_PARM_t* p, INT16* buffer, INT16** pCol, INT16** pRow, INT32 unit) {
  FillAxis(buffer, p->src_x, p->src_w, p->dst_w, unit);
  // FillAxis writes nothing for a negative dst_w, so it counts as 0 here too; otherwise the row
  // map would start in front of the buffer.
  INT16* rows = buffer + (p->dst_w > 0 ? p->dst_w : 0);
  FillAxis(rows, p->src_y, p->src_h, p->dst_h, unit);
  // Views indexed by absolute destination coordinates.
  *pCol = buffer - p->dst_x;
  *pRow = rows - p->dst_y;
}

}  // namespace

// The returned pointers are views into `buffer`, which has to outlive them. They are valid only
// for x from dst_x to dst_x + dst_w - 1 and y from dst_y to dst_y + dst_h - 1.
void Image_SetScaleMap(const PAINT_PARM_t* pPaint, INT16* buffer, INT16** pColMap,
                       INT16** pRowMap) {
  SetMaps(pPaint, buffer, pColMap, pRowMap, 1);
}

// Same layout and index ranges as the whole-pixel maps, but entry >> 4 is the source pixel and
// entry & 15 the fraction towards the next one, as an interpolating scaler needs.
void Image_SetScaleMapWithFraction(const PAINT_PARM_t* pPaint, INT16* buffer, INT16** pColMap,
                                   INT16** pRowMap) {
  SetMaps(pPaint, buffer, pColMap, pRowMap, 16);
}

BOOL Image_PaintFitsPicture(const PAINT_PARM_t* p, INT32 width, INT32 height, int bytesPerPixel) {
  if (p == nullptr || width <= 0 || height <= 0) return FALSE;
  // Mirrored (negative) source sizes are refused here although the scale maps can express them.
  if (p->src_w <= 0 || p->src_h <= 0 || p->dst_w <= 0 || p->dst_h <= 0) return FALSE;
  if (p->src_x < 0 || p->src_y < 0 || p->dst_x < 0 || p->dst_y < 0) return FALSE;
  if ((INT32)p->src_x + p->src_w > width || (INT32)p->src_y + p->src_h > height) return FALSE;
  // The stride counts bytes while dst_x and dst_w count pixels: dst_x 10, dst_w 100 and 2 bytes a
  // pixel need a stride of at least 220.
  if (p->dst_stride < ((INT32)p->dst_x + p->dst_w) * bytesPerPixel) return FALSE;
  return TRUE;
}

// ---- Average filter setting -----------------------------------------------------------

static UINT8 AverageFilterSetting = 1;

// The setting is shared by the whole process. In this code only ScaleDownFilterStill consults it,
// where 0 means nearest pixel; the YUV and UYVY drivers average whatever its value.
void SetAverageFilter(UINT8 value) { AverageFilterSetting = value; }
UINT8 GetAverageFilterSetting() { return AverageFilterSetting; }

// ---- RGB565 block averages ----------------------------------------------------------------

namespace {

struct ChannelSums {
  UINT32 r = 0, g = 0, b = 0;
};

// `rowStep` counts UINT16 pixels, not bytes. The block runs right and down from `p`, so the caller
// has to keep n columns and n rows readable there.
ChannelSums SumBlock(const UINT16* p, INT32 rowStep, int n) {
  ChannelSums s;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const UINT16 v = p[(INT64)y * rowStep + x];
      s.r += v >> 11;
      s.g += (v >> 5) & 63;
      s.b += v & 31;
    }
  return s;
}

// Takes values already scaled to 5, 6 and 5 bits. The clamps keep a too large channel from
// spilling into the bits of its neighbour.
inline UINT16 Pack565(UINT32 r, UINT32 g, UINT32 b) {
  return (UINT16)((r > 31 ? 31 : r) << 11 | (g > 63 ? 63 : g) << 5 | (b > 31 ? 31 : b));
}

}  // namespace

UINT16 AverageFilter2x2(const UINT16* p, INT32 rowStep) {
  const ChannelSums s = SumBlock(p, rowStep, 2);
  return Pack565(s.r >> 2, s.g >> 2, s.b >> 2);
}
UINT16 AverageFilter3x3(const UINT16* p, INT32 rowStep) {
  const ChannelSums s = SumBlock(p, rowStep, 3);
  // 7/64 stands in for 1/9 and is slightly smaller, so the result can't overflow but darkens a
  // little: for an all-white block red sums to 279 and gives 30 instead of 31, green sums to 567
  // and gives 62 instead of 63.
  return Pack565(s.r * 7 / 64, s.g * 7 / 64, s.b * 7 / 64);
}
UINT16 AverageFilter4x4(const UINT16* p, INT32 rowStep) {
  const ChannelSums s = SumBlock(p, rowStep, 4);
  return Pack565(s.r / 16, s.g / 16, s.b / 16);
}
UINT16 AverageFilter5x5(const UINT16* p, INT32 rowStep) {
  const ChannelSums s = SumBlock(p, rowStep, 5);
  // 5/128 stands in for 1/25, again from below: an all-white block gives red 775 * 5 / 128 = 30
  // and green 1575 * 5 / 128 = 61.
  return Pack565(s.r * 5 / 128, s.g * 5 / 128, s.b * 5 / 128);
}

// ---- Row averages ----------------------------------------------------------------------

void AverageRow(UINT8* row, const UINT8* other, INT32 n) {
  for (INT32 k = 0; k < n; ++k) row[k] = (UINT8)((row[k] + other[k]) >> 1);
}

void AverageRow_KeepSrc(const UINT8* a, const UINT8* b, UINT8* out, INT32 n) {
  for (INT32 k = 0; k < n; ++k) out[k] = (UINT8)((a[k] + b[k]) >> 1);
}

// ---- UYVY averages ------------------------------------------------------------------------

namespace {

// Horizontal weights of N samples (sum 16; 2 and 4 are plain means).
constexpr UINT8 kWeights[6][5] = {
    {0}, {16}, {8, 8}, {5, 6, 5}, {4, 4, 4, 4}, {3, 3, 4, 3, 3},
};

// Combines N rows into one: in place into row 0 (work == NULL), or into
// work0 with work1 as the second work row. Returns the combined row.
const UINT8* CombineRows(UINT8* src, const UINT8* csrc, INT32 stride, INT32 len, int n,
                         UINT8* work0, UINT8* work1) {
  // Built from halvings only, so the rows don't all weigh the same. Three rows count 1/4, 1/2,
  // 1/4; four count 1/4 each; five count 1/8, 1/4, 1/4, 1/4, 1/8. The order of the calls sets
  // these weights, and each halving rounds down.
  auto row = [&](int k) -> const UINT8* { return csrc + (INT64)k * stride; };
  // In-place mode: `src` and `csrc` have to be the same memory. Row 0 is overwritten, and for 4
  // and 5 rows row 2 as well, so the source picture is used up by the filter.
  if (work0 == nullptr) {
    auto rw = [&](int k) -> UINT8* { return src + (INT64)k * stride; };
    switch (n) {
      case 2:
        AverageRow(rw(0), row(1), len);
        break;
      case 3:
        AverageRow(rw(0), row(2), len);
        AverageRow(rw(0), row(1), len);
        break;
      case 4:
        AverageRow(rw(0), row(1), len);
        AverageRow(rw(2), row(3), len);
        AverageRow(rw(0), row(2), len);
        break;
      case 5:
        AverageRow(rw(0), row(4), len);
        AverageRow(rw(0), row(1), len);
        AverageRow(rw(2), row(3), len);
        AverageRow(rw(0), row(2), len);
        break;
      default:
        break;
    }
    return row(0);
  }
  switch (n) {
    case 2:
      AverageRow_KeepSrc(row(0), row(1), work0, len);
      break;
    case 3:
      AverageRow_KeepSrc(row(0), row(2), work0, len);
      AverageRow(work0, row(1), len);
      break;
    case 4:
      AverageRow_KeepSrc(row(0), row(1), work0, len);
      AverageRow_KeepSrc(row(2), row(3), work1, len);
      AverageRow(work0, work1, len);
      break;
    case 5:
      AverageRow_KeepSrc(row(0), row(4), work0, len);
      AverageRow(work0, row(1), len);
      AverageRow_KeepSrc(row(2), row(3), work1, len);
      AverageRow(work0, work1, len);
      break;
    default:
      // Any other n passes row 0 on unaveraged, still through work0, so the result is in work0
      // whatever n is.
      std::memcpy(work0, row(0), (size_t)len);
      break;
  }
  return work0;
}

// One UYVY group: two neighbouring Y samples sharing one U and one V.
struct Pair {
  UINT8 y0, y1, u, v;
};

// Byte offset of output pair j: a whole UYVY pair, clamped so that the
// block of N pairs stays inside the row.
INT32 PairOffset(INT32 j, INT32 step, int n, INT32 rowLength) {
  // `step` is in sixteenths of a pixel and a pair takes 4 bytes. With step 40 (2.5 pixels) and j
  // 3, (480 + 8) >> 4 is 30, which the next line rounds up to the pair boundary 32. An offset off
  // the boundary would mix up Y, U and V.
  INT32 off = (INT32)(((INT64)4 * step * j + 8) >> 4);
  off = (off + 3) & ~3;
  // With n 3 and a row of 40 bytes, offset 32 would need bytes up to 44, so the block is pulled
  // back to 28.
  if (off + 4 * n > rowLength) off = (rowLength - 4 * n) & ~3;
  return off < 0 ? 0 : off;
}

// The n pairs hold 2n Y samples: the first n make y0, the last n make y1, while U and V are
// averaged over all n pairs. Reads 4 * n bytes from `off`.
Pair AveragePair(const UINT8* row, INT32 off, int n) {
  const UINT8* w = kWeights[n];
  UINT32 y0 = 0, y1 = 0, u = 0, v = 0;
  for (int k = 0; k < n; ++k) {
    // Y samples of the block in order: pair k gives Y(2k) and Y(2k+1).
    const int first = k, second = n + k;
    // Y sample s sits in pair s / 2 at byte 1 or 3: sample 5 is at 4 * 2 + 1 + 2 = 11.
    y0 += w[k] * row[off + 4 * (first / 2) + 1 + 2 * (first % 2)];
    y1 += w[k] * row[off + 4 * (second / 2) + 1 + 2 * (second % 2)];
    u += w[k] * row[off + 4 * k];
    v += w[k] * row[off + 4 * k + 2];
  }
  // The weights sum to 16, so a total is at most 4080 and the shift brings it back to 255 or less.
  return Pair{(UINT8)(y0 >> 4), (UINT8)(y1 >> 4), (UINT8)(u >> 4), (UINT8)(v >> 4)};
}

// The Still form's last pair where a whole block does not fit: the last Y
// copied, the other Y and the chroma means of two.
Pair LastPairStill(const UINT8* row, INT32 rowLength) {
  const INT32 last = (rowLength & ~3) - 4;
  const INT32 prev = last >= 4 ? last - 4 : last;
  return Pair{(UINT8)((row[last + 1] + row[prev + 3]) >> 1), row[last + 3],
              (UINT8)((row[last] + row[prev]) >> 1), (UINT8)((row[last + 2] + row[prev + 2]) >> 1)};
}

void PlanarFilter(int n, bool still, UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride,
                  INT32 rowLength, INT32 outPixels, INT32 step) {
  // A row too short for one block leaves the output untouched.
  if (rowLength < 4 * n) return;
  const UINT8* row = CombineRows(pSrc, pSrc, srcStride, rowLength, n, nullptr, nullptr);
  for (INT32 j = 0; 2 * j < outPixels; ++j) {
    // The same offset as in PairOffset but before its clamp, so the Still form can tell that the
    // block would overhang and take the last pair instead of a pulled-back block.
    const INT32 raw = (INT32)((((INT64)4 * step * j + 8) >> 4) + 3) & ~3;
    const Pair p = still && raw + 4 * n > rowLength
                       ? LastPairStill(row, rowLength)
                       : AveragePair(row, PairOffset(j, step, n, rowLength), n);
    pY[2 * j] = p.y0;
    // With an odd outPixels the last pair stores only its first Y, yet its chroma is still
    // written, so a chroma row needs (outPixels + 1) / 2 bytes.
    if (2 * j + 1 < outPixels) pY[2 * j + 1] = p.y1;
    // A null pU skips both chroma planes; pV isn't looked at on its own.
    if (pU != nullptr) {
      pU[j] = p.u;
      pV[j] = p.v;
    }
  }
}

// Leaves the source unchanged by combining the rows in the work buffers. Output goes out in whole
// 4-byte groups, so an odd outPixels still writes the full last group.
void PackedFilter(int n, UINT8* pOut, const UINT8* pSrc, INT32 srcStride, INT32 rowLength,
                  INT32 outPixels, INT32 step, UINT8* work0, UINT8* work1) {
  if (rowLength < 4 * n) return;
  const UINT8* row = CombineRows(nullptr, pSrc, srcStride, rowLength, n, work0, work1);
  for (INT32 j = 0; 2 * j < outPixels; ++j) {
    const Pair p = AveragePair(row, PairOffset(j, step, n, rowLength), n);
    pOut[4 * j] = p.u;
    pOut[4 * j + 1] = p.y0;
    pOut[4 * j + 2] = p.v;
    pOut[4 * j + 3] = p.y1;
  }
}

}  // namespace

#define IMAGE_PLANAR_FILTER_(name, n, still)                                                \
  void name(UINT8* pY, UINT8* pU, UINT8* pV, UINT8* pSrc, INT32 srcStride, INT32 rowLength, \
            INT32 outPixels, INT32 step) {                                                  \
    PlanarFilter(n, still, pY, pU, pV, pSrc, srcStride, rowLength, outPixels, step);        \
  }
IMAGE_PLANAR_FILTER_(AverageFilter2x2_YUV, 2, false)
IMAGE_PLANAR_FILTER_(AverageFilter3x3_YUV, 3, false)
IMAGE_PLANAR_FILTER_(AverageFilter3x3_YUVStill, 3, true)
IMAGE_PLANAR_FILTER_(AverageFilter4x4_YUV, 4, false)
IMAGE_PLANAR_FILTER_(AverageFilter5x5_YUV, 5, false)
#undef IMAGE_PLANAR_FILTER_

#define IMAGE_PACKED_FILTER_(name, n)                                                          \
  void name(UINT8* pOut, const UINT8* pSrc, INT32 srcStride, INT32 rowLength, INT32 outPixels, \
            INT32 step, UINT8* work0, UINT8* work1) {                                          \
    PackedFilter(n, pOut, pSrc, srcStride, rowLength, outPixels, step, work0, work1);          \
  }
IMAGE_PACKED_FILTER_(AverageFilter2x2_UYVY, 2)
IMAGE_PACKED_FILTER_(AverageFilter3x3_UYVY, 3)
IMAGE_PACKED_FILTER_(AverageFilter4x4_UYVY, 4)
IMAGE_PACKED_FILTER_(AverageFilter5x5_UYVY, 5)
#undef IMAGE_PACKED_FILTER_

// ---- Scale-down drivers -----------------------------------------------------------------

namespace {
// Source position of output k, rounded to the nearest pixel, with the step in sixteenths: k 3 at
// step 24 is 4.5 and gives 5.
inline INT32 SourceIndex(INT32 k, INT32 step) { return (INT32)(((INT64)k * step + 8) >> 4); }
}  // namespace

void ScaleDownFilterStill(const UINT16* pSrc, INT32 srcStride, UINT16* pDst, INT32 dstStride,
                          INT32 dstW, INT32 dstH, INT32 step) {
  typedef UINT16 (*Average)(const UINT16*, INT32);
  static constexpr Average kAverages[6] = {nullptr,          nullptr,          AverageFilter2x2,
                                           AverageFilter3x3, AverageFilter4x4, AverageFilter5x5};
  // Below a factor of 2 there is no block size to use, so steps 16 to 31 take the nearest pixel
  // even with the filter on. With the filter off any step does, and n is then neither checked nor
  // used as an index.
  const bool nearest = AverageFilterSetting == 0 || (step >= 16 && step <= 31);
  const INT32 n = step >> 4;
  if (!nearest && !ASSERT_TEXT(n >= 2 && n <= 5, "unsupported scale-down step")) return;
  for (INT32 r = 0; r < dstH; ++r) {
    const UINT16* srcRow = pSrc + (INT64)SourceIndex(r, step) * srcStride;
    UINT16* out = pDst + (INT64)r * dstStride;
    for (INT32 c = 0; c < dstW; ++c) {
      const UINT16* block = srcRow + SourceIndex(c, step);
      out[c] = nearest ? *block : kAverages[n](block, srcStride);
    }
  }
}

namespace {

typedef void (*PlanarFn)(UINT8*, UINT8*, UINT8*, UINT8*, INT32, INT32, INT32, INT32);

void PlanarDriver(PlanarFn fn, int n, UINT8* pSrc, INT32 srcStride, UINT8* pY, UINT8* pU, UINT8* pV,
                  INT32 yStride, INT32 dstW, INT32 dstH, INT32 step, BOOL b420) {
  // Bytes of a source row the output spans, whole pairs.
  const INT32 rowLength = (INT32)((((INT64)2 * dstW * step) >> 4) + 4 * n + 3) & ~3;
  // Besides the spanned bytes, the length leaves room for one more block, so the last pairs need
  // not be pulled back: dstW 100, step 40, n 2 gives 508. The stride caps it, so that no row is
  // read into the next.
  const INT32 len = rowLength < srcStride ? rowLength : srcStride;
  for (INT32 r = 0; r < dstH; ++r) {
    UINT8* src = pSrc + (INT64)SourceIndex(r, step) * srcStride;
    // In 4:2:0 only the even output rows carry chroma, and the chroma pointers advance only after
    // those rows; 5 output rows fill 3 chroma rows.
    const bool chroma = !b420 || (r % 2) == 0;
    fn(pY, chroma ? pU : nullptr, pV, src, srcStride, len, dstW, step);
    pY += yStride;
    if (!b420 || (r % 2) == 0) {
      pU += yStride / 2;
      pV += yStride / 2;
    }
  }
}

}  // namespace

void ScaleDownFilterYUV(UINT8* pSrc, INT32 srcStride, UINT8* pY, UINT8* pU, UINT8* pV,
                        INT32 yStride, INT32 dstW, INT32 dstH, INT32 step, BOOL b420) {
  // Rounds the factor up, so step 40 averages 3 rows and columns; steps of 16 or less are refused.
  // The in-place averaging relies on this: at step 49, n is 4, the next block starts at least 3
  // rows down, and the overwritten rows 0 and 2 are already behind it.
  INT32 n = (step >= 17 && step <= 32) ? 2 : (step + 15) >> 4;
  if (!ASSERT_TEXT(n >= 2 && n <= 5, "unsupported scale-down step")) return;
  static constexpr PlanarFn kFns[6] = {nullptr,
                                       nullptr,
                                       AverageFilter2x2_YUV,
                                       AverageFilter3x3_YUV,
                                       AverageFilter4x4_YUV,
                                       AverageFilter5x5_YUV};
  PlanarDriver(kFns[n], (int)n, pSrc, srcStride, pY, pU, pV, yStride, dstW, dstH, step, b420);
}

void ScaleDownFilterYUVStill(UINT8* pSrc, INT32 srcStride, UINT8* pY, UINT8* pU, UINT8* pV,
                             INT32 yStride, INT32 dstW, INT32 dstH, INT32 step, BOOL b420) {
  if (!ASSERT_TEXT(step >= 1 && step <= 80, "unsupported scale-down step")) return;
  INT32 n = (step + 15) >> 4;
  // Unlike ScaleDownFilterYUV, steps of 16 and below are accepted and use the 2x2 filter.
  if (n < 2) n = 2;
  static constexpr PlanarFn kFns[6] = {nullptr,
                                       nullptr,
                                       AverageFilter2x2_YUV,
                                       AverageFilter3x3_YUVStill,
                                       AverageFilter4x4_YUV,
                                       AverageFilter5x5_YUV};
  PlanarDriver(kFns[n], (int)n, pSrc, srcStride, pY, pU, pV, yStride, dstW, dstH, step, b420);
}

void ScaleDownFilterUYVY(const UINT8* pSrc, INT32 srcStride, UINT8* pDst, INT32 dstStride,
                         INT32 dstW, INT32 dstH, INT32 step) {
  if (step < 16 || dstW <= 0 || dstH <= 0) return;
  // Rounds the factor down, where the YUV drivers round up: step 40 averages 2 here. Steps of 80
  // and more stay at 5, leaving the source pixels between the blocks unused.
  const int n = step < 48 ? 2 : step < 64 ? 3 : step < 80 ? 4 : 5;
  typedef void (*PackedFn)(UINT8*, const UINT8*, INT32, INT32, INT32, INT32, UINT8*, UINT8*);
  static constexpr PackedFn kFns[6] = {nullptr,
                                       nullptr,
                                       AverageFilter2x2_UYVY,
                                       AverageFilter3x3_UYVY,
                                       AverageFilter4x4_UYVY,
                                       AverageFilter5x5_UYVY};
  // Each work row: twice the spanned row length rounded up to 16 bytes.
  const INT64 spanned = (((INT64)2 * dstW * step) >> 4);
  const INT64 rounded = (spanned + 15) & ~(INT64)15;
  const INT64 workBytes = 2 * rounded;
  // A work row above 16 MiB is refused, and like a failed allocation this leaves the destination
  // as it was, with no report to the caller.
  if (workBytes <= 0 || workBytes > 0x1000000) return;
  UINT8* work0 = (UINT8*)MemAlloc((size_t)workBytes);
  UINT8* work1 = (UINT8*)MemAlloc((size_t)workBytes);
  if (work0 != nullptr && work1 != nullptr) {
    INT64 len = ((spanned + 4 * n + 3) & ~(INT64)3);
    // CombineRows reads `len` bytes from each source row and writes as many to the work rows, so
    // both the stride and the work size limit it.
    if (len > srcStride) len = srcStride;
    if (len > workBytes) len = workBytes;
    for (INT32 r = 0; r < dstH; ++r)
      kFns[n](pDst + (INT64)r * dstStride, pSrc + (INT64)SourceIndex(r, step) * srcStride,
              srcStride, (INT32)len, dstW, step, work0, work1);
  }
  MemFree(work0);
  MemFree(work1);
}

namespace {

inline UINT8 Clamp255(INT32 v) { return (UINT8)(v < 0 ? 0 : v > 255 ? 255 : v); }

// A UYVY row to RGB888 (ITU-R BT.601, integer).
void UyvyRowToRgb(const UINT8* uyvy, INT32 width, UINT8* rgb) {
  // Both pixels of a pair use the same U and V. The factors are in 1/256, so 359 is about 1.402. Y
  // 128, U 128, V 255 gives red 128 + 178 = 306, clamped to 255, green 128 - 90 = 38 and blue 128.
  for (INT32 x = 0; x < width; ++x) {
    const UINT8* pair = uyvy + 4 * (x / 2);
    const INT32 y = pair[1 + 2 * (x % 2)], u = pair[0] - 128, v = pair[2] - 128;
    rgb[3 * x] = Clamp255(y + ((359 * v) >> 8));
    rgb[3 * x + 1] = Clamp255(y - ((88 * u + 183 * v) >> 8));
    rgb[3 * x + 2] = Clamp255(y + ((454 * u) >> 8));
  }
}

}  // namespace

// `step` is in 1/256 of a pixel here, not in sixteenths as in the other drivers, and dstStride
// counts UINT16 pixels. Returns 1 when the picture was written, and 0 with the destination
// untouched.
INT32 ScaleDownFilterUyvyRgb(const UINT8* pSrc, INT32 srcStride, INT32 srcWidth, UINT16* pDst,
                             INT32 dstStride, INT32 dstW, INT32 dstH, INT32 step) {
  if (step < 256 || srcWidth < 2 || dstW <= 0 || dstH <= 0) return 0;
  const int n = step < 768 ? 2 : step < 1024 ? 3 : step < 1280 ? 4 : 5;
  // An odd last column is dropped, since UYVY holds pixels only in pairs.
  const INT32 width = srcWidth & ~1;
  // Work buffer, 7 bytes a source pixel: two UYVY rows for the row
  // averages and one RGB888 row.
  UINT8* work = (UINT8*)MemAlloc((size_t)width * 7);
  if (work == nullptr) return 0;
  UINT8* work0 = work;
  UINT8* work1 = work + (size_t)width * 2;
  // For width 320, work0 starts at 0, work1 at 640 and the RGB row at 1280, ending at 2240 = 7 *
  // 320.
  UINT8* rgb = work + (size_t)width * 4;
  const INT32 len = width * 2;
  for (INT32 r = 0; r < dstH; ++r) {
    const INT32 top = (INT32)(((INT64)r * step + 128) >> 8);
    const UINT8* row =
        CombineRows(nullptr, pSrc + (INT64)top * srcStride, srcStride, len, n, work0, work1);
    // The rows are averaged while still UYVY, so the colour conversion runs once per output row
    // rather than once per source row; the columns are then averaged in RGB.
    UyvyRowToRgb(row, width, rgb);
    UINT16* out = pDst + (INT64)r * dstStride;
    for (INT32 j = 0; j < dstW; ++j) {
      INT32 first = (INT32)(((INT64)j * step + 128) >> 8);
      // Pulls the last blocks back inside the row: width 320, n 3 and first 319 becomes 317.
      if (first + n > width) first = width - n;
      UINT32 sr = 0, sg = 0, sb = 0;
      for (int k = 0; k < n; ++k) {
        sr += rgb[3 * (first + k)];
        sg += rgb[3 * (first + k) + 1];
        sb += rgb[3 * (first + k) + 2];
      }
      // The mean is taken at 8 bits and cut to 5, 6 and 5 bits only afterwards, so the low bits of
      // each sample still count.
      out[j] = Pack565((sr / n) >> 3, (sg / n) >> 2, (sb / n) >> 3);
    }
  }
  MemFree(work);
  return 1;
}
