// The OEM telephony call port (OemTapiCall.h): the filling of the
// service's TapiFuncTable with every port's requests, the call requests
// forwarded to the call-control adaptation, the configuration requests,
// and the call indications and confirmations going up to the service.
//
// Relies on the telephony service, the modem adaptation (ModemNimb.h) and
// the system base's debug print.
#include "OemTapiCall.h"

#include <cstring>

#include "ModemNimb.h"
#include "OemTapi.h"

INT32 gCurrentCallNo = 0;

namespace {

_TapiCallContext* ContextOf(INT32 callNo) { return TapiFindCallContextByCallNo(callNo); }

void Stub(const char* function, int line) {
  SysDebugPrintf(SYS_DEBUG_CODE(DEBUG_ERR, MID_EXCEPTION), "STUB code f:%s l:%d", function, line);
}

}  // namespace

// ---- The table ----------------------------------------------------------------------------------

void OemTapiLoadRequestHandlers() {
  TapiFuncTable* t = TapiGetFuncTable();
  if (!REQUIRE(t != NULL)) return;
  t->pSetupCallProc = OemTapiSetupCall;
  t->pAnswerCallProc = OemTapiAnswerCall;
  t->pReleaseCallProc = OemTapiReleaseCall;
  t->pFlashCallProc = OemTapiFlashCall;
  t->pStartDTMFProc = OemTapiStartDTMF;
  t->pStopDTMFProc = OemTapiStopDTMF;
  t->pGetCallInfoProc = OemTapiGetCallInfo;
  t->pActivateCallProc = OemTapiActivateCall;
  t->pHoldCallProc = OemTapiHoldCall;
  t->pSwapCallProc = OemTapiSwapCall;
  t->pSetupConferenceCallProc = OemTapiSetupConferenceCall;
  t->pSplitConferenceCallProc = OemTapiSplitConferenceCall;
  t->pTransferCallProc = OemTapiTransferCall;
  t->pModifyCallTypeProc = OemTapiModifyCallType;
  t->pTapiRedirectCallProc = OemTapiRedirectCall;
  t->pTapiActivateCcbsProc = OemTapiActivateCCBS;
  t->pTapiRespondRecallProc = OemTapiRespondRecall;
  t->pTapiSendUserInfoProc = OemTapiSendUserInfo;
  t->pStartupNetworkProc = OemTapiStartupNetwork;
  t->pShutdownNetworkProc = OemTapiShutdownNetwork;
  t->pSelectNetworkProc = OemTapiSelectNetwork;
  t->pReselectNetworkProc = OemTapiReselectNetwork;
  t->pSearchNetworkProc = OemTapiSearchNetwork;
  t->pSetSelectionModeProc = OemTapiSetSelectionMode;
  t->pInitNetworkProc = OemTapiInitNetwork;
  t->pSetServiceDomainProc = OemTapiSetServiceDomain;
  t->pSetNetworkOrderProc = OemTapiSetNetworkOrder;
  t->pSetNetworkModeProc = OemTapiSetNetworkMode;
  t->pSetSubscriptionModeProc = OemTapiSetSubscriptionMode;
  t->pSetOfflineModeProc = OemTapiSetOfflineMode;
  t->pSendNetTextProc = OemTapiSendNetText;
  t->pNetTextConnectDTCProc = OemTapiNetTextConnectDTC;
  t->pNetTextDisconnectDTCProc = OemTapiNetTextDisconnectDTC;
  t->pNetTextAutoDisconnectDTCProc = OemTapiNetTextAutoDisconnectDTC;
  t->pSetNetTextMemoryAvailableProc = OemTapiSetNetTextMemoryAvailable;
  t->pRefreshNetTextSimMemoryProc = OemTapiRefreshNetTextSimMemory;
  t->pSetNetTextCBSettingProc = OemTapiSetNetTextCBSetting;
  t->pDeleteNetTextCBProc = OemTapiDeleteNetTextCB;
  t->pTapiInitSSProc = OemTapiInitSS;
  t->pBarringActivationReqProc = OemTapiBarringActReq;
  t->pBarringChangePasswordReqProc = OemTapiBarringChangePWReq;
  t->pBarringDeactivationReqProc = OemTapiBarringDeActReq;
  t->pBarringQueryStatusReqProc = OemTapiBarringQueryStatusReq;
  t->pForwardActivationReqProc = OemTapiForwardActReq;
  t->pForwardDeactivationReqProc = OemTapiForwardDeActReq;
  t->pForwardDeregistrationReqProc = OemTapiForwardDeRegReq;
  t->pForwardRegistrationReqProc = OemTapiForwardRegReq;
  t->pForwardQueryStatusReqProc = OemTapiForwardQueryStatusReq;
  t->pWaitingActivationReqProc = OemTapiWaitingActReq;
  t->pWaitingDeactivationReqProc = OemTapiWaitingDeActReq;
  t->pWaitingQueryStatusReqProc = OemTapiWaitingQueryStatusReq;
  t->pSendSSUSSDStringReqProc = OemTapiSendSSUSSDStringReq;
  t->pUSSDRspProc = OemTapiUSSDRsp;
  t->pSSGetPasswordRspProc = OemTapiSSGetPWRsp;
  t->pInitConfigProc = OemTapiInitConfig;
  t->pConfigSetCurrentAOModeProc = OemTapiConfigSetCurrentAOMode;
  t->pConfigSetSecondaryPDPCProc = OemTapiConfigSetSecondaryPDPC;
  t->pConfigSetCipheringProc = OemTapiConfigSetCiphering;
  t->pATPbReqRecordRspProc = OemTapiATPbReqRecordRsp;
  t->pATPbQueryStatusRspProc = OemTapiATPbQueryStatusRsp;
  t->pATPbReadRspProc = OemTapiATPbReadRsp;
  t->pATPbFindRspProc = OemTapiATPbFindRsp;
  t->pATPbWriteRspProc = OemTapiATPbWriteRsp;
  t->pATMSISDNReqRspProc = OemTapiATMSISDNReqRsp;
  t->pATGenerateSmsRspProc = OemTapiATGenerateSmsRsp;
}

