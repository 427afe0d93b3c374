// The simulated GSM network and SIM behind the baseband's client interface
// (CcApi.h, SsApi.h, MsApi.h, SmsApi.h, SimApi.h, AtApi.h, SatkApi.h): what a test or
// the host program scripts, and what the model recorded.
//
// The model answers requests at once with their Result_t and sends what
// they set in motion later, in virtual time, from its own kit task
// "SIMNET" (priority 30 on the kit's scale: ahead of "VAZIZEZ" 36, as the
// baseband's protocol tasks are). Every delivery lies at least one tick
// after the request that caused it, so a request never sees its own answer
// before it has returned. Broadcasts go to every registered client
// (SimModem.h); answers of SIM requests go to the callback given with the
// request. The task is made on the first scheduled delivery and waits idle
// when nothing is scheduled.
//
// Default behaviour (all of it can be scripted): a dialled call begins
// after 100 ms, calls after 300 ms and alerts after 1 s; it is answered
// only when its callee is scripted to; hold, retrieve, swap, join, split
// and transfer are confirmed after 300 ms; a release request is confirmed
// after 300 ms with normal clearing. After power-up the radio registers
// after 1 s on the serving network (if one is set). Supplementary-service
// requests are answered after 500 ms from the state the model keeps
// (forwarding registrations, barrings with their password "0000", call
// waiting). A sent message is accepted after 1 s.
//
// Every request made of the model appends a line to SimModemCalls().
//
// Relies on the chip kit and the client registration of SimModem.h.
#pragma once

#include <string>
#include <vector>

#include "simmodem/AtApi.h"
#include "simmodem/CcApi.h"
#include "simmodem/MsApi.h"
#include "simmodem/SatkApi.h"
#include "simmodem/SimApi.h"
#include "simmodem/SimFileApi.h"
#include "simmodem/SmsApi.h"
#include "simmodem/SsApi.h"

constexpr int SIMNET_TASK_PRIORITY = 30;
constexpr int SIMNET_PLMN_MAX = 16;
constexpr int SIMNET_CALL_MAX = 15;  // call indices 1 to 15

// ---- Raw deliveries -----------------------------------------------------------------------------
// Broadcasts a message with a copy of `length` bytes of `payload` after
// `afterMs` (at least one tick): for payloads the model would not make
// itself, malformed ones included.
void SimNetBroadcastRaw(MsgType_t msgType, const void* payload, UInt16 length, UInt32 afterMs);

// ---- SIM card
// ------------------------------------------------------------------------------------- The card's
// home network from its IMSI ("21404", "310260").
void SimNetSetSim(const char* homeMccMnc, bool pinOk = true);
// What SIM_GetSIMType and SIM_IsTestSIM answer (a normal card by default).
void SimNetSetSimType(SIMType_t type);
void SimNetSetAcm(UInt32 acm, UInt32 acmMax, SIMAccess_t result = SIMACCESS_SUCCESS);
// SMS records of the card (0: no SMS storage); records start free.
void SimNetSetSimSmsCapacity(UInt8 records);
void SimNetSetSimSmsRecord(UInt16 recNo, SIMSMSMesgStatus_t status,
                           const std::vector<UInt8>& scaAndTpdu);
SIMSMSMesg_t SimNetSimSmsRecord(UInt16 recNo);
// The next record write fails with SIMACCESS_MEMORY_EXCEEDED.
void SimNetFailNextSimSmsWrite();
// MSG_SIM_SVC_PROV_NAME_RSP as the SIM adaptation's read would bring it.
void SimNetSendSpn(SIMAccess_t result, UInt8 flag1, UInt8 flag2, const char* name, UInt32 afterMs);

