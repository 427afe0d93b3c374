// What the list view, extended list view and tree list view tests share:
// the drawn and shown main window of 240 x 320 their lists live in, a key
// press record for a window, turning the focus UI on the way the first
// navigation key does, and the notifications a spy saw with one code.
//
// Relies on the widget test rig (WsTestRig.h), its key records and the
// main window.
#pragma once

#include <cstring>
#include <vector>

#include "CWsMain.h"
#include "WmInput.h"
#include "WsTestRig.h"

namespace wslistviewtest {

// A main window of 240 x 320 that can turn, drawn and shown; -1 when it
// could not be made.
inline HWIN ListViewNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  wstest::Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  wstest::Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

// A key press of keyCode sent to hDest.
inline WmEvent ListKeyEvent(HWIN hDest, UINT16 keyCode) {
  WmEvent e;
  std::memset(&e, 0, sizeof e);
  e.key.type = EV_KEY_PRESSED;
  e.key.keyCode = keyCode;
  e.key.hDestWindow = hDest;
  return e;
}

// Turns the focus UI of hList on the way the first navigation key does.
inline void ListFocusUIOn(HWIN hList) {
  WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_DOWN);
  e.key.hDestWindow = hList;
  wstest::Mgr()->ChangeFocusUI(hList, FOCUSUI_CHANGE_BY_KEYPRESS, &e);
}

// The notifications of one code the spy saw, in order.
inline std::vector<wstest::NotifyRecord> SentOf(const wstest::NotifySpy& spy, UINT16 code) {
  std::vector<wstest::NotifyRecord> out;
  for (const wstest::NotifyRecord& r : spy.records)
    if (r.code == code) out.push_back(r);
  return out;
}

}  // namespace wslistviewtest
