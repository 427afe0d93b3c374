// Supplementary services and USSD of the modem adaptation (ModemNimbSS.h):
// the SS context, the value conversions, the requests that the SS port
// forwards, the USSD delay that holds a network request for 1,000 ticks
// before it goes up, and the handlers of the baseband's SS answers.
//
// Passwords, numbers and USSD texts come from outside: each is bounded by
// the field that keeps it; payload counts are bounded by the payload's
// length and the record arrays. Passwords never reach a debug line.
//
// Relies on the baseband's SS calls, the dial-string parser, the network
// getters (operator rules), the OEM telephony SS port (OemTapiSS.h), the
// OEM message task and the kit's timers.
#include "ModemNimbSS.h"

#include <cstring>

#include "ModemNimb.h"
#include "OemTapiSS.h"
#include "simmodem/AtApi.h"
#include "simmodem/MsApi.h"

BOOL TimerReject = FALSE;

namespace {

OemTapiSsCntx gSsCntx = {SS_CNTX_IDLE,
                         TAPI_CALL_BARRING_ALL,
                         TAPI_CALL_FORWARD_UNIVERSAL,
                         TAPI_SS_UNKNOWN,
                         SSOPERATION_ACT_SS,
                         {USSD_IND, USSD_GSM_CODE, 0, 0, {}},
                         nullptr,
                         0,
                         {},
                         0,
                         {},
                         {},
                         {}};

struct Pair {
  UINT8 tapi;
  UINT8 baseband;
};

constexpr Pair kBarring[] = {
    {TAPI_CALL_BARRING_ALL, SS_CALLBAR_TYPE_ALL},
    {TAPI_CALL_BARRING_OUTGOING, SS_CALLBAR_TYPE_OUTGOING},
    {TAPI_CALL_BARRING_ALL_OUTGOING_CALLS, SS_CALLBAR_TYPE_OUT_ALL},
    {TAPI_CALL_BARRING_ALL_OUTGOING_INTERN_CALL, SS_CALLBAR_TYPE_OUT_INTL},
    {TAPI_CALL_BARRING_ALL_OUTGOING_INTERN_CALL_EXCEPT, SS_CALLBAR_TYPE_OUT_INTL_EXCL_HPLMN},
    {TAPI_CALL_BARRING_INCOMING, SS_CALLBAR_TYPE_INCOMING},
    {TAPI_CALL_BARRING_ALL_INCOMING_CALLS, SS_CALLBAR_TYPE_INC_ALL},
    {TAPI_CALL_BARRING_ALL_INCOMING_CALLS_ROAMING, SS_CALLBAR_TYPE_INC_ROAM_OUTSIDE_HPLMN},
};

// Both universal flavours give reason 5; 5 gives universal back.
constexpr Pair kForwarding[] = {
    {TAPI_CALL_FORWARD_UNIVERSAL, SS_CALLFWD_REASON_ALL_CF},
    {TAPI_CALL_FORWARD_ALL_FLAVORS, SS_CALLFWD_REASON_ALL_CF},
    {TAPI_CALL_FORWARD_UNCONDTIONAL, SS_CALLFWD_REASON_UNCONDITIONAL},
    {TAPI_CALL_FORWARD_ALL_CONDITIONAL_FLAVORS, SS_CALLFWD_REASON_ALL_CONDITIONAL},
    {TAPI_CALL_FORWARD_DONT_ANSWER, SS_CALLFWD_REASON_BUSY},
    {TAPI_CALL_FORWARD_NO_REPLY, SS_CALLFWD_REASON_NO_REPLY},
    {TAPI_CALL_FORWARD_UNREACHABLE, SS_CALLFWD_REASON_NOT_REACHABLE},
};

constexpr Pair kServices[] = {
    {TAPI_SS_TS_ALL_SPEECH, SVC_CLS_SPEECH},
    {TAPI_SS_TS_TELEPHONY, SVC_CLS_SPEECH},
    {TAPI_SS_TS_ALL_DATA_TELESERVICES, SVC_CLS_DATA},
    {TAPI_SS_TS_ALL_DATA, SVC_CLS_DATA},
    {TAPI_SS_TS_DATA_PACKET, SVC_CLS_DATA},
    {TAPI_SS_TS_FACS, SVC_CLS_FAX},
    {TAPI_SS_TS_SMS, SVC_CLS_SMS},
    {TAPI_SS_TS_ALL_TELESERVICES_EXCEPT_SMS, SVC_CLS_ALL_TELE_EXCEPT_SMS},
    {TAPI_SS_TS_ALL_PLMN_SPEC_TELE, SVC_CLS_PLMN_TELE},
    {TAPI_SS_TS_PLMN_SPEC_TELE_1, SVC_CLS_PLMN_TELE},
    {TAPI_SS_BS_ALL_BEARER_SERVICES, SVC_CLS_ALL_BEARER},
    {TAPI_SS_BS_ALL_ASYNCHRONOUS, SVC_CLS_ALL_ASYNC},
    {TAPI_SS_BS_ALL_SYNCHRONOUS, SVC_CLS_ALL_SYNC},
    {TAPI_SS_BS_DATA_CIRCUIT_SYNC, SVC_CLS_DATA_CIRCUIT_SYNC},
    {TAPI_SS_BS_DATA_CIRCUIT_ASYNC, SVC_CLS_DATA_CIRCUIT_ASYNC},
    {TAPI_SS_BS_ALL_DATA_PADCA, SVC_CLS_PADCA},
};

// Baseband class 0..13 -> telecommunication service.
constexpr UINT8 kClassBack[] = {0, 2, 8, 3, 4, 6, 5, 25, 24, 30, 27, 31, 26, 23};

// NetworkCause_t of an SS answer (0..31) -> TapiSSOperationCause; 255 marks
// the causes that become 36.
constexpr UINT8 kSsAnswerCauses[] = {
    0,  255, 255, 255, 255, 255, 255, 255, 255, 8,  9,  10, 11, 12, 13,  122,
    17, 18,  19,  20,  21,  27,  34,  35,  17,  37, 37, 43, 71, 72, 255, 127,
};
static_assert(sizeof(kSsAnswerCauses) == 32);

// SuppSvcStatus_t 2..31 -> TapiSSOperationCause of the same meaning.
constexpr UINT8 kSuppSvcCauses[] = {
    8,  9,  10, 11, 12, 13, 16, 17, 18,  19, 20,  21,  27,  29,  30,
    34, 35, 36, 37, 38, 43, 54, 71, 121, 72, 122, 123, 124, 125, 127,
};
static_assert(sizeof(kSuppSvcCauses) == 30);

UINT8 Lookup(const Pair* table, size_t n, UINT8 value, bool toBaseband, UINT8 otherwise) {
  for (size_t i = 0; i < n; ++i) {
    if (toBaseband && table[i].tapi == value) return table[i].baseband;
    if (!toBaseband && table[i].baseband == value) return table[i].tapi;
  }
  return otherwise;
}

void CopyBounded(char* dst, size_t dstSize, const char* src, size_t srcMax) {
  size_t n = src != nullptr ? strnlen(src, srcMax) : 0;
  if (n > dstSize - 1) n = dstSize - 1;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = 0;
}

void Begin(UINT8 ssOperation) {
  gSsCntx.callNo = SS_CNTX_BUSY;
  gSsCntx.ssOperation = ssOperation;
}

// The converted MCC and MNC of the registered network.
bool RegisteredOn(UINT16 mcc, UINT16 mnc) {
  UINT16 raw = MS_GetPlmnMCC();
  return MS_PlmnConvertRawMcc(raw) == mcc && MS_PlmnConvertRawMnc(raw, MS_GetPlmnMNC()) == mnc;
}

void UssdTimerExpired(UInt32 id) {
  // Interrupt context: only a message to the OEM task, which delivers.
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_GLUE_SS_USSD_STOP_TIMER, sizeof(UINT32));
  if (msg == nullptr) return;
  UINT32 v = id;
  std::memcpy(msg->dataBuf, &v, sizeof v);
  PostMsgToOem(msg);
}

