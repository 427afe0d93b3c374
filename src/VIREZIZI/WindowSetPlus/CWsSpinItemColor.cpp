// The colour picker spin (CWsSpinItemColor.h): colour items, the strip
// window that follows the selection, taps on swatches and the strip's
// look.
//
// Relies on the spin box, the window core, the graphics core and the spin
// bitmap file.
#include "CWsSpinItemColor.h"

#include <algorithm>
#include <cstring>

#include "RsrcForm.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"

namespace {
// Keeps a colour per item beside the per-item arrays of the base spin and shows a window of them,
// given by a start position and a selected position counted from that start. Steps and swatch taps
// both go through SetSelectedItemIndex, which moves the window, and then notify and redraw.
// Drawing has a fixed order: DrawSpinBox works out the arrow areas and the strip between them,
// then DrawColorItem fills that strip and records the swatch rectangles. TouchReleased tests taps
// against these recorded areas, so a tap is judged by the last drawing.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// A frame `thick` pixels wide just inside (x, y, w, h).
void Frame(HGC hGC, COLOR color, INT32 x, INT32 y, INT32 w, INT32 h, INT32 thick) {
  // The four bars overlap in the corners, which does no harm as they share one colour. Nothing is
  // painted outside the given rectangle, so callers enlarge it themselves to frame a swatch from
  // outside.
  WmDrawFilledRect(hGC, color, x, y, w, thick);
  WmDrawFilledRect(hGC, color, x, y + h - thick, w, thick);
  WmDrawFilledRect(hGC, color, x, y, thick, h);
  WmDrawFilledRect(hGC, color, x + w - thick, y, thick, h);
}
}  // namespace

CWsSpinItemColor::CWsSpinItemColor(WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : CWsSpin(screen, hParent, style, rect),
      m_itemColorStartPos(0),
      m_itemColorSelectedPos(0),
      m_maxColorItemCount(SPIN_COLOR_ITEM_SHOWN) {
  for (COLOR& c : m_itemColor) c = INIT_SPIN_ITEM_COLOR;
  // Empty rectangles cannot be hit before the first drawing, because the tap test demands x > 0
  // and x < 0 at once for them.
  for (WmRect& r : m_rcColorItem) r = WmRect{0, 0, 0, 0};
  m_slideType = 1;
}

CWsSpinItemColor::~CWsSpinItemColor() {}

// SetColorItemMaxCount stores its value unchecked, so the limit is applied here: 0 becomes 1, and
// a count above SPIN_ITEM_NUM_MAX becomes that maximum. DrawColorItem divides by the result and
// indexes m_rcColorItem up to it; use this method rather than the member.
INT32 CWsSpinItemColor::Shown() const {
  return std::clamp<INT32>(m_maxColorItemCount, 1, SPIN_ITEM_NUM_MAX);
}

// Appends a colour. A full list or the marker for an unset slot gives FALSE and leaves the list as
// it was.
BOOL CWsSpinItemColor::AddColorItem(COLOR color) {
  if (m_itemCount >= SPIN_ITEM_NUM_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::AddColorItem : Exceed the maximum number of items. (Max Item: %d)\n",
                   SPIN_ITEM_NUM_MAX);
    return FALSE;
  }
  if (!REQUIRE_TEXT(color != INIT_SPIN_ITEM_COLOR, "(color != INIT_SPIN_ITEM_COLOR)")) return FALSE;
  const INT32 pos = m_itemCount;
  // The base's text, bitmaps and item colours are reset for the new place, so nothing from an
  // earlier use of the slot shows up with the colour.
  memset(m_mszText[pos], 0, sizeof(m_mszText[pos]));
  m_pbmNormal[pos] = m_pbmSelected[pos] = nullptr;
  m_fillColor[pos] = m_textColor[pos] = SPIN_DEFAULT_ITEM_COLOR;
  m_itemColor[pos] = color;
  ++m_itemCount;
  // The first item selects itself. The count is raised before, so index 0 already lies inside the
  // list when the selection is made.
  if (m_itemCount == 1) SetSelectedItemIndex(0);
  return TRUE;
}

