// The SIM toolkit of the simulated card and baseband (SatkApi.h, SimNet.h):
// proactive commands copied into the kit heap and broadcast as the kit's
// toolkit messages, terminal responses and envelopes recorded, the
// call-control and MO short-message control results sent back to the
// requester, and the call and SS helpers the envelopes use.
//
// Ownership follows SatkApi.h: the records of SEND SS, SEND USSD, SET UP
// CALL and SEND SHORT MESSAGE go with their message; the others are kept
// here, with their text buffers, until the terminal response of their kind
// arrives, which is always after the receiver has read them.
//
// Relies on the model's schedule (SimNetInternal.h) and the kit heap.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SimNetInternal.h"

namespace {

// Length of the tables indexed by event kind. SATKCmdResp refuses an event of 16 or more before
// indexing, but Deliver and Kept index unchecked, so a proactive command whose kind is 16 or above
// needs a larger value here.
constexpr int kKinds = 16;

// State shared by the scripting calls, the terminal responses and the envelopes. A command enters
// `kept` when it is scripted, sets `pending` only when it is delivered, and leaves both in
// SATKCmdResp.
struct Satk {
  std::vector<void*> kept[kKinds];  // kit blocks of the commands not yet answered
  bool pending[kKinds] = {};
  // Kept apart from the SET UP MENU record because answering that command frees the record, while
  // menu selections go on arriving and must still be judged.
  bool menuSet = false;
  // Grows with each SATKCmdResp, refused ones included, in the order of the calls.
  std::vector<SimNetSatkResponse> responses;
  SimNetSatkControl control;
  std::vector<UInt8> bc1 = {0xA0};  // speech, full rate
  // Empty means there is no second capability, and MNCC_GetVoiceBC2 then returns false.
  std::vector<UInt8> bc2;
  UInt8 repeat = 0;
};

// Created on first use and never deleted, so scheduled actions and static objects can use it in
// any order of construction or shutdown.
Satk& S() {
  static Satk* s = new Satk();
  return *s;
}

// Copies a text's bytes into the kit heap; `owned` collects the block.
void CopyText(SATKString_t& s, std::vector<void*>* owned) {
  // A text without bytes gets a null pointer, so the copied record does not go on pointing at the
  // caller's buffer.
  if (s.string == nullptr || s.len == 0) {
    s.string = nullptr;
    return;
  }
  // Exactly `len` bytes are copied and no terminator is added, so readers must go by `len`.
  UInt8* b = static_cast<UInt8*>(OSHEAP_Alloc(s.len));
  std::memcpy(b, s.string, s.len);
  // `s` lies inside the record already copied to the heap, so only the copy is redirected and the
  // caller's command stays as it was.
  s.string = b;
  if (owned != nullptr) owned->push_back(b);
}

// Copies byte by byte, so T must be a plain C record. Text pointers in the copy still refer to the
// caller's buffers until CopyText replaces them, which has to happen before the scripting call
// returns.
template <typename T>
T* CopyRecord(const T& cmd, std::vector<void*>* owned) {
  T* r = static_cast<T*>(OSHEAP_Alloc(sizeof(T)));
  std::memcpy(r, &cmd, sizeof(T));
  if (owned != nullptr) owned->push_back(r);
  return r;
}

// Schedules the broadcast; the record must stay allocated until it runs. A command scripted for
// 500 ms is not pending at 200 ms, so a response at that time returns false and frees nothing.
void Deliver(MsgType_t msgType, SATK_EVENTS_t kind, void* record, UInt32 afterMs) {
  SATK_EventData_t ev{};
  ev.msgType = kind;
  ev.u.any = record;
  simnet::After(afterMs, [msgType, kind, ev] {
    Satk& s = S();
    // Set before the broadcast, so that even an answer given while the message is being handed out
    // finds its command pending.
    s.pending[kind] = true;
    if (kind == SATK_EVENT_SETUP_MENU)
      s.menuSet = static_cast<const SetupMenu_t*>(ev.u.any)->items.listSize != 0;
    simnet::Broadcast(msgType, &ev, sizeof ev);
  });
}

// A command whose record and texts the kit keeps until it is answered.
template <typename T>
T* Kept(const T& cmd, SATK_EVENTS_t kind) {
  return CopyRecord(cmd, &S().kept[kind]);
}

// Clearing the list after the deletes keeps the next answer of this kind from freeing the same
// blocks twice. For kinds whose blocks go to the receiver the list is empty and nothing happens.
void FreeKept(SATK_EVENTS_t kind) {
  for (void* b : S().kept[kind]) OSHEAP_Delete(b);
  S().kept[kind].clear();
}

// Two upper-case digits a byte, without separators: {0x0A, 0xFF} gives "0AFF". With n = 0 the
// pointer is not read, so the callers may pass null with a zero length.
std::string Hex(const UInt8* p, size_t n) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02X", p[i]);
    out += b;
  }
  return out;
}

