// The clock component (SVXClockComp.h): creation with its four port
// threads, the parameters and configurations, the buffer messages, and the
// port threads that fulfil media-time requests.
//
// Relies on the root component, the bases' port making and the OS layer.
#include "SVXClockComp.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "SVXBaseComp.h"
#include "chipkit/ChipKit.h"

namespace {

constexpr OMX_U32 kSleepSlice = 4;  // ticks between checks of the stopping flag

SVXClockPrivate* Priv(OMX_HANDLETYPE h) { return static_cast<SVXClockPrivate*>(SVXRootPriv(h)); }

SVXClockPort* Port(SVXClockPrivate* p, OMX_U32 i) {
  return static_cast<SVXClockPort*>(p->pPorts[i]);
}

unsigned Low32(const void* ptr) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(ptr)); }

OMX_TICKS WallNow() { return static_cast<OMX_TICKS>(OMX_OSAL_GetTime()) * 1000; }

OMX_TICKS MediaNow(const SVXClockPrivate* p) {
  return p->pActiveRef->nMediaTime + (((WallNow() - p->pActiveRef->nWallTime) * p->xScale) >> 16);
}

void FillTime(SVXClockPrivate* p, OMX_BUFFERHEADERTYPE* hdr, OMX_PTR client,
              OMX_TIME_UPDATETYPE type, OMX_TICKS media, OMX_TICKS offset, OMX_TICKS wall) {
  OMX_TIME_MEDIATIMETYPE* t = reinterpret_cast<OMX_TIME_MEDIATIMETYPE*>(hdr->pBuffer);
  t->nSize = sizeof(OMX_TIME_MEDIATIMETYPE);
  t->nClientPrivate = client;
  t->eUpdateType = type;
  t->nMediaTimestamp = media;
  t->nOffset = offset;
  t->nWallTimeAtMediaTime = wall;
  t->xScale = p->xScale;
  t->eState = p->eState;
  hdr->nFilledLen = sizeof(OMX_TIME_MEDIATIMETYPE);
}

// Takes a buffer from `queue` in the caller's thread, waiting for the
// client to supply one; null when the queue is gone.
OMX_BUFFERHEADERTYPE* WaitBuffer(OMX_HANDLETYPE queue) {
  OMX_BUFFERHEADERTYPE* hdr = nullptr;
  if (queue == nullptr || SVX_OSAL_QueueRemove(queue, &hdr) != OMX_ErrorNone) return nullptr;
  return hdr;
}

// Returns every buffer waiting in `queue`.
void ReturnAll(OMX_HANDLETYPE h, OMX_HANDLETYPE queue) {
  while (queue != nullptr && SVX_OSAL_QueueSize(queue) > 0) {
    OMX_BUFFERHEADERTYPE* hdr = WaitBuffer(queue);
    if (hdr == nullptr) break;
    SVXRootFillBufferDone(h, hdr);
  }
}

void SetPortDef(SVXClockPort* port, OMX_U32 index) {
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.nSize = sizeof(OMX_PARAM_PORTDEFINITIONTYPE);
  def.nPortIndex = index;
  def.eDir = OMX_DirOutput;
  def.eDomain = OMX_PortDomainOther;
  def.format.other.eFormat = OMX_OTHER_FormatTime;
  def.bEnabled = OMX_TRUE;
  def.nBufferCountActual = SVX_CLOCK_BUFFERS;
  def.nBufferCountMin = 1;
  def.nBufferSize = sizeof(OMX_TIME_MEDIATIMETYPE);
}

