// Host layers of the demand-paged services and neighbours that the power-on
// and power-off animation calls, each exactly as large as that caller needs
// (the image codec it calls has its own layer, imgcodec/ImgCodec.h).
//
// Recording stand-ins (they do not play anything; they keep what they were
// asked, in order, for tests and the handset log, until the subsystems that
// own these services land):
// - the media-audio task's queue (MediaAudio_PostMsg): a post is recorded
//   with the melody path and volume it names; the melody's completion is
//   signalled only when a test (or the handset's script) calls
//   StandInMediaAudioCompleteMelody, which runs the completion callback;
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

// ---- Media-audio task (recording stand-in) ------------------------------------------
constexpr uint32_t MSG_MV_POWERONMELODY_REQ = 57759;
constexpr uint32_t MSG_MV_POWEROFFMELODY_REQ = 57760;

// A baseband inter-task message as the media-audio task receives it.
struct MediaAudioMsg {
  uint32_t msgType;
};
// The melody the media-audio task plays for a power-on or power-off request:
// the task reads the path and volume from these (set by the animation).
struct MediaAudioMelodySource {
  const char* (*path)();
  int (*volume)();
  void (*completed)();  // the melody's completion callback
};
void MediaAudio_SetMelodySource(const MediaAudioMelodySource* source);
// Posts a message; true when queued. The stand-in records it (the message
// type, the melody path and volume read at the post).
bool MediaAudio_PostMsg(const MediaAudioMsg* msg);

struct StandInMelodyPost {
  uint32_t tick;
  uint32_t msgType;
  std::string path;
  int volume;
};
std::vector<StandInMelodyPost> StandInMediaAudioPosts();
// Finishes the melody being "played": calls the completion callback.
void StandInMediaAudioCompleteMelody();
void StandInMediaAudioReset();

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
