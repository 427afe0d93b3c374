// The audio output's playback contexts (SVXAudioPlus.h): opening a context
// over an audio session, the ring the renderer writes into, the device's
// fill requests, the hand-over of compressed data to the DSP, the
// Bluetooth stereo sender's slices, the position estimate and the wait for
// the end.
//
// Relies on the audio sessions, the Bluetooth stream's fill registration,
// the sample-rate converter kit, the chip kit and the OS layer.
#include "SVXAudioPlus.h"

#include <cstring>

#include "OMX_OSAL.h"
#include "SVXAudioRecordSession.h"
#include "audio_api.h"
#include "audio_device.h"
#include "audiokit/QsrcKit.h"
#include "chipkit/ChipKit.h"

SVXAudioSessionSlot svx_audio_sessions[SVX_AUDIO_SESSIONS];
const OMX_U8 svx_amr_length_nb[8] = {13, 14, 16, 18, 20, 21, 27, 32};

namespace {

constexpr OMX_U32 kPcmFrameMs = 25;
constexpr OMX_U32 kAmrFrameMs = 20;
constexpr OMX_U32 kAmrFrameBytes = 32;
constexpr OMX_U32 kAmrOffsetFrames = 4;
constexpr OMX_U32 kHistoryDepth = 3;
constexpr OMX_U32 kAacGather = 4096;
constexpr OMX_U32 kAmrWbStage = 1024;  // input bytes widened at most
constexpr OMX_U32 kWaitRoomSleeps = 10;
constexpr OMX_U32 kWaitRoomTicks = 20;
constexpr OMX_U32 kStartSleeps = 102;
constexpr OMX_U32 kResumeStartSleeps = 2002;
constexpr OMX_U32 kStartTicks = 2;
constexpr OMX_U32 kClipStartTicks = 20;
constexpr OMX_U32 kCloseTicks = 5;
constexpr OMX_U32 kFinishChecks = 22;
constexpr OMX_U32 kFinishTicks = 25;
constexpr OMX_U32 kBtMonoFrame = 1024;
constexpr int32_t kQsrcBlock = 2048;
constexpr OMX_U8 kAmrNoData = 0x7C;

OMX_U32 gPlayCount = 0;
OMX_U8 gBtsLinear[2048];  // one Bluetooth frame copied across the ring's wrap

bool IsClip(const svx_audio_play_t* c) { return c->format == MEDIA_MIDI || c->format == MEDIA_WAV; }
bool IsAmr(const svx_audio_play_t* c) { return c->format == MEDIA_AMR; }
bool IsLoudPcm(OMX_U8 f) { return f >= MEDIA_PCM_8B_MONO_8K && f <= MEDIA_PCM_16B_STEREO_32K; }

OMX_U32 Held(const svx_audio_play_t* c) { return c->indexW - c->indexR; }

svx_audio_play_t* FindContext(uint32_t session) {
  if (session == 0) return nullptr;
  for (SVXAudioSessionSlot& s : svx_audio_sessions)
    if (s.sessionId == session) return s.context;
  return nullptr;
}

// The Bluetooth stereo sender's frame: 8 kHz 256 bytes mono, 11 to 16 kHz
// 512, others 1024; stereo twice that up to 16 kHz.
OMX_U32 BtsFrameSize(OMX_U32 rate, OMX_U32 channels) {
  const OMX_U32 stereo = channels == 2 ? 2 : 1;
  if (rate == 8000) return 256 * stereo;
  if (rate == 11025 || rate == 12000 || rate == 16000) return 512 * stereo;
  return 1024;
}

// Copies `n` bytes into the ring at the write index (wrapping), swapping
// byte pairs for AAC; advances the write index.
void RingPut(svx_audio_play_t* c, const OMX_U8* data, OMX_U32 n) {
  OMX_U32 at = c->indexW % c->ringSize;
  for (OMX_U32 done = 0; done < n;) {
    OMX_U32 piece = c->ringSize - at < n - done ? c->ringSize - at : n - done;
    std::memcpy(c->ring + at, data + done, piece);
    done += piece;
    at = 0;
  }
  c->indexW += n;
}

void RingGet(const svx_audio_play_t* c, OMX_U8* dest, OMX_U32 n) {
  OMX_U32 at = c->indexR % c->ringSize;
  for (OMX_U32 done = 0; done < n;) {
    OMX_U32 piece = c->ringSize - at < n - done ? c->ringSize - at : n - done;
    std::memcpy(dest + done, c->ring + at, piece);
    done += piece;
    at = 0;
  }
}

// AAC arrives with its 16-bit pairs the other way round: each pair is
// swapped on the way in; an odd last byte waits for the next write.
void PutSwapped(svx_audio_play_t* c, const OMX_U8* data, OMX_U32 n) {
  OMX_U8 pair[2];
  OMX_U32 i = 0;
  if (c->swapPending && n > 0) {
    pair[0] = data[0];
    pair[1] = c->swapByte;
    RingPut(c, pair, 2);
    c->swapPending = 0;
    i = 1;
  }
  for (; i + 1 < n; i += 2) {
    pair[0] = data[i + 1];
    pair[1] = data[i];
    RingPut(c, pair, 2);
  }
  if (i < n) {
    c->swapByte = data[i];
    c->swapPending = 1;
  }
}

bool AmrNoDataByte(OMX_U8 b) { return b >= 0x78 && b <= 0x7F; }

// The length of the AMR frame whose header byte is `b` when it is one the
// writer accepts (bit 2 set, with a speech, SID or no-data type), else 0.
OMX_U32 AmrWrittenFrameLength(OMX_U8 b) {
  if ((b & 0x04) == 0) return 0;
  if (AmrNoDataByte(b)) return 1;
  const OMX_U32 type = b >> 3;
  if (type <= 7) return svx_amr_length_nb[type];
  if (type == 8) return 6;
  return 0;
}

// An AMR buffer plays only when its frames tile it exactly; otherwise it
// becomes one no-data frame.
void CheckAmr(OMX_U8* data, OMX_U32* length) {
  OMX_U32 at = 0;
  while (at < *length) {
    const OMX_U32 n = AmrWrittenFrameLength(data[at]);
    if (n == 0 || at + n > *length) {
      data[0] = kAmrNoData;
      *length = 1;
      return;
    }
    at += n;
  }
}

// Hands what was written since the last hand-over to the DSP (two pieces
// across the wrap).
void HandToDsp(svx_audio_play_t* c) {
  if (!c->deviceStarted) {
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "DSP_AddBuffer:Audio device not started yet ");
    return;
  }
  if (c->tag == SVX_AUDIO_TAG_AAC && c->gathered <= kAacGather) return;
  while (c->indexR != c->indexW) {
    const OMX_U32 at = c->indexR % c->ringSize;
    OMX_U32 n = Held(c);
    if (n > c->ringSize - at) n = c->ringSize - at;
    Audio_SetParam(c->session, AUDIO_ADDBUF_ADDR, reinterpret_cast<uintptr_t>(c->ring + at));
    Audio_SetParam(c->session, AUDIO_ADDBUF_SIZE, n);
    c->indexR += n;
  }
}

