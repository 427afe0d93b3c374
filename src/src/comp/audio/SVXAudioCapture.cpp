// The audio capturer (SVXAudioCapture.h): its parameters that open the
// recording session, its configurations, the per-buffer read of one chunk
// and the state procedures that pause, resume and close the session.
//
// Relies on the source base, the recording session and the chip kit's sleep.
#include "SVXAudioCapture.h"

#include <cstring>

#include "OMX_IVCommon.h"
#include "SVXAudioRecordSession.h"
#include "chipkit/ChipKit.h"

namespace {

// The position in this table is the nIndex a client enumerates with: 0 PCM, 1 AMR, 2 MP3.
// KnownEncoding accepts exactly these, so a new format also needs SVX_ACAP_FORMATS raised and a
// MIME text in SetParameter.
const OMX_AUDIO_CODINGTYPE kEncodings[SVX_ACAP_FORMATS] = {OMX_AUDIO_CodingPCM, OMX_AUDIO_CodingAMR,
                                                           OMX_AUDIO_CodingMP3};

SVXAudioCapturePrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXAudioCapturePrivate*>(SVXRootPriv(h));
}

// The port definition wants a plain char pointer. The text stays a string literal, so nobody may
// write to it or free it through that field.
char* Mime(const char* text) { return const_cast<char*>(text); }

// Does nothing when no session is open, so each path that ends recording can call it without
// checking. Clearing started makes the next session's first buffer start it again and take a new
// start time; capturing is left as it was.
void CloseSession(SVXAudioCapturePrivate* p) {
  if (!p->sessionOpen) return;
  svx_audio_recordclose();
  p->sessionOpen = 0;
  p->started = 0;
}

// Opens the session of a tag (an open one closed first); sets capturing.
OMX_ERRORTYPE OpenSession(SVXAudioCapturePrivate* p, OMX_U32 tag, OMX_U32 mode, OMX_U32 rate,
                          OMX_S32 bitRate) {
  // If the open below fails, the old session is already gone and sessionOpen stays 0, so
  // FillBuffer answers OMX_ErrorNotReady until a format parameter succeeds.
  CloseSession(p);
  // Hands over the stored channel and volume before each open, so a volume configured while no
  // session existed, or the default of 30, is passed on as well.
  svx_audio_capturesetchannelvolume(p->nChannel, p->nVolume);
  if (svx_audio_recordopen(tag, mode, rate, 0, bitRate) != 0) return OMX_ErrorInsufficientResources;
  p->sessionOpen = 1;
  // Overrides an earlier capturing-off setting. A client that wants to begin with empty buffers
  // must switch capturing off after the format parameter, not before.
  p->capturing = 1;
  return OMX_ErrorNone;
}

bool KnownEncoding(OMX_AUDIO_CODINGTYPE e) {
  for (OMX_AUDIO_CODINGTYPE k : kEncodings)
    if (k == e) return true;
  return false;
}

// Works for different parameter records because nPortIndex sits in the same place in each.
// SetParameter calls it only after its switch has narrowed the index to such records.
OMX_U32 PortOf(OMX_PTR v) { return static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex; }

}  // namespace

OMX_ERRORTYPE SVXAudioCaptureCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // On entry pComponentPrivate holds the slot; it must be read here, before the private record
  // takes its place below.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXAudioCapturePrivate*>(OMX_OSAL_Malloc(sizeof(SVXAudioCapturePrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXRootPort);
  OMX_ERRORTYPE err = SVXSourceCompCreate(h);
  // Installed before the error test, so that a creation that failed in the base can still be
  // undone through ComponentDeInit.
  comp->ComponentDeInit = SVXAudioCaptureDestroy;
  if (err != OMX_ErrorNone) return err;
  // Copied after the base has filled the table and before the overrides below, so it keeps the
  // base's parameter and configuration functions.
  p->sBaseTable = *comp;
  // The base's state procedures must be saved before they are replaced. In the other order our own
  // procedures would store themselves and call themselves without end.
  p->pBaseExecutingProc = p->pExecutingProc;
  p->pBasePausedProc = p->pPausedProc;
  p->pExecutingProc = SVXAudioCaptureExecutingProc;
  p->pPausedProc = SVXAudioCapturePausedProc;
  comp->GetParameter = SVXAudioCaptureGetParameter;
  comp->SetParameter = SVXAudioCaptureSetParameter;
  comp->GetConfig = SVXAudioCaptureGetConfig;
  comp->SetConfig = SVXAudioCaptureSetConfig;
  return SVXAudioCapturePrivateInit(h);
}

