// The recorder ports: the OemAv entries through which the platform's
// recorder manager records voice clips (AMR, AAC, MP3 or PCM wave) and
// camcorder clips over the GL recorder layer. They translate the manager's
// profiles into the layer's configuration, keep their own recorder state,
// turn the layer's "HMEDIA" messages into the manager's indications and
// enforce the time, size and free-space limits.
//
// Three parts: the audio-recorder entries with the semaphore
// "AvRecorderSema" and the available-time estimate (OemAvRecorder.cpp),
// voice recording (OemAvZazuAudioRecorder.cpp) and camcorder recording
// (OemAvZazuVideoRecorder.cpp).
//
// Every entry returns TRUE or FALSE; outcomes reach the manager only as
// indications (the callback given at create for voice,
// __AvCallbackForIndications for the camcorder).
//
// Concurrency: the entries run on the manager's task, the message handlers
// on "HMEDIA". Audio stop and delete and the no-space stop run under the
// semaphore; the video side's state changes are single-field writes.
//
// Relies on the recorder manager's records (host/platform/avmgr), the GL recorder
// layer, the sound device, the file manager and the OS layer.
#pragma once

#include "DevSound.h"
#include "GL_Record.h"
#include "avmgr/AvRecorder.h"

// Bytes kept free on the recording medium.
constexpr UINT64 OEMAV_REC_RESERVE = 614400;

// ---- Audio recorder state -----------------------------------------------------------------------
enum OemAvRecorderStatus : UINT8 {
  OEMAVREC_STS_STOP = 0,
  OEMAVREC_STS_START = 1,
  OEMAVREC_STS_PAUSE = 2,
  OEMAVREC_STS_RESUME = 3,
  OEMAVREC_STS_ERROR = 4,
};
extern const char* const szStatusText[5];
extern OemAvRecorderStatus gOemAvRecState;
extern HAvRecorder ghCurAvRecorder;
extern HSndChannel ghRecorderChannel;
extern UINT32 gTotalRecTime;  // seconds
extern UINT32 gTotalRecSize;  // bytes, estimated
extern BOOL gbMuteRecorder;
extern AvCallbackForIndications gpAvIndicationCallback;
extern BOOL gMemoryfull;
extern HSemaphore ghAvRecorderSema;
extern BOOL bCheckRecordStop;
extern BOOL bStopBySecTick;
extern UINT32 ResType;

// ---- Video recorder state -----------------------------------------------------------------------
enum OemAvVideoRecorderStatus : UINT8 {
  OEMAVVIDREC_STS_NONE = 0,
  OEMAVVIDREC_STS_START = 1,
  OEMAVVIDREC_STS_PAUSE = 2,
  OEMAVVIDREC_STS_RESUME = 3,
  OEMAVVIDREC_STS_STOP = 4,
  OEMAVVIDREC_STS_CANCEL = 5,
  OEMAVVIDREC_STS_ERROR = 6,
};
enum OemAvVidRecLimitType : UINT8 {
  OEMAVVIDREC_LIMIT_TIME = 0,
  OEMAVVIDREC_LIMIT_FILESIZE = 1,
  OEMAVVIDREC_LIMIT_NONE = 2,
};
struct OemAvVidRecLimitInfo {
  OemAvVidRecLimitType limitType;
  UINT32 maxRecLimit;                                                 // seconds or bytes
  UINT32 startRecTime, startPauseTime, curRecTime, elapsedPauseTime;  // ms
  UINT32 elapsedVidRecTime, lastProgressIndTime;                      // seconds
};
struct OemAvVidRecCameraInfo {
  UINT32 file_format, video_format, video_brand, short_header, audio_format, profile;
  AvRecorderInputMedia destination;
  AvCallbackForIndications callback;
  UINT32 inputMedium;
  AvRecorderMode mode;
  AvVideoProfile VideoProfile;
};
extern const char* const szVidRecState[7];
extern OemAvVideoRecorderStatus gOemAvVidRecState;
extern HAvRecorder ghCurAvVidRecorder;
extern HSndChannel ghVideoRecorderChannel;
extern OemAvVidRecCameraInfo gOemAvVideoRecInfo;
extern OemAvVidRecLimitInfo gVidRecLimitInfo;
extern char gVRFileNameWithoutExtfs[256];
extern char gVRPathWithoutExtfs[256];
extern char gszLastMediaFile[256];
extern UINT32 gQuataAvailableSizeForVR;  // bytes the clip may use
extern UINT32 gVRmarginforMF;            // KB
extern UINT32 gLastVRCheckTime;
extern UINT32 gCurGetVidSizeUsingQCT, gLastGetVidSizeUsingQCT;
extern UINT32 gendTimeOfVideoRecording;  // seconds
extern BOOL gbAfterPauseIsResumeCalled;
extern BOOL gbCancelInProgress;
extern BOOL gbTflashFAT12LimitOn;
extern BOOL baudioOnOff;

