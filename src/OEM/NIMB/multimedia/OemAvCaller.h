// The call audio port: the sound channel of a voice call for the
// platform's AV call manager, with its volume, mute, output path and
// whisper mode. Every video-call operation is accepted and does nothing:
// this handset makes no video calls through the port.
//
// Results are TRUE or FALSE (a failed sound-device call is traced with the
// platform's debug print); a caller handle outside the manager's table is
// FALSE.
//
// Relies on the AV call manager's caller records and the sound device.
#pragma once

#include <avmgr/AvCaller.h>

#include "DevSound.h"

BOOL OemAvCreateVoiceCaller(HAvCaller hCaller, AvVolumeCaller volume);
BOOL OemAvDeleteCaller(HAvCaller hCaller);
BOOL OemAvSetCallVolume(HAvCaller hCaller, AvVolumeCaller volume);
// AV_MUTE_VOICE sets the channel's mute; other kinds change nothing (TRUE).
BOOL OemAvMuteCaller(HAvCaller hCaller, AvMuteCallerInfo mute);
BOOL OemAvSetSoundPath(HAvCaller hCaller, SndOutDevPath path);
BOOL OemAvGetSoundPath(HAvCaller hCaller, SndOutDevType* pType);
SndOutDevType OemAvGetExtDevice();
BOOL OemAvSetWhisperMode(HAvCaller hCaller, BOOL bOnOff);
// Voice filters are not offered: FALSE.
BOOL OemAvSetVoiceFilter(HAvCaller hCaller, UINT32 type, BOOL bOn, void* param);
void OemAvSetSendEncodedData(BOOL bSend);

// The video-call operations: TRUE, nothing done.
#define OEM_AV_CALLER_VIDEO_OPS(X)                                                               \
  X(OemAvCreateVideoCaller)                                                                      \
  X(OemAvStartCaller) X(OemAvStopCaller) X(OemAvSetPipPos) X(OemAvSetPipMode) X(OemAvSetPipSize) \
      X(OemAvGetSendEncodedData) X(OemAvSetPipDisplay) X(OemStartMcAmr) X(OemStopMcAmr)          \
          X(OemStartModemAmr) X(OemStopModemAmr) X(OemAvFreezeCaller) X(OemAvUnfreezeCaller)     \
              X(OemAvPauseCaller) X(OemAvRestartCaller) X(OemAvCaptureCaller)                    \
                  X(OemAvStartRecordCaller) X(OemAvStopRecordCaller) X(OemAvStartTxImageData)    \
                      X(OemAvStopTxImageData) X(OemAvStartTxVideoData) X(OemAvStopTxVideoData)   \
                          X(OemAvSwitchCamera) X(OemAvSetCameraDamDispHandle)                    \
                              X(OemAvSetBTLocalRingbackTone) X(OemAvSetCameraInUse)              \
                                  X(OemAvSendRawFrame) X(OemAvStartRawFrame) X(OemAvStopRawFrame)

#define OEM_AV_CALLER_DECLARE(name) BOOL name(...);
OEM_AV_CALLER_VIDEO_OPS(OEM_AV_CALLER_DECLARE)
#undef OEM_AV_CALLER_DECLARE
