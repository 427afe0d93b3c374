// The audio manager's path and mute operations (haud_api.h): HAUD_SetPath
// with its Bluetooth PCM and TTY transitions and the output-specific
// sequences, the FM line path, the mute table, the shut-downs and the
// small switches (voice configuration gain, microphone selector, tuning,
// FM radio control), and the audio manager's log.
//
// Relies on the kit's audio drivers, the board glue, the external
// amplifier and the audio sessions (the Bluetooth stereo selection).
#include <cstdarg>
#include <cstdio>

#include "audio_api.h"
#include "board/BoardGpio.h"
#include "haud_access_stubs.h"
#include "haud_amp8991.h"
#include "haud_api.h"

// The path in force. HAUD_SetPath reads its output on entry to see which output is being left, and
// writes all three fields only once the new routing sequence has run.
GlobalHaudstruct Gb_AudioPathInfo;
// The path being requested. HAUD_SetPath fills it on entry, so during a switch it can differ from
// Gb_AudioPathInfo; after the switch both hold the same type, input and output.
GHaudstruct_Current Curr_AudioPathInfo;
// In process from the start of HAUD_SetPath, before its first driver call, until its last
// statement, so it also covers the sleeps between the hardware steps.
UInt8 HaudPathStates = Haud_Path_In_Idle;
// Microphone mute flag of the latest HAUD_SetPath or HAUD_SetMute. The Bluetooth call sequence
// tests it at its end, and a nonzero value leaves the microphone muted there.
UInt8 GInDevMuteState = 0;
// Recomputed by each HAUD_SetPath and handed to Haud_Access_SetDTMFPath for the loudspeaker,
// headset and earpiece tone paths.
UInt8 SetDtmfLspkPath = 0;
UInt8 Whisper = 0;
// Raised by HAUD_OpenAudio and dropped by HAUD_CloseAudio, in both cases before the access layer
// is called, so code running inside that call already sees the new value.
UInt8 disable_LM_SD = 0;

// Mixer gains per sound type, picked by HAUD_MixerGainOf. They are plain variables, so a changed
// value takes effect at the next HAUD_SetPath. For scale, 7168 is seven times the 1024 used for
// types without an entry.
UInt32 apvmxgain_midi = 7168;
UInt32 apvmxgain_mp3 = 7168;
UInt32 apvmxgain_aac = 7168;
UInt32 apvmxgain_wave = 2048;
UInt32 apvmxgain_dtmf = 5120;
UInt32 apvmxgain_amr = 7168;
UInt32 apvmxgain_voice_call = 7168;

