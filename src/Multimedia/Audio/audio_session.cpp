// The audio sessions (audio_api.h): the slot table, the device lookup, the
// task "AUDIO" with its queue, the loading of data (with the ringtone
// conversions), the fill of the devices from memory or from the client,
// loops, and the recognition of sound files.
//
// Two semaphores: sempSession guards the slot table (every handle lookup),
// sempAudio serialises open and close. A close waits, in steps of 20 ticks,
// for the "AUDIO" task to stop the device.
//
// Relies on the chip kit (task, queue, semaphores, log), the devices, the
// sound formats and ringtone converters, the platform heap and the kit's
// voice-call state.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "MemMgr.h"
#include "audio/AudioKit.h"
#include "audio_amr.h"
#include "audio_api.h"
#include "audio_device.h"
#include "audio_ringtone.h"
#include "chipkit/KitTaskCtl.h"
#include "haud_api.h"
#include "haud_msg.h"

SESSION_DB session_list[AUDIO_SESSION_COUNT];
UInt32 session_counter = 0;
UInt8 audio_bts_selected = 0;
const AUDIODEV_DB* const audio_device_list[AUDIO_DEVICE_COUNT] = {&AUDVOC_DB, &PLR_DB, &BTS_DB,
                                                                  &VPM_DB, &MP3_DB};

