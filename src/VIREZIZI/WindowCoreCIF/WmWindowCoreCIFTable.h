// The flat window interface as data: one row per entry point. The rows
// declare the functions (WmWindowCoreCIF.h), generate their bodies
// (WmWindowCoreCIF.cpp) and drive the interface's table test, so the
// handle test, failure value and forwarded manager call of an entry are
// stated once.
//
// Handle tests (the `check` column):
//   TESTED   the handle must name a live window; otherwise the message
//            "hWin=%d" is saved, a REQUIRE report
//            "pgManager->VerifyWindowInstance(hWin)" is raised and the
//            failure value is returned
//   SILENT   no window: the failure value, without a report
//   MANAGER  the handle is passed on; the manager tests it
//   NONE     no handle, or used as given
// Results of a forwarded call (the `result` column): RET_FWD returns the
// manager's answer, RET_TRUE always TRUE, RET_VOID nothing.
//
// Rows:
//   WM_CIF_FORWARD_LIST   X(ret, name, params, check, fail, member, args, result)
//                         a call of manager member `member` with `args`
//   WM_CIF_WINDOW_LIST    X(ret, name, params, check, fail, expr)
//                         `expr` on the window object `w`; a trace line
//                         naming the window follows
//   WM_CIF_RETIRED_LIST   X(ret, name, params, value, traceArg, format)
//                         retired entry points: a trace, a fixed answer
//   WM_CIF_STUB_LIST      X(ret, name, params, value): a fixed answer only
//   WM_CIF_CUSTOM_LIST    X(ret, name, params, check, fail, member)
//                         written out in WmWindowCoreCIF.cpp; `member` is
//                         the first manager call made (WM_CIF_NO_MEMBER
//                         when none); check ASSERTED raises an ASSERT
//                         report instead of a REQUIRE and goes on
//   WM_CIF_ELSEWHERE_LIST X(name, check, fail): entry points of the same
//                         library defined with the callback handlers
//                         (WmCallbackHandlers.cpp, WmWinCoreProc.cpp);
//                         check EVENT: the event's destination window is
//                         looked up, FALSE when it names none
//
// Names are put in parentheses where they are defined and declared, so that
// WmDestroyRootWindow can be both a function and the macro that adds the
// caller's location.
//
// Parameters that an entry does not use (those of the retired entries and
// stubs, the caller's location dropped by some forwarders) are left
// unnamed, the name kept in a comment.
//
// Relies on the window manager core (members named in the rows).
#pragma once

#include "WmManager.h"

// Manager members that are overloaded, by the form the interface calls.
namespace VEZU::cif {
inline constexpr BOOL (CWmWindowManager::*kIsWindowValidByHandle)(HWIN) const =
    &CWmWindowManager::IsWindowValid;
}  // namespace VEZU::cif

#define WM_CIF_M(member) &VEZU::CWmWindowManager::member
#define WM_CIF_NO_MEMBER nullptr

#define WM_CIF_DEPRECATED " : Don't Call this function. Deprecated (%d)\n"
#define WM_CIF_DONT_CALL " : Don't Call this function. (%d)\n"

