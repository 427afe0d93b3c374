// Supplementary services and USSD of the simulated network (SsApi.h,
// SimNet.h): the subscriber's service state the network keeps (forwarding
// registrations per reason, barrings with their password, call waiting,
// the identification services), the answers to the SS requests built from
// it, and the scripted USSD dialogues.
//
// Basic service groups are not told apart: one state per forwarding reason
// and per barring, reported for speech.
//
// Relies on the model's schedule (SimNetInternal.h).
#include <cstring>
#include <deque>
#include <string>

#include "SimNetInternal.h"

namespace {

// Registration and activity are separate so that disabling a forwarding keeps its number and a
// later enable can bring it back.
struct Forwarding {
  bool registered = false;
  bool active = false;
  std::string number;
  UInt8 noReply = 0;
};

// Indexed directly by reason, which leaves element 0 unused.
Forwarding gFwd[5];  // reasons 1 to 4
bool gBarred[9];     // barring types 1 to 5 (the groups 6 to 8 act on them)
// One password serves all barring types. A successful change request replaces it with the first
// four characters of the new one.
std::string gPassword = "0000";
bool gWaiting = false;
// Ordered as the codes from SS_CODE_CLIP to SS_CODE_COLR and indexed by the distance from the
// first, so the order must match theirs and that of kIds in the dispatcher.
SS_ProvisionStatus_t gIdent[4] = {{GSMCAUSE_SUCCESS, 1, SERVICESTATUS_PROVISIONED},
                                  {GSMCAUSE_SUCCESS, 1, SERVICESTATUS_TEMP_DEFAULT_ALLOWED},
                                  {GSMCAUSE_SUCCESS, 1, SERVICESTATUS_PROVISIONED},
                                  {GSMCAUSE_SUCCESS, 0, SERVICESTATUS_NOT_PROVISIONED}};
bool gCnap = false;

// These four hold one-shot scripts. A separate flag marks a waiting failure cause, while RESULT_OK
// in the two results below means that nothing is waiting.
bool gFailNext = false;
NetworkCause_t gFailCause = GSMCAUSE_SUCCESS;
Result_t gRefuseNext = RESULT_OK;
Result_t gReqFailNext = RESULT_OK;

// Null until a dialogue is scripted. Steps are taken from the front as the phone's strings match
// them.
std::deque<SimNetUssdStep>* gUssd;
// Goes up by one with each accepted connect request and wraps from 255 to 0.
UInt8 gUssdSession = 0;
// Delay of the supplementary service answers; USSD answers take theirs from the scripted step.
constexpr UInt32 kAnswerMs = 500;

// Cause of the answer: a scripted failure first, else `own`.
NetworkCause_t Outcome(NetworkCause_t own) {
  // The scripted cause replaces even an error the request earned by itself, and is used up by this
  // call. Callers therefore ask once per request and before they change any state.
  if (!gFailNext) return own;
  gFailNext = false;
  return gFailCause;
}

// Common entry of every SS request: a scripted refusal or failure on the way.
bool Intercept(Result_t* result) {
  // A refusal is returned to the caller at once and no message follows. It is tested first: with
  // both scripts set, one request is refused and the next one gets the failure message.
  if (gRefuseNext != RESULT_OK) {
    *result = gRefuseNext;
    gRefuseNext = RESULT_OK;
    return true;
  }
  if (gReqFailNext != RESULT_OK) {
    // Here the request seems accepted, and the failure arrives later as a message of its own. The
    // value is copied before the script is cleared, so the callback reports the right result.
    SS_CallReqFail_t f{gReqFailNext};
    gReqFailNext = RESULT_OK;
    simnet::After(kAnswerMs, [f] { simnet::Broadcast(MSG_SS_CALL_REQ_FAIL, &f, sizeof f); });
    *result = RESULT_OK;
    return true;
  }
  // The result was not written in this case; the caller goes on and produces its own.
  return false;
}

// The barring types a (group) type acts on.
void BarTypes(SsCallBarType_t type, int* first, int* last) {
  // A group covers a range of single types: OUTGOING gives 1 to 3 and INCOMING 4 to 5. Other
  // values come back unchanged as both ends, even out of range, so callers must check them before
  // indexing gBarred.
  switch (type) {
    case SS_CALLBAR_TYPE_ALL:
      *first = 1, *last = 5;
      break;
    case SS_CALLBAR_TYPE_OUTGOING:
      *first = 1, *last = 3;
      break;
    case SS_CALLBAR_TYPE_INCOMING:
      *first = 4, *last = 5;
      break;
    default:
      *first = *last = type;
  }
}

// The forwarding reasons a (group) reason acts on.
void FwdReasons(SsCallFwdReason_t reason, int* first, int* last) {
  // All conditional forwarding leaves out reason 1, the unconditional one. As in BarTypes, an
  // unknown value passes through and has to be checked by the caller.
  switch (reason) {
    case SS_CALLFWD_REASON_ALL_CF:
      *first = 1, *last = 4;
      break;
    case SS_CALLFWD_REASON_ALL_CONDITIONAL:
      *first = 2, *last = 4;
      break;
    default:
      *first = *last = reason;
  }
}

// Schedules an answer with the usual delay. The payload is copied as raw bytes, since callers pass
// a local structure that is gone by then; it must therefore be plain data.
void Later(MsgType_t msgType, const void* payload, UInt16 length) {
  // The explicit length keeps zero bytes inside the structure, at which a plain string conversion
  // would stop.
  std::string copy(static_cast<const char*>(payload), length);
  simnet::After(kAnswerMs, [msgType, copy] {
    simnet::Broadcast(msgType, copy.data(), static_cast<UInt16>(copy.size()));
  });
}

bool ValidPassword(const char* p) {
  // The bounded length avoids running on through text without a terminator. "123" and "12345" both
  // fail here, before the digits are looked at.
  if (p == nullptr || strnlen(p, SS_PASSWORD_SIZE) != 4) return false;
  for (int i = 0; i < 4; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

USSData_t UssdData(const SimNetUssdStep& s) {
  USSData_t d{};
  d.service_type = s.type;
  d.err_code = s.err;
  d.code_type = s.ucs2 ? 1 : 0;
  d.dcs = s.dcs;
  // Text longer than the message's field is cut off; used_size tells how many octets count, as no
  // terminator is added to a full field.
  size_t n = s.text.size() < sizeof d.string ? s.text.size() : sizeof d.string;
  d.used_size = static_cast<UInt8>(n);
  std::memcpy(d.string, s.text.data(), n);
  return d;
}

// The network's answer to a USSD string of the phone.
void AnswerUssd(const std::string& text) {
  SimNetUssdStep step;
  if (gUssd != nullptr && !gUssd->empty() &&
      (gUssd->front().expect.empty() || gUssd->front().expect == text)) {
    // Copied before the pop, which destroys the queue's element.
    step = gUssd->front();
    gUssd->pop_front();
  } else {
    step.type = USSD_RELEASE_COMPLETE_RETURN_ERROR;
    step.err = SUPPSVCSTATUS_UNEXPECTED_DATA_VALUE;
  }
  // The session number is taken now, so an answer still pending keeps its number when another
  // connect request starts a new session.
  USSDataInfo_t info{gUssdSession, UssdData(step)};
  UInt8 session = gUssdSession;
  simnet::After(step.afterMs, [info] { simnet::Broadcast(MSG_USSD_DATA_RSP, &info, sizeof info); });
  // The end of the session comes 100 ms after the answer, so that the phone sees the answer first.
  if (step.endSession)
    simnet::After(step.afterMs + 100, [session] {
      USSDSessionEnd_t e{session};
      simnet::Broadcast(MSG_USSD_SESSION_END_IND, &e, sizeof e);
    });
}

}  // namespace

// ---- Scripting ----------------------------------------------------------------------------------

void SimNetSsFailNext(NetworkCause_t cause) {
  gFailNext = true;
  gFailCause = cause;
}
// Passing RESULT_OK to this or the next function withdraws a script that has not been used yet.
void SimNetSsRefuseNext(Result_t result) { gRefuseNext = result; }
void SimNetSsReqFailNext(Result_t result) { gReqFailNext = result; }

void SimNetSsSetIdentification(SsCode_t code, UInt8 activated, ServiceStatus_t status) {
  // Codes outside the four identification services are ignored; they would index outside gIdent.
  if (code >= SS_CODE_CLIP && code <= SS_CODE_COLR)
    gIdent[code - SS_CODE_CLIP] = SS_ProvisionStatus_t{GSMCAUSE_SUCCESS, activated, status};
}

void SimNetSsSetCnap(bool provisioned) { gCnap = provisioned; }

void SimNetScriptUssd(const std::vector<SimNetUssdStep>& steps) {
  if (gUssd == nullptr) gUssd = new std::deque<SimNetUssdStep>();
  // Replaces what is left of an earlier script, so unused steps do not leak into the next
  // dialogue.
  gUssd->assign(steps.begin(), steps.end());
}

// A message the network starts by itself: it takes nothing from the script and carries the session
// number current at the time of this call, not at delivery.
void SimNetUssdFromNetwork(USSDService_t type, const char* text, UInt8 dcs, UInt32 afterMs,
                           MsgType_t msgType) {
  SimNetUssdStep s;
  s.type = type;
  s.text = text != nullptr ? text : "";
  s.dcs = dcs;
  USSDataInfo_t info{gUssdSession, UssdData(s)};
  simnet::After(afterMs, [info, msgType] { simnet::Broadcast(msgType, &info, sizeof info); });
}

void SimNetUssdSessionEnd(UInt32 afterMs) {
  // The session to end is fixed here, even if a new one begins before the delay is over.
  UInt8 session = gUssdSession;
  simnet::After(afterMs, [session] {
    USSDSessionEnd_t e{session};
    simnet::Broadcast(MSG_USSD_SESSION_END_IND, &e, sizeof e);
  });
}

// ---- Client interface: barring ------------------------------------------------------------------

Result_t SS_SendCallBarringReq(UInt8 clientID, SsMode_t mode, SsCallBarType_t type,
                               SsSvcCls_t svcCls, const char* password) {
  // The password is checked, never logged.
  simnet::Log("SS_SendCallBarringReq %u mode=%u type=%u cls=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(mode), static_cast<unsigned>(type),
              static_cast<unsigned>(svcCls));
  Result_t r;
  if (Intercept(&r)) return r;
  NetworkCause_t cause = GSMCAUSE_SUCCESS;
  // The type is checked before the password, so an unknown type is reported as an illegal
  // operation whatever password comes with it.
  if (type < SS_CALLBAR_TYPE_OUT_ALL || type > SS_CALLBAR_TYPE_INCOMING)
    cause = GSMCAUSE_ERROR_ILLEGAL_SS_OPERATION;
  else if (password == nullptr || gPassword != std::string(password, strnlen(password, 8)))
    cause = GSMCAUSE_ERROR_NEGATIVE_PW_CHECK;
  // Must come before the state changes: a scripted failure then leaves the barrings as they were.
  cause = Outcome(cause);
  if (cause == GSMCAUSE_SUCCESS) {
    int first, last;
    BarTypes(type, &first, &last);
    // A mode other than SS_MODE_ENABLE clears the barring. For a group all its members change
    // together, so OUTGOING sets or clears types 1, 2 and 3.
    for (int t = first; t <= last; ++t) gBarred[t] = mode == SS_MODE_ENABLE;
  }
  SS_CallBarringRsp_t a{cause, type, svcCls};
  Later(MSG_SS_CALL_BARRING_RSP, &a, sizeof a);
  return RESULT_OK;
}

// The old password is checked before the new one, so a wrong old password hides mistakes in the
// new one. The barring type is just repeated in the answer.
Result_t SS_SendCallBarringPWDChangeReq(UInt8 clientID, SsCallBarType_t type, const char* oldPwd,
                                        const char* newPwd, const char* reNewPwd) {
  simnet::Log("SS_SendCallBarringPWDChangeReq %u type=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(type));
  Result_t r;
  if (Intercept(&r)) return r;
  NetworkCause_t cause = GSMCAUSE_SUCCESS;
  // Reads at most 8 characters, enough to tell a longer text from the stored password.
  if (oldPwd == nullptr || gPassword != std::string(oldPwd, strnlen(oldPwd, 8)))
    cause = GSMCAUSE_ERROR_NEGATIVE_PW_CHECK;
  else if (!ValidPassword(newPwd) || reNewPwd == nullptr || std::strncmp(newPwd, reNewPwd, 5) != 0)
    cause = GSMCAUSE_ERROR_PW_REGISTRATION_FAILURE;
  cause = Outcome(cause);
  if (cause == GSMCAUSE_SUCCESS) gPassword.assign(newPwd, 4);
  SS_CallBarringRsp_t a{cause, type, SVC_CLS_NOTSPECIFIED};
  Later(MSG_SS_CALL_BARRING_PWD_CHANGE_RSP, &a, sizeof a);
  return RESULT_OK;
}

// Changes no barring state. An answer with count 0 means that none of the types asked about is
// active.
Result_t SS_QueryCallBarringStatus(UInt8 clientID, SsCallBarType_t type, SsSvcCls_t svcCls) {
  simnet::Log("SS_QueryCallBarringStatus %u type=%u cls=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(type), static_cast<unsigned>(svcCls));
  Result_t r;
  if (Intercept(&r)) return r;
  SS_CallBarringStatus_t a{};
  a.netCause = Outcome(GSMCAUSE_SUCCESS);
  a.type = type;
  int first, last;
  BarTypes(type, &first, &last);
  bool active = false;
  // A group counts as active when one of its members is: with type 4 barred alone, a query for all
  // barrings reports active. The bounds on t keep an unknown type from reading outside the array.
  for (int t = first; t <= last && t >= 1 && t <= 5; ++t) active = active || gBarred[t];
  if (active) {
    a.count = 1;
    a.pair[0] = SS_StatusPair_t{1, SVC_CLS_SPEECH};
  }
  Later(MSG_SS_CALL_BARRING_STATUS_RSP, &a, sizeof a);
  return RESULT_OK;
}

// ---- Client interface: forwarding ---------------------------------------------------------------

Result_t SS_SendCallForwardReq(UInt8 clientID, SsMode_t mode, SsCallFwdReason_t reason,
                               SsSvcCls_t svcCls, UInt8 noReplyTime, const char* number) {
  // The text is copied up to its terminator or SS_NUMBER_SIZE characters, and a null number
  // becomes empty, which matters for a registration.
  std::string num = number != nullptr ? std::string(number, strnlen(number, SS_NUMBER_SIZE)) : "";
  simnet::Log("SS_SendCallForwardReq %u mode=%u reason=%u cls=%u time=%u %s",
              static_cast<unsigned>(clientID), static_cast<unsigned>(mode),
              static_cast<unsigned>(reason), static_cast<unsigned>(svcCls),
              static_cast<unsigned>(noReplyTime), num.c_str());
  Result_t r;
  if (Intercept(&r)) return r;
  NetworkCause_t cause = GSMCAUSE_SUCCESS;
  int first, last;
  FwdReasons(reason, &first, &last);
  // The order of the checks matters: gFwd[first] may be read only once the reason is known to be
  // in range. For a group, enabling is judged by its first reason; ALL_CF is thus turned down when
  // reason 1 has no registration, even if reason 2 has one.
  if (reason < SS_CALLFWD_REASON_UNCONDITIONAL || reason > SS_CALLFWD_REASON_ALL_CONDITIONAL)
    cause = GSMCAUSE_ERROR_ILLEGAL_SS_OPERATION;
  else if (mode == SS_MODE_REGISTER && num.empty())
    cause = GSMCAUSE_ERROR_DATA_MISSING;
  else if (mode == SS_MODE_ENABLE && !gFwd[first].registered)
    cause = GSMCAUSE_ERROR_SS_ERROR_STATUS;
  cause = Outcome(cause);
  if (cause == GSMCAUSE_SUCCESS) {
    // Reached after a successful outcome, so a failed request leaves the registrations as they
    // were.
    for (int k = first; k <= last; ++k) {
      Forwarding& f = gFwd[k];
      switch (mode) {
        case SS_MODE_REGISTER:
          // Registering also activates, and overwrites an earlier number and no-reply time.
          f = Forwarding{true, true, num, noReplyTime};
          break;
        case SS_MODE_ERASE:
          // Erasing forgets the number; a later enable of this reason then fails until it is
          // registered again.
          f = Forwarding{};
          break;
        case SS_MODE_ENABLE:
          // In a group some members may have no registration; these stay inactive while the others
          // are switched on.
          f.active = f.registered;
          break;
        case SS_MODE_DISABLE:
          f.active = false;
          break;
        default:
          break;
      }
    }
  }
  SS_CallForwardRsp_t a{cause, reason, svcCls};
  Later(MSG_SS_CALL_FORWARD_RSP, &a, sizeof a);
  return RESULT_OK;
}

Result_t SS_QueryCallForwardStatus(UInt8 clientID, SsCallFwdReason_t reason, SsSvcCls_t svcCls) {
  simnet::Log("SS_QueryCallForwardStatus %u reason=%u cls=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(reason), static_cast<unsigned>(svcCls));
  Result_t r;
  if (Intercept(&r)) return r;
  SS_CallForwardStatus_t a{};
  a.netCause = Outcome(GSMCAUSE_SUCCESS);
  a.reason = reason;
  int first, last;
  FwdReasons(reason, &first, &last);
  // An unknown reason fails the bounds at once and gives an answer with count 0. ALL_CF gives up
  // to four entries, one per reason, including those that are not active.
  for (int k = first; k <= last && k >= 1 && k <= 4 && a.count < SS_FORWARD_ENTRY_MAX; ++k) {
    const Forwarding& f = gFwd[k];
    CallForwardClassInfo_t& e = a.entry[a.count++];
    e.activated = f.active ? 1 : 0;
    e.ss_svcCls = SVC_CLS_SPEECH;
    std::string num = f.number;
    // A leading plus sign is turned into the type of number: "+4912" is reported as type 1 with
    // the digits "4912".
    e.ton = !num.empty() && num[0] == '+' ? 1 : 0;
    if (e.ton == 1) num.erase(0, 1);
    // Copies at most SS_NUMBER_SIZE - 1 characters; the answer was zeroed, so the number stays
    // terminated.
    std::memcpy(e.number, num.data(),
                num.size() < SS_NUMBER_SIZE - 1 ? num.size() : SS_NUMBER_SIZE - 1);
    e.noReplyTime = f.noReply;
  }
  Later(MSG_SS_CALL_FORWARD_STATUS_RSP, &a, sizeof a);
  return RESULT_OK;
}

// ---- Client interface: waiting, parsed strings --------------------------------------------------

Result_t SS_SendCallWaitingReq(UInt8 clientID, SsMode_t mode, SsSvcCls_t svcCls) {
  simnet::Log("SS_SendCallWaitingReq %u mode=%u cls=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(mode), static_cast<unsigned>(svcCls));
  Result_t r;
  if (Intercept(&r)) return r;
  NetworkCause_t cause = Outcome(GSMCAUSE_SUCCESS);
  // Enabling turns call waiting on and other modes turn it off. A scripted failure leaves it
  // unchanged.
  if (cause == GSMCAUSE_SUCCESS) gWaiting = mode == SS_MODE_ENABLE;
  SS_CallWaitingRsp_t a{cause, svcCls};
  Later(MSG_SS_CALL_WAITING_RSP, &a, sizeof a);
  return RESULT_OK;
}

Result_t SS_QueryCallWaitingStatus(UInt8 clientID, SsSvcCls_t svcCls) {
  simnet::Log("SS_QueryCallWaitingStatus %u cls=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(svcCls));
  Result_t r;
  if (Intercept(&r)) return r;
  SS_CallWaitingStatus_t a{};
  a.netCause = Outcome(GSMCAUSE_SUCCESS);
  // One pair is reported even when call waiting is off, with status 0, whereas the barring query
  // then returns no pair.
  a.count = 1;
  a.pair[0] = SS_StatusPair_t{static_cast<UInt8>(gWaiting ? 1 : 0), SVC_CLS_SPEECH};
  Later(MSG_SS_CALL_WAITING_STATUS_RSP, &a, sizeof a);
  return RESULT_OK;
}

// Routes a parsed request to the function for its service. Those functions call Intercept
// themselves, so it must not be called ahead of the switch: one request could then use up two
// scripts.
Result_t SS_SsApiReqDispatcher(UInt8 clientID, const SsApi_SrvReq_t* q) {
  if (q == nullptr) return RESULT_ERROR;
  simnet::Log("SS_SsApiReqDispatcher %u code=%u mode=%u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(q->ssCode), static_cast<unsigned>(q->mode));
  switch (q->ssCode) {
    case SS_CODE_FORWARDING:
      if (q->mode == SS_MODE_INTERROGATE)
        return SS_QueryCallForwardStatus(clientID, q->reason, q->svcCls);
      return SS_SendCallForwardReq(clientID, q->mode, q->reason, q->svcCls, q->noReplyTime,
                                   q->number);
    case SS_CODE_BARRING:
      if (q->mode == SS_MODE_INTERROGATE)
        return SS_QueryCallBarringStatus(clientID, q->barType, q->svcCls);
      return SS_SendCallBarringReq(clientID, q->mode, q->barType, q->svcCls, q->oldPwd);
    case SS_CODE_PASSWORD:
      return SS_SendCallBarringPWDChangeReq(clientID, q->barType, q->oldPwd, q->newPwd,
                                            q->reNewPwd);
    case SS_CODE_WAITING:
      if (q->mode == SS_MODE_INTERROGATE) return SS_QueryCallWaitingStatus(clientID, q->svcCls);
      return SS_SendCallWaitingReq(clientID, q->mode, q->svcCls);
    case SS_CODE_CLIP:
    case SS_CODE_CLIR:
    case SS_CODE_COLP:
    case SS_CODE_COLR: {
      Result_t r;
      if (Intercept(&r)) return r;
      // Same order as gIdent, so that one index picks both the state and the message that reports
      // it.
      static constexpr MsgType_t kIds[] = {
          MSG_SS_CALLING_LINE_ID_STATUS_RSP, MSG_SS_CALLING_LINE_RESTRICTION_STATUS_RSP,
          MSG_SS_CONNECTED_LINE_STATUS_RSP, MSG_SS_CONNECTED_LINE_RESTRICTION_STATUS_RSP};
      // Works on a copy: a scripted failure changes the cause in this answer and not the stored
      // state.
      SS_ProvisionStatus_t a = gIdent[q->ssCode - SS_CODE_CLIP];
      a.netCause = Outcome(a.netCause);
      Later(kIds[q->ssCode - SS_CODE_CLIP], &a, sizeof a);
      return RESULT_OK;
    }
    case SS_CODE_CNAP: {
      Result_t r;
      if (Intercept(&r)) return r;
      // The failure script applies here too; the provisioning flag is filled in whatever the
      // cause.
      SS_CallingNameStatus_t a{Outcome(GSMCAUSE_SUCCESS), 0, static_cast<UInt8>(gCnap ? 1 : 0)};
      Later(MSG_SS_CALLING_NAME_PRESENT_STATUS_RSP, &a, sizeof a);
      return RESULT_OK;
    }
    default:
      // No message follows, and scripts that are waiting stay in place for the next request.
      return SS_INVALID_SS_REQUEST;
  }
}

void SS_ResetClientID(UInt8 clientID) {
  simnet::Log("SS_ResetClientID %u", static_cast<unsigned>(clientID));
}

// ---- Client interface: USSD ---------------------------------------------------------------------

Result_t SS_SendUSSDConnectReq(UInt8 clientID, const USSDString_t* ussd) {
  if (ussd == nullptr) return RESULT_ERROR;
  // The claimed length is limited to the field's size, so a larger value does not read past the
  // string.
  size_t n = ussd->used_size < sizeof ussd->string ? ussd->used_size : sizeof ussd->string;
  std::string text(reinterpret_cast<const char*>(ussd->string), n);
  simnet::Log("SS_SendUSSDConnectReq %u dcs=0x%02X %s", static_cast<unsigned>(clientID),
              static_cast<unsigned>(ussd->dcs), text.c_str());
  Result_t r;
  // Comes before the session number changes: a refused request neither starts a session nor takes
  // a scripted step.
  if (Intercept(&r)) return r;
  ++gUssdSession;
  AnswerUssd(text);
  return RESULT_OK;
}

// Continues the dialogue: the session number stays the same and the next scripted step answers.
// callIndex is logged but does not choose the session. Intercept is not called, so a refusal set
// by script waits for a later request.
Result_t SS_SendUSSDData(UInt8 clientID, UInt8 callIndex, UInt8 dcs, UInt8 length,
                         const UInt8* text) {
  std::string t = text != nullptr ? std::string(reinterpret_cast<const char*>(text), length) : "";
  simnet::Log("SS_SendUSSDData %u %u dcs=0x%02X %s", static_cast<unsigned>(clientID),
              static_cast<unsigned>(callIndex), static_cast<unsigned>(dcs), t.c_str());
  AnswerUssd(t);
  return RESULT_OK;
}

Result_t SS_EndUSSDConnectReq(UInt8 clientID, UInt8 callIndex) {
  simnet::Log("SS_EndUSSDConnectReq %u %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(callIndex));
  // The end is reported under the index the caller gave, not under gUssdSession. Scripted steps
  // not yet used remain in the queue for the next dialogue.
  simnet::After(100, [callIndex] {
    USSDSessionEnd_t e{callIndex};
    simnet::Broadcast(MSG_USSD_SESSION_END_IND, &e, sizeof e);
  });
  return RESULT_OK;
}
