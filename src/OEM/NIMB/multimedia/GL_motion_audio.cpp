// The motion codec layer's audio chains (GL_motion_api.h): decode one MP3
// or AAC frame at a time through the audio decoder and play its PCM
// through the audio renderer, which is set up from the decoder's first
// output; and capture one chunk at a time from the audio capturer.
//
// The decoder's output buffer is also the renderer's input buffer. A codec
// header given at the open goes in front of the first frame, marked by an
// extra-data record behind the data. The capture chain fills a buffer of
// its own and copies each chunk out to the caller.
//
// Relies on the OpenMAX core, the audio decoder, renderer and capturer
// components, the media OS layer and the platform's debug print.
#include <cstdint>
#include <cstring>

#include "GL_motion_chain.h"
#include "OMX_Other.h"

using namespace motion;

namespace {

// ---- Audio decode state -----------------------------------------------------------------------
MotionEvents audioDecData = {};
MotionEvents audioRenderData = {};
OMX_HANDLETYPE pAudioDecComp = nullptr;
OMX_HANDLETYPE pAudioRenderComp = nullptr;
OMX_BUFFERHEADERTYPE* pAudioDecInBufHdr = nullptr;
OMX_BUFFERHEADERTYPE* pAudioDecOutBufHdr = nullptr;
OMX_BUFFERHEADERTYPE* pAudioRenderInBufHdr = nullptr;
OMX_U8* pAudioDecInBuf = nullptr;
OMX_U8* pAudioDecOutBuf = nullptr;
constexpr OMX_U32 nAudioDecInBufSize = MOTION_AUDIO_IN_BUF_SIZE;
constexpr OMX_U32 nAudioDecOutBufSize = MOTION_AUDIO_OUT_BUF_SIZE;
UInt8 audioHeader[MOTION_AUDIO_HEADER_SIZE];
UInt32 audioHeaderNum = 0;
UInt32 audioRenderReady = 0;
UInt32 audioInputFrameSize = 0;   // recorded for the callers; unused here
UInt32 audioOutputFrameSize = 0;  // never set
bool audioDecCore = false;

// ---- Audio capture state ----------------------------------------------------------------------
MotionEvents audioEncAppData = {};
OMX_HANDLETYPE pAudioEncComp = nullptr;
OMX_BUFFERHEADERTYPE* pAudioEncOutBufHdr = nullptr;
OMX_U8* pAudioEncOutBuf = nullptr;
bool audioEncCore = false;

const MotionComp kAudioDec = {"audio_decoder", &pAudioDecComp, &audioDecData};
const MotionComp kRender = {"audio_render", &pAudioRenderComp, &audioRenderData};
const MotionComp kDecChain[2] = {kAudioDec, kRender};
const MotionComp kCapture = {"audio_encoder", &pAudioEncComp, &audioEncAppData};

// ---- Callbacks --------------------------------------------------------------------------------
constexpr auto* audio_decoder_EventHandler = &OnEvent<&audioDecData>;
constexpr auto* audio_decoder_EmptyBufferDone = &OnEmptyDone<&audioDecData>;
constexpr auto* audio_decoder_FillBufferDone = &OnFillDone<&audioDecData>;
constexpr auto* audio_render_EventHandler = &OnEvent<&audioRenderData>;
constexpr auto* audio_render_EmptyBufferDone = &OnEmptyDone<&audioRenderData>;
constexpr auto* audio_encoder_EventHandler = &OnEvent<&audioEncAppData>;
constexpr auto* audio_encoder_FillBufferDone = &OnFillDone<&audioEncAppData>;

OMX_CALLBACKTYPE AudioDecCallback = {audio_decoder_EventHandler, audio_decoder_EmptyBufferDone,
                                     audio_decoder_FillBufferDone};
OMX_CALLBACKTYPE AudioRenderCallback = {audio_render_EventHandler, audio_render_EmptyBufferDone,
                                        nullptr};
OMX_CALLBACKTYPE AudioEncCallback = {audio_encoder_EventHandler, nullptr,
                                     audio_encoder_FillBufferDone};

// The first 4-byte boundary behind `filled` bytes of the buffer, where the
// decoder looks for the extra-data record.
OMX_OTHER_EXTRADATATYPE* ExtraDataAt(OMX_U8* buffer, OMX_U32 filled) {
  const uintptr_t at = (reinterpret_cast<uintptr_t>(buffer) + filled + 3u) & ~uintptr_t(3u);
  return reinterpret_cast<OMX_OTHER_EXTRADATATYPE*>(at);
}

// Whether a frame of `length` bytes with the kept header and its record
// fits the input buffer.
bool FrameFits(UInt32 length) {
  const OMX_U32 record = audioHeaderNum != 0 ? sizeof(OMX_OTHER_EXTRADATATYPE) + 3u : 0u;
  return length <= nAudioDecInBufSize - audioHeaderNum - record;
}

UInt32 DecodeOpen(AUDIO_TYPE_T kind) {
  if (OpenMAX_Init() != OMX_ErrorNone) return MOTION_FAIL;
  audioDecCore = true;
  if (CreateEvents(kAudioDec, true, true) != OMX_ErrorNone ||
      CreateEvents(kRender, false, true) != OMX_ErrorNone ||
      GetHandle(kAudioDec, "OMX.zoze.audio_decoder", &AudioDecCallback) != OMX_ErrorNone ||
      GetHandle(kRender, "OMX.zoze.audio_renderer", &AudioRenderCallback) != OMX_ErrorNone)
    return MOTION_FAIL;
  auto format = Record<OMX_AUDIO_PARAM_PORTFORMATTYPE>(0);
  if (GetParameter(kAudioDec, OMX_IndexParamAudioPortFormat, &format) != OMX_ErrorNone)
    return MOTION_FAIL;
  format.eEncoding = kind == AUDIOTYPE_MP3 ? OMX_AUDIO_CodingMP3 : OMX_AUDIO_CodingAAC;
  if (SetParameter(kAudioDec, OMX_IndexParamAudioPortFormat, &format) != OMX_ErrorNone ||
      Command(kAudioDec, OMX_StateIdle) != OMX_ErrorNone)
    return MOTION_FAIL;
  pAudioDecInBuf = Allocate(nAudioDecInBufSize, "audio_decoder: cannot allocate input buffer\n");
  if (pAudioDecInBuf == nullptr || UseBuffer(kAudioDec, &pAudioDecInBufHdr, 0, nAudioDecInBufSize,
                                             pAudioDecInBuf) != OMX_ErrorNone)
    return MOTION_FAIL;
  pAudioDecOutBuf = Allocate(nAudioDecOutBufSize, "audio_decoder: cannot allocate output buffer\n");
  if (pAudioDecOutBuf == nullptr ||
      UseBuffer(kAudioDec, &pAudioDecOutBufHdr, 1, nAudioDecOutBufSize, pAudioDecOutBuf) !=
          OMX_ErrorNone)
    return MOTION_FAIL;
  if (WaitStates(&kAudioDec, 1) != OMX_ErrorNone ||
      ChainState(&kAudioDec, 1, OMX_StateExecuting) != OMX_ErrorNone)
    return MOTION_FAIL;
  return MOTION_OK;
}

// The renderer, left in Loaded at the open, takes the decoder's PCM format
// and its output buffer.
UInt32 RenderSetUp(OMX_AUDIO_PARAM_PCMMODETYPE pcm) {
  pcm.nPortIndex = 0;
  if (SetParameter(kRender, OMX_IndexParamAudioPcm, &pcm) != OMX_ErrorNone ||
      Command(kRender, OMX_StateIdle) != OMX_ErrorNone ||
      UseBuffer(kRender, &pAudioRenderInBufHdr, 0, nAudioDecOutBufSize, pAudioDecOutBuf) !=
          OMX_ErrorNone ||
      WaitStates(&kRender, 1) != OMX_ErrorNone ||
      ChainState(&kRender, 1, OMX_StateExecuting) != OMX_ErrorNone)
    return MOTION_FAIL;
  audioRenderReady = 1;
  return MOTION_OK;
}

}  // namespace

