// Bitmaps of the graphics core: drawing 16-bit bitmaps (chroma key, GC
// opacity) and 32-bit bitmaps (per-pixel alpha, replacement colour, GC
// opacity) at their size, in part, scaled by nearest neighbour or
// stretched as nine-patch pictures; new bitmaps scaled or stretched from
// others, captures of a GC's pixels, and freeing what the core made.
//
// Every drawing goes through one routine that reads the source through a
// column map and a row map, so plain, partial, scaled and nine-patch
// drawing clip and blend the same way.
//
// Relies on the core's GC records and targets (GrpInternal.h) and the
// memory manager (new bitmaps live on the platform heap).
#include <algorithm>
#include <cstring>
#include <vector>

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
  // A 16-bit picture at full opacity on an RGB565 target is a copy (the
  // blend at 255 gives the source pixel back): when the columns are
  // consecutive, each row's visible run is copied straight, skipping the key.
  bool consecutive =
      bm->bitsPerPixel == 16 && t.format != GRP_COLOR_FORMAT_ARGB8888 && opacity >= 255 && w > 0;
  for (INT32 j = 1; consecutive && j < w; ++j) consecutive = colMap[j] == colMap[0] + j;
  if (consecutive) {
    const INT32 j0 = std::max<INT32>(0, t.cx0 - t.ox - x),
                j1 = std::min<INT32>(w, t.cx1 - t.ox - x);
    for (INT32 i = 0; i < h && j0 < j1; ++i) {
      const INT32 by = t.oy + y + i;
      if (by < t.cy0 || by >= t.cy1) continue;
      const COLOR* s =
          static_cast<const COLOR*>(bm->pBits) + (size_t)rowMap[i] * bm->rectW + colMap[0];
      COLOR* d = reinterpret_cast<COLOR*>(t.pixels) + (size_t)by * t.stride + (t.ox + x);
      if (key16) {
        // Every pixel of the run is stored (a keyed one with what it held),
        // so the compiler can copy many at a time.
        for (INT32 j = j0; j < j1; ++j) d[j] = s[j] != key ? s[j] : d[j];
      } else {
        std::memcpy(d + j0, s + j0, (size_t)(j1 - j0) * sizeof(COLOR));
      }
    }
    return true;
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
  std::vector<INT32> cols(w), rows(h);
  for (INT32 j = 0; j < w; ++j) cols[j] = inset + sx + j;
  for (INT32 i = 0; i < h; ++i) rows[i] = inset + sy + i;
  DrawMapped(gc, x, y, w, h, pBitmap, cols.data(), rows.data());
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
