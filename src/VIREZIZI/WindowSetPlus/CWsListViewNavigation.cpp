// The general list view (CWsListView.h), navigation half: the navigation,
// side, left/right and enter keys with wrapping at the list ends (key-only screens), check
// and radio toggling, key repeat, window-core notifications, focus
// changes and key sounds, keys of windows inside items, touch presses,
// taps, drags, flicks and page scrolls with the overscroll (tension)
// effect at the ends, and the view's two timers.
//
// Relies on the list model, the timer adaptor, the flick animation, the
// tension effect, the scroll bar, the event manager (key repeat), the key
// driver (held keys) and the sound service.
#include <cstdio>
#include <cstring>

#include "CWsEditArea.h"
#include "CWsFlickAnimation.h"
#include "CWsListView.h"
#include "CWsScrollControl.h"
#include "DevKeypad.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {
// Fetched once during static initialization and never reassigned, so the methods below share one
// window manager pointer and use it without a null test.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr int RELEASE_VIBRATION = 10;
constexpr int PRESS_VIBRATION = 0;
// Room for the longer timer name: "ListViewLongKeyPressTimer_" takes 26 characters, a 32-bit
// handle printed with %d up to 11 and the terminator 1, 38 in all. snprintf would cut a longer
// name instead of overrunning the buffer.
constexpr int TIMER_NAME_LEN = 48;

// Key codes are reduced to these kinds so that the operations, the redraw rules and the routing of
// sub-window keys all treat a wheel step and an arrow key alike.
enum KeyKind {
  KEY_OTHER,
  KEY_UP,
  KEY_DOWN,
  KEY_LEFT,
  KEY_RIGHT,
  KEY_ENTER,
  KEY_SIDEUP,
  KEY_SIDEDOWN
};

struct KeyMapEntry {
  UINT16 code;
  KeyKind kind;
};
// The key codes the view handles (two wheel codes move like up and down).
constexpr KeyMapEntry kKeyMap[] = {
    {VK_HP_UP, KEY_UP},         {VK_HP_WHEEL_CCW, KEY_UP},  {VK_HP_DOWN, KEY_DOWN},
    {VK_HP_WHEEL_CW, KEY_DOWN}, {VK_HP_LEFT, KEY_LEFT},     {VK_HP_RIGHT, KEY_RIGHT},
    {VK_HP_ENTER, KEY_ENTER},   {VK_HP_SIDEUP, KEY_SIDEUP}, {VK_HP_SIDEDOWN, KEY_SIDEDOWN},
};

// Scans the table from the start and gives KEY_OTHER for a code it does not hold. A key added to
// kKeyMap therefore reaches all users of the kinds at once.
KeyKind KindOf(UINT16 code) {
  for (const KeyMapEntry& e : kKeyMap)
    if (e.code == code) return e.kind;
  return KEY_OTHER;
}

// The kinds that move the focus or the page. KeyPressed announces a focus change only for these,
// and the sub-window handlers send them to the list instead of the inner window. Left and right
// are left out on purpose of that routing: they stay with the inner window.
BOOL IsMoveKind(KeyKind k) {
  return k == KEY_UP || k == KEY_DOWN || k == KEY_SIDEUP || k == KEY_SIDEDOWN;
}

int Abs(int v) { return v < 0 ? -v : v; }
}  // namespace

// ---- Shared steps ------------------------------------------------------------------------------

BOOL CWsListView::DeleteTimers() {
  // Both pointers become null after the delete because the rest of the view reads null as "no
  // timer": KeyLongPressed and StartFlickTimer create a new one then, and TouchUIActivated takes a
  // non-null flick timer as a running flick.
  delete m_pTouchFlickScrollTimer;
  m_pTouchFlickScrollTimer = nullptr;
  delete m_pLongKeyPressTimer;
  m_pLongKeyPressTimer = nullptr;
  return TRUE;
}

// Hides the bar and cancels its pending fade. The tension effect's bar handle is set to -1 even
// when the list has no valid bar, so the effect keeps no handle from an earlier overscroll.
void CWsListView::ReleaseScrollBarForTension() {
  if (m_pListCtrl == nullptr) return;
  CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
  const HWIN hScroll = m_pListCtrl->GetScrollHandle();
  if (pScroll != nullptr && pWindowManager->IsWindowValid(hScroll)) {
    pScroll->FadeOutTimerRelease();
    pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
  }
  CWsLibSetTensionScrollBar(-1);
}

void CWsListView::FadeOutScroll() {
  if (m_pListCtrl == nullptr) return;
  CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
  const HWIN hScroll = m_pListCtrl->GetScrollHandle();
  if (pScroll == nullptr || !pWindowManager->IsWindowValid(hScroll)) return;
  // The fade starts only for a bar that is showing, has the fade-out style and is not fading yet.
  // Callers may therefore call this repeatedly without restarting a fade that is under way.
  if (pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW &&
      pScroll->HasStyle(SCROLL_STYLE_FADEOUT_SCROLL) && !pScroll->IsOnFadeOut())
    pScroll->FadeOutEffect();
}

void CWsListView::ShowScrollWithFadeIn() {
  if (m_pListCtrl == nullptr) return;
  CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
  const HWIN hScroll = m_pListCtrl->GetScrollHandle();
  if (pScroll == nullptr || !pWindowManager->IsWindowValid(hScroll)) return;
  // A list whose items fit the client height has nothing to scroll, so its bar stays as it is.
  // With items of 300 in a client of 300 the test already returns; 301 goes on.
  if (m_pListCtrl->GetHeightOfAllItems() <= ClientHeight() || !m_bDrawScrollBar) return;
  // The fade-out timer is released before the bar is shown, so that a fade left from the previous
  // scroll does not take the bar away again during this one.
  pScroll->FadeOutTimerRelease();
  pWindowManager->SetShowState(hScroll, WINDOW_STATE_SHOW);
  pScroll->SetFadeInEffect(TRUE);
}

// Does nothing unless an overscroll is active, so callers need no test of their own. The timer
// goes first, then the memory, then the state is initialized again: no tick should find the memory
// already freed.
void CWsListView::EndOverscroll() {
  if (!CWsLibGetTensionEffect()) return;
  CWsLibTensionDeleteTimer();
  CWsLibTensionAllocatedMemoryFree();
  CWsLibTensionInit();
}

// Stops a flick or page scroll at once, without the scroll-finish callback that the regular end in
// TouchFlickTimerCallback makes. It can run inside a scroll step, so code that called such a step
// must test m_pTouchFlickScrollTimer again before using it.
void CWsListView::EndFlick() {
  m_scrollEffect.bEndEffect = TRUE;
  m_scrollEffect.totalH = 0;
  m_bEffectRunning = FALSE;
  delete m_pTouchFlickScrollTimer;
  m_pTouchFlickScrollTimer = nullptr;
}

BOOL CWsListView::GetCurrentKeyPos(BOOL bUp, CWsListItemPos& pos) {
  if (m_pListCtrl == nullptr) return FALSE;
  // Without a visible focus a key continues from the edge of what is on the screen: with items 4
  // to 9 drawn, up starts from 4 and down from 9.
  if (HasStyle(LISTEX_STYLE_NOFOCUS) || !IsFocusUIOn()) {
    pos = bUp ? m_posStartDrawnItem : m_posEndDrawnItem;
  } else {
    GetFocusedItem(pos);
    if (!pos.IsValid()) pos = bUp ? m_posStartDrawnItem : m_posEndDrawnItem;
  }
  // The drawn positions come from the last draw pass, and the model may have shrunk since. An
  // index at or past the present item count is refused here, which makes the key operation return
  // FALSE.
  return pos.IsValid() && pos.m_iItem < m_pListCtrl->GetAllItemCount();
}