// ---- Audio decode and play --------------------------------------------------------------------

UInt32 Motion_AudioDecode_Open(AUDIO_TYPE_T kind, const UInt8* header, UInt32 headerLength) {
  if (kind != AUDIOTYPE_MP3 && kind != AUDIOTYPE_AAC) return MOTION_FAIL;
  if (headerLength > MOTION_AUDIO_HEADER_SIZE || (headerLength != 0 && header == nullptr)) {
    SysDebugPrintf(Multimedia_log_id, "audio_decoder: header of %u bytes refused\n",
                   unsigned(headerLength));
    return MOTION_FAIL;
  }
  if (pAudioDecComp != nullptr || audioDecCore) return MOTION_FAIL;
  audioRenderReady = 0;
  audioHeaderNum = 0;
  if (DecodeOpen(kind) != MOTION_OK) return MOTION_FAIL;
  if (headerLength != 0) {
    std::memcpy(audioHeader, header, headerLength);
    audioHeaderNum = headerLength;
  }
  return MOTION_OK;
}

UInt32 Motion_AudioDecode_Frame(const UInt8* data, UInt32 length) {
  if (data == nullptr || pAudioDecInBufHdr == nullptr || pAudioDecOutBufHdr == nullptr)
    return MOTION_FAIL;
  if (!FrameFits(length)) {
    SysDebugPrintf(Multimedia_log_id, "audio_decoder: frame of %u bytes does not fit\n",
                   unsigned(length));
    return MOTION_FAIL;
  }
  OMX_BUFFERHEADERTYPE* in = pAudioDecInBufHdr;
  OMX_BUFFERHEADERTYPE* out = pAudioDecOutBufHdr;
  std::memcpy(pAudioDecInBuf + audioHeaderNum, data, length);
  in->nFilledLen = length + audioHeaderNum;
  in->nOffset = 0;
  in->nFlags &= ~OMX_BUFFERFLAG_EXTRADATA;
  if (audioHeaderNum != 0) {
    OMX_OTHER_EXTRADATATYPE* x = ExtraDataAt(pAudioDecInBuf, in->nFilledLen);
    x->nPortIndex = 0;
    x->eType = OMX_ExtraDataCodecHeader;
    x->nDataSize = audioHeaderNum;
    std::memcpy(pAudioDecInBuf, audioHeader, audioHeaderNum);
    in->nFlags |= OMX_BUFFERFLAG_EXTRADATA;
    audioHeaderNum = 0;
  }
  out->nFilledLen = 0;
  out->nOffset = 0;
  if (EmptyBuffer(kAudioDec, in) != OMX_ErrorNone || FillBuffer(kAudioDec, out) != OMX_ErrorNone ||
      Wait(kAudioDec, audioDecData.empty) != OMX_ErrorNone ||
      Wait(kAudioDec, audioDecData.fill) != OMX_ErrorNone)
    return MOTION_FAIL;
  auto pcm = Record<OMX_AUDIO_PARAM_PCMMODETYPE>(1);
  if (GetParameter(kAudioDec, OMX_IndexParamAudioPcm, &pcm) != OMX_ErrorNone) return MOTION_FAIL;
  if (audioRenderReady == 0 && RenderSetUp(pcm) != MOTION_OK) return MOTION_FAIL;
  CopyFill(pAudioRenderInBufHdr, out);
  if (EmptyBuffer(kRender, pAudioRenderInBufHdr) != OMX_ErrorNone ||
      Wait(kRender, audioRenderData.empty) != OMX_ErrorNone)
    return MOTION_FAIL;
  return MOTION_OK;
}

