// Wait lists of the chip kit's queues, semaphores and mutexes
// (KitInternal.h): FIFO or priority order, heap-held waiter records with a
// private kernel semaphore each, the one blocking wait their obtains, posts
// and pends share, kit faults and the baseband's assertion.
//
// Relies on the host kernel.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "KitInternal.h"

namespace kit {

namespace {
std::atomic<uint64_t> gSeq{0};
// Every waiter record not yet deleted (guarded by the interrupt mask), so
// that a task deleted in its wait can be detached from its records.
std::vector<Waiter*>* gWaiters;

std::vector<Waiter*>& Waiters() {
  if (gWaiters == nullptr) gWaiters = new std::vector<Waiter*>();
  return *gWaiters;
}

bool Ended(const Waiter* w) {
  return w->task == nullptr || KnTaskGetState(w->task) == KN_TASK_TERMINATED;
}
}  // namespace

uint64_t NextSeq() { return ++gSeq; }

void WaitList::Insert(Waiter* w) {
  auto at = list_.end();
  if (mode_ == OSSUSPEND_PRIORITY) {
    // After every waiter of the same or a higher priority (lower number).
    at = std::find_if(list_.begin(), list_.end(),
                      [w](const Waiter* o) { return o->priority > w->priority; });
  }
  list_.insert(at, w);
}

void WaitList::Remove(Waiter* w) {
  auto it = std::find(list_.begin(), list_.end(), w);
  if (it != list_.end()) list_.erase(it);
}

Waiter* WaitList::PopFirst() {
  while (!list_.empty()) {
    Waiter* w = list_.front();
    list_.erase(list_.begin());
    if (!Ended(w)) return w;
    DeleteWaiter(w);  // orphaned by a terminated task
  }
  return nullptr;
}

void WaitList::WakeAllGone() {
  std::vector<Waiter*> all;
  all.swap(list_);
  for (Waiter* w : all) {
    if (Ended(w)) {
      DeleteWaiter(w);
      continue;
    }
    w->gone = true;
    KnRelease(w->wake);
  }
}

namespace {
// How a blocking call may wait here and now.
enum class CanWait { Yes, Poll, Interrupt };

CanWait HowMayWait(const Masked& m, Ticks_t timeout, const char* call) {
  if (KnInInterrupt() || KnCurrentTask() == nullptr) return CanWait::Interrupt;
  if (timeout == TICKS_NO_WAIT) return CanWait::Poll;
  if (m.WasMasked()) {
    char text[160];
    std::snprintf(text, sizeof text, "%s would block with interrupts masked", call);
    KitFault(text);
  }
  return CanWait::Yes;
}

Waiter* NewWaiter(void* data, const char* objectName) {
  Waiter* w = new Waiter;
  w->task = KnCurrentTask();
  w->priority = KnTaskPriority(w->task);
  w->seq = NextSeq();
  w->data = data;
  w->wake = KnCreateSemaphore(objectName, 0);
  Masked m;
  Waiters().push_back(w);
  return w;
}
}  // namespace

void DeleteWaiter(Waiter* w) {
  {
    Masked m;
    std::vector<Waiter*>& all = Waiters();
    auto it = std::find(all.begin(), all.end(), w);
    if (it != all.end()) all.erase(it);
  }
  if (w->wake != nullptr) KnDeleteSemaphore(w->wake);
  delete w;
}

void OrphanWaitersOf(KnTask* task) {
  Masked m;
  for (Waiter* w : Waiters())
    if (w->task == task) w->task = nullptr;
}

namespace {
KnStatus Sleep(Waiter* w, Ticks_t timeout, bool idle) {
  if (idle) KnSetTaskParkedIdle(w->task, true);
  KnStatus st = KnObtain(w->wake, timeout == TICKS_FOREVER ? KN_SUSPEND : timeout);
  if (idle) KnSetTaskParkedIdle(w->task, false);
  return st;
}

OSStatus_t FinishWait(Waiter* w, WaitList* list, KnStatus slept) {
  OSStatus_t result;
  {
    Masked m;
    if (w->granted) {
      result = OSSTATUS_SUCCESS;
    } else if (w->gone) {
      result = OSSTATUS_FAILURE;
    } else {
      list->Remove(w);
      result = slept == KN_TIMEOUT ? OSSTATUS_TIMEOUT : OSSTATUS_FAILURE;
    }
  }
  DeleteWaiter(w);
  return result;
}
}  // namespace

OSStatus_t QueueWaiter(const Masked& m, Ticks_t timeout, const char* call, WaitList* list,
                       void* data, const char* objectName, Waiter** w) {
  *w = nullptr;
  switch (HowMayWait(m, timeout, call)) {
    case CanWait::Interrupt:
      return OSSTATUS_FAILURE;
    case CanWait::Poll:
      return OSSTATUS_TIMEOUT;
    case CanWait::Yes:
      break;
  }
  *w = NewWaiter(data, objectName);
  list->Insert(*w);
  return OSSTATUS_SUCCESS;
}

OSStatus_t AwaitGrant(Waiter* w, WaitList* list, Ticks_t timeout, bool idle) {
  return FinishWait(w, list, Sleep(w, timeout, idle));
}

}  // namespace kit

void KitFault(const char* text) {
  std::fprintf(stderr, "chip kit: %s\n", text);
  KnStop(KN_STOP_FAULT, text);
}

void __xassert(const char* expression, const char* file, int line) {
  char text[512];
  std::snprintf(text, sizeof text, "assertion \"%s\" failed at %s:%d", expression,
                file != nullptr ? file : "?", line);
  KitFault(text);
}
