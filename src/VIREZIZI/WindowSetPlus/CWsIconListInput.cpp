// The icon list's behaviour (CWsIconList.h): moving the current item with
// the navigation keys (with paging and wrap-around on keypad devices),
// choosing, checking and radio-selecting items, the notifications to the
// application, focus changes and the window manager's touch-cancel and
// focus-UI notices, and on a touch screen pressing items, dragging the
// grid with the overscroll bounce at its ends and flick scrolling driven
// by a 10 ms timer.
//
// Relies on the window core (focus, focus-UI mode, drawing, notifications),
// the scroll bar's fade effect, the flick model, the widget timers, the
// overscroll effect and the application sound service.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CWsIconList.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {
// Fetched once during static initialisation and shared by the handlers below.
VEZU::CWmWindowManager* const pManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

// ---- Helpers --------------------------------------------------------------------------------

void CWsIconList::Redraw(BOOL bChildren) {
  // The handle may already be dead when a receiver has closed the list, so it is checked here as
  // well as by many callers.
  const HWIN h = GetHandle();
  if (!pManager->IsWindowValid(h)) return;
  pManager->_DrawWindow(h, bChildren, __FILE__, __LINE__);
  pManager->ShowWindow(h);
}

// The list's own window is both sender and destination. The cast to UINT16 comes first, so -1 is
// passed as 65535 and not as a sign-extended value.
BOOL CWsIconList::SendNotify(UINT16 code, int param1, ULONG param2) {
  const HWIN h = GetHandle();
  return pManager->NotifyWindow(h, h, code, (ULONG)(UINT16)param1, param2, nullptr);
}

BOOL CWsIconList::HasCheck() const {
  return (GetWindowStyle() & ICONLIST_STYLE_CHECK) ||
         m_iconListProperty.m_leftoptionType == ICONLIST_LEFTOPTION_CHECK;
}

BOOL CWsIconList::HasRadio() const {
  return (GetWindowStyle() & ICONLIST_STYLE_RADIO) ||
         m_iconListProperty.m_leftoptionType == ICONLIST_LEFTOPTION_RADIO;
}

// Fails without touching pResult when the index has no item. Callers therefore set the result to
// TRUE beforehand.
BOOL CWsIconList::ToggleCheck(int index, BOOL* pResult) {
  WsIconListItemInfo* p = ItemAt(index);
  if (p == nullptr) return FALSE;
  // Flipped before the notice, so a receiver that asks for the item's state sees the new one. The
  // item is not used after the notice, since the receiver may have destroyed it.
  p->bSwitch = p->bSwitch ? FALSE : TRUE;
  *pResult = SendNotify(ICONLIST_NOTIFY_OPERATE_CHECKBOX, index, (ULONG)p->bSwitch);
  return TRUE;
}

// Deleting a null timer does nothing, so this can be called at any time. Clearing the pointer
// matters because other code takes a non-null timer for a running flick.
void CWsIconList::DeleteFlickTimer() {
  delete m_pTouchFlickScrollTimer;
  m_pTouchFlickScrollTimer = nullptr;
}

// The flag is raised too, so that the scroll state reads as finished even though no further tick
// will come.
void CWsIconList::StopFlick() {
  DeleteFlickTimer();
  m_scrollEffect.bEndEffect = TRUE;
}

void CWsIconList::FadeOutScroll() {
  // A bar that is absent, hidden or without the fade style is left as it is.
  CWsScrollControl* bar = ScrollBar();
  if (bar != nullptr && (bar->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL) &&
      bar->GetWindowVisibility() == WINDOW_STATE_SHOW)
    bar->FadeOutEffect();
}

void CWsIconList::FadeInScroll() {
  CWsScrollControl* bar = ScrollBar();
  if (bar != nullptr && (bar->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL)) {
    // A fade-out still waiting from an earlier action is cancelled first, or it would hide the bar
    // that is now being shown.
    bar->FadeOutTimerRelease();
    bar->SetFadeInEffect(TRUE);
  }
}

void CWsIconList::ReleaseTension() {
  CWsScrollControl* bar = ScrollBar();
  // The overscroll effect is told which scroll bar belongs to it before it is released, with -1
  // when none is visible.
  CWsLibSetTensionScrollBar(
      bar != nullptr && bar->GetWindowVisibility() == WINDOW_STATE_SHOW ? m_hWinScroll : -1);
  CWsLibTensionReleaseEffect(GetHandle());
}

// ---- Position tests ---------------------------------------------------------------------------

BOOL CWsIconList::IsItemMostTop(int nItem) {
  if (!REQUIRE_TEXT(nItem >= 0 && nItem < m_itemCountAll, "(nItem >= 0 && nItem < m_itemCountAll)"))
    return FALSE;
  // With 4 columns and item 8 first on the screen, the limit is 12, so items 8 to 11 form the top
  // row.
  return nItem < m_idxStartDrawnItem + Columns();
}

BOOL CWsIconList::IsItemMostBottom(int nItem) {
  if (!REQUIRE_TEXT(nItem >= 0 && nItem < m_itemCountAll, "(nItem >= 0 && nItem < m_itemCountAll)"))
    return FALSE;
  // One past the last cell of the view. With item 8 first, 12 cells in view and 4 columns this is
  // 20, and items 16 to 19 count as the bottom row.
  const int end = m_idxStartDrawnItem + m_countInClientRect;
  return end - Columns() - 1 < nItem && nItem < end;
}

BOOL CWsIconList::IsItemMostLeft(int nItem) {
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(GetHandle()),
                    "pManager->VerifyWindowInstance(GetHandle())") ||
      !REQUIRE_TEXT(nItem >= 0 && nItem < m_itemCountAll, "(nItem >= 0 && nItem < m_itemCountAll)"))
    return FALSE;
  // Depends on the index alone, whether or not the item is on the screen.
  return nItem % Columns() == 0;
}

BOOL CWsIconList::IsItemMostRight(int nItem) {
  if (!REQUIRE_TEXT(nItem >= 0 && nItem < m_itemCountAll, "(nItem >= 0 && nItem < m_itemCountAll)"))
    return FALSE;
  return nItem % Columns() == Columns() - 1;
}

