// CWsDialogEx, part two: the finger. A press on an item focuses it and
// scrolls it into view (DIALOGEX_NOTIFY_ITEM_FOCUSED); a release that did
// not scroll selects it (DIALOGEX_NOTIFY_ITEM_SELECTED); a drag moves the
// whole stack of items with the finger; pulling the content past its first
// or last item starts the process-wide overscroll effect, which springs
// back when the finger lifts; a flick and hold pages through the items.
// Scrolling labels and extended lists keep the drag for themselves; an
// icon list keeps it until it shows its start or end.
//
// Relies on the window manager core, the overscroll effect, the scroll bar
// and its fade, widget timers, the touch device's pressed state and the
// application sound service.
#include <cstdio>
#include <cstdlib>

#include "CWsDialogEx.h"
#include "CWsDialogNavigation.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsIconList.h"
#include "CWsLabel.h"
#include "CWsListEx.h"
#include "CWsListExTree.h"
#include "CWsScrollControl.h"
#include "DevTouch.h"
#include "WsTension.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pgManager = VEZU::CWmWindowManager::GetInstance();

VEZU::CWmWindow* DlgTouchWin(HWIN h) { return h == -1 ? nullptr : pgManager->GetWindow(h); }

constexpr INT32 kDialogExTouchStartSound = 46;  // APP_SND_EFFECT_TOUCH_START

void DlgExResetTension() {
  CWsLibTensionDeleteTimer();
  CWsLibTensionAllocatedMemoryFree();
  CWsLibTensionInit();
}

// The edit area behind window w, or null.
CWsEditArea* DlgTouchEditArea(VEZU::CWmWindow* w) {
  return w != nullptr && w->GetWindowType() == WINDOW_EDITAREA ? dynamic_cast<CWsEditArea*>(w)
                                                               : nullptr;
}

// Whether window w is an extended list scrolling its rows by touch.
BOOL DlgTouchListScrolling(VEZU::CWmWindow* w) {
  if (w == nullptr || w->GetWindowType() != WINDOW_LISTEX) return FALSE;
  if (CWsListEx* l = dynamic_cast<CWsListEx*>(w)) return l->GetTouchMoveScrollState();
  if (CWsListExTree* t = dynamic_cast<CWsListExTree*>(w)) return t->GetTouchMoveScrollState();
  return FALSE;
}

}  // namespace

BOOL CWsDialogEx::IsFirstItemAtTop() {
  VEZU::CWmWindow* first = DlgTouchWin(m_hWinFirstItem);
  return first != nullptr && first->GetAbsRect().y == GetAbsRect().y;
}

BOOL CWsDialogEx::IsLastItemAtBottom() {
  VEZU::CWmWindow* last = DlgTouchWin(m_hWinLastItem);
  if (last == nullptr) return FALSE;
  return GetAbsRect().y + GetAbsRect().h >= last->GetAbsRect().y + last->GetAbsRect().h;
}

BOOL CWsDialogEx::CheckItemArrange(VEZU::CWmWindow* pWin) {
  const INT32 t = pWin->GetWindowType();
  if ((t == WINDOW_LABEL &&
       (pWin->GetWindowStyle() & (LABEL_STYLE_SCROLL | LABEL_STYLE_SCROLL_PAGE)) != 0) ||
      t == WINDOW_LISTEX || t == WINDOW_ICONLIST)
    m_bArrangePosition = FALSE;
  return m_bArrangePosition;
}

BOOL CWsDialogEx::CheckItemTension(VEZU::CWmWindow* pWin, int bDown) {
  (void)bDown;
  const INT32 t = pWin->GetWindowType();
  if ((t == WINDOW_EDITAREA && !m_bTensionForOverlayKeypad) ||
      (t == WINDOW_LABEL &&
       (pWin->GetWindowStyle() & (LABEL_STYLE_SCROLL | LABEL_STYLE_SCROLL_PAGE)) != 0) ||
      t == WINDOW_LISTEX || t == WINDOW_ICONLIST)
    m_bEnableTensionEffect = FALSE;
  if (t == WINDOW_ICONLIST && (IsLastItemAtBottom() || IsFirstItemAtTop()))
    m_bEnableTensionEffect = TRUE;
  return m_bEnableTensionEffect;
}

// ---- Stroke start
// ---------------------------------------------------------------------------------

