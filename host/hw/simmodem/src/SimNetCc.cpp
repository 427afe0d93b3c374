// Calls of the simulated network (CcApi.h, SimNet.h): the model's call
// table (indices 1 to 7), the life of a dialled call as its callee is
// scripted, incoming and waiting calls, the answers to hold, retrieve,
// swap, join, split, transfer and release, DTMF, and the call
// notifications a test sends.
//
// A call's scheduled steps carry the call's generation; a call released or
// reused meanwhile makes them void.
//
// Relies on the model's schedule (SimNetInternal.h).
#include <cstring>
#include <map>
#include <string>

#include "SimNetInternal.h"

namespace {

// A dialled call goes from Dialling through Alerting to Active, or straight to Active when its
// script has no alerting time or answers first. An incoming one goes from Incoming or Waiting to
// Active. The client's actions move calls between Active and Held, and Release returns a slot to
// Free from whatever state it is in.
enum class St { Free, Dialling, Alerting, Active, Held, Incoming, Waiting };

struct Call {
  St st = St::Free;
  // Taken from gGen when the slot is filled; Step compares it to tell this call from a later one
  // in the same slot.
  UInt32 gen = 0;
  CCallType_t type = UNKNOWN_TY;
  std::string number;
  std::string connectedLine;
  bool connectedAllowed = true;
  bool emergency = false;  // dialled as an emergency call
};

// Release changes only st, so a free slot still holds the old call's other fields until NewCall
// resets it. Read slots through At, or check st first.
Call gCalls[SIMNET_CALL_MAX];  // index = slot + 1
// Shared by the whole table and raised for each new call. If a call with generation 4 ends and its
// slot is refilled as generation 5, steps scheduled for 4 do nothing.
UInt32 gGen = 0;
std::map<std::string, SimNetCallee>* gCallees;
// Dials per number, counted only once a call has its slot, so refused requests do not use up a
// script's dropDials.
std::map<std::string, int>* gDials;
// One-shot: RESULT_OK means nothing is armed, and TakeRefusal sets it back after one use.
Result_t gFailNextRequest = RESULT_OK;
// Unlike gFailNextRequest, this lets the request be accepted and makes its later
// MSG_VOICECALL_ACTION_RSP report the failure, with gFailCause.
bool gFailNextAction = false;
NetworkCause_t gFailCause = GSMCAUSE_SUCCESS;

// Gives null for an index outside 1 to SIMNET_CALL_MAX and for a free slot, so client functions
// can pass on whatever index they were handed. The pointer is to the slot, not the call: don't
// keep it for a later step, as the slot may be reused by then.
Call* At(CallIndex_t index) {
  if (index < 1 || index > SIMNET_CALL_MAX) return nullptr;
  Call* c = &gCalls[index - 1];
  return c->st != St::Free ? c : nullptr;
}

// Takes the lowest free slot: with calls 1 and 3 live, the new one is 2. The slot counts as
// occupied at once, before any message about the call. CALL_INDEX_MAX means the table is full, and
// callers must test for it before indexing gCalls.
CallIndex_t NewCall(CCallType_t type, const std::string& number, St st) {
  for (int i = 0; i < SIMNET_CALL_MAX; ++i) {
    if (gCalls[i].st != St::Free) continue;
    // Clears what the slot's last call left behind, such as its connected line and emergency mark.
    gCalls[i] = Call{};
    gCalls[i].st = st;
    gCalls[i].gen = ++gGen;
    gCalls[i].type = type;
    gCalls[i].number = number;
    return static_cast<CallIndex_t>(i + 1);
  }
  return CALL_INDEX_MAX;
}

// Runs `step` after `ms` while call `index` is still the same call.
void Step(CallIndex_t index, UInt32 ms, std::function<void(Call&)> step) {
  // Read now, not when the step runs, so the step is tied to the call present at scheduling. The
  // index is not checked here; callers pass one that At or NewCall has vouched for.
  UInt32 gen = gCalls[index - 1].gen;
  simnet::After(ms, [index, gen, step] {
    Call& c = gCalls[index - 1];
    // Both tests are needed: a released slot keeps its generation until it is reused, so only st
    // reveals it, while a reused slot is not Free and only the generation gives it away.
    if (c.st != St::Free && c.gen == gen) step(c);
  });
}

// Only tells the clients; the call table is left as it is, so a caller that means a change of
// state sets st itself.
void SendStatus(CallIndex_t index, CCallType_t type, CCallState_t state, ProgressInd_t progress) {
  CallStatusMsg_t m{index, type, state, progress};
  simnet::Broadcast(MSG_CALL_STATUS_IND, &m, sizeof m);
}

void Release(CallIndex_t index, MsgType_t msgType, Cause_t cause) {
  VoiceCallReleaseMsg_t r{};
  r.callIndex = index;
  r.exitCause = cause;
  // Freed before the message goes out, so a query on this index from then on finds no call, and
  // steps still pending for it are void.
  gCalls[index - 1].st = St::Free;
  simnet::Log("release %u cause %u%s", static_cast<unsigned>(index), static_cast<unsigned>(cause),
              msgType == MSG_VOICECALL_RELEASE_CNF ? " confirmed" : " by the network");
  simnet::Broadcast(msgType, &r, sizeof r);
}

// Used for answered and accepted calls alike. Any other active call is put on hold first, without
// a message of its own, so the connected call is the only active one afterwards.
void Connect(CallIndex_t index, ProgressInd_t progress) {
  for (Call& other : gCalls)
    if (&other != &gCalls[index - 1] && other.st == St::Active) other.st = St::Held;
  gCalls[index - 1].st = St::Active;
  VoiceCallConnectMsg_t m{index, progress};
  simnet::Broadcast(MSG_VOICECALL_CONNECTED_IND, &m, sizeof m);
}

// Confirms an action on `index` 300 ms from now; `apply` changes the calls
// when it succeeds.
void Action(CallIndex_t index, Result_t success, Result_t failure, std::function<void()> apply) {
  // The armed failure is taken at the request, not at the answer 300 ms later. A failure armed 100
  // ms after a hold request therefore leaves that hold alone and hits the next action.
  bool fail = gFailNextAction;
  NetworkCause_t cause = gFailCause;
  gFailNextAction = false;
  simnet::After(300, [index, success, failure, fail, cause, apply] {
    // The calls change before the response is sent, so the table already agrees with it. On
    // failure they stay as they were; a null apply means there is nothing to change.
    if (!fail && apply) apply();
    VoiceCallActionMsg_t m{index, fail ? failure : success, fail ? cause : GSMCAUSE_SUCCESS};
    simnet::Broadcast(MSG_VOICECALL_ACTION_RSP, &m, sizeof m);
  });
}

// Callers ask this before they look at the call, so an armed refusal is spent on the next request
// even if that would have failed anyway. The result is written only when true is returned.
bool TakeRefusal(Result_t* out) {
  if (gFailNextRequest == RESULT_OK) return false;
  *out = gFailNextRequest;
  gFailNextRequest = RESULT_OK;
  return true;
}

// Tries the exact number, then one fixed fallback key, then a default SimNetCallee. It returns a
// copy, so scripting a number again does not alter calls already dialled to it.
SimNetCallee CalleeOf(const std::string& number) {
  if (gCallees != nullptr) {
    auto it = gCallees->find(number);
    if (it == gCallees->end()) it = gCallees->find("");
    if (it != gCallees->end()) return it->second;
  }
  return SimNetCallee{};
}

}  // namespace

