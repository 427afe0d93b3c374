// Synchronisation objects of the host kernel: event groups of 32 flags, and
// the chip kit layer's counting semaphores and owned mutexes.
//
// Waiters queue first-in first-out. A set on an event group checks every
// waiter in order against the flags as they stand after the previous
// waiters consumed theirs. Deleting an object wakes its waiters with
// KN_OBJECT_DELETED. Polls (time-out 0) are allowed in interrupt context;
// suspending there, or with interrupts masked, is a kernel fault.
//
// Relies on: KnInternal.h (scheduler state and helpers of KnCore.cpp).
#include "KnInternal.h"

using namespace kn;

namespace {

// The AND forms need every requested bit, the OR forms any one of them: with flags 0x5 and bits
// 0x7, KN_AND fails and KN_OR passes. Zero bits would pass every AND and fail every OR, so
// KnRetrieveEvents rejects them beforehand.
bool Satisfied(uint32_t flags, uint32_t bits, KnEventOp op) {
  if (op == KN_AND || op == KN_AND_CONSUME) return (flags & bits) == bits;
  return (flags & bits) != 0;
}

bool Consumes(KnEventOp op) { return op == KN_OR_CONSUME || op == KN_AND_CONSUME; }

// A range test, so it holds only while KN_OR is the lowest operation, KN_AND_CONSUME the highest
// and no value between them is unused.
bool ValidOp(int op) { return op >= KN_OR && op <= KN_AND_CONSUME; }

}  // namespace

// ---- Event groups -----------------------------------------------------------

KnEventGroup* KnCreateEventGroup(const char* name) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr) return nullptr;
  KnEventGroup* g = new KnEventGroup;
  g->name = name != nullptr ? name : "";
  r->live.emplace(g, ObjKind::EventGroup);
  return g;
}

KnStatus KnDeleteEventGroup(KnEventGroup* g) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, g, ObjKind::EventGroup)) return KN_INVALID_OBJECT;
  // The list is moved out first because g must not be touched after DestroyObject, while the loop
  // still has to reach each waiter.
  std::deque<KnTask*> waiters;
  waiters.swap(g->waiters);
  DestroyObject(*r, g, ObjKind::EventGroup);
  for (KnTask* t : waiters) {
    t->evActual = 0;
    Wake(*r, t, KN_OBJECT_DELETED);
  }
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

// The operation here says how bits changes the flags: the AND forms keep only the flags in bits,
// so 0x6 with 0x4 leaves 0x4, and the OR forms add to them. The consume variants act like the
// plain ones; consuming depends on each waiter's own operation.
KnStatus KnSetEvents(KnEventGroup* g, uint32_t bits, KnEventOp op) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, g, ObjKind::EventGroup)) return KN_INVALID_OBJECT;
  if (!ValidOp(op)) return KN_INVALID_PARAM;
  if (op == KN_AND || op == KN_AND_CONSUME)
    g->flags &= bits;
  else
    g->flags |= bits;
  for (auto it = g->waiters.begin(); it != g->waiters.end();) {
    KnTask* t = *it;
    if (!Satisfied(g->flags, t->waitBits, t->waitOp)) {
      ++it;
      continue;
    }
    // The snapshot is taken before consuming, so the waiter sees the flags that released it. With
    // flags 0x3, a first waiter consuming 0x1 gets 0x3 and leaves 0x2; a second one waiting for
    // 0x1 stays queued.
    t->evActual = g->flags;
    if (Consumes(t->waitOp)) g->flags &= ~t->waitBits;
    it = g->waiters.erase(it);
    Wake(*r, t, KN_SUCCESS);
  }
  // The only switch point comes after the whole scan, so no woken task runs while the list is half
  // processed. The group may be gone once this returns, hence g is not used again.
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

KnStatus KnRetrieveEvents(KnEventGroup* g, uint32_t bits, KnEventOp op, uint32_t* actual,
                          uint32_t timeout) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, g, ObjKind::EventGroup)) return KN_INVALID_OBJECT;
  if (bits == 0 || !ValidOp(op) || actual == nullptr) return KN_INVALID_PARAM;
  if (Satisfied(g->flags, bits, op)) {
    *actual = g->flags;
    if (Consumes(op)) g->flags &= ~bits;
    return KN_SUCCESS;
  }
  *actual = g->flags;
  if (timeout == KN_NO_SUSPEND) return KN_NOT_PRESENT;
  if (!CanBlock(lk, *r, "KnRetrieveEvents")) return KN_INVALID_SUSPEND;
  KnTask* self = tSelf;
  // KnSetEvents reads the request from the task, so it must be complete before the task blocks.
  // Queueing under the same lock as the test above means no set can slip in between.
  self->waitBits = bits;
  self->waitOp = op;
  g->waiters.push_back(self);
  KnStatus st = Block(lk, *r, self, WaitKind::Event, g, timeout);
  // The group may have changed or been deleted while the task was blocked. Success therefore uses
  // the snapshot stored in the task, and a time-out reads the flags only after checking that the
  // group is still live.
  if (st == KN_SUCCESS)
    *actual = self->evActual;
  else if (st == KN_TIMEOUT && IsLive(*r, g, ObjKind::EventGroup))
    *actual = g->flags;
  else
    *actual = 0;
  return st;
}

uint32_t KnEventGroupFlags(const KnEventGroup* g) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, g, ObjKind::EventGroup)) return 0;
  return g->flags;
}

