// Pictures of the graphics core beyond plain drawing: the RLE and LZ
// bitmap streams (encoder and checked decoder, the format is described in
// WmGrpCore.h), copies and captures of frame buffers, bitmaps and composed
// screens, brightness of a GC area (drawn or only shown), pattern and
// checker fills, and the picture objects the screen effects move and fade.
//
// Every operation is integer arithmetic on whole pixels, so a picture
// repeats exactly on every machine.
//
// Relies on the core's GC records, targets and shows (GrpInternal.h), the
// screen manager's merged buffers, and the memory manager (platform heap).
#include <algorithm>
#include <cstring>
#include <vector>

#include "GrpInternal.h"
#include "MemMgr.h"

namespace grp {

namespace {

// A compressed bitmap's pBits starts with this header, a little-endian payload length that leaves
// out the four header bytes themselves.
constexpr INT32 kHeaderBytes = 4;
// An RLE control byte keeps the count minus one in its low seven bits, so 128 pixels is the
// largest count that fits.
constexpr INT32 kRleMaxCount = 128;
// A copy item is 16 bits: the low 12 hold the distance minus one (1 to 4096), the high 4 the
// length minus three (3 to 18). The three LZ limits follow from that split and can't be changed
// without changing the stored format.
constexpr INT32 kLzWindow = 4096;
// A copy costs two bytes, so a match shorter than three would save nothing over literals.
constexpr INT32 kLzMinMatch = 3;
constexpr INT32 kLzMaxMatch = 18;

// Nine-patch bitmaps count as raw here because their pixels are read uncompressed;
// WmGrpCompressBitmap excludes them with its own check.
bool RawUsable(const WmBitmap* bm) {
  return bm != nullptr && bm->pBits != nullptr && bm->rectW > 0 && bm->rectH > 0 &&
         (bm->bitsPerPixel == 16 || bm->bitsPerPixel == 32) &&
         (bm->compressType == COMPRESS_NONE || bm->compressType == COMPRESS_NINEPATCH);
}

// Rows are packed with no padding. The cast on the first factor makes the whole product size_t
// instead of INT32.
size_t PixelBytes(const WmBitmap* bm) {
  return (size_t)bm->rectW * bm->rectH * (bm->bitsPerPixel / 8);
}

// Overwrites bytes already in the vector, so it must hold at least at + 4 of them.
void PutU32(std::vector<UINT8>* out, size_t at, UINT32 v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = (UINT8)(v >> (8 * i));
}

// Reads byte by byte, so p needs no alignment and the result doesn't depend on the host's byte
// order. Four readable bytes are a precondition.
UINT32 GetU32(const UINT8* p) {
  return (UINT32)p[0] | (UINT32)p[1] << 8 | (UINT32)p[2] << 16 | (UINT32)p[3] << 24;
}

// The raw pixels as little-endian bytes (the stream's byte order).
std::vector<UINT8> RawBytes(const WmBitmap* bm) {
  const size_t n = (size_t)bm->rectW * bm->rectH;
  std::vector<UINT8> b;
  b.reserve(PixelBytes(bm));
  for (size_t i = 0; i < n; ++i) {
    if (bm->bitsPerPixel == 16) {
      const COLOR p = static_cast<const COLOR*>(bm->pBits)[i];
      b.push_back((UINT8)p);
      b.push_back((UINT8)(p >> 8));
    } else {
      const UINT32 p = static_cast<const UINT32*>(bm->pBits)[i];
      for (int k = 0; k < 4; ++k) b.push_back((UINT8)(p >> (8 * k)));
    }
  }
  return b;
}

// The inverse of RawBytes. It doesn't check b's size: b must hold PixelBytes(bm) bytes, which the
// decoders ensure by succeeding only at exactly that total.
void StoreRaw(const std::vector<UINT8>& b, WmBitmap* bm) {
  const size_t n = (size_t)bm->rectW * bm->rectH;
  for (size_t i = 0; i < n; ++i) {
    if (bm->bitsPerPixel == 16)
      static_cast<COLOR*>(bm->pBits)[i] = (COLOR)(b[2 * i] | b[2 * i + 1] << 8);
    else
      static_cast<UINT32*>(bm->pBits)[i] = GetU32(&b[4 * i]);
  }
}

// Works on whole pixels of px bytes. A control byte with the top bit set means one pixel repeated,
// without it a stretch of literal pixels. The pixels A A A B C C become 0x82 A, 0x00 B, 0x81 C: a
// run of three, one literal, a run of two. At 16 bits that is 9 bytes in place of 12.
void EncodeRle(const std::vector<UINT8>& raw, INT32 px, std::vector<UINT8>* out) {
  const size_t n = raw.size() / px;
  auto same = [&](size_t a, size_t b) { return std::memcmp(&raw[a * px], &raw[b * px], px) == 0; };
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < kRleMaxCount && same(i, i + run)) ++run;
    if (run >= 2) {
      out->push_back((UINT8)(0x80 | (run - 1)));
      out->insert(out->end(), raw.begin() + i * px, raw.begin() + (i + 1) * px);
      i += run;
      continue;
    }
    // Literals up to the next pair of equal pixels.
    size_t lit = 1;
    // Stops in front of an equal pair so that the next pass can code it as a run. The last pixel
    // has no right neighbour, so the bound is tested before same() to avoid reading past the end.
    while (i + lit < n && lit < kRleMaxCount && !(i + lit + 1 < n && same(i + lit, i + lit + 1)))
      ++lit;
    out->push_back((UINT8)(lit - 1));
    out->insert(out->end(), raw.begin() + i * px, raw.begin() + (i + lit) * px);
    i += lit;
  }
}

