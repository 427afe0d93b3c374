// Per-window callback handlers of the flat window interface: for every
// event kind of WmCallbackKinds.h the set, hook, remove, call-first and
// call-next entries, the fixed answers of the destroy kind, and the default
// handler that runs a window's own handling.
//
// A set or hook builds one callback adaptor owned by the window's owning
// event handler and hands it to the window's lists; an adaptor that no list
// took (the same callback is already there) is released again at once.
//
// Relies on the callback adaptor, the window manager core and the system
// base (reports, debug print).
#include "WmEventAdaptorCIF.h"
#include "WmWinCore.h"

using namespace VEZU;

namespace {

// The requirement every set, hook and remove entry starts with.
CWmWindow* RequireWindow(HWIN hWin) {
  if (pgManager->VerifyWindowInstance(hWin)) return pgManager->GetWindow(hWin);
  _SysSaveAssertMsg("hWin=%d\n", hWin);
  REQUIRE_TEXT(FALSE, "pgManager->VerifyWindowInstance(hWin)");
  return nullptr;
}

// A new adaptor for the window's owner holding one callback; NULL when the
// callback is NULL or the heap is exhausted.
template <class TAdaptor>
TAdaptor* MakeAdaptor(CWmWindow* w, WmEventType type, WmHandleEvent fn) {
  TAdaptor* a = new TAdaptor;
  if (a == nullptr) return nullptr;
  a->SetEventHandler(w->GetEventHandler());
  if (!a->RegisterEventHandler(type, fn)) {
    delete a;
    return nullptr;
  }
  return a;
}

// An adaptor no list holds is nobody's: free it.
void ReleaseIfUnheld(CWmObject* obj) {
  if (obj != nullptr && obj->GetCount() <= 0) pgManager->DeleteDeferred(obj, INVALID_HOBJ);
}

void TraceHook(const char* entry, CWmWindow* w) {
  SysDebugPrintf(
      WM_CODE_TRACE, "%s : Hook the eventhandler of a window (\"%s\" \"%s\" \"%s\" %d)\n", entry,
      w->GetEventHanderName(), w->GetWindowTypeName(), w->GetWindowName(), w->GetHandle());
}

CWmWindow* DestOf(WmEvent* pEvent) {
  if (pEvent == nullptr) return nullptr;
  return pgManager->GetWindow(DestWindowOf(*pEvent));
}

}  // namespace

#define WM_DEFINE_CALLBACK_KIND(kind, type, adaptor, add, hook, first)       \
  BOOL WmSetWindow##kind##Handler(HWIN hWin, WmHandleEvent handleEvent) {    \
    CWmWindow* w = RequireWindow(hWin);                                      \
    if (w == nullptr) return FALSE;                                          \
    adaptor* a = MakeAdaptor<adaptor>(w, type, handleEvent);                 \
    if (a == nullptr) return FALSE;                                          \
    TraceHook("WmSetWindow" #kind "Handler", w);                             \
    BOOL r = w->add(a);                                                      \
    ReleaseIfUnheld(a);                                                      \
    return r;                                                                \
  }                                                                          \
  BOOL WmHookWindow##kind##Handler(HWIN hWin, WmHandleEvent handleEvent) {   \
    CWmWindow* w = RequireWindow(hWin);                                      \
    if (w == nullptr) return FALSE;                                          \
    adaptor* a = MakeAdaptor<adaptor>(w, type, handleEvent);                 \
    if (a == nullptr) return FALSE;                                          \
    TraceHook("WmHookWindow" #kind "Handler", w);                            \
    BOOL r = w->hook(a);                                                     \
    ReleaseIfUnheld(a);                                                      \
    return r;                                                                \
  }                                                                          \
  BOOL WmRemoveWindow##kind##Handler(HWIN hWin, WmHandleEvent handleEvent) { \
    CWmWindow* w = RequireWindow(hWin);                                      \
    if (w == nullptr) return FALSE;                                          \
    return w->RemoveCallback(type, handleEvent);                             \
  }                                                                          \
  BOOL first(WmState* pState, WmEvent* pEvent) {                             \
    CWmWindow* w = DestOf(pEvent);                                           \
    if (w == nullptr) return FALSE;                                          \
    return w->CallFirstListener(pState, *pEvent);                            \
  }                                                                          \
  BOOL WmCallNext##kind##Handler(WmState* pState, WmEvent* pEvent) {         \
    CWmWindow* w = DestOf(pEvent);                                           \
    if (w == nullptr) return FALSE;                                          \
    return w->CallNextListener(pState, *pEvent);                             \
  }
WM_CALLBACK_KIND_LIST(WM_DEFINE_CALLBACK_KIND)
#undef WM_DEFINE_CALLBACK_KIND

BOOL WmSetWindowDestroyHandler(HWIN hWin, WmHandleEvent) {
  SysDebugPrintf(WM_CODE_LOG,
                 "WmSetWindowDestroyHandler : Don't Call this function. Deprecated (%d)\n", hWin);
  return FALSE;
}

BOOL WmHookWindowDestroyHandler(HWIN hWin, WmHandleEvent) {
  SysDebugPrintf(WM_CODE_LOG,
                 "WmHookWindowDestroyHandler : Don't Call this function. Deprecated (%d)\n", hWin);
  return FALSE;
}

BOOL WmRemoveWindowDestroyHandler(HWIN hWin, WmHandleEvent) {
  SysDebugPrintf(WM_CODE_LOG,
                 "WmRemoveWindowDestroyHandler : Don't Call this function. Deprecated (%d)\n",
                 hWin);
  return TRUE;
}

BOOL WmCallFirstDestroyHandler(WmState*, WmEvent*) {
  SysDebugPrintf(WM_CODE_LOG, "WmCallFirstDestroyHandler : Don't Call this function.\n");
  return TRUE;
}

BOOL WmCallNextDestroyHandler(WmState* pState, WmEvent* pEvent) {
  CWmWindow* w = DestOf(pEvent);
  if (w == nullptr) return FALSE;
  return w->CallNextListener(pState, *pEvent);
}

BOOL WmSetPreProcessEventHandler(HWIN hWin, WmHandleEvent) {
  SysDebugPrintf(WM_CODE_LOG, "WmSetPreProcessEventHandler : Don't Call this function. (%d)\n",
                 hWin);
  return FALSE;
}

BOOL WmCallDefaultEventHandler(WmState*, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  return pgManager->CallLastListener(*pEvent);
}
