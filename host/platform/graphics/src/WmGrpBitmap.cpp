// Bitmaps of the graphics core: drawing 16-bit bitmaps (chroma key, GC
// opacity) and 32-bit bitmaps (per-pixel alpha, replacement colour, GC
// opacity) at their size, in part, scaled by nearest neighbour or
// stretched as nine-patch pictures; new bitmaps scaled or stretched from
// others, captures of a GC's pixels, and freeing what the core made.
//
// Drawing that blends goes through one routine that reads the source
// through a column map and a row map, so plain, partial, scaled and
// nine-patch drawing clip and blend the same way. A 16-bit picture at full
// opacity on an RGB565 target needs no blend: its visible rows are copied
// straight (the chroma key skipped, many pixels compared at a time), with
// the same clipping.
//
// Relies on the core's GC records and targets (GrpInternal.h) and the
// memory manager (new bitmaps live on the platform heap).
#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#define GRP_KEYED_AVX2 1
#include <immintrin.h>
#endif

#include "GrpInternal.h"
#include "MemMgr.h"

namespace grp {

namespace {

bool Usable(const WmBitmap* bm) {
  if (bm == nullptr || bm->pBits == nullptr || bm->rectW <= 0 || bm->rectH <= 0) return false;
  if (bm->bitsPerPixel != 16 && bm->bitsPerPixel != 32) return false;
  if (bm->compressType != COMPRESS_NONE && bm->compressType != COMPRESS_NINEPATCH) {
    SysDebugPrintf(GRP_CODE, "WmDrawBitmap: compression %d is not drawn by the core\n",
                   (int)bm->compressType);
    return false;
  }
  // A nine-patch picture needs its marker frame around at least one pixel.
  return bm->compressType != COMPRESS_NINEPATCH || (bm->rectW > 2 && bm->rectH > 2);
}

bool IsMarker(const WmBitmap* bm, INT32 x, INT32 y) {
  if (bm->bitsPerPixel == 16)
    return static_cast<const COLOR*>(bm->pBits)[(size_t)y * bm->rectW + x] == 0x0000;
  return static_cast<const UINT32*>(bm->pBits)[(size_t)y * bm->rectW + x] == 0xFF000000u;
}

// n source positions starting at `first` onto d destination pixels by
// nearest neighbour (pixel centres).
void NearestMap(INT32 first, INT32 n, INT32 d, std::vector<INT32>* map) {
  map->resize(d);
  for (INT32 j = 0; j < d; ++j)
    (*map)[j] = first + (INT32)(((INT64)2 * j + 1) * n / (2 * (INT64)d));
}

// A nine-patch axis: the inside positions 1..n, marked ones sharing the
// space the fixed ones leave. Too little space falls back to nearest
// neighbour over the inside.
void NinePatchMap(const WmBitmap* bm, bool columns, INT32 d, std::vector<INT32>* map) {
  const INT32 n = (columns ? bm->rectW : bm->rectH) - 2;
  std::vector<bool> marked(n);
  INT32 k = 0;
  for (INT32 i = 0; i < n; ++i) {
    marked[i] = columns ? IsMarker(bm, i + 1, 0) : IsMarker(bm, 0, i + 1);
    k += marked[i] ? 1 : 0;
  }
  const INT32 fixed = n - k;
  if (k == 0 || d < fixed) {
    NearestMap(1, n, d, map);
    return;
  }
  const INT64 extra = d - fixed;
  map->clear();
  INT32 rank = 0;
  for (INT32 i = 0; i < n; ++i) {
    if (!marked[i]) {
      map->push_back(i + 1);
      continue;
    }
    const INT32 cnt = (INT32)(extra * (rank + 1) / k - extra * rank / k);
    ++rank;
    for (INT32 c = 0; c < cnt; ++c) map->push_back(i + 1);
  }
}

// Maps for drawing the whole picture (inside only for a nine-patch) at w x h.
void PictureMaps(const WmBitmap* bm, INT32 w, INT32 h, std::vector<INT32>* cols,
                 std::vector<INT32>* rows) {
  if (bm->compressType == COMPRESS_NINEPATCH) {
    NinePatchMap(bm, true, w, cols);
    NinePatchMap(bm, false, h, rows);
  } else {
    NearestMap(0, bm->rectW, w, cols);
    NearestMap(0, bm->rectH, h, rows);
  }
}

#if defined(__SSE2__)
// Eight pixels: the source's, or the destination's where the source holds
// the key.
inline __m128i KeepKeyed(__m128i src, __m128i key, const __m128i* dst) {
  const __m128i mask = _mm_cmpeq_epi16(src, key);
  return _mm_or_si128(_mm_andnot_si128(mask, src), _mm_and_si128(mask, _mm_loadu_si128(dst)));
}
#endif

#if defined(GRP_KEYED_AVX2)
// The wide compare is taken when the processor has AVX2, asked once.
bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
bool gKeyedAvx2 = HasAvx2();

// Sixteen pixels: the source's, or the destination's where the source holds
// the key.
__attribute__((target("avx2"))) inline __m256i KeepKeyed256(__m256i src, __m256i key,
                                                            const __m256i* dst) {
  return _mm256_blendv_epi8(src, _mm256_loadu_si256(dst), _mm256_cmpeq_epi16(src, key));
}

// The whole 64-pixel blocks of a keyed row whose source and destination lie
// apart, as the 32-pixel blocks below do them; returns the pixels done.
__attribute__((target("avx2"))) size_t CopyBlocksSkippingKeyAvx2(COLOR* d, const COLOR* s, size_t n,
                                                                 COLOR key) {
  const __m256i k = _mm256_set1_epi16((short)key);
  size_t j = 0;
  for (; j + 64 <= n; j += 64) {
    const __m256i* in = reinterpret_cast<const __m256i*>(s + j);
    __m256i* out = reinterpret_cast<__m256i*>(d + j);
    const __m256i v0 = _mm256_loadu_si256(in), v1 = _mm256_loadu_si256(in + 1);
    const __m256i v2 = _mm256_loadu_si256(in + 2), v3 = _mm256_loadu_si256(in + 3);
    const __m256i any =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(v0, k), _mm256_cmpeq_epi16(v1, k)),
                        _mm256_or_si256(_mm256_cmpeq_epi16(v2, k), _mm256_cmpeq_epi16(v3, k)));
    if (_mm256_testz_si256(any, any)) {
      _mm256_storeu_si256(out, v0);
      _mm256_storeu_si256(out + 1, v1);
      _mm256_storeu_si256(out + 2, v2);
      _mm256_storeu_si256(out + 3, v3);
    } else {
      _mm256_storeu_si256(out, KeepKeyed256(v0, k, out));
      _mm256_storeu_si256(out + 1, KeepKeyed256(v1, k, out + 1));
      _mm256_storeu_si256(out + 2, KeepKeyed256(v2, k, out + 2));
      _mm256_storeu_si256(out + 3, KeepKeyed256(v3, k, out + 3));
    }
  }
  return j;
}
#endif

