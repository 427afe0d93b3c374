// The WBMP decoder of the image middleware (Image_WBMP.h).
#include "Image_WBMP.h"

#include <cstring>

#include "Image_Util.h"
#include "MemMgr.h"
#include "SysBase.h"

INT32 GetMultiByteInt(const UINT8** pp) {
  INT32 value = 0;
  const UINT8* p = *pp;
  UINT8 b;
  do {
    b = *p++;
    value = (INT32)(((UINT32)value << 7) | (b & 0x7F));
  } while (b & 0x80);
  *pp = p;
  return value;
}

INT32 GetMultiByteIntBounded(const UINT8** pp, const UINT8* end) {
  UINT32 value = 0;
  const UINT8* p = *pp;
  for (;;) {
    if (p >= end || value > (0x7FFFFFFFu >> 7)) return -1;
    const UINT8 b = *p++;
    value = value << 7 | (b & 0x7Fu);
    if (!(b & 0x80)) break;
  }
  *pp = p;
  return (INT32)value;
}

namespace {

struct WbmpHeader {
  INT32 width = 0;
  INT32 height = 0;
  UINT32 headerBytes = 0;
};

// Type byte 0, the fixed header field with its continuation bytes, width,
// height; false when the header does not fit in the data.
bool ReadHeader(const UINT8* data, UINT32 length, WbmpHeader* h) {
  if (data == nullptr || length < 1 || data[0] != 0) return false;
  const UINT8* p = data + 1;
  const UINT8* end = data + length;
  for (;;) {
    if (p >= end) return false;
    if (!(*p++ & 0x80)) break;
  }
  h->width = GetMultiByteIntBounded(&p, end);
  if (h->width < 0) return false;
  h->height = GetMultiByteIntBounded(&p, end);
  if (h->height < 0) return false;
  h->headerBytes = (UINT32)(p - data);
  return true;
}

inline UINT64 RowBytes(INT32 width) { return ((UINT64)width + 7) / 8; }

}  // namespace

INT32 Image_WBMP_GetInfo(const UINT8* pData, UINT32 length, INT32* pWidth, INT32* pHeight,
                         ANIMATION_INFO_t* pAni) {
  if (pWidth != nullptr) *pWidth = 0;
  if (pHeight != nullptr) *pHeight = 0;
  if (pData == nullptr || length < 1 || pData[0] != 0) return 0;
  WbmpHeader h;
  if (!ReadHeader(pData, length, &h)) return 1;
  if (pWidth != nullptr) *pWidth = h.width;
  if (pHeight != nullptr) *pHeight = h.height;
  if (pAni != nullptr) {
    const UINT64 picture = (UINT64)h.height * RowBytes(h.width);
    if ((UINT64)length != h.headerBytes + picture) {
      const UINT64 frames = (UINT64)length / (picture + 6);
      pAni->frames = (UINT16)(frames > 0xFFFF ? 0xFFFF : frames);
    } else {
      pAni->frames = 1;
    }
  }
  return 1;
}

IMAGE_ERROR_t Image_WBMP_Decode(const UINT8* pSrc, UINT32 length, UINT8* pDst, IMAGE_TYPE_t kind,
                                const PAINT_PARM_t* pPaint) {
  WbmpHeader h;
  if (!ReadHeader(pSrc, length, &h)) return IMAGE_ERR_CORRUPTED_DATA;
  const UINT64 rowBytes = RowBytes(h.width);
  if ((UINT64)length < h.headerBytes + (UINT64)h.height * rowBytes) return IMAGE_ERR_CORRUPTED_DATA;
  if (kind > IMAGE_TYPE_COLOR_ARGB) return IMAGE_ERR_NOT_SUPPORTED;
  const int bpp = Image_DefaultBytesPerPixel(kind);
  if (pDst == nullptr || !Image_PaintFitsPicture(pPaint, h.width, h.height, bpp))
    return IMAGE_ERR_INVALID_INPUT;
  const PAINT_PARM_t& p = *pPaint;
  INT16* buffer = (INT16*)MemAlloc(((size_t)p.dst_w + (size_t)p.dst_h) * sizeof(INT16));
  if (buffer == nullptr) return IMAGE_ERR_OUT_OF_MEMORY;
  INT16* colMap;
  INT16* rowMap;
  Image_SetScaleMap(&p, buffer, &colMap, &rowMap);

  // The two pixels a bit can give, in the caller's type, worked out once
  // (v is 255 for a set bit, 0 for a clear one).
  UINT8 pixels[2][4];
  for (UINT32 bit = 0; bit < 2; ++bit) {
    const UINT32 v = bit * 255;
    UINT8* px = pixels[bit];
    UINT16 pixel;
    switch (kind) {
      case IMAGE_TYPE_COLOR_444:
        pixel = (UINT16)((v >> 4) << 8 | (v >> 4) << 4 | (v >> 4));
        std::memcpy(px, &pixel, 2);
        break;
      case IMAGE_TYPE_COLOR_555:
        pixel = (UINT16)((v >> 3) << 10 | (v >> 3) << 5 | (v >> 3));
        std::memcpy(px, &pixel, 2);
        break;
      case IMAGE_TYPE_COLOR_565:
        pixel = (UINT16)((v >> 3) << 11 | (v >> 3) << 6 | (v >> 3));
        std::memcpy(px, &pixel, 2);
        break;
      case IMAGE_TYPE_COLOR_888:
        px[0] = px[1] = px[2] = (UINT8)v;
        break;
      default:
        px[0] = px[1] = px[2] = (UINT8)v;
        px[3] = 255;
        break;
    }
  }
  UINT16 pixel16[2];
  std::memcpy(&pixel16[0], pixels[0], 2);
  std::memcpy(&pixel16[1], pixels[1], 2);

  const UINT8* row = pSrc + h.headerBytes;
  INT32 sourceRow = 0;
  for (INT32 r = p.dst_y; r < p.dst_y + p.dst_h; ++r) {
    // Rows are only passed forward.
    while (sourceRow < rowMap[r]) {
      row += rowBytes;
      ++sourceRow;
    }
    UINT8* out = pDst + (INT64)r * p.dst_stride + (INT64)p.dst_x * bpp;
    if (bpp == 2) {
      for (INT32 c = p.dst_x; c < p.dst_x + p.dst_w; ++c, out += 2) {
        const INT32 x = colMap[c];
        std::memcpy(out, &pixel16[(row[x >> 3] >> (7 - (x & 7))) & 1], 2);
      }
    } else {
      for (INT32 c = p.dst_x; c < p.dst_x + p.dst_w; ++c, out += bpp) {
        const INT32 x = colMap[c];
        std::memcpy(out, pixels[(row[x >> 3] >> (7 - (x & 7))) & 1], (size_t)bpp);
      }
    }
  }
  MemFree(buffer);
  return IMAGE_NO_ERROR;
}
