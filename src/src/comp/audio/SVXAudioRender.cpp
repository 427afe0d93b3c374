// The audio renderer (SVXAudioRender.h): the format parameters that open
// the playback context, the volume, mute, equaliser, MIDI and WAVE
// configurations, the per-buffer effect run and write, the extraction of
// a time range, and the state procedures that start, pause, resume and
// flush the context.
//
// Relies on the sink base, the audio output, the PCM writer and the chip
// kit's sleep.
#include "SVXAudioRender.h"

#include <cstring>

#include "OMX_Other.h"
#include "SVXAudioRecordSession.h"
#include "chipkit/ChipKit.h"

namespace {

// The position of an entry is the index a client enumerates it by in GetParameter, and entry 0 is
// the port's format after creation, so reordering changes both. SetParameter refuses an encoding
// that is not in this table.
const OMX_AUDIO_CODINGTYPE kEncodings[SVX_ARENDER_FORMATS] = {
    OMX_AUDIO_CodingPCM, OMX_AUDIO_CodingAMR,  OMX_AUDIO_CodingMP3,
    OMX_AUDIO_CodingAAC, OMX_AUDIO_CodingMIDI, OMX_AUDIO_CodingADPCM};

SVXAudioRenderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXAudioRenderPrivate*>(SVXRootPriv(h));
}

// The downcast holds because SVXAudioRenderCreate puts the size of SVXAudioRenderPort into
// nPortRecordSize before the base creates its ports.
SVXAudioRenderPort* InPort(SVXAudioRenderPrivate* p) {
  return static_cast<SVXAudioRenderPort*>(p->pInputPort);
}

// The MIME field is a plain char pointer, so the const is cast away; nobody may write through the
// result, since it points at a string literal.
char* Mime(const char* text) { return const_cast<char*>(text); }

// Reads the port index through the common head of the OMX structures (size, version, port index).
// It must not be used on a structure without that head, such as OMX_PORT_PARAM_TYPE.
OMX_U32 PortOf(OMX_PTR v) { return static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex; }

// The volume the context plays at: 0 while muted.
OMX_U32 Audible(const SVXAudioRenderPrivate* p) { return p->muted ? 0 : p->volume; }

// Does nothing without an open session, so callers need not check first. `from` is only the trace
// text that names the caller.
void CloseSession(SVXAudioRenderPrivate* p, const char* from) {
  if (!p->sessionOpen) return;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "%s", from);
  if (p->extractMode)
    svx_audio_writer_playclose(p->writer);
  else
    svx_audio_playclose(p->session);
  // The config functions test `session` for null instead of looking at sessionOpen, so a stale
  // pointer here would send volume or position calls to a closed context.
  p->session = nullptr;
  p->writer = nullptr;
  p->sessionOpen = 0;
}

// Opens a context {channel, volume, rate, channels, size, tag} after
// closing an open one; `attempts` opens, 20 ticks apart.
OMX_ERRORTYPE OpenSession(SVXAudioRenderPrivate* p, OMX_U32 rate, OMX_U32 channels, OMX_U32 size,
                          OMX_U32 tag, OMX_U32 attempts) {
  // The old context goes before the new one is tried. When every attempt fails the renderer is
  // therefore left with none, and later buffers are dropped.
  CloseSession(p, "svx_audio_playclose:  From MP \r\n");
  // The volume passes through Audible, so a renderer muted before the open starts silent. With the
  // defaults, 44100 Hz stereo PCM gives {4, 30, 44100, 2, 4096, SVX_AUDIO_TAG_PCM}.
  const svx_audio_open_t open = {OMX_U8(p->outputChannel), Audible(p), rate, channels, size, tag};
  for (OMX_U32 i = 0; i < attempts; ++i) {
    // Sleeps between attempts, not before the first: one attempt never waits, while 102 attempts
    // wait at most 101 times 20, or 2020 ticks, on the calling thread.
    if (i > 0) OSTASK_Sleep(SVX_ARENDER_OPEN_RETRY_TICKS);
    if (svx_audio_playopen(&open, &p->session) == 0) {
      p->sessionOpen = 1;
      return OMX_ErrorNone;
    }
  }
  return OMX_ErrorInsufficientResources;
}

