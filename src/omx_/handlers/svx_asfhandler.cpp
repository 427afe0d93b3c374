// The ASF handler (svx_asfhandler.h).
#include "svx_asfhandler.h"

#include <cstring>

#include "OMX_OSAL.h"
#include "chipkit/KitSerial.h"
#include "mediafile/AsfKit.h"

namespace {

constexpr OMX_U16 kNone = 0xFFFF;
constexpr OMX_U32 kHeaderArea = 64;

ASF_STREAM* stream;
ASF_ENGINE* engine;
OMX_U32 file_size;
OMX_U32 preroll;
OMX_U32 duration;
OMX_U32 content_flags;
stream_info_t audio_stream_info;
stream_info_t video_stream_info;
stream_info_t* stream_infos[2];
OMX_U16 stream_ids[2];
OMX_U16 audio_stream_id = kNone;
OMX_U16 video_stream_id = kNone;
OMX_U8 mpeg4_profile;  // profile-and-level indication of an MPEG-4 stream
OMX_U32 stream_count;
OMX_U8 audio_header_bytes[kHeaderArea];
OMX_U8 mpeg4_header_bytes[kHeaderArea];

// The profile the content check reads: the WMV profile, or for MPEG-4
// the stream's profile-and-level indication.
OMX_U32 VideoProfile() {
  return video_stream_info.subtype == SVX_CODE_MPG4 ? mpeg4_profile : video_stream_info.profile;
}

void Fill(frame_info_t* fi, const asf_payload_t& p) {
  fi->stream_id = p.stream == audio_stream_id ? 0 : 1;
  fi->key_frame = p.key;
  fi->seq_num = p.seq_num;
  fi->time_ms = p.pts_ms > preroll ? p.pts_ms - preroll : 0;
  fi->data = p.data;
  fi->num_bytes = p.size;
  fi->packet_type = SVX_PACKET_COMPLETE;
}

// An extended attribute as text: strings converted, numbers in decimal;
// QWORD and byte-array values give nothing.
bool AttrText(const char* name, char* out, OMX_U32 size, bool numbers, OMX_U32* type) {
  asf_attr_t a;
  if (asf_engine_get_ext_content_desc(engine, name, &a) != ASF_OK) return false;
  if (a.type == ASF_ATTR_STRING) {
    OMX_U16 units[256];
    OMX_U32 n = a.len / 2 < 256 ? a.len / 2 : 256;
    for (OMX_U32 i = 0; i < n; ++i) units[i] = (OMX_U16)(a.value[2 * i] | a.value[2 * i + 1] << 8);
    UTF16ToUTF8(units, n, size, out);
    *type = 128;
    return true;
  }
  if (!numbers) return false;
  OMX_U32 v;
  if (a.type == ASF_ATTR_DWORD && a.len >= 4)
    v = (OMX_U32)a.value[0] | a.value[1] << 8 | a.value[2] << 16 | (OMX_U32)a.value[3] << 24;
  else if ((a.type == ASF_ATTR_WORD && a.len >= 2) || (a.type == ASF_ATTR_BOOL && a.len >= 2))
    v = (OMX_U32)(a.value[0] | a.value[1] << 8);
  else
    return false;
  utl_itoa(v, out, size);
  *type = 0;
  return true;
}

void SetString(OMX_FM_STRING_t* s, const OMX_U16* units, OMX_U32 count) {
  s->len = UTF16ToUTF8(units, count, sizeof s->str, s->str);
  s->unicodetype = 128;
}

}  // namespace

OMX_U32 UTF16ToUTF8(const OMX_U16* units, OMX_U32 count, OMX_U32 size, char* out) {
  if (out == nullptr || size == 0) return 0;
  size_t n = 0;
  for (OMX_U32 i = 0; i < count; ++i) {
    OMX_U32 c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= count) break;  // a lone high surrogate at the end
      OMX_U32 lo = units[i + 1];
      ++i;
      if (lo < 0xDC00 || lo > 0xDFFF) continue;  // both skipped
      c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
    }
    if (c == 0) break;
    if (!svx_put_utf8(out, &n, size - 1, c)) break;
  }
  out[n] = '\0';
  return (OMX_U32)n;
}

void utl_itoa(OMX_U32 value, char* out, OMX_U32 size) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  if (value > 99999) return;
  char digits[6];
  OMX_U32 n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (n + 1 > size) return;
  for (OMX_U32 i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\0';
}

OMX_U16 svx_asfhandler_wmvprofile(const OMX_U8* m, OMX_U32 len) {
  if (m != nullptr && len >= 1 && (m[0] >> 4) == 8) return 258;
  if (m != nullptr && len >= 4 && (m[1] & 0x0F) == 0x01 && (m[2] & 0x80) && (m[2] & 0x74) == 0 &&
      (m[3] & 0xF0) == 0 && (m[3] & 0x01))
    return 256;
  return 257;
}