BOOL CWsDialogEx::ItemTouchIndicatedProc(WmState* pState, const WmEvent& event) {
  m_bScrollUpDown = -1;
  m_iLastScrollPos = -1;
  m_bOverClinetArea = FALSE;
  bTensionCaptured = FALSE;
  m_bTensionRunning = FALSE;
  m_tScrollEffect.prevY = m_tScrollEffect.currentY = 0;
  CWsLibSetTensionEffectEnable(TRUE);
  DlgExResetTension();
  CWsLibSetTensionReady(FALSE);
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (T != nullptr && T != this) {
    m_nLastMoveH = event.touch.startY;
    if (T->GetWindowType() == WINDOW_EDITFIELD)
      __AppSndPlayEffectSound(kDialogExTouchStartSound, nullptr, nullptr, TRUE);
    else
      T->CallNextListener(pState, event);
    m_tScrollEffect.bTouchMoved = FALSE;
    m_nAccMoveHeight = 0;
    m_nCntMoveEvent = 0;
  }
  return TRUE;
}

// ---- Press --------------------------------------------------------------------------------------

BOOL CWsDialogEx::ItemTouchPressedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pWindow")) return TRUE;
  if (event.touch.tSubType == TOUCH_IGNORE_FLAG) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::ItemTouchPressedProc:tSubType == TOUCH_IGNORE_FLAG \n");
    return TRUE;
  }
  if (event.touch.bMoved != 0 || T->GetWindowType() == WINDOW_DIALOGEX) return TRUE;
  if (T->GetWindowType() == WINDOW_SCROLL) {
    pgManager->SetFocusChangeFlag(FALSE);
    return TRUE;
  }
  if (m_bScrollUpDown != -1) return TRUE;
  const INT32 t = T->GetWindowType();
  if (t == WINDOW_EDITFIELD || t == WINDOW_EDITAREA) {
    if (m_bNotArrangeForOverlayKeypad)
      pgManager->_SetFocusWindow(T->GetHandle(), __FILE__, __LINE__);
    else
      SetFocusItemWindow(T);
  } else if (CheckItemArrange(T)) {
    SetFocusItemWindow(T);
  } else {
    pgManager->_SetFocusWindow(T->GetHandle(), __FILE__, __LINE__);
    m_bArrangePosition = TRUE;
  }
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgTouchWin(m_hWinScroll));
  if (s != nullptr) {
    s->FadeOutTimerRelease();
    if (GetTotalHeight() > GetClientRect().h) {
      s->SetFadeInEffect(TRUE);
      pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
    } else {
      pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    }
  }
  DrawScrollBar();
  pgManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
  ShowDialog();
  pgManager->SetFocusChangeFlag(FALSE);
  if (!pgManager->VerifyWindowInstance(m_hWinCurrentFocus)) {
    _SysSaveAssertMsg("hWinDialog = %d\n", GetHandle());
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(m_hWinCurrentFocus)");
    return FALSE;
  }
  const HWIN hDialog = GetHandle();
  T->CallNextListener(pState, event);
  if (pgManager->IsWindowValid(hDialog) && pgManager->IsWindowValid(m_hWinCurrentFocus))
    pgManager->NotifyWindow(hDialog, m_hWinCurrentFocus, DIALOGEX_NOTIFY_ITEM_FOCUSED, 0, 0,
                            nullptr);
  else
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::ItemTouchPressedProc :Cannot send DIALOGEX_NOTIFY_ITEM_FOCUSED "
                   "notify\n");
  pgManager->SetFocusChangeFlag(FALSE);
  return TRUE;
}

BOOL CWsDialogEx::ItemTouchLongPressedProc(WmState* pState, const WmEvent& event) {
  (void)pState;
  (void)event;
  m_bEditFieldTouchLongPressed = TRUE;
  return TRUE;
}

// ---- Move ---------------------------------------------------------------------------------------

void CWsDialogEx::MoveUp(int moveH) {
  VEZU::CWmWindow* last = DlgTouchWin(m_hWinLastItem);
  if (last == nullptr) return;
  // Item rectangles are relative to the dialog: the view's bottom is the
  // dialog's height (its own y lies in the parent's coordinates).
  const int B = wsdialognav::Bottom(last);
  const int D = GetWindowRect().h;
  if (B + moveH < D)
    SetScrollHeight(B - D);
  else
    SetScrollHeight(-moveH);
}

void CWsDialogEx::MoveDown(int moveH) {
  VEZU::CWmWindow* first = DlgTouchWin(m_hWinFirstItem);
  if (first == nullptr) return;
  const int F = wsdialognav::Top(first);
  if (F + moveH < 1)
    SetScrollHeight(-moveH);
  else
    SetScrollHeight(F);
}