// Works on the rectangles recorded for the view, so it answers for what the user sees and not for
// a position that is still to be drawn.
int CWsIconList::GetTouchedItemIndex(const WmEvent& event) {
  const int x = event.touch.rectX, y = event.touch.rectY;
  for (int k = 0; k < ICONLIST_MAXIMUM_ITEM_INCLIENT_CNT; ++k) {
    const WmRect& r = m_rcItemInClient[k];
    // Slots that hold no cell.
    if (r.w <= 0 || r.h <= 0) continue;
    // The comparisons are strict, so a touch exactly on a cell's edge belongs to no cell.
    if (x > r.x && x < r.x + r.w && y > r.y && y < r.y + r.h) {
      m_rcSelectedItem = r;
      const int idx = k + m_idxStartDrawnItem;
      // A blank cell after the last item can be hit too. With 10 items and item 8 first, slot 3
      // would be item 11 and gives -1.
      return idx < m_itemCountAll ? idx : -1;
    }
  }
  SysDebugPrintf(WS_CODE_INFO,
                 "CWsIconList::getTouchedItemIndex : There's no touched item on the screen. \n");
  return -1;
}

// ---- Keys ---------------------------------------------------------------------------------------

BOOL CWsIconList::KeyPressed(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(GetWindowType() == WINDOW_ICONLIST, "GetWindowType() == WINDOW_ICONLIST");
  // A disabled list answers FALSE, while a list with no items or no current item answers TRUE
  // below without doing anything.
  if (!GetEnable()) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::keyPressed: IconList is disabled now. It cannot be pressed.\n");
    return FALSE;
  }
  if (m_itemCountAll <= 0 || m_iCurSelected == -1) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsIconList::keyPressed : indexCountAll( %d ), iCurSelected( %d ), "
                   "detailStyle( %d )\n ",
                   m_itemCountAll, m_iCurSelected, (int)GetWindowStyle());
    return TRUE;
  }
  // Stays set during the dispatch and is cleared at the end, provided the list still exists.
  m_bKeyPressed = TRUE;
  FadeInScroll();
  const HWIN h = GetHandle();
  // Kept in a local to find out afterwards whether the key moved the current item.
  const int before = m_iCurSelected;
  m_iOldSelected = m_iRotateOldSelected = m_iCurSelected;
  // With a single row, up and down would wrap onto the same item, so those keys are dropped.
  const BOOL moreRows = m_itemCountAll > Columns();
  switch (event.key.keyCode) {
    case VK_HP_SPACE:
    case VK_HP_ENTER:
    case VK_HP_OK:
      OperateOK(pState, event);
      break;
    // Turning the wheel steps through the items in reading order, like the right and left keys.
    case VK_HP_WHEEL_CW:
    case VK_HP_RIGHT:
      OperateRight();
      break;
    case VK_HP_WHEEL_CCW:
    case VK_HP_LEFT:
      OperateLeft();
      break;
    case VK_HP_UP:
      if (moreRows) OperateUp();
      break;
    case VK_HP_DOWN:
      if (moreRows) OperateDown();
      break;
    case VK_HP_SIDEUP:
      OperateSideUp();
      break;
    case VK_HP_SIDEDOWN:
      OperateSideDown();
      break;
    default:
      break;
  }
  // A listener may have destroyed the list while it was notified.
  if (!pManager->IsWindowValid(h)) return TRUE;
  // Members may be read again from here on, because the window has just been found valid.
  if (m_iCurSelected != before) m_bMoveSelected = TRUE;
  m_bKeyPressed = FALSE;
  return TRUE;
}

BOOL CWsIconList::KeyReleased(WmState*, const WmEvent&) {
  // Counterpart of the fade-in at the key press.
  FadeOutScroll();
  return TRUE;
}

// In a check list Space toggles, OK selects and Enter does both. In a radio list the three keys
// switch the item on. Space sends no ITEM_SELECTED in either.
BOOL CWsIconList::OperateOK(WmState*, const WmEvent& event) {
  const int c = m_iCurSelected;
  if (c < 0 || c >= m_itemCountAll) return FALSE;
  const HWIN h = GetHandle();
  const UINT16 key = event.key.keyCode;
  BOOL result = TRUE;
  // OK is left out, so it can choose an item of a check list without changing its mark.
  if (key != VK_HP_OK && HasCheck()) {
    ToggleCheck(c, &result);
    // The toggle has sent a notice, after which the list may be gone.
    if (!pManager->IsWindowValid(h)) return TRUE;
  } else if (HasRadio()) {
    // Rewriting the whole ring switches the former choice off without having to know which one it
    // was.
    for (int i = 0; i < m_itemCountAll; ++i) ItemAt(i)->bSwitch = (i == c) ? TRUE : FALSE;
    m_bKeyPressed = FALSE;
  }
  // Replaces the answer to a preceding toggle, so for Enter the selection's answer decides about
  // the redraw.
  if (key != VK_HP_SPACE) result = SendNotify(ICONLIST_NOTIFY_ITEM_SELECTED, c, 0);
  // A receiver that answers FALSE suppresses the redraw.
  if (!pManager->IsWindowValid(h) || !result) return TRUE;
  pManager->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  // The bar is drawn after the list, without changing its z-order, and just when there are more
  // items than the view holds.
  if (m_itemCountAll > m_countInClientRect && ScrollBar() != nullptr)
    pManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, 0, 1);
  pManager->ShowWindow(h);
  return TRUE;
}