BOOL SendUssd(UINT8 length, const char* text, size_t textMax, UINT8 dcs) {
  USSDString_t u;
  std::memset(&u, 0, sizeof u);
  size_t n = strnlen(text, textMax);
  if (n > length) n = length;
  if (n > sizeof u.string) n = sizeof u.string;
  std::memcpy(u.string, text, n);
  u.used_size = static_cast<UInt8>(n);
  u.dcs = dcs;
  SS_SendUSSDConnectReq(vaziZez_client_id, &u);
  return TRUE;
}

// A service string the phone will not send: the service hears so, and the
// context is free for the next request.
BOOL NotSent(const char* why) {
  SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbSSTapiSendSSUSSDStringReq: not sent, %s\n", why);
  OemTapiSSCommonErrorInd(SS_OPERATION_UNEXPECTEDDATAVALUE);
  __ModemNimbInitSsCntx();
  return TRUE;
}

template <class T>
const T* Payload(const InterTaskMsg_t* msg, const char* handler, size_t need = sizeof(T)) {
  if (msg->dataBuf == nullptr || msg->dataLength < need) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "%s: payload of %u bytes is too short\n", handler,
                   static_cast<unsigned>(msg->dataLength));
    return nullptr;
  }
  return static_cast<const T*>(msg->dataBuf);
}

TapiSSStatus StatusOf(UINT8 cause) {
  if (cause != 0) return TAPI_SS_STATUS_NOTHING;
  switch (gSsCntx.ssOperation) {
    case SSOPERATION_ERAS_SS:
    case SSOPERATION_DEACT_SS:
      return TAPI_SS_STATUS_PROVISIONED;
    case SSOPERATION_REG_SS:
    case SSOPERATION_ACT_SS:
    case SSOPERATION_INTERROGATE_SS:
      return TAPI_SS_STATUS_ACTIVE;
    default:
      return TAPI_SS_STATUS_NOTHING;
  }
}

void CopyUssdText(TapiUSSDRecord* r, const USSData_t& d, size_t payloadRoom) {
  size_t n = d.used_size;
  if (n > sizeof d.string) n = sizeof d.string;
  if (n > payloadRoom) n = payloadRoom;
  if (n > sizeof r->USSDString - 1) n = sizeof r->USSDString - 1;
  std::memset(r->USSDString, 0, sizeof r->USSDString);
  std::memcpy(r->USSDString, d.string, n);
  r->USSDStringLength = static_cast<INT32>(n);
}

}  // namespace

OemTapiSsCntx* theSsCntxPtr = &gSsCntx;

void __ModemNimbInitUssdRecord() {
  Timer_t t = gSsCntx.ussdTimer;
  gSsCntx.ussdTimer = nullptr;
  if (t != nullptr) OSTIMER_DestroyDebug(t, __FILE__, __LINE__);
  std::memset(&gSsCntx.ussdRecord, 0, sizeof gSsCntx.ussdRecord);
  gSsCntx.ussdRecord.EncodeType = USSD_GSM_CODE;
  gSsCntx.msgType = 0;
}

