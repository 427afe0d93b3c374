// The AAC handler: reads AAC-LC elementary streams in ADTS framing (each
// frame behind its own header; seekable by proportion) or ADIF framing
// (one header, then raw data blocks that the AAC parser module cuts; not
// seekable) from a file or a memory file, and writes recorded AAC frames
// to a file. One source and one recording at a time: all state is
// file-scope (the reader and the writer each have their own stream).
//
// Relies on the handler interface (svx_handler.h) and the AAC parser
// module.
#pragma once

#include "svx_handler.h"

constexpr OMX_U32 SVX_AAC_FRAME_BYTES = 1536;
constexpr OMX_U32 SVX_AAC_FORMAT_ADTS = 1;
constexpr OMX_U32 SVX_AAC_FORMAT_ADIF = 2;
constexpr OMX_U32 SVX_AAC_PROPERTY_SEEKABLE = 0x1;

struct svx_aac_info_t {
  OMX_U32 duration;        // ms
  OMX_U32 property_flags;  // SVX_AAC_PROPERTY_SEEKABLE for ADTS
  OMX_U32 flags;           // content-support flags
};

OMX_S32 svx_aachandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table);
OMX_S32 svx_aachandler_getframe(frame_info_t* frame);
OMX_S32 svx_aachandler_seek(OMX_U32 time_ms);
OMX_S32 svx_aachandler_getprevkeyframe();
OMX_S32 svx_aachandler_getinfo(svx_aac_info_t* info);
OMX_S32 svx_aachandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
OMX_S32 svx_aachandler_close();
// The framing of the open source (SVX_AAC_FORMAT_ADTS or _ADIF), 0 when
// none is open.
OMX_U32 svx_aachandler_format();

OMX_S32 svx_aachandler_create(svx_record_request_t* request);
OMX_S32 svx_aachandler_update_stream_info();
OMX_S32 svx_aachandler_write_frame(const frame_info_t* frame);
OMX_S32 svx_aachandler_finish();
OMX_U32 svx_aachandler_getrecordsize();