UInt32 Motion_AudioDecode_Close() {
  const MotionHeader hdrs[3] = {{&kDecChain[0], 0, &pAudioDecInBufHdr},
                                {&kDecChain[0], 1, &pAudioDecOutBufHdr},
                                {&kDecChain[1], 0, &pAudioRenderInBufHdr}};
  OMX_U8** const bufs[2] = {&pAudioDecInBuf, &pAudioDecOutBuf};
  audioRenderReady = 0;
  audioHeaderNum = 0;
  return CloseChain(kDecChain, 2, hdrs, 3, bufs, 2, &audioDecCore) == OMX_ErrorNone ? MOTION_OK
                                                                                    : MOTION_FAIL;
}

void Motion_AudioDecode_SetInputFrameSize(UInt32 size) { audioInputFrameSize = size; }

UInt32 Motion_AudioDecode_FrameSize() { return audioOutputFrameSize; }

// ---- Audio capture ----------------------------------------------------------------------------

UInt32 Motion_AudioEncode_Open() {
  if (pAudioEncComp != nullptr || audioEncCore) return MOTION_FAIL;
  if (OpenMAX_Init() != OMX_ErrorNone) return MOTION_FAIL;
  audioEncCore = true;
  if (CreateEvents(kCapture, true, false) != OMX_ErrorNone ||
      GetHandle(kCapture, "OMX.zoze.audio_capturer", &AudioEncCallback) != OMX_ErrorNone)
    return MOTION_FAIL;
  // The capturer's own PCM format, written back, opens its recording session.
  auto pcm = Record<OMX_AUDIO_PARAM_PCMMODETYPE>(0);
  OMX_PARAM_PORTDEFINITIONTYPE def = Record<OMX_PARAM_PORTDEFINITIONTYPE>(0);
  if (GetParameter(kCapture, OMX_IndexParamAudioPcm, &pcm) != OMX_ErrorNone ||
      SetParameter(kCapture, OMX_IndexParamAudioPcm, &pcm) != OMX_ErrorNone ||
      GetParameter(kCapture, OMX_IndexParamPortDefinition, &def) != OMX_ErrorNone ||
      Command(kCapture, OMX_StateIdle) != OMX_ErrorNone)
    return MOTION_FAIL;
  pAudioEncOutBuf = Allocate(def.nBufferSize, "audio_encoder: cannot allocate output buffer\n");
  if (pAudioEncOutBuf == nullptr ||
      UseBuffer(kCapture, &pAudioEncOutBufHdr, 0, def.nBufferSize, pAudioEncOutBuf) !=
          OMX_ErrorNone ||
      WaitStates(&kCapture, 1) != OMX_ErrorNone ||
      ChainState(&kCapture, 1, OMX_StateExecuting) != OMX_ErrorNone)
    return MOTION_FAIL;
  return MOTION_OK;
}

UInt32 Motion_AudioEncode_Frame(UInt8* buffer, UInt32 size) {
  if (buffer == nullptr || pAudioEncOutBufHdr == nullptr) return MOTION_FAIL;
  OMX_BUFFERHEADERTYPE* out = pAudioEncOutBufHdr;
  if (FillBuffer(kCapture, out) != OMX_ErrorNone ||
      Wait(kCapture, audioEncAppData.fill) != OMX_ErrorNone)
    return MOTION_FAIL;
  OMX_U32 n = out->nFilledLen;
  if (n > size) {
    SysDebugPrintf(Multimedia_log_id, "audio_encoder: %u of %u bytes dropped\n", unsigned(n - size),
                   unsigned(n));
    n = size;
  }
  std::memcpy(buffer, out->pBuffer + out->nOffset, n);
  return MOTION_OK;
}

UInt32 Motion_AudioEncode_Close() {
  const MotionHeader hdr = {&kCapture, 0, &pAudioEncOutBufHdr};
  OMX_U8** const bufs[1] = {&pAudioEncOutBuf};
  return UInt32(CloseChain(&kCapture, 1, &hdr, 1, bufs, 1, &audioEncCore));
}
