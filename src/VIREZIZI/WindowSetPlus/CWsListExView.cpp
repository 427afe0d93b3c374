// The view of the extended list (CWsListExView, CWsListExView.h): the
// draw-pass hooks (sub-windows hidden before the items draw, the sliding
// text and the zoom timer started after), the zoomed focused item, the
// sliding text stepped every 100 ms by repainting only its rectangle, the
// key focus on touch buttons inside the focused item (left and right walk
// them, OK acts on the focused one), keys of windows inside items, touch
// presses, and the item rectangle, cell and one-line-height queries.
//
// Relies on the general list view, the extended list (the focused
// sub-window record), the extended-list items, the touch button, the
// edit area (cursor line), the timer adaptor, the scroll bar and the LCD
// status of the device manager.
#include "CWsListExView.h"

#include <cstdio>

#include "CWsEditArea.h"
#include "CWsListEx.h"
#include "CWsScrollControl.h"
#include "CWsTouchButton.h"
#include "DevLCD.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int TIMER_NAME_LEN = 48;
constexpr UINT16 KEY_SIDE_UP = VK_HP_SIDEUP;      // 0xD5
constexpr UINT16 KEY_SIDE_DOWN = VK_HP_SIDEDOWN;  // 0xD6

// The far edges count as inside: with x 10 and w 20, every x from 10 to 30 passes.
BOOL RectHolds(const WmRect& r, int x, int y) {
  return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h;
}
}  // namespace

// ---- Construction -----------------------------------------------------------------------------

CWsListExView* CWsListExView::Create(CWsListCtrl* pListCtrl, int itemCountInClientRect) {
  if (pListCtrl == nullptr) return nullptr;
  return new CWsListExView(pListCtrl, itemCountInClientRect);
}

CWsListExView::CWsListExView(CWsListCtrl* pListCtrl, int itemCountInClientRect)
    : CWsListView(pListCtrl),
      CWsListExBaseView(pListCtrl, itemCountInClientRect),
      m_pSlideTimer(nullptr),
      m_pZoomTimer(nullptr) {}

CWsListExView::~CWsListExView() {
  // The timers go first, so none is left to step the text. The handle is then only forgotten; the
  // text object is not touched here, unlike in ResetSlideText.
  DeleteEffectTimers();
  m_hSlideText = -1;
}

// Setting the pointers to null lets this run repeatedly, and keeps OnTimer from matching an
// adaptor that no longer exists.
void CWsListExView::DeleteEffectTimers() {
  delete m_pSlideTimer;
  m_pSlideTimer = nullptr;
  delete m_pZoomTimer;
  m_pZoomTimer = nullptr;
}

BOOL CWsListExView::HoldsFocusForEffects() {
  return IsListFocusWindow() || HasStyle(LISTEX_STYLE_NOFOCUS_WINDOW);
}

// ---- Small queries ----------------------------------------------------------------------------

CWsListExItem* CWsListExView::FocusedExItem(int* pIdx) {
  // The index is written to pIdx before the cast, so it can be set even when the result is null
  // because the item is of another class.
  CWsListItemPos pos;
  if (!GetFocusedItem(pos) || pos.m_iItem < 0) return nullptr;
  if (pIdx != nullptr) *pIdx = pos.m_iItem;
  return dynamic_cast<CWsListExItem*>(GetItem(pos));
}

// Searches the records of the drawn items, so an item scrolled out of view gives FALSE. pRect may
// be null when only the test is wanted, and it is left unchanged on failure.
BOOL CWsListExView::FindDrawnRect(int idx, WmRect* pRect) {
  if (idx < 0) return FALSE;
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem == idx) {
      if (pRect != nullptr) *pRect = d.m_rcItemRegion;
      return TRUE;
    }
  }
  return FALSE;
}

VEZU::CWmWindow* CWsListExView::FocusedSubWindow() {
  CWsListEx* pList = dynamic_cast<CWsListEx*>(m_pListCtrl);
  if (pList == nullptr) return nullptr;
  const HWIN h = pList->GetFocusedSubWindow();
  // The list stores a handle, not a pointer, and the window may have been destroyed since.
  // Validity is therefore checked before the lookup.
  if (h == -1 || !pWindowManager->IsWindowValid(h)) return nullptr;
  return dynamic_cast<CWsTouchButton*>(pWindowManager->GetWindow(h));
}