// Enters a fill request into the history: every request ages the entries,
// and one older than the device's depth is counted as served or underflow.
void RecordRequest(svx_audio_play_t* c, OMX_U32 length, bool underflow) {
  if (IsAmr(c)) {
    if (underflow)
      ++c->underflows;
    else
      ++c->served;
    return;
  }
  svx_fill_record_t& slot = c->history[c->historyCount % SVX_AUDIO_FILL_HISTORY];
  slot = {length, 0, OMX_U8(underflow ? 1 : 0)};
  ++c->historyCount;
  for (svx_fill_record_t& e : c->history) {
    if (e.length == 0) continue;
    if (++e.age > kHistoryDepth) {
      if (e.underflow)
        ++c->underflows;
      else
        ++c->served;
      e = {};
    }
  }
}

// Whether a request that was served still waits in the device.
bool ServedInFlight(const svx_audio_play_t* c) {
  for (const svx_fill_record_t& e : c->history)
    if (e.length != 0 && !e.underflow) return true;
  return false;
}

void FreeContext(svx_audio_play_t* c) {
  if (c->qsrc != nullptr) {
    QSRC_Destroy(c->qsrc);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL, "svx_audio_playclose: QSRC_Destroyed\r\n");
  }
  OMX_OSAL_Free(c->qsrcMemory);
  OMX_OSAL_Free(c->qsrcOut);
  OMX_OSAL_Free(c->staging);
  OMX_OSAL_Free(c->block);
  OMX_OSAL_Free(c->clip);
  if (c->finishSem != nullptr)
    OSSEMAPHORE_DestroyDebug(static_cast<Semaphore_t>(c->finishSem), __FILE__, __LINE__);
  OMX_OSAL_Free(c);
}