// One row of a chroma-keyed 16-bit picture: every source pixel but the key
// colour is copied, a keyed one leaves what the destination held. 32
// pixels are compared at a time; a block without the key is stored whole
// and the destination is only read where a key sits, so a picture with no
// key colour in it costs about a copy. Overlapping rows keep the pixel by
// pixel order (a later source pixel may be one just written). With AVX2
// the blocks are 64 pixels, and what is left goes on as below.
void CopyRowSkippingKey(COLOR* d, const COLOR* s, size_t n, COLOR key) {
  size_t j = 0;
  const bool apart = d + n <= s || s + n <= d;
#if defined(GRP_KEYED_AVX2)
  if (apart && gKeyedAvx2) j = CopyBlocksSkippingKeyAvx2(d, s, n, key);
#endif
#if defined(__SSE2__)
  // The four vectors spelt out (in an array the compiler keeps them in
  // memory), and only they live across the test, so that everything stays
  // in registers; a block with the key compares again.
  const __m128i k = _mm_set1_epi16((short)key);
  for (; apart && j + 32 <= n; j += 32) {
    const __m128i* in = reinterpret_cast<const __m128i*>(s + j);
    __m128i* out = reinterpret_cast<__m128i*>(d + j);
    const __m128i v0 = _mm_loadu_si128(in), v1 = _mm_loadu_si128(in + 1);
    const __m128i v2 = _mm_loadu_si128(in + 2), v3 = _mm_loadu_si128(in + 3);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v0, k), _mm_cmpeq_epi16(v1, k)),
                                     _mm_or_si128(_mm_cmpeq_epi16(v2, k), _mm_cmpeq_epi16(v3, k)));
    if (_mm_movemask_epi8(any) == 0) {
      _mm_storeu_si128(out, v0);
      _mm_storeu_si128(out + 1, v1);
      _mm_storeu_si128(out + 2, v2);
      _mm_storeu_si128(out + 3, v3);
    } else {
      _mm_storeu_si128(out, KeepKeyed(v0, k, out));
      _mm_storeu_si128(out + 1, KeepKeyed(v1, k, out + 1));
      _mm_storeu_si128(out + 2, KeepKeyed(v2, k, out + 2));
      _mm_storeu_si128(out + 3, KeepKeyed(v3, k, out + 3));
    }
  }
