// The image decoder "OMX.zoze.image_decoder" (roles "image_decoder.jpeg",
// ".gif", ".bmp", ".png", ".exif"): a filter that turns the one coded
// picture of its input buffer into one raw picture in its output buffer.
//
// The input port's compression format (JPEG, EXIF, GIF, PNG, WBMP) chooses
// the image codec module that decodes; the output port's frame width,
// height, stride and colour format (YUV 4:2:0 planar or semi-planar,
// RGB565, ARGB8888) are what the module is asked for. Each picture
// returns both buffers: the output filled with the picture, or empty when
// the picture could not be decoded (the component keeps running).
//
// Relies on the filter base and the image codec modules.
#pragma once

#include "OMX_Image.h"
#include "SVXBaseComp.h"

struct img_dec_func_table_t;

constexpr OMX_U32 SVX_IMAGE_DECODER_INPUT_FORMATS = 5;
constexpr OMX_U32 SVX_IMAGE_DECODER_OUTPUT_FORMATS = 4;
constexpr OMX_U32 SVX_IMAGE_DECODER_INPUT_BUFFER = 0x40000;

struct SVXImageDecoderPrivate : SVXImageFilterPrivate {
  OMX_IMAGE_PARAM_PORTFORMATTYPE sInputFormats[SVX_IMAGE_DECODER_INPUT_FORMATS];
  OMX_IMAGE_PARAM_PORTFORMATTYPE sOutputFormats[SVX_IMAGE_DECODER_OUTPUT_FORMATS];
  OMX_IMAGE_PARAM_QUANTIZATIONTABLETYPE sQuantTable;
  OMX_IMAGE_PARAM_HUFFMANTTABLETYPE sHuffmanTable;
  int nCodecState;
  void* hCodec;                         // the open picture, or null
  const img_dec_func_table_t* pModule;  // the module of the input format
};

OMX_ERRORTYPE SVXImageDecoderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageDecoderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageDecoderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageDecoderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXImageDecoderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXImageDecoderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXImageDecoderProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
