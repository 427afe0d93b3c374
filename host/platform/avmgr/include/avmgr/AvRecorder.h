// Host layer of the platform's demand-paged recorder manager as the
// recorder ports see it: its one recorder record (avRecorderInfo), the
// audio and video profiles it fills, the records it hands to the create
// entries, and the two ways indications reach it (the callback given at
// create, __AvCallbackForIndications, and AvSendRecorderEvent for the
// camcorder's limit events).
//
// On the handset the manager owns the record and reacts to every
// indication. Here a test (or the host program) fills the record, calls
// the ports' entries as the manager would, and reads the indications in
// order through AvMgrIndications (kind kRecorderEvent: state is the
// indication, param its first and userParam its second parameter).
//
// Relies on the AV manager's host layer (AvManager.h).
#pragma once

#include "avmgr/AvManager.h"

typedef INT32 HAvRecorder;
constexpr int AV_RECORDER_MAX = 1;

enum AvRecorderMode : UINT32 {
  AV_REC_MODE_AUDIO = 0,
  AV_REC_MODE_VIDEO_WITH_AUDIO = 1,
  AV_REC_MODE_VIDEO_ONLY = 2,
};
enum AvRecordingQuality : UINT32 {
  AV_REC_QUALITY_BEST = 0,
  AV_REC_QUALITY_GOOD = 1,
  AV_REC_QUALITY_NORMAL = 2,
  AV_REC_QUALITY_POOR = 3,
};
enum AvRecorderFPS : UINT32 {
  AV_REC_FPS_MMS = 0,
  AV_REC_FPS_NORMAL = 1,
  AV_REC_FPS_SLOWMOTION = 2,
  AV_REC_FPS_D1 = 3,
  AV_REC_FPS_HD = 4,
  AV_REC_FPS_15 = 5,
  AV_REC_FPS_24 = 6,
  AV_REC_FPS_30 = 7,
  AV_REC_FPS_120 = 8,
};
enum AvRecorderAudioInputType : UINT32 {
  AV_REC_AUDIO_MIC = 0,
  AV_REC_AUDIO_FM_RADIO = 1,
};
enum AvRecorderInputMedia : UINT32 {
  AV_REC_MEDIA_INTERNAL = 0,
  AV_REC_MEDIA_EXTERNAL = 1,
};
enum AvRecorderType : UINT32 {
  AV_RECORDER_FILE = 0,
  AV_RECORDER_BUF = 1,
};
// Picture formats of the recorder and camera managers, numbered as the
// camera's sensor sizes.
enum AvPictureFormat : UINT32 {
  AV_PICTURE_FORMAT_SQCIF = 1,
  AV_PICTURE_FORMAT_QCIF = 2,
  AV_PICTURE_FORMAT_CIF = 3,
  AV_PICTURE_FORMAT_QQVGA = 4,
  AV_PICTURE_FORMAT_SSIF = 5,
  AV_PICTURE_FORMAT_QVGA = 6,
  AV_PICTURE_FORMAT_WQVGA = 7,
  AV_PICTURE_FORMAT_VGA = 10,
  AV_PICTURE_FORMAT_D1 = 11,
  AV_PICTURE_FORMAT_SVGA = 12,
  AV_PICTURE_FORMAT_XGA = 15,
  AV_PICTURE_FORMAT_MEGA = 16,
  AV_PICTURE_FORMAT_1280x720 = 17,
  AV_PICTURE_FORMAT_QuadVGA = 18,
  AV_PICTURE_FORMAT_SXGA = 19,
  AV_PICTURE_FORMAT_UXGA = 22,
  AV_PICTURE_FORMAT_2048x1232 = 23,
  AV_PICTURE_FORMAT_2000x1200 = 24,
  AV_PICTURE_FORMAT_QXGA = 26,
};

