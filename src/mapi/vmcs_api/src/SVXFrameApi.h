// The frame API (SP_ functions): the framework's decoders and outputs used
// one frame at a time by a player that does its own networking,
// demultiplexing and timing (the streaming player engine). A video decoder
// whose pictures go straight to a display component, an audio decoder that
// returns PCM (or passes AMR through), and an audio renderer that plays PCM
// or AMR frames. Each SP_ function traces its arguments and runs the
// adaptation function of the same name with the prefix SVXSP, whose
// OpenMAX result it converts to SP_ERROR_T.
//
// Every call runs on the caller's thread and waits without limit for the
// component's answer; nothing is queued. One video decoder, one audio
// decoder and one audio renderer exist at a time, each in a static record;
// the API is meant for one caller thread at a time.
//
// Sizes: a coded video frame holds at most SP_VIDEO_INPUT_BYTES; a coded
// audio frame with its pending codec header (and the header's extra-data
// record) at most SP_AUDIO_DEC_INPUT_BYTES; a rendered frame at most
// SP_AUDIO_RENDER_INPUT_BYTES. A larger frame is refused (bad parameter)
// and nothing is sent. The output area of SP_AudioDecode_Frame must hold
// SP_AUDIO_DEC_OUTPUT_BYTES, the most one frame decodes to.
//
// Relies on the OpenMAX core and OS layer and the video decoder, display,
// audio decoder and audio renderer components.
#pragma once

#include <cstdint>

#include "OMX_Core.h"

typedef uint8_t SP_ERROR_T;
enum : SP_ERROR_T {
  SP_ERROR_NONE = 0,
  SP_ERROR_FAIL = 1,
  SP_ERROR_INVALID_PARAM = 2,
  SP_ERROR_VIDEO_DECODE_FAIL = 3,
  SP_ERROR_VIDEO_DECODE_INVALID_STREAM = 4,
  SP_ERROR_VIDEO_DECODE_NO_FRAME = 5,
};

typedef uint8_t SP_VIDEO_TYPE_T;
enum : SP_VIDEO_TYPE_T { SP_VIDEO_H263 = 0, SP_VIDEO_MPEG4 = 1, SP_VIDEO_H264 = 2 };

struct SP_VIDEO_PARAM_T {
  SP_VIDEO_TYPE_T codec_type;
  uint32_t width;
  uint32_t height;
};

typedef uint8_t SP_ROTATE_TYPE_T;
enum : SP_ROTATE_TYPE_T {
  SP_ROTATETYPE_0 = 0,
  SP_ROTATETYPE_90 = 1,
  SP_ROTATETYPE_180 = 2,
  SP_ROTATETYPE_270 = 3,
};

struct SP_DISP_PARAM_T {
  uint32_t start_x;
  uint32_t start_y;
  uint32_t width;
  uint32_t height;
  uint32_t layer;
  SP_ROTATE_TYPE_T rotate_type;
};

typedef uint8_t SP_AUDIO_DECODER_TYPE_T;
enum : SP_AUDIO_DECODER_TYPE_T {
  AUDIODECODERTYPE_MP3 = 1,
  AUDIODECODERTYPE_AAC = 2,
  AUDIODECODERTYPE_AMR_NB = 3,
  AUDIODECODERTYPE_AMR_WB = 4,
};

struct SP_AUDIO_DECODER_PARAM_T {
  uint32_t samplingrate;
  uint32_t channels;
};

typedef uint8_t SP_AUDIO_RENDER_TYPE_T;
enum : SP_AUDIO_RENDER_TYPE_T {
  AUDIORENDERTYPE_AMR_NB = 1,
  AUDIORENDERTYPE_AMR_WB = 2,
  AUDIORENDERTYPE_PCM = 3,
};

struct SP_AUDIO_RENDER_PARAM_T {
  uint32_t samplingrate;
  uint32_t channels;
  uint32_t bitrate;
};

constexpr uint32_t SP_VIDEO_INPUT_BYTES = 66560;
constexpr uint32_t SP_AUDIO_DEC_INPUT_BYTES = 4096;
constexpr uint32_t SP_AUDIO_DEC_OUTPUT_BYTES = 16384;
constexpr uint32_t SP_AUDIO_RENDER_INPUT_BYTES = 16384;
// Consecutive empty or corrupt pictures that make an invalid stream.
constexpr uint32_t SP_VIDEO_BAD_FRAME_THRESHOLD = 3;

