// The audio encoder (SVXAudioEncoder.h): the format tables, the encoder
// modules behind their tables and the per-buffer pass-through or encoding.
//
// Relies on the filter base and the codec modules.
#include "SVXAudioEncoder.h"

#include <cstring>

namespace {

const OMX_AUDIO_CODINGTYPE kInput[SVX_AENC_INPUT_FORMATS] = {OMX_AUDIO_CodingPCM,
                                                             OMX_AUDIO_CodingAMR};
const OMX_AUDIO_CODINGTYPE kOutput[SVX_AENC_OUTPUT_FORMATS] = {
    OMX_AUDIO_CodingAMR, OMX_AUDIO_CodingAAC, OMX_AUDIO_CodingPCM};

SVXAudioEncoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXAudioEncoderPrivate*>(SVXRootPriv(h));
}

char* Mime(const char* text) { return const_cast<char*>(text); }

const char* MimeOf(OMX_AUDIO_CODINGTYPE e) {
  return e == OMX_AUDIO_CodingAMR ? "AMR" : e == OMX_AUDIO_CodingAAC ? "AAC" : "PCM";
}

void CloseEncoder(SVXAudioEncoderPrivate* p) {
  if (p->pEncoder != nullptr) {
    codec_status_t st = CODEC_SUCCESS;
    if (p->hEncoder != nullptr) p->pEncoder->close(p->hEncoder, &st);
    p->pEncoder->module_close();
  }
  p->pEncoder = nullptr;
  p->hEncoder = nullptr;
}

// Loads and opens a module; false when it is missing or refuses.
bool OpenEncoder(SVXAudioEncoderPrivate* p, const audio_enc_func_table_t* table, int rate,
                 int channels, int bitRate, int pcmSource = 0, int encodingType = 0) {
  CloseEncoder(p);
  if (table == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [AudioEncoder] no encoder module\r\n");
    return false;
  }
  table->module_open();
  codec_status_t st = CODEC_SUCCESS;
  void* handle = table->open(rate, channels, bitRate, pcmSource, encodingType, &st);
  if (handle == nullptr || st != CODEC_SUCCESS) {
    if (handle != nullptr) table->close(handle, &st);
    table->module_close();
    return false;
  }
  p->pEncoder = table;
  p->hEncoder = handle;
  return true;
}

bool Listed(const OMX_AUDIO_PARAM_PORTFORMATTYPE* table, OMX_U32 n, OMX_AUDIO_CODINGTYPE e) {
  for (OMX_U32 i = 0; i < n; ++i)
    if (table[i].eEncoding == e) return true;
  return false;
}

OMX_AUDIO_CODINGTYPE EncodingOf(SVXAudioEncoderPrivate* p, OMX_U32 port) {
  const SVXRootPort* rec = SVXBasePortAt(p, port);
  return rec != nullptr ? rec->sPortDef.format.audio.eEncoding : OMX_AUDIO_CodingUnused;
}

}  // namespace

OMX_ERRORTYPE SVXAudioEncoderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXAudioEncoderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXAudioEncoderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXFilterCompCreate(h);
  comp->ComponentDeInit = SVXAudioEncoderDestroy;
  if (err != OMX_ErrorNone) return err;
  p->sBaseTable = *comp;
  comp->GetParameter = SVXAudioEncoderGetParameter;
  comp->SetParameter = SVXAudioEncoderSetParameter;
  return SVXAudioEncoderPrivateInit(h);
}