void CWsListExView::ClearSubWindowFocus() {
  CWsListEx* pList = dynamic_cast<CWsListEx*>(m_pListCtrl);
  if (pList == nullptr || pList->GetFocusedSubWindow() == -1) return;
  // The button may be gone or of another type. The list's record is reset to -1 in either case, so
  // a stale handle does not remain.
  CWsTouchButton* pButton = dynamic_cast<CWsTouchButton*>(FocusedSubWindow());
  if (pButton != nullptr) pButton->SetButtonKeyFocusState(FALSE);
  pList->SetFocusedSubWindow(-1);
}

// With no focused button the result is TRUE and *pHandled is FALSE. KeyPressed reads the flag to
// go on with the list's own OK action, while KeyReleased just returns the TRUE.
BOOL CWsListExView::PassKeyToSubWindow(WmState* pState, const WmEvent& event, BOOL* pHandled) {
  *pHandled = FALSE;
  VEZU::CWmWindow* pSub = FocusedSubWindow();
  if (pSub == nullptr) return TRUE;
  *pHandled = TRUE;
  // The incoming event is const and addressed to the list, so a copy is readdressed to the button.
  WmEvent e = event;
  VEZU::SetDestWindowOf(e, pSub->GetHandle());
  return pSub->CallFirstListener(pState, e);
}

void CWsListExView::DrawAndShowZoomed() {
  if (pWindowManager->IsTouchScreen()) {
    DrawAndShow();
    return;
  }
  // While the flag is set, SetAfterDrawing takes its sliding-text branch, so this frame does not
  // schedule another zoom. The old value is put back for later frames.
  const BOOL bBefore = m_bZoomApply;
  m_bZoomApply = TRUE;
  DrawAndShow();
  m_bZoomApply = bBefore;
}

// ---- Queries ----------------------------------------------------------------------------------

int CWsListExView::GetItemHeight(int idx, BOOL bFocused) {
  CWsListItemPos pos;
  pos.m_iItem = idx;
  CWsListExItem* pItem = dynamic_cast<CWsListExItem*>(GetItem(pos));
  if (pItem == nullptr) return 0;
  if (bFocused && HasStyle(LISTEX_STYLE_ZOOMED_ITEM) && !pWindowManager->IsTouchScreen())
    return pItem->GetZoomedItemHeight();
  return pItem->GetItemHeight();
}

int CWsListExView::GetItemHeight(CWsListItemPos pos, BOOL bFocused) {
  return GetItemHeight(pos.m_iItem, bFocused);
}

BOOL CWsListExView::GetItemRect(WmRect* pRect, int idx) {
  if (pRect == nullptr) return FALSE;
  // A negative first index means that no range is recorded. An index inside the range must still
  // have its own draw record, which FindDrawnRect decides.
  const int first = m_posStartDrawnItem.m_iItem;
  const int last = m_posEndDrawnItem.m_iItem;
  if (idx < 0 || first < 0 || idx < first || idx > last) return FALSE;
  return FindDrawnRect(idx, pRect);
}

int CWsListExView::GetOneLineItemHeight() { return CalcOneLineItemHeight(m_pListCtrl); }

BOOL CWsListExView::GetTouchPressedItemLineAndColumn(int x, int y, int* pLine, int* pColumn) {
  if (pLine == nullptr || pColumn == nullptr) return FALSE;
  for (const LISTIEM_DRAWN_INFO& d : m_posDrawnItems) {
    if (d.posItem.m_iItem < 0 || !RectHolds(d.m_rcItemRegion, x, y)) continue;
    CWsListExItem* pItem = dynamic_cast<CWsListExItem*>(GetItem(d.posItem));
    if (pItem == nullptr || pItem->GetItemFormatter() == nullptr) return FALSE;
    const CWsListExItemFormatter* fmt = pItem->GetItemFormatter();
    int top = d.m_rcItemRegion.y;
    for (int line = 0; line < MAX_LISTEX_LINE; line++) {
      const int h = fmt->GetLineHeight(line);
      int left = d.m_rcItemRegion.x;
      for (int col = 0; col < fmt->GetColCnt(line) && col < MAX_LISTEX_COLUMN; col++) {
        const int w = fmt->GetColumnWidth(line, col);
        // The far edges are excluded here, so a point on the border of two cells belongs to the
        // right or lower one alone.
        if (x >= left && x < left + w && y >= top && y < top + h) {
          *pLine = line;
          *pColumn = col;
          return TRUE;
        }
        left += w;
      }
      top += h;
    }
    // The point lies in this item but in none of its cells, so the later items are not tried.
    return FALSE;
  }
  return FALSE;
}

