// The image API's format detection, decode dispatch and JPEG encoding
// (Image_API.h). The raw copier is in Image_Draw.cpp.
#include "Image_API.h"

#include <cstring>

#include "Image_GIF.h"
#include "Image_JPEG.h"
#include "Image_PNG.h"
#include "Image_WBMP.h"
#include "SysBase.h"

int Image_DefaultBytesPerPixel(IMAGE_TYPE_t kind) {
  switch (kind) {
    case IMAGE_TYPE_COLOR_444:
    case IMAGE_TYPE_COLOR_555:
    case IMAGE_TYPE_COLOR_565:
    case IMAGE_TYPE_COLOR_YUV:
      return 2;
    case IMAGE_TYPE_COLOR_888:
      return 3;
    case IMAGE_TYPE_COLOR_ARGB:
      return 4;
    // Palette, planar and semiplanar types end up here; DefaultPaint turns the 0 into a refusal.
    default:
      return 0;
  }
}

Media_t Image_GetInfo(const UINT8* pSrc, UINT32 nLength, INT32* pWidth, INT32* pHeight,
                      ANIMATION_INFO_t* pAni) {
  if (!ASSERT_TEXT(pSrc != nullptr, "FALSE")) return MEDIA_UNKNOWN;
  // Set before the probes because the JPEG and PNG ones are not given pAni.
  if (pAni != nullptr) {
    pAni->frames = 1;
    pAni->loops = 1;
  }
  // The first decoder to accept the data decides the format, and those after it are not asked.
  if (Image_WBMP_GetInfo(pSrc, nLength, pWidth, pHeight, pAni)) return MEDIA_WBMP;
  if (Image_JPEG_GetInfo(pSrc, nLength, pWidth, pHeight, nullptr)) return MEDIA_JPEG;
  if (Image_PNG_GetInfo(pSrc, nLength, pWidth, pHeight)) return MEDIA_PNG;
  if (Image_GIF_GetInfo(pSrc, nLength, pWidth, pHeight, pAni)) return MEDIA_GIF;
  return MEDIA_UNKNOWN;
}

INT32 Image_GetInfo_EX(const UINT8* pSrc, UINT32 nLength, INT32* pWidth, INT32* pHeight,
                       ANIMATION_INFO_t* pAni, const IMAGE_STREAM_FUNC_T* img_stream_fn) {
  // Only JPEG is probed here, so the animation record gets one frame and one loop whether or not
  // the probe succeeds.
  if (pAni != nullptr) {
    pAni->frames = 1;
    pAni->loops = 1;
  }
  return Image_JPEG_GetInfo(pSrc, nLength, pWidth, pHeight, img_stream_fn) ? 1 : 0;
}

namespace {

// The whole picture at its own size into a buffer that starts at its first
// pixel; FALSE when the type has no default.
BOOL DefaultPaint(IMAGE_TYPE_t kind, INT32 width, INT32 height, PAINT_PARM_t* p) {
  const int bpp = Image_DefaultBytesPerPixel(kind);
  if (bpp == 0) return FALSE;
  // Clearing the record puts both rectangles at 0,0.
  std::memset(p, 0, sizeof *p);
  p->src_w = p->dst_w = (INT16)width;
  p->src_h = p->dst_h = (INT16)height;
  // The stride is in bytes. For 888 a width of 10922 gives 32766, the widest row that fits, while
  // 10923 gives 32769. The casts here do not check this, so both callers test the sizes before
  // they use the paint.
  p->dst_stride = (INT16)(bpp * width);
  return TRUE;
}

}  // namespace