namespace simnet {
// Incoming and Waiting calls do not count, so a second call arriving while the first is still
// unanswered is announced as incoming, not waiting.
bool AnyCallInProgress() {
  for (const Call& c : gCalls)
    if (c.st == St::Active || c.st == St::Held || c.st == St::Dialling || c.st == St::Alerting)
      return true;
  return false;
}

// Releases at once, without the schedule. Only CC_MakeVoiceCall sets the emergency mark, so
// keepEmergency can spare dialled calls but no incoming ones.
void ReleaseAllCalls(Cause_t cause, bool keepEmergency) {
  for (int i = 0; i < SIMNET_CALL_MAX; ++i)
    if (gCalls[i].st != St::Free && !(keepEmergency && gCalls[i].emergency))
      Release(static_cast<CallIndex_t>(i + 1), MSG_VOICECALL_RELEASE_IND, cause);
}
}  // namespace simnet

// ---- Scripting ----------------------------------------------------------------------------------

void SimNetSetCallee(const char* number, const SimNetCallee& callee) {
  if (gCallees == nullptr) gCallees = new std::map<std::string, SimNetCallee>();
  (*gCallees)[number != nullptr ? number : ""] = callee;
}

// The slot is taken immediately and the index returned before the call is announced, so a test can
// script further steps on it. During the delay it already counts in SimNetLiveCalls.
CallIndex_t SimNetIncomingCall(const char* number, UInt8 ton, UInt8 present, CCallType_t type,
                               bool line2, UInt32 afterMs) {
  std::string num = number != nullptr ? number : "";
  // Bounds both the length reported in c_num and the copy into the message below.
  if (num.size() >= CC_NUMBER_SIZE) num.resize(CC_NUMBER_SIZE - 1);
  CallIndex_t index = NewCall(type, num, St::Incoming);
  if (index == CALL_INDEX_MAX) return index;
  Step(index, afterMs, [index, num, ton, present, line2](Call& c) {
    CallReceiveMsg_t m{};
    m.callIndex = index;
    m.cug_index = 0xFFFF;
    m.callingInfo.ton = ton;
    m.callingInfo.npi = 1;
    m.callingInfo.present = present;
    m.callingInfo.c_num = static_cast<UInt8>(num.size());
    std::memcpy(m.callingInfo.num, num.data(), num.size());
    m.auxiliarySpeech = line2;
    // Decided when the call is announced: with afterMs 500 and an active call that ends at 400, it
    // comes as an ordinary incoming call. This call's own Incoming state does not count.
    bool waiting = simnet::AnyCallInProgress();
    c.st = waiting ? St::Waiting : St::Incoming;
    simnet::Broadcast(waiting ? MSG_VOICECALL_WAITING_IND : MSG_INCOMING_CALL_IND, &m, sizeof m);
  });
  return index;
}

