// Call control of the modem adaptation (ModemNimb.h): the call table that
// ties the platform's call numbers to the baseband's call indices, the
// call requests, the handlers of the baseband's call messages, the release
// cause conversion, the call-related supplementary-service notifications,
// advice of charge, DTMF and the silent redial of voice calls dropped by a
// radio-link failure.
//
// Rows are found by call index for the baseband's messages and by call
// number for the service's requests; a message for an index without a row
// is logged and ignored, a request for a number without a row sends
// nothing. Every baseband payload is checked against its message's length
// before it is read; numbers and names are bounded by their fields.
//
// Relies on the baseband's call-control calls, the OEM telephony call port
// (OemTapiCall.h), the OEM message task (client id, PostMsgToOem) and the
// kit's timers.
#include <cstring>

#include "ModemNimb.h"
#include "OemTapiCall.h"
#include "simmodem/AtApi.h"
#include "simmodem/SimApi.h"

// Drives voice calls through a table that pairs each call number with a baseband call index. A
// request finds its row by number and calls the baseband; a later message finds the row by index
// and reports the outcome through the OemTapi calls. An outgoing call waits under
// CALLINDEX_PENDING until its beginning status brings the index, an incoming one under
// CALLNO_UNNUMBERED until it is numbered. Beside the table runs the redial state: the first set-up
// is saved, the status handler follows its phase, and the release handler either dials it again or
// reports the end. Small flags carry a caller's name, a forwarding mark and swap marks from one
// message to the next.
#define MODEMNIMB_FREE_ROW_ \
  { CALLNO_FREE, CALLINDEX_NONE, 0, 0, 0 }
// A free row is recognised by its CallNo alone, so the table must start with CALLNO_FREE in each
// row; zeroed memory would look like fourteen calls numbered 0.
CallStateInfo callstateinfo[MODEMNIMB_CALL_ROWS] = {
    MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_,
    MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_,
    MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_,
    MODEMNIMB_FREE_ROW_, MODEMNIMB_FREE_ROW_};
#undef MODEMNIMB_FREE_ROW_
// callIdSilentRedial starts as CALLNO_FREE, meaning that no call is a candidate for a redial; the
// other fields start at zero, which is the idle state.
ModemNimbSRComp gModemNimbSRComp = {0, CALLNO_FREE, 0, 0, 0, 0};
// Follows the set-up phase while silent redial is on: beginning, calling, or disconnected during
// one of these. Alerting or connection puts it back to UNKNOWN_ST, and a release then starts no
// redial.
UINT32 gSRCallStatus = UNKNOWN_ST;
// Timer value of the first set-up; 0 also means that no set-up is saved, which makes the next
// ModemNimbCcSetupCall save its arguments.
UINT32 callSetup_t1 = 0;
UINT32 callSetup_t2 = 0;
// Holds a caller's name that can arrive before its call. A nameLength other than 0 means that the
// name still waits for the next incoming or waiting call.
TapiCallingNameInfo theCallingNameInfo;
TapiAocInfo Oem_TapiAocInfo;
// Set when the network announces a forwarded call, possibly before that call has a row; the next
// incoming call consumes it, and a release request or indication drops it.
BOOL theForwardedCall = FALSE;
// Once set, further unconditional-forwarding notices are not reported, until a release request or
// release indication clears it.
BOOL theFirstCFInd = FALSE;
// Doubles as the suppression flag for call-waiting notices: while it is not NULL, a further notice
// is dropped.
Timer_t Oem_CcCallWaitNotifyTimerPtr = nullptr;
UINT8 tone_call_index = 0;
UINT8 tone_progress_indicator = 0;

namespace {

// Copies of the first set-up's arguments, because the caller's own structures cannot be relied on
// to exist when a redial needs them. __ModemNimbResetSRcomponent wipes both.
_TapiCallContext gpCallContext;
TapiSetupCallInfo gpSetupCallInfo;

constexpr Ticks_t kCallWaitSuppressTicks = 2000;
// Lies outside the table, so ClearRow ignores it and a failed lookup can be passed on without a
// check. It must never be used as a subscript.
constexpr UINT8 kNoRow = 255;
constexpr INT8 kSetupError = 1;  // the call-error code of a refused set-up

// bEndOnBegin: how a call ended before the baseband indexed it goes on.
constexpr UINT8 END_ON_BEGIN_SILENT = 1;  // the service was told already: forget the call
constexpr UINT8 END_ON_BEGIN_REPORT = 2;  // the release will tell the service
constexpr UINT8 END_ON_BEGIN_ENDING = 3;  // ended once named: only its release is reported

bool SilentRedialOn() { return silent_redial_state == 1; }

// Ignores an index outside the table, kNoRow included. It also wipes the swap mark and
// bEndOnBegin, so the next call in this row inherits nothing.
void ClearRow(UINT8 row) {
  if (row >= MODEMNIMB_CALL_ROWS) return;
  callstateinfo[row] = CallStateInfo{CALLNO_FREE, CALLINDEX_NONE, 0, 0, 0};
}

// Does not reserve the row: it stays free until the caller writes a CallNo, so a second call
// before that returns the same row.
UINT8 FreeRow() {
  for (UINT8 i = 0; i < MODEMNIMB_CALL_ROWS; ++i)
    if (callstateinfo[i].CallNo == CALLNO_FREE) return i;
  return kNoRow;
}

// The payload of `msg` as a T, or NULL (logged) when the message is shorter.
template <class T>
const T* Payload(const InterTaskMsg_t* msg, const char* handler) {
  // A longer payload is accepted, since only the first sizeof(T) bytes are read. The handlers
  // still return TRUE on NULL, so a short message is consumed without effect.
  if (msg->dataBuf == nullptr || msg->dataLength < sizeof(T)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "%s: payload of %u bytes is too short\n", handler,
                   static_cast<unsigned>(msg->dataLength));
    return nullptr;
  }
  // The result points into the message's own buffer, so it must not be kept after the handler
  // returns.
  return static_cast<const T*>(msg->dataBuf);
}

// The row of a baseband call index, or kNoRow (logged).
UINT8 RowOfIndex(UINT8 callIndex, const char* handler) {
  UINT8 row = FindCallStateNoFromCallIndex(callIndex);
  if (row == kNoRow)
    SysDebugPrintf(MODEMNIMB_DEBUG, "%s: no call for index %u\n", handler,
                   static_cast<unsigned>(callIndex));
  return row;
}

// The row of a baseband call index whose progress the service is told:
// kNoRow (logged) when there is none or the call is being ended.
UINT8 ProgressRow(UINT8 callIndex, const char* handler) {
  UINT8 row = RowOfIndex(callIndex, handler);
  // The row of a call being ended must stay in the table so that its release can be matched, but
  // alerting or connected news about it would revive a call that the user has already given up.
  if (row != kNoRow && callstateinfo[row].bEndOnBegin == END_ON_BEGIN_ENDING) return kNoRow;
  return row;
}

// Tells whether the network supplies the tones itself. endToEndCounts widens the test by
// MNCC_END_TO_END_PLMN: the pre-connect handler passes true, the alerting status passes false.
bool InBand(ProgressInd_t p, bool endToEndCounts) {
  return p == MNCC_NO_END_TO_END_PLMN || p == MNCC_DEST_NON_PLMN || p == MNCC_INBAND_AVAIL ||
         (endToEndCounts && p == MNCC_END_TO_END_PLMN);
}

