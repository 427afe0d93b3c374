// The indicator bar of a main window as the main window calls it
// (CWsIndicator.h). The drawn indicator bar is not part of this build:
// its creation makes none and says so, and the main window works as one
// without an indicator (its client rectangle still leaves the bar's room).
//
// Relies on the widget conventions.
#include "CWsIndicator.h"

CWsIndicator* CWsIndicator::Create(HWIN hParent, int, int, int, int, WsListenerVector*) {
  SysDebugPrintf(WS_CODE_ERR, "CWsIndicator::Create: no indicator bar for window %d\n", hParent);
  return nullptr;
}

BOOL CWsIndicator::IsStyle(INT32 indicatorStyle) const {
  return GetWindowStyle() == indicatorStyle;
}
