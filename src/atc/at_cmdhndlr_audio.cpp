// The transducer-test AT commands (at_cmdhndlr_audio.h).
#include "at_cmdhndlr_audio.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DevVibrator.h"
#include "OemAvCamera.h"
#include "OemAvRadio.h"
#include "OemCameraTestMode.h"
#include "OemTestMode.h"
#include "at_reply.h"
#include "audio/AudioKit.h"
#include "board/BoardGpio.h"
#include "haud_access_stubs.h"
#include "haud_amp8991.h"
#include "haud_gain.h"
#include "haud_loopback.h"
#include "haud_testsound.h"
#include "pshdisplay/OemPsh.h"

UInt8 simpleTestitem = AT_SIMPLE_NONE;
UInt32 gplayerHandle = 0, gplayerCurrHandle = 0;
MMHANDLE gAtMelodySession = 0;

const char* const AT_TEST_SOUND_FILES[6] = {
    nullptr,
    "/SystemFS/Test/Sound/1_1kHz_0dB.mp3",
    "/Mount/MMC/1KHz.mp3",
    "/SystemFS/Test/Sound/test_both.mp3",
    "/SystemFS/Test/Sound/test_left.mp3",
    "/SystemFS/Test/Sound/test_right.mp3",
};

namespace {

constexpr UInt16 kErrBadArgs = 602;
constexpr UInt16 kErrZero = 0;
constexpr Ticks_t kRouteSettle = 10;
constexpr Ticks_t kPlayerSettle = 20;
constexpr int kEarSwitchPin = 18;

using atreply::Fail;
using atreply::Is;
using atreply::Line;
using atreply::Log;
using atreply::Ok;

// ---- The test melody: a standard MIDI file (format 1, a tempo track and a
// melody track, 480 ticks per quarter note), one octave up and down.
constexpr UInt8 kScale[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60};
constexpr size_t kNoteBytes = 9;  // note on at delta 0, note off after 480 ticks
constexpr size_t kTempoTrack = 8 + 11;
constexpr size_t kMelodyTrack = 8 + 3 /*program*/ + sizeof kScale * kNoteBytes + 4 /*end*/;
constexpr size_t kMelodyBytes = 14 + kTempoTrack + kMelodyTrack;

constexpr std::array<UInt8, kMelodyBytes> MakeMelody() {
  std::array<UInt8, kMelodyBytes> m{};
  size_t at = 0;
  auto put = [&](std::initializer_list<UInt8> bytes) {
    for (UInt8 b : bytes) m[at++] = b;
  };
  auto put32 = [&](size_t v) { put({UInt8(v >> 24), UInt8(v >> 16), UInt8(v >> 8), UInt8(v)}); };
  put({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0});
  put({'M', 'T', 'r', 'k'});
  put32(kTempoTrack - 8);
  put({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x2F, 0});
  put({'M', 'T', 'r', 'k'});
  put32(kMelodyTrack - 8);
  put({0, 0xC0, 0});  // piano
  for (UInt8 note : kScale) put({0, 0x90, note, 0x64, 0x83, 0x60, 0x80, note, 0x00});
  put({0, 0xFF, 0x2F, 0});
  return m;
}
constexpr std::array<UInt8, kMelodyBytes> kMelodyData = MakeMelody();
static_assert(kMelodyData[kMelodyBytes - 1] == 0 && kMelodyData[kMelodyBytes - 2] == 0x2F);
// The session reads the melody from a buffer of its own type; nothing
// writes it.
std::array<UInt8, kMelodyBytes> gMelody = kMelodyData;

void play1CB(MMHANDLE /*handle*/, UInt32 /*message*/, uintptr_t /*p1*/, uintptr_t /*p2*/) {
  OemPshDisplayString(10, 1, "Inside play1CB");
}

// ---- Vibrator --------------------------------------------------------------------------------
void VibratorOn() {
  Log("AT+VIBRATOR::starting the vibrator");
  VibStart(100, 0xFFFE, 0, 0);
  simpleTestitem = AT_SIMPLE_VIBRATOR;
}
void VibratorOff() {
  Log("AT+VIBRATOR::stopping the vibrator");
  VibStop();
}

// Plays test sound `kind` on a route set by `route`.
Int32 PlayOnRoute(UInt8 chan, UInt8 kind, void (*route)(), const char* line) {
  MP3ATPlay(0);
  OSTASK_Sleep(kPlayerSettle);
  route();
  MP3ATPlay(kind);
  if (line != nullptr) AT_OutputStr(chan, line);
  return Ok(chan);
}
void EarBoth() { AT_SetAudioModeEar(2); }

// The player's stop forms answer their line.
Int32 StopPlayer(UInt8 chan, UInt8 accessType, const char* line, const char* invalid) {
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrBadArgs, invalid);
  MP3ATPlay(0);
  return Line(chan, line);
}

}  // namespace