// Opens a context for data that is not plain PCM, with a single attempt. For the AMR formats
// `rate` carries the codec mode instead of a sampling rate.
OMX_ERRORTYPE OpenCompressed(SVXAudioRenderPrivate* p, OMX_U32 rate, OMX_U32 channels, OMX_U32 size,
                             OMX_U32 tag) {
  // The extraction path can only write PCM to its file, so coded formats are refused before the
  // open session is touched.
  if (p->extractMode) return OMX_ErrorUnsupportedSetting;
  return OpenSession(p, rate, channels, size, tag, 1);
}

// Opens either the playback context or the extraction file, by extractMode. Extraction must be set
// up before the PCM parameter arrives, because the mode and the file name are read here.
OMX_ERRORTYPE OpenPcm(SVXAudioRenderPrivate* p) {
  if (!p->extractMode)
    return OpenSession(p, p->sPcm.nSamplingRate, p->sPcm.nChannels, 4096, SVX_AUDIO_TAG_PCM,
                       SVX_ARENDER_OPEN_ATTEMPTS);
  CloseSession(p, "svx_audio_playclose:  From MP \r\n");
  for (OMX_U32 i = 0; i < SVX_ARENDER_OPEN_ATTEMPTS; ++i) {
    if (i > 0) OSTASK_Sleep(SVX_ARENDER_OPEN_RETRY_TICKS);
    const OMX_S32 r =
        svx_audio_writer_playopen(SVX_AUDIO_TAG_PCM, p->sPcm.nChannels, p->sPcm.nSamplingRate,
                                  p->sExtract.cFileName, &p->writer);
    if (r == 0) {
      p->sessionOpen = 1;
      return OMX_ErrorNone;
    }
    if (r == OMX_S32(OMX_ErrorBadParameter)) break;  // no file name: retrying cannot help
  }
  // Reached after the last failed attempt and also from the break above, so a missing file name is
  // reported to the client as insufficient resources too.
  return OMX_ErrorInsufficientResources;
}

// The MIDI and WAVE session commands: the first flag set acts, in the
// order of the format.
OMX_ERRORTYPE Command(SVXAudioRenderPrivate* p, const OMX_AUDIO_CONFIG_MIDICOMMANDTYPE* c,
                      bool midi) {
  const OMX_U32 tag = midi ? SVX_AUDIO_TAG_MIDI : SVX_AUDIO_TAG_WAVE;
  const OMX_U32 size = midi ? 128 : 4096;
  // Without a context only a start has an effect; stop, pause, resume, reset and seek succeed and
  // do nothing.
  if (!p->sessionOpen) return c->bStart ? OpenSession(p, 0, 0, size, tag, 1) : OMX_ErrorNone;
  // Stop ranks first for MIDI but after resume for WAVE. With bStop and bStart both set, MIDI
  // stops while WAVE closes and reopens its context.
  if (midi && c->bStop) {
    svx_audio_playstop(p->session);
  } else if (c->bReset) {
    CloseSession(
        p, midi ? "svx_audio_playclose:  From MidiP \r\n" : "svx_audio_playclose:  From MP \r\n");
  } else if (c->bStart) {
    // OpenSession would close the context as well; closing it here gives the trace its own text,
    // and the second close then finds nothing open.
    CloseSession(p, midi ? "svx_audio_playclose:  From MidiP \r\n"
                         : "\r\n [AudioRenderXXX] audio render SETCONFIG calls svx_audio_playclose "
                           "first to avoid conflict \r\n");
    return OpenSession(p, 0, 0, size, tag, 1);
  } else if (c->bPause) {
    svx_audio_playpause(p->session);
  } else if (c->bResume) {
    svx_audio_playresume(p->session);
  } else if (!midi && c->bStop) {
    svx_audio_playstop(p->session);
  } else {
    // With none of the flags set the command is a seek to nSetPos, so a zeroed command structure
    // moves the position to 0.
    svx_audio_playsetposition(p->session, c->nSetPos);
  }
  return OMX_ErrorNone;
}

