// What every format handler shares: the records that cross the handler
// interface (stream and frame descriptions, content-support records and
// flags), the 32-bit codec codes, the checks of content support and the
// conversions of handler values into OpenMAX values, the file-size and
// free-space functions, and the source each handler reads through: a file
// opened with FS_Open, or a memory file for a "buffer://%s %u %u" locator.
//
// Reading handlers are called in the order selectplay, getinfo,
// getcontentsupportinfo, getframe (repeatedly), seek, getprevkeyframe,
// close; writing handlers create, update_stream_info, write_frame,
// finish, getrecordsize. The handlers with static state serve one source
// (and one recording) at a time; nothing here locks.
//
// Relies on the OS layer, the memory files and the board's file calls.
#pragma once

#include <cstddef>

#include "OMX_Audio.h"
#include "OMX_Video.h"
#include "OMX_ZV.h"
#include "buffer_mode.h"
#include "file_stubs.h"

// ---- Codec codes: characters packed most significant first ----------------------------------
constexpr OMX_U32 SVX_CODE_AAC = 0x00414143;
constexpr OMX_U32 SVX_CODE_AMR = 0x00414D52;
constexpr OMX_U32 SVX_CODE_AMRW = 0x414D5257;
constexpr OMX_U32 SVX_CODE_MP3 = 0x004D5033;
constexpr OMX_U32 SVX_CODE_PCM = 0x0050434D;
constexpr OMX_U32 SVX_CODE_RA8 = 0x00524138;
constexpr OMX_U32 SVX_CODE_ADPC = 0x41445043;
constexpr OMX_U32 SVX_CODE_EVRC = 0x45565243;
constexpr OMX_U32 SVX_CODE_G726 = 0x47373236;
constexpr OMX_U32 SVX_CODE_MIDI = 0x4D494449;
constexpr OMX_U32 SVX_CODE_VORB = 0x564F5242;
constexpr OMX_U32 SVX_CODE_WMA9 = 0x574D4139;
constexpr OMX_U32 SVX_CODE_H263 = 0x48323633;
constexpr OMX_U32 SVX_CODE_H264 = 0x48323634;
constexpr OMX_U32 SVX_CODE_MJPG = 0x4D4A5047;
constexpr OMX_U32 SVX_CODE_MPG4 = 0x4D504734;
constexpr OMX_U32 SVX_CODE_RV89 = 0x52563839;
constexpr OMX_U32 SVX_CODE_WMV9 = 0x574D5639;
constexpr OMX_U32 SVX_CODE_SAVS = 0x53415653;    // an MP3 tag's embedded picture
constexpr OMX_U32 SVX_FORMAT_COOK = 0x636F6F6B;  // the one RealAudio format supported

// ---- Content-support flags: the same bits as OMX_CONTENT_SUPPORT_FLAG -----------------------
typedef OMX_U32 SVX_MP_CONTENT_SUPPORT_FLAG;
constexpr OMX_U32 SVX_MP_CONTENT_OK = 0;
constexpr OMX_U32 SVX_MP_CONTENT_FILE_IO_ERROR = 0x2;
constexpr OMX_U32 SVX_MP_CONTENT_FILE_PARSING_ERROR = 0x4;
constexpr OMX_U32 SVX_MP_CONTENT_OUT_OF_RESOURCE_ERROR = 0x8;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CODEC = 0x10;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_SAMPLINGRATE = 0x20;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_BITRATE = 0x40;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_CHANNEL = 0x80;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_PROFILE = 0x100;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_FORMAT = 0x200;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_STREAMS = 0x400;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_AUDIO_EXTENSION = 0x800;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_CODEC = 0x1000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_WIDTH = 0x2000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_HEIGHT = 0x4000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FRAMERATE = 0x8000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_BITRATE = 0x10000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_PROFILE = 0x20000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_LEVEL = 0x40000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_FORMAT = 0x80000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_STREAMS = 0x100000;
constexpr OMX_U32 SVX_MP_CONTENT_UNSUPPORTED_VIDEO_EXTENSION = 0x200000;

