// The log's base of periodic work (CUlogSvcTimer): any number of numbered
// event-handler timers (the event manager's soft timers), each re-armed
// after every tick, so that a tick repeats at its period until the timer is
// killed. A subclass supplies OnTick; the hooks that create, start, stop
// and delete a timer may be replaced.
//
// Ticks run in the task that owns the current event handler when the
// timer is made (the main platform task); no lock is taken. A timer object
// is destroyed only after each of its timers was killed.
//
// Relies on the event manager's timers.
#pragma once

#include "Content.h"
#include "EventMgr.h"
#include "UlogTypes.h"

struct TimerInfo {
  UINT32 timerId;
  HTimer hTimer;
  UINT32 period;  // ms
};

class CUlogSvcTimer : public CUlogObject {
 public:
  ~CUlogSvcTimer() override;
  BOOL SetTimer(UINT32 timerId, UINT32 period);
  BOOL KillTimer(UINT32 timerId);

 protected:
  virtual void OnTick(unsigned long timerId) = 0;
  virtual HTimer OnCreate(const char* name);
  virtual BOOL OnStart(const TimerInfo& info);
  virtual BOOL OnStop(const TimerInfo& info);
  virtual BOOL OnDelete(const TimerInfo& info);

 private:
  static void __TickCallback(HTimer hTimer, ULONG param);
  BOOL __Create(UINT32 timerId);
  BOOL __Start(UINT32 timerId, UINT32 period);
  BOOL __Stop(UINT32 timerId);
  BOOL __Delete(UINT32 timerId);
  TimerInfo* __GetElement(UINT32 timerId);

  ContentMap<UINT32, TimerInfo*> m_map;
};
