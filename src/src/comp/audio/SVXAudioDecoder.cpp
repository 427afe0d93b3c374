// The audio decoder (SVXAudioDecoder.h): creation with the energy
// manager's scaling client, the format tables, module selection, the
// parameters and the per-buffer decoding or pass-through.
#include "SVXAudioDecoder.h"

#include <cstring>

#include "OMX_Other.h"
#include "drvkit/DrvKit.h"

namespace {

// The extra-data type bit that says the buffer begins with a codec header.
constexpr OMX_U32 kHeaderFlag = OMX_ExtraDataCodecHeader;
constexpr OMX_U8 kDvfsLevel = 5;

// Energy-manager client of the decoders: registered once since start.
bool gEmRegistered = false;
// Filled in by the registration in SVXAudioDecoderCreate and shared by all decoder instances;
// SendDvfs puts it in each record, so registration has to come first.
OMX_U8 gEmClient = 0;
OMX_U8 gDvfsState = 0;  // the last state sent

// The position is the nIndex under which port 0 lists the format. Each encoding here needs a row
// in kModules, or SelectCodec refuses it.
const OMX_AUDIO_CODINGTYPE kInputEncodings[SVX_ADEC_INPUT_FORMATS] = {
    OMX_AUDIO_CodingAMR, OMX_AUDIO_CodingAAC,  OMX_AUDIO_CodingMP3, OMX_AUDIO_CodingWMA,
    OMX_AUDIO_CodingRA,  OMX_AUDIO_CodingMIDI, OMX_AUDIO_CodingPCM, OMX_AUDIO_CodingADPCM};
// PCM must stay first, because SVXAudioDecoderPrivateInit points the output port at entry 0. The
// other encodings matter for pass-through, where the output repeats the input's encoding.
const OMX_AUDIO_CODINGTYPE kOutputEncodings[SVX_ADEC_OUTPUT_FORMATS] = {
    OMX_AUDIO_CodingPCM, OMX_AUDIO_CodingAMR, OMX_AUDIO_CodingMP3, OMX_AUDIO_CodingAAC,
    OMX_AUDIO_CodingMIDI};

SVXAudioDecoderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXAudioDecoderPrivate*>(SVXRootPriv(h));
}
// The cast holds because SVXAudioDecoderCreate sets nPortRecordSize to this larger port type
// before the base is created. Port 0 is the input and 1 the output; the index is not checked here,
// so callers must do it.
SVXAudioDecoderPort* DPort(SVXAudioDecoderPrivate* p, OMX_U32 i) {
  return static_cast<SVXAudioDecoderPort*>(p->pPorts[i]);
}

char* Mime(const char* text) { return const_cast<char*>(text); }

// The module of an encoding, null for one that needs none or that this
// image lacks; `mime` gets the port's MIME text.
struct ModuleRow {
  OMX_AUDIO_CODINGTYPE encoding;
  const audio_dec_func_table_t* (*table)();
  const char* mime;
};
// PCM and ADPCM share the text "WAV", so the MIME text alone does not identify an encoding;
// lookups go by the encoding.
const ModuleRow kModules[] = {
    {OMX_AUDIO_CodingADPCM, get_adpcm_dec_func_table, "WAV"},
    {OMX_AUDIO_CodingPCM, nullptr, "WAV"},
    {OMX_AUDIO_CodingAMR, get_amr_dsp_dec_func_table, "AMR"},  // narrow band until a mode says
    {OMX_AUDIO_CodingAAC, get_aac_dec_func_table, "AAC"},
    {OMX_AUDIO_CodingMP3, get_mp3_dec_func_table, "MP3"},
    {OMX_AUDIO_CodingWMA, get_WMA_dec_func_table, "WMA"},
    {OMX_AUDIO_CodingRA, get_ra8_dec_func_table, "REAL"},
    {OMX_AUDIO_CodingMIDI, get_poly_dec_func_table, "MIDI"},
};

const ModuleRow* RowOf(OMX_AUDIO_CODINGTYPE e) {
  for (const ModuleRow& r : kModules)
    if (r.encoding == e) return &r;
  return nullptr;
}

// Closes in the reverse order of Load: the handle first, then the module it came from. With
// nothing loaded it only resets the fields, so it may be called at any time.
void Unload(SVXAudioDecoderPrivate* p) {
  if (p->pCodec != nullptr) {
    codec_status_t st = CODEC_SUCCESS;
    if (p->hCodec != nullptr) p->pCodec->close(p->hCodec, &st);
    p->pCodec->module_close();
  }
  p->pCodec = nullptr;
  p->hCodec = nullptr;
  // Without this reset SelectCodec could not tell an unloaded decoder from one that still holds
  // the module of the same encoding.
  p->eCodecEncoding = OMX_AUDIO_CodingUnused;
  p->nAmrModule = 0;
}

