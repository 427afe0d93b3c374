// The audio file readers (SVXAudioReader.h): the family table, the
// shared create and destroy, the parameters, and the demuxer hooks.
#include "SVXAudioReader.h"

#include <cstring>

#include "OMX_OSAL.h"
#include "svx_aachandler.h"
#include "svx_amrhandler.h"
#include "svx_mp3handler.h"
#include "svx_wavhandler.h"

// One reader kind: its handler, what it accepts and how it reports.
struct SVXAudioReaderFamily {
  const char* name;
  const char* mime;
  OMX_FM_INDEX fileKind;
  OMX_ERRORTYPE emptyPathError;  // of the file-property query
  const char* emptyPathTrace;    // of the format detection
  OMX_S32 (*selectplay)(const char*, OMX_U32*, stream_info_t***);
  OMX_S32 (*getframe)(frame_info_t*);
  OMX_S32 (*seek)(OMX_U32);
  OMX_S32 (*close)();
  OMX_S32(*support)
  (OMX_U32*, SVX_MP_AUDIO_CONTENT_SUPPORT_INFO*, SVX_MP_VIDEO_CONTENT_SUPPORT_INFO*);
  // The encoding a stream subtype gets, OMX_AUDIO_CodingUnused when refused.
  OMX_AUDIO_CODINGTYPE (*encoding)(OMX_U32 subtype);
  // Whether the stream's configuration bytes go in front of the first frame.
  bool (*sendsConfig)(OMX_U32 subtype);
  // Fills the kind's property record from the open handler and its first stream.
  void (*properties)(const char* path, OMX_FILE_PROPERTYTYPE* props, const stream_info_t* s,
                     OMX_U32 streams);
};

namespace {

SVXAudioReaderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXAudioReaderPrivate*>(SVXRootPriv(h));
}
SVXReaderPort* RPort(SVXAudioReaderPrivate* p, OMX_U32 i) {
  return static_cast<SVXReaderPort*>(p->pPorts[i]);
}

OMX_AUDIO_CODINGTYPE Mp3Encoding(OMX_U32 s) {
  return s == SVX_CODE_MP3 ? OMX_AUDIO_CodingMP3 : OMX_AUDIO_CodingUnused;
}
OMX_AUDIO_CODINGTYPE AacEncoding(OMX_U32 s) {
  return s == SVX_CODE_AAC ? OMX_AUDIO_CodingAAC : OMX_AUDIO_CodingUnused;
}
OMX_AUDIO_CODINGTYPE AmrEncoding(OMX_U32 s) {
  return s == SVX_CODE_AMR || s == SVX_CODE_AMRW ? OMX_AUDIO_CodingAMR : OMX_AUDIO_CodingUnused;
}
OMX_AUDIO_CODINGTYPE WavEncoding(OMX_U32 s) {
  return s == SVX_CODE_PCM    ? OMX_AUDIO_CodingPCM
         : s == SVX_CODE_ADPC ? OMX_AUDIO_CodingADPCM
                              : OMX_AUDIO_CodingUnused;
}
bool StreamConfig(OMX_U32) { return true; }
bool NeverConfig(OMX_U32) { return false; }
bool WavSendsConfig(OMX_U32 s) { return s == SVX_CODE_ADPC; }

void Mp3Properties(const char* path, OMX_FILE_PROPERTYTYPE* props, const stream_info_t* s,
                   OMX_U32) {
  OMX_U32 flags = 0;
  OMX_FM_MP3_PROPS* m = &props->props.mp3Props;
  svx_mp3handler_getinfo(path, m, &flags);
  if (s != nullptr && s->type == SVX_STREAM_AUDIO) {
    m->audio_bitrate = s->bitrate;
    m->audio_samplerate = s->rate_or_height;
    m->audio_channels = s->channels_or_width;
  }
  props->content_support_flag = svx_mp2omx_content_support_flag(flags);
}

