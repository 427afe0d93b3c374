// The polyphonic ringer reader (SVXPolyringerReader.h).
//
// Relies on the source base, the memory files of the format handlers, the
// audio library and the board's file calls.
#include "SVXPolyringerReader.h"

#include <cstring>

#include "SVXAudioReader.h"
#include "audio_api.h"
#include "audio_device.h"
#include "audio_ringtone.h"
#include "svx_handler.h"

namespace {

// The result of the last probe, shared by every instance.
OMX_U32 gContentFlags = 0;
// Codec that the content support query reports. Each probe resets it to MIDI and changes it only
// when the audio library rejects the data, so after a failed open it still reads MIDI and the
// content flags carry the error.
OMX_U32 gCodec = SVX_CODE_MIDI;

SVXPolyringerReaderPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXPolyringerReaderPrivate*>(SVXRootPriv(h));
}

// The scan for the path relies on the terminator that SetParameter forces into the last byte of
// the stored URI.
const char* UriPath(SVXPolyringerReaderPrivate* p) {
  return SVXReaderPathFromUri(reinterpret_cast<const char*>(p->sContentURI.contentURI));
}

bool At(const OMX_U8* data, OMX_U32 length, OMX_U32 offset, const char* text) {
  const OMX_U32 n = static_cast<OMX_U32>(std::strlen(text));
  // The length test comes first, so short data is refused without being read. With 10 bytes, a
  // four-letter tag at offset 8 needs 12 and gives false.
  return offset + n <= length && std::memcmp(data + offset, text, n) == 0;
}

bool IsSmaf(const OMX_U8* data, OMX_U32 length) {
  // A SMAF file opens with its tag and a four-byte size, so the first inner chunk starts at offset
  // 8. The size itself is not checked.
  return At(data, length, 0, "MMMD") && At(data, length, 8, "CNTI");
}

// Whether the first bytes of a large file are those of a ringtone the
// reader plays: a standard MIDI file, SMAF, an EMelody, or an iMelody of
// version 1 (given on its second line).
bool LooksLikeRingtone(const OMX_U8* head, OMX_U32 length) {
  if (At(head, length, 0, "MThd") || IsSmaf(head, length) ||
      At(head, length, 0, "BEGIN:EMELODY\r\n"))
    return true;
  // The EMelody tag above must end in a carriage return and line feed, while this one is matched
  // without a line end, so an iMelody with bare line feeds also passes.
  if (!At(head, length, 0, "BEGIN:IMELODY")) return false;
  const void* eol = std::memchr(head, '\n', length);
  if (eol == nullptr) return false;
  // Offset of the first byte after the line feed. For a first line ending in carriage return and
  // line feed, the feed is at 14 and the version is looked for at 15.
  const OMX_U32 second = static_cast<OMX_U32>(static_cast<const OMX_U8*>(eol) - head) + 1;
  return At(head, length, second, "VERSION:1.");
}

// The data to probe: a caller's memory block in place, or the whole file
// read into a block of our own.
struct ProbeData {
  svx_source_t src = {};
  OMX_U8* data = nullptr;
  OMX_U32 length = 0;
  // Set only after a block was allocated here, so that ReleaseProbe never frees a caller's memory.
  bool own = false;
};