// Release cause of the baseband -> TapiCause.
struct CauseRow {
  Cause_t from;
  UINT8 to;
};
// Searched from the top by _OemTapiConvertCause_PlatformtoNIMB. Several causes may share one
// result: both "no user responding" and "alerting, no answer" become TAPI_CAUSE_NOANSWER, so the
// conversion cannot be reversed.
constexpr CauseRow kCauses[] = {
    {MNCAUSE_UNASSIGNED_NUMBER, TAPI_CAUSE_WRONGNUM},
    {MNCAUSE_OPERATOR_BARRING, TAPI_CAUSE_BARR_BYOPERATOR},
    {MNCAUSE_NORMAL_CALL_CLEARING, TAPI_CAUSE_SUCCESS},
    {MNCAUSE_VOID_CAUSE, TAPI_CAUSE_SUCCESS},
    {MNCAUSE_REESTABLISHMENT_SUCCESSFUL, TAPI_CAUSE_SUCCESS},
    {MNCAUSE_USER_BUSY, TAPI_CAUSE_BUSY},
    {MNCAUSE_NO_USER_RESPONDING, TAPI_CAUSE_NOANSWER},
    {MNCAUSE_ALERTING_NO_ANSWER, TAPI_CAUSE_NOANSWER},
    {MNCAUSE_CALL_REJECTED, TAPI_CAUSE_REJECT},
    {MNCAUSE_NUMBER_CHANGED, TAPI_CAUSE_NUMBERCHANGED},
    {MNCAUSE_DEST_OUT_OF_ORDER, TAPI_CAUSE_OUTOFORDER},
    {MNCAUSE_INVALID_NUMBER_FORMAT, TAPI_CAUSE_INVALNUM},
    {MNCAUSE_NORMAL_UNSPECIFIED, TAPI_CAUSE_NORMAL},
    {MNCAUSE_NO_CIRCUIT_AVAILABLE, TAPI_CAUSE_NO_CIRCUIT_AVAIL},
    {MNCAUSE_NETWORK_OUT_OF_ORDER, TAPI_CAUSE_NWFAILURE},
    {MNCAUSE_TEMPORARY_FAILURE, TAPI_CAUSE_TEMPFAILURE},
    {MNCAUSE_SWITCHING_CONGESTION, TAPI_CAUSE_CONGESTION},
    {MNCAUSE_ACCESS_INFO_DISCARDED, TAPI_CAUSE_ACCESSDISCARD},
    {MNCAUSE_REQ_CIRCUIT_NOT_AVAILABLE, TAPI_CAUSE_CKTUNAVAIL},
    {MNCAUSE_RESOURCES_UNAVAILABLE, TAPI_CAUSE_RESOURCEUNAVAIL},
    {MNCAUSE_QOS_UNAVAILABLE, TAPI_CAUSE_QOSUNAVAIL},
    {MNCAUSE_FACILITY_NOT_SUBSCRIBED, TAPI_CAUSE_FACILITY_NOTSUBSCRIBED},
    {MNCAUSE_INCOMING_BARRED_IN_CUG, TAPI_CAUSE_INCOMINGCUGCALLS_BARRED},
    {MNCAUSE_BEARER_CAP_NOT_ALLOWED, TAPI_CAUSE_BEARERMODE_UNAUTH},
    {MNCAUSE_BEARER_CAP_NOT_AVAILABLE, TAPI_CAUSE_BEARERMODE_UNAVAIL},
    {MNCAUSE_SERVICE_NOT_AVAILABLE, TAPI_CAUSE_SERVICE_NOT_AVAIL},
    {MNCAUSE_BEARER_SVC_NOT_IMPLEMENTED, TAPI_CAUSE_BEARERMODE_NOTIMPL},
    {MNCAUSE_ACM_GE_ACMMAX, TAPI_CAUSE_ACM_GEG_ACMMAX},
    {MNCAUSE_FACILITY_NOT_IMPLEMENTED, TAPI_CAUSE_FACILITY_NOTIMPL},
    {MNCAUSE_SERVICE_NOT_IMPLEMENTED, TAPI_CAUSE_SERVICE_NOTIMPL},
    {MNCAUSE_INVALID_TRANSACTION_ID, TAPI_CAUSE_SSErrInvalidTi},
    {MNCAUSE_USER_NOT_IN_CUG, TAPI_CAUSE_NONCUGMEMBER},
    {MNCAUSE_INCOMPATIBLE_DESTINATION, TAPI_CAUSE_DESTIN_INCOMPAT},
    {MNCAUSE_PROTOCOL_ERROR, TAPI_CAUSE_PROTOCOL_ERROR},
    {MNCAUSE_RADIO_LINK_FAILURE_APPEARED, TAPI_CAUSE_RADIO_LINK_FAILURE},
};

// NetworkCause_t 8..32 -> TapiSSOperationCause of the call actions.
constexpr UINT8 kActionCauses[] = {
    SS_OPERATION_TIMEREXPIRE,                          // 8 timeout
    SS_OPERATION_UNKNOWNSUBSCRIBER,                    // 9
    SS_OPERATION_ILLEGALSUBSCRIBER,                    // 10
    SS_OPERATION_BEARERSERVICENOTPROVISIONED,          // 11
    SS_OPERATION_TELESERVICENOTPROVISIONED,            // 12
    SS_OPERATION_ILLEGALEQUIPMENT,                     // 13
    SS_OPERATION_CALLBARRED,                           // 14
    SS_OPERATION_ILLEGALSSOPERATION,                   // 15
    SS_OPERATION_ERRORSTATUS,                          // 16
    SS_OPERATION_NOTAVAILABLE,                         // 17
    SS_OPERATION_SUBSCRIPTIONVIOLATION,                // 18
    SS_OPERATION_INCOMPATIBILITY,                      // 19
    SS_OPERATION_FACILITYNOTSUPPORTED,                 // 20
    SS_OPERATION_ABSENTSUBSCRIBER,                     // 21
    SS_OPERATION_SYSTEMFAILURE,                        // 22
    SS_OPERATION_DATAMISSING,                          // 23
    SS_OPERATION_UNEXPECTEDDATAVALUE,                  // 24
    SS_OPERATION_PWREGISTRATIONFAILURE,                // 25
    SS_OPERATION_NEGATIVEPWCHECK,                      // 26
    SS_OPERATION_NUMBEROFPWATTEMPTSVIOLATION,          // 27
    SS_OPERATION_UNKNOWNALPHABET,                      // 28
    SS_OPERATION_USSDBUSY,                             // 29
    SS_OPERATION_MAXNUMBEROFMPTYPARTICIPANTSEXCEEDED,  // 30
    SS_OPERATION_RESOURCESNOTAVAILABLE,                // 31
    SS_OPERATION_REJECTEDBYNETWORK,                    // 32 rejected
};

// Call notifications of the network -> what the service is told.
enum class Notify : UINT8 { None, SsCode, Forward, CallWaiting, Activate, Hold, Conference };
// Pairs a network notification with the kind of report it needs. value is read for the SsCode and
// Forward kinds; the other rows carry 0 there.
struct NotifyRow {
  CallNotifySS_t from;
  Notify kind;
  UINT8 value;  // SS code or forwarding indication
};
// A notification without a row here is dropped before the call is even looked up, so a new one
// needs a row, and a new kind also needs a case in BdModemNimbSsCallNotifcation.
constexpr NotifyRow kNotifications[] = {
    {CALLNOTIFYSS_CF_ACTIVE, Notify::SsCode, TAPI_SSCODE_ALL_FORWARDING},
    {CALLNOTIFYSS_CFU_ACTIVE, Notify::SsCode, TAPI_SSCODE_CFU},
    {CALLNOTIFYSS_CFC_ACTIVE, Notify::SsCode, TAPI_SSCODE_ALL_COND_FORWARDING},
    {CALLNOTIFYSS_CFB_ACTIVE, Notify::SsCode, TAPI_SSCODE_CFB},
    {CALLNOTIFYSS_CFNRY_ACTIVE, Notify::SsCode, TAPI_SSCODE_CFNRY},
    {CALLNOTIFYSS_CFNRC_ACTIVE, Notify::SsCode, TAPI_SSCODE_CFNRC},
    {CALLNOTIFYSS_OUTCALL_FORWARDED, Notify::Forward, TAPI_OUTGOING_FWDED},
    {CALLNOTIFYSS_INCALL_FORWARDED, Notify::Forward, TAPI_INCOMMING_FWDED},
    {CALLNOTIFYSS_FORWARDED_CALL, Notify::Forward, TAPI_INCOMMING_IS_FWDED_CALL},
    {CALLNOTIFYSS_CALL_WAITING, Notify::CallWaiting, 0},
    {CALLNOTIFYSS_CALLRETRIEVED, Notify::Activate, 0},
    {CALLNOTIFYSS_CALLONHOLD, Notify::Hold, 0},
    {CALLNOTIFYSS_MPTYIND, Notify::Conference, 0},
    {CALLNOTIFYSS_CLIRSUPREJ, Notify::SsCode, TAPI_SSCODE_CLIR},
    {CALLNOTIFYSS_BAC, Notify::SsCode, TAPI_SSCODE_ALL_CALL_RESTRICTION},
    {CALLNOTIFYSS_OUTCALL_BARRED, Notify::SsCode, TAPI_SSCODE_BARRING_OF_OUTGOING},
    {CALLNOTIFYSS_BAOC, Notify::SsCode, TAPI_SSCODE_BAOC},
    {CALLNOTIFYSS_BOIC, Notify::SsCode, TAPI_SSCODE_BOIC},
    {CALLNOTIFYSS_BOIC_EX_HC, Notify::SsCode, TAPI_SSCODE_BOIC_EXHC},
    {CALLNOTIFYSS_INCALL_BARRED, Notify::SsCode, TAPI_SSCODE_BARRING_OF_INCOMING},
    {CALLNOTIFYSS_BAIC, Notify::SsCode, TAPI_SSCODE_BAIC},
    {CALLNOTIFYSS_BAIC_ROAM, Notify::SsCode, TAPI_SSCODE_BICROAM},
};