OMX_S32 svx_asfhandler_selectplay(const char* locator, OMX_U32* count, stream_info_t*** table) {
  svx_mediafile_use_handler_io();
  svx_asfhandler_close();
  content_flags = 0;
  file_size = preroll = duration = 0;
  audio_stream_info = {};
  video_stream_info = {};
  audio_stream_id = video_stream_id = kNone;
  stream_ids[0] = stream_ids[1] = kNone;
  stream_count = 0;
  mpeg4_profile = 0;
  if (count != nullptr) *count = 0;
  if (table != nullptr) *table = stream_infos;
  if (asf_make_file_stream(locator, 0, &stream) != ASF_OK) {
    content_flags = SVX_MP_CONTENT_FILE_IO_ERROR;
    return -10;
  }
  int r = asf_make_input_engine(stream, &engine);
  if (r != ASF_OK) {
    content_flags =
        r == ASF_NOMEM ? SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR : SVX_MP_CONTENT_FILE_PARSING_ERROR;
    svx_asfhandler_close();
    return -30;
  }
  OMX_U32 play = 0, total = 0;
  if (asf_engine_get_file_props(engine, &file_size, &preroll, &play, &total) != ASF_OK) {
    content_flags = SVX_MP_CONTENT_FILE_PARSING_ERROR;
    svx_asfhandler_close();
    return -50;
  }
  duration = play > preroll ? play - preroll : 0;

  asf_audio_desc_t a;
  if (asf_engine_get_mp3_audio_stream(engine, &a) == ASF_OK) {
    audio_stream_info.subtype = SVX_CODE_MP3;
  } else if (asf_engine_get_wma_audio_stream(engine, &a) == ASF_OK) {
    audio_stream_info.subtype = SVX_CODE_WMA9;
    OMX_U32 n = a.header_len < kHeaderArea ? a.header_len : kHeaderArea;
    std::memcpy(audio_header_bytes, a.header, n);
    audio_stream_info.config_len = n;
    audio_stream_info.config = audio_header_bytes;
  }
  if (audio_stream_info.subtype != 0) {
    audio_stream_info.type = SVX_STREAM_AUDIO;
    audio_stream_info.bitrate = a.bitrate;
    audio_stream_info.channels_or_width = a.channels;
    audio_stream_info.rate_or_height = a.rate;
    audio_stream_id = a.stream;
  }

  asf_video_desc_t v;
  bool mpeg4 = asf_engine_get_mpeg4_video_stream(engine, &v) == ASF_OK;
  if (mpeg4 || asf_engine_get_wmv_video_stream(engine, &v) == ASF_OK) {
    stream_info_t& s = video_stream_info;
    s.type = SVX_STREAM_VIDEO;
    s.subtype = mpeg4 ? SVX_CODE_MPG4 : SVX_CODE_WMV9;
    s.channels_or_width = v.width;
    s.rate_or_height = v.height;
    s.bitrate = total > audio_stream_info.bitrate ? total - audio_stream_info.bitrate : 0;
    OMX_U8 profile = 0;
    bool hasVos = false;
    OMX_U32 n = mpeg4 ? svx_mpeg4_config_filter(v.header, v.header_len, mpeg4_header_bytes,
                                                kHeaderArea, &profile, &hasVos)
                      : v.header_len;
    if (n > kHeaderArea) {
      // A header that does not fit the configuration area is not cut:
      // the stream is not played.
      content_flags |= SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION;
      s = {};
    } else {
      if (!mpeg4) {
        std::memcpy(mpeg4_header_bytes, v.header, n);
        OMX_U32 meta = v.header_len >= 8 ? v.header[4] | v.header[5] << 8 : 0;
        s.profile = svx_asfhandler_wmvprofile(v.header + 8, meta <= n - 8 ? meta : 0);
      }
      s.config_len = n;
      s.config = n ? mpeg4_header_bytes : nullptr;
      mpeg4_profile = mpeg4 ? profile : 0;
      video_stream_id = v.stream;
    }
  }

  if (audio_stream_id != kNone) {
    stream_ids[stream_count] = audio_stream_id;
    stream_infos[stream_count++] = &audio_stream_info;
    SVX_MP_AUDIO_CONTENT_SUPPORT_INFO rec = {audio_stream_info.subtype,
                                             audio_stream_info.rate_or_height,
                                             audio_stream_info.bitrate,
                                             audio_stream_info.channels_or_width,
                                             0,
                                             0,
                                             1,
                                             0};
    content_flags |= (OMX_U32)MP_Is_Audio_Content_Supported(&rec);
  }
  if (video_stream_id != kNone) {
    stream_ids[stream_count] = video_stream_id;
    stream_infos[stream_count++] = &video_stream_info;
    const stream_info_t& s = video_stream_info;
    SVX_MP_VIDEO_CONTENT_SUPPORT_INFO rec = {
        s.subtype, s.channels_or_width, s.rate_or_height, 0, s.bitrate, VideoProfile(), 0, 0, 1, 0};
    content_flags |= (OMX_U32)MP_Is_Video_Content_Supported(&rec);
  }
  if (count != nullptr) *count = stream_count;
  return 0;
}

