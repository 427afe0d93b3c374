// The LED's component (DevFrame.h): the object devLED, its table EDevLED
// filled at create time, AddRef, Release and LedDispatch.
//
// Relies on the device frame.
#include "DevLED.h"

TDevLED devLED;
DEV_FRAME_CHECK_OBJECT(TDevLED, pVtblEDevLED);

namespace {

EDevLED gEDevLED;

BOOL LedConstruct() {
  gEDevLED.AddRef = __LedAddRef;
  gEDevLED.Release = __LedRelease;
  gEDevLED.Dispatch = LedDispatch;
  gEDevLED.Clear = LedClear;
  gEDevLED.Blink = LedBlink;
  devLED.pVtblEDevLED = &gEDevLED;
  return _DevRegister(DEV_FRAME_LED, &devLED);
}

const DevFrameOps kLedOps = {nullptr, LedConstruct, nullptr};

}  // namespace

UINT32 __LedAddRef() { return ++devLED.refCount; }
UINT32 __LedRelease() { return --devLED.refCount; }

BOOL LedDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_LED, &kLedOps, action, param1, param2, pParam3, __FILE__, __LINE__);
}