// Appends to out, which starts empty, and succeeds only when the payload fills exactly total
// bytes. A stream that ends early, runs over or is cut inside an item returns false, possibly with
// part of the picture already in out.
bool DecodeRle(const UINT8* p, size_t len, INT32 px, std::vector<UINT8>* out, size_t total) {
  size_t pos = 0;
  while (pos < len) {
    const UINT8 c = p[pos++];
    const size_t count = (size_t)(c & 0x7F) + 1;
    // Tested before anything is appended, so out never grows past total, whatever count the stream
    // claims.
    if (out->size() + count * px > total) return false;
    if (c & 0x80) {
      if (pos + px > len) return false;
      for (size_t k = 0; k < count; ++k) out->insert(out->end(), p + pos, p + pos + px);
      pos += px;
    } else {
      if (pos + count * px > len) return false;
      out->insert(out->end(), p + pos, p + pos + count * px);
      pos += count * px;
    }
  }
  return out->size() == total;
}

// Greedy coder over bytes, not pixels. Items come in groups of up to eight behind a flag byte,
// lowest bit first; a set bit marks a two-byte copy, a clear one a literal. Seven equal bytes A
// give 02 A 00 30: flag bit 1 set, the literal A, then v = 0x3000, which is length 6 at distance
// 1.
void EncodeLz(const std::vector<UINT8>& raw, std::vector<UINT8>* out) {
  const size_t n = raw.size();
  // Hash chains over three-byte prefixes, searched newest first.
  constexpr UINT32 kHashSize = 1u << 13;
  // Bounds the work per position on repetitive data, at the price of sometimes missing a longer
  // match further down the chain.
  constexpr int kChainMax = 64;
  // head holds the newest position for each hash and prev links a position to the one before it
  // with the same hash; -1 ends a chain.
  std::vector<INT32> head(kHashSize, -1), prev(n, -1);
  // Reads three bytes from i, so callers must make sure that i + 2 is inside raw. Collisions do no
  // harm, because the search compares the actual bytes.
  auto hash = [&](size_t i) {
    return ((UINT32)raw[i] << 5 ^ (UINT32)raw[i + 1] << 2 ^ (UINT32)raw[i + 2] * 2654435761u) &
           (kHashSize - 1);
  };
  auto insert = [&](size_t i) {
    if (i + 2 >= n) return;
    const UINT32 h = hash(i);
    prev[i] = head[h];
    head[h] = (INT32)i;
  };
  size_t i = 0;
  // An index rather than a pointer, since out may reallocate while the group's items are appended.
  size_t flagAt = 0;
  // Starting at 8 makes the first item open a group. A flag byte is written only when an item is
  // about to follow, which DecodeLz relies on when it rejects a trailing one.
  int bit = 8;
  while (i < n) {
    if (bit == 8) {
      flagAt = out->size();
      out->push_back(0);
      bit = 0;
    }
    size_t bestLen = 0, bestOff = 0;
    if (i + kLzMinMatch <= n) {
      INT32 cand = head[hash(i)];
      // Positions only get older along a chain, so the first one outside the window ends the
      // search.
      for (int chain = 0; cand >= 0 && chain < kChainMax; ++chain, cand = prev[cand]) {
        const size_t off = i - (size_t)cand;
        if (off > (size_t)kLzWindow) break;
        size_t l = 0;
        while (l < (size_t)kLzMaxMatch && i + l < n && raw[cand + l] == raw[i + l]) ++l;
        // The strict comparison keeps the nearest of equally long matches.
        if (l > bestLen) {
          bestLen = l;
          bestOff = off;
        }
      }
    }
    if (bestLen >= (size_t)kLzMinMatch) {
      // Length 18 at distance 4096 gives 15 << 12 | 4095 = 0xFFFF, so the largest item just fills
      // the 16 bits.
      const UINT32 v = (UINT32)(bestLen - kLzMinMatch) << 12 | (UINT32)(bestOff - 1);
      (*out)[flagAt] |= (UINT8)(1u << bit);
      out->push_back((UINT8)v);
      out->push_back((UINT8)(v >> 8));
      // Positions inside the match are entered too, so later matches can begin in the middle of
      // this one.
      for (size_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      out->push_back(raw[i]);
      insert(i);
      ++i;
    }
    ++bit;
  }
}

// Mirrors EncodeLz under the same contract as DecodeRle: true only when exactly total bytes come
// out. The last group may hold fewer than eight items; the end of the payload closes it.
bool DecodeLz(const UINT8* p, size_t len, std::vector<UINT8>* out, size_t total) {
  size_t pos = 0;
  while (pos < len) {
    const UINT8 flags = p[pos++];
    if (pos == len) return false;  // a flag byte heads at least one item
    for (int bit = 0; bit < 8 && pos < len; ++bit) {
      if (out->size() >= total) return false;  // payload beyond the picture
      if (flags & (1u << bit)) {
        if (pos + 2 > len) return false;
        const UINT32 v = (UINT32)p[pos] | (UINT32)p[pos + 1] << 8;
        pos += 2;
        const size_t off = (v & 0x0FFF) + 1, l = (v >> 12) + kLzMinMatch;
        // A distance larger than what has been decoded would reach before the start of the
        // picture, and a length past total would overfill it.
        if (off > out->size() || out->size() + l > total) return false;
        const size_t from = out->size() - off;
        // Must go byte by byte: the distance may be shorter than the length, and the copy then
        // reads bytes it has just written. Distance 1 and length 6 repeat the last byte six times.
        for (size_t k = 0; k < l; ++k) out->push_back((*out)[from + k]);
      } else {
        out->push_back(p[pos++]);
      }
    }
  }
  return out->size() == total;
}

// The (x, y, w, h) part of a w0 x h0 area, clipped; false when empty.
bool ClipTo(INT32 w0, INT32 h0, INT32* x, INT32* y, INT32* w, INT32* h) {
  // Edges are computed before anything is stored, and the arguments are rewritten only on success.
  // With w0 = 10, x = -2 and w = 5 become x = 0 and w = 3.
  const INT32 x0 = std::max(*x, 0), y0 = std::max(*y, 0);
  const INT32 x1 = std::min(*x + *w, w0), y1 = std::min(*y + *h, h0);
  if (*w <= 0 || *h <= 0 || x1 <= x0 || y1 <= y0) return false;
  *x = x0;
  *y = y0;
  *w = x1 - x0;
  *h = y1 - y0;
  return true;
}

// 0..100 to 0..255 rounded to the nearest (the brightness table).
INT32 Table255(INT32 i) { return (i * 255 + 50) / 100; }

// Level runs from -100 (black) through 0 (unchanged) to 100 (nearly white); callers check the
// range. Negative levels scale a channel down, positive ones move it towards 255. Multiplying by 4
// and shifting by 10 divides by 256: a channel of 200 becomes 200 * 128 / 256 = 100 at level -50,
// and 200 + 27 = 227 at level 50.
UINT32 BrightRgb(UINT32 rgb, INT32 level) {
  UINT32 out = 0;
  for (int sh = 0; sh <= 16; sh += 8) {
    const INT32 c = (INT32)((rgb >> sh) & 0xFF);
    const INT32 v = level < 0 ? (c * Table255(100 + level) * 4) >> 10
                              : c + ((Table255(level) * (255 - c) * 4) >> 10);
    out |= (UINT32)std::min(v, 255) << sh;
  }
  return out;
}

// Applies brightness to the buffer rectangle [x0, x1) x [y0, y1) of t.
void BrightenBuffer(const Target& t, INT32 x0, INT32 y0, INT32 x1, INT32 y1, INT32 level) {
  for (INT32 r = y0; r < y1; ++r)
    for (INT32 c = x0; c < x1; ++c) {
      // The stride counts pixels, so the same index serves both formats once the pointer is cast.
      const size_t at = (size_t)r * t.stride + c;
      if (t.format == GRP_COLOR_FORMAT_ARGB8888) {
        UINT32& p = reinterpret_cast<UINT32*>(t.pixels)[at];
        // Only the colour changes; the alpha byte is kept.
        p = (p & 0xFF000000u) | BrightRgb(p & 0xFFFFFF, level);
      } else {
        COLOR& p = reinterpret_cast<COLOR*>(t.pixels)[at];
        p = Pack565(BrightRgb(Expand565(p), level));
      }
    }
}

// The GC-relative rectangle within the target's clip, in buffer coordinates.
bool BufferArea(const Target& t, INT32 x, INT32 y, INT32 w, INT32 h, INT32* x0, INT32* y0,
                INT32* x1, INT32* y1) {
  *x0 = std::max(t.ox + x, t.cx0);
  *y0 = std::max(t.oy + y, t.cy0);
  *x1 = std::min(t.ox + x + w, t.cx1);
  *y1 = std::min(t.oy + y + h, t.cy1);
  // The outputs are written even when this is false, and are then not a usable area. On true they
  // are half-open, with x1 and y1 just outside.
  return w > 0 && h > 0 && *x1 > *x0 && *y1 > *y0;
}

// Picture objects.
struct GrpObj {
  bool used;
  INT32 alpha;
  INT32 x, y;
  // Borrowed: neither copied nor freed here, so the caller must keep the bitmap alive for as long
  // as the object may be drawn.
  const WmBitmap* bm;
  UINT32 seq;  // creation order
};
// A handle is an index into this table, and a freed slot is given out again, so a handle must not
// be used after its object is deleted.
GrpObj gObjs[WM_GRP_OBJ_COUNT_MAX];
UINT32 gObjSeq = 0;

// The range is tested before the slot is read, so -1 and other bad handles simply yield null.
GrpObj* Obj(HGRPOBJ h) {
  return h >= 0 && h < WM_GRP_OBJ_COUNT_MAX && gObjs[h].used ? &gObjs[h] : nullptr;
}

}  // namespace

