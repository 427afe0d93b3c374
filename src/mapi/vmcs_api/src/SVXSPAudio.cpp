// The frame API's audio decoder and audio renderer (SVXFrameApi.h): one
// decoder component fed one coded frame per call (a pending codec header
// goes in front of the next frame as an extra-data record) and returning
// its PCM, or its AMR frames unchanged; and one renderer component that
// plays PCM or AMR frames, torn down on pause and built again on resume
// from the parameters kept since the open.
//
// Relies on the OpenMAX core, the OS layer's events and memory, the audio
// decoder and audio renderer components.
#include <cstdint>
#include <cstring>

#include "OMX_Audio.h"
#include "OMX_Other.h"
#include "SVXFrameApi.h"
#include "SVXSPCommon.h"

namespace {

// ---- Audio decoder state ----------------------------------------------------------------------
OMX_HANDLETYPE pAudioDecComp = nullptr;
OMX_BUFFERHEADERTYPE* pAudioDecInBufHdr = nullptr;
OMX_U8* pAudioDecInBuf = nullptr;
constexpr OMX_U32 nAudioDecInBufSize = SP_AUDIO_DEC_INPUT_BYTES;
OMX_BUFFERHEADERTYPE* pAudioDecOutBufHdr = nullptr;
OMX_U8* pAudioDecOutBuf = nullptr;
constexpr OMX_U32 nAudioDecOutBufSize = SP_AUDIO_DEC_OUTPUT_BYTES;

struct AudioEvents {
  OMX_HANDLETYPE inputDone;
  OMX_HANDLETYPE outputDone;
  OMX_HANDLETYPE cmd;
};
AudioEvents audioDecData = {};

// The codec header waiting to go with the next frame.
struct PendingHeader {
  OMX_U8* bytes;
  OMX_U32 length;
};
PendingHeader audioHeaderNum = {};
OMX_BOOL audioFrameDecoded = OMX_FALSE;
bool gAudioDecInit = false;  // OMX_Init done for the decoder

// The callbacks of both components: the application data is the
// component's AudioEvents.
AudioEvents* EventsOf(OMX_PTR app) { return static_cast<AudioEvents*>(app); }
OMX_ERRORTYPE AudioEvent(OMX_HANDLETYPE, OMX_PTR app, OMX_EVENTTYPE e, OMX_U32 d1, OMX_U32 d2,
                         OMX_PTR) {
  if (SVXSPIsCmdDone(e, d1, d2)) OMX_OSAL_EventSet(EventsOf(app)->cmd);
  return OMX_ErrorNone;
}
OMX_ERRORTYPE AudioEmptyDone(OMX_HANDLETYPE, OMX_PTR app, OMX_BUFFERHEADERTYPE*) {
  OMX_OSAL_EventSet(EventsOf(app)->inputDone);
  return OMX_ErrorNone;
}
OMX_ERRORTYPE AudioFillDone(OMX_HANDLETYPE, OMX_PTR app, OMX_BUFFERHEADERTYPE*) {
  OMX_OSAL_EventSet(EventsOf(app)->outputDone);
  return OMX_ErrorNone;
}
OMX_CALLBACKTYPE kAudioCallbacks = {AudioEvent, AudioEmptyDone, AudioFillDone};

OMX_ERRORTYPE SetPortEncoding(OMX_HANDLETYPE h, OMX_U32 port, OMX_AUDIO_CODINGTYPE coding) {
  OMX_AUDIO_PARAM_PORTFORMATTYPE f;
  SVXSPInitStruct(&f);
  f.nPortIndex = port;
  f.eEncoding = coding;
  return OMX_SetParameter(h, OMX_IndexParamAudioPortFormat, &f);
}

void ForgetHeader() {
  if (audioHeaderNum.bytes != nullptr) OMX_OSAL_Free(audioHeaderNum.bytes);
  audioHeaderNum = {};
}

// Where the extra-data record after `used` bytes of a buffer starts: the
// next 4-byte boundary, as the filter base looks for it.
OMX_U32 ExtraDataOffset(const OMX_U8* base, OMX_U32 used) {
  const uintptr_t at = (reinterpret_cast<uintptr_t>(base) + used + 3u) & ~uintptr_t(3u);
  return OMX_U32(at - reinterpret_cast<uintptr_t>(base));
}

OMX_ERRORTYPE OpenDecoder(SP_AUDIO_DECODER_TYPE_T type) {
  OMX_AUDIO_CODINGTYPE coding;
  switch (type) {
    case AUDIODECODERTYPE_MP3:
      coding = OMX_AUDIO_CodingMP3;
      break;
    case AUDIODECODERTYPE_AAC:
      coding = OMX_AUDIO_CodingAAC;
      break;
    case AUDIODECODERTYPE_AMR_NB:
    case AUDIODECODERTYPE_AMR_WB:
      coding = OMX_AUDIO_CodingAMR;
      break;
    default:
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: unsupported type %d\n", (int)type);
      return OMX_ErrorUndefined;
  }
  OMX_Init();
  gAudioDecInit = true;
  if (!SVXSPCreateEvents({&audioDecData.inputDone, &audioDecData.outputDone, &audioDecData.cmd}))
    return OMX_ErrorUndefined;
  OMX_ERRORTYPE err = OMX_GetHandle(&pAudioDecComp, const_cast<char*>("OMX.zoze.audio_decoder"),
                                    &audioDecData, &kAudioCallbacks);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: OMX_GetHandle() failed (0x%x)\n",
                   (unsigned)err);
    pAudioDecComp = nullptr;
    return OMX_ErrorUndefined;
  }
  err = SetPortEncoding(pAudioDecComp, 0, coding);
  // AMR frames pass through the decoder unchanged.
  if (err == OMX_ErrorNone && coding == OMX_AUDIO_CodingAMR)
    err = SetPortEncoding(pAudioDecComp, 1, OMX_AUDIO_CodingAMR);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: OMX_SetParameter() failed (0x%x)\n",
                   (unsigned)err);
    return OMX_ErrorUndefined;
  }
  if (SVXSPSetState(pAudioDecComp, OMX_StateIdle) != OMX_ErrorNone) return OMX_ErrorUndefined;
  pAudioDecInBuf = static_cast<OMX_U8*>(OMX_OSAL_Malloc(nAudioDecInBufSize));
  pAudioDecOutBuf = static_cast<OMX_U8*>(OMX_OSAL_Malloc(nAudioDecOutBufSize));
  if (pAudioDecInBuf == nullptr || pAudioDecOutBuf == nullptr ||
      OMX_UseBuffer(pAudioDecComp, &pAudioDecInBufHdr, 0, nullptr, nAudioDecInBufSize,
                    pAudioDecInBuf) != OMX_ErrorNone ||
      OMX_UseBuffer(pAudioDecComp, &pAudioDecOutBufHdr, 1, nullptr, nAudioDecOutBufSize,
                    pAudioDecOutBuf) != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: cannot allocate buffers\n");
    return OMX_ErrorUndefined;
  }
  SVXSPWait(audioDecData.cmd);
  if (SVXSPSetState(pAudioDecComp, OMX_StateExecuting) != OMX_ErrorNone) return OMX_ErrorUndefined;
  SVXSPWait(audioDecData.cmd);
  return OMX_ErrorNone;
}

