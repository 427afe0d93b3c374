// The MP4 file library: file streams over the file calls the system hands
// in (mp4_set_file_io), an input engine that parses the atoms of an MP4 or
// 3GP file into per-track sample tables and reads samples in file order or
// per track, seeks and steps between key frames, a small atom reader, and
// an output engine that appends samples to the file and builds the movie
// header at the end from sample tables kept in a separate table stream.
//
// Results: MP4_OK (0); MP4_ERR (1) a damaged or unsupported file or a
// refused call; MP4_END (2) no further sample; MP4_EOF (3) the file ends;
// MP4_NOMEM (4); MP4_IOERR (5).
//
// Relies on nothing of the system.
#pragma once

#include <cstdint>

constexpr int MP4_OK = 0;
constexpr int MP4_ERR = 1;
constexpr int MP4_END = 2;
constexpr int MP4_EOF = 3;
constexpr int MP4_NOMEM = 4;
constexpr int MP4_IOERR = 5;

// The file calls: open returns NULL on failure; read and write the bytes
// moved; seek 0 on success (whence 0 start, 1 position, 2 end); tell -1 on
// failure.
struct mp4_file_io_t {
  void* (*open)(const char* path, int write);
  int32_t (*read)(void* f, void* dst, uint32_t n);
  int32_t (*write)(void* f, const void* src, uint32_t n);
  int (*seek)(void* f, int32_t offset, int whence);
  int32_t (*tell)(void* f);
  int (*close)(void* f);
};
void mp4_set_file_io(const mp4_file_io_t* io);

struct MP4_STREAM;
int mp4_make_file_stream(const char* path, int write, MP4_STREAM** out);
int mp4_close_stream(MP4_STREAM* s);

// ---- Atoms ------------------------------------------------------------------------------------
struct MP4_ATOM {
  uint32_t type;    // four characters, first most significant
  uint64_t offset;  // of the header in the file
  uint64_t size;    // header included
  uint32_t header;  // header bytes (8 or 16)
  uint8_t* body;    // the body, read only for atoms that hold children or tables
  uint32_t body_len;
  uint8_t owns_body;   // the body was allocated for this atom
  MP4_ATOM* children;  // first child
  MP4_ATOM* next;      // next sibling
};
constexpr uint32_t MP4_FOURCC(const char (&s)[5]) {
  return (uint32_t)(uint8_t)s[0] << 24 | (uint32_t)(uint8_t)s[1] << 16 |
         (uint32_t)(uint8_t)s[2] << 8 | (uint32_t)(uint8_t)s[3];
}
// Reads the atom at the stream's position: its header, and for "moov"
// its whole body parsed into children (the stream then stands after the
// atom). MP4_EOF at the end of the file, MP4_ERR for a damaged header.
int mp4_read_atom(MP4_STREAM* s, MP4_ATOM** out);
// The index-th child (0 first) of the given type below `parent`, NULL
// when there is none.
MP4_ATOM* mp4_find_atom(MP4_ATOM* parent, uint32_t type, int index);
void mp4_free_atom_list(MP4_ATOM* atom);

// ---- Input engine -----------------------------------------------------------------------------
struct MP4_ENGINE;

// What a track offers.
struct mp4_track_desc_t {
  uint16_t track;  // the engine's track number (1 first)
  uint8_t is_video;
  uint32_t codec;     // codec code ("AAC", "AMR", "H264", ...); 0 for an unknown entry
  uint32_t entry;     // the sample entry's four characters
  uint32_t bitrate;   // bits per second (0 when unknown)
  uint32_t channels;  // audio
  uint32_t rate;      // audio sampling rate, Hz
  uint32_t width, height;
  uint8_t profile, level;
  int32_t depends_on;  // index of a track it depends on, -1 for none
  uint32_t config_len;
  const uint8_t* config;  // the engine's, valid until the engine goes
  uint32_t duration_ms;
  uint32_t samples;
};

// One sample read: the data goes into the caller's buffer.
struct mp4_sample_t {
  uint16_t track;
  uint32_t key;
  uint32_t seq_num;
  uint32_t time_ms;
  uint32_t num_bytes;
  uint8_t packet_type;  // 3: a whole sample
  uint32_t last;        // 1 for the track's last sample
};

int mp4_make_input_engine(MP4_STREAM* atoms, MP4_STREAM* data, uint32_t cache_bytes,
                          MP4_ENGINE** out);
