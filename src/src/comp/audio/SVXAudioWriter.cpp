// The audio writers (SVXAudioWriter.h): one implementation over the family
// table, and each member's named entries.
//
// Relies on the container muxer base, the AMR, AAC, WAV and MP3 handlers'
// writers and the OS layer.
#include "SVXAudioWriter.h"

#include <cstring>

#include "svx_aachandler.h"
#include "svx_amrhandler.h"
#include "svx_mp3handler.h"
#include "svx_wavhandler.h"

// Drives four sound-only file writers from one set of functions, with a table row choosing the
// encoding, the parameter index and the handler calls. Create installs the shared functions over
// the container muxer base and stores the row in the private record, where the later calls find
// it. A recording then runs through CreateContent, which opens the file, EmptyThisBuffer for each
// buffer, and Finish. Parameters are accepted only in the Loaded state and kept in the private
// record, where the WAV open reads its PCM format.
struct SVXAudioWriterFamily {
  OMX_AUDIO_CODINGTYPE encoding;
  OMX_U32 paramIndex;
  const char* mime;
  const char* traceName;  // of the write-failure trace
  // The compressed writers; null for the WAV writer, which takes the PCM
  // format at create, reports success as 0 and has no size limit.
  OMX_S32 (*create)(svx_record_request_t* request);
  OMX_S32 (*writeFrame)(const frame_info_t* frame);
  OMX_S32 (*finish)();
  OMX_U32 (*recordSize)();
  OMX_ERRORTYPE (*destroy)(OMX_HANDLETYPE h);
};

namespace {

const SVXAudioWriterFamily kAmr = {OMX_AUDIO_CodingAMR,
                                   OMX_IndexParamAudioAmr,
                                   "AMR",
                                   "SVXAMRWriterEmptyThisBuffer] svx_mp4handler_write_frame",
                                   svx_amrhandler_create,
                                   svx_amrhandler_write_frame,
                                   svx_amrhandler_finish,
                                   svx_amrhandler_getrecordsize,
                                   SVXAMRWriterDestroy};
const SVXAudioWriterFamily kAac = {OMX_AUDIO_CodingAAC,
                                   OMX_IndexParamAudioAacEncode,
                                   "AAC",
                                   "SVXAACWriterEmptyThisBuffer] svx_aachandler_write_frame",
                                   svx_aachandler_create,
                                   svx_aachandler_write_frame,
                                   svx_aachandler_finish,
                                   svx_aachandler_getrecordsize,
                                   SVXAACWriterDestroy};
// The four null entries mark this row as the WAV writer, so shared code has to test for them
// before calling through the row. The WAV handler is called directly instead, because its create
// and finish take extra arguments.
const SVXAudioWriterFamily kWav = {OMX_AUDIO_CodingPCM,
                                   OMX_IndexParamAudioPcm,
                                   "PCM",
                                   "SVXWAVWriterEmptyThisBuffer] svx_mp4handler_write_frame",
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   SVXWAVWriterDestroy};
const SVXAudioWriterFamily kMp3 = {OMX_AUDIO_CodingMP3,
                                   OMX_IndexParamAudioMP3Encode,
                                   "MP3",
                                   "SVXMP3WriterEmptyThisBuffer] svx_mp3handler_write_frame",
                                   svx_mp3handler_create,
                                   svx_mp3handler_write_frame,
                                   svx_mp3handler_finish,
                                   svx_mp3handler_getrecordsize,
                                   SVXMP3WriterDestroy};

// The cast holds only for a component set up by Create below, which installs an
// SVXAudioWriterPrivate.
SVXAudioWriterPrivate* Priv(OMX_HANDLETYPE h) {
  return static_cast<SVXAudioWriterPrivate*>(SVXRootPriv(h));
}

// A null create pointer is the sole test for WAV, so a new compressed row must fill in create,
// writeFrame and finish together.
bool IsWav(const SVXAudioWriterFamily* f) { return f->create == nullptr; }

// The stored parameter record of the member's index.
void* Record(SVXAudioWriterPrivate* p, OMX_U32* size) {
  // The encoding picks both the address and the byte count, so the two must stay paired in each
  // case. A new encoding needs its own case, or it would share the MP3 record through the default.
  switch (p->pFamily->encoding) {
    case OMX_AUDIO_CodingAMR:
      *size = sizeof p->sAmr;
      return &p->sAmr;
    case OMX_AUDIO_CodingAAC:
      *size = sizeof p->sAac;
      return &p->sAac;
    case OMX_AUDIO_CodingPCM:
      *size = sizeof p->sPcm;
      return &p->sPcm;
    default:
      *size = sizeof p->sMp3;
      return &p->sMp3;
  }
}

OMX_ERRORTYPE Destroy(OMX_HANDLETYPE h) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  SVXAudioWriterPrivate* p = Priv(h);
  // A null private record means there is nothing left to free, which makes a second destroy
  // harmless.
  if (p == nullptr) return OMX_ErrorNone;
  // The base teardown runs only when the port array exists, since Create can fail before the base
  // has made it. It must come before the free, because the base works on the same private record.
  if (p->pPorts != nullptr) SVXContainerMuxerDestroy(h);
  OMX_OSAL_Free(p);
  comp->pComponentPrivate = nullptr;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE SetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioWriterPrivate* p = Priv(h);
  // Settings are frozen once the component leaves Loaded, so the format cannot change under an
  // open recording.
  if (p->state_ != OMX_StateLoaded) return OMX_ErrorIncorrectStateOperation;
  if (v == nullptr) return OMX_ErrorBadParameter;
  // Only the family's own index is handled here; the AMR writer, for instance, passes an AAC index
  // on to the base, which decides whether it is known.
  if (static_cast<OMX_U32>(nIndex) != p->pFamily->paramIndex)
    return p->pBaseSetParameter(h, nIndex, v);
  // OpenMAX port parameter structures begin with size, version and port index, so the port can be
  // read through the generic type before the real one is known.
  if (static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex != SVX_MUX_AUDIO_PORT)
    return OMX_ErrorBadPortIndex;
  OMX_U32 size = 0;
  void* own = Record(p, &size);
  // The byte count comes from the stored type and not from the caller's nSize, so the caller must
  // supply a complete structure of that type.
  std::memcpy(own, v, size);
  static_cast<OMX_PARAM_U32TYPE*>(own)->nPortIndex = SVX_MUX_AUDIO_PORT;
  return OMX_ErrorNone;
}

