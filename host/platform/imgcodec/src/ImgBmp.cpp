// Image codec: the BMP reader. File header (14 bytes, "BM") and an
// information header of 12 (OS/2 core), 40, 52, 56, 108 or 124 bytes,
// little-endian; 1, 4 and 8 bits a pixel through a colour table, 16 and 32
// bits uncompressed (5-5-5 and X-8-8-8) or with bit-field masks, 24 bits
// B, G, R; rows padded to 4 bytes, bottom-up for a positive height and
// top-down for a negative one. Run-length compressed files are not read.
//
// Every offset and size comes from the file and is checked against the
// file's own length before a byte is read: a header, colour table or pixel
// array that does not fit, an index past the colour table, a mask that is
// not one run of bits, or a size beyond IMG_MAX_SIDE refuses the file.
//
// Relies on ImgInternal.h only.
#include <algorithm>

#include "ImgInternal.h"

namespace imgcodec {
namespace {

constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

uint32_t Le16(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// One channel of a bit-field mask: where it sits and its largest value.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
  bool Set(uint32_t m) {
    mask = m;
    shift = 0;
    max = 0;
    if (m == 0) return true;  // absent channel
    while (((m >> shift) & 1) == 0) ++shift;
    max = m >> shift;
    return (max & (max + 1)) == 0;  // one contiguous run of bits
  }
  uint32_t Get(uint32_t v, uint32_t absent) const {
    if (mask == 0) return absent;
    return (uint32_t)((((uint64_t)((v & mask) >> shift)) * 255 + max / 2) / max);
  }
};

struct Header {
  int64_t width = 0, height = 0;  // height positive; topDown tells the order
  bool topDown = false;
  uint32_t bpp = 0, compression = 0;
  uint32_t pixelOffset = 0;
  size_t paletteAt = 0;
  uint32_t paletteEntries = 0;
  uint32_t paletteStride = 4;
  Channel r, g, b, a;
};

UINT32 ParseHeader(const uint8_t* d, size_t n, Header* hd) {
  if (n < 14 + 12 || d[0] != 'B' || d[1] != 'M') return n < 26 ? IMG_ERR_CORRUPTED : IMG_ERR_FORMAT;
  hd->pixelOffset = Le32(d + 10);
  const uint32_t infoSize = Le32(d + 14);
  if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
      infoSize != 124)
    return IMG_ERR_CORRUPTED;
  if (14 + (size_t)infoSize > n) return IMG_ERR_CORRUPTED;
  const uint8_t* ih = d + 14;
  int64_t h;
  uint32_t planes;
  if (infoSize == 12) {
    hd->width = Le16(ih + 4);
    h = (int16_t)Le16(ih + 6);
    planes = Le16(ih + 8);
    hd->bpp = Le16(ih + 10);
    hd->paletteStride = 3;
  } else {
    hd->width = (int32_t)Le32(ih + 4);
    h = (int32_t)Le32(ih + 8);
    planes = Le16(ih + 12);
    hd->bpp = Le16(ih + 14);
    hd->compression = Le32(ih + 16);
    hd->paletteEntries = Le32(ih + 32);
  }
  if (planes != 1) return IMG_ERR_CORRUPTED;
  hd->topDown = h < 0;
  hd->height = h < 0 ? -h : h;
  if (hd->width < 1 || hd->height < 1) return IMG_ERR_CORRUPTED;
  if (hd->width > IMG_MAX_SIDE || hd->height > IMG_MAX_SIDE) return IMG_ERR_TOO_LARGE;
  switch (hd->bpp) {
    case 1:
    case 4:
    case 8:
    case 24:
      if (hd->compression != BI_RGB) return IMG_ERR_FORMAT;
      break;
    case 16:
    case 32:
      if (hd->compression != BI_RGB && hd->compression != BI_BITFIELDS &&
          hd->compression != BI_ALPHABITFIELDS)
        return IMG_ERR_FORMAT;
      break;
    default:
      return IMG_ERR_FORMAT;
  }
  size_t after = 14 + (size_t)infoSize;
  if (hd->compression == BI_BITFIELDS || hd->compression == BI_ALPHABITFIELDS) {
    // Masks inside a long header, or just after a 40-byte one.
    const size_t count = hd->compression == BI_ALPHABITFIELDS ? 4 : 3;
    const uint8_t* m = ih + 40;
    if (infoSize == 40) {
      if (after + 4 * count > n) return IMG_ERR_CORRUPTED;
      m = d + after;
      after += 4 * count;
    }
    const uint32_t am = infoSize >= 56 || (infoSize == 40 && count == 4) ? Le32(m + 12) : 0;
    if (!hd->r.Set(Le32(m)) || !hd->g.Set(Le32(m + 4)) || !hd->b.Set(Le32(m + 8)) || !hd->a.Set(am))
      return IMG_ERR_CORRUPTED;
    if (hd->r.mask == 0 && hd->g.mask == 0 && hd->b.mask == 0) return IMG_ERR_CORRUPTED;
  } else if (hd->bpp == 16) {
    hd->r.Set(0x7C00);
    hd->g.Set(0x03E0);
    hd->b.Set(0x001F);
  } else if (hd->bpp == 32) {
    hd->r.Set(0x00FF0000);
    hd->g.Set(0x0000FF00);
    hd->b.Set(0x000000FF);
  }
  if (hd->bpp <= 8) {
    const uint32_t full = 1u << hd->bpp;
    // A core header has no entry count: the table fills the room before
    // the pixels, at most a full table.
    if (infoSize == 12 && hd->pixelOffset > after)
      hd->paletteEntries = (uint32_t)std::min<size_t>(full, (hd->pixelOffset - after) / 3);
    if (hd->paletteEntries == 0) hd->paletteEntries = full;
    if (hd->paletteEntries > full) return IMG_ERR_CORRUPTED;
    hd->paletteAt = after;
    if (after + (size_t)hd->paletteEntries * hd->paletteStride > n) return IMG_ERR_CORRUPTED;
  }
  // The pixel array must lie wholly inside the file.
  const uint64_t stride = ((uint64_t)hd->width * hd->bpp + 31) / 32 * 4;
  if (hd->pixelOffset < 14 + infoSize || (uint64_t)hd->pixelOffset + stride * hd->height > n)
    return IMG_ERR_CORRUPTED;
  return 0;
}

}  // namespace