BOOL CWsDialogEx::ReadyTension(int effectH) {
  if (bTensionCaptured) return TRUE;
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgTouchWin(m_hWinScroll));
  if (m_hWinScroll == -1) {
    CWsLibSetTensionScrollBar(-1);
  } else {
    if (s == nullptr || s->GetWindowType() != WINDOW_SCROLL) return FALSE;
    s->SetPos(s->GetPos() + effectH);
    if (s->GetWindowVisibility() != WINDOW_STATE_HIDE &&
        (s->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL) != 0)
      s->FadeOutTimerRelease();
    pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
  }
  m_bTensionRunning = TRUE;
  if (pgManager->IsWindowValid(ghDestWin))
    pgManager->_DrawWindow(ghDestWin, FALSE, __FILE__, __LINE__);
  pgManager->SetShowCompleteAll(GetHandle(), TRUE);
  const WmRect& c = GetClientRect();
  CWsLibTensionReadBackground(GetHandle(), c.x, c.y, c.w, c.h);
  bTensionCaptured = TRUE;
  if (s != nullptr) CWsLibSetTensionScrollBar(m_hWinScroll);
  return TRUE;
}

BOOL CWsDialogEx::StartTension(int effectH) {
  if (CWsLibGetTensionEffect()) CWsLibTensionDeleteTimer();
  ReadyTension(effectH);
  return CWsLibTensionStartEffect(GetHandle());
}

BOOL CWsDialogEx::ItemTouchMovedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pDestWin")) return FALSE;
  const int dy = event.touch.rectY - event.touch.startY;
  const int dx = event.touch.rectX - event.touch.startX;
  const int moveH = event.touch.moveH;
  ++m_nCntMoveEvent;
  if (m_bScrollUpDown == -1) m_bScrollUpDown = (dx != 0 || dy != 0) ? 1 : 0;
  if (m_bScrollUpDown == 0) return T == this ? TRUE : T->CallNextListener(pState, event);
  VEZU::CWmWindow* cur = DlgTouchWin(m_hWinCurrentFocus);
  if (cur != nullptr && cur->GetWindowType() == WINDOW_EDITFIELD) {
    // A long-pressed edit field keeps the drag (it selects text); any other
    // drag stops the field's timers before the dialog scrolls.
    if (m_bEditFieldTouchLongPressed) return T->CallNextListener(pState, event);
    if (CWsEditField* f = dynamic_cast<CWsEditField*>(cur)) f->StopItemsTimer();
  }
  // An edit area or an icon list keeps the drag until it shows its end
  // (finger moving up) or its start (finger moving down).
  if (CWsEditArea* ea = DlgTouchEditArea(T)) {
    if (dy <= 0 ? !ea->IsDisplayedAtEndPosition() : !ea->IsDisplayedAtStartPosition())
      return T->CallNextListener(pState, event);
  } else if (T->GetWindowType() == WINDOW_ICONLIST) {
    if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll))
      pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_HIDE);
    CWsIconList* pIconList = dynamic_cast<CWsIconList*>(T);
    if (pIconList != nullptr && (dy <= 0 ? !pIconList->IsDisplayedAtEndPosition()
                                         : !pIconList->IsDisplayedAtStartPosition()))
      return T->CallNextListener(pState, event);
  }
  if (m_hWinScroll != -1 && !pgManager->IsWindowValid(m_hWinScroll)) {
    _SysSaveAssertMsg("m_hWinScroll = %d\n", m_hWinScroll);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(m_hWinScroll)");
    return FALSE;
  }
  const int currentY = T->GetAbsRect().y + event.touch.rectY;
  if (currentY == m_tScrollEffect.prevY)
    return T == this ? TRUE : T->CallNextListener(pState, event);
  int effectH = m_tScrollEffect.prevY == 0 ? -moveH : m_tScrollEffect.prevY - currentY;
  m_tScrollEffect.prevY = m_tScrollEffect.currentY = currentY;
  m_tScrollEffect.effectH = effectH;
  const BOOL allowed = CheckItemTension(T, dy > 0);
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgTouchWin(m_hWinScroll));
  if (!allowed) {
    DlgExResetTension();
    CWsLibSetTensionReady(FALSE);
    CWsLibSetTensionEffectEnable(FALSE);
  } else if (s != nullptr) {
    int mn = 0, mx = 0;
    s->GetRange(&mn, &mx);
    const int P = s->GetPos();
    if (moveH < 0 && IsLastItemAtBottom() && P == mx) effectH = std::abs(effectH);
    if (moveH > 0 && IsFirstItemAtTop() && P == mn) effectH = -std::abs(effectH);
    CWsLibTensionCheckEffect(P, effectH, mn, mx);
  } else {
    CWsLibTensionCheckEffect(0, effectH, 0, 0);
  }
  if (allowed && CWsLibGetTensionEffect()) {
    // On the dialog's own area below content that ends above its bottom the
    // overscroll starts whichever way the finger goes.
    if (T == this) {
      ghDestWin = T->GetHandle();
      if (IsLastItemAtBottom()) return StartTension(effectH);
    }
    // An edit area with an overscroll of its own pulls its text instead.
    CWsEditArea* ea = DlgTouchEditArea(cur);
    if (ea != nullptr && ea->IsTensionEffectEnabled())
      return T == this ? TRUE : T->CallNextListener(pState, event);
    ghDestWin = T->GetHandle();
    if ((moveH > 0 && IsFirstItemAtTop()) || (moveH < 0 && IsLastItemAtBottom()))
      return StartTension(effectH);
  }
  if (moveH < 0)
    MoveUp(moveH);
  else
    MoveDown(moveH);
  if (s != nullptr && s->GetWindowType() == WINDOW_SCROLL) {
    s->SetPos(s->GetPos() - moveH);
    s->FadeOutTimerRelease();
    pgManager->SetShowState(m_hWinScroll, WINDOW_STATE_SHOW);
  }
  pgManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, TRUE);
  ShowDialog();
  // The dialog scrolled for the icon list: the list does not scroll too.
  if (T == this || T->GetWindowType() == WINDOW_ICONLIST) return TRUE;
  return T->CallNextListener(pState, event);
}

