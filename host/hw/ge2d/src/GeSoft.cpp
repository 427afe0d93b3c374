// Software blitters and pixel routines of the kit's 2-D graphics (GeKit.h):
// one general blitter per device depth (every source depth, the sixteen
// raster operations and the three blends), the plain copiers and fills that
// the graphics interface tries first, and the colour converters.
#include <cstring>

#include "ge2d/GeKit.h"

namespace {

// Nothing is clipped here or in Get and Put, so coordinates must already lie on the surface.
inline uint8_t* RowOf(const SURF_t* s, int y) {
  return s->StartAddress + (size_t)y * (size_t)s->StrideInBytes;
}

// Get and Put go through memcpy because a surface is a plain byte pointer that need not be aligned
// for wider access.
template <int BPP>
inline uint32_t Get(const SURF_t* s, int x, int y) {
  if constexpr (BPP == 16) {
    uint16_t v;
    std::memcpy(&v, RowOf(s, y) + 2 * (size_t)x, 2);
    return v;
  } else {
    uint32_t v;
    std::memcpy(&v, RowOf(s, y) + 4 * (size_t)x, 4);
    return v;
  }
}

template <int BPP>
inline void Put(const SURF_t* s, int x, int y, uint32_t v) {
  if constexpr (BPP == 16) {
    const uint16_t w = (uint16_t)v;
    std::memcpy(RowOf(s, y) + 2 * (size_t)x, &w, 2);
  } else {
    std::memcpy(RowOf(s, y) + 4 * (size_t)x, &v, 4);
  }
}

// Rounded product of two 8-bit values divided by 255.
inline uint32_t Mul(uint32_t a, uint32_t b) {
  // Adding 0x80 rounds, and folding t >> 8 back in turns a division by 256 into one by 255. For
  // 255 * 255, t is 65153 and (254 + 65153) >> 8 is 255, where a plain shift would give 254.
  const uint32_t t = a * b + 0x80;
  return ((t >> 8) + t) >> 8;
}

inline uint32_t Sat(uint32_t v) { return v > 255 ? 255 : v; }

// One blend of a logical source (alpha in byte 3) over a logical
// destination; the result has no alpha.
uint32_t Blend(uint32_t rop, uint32_t s, uint32_t d, bool premultiplied) {
  const uint32_t sa = s >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    uint32_t c;
    // R2_BLEND_ONE adds and ignores alpha. R2_BLEND_S and premultiplied sources add the source
    // colour as it is, since it already carries its alpha; the last form weights both sides. With
    // sc 200, sa 128 and dc 100 the last gives 100 + 50 = 150, the middle one 200 + 50 = 250.
    if (rop == R2_BLEND_ONE)
      c = Sat(sc + dc);
    else if (rop == R2_BLEND_S || premultiplied)
      c = Sat(sc + Mul(dc, 255 - sa));
    else
      c = Sat(Mul(sc, sa) + Mul(dc, 255 - sa));
    out |= c << shift;
  }
  return out;
}

// A pixel of 1, 2 or 4 bits (rows or columns, most significant bits first).
uint32_t SubBytePixel(const SURF_t* s, int x, int y, int bpp) {
  const uint8_t* base;
  size_t bit;
  // With GE_SRC_PX_HOR_ORDER each line of bytes is a row and x walks its bits. Otherwise each line
  // is a column: x picks the line, y walks the bits, and StrideInBytes is the length of one
  // column.
  if (s->Format & GE_SRC_PX_HOR_ORDER) {
    base = RowOf(s, y);
    bit = (size_t)x * (size_t)bpp;
  } else {
    base = s->StartAddress + (size_t)x * (size_t)s->StrideInBytes;
    bit = (size_t)y * (size_t)bpp;
  }
  const uint8_t byte = base[bit / 8];
  // At 2 bits a pixel, index 5 starts at bit 10, which is bit 2 of byte 1, so the shift is 8 - 2 -
  // 2 = 4.
  const int shift = 8 - bpp - (int)(bit % 8);
  return (uint32_t)(byte >> shift) & ((1u << bpp) - 1);
}

// Fetch fills both colour forms because GeneralBlit uses phy for raster operations and argb for
// blends.
struct SrcPixel {
  uint32_t phy;   // in the device's format
  uint32_t argb;  // logical with alpha
  bool skip;      // a transparent clear bit of a 1-bit source
};

inline uint32_t Grey(uint32_t level) { return level << 16 | level << 8 | level; }