OMX_ERRORTYPE SVXAudioEncoderPrivateInit(OMX_HANDLETYPE h) {
  SVXAudioEncoderPrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_AENC_INPUT_FORMATS; ++i)
    p->sInFormats[i] = {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 0, i, kInput[i]};
  for (OMX_U32 i = 0; i < SVX_AENC_OUTPUT_FORMATS; ++i)
    p->sOutFormats[i] = {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 1, i, kOutput[i]};
  p->sAmr = {sizeof p->sAmr,
             {},
             0,
             1,
             12200,
             OMX_AUDIO_AMRBandModeNB7,
             OMX_AUDIO_AMRDTXModeOff,
             (OMX_AUDIO_AMRFRAMEFORMATTYPE)0};
  p->sAac = {sizeof p->sAac, {}, 1, 1, 8000, 48000, 1, 0};
  p->passThrough = 0;
  p->pBufferProc = SVXAudioEncoderProcessBuffer;
  OMX_PARAM_PORTDEFINITIONTYPE& in = p->pInputPort->sPortDef;
  in.format.audio.cMIMEType = Mime("PCM");
  in.format.audio.eEncoding = OMX_AUDIO_CodingPCM;
  in.nBufferSize = SVX_AENC_INPUT_BUFFER;
  in.nBufferCountActual = 1;
  OMX_PARAM_PORTDEFINITIONTYPE& out = p->pOutputPort->sPortDef;
  out.format.audio.cMIMEType = Mime("AMR");
  out.format.audio.eEncoding = OMX_AUDIO_CodingAMR;
  out.nBufferSize = SVX_AENC_OUTPUT_BUFFER;
  out.nBufferCountActual = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioEncoderPrivateDeInit(OMX_HANDLETYPE h) {
  CloseEncoder(Priv(h));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioEncoderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXAudioEncoderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  SVXAudioEncoderPrivateDeInit(h);
  if (p->pPorts != nullptr) SVXFilterCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioEncoderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioEncoderPrivate* p = Priv(h);
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      p->pPorts[def->nPortIndex]->sPortDef = *def;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      const bool ok = f->nPortIndex == 0
                          ? Listed(p->sInFormats, SVX_AENC_INPUT_FORMATS, f->eEncoding)
                          : Listed(p->sOutFormats, SVX_AENC_OUTPUT_FORMATS, f->eEncoding);
      if (!ok) return OMX_ErrorUnsupportedSetting;
      OMX_AUDIO_PORTDEFINITIONTYPE& a = p->pPorts[f->nPortIndex]->sPortDef.format.audio;
      a.eEncoding = f->eEncoding;
      a.cMIMEType = Mime(MimeOf(f->eEncoding));
      p->passThrough = EncodingOf(p, 0) == EncodingOf(p, 1) ? 1 : 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioAmr:
      // The capture delivers AMR at 12.2 kbit/s whatever mode is asked for.
      OpenEncoder(p, get_amr_enc_func_table(), 8000, 1, 12200);
      p->sAmr = *static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAacEncode: {
      auto* aac = static_cast<OMX_AUDIO_PARAM_AACENCODETYPE*>(v);
      if (!OpenEncoder(p, get_aaclc_enc_func_table(), (int)aac->nSampleRate, (int)aac->nChannels,
                       (int)aac->nBitRate, (int)aac->nPcmSource, (int)aac->nEncodingType))
        return OMX_ErrorBadParameter;
      p->sAac = *aac;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamCompBufferSupplier:
    case OMX_IndexParamAudioPcm:
    case OMX_IndexParamAudioRa:
    case OMX_IndexParamAudioMp3:
    case OMX_IndexParamAudioWma:
      return OMX_ErrorNone;
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXAudioEncoderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioEncoderPrivate* p = Priv(h);
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(v);
      ports->nPorts = 2;
      ports->nStartPortNumber = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      *def = p->pPorts[def->nPortIndex]->sPortDef;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      const OMX_U32 n = f->nPortIndex == 0 ? SVX_AENC_INPUT_FORMATS : SVX_AENC_OUTPUT_FORMATS;
      if (f->nIndex >= n) return OMX_ErrorNoMore;
      f->eEncoding = (f->nPortIndex == 0 ? p->sInFormats : p->sOutFormats)[f->nIndex].eEncoding;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioAmr: {
      auto* amr = static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v);
      if (amr->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      *amr = p->sAmr;
      amr->nPortIndex = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamCompBufferSupplier:
    case OMX_IndexParamAudioPcm:
    case OMX_IndexParamAudioAacEncode:
    case OMX_IndexParamAudioRa:
    case OMX_IndexParamAudioMp3:
    case OMX_IndexParamAudioWma:
      return OMX_ErrorNone;
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXAudioEncoderProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                           OMX_BUFFERHEADERTYPE* out) {
  SVXAudioEncoderPrivate* p = Priv(h);
  OMX_U32 produced = 0;
  if (p->passThrough) {
    produced = in->nFilledLen < out->nAllocLen ? in->nFilledLen : out->nAllocLen;
    if (produced > 0) std::memcpy(out->pBuffer, in->pBuffer + in->nOffset, produced);
  } else if (p->pEncoder != nullptr && in->nFilledLen > 0) {
    codec_status_t st = CODEC_SUCCESS;
    p->pEncoder->property(p->hEncoder, CODEC_PROP_PARAMETER, (int)in->nFilledLen);
    const int n =
        p->pEncoder->frame(p->hEncoder, reinterpret_cast<const OMX_S16*>(in->pBuffer + in->nOffset),
                           out->pBuffer, &st);
    produced = st == CODEC_SUCCESS && n > 0 ? (OMX_U32)n : 0;
    if (produced > out->nAllocLen) produced = 0;
  }
  out->nTimeStamp = in->nTimeStamp;
  SVXRootEmptyBufferDone(h, in);
  out->nOffset = 0;
  out->nFilledLen = produced;
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}