BOOL OemTapiInitialize() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiInitialize:()\n");
  OemTapiLoadRequestHandlers();
  return TRUE;
}

INT32 OemTapiGetCurrentCallNo() { return gCurrentCallNo; }

BOOL OemTapiRefuseNullRecord() {
  SysSetLastError(OEMTAPI_ERR_NULL_RECORD);
  return FALSE;
}

// ---- Call requests ------------------------------------------------------------------------------

BOOL OemTapiSetupCall(_TapiCallContext* pCallContext, TapiSetupCallInfo* pSetupCallInfo) {
  SysDebugPrintf(
      OEMTAPI_DEBUG, "OemTapiSetupCall:(type:%u,line:%u)\n",
      pSetupCallInfo != nullptr ? static_cast<unsigned>(pSetupCallInfo->callType) : 0u,
      pSetupCallInfo != nullptr ? static_cast<unsigned>(pSetupCallInfo->currentLine) : 0u);
  if (pCallContext == nullptr || pSetupCallInfo == nullptr) return OemTapiRefuseNullRecord();
  return ModemNimbCcSetupCall(pCallContext, pSetupCallInfo);
}

BOOL OemTapiAnswerCall(_TapiCallContext* /*pCallContext*/, INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiAnswerCall:(callNo:%d)\n", static_cast<int>(callNo));
  return ModemNimbCcAnswerCall(callNo);
}

BOOL OemTapiReleaseCall(_TapiCallContext* /*pCallContext*/, INT32 callNo, INT8 releaseCause) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiReleaseCall:(callNo:%d,cause:%d)\n",
                 static_cast<int>(callNo), releaseCause);
  return ModemNimbCcReleaseCall(callNo, releaseCause);
}

BOOL OemTapiFlashCall(INT32 callNo, const char* /*szNumber*/) {
  return ModemNimbCcFlashCall(callNo);
}

BOOL OemTapiStartDTMF(INT32 callNo, TapiDTMF* pDtmf) {
  if (pDtmf == nullptr) return OemTapiRefuseNullRecord();
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiStartDTMF:(callNo:%d)\n", static_cast<int>(callNo));
  return ModemNimbCcStartDTMF(callNo, pDtmf->szDigits, sizeof pDtmf->szDigits, pDtmf->duration);
}

BOOL OemTapiStopDTMF(INT32 callNo, TapiDTMF* pDtmf) {
  Stub("OemTapiStopDTMF", __LINE__);
  if (pDtmf == nullptr) return OemTapiRefuseNullRecord();
  return ModemNimbCcStopDTMF(callNo, pDtmf);
}