void __ModemNimbInitSsCntx() {
  gSsCntx.callNo = SS_CNTX_IDLE;
  gSsCntx.flavorBarring = TAPI_CALL_BARRING_ALL;
  gSsCntx.flavorForwarding = TAPI_CALL_FORWARD_UNIVERSAL;
  gSsCntx.telecommService = TAPI_SS_UNKNOWN;
  gSsCntx.ssOperation = SSOPERATION_ACT_SS;
  gSsCntx.delayTimer = 0;
  gSsCntx.phoneNumber[0] = 0;
  gSsCntx.currentPwd[0] = gSsCntx.newPwd[0] = gSsCntx.reNewPwd[0] = 0;
  __ModemNimbInitUssdRecord();
}

// ---- Conversions --------------------------------------------------------------------------------

SsCallBarType_t __ModemNimbSsConvertBarringFlavor(UINT8 flavor) {
  return static_cast<SsCallBarType_t>(Lookup(kBarring, std::size(kBarring), flavor, true, 0));
}
UINT8 __ModemNimbSsConvertBarringType(UINT8 type) {
  return Lookup(kBarring, std::size(kBarring), type, false, 0);
}
SsCallFwdReason_t __ModemNimbSsConvertForwardFlavor(UINT8 flavor) {
  return static_cast<SsCallFwdReason_t>(
      Lookup(kForwarding, std::size(kForwarding), flavor, true, 0));
}
UINT8 __ModemNimbSsConvertForwardReason(UINT8 reason) {
  return Lookup(kForwarding, std::size(kForwarding), reason, false, 0);
}
SsSvcCls_t __ModemNimbSsConvertService(UINT8 service) {
  return static_cast<SsSvcCls_t>(Lookup(kServices, std::size(kServices), service, true, 0));
}
UINT8 __ModemNimbSsConvertClass(UINT8 svcCls) {
  return svcCls < std::size(kClassBack) ? kClassBack[svcCls] : static_cast<UINT8>(TAPI_SS_UNKNOWN);
}

UINT8 __ModemNimbSsConvertMode(UINT8 mode) {
  switch (mode) {
    case SS_MODE_DISABLE:
      return SSOPERATION_DEACT_SS;
    case SS_MODE_ENABLE:
      return SSOPERATION_ACT_SS;
    case SS_MODE_INTERROGATE:
      return SSOPERATION_INTERROGATE_SS;
    case SS_MODE_REGISTER:
      return SSOPERATION_REG_SS;
    case SS_MODE_ERASE:
      return SSOPERATION_ERAS_SS;
    default:
      return 255;
  }
}

UINT8 __ModemNimbSsConvertNetworkCause(UINT8 cause) {
  if (cause < sizeof kSsAnswerCauses && kSsAnswerCauses[cause] != 255)
    return kSsAnswerCauses[cause];
  return static_cast<UINT8>(SS_OPERATION_UNEXPECTEDDATAVALUE);
}

UINT8 __ModemNimbSsConvertSuppSvcStatus(UINT8 status) {
  if (status <= SUPPSVCSTATUS_ACTIVATED) return SS_OPERATION_SUCCESS;
  if (status <= SUPPSVCSTATUS_RESOURCE_NOT_AVAILABLE) return kSuppSvcCauses[status - 2];
  return SS_OPERATION_UNKNOWNERROR;
}

UINT8 __ModemNimbSsConvertResult(Result_t result) {
  switch (result) {
    case RESULT_OK:
    case RESULT_DONE:
      return SS_OPERATION_SUCCESS;
    case SS_NETWORK_NOT_AVAILABLE:
      return SS_OPERATION_NOTAVAILABLE;
    case SS_OPERATION_IN_PROGRESS:
      return SS_OPERATION_RESOURCESNOTAVAILABLE;
    case SS_INVALID_PASSWORD_LENGTH:
      return SS_OPERATION_PWREGISTRATIONFAILURE;
    default:
      return SS_OPERATION_INCOMPATIBILITY;
  }
}

TapiCLIRStatus __ModemNimbSsConvertClirStatus(UINT8 status) {
  switch (status) {
    case SERVICESTATUS_PERMANENT:
      return TAPI_CLIR_STATUS_PERMANENT;
    case SERVICESTATUS_TEMP_DEFAULT_RESTRICTED:
      return TAPI_CLIR_STATUS_TEMPORARY_DEFAULT_RESTRICTED;
    case SERVICESTATUS_TEMP_DEFAULT_ALLOWED:
      return TAPI_CLIR_STATUS_TEMPORARY_DEFAULT_ALLOWED;
    default:
      return TAPI_CLIR_STATUS_REJECTED;
  }
}

// ---- Requests -----------------------------------------------------------------------------------

BOOL ModemNimbSSTapiInitSS() {
  __ModemNimbInitSsCntx();
  TimerReject = FALSE;
  return TRUE;
}

static BOOL Barring(SsMode_t mode, UINT8 operation, TapiCallBarringFlavor flavor,
                    const char* password, TapiSSTelecommService service) {
  Begin(operation);
  gSsCntx.flavorBarring = flavor;
  gSsCntx.telecommService = service;
  CopyBounded(gSsCntx.currentPwd, sizeof gSsCntx.currentPwd, password, TAPI_SS_PASSWORD_SIZE);
  Result_t r =
      SS_SendCallBarringReq(vaziZez_client_id, mode, __ModemNimbSsConvertBarringFlavor(flavor),
                            __ModemNimbSsConvertService(service), gSsCntx.currentPwd);
  if (r != RESULT_OK) {
    if (mode == SS_MODE_ENABLE)
      OemTapiBarringActCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
    else
      OemTapiBarringDeActCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
    __ModemNimbInitSsCntx();
  }
  return TRUE;
}