BOOL CWsIconList::OperateUp() {
  const int n = m_itemCountAll;
  if (n <= 0) return FALSE;
  const int cols = Columns();
  const int rows = m_iconListProperty.m_cyIcon;
  // TRUE on keypad devices and in focus-UI mode. These wrap from the first row to the last, while
  // plain touch operation stops at the end.
  const BOOL keyLike = !IsTouch() || IsFocusUI();
  // While a touch is held there is no dependable current item, so the first item on the screen
  // takes its place.
  int c = (IsTouch() && m_bTouchPressed) ? std::max(m_idxStartDrawnItem, 0) : m_iCurSelected;
  if (c < 0) return FALSE;
  const int r = c / cols;
  // The item is in the top row of the view, so the view moves up one row with it.
  if (m_startRow2Draw > 0 && r == m_startRow2Draw) {
    --m_startRow2Draw;
    // Shows the new top row in full, dropping a partial offset left by a drag.
    m_startYPos2Draw = 0;
    m_idxStartItem2Draw = cols * m_startRow2Draw;
    c -= cols;
  } else if (m_startRow2Draw > 0 || r > 0) {
    c -= cols;
  } else {
    if (!keyLike) return TRUE;
    // Wraps to the last row in the same column. With 10 items, 4 columns, 2 rows per page and item
    // 3 current, the last row is 2, the view starts at row 1 and item 11 is limited to item 9.
    const int last = RowCount() - 1;
    m_startRow2Draw = std::max(0, last - rows + 1);
    m_idxStartItem2Draw = cols * m_startRow2Draw;
    c = std::min(n - 1, c % cols + cols * last);
    // With more than a page of rows, the last item sets the final position of the view.
    if (m_startRow2Draw > 0) AdjustLayoutForEndItem2Draw(n - 1);
  }
  m_iCurSelected = c;
  const HWIN h = GetHandle();
  // On touch devices the move is not announced. The answer is not looked at here, only whether the
  // window survived.
  if (!IsTouch()) SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, c, 0);
  if (pManager->IsWindowValid(h)) Redraw(FALSE);
  return TRUE;
}

BOOL CWsIconList::OperateDown() {
  const int n = m_itemCountAll;
  if (n <= 0) return FALSE;
  const int cols = Columns();
  const BOOL keyLike = !IsTouch() || IsFocusUI();
  int c = m_iCurSelected;
  // The first item of the last row on the screen: with 4 columns and item 10 last, that is item 8.
  if (IsTouch() && m_bTouchPressed) c = m_idxEndDrawnItem - m_idxEndDrawnItem % cols;
  if (c < 0) return FALSE;
  const int lastRow = RowCount() - 1;
  int next;
  // With 10 items in 4 columns, item 5 goes to 9. Item 7 has nothing below it but is not in the
  // last row, so it goes to the last item. Item 9 is in the last row and wraps to item 1.
  if (c + cols < n) {
    next = c + cols;
  } else if (c / cols == lastRow) {
    if (keyLike) {
      next = c % cols;
    } else {
      // Without wrapping, the item stays where it is, but a last row that is cut off is still
      // brought fully into view.
      if (m_bIsEndDrawnItemFullyDrawn) return TRUE;
      next = c;
    }
  } else {
    next = n - 1;
  }
  const int m = next / cols;
  // Counts as row 0 when nothing has been drawn yet.
  const int e = m_idxEndDrawnItem >= 0 ? m_idxEndDrawnItem / cols : 0;
  if (m == 0) {
    // Back at the top: the first row sits below its margin, as the start
    // test (IsDisplayedAtStartPosition) and page down's wrap expect.
    m_startRow2Draw = 0;
    // The row, the first item and the offset are set together, since the drawing relies on all of
    // them describing one position.
    m_idxStartItem2Draw = 0;
    m_startYPos2Draw = m_iconListProperty.m_topMargin;
  } else if ((m == e && !m_bIsEndDrawnItemFullyDrawn) || m > e) {
    // Reached when the target row is cut off at the bottom or lies below the view. Otherwise the
    // view can stay put.
    AdjustLayoutForEndItem2Draw(next);
  }
  m_iCurSelected = next;
  const HWIN h = GetHandle();
  BOOL ok = TRUE;
  if (!IsTouch()) ok = SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, next, 0);
  if (pManager->IsWindowValid(h) && ok) Redraw(FALSE);
  return TRUE;
}

BOOL CWsIconList::OperateLeft() {
  const int c = m_iCurSelected;
  // Stops at the first item instead of wrapping, unlike GetItemIndex.
  if (m_itemCountAll <= 0 || c <= 0) return TRUE;
  const int cols = Columns();
  // The step leaves the view through its top left corner, so the view moves up a row first.
  if (m_startRow2Draw > 0 && c == m_idxStartDrawnItem) {
    --m_startRow2Draw;
    m_idxStartItem2Draw = cols * m_startRow2Draw;
  } else if (m_startRow2Draw == 0 && c == m_idxStartDrawnItem) {
    m_startRow2Draw = std::max(0, RowCount() - m_iconListProperty.m_cyIcon);
    m_idxStartItem2Draw = cols * m_startRow2Draw;
  }
  m_iCurSelected = c - 1;
  const HWIN h = GetHandle();
  // Sideways moves are announced on touch devices too, unlike moves by row.
  const BOOL ok = SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, c - 1, 0);
  if (pManager->IsWindowValid(h) && ok) Redraw(FALSE);
  return TRUE;
}

BOOL CWsIconList::OperateRight() {
  const int c = m_iCurSelected;
  // Stops at the last item. This also covers the empty list, where the current item -1 equals the
  // count less one.
  if (c >= m_itemCountAll - 1) return TRUE;
  const int cols = Columns();
  const int rows = m_iconListProperty.m_cyIcon;
  // With no current item, the first one becomes current and the view goes to the top.
  if (c == -1) {
    m_startRow2Draw = 0;
    m_idxStartItem2Draw = 0;
  } else if ((c + 1) % cols == 0 && c / cols == m_startRow2Draw + rows - 1) {
    // With 4 columns, 2 rows and the view at row 0, leaving item 7 gives 2 - 2 + 1, so the view
    // starts at row 1 and item 8 is in its bottom row.
    m_startRow2Draw = std::max(0, (c + 1) / cols - rows + 1);
    m_idxStartItem2Draw = cols * m_startRow2Draw;
  }
  m_iCurSelected = c + 1;
  const HWIN h = GetHandle();
  const BOOL ok = SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, c + 1, 0);
  if (pManager->IsWindowValid(h) && ok) Redraw(FALSE);
  return TRUE;
}

