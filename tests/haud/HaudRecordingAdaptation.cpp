// The recording adaptation of the audio manager's tests
// (HaudRecordingAdaptation.h).
#include "HaudRecordingAdaptation.h"

#include "audio/AudioHw.h"

namespace haudtest {

namespace {

// The play position in milliseconds that melodyLaptime reports, whichever player is asked for.
UInt32 gLaptime = 0;

// Reads the 32-bit word i of a message's payload, or 0 when the message, its buffer or the word is
// missing. Word 1 needs at least 8 bytes, so a 4-byte notice is recorded with code 0 instead of
// reading past its end.
UInt32 Word(const InterTaskMsg_t* m, int i) {
  if (m == nullptr || m->dataBuf == nullptr || m->dataLength < (i + 1) * 4u) return 0;
  return static_cast<const UInt32*>(m->dataBuf)[i];
}

// Records an operation with its argument and reports success with 0, the result that the task then
// passes on to the player.
UInt32 Op(const char* name, UInt32 argument) {
  AudioHwRecord("%s(%u)", name, argument);
  return 0;
}

UInt32 Op0(const char* name) {
  AudioHwRecord("%s()", name);
  return 0;
}

MediaAudioAdaptation Make() {
  // The braces clear the whole structure, so an entry not assigned below is null.
  MediaAudioAdaptation a{};
  a.melodyEnd = [](InterTaskMsg_t* m) {
    AudioHwRecord("ZozeCB(player %d, code %u)", Int32(Word(m, 0)), Word(m, 1));
  };
  a.dtmfEnd = [](InterTaskMsg_t* m) { AudioHwRecord("DtmfCB(player %d)", Int32(Word(m, 0))); };
  a.amrAnswer = [](UInt32 id, Int32 value) { AudioHwRecord("_AMRCB(%u, %d)", id, value); };
  a.melodyLaptime = [](Int32) { return gLaptime; };
  a.playOpen = [](void*) {
    AudioHwRecord("Play_Open()");
    return UInt32(0);
  };
  a.playStart = [](const void*) {
    AudioHwRecord("Play_Start()");
    return UInt32(0);
  };
  a.playPause = [](UInt32 h) { return Op("Play_Pause", h); };
  a.playResume = [](UInt32 h) { return Op("Play_Resume", h); };
  a.playStop = [](UInt32 h) { return Op("Play_Stop", h); };
  a.playClose = [](UInt32 h) { return Op("Play_Close", h); };
  a.setResponse = [](UInt32 slot, UInt32 result) {
    AudioHwRecord("GL_MediaPlayer_SetResponse(%u, %u)", slot, result);
  };
  a.audioRecorderAnswer = [](UInt32 id, void*) { AudioHwRecord("_OemAvRecorderBCOMCB(0x%X)", id); };
  a.videoRecorderAnswer = [](UInt32 id, void*) { AudioHwRecord("OemMmeRecordCB(0x%X)", id); };
  // This operation takes no argument; the 1 is fixed text in the trace.
  a.recordPause = [] { return Op("Record_RecordPause", 1); };
  a.recordResume = [] { return Op("Record_RecordResume", 1); };
  a.recordCancel = [] { return Op("Record_RecordStop", 1); };
  a.audioRecordStop = [] { return Op0("Record_AudioRecordStop"); };
  a.videoRecordStop = [] { return Op0("Record_VideoRecordStop"); };
  a.recordTestStart = [] { return Op0("Record_Test_StartRecord"); };
  a.recordTestStop = [] { return Op0("Record_Test_StopRecord"); };
  return a;
}

// The address is handed to the audio manager, so the object has static lifetime and outlasts any
// test that installs it.
const MediaAudioAdaptation kRecording = Make();

// The entries are matched by position and must keep the order of the structure's members. Only
// lengths are recorded, not the data.
const MediaAudioMotionOutput kRecordingMotion = {
    [](UInt8 kind, const UInt8*, UInt32 headerLength) {
      AudioHwRecord("audioDecodeOpen(%u, %u)", unsigned(kind), headerLength);
      return UInt32(0);
    },
    [](const UInt8*, UInt32 length) {
      AudioHwRecord("audioDecodeFrame(%u)", length);
      return UInt32(0);
    },
    [] {
      AudioHwRecord("audioDecodeClose()");
      return UInt32(0);
    },
    [](void*, UInt32 length) { AudioHwRecord("videoDisplayResp(%u)", length); },
    [] { AudioHwRecord("videoCloseResp()"); },
};

}  // namespace

void InstallRecordingAdaptation() {
  // Clears a position set by an earlier test, so each melody starts from 0 unless its test asks
  // for more.
  gLaptime = 0;
  MediaAudio_SetAdaptation(&kRecording);
  InstallRecordingMotionOutput();
}

void InstallRecordingMotionOutput() { MediaAudio_SetMotionOutput(&kRecordingMotion); }

void SetOwnerLaptime(UInt32 ms) { gLaptime = ms; }

}  // namespace haudtest
