// The adaptation's entries in the tables of the layers below it
// (OemAvHooks.h).
//
// Relies on the GL player and recorder layers, the recorder ports, the
// melody and tone player, the motion codec layer, the streaming player's
// codec shims, the audio manager's adaptation and motion-output tables and
// the sound driver's player-port table.
#include "OemAvHooks.h"

#include <cstring>

#include "GL_Player.h"
#include "GL_Record.h"
#include "GL_motion_api.h"
#include "Helix_api.h"
#include "OemAvPlayer.h"
#include "OemAvRecorder.h"
#include "OemDevSound.h"

namespace {

// "HMEDIA" create: the payload holds where the new handle goes.
UInt32 Open(void* payload) {
  uint32_t* target = nullptr;
  if (payload != nullptr) std::memcpy(&target, payload, sizeof target);
  return Play_Open(target);
}

// "HMEDIA" start: the payload points to the posted start record, copied
// before use so that a later start may reuse it.
UInt32 Start(const void* payload) {
  const GL_PLAY_MSG_t* posted = nullptr;
  if (payload != nullptr) std::memcpy(&posted, payload, sizeof posted);
  if (posted == nullptr) return PLAY_RC_INVALID_PARAMETER;
  const GL_PLAY_MSG_t m = *posted;
  return Play_Start(m.FilePath, m.play_End_CB, m.hHandler, m.start_time);
}

UInt32 Pause(UInt32 h) { return Play_Pause(h); }
UInt32 Resume(UInt32 h) { return Play_Resume(h); }
UInt32 Stop(UInt32 h) { return Play_Stop(h); }
UInt32 Close(UInt32 h) { return Play_Close(h); }

// "HMEDIA": the recorder requests act on the layer's one recorder.
UInt32 RecordPause() { return Record_RecordPause(Record_GetHandler()); }
UInt32 RecordResume() { return Record_RecordResume(Record_GetHandler()); }
UInt32 RecordCancel() { return Record_RecordStop(Record_GetHandler()); }
UInt32 AudioRecordStop() { return Record_AudioRecordStop(); }
UInt32 VideoRecordStop() { return Record_VideoRecordStop(); }

MediaAudioAdaptation MakeAdaptation() {
  MediaAudioAdaptation a{};
  a.melodyEnd = ZozeCB;
  a.dtmfEnd = DtmfCB;
  a.amrAnswer = _AMRCB;
  a.melodyLaptime = _AvGetCurrentLaptimeZozePlayer;
  a.playOpen = Open;
  a.playStart = Start;
  a.playPause = Pause;
  a.playResume = Resume;
  a.playStop = Stop;
  a.playClose = Close;
  a.setResponse = GL_MediaPlayer_SetResponse;
  a.audioRecorderAnswer = _OemAvRecorderBCOMCB;
  a.videoRecorderAnswer = OemMmeRecordCB;
  a.recordPause = RecordPause;
  a.recordResume = RecordResume;
  a.recordCancel = RecordCancel;
  a.audioRecordStop = AudioRecordStop;
  a.videoRecordStop = VideoRecordStop;
  return a;
}

const MediaAudioAdaptation kAdaptation = MakeAdaptation();

OemSndAvPlayerPort MakePlayerPort() {
  OemSndAvPlayerPort port{};
  port.isPaused = __OemAvIsPaused;
  port.outputMute = __OemAvOutputMute;
  port.outputUnMute = __OemAvOutputUnMute;
  port.getMultiCh = __OemAvGetMultiCh;
  return port;
}

const OemSndAvPlayerPort kPlayerPort = MakePlayerPort();

const MediaAudioMotionOutput kMotionOutput = {Motion_AudioDecode_Open, Motion_AudioDecode_Frame,
                                              Motion_AudioDecode_Close, MPEG4_Video_Display_Resp,
                                              MPEG4_Video_Close_Resp};

}  // namespace

void OemAvInstallHooks() {
  MediaAudio_SetAdaptation(&kAdaptation);
  OemSndInstallAvPlayerPort(&kPlayerPort);
  OemAvInstallMotionOutput();
}

void OemAvInstallMotionOutput() { MediaAudio_SetMotionOutput(&kMotionOutput); }