// Starts a module (module open, open); OMX_ErrorUndefined when it cannot
// be opened (either step) or this image lacks it.
OMX_ERRORTYPE Load(SVXAudioDecoderPrivate* p, const audio_dec_func_table_t* table,
                   OMX_AUDIO_CODINGTYPE e, int parameter = -1) {
  // Reached when a table getter returns null, and for a row that names no getter.
  if (table == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [AudioDecoder] no codec module for encoding %d\r\n", e);
    return OMX_ErrorUndefined;
  }
  // A module that cannot be opened is not used (nor closed: it holds no
  // reference).
  if (table->module_open() != 1) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n [AudioDecoder] codec module for encoding %d not opened\r\n", e);
    return OMX_ErrorUndefined;
  }
  // Sent with a null handle because none exists yet: the module gets the value before open. The
  // default of -1 means there is no parameter to send; wide-band AMR passes its mode this way.
  if (parameter >= 0) table->property(nullptr, CODEC_PROP_PARAMETER, parameter);
  codec_status_t st = CODEC_SUCCESS;
  void* handle = table->open(&st);
  // A handle that comes with an error status counts as a failure too. It is closed first, and
  // module_close then balances the module_open that had succeeded.
  if (handle == nullptr || st != CODEC_SUCCESS) {
    if (handle != nullptr) table->close(handle, &st);
    table->module_close();
    return OMX_ErrorUndefined;
  }
  // The fields are written only after each step has worked, so a failed load leaves the decoder
  // without a module. They are overwritten without closing an earlier module, so the caller must
  // call Unload first.
  p->pCodec = table;
  p->hCodec = handle;
  p->eCodecEncoding = e;
  return OMX_ErrorNone;
}

void SetPcmOut(SVXAudioDecoderPrivate* p, OMX_U32 channels, OMX_U32 rate) {
  p->sPcm.nChannels = channels;
  p->sPcm.nBitPerSample = 16;
  p->sPcm.nSamplingRate = rate;
}

void UpdatePassThrough(SVXAudioDecoderPrivate* p) {
  // Compares the format records of both ports, so callers must have updated pFormat before. With
  // MP3 chosen on both sides the data is only copied, and a loaded module is given back.
  p->passThrough = DPort(p, 1)->pFormat->eEncoding == DPort(p, 0)->pFormat->eEncoding;
  if (p->passThrough) Unload(p);
}

OMX_AUDIO_PARAM_PORTFORMATTYPE* Find(OMX_AUDIO_PARAM_PORTFORMATTYPE* table, OMX_U32 n,
                                     OMX_AUDIO_CODINGTYPE e) {
  for (OMX_U32 i = 0; i < n; ++i)
    if (table[i].eEncoding == e) return &table[i];
  return nullptr;
}