// clang-format off
#define WM_CIF_FORWARD_LIST(X)                                                                    \
  /* start */                                                                                     \
  X(BOOL, _WmInitWinCore, (), NONE, FALSE, WM_CIF_M(InitWindowManager), (), RET_FWD)              \
  /* window procedures of the event loop */                                                       \
  X(BOOL, _WmEventWatchdog, (WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult), NONE, FALSE,     \
    WM_CIF_M(EventWatchdog), (pEvent, pbFiltered, pbResult), RET_FWD)                             \
  X(BOOL, _WmWinCoreExposeProc, (WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult), NONE, FALSE, \
    WM_CIF_M(DispatchExposeEventProc), (pEvent, pbFiltered, pbResult), RET_FWD)                   \
  X(BOOL, _WmWinCoreProc, (WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult), NONE, FALSE,       \
    WM_CIF_M(DispatchEventProc), (pEvent, pbFiltered, pbResult), RET_FWD)                         \
  /* touch state and rotation */                                                                  \
  X(BOOL, WmIsTouching, (), NONE, FALSE, WM_CIF_M(GetTouched), (), RET_FWD)                       \
  X(BOOL, _WmGetEndLongPressedEventState, (), NONE, FALSE, WM_CIF_M(GetEndLongPressedEvent), (),  \
    RET_FWD)                                                                                      \
  X(BOOL, WmSetTouchEventIgnore, (BOOL bIgnore), NONE, FALSE, WM_CIF_M(SetTouchEventIgnore),      \
    (bIgnore), RET_FWD)                                                                           \
  X(BOOL, WmCancelTouchEvent, (), NONE, FALSE, WM_CIF_M(CancelTouchEvent), (), RET_FWD)           \
  X(BOOL, WmSendDropEnd, (), NONE, FALSE, WM_CIF_M(SendDropEnd), (), RET_FWD)                     \
  X(BOOL, _WmWinFocusChange, (HWIN hFocus, HWIN hOldFocus), MANAGER, FALSE,                       \
    WM_CIF_M(ChangeFocus), (hFocus, hOldFocus), RET_FWD)                                          \
  X(void, WmSetHorizontalScreen, (HWIN hWinMain, WmScreen screen, BOOL bShow), MANAGER, 0,        \
    WM_CIF_M(SetHorizontalScreen), (hWinMain, screen, bShow), RET_VOID)                           \
  X(void, WmSetVerticalScreen, (HWIN hWinMain, WmScreen screen, BOOL bShow), MANAGER, 0,          \
    WM_CIF_M(SetVerticalScreen), (hWinMain, screen, bShow), RET_VOID)                             \
  X(void, WmSetHorizontalReverseScreen, (HWIN hWinMain, WmScreen screen, BOOL bShow), MANAGER, 0, \
    WM_CIF_M(SetHorizontalReverseScreen), (hWinMain, screen, bShow), RET_VOID)                    \
  X(void, WmSetVerticalUpsideDownScreen, (HWIN hWinMain, WmScreen screen, BOOL bShow), MANAGER,   \
    0, WM_CIF_M(SetVerticalUpsideDownScreen), (hWinMain, screen, bShow), RET_VOID)                \
  X(void, WmSetHorizontalMainWindow, (HWIN hWin, WmScreen screen), MANAGER, 0,                    \
    WM_CIF_M(SetHorizontalMainWindow), (hWin, screen), RET_VOID)                                  \
  X(void, WmSetVerticalMainWindow, (HWIN hWin, WmScreen screen), MANAGER, 0,                      \
    WM_CIF_M(SetVerticalMainWindow), (hWin, screen), RET_VOID)                                    \
  X(void, WmSetHorizontalScreenForHorizontalApp, (), NONE, 0,                                     \
    WM_CIF_M(SetHorizontalScreenForHorizontalApp), (), RET_VOID)                                  \
  X(void, WmSetVerticalScreenForHorizontalApp, (), NONE, 0,                                       \
    WM_CIF_M(SetVerticalScreenForHorizontalApp), (), RET_VOID)                                    \
  /* windows, roots and trees */                                                                  \
  X(HWIN, WmCreateRootWindow, (WmScreen screen), MANAGER, -1, WM_CIF_M(CreateRootWindow),         \
    (screen), RET_FWD)                                                                            \
  X(HWIN, WmCreatePriorRootWindow, (WmScreen screen), MANAGER, -1,                                \
    WM_CIF_M(CreatePriorRootWindow), (screen), RET_FWD)                                           \
  X(BOOL, WmDestroyRootWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(DestroyRootWindow), (hWin),  \
    RET_FWD)                                                                                      \
  X(BOOL, _WmDestroyRootWindow, (HWIN hWin, const char* /*file*/, int /*line*/), MANAGER, FALSE,  \
    WM_CIF_M(DestroyRootWindow), (hWin), RET_FWD)                                                 \
  X(BOOL, _WmDestroyWindow,                                                                       \
    (HWIN hWin, BOOL bWinset, BOOL bInternal, const char* file, int line), MANAGER, FALSE,        \
    WM_CIF_M(_DestroyWindow), (hWin, bWinset, bInternal, file, line), RET_FWD)                    \
  X(BOOL, WmIsWindowValid, (HWIN hWin), MANAGER, FALSE, VEZU::cif::kIsWindowValidByHandle,        \
    (hWin), RET_FWD)                                                                              \
  X(BOOL, __WmVerifyWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(VerifyWindowInstance), (hWin),  \
    RET_FWD)                                                                                      \
  X(BOOL, _WmDetachWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(DetachWindowFromTree), (hWin),   \
    RET_FWD)                                                                                      \
  X(BOOL, WmMoveMainWindowToRootWindow, (HWIN hWinMain, HWIN hWinRoot), MANAGER, FALSE,           \
    WM_CIF_M(MoveWindowToAnotherParent), (hWinMain, hWinRoot), RET_FWD)                           \
  X(BOOL, WmSetCurrentRootWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(SetCurrentRootWindow),    \
    (hWin), RET_FWD)                                                                              \
  X(HWIN, WmGetCurrentRootWindow, (WmScreen screen), MANAGER, -1,                                 \
    WM_CIF_M(GetCurrentRootWindow), (screen), RET_FWD)                                            \
  X(HWIN, WmGetRootWindow, (HWIN hWin), MANAGER, -1, WM_CIF_M(GetRootWindowHandle), (hWin),       \
    RET_FWD)                                                                                      \
  X(HWIN, WmGetPriorRootWindow, (WmScreen screen), MANAGER, -1, WM_CIF_M(GetPriorRootWindow),     \
    (screen), RET_FWD)                                                                            \
  X(HWIN, WmGetLastShownMainWindow, (), NONE, -1, WM_CIF_M(GetLastShownMainWindow), (), RET_FWD)  \
  X(HWIN, _WmWinGetMainWindow, (HWIN hWin), MANAGER, -1, WM_CIF_M(GetMainWindowHandle), (hWin),   \
    RET_FWD)                                                                                      \
  X(HWIN, _WmGetIdleMainWindow, (), NONE, -1, WM_CIF_M(GetIdleMainWindowHandle), (), RET_FWD)     \
  X(void, _WmUnregisterMainWindow, (void (*pfnUnregister)(HWIN)), NONE, 0,                        \
    WM_CIF_M(UnregisterMainWindow), (pfnUnregister), RET_VOID)                                    \
  X(HEventHandler, WmGetEventHandlerByWindow, (HWIN hWin), MANAGER, -1,                           \
    WM_CIF_M(GetEventHandlerByWindowHandle), (hWin), RET_FWD)                                     \
  X(HWIN, WmGetPrevSibling, (HWIN hWin), TESTED, -1, WM_CIF_M(GetPrevWindowHandle),               \
    (WINDOWTREE_CREATE_ORDER, hWin), RET_FWD)                                                     \
  X(HWIN, WmGetNextSibling, (HWIN hWin), TESTED, -1, WM_CIF_M(GetNextWindowHandle),               \
    (WINDOWTREE_CREATE_ORDER, hWin), RET_FWD)                                                     \
  X(HWIN, WmGetLastCreatedChildWindow, (HWIN hWin), TESTED, 0, WM_CIF_M(GetFirstChildHandle),     \
    (WINDOWTREE_CREATE_ORDER, hWin), RET_FWD)                                                     \
  X(HWIN, WmGetChildWindow, (HWIN hWin), MANAGER, -1, WM_CIF_M(GetFirstChildHandle),              \
    (WINDOWTREE_CREATE_ORDER, hWin), RET_FWD)                                                     \
  X(HWIN, __WmGetBottomWindow, (HWIN hRoot), MANAGER, -1, WM_CIF_M(GetLastChildHandle),           \
    (WINDOWTREE_CREATE_ORDER, hRoot), RET_FWD)                                                    \
  /* focus and z-order */                                                                         \
  X(HWIN, _WmGetFocusWindow, (WmScreen screen), MANAGER, -1, WM_CIF_M(GetFocusWindow), (screen),  \
    RET_FWD)                                                                                      \
  X(BOOL, _WmSetFocusWindow, (HWIN hWin, const char* file, int line), MANAGER, FALSE,             \
    WM_CIF_M(_SetFocusWindow), (hWin, file, line), RET_FWD)                                       \
  X(BOOL, __WmSetFocusChangeFlag, (BOOL bFlag), NONE, FALSE, WM_CIF_M(SetFocusChangeFlag),        \
    (bFlag), RET_TRUE)                                                                            \
  X(BOOL, WmIsFocusUIState, (), NONE, FALSE, WM_CIF_M(IsFocusUIState), (), RET_FWD)               \
  X(BOOL, WmBringWindowToTop, (HWIN hWin), TESTED, FALSE, WM_CIF_M(MoveWindowToTop),              \
    (hWin, WINDOWTREE_CREATE_ORDER), RET_FWD)                                                     \
  X(BOOL, WmSendWindowToBottom, (HWIN hWin), TESTED, FALSE, WM_CIF_M(MoveWindowToBottom),         \
    (hWin, WINDOWTREE_CREATE_ORDER), RET_FWD)                                                     \
  X(BOOL, WmBringWindowToTopByDrawOrder, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(MoveWindowToTop),  \
    (hWin, WINDOWTREE_SHOW_ORDER), RET_FWD)                                                       \
  X(BOOL, WmSendWindowToBottomByDrawOrder, (HWIN hWin), MANAGER, FALSE,                           \
    WM_CIF_M(MoveWindowToBottom), (hWin, WINDOWTREE_SHOW_ORDER), RET_FWD)                         \
  X(BOOL, WmIsTopMostWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(IsTopMostWindow), (hWin),      \
    RET_FWD)                                                                                      \
  X(BOOL, WmIsTopMostVisibleWindow, (HWIN hWin), MANAGER, FALSE,                                  \
    WM_CIF_M(IsTopMostVisibleWindow), (hWin), RET_FWD)                                            \
  /* show, draw, hide, resize, notify */                                                          \
  X(BOOL, _WmShowWindow, (HWIN hWin, const char* /*file*/, int /*line*/), MANAGER, FALSE,         \
    WM_CIF_M(ShowWindow), (hWin), RET_FWD)                                                        \
  X(BOOL, WmShowWindowRectArea, (HWIN hWin, INT32 x, INT32 y, INT32 w, INT32 h), MANAGER, FALSE,  \
    WM_CIF_M(ShowWindowRectArea), (hWin, WmRect{x, y, w, h}), RET_FWD)                            \
  X(BOOL, _WmHideWindow, (HWIN hWin, const char* file, int line), MANAGER, FALSE,                 \
    WM_CIF_M(_HideWindow), (hWin, file, line), RET_FWD)                                           \
  X(BOOL, _WmDrawWindow, (HWIN hWin, BOOL bDrawChild, const char* file, int line), MANAGER,       \
    FALSE, WM_CIF_M(_DrawWindow), (hWin, bDrawChild, file, line), RET_FWD)                        \
  X(BOOL, _WmDrawWindowNoChangeZOrder, (HWIN hWin, BOOL bDrawChild), MANAGER, FALSE,              \
    WM_CIF_M(CallDrawWindowNoChangeZOrder), (hWin, bDrawChild, TRUE), RET_FWD)                    \
  X(BOOL, WmInvalidateWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(InvalidateWindow), (hWin),    \
    RET_FWD)                                                                                      \
  X(BOOL, WmResizeWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(ResizeWindow), (hWin), RET_FWD)   \
  X(BOOL, WmCallWindowResizeHandler, (HWIN hWin), MANAGER, FALSE,                                 \
    WM_CIF_M(CallWindowResizeHandler), (hWin), RET_FWD)                                           \
  X(BOOL, WmSetShowState, (HWIN hWin, WmShowState state), MANAGER, FALSE,                         \
    WM_CIF_M(SetShowState), (hWin, state), RET_FWD)                                               \
  X(BOOL, WmIsVisibleWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(IsVisibleWindow), (hWin),      \
    RET_FWD)                                                                                      \
  X(BOOL, WmIsVisibleWindow2, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(IsVisibleWindow2), (hWin),    \
    RET_FWD)                                                                                      \
  X(BOOL, __WmWinIsVisibleClipRect, (HWIN hWin, WmRect* pRect, BOOL bCheckZOrder), MANAGER,       \
    FALSE, WM_CIF_M(IsVisibleClipRect), (hWin, pRect, bCheckZOrder), RET_FWD)                     \
  X(BOOL, __WmWinIsVisibleByZOrder, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(IsVisibleByZOrder),     \
    (hWin), RET_FWD)                                                                              \
  X(BOOL, _WmWinNotifyWindow,                                                                     \
    (HWIN hWinDest, HWIN hWinScr, UINT16 nType, ULONG param1, ULONG param2, void* pParam3),       \
    MANAGER, FALSE, WM_CIF_M(NotifyWindow), (hWinDest, hWinScr, nType, param1, param2, pParam3),  \
    RET_FWD)                                                                                      \
  X(BOOL, _WmWinNotifyWindowEx,                                                                   \
    (HWIN hWinDest, HWIN hWinScr, UINT16 nType, UINT16 nSubType, ULONG param1, ULONG param2,      \
     void* pParam3),                                                                              \
    MANAGER, FALSE, WM_CIF_M(NotifyWindowEx),                                                     \
    (hWinDest, hWinScr, nType, nSubType, param1, param2, pParam3, FALSE), RET_FWD)                \
  /* window properties through the manager */                                                     \
  X(BOOL, WmSetWindowRect, (HWIN hWin, WmRect* pRect), MANAGER, FALSE, WM_CIF_M(SetWindowRect),   \
    (hWin, pRect), RET_FWD)                                                                       \
  X(BOOL, WmSetWindowBorder, (HWIN hWin, int border), MANAGER, FALSE, WM_CIF_M(SetWindowBorder),  \
    (hWin, border), RET_FWD)                                                                      \
  X(BOOL, WmSetWindowBgColor, (HWIN hWin, COLOR color), MANAGER, FALSE,                           \
    WM_CIF_M(SetWindowBgColor), (hWin, color), RET_FWD)                                           \
  X(BOOL, WmSetWindowFgColor, (HWIN hWin, COLOR color), MANAGER, FALSE,                           \
    WM_CIF_M(SetWindowFgColor), (hWin, color), RET_FWD)                                           \
  X(BOOL, WmSetWindowFont, (HWIN hWin, HFNT hFont), MANAGER, FALSE, WM_CIF_M(SetWindowFont),      \
    (hWin, hFont), RET_FWD)                                                                       \
  X(BOOL, WmSetWindowStyle, (HWIN hWin, int style), MANAGER, FALSE, WM_CIF_M(SetWindowStyle),     \
    (hWin, style), RET_FWD)                                                                       \
  X(BOOL, WmEnableWindow, (HWIN hWin, BOOL bEnable), MANAGER, FALSE, WM_CIF_M(EnableWindow),      \
    (hWin, bEnable), RET_FWD)                                                                     \
  X(BOOL, WmCheckTouchEnabled, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(CheckTouchEnabled), (hWin),  \
    RET_FWD)                                                                                      \
  X(BOOL, WmSetTransparentMode, (BOOL bUsed), NONE, FALSE, WM_CIF_M(SetUseTransparentBgForGC),    \
    (bUsed), RET_TRUE)                                                                            \
  X(BOOL, WmSetWindowTransparentMode, (HWIN hWin, BOOL bUsed), MANAGER, FALSE,                    \
    WM_CIF_M(SetWindowTransparentMode), (hWin, bUsed), RET_FWD)                                   \
  X(BOOL, WmSetWindowFgOpacityLevel, (HWIN hWin, int percentage), MANAGER, FALSE,                 \
    WM_CIF_M(SetWindowFgOpacityLevel), (hWin, percentage, TRUE), RET_FWD)                         \
  X(BOOL, WmSetWindowBgOpacityLevel, (HWIN hWin, int percentage), MANAGER, FALSE,                 \
    WM_CIF_M(SetWindowBgOpacityLevel), (hWin, percentage, TRUE), RET_FWD)                         \
  X(BOOL, WmSetWindowFgOpacityLevelEx, (HWIN hWin, int level), MANAGER, FALSE,                    \
    WM_CIF_M(SetWindowFgOpacityLevel), (hWin, level, FALSE), RET_FWD)                             \
  X(BOOL, WmSetWindowBgOpacityLevelEx, (HWIN hWin, int level), MANAGER, FALSE,                    \
    WM_CIF_M(SetWindowBgOpacityLevel), (hWin, level, FALSE), RET_FWD)                             \
  X(BOOL, WmSetDefaultFgOpacityLevel, (int screen, int level), NONE, FALSE,                       \
    WM_CIF_M(SetDefaultFgOpacityLevel), ((WmScreen)screen, level), RET_TRUE)                      \
  X(BOOL, WmSetDefaultBgOpacityLevel, (int screen, int level), NONE, FALSE,                       \
    WM_CIF_M(SetDefaultBgOpacityLevel), ((WmScreen)screen, level), RET_TRUE)                      \
  X(int, WmGetDefaultFgOpacityLevel, (int screen), NONE, 0, WM_CIF_M(GetDefaultFgOpacityLevel),   \
    ((WmScreen)screen), RET_FWD)                                                                  \
  X(int, WmGetDefaultBgOpacityLevel, (int screen), NONE, 0, WM_CIF_M(GetDefaultBgOpacityLevel),   \
    ((WmScreen)screen), RET_FWD)                                                                  \
  X(BOOL, WmSetDefaultLocalStyleSet, (int screen, void* pStyleSet), NONE, FALSE,                  \
    WM_CIF_M(SetDefaultLocalStyleSet), ((WmScreen)screen, pStyleSet), RET_TRUE)                   \
  X(void*, WmGetDefaultLocalStyleSet, (int screen), NONE, nullptr,                                \
    WM_CIF_M(GetDefaultLocalStyleSet), ((WmScreen)screen), RET_FWD)                               \
  X(BOOL, WmSetWindowLocalStyleSet, (HWIN hWin, void* pStyleSet), MANAGER, FALSE,                 \
    WM_CIF_M(SetWindowLocalStyleSet), (hWin, pStyleSet), RET_FWD)                                 \
  /* event blocking and expose control */                                                         \
  X(BOOL, WmIsRotateEventBlocked, (), NONE, FALSE, WM_CIF_M(GetBlockRotateEvent), (), RET_FWD)    \
  X(BOOL, WmBlockExposeEvent, (BOOL bBlock), NONE, FALSE, WM_CIF_M(SetBlockExpose), (bBlock),     \
    RET_TRUE)                                                                                     \
  X(BOOL, WmBlockAllExposeEvent, (BOOL bBlock), NONE, FALSE, WM_CIF_M(SetBlockAllExpose),         \
    (bBlock), RET_TRUE)                                                                           \
  X(BOOL, WmIsBlockAllExposeEvent, (), NONE, FALSE, WM_CIF_M(GetBlockAllExpose), (), RET_FWD)     \
  X(BOOL, WmGetBlockExposeEvent, (), NONE, FALSE, WM_CIF_M(GetBlockExpose), (), RET_FWD)          \
  X(void, _WmBlockDispatchExpose, (BOOL bBlock), NONE, 0, WM_CIF_M(SetBlockDispatchExpose),       \
    (bBlock), RET_VOID)                                                                           \
  X(BOOL, _WmSetSendExposeEvent, (HWIN hWin, BOOL bSend), NONE, FALSE,                            \
    WM_CIF_M(SetSendExposeEvent), (hWin, bSend), RET_TRUE)                                        \
  X(HWIN, _WmGetSendExposeEvent, (), NONE, -1, WM_CIF_M(GetSendExposeEvent), (), RET_FWD)         \
  X(BOOL, WmSetPriorPopupExposeFlag, (int screen, BOOL bFlag), NONE, FALSE,                       \
    WM_CIF_M(SetPriorPopupExposeFlag), ((WmScreen)screen, bFlag), RET_TRUE)                       \
  /* touch areas */                                                                               \
  X(BOOL, WmAddTouchArea, (HWIN hWin, int id, WmRect rect), MANAGER, FALSE,                       \
    WM_CIF_M(AddTouchArea), (hWin, id, rect), RET_FWD)                                            \
  X(BOOL, WmRemoveTouchArea, (HWIN hWin, int id), MANAGER, FALSE, WM_CIF_M(RemoveTouchArea),      \
    (hWin, id), RET_FWD)                                                                          \
  X(void, WmSetCurrentTouchArea, (HWIN hWin), MANAGER, 0, WM_CIF_M(SetCurrentTouchArea), (hWin),  \
    RET_VOID)                                                                                     \
  X(HWIN, WmGetTouchAreaWindow, (int screen), NONE, -1, WM_CIF_M(GetTouchAreaWindow),             \
    ((WmScreen)screen), RET_FWD)                                                                  \
  /* TV-out */                                                                                    \
  X(BOOL, WmRefreshTvOutDisplay, (WmScreen screen), MANAGER, FALSE,                               \
    WM_CIF_M(RefreshTvOutDisplay), (screen), RET_FWD)                                             \
  X(BOOL, WmStopTvOutDisplay, (WmScreen screen, WmTvOutDisplayType type), MANAGER, FALSE,         \
    WM_CIF_M(StopTvOutDisplay), (screen, type), RET_FWD)                                          \
  /* key hook and diagnostics */                                                                  \
  X(BOOL, WmRegisterKeyEventCallback, (WmHandleEvent callback), NONE, FALSE,                      \
    WM_CIF_M(RegisterKeyEventCallback), (callback), RET_FWD)                                      \
  X(void, _WmPrintWindowInfo, (UINT32 code, HWIN hWin), NONE, 0, WM_CIF_M(PrintWindowInfo),       \
    (code, hWin), RET_VOID)                                                                       \
  X(void, _WmPrintAllWindowInfo, (UINT32 code), NONE, 0, WM_CIF_M(PrintAllWindowInfo), (code),    \
    RET_VOID)                                                                                     \
  X(void, _WmPrintWindowFocusChangeInfo, (UINT32 code), NONE, 0,                                  \
    WM_CIF_M(PrintWindowFocusChangeInfo), (code), RET_VOID)

