// The scroll bar factory (CWsScrollFactory.h).
//
// Relies on the scroll bar, the widget conventions, the window manager core
// and the resource manager's forms.
#include "CWsScrollFactory.h"

#include "RsrcForm.h"
#include "WsWidgetFactory.h"

namespace {
// Builds scroll bar windows and hands back either a complete bar or null. CreateInForm takes its
// rectangle from a layout form item and passes it through Create, so both ways share the same
// checks and cleanup. Create verifies the parent, constructs the bar and attaches the listeners; a
// failure after construction discards the bar.
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();
}  // namespace

CWsScrollControl* CWsScrollFactory::Create(HWIN hWinParent, int scrollStyle, int x, int y, int w,
                                           int h, WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsScrollControl* p =
      new CWsScrollControl(CWmLibGetScreen(hWinParent), hWinParent, scrollStyle, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // The error code is tested first and || stops at the first true operand, so a bar that failed to
  // construct never gets listeners.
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
  return CWsWidgetFactory<CWsScrollControl, WINDOW_SCROLL>::CreateInForm(
      hWinParent, did, form, item, nullptr, [&](const WmRect& rect) {
        return Create(hWinParent, scrollStyle, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}
