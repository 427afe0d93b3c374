// The board's audio glue (haud_access_stubs.h): the path openers and
// closers of the chip's audio for each use, in the order the board needs,
// and the melody-session callback that feeds a session from the staging
// buffer.
//
// The waits between steps (1, 10, 15 or 20 ms, here the same number of kit
// ticks) let the amplifier and the DAC settle before the next step and are
// part of the sequences.
//
// Relies on the kit's audio drivers (host/hw/audio), the external amplifier,
// the audio manager's globals and log, and the audio sessions.
#include "haud_access_stubs.h"

#include <cstring>

#include "haud_amp8991.h"
#include "haud_api.h"
#include "haud_gain.h"
#include "haud_msg.h"
#include "haud_soundeffect.h"

UInt8 IsVoicePathOn = 0;
UInt8 IsAmrPathOn = 0;
UInt8 IsStereoPathOn = 0;
UInt8 IsPolyPathOn = 0;
UInt8 flag_for_stop = 0;
HaudMelodyStaging gHaudMelodyStaging;

namespace {

enum Output : UInt32 { OUT_RECEIVER = 0, OUT_HEADSET = 1, OUT_LOUDSPK = 2, OUT_BT = 3 };

void Wait(Ticks_t ticks) { OSTASK_Sleep(ticks); }

void DspWrite(UInt32 address, UInt32 value) { post_msg(12, address, value, 0); }

// amp off(t): every amplifier output off, then 10 ms.
void AmpOff(UInt32 type, bool wait = true) {
  AMP8991_SetMute(1, AMP8991_PATH_NONE, type);
  if (wait) Wait(10);
}
void StageOn() { HAUD_AnalogPowerClear(0); }
void StageOff() { HAUD_AnalogPowerSet(0); }
void MuteBoth() {
  AUDIO_DRV_MuteRightSpk(3);
  AUDIO_DRV_MuteLeftSpk(3);
}
void DacRamp() {
  DspWrite(0xE7AF, 0x8080);
  Wait(1);
}
// The DAC off: bits 4, 3, 2, 1 then 5 of the analogue register, or 5 first.
void DacOff(bool bit5First) {
  DspWrite(0xE7AF, 0x8000);
  Wait(1);
  if (bit5First) HAUD_AnalogPowerSet(5);
  for (UInt32 bit : {4u, 3u, 2u, 1u}) HAUD_AnalogPowerSet(bit);
  if (!bit5First) HAUD_AnalogPowerSet(5);
}
void LeftToEarpiece() {
  AUDIO_DRV_SelectLeftSpkOutput(0);
  AUDIO_DRV_SetLChannelMode(0);
}
void RightToLine() {
  AUDIO_DRV_SelectRightSpkOutput(0);
  AUDIO_DRV_SetRChannelMode(0);
}
void BothToHeadset() {
  AUDIO_DRV_SelectRightSpkOutput(1);
  AUDIO_DRV_SelectLeftSpkOutput(1);
  AUDIO_DRV_SetRChannelMode(1);
  AUDIO_DRV_SetLChannelMode(1);
}
void BothUp() {
  AUDIO_DRV_PowerUpRightSpk();
  AUDIO_DRV_PowerUpLeftSpk();
}
void BothUnmuted() {
  AUDIO_DRV_MuteRightSpk(0);
  AUDIO_DRV_MuteLeftSpk(0);
}
void DownlinkOn() { post_msg(82, 0xE7A8, 2, 0); }

// The DSP side of a voice call in an audio mode with a microphone.
void CallDsp(UInt8 mode, UInt8 mic) {
  MICROPHONE_Mute();
  AUDIO_Turn_EC_NS_OnOff(0, 0);
  RIPCMDQ_Connect_Uplink(0);
  RIPCMDQ_Connect_Downlink(0);
  AUDIO_Turn_UL_CompanderOnOff(0);
  DSPCMD_AudioEnable(0);
  Wait(20);
  DSPCMD_AudioEnable(1);
  AUDIO_ASIC_SetAudioMode(mode);
  HAUD_Set_VCFGR_Gain(mode);
  AUDIO_DRV_Set_DL_OnOff(1);
  DownlinkOn();
  AUDIO_DRV_SelectMIC(mic);
  AUDIO_ASIC_SetMicrophoneOn(1);
  AUDIO_ASIC_SetSpeakerOn(1);
  AUDIO_Turn_EC_NS_OnOff(1, 1);
  AUDIO_DRV_ConnectMicrophoneUplink(1);
  AUDIO_Turn_UL_CompanderOnOff(1);
  if (GInDevMuteState == 0) MICROPHONE_UnMute();
}

// The right driver on the line for the loudspeaker (the headset call
// drives it the same way: the amplifier routes the headset).
void LoudspeakerDriverSetUp() {
  StageOn();
  AUDIO_DRV_MuteAMRPathOnOff(0);
  MuteBoth();
  RightToLine();
  AUDIO_DRV_PowerDownLeftSpk();
  AUDIO_DRV_PowerUpRightSpk();
  DacRamp();
  AUDIO_DRV_MuteRightSpk(0);
}

// The DSP audio and the downlink, when no voice path is open already.
void DspOnUnlessVoice() {
  if (IsVoicePathOn) return;
  DSPCMD_AudioEnable(1);
  AUDIO_DRV_Set_DL_OnOff(1);
}

void AmrOpening() {
  StageOn();
  VOLUMECTRL_UnMuteRx();
  AUDIO_DRV_MuteAMRPathOnOff(0);
  MuteBoth();
}

void DtmfOpening() {
  AmpOff(AMP8991_TYPE_DTMF);
  StageOn();
  AUDIO_DRV_MuteAMRPathOnOff(0);
  MuteBoth();
}

void DtmfStart() {
  AUDIO_DRV_Set_DL_OnOff(1);
  DSPCMD_AudioEnable(1);
  AUDIO_ASIC_SetAudioMode(7);
  DownlinkOn();
  VOLUMECTRL_MuteRx();
  AUDIO_DRV_SetAudioPathGain(0, 0);
}

// The amplifier type of stereo content from the type asked for.
UInt32 StereoAmpType() {
  switch (Curr_AudioPathInfo.Gv_AudioPathType_Now) {
    case HAUDIO_TYPE_MP3:
      return AMP8991_TYPE_MP3;
    case HAUDIO_TYPE_AAC:
      return AMP8991_TYPE_AAC;
    case HAUDIO_TYPE_WAVE:
      return AMP8991_TYPE_WAVE;
    default:
      return AMP8991_TYPE_NORMAL;
  }
}

// The DAC channels of the content: WAVE by its own channel count (mono
// counts as 0), other content by the decoder's.
void StereoChannels() {
  UInt32 ch = Curr_AudioPathInfo.Gv_AudioPathType_Now == HAUDIO_TYPE_WAVE
                  ? (hWav_Channel_info == 1 ? 0 : hWav_Channel_info)
                  : Global_ch_info;
  if (ch == 2)
    AUDIO_DRV_SetAudioLRChannel(2, 2);
  else
    AUDIO_DRV_SetAudioLRChannel(1, 1);
}

void StereoCommand(bool wasOpen) {
  if (wasOpen)
    post_msg(82, 0xE7D0, 2, 0);
  else
    post_msg(82, 0xE7D0, 3, 1);
}

// The stereo path's close; the melody callback's form leaves the drivers'
// mutes alone.
void CloseStereo(UInt32 ampType, bool muteDrivers) {
  AmpOff(ampType);
  if (muteDrivers) MuteBoth();
  DacOff(true);
  post_msg(82, 0xE7D0, 1, 0);
  StageOff();
  IsStereoPathOn = 0;
}

void PolyCommand(bool wasOpen) {
  if (wasOpen)
    post_msg(82, 0xE7B0, 2, 0);
  else
    post_msg(82, 0xE7B0, 0x1C07, 0x1C05);
}

void PolyOnce(bool wasOpen) {
  if (!wasOpen) post_msg(113, 2, 0, 0);
}

// AMR frame length in the storage format by frame type; 0 for the types
// that carry no frame of their own (9 to 14).
UInt32 StagingFrameLength(UInt8 header) {
  static const UInt8 kFrameLength[16] = {13, 14, 16, 18, 20, 21, 27, 32, 6, 0, 0, 0, 0, 0, 0, 1};
  return kFrameLength[(header >> 3) & 0x0F];
}

// Feeds one fill request from the staging buffer. An empty or exhausted
// staging stops the session (the destination is silence); a malformed AMR
// frame stops it too, since the rest of the data cannot be trusted.
void FillFromStaging(MMHANDLE id, UInt8* dest, UInt32 amount) {
  HaudMelodyStaging& s = gHaudMelodyStaging;
  if (dest == nullptr) return;
  const UInt32 length = s.length > HAUD_MELODY_STAGING_SIZE ? HAUD_MELODY_STAGING_SIZE : s.length;
  if (s.format == HAUD_STAGING_FORMAT_PCM) {
    UInt32 want = amount * 16;
    UInt32 n = s.index < length ? length - s.index : 0;
    if (n > want) n = want;
    std::memcpy(dest, s.data + s.index, n);
    std::memset(dest + n, 0, want - n);
    s.index += n;
  } else {
    UInt8* out = dest;
    for (UInt32 f = 0; f < amount / 20 && s.index < length; ++f) {
      UInt8 header = s.data[s.index];
      UInt32 n = (header & 0x04) != 0 ? StagingFrameLength(header) : 0;
      if (n == 0 || s.index + n > length) {
        HAUD_Log("[AUDIO] HAUD_CallbackMelody : bad AMR frame header 0x%x at %u", header, s.index);
        s.index = length;
        break;
      }
      std::memcpy(out, s.data + s.index, n);
      out += n;
      s.index += n;
    }
  }
  if (s.index >= length) Audio_StopSession(id);
}

}  // namespace

