// Counting semaphores of the chip kit (ChipKit.h): a token count and one
// wait list in the semaphore's suspend order. A release hands its token to
// the first waiter rather than counting it, so a waiter released in FIFO or
// priority order cannot be overtaken by a task that arrives later.
//
// Relies on the wait lists of KitWait.cpp and the host kernel.
#include <string>

#include "KitInternal.h"

struct KitSemaphore {
  explicit KitSemaphore(OSSuspend_t mode) : waiters(mode) {}
  std::string name;
  UInt32 count = 0;
  kit::WaitList waiters;
};

namespace {
kit::Registry<KitSemaphore> gSemaphores;
}  // namespace

Semaphore_t OSSEMAPHORE_CreateDebug(UInt32 count, OSSuspend_t suspendMode, const char* /*file*/,
                                    int /*line*/) {
  if (suspendMode != OSSUSPEND_FIFO && suspendMode != OSSUSPEND_PRIORITY) return nullptr;
  KitSemaphore* s = new KitSemaphore(suspendMode);
  s->count = count;
  gSemaphores.Add(s);
  return s;
}

void OSSEMAPHORE_ChangeName(Semaphore_t sem, const char* name) {
  if (sem == nullptr) return;
  kit::Masked m;
  sem->name.assign(name != nullptr ? name : "");
  if (sem->name.size() > 31) sem->name.resize(31);
}

const char* OSSEMAPHORE_GetName(Semaphore_t sem) { return sem != nullptr ? sem->name.c_str() : ""; }

OSStatus_t OSSEMAPHORE_ObtainDebug(Semaphore_t sem, Ticks_t timeout, const char* /*file*/,
                                   int /*line*/) {
  if (sem == nullptr) return OSSTATUS_FAILURE;
  kit::Waiter* w = nullptr;
  {
    kit::Masked m;
    if (sem->count > 0) {
      --sem->count;
      return OSSTATUS_SUCCESS;
    }
    const OSStatus_t now =
        kit::QueueWaiter(m, timeout, "OSSEMAPHORE_Obtain", &sem->waiters, nullptr,
                         sem->name.empty() ? "semaphore" : sem->name.c_str(), &w);
    if (w == nullptr) return now;
  }
  return kit::AwaitGrant(w, &sem->waiters, timeout, false);
}

OSStatus_t OSSEMAPHORE_ReleaseDebug(Semaphore_t sem, const char* /*file*/, int /*line*/) {
  if (sem == nullptr) return OSSTATUS_FAILURE;
  kit::Masked m;
  if (kit::Waiter* w = sem->waiters.PopFirst()) {
    w->granted = true;
    KnRelease(w->wake);
    return OSSTATUS_SUCCESS;
  }
  if (sem->count == UINT32_MAX) return OSSTATUS_FAILURE;
  ++sem->count;
  return OSSTATUS_SUCCESS;
}

OSStatus_t OSSEMAPHORE_DestroyDebug(Semaphore_t sem, const char* /*file*/, int /*line*/) {
  if (sem == nullptr) return OSSTATUS_FAILURE;
  {
    kit::Masked m;
    sem->waiters.WakeAllGone();
  }
  gSemaphores.Remove(sem);
  delete sem;
  return OSSTATUS_SUCCESS;
}

UInt32 OSSEMAPHORE_GetCount(Semaphore_t sem) { return sem != nullptr ? sem->count : 0; }

size_t KitLiveSemaphores() { return gSemaphores.Size(); }