void SimNetRemoteRelease(CallIndex_t index, Cause_t cause, UInt32 afterMs) {
  // The call must exist when the release is scripted; otherwise nothing is scheduled. Step then
  // ties the release to that very call.
  if (At(index) == nullptr) return;
  Step(index, afterMs, [index, cause](Call&) { Release(index, MSG_VOICECALL_RELEASE_IND, cause); });
}

void SimNetCallStatus(CallIndex_t index, CCallState_t state, ProgressInd_t progress,
                      UInt32 afterMs) {
  // Scheduled with After, not Step, so the status is sent even if no such call exists by then; the
  // type is looked up at that time and falls back to MOVOICE_CALL.
  simnet::After(afterMs, [index, state, progress] {
    Call* c = At(index);
    SendStatus(index, c != nullptr ? c->type : MOVOICE_CALL, state, progress);
  });
}

void SimNetPreConnect(CallIndex_t index, ProgressInd_t progress, UInt32 afterMs) {
  simnet::After(afterMs, [index, progress] {
    VoiceCallPreConnectMsg_t m{index, progress};
    simnet::Broadcast(MSG_VOICECALL_PRECONNECT_IND, &m, sizeof m);
  });
}

void SimNetFailNextCallRequest(Result_t result) { gFailNextRequest = result; }

void SimNetFailNextCallAction(NetworkCause_t cause) {
  gFailNextAction = true;
  gFailCause = cause;
}

void SimNetCallNotify(CallIndex_t index, CallNotifySS_t notify, UInt32 afterMs) {
  simnet::After(afterMs, [index, notify] {
    SS_CallNotification_t n{index, notify, 0};
    simnet::Broadcast(MSG_SS_CALL_NOTIFICATION, &n, sizeof n);
  });
}

void SimNetCallingName(CallIndex_t index, const char* name, UInt32 afterMs) {
  SS_NotifyCallingName_t n{};
  n.index = index;
  n.present = name != nullptr && name[0] != 0 ? 1 : 0;
  // The message is filled now, so the caller's name need not outlive this function. The copy stops
  // one short of the field, and the zeroed message supplies the ending.
  if (name != nullptr) std::memcpy(n.name, name, strnlen(name, sizeof n.name - 1));
  simnet::After(afterMs,
                [n] { simnet::Broadcast(MSG_SS_NOTIFY_CALLING_NAME_PRESENT, &n, sizeof n); });
}

void SimNetCugNotify(CallIndex_t index, UInt16 cugIndex, UInt32 afterMs) {
  simnet::After(afterMs, [index, cugIndex] {
    SS_NotifyCug_t n{index, cugIndex};
    simnet::Broadcast(MSG_SS_NOTIFY_CLOSED_USER_GROUP, &n, sizeof n);
  });
}

void SimNetEctNotify(CallIndex_t index, UInt32 afterMs) {
  simnet::After(afterMs, [index] {
    SS_NotifyEct_t n{index, 1};
    simnet::Broadcast(MSG_SS_NOTIFY_EXTENDED_CALL_TRANSFER, &n, sizeof n);
  });
}

