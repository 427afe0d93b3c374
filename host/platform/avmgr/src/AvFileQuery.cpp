// The AV manager's file queries (AvManager.h): ringtone formats are told by
// the audio sessions' recogniser over the file's bytes, every other media
// file by the media API's file properties; WAVE clips by their format chunk.
//
// Relies on the file manager, the media API's file properties and the audio
// sessions' ringtone recogniser.
#include <cstring>
#include <vector>

#include "SVXMediaPlayerApi.h"
#include "audio_api.h"
#include "avmgr/AvManager.h"

namespace {

// Ringtones are small; a larger file is no ringtone.
constexpr UINT32 kRingtoneMax = 1u << 20;

// The size is checked before the buffer grows, so a long video costs an open and an attribute
// query rather than a read of all its bytes. A file of exactly 1u << 20 = 1048576 bytes still
// passes, one byte more gives false. An empty file gives true with an empty vector.
bool ReadWhole(const char* path, std::vector<UINT8>* out) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return false;
  FmFileAttribute attr{};
  bool ok = FmFGetFileAttributes(h, FM_FILE_TYPE, &attr) && attr.fileSize <= kRingtoneMax;
  if (ok) {
    out->resize(attr.fileSize);
    UINT32 got = 0;
    // A short read counts as failure; otherwise the recogniser would be handed the zero bytes that
    // resize left in the unread tail.
    ok = attr.fileSize == 0 ||
         (FmReadFile(h, out->data(), attr.fileSize, &got) && got == attr.fileSize);
  }
  // The early return above leaves before a handle exists; every later path comes through this
  // close.
  FmCloseFile(h);
  return ok;
}

// Built from single bytes, so a chunk may start at an odd address and the host's byte order does
// not matter: 10 00 00 00 (hex) gives 16. The top byte is widened first because shifting 0x80 or
// more left by 24 does not fit an int.
UINT32 Le32(const UINT8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (UINT32(p[3]) << 24); }
UINT16 Le16(const UINT8* p) { return UINT16(p[0] | (p[1] << 8)); }

// The recogniser's codes of the ringtone formats the melody player plays.
bool IsRingtoneCode(UINT32 code) { return code == 8 || code == 14 || code == 78 || code == 79; }

}  // namespace