OMX_ERRORTYPE SetClockState(SVXClockPrivate* p, const OMX_TIME_CONFIG_CLOCKSTATETYPE* c) {
  OMX_OSAL_Trace(OMX_TRACE_STATE,
                 "\r\n [SVXClockCompSetConfig] OMX_IndexConfigTimeClockState %d\r\n", c->eState);
  switch (c->eState) {
    case OMX_TIME_ClockStateRunning:
      if (p->eState == OMX_TIME_ClockStateRunning) return OMX_ErrorNone;
      p->nStartTime = c->nStartTime;
      p->nOffset = c->nOffset;
      p->pActiveRef->nMediaTime = c->nStartTime;
      p->pActiveRef->nWallTime = WallNow() + ((c->nOffset * p->xScale) >> 16);
      p->eState = OMX_TIME_ClockStateRunning;
      for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) {
        if (!p->pPorts[i]->sPortDef.bEnabled) continue;
        OMX_OSAL_Trace(OMX_TRACE_STATE,
                       "\r\n [SVXClockCompSetConfig] OMX_TIME_ClockStateRunning port %d set clock "
                       "start event\r\n",
                       i);
        OMX_OSAL_EventSet(Port(p, i)->hStartEvent);
      }
      return OMX_ErrorNone;
    case OMX_TIME_ClockStateWaitingForStartTime:
      if (p->eState != OMX_TIME_ClockStateStopped) return OMX_ErrorIncorrectStateOperation;
      p->eState = OMX_TIME_ClockStateWaitingForStartTime;
      p->nWaitMask = c->nWaitMask;
      p->nStartTime = std::numeric_limits<OMX_TICKS>::max();
      return OMX_ErrorNone;
    case OMX_TIME_ClockStateStopped:
      if (p->eState == OMX_TIME_ClockStateStopped) return OMX_ErrorNone;
      if (p->eState == OMX_TIME_ClockStateRunning) {
        p->bStopping = 1;
        for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) {
          SVXClockPort* port = Port(p, i);
          if (!port->sPortDef.bEnabled) continue;
          if (SVX_OSAL_QueueSize(port->hRequestQueue) >= SVX_CLOCK_REQUESTS) {
            p->bStopping = 0;
            return OMX_ErrorOverflow;
          }
          SVXClockRequest marker{};
          marker.bFlush = 1;
          SVX_OSAL_QueueInsert(port->hRequestQueue, &marker);
          OMX_OSAL_Trace(OMX_TRACE_STATE,
                         "\r\n [SVXClockCompSetConfig] OMX_TIME_ClockStateStopped port %d wait for "
                         "clock stop event\r\n",
                         i);
          OMX_OSAL_EventWait(port->hStopEvent, OMX_OSAL_WAIT_FOREVER, nullptr);
          OMX_OSAL_EventReset(port->hStopEvent);
        }
        p->bStopping = 0;
      }
      p->eState = OMX_TIME_ClockStateStopped;
      return OMX_ErrorNone;
    default:
      return OMX_ErrorBadParameter;
  }
}

