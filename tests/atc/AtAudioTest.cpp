// Audio, vibration and "NA" AT commands: the test sound's file and player
// record on each route, the receiver route's amplifier path, the simple
// test that the next test command stops, the loop-backs, the MIDI melody
// session with its stop, the headset switch, the vibrator and the FM radio
// over a stand-in chip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AtTestSupport.h"
#include "Capture.h"
#include "FmRadioChip.h"
#include "GL_Player.h"
#include "Harness.h"
#include "OemAvRadio.h"
#include "at_cmdhndlr_audio.h"
#include "audio/AudioHw.h"
#include "board/BoardGpio.h"
#include "drvkit/DrvKit.h"
#include "haud_loopback.h"
#include "poly.h"

namespace {

using attest::Command;
using attest::Lines;
using Calls = std::vector<std::string>;

// Long enough for every wait of the commands (player, route, loop-back).
constexpr Ticks_t kAudioSettle = 100;

Lines Settled(const std::string& line, Ticks_t settle = kAudioSettle) {
  Lines lines = Command(line);
  OSTASK_Sleep(settle);
  for (const std::string& l : attest::Take()) lines.push_back(l);
  return lines;
}

void ResetAudioTest() {
  AudioHwReset();
  DrvKitClearCalls();
  simpleTestitem = AT_SIMPLE_NONE;
}

// The file the GL player layer was last asked to play, and whether its
// player is open. The test files are not on the volume here: the layer is
// asked and the media API refuses the start.
std::string Playing() { return InuseFileName; }
bool PlayerOpen() { return playvll_handle != 0; }
size_t CallCount(const Calls& calls, const std::string& call) {
  return std::count(calls.begin(), calls.end(), call);
}

TEST(AtAudio, TestSoundsOnTheirRoutes) {
  // The layer probes the test files, which this volume does not hold.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+SPKMELODY=LEFT"), Lines{"OK"});
    EXPECT_EQ(Settled("AT+SPKMELODY=right"), Lines{"OK"});
    // Both sides play the file of both channels, through a second player
    // once the first is closed.
    EXPECT_EQ(Playing(), AT_TEST_SOUND_FILES[3]);
    EXPECT_TRUE(PlayerOpen());
    // The player plays with sound at its own volume, whatever was asked.
    EXPECT_EQ(PlayConfig.width, 176u);
    EXPECT_EQ(PlayConfig.height, 144u);
    EXPECT_EQ(PlayConfig.audioEnable, 1);
    EXPECT_EQ(PlayConfig.volumn, 30);
    EXPECT_EQ(PlayConfig.loopNum, 100u);
    // The loudspeaker route (DSP routing word 129).
    Calls calls = AudioHwCalls();
    EXPECT_EQ(CallCount(calls, "post_msg(12, 0xE7AF, 0x81, 0x0)"), 2u);
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_NONE);
    EXPECT_EQ(Settled("AT+SPEAKER=ON"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Settled("AT+SPEAKER=OFF"), Lines{"OK"});
    EXPECT_FALSE(PlayerOpen());

    AudioHwReset();
    EXPECT_EQ(Settled("AT+RECEIVER=on"), Lines{"OK"});
    EXPECT_EQ(Playing(), AT_TEST_SOUND_FILES[3]);
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_RECEIVER_MELODY);
    EXPECT_EQ(Settled("AT+MPPLAY"), Lines{"OK"});
    EXPECT_EQ(Playing(), AT_TEST_SOUND_FILES[1]);
    // The headset route on both sides: DSP routing word 32896, codec route 3.
    EXPECT_EQ(CallCount(AudioHwCalls(), "post_msg(12, 0xE7AF, 0x8080, 0x0)"), 1u);
    EXPECT_EQ(CallCount(AudioHwCalls(), "post_msg(82, 0xE7D0, 0x3, 0x1)"), 1u);
    EXPECT_EQ(Settled("AT+MPPLAY?"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Settled("AT+MPSTOP"), (Lines{"+MMPSTOP:", "OK"}));
    EXPECT_FALSE(PlayerOpen());
  });
}

