// Frame drawing and the graphics debug flag (WsFrame.h).
//
// Relies on the graphics core (lines, pixels, filled rectangles,
// foreground colour) and the system base's checks.
#include "WsFrame.h"

#include "SysBase.h"

namespace {
WsFrameColor_t gFrameColor = {};
BOOL gbGrpDebugOn = FALSE;
}  // namespace

void WsFrameColorInit(WsFrameColor_t* pColor, COLOR inner, COLOR left, COLOR top, COLOR right,
                      COLOR bottom) {
  if (!REQUIRE(pColor != nullptr)) return;
  pColor->inner = inner;
  pColor->left = left;
  pColor->right = right;
  pColor->top = top;
  pColor->bottom = bottom;
}

WsFrameColor_t* WsFrameColor(COLOR inner, COLOR left, COLOR top, COLOR right, COLOR bottom) {
  WsFrameColorInit(&gFrameColor, inner, left, top, right, bottom);
  return &gFrameColor;
}

BOOL WsFrameDrawRect(HGC hGC, UINT32 flags, int x, int y, int w, int h,
                     const WsFrameColor_t* pColor) {
  ASSERT_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )");
  if (!REQUIRE(pColor != nullptr)) return FALSE;
  const int bottom = y + h - 1;
  const int right = x + w - 1;
  const BOOL bRound = (flags & FRAME_ROUND) != 0;
  const int r = bRound ? 1 : 0;
  const COLOR savedFg = WmGetFgColor(hGC);

  if (!(flags & FRAME_NO_INNER)) WmDrawFilledRect(hGC, pColor->inner, x + 1, y + 1, w - 2, h - 2);
  if (!(flags & FRAME_NO_LEFT)) {
    WmSetFgColor(hGC, pColor->left);
    WmDrawLine(hGC, x, y + 1, x, bottom - 1);
    if (bRound) WmSetPixel(hGC, x + 1, y + 1, pColor->left);
  }
  if (!(flags & FRAME_NO_RIGHT)) {
    WmSetFgColor(hGC, pColor->right);
    WmDrawLine(hGC, right, y + 1, right, bottom - 1);
    if (bRound) WmSetPixel(hGC, x + w - 2, bottom - 1, pColor->right);
  }
  if (!(flags & FRAME_NO_TOP)) {
    WmSetFgColor(hGC, pColor->top);
    WmDrawLine(hGC, x + r, y, right - r, y);
    if (bRound) WmSetPixel(hGC, x + w - 2, y + 1, pColor->top);
  }
  if (!(flags & FRAME_NO_BOTTOM)) {
    WmSetFgColor(hGC, pColor->bottom);
    WmDrawLine(hGC, x + r, bottom, right - r, bottom);
    if (bRound) WmSetPixel(hGC, x + 1, bottom - 1, pColor->bottom);
  }
  WmSetFgColor(hGC, savedFg);
  return TRUE;
}

void WsSetGRPDebugOn(BOOL b) { gbGrpDebugOn = b; }
BOOL WsIsGRPDebugOn() { return gbGrpDebugOn; }
BOOL WsGRPDebugEnd() { return TRUE; }
