// The GL recorder layer: the single owner of the media API's recorder
// (SVX_MR_) for the camera viewfinder, still captures, camcorder, voice and
// FM-radio recordings. It turns the API's asynchronous recorder callbacks
// into blocking calls, keeps the recorder's state, counts the seconds of a
// recording with a one-second kernel timer and reports progress and
// completions as messages to "HMEDIA", which hands them to the recorder
// ports (OemAvRecorder.h).
//
// One instance exists at a time (Record_Init to Record_Deinit); its
// address is the recorder handle. Every viewfinder or recording command
// takes the layer's mutex, issues its request and waits for the callback
// that answers it; a request the media API refuses at once is answered by
// no callback, so the call returns its converted error without waiting.
//
// Concurrency: the commands run on the ports' task and on "HMEDIA" (the
// requests it loops back); MRCallback runs on the media framework's
// recorder task and the second timers in the kernel timer context: both
// only write single fields and post messages. Captures take no mutex.
//
// Relies on the media API for recording and camera controls, the media
// framework's OS layer (events, trace), the chip kit (timers, mutexes,
// messages, millisecond clock), the audio manager's "HMEDIA" task and the
// file manager.
#pragma once

#include <cstdint>

#include "SVXCameraControl.h"
#include "SVXMediaRecorderApi.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitSync.h"

// ---- Results ------------------------------------------------------------------------------------
typedef uint8_t RECORD_RCODE_t;
constexpr RECORD_RCODE_t RECORD_RC_SUCCESS = 0;
constexpr RECORD_RCODE_t RECORD_RC_FAIL = 1;
constexpr RECORD_RCODE_t RECORD_RC_INVALID_PARAMETER = 2;
constexpr RECORD_RCODE_t RECORD_RC_INVALID_HANDLE = 3;
constexpr RECORD_RCODE_t RECORD_RC_NOT_SUPPORTED = 4;
constexpr RECORD_RCODE_t RECORD_RC_INVALID_STATE = 5;
constexpr RECORD_RCODE_t RECORD_RC_MEMORY_OVERFLOW = 6;
constexpr RECORD_RCODE_t RECORD_RC_SENSOR_FAILURE = 7;
constexpr RECORD_RCODE_t RECORD_RC_UNKNOWN_COMMAND = 8;
constexpr RECORD_RCODE_t RECORD_RC_EXCEED_MAX = 9;

RECORD_RCODE_t ConvertErrorCode(VC_ERR_T error);

// ---- Configuration ------------------------------------------------------------------------------
typedef uint8_t RECORD_VIDEO_TYPE_t;
enum : RECORD_VIDEO_TYPE_t { RECORD_H263 = 0, RECORD_MPEG4 = 1, RECORD_AVC = 2 };
typedef uint8_t RECORD_AUDIO_TYPE_t;
enum : RECORD_AUDIO_TYPE_t { RECORD_AMR = 0, RECORD_AAC = 1, RECORD_MP3 = 2, RECORD_PCM = 3 };
typedef uint8_t RECORD_FILE_TYPE_t;
enum : RECORD_FILE_TYPE_t {
  RECORD_MP4_FILE = 0,
  RECORD_3PG_FILE = 1,
  RECORD_AAC_FILE = 2,
  RECORD_MP3_FILE = 3,
};

constexpr int RECORD_FILENAME_MAX = 300;  // with the terminator

struct RECORD_VIDEO_CONFIG_TYPE {
  uint8_t videoSupport;
  RECORD_VIDEO_TYPE_t type;
  uint32_t frameRate;
  uint32_t videoBitRate;
  uint16_t encodeWidth;
  uint16_t encodeHeight;
  uint32_t intraPeriod;
};
struct RECORD_AUDIO_CONFIG_TYPE {
  uint8_t audioSupport;
  RECORD_AUDIO_TYPE_t type;
  uint16_t gainLevel;
  uint32_t audioBitrate;
  uint32_t samplingRate;
};
struct RECORD_OUTPUT_CONFIG_TYPE {
  uint32_t maxFileSize;  // bytes, 0: no limit
  RECORD_FILE_TYPE_t fileType;
  char fileName[RECORD_FILENAME_MAX];
};
struct RECORD_CONFIG_TYPE {
  RECORD_VIDEO_CONFIG_TYPE Video;
  RECORD_AUDIO_CONFIG_TYPE Audio;
  RECORD_OUTPUT_CONFIG_TYPE Output;
};