// Indications to the manager.
typedef UINT16 AvRecStatus;
enum : AvRecStatus {
  AV_REC_IND_CREATE_SUCCESS = 61443,
  AV_REC_IND_CREATE_FAIL,
  AV_REC_IND_START_SUCCESS,
  AV_REC_IND_START_FAIL,
  AV_REC_IND_STOP_SUCCESS,
  AV_REC_IND_STOP_FAIL,
  AV_REC_IND_PROGRESS,
  AV_REC_IND_PAUSE_SUCCESS,
  AV_REC_IND_PAUSE_FAIL,
  AV_REC_IND_RESUME_SUCCESS,
  AV_REC_IND_RESUME_FAIL,
  AV_REC_IND_MUTE_SUCCESS,
  AV_REC_IND_MUTE_FAIL,
  AV_REC_IND_UNMUTE_SUCCESS,
  AV_REC_IND_UNMUTE_FAIL,
  AV_REC_IND_NO_SPACE_ON_DEVICE,
  AV_REC_IND_OEM_CALLBACK_EVENT,
  AV_REC_IND_FAT12_LIMIT_REACHED,
  AV_REC_IND_STOP_SAVING,
  AV_REC_IND_LIMIT_DURATION_DONE,
  AV_REC_IND_LIMIT_FILESIZE_DONE,
  AV_REC_IND_MMC_ERROR,
  AV_REC_IND_NONE,  // 61465
  AV_REC_IND_ERROR_FAIL = 3840,
};
// "START_SUCCESS" for AV_REC_IND_START_SUCCESS; "?" for no indication.
const char* AvRecIndicationName(UINT32 indication);

struct AvAudioProfile {
  AvCodecType type;
  AvRecordingQuality quality;
  UINT32 audioFormat;
  int channelCount;
  ULONG recordingTimeLimit;  // ms, 0: none
  ULONG recordingSizeLimit;  // bytes, 0: none
  AvRecorderAudioInputType inputType;
  int presetID;
  void* poutBuf;
};

struct AvVideoProfile {
  AvCodecType type;
  AvRecordingQuality quality;
  ULONG recordingSize;       // bytes, 0: none
  ULONG recordingTimeLimit;  // ms, 0: none
  AvRecorderInputMedia recordingMedia;
  AvRecorderFPS fps;
  AvPictureFormat recordingResolution;
};

typedef void (*AvCallbackForIndications)(HAvRecorder hRecorder, AvRecStatus status, UINT32 param1,
                                         UINT32 param2);

struct AvRecorderInfo {
  BOOL bUsed;
  AvRecorderMode mode;
  UINT32 medium;  // AvRecorderInputMedium
  AvRecStatus recorderState;
  AvAudioProfile audioProfile;
  AvVideoProfile videoProfile;
  HFile hMediaFile;
  char szMediaFile[256];
  int recordingLevel;
  HEventHandler AppEventHandler;
  void* avRecorderAppCallback;
  void* pCallbackParam;
  INT32 hSndChannel;  // HSndChannel
  UINT32 totalRecTime;
  BOOL inDevMute;
  UINT32 totalRecSize;
};
extern AvRecorderInfo avRecorderInfo[AV_RECORDER_MAX];

struct AvVideoRecorderInfo {
  UINT32 inputMedium;
  AvRecorderMode mode;
  AvAudioProfile* pAudioProfile;
  AvVideoProfile* pVideoProfile;
  AvCallbackForIndications pCallbackIndicationHandler;
  char szMediaFile[256];
};

struct AvRecorderAppInterfaceInfo {
  UINT32 input;
  AvRecorderMode mode;
  AvRecorderType type;
  AvAudioProfile* pAudioProfile;
  AvVideoProfile* pVideoProfile;
  void* avRecorderAppCallback;
  void* pCallbackParam;
};

// The manager's indication entry (recorded).
void __AvCallbackForIndications(HAvRecorder hRecorder, AvRecStatus status, UINT32 param1,
                                UINT32 param2);
// The manager's recorder event (the camcorder's limits; recorded).
void AvSendRecorderEvent(HAvRecorder hRecorder, AvRecStatus status, UINT32 param1, UINT32 param2);

// ---- Test and host-program side -----------------------------------------------------------------
// Clears the record (AvMgrReset does too).
void AvMgrResetRecorder();