void FreeSlot(svx_audio_play_t* c) {
  for (SVXAudioSessionSlot& s : svx_audio_sessions)
    if (s.context == c) s = {};
}

bool MakeConverter(svx_audio_play_t* c) {
  QSRC_Config cfg{8000, 16, kQsrcBlock};
  const OMX_U32 size = QSRC_GetMemSize(&cfg);
  c->qsrcMemory = size != 0 ? OMX_OSAL_Malloc(size) : nullptr;
  QSRC_Handle h = nullptr;
  int32_t r =
      c->qsrcMemory == nullptr ? QSRC_ERR_MEMORY : QSRC_Create(c->qsrcMemory, size, &cfg, &h);
  if (r == QSRC_OK) r = QSRC_SetupInput(h, int32_t(c->channels), int32_t(c->rate));
  if (r != QSRC_OK) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_playopen: QSRC_Create failed code = %d\r\n", r);
    if (h != nullptr) QSRC_Destroy(h);
    return false;
  }
  c->qsrc = h;
  c->qsrcChannels = c->channels;
  return true;
}

// Waits for the device's start event: `sleeps` sleeps of 2 ticks.
bool WaitDeviceStarted(svx_audio_play_t* c, OMX_U32 sleeps) {
  for (OMX_U32 i = 0; i < sleeps && !c->deviceStarted; ++i) OSTASK_Sleep(kStartTicks);
  return c->deviceStarted != 0;
}

void StartStream(svx_audio_play_t* c, OMX_U32 sleeps, const char* timeoutTrace) {
  c->paused = 0;
  Audio_StartSession(c->session, svx_audio_cb);
  if (!WaitDeviceStarted(c, sleeps)) OMX_OSAL_Trace(OMX_TRACE_ERROR, "%s", timeoutTrace);
  c->sessionStarted = 1;
}

// A PCM estimate from the served requests: `frameMs` a request, `offset`
// requests buffered ahead of the one playing.
OMX_U64 Estimate(svx_audio_play_t* c, OMX_U32 frameMs, OMX_U32 offset) {
  const OMX_U64 n = c->served;
  const OMX_U64 t = OMX_U32(OMX_OSAL_GetTime() - c->lastFillMs);
  OMX_U64 p;
  if (n < offset) {
    p = t < n * frameMs ? t : n * frameMs;
  } else {
    p = (n - offset) * frameMs + t;
    if (p < c->lastPosMs) p = c->lastPosMs + t;
    if (p > n * frameMs) p = n * frameMs;
  }
  c->lastPosMs = p;
  return p;
}

}  // namespace

void init_audioplus() { std::memset(svx_audio_sessions, 0, sizeof svx_audio_sessions); }

OMX_U8 svx_audio_pcmformat(OMX_U32 rate, OMX_U32 channels, OMX_U8 channel) {
  static const OMX_U32 kRates[9] = {8000, 11025, 12000, 16000, 22050, 24000, 48000, 44100, 32000};
  int index = -1;
  for (int i = 0; i < 9; ++i)
    if (kRates[i] == rate) index = i;
  if (index < 0) return 0;
  if (channel == AUDIO_CHNL_BT_MONO)
    return rate == 8000 && channels == 1 ? MEDIA_PCM_16B_MONO_8K_VPU
                                         : MEDIA_PCM_16B_MONO_8K_QSRC_VPU;
  const OMX_U32 base = channel == AUDIO_CHNL_BT_STEREO ? 35 : channel == AUDIO_CHNL_USB ? 55 : 16;
  return OMX_U8(base + OMX_U32(index) + (channels == 2 ? 9 : 0));
}

