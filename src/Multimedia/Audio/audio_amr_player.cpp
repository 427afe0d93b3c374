// The AMR player and recorder (audio_amr.h): the player plays an AMR file
// or memory buffer through an AMR playback session, frame by frame from its
// session callback, and reports to its owner through the audio manager's
// result messages; the recorder writes the frames an AMR recording session
// delivers into a file.
//
// The requests run on "MEDIAAUDIO"; the session callbacks on "AUDIO".
//
// Relies on the audio sessions, the AMR readers, the file manager, the
// kit's microphone calls and the audio manager's request builders.
#include <cstring>

#include "FileMgr.h"
#include "audio_amr.h"
#include "haud_gain.h"
#include "haud_msg.h"

AmrPlayerState gAmrPlayer = {0, -1, nullptr, 0, 0, false, 0, 0, 0, false, 0, false};
AmrRecorderState gAmrRecorder = {0, -1, false, 0, 0};

namespace {

constexpr UInt32 kFramesPerSecond = 50;
constexpr UInt32 kSilenceLength = 13;

AmrPlayerState& P() { return gAmrPlayer; }

// One byte of the source (file or buffer); false at its end.
bool ReadByte(UInt8* b) {
  if (P().isFile) {
    UInt32 got = 0;
    return P().file != INVALID_HOBJ && FmReadFile(P().file, b, 1, &got) && got == 1;
  }
  if (P().buffer == nullptr || P().index >= P().size) return false;
  *b = P().buffer[P().index++];
  return true;
}

UInt32 ReadBytes(UInt8* out, UInt32 n) {
  UInt32 i = 0;
  for (; i < n && ReadByte(out + i); ++i) {
  }
  return i;
}

void SkipBytes(UInt32 n) {
  UInt8 b;
  for (UInt32 i = 0; i < n && ReadByte(&b); ++i) {
  }
}

// Back to the first frame (after the magic).
void Rewind() {
  if (P().isFile) {
    if (P().file != INVALID_HOBJ) FmSeekFile(P().file, SEEK_SET, INT32(AMR_MAGIC_SIZE));
  } else {
    P().index = AMR_MAGIC_SIZE;
  }
  P().ended = false;
}

void CloseFile() {
  if (P().file != INVALID_HOBJ) FmCloseFile(P().file);
  P().file = INVALID_HOBJ;
}

void StopAndClose() {
  if (P().session != 0) {
    Audio_StopSession(P().session);
    Audio_CloseSession(P().session);
  }
  P().session = 0;
}

bool NearTheEnd() { return P().totalTime > 0 && P().lapTime + 1000 >= P().totalTime; }

void Silence(UInt8* dest) {
  std::memset(dest, 0, kSilenceLength);
  dest[0] = 0x04;
}

void ReportEnd(MMHANDLE session) {
  if (P().ended) return;
  P().ended = true;
  HxAmrPlayCBPlayEnd(Int32(P().lapTime));
  Audio_StopSession(session);
}

// The next frame of the source into dest; false at the source's end.
bool NextFrame(UInt8* dest) {
  UInt8 h;
  while (ReadByte(&h)) {
    if ((h & 0x04) != 0 && h < 0x40) {
      const UInt32 n = Audio_AMR_GetFrameLength(h);
      dest[0] = h;
      if (ReadBytes(dest + 1, n - 1) != n - 1) return false;
      if (!P().modeChanged && P().firstHeader != 0 && h != P().firstHeader) P().modeChanged = true;
      if (P().firstHeader == 0) P().firstHeader = h;
      return true;
    }
    if (h == 0x44) {
      SkipBytes(5);
      Silence(dest);
      return true;
    }
    if (h == 0x7C) {
      Silence(dest);
      return true;
    }
  }
  return false;
}

void PlayerCallback(MMHANDLE session, UInt32 message, uintptr_t p1, uintptr_t p2) {
  switch (message) {
    case AUDIO_CBMSG_START:
      P().lapTime = 0;
      P().fills = 0;
      Rewind();
      HxAmrPlayPlayRes(0);
      break;
    case AUDIO_CBMSG_PAUSE:
      HxAmrPlayPauseRes(0);
      break;
    case AUDIO_CBMSG_RESUME:
      HxAmrPlayResumeRes(0);
      break;
    case AUDIO_CBMSG_STOP:
      CloseFile();
      HxAmrPlayStopRes(0);
      break;
    case AUDIO_CBMSG_FINISH:
      CloseFile();
      P().session = 0;
      HxAmrPlayEndRes(0);
      break;
    case AUDIO_CBMSG_FILL: {
      UInt8* dest = reinterpret_cast<UInt8*>(p1);
      const UInt32 wanted = UInt32(p2) / 20 == 0 ? 1 : UInt32(p2) / 20;
      for (UInt32 f = 0; f < wanted && dest != nullptr && !P().ended; ++f) {
        if (!NextFrame(dest)) {
          Silence(dest);
          ReportEnd(session);
          break;
        }
        P().lapTime += 20;
        if (++P().fills % kFramesPerSecond == 0) HxAmrPlayCBSecTick(Int32(P().lapTime));
        if (P().totalTime > 0 && P().lapTime >= P().totalTime) {
          Silence(dest);
          ReportEnd(session);
        }
      }
      break;
    }
    default:
      break;
  }
}

void RecorderCallback(MMHANDLE /*session*/, UInt32 message, uintptr_t p1, uintptr_t p2) {
  AmrRecorderState& r = gAmrRecorder;
  switch (message) {
    case AUDIO_CBMSG_START:
      r.recordedTime = 0;
      r.dumps = 0;
      r.recording = true;
      break;
    case AUDIO_CBMSG_RESUME:
      r.recording = true;
      break;
    case AUDIO_CBMSG_PAUSE:
      r.recording = false;
      break;
    case AUDIO_CBMSG_DUMP:
      if (!r.recording || r.file == INVALID_HOBJ) break;
      if (!FmWriteFile(r.file, reinterpret_cast<const void*>(p1), UInt32(p2))) {
        // A full or failing volume: the file keeps what was written.
        if (r.session != 0) Audio_StopSession(r.session);
        break;
      }
      r.recordedTime += 20;
      if (++r.dumps >= 50) r.dumps = 0;
      break;
    case AUDIO_CBMSG_STOP:
    case AUDIO_CBMSG_FINISH:
      r.recording = false;
      r.session = 0;
      if (r.file != INVALID_HOBJ) FmCloseFile(r.file);
      r.file = INVALID_HOBJ;
      break;
    default:
      break;
  }
}

void StopRecorder() {
  AmrRecorderState& r = gAmrRecorder;
  if (r.session != 0) {
    Audio_StopSession(r.session);
    Audio_CloseSession(r.session);
  }
  r.session = 0;
  if (r.file != INVALID_HOBJ) FmCloseFile(r.file);
  r.file = INVALID_HOBJ;
  r.recording = false;
}

}  // namespace