// ---- The API ----------------------------------------------------------------------------------
// Null video parameters: SP_ERROR_INVALID_PARAM. Null display parameters:
// no display region until SP_VideoDecode_Display_Config.
SP_ERROR_T SP_VideoDecode_Open(const SP_VIDEO_PARAM_T* video_param,
                               const SP_DISP_PARAM_T* disp_param);
// Decodes one coded frame; the picture stays in the memory the decoder
// and the display share. *consumed: the bytes of `data` the decoder took.
SP_ERROR_T SP_VideoDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed);
// Copies at most `length` bytes of the last picture.
SP_ERROR_T SP_VideoDecode_GetLastFrame(uint8_t* dest, uint32_t length);
SP_ERROR_T SP_VideoDecode_Display_Config(const SP_DISP_PARAM_T* disp_param);
// Shows `data` (a picture of the decoder's output layout), or with null
// data the last decoded picture. Without a display region: nothing shown.
SP_ERROR_T SP_VideoDecode_Display_Latest_Frame(const uint8_t* data, uint32_t length);
SP_ERROR_T SP_VideoDecode_Close();

// A non-empty codec header is sent in front of the next frame.
SP_ERROR_T SP_AudioDecode_Open(SP_AUDIO_DECODER_TYPE_T type, const uint8_t* header,
                               uint32_t length);
SP_ERROR_T SP_AudioDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed,
                                uint8_t* output, uint32_t* outputLength);
SP_ERROR_T SP_AudioDecode_Get_Params(SP_AUDIO_DECODER_PARAM_T* param);
SP_ERROR_T SP_AudioDecode_Close();

SP_ERROR_T SP_AudioRender_Open(SP_AUDIO_RENDER_TYPE_T type, const SP_AUDIO_RENDER_PARAM_T* param);
// Plays one frame; the end-of-stream flag is only traced.
SP_ERROR_T SP_AudioRender_Frame(const uint8_t* data, uint32_t length, uint8_t eos);
// Pause tears the renderer down and keeps its parameters; resume builds it
// again from them; close forgets them.
SP_ERROR_T SP_AudioRender_Pause();
SP_ERROR_T SP_AudioRender_Resume();
SP_ERROR_T SP_AudioRender_Close();
SP_ERROR_T SP_AudioRender_Timestamp(uint32_t* ms);

// ---- The adaptation functions -----------------------------------------------------------------
SP_ERROR_T SPConvertErrorCode(OMX_ERRORTYPE inErrType);

OMX_ERRORTYPE SVXSP_VideoDecode_Open(const SP_VIDEO_PARAM_T* video_param,
                                     const SP_DISP_PARAM_T* disp_param);
OMX_ERRORTYPE SVXSP_VideoDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed);
OMX_ERRORTYPE SVXSP_VideoDecode_GetLastFrame(uint8_t* dest, uint32_t length);
OMX_ERRORTYPE SVXSP_VideoDecode_Display_Config(const SP_DISP_PARAM_T* disp_param);
OMX_ERRORTYPE SVXSP_VideoDecode_Display_Latest_Frame(const uint8_t* data, uint32_t length);
OMX_ERRORTYPE SVXSP_VideoDecode_Close();
// The display region: transform from rotate_type, destination rectangle
// and layer of the parameters, and the source rectangle when given.
OMX_ERRORTYPE SVXSP_SetDisplayConfig(OMX_HANDLETYPE display, const OMX_S16* srcRect,
                                     const SP_DISP_PARAM_T* disp_param);

OMX_ERRORTYPE SVXSP_AudioDecode_Open(SP_AUDIO_DECODER_TYPE_T type, const uint8_t* header,
                                     uint32_t length);
OMX_ERRORTYPE SVXSP_AudioDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed,
                                      uint8_t* output, uint32_t* outputLength);
OMX_ERRORTYPE SVXSP_AudioDecode_Get_Params(SP_AUDIO_DECODER_PARAM_T* param);
OMX_ERRORTYPE SVXSP_AudioDecode_Close();

OMX_ERRORTYPE SVXSP_AudioRender_Open(SP_AUDIO_RENDER_TYPE_T type,
                                     const SP_AUDIO_RENDER_PARAM_T* param);
OMX_ERRORTYPE SVXSP_AudioRender_Frame(const uint8_t* data, uint32_t length, uint8_t eos);
OMX_ERRORTYPE SVXSP_AudioRender_Pause();
OMX_ERRORTYPE SVXSP_AudioRender_Resume();
OMX_ERRORTYPE SVXSP_AudioRender_Close();
OMX_ERRORTYPE SVXSP_AudioRender_Timestamp(uint32_t* ms);