// Fills the probe data or returns an error, and in either case the source may have been opened, so
// the caller has to run ReleaseProbe afterwards.
OMX_ERRORTYPE LoadForProbe(const char* path, ProbeData* d, OMX_FILE_PROPERTYTYPE* props) {
  const OMX_S32 opened = svx_source_open(&d->src, path, "rb");
  if (d->src.bBMOn || opened == -2) {
    // The open result is tested before the memory descriptor is touched, because after a failed
    // open the descriptor may not be set.
    if (opened != 0 || d->src.bm->size == 0) {
      gContentFlags = OMX_CONTENT_FILE_IO_ERROR;
      return OMX_ErrorBadParameter;
    }
    // Memory data is used where it lies, so own stays false.
    d->data = d->src.bm->base;
    d->length = d->src.bm->size;
    return OMX_ErrorNone;
  }
  if (opened != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n SVXPolyringerReaderGetFileProperty Can not open the input file %s \r\n",
                   path);
    gContentFlags = OMX_CONTENT_FILE_IO_ERROR;
    return OMX_ErrorNotImplemented;
  }
  const OMX_S32 size = fsize_check(&d->src);
  // A large file has its first bytes checked before memory is allocated for all of it. The limit
  // is cast to signed so that a negative size from a failed query is not taken for a huge one; it
  // falls through to the test below.
  if (size > static_cast<OMX_S32>(SVX_POLYRINGER_HEADER_CHECK_ABOVE)) {
    OMX_U8 head[SVX_POLYRINGER_HEADER_BYTES] = {};
    const OMX_S32 got = fread_check(head, 1, sizeof head, &d->src);
    // A failed read counts as zero bytes, which matches no signature and so refuses the file.
    if (!LooksLikeRingtone(head, got > 0 ? static_cast<OMX_U32>(got) : 0)) {
      props->propertyIndex = OMX_UNKNO_FILE;
      return OMX_ErrorFormatNotDetected;
    }
    // The header check moved the read position, and without this rewind the full read would begin
    // after the header.
    fseek_check(&d->src, 0, 0);
  }
  // Rejecting zero and negative sizes here keeps them from being turned into an unsigned
  // allocation size.
  if (size <= 0) {
    gContentFlags = OMX_CONTENT_FILE_PARSING_ERROR;
    return OMX_ErrorBadParameter;
  }
  d->data = static_cast<OMX_U8*>(OMX_OSAL_Malloc(static_cast<OMX_U32>(size)));
  if (d->data == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [PolyringerReader] no memery for read midi file\r\n");
    gContentFlags = OMX_CONTENT_OUT_OF_RESOURCE_ERROR;
    return OMX_ErrorInsufficientResources;
  }
  d->own = true;
  const OMX_S32 got = fread_check(d->data, 1, static_cast<OMX_U32>(size), &d->src);
  // The length is what was actually read, so a short read leaves the rest of the block outside the
  // data handed on.
  d->length = got > 0 ? static_cast<OMX_U32>(got) : 0;
  return OMX_ErrorNone;
}

void ReleaseProbe(ProbeData* d, const char* path) {
  if (d->own) OMX_OSAL_Free(d->data);
  // Only a real file has a handle to close; it is closed by hand so that a failure can be traced
  // with its path.
  const bool file = !d->src.bBMOn && d->src.fp != FS_NULL;
  if (file && FS_Close(d->src.fp) != 0)
    OMX_OSAL_Trace(OMX_TRACE_WARNING,
                   "\r\n SVXPolyringerReaderGetFileProperty Can not close the input file %s \r\n",
                   path);
  // Clearing the handle keeps fclose_check from being given one that is already closed.
  if (file) d->src.fp = FS_NULL;
  fclose_check(&d->src);
}

// Gives the lent header its own memory back.
void TakeBackLent(SVXPolyringerReaderPrivate* p) {
  // Does nothing when no header is out on loan, so callers need not check first.
  if (p->pLentHeader == nullptr) return;
  p->pLentHeader->pBuffer = p->pOwnBuffer;
  p->pLentHeader->nAllocLen = p->nOwnAllocLen;
  p->pLentHeader = nullptr;
  p->pOwnBuffer = nullptr;
  p->nOwnAllocLen = 0;
}

// The data of the one buffer: read from the file into it, or the caller's
// block lent to it; *length the bytes.
OMX_ERRORTYPE LoadForFill(SVXPolyringerReaderPrivate* p, const char* path, OMX_BUFFERHEADERTYPE* b,
                          OMX_U32* length) {
  svx_source_t src = {};
  const OMX_S32 opened = svx_source_open(&src, path, "rb");
  if (src.bBMOn || opened == -2) {
    const bool empty = opened != 0 || src.bm->size == 0;
    if (!empty) {
      p->pLentHeader = b;
      // The header's own pointer and size are saved before they are overwritten, since
      // TakeBackLent can restore them only from here. One loan can be held at a time, which fits
      // the single output buffer.
      p->pOwnBuffer = b->pBuffer;
      p->nOwnAllocLen = b->nAllocLen;
      b->pBuffer = src.bm->base;
      b->nAllocLen = src.bm->size;
      *length = src.bm->size;
    }
    // Only the source is closed here. The header goes on pointing at the caller's block, which
    // must therefore stay valid until the loan ends.
    fclose_check(&src);
    if (!empty) return OMX_ErrorNone;
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n SVXPolyringerReaderFillThisBuffer buffer mode buffer empty\r\n");
    return OMX_ErrorBadParameter;
  }
  if (opened != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [PolyringerReader] Can not open the input file %s \r\n",
                   path);
    return OMX_ErrorNotImplemented;
  }
  // The read is bounded by the header's allocation, so the buffer size sets the largest melody
  // that can be delivered whole. A failed read becomes a length of 0 and not an error.
  const OMX_S32 got = fread_check(b->pBuffer, 1, b->nAllocLen, &src);
  *length = got > 0 ? static_cast<OMX_U32>(got) : 0;
  fclose_check(&src);
  return OMX_ErrorNone;
}

