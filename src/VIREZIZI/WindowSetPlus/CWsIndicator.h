// CWsIndicator: the indicator bar of a main window (a child window above
// the title). Only what the main window calls is declared here: the
// creation and the bar's style test.
//
// Relies on the widget conventions (WsWidget.h).
#pragma once

#include "WsWidget.h"

// Indicator styles a main window asks for.
constexpr INT32 MAIN_INDICATOR_STYLE_NORMAL = 1;
constexpr INT32 MAIN_INDICATOR_STYLE_OVERLAY_KEYPAD = 5;

class CWsIndicator : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  // The indicator bar under hParent; null when none could be made.
  static CWsIndicator* Create(HWIN hParent, int x, int y, int w, int h,
                              WsListenerVector* pWinListeners);
  BOOL IsStyle(INT32 indicatorStyle) const;
};
