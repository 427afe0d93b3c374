// The multi-effect engine of the sound-effects library: runs the eight-band
// equaliser (type 1), the 3D sound (type 2) and the reverb (type 3) one after
// the other on the same frame, each stage in place on the destination and
// each on or off by its own mode. With every type at mode 0 a frame is copied
// unchanged.
//
// Calling order: R2VS_Init once; before each frame R2VS_Config_IO,
// R2VS_Config_FrameLength, R2VS_Config_SamplingRate, R2VS_Config_OutPath,
// the R2VS_Config_Mode calls, then R2VS_Exe. A mode change is recorded and
// takes effect in the next R2VS_Exe.
//
// Also here: the sound-effect modes the user chooses among (one of 25) as
// the solution, engine type and engine mode each selects, and the rule that
// says when the sound booster runs after the selected effect.
//
// Relies on: the equaliser (Eq8.h), the 3D sound (Sound3D.h), the reverb
// (Reverb.h).
#pragma once

#include <cstdint>

#include "Eq8.h"

constexpr int R2VS_TYPE_EQ = 1;
constexpr int R2VS_TYPE_3D = 2;
constexpr int R2VS_TYPE_REVERB = 3;
constexpr int R2VS_TYPE_SPECTRUM = 4;

int R2VS_Init();
int R2VS_Config_IO(int16_t* in, int16_t* out);
int R2VS_Config_FrameLength(int16_t n);
int R2VS_Config_SamplingRate(int16_t index);
// Path 1 is the loudspeaker, 0 any other output; another value changes nothing.
int R2VS_Config_OutPath(int16_t path);
// Type 1 copies the first eight values of a non-null buffer as the user
// gains; type 4 stores the spectrum-view switch and buffer.
int R2VS_Config_Mode(int32_t type, int32_t mode, int16_t* buffer);
int R2VS_Exe();

// The engine's own state, for the tests.
const CorvaneMp3EQStr* R2VS_EqRecord();
const int16_t* R2VS_UserEqGains();
int16_t R2VS_SpectrumViewSwitch();
int16_t* R2VS_SpectrumViewBuffer();

// ---- the sound-effect modes

// Solutions of a sound-effect mode.
enum SoundEffectSolution : uint8_t {
  SOUND_EFFECT_NONE = 0,         // a plain copy
  SOUND_EFFECT_MULTI = 1,        // the multi-effect engine above
  SOUND_EFFECT_BASS = 2,         // bass enhancement
  SOUND_EFFECT_CLARITY = 3,      // music clarity
  SOUND_EFFECT_EXTERNALIZE = 4,  // externalization
};

struct SoundEffectSelection {
  uint8_t solution;
  int32_t type;  // engine type, for solution 1
  int32_t mode;  // engine mode, for solution 1
};

constexpr uint32_t SOUND_EFFECT_MODES = 25;  // a mode above 25 counts as 25

// The selection of a sound-effect mode: 1 to 14 the equaliser presets, 16 to
// 18 the 3D sound's modes 1 to 3, 19 to 21 the reverb's rooms 1 to 3, 22 bass
// enhancement, 23 music clarity, 24 externalization; 0, 15 and 25 a plain copy.
SoundEffectSelection SoundEffectSelectionOf(uint32_t mode);

// Puts the engine into a selection: `type` runs with `mode`, and the types 4,
// 1, 2 and 3 other than `type` are set to mode 0, in that order. A type set
// to the mode it already has changes nothing, so the reverb's tail carries
// on from frame to frame while its mode stays.
int R2VS_Config_Selection(int32_t type, int32_t mode, int16_t* userGains);

// Whether the sound booster runs after the selected effect: only on the
// loudspeaker, never on the AMR path, never for the volume application 2.
bool SoundBoosterApplies(bool outputIsLoudspeaker, bool amrPath, int32_t volumeAppId);
