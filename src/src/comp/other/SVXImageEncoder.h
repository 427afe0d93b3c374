// The image encoder "OMX.zoze.image_encoder" (role "image_encoder.jpeg"): a
// filter that turns the one raw picture of its input buffer (YUV 4:2:0
// planar, CbYCrY or YCbYCr) into a JPEG file image in its output buffer,
// with the EXIF fields of the last list it was given.
//
// The coding is the JPEG encoder module's, opened once per picture at the
// quality level of the Q factor (nQFactor / 10, at most 9). An EXIF list
// (OMX_IndexSetEXIFFileProperty) belongs to the component once given and
// serves the next picture only. A picture whose coded data would not fit
// the output buffer, or that the codec refuses (a Q factor below 10 gives
// level 0, under the host codec's range), fails: an error event, then both
// buffers come back, the output empty.
//
// Relies on the filter base, the EXIF list builder and the image codec
// modules.
#pragma once

#include "OMX_Image.h"
#include "SVXBaseComp.h"
#include "SVXImageDecoder.h"

struct img_enc_func_table_t;

constexpr OMX_U32 SVX_IMAGE_ENCODER_INPUT_FORMATS = 3;
constexpr OMX_U32 SVX_IMAGE_ENCODER_INPUT_BUFFER = 614400;
constexpr OMX_U32 SVX_IMAGE_ENCODER_OUTPUT_BUFFER = 262144;
constexpr OMX_U32 SVX_IMAGE_ENCODER_EXIF_EXTRA = 512;

struct SVXImageEncoderPrivate : SVXImageFilterPrivate {
  OMX_IMAGE_PARAM_PORTFORMATTYPE sInputFormats[SVX_IMAGE_ENCODER_INPUT_FORMATS];
  OMX_IMAGE_PARAM_PORTFORMATTYPE sOutputFormat;
  OMX_IMAGE_PARAM_QFACTORTYPE sQFactor;
  OMX_IMAGE_PARAM_QUANTIZATIONTABLETYPE sQuantTable;
  void* hCodec;                         // the last picture's codec handle
  const img_enc_func_table_t* pModule;  // the JPEG encoder module, while loaded
};

// The EXIF fields waiting for the next picture (one set for the system).
extern OMX_U32 exif_info;
extern OMX_U32 exif_num;
extern char* exif_info_strings;

OMX_ERRORTYPE SVXImageEncoderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageEncoderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageEncoderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageEncoderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXImageEncoderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
// Takes the list (OMXEXIFFilePropertyListsItem_t nodes) and frees it; a
// null list clears the pending fields.
OMX_ERRORTYPE SVXImageEncoderSetEXIFInfoProperty(OMX_HANDLETYPE hComponent, OMX_PTR list);
OMX_ERRORTYPE SVXImageEncoderProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
