// CWsDialog, part two: how the resource dialog reacts to the navigation
// keys and to touches that reach it through its event adaptors, how it
// scrolls its items (by moving their rectangles), and the flick-and-hold
// page slide. The key moves themselves are shared with the scrolling dialog
// (CWsDialogNavigation.h).
//
// Relies on the window manager core, the event timers, the touch device's
// pressed state, the application sound service and the edit widgets.
#include "CWsDialogNavigation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CWsDialog.h"
#include "CWsEditArea.h"
#include "CWsWinSet.h"
#include "DevTouch.h"
#include "WmGrpInterfaceCIF.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pgManager = VEZU::CWmWindowManager::GetInstance();

VEZU::CWmWindow* DlgNavWin(HWIN h) { return h == -1 ? nullptr : pgManager->GetWindow(h); }

constexpr INT32 kDialogTouchStartSound = 46;  // APP_SND_EFFECT_TOUCH_START
constexpr int kSlideStep = 20;                // pixels per frame of the page slide

}  // namespace

BOOL wsdialognav::EndKeyRelease(VEZU::CWmWindow* w, WmState* pState, const WmEvent& event,
                                BOOL& bLongPressed, BOOL& bFocusChange, const char* failText) {
  bLongPressed = FALSE;
  if (bFocusChange) {
    bFocusChange = FALSE;
    return TRUE;
  }
  return PassOn(w, pState, event, failText);
}

BOOL wsdialognav::PassOn(VEZU::CWmWindow* w, WmState* pState, const WmEvent& event,
                         const char* failText) {
  if (!w->CallNextListener(pState, event)) {
    SysDebugPrintf(WS_CODE_INFO, "%s", failText);
    return FALSE;
  }
  return TRUE;
}

VEZU::CWmWindow* wsdialognav::FirstMadeChild(VEZU::CWmWindow* w) {
  VEZU::CWmWindow* c = w->GetFirstChildWindow();
  while (c != nullptr && c->GetNextWindowObject() != nullptr) c = c->GetNextWindowObject();
  return c;
}

BOOL wsdialognav::DrawItemTree(HWIN hWin) {
  if (!REQUIRE_TEXT(Mgr()->IsWindowValid(hWin), "pgManager->VerifyWindowInstance(hWin)"))
    return FALSE;
  Mgr()->CallDrawWindowNoChangeZOrder(hWin, FALSE, TRUE);
  for (HWIN c = Mgr()->GetFirstChildHandle(0, hWin); c != -1; c = Mgr()->GetNextWindowHandle(0, c))
    DrawItemTree(c);
  return TRUE;
}

BOOL wsdialognav::SlidePage(VEZU::CWmWindow* d, int scrollH, int barW, HWIN hScroll,
                            const char* failText, const std::function<void()>& scroll) {
  const HWIN hDialog = d->GetHandle();
  const HGC hGC = WmCreateWindowGC(hDialog);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "%s", failText);
    return FALSE;
  }
  const int W = d->GetWindowRect().w, H = d->GetWindowRect().h;
  const int dist = std::min(std::abs(scrollH), H);
  WmBitmap* pOld = WmCaptureBitmapEx(hGC, 0, 0, W - barW, H);
  scroll();
  const WmRect& a = d->GetAbsRect();
  WmBitmap* pNew = nullptr;
  const COLOR* pFrame = CWsLibGetWindowMainBuffer(hDialog);
  if (pFrame != nullptr && dist > 0) {
    WmScreenMetrics m = {0, 0};
    Mgr()->GetScreenMetrics(m, CWmLibGetScreen(hDialog));
    pNew = WmCaptureBitmapOnFrmbufEx(pFrame, m.screenW, m.screenH, a.x,
                                     scrollH < 0 ? a.y : a.y + a.h - dist, W - barW, dist);
  }
  if (pOld != nullptr && pNew != nullptr) {
    for (int i = 0;; i += kSlideStep) {
      const int k = std::min(i, dist);
      WmDrawBitmap(hGC, 0, scrollH < 0 ? k : -k, pOld);
      WmDrawBitmap(hGC, 0, scrollH < 0 ? k - dist : H - k, pNew);
      if (Mgr()->IsWindowValid(hScroll)) Mgr()->CallDrawWindowNoChangeZOrder(hScroll, FALSE, TRUE);
      Mgr()->ShowWindow(hDialog);
      if (k >= dist) break;
    }
  }
  if (pOld != nullptr) _WmFreeBitmap(pOld);
  if (pNew != nullptr) _WmFreeBitmap(pNew);
  WmDeleteGC(hGC);
  Mgr()->ShowWindow(hDialog);
  return TRUE;
}

