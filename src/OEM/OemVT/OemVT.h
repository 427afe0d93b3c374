// The video-call port: the board side of the platform's video-call service
// (the H.324M client, host/platform/vtsvc's H32xService.h).
//
// OemH32X.cpp: the requests of the service (answered at once with fixed
// results: this board has no video-call engine) and the report operations
// through which an engine answers, each handing its answer to the
// service's handler of the same name, with the current session (ghSession)
// in place of the handle given where the handler concerns the session.
// OemVT.cpp: the engine-facing forwards, the loop-back call, the frame
// callbacks, and the queries with fixed answers. OemVtCommon.cpp: the
// state (picture-in-picture mode, main rectangle, first frames) and the
// frame mutex. OemVtSvc.cpp: filling and drawing the near and far frame
// states into the two overlay graphics contexts by picture-in-picture mode.
//
// The frame callbacks may come from the engine's own task: filling and
// drawing a frame state happens under the frame mutex. Requests and
// reports take no lock. Argument checks are "ASSERTION_REQUIRE" reports
// (the operation then returns FALSE or 0 and changes nothing); impossible
// cases are "ASSERTION_NEVER_GET_HERE" reports, after which the operation
// goes on with its stated result.
//
// Relies on the video-call service, the OEM telephony call port (the loop-
// back call), phone status, the NV items, the OS layer's mutexes, the
// graphics layer's overlay operations (OemVtGrpOps) and the AV manager's
// caller record (of which only the picture-in-picture mode is used here).
#pragma once

#include "SysBase.h"
#include "avmgr/AvCaller.h"
#include "graphics/WmGrpCore.h"
#include "vtsvc/H32xService.h"

struct TapiSetupCallInfo;
struct _TapiCallContext;

// ---- Enumerations ------------------------------------------------------------------------------
enum OemCallSideType : INT8 {
  OEM_CALL_SIDE_NONE = -1,
  OEM_CALL_SIDE_MO = 0,
  OEM_CALL_SIDE_MT = 1,
  OEM_CALL_SIDE_MAX = 2,
};
enum OemVtRotationType : UINT8 {
  OEM_VT_ROTATION_NONE = 0,
  OEM_VT_ROTATION_LR = 1,
  OEM_VT_ROTATION_UD = 2,
  OEM_VT_ROTATION_90 = 3,
  OEM_VT_ROTATION_180 = 4,
  OEM_VT_ROTATION_270 = 5,
  OEM_VT_ROTATION_90_UD = 6,
  OEM_VT_ROTATION_180_UD = 7,
  OEM_VT_ROTATION_270_UD = 8,
  OEM_VT_ROTATION_90_LR = 9,
  OEM_VT_ROTATION_180_LR = 10,
  OEM_VT_ROTATION_270_LR = 11,
  OEM_VT_ROTATION_MAX_CNT = 12,
};
enum OemVtFrameType : UINT8 {
  OEM_VT_FRAME_TYPE_NEAR = 0,
  OEM_VT_FRAME_TYPE_FAR = 1,
  OEM_VT_FRAME_TYPE_MAX_CNT = 2,
};
enum AvPipMode : UINT8 {
  AV_PIP_MODE_NONE = 0,
  AV_PIP_MODE_MAIN_YOU_SUB_I = 1,
  AV_PIP_MODE_MAIN_I_SUB_YOU = 2,
  AV_PIP_MODE_MAIN_YOU = 3,
  AV_PIP_MODE_MAIN_I = 4,
};
enum AvOemParamInVT : UINT8 {
  OEM_PARAM_IN_VT_NONE = 0,
  OEM_PARAM_IN_VT_ELEVEN = 11,
  OEM_PARAM_IN_VT_FIFTEEN = 15,
  OEM_PARAM_IN_VT_SIXTEEN = 16,
  OEM_PARAM_IN_VT_TWENTY = 20,
  OEM_PARAM_IN_VT_MAX = 21,
};
// The graphics formats and rotations the port uses.
constexpr UINT8 GRP_COLOR_FORMAT_YCBCR_420_LP_VU = 8;
constexpr UINT8 GRP_ROTATION_NONE = 0, GRP_ROTATION_90 = 1, GRP_ROTATION_270 = 3,
                GRP_ROTATION_NONE_LR = 4, GRP_ROTATION_90_UD = 7;

