// Flat window interface (WmWindowCoreCIF.h): the bodies generated from the
// rows of WmWindowCoreCIFTable.h (forwarders to the manager, window
// property accessors, retired entry points, fixed-answer stubs) and the
// entries whose checks or traces do not fit a row (name lookups, parent
// with its postcondition, output-pointer checks, diagnostics).
//
// Relies on the window manager core, the window object, the event manager
// (handler names) and the system base (reports, last error, debug print).
#include "WmWindowCoreCIF.h"

#include <cstring>
#include <utility>

using VEZU::CWmWindow;

namespace VEZU::cif {

namespace {

CallSpy gSpy = nullptr;

template <class R>
R FromWord(INT64 word) {
  if constexpr (std::is_void_v<R>)
    return;
  else if constexpr (std::is_pointer_v<R>)
    return reinterpret_cast<R>((intptr_t)word);
  else
    return static_cast<R>(word);
}

// One manager call, offered to the spy first.
template <auto Member, class... A>
decltype(auto) Forward(A&&... a) {
  using R = decltype((pgManager->*Member)(std::forward<A>(a)...));
  if (gSpy != nullptr) {
    const INT64 words[sizeof...(A) + 1] = {SpyWord(a)..., 0};
    INT64 answer = 0;
    if (gSpy(&MemberTag<Member>, words, (int)sizeof...(A), &answer)) return FromWord<R>(answer);
  }
  return (pgManager->*Member)(std::forward<A>(a)...);
}

// Convention 1: the handle must name a live window.
CWmWindow* TESTED(HWIN hWin) {
  if (pgManager->VerifyWindowInstance(hWin)) return pgManager->GetWindow(hWin);
  _SysSaveAssertMsg("hWin=%d\n", hWin);
  REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWin)");
  return nullptr;
}

// The window of the handle, or NULL without a report.
CWmWindow* SILENT(HWIN hWin) { return pgManager->GetWindow(hWin); }

// A NULL output pointer is reported with the parameter's name.
BOOL RequirePointer(const void* p, const char* name) {
  if (p != nullptr) return TRUE;
  REQUIRE_TEXT(FALSE, name);
  return FALSE;
}

// Copies a value out; a NULL pointer is reported and FALSE returned
// rather than written through.
template <class T>
BOOL CopyOut(T* p, const char* name, T value) {
  if (!RequirePointer(p, name)) return FALSE;
  *p = value;
  return TRUE;
}

const char* OrNull(const char* s) { return s != nullptr ? s : "NULL"; }

// The trace line of a getter or setter that succeeded.
void TraceWindow(const char* entry, HWIN hWin) {
  SysDebugPrintf(WM_CODE_TRACE, "%s (\"%s\" \"%s\" \"%s\" %d)\n", entry,
                 OrNull(_WmGetWindowEHName(hWin)), OrNull(_WmGetWindowTypeName(hWin)),
                 OrNull(_WmGetWindowName(hWin)), hWin);
}

void TraceRect(const char* entry, HWIN hWin, const WmRect& r) {
  SysDebugPrintf(WM_CODE_TRACE, "%s: %d %d %d %d (\"%s\" \"%s\" \"%s\" %d)\n", entry, r.x, r.y, r.w,
                 r.h, OrNull(_WmGetWindowEHName(hWin)), OrNull(_WmGetWindowTypeName(hWin)),
                 OrNull(_WmGetWindowName(hWin)), hWin);
}

// A percentage for one window only; above 100 (or below 0) there is no
// conversion entry, so the call is refused and the level kept.
BOOL SetOpacityPercent(CWmWindow* w, int percentage, BOOL bFg) {
  if (!REQUIRE_TEXT(percentage >= 0 && percentage <= OPACITY_UPPER_LIMIT_GUI,
                    "( p_opacityLevel <= OPACITY_UPPER_LIMIT_GUI )"))
    return FALSE;
  if (bFg)
    w->SetFgOpacityLevel(percentage, TRUE);
  else
    w->SetBgOpacityLevel(percentage, TRUE);
  return TRUE;
}

}  // namespace

