// The codec shims of the streaming player: MPEG-4 video over the motion
// codec layer's video decoder (the frames and the close carried out on the
// "HMEDIA" task), AAC over its audio decoder, PCM over the audio-motion
// output; the YUV entries are not offered.
//
// The display and close requests are posted to "HMEDIA", which calls the
// responses; everything else runs on the caller's task.
//
// Relies on the motion codec layer, the audio manager's "HMEDIA" task, the
// audio-motion output, the LCD driver's video mode, the streaming player's
// frame decode and the chip's millisecond timer.
#pragma once

#include "audio_api.h"
#include "chipkit/ChipKit.h"

constexpr UInt32 HELIX_WATCHDOG_MS = 20000;  // a display this long after the last restarts the time
constexpr UInt32 HELIX_AAC_FRAME_BYTES = 4096;

extern UInt32 uiStartTime;
extern UInt32 uiEndTime;
extern MMHANDLE hPCMAudio;  // 0 while closed
extern UInt32 Init_bufsize;
extern UInt32 Init_channels;
extern UInt32 Init_sameplerate;
typedef void (*PCM_FILL_CB_t)(UInt8* buffer, UInt32 length);
extern PCM_FILL_CB_t Init_FillCBfp;

// Opens the motion video decoder for a {a, b, c} = {codec type, width,
// height} stream shown 240 x 180 at the panel's origin; the decoder's
// options get a and b as their first two values and a display size of
// 240 x 180 where none is set. The open's result.
UInt32 MPEG4_Video_Init(UInt32 a, UInt32 b, UInt32 c);
// Posts a copy of the frame to "HMEDIA" (at most 65535 bytes; a longer one
// is refused with a trace).
void MPEG4_Video_Display(const UInt8* data, UInt32 length);
void MPEG4_Video_Display_Resp(void* data, UInt32 length);
void MPEG4_Video_Close();
void MPEG4_Video_Close_Resp();

UInt32 YUV_Video_Init();
void YUV_Video_Display();
void YUV_Video_Close();

UInt32 AAC_Audio_Init(const UInt8* cfg, UInt32 cfgLength);
UInt32 AAC_Audio_Decode(const UInt8* data, UInt8* out, UInt32 size);
UInt32 AAC_Audio_Close();

UInt32 PCM_Audio_Init(UInt32 bufsize, UInt32 channels, UInt32 samplerate, UInt32 bits,
                      PCM_FILL_CB_t fill);
// Opens and starts the output with the kept values; 0 when it cannot be
// opened, else 1 (also when it is open already).
UInt32 PCM_Audio_Resume();
void PCM_Audio_Pause();
void PCM_Audio_Close();