OMX_ERRORTYPE SVXAudioCapturePrivateInit(OMX_HANDLETYPE h) {
  SVXAudioCapturePrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_ACAP_FORMATS; ++i)
    p->sFormats[i] = {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 0, i, kEncodings[i]};
  SVXBasePcmDefaults(&p->sPcm);
  // The default band mode is NB7, the 12200 bit/s narrow-band mode, matching the bit rate beside
  // it.
  p->sAmr = {sizeof p->sAmr,
             {},
             0,
             1,
             12200,
             OMX_AUDIO_AMRBandModeNB7,
             OMX_AUDIO_AMRDTXModeOff,
             (OMX_AUDIO_AMRFRAMEFORMATTYPE)0};
  p->sMp3 = {sizeof p->sMp3, {}, 0, 2, 32000, 160000, 0};
  p->sessionOpen = 0;
  p->started = 0;
  p->nChannel = 0;
  p->nVolume = 30;
  // Creation opens no session. Capturing turns on in OpenSession, when a client sets one of the
  // PCM, AMR or MP3 parameters.
  p->capturing = 0;
  p->eSource = OMX_AUDIO_INPUT_SOURCE_TYPE_MIC;
  p->pBufferProc = SVXAudioCaptureFillBuffer;
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pOutputPort->sPortDef;
  def.eDomain = OMX_PortDomainAudio;
  def.format.audio.cMIMEType = Mime("PCM");
  def.format.audio.eEncoding = OMX_AUDIO_CodingPCM;
  def.nBufferSize = SVX_ACAP_BUFFER;
  def.nBufferCountActual = 1;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioCapturePrivateDeinit(OMX_HANDLETYPE h) {
  CloseSession(Priv(h));
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioCaptureDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXAudioCapturePrivate* p = Priv(h);
  // A cleared private pointer means the component was already destroyed, so a second call ends
  // here.
  if (p == nullptr) return OMX_ErrorNone;
  // Without ports the base never finished, and SetParameter, the one way to open a session, was
  // not installed either; there is nothing to close.
  if (p->pPorts != nullptr) {
    SVXAudioCapturePrivateDeinit(h);
    SVXSourceCompDestroy(h);
  }
  // Freed last, since both calls above still work on this record.
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

// ---- Parameters
// ------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioCaptureSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioCapturePrivate* p = Priv(h);
  // A session can therefore be opened only in Loaded. After Idle has closed it, the client must
  // return to Loaded and set a format parameter again before buffers can be filled.
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  if (index == OMX_IndexParamInputSourceType) {
    auto* src = static_cast<OMX_PARAM_INPUTSOURCETYPEZV*>(v);
    // The input source belongs to the component and not to one port, so it must be addressed to
    // OMX_ALL. That is why it is handled ahead of the port 0 check below.
    if (src->nPortIndex != OMX_ALL) return OMX_ErrorBadPortIndex;
    if (src->type != OMX_AUDIO_INPUT_SOURCE_TYPE_MIC &&
        src->type != OMX_AUDIO_INPUT_SOURCE_TYPE_FM_I2S)
      return OMX_ErrorBadParameter;
    // Only remembered here. It takes effect in a later PCM parameter, so the source has to be set
    // before the PCM parameter for the FM case to be chosen.
    p->eSource = src->type;
    return OMX_ErrorNone;
  }
  // This first switch lets through just the indexes the second one handles, each with a port
  // number to check. Other indexes are accepted and ignored.
  switch (index) {
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamAudioPortFormat:
    case OMX_IndexParamAudioPcm:
    case OMX_IndexParamAudioAmr:
    case OMX_IndexParamAudioMP3Encode:
      if (PortOf(v) != 0) return OMX_ErrorBadPortIndex;
      break;
    default:
      return OMX_ErrorNone;
  }
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pOutputPort->sPortDef;
  switch (index) {
    case OMX_IndexParamPortDefinition:
      def = *static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (!KnownEncoding(f->eEncoding)) return OMX_ErrorUnsupportedSetting;
      // A session opened for the old encoding must not feed a port that now announces another one.
      // Naming the same encoding again keeps the session; a new one is opened by the parameter of
      // the format itself.
      if (f->eEncoding != def.format.audio.eEncoding) CloseSession(p);
      def.format.audio.eEncoding = f->eEncoding;
      def.format.audio.cMIMEType = Mime(f->eEncoding == OMX_AUDIO_CodingPCM   ? "PCM"
                                        : f->eEncoding == OMX_AUDIO_CodingAMR ? "AMR"
                                                                              : "MP3");
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPcm: {
      p->sPcm = *static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v);
      OMX_OSAL_Trace(OMX_TRACE_GENERAL, "OMX_IndexParamAudioPcm: samplerate=%d, source type=%d\r\n",
                     (int)p->sPcm.nSamplingRate, (int)p->eSource);
      // The FM radio's line is 48 kHz stereo: recorded so and converted.
      if (p->sPcm.nSamplingRate == 8000 && p->eSource == OMX_AUDIO_INPUT_SOURCE_TYPE_FM_I2S)
        return OpenSession(p, SVX_AUDIO_TAG_PCM, 0, 48000, -1);
      // A microphone at 8000 Hz is opened at 8000 with bit rate 0, while FM at 8000 Hz took the
      // branch above and was opened at 48000 with -1. In both cases sPcm goes on reporting the
      // 8000 the client asked for.
      return OpenSession(p, SVX_AUDIO_TAG_PCM, 0, p->sPcm.nSamplingRate, 0);
    }
    case OMX_IndexParamAudioAmr: {
      auto* amr = static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v);
      const OMX_U32 band = amr->eAMRBandMode;
      // Modes 1 to 8 are narrow band and 9 to 17 wide band; 0 and anything above 17 is refused
      // before stored settings or the session are touched.
      if (band < 1 || band > 17) return OMX_ErrorUnsupportedSetting;
      p->sAmr.eAMRBandMode = amr->eAMRBandMode;
      p->sAmr.eAMRDTXMode = amr->eAMRDTXMode;
      p->sAmr.eAMRFrameFormat = amr->eAMRFrameFormat;
      // The session counts modes from 0 within each band. Mode 8 opens AMR mode 7 at 8000 Hz, mode
      // 9 opens AMRW mode 0 and mode 17 AMRW mode 8, both at 16000 Hz.
      return band <= 8 ? OpenSession(p, SVX_AUDIO_TAG_AMR, band - 1, 8000, 0)
                       : OpenSession(p, SVX_AUDIO_TAG_AMRW, band - 9, 16000, 0);
    }
    // The first switch has already turned away other indexes, so MP3 is the one case left.
    default: {  // OMX_IndexParamAudioMP3Encode
      p->sMp3 = *static_cast<OMX_AUDIO_PARAM_MP3ENCODETYPE*>(v);
      return OpenSession(p, SVX_AUDIO_TAG_MP3, p->sMp3.nEncodingType, p->sMp3.nSampleRate,
                         (OMX_S32)p->sMp3.nBitRate);
    }
  }
}