// An empty alpha is reported as not valid with length 0; a longer one than the field is cut to
// STK_CC_ALPHA_SIZE.
void CopyAlpha(const std::vector<UInt8>& alpha, Boolean* valid, UInt8* len, UInt8* out) {
  *valid = !alpha.empty();
  size_t n = alpha.size() < STK_CC_ALPHA_SIZE ? alpha.size() : STK_CC_ALPHA_SIZE;
  *len = static_cast<UInt8>(n);
  if (n > 0) std::memcpy(out, alpha.data(), n);
}

// The control result goes to the requester after the scripted delay.
template <typename T>
void AnswerControl(UInt8 clientID, MsgType_t msgType, const T& rsp) {
  // The response is captured by value and the delay is read now, so a later SimNetSatkSetControl
  // does not alter an answer already on its way.
  simnet::After(S().control.afterMs, [clientID, msgType, rsp] {
    InterTaskMsg_t* msg = SimModemNewMessage(msgType, &rsp, sizeof rsp);
    // Without a message block the answer is dropped, and the requester sees no result.
    if (msg != nullptr) SimModemSendToClient(clientID, msg);
  });
}

}  // namespace

// ---- Scripting ----------------------------------------------------------------------------------

void SimNetSatkCommand(const DisplayText_t& cmd, UInt32 afterMs) {
  // The order matters: the record is copied first, and CopyText then swaps the copied text pointer
  // for a heap block listed under the same kind. Once this returns, the caller's text may go away
  // even though delivery is still ahead.
  DisplayText_t* r = Kept(cmd, SATK_EVENT_DISPLAY_TEXT);
  CopyText(r->stkStr, &S().kept[SATK_EVENT_DISPLAY_TEXT]);
  Deliver(MSG_SATK_EVENT_DISPLAY_TEXT, SATK_EVENT_DISPLAY_TEXT, r, afterMs);
}

void SimNetSatkCommand(const GetInkey_t& cmd, UInt32 afterMs) {
  GetInkey_t* r = Kept(cmd, SATK_EVENT_GET_INKEY);
  CopyText(r->stkStr, &S().kept[SATK_EVENT_GET_INKEY]);
  Deliver(MSG_SATK_EVENT_GET_INKEY, SATK_EVENT_GET_INKEY, r, afterMs);
}

void SimNetSatkCommand(const GetInput_t& cmd, UInt32 afterMs) {
  GetInput_t* r = Kept(cmd, SATK_EVENT_GET_INPUT);
  CopyText(r->stkStr, &S().kept[SATK_EVENT_GET_INPUT]);
  // The prompt and the default text are listed under one kind with the record, so a single
  // terminal response frees up to three blocks.
  CopyText(r->defaultSATKStr, &S().kept[SATK_EVENT_GET_INPUT]);
  Deliver(MSG_SATK_EVENT_GET_INPUT, SATK_EVENT_GET_INPUT, r, afterMs);
}

