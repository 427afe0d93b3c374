// The audio loop-back test and the test tones (haud_loopback.h): the
// delayed ring between the microphone and the output, its three routes,
// the headset check that follows a plug or unplug during the test, the
// voice loop, and the MP3-path test tone.
//
// Relies on the audio path, volume and amplifier operations, the kit's
// audio drivers and PCM loop-back, the AT channel, the factory records and
// the "MEDIAAUDIO" task.
#include "haud_loopback.h"

#include <cstring>

#include "OemFactoryNV.h"
#include "atkit/AtKit.h"
#include "board/BoardGpio.h"
#include "haud_amp8991.h"
#include "haud_gain.h"
#include "haud_msg.h"
#include "simmodem/AtApi.h"
#include "simmodem/MsApi.h"

// Only the first 65280 bytes are used, 204 frames of 320, so an index that moves a frame at a time
// wraps exactly at the end and no frame is split.
UInt8 gLoopbackRing[LOOPBACK_RING_SIZE];
UInt32 gLoopbackDumpIndex = 0;
UInt32 gLoopbackFillIndex = 0;
UInt32 gLoopbackRingLength = LOOPBACK_RING_USED;
UInt8 gLoopbackEnabled = 0;
UInt8 CurHeadsetStates = 0;
// The headset state the loop-back was last set up for; a difference from CurHeadsetStates makes
// Update_HAUD_LoopBackTestMode switch the route.
UInt8 PrevHeadsetStates = 0;
UInt8 Headset_Timer_status = 0;

namespace {

constexpr UInt32 kHeadsetDetectPin = 18;
constexpr Int32 kLoopbackDelayMs = 500;

// The three routes of the loop-back.
struct Route {
  UInt32 mic;  // HAUD_Path_In
  UInt32 out;  // HAUD_Path_Out
  UInt8 mode;  // audio mode
  UInt8 micSelect;
  UInt8 micGain;
  UInt32 volume;
};
// Indexed by select - 1. On the scales of haud_gain.h, volume 98 is level 13 of the 14-step scale
// and 32 is level 2 of the 7-step scale.
constexpr Route kRoutes[3] = {
    {HAUDIO_INPUT_PHONE_MIC, HAUDIO_OUTPUT_RECEIVER, 0, 0, 5, 98},
    {HAUDIO_INPUT_EARPHONE_MIC, HAUDIO_OUTPUT_HEADSET, 7, 1, 7, 98},
    {HAUDIO_INPUT_PHONE_MIC, HAUDIO_OUTPUT_LOUDSPK, 4, 0, 1, 32},
};

// Kept after StartRoute returns because StopLoopback disables the path with this same
// configuration.
HAL_AUDIO_Param_PathCfg_t gLoopbackPath;
Timer_t gHeadsetCheckTimer = nullptr;

// Only posts a request to "MEDIAAUDIO", which keeps the sleeps and driver calls of a route change
// out of the timer callback.
void HeadsetCheckTimer(UInt32 /*id*/) { Check_Headset_Req(); }

// Expects any earlier route to be stopped already. The indices, length and cleared ring must be in
// place before VPU_StartPCMLoopback, since the callbacks use them from then on.
void StartRoute(const Route& r, UInt32 delayMs) {
  // The write index starts ahead of the read index by the delay, rounded to the nearest 20 ms
  // frame: 500 ms gives 510 / 20 = 25 frames, or 8000 bytes. The reader plays those 25 zeroed
  // frames before it reaches the first microphone frame.
  gLoopbackDumpIndex = ((delayMs + 10) / 20) * LOOPBACK_FRAME;
  gLoopbackRingLength = LOOPBACK_RING_USED;
  gLoopbackFillIndex = 0;
  gLoopbackEnabled = 1;
  std::memset(gLoopbackRing, 0, sizeof gLoopbackRing);
  gLoopbackPath = HAL_AUDIO_Param_PathCfg_t{AUDIO_ID_PCM_LOOPBACK, r.mode, 0, 0, 30};
  HAL_AUDIO_EnablePath(&gLoopbackPath);
  VPU_StartPCMLoopback(PcmFill, PcmDump);
  HAUD_SetPath(HAUDIO_TYPE_AMR, r.mic, r.out, 1);
  AUDIO_ASIC_SetAudioMode(r.mode);
  AUDIO_DRV_SelectMIC(r.micSelect);
  AUDIO_SetMicrophoneGain(r.micGain);
  HAUD_SetVolume(HAUDIO_TYPE_AMR, r.mic, r.out, r.volume, r.volume, 0);
}

// Also run when no loop-back is active, as before each start: only the disabling of gLoopbackPath
// depends on gLoopbackEnabled. The amplifier is muted first and given 15 ticks before the paths go
// down.
void StopLoopback() {
  AMP8991_SetMute(1, 0, AMP8991_TYPE_CALL);
  OSTASK_Sleep(15);
  if (gLoopbackEnabled) {
    HAL_AUDIO_DisablePath(&gLoopbackPath);
    gLoopbackEnabled = 0;
  }
  HAUD_ShutDownAMRPath();
  AUDIO_ASIC_SetMicrophoneOff(2);
  AUDIO_ASIC_SetSpeakerOff(2);
  SYS_ProcessPowerUpReq();
  HAL_AUDIO_Param_PathCfg_t stop{AUDIO_ID_PCM_LOOPBACK, 0, 0, 0, 10};
  HAL_AUDIO_Ctrl(ACTION_AUD_DisablePath, &stop, nullptr);
  VPU_StopPCMLoopback();
}

// Copies frames between the ring at `index` and `data`, wrapping before a
// frame would pass the ring's end.
void RingCopy(UInt32* index, UInt8* data, UInt32 frames, bool intoRing) {
  for (UInt32 f = 0; f < frames; ++f) {
    // With the full length, index 64960 still takes a frame and becomes 65280; the next frame then
    // goes to 0, even if it comes in a later call.
    if (*index + LOOPBACK_FRAME > gLoopbackRingLength) *index = 0;
    UInt8* ring = gLoopbackRing + *index;
    UInt8* frame = data + f * LOOPBACK_FRAME;
    if (intoRing)
      std::memcpy(ring, frame, LOOPBACK_FRAME);
    else
      std::memcpy(frame, ring, LOOPBACK_FRAME);
    *index += LOOPBACK_FRAME;
  }
}

void VoiceLoop(UInt32 out) {
  HAUD_SetPath(HAUDIO_TYPE_VOICECALL_AMR, HAUDIO_INPUT_PHONE_MIC, out, 1);
  AUDIO_SetMicrophoneGain(9);
  HAUD_SetVolume(HAUDIO_TYPE_VOICECALL_AMR, HAUDIO_INPUT_PHONE_MIC, out, 96, 96, 0);
  OSTASK_Sleep(50);
  RIPCMDQ_Connect(1, 1);
  RIPCMDQ_Write(0xE7AC, 3);
}

}  // namespace

