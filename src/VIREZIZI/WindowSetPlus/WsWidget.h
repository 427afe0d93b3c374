// The habits every widget class of the library shares: the argument check
// of Create, the order in which the widget's own and the application's
// listeners are put on the window, the clean-up of a failed creation, the
// creation event, the re-layout of a form-bound widget, and the look-ups
// of metrics, colours and fonts (the window's own override, with the
// global table value as default).
//
// A widget class derives from VEZU::CWmWindow first, then from
// VEZU::CWmWindowListener and the other listener interfaces it needs, then
// from CWsTimerSubscription when it owns timers, and declares the class
// allocator itself (MEM_DECLARE_OPERATORS) because both the window and the
// listener roots carry one.
//
// Relies on the window manager core, the resource manager's forms and the
// configuration tables.
#pragma once

#include <initializer_list>

#include "CWsWinSet.h"
#include "RsrcForm.h"
#include "WsConfig.h"

// The application's listeners handed to Create (any of the four kinds).
typedef VEZU::TListenerVector WsListenerVector;

// Create's argument check: a zero or negative size is the REQUIRE report
// "rectH > 0 && rectW > 0"; FALSE then.
BOOL WsCheckCreateRect(int w, int h);

// Puts the widget's own listeners on its window, each at the front of the
// list of its own kind, then the application's listeners in front of
// them (the last of the vector ends first). An empty application vector is
// refused by the window core without failing the creation. FALSE when one
// of the widget's own listeners could not be added.
BOOL WsAttachListeners(VEZU::CWmWindow* pWindow, std::initializer_list<VEZU::CWmListener*> own,
                       WsListenerVector* pAppListeners);

// The parent check of Create: a handle that is not a window is saved as an
// assertion message ("hWinParent = %d") and is the REQUIRE report
// "__WsVerifyWindow(hWinParent)"; FALSE then.
BOOL WsVerifyParent(HWIN hWinParent);

// Creation in a layout form: measures the form item's rectangle under the
// parent, has `create(rect)` make the widget there (null on failure) and
// binds the made widget to the item. The widget, or null.
template <class CreateAt>
auto WsCreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item, CreateAt create)
    -> decltype(create(WmRect{})) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  auto* p = create(rect);
  if (p != nullptr) RsrcFormWindowSetForm(p->GetHandle(), did, form, item);
  return p;
}

// Delivers EV_CREATE for the window's own handle to its first window
// listener (the simple and main windows do this after their listeners are
// on); the listener's answer.
BOOL WsDeliverCreateEvent(VEZU::CWmWindow* pWindow);

// TRUE when construction made a window the manager holds: no error code
// and a valid handle. A parent that is no window (destroyed, never made)
// leaves the object outside the window trees, where no handle reaches it.
BOOL WsConstructedAsWindow(VEZU::CWmWindow* pWindow);

// The end of a failed creation: destroys the window (and with it the
// object) when its handle is still a valid window, else deletes the object
// that never became a window.
void WsDiscardFailedWidget(VEZU::CWmWindow* pWindow);

// Out of memory: last error 2 of MID_WINSET.
void WsSetNoMemoryError();

// The end of Create for a widget that is its own window, touch, focus and
// key listener: a widget that could not be allocated sets the no-memory
// error; one in error, or whose listeners could not be put on
// (WsAttachListeners), is discarded. The widget, or null.
template <class Widget>
Widget* WsFinishCreate(Widget* p, WsListenerVector* pListeners) {
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmTouchListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmKeyListener*>(p)},
          pListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

// The same end of Create for a widget whose listeners come in the order
// window, key, focus, touch (lists, spins, icon and wheel lists): the
// window core calls listeners of one event in the order they were added.
template <class Widget>
Widget* WsFinishKeyFirstCreate(Widget* p, WsListenerVector* pListeners) {
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS ||
      !WsAttachListeners(
          p,
          {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmKeyListener*>(p),
           static_cast<VEZU::CWmFocusListener*>(p), static_cast<VEZU::CWmTouchListener*>(p)},
          pListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

// The same end of Create for a widget that is only its own window listener.
template <class Widget>
Widget* WsFinishWindowCreate(Widget* p, WsListenerVector* pListeners) {
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  if (!WsConstructedAsWindow(p) ||
      !WsAttachListeners(p, {static_cast<VEZU::CWmWindowListener*>(p)}, pListeners)) {
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

// Re-layout of a widget: a window bound to a form takes the item's
// rectangle for the current orientation; then the client and absolute
// rectangles are recomputed. TRUE.
BOOL WsReloadLayout(VEZU::CWmWindow* pWindow);

// Configuration look-ups with the window's override.
INT32 WsGetShape(const VEZU::CWmWindow* pWindow, INT32 id);
INT32 WsGetSubShape(const VEZU::CWmWindow* pWindow, INT32 id);
COLOR WsGetColor(const VEZU::CWmWindow* pWindow, INT32 id);
HFNT WsGetFont(const VEZU::CWmWindow* pWindow, INT32 id);

// Border widths from the border type: type 1 is WS_SHAPE_WINDOW_BORDER_WIDTH
// on all four sides, any other type none.
void WsApplyBorder(VEZU::CWmWindow* pWindow);