// ---- Audio entries ------------------------------------------------------------------------------
BOOL OemAvInitRecorder();
BOOL OemAvDeInitRecorder();
BOOL OemAvRecorderInit();
BOOL OemAvCreateRecorder(HAvRecorder h, AvRecorderAppInterfaceInfo info, const char* szFileName,
                         AvCallbackForIndications callback);
BOOL OemAvStartAudioRecorder(HAvRecorder h);
BOOL OemAvStopAudioRecorder(HAvRecorder h);
BOOL OemAvPauseAudioRecorder(HAvRecorder h);
BOOL OemAvResumeAudioRecorder(HAvRecorder h);
BOOL OemAvDeleteRecorder(HAvRecorder h);
BOOL OemAvMuteRecorder(HAvRecorder h);
BOOL OemAvUnMuteRecorder(HAvRecorder h);
BOOL OemAvGetTotalRecTime(HAvRecorder h, ULONG* pDur);
UINT32 OemAvGetCurrentRecTime(HAvRecorder h);
BOOL OemAvSetRecordingLevel(int level);
UINT64 OemAvMediaRecorderGetAvailableTime(AvPictureFormat resolution, AvRecordingQuality quality,
                                          AvRecorderInputMedia storage, AvRecorderFPS mode);

BOOL _OemAvZazuRecorderInit();
BOOL OemAvZazuCreateRecorder(HAvRecorder h, AvRecorderAppInterfaceInfo info, const char* szFileName,
                             AvCallbackForIndications callback);
BOOL OemAvZazuStartAudioRecorder(HAvRecorder h);
BOOL OemAvZazuStopAudioRecorder(HAvRecorder h);
BOOL OemAvZazuPauseAudioRecorder(HAvRecorder h);
BOOL OemAvZazuResumeAudioRecorder(HAvRecorder h);
BOOL OemAvZazuDeleteRecorder(HAvRecorder h);
BOOL OemAvZazuMuteRecorder(HAvRecorder h);
BOOL OemAvZazuUnMuteRecorder(HAvRecorder h);
BOOL OemAvZazuGetTotalRecTime(HAvRecorder h, ULONG* pDur);
UINT32 OemAvZazuGetCurrentRecTime(HAvRecorder h);
BOOL OemAvZazuSetRecordingLevel(int level);
OemAvRecorderStatus _OemAvRecorderGetState();

// "HMEDIA": the audio recorder's messages (id, the payload word).
void _OemAvRecorderBCOMCB(UInt32 Res, void* data);
void OemAvZazuAudioRecorder_TimerCB(UINT32 data);
void OemAvZazuRecorder_StopCB();

// The recording's sound channel: microphone in, left volume 0, the
// default output path muted; SND_INVALID_CHANNEL when refused.
HSndChannel OemAvNewRecorderChannel();
BOOL OemAvRecorderCreateSema();
BOOL OemAvRecorderAcquireSema();
BOOL OemAvRecorderReleaseSema();
BOOL OemAvRecorderDeleteSema();

// ---- Video entries ------------------------------------------------------------------------------
BOOL OemAvVideoRecorderInit();
BOOL OemAvCreateVideoRecorder(HAvRecorder h, AvVideoRecorderInfo* info);
BOOL OemAvStartVideoRecorder(HAvRecorder h);
BOOL OemAvStopVideoRecorder(HAvRecorder h);
BOOL OemAvCancelVideoRecorder(HAvRecorder h);
BOOL OemAvDeleteVideoRecorder(HAvRecorder h);
BOOL OemAvPauseVideoRecorder(HAvRecorder h);
BOOL OemAvResumeVideoRecorder(HAvRecorder h);
UINT32 OemAvGetCurrentFrameCount(HAvRecorder h);
// Draws the recording's on-screen overlay (an RGB565 image, srcWidth pixels
// a row) at (posx, posy) of the main display; TRUE.
BOOL OemAvRecosdupdate(BOOL isMain, INT16 srcWidth, INT16 srcSx, INT16 srcSy, INT16 posx,
                       INT16 posy, INT16 Width, INT16 Height, UINT16* pOsdImg, BOOL isPartial);
AvRecorderInputMedia OemAvGetVideoRecordingDestination();
OemAvVideoRecorderStatus _OemAvVideoRecorderGetState();
// "HMEDIA": the camcorder's messages (id, the payload word).
void OemMmeRecordCB(UInt32 Res, void* data);
