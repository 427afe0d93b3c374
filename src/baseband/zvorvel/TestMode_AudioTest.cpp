// The test mode's sound tests (TestMode.h): the MP3 test player with its
// test files and fixed output routes, the MP3 and melody test screens of
// the direct codes, the porting layer's MP3 test and the sound steps of the
// factory test screen. The loop-back screen is with the calibration menus
// (TestMode_Sound.cpp).
//
// The screens run on "TESTMODE"; the porting layer's and the factory
// screen's entries run in their callers' tasks. One test sound plays at a
// time (the audio manager's test-sound player).
#include <FileMgr.h>

#include "OemAvRadio.h"
#include "OemFactoryNV.h"
#include "TestMode.h"
#include "audio/AudioKit.h"
#include "chipkit/ChipKit.h"
#include "haud_access_stubs.h"
#include "haud_amp8991.h"
#include "haud_gain.h"
#include "haud_loopback.h"
#include "haud_testsound.h"

UINT8 MP3TestModeStart = 0;
UINT8 bSpeakerPlay = 0;
UINT8 bReceiverPlay = 0;
UINT8 bEarphonePlay = 0;
int PrevMode = 0;

const char* const TM_TEST_SOUND_FILES[TM_TEST_SOUND_KINDS] = {
    nullptr,
    "/SystemFS/Test/Sound/1_1kHz_0dB.mp3",
    TM_MMC_TEST_SOUND,
    "/SystemFS/Test/Sound/test_both.mp3",
    "/SystemFS/Test/Sound/test_left.mp3",
    "/SystemFS/Test/Sound/test_right.mp3",
    "/SystemFS/Media/Sounds/Azure sky.mp3",
    "/SystemFS/Media/Sounds/Azure sky.mp3",
    "/SystemFS/Test/Sound/1_1kHz_0dB.mp3",
    TM_MMC_TEST_SOUND,
};

namespace {

constexpr Ticks_t kStopSettle = 20;
constexpr Ticks_t kRouteSettle = 10;
constexpr Ticks_t kHeadsetRouteSettle = 12;
constexpr Ticks_t kHeadsetSettle = TICKS_ONE_SECOND * 700 / 1000;

constexpr UInt32 kCodecPowerReg = 58688;
constexpr int kMp3Slot = 4;  // the MP3 class's slot of the amplifier input gains

// The factory steps the sound tests record as passed.
constexpr UINT8 kStepSpeakerMusic = 25;
constexpr UINT8 kStepSpeakerMusic2 = 26;
constexpr UINT8 kStepTone = 27;
constexpr UINT8 kStepFmRadio = 30;

bool MmcSoundPresent() {
  FmFileAttribute attr;
  return FmGetFileAttributes(TM_MMC_TEST_SOUND, &attr) != FALSE;
}

// The test player stopped, a pause, the route, then test file `kind`.
void PlayOn(int route, int kind) {
  MP3TestPlay(0);
  OSTASK_Sleep(kStopSettle);
  MP3TestSetPath(route);
  MP3TestPlay(kind);
}

void ForgetPlays() { bSpeakerPlay = bReceiverPlay = bEarphonePlay = 0; }

// A selection of the MP3 screen; the messages go below its last line.
void Mp3Selection(int selection, int lastLineDrawn) {
  HAUD_Log("[AUDIO_TEST] MP3TestMode : selection == (%d)", selection);
  const bool mmc = selection == 1 || selection == 4;
  if (mmc && !MmcSoundPresent()) {
    MP3TestPlay(0);
    ForgetPlays();
    TM_SetLine(lastLineDrawn + 1, "File doesn't exist.");
    TM_SetLine(lastLineDrawn + 2, "or File path is not correct.");
    TM_ShowLines(lastLineDrawn + 3);
    return;
  }
  const int kind = mmc ? 2 : 1;
  ForgetPlays();
  switch (selection) {
    case 1:
    case 2:
      PlayOn(2, kind);
      bSpeakerPlay = 1;
      break;
    case 3:
      PlayOn(1, kind);
      bReceiverPlay = 1;
      break;
    case 4:
    case 5:
      PlayOn(3, kind);
      bEarphonePlay = 1;
      break;
    case 6:
      MP3TestPlay(0);
      break;
    default:
      break;
  }
}

}  // namespace

