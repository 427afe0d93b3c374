// Call events of the stand-in of the telephony service (TapiService.h):
// each records "Name(callNo,arguments)" with a copy of the record it was
// given, answers the result set for its name and, when that is TRUE,
// follows the call's state in its context and delivers the event to the
// clients of the context's class (param1 the call's handle, param2 the
// event's value). The end or the error of a call is its last event and
// gives its context back, unless the end was refused.
//
// Relies on the service's trace and clients (TelSvcInternal.h).
#include <cstring>

#include "TelSvcInternal.h"

using telsvc::CallNoOf;
using telsvc::Record;
using telsvc::Text;

namespace {

// The incoming-call record of each call context, the one the incoming
// event points to (param2); kept by handle until the context is reused.
TapiIncomingCallInfo gIncoming[TAPI_CALL_CONTEXT_MAX];

int CallNo(const _TapiCallContext* ctx) { return static_cast<int>(CallNoOf(ctx)); }

// Raises the event of a call context that the service took, with its new
// state (TAPI_CALL_STATE_INVALID: the state stays).
void Raise(_TapiCallContext* ctx, TapiEventType type, ULONG value, TapiCallState state) {
  const UINT32 cls = telsvc::CallClassOf(ctx);
  if (cls == 0) return;
  if (state != TAPI_CALL_STATE_INVALID) ctx->callInfo.callState = state;
  TapiDeliverEvent(cls, type, static_cast<ULONG>(ctx->hCall), value);
}

BOOL Plain(const char* name, _TapiCallContext* ctx, TapiEventType type,
           TapiCallState state = TAPI_CALL_STATE_INVALID) {
  const BOOL r = Record(name, nullptr, 0, "%d", CallNo(ctx));
  if (r) Raise(ctx, type, 0, state);
  return r;
}

BOOL WithValue(const char* name, _TapiCallContext* ctx, int value, TapiEventType type,
               TapiCallState state = TAPI_CALL_STATE_INVALID) {
  const BOOL r = Record(name, nullptr, 0, "%d,%d", CallNo(ctx), value);
  if (r) Raise(ctx, type, static_cast<ULONG>(static_cast<UINT32>(value)), state);
  return r;
}

}  // namespace

#define TAPI_SVC_CAUSE_EVENT_(name, type, event)                  \
  BOOL name(_TapiCallContext* ctx, type value) {                  \
    return WithValue(#name, ctx, value, TAPI_EVENT_CALL_##event); \
  }

TAPI_SVC_CAUSE_EVENT_(TapiMakeCallStartDTMF, INT8, STARTDTMF)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallStopDTMF, INT8, STOPDTMF)
TAPI_SVC_CAUSE_EVENT_(TapiMakeHoldCall, INT8, HOLD)
TAPI_SVC_CAUSE_EVENT_(TapiMakeActivateCall, INT8, ACTIVATE)
TAPI_SVC_CAUSE_EVENT_(TapiMakeSetupConferenceCall, INT8, SETUPCONFERENCE)
TAPI_SVC_CAUSE_EVENT_(TapiMakeSplitConferenceCall, INT8, SPLITCONFERENCE)
TAPI_SVC_CAUSE_EVENT_(TapiMakeTransferCall, INT8, TRANSFER)
TAPI_SVC_CAUSE_EVENT_(TapiMakeModifyCallType, INT8, MODIFYCALLTYPE)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallForwardInd, INT8, FORWARD_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallActivateInd, INT8, ACTIVATE_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallHoldInd, INT8, HOLD_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallTransferInd, INT8, TRANSFER_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallSetupConferenceInd, INT8, SETUPCONFERENCE_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallBarringInd, INT8, BARRING_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallWaitingInd, INT8, WAITING_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeCallCugInfoInd, UINT16, CUGINFO_IND)
TAPI_SVC_CAUSE_EVENT_(TapiMakeRedirectCallCnf, BOOL, REDIRECT_CNF)
#undef TAPI_SVC_CAUSE_EVENT_

BOOL TapiMakeCallConnecting(_TapiCallContext* ctx, BOOL bAudioOn) {
  return WithValue("TapiMakeCallConnecting", ctx, bAudioOn, TAPI_EVENT_CALL_CONNECTING,
                   TAPI_CALL_STATE_CONNECTING);
}

BOOL TapiMakeCallAlert(_TapiCallContext* ctx, BOOL bAudioOn) {
  return WithValue("TapiMakeCallAlert", ctx, bAudioOn, TAPI_EVENT_CALL_ALERT,
                   TAPI_CALL_STATE_ALERT);
}

BOOL TapiMakeCallConnected(_TapiCallContext* ctx, INT8 cause) {
  return WithValue("TapiMakeCallConnected", ctx, cause, TAPI_EVENT_CALL_CONNECTED,
                   TAPI_CALL_STATE_CONV);
}

BOOL TapiMakeCallSsNotifyInd(_TapiCallContext* ctx, INT8 ssCode) {
  const BOOL r = Record("TapiMakeCallSsNotifyInd", nullptr, 0, "%d,0x%02X", CallNo(ctx),
                        static_cast<unsigned>(static_cast<UINT8>(ssCode)));
  if (r)
    Raise(ctx, TAPI_EVENT_CALL_SSNOTIFY_IND, static_cast<UINT8>(ssCode), TAPI_CALL_STATE_INVALID);
  return r;
}

