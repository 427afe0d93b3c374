// Call events of the recording stand-in of the telephony service
// (TapiService.h): each records "Name(callNo,arguments)" with a copy of the
// record it was given and answers the result set for its name. The end or
// the error of a call gives its context back, unless the end was refused.
//
// Relies on the layer's trace (TapiRecInternal.h).
#include "TapiRecInternal.h"

using tapirec::CallNoOf;
using tapirec::Record;
using tapirec::Text;

namespace {

// Turns each call event into one trace entry and hands the result that Record answers back to the
// port. Events with plain arguments go through Plain or WithValue; those that carry a record
// format a few of its fields and pass its bytes on to be copied. The call number is read from the
// context at the moment of recording, so an event that gives the context back must record first.
// Apart from that release, no event changes the context it is given.
int CallNo(const _TapiCallContext* ctx) { return static_cast<int>(CallNoOf(ctx)); }

BOOL Plain(const char* name, _TapiCallContext* ctx) {
  return Record(name, nullptr, 0, "%d", CallNo(ctx));
}

// Causes, flags and the CUG index all widen to int here, so one format serves them.
// TapiMakeCallAlert for call 3 with audio on gives "TapiMakeCallAlert(3,1)".
BOOL WithValue(const char* name, _TapiCallContext* ctx, int value) {
  return Record(name, nullptr, 0, "%d,%d", CallNo(ctx), value);
}

}  // namespace

// The name is both defined and turned into a string, so the trace line and the key for
// TapiRecSetResult cannot drift from the function. The type must match the declaration in
// TapiService.h; another type would define an overload and leave the declared function without a
// body.
#define TAPI_REC_CAUSE_EVENT_(name, type) \
  BOOL name(_TapiCallContext* ctx, type value) { return WithValue(#name, ctx, value); }

TAPI_REC_CAUSE_EVENT_(TapiMakeCallConnecting, BOOL)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallAlert, BOOL)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallConnected, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallStartDTMF, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallStopDTMF, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeHoldCall, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeActivateCall, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeSetupConferenceCall, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeSplitConferenceCall, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeTransferCall, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeModifyCallType, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallForwardInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallActivateInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallHoldInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallTransferInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallSetupConferenceInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallBarringInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallWaitingInd, INT8)
TAPI_REC_CAUSE_EVENT_(TapiMakeCallCugInfoInd, UINT16)
TAPI_REC_CAUSE_EVENT_(TapiMakeRedirectCallCnf, BOOL)
#undef TAPI_REC_CAUSE_EVENT_

BOOL TapiMakeCallSsNotifyInd(_TapiCallContext* ctx, INT8 ssCode) {
  // Going through UINT8 first stops sign extension: a code of -1 prints as 0xFF, not 0xFFFFFFFF.
  return Record("TapiMakeCallSsNotifyInd", nullptr, 0, "%d,0x%02X", CallNo(ctx),
                static_cast<unsigned>(static_cast<UINT8>(ssCode)));
}

BOOL TapiMakeCallOrig(_TapiCallContext* ctx) { return Plain("TapiMakeCallOrig", ctx); }
BOOL TapiMakeCallCcbsPossibleInd(_TapiCallContext* ctx) {
  return Plain("TapiMakeCallCcbsPossibleInd", ctx);
}
BOOL TapiMakeCliSuppressionRejInd(_TapiCallContext* ctx) {
  return Plain("TapiMakeCliSuppressionRejInd", ctx);
}

BOOL TapiMakeCallEnd(_TapiCallContext* ctx, INT8 cause) {
  BOOL r = WithValue("TapiMakeCallEnd", ctx, cause);
  // A result of FALSE set for this name keeps the context in use, so look-ups still find it. After
  // TRUE the context is zeroed and the caller must not use it again.
  if (r) tapirec::Release(ctx);
  return r;
}

BOOL TapiMakeCallErrorInd(_TapiCallContext* ctx, INT8 error) {
  BOOL r = WithValue("TapiMakeCallErrorInd", ctx, error);
  // Follows the same rule as the end of a call, with its own result name.
  if (r) tapirec::Release(ctx);
  return r;
}

BOOL TapiMakeCallAocInfoInd(_TapiCallContext* ctx, TapiAocInfo* p) {
  // The fields are read for the line, so p must point to a record; NULL is not accepted here.
  return Record("TapiMakeCallAocInfoInd", p, sizeof *p, "%d,acm=%u,max=%u,ccm=%u", CallNo(ctx),
                static_cast<unsigned>(p->acm), static_cast<unsigned>(p->acmMax),
                static_cast<unsigned>(p->ccm));
}

BOOL TapiMakeCallActivateCcbsCnf(_TapiCallContext* ctx, BOOL bResult, TapiCcbsInfo* p) {
  // A NULL record is allowed: the size becomes 0 and the entry holds the line alone.
  return Record("TapiMakeCallActivateCcbsCnf", p, p != nullptr ? sizeof *p : 0, "%d,%d",
                CallNo(ctx), bResult);
}

BOOL TapiMakeCallUserInfoInd(_TapiCallContext* ctx, TapiUusInfo* p) {
  return Record("TapiMakeCallUserInfoInd", p, p != nullptr ? sizeof *p : 0, "%d", CallNo(ctx));
}

BOOL TapiMakeCallingNameInfoInd(_TapiCallContext* ctx, TapiCallingNameInfo* p) {
  // The string made by Text lives until the whole call expression ends, so its c_str() stays valid
  // while Record formats it.
  return Record("TapiMakeCallingNameInfoInd", p, sizeof *p, "%d,mode=%u,len=%u,%s", CallNo(ctx),
                static_cast<unsigned>(p->nameMode), static_cast<unsigned>(p->nameLength),
                Text(p->szNameData, sizeof p->szNameData).c_str());
}

void TapiMakeConnectedNumberInd(_TapiCallContext* ctx, TapiConnectedNumberInfo* p) {
  // The result is dropped because the function returns nothing, so an override for this name has
  // no effect.
  Record("TapiMakeConnectedNumberInd", p, sizeof *p, "%d,mode=%u,%s", CallNo(ctx),
         static_cast<unsigned>(p->nameMode), Text(p->szNumber, sizeof p->szNumber).c_str());
}

BOOL TapiMakeCallIncom(_TapiCallContext* ctx, TapiIncomingCallInfo* p) {
  return Record("TapiMakeCallIncom", p, sizeof *p, "%d,type=%u,num=%s,mode=%u,line=%u,fwd=%u",
                CallNo(ctx), static_cast<unsigned>(p->callType),
                Text(p->szCallingPtyNum, sizeof p->szCallingPtyNum).c_str(),
                static_cast<unsigned>(p->nameMode), static_cast<unsigned>(p->currentLine),
                static_cast<unsigned>(p->forwardIndType));
}

BOOL TapiMakeCallRecallInd(_TapiCallContext* ctx, TapiCcbsInfo* p) {
  return Record("TapiMakeCallRecallInd", p, p != nullptr ? sizeof *p : 0, "%d", CallNo(ctx));
}

BOOL TapiMakeSwapCall(_TapiCallContext* activatedCtx, _TapiCallContext* heldCtx, INT8 cause) {
  // The activated call comes first: activating call 2 while holding call 1 with cause 0 gives
  // "TapiMakeSwapCall(2,1,0)".
  return Record("TapiMakeSwapCall", nullptr, 0, "%d,%d,%d", CallNo(activatedCtx), CallNo(heldCtx),
                cause);
}