OMX_S32 svx_asfhandler_getframe(frame_info_t* fi) {
  if (engine == nullptr || fi == nullptr) return -1;
  fi->end_of_stream = 0;
  asf_payload_t p;
  int r = asf_engine_read_data(engine, &p);
  if (r == ASF_END) {
    fi->end_of_stream = 1;
    fi->num_bytes = 0;
    return 0;
  }
  if (r != ASF_OK) {
    fi->end_of_stream = 1;
    fi->num_bytes = 0;
    return -1;
  }
  if (p.stream != audio_stream_id && p.stream != video_stream_id) {
    fi->num_bytes = 0;  // a stream not played
    fi->packet_type = SVX_PACKET_COMPLETE;
    return 0;
  }
  Fill(fi, p);
  return 0;
}

OMX_S32 svx_asfhandler_seek(OMX_U32 t) {
  if (engine == nullptr) return -1;
  if (t > duration) {
    SERIAL_TracePrintf("svx_asfhandler_seek failed duration %d seek pts %d ms\r\n", (int)duration,
                       (int)t);
    return -1;
  }
  if (t == 0) return asf_engine_rewind_to_start(engine) == ASF_OK ? 0 : -1;
  return asf_engine_read_seek(engine, t, duration) == ASF_OK ? 0 : -1;
}

OMX_S32 svx_asfhandler_getprevkeyframe(frame_info_t* fi) {
  if (engine == nullptr || fi == nullptr || video_stream_id == kNone) return -1;
  asf_payload_t p;
  if (asf_engine_read_prev_keyframe(engine, video_stream_id, &p) != ASF_OK) return -1;
  fi->end_of_stream = 0;
  Fill(fi, p);
  return 0;
}

void svx_asfhandler_getTagInfo(OMX_FM_TAG_t* tag) {
  if (tag == nullptr) return;
  std::memset(tag, 0, sizeof *tag);
  tag->tag_version[0] = '1';
  tag->tag_version[1] = '.';
  tag->tag_version[2] = '0';
  if (engine == nullptr) return;
  asf_content_desc_t cd;
  if (asf_engine_get_content_desc(engine, &cd) == ASF_OK) {
    if (cd.title_units) SetString(&tag->title, cd.title, cd.title_units);
    if (cd.author_units) SetString(&tag->artist, cd.author, cd.author_units);
  }
  OMX_U32 type = 0;
  if (AttrText("WM/AlbumTitle", tag->album.str, sizeof tag->album.str, true, &type)) {
    tag->album.len = (OMX_U32)std::strlen(tag->album.str);
    tag->album.unicodetype = type;
  }
  if (AttrText("WM/Composer", tag->composer.str, sizeof tag->composer.str, false, &type)) {
    tag->composer.len = (OMX_U32)std::strlen(tag->composer.str);
    tag->composer.unicodetype = type;
  }
  AttrText("WM/Genre", tag->genre, sizeof tag->genre, true, &type);
  AttrText("WM/Year", tag->year, sizeof tag->year, true, &type);
  AttrText("WM/TrackNumber", tag->tracknum, sizeof tag->tracknum, true, &type);
}

OMX_S32 svx_asfhandler_getinfo(const char*, svx_asf_props_t* props, OMX_U32* flags) {
  if (props == nullptr || flags == nullptr) return -1;
  props->file_size = file_size;
  props->duration = duration;
  *flags = content_flags;
  svx_asfhandler_getTagInfo(&props->tag);
  return 0;
}

OMX_S32 svx_asfhandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (flags == nullptr || audio == nullptr || video == nullptr) {
    SERIAL_TraceOutput("svx_asfhandler_getcontentsupportinfo invalid parameter\r\n");
    return -1;
  }
  *flags = content_flags;
  if (audio_stream_id != kNone) {
    const stream_info_t& a = audio_stream_info;
    *audio = {a.subtype, a.rate_or_height, a.bitrate, a.channels_or_width, 0, 0, 1, 0};
  }
  if (video_stream_id != kNone) {
    const stream_info_t& v = video_stream_info;
    *video = {
        v.subtype, v.channels_or_width, v.rate_or_height, 0, v.bitrate, VideoProfile(), 0, 0, 1, 0};
  }
  return 0;
}

OMX_S32 svx_asfhandler_close() {
  asf_free_input_engine(engine);
  asf_close_stream(stream);
  engine = nullptr;
  stream = nullptr;
  return 0;
}