void audvoc_write_register(UInt32 address, UInt32 value) { DspWrite(address, value); }
void AUDIO_WriteDSP(UInt32 address, UInt32 value) { DspWrite(address, value); }

void Haud_Access_Open() { IsVoicePathOn = 1; }

void Haud_Access_Close() {
  AmpOff(AMP8991_TYPE_NORMAL);
  post_msg(82, 0xE7AB, 0x1FF, 0);
  DspWrite(0xE7A3, 24);
  MuteBoth();
  DacOff(false);
  AUDIO_ASIC_SetMicrophoneOff(1);
  AUDIO_ASIC_SetSpeakerOff(1);
  MICROPHONE_Mute();
  AUDIO_DRV_Set_DL_OnOff(0);
  AUDIO_DRV_ConnectMicrophoneUplink(0);
  DSPCMD_AudioEnable(0);
  AUDIO_Turn_EC_NS_OnOff(0, 0);
  AUDIO_Turn_UL_CompanderOnOff(0);
  DSPCMD_AudioEnable(0);
  DspWrite(0xE7A9, 0xBFC0);
  DspWrite(0xE7A9, 0x3F40);
  StageOff();
  IsVoicePathOn = 0;
}

void Haud_Access_SetCallPath(UInt32 out) {
  switch (out) {
    case OUT_RECEIVER:
      StageOn();
      AUDIO_DRV_MuteAMRPathOnOff(0);
      MuteBoth();
      LeftToEarpiece();
      AUDIO_DRV_PowerDownRightSpk();
      AUDIO_DRV_PowerUpLeftSpk();
      DacRamp();
      CallDsp(0, 0);
      AUDIO_SetMicrophoneGain(rece_mic_gain);
      AUDIO_DRV_MuteLeftSpk(0);
      AMP8991_SetInputGain(0, AMP8991_PATH_RECEIVER, AMP8991_TYPE_CALL);
      AMP8991_SetPath(AMP8991_PATH_RECEIVER, AMP8991_TYPE_CALL);
      Wait(10);
      break;
    case OUT_HEADSET:
      AmpOff(AMP8991_TYPE_CALL);
      LoudspeakerDriverSetUp();
      CallDsp(1, 1);
      AUDIO_SetMicrophoneGain(head_mic_gain);
      AMP8991_SetPath(AMP8991_PATH_HEADSET, AMP8991_TYPE_CALL);
      Wait(15);
      break;
    case OUT_LOUDSPK:
      LoudspeakerDriverSetUp();
      CallDsp(4, 0);
      AUDIO_SetMicrophoneGain(loud_mic_gain);
      AMP8991_SetPath(AMP8991_PATH_LOUDSPK, AMP8991_TYPE_CALL);
      Wait(15);
      break;
    default:
      HAUD_Log("[AUDIO] Haud_Access_SetCallPath : unknown output %u", out);
      break;
  }
  IsVoicePathOn = 1;
}