OMX_ERRORTYPE SelectCodec(SVXAudioDecoderPrivate* p, const OMX_AUDIO_PARAM_PORTFORMATTYPE* f) {
  if (f->nPortIndex > 1) return OMX_ErrorBadPortIndex;
  SVXAudioDecoderPort* port = DPort(p, f->nPortIndex);
  // The entry points into the component's own tables and not at the caller's record, so the port
  // may keep it after the call.
  OMX_AUDIO_PARAM_PORTFORMATTYPE* entry =
      f->nPortIndex == 1 ? Find(p->sOutFormats, SVX_ADEC_OUTPUT_FORMATS, f->eEncoding)
                         : Find(p->sInFormats, SVX_ADEC_INPUT_FORMATS, f->eEncoding);
  if (entry == nullptr) return OMX_ErrorUnsupportedSetting;
  port->sPortDef.format.audio.eEncoding = f->eEncoding;
  if (f->nPortIndex == 0) {
    const ModuleRow* row = RowOf(f->eEncoding);
    // Covers an encoding added to the input table without a row in kModules; at present each input
    // encoding has one.
    if (row == nullptr) return OMX_ErrorUnsupportedSetting;
    port->sPortDef.format.audio.cMIMEType = Mime(row->mime);
    // PCM needs no module; the others need theirs (AMR the narrow-band one
    // until its band mode says otherwise). The loaded module is kept only
    // when it is the one.
    bool none = f->eEncoding == OMX_AUDIO_CodingPCM;
    // PCM fits when no module is loaded, other encodings when their own is. Wide-band AMR is also
    // loaded as OMX_AUDIO_CodingAMR, so choosing AMR again does not throw it out for the
    // narrow-band module.
    bool fits =
        none ? p->pCodec == nullptr : p->pCodec != nullptr && p->eCodecEncoding == f->eEncoding;
    // The second test catches a format record that SetRole changed without loading anything. With
    // MP3 loaded and the role then set to AAC, choosing MP3 finds a fitting module but another
    // format record, and reloads it.
    if (!fits || port->pFormat->eEncoding != f->eEncoding) {
      Unload(p);
      // AMR and MIDI start from a known output format; for other encodings sPcm keeps its values
      // until a decoded frame reports its own.
      if (f->eEncoding == OMX_AUDIO_CodingAMR) SetPcmOut(p, 1, 8000);
      if (f->eEncoding == OMX_AUDIO_CodingMIDI) SetPcmOut(p, 1, 22050);
      if (!none) {
        OMX_ERRORTYPE err = Load(p, row->table != nullptr ? row->table() : nullptr, f->eEncoding);
        // Leaves early with the old module already unloaded and pFormat still at the former entry.
        // Until a later selection succeeds, buffers are answered as failed.
        if (err != OMX_ErrorNone) return err;
        // Load does not know the AMR kinds and Unload cleared the field, so it is set here: 1 is
        // narrow band, 2 wide band, 0 no AMR module.
        if (f->eEncoding == OMX_AUDIO_CodingAMR) p->nAmrModule = 1;
      }
    }
  }
  // Must come before UpdatePassThrough, which compares this entry with the other port's. If the
  // output was already set to the same encoding, the module loaded above is released again there.
  port->pFormat = entry;
  UpdatePassThrough(p);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SelectAmr(SVXAudioDecoderPrivate* p, const OMX_AUDIO_PARAM_AMRTYPE* amr) {
  OMX_U32 mode = amr->eAMRBandMode;
  // Mode 5 gives kind 1, mode 12 gives kind 2; mode 0 and modes above 17 give 0 and are refused
  // before the current module is touched.
  OMX_U32 kind = mode >= 1 && mode <= 8 ? 1 : mode >= 9 && mode <= 17 ? 2 : 0;
  if (kind == 0) return OMX_ErrorUnsupportedSetting;
  if (p->pCodec != nullptr && p->nAmrModule == kind) return OMX_ErrorNone;
  Unload(p);
  // The wide-band module gets its mode counted from 0, so mode 9 is sent as 0 and mode 17 as 8.
  // The narrow-band module gets no parameter.
  OMX_ERRORTYPE err =
      kind == 2 ? Load(p, get_amrwb_dsp_dec_func_table(), OMX_AUDIO_CodingAMR, (int)(mode - 9))
                : Load(p, get_amr_dsp_dec_func_table(), OMX_AUDIO_CodingAMR);
  if (err == OMX_ErrorNone) p->nAmrModule = kind;
  return err;
}

// Changes the input port's description only and loads no module; that happens when the client sets
// the port format.
void SetRole(SVXAudioDecoderPrivate* p, const OMX_PARAM_COMPONENTROLETYPE* role) {
  p->sCurrentRole = *role;
  struct RoleRow {
    const char* role;
    OMX_AUDIO_CODINGTYPE e;
    const char* mime;
  };
  static const RoleRow kRoles[] = {
      {"audio_decoder.mp3", OMX_AUDIO_CodingMP3, "MP3"},
      {"audio_decoder.aac", OMX_AUDIO_CodingAAC, "AAC"},
      {"audio_decoder.wma", OMX_AUDIO_CodingWMA, "WMA"},
      {"audio_decoder.amrnb", OMX_AUDIO_CodingAMR, "AMR"},
      {"audio_decoder.ra", OMX_AUDIO_CodingRA, "REAL"},
      {"audio_decoder.midi", OMX_AUDIO_CodingMIDI, "MIDI"},
      {"audio_decoder.wav", OMX_AUDIO_CodingPCM, "WAV"},
      {"audio_decoder.adpcm", OMX_AUDIO_CodingADPCM, "WAV"},
  };
  // A role that matches no row leaves the port as it was. It is still stored in sCurrentRole, and
  // the caller sees no error.
  for (const RoleRow& r : kRoles) {
    if (std::strcmp(reinterpret_cast<const char*>(role->cRole), r.role) != 0) continue;
    SVXAudioDecoderPort* in = DPort(p, 0);
    in->pFormat = Find(p->sInFormats, SVX_ADEC_INPUT_FORMATS, r.e);
    in->sPortDef.format.audio.cMIMEType = Mime(r.mime);
    in->sPortDef.format.audio.eEncoding = r.e;
    return;
  }
}

void SendDvfs(OMX_U8 state) {
  OMX_U8 record[3] = {state, gEmClient, kDvfsLevel};
  HAL_EM_ENERGYMAN_Ctrl_Local(DEM_ENABLE_DVFS_FOR_CLIENT, record, nullptr);
  gDvfsState = state;
}

// A codec header at the start of the data: its length (the record's flag
// then cleared), else 0.
OMX_U32 TakeHeader(OMX_BUFFERHEADERTYPE* in) {
  OMX_OTHER_EXTRADATATYPE* x = SVXFilterExtraData(in);
  // No extra data, or extra data of another kind, means the buffer holds frames from its first
  // byte.
  if (x == nullptr || !(x->eType & kHeaderFlag)) return 0;
  // The same buffer can come back with its remaining bytes. With the flag left set, the next call
  // would cut frame data off as a second header.
  x->eType = static_cast<OMX_EXTRADATATYPE>(x->eType & ~kHeaderFlag);
  // The record's length comes from the sender, so it is held to the bytes the buffer really has.
  return x->nDataSize <= in->nFilledLen ? x->nDataSize : in->nFilledLen;
}

OMX_ERRORTYPE PassThrough(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in, OMX_BUFFERHEADERTYPE* out) {
  // A codec header is skipped and not copied: the output receives frame data only.
  SVXFilterConsume(in, TakeHeader(in));
  // Copies what fits and leaves the rest in the input for a later call. With 10000 bytes waiting
  // and an output of 4096, three calls deliver 4096, 4096 and 1808.
  OMX_U32 n = in->nFilledLen < out->nAllocLen ? in->nFilledLen : out->nAllocLen;
  if (n > 0) std::memcpy(out->pBuffer, in->pBuffer + in->nOffset, n);
  SVXFilterConsume(in, n);
  out->nOffset = 0;
  out->nFilledLen = n;
  out->nTimeStamp = in->nTimeStamp;
  out->nFlags &= ~OMX_BUFFERFLAG_EXTRADATA;
  // The end of stream goes with the output that carries the last bytes.
  if (in->nFilledLen > 0) out->nFlags &= ~OMX_BUFFERFLAG_EOS;
  // The input keeps its own end-of-stream flag, so the call that copies the last bytes marks its
  // output again.
  SVXRootEmptyBufferDone(h, in);
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}

}  // namespace

