// Buffer queues of the DSP codec glue (bufqueue.h).
#include "bufqueue.h"

#include <cstddef>

namespace {

// A queue set up by queue_init has a null mutex, so Lock and Unlock do nothing and the safe
// variants act on it like the plain ones.
void Lock(BufQueue* q) {
  if (q->mutex != nullptr) OSMUTEX_ObtainDebug(q->mutex, TICKS_FOREVER, __FILE__, __LINE__);
}
void Unlock(BufQueue* q) {
  if (q->mutex != nullptr) OSMUTEX_ReleaseDebug(q->mutex, __FILE__, __LINE__);
}

}  // namespace

DspQueueElem* DspNewElem(UInt32 bytes) {
  // Counting from offsetof leaves out the one-byte data placeholder and any tail padding: after a
  // 4-byte header, 320 data bytes need a 324-byte block.
  return static_cast<DspQueueElem*>(OSHEAP_Alloc((UInt32)offsetof(DspQueueElem, data) + bytes));
}

void DspFreeElem(void* elem) {
  if (elem != nullptr) OSHEAP_Delete(elem);
}

void queue_init(BufQueue* q) {
  for (void*& n : q->node) n = nullptr;
  q->readNode = q->writeNode = q->count = 0;
  q->mutex = nullptr;
}

void safequeue_init(BufQueue* q) {
  queue_init(q);
  q->mutex = OSMUTEX_CreateDebug(OSSUSPEND_PRIORITY, __FILE__, __LINE__);
}

void queue_deinit(BufQueue* q) { queue_init(q); }

void safequeue_deinit(BufQueue* q) {
  if (q->mutex != nullptr) OSMUTEX_DestroyDebug(q->mutex, __FILE__, __LINE__);
  // This only clears the node pointers, so elements must be taken out and freed first, as
  // Dsp_Enc_Close does.
  queue_init(q);
}

int QueueBuf(BufQueue* q, void* elem) {
  // The slot decides, not count: after 15 puts and no take, writeNode is back at 0 where the
  // oldest element still sits, so the next put returns 0 and the caller keeps its element.
  if (elem == nullptr || q->node[q->writeNode] != nullptr) return 0;
  q->node[q->writeNode] = elem;
  q->writeNode = (q->writeNode + 1) % BUFQUEUE_NODES;
  q->count++;
  return 1;
}

int safequeue(BufQueue* q, void* elem) {
  Lock(q);
  const int taken = QueueBuf(q, elem);
  Unlock(q);
  return taken;
}

void* dequeue(BufQueue* q) {
  void* elem = q->node[q->readNode];
  if (elem == nullptr) return nullptr;
  q->node[q->readNode] = nullptr;
  q->readNode = (q->readNode + 1) % BUFQUEUE_NODES;
  q->count--;
  return elem;
}

void* safedequeue(BufQueue* q) {
  Lock(q);
  void* elem = dequeue(q);
  Unlock(q);
  return elem;
}

int getquenelem(const BufQueue* q) { return q->count; }

void* FirstQueueData(const BufQueue* q) { return q->node[q->readNode]; }

int IsQueueFull(const BufQueue* q) { return q->node[q->writeNode] != nullptr; }