// Declared for the camera side.
struct RECORD_POSITION_STRUCT {
  int32_t posX, posY, Width, Height;
};
typedef uint8_t MME_EFFECT_STRUCT;
enum : MME_EFFECT_STRUCT {
  MME_EFFECT_NORMAL = 0,
  MME_EFFECT_BLACK_AND_WHITE = 1,
  MME_EFFECT_SEPIA = 2,
  MME_EFFECT_MAX = 3,
};
struct RECORD_OPTION_TEMP_STRUCT {
  MME_EFFECT_STRUCT effect;
  int32_t zoom;
  int32_t quality;
  uint8_t QualityForMMS;
};
enum PreviewState_t : uint8_t { CAMERA_PREVIEW = 0, VIDEO_RECORDER_PREVIEW = 1, NO_PREVIEW = 2 };

// The sensor sizes of the camera side, in the camera layer's numbering.
typedef uint8_t CAMERA_IMAGESIZE_t;
enum : CAMERA_IMAGESIZE_t {
  CAMERA_IMAGESIZE_NONE = 0,
  CAMERA_IMAGESIZE_SQCIF = 1,
  CAMERA_IMAGESIZE_QCIF = 2,
  CAMERA_IMAGESIZE_CIF = 3,
  CAMERA_IMAGESIZE_QQVGA = 4,
  CAMERA_IMAGESIZE_SSIF = 5,
  CAMERA_IMAGESIZE_QVGA = 6,
  CAMERA_IMAGESIZE_WQVGA = 7,
  CAMERA_IMAGESIZE_432x240 = 8,
  CAMERA_IMAGESIZE_440x240 = 9,
  CAMERA_IMAGESIZE_VGA = 10,
  CAMERA_IMAGESIZE_D1 = 11,
  CAMERA_IMAGESIZE_SVGA = 12,
  CAMERA_IMAGESIZE_800x480 = 13,
  CAMERA_IMAGESIZE_864x480 = 14,
  CAMERA_IMAGESIZE_XGA = 15,
  CAMERA_IMAGESIZE_MEGA = 16,
  CAMERA_IMAGESIZE_WXGA = 17,
  CAMERA_IMAGESIZE_QuadVGA = 18,
  CAMERA_IMAGESIZE_SXGA = 19,
  CAMERA_IMAGESIZE_1600x960 = 20,
  CAMERA_IMAGESIZE_1728x960 = 21,
  CAMERA_IMAGESIZE_UXGA = 22,
  CAMERA_IMAGESIZE_2048x1232 = 23,
  CAMERA_IMAGESIZE_2000x1200 = 24,
  CAMERA_IMAGESIZE_2016x1120 = 25,
  CAMERA_IMAGESIZE_QXGA = 26,
  CAMERA_IMAGESIZE_2160x1200 = 27,
  CAMERA_IMAGESIZE_2448x1360 = 28,
  CAMERA_IMAGESIZE_2560x1440 = 29,
  CAMERA_IMAGESIZE_WQXGA = 30,
  CAMERA_IMAGESIZE_2560x1920 = 31,
  CAMERA_IMAGESIZE_QSXGA = 32,
  CAMERA_IMAGESIZE_QUXGA = 33,
  CAMERA_IMAGESIZE_3264x1960 = 34,
  CAMERA_IMAGESIZE_8MEGA = 35,
  CAMERA_IMAGESIZE_3648x2736 = 36,
  CAMERA_IMAGESIZE_CUSTOM = 37,
  CAMERA_IMAGESIZE_MAX = 38,
};
typedef uint8_t CAMERA_ROTATE_TYPE_t;
enum : CAMERA_ROTATE_TYPE_t { ROTATE_0 = 0, ROTATE_90 = 1, ROTATE_180 = 2, ROTATE_270 = 3 };

typedef uint8_t RECORD_STATE_t;
enum : RECORD_STATE_t {
  MM_REC_STATE_IDLE = 0,
  MM_REC_STATE_PLAY = 1,
  MM_REC_STATE_RECORD = 2,
  MM_REC_STATE_PAUSED = 3,
  MM_REC_STATE_STOP = 4,
  MM_REC_STATE_UNKNOWN = 5,
};

// ---- Callbacks ----------------------------------------------------------------------------------
struct MRClientData_t;
typedef MRClientData_t* RecordHandle;

typedef void (*RecoderTimer_CB_t)(unsigned long id);
typedef void (*AudioStopCB)();
typedef void (*RecordClientCallback)(RecordHandle handle, MR_CBMSG_t msg);
typedef void (*CameraCaptureCB)(uint8_t done);
// The last viewfinder frame: buffer, colour format (PP_RGB_565), width, height.
typedef void (*LastPreviewCallback)(uint8_t* frame, COLOR_FMT_T format, uint32_t width,
                                    uint32_t height);