namespace {

Semaphore_t sempSession = nullptr;
Semaphore_t sempAudio = nullptr;
Queue_t gAudioQueue = nullptr;
Task_t gAudioTask = nullptr;
bool gAudioRunning = false;
UInt32 sSavedSpeakerVol = 0;
UInt32 sSavedAudioChnl = 0;
UInt16 gLogId = 0;
UInt8 gMixerParam[5];

bool IsPcm(UInt32 f) { return f >= MEDIA_PCM_16B_MONO_8K && f <= MEDIA_PCM_16B_STEREO_32K; }
bool IsBtsPcm(UInt32 f) { return f >= 35 && f <= MEDIA_PCM_LAST_BTS; }

// The formats whose data a fill copies byte for byte.
bool IsCopiedPcm(UInt32 f) {
  return (f >= MEDIA_PCM_16B_MONO_8K && f <= MEDIA_PCM_16B_MONO_32K) ||
         (f >= MEDIA_PCM_16B_STEREO_11K && f <= MEDIA_PCM_16B_STEREO_32K);
}

void Take(Semaphore_t s) {
  if (s != nullptr) OSSEMAPHORE_ObtainDebug(s, TICKS_FOREVER, __FILE__, __LINE__);
}
void Give(Semaphore_t s) {
  if (s != nullptr) OSSEMAPHORE_ReleaseDebug(s, __FILE__, __LINE__);
}

SESSION_DB* Find(MMHANDLE handle) {
  if (handle < 1 || handle > AUDIO_SESSION_COUNT) return nullptr;
  Take(sempSession);
  SESSION_DB* s = session_list[handle - 1].handle == handle ? &session_list[handle - 1] : nullptr;
  Give(sempSession);
  return s;
}

const AUDIODEV_DB* GetSupportingDevice(UInt32 mode, UInt32 format, UInt32 link) {
  AUDIO_Log("GetSupportingDevice: mode:%u format:%u link:%u DevCount:%d", mode, format, link,
            AUDIO_DEVICE_COUNT);
  for (const AUDIODEV_DB* d : audio_device_list)
    if (d->QuerySupport(mode, format, link) != 0) return d;
  return nullptr;
}

SESSION_DB* AllocSession() {
  Take(sempSession);
  SESSION_DB* s = nullptr;
  for (int i = 0; i < AUDIO_SESSION_COUNT; ++i) {
    if (session_list[i].handle != 0) continue;
    if (++session_counter == 0) session_counter = 1;
    s = &session_list[i];
    *s = SESSION_DB{};
    s->handle = MMHANDLE(i + 1);
    s->state = AUDIO_MSG_OPEN;
    break;
  }
  Give(sempSession);
  return s;
}

void FreeSession(MMHANDLE handle) {
  Take(sempSession);
  SESSION_DB& s = session_list[handle - 1];
  if (s.handle == handle) {
    if (s.pDevice != nullptr) s.pDevice->Close(handle);
    s = SESSION_DB{};
    if (session_counter > 0) --session_counter;
  }
  Give(sempSession);
}

bool Post(AUDIOMSGTYPE_t type, MMHANDLE handle, uintptr_t par1, uintptr_t par2) {
  if (gAudioQueue == nullptr) return false;
  AUDIOMSG_t m{type, handle, par1, par2};
  return OSQUEUE_PostDebug(gAudioQueue, &m, TICKS_NO_WAIT, __FILE__, __LINE__) == OSSTATUS_SUCCESS;
}

// Posts, retrying every 10 ticks until the queue takes the message.
void PostRetrying(AUDIOMSGTYPE_t type, MMHANDLE handle, uintptr_t par1, uintptr_t par2) {
  while (!Post(type, handle, par1, par2) && gAudioQueue != nullptr) OSTASK_Sleep(10);
}

void Callback(SESSION_DB* s, UInt32 message, uintptr_t p1, uintptr_t p2) {
  if (s->pCB != nullptr) s->pCB(s->handle, message, p1, p2);
}

// Frees the session's converted ringtone; the client's own buffer is never
// the session's to free.
void FreeConversion(SESSION_DB* s) {
  if (s->pConversion == nullptr) return;
  if (s->pBuffer == s->pConversion) s->pBuffer = nullptr;
  audio_mem_free(s->pConversion);
  s->pConversion = nullptr;
}

bool OnAudioTask() { return gAudioTask != nullptr && OSTASK_GetCurrentTask() == gAudioTask; }

// The close of a session that the "AUDIO" task has seen stop: only a
// session still in that state is the one that stopped (its slot may have
// been freed and given to a new session meanwhile).
void CloseStopped(MMHANDLE handle) {
  Take(sempAudio);
  SESSION_DB* s = Find(handle);
  if (s != nullptr && s->state == AUDIO_MSG_DEV_STOPPED) {
    FreeConversion(s);
    FreeSession(handle);
  }
  Give(sempAudio);
}

// The room of a device's AMR frame: the longest AMR-NB frame (12.2 kbit/s,
// 32 bytes with its header). What a device asks with an AMR fill is playing
// time (20 per frame), not room, so a frame is never measured against it.
constexpr UInt32 kAmrFrameRoom = 32;

// One AMR frame in the device's form: the header byte shifted right by
// three bits, then the payload.
UInt32 CopyAmrFrame(UInt8* dest, const UInt8* frame, UInt32 length) {
  if (length == 0 || length > kAmrFrameRoom) return 0;
  std::memcpy(dest, frame, length);
  dest[0] = UInt8(frame[0] >> 3);
  return length;
}

void Fill(SESSION_DB* s, UInt8* buffer, UInt32 bytes) {
  if (buffer == nullptr) return;
  if (s->pBuffer != nullptr) {
    if (s->nIndex < s->nLength) {
      UInt32 copied = 0;
      if (IsCopiedPcm(s->tFormatDev) || s->tFormatDev == MEDIA_WAV) {
        copied = s->nLength - s->nIndex < bytes ? s->nLength - s->nIndex : bytes;
        std::memcpy(buffer, s->pBuffer + s->nIndex, copied);
        s->nIndex += copied;
      } else if (s->tFormatDev == MEDIA_AMR) {
        while (s->nIndex < s->nLength && Audio_AMR_GetFrameLength(s->pBuffer[s->nIndex]) == 0)
          ++s->nIndex;
        if (s->nIndex < s->nLength) {
          UInt32 n = Audio_AMR_GetFrameLength(s->pBuffer[s->nIndex]);
          if (s->nIndex + n <= s->nLength) copied = CopyAmrFrame(buffer, s->pBuffer + s->nIndex, n);
          s->nIndex += n;
        }
      } else {
        Post(AUDIO_MSG_STOP, s->handle, 1, 0);
        return;
      }
      if (copied == 0) Post(AUDIO_MSG_STOP, s->handle, 1, 0);
      return;
    }
    AUDIO_Log("loops = %d", s->loops);
    if (s->loops > 0) {
      s->nIndex = 0;
      Callback(s, AUDIO_CBMSG_LOOP, 1, 0);
    } else {
      Post(AUDIO_MSG_STOP, s->handle, 0, 0);
    }
    --s->loops;
    return;
  }
  if (s->tFormatDev == MEDIA_AMR) {
    UInt8 frame[36] = {};
    Callback(s, AUDIO_CBMSG_FILL, reinterpret_cast<uintptr_t>(frame), bytes);
    UInt32 n = Audio_AMR_GetFrameLength(frame[0]);
    if (n == 0) {
      AUDIO_Log("AUDIO_FORMAT_AMR : amr_length = 0  ");
      return;
    }
    CopyAmrFrame(buffer, frame, n);
    return;
  }
  Callback(s, AUDIO_CBMSG_FILL, reinterpret_cast<uintptr_t>(buffer), bytes);
}

// The device's PCM figures from a WAVE file's header (a rate of 6000 Hz,
// which the chip lacks, plays at 8000 Hz).
void SetWaveParams(SESSION_DB* s, const UInt8* file, UInt32 length) {
  UInt32 rate = Audio_WAVE_GetSamplingRate(file, length);
  if (rate == 6000) {
    AUDIO_Log("sampleRate = %u is not supported by HW !! ", rate);
    rate = 8000;
  }
  s->pDevice->SetParam(s->handle, AUDIO_PCM_SAMPLING_RATE, rate);
  s->pDevice->SetParam(s->handle, AUDIO_PCM_BITS_PER_SAMPLE,
                       Audio_WAVE_GetBitsPerSample(file, length));
  s->pDevice->SetParam(s->handle, AUDIO_PCM_NUM_CHANNELS,
                       Audio_WAVE_GetNumOfChannels(file, length));
}

void HandleStopped(SESSION_DB* s, uintptr_t par2) {
  if (par2 != 1 || s->loops <= 0) {
    Callback(s, par2 != 0 ? AUDIO_CBMSG_FINISH : AUDIO_CBMSG_STOP, 0, 0);
    s->nIndex = 0;
    s->state = AUDIO_MSG_DEV_STOPPED;
    CloseStopped(s->handle);
    return;
  }
  // Played out with loops left: again from the start.
  // A re-opened device has forgotten the file's PCM figures: they are set
  // again before the load.
  if (s->tFormatDev == MEDIA_WAV) {
    s->pDevice->Close(s->handle);
    s->pDevice->Open(s->handle, s->tMode, s->tFormatDev, s->tLink);
    if (s->pBuffer != nullptr) SetWaveParams(s, s->pBuffer, s->nLength);
    s->pDevice->Load(s->handle, s->pBuffer, s->nLength);
  }
  Post(AUDIO_MSG_START, s->handle, 0, 0);
  --s->loops;
}

void Audio_Entry() {
  for (;;) {
    AUDIOMSG_t m{};
    // A wait without limit ends only when the queue is gone: the layer was
    // shut down from this task, and the task ends with it.
    if (OSQUEUE_PendDebug(gAudioQueue, &m, TICKS_FOREVER, __FILE__, __LINE__) != OSSTATUS_SUCCESS)
      return;
    SESSION_DB* s = Find(m.handle);
    if (s == nullptr || s->pDevice == nullptr) continue;
    const AUDIODEV_DB* d = s->pDevice;
    switch (m.type) {
      case AUDIO_MSG_START:
        if (d->Start(s->handle) == 0) {
          AUDIO_Log("Audio_Entry: AUDIO_MSG_START, device start fail--goes to stopped right away ");
          HandleStopped(s, 0);
        }
        break;
      case AUDIO_MSG_STOP:
        if (s->state == AUDIO_MSG_START || s->state == AUDIO_MSG_DEV_STARTED ||
            s->state == AUDIO_MSG_DEV_PAUSED || s->state == AUDIO_MSG_DEV_RESUMED) {
          d->Stop(s->handle);
          s->state = AUDIO_MSG_STOP;
        }
        break;
      case AUDIO_MSG_PAUSE:
        d->Pause(s->handle);
        break;
      case AUDIO_MSG_RESUME:
        d->Resume(s->handle);
        break;
      case AUDIO_MSG_FILL: {
        UInt8* buffer = reinterpret_cast<UInt8*>(m.par1);
        Fill(s, buffer, UInt32(m.par2));
        d->Convert(s->handle, buffer, UInt32(m.par2));
        break;
      }
      case AUDIO_MSG_DUMP:
        d->Convert(s->handle, reinterpret_cast<UInt8*>(m.par1), UInt32(m.par2));
        Callback(s, AUDIO_CBMSG_DUMP, m.par1, m.par2);
        break;
      case AUDIO_MSG_VOLUME:
        d->SetVolume(s->handle, UInt32(m.par1 & 0xFF), UInt32(m.par2 & 0xFF));
        break;
      case AUDIO_MSG_DEV_STARTED:
        if (s->state == AUDIO_MSG_START) {
          Callback(s, AUDIO_CBMSG_START, 0, 0);
          // A recording writes its file header first.
          if (s->tMode == AUDIO_MODE_RECORD && s->tFormatDev == MEDIA_AMR)
            Callback(s, AUDIO_CBMSG_DUMP, reinterpret_cast<uintptr_t>(Audio_AMR_GetHeader()),
                     AMR_MAGIC_SIZE);
        } else {
          Callback(s, AUDIO_CBMSG_LOOP, 0, 0);
        }
        // A restarted loop runs again: it can be stopped like the first play.
        s->state = AUDIO_MSG_DEV_STARTED;
        break;
      case AUDIO_MSG_DEV_STOPPED:
        HandleStopped(s, m.par2);
        break;
      case AUDIO_MSG_DEV_PAUSED:
        Callback(s, AUDIO_CBMSG_PAUSE, m.par1, m.par2);
        if (m.par1 == 1) s->state = AUDIO_MSG_DEV_PAUSED;
        break;
      case AUDIO_MSG_DEV_RESUMED:
        Callback(s, AUDIO_CBMSG_RESUME, m.par1, m.par2);
        if (m.par1 == 1) s->state = AUDIO_MSG_DEV_STARTED;
        break;
      case AUDIO_MSG_TIMER:
        if (m.par1 != 0) reinterpret_cast<void (*)(uintptr_t)>(m.par1)(m.par2);
        break;
      default:  // RESTART, OPEN, LOAD, PROGRESS
        break;
    }
  }
}

}  // namespace