// ---- Release ------------------------------------------------------------------------------------

BOOL CWsDialogEx::ItemTouchReleasedProc(WmState* pState, const WmEvent& event) {
  m_bEditFieldTouchLongPressed = FALSE;
  if (event.touch.tSubType == TOUCH_IGNORE_FLAG) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::ItemTouchReleasedProc:tSubType == TOUCH_IGNORE_FLAG \n");
    return TRUE;
  }
  if (DlgTouchWin(m_hWinCurrentFocus) == nullptr) return FALSE;
  if (m_hWinScroll != -1 && !pgManager->IsWindowValid(m_hWinScroll)) {
    _SysSaveAssertMsg("m_hWinScroll = %d\n", m_hWinScroll);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(m_hWinScroll)");
    return FALSE;
  }
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (T == nullptr) return FALSE;
  CWsScrollControl* s = static_cast<CWsScrollControl*>(DlgTouchWin(m_hWinScroll));
  if (CWsLibGetTensionEffect() && m_bEnableTensionEffect) {
    if (s != nullptr) {
      s->FadeOutTimerRelease();
      CWsLibSetTensionScrollBar(s->GetWindowVisibility() != WINDOW_STATE_HIDE ? m_hWinScroll : -1);
    } else {
      CWsLibSetTensionScrollBar(-1);
    }
    // An edit area with an overscroll of its own springs back by itself.
    CWsEditArea* ea = DlgTouchEditArea(DlgTouchWin(m_hWinCurrentFocus));
    if (ea != nullptr && ea->IsTensionEffectEnabled() && (T != this || !IsLastItemAtBottom()))
      return T->CallNextListener(pState, event);
    m_tScrollEffect.prevY = m_tScrollEffect.currentY = 0;
    CWsLibSetTensionReady(TRUE);
    CWsLibSetTensionEffectEnable(TRUE);
    CWsLibTensionReleaseEffect(GetHandle());
    bTensionCaptured = FALSE;
    m_bScrollUpDown = -1;
    return FALSE;
  }
  if (s != nullptr && s->GetWindowVisibility() != WINDOW_STATE_HIDE &&
      (s->GetWindowStyle() & SCROLL_STYLE_FADEOUT_SCROLL) != 0)
    s->FadeOutEffect();
  if (!m_bEnableTensionEffect) {
    if (m_bTensionForOverlayKeypad) m_bEnableTensionEffect = TRUE;
  }
  DlgExResetTension();
  CWsLibSetTensionReady(TRUE);
  CWsLibSetTensionEffectEnable(TRUE);
  m_tScrollEffect.prevY = m_tScrollEffect.currentY = 0;
  // An edit area moving its text or an extended list scrolling its rows
  // finishes the stroke itself.
  VEZU::CWmWindow* pCur = DlgTouchWin(m_hWinCurrentFocus);
  const CWsEditArea* pCurArea = DlgTouchEditArea(pCur);
  if ((pCurArea != nullptr && pCurArea->IsOnMove()) || DlgTouchListScrolling(pCur))
    return T->CallNextListener(pState, event);
  if (T == this) {
    m_bScrollUpDown = -1;
    return TRUE;
  }
  const BOOL onScroll = T->GetWindowType() == WINDOW_SCROLL;
  const int index = onScroll ? -1 : GetItemIndex(T);
  if (!onScroll && index == -1) return T->CallNextListener(pState, event);
  if (s != nullptr) m_iInitScrollPos = 0;
  m_bIgnoreFlick = FALSE;
  if (event.touch.bFlick != 0)
    m_bScrollUpDown = std::abs(event.touch.rectX - event.touch.startX) <
                              std::abs(event.touch.rectY - event.touch.startY)
                          ? 1
                          : 0;
  const HWIN hDialog = GetHandle();
  if (m_bScrollUpDown != 1) {
    pgManager->CallDrawWindowNoChangeZOrder(hDialog, TRUE, TRUE);
    ShowDialog();
    m_bScrollUpDown = -1;
    if (!T->GetEnable()) return TRUE;
    T->CallNextListener(pState, event);
    if (pgManager->IsWindowValid(hDialog) && pgManager->IsWindowValid(m_hWinCurrentFocus))
      pgManager->NotifyWindow(hDialog, m_hWinCurrentFocus, DIALOGEX_NOTIFY_ITEM_SELECTED,
                              (ULONG)index, 0, nullptr);
    else
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialogEx::ItemTouchReleasedProc :Cannot send "
                     "DIALOGEX_NOTIFY_ITEM_SELECTED notify\n");
    return TRUE;
  }
  VEZU::CWmWindow* cur = DlgTouchWin(m_hWinCurrentFocus);
  if (cur != nullptr && cur->GetEnable()) CallFocusedHandler(m_hWinCurrentFocus, TRUE);
  m_bScrollUpDown = -1;
  if (!pgManager->IsWindowValid(hDialog)) return TRUE;
  pgManager->CallDrawWindowNoChangeZOrder(hDialog, TRUE, TRUE);
  ShowDialog();
  return T->CallNextListener(pState, event);
}

