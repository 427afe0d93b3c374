// Timers and deferred interrupt handlers (HISRs) of the host kernel.
//
// An enabled timer is one entry of the run's deadline queue; it fires in
// interrupt context from the dispatcher, first-armed first among equal
// deadlines. A periodic timer is rearmed from its previous deadline before
// its routine runs, so the period does not drift and the routine may reset,
// disable or delete its own timer. A disabled timer keeps the time it had
// left, and enabling it again continues from there.
//
// Relies on: KnInternal.h (scheduler state and helpers of KnCore.cpp).
#include "KnInternal.h"

using namespace kn;

namespace {

void ArmTimer(Run& r, KnTimer* t, uint64_t ticks) {
  t->key = Arm(r, r.now + ticks, Deadline{DlKind::Timer, t, nullptr, nullptr});
  t->armed = true;
  t->enabled = true;
  t->remaining = 0;
}

void DisarmTimer(Run& r, KnTimer* t) {
  if (t->armed) {
    t->remaining = t->key.first > r.now ? t->key.first - r.now : 0;
    Disarm(r, t->key);
    t->armed = false;
  }
  t->enabled = false;
}

}  // namespace

KnTimer* KnCreateTimer(const char* name, KnTimerRoutine routine, unsigned long id, KnTick initial,
                       KnTick reschedule, bool enable) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || routine == nullptr || initial == 0) return nullptr;
  SyncClock(*r);
  KnTimer* t = new KnTimer;
  t->name = name != nullptr ? name : "";
  t->routine = routine;
  t->id = id;
  t->initial = initial;
  t->reschedule = reschedule;
  t->remaining = initial;
  r->live.emplace(t, ObjKind::Timer);
  if (enable) ArmTimer(*r, t, initial);
  return t;
}

KnStatus KnResetTimer(KnTimer* t, KnTimerRoutine routine, KnTick initial, KnTick reschedule,
                      bool enable) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Timer)) return KN_INVALID_OBJECT;
  if (routine == nullptr || initial == 0) return KN_INVALID_PARAM;
  SyncClock(*r);
  DisarmTimer(*r, t);
  t->routine = routine;
  t->initial = initial;
  t->reschedule = reschedule;
  t->remaining = initial;
  if (enable) ArmTimer(*r, t, initial);
  return KN_SUCCESS;
}

KnStatus KnControlTimer(KnTimer* t, bool enable) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Timer)) return KN_INVALID_OBJECT;
  SyncClock(*r);
  if (!enable) {
    DisarmTimer(*r, t);
    return KN_SUCCESS;
  }
  if (t->enabled) return KN_SUCCESS;
  // Continue with the time left; a timer that ran out starts a full round.
  ArmTimer(*r, t, t->remaining > 0 ? t->remaining : t->initial);
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

KnStatus KnDeleteTimer(KnTimer* t) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Timer)) return KN_INVALID_OBJECT;
  if (t->enabled) return KN_INVALID_STATE;
  DestroyObject(*r, t, ObjKind::Timer);
  return KN_SUCCESS;
}

KnTick KnTimerRemaining(const KnTimer* t) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Timer)) return 0;
  SyncClock(*r);
  if (t->armed) return static_cast<KnTick>(t->key.first > r->now ? t->key.first - r->now : 0);
  return static_cast<KnTick>(t->remaining);
}

bool KnTimerEnabled(const KnTimer* t) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Timer)) return false;
  return t->enabled;
}

void KnSetTimerBackground(KnTimer* t, bool background) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Timer)) return;
  t->background = background;
}

// ---- HISRs -------------------------------------------------------------------

KnHisr* KnCreateHisr(const char* name, KnHisrEntry entry, int priority) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || entry == nullptr || priority < 0 || priority >= kHisrPriorities)
    return nullptr;
  KnHisr* h = new KnHisr;
  h->name = name != nullptr ? name : "";
  h->entry = entry;
  h->priority = priority;
  r->live.emplace(h, ObjKind::Hisr);
  r->hisrs.push_back(h);
  return h;
}

KnStatus KnActivateHisr(KnHisr* h) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, h, ObjKind::Hisr)) return KN_INVALID_OBJECT;
  if (h->activations++ == 0) r->hisrQueue[h->priority].push_back(h);
  Attention(*r);
  // HISRs run above every task: activation from a task runs it at once
  // unless interrupts are masked.
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

KnStatus KnDeleteHisr(KnHisr* h) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, h, ObjKind::Hisr)) return KN_INVALID_OBJECT;
  auto& q = r->hisrQueue[h->priority];
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (*it == h) {
      q.erase(it);
      break;
    }
  }
  for (auto it = r->hisrs.begin(); it != r->hisrs.end(); ++it) {
    if (*it == h) {
      r->hisrs.erase(it);
      break;
    }
  }
  DestroyObject(*r, h, ObjKind::Hisr);
  return KN_SUCCESS;
}

std::vector<KnHisr*> KnListHisrs() {
  Lock lk(gKnMutex);
  if (gRun == nullptr) return {};
  return gRun->hisrs;
}

const char* KnHisrName(const KnHisr* h) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, h, ObjKind::Hisr)) return "";
  return h->name.c_str();
}

int KnHisrPriority(const KnHisr* h) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, h, ObjKind::Hisr)) return -1;
  return h->priority;
}