void SimNetSatkCommand(const PlayTone_t& cmd, UInt32 afterMs) {
  PlayTone_t* r = Kept(cmd, SATK_EVENT_PLAY_TONE);
  CopyText(r->stkStr, &S().kept[SATK_EVENT_PLAY_TONE]);
  Deliver(MSG_SATK_EVENT_PLAY_TONE, SATK_EVENT_PLAY_TONE, r, afterMs);
}

namespace {
void CopyItems(SATKMenuItems_t& items, std::vector<void*>* owned) {
  // The limit keeps the loop inside pItemList. Entries past listSize are not copied and may still
  // hold the caller's pointers, so a receiver must stop at listSize.
  const int n = items.listSize < SATK_MENU_ITEM_MAX ? items.listSize : SATK_MENU_ITEM_MAX;
  for (int i = 0; i < n; ++i) CopyText(items.pItemList[i], owned);
}
}  // namespace

// A menu with listSize 0 removes the current one: its delivery clears menuSet, and menu selections
// are refused from then on.
void SimNetSatkCommand(const SetupMenu_t& cmd, UInt32 afterMs) {
  SetupMenu_t* r = Kept(cmd, SATK_EVENT_SETUP_MENU);
  CopyText(r->title, &S().kept[SATK_EVENT_SETUP_MENU]);
  CopyItems(r->items, &S().kept[SATK_EVENT_SETUP_MENU]);
  Deliver(MSG_SATK_EVENT_SETUP_MENU, SATK_EVENT_SETUP_MENU, r, afterMs);
}

// Unlike SET UP MENU this leaves menuSet alone; the choice comes back as an ordinary response to
// the pending command.
void SimNetSatkCommand(const SelectItem_t& cmd, UInt32 afterMs) {
  SelectItem_t* r = Kept(cmd, SATK_EVENT_SELECT_ITEM);
  CopyText(r->title, &S().kept[SATK_EVENT_SELECT_ITEM]);
  CopyItems(r->items, &S().kept[SATK_EVENT_SELECT_ITEM]);
  Deliver(MSG_SATK_EVENT_SELECT_ITEM, SATK_EVENT_SELECT_ITEM, r, afterMs);
}

void SimNetSatkCommand(const SendSs_t& cmd, UInt32 afterMs) {
  SendSs_t* r = CopyRecord(cmd, nullptr);  // the receiver's from here on
  // With a null list nobody here remembers the block, so the terminal response clears `pending`
  // but frees neither record nor text.
  CopyText(r->text, nullptr);
  Deliver(MSG_SATK_EVENT_SEND_SS, SATK_EVENT_SEND_SS, r, afterMs);
}

void SimNetSatkCommand(const SendUssd_t& cmd, UInt32 afterMs) {
  SendUssd_t* r = CopyRecord(cmd, nullptr);
  CopyText(r->text, nullptr);
  Deliver(MSG_SATK_EVENT_SEND_USSD, SATK_EVENT_SEND_USSD, r, afterMs);
}

// Both phase texts are separate heap blocks, so the receiver gets up to three blocks to release.
void SimNetSatkCommand(const SetupCall_t& cmd, UInt32 afterMs) {
  SetupCall_t* r = CopyRecord(cmd, nullptr);
  CopyText(r->confirmPhaseStr, nullptr);
  CopyText(r->setupPhaseStr, nullptr);
  Deliver(MSG_SATK_EVENT_SETUP_CALL, SATK_EVENT_SETUP_CALL, r, afterMs);
}

void SimNetSatkCommand(const SendMOSMS_t& cmd, UInt32 afterMs) {
  SendMOSMS_t* r = CopyRecord(cmd, nullptr);
  CopyText(r->text, nullptr);
  Deliver(MSG_SATK_EVENT_SEND_SHORT_MSG, SATK_EVENT_SEND_SHORT_MSG, r, afterMs);
}