// The fields the audio-only property records share.
template <typename Props>
void AudioFields(Props* a, OMX_U32 duration, OMX_U32 streams, const stream_info_t* s,
                 OMX_FM_AUDIOTYPE_t type) {
  a->duration = duration;
  a->num_streams = streams;
  if (s != nullptr && s->type == SVX_STREAM_AUDIO) {
    a->is_audio_on = 1;
    a->audio_type = type;
    a->audio_bitrate = s->bitrate;
    a->audio_samplerate = s->rate_or_height;
    a->audio_channels = (OMX_U8)s->channels_or_width;
  }
}

void AacProperties(const char*, OMX_FILE_PROPERTYTYPE* props, const stream_info_t* s,
                   OMX_U32 streams) {
  svx_aac_info_t info = {};
  svx_aachandler_getinfo(&info);
  bool aac = s != nullptr && s->subtype == SVX_CODE_AAC;
  AudioFields(&props->props.aacProps, info.duration, streams, s, aac ? AAC : UNKN_ATYPE);
  props->content_support_flag = svx_mp2omx_content_support_flag(info.flags);
}

void AmrProperties(const char*, OMX_FILE_PROPERTYTYPE* props, const stream_info_t* s,
                   OMX_U32 streams) {
  svx_amr_info_t info = {};
  svx_amrhandler_getinfo(&info);
  bool amr = s != nullptr && (s->subtype == SVX_CODE_AMR || s->subtype == SVX_CODE_AMRW);
  AudioFields(&props->props.amrProps, info.duration, streams, s, amr ? AMR : UNKN_ATYPE);
  props->content_support_flag = svx_mp2omx_content_support_flag(info.flags);
}

void WavProperties(const char*, OMX_FILE_PROPERTYTYPE* props, const stream_info_t* s,
                   OMX_U32 streams) {
  svx_wav_info_t info = {};
  svx_wavhandler_getinfo(&info);
  // Numbers of the OpenMAX coding list: 2 PCM, 3 ADPCM.
  OMX_FM_AUDIOTYPE_t type = UNKN_ATYPE;
  if (s != nullptr && s->subtype == SVX_CODE_PCM) type = (OMX_FM_AUDIOTYPE_t)2;
  if (s != nullptr && s->subtype == SVX_CODE_ADPC) type = (OMX_FM_AUDIOTYPE_t)3;
  AudioFields(&props->props.wavProps, info.duration, streams, s, type);
  props->content_support_flag = svx_mp2omx_content_support_flag(info.flags);
}

OMX_S32 Mp3Close() { return svx_mp3handler_close(); }
OMX_S32 AacClose() { return svx_aachandler_close(); }
OMX_S32 AmrClose() { return svx_amrhandler_close(); }
OMX_S32 WavClose() { return svx_wavhandler_close(); }

const SVXAudioReaderFamily kMp3Family = {
    "MP3",
    "MP3",
    OMX_MP3_FILE,
    OMX_ErrorBadParameter,
    "*** can't find the file      !!!!!!\r\n",
    svx_mp3handler_selectplay,
    svx_mp3handler_getframe,
    svx_mp3handler_seek,
    Mp3Close,
    svx_mp3handler_getcontentsupportinfo,
    Mp3Encoding,
    StreamConfig,
    Mp3Properties,
};
const SVXAudioReaderFamily kAacFamily = {
    "AAC",
    "AAC",
    OMX_AAC_FILE,
    OMX_ErrorFormatNotDetected,
    "***can't find the file !!!!!!\r\n",
    svx_aachandler_selectplay,
    svx_aachandler_getframe,
    svx_aachandler_seek,
    AacClose,
    svx_aachandler_getcontentsupportinfo,
    AacEncoding,
    StreamConfig,
    AacProperties,
};
const SVXAudioReaderFamily kAmrFamily = {
    "AMR",
    "AMR",
    OMX_AMR_FILE,
    OMX_ErrorBadParameter,
    "*** can't find the file      !!!!!!\r\n",
    svx_amrhandler_selectplay,
    svx_amrhandler_getframe,
    svx_amrhandler_seek,
    AmrClose,
    svx_amrhandler_getcontentsupportinfo,
    AmrEncoding,
    NeverConfig,
    AmrProperties,
};
const SVXAudioReaderFamily kWavFamily = {
    "WAV",
    "WAV",
    OMX_WAV_FILE,
    OMX_ErrorFormatNotDetected,
    "*** can't find the file      !!!!!!\r\n",
    svx_wavhandler_selectplay,
    svx_wavhandler_getframe,
    svx_wavhandler_seek,
    WavClose,
    svx_wavhandler_getcontentsupportinfo,
    WavEncoding,
    WavSendsConfig,
    WavProperties,
};