// ---- Audio renderer state ---------------------------------------------------------------------
OMX_HANDLETYPE pAudioRenderComp = nullptr;
OMX_BUFFERHEADERTYPE* pAudioRenderInBufHdr = nullptr;
OMX_U8* pAudioRenderInBuf = nullptr;
constexpr OMX_U32 nAudioRenderInBufSize = SP_AUDIO_RENDER_INPUT_BYTES;
AudioEvents audioRenderData = {};
bool gRenderInit = false;  // OMX_Init done for the renderer

// What a pause keeps for the resume.
struct PauseRecord {
  SP_AUDIO_RENDER_TYPE_T type;
  OMX_U32 samplingrate;
  OMX_U32 channels;
  OMX_U32 bitrate;
};
PauseRecord* PauseData = nullptr;

// The AMR band mode of a bit rate: NB0 to NB7 for AMR-NB, WB0 to WB8 for
// AMR-WB, Unused for any other rate.
OMX_AUDIO_AMRBANDMODETYPE BandMode(SP_AUDIO_RENDER_TYPE_T type, OMX_U32 bitrate) {
  static constexpr OMX_U32 kNb[] = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
  static constexpr OMX_U32 kWb[] = {6600, 8850, 12650, 14250, 15850, 18250, 19850, 23050, 23850};
  if (type == AUDIORENDERTYPE_AMR_NB) {
    for (OMX_U32 i = 0; i < sizeof kNb / sizeof kNb[0]; ++i)
      if (kNb[i] == bitrate) return OMX_AUDIO_AMRBANDMODETYPE(OMX_AUDIO_AMRBandModeNB0 + i);
  } else {
    for (OMX_U32 i = 0; i < sizeof kWb / sizeof kWb[0]; ++i)
      if (kWb[i] == bitrate) return OMX_AUDIO_AMRBANDMODETYPE(OMX_AUDIO_AMRBandModeWB0 + i);
  }
  return OMX_AUDIO_AMRBandModeUnused;
}

