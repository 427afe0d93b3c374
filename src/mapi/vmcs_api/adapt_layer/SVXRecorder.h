// The recorder adaptation: the one object behind the media API's camera
// and recording work. Every operation here only copies its arguments into
// a heap payload and posts a request to the recorder's task "MRecorder"
// (priority 29, 8192-byte stack, one queue of 72 messages, the common task
// loop of SVXCommon.h); there the request handlers build, drive and tear
// down the graph of OpenMAX components (SVXRecorderGraph.cpp) one message
// at a time, and report through the recorder callback: acknowledgements
// of the setting requests (0 whatever the outcome), and events when an
// asynchronous operation has completed in every component.
//
// Graph (six slots): 0 muxer or audio writer, 1 audio encoder, 2 video
// encoder, 3 audio capturer, 4 camera, 5 display; five data paths
// (viewfinder, continuous capture, audio, video, single capture). A sound
// recording is capturer -> [encoder ->] writer, the writer chosen by the
// file name. A refused request (wrong state, request in progress, missing
// component, failed call) ends the current work with the automatic stop:
// event 18 with the error, then event 3 (or 4 at the size limit).
//
// A video recording is camera capture port -> [video encoder ->] muxer
// beside the viewfinder camera preview port -> display; still captures
// fill the caller's buffer from the camera's capture port.
//
// Relies on the adaptation task loop, the OpenMAX core and the OS layer.
#pragma once

#include <cstdint>

#include "OMX_Audio.h"
#include "OMX_ExifZV.h"
#include "OMX_RecordZV.h"
#include "SVXCommon.h"

// ---- States, requests, events and messages ------------------------------------------------------
enum : OMX_U8 {
  SVX_RECORDER_STATE_IDLE = 0,
  SVX_RECORDER_STATE_VF_STARTING = 1,
  SVX_RECORDER_STATE_VF = 2,
  SVX_RECORDER_STATE_VF_PAUSING = 3,
  SVX_RECORDER_STATE_VF_PAUSED = 4,
  SVX_RECORDER_STATE_VF_RESUMING = 5,
  SVX_RECORDER_STATE_VF_STOPPING = 6,
  SVX_RECORDER_STATE_RECORD_STARTING = 7,
  SVX_RECORDER_STATE_RECORDING = 8,
  SVX_RECORDER_STATE_STOPPING = 9,
  SVX_RECORDER_STATE_RECORD_PAUSING = 10,
  SVX_RECORDER_STATE_RECORD_PAUSED = 11,
  SVX_RECORDER_STATE_RECORD_RESUMING = 12,
  SVX_RECORDER_STATE_CAPTURE_STARTING = 13,
  SVX_RECORDER_STATE_CAPTURING = 14,
  SVX_RECORDER_STATE_CAPTURED = 15,
  SVX_RECORDER_STATE_MULTI_CAPTURE_STARTING = 16,
  SVX_RECORDER_STATE_MULTI_CAPTURING = 17,
  SVX_RECORDER_STATE_MULTI_CAPTURED = 18,
  SVX_RECORDER_STATE_RECORD_HOLDING = 19,
  SVX_RECORDER_STATE_RECORD_HELD = 20,
};

enum : OMX_U8 {
  SVX_RECORDER_REQ_NONE = 0,
  SVX_RECORDER_REQ_START = 1,
  SVX_RECORDER_REQ_START_VF = 2,
  SVX_RECORDER_REQ_STOP = 3,
  SVX_RECORDER_REQ_STOP_VF = 4,
  SVX_RECORDER_REQ_STOP_LIMIT = 5,
  SVX_RECORDER_REQ_DESTROY = 6,
  SVX_RECORDER_REQ_PAUSE = 7,
  SVX_RECORDER_REQ_RESUME = 8,
  SVX_RECORDER_REQ_SUSPEND = 9,
  SVX_RECORDER_REQ_CAPTURE = 10,
  SVX_RECORDER_REQ_RESTORE = 11,
  SVX_RECORDER_REQ_PAUSE_RECORD = 12,
};