void Haud_Access_SetAMRPath(UInt32 out) {
  switch (out) {
    case OUT_RECEIVER:
      AmrOpening();
      LeftToEarpiece();
      AUDIO_DRV_PowerDownRightSpk();
      AUDIO_DRV_PowerUpLeftSpk();
      DacRamp();
      DspOnUnlessVoice();
      DownlinkOn();
      AUDIO_ASIC_SetSpeakerOn(2);
      AUDIO_DRV_MuteLeftSpk(0);
      AMP8991_SetInputGain(0, AMP8991_PATH_RECEIVER, AMP8991_TYPE_AMR);
      AMP8991_SetPath(AMP8991_PATH_RECEIVER, AMP8991_TYPE_AMR);
      Wait(10);
      break;
    case OUT_HEADSET:
      AmpOff(AMP8991_TYPE_AMR);
      AmrOpening();
      BothToHeadset();
      BothUp();
      DacRamp();
      BothUnmuted();
      DspOnUnlessVoice();
      DownlinkOn();
      AUDIO_ASIC_SetSpeakerOn(2);
      AMP8991_SetPath(AMP8991_PATH_HEADSET, AMP8991_TYPE_AMR);
      Wait(20);
      break;
    case OUT_LOUDSPK:
      AmpOff(AMP8991_TYPE_AMR);
      AmrOpening();
      RightToLine();
      AUDIO_DRV_PowerDownLeftSpk();
      AUDIO_DRV_PowerUpRightSpk();
      DacRamp();
      AUDIO_DRV_MuteRightSpk(0);
      AUDIO_ASIC_SetAudioMode(2);
      DspOnUnlessVoice();
      DownlinkOn();
      AUDIO_ASIC_SetSpeakerOn(2);
      AMP8991_SetPath(AMP8991_PATH_LOUDSPK, AMP8991_TYPE_AMR);
      Wait(15);
      break;
    case OUT_BT:
      AmpOff(AMP8991_TYPE_AMR, false);
      VOLUMECTRL_UnMuteRx();
      post_msg(82, 0xE540, 32, 32);
      AUDIO_Turn_EC_NS_OnOff(0, 0);
      RIPCMDQ_Connect_Downlink(0);
      AUDIO_ASIC_SetAudioMode(3);
      HAUD_Set_VCFGR_Gain(3);
      AUDIO_DRV_Set_DL_OnOff(1);
      DownlinkOn();
      AUDIO_DRV_SetPCMOnOff(1);
      break;
    default:
      HAUD_Log("[AUDIO] Haud_Access_SetAMRPath : unknown output %u", out);
      break;
  }
  IsVoicePathOn = 1;
  IsAmrPathOn = 1;
}