// With the focus, number key type n stands for list index n. In a list of three items whose item 1
// is disabled, types 0 and 2 get the item class and types 1 and 3 to 11 the "none" class. Losing
// the focus puts the general class back with a single call.
BOOL CWsListView::SetKeySound(BOOL bFocus) {
  if (!bFocus) return __AppSndSetKeySoundClass(LISTVIEW_KEY_SOUND_GENERAL, 0, __FILE__, __LINE__);
  for (int type = 0; type < LISTVIEW_NUMBER_KEY_TYPES; type++) {
    const BOOL bItem = m_pListCtrl != nullptr && type < m_pListCtrl->GetAllItemCount() &&
                       m_pListCtrl->GetItemEnabled(type);
    __AppSndSetKeySoundClassByKeyType(
        type, bItem ? LISTVIEW_KEY_SOUND_ITEM : LISTVIEW_KEY_SOUND_NONE, __FILE__, __LINE__);
  }
  return TRUE;
}

// ---- Keys
// ------------------------------------------------------------------------------------------

BOOL CWsListView::OperateUp(WmState* pState, const WmEvent& event) {
  // Moves one item towards the top and changes only the focus and the layout; drawing and the
  // focus notification follow in KeyPressed, which compares the focus before and after.
  if (m_pListCtrl == nullptr || m_pListCtrl->IsEmpty()) return FALSE;
  CWsListItemPos cur;
  if (!GetCurrentKeyPos(TRUE, cur)) return FALSE;
  // In focus mode the search skips items that cannot take the focus. Otherwise it stops at the
  // neighbouring visible item, because only the layout moves.
  const BOOL bFocusMode = IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS);
  CWsListItemPos prev;
  if (!GetPrevVisibleItem(cur, prev, bFocusMode, FALSE) || prev == cur)
    return GoLastItemForTongdori(pState, event, cur);
  // With items 4 to 9 drawn and the focus on 4, up finds 3, which is above the page, so 3 becomes
  // the start item with offset 0. With the focus on 5 and item 4 cut by 6 pixels (offset -6), the
  // start stays 4 and only the offset becomes 0.
  if (bFocusMode) SetFocusedItem(prev);
  if (HasStyle(LISTEX_STYLE_CENTER_FOCUS)) {
    AdjustLayoutForCenterFocus(prev.m_iItem);
  } else if (prev.m_iItem < m_posStartDrawnItem.m_iItem ||
             (prev.m_iItem == m_posStartDrawnItem.m_iItem && m_startYPos2Draw < 0)) {
    // The new focus starts the page, its top shown.
    m_posStartItem2Draw = prev;
    m_startYPos2Draw = 0;
  }
  return TRUE;
}

BOOL CWsListView::OperateDown(WmState* pState, const WmEvent& event) {
  // The mirror of OperateUp, but the layout is anchored at the bottom: item heights may differ, so
  // the page start has to be worked out backwards from the item that shall be last.
  if (m_pListCtrl == nullptr || m_pListCtrl->IsEmpty()) return FALSE;
  CWsListItemPos cur;
  if (!GetCurrentKeyPos(FALSE, cur)) return FALSE;
  const BOOL bFocusMode = IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS);
  CWsListItemPos next;
  if (!GetNextVisibleItem(cur, next, bFocusMode, FALSE) || next == cur)
    return GoFirstItemForTongdori(pState, event, cur);
  if (bFocusMode) SetFocusedItem(next);
  if (HasStyle(LISTEX_STYLE_CENTER_FOCUS)) {
    // The layout moves only if the new item lies below the page or is its last item and cut off.
    // While the focus walks among fully shown items, the start item and its offset stay as they
    // are.
    AdjustLayoutForCenterFocus(next.m_iItem);
  } else if (next.m_iItem > m_posEndDrawnItem.m_iItem ||
             (next.m_iItem == m_posEndDrawnItem.m_iItem && !m_bIsEndDrawnItemFullyDrawn)) {
    AdjustLayoutForEndItem2Draw(next);
  }
  return TRUE;
}

// Builds a touch event that OperateFlick reads as a finger movement. For a client height of 300, d
// is 100; bUp gives rectY 100 and startY 0, a downward movement that brings earlier items in. As
// 100 is below half the height, OperateFlick triples it, so the scroll covers 300, one full page.
// The result is TRUE whatever OperateFlick returns.
BOOL CWsListView::StartSyntheticFlick(WmState* pState, const WmEvent& event, BOOL bUp) {
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  e.touch.type = EV_TOUCH_FLICK;
  e.touch.hDestEventHandler = event.any.hDestEventHandler;
  e.touch.hDestWindow = m_pListCtrl->GetHandle();
  const int d = ClientHeight() / 3;
  e.touch.startY = 0;
  e.touch.rectY = (INT16)(bUp ? d : -d);
  e.touch.moveH = (INT16)(bUp ? d : -d);
  OperateFlick(pState, e);
  return TRUE;
}

// Called when no item is left above posCur. The cases go from the smallest change to the largest:
// show the cut top of the current item, then scroll or stop on a touch screen, then wrap on a
// key-only screen. One press does only one of them.
BOOL CWsListView::GoLastItemForTongdori(WmState* pState, const WmEvent& event,
                                        CWsListItemPos posCur) {
  if (posCur == m_posStartDrawnItem && m_startYPos2Draw < 0) {
    m_posStartItem2Draw = posCur;
    m_startYPos2Draw = 0;
    return TRUE;
  }
  if (pWindowManager->IsTouchScreen()) {
    if (!IsFocusUIOn() && !HasStyle(LISTEX_STYLE_SUBMENU))
      return StartSyntheticFlick(pState, event, TRUE);
    // A touch screen's focus stops at the first item that takes it, as it
    // stops at the last one below: only the items above it that take no
    // focus (disabled rows) are brought into view, the list's top whole.
    CWsListItemPos first;
    if (GetFirstVisibleItem(first) && (first.m_iItem < m_posStartDrawnItem.m_iItem ||
                                       (first == m_posStartDrawnItem && m_startYPos2Draw < 0))) {
      m_posStartItem2Draw = first;
      m_startYPos2Draw = 0;
    }
    return TRUE;
  }
  // An ordinary list wraps from wherever the search stopped. With LISTEX_STYLE_RESET_STARTPOS it
  // wraps only from index 0; from any other item it jumps to m_idxTopResetItem below.
  if (posCur.m_iItem == 0 || !HasStyle(LISTEX_STYLE_RESET_STARTPOS)) {
    CWsListItemPos last;
    // The same search as in OperateUp, now with bTongdori TRUE so that it may pass the list's end.
    // It demands a focusable item, and FALSE leaves focus and layout untouched.
    if (!GetPrevVisibleItem(posCur, last, TRUE, TRUE)) return FALSE;
    SetFocusedItem(last);
    if (HasStyle(LISTEX_STYLE_CENTER_FOCUS))
      AdjustLayoutForCenterFocus(last.m_iItem);
    else
      AdjustLayoutForEndItem2Draw(last);
    return TRUE;
  }
  // The jump target has to be a present index. Otherwise FALSE goes back to KeyPressed, which then
  // neither announces nor draws anything.
  const int idx = m_idxTopResetItem;
  if (idx < 0 || idx >= m_pListCtrl->GetAllItemCount()) return FALSE;
  // A fixed-style list is rebuilt around the target: the present items go first, then the start
  // index is set, then the target is added. The target must be there before the focus is set on it
  // below.
  if (m_pListCtrl->IsFixedStyle()) {
    m_pListCtrl->DeleteAllItemFixedStyle();
    m_pListCtrl->SetFixedStartIndexAndHeight(idx);
    m_pListCtrl->AddItemFixedStyle(idx, 0);
  }
  m_posStartItem2Draw.m_iItem = idx;
  m_startYPos2Draw = 0;
  SetFocusedItem(m_posStartItem2Draw);
  return TRUE;
}

