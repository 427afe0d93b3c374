// The PNG decoder of the image middleware (Image_PNG.h).
//
// Before anything is drawn the chunks are checked as the PNG format asks:
// every chunk's CRC, no critical chunk the decoder does not know, a PLTE of
// whole entries (1 to 256), and a PLTE before the first IDAT of a palette
// picture. The picture is then inflated row by row into two row buffers
// (the current row and the one above it, for the filters); an interlaced
// picture is first gathered pass by pass into a frame of packed source
// rows. Every inflated row of a palette picture whose palette is shorter
// than its indices can reach is checked for an index past the palette.
// Each needed source row is then composed into the destination by the blend
// function of its colour type and the output type.
#include "Image_PNG.h"

#include <cstring>

#include "Image_Util.h"
#include "MemMgr.h"
#include "SysBase.h"
#include "inflate/Inflate.h"

namespace {

// ---- Colour types ------------------------------------------------------------------
// code = PNG colour type x 256 + bit depth; bits per pixel.
#define PNG_COLOR_TYPE_LIST(X)      \
  X(COLOR_GREY_1, 0x001, 1)         \
  X(COLOR_GREY_2, 0x002, 2)         \
  X(COLOR_GREY_4, 0x004, 4)         \
  X(COLOR_GREY_8, 0x008, 8)         \
  X(COLOR_GREY_16, 0x010, 16)       \
  X(COLOR_RGB_8, 0x208, 24)         \
  X(COLOR_RGB_16, 0x210, 48)        \
  X(COLOR_PALETTE_1, 0x301, 1)      \
  X(COLOR_PALETTE_2, 0x302, 2)      \
  X(COLOR_PALETTE_4, 0x304, 4)      \
  X(COLOR_PALETTE_8, 0x308, 8)      \
  X(COLOR_GREY_ALPHA_8, 0x408, 16)  \
  X(COLOR_GREY_ALPHA_16, 0x410, 32) \
  X(COLOR_RGB_ALPHA_8, 0x608, 32)   \
  X(COLOR_RGB_ALPHA_16, 0x610, 64)

#define PNG_CODE_ENUM_(name, code, bits) name = code,
enum PngColorType : UINT16 { PNG_COLOR_TYPE_LIST(PNG_CODE_ENUM_) };
#undef PNG_CODE_ENUM_

struct PNG_GLOBAL_HEADER_t {
  UINT8 bInterlace;
  IMAGE_TYPE_t eOutputType;
  UINT32 nInterval;   // bytes per complete pixel for the filters, at least 1
  UINT16 nColorType;  // PNG colour type x 256 + bit depth
  UINT32 nBitsPerPixel;
  UINT32 nWidth;
  UINT32 nHeight;
  UINT32 nPalletteSize;
  const UINT8* pPalletee;
  UINT32 nRnsSize;
  const UINT8* pRns;
  INT32 nRnsR, nRnsG, nRnsB, nRnsX;  // colour key, -1 when none
};

constexpr UINT8 kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr UINT32 kFirstChunk = 33;  // signature and the IHDR chunk

inline UINT32 Be32(const UINT8* p) {
  return (UINT32)p[0] << 24 | (UINT32)p[1] << 16 | (UINT32)p[2] << 8 | p[3];
}
inline UINT32 Be16(const UINT8* p) { return (UINT32)p[0] << 8 | p[1]; }
inline bool IsType(const UINT8* p, const char* t) { return std::memcmp(p, t, 4) == 0; }

// ---- Chunk checks --------------------------------------------------------------------

// CRC-32 of the PNG format (ISO 3309, reflected, polynomial 0xEDB88320),
// over a chunk's type and data. Eight bytes a step through eight tables
// (table k gives the CRC of a byte followed by k zero bytes), so the check
// of the picture's data costs a fraction of its decode.
struct CrcTables {
  UINT32 v[8][256];
  constexpr CrcTables() : v() {
    for (UINT32 n = 0; n < 256; ++n) {
      UINT32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      v[0][n] = c;
    }
    for (UINT32 n = 0; n < 256; ++n)
      for (int t = 1; t < 8; ++t) v[t][n] = (v[t - 1][n] >> 8) ^ v[0][v[t - 1][n] & 0xFF];
  }
};
constexpr CrcTables kCrc;

inline UINT32 Le32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

UINT32 Crc32(const UINT8* p, UINT32 n) {
  const auto& t = kCrc.v;
  UINT32 c = 0xFFFFFFFFu;
  for (; n >= 8; n -= 8, p += 8) {
    const UINT32 lo = c ^ Le32(p), hi = Le32(p + 4);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

constexpr UINT32 kMaxPaletteBytes = 3 * 256;

// An IEND chunk at pos that the data ends inside of its CRC: the chunk
// carries nothing, so the file holds every byte of the picture and ends
// where it should, as the other decoders of the handset read it.
bool IsIendCutInItsCrc(const UINT8* data, UINT32 length, UINT32 pos) {
  return pos <= length && length - pos >= 8 && length - pos < 12 && Be32(data + pos) == 0 &&
         IsType(data + pos + 4, "IEND");
}

// The chunks from IHDR up to IEND, or up to the end of the data: false when
// a chunk's CRC is wrong, when a critical chunk (type's first letter upper
// case) is none of IHDR, PLTE, IDAT and IEND, when a PLTE is not 1 to 256
// whole entries, or when a palette picture reaches IDAT without a PLTE. A
// chunk that runs past the data ends the check; the chunk walk of the
// decode refuses it.
bool ChunksAreSound(const UINT8* data, UINT32 length, UINT16 colorType) {
  const bool palette = (colorType >> 8) == 3;
  bool plte = false;
  UINT32 pos = 8;
  while (pos <= length && length - pos >= 12) {
    const UINT32 len = Be32(data + pos);
    if (len > length - pos - 12) return true;
    const UINT8* type = data + pos + 4;
    if (Crc32(type, len + 4) != Be32(type + 4 + len)) return false;
    if (IsType(type, "IEND")) return true;
    if (IsType(type, "PLTE")) {
      if (len == 0 || len % 3 != 0 || len > kMaxPaletteBytes) return false;
      plte = true;
    } else if (IsType(type, "IDAT")) {
      if (palette && !plte) return false;
    } else if ((type[0] & 0x20) == 0 && !IsType(type, "IHDR")) {
      return false;  // a critical chunk this decoder cannot honour
    }
    pos += len + 12;
  }
  return true;
}

UINT32 BitsPerPixel(UINT16 code) {
  switch (code) {
#define PNG_CODE_BITS_(name, code, bits) \
  case code:                             \
    return bits;
    PNG_COLOR_TYPE_LIST(PNG_CODE_BITS_)
#undef PNG_CODE_BITS_
    default:
      return 0;
  }
}

// Signature, IHDR length and type, and the picture's parameters.
bool GetGlobalHeader(const UINT8* data, UINT32 length, PNG_GLOBAL_HEADER_t* g) {
  if (data == nullptr || length <= 32) return false;
  if (std::memcmp(data, kSignature, 8) != 0 || Be32(data + 8) != 13 || !IsType(data + 12, "IHDR"))
    return false;
  const UINT8* ihdr = data + 16;
  g->nWidth = Be32(ihdr);
  g->nHeight = Be32(ihdr + 4);
  const UINT8 depth = ihdr[8], colourType = ihdr[9];
  if (g->nWidth == 0 || g->nHeight == 0 || g->nWidth > 0x7FFFFFFFu || g->nHeight > 0x7FFFFFFFu)
    return false;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
  if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 4 && colourType != 6)
    return false;
  if (ihdr[10] != 0 || ihdr[11] != 0) return false;
  g->nColorType = (UINT16)(colourType << 8 | depth);
  g->nBitsPerPixel = BitsPerPixel(g->nColorType);
  if (g->nBitsPerPixel == 0) return false;  // a depth the colour type does not have
  g->bInterlace = ihdr[12];
  g->nRnsR = g->nRnsG = g->nRnsB = g->nRnsX = -1;
  return true;
}

// Row bytes of `width` pixels; 0 when the row could not be held.
UINT64 RowBytes(const PNG_GLOBAL_HEADER_t& g, UINT64 width) {
  return (width * g.nBitsPerPixel + 7) / 8;
}

// ---- Composing one row ----------------------------------------------------------------

enum PixelMode : UINT8 { PX_OPAQUE, PX_KEYED, PX_MIX };

struct Px {
  UINT32 r, g, b, a;
  PixelMode mode;
};

inline UINT32 Bits(const UINT8* row, UINT32 x, UINT32 bits) {
  const UINT32 bit = x * bits;
  return (UINT32)(row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1u << bits) - 1);
}

template <UINT16 CODE>
inline Px Fetch(const PNG_GLOBAL_HEADER_t& g, const UINT8* row, UINT32 x) {
  constexpr UINT32 type = CODE >> 8, depth = CODE & 0xFF;
  Px p{0, 0, 0, 255, PX_OPAQUE};
  if constexpr (type == 0) {
    UINT32 raw, v;
    if constexpr (depth < 8) {
      raw = Bits(row, x, depth);
      v = raw * (depth == 1 ? 255 : depth == 2 ? 85 : 17);
    } else if constexpr (depth == 8) {
      raw = v = row[x];
    } else {
      raw = Be16(row + 2 * x);
      v = raw >> 8;
    }
    p.r = p.g = p.b = v;
    if (g.nRnsX >= 0 && raw == (UINT32)g.nRnsX) p.mode = PX_KEYED;
  } else if constexpr (type == 2) {
    UINT32 r, gg, b;
    if constexpr (depth == 8) {
      r = row[3 * x], gg = row[3 * x + 1], b = row[3 * x + 2];
      p.r = r, p.g = gg, p.b = b;
    } else {
      r = Be16(row + 6 * x), gg = Be16(row + 6 * x + 2), b = Be16(row + 6 * x + 4);
      p.r = r >> 8, p.g = gg >> 8, p.b = b >> 8;
    }
    if (g.nRnsR >= 0 && r == (UINT32)g.nRnsR && gg == (UINT32)g.nRnsG && b == (UINT32)g.nRnsB)
      p.mode = PX_KEYED;
  } else if constexpr (type == 3) {
    const UINT32 index = depth == 8 ? row[x] : Bits(row, x, depth);
    // Inflated rows were checked against the palette; the bound only keeps
    // the look-up inside it.
    if (index < g.nPalletteSize) {
      const UINT8* e = g.pPalletee + 3 * index;
      p.r = e[0], p.g = e[1], p.b = e[2];
      if (index < g.nRnsSize) {
        p.a = g.pRns[index];
        p.mode = PX_MIX;
      }
    }
  } else if constexpr (type == 4) {
    if constexpr (depth == 8) {
      p.r = p.g = p.b = row[2 * x];
      p.a = row[2 * x + 1];
    } else {
      p.r = p.g = p.b = row[4 * x];
      p.a = row[4 * x + 2];
    }
    p.mode = PX_MIX;
  } else {
    if constexpr (depth == 8) {
      p.r = row[4 * x], p.g = row[4 * x + 1], p.b = row[4 * x + 2], p.a = row[4 * x + 3];
    } else {
      p.r = row[8 * x], p.g = row[8 * x + 2], p.b = row[8 * x + 4], p.a = row[8 * x + 6];
    }
    p.mode = PX_MIX;
  }
  // A fully opaque pixel is written as it is, not mixed.
  if (p.mode == PX_MIX && p.a == 255) p.mode = PX_OPAQUE;
  return p;
}

// new x a + old x (256 - a), back to the field's width.
inline UINT32 Mix(UINT32 n, UINT32 o, UINT32 a) { return (n * a + o * (256 - a)) >> 8; }

// Field layouts of the 16-bit outputs: shift and width of red, green, blue.
struct Fields16 {
  UINT32 rs, rw, gs, gw, bs, bw;
};
template <IMAGE_TYPE_t KIND>
constexpr Fields16 FieldsOf() {
  if constexpr (KIND == IMAGE_TYPE_COLOR_444)
    return {8, 4, 4, 4, 0, 4};
  else if constexpr (KIND == IMAGE_TYPE_COLOR_555)
    return {10, 5, 5, 5, 0, 5};
  else
    return {11, 5, 5, 6, 0, 5};
}

template <IMAGE_TYPE_t KIND>
inline void Write(const Px& p, UINT8* out) {
  if constexpr (KIND <= IMAGE_TYPE_COLOR_565) {
    if (p.mode == PX_KEYED) return;
    constexpr Fields16 f = FieldsOf<KIND>();
    UINT32 r = p.r >> (8 - f.rw), g = p.g >> (8 - f.gw), b = p.b >> (8 - f.bw);
    if (p.mode == PX_MIX) {
      UINT16 old;
      std::memcpy(&old, out, 2);
      r = Mix(r, (old >> f.rs) & ((1u << f.rw) - 1), p.a);
      g = Mix(g, (old >> f.gs) & ((1u << f.gw) - 1), p.a);
      b = Mix(b, (old >> f.bs) & ((1u << f.bw) - 1), p.a);
    }
    const UINT16 v = (UINT16)(r << f.rs | g << f.gs | b << f.bs);
    std::memcpy(out, &v, 2);
  } else if constexpr (KIND == IMAGE_TYPE_COLOR_888) {
    if (p.mode == PX_KEYED) return;
    if (p.mode == PX_MIX) {
      out[0] = (UINT8)Mix(p.r, out[0], p.a);
      out[1] = (UINT8)Mix(p.g, out[1], p.a);
      out[2] = (UINT8)Mix(p.b, out[2], p.a);
    } else {
      out[0] = (UINT8)p.r;
      out[1] = (UINT8)p.g;
      out[2] = (UINT8)p.b;
    }
  } else {
    // ARGB keeps the colour and carries the transparency in its alpha.
    const UINT32 a = p.mode == PX_KEYED ? 0 : p.mode == PX_MIX ? p.a : 255;
    const UINT32 v = a << 24 | p.r << 16 | p.g << 8 | p.b;
    std::memcpy(out, &v, 4);
  }
}

typedef void (*BlendLineFn)(const PNG_GLOBAL_HEADER_t& g, const UINT8* row, UINT8* out,
                            const INT16* colMap, INT32 first, INT32 count);

template <UINT16 CODE, IMAGE_TYPE_t KIND>
void BlendLineT(const PNG_GLOBAL_HEADER_t& g, const UINT8* row, UINT8* out, const INT16* colMap,
                INT32 first, INT32 count) {
  constexpr int bpp = KIND <= IMAGE_TYPE_COLOR_565 ? 2 : KIND == IMAGE_TYPE_COLOR_888 ? 3 : 4;
  if constexpr (CODE == 0x0308 && KIND == IMAGE_TYPE_COLOR_888) {
    // 8-bit indices without per-index alpha: every pixel is opaque, its
    // palette entry's three bytes (black past the palette), as Fetch and
    // Write make it, copied straight.
    if (g.nRnsSize == 0) {
      const UINT32 size = g.nPalletteSize;
      for (INT32 c = first; c < first + count; ++c, out += 3) {
        const UINT32 index = row[colMap[c]];
        if (index < size) {
          const UINT8* e = g.pPalletee + 3 * index;
          out[0] = e[0], out[1] = e[1], out[2] = e[2];
        } else {
          out[0] = out[1] = out[2] = 0;
        }
      }
      return;
    }
  }
  for (INT32 c = first; c < first + count; ++c, out += bpp)
    Write<KIND>(Fetch<CODE>(g, row, (UINT32)colMap[c]), out);
}

struct BlendEntry {
  UINT16 code;
  BlendLineFn fns[5];  // by output type 444, 555, 565, 888, ARGB
};
#define PNG_BLEND_ENTRY_(name, code, bits)                                          \
  {code,                                                                            \
   {BlendLineT<code, IMAGE_TYPE_COLOR_444>, BlendLineT<code, IMAGE_TYPE_COLOR_555>, \
    BlendLineT<code, IMAGE_TYPE_COLOR_565>, BlendLineT<code, IMAGE_TYPE_COLOR_888>, \
    BlendLineT<code, IMAGE_TYPE_COLOR_ARGB>}},
constexpr BlendEntry kBlendTable[] = {PNG_COLOR_TYPE_LIST(PNG_BLEND_ENTRY_)};
#undef PNG_BLEND_ENTRY_

// PNG_BlendLine: composes one source row into destination row r.
void PNG_BlendLine(const PNG_GLOBAL_HEADER_t& g, const UINT8* row, UINT8* pDst,
                   const PAINT_PARM_t& p, const INT16* colMap, INT32 r) {
  if (g.eOutputType > IMAGE_TYPE_COLOR_ARGB) return;  // other types write nothing
  for (const BlendEntry& e : kBlendTable) {
    if (e.code != g.nColorType) continue;
    const int bpp = Image_DefaultBytesPerPixel(g.eOutputType);
    e.fns[g.eOutputType](g, row, pDst + (INT64)r * p.dst_stride + (INT64)p.dst_x * bpp, colMap,
                         p.dst_x, p.dst_w);
    return;
  }
}

// ---- Row filters -------------------------------------------------------------------------

// The Paeth predictor of a byte from its left (a), upper (b) and upper-left
// (c) neighbours: whichever is nearest to a + b - c, a before b before c.
inline int Paeth(int a, int b, int c) {
  int pa = b - c, pb = a - c, pc = pa + pb;  // distances of a, b, c from a + b - c
  pa = pa < 0 ? -pa : pa;
  pb = pb < 0 ? -pb : pb;
  pc = pc < 0 ? -pc : pc;
  int p = a;
  if (pb < pa) {
    pa = pb;
    p = b;
  }
  return pc < pa ? c : p;
}

// The filters that read the row's own earlier bytes (Sub, Average, Paeth),
// for `BPP` bytes a pixel: each byte's left neighbours are carried in
// registers from one pixel to the next instead of read back from the bytes
// just written, so one pixel's bytes are undone side by side. `n` is a
// whole number of pixels (any length when BPP is 1).
template <UINT32 BPP>
void UnfilterSub(UINT8* __restrict cur, UINT32 n) {
  UINT32 a[BPP];
  for (UINT32 k = 0; k < BPP; ++k) a[k] = cur[k];
  for (UINT32 i = BPP; i < n; i += BPP)
    for (UINT32 k = 0; k < BPP; ++k) cur[i + k] = (UINT8)(a[k] = (UINT8)(cur[i + k] + a[k]));
}

template <UINT32 BPP>
void UnfilterAverage(UINT8* __restrict cur, const UINT8* __restrict prev, UINT32 n) {
  UINT32 a[BPP];
  for (UINT32 k = 0; k < BPP; ++k) a[k] = cur[k] = (UINT8)(cur[k] + (prev[k] >> 1));
  for (UINT32 i = BPP; i < n; i += BPP)
    for (UINT32 k = 0; k < BPP; ++k)
      cur[i + k] = (UINT8)(a[k] = (UINT8)(cur[i + k] + ((a[k] + prev[i + k]) >> 1)));
}

template <UINT32 BPP>
void UnfilterPaeth(UINT8* __restrict cur, const UINT8* __restrict prev, UINT32 n) {
  int a[BPP], c[BPP];
  for (UINT32 k = 0; k < BPP; ++k) {
    c[k] = prev[k];
    a[k] = cur[k] = (UINT8)(cur[k] + prev[k]);
  }
  for (UINT32 i = BPP; i < n; i += BPP)
    for (UINT32 k = 0; k < BPP; ++k) {
      const int b = prev[i + k];
      a[k] = cur[i + k] = (UINT8)(cur[i + k] + Paeth(a[k], b, c[k]));
      c[k] = b;
    }
}

// Paeth for 3 and 4 bytes a pixel with a pixel's bytes as the lanes of one
// vector: the same steps as Paeth() on every lane at once.
typedef int V4 __attribute__((vector_size(16)));

inline V4 Lanes(const UINT8* p, UINT32 bytes) {
  return V4{p[0], p[1], p[2], bytes == 4 ? p[3] : 0};
}
inline V4 Abs(V4 v) { return (v ^ (v >> 31)) - (v >> 31); }
// m ? x : y for masks of all ones or all zeros.
inline V4 Pick(V4 m, V4 x, V4 y) { return (x & m) | (y & ~m); }

template <UINT32 BPP>
void UnfilterPaethLanes(UINT8* __restrict cur, const UINT8* __restrict prev, UINT32 n) {
  static_assert(BPP == 3 || BPP == 4, "one pixel to one vector");
  V4 c = Lanes(prev, BPP);
  V4 a = (Lanes(cur, BPP) + c) & 0xFF;
  for (UINT32 k = 0; k < BPP; ++k) cur[k] = (UINT8)a[k];
  for (UINT32 i = BPP; i < n; i += BPP) {
    const V4 b = Lanes(prev + i, BPP);
    V4 pa = b - c, pb = a - c;
    V4 pc = Abs(pa + pb);
    pa = Abs(pa);
    pb = Abs(pb);
    const V4 nearB = pb < pa;
    V4 p = Pick(nearB, b, a);
    pa = Pick(nearB, pb, pa);
    p = Pick(pc < pa, c, p);
    a = (Lanes(cur + i, BPP) + p) & 0xFF;
    for (UINT32 k = 0; k < BPP; ++k) cur[i + k] = (UINT8)a[k];
    c = b;
  }
}
template <>
void UnfilterPaeth<3>(UINT8* __restrict cur, const UINT8* __restrict prev, UINT32 n) {
  UnfilterPaethLanes<3>(cur, prev, n);
}
template <>
void UnfilterPaeth<4>(UINT8* __restrict cur, const UINT8* __restrict prev, UINT32 n) {
  UnfilterPaethLanes<4>(cur, prev, n);
}

typedef void (*SubFn)(UINT8*, UINT32);
typedef void (*PrevFn)(UINT8*, const UINT8*, UINT32);
struct UnfilterFns {
  SubFn sub;
  PrevFn average, paeth;
};
template <UINT32 BPP>
constexpr UnfilterFns kUnfilter = {UnfilterSub<BPP>, UnfilterAverage<BPP>, UnfilterPaeth<BPP>};

// The filter functions for `interval` bytes a pixel (1, 2, 3, 4, 6 or 8,
// what the colour types make).
const UnfilterFns& UnfilterFor(UINT32 interval) {
  switch (interval) {
    case 2:
      return kUnfilter<2>;
    case 3:
      return kUnfilter<3>;
    case 4:
      return kUnfilter<4>;
    case 6:
      return kUnfilter<6>;
    case 8:
      return kUnfilter<8>;
    default:
      return kUnfilter<1>;
  }
}

// Unfilter for a row that is not a whole number of pixels of `interval`
// bytes (no colour type makes one; kept so that any row is undone right).
bool UnfilterBytes(UINT8* cur, const UINT8* prev, UINT32 n, UINT32 interval) {
  const UINT32 k = interval < n ? interval : n;
  switch (cur[-1]) {
    case 0:
      return true;
    case 1:
      for (UINT32 i = k; i < n; ++i) cur[i] = (UINT8)(cur[i] + cur[i - interval]);
      return true;
    case 2:
      for (UINT32 i = 0; i < n; ++i) cur[i] = (UINT8)(cur[i] + prev[i]);
      return true;
    case 3:
      for (UINT32 i = 0; i < k; ++i) cur[i] = (UINT8)(cur[i] + (prev[i] >> 1));
      for (UINT32 i = k; i < n; ++i)
        cur[i] = (UINT8)(cur[i] + ((cur[i - interval] + prev[i]) >> 1));
      return true;
    case 4:
      for (UINT32 i = 0; i < k; ++i) cur[i] = (UINT8)(cur[i] + prev[i]);
      for (UINT32 i = k; i < n; ++i)
        cur[i] = (UINT8)(cur[i] + Paeth(cur[i - interval], prev[i], prev[i - interval]));
      return true;
    default:
      return false;
  }
}

// Undoes the filter of `cur` (filter byte at cur[-1]) with `prev` the row
// above; bytes before the row read as zero. False for an unknown filter.
bool Unfilter(UINT8* cur, const UINT8* prev, UINT32 n, UINT32 interval) {
  if (interval == 0 || n < interval || n % interval != 0 ||
      (interval != 1 && interval != 2 && interval != 3 && interval != 4 && interval != 6 &&
       interval != 8))
    return UnfilterBytes(cur, prev, n, interval);
  switch (cur[-1]) {
    case 0:
      return true;
    case 1:
      UnfilterFor(interval).sub(cur, n);
      return true;
    case 2:
      for (UINT32 i = 0; i < n; ++i) cur[i] = (UINT8)(cur[i] + prev[i]);
      return true;
    case 3:
      UnfilterFor(interval).average(cur, prev, n);
      return true;
    case 4:
      UnfilterFor(interval).paeth(cur, prev, n);
      return true;
    default:
      return false;
  }
}

// ---- Inflater input -------------------------------------------------------------------------

struct ChunkCursor {
  const UINT8* data;
  UINT32 length;
  UINT32 pos;  // the next IDAT chunk to hand out
};

bool IdatAt(const ChunkCursor& c, UINT32 pos, UINT32* chunkLength) {
  if (pos > c.length || c.length - pos < 12) return false;
  const UINT32 len = Be32(c.data + pos);
  if (len > c.length - pos - 12 || !IsType(c.data + pos + 4, "IDAT")) return false;
  *chunkLength = len;
  return true;
}

// Hands the inflater the data of the current IDAT chunk and moves on; the
// stream ends where the IDAT chunks end.
int NextIdat(void* parm, const uint8_t** ppData, uint32_t* pLength) {
  ChunkCursor* c = static_cast<ChunkCursor*>(parm);
  UINT32 len;
  if (!IdatAt(*c, c->pos, &len)) return 0;
  *ppData = c->data + c->pos + 8;
  *pLength = len;
  c->pos += len + 12;
  return 1;
}

// ---- Picture decode ------------------------------------------------------------------------

constexpr UINT64 kMaxBlock = 0x0FFFFFFF;  // the largest block the heap hands out

struct Adam7Pass {
  UINT32 colStart, colStep, rowStart, rowStep;
};
constexpr Adam7Pass kAdam7[7] = {{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                 {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};

class PictureDecoder {
 public:
  PictureDecoder(PNG_GLOBAL_HEADER_t& g, const PAINT_PARM_t& p, UINT8* pDst)
      : g_(g), p_(p), dst_(pDst) {}

  bool Run(ChunkCursor* cursor) {
    SetTransparency();
    const UINT64 rowBytes = RowBytes(g_, g_.nWidth);
    if (rowBytes == 0 || rowBytes > kMaxBlock) return false;
    rowBytes_ = (UINT32)rowBytes;
    const UINT64 rowAlloc = ((rowBytes + 3) / 4 + 2) * 4;
    const UINT64 mapBytes = ((UINT64)p_.dst_w + (UINT64)p_.dst_h) * sizeof(INT16);
    const UINT64 total = 2 * rowAlloc + mapBytes;
    if (total > kMaxBlock) return false;
    inflater_ = IFLT_New();
    if (inflater_ == nullptr) return false;
    IFLT_SetCB(inflater_, NextIdat, cursor);
    work_ = (UINT8*)MemAlloc((size_t)total);
    if (work_ == nullptr) return false;
    std::memset(work_, 0, (size_t)total);
    // Each row buffer: the filter byte at offset 7, the pixels 4-byte aligned
    // after it.
    rows_[0] = work_ + 8;
    rows_[1] = work_ + rowAlloc + 8;
    INT16* maps = (INT16*)(work_ + 2 * rowAlloc);
    Image_SetScaleMap(&p_, maps, &colMap_, &rowMap_);
    return g_.bInterlace ? Interlaced() : Sequential();
  }

  ~PictureDecoder() {
    MemFree(frame_);
    MemFree(work_);
    IFLT_Delete(inflater_);
  }

 private:
  void SetTransparency() {
    const UINT32 type = g_.nColorType >> 8;
    g_.nInterval = g_.nBitsPerPixel >= 8 ? g_.nBitsPerPixel / 8 : 1;
    if (type == 0 && g_.nRnsSize >= 2) g_.nRnsX = (INT32)Be16(g_.pRns);
    if (type == 2 && g_.nRnsSize >= 6) {
      g_.nRnsR = (INT32)Be16(g_.pRns);
      g_.nRnsG = (INT32)Be16(g_.pRns + 2);
      g_.nRnsB = (INT32)Be16(g_.pRns + 4);
    }
    if (type != 3) g_.nRnsSize = 0;  // per-index alpha only for palettes
  }

  // Whether every index of a row of `pixels` palette indices lies inside
  // the palette; always so when the palette covers every index the depth
  // can hold, and for other colour types.
  bool IndicesInPalette(const UINT8* row, UINT32 pixels) const {
    const UINT32 depth = g_.nColorType & 0xFF;
    if ((g_.nColorType >> 8) != 3 || g_.nPalletteSize >= (1u << depth)) return true;
    for (UINT32 x = 0; x < pixels; ++x)
      if ((depth == 8 ? row[x] : Bits(row, x, depth)) >= g_.nPalletteSize) return false;
    return true;
  }

  // Inflates the next row of n bytes (after its filter byte) holding
  // `pixels` pixels into rows_[0] and unfilters it against rows_[1]; false
  // for a damaged stream or an index past the palette.
  bool NextRow(UINT32 n, UINT32 pixels) {
    UINT8* cur = rows_[0];
    IFLT_SetOutput(inflater_, cur - 1, n + 1);
    if (IFLT_Inflate(inflater_) != IFLT_OK) return false;
    if (!Unfilter(cur, rows_[1], n, g_.nInterval)) return false;
    if (!IndicesInPalette(cur, pixels)) return false;
    UINT8* t = rows_[0];
    rows_[0] = rows_[1];
    rows_[1] = t;  // the row just decoded is now the row above
    return true;
  }

  bool Sequential() {
    INT64 decoded = -1;  // source rows decoded so far - 1
    for (INT32 r = p_.dst_y; r < p_.dst_y + p_.dst_h; ++r) {
      while (decoded < rowMap_[r]) {
        if (!NextRow(rowBytes_, g_.nWidth)) return false;
        ++decoded;
      }
      PNG_BlendLine(g_, rows_[1], dst_, p_, colMap_, r);
    }
    return true;
  }

  bool Interlaced() {
    const UINT64 frameBytes = (UINT64)rowBytes_ * g_.nHeight;
    if (frameBytes > kMaxBlock) return false;
    frame_ = (UINT8*)MemAlloc((size_t)frameBytes);
    if (frame_ == nullptr) return false;
    std::memset(frame_, 0, (size_t)frameBytes);
    const UINT32 bits = g_.nBitsPerPixel;
    for (const Adam7Pass& pass : kAdam7) {
      if (g_.nWidth <= pass.colStart || g_.nHeight <= pass.rowStart) continue;
      const UINT32 cols = (g_.nWidth - pass.colStart + pass.colStep - 1) / pass.colStep;
      const UINT32 passRows = (g_.nHeight - pass.rowStart + pass.rowStep - 1) / pass.rowStep;
      const UINT32 n = (UINT32)RowBytes(g_, cols);
      std::memset(rows_[1], 0, n);  // each pass starts with no row above
      for (UINT32 j = 0; j < passRows; ++j) {
        if (!NextRow(n, cols)) return false;
        const UINT8* src = rows_[1];
        UINT8* line = frame_ + (UINT64)(pass.rowStart + j * pass.rowStep) * rowBytes_;
        if (bits < 8) {
          for (UINT32 i = 0; i < cols; ++i) {
            const UINT32 x = pass.colStart + i * pass.colStep;
            const UINT32 v = Bits(src, i, bits);
            const UINT32 bit = x * bits;
            line[bit >> 3] = (UINT8)(line[bit >> 3] | v << (8 - bits - (bit & 7)));
          }
        } else {
          Scatter(src, line, cols, pass.colStart, pass.colStep, bits / 8);
        }
      }
    }
    for (INT32 r = p_.dst_y; r < p_.dst_y + p_.dst_h; ++r)
      PNG_BlendLine(g_, frame_ + (UINT64)rowMap_[r] * rowBytes_, dst_, p_, colMap_, r);
    return true;
  }

  // Pixel i of a pass row of `cols` pixels to pixel colStart + i x colStep
  // of the frame's row, `bytes` bytes a pixel.
  template <UINT32 BYTES>
  static void ScatterT(const UINT8* src, UINT8* line, UINT32 cols, UINT32 colStart,
                       UINT32 colStep) {
    UINT8* out = line + (UINT64)colStart * BYTES;
    for (UINT32 i = 0; i < cols; ++i, src += BYTES, out += (UINT64)colStep * BYTES)
      std::memcpy(out, src, BYTES);
  }
  static void Scatter(const UINT8* src, UINT8* line, UINT32 cols, UINT32 colStart, UINT32 colStep,
                      UINT32 bytes) {
    switch (bytes) {
      case 1:
        return ScatterT<1>(src, line, cols, colStart, colStep);
      case 2:
        return ScatterT<2>(src, line, cols, colStart, colStep);
      case 3:
        return ScatterT<3>(src, line, cols, colStart, colStep);
      case 4:
        return ScatterT<4>(src, line, cols, colStart, colStep);
      case 6:
        return ScatterT<6>(src, line, cols, colStart, colStep);
      default:
        return ScatterT<8>(src, line, cols, colStart, colStep);
    }
  }

  PNG_GLOBAL_HEADER_t& g_;
  const PAINT_PARM_t& p_;
  UINT8* dst_;
  IFLT_HANDLE inflater_ = nullptr;
  UINT8* work_ = nullptr;
  UINT8* frame_ = nullptr;
  UINT8* rows_[2] = {nullptr, nullptr};
  INT16* colMap_ = nullptr;
  INT16* rowMap_ = nullptr;
  UINT32 rowBytes_ = 0;
};

}  // namespace

INT32 Image_PNG_GetInfo(const UINT8* pSrc, UINT32 length, INT32* pWidth, INT32* pHeight) {
  if (pSrc == nullptr || length <= 32) return 0;
  if (std::memcmp(pSrc, kSignature, 8) != 0 || Be32(pSrc + 8) != 13 || !IsType(pSrc + 12, "IHDR"))
    return 0;
  if (pWidth != nullptr) *pWidth = (INT32)Be32(pSrc + 16);
  if (pHeight != nullptr) *pHeight = (INT32)Be32(pSrc + 20);
  bool idat = false;
  UINT32 pos = kFirstChunk;
  while (pos <= length && length - pos >= 12) {
    const UINT32 len = Be32(pSrc + pos);
    if (len > length - pos - 12) return 0;
    if (IsType(pSrc + pos + 4, "IEND")) return idat ? 1 : 0;
    if (IsType(pSrc + pos + 4, "IDAT")) idat = true;
    pos += len + 12;
  }
  return idat && IsIendCutInItsCrc(pSrc, length, pos) ? 1 : 0;
}

IMAGE_ERROR_t Image_PNG_Decode(const UINT8* pSrc, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                               const PAINT_PARM_t* pPaint) {
  PNG_GLOBAL_HEADER_t g;
  std::memset(&g, 0, sizeof g);
  if (!GetGlobalHeader(pSrc, length, &g)) return IMAGE_ERR_CORRUPTED_DATA;
  g.eOutputType = kind;
  const int bpp = Image_DefaultBytesPerPixel(kind);
  if (pDst == nullptr ||
      !Image_PaintFitsPicture(pPaint, (INT32)g.nWidth, (INT32)g.nHeight, bpp > 0 ? bpp : 1))
    return IMAGE_ERR_INVALID_INPUT;
  if (!ChunksAreSound(pSrc, length, g.nColorType)) return IMAGE_ERR_CORRUPTED_DATA;
  bool decoded = false;
  UINT32 pos = kFirstChunk;
  while (pos <= length && length - pos >= 12) {
    const UINT32 len = Be32(pSrc + pos);
    if (len > length - pos - 12) return IMAGE_ERR_CORRUPTED_DATA;
    const UINT8* type = pSrc + pos + 4;
    if (IsType(type, "IEND")) return decoded ? IMAGE_NO_ERROR : IMAGE_ERR_CORRUPTED_DATA;
    if (IsType(type, "PLTE")) {
      g.pPalletee = pSrc + pos + 8;
      g.nPalletteSize = len / 3 > 256 ? 256 : len / 3;
    } else if (IsType(type, "tRNS")) {
      g.pRns = pSrc + pos + 8;
      g.nRnsSize = len;
    } else if (IsType(type, "IDAT") && !decoded) {
      ChunkCursor cursor{pSrc, length, pos};
      {
        PictureDecoder picture(g, *pPaint, pDst);
        if (!picture.Run(&cursor)) return IMAGE_ERR_CORRUPTED_DATA;
      }
      decoded = true;
      // Past the IDAT chunks the picture did not need.
      UINT32 idatLength;
      while (IdatAt(cursor, cursor.pos, &idatLength)) cursor.pos += idatLength + 12;
      pos = cursor.pos;
      continue;
    }
    pos += len + 12;
  }
  return decoded && IsIendCutInItsCrc(pSrc, length, pos) ? IMAGE_NO_ERROR
                                                         : IMAGE_ERR_CORRUPTED_DATA;
}
