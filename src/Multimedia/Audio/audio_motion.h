// The audio side of motion playback (video clips, animations with sound):
// one PCM playback session for the clip's rate and channel count, fed from
// a ring buffer that the media adaptation's decoder writes and the audio
// output's fill reads; suspend and restore let a call or another sound take
// the audio and give it back.
//
// The writer only advances the write index and the reader the read index
// (single words, no lock); positions are taken modulo the ring size.
//
// Relies on the audio sessions.
#pragma once

#include "audio_api.h"

constexpr UInt32 AUDIO_MOTION_RING_SIZE = 0x24000;  // 147456 bytes
constexpr UInt32 AUDIO_MOTION_SILENCE_SIZE = 8192;

struct AudioMotionState {
  MMHANDLE handle;
  bool open;
  bool started;
  UInt32 format;
  UInt32 bytesPerSample;
  UInt32 channels;
  UInt32 frameSize;
  UInt32 frames;
  UInt32 ringSize;
  UInt32 readIndex;   // bytes, growing
  UInt32 writeIndex;  // bytes, growing
  UInt32 volume;
  UInt32 voiceChannel;
};
extern AudioMotionState gAudioMotion;

struct PauseAudioEnv {
  bool inUse;
  MMHANDLE handle;
  UInt32 voiceChannel;
  UInt32 rate;
  UInt32 channels;
  UInt32 frameSize;  // the samples per frame given at the open
};
extern PauseAudioEnv gPauseAudioEnv;

// The session format of a rate and channel count (0: none).
UInt32 AudioMotion_FormatOf(UInt32 rate, UInt32 channels, bool nimb);

MMHANDLE AudioMotion_PlayOpen(UInt32 voiceChannel, UInt32 rate, UInt32 channels,
                              UInt32 samplesPerFrame);
MMHANDLE AudioMotion_PlayOpen_NIMB(UInt32 frameSize, UInt32 rate, UInt32 channels);
Int32 AudioMotion_Play_NIMB(MMHANDLE handle);
UInt32 AudioMotion_Play(MMHANDLE handle, const Int16* samples, UInt32 samplePairs);
void IIS_motion_audio_fill(UInt8** out, UInt32 length);
UInt32 AudioMotion_PlayResume(MMHANDLE handle);
UInt32 AudioMotion_PlayPause(MMHANDLE handle);
UInt32 AudioMotion_PlayClose(MMHANDLE handle);
void AudioMotion_PlaySuspend();
MMHANDLE AudioMotion_PlayRestore(MMHANDLE handle);
void AudioMotion_PlayChangevolume(UInt32 voiceChannel, UInt32 volume);