void SimNetCallMeter(CallIndex_t index, UInt32 ccm, UInt32 afterMs) {
  simnet::After(afterMs, [index, ccm] {
    CallCCMMsg_t m{index, false, 0, ccm};
    simnet::Broadcast(MSG_CALL_CCM_IND, &m, sizeof m);
  });
}

void SimNetConnectedLine(CallIndex_t index, const char* number, bool allowed) {
  // Stored at once, while the indication follows 1 ms later with nothing but the index; the number
  // itself is fetched through CC_GetConnectedLineID.
  if (Call* c = At(index)) {
    c->connectedLine = number != nullptr ? number : "";
    c->connectedAllowed = allowed;
  }
  simnet::After(1, [index] { simnet::Broadcast(MSG_CALL_CONNECTEDLINEID_IND, &index, 1); });
}

void SimNetSetCallType(CallIndex_t index, CCallType_t type) {
  if (Call* c = At(index)) c->type = type;
}

// Searches from the highest slot down: if calls 1 and 3 have the same number, the answer is 3,
// which need not be the newer one.
CallIndex_t SimNetCallIndexOf(const char* number) {
  for (int i = SIMNET_CALL_MAX - 1; i >= 0; --i)
    if (gCalls[i].st != St::Free && gCalls[i].number == (number != nullptr ? number : ""))
      return static_cast<CallIndex_t>(i + 1);
  return CALL_INDEX_MAX;
}

int SimNetLiveCalls() {
  int n = 0;
  for (const Call& c : gCalls) n += c.st != St::Free ? 1 : 0;
  return n;
}

// ---- Client interface ---------------------------------------------------------------------------

Result_t CC_MakeVoiceCall(UInt8 clientID, const UInt8* callNum, VoiceCallParam_t param) {
  // The length is capped at CC_NUMBER_SIZE, so a number filling that size needs no terminator; a
  // null pointer becomes an empty number.
  std::string number;
  if (callNum != nullptr)
    number.assign(reinterpret_cast<const char*>(callNum),
                  strnlen(reinterpret_cast<const char*>(callNum), CC_NUMBER_SIZE));
  simnet::Log("CC_MakeVoiceCall %u %s clir=%u cug=0x%04X aux=%d emerg=%d fdnskip=%d",
              static_cast<unsigned>(clientID), number.c_str(), static_cast<unsigned>(param.clir),
              static_cast<unsigned>(param.cug_info.cug_index), param.auxiliarySpeech ? 1 : 0,
              param.isEmergency ? 1 : 0, param.isFdnChkSkipped ? 1 : 0);
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  // No network to call through, or limited service and no emergency.
  if (!simnet::Covered() || (simnet::LimitedService() && !param.isEmergency)) {
    simnet::Log("refuse call %s: %s", number.c_str(),
                !simnet::Covered() ? "no network" : "emergency calls only");
    return CC_MAKE_CALL_FAIL;
  }
  CallIndex_t index = NewCall(MOVOICE_CALL, number, St::Dialling);
  if (index == CALL_INDEX_MAX) return CC_CALL_LIMIT_REACHED;
  gCalls[index - 1].emergency = param.isEmergency;
  SimNetCallee callee = CalleeOf(number);
  if (gDials == nullptr) gDials = new std::map<std::string, int>();
  // The first dial of a number is 1. With dropDials 2 the first two dials are dropped and the
  // third is not; with dropDials 0 each one is.
  int dial = ++(*gDials)[number];
  // All times below count from the dial, not from one another. Once a step releases the call the
  // later ones are void: with rejectMs 200, the clients see CC_CALL_BEGINNING at 100 and the
  // release at 200, but no CC_CALL_CALLING at 300.
  Step(index, 100,
       [index](Call&) { SendStatus(index, MOVOICE_CALL, CC_CALL_BEGINNING, MNCC_NO_PROGRESS); });
  Step(index, 300,
       [index](Call&) { SendStatus(index, MOVOICE_CALL, CC_CALL_CALLING, MNCC_NO_PROGRESS); });
  if (callee.rejectCause != 0) {
    Step(index, callee.rejectMs,
         [index, callee](Call&) { Release(index, MSG_VOICECALL_RELEASE_IND, callee.rejectCause); });
  } else if (callee.busy) {
    // A busy callee uses alertMs as the time of the busy status: with 2000, busy is reported at
    // 2000 ms and the call released at 2500.
    Step(index, callee.alertMs,
         [index](Call&) { SendStatus(index, MOVOICE_CALL, CC_CALL_BUSY, MNCC_INBAND_AVAIL); });
    Step(index, callee.alertMs + 500,
         [index](Call&) { Release(index, MSG_VOICECALL_RELEASE_IND, MNCAUSE_USER_BUSY); });
  } else if (callee.alertMs != 0) {
    Step(index, callee.alertMs, [index, callee](Call& c) {
      if (c.st != St::Dialling) return;  // answered (or held) already
      c.st = St::Alerting;
      SendStatus(index, MOVOICE_CALL, CC_CALL_ALERTING, callee.progress);
    });
  }
  // An answerMs of 0 means the callee never answers. With alertMs 1000 and answerMs 3000 the call
  // alerts for two seconds.
  if (callee.answerMs != 0 && callee.rejectCause == 0 && !callee.busy)
    Step(index, callee.answerMs, [index, callee](Call&) { Connect(index, callee.progress); });
  if (callee.dropMs != 0 && (callee.dropDials == 0 || dial <= callee.dropDials))
    Step(index, callee.dropMs,
         [index, callee](Call&) { Release(index, MSG_VOICECALL_RELEASE_IND, callee.dropCause); });
  return CC_MAKE_CALL_SUCCESS;
}

