// The log's change notifier (see UlogSvcNotify.h).
//
// Relies on the event manager.
#include "UlogSvcNotify.h"

#include <cstring>

#include "EventMgr.h"

INT32 CUlogSvcNotify::m_nLock = 0;

BOOL CUlogSvcNotify::Send(UINT16 nType, HEventHandler hDestEventHandler) {
  if (m_nLock != 0) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcNotify::Send: m_bEnable is FALSE\n");
    return FALSE;
  }
  if (hDestEventHandler == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG,
                   "CUlogSvcNotify::Send: event.notify.hDestEventHandler == INVALID_HOBJ\n");
    return FALSE;
  }
  WmEvent event;
  std::memset(&event, 0, sizeof event);
  event.notify.type = EV_NOTIFY;
  event.notify.hDestEventHandler = hDestEventHandler;
  event.notify.nType = nType;
  WmSendEvent(&event);
  return TRUE;
}

BOOL CUlogSvcNotify::SendRefresh() {
  return Send(ULOG_NOTIFY_REFRESH_LOG, WmGetEventHandlerByName(ULOG_APP));
}

BOOL CUlogSvcNotify::Lock() {
  m_nLock++;
  return TRUE;
}

BOOL CUlogSvcNotify::Release() {
  m_nLock--;
  return TRUE;
}
