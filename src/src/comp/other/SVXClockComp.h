// The clock component "OMX.zoze.clock.binary" (role "clock.binary"): the
// media time of the playback graph as a linear function of the wall clock
// with a Q16 scale. It starts when every client in its wait mask has
// reported its start time (or directly on command), and wakes clients at
// the wall time at which a requested media time is reached by filling one
// of their OMX_TIME_MEDIATIMETYPE buffers. Scale and clock-state changes
// are announced through buffers as well.
//
// Four output ports, each with a thread "clock" that sleeps until its next
// request is due. Times are microseconds; the wall time is the OS layer's
// millisecond clock x 1000. Media time now = anchor media time +
// ((wall now - anchor wall time) x xScale) >> 16, the anchor being the
// active reference record.
//
// Configuration calls run in the caller's thread and may block: a stop
// waits until every enabled port's thread has drained its requests; a
// scale change and the start through the last client start time wait for a
// buffer of the client on every enabled port.
//
// Relies on the root component, the bases' port making and the OS layer.
#pragma once

#include "OMX_Other.h"
#include "SVXRootComp.h"

constexpr OMX_U32 SVX_CLOCK_PORTS = 4;
constexpr OMX_U32 SVX_CLOCK_REQUESTS = 5;  // requests a port holds
constexpr OMX_U32 SVX_CLOCK_BUFFERS = 4;   // nBufferCountActual of every port
constexpr OMX_S32 SVX_CLOCK_SCALE_NORMAL = 0x10000;

// A request waiting on a port (or, with bFlush, the marker of a stop).
struct SVXClockRequest {
  OMX_PTR pClientPrivate;
  OMX_TICKS nMediaTime;
  OMX_TICKS nWallTime;  // when the media time is reached
  OMX_TICKS nOffset;    // how much earlier the client wants to be woken
  OMX_U32 bFlush;
};

// A point of the media-time line: (media time, wall time).
struct SVXClockRef {
  OMX_TICKS nMediaTime;
  OMX_TICKS nWallTime;
};

struct SVXClockPort : SVXRootPort {
  OMX_TICKS nClientStartTime;
  OMX_HANDLETYPE hRequestQueue;  // SVXClockRequest entries
  OMX_HANDLETYPE hScaleQueue;    // one buffer kept for the next scale change
  OMX_HANDLETYPE hComponent;
  OMX_U32 bExit;
  OMX_HANDLETYPE hExitMutex;
  OMX_HANDLETYPE hThread;
  OMX_HANDLETYPE hStartEvent;
  OMX_HANDLETYPE hStopEvent;
};

struct SVXClockPrivate : SVXRootPrivate {
  OMX_S32 xScale;
  OMX_TIME_CLOCKSTATE eState;
  OMX_TICKS nStartTime;  // while waiting: the smallest start time reported
  OMX_TICKS nOffset;
  OMX_U32 nWaitMask;
  OMX_TIME_REFCLOCKTYPE eActiveRefClock;
  SVXClockRef* pActiveRef;
  SVXClockRef sRefs[3];  // none, audio, video
  OMX_U32 bStopping;
  OMX_HANDLETYPE hComponent;
  OMX_ERRORTYPE (*pRootGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pRootSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pRootGetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pRootSetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  SVXStateProc pRootExecutingProc;
  SVXStateProc pRootPausedProc;
};

OMX_ERRORTYPE SVXClockCompCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXClockCompPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXClockCompPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXClockCompDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXClockCompGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXClockCompSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXClockCompGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXClockCompSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXClockCompExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXClockCompPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
// A port's thread; its argument is the port record.
OMX_U32 SVXClockCompThreadProc(OMX_PTR pPort);
