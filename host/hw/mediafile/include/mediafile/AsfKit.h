// The ASF file library: an input engine over the header objects of an ASF
// file (file and stream properties, content descriptions) that hands out
// the audio and video streams it knows and reads whole media objects from
// the data packets (fragments put together, objects of any stream in
// packet order), seeks by the packets' send times and steps back to a
// stream's previous key frame. Files are read through the calls handed to
// mp4_set_file_io.
//
// Results: ASF_OK (0); ASF_ERR (1) a damaged or unsupported file or a
// refused call; ASF_END (3) no further object; ASF_NOMEM (4).
//
// Relies on nothing of the system.
#pragma once

#include <cstdint>

#include "mediafile/Mp4Kit.h"

constexpr int ASF_OK = 0;
constexpr int ASF_ERR = 1;
constexpr int ASF_END = 3;
constexpr int ASF_NOMEM = 4;

struct ASF_STREAM;
struct ASF_ENGINE;

int asf_make_file_stream(const char* path, int write, ASF_STREAM** out);
int asf_close_stream(ASF_STREAM* s);
int asf_make_input_engine(ASF_STREAM* s, ASF_ENGINE** out);
void asf_free_input_engine(ASF_ENGINE* e);

// File size in bytes, preroll and play duration in ms (the duration
// includes the preroll), the file's bit rate.
int asf_engine_get_file_props(ASF_ENGINE* e, uint32_t* file_size, uint32_t* preroll_ms,
                              uint32_t* duration_ms, uint32_t* total_bitrate);

struct asf_audio_desc_t {
  uint16_t stream;  // stream number
  uint32_t bitrate, channels, rate;
  uint32_t header_len;  // the wave-format header (WMA)
  const uint8_t* header;
};
struct asf_video_desc_t {
  uint16_t stream;
  uint32_t width, height;
  uint32_t fourcc;
  // MPEG-4: the codec's configuration. WMV: the sequence-header record,
  // little-endian: the compression code, the metadata length n, n bytes
  // of metadata, height, width.
  uint32_t header_len;
  const uint8_t* header;
};
// The first stream of the kind: ASF_END when there is none.
int asf_engine_get_mp3_audio_stream(ASF_ENGINE* e, asf_audio_desc_t* out);
int asf_engine_get_wma_audio_stream(ASF_ENGINE* e, asf_audio_desc_t* out);
int asf_engine_get_mpeg4_video_stream(ASF_ENGINE* e, asf_video_desc_t* out);
int asf_engine_get_wmv_video_stream(ASF_ENGINE* e, asf_video_desc_t* out);

struct asf_payload_t {
  uint16_t stream;
  uint32_t seq_num;  // media object number
  uint32_t key;
  uint32_t pts_ms;  // presentation time, preroll included
  uint32_t size;
  uint8_t* data;  // the engine's, valid until the next read
};
int asf_engine_read_data(ASF_ENGINE* e, asf_payload_t* out);
// The next object read is then one whose packet was sent at or just
// before t (ms after the preroll).
int asf_engine_read_seek(ASF_ENGINE* e, uint32_t t_ms, uint32_t duration_ms);
int asf_engine_rewind_to_start(ASF_ENGINE* e);
// The key frame of `stream` before the last one of it delivered; reading
// goes on after it. ASF_END when there is none.
int asf_engine_read_prev_keyframe(ASF_ENGINE* e, uint16_t stream, asf_payload_t* out);

// Texts of the content description in UTF-16 code units (not terminated).
struct asf_content_desc_t {
  const uint16_t* title;
  uint32_t title_units;
  const uint16_t* author;
  uint32_t author_units;
};
int asf_engine_get_content_desc(ASF_ENGINE* e, asf_content_desc_t* out);

// Value types of extended attributes.
constexpr uint16_t ASF_ATTR_STRING = 0, ASF_ATTR_BYTES = 1, ASF_ATTR_BOOL = 2, ASF_ATTR_DWORD = 3,
                   ASF_ATTR_QWORD = 4, ASF_ATTR_WORD = 5;
struct asf_attr_t {
  uint16_t type;
  uint32_t len;  // bytes
  const uint8_t* value;
};
// The extended content attribute of the (ASCII) name: ASF_END when absent.
int asf_engine_get_ext_content_desc(ASF_ENGINE* e, const char* name, asf_attr_t* out);
