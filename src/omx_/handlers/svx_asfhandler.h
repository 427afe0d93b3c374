// The ASF handler: reads ASF files (WMA or MP3 audio, WMV or MPEG-4 video)
// through the ASF file library. It picks one audio and one video stream,
// hands their decoder headers on (for WMV the library's sequence-header
// record), classifies the WMV profile, reports content support and the
// content-description tags, and reads, seeks and steps back to key
// frames. One source at a time.
//
// Relies on the handler interface (svx_handler.h) and the ASF file library.
#pragma once

#include "OMX_FileProperty.h"
#include "svx_handler.h"

struct svx_asf_props_t {
  OMX_U32 file_size;
  OMX_U32 duration;  // ms, the preroll taken off
  OMX_FM_TAG_t tag;
};

// 0; -10 the file cannot be opened, -30 it is not an ASF file (or memory
// ran out), -50 its file properties cannot be read.
OMX_S32 svx_asfhandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table);
OMX_S32 svx_asfhandler_getframe(frame_info_t* frame);
OMX_S32 svx_asfhandler_seek(OMX_U32 time_ms);
OMX_S32 svx_asfhandler_getprevkeyframe(frame_info_t* frame);
OMX_S32 svx_asfhandler_getinfo(const char* path, svx_asf_props_t* props, OMX_U32* flags);
OMX_S32 svx_asfhandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
OMX_S32 svx_asfhandler_close();

// The tags of the open file.
void svx_asfhandler_getTagInfo(OMX_FM_TAG_t* tag);
// WMV profile from the sequence header's metadata: 256 simple, 257 main,
// 258 advanced.
OMX_U16 svx_asfhandler_wmvprofile(const OMX_U8* metadata, OMX_U32 len);
// UTF-16 to zero-terminated UTF-8 in at most size - 1 bytes; the bytes
// written (terminator not counted).
OMX_U32 UTF16ToUTF8(const OMX_U16* units, OMX_U32 count, OMX_U32 size, char* out);
// Decimal text of 0 to 99999 in `out` of `size` bytes; "" when it does
// not fit.
void utl_itoa(OMX_U32 value, char* out, OMX_U32 size);
