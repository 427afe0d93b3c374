// The media engine's codec type of a file (see paged/PagedServices.h),
// from its name's extension: the melody files the animation plays are
// named by the registry, and the engine knows a sound's codec by its
// extension. Relies on the C library only.
#include <strings.h>

#include <cstring>

#include "paged/PagedServices.h"

uint32_t AvGetFileCodecType(const char* path) {
  if (path == nullptr) return AV_CODEC_NONE;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr) return AV_CODEC_NONE;
  if (strcasecmp(dot, ".mid") == 0 || strcasecmp(dot, ".midi") == 0) return AV_CODEC_AUDIO_MIDI;
  if (strcasecmp(dot, ".mmf") == 0) return AV_CODEC_AUDIO_MMF;
  return AV_CODEC_NONE;
}