BOOL CWsIconList::OperateSideUp() {
  const int cols = Columns();
  // During a flick the page key just halts it. The start row is taken from what is on the screen,
  // because the flick has been moving the content.
  if (m_pTouchFlickScrollTimer != nullptr) {
    StopFlick();
    m_startRow2Draw = std::max(m_idxStartDrawnItem, 0) / cols;
    return TRUE;
  }
  const int n = m_itemCountAll;
  if (n <= 0 || RowCount() <= 1) return TRUE;
  const int rows = m_iconListProperty.m_cyIcon;
  const BOOL keyLike = !IsTouch() || IsFocusUI();
  // On touch devices paging starts from the visible content, on keypad devices from the current
  // item.
  int c = IsTouch() ? std::max(m_idxStartDrawnItem, 0) : m_iCurSelected;
  if (c < 0) return TRUE;
  const int r = c / cols, k = c % cols;
  // The first press goes to the top row of the view, in the same column, without scrolling. The
  // next press turns the page.
  if (r != m_startRow2Draw) {
    c = k + cols * m_startRow2Draw;
    m_startYPos2Draw = 0;
  } else if (m_startRow2Draw > 0) {
    // Less than a page remains above, so go to the top and keep the column.
    if (r - rows < 0) {
      m_startRow2Draw = 0;
      m_startYPos2Draw = 0;
      c = k;
    } else {
      // With 4 columns, 2 rows and 8 cells in view, item 17 in row 4 goes to item 9 and the view
      // starts at row 2.
      m_startRow2Draw = r - rows;
      c -= m_countInClientRect;
    }
    m_idxStartItem2Draw = cols * m_startRow2Draw;
  } else if (!keyLike) {
    // Already at the top without wrapping. The one thing left to do is to pull down a first row
    // that is partly scrolled out.
    if (m_startYPos2Draw >= 0) return TRUE;
    m_startYPos2Draw = 0;
  } else {
    const int last = RowCount() - 1;
    // Wraps to the last page, or stays at row 0 if one page holds everything.
    m_startRow2Draw = RowCount() > rows ? last - rows + 1 : 0;
    m_idxStartItem2Draw = cols * m_startRow2Draw;
    // The last row may be short, so the column is given up in favour of the last item when the
    // cell does not exist.
    c = std::min(n - 1, k + cols * last);
    if (m_startRow2Draw > 0) AdjustLayoutForEndItem2Draw(n - 1);
  }
  m_iCurSelected = c;
  const HWIN h = GetHandle();
  if (!IsTouch()) SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, c, 0);
  if (pManager->IsWindowValid(h)) Redraw(TRUE);
  return TRUE;
}

BOOL CWsIconList::OperateSideDown() {
  const int cols = Columns();
  // As in OperateSideUp, a running flick is halted and the page is not turned.
  if (m_pTouchFlickScrollTimer != nullptr) {
    StopFlick();
    m_startRow2Draw = std::max(m_idxStartDrawnItem, 0) / cols;
    return TRUE;
  }
  const HWIN h = GetHandle();
  if (!REQUIRE_TEXT(pManager->VerifyWindowInstance(h), "pManager->VerifyWindowInstance(hWin)"))
    return FALSE;
  const int n = m_itemCountAll;
  if (n <= 0 || RowCount() <= 1) return TRUE;
  const int rows = m_iconListProperty.m_cyIcon;
  const BOOL keyLike = !IsTouch() || IsFocusUI();
  // The first item of the last row on the screen, the counterpart of the top row used for paging
  // up.
  int c = IsTouch() ? m_idxEndDrawnItem - m_idxEndDrawnItem % cols : m_iCurSelected;
  if (c < 0) return TRUE;
  const int r = c / cols, k = c % cols;
  const int L = RowCount() - 1;
  const int e = m_idxEndDrawnItem >= 0 ? m_idxEndDrawnItem / cols : 0;
  // The row the first press aims at: the bottom row of the view, or the last row of the list if
  // everything fits.
  const int target = n > m_countInClientRect ? m_startRow2Draw + rows - 1 : L;
  // On the last fully visible row with a partly drawn row below it, the
  // target row is the item's own: page on instead of standing still.
  const BOOL pageOn = r < L && (r == e || target <= r);
  if (r == e && r == L) {
    // At the very end keys wrap to the top in the same column and plain touch stops. A last row
    // that is cut off is shown in full first.
    if (m_bIsEndDrawnItemFullyDrawn) {
      if (!keyLike) return TRUE;
      m_startRow2Draw = 0;
      m_idxStartItem2Draw = 0;
      m_startYPos2Draw = m_iconListProperty.m_topMargin;
      c = k;
    } else {
      AdjustLayoutForEndItem2Draw(n - 1);
    }
  } else if (pageOn) {
    // Less than a page remains below. With 3 rows per page, last row 6 and row 4 current, 6 is
    // below 7, so the view is set to start at row 4 and the item moves to row 6.
    if (L < rows + r) {
      m_startRow2Draw = std::max(0, L - rows + 1);
      m_idxStartItem2Draw = cols * m_startRow2Draw;
      c = k + cols * L;
      if (m_startRow2Draw > 0) AdjustLayoutForEndItem2Draw(n - 1);
    } else {
      // A full page is left, so the new page begins with the row below the current one.
      m_startRow2Draw = r + 1;
      m_idxStartItem2Draw = cols * m_startRow2Draw;
      m_startYPos2Draw = 0;
      c += m_countInClientRect;
    }
    // Keeps the index inside the list when the row reached is not filled completely.
    c = std::min(c, n - 1);
  } else {
    // Goes to the bottom row of the view in the same column, and lets the layout bring that row in
    // completely.
    c = std::min(k + cols * target, n - 1);
    AdjustLayoutForEndItem2Draw(c);
  }
  m_iCurSelected = c;
  BOOL ok = TRUE;
  if (!IsTouch()) ok = SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, c, 0);
  if (pManager->IsWindowValid(h) && ok) Redraw(TRUE);
  return TRUE;
}