void Haud_Access_CloseAMRPath() {
  AmpOff(AMP8991_TYPE_AMR);
  post_msg(82, 0xE7AB, 0x1FF, 0);
  DspWrite(0xE7A3, 24);
  MuteBoth();
  DacOff(false);
  AUDIO_DRV_Set_DL_OnOff(0);
  DSPCMD_AudioEnable(0);
  AUDIO_ASIC_SetSpeakerOff(2);
  StageOff();
  IsVoicePathOn = 0;
  IsAmrPathOn = 0;
}

void Haud_Access_SetDTMFPath(UInt32 out, UInt32 loudPath) {
  HAUD_Log("[AUDIO] Haud_Access_SetDTMFPath : out %u, loud path %u", out, loudPath);
  const UInt8 inForce = Gb_AudioPathInfo.Gv_CurrentAudioPath_Out;
  switch (out) {
    case OUT_RECEIVER:
      if (IsVoicePathOn && inForce == HAUDIO_OUTPUT_RECEIVER) {
        AUDIO_ASIC_SetSpeakerOn(0);
      } else {
        DtmfOpening();
        LeftToEarpiece();
        AUDIO_DRV_PowerDownRightSpk();
        Wait(10);
        AUDIO_DRV_PowerUpLeftSpk();
        Wait(10);
        DacRamp();
        DtmfStart();
        AUDIO_DRV_MuteLeftSpk(0);
      }
      AMP8991_SetPath(AMP8991_PATH_RECEIVER, AMP8991_TYPE_DTMF);
      Wait(10);
      break;
    case OUT_HEADSET:
      if (IsAmrPathOn && inForce == HAUDIO_OUTPUT_HEADSET) {
        VOLUMECTRL_MuteRx();
        AUDIO_ASIC_SetSpeakerOn(0);
      } else {
        DtmfOpening();
        BothToHeadset();
        AUDIO_DRV_PowerUpRightSpk();
        Wait(10);
        AUDIO_DRV_PowerUpLeftSpk();
        Wait(10);
        DacRamp();
        BothUnmuted();
        DtmfStart();
      }
      AMP8991_SetPath(AMP8991_PATH_HEADSET, AMP8991_TYPE_DTMF);
      Wait(15);
      break;
    case OUT_LOUDSPK:
      if (IsAmrPathOn && inForce == HAUDIO_OUTPUT_LOUDSPK) {
        VOLUMECTRL_MuteRx();
        AUDIO_ASIC_SetSpeakerOn(0);
      } else {
        DtmfOpening();
        RightToLine();
        AUDIO_DRV_PowerDownLeftSpk();
        Wait(10);
        AUDIO_DRV_PowerUpRightSpk();
        Wait(10);
        DspWrite(0xE7AF, 0x81);
        AUDIO_DRV_MuteRightSpk(0);
        DtmfStart();
      }
      AMP8991_SetPath(AMP8991_PATH_LOUDSPK, AMP8991_TYPE_DTMF);
      Wait(10);
      break;
    default:
      HAUD_Log("[AUDIO] Haud_Access_SetDTMFPath : unknown output %u", out);
      break;
  }
}

