// Tasks of the host kernel: create, resume, suspend, terminate, delete,
// reset, priority, preemption, sleep and relinquish, and the task queries.
//
// A task's host thread is started the first time it gets the CPU and runs
// only while it holds it. A task terminated by another stays parked in the
// kernel call it was blocked in and is unwound when it is deleted, reset or
// when the run ends.
//
// Relies on: KnInternal.h (scheduler state and helpers of KnCore.cpp).
#include "KnInternal.h"

using namespace kn;

namespace {

// Takes a task out of whatever it is doing and leaves it terminated; it
// leaves every wait list and releases the mutexes it holds.
void TerminateOther(Run& r, KnTask* t) {
  switch (t->state) {
    case KN_TASK_READY:
      ReadyRemove(r, t);
      break;
    case KN_TASK_WAITING:
    case KN_TASK_SLEEPING:
      RemoveFromWait(r, t);
      break;
    default:
      break;
  }
  if (r.heldCpu == t) r.heldCpu = nullptr;
  t->suspendPending = false;
  ReleaseOwned(r, t);
  t->state = KN_TASK_TERMINATED;
}

}  // namespace

KnTask* KnCreateTask(const char* name, KnTaskEntry entry, unsigned long argc, void* argv,
                     size_t stackSize, int priority) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || name == nullptr || entry == nullptr || priority < 0 ||
      priority >= kPriorities)
    return nullptr;
  KnTask* t = new KnTask;
  t->name = name;
  t->entry = entry;
  t->argc = argc;
  t->argv = argv;
  t->stackSize = stackSize;
  t->priority = priority;
  t->serial = ++r->taskSerial;
  r->live.emplace(t, ObjKind::Task);
  r->tasks.push_back(t);
  return t;
}

KnStatus KnResumeTask(KnTask* t) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;
  switch (t->state) {
    case KN_TASK_CREATED:
    case KN_TASK_SUSPENDED:
      MakeReady(*r, t, false);
      break;
    case KN_TASK_WAITING:
    case KN_TASK_SLEEPING:
      if (!t->suspendPending) return KN_INVALID_STATE;
      t->suspendPending = false;
      return KN_SUCCESS;
    default:
      return KN_INVALID_STATE;
  }
  PreemptCheck(lk, *r);
  return KN_SUCCESS;
}

KnStatus KnSuspendTask(KnTask* t) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;
  switch (t->state) {
    case KN_TASK_RUNNING: {
      if (!CanBlock(lk, *r, "KnSuspendTask")) return KN_INVALID_SUSPEND;
      t->state = KN_TASK_SUSPENDED;
      t->burnt = 0;
      SwitchOut(lk, *r, t);
      return KN_SUCCESS;
    }
    case KN_TASK_READY: {
      ReadyRemove(*r, t);
      if (r->heldCpu == t) r->heldCpu = nullptr;
      t->state = KN_TASK_SUSPENDED;
      return KN_SUCCESS;
    }
    case KN_TASK_WAITING:
    case KN_TASK_SLEEPING:
      // Stays in its wait; when the wait ends it remains suspended.
      t->suspendPending = true;
      return KN_SUCCESS;
    case KN_TASK_SUSPENDED:
      return KN_SUCCESS;
    default:
      return KN_INVALID_STATE;
  }
}

KnStatus KnTerminateTask(KnTask* t) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;
  if (t == tSelf && !tInIsr && r->running == t) {
    // The host stack unwinds to the top of the task's thread, which gives
    // the CPU back.
    t->unwinding = true;
    lk.unlock();
    throw Unwind{};
  }
  if (t->state == KN_TASK_TERMINATED) return KN_SUCCESS;
  if (t->state == KN_TASK_RUNNING) return KN_INVALID_STATE;  // running on another CPU cannot be
  TerminateOther(*r, t);
  PreemptCheck(lk, *r);  // a mutex it held may have readied a waiter
  return KN_SUCCESS;
}

KnStatus KnDeleteTask(KnTask* t) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;
  if (t->state != KN_TASK_CREATED && t->state != KN_TASK_TERMINATED) return KN_INVALID_STATE;
  KillThread(lk, t);
  if (!IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;  // deleted meanwhile
  for (auto it = r->tasks.begin(); it != r->tasks.end(); ++it) {
    if (*it == t) {
      r->tasks.erase(it);
      break;
    }
  }
  DestroyObject(*r, t, ObjKind::Task);
  return KN_SUCCESS;
}