void CallWaitTimerExpired(UInt32 /*id*/) {
  // Runs in interrupt context; destroying the timer from its own routine is
  // allowed. The suppression ends with it.
  Timer_t t = Oem_CcCallWaitNotifyTimerPtr;
  // The pointer is cleared along with the timer, since a stale non-NULL value would suppress
  // call-waiting notices for good.
  Oem_CcCallWaitNotifyTimerPtr = nullptr;
  if (t != nullptr) OSTIMER_DestroyDebug(t, __FILE__, __LINE__);
}

// Ends the suppression early when a call is released, so that a notice for the next call is not
// swallowed by the previous call's timer. Without a timer it does nothing.
void DestroyCallWaitTimer() {
  Timer_t t = Oem_CcCallWaitNotifyTimerPtr;
  Oem_CcCallWaitNotifyTimerPtr = nullptr;
  if (t != nullptr) OSTIMER_DestroyDebug(t, __FILE__, __LINE__);
}

// Ends the redialled call at the baseband and forgets it: once the service
// is told that the call ended, a redial left running would connect a call
// nobody can see or end. A redial the baseband has not indexed yet is ended
// as soon as it has.
void EndRedialCall() {
  // CALLNO_FREE is also the number stored in each free row, so without this test the lookup below
  // would return a free row as if it were the redial.
  if (gModemNimbSRComp.callIdSilentRedial == CALLNO_FREE) return;
  UINT8 row = GetCallStateNoFromCallNo(gModemNimbSRComp.callIdSilentRedial);
  if (row == kNoRow) return;
  UINT8 index = callstateinfo[row].CallIndex;
  // CALLINDEX_PENDING is a placeholder and not an index the baseband gave out, so CC_EndCall
  // cannot be used yet. The mark makes the beginning status end the call.
  if (index == CALLINDEX_PENDING) {
    callstateinfo[row].bEndOnBegin = END_ON_BEGIN_SILENT;
    return;
  }
  if (index != CALLINDEX_NONE) CC_EndCall(index);
  // Clearing the row now means that the later release message finds no row and is not reported a
  // second time.
  ClearRow(row);
}

// Handles an incoming (waiting == false) or waiting call.
BOOL IncomingOrWaiting(InterTaskMsg_t* msg, bool waiting, const char* handler) {
  const CallReceiveMsg_t* m = Payload<CallReceiveMsg_t>(msg, handler);
  if (m == nullptr) return TRUE;
  // A running redial gives way to an incoming call. A waiting call does not stop it, since there
  // the baseband does hold another call.
  if (!waiting && SilentRedialOn() && gModemNimbSRComp.bSRTriggered) __ModemNimbStopSilentRedial();
  // A row still unnumbered belongs to an earlier incoming call that the
  // service did not take; the placeholder must name only this call's row,
  // or the port would number the earlier one.
  for (UINT8 i = 0; i < MODEMNIMB_CALL_ROWS; ++i)
    if (callstateinfo[i].CallNo == CALLNO_UNNUMBERED) ClearRow(i);
  // Taken after the clean-up above, which may just have freed a row in a table that was full.
  UINT8 row = FreeRow();
  if (row == kNoRow) {
    // Every row tracks a call: the phone cannot take one more.
    SysDebugPrintf(MODEMNIMB_DEBUG, "%s: call table full, index %u refused\n", handler,
                   static_cast<unsigned>(m->callIndex));
    CC_EndCall(m->callIndex);
    return TRUE;
  }
  callstateinfo[row].CallNo = CALLNO_UNNUMBERED;
  callstateinfo[row].CallIndex = m->callIndex;
  // A waiting call gets its state before the port is called, an incoming one only after
  // OemTapiIncomInd has returned.
  if (waiting) callstateinfo[row].CallState = CALLSTATE_INCOMING;

  TapiIncomingCallInfo info;
  // Clearing first also supplies the terminating zero of the number, which is copied below without
  // one, and a zero forwardIndType for calls that were not forwarded.
  std::memset(&info, 0, sizeof info);
  // The call type is asked from the baseband by index and not taken from the message.
  switch (CC_GetCallType(m->callIndex)) {
    case MTVOICE_CALL:
      info.callType = TAPI_CALL_TYPE_VOICE;
      break;
    case MTDATA_CALL:
    case MTFAX_CALL:
      info.callType = TAPI_CALL_TYPE_DATA;
      break;
    case MTVIDEO_CALL:
      // Video calls are refused. The row goes at once, so that it cannot be
      // taken for the next incoming call's placeholder.
      ClearRow(row);
      CC_EndCall(m->callIndex);
      return TRUE;
    default:
      info.callType = TAPI_CALL_TYPE_UNKNOWN;
  }
  // 0 allows the number to be shown, 1 restricts it, 3 gives the mixed mode, and other values, 2
  // among them, count as unavailable. The number is copied in the first case only, so a restricted
  // one does not reach the service.
  switch (m->callingInfo.present) {
    case 0:
      info.nameMode = TAPI_CALL_NAME_AVAIL;
      break;
    case 1:
      info.nameMode = TAPI_CALL_NAME_RESTRICTED;
      break;
    case 3:
      info.nameMode = TAPI_CALL_NAME_AVAIL_RESTRICTED;
      break;
    default:
      info.nameMode = TAPI_CALL_NAME_UNAVAIL;
  }
  if (info.nameMode == TAPI_CALL_NAME_AVAIL) {
    size_t at = 0;
    // Type of number 1 is the international format, whose digits come without a prefix: with ton
    // 1, "49123" is stored as "+49123".
    if (m->callingInfo.ton == 1) info.szCallingPtyNum[at++] = '+';
    size_t n = strnlen(m->callingInfo.num, sizeof m->callingInfo.num);
    // Leaves room for the terminating zero and for a '+' already written: in a field of 21 bytes,
    // at most 20 digits fit without the '+' and 19 with it.
    if (n > sizeof info.szCallingPtyNum - 1 - at) n = sizeof info.szCallingPtyNum - 1 - at;
    std::memcpy(info.szCallingPtyNum + at, m->callingInfo.num, n);
  }
  info.currentLine = m->auxiliarySpeech ? 1 : 0;
  // Picks up a name that came ahead of the call. Setting its length to 0 marks it as used, so the
  // next caller is not shown under this name.
  if (theCallingNameInfo.nameLength != 0) {
    info.callingName = theCallingNameInfo;
    theCallingNameInfo.nameLength = 0;
  }
  info.priorityLevel = 0;
  info.alertingPattern = TAPI_CALL_NO_ALERTING_PATTERN;
  if (!waiting && theForwardedCall) info.forwardIndType = TAPI_INCOMMING_IS_FWDED_CALL;

  // The port gets the placeholder and not a real number, and finds the call's row by it; the row
  // must therefore be complete enough to be found before this call.
  OemTapiIncomInd(CALLNO_UNNUMBERED, &info);
  if (!waiting) {
    callstateinfo[row].CallState = CALLSTATE_INCOMING;
    if (theForwardedCall) {
      // Cleared before the report, so that one announcement marks one call.
      theForwardedCall = FALSE;
      // CallNo is read from the row again, because the port may have numbered the call during
      // OemTapiIncomInd; the placeholder would then no longer name it.
      OemTapiCallForwardInd(callstateinfo[row].CallNo, TAPI_INCOMMING_IS_FWDED_CALL);
    }
  }
  return TRUE;
}