void SimNetSatkCommand(const SendStkDtmf_t& cmd, UInt32 afterMs) {
  SendStkDtmf_t* r = Kept(cmd, SATK_EVENT_SEND_DTMF);
  CopyText(r->alphaString, &S().kept[SATK_EVENT_SEND_DTMF]);
  Deliver(MSG_SATK_EVENT_SEND_DTMF, SATK_EVENT_SEND_DTMF, r, afterMs);
}

void SimNetSatkCommand(const Refresh_t& cmd, UInt32 afterMs) {
  // The record is copied when this is called, not when the delay ends. No CopyText follows, so
  // nothing that the record might point to is duplicated.
  Deliver(MSG_SATK_EVENT_REFRESH, SATK_EVENT_REFRESH, Kept(cmd, SATK_EVENT_REFRESH), afterMs);
}

void SimNetSatkCommand(const LaunchBrowserReq_t& cmd, UInt32 afterMs) {
  LaunchBrowserReq_t* r = Kept(cmd, SATK_EVENT_LAUNCH_BROWSER);
  CopyText(r->text, &S().kept[SATK_EVENT_LAUNCH_BROWSER]);
  CopyText(r->alpha_id, &S().kept[SATK_EVENT_LAUNCH_BROWSER]);
  Deliver(MSG_SATK_EVENT_LAUNCH_BROWSER, SATK_EVENT_LAUNCH_BROWSER, r, afterMs);
}

void SimNetSatkCommand(const IdleModeText_t& cmd, UInt32 afterMs) {
  IdleModeText_t* r = Kept(cmd, SATK_EVENT_IDLEMODE_TEXT);
  CopyText(r->stkStr, &S().kept[SATK_EVENT_IDLEMODE_TEXT]);
  Deliver(MSG_SATK_EVENT_IDLEMODE_TEXT, SATK_EVENT_IDLEMODE_TEXT, r, afterMs);
}

void SimNetSatkProvideLanguage(UInt32 afterMs) {
  // There is no record, so the event carries null. The command still becomes pending, and its
  // response is accepted with nothing to free.
  Deliver(MSG_SATK_EVENT_PROV_LOCAL_LANG, SATK_EVENT_PROV_LOCAL_LANG, nullptr, afterMs);
}

void SimNetSatkSessionEnd(UInt32 afterMs) {
  // Goes around Deliver because the end of a session is not a command: nothing becomes pending and
  // no response is awaited.
  SATK_EventData_t ev{};
  simnet::After(afterMs,
                [ev] { simnet::Broadcast(MSG_SATK_EVENT_STK_SESSION_END, &ev, sizeof ev); });
}

void SimNetSatkSetupEventList(UInt16 eventMask, UInt32 afterMs) {
  // Low byte first whatever the host's byte order: mask 0x0123 is sent as 23 01.
  UInt8 payload[2] = {static_cast<UInt8>(eventMask), static_cast<UInt8>(eventMask >> 8)};
  SimNetBroadcastRaw(MSG_SIM_MMI_SETUP_EVENT_IND, payload, sizeof payload, afterMs);
}

// Returns a copy, so responses that arrive later do not show in a list fetched earlier.
std::vector<SimNetSatkResponse> SimNetSatkResponses() { return S().responses; }

// Applies to requests made after this call, since each request takes its result, alpha and delay
// from here when it is made.
void SimNetSatkSetControl(const SimNetSatkControl& control) { S().control = control; }

void SimNetSetVoiceBcs(const std::vector<UInt8>& bc1, const std::vector<UInt8>& bc2, UInt8 repeat) {
  S().bc1 = bc1;
  S().bc2 = bc2;
  S().repeat = repeat;
}

// ---- Terminal responses -------------------------------------------------------------------------

