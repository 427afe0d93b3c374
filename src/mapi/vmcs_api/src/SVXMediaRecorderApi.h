// The media API for recording: the C functions (SVX_MR_) through which the
// platform's media layer runs the camera viewfinder, still captures, video
// and sound recordings. One client record and one recorder adaptation
// object exist at a time; the caller's text and numeric choices become the
// recorder's encoding record, OpenMAX errors become VC_ERR_T codes and the
// recorder's events MR_CBMSG_t messages for the caller's callback.
//
// Asynchronous functions return the result of posting; their outcome comes
// through the callback. Synchronous ones wait (without limit) for the
// recorder's answer; only one caller may wait at a time, and a callback,
// which runs on the recorder's task "MRecorder", must not make one.
//
// Relies on the recorder adaptation and the OS layer.
#pragma once

#include <cstdint>

#include "SVXMediaPlayerApi.h"
#include "SVXRecorder.h"

typedef uint32_t MRHANDLE;

typedef uint8_t MR_CBMSG_t;
enum : MR_CBMSG_t {
  MR_CBMSG_START = 0,
  MR_CBMSG_PAUSE = 1,
  MR_CBMSG_RESUME = 2,
  MR_CBMSG_STOP = 3,
  MR_CBMSG_FINISH = 4,
  MR_CBMSG_LOOP = 5,    // never sent
  MR_CBMSG_UPDATE = 6,  // never sent
  MR_CBMSG_TIME_ELAPSED = 7,
  MR_CBMSG_ERROR = 8,
  MR_CBMSG_READY = 9,
  MR_CBMSG_CAPTURE_DONE = 10,
  MR_CBMSG_MULTI_CAPTURE_DONE = 11,
  MR_CBMSG_PAUSE_RECORD = 12,
  MR_CBMSG_TOTAL = 13,
};

typedef uint8_t MR_STATUS_ID;
enum : MR_STATUS_ID {
  MR_STATUS_STATE = 0,
  MR_STATUS_SUBSTATE = 1,
  MR_STATUS_SUSPENDED = 2,
  MR_STATUS_ELAPSED = 3,
  MR_STATUS_DURATION = 4,
  MR_STATUS_PAUSED = 5,
  MR_STATUS_MODE = 6,
  MR_STATUS_ERROR = 7,
};

typedef void (*MediaRecorderCallback)(MRHANDLE handle, MR_CBMSG_t msg, uint32_t param1,
                                      uint32_t param2);

// A still capture: the recorder's record under the callers' name.
typedef SVXRecorderCaptureParams_t MR_CAPTURE_PARAMETERS_t;

typedef uint8_t MR_FILE_PROPERTY_CATAGORY_T;
enum : MR_FILE_PROPERTY_CATAGORY_T {
  MR_EXIF_INFO_IMAGEWIDTH = 0,
  MR_EXIF_INFO_IMAGEHEIGHT = 1,
  MR_EXIF_INFO_DATETIME = 2,
  MR_EXIF_INFO_XRESOLUTION = 3,
  MR_EXIF_INFO_YRESOLUTION = 4,
  MR_EXIF_INFO_RESOLUTIONUNIT = 5,
  MR_EXIF_INFO_YCBCRPOSITIONNING = 6,
  MR_EXIF_INFO_EXIFIFDPOINTER = 7,
  MR_EXIF_INFO_EXIFVERSION = 8,
  MR_EXIF_INFO_COMPONENTSCOFIG = 9,
  MR_EXIF_INFO_FLASHPIXVERSION = 10,
  MR_EXIF_INFO_COLORSPACE = 11,
  MR_EXIF_INFO_PIXELXDIMENSION = 12,
  MR_EXIF_INFO_PIXELYDIMENSION = 13,
  MR_EXIF_INFO_MAKE = 14,
  MR_EXIF_INFO_MODEL = 15,
};