// The mirror of GoLastItemForTongdori for the lower end: first the cut bottom of the current item
// is shown, then a touch screen scrolls or stops, then a key-only screen wraps to the top.
BOOL CWsListView::GoFirstItemForTongdori(WmState* pState, const WmEvent& event,
                                         CWsListItemPos posCur) {
  if (posCur == m_posEndDrawnItem && !m_bIsEndDrawnItemFullyDrawn) {
    AdjustLayoutForEndItem2Draw(posCur);
    return TRUE;
  }
  if (pWindowManager->IsTouchScreen()) {
    if (!IsFocusUIOn() && !HasStyle(LISTEX_STYLE_SUBMENU))
      return StartSyntheticFlick(pState, event, FALSE);
    // The focus stays; items below it that take no focus are brought into
    // view, the list's end whole.
    CWsListItemPos last;
    if (GetLastVisibleItem(last) && (last.m_iItem > m_posEndDrawnItem.m_iItem ||
                                     (last == m_posEndDrawnItem && !m_bIsEndDrawnItemFullyDrawn)))
      AdjustLayoutForEndItem2Draw(last);
    return TRUE;
  }
  const int count = m_pListCtrl->GetAllItemCount();
  // In a list of 20 items index 19 is the true end and wraps to the first focusable item. With
  // LISTEX_STYLE_RESET_STARTPOS a search that stopped earlier, say at 12, jumps to
  // m_idxBottomResetItem instead.
  if (posCur.m_iItem == count - 1 || !HasStyle(LISTEX_STYLE_RESET_STARTPOS)) {
    CWsListItemPos first;
    if (!GetNextVisibleItem(posCur, first, TRUE, TRUE)) return FALSE;
    SetFocusedItem(first);
    m_posStartItem2Draw = first;
    m_startYPos2Draw = 0;
    // The start item set above is the plain layout; for a centred list this call runs after it and
    // so has the last word.
    if (HasStyle(LISTEX_STYLE_CENTER_FOCUS)) AdjustLayoutForCenterFocus(first.m_iItem);
    return TRUE;
  }
  const int idx = m_idxBottomResetItem;
  if (idx < 0 || idx >= count) return FALSE;
  if (m_pListCtrl->IsFixedStyle()) {
    m_pListCtrl->DeleteAllItemFixedStyle();
    m_pListCtrl->SetFixedStartIndexAndHeight(idx);
    m_pListCtrl->InsertItemFixedStyle(idx, 0);
  }
  CWsListItemPos pos;
  pos.m_iItem = idx;
  // The target becomes the last item of the page rather than the first, so the items before it
  // fill the screen.
  AdjustLayoutForEndItem2Draw(pos);
  m_pListCtrl->SetFocusedItem(idx);
  return TRUE;
}

// Pages up in two presses. With items 5 to 10 drawn and the focus on 8, the first press moves the
// focus to 5 and shows it whole; the second makes 5 the last item of the page before, so one item
// stays visible as a link between the pages.
BOOL CWsListView::OperateSideUp(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  if (m_pListCtrl->IsEmpty()) return TRUE;
  // A running overscroll is ended before the layout changes, and a pending fade of the bar is
  // cancelled as well. KeyPressed tests the tension effect afterwards and would skip its draw if
  // the effect were still active.
  EndOverscroll();
  if (m_pListCtrl->GetScrollControl() != nullptr)
    m_pListCtrl->GetScrollControl()->FadeOutTimerRelease();
  if (!IsFocusUIOn()) return OperateScrollPage(TRUE);
  CWsListItemPos focused;
  GetFocusedItem(focused);
  const CWsListItemPos first = m_posStartDrawnItem;
  if (!first.IsValid()) return FALSE;
  auto focusable = [&](CWsListItemPos p) {
    CWsListItemInterface* pItem = GetItem(p);
    return pItem != nullptr && pItem->IsFocusable();
  };
  CWsListItemPos other;
  if (focused != first) {
    m_posStartItem2Draw = first;
    m_startYPos2Draw = 0;
    // If the first drawn item cannot take the focus, one above it is preferred and then starts the
    // page, so the press still moves upwards. Only when there is none above does the focus go to
    // the next one below.
    if (focusable(first)) {
      SetFocusedItem(first);
    } else if (GetPrevVisibleItem(first, other, TRUE, FALSE)) {
      SetFocusedItem(other);
      m_posStartItem2Draw = other;
    } else if (GetNextVisibleItem(first, other, TRUE, FALSE)) {
      SetFocusedItem(other);
    }
    return TRUE;
  }
  if (!GetPrevVisibleItem(first, other, FALSE, FALSE))
    return GoLastItemForTongdori(pState, event, first);
  AdjustLayoutForEndItem2Draw(first);
  // The bottom-anchored layout may leave its start item cut at the top. Offset 0 shows that item
  // whole and in exchange pushes the items below it down by the hidden amount.
  m_startYPos2Draw = 0;
  const CWsListItemPos newFirst = m_posStartItem2Draw;
  if (focusable(newFirst)) {
    SetFocusedItem(newFirst);
  } else if (GetNextVisibleItem(newFirst, other, TRUE, FALSE) && other != first) {
    SetFocusedItem(other);
  } else if (GetPrevVisibleItem(newFirst, other, TRUE, FALSE)) {
    SetFocusedItem(other);
    m_posStartItem2Draw = other;
  }
  return TRUE;
}

BOOL CWsListView::OperateSideDown(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr || m_pListCtrl->IsEmpty()) return FALSE;
  EndOverscroll();
  if (m_pListCtrl->GetScrollControl() != nullptr)
    m_pListCtrl->GetScrollControl()->FadeOutTimerRelease();
  if (!IsFocusUIOn()) return OperateScrollPage(FALSE);
  const CWsListItemPos last = m_posEndDrawnItem;
  if (!last.IsValid()) return FALSE;
  // A NOFOCUS list has no focus of its own to page from, so the model's focus is put on the last
  // drawn item first. The steps below can then treat both kinds of list alike.
  if (HasStyle(LISTEX_STYLE_NOFOCUS)) m_pListCtrl->SetFocusedItem(last.m_iItem);
  CWsListItemPos focused;
  GetFocusedItem(focused);
  CWsListItemPos other;
  // Prefers the last drawn item and moves the layout only if that item is cut off. If it takes no
  // focus, the next focusable item becomes the end of the page; failing that, the focus goes to an
  // earlier one and the layout stays.
  if (focused != last || HasStyle(LISTEX_STYLE_NOFOCUS)) {
    CWsListItemInterface* pItem = GetItem(last);
    if (pItem != nullptr && pItem->IsFocusable()) {
      SetFocusedItem(last);
      if (!m_bIsEndDrawnItemFullyDrawn) AdjustLayoutForEndItem2Draw(last);
    } else if (GetNextVisibleItem(last, other, TRUE, FALSE)) {
      SetFocusedItem(other);
      AdjustLayoutForEndItem2Draw(other);
    } else if (GetPrevVisibleItem(last, other, TRUE, FALSE)) {
      SetFocusedItem(other);
    }
    // With a visible focus, a press that had to move it to the last drawn item ends here and the
    // next press turns the page. A NOFOCUS list whose focus already was on that item goes on and
    // turns the page with this press.
    if (!HasStyle(LISTEX_STYLE_NOFOCUS) || focused != last) return TRUE;
  }
  // This search ignores focusability: disabled items below the page still have to be shown before
  // the list counts as ended and wraps.
  if (!GetNextVisibleItem(last, other, FALSE, FALSE))
    return GoFirstItemForTongdori(pState, event, last);
  return AdjustLayoutForSideDown(other);
}

