// The manager pointer of the flat window interface and the installation of
// the window procedures of the event loop: _WmEventWatchdog (broker slot 0),
// _WmWinCoreExposeProc (slot 12) and _WmWinCoreProc (slot 13), which are
// rows of the flat interface's table (WmWindowCoreCIFTable.h).
//
// Relies on the window manager core and the event manager's broker table.
#include "WmWinCore.h"

VEZU::CWmWindowManager* pgManager = VEZU::CWmWindowManager::GetInstance();

BOOL __WmInstallWindowProcs() {
  BOOL ok = WmSetEventBroker(EBP_WM_WATCHDOG, _WmEventWatchdog);
  ok = WmSetEventBroker(EBP_WM_KEY, _WmWinCoreProc) && ok;
  ok = WmSetEventBroker(EBP_WM_EXPOSE, _WmWinCoreExposeProc) && ok;
  return ok;
}
