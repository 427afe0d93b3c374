// The audio manager's path and mute side: the sound types, microphone and
// output bits of the audio manager, the path in force and the path asked
// for, and the operations that switch the chip's speaker drivers, DAC,
// microphone, DSP links, Bluetooth PCM interface, TTY mode and the external
// amplifier for a sound type and an output.
//
// The operations run one at a time on the "MEDIAAUDIO" task (haud_msg.h),
// or directly on a test task; nothing here takes a lock. The board-specific
// path openers and closers they call (Haud_Access_*) are the board glue's
// (haud_access_stubs.h). Log lines go to the kit's log, each beginning
// "[AUDIO] ".
//
// Relies on the chip kit's audio drivers (the host model in host/hw/audio),
// the board glue and the external amplifier (haud_amp8991.h).
#pragma once

#include <cstdarg>

#include "audio/AudioKit.h"

// ---- Sound types, microphones, outputs -------------------------------------------------
enum HAUD_Path_Type : UInt8 {
  HAUDIO_TYPE_NONE = 0,
  HAUDIO_TYPE_MIDI = 1,
  HAUDIO_TYPE_ADPCM = 2,
  HAUDIO_TYPE_MMF = 3,
  HAUDIO_TYPE_SPM = 4,
  HAUDIO_TYPE_PCM = 5,
  HAUDIO_TYPE_PHRASEL1 = 6,
  HAUDIO_TYPE_XMF = 7,
  HAUDIO_TYPE_MP3 = 8,
  HAUDIO_TYPE_AAC = 9,
  HAUDIO_TYPE_WAVE = 10,
  HAUDIO_TYPE_WMA = 11,
  HAUDIO_TYPE_DTMF = 12,
  HAUDIO_TYPE_AMR = 13,
  HAUDIO_TYPE_AMR_WB = 14,
  HAUDIO_TYPE_RECORD_AMR = 15,
  HAUDIO_TYPE_VOICECALL_AMR = 16,
  HAUDIO_TYPE_VIDEOCALL_AMR = 17,
  HAUDIO_TYPE_VIDEOCALL_G723 = 18,
  HAUDIO_TYPE_MP3_EXT = 19,
  HAUDIO_TYPE_AAC_EXT = 20,
  HAUDIO_TYPE_WAVE_EXT = 21,
  HAUDIO_TYPE_WMA_EXT = 22,
  HAUDIO_TYPE_AMR_EXT = 23,
  HAUDIO_TYPE_RECORD_AMR_EXT = 24,
  HAUDIO_TYPE_FMRADIO = 25,
  HAUDIO_TYPE_DVBH = 26,
  HAUDIO_TYPE_IMELODY = 27,
  HAUDIO_TYPE_MAX = 28,
};

enum HAUD_Path_In : UInt16 {
  HAUDIO_INPUT_NONE = 0,
  HAUDIO_INPUT_PHONE_MIC = 0x100,
  HAUDIO_INPUT_EARPHONE_MIC = 0x200,
  HAUDIO_INPUT_HFK_MIC = 0x400,
  HAUDIO_INPUT_BT_HEADSET_MIC = 0x800,
  HAUDIO_INPUT_UNKNOWN = 0xFF00,
};

enum HAUD_Path_Out : UInt8 {
  HAUDIO_OUTPUT_NONE = 0,
  HAUDIO_OUTPUT_LOUDSPK = 1,
  HAUDIO_OUTPUT_RECEIVER = 2,
  HAUDIO_OUTPUT_HEADSET = 4,
  HAUDIO_OUTPUT_HFK = 8,
  HAUDIO_OUTPUT_BT_HEADSET = 16,
  HAUDIO_OUTPUT_SOUNDMATE = 32,
  HAUDIO_OUTPUT_TTY = 64,
  HAUDIO_OUTPUT_BOTH_SPK_EAR = 128,
  HAUDIO_OUTPUT_UNKNOWN = 255,
};

// The sound classes the path and volume operations act on.
enum HAUD_SoundClass : UInt8 {
  HAUD_CLASS_NONE = 0,  // types 0, 7, 19 to 22, 24, 26 and 28 and above
  HAUD_CLASS_POLY,      // MIDI, MMF, SPM, PHRASEL1, IMELODY
  HAUD_CLASS_STEREO,    // ADPCM, PCM, MP3, AAC, WAVE, WMA, AMR_WB
  HAUD_CLASS_DTMF,
  HAUD_CLASS_AMR,     // AMR, AMR_EXT
  HAUD_CLASS_RECORD,  // RECORD_AMR
  HAUD_CLASS_CALL,    // VOICECALL_AMR, VIDEOCALL_AMR, VIDEOCALL_G723
  HAUD_CLASS_FMRADIO,
};
// The class of a type; types above HAUDIO_TYPE_MAX count as HAUDIO_TYPE_MAX.
HAUD_SoundClass HAUD_ClassOf(UInt32 type);

