// The factory test sounds' player (haud_testsound.h), over the GL player
// layer of the multimedia adaptation.
#include "haud_testsound.h"

#include <chipkit/ChipKit.h>

#include "GL_Player.h"

namespace {

constexpr Ticks_t kCloseSettle = 10;

uint32_t gPlayer = 0;    // the opened player
uint32_t gPlayback = 0;  // the playback Play_Start handed back
bool gOpen = false;

void PlayDone(uint32_t /*handle*/, MP_CBMSG_t /*msg*/) {}

}  // namespace

UInt32 HAUD_TestSoundPlay(const char* path, UInt16 loops) {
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
  if (gOpen) {
    HAUD_TestSoundStop();
    OSTASK_Sleep(kCloseSettle);
  }
  gPlayer = 0;
  Play_Open(&gPlayer);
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
