// Host layers of the demand-paged services and neighbours that the power-on
// and power-off animation calls, each exactly as large as that caller needs
// (the image codec it calls has its own layer, imgcodec/ImgCodec.h).
//
// Recording stand-in (it does not play anything; it keeps what it was
// asked, in order, for tests and the handset log, until the subsystem that
// owns the service lands):
// - the paged Flash player (WmeSetPlatform, WmeCreateFlashEx,
//   WmePlayFlashByShowFlag, WmePlayFlashEx, WmeDestroyFlash): every call is
//   recorded ("create 240x320 1234 bytes", "play 1", ...); playing returns
//   at once, as a movie of no length would.
//
// Real layer: the media engine's AvGetFileCodecType, the codec type of a
// sound file from its name's extension.
//
// Plain C++ types, so system code and tests include it alike. Relies on the
// host kernel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Flash player (recording stand-in) ---------------------------------------------
// Platform 0 is the animation's, 1 the user interface's.
void WmeSetPlatform(int platform);
// A player for a movie held in memory, shown at the display's size; a
// handle above 0, or 0 when the movie is empty.
int WmeCreateFlashEx(const void* movie, uint32_t length, int width, int height, int lcd);
// Plays the movie `repeat` times to its end; true.
bool WmePlayFlashByShowFlag(int handle, int repeat);
// Plays a main-display and a sub-display movie together.
bool WmePlayFlashEx(int mainHandle, int subHandle, int repeat);
// True when the handle names a player.
bool WmeDestroyFlash(int handle);
std::vector<std::string> StandInFlashPlayerCalls();
void StandInFlashPlayerReset();

// ---- Media engine -----------------------------------------------------------------------
constexpr uint32_t AV_CODEC_NONE = 0;
constexpr uint32_t AV_CODEC_AUDIO_MIDI = 32;
constexpr uint32_t AV_CODEC_AUDIO_MMF = 64;
// The codec type of a sound file from its extension (".mid", ".midi": MIDI;
// ".mmf": MMF; anything else AV_CODEC_NONE).
uint32_t AvGetFileCodecType(const char* path);