// The background colour as a pixel of a 16- or 32-bit source: with
// GE_EN_TRANSPARENCY such source pixels are not drawn (the colour key).
template <int DBPP>
uint32_t SourceKey(const GE_BLT_OP_t* op, int srcBpp) {
  // The key has to be in the source's own format, as Fetch compares it with the raw pixel. At
  // equal depths bgPhy already is; otherwise it is converted through the logical colour.
  if (srcBpp == DBPP) return op->bgPhy & (DBPP == 16 ? 0xFFFFu : 0xFFFFFFu);
  const COLOR_t logical = op->toLog(op->bgPhy);
  return srcBpp == 16 ? GetPhyColor16_565(logical) : (logical & 0xFFFFFF);
}

// Keying applies to 1-, 16- and 32-bit sources; for 2, 4 and 8 bits skip stays false whatever
// drawFlags holds. Cases that break out of the switch get an opaque argb derived from phy at the
// end.
template <int DBPP>
SrcPixel Fetch(const GE_BLT_OP_t* op, int x, int y) {
  const SURF_t* s = op->pSrc;
  const uint32_t bpp = s->Format & GE_SRC_BPP_MASK;
  SrcPixel p{0, 0, false};
  switch (bpp) {
    case 1: {
      const uint32_t bitv = SubBytePixel(s, x, y, 1);
      p.skip = bitv == 0 && (op->drawFlags & GE_EN_TRANSPARENCY);
      p.phy = bitv ? op->fgPhy : op->bgPhy;
      p.argb = 0xFF000000u | op->toLog(p.phy);
      return p;
    }
    case 2:
      // The factor 85 spreads levels 0 to 3 over 0 to 255, as 17 does for 0 to 15 below.
      p.phy = op->toPhy(Grey(SubBytePixel(s, x, y, 2) * 85));
      break;
    case 4: {
      const uint32_t v = SubBytePixel(s, x, y, 4);
      p.phy = (s->Format & GE_SRC_4_MONO) ? op->toPhy(Grey(v * 17)) : op->pPalette16[v];
      break;
    }
    case 8: {
      const uint32_t v = RowOf(s, y)[x];
      // The 16-entry palette is indexed only below 16; higher values draw logical black instead of
      // reading past it.
      if (s->Format & GE_SRC_8_MONO)
        p.phy = op->toPhy(Grey(v));
      else if (s->Format & GE_SRC_8_PALETTE)
        p.phy = v < 16 ? op->pPalette16[v] : op->toPhy(0);
      else
        p.phy = op->pPalette332[v];
      break;
    }
    case 16: {
      const uint32_t v = Get<16>(s, x, y);
      // A 16-bit device takes the pixel bit for bit; a 32-bit device reads it as 565.
      if constexpr (DBPP == 16) {
        p.phy = v;
      } else {
        p.phy = GetLogColor16_565(v);
      }
      p.skip = (op->drawFlags & GE_EN_TRANSPARENCY) && v == SourceKey<DBPP>(op, 16);
      // A 16-bit pixel has no alpha, so R2_BLEND_S_ALPHA uses the operation's constant one. A
      // 32-bit pixel brings its own in the top byte, and op->alpha is not consulted for it.
      const uint32_t alpha = op->Rop2 == R2_BLEND_S_ALPHA ? (op->alpha & 0xFF) : 0xFF;
      p.argb = alpha << 24 | (DBPP == 16 ? op->toLog(v) : p.phy);
      return p;
    }
    default: {
      const uint32_t v = Get<32>(s, x, y);
      p.argb = v;
      p.phy = op->toPhy(v & 0xFFFFFF);
      p.skip = (op->drawFlags & GE_EN_TRANSPARENCY) && (v & 0xFFFFFF) == SourceKey<DBPP>(op, 32);
      return p;
    }
  }
  p.argb = 0xFF000000u | op->toLog(p.phy);
  return p;
}

template <int DBPP>
int GeneralBlit(const GE_BLT_OP_t* op) {
  const SURF_t* d = op->pDst;
  // This relies on the blends being numbered above the raster operations, up to R2_BLEND_S_ALPHA.
  // A higher code is declined with 0 before any pixel is touched.
  const bool blend = op->Rop2 >= R2_BLEND_ONE;
  if (op->Rop2 > R2_BLEND_S_ALPHA) return 0;
  const bool premultiplied = (op->pSrc->Format & GE_SRC_ALPHA_PRE_M) != 0;
  const uint32_t mask = DBPP == 16 ? 0xFFFFu : 0xFFFFFFu;
  // Source and destination in one buffer: walk so that nothing is read
  // after it was written.
  const bool same = op->pSrc->StartAddress == d->StartAddress;
  // Moving rows 0 to 2 down by one must copy row 2 first, or row 1 would be overwritten before it
  // was read. A shift to the right within the same rows needs the columns reversed for the same
  // reason.
  const bool upward = same && op->dstY > op->srcY;
  const bool leftward = same && op->dstY == op->srcY && op->dstX > op->srcX;
  for (int i = 0; i < op->height; ++i) {
    const int r = upward ? op->height - 1 - i : i;
    for (int j = 0; j < op->width; ++j) {
      const int c = leftward ? op->width - 1 - j : j;
      const SrcPixel s = Fetch<DBPP>(op, op->srcX + c, op->srcY + r);
      if (s.skip) continue;
      const int x = op->dstX + c, y = op->dstY + r;
      // The old pixel is read even for a plain copy, because at 32 bits its top byte is written
      // back unchanged.
      const uint32_t old = Get<DBPP>(d, x, y);
      uint32_t v;
      if (blend)
        v = op->toPhy(Blend(op->Rop2, s.argb, op->toLog(old), premultiplied));
      else
        v = GeRop2(op->Rop2, s.phy, old);
      Put<DBPP>(d, x, y, (v & mask) | (DBPP == 32 ? (old & ~mask) : 0));
    }
  }
  return 1;
}

