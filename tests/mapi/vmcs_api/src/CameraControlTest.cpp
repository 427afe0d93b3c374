// Tests of the camera controls over a camera component got from the core:
// settings made without a camera applied at registration in their fixed
// order up to the first one the camera refuses, the zoom factor and its
// halving and doubling, the metering and sensitivity record, the focus
// region's bits, a refused setting that keeps the cached value, the
// control switch with and without a camera, and the flat API's answers.
#include "Harness.h"
#include "MediaTest.h"
#include "SVXCamera.h"
#include "SVXCameraControl.h"
#include "SVXMediaPlayerApi.h"
#include "camkit/CamKit.h"
#include "camkit/CamKitSim.h"

namespace {

// Drives the camera control setters against a simulated camera driver and checks each result in up
// to three places: the cached cam_struct, the component's own config records, and the driver's
// call log. Each kernel test builds a CamRig, whose component stays unknown to the setters until
// SVXCPRegisterCamComp hands it over, so calls before that point exercise the cache alone. From
// then on a setter must get the camera's consent before the cache changes. The cache is shared by
// all tests, so every rig resets it first.
template <typename T>
T Rec() {
  T r{};
  r.nSize = sizeof r;
  r.nPortIndex = OMX_ALL;
  return r;
}

// A camera in Loaded state, with the cache reset to its start values.
struct CamRig {
  OMX_HANDLETYPE h = nullptr;
  // Taken before OMX_Init and compared after OMX_Deinit, so whatever the core and the component
  // allocate must be gone by then.
  KitCounts before;
  // The component is given this object's address for its callbacks, so it must outlive the handle.
  // The destructor body frees the handle before members are destroyed.
  CallbackLog log;

