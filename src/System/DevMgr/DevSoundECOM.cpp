// The sound device's component (DevFrame.h): the object devSnd, its table
// EDevSnd filled at create time, AddRef, Release and SndDispatch, whose
// create first initialises the device.
//
// Relies on the device frame.
#include "DevSound.h"

TDevSnd devSnd;
DEV_FRAME_CHECK_OBJECT(TDevSnd, pVtblEDevSnd);

namespace {

EDevSnd gEDevSnd;

BOOL SndInit(ULONG /*param1*/, ULONG /*param2*/, void* /*pParam3*/) { return SndInitDevice(); }

BOOL SndConstruct() {
  gEDevSnd.AddRef = __SndAddRef;
  gEDevSnd.Release = __SndRelease;
  gEDevSnd.Dispatch = SndDispatch;
  gEDevSnd.CreateChannel = SndCreateChannel;
  gEDevSnd.DeleteChannel = SndDeleteChannel;
  gEDevSnd.SetDevPath = SndSetDevPath;
  gEDevSnd.SetVolume = SndSetVolume;
  gEDevSnd.SetMute = SndSetMute;
  gEDevSnd.GetMute = SndGetMute;
  devSnd.pVtblEDevSnd = &gEDevSnd;
  return _DevRegister(DEV_FRAME_SOUND, &devSnd);
}

const DevFrameOps kSndOps = {SndInit, SndConstruct, nullptr};

}  // namespace

UINT32 __SndAddRef() { return ++devSnd.refCount; }
UINT32 __SndRelease() { return --devSnd.refCount; }

BOOL SndDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3) {
  return _DevDispatch(DEV_FRAME_SOUND, &kSndOps, action, param1, param2, pParam3, __FILE__,
                      __LINE__);
}