namespace {

constexpr UInt32 kMicSelPin = 20;

// 0 means that no logging ID has been fetched yet; HAUD_EnableLog and HAUD_LogV fetch it on first
// use.
UInt16 gLogId = 0;

// Indexed directly by the type value, so the order must follow the HAUDIO_TYPE values. A new type
// needs its name at the same position; an entry left out at the end would be a null pointer passed
// to a %s format.
const char* const kTypeNames[HAUDIO_TYPE_MAX + 1] = {"HAUDIO_TYPE_NONE",
                                                     "HAUDIO_TYPE_MIDI",
                                                     "HAUDIO_TYPE_ADPCM",
                                                     "HAUDIO_TYPE_MMF",
                                                     "HAUDIO_TYPE_SPM",
                                                     "HAUDIO_TYPE_PCM",
                                                     "HAUDIO_TYPE_PHRASEL1",
                                                     "HAUDIO_TYPE_XMF",
                                                     "HAUDIO_TYPE_MP3",
                                                     "HAUDIO_TYPE_AAC",
                                                     "HAUDIO_TYPE_WAVE",
                                                     "HAUDIO_TYPE_WMA",
                                                     "HAUDIO_TYPE_DTMF",
                                                     "HAUDIO_TYPE_AMR",
                                                     "HAUDIO_TYPE_AMR_WB",
                                                     "HAUDIO_TYPE_RECORD_AMR",
                                                     "HAUDIO_TYPE_VOICECALL_AMR",
                                                     "HAUDIO_TYPE_VIDEOCALL_AMR",
                                                     "HAUDIO_TYPE_VIDEOCALL_G723",
                                                     "HAUDIO_TYPE_MP3_EXT",
                                                     "HAUDIO_TYPE_AAC_EXT",
                                                     "HAUDIO_TYPE_WAVE_EXT",
                                                     "HAUDIO_TYPE_WMA_EXT",
                                                     "HAUDIO_TYPE_AMR_EXT",
                                                     "HAUDIO_TYPE_RECORD_AMR_EXT",
                                                     "HAUDIO_TYPE_FMRADIO",
                                                     "HAUDIO_TYPE_DVBH",
                                                     "HAUDIO_TYPE_IMELODY",
                                                     "HAUDIO_TYPE_MAX"};

// Values beyond the table are clamped to its last entry, so a type of 100 is logged as
// HAUDIO_TYPE_MAX instead of reading past the array.
const char* TypeName(UInt32 type) {
  return kTypeNames[type > HAUDIO_TYPE_MAX ? UInt32(HAUDIO_TYPE_MAX) : type];
}

void Wait(Ticks_t ticks) { OSTASK_Sleep(ticks); }

void DspWrite(UInt32 address, UInt32 value) { post_msg(12, address, value, 0); }

// amp mute: the amplifier off for the output and type, then 10 ticks.
void AmpMute(UInt32 type, UInt32 out) {
  AMP8991_SetMute(1, AMP8991_Mapping_Path(out), AMP8991_Mapping_Type(type));
  Wait(10);
}

// amp path: the amplifier on for the output and type, then the wait.
void AmpPath(UInt32 type, UInt32 out, Ticks_t wait) {
  AMP8991_SetPath(AMP8991_Mapping_Path(out), AMP8991_Mapping_Type(type));
  Wait(wait);
}

// speaker quiet: both drivers muted, the DAC down.
void SpeakerQuiet() {
  // The drivers are muted before the DAC word changes, and the DAC gets a tick before the analog
  // power bits are set one at a time in the listed order. Bit 0 is not among them; the call
  // sequence sets it separately.
  AUDIO_DRV_MuteRightSpk(3);
  AUDIO_DRV_MuteLeftSpk(3);
  DspWrite(0xE7AF, 0x8000);
  Wait(1);
  for (UInt32 bit : {4u, 3u, 2u, 1u, 5u}) HAUD_AnalogPowerSet(bit);
}

void BothOutputsToHeadset() {
  AUDIO_DRV_SelectRightSpkOutput(1);
  AUDIO_DRV_SelectLeftSpkOutput(1);
}

void BothModes1() {
  AUDIO_DRV_SetRChannelMode(1);
  AUDIO_DRV_SetLChannelMode(1);
}

void BothUp() {
  AUDIO_DRV_PowerUpRightSpk();
  AUDIO_DRV_PowerUpLeftSpk();
}

void MuteBoth(UInt8 mode) {
  AUDIO_DRV_MuteRightSpk(mode);
  AUDIO_DRV_MuteLeftSpk(mode);
}

// Routes a sound to the Bluetooth headset. HAUD_SetPath has already switched the PCM interface on
// if the headset is newly selected, but skips that when the headset was in force before. The
// sequences here therefore set the PCM state they need themselves, for example when stereo
// playback is followed by a call.
void BtHeadsetPath(UInt32 type, UInt32 out, UInt8 inForce) {
  // Types above 24 count as 24, which has no path.
  const UInt32 t = type > HAUDIO_TYPE_RECORD_AMR_EXT ? UInt32(HAUDIO_TYPE_RECORD_AMR_EXT) : type;
  // The clamp also takes in FM radio (25) and iMelody (27), which have a class on other outputs.
  // Here they become 24, get no class and reach the default case, so no routing is done for them.
  switch (HAUD_ClassOf(t)) {
    case HAUD_CLASS_STEREO:
      // The sound goes to the headset as the A2DP stream.
      Audio_SelectBts(1);
      Wait(50);
      AmpMute(type, out);
      // Switches the PCM interface off again, since HAUD_SetPath turns it on for a change to this
      // output and the A2DP stream does not use it.
      AUDIO_DRV_SetPCMOnOff(0);
      break;
    case HAUD_CLASS_DTMF:
      Haud_SetDTMFToneScaleFactor(1024);
      // With a voice path up and the headset already in force, the link is in use by the call.
      // Turning the speaker on is enough for the tone; the full sequence below would mute and
      // reconfigure the audio under the call.
      if (IsVoicePathOn && inForce == HAUDIO_OUTPUT_BT_HEADSET) {
        AUDIO_ASIC_SetSpeakerOn(0);
        break;
      }
      AmpMute(type, out);
      AUDIO_DRV_MuteAMRPathOnOff(0);
      SpeakerQuiet();
      HAUD_Set_VCFGR_Gain(3);
      AUDIO_DRV_Set_DL_OnOff(1);
      DSPCMD_AudioEnable(1);
      AUDIO_ASIC_SetAudioMode(7);
      post_msg(82, 0xE7A8, 2, 0);
      VOLUMECTRL_MuteRx();
      HAUD_Log("[AUDIO] HAUD_SetPath :BT_HEADSET : AUDIO_DRV_SetPCMOnOff(TRUE) called.");
      AUDIO_DRV_SetPCMOnOff(1);
      break;
    case HAUD_CLASS_AMR:
    case HAUD_CLASS_RECORD:
      Haud_Access_SetAMRPath(3);
      HAUD_Log("[AUDIO] HAUD_SetPath :BT_HEADSET amr  end");
      break;
    case HAUD_CLASS_CALL:
      AmpMute(type, out);
      SpeakerQuiet();
      // The call is taken down completely before it is built up again: microphone, speaker,
      // uplink, downlink, echo and noise processing and compander go off first, then the audio
      // mode changes, then the parts are reconnected. Keep new steps on the proper side of the
      // mode change.
      AUDIO_ASIC_SetMicrophoneOff(1);
      AUDIO_ASIC_SetSpeakerOff(1);
      MICROPHONE_Mute();
      AUDIO_DRV_Set_DL_OnOff(0);
      AUDIO_DRV_ConnectMicrophoneUplink(0);
      DSPCMD_AudioEnable(0);
      AUDIO_DRV_EC_NS_OnOff(0, 0);
      AUDIO_Turn_UL_CompanderOnOff(0);
      post_msg(82, 0xE540, 0x20, 0);
      HAUD_AnalogPowerSet(0);
      MICROPHONE_Mute();
      AUDIO_Turn_EC_NS_OnOff(0, 0);
      RIPCMDQ_Connect_Uplink(0);
      RIPCMDQ_Connect_Downlink(0);
      AUDIO_ASIC_SetAudioMode(3);
      // The index matches audio mode 3 set on the line before, so the gain comes from the
      // calibration block of that mode.
      HAUD_Set_VCFGR_Gain(3);
      AUDIO_DRV_Set_DL_OnOff(1);
      post_msg(82, 0xE7A8, 2, 0);
      AUDIO_Turn_EC_NS_OnOff(1, 1);
      AUDIO_DRV_ConnectMicrophoneUplink(1);
      AUDIO_Turn_UL_CompanderOnOff(1);
      // The microphone was muted above, so skipping this call is what keeps a muted call muted
      // across the path change. HAUD_SetPath stores the flag before it gets here.
      if (GInDevMuteState == 0) MICROPHONE_UnMute();
      AUDIO_DRV_SetPCMOnOff(1);
      HAUD_Log("[AUDIO] HAUD_SetPath :BT_HEADSET  end");
      break;
    default:
      break;
  }
}

// The rows of the loudspeaker and the headset, which differ in the board
// output code (2 or 1) and in the amplifier mute before a call.
void SpeakerOrHeadsetPath(UInt32 type, UInt32 out, UInt32 boardOut, const char* outName) {
  switch (HAUD_ClassOf(type)) {
    case HAUD_CLASS_POLY:
      Haud_Access_SetPolyPath(boardOut);
      break;
    case HAUD_CLASS_STEREO:
      Haud_Access_SetStereoDACPath_Normal(boardOut);
      break;
    case HAUD_CLASS_DTMF:
      Haud_SetDTMFToneScaleFactor(6144);
      Haud_Access_SetDTMFPath(boardOut, SetDtmfLspkPath);
      break;
    case HAUD_CLASS_AMR:
      Haud_Access_SetAMRPath(boardOut);
      break;
    case HAUD_CLASS_RECORD:
      Haud_Access_SetAMRRecordingPath(boardOut);
      break;
    case HAUD_CLASS_CALL:
      if (out == HAUDIO_OUTPUT_LOUDSPK) AmpMute(type, out);
      Haud_Access_SetCallPath(boardOut);
      break;
    case HAUD_CLASS_FMRADIO:
      AmpPath(type, out, 10);
      break;
    default:
      HAUD_Log("[AUDIO] %s : default", outName);
      return;
  }
  HAUD_Log("[AUDIO] %s : %s end", outName, TypeName(type));
}

// The amplifier is muted first for every type. Classes without a sequence here, such as recording
// and FM radio, therefore leave with the amplifier muted by this function and nothing else routed.
void ReceiverPath(UInt32 type, UInt32 out) {
  AmpMute(type, out);
  HAUD_Log("[AUDIO] HAUDIO_OUTPUT_RECEIVER start");
  const HAUD_SoundClass cls = HAUD_ClassOf(type);
  // MP3 alone takes this branch. The other stereo types, AAC or WAVE for instance, go on to the
  // switch and the normal stereo DAC path with output code 0.
  if (cls == HAUD_CLASS_STEREO && type == HAUDIO_TYPE_MP3) {
    // MP3 on the earpiece: the left driver alone, mono.
    AUDIO_DRV_SelectLeftSpkOutput(0);
    // Both drivers stay muted while channel mode and power change, and the DAC word gets a tick to
    // act. Only then is the left driver unmuted, with the amplifier switched on last; the right
    // driver is powered down and stays muted.
    MuteBoth(3);
    AUDIO_DRV_SetLChannelMode(0);
    AUDIO_DRV_PowerDownRightSpk();
    AUDIO_DRV_PowerUpLeftSpk();
    post_msg(82, 0xE7D0, 1, 1);
    AUDIO_DRV_SetAudioLRChannel(1, 1);
    DspWrite(0xE7AF, 0x8080);
    Wait(1);
    AUDIO_DRV_MuteLeftSpk(0);
    AmpPath(type, out, 10);
    return;
  }
  switch (cls) {
    case HAUD_CLASS_POLY:
      Haud_Access_SetPolyPath(0);
      break;
    case HAUD_CLASS_STEREO:
      Haud_Access_SetStereoDACPath_Normal(0);
      break;
    case HAUD_CLASS_DTMF:
      Haud_SetDTMFToneScaleFactor(6144);
      Haud_Access_SetDTMFPath(0, SetDtmfLspkPath);
      break;
    case HAUD_CLASS_AMR:
      Haud_Access_SetAMRPath(0);
      break;
    case HAUD_CLASS_RECORD:
      break;
    case HAUD_CLASS_CALL:
      Haud_Access_SetCallPath(0);
      break;
    default:
      HAUD_Log("[AUDIO] HAUDIO_OUTPUT_HANDSET : default");
      break;
  }
}

// Plays on loudspeaker and headset together, for the polyphonic, stereo and AMR classes. Any other
// class returns after the amplifier mute, without a path or a log line.
void BothSpeakerEarPath(UInt32 type, UInt32 out) {
  AmpMute(type, out);
  switch (HAUD_ClassOf(type)) {
    case HAUD_CLASS_POLY:
      // Clears the bit that the call sequences set when powering down, before the drivers are
      // brought up. The drivers are selected, muted, configured and powered in that order, then
      // given 5 ticks, so that unmuting and the amplifier come after everything has settled.
      HAUD_AnalogPowerClear(0);
      post_msg(82, 0xE7B0, 0x1C07, 0x1C05);
      BothOutputsToHeadset();
      MuteBoth(3);
      BothModes1();
      BothUp();
      Wait(5);
      DspWrite(0xE7AF, 0x8080);
      Wait(1);
      post_msg(113, 2, 0, 0);
      MuteBoth(0);
      AmpPath(type, out, 20);
      break;
    case HAUD_CLASS_STEREO:
      Haud_Access_SetStereoDACPath_Ringtone();
      break;
    case HAUD_CLASS_AMR:
      HAUD_AnalogPowerClear(0);
      // Unlike the polyphonic case, AMR comes through the voice downlink, so the audio mode, the
      // receive volume and the downlink are set up as well as the two drivers.
      AUDIO_ASIC_SetAudioMode(2);
      VOLUMECTRL_UnMuteRx();
      AUDIO_DRV_MuteAMRPathOnOff(0);
      MuteBoth(3);
      BothOutputsToHeadset();
      BothModes1();
      BothUp();
      DspWrite(0xE7AF, 0x8080);
      Wait(1);
      MuteBoth(0);
      post_msg(82, 0xE540, 0x20, 0x20);
      AUDIO_DRV_Set_DL_OnOff(1);
      post_msg(82, 0xE7A8, 2, 0);
      AUDIO_ASIC_SetSpeakerOn(2);
      AmpPath(type, out, 15);
      break;
    default:
      return;
  }
  HAUD_Log("[AUDIO] HAUDIO_OUTPUT_BOTH_SPK_EAR ::soudtype[ %u ]end.", type);
}

// Every type gets audio mode 5 and speaker channel 0. Tones and calls then move microphone, DSP
// and speaker over to channel 1; tones also take over the current speaker volume first.
void TtyPath(UInt32 type) {
  AUDIO_ASIC_SetAudioMode(5);
  SPEAKER_SetAudioChnl(0);
  const HAUD_SoundClass cls = HAUD_ClassOf(type);
  if (cls == HAUD_CLASS_DTMF) AUDIO_SetToneVolume(AUDIO_GetSpeakerVol());
  if (cls == HAUD_CLASS_DTMF || cls == HAUD_CLASS_CALL) {
    MICROPHONE_Select(1);
    DSPCMD_SwitchAudioChnl(1);
    SPEAKER_SetAudioChnl(1);
  }
}

// The mute word: the gain field zero with control bits 15 and 12 set.
void MuteWord(UInt32 address) { DspWrite(address, 0x9000); }

}  // namespace

