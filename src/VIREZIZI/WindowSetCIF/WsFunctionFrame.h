// The frame every flat widget function follows: turn the window handle
// into the widget object, check it once, and only then call the widget's
// method. Three ways of finding the object:
//   - asserting (WS_FRAME_ASSERT): a handle that is not a live window is
//     saved as "hWin = %d\n" and reported as the REQUIRE
//     "WmIsWindowValid(hWin)"; a window of another kind is saved as
//     "handle = %d \t type = %d\n" (handle, actual type) and reported as
//     the REQUIRE text the caller gives ("pEditFieldWin->GetWindowType() ==
//     WINDOW_EDITFIELD"). Reports name the calling flat function's file and
//     line. Null then: the function returns its failure value.
//   - quiet (WsFrameQuietWindow): null without a report for a bad handle or
//     a window of another kind.
//   - unchecked look-up (WsFrameLookupWindow): the window of a live handle
//     taken as the widget class; null when there is no window, and null
//     for a window of another class too, so that a caller never uses a
//     window as the wrong kind.
//
// Also the conversion the create functions use to turn a C event map into
// listener adaptors.
//
// Belongs to the widget-set component; relies on the window manager core,
// its flat interface and the listener adaptors of callbacks.
#pragma once

#include "WmEventAdaptorCIF.h"
#include "WsWidget.h"

// The two halves of the asserting check, for functions that take them
// apart: the handle of a live window (else its report and false), and the
// window of a handle when it is of `type` (else the type's report and
// null; null without a report when there is no window).
bool _WsFrameCheckHandle(HWIN hWin, const char* file, int line);
VEZU::CWmWindow* _WsFrameCheckType(HWIN hWin, INT32 type, const char* typeText, const char* file,
                                   int line);
// The window of hWin when it is a live window whose type is `type`, as the
// widget class T; else the report described above and null.
VEZU::CWmWindow* _WsFrameCheckWindow(HWIN hWin, INT32 type, const char* typeText, const char* file,
                                     int line);

template <class T>
T* WsFrameAssertWindow(HWIN hWin, INT32 type, const char* typeText, const char* file, int line) {
  return dynamic_cast<T*>(_WsFrameCheckWindow(hWin, type, typeText, file, line));
}
#define WS_FRAME_ASSERT(T, hWin, type, typeText) \
  WsFrameAssertWindow<T>((hWin), (type), (typeText), __FILE__, __LINE__)

template <class T>
T* WsFrameQuietWindow(HWIN hWin) {
  return dynamic_cast<T*>(CWmLibGetWindow(hWin));
}

template <class T>
T* WsFrameLookupWindow(HWIN hWin) {
  return dynamic_cast<T*>(VEZU::CWmWindowManager::GetInstance()->GetWindow(hWin));
}

// Fills *pWinListeners from the map: one auto-deleting adaptor per
// listener kind the map's events belong to (window, key, focus, touch),
// each holding the map's callbacks for its events (a later entry for the
// same event replaces an earlier one; an entry without callback still
// makes its adaptor), appended in the order window, key, focus, touch.
// FALSE, the vector unchanged, when either pointer is null; else TRUE.
BOOL WsWinSetMakeEventMapToEventLisnter(WmEventMapEntry* pEventMap,
                                        VEZU::TListenerVector* pWinListeners);
