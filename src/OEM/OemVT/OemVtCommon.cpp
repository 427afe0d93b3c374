// The video-call port's common state and frame mutex (OemVT.h).
//
// Relies on the OS layer's mutexes.
#include <cstring>

#include "OemVT.h"
#include "OsAL.h"

OemVTState gOemVTState;
OemVtCommStateInfo gOemVtCommState;
HMutex ghOemVtMutex = INVALID_HOBJ;

namespace {
constexpr UINT32 VT_CODE = MID_CALL;
}  // namespace

void OemVtCreateMutex() {
  if (ghOemVtMutex != INVALID_HOBJ) {
    _SysSaveAssertMsg("OemVtCreateMutex: ghOemVtMutex (%d)", ghOemVtMutex);
    NEVER_GET_HERE();
    return;
  }
  ghOemVtMutex = OsCreateMutexEx("OemVtMutex", MID_CALL);
  if (ghOemVtMutex == INVALID_HOBJ)
    SysDebugPrintf(VT_CODE, "OemVtCreateMutex: OsCreateMutexEx Failure\n");
}

void OemVtDeleteMutex() {
  if (ghOemVtMutex == INVALID_HOBJ) return;
  if (!OsDeleteMutex(ghOemVtMutex)) {
    SysDebugPrintf(VT_CODE, "OemVtDeleteMutex: OsDeleteMutex Failure\n");
    return;
  }
  ghOemVtMutex = INVALID_HOBJ;
}

void OemVtCommInit() {
  gOemVTState.iOemSideType = 255;  // OEM_CALL_SIDE_NONE in its byte
  gOemVTState.iRotationType = OEM_VT_ROTATION_NONE;
  gOemVtCommState.avinfo.pipInfo.pipMode = AV_PIP_MODE_MAIN_I;
  gOemVtCommState.firstFarFrameRecd = FALSE;
  gOemVtCommState.firstNearFrameRecd = FALSE;
  OemVtCreateMutex();
}

void OemVtInitState() {
  gOemVTState.bMainWindowExist = FALSE;
  gOemVTState.iRotationType = OEM_VT_ROTATION_NONE;
  gOemVTState.bMainWindowWasDisplayed = FALSE;
  gOemVTState.nZoomLevel = 0;
  std::memset(&gOemVTState.overlayState, 0, sizeof gOemVTState.overlayState);
}

BOOL OemVtInit() {
  SysDebugPrintf(VT_CODE, "OemVtInit:");
  OemVtCommInit();
  OemVtInitState();
  return TRUE;
}

BOOL OemVtCommSetPipMode(UINT8 pipMode) {
  gOemVtCommState.avinfo.pipInfo.pipMode = pipMode;
  return TRUE;
}

UINT8 OemVtCommGetPipMode() { return gOemVtCommState.avinfo.pipInfo.pipMode; }

BOOL OemVtCommSetMainImgSize(const AvCameraDisplayPosInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  std::memcpy(&gOemVtCommState.mainDisplayPosInfo, pInfo, sizeof *pInfo);
  return TRUE;
}

BOOL OemVtLockFrameCB() {
  if (!OsAcquireMutex(ghOemVtMutex)) {
    SysDebugPrintf(VT_CODE, "OemVtLockFrameCB: OsAcquireMutex Failure\n");
    return FALSE;
  }
  return TRUE;
}

BOOL OemVtUnlockFrameCB() {
  if (!OsReleaseMutex(ghOemVtMutex)) {
    SysDebugPrintf(VT_CODE, "OemUnlockDisplay: OsReleaseMutex Failure\n");
    return FALSE;
  }
  return TRUE;
}