BOOL TapiMakeCallOrig(_TapiCallContext* ctx) {
  return Plain("TapiMakeCallOrig", ctx, TAPI_EVENT_CALL_ORIG, TAPI_CALL_STATE_ORIG);
}
BOOL TapiMakeCallCcbsPossibleInd(_TapiCallContext* ctx) {
  return Plain("TapiMakeCallCcbsPossibleInd", ctx, TAPI_EVENT_CALL_CCBS_POSSIBLE_IND);
}
BOOL TapiMakeCliSuppressionRejInd(_TapiCallContext* ctx) {
  return Plain("TapiMakeCliSuppressionRejInd", ctx, TAPI_EVENT_CALL_CLI_SUPPRESSION_REJ_IND);
}

BOOL TapiMakeCallEnd(_TapiCallContext* ctx, INT8 cause) {
  BOOL r = WithValue("TapiMakeCallEnd", ctx, cause, TAPI_EVENT_CALL_END, TAPI_CALL_STATE_ENDED);
  if (r) telsvc::Release(ctx);
  return r;
}

BOOL TapiMakeCallErrorInd(_TapiCallContext* ctx, INT8 error) {
  BOOL r =
      WithValue("TapiMakeCallErrorInd", ctx, error, TAPI_EVENT_CALL_ERROR, TAPI_CALL_STATE_ENDED);
  if (r) telsvc::Release(ctx);
  return r;
}

BOOL TapiMakeCallAocInfoInd(_TapiCallContext* ctx, TapiAocInfo* p) {
  return Record("TapiMakeCallAocInfoInd", p, sizeof *p, "%d,acm=%u,max=%u,ccm=%u", CallNo(ctx),
                static_cast<unsigned>(p->acm), static_cast<unsigned>(p->acmMax),
                static_cast<unsigned>(p->ccm));
}

BOOL TapiMakeCallActivateCcbsCnf(_TapiCallContext* ctx, BOOL bResult, TapiCcbsInfo* p) {
  return Record("TapiMakeCallActivateCcbsCnf", p, p != nullptr ? sizeof *p : 0, "%d,%d",
                CallNo(ctx), bResult);
}

BOOL TapiMakeCallUserInfoInd(_TapiCallContext* ctx, TapiUusInfo* p) {
  return Record("TapiMakeCallUserInfoInd", p, p != nullptr ? sizeof *p : 0, "%d", CallNo(ctx));
}

BOOL TapiMakeCallingNameInfoInd(_TapiCallContext* ctx, TapiCallingNameInfo* p) {
  return Record("TapiMakeCallingNameInfoInd", p, sizeof *p, "%d,mode=%u,len=%u,%s", CallNo(ctx),
                static_cast<unsigned>(p->nameMode), static_cast<unsigned>(p->nameLength),
                Text(p->szNameData, sizeof p->szNameData).c_str());
}

void TapiMakeConnectedNumberInd(_TapiCallContext* ctx, TapiConnectedNumberInfo* p) {
  Record("TapiMakeConnectedNumberInd", p, sizeof *p, "%d,mode=%u,%s", CallNo(ctx),
         static_cast<unsigned>(p->nameMode), Text(p->szNumber, sizeof p->szNumber).c_str());
}

BOOL TapiMakeCallIncom(_TapiCallContext* ctx, TapiIncomingCallInfo* p) {
  const BOOL r =
      Record("TapiMakeCallIncom", p, sizeof *p, "%d,type=%u,num=%s,mode=%u,line=%u,fwd=%u",
             CallNo(ctx), static_cast<unsigned>(p->callType),
             Text(p->szCallingPtyNum, sizeof p->szCallingPtyNum).c_str(),
             static_cast<unsigned>(p->nameMode), static_cast<unsigned>(p->currentLine),
             static_cast<unsigned>(p->forwardIndType));
  if (r && ctx != nullptr && ctx->hCall >= 0 && ctx->hCall < TAPI_CALL_CONTEXT_MAX) {
    TapiIncomingCallInfo& kept = gIncoming[ctx->hCall];
    kept = *p;
    kept.szCallingPtyNum[sizeof kept.szCallingPtyNum - 1] = '\0';
    std::memcpy(ctx->szNumber, kept.szCallingPtyNum, sizeof ctx->szNumber);
    std::memcpy(ctx->callInfo.szNumber, kept.szCallingPtyNum, sizeof ctx->callInfo.szNumber);
    ctx->callInfo.callType = p->callType;
    ctx->callInfo.bOriginated = FALSE;
    Raise(ctx, TAPI_EVENT_CALL_INCOM, reinterpret_cast<ULONG>(&kept), TAPI_CALL_STATE_INCOM);
  }
  return r;
}

BOOL TapiMakeCallRecallInd(_TapiCallContext* ctx, TapiCcbsInfo* p) {
  return Record("TapiMakeCallRecallInd", p, p != nullptr ? sizeof *p : 0, "%d", CallNo(ctx));
}

BOOL TapiMakeSwapCall(_TapiCallContext* activatedCtx, _TapiCallContext* heldCtx, INT8 cause) {
  return Record("TapiMakeSwapCall", nullptr, 0, "%d,%d,%d", CallNo(activatedCtx), CallNo(heldCtx),
                cause);
}