TEST(AtAudio, NoCardFileNothingPlays) {
  // No volume is mounted here: the file manager reports the card's path.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+EMMPPLAY"), Lines{"+CME ERROR: 602"});
    EXPECT_NE(Playing(), AT_TEST_SOUND_FILES[2]);
    EXPECT_FALSE(PlayerOpen());
    EXPECT_EQ(Settled("AT+EMMPSTOP"), (Lines{"+EMMPSTOP:", "OK"}));
  });
}

TEST(AtAudio, TheNextTestCommandStopsTheRunningTest) {
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+RECEIVER=ON"), Lines{"OK"});
    EXPECT_TRUE(PlayerOpen());
    EXPECT_EQ(Settled("AT+VIBRATOR=ON"), Lines{"OK"});
    EXPECT_FALSE(PlayerOpen());  // the melody stopped
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_VIBRATOR);
    EXPECT_FALSE(DrvKitCallsWith("vibe-sweep").empty());
    EXPECT_TRUE(DrvKitCallsWith("vibe-stop").empty());
    EXPECT_EQ(Settled("AT+KEYTRACE=OFF"), Lines{"OK"});
    EXPECT_FALSE(DrvKitCallsWith("vibe-stop").empty());
    // The item stays: stopping again stops the vibrator again, harmlessly.
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_VIBRATOR);
    EXPECT_EQ(Settled("AT+CAMERAFLASH=ON"), (Lines{"NA", "OK"}));
  });
}

TEST(AtAudio, LoopBacks) {
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+LOOPBACK=ON"), Lines{"OK"});
    EXPECT_EQ(gLoopbackEnabled, 1);
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_LOOPBACK);
    const size_t calls = AudioHwCalls().size();
    EXPECT_EQ(Settled("AT+LOOPBACK=X"), Lines{"OK"});  // changes nothing
    EXPECT_EQ(gLoopbackEnabled, 1);
    EXPECT_EQ(AudioHwCalls().size(), calls);
    EXPECT_EQ(Settled("AT+LOOPBACK=off"), Lines{"OK"});
    EXPECT_EQ(gLoopbackEnabled, 0);
    EXPECT_EQ(Settled("AT+EARLOOPON"), Lines{"OK"});
    EXPECT_EQ(gLoopbackEnabled, 1);
    EXPECT_EQ(Settled("AT+EARLOOPOFF"), Lines{"OK"});
    EXPECT_EQ(gLoopbackEnabled, 0);
    // A loop-back left on is what the next test command stops.
    EXPECT_EQ(Settled("AT+LOOPBACK=ON"), Lines{"OK"});
    EXPECT_EQ(Settled("AT+VIBRTEST=1,0"), (Lines{"+VIBRTEST:0", "OK"}));
    EXPECT_EQ(gLoopbackEnabled, 0);
  });
}

TEST(AtAudio, MelodySession) {
  attest::Run([] {
    ResetAudioTest();
    // The polyphonic ringer's task plays the melody, started as the board
    // glue starts it with the audio.
    TASK_ASSERT(ASSERT_EQ(1, POLY_Run()));
    const Lines started{"Audio_SetVolume is called successfully",
                        "Audio_SetPlaybackLen;gth is called successfully",
                        "Audio_SetPlaybackBuffer is called successfully",
                        "Audio_StartSession is called successfully", "OK"};
    EXPECT_EQ(Settled("AT+MP3START"), started);
    EXPECT_NE(gAtMelodySession, 0u);
    EXPECT_EQ(Audio_GetFormatDev(gAtMelodySession), MEDIA_MIDI);
    // Started again, the running session makes way (no slot is lost).
    EXPECT_EQ(Settled("AT+MP3START"), started);
    EXPECT_EQ(Settled("AT+MP3STOP"), Lines{"OK"});
    EXPECT_EQ(gAtMelodySession, 0u);
    EXPECT_EQ(session_counter, 0u);
    EXPECT_EQ(Settled("AT+MP3STOP"), Lines{"+CME ERROR: 0"});
    EXPECT_EQ(Settled("AT+MP3START=?"), Lines{"+CME ERROR: 0"});
    // The test melody is a whole standard MIDI file.
    const UInt8* m = AT_TestMelody();
    EXPECT_EQ(0, std::memcmp(m, "MThd\0\0\0\6\0\1", 10));
    EXPECT_EQ(0, std::memcmp(m + AT_TestMelodyLength() - 3, "\xFF\x2F\0", 3));
  });
}

