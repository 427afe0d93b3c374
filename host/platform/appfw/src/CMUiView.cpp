// The framework's views with boxes (CMUi.h): the view with its event
// controller and show state, and the main view that keeps one message box
// and one confirm box of the widget set on its main window.
//
// Relies on the window core (through CMUiWm.h) and the widget set's
// message box.
#include "CMUiWm.h"
#include "WsMessageBoxCIF.h"
#include "appfw/CMUi.h"

namespace {

// The main views alive now; a controller that goes is dropped from each.
CMUiMainView* g_mainViews[CM_MAIN_VIEW_MAX];

BOOL IsLive(HWIN h) { return cmwm::IsWindowValid(h); }

}  // namespace

// ---- Event controller -------------------------------------------------------------------------

CMUiEventController::~CMUiEventController() {
  CMUiMainView::ForgetCallback(static_cast<CMUiMessageBoxCallback*>(this));
  CMUiMainView::ForgetCallback(static_cast<CMUiConfirmBoxCallback*>(this));
}

// ---- View ---------------------------------------------------------------------------------------

CMUiView::~CMUiView() {
  delete m_pEventController;
  m_pEventController = nullptr;
}

BOOL CMUiView::Create(CMUiWnd* pParent, CMUiMvcModel* pModel, CMAppController* pAppController) {
  if (!CMUiMvcView::Create(pParent, pModel, pAppController)) return FALSE;
  if (m_pEventController != nullptr) return TRUE;
  m_pEventController = CreateEventController();
  if (m_pEventController != nullptr) {
    m_pEventController->Create(this);
    m_pEventController->SetModel(pModel);
  }
  return TRUE;
}

void CMUiView::Update(int) {}

CMUiMainView* CMUiView::GetMainView() {
  for (CMUiWnd* w = this; w != nullptr; w = w->GetParentWnd()) {
    CMUiMainView* main = dynamic_cast<CMUiMainView*>(w);
    if (main != nullptr) return main;
  }
  return nullptr;
}

HWIN CMUiView::MessageBox(WsMessageBoxIconStyle style, MCHAR* title, MCHAR* text, int flag) {
  return MessageBox(
      style, title, text,
      m_pEventController != nullptr ? m_pEventController->GetMessageBoxCallback() : nullptr, flag);
}

HWIN CMUiView::MessageBox(WsMessageBoxIconStyle style, MCHAR* title, MCHAR* text,
                          CMUiMessageBoxCallback* pCallback, int flag) {
  CMUiMainView* main = GetMainView();
  if (main == nullptr) {
    SysDebugPrintf(CM_DBG, "CMUiView::MessageBox: the view has no main view\n");
    return -1;
  }
  return main->MessageBox(style, title, text, pCallback, flag);
}

HWIN CMUiView::ConfirmBox(WsMessageBoxIconStyle style, MCHAR* t1, MCHAR* t4) {
  return ConfirmBox(style, t1, nullptr, nullptr, t4);
}

HWIN CMUiView::ConfirmBox(WsMessageBoxIconStyle style, MCHAR* t1, MCHAR* t2, MCHAR* t3, MCHAR* t4) {
  return ConfirmBox(
      style, t1, t2, t3, t4,
      m_pEventController != nullptr ? m_pEventController->GetConfirmBoxCallback() : nullptr);
}

HWIN CMUiView::ConfirmBox(WsMessageBoxIconStyle style, MCHAR* t1, MCHAR* t2, MCHAR* t3, MCHAR* t4,
                          CMUiConfirmBoxCallback* pCallback) {
  CMUiMainView* main = GetMainView();
  if (main == nullptr) {
    SysDebugPrintf(CM_DBG, "CMUiView::ConfirmBox: the view has no main view\n");
    return -1;
  }
  return main->ConfirmBox(style, t1, t2, t3, t4, pCallback);
}

BOOL CMUiView::DestroyMessageBox() {
  CMUiMainView* main = GetMainView();
  return main != nullptr ? main->DestroyMessageBox() : FALSE;
}

BOOL CMUiView::DestroyConfirmBox() {
  CMUiMainView* main = GetMainView();
  return main != nullptr ? main->DestroyConfirmBox() : FALSE;
}

BOOL CMUiView::OpenMenu() { return FALSE; }
BOOL CMUiView::CloseMenu() { return FALSE; }
CMUiEventController* CMUiView::CreateEventController() { return nullptr; }

// ---- Main view
// ------------------------------------------------------------------------------------

CMUiMainView::BoxListener::BoxListener(CMUiMainView* pOwner) : m_pOwner(pOwner) {
  MapEvent(EV_NOTIFY, &BoxListener::OnBoxNotify);
}

BOOL CMUiMainView::BoxListener::OnBoxNotify(WmEvent* pEvent) {
  return m_pOwner->OnBoxNotify(pEvent);
}

CMUiMainView::CMUiMainView()
    : m_listener(this),
      m_hMsgBox(-1),
      m_pMsgCallback(nullptr),
      m_hConfirmBox(-1),
      m_pConfirmCallback(nullptr) {
  for (CMUiMainView*& slot : g_mainViews) {
    if (slot != nullptr) continue;
    slot = this;
    return;
  }
  // Without a slot the view still works; only a callback that goes while
  // its box is open is not dropped.
  SysDebugPrintf(CM_DBG, "CMUiMainView: %d main views exist already\n", CM_MAIN_VIEW_MAX);
}

CMUiMainView::~CMUiMainView() {
  m_pMsgCallback = nullptr;
  m_pConfirmCallback = nullptr;
  CloseMessageBox(FALSE);
  CloseConfirmBox();
  for (CMUiMainView*& slot : g_mainViews)
    if (slot == this) slot = nullptr;
}

