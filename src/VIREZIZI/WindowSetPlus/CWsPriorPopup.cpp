// The priority popup (CWsPriorPopup.h): the per-screen table of
// priority-popup main windows, creation on a screen's priority main
// window, the hide event to the application it covers, and the closing
// that exposes the window below and removes the shared main window with
// the last popup of its screen.
//
// Relies on the popup, the main window, the rotation checks, the window
// core and the event manager.
#include "CWsPriorPopup.h"

#include "CWsMain.h"
#include "CWsRotate.h"
#include "EventMgr.h"

namespace {
[[maybe_unused]] VEZU::CWmWindowManager* const pWindowManager =
    VEZU::CWmWindowManager::GetInstance();

bool ScreenOk(int s) { return s >= SCREEN_0 && s < PRIOR_POPUP_SCREEN_COUNT; }
}  // namespace

__WsPriorPopupMgr_t CWsPriorPopup::m_priorPopupMgr = {
    {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};

BOOL CWsPriorPopupEventAdaptor::Expose(WmState* pState, const WmEvent& event) {
  return VEZU::CWmWindowEventAdaptor::Expose(pState, event);
}

// ---- The table ----------------------------------------------------------------------------
int CWsPriorPopup::InitPriorPopupMgr() {
  for (__SCREEN_FOR_POPUP& e : m_priorPopupMgr.screen) e = __SCREEN_FOR_POPUP{-1, 0};
  return PRIOR_POPUP_SCREEN_COUNT;
}

int CWsPriorPopup::ReleasePriorPopupMgr() { return InitPriorPopupMgr(); }

HWIN CWsPriorPopup::GetPriorPopupMain(int iScreen) {
  return ScreenOk(iScreen) ? m_priorPopupMgr.screen[iScreen].hWinPopupMain : -1;
}

void CWsPriorPopup::SetPriorPopupMain(int iScreen, HWIN hWin) {
  if (ScreenOk(iScreen)) m_priorPopupMgr.screen[iScreen].hWinPopupMain = hWin;
}

int CWsPriorPopup::GetPriorPopupCount(int iScreen) {
  return ScreenOk(iScreen) ? m_priorPopupMgr.screen[iScreen].cntRef : 0;
}

int CWsPriorPopup::SetPriorPopupCount(int iScreen, int bAddSub) {
  if (!ScreenOk(iScreen)) return 0;
  int& n = m_priorPopupMgr.screen[iScreen].cntRef;
  if (bAddSub == 1)
    ++n;
  else if (n > 0)
    --n;
  return n;
}

HWIN CWsPriorPopup::GetOrCreateMain(int iScreen) {
  if (!ScreenOk(iScreen)) return -1;
  const HWIN h = GetPriorPopupMain(iScreen);
  if (h != -1) return h;
  // The new main window registers itself in the table (SetPriorPopupMain)
  // and traces its creation.
  return CWsMain::CreateMainForPopup((WmScreen)iScreen);
}

// ---- Creation -----------------------------------------------------------------------------
CWsPriorPopup* CWsPriorPopup::CreatePriorByScreen(WmScreen screen, INT32 style, int rectX,
                                                  int rectY, int rectW, int rectH,
                                                  WsListenerVector* pWinListeners) {
  if (!REQUIRE_TEXT(!(rectW < 0 || rectH < 0), "!( rectW < 0 || rectH < 0 )")) return nullptr;
  if (!REQUIRE_TEXT((style & POPUP_STYLE_BUTTON_MASK) != 0,
                    "(style & POPUP_STYLE_BUTTON_NONE || style & POPUP_STYLE_BUTTON_ONE || style & "
                    "POPUP_STYLE_BUTTON_TWO || style & POPUP_STYLE_BUTTON_THREE || style & "
                    "POPUP_STYLE_BUTTON_FOUR )"))
    return nullptr;
  const BOOL bHadMain = pWindowManager->IsWindowValid(GetPriorPopupMain(screen));
  style |= POPUP_STYLE_PRIOR;
  if ((style & (POPUP_STYLE_NORMAL | POPUP_STYLE_TITLE_ICON | POPUP_STYLE_NORMAL_TITLE)) == 0)
    style |= POPUP_STYLE_NORMAL_TITLE;
  const WmRect rect = {rectX, rectY, rectW, rectH};
  CWsPriorPopup* p = new CWsPriorPopup(WINDOW_POPUP, screen, style, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() == VEZU::CWmObject::E_SUCCESS) {
    p->SetClassName("CWsPriorPopup");
    SysDebugPrintf(WS_CODE_INFO, "WsCreatePriorPopup: Try to set focus to %d\n", p->GetHandle());
    pWindowManager->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__);
    if (bHadMain) {
      const HWIN hMain = GetPriorPopupMain(screen);
      CWsMain* pPriorMain = CWsMain::GetMainWindow(hMain);
      if (!REQUIRE(pPriorMain)) {
        WsDiscardFailedWidget(p);
        return nullptr;
      }
      if (pPriorMain->GetWindowType() != WINDOW_MAIN) {
        _SysSaveAssertMsg("handle = %d \t type = %d\n", hMain, pPriorMain->GetWindowType());
        REQUIRE_TEXT(FALSE, "pPriorMain->GetWindowType() == WINDOW_MAIN");
        WsDiscardFailedWidget(p);
        return nullptr;
      }
      pWindowManager->MoveWindowToTop(hMain, WINDOWTREE_CREATE_ORDER);
      pPriorMain->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION);
    }
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmKeyListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
           static_cast<VEZU::CWmWindowListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsPriorPopup* CWsPriorPopup::CreatePrior(INT32 style, int rectX, int rectY, int rectW, int rectH,
                                          WsListenerVector* pWinListeners) {
  return CreatePriorByScreen(SCREEN_0, style, rectX, rectY, rectW, rectH, pWinListeners);
}

CWsPriorPopup* CWsPriorPopup::CreatePriorInFormByScreen(WmScreen screen, INT32 style, INT32 did,
                                                        INT32 form, INT32 item,
                                                        WsListenerVector* pWinListeners) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(-1, did, form, item, &rect);
  CWsPriorPopup* p =
      CreatePriorByScreen(screen, style, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  if (!REQUIRE_TEXT(p != nullptr, "pPopup != NULL")) return nullptr;
  RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

CWsPriorPopup* CWsPriorPopup::CreatePriorInForm(INT32 style, INT32 did, INT32 form, INT32 item,
                                                WsListenerVector* pWinListeners) {
  return CreatePriorInFormByScreen(SCREEN_0, style, did, form, item, pWinListeners);
}

void CWsPriorPopup::InitFields() {
  m_bFirstPriorPopup = FALSE;
  m_bSecondPriorPopup = FALSE;
  m_pPopupEvent = nullptr;
  m_iSendMainExpose = POPUP_EXPOSE_ASYNC;
}

CWsPriorPopup::CWsPriorPopup(INT32 windowType, WmScreen screen, INT32 style, const WmRect& rcWin)
    : CWsPopup(windowType, screen, GetOrCreateMain(screen), style, rcWin) {
  InitFields();
  if (GetErrorCode() != VEZU::CWmObject::E_SUCCESS) {
    // No popup came into being: a priority main window made for it alone
    // goes again, so the table matches the popups that exist.
    const HWIN hMain = GetPriorPopupMain(screen);
    if (GetPriorPopupCount(screen) == 0 && pWindowManager->IsWindowValid(hMain)) {
      WmManagerDestroyWindow(pWindowManager, hMain, TRUE, FALSE);
      SetPriorPopupMain(screen, -1);
    }
    return;
  }
  SetPriorPopupCount(screen, 1);
  SetSendExpose(POPUP_EXPOSE_ASYNC);
  SetPrior(TRUE);
  SetBorderType(1);
  SetFont(WsGetFont(this, WS_FONT_POPUP));
  SetBgColor(WsGetColor(this, WS_COLOR_POPUP_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_POPUP_FG));
  // The application in front learns that it is covered.
  CWsMain* pTop = CWsMain::GetTopmostVisibleMainWindowByZOrder(screen);
  if (pTop != nullptr) {
    WmEvent ev = {};
    ev.hide.type = EV_HIDE;
    ev.hide.id = 255;
    ev.hide.hDestEventHandler = pTop->VEZU::CWmWindow::GetEventHandler();
    ev.hide.hDestWindow = pTop->GetHandle();
    ev.hide.hSrcWindow = GetHandle();
    ev.hide.eType = 0;
    ev.hide.param1 = 0;
    WmSendEvent(&ev);
    SysDebugPrintf(WS_CODE_INFO, "initialize: send hide event.\n");
  }
}

CWsPriorPopup::CWsPriorPopup(INT32 windowType, WmScreen screen, HWIN hWinParent, INT32 style,
                             const WmRect& rcWin)
    : CWsPopup(windowType, screen, hWinParent, style, rcWin) {
  InitFields();
  if (GetErrorCode() == VEZU::CWmObject::E_SUCCESS)
    SysDebugPrintf(WS_CODE_INFO, "CWsPriorPopup::CWsPriorPopup : Create Normal Popup.\n");
}

// Closing, before the popup's own destructor (which sends no expose for a
// priority popup). Only a priority popup counts and exposes here; an
// ordinary one leaves the table and the exposes to the popup.
CWsPriorPopup::~CWsPriorPopup() {
  if (m_bPrior) {
    const WmScreen screen = GetDestinationScreen();
    const int count = SetPriorPopupCount(screen, 0);
    const HWIN hWin = GetHandle();
    if (count == 0) {
      const HWIN hMain = GetPriorPopupMain(screen);
      if (CWsMain* pMain = CWsMain::GetMainWindow(hMain)) pMain->SetMainExposeEvent(FALSE);
      pWindowManager->DetachWindowFromTree(hWin);
      if (pWindowManager->IsWindowValid(hMain))
        WmManagerDestroyWindow(pWindowManager, hMain, TRUE, FALSE);
      if (CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE)) {
        SendExposeToApp(pTop->GetHandle(), pTop->VEZU::CWmWindow::GetEventHandler(),
                        m_iSendMainExpose, 1);
      }
      SendExposeToWinSet(m_iSendMainExpose);
      SetPriorPopupMain(screen, -1);
    } else if (m_iSendExpose != POPUP_EXPOSE_NONE) {
      if (CWsMain* pTop = CWsMain::GetTopmostMainWindowByZOrder(screen, TRUE)) {
        SendExposeToApp(pTop->GetHandle(), pTop->VEZU::CWmWindow::GetEventHandler(), m_iSendExpose,
                        2);
        SendExposeToWinSet(m_iSendExpose);
        if (pTop->GetHandle() == GetPriorPopupMain(screen))
          CWsRotate::ValidateDisplayDirection(screen, FALSE);
      }
      SysDebugPrintf(WS_CODE_INFO,
                     "__WsPopupDestructor: send expose event. root window deleted.\n");
    }
  }
  delete m_pPopupEvent;
  m_pPopupEvent = nullptr;
}

BOOL CWsPriorPopup::SetPriorPopupMainExposeEvent(int mode) {
  m_iSendMainExpose = mode;
  SysDebugPrintf(WS_CODE_INFO, "WsSetPriorPopupMainExposeEvent(hWin :%d) : SendExposeMode = %d\n",
                 GetHandle(), mode);
  return TRUE;
}

void CWsPriorPopup::SetEventAdaptor(CWsPriorPopupEventAdaptor* pAdaptor) {
  if (m_pPopupEvent != pAdaptor) delete m_pPopupEvent;
  m_pPopupEvent = pAdaptor;
}