// A null buffer leaves the index where it is, and the result is 1 either way.
UInt8 PcmDump(UInt8* data, UInt32 frames) {
  if (data != nullptr) RingCopy(&gLoopbackDumpIndex, data, frames, true);
  return 1;
}

UInt8 PcmFill(UInt8* out, UInt32 frames) {
  if (out != nullptr) RingCopy(&gLoopbackFillIndex, out, frames, false);
  return 1;
}

// The delay is checked before select, so a stop request with a delay above 2000 is refused too.
// The result is 1 in every case and tells the caller nothing about success.
UInt32 Audio_Loopback_Test(UInt32 select, UInt32 delayMs, UInt32 extra) {
  HAUD_Log("[AUDIO] Audio_Loopback_Test: Val1[%u] , Val2[%u] , Val3[%u]", select, delayMs, extra);
  if (delayMs > LOOPBACK_MAX_DELAY_MS) {
    AT_OutputStr(0, "\n\n\r\t*** Maximum delay is 2000 (ms) ***\n\r");
    return 1;
  }
  if (select >= 1 && select <= 3)
    StartRoute(kRoutes[select - 1], delayMs);
  else
    StopLoopback();
  return 1;
}

void HAUD_LoopBackTestMode(UInt32 mode) {
  // Both states start equal, so the first check switches the route only if the headset has changed
  // since this call.
  PrevHeadsetStates = CurHeadsetStates = UInt8(headset_curr_state);
  if (mode != 0 && !Headset_Timer_status) {
    if (gHeadsetCheckTimer == nullptr)
      gHeadsetCheckTimer =
          OSTIMER_CreateDebug("HeadsetCheck", HeadsetCheckTimer, 0, HEADSET_CHECK_PERIOD,
                              HEADSET_CHECK_PERIOD, __FILE__, __LINE__);
    Headset_Timer_status = 1;
  }
  HAUD_Log(
      "[AUDIO] HAUD_LoopBackTestMode!!onoff[%u] , PrevHeadsetStates[%u] , CurHeadsetStates[%u]",
      mode, PrevHeadsetStates, CurHeadsetStates);
  switch (mode) {
    case 0:
      Audio_Loopback_Test(0, kLoopbackDelayMs, 0);
      if (Headset_Timer_status) {
        // The timer is stopped but kept, and a later test uses it again.
        if (gHeadsetCheckTimer != nullptr) OSTIMER_Stop(gHeadsetCheckTimer);
        Headset_Timer_status = 0;
      }
      break;
    case 1:
    case 2:
    case 3:
      // Audio_Loopback_Test does not stop a running route by itself, so the old one is taken down
      // before the new one starts.
      Audio_Loopback_Test(0, kLoopbackDelayMs, 0);
      OSTASK_Sleep(20);
      Audio_Loopback_Test(mode, kLoopbackDelayMs, 0);
      if (mode == 1) MicSel_Control(0);
      if (mode == 3) MicSel_Control(1);
      break;
    case 4:
      Audio_Loopback_Test(0, kLoopbackDelayMs, 0);
      OSTASK_Sleep(20);
      // Any state other than 0 selects the headset route here, whereas
      // Update_HAUD_LoopBackTestMode accepts only 1 as present.
      if (headset_curr_state == 0) {
        Audio_Loopback_Test(1, kLoopbackDelayMs, 0);
        Factory_Process_Check(22, 'P');
      } else {
        Audio_Loopback_Test(2, kLoopbackDelayMs, 0);
        Factory_Process_Check(32, 'P');
      }
      if (gHeadsetCheckTimer != nullptr) OSTIMER_Start(gHeadsetCheckTimer);
      break;
    case 5:
    case 6:
      Audio_Loopback_Test(0, kLoopbackDelayMs, 0);
      break;
    case 10:
      // The amplifier is muted before the speaker drivers and analog power are touched. The
      // RIPCMDQ calls at the end reverse the pair made by VoiceLoop.
      AMP8991_SetMute(1, 0, 7);
      OSTASK_Sleep(10);
      post_msg(82, 0xE7AB, 0x1FF, 0);
      post_msg(12, 0xE7A3, 24, 0);
      AUDIO_DRV_MuteRightSpk(3);
      AUDIO_DRV_MuteLeftSpk(3);
      post_msg(12, 0xE7AF, 0x8000, 0);
      OSTASK_Sleep(1);
      for (UInt32 bit : {5u, 4u, 3u, 2u, 1u, 0u}) HAUD_AnalogPowerSet(bit);
      AUDIO_DRV_Set_DL_OnOff(0);
      post_msg(82, 0xE540, 0x20, 0);
      RIPCMDQ_Connect(0, 0);
      RIPCMDQ_Write(0xE7AC, 0);
      break;
    case 11:
      VoiceLoop(HAUDIO_OUTPUT_RECEIVER);
      HAUD_Log("[AUDIO] HAUD_LoopBackTestMode:=11~!!!!!!!");
      break;
    case 12:
      OSTASK_Sleep(500);
      VoiceLoop(HAUDIO_OUTPUT_HEADSET);
      HAUD_Log("[AUDIO] HAUD_LoopBackTestMode:=12~!!!!!!!");
      break;
    default:
      HAUD_Log("[AUDIO] HAUD_LoopBackTestMode:no matched case!!!!!!!");
      break;
  }
}