// Pages without a focus, on touch screens only, as an animated scroll of one client height. It
// fills in m_scrollEffect like a flick does, so TouchScrollEffect and the flick timer run it to
// its end.
BOOL CWsListView::OperateScrollPage(BOOL bPageUp) {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen()) return FALSE;
  ResetFocusedItem();
  const int clientH = ClientHeight();
  const BOOL bAtEnd = bPageUp ? IsDisplayedAtStartPosition() : IsDisplayedAtEndPosition();
  // With nothing left in that direction the key pulls the list into an overscroll by a third of
  // the height, 100 for a height of 300. KeyReleased lets it spring back.
  if (m_pListCtrl->IsEmpty() || bAtEnd) {
    return bPageUp ? OperateMoveDown(clientH / 3, TRUE) : OperateMoveUp(clientH / 3, TRUE);
  }
  const int effectH = clientH / 4;
  m_scrollEffect.effectH = effectH;
  m_scrollEffect.totalH = clientH;
  m_scrollEffect.moveH = bPageUp ? effectH : -effectH;
  // A page scroll that meets the end on its way stops there instead of overscrolling; OperateMove
  // then finishes it through EndFlick.
  m_scrollEffect.bTension = FALSE;
  m_scrollEffect.bEndEffect = FALSE;
  if (m_pflickAnimation != nullptr)
    m_pflickAnimation->InitFlickAmount(m_pflickAnimation->EstimateInitVelocity(clientH));
  m_bEffectRunning = TRUE;
  // The first step runs at once and the timer only drives the following ones, so the key shows an
  // effect without waiting for a tick. FALSE means the list does not hold the focus, and the
  // effect is dropped.
  if (!TouchScrollEffect()) {
    EndFlick();
    return FALSE;
  }
  return StartFlickTimer();
}

// The general view gives left and right no meaning. TRUE still lets KeyPressed redraw the list and
// fade the bar out, which a derived view's override can build on.
BOOL CWsListView::OperateLeft(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::OperateRight(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsListView::OperateOK(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  // On key-only screens with zoomed items, an enabled focused item at the lower edge of the page
  // is brought fully into view before the key takes effect.
  if (!pWindowManager->IsTouchScreen() && HasStyle(LISTEX_STYLE_ZOOMED_ITEM)) {
    CWsListItemPos focused;
    GetFocusedItem(focused);
    CWsListItemInterface* pItem = GetItem(focused);
    if (pItem != nullptr && pItem->IsEnabled() && focused == m_posEndDrawnItem)
      AdjustLayoutForEndItem2Draw(focused);
  }
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO))
    return OperateToggleCheckBox(pState, event);
  return TRUE;
}

// Acts on the focused item, so a touch tap has to set the focus before calling it. A missing or
// disabled item changes nothing, sends no notification and still gives TRUE. With both styles set,
// the check box wins.
BOOL CWsListView::OperateToggleCheckBox(WmState*, const WmEvent&) {
  if (m_pListCtrl == nullptr) return FALSE;
  CWsListItemPos focused;
  GetFocusedItem(focused);
  CWsListItemInterface* pItem = GetItem(focused);
  if (pItem == nullptr || !pItem->IsEnabled()) return TRUE;
  int idx = focused.m_iItem;
  if (HasStyle(LISTEX_STYLE_CHECK)) {
    const WsListExCheckStyle state =
        m_pListCtrl->GetCheckState(idx) == LISTEX_CHECK_ON ? LISTEX_CHECK_OFF : LISTEX_CHECK_ON;
    m_pListCtrl->SetCheckState(idx, state);
    // The receiver gets the state after the change. Its result goes back through OperateOK, and a
    // FALSE makes KeyPressed return before it draws or announces the selection.
    return NotifyList(LISTEX_NOTIFY_OPERATE_CHECKBOX, idx, state, &idx);
  }
  if (HasStyle(LISTEX_STYLE_RADIO)) {
    // A radio item is only ever switched on here: pressing the chosen one again sets and announces
    // it again instead of clearing it.
    m_pListCtrl->SetCheckState(idx, LISTEX_CHECK_ON);
    return NotifyList(LISTEX_NOTIFY_OPERATE_RADIOBOX, idx, -1, &idx);
  }
  return TRUE;
}

BOOL CWsListView::OperateKey(WmState* pState, const WmEvent& event, BOOL* pKnown) {
  const KeyKind kind = KindOf(event.key.keyCode);
  *pKnown = kind != KEY_OTHER;
  // An unmapped key keeps this TRUE, so it counts as a success that did nothing; *pKnown is what
  // tells the two apart.
  BOOL ok = TRUE;
  switch (kind) {
    case KEY_DOWN:
      ok = OperateDown(pState, event);
      break;
    case KEY_UP:
      ok = OperateUp(pState, event);
      break;
    case KEY_LEFT:
      ok = OperateLeft(pState, event);
      break;
    case KEY_RIGHT:
      ok = OperateRight(pState, event);
      break;
    case KEY_ENTER:
      ok = OperateOK(pState, event);
      break;
    case KEY_SIDEUP:
      ok = OperateSideUp(pState, event);
      break;
    case KEY_SIDEDOWN:
      ok = OperateSideDown(pState, event);
      break;
    case KEY_OTHER:
      break;
  }
  return ok;
}

BOOL CWsListView::KeyPressed(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWin), "pManager->VerifyWindowInstance( hWin )");
  // Kept so that a move key announces the focus only if it really changed, for example not when
  // the key merely uncovered the cut part of the focused item.
  CWsListItemPos before;
  GetFocusedItem(before);
  const KeyKind kind = KindOf(event.key.keyCode);
  BOOL known = FALSE;
  const BOOL ok = OperateKey(pState, event, &known);
  // The operation may send notifications, and a receiver may close the list. From here on the
  // window's life is tested again after each step that can run foreign code.
  if (!ok || !IsWindowAlive()) return ok;
  if (kind == KEY_ENTER) {
    // The new state, such as a fresh check mark, is put on the display before the selection is
    // announced, because the receiver may react by opening or closing windows.
    DrawAndShow();
    FadeOutScroll();
    CWsListItemPos focused;
    GetFocusedItem(focused);
    if (IsWindowAlive() && IsFocusUIOn() && !HasStyle(LISTEX_STYLE_NOFOCUS) &&
        GetItem(focused) != nullptr) {
      int idx = focused.m_iItem;
      NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, idx, -1, &idx);
    }
  } else if (IsMoveKind(kind) && !CWsLibGetTensionEffect()) {
    BOOL bGoOn = TRUE;
    CWsListItemPos after;
    GetFocusedItem(after);
    if (IsFocusUIOn() && after != before && GetItem(after) != nullptr) {
      int idx = after.m_iItem;
      // A FALSE from the receiver ends the handling: the bar is not shown and the list is not
      // drawn. The key itself still returns the result of its operation.
      bGoOn = NotifyList(LISTEX_NOTIFY_FOCUSED_ITEM, idx, -1, &idx);
    }
    if (bGoOn && IsWindowAlive()) {
      CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
      if (pScroll != nullptr && pWindowManager->IsWindowValid(m_pListCtrl->GetScrollHandle())) {
        pScroll->FadeOutTimerRelease();
        pWindowManager->SetShowState(m_pListCtrl->GetScrollHandle(), WINDOW_STATE_SHOW);
        pScroll->SetFadeInEffect(TRUE);
      }
      // A list with LISTEX_STYLE_MENU gets its new focus and layout but no draw from this place.
      if (!HasStyle(LISTEX_STYLE_MENU)) DrawAndShow();
    }
  } else if (kind == KEY_LEFT || kind == KEY_RIGHT) {
    DrawAndShow();
    FadeOutScroll();
  }
  return ok;
}

BOOL CWsListView::KeyReleased(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const KeyKind kind = KindOf(event.key.keyCode);
  const BOOL bMove =
      kind == KEY_UP || kind == KEY_DOWN || kind == KEY_SIDEUP || kind == KEY_SIDEDOWN;
  // The release of any key ends the repeat. This comes before the tension branch, which returns
  // early.
  delete m_pLongKeyPressTimer;
  m_pLongKeyPressTimer = nullptr;
  // Paging at a list end without the focus UI leaves the list overscrolled while the key is held.
  // The release clears the drag state and starts the way back; the bar's handle is passed only if
  // the bar is showing, otherwise -1. The usual fade-out is skipped.
  if (bMove && !IsFocusUIOn() && m_bEnableTensionEffect && CWsLibGetTensionEffect()) {
    m_touchMoveDirection = MOVE_NONE;
    m_scrollEffect.prevY = 0;
    if (m_bVibration) {
      SysDebugPrintf(WS_CODE_INFO, "__WsListExKeyReleasedProc : Tension [VIB] i'll vib~_~.\n");
      AppSndPlayVib(RELEASE_VIBRATION);
    }
    CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
    CWsLibSetTensionScrollBar(pScroll != nullptr &&
                                      pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW
                                  ? m_pListCtrl->GetScrollHandle()
                                  : -1);
    CWsLibTensionReleaseEffect(m_pListCtrl->GetHandle());
    return TRUE;
  }
  FadeOutScroll();
  return TRUE;
}