void AUDIO_Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  HAUD_LogV(&gLogId, "AUDIO", format, ap);
  va_end(ap);
}

void* audio_mem_alloc_dbg(UInt32 size, const char* file, int line) {
  return MemAllocTraceEx(HEAP_APP, size, file, line);
}

void audio_mem_free_dbg(void* block, const char* file, int line) {
  if (block != nullptr) MemFreeTraceMultiHeap(block, file, line);
}

UInt32 Audio_Run() {
  if (gAudioRunning) return 5;
  gAudioRunning = true;
  sempSession = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
  OSSEMAPHORE_ChangeName(sempSession, "MmAudSnS");
  sempAudio = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
  OSSEMAPHORE_ChangeName(sempAudio, "MmAudioS");
  gAudioQueue = OSQUEUE_CreateDebug(AUDIO_QUEUE_ENTRIES, sizeof(AUDIOMSG_t), OSSUSPEND_FIFO,
                                    __FILE__, __LINE__);
  OSQUEUE_ChangeName(gAudioQueue, "MAUDIO_Q");
  gAudioTask = OSTASK_Create(Audio_Entry, "AUDIO", AUDIO_TASK_PRIORITY, AUDIO_TASK_STACK);
  for (SESSION_DB& s : session_list) s = SESSION_DB{};
  session_counter = 0;
  for (const AUDIODEV_DB* d : audio_device_list) d->Init();
  return 5;
}

