// Drawing of the video call's frames (OemVT.h): the frame states filled
// from the engine's frames, the overlay context chosen by picture-in-
// picture mode, the overlay's configuration and rotation, and the copy and
// show through the graphics layer's overlay operations.
//
// Relies on phone status (the LCD type) and the graphics layer's overlay
// operations.
#include <cstring>

#include "DevPhoneStatus.h"
#include "OemVT.h"

namespace {

constexpr UINT32 VT_CODE = MID_CALL;
const OemVtGrpOps* gpGrp = nullptr;

// Bytes of a frame in YCbCr 4:2:0 with interleaved V/U: the luma plane and
// a chroma plane of half width and half height with two bytes a sample.
UINT32 FrameBytes(INT32 w, INT32 h) { return static_cast<UINT32>(w * h + (w / 2) * (h / 2) * 2); }

}  // namespace

void OemVtSetGrpOps(const OemVtGrpOps* pOps) { gpGrp = pOps; }

UINT8 OemVtSvcGetOverlayRotationParam(INT32 rotateValue, INT32 frameType) {
  if (frameType == OEM_VT_FRAME_TYPE_FAR) return GRP_ROTATION_NONE;
  bool turn;
  if (rotateValue == 90 || rotateValue == 270)
    turn = true;
  else if (rotateValue == 0)
    turn = false;
  else
    turn = PhsGetStatus(PS_LCDTYPE) == 0;
  if (OemVtIsNearEndMirrorNeeded()) return turn ? GRP_ROTATION_90_UD : GRP_ROTATION_NONE_LR;
  if (!turn) return GRP_ROTATION_NONE;
  return OemVtGetCameraType() == 0 && OemVtIsCameraImage() == 1 ? GRP_ROTATION_90
                                                                : GRP_ROTATION_270;
}

BOOL OemVtSetOemFrameState(OemVtFrameState* pOemFrame, INT32 iType, UINT32* pFrame) {
  if (!REQUIRE(pOemFrame != NULL)) return FALSE;
  pOemFrame->nFrameType = iType;
  const AvCameraDisplayPosInfo& r = gOemVtCommState.mainDisplayPosInfo;
  pOemFrame->dispRect = {r.mainX, r.mainY, r.mainW, r.mainH};
  if (iType == OEM_VT_FRAME_TYPE_NEAR) {
    if (!REQUIRE(pFrame != NULL)) return FALSE;
  } else if (iType == OEM_VT_FRAME_TYPE_FAR) {
    if (pFrame == nullptr) {
      SysDebugPrintf(VT_CODE, "OemVtSetOemFrameState: pFrame is NULL\n");
      return TRUE;
    }
  } else {
    _SysSaveAssertMsg("OemVtSetOemFrameState: iType(%d)!\n", static_cast<int>(iType));
    NEVER_GET_HERE();
    return TRUE;
  }
  pOemFrame->iGrpColor = GRP_COLOR_FORMAT_YCBCR_420_LP_VU;
  pOemFrame->iGrpRotation = OemVtSvcGetOverlayRotationParam(0, iType);
  pOemFrame->nWidth = OEM_VT_FRAME_WIDTH;
  pOemFrame->nHeight = OEM_VT_FRAME_HEIGHT;
  pOemFrame->pBuffer = pFrame;
  return TRUE;
}

HGC OemVtSvcGetOverlayFrameGC(INT32 frameType) {
  const OemVtOverlayState& o = gOemVTState.overlayState;
  bool near = frameType == OEM_VT_FRAME_TYPE_NEAR;
  switch (OemVtGetPipMode()) {
    case AV_PIP_MODE_MAIN_YOU_SUB_I:
      return near ? o.hGCVtPip : o.hGCVtMain;
    case AV_PIP_MODE_MAIN_I_SUB_YOU:
      return near ? o.hGCVtMain : o.hGCVtPip;
    case AV_PIP_MODE_MAIN_YOU:
      return near ? INVALID_HOBJ : o.hGCVtMain;
    case AV_PIP_MODE_MAIN_I:
      return near ? o.hGCVtMain : INVALID_HOBJ;
    default:
      _SysSaveAssertMsg("OemVtSvcGetOverlayFrameGC: OemVtGetPipMode()(%d)!\n",
                        static_cast<int>(OemVtGetPipMode()));
      NEVER_GET_HERE();
      return INVALID_HOBJ;
  }
}

BOOL OemVtSvcSetOverlayParam(OemVtFrameState* pFrame, HGC hGC) {
  if (!REQUIRE(pFrame != NULL)) return FALSE;
  if (hGC == INVALID_HOBJ || gpGrp == nullptr) return FALSE;
  if (pFrame->bResetOverlayState == 1) {
    pFrame->bResetOverlayState = FALSE;
    WmRect in = {0, 0, pFrame->nWidth, pFrame->nHeight};
    gpGrp->setSurfaceColorFormat(hGC, pFrame->iGrpColor);
    gpGrp->setSurfaceInputRect(hGC, &in);
    gpGrp->setSurfaceRotation(hGC, pFrame->iGrpRotation);
    gpGrp->setSurfaceResize(hGC, TRUE, &pFrame->dispRect);
  }
  return TRUE;
}

BOOL OemVtSvcDrawFrames(OemVtFrameState* pState, BOOL bShow) {
  if (!REQUIRE(pState != NULL)) return FALSE;
  HGC hGC = OemVtSvcGetOverlayFrameGC(pState->nFrameType);
  if (hGC == INVALID_HOBJ || gpGrp == nullptr || !gpGrp->isValidGC(hGC)) return FALSE;
  OemVtSvcSetOverlayParam(pState, hGC);
  if (pState->pBuffer != nullptr)
    gpGrp->copyFromMemory(hGC, pState->pBuffer, FrameBytes(pState->nWidth, pState->nHeight));
  if (bShow) gpGrp->show(hGC);
  return TRUE;
}

BOOL OemVtSvcSetCamOverlayParam() {
  OemVtFrameState s;
  std::memset(&s, 0, sizeof s);
  s.iGrpColor = GRP_COLOR_FORMAT_YCBCR_420_LP_VU;
  s.iGrpRotation = GRP_ROTATION_NONE_LR;
  s.nWidth = OEM_VT_FRAME_WIDTH;
  s.nHeight = OEM_VT_FRAME_HEIGHT;
  s.bResetOverlayState = TRUE;
  s.nFrameType = OEM_VT_FRAME_TYPE_NEAR;
  OemVtSvcSetOverlayParam(&s, OemVtSvcGetOverlayFrameGC(OEM_VT_FRAME_TYPE_NEAR));
  return TRUE;
}