// The screen manager the display component calls with each viewfinder
// frame instead of showing it: picture, display image type, source width
// and height, picture width and height.
typedef void (*RecordScreenMgrCallback)(uint8_t* frame, uint32_t imageType, uint32_t srcWidth,
                                        uint32_t srcHeight, uint32_t width, uint32_t height);

struct LastPreviewParams_t {
  uint32_t size;
  uint8_t* bufPtr;
  LastPreviewCallback callback;
};

// The one instance.
struct MRClientData_t {
  uint32_t maxWidth, maxHeight;
  CAMERA_IMAGESIZE_t previewSize;
  uint8_t vMirror, hMirror;
  uint32_t rotation;  // degrees
  uint32_t mainLcd;
  uint32_t posX, posY, width, height;
  uint8_t regionMode;
  RECORD_CONFIG_TYPE config;
  RECORD_STATE_t state;
  uint8_t bPreview;
  OMX_HANDLETYPE hEventState;
  AudioStopCB audioStopCallback;
  RecordClientCallback clientCallback;
  CameraCaptureCB captureCallback;
  Timer_t timer;
  uint8_t recording;
  uint32_t nTicks;  // seconds recorded
  LastPreviewParams_t last;
  uint32_t capturedSize;
  RecordScreenMgrCallback screenMgrCallback;
  Mutex_t mutex;
  uint8_t fmRadio;
  MRHANDLE token;  // the media API's client handle of this instance
};

// ---- Layer state --------------------------------------------------------------------------------
extern RecordHandle hVideoRecord;  // the current camcorder or voice recording
extern RecordHandle ghRadioRecord;
extern uint8_t bStopVideoRecord;  // the current recording was stopped or cancelled
extern char mr_default_output_file[RECORD_FILENAME_MAX];
extern uint8_t Record_Test_running;
extern char test_gVRFileNameWithoutExtfs[50];

// ---- Instance and configuration -----------------------------------------------------------------
RECORD_RCODE_t Record_Init(uint32_t maxWidth, uint32_t maxHeight);
RECORD_RCODE_t Record_Deinit();
RECORD_RCODE_t Record_RecordInit(RECORD_CONFIG_TYPE* cfg);
RECORD_RCODE_t Record_Configuration(const RECORD_CONFIG_TYPE* cfg);
RECORD_RCODE_t Record_RecordAudioConfiguration(const RECORD_CONFIG_TYPE* cfg);
RECORD_RCODE_t Record_GetConfiguration(RECORD_CONFIG_TYPE* cfg);

// ---- Viewfinder, capture, camera ----------------------------------------------------------------
RECORD_RCODE_t Record_PreviewStart(CAMERA_IMAGESIZE_t size, uint32_t mainLcd, uint32_t posX,
                                   uint32_t posY, uint32_t width, uint32_t height,
                                   uint32_t transform);
RECORD_RCODE_t Record_PreviewStop();
RECORD_RCODE_t Record_PreviewPause();
RECORD_RCODE_t Record_PreviewResume();
RECORD_RCODE_t Record_CaptureImage(uint32_t width, uint32_t height, uint8_t* buf,
                                   CameraCaptureCB cb, uint32_t* size);
RECORD_RCODE_t Record_CaptureImageWithThumbnail(MR_CAPTURE_PARAMETERS_t* params, CameraCaptureCB cb,
                                                uint32_t* size);
// The zoom step of `steps` (step below 128, steps nonzero, step not above steps).
RECORD_RCODE_t Record_Set_CAM_Zoom(uint32_t step, uint32_t steps);
RECORD_RCODE_t Record_Set_CAM_Mirror(uint8_t vertical);
RECORD_RCODE_t Record_Set_CAM_Rotate(CAMERA_ROTATE_TYPE_t rotate);
RECORD_RCODE_t Record_Set_CAM_Effect(uint32_t value);
RECORD_RCODE_t Record_Set_CAM_WhiteBalance(uint32_t value);
RECORD_RCODE_t Record_Set_CAM_Exposure(uint32_t value);
RECORD_RCODE_t Record_Set_CAM_Scene(uint32_t value);
RECORD_RCODE_t Record_Set_CAM_Brightness(uint32_t value);
RECORD_RCODE_t Record_Set_Last_Preview_Data(uint32_t size, uint8_t* bufPtr,
                                            LastPreviewCallback callback);
