// The scroll bar's views and painters (CWsScrollView.h).
//
// Relies on the scroll bar and its fade effect, the graphics core, the NV
// manager (painter colours and bitmap file names) and the resource
// manager's window bitmaps.
#include "CWsScrollView.h"

#include <algorithm>

#include "CWsScrollControl.h"
#include "CWsScrollEffect.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
// Paints a scroll bar's track and thumb in the way its window style asks for. Draw opens a window
// graphics context, lets the bar resize, runs DrawBackground (skipped for a fade-out bar in the
// touch view) and DrawThumb, which pick a painter by style bits, and deletes the context. The
// thumb rectangle lives in the bar, so SetThumbRect has to run before a thumb painter reads it.
// Painter failures do not reach Draw's result, which is FALSE only when no context could be made.
COLOR NvColor(int item) { return (COLOR)NvGetInt(item); }

// One picture of a widget bitmap file named by a string NV item; null (and
// a line naming the drawing and the picture) when it is missing.
WmBitmap* LoadPicture(int nvItem, INT32 index, const char* op) {
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(nvItem, path);
  // An item that yields no name skips the loader and ends like a missing picture, logged and null.
  // A picture that is returned belongs to the caller, who releases it with FreePicture.
  WmBitmap* p = path[0] != '\0' ? _RsrcLoadWindowBitmap(path, index) : nullptr;
  if (p == nullptr)
    SysDebugPrintf(MID_EXCEPTION, "%s: bitmap %d of \"%s\" is missing\n", op, (int)index, path);
  return p;
}
void FreePicture(WmBitmap* p) {
  if (p != nullptr) RsrcFreeBitmap(p);
}

struct GcSize {
  INT32 w, h;
};
GcSize SizeOf(HGC hGC) {
  WmRect r = {0, 0, 0, 0};
  WmGetGCRect(hGC, &r);
  return GcSize{r.w, r.h};
}

// A horizontal run or a vertical run of one colour.
void HRun(HGC hGC, COLOR c, INT32 x, INT32 y, INT32 len) {
  // Lengths of zero or less draw nothing, so callers may pass a computed length such as s.w - 4
  // for a very narrow bar.
  if (len > 0) WmDrawFilledRect(hGC, c, x, y, len, 1);
}
void VRun(HGC hGC, COLOR c, INT32 x, INT32 y, INT32 len) {
  if (len > 0) WmDrawFilledRect(hGC, c, x, y, 1, len);
}
}  // namespace

// The cast is unchecked, so a view may only be built on a window that really is a
// CWsScrollControl.
CWsScrollControl* CWsScrollView::Bar() const { return static_cast<CWsScrollControl*>(m_pControl); }

// ---- Views -------------------------------------------------------------------------------------

