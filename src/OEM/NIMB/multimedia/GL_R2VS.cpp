// The sound-effect hooks (GL_R2VS.h).
//
// Relies on the media API and the audio manager's sound-effect front end.
#include "GL_R2VS.h"

#include "SVXMediaPlayerApi.h"
#include "haud_soundeffect.h"

namespace {

int16_t* gIn = nullptr;
int16_t* gOut = nullptr;
int32_t gChannels = 1;
int16_t gFrameLength = 0;
int16_t gRate = 0;

}  // namespace

void GL_R2VS_Init() {
  SVX_MP_R2VSConfig(reinterpret_cast<void*>(GL_R2VS_Config_IO),
                    reinterpret_cast<void*>(GL_R2VS_Config_FrameLength),
                    reinterpret_cast<void*>(GL_R2VS_Config_SamplingRate),
                    reinterpret_cast<void*>(GL_R2VS_Exe));
}

void GL_R2VS_Config_IO(void* in, void* out, int32_t channels) {
  gIn = static_cast<int16_t*>(in);
  gOut = static_cast<int16_t*>(out);
  gChannels = channels;
}

void GL_R2VS_Config_FrameLength(int16_t length) { gFrameLength = length; }

void GL_R2VS_Config_SamplingRate(int32_t rate) { gRate = int16_t(rate); }

void GL_R2VS_Exe() {
  if (gIn == nullptr || gOut == nullptr || gFrameLength <= 0) return;
  R2VS__Multi__Setting(gIn, UInt32(gFrameLength), gOut, UInt32(gChannels));
}