void Audio_Shutdown() {
  if (!gAudioRunning) return;
  for (const AUDIODEV_DB* d : audio_device_list) d->Shutdown();
  // The task goes before its queue, which would otherwise wake it into a
  // wait that fails; shut down from the task itself, the failed wait ends
  // it once the queue is gone.
  if (gAudioTask != nullptr && !OnAudioTask()) OSTASK_Destroy(gAudioTask);
  gAudioTask = nullptr;
  Queue_t q = gAudioQueue;
  gAudioQueue = nullptr;
  OSQUEUE_DestroyDebug(q, __FILE__, __LINE__);
  OSSEMAPHORE_DestroyDebug(sempSession, __FILE__, __LINE__);
  OSSEMAPHORE_DestroyDebug(sempAudio, __FILE__, __LINE__);
  sempSession = sempAudio = nullptr;
  gAudioRunning = false;
}

MMHANDLE Audio_OpenSession(UInt32 mode, UInt32 format, UInt32 link) {
  if (audio_bts_selected && mode == AUDIO_MODE_PLAYBACK && link == AUDIO_LINK_NEAR &&
      (IsPcm(format) || IsBtsPcm(format)))
    mode = AUDIO_MODE_STREAM;
  return Audio_OpenSessionEx(mode, format, link, 8);
}