BOOL CWsListView::KeyLongPressed(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWin), "pManager->VerifyWindowInstance( hWin )");
  // Only the two arrow codes repeat. Wheel, side and other keys return TRUE without a timer,
  // although KindOf groups the wheel with the arrows.
  if (event.key.keyCode != VK_HP_UP && event.key.keyCode != VK_HP_DOWN) return TRUE;
  if (m_pLongKeyPressTimer == nullptr) {
    char name[TIMER_NAME_LEN];
    std::snprintf(name, sizeof name, "ListViewLongKeyPressTimer_%d", (int)hWin);
    m_pLongKeyPressTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pLongKeyPressTimer == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "CWsListView::KeyLongPressed: WmCreateTimer(%s)\n",
                     "ListExLongKeyPressedTimer");
      return FALSE;
    }
  }
  // Stored before the timer starts because the callback builds its key events from it. The timer
  // runs for one interval, and the callback starts it again for each repeat.
  m_keyCode = event.key.keyCode;
  if (!m_pLongKeyPressTimer->StartTimer((UINT32)m_longKeyInterval)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListView::KeyLongPressed: Long Pressed timer start is failed!\n");
    delete m_pLongKeyPressTimer;
    m_pLongKeyPressTimer = nullptr;
    return FALSE;
  }
  return TRUE;
}

// One repeat step. It sends a complete key event to the list's window instead of calling OperateUp
// or OperateDown, so listeners, notifications and drawing behave as for a real press.
BOOL CWsListView::LongKeyPressTimerCallback() {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  const HWIN hFocus = pWindowManager->GetFocusWindow(CWmLibGetScreen(hWin));
  // The search climbs from the focused window to the nearest list, so the focus may also be in a
  // window inside an item. If it leads to another list or to none, the repeat ends.
  if (hFocus == -1 || CWsLibFindWindowByType(hFocus, WINDOW_LISTEX, WS_FIND_ASCENT) != hWin) {
    delete m_pLongKeyPressTimer;
    m_pLongKeyPressTimer = nullptr;
    return FALSE;
  }
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  e.key.type = EV_KEY_PRESSED;
  e.key.id = WmGetNextEventID();
  e.key.hDestEventHandler = static_cast<VEZU::CWmWindow*>(m_pListCtrl)->GetEventHandler();
  e.key.hDestWindow = hWin;
  e.key.keyCode = (UINT16)m_keyCode;
  WmProcessEvent(&e);
  // The press may have destroyed the list and this view with it. Only the local handle is used for
  // the test, and no member is touched when the window is gone.
  if (!pWindowManager->IsWindowValid(hWin)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListEx::_LongKeyPressTimerCallback: Window is destroyed during "
                   "WmProcessEvent().\n");
    return FALSE;
  }
  // Handling the press can remove the timer, for example when the list loses the focus and FocusIn
  // deletes both. There is then nothing left to start again.
  if (m_pLongKeyPressTimer == nullptr) return TRUE;
  // The held keys are asked directly, so the repeat also ends when the release event never reached
  // this list.
  if (_KeyIsOn()) {
    if (!m_pLongKeyPressTimer->StartTimer((UINT32)m_longKeyInterval)) {
      delete m_pLongKeyPressTimer;
      m_pLongKeyPressTimer = nullptr;
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsListEx::_LongKeyPressTimerCallback : Cursor timer start is failed!\n");
      return FALSE;
    }
  } else {
    delete m_pLongKeyPressTimer;
    m_pLongKeyPressTimer = nullptr;
  }
  return TRUE;
}

// Both timers report here and are told apart by their address. A timer that was already removed
// has a null member, which a non-null adaptor can never match.
void CWsListView::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr) return;
  if (pAdaptor == m_pLongKeyPressTimer)
    LongKeyPressTimerCallback();
  else if (pAdaptor == m_pTouchFlickScrollTimer)
    TouchFlickTimerCallback();
}

// ---- Focus and notifications
// ----------------------------------------------------------------------

BOOL CWsListView::FocusIn(WmState*, const WmEvent& event) {
  // Serves both directions, as FocusOut forwards to it; event.focus.bFocus decides, not the name
  // of the method called.
  if (m_pListCtrl == nullptr) return FALSE;
  const BOOL bFocus = event.focus.bFocus;
  if (!bFocus) {
    // A list without the focus must neither repeat keys nor go on scrolling. On touch screens the
    // tension flags return to their starting values, so the next overscroll draws its picture anew
    // in StartTension.
    DeleteTimers();
    if (pWindowManager->IsTouchScreen()) {
      CWsLibSetTensionScreenCaptured(FALSE);
      CWsLibSetTensionReady(TRUE);
    }
  }
  // An empty list leaves the key-sound classes alone, since no number key could choose an item in
  // it.
  if (HasStyle(LISTEX_STYLE_CONFIRM_SOUND) && !m_pListCtrl->IsEmpty()) SetKeySound(bFocus);
  return TRUE;
}

BOOL CWsListView::FocusOut(WmState* pState, const WmEvent& event) { return FocusIn(pState, event); }

BOOL CWsListView::Notify(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWin), "pManager->VerifyWindowInstance( hWin )");
  // Notifications of other windows pass through with TRUE and change nothing.
  if (event.notify.hSrcWindow != hWin) return TRUE;
  switch (event.notify.nType) {
    case WINCORE_NOTIFY_TOUCH_CANCELED: {
      // A cancelled touch must not count as a tap when a release follows later.
      m_bTouchPressed = FALSE;
      const HWIN hScroll = m_pListCtrl->GetScrollHandle();
      CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
      BOOL bShown = FALSE;
      if (pScroll != nullptr && pWindowManager->IsWindowValid(hScroll)) {
        if (m_pListCtrl->GetHeightOfAllItems() > ClientHeight() && m_bDrawScrollBar) {
          pWindowManager->SetShowState(hScroll, WINDOW_STATE_SHOW);
          pScroll->SetFadeInEffect(TRUE);
          bShown = TRUE;
        } else {
          pWindowManager->SetShowState(hScroll, WINDOW_STATE_HIDE);
        }
      }
      DrawAndShow();
      if (pWindowManager->IsTouchScreen() && bShown) FadeOutScroll();
      return TRUE;
    }
    case WINCORE_NOTIFY_FOCUS_MODE_CHANGE: {
      if (!IsFocusUIOn() || HasStyle(LISTEX_STYLE_NOFOCUS)) {
        // When the focus UI goes off the focus is dropped, except in a submenu, which keeps its
        // focused item.
        if (!HasStyle(LISTEX_STYLE_SUBMENU)) ResetFocusedItem();
      } else if (m_posStartDrawnItem.IsValid()) {
        const CWsListItemPos start = m_posStartDrawnItem;
        m_posStartItem2Draw = start;
        CWsListItemInterface* pItem = GetItem(start);
        CWsListItemPos other;
        // Chooses a focus on the visible page: the first drawn item if it is whole and focusable
        // or the only one drawn, else the next focusable one up to the last drawn, else one above.
        // With items 3 to 8 drawn and 3 cut by 12 pixels, the search starts at 4. If none is
        // found, FALSE returns without a draw.
        if (pItem != nullptr &&
            ((m_startYPos2Draw == 0 && pItem->IsFocusable()) || m_cntDrawnItems == 1)) {
          SetFocusedItem(start);
        } else if (GetNextVisibleItem(start, other, TRUE, FALSE) &&
                   other.m_iItem <= m_posEndDrawnItem.m_iItem) {
          SetFocusedItem(other);
        } else if (GetPrevVisibleItem(start, other, TRUE, FALSE)) {
          SetFocusedItem(other);
        } else {
          return FALSE;
        }
      }
      DrawAndShow();
      return TRUE;
    }
    default:
      return TRUE;
  }
}

