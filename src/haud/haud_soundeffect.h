// The sound-effect front end: every decoded PCM buffer of the music
// player's audio output passes through R2VS__Multi__Setting, which runs the
// user's sound-effect choice (one of 25 modes: the multi-effect engine's
// equaliser, 3D sound or reverb, bass enhancement, music clarity,
// externalization, or a plain copy) and then, on the loudspeaker only, the
// sound booster. The choice is set by "MEDIAAUDIO" (MSG_AUDIO_SEL_R2VS_EFFECT)
// and by the factory commands; nothing is locked (each setting is one byte
// or word).
//
// Relies on the effects library (src/Reference/arm), the audio path in force
// and gVolumeAppID.
#pragma once

#include <cstdint>

#include "haud_api.h"

extern UInt8
    sel_soundeffect_solution;  // 0 none, 1 multi-effect, 2 bass, 3 clarity, 4 externalization
extern Int32 sel_r2vs_multi_type;
extern Int32 sel_r2vs_multi_mode;
// Sound booster settings (the sound calibration functions set them).
extern UInt8 g_sb_Mode, g_sb_LowCutOffFreq, g_sb_BoostingGain, g_sb_ClarityLevel;
// The current buffers and their length in 16-bit values.
extern int16_t* stereo_in_buf;
extern int16_t* stereo_out_buf;
extern UInt16 frame_length;
extern UInt32 Global_ch_info;     // 1 mono, 2 stereo
extern UInt16 check_r2vs_status;  // 1 once the effects are initialised

void SoundEffect_Set_Mode(UInt32 mode);
void SoundEffect_Init();
// Processes one buffer of `bytes` bytes from source into destination
// (which may be the same buffer).
void R2VS__Multi__Setting(int16_t* source, UInt32 bytes, int16_t* destination, UInt32 channelInfo);
void SoundEffect_R2VS_Multi_Exe();