BOOL wsdialognav::SendFocusEvent(VEZU::CWmWindow* w, BOOL bFocused, const char* failText) {
  WmEvent e{};
  e.focus.type = EV_FOCUS;
  e.focus.id = 0xFFFF;
  e.focus.hDestEventHandler = w->GetEventHandler();
  e.focus.hDestWindow = w->GetHandle();
  e.focus.hPairWindow = w->GetHandle();
  e.focus.bFocus = bFocused;
  if (!w->CallFirstListener(w->GetWmState(), e)) {
    SysDebugPrintf(WS_CODE_INFO, "%s", failText);
    return FALSE;
  }
  return TRUE;
}

BOOL wsdialognav::KeyMovesFocus(VEZU::CWmWindow* pDest, UINT16 key, BOOL bManyItems) {
  if (!bManyItems) return FALSE;
  if (pDest->GetWindowType() != WINDOW_EDITAREA) return TRUE;
  CWsEditArea* ea = static_cast<CWsEditArea*>(pDest);
  if (!ea->IsCursorInLastLine() &&
      (key == VK_HP_WHEEL_CW || key == VK_HP_DOWN || key == VK_HP_SIDEDOWN))
    return FALSE;
  if (!ea->IsCursorInFirstLine() &&
      (key == VK_HP_WHEEL_CCW || key == VK_HP_UP || key == VK_HP_SIDEUP))
    return FALSE;
  return TRUE;
}

// ---- Scroll primitives
// ----------------------------------------------------------------------------

BOOL CWsDialog::SetItemRect(VEZU::CWmWindow* pChildWin, VEZU::CWmWindow* pParentWin, int unused) {
  (void)unused;
  for (VEZU::CWmWindow* c = pChildWin; c != nullptr; c = c->GetNextWindowObject()) {
    wsdialognav::PlaceAt(c, pParentWin->GetAbsRect().x, pParentWin->GetAbsRect().y);
    if (c->GetFirstChildWindow() != nullptr) SetItemRect(c->GetFirstChildWindow(), c, 0);
  }
  return TRUE;
}

BOOL CWsDialog::SetScrollHeight(int scrollHeight) {
  if (!ASSERT_TEXT(GetWindowType() == WINDOW_DIALOG, "GetWindowType() == WINDOW_DIALOG") ||
      GetWindowType() != WINDOW_DIALOG) {
    _SysSaveAssertMsg("CWsDialog::SetScrollHeight : handle = %d \t type = %d\n", GetHandle(),
                      GetWindowType());
    REQUIRE_TEXT(FALSE, "GetWindowType() == WINDOW_DIALOG");
    return FALSE;
  }
  AdjustAbsRect();
  const WmRect& da = GetAbsRect();
  const WmRect& dc = GetClientRect();
  for (VEZU::CWmWindow* w = DlgNavWin(m_hWinLastItem); w != nullptr; w = GetPrevFocusOrder(w)) {
    WmRect r = w->GetWindowRect();
    r.y -= scrollHeight;
    w->SetWindowRect(r);
    wsdialognav::PlaceAt(w, da.x + dc.x, da.y + dc.y);
    if (w->GetFirstChildWindow() != nullptr) SetItemRect(w->GetFirstChildWindow(), w, 0);
  }
  return TRUE;
}