// Sorts a type into the class that the path functions and HAUD_SetMute switch on, so moving a type
// to another class changes its routing and its muting together. Types not listed, including XMF,
// DVB-H and the _EXT types other than AMR_EXT, have no class, as do values above HAUDIO_TYPE_MAX.
HAUD_SoundClass HAUD_ClassOf(UInt32 type) {
  switch (type > HAUDIO_TYPE_MAX ? UInt32(HAUDIO_TYPE_MAX) : type) {
    case HAUDIO_TYPE_MIDI:
    case HAUDIO_TYPE_MMF:
    case HAUDIO_TYPE_SPM:
    case HAUDIO_TYPE_PHRASEL1:
    case HAUDIO_TYPE_IMELODY:
      return HAUD_CLASS_POLY;
    case HAUDIO_TYPE_ADPCM:
    case HAUDIO_TYPE_PCM:
    case HAUDIO_TYPE_MP3:
    case HAUDIO_TYPE_AAC:
    case HAUDIO_TYPE_WAVE:
    case HAUDIO_TYPE_WMA:
    // Wideband AMR is played through the stereo DAC, so it belongs here and not with narrowband
    // AMR.
    case HAUDIO_TYPE_AMR_WB:
      return HAUD_CLASS_STEREO;
    case HAUDIO_TYPE_DTMF:
      return HAUD_CLASS_DTMF;
    case HAUDIO_TYPE_AMR:
    case HAUDIO_TYPE_AMR_EXT:
      return HAUD_CLASS_AMR;
    case HAUDIO_TYPE_RECORD_AMR:
      return HAUD_CLASS_RECORD;
    case HAUDIO_TYPE_VOICECALL_AMR:
    case HAUDIO_TYPE_VIDEOCALL_AMR:
    case HAUDIO_TYPE_VIDEOCALL_G723:
      return HAUD_CLASS_CALL;
    case HAUDIO_TYPE_FMRADIO:
      return HAUD_CLASS_FMRADIO;
    default:
      return HAUD_CLASS_NONE;
  }
}

