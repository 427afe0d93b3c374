// The MP3 handler: reads MPEG-1, -2 and 2.5 audio of layers I to III from
// a file or a memory file (ID3v2 tags skipped and read, ID3v1 and Lyrics3
// v2 at the end, Xing, Info and VBRI headers, duration, seeking by the
// Xing table, the VBRI table or by proportion, one frame at a time), and
// writes recorded MP3 frames to a file. One source and one recording at a
// time: all state is file-scope.
//
// Relies on the handler interface (svx_handler.h).
#pragma once

#include "OMX_FileProperty.h"
#include "svx_handler.h"

OMX_S32 svx_mp3handler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table);
OMX_S32 svx_mp3handler_getframe(frame_info_t* frame);
OMX_S32 svx_mp3handler_seek(OMX_U32 time_ms);
OMX_S32 svx_mp3handler_getprevkeyframe();
OMX_S32 svx_mp3handler_getinfo(const char* locator, OMX_FM_MP3_PROPS* props, OMX_U32* flags);
OMX_S32 svx_mp3handler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
void svx_mp3handler_getID3info(OMX_FM_MP3_ID3_t* id3);
OMX_S32 svx_mp3handler_close();

OMX_S32 svx_mp3handler_create(svx_record_request_t* request);
OMX_S32 svx_mp3handler_update_stream_info();
OMX_S32 svx_mp3handler_write_frame(const frame_info_t* frame);
OMX_S32 svx_mp3handler_finish();
OMX_U32 svx_mp3handler_getrecordsize();

// The ID3v1 genre names, 0 "Blues" to 125 "Dance Hall".
constexpr OMX_U32 SVX_ID3_GENRES = 126;
extern const char* const svx_id3_genres[SVX_ID3_GENRES];