typedef uint8_t MR_ENCODE_PARAM_TYPE_T;
enum : MR_ENCODE_PARAM_TYPE_T {
  MR_ENCODE_PARAM_TYPE_INTRA_PERIOD = 0,
  MR_ENCODE_PARAM_TYPE_RATECONTROL = 1,
  MR_ENCODE_PARAM_TYPE_TOTAL = 2,
};

typedef uint8_t MR_ENCODE_RATECONTROL_TYPE_T;
enum : MR_ENCODE_RATECONTROL_TYPE_T {
  MR_ENCODE_RATECONTROL_TYPE_NONE = 0,
  MR_ENCODE_RATECONTROL_TYPE_MP3_CBR = 1,
  MR_ENCODE_RATECONTROL_TYPE_MP3_VBR = 2,
  MR_ENCODE_RATECONTROL_TYPE_TOTAL = 3,
};

typedef uint8_t MR_COMP_PATH_TYPE_T;
enum : MR_COMP_PATH_TYPE_T {
  MR_COMP_PATH_TYPE_VIEWFINDER = 0,
  MR_COMP_PATH_TYPE_CAPTURE = 1,
  MR_COMP_PATH_TYPE_TOTAL = 2,
};

typedef uint8_t MR_COLOR_FORMAT_TYPE_T;
enum : MR_COLOR_FORMAT_TYPE_T {
  MR_COLOR_FORMAT_TYPE_RGB565 = 0,
  MR_COLOR_FORMAT_TYPE_YUV422_INTERLEAVED = 1,
  MR_COLOR_FORMAT_TYPE_YUV420_PLANAR = 2,
  MR_COLOR_FORMAT_TYPE_YUV420_SEMIPLANAR = 3,
  MR_COLOR_FORMAT_TYPE_TOTAL = 4,
};

typedef uint16_t MR_SOURCE_TYPE_T;
enum : MR_SOURCE_TYPE_T {
  MR_SOURCE_TYPE_AUDIO_BEGIN = 256,
  MR_SOURCE_TYPE_AUDIO_MIC = 256,
  MR_SOURCE_TYPE_AUDIO_FM_I2S = 257,
  MR_SOURCE_TYPE_AUDIO_END = 257,
};

typedef uint8_t MR_ERROR_HANDLING_TYPE_T;
enum : MR_ERROR_HANDLING_TYPE_T {
  MR_ERROR_HANDLING_TYPE_AUTO_STOP = 0,
  MR_ERROR_HANDLING_TYPE_ASSERT = 1,
};

typedef void (*MR_VIDEO_PROCESSING_CALLBACK_T)(uint32_t user, VC_ERR_T error, uint8_t* data,
                                               uint32_t length, uint32_t value);
// A video-processing registration: the recorder's record under the
// callers' name.
typedef SVXRecorderVPParams_t MR_VIDEO_PROCESSING_PARAMETERS_t;

// The audio formats of SVX_MR_RecordAudio.
enum : uint32_t {
  MR_AUDIO_FORMAT_AMR_NB = 10,  // rate index 0 to 7
  MR_AUDIO_FORMAT_AMR_WB = 11,  // rate index 0 to 8
  MR_AUDIO_FORMAT_PCM = 16,     // bit rate as given
  MR_AUDIO_FORMAT_MP3 = 80,     // bit rate as given
  MR_AUDIO_FORMAT_AAC = 82,     // 48000 bit/s
};

// The one client record (null while the API is not created).
struct MRClientDataStruct_t {
  MRHANDLE hClient;
  SVXRecorder_t* hRecorder;
  uint8_t bCreated;
  MediaRecorderCallback pfnCallback;
  OMX_HANDLETYPE hSyncEvent;
  uint32_t nSyncResult;
  uint32_t bSyncWaiting;  // a synchronous call waits for the recorder's answer
  SVXRecorderEncoding_t sEncoding;
  MR_VIDEO_PROCESSING_CALLBACK_T pfnVPCallback;
  uint32_t nVPUser;
};

VC_ERR_T MRConvertErrorCode(OMX_ERRORTYPE omxError);
MR_CBMSG_t MRConvertSVXMsg(OMX_U32 recorderEvent);