KnStatus KnResetTask(KnTask* t, KnTaskEntry entry, unsigned long argc, void* argv) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;
  if (entry == nullptr) return KN_INVALID_PARAM;
  if (t->state != KN_TASK_CREATED && t->state != KN_TASK_TERMINATED) return KN_INVALID_STATE;
  KillThread(lk, t);
  if (!IsLive(*r, t, ObjKind::Task)) return KN_INVALID_OBJECT;
  t->entry = entry;
  t->argc = argc;
  t->argv = argv;
  t->state = KN_TASK_CREATED;
  t->preempt = true;
  t->waitResult = KN_SUCCESS;
  return KN_SUCCESS;
}

int KnChangePriority(KnTask* t, int newPriority) {
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !IsLive(*r, t, ObjKind::Task) || newPriority < 0 ||
      newPriority >= kPriorities)
    return -1;
  int old = t->priority;
  Attention(*r);
  if (t->state == KN_TASK_READY) {
    ReadyRemove(*r, t);
    t->priority = newPriority;
    ReadyInsert(*r, t, false);
  } else {
    t->priority = newPriority;
  }
  PreemptCheck(lk, *r);
  return old;
}

KnTask* KnCurrentTask() { return tInIsr ? nullptr : tSelf; }

void KnSetTaskUserData(KnTask* t, void* data) {
  if (t != nullptr) t->userData = data;
}

void* KnTaskUserData(const KnTask* t) { return t != nullptr ? t->userData : nullptr; }

void* KnCurrentTaskUserData() {
  KnTask* self = tInIsr ? nullptr : tSelf;
  return self != nullptr ? self->userData : nullptr;
}

const char* KnTaskName(const KnTask* t) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Task)) return "";
  return t->name.c_str();
}

int KnTaskPriority(const KnTask* t) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Task)) return -1;
  return t->priority;
}

KnTaskState KnTaskGetState(const KnTask* t) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Task)) return KN_TASK_TERMINATED;
  return t->state;
}

size_t KnTaskStackSize(const KnTask* t) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Task)) return 0;
  return t->stackSize;
}

std::vector<KnTask*> KnListTasks() {
  Lock lk(gKnMutex);
  if (gRun == nullptr) return {};
  return gRun->tasks;
}

void KnSetTaskParkedIdle(KnTask* t, bool parked) {
  Lock lk(gKnMutex);
  if (gRun == nullptr || !IsLive(*gRun, t, ObjKind::Task)) return;
  t->parkedIdle = parked;
}

KnStatus KnSleep(KnTick ticks) {
  if (ticks == 0) {
    KnRelinquish();
    return KN_SUCCESS;
  }
  Lock lk(gKnMutex);
  Run* r = gRun;
  if (r == nullptr || !CanBlock(lk, *r, "KnSleep")) return KN_INVALID_SUSPEND;
  return Block(lk, *r, tSelf, WaitKind::Sleep, nullptr, ticks);
}

bool KnChangePreemption(bool on) {
  if (KnTask* self = SelfOnCpu()) {
    // The setting is the running task's own; turning it back on is a switch
    // point only when something may be pending.
    bool old = self->preempt;
    self->preempt = on;
    if (!on || old || !gRun->attention.load(std::memory_order_acquire)) return old;
    Lock lk(gKnMutex);
    PreemptCheck(lk, *gRun);
    return old;
  }
  Lock lk(gKnMutex);
  Run* r = gRun;
  KnTask* self = r != nullptr ? CpuHolder(*r) : nullptr;
  if (self == nullptr) return true;
  bool old = self->preempt;
  self->preempt = on;
  // Turning preemption back on is a switch point for what was readied meanwhile.
  if (on && !old) PreemptCheck(lk, *r);
  return old;
}

void KnRelinquish() {
  Lock lk(gKnMutex);
  Run* r = gRun;
  KnTask* self = r != nullptr ? CpuHolder(*r) : nullptr;
  if (self == nullptr || r->mask > 0) return;
  MakeReady(*r, self, false);
  SwitchOut(lk, *r, self);
}