MMHANDLE Audio_OpenSessionEx(UInt32 mode, UInt32 format, UInt32 link, UInt8 priority) {
  Audio_Run();
  Take(sempAudio);
  UInt32 formatDev = format;
  const AUDIODEV_DB* dev =
      format == MEDIA_EMELODY ? nullptr : GetSupportingDevice(mode, format, link);
  if (dev == nullptr && (format == MEDIA_IMELODY || format == MEDIA_NOKIA)) {
    dev = GetSupportingDevice(mode, MEDIA_MIDI, link);
    formatDev = MEDIA_MIDI;
  }
  SESSION_DB* s = dev != nullptr ? AllocSession() : nullptr;
  if (s == nullptr) {
    Give(sempAudio);
    return 0;
  }
  s->tMode = AUDIO_MODE_t(mode);
  s->tLink = AUDIO_LINK_t(link);
  s->tFormatReq = format;
  s->tFormatDev = formatDev;
  s->pDevice = dev;
  s->nPriority = priority;
  dev->Open(s->handle, mode, formatDev, link);
  const MMHANDLE h = s->handle;
  Give(sempAudio);
  return h;
}

UInt32 Audio_LoadSession(MMHANDLE handle, UInt8* buffer, UInt32 length) {
  SESSION_DB* s = Find(handle);
  if (s == nullptr) return 1;
  FreeConversion(s);
  s->pBuffer = buffer;
  s->nLength = length;
  s->nFileSize = length;
  s->nIndex = 0;
  if (s->tFormatDev == MEDIA_MIDI) {
    if (s->tFormatReq == MEDIA_EMELODY) {
      s->pBuffer = nullptr;
      return 0;
    }
    const UInt32 info = buffer != nullptr ? Audio_GetInfo(buffer, length, nullptr) : 0;
    UInt8* midi = nullptr;
    UInt32 midiLength = 0;
    switch (info) {
      case MEDIA_MIDI:
        s->tFormatReq = MEDIA_MIDI;
        break;
      case MEDIA_IMELODY:
      case MEDIA_NOKIA: {
        const UInt32 ok = info == MEDIA_IMELODY
                              ? Audio_iMelody2Midi(buffer, length, 9, &midi, &midiLength)
                              : Audio_Nokia2Midi(buffer, length, 0, &midi, &midiLength);
        if (!ok) {
          s->pBuffer = nullptr;
          return 0;
        }
        // The converted file belongs to the session until it is closed.
        s->tFormatReq = info;
        s->pConversion = midi;
        s->pBuffer = midi;
        s->nLength = midiLength;
        break;
      }
      case MEDIA_SMAF:
        break;
      default:
        s->pBuffer = nullptr;
        AUDIO_Log("Audio_LoadSession default ");
        return 0;
    }
  } else if (s->tFormatDev == MEDIA_AMR && s->tMode != AUDIO_MODE_TELEPHONY && buffer != nullptr) {
    if (!Audio_AMR_GetInfo(buffer, length, nullptr)) return 0;
    s->pBuffer += AMR_MAGIC_SIZE;
    s->nLength -= AMR_MAGIC_SIZE;
  } else if (s->tFormatDev == MEDIA_WAV && buffer != nullptr) {
    if (!Audio_WAVE_GetInfo(buffer, length, nullptr)) {
      AUDIO_Log("Audio_LoadSession: Audio_GetInfo fail, pSession->pBuffer=0x%lx!",
                (unsigned long)reinterpret_cast<uintptr_t>(buffer));
      return 0;
    }
    SetWaveParams(s, buffer, length);
  }
  s->pDevice->Load(handle, s->pBuffer, s->nLength);
  s->state = AUDIO_MSG_LOAD;
  return 1;
}

