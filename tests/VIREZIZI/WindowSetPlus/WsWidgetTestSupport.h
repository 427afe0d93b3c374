// The main window most widget tests put their widget in: the widget
// library's NV profile written first (the widgets' bitmap file names), then
// a full-screen normal main window of 240 x 320 that can turn, drawn and
// shown.
//
// Relies on the widget test rig (WsTestRig.h), the main window and the
// widget library's settings.
#pragma once

#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"

namespace wswidgettest {

// Writes the library's profile and makes the main window; its handle, or
// -1 when it could not be made.
inline HWIN WidgetNewMain() {
  CWsLibSetDefaultlValue();
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

}  // namespace wswidgettest