constexpr INT32 OEM_VT_FRAME_WIDTH = 176;
constexpr INT32 OEM_VT_FRAME_HEIGHT = 144;

// ---- State -------------------------------------------------------------------------------------
struct OemVtFrameState {
  BOOL bResetOverlayState;
  UINT8 iGrpRotation;
  UINT8 iGrpColor;
  WmRect dispRect;
  INT32 nFrameType;
  INT32 nWidth, nHeight;
  UINT32* pBuffer;  // the engine's pixels
};
struct OemVtOverlayState {
  HGC hGCVtMain;
  HGC hGCVtPip;
  OemVtFrameState nearFrame;
  OemVtFrameState farFrame;
};
struct OemVTState {
  UINT8 iOemSideType;  // OemCallSideType in its byte
  BOOL bMainWindowExist;
  UINT8 iRotationType;
  BOOL bMainWindowWasDisplayed;
  INT32 nZoomLevel;
  OemVtOverlayState overlayState;
};
extern OemVTState gOemVTState;

struct AvCameraDisplayPosInfo {
  INT32 mainX, mainY, mainW, mainH;
};
static_assert(sizeof(AvCameraDisplayPosInfo) == 16);
struct OemVtCommStateInfo {
  AvCallerInfo avinfo;
  AvCameraDisplayPosInfo subDisplayPosInfo;
  AvCameraDisplayPosInfo mainDisplayPosInfo;
  BOOL loopback, firstFarFrameRecd, firstNearFrameRecd;
  UINT8 outgoingImageState;
};
extern OemVtCommStateInfo gOemVtCommState;

extern HH32xSession ghSession;
extern HH32xSession h324mCurrSesID;
extern HMutex ghOemVtMutex;

// ---- The graphics layer's overlay operations ---------------------------------------------------
// Installed by whoever links the graphics layer; without them no context
// is valid, so nothing is drawn.
struct OemVtGrpOps {
  BOOL (*isValidGC)(HGC hGC);
  BOOL (*setSurfaceColorFormat)(HGC hGC, UINT8 format);
  BOOL (*setSurfaceInputRect)(HGC hGC, const WmRect* pRect);
  BOOL (*setSurfaceRotation)(HGC hGC, UINT8 rotation);
  BOOL (*setSurfaceResize)(HGC hGC, BOOL bOn, const WmRect* pRect);
  BOOL (*copyFromMemory)(HGC hGC, const void* pPixels, UINT32 bytes);
  BOOL (*show)(HGC hGC);
};
void OemVtSetGrpOps(const OemVtGrpOps* pOps);

// ---- Requests (OemH32X.cpp) --------------------------------------------------------------------
BOOL OemH32xInit();
BOOL OemH32xRegister(HH32xApp hApp);
HH32xSession OemH32xCreateSession(HH32xApp hApp);
HH32xSession OemH32xCreateSessionEx(HH32xApp hApp, H32xMsdState msd, H32xCallSideType iCallSide);
HH32xSession OemH32xGetSession(HH32xApp hApp);
BOOL OemH32xDeleteSession(HH32xSession hSession);
BOOL OemH32xAbortSession(HH32xSession hSession);
BOOL OemH32xAbortH324mApp(HH32xApp hApp);
H32xLogicalChannelID OemH32xAddMCToSession(HH32xSession hSession, H32xDirectionType directionType,
                                           H32xMediaType mediaType, H32xCodecType codecType,
                                           double bitRate, H32xAdpLayer alType);
BOOL OemH32xRemoveMCFromSession(HH32xSession hSession, H32xLogicalChannelID id,
                                H32xMCRReason reason);
BOOL OemH32xRemoveRemoteMC(HH32xSession hSession, H32xLogicalChannelID id, H32xMCRReason reason);
BOOL OemH32xSetPictureSize(HH32xSession hSession, H32xLogicalChannelID id,
                           H32xPictureFormat picFormat, int bitRate);
BOOL OemH32xSetAudioRate(HH32xSession hSession, H32xLogicalChannelID id, int bitRate);
BOOL OemH32xAddRemoteMCResponse(HH32xSession hSession, H32xLogicalChannelID id, BOOL response,
                                H32xMCARCause cause);
BOOL OemH32xRemoveLocalMCResponse(HH32xSession hSession, H32xLogicalChannelID id, BOOL response,
                                  H32xMCARCause cause);
