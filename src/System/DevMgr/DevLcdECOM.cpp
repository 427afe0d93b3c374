// The LCD's component (DevFrame.h): the object devLCD, its table EDevLCD
// filled at create time (LcdSetBacklightEx, LcdSetBrightnessEx, LcdSetIcon,
// LcdTurnOff), AddRef, Release and LcdDispatch. The display itself is
// brought up by OemLcdInit from the start-up, not at create.
//
// Relies on the device frame.
#include "DevLCD.h"

TDevLCD devLCD;
DEV_FRAME_CHECK_OBJECT(TDevLCD, pVtblEDevLCD);

namespace {

EDevLCD gEDevLCD;

BOOL LcdConstruct() {
  gEDevLCD.AddRef = __LcdAddRef;
  gEDevLCD.Release = __LcdRelease;
  gEDevLCD.Dispatch = LcdDispatch;
  gEDevLCD.SetBacklight = LcdSetBacklightEx;
  gEDevLCD.SetBrightness = LcdSetBrightnessEx;
  gEDevLCD.SetIcon = LcdSetIcon;
  gEDevLCD.TurnOff = LcdTurnOff;
  devLCD.pVtblEDevLCD = &gEDevLCD;
  return _DevRegister(DEV_FRAME_LCD, &devLCD);
}

const DevFrameOps kLcdOps = {nullptr, LcdConstruct, nullptr};

}  // namespace

UINT32 __LcdAddRef() { return ++devLCD.refCount; }
UINT32 __LcdRelease() { return --devLCD.refCount; }

BOOL LcdDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_LCD, &kLcdOps, action, param1, param2, pParam3, __FILE__, __LINE__);
}
