// The audio effects port: the platform's equaliser modes and 3D effects,
// each turned into one preset index of the sound-effect engine and posted
// to the media-audio task, which runs the engine. Equaliser and 3D effect
// share the one preset: the later call wins. The user equaliser's gains
// and the effect boxes are accepted and not applied.
//
// Results are TRUE; the entries only post messages.
//
// Relies on the audio manager's media-audio task and the platform's debug
// print.
#pragma once

#include <cstdint>

#include "SysBase.h"

typedef uint8_t EqType;
constexpr EqType EQ_NORMAL = 0;
constexpr EqType EQ_ROCK = 1;
constexpr EqType EQ_POP = 2;
constexpr EqType EQ_DANCE = 3;
constexpr EqType EQ_CLASSIC = 4;
constexpr EqType EQ_JAZZ = 5;
constexpr EqType EQ_LIVE = 6;
constexpr EqType EQ_FULL_BASS = 7;
constexpr EqType EQ_USER = 8;
constexpr EqType REVERB_CONCERT_HALL = 9;
constexpr EqType BASS_ENHANCEMENT = 10;
constexpr EqType MUSIC_CLARITY = 11;
constexpr EqType EXTERNALIZATION = 12;
constexpr EqType EQ_MAX = 13;

typedef uint8_t SndEffectType;
constexpr SndEffectType SndEffect_Disable = 0;
constexpr SndEffectType SndEffect_Wide = 1;
constexpr SndEffectType SndEffect_Dynamic = 2;
constexpr SndEffectType SNDEffect_SURROUND = 3;
constexpr SndEffectType SRS_WOWHD_Normal = 4;
constexpr SndEffectType SRS_WOWHD_Voice = 5;
constexpr SndEffectType SRS_CSHeadphone_Enable = 6;
constexpr SndEffectType SRS_CSHeadphone_Normal = 7;
constexpr SndEffectType SRS_CSHeadphone_Theater = 8;

// The sound-effect engine's preset index.
typedef uint8_t OemAvR2VSParameterType;
constexpr OemAvR2VSParameterType AV_R2VS_DISABLE = 0;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_ROCK = 1;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_JAZZ = 2;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_LIVE = 3;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_CLASSIC = 4;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_FULL_BASS = 5;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_FULL_BASS_AND_TREBLE = 6;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_DANCE = 7;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_POP = 8;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_FULL_TREBLE = 9;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_CLUB = 10;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_PARTY = 11;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_LARGE_HALL = 12;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_SOFT = 13;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_SOFT_ROCK = 14;
constexpr OemAvR2VSParameterType AV_R2VS_EQ8_USER_EQ = 15;
constexpr OemAvR2VSParameterType AV_R2VS_3D_WIDE = 16;
constexpr OemAvR2VSParameterType AV_R2VS_3D_DYNAMIC = 17;
constexpr OemAvR2VSParameterType AV_R2VS_3D_SURROUND = 18;
constexpr OemAvR2VSParameterType AV_R2VS_REVERB_JAZZ_CLUB = 19;
constexpr OemAvR2VSParameterType AV_R2VS_REVERB_CONCERT_HALL = 20;
constexpr OemAvR2VSParameterType AV_R2VS_REVERB_STADIUM = 21;
constexpr OemAvR2VSParameterType AV_R2VS_BASS_ENHANCEMENT = 22;
constexpr OemAvR2VSParameterType AV_R2VS_MUSIC_CLARITY = 23;
constexpr OemAvR2VSParameterType AV_R2VS_EXTERNALIZATION = 24;
constexpr OemAvR2VSParameterType AV_SRS_WOWHD = 25;
constexpr OemAvR2VSParameterType AV_SRS_CSHEADPHONE_NORMAL = 26;
constexpr OemAvR2VSParameterType AV_SRS_CSHEADPHONE_THEATER = 27;

// The presets of a mode and of an effect; any value outside the tables
// disables the engine.
OemAvR2VSParameterType __OemAvConvertR2VSEQType(EqType mode);
OemAvR2VSParameterType __OemAvConvertR2VS3DEffectType(SndEffectType effect);

BOOL OemAvSetEQMode(INT32 hPlayer, EqType mode);
BOOL OemAvSet3DEffect(SndEffectType effect, UINT32 type);
BOOL OemAvSetEQParams(INT32 hPlayer, const INT32* snd_eq_gain);
BOOL OemAvGetEQParams(INT32 hPlayer, EqType mode, INT32* gains);
void OemAvSetBASSENBox(BOOL onOff, UINT32 type);
void OemAvSetEXTBox(BOOL onOff, UINT32 type);
void OemAvSetMUSICCLARITYBox(BOOL onOff, UINT32 type);
BOOL OemAvGetBASSENWorkingInfo();
BOOL OemAvGetEXTWorkingInfo();
BOOL OemAvGetMUSICCLARITYWorkingInfo();
