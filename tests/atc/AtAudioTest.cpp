// Audio, vibration and "NA" AT commands: the test sound's file and player
// record on each route, the receiver route's amplifier path, the simple
// test that the next test command stops, the loop-backs, the MIDI melody
// session with its stop, the headset switch and the vibrator.
#include <audio/AudioHw.h>
#include <board/BoardGpio.h>
#include <drvkit/DrvKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AtTestSupport.h"
#include "Capture.h"
#include "Harness.h"
#include "at_cmdhndlr_audio.h"
#include "haud_loopback.h"

namespace {

using attest::Command;
using attest::Lines;
using Calls = std::vector<std::string>;

// Long enough for every wait of the commands (player, route, loop-back).
constexpr Ticks_t kAudioSettle = 100;

Lines Settled(const std::string& line) {
  Lines lines = Command(line);
  OSTASK_Sleep(kAudioSettle);
  for (const std::string& l : attest::Take()) lines.push_back(l);
  return lines;
}

void ResetAudioTest() {
  AudioHwReset();
  DrvKitClearCalls();
  simpleTestitem = AT_SIMPLE_NONE;
}

std::string SoundStartOf(int kind) {
  return "Play_Start(0, " + std::to_string(reinterpret_cast<uintptr_t>(AT_TEST_SOUND_FILES[kind]));
}
size_t SoundStarts(const Calls& calls, int kind) {
  return std::count_if(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.rfind(SoundStartOf(kind), 0) == 0; });
}
size_t CallCount(const Calls& calls, const std::string& call) {
  return std::count(calls.begin(), calls.end(), call);
}

TEST(AtAudio, TestSoundsOnTheirRoutes) {
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+SPKMELODY=LEFT"), Lines{"OK"});
    EXPECT_EQ(Settled("AT+SPKMELODY=right"), Lines{"OK"});
    Calls calls = AudioHwCalls();
    EXPECT_EQ(SoundStarts(calls, 3), 2u);  // both sides play the file of both channels
    // The loudspeaker route (DSP routing word 129) is set before the sound starts.
    const auto route = std::find(calls.begin(), calls.end(), "post_msg(12, 0xE7AF, 0x81, 0x0)");
    EXPECT_TRUE(route != calls.end() && std::find_if(route, calls.end(), [](const std::string& c) {
                                          return c.rfind(SoundStartOf(3), 0) == 0;
                                        }) != calls.end());
    EXPECT_EQ(CallCount(calls, "Play_Init(176x144, audio 1, volume 30, loops 100)"), 2u);
    EXPECT_EQ(CallCount(calls, "Play_Close(0)"), 1u);  // the first player before the second
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_NONE);
    EXPECT_EQ(Settled("AT+SPEAKER=ON"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Settled("AT+SPEAKER=OFF"), Lines{"OK"});
    EXPECT_EQ(CallCount(AudioHwCalls(), "Play_Close(0)"), 2u);

    AudioHwReset();
    EXPECT_EQ(Settled("AT+RECEIVER=on"), Lines{"OK"});
    EXPECT_EQ(SoundStarts(AudioHwCalls(), 3), 1u);
    EXPECT_EQ(simpleTestitem, AT_SIMPLE_RECEIVER_MELODY);
    EXPECT_EQ(Settled("AT+MPPLAY"), Lines{"OK"});
    EXPECT_EQ(SoundStarts(AudioHwCalls(), 1), 1u);
    // The headset route on both sides: DSP routing word 32896, codec route 3.
    EXPECT_EQ(CallCount(AudioHwCalls(), "post_msg(12, 0xE7AF, 0x8080, 0x0)"), 1u);
    EXPECT_EQ(CallCount(AudioHwCalls(), "post_msg(82, 0xE7D0, 0x3, 0x1)"), 1u);
    EXPECT_EQ(Settled("AT+MPPLAY?"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Settled("AT+MPSTOP"), (Lines{"+MMPSTOP:", "OK"}));
  });
}

TEST(AtAudio, NoCardFileNothingPlays) {
  // No volume is mounted here: the file manager reports the card's path.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+EMMPPLAY"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(SoundStarts(AudioHwCalls(), 2), 0u);
    EXPECT_EQ(Settled("AT+EMMPSTOP"), (Lines{"+EMMPSTOP:", "OK"}));
  });
}

TEST(AtAudio, TheNextTestCommandStopsTheRunningTest) {
  attest::Run([] {
    ResetAudioTest();
    EXPECT_EQ(Settled("AT+RECEIVER=ON"), Lines{"OK"});
    const size_t closes = CallCount(AudioHwCalls(), "Play_Close(0)");
    EXPECT_EQ(Settled("AT+VIBRATOR=ON"), Lines{"OK"});
    EXPECT_EQ(CallCount(AudioHwCalls(), "Play_Close(0)"), closes + 1);  // the melody stopped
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
    // Rows of devices this image has not.
    EXPECT_EQ(Settled("AT+RADIO=1,1000,5,1"), Lines{"ERROR"});
    EXPECT_EQ(Settled("AT+EXTCAMERAPREVIEW=ON"), Lines{"ERROR"});
  });
}

}  // namespace