UInt32 Audio_SetPlaybackBuffer(MMHANDLE handle, UInt8* buffer) {
  SESSION_DB* s = Find(handle);
  if (s == nullptr) return 0;
  s->pBuffer = buffer;
  s->bBufferSet = true;
  if (!s->bLengthSet) return 1;
  UInt32 r = Audio_LoadSession(handle, buffer, s->nLength);
  if (r == 0) AUDIO_Log("Audio_SetPlaybackBuffer return FALSE ");
  return r;
}

UInt32 Audio_SetPlaybackLength(MMHANDLE handle, UInt32 length) {
  SESSION_DB* s = Find(handle);
  if (s == nullptr) return 0;
  s->nLength = length;
  s->bLengthSet = true;
  if (!s->bBufferSet) return 1;
  UInt32 r = Audio_LoadSession(handle, s->pBuffer, length);
  if (r == 0) AUDIO_Log("Audio_SetPlaybackLength return FALSE ");
  return r;
}

UInt32 Audio_SetPlaybackLoops(MMHANDLE handle, Int32 n) {
  SESSION_DB* s = Find(handle);
  if (s != nullptr && n >= 0) s->loops = n - 1;
  return 1;
}

UInt32 Audio_StartSession(MMHANDLE handle, AUDIO_CB callback) {
  SESSION_DB* s = Find(handle);
  if (s == nullptr) return 0;
  s->pCB = callback;
  s->state = AUDIO_MSG_START;
  Post(AUDIO_MSG_START, handle, 0, 0);
  return 1;
}

UInt32 Audio_StopSession(MMHANDLE handle) {
  if (Find(handle) == nullptr) return 0;
  PostRetrying(AUDIO_MSG_STOP, handle, 0, 0);
  return 1;
}

UInt32 Audio_PauseSession(MMHANDLE handle) {
  if (Find(handle) == nullptr) return 0;
  return Post(AUDIO_MSG_PAUSE, handle, 0, 0) ? 1 : 0;
}

UInt32 Audio_ResumeSession(MMHANDLE handle) {
  if (Find(handle) == nullptr) return 0;
  return Post(AUDIO_MSG_RESUME, handle, 0, 0) ? 1 : 0;
}

UInt32 Audio_CloseSession(MMHANDLE handle) {
  Take(sempAudio);
  SESSION_DB* s = Find(handle);
  if (s == nullptr) {
    Give(sempAudio);
    return 0;
  }
  const AUDIOMSGTYPE_t state = s->state;
  if (state == AUDIO_MSG_START || state == AUDIO_MSG_DEV_STARTED || state == AUDIO_MSG_DEV_PAUSED) {
    if (state == AUDIO_MSG_DEV_PAUSED) AUDIO_Log("Audio_CloseSession()2: AUDIO_MSG_DEV_PAUSED");
    PostRetrying(AUDIO_MSG_STOP, handle, 0, 0);
  }
  // The "AUDIO" task cannot wait for itself: on it the device is closed at
  // once (its callbacks close their own session this way).
  if (!OnAudioTask() && (state == AUDIO_MSG_START || state == AUDIO_MSG_STOP ||
                         state == AUDIO_MSG_DEV_STARTED || state == AUDIO_MSG_DEV_PAUSED)) {
    while ((s = Find(handle)) != nullptr && s->state != AUDIO_MSG_DEV_STOPPED) OSTASK_Sleep(20);
  }
  s = Find(handle);
  if (s != nullptr) {
    FreeConversion(s);
    FreeSession(handle);
  }
  Give(sempAudio);
  if (AUDIO_IsInVoiceCall() && CalledPlayAPI == 0)
    VPM_SetVoiceVolume(sSavedSpeakerVol, sSavedAudioChnl);
  return 1;
}

UInt32 Audio_SetVolume(MMHANDLE handle, UInt32 volume, UInt32 channel) {
  if (Find(handle) == nullptr) return 0;
  PostRetrying(AUDIO_MSG_VOLUME, handle, volume, channel);
  return 1;
}

UInt32 Audio_SetVoiceVolume(UInt32 volume, UInt32 channel) {
  sSavedSpeakerVol = volume;
  sSavedAudioChnl = channel;
  return VPM_SetVoiceVolume(volume, channel);
}

void Audio_SetVoiceOff() { AUDIO_Log("Audio_SetVoiceOff"); }