// ---- Simple test items -------------------------------------------------------------------------
void DiagStopSimpleTestItem(UInt8 item) {
  switch (item) {
    case AT_SIMPLE_CAMERA_TESTMODE:
      cameraKeyCount = 2;
      OemCameraTestMode();  // stops the preview
      break;
    case AT_SIMPLE_CAMERA:
      cameraKeyCount = 2;
      OemAvStopCamera();
      break;
    case AT_SIMPLE_VIBRATOR:
      VibStop();
      break;
    case AT_SIMPLE_RECEIVER_MELODY:
    case AT_SIMPLE_LEFT_MELODY:
    case AT_SIMPLE_RIGHT_MELODY:
      MP3ATPlay(0);
      break;
    case AT_SIMPLE_LOOPBACK:
      HAUD_LoopBackTestMode(0);
      break;
    default:
      break;
  }
}

// ---- Player ------------------------------------------------------------------------------------
void AT_SetAudioModeOff() { AMP8991_SetMute(1, 0, HAUD_TEST_AMP_TYPE); }

void MP3ATPlay(UInt8 kind) {
  if (kind == 0) {
    AT_SetAudioModeOff();
    HAUD_TestSoundStop();
    return;
  }
  if (kind >= sizeof AT_TEST_SOUND_FILES / sizeof AT_TEST_SOUND_FILES[0]) return;
  gplayerHandle = gplayerCurrHandle = HAUD_TestSoundPlay(AT_TEST_SOUND_FILES[kind], 100);
  char line[64];
  std::snprintf(line, sizeof line, "gplayerHandle=%u,gplayerCurrHandle=%u", gplayerHandle,
                gplayerCurrHandle);
  Log(line);
}

// ---- Routes ------------------------------------------------------------------------------------
void AT_SetAudioModeSpeaker() {
  HAUD_TestRouteHandset(true, true, amp8991_spk_input_gain[4], 1);
  OSTASK_Sleep(kRouteSettle);
  AMP8991_SetVolume(HAUD_TEST_AMP_FULL_VOLUME, HAUD_TEST_AMP_FULL_VOLUME, 1, HAUD_TEST_AMP_TYPE);
}

void AT_SetAudioModeReciever() {
  HAUD_TestRouteHandset(false, true, 0, 2);
  OSTASK_Sleep(kRouteSettle);
}

void AT_SetAudioModeEar(UInt8 side) {
  const bool right = side == 0 || side == 2;
  const bool left = side == 1 || side == 2;
  AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_MUTE);
  AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_MUTE);
  AUDIO_DRV_SetAudioMixerGain(2048, 2048);
  if (right) {
    AUDIO_DRV_SelectRightSpkOutput(1);
    AUDIO_DRV_SetRChannelMode(1);
    AUDIO_DRV_PowerUpRightSpk();
  } else {
    AUDIO_DRV_PowerDownRightSpk();
  }
  if (left) {
    AUDIO_DRV_SelectLeftSpkOutput(1);
    AUDIO_DRV_SetLChannelMode(1);
    AUDIO_DRV_PowerUpLeftSpk();
  } else {
    AUDIO_DRV_PowerDownLeftSpk();
  }
  if (right) AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_UNMUTE);
  if (left) AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_UNMUTE);
  audvoc_write_register(HAUD_TEST_DSP_ROUTE_REG, 32896);
  OSTASK_Sleep(1);
  AUDIO_DRV_SetAudioLRChannel(2, 2);
  post_msg(HAUD_TEST_CODEC_CMD, HAUD_TEST_CODEC_ROUTE_REG, 3, 1);
  AUDIO_DRV_SetAudioPathGain(HAUD_TEST_PATH_GAIN, HAUD_TEST_PATH_GAIN);
  HAUD_TestSpeakerVolume(5);
  if (right) AUDIO_DRV_SetRightSpkPGA(5);
  if (left) AUDIO_DRV_SetLeftSpkPGA(5);
  AMP8991_SetInputGain(amp8991_hp_input_gain[4], 4, HAUD_TEST_AMP_TYPE);
  AMP8991_SetPath(4, HAUD_TEST_AMP_TYPE);
  OSTASK_Sleep(kRouteSettle);
  AMP8991_SetVolume(HAUD_TEST_AMP_FULL_VOLUME, HAUD_TEST_AMP_FULL_VOLUME, 4, HAUD_TEST_AMP_TYPE);
}