OMX_S32 svx_audio_playopen(const svx_audio_open_t* open, svx_audio_play_t** context) {
  if (context == nullptr) return -1;
  *context = nullptr;
  if (open == nullptr) return -1;
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "svx_audio_playopen: audio_session_chn=%d, AUDIO_CHNL_BT_STEREO = %d\r\n",
                 open->channel, AUDIO_CHNL_BT_STEREO);
  svx_audio_play_t c{};
  c.tag = open->tag;
  c.channel = open->channel;
  c.volume = OMX_U8(open->volume);
  c.rate = open->rate;
  c.channels = open->channels;
  switch (open->tag) {
    case SVX_AUDIO_TAG_AMR:
      c.format = MEDIA_AMR;
      break;
    case SVX_AUDIO_TAG_MIDI:
      c.format = MEDIA_MIDI;
      break;
    case SVX_AUDIO_TAG_WAVE:
      c.format = MEDIA_WAV;
      break;
    case SVX_AUDIO_TAG_MP3:
      c.format = MEDIA_MP3;
      c.compressed = 1;
      break;
    case SVX_AUDIO_TAG_AAC:
      c.format = MEDIA_AAC;
      c.compressed = 1;
      c.swap = 1;
      break;
    case SVX_AUDIO_TAG_AMRW:
      c.format = MEDIA_AMR_WB;
      c.compressed = 1;
      break;
    default:
      c.channels = open->channels >= 2 ? 2 : 1;
      c.format = svx_audio_pcmformat(open->rate, c.channels, open->channel);
      if (c.format == 0) {
        OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_playopen: unknown format rate(%d) ch(%d)\r\n",
                       (int)open->rate, (int)open->channels);
        return -1;
      }
  }
  if (IsClip(&c))
    c.ringSize = SVX_AUDIO_CLIP_RING;
  else if (c.format == MEDIA_AMR)
    c.ringSize = SVX_AUDIO_AMR_RING;
  else if (c.format == MEDIA_AMR_WB)
    c.ringSize = SVX_AUDIO_AMRWB_RING;
  else
    c.ringSize = c.rate * c.channels * 2 > SVX_AUDIO_PCM_RING_MIN ? c.rate * c.channels * 2
                                                                  : SVX_AUDIO_PCM_RING_MIN;
  c.block = static_cast<OMX_U8*>(OMX_OSAL_Malloc(c.ringSize + 8));
  if (c.block == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_playopen: malloc fail\r\n");
    return -1;
  }
  c.ring = reinterpret_cast<OMX_U8*>((reinterpret_cast<uintptr_t>(c.block) + 7) & ~uintptr_t(7));
  c.session = Audio_OpenSession(AUDIO_MODE_PLAYBACK, c.format, AUDIO_LINK_NEAR);
  if (c.session == 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_playopen: Audio_OpenSession Fail\r\n");
    OMX_OSAL_Free(c.block);
    return -1;
  }
  auto* ctx = static_cast<svx_audio_play_t*>(OMX_OSAL_Malloc(sizeof(svx_audio_play_t)));
  SVXAudioSessionSlot* slot = nullptr;
  for (SVXAudioSessionSlot& s : svx_audio_sessions)
    if (slot == nullptr && s.sessionId == 0) slot = &s;
  if (ctx == nullptr || slot == nullptr) {
    Audio_CloseSession(c.session);
    OMX_OSAL_Free(c.block);
    OMX_OSAL_Free(ctx);
    return -1;
  }
  *ctx = c;
  ctx->active = 1;
  if (IsAmr(ctx)) {
    ctx->frameSize = kAmrFrameBytes;
    ctx->amrFrameLength = kAmrFrameBytes;
  } else {
    ctx->frameSize = (ctx->rate * ctx->channels * 2) / 40 & ~OMX_U32(3);
  }
  if (ctx->channel == AUDIO_CHNL_BT_STEREO) ctx->frameSize = BtsFrameSize(ctx->rate, ctx->channels);
  bool ok = true;
  if (ctx->channel == AUDIO_CHNL_BT_MONO && !ctx->compressed && !IsClip(ctx) && !IsAmr(ctx)) {
    ctx->frameSize = kBtMonoFrame;
    if (ctx->format == MEDIA_PCM_16B_MONO_8K_QSRC_VPU) ok = MakeConverter(ctx);
  }
  if (ok && ctx->format == MEDIA_AMR_WB) {
    ctx->staging = static_cast<OMX_U8*>(OMX_OSAL_Malloc(2 * kAmrWbStage));
    ok = ctx->staging != nullptr;
  }
  if (ok && IsClip(ctx)) {
    Semaphore_t sem = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
    if (sem == nullptr) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "svx_audio_playopen: unable to create WaitforFinishSemaphore \r\n");
      ok = false;
    } else {
      OSSEMAPHORE_ChangeName(sem, "SvxAudFin");
      OSSEMAPHORE_ObtainDebug(sem, TICKS_FOREVER, __FILE__, __LINE__);
      ctx->finishSem = sem;
    }
  }
  if (!ok) {
    Audio_CloseSession(ctx->session);
    FreeContext(ctx);
    return -1;
  }
  slot->context = ctx;
  slot->sessionId = ctx->session;
  if (!IsClip(ctx)) {
    Audio_SetParam(ctx->session, AUDIO_IIS_FRAME_SIZE, ctx->frameSize);
    Audio_LoadSession(ctx->session, nullptr, 0);
    Audio_SetParam(ctx->session, AUDIO_SET_PUSHMODE_PLAY, ctx->compressed);
    if (ctx->format == MEDIA_AMR_WB) Audio_SetParam(ctx->session, AUDIO_SET_AMR_MODE, ctx->rate);
    BTS_Fill_RegisterCB(svx_BTS_pcm_audio_fill);
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "svx_audio_playopen: register bluetooth fill data callback function\r\n");
  }
  ++gPlayCount;
  *context = ctx;
  return 0;
}