void MP3TestPlay(int kind) {
  if (kind == 0) {
    MP3TestSetPath(4);
    HAUD_TestSoundStop();
    return;
  }
  if (kind < 0 || kind >= TM_TEST_SOUND_KINDS) return;
  HAUD_TestSoundPlay(TM_TEST_SOUND_FILES[kind], kind >= 6 ? 100 : 1);
}

void MP3TestSetPath(int route) {
  HAUD_Log("[AUDIO_TEST] MP3TestSetPath : aud_mode == (%d)", route);
  switch (route) {
    case 1:  // receiver
      HAUD_TestRouteHandset(false, false, 0, 2);
      OSTASK_Sleep(kRouteSettle);
      break;
    case 2:  // loudspeaker
      HAUD_TestRouteHandset(true, false, amp8991_spk_input_gain[kMp3Slot], 1);
      AMP8991_SetVolume(HAUD_TEST_AMP_FULL_VOLUME, HAUD_TEST_AMP_FULL_VOLUME, 1,
                        HAUD_TEST_AMP_TYPE);
      OSTASK_Sleep(kRouteSettle);
      break;
    case 3:  // headset, both channels
      AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_MUTE);
      AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_MUTE);
      AUDIO_DRV_SelectLeftSpkOutput(1);
      AUDIO_DRV_SelectRightSpkOutput(1);
      AUDIO_DRV_SetLChannelMode(1);
      AUDIO_DRV_SetRChannelMode(1);
      AUDIO_DRV_PowerUpLeftSpk();
      AUDIO_DRV_PowerUpRightSpk();
      AUDIO_WriteDSP(HAUD_TEST_DSP_ROUTE_REG, 32896);
      OSTASK_Sleep(1);
      AUDIO_DRV_SetAudioLRChannel(2, 2);
      post_msg(HAUD_TEST_CODEC_CMD, HAUD_TEST_CODEC_ROUTE_REG, 1, 1);
      AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_UNMUTE);
      AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_UNMUTE);
      AUDIO_DRV_SetAudioPathGain(HAUD_TEST_PATH_GAIN, HAUD_TEST_PATH_GAIN);
      HAUD_TestSpeakerVolume(5);
      AUDIO_DRV_SetLeftSpkPGA(5);
      AUDIO_DRV_SetRightSpkPGA(5);
      AMP8991_SetInputGain(amp8991_hp_input_gain[kMp3Slot], 4, HAUD_TEST_AMP_TYPE);
      AMP8991_SetPath(4, HAUD_TEST_AMP_TYPE);
      OSTASK_Sleep(kHeadsetRouteSettle);
      AMP8991_SetVolume(16, 16, 4, HAUD_TEST_AMP_TYPE);
      break;
    case 4:  // off
      AMP8991_SetMute(1, 0, HAUD_TEST_AMP_TYPE);
      AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_MUTE);
      AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_MUTE);
      AUDIO_WriteDSP(HAUD_TEST_DSP_ROUTE_REG, 1);
      post_msg(HAUD_TEST_CODEC_CMD, HAUD_TEST_CODEC_ROUTE_REG, 1, 0);
      post_msg(HAUD_TEST_CODEC_CMD, kCodecPowerReg, 32, 0);
      AUDIO_WriteDSP(HAUD_TEST_DSP_ROUTE_REG, 0x4000);
      AUDIO_DRV_PowerDownLeftSpk();
      AUDIO_DRV_PowerDownRightSpk();
      break;
    default:
      break;
  }
}