// Returns a new raw bitmap that the caller must free, or null for a bitmap that isn't RLE or LZ, a
// damaged stream or a failed allocation.
WmBitmap* DecodeBitmap(const WmBitmap* bm) {
  if (bm == nullptr || bm->pBits == nullptr || bm->rectW <= 0 || bm->rectH <= 0 ||
      (bm->bitsPerPixel != 16 && bm->bitsPerPixel != 32) ||
      (bm->compressType != COMPRESS_RLE && bm->compressType != COMPRESS_LZ))
    return nullptr;
  const UINT8* p = static_cast<const UINT8*>(bm->pBits);
  // The decoders take this length as the end of their input and check each item against it.
  const size_t len = GetU32(p);
  const size_t total = PixelBytes(bm);
  // Neither coding makes more than 128 bytes of one (a run of 128 pixels
  // from a count and a pixel; a copy of 18 from two bytes): a record that
  // claims a larger picture is damaged, refused before the heap is asked.
  if (total / 128 > len) {
    SysDebugPrintf(GRP_CODE, "WmGrpDecompressBitmap: %dx%d claimed of a %u-byte stream\n",
                   (int)bm->rectW, (int)bm->rectH, (unsigned)len);
    return nullptr;
  }
  // The picture's own block before the decode buffer, so that the buffer is
  // never sized beyond what the heap could give.
  WmBitmap* out = NewBitmap(bm->rectW, bm->rectH, bm->bitsPerPixel, __FILE__, __LINE__);
  if (out == nullptr) return nullptr;
  std::vector<UINT8> raw;
  // Since the decoders never exceed total, this one reservation means the vector doesn't
  // reallocate while decoding.
  raw.reserve(total);
  const bool ok = bm->compressType == COMPRESS_RLE
                      ? DecodeRle(p + kHeaderBytes, len, bm->bitsPerPixel / 8, &raw, total)
                      : DecodeLz(p + kHeaderBytes, len, &raw, total);
  if (!ok) {
    SysDebugPrintf(GRP_CODE, "WmGrpDecompressBitmap: damaged %s stream (%dx%d)\n",
                   bm->compressType == COMPRESS_RLE ? "RLE" : "LZ", (int)bm->rectW, (int)bm->rectH);
    MemFree(out);
    return nullptr;
  }
  // The stream carries pixels only, so the chroma key and replacement colours have to come from
  // the source record.
  out->bUseChromakey = bm->bUseChromakey;
  out->colorChromakey = bm->colorChromakey;
  out->bUseReplacement = bm->bUseReplacement;
  out->colorReplacement = bm->colorReplacement;
  StoreRaw(raw, out);
  return out;
}

