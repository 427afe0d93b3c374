// The root component's thread and its state procedures (SVXRootComp.h):
// the message loop, the IL state transitions with their completion steps,
// flushes, port disables and enables, marks and the population messages.
//
// Every procedure runs on the component's thread; errors found here reach
// the client only as OMX_EventError.
//
// Relies on the OS layer and the core.
#include <cstdint>
#include <cstring>

#include "SVXRootComp.h"
#include "chipkit/ChipKit.h"

namespace {

enum class Check { Buffers, None };

// The name a state has in the port traces.
const char* TraceStateName(OMX_STATETYPE s) {
  switch (s) {
    case OMX_StateLoaded:
      return "loaded";
    case OMX_StateIdle:
      return "idle";
    case OMX_StateExecuting:
      return "executing";
    case OMX_StatePause:
      return "paused";
    default:
      return "other";
  }
}

bool Addressed(OMX_U32 param, OMX_U32 port) { return param == OMX_ALL || param == port; }

void Complete(OMX_HANDLETYPE h, OMX_STATETYPE state) {
  SVXRootSendEvent(h, OMX_EventCmdComplete, OMX_CommandStateSet, state, nullptr);
}

void Error(OMX_HANDLETYPE h, OMX_ERRORTYPE err) {
  SVXRootSendEvent(h, OMX_EventError, err, 0, nullptr);
}

// Completes the disable of every addressed port that is disabled and
// disabling and, with the buffer check, holds no buffer any more (or needs
// none).
void CompleteDisables(OMX_HANDLETYPE h, SVXRootPrivate* p, OMX_U32 param, Check check) {
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
    if (!Addressed(param, i)) continue;
    SVXRootPort* port = p->pPorts[i];
    if (port->sPortDef.bEnabled || port->sTransit_ != SVX_PORT_TRANSIT_DISABLING) continue;
    if (check == Check::Buffers && port->sPortDef.nBufferCountMin != 0 && port->nBufferCount != 0)
      continue;
    port->sTransit_ = SVX_PORT_TRANSIT_NONE;
    OMX_OSAL_Trace(0, "\r\n port %d disabled in %s state\r\n", i, TraceStateName(p->state_));
    SVXRootSendEvent(h, OMX_EventCmdComplete, OMX_CommandPortDisable, i, nullptr);
  }
}

// Completes the enable of every addressed port that is enabled and
// enabling and, with the buffer check, is populated (or needs no buffers).
void CompleteEnables(OMX_HANDLETYPE h, SVXRootPrivate* p, OMX_U32 param, Check check) {
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
    if (!Addressed(param, i)) continue;
    SVXRootPort* port = p->pPorts[i];
    if (!port->sPortDef.bEnabled || port->sTransit_ != SVX_PORT_TRANSIT_ENABLING) continue;
    if (check == Check::Buffers && port->sPortDef.nBufferCountMin != 0 &&
        !port->sPortDef.bPopulated)
      continue;
    port->sTransit_ = SVX_PORT_TRANSIT_NONE;
    OMX_OSAL_Trace(0, "\r\n port %d enabled in %s state\r\n", i, TraceStateName(p->state_));
    SVXRootSendEvent(h, OMX_EventCmdComplete, OMX_CommandPortEnable, i, nullptr);
  }
}

void FlushPorts(OMX_HANDLETYPE h, SVXRootPrivate* p, OMX_U32 param) {
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i)
    if (Addressed(param, i)) SVXCompFlushPort(h, p, i);
}

void FlushAndComplete(OMX_HANDLETYPE h, SVXRootPrivate* p, OMX_U32 param) {
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
    if (!Addressed(param, i)) continue;
    SVXCompFlushPort(h, p, i);
    SVXRootSendEvent(h, OMX_EventCmdComplete, OMX_CommandFlush, i, nullptr);
  }
}

void StoreMark(OMX_HANDLETYPE h, SVXRootPrivate* p, SVXCompMsg* msg) {
  if (msg->param >= p->sPortParam.nPorts) return;
  SVXRootPort* port = p->pPorts[msg->param];
  if (port->hMarkTargetComponent != nullptr || port->pMarkData != nullptr) {
    Error(h, OMX_ErrorNotImplemented);
    return;
  }
  OMX_MARKTYPE mark;
  std::memcpy(&mark, msg->data, sizeof mark);
  port->hMarkTargetComponent = mark.hMarkTargetComponent;
  port->pMarkData = mark.pMarkData;
}

