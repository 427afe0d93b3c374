// The MP4 muxer "OMX.zoze.container_muxer.mp4" (roles
// "container_muxer.3gp", the default, and "container_muxer.mp4"): writes
// a recording's audio (port 0) and video (port 1) into an MP4 or 3GP file
// through the MP4 format handler. It is a container muxer
// (SVXContainerMuxer.h): the base keeps the URI, the size limit, the
// cancel switch and the order of calls; this component adds the formats
// each role accepts, the codec parameter records, the description of each
// enabled port's stream for the handler, and the decoder configuration
// taken off the first video buffer (MPEG-4: what precedes the first VOP
// start code; H.264: the leading sequence and picture parameter sets),
// which the handler gets as stream information rather than as a sample.
//
//   role                  audio        video
//   container_muxer.3gp   AAC, AMR     MPEG-4, H.263, H.264
//   container_muxer.mp4   AAC, MP3     MPEG-4, H.264
//
// A write the handler refuses whole means the size limit: the limit
// callback is called and the buffer keeps its data; a short write is
// OMX_ErrorFileWriteFailed, as is a failed finish.
//
// Relies on the container muxer base and the MP4 format handler.
#pragma once

#include "OMX_Audio.h"
#include "OMX_Video.h"
#include "SVXContainerMuxer.h"
#include "svx_mp4handler.h"

constexpr OMX_U32 SVX_MP4_MUXER_CONFIG_MAX = 128;

// One stream as the handler gets it, with room for its configuration.
struct SVXMP4MuxerStream {
  svx_mp4_stream_t sInfo;
  OMX_U8 config[SVX_MP4_MUXER_CONFIG_MAX];
};

struct SVXMP4MuxerPort : SVXMuxPort {
  OMX_S32 nStreamNumber;  // -1 until the file is made
  SVXMP4MuxerStream sStream;
};

struct SVXMP4MuxerPrivate : SVXContainerMuxerPrivate {
  OMX_AUDIO_PARAM_PORTFORMATTYPE sAudioFormats[2];
  OMX_VIDEO_PARAM_PORTFORMATTYPE sVideoFormats[3];
  OMX_AUDIO_PARAM_AACPROFILETYPE sAac;
  OMX_AUDIO_PARAM_MP3TYPE sMp3;
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_VIDEO_PARAM_MPEG4TYPE sMpeg4;
  OMX_VIDEO_PARAM_AVCTYPE sAvc;
  OMX_VIDEO_PARAM_H263TYPE sH263;
  svx_record_request_t sRequest;  // read by the handler until the finish
  svx_mp4_stream_t sStreams[2];   // handed to the handler at create
  OMX_U32 bNeedConfig;            // the next video buffer starts with the configuration
  OMX_ERRORTYPE (*pBaseGetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
  OMX_ERRORTYPE (*pBaseSetParameter)(OMX_HANDLETYPE, OMX_INDEXTYPE, OMX_PTR);
};

OMX_ERRORTYPE SVXMP4MuxerCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4MuxerPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4MuxerDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4MuxerGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXMP4MuxerSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXMP4MuxerCreateContent(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXMP4MuxerEmptyThisBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pBuffer);
OMX_ERRORTYPE SVXMP4MuxerFinish(OMX_HANDLETYPE hComponent);
OMX_U32 SVXMP4MuxerGetRecordSize(OMX_HANDLETYPE hComponent);

// The decoder configuration at the start of a first video buffer: its
// length (0 for none). MPEG-4: the bytes before the first VOP start code
// among the first 132; H.264: the leading SPS and PPS units with their
// start codes.
OMX_U32 SVXMP4MuxerMpeg4ConfigLen(const OMX_U8* data, OMX_U32 len);
OMX_U32 SVXMP4MuxerAvcConfigLen(const OMX_U8* data, OMX_U32 len);