OMX_S32 svx_audio_playclose(svx_audio_play_t* c) {
  if (c == nullptr) return 0;
  Audio_CloseSession(c->session);
  c->active = 0;
  FreeSlot(c);
  OSTASK_Sleep(kCloseTicks);
  if (gPlayCount > 0) --gPlayCount;
  FreeContext(c);
  return 0;
}

OMX_S32 svx_audio_playstart(svx_audio_play_t* c) {
  if (c == nullptr || !c->active) return -1;
  if (c->sessionStarted) {
    c->indexR = c->indexW = 0;
    c->paused = 0;
    Audio_ResumeSession(c->session);
    return 0;
  }
  if (IsClip(c)) return 0;  // their start comes with the clip
  StartStream(c, kStartSleeps, "svx_audio_playstart: time_out error after 200ms");
  return 0;
}

OMX_S32 svx_audio_playpause(svx_audio_play_t* c) {
  if (c == nullptr) return -1;
  c->paused = 1;
  Audio_PauseSession(c->session);
  return 0;
}

OMX_S32 svx_audio_playresume(svx_audio_play_t* c) {
  if (c == nullptr) return -1;
  c->paused = 0;
  if (c->sessionStarted)
    Audio_ResumeSession(c->session);
  else if (!IsClip(c))
    StartStream(c, kResumeStartSleeps, "svx_audio_playstart: time_out error");
  return 0;
}

OMX_S32 svx_audio_playstop(svx_audio_play_t* c) {
  if (c == nullptr) return -1;
  c->paused = 0;
  if (IsClip(c)) Audio_StopSession(c->session);
  return 0;
}

