// Message queues of the chip kit (ChipKit.h): a ring of fixed-size entries
// with two wait lists, receivers waiting on an empty queue and posters
// waiting on a full one, each released in the queue's suspend order.
//
// A post hands its entry straight to the first waiting receiver (the queue
// is empty whenever a receiver waits); a pend that makes room moves the
// first waiting poster's entry into the ring. Either way the released task
// is made ready before the call returns, and takes the CPU at once when its
// priority is higher.
//
// Relies on the wait lists of KitWait.cpp and the host kernel.
#include <cstring>
#include <string>
#include <vector>

#include "KitInternal.h"

struct KitQueue {
  explicit KitQueue(OSSuspend_t mode) : receivers(mode), posters(mode) {}
  std::string name;
  UInt32 entries = 0;
  UInt32 entrySize = 0;
  std::vector<uint8_t> ring;
  UInt32 head = 0;   // oldest entry
  UInt32 count = 0;  // entries queued
  kit::WaitList receivers;
  kit::WaitList posters;
};

namespace {

kit::Registry<KitQueue> gQueues;

void PushLocked(KitQueue* q, const void* entry) {
  UInt32 at = (q->head + q->count) % q->entries;
  std::memcpy(&q->ring[static_cast<size_t>(at) * q->entrySize], entry, q->entrySize);
  ++q->count;
}

void PopLocked(KitQueue* q, void* out) {
  std::memcpy(out, &q->ring[static_cast<size_t>(q->head) * q->entrySize], q->entrySize);
  q->head = (q->head + 1) % q->entries;
  --q->count;
}

const char* NameOf(const KitQueue* q) { return q->name.empty() ? "queue" : q->name.c_str(); }

}  // namespace

Queue_t OSQUEUE_CreateDebug(UInt32 entries, UInt32 entrySize, OSSuspend_t suspendMode,
                            const char* /*file*/, int /*line*/) {
  if (entries == 0 || entrySize == 0) return nullptr;
  if (suspendMode != OSSUSPEND_FIFO && suspendMode != OSSUSPEND_PRIORITY) return nullptr;
  KitQueue* q = new KitQueue(suspendMode);
  q->entries = entries;
  q->entrySize = entrySize;
  q->ring.assign(static_cast<size_t>(entries) * entrySize, 0);
  gQueues.Add(q);
  return q;
}

void OSQUEUE_ChangeName(Queue_t queue, const char* name) {
  if (queue == nullptr) return;
  kit::Masked m;
  queue->name.assign(name != nullptr ? name : "");
  if (queue->name.size() > 31) queue->name.resize(31);
}

const char* OSQUEUE_GetName(Queue_t queue) { return queue != nullptr ? queue->name.c_str() : ""; }

OSStatus_t OSQUEUE_PostDebug(Queue_t queue, const void* msg, Ticks_t timeout, const char* /*file*/,
                             int /*line*/) {
  if (queue == nullptr || msg == nullptr) return OSSTATUS_FAILURE;
  kit::Waiter* w = nullptr;
  {
    kit::Masked m;
    if (kit::Waiter* r = queue->receivers.PopFirst()) {
      std::memcpy(r->data, msg, queue->entrySize);
      r->granted = true;
      KnRelease(r->wake);
      return OSSTATUS_SUCCESS;
    }
    if (queue->count < queue->entries) {
      PushLocked(queue, msg);
      return OSSTATUS_SUCCESS;
    }
    const OSStatus_t now = kit::QueueWaiter(m, timeout, "OSQUEUE_Post", &queue->posters,
                                            const_cast<void*>(msg), NameOf(queue), &w);
    if (w == nullptr) return now;
  }
  return kit::AwaitGrant(w, &queue->posters, timeout, false);
}

OSStatus_t OSQUEUE_PendDebug(Queue_t queue, void* msg, Ticks_t timeout, const char* /*file*/,
                             int /*line*/) {
  if (queue == nullptr || msg == nullptr) return OSSTATUS_FAILURE;
  kit::Waiter* w = nullptr;
  {
    kit::Masked m;
    if (queue->count > 0) {
      PopLocked(queue, msg);
      if (kit::Waiter* p = queue->posters.PopFirst()) {
        PushLocked(queue, p->data);
        p->granted = true;
        KnRelease(p->wake);
      }
      return OSSTATUS_SUCCESS;
    }
    const OSStatus_t now =
        kit::QueueWaiter(m, timeout, "OSQUEUE_Pend", &queue->receivers, msg, NameOf(queue), &w);
    if (w == nullptr) return now;
  }
  // A pend without limit is a message loop waiting for input: idle.
  return kit::AwaitGrant(w, &queue->receivers, timeout, timeout == TICKS_FOREVER);
}

OSStatus_t OSQUEUE_DestroyDebug(Queue_t queue, const char* /*file*/, int /*line*/) {
  if (queue == nullptr) return OSSTATUS_FAILURE;
  {
    kit::Masked m;
    queue->receivers.WakeAllGone();
    queue->posters.WakeAllGone();
  }
  gQueues.Remove(queue);
  delete queue;
  return OSSTATUS_SUCCESS;
}

bool OSQUEUE_IsEmpty(Queue_t queue) { return queue == nullptr || queue->count == 0; }
UInt32 OSQUEUE_GetMessageCount(Queue_t queue) { return queue != nullptr ? queue->count : 0; }

UInt32 OSQUEUE_GetWaitingPosters(Queue_t queue) {
  if (queue == nullptr) return 0;
  kit::Masked m;
  return static_cast<UInt32>(queue->posters.Size());
}

UInt32 OSQUEUE_GetWaitingReceivers(Queue_t queue) {
  if (queue == nullptr) return 0;
  kit::Masked m;
  return static_cast<UInt32>(queue->receivers.Size());
}

size_t KitLiveQueues() { return gQueues.Size(); }
