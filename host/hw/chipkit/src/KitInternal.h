// Private parts of the chip kit layer shared by its source files: the live
// counters, the guard that masks interrupts around an object's state, and
// the wait list that queues and semaphores share.
//
// Objects are guarded by masking interrupts (KnDisableInterrupts), which
// also defers task switches: on one CPU nothing else touches a kit object
// while the mask is held, and a waiter made ready inside it takes the CPU
// when the mask is lifted, before the calling kit function returns.
//
// A waiting task sleeps on a private kernel semaphore of its own (count 0)
// while its record sits in the object's wait list; whoever satisfies it
// moves the data, marks the record granted and releases that semaphore, so
// the kit decides the order (FIFO or priority) and the kernel only blocks.
// Waiter records live on the heap, not on the waiting task's stack: a task
// terminated in its wait never comes back to take its record out, and the
// list drops such records (with their semaphore) the next time it is served.
//
// Relies on the host kernel.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "chipkit/ChipKit.h"
#include "kernel/Kernel.h"

namespace kit {

// Masks interrupts (and task switches) for its lifetime.
class Masked {
 public:
  Masked() : prev_(KnDisableInterrupts()) {}
  ~Masked() { KnRestoreInterrupts(prev_); }
  Masked(const Masked&) = delete;
  Masked& operator=(const Masked&) = delete;
  // TRUE when the caller already had interrupts masked on entry.
  bool WasMasked() const { return prev_ > 0; }

 private:
  int prev_;
};

// One task waiting on a queue or semaphore.
struct Waiter {
  KnTask* task = nullptr;
  int priority = 0;
  uint64_t seq = 0;
  KnSemaphore* wake = nullptr;  // private, count 0
  void* data = nullptr;         // pend: destination; post: source entry
  bool granted = false;         // the wait was satisfied (data moved)
  bool gone = false;            // the object was destroyed under it
};

class WaitList {
 public:
  explicit WaitList(OSSuspend_t mode) : mode_(mode) {}
  void Insert(Waiter* w);
  void Remove(Waiter* w);
  // Takes the first waiter whose task still lives (ended tasks are dropped).
  Waiter* PopFirst();
  size_t Size() const { return list_.size(); }
  // Wakes every waiter with `gone` set (the object is being destroyed).
  void WakeAllGone();

 private:
  OSSuspend_t mode_;
  std::vector<Waiter*> list_;
};

// The wait that obtains, posts and pends share once the object cannot
// serve the caller at once, in two halves around the lifting of the mask.
//
// QueueWaiter, under the caller's mask `m`: a poll answers OSSTATUS_TIMEOUT
// and interrupt context (or no task) OSSTATUS_FAILURE, leaving *w null;
// blocking with interrupts masked on entry is a kit fault. Otherwise a
// waiter record for the calling task joins `list` (`data`: the call's
// destination or source entry, `objectName` names its private semaphore),
// *w receives it and the answer is OSSTATUS_SUCCESS: the caller lifts the
// mask and calls AwaitGrant.
OSStatus_t QueueWaiter(const Masked& m, Ticks_t timeout, const char* call, WaitList* list,
                       void* data, const char* objectName, Waiter** w);
// Blocks on the record (interrupts unmasked; `idle`: a message loop
// waiting for input) and answers the call's result: OSSTATUS_SUCCESS when
// it was granted, OSSTATUS_TIMEOUT when the time ran out, OSSTATUS_FAILURE
// when the object was destroyed under it. Frees the record.
OSStatus_t AwaitGrant(Waiter* w, WaitList* list, Ticks_t timeout, bool idle);

void DeleteWaiter(Waiter* w);
// Detaches every waiter record of `task` from it before the task is
// deleted: the lists that still hold them drop them as they would a
// terminated task's, without reading the freed task.
void OrphanWaitersOf(KnTask* task);
// Hands every kit mutex that `task` holds to its first waiter (or frees
// it): the task is being destroyed.
void ReleaseMutexesOf(KnTask* task);

uint64_t NextSeq();

}  // namespace kit

namespace kit {

// Every live kit object of one kind, so that objects a run never destroys
// (a service queue lives as long as the system) stay reachable and counted.
// The list is allocated on first use and never freed: nothing runs at
// static construction or destruction.
template <typename T>
class Registry {
 public:
  void Add(T* obj) {
    Masked m;
    List().push_back(obj);
  }
  void Remove(T* obj) {
    Masked m;
    std::vector<T*>& all = List();
    for (auto it = all.begin(); it != all.end(); ++it) {
      if (*it == obj) {
        all.erase(it);
        return;
      }
    }
  }
  size_t Size() {
    Masked m;
    return List().size();
  }

 private:
  std::vector<T*>& List() {
    if (objects_ == nullptr) objects_ = new std::vector<T*>();
    return *objects_;
  }
  std::vector<T*>* objects_ = nullptr;
};

}  // namespace kit
