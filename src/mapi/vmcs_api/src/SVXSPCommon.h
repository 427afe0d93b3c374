// What the frame API's decoders and renderer share (SVXFrameApi.h): record
// set-up, the waits on the components' callback events, the command
// completions that set them, and the close of a component from whatever
// state its open reached.
//
// Relies on the OpenMAX core and the OS layer's events.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>

#include "OMX_Component.h"
#include "OMX_Core.h"
#include "OMX_OSAL.h"

// Clears an OpenMAX record and sets its size.
template <typename T>
void SVXSPInitStruct(T* s) {
  std::memset(s, 0, sizeof *s);
  s->nSize = sizeof *s;
}

// Waits without limit for an event the component's callbacks set.
void SVXSPWait(OMX_HANDLETYPE event);
// Creates and clears the events; FALSE (after a trace) when one fails.
bool SVXSPCreateEvents(std::initializer_list<OMX_HANDLETYPE*> events);
void SVXSPDestroyEvents(std::initializer_list<OMX_HANDLETYPE*> events);
// An OMX_EventCmdComplete the callers wait for: a state change to Loaded,
// Idle or Executing, or a port disable or enable.
bool SVXSPIsCmdDone(OMX_EVENTTYPE e, OMX_U32 cmd, OMX_U32 state);
OMX_ERRORTYPE SVXSPSetState(OMX_HANDLETYPE h, OMX_STATETYPE s);
OMX_ERRORTYPE SVXSPGetPortDef(OMX_HANDLETYPE h, OMX_U32 port, OMX_PARAM_PORTDEFINITIONTYPE* def);

// Brings a component down from the state it reached (Executing to Idle,
// then Loaded, each waited on `cmd`), freeing the headers (port, header)
// on the way to Loaded; one that never left Loaded only frees them.
// Failures are traced with `name` and the close goes on; false when one
// happened.
bool SVXSPCloseComponent(OMX_HANDLETYPE h, OMX_HANDLETYPE cmd, const char* name,
                         std::initializer_list<std::pair<OMX_U32, OMX_BUFFERHEADERTYPE**>> headers);