void CMUiMainView::ForgetCallback(const void* pCallback) {
  for (CMUiMainView* v : g_mainViews) {
    if (v == nullptr) continue;
    if (static_cast<const void*>(v->m_pMsgCallback) == pCallback) v->m_pMsgCallback = nullptr;
    if (static_cast<const void*>(v->m_pConfirmCallback) == pCallback)
      v->m_pConfirmCallback = nullptr;
  }
}

HWIN CMUiMainView::OpenBox(HWIN hBox) {
  if (hBox == -1) return -1;
  m_listener.BindWindow(hBox);
  cmwm::SetFocusWindow(hBox);
  cmwm::DrawWindow(hBox, TRUE);
  cmwm::ShowWindow(hBox);
  return hBox;
}

HWIN CMUiMainView::MessageBox(WsMessageBoxIconStyle style, MCHAR* title, MCHAR* text,
                              CMUiMessageBoxCallback* pCallback, int flag) {
  if (!IsLive(GetWndHandle())) {
    SysDebugPrintf(CM_DBG, "CMUiMainView::MessageBox: no main window\n");
    return -1;
  }
  CloseMessageBox(TRUE);
  const HWIN h = WsCreateMessageBox(
      GetWndHandle(), flag != 0 ? MESSAGEBOX_STYLE_OK : MESSAGEBOX_STYLE_NONE, style,
      flag != 0 ? 0 : CM_MESSAGEBOX_TIMEOUT_MS, title, text, m_listener.GetEventMap());
  if (h == -1) {
    SysDebugPrintf(CM_DBG, "CMUiMainView::MessageBox: WsCreateMessageBox() failed\n");
    return -1;
  }
  m_hMsgBox = h;
  m_pMsgCallback = pCallback;
  return OpenBox(h);
}

HWIN CMUiMainView::ConfirmBox(WsMessageBoxIconStyle style, MCHAR* t1, MCHAR* t2, MCHAR* t3,
                              MCHAR* t4, CMUiConfirmBoxCallback* pCallback) {
  if (!IsLive(GetWndHandle())) {
    SysDebugPrintf(CM_DBG, "CMUiMainView::ConfirmBox: no main window\n");
    return -1;
  }
  CloseConfirmBox();
  // The box's buttons are left, middle, right: the second text goes right
  // so that a two-choice box reads as the widget set's own yes / no box.
  const HWIN h = _WsCreateMessageBoxEx(GetWndHandle(), style, 0, nullptr, t4, t1, t3, t2,
                                       m_listener.GetEventMap());
  if (h == -1) {
    SysDebugPrintf(CM_DBG, "CMUiMainView::ConfirmBox: _WsCreateMessageBoxEx() failed\n");
    return -1;
  }
  m_hConfirmBox = h;
  m_pConfirmCallback = pCallback;
  return OpenBox(h);
}

BOOL CMUiMainView::CloseMessageBox(BOOL tell) {
  const HWIN h = m_hMsgBox;
  if (h == -1) return FALSE;
  CMUiMessageBoxCallback* cb = m_pMsgCallback;
  m_hMsgBox = -1;
  m_pMsgCallback = nullptr;
  if (cmwm::IsWindowValid(h)) cmwm::DestroyWindow(h);
  if (tell && cb != nullptr) cb->OnMessageBoxDestroy();
  return TRUE;
}

BOOL CMUiMainView::CloseConfirmBox() {
  const HWIN h = m_hConfirmBox;
  if (h == -1) return FALSE;
  m_hConfirmBox = -1;
  m_pConfirmCallback = nullptr;
  if (cmwm::IsWindowValid(h)) cmwm::DestroyWindow(h);
  return TRUE;
}

BOOL CMUiMainView::DestroyMessageBox() { return CloseMessageBox(TRUE); }
BOOL CMUiMainView::DestroyConfirmBox() { return CloseConfirmBox(); }

HWIN CMUiMainView::GetMessageBoxHandle() const { return IsLive(m_hMsgBox) ? m_hMsgBox : -1; }
HWIN CMUiMainView::GetConfirmBoxHandle() const {
  return IsLive(m_hConfirmBox) ? m_hConfirmBox : -1;
}

BOOL CMUiMainView::DestroyWnd() {
  CloseMessageBox(TRUE);
  CloseConfirmBox();
  return CMUiView::DestroyWnd();
}

BOOL CMUiMainView::OnBoxNotify(WmEvent* pEvent) {
  const HWIN h = pEvent->notify.hDestWindow;
  const UINT16 code = pEvent->notify.nType;
  if (code < MESSAGEBOX_NOTIFY_RIGHT || code > MESSAGEBOX_NOTIFY_TOUCH_BLOCKED) return FALSE;
  if (h == m_hMsgBox) {
    CloseMessageBox(TRUE);
    return TRUE;
  }
  if (h == m_hConfirmBox) {
    // A touch outside a box with buttons is no choice; the box stays.
    if (code == MESSAGEBOX_NOTIFY_TOUCH_BLOCKED) return TRUE;
    int action = CM_CONFIRM_CLOSED;
    if (code == MESSAGEBOX_NOTIFY_LEFT)
      action = CM_CONFIRM_FIRST;
    else if (code == MESSAGEBOX_NOTIFY_RIGHT)
      action = CM_CONFIRM_SECOND;
    else if (code == MESSAGEBOX_NOTIFY_MID)
      action = CM_CONFIRM_THIRD;
    CMUiConfirmBoxCallback* cb = m_pConfirmCallback;
    CloseConfirmBox();
    if (cb != nullptr) cb->OnConfirmBoxSelect(action);
    return TRUE;
  }
  return FALSE;
}