// ---- SIM card files, PINs and start-up (SimFileApi.h) ----------------------------------------
// The card the SIM requests and indications answer from. Until a test sets
// one, no card is inserted: SIM_GetPinStatus answers SIM_ABSENT_STATUS.
struct SimNetCard {
  SIM_APPL_TYPE_t type = SIM_APPL_2G;
  std::string pin1 = "1234", puk1 = "12345678", pin2 = "5678", puk2 = "87654321";
  bool pin1Enabled = true;
  UInt8 pin1Attempts = 3, puk1Attempts = 10, pin2Attempts = 3, puk2Attempts = 10;
  std::string imsi = "214040123456789";
  std::vector<UInt8> iccid = {0x98, 0x34, 0x40, 0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0xF2};
  std::vector<UInt8> lp = {0x01};                     // EF LP (2G) or the LI language codes (3G)
  std::vector<UInt8> ecc = {0x11, 0xF2, 0xFF};        // EF ECC, 3 bytes a code
  std::vector<UInt8> sst = {0xFF, 0x3F, 0xFF, 0xFF};  // services 1 to 16 allocated and active
  std::vector<UInt8> ust = {0xFF, 0xFF, 0xFF};
  std::vector<UInt8> gid1, gid2;
  std::vector<UInt8> spn;       // 16 bytes, empty: none
  std::vector<UInt8> cphsInfo;  // EF CPHS information, empty: not a CPHS card
  std::string ons, onss;        // CPHS operator name and short form
  bool fdn = false;             // fixed dialling on
};
// Puts `card` in the slot with its default files (EF ADN of 10 empty 28-byte
// records, EF FDN of 5, EF SMS of 5, EF ECC, EF CPHS information when given),
// not yet detected.
void SimNetSetCard(const SimNetCard& card);
// The kit looks into the slot after `afterMs`: MSG_SIM_DETECTION_IND for the
// card there at once; when PIN1 needs no entry the cached-data indication
// follows after 200 ms, as it does after a successful verify or unblock. An
// empty slot is reported (SIM_APPL_INVALID) only when the kit's card search
// ends, SIMNET_CARD_SEARCH_MS later, as a kit concludes that no card
// answers; a card put in meanwhile is reported then instead. So the empty
// slot of a phone that boots without a card comes after the platform's SIM
// device has set the SIM adaptation up.
constexpr UInt32 SIMNET_CARD_SEARCH_MS = 1500;
void SimNetInsertCard(UInt32 afterMs);
// The card goes away: MSG_SIM_DETECTION_IND with SIM_APPL_INVALID.
void SimNetRemoveCard(UInt32 afterMs);
// A file of the card (SIM_KIT_FTYPE_*; records of recLen for record files),
// with its read and update access conditions (GSM nibbles: 0 always,
// 1 PIN1, 2 PIN2, 15 never).
void SimNetSetFile(UInt16 efid, UInt8 fileType, UInt8 recLen, const std::vector<UInt8>& bytes,
                   UInt8 readAcl = 1, UInt8 updateAcl = 1);
std::vector<UInt8> SimNetFile(UInt16 efid);
// The card's PIN state now.
UInt8 SimNetPin1AttemptsLeft();
UInt8 SimNetPuk1AttemptsLeft();
// The next file-data answer (read, record read, search) claims `claim`
// more bytes than it carries: a damaged answer.
void SimNetDamageNextFileAnswer(UInt16 claim);

// ---- Networks and registration ------------------------------------------------------------------
struct SimNetPlmn {
  const char* mccMnc;  // "21401", "310260"
  UInt16 lac = 0x1001;
  UInt16 cellId = 0x2002;
  UInt8 rac = 3;
  MSRat_t rat = RAT_GSM;
  bool forbidden = false;
  const char* longName = "";
  const char* shortName = "";
  PlmnNameType_t nameType = PLMN_NAME_TYPE_LKUP_TABLE;
  bool gprs = true;
  bool egprs = false;
};
// Adds a network in radio range; its index, or -1 when SIMNET_PLMN_MAX are known.
int SimNetAddPlmn(const SimNetPlmn& plmn);
// The network automatic selection and power-up register on (-1: none).
void SimNetSetServingPlmn(int index);
// Registration messages for the registered (or serving) network: first
// MSG_REG_GSM_IND with `gsm`, then MSG_REG_GPRS_IND with `gprs`.
void SimNetRegister(MSRegState_t gsm, MSRegState_t gprs, NetworkCause_t cause, UInt32 afterMs);
// One registration message of either domain.
void SimNetSendRegistration(MsgType_t msgType, MSRegState_t state, NetworkCause_t cause,
                            UInt32 afterMs);
// The measurement SYS_GetRxSignalInfo answers from now on, and MSG_RSSI_IND.
void SimNetSetSignal(UInt8 level, UInt8 quality, UInt32 afterMs);
void SimNetSetRat(MSRat_t rat);
void SimNetSendNitz(const RTCTime_t& time, Int8 zoneQuarters, UInt8 dst, UInt32 afterMs);
void SimNetSendTimeZone(Int8 zoneQuarters, UInt8 dst, UInt32 afterMs);
// MSG_NETWORK_NAME_IND; NULL or "" leaves that name out. From then on the
// registered network is named by these names where its own are look-up
// table names (MS_GetPLMNNameByCode answers them with PLMN_NAME_TYPE_NITZ).
void SimNetSendNetworkName(const char* longName, const char* shortName, UInt32 afterMs);
void SimNetSendHomeZone(UInt8 status, const char* tag, UInt32 afterMs);
// The next MS_PlmnSelect, MS_SetSupportedRATandBand is refused (RESULT_ERROR).
void SimNetRefuseNextPlmnSelect();
void SimNetRefuseNextBand();
// The result a manual selection that runs confirms with (1 by default for a
// known network that is not forbidden, 2 otherwise).
void SimNetSetPlmnSelectResult(UInt16 result);