// Common end of a call for both release messages. It first decides whether the call is redialled
// in silence; only if it is not does the service hear of the end and the row go free.
BOOL Release(InterTaskMsg_t* msg, bool indication, const char* handler) {
  const VoiceCallReleaseMsg_t* m = Payload<VoiceCallReleaseMsg_t>(msg, handler);
  if (m == nullptr) return TRUE;
  // Converted into a local variable because resetting the redial state below wipes srCause, while
  // the report at the end still needs the cause.
  INT8 cause = _OemTapiConvertCause_PlatformtoNIMB(m->exitCause);
  UINT8 row = RowOfIndex(m->callIndex, handler);
  if (row == kNoRow) return TRUE;
  CallStateInfo& r = callstateinfo[row];
  // The order of the tests matters. A call past its set-up and a call other than the candidate are
  // sorted out first, then a redial that was stopped or a call with a swap under way; only what
  // remains may be dialled again.
  if (SilentRedialOn()) {
    ModemNimbSRComp& sr = gModemNimbSRComp;
    // UNKNOWN_ST stands for a call that has alerted or connected. Such a call is not redialled
    // even after a radio-link failure, since the other side may already have noticed it.
    if (gSRCallStatus == UNKNOWN_ST) {
      __ModemNimbResetSRcomponent();
    } else if (r.CallIndex != CALLINDEX_NONE && r.CallNo != sr.callIdSilentRedial) {
      // Another call than the candidate: no redial, nothing reset.
    } else if (sr.srState == MODEMNIMB_SILENTREDIAL_STOPPED || r.RequestedSS != REQUESTEDSS_NONE) {
      __ModemNimbResetSRcomponent();
    } else if (sr.srState == MODEMNIMB_SILENTREDIAL_TOBE_TRIGGER) {
      if (__ModemNimbStartSilentRedial(row)) return TRUE;
      __ModemNimbResetSRcomponent();
    } else if (gSRCallStatus == CC_CALL_BEGINNING || gSRCallStatus == CC_CALL_CALLING ||
               gSRCallStatus == CC_CALL_DISCONNECT) {
      // Of all release causes just the radio-link failure leads to a redial; busy or rejected
      // calls, for example, are reported at once.
      bool qualifies = m->exitCause == MNCAUSE_RADIO_LINK_FAILURE_APPEARED;
      // The 2000 ms are added to the elapsed time when __ModemNimbStartSilentRedial checks its
      // budget; they do not delay anything here.
      sr.holdTime = qualifies ? 2000 : 0;
      sr.srCause = static_cast<UINT8>(cause);
      if (qualifies) {
        sr.srState = MODEMNIMB_SILENTREDIAL_TOBE_TRIGGER;
        // On TRUE the row has already been cleared and may hold the redial by now, so neither r
        // nor row may be used again. The service hears nothing of this release.
        if (__ModemNimbStartSilentRedial(row)) return TRUE;
      }
      __ModemNimbResetSRcomponent();
    } else {
      __ModemNimbResetSRcomponent();
    }
  }
  // Must come before ClearRow: r refers to the table itself, and after clearing its CallNo would
  // read 255.
  OemTapiCallEndInd(r.CallNo, cause);
  ClearRow(row);
  // Forwarding marks, the call-waiting suppression and the tone data are dropped for a release
  // indication; a release confirmation leaves them as they are.
  if (indication) {
    theForwardedCall = FALSE;
    theFirstCFInd = FALSE;
    DestroyCallWaitTimer();
    tone_call_index = 0;
    tone_progress_indicator = 0;
  }
  return TRUE;
}

}  // namespace

// ---- Lookups ------------------------------------------------------------------------------------

UINT8 FindCallStateNoFromCallIndex(UINT8 callIndex) {
  // An outgoing call without an index is found by passing CALLINDEX_PENDING, which is how the
  // beginning status finds the row to fill in.
  for (UINT8 i = 0; i < MODEMNIMB_CALL_ROWS; ++i)
    if (callstateinfo[i].CallIndex == callIndex) return i;
  return kNoRow;
}

UINT8 GetCallStateNoFromCallNo(INT32 callNo) {
  for (UINT8 i = 0; i < MODEMNIMB_CALL_ROWS; ++i)
    if (callstateinfo[i].CallNo == callNo) return i;
  return kNoRow;
}

// Returns CALLINDEX_NONE for an unknown number, but CALLINDEX_PENDING for a call still waiting for
// its index.
UINT8 FindCallIndexFromCallNo(INT32 callNo) {
  UINT8 row = GetCallStateNoFromCallNo(callNo);
  return row == kNoRow ? CALLINDEX_NONE : callstateinfo[row].CallIndex;
}

// Reading a mark also removes it, so a second call with the same mark does not return that call
// again. The result is a baseband index and not a row.
UINT8 GetCallIdFromCallRequestedSS(UINT8 mark) {
  for (UINT8 i = 0; i < MODEMNIMB_CALL_ROWS; ++i) {
    if (callstateinfo[i].RequestedSS != mark) continue;
    callstateinfo[i].RequestedSS = REQUESTEDSS_NONE;
    return callstateinfo[i].CallIndex;
  }
  return CALLINDEX_NONE;
}

// Forgets calls without ending them at the baseband and without telling the service.
void OemTapiIntiCallState() {
  for (UINT8 i = 0; i < MODEMNIMB_CALL_ROWS; ++i) ClearRow(i);
  if (SilentRedialOn()) __ModemNimbInitializeSilentRedial();
}

void OemTapiCallAOCInit() { std::memset(&Oem_TapiAocInfo, 0, sizeof Oem_TapiAocInfo); }

// ---- Cause conversions --------------------------------------------------------------------------

INT8 _OemTapiConvertCause_PlatformtoNIMB(Cause_t cause) {
  // A cause without a row in kCauses becomes TAPI_CAUSE_UNKNOWN. The result is narrowed to INT8,
  // the type in which the OemTapi calls carry a cause.
  for (const CauseRow& c : kCauses)
    if (c.from == cause) return static_cast<INT8>(c.to);
  return static_cast<INT8>(TAPI_CAUSE_UNKNOWN);
}

UINT8 __ModemNimbCcConvertNetworkCause(NetworkCause_t cause) {
  if (cause == GSMCAUSE_SUCCESS) return SS_OPERATION_SUCCESS;
  // The table has no entry below the timeout cause, so the position is the cause less
  // GSMCAUSE_ERROR_TIMEOUT: cause 14 gives 14 - 8 = 6, the call-barred entry. The range test keeps
  // the subscript within its 25 entries, so the table's order and length must follow the enum.
  if (cause >= GSMCAUSE_ERROR_TIMEOUT && cause <= GSMCAUSE_ERROR_REJECTED)
    return kActionCauses[cause - GSMCAUSE_ERROR_TIMEOUT];
  return SS_OPERATION_UNKNOWNERROR;
}

// ---- Silent redial ------------------------------------------------------------------------------

void __ModemNimbInitializeSilentRedial() {
  ModemNimbSRComp& sr = gModemNimbSRComp;
  sr.count_SR = 0;
  sr.callIdSilentRedial = CALLNO_FREE;
  sr.holdTime = 0;
  sr.bSRTriggered = 0;
  sr.srState = MODEMNIMB_SILENTREDIAL_IDLE;
  sr.srCause = 0;
}

// Full reset for when the candidate call has connected, ended or been given up. With callSetup_t1
// back at 0, the next set-up is saved as a new candidate with a fresh budget.
void __ModemNimbResetSRcomponent() {
  std::memset(&gpCallContext, 0, sizeof gpCallContext);
  std::memset(&gpSetupCallInfo, 0, sizeof gpSetupCallInfo);
  callSetup_t1 = 0;
  callSetup_t2 = 0;
  __ModemNimbInitializeSilentRedial();
}

// Dials the saved call again in place of the one in row. FALSE means that a limit was reached and
// nothing was started: the row is untouched and the caller must report the end itself.
BOOL __ModemNimbStartSilentRedial(UINT8 row) {
  ModemNimbSRComp& sr = gModemNimbSRComp;
  callSetup_t2 = TIMER_GetValue();
  // The shift drops the remainder, so time counts in whole steps of 1024 ticks. With a holdTime of
  // 2000, 20480 ticks give 20 * 1000 + 2000 = 22000 ms and pass, while 28672 ticks give 28000 +
  // 2000 = 30000 ms and are refused. The unsigned subtraction stays right when the timer wraps
  // once.
  UINT32 elapsed = ((callSetup_t2 - callSetup_t1) >> 10) * 1000 + sr.holdTime;
  if (elapsed >= MODEMNIMB_SILENTREDIAL_BUDGET_MS || sr.count_SR >= MODEMNIMB_SILENTREDIAL_MAX) {
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "__ModemNimbStartSilentRedial: refused (elapsed %u ms, %u redials)\n",
                   static_cast<unsigned>(elapsed), static_cast<unsigned>(sr.count_SR));
    return FALSE;
  }
  callSetup_t2 = 0;
  // Counted before dialling, so an attempt that fails counts too. The test above lets counts 0 to
  // 4 through, which makes five redials.
  ++sr.count_SR;
  // From here on the status handler hides the beginning and calling steps, which the service has
  // already seen for the first attempt.
  sr.bSRTriggered = 1;
  sr.srState = MODEMNIMB_SILENTREDIAL_SETTING_UP;
  // The old row must go before dialling: the redial keeps the same call number, and two rows with
  // one number would make the lookups find the wrong one.
  ClearRow(row);
  SysDebugPrintf(MODEMNIMB_DEBUG, "__ModemNimbStartSilentRedial: redial %u of call %d\n",
                 static_cast<unsigned>(sr.count_SR), static_cast<int>(gpCallContext.callNo));
  // callSetup_t1 is still set, so this call does not save its arguments again and the budget keeps
  // counting from the first attempt.
  if (ModemNimbCcSetupCall(&gpCallContext, &gpSetupCallInfo)) {
    sr.srState = MODEMNIMB_SILENTREDIAL_ACCEPTED;
    sr.srCause = 0;
  } else {
    sr.srState = MODEMNIMB_SILENTREDIAL_IDLE;
    OemTapiCallEndInd(gpCallContext.callNo, static_cast<INT8>(sr.srCause));
    __ModemNimbResetSRcomponent();
  }
  // TRUE tells the release handler that this release is dealt with and that the row is no longer
  // its own.
  return TRUE;
}