OMX_ERRORTYPE AudioRender_Close() {
  if (pAudioRenderComp == nullptr && !gRenderInit) return OMX_ErrorNone;
  bool ok = SVXSPCloseComponent(pAudioRenderComp, audioRenderData.cmd, "audio_render",
                                {{0, &pAudioRenderInBufHdr}});
  if (pAudioRenderInBuf != nullptr) OMX_OSAL_Free(pAudioRenderInBuf);
  pAudioRenderInBuf = nullptr;
  SVXSPDestroyEvents(
      {&audioRenderData.inputDone, &audioRenderData.outputDone, &audioRenderData.cmd});
  if (pAudioRenderComp != nullptr && OMX_FreeHandle(pAudioRenderComp) != OMX_ErrorNone) ok = false;
  pAudioRenderComp = nullptr;
  if (gRenderInit) OMX_Deinit();
  gRenderInit = false;
  return ok ? OMX_ErrorNone : OMX_ErrorUndefined;
}

OMX_ERRORTYPE AudioRender_Open(SP_AUDIO_RENDER_TYPE_T type, OMX_U32 samplingrate, OMX_U32 channels,
                               OMX_U32 bitrate) {
  if (pAudioRenderComp != nullptr || gRenderInit) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: renderer already exists\n");
    return OMX_ErrorUndefined;
  }
  if (type != AUDIORENDERTYPE_AMR_NB && type != AUDIORENDERTYPE_AMR_WB &&
      type != AUDIORENDERTYPE_PCM) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: UnSupported Format\n");
    return OMX_ErrorUndefined;
  }
  OMX_Init();
  gRenderInit = true;
  if (!SVXSPCreateEvents({&audioRenderData.inputDone, &audioRenderData.cmd}))
    return OMX_ErrorUndefined;
  OMX_ERRORTYPE err = OMX_GetHandle(&pAudioRenderComp, const_cast<char*>("OMX.zoze.audio_renderer"),
                                    &audioRenderData, &kAudioCallbacks);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: OMX_GetHandle() failed (0x%x)\n", (unsigned)err);
    pAudioRenderComp = nullptr;
    return OMX_ErrorUndefined;
  }
  if (type == AUDIORENDERTYPE_PCM) {
    err = SetPortEncoding(pAudioRenderComp, 0, OMX_AUDIO_CodingPCM);
    if (err == OMX_ErrorNone) {
      OMX_AUDIO_PARAM_PCMMODETYPE pcm;
      SVXSPInitStruct(&pcm);
      pcm.nPortIndex = 0;
      pcm.nChannels = channels;
      pcm.nSamplingRate = samplingrate;
      err = OMX_SetParameter(pAudioRenderComp, OMX_IndexParamAudioPcm, &pcm);
    }
  } else {
    err = SetPortEncoding(pAudioRenderComp, 0, OMX_AUDIO_CodingAMR);
    if (err == OMX_ErrorNone) {
      OMX_AUDIO_PARAM_AMRTYPE amr;
      SVXSPInitStruct(&amr);
      amr.nPortIndex = 0;
      amr.nChannels = 1;
      amr.nBitRate = bitrate;
      amr.eAMRBandMode = BandMode(type, bitrate);
      err = OMX_SetParameter(pAudioRenderComp, OMX_IndexParamAudioAmr, &amr);
    }
  }
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: OMX_SetParameter() failed (0x%x)\n",
                   (unsigned)err);
    return err;
  }
  if (SVXSPSetState(pAudioRenderComp, OMX_StateIdle) != OMX_ErrorNone) return OMX_ErrorUndefined;
  pAudioRenderInBuf = static_cast<OMX_U8*>(OMX_OSAL_Malloc(nAudioRenderInBufSize));
  if (pAudioRenderInBuf == nullptr ||
      OMX_UseBuffer(pAudioRenderComp, &pAudioRenderInBufHdr, 0, nullptr, nAudioRenderInBufSize,
                    pAudioRenderInBuf) != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: cannot allocate input buffer\n");
    return OMX_ErrorUndefined;
  }
  SVXSPWait(audioRenderData.cmd);
  if (SVXSPSetState(pAudioRenderComp, OMX_StateExecuting) != OMX_ErrorNone)
    return OMX_ErrorUndefined;
  SVXSPWait(audioRenderData.cmd);
  return OMX_ErrorNone;
}

}  // namespace