// Frees every slot and restarts the creation order, which ends all handles. The bitmaps they
// pointed to are left to their owners.
void EndPictureObjects() {
  for (GrpObj& o : gObjs) o = GrpObj{};
  gObjSeq = 0;
}

}  // namespace grp

using namespace grp;

// ---- Compressed bitmaps ------------------------------------------------------------------
WmBitmap* WmGrpCompressBitmap(const WmBitmap* pBitmap, WmCompressType type) {
  // Only plain raw bitmaps are accepted: compressed ones and nine-patches return null. The result
  // is a separate block, and the source stays unchanged.
  if (!RawUsable(pBitmap) || pBitmap->compressType != COMPRESS_NONE ||
      (type != COMPRESS_RLE && type != COMPRESS_LZ))
    return nullptr;
  const std::vector<UINT8> raw = RawBytes(pBitmap);
  // Room for the length is set aside first and filled in by PutU32 once the payload size is known.
  std::vector<UINT8> stream(kHeaderBytes, 0);
  if (type == COMPRESS_RLE)
    EncodeRle(raw, pBitmap->bitsPerPixel / 8, &stream);
  else
    EncodeLz(raw, &stream);
  PutU32(&stream, 0, (UINT32)(stream.size() - kHeaderBytes));
  // Record and stream share one block, so they are released together.
  WmBitmap* out = static_cast<WmBitmap*>(
      MemAllocTraceEx(HEAP_APP, sizeof(WmBitmap) + stream.size(), __FILE__, __LINE__));
  if (out == nullptr) return nullptr;
  *out = *pBitmap;
  // The struct copy brought the source's type, compression and pixel pointer along, so these must
  // be set after it; otherwise the new record would still point at the source's pixels.
  out->type = WM_BITMAP_ALLOC_BY_USER;
  out->compressType = type;
  out->pBits = reinterpret_cast<UINT8*>(out) + sizeof(WmBitmap);
  std::memcpy(out->pBits, stream.data(), stream.size());
  return out;
}

