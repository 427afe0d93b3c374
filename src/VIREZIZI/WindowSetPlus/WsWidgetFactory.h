// The factory of a widget class: the bodies of Create, CreateInForm and
// FromHandle that most widget classes share, so that each class keeps only
// what is its own (a forced size, an extra argument check, its listener
// order) and forwards the rest here.
//
// CWsWidgetFactory<Widget, Type> serves a widget class whose windows are of
// window kind Type. Create makes a widget that is its own window, touch,
// focus and key listener (WsFinishCreate); a widget with another listener
// set passes its own `make` and finisher to the general forms.
//
// Relies on the shared creation habits of WsWidget.h.
#pragma once

#include "WsWidget.h"

template <class Widget, INT32 Type>
class CWsWidgetFactory {
 public:
  // The widget whose window is hWin; null when hWin is no window or a
  // window of another kind.
  static Widget* FromHandle(HWIN hWin) {
    VEZU::CWmWindow* pWindow = VEZU::CWmWindowManager::GetInstance()->GetWindow(hWin);
    if (pWindow == nullptr || pWindow->GetWindowType() != Type) return nullptr;
    return dynamic_cast<Widget*>(pWindow);
  }

  // Create of a widget built as Widget(Type, screen, parent, style, rect):
  // the parent and the size are checked (WsVerifyParent, WsCheckCreateRect),
  // then the widget is made and its listeners put on (WsFinishCreate).
  static Widget* Create(HWIN hWinParent, INT32 style, int x, int y, int w, int h,
                        WsListenerVector* pWinListeners) {
    if (!WsVerifyParent(hWinParent) || !WsCheckCreateRect(w, h)) return nullptr;
    const WmRect rect = {x, y, w, h};
    return WsFinishCreate(new Widget(Type, CWmLibGetScreen(hWinParent), hWinParent, style, rect),
                          pWinListeners);
  }

  // Create of a widget that may take a fixed size of its own (a state-only
  // check or radio box): a parent of -1 gives null at once; then the size
  // and the parent are checked; with `bFixedSize` the shapes wId and hId
  // replace the size asked for; `make(rect)` builds the widget, which is
  // finished as by Create.
  template <class Make>
  static Widget* CreateSized(HWIN hWinParent, int x, int y, int w, int h, BOOL bFixedSize,
                             INT32 wId, INT32 hId, WsListenerVector* pWinListeners, Make make) {
    if (hWinParent == -1) return nullptr;
    if (!WsCheckCreateRect(w, h)) return nullptr;
    if (!WsVerifyParent(hWinParent)) return nullptr;
    if (bFixedSize) {
      w = CWsShapeConfig::GetGlobalShape(wId);
      h = CWsShapeConfig::GetGlobalShape(hId);
    }
    return WsFinishCreate(make(WmRect{x, y, w, h}), pWinListeners);
  }

  // CreateInForm: `create(rect)` makes the widget at the rectangle of the
  // form item under the parent, and the made widget is bound to the item
  // (WsCreateInForm). When `requireText` is not null, a widget that could
  // not be made is that REQUIRE report.
  template <class CreateAt>
  static Widget* CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                              const char* requireText, CreateAt create) {
    Widget* p = WsCreateInForm(hWinParent, did, form, item, create);
    if (requireText != nullptr && !REQUIRE_TEXT(p != nullptr, requireText)) return nullptr;
    return p;
  }

  // The same after the parent check of Create: a parent that is no window
  // gives null before the form is measured.
  template <class CreateAt>
  static Widget* CreateInFormVerified(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                      CreateAt create) {
    if (!WsVerifyParent(hWinParent)) return nullptr;
    return CreateInForm(hWinParent, did, form, item, nullptr, create);
  }
};
