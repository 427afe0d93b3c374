// The preamble the label, sliding-label, page-label and title tests share:
// the rig run that destroys the main windows a case made, wide texts, a
// drawn and shown main window of 240 x 320, and drawing and showing a
// window.
//
// Relies on the widget test rig (WsTestRig.h), the main window and the
// widget library's settings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"

namespace wslabeltest {

using namespace wstest;

// The main windows a case made; destroyed after its body, with every label
// in them (a text object left behind would outlive the platform heap).
// Windows leave their entries in the window manager's history (blocks that
// live on): each case declares them. The widget profile is written first.
inline std::vector<HWIN> gMains;

inline KnStopReason RunRig(std::function<void()> body) {
  gMains.clear();
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
    for (HWIN h : gMains)
      if (Mgr()->IsWindowValid(h)) WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE);
  });
}

inline std::vector<MCHAR> W(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

inline std::string Narrow(const MCHAR* w) {
  std::string s;
  for (; *w != 0; ++w) s.push_back((char)*w);
  return s;
}

// A normal main window of 240 x 320, drawn and shown; -1 when it cannot be
// made.
inline HWIN NewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  gMains.push_back(m->GetHandle());
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

inline void DrawShow(HWIN h) {
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(h);
}

}  // namespace wslabeltest
