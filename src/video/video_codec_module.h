// The video codec modules: the chip's video hardware behind the codec
// module tables (codec_module.h): the MPEG-4/H.263, H.264 and WMV
// decoders that the video decoder component drives, the MPEG-4/H.263 and
// H.264 encoders of the video encoder component, the RealVideo table that
// refuses, and the stand-alone post-processor reached by the
// post-processing library and the display components.
//
// Every hardware run holds the codec lock "MpgCdc_S", taken and released
// inside one call, so the decoders, encoders and the post-processor of
// different components never drive the hardware at the same time.
//
// Relies on the codec module status, the video codec kit and the media
// framework's OS layer (memory).
#pragma once

#include "codec_module.h"

// The codec lock: created on first use, waited for without limit.
void CODEC_Lock();
void CODEC_Unlock();

// ---- Video decoders ---------------------------------------------------------------------------

// A video decoder's status 6: the input was consumed without a picture.
constexpr codec_status_t VCODEC_NO_PICTURE = 6;

// Decoder property kinds.
constexpr int VDEC_PROP_DEBLOCKING = 5;     // MPEG-4: 1 on, 0 off
constexpr int VDEC_PROP_REORDER = 6;        // H.264: 0 output in decoding order, 1 reordered
constexpr int VDEC_PROP_END_OF_STREAM = 7;  // H.264: 1 fetches also drain the pictures held back
constexpr int VDEC_PROP_SET_USER = 9;       // H.264: keeps a 32-bit value with the instance
constexpr int VDEC_PROP_GET_USER = 8;       // H.264: returns it

// The instance limits and the input buffer of one decoder.
constexpr int VDEC_MAX_MPEG4 = 4;
constexpr int VDEC_MAX_H264 = 4;
constexpr OMX_U32 VDEC_INPUT_BUFFER = 96000;

// A video decoder's table, in slot order. Pictures are YUV 4:2:0
// semi-planar (the Y plane, then the CbCr pairs), width x height x 3 / 2
// bytes in the module's frame store, valid until the instance's next call.
struct video_dec_func_table_t {
  int (*module_open)();
  int (*module_close)();
  const char* (*text_info)();
  void* (*dec_open)(codec_status_t* status);
  int (*dec_close)(void* instance, codec_status_t* status);
  // Decodes from `data`; returns the input bytes consumed (-1 when the
  // input can never fit the decoder's buffer). Status 0 with a picture,
  // VCODEC_NO_PICTURE, CODEC_NO_MEMORY or CODEC_FAILED.
  int (*dec_frame)(void* instance, const OMX_U8* data, OMX_U32 length, OMX_U8** picture,
                   OMX_U32* width, OMX_U32* height, OMX_U32* key_frame, codec_status_t* status);
  int (*property)(void* instance, int kind, int value);
  // The stream's sequence header of `length` bytes; null for the codecs
  // without one.
  int (*dec_header)(void* instance, const OMX_U8* header, OMX_U32 length, OMX_U32* width,
                    OMX_U32* height, codec_status_t* status);
};

// MPEG-4 and H.263 (one table), H.264, WMV (VC-1), RealVideo (refuses).
const video_dec_func_table_t* get_mpeg4_dec_func_table();
const video_dec_func_table_t* get_h263_dec_func_table();
const video_dec_func_table_t* get_vid_dec_func_table();
const video_dec_func_table_t* get_h264_dec_func_table();
const video_dec_func_table_t* get_WMV_dec_func_table();
const video_dec_func_table_t* get_rv_dec_func_table();

// The last WMV sequence header the ASF handler met, in the header record
// layout (a word, the metadata length n, n bytes, height and width); a WMV
// decoder that was given no header of its own starts from it.
void vcodec_set_last_wmv_header(const OMX_U8* record, OMX_U32 length);

// ---- Video encoders ---------------------------------------------------------------------------

constexpr int VENC_MAX_INSTANCES = 8;

// Encoder property kinds; the result is 1 when done, 0 otherwise.
constexpr int VENC_PROP_RESTART_INTRA = 2;  // the next frame is intra
constexpr int VENC_PROP_INPUT_FORMAT =
    6;  // OMX_U32*: 0 planar 4:2:0, 1 semi-planar, 2 YCbYCr, 3 CbYCrY
constexpr int VENC_PROP_BIT_RATE = 7;  // OMX_U32*: the target bit rate
constexpr int VENC_PROP_HEADER = 8;    // venc_header_t*: the stream header, starting the stream

struct venc_header_t {
  OMX_U32 length;
  const OMX_U8* data;  // kept by the instance until it closes
};