const UInt8* AT_TestMelody() { return gMelody.data(); }
UInt32 AT_TestMelodyLength() { return static_cast<UInt32>(gMelody.size()); }

// ---- Commands ----------------------------------------------------------------------------------
Int32 ATCmd_Speaker(AT_CMD_PARMS) {
  if (Is(p1, "LEFT", "left") || Is(p1, "RIGHT", "right")) {
    Log("AT+SpeakerMelody:: ON");
    return PlayOnRoute(chan, 3, AT_SetAudioModeSpeaker, nullptr);
  }
  if (Is(p1, "OFF", "off")) {
    Log("AT+SpeakerMelody:: OFF");
    MP3ATPlay(0);
    AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_MUTE);
    AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_MUTE);
    AUDIO_DRV_PowerDownRightSpk();
    AUDIO_DRV_PowerDownLeftSpk();
    return Ok(chan);
  }
  return Fail(chan, kErrBadArgs, "AT+SpeakerMelody: Invalid arguments");
}

Int32 ATCmd_ReceiverMelody(AT_CMD_PARMS) {
  DiagStopSimpleTestItem(simpleTestitem);
  if (Is(p1, "ON", "on")) {
    Log("AT+ReceiverMelody:: ON");
    PlayOnRoute(chan, 3, AT_SetAudioModeReciever, nullptr);
    simpleTestitem = AT_SIMPLE_RECEIVER_MELODY;
    return AT_STATUS_DONE;
  }
  if (Is(p1, "OFF", "off")) {
    Log("AT+ReceiverMelody:: OFF");
    MP3ATPlay(0);
    return Ok(chan);
  }
  return Fail(chan, kErrBadArgs, "AT+ReceiverMelody: Invalid arguments");
}

Int32 ATCmd_EARLOOPON(AT_CMD_PARMS) {
  HAUD_LoopBackTestMode(2);
  return Ok(chan);
}

Int32 ATCmd_EARLOOPOFF(AT_CMD_PARMS) {
  HAUD_LoopBackTestMode(0);
  return Ok(chan);
}

Int32 ATCmd_LOOPBACK(AT_CMD_PARMS) {
  if (Is(p1, "ON", "on")) {
    HAUD_LoopBackTestMode(3);
    simpleTestitem = AT_SIMPLE_LOOPBACK;
  } else if (Is(p1, "OFF", "off")) {
    HAUD_LoopBackTestMode(0);
  }
  return Ok(chan);
}

Int32 ATCmd_MPPLAY(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR)
    return Fail(chan, kErrBadArgs, "AT+MPPLAY: Invalid Access arguments");
  return PlayOnRoute(chan, 1, EarBoth, nullptr);
}

Int32 ATCmd_MPSTOP(AT_CMD_PARMS) {
  return StopPlayer(chan, accessType, "+MMPSTOP:", "AT+MPSTOP: Invalid Access arguments");
}

Int32 ATCmd_EMMPPLAY(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR)
    return Fail(chan, kErrBadArgs, "AT+EMMPPLAY: Invalid Access arguments");
  UInt8* data = nullptr;
  UInt32 length = 0;
  if (OemGetFileInfo(AT_TEST_SOUND_FILES[2], &data, &length) == 0)
    return Fail(chan, kErrBadArgs, "AT+EMMPPLAY: FILE NOT PRESENT");
  OemFreeMemory(data);
  return PlayOnRoute(chan, 2, EarBoth, "+EMMPPLAY:");
}

Int32 ATCmd_EMMPSTOP(AT_CMD_PARMS) {
  return StopPlayer(chan, accessType, "+EMMPSTOP:", "AT+EMMPSTOP: Invalid Access arguments");
}

