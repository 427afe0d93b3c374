// The keypad's component (DevFrame.h): the object devKey, its table EDevKey
// filled at create time, AddRef, Release and KeyDispatch. The create-time
// step enables the hold switch, clears the remembered hold event and the
// QWERTY test mode, registers the diagnostic key injection, gives the event
// printer the key names, hands its backlight switch to the phone status's
// accessory indications and starts the keypad (KeypadInit).
//
// Relies on the device frame, the diagnostic manager, the event printer and
// the phone status.
#include "DevKeypad.h"
#include "DevPhoneStatus.h"
#include "DiagMgr.h"
#include "WmEventPrinter.h"

TDevKey devKey;
DEV_FRAME_CHECK_OBJECT(TDevKey, pVtblEDevKey);

namespace {

EDevKey gEDevKey;

BOOL KeyInit(ULONG, ULONG, void*) {
  devKey.bEnableHoldKey = TRUE;
  devKey.holdKeyPreEventType = KEY_HOLD_NO_EVENT;
  devKey.bQwertyKeyTestMode = FALSE;
  DiagRegisterCallback(DIAG_KIND_KEYPAD, _KeyDiagCallback);
  _WmSetKeyCodeNamer(KeypadGetKeyCodeString);
  _PhsSetKeyBacklight(KeySetBacklight);
  KeypadInit();
  return TRUE;
}

BOOL __KeyConstruct() {
  gEDevKey.AddRef = __KeyAddRef;
  gEDevKey.Release = __KeyRelease;
  gEDevKey.Dispatch = KeyDispatch;
  gEDevKey.Init = KeypadInit;
  gEDevKey.SetBacklight = KeySetBacklight;
  gEDevKey.FlushKeyBuffer = KeypadFlushKeyBuffer;
  gEDevKey.SetKeyFilter = KeypadSetKeyFilter;
  devKey.pVtblEDevKey = &gEDevKey;
  return _DevRegister(DEV_FRAME_KEYPAD, &devKey);
}

const DevFrameOps kKeyOps = {KeyInit, __KeyConstruct, nullptr};

}  // namespace

UINT32 __KeyAddRef() { return ++devKey.refCount; }
UINT32 __KeyRelease() { return --devKey.refCount; }

BOOL KeyDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_KEYPAD, &kKeyOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
