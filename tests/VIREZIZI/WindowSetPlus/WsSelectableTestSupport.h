// What the check-button and radio-button tests share: a listener that takes
// every notification and passes none on, a main window of the whole screen
// that follows the display direction, drawing and showing a window, and the
// panel's pixels.
//
// Relies on the widget test rig (WsTestRig.h) and the widget library's
// settings.
#pragma once

#include <vector>

#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"

namespace wsselectabletest {

using namespace wstest;

class TakingListener : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Notify(WmState*, const WmEvent&) override {
    ++taken;
    return FALSE;
  }
  int taken = 0;
};

// The widget library's settings written, then a 240 x 320 main window;
// nullptr when it could not be made.
inline CWsMain* NewScreenMain() {
  CWsLibSetDefaultlValue();
  return CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION,
                         0, 0, 240, 320);
}

inline void DrawAndShowWindow(HWIN h) {
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(h);
}

inline std::vector<COLOR> ScreenPixels() {
  std::vector<COLOR> px;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) px.push_back(PanelPixel(x, y));
  return px;
}

}  // namespace wsselectabletest