const char* KnEventGroupName(const KnEventGroup* g) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, g, ObjKind::EventGroup)) return "";
  // The pointer refers to the group's own string, so it must not be used after the group is
  // deleted.
  return g->name.c_str();
}

// ---- Semaphores and mutexes --------------------------------------------------

static KnSemaphore* NewSemaphore(const char* name, uint32_t count, bool isMutex) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr) return nullptr;
  KnSemaphore* s = new KnSemaphore;
  s->name = name != nullptr ? name : "";
  s->count = count;
  s->isMutex = isMutex;
  r->live.emplace(s, ObjKind::Semaphore);
  return s;
}

KnSemaphore* KnCreateSemaphore(const char* name, uint32_t count) {
  return NewSemaphore(name, count, false);
}

KnSemaphore* KnCreateMutex(const char* name) { return NewSemaphore(name, 0, true); }

KnStatus KnObtain(KnSemaphore* s, uint32_t timeout) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, s, ObjKind::Semaphore)) return KN_INVALID_OBJECT;
  KnTask* self = tInIsr ? nullptr : tSelf;
  if (s->isMutex) {
    // A mutex belongs to a task: interrupt context cannot own one, and an
    // owner asking again would wait on itself forever.
    if (self == nullptr) {
      if (timeout != KN_NO_SUSPEND && !CanBlock(lk, *r, "KnObtain")) return KN_INVALID_SUSPEND;
      return KN_INVALID_STATE;
    }
    if (s->owner == self) return KN_INVALID_STATE;
    if (s->owner == nullptr) {
      s->owner = self;
      self->owned.push_back(s);
      return KN_SUCCESS;
    }
  } else if (s->count > 0) {
    // No waiter is overtaken here: tasks queue only at count 0, and KnRelease raises the count
    // only when nobody waits.
    --s->count;
    return KN_SUCCESS;
  }
  // A failed poll reports KN_TIMEOUT, unlike KnRetrieveEvents, which returns KN_NOT_PRESENT.
  if (timeout == KN_NO_SUSPEND) return KN_TIMEOUT;
  if (!CanBlock(lk, *r, "KnObtain")) return KN_INVALID_SUSPEND;
  s->waiters.push_back(self);
  // A mutex handed over on release is already recorded as owned by the waiter.
  return Block(lk, *r, self, s->isMutex ? WaitKind::Mutex : WaitKind::Semaphore, s, timeout);
}

KnStatus KnRelease(KnSemaphore* s) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, s, ObjKind::Semaphore)) return KN_INVALID_OBJECT;
  if (s->isMutex) {
    KnTask* self = tInIsr ? nullptr : tSelf;
    if (self == nullptr || s->owner != self) return KN_INVALID_STATE;
    // The owned list must match s->owner, since ReleaseOwned relies on it when a task is
    // terminated.
    for (auto it = self->owned.begin(); it != self->owned.end(); ++it) {
      if (*it == s) {
        self->owned.erase(it);
        break;
      }
    }
    s->owner = nullptr;
    if (!s->waiters.empty()) {
      KnTask* w = s->waiters.front();
      s->waiters.pop_front();
      // Ownership passes directly to the first waiter before it runs, so no other task can take
      // the mutex in between.
      s->owner = w;
      w->owned.push_back(s);
      Wake(*r, w, KN_SUCCESS);
    }
  } else if (!s->waiters.empty()) {
    KnTask* w = s->waiters.front();
    s->waiters.pop_front();
    // The unit goes straight to the waiter and the count stays 0. With two waiters, three releases
    // wake both and then leave a count of 1.
    Wake(*r, w, KN_SUCCESS);
  } else {
    if (s->count == UINT32_MAX) return KN_INVALID_STATE;  // would wrap to 0
    ++s->count;
  }
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

KnStatus KnMutexAssignOwner(KnSemaphore* m, KnTask* owner) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, m, ObjKind::Semaphore) || !m->isMutex ||
      !IsLive(*r, owner, ObjKind::Task))
    return KN_INVALID_OBJECT;
  // Assigning the present owner again succeeds without adding a second entry to its owned list.
  if (m->owner == owner) return KN_SUCCESS;
  if (m->owner != nullptr || owner->state == KN_TASK_TERMINATED || owner->state == KN_TASK_CREATED)
    return KN_INVALID_STATE;
  // Nothing is readied: no switch point.
  m->owner = owner;
  owner->owned.push_back(m);
  return KN_SUCCESS;
}

KnStatus KnDeleteSemaphore(KnSemaphore* s) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, s, ObjKind::Semaphore)) return KN_INVALID_OBJECT;
  // Without this the owner would keep a pointer to a destroyed mutex in its list. Counting
  // semaphores have no owner and skip it.
  if (s->owner != nullptr) {
    auto& owned = s->owner->owned;
    for (auto it = owned.begin(); it != owned.end(); ++it) {
      if (*it == s) {
        owned.erase(it);
        break;
      }
    }
  }
  std::deque<KnTask*> waiters;
  waiters.swap(s->waiters);
  DestroyObject(*r, s, ObjKind::Semaphore);
  for (KnTask* t : waiters) Wake(*r, t, KN_OBJECT_DELETED);
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

uint32_t KnSemaphoreCount(const KnSemaphore* s) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, s, ObjKind::Semaphore)) return 0;
  // A mutex reads 0 whether held or free, as its state is in owner.
  return s->count;
}

KnTask* KnMutexOwner(const KnSemaphore* s) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, s, ObjKind::Semaphore)) return nullptr;
  return s->owner;
}