// Runs the effect engine over `length` bytes of `in`; the data to play.
OMX_ERRORTYPE RunEffect(SVXAudioRenderPrivate* p, OMX_BUFFERHEADERTYPE* in, OMX_U8** data,
                        OMX_U32 length) {
  // On success `*data` points at the work buffer, or at the untouched input when the mono data
  // does not fit. The amount to play stays `length` bytes in each case.
  const OMX_AUDIO_PARAM_R2VSTYPE& fx = p->sEffect;
  OMX_U8* src = in->pBuffer + in->nOffset;
  if (p->effectChannels == 2) {
    // Stereo data needs no reshaping: the engine reads the input buffer and writes the work
    // buffer. The frame length is given in bytes.
    fx.Config_IO(src, p->pWork, 2);
    fx.Config_FrameLength(OMX_S16(length));
    fx.Config_SamplingRate(p->effectRate);
    fx.Exe();
    *data = p->pWork;
    return OMX_ErrorNone;
  }
  if (p->pWork == nullptr) p->pWork = static_cast<OMX_U8*>(OMX_OSAL_Malloc(SVX_ARENDER_BUFFER));
  if (p->pWork == nullptr) return OMX_ErrorInsufficientResources;
  // The mono data is widened in place to interleaved stereo (the input
  // buffer is the scratch area), run, and the left channel taken back.
  const OMX_U32 samples = length / 2;
  // Widening needs 4 bytes a sample, in the input buffer behind nOffset as well as in the work
  // buffer. With 16384-byte buffers and offset 0, 4096 samples (8192 bytes) just fit and 4097 do
  // not; longer data is played without the effect, not refused.
  if (in->nOffset + 4 * samples > in->nAllocLen || 2 * samples > SVX_ARENDER_BUFFER / 2) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [AudioRender] R2VS mono data of %d too long\n\r",
                   (int)length);
    *data = src;
    return OMX_ErrorNone;
  }
  // The mono samples are parked in the work buffer first, so that the widening can overwrite the
  // input without losing samples it has yet to read.
  std::memcpy(p->pWork, src, 2 * samples);
  const OMX_S16* mono = reinterpret_cast<const OMX_S16*>(p->pWork);
  OMX_S16* stereo = reinterpret_cast<OMX_S16*>(src);
  // Each sample is written to both channels: {a, b} becomes {a, a, b, b}. This overwrites input
  // memory beyond the filled length, which is why nAllocLen was checked.
  for (OMX_U32 i = samples; i-- > 0;) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  fx.Config_IO(src, p->pWork, 1);
  // The engine sees the widened size: 640 bytes of mono are 320 samples, 1280 bytes as stereo. The
  // engine's output may replace the parked mono copy, which is no longer needed.
  fx.Config_FrameLength(OMX_S16(2 * length));
  fx.Config_SamplingRate(p->effectRate);
  fx.Exe();
  OMX_S16* work = reinterpret_cast<OMX_S16*>(p->pWork);
  // Packs the left channel in place, {L0, R0, L1, R1} to {L0, L1}. Counting upwards matters: the
  // read at 2 * i is never behind the write at i, so no unread sample is overwritten.
  for (OMX_U32 i = 0; i < samples; ++i) work[i] = work[2 * i];
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [AudioRender] R2VS mono data len = %d, outbuf = %d\n\r",
                 (int)length, (int)samples * 2);
  *data = p->pWork;
  return OMX_ErrorNone;
}

}  // namespace

