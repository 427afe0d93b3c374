// Message queues of the media framework's OS layer (OMX_OSAL.h) over kit
// queues with priority-ordered waiters.
//
// The kit queue stores entries rounded up to whole 4-byte words; the
// handle keeps the caller's entry size beside it, so exactly that many
// bytes are read from the caller's entry and written back into the
// receiver's, whatever the rounding.
//
// Relies on the chip kit's queues and heap.
#include <cstring>
#include <vector>

#include "OMX_OSAL.h"
#include "chipkit/KitHeapDbg.h"

namespace {

struct OsalQueue {
  Queue_t queue;
  OMX_U32 entrySize;  // as the caller gave it
  OMX_U32 stored;     // rounded to words
};

}  // namespace

OMX_ERRORTYPE SVX_OSAL_QueueCreateDebug(OMX_U32 entrySize, OMX_U32 entryCount,
                                        OMX_HANDLETYPE* phQueue, const char* file, OMX_U32 line) {
  if (phQueue == nullptr) return OMX_ErrorBadParameter;
  *phQueue = nullptr;
  if (entrySize == 0 || entryCount == 0 || entrySize > 0xFFFFFFFCu) return OMX_ErrorBadParameter;
  OsalQueue* q =
      static_cast<OsalQueue*>(OSHEAP_AllocDebug(sizeof(OsalQueue), file, static_cast<int>(line)));
  if (q == nullptr) return OMX_ErrorInsufficientResources;
  q->entrySize = entrySize;
  q->stored = (entrySize + 3u) & ~3u;
  q->queue =
      OSQUEUE_CreateDebug(entryCount, q->stored, OSSUSPEND_PRIORITY, file, static_cast<int>(line));
  if (q->queue == nullptr) {
    OSHEAP_Delete(q);
    return OMX_ErrorInsufficientResources;
  }
  *phQueue = q;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVX_OSAL_QueueInsertDebug(OMX_HANDLETYPE hQueue, OMX_PTR pEntry, const char* file,
                                        OMX_U32 line) {
  if (hQueue == nullptr || pEntry == nullptr) return OMX_ErrorBadParameter;
  OsalQueue* q = static_cast<OsalQueue*>(hQueue);
  std::vector<OMX_U8> entry(q->stored, 0);
  std::memcpy(entry.data(), pEntry, q->entrySize);
  return OSQUEUE_PostDebug(q->queue, entry.data(), TICKS_FOREVER, file, static_cast<int>(line)) ==
                 OSSTATUS_SUCCESS
             ? OMX_ErrorNone
             : OMX_ErrorNotReady;
}

OMX_ERRORTYPE SVX_OSAL_QueueRemoveDebug(OMX_HANDLETYPE hQueue, OMX_PTR pEntry, const char* file,
                                        OMX_U32 line) {
  if (hQueue == nullptr || pEntry == nullptr) return OMX_ErrorBadParameter;
  OsalQueue* q = static_cast<OsalQueue*>(hQueue);
  std::vector<OMX_U8> entry(q->stored, 0);
  if (OSQUEUE_PendDebug(q->queue, entry.data(), TICKS_FOREVER, file, static_cast<int>(line)) !=
      OSSTATUS_SUCCESS)
    return OMX_ErrorNotReady;
  std::memcpy(pEntry, entry.data(), q->entrySize);
  return OMX_ErrorNone;
}

OMX_U32 SVX_OSAL_QueueSize(OMX_HANDLETYPE hQueue) {
  if (hQueue == nullptr) return 0;
  return OSQUEUE_GetMessageCount(static_cast<OsalQueue*>(hQueue)->queue);
}

OMX_ERRORTYPE SVX_OSAL_QueueDestroyDebug(OMX_HANDLETYPE hQueue, const char* file, OMX_U32 line) {
  if (hQueue == nullptr) return OMX_ErrorBadParameter;
  OsalQueue* q = static_cast<OsalQueue*>(hQueue);
  OSQUEUE_DestroyDebug(q->queue, file, static_cast<int>(line));
  OSHEAP_Delete(q);
  return OMX_ErrorNone;
}
