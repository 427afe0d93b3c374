// The booster's RMS compressor record as the booster itself reaches it
// (SbRms.cpp); other code reads it through SoundBoosterRms().
//
// Relies on: SoundBooster.h.
#pragma once

#include "SoundBooster.h"

constexpr int16_t SB_RMS_OUT_SCALE = 32767;

CorvaneRMSStr* SbRmsMem();
