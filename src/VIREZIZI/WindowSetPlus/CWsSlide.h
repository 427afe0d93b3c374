// CWsSlide: the factory of slider windows (CWsSlideControl). A scale-mark
// slider takes the fixed size of the global scale-mark shapes in place of
// the size asked for.
//
// Relies on the slider control and the resource manager's forms.
#pragma once

#include "CWsSlideControl.h"

class CWsSlide {
 public:
  // Builds the control on the parent's screen and puts its window, touch,
  // focus and key listeners on it, then the application's; null (and no
  // window left behind) on any failure. The parent is not verified.
  static CWsSlideControl* Create(HWIN hWinParent, INT32 slideStyle, int x, int y, int w, int h,
                                 WsListenerVector* pWinListeners = nullptr);
  // The rectangle from a layout form item, then Create, then the form bound.
  static CWsSlideControl* CreateInForm(HWIN hWinParent, INT32 slideStyle, INT32 did, INT32 form,
                                       INT32 item, WsListenerVector* pWinListeners = nullptr);
};