Int32 ATCmd_MP3START(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR) return Fail(chan, kErrZero, "AT+SLEEP:: Inavlid Option");
  // A second start would lose the open session: the running one goes first.
  if (gAtMelodySession != 0) {
    Audio_StopSession(gAtMelodySession);
    Audio_CloseSession(gAtMelodySession);
    gAtMelodySession = 0;
  }
  // The melody is a standard MIDI file: a MIDI session, on the near link,
  // the one link the MIDI device plays on.
  const MMHANDLE handle = Audio_OpenSession(AUDIO_MODE_PLAYBACK, MEDIA_MIDI, AUDIO_LINK_NEAR);
  if (handle == 0) {
    AT_OutputStr(chan, "MP3Start open session not created");
    return Fail(chan, kErrZero, nullptr);
  }
  gAtMelodySession = handle;
  Audio_SetVolume(handle, 30, 4);
  AT_OutputStr(chan, "Audio_SetVolume is called successfully");
  Audio_SetPlaybackLength(handle, AT_TestMelodyLength());
  AT_OutputStr(chan, "Audio_SetPlaybackLen;gth is called successfully");
  Audio_SetPlaybackBuffer(handle, gMelody.data());
  AT_OutputStr(chan, "Audio_SetPlaybackBuffer is called successfully");
  Audio_StartSession(handle, play1CB);
  AT_OutputStr(chan, "Audio_StartSession is called successfully");
  return Ok(chan);
}

Int32 ATCmd_MP3STOP(AT_CMD_PARMS) {
  if (accessType != AT_ACCESS_REGULAR || gAtMelodySession == 0)
    return Fail(chan, kErrZero, "AT+MP3STOP:: no melody session");
  Audio_StopSession(gAtMelodySession);
  Audio_CloseSession(gAtMelodySession);
  gAtMelodySession = 0;
  return Ok(chan);
}

Int32 ATCmd_EARSW(AT_CMD_PARMS) {
  AT_OutputStr(chan, "AT+EARSW");
  if (accessType == AT_ACCESS_REGULAR)
    AT_OutputStr(chan, GPIO_ReadPin(kEarSwitchPin) == 1 ? "EarSwitch Off" : "EarSwitch On");
  return Ok(chan);
}

Int32 ATCmd_VIBRATOR(AT_CMD_PARMS) {
  DiagStopSimpleTestItem(simpleTestitem);
  if (Is(p1, "ON", "on")) {
    VibratorOn();
  } else if (Is(p1, "OFF", "off")) {
    VibratorOff();
  } else {
    return Fail(chan, kErrBadArgs, "AT+VIBRATOR:: Invalid arguments");
  }
  return Ok(chan);
}

Int32 ATCmd_VIBRTEST(AT_CMD_PARMS) {
  DiagStopSimpleTestItem(simpleTestitem);
  if (p2 != nullptr && std::strcmp(p2, "1") == 0) {
    VibratorOn();
  } else if (p2 != nullptr && std::strcmp(p2, "0") == 0) {
    VibratorOff();
  } else {
    return Fail(chan, kErrBadArgs, "AT+VIBRTEST:: Invalid arguments");
  }
  return Line(chan, "+VIBRTEST:0");
}

Int32 ATCmd_FMRADIO(AT_CMD_PARMS) {
  const bool on = p1 != nullptr && std::strcmp(p1, "1") == 0;
  if (!on && (p1 == nullptr || std::strcmp(p1, "0") != 0))
    return Fail(chan, kErrBadArgs, "AT+RADIO: Invalid Access arguments");
  const auto number = [](const char* p) { return p != nullptr ? std::strtoul(p, nullptr, 10) : 0; };
  const UInt16 freq = static_cast<UInt16>(number(p2));
  const UInt8 vol = static_cast<UInt8>(number(p3));
  const UInt8 path = static_cast<UInt8>(number(p4));
  char line[80];
  std::snprintf(line, sizeof line, "[FM RADIO]frequency=[%d], volume=[%d], outputpath=[%d]", freq,
                vol, path);
  Log(line);
  if (!Testmode_OemRadio_Start(on ? 1 : 0, path, freq, vol))
    return Fail(chan, kErrBadArgs, "AT+RADIO: the radio is not ready");
  return Ok(chan);
}

Int32 ATCmd_NotAvailable(AT_CMD_PARMS) { return Line(chan, "NA"); }

Int32 ATCmd_NotAvailableStopTest(AT_CMD_PARMS) {
  DiagStopSimpleTestItem(simpleTestitem);
  return Line(chan, "NA");
}