// Builds the renderer on top of the sink base: the private record first, then the base, then the
// renderer's own procedures and table entries over the base's.
OMX_ERRORTYPE SVXAudioRenderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // Until now pComponentPrivate holds the component slot. It has to be read before the private
  // record takes its place, as SVXRootSetInfo still needs it.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXAudioRenderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXAudioRenderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // Must be set before SVXSinkCompCreate, or the port records would lack room for pFormat.
  p->nPortRecordSize = sizeof(SVXAudioRenderPort);
  OMX_ERRORTYPE err = SVXSinkCompCreate(h);
  // Installed ahead of the error check, so that a component whose base creation failed is still
  // taken down by the renderer's own destroy.
  comp->ComponentDeInit = SVXAudioRenderDestroy;
  if (err != OMX_ErrorNone) return err;
  // Copied before the four parameter and configuration entries are replaced, so the copy keeps the
  // base's versions of them.
  p->sBaseTable = *comp;
  // The base's procedures are saved before they are replaced; each renderer procedure ends by
  // calling the saved one, and in the reverse order it would call itself without end.
  p->pBaseIdleProc = p->pIdleProc;
  p->pBaseExecutingProc = p->pExecutingProc;
  p->pBasePausedProc = p->pPausedProc;
  p->pIdleProc = SVXAudioRenderIdleProc;
  p->pExecutingProc = SVXAudioRenderExecutingProc;
  p->pPausedProc = SVXAudioRenderPausedProc;
  // A failure here does not cut the creation short: the table is completed and the error is
  // returned at the end.
  err = SVXAudioRenderPrivateInit(h);
  comp->SetParameter = SVXAudioRenderSetParameter;
  comp->GetParameter = SVXAudioRenderGetParameter;
  comp->SetConfig = SVXAudioRenderSetConfig;
  comp->GetConfig = SVXAudioRenderGetConfig;
  return err;
}

OMX_ERRORTYPE SVXAudioRenderPrivateInit(OMX_HANDLETYPE h) {
  SVXAudioRenderPrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_ARENDER_FORMATS; ++i)
    p->sFormats[i] = {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 0, i, kEncodings[i]};
  SVXBasePcmDefaults(&p->sPcm);
  p->effectOn = 0;
  // With no rate set the effect stays off even when its functions are installed; only the PCM
  // parameter supplies a rate.
  p->effectRate = -1;
  p->effectChannels = 1;
  p->sEffect = {};
  p->sessionOpen = 0;
  p->started = 0;
  p->outputChannel = 4;
  // On the scale of 0 to SVX_ARENDER_VOLUME_MAX (40) that GetConfig reports.
  p->volume = 30;
  p->muted = 0;
  p->session = nullptr;
  p->writer = nullptr;
  p->extractMode = 0;
  p->sExtract = {};
  p->sExtract.nSize = sizeof p->sExtract;
  // This is how the sink base's buffer handling reaches the renderer: it is given
  // SVXAudioRenderEmptyBuffer as its buffer procedure.
  p->pBufferProc = SVXAudioRenderEmptyBuffer;
  SVXAudioRenderPort* port = InPort(p);
  port->pFormat = &p->sFormats[0];
  OMX_PARAM_PORTDEFINITIONTYPE& def = port->sPortDef;
  def.eDomain = OMX_PortDomainAudio;
  def.format.audio.cMIMEType = Mime("PCM");
  def.format.audio.eEncoding = OMX_AUDIO_CodingPCM;
  def.nBufferSize = SVX_ARENDER_BUFFER;
  def.nBufferCountActual = 1;
  p->pWork = static_cast<OMX_U8*>(OMX_OSAL_Malloc(SVX_ARENDER_BUFFER));
  return p->pWork != nullptr ? OMX_ErrorNone : OMX_ErrorInsufficientResources;
}

OMX_ERRORTYPE SVXAudioRenderPrivateDeinit(OMX_HANDLETYPE h) {
  SVXAudioRenderPrivate* p = Priv(h);
  CloseSession(p, "svx_audio_playclose:  From MP \r\n");
  OMX_OSAL_Free(p->pWork);
  p->pWork = nullptr;
  return OMX_ErrorNone;
}

// Order matters: the renderer's context and work buffer go first, then the base, and the private
// record that both use last.
OMX_ERRORTYPE SVXAudioRenderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXAudioRenderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  // Without ports the base was not built up, so there is nothing but the record to free.
  if (p->pPorts != nullptr) {
    SVXAudioRenderPrivateDeinit(h);
    SVXSinkCompDestroy(h);
  }
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