OMX_ERRORTYPE GetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE nIndex, OMX_PTR v) {
  SVXAudioWriterPrivate* p = Priv(h);
  if (v == nullptr) return OMX_ErrorBadParameter;
  // Unlike SetParameter there is no state check, so reading is not confined to Loaded.
  if (static_cast<OMX_U32>(nIndex) != p->pFamily->paramIndex)
    return p->pBaseGetParameter(h, nIndex, v);
  if (static_cast<OMX_PARAM_U32TYPE*>(v)->nPortIndex != SVX_MUX_AUDIO_PORT)
    return OMX_ErrorBadPortIndex;
  OMX_U32 size = 0;
  std::memcpy(v, Record(p, &size), size);
  return OMX_ErrorNone;
}

OMX_ERRORTYPE CreateContent(OMX_HANDLETYPE h) {
  SVXAudioWriterPrivate* p = Priv(h);
  const char* path = SVXContainerMuxerPath(h);
  // Without a file name the recording cannot start, and the handler is not called.
  if (path[0] == 0) return OMX_ErrorNotReady;
  // Clearing the request first matters on a second recording, because the stream count below is
  // built by incrementing and would otherwise add to the old total.
  p->sRequest = {};
  p->sRequest.path = path;
  // Each enabled input port counts one stream; only the audio port carries data.
  for (OMX_U32 i = 0; i < SVX_MUX_PORTS; ++i)
    if (p->pPorts[i]->sPortDef.bEnabled) ++p->sRequest.reserved[0];
  // The limit travels in the request, so a changed nMaxFileSize takes effect at the next
  // CreateContent.
  p->sRequest.max_filesize = p->nMaxFileSize;
  OMX_S32 r = 0;
  if (IsWav(p->pFamily)) {
    // The PCM format is passed beside the request because the WAV handler needs the channels, rate
    // and sample size when it creates the file.
    r = svx_wavhandler_create(&p->sRequest, &p->sPcm);
  } else {
    r = p->pFamily->create(&p->sRequest);
  }
  if (r != 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [AudioWriter] cannot create %s (%d)\r\n", path, (int)r);
    return OMX_ErrorUndefined;
  }
  return OMX_ErrorNone;
}

