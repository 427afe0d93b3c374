// The OEM telephony call port: the filling of the telephony service's
// TapiFuncTable, the call requests (thin forwards to the call-control
// adaptation), the configuration requests, and the family of call
// indications and confirmations that find the service's call context by
// call number and hand it the event.
//
// Every public indication writes one debug line "Name:(arguments)" and
// calls its internal sender (__OemTapiSend...), which finds the context
// with TapiFindCallContextByCallNo; without a context nothing is sent and
// the result is FALSE. Causes and codes pass as signed 8-bit values.
//
// Relies on the telephony service (TapiService.h) and the modem
// adaptation (ModemNimb.h).
#pragma once

#include "SysBase.h"
#include "telsvc/TapiService.h"

// Debug code of the port's lines: case mask 0x40, module MID_TAPI.
constexpr UINT32 OEMTAPI_DEBUG = SYS_DEBUG_CODE(0x40, MID_TAPI);
// The last error of a refused NULL record: (11 << 16) | MID_TAPI.
constexpr UINT32 OEMTAPI_ERR_NULL_RECORD = SET_ERROR(11) | MID_TAPI;
// Refuses a NULL record: sets that last error and answers FALSE.
BOOL OemTapiRefuseNullRecord();

// The call number of the last connected call.
extern INT32 gCurrentCallNo;

// Fills the port's slots of the service's table; TRUE. The service calls it
// once, before it uses any slot.
BOOL OemTapiInitialize();
void OemTapiLoadRequestHandlers();
INT32 OemTapiGetCurrentCallNo();

// ---- Call requests (TapiFuncTable slots) --------------------------------------------------------
BOOL OemTapiSetupCall(_TapiCallContext* pCallContext, TapiSetupCallInfo* pSetupCallInfo);
BOOL OemTapiAnswerCall(_TapiCallContext* pCallContext, INT32 callNo);
BOOL OemTapiReleaseCall(_TapiCallContext* pCallContext, INT32 callNo, INT8 releaseCause);
BOOL OemTapiFlashCall(INT32 callNo, const char* szNumber);
BOOL OemTapiStartDTMF(INT32 callNo, TapiDTMF* pDtmf);
BOOL OemTapiStopDTMF(INT32 callNo, TapiDTMF* pDtmf);
BOOL OemTapiGetCallInfo(INT32 callNo, TapiCallInfo* pCallInfo);
BOOL OemTapiActivateCall(INT32 callNo);
BOOL OemTapiHoldCall(INT32 callNo);
BOOL OemTapiSwapCall(INT32 activeCallNo, INT32 holdCallNo);
BOOL OemTapiSetupConferenceCall(INT32 callNo);
BOOL OemTapiSplitConferenceCall(INT32 callNo);
BOOL OemTapiTransferCall(INT32 callNo);
BOOL OemTapiModifyCallType(INT32 callNo, TapiCallType callType);
BOOL OemTapiRedirectCall(INT32 callNo, TapiRedirectInfo* pRedirectInfo);
BOOL OemTapiActivateCCBS(INT32 callNo, TapiCcbsInfo* pCcbsInfo);
BOOL OemTapiRespondRecall(INT32 callNo, TapiCcbsInfo* pCcbsInfo);
BOOL OemTapiSendUserInfo(INT32 callNo, TapiUusInfo* pUusInfo);

// ---- Configuration requests ---------------------------------------------------------------------
BOOL OemTapiInitConfig();
BOOL OemTapiConfigSetCurrentAOMode(INT32 mode);
BOOL OemTapiConfigSetSecondaryPDPC(INT32 value);
BOOL OemTapiConfigSetCiphering(INT32 value);