// ---- Creation
// ------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioDecoderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // The slot is in pComponentPrivate only until the private record replaces it below, so it must
  // be read first.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXAudioDecoderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXAudioDecoderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // Has to precede SVXFilterCompCreate: DPort treats each port record as the larger decoder type
  // with its pFormat field.
  p->nPortRecordSize = sizeof(SVXAudioDecoderPort);
  OMX_ERRORTYPE err = SVXFilterCompCreate(h);
  if (err != OMX_ErrorNone) {
    // Installed on this path too, so that a creation that failed part-way can be undone. The
    // parameter functions are not replaced here.
    comp->ComponentDeInit = SVXAudioDecoderDestroy;
    return err;
  }
  // Copied before the overrides below. Get and SetParameter pass indexes they do not know to the
  // functions in this copy; copying later would make them call themselves.
  p->sBaseTable = *comp;
  // An error, such as an MP3 module that does not open, is kept and returned at the end. The rest
  // of the setup still runs, so the component has its own destroy function when the caller cleans
  // up.
  err = SVXAudioDecoderPrivateInit(h);
  comp->GetParameter = SVXAudioDecoderGetParameter;
  comp->SetParameter = SVXAudioDecoderSetParameter;
  comp->ComponentDeInit = SVXAudioDecoderDestroy;
  // Done by the first decoder created and never repeated, so later instances reuse the client
  // number.
  if (!gEmRegistered) {
    gDvfsState = SYSPARM_IsAudioMMDvfsEnabled() ? 1 : 0;
    HAL_EM_ENERGYMAN_Ctrl_Local(DEM_REGISTER_CLIENT_ID, &gEmClient, nullptr);
    gEmRegistered = true;
  }
  SendDvfs(SYSPARM_IsAudioMMDvfsEnabled() ? 1 : 0);
  return err;
}

