// The frame API's shared steps (SVXSPCommon.h).
//
// Relies on the OpenMAX core and the OS layer's events.
#include "SVXSPCommon.h"

void SVXSPWait(OMX_HANDLETYPE event) { OMX_OSAL_EventWait(event, OMX_OSAL_WAIT_FOREVER, nullptr); }

bool SVXSPCreateEvents(std::initializer_list<OMX_HANDLETYPE*> events) {
  for (OMX_HANDLETYPE* e : events) {
    OMX_ERRORTYPE err = OMX_OSAL_EventCreate(e);
    if (err != OMX_ErrorNone) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "SVXSP: cannot create an event (0x%x)\n", (unsigned)err);
      return false;
    }
    // Clearing the new event makes the first SVXSPWait on it wait for a callback instead of
    // returning on a leftover signal.
    OMX_OSAL_EventReset(*e);
  }
  return true;
}

void SVXSPDestroyEvents(std::initializer_list<OMX_HANDLETYPE*> events) {
  for (OMX_HANDLETYPE* e : events) {
    // Skipping null handles lets a partly created set be destroyed, so the handles must start out
    // null. Nulling them afterwards makes a second call harmless.
    if (*e != nullptr) OMX_OSAL_EventDestroy(*e);
    *e = nullptr;
  }
}

bool SVXSPIsCmdDone(OMX_EVENTTYPE e, OMX_U32 cmd, OMX_U32 state) {
  if (e != OMX_EventCmdComplete) return false;
  // For a state change the second value is the state reached, so a completed move to
  // OMX_StatePause gives false and wakes nobody.
  if (cmd == OMX_CommandStateSet)
    return state == OMX_StateLoaded || state == OMX_StateIdle || state == OMX_StateExecuting;
  return cmd == OMX_CommandPortDisable || cmd == OMX_CommandPortEnable;
}

OMX_ERRORTYPE SVXSPSetState(OMX_HANDLETYPE h, OMX_STATETYPE s) {
  return OMX_SendCommand(h, OMX_CommandStateSet, s, nullptr);
}

OMX_ERRORTYPE SVXSPGetPortDef(OMX_HANDLETYPE h, OMX_U32 port, OMX_PARAM_PORTDEFINITIONTYPE* def) {
  SVXSPInitStruct(def);
  def->nPortIndex = port;
  return OMX_GetParameter(h, OMX_IndexParamPortDefinition, def);
}

bool SVXSPCloseComponent(
    OMX_HANDLETYPE h, OMX_HANDLETYPE cmd, const char* name,
    std::initializer_list<std::pair<OMX_U32, OMX_BUFFERHEADERTYPE**>> headers) {
  // A component whose handle was never obtained counts as closed.
  if (h == nullptr) return true;
  bool ok = true;
  OMX_STATETYPE state = OMX_StateInvalid;
  OMX_GetState(h, &state);
  if (state == OMX_StateExecuting || state == OMX_StatePause) {
    if (SVXSPSetState(h, OMX_StateIdle) == OMX_ErrorNone) {
      SVXSPWait(cmd);
      state = OMX_StateIdle;
    } else {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s: OMX_SendCommand(Idle) failed\n", name);
      ok = false;
    }
  }
  bool toLoaded = false;
  // If the move to Idle failed, `state` still holds Executing or Pause, so Loaded is not requested
  // and only the headers are freed.
  if (state == OMX_StateIdle) {
    toLoaded = SVXSPSetState(h, OMX_StateLoaded) == OMX_ErrorNone;
    if (!toLoaded) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s: OMX_SendCommand(Loaded) failed\n", name);
      ok = false;
    }
  }
  for (const auto& [port, hdr] : headers) {
    if (*hdr == nullptr) continue;
    if (OMX_FreeBuffer(h, port, *hdr) != OMX_ErrorNone) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s: OMX_FreeBuffer() failed\n", name);
      ok = false;
    }
    *hdr = nullptr;
  }
  // OpenMAX completes Idle to Loaded only after the component's buffers are freed. Waiting before
  // the loop above would therefore block for ever.
  if (toLoaded) SVXSPWait(cmd);
  return ok;
}