// A raw bitmap is copied rather than returned as it is, so a non-null result is always a new
// bitmap for the caller to free.
WmBitmap* WmGrpDecompressBitmap(const WmBitmap* pBitmap) {
  if (pBitmap == nullptr) return nullptr;
  if (pBitmap->compressType == COMPRESS_RLE || pBitmap->compressType == COMPRESS_LZ)
    return DecodeBitmap(pBitmap);
  if (!RawUsable(pBitmap)) return nullptr;
  return WmCaptureBitmapOnBitmapEx(pBitmap, 0, 0, pBitmap->rectW, pBitmap->rectH);
}

// Gives header plus payload, without the WmBitmap record; 0 means the bitmap isn't compressed.
INT32 WmGrpGetCompressedSize(const WmBitmap* pBitmap) {
  if (pBitmap == nullptr || pBitmap->pBits == nullptr ||
      (pBitmap->compressType != COMPRESS_RLE && pBitmap->compressType != COMPRESS_LZ))
    return 0;
  return (INT32)GetU32(static_cast<const UINT8*>(pBitmap->pBits)) + kHeaderBytes;
}

// ---- Copies and captures -------------------------------------------------------------------
COLOR* _WmGrpGetBitmapEx(INT32 x, INT32 y, INT32 w, INT32 h, const COLOR* pFrmbuf, INT32 fbW,
                         INT32 fbH, const char* file, int line) {
  // Returns a full w x h block even when the area sticks out of the frame buffer; the outside part
  // is zero. Only an area with no overlap gives null. File and line are passed on to the
  // allocation trace.
  if (pFrmbuf == nullptr || fbW <= 0 || fbH <= 0 || w <= 0 || h <= 0) return nullptr;
  // Clipped copies, because the originals still set the output's size and row width. With x = -2
  // and w = 5, cx is 0 and cw is 3, so each row lands at output column cx - x = 2.
  INT32 cx = x, cy = y, cw = w, ch = h;
  if (!ClipTo(fbW, fbH, &cx, &cy, &cw, &ch)) return nullptr;
  const size_t bytes = (size_t)w * h * sizeof(COLOR);
  COLOR* out = static_cast<COLOR*>(MemAllocTraceEx(HEAP_APP, bytes, file, line));
  if (out == nullptr) return nullptr;
  std::memset(out, 0, bytes);
  for (INT32 r = 0; r < ch; ++r)
    std::memcpy(out + (size_t)(cy - y + r) * w + (cx - x), pFrmbuf + (size_t)(cy + r) * fbW + cx,
                (size_t)cw * sizeof(COLOR));
  return out;
}

WmBitmap* WmCaptureBitmapOnFrmbufEx(const COLOR* pFrmbuf, INT32 fbW, INT32 fbH, INT32 x, INT32 y,
                                    INT32 w, INT32 h) {
  // Unlike _WmGrpGetBitmapEx, the bitmap shrinks to the clipped area, so its size may be smaller
  // than asked for.
  if (pFrmbuf == nullptr || fbW <= 0 || fbH <= 0 || !ClipTo(fbW, fbH, &x, &y, &w, &h))
    return nullptr;
  WmBitmap* bm = NewBitmap(w, h, 16, __FILE__, __LINE__);
  if (bm == nullptr) return nullptr;
  for (INT32 r = 0; r < h; ++r)
    std::memcpy(static_cast<COLOR*>(bm->pBits) + (size_t)r * w, pFrmbuf + (size_t)(y + r) * fbW + x,
                (size_t)w * sizeof(COLOR));
  return bm;
}