// ---- Calls --------------------------------------------------------------------------------------
struct SimNetCallee {
  UInt32 alertMs = 1000;    // after dialling; 0: never alerts
  UInt32 answerMs = 0;      // after dialling; 0: never answers
  bool busy = false;        // busy instead of alerting, then released with cause 17
  Cause_t rejectCause = 0;  // released with this cause at rejectMs instead
  UInt32 rejectMs = 0;
  Cause_t dropCause = 0;  // released with this cause at dropMs after dialling
  UInt32 dropMs = 0;
  UInt8 dropDials = 0;  // only the first n dials of this number drop (0: every dial)
  ProgressInd_t progress = MNCC_NO_PROGRESS;  // of the alerting status and the connection
};
// Behaviour of the called party `number` (as dialled); "" for every other.
void SimNetSetCallee(const char* number, const SimNetCallee& callee);
// An incoming call (a waiting call while another call exists); its index,
// or CALL_INDEX_MAX when the model has no room.
CallIndex_t SimNetIncomingCall(const char* number, UInt8 ton, UInt8 present, CCallType_t type,
                               bool line2, UInt32 afterMs);
// The far end releases the call.
void SimNetRemoteRelease(CallIndex_t index, Cause_t cause, UInt32 afterMs);
void SimNetCallStatus(CallIndex_t index, CCallState_t state, ProgressInd_t progress,
                      UInt32 afterMs);
void SimNetPreConnect(CallIndex_t index, ProgressInd_t progress, UInt32 afterMs);
// The next call-control request answers `result` at once and does nothing.
void SimNetFailNextCallRequest(Result_t result);
// The next hold, retrieve, swap, join, split or transfer is answered with
// its failure result and `cause`.
void SimNetFailNextCallAction(NetworkCause_t cause);
void SimNetCallNotify(CallIndex_t index, CallNotifySS_t notify, UInt32 afterMs);
void SimNetCallingName(CallIndex_t index, const char* name, UInt32 afterMs);
void SimNetCugNotify(CallIndex_t index, UInt16 cugIndex, UInt32 afterMs);
void SimNetEctNotify(CallIndex_t index, UInt32 afterMs);
void SimNetCallMeter(CallIndex_t index, UInt32 ccm, UInt32 afterMs);
void SimNetConnectedLine(CallIndex_t index, const char* number, bool allowed);
// The type CC_GetCallType reports for the live call `index` from now on
// (a video call, say, which the model never dials itself).
void SimNetSetCallType(CallIndex_t index, CCallType_t type);
// Index of the model's call to `number` (the last dialled or received), or
// CALL_INDEX_MAX.
CallIndex_t SimNetCallIndexOf(const char* number);
int SimNetLiveCalls();

// ---- Supplementary services ---------------------------------------------------------------------
// The next SS answer carries `cause` instead of the model's own.
void SimNetSsFailNext(NetworkCause_t cause);
// The next SS request answers `result` at once and nothing follows.
void SimNetSsRefuseNext(Result_t result);
// The next SS request is accepted but fails on its way: MSG_SS_CALL_REQ_FAIL.
void SimNetSsReqFailNext(Result_t result);
void SimNetSsSetIdentification(SsCode_t code, UInt8 activated, ServiceStatus_t status);
void SimNetSsSetCnap(bool provisioned);

struct SimNetUssdStep {
  std::string expect;  // the string the network expects ("" any)
  USSDService_t type = USSD_RELEASE_COMPLETE_RETURN_RESULT;
  std::string text;
  UInt8 dcs = 0x0F;
  bool ucs2 = false;
  SuppSvcStatus_t err = SUPPSVCSTATUS_DEACTIVATED;
  UInt32 afterMs = 500;
  bool endSession = false;  // MSG_USSD_SESSION_END_IND follows 100 ms later
};
// Answers of the network to the next USSD strings (SS_SendUSSDConnectReq,
// SS_SendUSSDData), in order.
void SimNetScriptUssd(const std::vector<SimNetUssdStep>& steps);
// USSD data the network sends by itself (MSG_USSD_DATA_IND by default).
void SimNetUssdFromNetwork(USSDService_t type, const char* text, UInt8 dcs, UInt32 afterMs,
                           MsgType_t msgType = MSG_USSD_DATA_IND);