// Events of the recorder callback.
enum : OMX_U32 {
  SVX_RECORDER_MSG_VF_STARTED = 0,
  SVX_RECORDER_MSG_VF_STOPPED = 1,
  SVX_RECORDER_MSG_STARTED = 2,
  SVX_RECORDER_MSG_STOP = 3,
  SVX_RECORDER_MSG_FINISH = 4,
  SVX_RECORDER_MSG_PAUSED = 5,
  SVX_RECORDER_MSG_RESUMED = 6,
  SVX_RECORDER_MSG_SET_REGION_DONE = 8,
  SVX_RECORDER_MSG_SET_RES_DONE = 9,
  SVX_RECORDER_MSG_SET_CAM_RES_DONE = 10,
  SVX_RECORDER_MSG_SET_VF_RES_DONE = 11,
  SVX_RECORDER_MSG_SET_CAPTURE_RES_DONE = 12,
  SVX_RECORDER_MSG_SET_TRANSFORM_DONE = 13,
  SVX_RECORDER_MSG_TIME_ELAPSED = 14,
  SVX_RECORDER_MSG_CAPTURE_DONE = 15,
  SVX_RECORDER_MSG_MULTI_CAPTURE_DONE = 16,
  SVX_RECORDER_MSG_FILE_PROPERTY_DONE = 17,
  SVX_RECORDER_MSG_ERROR = 18,
  SVX_RECORDER_MSG_LAST_PREVIEW_DONE = 19,
  SVX_RECORDER_MSG_PAUSE_RECORD = 20,
  SVX_RECORDER_MSG_VP_CALLBACK_DONE = 21,
  SVX_RECORDER_MSG_COLOR_FORMAT_DONE = 22,
  SVX_RECORDER_MSG_SCREEN_MANAGER_DONE = 23,
  SVX_RECORDER_MSG_ERROR_HANDLING_DONE = 24,
  SVX_RECORDER_MSG_SOURCE_TYPE_DONE = 25,
};

// The task's request messages (after the three of the component callbacks).
enum : OMX_U8 {
  SVX_RECORDER_INTERNAL_MSG_START = 3,
  SVX_RECORDER_INTERNAL_MSG_STOP = 4,
  SVX_RECORDER_INTERNAL_MSG_PAUSE = 5,
  SVX_RECORDER_INTERNAL_MSG_RESUME = 6,
  SVX_RECORDER_INTERNAL_MSG_SUSPEND = 7,
  SVX_RECORDER_INTERNAL_MSG_RESTORE = 8,
  SVX_RECORDER_INTERNAL_MSG_DESTROY = 9,
  SVX_RECORDER_INTERNAL_MSG_SET_REGION = 10,
  SVX_RECORDER_INTERNAL_MSG_SET_RES = 11,
  SVX_RECORDER_INTERNAL_MSG_SET_CAM_RES = 12,
  SVX_RECORDER_INTERNAL_MSG_SET_VF_RES = 13,
  SVX_RECORDER_INTERNAL_MSG_SET_CAPTURE_RES = 14,
  SVX_RECORDER_INTERNAL_MSG_SET_TRANSFORM = 15,
  SVX_RECORDER_INTERNAL_MSG_START_VF = 16,
  SVX_RECORDER_INTERNAL_MSG_STOP_VF = 17,
  SVX_RECORDER_INTERNAL_MSG_CAPTURE = 18,
  SVX_RECORDER_INTERNAL_MSG_FILE_PROPERTY = 19,
  SVX_RECORDER_INTERNAL_MSG_LAST_PREVIEW = 20,
  SVX_RECORDER_INTERNAL_MSG_MULTI_CAPTURE = 21,
  SVX_RECORDER_INTERNAL_MSG_SET_VOL = 22,
  SVX_RECORDER_INTERNAL_MSG_PAUSE_RECORD = 23,
  SVX_RECORDER_INTERNAL_MSG_VP_CALLBACK = 24,
  SVX_RECORDER_INTERNAL_MSG_COLOR_FORMAT = 25,
  SVX_RECORDER_INTERNAL_MSG_SCREEN_MANAGER = 26,
  SVX_RECORDER_INTERNAL_MSG_ERROR_HANDLING = 27,
  SVX_RECORDER_INTERNAL_MSG_SOURCE_TYPE = 28,
  SVX_RECORDER_INTERNAL_MSG_LAST = 28,
};

