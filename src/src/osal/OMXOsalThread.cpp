// Threads of the media framework's OS layer (OMX_OSAL.h) over kit tasks.
//
// A thread handle is a small record of the kit heap holding the kit task
// and the thread function with its argument: the kit task's entry takes one
// argument, the framework's functions return a value nobody reads. The
// record lives until the thread is destroyed, so a thread that has already
// returned is destroyed the same way as one that still runs.
//
// Relies on the chip kit's tasks and heap.
#include "OMX_OSAL.h"
#include "chipkit/KitHeapDbg.h"
#include "chipkit/KitTaskCtl.h"

namespace {

struct OsalThread {
  Task_t task;
  OMX_OSAL_THREADFUNC func;
  OMX_PTR param;
};

void ThreadEntry(void* arg) {
  OsalThread* t = static_cast<OsalThread*>(arg);
  t->func(t->param);
}

}  // namespace

OMX_ERRORTYPE OMX_OSAL_ThreadCreateWithNameStackSizeDebug(OMX_OSAL_THREADFUNC pFunc, OMX_PTR pParam,
                                                          OMX_U32 nPriority, OMX_U32 nStackSize,
                                                          OMX_HANDLETYPE* phThread,
                                                          const char* pThreadName, const char* file,
                                                          OMX_U32 line) {
  if (pFunc == nullptr || pParam == nullptr || phThread == nullptr) return OMX_ErrorBadParameter;
  *phThread = nullptr;
  OsalThread* t =
      static_cast<OsalThread*>(OSHEAP_AllocDebug(sizeof(OsalThread), file, static_cast<int>(line)));
  if (t == nullptr) return OMX_ErrorInsufficientResources;
  t->task = nullptr;
  t->func = pFunc;
  t->param = pParam;
  // The handle is stored before the task starts: at priority 29 it runs
  // ahead of most callers, and may look its handle up at once.
  *phThread = t;
  Task_t task = OSTASK_CreateWithArgDebug(ThreadEntry, t, pThreadName != nullptr ? pThreadName : "",
                                          static_cast<TPriority_t>(nPriority & 0xFFu),
                                          nStackSize != 0 ? nStackSize : OMX_OSAL_DEFAULT_STACK,
                                          file, static_cast<int>(line));
  if (task == nullptr) {
    *phThread = nullptr;
    OSHEAP_Delete(t);
    return OMX_ErrorInsufficientResources;
  }
  t->task = task;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OMX_OSAL_ThreadCreateDebug(OMX_OSAL_THREADFUNC pFunc, OMX_PTR pParam,
                                         OMX_U32 nPriority, OMX_HANDLETYPE* phThread,
                                         const char* file, OMX_U32 line) {
  return OMX_OSAL_ThreadCreateWithNameStackSizeDebug(pFunc, pParam, nPriority, 0, phThread,
                                                     "OMX_Thread", file, line);
}

OMX_ERRORTYPE OMX_OSAL_ThreadDestroyDebug(OMX_HANDLETYPE hThread, const char* file, OMX_U32 line) {
  if (hThread == nullptr) return OMX_ErrorBadParameter;
  OsalThread* t = static_cast<OsalThread*>(hThread);
  Task_t task = t->task;
  OSHEAP_Delete(t);  // first: a thread destroying itself does not come back
  if (task != nullptr) OSTASK_DestroyDebug(task, file, static_cast<int>(line));
  return OMX_ErrorNone;
}
