// The RealMedia handler (svx_realhandler.h).
#include "svx_realhandler.h"

#include "chipkit/KitSerial.h"

OMX_S32 svx_realhandler_selectplay(const char*, OMX_U32* stream_count, stream_info_t***) {
  if (stream_count != nullptr) *stream_count = 0;
  return -1;
}
OMX_S32 svx_realhandler_getframe(frame_info_t*) { return -1; }
OMX_S32 svx_realhandler_seek(OMX_U32) { return -1; }
OMX_S32 svx_realhandler_getprevkeyframe() { return -1; }
void svx_realhandler_getinfo() {}
void svx_realhandler_close() {}

OMX_S32 svx_realhandler_getcontentsupportinfo(OMX_U32* flags,
                                              SVX_MP_AUDIO_CONTENT_SUPPORT_INFO* audio,
                                              SVX_MP_VIDEO_CONTENT_SUPPORT_INFO* video) {
  if (flags == nullptr || audio == nullptr || video == nullptr) {
    SERIAL_TraceOutput("svx_realhandler_getcontentsupportinfo invalid parameter\r\n");
    return -1;
  }
  *flags = SVX_MP_CONTENT_FILE_PARSING_ERROR;
  *audio = {};
  *video = {};
  return 0;
}