BOOL ModemNimbSSTapiBarringActReq(TapiCallBarringFlavor flavor, const char* password,
                                  TapiSSTelecommService service) {
  return Barring(SS_MODE_ENABLE, SSOPERATION_ACT_SS, flavor, password, service);
}

BOOL ModemNimbSSTapiBarringDeActReq(TapiCallBarringFlavor flavor, const char* password,
                                    TapiSSTelecommService service) {
  return Barring(SS_MODE_DISABLE, SSOPERATION_DEACT_SS, flavor, password, service);
}

BOOL ModemNimbSSTapiBarringChangePWReq(const char* oldPassword, const char* newPassword) {
  gSsCntx.callNo = SS_CNTX_BUSY;
  CopyBounded(gSsCntx.currentPwd, sizeof gSsCntx.currentPwd, oldPassword, TAPI_SS_PASSWORD_SIZE);
  CopyBounded(gSsCntx.newPwd, sizeof gSsCntx.newPwd, newPassword, TAPI_SS_PASSWORD_SIZE);
  std::memcpy(gSsCntx.reNewPwd, gSsCntx.newPwd, sizeof gSsCntx.reNewPwd);
  Result_t r = SS_SendCallBarringPWDChangeReq(vaziZez_client_id, SS_CALLBAR_TYPE_ALL,
                                              gSsCntx.currentPwd, gSsCntx.newPwd, gSsCntx.reNewPwd);
  if (r != RESULT_OK) {
    OemTapiBarringChangePWCnf(SS_OPERATION_NOTAVAILABLE);
    __ModemNimbInitSsCntx();
  }
  return TRUE;
}

BOOL ModemNimbSSTapiBarringQueryStatusReq(TapiCallBarringFlavor flavor,
                                          TapiSSTelecommService service) {
  Begin(SSOPERATION_INTERROGATE_SS);
  gSsCntx.flavorBarring = flavor;
  gSsCntx.telecommService = service;
  Result_t r =
      SS_QueryCallBarringStatus(vaziZez_client_id, __ModemNimbSsConvertBarringFlavor(flavor),
                                __ModemNimbSsConvertService(service));
  if (r != RESULT_OK) {
    OemTapiBarringQueryStatusCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
    __ModemNimbInitSsCntx();
  }
  return TRUE;
}

static BOOL Forwarding(SsMode_t mode, UINT8 operation, TapiCallForwardFlavor flavor,
                       TapiSSTelecommService service, const char* number, UINT8 delayTimer) {
  Begin(operation);
  gSsCntx.flavorForwarding = flavor;
  gSsCntx.telecommService = service;
  if (mode == SS_MODE_REGISTER) {
    CopyBounded(gSsCntx.phoneNumber, sizeof gSsCntx.phoneNumber, number, SS_CNTX_NUMBER_SIZE);
    gSsCntx.delayTimer = delayTimer;
  }
  Result_t r = SS_SendCallForwardReq(
      vaziZez_client_id, mode, __ModemNimbSsConvertForwardFlavor(flavor),
      __ModemNimbSsConvertService(service), mode == SS_MODE_REGISTER ? delayTimer : 0,
      mode == SS_MODE_REGISTER ? gSsCntx.phoneNumber : nullptr);
  if (r != RESULT_OK) {
    switch (mode) {
      case SS_MODE_ENABLE:
        OemTapiForwardActCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
        break;
      case SS_MODE_DISABLE:
        OemTapiForwardDeActCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
        break;
      case SS_MODE_REGISTER:
        OemTapiForwardRegCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
        break;
      default:
        OemTapiForwardDeRegCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
        break;
    }
    __ModemNimbInitSsCntx();
  }
  return TRUE;
}

BOOL ModemNimbSSTapiForwardActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service) {
  return Forwarding(SS_MODE_ENABLE, SSOPERATION_ACT_SS, flavor, service, nullptr, 0);
}
BOOL ModemNimbSSTapiForwardDeActReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service) {
  return Forwarding(SS_MODE_DISABLE, SSOPERATION_DEACT_SS, flavor, service, nullptr, 0);
}
BOOL ModemNimbSSTapiForwardRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service,
                                  const char* number, UINT8 delayTimer) {
  return Forwarding(SS_MODE_REGISTER, SSOPERATION_REG_SS, flavor, service, number, delayTimer);
}
BOOL ModemNimbSSTapiForwardDeRegReq(TapiCallForwardFlavor flavor, TapiSSTelecommService service) {
  return Forwarding(SS_MODE_ERASE, SSOPERATION_ERAS_SS, flavor, service, nullptr, 0);
}

BOOL ModemNimbSSTapiForwardQueryStatusReq(TapiCallForwardFlavor flavor,
                                          TapiSSTelecommService service) {
  Begin(SSOPERATION_INTERROGATE_SS);
  gSsCntx.flavorForwarding = flavor;
  gSsCntx.telecommService = service;
  Result_t r =
      SS_QueryCallForwardStatus(vaziZez_client_id, __ModemNimbSsConvertForwardFlavor(flavor),
                                __ModemNimbSsConvertService(service));
  if (r != RESULT_OK) {
    OemTapiForwardQueryStatusCnf(SS_OPERATION_NOTAVAILABLE, flavor, 0, nullptr);
    __ModemNimbInitSsCntx();
  }
  return TRUE;
}