RECORD_RCODE_t Record_Set_Screen_Manager_Callback(RecordScreenMgrCallback callback);
// The transform index of two mirror flags and an angle; the flags and the
// angle become their folded values.
uint32_t MirrorRotation(uint8_t* vMirror, uint8_t* hMirror, uint32_t* angle);

// ---- Recordings ---------------------------------------------------------------------------------
RecordHandle Record_RecordOpen(RecoderTimer_CB_t timerCallback);
RECORD_RCODE_t Record_RecordStart(RecordHandle handle);
RECORD_RCODE_t Record_RecordStop(RecordHandle handle);
RECORD_RCODE_t Record_RecordPause(RecordHandle handle);
RECORD_RCODE_t Record_RecordResume(RecordHandle handle);
RECORD_RCODE_t Record_RecordCancel(RecordHandle handle);
RECORD_RCODE_t Record_RecordClose(RecordHandle handle);
RECORD_RCODE_t Record_RecordSetAudioSourceType(MR_SOURCE_TYPE_T type);
RECORD_RCODE_t Record_RecordVideoStopCallback(RecordClientCallback callback);
RECORD_RCODE_t Record_RecordAudioStopCallback(AudioStopCB callback);
RECORD_STATE_t Record_RecordStatus();
RECORD_RCODE_t Record_RecordUpdateStatus(MR_CBMSG_t status);
uint32_t Record_SendTickCount();
uint32_t Record_RecordGetSize();
RecordHandle Record_GetHandler();
// The media API's callback of every request.
void MRCallback(MRHANDLE handle, MR_CBMSG_t msg, uint32_t param1, uint32_t param2);

// ---- Convenience operations of the ports --------------------------------------------------------
RECORD_RCODE_t Record_VideoRecordStart(uint8_t withAudio, const char* fileName, uint32_t spare);
RECORD_RCODE_t Record_VideoRecordStop();
RECORD_RCODE_t Record_VideoRecordCancel();
RECORD_RCODE_t Record_AudioRecordStart();
RECORD_RCODE_t Record_AudioRecordStop();
RECORD_RCODE_t Record_AudioRecordCancel();
RECORD_RCODE_t Record_FMRadioRecordStart(const char* fileName);
RECORD_RCODE_t Record_FMRadioRecordPause();
RECORD_RCODE_t Record_FMRadioRecordResume();
RECORD_RCODE_t Record_FMRadioRecordStop();
RECORD_RCODE_t Record_FMRadioRecordClose();

// ---- Messages to "HMEDIA" -----------------------------------------------------------------------
void Record_VideoRecordStartRes();
void Record_VideoRecordStopRes();
void Record_VideoRecordPauseRes();
void Record_VideoRecordResumeRes();
void Record_VideoRecordEndRes();
void Record_VideoRecordEndCB();
void Record_VideoRecordSecTickCB(uint32_t seconds);
void Record_VideoRecordEndReq();
void Record_VideoRecordPauseReq();
void Record_VideoRecordResumeReq();
void Record_AudioRecordStartRes();
void Record_AudioRecordStopRes();
void Record_AudioRecordPauseRes();
void Record_AudioRecordResumeRes();
void Record_AudioRecordEndRes();
void Record_AudioRecordEndCB();
void Record_AudioRecordSecTickCB(uint32_t seconds);
void Record_AudioRecordEndReq();
void Record_AudioRecordPauseReq();
void Record_AudioRecordResumeReq();

// The factory recording test: a five-second camcorder clip
// "/Media/Video/Videos/Video test.3gp" from the test viewfinder at (0, 20)
// of 128 x 96; the one-shot timer (created once) clears Record_Test_running
// when the five seconds are over. Record_Test_Release destroys the timer.
RECORD_RCODE_t Record_Test_StartRecord();
RECORD_RCODE_t Record_Test_StopRecord();
void Record_Test_StartTimer();
void Record_Test_ResetTimer();
void Record_Test_Timer_Event();
void Record_Test_Release();

// The GL player for the factory test's clip: open, and its configuration
// (128 x 96 at the origin, one loop, volume 15); 0 on success, else 1.
uint32_t Record_PlayOpen();
uint32_t Record_PlayStart(uint8_t audioEnable);

// The second timers of the three recording kinds.
void VideoRecordTimerCB(unsigned long id);
void AudioRecordTimerCB(unsigned long id);
void RadioRecordTimerCB(unsigned long id);
