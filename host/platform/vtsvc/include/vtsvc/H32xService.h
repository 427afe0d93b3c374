// The demand-paged video-call service (the H.324M client component) as the
// video-call port sees it: its records, its handlers (the __H32x
// functions the port's report operations call, one each), and the list
// that pairs every report operation with its handler and says which session
// handle reaches the service. On this host the handlers are a recording
// stand-in: each call is kept in a trace the tests read, and each answers
// TRUE unless a test scripts otherwise.
//
// What the port relies on: a session handle of -1 means a failed creation;
// a handler's result is the report operation's result.
//
// Relies on the system base's types.
#pragma once

#include <string>
#include <vector>

#include "SysTypes.h"

typedef INT32 HH32xApp;
typedef INT32 HH32xSession;
typedef INT32 H32xLogicalChannelID;
typedef INT32 H32xMsdState, H32xCallSideType, H32xDirectionType, H32xMediaType, H32xCodecType,
    H32xAdpLayer, H32xMCRReason, H32xPictureFormat, H32xMCARCause, H32xTemporalSpatialTradeOff,
    H32xRegAppCause, H32xUnregAppCause, H32xSCRCause, H32xSACause, H32xMCDCause, H32xRMCRCause,
    H32xResponse, H32xProtoErrCause, H32xPSSCause, H32xTxActivateSuccessType;
struct H32xConfigFactor;
struct H32xChannelStatusInfo;

struct H32xDtmf {
  char szDigits[129];  // up to 128 digits and the terminator
  UINT32 duration;
};
struct H32xUserData {
  INT32 param1, param2, param3;
  void* pParam4;
  void* pParam5;
};