// Gives the neighbour of the current item, wrapping at the ends, or -1 if there is no item, no
// current item or, for up and down, just one row. The view's start is moved along where needed,
// and DOWN stores the new current item as well.
int CWsIconList::GetItemIndex(int direction) {
  const int n = m_itemCountAll;
  const int c = m_iCurSelected;
  if (n <= 0 || c < 0) return -1;
  const int cols = Columns();
  const int rows = m_iconListProperty.m_cyIcon;
  const int lastRow = RowCount() - 1;
  switch (direction) {
    case ICONLIST_SELECT_UP: {
      if (RowCount() <= 1) return -1;
      const int r = c / cols;
      if (r == 0) {
        m_startRow2Draw = std::max(0, lastRow - rows + 1);
        m_idxStartItem2Draw = cols * m_startRow2Draw;
        // In the last row the column may be empty, in which case the last item is taken.
        return std::min(n - 1, c % cols + cols * lastRow);
      }
      if (r == m_startRow2Draw && m_startRow2Draw > 0) {
        --m_startRow2Draw;
        m_idxStartItem2Draw = cols * m_startRow2Draw;
      }
      return c - cols;
    }
    case ICONLIST_SELECT_DOWN: {
      if (RowCount() <= 1) return -1;
      int next = c + cols;
      // Past the end, the last row wraps to the top in the same column, while the row before it
      // falls to the last item.
      if (next >= n) next = (c / cols == lastRow) ? c % cols : n - 1;
      const int m = next / cols;
      if (m == 0) {
        m_startRow2Draw = 0;
        m_idxStartItem2Draw = 0;
        m_startYPos2Draw = m_iconListProperty.m_topMargin;
      } else if (m > m_startRow2Draw + rows - 1) {
        ++m_startRow2Draw;
        m_idxStartItem2Draw = cols * m_startRow2Draw;
      }
      m_iCurSelected = next;
      return next;
    }
    case ICONLIST_SELECT_LEFT: {
      const int next = c == 0 ? n - 1 : c - 1;
      if (c == 0) {
        // The first item wraps to the last, so the last page is shown.
        m_startRow2Draw = std::max(0, lastRow + 1 - rows);
        m_idxStartItem2Draw = cols * m_startRow2Draw;
      } else if (m_startRow2Draw > 0 && c == m_idxStartDrawnItem) {
        --m_startRow2Draw;
        m_idxStartItem2Draw = cols * m_startRow2Draw;
      }
      return next;
    }
    case ICONLIST_SELECT_RIGHT: {
      const int next = c >= n - 1 ? 0 : c + 1;
      if (next == 0) {
        m_startRow2Draw = 0;
        m_idxStartItem2Draw = 0;
      } else if (next % cols == 0 && c / cols == m_startRow2Draw + rows - 1) {
        // With 4 columns, 2 rows and the view at row 0, going from item 7 to 8 makes row 1 the
        // start.
        m_startRow2Draw = std::max(0, next / cols - rows + 1);
        m_idxStartItem2Draw = cols * m_startRow2Draw;
      }
      return next;
    }
    default:
      return -1;
  }
}

// ---- Focus and notices ------------------------------------------------------------------------

BOOL CWsIconList::FocusIn(WmState*, const WmEvent&) {
  ASSERT_TEXT(pManager->GetWindow(GetHandle()) != nullptr, "pWindow");
  m_bFirstDraw = TRUE;
  // Keys do nothing while the current item is -1, so focus-UI mode needs a starting item.
  if (IsFocusUI() && m_iCurSelected == -1 && m_itemCountAll > 0) m_iCurSelected = 0;
  return TRUE;
}

BOOL CWsIconList::FocusOut(WmState*, const WmEvent&) {
  ASSERT_TEXT(pManager->GetWindow(GetHandle()) != nullptr, "pWindow");
  m_bFirstDraw = TRUE;
  // Removes the current item, so a list without focus shows none in this mode.
  if (IsFocusUI()) m_iCurSelected = -1;
  return TRUE;
}

BOOL CWsIconList::Notify(WmState*, const WmEvent& event) {
  // Notices meant for other windows are not handled.
  if (event.notify.hDestWindow != GetHandle()) return FALSE;
  m_bFirstDraw = TRUE;
  const HWIN h = GetHandle();
  switch (event.notify.nType) {
    case WINCORE_NOTIFY_TOUCH_CANCELED:
      // A toolbox shows an item as current just while it is pressed, so a cancelled touch must
      // take that away.
      if (GetWindowStyle() & ICONLIST_STYLE_TOOLBOX) {
        m_iCurSelected = -1;
        if (pManager->IsWindowValid(h)) Redraw(FALSE);
      }
      break;
    case WINCORE_NOTIFY_FOCUS_MODE_CHANGE:
      // Holds the view at what is on the screen, so that changing the mode does not make the
      // content jump.
      if (m_idxStartDrawnItem >= 0) m_idxStartItem2Draw = m_idxStartDrawnItem;
      if (IsFocusUI()) {
        if (m_itemCountAll > 0) {
          int c = std::max(m_idxStartDrawnItem, 0);
          // The first row is partly scrolled out, so start in the next one. With 4 columns, item 8
          // first and an offset of -20, item 12 becomes current, limited to the last item.
          if (m_startYPos2Draw < 0) c += Columns();
          m_iCurSelected = std::min(c, m_itemCountAll - 1);
        }
        Redraw(FALSE);
      } else {
        // Plain touch operation has no current item between touches.
        m_iCurSelected = -1;
        if (pManager->IsWindowValid(h)) Redraw(FALSE);
      }
      break;
    default:
      break;
  }
  return TRUE;
}

// ---- Touch
// ---------------------------------------------------------------------------------------