// Handler-side content records: the OpenMAX field order, with nCodec a
// codec code and profile, level and format as found in the stream.
typedef OMX_AUDIO_CONTENT_SUPPORT_INFO SVX_MP_AUDIO_CONTENT_SUPPORT_INFO;
typedef OMX_VIDEO_CONTENT_SUPPORT_INFO SVX_MP_VIDEO_CONTENT_SUPPORT_INFO;

// ---- Stream and frame descriptions ----------------------------------------------------------
constexpr OMX_U8 SVX_STREAM_AUDIO = 0;
constexpr OMX_U8 SVX_STREAM_VIDEO = 1;

struct stream_info_t {
  OMX_U8 type;      // SVX_STREAM_AUDIO or SVX_STREAM_VIDEO
  OMX_U32 subtype;  // codec code
  OMX_U32 bitrate;  // bits per second
  OMX_U32 reserved0;
  OMX_U32 config_len;  // decoder configuration bytes, 0 for none
  OMX_U8* config;      // owned by the handler
  OMX_U32 channels_or_width;
  OMX_U32 rate_or_height;
  OMX_U32 reserved1[3];
  OMX_U16 profile;  // WMV: 256 simple, 257 main, 258 advanced
};

constexpr OMX_U8 SVX_PACKET_FIRST = 1;
constexpr OMX_U8 SVX_PACKET_LAST = 2;
constexpr OMX_U8 SVX_PACKET_COMPLETE = 3;

struct frame_info_t {
  OMX_U16 stream_id;
  OMX_U32 key_frame;
  OMX_U32 seq_num;
  OMX_U32 time_ms;
  OMX_U8* data;  // the handler's when reading, the caller's when writing
  OMX_U32 num_bytes;
  OMX_U8 packet_type;
  OMX_U32 end_of_stream;  // 1: no frame follows (num_bytes is then 0)
};

// The caller's recording request, as the writing handlers read it.
struct svx_record_request_t {
  const char* path;
  OMX_U32 reserved[2];
  OMX_U32 max_filesize;  // bytes, 0 for no limit
};

// Writer results.
constexpr OMX_S32 SVX_WRITER_NO_SPACE = (OMX_S32)0x80001000;
constexpr OMX_S32 SVX_WRITER_CANNOT_CREATE = (OMX_S32)0x80001006;
constexpr OMX_U32 SVX_WRITER_SPACE_RESERVE = 51200;  // bytes kept free on the volume

// ---- Content checks and conversions ---------------------------------------------------------
OMX_S32 MP_Is_Audio_Content_Supported(const SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* record);
OMX_S32 MP_Is_Video_Content_Supported(const SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* record);
OMX_S32 OMX_Is_Audio_Content_Supported(const OMX_AUDIO_CONTENT_SUPPORT_INFO* record);
OMX_S32 OMX_Is_Video_Content_Supported(const OMX_VIDEO_CONTENT_SUPPORT_INFO* record);
OMX_U32 svx_mp2omx_content_support_flag(OMX_U32 flags);
OMX_AUDIO_CODINGTYPE svx_mp2omx_audio_codec_type(OMX_U32 code);
OMX_VIDEO_CODINGTYPE svx_mp2omx_video_codec_type(OMX_U32 code);
OMX_S32 svx_mp2omx_video_profile_level(OMX_U32 code, OMX_U32 profile, OMX_U32 level,
                                       OMX_U32* omxProfile, OMX_U32* omxLevel);
OMX_S32 svx_mp2omx_audio_format(OMX_U32 code, OMX_U32 format, OMX_U32* out);
OMX_S32 svx_mp2omx_audio_content_support(const SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* handler,
                                         OMX_AUDIO_CONTENT_SUPPORT_INFO* omx);