// Writes just the fields the file's format supplies; the others keep what the caller had in them,
// so a record must be cleared before it is reused. On FALSE the record is untouched.
BOOL AvGetFileContentInfoEx(const char* path, AvFileContentInfo* info) {
  if (path == nullptr || info == nullptr) return FALSE;
  std::vector<UINT8> bytes;
  if (ReadWhole(path, &bytes)) {
    UINT32 duration = 0;
    // A small file with some other code is not refused here: it falls through to the media API
    // below, as does one that could not be read.
    if (IsRingtoneCode(Audio_GetInfo(bytes.data(), UInt32(bytes.size()), &duration))) {
      info->duration = duration;
      info->fileLen = UINT32(bytes.size());
      return TRUE;
    }
  }
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (SVX_FM_GetFileProps(path, &props) != SVX_FM_OK || props == nullptr) return FALSE;
  const OMX_FM_Properties& p = props->props;
  // The index tells which member of props to read. AMR and WAV share amrProps, and MP4, AAC, AMR
  // and WAV leave fileLen unset.
  switch (props->propertyIndex) {
    case OMX_MP3_FILE:
      info->duration = p.mp3Props.duration;
      info->bitRate = p.mp3Props.audio_bitrate;
      info->sampleRate = p.mp3Props.audio_samplerate;
      info->channels = p.mp3Props.audio_channels;
      info->fileLen = p.mp3Props.fileLen;
      break;
    case OMX_MP4_FILE:
      info->duration = p.mp4Props.duration;
      info->bitRate = p.mp4Props.audio_bitrate;
      info->sampleRate = p.mp4Props.audio_samplerate;
      info->channels = p.mp4Props.audio_channels;
      info->width = p.mp4Props.video_width;
      info->height = p.mp4Props.video_height;
      break;
    case OMX_AAC_FILE:
      info->duration = p.aacProps.duration;
      info->bitRate = p.aacProps.audio_bitrate;
      info->sampleRate = p.aacProps.audio_samplerate;
      info->channels = p.aacProps.audio_channels;
      break;
    case OMX_AMR_FILE:
    case OMX_WAV_FILE:
      info->duration = p.amrProps.duration;
      info->bitRate = p.amrProps.audio_bitrate;
      info->sampleRate = p.amrProps.audio_samplerate;
      info->channels = p.amrProps.audio_channels;
      break;
    case OMX_MIDI_FILE:
      info->duration = p.midiProps.duration;
      info->fileLen = p.midiProps.filesize;
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

// Unlike AvGetFileContentInfoEx, this clears the record before the query, so a file that is
// neither MP4 nor ASF returns FALSE with an emptied record.
BOOL AvGetVideoInfo(const char* path, AvVideoInfo* info) {
  if (path == nullptr || info == nullptr) return FALSE;
  *info = AvVideoInfo{};
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (SVX_FM_GetFileProps(path, &props) != SVX_FM_OK || props == nullptr ||
      (props->propertyIndex != OMX_MP4_FILE && props->propertyIndex != OMX_ASF_FILE))
    return FALSE;
  // The ASF reader fills the same record as the MP4 one.
  const OMX_FM_MP4_PROPS& p = props->props.mp4Props;
  // A codec field keeps its cleared value when the track is off or its type is unknown; a type
  // that is known but has no case here becomes OTHER.
  if (p.is_audio_on) {
    switch (p.audio_type) {
      case MP3:
        info->audioCodec = AV_CLIP_AUDIO_MP3;
        break;
      case AMR:
        info->audioCodec = AV_CLIP_AUDIO_AMR;
        break;
      case AAC:
        info->audioCodec = AV_CLIP_AUDIO_AAC;
        break;
      case WMA:
        info->audioCodec = AV_CLIP_AUDIO_WMA;
        break;
      case UNKN_ATYPE:
        break;
      default:
        info->audioCodec = AV_CLIP_AUDIO_OTHER;
        break;
    }
  }
  if (p.is_video_on) {
    switch (p.video_type) {
      case MPEG4:
        info->videoCodec = AV_CLIP_VIDEO_MPEG4;
        break;
      case H263:
        info->videoCodec = AV_CLIP_VIDEO_H263;
        break;
      case H264:
        info->videoCodec = AV_CLIP_VIDEO_H264;
        break;
      case WMV:
        info->videoCodec = AV_CLIP_VIDEO_WMV;
        break;
      case UNKN_VTYPE:
        break;
      default:
        info->videoCodec = AV_CLIP_VIDEO_OTHER;
        break;
    }
  }
  info->width = p.video_width;
  info->height = p.video_height;
  info->duration = p.duration;
  return TRUE;
}

// A caller that also wants the other fields passes scratch and reads them afterwards. A result of
// 0 means either a failed query or a duration of 0.
UINT32 __AvGetFileRuntime(const char* path, AvFileContentInfo* scratch) {
  AvFileContentInfo local{};
  AvFileContentInfo* info = scratch != nullptr ? scratch : &local;
  std::memset(info, 0, sizeof *info);
  return AvGetFileContentInfoEx(path, info) ? info->duration : 0;
}

// Tells the sound path by the audio track alone, for example 13 for AMR. A result of 0 covers a
// failed query, another container and an audio type without a case, WMA among them.
UINT8 AvMP4FFGetSndPathType(const char* path) {
  OMX_FILE_PROPERTYTYPE* props = nullptr;
  if (path == nullptr || SVX_FM_GetFileProps(path, &props) != SVX_FM_OK || props == nullptr ||
      (props->propertyIndex != OMX_MP4_FILE && props->propertyIndex != OMX_ASF_FILE))
    return 0;
  switch (props->props.mp4Props.audio_type) {
    case MP3:
      return 8;
    case AMR:
      return 13;
    case AAC:
      return 9;
    case PCM:
      return 5;
    default:
      return 0;
  }
}

// Walks the RIFF chunks from offset 12 until "fmt " turns up. The channel count is set to 1 first,
// so the early failures still leave a usable number.
AvWaveFormat AvGetWaveInfo(const UINT8* data, UINT32 size, UINT16* channels) {
  if (channels != nullptr) *channels = 1;
  if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
      std::memcmp(data + 8, "WAVE", 4) != 0)
    return AV_WAVE_FORMAT_INVALID;
  UINT32 at = 12;
  while (at + 8 <= size) {
    const UINT32 len = Le32(data + at + 4);
    if (std::memcmp(data + at, "fmt ", 4) == 0) {
      // The declared length may run past the buffer as long as the 16 bytes of the basic format
      // record are there.
      if (len < 16 || at + 8 + 16 > size) return AV_WAVE_FORMAT_INVALID;
      const UINT8* fmt = data + at + 8;
      // Stored before the tag is judged, so an unsupported format still reports the file's own
      // channel count.
      if (channels != nullptr) *channels = Le16(fmt + 2);
      switch (Le16(fmt)) {
        case 1:
          return AV_WAVE_FORMAT_PCM;
        case 0x11:
          return AV_WAVE_FORMAT_IMA_ADPCM;
        case 6:
          return AV_WAVE_FORMAT_ALAW;
        case 7:
          return AV_WAVE_FORMAT_MULAW;
        default:
          return AV_WAVE_FORMAT_INVALID;
      }
    }
    // The loop condition keeps size - at - 8 from wrapping below zero, and this test keeps the sum
    // in the next line within size + 1.
    if (len > size - at - 8) break;
    // Chunks are padded to an even length: one of 5 bytes at offset 12 puts the next at 12 + 8 + 5
    // + 1 = 26.
    at += 8 + len + (len & 1);
  }
  return AV_WAVE_FORMAT_INVALID;
}
