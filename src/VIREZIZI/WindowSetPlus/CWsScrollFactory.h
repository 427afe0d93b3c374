// CWsScrollFactory: makes scroll bars (CWsScrollControl) by the widget
// creation pattern: the bar on its parent's screen with the style and the
// rectangle, its own window, touch and key listeners, then the caller's
// listeners in front of them. A bar that cannot be made completely is
// destroyed again and null answered.
//
// Relies on the scroll bar, the widget conventions and the resource
// manager's forms.
#pragma once

#include "CWsScrollControl.h"

class CWsScrollFactory {
 public:
  virtual ~CWsScrollFactory() {}
  static CWsScrollControl* Create(HWIN hWinParent, int scrollStyle, int x, int y, int w, int h,
                                  WsListenerVector* pWinListeners = nullptr);
  // The rectangle from the layout form item, which the bar is then bound to.
  static CWsScrollControl* CreateInForm(HWIN hWinParent, int scrollStyle, INT32 did, INT32 form,
                                        INT32 item, WsListenerVector* pWinListeners = nullptr);
};