// The procedures of Idle, Executing and Pause share their handling of
// everything but the state commands.
void PortMessage(OMX_HANDLETYPE h, SVXRootPrivate* p, SVXCompMsg* msg) {
  OMX_U32 port = msg->param;
  switch (msg->type & 0xFFu) {
    case SVX_MSG_FlushPort:
      FlushAndComplete(h, p, port);
      break;
    case SVX_MSG_PortDisable:
      if (p->state_ != OMX_StateIdle) FlushPorts(h, p, port);
      CompleteDisables(h, p, port, Check::Buffers);
      break;
    case SVX_MSG_PortEnable:
      CompleteEnables(h, p, port, Check::Buffers);
      break;
    case SVX_MSG_MarkBuf:
      if (p->state_ != OMX_StateIdle) StoreMark(h, p, msg);
      break;
    case SVX_MSG_PortPopulated:
      if (port < p->sPortParam.nPorts)
        OMX_OSAL_Trace(
            0, "\r\n port %d populated, check port enablement, bEnabled %d sTransit_ %d\r\n", port,
            p->pPorts[port]->sPortDef.bEnabled, p->pPorts[port]->sTransit_);
      CompleteEnables(h, p, port, Check::Buffers);
      break;
    case SVX_MSG_PortUnpopulated:
      if (p->state_ == OMX_StateIdle && port < p->sPortParam.nPorts)
        OMX_OSAL_Trace(
            0, "\r\n port %d unpopulated, check port disablement, bEnabled %d sTransit_ %d\r\n",
            port, p->pPorts[port]->sPortDef.bEnabled, p->pPorts[port]->sTransit_);
      CompleteDisables(h, p, port, Check::Buffers);
      if (p->state_ == OMX_StateIdle && p->nextState_ == OMX_StateLoaded) {
        OMX_OSAL_Trace(
            0, "\r\n port %d unpopulated, check component state transition from idle to loaded\r\n",
            port);
        SVXRootIdle2Loaded(h);
      }
      break;
    default:
      break;  // buffers are the bases' business
  }
}

// Executing or Pause to Idle: every queued buffer goes back first.
void ToIdle(OMX_HANDLETYPE h, SVXRootPrivate* p, const char* from) {
  OMX_OSAL_Trace(0, "\r\n request transition from %s to idle \r\n", from);
  FlushPorts(h, p, OMX_ALL);
  p->state_ = OMX_StateIdle;
  p->nextState_ = OMX_StateIdle;
  Complete(h, OMX_StateIdle);
}

// True when the message is a state command to Invalid, which every state
// handles alike.
bool ToInvalid(OMX_HANDLETYPE h, SVXRootPrivate* p, SVXCompMsg* msg) {
  if ((msg->type & 0xFFu) != SVX_MSG_SetState || msg->param != OMX_StateInvalid) return false;
  p->state_ = OMX_StateInvalid;
  Error(h, OMX_ErrorInvalidState);
  return true;
}

}  // namespace

const char* SVXRootStateName(OMX_STATETYPE state) {
  switch (state) {
    case OMX_StateInvalid:
      return " OMX_StateInvalid,  ";
    case OMX_StateLoaded:
      return " OMX_StateLoaded,  ";
    case OMX_StateIdle:
      return " OMX_StateIdle,  ";
    case OMX_StateExecuting:
      return " OMX_StateExecuting,  ";
    case OMX_StatePause:
      return " OMX_StatePause,  ";
    case OMX_StateWaitForResources:
      return " OMX_StateWaitForResources,  ";
    default:
      return " unknown state,  ";
  }
}