BOOL CWsIconList::TouchIndicated(WmState*, const WmEvent& event) {
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  // Focus is requested just when another window has it. Flick steps later require the list to be
  // the focus window.
  if (pManager->GetFocusWindow(GetDestinationScreen()) != GetHandle())
    pManager->_SetFocusWindow(GetHandle(), __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsIconList::TouchUIActivated(WmState*, const WmEvent& event) {
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  if (m_itemCountAll <= 0) return TRUE;
  if (m_bVibration) AppSndPlayVib(0);
  // A press on moving content stops it. With m_bTouchPressed off, lifting the finger afterwards
  // does not select the item that happens to be there.
  if (m_pTouchFlickScrollTimer != nullptr) {
    StopFlick();
    m_bTouchPressed = FALSE;
    return TRUE;
  }
  m_bTouchPressed = TRUE;
  const int idx = GetTouchedItemIndex(event);
  m_idxTouchPressedItem = idx;
  m_iOldSelected = m_iCurSelected;
  // A press between the cells gives -1, which leaves the list without a current item.
  m_iCurSelected = idx;
  if (pManager->IsWindowValid(GetHandle())) {
    // The bar is shown when there are more items than fit in the view.
    if (ScrollBar() != nullptr && m_itemCountAll > m_countInClientRect) {
      pManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
      FadeInScroll();
    }
    Redraw(TRUE);
  }
  return TRUE;
}

BOOL CWsIconList::TouchMoved(WmState*, const WmEvent& event) {
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  // One movement is enough to end the tap, even inside the dead zone, so the release will not
  // select an item.
  m_bTouchPressed = FALSE;
  m_iCurSelected = -1;
  // First movement of this touch, or one after the reference was reset: measure from where the
  // touch began.
  if (m_scrollEffect.prevY == 0) m_scrollEffect.prevY = event.touch.startY;
  const int y = event.touch.rectY;
  // Returning inside the dead zone leaves prevY as it is, so the next movement is measured from
  // the same point and slow drags are not lost.
  const int dy = std::abs(y - m_scrollEffect.prevY);
  if (dy < ICONLIST_DRAG_DEAD_ZONE && std::abs((int)event.touch.rectX) < ICONLIST_DRAG_DEAD_ZONE)
    return TRUE;
  // Must be set before the move methods, which take their distance from it.
  m_scrollEffect.effectH = dy;
  if (event.touch.moveH < 0)
    OperateMoveUp(event);
  else
    OperateMoveDown(event);
  // Has to follow the move methods: they use the old value for the overscroll distance and then
  // set it to 0.
  m_scrollEffect.prevY = y;
  m_scrollEffect.effectH = 0;
  return TRUE;
}

BOOL CWsIconList::TouchReleased(WmState* pState, const WmEvent& event) {
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  m_touchMoveDirection = TOUCH_MOVE_NONE;
  m_scrollEffect.prevY = 0;
  // The content was pulled past its end. Letting go starts the bounce back and nothing is
  // selected.
  if (CWsLibGetTensionEffect()) {
    ReleaseTension();
    m_iCurSelected = m_idxStartItem2Draw;
    return FALSE;
  }
  const HWIN h = GetHandle();
  // No movement since the press, so this is a tap.
  if (m_bTouchPressed) {
    const int idx = GetTouchedItemIndex(event);
    m_idxTouchPressedItem = idx;
    // Lifted outside the cells: nothing is selected and no notice is sent.
    if (idx < 0) {
      Redraw(TRUE);
      FadeOutScroll();
      return TRUE;
    }
    if (m_bVibration) {
      // A toolbox item brings its own sound.
      const INT32 snd = (GetWindowStyle() & ICONLIST_STYLE_TOOLBOX) ? ItemAt(idx)->nTouchSoundType
                                                                    : ICONLIST_TOUCH_SOUND_DEFAULT;
      __AppSndPlayEffectSound(snd, nullptr, nullptr, TRUE);
    }
    if (HasCheck()) {
      BOOL r = TRUE;
      ToggleCheck(idx, &r);
      // The toggle has sent a notice, which may have closed the list.
      if (!pManager->IsWindowValid(h)) return TRUE;
    } else if (HasRadio()) {
      for (int i = 0; i < m_itemCountAll; ++i) ItemAt(i)->bSwitch = (i == idx) ? TRUE : FALSE;
    }
    // State, drawing and scroll bar are finished before the notice goes out, because its receiver
    // may destroy the list. Nothing of the object is used after it.
    m_bTouchPressed = FALSE;
    Redraw(TRUE);
    FadeOutScroll();
    SendNotify(ICONLIST_NOTIFY_ITEM_SELECTED, idx, 0);
    return TRUE;
  }
  // The end of a drag. If the finger was still moving, the timer carries the content on from here.
  if (event.touch.bFlick) TouchFlicked(pState, event);
  if (!pManager->IsWindowValid(h)) return TRUE;
  FadeOutScroll();
  m_bTouchPressed = FALSE;
  m_idxTouchPressedItem = -1;
  // After a drag the first item of the view serves as the current one.
  m_iCurSelected = m_idxStartItem2Draw;
  return TRUE;
}

// ---- Moving the content ------------------------------------------------------------------------

void CWsIconList::PrepareContentMove(WsIconListTouchMoveDirection dir) {
  CWsScrollControl* bar = ScrollBar();
  // The content is about to move, so a bar that is waiting to fade out has to stay.
  if (bar != nullptr) bar->FadeOutTimerRelease();
  if (!m_bEnableTensionEffect) return;
  if (CWsLibGetTensionEffect()) {
    CWsLibTensionDeleteTimer();
    // Reversing the direction during an overscroll starts the effect afresh, so that the stretch
    // towards the other end does not carry over.
    if (m_touchMoveDirection != TOUCH_MOVE_NONE && m_touchMoveDirection != dir) CWsLibTensionInit();
  }
  const int H = ((m_itemCountAll + 2) / 3) * Pitch();
  if (bar != nullptr) {
    if (GetWindowRect().h < H) {
      pManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
      FadeInScroll();
      CWsLibSetTensionScrollBar(m_hWinScroll);
    } else {
      pManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
      // With -1 the effect runs without a scroll bar.
      CWsLibSetTensionScrollBar(-1);
    }
  }
}

BOOL CWsIconList::OperateMoveDown(const WmEvent& event) {
  PrepareContentMove(TOUCH_MOVE_DOWN);
  const int H = ((m_itemCountAll + 2) / 3) * Pitch();
  // There is something to scroll unless the first item is drawn at the top margin. After a move in
  // the other direction the content is moved without testing the position.
  if (m_itemCountAll > 0 && (m_touchMoveDirection == TOUCH_MOVE_UP || m_idxStartDrawnItem != 0 ||
                             m_startYPos2Draw != m_iconListProperty.m_topMargin)) {
    // Ordinary scrolling: the overscroll's ready and captured marks are cleared before drawing.
    CWsLibSetTensionReady(FALSE);
    CWsLibSetTensionScreenCaptured(FALSE);
    m_touchMoveDirection = TOUCH_MOVE_DOWN;
    // The distance was left in effectH by TouchMoved for a drag, or by TouchScrollEffect for a
    // flick step.
    GetStartItem2DrawToMoveDown(m_scrollEffect.effectH);
    Redraw(TRUE);
  } else if (m_bEnableTensionEffect) {
    // At the top already. Position 0 names the upper end, and the pull is measured from the last
    // reference point.
    CWsLibTensionCheckEffect(0, m_scrollEffect.prevY - event.touch.rectY, 0, H);
    // The mark is on just for this one drawing and is taken off again before the effect starts.
    CWsLibSetTensionReady(TRUE);
    Redraw(TRUE);
    CWsLibSetTensionReady(FALSE);
    CWsLibTensionStartEffect(GetHandle());
  }
  // TouchMoved stores the real position after this returns. During a flick the value stays 0, so
  // the next touch starts with a fresh reference.
  m_scrollEffect.prevY = 0;
  return TRUE;
}

BOOL CWsIconList::OperateMoveUp(const WmEvent& event) {
  PrepareContentMove(TOUCH_MOVE_UP);
  const int H = ((m_itemCountAll + 2) / 3) * Pitch();
  // Mirror of OperateMoveDown: the end is reached when the last item is the last one drawn and its
  // row is complete.
  if (m_itemCountAll > 0 &&
      (m_touchMoveDirection == TOUCH_MOVE_DOWN || !m_bIsEndDrawnItemFullyDrawn ||
       m_idxEndDrawnItem != m_itemCountAll - 1)) {
    CWsLibSetTensionReady(FALSE);
    CWsLibSetTensionScreenCaptured(FALSE);
    m_touchMoveDirection = TOUCH_MOVE_UP;
    GetStartItem2DrawToMoveUp(m_scrollEffect.effectH);
    Redraw(TRUE);
  } else if (m_bEnableTensionEffect) {
    // Position H stands for the lower end here, where the downward case passes 0.
    CWsLibTensionCheckEffect(H, m_scrollEffect.prevY - event.touch.rectY, 0, H);
    CWsLibSetTensionReady(TRUE);
    Redraw(TRUE);
    CWsLibSetTensionReady(FALSE);
    CWsLibTensionStartEffect(GetHandle());
  }
  m_scrollEffect.prevY = 0;
  return TRUE;
}

// Turns a downward shift of d pixels into a first item and an offset. With cells 60 high, no top
// margin, 4 columns, item 8 first at -20 and d 50, 30 pixels remain after uncovering the row. One
// row up leaves -30, so item 4 comes first at -30.
BOOL CWsIconList::GetStartItem2DrawToMoveDown(int d) {
  if (m_itemCountAll <= 0 || m_idxStartDrawnItem < 0) return FALSE;
  const int cols = Columns();
  m_idxStartItem2Draw = m_idxStartDrawnItem;
  int remain = d - std::abs(m_startYPos2Draw);
  // The shift does not reach beyond the hidden part of the first row, so the same row stays first:
  // -20 and 15 give -5.
  if (remain <= 0) {
    m_startYPos2Draw += d;
  } else {
    BOOL top = FALSE;
    while (remain >= 0) {
      // Item 0 ends the search however much distance is left, so a long step stops at the top
      // margin and does not run past it.
      if (m_idxStartItem2Draw == 0 || remain == 0) {
        m_startYPos2Draw = m_iconListProperty.m_topMargin;
        top = TRUE;
        break;
      }
      m_idxStartItem2Draw -= cols;
      remain -= Pitch();
    }
    if (!top) m_startYPos2Draw = remain;
  }
  // Stepping back by whole rows can pass 0 if the first item was not at the start of a row.
  m_idxStartItem2Draw = std::max(m_idxStartItem2Draw, 0);
  m_startRow2Draw = m_idxStartItem2Draw / cols;
  return TRUE;
}

// The reverse of GetStartItem2DrawToMoveDown. With cells 60 high, no top margin, an offset of -20
// and d 50, 40 pixels of the first row are visible and 10 remain. The next row takes 60 and leaves
// -50, so it becomes first at 50 - 60, which is -10.
BOOL CWsIconList::GetStartItem2DrawToMoveUp(int d) {
  if (m_itemCountAll <= 0 || m_idxStartDrawnItem < 0) return FALSE;
  const int cols = Columns();
  const int itemH = m_iconListProperty.m_itemH;
  int visible = m_startYPos2Draw < 0 ? itemH + m_startYPos2Draw : itemH;
  int remain = d - visible;
  m_idxStartItem2Draw = m_idxStartDrawnItem;
  // The first row is not used up, so it stays first and moves further out.
  if (remain < 0) {
    m_startYPos2Draw -= d;
  } else {
    // The second condition keeps the first item inside the list, however long the step is.
    while (remain >= 0 && m_idxStartItem2Draw + cols < m_itemCountAll) {
      m_idxStartItem2Draw += cols;
      if (remain == 0) break;
      visible = Pitch();
      remain -= visible;
    }
    m_startYPos2Draw = remain == 0 ? 0 : std::abs(remain) - visible;
  }
  // The row follows the item, so that key and page handling continue from the scrolled position.
  m_startRow2Draw = m_idxStartItem2Draw / cols;
  return TRUE;
}

// ---- Flick ------------------------------------------------------------------------------------

BOOL CWsIconList::TouchFlicked(WmState* pState, const WmEvent& event) {
  return OperateFlick(pState, event);
}

BOOL CWsIconList::OperateFlick(WmState* pState, const WmEvent& event) {
  // ScrollNotify also comes through here with an event of its own making, which must name this
  // window to pass.
  if (!IsTouch() || event.touch.hDestWindow != GetHandle()) return FALSE;
  if (m_pflickAnimation == nullptr) return FALSE;
  // Each later timer step replays this copy.
  m_touchFlickEvent = event;
  const int dist = std::abs(event.touch.rectY - event.touch.startY);
  m_scrollEffect.effectH = dist;
  // The lower bound keeps short flicks alive: 30 pixels give 0 blocks, raised to 1, so 30 pixels
  // are planned.
  const int blocks = std::clamp(dist / ICONLIST_FLICK_BLOCK, 1, ICONLIST_FLICK_BLOCK_MAX);
  m_scrollEffect.bEndEffect = FALSE;
  m_scrollEffect.moveH = event.touch.moveH;
  m_scrollEffect.totalH = dist * blocks;
  m_scrollEffect.bTension = m_bEnableTensionEffect;
  m_pflickAnimation->SetAlignUnit(Pitch(), Pitch());
  m_pflickAnimation->InitFlickAmount(
      m_pflickAnimation->EstimateInitVelocity(m_scrollEffect.totalH));
  // The first step runs at once, without waiting for the timer. It fails if the list is not the
  // focus window, and then no timer is started.
  if (!TouchScrollEffect(pState, event)) return FALSE;
  // A flick during a flick reuses the timer with the new values set above.
  if (m_pTouchFlickScrollTimer != nullptr) {
    m_pTouchFlickScrollTimer->CancelTimer();
    m_scrollEffect.bEndEffect = FALSE;
  } else {
    char name[40];
    // The window handle makes the timer's name distinct for each list.
    std::snprintf(name, sizeof(name), "IconList_FlickTimer_%d", (int)GetHandle());
    m_pTouchFlickScrollTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTouchFlickScrollTimer == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "OperateFlick : Failed to Create flick timer!!! \n");
      return FALSE;
    }
  }
  // If the timer does not start, the content stays where the first step put it, and the call still
  // succeeds.
  if (!m_pTouchFlickScrollTimer->StartTimer(ICONLIST_FLICK_SCROLL_TIMER)) {
    SysDebugPrintf(WS_CODE_INFO, "OperateFlick : Flick timer failed to start !!! \n");
    DeleteFlickTimer();
    m_scrollEffect.bEndEffect = FALSE;
    Redraw(TRUE);
  }
  return TRUE;
}