int mp4_engine_parse_file(MP4_ENGINE* e);
int mp4_engine_get_file_props(MP4_ENGINE* e, uint32_t* duration_ms);
// The next audio (or video) track after those already handed out:
// MP4_END when there is none left.
int mp4_engine_get_audio_stream(MP4_ENGINE* e, mp4_track_desc_t* out);
int mp4_engine_get_video_stream(MP4_ENGINE* e, mp4_track_desc_t* out);
// Restarts the track lists of the two calls above.
void mp4_engine_rewind_streams(MP4_ENGINE* e);
int mp4_engine_select_audio_stream(MP4_ENGINE* e, uint16_t track);
// The track takes no part in reading any more.
int mp4_engine_free_stream(MP4_ENGINE* e, uint16_t track);
// Drops the atoms once the tracks are known.
int mp4_compress_input_engine(MP4_ENGINE* e);
int mp4_engine_start_input(MP4_ENGINE* e);
// 0xFFFF when tracks can be read one by one.
uint32_t mp4_engine_stream_read_flag(MP4_ENGINE* e);
// Next sample in file order among the tracks in use; the data (at most
// `room` bytes: a larger sample is MP4_ERR) into `buf`.
int mp4_engine_read_data(MP4_ENGINE* e, mp4_sample_t* s, uint8_t* buf, uint32_t room);
int mp4_engine_read_stream_data(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf,
                                uint32_t room);
// Every track in use then stands at its sample at or before t (video: the
// key frame at or before it).
int mp4_engine_read_seek(MP4_ENGINE* e, uint32_t t_ms);
// The key frame before (after) the track's current sample; the track then
// stands after it. MP4_END when there is none.
int mp4_engine_read_prev_keyframe(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf,
                                  uint32_t room);
int mp4_engine_read_next_keyframe(MP4_ENGINE* e, uint16_t track, mp4_sample_t* s, uint8_t* buf,
                                  uint32_t room);
// The track's next sample becomes its sample number `index` (0 first).
int mp4_engine_read_seek_sample(MP4_ENGINE* e, uint16_t track, uint32_t index);
void mp4_free_input_engine(MP4_ENGINE* e);

// ---- Output engine ----------------------------------------------------------------------------
struct MP4_OUT_ENGINE;

constexpr uint8_t MP4_OUT_AUDIO = 0;
constexpr uint8_t MP4_OUT_VIDEO = 1;
constexpr uint8_t MP4_OUT_TEXT = 2;

struct mp4_output_desc_t {
  uint8_t kind;      // MP4_OUT_AUDIO, _VIDEO or _TEXT
  uint32_t codec;    // codec code; "QCP", "EVRC", "BSAC" and "T140" besides those read
  uint32_t handler;  // handler type override ("alph", "skm2"), 0 for the usual one
  uint32_t avg_bitrate, max_bitrate, buffer_size;
  uint32_t value1, value2;  // audio: channels and sampling rate
  uint16_t width, height;
  uint8_t mode;  // AMR mode byte
  uint8_t level, profile, param3;
  uint32_t config_len;
  const uint8_t* config;  // copied by the engine
};

int mp4_make_output_engine(MP4_OUT_ENGINE** out);
int mp4_engine_make_output_stream(MP4_OUT_ENGINE* e, const mp4_output_desc_t* d, int* stream_no);
int mp4_engine_update_stream_info(MP4_OUT_ENGINE* e, int stream_no, const mp4_output_desc_t* d);
// Writes the file type and the start of the media data. `table` keeps the
// sample tables until create_file (NULL: the engine's own memory).
int mp4_engine_start_output(MP4_OUT_ENGINE* e, uint32_t brand, uint32_t reserve, MP4_STREAM* file,
                            MP4_STREAM* table);
// The file size once a sample of `bytes` more is written and the movie
// header made.
uint32_t mp4_engine_next_filesize(MP4_OUT_ENGINE* e, uint32_t bytes);
// Bytes already in the file.
uint32_t mp4_engine_output_size(MP4_OUT_ENGINE* e);
int mp4_engine_output_data(MP4_OUT_ENGINE* e, int stream_no, uint32_t key, uint32_t time_ms,
                           uint32_t bytes, const uint8_t* data, uint8_t packet_type);
// Writes the movie header and completes the file.
int mp4_engine_create_file(MP4_OUT_ENGINE* e, uint32_t arg);
void mp4_free_output_engine(MP4_OUT_ENGINE* e);
