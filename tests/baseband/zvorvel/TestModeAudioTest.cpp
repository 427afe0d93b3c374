// The test mode's sound tests: the MP3 and melody screens playing their
// test files on their routes, the missing card file, the headset plugged or
// removed during a play, the stop, the porting layer's MP3 test and the
// factory screen's sound steps with their records, the FM radio steps over
// a stand-in chip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Capture.h"
#include "FileMgr.h"
#include "FmRadioChip.h"
#include "GL_Player.h"
#include "Harness.h"
#include "OemAvRadio.h"
#include "OemFactoryNV.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "audio/AudioHw.h"
#include "chipkit/ChipKit.h"
#include "haud_loopback.h"
#include "haud_msg.h"
#include "haud_testsound.h"

namespace {

using tmtest::Lines;
using tmtest::Open;
using tmtest::Send;
using tmtest::Tick;

constexpr uint16_t kDspRouteReg = 59311;

// What the GL player layer was asked to play since Mark(): the file of its
// last start (it keeps one), none when nothing started. The test files are
// not on this volume, so the media API refuses each start; what is checked
// is what the test mode asked for.
using Paths = std::vector<std::string>;
size_t Mark() {
  CalledPlayAPI = 0;
  return AudioHwMark();
}
Paths Started(size_t /*mark*/) { return CalledPlayAPI != 0 ? Paths{InuseFileName} : Paths{}; }
Paths File(int kind) { return Paths{TM_TEST_SOUND_FILES[kind]}; }
bool Called(const std::string& call, size_t mark) { return AudioHwFind(call, mark) >= 0; }
// The player record the layer keeps: 176 x 144, sound on at volume 30.
void ExpectPlayerRecord(uint32_t loops) {
  EXPECT_EQ(PlayConfig.width, 176u);
  EXPECT_EQ(PlayConfig.height, 144u);
  EXPECT_EQ(PlayConfig.audioEnable, 1);
  EXPECT_EQ(PlayConfig.volumn, 30);
  EXPECT_EQ(PlayConfig.loopNum, loops);
}
bool PlayerClosed() { return !HAUD_TestSoundOpen() && playvll_handle == 0; }

// The file manager with one volume at "/" and no memory card.
void Files() {
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
}

TEST(TestModeAudio, Mp3ScreenPlaysOnItsRoutesAndTheStopEndsIt) {
  // The layer probes the test files, on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  tmtest::Run([] {
    Files();
    AudioHwSetHeadset(false);
    EXPECT_EQ(Open(TM_CODE_MP3),
              (Lines{"MP3 Test", "[1] speaker on (from MMC)", "[2] speaker on (from SYSTEM)",
                     "[3] receiver on ", "[4] earphone on (from MMC)",
                     "[5] earphone on (from SYSTEM)", "[6] off", "[Confirm] exit"}));
    EXPECT_EQ(MP3TestModeStart, 1);

    size_t mark = Mark();
    Send(2);
    EXPECT_EQ(Started(mark), File(1));
    ExpectPlayerRecord(1);
    EXPECT_TRUE(Called("AUDIO_DRV_PowerUpRightSpk()", mark));
    EXPECT_EQ(bSpeakerPlay, 1);

    mark = Mark();
    Send(3);  // the loudspeaker's player closed, the receiver's opened
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_TRUE(Called("AUDIO_DRV_PowerUpLeftSpk()", mark));
    EXPECT_TRUE(HAUD_TestSoundOpen());
    EXPECT_EQ(bSpeakerPlay, 0);
    EXPECT_EQ(bReceiverPlay, 1);

    mark = Mark();
    Send(5);
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 32896);
    EXPECT_EQ(bEarphonePlay, 1);

    mark = Mark();
    Send(6);
    EXPECT_TRUE(PlayerClosed());
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 0x4000);
    EXPECT_FALSE(HAUD_TestSoundOpen());

    Send(4);
    EXPECT_FALSE(HAUD_TestSoundOpen());  // no card file: nothing plays
    Send(2);
    mark = Mark();
    TMStopSig();
    Tick();
    EXPECT_EQ(MP3TestModeStart, 0);
    EXPECT_TRUE(PlayerClosed());
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 0x4000);
  });
}

TEST(TestModeAudio, MissingCardFileIsReported) {
  // The layer probes the test files, on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  tmtest::Run([] {
    Files();
    Open(TM_CODE_MP3);
    Send(2);
    ASSERT_TRUE(HAUD_TestSoundOpen());
    const size_t mark = Mark();
    for (unsigned selection : {1u, 4u}) {
      const Lines lines = Send(selection);
      ASSERT_EQ(lines.size(), 10u);
      EXPECT_EQ(lines[8], "File doesn't exist.");
      EXPECT_EQ(lines[9], "or File path is not correct.");
      EXPECT_FALSE(HAUD_TestSoundOpen());
    }
    EXPECT_TRUE(Started(mark).empty());
    EXPECT_EQ(bSpeakerPlay + bEarphonePlay, 0);
  });
}