// ---- Keys of windows inside items
// ----------------------------------------------------------------

BOOL CWsListView::SubWinKeyPressed(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWinList = m_pListCtrl->GetHandle();
  ASSERT_TEXT(pWindowManager->VerifyWindowInstance(hWinList),
              "pManager->VerifyWindowInstance( hWin )");
  const HWIN hSub = VEZU::DestWindowOf(event);
  const KeyKind kind = KindOf(event.key.keyCode);
  BOOL ok = TRUE;
  if (IsMoveKind(kind)) {
    VEZU::CWmWindow* pSub = pWindowManager->GetWindow(hSub);
    BOOL bStay = FALSE;
    if (pSub != nullptr && pSub->GetWindowType() == WINDOW_EDITAREA) {
      // The edit area keeps the key while its cursor can still move that way.
      const CWsEditArea* pArea = static_cast<const CWsEditArea*>(pSub);
      bStay = kind == KEY_UP || kind == KEY_SIDEUP ? !pArea->IsCursorInFirstLine()
                                                   : !pArea->IsCursorInLastLine();
    }
    if (bStay) {
      ok = VEZU::CallNextInner(hSub, pState, event);
    } else {
      // The key is sent on as a copy addressed to the list. The list gets the focus first, and the
      // event enters at its first listener, so it takes the same way as a key pressed on the list
      // itself.
      WmEvent e = event;
      e.key.hDestWindow = hWinList;
      pWindowManager->_SetFocusWindow(hWinList, __FILE__, __LINE__);
      ok = m_pListCtrl->CallFirstListener(pState, e);
    }
  } else if (kind == KEY_ENTER) {
    // In a check or radio list, enter works twice: the list toggles and announces its focused
    // item, then the inner window gets the key as well.
    if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO)) {
      WmEvent e = event;
      e.key.hDestWindow = hWinList;
      OperateOK(pState, e);
      DrawAndShow();
      int idx = -1;
      m_pListCtrl->GetFocusedItem(&idx);
      NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, idx, 0, &idx);
    }
    // The notification above may have closed the inner window. The key then counts as handled, and
    // nothing is sent to the dead handle.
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

BOOL CWsListView::SubWinKeyLongPressed(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  const KeyKind kind = KindOf(event.key.keyCode);
  BOOL ok = FALSE;
  // Only up and down go to the list, the kinds KeyLongPressed can repeat; the other keys remain
  // with the inner window.
  if (kind == KEY_UP || kind == KEY_DOWN) {
    WmEvent e = event;
    e.key.hDestWindow = m_pListCtrl->GetHandle();
    ok = m_pListCtrl->CallFirstListener(pState, e);
  } else {
    ok = VEZU::CallNextInner(VEZU::DestWindowOf(event), pState, event);
  }
  if (!ok) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListExView::subWinKeyLongPress: to fail to pass the keypressed event to "
                   "other window\n");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsListView::SubWinKeyReleased(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  BOOL ok = FALSE;
  // All four move kinds go to the list, so its KeyReleased can stop the repeat timer and let an
  // overscroll go even though the focus was inside an item.
  if (IsMoveKind(KindOf(event.key.keyCode))) {
    WmEvent e = event;
    e.key.hDestWindow = m_pListCtrl->GetHandle();
    ok = m_pListCtrl->CallFirstListener(pState, e);
  } else {
    ok = VEZU::CallNextInner(VEZU::DestWindowOf(event), pState, event);
  }
  if (!ok) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsListEx::subWinKeyReleasePress: to fail to pass the keypressed event to "
                   "other window\n");
    return FALSE;
  }
  return TRUE;
}

// ---- Touch
// -----------------------------------------------------------------------------------------

BOOL CWsListView::TouchIndicated(WmState*, const WmEvent&) {
  // The list takes the focus as soon as a touch approaches. TouchScrollEffect depends on this: it
  // refuses to scroll a list that is not the focus window.
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  if (CWsLibGetFocusWindowByMain(hWin) != hWin)
    pWindowManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
  return TRUE;
}

BOOL CWsListView::TouchUIActivated(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  // Touches addressed to a window inside an item are left to that window.
  if (!pWindowManager->IsTouchScreen() || VEZU::DestWindowOf(event) != m_pListCtrl->GetHandle())
    return TRUE;
  if (m_bVibration) AppSndPlayVib(PRESS_VIBRATION);
  // A touch on a moving list only stops it. m_bTouchPressed stays FALSE, so lifting the finger
  // does not choose the item that happened to be beneath it.
  if (m_bEffectRunning || m_pTouchFlickScrollTimer != nullptr) {
    EndFlick();
    m_bTouchPressed = FALSE;
  } else if (!CWsLibGetTensionEffect()) {
    CWsLibSetTensionScreenCaptured(FALSE);
    ProcTouchPressedItem(pState, event);
  } else {
    // Touching an overscrolled list stops its movement but keeps the effect itself, so a drag can
    // pull on from where it stands.
    CWsLibTensionDeleteTimer();
  }
  return TRUE;
}

BOOL CWsListView::ProcTouchPressedItem(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  // Set even when the touch hits no item. The release then still goes through OperateTouchTap,
  // which finds no item and clears m_bTouchExecute.
  m_bTouchPressed = TRUE;
  const int idx = GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY);
  if (idx < 0) {
    ResetFocusedItem();
    return TRUE;
  }
  CWsListItemPos pos;
  pos.m_iItem = idx;
  CWsListItemInterface* pItem = GetItem(pos);
  // Only a focusable item is highlighted while the finger rests on it. A touch on a disabled one
  // keeps the focus and the picture as they were.
  if (pItem != nullptr && pItem->IsFocusable()) {
    SetFocusedItem(pos);
    if (IsWindowAlive()) {
      ShowScrollWithFadeIn();
      DrawAndShow();
    }
  }
  return TRUE;
}

BOOL CWsListView::TouchMoved(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  m_bTouchExecute = FALSE;
  ResetFocusedItem();
  // The first move event turns the touch into a drag, even below the scroll threshold: the
  // highlight goes with one redraw, and the release will not be a tap.
  if (m_bTouchPressed) {
    m_bTouchPressed = FALSE;
    DrawAndShow();
  }
  // prevY 0 marks a drag that has not begun, so its first event takes the touch's starting point
  // as reference.
  if (m_touchMoveDirection == MOVE_NONE && m_scrollEffect.prevY == 0) {
    m_scrollEffect.prevY = event.touch.startY;
    CWsLibSetTensionScreenCaptured(FALSE);
  }
  const int y = event.touch.rectY;
  const int d = Abs(y - m_scrollEffect.prevY);
  // prevY keeps its value here, so small movements add up. From 200, a move to 195 does nothing;
  // the next to 188 makes 12 and scrolls by 12, and 188 becomes the new reference.
  if (d < LISTVIEW_MOVE_THRESHOLD) return TRUE;
  m_scrollEffect.effectH = d;
  // Only the sign matters for the direction; the event's own value is preferred over the
  // difference. Moving from 200 to 188 gives -12, which brings later items in.
  m_scrollEffect.moveH = event.touch.moveH != 0 ? event.touch.moveH : y - m_scrollEffect.prevY;
  m_bScrollMove = TRUE;
  if (m_scrollEffect.moveH < 0)
    OperateMoveUp(d, m_bEnableTensionEffect);
  else
    OperateMoveDown(d, m_bEnableTensionEffect);
  m_scrollEffect.prevY = y;
  m_scrollEffect.effectH = 0;
  return TRUE;
}

