// CWsMainSoftkey: the soft-key bar of a main window (a child window at the
// bottom, or a column at the right). Only what the main window calls is
// declared here: the creation, the refresh and resize after a main-window
// resize, and the show state.
//
// Relies on the widget conventions (WsWidget.h).
#pragma once

#include "WsWidget.h"

class CWsMainSoftkey : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  // The soft-key bar of the main window hMain for its style; null when none
  // could be made.
  static CWsMainSoftkey* Create(HWIN hMain, INT32 mainStyle);
  BOOL RefreshMainSoftkey();
  BOOL ResizeMainSoftkey();
  // Shown (TRUE) or hidden (FALSE) by the main window.
  BOOL GetShowState() const;
  BOOL SetShowState(BOOL bShow);
};