#endif
  (void)apart;
  for (; j < n; ++j) d[j] = s[j] != key ? s[j] : d[j];
}

// Writes the mapped source straight into a bitmap's pixels (no blending).
void CopyMapped(const WmBitmap* src, WmBitmap* dst, const std::vector<INT32>& cols,
                const std::vector<INT32>& rows) {
  for (INT32 i = 0; i < dst->rectH; ++i)
    for (INT32 j = 0; j < dst->rectW; ++j) {
      const size_t s = (size_t)rows[i] * src->rectW + cols[j], d = (size_t)i * dst->rectW + j;
      if (src->bitsPerPixel == 16)
        static_cast<COLOR*>(dst->pBits)[d] = static_cast<const COLOR*>(src->pBits)[s];
      else
        static_cast<UINT32*>(dst->pBits)[d] = static_cast<const UINT32*>(src->pBits)[s];
    }
}

}  // namespace

bool UseWideKeyCompare(bool on) {
#if defined(GRP_KEYED_AVX2)
  gKeyedAvx2 = on && HasAvx2();
  return gKeyedAvx2;
#else
  (void)on;
  return false;
#endif
}

WmBitmap* NewBitmap(INT32 w, INT32 h, INT32 bpp, const char* file, int line) {
  if (w <= 0 || h <= 0 || (bpp != 16 && bpp != 32)) return nullptr;
  const size_t bytes = sizeof(WmBitmap) + (size_t)w * h * (bpp / 8);
  WmBitmap* bm = static_cast<WmBitmap*>(MemAllocTraceEx(HEAP_APP, bytes, file, line));
  if (bm == nullptr) return nullptr;
  std::memset(bm, 0, bytes);
  bm->type = WM_BITMAP_ALLOC_BY_USER;
  bm->compressType = COMPRESS_NONE;
  bm->rectW = w;
  bm->rectH = h;
  bm->bitsPerPixel = (UINT8)bpp;
  bm->pBits = reinterpret_cast<UINT8*>(bm) + sizeof(WmBitmap);
  return bm;
}