BOOL CWsDialog::SetItemPosition(HWIN hWin) {
  VEZU::CWmWindow* w = DlgNavWin(hWin);
  if (!ASSERT_TEXT(w != nullptr, "pWinFocus")) return FALSE;
  const int y = w->GetWindowRect().y, bottom = y + w->GetWindowRect().h;
  const int C = GetClientRect().h, H = GetWindowRect().h;
  if (y >= C || bottom > C)
    SetScrollHeight(bottom - H);
  else if (bottom <= 0 || y < 0)
    SetScrollHeight(y);
  return TRUE;
}

BOOL CWsDialog::SetFocusItemWindow(VEZU::CWmWindow* pWindow) {
  if (!CheckDialog()) return FALSE;
  if (pWindow == nullptr || pWindow->GetHandle() == -1) return FALSE;
  m_hWinCurrentFocus = pWindow->GetHandle();
  SysDebugPrintf(WS_CODE_INFO, "CWsDialog::SetFocusItemWindow : Try to set focus to %d\n",
                 m_hWinCurrentFocus);
  wsdialognav::Focus(pWindow);
  // The focus may have gone on into one of W's linked sub-items (which
  // then is the current item); the view still follows W itself.
  return SetItemPosition(pWindow->GetHandle());
}

void CWsDialog::RedrawDialog() { pgManager->CallDrawWindowNoChangeZOrder(GetHandle(), TRUE, TRUE); }

void CWsDialog::ShowDialog() { pgManager->ShowWindow(GetHandle()); }

void CWsDialog::FinishKeyMove(VEZU::CWmWindow* pDest, VEZU::CWmWindow* pFocus) {
  SysDebugPrintf(WS_CODE_INFO, "CWsDialog::KeyPressedProc : Try to set focus to %d\n",
                 wsdialognav::HandleOf(pFocus));
  // An item with linked sub-items has already handed the focus on to one
  // of them (ParentFocusInProc); focusing the item again would take it
  // back and leave the group's sub-items out of the key moves.
  VEZU::CWmWindow* cur = DlgNavWin(m_hWinCurrentFocus);
  if (cur == nullptr || pFocus == nullptr || cur->GetParentWindow() != pFocus)
    wsdialognav::Focus(pFocus);
  if (pgManager->IsWindowValid(pDest->GetHandle())) DrawItem(pDest->GetHandle());
  if (pFocus != nullptr) DrawItem(pFocus->GetHandle());
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll))
    pgManager->CallDrawWindowNoChangeZOrder(m_hWinScroll, FALSE, TRUE);
  ShowDialog();
}

BOOL CWsDialog::KeyPressedCaseOfUp(VEZU::CWmWindow* pDest) {
  return WsDialogNav<CWsDialog>::Up(this, pDest);
}
BOOL CWsDialog::KeyPressedCaseOfDown(VEZU::CWmWindow* pDest) {
  return WsDialogNav<CWsDialog>::Down(this, pDest);
}
BOOL CWsDialog::KeyPressedCaseOfSideUp() { return WsDialogNav<CWsDialog>::SideUp(this); }
BOOL CWsDialog::KeyPressedCaseOfSideDown() { return WsDialogNav<CWsDialog>::SideDown(this); }

// ---- Keys ---------------------------------------------------------------------------------------

BOOL CWsDialog::KeyPressedProc(WmState* pState, const WmEvent& event) {
  const HWIN hWinDest = event.key.hDestWindow;
  if (!pgManager->VerifyWindowInstance(hWinDest)) {
    _SysSaveAssertMsg("hWin = %d\n", hWinDest);
    REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinDest)");
    return FALSE;
  }
  VEZU::CWmWindow* pDest = pgManager->GetWindow(hWinDest);
  if (!ASSERT_TEXT(pDest != nullptr, "pWinDest")) return FALSE;
  const UINT16 key = event.key.keyCode;
  if (wsdialognav::KeyMovesFocus(pDest, key, m_hWinFirstItem != m_hWinLastItem)) {
    switch (key) {
      case VK_HP_WHEEL_CW:
      case VK_HP_DOWN:
        KeyPressedCaseOfDown(pDest);
        break;
      case VK_HP_WHEEL_CCW:
      case VK_HP_UP:
        KeyPressedCaseOfUp(pDest);
        break;
      case VK_HP_LEFT:
      case VK_HP_RIGHT:
      case VK_HP_ENTER:
      case VK_HP_OK:
        m_hWinVirtualFocus = m_hWinCurrentFocus;
        break;
      case VK_HP_SIDEUP:
        KeyPressedCaseOfSideUp();
        break;
      case VK_HP_SIDEDOWN:
        KeyPressedCaseOfSideDown();
        break;
      default:
        break;
    }
  }
  if (!pgManager->IsWindowValid(hWinDest)) return TRUE;
  return wsdialognav::PassOn(
      pDest, pState, event,
      "CWsDialog::KeyPressedProc : something wrong in key pressed eventhandler\n");
}

