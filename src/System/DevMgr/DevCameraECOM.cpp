// The camera component (DevCamera.h): the object devCam, its table
// devCamVtbl filled at create time, AddRef, Release and CamDispatch, which
// registers the object under CID_CAMERA and makes the worker task. The
// camera is no row of the device frame's table; it registers itself the
// same way.
//
// Relies on the system base's class registry and the worker task.
#include "DevCamera.h"

TDevCam devCam;
EDevCam devCamVtbl;
DEV_FRAME_CHECK_OBJECT(TDevCam, pVtblEDevCam);

namespace {

// The module's pointer to its component; null until created.
TDevCam* pSelf = nullptr;

BOOL CamConstruct() {
  devCamVtbl.AddRef = __CamAddRef;
  devCamVtbl.Release = __CamRelease;
  devCamVtbl.Dispatch = CamDispatch;
  devCamVtbl.IsActivated = CamIsActivated;
  devCam.pVtblEDevCam = &devCamVtbl;
  pSelf = &devCam;
  if (!__SysRegisterClass(nullptr, CID_CAMERA, pSelf, DID_ORVEL_BUILT_IN)) return FALSE;
  return DevCameraAsynchTaskCreate();
}

}  // namespace

UINT32 __CamAddRef() { return ++devCam.refCount; }
UINT32 __CamRelease() { return --devCam.refCount; }

BOOL CamDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return CamConstruct();
    case DLL_DELETE:
      return SysUnregisterClass(nullptr, CID_CAMERA);
    default:
      return FALSE;
  }
}