// Starts or continues an overscroll; a positive effectH pulls beyond the end, a negative one
// beyond the top. Refusal with FALSE changes nothing.
BOOL CWsListView::StartTension(int effectH) {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen() || !m_bEnableTensionEffect)
    return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  int scrollMax = m_pListCtrl->GetHeightOfAllItems() - ClientHeight();
  if (scrollMax < 0) scrollMax = 0;
  // Runs until the screen counts as captured. If a scroll led to this end, its finish callback is
  // made first, and then one draw pass runs with the ready flag on. TouchMoved and OperateMove
  // clear the captured flag when a drag or a normal scroll begins, so each new overscroll gets a
  // current picture.
  if (!CWsLibGetTensionScreenCaptured()) {
    CWsListScrollFinishCallBackInterface* pHook = m_pListCtrl->GetScrollFinishCallBack();
    if (!m_pListCtrl->IsEmpty() && m_touchMoveDirection != MOVE_NONE && pHook != nullptr)
      pHook->CallBack(hWin);
    CWsLibSetTensionReady(TRUE);
    Draw();
    CWsLibSetTensionReady(FALSE);
  }
  // With items of 500 in a client of 300, scrollMax is 200: a pull beyond the end reports position
  // 200, one beyond the top 0. A list that fits has a range of 0.
  CWsLibTensionCheckEffect(effectH < 0 ? 0 : scrollMax, effectH, 0, scrollMax);
  CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
  CWsLibSetTensionScrollBar(pScroll != nullptr &&
                                    pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW
                                ? m_pListCtrl->GetScrollHandle()
                                : -1);
  CWsLibTensionStartEffect(hWin);
  return TRUE;
}

BOOL CWsListView::OperateMoveUp(int effectH, BOOL bTension) {
  return OperateMove(TRUE, effectH, bTension);
}

BOOL CWsListView::OperateMoveDown(int effectH, BOOL bTension) {
  return OperateMove(FALSE, effectH, bTension);
}

// The common step of drags, flicks and page scrolls. It either changes the layout and draws or, at
// the end of the list, overscrolls or stops.
BOOL CWsListView::OperateMove(BOOL bUp, int effectH, BOOL bTension) {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen()) return FALSE;
  // An overscroll at the other end stops first.
  if (m_bEnableTensionEffect && CWsLibGetTensionEffect() &&
      (bUp ? gTensionEffect.bIsDownScreen : !gTensionEffect.bIsDownScreen))
    EndOverscroll();
  ShowScrollWithFadeIn();
  const WsListCtrlTouchMoveDirection direction = bUp ? MOVE_UP : MOVE_DOWN;
  // The end test applies only while no direction is set or the step continues in the same one. A
  // step that reverses the direction goes straight to the layout change.
  if (m_pListCtrl->IsEmpty() ||
      ((m_touchMoveDirection == MOVE_NONE || m_touchMoveDirection == direction) &&
       (bUp ? IsDisplayedAtEndPosition() : IsDisplayedAtStartPosition()))) {
    if (m_bEnableTensionEffect && bTension) return StartTension(bUp ? effectH : -effectH);
    // An overscroll was asked for but is switched off for this list: the step succeeds without a
    // draw, as nothing has moved.
    if (bTension) return TRUE;
    // A flick or page scroll without tension has arrived at the end, so its timer stops now
    // instead of ticking on without movement.
    if (m_bEffectRunning) {
      EndFlick();
      if (IsWindowAlive()) pWindowManager->ShowWindow(m_pListCtrl->GetHandle());
      FadeOutScroll();
      return TRUE;
    }
    DrawAndShow();
    return TRUE;
  }
  if (m_bEnableTensionEffect) CWsLibSetTensionScreenCaptured(FALSE);
  m_touchMoveDirection = direction;
  // FALSE means that the layout did not change, and the draw is saved.
  if (!(bUp ? GetStartItem2DrawToMoveUp(effectH) : GetStartItem2DrawToMoveDown(effectH)))
    return TRUE;
  // While an effect is running, the list alone is drawn and shown for each step; a single drag
  // step uses DrawAndShow, which may also draw a window beneath the list.
  if (m_bEffectRunning) {
    Draw();
    if (IsWindowAlive()) pWindowManager->ShowWindow(m_pListCtrl->GetHandle());
  } else {
    DrawAndShow();
  }
  return TRUE;
}

BOOL CWsListView::TouchReleased(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr) return FALSE;
  if (!pWindowManager->IsTouchScreen()) return TRUE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  // Read before the drag state is cleared, as it decides below whether the scroll-finish callback
  // is due.
  const BOOL bDragged = m_bScrollMove;
  m_touchMoveDirection = MOVE_NONE;
  m_scrollEffect.prevY = 0;
  m_bScrollMove = FALSE;
  // A submenu keeps the highlight of the item being tapped, while a drag or any other list clears
  // it.
  if (!HasStyle(LISTEX_STYLE_SUBMENU) || !m_bTouchPressed) ResetFocusedItem();
  StopItemEffectTimer();
  // Letting go of an overscrolled list only starts its way back. It is neither a tap nor a flick
  // and makes no finish callback here.
  if (CWsLibGetTensionEffect()) {
    CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
    CWsLibSetTensionScrollBar(pScroll != nullptr &&
                                      pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW
                                  ? m_pListCtrl->GetScrollHandle()
                                  : -1);
    if (m_bVibration) AppSndPlayVib(RELEASE_VIBRATION);
    CWsLibTensionReleaseEffect(hWin);
    if (!HasStyle(LISTEX_STYLE_SUBMENU)) ResetFocusedItem();
    return TRUE;
  }
  // A touch ends in one of three ways: tap, flick or plain drag. Only the drag makes the finish
  // callback here, because a flick goes on moving and makes it when its timer ends.
  if (m_bTouchPressed) {
    OperateTouchTap(pState, event);
  } else if (event.touch.bFlick != 0 && event.touch.moveH != 0) {
    TouchFlicked(pState, event);
  } else if (bDragged) {
    CWsListScrollFinishCallBackInterface* pHook = m_pListCtrl->GetScrollFinishCallBack();
    if (pHook != nullptr) pHook->CallBack(hWin);
  }
  FadeOutScroll();
  return TRUE;
}

BOOL CWsListView::TouchFlicked(WmState* pState, const WmEvent& event) {
  // The release of a flick gesture starts the flick; the flick event itself
  // only announces it.
  if (event.touch.type != EV_TOUCH_RELEASED) return TRUE;
  return OperateFlick(pState, event);
}

BOOL CWsListView::OperateTouchTap(WmState* pState, const WmEvent& event) {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen()) return FALSE;
  m_bTouchPressed = FALSE;
  if (!HasStyle(LISTEX_STYLE_SUBMENU)) ResetFocusedItem();
  // The hit test uses the point of release. It relies on the rectangles of the last draw pass, so
  // it has to come before the redraw below.
  int idx = GetTouchPressedItemIndex(event.touch.rectX, event.touch.rectY);
  if (idx < 0) {
    m_bTouchExecute = FALSE;
    return TRUE;
  }
  CWsListItemPos pos;
  pos.m_iItem = idx;
  if (HasStyle(LISTEX_STYLE_SUBMENU)) m_pListCtrl->SetFocusedItem(idx);
  if (m_bVibration) __AppSndPlayEffectSound(LISTVIEW_TAP_SOUND, nullptr, nullptr, TRUE);
  if (HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO)) {
    // OperateToggleCheckBox works on the focused item, so the tapped one is focused for the time
    // of the call and the focus is removed afterwards.
    SetFocusedItem(pos);
    OperateToggleCheckBox(pState, event);
    if (!IsWindowAlive()) return TRUE;
    ResetFocusedItem();
  }
  DrawAndShow();
  FadeOutScroll();
  if (!IsWindowAlive()) return TRUE;
  CWsListItemInterface* pItem = GetItem(pos);
  if (pItem != nullptr && pItem->IsFocusable()) {
    // Set before the notification, so that a receiver asking GetTouchExecuteState already sees
    // that the choice came from a tap.
    m_bTouchExecute = TRUE;
    // The tapped item is the list's focused one while it is announced, so
    // that a receiver asking the list which item was chosen finds it; the
    // next draw without the focus UI clears the focus again.
    if (!HasStyle(LISTEX_STYLE_NOFOCUS)) SetFocusedItem(pos);
    NotifyList(LISTEX_NOTIFY_SELECTED_ITEM, idx, -1, &idx);
  }
  return TRUE;
}

