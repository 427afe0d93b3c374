// Kit timers and deferred interrupt handlers (ChipKit.h) over the kernel's
// timers and HISRs, and the kit's millisecond timer.
//
// A kit timer's routine runs in interrupt context; the kernel timer carries
// the kit record as its id, so the routine finds its own entry and id.
//
// Relies on the host kernel.
#include <string>

#include "KitInternal.h"

struct KitTimer {
  std::string name;
  KnTimer* kn = nullptr;
  TimerEntry_t entry = nullptr;
  UInt32 id = 0;
  Ticks_t timeout = 0;
  Ticks_t period = 0;
};

struct KitHisr {
  std::string name;
  KnHisr* kn = nullptr;
  UInt32 stackSize = 0;
};

namespace {

kit::Registry<KitTimer> gTimers;
kit::Registry<KitHisr> gHisrs;

void TimerRoutine(unsigned long id) {
  KitTimer* t = reinterpret_cast<KitTimer*>(id);
  // Read before the call: the routine may destroy its own timer.
  TimerEntry_t entry = t->entry;
  UInt32 kitId = t->id;
  entry(kitId);
}

}  // namespace

Timer_t OSTIMER_CreateDebug(const char* name, TimerEntry_t entry, UInt32 id, Ticks_t timeout,
                            Ticks_t period, const char* /*file*/, int /*line*/) {
  if (entry == nullptr || timeout == 0) return nullptr;
  KitTimer* t = new KitTimer;
  t->name = name != nullptr ? name : "";
  t->entry = entry;
  t->id = id;
  t->timeout = timeout;
  t->period = period;
  t->kn = KnCreateTimer(t->name.c_str(), TimerRoutine, reinterpret_cast<unsigned long>(t), timeout,
                        period, false);
  if (t->kn == nullptr) {
    delete t;
    return nullptr;
  }
  gTimers.Add(t);
  return t;
}

OSStatus_t OSTIMER_Start(Timer_t timer) {
  if (timer == nullptr) return OSSTATUS_FAILURE;
  return KnResetTimer(timer->kn, TimerRoutine, timer->timeout, timer->period, true) == KN_SUCCESS
             ? OSSTATUS_SUCCESS
             : OSSTATUS_FAILURE;
}

OSStatus_t OSTIMER_Stop(Timer_t timer) {
  if (timer == nullptr) return OSSTATUS_FAILURE;
  return KnControlTimer(timer->kn, false) == KN_SUCCESS ? OSSTATUS_SUCCESS : OSSTATUS_FAILURE;
}

OSStatus_t OSTIMER_Reset(Timer_t timer, Ticks_t timeout, Ticks_t period) {
  if (timer == nullptr || timeout == 0) return OSSTATUS_FAILURE;
  KnControlTimer(timer->kn, false);
  timer->timeout = timeout;
  timer->period = period;
  return OSTIMER_Start(timer);
}

OSStatus_t OSTIMER_DestroyDebug(Timer_t timer, const char* /*file*/, int /*line*/) {
  if (timer == nullptr) return OSSTATUS_FAILURE;
  KnControlTimer(timer->kn, false);
  KnDeleteTimer(timer->kn);
  gTimers.Remove(timer);
  delete timer;
  return OSSTATUS_SUCCESS;
}

bool OSTIMER_IsRunning(Timer_t timer) { return timer != nullptr && KnTimerEnabled(timer->kn); }

UInt32 TIMER_GetMilliSeconds() {
  // The kernel's tick wraps at 2^32 ticks, which is no whole number of
  // milliseconds: scaled directly, the counter would jump there, and a
  // difference across the jump would be wrong. The ticks are carried on to
  // 64 bits instead (every call of the process counts the wraps it sees), so
  // the counter runs on and wraps at 2^32 milliseconds like a hardware one.
  static KnTick last = 0;
  static uint64_t high = 0;
  kit::Masked m;
  KnTick now = KnGetTicks();
  if (now < last) high += uint64_t{1} << 32;
  last = now;
  return static_cast<UInt32>((high + now) * 1000 / KN_TICKS_PER_SECOND);
}

Hisr_t OSHISR_CreateDebug(HisrEntry_t entry, const char* name, Int32 priority, UInt32 stackSize,
                          const char* /*file*/, int /*line*/) {
  if (entry == nullptr || priority < 0 || priority > 2) return nullptr;
  KitHisr* h = new KitHisr;
  h->name = name != nullptr ? name : "";
  h->stackSize = stackSize;
  h->kn = KnCreateHisr(h->name.c_str(), entry, priority);
  if (h->kn == nullptr) {
    delete h;
    return nullptr;
  }
  gHisrs.Add(h);
  return h;
}

OSStatus_t OSHISR_Activate(Hisr_t hisr) {
  if (hisr == nullptr) return OSSTATUS_FAILURE;
  return KnActivateHisr(hisr->kn) == KN_SUCCESS ? OSSTATUS_SUCCESS : OSSTATUS_FAILURE;
}

OSStatus_t OSHISR_DestroyDebug(Hisr_t hisr, const char* /*file*/, int /*line*/) {
  if (hisr == nullptr) return OSSTATUS_FAILURE;
  KnDeleteHisr(hisr->kn);
  gHisrs.Remove(hisr);
  delete hisr;
  return OSSTATUS_SUCCESS;
}

size_t KitLiveTimers() { return gTimers.Size(); }
size_t KitLiveHisrs() { return gHisrs.Size(); }