// Chooses by type, not by class, so sounds of one class can differ: MIDI gets apvmxgain_midi while
// MMF, also polyphonic, gets 1024. The video call types fall back to 1024 too.
UInt32 HAUD_MixerGainOf(UInt32 type) {
  switch (type) {
    case HAUDIO_TYPE_MIDI:
    case HAUDIO_TYPE_IMELODY:
      return apvmxgain_midi;
    case HAUDIO_TYPE_MP3:
    case HAUDIO_TYPE_WMA:
    case HAUDIO_TYPE_AMR_WB:
      return apvmxgain_mp3;
    case HAUDIO_TYPE_AAC:
      return apvmxgain_aac;
    case HAUDIO_TYPE_WAVE:
      return apvmxgain_wave;
    case HAUDIO_TYPE_DTMF:
      return apvmxgain_dtmf;
    case HAUDIO_TYPE_AMR:
      return apvmxgain_amr;
    case HAUDIO_TYPE_VOICECALL_AMR:
      return apvmxgain_voice_call;
    default:
      return 1024;
  }
}

// Reads the register back and changes one bit, so the other power bits keep their state. Bit 3,
// for example, ORs in 0x08. The bit number must be below 32.
void HAUD_AnalogPowerSet(UInt32 bit) {
  AUDIO_RegWrite32(AUDIO_ANALOG_POWER_REG, AUDIO_RegRead32(AUDIO_ANALOG_POWER_REG) | (1u << bit));
}