void Update_HAUD_LoopBackTestMode() {
  // This stands outside the change test below, so the tone sounds on each call that meets the
  // condition, before any route switch.
  if (CurHeadsetStates == 1 && GPIO_ReadPin(int(kHeadsetDetectPin)) == 0) {
    // A beep on the headset tells the tester the headset is heard.
    AUDIO_ASIC_SetSpeakerOn(0);
    AMP8991_SetPath(4, 6);
    OSTASK_Sleep(15);
    HAUD_SetVolume(HAUDIO_TYPE_DTMF, 0, HAUDIO_OUTPUT_HEADSET, 96, 96, 0);
    OSTASK_Sleep(50);
    AUDIO_PlayGenericTone_Plus(1000, 1, 500, 1000, 0, 0);
  }
  if (CurHeadsetStates != PrevHeadsetStates) {
    HAUD_Log("[AUDIO] Update_HAUD_Outputpath_LoopBackTestMode!!");
    Audio_Loopback_Test(0, kLoopbackDelayMs, 0);
    const bool present = CurHeadsetStates == 1;
    OSTASK_Sleep(present ? 20 : 50);
    Audio_Loopback_Test(present ? 2 : 1, kLoopbackDelayMs, 0);
    // Updated only after the new route is started, so further calls with the same state leave it
    // running.
    PrevHeadsetStates = CurHeadsetStates;
  }
}

void HAUD_MP3TestMode(UInt32 kind) {
  const bool headset = headset_curr_state == 1;
  const UInt32 out = headset ? HAUDIO_OUTPUT_HEADSET : HAUDIO_OUTPUT_LOUDSPK;
  // Other kinds, or a headset state above 1, keep the present path and volume, but the tone below
  // still plays. Volume 91 is level 12 and 56 is level 7 on the 14-step scale.
  if ((kind == 1 || kind == 2) && headset_curr_state <= 1) {
    const UInt32 volume = kind == 1 ? 91 : 56;
    HAUD_SetPath(HAUDIO_TYPE_AMR, HAUDIO_INPUT_NONE, out, 0);
    HAUD_SetVolume(HAUDIO_TYPE_AMR, HAUDIO_INPUT_NONE, out, volume, volume, 0);
    if (kind == 2 || !headset) OSTASK_Sleep(50);
  }
  AUDIO_ASIC_PlayGenericTone(1, 0xFFFF, 1000, 0, 0);
}