// Arms one tick of the scroll timer, reusing an existing timer after cancelling it. If a new one
// cannot be created, the effect counts as stopped; if it cannot start, the effect is also marked
// finished and the list drawn where it stands.
BOOL CWsListView::StartFlickTimer() {
  if (m_pTouchFlickScrollTimer != nullptr) {
    m_pTouchFlickScrollTimer->CancelTimer();
  } else {
    char name[TIMER_NAME_LEN];
    std::snprintf(name, sizeof name, "ListView_FlickTimer_%d", (int)m_pListCtrl->GetHandle());
    m_pTouchFlickScrollTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTouchFlickScrollTimer == nullptr) {
      SysDebugPrintf(WS_CODE_INFO, "OperateFlick : Failed to Create flick timer!!! \n");
      m_bEffectRunning = FALSE;
      return FALSE;
    }
  }
  if (!m_pTouchFlickScrollTimer->StartTimer(LISTVIEW_FLICK_INTERVAL)) {
    SysDebugPrintf(WS_CODE_INFO, "OperateFlick : Flick timer failed to start !!! \n");
    delete m_pTouchFlickScrollTimer;
    m_pTouchFlickScrollTimer = nullptr;
    m_bEffectRunning = FALSE;
    m_scrollEffect.bEndEffect = TRUE;
    DrawAndShow();
    return FALSE;
  }
  return TRUE;
}

// Turns the length of a gesture into a scroll distance, runs the first step and leaves the rest to
// the timer. An event with moveH 0 clears the focus and does nothing more.
BOOL CWsListView::OperateFlick(WmState*, const WmEvent& event) {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen()) return FALSE;
  const int clientH = ClientHeight();
  if (clientH < 1) return FALSE;
  ResetFocusedItem();
  if (event.touch.moveH == 0) return TRUE;
  const int d = Abs(event.touch.rectY - event.touch.startY);
  m_scrollEffect.effectH = d;
  m_scrollEffect.moveH = event.touch.rectY - event.touch.startY;
  // If start and end have the same y, the event's moveH supplies the direction. The distance is
  // then 0, so the effect is marked finished on its first step.
  if (m_scrollEffect.moveH == 0) m_scrollEffect.moveH = event.touch.moveH;
  // Longer gestures are amplified more. In a client of 300, a gesture of 100 is below 150 and
  // scrolls 300, while one of 200 scrolls 800.
  m_scrollEffect.totalH = d < clientH / 2 ? 3 * d : 4 * d;
  m_scrollEffect.bTension = m_bEnableTensionEffect;
  m_scrollEffect.bEndEffect = FALSE;
  CWsListItemInterface* pFirstDrawn = GetItem(m_posStartDrawnItem);
  // With nothing drawn there is no item height to align the movement to, so no scroll starts and
  // the result is still TRUE.
  if (pFirstDrawn == nullptr || m_pflickAnimation == nullptr) return TRUE;
  // The flick moves in units of the first drawn item's height.
  m_pflickAnimation->SetAlignUnit(0, pFirstDrawn->GetItemHeight());
  m_pflickAnimation->InitFlickAmount(
      m_pflickAnimation->EstimateInitVelocity(m_scrollEffect.totalH));
  m_bEffectRunning = TRUE;
  if (!TouchScrollEffect()) {
    EndFlick();
    return FALSE;
  }
  return StartFlickTimer();
}

// One step of a flick or page scroll. TRUE does not mean that the list moved; whether the effect
// goes on is told by bEndEffect, which the timer callback reads on its next tick.
BOOL CWsListView::TouchScrollEffect() {
  if (m_pListCtrl == nullptr || !pWindowManager->IsTouchScreen()) return FALSE;
  if (!IsListFocusWindow()) {
    m_bEffectRunning = FALSE;
    return FALSE;
  }
  int step = m_pflickAnimation != nullptr ? Abs(m_pflickAnimation->CalcNextMove()) : 0;
  // No further movement from the animation, or no animation at all, ends the effect here;
  // otherwise the timer would keep ticking without progress.
  if (step == 0) {
    m_scrollEffect.bEndEffect = TRUE;
    return TRUE;
  }
  // The last step stops at the distance the gesture asked for.
  if (step > m_scrollEffect.totalH) step = m_scrollEffect.totalH;
  m_scrollEffect.effectH = step;
  m_bEffectRunning = TRUE;
  const BOOL ok = m_scrollEffect.moveH < 0 ? OperateMoveUp(step, m_scrollEffect.bTension)
                                           : OperateMoveDown(step, m_scrollEffect.bTension);
  // For a distance of 300, steps of 120 and 110 leave 70; a third step of 90 is cut to 70, leaves
  // 0 and ends the effect. If EndFlick ran inside the step, totalH is already 0 and falls below 1
  // here as well.
  if (ok) {
    m_scrollEffect.totalH -= step;
    if (m_scrollEffect.totalH < 1) m_scrollEffect.bEndEffect = TRUE;
  }
  return TRUE;
}

BOOL CWsListView::TouchFlickTimerCallback() {
  if (m_pListCtrl == nullptr) return FALSE;
  const HWIN hWin = m_pListCtrl->GetHandle();
  // A flick that ran into an overscroll has no finger left to release it, so the next tick does
  // this and removes the timer.
  if (CWsLibGetTensionEffect()) {
    CWsScrollControl* pScroll = m_pListCtrl->GetScrollControl();
    CWsLibSetTensionScrollBar(pScroll != nullptr &&
                                      pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW
                                  ? m_pListCtrl->GetScrollHandle()
                                  : -1);
    if (m_bVibration) AppSndPlayVib(RELEASE_VIBRATION);
    CWsLibTensionReleaseEffect(hWin);
    m_bEffectRunning = FALSE;
    delete m_pTouchFlickScrollTimer;
    m_pTouchFlickScrollTimer = nullptr;
  } else if (!m_scrollEffect.bEndEffect) {
    if (IsWindowAlive()) TouchScrollEffect();
    // The step may have ended the flick and deleted the timer. Only a timer that still exists is
    // started for the next tick.
    if (m_pTouchFlickScrollTimer != nullptr &&
        !m_pTouchFlickScrollTimer->StartTimer(LISTVIEW_FLICK_INTERVAL)) {
      delete m_pTouchFlickScrollTimer;
      m_pTouchFlickScrollTimer = nullptr;
      return FALSE;
    }
  } else {
    m_bEffectRunning = FALSE;
    // The timer is removed before the finish callback, so a receiver that starts another scroll
    // from there finds no old timer.
    delete m_pTouchFlickScrollTimer;
    m_pTouchFlickScrollTimer = nullptr;
    CWsListScrollFinishCallBackInterface* pHook = m_pListCtrl->GetScrollFinishCallBack();
    if (pHook != nullptr) pHook->CallBack(hWin);
    FadeOutScroll();
  }
  // The next drag has to take its own starting point, so the old reference is cleared after each
  // tick.
  m_scrollEffect.prevY = 0;
  return TRUE;
}

// These events change nothing in the general view and report success. A press is handled by
// TouchUIActivated, a flick by the release event.
BOOL CWsListView::TouchPressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchLongPressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchDoublePressed(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchFocusIn(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchFocusOut(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchFlickHeld(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchDragged(WmState*, const WmEvent&) { return TRUE; }
BOOL CWsListView::TouchDropped(WmState*, const WmEvent&) { return TRUE; }
