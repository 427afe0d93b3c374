// What the tests of the two dialogs (CWsDialog, CWsDialogEx) share: the
// main window a case puts its dialog on, the application's notification
// spy, key strokes, showing the main window with the focus look on, and
// the notifications of one code.
//
// Relies on the widget test rig (WsTestRig.h), the test input records
// (WmInput.h) and the widget tests' main window (WsWidgetTestSupport.h).
#pragma once

#include <vector>

#include "WmInput.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace wsdialogtest {

// A main window with the spy ready in `set` for the dialog's listeners;
// the dialog fixture creates its dialog and fills `items`. The main window
// goes, with its dialog, at the end of the case.
struct DialogRig {
  HWIN main = -1;
  wstest::NotifySpy spy;
  WsListenerVector set;
  std::vector<HWIN> items;

  DialogRig() {
    main = wswidgettest::WidgetNewMain();
    set.push_back(&spy);
  }
  ~DialogRig() {
    if (wstest::Mgr()->IsWindowValid(main))
      wstest::Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
  }
  static VEZU::CWmWindow* Win(HWIN h) { return wstest::Mgr()->GetWindow(h); }
  HWIN Focus() const { return Win(main)->GetCurrentFocusedWindow(); }
  void Stroke(UINT16 key) {
    wstest::Key(EV_KEY_PRESSED, key);
    wstest::Key(EV_KEY_RELEASED, key);
  }
  void Show() {
    wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    wstest::Mgr()->ShowWindow(main);
    // Navigation keys move the focus once the focus is shown.
    WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_DOWN);
    e.key.hDestWindow = main;
    wstest::Mgr()->ChangeFocusUI(main, FOCUSUI_CHANGE_BY_KEYPRESS, &e);
  }
  std::vector<wstest::NotifyRecord> Notes(UINT16 code) const {
    std::vector<wstest::NotifyRecord> out;
    for (const wstest::NotifyRecord& r : spy.records)
      if (r.code == code) out.push_back(r);
    return out;
  }
};

}  // namespace wsdialogtest