OMX_ERRORTYPE SetScale(OMX_HANDLETYPE h, SVXClockPrivate* p, OMX_S32 xScale) {
  if (xScale == p->xScale) return OMX_ErrorNone;
  if (p->eState != OMX_TIME_ClockStateRunning) return OMX_ErrorNotReady;
  // The line turns at now: same media time, new slope.
  OMX_TICKS media = MediaNow(p);
  p->pActiveRef->nMediaTime = media;
  p->pActiveRef->nWallTime = WallNow();
  p->xScale = xScale;
  for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) {
    if (!p->pPorts[i]->sPortDef.bEnabled) continue;
    OMX_BUFFERHEADERTYPE* hdr = WaitBuffer(Port(p, i)->hScaleQueue);
    if (hdr == nullptr || hdr->pBuffer == nullptr) return OMX_ErrorNotReady;
    FillTime(p, hdr, nullptr, OMX_TIME_UpdateScaleChanged, p->pActiveRef->nMediaTime, 0,
             p->pActiveRef->nWallTime);
    SVXRootFillBufferDone(h, hdr);
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE ClientStartTime(OMX_HANDLETYPE h, SVXClockPrivate* p,
                              const OMX_TIME_CONFIG_TIMESTAMPTYPE* t) {
  if (p->eState != OMX_TIME_ClockStateWaitingForStartTime) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [OMX_IndexConfigTimeClientStartTime] port %d eState %d\r\n", t->nPortIndex,
                   p->eState);
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorIncorrectStateOperation, 0, nullptr);
    return OMX_ErrorNone;
  }
  if (t->nPortIndex >= SVX_CLOCK_PORTS) return OMX_ErrorBadPortIndex;
  OMX_U32 bit = 1u << t->nPortIndex;
  if ((p->nWaitMask & bit) == 0) return OMX_ErrorBadParameter;
  Port(p, t->nPortIndex)->nClientStartTime = t->nTimestamp;
  if (t->nTimestamp < p->nStartTime) p->nStartTime = t->nTimestamp;
  p->nWaitMask &= ~bit;
  if (p->nWaitMask != 0) return OMX_ErrorNone;
  // Everyone reported: the clock runs from the smallest start time.
  p->pActiveRef->nMediaTime = p->nStartTime;
  p->pActiveRef->nWallTime = WallNow();
  p->nOffset = 0;
  p->eState = OMX_TIME_ClockStateRunning;
  for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) {
    SVXClockPort* port = Port(p, i);
    if (!port->sPortDef.bEnabled) continue;
    OMX_BUFFERHEADERTYPE* hdr = WaitBuffer(port->hBufferQueue);
    if (hdr == nullptr) return OMX_ErrorNotReady;
    FillTime(p, hdr, nullptr, OMX_TIME_UpdateClockStateChanged, p->pActiveRef->nMediaTime, 0,
             p->pActiveRef->nWallTime);
    SVXRootFillBufferDone(h, hdr);
    OMX_OSAL_Trace(OMX_TRACE_STATE,
                   "\r\n [SVXClockCompSetConfig] OMX_IndexConfigTimeClientStartTime port %d set "
                   "clock start event\r\n",
                   i);
    OMX_OSAL_EventSet(port->hStartEvent);
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE MediaTimeRequest(SVXClockPrivate* p, const OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE* r) {
  if (p->xScale == 0) return OMX_ErrorIncorrectStateOperation;
  if (r->nPortIndex >= SVX_CLOCK_PORTS) return OMX_ErrorBadPortIndex;
  SVXClockPort* port = Port(p, r->nPortIndex);
  if (port->hThread == nullptr) return OMX_ErrorNotReady;
  OMX_OSAL_Trace(0, "\r\n [OMX_IndexConfigTimeMediaTimeRequest] port %d time %d ms\r\n",
                 r->nPortIndex, static_cast<int>(r->nMediaTimestamp / 1000));
  SVXClockRequest req{};
  req.pClientPrivate = r->pClientPrivate;
  req.nMediaTime = r->nMediaTimestamp;
  req.nOffset = r->nOffset;
  if (p->eState == OMX_TIME_ClockStateRunning) {
    req.nWallTime = p->pActiveRef->nWallTime +
                    ((r->nMediaTimestamp - p->pActiveRef->nMediaTime) << 16) / p->xScale;
  } else {
    req.nWallTime = 0;
    OMX_OSAL_Trace(0,
                   "\r\n [OMX_IndexConfigTimeMediaTimeRequest] port %d time %d ms, clock state %d, "
                   "return req immediately\r\n",
                   r->nPortIndex, static_cast<int>(r->nMediaTimestamp / 1000), p->eState);
  }
  if (SVX_OSAL_QueueSize(port->hRequestQueue) >= SVX_CLOCK_REQUESTS) return OMX_ErrorOverflow;
  return SVX_OSAL_QueueInsert(port->hRequestQueue, &req);
}

// Buffer messages and the state changes the clock adds to the root's.
OMX_ERRORTYPE BufferProc(OMX_HANDLETYPE h, SVXCompMsg* msg, bool executing) {
  SVXClockPrivate* p = Priv(h);
  const char* who = executing ? "SVXClockCompExecutingProc" : "SVXClockCompPausedProc";
  switch (msg->type & 0xFFu) {
    case SVX_MSG_EmptyBuf:
      return OMX_ErrorNotImplemented;
    case SVX_MSG_FillBuf: {
      OMX_BUFFERHEADERTYPE* hdr = msg->pBuffer;
      if (executing && p->eState == OMX_TIME_ClockStateStopped) {
        SVXRootFillBufferDone(h, hdr);
        return OMX_ErrorNone;
      }
      if (hdr->pBuffer == nullptr || msg->param >= SVX_CLOCK_PORTS) return OMX_ErrorBadParameter;
      SVXClockPort* port = Port(p, msg->param);
      const OMX_TIME_MEDIATIMETYPE* t = reinterpret_cast<OMX_TIME_MEDIATIMETYPE*>(hdr->pBuffer);
      OMX_HANDLETYPE queue =
          t->eUpdateType == OMX_TIME_UpdateScaleChanged ? port->hScaleQueue : port->hBufferQueue;
      OMX_ERRORTYPE err = queue != nullptr ? SVX_OSAL_QueueInsert(queue, &hdr) : OMX_ErrorNotReady;
      if (err != OMX_ErrorNone) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "\r\n [%s] SVX_OSAL_QueueInsert port %d size %d rtn 0x%x\r\n", who,
                       msg->param, SVX_OSAL_QueueSize(queue), err);
        SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
      }
      return err;
    }
    case SVX_MSG_FlushPort:
      if (!executing) break;
      OMX_OSAL_Trace(OMX_TRACE_STATE, "\r\n [SVXClockCompExecutingProc] SVX_MSG_FlushPort 0x%x\r\n",
                     msg->param);
      // The buffers waiting on a flushed port go back to the client: no
      // request may use them any more.
      for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i)
        if (msg->param == OMX_ALL || msg->param == i) {
          ReturnAll(h, Port(p, i)->hBufferQueue);
          ReturnAll(h, Port(p, i)->hScaleQueue);
          SVXRootSendEvent(h, OMX_EventCmdComplete, OMX_CommandFlush, i, nullptr);
        }
      return OMX_ErrorNone;
    case SVX_MSG_SetState:
      // Back to Idle every buffer goes back, those kept for a scale change too.
      if (msg->param == OMX_StateIdle)
        for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) ReturnAll(h, Port(p, i)->hScaleQueue);
      break;
    default:
      break;
  }
  if (executing) return p->pRootExecutingProc(h, msg);
  OMX_ERRORTYPE err = p->pRootPausedProc(h, msg);
  if ((msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == OMX_StateExecuting &&
      p->state_ == OMX_StateExecuting && p->eState == OMX_TIME_ClockStateStopped)
    for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) ReturnAll(h, Port(p, i)->hBufferQueue);
  return err;
}

}  // namespace