BOOL CWsDialog::KeyReleasedProc(WmState* pState, const WmEvent& event) {
  if (!REQUIRE_TEXT(pgManager->VerifyWindowInstance(event.key.hDestWindow),
                    "pgManager->VerifyWindowInstance(pEvent.key.hDestWindow)"))
    return FALSE;
  VEZU::CWmWindow* pWindow = pgManager->GetWindow(event.key.hDestWindow);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return FALSE;
  if (m_hLongKeyPressedTimer != -1) {
    WmDeleteTimer(m_hLongKeyPressedTimer);
    m_hLongKeyPressedTimer = -1;
  }
  return wsdialognav::EndKeyRelease(
      pWindow, pState, event, m_bLongPressed, m_bFocusChange,
      "CWsDialog::LongKeyPressedTimerCallback: something wrong in key released eventhandler\n");
}

BOOL CWsDialog::ChildKeyReleasedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pWindow = DlgNavWin(event.key.hDestWindow);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return FALSE;
  if (m_hLongKeyPressedTimer != -1) {
    WmDeleteTimer(m_hLongKeyPressedTimer);
    m_hLongKeyPressedTimer = -1;
  }
  return wsdialognav::EndKeyRelease(
      pWindow, pState, event, m_bLongPressed, m_bFocusChange,
      "__WsDialogChildKeyReleasedProc: something wrong in key eventhandler\n");
}

BOOL CWsDialog::ChildKeyPressedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* pWindow = DlgNavWin(event.key.hDestWindow);
  if (!ASSERT_TEXT(pWindow != nullptr, "pWindow")) return FALSE;
  VEZU::CWmWindow* pParent = pWindow->GetParentWindow();
  if (!ASSERT_TEXT(pParent != nullptr, "pWinParentItem")) return FALSE;
  const UINT16 key = event.key.keyCode;
  BOOL toParent = key == VK_HP_SIDEUP || key == VK_HP_SIDEDOWN;
  if (key == VK_HP_WHEEL_CW || key == VK_HP_DOWN || key == VK_HP_WHEEL_CCW || key == VK_HP_UP) {
    const BOOL down = key == VK_HP_WHEEL_CW || key == VK_HP_DOWN;
    VEZU::CWmWindow* n = down ? GetNextFocusOrder(pWindow) : GetPrevFocusOrder(pWindow);
    while (n != nullptr && !n->GetEnable()) n = down ? GetNextFocusOrder(n) : GetPrevFocusOrder(n);
    if (n != nullptr) {
      m_hWinCurrentFocus = n->GetHandle();
      m_bFocusChange = TRUE;
      SysDebugPrintf(WS_CODE_INFO, "CWsDialog::ChildKeyPressedProc : Try to set focus to %d\n",
                     n->GetHandle());
      wsdialognav::Focus(n);
      const int bottom = n->GetAbsRect().y - GetAbsRect().y + n->GetWindowRect().h;
      if (bottom > GetClientRect().h) {
        SetScrollHeight(bottom - GetWindowRect().h);
        RedrawDialog();
      } else {
        DrawItem(pParent->GetHandle());
      }
      ShowDialog();
    } else {
      m_bFocusChange = TRUE;
      wsdialognav::Focus(pParent);
      m_hWinCurrentFocus = pParent->GetHandle();
      toParent = TRUE;
    }
  }
  if (toParent) {
    // The dialog's navigation goes on from the parent item: the next or
    // previous item of the dialog, not of the sub-items' own chain.
    m_hWinVirtualFocus = pParent->GetHandle();
    WmEvent e = event;
    e.key.hDestWindow = pParent->GetHandle();
    if (!pParent->CallFirstListener(pState, e)) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialog::ChildKeyPressedProc : to fail to pass the keypressed event to "
                     "other window\n");
      return FALSE;
    }
    return TRUE;
  }
  if (!pgManager->IsWindowValid(pWindow)) return TRUE;
  return wsdialognav::PassOn(
      pWindow, pState, event,
      "CWsDialog::ChildKeyPressedProc :  to fail to pass the keypressed event to other window\n");
}

