// Window procedures of the event loop and the manager pointer of the flat
// window interface: _WmEventWatchdog (broker slot 0), _WmWinCoreExposeProc
// (slot 12) and _WmWinCoreProc (slot 13), their installation, and the thin
// forwarders of the same group. Each forwards its arguments unchanged to
// the window manager singleton and returns its answer.
//
// Relies on the window manager core and the event manager's broker table.
#include "WmWinCore.h"

VEZU::CWmWindowManager* pgManager = VEZU::CWmWindowManager::GetInstance();

BOOL _WmInitWinCore() { return pgManager->InitWindowManager(); }

BOOL __WmInstallWindowProcs() {
  BOOL ok = WmSetEventBroker(EBP_WM_WATCHDOG, _WmEventWatchdog);
  ok = WmSetEventBroker(EBP_WM_KEY, _WmWinCoreProc) && ok;
  ok = WmSetEventBroker(EBP_WM_EXPOSE, _WmWinCoreExposeProc) && ok;
  return ok;
}

BOOL _WmEventWatchdog(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  return pgManager->EventWatchdog(pEvent, pbFiltered, pbResult);
}

BOOL _WmWinCoreExposeProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  return pgManager->DispatchExposeEventProc(pEvent, pbFiltered, pbResult);
}

BOOL _WmWinCoreProc(WmEvent* pEvent, BOOL* pbFiltered, BOOL* pbResult) {
  return pgManager->DispatchEventProc(pEvent, pbFiltered, pbResult);
}

BOOL WmIsTouching() { return pgManager->GetTouched(); }

BOOL _WmGetEndLongPressedEventState() { return pgManager->GetEndLongPressedEvent(); }