UInt32 Audio_SetParam(MMHANDLE handle, UInt32 item, uintptr_t value) {
  SESSION_DB* s = Find(handle);
  if (s != nullptr) s->pDevice->SetParam(handle, item, value);
  return 1;
}

UInt32 Audio_GetParam(MMHANDLE handle, UInt32 item, uintptr_t* value) {
  SESSION_DB* s = Find(handle);
  if (s != nullptr) s->pDevice->GetParam(handle, item, value);
  return 1;
}

UInt32 Audio_SetRecordAmrMode(MMHANDLE handle, UInt32 mode) {
  return Audio_SetParam(handle, AUDIO_SET_AMR_MODE, mode);
}

UInt32 Audio_SetMixerParam(UInt32 /*unused*/, const UInt8* record) {
  if (record != nullptr) std::memcpy(gMixerParam, record, sizeof gMixerParam);
  HAL_AUDIO_Ctrl(ACTION_AUD_SetMixerParam, gMixerParam, nullptr);
  return 1;
}

UInt32 Audio_GetPosition(MMHANDLE handle) {
  SESSION_DB* s = Find(handle);
  return s != nullptr ? s->pDevice->GetPosition(handle) : 0;
}

UInt32 Audio_Seek(MMHANDLE handle, UInt32 position) {
  SESSION_DB* s = Find(handle);
  return s != nullptr ? s->pDevice->Seek(handle, position) : 0;
}

UInt32 Audio_GetDuration(MMHANDLE handle) {
  SESSION_DB* s = Find(handle);
  return s != nullptr ? s->pDevice->GetDuration(handle) : 0;
}

UInt32 Audio_GetFormatDev(MMHANDLE handle) {
  SESSION_DB* s = Find(handle);
  return s != nullptr ? s->tFormatDev : 0;
}

void Audio_SelectBts(UInt8 on) { audio_bts_selected = on; }

void AudioDev_Notify(UInt32 kind, MMHANDLE handle, uintptr_t par1, uintptr_t par2) {
  static const AUDIOMSGTYPE_t kTypes[] = {
      AUDIO_MSG_FILL,       AUDIO_MSG_DUMP,        AUDIO_MSG_DEV_STARTED, AUDIO_MSG_DEV_STOPPED,
      AUDIO_MSG_DEV_PAUSED, AUDIO_MSG_DEV_RESUMED, AUDIO_MSG_TIMER};
  if (kind >= sizeof kTypes / sizeof kTypes[0]) return;
  if (!Post(kTypes[kind], handle, par1, par2))
    AUDIO_Log("AudioDev_Notify: queue full, notification %u of session %u lost", kind, handle);
}

UInt32 Audio_GetInfo(const UInt8* data, UInt32 length, UInt32* duration) {
  if (data == nullptr || length == 0) return 0;
  UInt32 d = 0;
  UInt32 format = 0;
  auto at = [&](UInt32 offset, const char* text) {
    const UInt32 n = UInt32(std::strlen(text));
    return offset + n <= length && std::memcmp(data + offset, text, n) == 0;
  };
  if (Audio_iMelody_GetInfo(data, length, &d)) {
    format = MEDIA_IMELODY;
  } else if (at(0, "BEGIN:EMELODY\r\n") && at(15, "VERSION:1.0\r\n")) {
    format = MEDIA_EMELODY;
  } else if (Audio_AMR_GetInfo(data, length, &d)) {
    format = MEDIA_AMR;
  } else if (Audio_MIDI_GetInfo(data, length, duration != nullptr ? &d : nullptr)) {
    format = MEDIA_MIDI;
  } else if (at(0, "MMMD") && at(8, "CNTI")) {
    format = MEDIA_SMAF;
  } else if (at(0, "VMHB")) {
    format = MEDIA_VMD;
  } else if (Audio_Nokia_GetInfo(data, length, &d)) {
    format = MEDIA_NOKIA;
  } else if (Audio_WAVE_GetInfo(data, length, &d)) {
    format = MEDIA_WAV;
  } else if (Audio_AU_GetInfo(data, length, nullptr)) {
    format = MEDIA_AU;
  } else if (Audio_MP3_GetInfo(data, length, &d)) {
    format = MEDIA_MP3;
  }
  if (duration != nullptr) *duration = format != 0 ? d : 0;
  return format;
}