OMX_U32 svx_audio_playwritebuffer(svx_audio_play_t* c, OMX_U8* data, OMX_U32 length) {
  if (c == nullptr || !c->active || data == nullptr || length == 0) return 0;
  const OMX_U32 taken = length;
  if (IsClip(c)) {
    // The session plays from the clip while the renderer's buffer goes
    // back to be refilled: the clip is kept in a copy of its own.
    OMX_OSAL_Free(c->clip);
    c->clip = static_cast<OMX_U8*>(OMX_OSAL_Malloc(length));
    if (c->clip == nullptr) return 0;
    std::memcpy(c->clip, data, length);
    Audio_LoadSession(c->session, c->clip, length);
    Audio_SetParam(c->session, AUDIO_SET_PUSHMODE_PLAY, 0);
    Audio_StartSession(c->session, svx_audio_cb);
    OSTASK_Sleep(kClipStartTicks);
    c->sessionStarted = 1;
    return taken;
  }
  if (IsAmr(c)) CheckAmr(data, &length);
  if (c->format == MEDIA_AMR_WB) {
    if (length > kAmrWbStage) length = kAmrWbStage;
    for (OMX_U32 i = 0; i < length; ++i) {
      c->staging[2 * i] = data[i];
      c->staging[2 * i + 1] = 0;
    }
    data = c->staging;
    length *= 2;
  }
  const OMX_U32 need = length + (c->swapPending ? 1 : 0);
  if (OMX_S32(c->indexW - c->indexR) < 0) c->indexW = c->indexR;
  for (OMX_U32 sleeps = 0; c->indexW + need - c->indexR >= c->ringSize; ++sleeps) {
    if (sleeps == 0)
      OMX_OSAL_Trace(OMX_TRACE_WARNING,
                     "svx_audio_playwritebuffer: audio_buffer is overflow: index_r:%08x, "
                     "index_w:%08x\r\n",
                     (unsigned)c->indexR, (unsigned)c->indexW);
    if (sleeps == kWaitRoomSleeps) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "svx_audio_playwritebuffer: audio_buffer still overflow: Discarding Buffer "
                     "\r\n");
      return 0;
    }
    OSTASK_Sleep(kWaitRoomTicks);
  }
  if (c->format == MEDIA_PCM_16B_MONO_8K_QSRC_VPU) {
    if (c->qsrcBusy) {
      OMX_OSAL_Trace(OMX_TRACE_ERROR,
                     "QSRC_Process called twice from svx_audio_playwritebuffer! \r\n");
      return 0;
    }
    c->qsrcBusy = 1;
    const int32_t frames = int32_t(length >> c->qsrcChannels);
    const int32_t room = QSRC_MaxOutput(c->qsrc, frames);
    if (room > 0 && OMX_U32(room) > c->qsrcOutRoom) {
      OMX_OSAL_Free(c->qsrcOut);
      c->qsrcOut = static_cast<OMX_S16*>(OMX_OSAL_Malloc(OMX_U32(room) * 2));
      c->qsrcOutRoom = c->qsrcOut != nullptr ? OMX_U32(room) : 0;
    }
    int32_t made = c->qsrcOut == nullptr ? -1
                                         : QSRC_Process(c->qsrc, reinterpret_cast<OMX_S16*>(data),
                                                        frames, c->qsrcOut, room);
    if (made > 0) RingPut(c, reinterpret_cast<OMX_U8*>(c->qsrcOut), OMX_U32(made) * 2);
    c->qsrcBusy = 0;
    return made < 0 ? 0 : taken;
  }
  if (c->swap)
    PutSwapped(c, data, length);
  else
    RingPut(c, data, length);
  c->gathered += length;
  if (c->compressed) HandToDsp(c);
  return taken;
}

OMX_S32 svx_audio_playwaitforfinish(svx_audio_play_t* c) {
  if (c == nullptr) return -1;
  if (IsClip(c)) {
    if (!c->sessionStarted) return 0;
    if (!c->deviceStarted) c->finished = 0;
    OSSEMAPHORE_ObtainDebug(static_cast<Semaphore_t>(c->finishSem), TICKS_FOREVER, __FILE__,
                            __LINE__);
    c->deviceStarted = 0;
    return 0;
  }
  // The stream has ended: a last frame shorter than a whole one plays too,
  // and the wait lasts until what was served has left the device.
  c->draining = 1;
  for (OMX_U32 checks = 0; checks < kFinishChecks; ++checks) {
    const bool empty = c->compressed || IsAmr(c) ? c->indexR + c->frameSize >= c->indexW
                                                 : c->indexR >= c->indexW && !ServedInFlight(c);
    if (empty) return 0;
    OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                   "svx_audio_playwaitforfinish: r_index(0x%08x) w_index(0x%08x)\r\n",
                   (unsigned)c->indexR, (unsigned)c->indexW);
    OSTASK_Sleep(kFinishTicks);
  }
  OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_playwaitforfinish: time_out error\r\n");
  return -1;
}

