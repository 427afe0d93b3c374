// Flat window interface over the window manager: windows, roots and trees,
// focus and z-order, show, draw, hide and notify, window properties, event
// blocking, touch areas, TV-out, diagnostics and the retired entry points of
// the older window system, which keep answering with fixed values so that
// old callers still link and run.
//
// Every entry is a row of WmWindowCoreCIFTable.h, which states its handle
// test, its failure value and the manager call it forwards to; the
// declarations below are generated from those rows.
//
// Caller locations: WmShowWindow, WmHideWindow, WmDrawWindow,
// WmSetFocusWindow, WmDestroyWindow, WmDestroySubWindow, WmDestroyRootWindow
// and WmCreateWindow are macros that add the caller's source file and line.
//
// Test seam: every forwarded manager call first asks an installed call spy
// (VEZU::cif::SetCallSpy); with none installed the call goes to the manager.
//
// Relies on the window manager core and the event manager.
#pragma once

#include <cstdint>
#include <type_traits>

#include "WmManager.h"
#include "WmWindowCoreCIFTable.h"

// The window manager, valid from static initialisation on (building it
// touches nothing); its tables are set up by _WmInitWinCore.
extern VEZU::CWmWindowManager* pgManager;

constexpr WmScreen SCREEN_MAIN = SCREEN_0;
constexpr WmScreen SCREEN_COVER = SCREEN_1;
constexpr WmScreen SCREEN_DACP = SCREEN_2;

#define WM_CIF_DECLARE_FORWARD(ret, name, params, check, fail, member, args, result) \
  ret(name) params;
#define WM_CIF_DECLARE_WINDOW(ret, name, params, check, fail, expr) ret(name) params;
#define WM_CIF_DECLARE_RETIRED(ret, name, params, value, traceArg, format) ret(name) params;
#define WM_CIF_DECLARE_STUB(ret, name, params, value) ret(name) params;
#define WM_CIF_DECLARE_CUSTOM(ret, name, params, check, fail, member) ret(name) params;
WM_CIF_FORWARD_LIST(WM_CIF_DECLARE_FORWARD)
WM_CIF_WINDOW_LIST(WM_CIF_DECLARE_WINDOW)
WM_CIF_RETIRED_LIST(WM_CIF_DECLARE_RETIRED)
WM_CIF_STUB_LIST(WM_CIF_DECLARE_STUB)
WM_CIF_CUSTOM_LIST(WM_CIF_DECLARE_CUSTOM)
#undef WM_CIF_DECLARE_FORWARD
#undef WM_CIF_DECLARE_WINDOW
#undef WM_CIF_DECLARE_RETIRED
#undef WM_CIF_DECLARE_STUB
#undef WM_CIF_DECLARE_CUSTOM

#define WmCreateWindow(pCreate, pState, pMap) \
  _WmCreateWindow((pCreate), (pState), (pMap), __FILE__, __LINE__)
#define WmDestroyRootWindow(hWin) _WmDestroyRootWindow((hWin), __FILE__, __LINE__)
#define WmDestroyWindow(hWin) _WmDestroyWindow((hWin), FALSE, FALSE, __FILE__, __LINE__)
#define WmDestroySubWindow(hWin) _WmDestroyWindow((hWin), TRUE, FALSE, __FILE__, __LINE__)
#define WmShowWindow(hWin) _WmShowWindow((hWin), __FILE__, __LINE__)
#define WmHideWindow(hWin) _WmHideWindow((hWin), __FILE__, __LINE__)
#define WmDrawWindow(hWin, bDrawChild) _WmDrawWindow((hWin), (bDrawChild), __FILE__, __LINE__)
#define WmSetFocusWindow(hWin) _WmSetFocusWindow((hWin), __FILE__, __LINE__)
#define WmGetFocusWindow() _WmGetFocusWindow(SCREEN_MAIN)
#define WmGetFocusSubWindow() _WmGetFocusWindow(SCREEN_COVER)
#define WmGetFocusDaCP() _WmGetFocusWindow(SCREEN_DACP)
#define WmNotifyWindow _WmWinNotifyWindow
#define WmSetWindowThemeMode WmSetWindowTransparentMode
#define WmSetWindowEventMap _WmConnectCallback

namespace VEZU::cif {

// A forwarded manager call as the spy sees it: the member (the address of
// MemberTag<member>), the arguments as 64-bit words (integers and enums by
// value, pointers by address, a rectangle packed as x:y:w:h in 16 bits each,
// other records by address). Returning TRUE takes the call over: the manager
// is not called and *pResult is its answer.
typedef BOOL (*CallSpy)(const void* member, const INT64* args, int nArgs, INT64* pResult);
// Installs a spy (NULL removes it); returns the previous one.
CallSpy SetCallSpy(CallSpy spy);

template <auto Member>
inline constexpr char MemberTag = 0;

template <class T>
INT64 SpyWord(const T& value) {
  if constexpr (std::is_pointer_v<T>)
    return (INT64) reinterpret_cast<intptr_t>(value);
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    return (INT64)value;
  else if constexpr (std::is_same_v<T, WmRect>)
    return ((INT64)(value.x & 0xFFFF) << 48) | ((INT64)(value.y & 0xFFFF) << 32) |
           ((INT64)(value.w & 0xFFFF) << 16) | (INT64)(value.h & 0xFFFF);
  else
    return (INT64)(intptr_t)&value;
}

}  // namespace VEZU::cif