const char* SVXRootMsgName(OMX_U32 type) {
  switch (type & 0xFFu) {
    case SVX_MSG_SetState:
      return "SVX_MSG_SetState";
    case SVX_MSG_FlushPort:
      return "SVX_MSG_FlushPort";
    case SVX_MSG_PortDisable:
      return "SVX_MSG_PortDisable";
    case SVX_MSG_PortEnable:
      return "SVX_MSG_PortEnable";
    case SVX_MSG_MarkBuf:
      return "SVX_MSG_MarkBuf";
    case SVX_MSG_EmptyBuf:
      return "SVX_MSG_EmptyBuf";
    case SVX_MSG_FillBuf:
      return "SVX_MSG_FillBuf";
    case SVX_MSG_PortPopulated:
      return "SVX_MSG_PortPopulated";
    case SVX_MSG_PortUnpopulated:
      return "SVX_MSG_PortUnpopulated";
    default:
      return "unknown";
  }
}

void DebugCheckInternalMsgType(const char* name, OMX_U32 type) {
  OMX_OSAL_Trace(0, "\r\n compName= %s  ", name != nullptr ? name : "");
  OMX_OSAL_Trace(0, " CompMsg = %s \r\n", SVXRootMsgName(type));
}

OMX_U32 SVXRootCompThreadMain(OMX_PTR hComponent) {
  char name[OMX_MAX_STRINGNAME_SIZE];
  SVXGetCompNameViaHandle(hComponent, name);
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n  [%s] Handle = %x Thread id=%x \r\n", name,
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(hComponent)),
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(OSTASK_GetCurrentTask())));
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  for (;;) {
    // A lock that times out is ignored: the loop goes on as if locked.
    OMX_OSAL_MutexLock(p->hExitMutex);
    if (p->bExit == 1) {
      OMX_OSAL_MutexUnlock(p->hExitMutex);
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [%s] Exit main processing thread \r\n", name);
      return 0;
    }
    OMX_OSAL_MutexUnlock(p->hExitMutex);
    SVXCompMsg msg;
    if (SVX_OSAL_QueueRemove(p->hCmdQueue, &msg) != OMX_ErrorNone) {
      // The queue is gone: nothing more can arrive.
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [%s] command queue failed, thread ends \r\n", name);
      return 0;
    }
    OMX_OSAL_Trace(0, "\r\n [%s %s %s] \r\n", name, SVXRootStateName(p->state_),
                   SVXRootMsgName(msg.type));
    switch (p->state_) {
      case OMX_StateLoaded:
        p->pLoadedProc(hComponent, &msg);
        break;
      case OMX_StateIdle:
        p->pIdleProc(hComponent, &msg);
        break;
      case OMX_StateExecuting:
        p->pExecutingProc(hComponent, &msg);
        break;
      case OMX_StatePause:
        p->pPausedProc(hComponent, &msg);
        break;
      case OMX_StateWaitForResources:
        p->pWaitForRsrcProc(hComponent, &msg);
        break;
      default:
        break;  // Invalid: dropped
    }
  }
}

OMX_ERRORTYPE SVXRootLoaded2Idle(OMX_HANDLETYPE hComponent) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i) {
    const OMX_PARAM_PORTDEFINITIONTYPE& def = p->pPorts[i]->sPortDef;
    if (def.bEnabled && !def.bPopulated) return OMX_ErrorNone;  // a later population completes it
  }
  p->state_ = OMX_StateIdle;
  p->nextState_ = OMX_StateIdle;
  Complete(hComponent, OMX_StateIdle);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXRootIdle2Loaded(OMX_HANDLETYPE hComponent) {
  SVXRootPrivate* p = SVXRootPriv(hComponent);
  for (OMX_U32 i = 0; i < p->sPortParam.nPorts; ++i)
    if (p->pPorts[i]->nBufferCount != 0) return OMX_ErrorNone;  // the last free completes it
  p->state_ = OMX_StateLoaded;
  p->nextState_ = OMX_StateLoaded;
  Complete(hComponent, OMX_StateLoaded);
  return OMX_ErrorNone;
}

