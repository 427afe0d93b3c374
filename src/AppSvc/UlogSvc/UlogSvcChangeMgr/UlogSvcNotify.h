// The log's change notifier (CUlogSvcNotify): the EV_NOTIFY event that
// tells an application (the call-log screens) to refresh. Its lock counts
// nested suppressions: while it is held, no notification is sent, so that
// a CUlogSvcLock over a CUlogSvcNotify keeps them back for a scope.
//
// Relies on the event manager.
#pragma once

#include "EventMgr.h"
#include "UlogSvcLock.h"

class CUlogSvcNotify : public IUlogSvcLockable {
 public:
  // FALSE while held or for the destination -1; the event is posted.
  static BOOL Send(UINT16 nType, HEventHandler hDestEventHandler);
  // Sends ULOG_NOTIFY_REFRESH_LOG to the call-log application, if it runs.
  static BOOL SendRefresh();
  BOOL Lock() override;
  BOOL Release() override;
  static int GetLockCount() { return m_nLock; }

 private:
  static INT32 m_nLock;
};