#define WM_CIF_WINDOW_LIST(X)                                                                     \
  /* trees and focus */                                                                           \
  X(HWIN, WmGetFocusWindowEx, (HWIN hWin), TESTED, 0, w->GetCurrentFocusedWindow())               \
  /* rectangles, borders, coordinates */                                                          \
  X(int, WmGetWindowClientRectX, (HWIN hWin), TESTED, 0, w->GetClientRect().x)                    \
  X(int, WmGetWindowClientRectY, (HWIN hWin), TESTED, 0, w->GetClientRect().y)                    \
  X(int, WmGetWindowClientRectWidth, (HWIN hWin), TESTED, 0, w->GetClientRect().w)                \
  X(int, WmGetWindowClientRectHeight, (HWIN hWin), TESTED, 0, w->GetClientRect().h)               \
  X(int, WmGetWindowBorderWidth, (HWIN hWin, WmBorderPos pos), TESTED, -1,                        \
    w->GetBorderThickness(pos))                                                                   \
  X(BOOL, WmSetWindowCoordinate, (HWIN hWin, WmCoordinate kind), TESTED, FALSE,                   \
    w->SetCoordinateKind(kind))                                                                   \
  X(BOOL, WmSetWindowCoordinateEx, (HWIN hWin, WmCoordinate kind, BOOL bResize), TESTED, FALSE,   \
    ((void)bResize, w->SetCoordinateKind(kind)))                                                  \
  X(BOOL, WmGetWindowCoordinate, (HWIN hWin, WmCoordinate* pKind), TESTED, FALSE,                 \
    VEZU::cif::CopyOut(pKind, "pKind", w->GetCoordinateKind()))                                                      \
  X(BOOL, WmSetWindowPos, (HWIN hWin, int x, int y), SILENT, FALSE, w->SetWindowPos(x, y))        \
  /* identity, state pointer, marks */                                                            \
  X(BOOL, WmSetWindowName, (HWIN hWin, char* pName), SILENT, FALSE,                               \
    (w->SetWindowName(pName), TRUE))                                                              \
  X(WmState*, WmGetWindowState, (HWIN hWin), TESTED, nullptr, w->GetWmState())                    \
  X(BOOL, WmSetWindowState, (HWIN hWin, WmState* pState), TESTED, FALSE,                          \
    (w->SetWmState(pState), TRUE))                                                                \
  X(WmScreen, WmGetWindowScreen, (HWIN hWin), TESTED, SCREEN_INVALID, w->GetDestinationScreen())  \
  X(BOOL, _WmSetWindowUsedWinSet, (HWIN hWin, BOOL bUsed), TESTED, FALSE,                         \
    (w->SetReservedByWindowSet(bUsed), TRUE))                                                     \
  X(BOOL, _WmSetWindowInternalStyle, (HWIN hWin, WmInternalStyle style), TESTED, FALSE,           \
    (w->SetAuxiliaryWindowType(style), TRUE))                                                     \
  /* colours, style, touch, keys */                                                               \
  X(BOOL, WmGetWindowBgColor, (HWIN hWin, COLOR* pBgColor), TESTED, FALSE,                        \
    VEZU::cif::CopyOut(pBgColor, "pBgColor", w->GetBgColor()))                                                          \
  X(int, WmGetWindowStyle, (HWIN hWin), TESTED, -1, w->GetWindowStyle())                          \
  X(BOOL, WmSetWindowReplacementColor, (HWIN hWin, ULONG color), TESTED, FALSE,                   \
    (w->SetReplacementColor((COLOR32)color), TRUE))                                               \
  X(BOOL, WmIsTouchEnabled, (HWIN hWin), TESTED, FALSE, w->GetTouchEnable())                      \
  X(WmKeyReceivedType, WmGetWindowKeyReceiveType, (HWIN hWin), TESTED, WM_KEY_IGNORE_ALLKEY,      \
    w->GetReceiveReleasedKeyEventAfterFocuseMoved())                                              \
  X(BOOL, WmSetWindowKeyReceiveType, (HWIN hWin, WmKeyReceivedType type), TESTED, FALSE,          \
    (w->SetReceiveReleasedKeyEventAfterFocuseMoved(type), TRUE))                                  \
  /* transparency, opacity, style sets, background bitmaps */                                     \
  X(BOOL, WmGetWindowTransparentMode, (HWIN hWin), TESTED, FALSE,                                 \
    w->GetUseTransparentBgForGC())                                                                \
  X(BOOL, WmSetSpecificWindowFgOpacityLevel, (HWIN hWin, int percentage), TESTED, FALSE,          \
    VEZU::cif::SetOpacityPercent(w, percentage, TRUE))                                            \
  X(BOOL, WmSetSpecificWindowBgOpacityLevel, (HWIN hWin, int percentage), TESTED, FALSE,          \
    VEZU::cif::SetOpacityPercent(w, percentage, FALSE))                                           \
  X(BOOL, WmSetSpecificWindowFgOpacityLevelEx, (HWIN hWin, int level), TESTED, FALSE,             \
    (w->SetFgOpacityLevel(level, FALSE), TRUE))                                                   \
  X(BOOL, WmSetSpecificWindowBgOpacityLevelEx, (HWIN hWin, int level), TESTED, FALSE,             \
    (w->SetBgOpacityLevel(level, FALSE), TRUE))                                                   \
  X(int, WmGetWindowFgOpacityLevel, (HWIN hWin), TESTED, 0, w->GetFgOpacityLevel(TRUE))           \
  X(int, WmGetWindowBgOpacityLevel, (HWIN hWin), TESTED, 0, w->GetBgOpacityLevel(TRUE))           \
  X(int, WmGetWindowFgOpacityLevelEx, (HWIN hWin), TESTED, 0, w->GetFgOpacityLevel(FALSE))        \
  X(int, WmGetWindowBgOpacityLevelEx, (HWIN hWin), TESTED, 0, w->GetBgOpacityLevel(FALSE))        \
  X(void*, WmGetWindowLocalStyleSet, (HWIN hWin), TESTED, nullptr, w->GetLocalStyleSet())         \
  X(BOOL, WmSetWindowBgBitmap, (HWIN hWin, WmBitmap* pBitmap), TESTED, FALSE,                     \
    w->SetAllWindowsBgBitmap(pBitmap))                                                            \
  X(WmBitmap*, WmGetWindowBgBitmap, (HWIN hWin), TESTED, nullptr, w->GetBmWindowBg())             \
  /* frame buffer, clipping, overlay, drag and drop */                                            \
  X(COLOR*, WmGetWindowFrameBuffer, (HWIN hWin), TESTED, nullptr, w->GetMainGraphicBuffer())      \
  X(COLOR*, WmGetMainFrameBuffer, (HWIN hWin), TESTED, nullptr, w->GetMainGraphicBuffer())        \
  X(BOOL, _WmSetWindowNC, (HWIN hWin, BOOL bDrawNC), TESTED, FALSE,                               \
    (w->SetDoClipping(!bDrawNC), TRUE))                                                           \
  X(BOOL, WmSetWindowClippingEnable, (HWIN hWin, BOOL bEnable), TESTED, FALSE,                    \
    (w->SetDoClipping(bEnable), TRUE))                                                            \
  X(BOOL, WmSetWindowOverlayState, (HWIN hWin, WmOverlayState state), TESTED, FALSE,              \
    w->SetOverlayState(state))                                                                    \
  X(WmOverlayState, WmGetWindowOverlayState, (HWIN hWin), TESTED, WINDOW_STATE_OVERLAY_INVALID,   \
    w->GetOverlayState())                                                                         \
  X(BOOL, WmSetWindowDropEventInfo, (HWIN hWin, WmDropEvent* pDropEvent), TESTED, FALSE,          \
    w->SetDropEventInfo(pDropEvent))                                                      \
  X(BOOL, WmGetWindowDropEventInfo, (HWIN hWin, WmDropEvent* pDropEvent), TESTED, FALSE,          \
    w->GetDropEventInfo(pDropEvent))                                                              \
  /* TV-out */                                                                                    \
  X(BOOL, WmSetWindowTvOutDisplayStyle, (HWIN hWin, WmTvOutDisplayStyle style), TESTED, FALSE,    \
    w->SetTvOutDisplayStyle(style))                                                               \
  X(WmTvOutDisplayStyle, WmGetWindowTvOutDisplayStyle, (HWIN hWin), SILENT,                       \
    WINDOW_DISPLAY_TVOUT_DEFAULT, w->GetTvOutDisplayStyle())                                      \
  X(BOOL, WmSetWindowTvOutDisplayExpansion, (HWIN hWin, WmTvOutDisplayExpansion expansion),       \
    TESTED, FALSE, w->SetTvOutDisplayExpansion(expansion))                                        \
  X(WmTvOutDisplayExpansion, WmGetWindowTvOutDisplayExpansion, (HWIN hWin), SILENT,               \
    WM_TVOUT_EXPANSION_DEFAULT, w->GetTvOutDisplayExpansion())