// ---- The path in force and the path asked for ---------------------------------------------
struct GlobalHaudstruct {
  HAUD_Path_Type Gv_CurrentAudioPathType;
  HAUD_Path_In Gv_CurrentAudioPath_In;
  HAUD_Path_Out Gv_CurrentAudioPath_Out;
};
static_assert(sizeof(GlobalHaudstruct) == 6, "the path record is 6 bytes");
struct GHaudstruct_Current {
  HAUD_Path_Type Gv_AudioPathType_Now;
  HAUD_Path_In Gv_AudioPath_In_Now;
  HAUD_Path_Out Gv_AudioPath_Out_Now;
};

enum HAUD_Path_State_Check : UInt8 {
  Haud_Path_In_Idle = 0,
  Haud_Path_In_Process = 1,
  Haud_Path_In_Request_From_Oem = 2,
};

// The path in force: written only when HAUD_SetPath completes.
extern GlobalHaudstruct Gb_AudioPathInfo;
// The path last asked for: written when HAUD_SetPath starts.
extern GHaudstruct_Current Curr_AudioPathInfo;
extern UInt8 HaudPathStates;   // HAUD_Path_State_Check; 1 while HAUD_SetPath runs
extern UInt8 GInDevMuteState;  // the microphone mute of the last path or mute request
extern UInt8 SetDtmfLspkPath;  // a DTMF path asked for on the loudspeaker during a voice path
extern UInt8 Whisper;          // 1 while a whisper path is set
extern UInt8 disable_LM_SD;    // 1 between HAUD_OpenAudio and HAUD_CloseAudio

// Mixer gains by type (settings, edited by the sound calibration menus).
extern UInt32 apvmxgain_midi, apvmxgain_mp3, apvmxgain_aac, apvmxgain_wave, apvmxgain_dtmf,
    apvmxgain_amr, apvmxgain_voice_call;
// The mixer gain of a type (1024 for types without a gain of their own).
UInt32 HAUD_MixerGainOf(UInt32 type);

// ---- Operations --------------------------------------------------------------------------------
// Sets the whole path for a sound type, microphone and output; inDevMute is
// the microphone mute to keep.
void HAUD_SetPath(UInt32 type, UInt32 inpath, UInt32 outpath, UInt8 inDevMute);
// Routes the FM radio's line input to an output.
void HAUD_SetExtPath(UInt32 outpath);
// Mutes or unmutes the path of a type on an output (volumes are logged only).
void HAUD_SetMute(UInt32 type, UInt32 inpath, UInt32 outpath, UInt8 inMute, UInt8 outMute,
                  UInt32 leftVolume, UInt32 rightVolume);
void HAUD_ShutDownStereoPath();
void HAUD_ShutDownAMRPath();
void HAUD_ShutDownPolyPath();
void HAUD_ShutDownAMRRecoringPath();
void HAUD_ShutDownVoicePath();
void HAUD_ShutDownMAX9877();
void HAUD_OpenAudio();
void HAUD_CloseAudio();
// Writes the voice configuration gain of an audio mode from the kit's
// calibration block to DSP register 0xE7A3.
void HAUD_Set_VCFGR_Gain(UInt32 index);
UInt8* HAUD_GetParmAccessPtr();
void HAUD_SelectMicrophonePath(UInt32 select);
void HAUD_Sel_OnOffTuning(UInt32 on);
void HAUD_SetFmRadioCtrl();

// The analogue control register's bits (a set bit powers that part down).
void HAUD_AnalogPowerSet(UInt32 bit);
void HAUD_AnalogPowerClear(UInt32 bit);

// The audio manager's log: the kit's log under one logging id, each line
// "[AUDIO] ..." as the callers write it.
void HAUD_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line of the kit's log under the id of `name` (looked up once into *id).
void HAUD_LogV(UInt16* id, const char* name, const char* format, va_list ap);
// Takes the logging id (once) and, when on, lets the kit print its lines.
void HAUD_EnableLog(bool print);