CallSpy SetCallSpy(CallSpy spy) {
  CallSpy previous = gSpy;
  gSpy = spy;
  return previous;
}

}  // namespace VEZU::cif

// ---- Generated entries ---------------------------------------------------------------

#define WM_CIF_CHECK_TESTED(fail) \
  if (VEZU::cif::TESTED(hWin) == nullptr) return fail;
#define WM_CIF_CHECK_MANAGER(fail)
#define WM_CIF_CHECK_NONE(fail)
#define WM_CIF_RESULT_RET_FWD(call) return call;
#define WM_CIF_RESULT_RET_TRUE(call) \
  call;                              \
  return TRUE;
#define WM_CIF_RESULT_RET_VOID(call) call;

#define WM_CIF_DEFINE_FORWARD(ret, name, params, check, fail, member, args, result)    \
  ret(name) params {                                                                   \
    WM_CIF_CHECK_##check(fail) WM_CIF_RESULT_##result(VEZU::cif::Forward<member> args) \
  }
WM_CIF_FORWARD_LIST(WM_CIF_DEFINE_FORWARD)
#undef WM_CIF_DEFINE_FORWARD

#define WM_CIF_DEFINE_WINDOW(ret, name, params, check, fail, expr) \
  ret(name) params {                                               \
    CWmWindow* w = VEZU::cif::check(hWin);                         \
    if (w == nullptr) return fail;                                 \
    ret answer = expr;                                             \
    VEZU::cif::TraceWindow(#name, hWin);                           \
    return answer;                                                 \
  }
WM_CIF_WINDOW_LIST(WM_CIF_DEFINE_WINDOW)
#undef WM_CIF_DEFINE_WINDOW

#define WM_CIF_DEFINE_RETIRED(ret, name, params, value, traceArg, format) \
  ret(name) params {                                                      \
    SysDebugPrintf(WM_CODE_LOG, #name format, (int)(traceArg));           \
    return value;                                                         \
  }
WM_CIF_RETIRED_LIST(WM_CIF_DEFINE_RETIRED)
#undef WM_CIF_DEFINE_RETIRED

#define WM_CIF_DEFINE_STUB(ret, name, params, value) \
  ret(name) params { return value; }
WM_CIF_STUB_LIST(WM_CIF_DEFINE_STUB)
#undef WM_CIF_DEFINE_STUB

// ---- Written-out entries ------------------------------------------------------------

const char* _WmGetWindowName(HWIN hWin) {
  CWmWindow* w = pgManager->GetWindow(hWin);
  if (w == nullptr) return nullptr;
  return strcmp(w->GetWindowName(), "UNKNOWN") == 0 ? w->GetClassName() : w->GetWindowName();
}

const char* _WmGetWindowTypeName(HWIN hWin) {
  CWmWindow* w = pgManager->GetWindow(hWin);
  return w != nullptr ? w->GetWindowTypeName() : nullptr;
}

const char* _WmGetWindowEHName(HWIN hWin) {
  CWmWindow* w = pgManager->GetWindow(hWin);
  return w != nullptr ? w->GetEventHanderName() : nullptr;
}

HWIN WmGetParentWindow(HWIN hWin) {
  if (VEZU::cif::TESTED(hWin) == nullptr) return 0;
  const HWIN hParent =
      VEZU::cif::Forward<WM_CIF_M(GetParentWindowHandle)>(WINDOWTREE_CREATE_ORDER, hWin);
  ENSURE(hParent != INVALID_HOBJ);
  return hParent;
}

BOOL _WmBringWindowToTopInternal(HWIN hWin) {
  if (VEZU::cif::TESTED(hWin) == nullptr) return FALSE;
  return WmBringWindowToTop(hWin);
}

BOOL WmGetShowState(HWIN hWin, WmShowState* pState) {
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr || !VEZU::cif::RequirePointer(pState, "pState")) return FALSE;
  *pState = w->GetWindowVisibility();
  VEZU::cif::TraceWindow("WmGetShowState", hWin);
  return TRUE;
}

namespace {

enum class RectKind { Window, Client, Abs };

BOOL CopyRect(const char* entry, HWIN hWin, WmRect* pRect, RectKind kind) {
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr || !VEZU::cif::RequirePointer(pRect, "pRect")) return FALSE;
  *pRect = kind == RectKind::Window   ? w->GetWindowRect()
           : kind == RectKind::Client ? w->GetClientRect()
                                      : w->GetAbsRect();
  VEZU::cif::TraceRect(entry, hWin, *pRect);
  return TRUE;
}

}  // namespace

