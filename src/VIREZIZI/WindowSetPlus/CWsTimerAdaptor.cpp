// Widget timers over window-system and OS timers (CWsTimerAdaptor.h).
//
// Relies on the event manager (window-system timers) and the OS layer (OS
// timers). The adaptor's address travels as the timer's parameter; a
// deleted adaptor has deleted its timer first, so the pending expiry of a
// deleted adaptor never reaches the callback.
#include "CWsTimerAdaptor.h"

#include "EventMgr.h"
#include "OsAL.h"

// Wraps one timer handle in a heap object and routes its expiry to a subscriber. The factories
// check their arguments, create a timer of the requested kind and pass the handle to the private
// constructor, which records the kind in m_bOsTimer; later calls read that flag to pick the OS or
// the window-system function. Starting passes the object's address as the timer parameter, and the
// static callback turns it back into the adaptor and calls OnTimer. The adaptor owns the handle
// until its destructor deletes it.
CWsTimerAdaptor::CWsTimerAdaptor(CWsTimerSubscription* pSubscription, HTimer hTimer, BOOL bOsTimer)
    : m_pTimerSubscription(pSubscription),
      m_hTimer(hTimer),
      m_timeout(0),
      m_param(0),
      m_bOsTimer(bOsTimer) {}

CWsTimerAdaptor* CWsTimerAdaptor::CreateTimer(const char* name,
                                              CWsTimerSubscription* pSubscription) {
  if (name == nullptr || pSubscription == nullptr) return nullptr;
  const HTimer hTimer = __WmCreateTimer(name, __FILE__, __LINE__);
  if (hTimer == INVALID_HOBJ) return nullptr;
  CWsTimerAdaptor* p = new CWsTimerAdaptor(pSubscription, hTimer, FALSE);
  // The handle has no owner when the allocation yields null, so it is deleted here or it would
  // leak.
  if (p == nullptr) __WmDeleteTimer(hTimer, __FILE__, __LINE__);
  return p;
}

CWsTimerAdaptor* CWsTimerAdaptor::CreateOsTimer(const char* name,
                                                CWsTimerSubscription* pSubscription) {
  if (name == nullptr || pSubscription == nullptr) return nullptr;
  const HTimer hTimer = __OsCreateTimer(name, __FILE__, __LINE__);
  if (hTimer == INVALID_HOBJ) return nullptr;
  CWsTimerAdaptor* p = new CWsTimerAdaptor(pSubscription, hTimer, TRUE);
  if (p == nullptr) __OsDeleteTimer(hTimer, __FILE__, __LINE__);
  return p;
}

CWsTimerAdaptor::~CWsTimerAdaptor() {
  if (m_hTimer != INVALID_HOBJ) {
    // The deleting call must match the creating one, since the two timer kinds come from different
    // layers.
    if (m_bOsTimer)
      __OsDeleteTimer(m_hTimer, __FILE__, __LINE__);
    else
      __WmDeleteTimer(m_hTimer, __FILE__, __LINE__);
    m_hTimer = INVALID_HOBJ;
  }
}

BOOL CWsTimerAdaptor::StartTimer(UINT32 timeout) {
  if (timeout == 0 || m_hTimer == INVALID_HOBJ) return FALSE;
  // Recorded before the start, so GetTimeout reports the last requested value even if the start
  // fails.
  m_timeout = timeout;
  const ULONG param = reinterpret_cast<ULONG>(this);
  return m_bOsTimer ? OsStartTimer(m_hTimer, timeout, TimeOutCallback, param)
                    : WmStartTimer(m_hTimer, timeout, TimeOutCallback, param);
}

BOOL CWsTimerAdaptor::CancelTimer() {
  if (m_hTimer == INVALID_HOBJ) return FALSE;
  return m_bOsTimer ? OsCancelTimer(m_hTimer) : WmCancelTimer(m_hTimer);
}

BOOL CWsTimerAdaptor::IsTimerActive() {
  if (m_hTimer == INVALID_HOBJ) return FALSE;
  return m_bOsTimer ? OsIsTimerActive(m_hTimer) : WmIsTimerActive(m_hTimer);
}

void CWsTimerAdaptor::TimeOutCallback(HTimer, ULONG param) {
  CWsTimerAdaptor* pAdaptor = reinterpret_cast<CWsTimerAdaptor*>(param);
  if (pAdaptor != nullptr && pAdaptor->m_pTimerSubscription != nullptr)
    pAdaptor->m_pTimerSubscription->OnTimer(pAdaptor);
}