BOOL CWsIconList::TouchScrollEffect(WmState*, const WmEvent& event) {
  if (!IsTouch() || !IsFocusWindowOfScreen0() || m_pflickAnimation == nullptr) return FALSE;
  // The model supplies one step's length. Its sign is dropped because moveH holds the direction.
  const int d = std::abs(m_pflickAnimation->CalcNextMove());
  if (d == 0) {
    // No distance left. The timer is not touched here, and its next tick does the cleaning up.
    m_scrollEffect.bEndEffect = TRUE;
    return TRUE;
  }
  m_scrollEffect.effectH = d;
  if (m_scrollEffect.moveH < 0)
    OperateMoveUp(event);
  else
    OperateMoveDown(event);
  return TRUE;
}

void CWsIconList::OnTimer(CWsTimerAdaptor* pAdaptor) {
  // Comparing the pointers drops a tick of another timer, and also one that arrives after the
  // flick timer was deleted.
  if (pAdaptor != nullptr && pAdaptor == m_pTouchFlickScrollTimer) TouchFlickTimerCallback();
}

BOOL CWsIconList::TouchFlickTimerCallback() {
  // The flick has run into an end of the list. The stretch is released and the flick finishes in
  // this same tick.
  if (CWsLibGetTensionEffect()) {
    ReleaseTension();
    m_scrollEffect.bEndEffect = TRUE;
  }
  if (m_scrollEffect.bEndEffect) {
    // The one regular end of a flick, whether the model ran out or an overscroll stopped it.
    DeleteFlickTimer();
    FadeOutScroll();
    m_scrollEffect.prevY = 0;
    return TRUE;
  }
  if (!pManager->IsWindowValid(GetHandle())) return FALSE;
  // The state argument is not used by TouchScrollEffect, so null will do.
  TouchScrollEffect(nullptr, m_touchFlickEvent);
  // The step redraws the list, so the timer is checked again before it is armed for the next tick.
  if (m_pTouchFlickScrollTimer == nullptr ||
      !m_pTouchFlickScrollTimer->StartTimer(ICONLIST_FLICK_SCROLL_TIMER)) {
    m_scrollEffect.bEndEffect = FALSE;
    DeleteFlickTimer();
    return FALSE;
  }
  return TRUE;
}

