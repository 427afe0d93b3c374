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
// Also here: what the components above the bases share — the making and
// freeing of a component with its ports, the takeover of the root's
// parameter, configuration and state entries (the container demuxer and
// muxer), the content URI and domain parameters, the checked port look-up,
// and the making, freeing and image parameters of a filter with a private
// record of its own (the image decoder and encoder).
//
// Relies on the root component and the system base's checks.
#pragma once

#include <cstddef>

#include "OMX_Audio.h"
#include "OMX_Image.h"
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

// Makes a component over the root: its private record of `privateSize`
// bytes unless the slot holds one already (a derived component's), the
// root, and `ports` port records of at least `minPortRecordSize` bytes.
// OMX_ErrorBadParameter for a null handle.
OMX_ERRORTYPE SVXBaseCompCreate(OMX_HANDLETYPE hComponent, size_t privateSize, OMX_U32 ports,
                                OMX_U32 minPortRecordSize);
// Undoes SVXBaseCompCreate: the port, supplier and role records, then the
// root.
OMX_ERRORTYPE SVXBaseCompDestroy(OMX_HANDLETYPE hComponent);

// Port `index` of a component. The index is the component's own (a port
// constant or one it checked); one beyond its ports is an ASSERT report and
// gives null.
SVXRootPort* SVXBasePortAt(SVXRootPrivate* priv, OMX_U32 index);

// ---- Components that take over the root's entries ----------------------------------------------
// The parameter, configuration and state entries such a component puts in
// place of the root's; it keeps the root's in the same form and hands them
// the indexes and messages it does not handle itself.
struct SVXRootEntries {
  OMX_ERRORTYPE (*pGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pGetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pSetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  SVXStateProc pIdleProc;
  SVXStateProc pExecutingProc;
  SVXStateProc pPausedProc;
};
// Puts `own` in place of the component's root entries, the root's into
// *root.
void SVXBaseTakeOverRoot(OMX_HANDLETYPE hComponent, const SVXRootEntries& own,
                         SVXRootEntries* root);
// OMX_IndexParamContentURI read (set false: any state but Invalid, checked
// by the caller) or written (only while the component stays in Loaded: else
// OMX_ErrorIncorrectStateOperation; the kept URI ends with a NUL whatever the
// caller wrote); OMX_ErrorUnsupportedIndex for any other index.
OMX_ERRORTYPE SVXBaseContentURIParameter(SVXRootPrivate* priv, OMX_PARAM_CONTENTURITYPE* uri,
                                         OMX_INDEXTYPE nIndex, OMX_PTR p, bool set);
// Port of a domain's ports none.
constexpr OMX_U32 SVX_BASE_NO_PORT = 0xFFFFFFFFu;
// The read of OMX_IndexParamAudioInit, VideoInit and OtherInit for a
// component with at most one port per domain: one port, from the domain's;
// OMX_ErrorUnsupportedIndex for another index or a domain without a port.
OMX_ERRORTYPE SVXBaseDomainInit(OMX_INDEXTYPE nIndex, OMX_PTR p, OMX_U32 audioPort,
                                OMX_U32 videoPort, OMX_U32 otherPort);

// The checks before a component's GetParameter (set false: any state but
// Invalid) or SetParameter (set true: Loaded only) of a non-null record.
OMX_ERRORTYPE SVXParameterCheck(const SVXRootPrivate* priv, OMX_PTR p, bool set);
// The oldest buffer queued on the port, taken off its queue; null when none
// is queued (or for no port).
OMX_BUFFERHEADERTYPE* SVXBaseTakeOldest(SVXRootPort* port);
// The port's definition as a component starts it: its index, direction and
// domain, enabled, one buffer at least and at most, no buffer size yet.
void SVXBaseSetPortDefinition(SVXRootPort* port, OMX_U32 index, OMX_DIRTYPE dir,
                              OMX_PORTDOMAINTYPE domain);

// ---- Filters with a private record of their own ------------------------------------------------
// Makes the component's private record (`privateSize` bytes, its port
// records `portRecordSize`) over the component's slot and creates the filter
// base on it. `destroy` becomes the component's deinit at once, so that a
// create failing half way is undone by it. *priv receives the record, null
// when it could not be made (OMX_ErrorInsufficientResources).
OMX_ERRORTYPE SVXFilterCompCreateOwn(OMX_HANDLETYPE hComponent, size_t privateSize,
                                     OMX_U32 portRecordSize,
                                     OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE),
                                     SVXFilterPrivate** priv);