OMX_ERRORTYPE SVXAudioDecoderPrivateInit(OMX_HANDLETYPE h) {
  SVXAudioDecoderPrivate* p = Priv(h);
  for (OMX_U32 i = 0; i < SVX_ADEC_INPUT_FORMATS; ++i)
    p->sInFormats[i] = {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 0, i, kInputEncodings[i]};
  for (OMX_U32 i = 0; i < SVX_ADEC_OUTPUT_FORMATS; ++i)
    p->sOutFormats[i] = {sizeof(OMX_AUDIO_PARAM_PORTFORMATTYPE), {}, 1, i, kOutputEncodings[i]};
  p->sAmr = {sizeof p->sAmr,
             {},
             0,
             1,
             0,
             OMX_AUDIO_AMRBandModeNB0,
             OMX_AUDIO_AMRDTXModeOff,
             OMX_AUDIO_AMRFrameFormatConformance};
  p->sAac = {};
  p->sAac.nSize = sizeof p->sAac;
  p->sAac.nChannels = 2;
  p->sAac.nSampleRate = 48000;
  p->sAac.eAACProfile = OMX_AUDIO_AACObjectLC;
  p->sAac.eAACStreamFormat = OMX_AUDIO_AACStreamFormatMP2ADTS;
  p->sAac.eChannelMode = OMX_AUDIO_ChannelModeStereo;
  p->sMp3 = {};
  p->sMp3.nSize = sizeof p->sMp3;
  p->sMp3.nChannels = 2;
  p->sMp3.nSampleRate = 48000;
  // A starting value of 48000 Hz stereo in 16 bits. Decoded frames replace the channel count and
  // rate with those of the stream.
  p->sPcm = {};
  p->sPcm.nSize = sizeof p->sPcm;
  p->sPcm.nPortIndex = 1;
  p->sPcm.nChannels = 2;
  p->sPcm.eNumData = OMX_NumericalDataSigned;
  p->sPcm.nBitPerSample = 16;
  p->sPcm.nSamplingRate = 48000;
  p->sPcm.ePCMMode = OMX_AUDIO_PCMModeLinear;
  p->sAdpcm = {sizeof p->sAdpcm, {}, 0, 1, 4, 8000};
  p->passThrough = 0;
  p->runningTimestamp = 0;
  p->started = 0;
  p->pBufferProc = SVXAudioDecoderProcessBuffer;

  SVXAudioDecoderPort* in = DPort(p, 0);
  SVXAudioDecoderPort* out = DPort(p, 1);
  in->sPortDef.format.audio.cMIMEType = Mime("AMR");
  in->sPortDef.format.audio.eEncoding = OMX_AUDIO_CodingAMR;
  in->sPortDef.nBufferSize = SVX_ADEC_INPUT_BUFFER;
  in->sPortDef.nBufferCountActual = 1;
  in->pFormat = Find(p->sInFormats, SVX_ADEC_INPUT_FORMATS, OMX_AUDIO_CodingMP3);
  out->sPortDef.format.audio.cMIMEType = Mime("PCM");
  out->sPortDef.format.audio.eEncoding = OMX_AUDIO_CodingPCM;
  out->sPortDef.nBufferSize = SVX_ADEC_OUTPUT_BUFFER;
  out->sPortDef.nBufferCountActual = 1;
  // Entry 0 is PCM, which differs from the input's MP3 record, so the decoder starts with
  // pass-through off.
  out->pFormat = &p->sOutFormats[0];
  // The module of the input's current format record.
  return Load(p, get_mp3_dec_func_table(), OMX_AUDIO_CodingMP3);
}

OMX_ERRORTYPE SVXAudioDecoderPrivateDeInit(OMX_HANDLETYPE h) {
  SVXAudioDecoderPrivate* p = Priv(h);
  Unload(p);
  if (p->pSavedConfig != nullptr) OMX_OSAL_Free(p->pSavedConfig);
  // Cleared after the free, so that running this twice releases the copy once.
  p->pSavedConfig = nullptr;
  p->nSavedConfigLen = 0;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXAudioDecoderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXAudioDecoderPrivate* p = Priv(h);
  // The pointer is cleared at the end of a destroy, so a repeated call returns here.
  if (p == nullptr) return OMX_ErrorNone;
  SVXAudioDecoderPrivateDeInit(h);
  if (p->pPorts != nullptr) SVXFilterCompDestroy(h);
  // Freed after the base has been torn down, because the base still works on the same record.
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  SendDvfs(gDvfsState ? 0 : 1);
  return OMX_ErrorNone;
}