void SimNetUssdSessionEnd(UInt32 afterMs);

// ---- Short messages and cell broadcast ----------------------------------------------------------
struct SimNetSubmission {
  std::vector<UInt8> tpdu;
  std::vector<UInt8> sca;  // len, toa, digits; empty when the SIM's was used
};
std::vector<SimNetSubmission> SimNetSubmissions();
// The result the next submission is answered with.
void SimNetSetSubmitResult(SmsSubmitRspType_t type, UInt16 cause);
// A message from the network: the service-centre address and the
// transfer unit as one PDU (3GPP TS 23.040). recNo: the SIM record the
// baseband stored it in, 0xFFFF none. The model decodes it as the
// baseband does and sends MSG_SMSPP_DELIVER_IND (or the push message
// `msgType`). FALSE when the PDU cannot be decoded.
bool SimNetDeliverSms(const std::vector<UInt8>& pdu, UInt16 recNo, UInt32 afterMs,
                      MsgType_t msgType = MSG_SMSPP_DELIVER_IND);
bool SimNetDeliverStatusReport(const std::vector<UInt8>& pdu, UInt32 afterMs);
// Acknowledgements the phone sent, "DELIVER SUCCESS", "STATUS_REPORT MEM_EXCEEDED", ...
std::vector<std::string> SimNetAcks();
// One broadcast page (82 octets as on the air, NoOctets of them used).
void SimNetCellBroadcast(UInt16 msgId, UInt16 serial, UInt8 dcs, UInt8 pageNo, UInt8 pages,
                         const std::vector<UInt8>& octets, UInt32 afterMs);
bool SimNetCbReceiving();
std::vector<UInt16> SimNetCbChannels();

// ---- AT command task ---------------------------------------------------------------------------
// Payloads of the messages posted to the AT command task, in order.
std::vector<std::vector<UInt8>> SimNetAtMessages();
// Where the posted messages go once the AT command task runs (the kit's AT
// stand-in sets it; NULL: each message is only recorded and released).
void SimNetSetAtTaskSink(void (*sink)(InterTaskMsg_t* msg));

// ---- SIM toolkit (SatkApi.h) ----------------------------------------------------------------
// A proactive command of the card: the record, with copies of its texts,
// goes into the kit heap and its toolkit message is broadcast after
// `afterMs`. The caller's record and texts are not kept.
void SimNetSatkCommand(const DisplayText_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const GetInkey_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const GetInput_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const PlayTone_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SetupMenu_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SelectItem_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SendSs_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SendUssd_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SetupCall_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SendMOSMS_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const SendStkDtmf_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const Refresh_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const LaunchBrowserReq_t& cmd, UInt32 afterMs);
void SimNetSatkCommand(const IdleModeText_t& cmd, UInt32 afterMs);
// PROVIDE LOCAL INFORMATION (language), the end of the proactive session,
// and the event list of SET UP EVENT LIST (TS 11.14 bit mask, bit n for
// event n) as MSG_SIM_MMI_SETUP_EVENT_IND.
void SimNetSatkProvideLanguage(UInt32 afterMs);
void SimNetSatkSessionEnd(UInt32 afterMs);
void SimNetSatkSetupEventList(UInt16 eventMask, UInt32 afterMs);

// Every SATKCmdResp the kit was given, in order.
struct SimNetSatkResponse {
  UInt8 clientID = 0;
  SATK_EVENTS_t event = SATK_EVENT_DISPLAY_TEXT;
  UInt8 result1 = 0, result2 = 0;
  bool hasText = false;  // a text was passed
  std::vector<UInt8> text;
  Unicode_t textType = UNICODE_GSM;
  UInt8 menuID = 0;
};
std::vector<SimNetSatkResponse> SimNetSatkResponses();

// How the card answers the next call-control and MO short-message control
// envelopes: the result, a number that replaces the requested one ("" keeps
// it, set-up only), an alpha identifier (empty: none), and the delay.
struct SimNetSatkControl {
  StkCallControlResult_t result = STK_CC_ALLOWED_NO_MOD;
  std::string number;
  std::vector<UInt8> alpha;
  UInt32 afterMs = 100;
};
void SimNetSatkSetControl(const SimNetSatkControl& control);
// The voice bearer capabilities and repeat indicator of the call family
// (MNCC_GetVoiceBC1/2, MNCC_GetBCRepeatInd); an empty one is absent.
// Default: BC1 {0xA0}, no BC2, repeat 0.
void SimNetSetVoiceBcs(const std::vector<UInt8>& bc1, const std::vector<UInt8>& bc2, UInt8 repeat);