BOOL CWsListExView::SetTopResetPos(int idx) {
  if (m_pListCtrl == nullptr || idx < 0 || idx >= m_pListCtrl->GetAllItemCount()) return FALSE;
  m_idxTopResetItem = idx;
  return TRUE;
}

BOOL CWsListExView::SetBottomResetPos(int idx) {
  if (m_pListCtrl == nullptr || idx < 0 || idx >= m_pListCtrl->GetAllItemCount()) return FALSE;
  m_idxBottomResetItem = idx;
  return TRUE;
}

int CWsListExView::GetPosIndexInClientRect(int idx) {
  // With 12 as the first drawn index, idx 15 gives 3 and idx 11 gives -1.
  const int k = idx - m_posStartDrawnItem.m_iItem;
  return m_posStartDrawnItem.m_iItem >= 0 && k >= 0 && k < LISTVIEW_MAX_DRAWN_ITEMS ? k : -1;
}

BOOL CWsListExView::IsStyleBoxTouchPressed(int x, int y, int idx) {
  CWsListItemPos pos;
  pos.m_iItem = idx;
  CWsListExItem* pItem = dynamic_cast<CWsListExItem*>(GetItem(pos));
  if (pItem == nullptr) return FALSE;
  const WmRect& r = pItem->GetStyleBoxRect();
  // The size test is needed because RectHolds accepts the edges: an empty box at (0, 0) would
  // otherwise be hit by a press at (0, 0).
  return r.w > 0 && r.h > 0 && RectHolds(r, x, y);
}

// ---- Draw-pass hooks --------------------------------------------------------------------------

BOOL CWsListExView::SetPrevDrawing(HGC hGC) {
  // This and the next call must come before the items draw. The old slide timer must not step a
  // text during the pass, and the sub-window slots must be empty for the items to register again.
  // SetAfterDrawing starts the slide anew.
  DropSlideTimer(&m_pSlideTimer, FocusedExItem(nullptr));
  HideSubWindows();
  return CWsListView::SetPrevDrawing(hGC);
}

// Suppresses the division lines by drawing nothing and reporting success.
BOOL CWsListExView::DrawItemDivisionLine(HGC, BOOL, WmRect) { return TRUE; }

BOOL CWsListExView::SetAfterDrawing(HGC hGC) {
  if (m_pListCtrl == nullptr || hGC == -1) return FALSE;
  // Without the focus no effect starts, which still counts as a successful pass.
  if (!HoldsFocusForEffects()) return TRUE;
  // The zoom comes before the slide. A plain frame starts the zoom timer; its expiry sets
  // m_bZoomApply and draws again, and that second frame comes here with the flag set and starts
  // the sliding text. An interval of 0 goes straight to the slide. The results of both calls are
  // ignored, so a failed effect does not fail the drawing.
  if (!pWindowManager->IsTouchScreen() && HasStyle(LISTEX_STYLE_ZOOMED_ITEM) &&
      m_styleSetInfo.m_zoomInterval > 0 && !m_bZoomApply)
    ZoomItem();
  else
    SlideText();
  return TRUE;
}

BOOL CWsListExView::StopItemEffectTimer() {
  DeleteEffectTimers();
  ResetSlideText();
  return TRUE;
}

// ---- Zoom -------------------------------------------------------------------------------------