#define WM_CIF_RETIRED_LIST(X)                                                                    \
  X(HWIN, _WmCreateWindow,                                                                        \
    (WmCreateStruct* /*pCreate*/, WmState* /*pState*/, WmEventMapEntry* /*pMap*/,                 \
     const char* /*file*/, int line),                                                             \
    -1, line, WM_CIF_DEPRECATED)                                                                  \
  X(BOOL, WmIsChildWindow, (HWIN hWin, HWIN /*hChild*/), FALSE, hWin, WM_CIF_DEPRECATED)          \
  X(BOOL, WmSetFakeFocusWindow, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                      \
  X(HWIN, WmGetFakeFocusWindow, (WmScreen screen), FALSE, screen, WM_CIF_DEPRECATED)              \
  X(BOOL, _WmBlockExpose, (BOOL bBlock), FALSE, bBlock, WM_CIF_DEPRECATED)                        \
  X(BOOL, _WmWinGetWindowAbsRect_Old, (HWIN hWin, WmRect* /*pRect*/), FALSE, hWin,                \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, _WmSetWindowInfo, (HWIN hWin, void* /*pInfo*/), FALSE, hWin, WM_CIF_DEPRECATED)         \
  X(BOOL, _WmSetWindowTbl, (void* /*pTbl*/), FALSE, 0, WM_CIF_DEPRECATED)                         \
  X(BOOL, _WmInitializeWindow, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                       \
  X(BOOL, _WmAttachChild2Parent, (HWIN hChild, HWIN /*hParent*/), FALSE, hChild,                  \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, __WmRestoreFrameBuffer, (WmScreen screen), FALSE, screen, WM_CIF_DEPRECATED)            \
  X(BOOL, _WmConnectCallback, (HWIN hWin, WmEventMapEntry* /*pMap*/), FALSE, hWin,                \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, _WmRaiseWindow2Top, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                        \
  X(BOOL, _WmSetWindowClipRect, (HWIN hWin, WmRect* /*pRect*/), FALSE, hWin, WM_CIF_DEPRECATED)   \
  X(BOOL, _WmReleaseWindowClipRect, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                  \
  X(HWIN, _WmGetOldFocusWindow, (WmScreen screen), FALSE, screen, WM_CIF_DEPRECATED)              \
  X(int, _WmGetFocusChangeInfoIndex, (int itemPos), FALSE, itemPos, WM_CIF_DEPRECATED)            \
  X(BOOL, _WmSetWindowChangeZOrder, (HWIN hWin, BOOL /*bChange*/), FALSE, hWin,                   \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, __WmSetWindowBgBitmapRecursive, (HWIN hWin, WmBitmap* /*pBitmap*/), FALSE, hWin,        \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, WmSetWindowAlphablendingMode, (HWIN hWin, BOOL /*bMode*/), FALSE, hWin,                 \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, WmGetWindowAlphablendingMode, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)              \
  X(BOOL, WmGetWindowDrawnState, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                     \
  X(BOOL, WmRestoreFocusWindow, (WmScreen screen), FALSE, screen, WM_CIF_DEPRECATED)              \
  X(BOOL, WmGetKeyEventCallback, (WmHandleEvent* /*pCallback*/), FALSE, 0, WM_CIF_DEPRECATED)     \
  X(BOOL, WmSetWindowShowRecursive, (HWIN hWin, BOOL /*bRecursive*/), FALSE, hWin,                \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, WmGetWindowShowRecursive, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                  \
  X(BOOL, WmIsVisibleRect, (HWIN hWin, WmRect* /*pRect*/), FALSE, hWin, WM_CIF_DEPRECATED)        \
  X(BOOL, WmIsVisibleWindow3, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                        \
  X(BOOL, WmIsWindowEditable, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)                        \
  X(BOOL, WmSetWindowEditable, (HWIN hWin, BOOL /*bEditable*/), FALSE, hWin, WM_CIF_DEPRECATED)   \
  X(BOOL, _WmIsVisibleWindowExposeEvent, (HWIN hWin), FALSE, hWin, WM_CIF_DEPRECATED)             \
  X(BOOL, WmSetWindowDragEvent, (HWIN hWin, BOOL /*bDrag*/), FALSE, hWin, WM_CIF_DEPRECATED)      \
  X(BOOL, WmInitTouchArea, (), FALSE, 0, WM_CIF_DEPRECATED)                                       \
  X(BOOL, WmCheckTouchArea, (WmScreen screen, int /*x*/, int /*y*/), FALSE, screen,               \
    WM_CIF_DEPRECATED)                                                                            \
  X(int, WmGetWindowX, (HWIN hWin), 0, hWin, WM_CIF_DEPRECATED)                                   \
  X(int, WmGetWindowY, (HWIN hWin), 0, hWin, WM_CIF_DEPRECATED)                                   \
  X(int, WmGetWindowWidth, (HWIN hWin), 0, hWin, WM_CIF_DEPRECATED)                               \
  X(int, WmGetWindowHeight, (HWIN hWin), 0, hWin, WM_CIF_DEPRECATED)                              \
  X(void*, _WmGetWindowTbl, (), nullptr, 0, WM_CIF_DEPRECATED)                                    \
  X(void*, _WmGetWindowInfo, (HWIN hWin), nullptr, hWin, WM_CIF_DEPRECATED)                       \
  X(HWIN, WmGetRootWindowByEventHandler, (HEventHandler hEH), -1, hEH, WM_CIF_DEPRECATED)         \
  X(HWIN, WmGetPrevFocusWindow, (WmScreen screen), -1, screen, WM_CIF_DEPRECATED)                 \
  X(BOOL, _WmSetWindowEventHandler, (HWIN hWin, HEventHandler /*hEH*/), TRUE, hWin,               \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, _WmSetWindowEventHandlerRecursive, (HWIN hWin, HEventHandler /*hEH*/), TRUE, hWin,      \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, _WmHookNormalEventHandler, (HWIN hWin, WmHandleEvent /*handleEvent*/), TRUE, hWin,      \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, _WmSetNormalEventHandler, (HWIN hWin, WmHandleEvent /*handleEvent*/), TRUE, hWin,       \
    WM_CIF_DEPRECATED)                                                                            \
  X(BOOL, _WmInsertNormalEventHandler, (HWIN hWin, WmHandleEvent /*handleEvent*/), TRUE, hWin,    \
    WM_CIF_DONT_CALL)                                                                             \
  X(BOOL, _WmRemoveKeyPressedHandler, (HWIN hWin, WmHandleEvent /*handleEvent*/), TRUE, hWin,     \
    WM_CIF_DONT_CALL)

#define WM_CIF_STUB_LIST(X)                                                                       \
  X(BOOL, WmRefreshTvOutDisplayByWindow, (HWIN /*hWin*/), TRUE)                                   \
  X(BOOL, WmSetTvOutSystemType, (WmScreen /*screen*/), TRUE)                                      \
  X(BOOL, WmResizeAllWindow, (WmScreen /*screen*/, BOOL /*bShow*/), TRUE)

#define WM_CIF_CUSTOM_LIST(X)                                                                     \
  X(const char*, _WmGetWindowName, (HWIN hWin), SILENT, nullptr, WM_CIF_NO_MEMBER)                \
  X(const char*, _WmGetWindowTypeName, (HWIN hWin), SILENT, nullptr, WM_CIF_NO_MEMBER)            \
  X(const char*, _WmGetWindowEHName, (HWIN hWin), SILENT, nullptr, WM_CIF_NO_MEMBER)              \
  X(HWIN, WmGetParentWindow, (HWIN hWin), TESTED, 0, WM_CIF_M(GetParentWindowHandle))             \
  X(BOOL, _WmBringWindowToTopInternal, (HWIN hWin), TESTED, FALSE, WM_CIF_M(MoveWindowToTop))     \
  X(BOOL, WmGetShowState, (HWIN hWin, WmShowState* pState), TESTED, FALSE, WM_CIF_NO_MEMBER)      \
  X(BOOL, WmGetWindowRect, (HWIN hWin, WmRect* pRect), TESTED, FALSE, WM_CIF_NO_MEMBER)           \
  X(BOOL, WmGetWindowClientRect, (HWIN hWin, WmRect* pRect), TESTED, FALSE, WM_CIF_NO_MEMBER)     \
  X(BOOL, WmGetWindowAbsRect, (HWIN hWin, WmRect* pRect), TESTED, FALSE, WM_CIF_NO_MEMBER)        \
  X(BOOL, _WmWinGetWindowAbsRect, (HWIN hWin, WmRect* pRect), SILENT, FALSE, WM_CIF_NO_MEMBER)    \
  X(BOOL, WmIsHorizontalWindow, (HWIN hWin), MANAGER, FALSE, WM_CIF_M(GetWindowOrientation))      \
  X(BOOL, WmGetScreenMetrics, (WmScreenMetrics* pScreenMetrics, WmScreen screen), NONE, FALSE,    \
    WM_CIF_M(GetScreenMetrics))                                                                   \
  X(BOOL, WmGetWindowType, (HWIN hWin, int* pType), TESTED, FALSE, WM_CIF_NO_MEMBER)              \
  X(void, _WmSetWindowChild, (HWIN hWin), ASSERTED, 0, WM_CIF_NO_MEMBER)                          \
  X(BOOL, WmGetWindowFgColor, (HWIN hWin, COLOR* pFgColor), TESTED, FALSE, WM_CIF_NO_MEMBER)      \
  X(BOOL, WmGetWindowFont, (HWIN hWin, HFNT* phFont), TESTED, FALSE, WM_CIF_NO_MEMBER)            \
  X(BOOL, WmIsWindowEnabled, (HWIN hWin, BOOL* pbEnable), TESTED, FALSE, WM_CIF_NO_MEMBER)        \
  X(BOOL, WmSetTouchEnable, (HWIN hWin, BOOL bEnable), TESTED, FALSE, WM_CIF_NO_MEMBER)           \
  X(BOOL, WmGetWindowForm, (HWIN hWin, WmForm_t* pForm), TESTED, FALSE, WM_CIF_NO_MEMBER)         \
  X(BOOL, WmSetWindowForm, (HWIN hWin, WmForm_t* pForm), TESTED, FALSE, WM_CIF_NO_MEMBER)         \
  X(void, WmBlockRotateEvent, (BOOL bBlock), NONE, 0, WM_CIF_M(SetBlockRotateEvent))              \
  X(BOOL, WmGetPriorPopupExposeFlag, (int screen, BOOL* pbFlag), NONE, TRUE,                      \
    WM_CIF_M(GetPriorPopupExposeFlag))                                                            \
  X(void, __WmPrintWindowDebugInfo, (UINT32 code), NONE, 0, WM_CIF_M(PrintCreatedWindowTree))     \
  X(void, _WmAlertMessageBox, (BOOL (*pfnCheckHandleOverflow)()), NONE, 0, WM_CIF_NO_MEMBER)      \
  X(void, _WmFreeWindowSystemMemory, (), NONE, 0, WM_CIF_NO_MEMBER)                               \
  X(BOOL, WmStartTvOutDisplay, (WmScreen screen, WmTvOutDisplayType type), NONE, TRUE,            \
    WM_CIF_NO_MEMBER)

#define WM_CIF_ELSEWHERE_LIST(X)                                                                  \
  X(__WmInstallWindowProcs, NONE, TRUE)                                                           \
  X(WmSetWindowDestroyHandler, RETIRED, FALSE)                                                    \
  X(WmHookWindowDestroyHandler, RETIRED, FALSE)                                                   \
  X(WmRemoveWindowDestroyHandler, RETIRED, TRUE)                                                  \
  X(WmCallFirstDestroyHandler, RETIRED, TRUE)                                                     \
  X(WmCallNextDestroyHandler, EVENT, FALSE)                                                       \
  X(WmSetPreProcessEventHandler, RETIRED, FALSE)                                                  \
  X(WmCallDefaultEventHandler, EVENT, FALSE)
// clang-format on
