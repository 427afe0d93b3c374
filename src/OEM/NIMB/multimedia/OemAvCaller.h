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

#include "DevSound.h"
#include "avmgr/AvCaller.h"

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

// The video-call operations: TRUE, nothing done (their arguments, whatever
// the manager passes, are not read).
BOOL OemAvCreateVideoCaller(...);
BOOL OemAvStartCaller(...);
BOOL OemAvStopCaller(...);
BOOL OemAvSetPipPos(...);
BOOL OemAvSetPipMode(...);
BOOL OemAvSetPipSize(...);
BOOL OemAvGetSendEncodedData(...);
BOOL OemAvSetPipDisplay(...);
BOOL OemStartMcAmr(...);
BOOL OemStopMcAmr(...);
BOOL OemStartModemAmr(...);
BOOL OemStopModemAmr(...);
BOOL OemAvFreezeCaller(...);
BOOL OemAvUnfreezeCaller(...);
BOOL OemAvPauseCaller(...);
BOOL OemAvRestartCaller(...);
BOOL OemAvCaptureCaller(...);
BOOL OemAvStartRecordCaller(...);
BOOL OemAvStopRecordCaller(...);
BOOL OemAvStartTxImageData(...);
BOOL OemAvStopTxImageData(...);
BOOL OemAvStartTxVideoData(...);
BOOL OemAvStopTxVideoData(...);
BOOL OemAvSwitchCamera(...);
BOOL OemAvSetCameraDamDispHandle(...);
BOOL OemAvSetBTLocalRingbackTone(...);
BOOL OemAvSetCameraInUse(...);
BOOL OemAvSendRawFrame(...);
BOOL OemAvStartRawFrame(...);
BOOL OemAvStopRawFrame(...);
