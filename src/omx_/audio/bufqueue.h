// Buffer queues of the DSP codec glue: a ring of 15 nodes holding one
// pointer each (NULL when empty), with a read node, a write node and a
// count. A put into an occupied write node takes nothing: the queue is
// full. The "safe" variants hold the queue's mutex around the change; the
// plain ones take no lock and serve one producer and one consumer that
// meet only between kernel calls (this platform switches tasks only inside
// kernel calls, so the plain changes never interleave).
//
// Queue elements are heap blocks of a 32-bit header followed by the data
// (DspQueueElem).
//
// Relies on the chip kit's mutexes.
#pragma once

#include "chipkit/KitSync.h"

constexpr int BUFQUEUE_NODES = 15;

struct BufQueue {
  void* node[BUFQUEUE_NODES];
  int readNode;
  int writeNode;
  int count;
  Mutex_t mutex;  // the safe variants' lock, NULL for a plain queue
};

// An element: the byte length (PCM and AMR blocks) or the serial index
// (encoder input), then the data.
struct DspQueueElem {
  UInt32 header;
  UInt8 data[1];
};
// A new element with room for `bytes` of data (kit heap), NULL on failure.
DspQueueElem* DspNewElem(UInt32 bytes);
void DspFreeElem(void* elem);

void queue_init(BufQueue* q);
void safequeue_init(BufQueue* q);  // also creates the mutex
void queue_deinit(BufQueue* q);
void safequeue_deinit(BufQueue* q);
// 1 when taken, 0 when the queue is full (or the element is NULL).
int QueueBuf(BufQueue* q, void* elem);
int safequeue(BufQueue* q, void* elem);
// The element at the read node, taken; NULL when empty.
void* dequeue(BufQueue* q);
void* safedequeue(BufQueue* q);
int getquenelem(const BufQueue* q);
// The element at the read node, left in place; NULL when empty.
void* FirstQueueData(const BufQueue* q);
int IsQueueFull(const BufQueue* q);