UINT32 BmpInfo(const uint8_t* data, size_t size, int32_t* w, int32_t* h) {
  Header hd;
  UINT32 err = ParseHeader(data, size, &hd);
  if (err != 0) return err;
  *w = (int32_t)hd.width;
  *h = (int32_t)hd.height;
  return 0;
}

UINT32 BmpDecode(const uint8_t* data, size_t size, Raster* out) {
  Header hd;
  UINT32 err = ParseHeader(data, size, &hd);
  if (err == 0) err = out->Allocate(hd.width, hd.height);
  if (err != 0) return err;
  const size_t stride = ((size_t)hd.width * hd.bpp + 31) / 32 * 4;
  for (int64_t row = 0; row < hd.height && err == 0; ++row) {
    const uint8_t* src = data + hd.pixelOffset + (size_t)row * stride;
    const int64_t y = hd.topDown ? row : hd.height - 1 - row;
    uint32_t* dst = out->px + (size_t)y * hd.width;
    for (int64_t x = 0; x < hd.width; ++x) {
      uint32_t p;
      if (hd.bpp <= 8) {
        const uint32_t perByte = 8 / hd.bpp;
        const uint32_t byte = src[x / perByte];
        const uint32_t shift = 8 - hd.bpp * (uint32_t)(x % perByte + 1);
        const uint32_t index = (byte >> shift) & ((1u << hd.bpp) - 1);
        if (index >= hd.paletteEntries) {
          err = IMG_ERR_CORRUPTED;
          break;
        }
        const uint8_t* e = data + hd.paletteAt + (size_t)index * hd.paletteStride;
        p = 0xFF000000u | (uint32_t)e[2] << 16 | (uint32_t)e[1] << 8 | e[0];
      } else if (hd.bpp == 24) {
        const uint8_t* e = src + 3 * x;
        p = 0xFF000000u | (uint32_t)e[2] << 16 | (uint32_t)e[1] << 8 | e[0];
      } else {
        const uint32_t v = hd.bpp == 16 ? Le16(src + 2 * x) : Le32(src + 4 * x);
        p = hd.a.Get(v, 0xFF) << 24 | hd.r.Get(v, 0) << 16 | hd.g.Get(v, 0) << 8 | hd.b.Get(v, 0);
      }
      dst[x] = p;
    }
  }
  if (err != 0) out->Allocate(0, 0);
  return err;
}

}  // namespace imgcodec
