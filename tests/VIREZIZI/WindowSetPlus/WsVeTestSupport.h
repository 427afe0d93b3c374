// Shared pieces of the full-screen virtual edit, keypad, keypad module and
// navigation pad tests: the widget-rig run they all use, ASCII to UCS-2 text
// and back, a touch event aimed at one window, a keypad's button by its key
// code, and a run through a layout's input modes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditPad.h"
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

// The first button of the keypad whose key code is `key` (-1 none).
inline int VeButton(const WsVEKeypadInfo* keys, int key) {
  for (int i = 0; i < keys->nTotalButton; i++)
    if (keys->buttonInfo[i].buttonEventType == key) return i;
  return -1;
}

// An input mode of a keypad layout, the layout sub-type and the module it
// selects.
struct VeModeCase {
  WsEditInputMode mode;
  int sub;
  WsVEModuleType module;
};

// Switches the rig's keypad through the modes in turn (rig.Mode): each
// selects its sub-type and module and notes the module before it
// (`previous` for the first) as the previous one.
template <class Rig>
void VeExpectModeSwitches(Rig& rig, std::initializer_list<VeModeCase> cases, int previous) {
  WsVEKeypadInfo* k = rig.Keys();
  for (const VeModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_TRUE(rig.Mode(c.mode));
    EXPECT_EQ(rig.pad->GetLayoutSubType(), c.sub);
    EXPECT_EQ(k->type, c.module);
    EXPECT_EQ(k->previousType, previous);
    previous = c.module;
  }
}

}  // namespace vetest