BOOL WmGetWindowRect(HWIN hWin, WmRect* pRect) {
  return CopyRect("WmGetWindowRect", hWin, pRect, RectKind::Window);
}
BOOL WmGetWindowClientRect(HWIN hWin, WmRect* pRect) {
  return CopyRect("WmGetWindowClientRect", hWin, pRect, RectKind::Client);
}
BOOL WmGetWindowAbsRect(HWIN hWin, WmRect* pRect) {
  return CopyRect("WmGetWindowAbsRect", hWin, pRect, RectKind::Abs);
}

BOOL _WmWinGetWindowAbsRect(HWIN hWin, WmRect* pRect) {
  CWmWindow* w = pgManager->GetWindow(hWin);
  if (w == nullptr || pRect == nullptr) return FALSE;
  w->AdjustAbsRect();
  *pRect = w->GetAbsRect();
  return TRUE;
}

BOOL WmIsHorizontalWindow(HWIN hWin) {
  ENUM_WindowOrientation orientation = ORIENTATION_INVALID;
  if (!VEZU::cif::Forward<WM_CIF_M(GetWindowOrientation)>(hWin, &orientation)) return FALSE;
  return orientation == ORIENTATION_LANDSCAPE;
}

BOOL WmGetScreenMetrics(WmScreenMetrics* pScreenMetrics, WmScreen screen) {
  if (!VEZU::cif::RequirePointer(pScreenMetrics, "pScreenMetrics")) return FALSE;
  VEZU::cif::Forward<WM_CIF_M(GetScreenMetrics)>(*pScreenMetrics, screen);
  return TRUE;
}

BOOL WmGetWindowType(HWIN hWin, int* pType) {
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr || !VEZU::cif::RequirePointer(pType, "pType")) return FALSE;
  *pType = w->GetWindowType();
  SysDebugPrintf(WM_CODE_TRACE, "WmGetWindowType: (\"%s\" \"%s\" \"%s\" %d) \n",
                 VEZU::cif::OrNull(_WmGetWindowEHName(hWin)),
                 VEZU::cif::OrNull(_WmGetWindowTypeName(hWin)),
                 VEZU::cif::OrNull(_WmGetWindowName(hWin)), hWin);
  return TRUE;
}

void _WmSetWindowChild(HWIN hWin) {
  // The older window system went on after this report; nothing is touched
  // when the handle names no window.
  CWmWindow* w = pgManager->GetWindow(hWin);
  if (!ASSERT_TEXT(w != nullptr && pgManager->VerifyWindowInstance(hWin),
                   "pgManager->VerifyWindowInstance(hWin)"))
    return;
  w->SetIsChild(TRUE);
}

BOOL WmGetWindowFgColor(HWIN hWin, COLOR* pFgColor) {
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr || !VEZU::cif::RequirePointer(pFgColor, "pFgColor")) return FALSE;
  *pFgColor = w->GetFgColor();
  VEZU::cif::TraceWindow("WmGetWindowFgColor", hWin);
  return TRUE;
}

// A NULL output pointer of the font and enable getters is an invalid
// operation, looked at before the handle.
static BOOL NullOutput(const char* entry, const char* param, HWIN hWin) {
  SysDebugPrintf(WM_CODE_LOG, "%s: %s is NULL(\"%s\" \"%s\" \"%s\" %d)\n", entry, param,
                 VEZU::cif::OrNull(_WmGetWindowEHName(hWin)),
                 VEZU::cif::OrNull(_WmGetWindowTypeName(hWin)),
                 VEZU::cif::OrNull(_WmGetWindowName(hWin)), hWin);
  SysSetLastError(WM_ERR_INVALID_OP);
  return FALSE;
}

