// CWsTab: the notification tab, as far as the widget foundation calls it:
// the popup it opens.
//
// Relies on the window manager core.
#pragma once

#include "WsWidget.h"

class CWsTab : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  CWsTab(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsTab() override;

  // The tab's popup window, -1 while none is open.
  HWIN GetPopupHandle() const { return m_hPopup; }

 protected:
  HWIN m_hPopup;
};