template <int DBPP>
int Fill(const GE_FILL_OP_t* op) {
  const SURF_t* d = op->pDst;
  const uint32_t mask = DBPP == 16 ? 0xFFFFu : 0xFFFFFFu;
  if (op->Rop2 > R2_BLEND_S_ALPHA) return 0;
  for (int y = op->y; y < op->y + op->height; ++y) {
    if (op->Rop2 == R2_S) {
      for (int x = op->x; x < op->x + op->width; ++x) {
        const uint32_t old = Get<DBPP>(d, x, y);
        Put<DBPP>(d, x, y, (op->colorPhy & mask) | (DBPP == 32 ? (old & ~mask) : 0));
      }
      continue;
    }
    for (int x = op->x; x < op->x + op->width; ++x) {
      const uint32_t old = Get<DBPP>(d, x, y);
      uint32_t v;
      // The fill colour counts as opaque, so only R2_BLEND_ONE depends on the old pixel; the other
      // blends yield the colour itself after its trip through toLog and toPhy.
      if (op->Rop2 >= R2_BLEND_ONE)
        v = op->toPhy(
            Blend(op->Rop2, 0xFF000000u | op->toLog(op->colorPhy), op->toLog(old), false));
      else
        v = GeRop2(op->Rop2, op->colorPhy, old);
      Put<DBPP>(d, x, y, (v & mask) | (DBPP == 32 ? (old & ~mask) : 0));
    }
  }
  return 1;
}

// Plain row copies between surfaces of one depth (memmove keeps
// overlapping rows right; rows go bottom-up when the destination is lower).
int CopyRows(const GE_BLT_OP_t* op, int bytesPerPixel) {
  const bool upward = op->pSrc->StartAddress == op->pDst->StartAddress && op->dstY > op->srcY;
  for (int i = 0; i < op->height; ++i) {
    const int r = upward ? op->height - 1 - i : i;
    std::memmove(RowOf(op->pDst, op->dstY + r) + (size_t)op->dstX * bytesPerPixel,
                 RowOf(op->pSrc, op->srcY + r) + (size_t)op->srcX * bytesPerPixel,
                 (size_t)op->width * bytesPerPixel);
  }
  return 1;
}

// The plain copiers leave colour-keyed copies to the general blitter.
inline bool Keyed(const GE_BLT_OP_t* op) { return (op->drawFlags & GE_EN_TRANSPARENCY) != 0; }

// Accepts only unkeyed R2_S copies whose bytes index pPalette332; a return of 0 means nothing was
// drawn.
template <int DBPP>
int Src8Copy(const GE_BLT_OP_t* op) {
  if ((op->pSrc->Format & GE_SRC_BPP_MASK) != 8 || op->Rop2 != R2_S || Keyed(op)) return 0;
  if (op->pSrc->Format & (GE_SRC_8_MONO | GE_SRC_8_PALETTE)) return 0;
  for (int r = 0; r < op->height; ++r) {
    const uint8_t* s = RowOf(op->pSrc, op->srcY + r) + op->srcX;
    for (int c = 0; c < op->width; ++c) {
      const uint32_t old = DBPP == 32 ? Get<32>(op->pDst, op->dstX + c, op->dstY + r) : 0;
      Put<DBPP>(op->pDst, op->dstX + c, op->dstY + r,
                DBPP == 32 ? (op->pPalette332[s[c]] & 0xFFFFFF) | (old & 0xFF000000u)
                           : op->pPalette332[s[c]]);
    }
  }
  return 1;
}

template <int DBPP>
int AlphaCopy(const GE_BLT_OP_t* op) {
  const uint32_t srcBpp = op->pSrc->Format & GE_SRC_BPP_MASK;
  if (op->Rop2 != R2_BLEND_S_ALPHA || srcBpp != (uint32_t)DBPP) return 0;
  return GeneralBlit<DBPP>(op);
}

}  // namespace