// ---- Parameters
// ------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioRenderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioRenderPrivate* p = Priv(h);
  // Formats can change only while Loaded, so a parameter never swaps the context under running
  // buffers.
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  // The first switch lets the known indices through and checks their port; others succeed without
  // effect. An index added here needs its own case in the second switch too, or its default would
  // take the structure for extraction settings.
  switch (index) {
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamAudioPortFormat:
    case OMX_IndexParamAudioPcm:
    case OMX_IndexParamAudioMp3:
    case OMX_IndexParamAudioAac:
    case OMX_IndexParamAudioAdpcm:
    case OMX_IndexParamAudioMidi:
    case OMX_IndexParamAudioAmr:
    case OMX_IndexParamAudioR2VS:
    case OMX_IndexParamAudioPcmExtract:
      if (PortOf(v) != 0) return OMX_ErrorBadPortIndex;
      break;
    default:
      return OMX_ErrorNone;
  }
  SVXAudioRenderPort* port = InPort(p);
  switch (index) {
    case OMX_IndexParamPortDefinition:
      port->sPortDef = *static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioPortFormat: {
      const auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      // Selects the port's format record by encoding. No context is opened here; that is left to
      // the parameter of the format itself.
      for (OMX_AUDIO_PARAM_PORTFORMATTYPE& entry : p->sFormats) {
        if (entry.eEncoding != f->eEncoding) continue;
        port->pFormat = &entry;
        port->sPortDef.format.audio.eEncoding = f->eEncoding;
        return OMX_ErrorNone;
      }
      return OMX_ErrorUnsupportedSetting;
    }
    case OMX_IndexParamAudioPcm: {
      const auto* pcm = static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v);
      // Just the channel count and the rate are taken over; the other PCM fields keep their
      // defaults and are what GetParameter returns.
      p->sPcm.nChannels = pcm->nChannels;
      p->sPcm.nSamplingRate = pcm->nSamplingRate;
      p->effectRate = OMX_S32(pcm->nSamplingRate);
      // Anything but exactly two channels makes the effect take its mono path.
      p->effectChannels = pcm->nChannels == 2 ? 2 : 1;
      return OpenPcm(p);
    }
    case OMX_IndexParamAudioMp3:
      return OpenCompressed(p, 0, 0, 128, SVX_AUDIO_TAG_MP3);
    case OMX_IndexParamAudioAac:
      return OpenCompressed(p, 0, 0, 128, SVX_AUDIO_TAG_AAC);
    case OMX_IndexParamAudioAdpcm:
      return OpenCompressed(p, 0, 0, 4096, SVX_AUDIO_TAG_WAVE);
    case OMX_IndexParamAudioMidi:
      return OpenCompressed(p, 0, 0, 128, SVX_AUDIO_TAG_MIDI);
    case OMX_IndexParamAudioAmr: {
      if (p->extractMode) return OMX_ErrorUnsupportedSetting;
      const OMX_U32 band = static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v)->eAMRBandMode;
      // Bands 1 to 8 are AMR modes 0 to 7 and bands 9 to 17 are AMR-WB modes 0 to 8: band 8 opens
      // AMR with mode 7, band 9 AMR-WB with mode 0. Band 0 and bands above 17 are refused.
      if (band >= 1 && band <= 8) return OpenCompressed(p, band - 1, 1, 128, SVX_AUDIO_TAG_AMR);
      if (band >= 9 && band <= 17) return OpenCompressed(p, band - 9, 1, 128, SVX_AUDIO_TAG_AMRW);
      return OMX_ErrorUnsupportedSetting;
    }
    case OMX_IndexParamAudioR2VS: {
      const auto* fx = static_cast<OMX_AUDIO_PARAM_R2VSTYPE*>(v);
      // Only the four functions are copied. Null ones are accepted, and the check on the move to
      // Executing then leaves the effect off.
      p->sEffect.Config_IO = fx->Config_IO;
      p->sEffect.Config_FrameLength = fx->Config_FrameLength;
      p->sEffect.Config_SamplingRate = fx->Config_SamplingRate;
      p->sEffect.Exe = fx->Exe;
      return OMX_ErrorNone;
    }
    default: {  // OMX_IndexParamAudioPcmExtract
      // Nothing but SVXAudioRenderPrivateInit clears this flag, so extraction lasts for the life
      // of the component.
      p->extractMode = 1;
      p->sExtract = *static_cast<OMX_AUDIO_PARAM_PCMEXTRACTTYPE*>(v);
      // The client's path may fill the whole array; the forced terminator keeps later string reads
      // inside it.
      p->sExtract.cFileName[OMX_AUDIO_PCMEXTRACT_PATH - 1] = '\0';
      return OMX_ErrorNone;
    }
  }
}

