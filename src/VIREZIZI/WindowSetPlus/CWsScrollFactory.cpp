// The scroll bar factory (CWsScrollFactory.h).
//
// Relies on the scroll bar, the widget conventions, the window manager core
// and the resource manager's forms.
#include "CWsScrollFactory.h"

#include "RsrcForm.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

CWsScrollControl* CWsScrollFactory::Create(HWIN hWinParent, int scrollStyle, int x, int y, int w,
                                           int h, WsListenerVector* pWinListeners) {
  if (!pWindowManager->VerifyWindowInstance(hWinParent)) {
    _SysSaveAssertMsg("hWinParent = %d\n", hWinParent);
    REQUIRE_TEXT(FALSE, "__WsVerifyWindow(hWinParent)");
    return nullptr;
  }
  const WmRect rect = {x, y, w, h};
  CWsScrollControl* p =
      new CWsScrollControl(CWmLibGetScreen(hWinParent), hWinParent, scrollStyle, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != CWsScrollControl::E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p),
           static_cast<VEZU::CWmKeyListener*>(p)},
          pWinListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsScrollControl* CWsScrollFactory::CreateInForm(HWIN hWinParent, int scrollStyle, INT32 did,
                                                 INT32 form, INT32 item,
                                                 WsListenerVector* pWinListeners) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  CWsScrollControl* p =
      Create(hWinParent, scrollStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
  if (p == nullptr) return nullptr;
  RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}
