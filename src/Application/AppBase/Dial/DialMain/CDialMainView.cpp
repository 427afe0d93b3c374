// The dialler's main screen (CDialMainView.h).
//
// Relies on the pad frame, the touch keypad, the quick search, the key
// commands, the widgets' main window, the application manager, the event
// manager and the resource tables.
#include "CDialMainView.h"

#include <cstring>

#include "CDialPadKeyCommand.h"
#include "CDialPadView.h"
#include "CDialQuickSearchFrame.h"
#include "CDialTouchKeypad.h"
#include "CDialUtil.h"
#include "DialRsrc.h"
#include "DialWm.h"
#include "DllMgr.h"
#include "WsMainCIF.h"
#include "appmgr/AppMgr.h"

// ---- View -----------------------------------------------------------------------------------

CDialMainView::CDialMainView()
    : m_pController(nullptr), m_pCDialPadView(nullptr), m_pCDialTouchKeypad(nullptr) {}

CDialMainView::~CDialMainView() {
  AmResetKeyMapping(VK_HP_RIGHTEASY);
  AmResetKeyMapping(VK_HP_BUTTON3);
  delete m_pCDialPadView;
  m_pCDialPadView = nullptr;
  delete m_pCDialTouchKeypad;
  m_pCDialTouchKeypad = nullptr;
  CDialQuickSearchFrame::Destroy();
  DestroyWnd();
}

void CDialMainView::SetMainView(CDialMainModel* pModel, CDialMainController* pController) {
  SetModel(pModel);
  m_pController = pController;
}

BOOL CDialMainView::CreateMainWindow() {
  if (GetWndHandle() != -1) {
    SysDebugPrintf(DIAL_DBG, "CDialMainView::CreateMainWindow: the window exists\n");
    return TRUE;
  }
  if (!AmAddMainAppToAppList(AID_DIAL, WmGetEventHandlerByName(DIAL_EH_NAME), nullptr,
                             DIAL_APP_LIST_VALUE))
    return FALSE;
  const INT32 style = CDialUtil::IsFlashDialView()
                          ? RsrcInt32GetItem(DIAL_RSRC_APP, RINT_DIAL_MAIN_FLASH_STYLE)
                          : RsrcInt32GetItem(DIAL_RSRC_APP, RINT_DIAL_MAIN_STYLE);
  WmEventMapEntry* map = m_pController != nullptr ? m_pController->GetEventMap() : nullptr;
  const HWIN hWin = WsCreateMainForm(DIAL_RSRC_APP, FORM_DIAL_MAIN, 0, style, 0, map);
  if (hWin == -1) {
    SysDebugPrintf(DIAL_DBG, "CDialMainView::CreateWnd: WsCreatePopup failed!\n");
    return FALSE;
  }
  SetWndHandle(hWin);
  if (m_pController != nullptr) m_pController->BindWindow(hWin);
  WsSetMainDisplayDirection(hWin, MAIN_DISPLAY_DIRECTION_QWERTY);
  dialwm::SetFocusWindow(hWin);
  return TRUE;
}

void CDialMainView::CreateDialView() {
  if (m_pCDialPadView == nullptr) m_pCDialPadView = new CDialPadView();
  if (m_pCDialPadView != nullptr) {
    CDialQuickSearchFrame::Instance()->SetSearchConnectMainController(m_pController);
    m_pCDialPadView->CreatePad(GetWndHandle());
  }
  if (m_pCDialTouchKeypad == nullptr) m_pCDialTouchKeypad = new CDialTouchKeypad();
  if (m_pCDialTouchKeypad != nullptr) {
    m_pCDialTouchKeypad->SetConnectMainController(m_pController);
    if (dialwm::IsWindowValid(GetWndHandle())) m_pCDialTouchKeypad->CreateKeypad(GetWndHandle());
  }
}

void CDialMainView::ShowMainView() {
  if (m_pCDialTouchKeypad != nullptr) m_pCDialTouchKeypad->ClearSelectedIcons(0);
}

void CDialMainView::ShowMainFirst() {
  if (m_pCDialPadView != nullptr) m_pCDialPadView->ShowDialPadFirst();
}

// ---- Controller -------------------------------------------------------------------------------

CDialMainController::CDialMainController() {
  MapEvent(EV_SHOW, &CDialMainController::OnWinShow);
  MapEvent(EV_DRAW, &CDialMainController::OnWinDraw);
  MapEvent(EV_ROTATE, &CDialMainController::OnWinRotate);
  MapEvent(EV_FOCUS, &CDialMainController::OnWinFocus);
  MapEvent(EV_HIDE, &CDialMainController::OnWinHide);
  MapEvent(EV_NOTIFY, &CDialMainController::OnWinNotify);
  MapEvent(EV_KEY_PRESSED, &CDialMainController::OnWinKeyPressed);
  MapEvent(EV_KEY_LONGPRESSED, &CDialMainController::OnWinKeyLongPressed);
  MapEvent(EV_KEY_RELEASED, &CDialMainController::OnWinKeyReleased);
  MapEvent(EV_TOUCH_PRESSED, &CDialMainController::OnWinTouchPressed);
  MapEvent(EV_TOUCH_DB_PRESSED, &CDialMainController::OnWinTouchDBPressed);
  MapEvent(EV_TOUCH_LONGPRESSED, &CDialMainController::OnWinTouchLongPressed);
  MapEvent(EV_TOUCH_FLICK, &CDialMainController::OnWinTouchFlick);
  MapEvent(EV_TOUCH_RELEASED, &CDialMainController::OnWinTouchReleased);
  MapEvent(EV_TOUCH_MOVE, &CDialMainController::OnWinTouchMove);
}