void Haud_Access_CloseDTMFPath() {
  if (!IsVoicePathOn && !IsPolyPathOn && !IsStereoPathOn) {
    AmpOff(AMP8991_TYPE_DTMF);
    AUDIO_ASIC_StopPlaytone();
    DacOff(false);
    AUDIO_DRV_Set_DL_OnOff(0);
    DSPCMD_AudioEnable(0);
    DspWrite(0xE7A9, 0xBFC0);
    DspWrite(0xE7A9, 0x3F40);
    StageOff();
  } else if (!IsVoicePathOn) {
    // The poly or stereo path still plays: only the tone's DSP side goes.
    AUDIO_DRV_Set_DL_OnOff(0);
    DSPCMD_AudioEnable(0);
  }
  AUDIO_ASIC_SetSpeakerOff(0);
}

void Haud_Access_SetStereoDACPath_Normal(UInt32 out) {
  const bool wasOpen = IsStereoPathOn != 0;
  const UInt32 type = StereoAmpType();
  switch (out) {
    case OUT_LOUDSPK:
      AmpOff(AMP8991_TYPE_MP3);
      StageOn();
      AUDIO_DRV_SelectRightSpkOutput(0);
      MuteBoth();
      AUDIO_DRV_SetRChannelMode(0);
      AUDIO_DRV_PowerDownLeftSpk();
      AUDIO_DRV_PowerUpRightSpk();
      AUDIO_DRV_SetAudioLRChannel(1, 1);
      program_FIR_IIR_filter(4);
      StereoCommand(wasOpen);
      DacRamp();
      AUDIO_DRV_MuteRightSpk(0);
      AMP8991_SetPath(AMP8991_PATH_LOUDSPK, type);
      Wait(10);
      break;
    case OUT_HEADSET:
      AmpOff(AMP8991_TYPE_MP3);
      MuteBoth();
      BothToHeadset();
      BothUp();
      DacRamp();
      StereoChannels();
      program_FIR_IIR_filter(1);
      StereoCommand(wasOpen);
      BothUnmuted();
      AMP8991_SetPath(AMP8991_PATH_HEADSET, type);
      Wait(15);
      break;
    case OUT_RECEIVER:
      AmpOff(AMP8991_TYPE_MP3);
      StageOn();
      AUDIO_DRV_SelectRightSpkOutput(0);
      MuteBoth();
      AUDIO_DRV_SetRChannelMode(0);
      AUDIO_DRV_PowerUpRightSpk();
      AUDIO_DRV_PowerDownLeftSpk();
      AUDIO_DRV_SetAudioLRChannel(1, 1);
      program_FIR_IIR_filter(4);
      StereoChannels();
      StereoCommand(wasOpen);
      DacRamp();
      AUDIO_DRV_MuteRightSpk(0);
      AMP8991_SetInputGain(0, AMP8991_PATH_RECEIVER, AMP8991_TYPE_NORMAL);
      AMP8991_SetPath(AMP8991_PATH_RECEIVER, AMP8991_TYPE_NORMAL);
      Wait(10);
      break;
    default:
      HAUD_Log("[AUDIO] Haud_Access_SetStereoDACPath_Normal : unknown output %u", out);
      break;
  }
  IsStereoPathOn = 1;
}