OMX_ERRORTYPE EmptyThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* hdr) {
  SVXAudioWriterPrivate* p = Priv(h);
  const SVXAudioWriterFamily* f = p->pFamily;
  // An empty buffer has nothing to write (and must not read as a refusal).
  if (hdr->nFilledLen == 0) return OMX_ErrorNone;
  frame_info_t frame;
  std::memset(&frame, 0, sizeof frame);
  frame.stream_id = 0;
  frame.key_frame = 1;
  // The time stamp is in microseconds and the frame time in milliseconds. Adding one before the
  // division lifts a stamp that fell just short: 19999 gives 20, as 20000 does, where plain
  // division would give 19.
  frame.time_ms = (OMX_U32)((hdr->nTimeStamp + 1) / 1000);
  // The payload starts at nOffset, not at the start of the buffer, and is passed by pointer
  // without a copy here.
  frame.data = hdr->pBuffer + hdr->nOffset;
  frame.num_bytes = hdr->nFilledLen;
  frame.packet_type = SVX_PACKET_COMPLETE;
  frame.end_of_stream = hdr->nFlags & OMX_BUFFERFLAG_EOS;
  if (IsWav(f)) {
    if (svx_wavhandler_write_frame(&frame) != 0) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [%s failed\r\n", f->traceName);
      return OMX_ErrorUndefined;
    }
    // A zero length tells the caller the data was consumed; on failure the length is left as it
    // was.
    hdr->nFilledLen = 0;
    return OMX_ErrorNone;
  }
  const OMX_S32 written = f->writeFrame(&frame);
  // The compressed handlers return a byte count. For a 640-byte buffer, 640 means done, 0 means
  // the limit was hit and 300 is a failed write.
  if (written == (OMX_S32)hdr->nFilledLen) {
    hdr->nFilledLen = 0;
    return OMX_ErrorNone;
  }
  if (written == 0) {
    // The flag is set before the callback, so a handler that looks at the private record already
    // sees the limit. The call still returns success and leaves nFilledLen alone, so a reached
    // limit is not treated as an error.
    p->bLimitReached = 1;
    if (p->pLimitHandler != nullptr) p->pLimitHandler(h, p->pLimitAppData);
    return OMX_ErrorNone;
  }
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n [%s failed pBufHdr->nFilledLen %d bytesWritten %d\r\n",
                 f->traceName, (int)hdr->nFilledLen, (int)written);
  return static_cast<OMX_ERRORTYPE>(OMX_ErrorFileWriteFailed);
}

OMX_ERRORTYPE Finish(OMX_HANDLETYPE h) {
  SVXAudioWriterPrivate* p = Priv(h);
  // The cancel flag reaches only the WAV handler; the compressed finish functions take no argument
  // and run the same way either way.
  const OMX_S32 r = IsWav(p->pFamily) ? svx_wavhandler_finish(p->bCancel) : p->pFamily->finish();
  return r == 0 ? OMX_ErrorNone : OMX_ErrorUndefined;
}

OMX_U32 RecordSize(OMX_HANDLETYPE h) {
  const SVXAudioWriterFamily* f = Priv(h)->pFamily;
  // Rows without a size function report 0 instead of calling through null.
  return f->recordSize != nullptr ? f->recordSize() : 0;
}