BOOL CWsListExView::ZoomItem() {
  if (m_pListCtrl == nullptr || FocusedExItem(nullptr) == nullptr) return FALSE;
  const int interval = m_styleSetInfo.m_zoomInterval;
  if (interval < 1) return FALSE;
  // Each call restarts the wait. With an interval of 500 and frames at 0 and 300 ms, the zoom
  // comes at 800 ms, not at 500.
  delete m_pZoomTimer;
  char name[TIMER_NAME_LEN];
  // The list's handle keeps the timer names of several lists apart. The prefix takes 20 characters
  // and a 32-bit number at most 11, so with the terminator 32 of the 48 bytes are used.
  std::snprintf(name, sizeof name, "ListExViewZoomTimer_%d", (int)m_pListCtrl->GetHandle());
  m_pZoomTimer = CWsTimerAdaptor::CreateTimer(name, this);
  // Covers both a timer that was not created and one that would not start; deleting a null pointer
  // is harmless.
  if (m_pZoomTimer == nullptr || !m_pZoomTimer->StartTimer((UINT32)interval)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExBaseView::SetAfterDrawing : Zoom timer start is failed!\n");
    delete m_pZoomTimer;
    m_pZoomTimer = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWsListExView::ZoomTimerCallback() {
  // The zoom happens once per timer, so the timer goes before the redraw. This is the adaptor
  // OnTimer was called with, so OnTimer must not use its argument after this callback.
  delete m_pZoomTimer;
  m_pZoomTimer = nullptr;
  if (!IsWindowAlive()) {
    REQUIRE_TEXT(FALSE, "__WsVerifyWindow(hWin)");
    return FALSE;
  }
  // The flag is on for this one frame only. The next ordinary frame draws the item unzoomed and
  // starts the wait again.
  m_bZoomApply = TRUE;
  if (HoldsFocusForEffects()) DrawAndShow();
  m_bZoomApply = FALSE;
  return TRUE;
}

// ---- Sliding text -----------------------------------------------------------------------------

BOOL CWsListExView::SlideText() {
  if (m_pListCtrl == nullptr) return FALSE;
  const HTEXT hText = FindSlidingText(FocusedExItem(nullptr));
  // A text object alone is not enough: its action must be the slide to the left, or no timer is
  // started.
  if (hText == -1 || WmTextGetAction(hText) != WM_ACTION_SLIDE_LEFT) return FALSE;
  return StartSlideTimer(*this, hText, &m_pSlideTimer, "CWsListExView");
}

BOOL CWsListExView::TextSlideTimerCallback() {
  if (m_pListCtrl == nullptr || m_pSlideTimer == nullptr || m_hSlideText == -1) return FALSE;
  int idx = -1;
  CWsListExItem* pItem = FocusedExItem(&idx);
  WmRect rcItem = {0, 0, 0, 0};
  // A step needs the rectangle from the last draw pass, so nothing moves when the focused item is
  // not among the drawn ones.
  if (pItem == nullptr || !FindDrawnRect(idx, &rcItem)) return FALSE;
  return StepSlideText(*this, pItem, rcItem, FALSE, &m_pSlideTimer, "CWsListExView");
}

void CWsListExView::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr) return;
  // The two effect timers are told apart by pointer; any other adaptor belongs to the general
  // view.
  if (pAdaptor == m_pSlideTimer)
    TextSlideTimerCallback();
  else if (pAdaptor == m_pZoomTimer)
    ZoomTimerCallback();
  else
    CWsListView::OnTimer(pAdaptor);
}

// ---- Focus and notifications ------------------------------------------------------------------

BOOL CWsListExView::FocusIn(WmState* pState, const WmEvent& event) {
  const BOOL ok = CWsListView::FocusIn(pState, event);
  // FocusOut is forwarded here too, so the event's own flag, not the method called, tells a gain
  // from a loss. On a loss the timers go before the text is set back.
  if (!event.focus.bFocus) {
    DeleteEffectTimers();
    ResetSlideText();
  }
  return ok;
}

BOOL CWsListExView::FocusOut(WmState* pState, const WmEvent& event) {
  return FocusIn(pState, event);
}

BOOL CWsListExView::Notify(WmState* pState, const WmEvent& event) {
  if (event.notify.nType == WINCORE_NOTIFY_FOCUS_MODE_CHANGE && IsFocusUIOn()) {
    CWsTouchButton* pButton = dynamic_cast<CWsTouchButton*>(FocusedSubWindow());
    // Only the button's state changes. Unlike in ClearSubWindowFocus, the handle stays recorded in
    // the list.
    if (pButton != nullptr) pButton->SetButtonKeyFocusState(FALSE);
  }
  return CWsListView::Notify(pState, event);
}

