// The video decoder "OMX.zoze.video_decoder": the filter that turns one
// compressed access unit per input buffer (port 0) into one YUV 4:2:0
// frame per output buffer (port 1). The decoding is done by a video codec
// module (video_codec_module.h) chosen by the input's compression; the
// component feeds it, checks sizes, reports a changed picture size to the
// graph (OMX_EventPortSettingsChanged per port) and copies each decoded
// frame into the output buffer.
//
// An undecodable header, a decoder out of memory or twenty broken frames
// in a row make the component fatal: it then returns every buffer
// unprocessed until another module is loaded.
//
// Relies on the filter base, the video codec modules and the chip's
// energy manager (voltage and frequency scaling of the decoders).
#pragma once

#include "OMX_Video.h"
#include "SVXBaseComp.h"
#include "video_codec_module.h"

constexpr OMX_U32 SVX_VDEC_MAX_PIXELS = 103680;      // H.263, MPEG-4, WMV and AVC inputs
constexpr OMX_U32 SVX_VDEC_MAX_RV_PIXELS = 76800;    // RealVideo inputs
constexpr OMX_U32 SVX_VDEC_MAX_FRAMERATE = 1966080;  // 30 frames per second, Q16
constexpr OMX_U32 SVX_VDEC_MAX_ERRORS = 20;          // consecutive broken frames before fatal
constexpr OMX_ERRORTYPE SVX_VDEC_OPEN_FAILED = static_cast<OMX_ERRORTYPE>(0x7FFFFFFF);

// A decoder port: the base's, with its port format and deblocking flag.
struct SVXVideoDecoderPort : SVXRootPort {
  OMX_VIDEO_PARAM_PORTFORMATTYPE sFormat;
  OMX_BOOL bDeblocking;
};

struct SVXVideoDecoderPrivate : SVXFilterPrivate {
  OMX_VIDEO_PARAM_MPEG4TYPE sMpeg4;
  OMX_VIDEO_PARAM_H263TYPE sH263;
  OMX_VIDEO_PARAM_WMVTYPE sWmv;
  OMX_VIDEO_PARAM_AVCTYPE sAvc;
  OMX_VIDEO_PARAM_RVTYPE sRv;
  OMX_U32 nMpeg4Levels, nH263Levels, nAvcLevels;
  OMX_VIDEO_PARAM_PROFILELEVELTYPE sProfileLevel;
  void* hCodec;
  const video_dec_func_table_t* pCodec;  // null when none is loaded
  OMX_BOOL fatal;
  OMX_BOOL headerDone;
  OMX_U32 nErrors;  // consecutive decoding errors
  OMX_COMPONENTTYPE sBaseTable;
};

OMX_ERRORTYPE SVXVideoDecoderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoDecoderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoDecoderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoDecoderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoDecoderCodecChange(OMX_HANDLETYPE hComponent,
                                         OMX_VIDEO_CODINGTYPE eCompression);
// The admission test of a video port definition or format.
OMX_ERRORTYPE SVXVideoDecoderCheckCodecSettings(const OMX_VIDEO_PORTDEFINITIONTYPE* pVideo,
                                                OMX_BOOL bIsOutput);
// Brings the ports to a picture of width x height, raising
// OMX_EventPortSettingsChanged for each port that changes.
void SVXVideoDecoderCheckFrameSize(OMX_HANDLETYPE hComponent, OMX_U32 nWidth, OMX_U32 nHeight);
OMX_ERRORTYPE SVXVideoDecoderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXVideoDecoderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXVideoDecoderProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