void ResetState(SVXAudioReaderPrivate* p) {
  for (OMX_U32 i = 0; i <= SVX_DEMUX_VIDEO_PORT; ++i) RPort(p, i)->nStreamNumber = -1;
  p->pPorts[SVX_DEMUX_AUDIO_PORT]->sPortDef.nBufferSize = SVX_READER_AUDIO_BUFFER;
  p->pPorts[SVX_DEMUX_VIDEO_PORT]->sPortDef.nBufferSize = SVX_READER_VIDEO_BUFFER;
  p->nConfigLen = 0;
  p->pConfig = nullptr;
  p->bSeekPending = 0;
  p->bSeekable = p->pFamily != &kAacFamily;
}

OMX_ERRORTYPE Create(OMX_HANDLETYPE h, const SVXAudioReaderFamily* family,
                     OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE)) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  SVXAudioReaderPrivate* p =
      static_cast<SVXAudioReaderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXAudioReaderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXReaderPort);
  p->pFamily = family;
  OMX_ERRORTYPE err = SVXContainerDemuxerCreate(h);
  if (err != OMX_ErrorNone) {
    comp->ComponentDeInit = destroy;
    return err;
  }
  ResetState(p);
  p->pBaseGetParameter = comp->GetParameter;
  p->pBaseSetParameter = comp->SetParameter;
  comp->GetParameter = SVXAudioReaderGetParameter;
  comp->SetParameter = SVXAudioReaderSetParameter;
  comp->ComponentDeInit = destroy;
  p->pContentSupportInfo = SVXAudioReaderContentSupportInfo;
  p->pSeekTimePos = SVXAudioReaderSeekTimePos;
  p->pDetectFormat = SVXAudioReaderDetectFormat;
  p->pClose = SVXAudioReaderClose;
  p->pGetNextFrame = SVXAudioReaderGetNextFrame;
  p->pFillThisBuffer = SVXAudioReaderFillThisBuffer;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE Destroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXAudioReaderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  p->pFamily->close();
  if (p->pPorts != nullptr) SVXContainerDemuxerDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

const char* UriPath(SVXAudioReaderPrivate* p) {
  return SVXReaderPathFromUri(reinterpret_cast<const char*>(p->sContentURI.contentURI));
}

OMX_ERRORTYPE FileProperty(OMX_HANDLETYPE h, OMX_FILE_PROPERTYTYPE* props) {
  SVXAudioReaderPrivate* p = Priv(h);
  const SVXAudioReaderFamily* f = p->pFamily;
  props->propertyIndex = f->fileKind;
  const char* path = UriPath(p);
  if (path[0] == 0) return f->emptyPathError;
  OMX_U32 count = 0;
  stream_info_t** table = nullptr;
  if (f->selectplay(path, &count, &table) != 0) {
    OMX_U32 flags = 0;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a;
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v;
    f->support(&flags, &a, &v);
    props->content_support_flag = svx_mp2omx_content_support_flag(flags);
    f->close();
    return OMX_ErrorBadParameter;
  }
  f->properties(path, props, count > 0 ? table[0] : nullptr, count);
  if (f == &kAacFamily) p->bSeekable = svx_aachandler_format() == SVX_AAC_FORMAT_ADTS;
  f->close();
  return OMX_ErrorNone;
}

}  // namespace

const char* SVXReaderPathFromUri(const char* uri) {
  if (uri == nullptr) return "";
  // The path keeps its leading "/": the file system opens only absolute
  // paths, and what follows the scheme is one from the root.
  if (std::strstr(uri, "file://localhost/") != nullptr) return uri + 16;
  if (std::strstr(uri, "file:///") != nullptr) return uri + 7;
  return uri;
}