// posItem may equal m_itemCount, which appends. The colour must be above 0 and differ from the
// unset marker; a refused call changes nothing.
BOOL CWsSpinItemColor::InsertColorItem(INT32 posItem, COLOR color) {
  if (!REQUIRE_TEXT(!(posItem < 0 || posItem > m_itemCount),
                    "!( posItem < 0 || posItem > itemCount )"))
    return FALSE;
  if (m_itemCount >= SPIN_ITEM_NUM_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::InsertColorItem: Exceed the maximum number of items. (Max Item: "
                   "%d)\n",
                   SPIN_ITEM_NUM_MAX);
    return FALSE;
  }
  if (!REQUIRE_TEXT(color > 0 && color != INIT_SPIN_ITEM_COLOR,
                    "(color > 0) && (color != INIT_SPIN_ITEM_COLOR)"))
    return FALSE;
  // Runs from the end down so that a slot is copied before it is overwritten: inserting at 1 into
  // three items moves 2 to 3, then 1 to 2. The full-list check above keeps index m_itemCount
  // inside the arrays. The parallel arrays must move together, or a colour would end up with
  // another item's text or bitmaps.
  for (INT32 i = m_itemCount; i > posItem; --i) {
    memcpy(m_mszText[i], m_mszText[i - 1], sizeof(m_mszText[i]));
    m_pbmNormal[i] = m_pbmNormal[i - 1];
    m_pbmSelected[i] = m_pbmSelected[i - 1];
    m_fillColor[i] = m_fillColor[i - 1];
    m_textColor[i] = m_textColor[i - 1];
    m_itemColor[i] = m_itemColor[i - 1];
  }
  memset(m_mszText[posItem], 0, sizeof(m_mszText[posItem]));
  m_pbmNormal[posItem] = m_pbmSelected[posItem] = nullptr;
  m_fillColor[posItem] = m_textColor[posItem] = SPIN_DEFAULT_ITEM_COLOR;
  m_itemColor[posItem] = color;
  ++m_itemCount;
  if (m_itemCount == 1) SetSelectedItemIndex(0);
  return TRUE;
}

// The base class checks and stores the index first; the window moves only if it agreed.
BOOL CWsSpinItemColor::SetSelectedItemIndex(INT32 posItem) {
  if (!CWsSpin::SetSelectedItemIndex(posItem)) return FALSE;
  if (HasStyle(SPIN_STYLE_ITEM_COLOR)) {
    const INT32 n = Shown();
    // With 7 swatches shown, item 3 gives start 0 and position 3, while item 9 gives start 3 and
    // position 6, the last place. An index of -1 takes the first branch and leaves position -1,
    // for which DrawColorItem marks no swatch.
    if (posItem < n) {
      m_itemColorStartPos = 0;
      m_itemColorSelectedPos = posItem;
    } else {
      m_itemColorStartPos = posItem - n + 1;
      m_itemColorSelectedPos = n - 1;
    }
  }
  return TRUE;
}

COLOR CWsSpinItemColor::GetSelectedItemColor() {
  if (m_iSelectedItem < 0 || m_iSelectedItem >= m_itemCount) return INIT_SPIN_ITEM_COLOR;
  return m_itemColor[m_iSelectedItem];
}

// Takes effect through Shown(). The start and selected positions are not worked out again until
// the next selection or layout reload.
BOOL CWsSpinItemColor::SetColorItemMaxCount(INT32 count) {
  m_maxColorItemCount = count;
  return TRUE;
}
BOOL CWsSpinItemColor::SetItemColorStartPos(INT32 pos) {
  m_itemColorStartPos = pos;
  return TRUE;
}
BOOL CWsSpinItemColor::SetItemColorSelectedPos(INT32 pos) {
  m_itemColorSelectedPos = pos;
  return TRUE;
}

BOOL CWsSpinItemColor::SetColorItemStartIndex(INT32 start) {
  if (!REQUIRE_TEXT(HasStyle(SPIN_STYLE_ITEM_COLOR), "SPIN_STYLE_ITEM_COLOR & GetWindowStyle()") ||
      !REQUIRE_TEXT(m_itemCount > start && start >= 0,
                    "GetItemCount() > itemColorStartPos && itemColorStartPos >= 0"))
    return FALSE;
  // A start is taken only if a full strip can follow it: with 10 items and 7 shown, 0 to 3 pass
  // and 4 is refused because 6 items remain. A list shorter than the strip therefore refuses even
  // 0.
  if (m_itemCount - start >= Shown()) {
    m_itemColorStartPos = start;
    return TRUE;
  }
  SysDebugPrintf(WS_CODE_INFO, "WsSetSpinColorItemStartIndex: ColorItemStartIndex is invalid.\n");
  return FALSE;
}

BOOL CWsSpinItemColor::SetColorItemSelectedPossition(INT32 pos) {
  if (!REQUIRE_TEXT(HasStyle(SPIN_STYLE_ITEM_COLOR), "SPIN_STYLE_ITEM_COLOR & GetWindowStyle()") ||
      !REQUIRE_TEXT(m_maxColorItemCount > pos && pos >= 0,
                    "m_maxColorItemCount > itemColorSelectedPos && itemColorSelectedPos >= 0"))
    return FALSE;
  // Moves only the marked place in the strip; m_iSelectedItem stays as it is.
  m_itemColorSelectedPos = pos;
  return TRUE;
}

