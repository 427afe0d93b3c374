// Raw copies of the image API (Image_API.h): Image_Draw scales a source
// rectangle into a destination rectangle through the scale maps, rotating
// by 90 degrees and mirroring either axis; Image_DoDrawYuv_Frame does the
// same for the three planes of a 4:2:0 frame.
#include <cstring>

#include "Image_API.h"
#include "Image_Util.h"
#include "MemMgr.h"
#include "SysBase.h"

namespace {

// Copies with maps: dst(r, c) = the `bytes` bytes of the source at
// (rowStep x rowMap[r] + colStep x colMap[c]) x unit bytes.
IMAGE_ERROR_t CopyMapped(const UINT8* pSrc, UINT8* pDst, const PAINT_PARM_t* pPaint,
                         IMAGE_DRAW_t tOp, INT32 bytes, INT32 unit, INT32 rowStep, INT32 colStep) {
  PAINT_PARM_t p = *pPaint;
  if (p.dst_w <= 0 || p.dst_h <= 0) return IMAGE_ERR_INVALID_INPUT;
  INT16* buffer = (INT16*)MemAlloc(((size_t)p.dst_w + (size_t)p.dst_h) * sizeof(INT16));
  if (buffer == nullptr) return IMAGE_ERR_OUT_OF_MEMORY;
  if (tOp & 4) {
    const INT16 x = p.src_x, w = p.src_w;
    p.src_x = p.src_y;
    p.src_y = x;
    p.src_w = (INT16)-p.src_h;
    p.src_h = w;
    const INT32 step = rowStep;
    rowStep = colStep;
    colStep = step;
  }
  if (tOp & 2) p.src_w = (INT16)-p.src_w;
  if (tOp & 1) p.src_h = (INT16)-p.src_h;
  INT16* colMap;
  INT16* rowMap;
  Image_SetScaleMap(&p, buffer, &colMap, &rowMap);
  for (INT32 r = p.dst_y; r < p.dst_y + p.dst_h; ++r) {
    UINT8* out = pDst + (INT64)r * p.dst_stride + (INT64)p.dst_x * bytes;
    const INT64 rowBase = (INT64)rowStep * rowMap[r];
    for (INT32 c = p.dst_x; c < p.dst_x + p.dst_w; ++c, out += bytes)
      std::memcpy(out, pSrc + (rowBase + (INT64)colStep * colMap[c]) * unit, (size_t)bytes);
  }
  MemFree(buffer);
  return IMAGE_NO_ERROR;
}

}  // namespace

IMAGE_ERROR_t Image_Draw(const UINT8* pSrc, IMAGE_TYPE_t tSrc, UINT8* pDst, IMAGE_TYPE_t tDst,
                         IMAGE_DRAW_t tOp, const PAINT_PARM_t* pPaint) {
  if (pSrc == nullptr || pDst == nullptr || pPaint == nullptr || tOp >= IMAGE_DRAW_TOTAL)
    return IMAGE_ERR_INVALID_INPUT;
  if (tSrc != tDst) return IMAGE_ERR_NOT_SUPPORTED;
  switch (tSrc) {
    case IMAGE_TYPE_COLOR_444:
    case IMAGE_TYPE_COLOR_555:
    case IMAGE_TYPE_COLOR_565:
      // 16-bit copier: steps in pixels.
      return CopyMapped(pSrc, pDst, pPaint, tOp, 2, 2, pPaint->src_stride / 2, 1);
    case IMAGE_TYPE_COLOR_888:
      // 24-bit copier: steps in bytes, three bytes copied in order.
      return CopyMapped(pSrc, pDst, pPaint, tOp, 3, 1, pPaint->src_stride, 3);
    default:
      return IMAGE_ERR_INVALID_INPUT;
  }
}

IMAGE_ERROR_t Image_DoDrawYuv_Frame(const UINT8* pSrc, UINT8* pDst, INT32 strideFrame,
                                    const PAINT_PARM_t* pPaint) {
  if (pSrc == nullptr || pDst == nullptr || pPaint == nullptr || strideFrame <= 0)
    return IMAGE_ERR_INVALID_INPUT;
  const PAINT_PARM_t& p = *pPaint;
  IMAGE_ERROR_t result = CopyMapped(pSrc, pDst, &p, IMAGE_DRAW_R0_FN, 1, 1, p.src_stride, 1);
  if (result != IMAGE_NO_ERROR) return result;
  PAINT_PARM_t half = p;
  half.src_x = (INT16)(p.src_x / 2);
  half.src_y = (INT16)(p.src_y / 2);
  half.src_w = (INT16)(p.src_w / 2);
  half.src_h = (INT16)(p.src_h / 2);
  half.src_stride = (INT16)(p.src_stride / 2);
  half.dst_x = (INT16)(p.dst_x / 2);
  half.dst_y = (INT16)(p.dst_y / 2);
  half.dst_w = (INT16)(p.dst_w / 2);
  half.dst_h = (INT16)(p.dst_h / 2);
  half.dst_stride = (INT16)(p.dst_stride / 2);
  if (half.dst_w <= 0 || half.dst_h <= 0) return IMAGE_NO_ERROR;
  const INT64 srcLuma = (INT64)p.src_stride * strideFrame;
  const INT64 srcChroma = (INT64)half.src_stride * (strideFrame / 2);
  const INT32 dstRows = ((INT32)p.dst_y + p.dst_h + 1) & ~1;
  const INT64 dstLuma = (INT64)p.dst_stride * dstRows;
  const INT64 dstChroma = (INT64)half.dst_stride * (dstRows / 2);
  for (int plane = 0; plane < 2 && result == IMAGE_NO_ERROR; ++plane)
    result = CopyMapped(pSrc + srcLuma + plane * srcChroma, pDst + dstLuma + plane * dstChroma,
                        &half, IMAGE_DRAW_R0_FN, 1, 1, half.src_stride, 1);
  return result;
}
