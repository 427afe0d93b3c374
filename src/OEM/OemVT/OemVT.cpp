// The video-call port's engine-facing operations (OemVT.h): the forwards
// to the report operations, the loop-back call, the frame callbacks, the
// picture-in-picture, rotation and parameter settings, and the queries
// with fixed answers.
//
// Relies on the report operations, the OEM telephony call port, the NV
// items and the drawing of OemVtSvc.cpp.
#include "OemVT.h"

#include <cstring>

#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemTapiCall.h"
#include "telsvc/TapiCall.h"

namespace {
constexpr UINT32 VT_CODE = MID_CALL;
}  // namespace

// ---- Forwards ----------------------------------------------------------------------------------
#define OEM_VT_FORWARD_(name, params, args)                                  \
  BOOL OemVtH32x##name params {                                              \
    SysDebugPrintf(VT_CODE, "OemVtH32x" #name ": hSession(%d)\n", hSession); \
    return OemH32x##name args;                                               \
  }
OEM_VT_FORWARD_(EnableRemoteView, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(StorageFullInd, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(LastFarFrameCaptured,
                (HH32xSession hSession, int nWidth, int nHeight, const void* pImgBuf),
                (hSession, nWidth, nHeight, pImgBuf))
OEM_VT_FORWARD_(ChannelStatusInd, (HH32xSession hSession, const H32xChannelStatusInfo* pInfo),
                (hSession, pInfo))
OEM_VT_FORWARD_(MCIsAddedToSessionInd, (HH32xSession hSession, H32xLogicalChannelID id),
                (hSession, id))
OEM_VT_FORWARD_(DeleteSessionInd, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(TxActivateDone, (HH32xSession hSession, H32xTxActivateSuccessType type),
                (hSession, type))
OEM_VT_FORWARD_(MuteCameraDone, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(UnMuteCameraDone, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(SwitchCameraDone, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(DTMFUsrIndToVCA, (HH32xSession hSession, const char* szDigits),
                (hSession, szDigits))
OEM_VT_FORWARD_(VideoFileGoodInd, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(VideoFileBadInd, (HH32xSession hSession), (hSession))
OEM_VT_FORWARD_(WriteFileDone, (HH32xSession hSession), (hSession))
#undef OEM_VT_FORWARD_

BOOL OemVtH32xUserData(HH32xSession hSession, INT32 oemParam) {
  H32xUserData data;
  std::memset(&data, 0, sizeof data);
  data.param1 = hSession;
  data.param2 = oemParam;
  return OemH32xUserData(hSession, &data);
}

BOOL OemVtInitiateCall(const TapiSetupCallInfo* pSetup, _TapiCallContext* pContext,
                       BOOL bLoopback) {
  if (pSetup == nullptr || pContext == nullptr || !bLoopback) return FALSE;
  OemTapiAlertInd(pContext->callNo, TRUE);
  OemTapiConnectedInd(pContext->callNo, 0);
  OemVtH32xMCIsAddedToSessionInd(0, 0);
  return TRUE;
}

BOOL OemVtSendUserInputIndication(HH32xSession hSession, const H32xDtmf* pDtmf) {
  char digits[129];
  std::memset(digits, 0, sizeof digits);
  if (pDtmf != nullptr) std::memcpy(digits, pDtmf->szDigits, 128);
  SysDebugPrintf(VT_CODE, "OemVtSendUserInputIndication: hSession (%d)\n", hSession);
  return TRUE;
}

BOOL OemVtSetVideoQuality(H32xLogicalChannelID id, H32xTemporalSpatialTradeOff iSpatialMode) {
  SysDebugPrintf(VT_CODE, "OemVtSetVideoQuality : logicalChannelID(%d), iSpatialMode (%d)\n", id,
                 iSpatialMode);
  return TRUE;
}

BOOL OemVtEndCall() {
  SysDebugPrintf(VT_CODE, "OemVtEndCall:\n");
  return TRUE;
}

BOOL OemVtCreateSessionEx() {
  SysDebugPrintf(VT_CODE, "OemVtCreateSessionEx:\n");
  return TRUE;
}

// ---- Frames ------------------------------------------------------------------------------------
void OemVtNearFrameCb(UINT32* pFrame) {
  gOemVTState.overlayState.nearFrame.bResetOverlayState = TRUE;
  OemVtSetAndDrawFrame(OEM_VT_FRAME_TYPE_NEAR, pFrame, TRUE);
}

void OemVtFarFrameCb(UINT32* pFrame) {
  if (!gOemVtCommState.firstFarFrameRecd) {
    gOemVtCommState.firstFarFrameRecd = TRUE;
    gOemVTState.overlayState.nearFrame.bResetOverlayState = TRUE;
    OemVtH32xEnableRemoteView(0);
  }
  OemVtSetAndDrawFrame(OEM_VT_FRAME_TYPE_FAR, pFrame, TRUE);
}

BOOL OemVtSetAndDrawFrame(UINT8 frameType, UINT32* pFrame, BOOL bShow) {
  if (!REQUIRE(pFrame != NULL)) return FALSE;
  // Without a mutex (the port not initialised) the frame is drawn unlocked.
  bool locked = ghOemVtMutex != INVALID_HOBJ && OemVtLockFrameCB();
  BOOL result = TRUE;
  OemVtOverlayState& o = gOemVTState.overlayState;
  if (frameType == OEM_VT_FRAME_TYPE_NEAR || frameType == OEM_VT_FRAME_TYPE_FAR) {
    OemVtFrameState* s = frameType == OEM_VT_FRAME_TYPE_NEAR ? &o.nearFrame : &o.farFrame;
    result = OemVtSetOemFrameState(s, frameType, pFrame) && OemVtSvcDrawFrames(s, bShow);
  }
  if (locked) OemVtUnlockFrameCB();
  return result;
}

// ---- Settings ----------------------------------------------------------------------------------
BOOL OemVtSetPipMode(UINT8 pipMode) { return OemVtCommSetPipMode(pipMode); }
INT32 OemVtGetPipMode() { return static_cast<INT8>(OemVtCommGetPipMode()); }

BOOL OemVtSetMainImageCoordination(const AvCameraDisplayPosInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  SysDebugPrintf(VT_CODE, "OemVtSetMainImageCoordination: %d %d %d %d\n", pInfo->mainX,
                 pInfo->mainY, pInfo->mainW, pInfo->mainH);
  return TRUE;
}

BOOL OemVtSetSubImageCoordination(const AvCameraDisplayPosInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  SysDebugPrintf(VT_CODE, "OemVtSetSubImageCoordination: %d %d %d %d\n", pInfo->mainX, pInfo->mainY,
                 pInfo->mainW, pInfo->mainH);
  return TRUE;
}

BOOL OemVtSetOemParamEx(INT32 oemParam, const void* pData) {
  if (!REQUIRE_TEXT(oemParam >= OEM_PARAM_IN_VT_ELEVEN && oemParam <= OEM_PARAM_IN_VT_MAX,
                    "(oemParam >= OEM_PARAM_IN_VT_ELEVEN && oemParam<=OEM_PARAM_IN_VT_MAX)"))
    return FALSE;
  if (pData == nullptr) {
    SysDebugPrintf(VT_CODE, "OemVtSetOemParamEx: pData (%d)\n", 0);
    return TRUE;
  }
  switch (oemParam) {
    case 11:
    case 12:
    case 13:
      return TRUE;
    case OEM_PARAM_IN_VT_FIFTEEN:
      std::memcpy(&gOemVTState.overlayState.hGCVtMain, pData, sizeof(HGC));
      return TRUE;
    case OEM_PARAM_IN_VT_SIXTEEN:
      std::memcpy(&gOemVTState.overlayState.hGCVtPip, pData, sizeof(HGC));
      return TRUE;
    default:
      return FALSE;  // 14 and 17 to 21
  }
}

BOOL OemVtSetRotationParam(UINT8 iRotationType) {
  gOemVTState.iRotationType = iRotationType;
  return TRUE;
}

INT32 OemVtGetRotationParam(const OemVTState* pState) {
  if (!REQUIRE_TEXT(pState != nullptr, "this!=NULL")) return 0;
  return static_cast<INT8>(pState->iRotationType);
}

BOOL OemVTIsMainWindowExist() { return gOemVTState.bMainWindowExist != 0; }

BOOL OemVtCamDispIsBlocked() {
  return !(gOemVTState.bMainWindowExist == 1 && gOemVTState.bMainWindowWasDisplayed);
}

BOOL OemVtStartTxImageData(INT32, int nW, int nH, const void* pBuffer) {
  return nW >= 0 && nH >= 0 && pBuffer != nullptr;
}

INT32 OemVtIsTestMode() { return NvGetInt(NV_SI_TEST_MODE); }

#define OEM_VT_FIXED_TRUE_(name)          \
  BOOL name() {                           \
    SysDebugPrintf(VT_CODE, #name ":\n"); \
    return TRUE;                          \
  }
#define OEM_VT_FIXED_FALSE_(name)         \
  BOOL name() {                           \
    SysDebugPrintf(VT_CODE, #name ":\n"); \
    return FALSE;                         \
  }
OEM_VT_FIXED_TRUE_LIST(OEM_VT_FIXED_TRUE_)
OEM_VT_FIXED_FALSE_LIST(OEM_VT_FIXED_FALSE_)
#undef OEM_VT_FIXED_TRUE_
#undef OEM_VT_FIXED_FALSE_