namespace {

// What a state command does, by current and target state.
enum class Act : OMX_U8 {
  Same,          // error OMX_ErrorSameState
  Wrong,         // error OMX_ErrorIncorrectStateTransition
  Move,          // the new state, completed (the next state stays)
  MoveBoth,      // the new state and next state, completed
  ToIdle,        // every port flushed, then Idle, completed
  LoadedToIdle,  // completes once every enabled port is populated
  IdleToLoaded,  // pending disables, then completes once every port is empty
};

constexpr Act S = Act::Same, W = Act::Wrong, M = Act::Move, B = Act::MoveBoth, I = Act::ToIdle;
// Rows: the current state; columns: the target (Loaded, Idle, Executing,
// Pause, WaitForResources).
constexpr Act kStateActs[5][5] = {
    /* Loaded */ {S, Act::LoadedToIdle, W, W, M},
    /* Idle */ {Act::IdleToLoaded, S, B, M, W},
    /* Executing */ {W, I, S, M, W},
    /* Pause */ {W, I, M, S, W},
    /* WaitForResources */ {M, W, W, W, S},
};

void StateCommand(OMX_HANDLETYPE h, SVXRootPrivate* p, OMX_U32 target) {
  if (target < OMX_StateLoaded || target > OMX_StateWaitForResources) {
    Error(h, OMX_ErrorIncorrectStateTransition);
    return;
  }
  OMX_STATETYPE to = static_cast<OMX_STATETYPE>(target);
  switch (kStateActs[p->state_ - OMX_StateLoaded][to - OMX_StateLoaded]) {
    case Act::Same:
      Error(h, OMX_ErrorSameState);
      break;
    case Act::Wrong:
      Error(h, OMX_ErrorIncorrectStateTransition);
      break;
    case Act::Move:
      p->state_ = to;
      Complete(h, to);
      break;
    case Act::MoveBoth:
      p->state_ = to;
      p->nextState_ = to;
      Complete(h, to);
      break;
    case Act::ToIdle:
      ToIdle(h, p, p->state_ == OMX_StateExecuting ? "executing" : "paused");
      break;
    case Act::LoadedToIdle:
      OMX_OSAL_Trace(0, "\r\n request transition from loaded to idle \r\n");
      SVXRootLoaded2Idle(h);
      break;
    case Act::IdleToLoaded:
      CompleteDisables(h, p, OMX_ALL, Check::Buffers);
      OMX_OSAL_Trace(0, "\r\n request transition from idle to loaded\r\n");
      SVXRootIdle2Loaded(h);
      break;
  }
}

// Loaded's handling of everything but the state commands.
void LoadedMessage(OMX_HANDLETYPE h, SVXRootPrivate* p, SVXCompMsg* msg) {
  OMX_U32 port = msg->param;
  switch (msg->type & 0xFFu) {
    case SVX_MSG_FlushPort:
      FlushAndComplete(h, p, port);
      break;
    case SVX_MSG_PortDisable:
      CompleteDisables(h, p, port, Check::None);
      break;
    case SVX_MSG_PortEnable:
      CompleteEnables(h, p, port, Check::None);
      break;
    case SVX_MSG_PortPopulated:
      OMX_OSAL_Trace(
          0, "\r\n port %d populated, check component state transition from loaded to idle \r\n",
          port);
      SVXRootLoaded2Idle(h);
      break;
    case SVX_MSG_PortUnpopulated:
      OMX_OSAL_Trace(0, "\r\n port %d unpopulated, ignored\r\n", port);
      break;
    default:
      break;  // marks and buffers are dropped in Loaded
  }
}

// Every state procedure of the root: Invalid from any state, the state
// commands by the table, the other messages by the state.
OMX_ERRORTYPE Proc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXRootPrivate* p = SVXRootPriv(h);
  if (ToInvalid(h, p, msg)) return OMX_ErrorNone;
  if ((msg->type & 0xFFu) == SVX_MSG_SetState) {
    StateCommand(h, p, msg->param);
  } else if (p->state_ == OMX_StateLoaded) {
    LoadedMessage(h, p, msg);
  } else if (p->state_ != OMX_StateWaitForResources) {
    PortMessage(h, p, msg);  // WaitForResources ignores them
  }
  return OMX_ErrorNone;
}

}  // namespace

OMX_ERRORTYPE SVXRootLoadedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) { return Proc(h, msg); }
OMX_ERRORTYPE SVXRootIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) { return Proc(h, msg); }
OMX_ERRORTYPE SVXRootExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) { return Proc(h, msg); }
OMX_ERRORTYPE SVXRootPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) { return Proc(h, msg); }
OMX_ERRORTYPE SVXRootWaitForRsrcProc(OMX_HANDLETYPE h, SVXCompMsg* msg) { return Proc(h, msg); }