// ---- Focus tracking -----------------------------------------------------------------------------

BOOL CWsDialog::ItemFocusInProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* w = DlgNavWin(event.focus.hDestWindow);
  if (!ASSERT_TEXT(w != nullptr, "pWindow")) return FALSE;
  if (w != this) {
    m_hWinCurrentFocus = w->GetHandle();
    m_hWinVirtualFocus = w->GetHandle();
  }
  return wsdialognav::PassOn(w, pState, event,
                             "CWsDialog::ItemFocusInProc: something wrong in focus eventhandler\n");
}

BOOL CWsDialog::ChildFocusInProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* w = DlgNavWin(event.focus.hDestWindow);
  if (!ASSERT_TEXT(w != nullptr, "pWindow")) return FALSE;
  m_hWinCurrentFocus = m_hWinVirtualFocus = w->GetHandle();
  return wsdialognav::PassOn(
      w, pState, event, "CWsDialog::ChildFocusInProc : something wrong in focus eventhandler\n");
}

BOOL CWsDialog::ItemFocusOutProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* w = DlgNavWin(event.focus.hDestWindow);
  if (w == nullptr) return TRUE;
  return wsdialognav::PassOn(
      w, pState, event, "CWsDialog::ItemFocusOutProc: something wrong in focus eventhandler\n");
}

BOOL CWsDialog::ParentFocusInProc(WmState* pState, const WmEvent& event) {
  (void)pState;
  VEZU::CWmWindow* pItem = DlgNavWin(event.focus.hDestWindow);
  VEZU::CWmWindow* pPair = DlgNavWin(event.focus.hPairWindow);
  if (!ASSERT_TEXT(pItem != nullptr, "pWinItem")) return TRUE;
  if (pPair != nullptr && pPair->GetParentWindow() == pItem) return TRUE;
  const BOOL down = pPair == nullptr || SetPrevFocusPosition(pItem, pPair);
  // Moving down enters at the first-made child, moving up at the newest.
  VEZU::CWmWindow* target =
      down ? wsdialognav::FirstMadeChild(pItem) : pItem->GetFirstChildWindow();
  while (target != nullptr && !target->GetEnable())
    target = down ? GetNextFocusOrder(target) : GetPrevFocusOrder(target);
  if (target == nullptr) return TRUE;
  m_hWinCurrentFocus = target->GetHandle();
  SysDebugPrintf(WS_CODE_INFO, "CWsDialog::ParentFocusInProc : Try to set focus to %d\n",
                 target->GetHandle());
  pgManager->_SetFocusWindow(target->GetHandle(), __FILE__, __LINE__);
  return TRUE;
}

// ---- Touch --------------------------------------------------------------------------------------