  CamRig() {
    CamKitReset();
    *SVXCPGetCamStruct() = cam_struct{};
    // 256 means the whole sensor, the widest factor the camera accepts; the other fields start at
    // zero.
    SVXCPGetCamStruct()->zoom = 256;
    before = KitCountsNow();
    OMX_Init();
    EXPECT_EQ(OMX_ErrorNone,
              OMX_GetHandle(&h, const_cast<char*>("OMX.zoze.camera"), &log, log.Callbacks()));
  }
  ~CamRig() {
    // The controls hold the handle, so they must let go of it before it is freed. This also runs
    // for tests that never registered or have already deregistered.
    SVXCPDeRegisterCamComp();
    OMX_FreeHandle(h);
    OMX_Deinit();
    ExpectNoLeaks(before);
  }
  // Reads a record back from the component itself, not from the cache, so a match shows that the
  // setting really arrived. A failed read is reported but does not stop the test.
  template <typename T>
  T Config(OMX_U32 index) {
    T r = Rec<T>();
    EXPECT_EQ(OMX_ErrorNone, OMX_GetConfig(h, static_cast<OMX_INDEXTYPE>(index), &r));
    return r;
  }
};

TEST(CameraControls, SettingsMadeWithoutCameraApplyInOrderAtRegistration) {
  RunInKernel([] {
    CamRig rig;
    // The calls are deliberately made in a different order from the one registration uses, so the
    // order seen later cannot come from the calls.
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetEffect(OMX_CAMERA_EFFECT_SEPIA));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetZoomFactor(128));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetFlash(3));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetContrast(20));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetBrightness(40));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetSceneMode(5));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetWhiteBalance(OMX_WhiteBalControlCloudy));
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetSensitivity(200));
    // Metering goes through the control switch because that path caches the value without a
    // camera, while SVXCPSetMeteringType does not.
    EXPECT_EQ(OMX_ErrorNone, SVXCAMControl(SVX_CAM_CONTROL_METERING, 2));
    EXPECT_EQ(OMX_ErrorNone, SVXCAMControl(SVX_CAM_CONTROL_EXPOSURE2, 77));
    // Nothing reached the camera yet.
    EXPECT_EQ(-1, CamKitSetting(ACTION_CAM_SetContrast));

    // The mark limits the later log search to driver calls made from registration on.
    const size_t mark = CamKitMark();
    ASSERT_EQ(OMX_ErrorNone, SVXCPRegisterCamComp(rig.h));
    EXPECT_EQ(OMX_CAMERA_EFFECT_SEPIA,
              rig.Config<OMX_CONFIG_DIGITALEFFECTTYPEZV>(OMX_IndexConfigDigitalEffect).nEffect);
    // Factor 128 of 256 is half, and half of 65536 in Q16 is 32768.
    EXPECT_EQ(32768,
              rig.Config<OMX_CONFIG_SCALEFACTORTYPE>(OMX_IndexConfigCommonDigitalZoom).xHeight);
    EXPECT_EQ(
        OMX_IMAGE_FlashControlAuto,
        rig.Config<OMX_IMAGE_PARAM_FLASHCONTROLTYPE>(OMX_IndexConfigFlashControl).eFlashControl);
    EXPECT_EQ(20, rig.Config<OMX_CONFIG_CONTRASTTYPE>(OMX_IndexConfigCommonContrast).nContrast);
    EXPECT_EQ(40u,
              rig.Config<OMX_CONFIG_BRIGHTNESSTYPE>(OMX_IndexConfigCommonBrightness).nBrightness);
    EXPECT_EQ(1u, rig.Config<OMX_CONFIG_SCENEMODETYPEZV>(OMX_IndexConfigSceneMode).nSceneMode)
        << "scene 5 is night";
    const auto ev = rig.Config<OMX_CONFIG_EXPOSUREVALUETYPE>(OMX_IndexConfigCommonExposureValue);
    EXPECT_EQ(OMX_MeteringModeSpot, ev.eMetering);
    EXPECT_EQ(200u, ev.nSensitivity);
    // A sensitivity other than zero switches automatic sensitivity off.
    EXPECT_EQ(OMX_FALSE, ev.bAutoSensitivity);

    // The driver saw the settings in the fixed order: effect before zoom,
    // flash, contrast, brightness, white balance and the exposure record.
    std::vector<int> order;
    for (const std::string& line : CamKitCallsStarting("HAL_CAM_Ctrl(", mark)) {
      // The prefix "HAL_CAM_Ctrl(" is 13 characters long, so the action number starts at index 13,
      // and stoi stops at the first character after it.
      const int action = std::stoi(line.substr(13));
      // Repeated calls of one action in a row count as one step.
      if (order.empty() || order.back() != action) order.push_back(action);
    }
    const std::vector<int> wanted = {ACTION_CAM_SetImageEffect, ACTION_CAM_SetZoom,
                                     ACTION_CAM_SetFlashMode,   ACTION_CAM_SetContrast,
                                     ACTION_CAM_SetBrightness,  ACTION_CAM_SetWhiteBalance};
    size_t at = 0;
    // Matches wanted as a subsequence, so other actions may come between. If contrast came before
    // flash, the index would stop at 3 after flash, still waiting for a contrast that had passed,
    // and never reach 6.
    for (int action : order)
      if (at < wanted.size() && action == wanted[at]) ++at;
    EXPECT_EQ(wanted.size(), at) << "driver calls out of order";

    // A second camera while one is registered is ignored.
    EXPECT_EQ(OMX_ErrorNone, SVXCPRegisterCamComp(reinterpret_cast<OMX_HANDLETYPE>(&order)));
    // The address registered above is no component at all; this value arriving at rig.h shows that
    // the first camera is still the one in use.
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetContrast(21));
    EXPECT_EQ(21, rig.Config<OMX_CONFIG_CONTRASTTYPE>(OMX_IndexConfigCommonContrast).nContrast);
  });
}

TEST(CameraControls, RegistrationStopsAtTheFirstRefusedSetting) {
  RunInKernel([] {
    CamRig rig;
    SVXCPSetFlash(3);
    SVXCPSetContrast(12);
    SVXCPSetBrightness(33);
    // The fault must be armed before registration, which is what sends the cached contrast to the
    // driver.
    CamKitFailNext(ACTION_CAM_SetContrast, 3);
    // The error does not undo the registration: the sharpness calls below still reach this camera.
    EXPECT_NE(OMX_ErrorNone, SVXCPRegisterCamComp(rig.h));
    EXPECT_EQ(
        OMX_IMAGE_FlashControlAuto,
        rig.Config<OMX_IMAGE_PARAM_FLASHCONTROLTYPE>(OMX_IndexConfigFlashControl).eFlashControl)
        << "flash comes before contrast";
    // The simulator answers -1 for a setting it has never received.
    EXPECT_EQ(-1, CamKitSetting(ACTION_CAM_SetBrightness)) << "brightness after it is not applied";

    // With a camera, a refused value is not cached and comes back converted.
    CamKitFailNext(ACTION_CAM_SetSharpness, 3);
    EXPECT_EQ(VC_ERR_UNKNOWN, SVX_CP_SetSharpness(9));
    EXPECT_EQ(0u, SVXCPGetCamStruct()->sharpness);
    // The same value now succeeds, so the refusal came from the armed fault and not from a range
    // check.
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_SetSharpness(9));
    EXPECT_EQ(9u, SVXCPGetCamStruct()->sharpness);
  });
}