OMX_S32 svx_audio_flushaudiobuffer(svx_audio_play_t* c) {
  if (c == nullptr) return -1;
  c->indexR = c->indexW = 0;
  c->served = c->underflows = 0;
  c->lastPosMs = 0;
  c->historyCount = 0;
  c->draining = 0;
  std::memset(c->history, 0, sizeof c->history);
  Audio_SetParam(c->session, AUDIO_FLUSH, 0);
  return 0;
}

OMX_U32 svx_audio_playgetposition(svx_audio_play_t* c) {
  return c != nullptr ? Audio_GetPosition(c->session) : 0;
}

OMX_S32 svx_audio_playsetposition(svx_audio_play_t* c, OMX_U32 position) {
  if (c == nullptr) return -1;
  Audio_Seek(c->session, position);
  return 0;
}

OMX_U32 svx_audio_playgetduration(svx_audio_play_t* c) {
  return c != nullptr ? Audio_GetDuration(c->session) : 0;
}

OMX_S32 svx_audio_playgetpos(svx_audio_play_t* c, OMX_U32* high, OMX_U32* low) {
  if (c == nullptr || high == nullptr || low == nullptr) return -1;
  OMX_U64 us;
  if (IsLoudPcm(c->format) || IsAmr(c)) {
    if (c->served == 0) {
      us = 0;
    } else {
      us = (IsAmr(c) ? Estimate(c, kAmrFrameMs, kAmrOffsetFrames) : Estimate(c, kPcmFrameMs, 2)) *
           1000;
    }
  } else if (c->format == MEDIA_AMR_WB || c->format == MEDIA_WAV) {
    uintptr_t v = 0;
    Audio_GetParam(c->session, AUDIO_GET_PCM_POS_IN_US, &v);
    us = v;
  } else {
    return -1;
  }
  *high = OMX_U32(us >> 32);
  *low = OMX_U32(us);
  return 0;
}

OMX_S32 svx_audio_playsetvolume(svx_audio_play_t* c, OMX_U32 volume) {
  if (c == nullptr) return -1;
  c->volume = OMX_U8(volume);
  return 0;
}

OMX_S32 svx_audio_playsetchannel(svx_audio_play_t* c, OMX_U32 channel) {
  if (c == nullptr) return -1;
  c->channel = OMX_U8(channel);
  return 0;
}

OMX_S32 svx_audio_playsetequalizer(svx_audio_play_t* c, OMX_U32 enable, const OMX_S16* levels) {
  if (c == nullptr || c->session == 0 || levels == nullptr) return -1;
  c->eqOn = enable;
  std::memcpy(c->eqLevels, levels, sizeof c->eqLevels);
  return 0;
}

OMX_S32 svx_audio_playgetequalizer(svx_audio_play_t* c, OMX_U32* enable, OMX_S16* levels) {
  if (c == nullptr || enable == nullptr || levels == nullptr) return -1;
  *enable = c->eqOn;
  std::memcpy(levels, c->eqLevels, sizeof c->eqLevels);
  return 0;
}

void svx_audio_cb(uint32_t session, uint32_t kind, uintptr_t data, uintptr_t length) {
  svx_audio_play_t* c = FindContext(session);
  if (c == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "svx_audio_cb: Incorrect Handle \r\n ");
    return;
  }
  switch (kind) {
    case AUDIO_CBMSG_START:
      c->deviceStarted = 1;
      c->finished = 0;
      break;
    case AUDIO_CBMSG_STOP:
    case AUDIO_CBMSG_FINISH:
      c->finished = 1;
      if (c->finishSem != nullptr)
        OSSEMAPHORE_ReleaseDebug(static_cast<Semaphore_t>(c->finishSem), __FILE__, __LINE__);
      break;
    case AUDIO_CBMSG_FILL:
      if (!c->compressed) svx_audio_fill(c, reinterpret_cast<OMX_U8*>(data), OMX_U32(length));
      break;
    default:
      break;
  }
}