Result_t CC_AcceptVoiceCall(UInt8 clientID, CallIndex_t callIndex) {
  simnet::Log("CC_AcceptVoiceCall %u %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  Call* c = At(callIndex);
  if (c == nullptr || (c->st != St::Incoming && c->st != St::Waiting)) return CC_ACCEPT_CALL_FAIL;
  // Until this step runs the call stays Incoming or Waiting; Connect then holds whichever call was
  // active.
  Step(callIndex, 200, [callIndex](Call&) { Connect(callIndex, MNCC_NO_PROGRESS); });
  return CC_ACCEPT_CALL_SUCCESS;
}

Result_t CC_EndCall(CallIndex_t callIndex) {
  simnet::Log("CC_EndCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  if (At(callIndex) == nullptr) return CC_END_CALL_FAIL;
  // The call keeps its slot and state for these 300 ms, and the client learns of the end by a
  // confirmation, not the indication used for releases by the network.
  Step(callIndex, 300, [callIndex](Call&) {
    Release(callIndex, MSG_VOICECALL_RELEASE_CNF, MNCAUSE_NORMAL_CALL_CLEARING);
  });
  return CC_END_CALL_SUCCESS;
}

Result_t CC_HoldCall(CallIndex_t callIndex) {
  simnet::Log("CC_HoldCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  Call* c = At(callIndex);
  if (c == nullptr || c->st != St::Active) return CC_HOLD_CALL_FAIL;
  // Holds every active call, so calls joined earlier go on hold together; the index serves for the
  // check above and the response.
  Action(callIndex, CC_HOLD_CALL_SUCCESS, CC_HOLD_CALL_FAIL, [callIndex] {
    for (Call& k : gCalls)
      if (k.st == St::Active) k.st = St::Held;
    (void)callIndex;
  });
  return RESULT_OK;
}

Result_t CC_RetrieveCall(CallIndex_t callIndex) {
  simnet::Log("CC_RetrieveCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  Call* c = At(callIndex);
  if (c == nullptr || c->st != St::Held) return CC_RESUME_CALL_FAIL;
  Action(callIndex, CC_RESUME_CALL_SUCCESS, CC_RESUME_CALL_FAIL,
         [callIndex] { gCalls[callIndex - 1].st = St::Active; });
  return RESULT_OK;
}

Result_t CC_SwapCall(CallIndex_t callIndex) {
  simnet::Log("CC_SwapCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  Call* c = At(callIndex);
  if (c == nullptr || c->st != St::Held) return CC_SWAP_CALL_FAIL;
  // One pass with else-if, so a call just put on hold is not flipped straight back. With 1 active
  // and 2 held, 1 ends up held and 2 active.
  Action(callIndex, CC_SWAP_CALL_SUCCESS, CC_SWAP_CALL_FAIL, [] {
    for (Call& k : gCalls) {
      if (k.st == St::Active)
        k.st = St::Held;
      else if (k.st == St::Held)
        k.st = St::Active;
    }
  });
  return RESULT_OK;
}

Result_t CC_JoinCall(CallIndex_t callIndex) {
  simnet::Log("CC_JoinCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  if (At(callIndex) == nullptr) return CC_JOIN_CALL_FAIL;
  // Held calls become active beside those already so; after a join several slots can be Active at
  // once.
  Action(callIndex, CC_JOIN_CALL_SUCCESS, CC_JOIN_CALL_FAIL, [] {
    for (Call& k : gCalls)
      if (k.st == St::Held) k.st = St::Active;
  });
  return RESULT_OK;
}

Result_t CC_SplitCall(CallIndex_t callIndex) {
  simnet::Log("CC_SplitCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  if (At(callIndex) == nullptr) return CC_SPLIT_CALL_FAIL;
  // Everything active is held first and the chosen call made active last; the other order would
  // hold it too. Splitting 2 from joined calls 1 and 2 leaves 1 held and 2 active.
  Action(callIndex, CC_SPLIT_CALL_SUCCESS, CC_SPLIT_CALL_FAIL, [callIndex] {
    for (Call& k : gCalls)
      if (k.st == St::Active) k.st = St::Held;
    gCalls[callIndex - 1].st = St::Active;
  });
  return RESULT_OK;
}

Result_t CC_TransferCall(CallIndex_t callIndex) {
  simnet::Log("CC_TransferCall %u", static_cast<unsigned>(callIndex));
  Result_t refused;
  if (TakeRefusal(&refused)) return refused;
  if (At(callIndex) == nullptr) return CC_TRANS_CALL_FAIL;
  // Must be read before Action, which clears the flag.
  bool fail = gFailNextAction;
  Action(callIndex, CC_TRANS_CALL_SUCCESS, CC_TRANS_CALL_FAIL, nullptr);
  if (!fail) {
    // The transferred parties are connected to each other; our legs end.
    for (int i = 0; i < SIMNET_CALL_MAX; ++i) {
      if (gCalls[i].st != St::Active && gCalls[i].st != St::Held) continue;
      CallIndex_t k = static_cast<CallIndex_t>(i + 1);
      // Counted from the request, so the legs end 500 ms after the response that Action sends at
      // 300. Calls still dialling or ringing are left alone.
      Step(k, 800,
           [k](Call&) { Release(k, MSG_VOICECALL_RELEASE_IND, MNCAUSE_NORMAL_CALL_CLEARING); });
    }
  }
  return RESULT_OK;
}

Result_t CcApi_SendDtmf(UInt8 clientID, const ApiDtmf_t* dtmf) {
  if (dtmf == nullptr) return RESULT_ERROR;
  simnet::Log("CcApi_SendDtmf %u %u %u %c %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(dtmf->callIndex), static_cast<unsigned>(dtmf->dtmfIndex),
              dtmf->dtmfTone, static_cast<unsigned>(dtmf->duration));
  // The message is sent after this function has returned, so it works from a copy instead of the
  // caller's pointer.
  ApiDtmf_t copy = *dtmf;
  simnet::After(100, [copy] {
    ApiDtmfStatus_t s{copy, DTMF_STATE_SEND, 0};
    simnet::Broadcast(MSG_DTMF_STATUS_IND, &s, sizeof s);
  });
  return RESULT_OK;
}

Result_t CcApi_StopDtmf(UInt8 clientID, const ApiDtmf_t* dtmf) {
  if (dtmf == nullptr) return RESULT_ERROR;
  simnet::Log("CcApi_StopDtmf %u %u %u", static_cast<unsigned>(clientID),
              static_cast<unsigned>(dtmf->callIndex), static_cast<unsigned>(dtmf->duration));
  ApiDtmf_t copy = *dtmf;
  simnet::After(100, [copy] {
    ApiDtmfStatus_t s{copy, DTMF_STATE_STOP, 0};
    simnet::Broadcast(MSG_DTMF_STATUS_IND, &s, sizeof s);
  });
  return RESULT_OK;
}

CCallType_t CC_GetCallType(CallIndex_t callIndex) {
  Call* c = At(callIndex);
  return c != nullptr ? c->type : UNKNOWN_TY;
}

// False for an index without a call, but true for a live call until SimNetConnectedLine says
// otherwise.
Boolean CC_IsConnectedLineIDPresentAllowed(CallIndex_t callIndex) {
  Call* c = At(callIndex);
  return c != nullptr && c->connectedAllowed;
}

Boolean CC_GetConnectedLineID(CallIndex_t callIndex, UInt8* number, UInt32 size) {
  Call* c = At(callIndex);
  if (c == nullptr || number == nullptr || size == 0 || c->connectedLine.empty()) return false;
  size_t n = c->connectedLine.size() < size - 1 ? c->connectedLine.size() : size - 1;
  std::memcpy(number, c->connectedLine.data(), n);
  number[n] = 0;
  return true;
}