BOOL OemH32xAbortMediaChannel(HH32xSession hSession, H32xDirectionType direction,
                              H32xMediaType mediaType, H32xCodecType codecType, double bitRate,
                              H32xAdpLayer alType, H32xMCRReason reason);
BOOL OemH32xSendUserInputIndication(HH32xSession hSession, const H32xDtmf* pDtmf);
BOOL OemH32xSetVideoQuality(HH32xSession hSession, H32xLogicalChannelID id,
                            H32xTemporalSpatialTradeOff iSpatialMode);

// ---- Reports (OemH32X.cpp) ---------------------------------------------------------------------
#define OEM_H32X_REPORT_DECLARE_(oem, svc, params, names, args, check) BOOL oem params;
H32X_REPORT_LIST(OEM_H32X_REPORT_DECLARE_)
#undef OEM_H32X_REPORT_DECLARE_
BOOL OemH32xCreateSessionConfirm(HH32xApp hApp, HH32xSession hSession,
                                 const H32xConfigFactor* pConfig);
BOOL OemH32xDTMFUsrIndToVCA(HH32xSession hSession, const char* szDigits);
BOOL OemH32xVideoMuteInd(HH32xSession hSession, H32xLogicalChannelID id);
BOOL OemH32xVideoUnmuteInd(HH32xSession hSession, H32xLogicalChannelID id);
BOOL OemH32xTxActivateDone(HH32xSession hSession, H32xTxActivateSuccessType type);
BOOL OemH32xMuteCameraDone(HH32xSession hSession);
BOOL OemH32xUnMuteCameraDone(HH32xSession hSession);

// ---- Engine-facing operations (OemVT.cpp) ------------------------------------------------------
BOOL OemVtH32xEnableRemoteView(HH32xSession hSession);
BOOL OemVtH32xStorageFullInd(HH32xSession hSession);
BOOL OemVtH32xLastFarFrameCaptured(HH32xSession hSession, int nWidth, int nHeight,
                                   const void* pImgBuf);
BOOL OemVtH32xChannelStatusInd(HH32xSession hSession, const H32xChannelStatusInfo* pInfo);
BOOL OemVtH32xMCIsAddedToSessionInd(HH32xSession hSession, H32xLogicalChannelID id);
BOOL OemVtH32xDeleteSessionInd(HH32xSession hSession);
BOOL OemVtH32xTxActivateDone(HH32xSession hSession, H32xTxActivateSuccessType type);
BOOL OemVtH32xMuteCameraDone(HH32xSession hSession);
BOOL OemVtH32xUnMuteCameraDone(HH32xSession hSession);
BOOL OemVtH32xSwitchCameraDone(HH32xSession hSession);
BOOL OemVtH32xDTMFUsrIndToVCA(HH32xSession hSession, const char* szDigits);
BOOL OemVtH32xVideoFileGoodInd(HH32xSession hSession);
BOOL OemVtH32xVideoFileBadInd(HH32xSession hSession);
BOOL OemVtH32xWriteFileDone(HH32xSession hSession);
BOOL OemVtH32xUserData(HH32xSession hSession, INT32 oemParam);
BOOL OemVtInitiateCall(const TapiSetupCallInfo* pSetup, _TapiCallContext* pContext, BOOL bLoopback);
BOOL OemVtSendUserInputIndication(HH32xSession hSession, const H32xDtmf* pDtmf);
BOOL OemVtSetVideoQuality(H32xLogicalChannelID id, H32xTemporalSpatialTradeOff iSpatialMode);
BOOL OemVtEndCall();
BOOL OemVtCreateSessionEx();

// Frames and overlays.
void OemVtNearFrameCb(UINT32* pFrame);
void OemVtFarFrameCb(UINT32* pFrame);
BOOL OemVtSetAndDrawFrame(UINT8 frameType, UINT32* pFrame, BOOL bShow);
BOOL OemVtSetPipMode(UINT8 pipMode);
INT32 OemVtGetPipMode();
BOOL OemVtSetMainImageCoordination(const AvCameraDisplayPosInfo* pInfo);
BOOL OemVtSetSubImageCoordination(const AvCameraDisplayPosInfo* pInfo);
BOOL OemVtSetOemParamEx(INT32 oemParam, const void* pData);
BOOL OemVtSetRotationParam(UINT8 iRotationType);
INT32 OemVtGetRotationParam(const OemVTState* pState);
BOOL OemVTIsMainWindowExist();
BOOL OemVtCamDispIsBlocked();
BOOL OemVtLockFrameCB();
BOOL OemVtUnlockFrameCB();
BOOL OemVtStartTxImageData(INT32 iFormat, int nW, int nH, const void* pBuffer);
INT32 OemVtIsTestMode();