// An iMelody becomes a standard MIDI file in the header's own memory (a
// caller's block is never written); 0 when it does not fit.
OMX_U32 ConvertIMelody(SVXPolyringerReaderPrivate* p, OMX_BUFFERHEADERTYPE* b, OMX_U32 length) {
  UInt8* midi = nullptr;
  UInt32 midiLength = 0;
  // The conversion reads the text while the header may still point at the caller's block, and its
  // result is a separate allocation.
  const UInt32 ok =
      Audio_iMelody2Midi(b->pBuffer, length, SVX_POLYRINGER_IMELODY_INSTRUMENT, &midi, &midiLength);
  // The loan has to end after the conversion and before the size test. A 300-byte text lent to the
  // header leaves nAllocLen at 300, and a 2000-byte result would be measured against that instead
  // of the header's own size.
  TakeBackLent(p);
  OMX_U32 out = 0;
  if (ok != 0 && midiLength <= b->nAllocLen) {
    std::memcpy(b->pBuffer, midi, midiLength);
    out = midiLength;
  } else {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "\r\n [PolyringerReader] converted size=%d pOut->nAllocLen=%d "
                   "pConvertedMidi=%x\r\n",
                   static_cast<int>(midiLength), static_cast<int>(b->nAllocLen),
                   static_cast<unsigned>(reinterpret_cast<uintptr_t>(midi)));
  }
  // The converted copy is released whether or not it fitted.
  audio_mem_free(midi);
  return out;
}

void SetOutputPort(SVXPolyringerReaderPrivate* p) {
  OMX_PARAM_PORTDEFINITIONTYPE& def = p->pOutputPort->sPortDef;
  def.eDir = OMX_DirOutput;
  def.eDomain = OMX_PortDomainAudio;
  // One buffer is enough because the whole melody is delivered in a single fill.
  def.nBufferCountActual = 1;
  def.nBufferSize = SVX_POLYRINGER_BUFFER;
  def.format.audio = {};
  def.format.audio.cMIMEType = const_cast<char*>("MIDI");
  def.format.audio.eEncoding = OMX_AUDIO_CodingMIDI;
}

}  // namespace