BOOL CWsSpinItemColor::Step(BOOL bRight) {
  if (m_itemCount <= 0) return FALSE;
  // Steps wrap at both ends: with 10 items, right of 9 is 0 and left of 0 is 9. From no selection
  // (-1), right gives 0 and left gives -2, which becomes the last item.
  INT32 index = m_iSelectedItem + (bRight ? 1 : -1);
  if (index < 0) index = m_itemCount - 1;  // left of the first item, or of none
  if (index >= m_itemCount) index = 0;
  if (HasStyle(SPIN_STYLE_DOUBLE_SLIDE) && m_itemCount > 1) ResetMarquee();
  SetSelectedItemIndex(index);
  // The style is read before the notification. After a FALSE from NotifyChangedAndRedraw no member
  // is touched any more, and the step still counts as done.
  const BOOL bNoTitle = IsNoTitleStyle();
  if (!NotifyChangedAndRedraw(SPIN_NOTIFY_ITEM_CHANGED, index, FALSE)) return TRUE;
  if (!bNoTitle) m_slideType = 0;
  return TRUE;
}

BOOL CWsSpinItemColor::OperationLeft() { return Step(FALSE); }
BOOL CWsSpinItemColor::OperationRight() { return Step(TRUE); }

BOOL CWsSpinItemColor::TouchReleased(WmState*, const WmEvent& event) {
  m_bKeyPressed = FALSE;
  // m_bTouchInd has to be read before it is cleared below. A release without focus or wheel list,
  // or without that flag, only redraws.
  const BOOL bActive = (IsMainFocus() || m_bOnWheelList) && m_bTouchInd;
  if (!bActive) {
    m_bTouchInd = FALSE;
    RedrawAndShow();
    return TRUE;
  }
  m_bTouchInd = FALSE;
  m_bLeftKeyPressed = m_bRightKeyPressed = FALSE;
  const INT32 x = event.touch.rectX, y = event.touch.rectY;
  const WmRect& l = m_rcLeftTouchArea;
  const WmRect& r = m_rcRightTouchArea;
  // The strict comparison leaves the edge columns to the arrow tests below, which include them, so
  // one x never counts for both.
  if (HasStyle(SPIN_STYLE_ITEM_COLOR) && x > l.x + l.w && x < r.x) {
    const INT32 start = m_itemColorStartPos;
    // Near the end of the list fewer swatches are shown than fit: 9 items from start 6 leave 3 to
    // test.
    const INT32 n = std::min(Shown(), m_itemCount - start);
    for (INT32 k = 0; k < n; ++k) {
      const WmRect& s = m_rcColorItem[k];
      if (x > s.x && x < s.x + s.w && y > s.y && y < s.y + s.h) {
        const INT32 index = start + k;
        SetSelectedItemIndex(index);
        NotifyChangedAndRedraw(SPIN_NOTIFY_COLOR_ITEM_CHANGED, index, FALSE);
        return TRUE;
      }
    }
    // A tap in the strip that meets no swatch ends here with a redraw that takes back the pressed
    // arrow look; it never reaches the arrow tests.
    RedrawAndShow();
    return TRUE;
  }
  const BOOL bKeyPhone = !pWindowManager->IsTouchScreen();
  if (x >= l.x && x <= l.x + l.w && y >= l.y && y <= l.y + l.h) {
    if (bKeyPhone) m_bLeftKeyPressed = FALSE;
    SysDebugPrintf(WS_CODE_INFO, "CWsSpin::touchReleased : TouchPress is operated. Left Arrow. \n");
    OperationLeft();
  } else if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) {
    if (bKeyPhone) m_bRightKeyPressed = FALSE;
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsSpin::touchReleased : TouchPress is operated. Right Arrow. \n");
    OperationRight();
  } else {
    RedrawAndShow();
  }
  return TRUE;
}

