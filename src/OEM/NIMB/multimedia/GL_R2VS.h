// The sound-effect hooks of the media framework: four functions that the
// framework's audio output calls around each PCM buffer so that the
// sound-effect engine of the audio manager runs on it. GL_R2VS_Init hands
// them to the media API (the GL player layer calls it when it opens a
// player).
//
// The hooks run on the audio renderer's thread; the values they keep are
// plain variables written before a buffer is processed.
//
// Relies on the media API's effect configuration and the audio manager's
// sound-effect front end.
#pragma once

#include <cstdint>

void GL_R2VS_Init();
void GL_R2VS_Config_IO(void* in, void* out, int32_t channels);
void GL_R2VS_Config_FrameLength(int16_t length);
void GL_R2VS_Config_SamplingRate(int32_t rate);
// Runs the engine over the frame when both buffers are set and the frame
// length is above 0; otherwise nothing.
void GL_R2VS_Exe();