OMX_ERRORTYPE SVXPolyringerReaderCreate(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p =
      static_cast<SVXPolyringerReaderPrivate*>(OMX_OSAL_Malloc(sizeof(SVXPolyringerReaderPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  p->nPortRecordSize = sizeof(SVXRootPort);
  // The record is attached and its port size set before the base create, which works on that
  // record.
  OMX_ERRORTYPE err = SVXSourceCompCreate(h);
  // Installed before the error check, so a component whose base create failed is still cleaned up
  // by this reader's own destroy.
  comp->ComponentDeInit = SVXPolyringerReaderDestroy;
  if (err != OMX_ErrorNone) return err;
  // The copy is taken after the base has filled the table and before the overrides go in, so calls
  // through it reach the base and do not come back here.
  p->sBaseTable = *comp;
  SVXPolyringerReaderPrivateInit(h);
  comp->GetParameter = SVXPolyringerReaderGetParameter;
  comp->SetParameter = SVXPolyringerReaderSetParameter;
  comp->GetConfig = SVXPolyringerReaderGetConfig;
  comp->FreeBuffer = SVXPolyringerReaderFreeBuffer;
  // The base idle procedure is kept and called from the replacement, which adds the probe to it.
  p->pRootIdleProc = p->pIdleProc;
  p->pIdleProc = SVXPolyringerReaderIdleProc;
  return OMX_ErrorNone;
}

// Needs the output port that the base create makes, so it cannot run before it.
OMX_ERRORTYPE SVXPolyringerReaderPrivateInit(OMX_HANDLETYPE h) {
  SVXPolyringerReaderPrivate* p = Priv(h);
  p->sContentURI.nSize = sizeof p->sContentURI;
  SetOutputPort(p);
  p->pBufferProc = SVXPolyringerReaderFillThisBuffer;
  return OMX_ErrorNone;
}

// There is nothing to release, since Destroy ends the loan and frees the private record itself.
OMX_ERRORTYPE SVXPolyringerReaderPrivateDeInit(OMX_HANDLETYPE) { return OMX_ErrorNone; }

OMX_ERRORTYPE SVXPolyringerReaderDestroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXPolyringerReaderPrivate* p = Priv(h);
  if (p == nullptr) return OMX_ErrorNone;
  // The loan ends before the base teardown, so that a header still held there carries its own
  // memory and not the caller's block.
  TakeBackLent(p);
  // The ports are missing when the base create failed early, and then the base teardown is
  // skipped.
  if (p->pPorts != nullptr) SVXSourceCompDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPolyringerReaderGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXPolyringerReaderPrivate* p = Priv(h);
  if (p->state_ == OMX_StateInvalid) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamAudioInit:
      *static_cast<OMX_PORT_PARAM_TYPE*>(v) = p->sPortParam;
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      *def = p->pOutputPort->sPortDef;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      // One format is offered, so an enumeration gets MIDI at index 0 and is told to stop at index
      // 1.
      if (f->nIndex != 0) return OMX_ErrorNoMore;
      f->eEncoding = OMX_AUDIO_CodingMIDI;
      return OMX_ErrorNone;
    }
    case OMX_IndexGetFileProperty:
      // Each such query runs a full probe that opens and reads the content again and replaces the
      // shared result.
      return SVXPolyringerReaderGetFileProperty(h, static_cast<OMX_FILE_PROPERTYTYPE*>(v));
    case OMX_IndexParamSeekable:
      static_cast<OMX_PARAM_SEEKABLETYPEZV*>(v)->bSeekable = OMX_FALSE;
      return OMX_ErrorNone;
    case OMX_IndexConfigContentSupportInfo: {
      auto* c = static_cast<OMX_CONFIG_CONTENTSUPPORTINFOZV*>(v);
      c->video = {};
      // Answers from the last probe made by whichever instance ran it, so the file property should
      // be asked for first.
      return SVXPolyringerReaderContentSupportInfo(&c->nFlag, &c->audio);
    }
    default:
      return p->sBaseTable.GetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXPolyringerReaderSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXPolyringerReaderPrivate* p = Priv(h);
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  switch (static_cast<OMX_U32>(nIndex)) {
    case OMX_IndexParamContentURI:
      p->sContentURI = *static_cast<OMX_PARAM_CONTENTURITYPE*>(v);
      // The copied URI may fill its array completely; the forced terminator bounds later string
      // reads.
      p->sContentURI.contentURI[OMX_CONTENTURI_SIZE - 1] = '\0';
      return OMX_ErrorNone;
    case OMX_IndexParamPortDefinition: {
      auto* def = static_cast<OMX_PARAM_PORTDEFINITIONTYPE*>(v);
      if (def->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      if (def->eDir != OMX_DirOutput || def->eDomain != OMX_PortDomainAudio)
        return OMX_ErrorBadParameter;
      if (def->format.audio.eEncoding != OMX_AUDIO_CodingMIDI) return OMX_ErrorUnsupportedSetting;
      // Only the buffer count and size are taken over; the other fields of the caller's definition
      // are checked or ignored, and the port stays a MIDI output.
      OMX_PARAM_PORTDEFINITIONTYPE& own = p->pOutputPort->sPortDef;
      own.nBufferCountActual = def->nBufferCountActual;
      own.nBufferSize = def->nBufferSize;
      return OMX_ErrorNone;
    }
    case OMX_IndexParamAudioPortFormat: {
      auto* f = static_cast<OMX_AUDIO_PARAM_PORTFORMATTYPE*>(v);
      if (f->nPortIndex != 0) return OMX_ErrorBadPortIndex;
      if (f->nIndex != 0) return OMX_ErrorNoMore;
      return f->eEncoding == OMX_AUDIO_CodingMIDI ? OMX_ErrorNone : OMX_ErrorUnsupportedSetting;
    }
    case OMX_IndexParamAudioInit:
      // Accepted without effect, since the port layout is fixed.
      return OMX_ErrorNone;
    default:
      return p->sBaseTable.SetParameter(h, nIndex, v);
  }
}

OMX_ERRORTYPE SVXPolyringerReaderGetConfig(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  // Going through GetParameter gives this query the same null and state checks as the parameter
  // route.
  if (static_cast<OMX_U32>(nIndex) == OMX_IndexConfigContentSupportInfo)
    return SVXPolyringerReaderGetParameter(h, nIndex, v);
  return Priv(h)->sBaseTable.GetConfig(h, nIndex, v);
}

OMX_ERRORTYPE SVXPolyringerReaderFreeBuffer(OMX_HANDLETYPE h, OMX_U32 nPortIndex,
                                            OMX_BUFFERHEADERTYPE* b) {
  SVXPolyringerReaderPrivate* p = Priv(h);
  // The header must have its own memory back before the base frees it, or the base would be handed
  // a pointer into the caller's block.
  if (b != nullptr && b == p->pLentHeader) TakeBackLent(p);
  return p->sBaseTable.FreeBuffer(h, nPortIndex, b);
}

OMX_ERRORTYPE SVXPolyringerReaderContentSupportInfo(OMX_U32* pFlag,
                                                    OMX_AUDIO_CONTENT_SUPPORT_INFO* pAudio) {
  if (pFlag == nullptr || pAudio == nullptr) return OMX_ErrorBadParameter;
  SVX_MP_AUDIO_CONTENT_SUPPORT_INFO codec = {};
  codec.nCodec = gCodec;
  // The mapping comes before the flag is written, so when it fails the caller's flag is untouched.
  if (svx_mp2omx_audio_content_support(&codec, pAudio) != 0) return OMX_ErrorBadParameter;
  *pFlag = svx_mp2omx_content_support_flag(gContentFlags);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPolyringerReaderGetFileProperty(OMX_HANDLETYPE h, OMX_FILE_PROPERTYTYPE* props) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n SVXPolyringerReaderGetFileProperty get file property \r\n");
  if (props == nullptr) return OMX_ErrorBadParameter;
  // The shared result is reset first, so an earlier failure does not leak into this probe.
  gContentFlags = 0;
  gCodec = SVX_CODE_MIDI;
  props->propertyIndex = OMX_MIDI_FILE;
  OMX_FM_MIDI_PROPS& midi = props->props.midiProps;
  midi = {};
  const char* path = UriPath(Priv(h));
  if (path[0] == '\0') {
    gContentFlags = OMX_CONTENT_FILE_IO_ERROR;
    return OMX_ErrorFormatNotDetected;
  }
  ProbeData d;
  OMX_ERRORTYPE err = LoadForProbe(path, &d, props);
  if (err == OMX_ErrorNone) {
    UInt32 duration = 0;
    switch (Audio_GetInfo(d.data, d.length, &duration)) {
      case MEDIA_MIDI:
        midi.midi_type = MIDI;
        break;
      case MEDIA_SMAF:
        midi.midi_type = SMAF;
        break;
      case MEDIA_IMELODY:
        // An iMelody without any playing time is refused, a test that MIDI and SMAF do not get. An
        // accepted one is reported as MIDI because the fill converts it to that.
        if (duration == 0) {
          err = OMX_ErrorFormatNotDetected;
          break;
        }
        midi.midi_type = MIDI;
        break;
      case MEDIA_EMELODY:
        OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                       "\r\n [PolyringerReader] EMELODY type, not supported\r\n");
        // An EMelody is recognised but not refused: the call succeeds with an unknown type and a
        // duration of 0.
        midi.midi_type = UNKN_MIDITYPE;
        duration = 0;
        break;
      default:
        err = OMX_ErrorFormatNotDetected;
        break;
    }
    // Only a verdict of the audio library is recorded here; when loading failed, this whole block
    // is skipped and the flags set by LoadForProbe remain.
    if (err != OMX_ErrorNone) {
      props->propertyIndex = OMX_UNKNO_FILE;
      gContentFlags = OMX_CONTENT_UNSUPPORTED_AUDIO_FORMAT;
      gCodec = SVX_POLYRINGER_CODEC_UNKNOWN;
    } else {
      midi.duration = duration;
      midi.filesize = d.length;
    }
  }
  // Runs after failed loads as well, since an open source or an allocated block may be left from
  // them.
  ReleaseProbe(&d, path);
  return err;
}

OMX_ERRORTYPE SVXPolyringerReaderFillThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE*,
                                                OMX_BUFFERHEADERTYPE* b) {
  SVXPolyringerReaderPrivate* p = Priv(h);
  // A header coming back from an earlier fill may still point at the caller's block, so it regains
  // its own memory before being reused.
  if (b == p->pLentHeader) TakeBackLent(p);
  b->nOffset = 0;
  b->nFilledLen = 0;
  if (p->bReadDone) {
    // The whole melody has gone: the stream stays at its end.
    b->nFlags = OMX_BUFFERFLAG_EOS;
    return OMX_ErrorNone;
  }
  const char* path = UriPath(p);
  if (path[0] == '\0') return OMX_ErrorFormatNotDetected;
  OMX_U32 length = 0;
  const OMX_ERRORTYPE err = LoadForFill(p, path, b, &length);
  if (err != OMX_ErrorNone) return err;
  // The type is asked without a duration. MIDI and SMAF go out unchanged, and only an iMelody is
  // rewritten; the length is then that of the converted data.
  if (length > 0 && Audio_GetInfo(b->pBuffer, length, nullptr) == MEDIA_IMELODY)
    length = ConvertIMelody(p, b, length);
  // Set only after a successful load, so a failed open is tried again on the next call. An empty
  // read or a conversion that did not fit also ends the stream, with an empty buffer.
  p->bReadDone = 1;
  // The single buffer is both the start and the end of the stream, so it carries both flags and a
  // time of 0.
  b->nFlags = OMX_BUFFERFLAG_EOS | OMX_BUFFERFLAG_STARTTIME;
  b->nTimeStamp = 0;
  b->nFilledLen = length;
  if (length > 0)
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [PolyringerReader] Reading succeeded %d bytes\r\n",
                   static_cast<int>(length));
  else
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n [PolyringerReader] Reading failed \r\n");
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SVXPolyringerReaderIdleProc(OMX_HANDLETYPE h, SVXCompMsg* msg) {
  SVXPolyringerReaderPrivate* p = Priv(h);
  // The base runs first, because the test below needs the state that results from the message.
  const OMX_ERRORTYPE err = p->pRootIdleProc(h, msg);
  // The message type is in the low byte, so 0x0105 compares as 0x05. The state is checked as well
  // as the request, so a refused transition triggers no probe.
  const bool toExecuting = (msg->type & 0xFFu) == SVX_MSG_SetState &&
                           msg->param == OMX_StateExecuting && p->state_ == OMX_StateExecuting;
  // Without callbacks there is nobody to tell, and the file is not read.
  if (!toExecuting || p->pCallbacks == nullptr) return err;
  auto* props = static_cast<OMX_FILE_PROPERTYTYPE*>(OMX_OSAL_Malloc(sizeof(OMX_FILE_PROPERTYTYPE)));
  const OMX_ERRORTYPE probe = props != nullptr ? SVXPolyringerReaderGetFileProperty(h, props)
                                               : OMX_ErrorInsufficientResources;
  // The property record is scratch space; what remains of the probe is its result code and the
  // shared content flags and codec.
  OMX_OSAL_Free(props);
  if (probe == OMX_ErrorNone)
    SVXRootSendEvent(h, OMX_EventPortFormatDetected, 0, 0, nullptr);
  else
    SVXRootSendEvent(h, OMX_EventError, OMX_ErrorFormatNotDetected, 0, nullptr);
  return err;
}