void __ModemNimbStopSilentRedial() {
  ModemNimbSRComp& sr = gModemNimbSRComp;
  // An incoming call (not a waiting one) means that the baseband holds no
  // other call: the redial's row only has to go.
  ClearRow(GetCallStateNoFromCallNo(sr.callIdSilentRedial));
  // Fetched before the reset below, which sets srCause to 0.
  INT8 cause = static_cast<INT8>(sr.srCause);
  if (sr.callIdSilentRedial == CALLNO_FREE)
    OemTapiCallErrorInd(gpCallContext.callNo, cause);
  else
    OemTapiCallEndInd(sr.callIdSilentRedial, cause);
  __ModemNimbResetSRcomponent();
  // Has to follow the reset, which would put the state back to idle.
  sr.srState = MODEMNIMB_SILENTREDIAL_STOPPED;
}

// ---- Requests -----------------------------------------------------------------------------------

BOOL ModemNimbCcSetupCall(_TapiCallContext* ctx, TapiSetupCallInfo* info) {
  if (!REQUIRE(ctx != NULL && info != NULL)) return FALSE;
  // Saves the first set-up only. While callSetup_t1 is set, later set-ups, the redials among them,
  // leave the saved call as it is. The copy is taken before ctx->callNo is filled in below.
  if (SilentRedialOn() && callSetup_t1 == 0) {
    gpCallContext = *ctx;
    gpSetupCallInfo = *info;
    callSetup_t1 = TIMER_GetValue();
  }
  switch (info->callType) {
    case TAPI_CALL_TYPE_VOICE:
    case TAPI_CALL_TYPE_E911:
      break;
    // Nothing is dialled for a data call, and it takes no row in the table.
    case TAPI_CALL_TYPE_DATA:
      return TRUE;
    default:
      // The service must hear of the refusal under the call's own number.
      ctx->callNo = ctx->hCall;
      OemTapiCallErrorInd(ctx->callNo, kSetupError);
      return TRUE;
  }
  char dialString[CC_NUMBER_SIZE + 1];
  size_t n = strnlen(info->szNumber, sizeof info->szNumber);
  // A number longer than CC_NUMBER_SIZE is cut and not refused; the extra byte of dialString holds
  // its zero.
  if (n > CC_NUMBER_SIZE) n = CC_NUMBER_SIZE;
  std::memcpy(dialString, info->szNumber, n);
  dialString[n] = 0;
  INT32 callNo = ctx->callNo = ctx->hCall;

  DialStrParse_t parsed;
  // Strings that the parser does not take for a voice call are refused here. The service is told
  // of the set-up first and of the error second, so that the error meets a call it knows.
  if (AT_DialStrParse(dialString, &parsed) != RESULT_OK || parsed.kind != DIALSTR_VOICE_CALL) {
    OemTapiSetupCallInd(callNo);
    OemTapiCallErrorInd(callNo, kSetupError);
    return TRUE;
  }

  VoiceCallParam_t params;
  // Fields that are not assigned below reach the baseband as zero.
  std::memset(&params, 0, sizeof params);
  // Showing the own number suppresses the restriction and hiding it invokes it; any other mode
  // leaves the choice to the network's default.
  params.clir = info->identityMode == TAPI_IDENTITY_SHOW   ? CLIRMODE_SUPPRESSED
                : info->identityMode == TAPI_IDENTITY_HIDE ? CLIRMODE_INVOKED
                                                           : CLIRMODE_DEFAULT;
  params.cug_info.cug_index = 0xFFFF;
  params.auxiliarySpeech = info->currentLine != 0;
  params.isEmergency = info->callType == TAPI_CALL_TYPE_E911;
  params.isFdnChkSkipped = TRUE;

  UINT8 row = FreeRow();
  if (row != kNoRow) {
    // The row is filled before the baseband is called and holds CALLINDEX_PENDING until the
    // beginning status replaces it with the real index.
    callstateinfo[row].CallNo = callNo;
    callstateinfo[row].CallIndex = CALLINDEX_PENDING;
  }
  Result_t r =
      CC_MakeVoiceCall(vaziZez_client_id, reinterpret_cast<const UInt8*>(dialString), params);
  if (r != CC_MAKE_CALL_SUCCESS) {
    // Reported while the row still exists. ClearRow takes row unchecked, since it ignores kNoRow.
    OemTapiCallErrorInd(callNo, kSetupError);
    ClearRow(row);
    return TRUE;
  }
  ModemNimbSRComp& sr = gModemNimbSRComp;
  // Comparing the numbers lets the redial itself through, because it dials under the number it
  // already had. Only a set-up under a different number enters this branch.
  if (SilentRedialOn() && sr.bSRTriggered && sr.callIdSilentRedial != CALLNO_FREE &&
      sr.callIdSilentRedial != callNo) {
    // Another call while a redial runs ends the new call. The baseband has
    // not indexed it yet, so it is ended as soon as it has.
    if (row != kNoRow) callstateinfo[row].bEndOnBegin = END_ON_BEGIN_SILENT;
    // The baseband call goes first and the report to the service follows; callIdSilentRedial is
    // still needed for both, so nothing is reset here.
    EndRedialCall();
    sr.srState = MODEMNIMB_SILENTREDIAL_STOPPED;
    OemTapiCallEndInd(sr.callIdSilentRedial, static_cast<INT8>(sr.srCause));
    return FALSE;
  }
  return TRUE;
}

// Sends nothing for an unknown number. When the baseband refuses, the service gets an error and
// the row is freed; otherwise the connected indication reports the outcome.
BOOL ModemNimbCcAnswerCall(INT32 callNo) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return TRUE;
  if (CC_AcceptVoiceCall(vaziZez_client_id, index) == CC_ACCEPT_CALL_FAIL) {
    OemTapiCallErrorInd(callNo, kSetupError);
    ClearRow(GetCallStateNoFromCallNo(callNo));
  }
  return TRUE;
}

// Success here means only that the end was requested. The row stays until the release message
// arrives, because that message is matched by index and then reports the end.
BOOL ModemNimbCcReleaseCall(INT32 callNo, INT8 /*releaseCause*/) {
  UINT8 row = GetCallStateNoFromCallNo(callNo);
  UINT8 index = row != kNoRow ? callstateinfo[row].CallIndex : CALLINDEX_NONE;
  if (index == CALLINDEX_NONE) {
    OemTapiCallErrorInd(callNo, kSetupError);
    return TRUE;
  }
  // Set before the call is ended, so that the release this causes is not mistaken for a dropped
  // call and dialled again.
  if (SilentRedialOn()) gModemNimbSRComp.srState = MODEMNIMB_SILENTREDIAL_STOPPED;
  if (index == CALLINDEX_PENDING) {
    // The baseband has not named the call yet: it is ended as soon as it
    // has, and its release then tells the service.
    callstateinfo[row].bEndOnBegin = END_ON_BEGIN_REPORT;
  } else if (CC_EndCall(index) != CC_END_CALL_SUCCESS) {
    OemTapiCallErrorInd(callNo, kSetupError);
    ClearRow(row);
  }
  // What was noted about forwarding belongs to the call that ends; left set, it would mark a later
  // incoming call as forwarded.
  theForwardedCall = FALSE;
  theFirstCFInd = FALSE;
  return TRUE;
}

// Confirms a refusal at once, since no answer message follows it. An accepted request is confirmed
// later by BdModemNimbCallVoicecallActionRsp. The activate and transfer requests work in the same
// way.
BOOL ModemNimbCcHoldCall(INT32 callNo) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return TRUE;
  if (CC_HoldCall(index) == CC_HOLD_CALL_FAIL) OemTapiHoldCnf(callNo, TAPI_CAUSE_FACILITY_NOTIMPL);
  return TRUE;
}

BOOL ModemNimbCcActivateCall(INT32 callNo) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return TRUE;
  if (CC_RetrieveCall(index) == CC_RESUME_CALL_FAIL)
    OemTapiActivateCnf(callNo, TAPI_CAUSE_FACILITY_NOTIMPL);
  return TRUE;
}