OMX_ERRORTYPE SVXAudioRenderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioRenderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  switch (index) {
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamPortDefinition:
    case OMX_IndexParamAudioPortFormat:
    case OMX_IndexParamAudioPcm:
    case OMX_IndexParamAudioPcmExtract:
      break;
    default:
      return OMX_ErrorNone;
  }
  // Answered before the port check because OMX_PORT_PARAM_TYPE holds a port count where the other
  // structures hold a port index.
  if (index == OMX_IndexParamAudioInit) {
    *static_cast<OMX_PORT_PARAM_TYPE*>(v) = p->sPortParam;
    return OMX_ErrorNone;
  }
  if (PortOf(v) != 0) return OMX_ErrorBadPortIndex;
  switch (index) {
    case OMX_IndexParamPortDefinition:
      *static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v) = p->pInputPort->sPortDef;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      // Clients enumerate by raising nIndex until OMX_ErrorNoMore: 0 gives PCM, 2 gives MP3, 5
      // gives ADPCM and 6 ends the list.
      if (f->nIndex >= SVX_ARENDER_FORMATS) return OMX_ErrorNoMore;
      f->eEncoding = p->sFormats[f->nIndex].eEncoding;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPcm:
      *static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v) = p->sPcm;
      return OMX_ErrorNone;
    default:  // OMX_IndexParamAudioPcmExtract
      *static_cast<OMX_AUDIO_PARAM_PCMEXTRACTTYPE*>(v) = p->sExtract;
      return OMX_ErrorNone;
  }
}

// ---- Configurations
// --------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioRenderSetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioRenderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  switch (index) {
    case OMX_IndexConfigAudioVolume:
    case OMX_IndexConfigAudioMute:
    case OMX_IndexConfigAudioChannelVolume:
    case OMX_IndexConfigAudioEqualizer:
    case OMX_IndexConfigAudioMidiCommand:
    case OMX_IndexConfigAudioWaveCommand:
      if (PortOf(v) != 0) return OMX_ErrorBadPortIndex;
      break;
    default:
      return OMX_ErrorNone;
  }
  // In extraction mode the values are kept but nothing plays.
  svx_audio_play_t* s = p->extractMode ? nullptr : p->session;
  switch (index) {
    case OMX_IndexConfigAudioVolume:
      // The volume is stored even while muted, and Audible then sends 0. Set to 25 during a mute,
      // it is heard as 25 once the mute is lifted.
      p->volume = OMX_U32(static_cast<OMX_AUDIO_CONFIG_VOLUMETYPE*>(v)->sVolume.nValue);
      if (s != nullptr) svx_audio_playsetvolume(s, Audible(p));
      return OMX_ErrorNone;
    case OMX_IndexConfigAudioMute:
      p->muted = static_cast<OMX_AUDIO_CONFIG_MUTETYPE*>(v)->bMute ? 1 : 0;
      if (s != nullptr) svx_audio_playsetvolume(s, Audible(p));
      return OMX_ErrorNone;
    case OMX_IndexConfigAudioChannelVolume: {
      const auto* cv = static_cast<OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE*>(v);
      p->outputChannel = cv->nChannel;
      p->volume = OMX_U32(cv->sVolume.nValue);
      if (s != nullptr) {
        svx_audio_playsetchannel(s, p->outputChannel);
        svx_audio_playsetvolume(s, Audible(p));
      }
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigAudioEqualizer: {
      const auto* eq = static_cast<OMX_AUDIO_CONFIG_EQUALIZERTYPEZV*>(v);
      // Unlike volume and mute, the equaliser setting is not stored in the renderer: without a
      // context it is dropped, yet the call succeeds.
      if (s != nullptr) svx_audio_playsetequalizer(s, eq->bEnable ? 1 : 0, eq->bBandLevels);
      return OMX_ErrorNone;
    }
    default:  // the MIDI and WAVE commands
      // Refused here because Command could otherwise open a playback context during extraction.
      // Both commands are read through the MIDI command structure.
      if (p->extractMode) return OMX_ErrorUnsupportedSetting;
      return Command(p, static_cast<OMX_AUDIO_CONFIG_MIDICOMMANDTYPE*>(v),
                     index == OMX_IndexConfigAudioMidiCommand);
  }
}

