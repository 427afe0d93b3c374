// Other services of the graphics core: rectangle intersection and the
// point test, the drag-and-drop cursor (an overlay GC on top of everything
// that follows the pointer; the caller's, or the drag layer's own when
// started owned), the TV-out display records of windows, and the
// conversion of UTF-8 resource text to UCS-2.
//
// Relies on the core's GC records, overlays and show (GrpInternal.h).
#include <algorithm>

#include "GrpInternal.h"

namespace {

HGC gDragGC = -1;
bool gDragOwned = false;  // the drag layer deletes the cursor GC at the end
WmRect gDragRect = {0, 0, 0, 0};

// TV-out records of windows, as the window system sets them.
constexpr int kTvOutMax = 16;
struct TvOut {
  HWIN hWin;
  INT32 style;
  INT32 expansion;
};
TvOut gTvOut[kTvOutMax];
int gTvOutCount = 0;

TvOut* TvOutOf(HWIN hWin) {
  for (int i = 0; i < gTvOutCount; ++i)
    if (gTvOut[i].hWin == hWin) return &gTvOut[i];
  if (gTvOutCount == kTvOutMax) return nullptr;
  gTvOut[gTvOutCount] = TvOut{hWin, 0, 0};
  return &gTvOut[gTvOutCount++];
}

}  // namespace

using namespace grp;

BOOL WmIntersectRect(WmRect* pOut, const WmRect* pA, const WmRect* pB) {
  if (pA == nullptr || pB == nullptr) return FALSE;
  const INT32 x0 = std::max(pA->x, pB->x), y0 = std::max(pA->y, pB->y);
  const INT32 x1 = std::min(pA->x + pA->w, pB->x + pB->w),
              y1 = std::min(pA->y + pA->h, pB->y + pB->h);
  const bool meet = x1 > x0 && y1 > y0;
  if (pOut != nullptr) *pOut = meet ? WmRect{x0, y0, x1 - x0, y1 - y0} : WmRect{0, 0, 0, 0};
  return meet ? TRUE : FALSE;
}

BOOL WmCheckIntersectBox(const WmRect* pA, const WmRect* pB) {
  return WmIntersectRect(nullptr, pA, pB);
}

BOOL WmIsPointInRect(const WmRect* pRect, INT32 x, INT32 y) {
  if (pRect == nullptr) return FALSE;
  return x >= pRect->x && x < pRect->x + pRect->w && y >= pRect->y && y < pRect->y + pRect->h
             ? TRUE
             : FALSE;
}

BOOL WmDragDropIsDragging() { return WmIsGCValid(gDragGC) ? TRUE : FALSE; }

BOOL WmDragDropStart(HGC hGCCursor) {
  WmGC* gc = Gc(hGCCursor);
  if (gc == nullptr || !gc->bMemGC || gc->bBaseGC || WmDragDropIsDragging()) return FALSE;
  _WmSetOverlayPriority(hGCCursor, WM_OVERLAY_FG_RESERVED);
  if (!_WmAddOverlay(hGCCursor)) return FALSE;
  gDragGC = hGCCursor;
  gDragOwned = false;
  gDragRect = gc->rect;
  return __WmShowGC(hGCCursor);
}

BOOL _WmDragDropStartOwned(HGC hGCCursor) {
  if (!WmDragDropStart(hGCCursor)) return FALSE;
  gDragOwned = true;
  return TRUE;
}

BOOL WmDragDropSetCursorPos(INT32 x, INT32 y) {
  WmGC* gc = Gc(gDragGC);
  if (gc == nullptr) return FALSE;
  const WmRect old = gDragRect;
  WmRect now = gc->rect;
  now.x = x;
  now.y = y;
  __WmSetOverlayGCRect(gDragGC, &now);
  gDragRect = gc->rect;
  // The place the cursor left, then the place it went to.
  _WmShowScreenRectArea(gDragGC, old.x, old.y, old.w, old.h);
  return __WmShowGC(gDragGC);
}

BOOL WmDragDropEnd() {
  WmGC* gc = Gc(gDragGC);
  if (gc == nullptr) {
    gDragGC = -1;
    gDragOwned = false;
    return FALSE;
  }
  const WmRect old = gDragRect;
  const WmScreen screen = gc->screen;
  _WmRemoveOverlay(gDragGC);
  if (gDragOwned) __WmDeleteGCA(gDragGC, __FILE__, __LINE__);
  gDragGC = -1;
  gDragOwned = false;
  // What lay under the cursor, through the screen's base surface.
  return _WmShowScreenRectArea((HGC)screen, old.x, old.y, old.w, old.h);
}

BOOL __WmSetTVOutDisplayStyle(HWIN hWin, INT32 style) {
  TvOut* t = TvOutOf(hWin);
  if (t == nullptr) return FALSE;
  t->style = style;
  SysDebugPrintf(GRP_CODE, "__WmSetTVOutDisplayStyle: hWin[%d] style[%d]\n", (int)hWin, (int)style);
  return TRUE;
}

BOOL __WmSetTVOutDisplayExpansion(HWIN hWin, INT32 expansion) {
  TvOut* t = TvOutOf(hWin);
  if (t == nullptr) return FALSE;
  t->expansion = expansion;
  SysDebugPrintf(GRP_CODE, "__WmSetTVOutDisplayExpansion: hWin[%d] expansion[%d]\n", (int)hWin,
                 (int)expansion);
  return TRUE;
}

INT32 WmConvertRsrcCode2PCode(WCHAR* pOut, INT32 size, const char* szUtf8) {
  if (pOut == nullptr || szUtf8 == nullptr || size < 1) return -1;
  const UINT8* s = reinterpret_cast<const UINT8*>(szUtf8);
  INT32 n = 0;
  while (*s != 0 && n < size - 1) {
    UINT32 c = *s++;
    int more = 0;
    if (c >= 0xF0) {
      c &= 0x07;
      more = 3;
    } else if (c >= 0xE0) {
      c &= 0x0F;
      more = 2;
    } else if (c >= 0xC0) {
      c &= 0x1F;
      more = 1;
    } else if (c >= 0x80) {
      c = 0xFFFD;  // a stray continuation byte
    }
    for (; more > 0; --more) {
      if ((*s & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (*s++ & 0x3F);
    }
    pOut[n++] = (WCHAR)(c > 0xFFFF ? 0xFFFD : c);
  }
  pOut[n] = 0;
  return n;
}