// callNoA is the active call and callNoB the held one. The marks are what lets the answer name
// both calls, as its message carries a single index.
BOOL ModemNimbCcSwapCall(INT32 callNoA, INT32 callNoB) {
  UINT8 rowA = GetCallStateNoFromCallNo(callNoA);
  UINT8 rowB = GetCallStateNoFromCallNo(callNoB);
  if (rowA == kNoRow || rowB == kNoRow) return FALSE;
  // Both marks are set before the request goes out, so that they are in place whenever its answer
  // is handled.
  callstateinfo[rowA].RequestedSS = REQUESTEDSS_ACTIVE;
  callstateinfo[rowB].RequestedSS = REQUESTEDSS_HELD;
  if (CC_SwapCall(callstateinfo[rowB].CallIndex) == CC_SWAP_CALL_FAIL) {
    // No answer will come to clear the marks; stale marks would pair the
    // next swap's answer with these calls.
    callstateinfo[rowA].RequestedSS = REQUESTEDSS_NONE;
    callstateinfo[rowB].RequestedSS = REQUESTEDSS_NONE;
    return FALSE;
  }
  return TRUE;
}

// Unlike a hold, a refusal is reported twice: through the confirmation and through FALSE to the
// caller. Splitting a conference does the same.
BOOL ModemNimbCcSetupConferenceCall(INT32 callNo) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return FALSE;
  if (CC_JoinCall(index) == CC_JOIN_CALL_FAIL) {
    OemTapiSetupConferenceCnf(callNo, TAPI_CAUSE_FACILITY_NOTIMPL);
    return FALSE;
  }
  return TRUE;
}

BOOL ModemNimbCcSplitConferenceCall(INT32 callNo) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return FALSE;
  if (CC_SplitCall(index) == CC_SPLIT_CALL_FAIL) {
    OemTapiSplitConferenceCnf(callNo, TAPI_CAUSE_FACILITY_NOTIMPL);
    return FALSE;
  }
  return TRUE;
}

BOOL ModemNimbCcTransferCall(INT32 callNo) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return TRUE;
  if (CC_TransferCall(index) == CC_TRANS_CALL_FAIL)
    OemTapiTransferCnf(callNo, TAPI_CAUSE_FACILITY_NOTIMPL);
  return TRUE;
}

BOOL ModemNimbCcStartDTMF(INT32 callNo, const char* digits, UINT32 digitsSize, UINT16 duration) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE || digits == nullptr) return FALSE;
  // digitsSize bounds the search for the terminating zero, so the digits need not be terminated
  // when they fill their buffer.
  size_t n = strnlen(digits, digitsSize);
  if (n > TAPI_DTMF_DIGITS_SIZE - 1) n = TAPI_DTMF_DIGITS_SIZE - 1;
  // The whole string is checked before a single tone is sent: "12x" sends nothing, not the tones 1
  // and 2. Lower-case letters are refused. An empty string passes and sends nothing.
  for (size_t i = 0; i < n; ++i) {
    char c = digits[i];
    bool ok = (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
    if (!ok) return FALSE;
  }
  for (size_t i = 0; i < n; ++i) {
    ApiDtmf_t d;
    std::memset(&d, 0, sizeof d);
    d.callIndex = index;
    // Numbers the tones of one string from 0; each tone goes out as a request of its own with the
    // same duration.
    d.dtmfIndex = static_cast<UInt8>(i);
    d.dtmfTone = digits[i];
    d.duration = duration;
    CcApi_SendDtmf(vaziZez_client_id, &d);
  }
  return TRUE;
}

BOOL ModemNimbCcStopDTMF(INT32 callNo, TapiDTMF* dtmf) {
  UINT8 index = FindCallIndexFromCallNo(callNo);
  if (index == CALLINDEX_NONE) return FALSE;
  ApiDtmf_t d;
  std::memset(&d, 0, sizeof d);
  d.callIndex = index;
  // Without a TapiDTMF the duration is sent as 0; the tone and its index stay 0 in either case.
  d.duration = dtmf != nullptr ? dtmf->duration : 0;
  CcApi_StopDtmf(vaziZez_client_id, &d);
  return TRUE;
}

BOOL ModemNimbCcGetCallInfo(INT32 /*callNo*/, TapiCallInfo* /*info*/) { return TRUE; }
BOOL ModemNimbCcFlashCall(INT32 /*callNo*/) { return TRUE; }
BOOL ModemNimbCcModifyCallType(INT32 /*callNo*/) { return TRUE; }
BOOL ModemNimbCcRedirectCall(INT32 /*callNo*/) { return TRUE; }
BOOL ModemNimbCcActivateCCBS(INT32 /*callNo*/) { return TRUE; }
BOOL ModemNimbCcRespondRecall(INT32 /*callNo*/) { return TRUE; }
BOOL ModemNimbCcSendUserInfo(INT32 /*callNo*/) { return TRUE; }

// ---- Handlers -----------------------------------------------------------------------------------

BOOL BdModemNimbCallStatusInd(InterTaskMsg_t* msg) {
  const CallStatusMsg_t* m = Payload<CallStatusMsg_t>(msg, "BdModemNimbCallStatusInd");
  if (m == nullptr) return TRUE;
  SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbCallStatusInd: index %u type %u status %u\n",
                 static_cast<unsigned>(m->callIndex), static_cast<unsigned>(m->callType),
                 static_cast<unsigned>(m->callstatus));
  ModemNimbSRComp& sr = gModemNimbSRComp;
  // Once the call alerts or connects it stops being a candidate, and the reset lets the next
  // set-up be saved. A disconnect is kept as its own phase instead, so that the release that
  // follows can still lead to a redial.
  if (SilentRedialOn() &&
      (gSRCallStatus == CC_CALL_BEGINNING || gSRCallStatus == CC_CALL_CALLING)) {
    if (m->callstatus == CC_CALL_CONNECTED || m->callstatus == CC_CALL_ALERTING) {
      gSRCallStatus = UNKNOWN_ST;
      __ModemNimbResetSRcomponent();
    } else if (m->callstatus == CC_CALL_DISCONNECT) {
      gSRCallStatus = CC_CALL_DISCONNECT;
    }
  }
  switch (m->callstatus) {
    case CC_CALL_BEGINNING: {
      // An incoming voice call gets its row from the incoming-call handler. Without this exit its
      // index could be written into the row of an outgoing call that is still pending.
      if (m->callType == MTVOICE_CALL) break;
      UINT8 row = FindCallStateNoFromCallIndex(CALLINDEX_PENDING);
      if (row == kNoRow) break;
      CallStateInfo& r = callstateinfo[row];
      // From here on the row is found by the baseband's messages; until now only requests could
      // reach it, by number.
      r.CallIndex = m->callIndex;
      r.CallState = CALLSTATE_BEGINNING;
      if (r.bEndOnBegin != 0) {
        // Ended before the baseband named it: end it now that it has an index.
        UINT8 how = r.bEndOnBegin;
        r.bEndOnBegin = 0;
        // Three outcomes: a silent end forgets the row at once, so its release is ignored; a
        // reported end that the baseband refuses gives the service an error and frees the row; a
        // reported end that is accepted keeps the row for its release.
        if (CC_EndCall(m->callIndex) != CC_END_CALL_SUCCESS || how == END_ON_BEGIN_SILENT) {
          if (how == END_ON_BEGIN_REPORT) OemTapiCallErrorInd(r.CallNo, kSetupError);
          ClearRow(row);
        } else {
          // Keeps the row findable for the release message, while ProgressRow hides calling,
          // alerting and connected messages that may still arrive.
          r.bEndOnBegin = END_ON_BEGIN_ENDING;
        }
        break;
      }
      if (SilentRedialOn()) {
        gSRCallStatus = CC_CALL_BEGINNING;
        // Makes this call the candidate: the release handler redials a call only if its number
        // matches this one.
        sr.callIdSilentRedial = r.CallNo;
        // The service was told of the set-up at the first attempt; a second report would show the
        // redial.
        if (sr.bSRTriggered) break;
      }
      OemTapiSetupCallInd(r.CallNo);
      break;
    }
    case CC_CALL_CALLING: {
      UINT8 row = ProgressRow(m->callIndex, "BdModemNimbCallStatusInd");
      if (row == kNoRow) break;
      callstateinfo[row].CallState = CALLSTATE_CALLING;
      if (SilentRedialOn()) {
        gSRCallStatus = CC_CALL_CALLING;
        if (sr.bSRTriggered) break;
      }
      OemTapiConnectingInd(callstateinfo[row].CallNo, FALSE);
      break;
    }
    case CC_CALL_ALERTING: {
      // Stored before the row is looked up, so the tone data follows the last alerting message
      // even when the table has no such call.
      tone_call_index = m->callIndex;
      tone_progress_indicator = m->progress_desc;
      UINT8 row = ProgressRow(m->callIndex, "BdModemNimbCallStatusInd");
      if (row == kNoRow) break;
      // The state moves on only if the port accepts the alert and the call was in the calling
      // state; a repeated alert leaves it unchanged.
      if (OemTapiAlertInd(callstateinfo[row].CallNo, InBand(m->progress_desc, false)) &&
          callstateinfo[row].CallState == CALLSTATE_CALLING)
        callstateinfo[row].CallState = CALLSTATE_ALERTING;
      break;
    }
    case CC_CALL_BUSY: {
      UINT8 row = ProgressRow(m->callIndex, "BdModemNimbCallStatusInd");
      // Busy is reported as an alert with in-band tones, whatever progress the message carries;
      // the end of the call comes with its release.
      if (row != kNoRow) OemTapiAlertInd(callstateinfo[row].CallNo, TRUE);
      break;
    }
    default:
      break;
  }
  return TRUE;
}

