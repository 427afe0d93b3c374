// Shared pieces of the handwriting tests on an on-screen keypad: strokes
// as a hand writes them, the points a pen passes along one, and a main
// window with an edit field and a keypad linked to it that allows the
// handwriting layouts.
#pragma once

#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsVirtualEditPad.h"
#include "WsTestRig.h"
#include "WsVeTestSupport.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace hwrtest {

struct HwrPt {
  int x, y;
};
// A stroke in a 100 x 100 box.
using HwrStroke = std::vector<HwrPt>;

inline const HwrStroke kHwrStrokeC = {{88, 14}, {50, 2}, {12, 26}, {11, 74}, {52, 98}, {90, 84}};
inline const HwrStroke kHwrStrokeV = {{2, 1}, {49, 99}, {98, 2}};
inline const HwrStroke kHwrStrokeSeven = {{4, 2}, {96, 1}, {36, 99}};

// The points a pen passes writing the stroke into a size x size box at
// (x, y): where it goes down, then six steps along each segment (about
// every 4 pixels); the last is where it lifts.
inline std::vector<HwrPt> HwrTrace(const HwrStroke& s, int x, int y, int size) {
  auto at = [&](double px, double py) {
    return HwrPt{x + (int)(px * size / 100.0), y + (int)(py * size / 100.0)};
  };
  std::vector<HwrPt> out = {at(s[0].x, s[0].y)};
  const int steps = 6;
  for (size_t i = 1; i < s.size(); i++)
    for (int k = 1; k <= steps; k++) {
      const double t = (double)k / steps;
      out.push_back(
          at(s[i - 1].x + t * (s[i].x - s[i - 1].x), s[i - 1].y + t * (s[i].y - s[i - 1].y)));
    }
  return out;
}

// A main window with an edit field at the top and a keypad below it,
// linked to the field, that allows the handwriting layouts.
struct HwrPadRig {
  HWIN main = -1;
  CWsEditField* field = nullptr;
  CWsVirtualEditPad* pad = nullptr;

  HwrPadRig() {
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    field = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 30, 240, 44);
    pad = CWsVirtualEditPad::CreateInForm(main, 1, 0, WS_FORM_VIRTUALEDITPAD, 0);
    if (field == nullptr || pad == nullptr) return;
    wstest::Mgr()->_SetFocusWindow(field->GetHandle(), __FILE__, __LINE__);
    pad->SetEditWindow(field->GetHandle());
    field->SetInputTypeCategory(0x09);
    Draw();
  }
  ~HwrPadRig() {
    if (main != -1 && wstest::Mgr()->IsWindowValid(main))
      WmManagerDestroyWindow(wstest::Mgr(), main, TRUE, FALSE);
  }
  HwrPadRig(const HwrPadRig&) = delete;
  HwrPadRig& operator=(const HwrPadRig&) = delete;
  void Draw() {
    wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    wstest::Mgr()->ShowWindow(main);
  }
  // Lets the engine's recognition time pass.
  void Wait() { wstest::AdvanceMs(WM_IME_HWR_RECOG_TIME_MS + 20); }
  std::string Text() { return vetest::VeAscii(field->GetText()); }
};

}  // namespace hwrtest
