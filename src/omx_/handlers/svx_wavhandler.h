// The WAV handler: reads RIFF/WAVE files of linear PCM (8 or 16 bits, one
// or two channels; 8-bit samples are widened to 16 bits) or IMA ADPCM,
// 20 ms of PCM or one ADPCM block a frame, and writes 16-bit PCM as a WAV
// file or raw ".pcm" samples. One source and one recording at a time.
//
// Relies on the handler interface (svx_handler.h).
#pragma once

#include "OMX_Audio.h"
#include "svx_handler.h"

constexpr OMX_U32 SVX_WAV_HEADER_BYTES = 44;
constexpr OMX_U32 SVX_WAV_BUFFER_BYTES = 8192;

struct svx_wav_info_t {
  OMX_U32 duration;  // ms
  OMX_U32 flags;     // content-support flags
};

OMX_S32 svx_wavhandler_selectplay(const char* locator, OMX_U32* stream_count,
                                  stream_info_t*** stream_table);
OMX_S32 svx_wavhandler_getframe(frame_info_t* frame);
OMX_S32 svx_wavhandler_seek(OMX_U32 time_ms);
OMX_S32 svx_wavhandler_getprevkeyframe();
OMX_S32 svx_wavhandler_getinfo(svx_wav_info_t* info);
OMX_S32 svx_wavhandler_getcontentsupportinfo(OMX_U32* flags,
                                             SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                             SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video);
OMX_S32 svx_wavhandler_close();
// The bytes before the samples of the open file.
OMX_U32 svx_wavhandler_header_bytes();

// `format` gives the channels and the rate of the 16-bit samples.
OMX_S32 svx_wavhandler_create(svx_record_request_t* request,
                              const OMX_AUDIO_PARAM_PCMMODETYPE* format);
OMX_S32 svx_wavhandler_update_stream_info();
OMX_S32 svx_wavhandler_write_frame(const frame_info_t* frame);
OMX_S32 svx_wavhandler_finish(OMX_U32 cancelled);
OMX_U32 svx_wavhandler_getrecordsize();