// ---- Audio decoder ----------------------------------------------------------------------------

OMX_ERRORTYPE SVXSP_AudioDecode_Open(SP_AUDIO_DECODER_TYPE_T type, const uint8_t* header,
                                     uint32_t length) {
  if (gAudioDecInit) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: decoder already exists\n");
    return OMX_ErrorUndefined;
  }
  if (header != nullptr && length > nAudioDecInBufSize) return OMX_ErrorBadParameter;
  OMX_ERRORTYPE err = OpenDecoder(type);
  if (err != OMX_ErrorNone) return err;
  if (header != nullptr && length > 0) {
    audioHeaderNum.bytes = static_cast<OMX_U8*>(OMX_OSAL_Malloc(length));
    if (audioHeaderNum.bytes == nullptr) return OMX_ErrorInsufficientResources;
    std::memcpy(audioHeaderNum.bytes, header, length);
    audioHeaderNum.length = length;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXSP_AudioDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed,
                                      uint8_t* output, uint32_t* outputLength) {
  if (pAudioDecInBufHdr == nullptr || pAudioDecOutBufHdr == nullptr) return OMX_ErrorInvalidState;
  if ((data == nullptr && length > 0) || output == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 header = audioHeaderNum.length;
  OMX_U32 need = header + length;
  if (header > 0) need = ExtraDataOffset(pAudioDecInBuf, need) + sizeof(OMX_OTHER_EXTRADATATYPE);
  if (need > nAudioDecInBufSize) return OMX_ErrorBadParameter;

  OMX_BUFFERHEADERTYPE* in = pAudioDecInBufHdr;
  if (header > 0) std::memcpy(pAudioDecInBuf, audioHeaderNum.bytes, header);
  if (length > 0) std::memcpy(pAudioDecInBuf + header, data, length);
  in->nFilledLen = header + length;
  in->nOffset = 0;
  in->nFlags &= ~OMX_BUFFERFLAG_EXTRADATA;
  if (header > 0) {
    auto* x = reinterpret_cast<OMX_OTHER_EXTRADATATYPE*>(
        pAudioDecInBuf + ExtraDataOffset(pAudioDecInBuf, header + length));
    SVXSPInitStruct(x);
    x->nPortIndex = 0;
    x->eType = OMX_ExtraDataCodecHeader;
    x->nDataSize = header;
    in->nFlags |= OMX_BUFFERFLAG_EXTRADATA;
    ForgetHeader();
  }
  pAudioDecOutBufHdr->nFilledLen = 0;
  pAudioDecOutBufHdr->nOffset = 0;
  pAudioDecOutBufHdr->nFlags = 0;
  OMX_ERRORTYPE err = OMX_EmptyThisBuffer(pAudioDecComp, in);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: OMX_EmptyThisBuffer() failed (0x%x)\n",
                   (unsigned)err);
    return OMX_ErrorUndefined;
  }
  err = OMX_FillThisBuffer(pAudioDecComp, pAudioDecOutBufHdr);
  if (err != OMX_ErrorNone) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: OMX_FillThisBuffer() failed (0x%x)\n",
                   (unsigned)err);
    SVXSPWait(audioDecData.inputDone);  // the input still comes back
    return OMX_ErrorUndefined;
  }
  SVXSPWait(audioDecData.inputDone);
  SVXSPWait(audioDecData.outputDone);
  if (pAudioDecOutBufHdr->nFlags & OMX_BUFFERFLAG_DATACORRUPT) {
    if (consumed != nullptr) *consumed = length;
    if (outputLength != nullptr) *outputLength = 0;
    return OMX_ErrorStreamCorrupt;
  }
  // The decoder's offset counts the header sent in front; the caller's
  // data begins after it.
  const OMX_U32 used = in->nOffset > header ? in->nOffset - header : 0;
  if (consumed != nullptr) *consumed = used < length ? used : length;
  const OMX_U32 n = pAudioDecOutBufHdr->nFilledLen;
  std::memcpy(output, pAudioDecOutBuf + pAudioDecOutBufHdr->nOffset, n);
  if (outputLength != nullptr) *outputLength = n;
  audioFrameDecoded = OMX_TRUE;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXSP_AudioDecode_Get_Params(SP_AUDIO_DECODER_PARAM_T* param) {
  if (param == nullptr) return OMX_ErrorBadParameter;
  if (!audioFrameDecoded || pAudioDecComp == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_decoder: Audio Frame not yet decoded\n");
    return OMX_ErrorUndefined;
  }
  OMX_AUDIO_PARAM_PCMMODETYPE pcm;
  SVXSPInitStruct(&pcm);
  pcm.nPortIndex = 1;
  OMX_ERRORTYPE err = OMX_GetParameter(pAudioDecComp, OMX_IndexParamAudioPcm, &pcm);
  if (err != OMX_ErrorNone) return err;
  param->samplingrate = pcm.nSamplingRate;
  param->channels = pcm.nChannels;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXSP_AudioDecode_Close() {
  if (!gAudioDecInit) return OMX_ErrorUndefined;
  bool ok = SVXSPCloseComponent(pAudioDecComp, audioDecData.cmd, "audio_decoder",
                                {{0, &pAudioDecInBufHdr}, {1, &pAudioDecOutBufHdr}});
  for (OMX_U8** m : {&pAudioDecInBuf, &pAudioDecOutBuf}) {
    if (*m != nullptr) OMX_OSAL_Free(*m);
    *m = nullptr;
  }
  SVXSPDestroyEvents({&audioDecData.inputDone, &audioDecData.outputDone, &audioDecData.cmd});
  if (pAudioDecComp != nullptr && OMX_FreeHandle(pAudioDecComp) != OMX_ErrorNone) ok = false;
  pAudioDecComp = nullptr;
  ForgetHeader();
  audioFrameDecoded = OMX_FALSE;
  OMX_Deinit();
  gAudioDecInit = false;
  return ok ? OMX_ErrorNone : OMX_ErrorUndefined;
}

// ---- Audio renderer ---------------------------------------------------------------------------

OMX_ERRORTYPE SVXSP_AudioRender_Open(SP_AUDIO_RENDER_TYPE_T type,
                                     const SP_AUDIO_RENDER_PARAM_T* param) {
  if (param == nullptr) return OMX_ErrorBadParameter;
  OMX_ERRORTYPE err = AudioRender_Open(type, param->samplingrate, param->channels, param->bitrate);
  if (err != OMX_ErrorNone) return err;
  if (PauseData != nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: PauseData not cleared \n");
    return OMX_ErrorUndefined;
  }
  PauseData = static_cast<PauseRecord*>(OMX_OSAL_Malloc(sizeof(PauseRecord)));
  if (PauseData == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "audio_render: Unable to allocate Pause Data!\n");
    return OMX_ErrorDynamicResourcesUnavailable;
  }
  *PauseData = {type, param->samplingrate, param->channels, param->bitrate};
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXSP_AudioRender_Frame(const uint8_t* data, uint32_t length, uint8_t eos) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "audio_render: frame of %u bytes, eos %d\n", (unsigned)length,
                 (int)eos);
  if (pAudioRenderInBufHdr == nullptr) return OMX_ErrorNone;
  if ((data == nullptr && length > 0) || length > nAudioRenderInBufSize)
    return OMX_ErrorBadParameter;
  if (length > 0) std::memcpy(pAudioRenderInBuf, data, length);
  pAudioRenderInBufHdr->nOffset = 0;
  pAudioRenderInBufHdr->nFilledLen = length;
  pAudioRenderInBufHdr->nFlags = 0;
  OMX_ERRORTYPE err = OMX_EmptyThisBuffer(pAudioRenderComp, pAudioRenderInBufHdr);
  if (err != OMX_ErrorNone) return err;
  SVXSPWait(audioRenderData.inputDone);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXSP_AudioRender_Pause() { return AudioRender_Close(); }

OMX_ERRORTYPE SVXSP_AudioRender_Resume() {
  if (PauseData == nullptr) return OMX_ErrorUndefined;
  return AudioRender_Open(PauseData->type, PauseData->samplingrate, PauseData->channels,
                          PauseData->bitrate);
}

OMX_ERRORTYPE SVXSP_AudioRender_Close() {
  if (PauseData != nullptr) OMX_OSAL_Free(PauseData);
  PauseData = nullptr;
  return AudioRender_Close();
}

OMX_ERRORTYPE SVXSP_AudioRender_Timestamp(uint32_t* ms) {
  if (pAudioRenderComp == nullptr) return OMX_ErrorUndefined;
  if (ms == nullptr) return OMX_ErrorBadParameter;
  OMX_TIME_CONFIG_TIMESTAMPTYPE ts;
  SVXSPInitStruct(&ts);
  ts.nPortIndex = 0;
  OMX_ERRORTYPE err =
      OMX_GetConfig(pAudioRenderComp, OMX_IndexConfigTimeCurrentAudioReference, &ts);
  if (err != OMX_ErrorNone) return err;
  *ms = uint32_t(ts.nTimestamp / 1000);
  return OMX_ErrorNone;
}
