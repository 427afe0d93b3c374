// The motion codec layer's shared steps (GL_motion_chain.h): traced
// OpenMAX calls, the bounded event waits, the state moves of a chain and
// its teardown; and the core's reference count with the flags and the
// entry points kept for the platform's players (GL_motion_api.h).
//
// Relies on the OpenMAX core, the media OS layer and the platform's debug
// print.
#include "GL_motion_chain.h"

#include <cstring>

UInt32 uFramDropRequestedTime = 0;
UInt32 v_isMMSfilePlay = 0;
UInt8 delite_update_enc_complete = 0;

namespace {

UInt8 omx_reference_count = 0;

}  // namespace

namespace motion {

OMX_ERRORTYPE Check(const char* role, const char* call, OMX_ERRORTYPE err) {
  if (err != OMX_ErrorNone)
    SysDebugPrintf(Multimedia_log_id, "%s: %s failed (0x%x)\n", role, call, unsigned(err));
  return err;
}

OMX_ERRORTYPE CreateEvents(const MotionComp& c, bool fill, bool empty) {
  OMX_HANDLETYPE* wanted[3] = {&c.events->state, fill ? &c.events->fill : nullptr,
                               empty ? &c.events->empty : nullptr};
  for (OMX_HANDLETYPE* ev : wanted) {
    if (ev == nullptr) continue;
    OMX_ERRORTYPE e = Check(c.role, "OMX_OSAL_EventCreate()", OMX_OSAL_EventCreate(ev));
    if (e == OMX_ErrorNone) e = Check(c.role, "OMX_OSAL_EventReset()", OMX_OSAL_EventReset(*ev));
    if (e != OMX_ErrorNone) return e;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Wait(const MotionComp& c, OMX_HANDLETYPE event) {
  OMX_ERRORTYPE e = OMX_OSAL_EventWait(event, MOTION_WAIT_TICKS, nullptr);
  if (e == OMX_OSAL_EventWaitTimedOut) e = OMX_ErrorTimeout;
  if (Check(c.role, "OMX_OSAL_EventWait()", e) != OMX_ErrorNone) return e;
  return Check(c.role, "OMX_OSAL_EventReset()", OMX_OSAL_EventReset(event));
}

OMX_ERRORTYPE Signal(OMX_HANDLETYPE event) {
  if (event != nullptr) OMX_OSAL_EventSet(event);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE StateEvent(const MotionEvents& e, OMX_U32 data1, OMX_U32 data2) {
  if (data1 == OMX_CommandStateSet &&
      (data2 == OMX_StateLoaded || data2 == OMX_StateIdle || data2 == OMX_StateExecuting))
    Signal(e.state);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE GetHandle(const MotionComp& c, const char* name, OMX_CALLBACKTYPE* callbacks) {
  return Check(c.role, "OMX_GetHandle()",
               OMX_GetHandle(c.handle, const_cast<char*>(name), nullptr, callbacks));
}

OMX_ERRORTYPE Command(const MotionComp& c, OMX_STATETYPE state) {
  return Check(c.role, "OMX_SendCommand()",
               OMX_SendCommand(*c.handle, OMX_CommandStateSet, state, nullptr));
}

OMX_ERRORTYPE WaitStates(const MotionComp* comps, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    OMX_ERRORTYPE e = Wait(comps[i], comps[i].events->state);
    if (e != OMX_ErrorNone) return e;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE ChainState(const MotionComp* comps, size_t n, OMX_STATETYPE state) {
  for (size_t i = 0; i < n; ++i) {
    OMX_ERRORTYPE e = Command(comps[i], state);
    if (e != OMX_ErrorNone) return e;
  }
  return WaitStates(comps, n);
}

OMX_ERRORTYPE UseBuffer(const MotionComp& c, OMX_BUFFERHEADERTYPE** hdr, OMX_U32 port, OMX_U32 size,
                        OMX_U8* data) {
  return Check(c.role, "OMX_UseBuffer()", OMX_UseBuffer(*c.handle, hdr, port, nullptr, size, data));
}

OMX_ERRORTYPE GetParameter(const MotionComp& c, OMX_INDEXTYPE index, OMX_PTR record) {
  return Check(c.role, "OMX_GetParameter()", OMX_GetParameter(*c.handle, index, record));
}

OMX_ERRORTYPE SetParameter(const MotionComp& c, OMX_INDEXTYPE index, OMX_PTR record) {
  return Check(c.role, "OMX_SetParameter()", OMX_SetParameter(*c.handle, index, record));
}

OMX_ERRORTYPE EmptyBuffer(const MotionComp& c, OMX_BUFFERHEADERTYPE* hdr) {
  return Check(c.role, "OMX_EmptyThisBuffer()", OMX_EmptyThisBuffer(*c.handle, hdr));
}

OMX_ERRORTYPE FillBuffer(const MotionComp& c, OMX_BUFFERHEADERTYPE* hdr) {
  return Check(c.role, "OMX_FillThisBuffer()", OMX_FillThisBuffer(*c.handle, hdr));
}

OMX_U8* Allocate(OMX_U32 size, const char* what) {
  OMX_U8* p = static_cast<OMX_U8*>(OMX_OSAL_Malloc(size));
  if (p == nullptr) SysDebugPrintf(Multimedia_log_id, "%s", what);
  return p;
}

void CopyFill(OMX_BUFFERHEADERTYPE* to, const OMX_BUFFERHEADERTYPE* from) {
  to->nFilledLen = from->nFilledLen;
  to->nOffset = from->nOffset;
  to->nFlags = from->nFlags;
  to->nTimeStamp = from->nTimeStamp;
}

OMX_ERRORTYPE CloseChain(const MotionComp* comps, size_t n, const MotionHeader* hdrs, size_t nh,
                         OMX_U8** const* bufs, size_t nb, bool* core) {
  constexpr size_t kMax = 2;
  bool skip[kMax] = {};
  OMX_ERRORTYPE first = OMX_ErrorNone;
  auto keep = [&](OMX_ERRORTYPE e) {
    if (first == OMX_ErrorNone) first = e;
  };
  // A component with no handle (an open that failed early) has nothing to
  // command; one that failed a command or a wait is not waited for again.
  auto move = [&](OMX_STATETYPE state, bool waitNow) {
    for (size_t i = 0; i < n && i < kMax; ++i) {
      if (*comps[i].handle == nullptr || skip[i]) continue;
      OMX_ERRORTYPE e = Command(comps[i], state);
      if (e != OMX_ErrorNone) {
        skip[i] = true;
        keep(e);
      }
    }
    if (!waitNow) return;
    for (size_t i = 0; i < n && i < kMax; ++i) {
      if (*comps[i].handle == nullptr || skip[i] || comps[i].events->state == nullptr) continue;
      OMX_ERRORTYPE e = Wait(comps[i], comps[i].events->state);
      if (e != OMX_ErrorNone) {
        skip[i] = true;
        keep(e);
      }
    }
  };
  // A component still in Loaded (the renderer before the first audio
  // frame, or one whose open failed before Idle) has no state to leave.
  for (size_t i = 0; i < n && i < kMax; ++i) {
    OMX_STATETYPE state = OMX_StateInvalid;
    if (*comps[i].handle != nullptr && OMX_GetState(*comps[i].handle, &state) == OMX_ErrorNone &&
        state == OMX_StateLoaded)
      skip[i] = true;
  }
  move(OMX_StateIdle, true);
  move(OMX_StateLoaded, false);
  for (size_t i = 0; i < nh; ++i) {
    const MotionHeader& h = hdrs[i];
    if (*h.hdr == nullptr || *h.comp->handle == nullptr) continue;
    keep(Check(h.comp->role, "OMX_FreeBuffer()", OMX_FreeBuffer(*h.comp->handle, h.port, *h.hdr)));
    *h.hdr = nullptr;
  }
  for (size_t i = 0; i < n && i < kMax; ++i) {
    if (*comps[i].handle == nullptr || skip[i] || comps[i].events->state == nullptr) continue;
    keep(Wait(comps[i], comps[i].events->state));
  }
  for (size_t i = 0; i < nb; ++i) {
    OMX_OSAL_Free(*bufs[i]);
    *bufs[i] = nullptr;
  }
  for (size_t i = 0; i < n; ++i) {
    MotionEvents& e = *comps[i].events;
    for (OMX_HANDLETYPE* ev : {&e.state, &e.fill, &e.empty}) {
      if (*ev == nullptr) continue;
      keep(Check(comps[i].role, "OMX_OSAL_EventDestroy()", OMX_OSAL_EventDestroy(*ev)));
      *ev = nullptr;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (*comps[i].handle == nullptr) continue;
    keep(Check(comps[i].role, "OMX_FreeHandle()", OMX_FreeHandle(*comps[i].handle)));
    *comps[i].handle = nullptr;
  }
  if (*core) {
    *core = false;
    keep(OpenMAX_Deinit());
  }
  return first;
}

}  // namespace motion

// ---- The shared core --------------------------------------------------------------------------

OMX_ERRORTYPE OpenMAX_Init() {
  if (omx_reference_count == 0) {
    OMX_ERRORTYPE e = OMX_Init();
    if (motion::Check("omx_core", "OMX_Init()", e) != OMX_ErrorNone) return e;
  }
  ++omx_reference_count;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE OpenMAX_Deinit() {
  // An unmatched call must not wrap the count: the core would then never be
  // initialised again by the next open.
  if (omx_reference_count == 0) return OMX_ErrorIncorrectStateOperation;
  --omx_reference_count;
  if (omx_reference_count != 0) return OMX_ErrorNone;
  return motion::Check("omx_core", "OMX_Deinit()", OMX_Deinit());
}

// ---- Flags and kept entry points --------------------------------------------------------------

UInt32 Motion_ActiveFrameDrop(UInt32 requested) {
  uFramDropRequestedTime = requested != 0 ? OMX_OSAL_GetTime() : 0;
  return uFramDropRequestedTime;
}

void Motion_Set_MMS_Play(UInt32 flag) { v_isMMSfilePlay = flag; }

Boolean OemClearVTDisplay() {
  delite_update_enc_complete = 1;
  return true;
}

UInt32 Motion_ClrEncodingFrameNum() { return 0; }
void Motion_SetVideoAudioDecodeType(UInt32) {}
UInt32 Motion_SetQuickStopFlag(UInt32 flag) { return flag; }
UInt32 Motion_VideoStream_Close(UInt32 value) { return value; }
UInt32 Motion_SetFrameUpdate(UInt32 value) { return value; }
UInt32 Motion_ClrDecodingFrameNum(UInt32 value) { return value; }
UInt32 Motion_VideoStream_Open() { return MOTION_FAIL; }
UInt32 Motion_VideoStream_Frame() { return MOTION_FAIL; }
UInt32 Motion_VideoStream_Ope() { return MOTION_FAIL; }
UInt32 Motion_GetFrameUpdate() { return MOTION_FAIL; }
UInt32 Motion_DecodedFrame_Update() { return MOTION_FAIL; }

UInt32 Motion_EncodedFrame_Update() {
  SysDebugPrintf(motion::Multimedia_log_id, "Motion_EncodedFrame_Update: not implemented\n");
  return MOTION_FAIL;
}

void* enc_dispman_done_callback(void* p) { return p; }
