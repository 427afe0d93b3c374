// The shared habits of the widget classes (WsWidget.h).
//
// Relies on the window manager core, the event manager (creation event),
// the resource manager's forms and the configuration tables.
#include "WsWidget.h"

#include <cstring>

#include "RsrcForm.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

BOOL WsVerifyParent(HWIN hWinParent) {
  if (pWindowManager->VerifyWindowInstance(hWinParent)) return TRUE;
  _SysSaveAssertMsg("hWinParent = %d\n", hWinParent);
  REQUIRE_TEXT(FALSE, "__WsVerifyWindow(hWinParent)");
  return FALSE;
}

BOOL WsCheckCreateRect(int w, int h) {
  return REQUIRE_TEXT(h > 0 && w > 0, "rectH > 0 && rectW > 0");
}

BOOL WsAttachListeners(VEZU::CWmWindow* pWindow, std::initializer_list<VEZU::CWmListener*> own,
                       WsListenerVector* pAppListeners) {
  for (VEZU::CWmListener* p : own)
    if (!pWindow->AddListener(p->GetType(), p)) return FALSE;
  if (pAppListeners != nullptr) pWindow->AddListeners(pAppListeners);
  return TRUE;
}

BOOL WsDeliverCreateEvent(VEZU::CWmWindow* pWindow) {
  WmEvent event;
  memset(&event, 0, sizeof(event));
  event.control.type = EV_CREATE;
  event.control.hDestEventHandler = pWindow->GetEventHandler();
  event.control.hDestWindow = pWindow->GetHandle();
  return pWindow->CallFirstListener(pWindowManager->GetCurrentState(), event);
}

BOOL WsConstructedAsWindow(VEZU::CWmWindow* pWindow) {
  if (pWindow->GetErrorCode() != VEZU::CWmWindow::E_SUCCESS) return FALSE;
  if (pWindowManager->IsWindowValid(pWindow->GetHandle())) return TRUE;
  SysDebugPrintf(WS_CODE_ERR, "%s: parent is no window\n", pWindow->GetClassName());
  return FALSE;
}

void WsDiscardFailedWidget(VEZU::CWmWindow* pWindow) {
  if (pWindow == nullptr) return;
  const HWIN hWin = pWindow->GetHandle();
  if (pWindowManager->IsWindowValid(hWin) && pWindowManager->GetWindow(hWin) == pWindow)
    WmManagerDestroyWindow(pWindowManager, hWin, TRUE, FALSE);
  else
    delete pWindow;
}

BOOL WsReloadLayout(VEZU::CWmWindow* pWindow) {
  WmRect rect;
  if (RsrcFormWindowGetRect(pWindow->GetHandle(), &rect) == 1) pWindow->SetWindowRect(rect);
  pWindow->AdjustAbsClientRect();
  return TRUE;
}

INT32 WsGetShape(const VEZU::CWmWindow* pWindow, INT32 id) {
  return pWindow->GetShapeConfig(id,
                                 CWsShapeConfig::GetGlobalShapeByWindow(id, pWindow->GetHandle()));
}
INT32 WsGetSubShape(const VEZU::CWmWindow* pWindow, INT32 id) {
  return pWindow->GetSubShapeConfig(id, CWsSubShapeConfig::GetGlobalMainLiteShape(id));
}
COLOR WsGetColor(const VEZU::CWmWindow* pWindow, INT32 id) {
  return (COLOR)pWindow->GetColorConfig(id, CWsColorConfig::GetWindowColor(id));
}
HFNT WsGetFont(const VEZU::CWmWindow* pWindow, INT32 id) {
  return (HFNT)pWindow->GetFontConfig(
      id, CWsFontConfig::GetGlobalFontByWindow(id, pWindow->GetHandle()));
}

void WsApplyBorder(VEZU::CWmWindow* pWindow) {
  const INT32 width =
      pWindow->GetBorderType() == 1 ? WsGetShape(pWindow, WS_SHAPE_WINDOW_BORDER_WIDTH) : 0;
  pWindow->SetLeftBorder(width);
  pWindow->SetRightBorder(width);
  pWindow->SetTopBorder(width);
  pWindow->SetBottomBorder(width);
}

void WsSetNoMemoryError() { SysSetLastError(WS_ERR_NO_MEMORY); }