void HAUD_AnalogPowerClear(UInt32 bit) {
  AUDIO_RegWrite32(AUDIO_ANALOG_POWER_REG, AUDIO_RegRead32(AUDIO_ANALOG_POWER_REG) & ~(1u << bit));
}

void HAUD_EnableLog(bool print) {
  if (gLogId == 0) gLogId = Log_GetLoggingID("MEDIAAUDIO");
  // Start and end of the range are the same ID, so just this log is switched. The ID has to be
  // fetched first, as this may run before anything was logged.
  Log_EnableRange(gLogId, gLogId, print);
}

// The caller owns the ID variable and it is filled on first use, so several logs can share this
// function. Text beyond 511 characters is cut off. The argument list is used up here, and the
// caller still has to end it.
void HAUD_LogV(UInt16* id, const char* name, const char* format, va_list ap) {
  if (*id == 0) *id = Log_GetLoggingID(name);
  char text[512];
  std::vsnprintf(text, sizeof text, format, ap);
  Log_DebugOutputValue(*id, text);
}

void HAUD_Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  HAUD_LogV(&gLogId, "MEDIAAUDIO", format, ap);
  va_end(ap);
}

// Switches the audio path in a fixed order: record the request, handle leaving or entering
// Bluetooth and TTY, set the mixer gain, run the sequence for the output, then record the new
// path. It sleeps between hardware steps, so it must run in a task that may block.
void HAUD_SetPath(UInt32 type, UInt32 inpath, UInt32 outpath, UInt8 inDevMute) {
  const UInt8 inForce = Gb_AudioPathInfo.Gv_CurrentAudioPath_Out;
  Curr_AudioPathInfo.Gv_AudioPathType_Now = HAUD_Path_Type(type);
  Curr_AudioPathInfo.Gv_AudioPath_In_Now = HAUD_Path_In(inpath);
  Curr_AudioPathInfo.Gv_AudioPath_Out_Now = HAUD_Path_Out(outpath);
  // Has to be stored before the routing below, because the Bluetooth call sequence reads it.
  GInDevMuteState = inDevMute;
  HaudPathStates = Haud_Path_In_Process;

  // 1 when a tone is requested during a voice path while the loudspeaker is the output in force.
  // The requested output plays no part: a tone asked for on the headset still gives 1 if the
  // loudspeaker was in use.
  SetDtmfLspkPath =
      IsVoicePathOn && type == HAUDIO_TYPE_DTMF && inForce == HAUDIO_OUTPUT_LOUDSPK ? 1 : 0;
  HAUD_Log("[AUDIO] HAUD_SetPath = type:%u, outpath:%u, inpath:%u, InDevMuite:%u", type, outpath,
           inpath, inDevMute);

  // Bluetooth PCM interface and TTY mode follow the transitions of the
  // output in force.
  const bool btBefore = inForce == HAUDIO_OUTPUT_BT_HEADSET;
  const bool btAfter = outpath == HAUDIO_OUTPUT_BT_HEADSET;
  // Going from the headset to the headset changes neither state, so all of this is skipped.
  // Otherwise both checks run: Bluetooth to TTY first switches PCM off and then TTY on, while
  // loudspeaker to Bluetooth just switches PCM on.
  if (!(btBefore && btAfter)) {
    if (btBefore) {
      // Ends the stereo selection that BtHeadsetPath may have made, before the PCM interface goes
      // off.
      Audio_SelectBts(0);
      HAUD_Log("[AUDIO] AUDIO_DRV_SetPCMOnOff : FALSE called");
      AUDIO_DRV_SetPCMOnOff(0);
    } else if (btAfter) {
      HAUD_Log("[AUDIO] AUDIO_DRV_SetPCMOnOff : TRUE called..");
      AUDIO_DRV_SetPCMOnOff(1);
    }
    if (outpath == HAUDIO_OUTPUT_TTY && inForce != HAUDIO_OUTPUT_TTY) {
      CC_SetTTYCall(true);
      HAUD_Log("[AUDIO] CC_SetTTYCall :\tTRUE");
    } else if (outpath != HAUDIO_OUTPUT_TTY && inForce == HAUDIO_OUTPUT_TTY) {
      CC_SetTTYCall(false);
      HAUD_Log("[AUDIO] CC_SetTTYCall :\tFALSE");
    }
  }

  const UInt32 gain = HAUD_MixerGainOf(type);
  AUDIO_DRV_SetAudioMixerGain(gain, gain);
  FMSel_Control(0);

  switch (outpath) {
    case HAUDIO_OUTPUT_BT_HEADSET:
      BtHeadsetPath(type, outpath, inForce);
      break;
    case HAUDIO_OUTPUT_LOUDSPK:
      SpeakerOrHeadsetPath(type, outpath, 2, "HAUDIO_OUTPUT_LOUDSPK");
      break;
    case HAUDIO_OUTPUT_RECEIVER:
      ReceiverPath(type, outpath);
      break;
    case HAUDIO_OUTPUT_HEADSET:
      HAUD_Log("[AUDIO] HAUDIO_OUTPUT_HEADSET start");
      SpeakerOrHeadsetPath(type, outpath, 1, "HAUDIO_OUTPUT_HEADSET");
      break;
    case HAUDIO_OUTPUT_BOTH_SPK_EAR:
      BothSpeakerEarPath(type, outpath);
      break;
    case HAUDIO_OUTPUT_TTY:
      TtyPath(type);
      break;
    default:  // NONE, HFK, SOUNDMATE, UNKNOWN: the path is only recorded
      break;
  }

  // Written whatever the switch did, even for a type or output without a sequence. The next call
  // judges its Bluetooth and TTY transitions by this output.
  Gb_AudioPathInfo.Gv_CurrentAudioPathType = HAUD_Path_Type(type);
  Gb_AudioPathInfo.Gv_CurrentAudioPath_In = HAUD_Path_In(inpath);
  Gb_AudioPathInfo.Gv_CurrentAudioPath_Out = HAUD_Path_Out(outpath);
  HaudPathStates = Haud_Path_In_Idle;
}

