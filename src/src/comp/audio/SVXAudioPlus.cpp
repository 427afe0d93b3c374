// The audio output layer's session table (SVXAudioPlus.h).
#include "SVXAudioPlus.h"

#include <cstring>

SVXAudioSessionSlot svx_audio_sessions[SVX_AUDIO_SESSIONS];

void init_audioplus() { std::memset(svx_audio_sessions, 0, sizeof svx_audio_sessions); }