OMX_ERRORTYPE SVXAudioCaptureGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioCapturePrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit: {
      auto* ports = static_cast<OMX_PORT_PARAM_TYPE*>(v);
      ports->nPorts = 1;
      ports->nStartPortNumber = 0;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamPortDefinition:
      if (PortOf(v) != 0) return OMX_ErrorBadPortIndex;
      *static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v) = p->pOutputPort->sPortDef;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // Clients count nIndex up until this answer: 0 to 2 give a format, 3 ends the list.
      if (f->nIndex >= SVX_ACAP_FORMATS) return OMX_ErrorNoMore;
      f->eEncoding = p->sFormats[f->nIndex].eEncoding;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPcm: {
      auto* pcm = static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v);
      // Copying the whole record would overwrite the port number the caller passed in, so it is
      // kept aside and put back.
      OMX_U32 port = pcm->nPortIndex;
      *pcm = p->sPcm;
      pcm->nPortIndex = port;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioAmr: {
      auto* amr = static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v);
      amr->nChannels = 1;
      amr->nBitRate = p->sAmr.nBitRate;
      amr->eAMRBandMode = p->sAmr.eAMRBandMode;
      amr->eAMRDTXMode = p->sAmr.eAMRDTXMode;
      amr->eAMRFrameFormat = p->sAmr.eAMRFrameFormat;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioMP3Encode: {
      auto* mp3 = static_cast<OMX_AUDIO_PARAM_MP3ENCODETYPE*>(v);
      OMX_U32 port = mp3->nPortIndex;
      *mp3 = p->sMp3;
      mp3->nPortIndex = port;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamInputSourceType:
      static_cast<OMX_PARAM_INPUTSOURCETYPEZV*>(v)->type = p->eSource;
      return OMX_ErrorNone;
    // An unknown index still reports success and leaves the caller's record unchanged.
    default:
      return OMX_ErrorNone;
  }
}

OMX_ERRORTYPE SVXAudioCaptureSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioCapturePrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCapturing:
      // Takes effect at the next FillBuffer call; the session itself is neither stopped nor
      // closed.
      p->capturing = static_cast<OMX_CONFIG_BOOLEANTYPE*>(v)->bEnabled ? 1 : 0;
      return OMX_ErrorNone;
    case OMX_IndexConfigAudioChannelVolume: {
      auto* cv = static_cast<OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE*>(v);
      if (cv->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // Stored as well as applied, because OpenSession sends both values again for the next
      // session.
      p->nChannel = cv->nChannel;
      p->nVolume = (OMX_U32)cv->sVolume.nValue;
      svx_audio_capturesetchannelvolume(p->nChannel, p->nVolume);
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorNone;
  }
}

