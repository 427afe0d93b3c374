// The three component bases over the root component: a source (one output
// port, the component fills the buffers the client hands it), a sink (one
// input port, the component consumes them) and a filter (an input and an
// output port, input buffers become output buffers).
//
// Each base makes its ports with a buffer queue each (the root's), adds the
// buffer scheduling of Executing and Pause, end-of-stream and mark
// propagation, and calls a processing hook that the concrete component
// supplies: hook(component, input, output), the absent side null. A source
// or sink hook returns nothing itself (the base returns the buffer after
// it); a filter hook returns both buffers itself with EmptyBufferDone and
// FillBufferDone. One buffer (or pair) is processed per buffer message, so
// buffers queued during a pause drain as new ones arrive.
//
// Layering: the concrete component allocates its zero-filled private
// record (beginning with the base's), sets the port record size (at least
// SVXRootPort's) and calls SVXRootSetInfo, then the base's create, then
// replaces further entries. The base keeps a copy of the function table as
// the root filled it and hands the indexes it does not handle to it.
//
// Relies on the root component.
#pragma once

#include "OMX_Audio.h"
#include "OMX_Other.h"
#include "SVXRootComp.h"

typedef OMX_ERRORTYPE (*SVXBufferProc)(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                       OMX_BUFFERHEADERTYPE* pOut);

constexpr OMX_U32 SVX_SOURCE_BUFFER_SIZE = 4096;
constexpr OMX_U32 SVX_SINK_BUFFER_SIZE = 4096;
constexpr OMX_U32 SVX_FILTER_BUFFER_SIZE = 1024;

struct SVXSourcePrivate : SVXRootPrivate {
  SVXRootPort* pOutputPort;
  SVXBufferProc pBufferProc;
  OMX_COMPONENTTYPE sRootTable;
};

struct SVXSinkPrivate : SVXRootPrivate {
  SVXRootPort* pInputPort;
  SVXBufferProc pBufferProc;
  OMX_COMPONENTTYPE sRootTable;
};

struct SVXFilterPrivate : SVXRootPrivate {
  SVXRootPort* pInputPort;
  SVXRootPort* pOutputPort;
  SVXBufferProc pBufferProc;  // SVXFilterProcessBuffer unless the component sets its own
  OMX_COMPONENTTYPE sRootTable;
};

// ---- Source ----------------------------------------------------------------------------------
OMX_ERRORTYPE SVXSourceCompCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSourceCompPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSourceCompDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSourceGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXSourceSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXSourceCompOutputBufferAvailable(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSourceExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXSourcePausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);

// ---- Sink -------------------------------------------------------------------------------------
OMX_ERRORTYPE SVXSinkCompCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSinkCompPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSinkCompDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSinkGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXSinkSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXSinkCompInputBufferAvailable(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXSinkExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXSinkPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);

// ---- Filter -----------------------------------------------------------------------------------
OMX_ERRORTYPE SVXFilterCompCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFilterCompPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFilterCompDestroy(OMX_HANDLETYPE hComponent);
// The extra-data record behind the data of a buffer flagged
// OMX_BUFFERFLAG_EXTRADATA (at the next 4-byte boundary); null when there
// is none or it would not fit the buffer.
OMX_OTHER_EXTRADATATYPE* SVXFilterExtraData(OMX_BUFFERHEADERTYPE* pBuffer);
// Removes `n` bytes (at most what it holds) from the front of a buffer.
void SVXFilterConsume(OMX_BUFFERHEADERTYPE* pBuffer, OMX_U32 n);
OMX_ERRORTYPE SVXFilterGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXFilterSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
// The default hook: only traces that the component gave none.
OMX_ERRORTYPE SVXFilterProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                     OMX_BUFFERHEADERTYPE* pOut);
OMX_ERRORTYPE SVXFilterCompBufferAvailable(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXFilterExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXFilterPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);

// ---- Shared by the bases and the components above them ---------------------------------------
// Makes `count` zeroed port records (of the private record's port record
// size, at least minRecordSize) and as many supplier records.
OMX_ERRORTYPE SVXBaseMakePorts(SVXRootPrivate* priv, OMX_U32 count, OMX_U32 minRecordSize);
// The port definition and buffer supplier of ports 0 to count - 1, read
// (set false) or written whole; OMX_ErrorBadPortIndex beyond them, and
// OMX_ErrorUnsupportedIndex for any other index (the caller's to handle).
OMX_ERRORTYPE SVXBasePortParameter(SVXRootPrivate* priv, OMX_INDEXTYPE nIndex, OMX_PTR p, bool set,
                                   OMX_U32 count);
// Frees the port records with their array, the supplier records with their
// array and the role records with their array (each pointer set to null).
void SVXBaseFreePortsAndRoles(SVXRootPrivate* priv);
// The first steps of receiving a buffer: stamps nTickCount and, when the
// port holds a pending mark and the header none, moves the mark onto it
// (with OMX_EventCmdComplete(OMX_CommandMarkBuffer, port)); then queues it.
void SVXBaseQueueBuffer(OMX_HANDLETYPE hComponent, SVXRootPort* port, OMX_U32 portIndex,
                        OMX_BUFFERHEADERTYPE* pBuffer, bool takeMark);
// The PCM record of an audio port before a format is set: 8000 Hz mono,
// 16-bit signed little-endian interleaved linear samples.
void SVXBasePcmDefaults(OMX_AUDIO_PARAM_PCMMODETYPE* pcm);
