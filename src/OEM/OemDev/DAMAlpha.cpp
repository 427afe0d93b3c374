// The display abstraction's alpha-plane functions (DAMAlpha.h).
//
// Relies on the system base.
#include "DAMAlpha.h"

#include <cstring>

namespace {

constexpr UINT32 DAM_CODE = MID_LCD;

BOOL gbAlpha = FALSE;
BOOL gbAlphaPalette = FALSE;

bool Fits(const DAMBoundingRectOfBuffer* r, INT32 w, INT32 h) {
  return r != nullptr && w > 0 && h > 0 && r->x_tlc >= 0 && r->y_tlc >= 0 &&
         (INT64)r->x_tlc + w <= r->width && (INT64)r->y_tlc + h <= r->height;
}

#define DAM_STUB_LINE() SysDebugPrintf(DAM_CODE, "STUB code f:%s l:%d", __func__, __LINE__)

}  // namespace

BOOL DAMChangeChromaToAlpha(const UINT16* pBitmap, UINT8* pAlpha,
                            const DAMBoundingRectOfBuffer* pRect, INT32, INT32 w, INT32 h,
                            UINT16 chromakey) {
  if (pBitmap == nullptr || pAlpha == nullptr || !Fits(pRect, w, h)) return FALSE;
  for (INT32 row = 0; row < h; ++row) {
    const ptrdiff_t at = (ptrdiff_t)(pRect->y_tlc + row) * pRect->width + pRect->x_tlc;
    for (INT32 col = 0; col < w; ++col)
      if (pBitmap[at + col] == chromakey) pAlpha[at + col] = 0;
  }
  return TRUE;
}

BOOL DAMCopyAlpha(const UINT8* pAlphaIn, UINT8* pAlphaOut, const DAMBoundingRectOfBuffer* pInRect,
                  const DAMBoundingRectOfBuffer* pOutRect, INT32 w, INT32 h) {
  if (pAlphaIn == nullptr || pAlphaOut == nullptr || !Fits(pInRect, w, h) || !Fits(pOutRect, w, h))
    return FALSE;
  for (INT32 row = 0; row < h; ++row)
    std::memmove(pAlphaOut + (ptrdiff_t)(pOutRect->y_tlc + row) * pOutRect->width + pOutRect->x_tlc,
                 pAlphaIn + (ptrdiff_t)(pInRect->y_tlc + row) * pInRect->width + pInRect->x_tlc,
                 (size_t)w);
  return TRUE;
}

BOOL DAMEnableAlpha() {
  DAM_STUB_LINE();
  gbAlpha = TRUE;
  return TRUE;
}

BOOL DAMGetAlpha() {
  DAM_STUB_LINE();
  return gbAlpha;
}

BOOL DAMEnableAlphaPalette() {
  DAM_STUB_LINE();
  gbAlphaPalette = TRUE;
  return TRUE;
}

BOOL DAMDisableAlphaPalette() {
  DAM_STUB_LINE();
  gbAlphaPalette = FALSE;
  return TRUE;
}

BOOL DAMGetAlphaPalette() {
  DAM_STUB_LINE();
  return gbAlphaPalette;
}

void DAMDisableAlpha() {}
int DAMSetAlpha(int, int) { return 0; }
int DAMSetChromakey() { return 0; }
