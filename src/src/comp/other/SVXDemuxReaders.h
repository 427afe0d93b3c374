// The container demuxers "OMX.zoze.container_demuxer.mp4" (MP4 and 3GP
// files), ".asf", ".real" and ".rtsp": readers over the MP4, ASF, RealMedia
// and RTSP format handlers on the container demuxer base. Each sets its audio port
// from the source's first audio stream and its video port from the first
// video stream, sends each stream's decoder configuration once in front of
// the first frame of its port (with a codec-header extra-data record),
// restarts the video on a key frame after a seek, and answers the
// file-property query.
//
// The MP4 reader keeps the handler's context of the open file and reads
// each frame into a buffer of its own; frames may come in pieces, which it
// appends to one output buffer until the last piece. After a seek it takes
// one audio frame and one video frame (four for H.263) of the chosen
// streams before it returns to file order. The ASF and RealMedia handlers
// serve one source at a time; the RealMedia one refuses every file.
//
// Relies on the container demuxer base, the audio readers' URI helpers and
// the format handlers.
#pragma once

#include "SVXAudioReader.h"
#include "svx_mp4handler.h"

constexpr OMX_U32 SVX_MP4_READER_AUDIO_BUFFER = 4096;
constexpr OMX_U32 SVX_ASF_READER_AUDIO_BUFFER = 16384;
constexpr OMX_U32 SVX_DEMUX_READER_VIDEO_BUFFER = 65536;

struct SVXDemuxReaderFamily;

// A demux reader's port: the stream assigned and, for MP4, the frames
// still to take from it before the reader returns to file order.
struct SVXDemuxReaderPort : SVXReaderPort {
  OMX_U32 nFramesToTake;
};

struct SVXDemuxReaderPrivate : SVXContainerDemuxerPrivate {
  const SVXDemuxReaderFamily* pFamily;
  // Decoder configurations still to send, by port.
  OMX_U32 nConfigLen[2];
  const OMX_U8* pConfig[2];
  OMX_U32 bSeekPending;
  OMX_U32 bSeekStored;  // MP4: a seek asked for before the file was open
  OMX_U32 nStoredSeekMs;
  OMX_U32 nSeekMs;  // the last seek target
  frame_info_t sFrame;
  svx_mp4handler_ctx_t* pMp4;  // the open file's context
  OMX_U32 bHandlerOpen;        // this reader holds the handler's one source (ASF, RealMedia)
  OMX_U8* pFrameBuffer;        // MP4: the handler reads each frame here
  OMX_AUDIO_PARAM_AACPROFILETYPE sAac;
  OMX_AUDIO_PARAM_MP3TYPE sMp3;
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_ERRORTYPE (*pBaseGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pBaseSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  // RTSP: the entries its own replace.
  OMX_ERRORTYPE (*pBaseGetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pBaseSetConfig)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  SVXStateProc pBaseExecutingProc;
  SVXStateProc pBasePausedProc;
};

OMX_ERRORTYPE SVXMP4DemuxReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4DemuxReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4DemuxReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4DemuxReaderClose(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXASFDemuxReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXASFDemuxReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXASFDemuxReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXREALDemuxReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXREALDemuxReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXREALDemuxReaderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRTSPDemuxReaderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRTSPDemuxReaderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRTSPDemuxReaderDestroy(OMX_HANDLETYPE hComponent);

// The RTSP reader's own entries (SVXRTSPDemuxReader.cpp): the session's
// parameter requests through the configuration calls, and pause and resume
// of the session around the component's own.
OMX_ERRORTYPE SVXRTSPDemuxReaderInstall(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXRTSPDemuxReaderGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXRTSPDemuxReaderSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXRTSPDemuxReaderExecutingProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXRTSPDemuxReaderPausedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);

// Shared by the three (installed in their function tables and hooks).
OMX_ERRORTYPE SVXDemuxReaderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXDemuxReaderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                         OMX_PTR p);
OMX_ERRORTYPE SVXDemuxReaderContentSupportInfo(OMX_HANDLETYPE hComponent, OMX_U32* pFlag,
                                               OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio,
                                               OMX_VIDEO_CONTENT_SUPPORT_INFO* pVideo);
OMX_ERRORTYPE SVXDemuxReaderSeekTimePos(OMX_HANDLETYPE hComponent,
                                        OMX_TIME_CONFIG_TIMESTAMPTYPE* pos);
OMX_ERRORTYPE SVXDemuxReaderDetectFormat(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXDemuxReaderClose(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXDemuxReaderGetNextFrame(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXDemuxReaderFillThisBuffer(OMX_HANDLETYPE hComponent,
                                           OMX_BUFFERHEADERTYPE* pBuffer);