constexpr OMX_U32 SVX_RECORDER_QUEUE_ENTRIES = 72;
constexpr OMX_U32 SVX_RECORDER_DESTROY_WAIT_MS = 5000;
constexpr OMX_U32 SVX_RECORDER_TIME_REPORT_US = 500000;

// ---- Slots, paths and ports
// ------------------------------------------------------------------------
enum : OMX_U8 {
  SVX_RECORDER_SLOT_MUXER = 0,
  SVX_RECORDER_SLOT_AUDIO_ENCODER = 1,
  SVX_RECORDER_SLOT_VIDEO_ENCODER = 2,
  SVX_RECORDER_SLOT_AUDIO_CAPTURER = 3,
  SVX_RECORDER_SLOT_CAMERA = 4,
  SVX_RECORDER_SLOT_DISPLAY = 5,
  SVX_RECORDER_SLOTS = 6,
};

enum : OMX_U8 {
  SVX_RECORDER_PATH_VF = 0,
  SVX_RECORDER_PATH_MULTI_CAPTURE = 1,
  SVX_RECORDER_PATH_AUDIO = 2,
  SVX_RECORDER_PATH_VIDEO = 3,
  SVX_RECORDER_PATH_CAPTURE = 4,
  SVX_RECORDER_PATHS = 5,
};

// Port record states.
enum : OMX_U8 {
  SVX_RECORDER_PORT_DISABLED = 2,
  SVX_RECORDER_PORT_ENABLING = 3,
  SVX_RECORDER_PORT_ENABLED = 4,
  SVX_RECORDER_PORT_DISABLING = 5,
};

// A component slot: the common component record (fId the slot number,
// fCompDestState the target state, the managed ports and the buffer
// headers), its registry name and whether a state command is under way.
struct SVXRecorderComp {
  SVXCommonCompRecord rec;
  const char* name;
  OMX_U32 inTransition;
};

// ---- Records of the requests
// --------------------------------------------------------------------- The encoding of a recording
// (ten words). A coding of 0 records no such medium.
struct SVXRecorderEncoding_t {
  OMX_U32 fMaxFileSize;
  OMX_U32 fAudioCoding;  // OMX_AUDIO_CODINGTYPE
  OMX_U32 fAudioBitRate;
  OMX_U32 fAudioRateControl;  // 1 MP3 constant, 2 MP3 variable bit rate
  OMX_U32 fVideoCoding;       // OMX_VIDEO_CODINGTYPE
  OMX_U32 fVideoProfile;
  OMX_U32 fVideoLevel;
  OMX_U32 fVideoBitRate;
  OMX_U32 fFrameRate;
  OMX_U32 fIntraPeriod;
};

// The viewfinder's display region.
struct SVXRecorderRegion_t {
  OMX_U8 display;
  OMX_U32 srcX, srcY, srcWidth, srcHeight;
  OMX_U32 dstX, dstY, dstWidth, dstHeight;
  OMX_U32 aspectX, aspectY;  // kept, not used
  OMX_U8 mode;
  OMX_U8 transform;
  OMX_U32 layer;
};

// A still capture (the media API's MR_CAPTURE_PARAMETERS_t).
struct SVXRecorderCaptureParams_t {
  OMX_U32 nWidth;
  OMX_U32 nHeight;
  void* pBuf;
  const char* pFormat;  // "raw", "jpeg" or "rawbypass"
  OMX_U32 nQuality;
  OMX_U32 nThumbnailWidth;
  OMX_U32 nThumbnailHeight;
  void* pThumbnailBuf;
  const char* pThumbnailFormat;
  OMX_U32 nThumbnailQuality;
};

