// The log's periodic timers (see UlogSvcTimer.h).
//
// A tick looks its timer up again after OnTick: a timer killed from its
// own tick is not armed again.
//
// Relies on the event manager's timers and the memory manager.
#include "UlogSvcTimer.h"

#include <cstdio>

// Keeps one allocated record per timer number in m_map and drives the event manager's timers from
// it. SetTimer makes the record on first use and starts the timer; each expiry reaches
// __TickCallback, which calls OnTick and then starts the timer again if its record is still there.
// KillTimer stops the timer, deletes it and frees the record, and that missing record is what ends
// the repetition.
CUlogSvcTimer::~CUlogSvcTimer() {
  for (auto& kv : m_map) MemFree(kv.second);
  m_map.clear();
}

HTimer CUlogSvcTimer::OnCreate(const char* name) {
  return __WmCreateTimer(name, __FILE__, __LINE__);
}

BOOL CUlogSvcTimer::OnStart(const TimerInfo& info) {
  return WmStartTimer(info.hTimer, info.period, __TickCallback, (ULONG)(uintptr_t)this);
}

BOOL CUlogSvcTimer::OnStop(const TimerInfo& info) { return WmCancelTimer(info.hTimer); }

BOOL CUlogSvcTimer::OnDelete(const TimerInfo& info) {
  return __WmDeleteTimer(info.hTimer, __FILE__, __LINE__);
}

TimerInfo* CUlogSvcTimer::__GetElement(UINT32 timerId) {
  auto it = m_map.find(timerId);
  if (it == m_map.end()) {
    SysDebugPrintf(ULOG_DBG, "__GetElement: m_map doesn't have an element (%d)\n", (int)timerId);
    return nullptr;
  }
  return it->second;
}

BOOL CUlogSvcTimer::__Create(UINT32 timerId) {
  char name[32];
  // Timer 300 is named "UlogSvcTimer__300". The 14 fixed characters and at most 11 for the number
  // fit the buffer.
  std::snprintf(name, sizeof name, "UlogSvcTimer__%d", (int)timerId);
  const HTimer hTimer = OnCreate(name);
  if (!REQUIRE(hTimer != INVALID_HOBJ)) return FALSE;
  const TimerInfo info = {timerId, hTimer, 0};
  TimerInfo* pObj = static_cast<TimerInfo*>(MemAlloc(sizeof(TimerInfo)));
  if (!REQUIRE(pObj != NULL)) {
    // Without its record nothing could kill the timer: it goes at once.
    OnDelete(info);
    return FALSE;
  }
  *pObj = info;
  m_map[timerId] = pObj;
  SysDebugPrintf(ULOG_DBG, "CUlogSvcTimer::__Create: %s created\n", name);
  return TRUE;
}

BOOL CUlogSvcTimer::__Start(UINT32 timerId, UINT32 period) {
  TimerInfo* pInfo = __GetElement(timerId);
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  // The period is stored before the start because OnStart reads it from the record, as does each
  // later re-arming.
  pInfo->period = period;
  return OnStart(*pInfo);
}

BOOL CUlogSvcTimer::__Stop(UINT32 timerId) {
  TimerInfo* pInfo = __GetElement(timerId);
  if (pInfo == nullptr) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcTimer::__Start: pInfo == NULL\n");
    return FALSE;
  }
  if (pInfo->hTimer == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcTimer::__Stop: pInfo->hTimer == INVALID_HOBJ\n");
    return FALSE;
  }
  return OnStop(*pInfo);
}

BOOL CUlogSvcTimer::__Delete(UINT32 timerId) {
  TimerInfo* pInfo = __GetElement(timerId);
  if (pInfo == nullptr) {
    SysDebugPrintf(ULOG_DBG, "__DeleteElement: m_map doesn't have an element (%d)\n", (int)timerId);
    return FALSE;
  }
  if (pInfo->hTimer == INVALID_HOBJ) {
    SysDebugPrintf(ULOG_DBG, "CUlogSvcTimer::__Delete: pInfo->hTimer == INVALID_HOBJ\n");
    return FALSE;
  }
  // The timer goes before its record, since the record holds the handle that OnDelete needs.
  OnDelete(*pInfo);
  m_map.erase(timerId);
  MemFree(pInfo);
  return TRUE;
}

BOOL CUlogSvcTimer::SetTimer(UINT32 timerId, UINT32 period) {
  // A number already in use keeps its timer and is only started again with the new period.
  if (m_map.find(timerId) == m_map.end() && !__Create(timerId)) return FALSE;
  __Start(timerId, period);
  return TRUE;
}

BOOL CUlogSvcTimer::KillTimer(UINT32 timerId) {
  // Stopping comes first because __Delete frees the record that __Stop looks up. For an unknown
  // number both steps only write debug lines.
  __Stop(timerId);
  __Delete(timerId);
  return TRUE;
}

void CUlogSvcTimer::__TickCallback(HTimer hTimer, ULONG param) {
  CUlogSvcTimer* pTimer = reinterpret_cast<CUlogSvcTimer*>(param);
  if (!REQUIRE(pTimer != NULL)) return;
  UINT32 id = 0;
  for (auto& kv : pTimer->m_map)
    if (kv.second->hTimer == hTimer) id = kv.first;
  pTimer->OnTick(id);
  TimerInfo* pInfo = nullptr;
  auto it = pTimer->m_map.find(id);
  if (it != pTimer->m_map.end()) pInfo = it->second;
  // The handle is compared as well: a timer killed and set again under the same number inside
  // OnTick has a new handle and was already started by SetTimer. OnTick must not destroy the timer
  // object, whose map is read here.
  if (pInfo != nullptr && pInfo->hTimer == hTimer) pTimer->OnStart(*pInfo);
}
