// The demand-paged telephony service as the telephony adaptation and the
// applications see it: its table of port functions, its contexts and
// context look-ups, the functions the OEM telephony ports call to hand it
// events and results (calls, supplementary services, network, network
// text, AT hand-over, configuration), the clients it delivers its events
// to, and the applications' requests (calls, network state, stored
// messages).
//
// On the phone the service is paged-in code; on this host it is the
// stand-in of host/platform/telsvc (TelSvc.h).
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
#include "telsvc/TapiFuncTable.h"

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

// ---- Calls of applications ------------------------------------------------------------------
// A call the application asks for: a voice-call context and the set-up
// request through the port table (TAPI_CALL_TYPE_VOICE, or
// TAPI_CALL_TYPE_E911 for an emergency call). The call's handle, which its
// events carry; -1 for an empty or over-long number, another call type, no
// free context or a set-up the port ended at once. A set-up the port
// refuses after taking it is reported as the call's error event.
HCall TapiSetupCall(const char* szNumber, TapiCallType callType, TapiIdentityMode identity);
// Answers an incoming call (FALSE for a handle without one).
BOOL TapiAnswerCall(HCall hCall);
// Ends a call of any state (a rejected incoming call too); its end comes
// as the call's end event. FALSE for a handle without a call, or one
// already ending.
BOOL TapiReleaseCall(HCall hCall);
// What the service knows of a live call: its state, type, number and, once
// the port reported it, the cause; FALSE for a handle without a call.
BOOL TapiGetCallInfo(HCall hCall, TapiCallInfo* pInfo);

// ---- Call events -------------------------------------------------------------------------------
// Each turns its arguments into the service's event for the context and
// delivers it to the clients of the context's class (TAPI_CALL_VOICE for
// voice and emergency calls, TAPI_CALL_DATA, TAPI_CALL_VIDEO): param1 is
// the call's handle, param2 the event's value (the cause, the in-band audio
// flag, the forwarding kind; 0 for the others). The incoming call
// (TAPI_EVENT_CALL_INCOM) carries in param2 the address of the service's
// copy of the incoming-call record, valid while the call lives. An end or
// an error is the call's last event: its context goes back to the service.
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
// A selection confirmation or indication becomes the current network
// context's registration state and reaches the clients of TAPI_NETWORK
// (param1: the address of that record); a signal report becomes the
// current radio report and reaches them as TAPI_EVENT_NETWORK_RADIOINFO_IND
// (param1: the address of the service's copy).
// The service's current network information (what the last selection
// reported) for the applications and services that ask; FALSE for NULL.
BOOL TapiGetNetworkInfo(TapiNetworkInfo* pNetworkInfo);
// The last signal report (rxLevel 0 before the first); FALSE for NULL.
BOOL TapiGetRadioInfo(TapiNetworkRadioInfo* pRadioInfo);
// Fills the service's offline mode; FALSE when it cannot.
BOOL TapiGetOfflineMode(TapiOfflineMode* pMode);
TapiNetworkContext* __TapiGetCurrentNetworkContext();
// The country and network codes of a network record (decimal, from its
// systemId). FALSE for a null argument, and while the record has no
// service (TAPI_SERVICE_LEVEL_NONE or NO).
BOOL TapiGetNetworkCode(const TapiNetworkInfo* pNetworkInfo, UINT16* pMcc, UINT16* pMnc);
// Raises a network event of the current network context.
BOOL TapiMakeAndSendNetworkEvent(TapiNetworkContext* pContext, UINT32 eventType);

// ---- Network text -------------------------------------------------------------------------------
// Stores a received message; its handle, or -1 when the store holds
// TAPI_NETTEXT_STORE_MAX messages.
constexpr int TAPI_NETTEXT_STORE_MAX = 64;
HNetText TapiAddNetText(TapiNetTextMsgType msgType, TapiNetText* pNetText);
// Delivers a stored message to the clients of its class (received and SIM
// messages and status reports to TAPI_NETTEXT_SMS, WDP to TAPI_NETTEXT_WDP,
// location messages to TAPI_NETTEXT_LBS) as TAPI_EVENT_NETTEXT_INCOM:
// param1 its handle, param2 its msgType.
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
// A stored message with the other parts of its concatenated message (the
// concatenation element of TS 23.040, 8- or 16-bit reference) from the same
// originator: the parts stored (in part order, each part's text as the
// message record holds it: unpacked 7-bit characters, 8-bit octets or
// UCS-2 octets) and how many the message has (1 for a message of one
// part). FALSE for a handle without a message.
constexpr int TAPI_NETTEXT_PARTS_MAX = 8;  // parts of one message put together
struct TapiNetTextWhole {
  TapiNetTextAddressInfo origAddress;
  TapiTime_t tmTime;   // of the first part stored
  UINT8 alphabetType;  // TapiNetTextAlphabetType of the parts
  UINT8 totalParts;    // parts the message has
  UINT8 storedParts;   // parts stored, at most TAPI_NETTEXT_PARTS_MAX
  UINT8 msgStatus;     // TAPI_NETTEXT_STATUS_UNREAD while a part is unread, else READ
  HNetText hFirst;     // handle of the first part stored
  HNetText hParts[TAPI_NETTEXT_PARTS_MAX];  // handles of the parts stored, in part order
  UINT16 length;                            // octets of data
  UINT8 data[TAPI_NETTEXT_PARTS_MAX * TAPI_NETTEXT_DATA_SIZE];
};
BOOL TapiGetNetTextWhole(HNetText hNetText, TapiNetTextWhole* pWhole);
// The handles of the stored messages of the received-message class (the
// parts of a concatenated message each), oldest first: how many there are,
// at most `max` of them written to pHandles.
INT32 TapiGetNetTextHandles(HNetText* pHandles, INT32 max);
// Sets a stored message's status (TapiNetTextStatusType); once read, the
// clients of received messages hear TAPI_EVENT_NETTEXT_READ (param1 the
// handle). FALSE for a handle without a message.
BOOL TapiSetNetTextStatus(HNetText hNetText, UINT8 msgStatus);
// Takes a stored message out of the store (its SIM record, if any, was
// freed on the card by the one who asks): the port hears that the record
// is free, or that the phone has room again, and the clients of received
// messages hear TAPI_EVENT_NETTEXT_DELETE (param1 the handle). FALSE for a
// handle without a message.
BOOL TapiDeleteNetText(HNetText hNetText);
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