BOOL OemTapiGetCallInfo(INT32 callNo, TapiCallInfo* pCallInfo) {
  Stub("OemTapiGetCallInfo", __LINE__);
  return ModemNimbCcGetCallInfo(callNo, pCallInfo);
}

BOOL OemTapiActivateCall(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiActivateCall:(callNo:%d)\n", static_cast<int>(callNo));
  return ModemNimbCcActivateCall(callNo);
}

BOOL OemTapiHoldCall(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiHoldCall:(callNo:%d)\n", static_cast<int>(callNo));
  return ModemNimbCcHoldCall(callNo);
}

BOOL OemTapiSwapCall(INT32 activeCallNo, INT32 holdCallNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSwapCall:(active:%d,hold:%d)\n",
                 static_cast<int>(activeCallNo), static_cast<int>(holdCallNo));
  return ModemNimbCcSwapCall(activeCallNo, holdCallNo);
}

BOOL OemTapiSetupConferenceCall(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetupConferenceCall:(callNo:%d)\n",
                 static_cast<int>(callNo));
  return ModemNimbCcSetupConferenceCall(callNo);
}

BOOL OemTapiSplitConferenceCall(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSplitConferenceCall:(callNo:%d)\n",
                 static_cast<int>(callNo));
  return ModemNimbCcSplitConferenceCall(callNo);
}

BOOL OemTapiTransferCall(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiTransferCall:(callNo:%d)\n", static_cast<int>(callNo));
  return ModemNimbCcTransferCall(callNo);
}

BOOL OemTapiModifyCallType(INT32 callNo, TapiCallType /*callType*/) {
  return ModemNimbCcModifyCallType(callNo);
}
BOOL OemTapiRedirectCall(INT32 callNo, TapiRedirectInfo* /*pRedirectInfo*/) {
  return ModemNimbCcRedirectCall(callNo);
}
BOOL OemTapiActivateCCBS(INT32 callNo, TapiCcbsInfo* /*pCcbsInfo*/) {
  return ModemNimbCcActivateCCBS(callNo);
}
BOOL OemTapiRespondRecall(INT32 callNo, TapiCcbsInfo* /*pCcbsInfo*/) {
  return ModemNimbCcRespondRecall(callNo);
}
BOOL OemTapiSendUserInfo(INT32 callNo, TapiUusInfo* /*pUusInfo*/) {
  return ModemNimbCcSendUserInfo(callNo);
}

// ---- Configuration ------------------------------------------------------------------------------

BOOL OemTapiInitConfig() {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiInitConfig(): Start!!\n");
  return TRUE;
}

BOOL OemTapiConfigSetCurrentAOMode(INT32 /*mode*/) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiConfigSetCurrentAOMode(): Start!!\n");
  return TRUE;
}

BOOL OemTapiConfigSetSecondaryPDPC(INT32 /*value*/) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiConfigSetSecondaryPDPC(): Start!!\n");
  return TRUE;
}

BOOL OemTapiConfigSetCiphering(INT32 /*value*/) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiConfigSetCiphering(): Start !!n");
  return TRUE;
}

// ---- Indications and confirmations --------------------------------------------------------------

#define OEMTAPI_CALL_EVENT_DEFINITION_(name, type, arg, service)                \
  static BOOL __OemTapiSend##name(INT32 callNo, type arg) {                     \
    _TapiCallContext* ctx = ContextOf(callNo);                                  \
    return ctx != nullptr ? service(ctx, arg) : FALSE;                          \
  }                                                                             \
  BOOL OemTapi##name(INT32 callNo, type arg) {                                  \
    SysDebugPrintf(OEMTAPI_DEBUG, "OemTapi" #name ":(callNo:%d," #arg ":%d)\n", \
                   static_cast<int>(callNo), static_cast<int>(arg));            \
    return __OemTapiSend##name(callNo, arg);                                    \
  }
OEMTAPI_CALL_EVENT_LIST(OEMTAPI_CALL_EVENT_DEFINITION_)
#undef OEMTAPI_CALL_EVENT_DEFINITION_

static BOOL __OemTapiSendSetupCallInd(INT32 callNo) {
  _TapiCallContext* ctx = ContextOf(callNo);
  if (ctx == nullptr) return FALSE;
  ctx->callNo = callNo;
  return TapiMakeCallOrig(ctx);
}

