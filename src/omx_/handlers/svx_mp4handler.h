// The MP4 handler: reads MP4 and 3GP files and writes recorded MP4, 3GP
// and SKM files through the MP4 file library. Reading keeps a context per
// open file (selectplay returns it, every other reading operation takes it
// first), so the file-properties probe and the player may each hold one;
// it picks one audio track (AAC before AMR-WB, AMR and MP3) and the first
// video track, extracts their decoder configurations and works out the
// video frame rate. Writing serves one recording at a time and keeps the
// movie-header tables in a 640 KB memory file until finish.
//
// Relies on the handler interface (svx_handler.h) and the MP4 file library.
#pragma once

#include "svx_handler.h"

struct svx_mp4handler_ctx_t;

struct svx_mp4_info_t {
  OMX_U32 duration;  // ms
  OMX_U8 video_profile;
  OMX_U8 video_level;
  OMX_U32 flags;  // content-support flags
};

// On failure the context's flags say why and the stream count is 0; NULL
// only when the context cannot be allocated.
svx_mp4handler_ctx_t* svx_mp4handler_selectplay(const char* path, OMX_U32* stream_count,
                                                stream_info_t*** stream_table);
// `frame->stream_id` names the wanted stream (0xFFFF: whichever comes next
// in the file); `frame->data` is the caller's buffer and `frame->num_bytes`
// its room on entry.
OMX_S32 svx_mp4handler_getframe(svx_mp4handler_ctx_t* ctx, frame_info_t* frame);
OMX_S32 svx_mp4handler_seek(svx_mp4handler_ctx_t* ctx, OMX_U32 time_ms);
// The key frame before the last one delivered of the stream named in
// `frame->stream_id` (buffer as for getframe), or the first key frame.
OMX_S32 svx_mp4handler_getprevkeyframe(svx_mp4handler_ctx_t* ctx, frame_info_t* frame);
OMX_S32 svx_mp4handler_getcontentsupportinfo(svx_mp4handler_ctx_t* ctx, OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
OMX_S32 svx_mp4handler_getinfo(svx_mp4handler_ctx_t* ctx, svx_mp4_info_t* info);
// Frame rate in hundredths of a frame per second and frame count of the
// first MPEG-4 or H.263 video track (0 for others).
OMX_S32 svx_mp4handler_getvfps(svx_mp4handler_ctx_t* ctx, OMX_U32* fps, OMX_U32* frames);
// Closes streams and engine and keeps the context.
OMX_S32 svx_mp4handler_reset(svx_mp4handler_ctx_t* ctx);
OMX_S32 svx_mp4handler_close(svx_mp4handler_ctx_t* ctx);

// ---- Writing ---------------------------------------------------------------------------------

constexpr OMX_U8 SVX_MP4_STREAM_AUDIO = 0;
constexpr OMX_U8 SVX_MP4_STREAM_VIDEO = 1;
constexpr OMX_U8 SVX_MP4_STREAM_TEXT = 2;
constexpr OMX_U32 SVX_CODE_BSAC = 0x42534143;
constexpr OMX_U32 SVX_CODE_QCP = 0x00514350;
constexpr OMX_U32 SVX_CODE_T140 = 0x54313430;

// One recorder stream. MPEG-4 video may also come with type 2.
struct svx_mp4_stream_t {
  OMX_U8 type;      // SVX_MP4_STREAM_AUDIO, _VIDEO or _TEXT
  OMX_U32 codec;    // codec code
  OMX_U32 bitrate;  // bits per second
  OMX_U32 size1;    // video width; audio channels
  OMX_U32 size2;    // video height; audio sampling rate
  OMX_U32 config_len;
  const OMX_U8* config;
};

// The recording request: path, stream count (reserved[0]), the file-level
// argument handed to the library at finish (reserved[1]), maximum size.
// 0, or -1 when the file cannot be made or a stream is not one the files
// hold.
OMX_S32 svx_mp4handler_create(svx_record_request_t* request, const svx_mp4_stream_t* streams);
// New bit rates, sizes and configuration of recorder stream `stream`.
OMX_S32 svx_mp4handler_update_stream_info(const svx_mp4_stream_t* info, OMX_U32 stream);
// The frame's size, -1 once writing has ended, -2 when the volume's
// reserve would be used (writing ends), 0 when the file would pass the
// maximum size (writing ends), -3 on a write failure (writing ends).
OMX_S32 svx_mp4handler_write_frame(const frame_info_t* frame, const OMX_U8* data);
// Completes the file unless cancelled or a write failed; 0, or -1.
OMX_S32 svx_mp4handler_finish(OMX_U32 cancelled);
OMX_U32 svx_mp4handler_getrecordsize();
