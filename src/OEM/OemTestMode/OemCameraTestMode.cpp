// The porting layer's camera tests (OemCameraTestMode.h).
#include "OemCameraTestMode.h"

#include "OemTestMode.h"
#include "disp_software.h"

UINT8 check_cameraKeycount_flag = 0;
UINT8 check_cameraKeycount_flag_sub = 0;

namespace {

constexpr UINT8 kMainLcd = 1, kSubLcd = 2;
constexpr UINT8 kRearCamera = 1, kFrontCamera = 2;

BOOL StartPreview(UINT8 lcd, UINT8 camera) {
  AvCameraStartParamType p{};
  OemSetAvCameraStartParamType(lcd, camera, &p);
  return OemAvStartCameraExForTestPGM(&p);
}

void StopPreview() {
  OemAvStopCamera();
  check_cameraKeycount_flag = 0;
  check_cameraKeycount_flag_sub = 0;
}

}  // namespace

UINT16 OemSetAvCameraStartParamType(UINT8 lcd, UINT8 camera, AvCameraStartParamType* param) {
  if (param == nullptr) return 0;
  param->posX = 0;
  param->posY = 0;
  param->picFormat = AvPictureFormat(64);  // the factory start sets its own format
  param->codecType = 0x2000000;
  param->captureMode = AV_CAM_CAP_MODE_COLOR;
  param->brightness = 50;
  param->bFlipLeftRight = 0;
  param->zoomLevel = 0;
  param->isoType = AV_CAMERA_ISO_AUTO;
  param->wbType = AV_CAMERA_WHITE_BALANCE_AUTO;
  param->spotType = AV_CAMERA_SPOT_OFF;
  param->focusMode = AV_CAMERA_FOCUS_MODE_AUTO_FOCUS;
  if (lcd == kSubLcd) {
    param->previewW = 80;
    param->previewH = 64;
    param->bFlipUpDown = 1;
    param->displayInUse = AV_CAMERA_DISPLAY_IN_USE_SUB;
  } else {
    param->previewW = 320;
    param->previewH = 240;
    param->bFlipUpDown = 0;
    param->displayInUse = AV_CAMERA_DISPLAY_IN_USE_MAIN;
  }
  if (camera == kRearCamera) param->camInUse = AV_CAMERA_IN_USE_PRIMARY;
  if (camera == kFrontCamera) param->camInUse = AV_CAMERA_IN_USE_SECONDARY;
  return lcd == kSubLcd ? 80 : 240;
}

void OemCameraTestMode() {
  switch (cameraKeyCount) {
    case 1:
      OemMainLcdTestMode(BLACK_COLOR);
      StartPreview(kSubLcd, kRearCamera);
      break;
    case 2:
    case 4:
      StopPreview();
      break;
    case 3:
      OemMainLcdTestMode(BLACK_COLOR);
      if (StartPreview(kMainLcd, kRearCamera)) check_cameraKeycount_flag = 1;
      break;
    case 5:
      OemMainLcdTestMode(BLACK_COLOR);
      if (StartPreview(kMainLcd, kFrontCamera)) check_cameraKeycount_flag_sub = 1;
      break;
    case 6:
      StopPreview();
      cameraKeyCount = 0;
      break;
    default:
      break;
  }
}
