// The container demuxer base: every component that reads a media file or
// stream and hands out its elementary streams (the MP4/3GP, ASF,
// RealMedia and RTSP demuxers, the MP3, AAC, AMR and WAV readers).
//
// Three ports: 0 audio out, 1 video out, 2 clock in (time format). The
// base keeps the content URI, the time position with fast and accurate
// seeking, end-of-stream delivery on both outputs, and the scheduling loop
// that pulls frames from the concrete reader and packs them into the
// output buffers. The reader plugs in through hooks (the base's own answer
// OMX_ErrorNotImplemented):
// - getNextFrame(component): stores the port (0 or 1) of the next frame in
//   nFramePortIndex and its descriptor in pFrame, and sets bEndOfStream
//   when no frame is left (it may be called again after that);
// - fillThisBuffer(component, header): copies the described frame, or its
//   next piece, into the header (nFilledLen, nOffset, nTimeStamp, nFlags:
//   ENDOFFRAME when the frame is complete, SYNCFRAME for key frames, EOS on
//   the last one);
// - detectFormat(component): opens the URI and sets up the ports (run when
//   the component enters Executing);
// - seekTimePos(component, position), close(component),
//   contentSupportInfo(component, flags, audio, video).
//
// Relies on the root component and the component bases' buffer queueing.
#pragma once

#include "OMX_ZV.h"
#include "SVXBaseComp.h"
#include "SVXRootComp.h"

constexpr OMX_U32 SVX_DEMUX_AUDIO_PORT = 0;
constexpr OMX_U32 SVX_DEMUX_VIDEO_PORT = 1;
constexpr OMX_U32 SVX_DEMUX_CLOCK_PORT = 2;
constexpr OMX_U32 SVX_DEMUX_PORTS = 3;

enum SVXDemuxStreamKind : OMX_U32 {
  SVX_DEMUX_STREAM_AUDIO = 0,
  SVX_DEMUX_STREAM_VIDEO = 1,
  SVX_DEMUX_STREAM_CLOCK = 2,
};

// A demuxer port record: the root's, then the stream's state. A reader's
// own port fields follow.
struct SVXDemuxPort : SVXRootPort {
  OMX_U32 nStreamKind;
  OMX_AUDIO_CODINGTYPE eEncoding;
  OMX_VIDEO_CODINGTYPE eCompressionFormat;
  OMX_COLOR_FORMATTYPE eColorFormat;
  OMX_U32 xFramerate;
  OMX_TICKS nLastTimeStamp;  // clock port: the largest delivered on any port
  OMX_U32 bStart;            // the next buffer is the first after a start or seek
  OMX_U32 nNumAvailableStreams;
  OMX_U32 nActiveStream;
  OMX_U32 bEosDelivered;
};

typedef OMX_ERRORTYPE (*SVXDemuxSeekHook)(OMX_HANDLETYPE h, OMX_TIME_CONFIG_TIMESTAMPTYPE* pos);
typedef OMX_ERRORTYPE (*SVXDemuxContentSupportHook)(OMX_HANDLETYPE h, OMX_U32* pFlag,
                                                    OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio,
                                                    OMX_VIDEO_CONTENT_SUPPORT_INFO* pVideo);
typedef OMX_ERRORTYPE (*SVXDemuxHook)(OMX_HANDLETYPE h);
typedef OMX_ERRORTYPE (*SVXDemuxFillHook)(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* pBuffer);
typedef OMX_ERRORTYPE (*SVXDemuxExtraDataHook)(OMX_BUFFERHEADERTYPE* pBuffer, OMX_U32 eType,
                                               OMX_U32 nDataSize, const OMX_U8* pData);

struct SVXContainerDemuxerPrivate : SVXRootPrivate {
  SVXDemuxPort* pAudioPort;
  SVXDemuxPort* pVideoPort;
  SVXDemuxPort* pClockPort;
  OMX_PARAM_CONTENTURITYPE sContentURI;
  // Frame state.
  OMX_U32 bNeedFrame;
  OMX_U32 nFramePortIndex;  // 0xFFFFFFFF: none yet
  OMX_PORTDOMAINTYPE eFrameDomain;
  OMX_PTR pFrame;
  OMX_U32 bEndOfStream;
  OMX_BUFFERHEADERTYPE* pCurrentBuffer;
  OMX_TICKS nSeekTarget;
  OMX_TIME_SEEKMODETYPE eSeekMode;
  SVXRootEntries sRoot;  // the root's entries, handed what the base does not handle
  // Reader hooks.
  SVXDemuxSeekHook pSeekTimePos;
  SVXDemuxContentSupportHook pContentSupportInfo;
  SVXDemuxHook pDetectFormat;
  SVXDemuxHook pClose;
  SVXDemuxHook pGetNextFrame;
  SVXDemuxFillHook pFillThisBuffer;
  SVXDemuxExtraDataHook pFillExtraData;
};

OMX_ERRORTYPE SVXContainerDemuxerCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerDemuxerPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerDemuxerPrivateDeinit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerDemuxerDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXContainerDemuxerGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                              OMX_PTR p);
OMX_ERRORTYPE SVXContainerDemuxerSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                              OMX_PTR p);
OMX_ERRORTYPE SVXContainerDemuxerGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                           OMX_PTR p);
OMX_ERRORTYPE SVXContainerDemuxerSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                           OMX_PTR p);
// Appends an OMX_OTHER_EXTRADATATYPE after the payload (at the first
// 4-byte boundary) and sets OMX_BUFFERFLAG_EXTRADATA; OMX_ErrorUnderflow,
// changing nothing, when it does not fit in nAllocLen.
OMX_ERRORTYPE SVXContainerDemuxerFillExtraData(OMX_BUFFERHEADERTYPE* pBuffer, OMX_U32 eType,
                                               OMX_U32 nDataSize, const OMX_U8* pData);
// Closes the content and resets the ports' stream state and the frame state.
OMX_ERRORTYPE SVXContainerDemuxerStop(OMX_HANDLETYPE hComponent);
// A buffer on the clock port goes back at once with OMX_ErrorUndefined.
OMX_ERRORTYPE SVXContainerDemuxerInputBufferAvailable(OMX_HANDLETYPE hComponent, OMX_U32 port);
// The scheduling loop, for a buffer arrived on `port`.
OMX_ERRORTYPE SVXContainerDemuxerOutputBufferAvailable(OMX_HANDLETYPE hComponent, OMX_U32 port);
OMX_ERRORTYPE SVXContainerDemuxerIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXContainerDemuxerExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXContainerDemuxerPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
// The base's hooks (the first six answer OMX_ErrorNotImplemented).
OMX_ERRORTYPE SVXContainerDemuxerSeekTimePos(OMX_HANDLETYPE h, OMX_TIME_CONFIG_TIMESTAMPTYPE* pos);
OMX_ERRORTYPE SVXContainerDemuxerContentSupportInfo(OMX_HANDLETYPE h, OMX_U32* pFlag,
                                                    OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio,
                                                    OMX_VIDEO_CONTENT_SUPPORT_INFO* pVideo);
OMX_ERRORTYPE SVXContainerDemuxerDetectFormat(OMX_HANDLETYPE h);
OMX_ERRORTYPE SVXContainerDemuxerClose(OMX_HANDLETYPE h);
OMX_ERRORTYPE SVXContainerDemuxerGetNextFrame(OMX_HANDLETYPE h);
OMX_ERRORTYPE SVXContainerDemuxerFillThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* pBuffer);
