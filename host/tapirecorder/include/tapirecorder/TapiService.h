// The demand-paged telephony service as the telephony adaptation sees it:
// its table of port functions, its contexts and context look-ups, and the
// functions the OEM telephony ports call to hand it events and results
// (calls, supplementary services, network, network text, AT hand-over,
// configuration).
//
// On the phone the service is paged-in code; on this host it is the
// recording layer of host/tapirecorder (TapiRecorder.h), which keeps the
// contexts, stores messages, assembles broadcast pages, encodes coding
// schemes and records every call in order, until the telephony API itself
// is built.
//
// What the adaptation relies on (and nothing more):
// - A look-up that finds no context gives NULL.
// - A context handed to an event function belongs to the service from then
//   on; one that is not handed on goes back with TapiDestroyContext.
// - Records passed by pointer stay the caller's; the service copies what it
//   keeps.
// - Event functions return the service's result, which the ports pass on.
//
// Relies on the telephony API's records.
#pragma once

#include "EventMgr.h"
#include "tapirecorder/TapiFuncTable.h"

// ---- Port table and contexts ------------------------------------------------------------------
// The table the ports fill (OemTapiInitialize).
TapiFuncTable* TapiGetFuncTable();

// A new context of `type` (TapiContextType) with a valid hCall, or NULL when
// none is free. Call contexts (types 1 to 3) share TAPI_CALL_CONTEXT_MAX
// slots; their hCall is the slot index.
_TapiCallContext* TapiCreateContext(UINT8 type);
void TapiDestroyContext(_TapiCallContext* pContext);
_TapiCallContext* TapiFindCallContextByCallNo(INT32 callNo);
// The call context of a handle, NULL when that handle has none.
_TapiCallContext* TapiCheckAndGetCallContext(HCall hCall);

// ---- Clients ----------------------------------------------------------------------------------
// Applications and services register for the events of an event class
// (TapiEventClass). A client registered by event handler receives each
// event as one event record whose type is the event class; a callback
// client is called with the event in the task that raises it.
constexpr int TAPI_CLIENT_COUNT_MAX = 32;
struct TapiClientEvent {
  WM_EVENT_HEADER;
  TapiEvent tapiEvent;
};
static_assert(sizeof(TapiClientEvent) <= EM_EVENT_SIZE);
typedef void (*TapiClientCallback)(const TapiEvent* pEvent);

// With bByEventHandler the events go to the calling task's current event
// handler (FALSE when it has none), else to the callback (FALSE for NULL).
// Registering the same client twice keeps one registration; FALSE when the
// table is full.
BOOL TapiRegisterClient(UINT32 eventClass, TapiClientCallback callback, BOOL bByEventHandler);
// Ends the registration named as at registering; FALSE when there is none.
BOOL TapiUnregisterClient(UINT32 eventClass, TapiClientCallback callback, BOOL bByEventHandler);
// Hands an event to every client of its class; the number reached. The
// records that param1 or param2 point to stay the service's and live on
// after the call.
int TapiDeliverEvent(UINT32 eventClass, TapiEventType eventType, ULONG param1, ULONG param2);