WmBitmap* WmCaptureBitmapOnBitmapEx(const WmBitmap* pBitmap, INT32 x, INT32 y, INT32 w, INT32 h) {
  if (pBitmap != nullptr &&
      (pBitmap->compressType == COMPRESS_RLE || pBitmap->compressType == COMPRESS_LZ)) {
    // A compressed stream has no direct access to a row, so the whole picture is decoded first,
    // even for a small cut-out.
    WmBitmap* raw = DecodeBitmap(pBitmap);
    if (raw == nullptr) return nullptr;
    WmBitmap* out = WmCaptureBitmapOnBitmapEx(raw, x, y, w, h);
    // The temporary picture is freed whether or not the capture succeeded.
    _WmFreeBitmap(raw);
    return out;
  }
  if (!RawUsable(pBitmap) || !ClipTo(pBitmap->rectW, pBitmap->rectH, &x, &y, &w, &h))
    return nullptr;
  WmBitmap* bm = NewBitmap(w, h, pBitmap->bitsPerPixel, __FILE__, __LINE__);
  if (bm == nullptr) return nullptr;
  bm->bUseChromakey = pBitmap->bUseChromakey;
  bm->colorChromakey = pBitmap->colorChromakey;
  bm->bUseReplacement = pBitmap->bUseReplacement;
  bm->colorReplacement = pBitmap->colorReplacement;
  // Copying by bytes per pixel lets one loop serve both depths.
  const size_t px = pBitmap->bitsPerPixel / 8;
  for (INT32 r = 0; r < h; ++r)
    std::memcpy(
        static_cast<UINT8*>(bm->pBits) + (size_t)r * w * px,
        static_cast<const UINT8*>(pBitmap->pBits) + ((size_t)(y + r) * pBitmap->rectW + x) * px,
        (size_t)w * px);
  return bm;
}

WmBitmap* WmCaptureScreenEx(WmScreen screen, INT32 x, INT32 y, INT32 w, INT32 h) {
  if (!Started() || !ValidScreen(screen)) return nullptr;
  const INT32 sw = gScreens[screen].w, sh = gScreens[screen].h;
  // Clipping comes first, so an empty area returns before any surface is synced or merged.
  if (!ClipTo(sw, sh, &x, &y, &w, &h)) return nullptr;
  const INT32 scn = ScnScreenOf(screen);
  HSurface list[SCN_MGR_SURFACE_MAX];
  const INT32 count = _ScnMgrGetCurrentSurfaceList(scn, list, SCN_MGR_SURFACE_MAX);
  // Every GC's pixels as they are now.
  for (INT32 i = 0; i < count; ++i) SyncSurfaceInput(Gc(ScnOwner(list[i])));
  // The merge buffer covers the whole screen however small the area is; the requested part is cut
  // out afterwards.
  const size_t bytes = (size_t)sw * sh * sizeof(COLOR);
  COLOR* merged = static_cast<COLOR*>(MemAllocTraceEx(HEAP_APP, bytes, __FILE__, __LINE__));
  if (merged == nullptr) return nullptr;
  std::memset(merged, 0, bytes);
  // The list is top first; the merge wants the bottom first.
  std::reverse(list, list + count);
  WmBitmap* bm = nullptr;
  if (ScnMgrGetMergedCurrentBufferWithScreenList(scn, count, list, merged))
    bm = WmCaptureBitmapOnFrmbufEx(merged, sw, sh, x, y, w, h);
  // Reached on both paths: if the merge failed, bm is still null and only the buffer is released.
  MemFree(merged);
  return bm;
}

// ---- Brightness, patterns, checkers ------------------------------------------------------
UINT32 WmGrpGetRGB32ByBrightness(UINT32 rgb, INT32 level) {
  // An out-of-range level leaves the colour as it is, except that bits above the low 24 are
  // dropped.
  if (level < -100 || level > 100) return rgb & 0xFFFFFF;
  return grp::BrightRgb(rgb & 0xFFFFFF, level);
}

// Changes the GC's pixels for good, so repeated calls add up. An area that is clipped away
// entirely still counts as success; FALSE means a bad GC or level.
BOOL WmDrawBrightnessRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, INT32 level) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || level < -100 || level > 100) return FALSE;
  Target t;
  INT32 x0, y0, x1, y1;
  if (!GetTarget(gc, &t) || !BufferArea(t, x, y, w, h, &x0, &y0, &x1, &y1)) return TRUE;
  BrightenBuffer(t, x0, y0, x1, y1, level);
  return TRUE;
}