void AmrPlayerInit(uintptr_t path, uintptr_t buffer, uintptr_t size, uintptr_t isFile) {
  StopAndClose();
  CloseFile();
  P().isFile = isFile == 1;
  P().buffer = reinterpret_cast<const UInt8*>(buffer);
  P().size = UInt32(size);
  P().index = 0;
  P().firstHeader = 0;
  P().modeChanged = false;
  P().ended = false;
  P().lapTime = 0;
  P().totalTime = P().isFile ? Audio_AMR_GetAmrFile_Info(reinterpret_cast<const char*>(path), 6)
                             : Audio_AMR_GetPlayTime_fromBuffer();
  HxAmrPlayInitRes(Int32(P().totalTime));
}

void AmrPlayerPlay(uintptr_t path, uintptr_t buffer, uintptr_t size, uintptr_t isFile) {
  StopAndClose();
  P().isFile = isFile == 1;
  const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_AMR, AUDIO_LINK_NEAR);
  if (h == 0) {
    HxAmrPlayPlayRes(-1);
    return;
  }
  if (P().isFile) {
    CloseFile();
    P().file = FmOpenFile(reinterpret_cast<const char*>(path), FM_READ);
    if (P().file == INVALID_HOBJ) {
      Audio_CloseSession(h);
      HxAmrPlayPlayRes(-1);
      return;
    }
  } else {
    P().buffer = reinterpret_cast<const UInt8*>(buffer);
    P().size = UInt32(size);
  }
  P().session = h;
  P().ended = false;
  Audio_StartSession(h, PlayerCallback);
}