// The queries and settings with fixed answers.
// clang-format off
#define OEM_VT_FIXED_TRUE_LIST(X) \
  X(OemVTSaveFrameToFile) \
  X(OemVTSetFrameBuffer) \
  X(OemVtStopTxImageData) \
  X(OemVtFreezeVideo) \
  X(OemVtUnfreezeVideo) \
  X(OemVtCaptureVideo) \
  X(OemVtRotateReconfigure) \
  X(OemVtSendRawFrame) \
  X(OemVtStartRawFrame) \
  X(OemVtStopRawFrame) \
  X(OemVtMuteUnmuteAudio) \
  X(OemVtMuteUnmuteVideo) \
  X(OemVtSetSendEncodedData) \
  X(OemVtPauseVideo) \
  X(OemVtStartRecordVideo) \
  X(OemVtStopRecordVideo) \
  X(OemVtStartTxVideoData) \
  X(OemVtStopTxVideoData) \
  X(OemVtSwitchCamera) \
  X(OemVtSetDamDispHandle) \
  X(OemVtSetCameraInUse) \
  X(OemVtGetMainWindowExist) \
  X(OemVtUnregisterFrames) \
  X(OemVTIsFrameValid) \
  X(OemVtSetOemParamInVT) \
  X(OemVtSetCameraGC) \
  X(OemVtGetCallId) \
  X(OemVtAnswerCall) \
  X(OemVtEndCallEx) \
  X(OemVtCommCreateSessionEx) \
  X(OemVtCommEndCall) \
  X(OemVtSetCameraRotation)
#define OEM_VT_FIXED_FALSE_LIST(X) \
  X(OemVtGetActiveProfileCameraFPS) \
  X(OemVtGetCameraType) \
  X(OemVtGetCameraTypeEx) \
  X(OemVtGetCameraViewDirection) \
  X(OemVtSetCameraViewDirection) \
  X(OemVtGetCameraDefaultRotation) \
  X(OemVtIsLoopBackMode) \
  X(OemVtIsSwitchCamGoingOn) \
  X(OemVtGetOutgoingImgState) \
  X(OemVtIsFirstNearFrameReceived) \
  X(OemVtIsProtocolConnedted) \
  X(OemVtSetEncRotation) \
  X(OemVtIsCameraImage) \
  X(OemVtIsNearEndMirrorNeeded)
// clang-format on
#define OEM_VT_FIXED_DECLARE_(name) BOOL name();
OEM_VT_FIXED_TRUE_LIST(OEM_VT_FIXED_DECLARE_)
OEM_VT_FIXED_FALSE_LIST(OEM_VT_FIXED_DECLARE_)
#undef OEM_VT_FIXED_DECLARE_

// ---- State and mutex (OemVtCommon.cpp) ---------------------------------------------------------
BOOL OemVtInit();
void OemVtCommInit();
void OemVtInitState();
void OemVtCreateMutex();
void OemVtDeleteMutex();
BOOL OemVtCommSetPipMode(UINT8 pipMode);
UINT8 OemVtCommGetPipMode();
BOOL OemVtCommSetMainImgSize(const AvCameraDisplayPosInfo* pInfo);

// ---- Drawing (OemVtSvc.cpp) --------------------------------------------------------------------
BOOL OemVtSetOemFrameState(OemVtFrameState* pOemFrame, INT32 iType, UINT32* pFrame);
BOOL OemVtSvcDrawFrames(OemVtFrameState* pState, BOOL bShow);
BOOL OemVtSvcSetOverlayParam(OemVtFrameState* pFrame, HGC hGC);
HGC OemVtSvcGetOverlayFrameGC(INT32 frameType);
UINT8 OemVtSvcGetOverlayRotationParam(INT32 rotateValue, INT32 frameType);
BOOL OemVtSvcSetCamOverlayParam();