void Haud_Access_SetStereoDACPath_Ringtone() {
  const bool wasOpen = IsStereoPathOn != 0;
  StageOn();
  MuteBoth();
  BothToHeadset();
  BothUp();
  DacRamp();
  AUDIO_DRV_SetAudioLRChannel(1, 1);
  program_FIR_IIR_filter(1);
  if (!wasOpen) post_msg(82, 0xE7D0, 1, 1);
  BothUnmuted();
  AMP8991_SetPath(AMP8991_PATH_BOTH_SPK_EAR, StereoAmpType());
  Wait(15);
  IsStereoPathOn = 1;
}

void Haud_Access_CloseStereoDACPath() { CloseStereo(AMP8991_TYPE_MP3, true); }

void Haud_Access_SetPolyPath(UInt32 out) {
  const bool wasOpen = IsPolyPathOn != 0;
  switch (out) {
    case OUT_LOUDSPK:
      StageOn();
      MuteBoth();
      PolyCommand(wasOpen);
      RightToLine();
      AUDIO_DRV_PowerDownLeftSpk();
      AUDIO_DRV_PowerUpRightSpk();
      PolyOnce(wasOpen);
      AUDIO_DRV_SetPolyPathOn(4);
      AUDIO_DRV_MuteRightSpk(0);
      AMP8991_SetPath(AMP8991_PATH_LOUDSPK, AMP8991_TYPE_MIDI);
      Wait(15);
      break;
    case OUT_HEADSET:
      StageOn();
      PolyCommand(wasOpen);
      AUDIO_DRV_SelectRightSpkOutput(1);
      AUDIO_DRV_SelectLeftSpkOutput(1);
      MuteBoth();
      AUDIO_DRV_SetRChannelMode(1);
      AUDIO_DRV_SetLChannelMode(1);
      BothUp();
      PolyOnce(wasOpen);
      AUDIO_DRV_SetPolyPathOn(1);
      BothUnmuted();
      AMP8991_SetPath(AMP8991_PATH_HEADSET, AMP8991_TYPE_MIDI);
      Wait(15);
      break;
    case OUT_RECEIVER:
      StageOn();
      PolyCommand(wasOpen);
      AUDIO_DRV_SelectRightSpkOutput(0);
      MuteBoth();
      AUDIO_DRV_SetRChannelMode(0);
      AUDIO_DRV_PowerDownLeftSpk();
      AUDIO_DRV_PowerUpRightSpk();
      DacRamp();
      PolyOnce(wasOpen);
      AUDIO_DRV_MuteRightSpk(0);
      AMP8991_SetInputGain(0, AMP8991_PATH_RECEIVER, AMP8991_TYPE_MIDI);
      AMP8991_SetPath(AMP8991_PATH_RECEIVER, AMP8991_TYPE_MIDI);
      Wait(10);
      break;
    default:
      HAUD_Log("[AUDIO] Haud_Access_SetPolyPath : unknown output %u", out);
      break;
  }
  IsPolyPathOn = 1;
}