BOOL CWsScrollNormalView::Draw(WmState* pState, const WmEvent& event) {
  CWsScrollControl* bar = Bar();
  const HGC hGC = WmCreateWindowGC(bar->GetHandle());
  if (hGC == -1) return FALSE;
  bar->ScrollResize(pState, event, TRUE);
  const COLOR bg = bar->GetBgColor();
  const INT32 bgOpacity = bar->GetBgOpacityLevel(TRUE);
  WmSetBgColor(hGC, bg);
  WmSetBgOpacityLevel(hGC, bgOpacity);
  const INT32 style = bar->GetWindowStyle();
  if ((style & SCROLL_STYLE_OVERLAP) != 0) {
    // The bar's own area, at the background opacity.
    const GcSize s = SizeOf(hGC);
    // The fill is drawn with the foreground opacity, so that level borrows the background's value
    // here and gets its own value back before the track and thumb are painted.
    WmSetFgOpacityLevel(hGC, bgOpacity);
    WmDrawFilledRect(hGC, bg, 0, 0, s.w, s.h);
  } else {
    WmClearGC(hGC);
  }
  WmSetReplacementColor(hGC, CONV_565TO888(bar->GetFgColor()));
  WmSetFgOpacityLevel(hGC, bar->GetFgOpacityLevel(TRUE));
  DrawBackground(hGC, style);
  bar->SetThumbRect();
  DrawThumb(hGC, style);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsScrollNormalView::Show(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsScrollTouchView::Draw(WmState* pState, const WmEvent& event) {
  CWsScrollControl* bar = Bar();
  const HGC hGC = WmCreateWindowGC(bar->GetHandle());
  if (hGC == -1) return FALSE;
  bar->ScrollResize(pState, event, TRUE);
  WmSetBgColor(hGC, bar->GetBgColor());
  // Has to come before any painting in this pass, so that the kept background does not include the
  // thumb drawn below.
  bar->ReadBackground();
  const INT32 style = bar->GetWindowStyle();
  // A fade-out bar is neither cleared nor given a track; what lies under it stays visible around
  // the translucent thumb.
  if ((style & SCROLL_STYLE_FADEOUT_SCROLL) == 0) {
    WmClearGC(hGC);
    DrawBackground(hGC, style);
  }
  bar->SetThumbRect();
  DrawThumb(hGC, style);
  WmDeleteGC(hGC);
  return TRUE;
}

BOOL CWsScrollTouchView::Show(WmState*, const WmEvent&) { return TRUE; }

// ---- Track and thumb by style -------------------------------------------------------------------

BOOL CWsScrollView::DrawBackground(HGC hGC, INT32 style) {
  // The order of the tests decides when several bits are set: vertical wins over horizontal and
  // combo-box, and within vertical, arrow wins over inner and inner over sub-display. DrawThumb
  // tests these bits in the same order, so track and thumb match.
  if ((style & SCROLL_STYLE_VERTICAL) != 0) {
    if ((style & SCROLL_STYLE_ARROW) != 0) return DrawArrowBackground(hGC);
    if ((style & SCROLL_STYLE_INNER_SCROLL) != 0) return DrawInnerBackground(hGC);
    if ((style & SCROLL_STYLE_SUB_LCD) != 0) return DrawSubBackground(hGC);
    return TRUE;
  }
  if ((style & SCROLL_STYLE_HORIZONTAL) != 0) return DrawHorizontalBackground(hGC);
  if ((style & SCROLL_STYLE_COMBOBOX) != 0) return DrawComboBoxBackground(hGC);
  return TRUE;
}

BOOL CWsScrollView::DrawThumb(HGC hGC, INT32 style) {
  CWsScrollControl* bar = Bar();
  const WmRect& t = bar->GetThumbRect();
  // An empty thumb rectangle means there is nothing to draw, which counts as success.
  if (t.w == 0 && t.h == 0) return TRUE;
  if ((style & SCROLL_STYLE_VERTICAL) != 0) {
    if ((style & SCROLL_STYLE_FADEOUT_SCROLL) != 0) {
      // The effect draws from its own copy of the thumb rectangle, so the copy is refreshed before
      // FadeInEffect. Vector mode is switched on just for that call and must be off again before
      // returning, as the result is held in b meanwhile.
      bar->SetFadeOutThumbInfo();
      WmSetGrpType(hGC, 1);
      const BOOL b = bar->FadeInEffect();
      WmSetGrpType(hGC, 0);
      return b;
    }
    if ((style & SCROLL_STYLE_ARROW) != 0) return DrawArrowThumb(hGC);
    if ((style & SCROLL_STYLE_INNER_SCROLL) != 0) return DrawInnerThumb(hGC);
    if ((style & SCROLL_STYLE_SUB_LCD) != 0) return DrawSubThumb(hGC);
    return DrawVerticalThumb(hGC);
  }
  if ((style & SCROLL_STYLE_HORIZONTAL) != 0) return DrawHorizontalThumb(hGC);
  return TRUE;  // a combo-box bar without the vertical bit has no thumb
}

// ---- Painters ---------------------------------------------------------------------------------

BOOL CWsScrollView::DrawArrowBackground(HGC hGC) {
  const GcSize s = SizeOf(hGC);
  WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_60), 0, 0, s.w, s.h);
  const COLOR pen =
      NvColor(Bar()->GetScrollFocus() ? NV_SI_WINSET_COLOR_ENTRY_69 : NV_SI_WINSET_COLOR_ENTRY_63);
  // Both arrows are centred on column 12 and six rows high. The up arrow grows from 1 pixel at row
  // 5 (k = 0) to 11 pixels from column 7 at row 10 (k = 5); the down arrow shrinks from 11 pixels
  // to 1 at row s.h - 6.
  for (INT32 k = 0; k <= 5; ++k) {
    HRun(hGC, pen, 12 - k, 5 + k, 2 * k + 1);         // up arrow, point at the top
    HRun(hGC, pen, 7 + k, s.h - 11 + k, 11 - 2 * k);  // down arrow, point at the bottom
  }
  return TRUE;
}

BOOL CWsScrollView::DrawArrowThumb(HGC hGC) {
  const WmRect& t = Bar()->GetThumbRect();
  const COLOR pen =
      NvColor(Bar()->GetScrollFocus() ? NV_SI_WINSET_COLOR_ENTRY_69 : NV_SI_WINSET_COLOR_ENTRY_64);
  // The first and last rows cover columns 5 to 19 and the rows between cover 4 to 20, which cuts
  // one pixel off each corner.
  HRun(hGC, pen, 5, t.y, 15);
  HRun(hGC, pen, 5, t.y + t.h - 1, 15);
  if (t.h > 2) WmDrawFilledRect(hGC, pen, 4, t.y + 1, 17, t.h - 2);
  return TRUE;
}

