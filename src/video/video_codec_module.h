// The video codec modules: the chip's video hardware behind the codec
// module tables (codec_module.h): the stand-alone post-processor here,
// reached by the post-processing library and the display components.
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