void MP3TestMode(int /*param*/) {
  static const char* const kLines[] = {"MP3 Test",
                                       "[1] speaker on (from MMC)",
                                       "[2] speaker on (from SYSTEM)",
                                       "[3] receiver on ",
                                       "[4] earphone on (from MMC)",
                                       "[5] earphone on (from SYSTEM)",
                                       "[6] off",
                                       "[Confirm] exit"};
  constexpr int kCount = static_cast<int>(sizeof kLines / sizeof kLines[0]);
  static int lastSelection = 0;
  static UInt32 lastHeadset = 0;
  if (tm_i_2 == 0) lastHeadset = headset_curr_state;
  const int selection = TM_SelectionScreen(kLines, kCount);
  MP3TestModeStart = 1;
  if (selection != TM_NO_SELECTION) {
    lastSelection = selection;
    Mp3Selection(selection, kCount - 1);
    lastHeadset = headset_curr_state;
    return;
  }
  // A headset plugged in or removed while a test sound plays: the audio
  // manager moves the sound; the loudspeaker and receiver plays are
  // forgotten, a headset play is started again.
  const UInt32 headset = headset_curr_state;
  if (headset == lastHeadset) return;
  lastHeadset = headset;
  if ((bSpeakerPlay || bReceiverPlay) && headset == 1) {
    OSTASK_Sleep(kHeadsetSettle);
    bSpeakerPlay = bReceiverPlay = 0;
  } else if (bEarphonePlay && headset == 0) {
    OSTASK_Sleep(kHeadsetSettle);
    Mp3Selection(lastSelection, kCount - 1);
  }
}

void MelodyTestMode(int /*param*/) {
  static const char* const kLines[] = {"Melody Test",
                                       "[1] Speaker on",
                                       "[2] Receiver on",
                                       "[3] Earphone melody left on",
                                       "[4] Earphone melody right on",
                                       "[5] off",
                                       "[Confirm] Exit"};
  static const int kRoute[] = {0, 2, 1, 3, 3};
  static const int kFile[] = {0, 3, 3, 4, 5};
  const int selection =
      TM_SelectionScreen(kLines, static_cast<int>(sizeof kLines / sizeof kLines[0]));
  if (selection != TM_NO_SELECTION)
    HAUD_Log("[AUDIO_TEST] MelodyTestMode : selection == (%d)", selection);
  if (selection >= 1 && selection <= 4) {
    PlayOn(kRoute[selection], kFile[selection]);
    MP3TestModeStart = 1;
  } else if (selection == 5) {
    MP3TestPlay(0);
  }
}

void TMStop_MP3TestMode() {
  if (MP3TestModeStart) MP3TestPlay(0);
  MP3TestModeStart = 0;
  ForgetPlays();
}

void MP3TestMode_Simple(int play, int earphone, int second) {
  if (play == 0) {
    MP3TestPlay(0);
    return;
  }
  PlayOn(earphone ? 3 : 2, second ? 2 : 1);
}

void MainUiTestSound(int mode) {
  switch (mode) {
    case 1:
      PlayOn(2, 6);
      Factory_Process_Check(kStepSpeakerMusic, 'P');
      break;
    case 2:
      PlayOn(2, 7);
      Factory_Process_Check(kStepSpeakerMusic2, 'P');
      break;
    case 3:
      // The card's tone when it is there, else the built-in one.
      PlayOn(2, MmcSoundPresent() ? 9 : 8);
      Factory_Process_Check(kStepTone, 'P');
      break;
    case 4:
      HAUD_LoopBackTestMode(4);
      break;
    case 9:
      HAUD_LoopBackTestMode(3);
      break;
    case 5:
      if (PrevMode >= 1 && PrevMode <= 3) MP3TestPlay(0);
      if (PrevMode == 4 || PrevMode == 9) HAUD_LoopBackTestMode(0);
      if (PrevMode == 6) Testmode_OemRadio_Start(0, 0, 0, 0);
      break;
    case 6:
      // 108.0 MHz on the loudspeaker at the top volume.
      Testmode_OemRadio_Start(1, 1, 1080, 14);
      Factory_Process_Check(kStepFmRadio, 'P');
      break;
    case 7:
      if (PrevMode == 6) Testmode_OemRadio_Start(0, 0, 0, 0);
      break;
    default:
      break;
  }
  PrevMode = mode;
}