// ---- Call events -------------------------------------------------------------------------------
// Each turns its arguments into the service's event for the context.
BOOL TapiMakeCallOrig(_TapiCallContext* ctx);
BOOL TapiMakeCallConnecting(_TapiCallContext* ctx, BOOL bAudioOn);
BOOL TapiMakeCallAlert(_TapiCallContext* ctx, BOOL bAudioOn);
BOOL TapiMakeCallConnected(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallEnd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallStartDTMF(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallStopDTMF(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeHoldCall(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeActivateCall(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeSetupConferenceCall(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeSplitConferenceCall(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeTransferCall(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeModifyCallType(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallForwardInd(_TapiCallContext* ctx, INT8 forwardIndType);
BOOL TapiMakeCallActivateInd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallHoldInd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallTransferInd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallSetupConferenceInd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallBarringInd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallWaitingInd(_TapiCallContext* ctx, INT8 cause);
BOOL TapiMakeCallCugInfoInd(_TapiCallContext* ctx, UINT16 cugIndex);
BOOL TapiMakeCallAocInfoInd(_TapiCallContext* ctx, TapiAocInfo* pAocInfo);
BOOL TapiMakeCallSsNotifyInd(_TapiCallContext* ctx, INT8 ssCode);
BOOL TapiMakeRedirectCallCnf(_TapiCallContext* ctx, BOOL bResult);
BOOL TapiMakeCallCcbsPossibleInd(_TapiCallContext* ctx);
BOOL TapiMakeCallActivateCcbsCnf(_TapiCallContext* ctx, BOOL bResult, TapiCcbsInfo* pCcbsInfo);
BOOL TapiMakeCallUserInfoInd(_TapiCallContext* ctx, TapiUusInfo* pUusInfo);
BOOL TapiMakeCallingNameInfoInd(_TapiCallContext* ctx, TapiCallingNameInfo* pNameInfo);
void TapiMakeConnectedNumberInd(_TapiCallContext* ctx, TapiConnectedNumberInfo* pNumberInfo);
BOOL TapiMakeCliSuppressionRejInd(_TapiCallContext* ctx);
BOOL TapiMakeCallErrorInd(_TapiCallContext* ctx, INT8 error);
BOOL TapiMakeCallIncom(_TapiCallContext* ctx, TapiIncomingCallInfo* pIncomInfo);
BOOL TapiMakeCallRecallInd(_TapiCallContext* ctx, TapiCcbsInfo* pCcbsInfo);
BOOL TapiMakeSwapCall(_TapiCallContext* activatedCtx, _TapiCallContext* heldCtx, INT8 cause);

// ---- Supplementary services --------------------------------------------------------------------
// The one shared SS record, its record arrays allocated.
TapiSSInfo* TapiGetSSInfo();
// Marks the next SS event as an indication.
void __TapiSetIndEventFlag();

// The SS events: each takes the shared record and the event number.
#define TAPI_SS_SERVICE_FUNCTION_LIST(X) \
  X(TapiCallBarringActivationCnf)        \
  X(TapiCallBarringChangePasswordCnf)    \
  X(TapiCallBarringDeactivationCnf)      \
  X(TapiCallBarringQueryStatusCnf)       \
  X(TapiCallForwardActivationCnf)        \
  X(TapiCallForwardDeactivationCnf)      \
  X(TapiCallForwardRegistrationCnf)      \
  X(TapiCallForwardDeregistrationCnf)    \
  X(TapiCallForwardQueryStatusCnf)       \
  X(TapiCallWaitingActivationCnf)        \
  X(TapiCallWaitingDeactivationCnf)      \
  X(TapiCallWaitingQueryStatusCnf)       \
  X(TapiIdentificationStatusInd)         \
  X(TapiCNAPInd)                         \
  X(TapiMCInterrogateInd)                \
  X(TapiMCRegInd)                        \
  X(TapiCCBSInd)                         \
  X(TapiUSSDCnf)                         \
  X(TapiUSSDInd)                         \
  X(TapiEmlppRegCnf)                     \
  X(TapiEmlppInterrogateCnf)             \
  X(TapiSSCommonErrorInd)                \
  X(TapiSSRejectInd)                     \
  X(TapiSSGetPasswordInd)                \
  X(TapiCallBarringActivationInd)        \
  X(TapiCallBarringChangePasswordInd)    \
  X(TapiCallBarringDeactivationInd)      \
  X(TapiCallBarringQueryStatusInd)       \
  X(TapiCallForwardActivationInd)        \
  X(TapiCallForwardDeactivationInd)      \
  X(TapiCallForwardRegistrationInd)      \
  X(TapiCallForwardDeregistrationInd)    \
  X(TapiCallForwardQueryStatusInd)       \
  X(TapiCallWaitingActivationInd)        \
  X(TapiCallWaitingDeactivationInd)      \
  X(TapiCallWaitingQueryStatusInd)

#define TAPI_SS_SERVICE_DECLARATION_(name) BOOL name(TapiSSInfo* pSSInfo, UINT32 eventType);
TAPI_SS_SERVICE_FUNCTION_LIST(TAPI_SS_SERVICE_DECLARATION_)
#undef TAPI_SS_SERVICE_DECLARATION_

// ---- Network ------------------------------------------------------------------------------------
BOOL TapiSelectNetworkCnf(TapiNetworkInfo* pNetworkInfo);
BOOL TapiSelectNetworkInd(TapiNetworkInfo* pNetworkInfo);
BOOL TapiSearchNetworkCnf(TapiNetworkList* pNetworkList);
BOOL TapiSearchNetworkInd(TapiNetworkList* pNetworkList);
BOOL TapiNetworkRadioInfoInd(TapiNetworkRadioInfo* pRadioInfo);
BOOL TapiNetworkCommonErrorInd(TapiNetworkCommonError error);
BOOL TapiNetworkCellInfoInd(TapiNetworkCellInfo* pCellInfo);
BOOL TapiNetworkHomeZoneInd(TapiNetworkHomeZoneInfo* pHomeZoneInfo);
BOOL TapiNetworkNITZInfoInd(TapiNetworkNITZInfo* pNitzInfo);
// The service's current network information (what the last selection
// reported) for the applications and services that ask; FALSE for NULL.
BOOL TapiGetNetworkInfo(TapiNetworkInfo* pNetworkInfo);
// Fills the service's offline mode; FALSE when it cannot.
BOOL TapiGetOfflineMode(TapiOfflineMode* pMode);
TapiNetworkContext* __TapiGetCurrentNetworkContext();
// The country and network codes of a network record (decimal, from its
// systemId). FALSE for a null argument, and while the record has no
// service (TAPI_SERVICE_LEVEL_NONE or NO).
BOOL TapiGetNetworkCode(const TapiNetworkInfo* pNetworkInfo, UINT16* pMcc, UINT16* pMnc);
// Raises a network event of the current network context.
BOOL TapiMakeAndSendNetworkEvent(TapiNetworkContext* pContext, UINT32 eventType);

// ---- Network text
// -------------------------------------------------------------------------------- Stores a
// received message; its handle, or -1.
HNetText TapiAddNetText(TapiNetTextMsgType msgType, TapiNetText* pNetText);
BOOL TapiNetTextIncom(_TapiCallContext* ctx);
BOOL TapiSetVoiceMsgInfo(_TapiCallContext* ctx);
BOOL TapiWriteNetText(TapiNetTextMsgType msgType);
void TapiNetTextPrintBinaryData(const UINT8* data, INT32 length);
BOOL TapiNetTextSendCallback(_TapiCallContext* ctx);
BOOL TapiNetTextMemoryStatusInd(_TapiCallContext* ctx);
BOOL TapiNetTextConnectDTCCnf(TapiNetTextDtcResult result);
// Collects a broadcast page: TRUE when its message is complete, with
// *pbDuplicate set when that message was complete before.
BOOL TapiCheckNetTextCBMessage(TapiNetTextCBPage* pPage, BOOL* pbDuplicate);
// Builds the complete message the last collected page belongs to.
BOOL TapiMakeNetTextCBMessage(TapiNetTextCBMsg* pMsg, BOOL bDuplicate);
HNetText TapiAddNetTextCB(TapiNetTextCBMsg* pMsg);
BOOL TapiNetTextCBIncom(_TapiCallContext* ctx);
BOOL TapiNetTextCBExtendedIncom(_TapiCallContext* ctx);
BOOL TapiNetTextDuplicateCBIncom(_TapiCallContext* ctx);
// The TP-DCS octet (3GPP TS 23.038) of a coding scheme.
BOOL TapiEncodeNetTextDCS(UINT8* pOctet, const TapiNetTextCodingScheme* pDcs);
// Whether the SIM and the phone message stores are full.
BOOL SmsSvcUtilIsInboxMessageFull(BOOL* pbSimFull, BOOL* pbPhoneFull);

// ---- Short messages of clients ------------------------------------------------------------------
// A message of the store by its handle, when it is of msgType; FALSE for
// none (the record is then untouched) or a NULL record.
BOOL TapiGetNetTextInfo(TapiNetTextMsgType msgType, HNetText hNetText, TapiNetText* pNetText);
// Queues one short message for sending and gives it a handle; the end of
// the send is reported later to the clients of the message's class with
// TAPI_EVENT_NETTEXT_SENTSTATUS (param2 0 for success).
BOOL TapiSendNetText(TapiNetText* pNetText, HNetText* phNetText);
// The user's short-message settings.
BOOL TapiGetCallbackNumber(TapiNetTextAddressInfo* pAddress);
BOOL TapiGetServiceCenterAddress(TapiNetTextAddressInfo* pAddress);
UINT8 TapiGetPriority();
BOOL TapiGetReplyPath();
BOOL TapiGetNetTextStatusReport();
BOOL TapiGetDataCodingScheme(TapiNetTextCodingScheme* pDcs);
TapiNetTextBearer TapiNetTextGetPreferredBearer();

// ---- AT hand-over -------------------------------------------------------------------------------
BOOL TapiATPbQueryStatusInd(TapiATPbQueryStatusInfo* pInfo);
BOOL TapiATPbWriteInd(TapiATPbWriteInfo* pInfo);
BOOL TapiATPbReadInd(TapiATPbReadInfo* pInfo);
BOOL TapiATPbReqRecordInd(TapiATPbReqRecordInfo* pInfo);
BOOL TapiATPbFindInd(TapiATPbFindInfo* pInfo);
BOOL TapiATMSISDNReqInd();
BOOL TapiATGenerateSmsInd(TapiATSmsInfo* pInfo);
// Sets the network mode (band choice) of the radio.
BOOL TapiSetNetworkMode(INT32 mode);

// ---- Configuration ------------------------------------------------------------------------------
struct TapiConfigState {
  INT32 AOMode;
  INT32 secondaryPDPC;
  INT32 ciphering;
};
TapiConfigState* TapiGetCurrentConfigState();
// Sets configuration item 64 (always-on mode), 66 (secondary PDP context)
// or 67 (ciphering) to `value`; FALSE for another item.
BOOL TapiConfigSetQuery(INT32 item, INT32 arg, INT32 value);
