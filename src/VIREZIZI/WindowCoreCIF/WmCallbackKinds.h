// The event kinds of the per-window callback handlers, as one table:
// X(kind infix, window-level event type, adaptor class, window list adder,
//   window hooker, name of the call-first member). Every kind has the five
// families Set, Hook, Remove, CallFirst and CallNext (WmWinCore.h); the
// touch-UI call-first member keeps its historical spelling. The destroy
// kind is served by fixed-answer entries instead.
#pragma once

// Drives the generation of the per-window handler entries: a user passes a macro as X, and each
// row expands to one set of functions, so a new event kind needs only a new row. The first column
// is pasted into function names, so the KeyPressed row yields WmSetWindowKeyPressedHandler, which
// builds a CWmKeyEventAdaptorCIF and hands it to AddKeyListener. Adaptor, adder and hooker in a
// row must belong to the same listener family, because the expansion passes that adaptor straight
// to those window members. Rows that share a family differ only in event type, which is the key
// the adaptor files the callback under.
#define WM_CALLBACK_KIND_LIST(X)                                                                   \
  X(KeyPressed, WM_EVENT_KEYPRESSED, CWmKeyEventAdaptorCIF, AddKeyListener, HookKeyListener,       \
    WmCallFirstKeyPressedHandler)                                                                  \
  X(KeyReleased, WM_EVENT_KEYRELEASED, CWmKeyEventAdaptorCIF, AddKeyListener, HookKeyListener,     \
    WmCallFirstKeyReleasedHandler)                                                                 \
  X(KeyLongPressed, WM_EVENT_KEYLONGPRESSED, CWmKeyEventAdaptorCIF, AddKeyListener,                \
    HookKeyListener, WmCallFirstKeyLongPressedHandler)                                             \
  X(Focus, WM_EVENT_FOCUS, CWmFocusEventAdaptorCIF, AddFocusListener, HookFocusListener,           \
    WmCallFirstFocusHandler)                                                                       \
  X(Draw, WM_EVENT_DRAW, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,          \
    WmCallFirstDrawHandler)                                                                        \
  X(Notify, WM_EVENT_NOTIFY, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,      \
    WmCallFirstNotifyHandler)                                                                      \
  X(Show, WM_EVENT_SHOW, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,          \
    WmCallFirstShowHandler)                                                                        \
  X(Resize, WM_EVENT_RESIZE, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,      \
    WmCallFirstResizeHandler)                                                                      \
  X(Rotate, WM_EVENT_ROTATE, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,      \
    WmCallFirstRotateHandler)                                                                      \
  X(Expose, WM_EVENT_EXPOSE, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,      \
    WmCallFirstExposeHandler)                                                                      \
  X(Hide, WM_EVENT_HIDE, CWmWindowEventAdaptorCIF, AddWindowListener, HookWindowListener,          \
    WmCallFirstHideHandler)                                                                        \
  X(TouchInd, WM_EVENT_TOUCHIND, CWmTouchEventAdaptorCIF, AddTouchListener, HookTouchListener,     \
    WmCallFirstTouchIndHandler)                                                                    \
  X(TouchPressed, WM_EVENT_TOUCHPRESS, CWmTouchEventAdaptorCIF, AddTouchListener,                  \
    HookTouchListener, WmCallFirstTouchPressedHandler)                                             \
  X(TouchLongPressed, WM_EVENT_TOUCHLONGPRESS, CWmTouchEventAdaptorCIF, AddTouchListener,          \
    HookTouchListener, WmCallFirstTouchLongPressedHandler)                                         \
  X(TouchReleased, WM_EVENT_TOUCHRELEASE, CWmTouchEventAdaptorCIF, AddTouchListener,               \
    HookTouchListener, WmCallFirstTouchReleasedHandler)                                            \
  X(TouchMove, WM_EVENT_TOUCHMOVE, CWmTouchEventAdaptorCIF, AddTouchListener, HookTouchListener,   \
    WmCallFirstTouchMoveHandler)                                                                   \
  X(TouchDBPressed, WM_EVENT_TOUCHDBPRESS, CWmTouchEventAdaptorCIF, AddTouchListener,              \
    HookTouchListener, WmCallFirstTouchDBPressedHandler)                                           \
  X(TouchFocusIn, WM_EVENT_TOUCHFOCUSIN, CWmTouchEventAdaptorCIF, AddTouchListener,                \
    HookTouchListener, WmCallFirstTouchFocusInHandler)                                             \
  X(TouchFocusOut, WM_EVENT_TOUCHFOCUSOUT, CWmTouchEventAdaptorCIF, AddTouchListener,              \
    HookTouchListener, WmCallFirstTouchFocusOutHandler)                                            \
  X(TouchFlick, WM_EVENT_TOUCHFLICK, CWmTouchEventAdaptorCIF, AddTouchListener, HookTouchListener, \
    WmCallFirstTouchFlickHandler)                                                                  \
  X(TouchFlickHold, WM_EVENT_TOUCHFLICKHOLD, CWmTouchEventAdaptorCIF, AddTouchListener,            \
    HookTouchListener, WmCallFirstTouchFlickHoldHandler)                                           \
  X(TouchDrag, WM_EVENT_TOUCH_DRAG, CWmTouchEventAdaptorCIF, AddTouchListener, HookTouchListener,  \
    WmCallFirstTouchDragHandler)                                                                   \
  X(TouchDrop, WM_EVENT_TOUCH_DROP, CWmTouchEventAdaptorCIF, AddTouchListener, HookTouchListener,  \
    WmCallFirstTouchDropHandler)                                                                   \
  X(TouchUIActivated, WM_EVENT_TOUCH_UI_ACTIVATED, CWmTouchEventAdaptorCIF, AddTouchListener,      \
    HookTouchListener, WmCallFirstTouchUIAcitvatedHandler)
