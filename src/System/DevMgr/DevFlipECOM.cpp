// The flip component (DevFrame.h): the object devFlip, its table EDevFlip
// filled at create time, AddRef, Release and FlipDispatch. The create-time
// step marks the flip open and clears the filter.
//
// Relies on the device frame and the flip and slide operations.
#include "DevFlip.h"

TDevFlip devFlip;
DEV_FRAME_CHECK_OBJECT(TDevFlip, pVtblEDevFlip);

namespace {

EDevFlip gEDevFlip;

BOOL FlipInit(ULONG, ULONG, void*) {
  devFlip.bIsOpened = TRUE;
  devFlip.flipFilterMask = 0;
  return TRUE;
}

BOOL FlipConstruct() {
  gEDevFlip.AddRef = __FlipAddRef;
  gEDevFlip.Release = __FlipRelease;
  gEDevFlip.Dispatch = FlipDispatch;
  gEDevFlip.IsOpened = FlipIsOpened;
  gEDevFlip.FlipRotateInd = OemFlipRotateInd;
  gEDevFlip.GetDegreeRotated = FlipGetDegreeRotated;
  gEDevFlip._IsKeyPadSlideUp = SlideIsUp;
  devFlip.pVtblEDevFlip = &gEDevFlip;
  return _DevRegister(DEV_FRAME_FLIP, &devFlip);
}

const DevFrameOps kFlipOps = {FlipInit, FlipConstruct, nullptr};

}  // namespace

UINT32 __FlipAddRef() { return ++devFlip.refCount; }
UINT32 __FlipRelease() { return --devFlip.refCount; }

BOOL FlipDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_FLIP, &kFlipOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