// OpenMAX profile and level values the encoders map.
constexpr OMX_U32 VENC_MPEG4_PROFILE_SIMPLE = 0x1;
constexpr OMX_U32 VENC_MPEG4_PROFILE_ADVANCED_SIMPLE = 0x20000;
constexpr OMX_U32 VENC_AVC_PROFILE_BASELINE = 0x1;

// A video encoder's table, in slot order.
struct video_enc_func_table_t {
  int (*module_open)();
  int (*module_close)();
  const char* (*text_info)();
  // An instance, or null with status 2. The output buffer of `out_size`
  // bytes is the module's; its address comes back through `out_buffer`.
  void* (*enc_open)(int width, int height, int bit_rate, int frame_rate, int intra_period,
                    OMX_U32 profile, OMX_U32 level, int limit_qp, OMX_U8** out_buffer,
                    OMX_U32 out_size, codec_status_t* status);
  int (*enc_close)(void* instance, codec_status_t* status);
  // Codes one picture into the output buffer: returns the stream header
  // bytes (if any) plus the frame's bytes, -1 on failure.
  int (*enc_frame)(void* instance, const OMX_U8* picture, OMX_U32* header_bytes, OMX_U32* key_frame,
                   codec_status_t* status);
  int (*property)(void* instance, int kind, void* value);
};

const video_enc_func_table_t* get_mpeg4_enc_func_table();
const video_enc_func_table_t* get_h263_enc_func_table();
const video_enc_func_table_t* get_h264_enc_func_table();

// The codec kit's level codes of an OpenMAX profile and level.
OMX_U32 venc_mpeg4_level_code(OMX_U32 profile, OMX_U32 level);
OMX_U32 venc_h263_level_code(OMX_U32 profile, OMX_U32 level);
OMX_U32 venc_h264_level_code(OMX_U32 profile, OMX_U32 level);

// ---- The post-processor's property kinds and records ------------------------------------------
constexpr int PP_PROP_ACCEPT = 0;     // nothing changes
constexpr int PP_PROP_SIZES = 1;      // PP_SIZES_T
constexpr int PP_PROP_ZOOM = 2;       // PP_ZOOM_T
constexpr int PP_PROP_FORMAT = 3;     // PP_FORMAT_T
constexpr int PP_PROP_PLACEMENT = 4;  // PP_PLACEMENT_T
constexpr int PP_PROP_ADJUST = 7;     // PP_ADJUST_T
constexpr int PP_PROP_ROTATION = 8;   // one byte

// Rotation codes of kinds 3 and 8.
constexpr OMX_U8 PP_ROT_NONE = 0;
constexpr OMX_U8 PP_ROT_90_CW = 1;
constexpr OMX_U8 PP_ROT_90_CCW = 2;
constexpr OMX_U8 PP_ROT_MIRROR = 3;  // left-right
constexpr OMX_U8 PP_ROT_FLIP = 4;    // top-bottom
constexpr OMX_U8 PP_ROT_180 = 5;
constexpr OMX_U8 PP_ROT_KEEP = 0xFF;  // a format record that leaves the rotation

struct PP_SIZES_T {
  OMX_S32 in_width, in_height, out_width, out_height, out_x, out_y;
};
// The geometry: source buffer and the frame used of it, destination
// buffer and the frame placed in it.
struct PP_ZOOM_T {
  OMX_S32 src_buffer_width, src_buffer_height;
  OMX_S32 src_frame_width, src_frame_height;
  OMX_S32 src_x, src_y;
  OMX_S32 dst_buffer_width, dst_buffer_height;
  OMX_S32 dst_frame_width, dst_frame_height;
  OMX_S32 dst_x, dst_y;
};
// Formats in the post-processing library's numbering (6 planar 4:2:0, 7
// semi-planar 4:2:0, 8 interleaved 4:2:2; outputs also 1 RGB565, 3 ARGB32,
// 4 RGB555).
struct PP_FORMAT_T {
  OMX_U32 lead;
  OMX_U8 input;
  OMX_U8 output;
  OMX_U8 rotation;  // PP_ROT_KEEP or a rotation code
};
struct PP_PLACEMENT_T {
  OMX_S32 x, y;
};
struct PP_ADJUST_T {
  OMX_S32 dither_enable, contrast, brightness, saturation;
};

// A video post-processor's table, in slot order.
struct video_pp_func_table_t {
  int (*module_open)();
  int (*module_close)();
  const char* (*text_info)();
  void* (*pp_open)(void* context, codec_status_t* status);
  int (*pp_close)(void* instance, codec_status_t* status);
  // Runs the configured picture from `input` into the output buffer.
  int (*pp_frame)(void* instance, const OMX_U8* input, OMX_U8* output, codec_status_t* status);
  int (*property)(void* instance, int kind, const void* data, codec_status_t* status);
};

const video_pp_func_table_t* get_video_pp_func_table();
