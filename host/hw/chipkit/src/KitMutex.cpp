// Mutexes of the chip kit (KitSync.h): an owner and one wait list in the
// mutex's suspend order. A release hands the mutex to the first waiter, so
// a waiter released in priority order cannot be overtaken by a task that
// arrives later; a destroyed holder's mutexes pass on the same way.
//
// Relies on the wait lists of KitWait.cpp and the host kernel.
#include <string>

#include "KitInternal.h"
#include "chipkit/KitSync.h"

struct KitMutex {
  explicit KitMutex(OSSuspend_t mode) : waiters(mode) {}
  std::string name;
  KnTask* owner = nullptr;
  kit::WaitList waiters;
};

namespace {

// Every live mutex (guarded by the interrupt mask), walked when a holder is
// destroyed. Allocated on first use, never freed.
std::vector<KitMutex*>* gAll;

std::vector<KitMutex*>& All() {
  if (gAll == nullptr) gAll = new std::vector<KitMutex*>();
  return *gAll;
}

// Passes the mutex to its first live waiter, or frees it. Interrupts masked.
void HandOnLocked(KitMutex* m) {
  if (kit::Waiter* w = m->waiters.PopFirst()) {
    m->owner = w->task;
    w->granted = true;
    KnRelease(w->wake);
    return;
  }
  m->owner = nullptr;
}

}  // namespace

namespace kit {

void ReleaseMutexesOf(KnTask* task) {
  Masked m;
  for (KitMutex* mx : All())
    if (mx->owner == task) HandOnLocked(mx);
}

}  // namespace kit

Mutex_t OSMUTEX_CreateDebug(OSSuspend_t suspendMode, const char* /*file*/, int /*line*/) {
  if (suspendMode != OSSUSPEND_FIFO && suspendMode != OSSUSPEND_PRIORITY) return nullptr;
  KitMutex* mx = new KitMutex(suspendMode);
  kit::Masked m;
  All().push_back(mx);
  return mx;
}

void OSMUTEX_ChangeName(Mutex_t mutex, const char* name) {
  if (mutex == nullptr) return;
  kit::Masked m;
  mutex->name.assign(name != nullptr ? name : "");
  if (mutex->name.size() > 31) mutex->name.resize(31);
}

OSStatus_t OSMUTEX_ObtainDebug(Mutex_t mutex, Ticks_t timeout, const char* /*file*/, int /*line*/) {
  if (mutex == nullptr) return OSSTATUS_FAILURE;
  kit::Waiter* w = nullptr;
  {
    kit::Masked m;
    KnTask* self = KnInInterrupt() ? nullptr : KnCurrentTask();
    if (self == nullptr) return OSSTATUS_FAILURE;  // only a task can hold a mutex
    if (mutex->owner == self) return OSSTATUS_FAILURE;
    if (mutex->owner == nullptr) {
      mutex->owner = self;
      return OSSTATUS_SUCCESS;
    }
    const OSStatus_t now =
        kit::QueueWaiter(m, timeout, "OSMUTEX_Obtain", &mutex->waiters, nullptr,
                         mutex->name.empty() ? "mutex" : mutex->name.c_str(), &w);
    if (w == nullptr) return now;
  }
  return kit::AwaitGrant(w, &mutex->waiters, timeout, false);
}

OSStatus_t OSMUTEX_ReleaseDebug(Mutex_t mutex, const char* /*file*/, int /*line*/) {
  if (mutex == nullptr) return OSSTATUS_FAILURE;
  kit::Masked m;
  KnTask* self = KnInInterrupt() ? nullptr : KnCurrentTask();
  if (self == nullptr || mutex->owner != self) return OSSTATUS_FAILURE;
  HandOnLocked(mutex);
  return OSSTATUS_SUCCESS;
}

OSStatus_t OSMUTEX_DestroyDebug(Mutex_t mutex, const char* /*file*/, int /*line*/) {
  if (mutex == nullptr) return OSSTATUS_FAILURE;
  {
    kit::Masked m;
    mutex->waiters.WakeAllGone();
    std::vector<KitMutex*>& all = All();
    for (auto it = all.begin(); it != all.end(); ++it) {
      if (*it == mutex) {
        all.erase(it);
        break;
      }
    }
  }
  delete mutex;
  return OSSTATUS_SUCCESS;
}

KnTask* OSMUTEX_GetOwner(Mutex_t mutex) {
  if (mutex == nullptr) return nullptr;
  kit::Masked m;
  return mutex->owner;
}

size_t KitLiveMutexes() {
  kit::Masked m;
  return All().size();
}