// ---- Keys -------------------------------------------------------------------------------------

BOOL CWsListExView::KeyPressed(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  if (m_pListCtrl->GetWindowType() != WINDOW_LISTEX) {
    REQUIRE_TEXT(FALSE, "m_pListCtrl->GetWindowType() == WINDOW_LISTEX");
    return FALSE;
  }
  const HWIN hWin = m_pListCtrl->GetHandle();
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWin), "pManager->VerifyWindowInstance( hWin )");
  const UINT16 key = event.key.keyCode;
  // A focused button gets OK first and its result is final. Only without one does the list perform
  // its own OK action, redraw and notify.
  if (key == VK_HP_ENTER) {
    BOOL bHandled = FALSE;
    const BOOL okSub = PassKeyToSubWindow(pState, event, &bHandled);
    if (bHandled) return okSub;
    const BOOL ok = OperateOK(pState, event);
    // The OK action may close the window, so the view checks that it is still alive before
    // drawing, and again before notifying.
    if (!ok || !IsWindowAlive()) return ok;
    DrawAndShowZoomed();
    FadeOutScroll();
    int idx = -1;
    if (IsWindowAlive() && IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS) &&
        m_pListCtrl->GetFocusedItem(&idx) && idx >= 0)
      NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, idx, 0, &idx);
    return ok;
  }
  // A button's focus belongs to the focused item, so it is dropped before the general view can
  // move to another one. Left and right keep it because MoveSubWindowFocus starts from the current
  // button.
  if (key != VK_HP_LEFT && key != VK_HP_RIGHT) ClearSubWindowFocus();
  return CWsListView::KeyPressed(pState, event);
}

BOOL CWsListExView::KeyReleased(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  // The release follows the press to the focused button. Without one the key ends here and does
  // not reach the general view.
  if (event.key.keyCode == VK_HP_ENTER) {
    BOOL bHandled = FALSE;
    return PassKeyToSubWindow(pState, event, &bHandled);
  }
  return CWsListView::KeyReleased(pState, event);
}

// Moves the state and the list's record together. If 7 is focused and 9 follows, 7 loses the
// state, 9 gains it and 9 is recorded. If none follows, -1 is recorded and the result is still
// TRUE.
BOOL CWsListExView::MoveSubWindowFocus(BOOL bNext) {
  CWsListEx* pList = dynamic_cast<CWsListEx*>(m_pListCtrl);
  CWsListExItem* pItem = FocusedExItem(nullptr);
  if (pList == nullptr || pItem == nullptr) return FALSE;
  const HWIN hCur = pList->GetFocusedSubWindow();
  if (hCur != -1 && pWindowManager->IsWindowValid(hCur)) {
    CWsTouchButton* pCur = dynamic_cast<CWsTouchButton*>(pWindowManager->GetWindow(hCur));
    // A live window that is not a touch button stops the move before anything has changed.
    if (pCur == nullptr) return FALSE;
    pCur->SetButtonKeyFocusState(FALSE);
  }
  const HWIN hNext =
      bNext ? pItem->GetNextActionSubWindow(hCur) : pItem->GetPrevActionSubWindow(hCur);
  if (hNext != -1) {
    CWsTouchButton* pNext = pWindowManager->IsWindowValid(hNext)
                                ? dynamic_cast<CWsTouchButton*>(pWindowManager->GetWindow(hNext))
                                : nullptr;
    // The old button has already lost its state, so the record is cleared rather than left
    // pointing at it.
    if (pNext == nullptr) {
      pList->SetFocusedSubWindow(-1);
      return FALSE;
    }
    pNext->SetButtonKeyFocusState(TRUE);
  }
  pList->SetFocusedSubWindow(hNext);
  return TRUE;
}

BOOL CWsListExView::OperateLeft(WmState*, const WmEvent&) { return MoveSubWindowFocus(FALSE); }
BOOL CWsListExView::OperateRight(WmState*, const WmEvent&) { return MoveSubWindowFocus(TRUE); }