// ---- Focus and flick
// ------------------------------------------------------------------------------

BOOL CWsDialogEx::ItemTouchFocusInProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pDestWin")) return TRUE;
  if (GetItemIndex(T) != -1) {
    T->CallNextListener(pState, event);
    pgManager->SetFocusChangeFlag(FALSE);
  }
  return TRUE;
}

BOOL CWsDialogEx::ItemTouchFocusOutProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pDestWin")) return TRUE;
  T->CallNextListener(pState, event);
  return TRUE;
}

void CWsDialogEx::ItemTouchFlickedProcEndHandler() {
  m_iLastScrollPos = -1;
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll)) m_iInitScrollPos = 0;
  m_bIgnoreFlick = FALSE;
}

BOOL CWsDialogEx::ItemTouchFlickedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (T == nullptr || T->GetWindowType() == WINDOW_DIALOGEX) return TRUE;
  T->CallNextListener(pState, event);
  ItemTouchFlickedProcEndHandler();
  return TRUE;
}

// ---- Flick and hold (page slide)
// ------------------------------------------------------------------

BOOL CWsDialogEx::ItemTouchFlickHeldProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgTouchWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pWindow")) return TRUE;
  m_bTouchFlickHeld = TRUE;
  const int dy = event.touch.rectY - event.touch.startY;
  if (std::abs(event.touch.rectX - event.touch.startX) >= std::abs(dy)) {
    T->CallNextListener(pState, event);
    return TRUE;
  }
  VEZU::CWmWindow* first = DlgTouchWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgTouchWin(m_hWinLastItem);
  if (first == nullptr || last == nullptr) return TRUE;
  if (GetWindowRect().h >= std::abs(wsdialognav::Top(first)) + wsdialognav::Bottom(last))
    return TRUE;
  if (m_pTouchFlickedTimer == nullptr) {
    char name[31];
    snprintf(name, sizeof(name), "DialogExTouchFlick_%d", GetHandle());
    m_pTouchFlickedTimer = CWsTimerAdaptor::CreateTimer(name, this);
    if (m_pTouchFlickedTimer == nullptr) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialogEx::ItemTouchFlickHeldProc : Slide Timer creation is failed.\n");
      return FALSE;
    }
  }
  if (dy < -10)
    m_flickDirection = DIALOGEX_FLICK_UP;
  else if (dy > 10)
    m_flickDirection = DIALOGEX_FLICK_DOWN;
  if (!m_pTouchFlickedTimer->StartTimer(DIALOG_FLICK_SLIDE_PERIOD_MS)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::ItemTouchFlickHeldProc : Slide Timer start is failed.\n");
    delete m_pTouchFlickedTimer;
    m_pTouchFlickedTimer = nullptr;
    return FALSE;
  }
  return TRUE;
}