// ---- Creation and teardown -----------------------------------------------------------------

OMX_ERRORTYPE SVXClockCompPrivateInit(OMX_HANDLETYPE h) {
  SVXClockPrivate* p = Priv(h);
  p->xScale = SVX_CLOCK_SCALE_NORMAL;
  p->eState = OMX_TIME_ClockStateStopped;
  p->eActiveRefClock = OMX_TIME_RefClockNone;
  std::memset(p->sRefs, 0, sizeof p->sRefs);
  p->pActiveRef = &p->sRefs[OMX_TIME_RefClockNone];
  p->hComponent = h;
  p->sPortParam.nPorts = SVX_CLOCK_PORTS;
  p->sPortParam.nStartPortNumber = 0;
  for (OMX_U32 i = 0; i < SVX_CLOCK_PORTS; ++i) {
    SVXClockPort* port = Port(p, i);
    SetPortDef(port, i);
    port->nClientStartTime = 0;
    port->hComponent = h;
    port->bExit = 0;
    if (SVX_OSAL_QueueCreate(sizeof(SVXClockRequest), SVX_CLOCK_REQUESTS, &port->hRequestQueue) !=
            OMX_ErrorNone ||
        SVX_OSAL_QueueCreate(sizeof(OMX_BUFFERHEADERTYPE*), 1, &port->hScaleQueue) !=
            OMX_ErrorNone ||
        OMX_OSAL_EventCreate(&port->hStartEvent) != OMX_ErrorNone ||
        OMX_OSAL_EventCreate(&port->hStopEvent) != OMX_ErrorNone ||
        OMX_OSAL_EventReset(port->hStartEvent) != OMX_ErrorNone ||
        OMX_OSAL_EventReset(port->hStopEvent) != OMX_ErrorNone ||
        OMX_OSAL_MutexCreate(&port->hExitMutex) != OMX_ErrorNone ||
        OMX_OSAL_ThreadCreateWithNameStackSize(SVXClockCompThreadProc, port, SVX_COMPONENT_PRIORITY,
                                               0, &port->hThread, "clock") != OMX_ErrorNone)
      return OMX_ErrorInsufficientResources;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXClockCompCreate(OMX_HANDLETYPE h) {
  if (h == nullptr) return OMX_ErrorBadParameter;
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  SVXClockPrivate* p = static_cast<SVXClockPrivate*>(OMX_OSAL_Malloc(sizeof(SVXClockPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  p->nPortRecordSize = sizeof(SVXClockPort);
  OMX_ERRORTYPE err = SVXRootSetInfo(slot, p);
  if (err == OMX_ErrorNone) err = SVXRootCompCreate(h);
  // From here a failure is undone by the clock's own teardown.
  comp->ComponentDeInit = SVXClockCompDestroy;
  if (err != OMX_ErrorNone) return err;
  err = SVXBaseMakePorts(p, SVX_CLOCK_PORTS, static_cast<OMX_U32>(sizeof(SVXClockPort)));
  if (err == OMX_ErrorNone) err = SVXClockCompPrivateInit(h);
  if (err != OMX_ErrorNone) return err;
  p->pRootGetParameter = comp->GetParameter;
  p->pRootSetParameter = comp->SetParameter;
  p->pRootGetConfig = comp->GetConfig;
  p->pRootSetConfig = comp->SetConfig;
  p->pRootExecutingProc = p->pExecutingProc;
  p->pRootPausedProc = p->pPausedProc;
  comp->GetParameter = SVXClockCompGetParameter;
  comp->SetParameter = SVXClockCompSetParameter;
  comp->GetConfig = SVXClockCompGetConfig;
  comp->SetConfig = SVXClockCompSetConfig;
  p->pExecutingProc = SVXClockCompExecutingProc;
  p->pPausedProc = SVXClockCompPausedProc;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXClockCompPrivateDeinit(OMX_HANDLETYPE h) {
  SVXClockPrivate* p = Priv(h);
  if (p->pPorts != nullptr) {
    for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
      SVXClockPort* port = Port(p, i);
      if (port == nullptr) continue;
      // The thread goes first: it may be waiting on the events and queues
      // destroyed after it.
      if (port->hExitMutex != nullptr) {
        OMX_ERRORTYPE err = OMX_OSAL_MutexLock(port->hExitMutex);
        if (err != OMX_ErrorNone)
          OMX_OSAL_Trace(OMX_TRACE_ERROR,
                         "\r\n [SVXClockCompPrivateDeinit] OMX_OSAL_MutexLock return 0x%x\r\n",
                         err);
        port->bExit = 1;
        OMX_OSAL_MutexUnlock(port->hExitMutex);
      }
      if (port->hThread != nullptr && OMX_OSAL_ThreadDestroy(port->hThread) != OMX_ErrorNone)
        OMX_OSAL_Trace(OMX_TRACE_ERROR,
                       "\r\n [SVXClockCompPrivateDeinit] ThreadDestroy failed\r\n");
      port->hThread = nullptr;
      if (port->hStartEvent != nullptr) OMX_OSAL_EventDestroy(port->hStartEvent);
      if (port->hStopEvent != nullptr) OMX_OSAL_EventDestroy(port->hStopEvent);
      if (port->hExitMutex != nullptr) OMX_OSAL_MutexDestroy(port->hExitMutex);
      if (port->hRequestQueue != nullptr) SVX_OSAL_QueueDestroy(port->hRequestQueue);
      if (port->hScaleQueue != nullptr) SVX_OSAL_QueueDestroy(port->hScaleQueue);
      port->hStartEvent = port->hStopEvent = nullptr;
      port->hExitMutex = port->hRequestQueue = port->hScaleQueue = nullptr;
    }
  }
  SVXBaseFreePortsAndRoles(p);  // the ports with their buffer queues, suppliers, roles
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXClockCompDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  if (comp->pComponentPrivate == nullptr) return OMX_ErrorNone;
  SVXClockCompPrivateDeinit(h);
  SVXRootCompDestroy(h);
  OMX_OSAL_Free(comp->pComponentPrivate);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

// ---- Parameters and configurations
// ----------------------------------------------------------------

OMX_ERRORTYPE SVXClockCompGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXClockPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamOtherInit:
      std::memcpy(v, &p->sPortParam, sizeof(OMX_PORT_PARAM_TYPE));
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, v, false, SVX_CLOCK_PORTS);
    case OMX_IndexParamOtherPortFormat: {
      OMX_OTHER_PARAM_PORTFORMATTYPE* f = static_cast<OMX_OTHER_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex >= SVX_CLOCK_PORTS) return OMX_ErrorBadPortIndex;
      if (f->nIndex > 0) return OMX_ErrorNoMore;
      f->eFormat = OMX_OTHER_FormatTime;
      return OMX_ErrorNone;
    }
    default:
      return p->pRootGetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXClockCompSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXClockPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamCompBufferSupplier:
      return SVXBasePortParameter(p, nIndex, v, true, SVX_CLOCK_PORTS);
    case OMX_IndexParamOtherPortFormat: {
      OMX_OTHER_PARAM_PORTFORMATTYPE* f = static_cast<OMX_OTHER_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex >= SVX_CLOCK_PORTS) return OMX_ErrorBadPortIndex;
      if (f->nIndex != 0) return OMX_ErrorNoMore;
      return f->eFormat == OMX_OTHER_FormatTime ? OMX_ErrorNone : OMX_ErrorBadParameter;
    }
    default:
      return p->pRootSetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXClockCompGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXClockPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigTimeScale:
      static_cast<OMX_TIME_CONFIG_SCALETYPE*>(v)->xScale = p->xScale;
      return OMX_ErrorNone;
    case OMX_IndexConfigTimeClockState: {
      OMX_TIME_CONFIG_CLOCKSTATETYPE* c = static_cast<OMX_TIME_CONFIG_CLOCKSTATETYPE*>(v);
      c->eState = p->eState;
      c->nStartTime = p->nStartTime;
      c->nOffset = p->nOffset;
      c->nWaitMask = p->nWaitMask;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigTimeActiveRefClock:
      static_cast<OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE*>(v)->eClock = p->eActiveRefClock;
      return OMX_ErrorNone;
    case OMX_IndexConfigTimeCurrentMediaTime:
      static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v)->nTimestamp = MediaNow(p);
      return OMX_ErrorNone;
    case OMX_IndexConfigTimeCurrentWallTime:
      static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v)->nTimestamp = WallNow();
      return OMX_ErrorNone;
    default:
      return p->pRootGetConfig(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXClockCompSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXClockPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigTimeScale:
      return SetScale(h, p, static_cast<OMX_TIME_CONFIG_SCALETYPE*>(v)->xScale);
    case OMX_IndexConfigTimeClockState:
      return SetClockState(p, static_cast<OMX_TIME_CONFIG_CLOCKSTATETYPE*>(v));
    case OMX_IndexConfigTimeClientStartTime:
      return ClientStartTime(h, p, static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v));
    case OMX_IndexConfigTimeMediaTimeRequest:
      return MediaTimeRequest(p, static_cast<OMX_TIME_CONFIG_MEDIATIMEREQUESTTYPE*>(v));
    case OMX_IndexConfigTimeCurrentAudioReference:
    case OMX_IndexConfigTimeCurrentVideoReference: {
      SVXClockRef& ref =
          p->sRefs[nIndex == OMX_IndexConfigTimeCurrentAudioReference ? OMX_TIME_RefClockAudio
                                                                      : OMX_TIME_RefClockVideo];
      ref.nMediaTime = static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v)->nTimestamp;
      ref.nWallTime = WallNow();
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigTimeActiveRefClock: {
      // The clock indexes the reference records, so it is read as the word
      // the caller wrote: a value beyond the enumeration must meet the range
      // check, which the compiler may otherwise drop for an enumeration.
      OMX_U32 raw = 0;
      static_assert(sizeof raw == sizeof(OMX_TIME_REFCLOCKTYPE));
      std::memcpy(&raw, &static_cast<OMX_TIME_CONFIG_ACTIVEREFCLOCKTYPE*>(v)->eClock, sizeof raw);
      if (raw == static_cast<OMX_U32>(p->eActiveRefClock)) return OMX_ErrorNone;
      if (raw > static_cast<OMX_U32>(OMX_TIME_RefClockVideo)) return OMX_ErrorBadParameter;
      const OMX_TIME_REFCLOCKTYPE clock = static_cast<OMX_TIME_REFCLOCKTYPE>(raw);
      p->sRefs[clock] = *p->pActiveRef;
      p->pActiveRef = &p->sRefs[clock];
      p->eActiveRefClock = clock;
      return OMX_ErrorNone;
    }
    default:
      return p->pRootSetConfig(h, nIndex, v);
  }
}