// ---- Parameters
// ----------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioDecoderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioDecoderPrivate* p = Priv(h);
  // Formats and modules can change only in Loaded, so buffer processing never sees its module
  // replaced by a parameter.
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamStandardComponentRole:
      SetRole(p, static_cast<OMX_PARAM_COMPONENTROLETYPE*>(v));
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex > 1) return OMX_ErrorBadPortIndex;
      p->pPorts[def->nPortIndex]->sPortDef = *def;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat:
      return SelectCodec(p, static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v));
    case OMX_IndexParamAudioPcm:
      // Stored for GetParameter only; the codec is not told. The next decoded frame overwrites the
      // channel count and rate with the real ones.
      p->sPcm = *static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAac:
      p->sAac = *static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioMp3:
      p->sMp3 = *static_cast<OMX_AUDIO_PARAM_MP3TYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAdpcm:
      p->sAdpcm = *static_cast<OMX_AUDIO_PARAM_ADPCMTYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioWma:
      p->sWma = *static_cast<OMX_AUDIO_PARAM_WMATYPE*>(v);
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAmr: {
      auto* amr = static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v);
      // On the output port the AMR record is just stored. On the input port its band mode decides
      // which AMR module is loaded.
      if (amr->nPortIndex == 1) {
        p->sAmr = *amr;
        return OMX_ErrorNone;
      }
      if (amr->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      return SelectAmr(p, amr);
    }
    // Accepted without effect, so a client that sends these settings does not fail.
    case OMX_IndexParamAudioInit:
    case OMX_IndexParamAudioRa:
    case OMX_IndexParamAudioMidi:
      return OMX_ErrorNone;
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXAudioDecoderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioDecoderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  OMX_U32 port = static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex;  // every record has it here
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
      OMX_U32 n = f->nPortIndex == 0 ? SVX_ADEC_INPUT_FORMATS : SVX_ADEC_OUTPUT_FORMATS;
      // The two ports have lists of different length: index 8 ends the input's and index 5 the
      // output's.
      if (f->nIndex >= n) return OMX_ErrorNoMore;
      f->eEncoding = (f->nPortIndex == 0 ? p->sInFormats : p->sOutFormats)[f->nIndex].eEncoding;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPcm: {
      // PCM is described at the output port only, while the compressed formats below, AMR apart,
      // are described at the input port only.
      if (port != 1) return OMX_ErrorBadPortIndex;
      auto* pcm = static_cast<OMX_AUDIO_PARAM_PCMMODETYPE*>(v);
      // Copied field by field so that the size, version and port number in the caller's record
      // stay as they were.
      pcm->nChannels = p->sPcm.nChannels;
      pcm->eNumData = p->sPcm.eNumData;
      pcm->nBitPerSample = p->sPcm.nBitPerSample;
      pcm->nSamplingRate = p->sPcm.nSamplingRate;
      pcm->ePCMMode = p->sPcm.ePCMMode;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioAac:
      if (port != 0) return OMX_ErrorBadPortIndex;
      *static_cast<OMX_AUDIO_PARAM_AACPROFILETYPE*>(v) = p->sAac;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioMp3:
      if (port != 0) return OMX_ErrorBadPortIndex;
      *static_cast<OMX_AUDIO_PARAM_MP3TYPE*>(v) = p->sMp3;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAdpcm:
      if (port != 0) return OMX_ErrorBadPortIndex;
      *static_cast<OMX_AUDIO_PARAM_ADPCMTYPE*>(v) = p->sAdpcm;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioWma:
      if (port != 0) return OMX_ErrorBadPortIndex;
      *static_cast<OMX_AUDIO_PARAM_WMATYPE*>(v) = p->sWma;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioAmr:
      if (port > 1) return OMX_ErrorBadPortIndex;
      *static_cast<OMX_AUDIO_PARAM_AMRTYPE*>(v) = p->sAmr;
      return OMX_ErrorNone;
    case OMX_IndexParamAudioRa:
    case OMX_IndexParamAudioMidi:
      return OMX_ErrorNone;
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

// ---- Buffers
// -------------------------------------------------------------------------------------

OMX_ERRORTYPE SVXAudioDecoderProcessBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* in,
                                           OMX_BUFFERHEADERTYPE* out) {
  SVXAudioDecoderPrivate* p = Priv(h);
  // Runs for the first buffer and whenever the sender marks a new start time: the output clock is
  // set to the input's time stamp and the codec forgets its earlier stream.
  if ((in->nFlags & OMX_BUFFERFLAG_STARTTIME) || !p->started) {
    p->runningTimestamp = in->nTimeStamp;
    // Cleared so that the rest of this buffer, coming back for its next frame, does not reset the
    // codec and the clock again.
    in->nFlags &= ~OMX_BUFFERFLAG_STARTTIME;
    p->started = 1;
    if (p->pCodec != nullptr) p->pCodec->property(p->hCodec, CODEC_PROP_RESET, 0);
  }
  // A first assumption that later steps may take back: pass-through when bytes remain, MIDI until
  // the module itself reports the end.
  if (in->nFlags & OMX_BUFFERFLAG_EOS) out->nFlags |= OMX_BUFFERFLAG_EOS;
  if (p->passThrough) return PassThrough(h, in, out);

  SVXAudioDecoderPort* inPort = DPort(p, 0);
  const char* mime = inPort->sPortDef.format.audio.cMIMEType;
  bool midi = mime != nullptr && std::strcmp(mime, "MIDI") == 0;
  // One MIDI input can yield many output frames, so the sender's end-of-stream mark says nothing
  // about the end of the sound. It is removed here and set again when the module reports
  // CODEC_END_OF_STREAM.
  if (midi) {
    in->nFlags &= ~OMX_BUFFERFLAG_EOS;
    out->nFlags &= ~OMX_BUFFERFLAG_EOS;
  }
  out->nFlags &= ~OMX_BUFFERFLAG_EXTRADATA;
  const audio_dec_func_table_t* c = p->pCodec;
  codec_status_t st = CODEC_SUCCESS;
  OMX_U32 outBytes = 0;
  OMX_U32 consumed = 0;  // by the frame decoded in this call
  bool failed = false;

  OMX_U32 header = TakeHeader(in);
  if (header > 0 && c != nullptr) {
    const OMX_U8* data = in->pBuffer + in->nOffset;
    // A copy of the newest header is kept to restart AAC after a bad frame. If the allocation
    // fails, the length is 0 and decoding goes on; only that restart is lost.
    if (p->pSavedConfig != nullptr) OMX_OSAL_Free(p->pSavedConfig);
    p->pSavedConfig = static_cast<OMX_U8*>(OMX_OSAL_Malloc(header));
    p->nSavedConfigLen = p->pSavedConfig != nullptr ? header : 0;
    if (p->pSavedConfig != nullptr) std::memcpy(p->pSavedConfig, data, header);
    // The module is told the header's length first, because the header call itself passes only a
    // pointer.
    c->property(p->hCodec, CODEC_PROP_INPUT_BYTES, (int)header);
    c->header(p->hCodec, data, &st);
    // Without an accepted header the frames cannot be decoded, so the whole input is dropped, the
    // client gets an error event and both buffers are returned, the output empty. This is the one
    // codec failure here that also makes the method return an error.
    if (st != CODEC_SUCCESS) {
      SVXRootSendEvent(h, OMX_EventError, OMX_ErrorUndefined, 0, nullptr);
      in->nOffset += in->nFilledLen;
      in->nFilledLen = 0;
      out->nOffset = 0;
      out->nFilledLen = 0;
      SVXRootEmptyBufferDone(h, in);
      SVXRootFillBufferDone(h, out);
      return OMX_ErrorUndefined;
    }
    c->property(p->hCodec, CODEC_PROP_OUTPUT_SIZE, (int)in->nFilledLen);
    SVXFilterConsume(in, header);
    // The returned size is not used and the status is reset after it, so a complaint from this
    // call does not count as a decoding failure.
    c->framesize(p->hCodec, &st);
    st = CODEC_SUCCESS;
  } else if (header > 0) {
    // No module to hand the header to; it is dropped, and any frame data behind it ends in the
    // failure branch below.
    SVXFilterConsume(in, header);
  }

  // The module hears of what is left of the input, an empty one included.
  const int need =
      c != nullptr ? c->property(p->hCodec, CODEC_PROP_INPUT_BYTES, (int)in->nFilledLen) : 0;
  if (in->nFilledLen == 0) {
    // Nothing to decode: the output goes out empty.
    out->nTimeStamp = p->runningTimestamp;
    // The clock moves to the time of this empty input, so the next output carries that stamp.
    p->runningTimestamp = in->nTimeStamp;
  } else if (c == nullptr) {
    // Frame data without a module: the input is dropped whole so that the stream moves on, and the
    // output is marked as corrupt below.
    failed = true;
    in->nOffset += in->nFilledLen;
    in->nFilledLen = 0;
    out->nTimeStamp = p->runningTimestamp;
    p->runningTimestamp = in->nTimeStamp;
  } else {
    int used = 0;
    OMX_U32 channels = 0, rate = 0, samples = 0;
    // The module has answered how many output bytes it would need. A negative answer or one above
    // the buffer's size means the frame call is skipped, since that call would write into the
    // buffer.
    if (need < 0 || (OMX_U32)need > out->nAllocLen) {
      st = CODEC_FAILED;  // the frame would not fit the output
    } else {
      // The modules that write as much as they have (the DSP decoders, the
      // ringer, WMA) are held to the output buffer's size.
      c->property(p->hCodec, CODEC_PROP_OUTPUT_SIZE, (int)out->nAllocLen);
      used = c->frame(p->hCodec, in->pBuffer + in->nOffset,
                      reinterpret_cast<OMX_S16*>(out->pBuffer), &st);
    }
    if (st == CODEC_SUCCESS) {
      // A separate status for these queries, so that they cannot turn a decoded frame into a
      // failed one.
      codec_status_t s2 = CODEC_SUCCESS;
      samples = (OMX_U32)c->framesize(p->hCodec, &s2);
      channels = (OMX_U32)c->numchannels(p->hCodec, &s2);
      rate = (OMX_U32)c->samplingfrequency(p->hCodec, &s2);
      // Zero means the module does not know yet, so the last known value stays. Through sPcm a
      // client can read the stream's real format with GetParameter.
      if (channels != 0) p->sPcm.nChannels = channels;
      if (rate != 0) p->sPcm.nSamplingRate = rate;
      // The frame size counts samples per channel and each sample takes 2 bytes: 2 channels of
      // 1152 samples make 4608 bytes.
      outBytes = channels * samples * 2;
      // nFilledLen must not exceed nAllocLen, so a size that does not fit is treated as a failed
      // frame.
      if (outBytes > out->nAllocLen) st = CODEC_FAILED;
    }
    if (st != CODEC_SUCCESS) {
      failed = true;
      if (DPort(p, 0)->pFormat->eEncoding == OMX_AUDIO_CodingAAC) {
        OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [AudioDecoder] Resetting AAC Decoder \r\n");
        // Feeds the saved header in again so that the next frame meets a configured decoder. Its
        // status goes to s3, because st is still needed for the end-of-stream test below.
        if (p->pSavedConfig != nullptr) {
          codec_status_t s3 = CODEC_SUCCESS;
          c->property(p->hCodec, CODEC_PROP_INPUT_BYTES, (int)p->nSavedConfigLen);
          c->header(p->hCodec, p->pSavedConfig, &s3);
        }
      }
      if (midi && st == CODEC_END_OF_STREAM) {
        // The real end of the sound: the marks withheld at the start of the call are put on both
        // buffers now.
        in->nFlags |= OMX_BUFFERFLAG_EOS;
        out->nFlags |= OMX_BUFFERFLAG_EOS;
      }
      // After a failure the rest of the input is given up. Keeping it would bring the same bytes
      // back to fail at the same place again and again.
      in->nOffset += in->nFilledLen;
      in->nFilledLen = 0;
      out->nTimeStamp = p->runningTimestamp;
      p->runningTimestamp = in->nTimeStamp;
    } else {
      // The module's count is held between 0 and the bytes present, so that the remaining length
      // cannot drop below zero and wrap.
      consumed = used < 0 ? 0 : (OMX_U32)used;
      if (consumed > in->nFilledLen) consumed = in->nFilledLen;
      SVXFilterConsume(in, consumed);
      // The output gets the time at which its first sample plays; the clock moves on by the
      // frame's duration only afterwards. The input's own stamp is not used here, so the frames of
      // one buffer follow each other without gaps.
      out->nTimeStamp = p->runningTimestamp;
      if (channels != 0 && rate != 0)
        p->runningTimestamp += (OMX_TICKS)((OMX_U64)(outBytes / 2 / channels) * 1000000 / rate);
    }
  }
  // The input may still hold bytes for further frames; only the part decoded in this call has been
  // consumed.
  SVXRootEmptyBufferDone(h, in);
  // A bad frame still sends an output, empty and marked as corrupt, and the method reports
  // OMX_ErrorNone, so one damaged frame does not stop the stream.
  if (failed) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [AudioDecoder] decoding failed \r\n");
    out->nOffset = 0;
    out->nFilledLen = 0;
    out->nFlags |= OMX_BUFFERFLAG_DATACORRUPT;
  } else {
    OMX_OSAL_Trace(0, "\r\n [AudioDecoder] decoded one frame bytes consumed %d \r\n",
                   (int)consumed);
    out->nOffset = 0;
    out->nFilledLen = outBytes;
  }
  SVXRootFillBufferDone(h, out);
  return OMX_ErrorNone;
}