BOOL CWsDialog::ItemTouchIndicatedProc(WmState* pState, const WmEvent& event) {
  m_bScrollUpDown = -1;
  m_iLastScrollPos = -1;
  m_bOverClinetArea = FALSE;
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (T == nullptr || T == this) return TRUE;
  m_nLastMoveH = event.touch.startY;
  if (T->GetWindowType() == WINDOW_EDITFIELD)
    __AppSndPlayEffectSound(kDialogTouchStartSound, nullptr, nullptr, TRUE);
  else
    T->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsDialog::ItemTouchPressedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pWindow")) return TRUE;
  if (event.touch.bMoved != 0 || T == this || !T->GetEnable()) return TRUE;
  if (T->GetHandle() == m_hWinScroll) {
    pgManager->SetFocusChangeFlag(FALSE);
    return TRUE;
  }
  if (m_bScrollUpDown != -1) return TRUE;
  VEZU::CWmWindow* cur = DlgNavWin(m_hWinCurrentFocus);
  if (cur == nullptr || GetItemIndex(cur) == -1) return TRUE;
  VEZU::CWmWindow* pMain = DlgNavWin(pgManager->GetMainWindowHandle(T->GetHandle()));
  if (pMain != nullptr && pMain->GetCurrentFocusedWindow() == T->GetHandle()) {
    T->CallNextListener(pState, event);
  } else {
    SetFocusItemWindow(cur);
    pgManager->_DrawWindow(GetHandle(), TRUE, __FILE__, __LINE__);
    pgManager->ShowScreenRectArea(this);
    const HWIN hT = T->GetHandle();
    if (!pgManager->VerifyWindowInstance(hT)) {
      _SysSaveAssertMsg("hWinDialog = %d\n", GetHandle());
      REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWinTouched)");
      return FALSE;
    }
    const HWIN hDialog = GetHandle();
    T->CallNextListener(pState, event);
    if (pgManager->IsWindowValid(hDialog) && pgManager->IsWindowValid(hT)) {
      VEZU::CWmWindow* c = DlgNavWin(m_hWinCurrentFocus);
      pgManager->NotifyWindow(hDialog, hT, DIALOG_NOTIFY_ITEM_FOCUSED,
                              (ULONG)(c != nullptr ? GetItemIndex(c) : -1), 0, nullptr);
    } else {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialog::ItemTouchPressedProc :Cannot send DIALOG_NOTIFY_ITEM_SELECTED "
                     "notify\n");
      return TRUE;
    }
  }
  pgManager->SetFocusChangeFlag(FALSE);
  return TRUE;
}

BOOL CWsDialog::ItemTouchReleasedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* cur = DlgNavWin(m_hWinCurrentFocus);
  if (cur == nullptr) return FALSE;
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (T == nullptr) return FALSE;
  wsdialognav::Focus(cur);
  const BOOL onScroll = T->GetHandle() == m_hWinScroll;
  if (!onScroll) {
    if (GetItemIndex(T) == -1) return T->CallNextListener(pState, event);
    VEZU::CWmWindow* item = GetParentItemWindow(GetItemIndex(T));
    if (item == nullptr) return TRUE;
    if (item != T) {
      SetFocusItemWindow(T);
      wsdialognav::Focus(T);
    }
  }
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll)) m_iInitScrollPos = 0;
  m_bIgnoreFlick = FALSE;
  if (event.touch.bFlick != 0)
    m_bScrollUpDown = std::abs(event.touch.rectX - event.touch.startX) <
                      std::abs(event.touch.rectY - event.touch.startY);
  if (event.touch.bFlick != 0 && m_bScrollUpDown == TRUE) {
    cur = DlgNavWin(m_hWinCurrentFocus);
    if (cur != nullptr && cur->GetEnable()) CallFocusedHandler(m_hWinCurrentFocus, TRUE);
    m_bScrollUpDown = -1;
    ShowDialog();
    return TRUE;
  }
  ShowDialog();
  m_bScrollUpDown = -1;
  if (!T->GetEnable()) return TRUE;
  const HWIN hDialog = GetHandle();
  const int index = onScroll ? -1 : GetItemIndex(T);
  T->CallNextListener(pState, event);
  if (!pgManager->IsWindowValid(hDialog)) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialog::ItemTouchReleasedProc :Cannot send DIALOG_NOTIFY_ITEM_SELECTED "
                   "notify\n");
    return TRUE;
  }
  if (!REQUIRE_TEXT(pgManager->IsWindowValid(m_hWinCurrentFocus),
                    "pgManager->VerifyWindowInstance(m_hWinCurrentFocus)"))
    return TRUE;
  pgManager->NotifyWindow(hDialog, m_hWinCurrentFocus, DIALOG_NOTIFY_ITEM_SELECTED, (ULONG)index, 0,
                          nullptr);
  return TRUE;
}

