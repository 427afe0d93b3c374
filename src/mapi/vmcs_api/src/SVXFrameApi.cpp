// The frame API's entry points (SVXFrameApi.h): each traces its arguments,
// runs its adaptation function and converts the OpenMAX result; and the
// conversion itself.
//
// Relies on the frame API's adaptation functions and the OS layer's trace.
#include "SVXFrameApi.h"

#include <cstdint>

#include "OMX_OSAL.h"

namespace {

unsigned Addr(const void* p) { return (unsigned)(uintptr_t)p; }

void Trace(const char* text) { OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n %s() \r\n", text); }

}  // namespace

SP_ERROR_T SPConvertErrorCode(OMX_ERRORTYPE inErrType) {
  if (inErrType != OMX_ErrorNone)
    OMX_OSAL_Trace(OMX_TRACE_ERROR, "\r\n SPConvertErrorCode()-ERROR : inErrType=%d \r\n",
                   (int)inErrType);
  switch (static_cast<OMX_U32>(inErrType)) {
    case OMX_ErrorNone:
      return SP_ERROR_NONE;
    case OMX_ErrorMbErrorsInFrame:
      return SP_ERROR_VIDEO_DECODE_FAIL;
    case OMX_ErrorInvalidVideoBitstream:
      return SP_ERROR_VIDEO_DECODE_INVALID_STREAM;
    case OMX_ErrorNoFrameAvailable:
      return SP_ERROR_VIDEO_DECODE_NO_FRAME;
    default:
      return SP_ERROR_FAIL;
  }
}

SP_ERROR_T SP_VideoDecode_Open(const SP_VIDEO_PARAM_T* video_param,
                               const SP_DISP_PARAM_T* disp_param) {
  if (video_param == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n SP_VideoDecode_Open() faild. video_param=0x%X, disp_param=0x%X\r\n",
                   Addr(video_param), Addr(disp_param));
    return SP_ERROR_INVALID_PARAM;
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n SP_VideoDecode_Open() codec %d, %u x %u, display 0x%X\r\n",
                 (int)video_param->codec_type, (unsigned)video_param->width,
                 (unsigned)video_param->height, Addr(disp_param));
  return SPConvertErrorCode(SVXSP_VideoDecode_Open(video_param, disp_param));
}

SP_ERROR_T SP_VideoDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SP_VideoDecode_Frame() data=0x%X, length=%u\r\n",
                 Addr(data), (unsigned)length);
  return SPConvertErrorCode(SVXSP_VideoDecode_Frame(data, length, consumed));
}

SP_ERROR_T SP_VideoDecode_GetLastFrame(uint8_t* dest, uint32_t length) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SP_VideoDecode_GetLastFrame() dest=0x%X, length=%u\r\n",
                 Addr(dest), (unsigned)length);
  return SPConvertErrorCode(SVXSP_VideoDecode_GetLastFrame(dest, length));
}

SP_ERROR_T SP_VideoDecode_Display_Config(const SP_DISP_PARAM_T* disp_param) {
  if (disp_param == nullptr) {
    OMX_OSAL_Trace(OMX_TRACE_ERROR,
                   "\r\n SP_VideoDecode_Display_Config() faild. disp_param=0x%X\r\n",
                   Addr(disp_param));
    return SP_ERROR_INVALID_PARAM;
  }
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n SP_VideoDecode_Display_Config() (%u, %u) %u x %u layer %u rotate %d\r\n",
                 (unsigned)disp_param->start_x, (unsigned)disp_param->start_y,
                 (unsigned)disp_param->width, (unsigned)disp_param->height,
                 (unsigned)disp_param->layer, (int)disp_param->rotate_type);
  return SPConvertErrorCode(SVXSP_VideoDecode_Display_Config(disp_param));
}

SP_ERROR_T SP_VideoDecode_Display_Latest_Frame(const uint8_t* data, uint32_t length) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n SP_VideoDecode_Display_Latest_Frame() data=0x%X, length=%u\r\n", Addr(data),
                 (unsigned)length);
  return SPConvertErrorCode(SVXSP_VideoDecode_Display_Latest_Frame(data, length));
}

SP_ERROR_T SP_VideoDecode_Close() {
  Trace("SP_VideoDecode_Close");
  return SPConvertErrorCode(SVXSP_VideoDecode_Close());
}

SP_ERROR_T SP_AudioDecode_Open(SP_AUDIO_DECODER_TYPE_T type, const uint8_t* header,
                               uint32_t length) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n SP_AudioDecode_Open() type=%d, header=0x%X, length=%u\r\n", (int)type,
                 Addr(header), (unsigned)length);
  return SPConvertErrorCode(SVXSP_AudioDecode_Open(type, header, length));
}

SP_ERROR_T SP_AudioDecode_Frame(const uint8_t* data, uint32_t length, uint32_t* consumed,
                                uint8_t* output, uint32_t* outputLength) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL,
                 "\r\n SP_AudioDecode_Frame() data=0x%X, length=%u, output=0x%X\r\n", Addr(data),
                 (unsigned)length, Addr(output));
  return SPConvertErrorCode(SVXSP_AudioDecode_Frame(data, length, consumed, output, outputLength));
}

SP_ERROR_T SP_AudioDecode_Get_Params(SP_AUDIO_DECODER_PARAM_T* param) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SP_AudioDecode_Get_Params() param=0x%X\r\n", Addr(param));
  return SPConvertErrorCode(SVXSP_AudioDecode_Get_Params(param));
}

SP_ERROR_T SP_AudioDecode_Close() {
  Trace("SP_AudioDecode_Close");
  return SPConvertErrorCode(SVXSP_AudioDecode_Close());
}

SP_ERROR_T SP_AudioRender_Open(SP_AUDIO_RENDER_TYPE_T type, const SP_AUDIO_RENDER_PARAM_T* param) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SP_AudioRender_Open() type=%d, param=0x%X\r\n", (int)type,
                 Addr(param));
  return SPConvertErrorCode(SVXSP_AudioRender_Open(type, param));
}

SP_ERROR_T SP_AudioRender_Frame(const uint8_t* data, uint32_t length, uint8_t eos) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SP_AudioRender_Frame() data=0x%X, length=%u, eos=%d\r\n",
                 Addr(data), (unsigned)length, (int)eos);
  return SPConvertErrorCode(SVXSP_AudioRender_Frame(data, length, eos));
}

SP_ERROR_T SP_AudioRender_Pause() {
  Trace("SP_AudioRender_Pause");
  return SPConvertErrorCode(SVXSP_AudioRender_Pause());
}

SP_ERROR_T SP_AudioRender_Resume() {
  Trace("SP_AudioRender_Resume");
  return SPConvertErrorCode(SVXSP_AudioRender_Resume());
}

SP_ERROR_T SP_AudioRender_Close() {
  Trace("SP_AudioRender_Close");
  return SPConvertErrorCode(SVXSP_AudioRender_Close());
}

SP_ERROR_T SP_AudioRender_Timestamp(uint32_t* ms) {
  OMX_OSAL_Trace(OMX_TRACE_GENERAL, "\r\n SP_AudioRender_Timestamp() ms=0x%X\r\n", Addr(ms));
  return SPConvertErrorCode(SVXSP_AudioRender_Timestamp(ms));
}