TEST(TestModeAudio, HeadsetPluggedOrRemovedDuringAPlay) {
  // The layer probes the test files, on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  tmtest::Run([] {
    Files();
    AudioHwSetHeadset(false);
    Open(TM_CODE_MP3);
    Send(2);
    AudioHwSetHeadset(true);
    Tick(2);                     // the tick and its 700 ms wait
    EXPECT_EQ(bSpeakerPlay, 0);  // forgotten; the sound itself is left to the audio manager

    Send(5);
    size_t mark = Mark();
    Tick();  // nothing changed: nothing repeated
    EXPECT_TRUE(Started(mark).empty());
    AudioHwSetHeadset(false);
    Tick(2);
    EXPECT_EQ(Started(mark), File(1));  // the headset play repeated once
    mark = Mark();
    Tick();
    EXPECT_TRUE(Started(mark).empty());
  });
}

TEST(TestModeAudio, MelodyScreenRoutesEachChannelFile) {
  // The layer probes the test files, on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  tmtest::Run([] {
    EXPECT_EQ(
        Open(TM_CODE_MELODY),
        (Lines{"Melody Test", "[1] Speaker on", "[2] Receiver on", "[3] Earphone melody left on",
               "[4] Earphone melody right on", "[5] off", "[Confirm] Exit"}));
    struct Case {
      unsigned selection;
      int file;
      const char* routeCall;
    };
    for (const Case& c :
         {Case{1, 3, "AUDIO_DRV_PowerUpRightSpk()"}, Case{2, 3, "AUDIO_DRV_PowerUpLeftSpk()"},
          Case{3, 4, "AUDIO_DRV_SetAudioLRChannel(2, 2)"},
          Case{4, 5, "AUDIO_DRV_SetAudioLRChannel(2, 2)"}}) {
      const size_t mark = Mark();
      Send(c.selection);
      EXPECT_EQ(Started(mark), File(c.file)) << c.selection;
      EXPECT_TRUE(Called(c.routeCall, mark)) << c.selection;
    }
    Send(5);
    EXPECT_FALSE(HAUD_TestSoundOpen());
  });
}

TEST(TestModeAudio, PortingLayerMp3Test) {
  // The layer probes the test files, on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  tmtest::Run([] {
    size_t mark = Mark();
    MP3TestMode_Simple(1, 1, 0);
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 32896);  // the headset route
    mark = Mark();
    MP3TestMode_Simple(1, 0, 1);
    EXPECT_EQ(Started(mark), File(2));
    EXPECT_TRUE(Called("AUDIO_DRV_PowerUpRightSpk()", mark));
    MP3TestMode_Simple(0, 0, 0);
    EXPECT_FALSE(HAUD_TestSoundOpen());
  });
}

TEST(TestModeAudio, FactoryScreenSoundSteps) {
  // The layer probes the test files, on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  tmtest::Run([] {
    Files();
    size_t mark = Mark();
    MainUiTestSound(1);
    EXPECT_EQ(Started(mark), File(6));
    ExpectPlayerRecord(100);
    EXPECT_EQ(Factory_Process_Check_Read(25), 'P');
    MainUiTestSound(2);
    EXPECT_EQ(Factory_Process_Check_Read(26), 'P');
    mark = Mark();
    MainUiTestSound(3);  // no card: the built-in tone
    EXPECT_EQ(Started(mark), File(8));
    EXPECT_EQ(Factory_Process_Check_Read(27), 'P');
    MainUiTestSound(5);
    EXPECT_FALSE(HAUD_TestSoundOpen());
    EXPECT_EQ(PrevMode, 5);

    MainUiTestSound(9);
    EXPECT_EQ(Headset_Timer_status, 1);
    MainUiTestSound(5);
    EXPECT_EQ(Headset_Timer_status, 0);
    mark = Mark();
    MainUiTestSound(5);  // nothing left to stop
    EXPECT_TRUE(AudioHwCalls(mark).empty());
    MainUiTestSound(7);
    EXPECT_EQ(PrevMode, 7);
  });
}

TEST(TestModeAudio, FactoryScreenFmRadioSteps) {
  tmtest::Run([] {
    FmProfileReset();
    bTestRadioEnable = bTestRadioTune = 0;
    fmchip::Answering chip;
    TASK_ASSERT(ASSERT_TRUE(chip.started()));
    size_t mark = Mark();
    size_t fm = FmProfileMark();
    MainUiTestSound(6);
    EXPECT_EQ(bTestRadioEnable, 1);
    EXPECT_EQ(bTestRadioTune, 1);
    EXPECT_EQ(Factory_Process_Check_Read(30), 'P');
    const std::vector<std::string> calls = FmProfileCalls(fm);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BTA_FmTuneFreq(10800)"), calls.end());
    // The receiver's line input on the loudspeaker.
    EXPECT_TRUE(Called("AUDIO_DRV_SelectRightSpkOutput(0)", mark));
    // Mode 5 after mode 6 and mode 7 after mode 6 switch it off.
    for (int off : {5, 7}) {
      if (off == 7) MainUiTestSound(6);
      fm = FmProfileMark();
      MainUiTestSound(off);
      EXPECT_EQ(bTestRadioEnable, 0) << off;
      EXPECT_EQ(FmProfileCalls(fm),
                (std::vector<std::string>{"BTC_FmMuteAudio(1)", "BTC_FmDisable()"}))
          << off;
    }
    fm = FmProfileMark();
    MainUiTestSound(7);  // the previous mode was 7: nothing to switch off
    EXPECT_TRUE(FmProfileCalls(fm).empty());
  });
}

}  // namespace