BOOL WmGetWindowFont(HWIN hWin, HFNT* phFont) {
  if (phFont == nullptr) return NullOutput("WmGetWindowFont", "phFont", hWin);
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr) return FALSE;
  *phFont = w->GetFont();
  VEZU::cif::TraceWindow("WmGetWindowFont", hWin);
  return TRUE;
}

BOOL WmIsWindowEnabled(HWIN hWin, BOOL* pbEnable) {
  if (pbEnable == nullptr) return NullOutput("WmIsWindowEnabled", "pbEnable", hWin);
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr) return FALSE;
  *pbEnable = w->GetEnable();
  return TRUE;
}

BOOL WmSetTouchEnable(HWIN hWin, BOOL bEnable) {
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr) return FALSE;
  w->SetTouchEnable(bEnable);
  SysDebugPrintf(WM_CODE_TRACE, "WmSetEnableTouch(%d,%d) \n", hWin, bEnable);
  return TRUE;
}

BOOL WmGetWindowForm(HWIN hWin, WmForm_t* pForm) {
  if (!VEZU::cif::RequirePointer(pForm, "pForm")) return FALSE;
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr) return FALSE;
  *pForm = w->GetWindowForm();
  SysDebugPrintf(WM_CODE_TRACE, "WmGetWindowForm: get form %d %d (\"%s\") \n", pForm->iApp,
                 pForm->iForm, VEZU::cif::OrNull(_WmGetWindowName(hWin)));
  return TRUE;
}

BOOL WmSetWindowForm(HWIN hWin, WmForm_t* pForm) {
  if (!VEZU::cif::RequirePointer(pForm, "pForm")) return FALSE;
  CWmWindow* w = VEZU::cif::TESTED(hWin);
  if (w == nullptr) return FALSE;
  w->SetWindowForm(*pForm);
  SysDebugPrintf(WM_CODE_TRACE, "WmSetWindowForm: set form %d %d (\"%s\") \n", pForm->iApp,
                 pForm->iForm, VEZU::cif::OrNull(_WmGetWindowName(hWin)));
  return TRUE;
}

void WmBlockRotateEvent(BOOL bBlock) {
  VEZU::cif::Forward<WM_CIF_M(SetBlockRotateEvent)>(bBlock);
  SysDebugPrintf(WM_CODE_TRACE, "WmBlockRotateEvent: rotate event block state is (%d).\n", bBlock);
}

BOOL WmGetPriorPopupExposeFlag(int screen, BOOL* pbFlag) {
  return VEZU::cif::CopyOut(
      pbFlag, "pbFlag",
      (BOOL)VEZU::cif::Forward<WM_CIF_M(GetPriorPopupExposeFlag)>((WmScreen)screen));
}

void __WmPrintWindowDebugInfo(UINT32 code) {
  VEZU::cif::Forward<WM_CIF_M(PrintCreatedWindowTree)>(WM_DUMMY_ROOT, TRUE);
  VEZU::cif::Forward<WM_CIF_M(PrintWindowFocusChangeInfo)>(code);
  VEZU::cif::Forward<WM_CIF_M(PrintAllWindowInfo)>(code);
  SysDebugPrintf(code, "__WmPrintWindowDebugInfo : Don't Call this function. Deprecated (%d)\n",
                 (int)code);
}

void _WmAlertMessageBox(BOOL (*pfnCheckHandleOverflow)()) {
  SysDebugPrintf(WM_CODE_LOG, "_WmAlertMessageBox : Don't Call this function. Deprecated (%d)\n",
                 pfnCheckHandleOverflow != nullptr);
}

void _WmFreeWindowSystemMemory() {}

BOOL WmStartTvOutDisplay(WmScreen, WmTvOutDisplayType) {
  SysDebugPrintf(WM_CODE_TVOUT, "WmStartTvOutDisplay. \n");
  return TRUE;
}