OMX_ERRORTYPE SVXReaderSetActiveStream(SVXContainerDemuxerPrivate* p, const OMX_PARAM_U32TYPE* u) {
  if (u->nPortIndex > SVX_DEMUX_VIDEO_PORT) return OMX_ErrorBadPortIndex;
  if (p->state_ != OMX_StateLoaded && p->pPorts[u->nPortIndex]->sPortDef.bEnabled)
    return OMX_ErrorIncorrectStateOperation;
  return u->nU32 == 0 ? OMX_ErrorNone : OMX_ErrorBadParameter;
}

OMX_AUDIO_AMRBANDMODETYPE SVXReaderAmrBandMode(OMX_U32 bitRate) {
  static const OMX_U32 kRates[] = {4750, 5150,  5900,  6700,  7400,  7950,  10200, 12200, 6600,
                                   8850, 12650, 14250, 15850, 18250, 19850, 23050, 23850};
  for (OMX_U32 i = 0; i < sizeof kRates / sizeof kRates[0]; ++i)
    if (kRates[i] == bitRate) return (OMX_AUDIO_AMRBANDMODETYPE)(i + 1);
  return (OMX_AUDIO_AMRBANDMODETYPE)0;
}

// ---- The four kinds ---------------------------------------------------------------------------

OMX_ERRORTYPE SVXMP3ReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kMp3Family, SVXMP3ReaderDestroy);
}
OMX_ERRORTYPE SVXAACReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kAacFamily, SVXAACReaderDestroy);
}
OMX_ERRORTYPE SVXAMRReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kAmrFamily, SVXAMRReaderDestroy);
}
OMX_ERRORTYPE SVXWAVReaderCreate(OMX_HANDLETYPE h) {
  return Create(h, &kWavFamily, SVXWAVReaderDestroy);
}
OMX_ERRORTYPE SVXMP3ReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXAACReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXAMRReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }
OMX_ERRORTYPE SVXWAVReaderDestroy(OMX_HANDLETYPE h) { return Destroy(h); }

OMX_ERRORTYPE SVXMP3ReaderPrivateInit(OMX_HANDLETYPE h) {
  ResetState(Priv(h));
  return OMX_ErrorNone;
}
OMX_ERRORTYPE SVXAACReaderPrivateInit(OMX_HANDLETYPE h) { return SVXMP3ReaderPrivateInit(h); }
OMX_ERRORTYPE SVXAMRReaderPrivateInit(OMX_HANDLETYPE h) { return SVXMP3ReaderPrivateInit(h); }
OMX_ERRORTYPE SVXWAVReaderPrivateInit(OMX_HANDLETYPE h) { return SVXMP3ReaderPrivateInit(h); }
OMX_ERRORTYPE SVXMP3ReaderPrivateDeinit(OMX_HANDLETYPE h) { return SVXAudioReaderClose(h); }
OMX_ERRORTYPE SVXAACReaderPrivateDeinit(OMX_HANDLETYPE h) { return SVXAudioReaderClose(h); }
OMX_ERRORTYPE SVXAMRReaderPrivateDeinit(OMX_HANDLETYPE h) { return SVXAudioReaderClose(h); }
OMX_ERRORTYPE SVXWAVReaderPrivateDeinit(OMX_HANDLETYPE h) { return SVXAudioReaderClose(h); }

// ---- Parameters
// ----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioReaderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioReaderPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  const SVXAudioReaderFamily* f = p->pFamily;
  switch ((OMX_U32)nIndex) {
    case OMX_IndexGetFileProperty:
      return FileProperty(h, static_cast<OMX_FILE_PROPERTYTYPE*>(v));
    case OMX_IndexParamSeekable:
      static_cast<OMX_PARAM_SEEKABLETYPEZV*>(v)->bSeekable = p->bSeekable ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAmr:
      if (f != &kAmrFamily) break;
      if (static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v)->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      std::memcpy(v, &p->sAmr, sizeof p->sAmr);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioPcm:
      if (f != &kWavFamily) break;
      if (static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v)->nPortIndex != 0)
        return OMX_ErrorBadPortIndex;
      std::memcpy(v, &p->sPcm, sizeof p->sPcm);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAdpcm:
      if (f != &kWavFamily) break;
      if (static_cast<OMX_AUDIO_PARAM_ADPCMTYPE*>(v)->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      std::memcpy(v, &p->sAdpcm, sizeof p->sAdpcm);
      return OMX_ErrorNone;
    default:
      break;
  }
  return p->pBaseGetParameter(h, nIndex, v);
}