// ---- Thread and procedures
// --------------------------------------------------------------------------

OMX_ERRORTYPE SVXClockCompExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return BufferProc(h, msg, true);
}

OMX_ERRORTYPE SVXClockCompPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  return BufferProc(h, msg, false);
}

OMX_U32 SVXClockCompThreadProc(OMX_PTR arg) {
  SVXClockPort* port = static_cast<SVXClockPort*>(arg);
  OMX_HANDLETYPE h = port->hComponent;
  SVXClockPrivate* p = Priv(h);
  OMX_U32 index = port->sPortDef.nPortIndex;
  OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [SVXClockCompThreadProc] port 0x%x enter thread\r\n",
                 Low32(port));
  OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [SVXClockCompThreadProc] port 0x%x index %d\r\n",
                 Low32(port), index);
  bool waiting = true;
  bool flushed = false;
  for (;;) {
    OMX_OSAL_MutexLock(port->hExitMutex);
    OMX_U32 exit = port->bExit;
    OMX_OSAL_MutexUnlock(port->hExitMutex);
    if (exit == 1) {
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [SVXClockCompThreadProc] port %d exit thread \r\n",
                     index);
      return 0;
    }
    if (flushed && SVX_OSAL_QueueSize(port->hRequestQueue) == 0) {
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY,
                     "\r\n [SVXClockCompThreadProc] port %d set clock stop event\r\n", index);
      OMX_OSAL_EventSet(port->hStopEvent);
      flushed = false;
      waiting = true;
    }
    if (waiting) {
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY,
                     "\r\n [SVXClockCompThreadProc] port %d wait for clock to start\r\n", index);
      if (OMX_OSAL_EventWait(port->hStartEvent, OMX_OSAL_WAIT_FOREVER, nullptr) != OMX_ErrorNone)
        return 0;
      waiting = false;
    }
    OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [SVXClockCompThreadProc] port %d wait for req\r\n",
                   index);
    SVXClockRequest req;
    if (SVX_OSAL_QueueRemove(port->hRequestQueue, &req) != OMX_ErrorNone) return 0;
    if (req.bFlush) {
      OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [SVXClockCompThreadProc] port %d flushing\r\n",
                     index);
      flushed = true;
      continue;
    }
    OMX_OSAL_Trace(OMX_TRACE_DISPLAY, "\r\n [SVXClockCompThreadProc] port %d wait for buffer\r\n",
                   index);
    OMX_BUFFERHEADERTYPE* hdr = nullptr;
    if (port->hBufferQueue == nullptr ||
        SVX_OSAL_QueueRemove(port->hBufferQueue, &hdr) != OMX_ErrorNone)
      continue;  // the port has no buffers (any more): the request cannot be answered
    if (hdr == nullptr) return 0;
    OMX_TICKS due = req.nWallTime - req.nOffset;
    OMX_TICKS now = WallNow();
    OMX_TICKS delay = due > now ? due - now : 0;
    OMX_OSAL_Trace(OMX_TRACE_STATE,
                   "\r\n [SVXClockCompThreadProc] port %d delta 0x%x-%x us time %d ms\r\n", index,
                   static_cast<unsigned>(static_cast<uint64_t>(delay) >> 32),
                   static_cast<unsigned>(delay), static_cast<int>(now / 1000));
    if (delay > 1000) {
      // Microseconds to kernel ticks (1024 a second), slept in short
      // slices so that a stop cuts the wait short.
      uint64_t ticks = static_cast<uint64_t>(delay) * 1024 / 1000000;
      while (ticks > 0 && p->bStopping == 0) {
        OMX_U32 slice = ticks >= kSleepSlice ? kSleepSlice : static_cast<OMX_U32>(ticks);
        OSTASK_Sleep(slice);
        ticks -= slice;
      }
      now = WallNow();
      OMX_OSAL_Trace(0, "\r\n [SVXClockCompThreadProc] port %d fulfill req time %d ms\r\n", index,
                     static_cast<int>(now / 1000));
    }
    FillTime(p, hdr, req.pClientPrivate, OMX_TIME_UpdateRequestFulfillment, req.nMediaTime,
             req.nWallTime - now, req.nWallTime);
    SVXRootFillBufferDone(h, hdr);
  }
}
