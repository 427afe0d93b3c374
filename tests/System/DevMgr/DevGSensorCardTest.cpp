// Tests of the motion sensor and the memory card's indications: the
// application-id texts, the motion table's sleep and power checks, the
// task "GSensor" running its polling timer on commands (start, a second
// start, restart, stop, an unknown command, commands skipped while the
// phone powers off), the board's samples, and the card indications with
// the phone status's card item, the mount request to the file manager and
// a refused request.
#include <string>
#include <vector>

#include "BootMgr.h"
#include "DevExtMemory.h"
#include "DevGSensor.h"
#include "DevPhoneStatus.h"
#include "DeviceTestSupport.h"
#include "FileMgr.h"
#include "OemDevGSensor.h"
#include "OsAL.h"
#include "drvkit/DrvKit.h"

namespace {

TEST(DevGSensor, AppIdTextsAndMotionChecks) {
  const struct {
    int id;
    const char* text;
  } cases[] = {{0, "NO_APPLICATION"},
               {3, "APPID_MOTION_MODE_MUSIC"},
               {12, "APPID_SPEAKER_PHONE_OFF"},
               {21, ""},
               {22, "APPID_TIMER_PAUSE_RESTART"},
               {30, "UNKNOWN_APPID"},
               {41, "FINAL_APPLICATION"},
               {42, "UNKNOWN_APPID"},
               {-1, "UNKNOWN_APPID"}};
  for (const auto& c : cases) EXPECT_STREQ(c.text, __DevGSensorGetAppID(c.id)) << c.id;

  RunInKernel([] {
    devtest::BootDevicePlatform();
    DevGSensorInit();
    EXPECT_FALSE(DevGSensorIsActiveModeInSleep());
    EXPECT_FALSE(OemDevGSensorIsLowPowerMode());
    gMotionStatus[APPID_MOTION_MODE_RADIO].bEnabled = TRUE;
    EXPECT_TRUE(DevGSensorIsActiveModeInSleep());
    gMotionStatus[APPID_SPEAKER_PHONE_OFF].bEnabled = TRUE;
    EXPECT_TRUE(OemDevGSensorIsLowPowerMode());
    EXPECT_EQ(DEV_GSENSOR_SCREEN_ROTATE_0, DevGSensorGetScreenStatus());
    EXPECT_EQ(DEV_GSENSOR_FACE_INVALID, DevGSensorGetFaceStatus());
    DevGSensorInit();  // clears the table again
    EXPECT_FALSE(DevGSensorIsActiveModeInSleep());
    harness::EndRun();  // the task waits for commands for ever
  });
}

// The task makes the polling timer once, samples the active sensor every
// period, restarts it without sampling, and deletes it on stop.
TEST(DevGSensor, TaskRunsThePollingTimerOnCommands) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    DevGSensorInit();
    OemDevGSensorStart();
    EXPECT_TRUE(DrvKitAccelAwake());
    DrvKitSetAcceleration(10, -20, 980);
    EXPECT_FALSE(DevGSensorEnabled());
    TASK_ASSERT(ASSERT_TRUE(_DevGSensorSendCommand(DEV_GSENSOR_CMD_START)));
    OsSleep(gEngineSamplingRate + 20);
    EXPECT_TRUE(DevGSensorEnabled());
    HTimer first = devGSensor.hTimer;
    INT16 x = 0, y = 0, z = 0;
    OemDevGSensorGetLastestData(&x, &y, &z);
    EXPECT_EQ((std::vector<int>{10, -20, 980}), (std::vector<int>{x, y, z}));

    _DevGSensorSendCommand(DEV_GSENSOR_CMD_START);  // already running: the same timer
    OsSleep(10);
    EXPECT_EQ(first, devGSensor.hTimer);

    // Restarted without the sampling: a new reading is not taken.
    DevGSensorStartPolling();
    EXPECT_TRUE(gbIsPolling);
    DrvKitSetAcceleration(1, 2, 3);
    OsSleep(3 * gEngineSamplingRate);
    OemDevGSensorGetLastestData(&x, &y, &z);
    EXPECT_EQ(10, x);

    _DevGSensorSendCommand(static_cast<DevGSensorCmdType>(9));  // logged and ignored
    _DevGSensorSendCommand(DEV_GSENSOR_CMD_STOP);
    OsSleep(10);
    EXPECT_FALSE(DevGSensorEnabled());
    DevGSensorStopPolling();
    EXPECT_FALSE(gbIsPolling);

    // While the phone powers off, commands are skipped.
    _BmSetPowerOffState();
    _DevGSensorSendCommand(DEV_GSENSOR_CMD_START);
    OsSleep(10);
    EXPECT_FALSE(DevGSensorEnabled());
    OemDevGSensorStop();
    EXPECT_FALSE(DrvKitAccelAwake());
    harness::EndRun();  // the task waits for commands for ever
  });
}

TEST(DevGSensor, HardStopOrInactiveSensorTakesNoSample) {
  RunInKernel([] {
    DrvKitSetAcceleration(5, 6, 7);
    OemDevGSensorPollingProc();  // not active
    OemDevGSensorStart();
    gbGSensorHardStop = TRUE;
    OemDevGSensorPollingProc();
    INT16 x = -1, y = -1, z = -1;
    OemDevGSensorGetLastestData(&x, &y, &z);
    EXPECT_EQ(0, x);
    gbGSensorHardStop = FALSE;
    OemDevGSensorPollingProc();
    OemDevGSensorGetLastestData(&x, &y, &z);
    EXPECT_EQ((std::vector<int>{5, 6, 7}), (std::vector<int>{x, y, z}));
  });
}

// Inserted and removed: the card item follows, the mount request is taken,
// the status follows the request.
TEST(DevExtMemory, CardIndicationsAskTheFileManagerToMount) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    devtest::MountRamVolumeWithDebugFolder();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_START, 0, 0, nullptr)));
    harness::ExpectHeapBlocksLeft();
    EXPECT_TRUE(OemDevExtMemoryInsertInd(DEV_EXTERNAL_STR_MMC, 0));
    EXPECT_EQ(1, PhsGetStatus(PS_SDCARDDETECT));
    EXPECT_EQ(1, iDevExtMemStatus);
    EXPECT_TRUE(OemDevExtMemoryRemoveInd(DEV_EXTERNAL_STR_MMC, 0));
    EXPECT_EQ(0, PhsGetStatus(PS_SDCARDDETECT));
    EXPECT_EQ(0, iDevExtMemStatus);
    harness::EndRun();
  });
}

// A mount the file manager refuses (card I/O not enabled yet) leaves the
// card item at 1 and the status as it was.
TEST(DevExtMemory, RefusedMountKeepsTheStatus) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    devtest::RefuseCardIo();
    EXPECT_FALSE(OemDevExtMemoryInsertInd(DEV_EXTERNAL_STR_MMC, 0));
    EXPECT_EQ(1, PhsGetStatus(PS_SDCARDDETECT));
    EXPECT_EQ(0, iDevExtMemStatus);
  });
}

}  // namespace
