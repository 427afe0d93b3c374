// The modem adaptation of the telephony adaptation: between the OEM
// telephony ports (src/OEM/OemTapi), which the demand-paged telephony
// service calls through its TapiFuncTable, and the baseband's client
// interface (CC_, SS_, MS_, SMS_, SIM_ ...).
//
// Downwards its request functions (ModemNimb...) turn the service's
// requests into baseband calls; upwards its message handlers
// (BdModemNimb..., rows of the OEM message task's table) turn the
// baseband's messages into the ports' indications and confirmations.
// Requests run on the caller's task, handlers on "VAZIZEZ". The baseband
// answers a request no earlier than one tick after it, and the handlers
// and requests never block between reading and writing the tables they
// share, so on the one processor a request and a handler do not interleave
// their updates.
//
// Families: calls (ModemNimbCc.cpp), supplementary services and USSD
// (ModemNimbSS.cpp), network registration and selection
// (ModemNimbNetwork.cpp), short messages and cell broadcast
// (ModemNimbNetText.cpp), AT hand-over (ModemNimbAT.cpp).
//
// Relies on the OEM message task, the baseband's client interface and the
// telephony service's records.
#pragma once

#include "OemMessageHandler.h"
#include "simmodem/CcApi.h"
#include "telsvc/TapiService.h"

// Debug code of the adaptation's lines: case mask 0x40, module MID_TAPI.
constexpr UINT32 MODEMNIMB_DEBUG = SYS_DEBUG_CODE(0x40, MID_TAPI);

// ---- Call table and call control ----------------------------------------------------------------

constexpr int MODEMNIMB_CALL_ROWS = 14;
constexpr INT32 CALLNO_FREE = 255;       // a free row
constexpr INT32 CALLNO_UNNUMBERED = -1;  // an incoming call the service has not numbered yet
constexpr UINT8 CALLINDEX_NONE = 255;
constexpr UINT8 CALLINDEX_PENDING = 30;  // an outgoing call the baseband has not indexed yet

enum ModemNimbCallState : UINT8 {
  CALLSTATE_IDLE = 0,
  CALLSTATE_BEGINNING = 1,
  CALLSTATE_CALLING = 4,
  CALLSTATE_ALERTING = 5,
  CALLSTATE_CONNECTED = 6,
  CALLSTATE_INCOMING = 7,
};

// Swap marks of RequestedSS.
constexpr UINT8 REQUESTEDSS_NONE = 0;
constexpr UINT8 REQUESTEDSS_HELD = 2;    // the call that was held
constexpr UINT8 REQUESTEDSS_ACTIVE = 3;  // the call that was active

struct CallStateInfo {
  INT32 CallNo;
  UINT8 CallIndex;
  UINT8 CallState;
  UINT8 RequestedSS;
  // The baseband has not indexed this outgoing call yet and it must end as
  // soon as it has (a set-up refused while a silent redial runs).
  UINT8 bEndOnBegin;
};

extern CallStateInfo callstateinfo[MODEMNIMB_CALL_ROWS];

// Row lookups, linear over the 14 rows, first match; 255 when none.
UINT8 FindCallStateNoFromCallIndex(UINT8 callIndex);
UINT8 GetCallStateNoFromCallNo(INT32 callNo);
UINT8 FindCallIndexFromCallNo(INT32 callNo);
UINT8 GetCallIdFromCallRequestedSS(UINT8 mark);

// Silent redial.
enum ModemNimbSilentRedialState : UINT8 {
  MODEMNIMB_SILENTREDIAL_IDLE = 0,
  MODEMNIMB_SILENTREDIAL_TOBE_TRIGGER = 1,
  MODEMNIMB_SILENTREDIAL_ACCEPTED = 2,
  MODEMNIMB_SILENTREDIAL_SETTING_UP = 3,
  MODEMNIMB_SILENTREDIAL_STOPPED = 4,
};
constexpr int MODEMNIMB_SILENTREDIAL_MAX = 5;               // redials of one call
constexpr UINT32 MODEMNIMB_SILENTREDIAL_BUDGET_MS = 30000;  // from the first set-up

