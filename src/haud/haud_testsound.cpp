// The factory test sounds' player (haud_testsound.h), over the GL player
// layer of the multimedia adaptation.
#include "haud_testsound.h"

#include "GL_Player.h"
#include "audio/AudioKit.h"
#include "chipkit/ChipKit.h"
#include "haud_access_stubs.h"
#include "haud_amp8991.h"

namespace {

constexpr Ticks_t kCloseSettle = 10;

uint32_t gPlayer = 0;    // the opened player
uint32_t gPlayback = 0;  // the playback Play_Start handed back
// The handles keep their old values after a close, so this flag, not a zero handle, tells whether
// they may be used.
bool gOpen = false;

void PlayDone(uint32_t /*handle*/, MP_CBMSG_t /*msg*/) {}

}  // namespace

UInt32 HAUD_TestSoundPlay(const char* path, UInt16 loops) {
  // Static storage outlives the call that hands its address to Play_Init; the reset below keeps an
  // earlier start's values from carrying over.
  static PLAY_CONFIG_TYPE config;
  config = PLAY_CONFIG_TYPE{};
  config.start_x = 0;
  config.start_y = 0;
  config.width = 176;
  config.height = 144;
  config.audioEnable = 1;
  config.volumn = 25;
  config.loopNum = loops;
  Play_Init(&config);
  // The settle delay is paid only when a player was really closed; a start with none open goes
  // straight on.
  if (gOpen) {
    HAUD_TestSoundStop();
    OSTASK_Sleep(kCloseSettle);
  }
  gPlayer = 0;
  Play_Open(&gPlayer);
  // Seeded with the player's handle, so the stop has a value to pass even if Play_Start writes
  // nothing back.
  gPlayback = gPlayer;
  gOpen = true;
  Play_Start(path, PlayDone, &gPlayback, 0);
  return gPlayer;
}

void HAUD_TestSoundStop() {
  if (!gOpen) return;
  Play_Stop(gPlayback);
  Play_Close(gPlayer);
  gOpen = false;
}

bool HAUD_TestSoundOpen() { return gOpen; }

void HAUD_TestSpeakerVolume(UInt32 volume) {
  HAL_AUDIO_Param_SpkVol_t v{volume};
  HAL_AUDIO_Ctrl(ACTION_AUD_SetSpeakerVol, &v, nullptr);
}

void HAUD_TestRouteHandset(bool right, bool dspRoute, UInt32 ampGain, UInt32 ampPath) {
  if (right)
    AUDIO_DRV_SelectRightSpkOutput(0);
  else
    AUDIO_DRV_SelectLeftSpkOutput(0);
  // Both sides go quiet before power and routing change; the unmute waits until those steps are
  // done.
  AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_MUTE);
  AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_MUTE);
  if (right) {
    AUDIO_DRV_SetRChannelMode(0);
    AUDIO_DRV_PowerUpRightSpk();
    AUDIO_DRV_PowerDownLeftSpk();
  } else {
    AUDIO_DRV_SetLChannelMode(0);
    AUDIO_DRV_PowerUpLeftSpk();
    AUDIO_DRV_PowerDownRightSpk();
  }
  // Without dspRoute these routing registers are not written here and keep their earlier setting.
  if (dspRoute) {
    post_msg(HAUD_TEST_CODEC_CMD, HAUD_TEST_CODEC_ROUTE_REG, 1, 1);
    AUDIO_DRV_SetAudioLRChannel(1, 1);
    audvoc_write_register(HAUD_TEST_DSP_ROUTE_REG, 129);
  }
  // The other side stays muted as well as powered down.
  if (right)
    AUDIO_DRV_MuteRightSpk(HAUD_TEST_SPK_UNMUTE);
  else
    AUDIO_DRV_MuteLeftSpk(HAUD_TEST_SPK_UNMUTE);
  AUDIO_DRV_SetAudioPathGain(HAUD_TEST_PATH_GAIN, HAUD_TEST_PATH_GAIN);
  if (right)
    AUDIO_DRV_SetRightSpkPGA(7);
  else
    AUDIO_DRV_SetLeftSpkPGA(7);
  AMP8991_SetInputGain(ampGain, ampPath, HAUD_TEST_AMP_TYPE);
  AMP8991_SetPath(ampPath, HAUD_TEST_AMP_TYPE);
}