namespace {

// A 16-bit picture at full opacity on an RGB565 target is a copy (the
// blend at 255 gives the source pixel back).
bool CopiesStraight(const WmGC* gc, const Target& t, const WmBitmap* bm) {
  return bm->bitsPerPixel == 16 && t.format != GRP_COLOR_FORMAT_ARGB8888 &&
         gc->attrib.fgOpacityLevel >= 255;
}

// The visible part of a w x h area at GC (x, y) whose columns are the
// picture's consecutive columns from col0, and whose rows are rowMap's
// (consecutive rows from row0 when rowMap is null): each row's visible run
// copied straight, skipping the key. Consecutive rows of a whole-width
// picture on a buffer of its width are one block, copied in one run (long
// runs copy much faster than many short ones) when source and destination
// lie apart, so the pixels come out as the row by row copy gives them.
void CopyArea16(const Target& t, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* bm, INT32 col0,
                const INT32* rowMap, INT32 row0) {
  const INT32 j0 = std::max<INT32>(0, t.cx0 - t.ox - x), j1 = std::min<INT32>(w, t.cx1 - t.ox - x);
  const INT32 i0 = std::max<INT32>(0, t.cy0 - t.oy - y), i1 = std::min<INT32>(h, t.cy1 - t.oy - y);
  if (j0 >= j1 || i0 >= i1) return;
  const bool key16 = bm->bUseChromakey != FALSE;
  const COLOR key = (COLOR)bm->colorChromakey;
  const INT32 len = j1 - j0;
  const COLOR* bits = static_cast<const COLOR*>(bm->pBits) + col0 + j0;
  COLOR* d =
      reinterpret_cast<COLOR*>(t.pixels) + (size_t)(t.oy + y + i0) * t.stride + (t.ox + x + j0);
  auto copy = [&](COLOR* to, const COLOR* from, size_t n) {
    if (key16)
      CopyRowSkippingKey(to, from, n, key);
    else
      std::memcpy(to, from, n * sizeof(COLOR));
  };
  if (rowMap == nullptr) {
    const COLOR* src = bits + (size_t)(row0 + i0) * bm->rectW;
    const size_t all = (size_t)(i1 - i0) * (size_t)len;
    if (len == bm->rectW && len == t.stride && (d + all <= src || src + all <= d)) {
      copy(d, src, all);
      return;
    }
    for (INT32 i = i0; i < i1; ++i, src += bm->rectW, d += t.stride) copy(d, src, len);
    return;
  }
  for (INT32 i = i0; i < i1; ++i, d += t.stride) copy(d, bits + (size_t)rowMap[i] * bm->rectW, len);
}

}  // namespace

bool DrawSubRect(WmGC* gc, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* bm, INT32 sx,
                 INT32 sy) {
  Target t;
  if (!GetTarget(gc, &t)) return true;
  if (CopiesStraight(gc, t, bm)) {
    CopyArea16(t, x, y, w, h, bm, sx, nullptr, sy);
    return true;
  }
  std::vector<INT32> cols(w), rows(h);
  for (INT32 j = 0; j < w; ++j) cols[j] = sx + j;
  for (INT32 i = 0; i < h; ++i) rows[i] = sy + i;
  return DrawMapped(gc, x, y, w, h, bm, cols.data(), rows.data());
}

bool DrawMapped(WmGC* gc, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* bm,
                const INT32* colMap, const INT32* rowMap) {
  Target t;
  if (!GetTarget(gc, &t)) return true;
  const INT32 opacity = gc->attrib.fgOpacityLevel;
  const bool key16 = bm->bitsPerPixel == 16 && bm->bUseChromakey;
  const COLOR key = (COLOR)bm->colorChromakey;
  const bool replace = bm->bitsPerPixel == 32 && bm->bUseReplacement;
  const UINT32 match = bm->colorReplacement & 0xFFFFFF;
  const UINT32 with = gc->attrib.colorReplacement & 0xFFFFFF;
  // Consecutive columns copy straight row by row, and consecutive rows as
  // one block.
  if (CopiesStraight(gc, t, bm) && w > 0 && h > 0) {
    bool cols = true, rows = true;
    for (INT32 j = 1; j < w; ++j) cols &= colMap[j] == colMap[0] + j;
    for (INT32 i = 1; i < h; ++i) rows &= rowMap[i] == rowMap[0] + i;
    if (cols) {
      CopyArea16(t, x, y, w, h, bm, colMap[0], rows ? nullptr : rowMap, rowMap[0]);
      return true;
    }
  }
  for (INT32 i = 0; i < h; ++i) {
    const INT32 by = t.oy + y + i;
    if (by < t.cy0 || by >= t.cy1) continue;
    const size_t srow = (size_t)rowMap[i] * bm->rectW;
    for (INT32 j = 0; j < w; ++j) {
      const INT32 bx = t.ox + x + j;
      if (bx < t.cx0 || bx >= t.cx1) continue;
      if (bm->bitsPerPixel == 16) {
        const COLOR p = static_cast<const COLOR*>(bm->pBits)[srow + colMap[j]];
        if (key16 && p == key) continue;
        Plot(t, bx, by, Expand565(p), opacity, ROP_COPY);
      } else {
        UINT32 p = static_cast<const UINT32*>(bm->pBits)[srow + colMap[j]];
        if (replace && (p & 0xFFFFFF) == match) p = (p & 0xFF000000u) | with;
        INT32 a = (INT32)(p >> 24);
        if (opacity < 255) a = (a * opacity + 255) >> 8;
        if (a == 0) continue;
        Plot(t, bx, by, p & 0xFFFFFF, a, ROP_COPY);
      }
    }
  }
  return true;
}

}  // namespace grp