OMX_S32 svx_mp2omx_video_content_support(const SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* handler,
                                         OMX_VIDEO_CONTENT_SUPPORT_INFO* omx);

// ---- Files ------------------------------------------------------------------------------------
// Size of an open file (position kept), or -1.
OMX_S32 filesys_size(FS_FILE stream);
// Free bytes of the volume of the path's first component.
OMX_U32 filesys_freespace(const char* path);

// A handler's source: a file or a memory file.
struct svx_source_t {
  FS_FILE fp;
  BM_FILE* bm;
  OMX_U32 bBMOn;  // the locator was a "buffer:" one
};

// Opens a locator: "buffer://name address size" as a memory file, any
// other as a file path. 0, -1 when the file cannot be opened, -2 for a
// memory locator that does not parse or cannot be opened.
OMX_S32 svx_source_open(svx_source_t* src, const char* locator, const char* mode);
bool svx_source_is_open(const svx_source_t* src);
// Bytes read (0 at the end or on an error).
OMX_S32 fread_check(void* dst, OMX_U32 size, OMX_U32 count, svx_source_t* src);
OMX_S32 fwrite_check(const void* data, OMX_U32 size, OMX_U32 count, svx_source_t* src);
// 0 on success.
OMX_S32 fseek_check(svx_source_t* src, OMX_S32 offset, int whence);
OMX_S32 ftell_check(svx_source_t* src);
OMX_S32 ferror_check(svx_source_t* src);
OMX_S32 fsize_check(svx_source_t* src);
// Closes a source that is open; 0.
OMX_S32 fclose_check(svx_source_t* src);

// ---- The compressed-audio writers (MP3, AAC, AMR) ---------------------------------------------
struct svx_writer_t {
  svx_source_t out;
  svx_record_request_t* request;  // kept until finish
  OMX_U32 max_filesize;
  OMX_U32 bytes_written;
  OMX_U32 free_space;  // of the output volume at create
  OMX_U32 ended;       // writing has ended: every frame is refused
};
// Appends a frame (trace "[<name>] FRAME SIZE"): -1 once writing has
// ended; when the bytes written already pass the maximum, writing ends
// with result 0; when the free space would fall below the reserve or the
// write is short, it ends with -1; otherwise the bytes written.
OMX_S32 svx_writer_write_frame(svx_writer_t* w, const frame_info_t* frame, const char* name);
// Starts a recording: the volume must keep the free-space reserve
// (SVX_WRITER_NO_SPACE) and the path end in one of the extensions of the
// null-terminated list (-1); a file that cannot be created gives
// `cannotCreate` with the trace "[<name>] Can not open the output file".
OMX_S32 svx_writer_create(svx_writer_t* w, svx_record_request_t* req, const char* const* exts,
                          const char* name, OMX_S32 cannotCreate);
// Closes the output and returns the writer to idle; 0.
OMX_S32 svx_writer_finish(svx_writer_t* w);
// Whether a path ends in the extension (letter case ignored).
bool svx_path_has_ext(const char* path, const char* ext);

// ---- Shared by the container handlers -------------------------------------------------------
// Hands the media file libraries the handlers' file calls (files and
// memory files, as svx_source_open opens them).
void svx_mediafile_use_handler_io();
// An MPEG-4 video configuration without its user-data sections (from a
// 00 00 01 B2 start code to the next start code): writes at most `cap`
// bytes to `out` and returns the length of the whole filtered text; the
// byte after a visual-object-sequence header (00 00 01 B0) goes to
// `*profile` and sets `*hasVos`.
OMX_U32 svx_mpeg4_config_filter(const OMX_U8* cfg, OMX_U32 len, OMX_U8* out, OMX_U32 cap,
                                OMX_U8* profile, bool* hasVos);
// Appends one code point as UTF-8 at out + *len when it fits within
// `limit` bytes in all; false when it does not.
bool svx_put_utf8(char* out, size_t* len, size_t limit, OMX_U32 cp);