void Haud_Access_ClosePolyPath() {
  AMP8991_SetMute(1, AMP8991_Mapping_Path(Gb_AudioPathInfo.Gv_CurrentAudioPath_Out),
                  AMP8991_TYPE_MIDI);
  Wait(20);
  DspWrite(0xE7AF, 0x8000);
  Wait(1);
  for (UInt32 bit : {4u, 3u, 2u, 1u, 0u, 5u}) HAUD_AnalogPowerSet(bit);
  post_msg(82, 0xE7B0, 1, 0);
  post_msg(82, 0xE7B1, 0x8080, 0x8080);
  post_msg(82, 0xE7B1, 0x8080, 0);
  IsPolyPathOn = 0;
}

void Haud_Access_SetAMRRecordingPath(UInt32 out) {
  UInt8 gain;
  if (out == OUT_LOUDSPK) {
    gain = loud_rec_mic;
  } else if (out == OUT_HEADSET) {
    gain = head_rec_mic;
  } else {
    return;
  }
  StageOn();
  DSPCMD_AudioEnable(0);
  DSPCMD_AudioEnable(1);
  if (out == OUT_LOUDSPK) {
    AUDIO_ASIC_SetAudioMode(2);
    AUDIO_DRV_SelectMIC(0);
  } else {
    AUDIO_DRV_SelectMIC(1);
  }
  VOLUMECTRL_UnMuteTx();
  VOLUMECTRL_SetDigitalTxGain(64);
  AUDIO_DRV_ConnectMicrophoneUplink(1);
  AUDIO_ASIC_SetMicrophoneOn(2);
  MICROPHONE_UnMute();
  AUDIO_SetMicrophoneGain(gain);
}

void HAUD_CallbackMelody(MMHANDLE id, UInt32 type, uintptr_t p1, uintptr_t p2) {
  const UInt8 format = Gv_CurentOemAudioFormat;
  if (format >= OEMAUDIO_FORMAT_COUNT || id != AudiohandleList[format]) return;
  const bool wave = Curr_AudioPathInfo.Gv_AudioPathType_Now == HAUDIO_TYPE_WAVE;
  switch (type) {
    case AUDIO_CBMSG_START:
      // An AMR staging begins with the six-byte file magic.
      gHaudMelodyStaging.index = gHaudMelodyStaging.format == HAUD_STAGING_FORMAT_AMR ? 6 : 0;
      break;
    case AUDIO_CBMSG_PAUSE:
    case AUDIO_CBMSG_RESUME:
      break;
    case AUDIO_CBMSG_STOP:
      if (wave)
        CloseStereo(AMP8991_TYPE_WAVE, false);
      else
        HAUD_ShutDownPolyPath();
      flag_for_stop = 1;
      break;
    case AUDIO_CBMSG_FINISH:
      if (wave) {
        DspWrite(0xE7D8, 0x9000);
        DspWrite(0xE7D9, 0x9000);
        AMP8991_SetMute(1, AMP8991_Mapping_Path(Curr_AudioPathInfo.Gv_AudioPath_Out_Now),
                        AMP8991_Mapping_Type(Curr_AudioPathInfo.Gv_AudioPathType_Now));
        Wait(20);
        CloseStereo(AMP8991_TYPE_WAVE, false);
      } else {
        HAUD_ShutDownPolyPath();
      }
      HAUD_SendMidiPlayerStopNoti(hPlayerList[format], 1);
      flag_for_stop = 1;
      break;
    case AUDIO_CBMSG_LOOP:
      HAUD_SendMidiPlayerStopNoti(hPlayerList[format], 1);
      break;
    case AUDIO_CBMSG_FILL:
      FillFromStaging(id, reinterpret_cast<UInt8*>(p1), UInt32(p2));
      break;
    default:
      // DUMP and anything above FILL: a melody session never records.
      HAUD_Log("[AUDIO] HAUD_CallbackMelody : unexpected callback type %u", type);
      break;
  }
}