using namespace grp;

namespace {

bool Compressed(const WmBitmap* bm) {
  return bm != nullptr && (bm->compressType == COMPRESS_RLE || bm->compressType == COMPRESS_LZ);
}

// Holds the decoded picture of a compressed bitmap for one draw call.
struct Decoded {
  WmBitmap* bm = nullptr;
  ~Decoded() {
    if (bm != nullptr) _WmFreeBitmap(bm);
  }
};

}  // namespace

BOOL WmDrawBitmap(HGC hGC, INT32 x, INT32 y, const WmBitmap* pBitmap) {
  if (Compressed(pBitmap)) {
    Decoded d;
    d.bm = DecodeBitmap(pBitmap);
    return d.bm != nullptr && Gc(hGC) != nullptr ? WmDrawBitmap(hGC, x, y, d.bm) : FALSE;
  }
  if (!Usable(pBitmap)) return FALSE;
  const bool nine = pBitmap->compressType == COMPRESS_NINEPATCH;
  const INT32 inset = nine ? 1 : 0;
  return WmDrawSubBitmap(hGC, x, y, pBitmap, 0, 0, pBitmap->rectW - 2 * inset,
                         pBitmap->rectH - 2 * inset);
}

BOOL WmDrawSubBitmap(HGC hGC, INT32 x, INT32 y, const WmBitmap* pBitmap, INT32 sx, INT32 sy,
                     INT32 w, INT32 h) {
  if (Compressed(pBitmap)) {
    Decoded d;
    d.bm = DecodeBitmap(pBitmap);
    return d.bm != nullptr && Gc(hGC) != nullptr ? WmDrawSubBitmap(hGC, x, y, d.bm, sx, sy, w, h)
                                                 : FALSE;
  }
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || !Usable(pBitmap)) return FALSE;
  // Positions inside the picture (a nine-patch's frame is not part of it).
  const INT32 inset = pBitmap->compressType == COMPRESS_NINEPATCH ? 1 : 0;
  const INT32 pw = pBitmap->rectW - 2 * inset, ph = pBitmap->rectH - 2 * inset;
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min(w, pw - sx);
  h = std::min(h, ph - sy);
  if (w <= 0 || h <= 0) return TRUE;
  DrawSubRect(gc, x, y, w, h, pBitmap, inset + sx, inset + sy);
  return TRUE;
}

BOOL WmDrawScaledBitmap(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, const WmBitmap* pBitmap) {
  if (Compressed(pBitmap)) {
    Decoded d;
    d.bm = DecodeBitmap(pBitmap);
    return d.bm != nullptr && Gc(hGC) != nullptr ? WmDrawScaledBitmap(hGC, x, y, w, h, d.bm)
                                                 : FALSE;
  }
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || !Usable(pBitmap)) return FALSE;
  if (w <= 0 || h <= 0) return TRUE;
  std::vector<INT32> cols, rows;
  PictureMaps(pBitmap, w, h, &cols, &rows);
  DrawMapped(gc, x, y, w, h, pBitmap, cols.data(), rows.data());
  return TRUE;
}

WmBitmap* __WmGetNinePatchBitmap(const WmBitmap* pBitmap, INT32 w, INT32 h) {
  if (!Usable(pBitmap) || pBitmap->compressType != COMPRESS_NINEPATCH) return nullptr;
  return WmGetScaledBitmapEx(pBitmap, w, h);
}