void AmrPlayerStop() {
  if (P().session == 0) return;
  Audio_StopSession(P().session);
  if (!P().isFile) {
    Audio_CloseSession(P().session);
    P().session = 0;
  }
}

void AmrPlayerPause() {
  if (P().session != 0) Audio_PauseSession(P().session);
}

void AmrPlayerResume() {
  if (P().session == 0) return;
  if (NearTheEnd()) HxAmrPlayCBPlayEnd(Int32(P().lapTime));
  Audio_ResumeSession(P().session);
}

void AmrPlayerEnd() {
  StopAndClose();
  CloseFile();
  P().totalTime = 0;
}

void AmrPlayerSeek(Int32 seconds) {
  if (seconds > 0) {
    if (NearTheEnd()) {
      HxAmrPlayCBPlayEnd(Int32(P().lapTime));
    } else {
      UInt32 frames = UInt32(seconds) * kFramesPerSecond;
      UInt8 h;
      while (frames > 0 && ReadByte(&h)) {
        if ((h & 0x04) != 0 && h < 0x40) {
          SkipBytes(Audio_AMR_GetFrameLength(h) - 1);
        } else if (h == 0x44) {
          SkipBytes(5);
        } else if (h != 0x7C) {
          continue;
        }
        --frames;
        P().lapTime += 20;
      }
    }
  } else if (seconds < 0) {
    const UInt32 frameLength = P().firstHeader != 0 ? Audio_AMR_GetFrameLength(P().firstHeader) : 0;
    if (!P().modeChanged && frameLength != 0 && P().lapTime >= 1000) {
      const UInt32 back = kFramesPerSecond * frameLength;
      if (P().isFile) {
        INT32 at = FmTellFile(P().file) - INT32(back);
        FmSeekFile(P().file, SEEK_SET, at < INT32(AMR_MAGIC_SIZE) ? INT32(AMR_MAGIC_SIZE) : at);
      } else {
        P().index = P().index >= back + AMR_MAGIC_SIZE ? P().index - back : AMR_MAGIC_SIZE;
      }
      P().lapTime -= 1000;
    } else {
      Rewind();
      P().lapTime = 0;
    }
  }
  HxAmrPlayCBSecTick(Int32(P().lapTime));
  HxAmrPlaySeekRes(Int32(P().lapTime));
}

UInt32 AmrRecorderInit(const char* path, UInt32 format) {
  StopRecorder();
  AmrRecorderState& r = gAmrRecorder;
  const MMHANDLE h = Audio_OpenSession(AUDIO_MODE_RECORD, format, AUDIO_LINK_NEAR);
  if (h == 0) return 0;
  if (format == MEDIA_AMR) Audio_SetRecordAmrMode(h, 7);  // 12.2 kbit/s
  // A new recording replaces the whole file: the tail of a longer old file
  // would otherwise follow the new frames.
  r.file = path != nullptr ? FmOpenFile(path, FM_CREATE | FM_WRITE | FM_TRUNCATE) : INVALID_HOBJ;
  if (r.file == INVALID_HOBJ) {
    Audio_CloseSession(h);
    return 0;
  }
  r.session = h;
  return h;
}

void AmrRecorderStart() {
  if (gAmrRecorder.session != 0) Audio_StartSession(gAmrRecorder.session, RecorderCallback);
}

void AmrRecorderStop() {
  if (gAmrRecorder.session != 0) Audio_StopSession(gAmrRecorder.session);
}

void AmrRecorderPause() {
  if (gAmrRecorder.session != 0) Audio_PauseSession(gAmrRecorder.session);
}

void AmrRecorderResume() {
  if (gAmrRecorder.session == 0) return;
  AUDIO_SetMicrophoneOn(2);
  if (headset_curr_state == 1) {
    AUDIO_DRV_SelectMIC(1);
    AUDIO_SetMicrophoneGain(head_rec_mic);
  } else {
    AUDIO_DRV_SelectMIC(0);
    AUDIO_SetMicrophoneGain(loud_rec_mic);
  }
  Audio_ResumeSession(gAmrRecorder.session);
}

void AmrRecorderEnd() { StopRecorder(); }