BOOL CWsSpinItemColor::OnReloadLayout() {
  if (!CWsSpin::OnReloadLayout()) return FALSE;
  if (HasStyle(SPIN_STYLE_ITEM_COLOR) && m_itemCount > 0) {
    const INT32 n = Shown();
    // Brings the window to the same result as SetSelectedItemIndex. With 7 shown, 10 items,
    // selection 8 and an old start of 5, the start is first cut to 3, then the last correction
    // makes it 2, and the selected position becomes 6. No selection counts as item 0 here;
    // DrawColorItem checks m_iSelectedItem itself and marks nothing.
    const INT32 f = std::max<INT32>(m_iSelectedItem, 0);
    const INT32 s = m_itemColorStartPos;
    INT32 start = s;
    if (f < n)
      start = 0;
    else if (s > m_itemCount - n)
      start = m_itemCount - n;
    else if (f - s > n - 1)
      start = f - n + 1;
    if (f - start < n - 1 && f >= n) start = std::max(0, f - n + 1);
    m_itemColorStartPos = std::max(0, start);
    m_itemColorSelectedPos = f - m_itemColorStartPos;
  }
  return TRUE;
}

BOOL CWsSpinItemColor::DrawStyle() {
  if (!IsNoTitleStyle()) {
    SysDebugPrintf(WS_CODE_INFO, "CWsSpinItemColor::DrawStyle : Style error. \n");
    return FALSE;
  }
  const HWIN hWin = GetHandle();
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpinNoTitle::DrawStyle:GC creation failed. \n");
    return FALSE;
  }
  const BOOL bTouch = pWindowManager->IsTouchScreen();
  const BOOL bFocused = m_bFocused || HasStyle(SPIN_STYLE_FOCUSED);
  if (!m_bOnWheelList && !(bTouch && HasStyle(SPIN_STYLE_POPUP_TITLE_NONE)))
    DrawBackground(hGC, bFocused);
  const INT32 M = WsGetShape(this, WS_SHAPE_SPIN_LEFTRIGHT_INNER_MARGIN);
  // Must come before DrawSpinBox, which derives the touch areas from the arrow points. The arrows
  // are centred vertically: a window 30 high and an arrow 12 high give y 9.
  PlaceArrows(M, (GetWindowRect().h - m_arrowHeight) / 2);
  DrawSpinBox(hGC, bFocused);
  // The window's graphics context is given back before DrawColorItem opens one of its own for the
  // strip.
  WmDeleteGC(hGC);
  return DrawColorItem(m_itemColorStartPos);
}

BOOL CWsSpinItemColor::DrawSpinBox(HGC hGC, BOOL bFocused) {
  if (HasStyle(SPIN_STYLE_FOCUSED) || m_bOnWheelList) bFocused = TRUE;
  const INT32 widen = WsGetShape(this, WS_SHAPE_SPIN_COLOR_ITEM_LEFTRIGHT_MARGIN);
  const INT32 h = GetWindowRect().h;
  // Each area is widened towards the strip only and spans the window height. With the left arrow
  // at x 2, arrows 8 wide and a margin of 4, the left area covers 2 to 14; a right arrow at 110
  // starts its area at 106, which leaves the strip x 14 and width 92.
  m_rcLeftTouchArea = WmRect{m_ptLeftArrow.x, 0, m_arrowWidth + widen, h};
  m_rcRightTouchArea = WmRect{m_ptRightArrow.x - widen, 0, m_arrowWidth + widen, h};
  WmBitmap* pLeft = nullptr;
  WmBitmap* pRight = nullptr;
  if (m_bOnWheelList && pWindowManager->IsTouchScreen()) {
    // Without m_bDrawArrow both pointers stay null and no arrow is drawn, yet the touch areas set
    // above remain in force.
    if (m_bDrawArrow) {
      pRight = m_bRightKeyPressed ? m_pbmButtonRightUp : m_pbmButtonRightDown;
      pLeft = m_bLeftKeyPressed ? m_pbmButtonLeftUp : m_pbmButtonLeftDown;
    }
  } else {
    ChooseArrows(bFocused, &pLeft, &pRight);
  }
  if (pLeft != nullptr) WmDrawBitmap(hGC, m_ptLeftArrow.x, m_ptLeftArrow.y, pLeft);
  if (pRight != nullptr) WmDrawBitmap(hGC, m_ptRightArrow.x, m_ptRightArrow.y, pRight);
  // The strip lies between the two widened arrow areas, over the window height.
  const INT32 x = m_rcLeftTouchArea.x + m_rcLeftTouchArea.w;
  m_rcSpinBox = WmRect{x, 0, m_rcRightTouchArea.x - x, h};
  m_rcItemText = m_rcSpinBox;
  return TRUE;
}

// Swatches take the place of the text, so there is nothing to draw.
BOOL CWsSpinItemColor::DrawSpinText(BOOL) { return TRUE; }