// Brightens only what is shown: the drawn pixels are saved, changed, shown and restored. The level
// scale differs from WmDrawBrightnessRect: 50 is neutral, and (level - 50) * 2 maps 0 to -100 and
// 75 to 50.
BOOL WmShowBrightness(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, INT32 level) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || level < 0 || level > 100) return FALSE;
  Target t;
  INT32 x0, y0, x1, y1;
  // With nothing to brighten, the area is still shown as it is.
  if (!GetTarget(gc, &t) || !BufferArea(t, x, y, w, h, &x0, &y0, &x1, &y1))
    return __WmShowGCRectArea(hGC, x, y, w, h);
  // Keep the pixels, show them changed, put them back.
  const size_t px = t.format == GRP_COLOR_FORMAT_ARGB8888 ? 4 : 2;
  const size_t rowBytes = (size_t)(x1 - x0) * px;
  std::vector<UINT8> saved((size_t)(y1 - y0) * rowBytes);
  for (INT32 r = y0; r < y1; ++r)
    std::memcpy(&saved[(size_t)(r - y0) * rowBytes], t.pixels + ((size_t)r * t.stride + x0) * px,
                rowBytes);
  BrightenBuffer(t, x0, y0, x1, y1, (level - 50) * 2);
  // The result is held back so that the pixels are restored even when the show fails.
  const BOOL shown = __WmShowGCRectArea(hGC, x, y, w, h);
  for (INT32 r = y0; r < y1; ++r)
    std::memcpy(t.pixels + ((size_t)r * t.stride + x0) * px, &saved[(size_t)(r - y0) * rowBytes],
                rowBytes);
  // Must follow the restore, so that the sync sees the original pixels and not the brightened
  // ones. A memory GC is synced itself, any other through the owner of its surface.
  SyncSurfaceInput(gc->bMemGC ? gc : Gc(ScnOwner(gc->hSurface)));
  return shown;
}

// pPattern must hold eight bytes, one per row, with the top bit leftmost. Clear bits leave the
// pixels below untouched. The byte 0x81 paints columns 0 and 7, then 8 and 15, and so on.
BOOL WmDrawPatternFilledRect(HGC hGC, COLOR color, const UINT8* pPattern, INT32 x, INT32 y, INT32 w,
                             INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || pPattern == nullptr) return FALSE;
  Target t;
  INT32 x0, y0, x1, y1;
  if (!GetTarget(gc, &t) || !BufferArea(t, x, y, w, h, &x0, &y0, &x1, &y1)) return TRUE;
  const UINT32 rgb = Expand565(color);
  // Anchored at the unclipped corner, so clipping cuts the pattern off without shifting it.
  // Clipping never moves x0 or y0 below the anchor, so the differences stay non-negative.
  const INT32 ax = t.ox + x, ay = t.oy + y;  // the pattern's anchor in the buffer
  for (INT32 r = y0; r < y1; ++r) {
    const UINT8 bits = pPattern[(r - ay) & 7];
    for (INT32 c = x0; c < x1; ++c)
      if (bits & (0x80u >> ((c - ax) & 7))) Plot(t, c, r, rgb, gc->attrib.fgOpacityLevel, ROP_COPY);
  }
  return TRUE;
}

// Parity is counted from the GC's origin and not from the rectangle, so neighbouring rectangles
// join without a seam. Pixels (1,0) and (0,1) are painted, (0,0) and (1,1) are left alone.
BOOL WmDrawCheckerFilledRect(HGC hGC, COLOR color, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  Target t;
  INT32 x0, y0, x1, y1;
  if (!GetTarget(gc, &t) || !BufferArea(t, x, y, w, h, &x0, &y0, &x1, &y1)) return TRUE;
  const UINT32 rgb = Expand565(color);
  for (INT32 r = y0; r < y1; ++r)
    for (INT32 c = x0; c < x1; ++c)
      if (((c - t.ox) ^ (r - t.oy)) & 1) Plot(t, c, r, rgb, gc->attrib.fgOpacityLevel, ROP_COPY);
  return TRUE;
}

// The same checker as WmDrawCheckerFilledRect, but plotted at a fixed 255 instead of the GC's
// foreground opacity.
BOOL WmSetGCCheckPatternFillRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h, COLOR color) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  Target t;
  INT32 x0, y0, x1, y1;
  if (!GetTarget(gc, &t) || !BufferArea(t, x, y, w, h, &x0, &y0, &x1, &y1)) return TRUE;
  const UINT32 rgb = Expand565(color);
  for (INT32 r = y0; r < y1; ++r)
    for (INT32 c = x0; c < x1; ++c)
      if (((c - t.ox) ^ (r - t.oy)) & 1) Plot(t, c, r, rgb, 255, ROP_COPY);
  return TRUE;
}