// A page of the slide in 20-pixel frames, leaving the 5-pixel scroll bar's
// column (no GC: the tick ends, the timer is not started again).
BOOL CWsDialogEx::SlidePage(int scrollH) {
  return wsdialognav::SlidePage(
      this, scrollH, DIALOGEX_SCROLL_WIDTH, m_hWinScroll,
      "CWsDialogEx::TouchFlickHeldTimerCallback : Window GC creation is failed!\n", [&] {
        SetScrollHeight(scrollH);
        RedrawDialog();
      });
}

// One page of the slide: the view moves by a page in the flick's direction
// (wrapping at the ends), sliding in frame by frame, and the focus goes to
// an enabled item in view.
void CWsDialogEx::TouchFlickHeldTimerCallback() {
  VEZU::CWmWindow* first = DlgTouchWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgTouchWin(m_hWinLastItem);
  VEZU::CWmWindow* cur = DlgTouchWin(m_hWinCurrentFocus);
  if (first == nullptr || last == nullptr || cur == nullptr) return;
  using wsdialognav::Bottom;
  using wsdialognav::Top;
  const int H = GetWindowRect().h, C = GetClientRect().h;
  auto usable = [](VEZU::CWmWindow* x) {
    return x->GetEnable() && x->GetWindowVisibility() != WINDOW_STATE_HIDE;
  };
  VEZU::CWmWindow* newFocus = nullptr;
  if (m_flickDirection == DIALOGEX_FLICK_UP) {
    if (Top(first) < 0) {
      int S = 0;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetPrevFocusOrder(x)) {
        if (Top(x) < 0 && -Top(x) < H) S = Top(x);
        if (-Top(x) >= H) break;
      }
      if (S == 0) S = Top(first) > -H ? Top(first) : -H;
      if (!SlidePage(S)) return;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetPrevFocusOrder(x))
        if (usable(x) && Top(x) >= 0 && Top(x) < H) newFocus = x;
    } else {
      SetScrollHeight(Bottom(last) - C);
      RedrawDialog();
      m_hWinCurrentFocus = last->GetHandle();
      for (newFocus = last; newFocus != nullptr && !usable(newFocus);)
        newFocus = GetPrevFocusOrder(newFocus);
    }
  } else {
    if (Bottom(last) > C) {
      int S = 0;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetNextFocusOrder(x)) {
        if (Bottom(x) <= C) continue;
        if (S + x->GetWindowRect().h >= H) break;
        S += x->GetWindowRect().h;
      }
      const int room = Bottom(last) - C;
      if (S == 0 || S > room) S = room < H ? room : H;
      if (!SlidePage(S)) return;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetNextFocusOrder(x))
        if (usable(x) && Bottom(x) <= C && Top(x) >= 0) newFocus = x;
    } else {
      SetScrollHeight(Top(first));
      RedrawDialog();
      m_hWinCurrentFocus = first->GetHandle();
      for (newFocus = first; newFocus != nullptr && !usable(newFocus);)
        newFocus = GetNextFocusOrder(newFocus);
    }
  }
  if (newFocus != nullptr) {
    const HWIN prev = cur->GetHandle();
    wsdialognav::Focus(newFocus);
    if (pgManager->IsWindowValid(prev)) DrawItem(prev);
    DrawItem(newFocus->GetHandle());
  }
  ShowDialog();
  if (pgManager->IsTouchScreen() && OemPointPadIsPressed() &&
      !m_pTouchFlickedTimer->StartTimer(DIALOG_FLICK_SLIDE_PERIOD_MS)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialogEx::TouchFlickHeldTimerCallback  : Slide Timer start is failed.\n");
    delete m_pTouchFlickedTimer;
    m_pTouchFlickedTimer = nullptr;
  }
}
