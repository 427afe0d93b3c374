// What the motion codec layer's chains share (GL_motion_api.h): the event
// set of a component, the component record a chain is made of, the traced
// OpenMAX steps and the common teardown.
//
// Private to the layer's sources.
//
// Relies on the media OS layer, the OpenMAX core and the platform's debug
// print.
#pragma once

#include <cstddef>

#include "GL_motion_api.h"
#include "OMX_Audio.h"
#include "OMX_Component.h"
#include "OMX_OSAL.h"
#include "OMX_Video.h"
#include "SysBase.h"

namespace motion {

// The multimedia log channel.
constexpr UINT32 Multimedia_log_id = MID_AVMEDIA;

// One component's events: empty-buffer-done, fill-buffer-done, state change
// (null where the component has no such callback).
struct MotionEvents {
  OMX_HANDLETYPE empty;
  OMX_HANDLETYPE fill;
  OMX_HANDLETYPE state;
};

// A component of a chain: its trace role, its handle and events.
struct MotionComp {
  const char* role;
  OMX_HANDLETYPE* handle;
  MotionEvents* events;
};

// A buffer header a chain registered on a component port.
struct MotionHeader {
  const MotionComp* comp;
  OMX_U32 port;
  OMX_BUFFERHEADERTYPE** hdr;
};

// Traces "<role>: <call> failed (0x%x)" when `err` is an error; returns it.
OMX_ERRORTYPE Check(const char* role, const char* call, OMX_ERRORTYPE err);

// Creates the state event, then the fill and empty events asked for, each
// reset at once.
OMX_ERRORTYPE CreateEvents(const MotionComp& c, bool fill, bool empty);
// Waits (bounded) for one of the component's events and resets it.
OMX_ERRORTYPE Wait(const MotionComp& c, OMX_HANDLETYPE event);
// What every callback of the layer does: sets the event, answers none.
OMX_ERRORTYPE Signal(OMX_HANDLETYPE event);
// An EventHandler: a completed move to Loaded, Idle or Executing sets the
// state event; every other event is ignored.
OMX_ERRORTYPE StateEvent(const MotionEvents& e, OMX_U32 data1, OMX_U32 data2);

// The callbacks of a component whose events are `E`: each EmptyBufferDone
// and FillBufferDone sets the empty-done or fill-done event.
template <MotionEvents* E>
OMX_ERRORTYPE OnEvent(OMX_HANDLETYPE, OMX_PTR, OMX_EVENTTYPE, OMX_U32 data1, OMX_U32 data2,
                      OMX_PTR) {
  return StateEvent(*E, data1, data2);
}
template <MotionEvents* E>
OMX_ERRORTYPE OnEmptyDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE*) {
  return Signal(E->empty);
}
template <MotionEvents* E>
OMX_ERRORTYPE OnFillDone(OMX_HANDLETYPE, OMX_PTR, OMX_BUFFERHEADERTYPE*) {
  return Signal(E->fill);
}

OMX_ERRORTYPE GetHandle(const MotionComp& c, const char* name, OMX_CALLBACKTYPE* callbacks);
// Commands `state` on every component, then waits for each in order.
OMX_ERRORTYPE ChainState(const MotionComp* comps, size_t n, OMX_STATETYPE state);
OMX_ERRORTYPE Command(const MotionComp& c, OMX_STATETYPE state);
OMX_ERRORTYPE WaitStates(const MotionComp* comps, size_t n);
OMX_ERRORTYPE UseBuffer(const MotionComp& c, OMX_BUFFERHEADERTYPE** hdr, OMX_U32 port, OMX_U32 size,
                        OMX_U8* data);
OMX_ERRORTYPE GetParameter(const MotionComp& c, OMX_INDEXTYPE index, OMX_PTR record);
OMX_ERRORTYPE SetParameter(const MotionComp& c, OMX_INDEXTYPE index, OMX_PTR record);
OMX_ERRORTYPE EmptyBuffer(const MotionComp& c, OMX_BUFFERHEADERTYPE* hdr);
OMX_ERRORTYPE FillBuffer(const MotionComp& c, OMX_BUFFERHEADERTYPE* hdr);
// A zero-filled block of the media OS layer; traces "<what>" when none.
OMX_U8* Allocate(OMX_U32 size, const char* what);

// Tears a chain down: Idle on every component, Loaded on every component,
// the headers freed, the move to Loaded awaited, the buffers freed, the
// events destroyed, the handles freed and, when `core` is set, the core
// released (and `core` cleared). Every step runs even after a failure, so
// that a failed open or a stuck component loses nothing and the chain can
// be opened again; a component that failed a state step is not waited for
// again. The first failure is the result.
OMX_ERRORTYPE CloseChain(const MotionComp* comps, size_t n, const MotionHeader* hdrs, size_t nh,
                         OMX_U8** const* bufs, size_t nb, bool* core);

// Records a header's data as a second port's header over the same buffer
// carries it (length, offset, flags, time stamp).
void CopyFill(OMX_BUFFERHEADERTYPE* to, const OMX_BUFFERHEADERTYPE* from);

template <typename T>
T Record(OMX_U32 port) {
  T r{};
  r.nSize = sizeof r;
  r.nVersion.nVersion = 0x00000101;
  r.nPortIndex = port;
  return r;
}

}  // namespace motion