Boolean SATKCmdResp(UInt8 clientID, SATK_EVENTS_t event, UInt8 result1, UInt8 result2,
                    const SATKString_t* inString, UInt8 menuID) {
  SimNetSatkResponse r;
  r.clientID = clientID;
  r.event = event;
  r.result1 = result1;
  r.result2 = result2;
  r.menuID = menuID;
  if (inString != nullptr) {
    // Set even when the string pointer is null, so an empty text differs from no text at all; the
    // log shows 0 for the first and -1 for the second.
    r.hasText = true;
    r.textType = inString->unicode_type;
    if (inString->string != nullptr)
      r.text.assign(inString->string, inString->string + inString->len);
  }
  Satk& s = S();
  // Recorded and logged before the checks below, so a test also sees the responses that are
  // refused.
  s.responses.push_back(r);
  simnet::Log("SATKCmdResp %u %u %u %u text %d %s item %u", clientID, event, result1, result2,
              r.hasText ? static_cast<int>(r.text.size()) : -1,
              Hex(r.text.data(), r.text.size()).c_str(), menuID);
  // Must come before any use of `event` as an index into `pending` or `kept`.
  if (event >= kKinds) return false;
  // A menu selection answers no pending command. It is accepted as long as a menu with items is
  // set, any number of times, and frees nothing.
  if (event == SATK_EVENT_MENU_SELECTION) return s.menuSet;
  // Refuses an answer that comes before delivery, and a second answer to the same command.
  if (!s.pending[event]) return false;
  s.pending[event] = false;
  // From here on the record and text pointers sent with the broadcast are dead, so the receiver
  // must have finished with them before it answers.
  FreeKept(event);
  return true;
}

// ---- Envelopes ----------------------------------------------------------------------------------

Result_t SATK_SendCcSetupReq(UInt8 clientID, UInt8 ton, UInt8 npi, const char* number,
                             const UInt8* bc1, const CcSubaddress_t* subaddr, const UInt8* bc2,
                             UInt8 bcRepeat, Boolean simtk_orig) {
  // All four are read below without further checks. bc1 and bc2 must each hold STK_CC_BC_SIZE
  // bytes, because that many are logged and copied whatever they contain.
  if (number == nullptr || bc1 == nullptr || bc2 == nullptr || subaddr == nullptr)
    return RESULT_ERROR;
  // Limited once, for both the log and the copy. The response gets the bytes but no length from
  // here, and the unused rest stays zero from `rsp{}`.
  const UInt8 subLen =
      subaddr->len < STK_CC_SUBADDR_SEND_MAX ? subaddr->len : UInt8{STK_CC_SUBADDR_SEND_MAX};
  simnet::Log("SATK_SendCcSetupReq %u ton %u npi %u %s bc1 %s sub %s bc2 %s rpt %u orig %d",
              clientID, ton, npi, number, Hex(bc1, STK_CC_BC_SIZE).c_str(),
              Hex(subaddr->data, subLen).c_str(), Hex(bc2, STK_CC_BC_SIZE).c_str(), bcRepeat,
              simtk_orig ? 1 : 0);
  const SimNetSatkControl& c = S().control;
  StkCallControlSetupRsp_t rsp{};
  rsp.cc_result = c.result;
  rsp.ton = ton;
  rsp.npi = npi;
  // A scripted number replaces the dialled one and an empty script echoes it back. snprintf cuts a
  // long number and always terminates it.
  std::snprintf(rsp.number, sizeof rsp.number, "%s", c.number.empty() ? number : c.number.c_str());
  std::memcpy(rsp.bc1, bc1, STK_CC_BC_SIZE);
  std::memcpy(rsp.bc2, bc2, STK_CC_BC_SIZE);
  std::memcpy(rsp.subaddr_data, subaddr->data, subLen);
  rsp.bc_repeat = bcRepeat;
  CopyAlpha(c.alpha, &rsp.alpha_id_valid, &rsp.alpha_id_len, rsp.alpha_id);
  AnswerControl(clientID, MSG_STK_CALL_CONTROL_SETUP_RSP, rsp);
  return RESULT_OK;
}

