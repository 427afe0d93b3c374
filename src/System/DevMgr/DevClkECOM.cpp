// The clock's component (DevFrame.h): the object devClk, its table EDevClk
// filled at create time, AddRef, Release and ClkDispatch.
//
// Relies on the device frame.
#include "DevClk.h"

TDevClk devClk;
DEV_FRAME_CHECK_OBJECT(TDevClk, pVtblEDevClk);

namespace {

EDevClk gEDevClk;

BOOL ClkConstruct() {
  gEDevClk.AddRef = __ClkAddRef;
  gEDevClk.Release = __ClkRelease;
  gEDevClk.Dispatch = ClkDispatch;
  gEDevClk.ResetElapsedTime = ClkResetElapsedTime;
  gEDevClk.GetElapsedTime = ClkGetElapsedTime;
  gEDevClk.GetTime = ClkGetTime;
  gEDevClk.SetTime = ClkSetTime;
  gEDevClk.GetUptime = ClkGetUptime;
  devClk.pVtblEDevClk = &gEDevClk;
  return _DevRegister(DEV_FRAME_CLOCK, &devClk);
}

const DevFrameOps kClkOps = {nullptr, ClkConstruct, nullptr};

}  // namespace

UINT32 __ClkAddRef() { return ++devClk.refCount; }
UINT32 __ClkRelease() { return --devClk.refCount; }

BOOL ClkDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_CLOCK, &kClkOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