OMX_ERRORTYPE SVXAudioReaderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioReaderPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  if (nIndex == OMX_IndexParamActiveStream)
    return SVXReaderSetActiveStream(p, static_cast<OMX_PARAM_U32TYPE*>(v));
  return p->pBaseSetParameter(h, nIndex, v);
}

// ---- Hooks
// --------------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioReaderContentSupportInfo(OMX_HANDLETYPE h, OMX_U32* pFlag,
                                               OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio,
                                               OMX_VIDEO_CONTENT_SUPPORT_INFO* pVideo) {
  SVXAudioReaderPrivate* p = Priv(h);
  OMX_U32 flags = 0;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO a = {};
  SVX_MP_VIDEO_CONTENT_SUPPORT_INFO v = {};
  if (pFlag == nullptr || pAudio == nullptr || p->pFamily->support(&flags, &a, &v) != 0 ||
      svx_mp2omx_audio_content_support(&a, pAudio) != 0)
    return OMX_ErrorBadParameter;
  *pFlag = svx_mp2omx_content_support_flag(flags);
  if (pVideo != nullptr) *pVideo = {};
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioReaderSeekTimePos(OMX_HANDLETYPE h, OMX_TIME_CONFIG_TIMESTAMPTYPE* pos) {
  SVXAudioReaderPrivate* p = Priv(h);
  if (pos == nullptr || pos->nTimestamp < 0) return OMX_ErrorBadParameter;
  if (p->pFamily->seek((OMX_U32)(pos->nTimestamp / 1000)) != 0) return OMX_ErrorBadParameter;
  p->bSeekPending = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioReaderDetectFormat(OMX_HANDLETYPE h) {
  SVXAudioReaderPrivate* p = Priv(h);
  const SVXAudioReaderFamily* f = p->pFamily;
  const char* path = UriPath(p);
  if (path[0] == 0) {
    OMX_OSAL_Trace(16, "%s", f->emptyPathTrace);
    return OMX_ErrorFormatNotDetected;
  }
  OMX_U32 count = 0;
  stream_info_t** table = nullptr;
  if (f->selectplay(path, &count, &table) != 0 || count == 0) {
    if (f == &kMp3Family) OMX_OSAL_Trace(16, "*** selectplay fail !!!!!!\r\n");
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorFormatNotDetected, 0, nullptr);
    return OMX_ErrorFormatNotDetected;
  }
  if (f == &kAacFamily) {
    svx_aac_info_t info = {};
    svx_aachandler_getinfo(&info);
    p->bSeekable = (info.property_flags & SVX_AAC_PROPERTY_SEEKABLE) != 0;
  }
  SVXReaderPort* port = RPort(p, SVX_DEMUX_AUDIO_PORT);
  bool autoDetect = false, assigned = false;
  for (OMX_U32 i = 0; i < count; ++i) {
    const stream_info_t* s = table[i];
    OMX_OSAL_Trace(0, "*** type = 0x%x\r\n", s->type);
    OMX_OSAL_Trace(0, "*** subtype = 0x%x\r\n", s->subtype);
    if (s->type != SVX_STREAM_AUDIO || port->nStreamNumber >= 0) continue;
    autoDetect = port->eEncoding == OMX_AUDIO_CodingAutoDetect ||
                 port->sPortDef.format.audio.eEncoding == OMX_AUDIO_CodingAutoDetect;
    port->nNumAvailableStreams = 1;
    port->nStreamNumber = (OMX_S32)i;
    port->sPortDef.format.audio.bFlagErrorConcealment = OMX_FALSE;
    assigned = true;
    OMX_AUDIO_CODINGTYPE enc = f->encoding(s->subtype);
    if (enc == OMX_AUDIO_CodingUnused) continue;
    port->sPortDef.format.audio.cMIMEType = const_cast<char*>(f->mime);
    port->sPortDef.format.audio.eEncoding = enc;
    port->eEncoding = enc;
    if (f->sendsConfig(s->subtype) && s->config_len > 0) {
      p->nConfigLen = s->config_len;
      p->pConfig = s->config;
    }
    if (f == &kAmrFamily) {
      p->sAmr = {sizeof p->sAmr,
                 {},
                 0,
                 s->channels_or_width,
                 s->bitrate,
                 SVXReaderAmrBandMode(s->bitrate),
                 OMX_AUDIO_AMRDTXModeOff,
                 OMX_AUDIO_AMRFrameFormatConformance};
    }
    if (f == &kWavFamily && enc == OMX_AUDIO_CodingPCM) {
      p->sPcm = {};
      p->sPcm.nSize = sizeof p->sPcm;
      p->sPcm.nChannels = s->channels_or_width;
      p->sPcm.nSamplingRate = s->rate_or_height;
      p->sPcm.nBitPerSample = 16;
    }
    if (f == &kWavFamily && enc == OMX_AUDIO_CodingADPCM)
      p->sAdpcm = {sizeof p->sAdpcm, {}, 0, s->channels_or_width, 4, s->rate_or_height};
  }
  if (!assigned) {
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorFormatNotDetected, 0, nullptr);
    return OMX_ErrorFormatNotDetected;
  }
  SVXRootSendEvent(h, OMX_EventPortFormatDetected, 0, 0, nullptr);
  if (autoDetect) SVXRootSendEvent(h, OMX_EventPortSettingsChanged, 0, 0, nullptr);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioReaderClose(OMX_HANDLETYPE h) {
  SVXAudioReaderPrivate* p = Priv(h);
  p->pFamily->close();
  for (OMX_U32 i = 0; i <= SVX_DEMUX_VIDEO_PORT; ++i) RPort(p, i)->nStreamNumber = -1;
  p->nConfigLen = 0;
  p->pConfig = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioReaderGetNextFrame(OMX_HANDLETYPE h) {
  SVXAudioReaderPrivate* p = Priv(h);
  p->bSeekPending = 0;
  if (p->pFamily->getframe(&p->sFrame) != 0) return OMX_ErrorStreamCorrupt;
  p->bEndOfStream = p->sFrame.end_of_stream;
  p->pFrame = &p->sFrame;
  for (OMX_U32 i = 0; i <= SVX_DEMUX_VIDEO_PORT; ++i) {
    if (RPort(p, i)->nStreamNumber == (OMX_S32)p->sFrame.stream_id) {
      p->nFramePortIndex = i;
      return OMX_ErrorNone;
    }
  }
  return OMX_ErrorStreamCorrupt;
}

OMX_ERRORTYPE SVXAudioReaderFillThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* b) {
  SVXAudioReaderPrivate* p = Priv(h);
  frame_info_t* fr = &p->sFrame;
  OMX_U32 config = p->nConfigLen;
  // A frame goes whole or not at all.
  if ((OMX_U64)config + fr->num_bytes > b->nAllocLen) return OMX_ErrorOverflow;
  if (config > 0) std::memcpy(b->pBuffer, p->pConfig, config);
  if (fr->num_bytes > 0) std::memcpy(b->pBuffer + config, fr->data, fr->num_bytes);
  b->nOffset = 0;
  b->nFilledLen = config + fr->num_bytes;
  b->nTimeStamp = (OMX_TICKS)fr->time_ms * 1000;
  b->nFlags = OMX_BUFFERFLAG_ENDOFFRAME;
  if (fr->end_of_stream) b->nFlags |= OMX_BUFFERFLAG_EOS;
  if (fr->key_frame) b->nFlags |= OMX_BUFFERFLAG_SYNCFRAME;
  if (config > 0) {
    p->pFillExtraData(b, OMX_ExtraDataCodecHeader, config, nullptr);
    p->nConfigLen = 0;
  }
  fr->num_bytes = 0;
  return OMX_ErrorNone;
}
