// The vibrator's component (DevFrame.h): the object devVibrator, its table
// EDevVibrator filled at create time, AddRef, Release and VibDispatch. The
// create opens the haptics device of the board port.
//
// Relies on the device frame and the vibrator's board port.
#include "DevVibrator.h"
#include "OemDevVibrator.h"

TDevVibrator devVibrator;
DEV_FRAME_CHECK_OBJECT(TDevVibrator, pVtblEDevVibrator);

namespace {

EDevVibrator gEDevVibrator;

BOOL VibInit(ULONG, ULONG, void*) { return OemVibInit(); }

BOOL VibConstruct() {
  gEDevVibrator.AddRef = __VibAddRef;
  gEDevVibrator.Release = __VibRelease;
  gEDevVibrator.Dispatch = VibDispatch;
  gEDevVibrator.Start = VibStart;
  gEDevVibrator.Stop = VibStop;
  devVibrator.pVtblEDevVibrator = &gEDevVibrator;
  return _DevRegister(DEV_FRAME_VIBRATOR, &devVibrator);
}

const DevFrameOps kVibOps = {VibInit, VibConstruct, nullptr};

}  // namespace

UINT32 __VibAddRef() { return ++devVibrator.refCount; }
UINT32 __VibRelease() { return --devVibrator.refCount; }

BOOL VibDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_VIBRATOR, &kVibOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
