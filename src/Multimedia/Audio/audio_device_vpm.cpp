// The voice processing device VPM (audio_device.h): AMR and 8 kHz PCM
// through the chip's voice processing unit: memo playback and recording,
// and AMR exchanged with a voice call (telephony mode), whose downlink
// frames a 20 ms timer feeds on the "AUDIO" task.
//
// The VPU's frames are 36-byte slots (frame-type word, codec-mode word,
// frame); each header word carries its value in its high byte, 3 and 1
// bytes before the frame. The DSP moves the frame as 16-bit words of the
// other byte order, so a frame is swapped on its way in and out.
//
// Relies on the kit's VPU, hardware abstraction calls and audio codec
// interface (host/hw/audio), the AMR reader's remembered codec mode, and the
// platform's assertion.
#include <cstring>

#include "SysBase.h"
#include "audio_amr.h"
#include "audio_device.h"

// 1: a pause keeps the VPU running and feeds silence (0 as shipped).
UInt8 DonotStopVPUWhenPause = 0;
// Frames dropped after a resume of a recording (0 as shipped).
UInt32 GLOBAL_REOCRDING_RESUME_AUDIO_DELAY = 0;

namespace {

constexpr UInt32 kSlot = VPU_FRAME_SLOT;
constexpr UInt32 kPayload = kSlot - 4;
constexpr UInt32 kPcmFrame = 320;
constexpr UInt8 kVpuNoData = 3;
constexpr UInt32 kAmrModeLength[8] = {13, 14, 16, 18, 20, 21, 27, 32};

struct Vpm {
  MMHANDLE handle = 0;
  UInt32 mode = 0, format = 0, link = 0;
  UInt32 amrMode = 0;
  UInt32 frameLength = 0;
  UInt32 frames = 0;
  bool started = false;
  const UInt8* telBuffer = nullptr;
  UInt32 telLength = 0;
  UInt32 telIndex = 0;
  UInt32 volume = 0, channel = 0;
  Timer_t timer = nullptr;
  bool paused = false, resumed = false;
  UInt32 resumeDelay = 0;
  UInt8 work[4 * kSlot] = {};
  UInt8 telFrame[kSlot] = {};
};

Vpm gVpm;

void Swap(UInt8* p, UInt32 n) {
  for (UInt32 i = 0; i + 1 < n; i += 2) {
    UInt8 t = p[i];
    p[i] = p[i + 1];
    p[i + 1] = t;
  }
}

bool IsAmr() { return gVpm.format == MEDIA_AMR; }

UInt32 AudioIdOf() {
  if (gVpm.mode == AUDIO_MODE_RECORD) return AUDIO_ID_VPU_RECORD;
  if (gVpm.mode == AUDIO_MODE_TELEPHONY) return AUDIO_ID_VPU_TELEPHONY;
  return AUDIO_ID_VPU_PLAY;
}

void PathCtrl(UInt32 action, UInt32 id, UInt32 volume) {
  HAL_AUDIO_Param_PathCfg_t p{id, gVpm.channel, 0, 0, volume};
  HAL_AUDIO_Ctrl(action, &p, nullptr);
}

// Telephony: one downlink frame from the loaded buffer, on the "AUDIO" task.
void TelephonyFill(uintptr_t /*arg*/) {
  if (gVpm.handle == 0 || !gVpm.started) return;
  if (!ASSERT_TEXT(gVpm.telBuffer != nullptr && gVpm.telLength > 0, "VPU_buffer != NULL")) return;
  if (gVpm.telIndex >= gVpm.telLength) gVpm.telIndex = 0;
  const UInt8* frame = gVpm.telBuffer + gVpm.telIndex;
  const UInt32 mode = frame[0] & 0x0F;
  // The buffer is the client's data: a mode nibble that names no AMR mode
  // is a broken frame, not a failed check (which the voice processor's own
  // frames keep).
  const UInt32 length = mode <= 8 || mode == 15 ? VPM_TelephonyAmrLength(mode) : 0;
  if (length == 0 || gVpm.telIndex + length > gVpm.telLength) {
    gVpm.telIndex = 0;  // a broken or cut frame: the stream starts over
    return;
  }
  VPU_StartMainAMRDecodeEncode(UInt8(mode), frame, length, UInt8(gVpm.amrMode), 0);
  gVpm.telIndex += length;
  if (gVpm.telIndex >= gVpm.telLength) gVpm.telIndex = 0;
}

void TelephonyTimer(UInt32 /*id*/) {
  if (gVpm.handle != 0)
    AudioDev_Notify(AUDIODEV_NOTIFY_TIMER, gVpm.handle, reinterpret_cast<uintptr_t>(&TelephonyFill),
                    0);
}

void PlaybackFill(UInt8* dest, UInt32 frames) {
  if (gVpm.handle == 0 || dest == nullptr) return;
  if (!IsAmr()) {
    AudioDev_Notify(AUDIODEV_NOTIFY_FILL, gVpm.handle, reinterpret_cast<uintptr_t>(dest),
                    frames * kPcmFrame);
    return;
  }
  for (UInt32 i = 0; i < frames; ++i) {
    UInt8* payload = dest + i * kSlot;
    if (DonotStopVPUWhenPause && (gVpm.paused || gVpm.resumed)) {
      std::memset(payload, 0, kPayload);
      payload[0] = 0x7C >> 3;  // NO_DATA in the device's form
      Swap(payload, kPayload);
      AUDIO_Log("VPM_PlaybackFill: in PAUSE, fill silent");
      continue;
    }
    AudioDev_Notify(AUDIODEV_NOTIFY_FILL, gVpm.handle, reinterpret_cast<uintptr_t>(payload), 20);
    ++gVpm.frames;
  }
}

void RecordingDump(UInt8* data, UInt32 frames) {
  if (gVpm.handle == 0 || data == nullptr) return;
  if (!IsAmr()) {
    AudioDev_Notify(AUDIODEV_NOTIFY_DUMP, gVpm.handle, reinterpret_cast<uintptr_t>(data),
                    frames * gVpm.frameLength);
    return;
  }
  if (DonotStopVPUWhenPause && gVpm.paused) {
    AUDIO_Log("VPM_RecordingDump: PAUSED, no audio notification");
    return;
  }
  if (gVpm.resumeDelay > 0) {
    --gVpm.resumeDelay;
    AUDIO_Log("VPM_RecordingDump: PAUSED-RESUMED, no audio notification");
    return;
  }
  std::memcpy(gVpm.work, data,
              frames * kSlot > sizeof gVpm.work ? sizeof gVpm.work : frames * kSlot);
  for (UInt32 i = 0; i < frames && i < 4; ++i) {
    UInt8* slot = gVpm.work + i * kSlot;
    if (slot[1] == kVpuNoData) {
      AUDIO_Log("VPM_RecordingDump: Errornous NO_DATA frame, skipped");
      continue;
    }
    ++gVpm.frames;
    AudioDev_Notify(AUDIODEV_NOTIFY_DUMP, gVpm.handle, reinterpret_cast<uintptr_t>(slot + 4),
                    gVpm.frameLength);
  }
}

void TelephonyDump(UInt8* frame, UInt8 /*amrMode*/) {
  if (gVpm.handle == 0 || gVpm.mode != AUDIO_MODE_TELEPHONY || !IsAmr() || frame == nullptr) return;
  const UInt32 mode = frame[0] & 0x0F;
  const UInt32 length = VPM_TelephonyAmrLength(mode);
  if (length == 0) return;
  std::memcpy(gVpm.telFrame, frame, length);
  AudioDev_Notify(AUDIODEV_NOTIFY_DUMP, gVpm.handle, reinterpret_cast<uintptr_t>(gVpm.telFrame),
                  length);
}

void DoStart() {
  gVpm.frames = 0;
  const UInt8 link = gVpm.link == AUDIO_LINK_NEAR ? 1 : gVpm.link == AUDIO_LINK_FAR ? 2 : 3;
  UInt8 speechMode;
  UInt8 param = 0;
  if (IsAmr()) {
    speechMode = 4;
    if (gVpm.mode != AUDIO_MODE_PLAYBACK) {
      gVpm.frameLength = kAmrModeLength[gVpm.amrMode & 7];
      param = UInt8(gVpm.amrMode);
    }
  } else {
    speechMode = 3;
    gVpm.frameLength = kPcmFrame;
  }
  if (gVpm.mode == AUDIO_MODE_RECORD) {
    PathCtrl(ACTION_AUD_EnablePath, AUDIO_ID_VPU_RECORD, gVpm.volume);
    if (!(DonotStopVPUWhenPause && !gVpm.paused && gVpm.started))
      VPU_StartRecordingMemo(RecordingDump, speechMode, link, param);
  } else if (gVpm.mode == AUDIO_MODE_TELEPHONY) {
    PathCtrl(ACTION_AUD_EnablePath, AUDIO_ID_VPU_TELEPHONY, gVpm.volume);
    if (gVpm.timer == nullptr)
      gVpm.timer = OSTIMER_CreateDebug("VPMTel", TelephonyTimer, 0, 20, 20, __FILE__, __LINE__);
    OSTIMER_Reset(gVpm.timer, 20, 20);
    VPU_StartTelephony(TelephonyDump, UInt8(gVpm.amrMode), 0, 1);
  } else {
    PathCtrl(ACTION_AUD_EnablePath, AUDIO_ID_VPU_PLAY, 0);
    if (!(DonotStopVPUWhenPause && gVpm.paused && !gVpm.resumed))
      VPU_StartPlaybackMemo(PlaybackFill, speechMode, link);
    OSTASK_Sleep(100);
    HAL_AUDIO_Param_SpkVol_t v{gVpm.volume};
    HAL_AUDIO_Ctrl(ACTION_AUD_SetSpeakerVol, &v, nullptr);
  }
  gVpm.started = true;
}

UInt32 VPM_Init() {
  gVpm.handle = 0;
  return 1;
}

UInt32 VPM_QuerySupport(UInt32 mode, UInt32 format, UInt32 /*link*/) {
  if (gVpm.handle != 0) return 0;
  const bool ok = format == MEDIA_AMR ||
                  (format == MEDIA_PCM_16B_MONO_8K && mode == AUDIO_MODE_RECORD) ||
                  format == MEDIA_PCM_16B_MONO_8K_VPU || format == MEDIA_PCM_16B_MONO_8K_QSRC_VPU;
  if (ok) AUDIO_Log(" AMR playback/recording or PCM recording supported by VPM.");
  return ok;
}

UInt32 VPM_Open(MMHANDLE handle, UInt32 mode, UInt32 format, UInt32 link) {
  if (gVpm.handle != 0) return 0;
  Timer_t timer = gVpm.timer;
  gVpm = Vpm();
  gVpm.timer = timer;
  gVpm.handle = handle;
  gVpm.mode = mode;
  gVpm.format = format;
  gVpm.link = link;
  gVpm.resumeDelay = 0;
  const AudioCodecPath_t voice{2, 1};
  enable_path(&voice);
  return AUDIODEV_FILL_BUFFER;
}

UInt32 VPM_Load(MMHANDLE handle, UInt8* data, UInt32 length) {
  if (handle != gVpm.handle) return 0;
  gVpm.telBuffer = data;
  gVpm.telLength = length;
  gVpm.telIndex = 0;
  return 1;
}

UInt32 VPM_SetParam(MMHANDLE handle, UInt32 item, uintptr_t value) {
  if (handle != gVpm.handle || item != AUDIO_SET_AMR_MODE || !IsAmr()) return 0;
  gVpm.amrMode = UInt32(value) & 7;
  return 1;
}

UInt32 VPM_GetParam(MMHANDLE handle, UInt32 item, uintptr_t* value) {
  if (handle != gVpm.handle || item != AUDIO_GET_PCM_POS_IN_US || value == nullptr) return 0;
  *value = uintptr_t(gVpm.frames) * 20000;
  return 1;
}

UInt32 VPM_Seek(MMHANDLE handle, UInt32) { return handle == gVpm.handle ? 1 : 0; }
UInt32 VPM_GetPosition(MMHANDLE) { return 0; }
UInt32 VPM_GetDuration(MMHANDLE) { return 0; }

UInt32 VPM_Start(MMHANDLE handle) {
  if (handle != gVpm.handle) return 0;
  DoStart();
  gVpm.resumeDelay = 0;
  gVpm.paused = false;
  AudioDev_Notify(AUDIODEV_NOTIFY_START, handle, 1, 0);
  return 1;
}

UInt32 VPM_Stop(MMHANDLE handle) {
  if (handle != gVpm.handle) return 0;
  if (gVpm.mode == AUDIO_MODE_TELEPHONY) {
    VPU_StopTelelphony();
    if (gVpm.timer != nullptr) OSTIMER_Stop(gVpm.timer);
  } else {
    VPU_StopMemo();
  }
  gVpm.started = false;
  AudioDev_Notify(AUDIODEV_NOTIFY_STOP, handle, 1, 0);
  return 1;
}

UInt32 VPM_Pause(MMHANDLE handle) {
  if (handle != gVpm.handle) return 0;
  PathCtrl(ACTION_AUD_DisablePath, AudioIdOf(), gVpm.volume);
  gVpm.started = false;
  if (!DonotStopVPUWhenPause) {
    VPU_StopMemo();
    OSTASK_Sleep(100);
  } else {
    gVpm.paused = true;
  }
  AudioDev_Notify(AUDIODEV_NOTIFY_PAUSE, handle, 1, 0);
  return 1;
}

UInt32 VPM_Resume(MMHANDLE handle) {
  if (handle != gVpm.handle) return 0;
  gVpm.resumed = true;
  gVpm.resumeDelay = GLOBAL_REOCRDING_RESUME_AUDIO_DELAY;
  DoStart();
  gVpm.paused = false;
  AudioDev_Notify(AUDIODEV_NOTIFY_RESUME, handle, 1, 0);
  return 1;
}

// After the session layer filled a playback frame the frame gets its
// header words and the DSP's word order; a recorded frame gets back its
// own byte order.
UInt32 VPM_Convert(MMHANDLE handle, UInt8* buffer, UInt32 /*length*/) {
  if (handle != gVpm.handle || buffer == nullptr || !IsAmr()) return handle == gVpm.handle;
  UInt8* header = buffer - 4;
  if (gVpm.mode == AUDIO_MODE_PLAYBACK) {
    header[0] = 0;
    header[1] = gAmrFrameType;
    header[2] = 0;
    header[3] = gAmrCodecMode;
  } else if (gVpm.mode == AUDIO_MODE_RECORD) {
    header[0] = 0;
    header[1] = 0;
    header[2] = 0x00;
    header[3] = 0x3C;
  } else {
    return 1;
  }
  Swap(buffer, kPayload);
  return 1;
}

UInt32 VPM_SetVolume(MMHANDLE handle, UInt32 volume, UInt32 channel) {
  if (handle != gVpm.handle) return 0;
  gVpm.volume = volume;
  gVpm.channel = channel;
  if (gVpm.started) PathCtrl(ACTION_AUD_SetVolumeWithPath, AudioIdOf(), volume);
  return 1;
}

UInt32 VPM_Close(MMHANDLE handle) {
  if (handle != gVpm.handle) return 0;
  if (gVpm.timer != nullptr) OSTIMER_Stop(gVpm.timer);
  gVpm.handle = 0;
  PathCtrl(ACTION_AUD_DisablePath, AudioIdOf(), gVpm.volume);
  return 1;
}

UInt32 VPM_Shutdown() { return 1; }

}  // namespace

UInt32 VPM_TelephonyAmrLength(UInt32 mode) {
  static const UInt8 kLength[16] = {13, 14, 16, 18, 19, 21, 26, 31, 6, 0, 0, 0, 0, 0, 0, 1};
  if (!ASSERT_TEXT(mode <= 8 || mode == 15, "amr_mode <= 8 || amr_mode == 15")) return 0;
  return kLength[mode & 0x0F];
}

UInt32 VPM_SetVoiceVolume(UInt32 volume, UInt32 channel) {
  HAL_AUDIO_Param_PathCfg_t p{AUDIO_ID_CALL, channel, 0, 0, volume};
  HAL_AUDIO_Ctrl(ACTION_AUD_SetVolumeWithPath, &p, nullptr);
  return 1;
}

const AUDIODEV_DB VPM_DB = {
    VPM_Init,    VPM_QuerySupport, VPM_Open,  VPM_Load,     VPM_SetParam,   VPM_GetParam,
    VPM_Seek,    VPM_GetPosition,  VPM_Start, VPM_Stop,     VPM_Pause,      VPM_Resume,
    VPM_Convert, VPM_SetVolume,    VPM_Close, VPM_Shutdown, VPM_GetDuration};