// A video-processing registration (the media API's record, in the
// recorder's form).
typedef void (*SVXRecorderVPCallback)(void* user, OMX_ERRORTYPE error, OMX_U8* data,
                                      uint32_t length, uint32_t value);
struct SVXRecorderVPParams_t {
  OMX_U32 viewfinder;  // nonzero: the preview stream
  OMX_U32 nOutWidth, nOutHeight, nBufferWidth, nBufferHeight;
  const char* fmt;  // "420planar", "420semiplanar" or "ycbcr"
  OMX_U32 nBufCnt;
  OMX_U8** pBuf;
};
struct SVXRecorderVPRecord_t {
  OMX_U32 enabled;
  OMX_U32 viewfinder;
  OMX_U32 nOutWidth, nOutHeight, nBufferWidth, nBufferHeight;
  OMX_U32 eColorFormat;
  OMX_U32 nBufCnt;
  OMX_U8** pBuf;
  SVXRecorderVPCallback callback;
  void* callbackData;
};

// A pending EXIF property of the next capture: OMXEXIFFilePropertyListsItem_t
// of the camera's EXIF list (OMX_ExifZV.h).

typedef void (*SVXRecorderCallback)(void* callbackData, OMX_U32 event, OMX_U32 param1,
                                    OMX_U32 param2);

// ---- The recorder object
// ---------------------------------------------------------------------------
struct SVXRecorder_t {
  SVXCommonTaskData_t task;
  SVXRecorderCallback fCallback;
  void* fCallbackData;
  OMX_U8 fState;
  OMX_U8 fSuspendedState;
  OMX_U8 fRequest;
  OMX_ERRORTYPE fError;
  SVXRecorderComp fComps[SVX_RECORDER_SLOTS];
  SVXCommonPhyBufItem* fPhyBufs;
  SVXCommonDatapathEntry* fPaths[SVX_RECORDER_PATHS];
  OMX_U32 fAudioSource;  // 256 microphone, 257 FM line
  OMX_U32 fRawColorFormat;
  OMX_U32 fPreviewColorFormat;
  OMX_U32 fCaptureColorFormat;
  OMX_U32 fPreviewPort;
  OMX_U32 fCapturePort;
  OMX_U32 fVideoSourcePort;
  char* fFilePath;
  SVXRecorderRegion_t fRegion;
  OMX_U32 fCamWidth, fCamHeight;
  OMX_U32 fSrcTransform;
  OMX_U32 fVfWidth, fVfHeight;
  OMX_U32 fCaptureWidth, fCaptureHeight;
  OMX_U32 fRecordWidth, fRecordHeight;
  void* fCaptureBuf;
  SVXRecorderEncoding_t fEnc;
  OMXEXIFFilePropertyListsItem_t* fFileProperties;
  void* fLastPreviewBuf;
  OMX_U32 fLastPreviewBufSize;
  OMX_U8* fLastPreviewData;
  OMX_U32 fLastPreviewLen;
  SVXRecorderVPRecord_t fVP;
  void* fScreenManagerCallback;
  OMX_U32 fPendingVolume;  // a volume waits for the capturer
  OMX_U16 fPendingChannel;
  OMX_U16 fPendingVolumeValue;
  OMX_TICKS fLastRecordTime;
  OMX_TICKS fLastReportTime;
  OMX_U8 fErrorHandling;  // 0 automatic stop, 1 also a diagnostic
};

// ---- Operations (any task)
// ------------------------------------------------------------------------- The media API's
// audio-path registration (SVX_AP_SetRecorder), handed in by the media API; creation registers the
// recorder there, destruction unregisters it. Null: none.
typedef uint16_t (*SVXRecorderAudioPathHook)(uint32_t reg, SVXRecorder_t* recorder);
void SVXRecorderSetAudioPathHook(SVXRecorderAudioPathHook hook);

OMX_ERRORTYPE SVXRecorderCreate(SVXRecorderCallback callback, void* callbackData,
                                SVXRecorder_t** outRecorder);