struct ModemNimbSRComp {
  UINT8 count_SR;
  INT32 callIdSilentRedial;
  UINT32 holdTime;
  UINT8 bSRTriggered;
  UINT8 srState;
  UINT8 srCause;
};
extern ModemNimbSRComp gModemNimbSRComp;
extern UINT32 gSRCallStatus;
extern UINT32 callSetup_t1;
extern UINT32 callSetup_t2;
// 1: silent redial on (NV item 447, read at network start-up).
extern int silent_redial_state;

extern TapiCallingNameInfo theCallingNameInfo;
extern TapiAocInfo Oem_TapiAocInfo;
extern BOOL theForwardedCall;
extern BOOL theFirstCFInd;
extern Timer_t Oem_CcCallWaitNotifyTimerPtr;
extern UINT8 tone_call_index;
extern UINT8 tone_progress_indicator;

// Requests (called by the OEM telephony call port on the caller's task).
BOOL ModemNimbCcSetupCall(_TapiCallContext* ctx, TapiSetupCallInfo* info);
BOOL ModemNimbCcAnswerCall(INT32 callNo);
BOOL ModemNimbCcReleaseCall(INT32 callNo, INT8 releaseCause);
BOOL ModemNimbCcStartDTMF(INT32 callNo, const char* digits, UINT32 digitsSize, UINT16 duration);
BOOL ModemNimbCcStopDTMF(INT32 callNo, TapiDTMF* dtmf);
BOOL ModemNimbCcActivateCall(INT32 callNo);
BOOL ModemNimbCcHoldCall(INT32 callNo);
BOOL ModemNimbCcSwapCall(INT32 callNoA, INT32 callNoB);
BOOL ModemNimbCcSetupConferenceCall(INT32 callNo);
BOOL ModemNimbCcSplitConferenceCall(INT32 callNo);
BOOL ModemNimbCcTransferCall(INT32 callNo);
BOOL ModemNimbCcGetCallInfo(INT32 callNo, TapiCallInfo* info);
BOOL ModemNimbCcFlashCall(INT32 callNo);
BOOL ModemNimbCcModifyCallType(INT32 callNo);
BOOL ModemNimbCcRedirectCall(INT32 callNo);
BOOL ModemNimbCcActivateCCBS(INT32 callNo);
BOOL ModemNimbCcRespondRecall(INT32 callNo);
BOOL ModemNimbCcSendUserInfo(INT32 callNo);
// Clears the call table (and, with silent redial on, the redial state).
void OemTapiIntiCallState();
void OemTapiCallAOCInit();

// Cause conversions.
INT8 _OemTapiConvertCause_PlatformtoNIMB(Cause_t cause);
UINT8 __ModemNimbCcConvertNetworkCause(NetworkCause_t cause);

// Silent redial steps.
BOOL __ModemNimbStartSilentRedial(UINT8 row);
void __ModemNimbStopSilentRedial();
void __ModemNimbResetSRcomponent();
void __ModemNimbInitializeSilentRedial();

// Message handlers of calls.
BOOL BdModemNimbCallStatusInd(InterTaskMsg_t* msg);
BOOL BdModemNimbCallVoicecallPreconnectInd(InterTaskMsg_t* msg);
BOOL BdModemNimbCallVoicecallConnectedInd(InterTaskMsg_t* msg);
BOOL BdModemNimbCallVoicecallReleaseCnf(InterTaskMsg_t* msg);
BOOL BdModemNimbCallVoicecallReleaseInd(InterTaskMsg_t* msg);
BOOL BdModemNimbCallVoicecallActionRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbCallIncomingCallInd(InterTaskMsg_t* msg);
BOOL BdModemNimbCallVoicecallWaitingInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSsCallNotifcation(InterTaskMsg_t* msg);
BOOL BdModemNimbSsNotifyClosedUserGroup(InterTaskMsg_t* msg);
BOOL BdModemNimbSsNotifyExtendedCallTransfer(InterTaskMsg_t* msg);
BOOL BdModemNimbSsNotifyCallingNamePresent(InterTaskMsg_t* msg);
BOOL BdModemNimbCallAocStatusInd(InterTaskMsg_t* msg);
BOOL BdModemNimbCallCcmInd(InterTaskMsg_t* msg);
BOOL BdModemNimbSimAcmValueRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbSimMaxAcmRsp(InterTaskMsg_t* msg);
BOOL BdModemNimbCallConnectedLineIdInd(InterTaskMsg_t* msg);
BOOL BdModemNimbDtmfStatusInd(InterTaskMsg_t* msg);
