// What the message box tests share: the rig run that writes the widget
// profile first (and can turn the handset into a key handset), wide texts,
// the application main window with soft keys a box is opened over, and
// drawing and showing a box.
//
// Relies on the widget test rig (WsTestRig.h), the main window, the
// message box and the widget library's settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsMessageBox.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"

namespace wsmsgboxtest {

using namespace wstest;

// The widget rig with the library's profile written; with keyHandset the
// screen is a key handset's (no touch) before the body runs.
inline KnStopReason MsgBoxRunRig(std::function<void()> body, bool keyHandset = false) {
  return RunWidgetRig([&, keyHandset] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    if (keyHandset) Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
    body();
  });
}

inline std::vector<MCHAR> MsgBoxW(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// An application main window with soft keys on screen 0.
struct MsgBoxApp {
  HWIN main = -1;
  MsgBoxApp() {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                 MAIN_STYLE_SOFTKEY | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    AdvanceMs(10);
  }
  ~MsgBoxApp() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

inline void MsgBoxShow(CWsMessageBox* p) {
  Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(p->GetHandle());
  AdvanceMs(10);
}

}  // namespace wsmsgboxtest