TEST(AtAudio, HeadsetSwitchVibratorAndNotAvailable) {
  attest::Run([] {
    ResetAudioTest();
    GPIO_ConfigInput(1u << 18, 0, 0, 0);  // as the board sets the headset switch up
    BoardGpioSetLevel(18, 1);
    EXPECT_EQ(Settled("AT+EARSW"), (Lines{"AT+EARSW", "EarSwitch Off", "OK"}));
    BoardGpioSetLevel(18, 0);
    EXPECT_EQ(Settled("AT+EARSW"), (Lines{"AT+EARSW", "EarSwitch On", "OK"}));
    EXPECT_EQ(Settled("AT+EARSW?"), (Lines{"AT+EARSW", "OK"}));

    EXPECT_EQ(Settled("AT+VIBRTEST=1,1"), (Lines{"+VIBRTEST:0", "OK"}));
    EXPECT_EQ(DrvKitCallsWith("vibe-sweep").size(), 1u);
    EXPECT_EQ(Settled("AT+VIBRTEST=1,0"), (Lines{"+VIBRTEST:0", "OK"}));
    EXPECT_FALSE(DrvKitCallsWith("vibe-stop").empty());
    EXPECT_EQ(Settled("AT+VIBRATOR=SWITCHOFF"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Settled("AT+VIBRATOR=off"), Lines{"OK"});
    for (const char* na : {"AT+GPS", "AT+PLAYSTART", "AT+PLAYSTOP", "AT+EGPM", "AT+SVCLED=RED"})
      EXPECT_EQ(Settled(na), (Lines{"NA", "OK"})) << na;
  });
}

TEST(AtAudio, FmRadioOnTunedAndOff) {
  attest::Run([] {
    ResetAudioTest();
    FmProfileReset();
    bTestRadioEnable = bTestRadioTune = 0;
    {
      fmchip::Answering chip;
      TASK_ASSERT(ASSERT_TRUE(chip.started()));
      size_t mark = AudioHwMark();
      size_t fm = FmProfileMark();
      EXPECT_EQ(Settled("AT+RADIO=1,1000,5,0"), Lines{"OK"});
      EXPECT_EQ(bTestRadioEnable, 1);
      const std::vector<std::string> calls = FmProfileCalls(fm);
      EXPECT_NE(std::find(calls.begin(), calls.end(), "BTA_FmTuneFreq(10000)"), calls.end());
      EXPECT_GE(AudioHwFind("AUDIO_DRV_SelectLeftSpkOutput(0)", mark), 0);
      fm = FmProfileMark();
      EXPECT_EQ(Settled("AT+RADIO=0,0,0,0"), Lines{"OK"});
      EXPECT_EQ(bTestRadioEnable, 0);
      EXPECT_EQ(FmProfileCalls(fm), (Calls{"BTC_FmMuteAudio(1)", "BTC_FmDisable()"}));
      for (const char* bad : {"AT+RADIO=2,1000,5,0", "AT+RADIO=1,1100,5,0", "AT+RADIO=1,70000,5,0",
                              "AT+RADIO=on,1000,5,0"}) {
        fm = FmProfileMark();
        EXPECT_EQ(Settled(bad), Lines{"+CME ERROR: 602"}) << bad;
        EXPECT_TRUE(FmProfileCalls(fm).empty()) << bad;
      }
    }
    // No chip answers: the command gives up.
    EXPECT_EQ(Settled("AT+RADIO=1,1000,5,1", TESTMODE_RADIO_WAIT_TICKS + kAudioSettle),
              Lines{"+CME ERROR: 602"});
    EXPECT_EQ(bTestRadioEnable, 0);
  });
}

}  // namespace