// ---- Indications and confirmations
// --------------------------------------------------------------- Public functions with one
// argument after the call number: (name without the OemTapi prefix, type of that argument, its
// name, service function). Each public OemTapi<name> writes its debug line and calls its internal
// sender __OemTapiSend<name>.
#define OEMTAPI_CALL_EVENT_LIST(X)                                       \
  X(AlertInd, BOOL, bAudioOn, TapiMakeCallAlert)                         \
  X(StartDTMFCnf, INT8, cause, TapiMakeCallStartDTMF)                    \
  X(StopDTMFCnf, INT8, cause, TapiMakeCallStopDTMF)                      \
  X(HoldCnf, INT8, cause, TapiMakeHoldCall)                              \
  X(ActivateCnf, INT8, cause, TapiMakeActivateCall)                      \
  X(SetupConferenceCnf, INT8, cause, TapiMakeSetupConferenceCall)        \
  X(SplitConferenceCnf, INT8, cause, TapiMakeSplitConferenceCall)        \
  X(TransferCnf, INT8, cause, TapiMakeTransferCall)                      \
  X(ModifyCallTypeCnf, INT8, cause, TapiMakeModifyCallType)              \
  X(CallForwardInd, INT8, forwardIndType, TapiMakeCallForwardInd)        \
  X(CallActivateInd, INT8, cause, TapiMakeCallActivateInd)               \
  X(CallHoldInd, INT8, cause, TapiMakeCallHoldInd)                       \
  X(CallTransferInd, INT8, cause, TapiMakeCallTransferInd)               \
  X(CallSetupConferenceInd, INT8, cause, TapiMakeCallSetupConferenceInd) \
  X(CallBarringInd, INT8, cause, TapiMakeCallBarringInd)                 \
  X(CallWaitingInd, INT8, cause, TapiMakeCallWaitingInd)                 \
  X(CallCugInfoInd, UINT16, cugIndex, TapiMakeCallCugInfoInd)            \
  X(SsNotifyInd, INT8, ssCode, TapiMakeCallSsNotifyInd)                  \
  X(RedirectCallCnf, BOOL, bResult, TapiMakeRedirectCallCnf)             \
  X(CallErrorInd, INT8, error, TapiMakeCallErrorInd)

#define OEMTAPI_CALL_EVENT_DECLARATION_(name, type, arg, service) \
  BOOL OemTapi##name(INT32 callNo, type arg);
OEMTAPI_CALL_EVENT_LIST(OEMTAPI_CALL_EVENT_DECLARATION_)
#undef OEMTAPI_CALL_EVENT_DECLARATION_

// Writes callNo into the context before the service hears of the call.
BOOL OemTapiSetupCallInd(INT32 callNo);
BOOL OemTapiConnectingInd(INT32 callNo, BOOL bAudioOn);
// Records callNo as the current call, context or not.
BOOL OemTapiConnectedInd(INT32 callNo, INT8 cause);
// Writes the cause into the context's call information first.
BOOL OemTapiCallEndInd(INT32 callNo, INT8 cause);
BOOL OemTapiAocInfoInd(INT32 callNo, TapiAocInfo* pAocInfo);
BOOL OemTapiCcbsPossibleInd(INT32 callNo);
BOOL OemTapiActivateCcbsCnf(INT32 callNo, BOOL bResult, TapiCcbsInfo* pCcbsInfo);
BOOL OemTapiUserInfoInd(INT32 callNo, TapiUusInfo* pUusInfo);
BOOL OemTapiCallingNameInfoInd(INT32 callNo, TapiCallingNameInfo* pNameInfo);
BOOL OemTapiConnectedNumberInd(INT32 callNo, TapiConnectedNumberInfo* pNumberInfo);
BOOL OemTapiCliSuppressionRejInd(INT32 callNo);
// Creates the service's context of an incoming call of the record's type,
// numbers the call-table row that carries `callNo` (the placeholder of an
// unnumbered incoming call) and hands the call to the service; FALSE for a
// type without a context or when none can be created.
BOOL OemTapiIncomInd(INT32 callNo, TapiIncomingCallInfo* pIncomInfo);
BOOL OemTapiRecallInd(INT32 callNo, TapiCcbsInfo* pCcbsInfo);
// Only when both calls have a context.
BOOL OemTapiSwapCnf(INT32 activatedCallNo, INT32 heldCallNo, INT8 cause);