BOOL CWsScrollView::DrawInnerBackground(HGC hGC) {
  WmBitmap* bm =
      LoadPicture(NV_SI_WINSET_SCROLL_BITMAP_FILE, SCROLL_BMP_INNER_BG, "DrawInnerBackground");
  if (bm == nullptr) return FALSE;
  const GcSize s = SizeOf(hGC);
  const INT32 bh = bm->rectH;
  INT32 y = 0;
  // A picture of height 0 would never advance y, hence the guard. With 20-row tiles in a 50-row
  // bar, whole tiles go to rows 0 and 20, and the tile at 40 is clipped to 10 rows.
  if (bh > 0)
    for (; y + bh <= s.h; y += bh) WmDrawBitmap(hGC, 0, y, bm);
  if (bh > 0 && y < s.h) {
    // The last, partial tile under a clip of the rows left.
    WmRect old = {0, 0, 0, 0};
    WmGetClipRect(hGC, &old);
    WmSetClipRect(hGC, 0, y, s.w, s.h - y);
    WmDrawBitmap(hGC, 0, y, bm);
    WmSetClipRect(hGC, old.x, old.y, old.w, old.h);
  }
  FreePicture(bm);
  return TRUE;
}

BOOL CWsScrollView::DrawInnerThumb(HGC hGC) {
  CWsScrollControl* bar = Bar();
  const WmRect& t = bar->GetThumbRect();
  const INT32 tw = WsGetShape(bar, WS_SHAPE_SCROLL_THUMB_WIDTH);
  const INT32 b = WsGetShape(bar, WS_SHAPE_SCROLL_BORDER_WIDTH);
  // The fill covers columns 1 to tw - b - 1, and the two edge lines are then drawn over its first
  // and last columns. With tw = 8 and b = 1 the fill is 6 wide, with edges at columns 1 and 6.
  const INT32 inner = tw - b - 1;
  if (inner > 0) WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_11), 1, t.y, inner, t.h);
  VRun(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_8), 1, t.y, t.h);
  VRun(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_12), tw - b - 1, t.y, t.h);
  return TRUE;
}

BOOL CWsScrollView::DrawVerticalThumb(HGC hGC) {
  WmBitmap* top =
      LoadPicture(NV_SI_WINSET_SCROLL_BITMAP_FILE, SCROLL_BMP_THUMB_TOP, "DrawVerticalThumb");
  WmBitmap* body =
      LoadPicture(NV_SI_WINSET_SCROLL_BITMAP_FILE, SCROLL_BMP_THUMB_BODY, "DrawVerticalThumb");
  WmBitmap* bottom =
      LoadPicture(NV_SI_WINSET_SCROLL_BITMAP_FILE, SCROLL_BMP_THUMB_BOTTOM, "DrawVerticalThumb");
  BOOL ok = FALSE;
  // The three pictures are used together or not at all; if one is missing, nothing is drawn, but
  // those that did load are still freed below.
  if (top != nullptr && body != nullptr && bottom != nullptr) {
    const WmRect& t = Bar()->GetThumbRect();
    WmDrawBitmap(hGC, 1, t.y, top);
    // The top cap's height is not subtracted, so the body tiles may run into the bottom cap's
    // rows; the cap is drawn last and covers them. A thumb shorter than the bottom cap gives no
    // tiles.
    const INT32 n = body->rectH > 0 ? (t.h - bottom->rectH) / body->rectH : 0;
    for (INT32 i = 0; i < n; ++i) WmDrawBitmap(hGC, 1, t.y + top->rectH + i * body->rectH, body);
    WmDrawBitmap(hGC, 1, t.y + t.h - bottom->rectH, bottom);
    ok = TRUE;
  }
  FreePicture(top);
  FreePicture(body);
  FreePicture(bottom);
  return ok;
}

BOOL CWsScrollView::DrawSubBackground(HGC hGC) {
  WmBitmap* bm =
      LoadPicture(NV_SI_WINSET_SUBSCROLL_BITMAP_FILE, SUBSCROLL_BMP_BG, "DrawSubBackground");
  if (bm == nullptr) return FALSE;
  WmDrawBitmap(hGC, 0, Bar()->GetScrollBarRect().y, bm);
  FreePicture(bm);
  return TRUE;
}