BOOL OemTapiSetupCallInd(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSetupCallInd:(callNo:%d)\n", static_cast<int>(callNo));
  return __OemTapiSendSetupCallInd(callNo);
}

static BOOL __OemTapiSendConnectingInd(INT32 callNo, BOOL bAudioOn) {
  _TapiCallContext* ctx = ContextOf(callNo);
  if (ctx == nullptr) return FALSE;
  ctx->callNo = callNo;
  return TapiMakeCallConnecting(ctx, bAudioOn);
}

BOOL OemTapiConnectingInd(INT32 callNo, BOOL bAudioOn) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiConnectingInd:(callNo:%d,bAudioOn:%d)\n",
                 static_cast<int>(callNo), bAudioOn);
  return __OemTapiSendConnectingInd(callNo, bAudioOn);
}

static BOOL __OemTapiSendConnectedInd(INT32 callNo, INT8 cause) {
  gCurrentCallNo = callNo;
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCallConnected(ctx, cause) : FALSE;
}

BOOL OemTapiConnectedInd(INT32 callNo, INT8 cause) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiConnectedInd:(callNo:%d,cause:%d)\n",
                 static_cast<int>(callNo), cause);
  return __OemTapiSendConnectedInd(callNo, cause);
}

static BOOL __OemTapiSendCallEndInd(INT32 callNo, INT8 cause) {
  _TapiCallContext* ctx = ContextOf(callNo);
  if (ctx == nullptr) return FALSE;
  ctx->callInfo.cause = cause;
  return TapiMakeCallEnd(ctx, cause);
}

BOOL OemTapiCallEndInd(INT32 callNo, INT8 cause) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiCallEndInd:(callNo:%d,cause:%d)\n",
                 static_cast<int>(callNo), cause);
  return __OemTapiSendCallEndInd(callNo, cause);
}

static BOOL __OemTapiSendAocInfoInd(INT32 callNo, TapiAocInfo* pAocInfo) {
  if (pAocInfo == nullptr) return OemTapiRefuseNullRecord();
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCallAocInfoInd(ctx, pAocInfo) : FALSE;
}

BOOL OemTapiAocInfoInd(INT32 callNo, TapiAocInfo* pAocInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiAocInfoInd:(callNo:%d)\n", static_cast<int>(callNo));
  return __OemTapiSendAocInfoInd(callNo, pAocInfo);
}

static BOOL __OemTapiSendCcbsPossibleInd(INT32 callNo) {
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCallCcbsPossibleInd(ctx) : FALSE;
}

BOOL OemTapiCcbsPossibleInd(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiCcbsPossibleInd:(callNo:%d)\n", static_cast<int>(callNo));
  return __OemTapiSendCcbsPossibleInd(callNo);
}

static BOOL __OemTapiSendActivateCcbsCnf(INT32 callNo, BOOL bResult, TapiCcbsInfo* pCcbsInfo) {
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCallActivateCcbsCnf(ctx, bResult, pCcbsInfo) : FALSE;
}

BOOL OemTapiActivateCcbsCnf(INT32 callNo, BOOL bResult, TapiCcbsInfo* pCcbsInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiActivateCcbsCnf:(callNo:%d,bResult:%d)\n",
                 static_cast<int>(callNo), bResult);
  return __OemTapiSendActivateCcbsCnf(callNo, bResult, pCcbsInfo);
}

static BOOL __OemTapiSendUserInfoInd(INT32 callNo, TapiUusInfo* pUusInfo) {
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCallUserInfoInd(ctx, pUusInfo) : FALSE;
}

BOOL OemTapiUserInfoInd(INT32 callNo, TapiUusInfo* pUusInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiUserInfoInd:(callNo:%d)\n", static_cast<int>(callNo));
  return __OemTapiSendUserInfoInd(callNo, pUusInfo);
}

static BOOL __OemTapiSendCallingNameInfoInd(INT32 callNo, TapiCallingNameInfo* pNameInfo) {
  if (pNameInfo == nullptr) return OemTapiRefuseNullRecord();
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCallingNameInfoInd(ctx, pNameInfo) : FALSE;
}

BOOL OemTapiCallingNameInfoInd(INT32 callNo, TapiCallingNameInfo* pNameInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiCallingNameInfoInd:(callNo:%d)\n",
                 static_cast<int>(callNo));
  return __OemTapiSendCallingNameInfoInd(callNo, pNameInfo);
}

