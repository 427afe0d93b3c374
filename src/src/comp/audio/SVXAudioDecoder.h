// The audio decoder "OMX.zoze.audio_decoder": the filter of the playback
// graph that turns compressed audio (input port 0) into 16-bit PCM
// (output port 1). It decodes nothing itself: per input encoding it loads
// one codec module through its function table and drives it one frame a
// buffer on the component's thread; when the output encoding equals the
// input encoding it copies the data through unchanged instead.
//
// Output time stamps run on their own clock: each output takes the running
// time stamp, which then advances by the decoded duration; an input
// flagged OMX_BUFFERFLAG_STARTTIME (a start or a seek) restarts it. A
// codec header that arrives in front of a frame (an extra-data record of
// the codec-header kind) is handed to the module's header operation and
// kept, so that an AAC decoder that fails a frame is primed with it again.
//
// Parameters are set in Loaded only; the input port format loads the
// module (an encoding whose module this image lacks is refused like a
// module that cannot be opened).
//
// Relies on the filter base, the codec modules and the chip's energy
// manager (voltage and frequency scaling of the decoders).
#pragma once

#include "OMX_Audio.h"
#include "SVXBaseComp.h"
#include "codec_module.h"

constexpr OMX_U32 SVX_ADEC_INPUT_FORMATS = 8;
constexpr OMX_U32 SVX_ADEC_OUTPUT_FORMATS = 5;
constexpr OMX_U32 SVX_ADEC_INPUT_BUFFER = 4096;
constexpr OMX_U32 SVX_ADEC_OUTPUT_BUFFER = 16384;

// A decoder port: the base's, with the port's current format record.
struct SVXAudioDecoderPort : SVXRootPort {
  OMX_AUDIO_PARAM_PORTFORMATTYPE* pFormat;
};

struct SVXAudioDecoderPrivate : SVXFilterPrivate {
  OMX_AUDIO_PARAM_PORTFORMATTYPE sInFormats[SVX_ADEC_INPUT_FORMATS];
  OMX_AUDIO_PARAM_PORTFORMATTYPE sOutFormats[SVX_ADEC_OUTPUT_FORMATS];
  OMX_AUDIO_PARAM_AMRTYPE sAmr;
  OMX_AUDIO_PARAM_AACPROFILETYPE sAac;
  OMX_AUDIO_PARAM_MP3TYPE sMp3;
  OMX_AUDIO_PARAM_WMATYPE sWma;
  OMX_AUDIO_PARAM_PCMMODETYPE sPcm;  // of the output
  OMX_AUDIO_PARAM_ADPCMTYPE sAdpcm;
  OMX_U32 passThrough;
  OMX_TICKS runningTimestamp;  // us
  OMX_U32 started;
  OMX_U8* pSavedConfig;  // the last codec header (heap)
  OMX_U32 nSavedConfigLen;
  void* hCodec;
  const audio_dec_func_table_t* pCodec;
  OMX_AUDIO_CODINGTYPE eCodecEncoding;  // what the loaded module decodes
  OMX_U32 nAmrModule;                   // 0 none, 1 narrow band, 2 wide band
  OMX_COMPONENTTYPE sBaseTable;         // the function table as the filter base left it
};

OMX_ERRORTYPE SVXAudioDecoderCreate(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioDecoderPrivateInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioDecoderPrivateDeInit(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioDecoderDestroy(OMX_HANDLETYPE hComponent);
OMX_ERRORTYPE SVXAudioDecoderGetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXAudioDecoderSetParameter(OMX_HANDLETYPE hComponent, OMX_INDEXTYPE nIndex,
                                          OMX_PTR p);
OMX_ERRORTYPE SVXAudioDecoderProcessBuffer(OMX_HANDLETYPE hComponent, OMX_BUFFERHEADERTYPE* pIn,
                                           OMX_BUFFERHEADERTYPE* pOut);