// ---- Scroll-bar notifications ------------------------------------------------------------------

BOOL CWsIconList::ScrollNotify(WmState* pState, const WmEvent& event) {
  ASSERT_TEXT(pManager->GetWindow(GetHandle()) != nullptr, "pWindow");
  ASSERT_TEXT(GetWindowType() == WINDOW_ICONLIST, "GetWindowType() == WINDOW_ICONLIST");
  SysDebugPrintf(WS_CODE_INFO, "CWsIconList::ScrollNotify : hWin ( %d ) Notify type %d \n",
                 (int)GetHandle(), (int)event.notify.nType);
  const HWIN h = GetHandle();
  const int before = m_iCurSelected;
  switch (event.notify.nType) {
    case SCROLL_NOTIFY_UP:
    case SCROLL_NOTIFY_DOWN: {
      // A one-pixel flick; the bar's event carries no motion, so the
      // direction follows the arrow: up moves the content down.
      WmEvent e = event;
      // OperateFlick turns away events for other windows, and the bar's event is not a touch on
      // the list.
      e.touch.hDestWindow = h;
      e.touch.startY = 0;
      e.touch.rectY = 1;
      e.touch.moveH = event.notify.nType == SCROLL_NOTIFY_UP ? 1 : -1;
      OperateFlick(pState, e);
      break;
    }
    case SCROLL_NOTIFY_PAGEUP:
      // The bar's page areas share the key handlers, including their way of halting a running
      // flick.
      OperateSideUp();
      break;
    case SCROLL_NOTIFY_PAGEDOWN:
      OperateSideDown();
      break;
    case SCROLL_NOTIFY_TOUCHMOVE: {
      const int cols = Columns();
      // The bar reports a row, not an item. Negative values count as the top.
      m_startRow2Draw = std::max(0, (int)event.notify.param1);
      m_idxStartItem2Draw = cols * m_startRow2Draw;
      // Keeps the column while the row follows the bar: item 6 of a 4-column grid moved to row 5
      // becomes item 22, or the last item if the list is shorter.
      if (m_iCurSelected >= 0)
        m_iCurSelected =
            std::min(m_itemCountAll - 1, m_iCurSelected % cols + cols * m_startRow2Draw);
      // Sent even without a current item, in which case the receiver gets 65535.
      const BOOL ok = SendNotify(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED, m_iCurSelected, 0);
      if (pManager->IsWindowValid(h) && ok) Redraw(TRUE);
      break;
    }
    case SCROLL_NOTIFY_TOUCHFOCUS:
      pManager->_SetFocusWindow(h, __FILE__, __LINE__);
      break;
    default:
      break;
  }
  // The order of the two tests matters, since the member must not be read once a receiver has
  // destroyed the list.
  if (pManager->IsWindowValid(h) && m_iCurSelected != before) m_bMoveSelected = TRUE;
  return TRUE;
}