static BOOL Waiting(SsMode_t mode, UINT8 operation, TapiSSTelecommService service) {
  Begin(operation);
  gSsCntx.telecommService = service;
  Result_t r =
      mode == SS_MODE_INTERROGATE
          ? SS_QueryCallWaitingStatus(vaziZez_client_id, SVC_CLS_NOTSPECIFIED)
          : SS_SendCallWaitingReq(vaziZez_client_id, mode, __ModemNimbSsConvertService(service));
  if (r != RESULT_OK) {
    if (mode == SS_MODE_ENABLE)
      OemTapiWaitingActCnf(SS_OPERATION_NOTAVAILABLE, 0, nullptr);
    else if (mode == SS_MODE_DISABLE)
      OemTapiWaitingDeActCnf(SS_OPERATION_NOTAVAILABLE, 0, nullptr);
    else
      OemTapiWaitingQueryStatusCnf(SS_OPERATION_NOTAVAILABLE, 0, nullptr);
    __ModemNimbInitSsCntx();
  }
  return TRUE;
}

BOOL ModemNimbSSTapiWaitingActReq(TapiSSTelecommService service) {
  return Waiting(SS_MODE_ENABLE, SSOPERATION_ACT_SS, service);
}
BOOL ModemNimbSSTapiWaitingDeActReq(TapiSSTelecommService service) {
  return Waiting(SS_MODE_DISABLE, SSOPERATION_DEACT_SS, service);
}
BOOL ModemNimbSSTapiWaitingQueryStatusReq(TapiSSTelecommService service) {
  return Waiting(SS_MODE_INTERROGATE, SSOPERATION_INTERROGATE_SS, service);
}

BOOL ModemNimbSSTapiSendSSUSSDStringReq(const TapiUSSDReqRecord* record) {
  if (!REQUIRE(record != NULL)) return FALSE;
  gSsCntx.callNo = SS_CNTX_BUSY;
  if (record->bRequestedbySAT)
    return SendUssd(record->length, record->szString, sizeof record->szString, record->dcs);
  char text[TAPI_USSD_STRING_SIZE];
  CopyBounded(text, sizeof text, record->szString, sizeof record->szString);
  DialStrParse_t parsed;
  Result_t r = AT_DialStrParse(text, &parsed);
  bool operatorUssd =
      (std::strncmp(text, "*333#", 5) == 0 || std::strncmp(text, "*333*", 5) == 0) &&
      (RegisteredOn(0x510, 0x08) || RegisteredOn(0x510, 0x89) || RegisteredOn(0x520, 0x18));
  if (operatorUssd)
    return SendUssd(static_cast<UINT8>(strnlen(text, sizeof text)), text, sizeof text, 0x0F);
  if (r != RESULT_OK) {
    OemTapiSSCommonErrorInd(__ModemNimbSsConvertResult(r));
    if (r != SS_OPERATION_IN_PROGRESS) SS_ResetClientID(vaziZez_client_id);
    __ModemNimbInitSsCntx();
    return TRUE;
  }
  if (parsed.kind == DIALSTR_SS) {
    const SsApi_SrvReq_t& q = parsed.ssReq;
    UINT8 operation = __ModemNimbSsConvertMode(q.mode);
    if (operation == 255) {
      __ModemNimbInitSsCntx();
      return FALSE;
    }
    gSsCntx.ssOperation = operation;
    gSsCntx.flavorForwarding =
        static_cast<TapiCallForwardFlavor>(__ModemNimbSsConvertForwardReason(q.reason));
    gSsCntx.flavorBarring =
        static_cast<TapiCallBarringFlavor>(__ModemNimbSsConvertBarringType(q.barType));
    gSsCntx.telecommService =
        static_cast<TapiSSTelecommService>(__ModemNimbSsConvertClass(q.svcCls));
    gSsCntx.delayTimer = q.noReplyTime;
    CopyBounded(gSsCntx.phoneNumber, sizeof gSsCntx.phoneNumber, q.number, sizeof q.number);
    CopyBounded(gSsCntx.currentPwd, sizeof gSsCntx.currentPwd, q.oldPwd, sizeof q.oldPwd);
    CopyBounded(gSsCntx.newPwd, sizeof gSsCntx.newPwd, q.newPwd, sizeof q.newPwd);
    CopyBounded(gSsCntx.reNewPwd, sizeof gSsCntx.reNewPwd, q.reNewPwd, sizeof q.reNewPwd);
    bool timeOk;
    if (q.ssCode == SS_CODE_FORWARDING && q.reason == SS_CALLFWD_REASON_NO_REPLY &&
        (q.mode == SS_MODE_REGISTER || q.mode == SS_MODE_ENABLE))
      timeOk = q.noReplyTime == 0 || (q.noReplyTime >= 5 && q.noReplyTime <= 30);
    else
      timeOk = q.reason == SS_CALLFWD_REASON_NO_REPLY || q.noReplyTime == 0;
    if (!timeOk) return NotSent("no-reply time");
    if (q.svcCls == SVC_CLS_INVALID) return NotSent("service class");
    Result_t sent = SS_SsApiReqDispatcher(vaziZez_client_id, &q);
    if (sent != RESULT_OK) {
      OemTapiSSCommonErrorInd(__ModemNimbSsConvertResult(sent));
      __ModemNimbInitSsCntx();
    }
    return TRUE;
  }
  if (parsed.kind == DIALSTR_USSD)
    return SendUssd(parsed.ussdLength, parsed.ussd, sizeof parsed.ussd, 0x0F);
  return NotSent("not a service string");
}

