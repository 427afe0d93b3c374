// The container muxer base: every component that writes a recording (the
// MP4/3GP muxer, the AMR, AAC, WAV and MP3 audio writers).
//
// Two input ports: 0 audio, 1 video. The base keeps the content URI, the
// record limit with its callback, the cancel switch and the order of
// calls; the concrete writer plugs in through four hooks (the base's own
// answer OMX_ErrorNotImplemented, the record size 0):
// - createContent(component): makes the file (when the component goes
//   from Idle to Executing);
// - emptyThisBuffer(component, header): writes one sample, its stamp
//   already rebased;
// - finish(component): ends the file (when it goes back to Idle);
// - getRecordSize(component): the bytes written so far.
//
// Time stamps are rebased so the recording starts at 0: the first sample
// of a sound-only recording, or the first video frame of one with both,
// sets the base; audio that arrives before the first video frame, and any
// sample stamped before the base, is returned unwritten (and counted). At
// the stop a recording whose video ends before its audio gets one empty
// video sample at the audio's last stamp, so both tracks last as long.
// After a cancel (OMX_IndexConfigCancelRecord) samples are returned
// unwritten; the finish still runs. Once the writer has reached the size
// limit (bLimitReached, set by the writer when it calls the limit
// callback) it takes no more samples.
//
// In Executing a sample is written as it arrives; in Pause it waits in its
// port's queue and the queues drain (audio first) on resume.
//
// Relies on the root component and the bases' buffer queueing.
#pragma once

#include "OMX_RecordZV.h"
#include "OMX_Video.h"
#include "SVXBaseComp.h"
#include "SVXRootComp.h"

constexpr OMX_U32 SVX_MUX_AUDIO_PORT = 0;
constexpr OMX_U32 SVX_MUX_VIDEO_PORT = 1;
constexpr OMX_U32 SVX_MUX_PORTS = 2;

// A muxer port record: the root's, then the writer's format table (read
// only here) and the counts since the start.
struct SVXMuxPort : SVXRootPort {
  OMX_U32 nFormats;
  OMX_U32 nSelectedFormat;
  const void* pFormats;  // OMX_AUDIO_PARAM_PORTFORMATTYPE or OMX_VIDEO_PARAM_PORTFORMATTYPE entries
  OMX_U32 nSamples;      // received, dropped ones included
  OMX_TICKS nLargestStamp;  // of the rebased stamps written
};

typedef OMX_ERRORTYPE (*SVXMuxHook)(OMX_HANDLETYPE hComponent);
typedef OMX_ERRORTYPE (*SVXMuxWriteHook)(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
typedef OMX_U32 (*SVXMuxSizeHook)(OMX_HANDLETYPE hComponent);

struct SVXContainerMuxerPrivate : SVXRootPrivate {
  SVXMuxPort* pAudioPort;
  SVXMuxPort* pVideoPort;
  OMX_PARAM_CONTENTURITYPE sContentURI;
  OMX_U32 bContentCreated;
  OMX_TICKS nTimeStampBase;
  OMX_PTR pLimitAppData;
  OMX_U32 nMaxFileSize;
  MaxFileSizeEventHandler pLimitHandler;
  OMX_U32 bLimitReached;
  OMX_U32 bAudioVideo;  // both ports were enabled at the start
  OMX_U32 bCancel;
  SVXRootEntries sRoot;  // the root's entries, handed what the base does not handle
  // Writer hooks.
  SVXMuxHook pCreateContent;
  SVXMuxHook pFinish;
  SVXMuxSizeHook pGetRecordSize;
  SVXMuxWriteHook pEmptyThisBuffer;
};

OMX_ERRORTYPE SVXContainerMuxerCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                            OMX_PTR p);
OMX_ERRORTYPE SVXContainerMuxerSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                            OMX_PTR p);
OMX_ERRORTYPE SVXContainerMuxerGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXContainerMuxerSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
// Processes one sample of its input port; the write hook's result.
OMX_ERRORTYPE SVXContainerMuxerInputBufferAvailable(OMX_HANDLETYPE hComponent,
                                                    OMX_BUFFERHEADERTYPE* pBuffer);
// Pads the video track, runs the finish hook and clears the run's flags.
OMX_ERRORTYPE SVXContainerMuxerStop(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXContainerMuxerExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXContainerMuxerPauseProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
// The base's hooks.
OMX_ERRORTYPE SVXContainerMuxerCreateContent(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerFinish(OMX_HANDLETYPE hComponent);
OMX_U32 SVXContainerMuxerGetRecordSize(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerMuxerEmptyThisBuffer(OMX_HANDLETYPE hComponent,
                                               OMX_BUFFERHEADERTYPE* pBuffer);
// The path of the content URI without its "file:///" or
// "file://localhost/" scheme (from the root), "" when none is left.
const char* SVXContainerMuxerPath(OMX_HANDLETYPE hComponent);