VC_ERR_T SVX_MR_Create(MRHANDLE handle);
VC_ERR_T SVX_MR_Destroy();
VC_ERR_T SVX_MR_SetRegion(uint32_t display, uint32_t srcX, uint32_t srcY, uint32_t srcW,
                          uint32_t srcH, uint32_t dstX, uint32_t dstY, uint32_t dstW, uint32_t dstH,
                          uint32_t pixelX, uint32_t pixelY, uint32_t mode, uint32_t transform,
                          uint32_t layer);
VC_ERR_T SVX_MR_SetRes(uint32_t width, uint32_t height);
VC_ERR_T SVX_MR_SetCamRes(uint32_t width, uint32_t height);
VC_ERR_T SVX_MR_SetViewFinderRes(uint32_t width, uint32_t height);
VC_ERR_T SVX_MR_SetCaptureRes(uint32_t width, uint32_t height);
VC_ERR_T SVX_MR_CamTransform(uint32_t transform);
VC_ERR_T SVX_MR_Start(const char* path, MediaRecorderCallback callback);
VC_ERR_T SVX_MR_StartEx(const char* path, const char* handler, uint32_t maxFileSize,
                        const char* videoCoding, uint32_t videoBitRate, const char* audioCoding,
                        uint32_t audioBitRate, uint32_t frameRate, MediaRecorderCallback callback);
VC_ERR_T SVX_MR_RecordAudio(const char* path, uint32_t format, uint32_t rate,
                            MediaRecorderCallback callback);
VC_ERR_T SVX_MR_ViewFinder(MediaRecorderCallback callback);
VC_ERR_T SVX_MR_Capture(const MR_CAPTURE_PARAMETERS_t* params, MediaRecorderCallback callback);
VC_ERR_T SVX_MR_Multi_Capture(const MR_CAPTURE_PARAMETERS_t* params,
                              MediaRecorderCallback callback);
VC_ERR_T SVX_MR_Pause();
VC_ERR_T SVX_MR_Resume();
VC_ERR_T SVX_MR_PauseRecord();
VC_ERR_T SVX_MR_Cancel();
VC_ERR_T SVX_MR_Suspend();
VC_ERR_T SVX_MR_Restore();
VC_ERR_T SVX_MR_Stop();
VC_ERR_T SVX_MR_SetCaptureImageFileProperty(MR_FILE_PROPERTY_CATAGORY_T category, const char* text);
uint32_t SVX_MR_GetRecordSize();
VC_ERR_T SVX_MR_SetLastPreviewBuffer(uint8_t* buffer, uint32_t size);
VC_ERR_T SVX_MR_SetScreenManagerCallback(void* callback);
VC_ERR_T SVX_MR_SetEncParam(MR_ENCODE_PARAM_TYPE_T type, uint32_t value);
VC_ERR_T SVX_MR_RegisterVPCallback(const MR_VIDEO_PROCESSING_PARAMETERS_t* params,
                                   MR_VIDEO_PROCESSING_CALLBACK_T callback, uint32_t user);
VC_ERR_T SVX_MR_SetColorFormat(MR_COMP_PATH_TYPE_T path, MR_COLOR_FORMAT_TYPE_T format);
VC_ERR_T SVX_MR_SetErrorHandlingType(MR_ERROR_HANDLING_TYPE_T type);
VC_ERR_T SVX_MR_SetSourceType(MR_SOURCE_TYPE_T type);

// The recorder's callbacks (on its task).
void MRRecorderCallback(void* record, OMX_U32 event, OMX_U32 param1, OMX_U32 param2);
void MRRecorderVPCallback(void* record, OMX_ERRORTYPE error, OMX_U8* data, uint32_t length,
                          uint32_t value);

// The audio path's recorder: registering (1) applies the stored channel and
// volume to it; a second registration, or unregistering (0) another one, is
// VC_ERR_BAD_PARAMS. SVX_AP_SetVol sends the volume to a registered recorder.
VC_ERR_T SVX_AP_SetRecorder(uint32_t reg, SVXRecorder_t* recorder);