Result_t SATK_SendCcSsReq(UInt8 clientID, UInt8 tonNpi, UInt8 length, const UInt8* bcd,
                          Boolean simtk_orig) {
  // Null is accepted only with length 0, which gives a response without SS data.
  if (bcd == nullptr && length > 0) return RESULT_ERROR;
  simnet::Log("SATK_SendCcSsReq %u type %02X %s orig %d", clientID, tonNpi,
              Hex(bcd, length).c_str(), simtk_orig ? 1 : 0);
  StkCallControlSsRsp_t rsp{};
  rsp.cc_result = S().control.result;
  rsp.ton_npi = tonNpi;
  // The response length is the cut one, so it matches the bytes in ss_data, while the log above
  // shows the full request.
  rsp.ss_len = length < STK_CC_SS_SIZE ? length : UInt8{STK_CC_SS_SIZE};
  // Skips memcpy for an empty string, since `bcd` may then be null and memcpy must not be given a
  // null pointer even for zero bytes.
  if (rsp.ss_len > 0) std::memcpy(rsp.ss_data, bcd, rsp.ss_len);
  CopyAlpha(S().control.alpha, &rsp.alpha_id_valid, &rsp.alpha_id_len, rsp.alpha_id);
  AnswerControl(clientID, MSG_STK_CALL_CONTROL_SS_RSP, rsp);
  return RESULT_OK;
}

Result_t SATK_SendCcUssdReq(UInt8 clientID, UInt8 dcs, UInt8 length, const UInt8* data,
                            Boolean simtk_orig) {
  if (data == nullptr && length > 0) return RESULT_ERROR;
  simnet::Log("SATK_SendCcUssdReq %u dcs %02X %s orig %d", clientID, dcs, Hex(data, length).c_str(),
              simtk_orig ? 1 : 0);
  StkCallControlUssdRsp_t rsp{};
  rsp.cc_result = S().control.result;
  rsp.ussd_data_dcs = dcs;
  // Same limit as for SS: length and data are cut together, and the coding scheme is echoed
  // unchanged.
  rsp.ussd_len = length < STK_CC_USSD_SIZE ? length : UInt8{STK_CC_USSD_SIZE};
  if (rsp.ussd_len > 0) std::memcpy(rsp.ussd_data, data, rsp.ussd_len);
  CopyAlpha(S().control.alpha, &rsp.alpha_id_valid, &rsp.alpha_id_len, rsp.alpha_id);
  AnswerControl(clientID, MSG_STK_CALL_CONTROL_USSD_RSP, rsp);
  return RESULT_OK;
}

Result_t SATK_SendCcSmsReq(UInt8 clientID, UInt8 scToa, UInt8 scLength, const UInt8* scBcd,
                           UInt8 destToa, UInt8 destLength, const UInt8* destBcd,
                           Boolean simtk_orig) {
  // Each address is checked by itself, so either one may be absent as null with length 0.
  if ((scBcd == nullptr && scLength > 0) || (destBcd == nullptr && destLength > 0))
    return RESULT_ERROR;
  simnet::Log("SATK_SendCcSmsReq %u sc %02X %s dest %02X %s orig %d", clientID, scToa,
              Hex(scBcd, scLength).c_str(), destToa, Hex(destBcd, destLength).c_str(),
              simtk_orig ? 1 : 0);
  StkCallControlSmsRsp_t rsp{};
  rsp.cc_result = S().control.result;
  rsp.sca_toa = scToa;
  rsp.sca_number_len = scLength < SATK_SCA_SIZE ? scLength : UInt8{SATK_SCA_SIZE};
  if (rsp.sca_number_len > 0) std::memcpy(rsp.sca_number, scBcd, rsp.sca_number_len);
  rsp.dest_toa = destToa;
  // Both addresses are cut to the same SATK_SCA_SIZE, each with its own length.
  rsp.dest_number_len = destLength < SATK_SCA_SIZE ? destLength : UInt8{SATK_SCA_SIZE};
  if (rsp.dest_number_len > 0) std::memcpy(rsp.dest_number, destBcd, rsp.dest_number_len);
  CopyAlpha(S().control.alpha, &rsp.alpha_id_valid, &rsp.alpha_id_len, rsp.alpha_id);
  AnswerControl(clientID, MSG_STK_CALL_CONTROL_SMS_RSP, rsp);
  return RESULT_OK;
}

