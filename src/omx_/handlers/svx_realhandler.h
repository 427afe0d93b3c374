// The RealMedia handler: this image plays no RealMedia, so it refuses
// every file.
#pragma once

#include "svx_handler.h"

OMX_S32 svx_realhandler_selectplay(const char* locator, OMX_U32* stream_count,
                                   stream_info_t*** stream_table);  // 0 streams, -1
OMX_S32 svx_realhandler_getframe(frame_info_t* frame);              // -1
OMX_S32 svx_realhandler_seek(OMX_U32 time_ms);                      // -1
OMX_S32 svx_realhandler_getprevkeyframe();                          // -1
void svx_realhandler_getinfo();
void svx_realhandler_close();
// Flags 0x4 with zeroed records; -1 when a pointer is missing.
OMX_S32 svx_realhandler_getcontentsupportinfo(OMX_U32* flags,
                                              SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                              SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