void svx_audio_fill(svx_audio_play_t* c, OMX_U8* dest, OMX_U32 length) {
  if (c == nullptr || dest == nullptr || !c->active || c->ring == nullptr) return;
  if (IsAmr(c)) {
    length = c->amrFrameLength;
    if (Held(c) > 0) {
      OMX_U8 b = c->ring[c->indexR % c->ringSize];
      if ((b >> 3) <= 7)
        length = svx_amr_length_nb[b >> 3];
      else if (b >= 0x40 && b <= 0x47)
        length = 6;
      else if (AmrNoDataByte(b))
        length = 1;
    }
  }
  const OMX_U32 held = Held(c);
  // A last short PCM frame of an ended stream plays with silence after it.
  const bool tail = c->draining && !IsAmr(c) && held > 0 && held < length;
  if (!c->paused && (held >= length || tail)) {
    const OMX_U32 n = tail ? held : length;
    RingGet(c, dest, n);
    if (n < length) std::memset(dest + n, 0, length - n);
    c->indexR += n;
    RecordRequest(c, length, false);
    c->lastFillMs = OMX_OSAL_GetTime();
    return;
  }
  std::memset(dest, 0, length);
  RecordRequest(c, length, true);
  OMX_OSAL_Trace(OMX_TRACE_WARNING,
                 "svx_audio_fill: underflow:%d index_r(0x%08x) index_w(0x%08x)\r\n",
                 (int)c->underflows, (unsigned)c->indexR, (unsigned)c->indexW);
  if (IsAmr(c)) dest[0] = kAmrNoData;
}

void svx_BTS_pcm_audio_fill(uint32_t session, OMX_U8** data, OMX_U32* length, OMX_U32 frameLength,
                            OMX_U32 frameCount) {
  if (length == nullptr || data == nullptr) return;
  *length = 0;
  svx_audio_play_t* c = FindContext(session);
  if (c == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "-- session_ptr_IIS_BTS Not Initialized -- ");
    return;
  }
  c->frameSize = BtsFrameSize(c->rate, c->channels);
  if (frameLength == 0 || frameCount == 0) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "-- svx_BTS_pcm_audio_fill: request frameLength(%d) maxFrames(%d) -- ",
                   (int)frameLength, (int)frameCount);
    return;
  }
  if (c->ring == nullptr || !c->active) return;
  while (Held(c) > c->ringSize) {
    OMX_OSAL_Trace(OMX_TRACE_WARNING,
                   "BTS_audio_fill: overflow: index_r(0x%08x) index_w(0x%08x) size(%d)\r\n",
                   (unsigned)c->indexR, (unsigned)c->indexW, (int)c->ringSize);
    c->indexR += c->ringSize;
  }
  if (Held(c) == 0) {
    OMX_OSAL_Trace(OMX_TRACE_WARNING,
                   "BTS_audio_fill: underflow: index_r(0x%08x) index_w(0x%08x) size(%d)\r\n",
                   (unsigned)c->indexR, (unsigned)c->indexW, (int)c->ringSize);
    return;
  }
  const OMX_U32 at = c->indexR % c->ringSize;
  const OMX_U32 available = Held(c) < c->ringSize - at ? Held(c) : c->ringSize - at;
  const OMX_U32 asked = frameLength * frameCount;
  OMX_U32 n = asked < available ? asked : available;
  n -= n % c->frameSize;
  // Only a wrapped ring lends a frame from the linear copy: there the
  // frame's two halves do not lie one after the other.
  const bool wrapped = Held(c) > c->ringSize - at;
  if (n == 0 && wrapped && Held(c) >= c->frameSize && c->frameSize <= sizeof gBtsLinear) {
    RingGet(c, gBtsLinear, c->frameSize);
    *data = gBtsLinear;
    *length = c->frameSize;
    c->indexR += c->frameSize;
    return;
  }
  *data = c->ring + at;
  *length = n;
  c->indexR += n;
}

OMX_U32 svx_audio_playcount() { return gPlayCount; }
