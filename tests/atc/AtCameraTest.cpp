// Camera AT commands: the rear and front camera previews switched on and
// off with their answers, the combined camera test's forms, the start
// parameters they fill, and a camera simple test stopped by the next test
// command. A preview start runs the camera's viewfinder over the recording
// graph onto the main panel; without the display manager the viewfinder
// has no display, the start fails and is answered as a failure.
#include <gtest/gtest.h>

#include <string>

#include "AtTestSupport.h"
#include "Harness.h"
#include "OemAvCamera.h"
#include "OemCameraTestMode.h"
#include "OemTestMode.h"
#include "at_cmdhndlr_audio.h"
#include "at_cmdhndlr_camera.h"
#include "camkit/CamKitSim.h"
#include "dispman.h"
#include "panel/Panel.h"

namespace atcameratest {

using attest::Command;
using attest::Lines;

// A failed start polls its viewfinder for five seconds and pauses 0.7 s.
constexpr Ticks_t kStartSettle = 7 * 1024;
// A start that succeeds waits for its first shown frame; a stop for the
// graph to wind down.
constexpr Ticks_t kLiveSettle = 2 * 1024;

Lines Settled(const std::string& line, Ticks_t settle = 100) {
  Lines lines = Command(line);
  OSTASK_Sleep(settle);
  for (const std::string& l : attest::Take()) lines.push_back(l);
  return lines;
}

TEST(AtCamera, PreviewCommandsAnswerTheirStartAndStop) {
  attest::Run([] {
    PanelReset();
    CamKitReset();
    // No display yet: the viewfinder cannot start.
    EXPECT_EQ(Settled("AT+EXTCAMERAPREVIEW=ON", kStartSettle), (Lines{"+CME ERROR:NG", "OK"}));
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus) << "the failed start stopped the camera";
    EXPECT_EQ(0, PanelPixel(100, 100)) << "the display was cleared white, then filled black";

    dispman_initialise();
    // The factory start's display context is handle 0, the main screen's
    // base context: its frames start the graphics system, whose screens
    // stay for the run.
    harness::ExpectHeapBlocksLeft("WmGrpCore.cpp");
    harness::ExpectHeapBlocksLeft("DispALSw.cpp");
    EXPECT_EQ(Settled("AT+EXTCAMERAPREVIEW=ON", kLiveSettle), (Lines{"+CAMETEST:0", "OK"}));
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    EXPECT_NE(0, PanelPixel(100, 100)) << "the preview is on the main panel";
    // The start parameters: rear camera, the factory preview's size.
    EXPECT_EQ(AV_CAMERA_IN_USE_PRIMARY, test_pgm.camInUse);
    EXPECT_EQ(400, test_pgm.previewW) << "the factory start sets its own size";
    EXPECT_EQ(AV_PICTURE_FORMAT_QVGA, test_pgm.picFormat);
    EXPECT_EQ(50, test_pgm.brightness);
    EXPECT_EQ(Settled("AT+EXTCAMERAPREVIEW=off", kLiveSettle), (Lines{"+CAMETEST:0", "OK"}));
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    EXPECT_EQ(Settled("AT+EXTCAMERAPREVIEW=SIDEWAYS"), (Lines{"+CME ERROR:NG", "OK"}));
    // The front camera answers only its failures.
    EXPECT_EQ(Settled("AT+INTCAMERAPREVIEW=on", kLiveSettle), Lines{"OK"});
    EXPECT_EQ(AV_CAMERA_IN_USE_SECONDARY, test_pgm.camInUse);
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    EXPECT_EQ(Settled("AT+INTCAMERAPREVIEW=OFF", kLiveSettle), Lines{"OK"});
    // The combined test.
    EXPECT_EQ(Settled("AT+CAMETEST=0,1,0,1", kLiveSettle), (Lines{"+CAMETEST:0", "OK"}));
    EXPECT_EQ(OEM_CAM_VF_RUNNING, OemAvCameraStatus);
    EXPECT_EQ(Settled("AT+CAMETEST=0,9,1,0", kLiveSettle), (Lines{"+CAMETEST:0", "OK"}));
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    EXPECT_EQ(Settled("AT+CAMETEST=0,2,1,1"), (Lines{"+CME ERROR:NG", "OK"}));
  });
}

TEST(AtCamera, TestPreviewParametersAndKeyCounts) {
  attest::Run([] {
    AvCameraStartParamType p{};
    EXPECT_EQ(240, OemSetAvCameraStartParamType(1, 2, &p));
    EXPECT_EQ(320, p.previewW);
    EXPECT_EQ(AV_CAMERA_IN_USE_SECONDARY, p.camInUse);
    EXPECT_EQ(AV_CAMERA_DISPLAY_IN_USE_MAIN, p.displayInUse);
    EXPECT_EQ(0u, p.bFlipUpDown);
    EXPECT_EQ(80, OemSetAvCameraStartParamType(2, 1, &p));
    EXPECT_EQ(80, p.previewW);
    EXPECT_EQ(64, p.previewH);
    EXPECT_EQ(1u, p.bFlipUpDown);
    EXPECT_EQ(AV_CAMERA_IN_USE_PRIMARY, p.camInUse);
    EXPECT_EQ(AV_CAMERA_DISPLAY_IN_USE_SUB, p.displayInUse);

    // Count 3: a rear preview on the main display, which fails here and
    // sets no flag; count 6 stops and clears the count.
    cameraKeyCount = 3;
    OemCameraTestMode();
    EXPECT_EQ(0, check_cameraKeycount_flag);
    EXPECT_EQ(OEM_CAM_CLOSED, OemAvCameraStatus);
    cameraKeyCount = 6;
    OemCameraTestMode();
    EXPECT_EQ(0, cameraKeyCount);
    // A camera simple test is stopped as a stopped preview leaves it.
    check_cameraKeycount_flag = 1;
    DiagStopSimpleTestItem(AT_SIMPLE_CAMERA_TESTMODE);
    EXPECT_EQ(2, cameraKeyCount);
    EXPECT_EQ(0, check_cameraKeycount_flag);
  });
}

}  // namespace atcameratest
