// Image codec: a picture fitted into a box and encoded anew as a JPEG file
// in memory (ImgResizeFileEx, ImgCodec.h). The fitting is the decode of
// ImgDecodeFileEx; the encoding goes through the JPEG codec kit's encoder
// from 24-bit rows (transparent pixels lose their alpha: JPEG has none).
//
// Relies on the image codec's decode, the memory manager and the JPEG
// codec kit.
#include <cstring>

#include "ImgInternal.h"
#include "MemMgr.h"
#include "jpegcodec/JpegCodec.h"

namespace {

constexpr INT32 kDefaultQuality = 12;
constexpr UINT32 kJpegHeadRoom = 4096;  // headers and tables beyond the pixel bound

}  // namespace

BOOL ImgResizeFileEx(const char* path, UINT8** ppBuffer, UINT32* pLength, INT32 maxWidth,
                     INT32 maxHeight, INT32 quality, INT32) {
  if (!REQUIRE_TEXT(ppBuffer != nullptr && pLength != nullptr, "ppBuffer != NULL")) return FALSE;
  *ppBuffer = nullptr;
  *pLength = 0;
  if (quality <= 0 || quality > 16) quality = kDefaultQuality;
  ImgImage* img = nullptr;
  if (!ImgDecodeFileEx(path, &img, maxWidth, maxHeight)) return FALSE;
  const size_t pixels = (size_t)img->width * (size_t)img->height;
  auto* rgb = static_cast<uint8_t*>(MemAlloc(pixels * 3));
  if (rgb == nullptr) {
    ImgFreeImage(img);
    SysSetLastError(IMG_ERR_MEMORY);
    return FALSE;
  }
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t r, g, b;
    if (img->bitsPerPixel == 32) {
      const uint32_t p = static_cast<const uint32_t*>(img->pBits)[i];
      r = (uint8_t)(p >> 16);
      g = (uint8_t)(p >> 8);
      b = (uint8_t)p;
    } else {
      const uint16_t p = static_cast<const uint16_t*>(img->pBits)[i];
      r = (uint8_t)(((p >> 11) & 0x1F) * 255 / 31);
      g = (uint8_t)(((p >> 5) & 0x3F) * 255 / 63);
      b = (uint8_t)((p & 0x1F) * 255 / 31);
    }
    rgb[3 * i] = r;
    rgb[3 * i + 1] = g;
    rgb[3 * i + 2] = b;
  }
  JPEG_ENC_INPUT_T in{};
  in.pLuma = rgb;
  in.format = JPEG_ENC_IN_888;
  in.width = img->width;
  in.height = img->height;
  in.lumaStride = img->width * 3;
  in.quality = quality;
  ImgFreeImage(img);
  const UINT32 capacity = (UINT32)(pixels * 3) + kJpegHeadRoom;
  auto* out = static_cast<uint8_t*>(MemAlloc(capacity));
  if (out == nullptr) {
    MemFree(rgb);
    SysSetLastError(IMG_ERR_MEMORY);
    return FALSE;
  }
  uint32_t size = 0;
  const int result = JpegEncoder_Hantro_EX(&in, out, capacity, &size);
  MemFree(rgb);
  if (result != JPEG_OK || size == 0) {
    MemFree(out);
    SysSetLastError(IMG_ERR_CORRUPTED);
    return FALSE;
  }
  *ppBuffer = out;
  *pLength = size;
  return TRUE;
}
