// The porting layer's test functions: colour fills of the main display,
// the LCD test program's vibrator and dimming with the stop of the other
// tests, LCD sleep and wake, the stored test images (and a header claiming
// more than can be read), whole-file reads refusing missing and empty
// paths, the configured version up to its "+", the MP3 test's file
// and route, keys 7 and 8 toggling the camera previews on the panel, and
// keys 4, 10 and 11 playing the ringtone until a key or the sound-state
// manager stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "BoardFlash.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "GL_Player.h"
#include "Harness.h"
#include "NandFlash.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemAvCamera.h"
#include "OemCameraTestMode.h"
#include "OemDevSound.h"
#include "OemTestMode.h"
#include "PlatformTask.h"
#include "TestMode.h"
#include "audio/AudioHw.h"
#include "avmgr/AvPlayerApp.h"
#include "camkit/CamKitSim.h"
#include "dispman.h"
#include "drvkit/DrvKit.h"
#include "haud_msg.h"
#include "haud_testsound.h"
#include "mediaport/MediaPort.h"
#include "panel/Panel.h"

namespace {

void RunOem(const std::function<void()>& body) {
  static std::unique_ptr<hostnand::NandChip> chip;
  chip = boardflash::MakeFormatted();
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  PanelReset();
  DrvKitReset();
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

int Count(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<int>(std::count_if(
      calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

TEST(OemTestMode, MainDisplayColourFills) {
  RunOem([] {
    const struct {
      UINT8 colour;
      UINT16 pixel;
    } cases[] = {{RED_COLOR, 0xF800},
                 {GREEN_COLOR, 0x07E0},
                 {BLUE_COLOR, 0x001F},
                 {WHITE_COLOR, 0xFFFF},
                 {9, 0x0000}};
    for (const auto& c : cases) {
      OemMainLcdTestMode(c.colour);
      EXPECT_EQ(PanelPixel(0, 0), c.pixel) << int(c.colour);
      EXPECT_EQ(PanelPixel(239, 319), c.pixel) << int(c.colour);
    }
  });
}

TEST(OemTestMode, LcdProgramStopsTheOtherTests) {
  RunOem([] {
    OemLCDTestProgram(TM_5_KEY);
    EXPECT_EQ(motor_status, 1);
    EXPECT_EQ(Count(DrvKitCalls(), "vibe-sweep"), 1);
    OemLCDTestProgram(TM_6_KEY);  // stops the vibrator, dims to level 10
    EXPECT_EQ(motor_status, 0);
    EXPECT_EQ(Count(DrvKitCalls(), "vibe-stop-all"), 1);
    EXPECT_EQ(PanelGetBacklight(), 10);
    OemLCDTestProgram(TM_6_KEY);  // the second press dims to 3
    EXPECT_EQ(PanelGetBacklight(), 3);
    EXPECT_EQ(dimmingKeyCount, 0);
    OemLCDTestProgram(TM_6_KEY);
    OemLCDTestProgram(TM_1_KEY);  // any other key clears the dimming count
    EXPECT_EQ(dimmingKeyCount, 0);
    OemLCDSleepTestMode();
    EXPECT_EQ(PanelGetState(), PANEL_SLEEP);
    EXPECT_EQ(PanelGetBacklight(), 0);
    OemLCDSleepTestMode();
    EXPECT_EQ(PanelGetState(), PANEL_ON);
    EXPECT_EQ(PanelGetBacklight(), 10);
  });
}

TEST(OemTestMode, CameraKeysToggleTheRearAndFrontPreviews) {
  RunOem([] {
    dispman_initialise();
    CamKitReset();
    // The previews' display context is handle 0, the main screen's base
    // context: their frames start the graphics system, whose screens stay
    // for the run.
    harness::ExpectHeapBlocksLeft("WmGrpCore.cpp");
    harness::ExpectHeapBlocksLeft("DispALSw.cpp");
    OemLCDTestProgram(TM_7_KEY);
    EXPECT_EQ(check_cameraKeycount_flag, 1);
    EXPECT_EQ(OemAvCameraStatus, OEM_CAM_VF_RUNNING);
    EXPECT_NE(PanelPixel(120, 160), 0) << "the rear preview is on the main panel";
    OemLCDTestProgram(TM_7_KEY);  // the second press stops it
    EXPECT_EQ(check_cameraKeycount_flag, 0);
    EXPECT_EQ(OemAvCameraStatus, OEM_CAM_CLOSED);

    OemLCDTestProgram(TM_8_KEY);
    EXPECT_EQ(check_cameraKeycount_flag_sub, 1);
    EXPECT_EQ(OemAvCameraStatus, OEM_CAM_VF_RUNNING);
    // Key 7 stops the front preview before it starts the rear one.
    OemLCDTestProgram(TM_7_KEY);
    EXPECT_EQ(check_cameraKeycount_flag_sub, 0);
    EXPECT_EQ(check_cameraKeycount_flag, 1);
    EXPECT_EQ(OemAvCameraStatus, OEM_CAM_VF_RUNNING);
    // Any other key stops whatever preview runs and clears the counts.
    OemLCDTestProgram(TM_1_KEY);
    EXPECT_EQ(check_cameraKeycount_flag, 0);
    EXPECT_EQ(cameraKeyCount, 0);
    EXPECT_EQ(OemAvCameraStatus, OEM_CAM_CLOSED);
  });
}

// The ringtone test's player as the AV manager holds it; null when none.
const AvPlayerInfo* TestPlayer() {
  return hPshAdmUiTestModePlayer >= 0 ? avPlayerInfo[hPshAdmUiTestModePlayer] : nullptr;
}

TEST(OemTestMode, RingtoneKeysPlayTheRingtoneUntilAnyKeyStopsIt) {
  RunOem([] {
    AvMgrReset();
    MediaPortReset();
    NvSetString(NV_SI_MODE_NORMAL_RING_TONE, "/SystemFS/Media/Sounds/Ring.mp3");
    const struct {
      UINT8 key;
      UINT16 device;
      UINT8 path;
    } cases[] = {{TM_4_KEY, 4, 1}, {TM_STAR_KEY, 0, 0}, {TM_POUND_KEY, 0, 0}};
    for (const auto& c : cases) {
      OemLCDTestProgram(c.key);
      EXPECT_EQ(usOutputDeviceType, c.device) << int(c.key);
      EXPECT_EQ(gLCDTestAudioEna, 1) << int(c.key);
      EXPECT_EQ(gLCDTestAudioPath, c.path) << int(c.key);
      EXPECT_EQ(MediaPortSoundCallback(TM_TEST_SOUND_SLOT), TestSndAmSoundCallback);
      const AvPlayerInfo* p = TestPlayer();
      TASK_ASSERT(ASSERT_NE(p, nullptr) << int(c.key));
      EXPECT_STREQ(p->inputMedia.data.szFileName, "/SystemFS/Media/Sounds/Ring.mp3");
      EXPECT_EQ(p->inputMedia.volLevel.channelCount, 1u);
      EXPECT_EQ(p->inputMedia.volLevel.left, 98);
      EXPECT_EQ(p->inputMedia.sndOutDevPath, 0);
      EXPECT_EQ(p->playerState, AV_PLAYER_STATE_PLAYING);
      EXPECT_TRUE(p->bRepeat);
      // Any key stops it: the melody, the player, the routing and the callback.
      const HAvPlayer h = hPshAdmUiTestModePlayer;
      Gv_CurrentAudioActionMode = 0;
      OemLCDTestProgram(TM_1_KEY);
      EXPECT_EQ(Gv_CurrentAudioActionMode, 4);
      EXPECT_EQ(hPshAdmUiTestModePlayer, -1);
      EXPECT_EQ(avPlayerInfo[h], nullptr);
      EXPECT_EQ(gLCDTestAudioEna, 0);
      EXPECT_EQ(MediaPortSoundCallback(TM_TEST_SOUND_SLOT), nullptr);
    }
  });
}

// The sound-state manager's stop command and the player's end each end the
// test as a key does.
TEST(OemTestMode, RingtoneTestEndsOnTheStopCommandAndThePlayersEnd) {
  RunOem([] {
    AvMgrReset();
    MediaPortReset();
    NvSetString(NV_SI_MODE_NORMAL_RING_TONE, "/SystemFS/Media/Sounds/Ring.mp3");
    OemLCDTestProgram(TM_4_KEY);
    HAvPlayer h = hPshAdmUiTestModePlayer;
    TASK_ASSERT(ASSERT_GE(h, 0));
    MediaPortSoundCommand(TM_TEST_SOUND_SLOT, SSM_SNDCMD_STOP);
    EXPECT_EQ(hPshAdmUiTestModePlayer, -1);
    EXPECT_EQ(avPlayerInfo[h], nullptr);
    EXPECT_EQ(MediaPortSoundCallback(TM_TEST_SOUND_SLOT), nullptr);

    OemLCDTestProgram(TM_STAR_KEY);
    h = hPshAdmUiTestModePlayer;
    TASK_ASSERT(ASSERT_GE(h, 0));
    AvMgrEndOfPlay(h);
    EXPECT_EQ(hPshAdmUiTestModePlayer, -1);
    EXPECT_EQ(avPlayerInfo[h], nullptr);
    EXPECT_EQ(MediaPortSoundCallback(TM_TEST_SOUND_SLOT), nullptr);
    OemStopLCDTestProgram(TM_1_KEY);
  });
}

void Put32(std::vector<UINT8>& v, size_t at, UINT32 x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<UINT8>(x >> (8 * i));
}

TEST(OemTestMode, StoredTestImages) {
  RunOem([] {
    std::vector<UINT8> header(TM_IMAGE_HEADER_SIZE, 0);
    Put32(header, 8, 0x200);  // main image: offset, size, width, height
    Put32(header, 12, 4 * 2 * 2);
    Put32(header, 40, 4);
    Put32(header, 44, 2);
    Put32(header, 16, 0xA000000);  // the sub image lies past the end of the device
    Put32(header, 48, 4);
    Put32(header, 52, 2);
    std::vector<UINT8> data(0x20000, 0xFF);
    for (int i = 0; i < 8; ++i) {
      data[0x200 + 2 * i] = static_cast<UINT8>(i);
      data[0x200 + 2 * i + 1] = 0xA0;
    }
    TASK_ASSERT(ASSERT_EQ(Flash_Erase(TM_IMAGE_DATA_ADDR / 0x20000, 1), FLASH_OK));
    TASK_ASSERT(ASSERT_EQ(Flash_Write_Data(data.data(), TM_IMAGE_DATA_ADDR, 0x20000), FLASH_OK));
    TASK_ASSERT(ASSERT_EQ(Flash_Erase(TM_IMAGE_HEADER_ADDR / 0x20000, 1), FLASH_OK));
    TASK_ASSERT(ASSERT_EQ(
        Flash_Write_Data(header.data(), TM_IMAGE_HEADER_ADDR, TM_IMAGE_HEADER_SIZE), FLASH_OK));
    UINT16 w = 0, h = 0;
    UINT16* bits = nullptr;
    TASK_ASSERT(ASSERT_EQ(OemGetMainImageInfo(&w, &h, &bits), 1));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(bits[0], 0xA000);
    EXPECT_EQ(bits[7], 0xA007);
    EXPECT_EQ(OemGetSubImageInfo(&w, &h, &bits), 0);
    OemStopLCDTestProgram(TM_1_KEY);  // frees the loaded images
    EXPECT_EQ(ImagePtr, nullptr);
  });
}

// An offset that would carry the data address past 32 bits names no place
// of the image area: read wrapped, it would hand over other flash contents
// (the bytes just below the area, or the start of the device) as a picture.
TEST(OemTestMode, StoredTestImageOffsetsThatWrapAreRefused) {
  RunOem([] {
    for (UINT32 offset : {0xFFFFFF00u, 0xF9C00000u, 0xFFFFFFFFu}) {
      std::vector<UINT8> header(TM_IMAGE_HEADER_SIZE, 0);
      for (size_t at : {size_t{8}, size_t{16}}) Put32(header, at, offset);
      for (size_t at : {size_t{40}, size_t{44}, size_t{48}, size_t{52}}) Put32(header, at, 8);
      TASK_ASSERT(ASSERT_EQ(Flash_Erase(TM_IMAGE_HEADER_ADDR / 0x20000, 1), FLASH_OK));
      TASK_ASSERT(ASSERT_EQ(
          Flash_Write_Data(header.data(), TM_IMAGE_HEADER_ADDR, TM_IMAGE_HEADER_SIZE), FLASH_OK));
      UINT16 w = 0, h = 0;
      UINT16* bits = nullptr;
      EXPECT_EQ(OemGetMainImageInfo(&w, &h, &bits), 0) << std::hex << offset;
      EXPECT_EQ(OemGetSubImageInfo(&w, &h, &bits), 0) << std::hex << offset;
      EXPECT_EQ(ImagePtr, nullptr);
      EXPECT_EQ(SubImagePtr, nullptr);
    }
  });
}

TEST(OemTestMode, WholeFileReads) {
  RunOem([] {
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
    HFile f = FmCreateFile("/tone.bin", FM_WRITE);
    TASK_ASSERT(ASSERT_NE(f, INVALID_HOBJ));
    FmWriteFile(f, "abc", 3);
    FmCloseFile(f);
    FmCloseFile(FmCreateFile("/empty.bin", FM_WRITE));
    UINT8* data = nullptr;
    UINT32 len = 0;
    EXPECT_EQ(OemGetFileInfo("", &data, &len), 0);
    EXPECT_EQ(OemGetFileInfo(nullptr, &data, &len), 0);
    EXPECT_EQ(OemGetFileInfo("/missing.bin", &data, &len), 0);
    EXPECT_EQ(OemGetFileInfo("/empty.bin", &data, &len), 0);
    EXPECT_EQ(data, nullptr);
    TASK_ASSERT(ASSERT_EQ(OemGetFileInfo("/tone.bin", &data, &len), 1));
    EXPECT_EQ(len, 3u);
    EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
    OemFreeMemory(data);
    void* z = nullptr;
    TASK_ASSERT(ASSERT_EQ(OemCallocMemory(&z, 4), 1));
    EXPECT_EQ(static_cast<UINT8*>(z)[11], 0);
    OemFreeMemory(z);
  });
}

TEST(OemTestMode, ConfiguredVersionUpToThePlus) {
  RunOem([] {
    char v[32];
    OemGetSWVersion(v, sizeof v);
    EXPECT_STREQ(v, "HST100");
    OemGetSWVersion(v, 4);
    EXPECT_STREQ(v, "HST");
  });
}

constexpr uint16_t kDspRouteReg = 59311;  // the voice processor's audio route

// The MP3 test plays the first test file, or the second when an external
// storage is in, on the headset or on the loudspeaker; off stops it.
TEST(OemTestMode, Mp3TestFollowsTheStorageAndTheHeadset) {
  // The test files lie on volumes this fixture does not mount.
  capture::ExpectReports(ASSERTION_ASSERT, "maxIndex != -1");
  RunOem([] {
    CalledPlayAPI = 0;
    size_t mark = AudioHwMark();
    OemMP3TestMode(1, 1);
    EXPECT_NE(0u, CalledPlayAPI);
    EXPECT_STREQ(TM_TEST_SOUND_FILES[1], InuseFileName);
    EXPECT_EQ(32896, AudioHwDspReg(kDspRouteReg));  // the headset route
    PhsSetStatus(PS_EXTSTORAGETYPE, 1);
    CalledPlayAPI = 0;
    mark = AudioHwMark();
    OemMP3TestMode(1, 0);
    EXPECT_NE(0u, CalledPlayAPI);
    EXPECT_STREQ(TM_TEST_SOUND_FILES[2], InuseFileName);
    EXPECT_GE(AudioHwFind("AUDIO_DRV_PowerUpRightSpk()", mark), 0);
    OemMP3TestMode(0, 0);
    EXPECT_FALSE(HAUD_TestSoundOpen());
  });
}

}  // namespace