OMX_ERRORTYPE SVXRecorderDestroy(SVXRecorder_t* recorder);
// `path` must stay valid until the start has been handled; `encoding` may
// be null to keep the current values. With `qvgaInCif`, a capture size of
// 320 x 240 when the task takes the start up becomes 352 x 288, with the
// record size 320 x 240 (an H.263 picture of that size travels in a CIF
// frame); the sizes change on the task only, like every other setting.
OMX_ERRORTYPE SVXRecorderStart(SVXRecorder_t* recorder, const char* path,
                               const SVXRecorderEncoding_t* encoding,
                               OMX_BOOL qvgaInCif = OMX_FALSE);
OMX_ERRORTYPE SVXRecorderStop(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderCancel(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderPause(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderResume(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderPauseRecord(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderSuspend(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderRestore(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderStartViewFinder(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderStopViewFinder(SVXRecorder_t* recorder);
OMX_ERRORTYPE SVXRecorderCapture(SVXRecorder_t* recorder, const SVXRecorderCaptureParams_t* params);
OMX_ERRORTYPE SVXRecorderMultiCapture(SVXRecorder_t* recorder,
                                      const SVXRecorderCaptureParams_t* params);
OMX_ERRORTYPE SVXRecorderSetRegion(SVXRecorder_t* recorder, const SVXRecorderRegion_t* region);
OMX_ERRORTYPE SVXRecorderSetRes(SVXRecorder_t* recorder, OMX_U32 width, OMX_U32 height);
OMX_ERRORTYPE SVXRecorderSetCamRes(SVXRecorder_t* recorder, OMX_U32 width, OMX_U32 height);
OMX_ERRORTYPE SVXRecorderSetViewFinderRes(SVXRecorder_t* recorder, OMX_U32 width, OMX_U32 height);
OMX_ERRORTYPE SVXRecorderSetCaptureRes(SVXRecorder_t* recorder, OMX_U32 width, OMX_U32 height);
OMX_ERRORTYPE SVXRecorderSetSrcTransform(SVXRecorder_t* recorder, OMX_U32 transform);
OMX_ERRORTYPE SVXRecordSetFileProperty(SVXRecorder_t* recorder, OMX_U8 category, const char* text);
OMX_ERRORTYPE SVXRecorderSetLastPreviewBuffer(SVXRecorder_t* recorder, void* buffer, OMX_U32 size);
OMX_ERRORTYPE SVXRecorderSetScreenManagerCallback(SVXRecorder_t* recorder, void* callback);
OMX_ERRORTYPE SVXRecorderRegisterVPCallback(SVXRecorder_t* recorder,
                                            const SVXRecorderVPParams_t* params,
                                            SVXRecorderVPCallback callback, void* callbackData);
OMX_ERRORTYPE SVXRecorderSetColorFormat(SVXRecorder_t* recorder, OMX_U8 path, OMX_U8 format);
OMX_ERRORTYPE SVXRecorderSetErrorHandlingType(SVXRecorder_t* recorder, OMX_U8 type);
OMX_ERRORTYPE SVXRecorderSetSourceType(SVXRecorder_t* recorder, OMX_U16 type);
OMX_ERRORTYPE SVXRecorderSetVol(SVXRecorder_t* recorder, OMX_U16 channel, OMX_U16 volume);
// Read on the caller's task.
OMX_U8 SVXRecorderGetState(SVXRecorder_t* recorder);
OMX_U8 SVXRecorderGetCurRequest(SVXRecorder_t* recorder);
// Bytes the muxer or writer has written (0 without one).
OMX_U32 SVXRecorderGetRecordSize(SVXRecorder_t* recorder);

// ---- On the recorder's task
// -------------------------------------------------------------------------
OMX_ERRORTYPE SVXRecorderHandleMsg(SVXCommonInternalMsg_t* msg);
// The limit callback the writer calls on its own thread: posts the limit stop.
OMX_ERRORTYPE SVXRecorderMaxFileSizeCallback(OMX_HANDLETYPE hComponent, OMX_PTR recorder);
