// The call audio port (OemAvCaller.h).
//
// Relies on the AV call manager's caller records, the sound device and the
// platform's debug print.
#include "OemAvCaller.h"

namespace {

// Maps calls of the AV call manager onto the sound channel noted in a caller record.
// OemAvCreateVoiceCaller opens the channel and stores its handle in the record; volume, mute,
// path, whisper mode and delete then fetch that record and act on the stored channel, so the
// creation has to come first. The record takes a new volume or mute only after the sound device
// accepted it, which keeps the two in step. The video entries touch neither record nor device.
constexpr UINT32 kCallerLog = MID_AVMEDIA;

}  // namespace

// Fills a fresh parameter block from the volume, opens an AMR voice channel on output path 0 and
// writes the record last, so a failed open leaves the record as it was.
BOOL OemAvCreateVoiceCaller(HAvCaller hCaller, AvVolumeCaller volume) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  if (c == nullptr) return FALSE;
  SndInputParam in = {};
  in.type = SND_TYPE_VOICECALL_AMR;
  in.volume.leftVolume = volume.leftVolume;
  in.volume.rightVolume = volume.rightVolume;
  in.volume.presetID = volume.presetID;
  in.sndOutDevPath = SndOutDevPath(0);
  in.hAvPlayer = -1;  // a call, no player
  in.sndMute = {FALSE, FALSE};
  in.bExDevDisabled = FALSE;
  const HSndChannel ch = SndCreateChannel(in);
  if (ch == SND_INVALID_CHANNEL) {
    SysDebugPrintf(kCallerLog, "OemAvCreateVoiceCaller: Fail to SndCretaeChannel");
    return FALSE;
  }
  c->bUsed = TRUE;
  c->hSndChannel = ch;
  return TRUE;
}

BOOL OemAvDeleteCaller(HAvCaller hCaller) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  if (c == nullptr) return FALSE;
  if (!SndDeleteChannel(c->hSndChannel)) {
    SysDebugPrintf(kCallerLog, "OemAvDeleteCaller: Fail to SndDeleteChannel");
    return FALSE;
  }
  return TRUE;
}

BOOL OemAvSetCallVolume(HAvCaller hCaller, AvVolumeCaller volume) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  if (c == nullptr) return FALSE;
  // The preset goes to the device only; the record keeps left and right.
  const SndVolume v = {volume.leftVolume, volume.rightVolume, volume.presetID};
  if (!SndSetVolume(c->hSndChannel, v)) {
    SysDebugPrintf(kCallerLog, "OemAvSetCallVolume: Fail To Set Volume ");
    return FALSE;
  }
  c->volume.leftVolume = volume.leftVolume;
  c->volume.rightVolume = volume.rightVolume;
  return TRUE;
}

BOOL OemAvMuteCaller(HAvCaller hCaller, AvMuteCallerInfo mute) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  if (c == nullptr) return FALSE;
  if (mute.muteCallerType != AV_MUTE_VOICE) return TRUE;
  // The input device's flag comes first, the output device's second; swapping them would silence
  // the wrong side.
  const SndMute m = {mute.voiceMuteInfo.inDevMute, mute.voiceMuteInfo.outDevMute};
  if (!SndSetMute(c->hSndChannel, m)) {
    SysDebugPrintf(kCallerLog, "OemAvMuteCaller: Fail to SndSetMute");
    return FALSE;
  }
  c->mute.voiceMuteInfo = mute.voiceMuteInfo;
  return TRUE;
}

BOOL OemAvSetSoundPath(HAvCaller hCaller, SndOutDevPath path) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  // The null test comes first and ends the expression, so no channel is read from a missing
  // record.
  return c != nullptr && SndSetDevPathEx(c->hSndChannel, path) ? TRUE : FALSE;
}

BOOL OemAvGetSoundPath(HAvCaller hCaller, SndOutDevType* pType) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  return c != nullptr && SndGetDevPath(c->hSndChannel, pType) ? TRUE : FALSE;
}

// No caller is needed: the question goes to the device as a whole, not to a channel.
SndOutDevType OemAvGetExtDevice() { return SndGetExtDevice(); }

BOOL OemAvSetWhisperMode(HAvCaller hCaller, BOOL bOnOff) {
  AvCallerInfo* c = AvMgrCaller(hCaller);
  // The switch travels as the second argument of SndSetMicVolume; no whisper state is kept in the
  // record.
  return c != nullptr && SndSetMicVolume(c->hSndChannel, bOnOff) ? TRUE : FALSE;
}

BOOL OemAvSetVoiceFilter(HAvCaller, UINT32, BOOL, void*) { return FALSE; }

void OemAvSetSendEncodedData(BOOL) {}

BOOL OemAvCreateVideoCaller(...) { return TRUE; }
BOOL OemAvStartCaller(...) { return TRUE; }
BOOL OemAvStopCaller(...) { return TRUE; }
BOOL OemAvSetPipPos(...) { return TRUE; }
BOOL OemAvSetPipMode(...) { return TRUE; }
BOOL OemAvSetPipSize(...) { return TRUE; }
BOOL OemAvGetSendEncodedData(...) { return TRUE; }
BOOL OemAvSetPipDisplay(...) { return TRUE; }
BOOL OemStartMcAmr(...) { return TRUE; }
BOOL OemStopMcAmr(...) { return TRUE; }
BOOL OemStartModemAmr(...) { return TRUE; }
BOOL OemStopModemAmr(...) { return TRUE; }
BOOL OemAvFreezeCaller(...) { return TRUE; }
BOOL OemAvUnfreezeCaller(...) { return TRUE; }
BOOL OemAvPauseCaller(...) { return TRUE; }
BOOL OemAvRestartCaller(...) { return TRUE; }
BOOL OemAvCaptureCaller(...) { return TRUE; }
BOOL OemAvStartRecordCaller(...) { return TRUE; }
BOOL OemAvStopRecordCaller(...) { return TRUE; }
BOOL OemAvStartTxImageData(...) { return TRUE; }
BOOL OemAvStopTxImageData(...) { return TRUE; }
BOOL OemAvStartTxVideoData(...) { return TRUE; }
BOOL OemAvStopTxVideoData(...) { return TRUE; }
BOOL OemAvSwitchCamera(...) { return TRUE; }
BOOL OemAvSetCameraDamDispHandle(...) { return TRUE; }
BOOL OemAvSetBTLocalRingbackTone(...) { return TRUE; }
BOOL OemAvSetCameraInUse(...) { return TRUE; }
BOOL OemAvSendRawFrame(...) { return TRUE; }
BOOL OemAvStartRawFrame(...) { return TRUE; }
BOOL OemAvStopRawFrame(...) { return TRUE; }
