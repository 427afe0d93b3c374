// The notification tab's construction (CWsTab.h).
//
// Relies on the window manager core.
#include "CWsTab.h"

CWsTab::CWsTab(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"), m_hPopup(-1) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsTab");
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
}

CWsTab::~CWsTab() {}