// The drivers are muted before their inputs and the FM selector are switched, and the amplifier
// comes on last. Nothing is recorded in Gb_AudioPathInfo, so the next HAUD_SetPath still compares
// with the output set before this call; it also sets the FM selector back to 0.
void HAUD_SetExtPath(UInt32 outpath) {
  AUDIO_DRV_MuteRightSpk(3);
  AUDIO_DRV_MuteLeftSpk(3);
  AUDIO_DRV_SelectRightSpkOutput(0);
  AUDIO_DRV_SelectLeftSpkOutput(0);
  FMSel_Control(1);
  AMP8991_SetPath(AMP8991_Mapping_Path(outpath), AMP8991_TYPE_FMRADIO);
  Wait(10);
}

// The rows are tried in order and the first match returns, so the more specific checks must stay
// ahead of the later ones. The input path and the two volumes are just logged, and outMute matters
// for video calls alone.
void HAUD_SetMute(UInt32 type, UInt32 inpath, UInt32 outpath, UInt8 inMute, UInt8 outMute,
                  UInt32 leftVolume, UInt32 rightVolume) {
  GInDevMuteState = inMute;
  HAUD_Log(
      "[AUDIO] HAUD_SetMute = type : %u, pathin : %u, pathout : %u, InDevMute, %u, OutDevMute : "
      "%u, LeftVolume : %u, RightVolume : %u",
      type, inpath, outpath, inMute, outMute, leftVolume, rightVolume);
  const HAUD_SoundClass cls = HAUD_ClassOf(type);
  const bool ampOutput = outpath == HAUDIO_OUTPUT_LOUDSPK || outpath == HAUDIO_OUTPUT_HEADSET ||
                         outpath == HAUDIO_OUTPUT_BOTH_SPK_EAR;
  // Polyphonic and stereo sounds each have their own pair of gain words, so muting one class
  // leaves the words of the other untouched.
  if (ampOutput && cls == HAUD_CLASS_POLY) {
    MuteWord(0xE7B8);
    MuteWord(0xE7B9);
    return;
  }
  if (ampOutput && cls == HAUD_CLASS_STEREO) {
    MuteWord(0xE7D8);
    MuteWord(0xE7D9);
    return;
  }
  // Tones, AMR and recording share one gain word, but which of them use it depends on the output:
  // recording counts on the loudspeaker only, and on loudspeaker plus headset just AMR does.
  bool voiceWord = false;
  switch (outpath) {
    case HAUDIO_OUTPUT_LOUDSPK:
      voiceWord = cls == HAUD_CLASS_DTMF || cls == HAUD_CLASS_AMR || cls == HAUD_CLASS_RECORD;
      break;
    case HAUDIO_OUTPUT_HEADSET:
    case HAUDIO_OUTPUT_RECEIVER:
      voiceWord = cls == HAUD_CLASS_DTMF || cls == HAUD_CLASS_AMR;
      break;
    case HAUDIO_OUTPUT_BOTH_SPK_EAR:
      voiceWord = cls == HAUD_CLASS_AMR;
      break;
    default:
      break;
  }
  if (voiceWord) {
    MuteWord(0xE7AB);
    return;
  }
  const bool callOutput = outpath == HAUDIO_OUTPUT_LOUDSPK || outpath == HAUDIO_OUTPUT_RECEIVER ||
                          outpath == HAUDIO_OUTPUT_HEADSET || outpath == HAUDIO_OUTPUT_BT_HEADSET;
  if (callOutput && type == HAUDIO_TYPE_VOICECALL_AMR) {
    // Compared with 1 and 0 separately, so any other value leaves the microphone as it is. The
    // video call rows below treat both of their flags the same way.
    if (inMute == 1) MICROPHONE_Mute();
    if (inMute == 0) MICROPHONE_UnMute();
    return;
  }
  // A G.723 video call on the Bluetooth headset is left out and so changes no hardware here,
  // whereas an AMR video call is handled on all four call outputs.
  const bool videoCall = type == HAUDIO_TYPE_VIDEOCALL_AMR || (type == HAUDIO_TYPE_VIDEOCALL_G723 &&
                                                               outpath != HAUDIO_OUTPUT_BT_HEADSET);
  if (callOutput && videoCall) {
    if (inMute == 1) AUDIO_SetMicrophoneOff(2);
    if (inMute == 0) AUDIO_ASIC_SetMicrophoneOn(2);
    if (outMute == 1) AUDIO_SetSpeakerOff(2);
    if (outMute == 0) AUDIO_SetSpeakerOn(2);
    return;
  }
  if ((outpath == HAUDIO_OUTPUT_LOUDSPK || outpath == HAUDIO_OUTPUT_HEADSET) &&
      cls == HAUD_CLASS_FMRADIO)
    Wait(1);
}

