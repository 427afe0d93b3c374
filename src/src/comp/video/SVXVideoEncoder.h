// The video encoder "OMX.zoze.video_encoder": the filter of the recording
// graph that turns one raw YUV frame per input buffer (port 0) into one
// coded MPEG-4 Visual, H.263 or H.264 frame per output buffer (port 1).
// The coding is done by a video codec module (video_codec_module.h) chosen
// by the output's compression; the component checks every configuration
// against the profile and level limit tables below, opens the codec on
// Loaded -> Idle, and applies bit-rate, frame-rate and intra-frame requests
// while running (as codec properties or by restarting the codec).
//
// Relies on the filter base and the video codec modules.
#pragma once

#include "OMX_Video.h"
#include "SVXBaseComp.h"
#include "video_codec_module.h"

constexpr OMX_U32 SVX_VENC_INPUT_FORMATS = 6;
constexpr OMX_U32 SVX_VENC_OUTPUT_FORMATS = 3;
constexpr OMX_U32 SVX_VENC_NO_VALUE = 0x7FFFFFFF;  // profile or level the codec does not know

// One row of a limit table: a profile and level (OpenMAX values) and
// what they allow.
struct SVXVideoEncoderConstraint {
  OMX_U32 eProfile;
  OMX_U32 eLevel;
  OMX_U32 nMaxFrameMbs;
  OMX_U32 nMaxRate;  // macroblocks per second; H.263: frames per second
  OMX_U32 nMaxBitrate;
  OMX_U32 nMaxCodedFrame;  // bytes
};

extern const SVXVideoEncoderConstraint SVX_VIDEO_ENCODER_MPEG4_CONSTRAINTS[10];
extern const SVXVideoEncoderConstraint SVX_VIDEO_ENCODER_H263_CONSTRAINTS[8];
extern const SVXVideoEncoderConstraint SVX_VIDEO_ENCODER_AVC_CONSTRAINTS[9];

struct SVXVideoEncoderPrivate : SVXFilterPrivate {
  OMX_VIDEO_PARAM_PORTFORMATTYPE sInFormats[SVX_VENC_INPUT_FORMATS];
  OMX_VIDEO_PARAM_PORTFORMATTYPE sOutFormats[SVX_VENC_OUTPUT_FORMATS];
  OMX_VIDEO_PARAM_MPEG4TYPE sMpeg4;
  OMX_VIDEO_PARAM_H263TYPE sH263;
  OMX_VIDEO_PARAM_AVCTYPE sAvc;
  OMX_VIDEO_PARAM_BITRATETYPE sBitrate;
  OMX_U32 nMpeg4Row, nH263Row, nAvcRow;  // rows of the limit tables in use
  OMX_VIDEO_PARAM_ERRORCORRECTIONTYPE sErrorCorrection;
  OMX_U32 nIntraPeriod;
  OMX_BOOL bIntraRefresh;
  OMX_U32 nIntraCountdown;
  OMX_U8* pEncOutput;  // the module's output area
  OMX_U32 nMaxEncSize;
  OMX_U32 nFrames;
  OMX_U32 nTotalBytes;
  OMX_BOOL bBitrateChange;
  OMX_BOOL bFramerateChange;
  OMX_BOOL bValidId;
  void* hCodec;
  codec_status_t status;
  const video_enc_func_table_t* pCodec;  // null when no module is loaded
  OMX_U32 nOutFormat;                    // entry of sOutFormats in use
  OMX_COMPONENTTYPE sBaseTable;
  SVXStateProc pBaseLoadedProc;
  SVXStateProc pBaseIdleProc;
};

OMX_ERRORTYPE SVXVideoEncoderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoEncoderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoEncoderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoEncoderLoadedProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXVideoEncoderIdleProc(OMX_HANDLETYPE hComponent, SVXCompMsg* msg);
OMX_ERRORTYPE SVXVideoEncoderComponentRoleEnum(OMX_HANDLETYPE hComponent, OMX_U8* cRole,
                                               OMX_U32 nIndex);
OMX_ERRORTYPE SVXVideoEncoderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXVideoEncoderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXVideoEncoderGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXVideoEncoderSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXVideoEncoderCompressionFormatChange(OMX_HANDLETYPE hComponent,
                                                     OMX_VIDEO_CODINGTYPE eCompression);
OMX_ERRORTYPE SVXVideoEncoderOpen(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoEncoderClose(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXVideoEncoderRestart(OMX_HANDLETYPE hComponent);
// The limits of the current row for the output's size.
OMX_U32 SVXVideoEncoderMaxFramerate(OMX_HANDLETYPE hComponent);
OMX_U32 SVXVideoEncoderMaxBitrate(OMX_HANDLETYPE hComponent);
// min(width x height x 3 / 2, the row's coded frame, `nSize` when non-zero).
OMX_U32 SVXVideoEncoderMaxOutputBufferSize(OMX_HANDLETYPE hComponent, OMX_U32 nSize);
OMX_ERRORTYPE SVXVideoEncoderProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
