// The audio output layer's session table: up to four playback contexts,
// each wrapping one audio session of the audio management, found by the
// session's id. The OpenMAX core clears it when it is first initialised.
//
// Only the table exists so far; the playback contexts that fill it come
// with the audio output sessions.
#pragma once

#include <cstdint>

constexpr uint32_t SVX_AUDIO_SESSIONS = 4;

struct SVXAudioSessionSlot {
  uint32_t sessionId;  // 0: free
  void* context;       // the playback context of the session
};

extern SVXAudioSessionSlot svx_audio_sessions[SVX_AUDIO_SESSIONS];

// Clears the session table.
void init_audioplus();