BOOL CWsSpinItemColor::DrawColorItem(INT32 startPos) {
  const WmRect t = m_rcItemText;
  if (t.w <= 0 || t.h <= 0) return FALSE;
  const HGC hGC = WmCreateWindowSubGC(GetHandle(), t.x, t.y, t.w, t.h);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "CWsSpin::DrawColorItem : GC creation failed!\n");
    return FALSE;
  }
  // Loaded for this one drawing and freed at its end. If it is missing, the method stops before
  // painting, and the recorded swatch rectangles stay those of the drawing before.
  WmBitmap* pMarker = LoadSpinBitmap(IDB_SPIN_COLOR_CONTROL);
  if (pMarker == nullptr) {
    SysDebugPrintf(WS_CODE_ERR,
                   "__WsSpinDrawColorItem : Bitmap Load fails. (IDB_SPIN_COLOR_CONTROL) \n");
    WmDeleteGC(hGC);
    return FALSE;
  }
  const INT32 n = Shown();
  const INT32 gap = WsGetShape(this, WS_SHAPE_SPIN_COLOR_ITEM_MARGIN);
  const INT32 side = WsGetShape(this, WS_SHAPE_SPIN_COLOR_ITEM_LEFTRIGHT_MARGIN);
  const INT32 tb = WsGetShape(this, WS_SHAPE_SPIN_COLOR_ITEM_TOPBOTTOM_MARGIN);
  // S is the width not available to swatches. With a strip 100 wide, 7 swatches, gap 2 and side
  // margin 4, S is 20, a swatch is 80 / 7 = 11 wide, and half of the 3 pixels left over moves x0
  // from 4 to 5.
  const INT32 S = gap * (n - 1) + 2 * side;
  const INT32 sw = std::max(1, (t.w - S) / n);
  // With height 30 and margin 6 the swatches are 19 high. Centring plus 5 would put them at y 10,
  // but the limit for the frame rows makes it 9, so the outer frame ends exactly on the last row.
  const INT32 sh = std::max(1, t.h - 2 * tb + 1);
  const INT32 x0 = side + (t.w - S - n * sw) / 2;
  // Below the marker row, but with the two frame rows still inside the area.
  const INT32 y0 = std::max(0, std::min((t.h - sh) / 2 + 5, t.h - sh - 2));
  const INT32 stripW = n * sw + (n - 1) * gap;
  const COLOR inner = WsGetColor(this, WS_COLOR_SPIN_FOCUSED_TITLE_TEXT);
  const COLOR outer = WsGetColor(this, WS_COLOR_SPIN_COLOR_ITEM_BORDER);
  Frame(hGC, outer, x0 - 2, y0 - 2, stripW + 4, sh + 4, 1);
  Frame(hGC, inner, x0 - 1, y0 - 1, stripW + 2, sh + 2, 1);

  // An empty list gives start 0 and last 0, so only the frames are drawn.
  const INT32 start = std::clamp<INT32>(startPos, 0, std::max(0, m_itemCount - 1));
  const INT32 last = std::min(start + n, m_itemCount);
  // Cleared first, so that places beyond the last drawn swatch cannot catch taps with old
  // rectangles.
  for (WmRect& r : m_rcColorItem) r = WmRect{0, 0, 0, 0};
  for (INT32 i = start; i < last; ++i) {
    const INT32 k = i - start;
    const INT32 sx = x0 + k * (gap + sw);
    WmDrawFilledRect(hGC, m_itemColor[i], sx, y0, sw, sh);
    // Stored in window coordinates, while sx counts from the strip's own edge. The rectangle takes
    // in half the gap on each side and the strip's full height, so a tap beside or above a swatch
    // still counts.
    m_rcColorItem[k] = WmRect{t.x + sx - gap / 2, t.y, gap + sw, t.h};
  }
  const INT32 p = m_itemColorSelectedPos;
  // The position counts from the first drawn swatch, so it must lie below the number drawn, not
  // below the item count.
  if (m_iSelectedItem >= 0 && p >= 0 && p < last - start) {
    const INT32 sx = x0 + p * (gap + sw);
    const BOOL bFocused = m_bFocused || HasStyle(SPIN_STYLE_FOCUSED) || m_bOnWheelList;
    // Unfocused, a touch screen shows no mark at all; other screens get a single thin frame.
    if (!bFocused) {
      if (!pWindowManager->IsTouchScreen()) Frame(hGC, outer, sx - 1, y0 - 1, sw + 2, sh + 2, 1);
    } else {
      Frame(hGC, outer, sx - 3, y0 - 3, sw + 6, sh + 6, 2);
      Frame(hGC, inner, sx - 1, y0 - 1, sw + 2, sh + 2, 1);
      WmDrawBitmap(hGC, sx - 3 + (sw - 4) / 2, 0, pMarker);
    }
  }
  RsrcFreeBitmap(pMarker);
  WmDeleteGC(hGC);
  return TRUE;
}