CDialMainController::~CDialMainController() { CDialPadKeyCommand::Destroy(); }

CDialPadView* CDialMainController::PadView() const {
  const CDialMainView* v = static_cast<const CDialMainView*>(GetView());
  return v != nullptr ? v->GetDiaPadView() : nullptr;
}

BOOL CDialMainController::KeyCommand(WmEvent* pEvent) {
  CDialPadKeyCommand* cmd = CDialPadKeyCommand::Instance();
  return cmd != nullptr ? cmd->OnKeyCommand(PadView(), pEvent) : FALSE;
}

BOOL CDialMainController::OnWinKeyPressed(WmEvent* pEvent) {
  if (KeyCommand(pEvent)) return TRUE;
  return dialwm::CallNextKeyPressedHandler(GetStateRecord(), pEvent);
}

BOOL CDialMainController::OnWinKeyLongPressed(WmEvent* pEvent) {
  if (KeyCommand(pEvent)) return TRUE;
  return dialwm::CallNextKeyLongPressedHandler(GetStateRecord(), pEvent);
}

BOOL CDialMainController::OnWinKeyReleased(WmEvent* pEvent) {
  if (KeyCommand(pEvent)) return TRUE;
  return dialwm::CallNextKeyReleasedHandler(GetStateRecord(), pEvent);
}

BOOL CDialMainController::OnWinShow(WmEvent* pEvent) {
  CDialMainView* v = static_cast<CDialMainView*>(GetView());
  if (v != nullptr) v->ShowMainView();
  return dialwm::CallNextShowHandler(GetStateRecord(), pEvent);
}

BOOL CDialMainController::OnWinDraw(WmEvent* pEvent) {
  return dialwm::CallNextDrawHandler(GetStateRecord(), pEvent);
}

BOOL CDialMainController::OnWinRotate(WmEvent* pEvent) {
  const BOOL r = dialwm::CallNextRotateHandler(GetStateRecord(), pEvent);
  if (DialIsLandscape())
    AmResetKeyMapping(VK_HP_BUTTON3);
  else
    AmSetKeyMapping(VK_HP_BUTTON3, VK_HP_CLEAR);
  return r;
}

BOOL CDialMainController::OnWinFocus(WmEvent* pEvent) {
  CDialPadKeyCommand* cmd = CDialPadKeyCommand::Instance();
  return cmd != nullptr ? cmd->OnFocusCommand(PadView(), pEvent) : FALSE;
}

BOOL CDialMainController::OnWinHide(WmEvent* pEvent) {
  const BOOL r = dialwm::CallNextHideHandler(GetStateRecord(), pEvent);
  AmResetKeyMapping(VK_HP_BUTTON3);
  return r;
}

BOOL CDialMainController::OnWinNotify(WmEvent* pEvent) {
  if (pEvent->notify.nType == DIAL_NOTIFY_KEYPAD_KEY) {
    // The keypad widget's key: the dialler takes it as the hardware key.
    WmEvent key;
    std::memset(&key, 0, sizeof key);
    key.key.type = EV_KEY_PRESSED;
    key.key.hDestEventHandler = WmGetEventHandlerByName(DIAL_EH_NAME);
    key.key.hDestWindow = -1;
    key.key.keyCode = (UINT16)pEvent->notify.param1;
    WmSendEvent(&key);
    return TRUE;
  }
  CDialPadKeyCommand* cmd = CDialPadKeyCommand::Instance();
  if (cmd != nullptr && cmd->OnNotifyCommand(PadView(), pEvent)) return TRUE;
  return dialwm::CallNextNotifyHandler(GetStateRecord(), pEvent);
}

// Touches are the pad windows' and the keypad's.
BOOL CDialMainController::OnWinTouchPressed(WmEvent*) { return TRUE; }
BOOL CDialMainController::OnWinTouchDBPressed(WmEvent*) { return TRUE; }
BOOL CDialMainController::OnWinTouchLongPressed(WmEvent*) { return TRUE; }
BOOL CDialMainController::OnWinTouchFlick(WmEvent*) { return TRUE; }
BOOL CDialMainController::OnWinTouchReleased(WmEvent*) { return TRUE; }
BOOL CDialMainController::OnWinTouchMove(WmEvent*) { return TRUE; }

void CDialMainController::OnSetDialString(const char* pszNumber) {
  CDialPadKeyCommand* cmd = CDialPadKeyCommand::Instance();
  if (cmd != nullptr) cmd->OnSetString(PadView(), pszNumber != nullptr ? pszNumber : "");
}

BOOL CDialMainController::InvokeKeyEvent(WmEvent* pEvent) { return KeyCommand(pEvent); }

BOOL CDialMainController::__OnActionByKeyEvent(WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  switch (pEvent->key.keyCode) {
    case VK_HP_RIGHTEASY:
      DllExit(DID_DIAL);
      return TRUE;
    case VK_HP_BUTTON1:
    case VK_HP_BUTTON2:
    case VK_HP_BUTTON3:
    case VK_HP_BUTTON4:
      return TRUE;
    default:
      return FALSE;
  }
}