BOOL CWsDialog::ItemTouchFocusInProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (T == nullptr) return TRUE;
  SysDebugPrintf(WS_CODE_INFO | 4, "CWsDialog::ItemTouchFocusInProc(%d)\n", T->GetHandle());
  VEZU::CWmWindow* w = T->GetHandle() == m_hWinScroll ? this : T;
  if (GetItemIndex(w) != -1)
    T->CallNextListener(pState, event);
  else
    SysDebugPrintf(WS_CODE_INFO | 4, "CWsDialog::ItemTouchFocusInProc(%d)-%s(%d)\n", T->GetHandle(),
                   T->GetWindowTypeName(), GetItemIndex(w));
  return TRUE;
}

BOOL CWsDialog::ItemTouchFocusOutProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (T != nullptr) T->CallNextListener(pState, event);
  return TRUE;
}

BOOL CWsDialog::ItemTouchFlickedProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (T == nullptr || T == this) return TRUE;
  const BOOL onScroll = T->GetHandle() == m_hWinScroll;
  if (!onScroll && GetItemIndex(T) == -1) return TRUE;
  if (m_hWinScroll != -1 && pgManager->IsWindowValid(m_hWinScroll)) {
    wsdialognav::Focus(onScroll ? DlgNavWin(m_hWinCurrentFocus) : T);
    T->CallNextListener(pState, event);
    RedrawDialog();
    ShowDialog();
    m_iInitScrollPos = 0;
  } else {
    T->CallNextListener(pState, event);
  }
  m_iLastScrollPos = -1;
  m_bIgnoreFlick = FALSE;
  return TRUE;
}

// ---- Flick and hold (page slide)
// ------------------------------------------------------------------

BOOL CWsDialog::ItemTouchFlickHeldProc(WmState* pState, const WmEvent& event) {
  VEZU::CWmWindow* T = DlgNavWin(event.touch.hDestWindow);
  if (!ASSERT_TEXT(T != nullptr, "pWindow")) return TRUE;
  m_bTouchFlickHeld = TRUE;
  const int dy = event.touch.rectY - event.touch.startY;
  if (std::abs(event.touch.rectX - event.touch.startX) >= std::abs(dy)) {
    T->CallNextListener(pState, event);
    return TRUE;
  }
  VEZU::CWmWindow* first = DlgNavWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgNavWin(m_hWinLastItem);
  if (first == nullptr || last == nullptr) return TRUE;
  if (std::abs(first->GetWindowRect().y) + last->GetWindowRect().y + last->GetWindowRect().h <=
      GetWindowRect().h)
    return TRUE;
  if (m_bTouchFlickedTimer == -1) {
    char name[32];
    snprintf(name, sizeof(name), "Dialog_%d", GetHandle());
    m_bTouchFlickedTimer = WmCreateTimer(name);
    if (m_bTouchFlickedTimer == -1) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialog::ItemTouchFlickHeldProc : Slide Timer creation is failed.\n");
      return FALSE;
    }
  }
  if (dy < -10)
    m_flickDirection = DIALOG_FLICK_UP;
  else if (dy > 10)
    m_flickDirection = DIALOG_FLICK_DOWN;
  if (!WmStartTimer(m_bTouchFlickedTimer, DIALOG_FLICK_SLIDE_PERIOD_MS,
                    &CWsDialog::TouchFlickHeldTimerCallback, (ULONG)GetHandle())) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsDialog::ItemTouchFlickHeldProc : Slide Timer start is failed.\n");
    WmDeleteTimer(m_bTouchFlickedTimer);
    m_bTouchFlickedTimer = -1;
    return FALSE;
  }
  return TRUE;
}

void CWsDialog::TouchFlickHeldTimerCallback(HTimer hTimer, ULONG hDialog) {
  (void)hTimer;
  VEZU::CWmWindow* w = DlgNavWin((HWIN)hDialog);
  if (w == nullptr || w->GetWindowType() != WINDOW_DIALOG) return;
  CWsDialog* d = static_cast<CWsDialog*>(w);
  if (!ASSERT_TEXT(d != nullptr, "pDialogWin")) return;
  d->TouchFlickHeldTick();
}