static BOOL __OemTapiSendConnectedNumberInd(INT32 callNo, TapiConnectedNumberInfo* pNumberInfo) {
  if (pNumberInfo == nullptr) return OemTapiRefuseNullRecord();
  _TapiCallContext* ctx = ContextOf(callNo);
  if (ctx == nullptr) return FALSE;
  TapiMakeConnectedNumberInd(ctx, pNumberInfo);
  return TRUE;
}

BOOL OemTapiConnectedNumberInd(INT32 callNo, TapiConnectedNumberInfo* pNumberInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiConnectedNumberInd:(callNo:%d)\n",
                 static_cast<int>(callNo));
  return __OemTapiSendConnectedNumberInd(callNo, pNumberInfo);
}

static BOOL __OemTapiSendCliSuppressionRejInd(INT32 callNo) {
  _TapiCallContext* ctx = ContextOf(callNo);
  return ctx != nullptr ? TapiMakeCliSuppressionRejInd(ctx) : FALSE;
}

BOOL OemTapiCliSuppressionRejInd(INT32 callNo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiCliSuppressionRejInd:(callNo:%d)\n",
                 static_cast<int>(callNo));
  return __OemTapiSendCliSuppressionRejInd(callNo);
}

static BOOL __OemTapiSendIncomInd(INT32 callNo, TapiIncomingCallInfo* pIncomInfo) {
  if (pIncomInfo == nullptr) return OemTapiRefuseNullRecord();
  UINT8 type;
  switch (pIncomInfo->callType) {
    case TAPI_CALL_TYPE_VOICE:
      type = TAPI_CONTEXT_TYPE_VOICE_CALL;
      break;
    case TAPI_CALL_TYPE_DATA:
      type = TAPI_CONTEXT_TYPE_DATA_CALL;
      break;
    case TAPI_CALL_TYPE_H324M:
      type = TAPI_CONTEXT_TYPE_VIDEO_CALL;
      break;
    default:
      return FALSE;
  }
  _TapiCallContext* ctx = TapiCreateContext(type);
  if (ctx == nullptr) return FALSE;
  ctx->callNo = ctx->hCall;
  UINT8 row = GetCallStateNoFromCallNo(callNo);
  if (row < MODEMNIMB_CALL_ROWS) callstateinfo[row].CallNo = ctx->callNo;
  return TapiMakeCallIncom(ctx, pIncomInfo);
}

BOOL OemTapiIncomInd(INT32 callNo, TapiIncomingCallInfo* pIncomInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiIncomInd:(callNo:%d)\n", static_cast<int>(callNo));
  return __OemTapiSendIncomInd(callNo, pIncomInfo);
}

static BOOL __OemTapiSendRecallInd(INT32 callNo, TapiCcbsInfo* pCcbsInfo) {
  _TapiCallContext* ctx = TapiCreateContext(TAPI_CONTEXT_TYPE_VOICE_CALL);
  if (ctx == nullptr) return FALSE;
  ctx->callNo = callNo;
  return TapiMakeCallRecallInd(ctx, pCcbsInfo);
}

BOOL OemTapiRecallInd(INT32 callNo, TapiCcbsInfo* pCcbsInfo) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiRecallInd:(callNo:%d)\n", static_cast<int>(callNo));
  return __OemTapiSendRecallInd(callNo, pCcbsInfo);
}

static BOOL __OemTapiSendSwapCnf(INT32 activatedCallNo, INT32 heldCallNo, INT8 cause) {
  _TapiCallContext* activated = ContextOf(activatedCallNo);
  _TapiCallContext* held = ContextOf(heldCallNo);
  if (activated == nullptr || held == nullptr) {
    SysDebugPrintf(OEMTAPI_DEBUG,
                   "__OemTapiSendSwapCnf: TapiCheckHoldCall() Failed!! "
                   "TAPIERR_INVALID_PARAMETER \n");
    return FALSE;
  }
  return TapiMakeSwapCall(activated, held, cause);
}

BOOL OemTapiSwapCnf(INT32 activatedCallNo, INT32 heldCallNo, INT8 cause) {
  SysDebugPrintf(OEMTAPI_DEBUG, "OemTapiSwapCnf:(active:%d,held:%d,cause:%d)\n",
                 static_cast<int>(activatedCallNo), static_cast<int>(heldCallNo), cause);
  return __OemTapiSendSwapCnf(activatedCallNo, heldCallNo, cause);
}
