// The audio encoder "OMX.zoze.audio_encoder" (role "audio_encoder.amrnb"):
// the filter between the audio capturer and the writer or muxer of the
// recording graph. Input port 0 takes PCM or AMR, output port 1 gives AMR,
// AAC or PCM. With the same encoding on both ports it copies every buffer
// through unchanged, the normal case of AMR, which the DSP codes during
// capture; otherwise it drives an encoder module (the AMR-NB module or the
// DSP's AAC-LC encoder) one frame a buffer.
//
// Parameters are set in Loaded only; an encoder parameter replaces the
// open encoder. A frame the module fails gives an empty output buffer.
//
// Relies on the filter base and the codec modules.
#pragma once

#include "OMX_Audio.h"
#include "OMX_RecordZV.h"
#include "SVXBaseComp.h"
#include "codec_module.h"

constexpr OMX_U32 SVX_AENC_INPUT_FORMATS = 2;
constexpr OMX_U32 SVX_AENC_OUTPUT_FORMATS = 3;
constexpr OMX_U32 SVX_AENC_INPUT_BUFFER = 16384;
constexpr OMX_U32 SVX_AENC_OUTPUT_BUFFER = 4096;

struct SVXAudioEncoderPrivate : SVXFilterPrivate {
  OMX_AUDIO_PARAM_PORTFORMATTYPE sInFormats[SVX_AENC_INPUT_FORMATS];
  OMX_AUDIO_PARAM_PORTFORMATTYPE sOutFormats[SVX_AENC_OUTPUT_FORMATS];
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_AUDIO_PARAM_AACENCODETYPE sAac;
  OMX_U32 passThrough;
  void* hEncoder;
  const audio_enc_func_table_t* pEncoder;
  OMX_COMPONENTTYPE sBaseTable;  // the function table as the filter base left it
};

OMX_ERRORTYPE SVXAudioEncoderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioEncoderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioEncoderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioEncoderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioEncoderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXAudioEncoderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXAudioEncoderProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