BOOL CWsListExView::SubWinKeyPressed(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWinList = m_pListCtrl->GetHandle();
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWinList),
              "pManager->VerifyWindowInstance( hWin )");
  const HWIN hSub = VEZU::DestWindowOf(event);
  const UINT16 key = event.key.keyCode;
  BOOL ok = TRUE;
  // Vertical keys leave the sub-window for the list, except where an edit area still needs them.
  if (key == VK_HP_UP || key == VK_HP_DOWN || key == KEY_SIDE_UP || key == KEY_SIDE_DOWN) {
    VEZU::CWmWindow* pSub = pWindowManager->GetWindow(hSub);
    BOOL bStay = FALSE;
    if (pSub != nullptr && pSub->GetWindowType() == WINDOW_EDITAREA) {
      // The edit area keeps the key while its cursor can still move that way.
      const CWsEditArea* pArea = static_cast<const CWsEditArea*>(pSub);
      bStay = key == VK_HP_UP || key == KEY_SIDE_UP ? !pArea->IsCursorInFirstLine()
                                                    : !pArea->IsCursorInLastLine();
    }
    if (bStay) {
      ok = VEZU::CallNextInner(hSub, pState, event);
    } else {
      WmEvent e = event;
      VEZU::SetDestWindowOf(e, hWinList);
      // The list takes the focus before its listeners see the key, so the key is handled as if it
      // had been pressed on the list itself.
      pWindowManager->_SetFocusWindow(hWinList, __FILE__, __LINE__);
      ok = m_pListCtrl->CallFirstListener(pState, e);
    }
  } else if (key == VK_HP_ENTER) {
    int idx = -1;
    // In a check or radio list, OK first acts on the item. The copied event is marked as a key
    // press and addressed to the list, while the original stays unchanged for the sub-window
    // further down.
    if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO)) {
      WmEvent e = event;
      e.key.type = EV_KEY_PRESSED;
      VEZU::SetDestWindowOf(e, hWinList);
      if (OperateOK(pState, e) && IsWindowAlive()) DrawAndShowZoomed();
    }
    if (IsWindowAlive()) {
      m_pListCtrl->GetFocusedItem(&idx);
      // The list and the sub-window can disappear independently during the steps above, so each is
      // checked before it is used.
      if (pWindowManager->IsWindowValid(hSub))
        pWindowManager->NotifyWindow(hSub, hWinList, LISTEX_NOTIFY_SELECTED_ITEM, (ULONG)idx, 0,
                                     &idx);
    }
    // With the sub-window gone there is nobody left to pass the key to, and the key counts as
    // handled.
    if (!pWindowManager->IsWindowValid(hSub)) return TRUE;
    ok = VEZU::CallNextInner(hSub, pState, event);
  } else {
    ok = VEZU::CallNextInner(hSub, pState, event);
  }
  if (!ok) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExView::subWinKeyPress: to fail to pass the keypressed event to other "
                   "window\n");
    return FALSE;
  }
  return TRUE;
}

// ---- Touch ------------------------------------------------------------------------------------

BOOL CWsListExView::TouchUIActivated(WmState* pState, const WmEvent& event) {
  m_bStyleBoxTouchPressed = FALSE;
  // Touch operation has no key focus inside an item, so a focused button is released before the
  // general view reacts.
  ClearSubWindowFocus();
  return CWsListView::TouchUIActivated(pState, event);
}

BOOL CWsListExView::ProcTouchPressedItem(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  m_bTouchPressed = TRUE;
  const int idx = GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY);
  CWsListItemPos pos;
  pos.m_iItem = idx;
  CWsListItemInterface* pItem = idx >= 0 ? GetItem(pos) : nullptr;
  // A press outside the items clears the focus. A press on an item that cannot take the focus
  // leaves the focus where it was.
  if (idx < 0)
    ResetFocusedItem();
  else if (pItem != nullptr && pItem->IsFocusable())
    SetFocusedItem(pos);
  // Changing the focus may end the window, so nothing is drawn before this check.
  if (!IsWindowAlive()) return TRUE;
  // The scroll bar appears only when there is something to scroll, for example items 600 high in a
  // client area of 400.
  if (m_pListCtrl->GetHeightOfAllItems() > ClientHeight() && m_bDrawScrollBar)
    ShowScrollWithFadeIn();
  DrawAndShow();
  // Cleared after the draw, so that this frame can still see a pressed style box.
  m_bStyleBoxTouchPressed = FALSE;
  return TRUE;
}
