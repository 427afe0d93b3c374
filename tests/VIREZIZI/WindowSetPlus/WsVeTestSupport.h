// Shared pieces of the full-screen virtual edit, keypad, keypad module and
// navigation pad tests: the widget-rig run they all use, ASCII to UCS-2 text
// and back, and a touch event aimed at one window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "WsTestRig.h"

namespace vetest {

using namespace wstest;

// A widget-rig run whose body may leave the blocks of the main window's tree
// lists behind: they outlive the body.
inline KnStopReason VeRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    body();
  });
}

inline std::vector<MCHAR> VeText(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

inline std::string VeAscii(const MCHAR* p) {
  std::string s;
  for (int i = 0; p != nullptr && p[i] != 0; i++) s.push_back((char)p[i]);
  return s;
}

// A touch of the type at (x, y) in hWin's coordinates, started there.
inline WmEvent VeTouch(HWIN hWin, UINT16 type, int x, int y) {
  WmEvent e = {};
  e.touch.type = type;
  e.touch.tType = type;
  e.touch.hDestWindow = hWin;
  e.touch.rectX = (INT16)x;
  e.touch.rectY = (INT16)y;
  e.touch.startX = (INT16)x;
  e.touch.startY = (INT16)y;
  return e;
}

}  // namespace vetest