BOOL CWsScrollView::DrawSubThumb(HGC hGC) {
  CWsScrollControl* bar = Bar();
  const WmRect& track = bar->GetScrollBarRect();
  const WmRect& t = bar->GetThumbRect();
  const INT32 span = track.h - track.y;
  // Both divisions below use span as divisor.
  if (span <= 0) return FALSE;
  const INT32 last = SUBSCROLL_SEGMENTS - 1;
  // One segment stands for 4 percent of the span, fractions dropped: a thumb of 50 on a span of
  // 200 is 25 percent, so 6 segments, limited to last.
  const INT32 count = std::min(last, ((t.h * 100) / span) / 4);
  INT32 first = ((t.y - track.y) * 100 / span) / 4;
  if (first + count >= last) first = last;
  WmBitmap* pics[4] = {nullptr, nullptr, nullptr, nullptr};
  for (INT32 i = SUBSCROLL_BMP_SEGMENT_30; i <= SUBSCROLL_BMP_SEGMENT_FULL; ++i)
    pics[i] = LoadPicture(NV_SI_WINSET_SUBSCROLL_BITMAP_FILE, i, "DrawSubThumb");
  BOOL ok = pics[1] != nullptr && pics[2] != nullptr && pics[3] != nullptr;
  if (ok) {
    auto segment = [&](INT32 index, WmBitmap* bm) {
      // Drops positions outside the track, so the calls below can ask for neighbours such as first
      // - 2 without checking the ends.
      if (index >= 0 && index <= last)
        WmDrawBitmap(hGC, 0, track.y + index * SUBSCROLL_SEGMENT_STEP, bm);
    };
    for (INT32 i = first; i < first + count; ++i) segment(i, pics[SUBSCROLL_BMP_SEGMENT_FULL]);
    segment(first - 2, pics[SUBSCROLL_BMP_SEGMENT_30]);
    segment(first + count + 2, pics[SUBSCROLL_BMP_SEGMENT_30]);
    segment(first - 1, pics[SUBSCROLL_BMP_SEGMENT_50]);
    segment(first + count + 1, pics[SUBSCROLL_BMP_SEGMENT_50]);
  }
  for (WmBitmap* p : pics) FreePicture(p);
  return ok;
}

BOOL CWsScrollView::DrawHorizontalBackground(HGC hGC) {
  CWsScrollControl* bar = Bar();
  const GcSize s = SizeOf(hGC);
  if (bar->HasStyle(SCROLL_STYLE_SIMPLE)) {
    WmDrawFilledRect(hGC, bar->GetBgColor(), 0, 0, s.w, s.h);
    return TRUE;
  }
  WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_45), 0, 0, s.w, s.h);
  HRun(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_17), 2, 1, s.w - 4);
  VRun(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_2), s.w - 1, 0, s.h);
  // Leaves the frame colour visible around the inner area: a 100 by 12 bar gets a 96 by 9 fill at
  // (2, 2), which keeps row 11 and the side columns uncovered.
  if (s.w > 4 && s.h > 3)
    WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_1), 2, 2, s.w - 4, s.h - 3);
  return TRUE;
}

BOOL CWsScrollView::DrawHorizontalThumb(HGC hGC) {
  CWsScrollControl* bar = Bar();
  const WmRect& t = bar->GetThumbRect();
  // At least 5 pixels wide, so the two 2-pixel side bars drawn last leave a column between them.
  const INT32 w = std::max<INT32>(t.w, 5);
  if (bar->HasStyle(SCROLL_STYLE_SIMPLE)) {
    WmDrawFilledRect(hGC, bar->GetFgColor(), t.x, 4, w, 8);
    return TRUE;
  }
  const INT32 th = WsGetShape(bar, WS_SHAPE_SCROLL_THUMB_WIDTH);
  // Each fill overpaints the one before. For th = 12, rows 0 and 11 keep the first colour, row 1
  // the second, and rows 2 to 10 show the third.
  WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_9), t.x, 0, w, th);
  if (th > 2) WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_163), t.x, 1, w, th - 2);
  if (th > 3) WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_13), t.x, 2, w, th - 3);
  WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_2), t.x, 0, 2, th);
  WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_2), t.x + w - 2, 0, 2, th);
  return TRUE;
}

BOOL CWsScrollView::DrawComboBoxBackground(HGC hGC) {
  const GcSize s = SizeOf(hGC);
  constexpr INT32 kWidth = 8;
  WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_1), 0, 0, kWidth, s.h);
  VRun(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_9), 0, 0, s.h);
  // The groove keeps 5 rows free at each end, so a 60-row bar has it on rows 5 to 54; at 10 rows
  // or fewer it is left out.
  if (s.h > 10)
    WmDrawFilledRect(hGC, NvColor(NV_SI_WINSET_COLOR_ENTRY_3), 1, 5, kWidth - 1, s.h - 10);
  return TRUE;
}
