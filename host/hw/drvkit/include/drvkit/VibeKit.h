// The haptics kit of the vibrator motor: a device handle, the strength
// property, magnitude-sweep effects (one pulse of a duration and a
// magnitude) and stored effects in the kit's effect format, their duration,
// and the stop calls. Every call is a line of the shared trace (DrvKit.h).
//
// Effect data (the kit's format as this board uses it): bytes 'I', 'V', the
// number of effects, then per effect its duration in milliseconds (16 bits,
// little-endian) followed by its pattern bytes to the end of the data. Data
// shorter than 5 bytes or without the mark is refused.
//
// Relies on DrvKit.h.
#pragma once

#include <cstdint>

constexpr int VIBE_S_SUCCESS = 0;
constexpr int VIBE_E_FAIL = -4;
constexpr int VIBE_MAX_MAGNITUDE = 10000;
constexpr int VIBE_REPEAT_COUNT_INFINITE = 255;

int VibeKit_OpenDevice(int* hDevice);                // "vibe-open"
int VibeKit_SetStrength(int hDevice, int strength);  // "vibe-strength N"
// "vibe-sweep DURATION MAGNITUDE style=S attack=A fade=F"
int VibeKit_PlayMagSweep(int hDevice, int durationMs, int magnitude, int style, int attack,
                         int fade, int* hEffect);
// "vibe-play LEN index=I repeat=R"
int VibeKit_PlayIVT(int hDevice, const uint8_t* data, int index, int repeat, int* hEffect);
int VibeKit_GetIVTDuration(const uint8_t* data, int index, int* pDurationMs);
int VibeKit_StopEffect(int hDevice, int hEffect);  // "vibe-stop E"
int VibeKit_StopAll(int hDevice);                  // "vibe-stop-all"
// Makes the next play call fail with `status` (tests).
void DrvKitVibeFailNextPlay(int status);
