// Flat interface of the window core: the whole flat interface
// (WmWindowCoreCIF.h, with the manager pointer, the window procedures of the
// event loop and their forwarders), the installation of the window
// procedures, and the per-window callback handlers (set, hook, remove, call
// first, call next) for every event kind.
//
// Event loop: WmProcessEvent offers every event to the brokers of slots 0
// to 13 before the destination handler's own map. The window system owns
// slot 0 (_WmEventWatchdog: notes the focused window of key events), slot 12
// (_WmWinCoreExposeProc: hide and expose) and slot 13 (_WmWinCoreProc: key
// and touch delivery, the last broker). Each forwards to the manager.
//
// Callback handlers: WmSetWindow<Kind>Handler puts a callback in front of
// a window's own handling, WmHookWindow<Kind>Handler on a window and every
// window below it, WmRemoveWindow<Kind>Handler takes it out again,
// WmCallFirst/WmCallNext<Kind>Handler run the chain of the event's
// destination window from the start or from the listener after the running
// one. Kinds: WmCallbackKinds.h (the touch-UI call-first member keeps its
// historical spelling, WmCallFirstTouchUIAcitvatedHandler).
//
// Relies on the window manager core and the event manager.
#pragma once

#include "WmCallbackKinds.h"
#include "WmManager.h"
#include "WmWindowCoreCIF.h"

// Installs the three window procedures in broker slots 0, 13 and 12.
BOOL __WmInstallWindowProcs();

// ---- Per-window callback handlers ----
#define WM_DECLARE_CALLBACK_KIND(kind, type, adaptor, add, hook, first)     \
  BOOL WmSetWindow##kind##Handler(HWIN hWin, WmHandleEvent handleEvent);    \
  BOOL WmHookWindow##kind##Handler(HWIN hWin, WmHandleEvent handleEvent);   \
  BOOL WmRemoveWindow##kind##Handler(HWIN hWin, WmHandleEvent handleEvent); \
  BOOL WmCallNext##kind##Handler(WmState* pState, WmEvent* pEvent);         \
  BOOL first(WmState* pState, WmEvent* pEvent);
WM_CALLBACK_KIND_LIST(WM_DECLARE_CALLBACK_KIND)
#undef WM_DECLARE_CALLBACK_KIND

// Destroy kind: fixed answers (destroy is a window event the window's own
// listeners get; callbacks cannot be set for it).
BOOL WmSetWindowDestroyHandler(HWIN hWin, WmHandleEvent handleEvent);     // FALSE
BOOL WmHookWindowDestroyHandler(HWIN hWin, WmHandleEvent handleEvent);    // FALSE
BOOL WmRemoveWindowDestroyHandler(HWIN hWin, WmHandleEvent handleEvent);  // TRUE
BOOL WmCallFirstDestroyHandler(WmState* pState, WmEvent* pEvent);         // TRUE
BOOL WmCallNextDestroyHandler(WmState* pState, WmEvent* pEvent);
// Obsolete registration entry; traces and answers FALSE.
BOOL WmSetPreProcessEventHandler(HWIN hWin, WmHandleEvent handleEvent);

// The last listener of the event's destination window (its own handling),
// run in the owner's context.
BOOL WmCallDefaultEventHandler(WmState* pState, WmEvent* pEvent);