OMX_ERRORTYPE SVXAudioCaptureGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioCapturePrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexConfigCapturing:
      static_cast<OMX_CONFIG_BOOLEANTYPE*>(v)->bEnabled = p->capturing ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    case OMX_IndexConfigAudioChannelVolume: {
      auto* cv = static_cast<OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE*>(v);
      if (cv->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      cv->nChannel = p->nChannel;
      cv->bLinear = OMX_TRUE;
      cv->sVolume.nValue = (OMX_S32)p->nVolume;
      return OMX_ErrorNone;
    }
    default:
      return OMX_ErrorNone;
  }
}

// ---- Buffers and states
// ----------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioCaptureFillBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE*,
                                        OMX_BUFFERHEADERTYPE* out) {
  SVXAudioCapturePrivate* p = Priv(h);
  out->nOffset = 0;
  // A buffer of an earlier round must not go out again with its old bytes.
  out->nFilledLen = 0;
  if (!p->sessionOpen) return OMX_ErrorNotReady;
  // The session starts with the first buffer rather than at open, so nStartTime belongs to the
  // moment recording began. This happens even with capturing off.
  if (!p->started) {
    svx_audio_recordstart();
    p->nStartTime = OMX_OSAL_GetTime();
    p->started = 1;
  }
  // These stay 0 when capturing is off, which gives an empty buffer stamped with the start time
  // alone.
  OMX_U32 n = 0, high = 0, low = 0;
  if (p->capturing) {
    // Checked before reading because svx_audio_record is given only the buffer's address and not
    // its size; a whole chunk must fit.
    if (out->nAllocLen < svx_audio_recordchunkbytes()) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [SVXAudioCaptureFillBuffer] buffer of %d too small\r\n",
                     (int)out->nAllocLen);
      return OMX_ErrorInsufficientResources;
    }
    // A result of 0 means nothing is ready yet. At most 101 reads with 100 sleeps of 5 ticks
    // between them, so the thread waits about 500 ticks before it lets the buffer go out empty.
    for (OMX_U32 polls = 0; (n = svx_audio_record(out->pBuffer, &high, &low)) == 0; ++polls) {
      if (polls == SVX_ACAP_POLLS) break;
      OSTASK_Sleep(SVX_ACAP_POLL_TICKS);
    }
  }
  out->nFilledLen = n;
  // The session's two halves form a 64-bit time in microseconds, and the start time is in
  // milliseconds. A capture time of 250000 with a start of 2000 gives 2250000. Widening before the
  // multiplication matters: in 32 bits it would overflow once the start time passed about 71
  // minutes.
  out->nTimeStamp = (OMX_TICKS)(((OMX_U64)high << 32) | low) + (OMX_TICKS)p->nStartTime * 1000;
  OMX_OSAL_Trace(0, "\r\n [SVXAudioCaptureFillBuffer] Enabled %d \r\n", (int)p->capturing);
  return OMX_ErrorNone;
}

// Acts on the session first and then passes every message to the base's procedure, which does the
// state change itself.
OMX_ERRORTYPE SVXAudioCaptureExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXAudioCapturePrivate* p = Priv(h);
  // Only the low 8 bits name the message kind; the upper bits must be masked off before comparing.
  const OMX_U32 type = msg->type & 0xFFu;
  if (type == SVX_MSG_SetState && msg->param == OMX_StatePause && p->sessionOpen)
    svx_audio_recordpause();
  // Port 0 is the only port, so disabling it or all ports ends the recording just as Idle does.
  if ((type == SVX_MSG_SetState && msg->param == OMX_StateIdle) ||
      (type == SVX_MSG_PortDisable && (msg->param == 0 || msg->param == OMX_ALL)))
    CloseSession(p);
  return p->pBaseExecutingProc(h, msg);
}

OMX_ERRORTYPE SVXAudioCapturePausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXAudioCapturePrivate* p = Priv(h);
  const OMX_U32 type = msg->type & 0xFFu;
  // Resumes only a session that was already running. If the pause came before the first buffer,
  // started is still 0 and FillBuffer makes the first start, taking nStartTime with it. A resume
  // does not take nStartTime again.
  if (type == SVX_MSG_SetState && msg->param == OMX_StateExecuting && p->sessionOpen && p->started)
    svx_audio_recordstart();
  // Idle can be reached from Pause without passing through Executing, so the session has to be
  // closed here as well.
  if ((type == SVX_MSG_SetState && msg->param == OMX_StateIdle) ||
      (type == SVX_MSG_PortDisable && (msg->param == 0 || msg->param == OMX_ALL)))
    CloseSession(p);
  return p->pBasePausedProc(h, msg);
}
