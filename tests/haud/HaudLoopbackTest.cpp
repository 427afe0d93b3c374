// Tests of the audio loop-back test: the delay as the distance between the
// ring's indices, the refused delay, the microphone heard delayed on the
// output across the ring's wrap, the three routes and the stop, the
// headset check that follows a plug during the test, the voice loop and
// the MP3-path test tone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "BoardFlash.h"
#include "OemFactoryNV.h"
#include "atkit/AtKit.h"
#include "audio/AudioHw.h"
#include "haud_loopback.h"
#include "simmodem/SimNet.h"

namespace haud_loopback_test {

using audiotest::Has;
using audiotest::InOrder;
using audiotest::RunAudio;

std::string EnablePath(unsigned mode) {
  return "HAL_AUDIO_EnablePath(id 19, chnl " + std::to_string(mode) + ", mix 0, mic 0, vol 30)";
}

TEST(HaudLoopback, TheDelayIsTheDistanceOfTheWriteIndexAheadOfTheRead) {
  const struct {
    UInt32 delayMs, writeIndex;
  } kCases[] = {{500, 8000}, {2000, 32000}, {0, 0}, {9, 0}, {10, 320}, {29, 320}, {30, 640}};
  RunAudio([&] {
    for (const auto& c : kCases) {
      gLoopbackFillIndex = 1234;
      EXPECT_EQ(1u, Audio_Loopback_Test(1, c.delayMs, 0));
      // The loop already runs while the route is set up: both indices move
      // a frame at a time from where the start put them.
      EXPECT_EQ(c.writeIndex, gLoopbackDumpIndex - gLoopbackFillIndex) << c.delayMs;
      EXPECT_LT(gLoopbackFillIndex, 10 * LOOPBACK_FRAME) << c.delayMs;
      EXPECT_EQ(LOOPBACK_RING_USED, gLoopbackRingLength);
      EXPECT_EQ(1, gLoopbackEnabled);
      Audio_Loopback_Test(0, 0, 0);
      EXPECT_EQ(0, gLoopbackEnabled);
    }
  });
}

TEST(HaudLoopback, ADelayAboveTwoSecondsIsRefusedOnTheAtChannelAndChangesNothing) {
  std::vector<std::string> after;
  RunAudio([&] {
    Audio_Loopback_Test(1, 500, 0);
    const size_t mark = AudioHwMark();
    EXPECT_EQ(1u, Audio_Loopback_Test(2, 2001, 1));
    EXPECT_EQ(8000u, gLoopbackDumpIndex - gLoopbackFillIndex);
    EXPECT_EQ(1, gLoopbackEnabled);
    after = AudioHwCalls(mark);
    Audio_Loopback_Test(0, 2001, 0);  // a stop with such a delay is refused too
    EXPECT_EQ(1, gLoopbackEnabled);
  });
  EXPECT_EQ(std::vector<std::string>{}, after);
  const std::vector<std::string> at = ATC_Transcript(0);
  ASSERT_EQ(2u, at.size());
  EXPECT_EQ("\n\n\r\t*** Maximum delay is 2000 (ms) ***\n\r", at[0]);
}

TEST(HaudLoopback, TheMicrophoneIsHeardDelayedOnTheOutputAcrossTheRingsEnd) {
  // Six seconds of a counting pattern: more than the ring's 204 frames.
  std::vector<uint8_t> mic(6 * 16000);
  for (size_t i = 0; i < mic.size(); ++i) mic[i] = uint8_t(i * 7 + i / 320);
  std::vector<uint8_t> heard;
  RunAudio([&] {
    AudioHwSetSource(AUDIO_SOURCE_MIC_PCM, mic);
    Audio_Loopback_Test(1, 100, 0);
    KnSleep(5 * 1024);
    Audio_Loopback_Test(0, 100, 0);
    heard = AudioHwSinkBytes(AUDIO_SINK_LOOPBACK);
  });
  ASSERT_GT(heard.size(), 250u * 320);
  // Five frames of silence, then the microphone from its first byte on.
  EXPECT_EQ(std::vector<uint8_t>(5 * 320, 0),
            std::vector<uint8_t>(heard.begin(), heard.begin() + 1600));
  const std::vector<uint8_t> rest(heard.begin() + 1600, heard.end());
  EXPECT_EQ(std::vector<uint8_t>(mic.begin(), mic.begin() + long(rest.size())), rest);
}

TEST(HaudLoopback, EachRouteSetsItsModeMicrophoneAndGainAndTheStopUndoesIt) {
  const struct {
    UInt32 select;
    unsigned mode, micSelect, micGain;
  } kCases[] = {{1, 0, 0, 5}, {2, 7, 1, 7}, {3, 4, 0, 1}};
  for (const auto& c : kCases) {
    std::vector<std::string> start, stop;
    RunAudio([&] {
      Audio_Loopback_Test(c.select, 500, 0);
      start = AudioHwCalls();
      const size_t mark = AudioHwMark();
      Audio_Loopback_Test(0, 500, 0);
      stop = AudioHwCalls(mark);
    });
    EXPECT_TRUE(InOrder(start, {EnablePath(c.mode), "VPU_StartPCMLoopback()",
                                "AUDIO_ASIC_SetAudioMode(" + std::to_string(c.mode) + ")",
                                "AUDIO_DRV_SelectMIC(" + std::to_string(c.micSelect) + ")",
                                "AUDIO_SetMicrophoneGain(" + std::to_string(c.micGain) + ")"}))
        << c.select;
    EXPECT_TRUE(InOrder(stop, {"HAL_AUDIO_DisablePath(id 19, chnl " + std::to_string(c.mode) +
                                   ", mix 0, mic 0, vol 30)",
                               "AUDIO_ASIC_SetMicrophoneOff(2)", "AUDIO_ASIC_SetSpeakerOff(2)",
                               "HAL_AUDIO_Ctrl(DisablePath, id 19, chnl 0, mix 0, mic 0, vol 10)",
                               "VPU_StopPCMLoopback()"}))
        << c.select;
  }
}

TEST(HaudLoopback, PluggingTheHeadsetInTheHeadsetTestMovesTheLoopWithinOneCheck) {
  std::vector<std::string> plugged, afterEnd;
  char handsetStep = 0, headsetStep = 0;
  auto flash = boardflash::MakeFormatted();  // the factory test records
  RunAudio([&] {
    HAUD_LoopBackTestMode(4);
    EXPECT_EQ(1, Headset_Timer_status);
    handsetStep = Factory_Process_Check_Read(22);
    EXPECT_TRUE(Has(AudioHwCalls(), EnablePath(0)));
    size_t mark = AudioHwMark();
    AudioHwSetHeadset(true);
    KnSleep(HEADSET_CHECK_PERIOD + 200);
    plugged = AudioHwCalls(mark);
    headsetStep = Factory_Process_Check_Read(32);  // the plug is no new test step
    HAUD_LoopBackTestMode(0);
    EXPECT_EQ(0, Headset_Timer_status);
    mark = AudioHwMark();
    AudioHwSetHeadset(false);
    KnSleep(3 * HEADSET_CHECK_PERIOD);
    afterEnd = AudioHwCalls(mark);
  });
  EXPECT_EQ('P', handsetStep);
  EXPECT_NE('P', headsetStep);
  EXPECT_TRUE(InOrder(plugged, {"VPU_StopPCMLoopback()", EnablePath(7), "AUDIO_DRV_SelectMIC(1)"}));
  EXPECT_EQ(1u, audiotest::Count(plugged, EnablePath(7)));  // later checks see no change
  EXPECT_FALSE(Has(afterEnd, "VPU_StartPCMLoopback()"));
}

TEST(HaudLoopback, TheHeadsetTestWithTheHeadsetInStartsOnTheHeadset) {
  char step = 0;
  std::vector<std::string> calls;
  auto flash = boardflash::MakeFormatted();
  RunAudio([&] {
    AudioHwSetHeadset(true);
    HAUD_LoopBackTestMode(4);
    calls = AudioHwCalls();
    step = Factory_Process_Check_Read(32);
    HAUD_LoopBackTestMode(0);
  });
  EXPECT_EQ('P', step);
  EXPECT_TRUE(Has(calls, EnablePath(7)));
  EXPECT_FALSE(Has(calls, EnablePath(0)));
}

TEST(HaudLoopback, TheVoiceLoopConnectsTheDspAfterThePathAndTheCloseDisconnects) {
  std::vector<std::string> receiver, headset, close;
  KnTick headsetStart = 0, headsetConnect = 0;
  RunAudio([&] {
    HAUD_LoopBackTestMode(11);
    receiver = AudioHwCalls();
    size_t mark = AudioHwMark();
    const KnTick start = KnGetTicks();
    HAUD_LoopBackTestMode(12);
    headset = AudioHwCalls(mark);
    headsetStart = start;
    for (const AudioHwEvent& e : AudioHwTrace())
      if (e.call == "RIPCMDQ_Connect(1, 1)") headsetConnect = e.tick;
    mark = AudioHwMark();
    HAUD_LoopBackTestMode(10);
    close = AudioHwCalls(mark);
  });
  EXPECT_TRUE(InOrder(receiver, {"AUDIO_SetMicrophoneGain(9)", "RIPCMDQ_Connect(1, 1)",
                                 "RIPCMDQ_Write(0xE7AC, 3)"}));
  EXPECT_TRUE(InOrder(headset, {"RIPCMDQ_Connect(1, 1)", "RIPCMDQ_Write(0xE7AC, 3)"}));
  EXPECT_GE(headsetConnect - headsetStart, KnTick(550));  // 500 ticks first, 50 after the path
  EXPECT_TRUE(InOrder(close, {audiotest::Amp(4, 0), audiotest::Dsp(82, 0xE7AB, 0x1FF, 0),
                              audiotest::DspWrite(0xE7A3, 24), "AUDIO_DRV_MuteRightSpk(3)",
                              "AUDIO_DRV_MuteLeftSpk(3)", audiotest::DspWrite(0xE7AF, 0x8000),
                              "AUDIO_DRV_Set_DL_OnOff(0)", audiotest::Dsp(82, 0xE540, 0x20, 0),
                              "RIPCMDQ_Connect(0, 0)", "RIPCMDQ_Write(0xE7AC, 0)"}));
}

TEST(HaudLoopback, TheMp3TestToneSetsThePathOfTheHeadsetStateFirst) {
  const struct {
    UInt32 kind;
    bool headset;
    const char* path;  // nullptr: the tone alone
  } kCases[] = {
      {1, false, "loudspeaker"}, {1, true, "headset"}, {2, true, "headset"}, {3, false, nullptr}};
  for (const auto& c : kCases) {
    std::vector<std::string> calls;
    RunAudio([&] {
      AudioHwSetHeadset(c.headset);
      HAUD_MP3TestMode(c.kind);
      calls = AudioHwCalls();
    });
    const std::string tone = "AUDIO_ASIC_PlayGenericTone(1, 65535, 1000, 0, 0)";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(tone, calls.back()) << c.kind;
    if (c.path == nullptr) {
      EXPECT_EQ(1u, calls.size()) << c.kind;
    } else {
      const std::string amp = c.headset ? audiotest::Amp(4, 0x85) : audiotest::Amp(4, 0x81);
      EXPECT_TRUE(Has(calls, amp)) << c.kind << " " << c.path;
    }
  }
}

}  // namespace haud_loopback_test