IMAGE_ERROR_t Image_Decode(const UINT8* pSrc, UINT32 nLength, UINT8* pDst, IMAGE_TYPE_t kind,
                           const PAINT_PARM_t* pPaint, ULONG parms) {
  INT32 width = 0, height = 0;
  // Detection runs even when the caller supplies a paint, because the format also selects the
  // decoder.
  const Media_t format = Image_GetInfo(pSrc, nLength, &width, &height, nullptr);
  PAINT_PARM_t paint;
  if (pPaint == nullptr) {
    if (!DefaultPaint(kind, width, height, &paint)) return IMAGE_ERR_INVALID_FORMAT;
    // A picture whose row does not fit a paint's 16-bit fields has no default.
    if (width > 0x7FFF || height > 0x7FFF ||
        (INT64)Image_DefaultBytesPerPixel(kind) * width > 0x7FFF)
      return IMAGE_ERR_INVALID_INPUT;
    // The default paint lives on this stack frame and is valid only for the decoder call below.
    pPaint = &paint;
  }
  // parms goes to JPEG as a number and to GIF as a pointer, while PNG and WBMP do not receive it.
  // A caller must therefore know the picture's format before choosing its value.
  switch (format) {
    case MEDIA_JPEG:
      return Image_JPEG_Decode(pSrc, nLength, pDst, kind, pPaint, parms, 0, nullptr);
    case MEDIA_GIF:
      return Image_GIF_Decode(pSrc, nLength, pDst, kind, pPaint, (INT32*)parms);
    case MEDIA_PNG:
      return Image_PNG_Decode(pSrc, nLength, pDst, kind, pPaint);
    case MEDIA_WBMP:
      return Image_WBMP_Decode(pSrc, nLength, pDst, kind, pPaint);
    default:
      return IMAGE_ERR_INVALID_FORMAT;
  }
}

IMAGE_ERROR_t Image_Decode_EX(const UINT8* pSrc, UINT32 nLength, IMAGE_FORMAT_t format, UINT8* pDst,
                              IMAGE_TYPE_t kind, const PAINT_PARM_t* pPaint, ULONG parms,
                              const IMAGE_STREAM_FUNC_T* img_stream_fn) {
  // The caller names the format; nothing is detected here, and anything but JPEG is refused before
  // the data or the stream is touched.
  if (format != MEDIA_JPEG) return IMAGE_ERR_INVALID_FORMAT;
  PAINT_PARM_t paint;
  if (pPaint == nullptr) {
    INT32 width = 0, height = 0;
    // The default paint needs the picture's size, so the stream is handed to the JPEG code once
    // here and again for the decoding. With a caller's paint this first pass is left out.
    Image_JPEG_GetInfo(pSrc, nLength, &width, &height, img_stream_fn);
    if (!DefaultPaint(kind, width, height, &paint)) return IMAGE_ERR_INVALID_FORMAT;
    if (width > 0x7FFF || height > 0x7FFF ||
        (INT64)Image_DefaultBytesPerPixel(kind) * width > 0x7FFF)
      return IMAGE_ERR_INVALID_INPUT;
    pPaint = &paint;
  }
  return Image_JPEG_Decode(pSrc, nLength, pDst, kind, pPaint, parms, 0, img_stream_fn);
}

IMAGE_ERROR_t Image_Encode(UINT8* pData, IMAGE_TYPE_t kind, INT32 nWidth, INT32 nHeight,
                           IMAGE_FORMAT_t format, UINT32* pCompressedSize) {
  return Image_Encode_Ex(pData, kind, nWidth, nHeight, format, pCompressedSize, nullptr);
}

IMAGE_ERROR_t Image_Encode_Ex(UINT8* pData, IMAGE_TYPE_t kind, INT32 nWidth, INT32 nHeight,
                              IMAGE_FORMAT_t format, UINT32* pCompressedSize,
                              const IMAGE_STREAM_FUNC_T* img_stream_fn) {
  // Cleared before the format test, so a refused call reports a size of 0 and not an old value.
  if (pCompressedSize != nullptr) *pCompressedSize = 0;
  if (format != MEDIA_JPEG) return IMAGE_ERR_INVALID_FORMAT;
  return Image_JPEG_Encode(pData, kind, nWidth, nHeight, pCompressedSize, 0, img_stream_fn);
}

IMAGE_ERROR_t Image_Encode_Quality_Setting(INT32 quality) {
  // The range is tested first, so a rejected value leaves the current quality as it was.
  if (quality < 1 || quality > 16) return IMAGE_ERR_INVALID_INPUT;
  Image_JPEG_Encode_Quality_Setting(quality);
  return IMAGE_NO_ERROR;
}