// This and the three events below leave only a log line; they change no state and send no message
// back.
Result_t SATK_SendUserActivityEvent() {
  simnet::Log("SATK_SendUserActivityEvent");
  return RESULT_OK;
}

Result_t SATK_SendIdleScreenAvaiEvent() {
  simnet::Log("SATK_SendIdleScreenAvaiEvent");
  return RESULT_OK;
}

Result_t SATK_SendLangSelectEvent(UInt16 language) {
  simnet::Log("SATK_SendLangSelectEvent %04X", language);
  return RESULT_OK;
}

Result_t SATK_SendBrowserTermEvent(Boolean byUser) {
  simnet::Log("SATK_SendBrowserTermEvent %d", byUser ? 1 : 0);
  return RESULT_OK;
}

// ---- Call and SS helpers ------------------------------------------------------------------------

const UInt8 mo_null_bc[STK_CC_BC_SIZE] = {};

// Only logged: the getters below go on returning the scripted capabilities.
void MNCC_ResetVoiceBCs() { simnet::Log("MNCC_ResetVoiceBCs"); }

namespace {
// On false the caller's buffer is left untouched. Otherwise all STK_CC_BC_SIZE bytes are written,
// so `bc` must have that room: the default {0xA0} gives A0 followed by zeros.
Boolean GetBc(const std::vector<UInt8>& from, UInt8* bc) {
  if (from.empty() || bc == nullptr) return false;
  std::memset(bc, 0, STK_CC_BC_SIZE);
  std::memcpy(bc, from.data(), from.size() < STK_CC_BC_SIZE ? from.size() : STK_CC_BC_SIZE);
  return true;
}
}  // namespace

Boolean MNCC_GetVoiceBC1(UInt8* bc) { return GetBc(S().bc1, bc); }
Boolean MNCC_GetVoiceBC2(UInt8* bc) { return GetBc(S().bc2, bc); }
UInt8 MNCC_GetBCRepeatInd() { return S().repeat; }

// Returns the index where the first supplementary field begins, or 0 for none. In "*21*12345#" the
// prefix ends at 1 and the code at 3, where '*' stands, so the result is 4; "**21*123#" gives 5.
UInt8 UTIL_GetNumOffsetInSsStr(const char* ssString) {
  if (ssString == nullptr) return 0;
  // A procedure prefix of '*' and '#', the service code, then '*' and the
  // first supplementary field.
  size_t i = 0;
  while (i < 2 && (ssString[i] == '*' || ssString[i] == '#')) ++i;
  // A plain number such as "12345" has no prefix. Returning 0 is unambiguous, because a field
  // found here has at least the prefix and a '*' before it.
  if (i == 0) return 0;
  while (ssString[i] >= '0' && ssString[i] <= '9') ++i;
  // Covers codes without a field, such as "*#21#", and strings that end after the service code.
  if (ssString[i] != '*') return 0;
  ++i;
  // An empty first field counts as none, as in "*21**10#", and so does an offset that UInt8 cannot
  // hold.
  if (ssString[i] == 0 || ssString[i] == '*' || ssString[i] == '#' || i > 255) return 0;
  return static_cast<UInt8>(i);
}