TEST(CameraControls, ZoomFactorHalvesAndDoublesAndNeedsACamera) {
  RunInKernel([] {
    CamRig rig;
    EXPECT_NE(VC_ERR_NONE, SVX_CP_ZoomIn()) << "no camera";
    SVXCPRegisterCamComp(rig.h);
    // The factor is the part of the sensor shown, in Q16: 128 shows half.
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_SetZoomFactor(128));
    auto zoom = rig.Config<OMX_CONFIG_SCALEFACTORTYPE>(OMX_IndexConfigCommonDigitalZoom);
    EXPECT_EQ(32768, zoom.xWidth);
    EXPECT_EQ(32768, zoom.xHeight);
    // Zooming in halves the factor from 128 to 64, and 64 * 256 gives 16384 in the record.
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_ZoomIn());
    EXPECT_EQ(16384,
              rig.Config<OMX_CONFIG_SCALEFACTORTYPE>(OMX_IndexConfigCommonDigitalZoom).xWidth);
    EXPECT_EQ(64u, SVXCPGetCamStruct()->zoom);
    // Two doublings lead from 64 through 128 back to 256, the whole sensor; a third would ask for
    // 512.
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_ZoomOut());
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_ZoomOut());
    EXPECT_EQ(256u, SVXCPGetCamStruct()->zoom);
    // Beyond the whole sensor the camera refuses; the cache keeps its value.
    EXPECT_NE(VC_ERR_NONE, SVX_CP_ZoomOut());
    EXPECT_NE(VC_ERR_NONE, SVX_CP_SetZoomFactor(512));
    EXPECT_EQ(256u, SVXCPGetCamStruct()->zoom);

    // The step number comes first because it is the upper limit for the step: with 14 set, 3 is
    // accepted and 15 is not.
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_ZoomSetStepNumber(14));
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_ZoomSetStep(3));
    EXPECT_EQ(
        3u, rig.Config<OMX_CONFIG_CAMERADIGITALZOOMCURRENTSTEPNUMZV>(OMX_IndexConfigDigitalZoomStep)
                .nCurrentStep);
    EXPECT_EQ(14u, rig.Config<OMX_CONFIG_CAMERADIGITALZOOMTOTALSTEPNUMZV>(
                          OMX_IndexConfigDigitalZoomStepNumber)
                       .nTotalZoomSteps);
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_CP_ZoomSetStep(15)) << "beyond the step number";
    EXPECT_EQ(3u, SVXCPGetCamStruct()->zoomStep);
  });
}

TEST(CameraControls, MeteringAndSensitivityShareOneRecord) {
  RunInKernel([] {
    CamRig rig;
    // Without a camera the metering choice is not kept.
    EXPECT_EQ(OMX_ErrorNone, SVXCPSetMeteringType(1));
    EXPECT_EQ(0u, SVXCPGetCamStruct()->metering);
    SVXCPRegisterCamComp(rig.h);
    // Covers each metering value once, with sensitivity zero standing for automatic.
    const struct {
      uint8_t metering;
      uint32_t sensitivity;
      OMX_METERINGTYPE mode;
      OMX_BOOL autoSens;
    } cases[] = {
        {1, 0, OMX_MeteringModeMatrix, OMX_TRUE},
        {2, 100, OMX_MeteringModeSpot, OMX_FALSE},
        {0, 400, OMX_MeteringModeAverage, OMX_FALSE},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(OMX_ErrorNone, SVXCAMControl(SVX_CAM_CONTROL_SENSITIVITY, c.sensitivity));
      // Written after the sensitivity on purpose: both live in one exposure record, so this write
      // must carry the sensitivity along and not reset it.
      EXPECT_EQ(OMX_ErrorNone, SVXCAMControl(SVX_CAM_CONTROL_METERING, c.metering));
      const auto ev = rig.Config<OMX_CONFIG_EXPOSUREVALUETYPE>(OMX_IndexConfigCommonExposureValue);
      // The cast makes the uint8_t print as a number instead of a character.
      EXPECT_EQ(c.mode, ev.eMetering) << int(c.metering);
      EXPECT_EQ(c.sensitivity, ev.nSensitivity);
      EXPECT_EQ(c.autoSens, ev.bAutoSensitivity) << c.sensitivity;
    }
  });
}