void HAUD_ShutDownStereoPath() {
  Haud_Access_CloseStereoDACPath();
  HAUD_Log("[AUDIO] HAUD_ShutDownStereoPath Done..");
}

void HAUD_ShutDownAMRPath() {
  Haud_Access_CloseAMRPath();
  HAUD_Log("[AUDIO] HAUD_ShutDownAMRPath is Done..");
}

void HAUD_ShutDownPolyPath() {
  Haud_Access_ClosePolyPath();
  HAUD_Log("[AUDIO] HAUD_ShutDownPolyPath is Done..");
}

// Closes the recording side from the microphone inwards: microphone off, uplink disconnected, DSP
// audio disabled last. The speaker drivers and the amplifier are not touched.
void HAUD_ShutDownAMRRecoringPath() {
  AUDIO_ASIC_SetMicrophoneOff(2);
  MICROPHONE_Mute();
  AUDIO_DRV_ConnectMicrophoneUplink(0);
  DSPCMD_AudioEnable(0);
}

void HAUD_ShutDownVoicePath() {
  // The amplifier is muted and given 10 ticks before the drivers and the downlink go off, so the
  // switching happens behind a quiet amplifier.
  AMP8991_SetMute(1, 0, 7);
  Wait(10);
  AUDIO_DRV_SetSpkDriverOff(1);
  AUDIO_DRV_SetSpkDriverOff(0);
  AUDIO_DRV_Set_DL_OnOff(0);
  post_msg(82, 0xE540, 0x20, 0);
  AUDIO_ASIC_SetSpeakerOff(2);
  // Sets all six bits, including bit 0, which SpeakerQuiet leaves alone.
  for (UInt32 bit : {5u, 4u, 3u, 2u, 1u, 0u}) HAUD_AnalogPowerSet(bit);
}