OMX_ERRORTYPE SVXAudioRenderGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioRenderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  const OMX_U32 index = static_cast<OMX_U32>(nIndex);
  svx_audio_play_t* s = p->extractMode ? nullptr : p->session;
  if (index == OMX_IndexConfigTimeCurrentAudioReference) {
    auto* ts = static_cast<OMX_TIME_CONFIG_TIMESTAMPTYPE*>(v);
    // Tells the caller that there is no position yet, as distinct from a position of 0.
    if (!p->sessionOpen) return OMX_ErrorNotReady;
    if (p->extractMode) {
      ts->nTimestamp = 0;
      return OMX_ErrorNone;
    }
    OMX_U32 high = 0, low = 0;
    if (svx_audio_playgetpos(s, &high, &low) != 0) return OMX_ErrorNotImplemented;
    // Joins the two 32-bit halves; widening before the shift keeps the high one. High 1 and low 5
    // give 4294967301.
    ts->nTimestamp = OMX_TICKS((OMX_U64(high) << 32) | low);
    return OMX_ErrorNone;
  }
  switch (index) {
    case OMX_IndexConfigAudioVolume:
    case OMX_IndexConfigAudioMute:
    case OMX_IndexConfigAudioChannelVolume:
    case OMX_IndexConfigAudioEqualizer:
    case OMX_IndexConfigAudioMidiStatus:
      if (PortOf(v) != 0) return OMX_ErrorBadPortIndex;
      break;
    default:
      return OMX_ErrorNone;
  }
  switch (index) {
    case OMX_IndexConfigAudioVolume: {
      auto* vol = static_cast<OMX_AUDIO_CONFIG_VOLUMETYPE*>(v);
      vol->bLinear = OMX_TRUE;
      // Current value, minimum, maximum. The stored volume is reported, not the 0 a muted context
      // plays at.
      vol->sVolume = {OMX_S32(p->volume), 0, OMX_S32(SVX_ARENDER_VOLUME_MAX)};
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigAudioMute:
      static_cast<OMX_AUDIO_CONFIG_MUTETYPE*>(v)->bMute = p->muted ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    case OMX_IndexConfigAudioChannelVolume: {
      auto* cv = static_cast<OMX_AUDIO_CONFIG_CHANNELVOLUMETYPE*>(v);
      cv->nChannel = p->outputChannel;
      cv->bLinear = OMX_TRUE;
      cv->sVolume = {OMX_S32(p->volume), 0, OMX_S32(SVX_ARENDER_VOLUME_MAX)};
      cv->bIsMIDI = OMX_FALSE;
      return OMX_ErrorNone;
    }
    case OMX_IndexConfigAudioEqualizer: {
      auto* eq = static_cast<OMX_AUDIO_CONFIG_EQUALIZERTYPEZV*>(v);
      OMX_U32 on = 0;
      if (s != nullptr && svx_audio_playgetequalizer(s, &on, eq->bBandLevels) == 0)
        eq->bEnable = on ? OMX_TRUE : OMX_FALSE;
      return OMX_ErrorNone;
    }
    default: {  // OMX_IndexConfigAudioMidiStatus
      auto* st = static_cast<OMX_AUDIO_CONFIG_MIDISTATUSTYPE*>(v);
      // Without a context the caller's structure is left as it was, so the fields should be preset
      // if the difference matters.
      if (s != nullptr) {
        st->nDuration = svx_audio_playgetduration(s);
        st->nPosition = svx_audio_playgetposition(s);
      }
      return OMX_ErrorNone;
    }
  }
}

