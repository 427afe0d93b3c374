// The test mode's sound tests: the MP3 and melody screens playing their
// test files on their routes, the missing card file, the headset plugged or
// removed during a play, the stop, the porting layer's MP3 test and the
// factory screen's sound steps with their records.
#include <audio/AudioHw.h>
#include <chipkit/ChipKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FileMgr.h"
#include "Harness.h"
#include "OemFactoryNV.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "haud_loopback.h"
#include "haud_testsound.h"

namespace {

using tmtest::Lines;
using tmtest::Open;
using tmtest::Send;
using tmtest::Tick;

constexpr uint16_t kDspRouteReg = 59311;

// The test files started since `mark`, in order (the trace holds the
// address of the path).
using Paths = std::vector<std::string>;
Paths Started(size_t mark) {
  Paths paths;
  const std::string prefix = "Play_Start(0, ";
  for (const std::string& call : AudioHwCallsStarting(prefix, mark))
    paths.emplace_back(reinterpret_cast<const char*>(std::stoul(call.substr(prefix.size()))));
  return paths;
}
Paths File(int kind) { return Paths{TM_TEST_SOUND_FILES[kind]}; }
bool Called(const std::string& call, size_t mark) { return AudioHwFind(call, mark) >= 0; }

// The file manager with one volume at "/" and no memory card.
void Files() {
  TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
  int vol = -1;
  TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
}

TEST(TestModeAudio, Mp3ScreenPlaysOnItsRoutesAndTheStopEndsIt) {
  tmtest::Run([] {
    Files();
    AudioHwSetHeadset(false);
    EXPECT_EQ(Open(TM_CODE_MP3),
              (Lines{"MP3 Test", "[1] speaker on (from MMC)", "[2] speaker on (from SYSTEM)",
                     "[3] receiver on ", "[4] earphone on (from MMC)",
                     "[5] earphone on (from SYSTEM)", "[6] off", "[Confirm] exit"}));
    EXPECT_EQ(MP3TestModeStart, 1);

    size_t mark = AudioHwMark();
    Send(2);
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_TRUE(Called("Play_Init(176x144, audio 1, volume 30, loops 1)", mark));
    EXPECT_TRUE(Called("AUDIO_DRV_PowerUpRightSpk()", mark));
    EXPECT_EQ(bSpeakerPlay, 1);

    mark = AudioHwMark();
    Send(3);  // the loudspeaker's player closed before the receiver's
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_LT(AudioHwFind("Play_Close(0)", mark), AudioHwFind("AUDIO_DRV_PowerUpLeftSpk()", mark));
    EXPECT_EQ(bSpeakerPlay, 0);
    EXPECT_EQ(bReceiverPlay, 1);

    mark = AudioHwMark();
    Send(5);
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 32896);
    EXPECT_EQ(bEarphonePlay, 1);

    mark = AudioHwMark();
    Send(6);
    EXPECT_TRUE(Called("Play_Close(0)", mark));
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 0x4000);
    EXPECT_FALSE(HAUD_TestSoundOpen());

    Send(4);
    EXPECT_FALSE(HAUD_TestSoundOpen());  // no card file: nothing plays
    Send(2);
    mark = AudioHwMark();
    TMStopSig();
    Tick();
    EXPECT_EQ(MP3TestModeStart, 0);
    EXPECT_TRUE(Called("Play_Close(0)", mark));
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 0x4000);
  });
}

TEST(TestModeAudio, MissingCardFileIsReported) {
  tmtest::Run([] {
    Files();
    Open(TM_CODE_MP3);
    Send(2);
    ASSERT_TRUE(HAUD_TestSoundOpen());
    const size_t mark = AudioHwMark();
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
  tmtest::Run([] {
    Files();
    AudioHwSetHeadset(false);
    Open(TM_CODE_MP3);
    Send(2);
    AudioHwSetHeadset(true);
    Tick(2);                     // the tick and its 700 ms wait
    EXPECT_EQ(bSpeakerPlay, 0);  // forgotten; the sound itself is left to the audio manager

    Send(5);
    size_t mark = AudioHwMark();
    Tick();  // nothing changed: nothing repeated
    EXPECT_TRUE(Started(mark).empty());
    AudioHwSetHeadset(false);
    Tick(2);
    EXPECT_EQ(Started(mark), File(1));  // the headset play repeated once
    mark = AudioHwMark();
    Tick();
    EXPECT_TRUE(Started(mark).empty());
  });
}

TEST(TestModeAudio, MelodyScreenRoutesEachChannelFile) {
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
      const size_t mark = AudioHwMark();
      Send(c.selection);
      EXPECT_EQ(Started(mark), File(c.file)) << c.selection;
      EXPECT_TRUE(Called(c.routeCall, mark)) << c.selection;
    }
    Send(5);
    EXPECT_FALSE(HAUD_TestSoundOpen());
  });
}

TEST(TestModeAudio, PortingLayerMp3Test) {
  tmtest::Run([] {
    size_t mark = AudioHwMark();
    MP3TestMode_Simple(1, 1, 0);
    EXPECT_EQ(Started(mark), File(1));
    EXPECT_EQ(AudioHwDspReg(kDspRouteReg), 32896);  // the headset route
    mark = AudioHwMark();
    MP3TestMode_Simple(1, 0, 1);
    EXPECT_EQ(Started(mark), File(2));
    EXPECT_TRUE(Called("AUDIO_DRV_PowerUpRightSpk()", mark));
    MP3TestMode_Simple(0, 0, 0);
    EXPECT_FALSE(HAUD_TestSoundOpen());
  });
}

TEST(TestModeAudio, FactoryScreenSoundSteps) {
  tmtest::Run([] {
    Files();
    size_t mark = AudioHwMark();
    MainUiTestSound(1);
    EXPECT_EQ(Started(mark), File(6));
    EXPECT_TRUE(Called("Play_Init(176x144, audio 1, volume 30, loops 100)", mark));
    EXPECT_EQ(Factory_Process_Check_Read(25), 'P');
    MainUiTestSound(2);
    EXPECT_EQ(Factory_Process_Check_Read(26), 'P');
    mark = AudioHwMark();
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
    mark = AudioHwMark();
    MainUiTestSound(5);  // nothing left to stop
    EXPECT_TRUE(AudioHwCalls(mark).empty());
    MainUiTestSound(7);
    EXPECT_EQ(PrevMode, 7);
  });
}

}  // namespace