// ---- Picture objects ----------------------------------------------------------------------
HGRPOBJ WmGrpObjNewBitmapObj(INT32 alpha, INT32 x, INT32 y, const WmBitmap* pBitmap) {
  // Alpha must already be within 0 to 255; it is refused, not clamped. The first free slot is
  // taken, and -1 reports bad arguments or a full table.
  if (pBitmap == nullptr || alpha < 0 || alpha > 255) return -1;
  for (HGRPOBJ h = 0; h < WM_GRP_OBJ_COUNT_MAX; ++h)
    if (!gObjs[h].used) {
      // The rising sequence number makes a newer object draw over older ones, even when it reuses
      // a lower slot.
      gObjs[h] = GrpObj{true, alpha, x, y, pBitmap, ++gObjSeq};
      return h;
    }
  SysDebugPrintf(GRP_CODE, "WmGrpObjNewBitmapObj: the object table is full\n");
  return -1;
}

BOOL WmGrpObjMoveObj(HGRPOBJ hObj, INT32 dx, INT32 dy) {
  GrpObj* o = Obj(hObj);
  if (o == nullptr) return FALSE;
  o->x += dx;
  o->y += dy;
  return TRUE;
}

BOOL WmGrpObjSetObjPos(HGRPOBJ hObj, INT32 x, INT32 y) {
  GrpObj* o = Obj(hObj);
  if (o == nullptr) return FALSE;
  o->x = x;
  o->y = y;
  return TRUE;
}

BOOL WmGrpObjGetObjPos(HGRPOBJ hObj, INT32* pX, INT32* pY) {
  GrpObj* o = Obj(hObj);
  if (o == nullptr || pX == nullptr || pY == nullptr) return FALSE;
  *pX = o->x;
  *pY = o->y;
  return TRUE;
}

// Rejects values outside 0 to 255 and keeps the old alpha, whereas WmGrpObjFadeObj clamps.
BOOL WmGrpUtilityMgmtSetAlpha(HGRPOBJ hObj, INT32 alpha) {
  GrpObj* o = Obj(hObj);
  if (o == nullptr || alpha < 0 || alpha > 255) return FALSE;
  o->alpha = alpha;
  return TRUE;
}

INT32 WmGrpObjGetAlpha(HGRPOBJ hObj) {
  GrpObj* o = Obj(hObj);
  // -1 can't be mistaken for a stored alpha, since those stay within 0 to 255.
  return o != nullptr ? o->alpha : -1;
}

// TRUE only while the alpha really changes, so a caller can repeat the step until FALSE. From 250
// with delta 10 the first call stores 255 and the second returns FALSE, as an invalid handle does.
BOOL WmGrpObjFadeObj(HGRPOBJ hObj, INT32 delta) {
  GrpObj* o = Obj(hObj);
  if (o == nullptr) return FALSE;
  const INT32 next = std::clamp(o->alpha + delta, 0, 255);
  if (next == o->alpha) return FALSE;
  o->alpha = next;
  return TRUE;
}

BOOL WmGrpUtilityMgmtRedrawAll(HGC hGC) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return FALSE;
  std::vector<const GrpObj*> order;
  for (const GrpObj& o : gObjs)
    if (o.used) order.push_back(&o);
  // Slots are reused, so table order isn't creation order; sorting by seq draws the oldest first
  // and the newest on top.
  std::sort(order.begin(), order.end(),
            [](const GrpObj* a, const GrpObj* b) { return a->seq < b->seq; });
  // Each object's alpha is passed to WmDrawBitmap through the GC's foreground opacity, so the
  // caller's value is kept here and put back after the loop.
  const INT32 saved = gc->attrib.fgOpacityLevel;
  BOOL ok = TRUE;
  for (const GrpObj* o : order) {
    if (o->alpha == 0) continue;
    gc->attrib.fgOpacityLevel = o->alpha;
    // One failed draw doesn't stop the others; it only turns the final result to FALSE.
    if (!WmDrawBitmap(hGC, o->x, o->y, o->bm)) ok = FALSE;
  }
  gc->attrib.fgOpacityLevel = saved;
  return ok;
}

BOOL WmGrpObjDeleteObj(HGRPOBJ hObj) {
  GrpObj* o = Obj(hObj);
  if (o == nullptr) return FALSE;
  *o = GrpObj{};
  return TRUE;
}
