// The GIF decoder of the image middleware (Image_GIF.h).
//
// Image_GIF_Decode walks the blocks twice: the first pass finds the images
// before the wanted one and their disposal methods, the second draws from
// the last full-screen "restore to background" frame on, passing over the
// earlier frames that "restore to previous" (they leave the canvas as they
// found it). Each image is LZW decoded one line at a time and every
// destination row that the row map takes from that screen row is composed
// from it; a transparent pixel keeps what the buffer holds.
#include "Image_GIF.h"

#include <cstring>

#include "Image_Util.h"
#include "MemMgr.h"
#include "SysBase.h"
#include "lzw_mem_optimized.h"

namespace {

struct GIF_GCE_HEADER_t {
  UINT8 bTransparency;
  UINT8 nTransparencyIndex;
  UINT8 nDisposalFlag;
  UINT16 nDelayTime;  // hundredths of a second
};

struct GIF_GLOBAL_HEADER_t {
  UINT8 version;  // 0 GIF87a, 1 GIF89a
  UINT8 nBgColorIndex;
  IMAGE_TYPE_t EOutputType;
  UINT32 nColorTableSize;
  const UINT8* pColorTable;
  UINT32 nWidth, nHeight;
  const GIF_GCE_HEADER_t* pGCE;  // the control extension in force, or NULL
  const PAINT_PARM_t* pPaint;
  UINT8* pColorMap;  // 256 entries of 3 bytes in the output format
  UINT32 nColorMapSize;
};

struct GIF_IMAGE_HEADER_t {
  UINT8 nInterlace;
  UINT32 nColorTableSize;
  const UINT8* pColorTable;
  UINT32 nLeftPos, nTopPos, nWidth, nHeight;
};

constexpr UINT32 kScreenHeader = 13;
constexpr UINT8 kDisposeToBackground = 2;
constexpr UINT8 kDisposeToPrevious = 3;
constexpr UINT32 kColorMapBytes = 768;
constexpr UINT8 kNetscape[15] = {0xFF, 0x0B, 'N', 'E', 'T', 'S',  'C', 'A',
                                 'P',  'E',  '2', '.', '0', 0x03, 0x01};

inline UINT32 Le16(const UINT8* p) { return (UINT32)p[0] | (UINT32)p[1] << 8; }

// Data with a read position; every read is bounds-checked.
struct Cursor {
  const UINT8* data;
  UINT32 length;
  UINT32 pos;
  bool Has(UINT32 n) const { return pos <= length && length - pos >= n; }
};

// Steps over a chain of sub-blocks ending in a zero length byte.
bool SkipSubBlocks(Cursor& c) {
  for (;;) {
    if (!c.Has(1)) return false;
    const UINT32 n = c.data[c.pos++];
    if (n == 0) return true;
    if (!c.Has(n)) return false;
    c.pos += n;
  }
}

bool ReadScreen(const UINT8* data, UINT32 length, GIF_GLOBAL_HEADER_t* g, UINT32* pos) {
  if (data == nullptr || length < kScreenHeader) return false;
  if (std::memcmp(data, "GIF87a", 6) == 0)
    g->version = 0;
  else if (std::memcmp(data, "GIF89a", 6) == 0)
    g->version = 1;
  else
    return false;
  g->nWidth = Le16(data + 6);
  g->nHeight = Le16(data + 8);
  if (g->nWidth == 0 || g->nHeight == 0) return false;
  const UINT8 flags = data[10];
  g->nBgColorIndex = data[11];
  g->nColorTableSize = (flags & 0x80) ? 2u << (flags & 7) : 0;
  g->pColorTable = data + kScreenHeader;
  if ((UINT64)kScreenHeader + 3ull * g->nColorTableSize > length) return false;
  *pos = kScreenHeader + 3 * g->nColorTableSize;
  return true;
}

// A graphic control extension at c.pos (after "!" and 0xF9): false when
// invalid.
bool ReadGce(Cursor& c, GIF_GCE_HEADER_t* gce) {
  if (!c.Has(6) || c.data[c.pos] != 4) return false;
  const UINT8* b = c.data + c.pos + 1;
  gce->bTransparency = b[0] & 1;
  gce->nDisposalFlag = (UINT8)((b[0] >> 2) & 7);
  gce->nDelayTime = (UINT16)Le16(b + 1);
  gce->nTransparencyIndex = b[3];
  c.pos += 5;
  return SkipSubBlocks(c);
}

// An image descriptor at c.pos (after ","); moves past the local table.
bool ReadImageHeader(Cursor& c, GIF_IMAGE_HEADER_t* h) {
  if (!c.Has(9)) return false;
  const UINT8* d = c.data + c.pos;
  h->nLeftPos = Le16(d);
  h->nTopPos = Le16(d + 2);
  h->nWidth = Le16(d + 4);
  h->nHeight = Le16(d + 6);
  h->nInterlace = (d[8] & 0x40) ? 1 : 0;
  h->nColorTableSize = (d[8] & 0x80) ? 2u << (d[8] & 7) : 0;
  c.pos += 9;
  if (!c.Has(3 * h->nColorTableSize)) return false;
  h->pColorTable = c.data + c.pos;
  c.pos += 3 * h->nColorTableSize;
  return true;
}

// Steps over an image (descriptor, local table, code size, data).
bool SkipImage(Cursor& c, GIF_IMAGE_HEADER_t* h) {
  if (!ReadImageHeader(c, h) || !c.Has(1)) return false;
  c.pos += 1;
  return SkipSubBlocks(c);
}

// ---- Drawing ---------------------------------------------------------------------

int BytesPerPixel(IMAGE_TYPE_t kind) {
  return kind == IMAGE_TYPE_PALETTE_8 ? 1 : Image_DefaultBytesPerPixel(kind);
}

// One colour-table entry in the output format (3 bytes of the map).
void MapEntry(IMAGE_TYPE_t kind, const UINT8* rgb, UINT8* out) {
  const INT32 r = rgb[0], g = rgb[1], b = rgb[2];
  UINT16 v = 0;
  switch (kind) {
    case IMAGE_TYPE_COLOR_444:
      v = (UINT16)((r >> 4) << 8 | (g & 0xF0) | b >> 4);
      break;
    case IMAGE_TYPE_COLOR_555:
      v = (UINT16)((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
      break;
    case IMAGE_TYPE_COLOR_565:
      v = (UINT16)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
      break;
    case IMAGE_TYPE_COLOR_YUV:
      out[0] = (UINT8)((77 * r + 150 * g + 29 * b + 128) >> 8);
      out[1] = (UINT8)(((128 * b - 85 * g - 43 * r + 128) >> 8) + 128);
      out[2] = (UINT8)(((128 * r - 107 * g - 21 * b + 128) >> 8) + 128);
      return;
    default:  // 888 and ARGB keep the bytes
      out[0] = (UINT8)r;
      out[1] = (UINT8)g;
      out[2] = (UINT8)b;
      return;
  }
  std::memcpy(out, &v, 2);
}

// Builds the colour map of a table; indices past the table map to black.
void BuildColorMap(GIF_GLOBAL_HEADER_t* g, const UINT8* table, UINT32 size) {
  std::memset(g->pColorMap, 0, kColorMapBytes);
  const UINT8 black[3] = {0, 0, 0};
  for (UINT32 i = 0; i < 256; ++i)
    MapEntry(g->EOutputType, i < size ? table + 3 * i : black, g->pColorMap + 3 * i);
  g->nColorMapSize = size;
}

// Writes one pixel of colour-map entry `index` (not for YUV output).
inline void PutPixel(const GIF_GLOBAL_HEADER_t* g, UINT8* out, UINT32 index, bool transparent) {
  const UINT8* e = g->pColorMap + 3 * index;
  switch (g->EOutputType) {
    case IMAGE_TYPE_COLOR_444:
    case IMAGE_TYPE_COLOR_555:
    case IMAGE_TYPE_COLOR_565:
      if (!transparent) std::memcpy(out, e, 2);
      break;
    case IMAGE_TYPE_COLOR_888:
      if (!transparent) std::memcpy(out, e, 3);
      break;
    case IMAGE_TYPE_COLOR_ARGB: {
      // A transparent pixel shows what earlier frames left, in ARGB as in
      // every other colour output; writing alpha 0 would wipe them.
      if (transparent) break;
      const UINT32 v = 0xFFu << 24 | (UINT32)e[0] << 16 | (UINT32)e[1] << 8 | e[2];
      std::memcpy(out, &v, 4);
      break;
    }
    default:  // palette output writes the index
      out[0] = (UINT8)index;
      break;
  }
}

inline void PutYuvPair(const GIF_GLOBAL_HEADER_t* g, UINT8* out, UINT32 first, UINT32 second) {
  const UINT8* a = g->pColorMap + 3 * first;
  const UINT8* b = g->pColorMap + 3 * second;
  out[0] = a[1];  // U of the first
  out[1] = a[0];  // Y of the first
  out[2] = b[2];  // V of the second
  out[3] = b[0];  // Y of the second
}

// The destination columns whose mapped screen column lies in [lo, hi]:
// [*first, *last); the maps only run forward.
void CoveredRange(const INT16* map, INT32 start, INT32 count, UINT32 lo, UINT32 hi, INT32* first,
                  INT32* last) {
  INT32 a = start, b = start + count;
  while (a < start + count && (UINT32)map[a] < lo) ++a;
  while (b > a && (UINT32)map[b - 1] > hi) --b;
  *first = a;
  *last = b;
}

struct FrameContext {
  GIF_GLOBAL_HEADER_t* g;
  UINT8* pDst;
  INT16* colMap;
  INT16* rowMap;
};

// Composes one decoded line (screen row `screenRow`) into every destination
// row mapped from it.
void ComposeLine(const FrameContext& f, const GIF_IMAGE_HEADER_t& h, const UINT8* line,
                 UINT32 screenRow, INT32 colFirst, INT32 colLast, int transparent) {
  const PAINT_PARM_t& p = *f.g->pPaint;
  const int bpp = BytesPerPixel(f.g->EOutputType);
  // First destination row whose map reaches the line (the map runs forward).
  INT32 lo = p.dst_y, hi = p.dst_y + p.dst_h;
  while (lo < hi) {
    const INT32 mid = lo + (hi - lo) / 2;
    if ((UINT32)f.rowMap[mid] < screenRow)
      lo = mid + 1;
    else
      hi = mid;
  }
  for (INT32 r = lo; r < p.dst_y + p.dst_h && (UINT32)f.rowMap[r] == screenRow; ++r) {
    UINT8* row = f.pDst + (INT64)r * p.dst_stride;
    if (f.g->EOutputType == IMAGE_TYPE_COLOR_YUV) {
      // Pairs of columns counted from dst_x; a pair with a transparent pixel is kept.
      INT32 c = colFirst + ((colFirst - p.dst_x) & 1);
      for (; c + 1 < colLast; c += 2) {
        const UINT32 a = line[f.colMap[c] - (INT32)h.nLeftPos],
                     b = line[f.colMap[c + 1] - (INT32)h.nLeftPos];
        if ((INT32)a == transparent || (INT32)b == transparent) continue;
        PutYuvPair(f.g, row + (INT64)c * 2, a, b);
      }
      continue;
    }
    for (INT32 c = colFirst; c < colLast; ++c) {
      const UINT32 index = line[f.colMap[c] - (INT32)h.nLeftPos];
      PutPixel(f.g, row + (INT64)c * bpp, index, (INT32)index == transparent);
    }
  }
}

// Fills a disposed frame's rectangle with the background colour.
void FillBackground(const FrameContext& f, const GIF_IMAGE_HEADER_t& h) {
  const PAINT_PARM_t& p = *f.g->pPaint;
  INT32 c0, c1, r0, r1;
  CoveredRange(f.colMap, p.dst_x, p.dst_w, h.nLeftPos, h.nLeftPos + h.nWidth - 1, &c0, &c1);
  CoveredRange(f.rowMap, p.dst_y, p.dst_h, h.nTopPos, h.nTopPos + h.nHeight - 1, &r0, &r1);
  GIF_GLOBAL_HEADER_t* g = f.g;
  // The background colour comes from the global table.
  BuildColorMap(g, g->pColorTable, g->nColorTableSize);
  const int bpp = BytesPerPixel(g->EOutputType);
  for (INT32 r = r0; r < r1; ++r) {
    UINT8* row = f.pDst + (INT64)r * p.dst_stride;
    if (g->EOutputType == IMAGE_TYPE_COLOR_YUV) {
      for (INT32 c = c0 + ((c0 - p.dst_x) & 1); c + 1 < c1; c += 2)
        PutYuvPair(g, row + (INT64)c * 2, g->nBgColorIndex, g->nBgColorIndex);
    } else {
      for (INT32 c = c0; c < c1; ++c) PutPixel(g, row + (INT64)c * bpp, g->nBgColorIndex, false);
    }
  }
}

// Rows of an interlaced image in stored order.
struct InterlacePass {
  UINT32 start, step;
};
constexpr InterlacePass kInterlace[4] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// DecodeFrame: draws the image whose descriptor starts at c.pos and leaves
// c past its data.
IMAGE_ERROR_t DecodeFrame(GIF_GLOBAL_HEADER_t* g, Cursor& c, UINT8* pDst, bool* pCovers) {
  GIF_IMAGE_HEADER_t h;
  if (!ReadImageHeader(c, &h) || !c.Has(1)) return IMAGE_ERR_CORRUPTED_DATA;
  if (h.nWidth == 0 || h.nHeight == 0 || h.nLeftPos + h.nWidth > g->nWidth ||
      h.nTopPos + h.nHeight > g->nHeight)
    return IMAGE_ERR_CORRUPTED_DATA;
  if (pCovers != nullptr)
    *pCovers =
        h.nLeftPos == 0 && h.nTopPos == 0 && h.nWidth == g->nWidth && h.nHeight == g->nHeight;
  const UINT32 minCodeSize = c.data[c.pos++];
  const UINT32 dataStart = c.pos;
  if (minCodeSize < 1 || minCodeSize > 11) return IMAGE_ERR_CORRUPTED_DATA;

  if (h.nColorTableSize > 0)
    BuildColorMap(g, h.pColorTable, h.nColorTableSize);
  else
    BuildColorMap(g, g->pColorTable, g->nColorTableSize);

  const PAINT_PARM_t& p = *g->pPaint;
  const size_t mapEntries = (size_t)p.dst_w + (size_t)p.dst_h;
  UINT8* line = (UINT8*)MemAlloc(h.nWidth);
  if (line == nullptr) return IMAGE_ERR_OUT_OF_MEMORY;
  INT16* maps = (INT16*)MemAlloc(2 * mapEntries);
  if (maps == nullptr) {
    MemFree(line);
    return IMAGE_ERR_OUT_OF_MEMORY;
  }
  FrameContext f{g, pDst, nullptr, nullptr};
  Image_SetScaleMap(&p, maps, &f.colMap, &f.rowMap);
  LZW_CLASS* lzw = LZW_New(minCodeSize);
  IMAGE_ERROR_t result = IMAGE_NO_ERROR;
  if (lzw == nullptr || !LZW_SetInput(lzw, c.data + dataStart, c.data + c.length)) {
    result = IMAGE_ERR_OUT_OF_MEMORY;
  } else {
    INT32 colFirst, colLast;
    CoveredRange(f.colMap, p.dst_x, p.dst_w, h.nLeftPos, h.nLeftPos + h.nWidth - 1, &colFirst,
                 &colLast);
    const int transparent =
        g->pGCE != nullptr && g->pGCE->bTransparency ? g->pGCE->nTransparencyIndex : -1;
    const int passes = h.nInterlace ? 4 : 1;
    bool done = false;
    for (int pass = 0; pass < passes && !done; ++pass) {
      const UINT32 start = h.nInterlace ? kInterlace[pass].start : 0;
      const UINT32 step = h.nInterlace ? kInterlace[pass].step : 1;
      for (UINT32 y = start; y < h.nHeight; y += step) {
        LZW_SetOutput(lzw, line, h.nWidth);
        if (LZW_Decode(lzw) == 0) {
          result = IMAGE_ERR_UNKNOWN;
          done = true;
          break;
        }
        if (lzw->state.bEnded) {  // the data ended early: the lines so far stay
          done = true;
          break;
        }
        ComposeLine(f, h, line, h.nTopPos + y, colFirst, colLast, transparent);
      }
    }
  }
  LZW_Delete(lzw);
  MemFree(maps);
  MemFree(line);
  c.pos = dataStart;
  if (!SkipSubBlocks(c)) c.pos = c.length;
  return result;
}

// Control extension, other extensions or the next image: the block kinds of
// the walk.
enum BlockKind { BLOCK_IMAGE, BLOCK_TRAILER, BLOCK_END, BLOCK_INVALID };

// Steps over extensions up to the next image (c.pos after its ","),
// remembering the last control extension in *gce / *hasGce.
BlockKind NextImage(Cursor& c, GIF_GCE_HEADER_t* gce, bool* hasGce) {
  for (;;) {
    if (!c.Has(1)) return BLOCK_END;
    const UINT8 b = c.data[c.pos++];
    if (b == ',') return BLOCK_IMAGE;
    if (b == ';') return BLOCK_TRAILER;
    if (b != '!') return BLOCK_INVALID;
    if (!c.Has(1)) return BLOCK_END;
    const UINT8 label = c.data[c.pos++];
    if (label == 0xF9) {
      if (!ReadGce(c, gce)) return BLOCK_INVALID;
      *hasGce = true;
    } else if (!SkipSubBlocks(c)) {
      return BLOCK_END;
    }
  }
}

}  // namespace

INT32 Image_GIF_GetInfo(const UINT8* pData, UINT32 length, INT32* pWidth, INT32* pHeight,
                        ANIMATION_INFO_t* pAni) {
  GIF_GLOBAL_HEADER_t g;
  std::memset(&g, 0, sizeof g);
  if (pData == nullptr || length < kScreenHeader) return 0;
  if (std::memcmp(pData, "GIF87a", 6) != 0 && std::memcmp(pData, "GIF89a", 6) != 0) return 0;
  if (pWidth != nullptr) *pWidth = (INT32)Le16(pData + 6);
  if (pHeight != nullptr) *pHeight = (INT32)Le16(pData + 8);
  if (pAni == nullptr) return 1;
  UINT32 pos;
  if (!ReadScreen(pData, length, &g, &pos)) return 0;
  Cursor c{pData, length, pos};
  UINT32 frames = 0, loops = 1;
  for (;;) {
    if (!c.Has(1)) break;
    const UINT8 b = c.data[c.pos++];
    if (b == ';') break;
    if (b == '!') {
      if (c.Has(18) && std::memcmp(c.data + c.pos, kNetscape, sizeof kNetscape) == 0) {
        loops = Le16(c.data + c.pos + 15);
        c.pos += 18;
        continue;
      }
      if (!c.Has(1)) break;
      c.pos += 1;
      if (!SkipSubBlocks(c)) break;
    } else if (b == ',') {
      GIF_IMAGE_HEADER_t h;
      ++frames;
      if (!SkipImage(c, &h)) break;
    } else {
      return 0;
    }
  }
  pAni->frames = (UINT16)(frames > 0xFFFF ? 0xFFFF : frames);
  pAni->loops = (UINT16)loops;
  return 1;
}

IMAGE_ERROR_t Image_GIF_Decode(const UINT8* pSrc, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                               const PAINT_PARM_t* pPaint, INT32* pFrame) {
  if (kind > IMAGE_TYPE_COLOR_YUV) return IMAGE_ERR_NOT_SUPPORTED;
  const INT32 n = pFrame != nullptr ? *pFrame : 0;
  if (n < 0 || pDst == nullptr || pPaint == nullptr) return IMAGE_ERR_INVALID_INPUT;
  GIF_GLOBAL_HEADER_t g;
  std::memset(&g, 0, sizeof g);
  UINT32 pos;
  if (!ReadScreen(pSrc, length, &g, &pos)) return IMAGE_ERR_CORRUPTED_DATA;
  if (!Image_PaintFitsPicture(pPaint, (INT32)g.nWidth, (INT32)g.nHeight, BytesPerPixel(kind)))
    return IMAGE_ERR_INVALID_INPUT;
  g.EOutputType = kind;
  g.pPaint = pPaint;
  // A frame needs at least 11 bytes, so no more frames than that fit the data.
  const UINT32 slots = (UINT32)n + 1 < length / 11 + 2 ? (UINT32)n + 1 : length / 11 + 2;
  g.pColorMap = (UINT8*)MemAlloc(kColorMapBytes + slots);
  if (g.pColorMap == nullptr) return IMAGE_ERR_OUT_OF_MEMORY;
  UINT8* disposal = g.pColorMap + kColorMapBytes;
  UINT32* covers = (UINT32*)MemAlloc(sizeof(UINT32) * slots);
  if (covers == nullptr) {
    MemFree(g.pColorMap);
    return IMAGE_ERR_OUT_OF_MEMORY;
  }

  IMAGE_ERROR_t result = IMAGE_NO_ERROR;
  bool draw = true;
  // First pass: the images before frame n.
  Cursor c{pSrc, length, pos};
  for (INT32 i = 0; i < n && draw; ++i) {
    GIF_GCE_HEADER_t gce;
    bool hasGce = false;
    switch (NextImage(c, &gce, &hasGce)) {
      case BLOCK_IMAGE: {
        GIF_IMAGE_HEADER_t h;
        disposal[i] = hasGce ? gce.nDisposalFlag : kDisposeToBackground;
        if (!SkipImage(c, &h)) {  // the data ends inside this image
          result = IMAGE_NO_ERROR;
          draw = false;
          break;
        }
        covers[i] = h.nWidth == g.nWidth && h.nHeight == g.nHeight;
        break;
      }
      case BLOCK_TRAILER:
        result = IMAGE_ERR_INVALID_INPUT;  // -3: the trailer before frame n
        draw = false;
        break;
      case BLOCK_END:
        result = IMAGE_NO_ERROR;
        draw = false;
        break;
      default:
        result = IMAGE_ERR_CORRUPTED_DATA;
        draw = false;
        break;
    }
  }

  if (draw) {
    INT32 start = 0;
    for (INT32 k = n - 1; k >= 0; --k)
      if (disposal[k] == kDisposeToBackground && covers[k]) {
        start = k + 1;
        break;
      }
    // Second pass: draw from the start frame to frame n.
    c.pos = pos;
    for (INT32 i = 0; i <= n; ++i) {
      GIF_GCE_HEADER_t gce;
      bool hasGce = false;
      const BlockKind kindOfBlock = NextImage(c, &gce, &hasGce);
      if (kindOfBlock != BLOCK_IMAGE) {
        result = kindOfBlock == BLOCK_TRAILER ? IMAGE_ERR_INVALID_INPUT
                 : kindOfBlock == BLOCK_END   ? IMAGE_NO_ERROR
                                              : IMAGE_ERR_CORRUPTED_DATA;
        break;
      }
      g.pGCE = hasGce ? &gce : nullptr;
      // A frame before frame n that restores what it covered ("restore to
      // previous") leaves the canvas as it found it: it is not drawn.
      if (i < start || (i < n && disposal[i] == kDisposeToPrevious)) {
        GIF_IMAGE_HEADER_t h;
        if (!SkipImage(c, &h)) break;
        continue;
      }
      const UINT32 at = c.pos;
      bool coversScreen = false;
      const IMAGE_ERROR_t r = DecodeFrame(&g, c, pDst, &coversScreen);
      if (i == n) {
        result = r;
        if (pFrame != nullptr) *pFrame = hasGce ? gce.nDelayTime : 100;
        break;
      }
      if (r != IMAGE_NO_ERROR) {
        result = IMAGE_NO_ERROR;
        break;
      }
      if (disposal[i] == kDisposeToBackground && !coversScreen) {
        Cursor d{pSrc, length, at};
        GIF_IMAGE_HEADER_t h;
        if (ReadImageHeader(d, &h)) {
          INT16* maps = (INT16*)MemAlloc(2 * ((size_t)pPaint->dst_w + (size_t)pPaint->dst_h));
          if (maps == nullptr) {
            result = IMAGE_ERR_OUT_OF_MEMORY;
            break;
          }
          FrameContext f{&g, pDst, nullptr, nullptr};
          Image_SetScaleMap(pPaint, maps, &f.colMap, &f.rowMap);
          FillBackground(f, h);
          MemFree(maps);
        }
      }
    }
  }
  MemFree(covers);
  MemFree(g.pColorMap);
  return result;
}

IMAGE_ERROR_t Image_GIF_GetPalette(const UINT8* pSrc, UINT32 length, INT32 frame, INT32* pSize,
                                   const UINT8** ppPalette, INT32* pTransIndex) {
  GIF_GLOBAL_HEADER_t g;
  std::memset(&g, 0, sizeof g);
  UINT32 pos;
  if (frame < 0 || !ReadScreen(pSrc, length, &g, &pos)) return IMAGE_ERR_CORRUPTED_DATA;
  Cursor c{pSrc, length, pos};
  for (INT32 i = 0;; ++i) {
    GIF_GCE_HEADER_t gce;
    bool hasGce = false;
    const BlockKind k = NextImage(c, &gce, &hasGce);
    if (k == BLOCK_TRAILER || k == BLOCK_END) return IMAGE_ERR_INVALID_INPUT;
    if (k != BLOCK_IMAGE) return IMAGE_ERR_CORRUPTED_DATA;
    GIF_IMAGE_HEADER_t h;
    if (i == frame) {
      if (!ReadImageHeader(c, &h)) return IMAGE_ERR_CORRUPTED_DATA;
      const bool local = h.nColorTableSize > 0;
      if (pSize != nullptr) *pSize = (INT32)(local ? h.nColorTableSize : g.nColorTableSize);
      if (ppPalette != nullptr) *ppPalette = local ? h.pColorTable : g.pColorTable;
      if (pTransIndex != nullptr)
        *pTransIndex = hasGce && gce.bTransparency ? gce.nTransparencyIndex : -1;
      return IMAGE_NO_ERROR;
    }
    if (!SkipImage(c, &h)) return IMAGE_ERR_INVALID_INPUT;
  }
}
