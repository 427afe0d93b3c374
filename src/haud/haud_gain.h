// The audio manager's volumes: the conversion of a volume request (a sound
// type, an output and a raw volume 0 to 100) into the chip's gain words and
// the external amplifier's input gain and output level, and their writing;
// the calibration tables they come from; the microphone gains; the copy of
// thirteen voice tuning parameters per audio mode; the amplifier ramp-down.
//
// Tables have six rows, one per output slot (row 0 receiver, 1 headset,
// 3 Bluetooth headset, 4 loudspeaker; rows 2 and 5 are not selected by any
// output and hold a plain ramp); a 14-level table has 84 entries (row * 14
// + position), a 7-level table 42 (row * 7 + position). They are settings
// in initialised data (the sound calibration menus edit them).
//
// A raw volume is read on one of two scales: multiples of 7 form the
// 14-step scale (7 is level 0, 98 level 13, above 100 level 13), multiples
// of 16 the 7-step scale (0 is level 0, 96 level 6); 0 counts as the 7-step
// scale; any other value gives level 0 (and an error line where a branch
// needs one scale).
//
// Relies on the audio path operations, the external amplifier and the kit's
// audio drivers; gVolumeAppID and gVolumeWaveID are written by the sound
// device's board port and only read here.
#pragma once

#include <array>

#include "haud_amp8991.h"
#include "haud_api.h"

struct AudioGain_t {
  UInt8 zv21_voice_vol_total;
  UInt32 zv21_vslopgain;
  UInt32 zv21_pslopgain;
  UInt32 zv21_aslopgain;
  UInt32 zv21_vcfgr;
  UInt32 zv21_apvmxgain;
  UInt32 zv21_analoggain;  // low 8 bits used
};

// The working record: the chip gains, then the amplifier's headphone and
// speaker input gains and output levels.
struct AudioGainAmp_t {
  AudioGain_t gain;
  UInt8 amp8991_hp_input;
  UInt8 amp8991_spk_input;
  UInt8 amp8991_hp_level;
  UInt8 amp8991_spk_level;
};
extern AudioGainAmp_t audio_gain_left;

constexpr int HAUD_GAIN_ROWS = 6;
constexpr int HAUD_ROW_RECEIVER = 0;
constexpr int HAUD_ROW_HEADSET = 1;
constexpr int HAUD_ROW_BT_HEADSET = 3;
constexpr int HAUD_ROW_LOUDSPK = 4;
using GainTable14 = std::array<UInt32, HAUD_GAIN_ROWS * 14>;
using GainTable7 = std::array<UInt32, HAUD_GAIN_ROWS * 7>;
using LevelTable14 = std::array<UInt8, HAUD_GAIN_ROWS * 14>;
using LevelTable7 = std::array<UInt8, HAUD_GAIN_ROWS * 7>;

extern GainTable14 pslopgain_midi, aslopgain_wave, aslopgain_mp3, aslopgain_aac, aslopgain_fmradio,
    vslopgain_amr;
extern LevelTable14 analoggain_midi, analoggain_wave, analoggain_mp3, analoggain_aac,
    analoggain_fmradio, analoggain_amr;
extern LevelTable14 amp8991_output_midi, amp8991_output_wave, amp8991_output_mp3,
    amp8991_output_aac, amp8991_output_fmradio, amp8991_output_amr;
extern GainTable7 aslopgain_wave_keytone, aslopgain_wave_msg_alert, aslopgain_wave_cam_effect,
    aslopgain_mp3_ringtone, vslopgain_call, vslopgain_dtmf;
extern LevelTable7 analoggain_wave_keytone, analoggain_wave_msg_alert, analoggain_wave_cam_effect,
    analoggain_mp3_ringtone, analoggain_call, analoggain_dtmf;
extern LevelTable7 amp8991_output_wave_keytone, amp8991_output_wave_msg_alert,
    amp8991_output_wave_cam_effect, amp8991_output_mp3_ringtone, amp8991_output_call,
    amp8991_output_dtmf;
extern LevelTable7 voice_vol_total;
extern UInt32 vcfgr, vcfgr_dtmf;
// Amplifier input gains by AMP8991_Type (13 entries).
extern std::array<UInt8, AMP8991_TYPE_MAX> amp8991_hp_input_gain, amp8991_spk_input_gain;
extern UInt8 amp8991_input_gain_dtmf, amp8991_input_gain_midi, amp8991_input_gain_amr,
    amp8991_input_gain_wav, amp8991_input_gain_fmradio, amp8991_input_gain_call,
    amp8991_input_gain_mp3, amp8991_input_gain_aac;

// Microphone gains: calls by output, and recording.
extern UInt8 rece_mic_gain, head_mic_gain, loud_mic_gain, loud_rec_mic, head_rec_mic;

// Written by the sound device's board port: the application class of the
// sound (0 ordinary; others the ringtone or key-tone variants) and the WAVE
// volume type (1: a WAVE path change reapplies the volume).
extern UInt8 gVolumeAppID;
extern UInt8 gVolumeWaveID;

// The level of a raw volume on the 14-step scale (-1 when it is not a
// multiple of 7, 0 included) and on the 7-step scale (-1 when it is not a
// multiple of 16).
int HAUD_Level14(UInt32 raw);
int HAUD_Level7(UInt32 raw);

void HAUD_SetVolume(UInt32 type, UInt32 inpath, UInt32 outpath, UInt32 rightVolume,
                    UInt32 leftVolume, UInt32 volConvertClass);
void HAUD_ConvertGain(AudioGainAmp_t* record, UInt32 type, UInt32 outpath, UInt32 rawGain);
void HAUD_ConvertGain_Class_ID(AudioGainAmp_t* record, UInt32 type, UInt32 outpath, UInt32 rawGain,
                               UInt32 classId);
void HAUD_RampDownVolume();

// ---- Voice tuning parameters
// -----------------------------------------------------------------------
enum HAUD_ParmTune_Index : UInt8 {
  parm_audio_dsp_sidetone = 0,
  parm_sidetone_output_gain = 1,
  parm_echo_cancelling_enable = 2,
  parm_echo_cancel_input_gain = 3,
  parm_echo_cancel_output_gain = 4,
  parm_echo_dual_ec_dt_th_erl = 5,
  parm_noise_suppression_enable = 6,
  parm_noise_supp_input_gain = 7,
  parm_noise_supp_output_gain = 8,
  parm_noise_supp_min = 9,
  parm_noise_supp_max = 10,
  parm_voice_volume_max = 11,
  parm_voice_volume_init = 12,
  HAUD_PARM_TUNE_COUNT = 13,
};
constexpr int HAUD_AUDIO_MODES = 9;
// The chip's parameter id of each index.
extern const UInt16 kHaudParmTuneId[HAUD_PARM_TUNE_COUNT];
// The stored values: [index][mode], each row also under its own name.
using HaudParmRow = Int16[HAUD_AUDIO_MODES];
extern Int16 haud_parm_table[HAUD_PARM_TUNE_COUNT][HAUD_AUDIO_MODES];
extern HaudParmRow &audio_dsp_sidetone_table, &sidetone_output_gain_table,
    &echo_cancelling_enable_table, &echo_cancel_input_gain_table, &echo_cancel_output_gain_table,
    &echo_dual_ec_dt_th_erl_db, &noise_suppression_enable_table, &noise_supp_input_gain_table,
    &noise_supp_output_gain_table, &noise_supp_min_table, &noise_supp_max_table,
    &voice_volume_max_table, &voice_volume_init_table;
void HAUD_GetParmTable();
void HAUD_SetParmTable_Update(UInt32 mode, UInt32 index);