OMX_ERRORTYPE Create(OMX_HANDLETYPE h, const SVXAudioWriterFamily* f) {
  OMX_COMPONENTTYPE* comp = static_cast<OMX_COMPONENTTYPE*>(h);
  // On entry pComponentPrivate holds the component slot. It must be read before the private record
  // replaces it, since SVXRootSetInfo needs both.
  SVXCompSlot* slot = static_cast<SVXCompSlot*>(comp->pComponentPrivate);
  auto* p = static_cast<SVXAudioWriterPrivate*>(OMX_OSAL_Malloc(sizeof(SVXAudioWriterPrivate)));
  if (p == nullptr) return OMX_ErrorInsufficientResources;
  comp->pComponentPrivate = p;
  SVXRootSetInfo(slot, p);
  // The port record size and the family are set before the base create runs, so they are in place
  // when it builds the ports.
  p->nPortRecordSize = sizeof(SVXMuxPort);
  p->pFamily = f;
  OMX_ERRORTYPE err = SVXContainerMuxerCreate(h);
  // The deinit entry is installed before the error check, so a half-built component is still torn
  // down by the family's destroy, which frees the private record.
  comp->ComponentDeInit = f->destroy;
  if (err != OMX_ErrorNone) return err;
  p->sFormat = {sizeof p->sFormat, {}, SVX_MUX_AUDIO_PORT, 0, f->encoding};
  p->pAudioPort->nFormats = 1;
  // The port points at a format inside the private record, so that record must outlive the port.
  p->pAudioPort->pFormats = &p->sFormat;
  p->pAudioPort->sPortDef.format.audio.eEncoding = f->encoding;
  p->pAudioPort->sPortDef.format.audio.cMIMEType = const_cast<char*>(f->mime);
  p->sAmr = {sizeof p->sAmr,
             {},
             0,
             1,
             12200,
             OMX_AUDIO_AMRBandModeNB7,
             OMX_AUDIO_AMRDTXModeOff,
             (OMX_AUDIO_AMRFRAMEFORMATTYPE)0};
  p->sAac = {sizeof p->sAac, {}, 0, 1, 8000, 48000, 1, 0};
  p->sPcm = {};
  p->sPcm.nSize = sizeof p->sPcm;
  // The default PCM format is mono, signed, 16 bits at 8000 Hz, which comes to 16000 bytes per
  // second.
  p->sPcm.nChannels = 1;
  p->sPcm.eNumData = OMX_NumericalDataSigned;
  p->sPcm.nBitPerSample = 16;
  p->sPcm.nSamplingRate = 8000;
  p->sMp3 = {sizeof p->sMp3, {}, 0, 2, 0, 128000, 0};
  // The base functions have to be saved before they are replaced. In the other order the saved
  // pointers would name the overrides, and an unknown index would recurse without end.
  p->pBaseGetParameter = comp->GetParameter;
  p->pBaseSetParameter = comp->SetParameter;
  comp->GetParameter = GetParameter;
  comp->SetParameter = SetParameter;
  p->pCreateContent = CreateContent;
  p->pFinish = Finish;
  p->pEmptyThisBuffer = EmptyThisBuffer;
  // The WAV writer keeps whatever size hook the base installed, because its row has no size
  // function.
  if (!IsWav(f)) p->pGetRecordSize = RecordSize;
  return OMX_ErrorNone;
}

}  // namespace

// ---- The members' entries ---------------------------------------------------------------------

#define SVX_AUDIO_WRITER_ENTRIES(Member, family)                                                \
  OMX_ERRORTYPE SVX##Member##WriterCreate(OMX_HANDLETYPE h) { return Create(h, &family); }      \
  OMX_ERRORTYPE SVX##Member##WriterSetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR v) { \
    return SetParameter(h, i, v);                                                               \
  }                                                                                             \
  OMX_ERRORTYPE SVX##Member##WriterGetParameter(OMX_HANDLETYPE h, OMX_INDEXTYPE i, OMX_PTR v) { \
    return GetParameter(h, i, v);                                                               \
  }                                                                                             \
  OMX_ERRORTYPE SVX##Member##WriterDestroy(OMX_HANDLETYPE h) { return Destroy(h); }             \
  OMX_ERRORTYPE SVX##Member##WriterCreateContent(OMX_HANDLETYPE h) { return CreateContent(h); } \
  OMX_ERRORTYPE SVX##Member##WriterEmptyThisBuffer(OMX_HANDLETYPE h, OMX_BUFFERHEADERTYPE* b) { \
    return EmptyThisBuffer(h, b);                                                               \
  }                                                                                             \
  OMX_ERRORTYPE SVX##Member##WriterFinish(OMX_HANDLETYPE h) { return Finish(h); }

// Each line defines the seven entries declared in the header for one member. Only the create entry
// names the family row; the others find it through the private record, so a handle must have been
// created by its own member's entry.
SVX_AUDIO_WRITER_ENTRIES(AMR, kAmr)
SVX_AUDIO_WRITER_ENTRIES(AAC, kAac)
SVX_AUDIO_WRITER_ENTRIES(WAV, kWav)
SVX_AUDIO_WRITER_ENTRIES(MP3, kMp3)