// A page of the slide in 20-pixel frames (no GC: the tick ends, the
// timer is not started again).
BOOL CWsDialog::SlidePage(int scrollH) {
  return wsdialognav::SlidePage(
      this, scrollH, WsGetShape(this, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN), m_hWinScroll,
      "CWsDialog::TouchFlickHeldTimerCallback : Window GC creation is failed!\n", [&] {
        SetScrollHeight(scrollH);
        RedrawDialog();
      });
}

// One page of the slide: the view moves by a page in the flick's direction
// (wrapping at the ends), sliding in frame by frame, and the focus goes to
// an enabled item in view.
void CWsDialog::TouchFlickHeldTick() {
  VEZU::CWmWindow* first = DlgNavWin(m_hWinFirstItem);
  VEZU::CWmWindow* last = DlgNavWin(m_hWinLastItem);
  VEZU::CWmWindow* cur = DlgNavWin(m_hWinCurrentFocus);
  if (first == nullptr || last == nullptr || cur == nullptr) return;
  const int H = GetWindowRect().h, C = GetClientRect().h;
  auto usable = [](VEZU::CWmWindow* x) {
    return x->GetEnable() && x->GetWindowVisibility() != WINDOW_STATE_HIDE;
  };
  VEZU::CWmWindow* newFocus = nullptr;
  if (m_flickDirection == DIALOG_FLICK_UP) {
    if (first->GetWindowRect().y < 0) {
      int S = 0;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetPrevFocusOrder(x)) {
        const int top = x->GetWindowRect().y;
        if (top < 0 && -top < H) S = top;
        if (-top >= H) break;
      }
      if (S == 0) S = first->GetWindowRect().y > -H ? first->GetWindowRect().y : -H;
      if (!SlidePage(S)) return;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetPrevFocusOrder(x))
        if (usable(x) && x->GetWindowRect().y >= 0 && x->GetWindowRect().y < H) newFocus = x;
    } else {
      SetScrollHeight(last->GetWindowRect().y + last->GetWindowRect().h - C);
      ShowDialog();
      m_hWinCurrentFocus = last->GetHandle();
      for (newFocus = last; newFocus != nullptr && !usable(newFocus);)
        newFocus = GetPrevFocusOrder(newFocus);
    }
  } else {
    if (last->GetWindowRect().y + last->GetWindowRect().h > C) {
      int S = 0;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetNextFocusOrder(x)) {
        const int b = x->GetWindowRect().y + x->GetWindowRect().h;
        if (b <= C) continue;
        if (S + x->GetWindowRect().h >= H) break;
        S += x->GetWindowRect().h;
      }
      const int room = last->GetWindowRect().y + last->GetWindowRect().h - C;
      if (S == 0 || S > room) S = room < H ? room : H;
      if (!SlidePage(S)) return;
      for (VEZU::CWmWindow* x = cur; x != nullptr; x = GetNextFocusOrder(x))
        if (usable(x) && x->GetWindowRect().y + x->GetWindowRect().h <= C &&
            x->GetWindowRect().y >= 0)
          newFocus = x;
    } else {
      SetScrollHeight(first->GetWindowRect().y);
      ShowDialog();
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
    ShowDialog();
  } else {
    ShowDialog();
  }
  if (pgManager->IsTouchScreen() && OemPointPadIsPressed()) {
    if (!WmStartTimer(m_bTouchFlickedTimer, DIALOG_FLICK_SLIDE_PERIOD_MS,
                      &CWsDialog::TouchFlickHeldTimerCallback, (ULONG)GetHandle())) {
      SysDebugPrintf(WS_CODE_INFO,
                     "CWsDialog::TouchFlickHeldTimerCallback  : Slide Timer start is failed.\n");
      WmDeleteTimer(m_bTouchFlickedTimer);
      m_bTouchFlickedTimer = -1;
    }
  }
}