// The report operations: (port operation, service handler, parameters,
// their names, the arguments the port passes, the pointer check). In the
// arguments, ghSession is the current session of the port.
#define H32X_REPORT_LIST(X)                                                                        \
  X(OemH32xRegisterClientConfirm, __H32xRegisterClientConfirm, (HH32xApp hApp), (hApp), (hApp),    \
    TRUE)                                                                                          \
  X(OemH32xRegisterClientReject, __H32xRegisterClientReject, (HH32xApp hApp, H32xRegAppCause c),   \
    (hApp, c), (hApp, c), TRUE)                                                                    \
  X(OemH32xUnregisterClientConfirm, __H32xUnregisterClientConfirm, (HH32xApp hApp), (hApp),        \
    (hApp), TRUE)                                                                                  \
  X(OemH32xUnregisterClientReject, __H32xUnregisterClientReject,                                   \
    (HH32xApp hApp, H32xUnregAppCause c), (hApp, c), (hApp, c), TRUE)                              \
  X(OemH32xUnregisterClientInd, __H32xUnregisterClientInd, (HH32xApp hApp), (hApp), (hApp), TRUE)  \
  X(OemH32xCreateSessionReject, __H32xCreateSessionReject, (HH32xApp hApp, H32xSCRCause c),        \
    (hApp, c), (hApp, c), TRUE)                                                                    \
  X(OemH32xGetSessionInd, __H32xGetSessionInd, (HH32xApp hApp, HH32xSession hSession),             \
    (hApp, hSession), (hApp, hSession), TRUE)                                                      \
  X(OemH32xDeleteSessionConfirm, __H32xDeleteSessionConfirm, (HH32xSession hSession), (hSession),  \
    (ghSession), TRUE)                                                                             \
  X(OemH32xDeleteSessionReject, __H32xDeleteSessionReject, (HH32xSession hSession, H32xSACause c), \
    (hSession, c), (hSession, c), TRUE)                                                            \
  X(OemH32xDeleteSessionInd, __H32xDeleteSessionInd, (HH32xSession hSession), (hSession),          \
    (ghSession), TRUE)                                                                             \
  X(OemH32xAbortSessionConfirm, __H32xAbortSessionConfirm, (HH32xSession hSession), (hSession),    \
    (ghSession), TRUE)                                                                             \
  X(OemH32xAbortSessionReject, __H32xAbortSessionReject, (HH32xSession hSession, H32xSACause c),   \
    (hSession, c), (hSession, c), TRUE)                                                            \
  X(OemH32xAbortAppCnf, __H32xAbortAppConfirm, (HH32xApp hApp), (hApp), (hApp), TRUE)              \
  X(OemH32xAddMCToSessionConfirm, __H32xAddMCToSessionConfirm,                                     \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xMediaType m, H32xCodecType k),            \
    (hSession, id, m, k), (ghSession, id, m, k), TRUE)                                             \
  X(OemH32xAddMCToSessionReject, __H32xAddMCToSessionReject,                                       \
    (HH32xSession hSession, H32xMediaType m, H32xCodecType k, H32xMCARCause c),                    \
    (hSession, m, k, c), (ghSession, m, k, c), TRUE)                                               \
  X(OemH32xAddMCToSessionInd, __H32xAddMCToSessionInd,                                             \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xDirectionType d, H32xMediaType m,         \
     H32xCodecType k, double bitRate, H32xAdpLayer al),                                            \
    (hSession, id, d, m, k, bitRate, al), (ghSession, id, d, m, k, bitRate, al), TRUE)             \
  X(OemH32xMCIsAddedToSessionInd, __H32xMCIsAddedToSessionInd,                                     \
    (HH32xSession hSession, H32xLogicalChannelID id), (hSession, id), (ghSession, id), TRUE)       \
  X(OemH32xMCIsNotAddedToSessionInd, __H32xMCIsNotAddedToSessionInd,                               \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xMCARCause c), (hSession, id, c),          \
    (ghSession, id, c), TRUE)                                                                      \
  X(OemH32xRemoveMCFromSessionConfirm, __H32xRemoveMCFromSessionConfirm,                           \
    (HH32xSession hSession, H32xLogicalChannelID id), (hSession, id), (ghSession, id), TRUE)       \
  X(OemH32xRemoveMCFromSessionReject, __H32xRemoveMCFromSessionReject,                             \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xMCDCause c), (hSession, id, c),           \
    (ghSession, id, c), TRUE)                                                                      \
  X(OemH32xRemoveMCFromSessionInd, __H32xRemoveMCFromSessionInd,                                   \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xMCRReason r), (hSession, id, r),          \
    (ghSession, id, r), TRUE)                                                                      \
  X(OemH32xRemoveRemoteMCConfirm, __H32xRemoveRemoteMCConfirm,                                     \
    (HH32xSession hSession, H32xLogicalChannelID id), (hSession, id), (ghSession, id), TRUE)       \
  X(OemH32xRemoveRemoteMCReject, __H32xRemoveRemoteMCReject,                                       \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xRMCRCause c), (hSession, id, c),          \
    (ghSession, id, c), TRUE)                                                                      \
  X(OemH32xRemoveRemoteMCInd, __H32xRemoveRemoteMCInd,                                             \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xMCRReason r), (hSession, id, r),          \
    (ghSession, id, r), TRUE)                                                                      \
  X(OemH32xRemoveRemoteMCResponse, __H32xRemoveRemoteMCResponse,                                   \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xResponse r, H32xRMCRCause c),             \
    (hSession, id, r, c), (ghSession, id, r, c), TRUE)                                             \
  X(OemH32xProtocolErrorInd, __H32xProtocolErrorInd, (HH32xSession hSession, H32xProtoErrCause c), \
    (hSession, c), (ghSession, c), TRUE)                                                           \
  X(OemH32xSetPictureSizeConfirm, __H32xSetPictureSizeConfirm, (HH32xSession hSession),            \
    (hSession), (ghSession), TRUE)                                                                 \
  X(OemH32xSetPictureSizeReject, __H32xSetPictureSizeReject,                                       \
    (HH32xSession hSession, H32xPSSCause c), (hSession, c), (ghSession, c), TRUE)                  \
  X(OemH32xSetPictureSizeInd, __H32xSetPictureSizeInd,                                             \
    (HH32xSession hSession, H32xLogicalChannelID id, H32xPictureFormat f, int bitRate),            \
    (hSession, id, f, bitRate), (ghSession, id, f, bitRate), TRUE)                                 \
  X(OemH32xSetPicutreSizeResponse, __H32xSetPictureSizeResponse,                                   \
    (HH32xSession hSession, H32xResponse r, H32xPSSCause c), (hSession, r, c), (ghSession, r, c),  \
    TRUE)                                                                                          \
  X(OemH32xSetAudioRateConfirm, __H32xSetAudioRateConfirm, (HH32xSession hSession), (hSession),    \
    (ghSession), TRUE)                                                                             \
  X(OemH32xSetAudioRateReject, __H32xSetAudioRateReject, (HH32xSession hSession, H32xPSSCause c),  \
    (hSession, c), (ghSession, c), TRUE)                                                           \
  X(OemH32xSetAudioRateInd, __H32xSetAudioRateInd,                                                 \
    (HH32xSession hSession, H32xLogicalChannelID id, int bitRate), (hSession, id, bitRate),        \
    (ghSession, id, bitRate), TRUE)                                                                \
  X(OemH32xSetAudioRateResponse, __H32xSetAudioRateResponse,                                       \
    (HH32xSession hSession, H32xResponse r, H32xPSSCause c), (hSession, r, c), (ghSession, r, c),  \
    TRUE)                                                                                          \
  X(OemH32xEnableRemoteView, __H32xEnableRemoteView, (HH32xSession hSession), (hSession),          \
    (ghSession), TRUE)                                                                             \
  X(OemH32xSwitchCameraDone, __H32xSwitchCameraDone, (HH32xSession hSession), (hSession),          \
    (hSession), TRUE)                                                                              \
  X(OemH32xLastNearFrameCaptured, __H32xLastNearFrameCaptured,                                     \
    (HH32xSession hSession, int nWidth, int nHeight, const void* pImgBuf),                         \
    (hSession, nWidth, nHeight, pImgBuf), (ghSession, nWidth, nHeight, pImgBuf),                   \
    REQUIRE(pImgBuf != NULL))                                                                      \
  X(OemH32xLastFarFrameCaptured, __H32xLastFarFrameCaptured,                                       \
    (HH32xSession hSession, int nWidth, int nHeight, const void* pImgBuf),                         \
    (hSession, nWidth, nHeight, pImgBuf), (ghSession, nWidth, nHeight, pImgBuf),                   \
    REQUIRE(pImgBuf != NULL))                                                                      \
  X(OemH32xWriteFileDone, __H32xWriteFileDone, (HH32xSession hSession), (hSession), (ghSession),   \
    TRUE)                                                                                          \
  X(OemH32xStorageFullInd, __H32xStorageFullInd, (HH32xSession hSession), (hSession), (hSession),  \
    TRUE)                                                                                          \
  X(OemH32xVideoFileGoodInd, __H32xVideoFileGoodInd, (HH32xSession hSession), (hSession),          \
    (ghSession), TRUE)                                                                             \
  X(OemH32xVideoFileBadInd, __H32xVideoFileBadInd, (HH32xSession hSession), (hSession),            \
    (ghSession), TRUE)                                                                             \
  X(OemH32xChannelStatusInd, __H32xChannelStatusInd,                                               \
    (HH32xSession hSession, const H32xChannelStatusInfo* pChannelStatusInfo),                      \
    (hSession, pChannelStatusInfo), (ghSession, pChannelStatusInfo),                               \
    REQUIRE(pChannelStatusInfo != NULL))                                                           \
  X(OemH32xUserData, __H32xUserData, (HH32xSession hSession, const H32xUserData* pUserData),       \
    (hSession, pUserData), (hSession, pUserData), REQUIRE(pUserData != NULL))

#define H32X_HANDLER_DECLARE_(oem, svc, params, names, args, check) BOOL svc params;
H32X_REPORT_LIST(H32X_HANDLER_DECLARE_)
#undef H32X_HANDLER_DECLARE_
BOOL __H32xCreateSessionConfirm(HH32xApp hApp, HH32xSession hSession,
                                const H32xConfigFactor* pConfig);

namespace vtsvc {
// Every handler call so far: "__H32xName(arg, ...)" (pointers as "ptr" or
// "null", doubles with one decimal).
const std::vector<std::string>& Trace();
void ClearTrace();
// The next calls of every handler answer `result`.
void SetResult(BOOL result);
}  // namespace vtsvc