TEST(CameraControls, FocusRegionBitsAndOutOfRangeValues) {
  RunInKernel([] {
    CamRig rig;
    SVXCPRegisterCamComp(rig.h);
    // 0x41 sets bits 0 and 6, which are the centre and the top.
    EXPECT_EQ(VC_ERR_NONE, SVX_CP_SetFocusRegion(0x41));
    const auto r = rig.Config<OMX_CONFIG_FOCUSREGIONTYPE>(OMX_IndexConfigCommonFocusRegion);
    // The position in this array is the bit number in the region mask, so the order of the fields
    // matters.
    const OMX_BOOL flags[9] = {r.bCenter,      r.bLeft, r.bRight,   r.bBottom,  r.bBottomLeft,
                               r.bBottomRight, r.bTop,  r.bTopLeft, r.bTopRight};
    for (int bit = 0; bit < 9; ++bit)
      EXPECT_EQ(bit == 0 || bit == 6 ? OMX_TRUE : OMX_FALSE, flags[bit]) << bit;

    EXPECT_EQ(VC_ERR_NONE, SVX_CP_SetFocusControl(OMX_IMAGE_FocusControlAuto, 10, 4));
    EXPECT_EQ(10u, SVXCPGetCamStruct()->focusSteps);
    EXPECT_EQ(4u, SVXCPGetCamStruct()->focusStepIndex);

    // Values outside a setting's range change nothing, with or without a camera.
    SVXCPSetSceneMode(2);
    EXPECT_EQ(OMX_ErrorBadParameter, SVXCPSetSceneMode(6));
    EXPECT_EQ(OMX_ErrorBadParameter, SVXCPSetFlash(4));
    EXPECT_EQ(VC_ERR_BAD_PARAMS, SVX_CP_SetEffect(25));
    EXPECT_EQ(2u, SVXCPGetCamStruct()->sceneMode);
    // Scene 2 of the API is 3 in the component's numbering, and it is still there after the
    // refused 6.
    EXPECT_EQ(3u, rig.Config<OMX_CONFIG_SCENEMODETYPEZV>(OMX_IndexConfigSceneMode).nSceneMode);
    SVXCPDeRegisterCamComp();
    // The range check comes before caching, so sensor 2 is refused even with no camera to object,
    // and the cached sensor stays 0.
    EXPECT_EQ(OMX_ErrorBadParameter, SVXCAMControl(SVX_CAM_CONTROL_SENSOR, 2));
    EXPECT_EQ(OMX_ErrorNone, SVXCAMControl(SVX_CAM_CONTROL_7, 99));
    EXPECT_EQ(99u, SVXCPGetCamStruct()->control7);
    EXPECT_EQ(0u, SVXCPGetCamStruct()->sensor);
  });
}

// These are plain lookups and conversions, so neither the kernel nor a rig is needed.
TEST(CameraControls, EffectListAndErrorConversions) {
  for (uint32_t e = 0; e < 30; ++e) {
    // The effect numbers have gaps at 2 and 5 to 9, and the list ends at 24; the loop runs to 29
    // to look past the end.
    const bool missing = e == 2 || (e >= 5 && e <= 9) || e >= 25;
    EXPECT_EQ(missing ? 0u : 1u, SVX_CP_IsEffectAvailable(e)) << e;
  }
  EXPECT_EQ(1u, SVX_CP_EffectsAvailable());
  EXPECT_EQ(VC_ERR_NONE, CPConvertErrorCode(OMX_ErrorNone));
  EXPECT_EQ(VC_ERR_NO_MEMORY, CPConvertErrorCode(OMX_ErrorInsufficientResources));
  EXPECT_EQ(VC_ERR_BAD_PARAMS, CPConvertErrorCode(OMX_ErrorBadParameter));
  EXPECT_EQ(VC_ERR_UNKNOWN, CPConvertErrorCode(OMX_ErrorHardware));
}

}  // namespace
