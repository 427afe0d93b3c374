// The post-processor "OMX.zoze.iv_processor" (roles "iv_processor.yuv",
// "iv_processor.rgb"): the filter that converts, scales, crops, rotates
// and mirrors the picture of each input buffer (port 0, YUV or RGB) into
// an RGB picture filling the output buffer (port 1) with the image
// post-processing library.
//
// The crop rectangle (port 1's input crop) selects the part of the input
// that fills the whole output; rotation and mirror (port 1's configs)
// become one transform code. The post-processing context is sized for the
// two ports' buffers and reopened whenever one of them changes.
//
// Relies on the filter base and the image post-processing library.
#pragma once

#include "OMX_IVCommon.h"
#include "OMX_Video.h"
#include "SVXBaseComp.h"

constexpr OMX_U32 SVX_PP_WIDTH = 320;
constexpr OMX_U32 SVX_PP_HEIGHT = 240;

struct SVXPostProcessorPrivate : SVXFilterPrivate {
  OMX_CONFIG_RECTTYPE sCrop;  // of the input picture
  OMX_CONFIG_ROTATIONTYPE sRotation;
  OMX_CONFIG_MIRRORTYPE sMirror;
  OMX_U8 nTransform;  // from rotation and mirror
  void* hPostProc;    // the post-processing context
  OMX_U32 nOpenSize;  // the buffer size it was opened for
};

OMX_ERRORTYPE SVXPostProcessorCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXPostProcessorDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXPostProcessorSetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXPostProcessorGetConfig(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex, OMX_PTR p);
OMX_ERRORTYPE SVXPostProcessorSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                           OMX_PTR p);
OMX_ERRORTYPE SVXPostProcessorGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                           OMX_PTR p);
OMX_ERRORTYPE SVXPostProcessorProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                            OMX_BUFFERHEADERTYPE* pOut);
// The image transform code of a rotation in degrees (other than 90, 180
// and 270: none) followed by a mirror.
OMX_U8 get_transform(OMX_S32 rotation, OMX_MIRRORTYPE mirror);

// Image post-processing type of an OpenMAX colour format; stops with an
// assertion for one that has none. Shared with the LCD renderer.
OMX_U8 SVXVideoImageType(OMX_COLOR_FORMATTYPE colour);
// A port's buffer size: height x stride, times 3 / 2 for the planar and
// semi-planar 4:2:0 formats. Shared with the renderer and the display.
OMX_U32 SVXVideoBufferSize(const OMX_VIDEO_PORTDEFINITIONTYPE& video);
// The bytes a port's picture spans in its buffer: its lines at the larger of
// the stride and the picture's own line length (0 for a colour format
// without an image type). Shared with the renderer.
OMX_U64 SVXVideoPictureBytes(const OMX_VIDEO_PORTDEFINITIONTYPE& video);