BOOL ModemNimbSSTapiUSSDRsp(TapiUSSDRspType rspType, TapiUSSDIndType indType,
                            const TapiUssdResponseRecord* record) {
  if (indType != USSD_IND) return TRUE;
  if (rspType == USSD_RES_OK) {
    if (!REQUIRE(record != NULL)) return FALSE;
    size_t n = record->length;
    if (n > sizeof record->szString) n = sizeof record->szString;
    SS_SendUSSDData(vaziZez_client_id, gSsCntx.callNo, gSsCntx.ussdRecord.dcs,
                    static_cast<UInt8>(n), reinterpret_cast<const UInt8*>(record->szString));
  } else if (rspType == USSD_RES_NONE) {
    SS_EndUSSDConnectReq(vaziZez_client_id, gSsCntx.callNo);
  }
  return TRUE;
}

// ---- Handlers -----------------------------------------------------------------------------------

BOOL BdModemNimbSsCallBarringRsp(InterTaskMsg_t* msg) {
  const SS_CallBarringRsp_t* a =
      Payload<SS_CallBarringRsp_t>(msg, "BdModemNimbSsCallBarringRsp", 1);
  if (a != nullptr) {
    UINT8 cause = __ModemNimbSsConvertNetworkCause(a->netCause);
    TapiCallBarringRecord rec{StatusOf(a->netCause), gSsCntx.flavorBarring,
                              gSsCntx.telecommService};
    UINT8 op = gSsCntx.ssOperation;
    if (op == SSOPERATION_REG_SS || op == SSOPERATION_ACT_SS)
      OemTapiBarringActCnf(cause, gSsCntx.flavorBarring, 1, &rec);
    else if (op == SSOPERATION_ERAS_SS || op == SSOPERATION_DEACT_SS)
      OemTapiBarringDeActCnf(cause, gSsCntx.flavorBarring, 1, &rec);
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallBarringPwdChangeRsp(InterTaskMsg_t* msg) {
  const SS_CallBarringRsp_t* a =
      Payload<SS_CallBarringRsp_t>(msg, "BdModemNimbSsCallBarringPwdChangeRsp", 1);
  if (a != nullptr) OemTapiBarringChangePWCnf(__ModemNimbSsConvertNetworkCause(a->netCause));
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallBarringStatusRsp(InterTaskMsg_t* msg) {
  const SS_CallBarringStatus_t* a =
      Payload<SS_CallBarringStatus_t>(msg, "BdModemNimbSsCallBarringStatusRsp", 3);
  if (a != nullptr) {
    UINT8 cause = __ModemNimbSsConvertNetworkCause(a->netCause);
    UINT8 flavor = __ModemNimbSsConvertBarringType(a->type);
    size_t present =
        (msg->dataLength - offsetof(SS_CallBarringStatus_t, pair)) / sizeof(SS_StatusPair_t);
    size_t count = a->count < present ? a->count : present;
    if (count > SS_STATUS_PAIR_MAX) count = SS_STATUS_PAIR_MAX;
    TapiCallBarringRecord recs[TAPI_SS_BARRING_RECORD_MAX];
    INT32 n = 0;
    for (size_t i = 0; i < count && n < TAPI_SS_BARRING_RECORD_MAX; ++i) {
      if (a->pair[i].status != 1) continue;
      recs[n++] = TapiCallBarringRecord{
          TAPI_SS_STATUS_ACTIVE, static_cast<TapiCallBarringFlavor>(flavor),
          static_cast<TapiSSTelecommService>(__ModemNimbSsConvertClass(a->pair[i].svcCls))};
    }
    OemTapiBarringQueryStatusCnf(cause, flavor, n, recs);
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallForwardRsp(InterTaskMsg_t* msg) {
  const SS_CallForwardRsp_t* a =
      Payload<SS_CallForwardRsp_t>(msg, "BdModemNimbSsCallForwardRsp", 1);
  if (a != nullptr) {
    UINT8 cause = __ModemNimbSsConvertNetworkCause(a->netCause);
    TapiCallForwardRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.status = StatusOf(a->netCause);
    rec.flavor = gSsCntx.flavorForwarding;
    rec.telecommService = gSsCntx.telecommService;
    rec.bCallForwardingNumberpresent = rec.status == TAPI_SS_STATUS_ACTIVE;
    CopyBounded(rec.szCallForwardingNumber, sizeof rec.szCallForwardingNumber, gSsCntx.phoneNumber,
                sizeof gSsCntx.phoneNumber);
    rec.callForwardNoReplyConditionTimer = gSsCntx.delayTimer;
    UINT8 flavor = gSsCntx.flavorForwarding;
    switch (gSsCntx.ssOperation) {
      case SSOPERATION_REG_SS:
        OemTapiForwardRegCnf(cause, flavor, 1, &rec);
        break;
      case SSOPERATION_ERAS_SS:
        OemTapiForwardDeRegCnf(cause, flavor, 1, &rec);
        break;
      case SSOPERATION_ACT_SS:
        OemTapiForwardActCnf(cause, flavor, 1, &rec);
        break;
      case SSOPERATION_DEACT_SS:
        OemTapiForwardDeActCnf(cause, flavor, 1, &rec);
        break;
      default:
        break;
    }
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallForwardStatusRsp(InterTaskMsg_t* msg) {
  const SS_CallForwardStatus_t* a =
      Payload<SS_CallForwardStatus_t>(msg, "BdModemNimbSsCallForwardStatusRsp", 3);
  if (a != nullptr) {
    UINT8 cause = __ModemNimbSsConvertNetworkCause(a->netCause);
    UINT8 flavor = __ModemNimbSsConvertForwardReason(a->reason);
    TapiCallForwardRecord recs[TAPI_SS_FORWARD_RECORD_MAX];
    std::memset(recs, 0, sizeof recs);
    INT32 n = 0;
    if (a->netCause == GSMCAUSE_SUCCESS) {
      size_t present = (msg->dataLength - offsetof(SS_CallForwardStatus_t, entry)) /
                       sizeof(CallForwardClassInfo_t);
      size_t count = a->count < present ? a->count : present;
      if (count > TAPI_SS_FORWARD_RECORD_MAX) count = TAPI_SS_FORWARD_RECORD_MAX;
      for (size_t i = 0; i < count; ++i, ++n) {
        const CallForwardClassInfo_t& e = a->entry[i];
        TapiCallForwardRecord& r = recs[n];
        r.status = e.activated == 1 ? TAPI_SS_STATUS_ACTIVE : TAPI_SS_STATUS_NOTHING;
        r.flavor = static_cast<TapiCallForwardFlavor>(flavor);
        r.telecommService =
            static_cast<TapiSSTelecommService>(__ModemNimbSsConvertClass(e.ss_svcCls));
        size_t at = 0;
        if (e.ton == 1) r.szCallForwardingNumber[at++] = '+';
        size_t len = strnlen(e.number, sizeof e.number);
        if (len > sizeof r.szCallForwardingNumber - 1 - at)
          len = sizeof r.szCallForwardingNumber - 1 - at;
        std::memcpy(r.szCallForwardingNumber + at, e.number, len);
        r.bCallForwardingNumberpresent = len > 0;
        r.callForwardNoReplyConditionTimer = e.noReplyTime;
      }
    }
    if (gSsCntx.ssOperation == SSOPERATION_REG_SS)
      OemTapiForwardRegCnf(cause, flavor, n, recs);
    else if (gSsCntx.ssOperation == SSOPERATION_ACT_SS)
      OemTapiForwardActCnf(cause, flavor, n, recs);
    else
      OemTapiForwardQueryStatusCnf(cause, flavor, n, recs);
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallWaitingRsp(InterTaskMsg_t* msg) {
  const SS_CallWaitingRsp_t* a =
      Payload<SS_CallWaitingRsp_t>(msg, "BdModemNimbSsCallWaitingRsp", 1);
  if (a != nullptr) {
    UINT8 cause = __ModemNimbSsConvertNetworkCause(a->netCause);
    TapiCallWaitingRecord rec = gSsCntx.telecommService;
    switch (gSsCntx.ssOperation) {
      case SSOPERATION_ACT_SS:
        OemTapiWaitingActCnf(cause, 1, &rec);
        break;
      case SSOPERATION_DEACT_SS:
        OemTapiWaitingDeActCnf(cause, 1, &rec);
        break;
      case SSOPERATION_INTERROGATE_SS:
        OemTapiWaitingQueryStatusCnf(cause, 1, &rec);
        break;
      default:
        break;
    }
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallWaitingStatusRsp(InterTaskMsg_t* msg) {
  const SS_CallWaitingStatus_t* a =
      Payload<SS_CallWaitingStatus_t>(msg, "BdModemNimbSsCallWaitingStatusRsp", 2);
  if (a != nullptr) {
    UINT8 cause = __ModemNimbSsConvertNetworkCause(a->netCause);
    TapiCallWaitingRecord recs[TAPI_SS_WAITING_RECORD_MAX];
    INT32 n = 0;
    if (a->netCause == GSMCAUSE_SUCCESS) {
      size_t present =
          (msg->dataLength - offsetof(SS_CallWaitingStatus_t, pair)) / sizeof(SS_StatusPair_t);
      size_t count = a->count < present ? a->count : present;
      if (count > SS_STATUS_PAIR_MAX) count = SS_STATUS_PAIR_MAX;
      for (size_t i = 0; i < count && n < TAPI_SS_WAITING_RECORD_MAX; ++i)
        if (a->pair[i].status == 1)
          recs[n++] =
              static_cast<TapiCallWaitingRecord>(__ModemNimbSsConvertClass(a->pair[i].svcCls));
    }
    OemTapiWaitingQueryStatusCnf(cause, n, recs);
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallingNamePresentStatusRsp(InterTaskMsg_t* msg) {
  const SS_CallingNameStatus_t* a =
      Payload<SS_CallingNameStatus_t>(msg, "BdModemNimbSsCallingNamePresentStatusRsp");
  OemTapiCNAPInd(a != nullptr && a->netCause == 0 && a->activated != 0 ? TAPI_SS_STATUS_ACTIVE
                                                                       : 255);
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCLIResp(InterTaskMsg_t* msg) {
  TapiCLIdentificationRecord rec;
  switch (msg->msgType) {
    case MSG_SS_CALLING_LINE_ID_STATUS_RSP:
      rec.identificationType = TAPI_CALLING_LINE_IDENTITY_PRESENTATION;
      break;
    case MSG_SS_CONNECTED_LINE_STATUS_RSP:
      rec.identificationType = TAPI_CONNECTED_LINE_IDENTITY_PRESENTATION;
      break;
    case MSG_SS_CALLING_LINE_RESTRICTION_STATUS_RSP:
      rec.identificationType = TAPI_CALLING_LINE_IDENTITY_RESTRICTION;
      break;
    case MSG_SS_CONNECTED_LINE_RESTRICTION_STATUS_RSP:
      rec.identificationType = TAPI_CONNECTED_LINE_IDENTITY_RESTRICTION;
      break;
    default:
      return FALSE;
  }
  const SS_ProvisionStatus_t* a = Payload<SS_ProvisionStatus_t>(msg, "BdModemNimbSsCLIResp");
  if (a != nullptr) {
    if (a->netCause != 0) {
      rec.clirStatus = TAPI_CLIR_STATUS_REJECTED;
      rec.status = TAPI_SS_STATUS_NOTHING;
    } else {
      rec.clirStatus = __ModemNimbSsConvertClirStatus(a->serviceStatus);
      rec.status = a->activated                                   ? TAPI_SS_STATUS_ACTIVE
                   : rec.clirStatus == TAPI_CLIR_STATUS_PERMANENT ? TAPI_SS_STATUS_PROVISIONED
                                                                  : TAPI_SS_STATUS_NOTHING;
    }
    OemTapiIdentificationStatusInd(__ModemNimbSsConvertNetworkCause(a->netCause), &rec);
  }
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsCallReqFail(InterTaskMsg_t* msg) {
  const SS_CallReqFail_t* a = Payload<SS_CallReqFail_t>(msg, "BdModemNimbSsCallReqFail");
  if (a == nullptr || a->result != 51) SS_ResetClientID(vaziZez_client_id);
  OemTapiSSCommonErrorInd(SS_OPERATION_UNEXPECTEDDATAVALUE);
  __ModemNimbInitSsCntx();
  return TRUE;
}

BOOL BdModemNimbSsUssdDataRspInd(InterTaskMsg_t* msg) {
  const USSDataInfo_t* info = Payload<USSDataInfo_t>(msg, "BdModemNimbSsUssdDataRspInd",
                                                     offsetof(USSDataInfo_t, ussd_data.string));
  if (info == nullptr) return TRUE;
  USSData_t d = info->ussd_data;
  size_t room = msg->dataLength - offsetof(USSDataInfo_t, ussd_data.string);
  if (RegisteredOn(0x502, 0x16) && d.dcs == 0x48) d.dcs = 0x0F;
  TapiUSSDRecord& r = gSsCntx.ussdRecord;
  switch (d.service_type) {
    case USSD_RESEND:
      return TRUE;
    case USSD_FACILITY_RETURN_ERROR:
    case USSD_FACILITY_REJECT:
    case USSD_RELEASE_COMPLETE_RETURN_ERROR:
    case USSD_RELEASE_COMPLETE_REJECT: {
      UINT8 cause = __ModemNimbSsConvertSuppSvcStatus(d.err_code);
      OemTapiSSCommonErrorInd(cause);
      if (cause != 51) SS_ResetClientID(vaziZez_client_id);
      __ModemNimbInitSsCntx();
      return TRUE;
    }
    case USSD_FACILITY_RETURN_RESULT:
    case USSD_RELEASE_COMPLETE_RETURN_RESULT: {
      UINT8 cause = __ModemNimbSsConvertSuppSvcStatus(d.err_code);
      if (cause != 0) {
        if (d.used_size >= 1 && d.used_size <= 199) {
          r.IndType = USSD_NOTIFY;
          CopyUssdText(&r, d, room);
          OemTapiUSSDCnf(&r);
        } else {
          OemTapiSSCommonErrorInd(cause);
        }
        __ModemNimbInitUssdRecord();
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  // Data for the user: a request, a notification or a final result.
  r.IndType = USSD_IND;
  CopyUssdText(&r, d, room);
  r.dcs = d.dcs;
  r.EncodeType = d.code_type ? USSD_UCS2_CODE : USSD_GSM_CODE;
  if (r.EncodeType == USSD_GSM_CODE)
    for (INT32 i = 0; i < r.USSDStringLength; ++i)
      if (static_cast<UINT8>(r.USSDString[i]) == 0x80) r.USSDString[i] = 0;
  if (d.service_type == USSD_NOTIFICATION) {
    r.IndType = USSD_NOTIFY;
    OemTapiUSSDInd(&r);
    __ModemNimbInitUssdRecord();
    return TRUE;
  }
  if (gSsCntx.ussdTimer != nullptr) return TRUE;
  gSsCntx.ussdTimer = OSTIMER_CreateDebug("UssdDly", UssdTimerExpired, gSsCntx.callNo,
                                          MODEMNIMB_USSD_DELAY_TICKS, 0, __FILE__, __LINE__);
  gSsCntx.msgType = msg->msgType;
  if (gSsCntx.ussdTimer != nullptr) OSTIMER_Start(gSsCntx.ussdTimer);
  return TRUE;
}

BOOL BdModemNimbSSUssdTimerStop(InterTaskMsg_t* msg) {
  UINT32 id = 0xFFFFFFFFu;
  if (msg->dataBuf != nullptr && msg->dataLength >= sizeof id)
    std::memcpy(&id, msg->dataBuf, sizeof id);
  TapiUSSDRecord& r = gSsCntx.ussdRecord;
  if (gSsCntx.ussdTimer != nullptr && id == gSsCntx.callNo) {
    if (gSsCntx.msgType != MSG_USSD_DATA_RSP || r.IndType == USSD_IND)
      OemTapiUSSDInd(&r);
    else
      OemTapiUSSDCnf(&r);
    TimerReject = TRUE;
  }
  __ModemNimbInitUssdRecord();
  return TRUE;
}

BOOL BdModemNimbSsUssdEndInd(InterTaskMsg_t* /*msg*/) {
  gSsCntx.callNo = SS_CNTX_BUSY;
  TapiUSSDRecord& r = gSsCntx.ussdRecord;
  if (gSsCntx.ussdTimer != nullptr && r.USSDStringLength > 0) {
    r.IndType = USSD_NOTIFY;
    if (gSsCntx.msgType == MSG_USSD_DATA_RSP)
      OemTapiUSSDCnf(&r);
    else
      OemTapiUSSDInd(&r);
  } else if (TimerReject) {
    OemTapiSSRejectInd(TYPE_SS_TYPE_USSD, SS_REJ_RETURN_ERROR_UNEXPECTED);
  }
  TimerReject = FALSE;
  __ModemNimbInitUssdRecord();
  return TRUE;
}