BOOL BdModemNimbCallVoicecallPreconnectInd(InterTaskMsg_t* msg) {
  const VoiceCallPreConnectMsg_t* m =
      Payload<VoiceCallPreConnectMsg_t>(msg, "BdModemNimbCallVoicecallPreconnectInd");
  if (m == nullptr) return TRUE;
  UINT8 row = ProgressRow(m->callIndex, "BdModemNimbCallVoicecallPreconnectInd");
  // Here the end-to-end progress value counts as in-band too, unlike in the alerting status.
  if (row != kNoRow) OemTapiAlertInd(callstateinfo[row].CallNo, InBand(m->progress_desc, true));
  return TRUE;
}

BOOL BdModemNimbCallVoicecallConnectedInd(InterTaskMsg_t* msg) {
  const VoiceCallConnectMsg_t* m =
      Payload<VoiceCallConnectMsg_t>(msg, "BdModemNimbCallVoicecallConnectedInd");
  if (m == nullptr) return TRUE;
  UINT8 row = ProgressRow(m->callIndex, "BdModemNimbCallVoicecallConnectedInd");
  if (row == kNoRow) return TRUE;
  // A connected call is no longer a candidate, so the saved set-up, its times and the redial count
  // go before the service is told. The next set-up then starts with a full budget.
  if (SilentRedialOn()) {
    gSRCallStatus = UNKNOWN_ST;
    __ModemNimbResetSRcomponent();
  }
  if (OemTapiConnectedInd(callstateinfo[row].CallNo, 0) &&
      callstateinfo[row].CallState == CALLSTATE_ALERTING)
    callstateinfo[row].CallState = CALLSTATE_CONNECTED;
  return TRUE;
}

BOOL BdModemNimbCallVoicecallReleaseCnf(InterTaskMsg_t* msg) {
  return Release(msg, false, "BdModemNimbCallVoicecallReleaseCnf");
}

BOOL BdModemNimbCallVoicecallReleaseInd(InterTaskMsg_t* msg) {
  return Release(msg, true, "BdModemNimbCallVoicecallReleaseInd");
}