// Undoes SVXFilterCompCreateOwn: the filter base's ports (when it got that
// far) and the record. Nothing for a component without one.
OMX_ERRORTYPE SVXFilterCompDestroyOwn(OMX_HANDLETYPE hComponent);
// The image parameters a two-port image filter reads and writes alike:
// OMX_IndexParamImageInit (*init) and OMX_IndexParamPortDefinition of port
// 0 or 1 (OMX_ErrorBadPortIndex beyond); OMX_ErrorUnsupportedIndex for any
// other index.
OMX_ERRORTYPE SVXImageFilterParameter(SVXFilterPrivate* priv, OMX_PORT_PARAM_TYPE* init,
                                      OMX_INDEXTYPE nIndex, OMX_PTR p, bool set);
// ---- Image filters ------------------------------------------------------------------------------
// A port of an image filter with the format record it has selected.
struct SVXImagePort : SVXRootPort {
  OMX_IMAGE_PARAM_PORTFORMATTYPE* pFormat;
  OMX_U32 nFormatIndex;
};
// The part of an image filter's private record that the image helpers
// share.
struct SVXImageFilterPrivate : SVXFilterPrivate {
  OMX_PORT_PARAM_TYPE sImageInit;
  OMX_COMPONENTTYPE sBaseTable;  // the function table as the filter base left it
};
// Creates an image filter (SVXFilterCompCreateOwn with SVXImagePort ports
// and `destroy`): the filter base's table kept in sBaseTable for the
// indices the filter leaves to it, `init` run on the new component, then
// the filter's own GetParameter and SetParameter installed.
OMX_ERRORTYPE SVXImageFilterCreate(OMX_HANDLETYPE hComponent, size_t privateSize,
                                   OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE),
                                   OMX_ERRORTYPE (*init)(OMX_HANDLETYPE),
                                   OMX_ERRORTYPE (*get)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR),
                                   OMX_ERRORTYPE (*set)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR));
// Undoes SVXImageFilterCreate (nothing for a component without a record):
// `forget` closes the filter's codec module first.
OMX_ERRORTYPE SVXImageFilterDestroy(OMX_HANDLETYPE hComponent,
                                    void (*forget)(SVXImageFilterPrivate*));
// The defaults of an image filter's port: the image domain, a 640 x 480
// picture of the stride, coding, colour format and MIME type given (null:
// none), one buffer of bufferSize bytes.
void SVXImagePortDefaults(OMX_PARAM_PORTDEFINITIONTYPE* def, const char* mime, OMX_U32 stride,
                          OMX_IMAGE_CODINGTYPE coding, OMX_COLOR_FORMATTYPE colour,
                          OMX_U32 bufferSize);
// OMX_IndexParamStandardComponentRole set on an image filter: the role
// kept (*current, terminated) and whether it is the component's own.
bool SVXImageTakeRole(OMX_PARAM_COMPONENTROLETYPE* current, OMX_PTR p, const char* role);
// A parameter record of one port that the filter keeps whole (*kept), read
// or written whole; OMX_ErrorBadPortIndex for another port.
template <typename Record>
OMX_ERRORTYPE SVXImageKeptParameter(Record* kept, OMX_PTR p, OMX_U32 port, bool set) {
  auto* r = static_cast<Record*>(p);
  if (r->nPortIndex != port) return OMX_ErrorBadPortIndex;
  if (set)
    *kept = *r;
  else
    *r = *kept;
  return OMX_ErrorNone;
}
// The read of OMX_IndexParamImagePortFormat: entry f->nIndex of the input
// (port 0) or output (port 1) format table; OMX_ErrorNoMore past a table's
// end, OMX_ErrorBadPortIndex for another port.
OMX_ERRORTYPE SVXImagePortFormat(const OMX_IMAGE_PARAM_PORTFORMATTYPE* inputs, OMX_U32 nInputs,
                                 const OMX_IMAGE_PARAM_PORTFORMATTYPE* outputs, OMX_U32 nOutputs,
                                 OMX_IMAGE_PARAM_PORTFORMATTYPE* f);
