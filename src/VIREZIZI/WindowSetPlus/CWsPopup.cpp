// The popup widget's construction and its effect and expose flags
// (CWsPopup.h).
//
// Relies on the window manager core.
#include "CWsPopup.h"

CWsPopup::CWsPopup(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"), m_sendExpose(TRUE), m_effect(0) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsPopup");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
}

CWsPopup::~CWsPopup() {}