void HAUD_ShutDownMAX9877() { HAUD_Log("[AUDIO] HAUD_ShutDownMAX9877 is called.."); }

void HAUD_OpenAudio() {
  disable_LM_SD = 1;
  Haud_Access_Open();
}

void HAUD_CloseAudio() {
  disable_LM_SD = 0;
  Haud_Access_Close();
}

void HAUD_Set_VCFGR_Gain(UInt32 index) {
  // 1024 bytes of calibration per audio mode; modes 0 to 8 exist.
  if (index >= 9) {
    HAUD_Log("[AUDIO] HAUD_Set_VCFGR_Gain : no audio mode %u", index);
    return;
  }
  const UInt8* block = HAUD_GetParmAccessPtr();
  // For index 3 this is 3072 (0xC00) + 0xEBFA = 0xF7FA. The value is stored low byte first, so
  // bytes 0x34 and 0x12 there give 0x1234; reading bytewise also avoids any alignment requirement.
  const UInt32 at = index * 1024 + 0xEBFA;
  const UInt32 audvoc_vcfgr = UInt32(block[at]) | UInt32(block[at + 1]) << 8;
  DspWrite(0xE7A3, audvoc_vcfgr);
  HAUD_Log("[AUDIO] HAUD_Set_VCFGR_Gain :audvoc_vcfgr=%x", audvoc_vcfgr);
}

UInt8* HAUD_GetParmAccessPtr() { return SYSPARM_GetAudioParmAccessPtr(); }

// A select value of 1 drives the pin low, any other value drives it high. The data register is
// read back first so that the other pins in it keep their level.
void HAUD_SelectMicrophonePath(UInt32 select) {
  GPIO_ConfigOutput(1u << kMicSelPin);
  UInt32 v = AUDIO_RegRead32(AUDIO_GPIO_DATA_REG);
  v = select == 1 ? (v & ~(1u << kMicSelPin)) : (v | (1u << kMicSelPin));
  AUDIO_RegWrite32(AUDIO_GPIO_DATA_REG, v);
}

void HAUD_Sel_OnOffTuning(UInt32 on) {
  // Any value other than 1 stops tuning, not just 0.
  if (on == 1)
    AUDIO_StartTuning();
  else
    AUDIO_StopTuning(1);
}

void HAUD_SetFmRadioCtrl() {
  static UInt32 handle = 0;
  program_coeff(0);
  // The device is opened once and the handle kept for later calls. 0 stands for not open, so an
  // open that returns 0 is tried again next time.
  if (handle == 0) handle = App_audvoc.Open(AUDVOC_DEV_PCM, 0, 0);
  // Starts out all zero, so the words not set below are passed as 0.
  UInt32 config[AUDVOC_CONFIG_WORDS] = {};
  config[0] = 0;
  config[2] = 5;
  config[3] = 3;
  App_audvoc.IOControl(handle, 256, config, sizeof config, nullptr, 0);
}
