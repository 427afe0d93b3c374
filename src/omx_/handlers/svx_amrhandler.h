// The AMR handler: reads and writes AMR-NB and AMR-WB storage files (a
// magic line, then frames that each begin with a table-of-contents byte;
// every frame stands for 20 ms). One source and one recording at a time.
//
// Relies on the handler interface (svx_handler.h).
#pragma once

#include "svx_handler.h"

struct svx_amr_info_t {
  OMX_U32 duration;  // ms
  OMX_U32 flags;     // content-support flags
};

// Frame length from a table-of-contents byte, 0 when invalid (AMR-NB:
// a clear quality bit counts as invalid too).
OMX_U32 AMR_getframelength(OMX_U8 toc);
OMX_U32 AMRWB_getframelength(OMX_U8 toc);

OMX_S32 svx_amrhandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table);
OMX_S32 svx_amrhandler_getframe(frame_info_t* frame);
OMX_S32 svx_amrhandler_seek(OMX_U32 time_ms);
OMX_S32 svx_amrhandler_getprevkeyframe();
OMX_S32 svx_amrhandler_getinfo(svx_amr_info_t* info);
OMX_S32 svx_amrhandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
OMX_S32 svx_amrhandler_close();

OMX_S32 svx_amrhandler_create(svx_record_request_t* request);
OMX_S32 svx_amrhandler_update_stream_info();
OMX_S32 svx_amrhandler_write_frame(const frame_info_t* frame);
OMX_S32 svx_amrhandler_finish();
OMX_U32 svx_amrhandler_getrecordsize();