// ---- Converters --------------------------------------------------------------------
uint32_t GetPhyColor16_565(COLOR_t c) {
  // Low bits are cut, not rounded: 0xFF8040 gives 31, 32 and 8, packed as 0xFC08.
  const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
}
uint32_t GetPhyColor16_555(COLOR_t c) {
  const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
}
uint32_t GetPhyColor16_444(COLOR_t c) {
  const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
}
// The top bits are repeated in the empty low ones, so 0 stays 0 and full scale becomes 255. 0xFC08
// comes back as 0xFF8242, which packs to 0xFC08 again.
COLOR_t GetLogColor16_565(uint32_t p) {
  const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}
COLOR_t GetLogColor16_555(uint32_t p) {
  const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
  return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
}
COLOR_t GetLogColor16_444(uint32_t p) {
  const uint32_t r = (p >> 8) & 15, g = (p >> 4) & 15, b = p & 15;
  return (r * 17) << 16 | (g * 17) << 8 | b * 17;
}
uint32_t GetPhyColor32_888(COLOR_t c) { return c & 0xFFFFFF; }
COLOR_t GetLogColor32_888(uint32_t p) { return p & 0xFFFFFF; }

// ---- 16-bit device ------------------------------------------------------------------
int BitBlt16(const GE_BLT_OP_t* op) { return GeneralBlit<16>(op); }
int FillRect16(const GE_FILL_OP_t* op) { return Fill<16>(op); }
int Src8Copy16(const GE_BLT_OP_t* op) { return Src8Copy<16>(op); }
int Src16Copy16(const GE_BLT_OP_t* op) {
  if ((op->pSrc->Format & GE_SRC_BPP_MASK) != 16 || op->Rop2 != R2_S || Keyed(op)) return 0;
  return CopyRows(op, 2);
}
int Src16Copy16WithAlphaBlend(const GE_BLT_OP_t* op) { return AlphaCopy<16>(op); }
uint32_t GetPixel16(const SURF_t* s, int x, int y) { return Get<16>(s, x, y); }
void SetPixel16(const SURF_t* s, int x, int y, uint32_t physical) { Put<16>(s, x, y, physical); }
// A length of 0 or less draws nothing.
void DrawRow16(const SURF_t* s, int x, int y, int length, uint32_t physical) {
  for (int i = 0; i < length; ++i) Put<16>(s, x + i, y, physical);
}
void DrawCol16(const SURF_t* s, int x, int y, int length, uint32_t physical) {
  for (int i = 0; i < length; ++i) Put<16>(s, x, y + i, physical);
}

// ---- 32-bit device ------------------------------------------------------------------
int BitBlt32(const GE_BLT_OP_t* op) { return GeneralBlit<32>(op); }
int FillRect32(const GE_FILL_OP_t* op) { return Fill<32>(op); }
int Src8Copy32(const GE_BLT_OP_t* op) { return Src8Copy<32>(op); }
int Src16Copy32(const GE_BLT_OP_t* op) {
  if ((op->pSrc->Format & GE_SRC_BPP_MASK) != 16 || op->Rop2 != R2_S || Keyed(op)) return 0;
  for (int r = 0; r < op->height; ++r)
    for (int c = 0; c < op->width; ++c) {
      // Source pixels are read as 565 without asking the operation's converters, and the
      // destination's top byte survives.
      const uint32_t old = Get<32>(op->pDst, op->dstX + c, op->dstY + r);
      const uint32_t v = GetLogColor16_565(Get<16>(op->pSrc, op->srcX + c, op->srcY + r));
      Put<32>(op->pDst, op->dstX + c, op->dstY + r, v | (old & 0xFF000000u));
    }
  return 1;
}
// All four bytes of a pixel are copied, top byte included, whereas GeneralBlit keeps the
// destination's top byte.
int Src32Copy32(const GE_BLT_OP_t* op) {
  if ((op->pSrc->Format & GE_SRC_BPP_MASK) != 32 || op->Rop2 != R2_S || Keyed(op)) return 0;
  return CopyRows(op, 4);
}
int Src32Copy32WithAlphaBlend(const GE_BLT_OP_t* op) { return AlphaCopy<32>(op); }
uint32_t GetPixel32(const SURF_t* s, int x, int y) { return Get<32>(s, x, y); }
// The 32-bit pixel and line routines store the whole value, so the top byte comes from the caller.
void SetPixel32(const SURF_t* s, int x, int y, uint32_t physical) { Put<32>(s, x, y, physical); }
void DrawRow32(const SURF_t* s, int x, int y, int length, uint32_t physical) {
  for (int i = 0; i < length; ++i) Put<32>(s, x + i, y, physical);
}
void DrawCol32(const SURF_t* s, int x, int y, int length, uint32_t physical) {
  for (int i = 0; i < length; ++i) Put<32>(s, x, y + i, physical);
}
