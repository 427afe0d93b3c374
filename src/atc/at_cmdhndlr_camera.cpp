// The camera test AT commands (at_cmdhndlr_camera.h).
#include "at_cmdhndlr_camera.h"

#include <cstring>

#include "OemTestMode.h"
#include "at_reply.h"
#include "disp_software.h"

AvCameraStartParamType test_pgm{};

namespace {

using atreply::Is;
using atreply::Log;
using atreply::Ok;

constexpr const char* kNg = "+CME ERROR:NG";

bool Equals(const char* p, const char* text) { return p != nullptr && std::strcmp(p, text) == 0; }

// The preview of `camera` switched by p1; the answer lines by camera.
void Preview(UInt8 chan, const char* p1, UInt8 camera) {
  disp_Main_Wakeup();
  BOOL result = FALSE;
  bool known = true;
  if (Is(p1, "ON", "on")) {
    disp_dimming_backlight(8);
    disp_Main_Clean_All(0xFFFF);
    OemMainLcdTestMode(UINT8(0xFFFF));  // above the colour list: black
    camerainit(&test_pgm, camera);
    result = OemAvStartCameraExForTestPGM(&test_pgm);
  } else if (Is(p1, "OFF", "off")) {
    result = OemAvStopCamera();
  } else {
    known = false;
  }
  if (camera == 0)
    AT_OutputStr(chan, known && result == TRUE ? "+CAMETEST:0" : kNg);
  else if (!known || result != TRUE)
    AT_OutputStr(chan, kNg);
}

Int32 PreviewCommand(UInt8 chan, UInt8 accessType, const char* p1, UInt8 camera) {
  if (accessType < AT_ACCESS_REGULAR || accessType > AT_ACCESS_TEST) {
    Log("AT camera preview: invalid access type");
    if (camera == 0) AT_OutputStr(chan, kNg);
    return Ok(chan);
  }
  if (accessType == AT_ACCESS_REGULAR) Preview(chan, p1, camera);
  return Ok(chan);
}

}  // namespace

void camerainit(AvCameraStartParamType* param, UInt8 camera) {
  param->posX = 0;
  param->posY = 0;
  param->previewW = 320;
  param->previewH = 240;
  param->camInUse = camera == 0 ? AV_CAMERA_IN_USE_PRIMARY : AV_CAMERA_IN_USE_SECONDARY;
  param->picFormat = AV_PICTURE_FORMAT_WQVGA;
  param->codecType = 0x2000000;
  param->captureMode = 0;
  param->brightness = 50;
  param->bFlipLeftRight = 0;
  param->zoomLevel = 0;
  param->displayInUse = 0;
  param->isoType = 1;
  param->wbType = 1;
  param->spotType = 1;
}

Int32 ATCmd_EXTCAMERAPREVIEW(AT_CMD_PARMS) { return PreviewCommand(chan, accessType, p1, 0); }
Int32 ATCmd_INTCAMERAPREVIEW(AT_CMD_PARMS) { return PreviewCommand(chan, accessType, p1, 1); }

Int32 ATCmd_CAMETEST(AT_CMD_PARMS) {
  if (Equals(p2, "1") && Equals(p4, "1")) {
    Preview(chan, "ON", 0);
  } else if (Equals(p2, "9") && Equals(p3, "1")) {
    Preview(chan, "OFF", 0);
    disp_Main_Wakeup();
    disp_dimming_backlight(0);
  } else {
    AT_OutputStr(chan, kNg);
  }
  return Ok(chan);
}