// ---- Buffers and states
// ----------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioRenderEmptyBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                        OMX_BUFFERHEADERTYPE*) {
  SVXAudioRenderPrivate* p = Priv(h);
  OMX_U8* data = in->pBuffer + in->nOffset;
  const OMX_U32 length = in->nFilledLen;
  if (p->effectOn && length > 0) {
    OMX_ERRORTYPE err = RunEffect(p, in, &data, length);
    if (err != OMX_ErrorNone) return err;
  }
  if (!p->extractMode) {
    if (p->sessionOpen && length > 0) svx_audio_playwritebuffer(p->session, data, length);
    // Checked after the write, so the last data counts as well, and an empty end-of-stream buffer
    // gets here too. The wait blocks this call, which holds the buffer back.
    if ((in->nFlags & OMX_BUFFERFLAG_EOS) && p->sessionOpen)
      svx_audio_playwaitforfinish(p->session);
    return OMX_ErrorNone;
  }
  // Buffers are chosen whole by their time stamp and never trimmed. With start 2000000 and
  // duration 3000000 the end is 5000000, and a buffer stamped exactly 5000000 is both written and
  // flagged as the last.
  const OMX_TICKS end = p->sExtract.nStartTime + p->sExtract.nDuration;
  if (p->sessionOpen && length > 0 && in->nTimeStamp >= p->sExtract.nStartTime &&
      in->nTimeStamp <= end) {
    // A short write is reported as an error event, but the buffer still counts as consumed and the
    // extraction goes on.
    if (svx_audio_writer_playwritebuffer(p->writer, in->pBuffer + in->nOffset, length) < length)
      SVXRootSendEvent(h, OMX_EventError, OMX_ErrorUndefined, 0, nullptr);
  }
  if (end <= in->nTimeStamp) in->nFlags |= OMX_BUFFERFLAG_EOS;
  // Slows the extraction by this many ticks per buffer, including buffers outside the range.
  if (p->sExtract.nPause != 0) OSTASK_Sleep(p->sExtract.nPause);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioRenderIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXAudioRenderPrivate* p = Priv(h);
  // The low byte of the type is the message kind. `started` limits this block to the first move to
  // Executing; a later return from Idle skips it.
  if ((msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == OMX_StateExecuting && !p->started) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[AudioRender] idle -> executing\r\n");
    if (!p->extractMode && p->sessionOpen) svx_audio_playstart(p->session);
    p->started = 1;
    const OMX_AUDIO_PARAM_R2VSTYPE& fx = p->sEffect;
    // Decided once, at the first start: a rate and all four functions are needed. A renderer
    // opened for MP3 alone still has the rate -1 and runs no effect.
    p->effectOn = p->effectRate >= 0 && fx.Config_IO != nullptr &&
                          fx.Config_FrameLength != nullptr && fx.Config_SamplingRate != nullptr &&
                          fx.Exe != nullptr
                      ? 1
                      : 0;
  }
  return p->pBaseIdleProc(h, msg);
}

OMX_ERRORTYPE SVXAudioRenderExecutingProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXAudioRenderPrivate* p = Priv(h);
  if ((msg->type & 0xFFu) == SVX_MSG_SetState && msg->param == OMX_StatePause) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[AudioRender] executing -> paused\r\n");
    // The context is paused before the base handles the state change. Other messages pass straight
    // to the base.
    if (!p->extractMode && p->sessionOpen) svx_audio_playpause(p->session);
  }
  return p->pBaseExecutingProc(h, msg);
}

OMX_ERRORTYPE SVXAudioRenderPausedProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXAudioRenderPrivate* p = Priv(h);
  const OMX_U32 type = msg->type & 0xFFu;
  const bool playing = !p->extractMode && p->sessionOpen;
  if (type == SVX_MSG_SetState && msg->param == OMX_StateExecuting) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "[AudioRender] paused -> executing\r\n");
    if (playing) svx_audio_playresume(p->session);
  } else if (type == SVX_MSG_FlushPort && playing) {
    svx_audio_flushaudiobuffer(p->session);
  }
  return p->pBasePausedProc(h, msg);
}