WmBitmap* WmGetScaledBitmapEx(const WmBitmap* pBitmap, INT32 w, INT32 h) {
  if (Compressed(pBitmap)) {
    Decoded d;
    d.bm = DecodeBitmap(pBitmap);
    return d.bm != nullptr ? WmGetScaledBitmapEx(d.bm, w, h) : nullptr;
  }
  if (!Usable(pBitmap) || w <= 0 || h <= 0) return nullptr;
  WmBitmap* out = NewBitmap(w, h, pBitmap->bitsPerPixel, __FILE__, __LINE__);
  if (out == nullptr) return nullptr;
  out->bUseChromakey = pBitmap->bUseChromakey;
  out->colorChromakey = pBitmap->colorChromakey;
  out->bUseReplacement = pBitmap->bUseReplacement;
  out->colorReplacement = pBitmap->colorReplacement;
  std::vector<INT32> cols, rows;
  PictureMaps(pBitmap, w, h, &cols, &rows);
  CopyMapped(pBitmap, out, cols, rows);
  return out;
}

WmBitmap* WmCaptureBitmapEx(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || w <= 0 || h <= 0) return nullptr;
  Target t;
  if (!GetTarget(gc, &t)) return nullptr;
  const INT32 x0 = std::max(t.ox + x, t.cx0), y0 = std::max(t.oy + y, t.cy0);
  const INT32 x1 = std::min(t.ox + x + w, t.cx1), y1 = std::min(t.oy + y + h, t.cy1);
  if (x1 <= x0 || y1 <= y0) return nullptr;
  const INT32 bpp = t.format == GRP_COLOR_FORMAT_ARGB8888 ? 32 : 16;
  WmBitmap* bm = NewBitmap(x1 - x0, y1 - y0, bpp, __FILE__, __LINE__);
  if (bm == nullptr) return nullptr;
  const size_t px = (size_t)bpp / 8;
  for (INT32 r = y0; r < y1; ++r)
    std::memcpy(static_cast<UINT8*>(bm->pBits) + (size_t)(r - y0) * bm->rectW * px,
                t.pixels + ((size_t)r * t.stride + x0) * px, (size_t)bm->rectW * px);
  return bm;
}

BOOL _WmFreeBitmap(WmBitmap* pBitmap) {
  if (pBitmap == nullptr) return FALSE;
  MemFree(pBitmap);
  return TRUE;
}

BOOL WmFreeBitmap(WmBitmap* pBitmap, BOOL bOwnedBits, const char* /*file*/, int /*line*/) {
  if (pBitmap == nullptr) return FALSE;
  if (bOwnedBits && pBitmap->pBits != nullptr &&
      pBitmap->pBits != reinterpret_cast<UINT8*>(pBitmap) + sizeof(WmBitmap))
    MemFree(pBitmap->pBits);
  MemFree(pBitmap);
  return TRUE;
}

WmBitmap* WmGet16BitsBitmapEx(const WmBitmap* pBitmap, INT32 /*reserved*/, const char* file,
                              int line) {
  if (Compressed(pBitmap)) {
    Decoded d;
    d.bm = DecodeBitmap(pBitmap);
    return d.bm != nullptr ? WmGet16BitsBitmapEx(d.bm, 0, file, line) : nullptr;
  }
  if (!Usable(pBitmap)) return nullptr;
  WmBitmap* out = NewBitmap(pBitmap->rectW, pBitmap->rectH, 16, file, line);
  if (out == nullptr) return nullptr;
  out->compressType = pBitmap->compressType;
  out->bUseChromakey = pBitmap->bUseChromakey;
  out->colorChromakey = pBitmap->colorChromakey;
  const size_t n = (size_t)pBitmap->rectW * pBitmap->rectH;
  for (size_t i = 0; i < n; ++i)
    static_cast<COLOR*>(out->pBits)[i] =
        pBitmap->bitsPerPixel == 16 ? static_cast<const COLOR*>(pBitmap->pBits)[i]
                                    : Pack565(static_cast<const UINT32*>(pBitmap->pBits)[i]);
  return out;
}
