// How a widget owns a timer: CWsTimerAdaptor wraps one window-system timer
// (delivered through the event queue of the task that created it, the
// "Orvel" task for widgets) or one OS timer, and calls its subscriber's
// OnTimer on expiry. Timers are single-shot: a subscriber that wants
// periodic calls starts the adaptor again from OnTimer. The widget that
// created the adaptor deletes it; deleting it deletes the timer, so no
// callback arrives afterwards (also when the adaptor is deleted from inside
// its own callback).
//
// Relies on the event manager's and the OS layer's timers.
#pragma once

#include "MemMgr.h"
#include "SysTypes.h"

class CWsTimerAdaptor;

class CWsTimerSubscription {
 public:
  virtual ~CWsTimerSubscription() {}
  virtual void OnTimer(CWsTimerAdaptor* pAdaptor) = 0;
};

class CWsTimerAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  // A window-system timer named `name`; null when name or subscriber is
  // null or the timer cannot be created.
  static CWsTimerAdaptor* CreateTimer(const char* name, CWsTimerSubscription* pSubscription);
  // The same with an OS timer.
  static CWsTimerAdaptor* CreateOsTimer(const char* name, CWsTimerSubscription* pSubscription);
  // Deletes the timer when there is one.
  virtual ~CWsTimerAdaptor();

  // FALSE for a timeout of 0 or a deleted timer; else starts it once.
  BOOL StartTimer(UINT32 timeout);
  BOOL CancelTimer();
  BOOL IsTimerActive();

  HTimer GetTimerHandle() const { return m_hTimer; }
  CWsTimerSubscription* GetTimerSubscription() const { return m_pTimerSubscription; }
  void SetParam(UINT32 v) { m_param = v; }
  UINT32 GetParam() const { return m_param; }
  UINT32 GetTimeout() const { return m_timeout; }

  // The expiry callback of both timer kinds; param is the adaptor.
  static void TimeOutCallback(HTimer hTimer, ULONG param);

 private:
  CWsTimerAdaptor(CWsTimerSubscription* pSubscription, HTimer hTimer, BOOL bOsTimer);

  CWsTimerSubscription* m_pTimerSubscription;
  HTimer m_hTimer;
  UINT32 m_timeout;
  UINT32 m_param;
  BOOL m_bOsTimer;
};
