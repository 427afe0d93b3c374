// The codec capability port (OemAvCODEC.h).
#include "OemAvCODEC.h"

// Answers from constants alone: a fixed mask of codec bits, and a switch that accepts four single
// codec types.
AvCodecType OemAvGetCodecTypes() { return OEM_AV_CODEC_TYPES; }

BOOL OemAvGetCodecInfo(AvCodecType type, AvCodecInfo*) {
  switch (type) {
    case AV_CODEC_AUDIO_G723_1:
    case AV_CODEC_AUDIO_MP3:
    case AV_CODEC_AUDIO_AAC:
    case AV_CODEC_VIDEO_MPEG4:
      return TRUE;
    default:
      return FALSE;
  }
}