BOOL BdModemNimbCallVoicecallActionRsp(InterTaskMsg_t* msg) {
  const VoiceCallActionMsg_t* m =
      Payload<VoiceCallActionMsg_t>(msg, "BdModemNimbCallVoicecallActionRsp");
  if (m == nullptr) return TRUE;
  INT8 cause = static_cast<INT8>(__ModemNimbCcConvertNetworkCause(m->errorCause));
  // Looked up without a log line, because a swap answer is matched by the marks in the rows and
  // not by this index.
  UINT8 row = FindCallStateNoFromCallIndex(m->callIndex);
  INT32 callNo = row != kNoRow ? callstateinfo[row].CallNo : CALLNO_FREE;
  switch (m->callResult) {
    case CC_END_CALL_SUCCESS:
    case CC_HANGUP_CALL_SUCCESS:
      // The row goes only if the port accepts the end; otherwise it remains for a later message
      // about the call.
      if (row != kNoRow && OemTapiCallEndInd(callNo, 0)) ClearRow(row);
      break;
    case CC_END_CALL_FAIL:
    case CC_HANGUP_CALL_FAIL:
      if (row != kNoRow) {
        OemTapiCallEndInd(callNo, cause);
        ClearRow(row);
      }
      break;
    case CC_HOLD_CALL_SUCCESS:
    case CC_HOLD_CALL_FAIL:
      if (row != kNoRow) OemTapiHoldCnf(callNo, m->callResult == CC_HOLD_CALL_SUCCESS ? 0 : cause);
      break;
    case CC_RESUME_CALL_SUCCESS:
    case CC_RESUME_CALL_FAIL:
      if (row != kNoRow)
        OemTapiActivateCnf(callNo, m->callResult == CC_RESUME_CALL_SUCCESS ? 0 : cause);
      break;
    // The call that was held is now active and is named first. After ModemNimbCcSwapCall(1, 2),
    // success confirms the pair as 2, 1.
    case CC_SWAP_CALL_SUCCESS: {
      UINT8 active = FindCallStateNoFromCallIndex(GetCallIdFromCallRequestedSS(REQUESTEDSS_HELD));
      UINT8 held = FindCallStateNoFromCallIndex(GetCallIdFromCallRequestedSS(REQUESTEDSS_ACTIVE));
      if (active != kNoRow && held != kNoRow)
        OemTapiSwapCnf(callstateinfo[active].CallNo, callstateinfo[held].CallNo, 0);
      break;
    }
    // Nothing changed places, so the call that is still active comes first: after
    // ModemNimbCcSwapCall(1, 2), a failure confirms 1, 2 with the cause. Fetching the calls also
    // removes their marks, which leaves the next swap a clean start.
    case CC_SWAP_CALL_FAIL: {
      UINT8 wasActive =
          FindCallStateNoFromCallIndex(GetCallIdFromCallRequestedSS(REQUESTEDSS_ACTIVE));
      UINT8 wasHeld = FindCallStateNoFromCallIndex(GetCallIdFromCallRequestedSS(REQUESTEDSS_HELD));
      if (wasActive != kNoRow && wasHeld != kNoRow)
        OemTapiSwapCnf(callstateinfo[wasActive].CallNo, callstateinfo[wasHeld].CallNo, cause);
      break;
    }
    case CC_SPLIT_CALL_SUCCESS:
    case CC_SPLIT_CALL_FAIL:
      if (row != kNoRow)
        OemTapiSplitConferenceCnf(callNo, m->callResult == CC_SPLIT_CALL_SUCCESS ? 0 : cause);
      break;
    case CC_JOIN_CALL_SUCCESS:
    case CC_JOIN_CALL_FAIL:
      if (row != kNoRow)
        OemTapiSetupConferenceCnf(callNo, m->callResult == CC_JOIN_CALL_SUCCESS ? 0 : cause);
      break;
    case CC_TRANS_CALL_SUCCESS:
    case CC_TRANS_CALL_FAIL:
      if (row != kNoRow)
        OemTapiTransferCnf(callNo, m->callResult == CC_TRANS_CALL_SUCCESS ? 0 : cause);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL BdModemNimbCallIncomingCallInd(InterTaskMsg_t* msg) {
  return IncomingOrWaiting(msg, false, "BdModemNimbCallIncomingCallInd");
}

BOOL BdModemNimbCallVoicecallWaitingInd(InterTaskMsg_t* msg) {
  return IncomingOrWaiting(msg, true, "BdModemNimbCallVoicecallWaitingInd");
}

BOOL BdModemNimbSsCallNotifcation(InterTaskMsg_t* msg) {
  const SS_CallNotification_t* m =
      Payload<SS_CallNotification_t>(msg, "BdModemNimbSsCallNotifcation");
  if (m == nullptr) return TRUE;
  const NotifyRow* n = nullptr;
  for (const NotifyRow& k : kNotifications)
    if (k.from == m->NotifySS_Oper) n = &k;
  if (n == nullptr) return TRUE;
  UINT8 row = RowOfIndex(m->index, "BdModemNimbSsCallNotifcation");
  if (row == kNoRow) {
    // A forwarded call is announced before its incoming-call indication:
    // the mark waits for that call. Nothing else belongs to a call the
    // table does not know, so it neither reports nor suppresses anything.
    if (m->NotifySS_Oper == CALLNOTIFYSS_FORWARDED_CALL) theForwardedCall = TRUE;
    return TRUE;
  }
  INT32 callNo = callstateinfo[row].CallNo;
  switch (n->kind) {
    case Notify::SsCode:
      // An unconditional-forwarding notice is reported once, and not at all after a conditional
      // one; a conditional notice is reported each time. So conditional then unconditional gives
      // one report, the reverse order gives two.
      if (m->NotifySS_Oper == CALLNOTIFYSS_CFU_ACTIVE) {
        if (!theFirstCFInd) OemTapiSsNotifyInd(callNo, static_cast<INT8>(n->value));
        theFirstCFInd = TRUE;
      } else {
        OemTapiSsNotifyInd(callNo, static_cast<INT8>(n->value));
        if (m->NotifySS_Oper == CALLNOTIFYSS_CFC_ACTIVE) theFirstCFInd = TRUE;
      }
      break;
    case Notify::Forward:
      if (m->NotifySS_Oper == CALLNOTIFYSS_FORWARDED_CALL) theForwardedCall = TRUE;
      OemTapiCallForwardInd(callNo, static_cast<INT8>(n->value));
      break;
    case Notify::CallWaiting:
      // The first notice is reported and starts the timer; repeats are dropped until it expires or
      // a release indication destroys it. If no timer can be created the notice is still reported,
      // just without suppression.
      if (Oem_CcCallWaitNotifyTimerPtr == nullptr) {
        Oem_CcCallWaitNotifyTimerPtr = OSTIMER_CreateDebug(
            "CcCWait", CallWaitTimerExpired, 0, kCallWaitSuppressTicks, 0, __FILE__, __LINE__);
        if (Oem_CcCallWaitNotifyTimerPtr != nullptr) OSTIMER_Start(Oem_CcCallWaitNotifyTimerPtr);
        OemTapiCallWaitingInd(callNo, 0);
      }
      break;
    case Notify::Activate:
      OemTapiCallActivateInd(callNo, 0);
      break;
    case Notify::Hold:
      OemTapiCallHoldInd(callNo, 0);
      break;
    case Notify::Conference:
      OemTapiCallSetupConferenceInd(callNo, 0);
      break;
    case Notify::None:
      break;
  }
  return TRUE;
}

BOOL BdModemNimbSsNotifyClosedUserGroup(InterTaskMsg_t* msg) {
  const SS_NotifyCug_t* m = Payload<SS_NotifyCug_t>(msg, "BdModemNimbSsNotifyClosedUserGroup");
  if (m == nullptr) return TRUE;
  UINT8 row = RowOfIndex(m->index, "BdModemNimbSsNotifyClosedUserGroup");
  if (row != kNoRow) OemTapiCallCugInfoInd(callstateinfo[row].CallNo, m->cug_index);
  return TRUE;
}

BOOL BdModemNimbSsNotifyExtendedCallTransfer(InterTaskMsg_t* msg) {
  const SS_NotifyEct_t* m = Payload<SS_NotifyEct_t>(msg, "BdModemNimbSsNotifyExtendedCallTransfer");
  if (m == nullptr) return TRUE;
  UINT8 row = RowOfIndex(m->index, "BdModemNimbSsNotifyExtendedCallTransfer");
  if (row != kNoRow) OemTapiCallTransferInd(callstateinfo[row].CallNo, 0);
  return TRUE;
}

BOOL BdModemNimbSsNotifyCallingNamePresent(InterTaskMsg_t* msg) {
  if (msg->dataBuf == nullptr || msg->dataLength < 1) return TRUE;
  const UInt8* p = static_cast<const UInt8*>(msg->dataBuf);
  UINT8 callIndex = p[0];
  // The name starts at byte 2 and ends at its zero or with the payload.
  size_t avail = msg->dataLength > 2 ? msg->dataLength - 2u : 0u;
  size_t n = avail > 0 ? strnlen(reinterpret_cast<const char*>(p + 2), avail) : 0;
  if (n > sizeof theCallingNameInfo.szNameData - 1) n = sizeof theCallingNameInfo.szNameData - 1;
  if (n > 255) n = 255;  // the length field has 8 bits
  // Replaces an older name entirely, even when the new message carries none, so that a name cannot
  // pass to the wrong caller.
  std::memset(&theCallingNameInfo, 0, sizeof theCallingNameInfo);
  if (n > 0) {
    theCallingNameInfo.nameMode = TAPI_CALL_NAME_AVAIL;
    theCallingNameInfo.nameLength = static_cast<UINT8>(n);
    std::memcpy(theCallingNameInfo.szNameData, p + 2, n);
  } else {
    theCallingNameInfo.nameMode = TAPI_CALL_NAME_UNAVAIL;
  }
  // A missing row is normal here and not logged: the name may come ahead of its call and then
  // waits for IncomingOrWaiting. If the call is known and the port takes the name, it is marked as
  // used at once.
  UINT8 row = FindCallStateNoFromCallIndex(callIndex);
  if (row != kNoRow && OemTapiCallingNameInfoInd(callstateinfo[row].CallNo, &theCallingNameInfo))
    theCallingNameInfo.nameLength = 0;
  return TRUE;
}

BOOL BdModemNimbCallAocStatusInd(InterTaskMsg_t* /*msg*/) { return TRUE; }

BOOL BdModemNimbCallCcmInd(InterTaskMsg_t* msg) {
  const CallCCMMsg_t* m = Payload<CallCCMMsg_t>(msg, "BdModemNimbCallCcmInd");
  if (m == nullptr) return TRUE;
  // Both reads are answered by later messages, so the report below carries the acm and acmMax of
  // earlier reads together with the new ccm.
  SIM_SendReadAcmReq(vaziZez_client_id, PostMsgToOem);
  SIM_SendReadAcmMaxReq(vaziZez_client_id, PostMsgToOem);
  Oem_TapiAocInfo.ccm = m->callCCM;
  UINT8 row = RowOfIndex(m->callIndex, "BdModemNimbCallCcmInd");
  if (row == kNoRow) return TRUE;
  INT32 callNo = callstateinfo[row].CallNo;
  // Keeps an unnumbered call, whose number is -1, and numbers past the array from being used as a
  // subscript; the totals are still reported for such a call.
  if (callNo >= 0 && callNo < TAPI_CALL_CONTEXT_MAX)
    Oem_TapiAocInfo.perCallCcm[callNo] = TapiPerCallCcm{callNo, m->callCCM};
  OemTapiAocInfoInd(callNo, &Oem_TapiAocInfo);
  return TRUE;
}

BOOL BdModemNimbSimAcmValueRsp(InterTaskMsg_t* msg) {
  const SIM_ACM_VALUE_t* m = Payload<SIM_ACM_VALUE_t>(msg, "BdModemNimbSimAcmValueRsp");
  if (m == nullptr) return TRUE;
  // A failed read keeps the last known value; the next charge report then shows that one. The
  // maximum is handled alike.
  if (m->result == SIMACCESS_SUCCESS)
    Oem_TapiAocInfo.acm = m->acm;
  else
    SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbSimAcmValueRsp: result %u\n",
                   static_cast<unsigned>(m->result));
  return TRUE;
}

BOOL BdModemNimbSimMaxAcmRsp(InterTaskMsg_t* msg) {
  const SIM_MAX_ACM_t* m = Payload<SIM_MAX_ACM_t>(msg, "BdModemNimbSimMaxAcmRsp");
  if (m == nullptr) return TRUE;
  if (m->result == SIMACCESS_SUCCESS)
    Oem_TapiAocInfo.acmMax = m->max_acm;
  else
    SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbSimMaxAcmRsp: result %u\n",
                   static_cast<unsigned>(m->result));
  return TRUE;
}

BOOL BdModemNimbCallConnectedLineIdInd(InterTaskMsg_t* msg) {
  if (msg->dataBuf == nullptr || msg->dataLength < 1) return TRUE;
  // Only the call index is taken from the message; the number and its presentation are asked from
  // the baseband by that index.
  UINT8 callIndex = *static_cast<const UInt8*>(msg->dataBuf);
  UINT8 row = RowOfIndex(callIndex, "BdModemNimbCallConnectedLineIdInd");
  if (row == kNoRow) return TRUE;
  TapiConnectedNumberInfo info;
  std::memset(&info, 0, sizeof info);
  info.nameMode = CC_IsConnectedLineIDPresentAllowed(callIndex) ? TAPI_CALL_NAME_AVAIL
                                                                : TAPI_CALL_NAME_AVAIL_RESTRICTED;
  CC_GetConnectedLineID(callIndex, reinterpret_cast<UInt8*>(info.szNumber), sizeof info.szNumber);
  OemTapiConnectedNumberInd(callstateinfo[row].CallNo, &info);
  return TRUE;
}

BOOL BdModemNimbDtmfStatusInd(InterTaskMsg_t* msg) {
  const ApiDtmfStatus_t* m = Payload<ApiDtmfStatus_t>(msg, "BdModemNimbDtmfStatusInd");
  if (m == nullptr) return TRUE;
  UINT8 row = RowOfIndex(m->dtmfObj.callIndex, "BdModemNimbDtmfStatusInd");
  if (row == kNoRow) return TRUE;
  // Any cause other than 0 becomes the one general error. The cause is sent for the start and stop
  // states; other states produce no confirmation.
  INT8 r = m->cause == 0 ? 0 : static_cast<INT8>(TAPI_CAUSE_SSError);
  if (m->dtmfState == DTMF_STATE_SEND)
    OemTapiStartDTMFCnf(callstateinfo[row].CallNo, r);
  else if (m->dtmfState == DTMF_STATE_STOP)
    OemTapiStopDTMFCnf(callstateinfo[row].CallNo, r);
  return TRUE;
}
