// Short messages and cell broadcast of the modem adaptation
// (ModemNimbNetText.h): the SMS-SUBMIT encoder (3GPP TS 23.040), the send
// results, the decisions on received messages (acknowledge at once, or
// store on the SIM and acknowledge when the SIM confirms), status reports
// and push messages, the cache of the SIM's received messages, the memory
// state, the cell broadcast settings and the broadcast pages.
//
// A message is acknowledged only once it is kept: on the SIM (when the card
// confirms the write) or by the service. A message the phone cannot tell
// where to keep yet (the card not settled, or its records still being
// read) is refused with a temporary cause, and the network offers it again;
// a message for which there is no room is refused as memory exceeded,
// reported full to the service, and the network is told once when room
// comes back (a freed record, a card read with free records).
//
// Everything a message carries is outside input: text lengths, header
// elements, addresses, time stamps, record numbers and page octet counts
// are bounded by the payload and by the records they are copied into; a
// pointer of the baseband's record is used only inside that record.
//
// Relies on the baseband's SMS and SIM calls, the OEM telephony
// network-text port (OemTapiNetText.h), the telephony service's coding
// scheme encoder and store state, the SIM device's service table
// (ModemNimbSimDevice.h), the memory manager and the time manager.
#include "ModemNimbNetText.h"

#include <cstring>

#include "MemMgr.h"
#include "ModemNimb.h"
#include "ModemNimbSim.h"
#include "ModemNimbSimDevice.h"
#include "OemTapiNetText.h"
#include "TimeMgr.h"
#include "simmodem/AtApi.h"

UINT8* OemSmsData = nullptr;
UINT8 max_rec_no = 0;
UINT16 gSmsReadCursor = 0;
BOOL bSmsReadComplete = FALSE;
BOOL bInitialSimSMS = FALSE;
BOOL bCB_Enabled = FALSE;
INT32 gv_hNetText = 0;
BOOL gSimAndPhoneFull = FALSE;

namespace {

constexpr UINT8 kClassNone = 255;  // MsgClass of a message without class
constexpr size_t kEntry = MODEMNIMB_SMS_CACHE_ENTRY_SIZE;
constexpr size_t kOriginatorSize = 21;
constexpr UINT32 kSecondsFrom1900To1970 = 2208988800u;

UINT8* Entry(UINT16 rec) {
  return OemSmsData != nullptr && rec < max_rec_no ? OemSmsData + rec * kEntry : nullptr;
}

UINT8 Semi(char c) {
  if (c >= '0' && c <= '9') return static_cast<UINT8>(c - '0');
  switch (c) {
    case '*':
      return 0xA;
    case '#':
      return 0xB;
    case 'a':
    case 'A':
      return 0xC;
    case 'b':
    case 'B':
      return 0xD;
    case 'c':
    case 'C':
      return 0xE;
    default:
      return 0xF;
  }
}

// Semi-octets of `n` digits, first digit in the low nibble, F filling an
// odd last one; answers the octet count.
size_t PackDigits(const char* digits, size_t n, UINT8* out) {
  size_t octets = (n + 1) / 2;
  for (size_t i = 0; i < octets; ++i) {
    UINT8 lo = Semi(digits[2 * i]);
    UINT8 hi = 2 * i + 1 < n ? Semi(digits[2 * i + 1]) : 0xF;
    out[i] = static_cast<UINT8>((hi << 4) | lo);
  }
  return octets;
}

// The originator as the cache keeps it: type of address, then packed digits.
void EncodeOriginator(const SmsAddress_t& a, UINT8 out[kOriginatorSize]) {
  std::memset(out, 0, kOriginatorSize);
  out[0] = a.TypeOfAddress;
  size_t n = strnlen(a.Number, sizeof a.Number);
  if (n > 2 * (kOriginatorSize - 1)) n = 2 * (kOriginatorSize - 1);
  PackDigits(a.Number, n, out + 1);
}

void FillAddress(TapiNetTextAddressInfo* dst, const SmsAddress_t& src) {
  size_t n = strnlen(src.Number, sizeof src.Number);
  if (n > sizeof dst->szAddress - 1) n = sizeof dst->szAddress - 1;
  std::memcpy(dst->szAddress, src.Number, n);
  dst->szAddress[n] = 0;
  dst->length = static_cast<UINT8>(n);
  dst->ton = (src.TypeOfAddress >> 4) & 7;
  dst->npi = src.TypeOfAddress & 0xF;
}

TapiNetTextCodingGroupType SmGroupOf(UINT8 grp) {
  static constexpr TapiNetTextCodingGroupType kGroups[] = {
      TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS,
      TAPI_NETTEXT_CODGRP_SM_AUTO_DELETION,
      TAPI_NETTEXT_CODGRP_SM_WAITING_DISCARD,
      TAPI_NETTEXT_CODGRP_SM_WAITING_STORE,
      TAPI_NETTEXT_CODGRP_SM_WAITING_STORE_UCS2,
      TAPI_NETTEXT_CODGRP_SM_CLASS_CODING,
      TAPI_NETTEXT_CODGRP_CB_GENERAL_LANG,
      TAPI_NETTEXT_CODGRP_CB_ALPHA,
      TAPI_NETTEXT_CODGRP_CB_RES1,
      TAPI_NETTEXT_CODGRP_CB_RES2,
      TAPI_NETTEXT_CODGRP_CB_WAP,
  };
  return grp < std::size(kGroups) ? kGroups[grp] : TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS;
}

TapiNetTextAlphabetType AlphabetOf(UINT8 a) {
  return a <= TAPI_NETTEXT_ALPHABET_KSC5601 ? static_cast<TapiNetTextAlphabetType>(a)
                                            : TAPI_NETTEXT_ALPHABET_DEFAULT;
}

bool Waiting(TapiNetTextCodingGroupType g) {
  return g == TAPI_NETTEXT_CODGRP_SM_WAITING_DISCARD || g == TAPI_NETTEXT_CODGRP_SM_WAITING_STORE ||
         g == TAPI_NETTEXT_CODGRP_SM_WAITING_STORE_UCS2;
}

template <class T>
const T* Payload(const InterTaskMsg_t* msg, const char* handler) {
  if (msg->dataBuf == nullptr || msg->dataLength < sizeof(T)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "%s: payload of %u bytes is too short\n", handler,
                   static_cast<unsigned>(msg->dataLength));
    return nullptr;
  }
  return static_cast<const T*>(msg->dataBuf);
}

TapiNetText* NewNetText() {
  void* p = MemAllocTraceEx(HEAP_APP, sizeof(TapiNetText), __FILE__, __LINE__);
  if (p != nullptr) std::memset(p, 0, sizeof(TapiNetText));
  return static_cast<TapiNetText*>(p);
}

void Ack(SmsMti_t type, SmsAckType_t ack) { SMS_SendAckToNetwork(type, ack); }

void MemoryFull() { OemTapiNetTextMemoryStatusInd(gv_hNetText, TAPI_NETTEXT_MEMORY_STATUS_FULL); }

// No room for the message: the network is told so, and keeps it until the
// phone says it has room again (which it then says once); the service
// hears that the stores are full.
void RefuseMemoryExceeded(SmsMti_t type) {
  Ack(type, SMS_ACK_MEM_EXCEEDED);
  gSimAndPhoneFull = TRUE;
  MemoryFull();
}

// Whether the phone can tell now where a received message is to be kept:
// the card is settled (ready, or none, blocked or failed) and, for a card
// that keeps messages, its records have been read.
bool StoreSettled(BOOL simSms) {
  switch (bmSimVar.bmSimState) {
    case BM_NO_SIM:
    case BM_SIM_BLOCKED:
    case BM_SIM_CARD_ERR:
      return true;
    case BM_SIM_READY:
      return !simSms || (OemSmsData != nullptr && bSmsReadComplete);
    default:
      return false;
  }
}

// The user-data header elements of a received message, when its pointer
// lies inside the record's own transfer unit.
void CopyHeader(const SmsSimMsg_t* m, TapiNetText* t) {
  const UINT8* udh = m->udhData;
  size_t len = m->udhLen;
  if (udh == nullptr || len == 0 || udh < m->PDU || udh > m->PDU + sizeof m->PDU ||
      len > static_cast<size_t>(m->PDU + sizeof m->PDU - udh)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbSmsPpDeliverInd: header outside the record\n");
    return;
  }
  t->header.bUDHI = TRUE;
  size_t at = 0;
  int count = 0;
  while (at + 2 <= len) {
    UINT8 iei = udh[at], ielen = udh[at + 1];
    size_t avail = len - at - 2;
    size_t n = ielen < avail ? ielen : avail;
    if (count < TAPI_NETTEXT_UDH_MAX) {
      TapiNetTextUDHInfo& e = t->pUDHInfo[count];
      e.type = iei;
      e.length =
          static_cast<UINT8>(n < TAPI_NETTEXT_UDH_DATA_SIZE ? n : TAPI_NETTEXT_UDH_DATA_SIZE);
      std::memcpy(e.data, udh + at + 2, e.length);
      if (iei == TAPI_NETTEXT_UDH_CONCAT_8 && e.length >= 1) t->header.msgRef = e.data[0];
    }
    ++count;
    at += 2 + n;
  }
  t->nUDH = static_cast<UINT8>(count < TAPI_NETTEXT_UDH_MAX ? count : TAPI_NETTEXT_UDH_MAX);
}

// The originator and PID of a stored SMS-DELIVER (service-centre address
// in front); false when the record holds no readable one.
bool StoredOriginator(const UINT8* pdu, size_t size, UINT8 out[kOriginatorSize], UINT8* pid) {
  size_t at = 0;
  if (at >= size) return false;
  at += 1 + pdu[at];  // the service-centre address
  if (at + 3 > size) return false;
  ++at;  // the first octet
  UINT8 digits = pdu[at++];
  size_t octets = 1 + (digits + 1u) / 2u;  // type of address and digits
  if (octets >= kOriginatorSize || at + octets + 1 > size) return false;
  std::memset(out, 0, kOriginatorSize);
  std::memcpy(out, pdu + at, octets);
  *pid = pdu[at + octets];
  return true;
}

void RequestNext(UINT16 next) {
  gSmsReadCursor = next;
  if (next >= max_rec_no) {
    bSmsReadComplete = TRUE;
    // The records are known now: a network told that memory was exceeded
    // hears that there is room, when there is.
    bool room = false;
    for (UINT16 i = 0; i < max_rec_no && !room; ++i) room = Entry(i)[0] == 0;
    if (room) __ModemNimbNetTextSMSCombinedMemAvail(TRUE);
    return;
  }
  if (!bSmsReadComplete) SIM_SendReadSmsReq(vaziZez_client_id, next, SimAccessCb);
}

}  // namespace

// ---- Memory state -------------------------------------------------------------------------------

int __ModemNimbNetTextCheckSmsMemoryStatus() {
  BOOL sim = FALSE, phone = FALSE;
  SmsSvcUtilIsInboxMessageFull(&sim, &phone);
  int m = sim && phone ? SMS_MEM_BOTH_FULL
          : sim        ? SMS_MEM_SIM_FULL
          : phone      ? SMS_MEM_PHONE_FULL
                       : SMS_MEM_AVAILABLE;
  gSimAndPhoneFull = m == SMS_MEM_BOTH_FULL;
  return m;
}

void __ModemNimbNetTextSMSCombinedMemAvail(BOOL available) {
  if (available && gSimAndPhoneFull) {
    gSimAndPhoneFull = FALSE;
    MNSMS_SMMemAvailInd();
  }
}

void ModemNimbSetNetTextMemoryAvailable(BOOL bAvailable) {
  __ModemNimbNetTextSMSCombinedMemAvail(static_cast<BOOL>(bAvailable & 0xFF));
}

void BdModemNimbNetTextSIMFullInd(INT32 condition) {
  if (condition == 1) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "Glue: BdOemTapiSIMFullInd : Send SMS_ACK_SUCCESS\n");
    Ack(SMS_DELIVER, SMS_ACK_SUCCESS);
  } else {
    SysDebugPrintf(MODEMNIMB_DEBUG, "Glue: BdOemTapiSIMFullInd : Send Protocol Error to Network\n");
    Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR);
  }
}

TapiTime_t __ModemNimbSmsAbsolutet2time_t(const SmsAbsTime_t* t) {
  auto bcd = [](UINT8 b, int* v) {
    if ((b >> 4) > 9 || (b & 0xF) > 9) return false;
    *v = (b >> 4) * 10 + (b & 0xF);
    return true;
  };
  int y, mo, d, h, mi, s;
  if (!bcd(t->years, &y) || !bcd(t->months, &mo) || !bcd(t->days, &d) || !bcd(t->hours, &h) ||
      !bcd(t->minutes, &mi) || !bcd(t->seconds, &s))
    return 0;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return 0;
  TmDateTime dt{y <= 30 ? 2000 + y : 1900 + y, mo, d, h, mi, s};
  return static_cast<TapiTime_t>(TmDateTimeToSeconds(&dt) - kSecondsFrom1900To1970);
}

// ---- Sending ------------------------------------------------------------------------------------

INT32 __ModemNimbSmsEncodeSubmit(const TapiNetText* t, UINT8* unit, Sms_411Addr_t* sca,
                                 BOOL* hasSca) {
  const TapiNetTextHeader& h = t->header;
  std::memset(unit, 0, MODEMNIMB_SMS_PDU_BUFFER_SIZE);
  std::memset(sca, 0, sizeof *sca);
  *hasSca = FALSE;
  if (h.scAddress.length != 0) {
    size_t n = strnlen(h.scAddress.szAddress, sizeof h.scAddress.szAddress);
    if (n > 2 * sizeof sca->val) n = 2 * sizeof sca->val;
    sca->len = static_cast<UInt8>(n / 2 + n % 2 + 1);
    sca->toa = static_cast<UInt8>(0x80 | (h.scAddress.ton & 7) << 4 | (h.scAddress.npi & 0xF));
    PackDigits(h.scAddress.szAddress, n, sca->val);
    *hasSca = TRUE;
  }
  size_t at = 0;
  UINT8 fo = h.bReject ? 0x05 : 0x01;
  fo |= static_cast<UINT8>((h.validity.vpType & 3) << 3);
  if (h.bStatusReport) fo |= 0x20;
  if (h.bUDHI) fo |= 0x40;
  if (h.bReply) fo |= 0x80;
  unit[at++] = fo;
  unit[at++] = h.msgRef;
  size_t digits = strnlen(h.destAddress.szAddress, sizeof h.destAddress.szAddress);
  unit[at++] = static_cast<UINT8>(digits);
  unit[at++] = static_cast<UINT8>(0x80 | (h.destAddress.ton & 7) << 4 | (h.destAddress.npi & 0xF));
  at += PackDigits(h.destAddress.szAddress, digits, unit + at);
  unit[at++] = h.pid;
  UINT8 dcs = 0;
  TapiEncodeNetTextDCS(&dcs, &h.dcs);
  unit[at++] = dcs;
  if (h.validity.vpType == TAPI_NETTEXT_VP_RELATIVE)
    unit[at++] = static_cast<UINT8>(h.validity.vpValue);
  bool septets = h.dcs.alphabetType == TAPI_NETTEXT_ALPHABET_DEFAULT;
  size_t dataLen = t->msgLength < sizeof t->szData ? t->msgLength : sizeof t->szData;
  size_t udl = at++;
  UINT8* ud = unit + at;
  if (!h.bUDHI) {
    if (dataLen > (septets ? 160u : 140u)) return -1;
    unit[udl] = static_cast<UINT8>(dataLen);
    std::memcpy(ud, t->szData, dataLen);
    size_t n = septets ? UTIL_8To7bit(ud, static_cast<UInt16>(dataLen)) : dataLen;
    return static_cast<INT32>(at + n);
  }
  size_t udhl = 0;
  size_t elements = t->nUDH < TAPI_NETTEXT_UDH_MAX ? t->nUDH : TAPI_NETTEXT_UDH_MAX;
  for (size_t i = 0; i < elements; ++i) {
    size_t len = t->pUDHInfo[i].length < TAPI_NETTEXT_UDH_DATA_SIZE ? t->pUDHInfo[i].length
                                                                    : TAPI_NETTEXT_UDH_DATA_SIZE;
    udhl += len + 2;
  }
  size_t headerUnits = septets ? ((udhl + 1) * 8 + 6) / 7 : udhl + 1;
  if (udhl > 139 || headerUnits + dataLen > (septets ? 160u : 140u)) return -1;
  std::memcpy(ud + headerUnits, t->szData, dataLen);
  unit[udl] = static_cast<UINT8>(dataLen + headerUnits);
  size_t n = septets ? UTIL_8To7bit(ud, static_cast<UInt16>(dataLen + headerUnits))
                     : dataLen + headerUnits;
  size_t w = 0;
  ud[w++] = static_cast<UINT8>(udhl);
  for (size_t i = 0; i < elements; ++i) {
    const TapiNetTextUDHInfo& e = t->pUDHInfo[i];
    size_t len = e.length < TAPI_NETTEXT_UDH_DATA_SIZE ? e.length : TAPI_NETTEXT_UDH_DATA_SIZE;
    ud[w++] = e.type;
    ud[w++] = static_cast<UINT8>(len);
    std::memcpy(ud + w, e.data, len);
    w += len;
  }
  return static_cast<INT32>(at + n);
}

BOOL ModemNimbNetTextSendNetText(const TapiNetText* t) {
  if (!REQUIRE(t != NULL)) return FALSE;
  SMS_BEARER_PREFERENCE_t bearer;
  switch (t->bearer) {
    case TAPI_NETTEXT_BEARER_PS_PREFERRED:
      bearer = SMS_OVER_GPRS_PREF;
      break;
    case TAPI_NETTEXT_BEARER_CS_ONLY:
      bearer = SMS_OVER_CS_ONLY;
      break;
    case TAPI_NETTEXT_BEARER_PS_ONLY:
      bearer = SMS_OVER_GPRS_ONLY;
      break;
    default:
      bearer = SMS_OVER_CS_PREF;
  }
  SetSMSBearerPreference(bearer);
  UINT8 unit[MODEMNIMB_SMS_PDU_BUFFER_SIZE];
  Sms_411Addr_t sca;
  BOOL hasSca = FALSE;
  INT32 length = __ModemNimbSmsEncodeSubmit(t, unit, &sca, &hasSca);
  if (length < 0) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbNetTextSendNetText - user data does not fit\n");
    return FALSE;
  }
  if (SMS_SendSMSPduReq(vaziZez_client_id, static_cast<UInt8>(length), unit,
                        hasSca ? &sca : nullptr) != 0) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "ModemNimbNetTextSendNetText - SMS Failed  Result = \n");
    return FALSE;
  }
  gv_hNetText = t->hNetText;
  return TRUE;
}

BOOL BdModemNimbSmsSubmitRsp(InterTaskMsg_t* msg) {
  const SmsSubmitRspMsg_t* r = Payload<SmsSubmitRspMsg_t>(msg, "BdModemNimbSmsSubmitRsp");
  if (r == nullptr) return TRUE;
  INT32 code = -6;
  if (r->submitRspType == SMS_SUBMIT_RSP_TYPE_INTERNAL) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "***ERROR*** BdModemNimbSmsSubmitRsp - Internal Error\n");
    code = -7;
  } else if (r->submitRspType == SMS_SUBMIT_RSP_TYPE_PARAMETER_CHECK) {
    code = -8;
  } else if (r->submitRspType == SMS_SUBMIT_RSP_TYPE_SUBMIT) {
    switch (r->NetworkErrCause) {
      case 1:
      case 8:
      case 27:
      case 28:
      case 29:
      case 30:
      case 38:
      case 41:
      case 42:
      case 50:
        code = -7;
        break;
      case 10:
        code = -9;
        break;
      case 17:
      case 47:
      case 69:
      case 81:
      case 95:
      case 96:
      case 97:
      case 98:
      case 99:
      case 111:
      case 127:
        code = -8;
        break;
      case 22:
        code = -5;
        break;
      case MN_SMS_NO_SERVICE:
        code = -4;
        break;
      case MN_SMS_FDN_BLOCKED:
        code = -10;
        break;
      case MN_SMS_RP_ACK:
      case MN_SMS_CP_ACK:
        code = 0;
        break;
      default:
        code = -6;
    }
  }
  OemTapiNetTextSendCallback(gv_hNetText, code);
  return TRUE;
}

// ---- Receiving ----------------------------------------------------------------------------------

BOOL BdModemNimbSmsPpStoredInd(InterTaskMsg_t* /*msg*/) {
  SysDebugPrintf(MODEMNIMB_DEBUG,
                 "BdModemNimbSmsPpStoredInd: - SMS_IncomMsg - FUNCTION NOT USED\n");
  return TRUE;
}

BOOL BdModemNimbSmsMemAvailRsp(InterTaskMsg_t* msg) {
  SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbSmsMemAvailRsp: (len %u)\n",
                 static_cast<unsigned>(msg->dataLength));
  return TRUE;
}

BOOL SMS_SimSmsDataRspHandler(InterTaskMsg_t* /*msg*/) { return TRUE; }

BOOL SMS_SimSmsWriteRspInd(InterTaskMsg_t* msg) {
  SysDebugPrintf(MODEMNIMB_DEBUG, "SMS: SMS_SimSmsWriteRspInd is called\n");
  AtHandleIncomingSmsStoredRes(msg);
  return TRUE;
}

BOOL BdModemNimbSmsPpDeliverInd(InterTaskMsg_t* msg) {
  const SmsSimMsg_t* m = Payload<SmsSimMsg_t>(msg, "BdModemNimbSmsPpDeliverInd");
  if (m == nullptr) return TRUE;
  const SmsRxParam_t& rx = m->msgParam.rx;
  int mem = __ModemNimbNetTextCheckSmsMemoryStatus();
  BOOL simSms = ModemNimbSimIsSmsStorageOffered();
  UINT8 c = rx.codingScheme.MsgClass;
  bool none = c == kClassNone;
  // Before the phone can tell where to keep it: a temporary refusal (class
  // 0 is shown, not kept).
  if (c != 0 && !StoreSettled(simSms)) {
    SysDebugPrintf(MODEMNIMB_DEBUG, "BdModemNimbSmsPpDeliverInd: the SIM is not read yet\n");
    return Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR), TRUE;
  }
  // Immediate refusals.
  if (c == 2 && !simSms) return Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR), TRUE;
  if (c == 2 && mem == SMS_MEM_SIM_FULL) {
    Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR);
    MemoryFull();
    return TRUE;
  }
  if ((c == 1 || c == 3 || none) && !simSms && mem == SMS_MEM_PHONE_FULL)
    return RefuseMemoryExceeded(SMS_DELIVER), TRUE;
  // Acknowledgement now, or once the SIM holds the message.
  bool acked = false;
  if (mem == SMS_MEM_BOTH_FULL) {
    if (c != 0) return RefuseMemoryExceeded(SMS_DELIVER), TRUE;
    acked = true;
  } else if (c == 1 || c == 3) {
    acked = mem != SMS_MEM_PHONE_FULL;
  } else if (c == 2) {
    acked = false;
  } else if (none) {
    acked = mem == SMS_MEM_SIM_FULL;
  } else {
    acked = true;
  }
  if (acked) Ack(SMS_DELIVER, SMS_ACK_SUCCESS);
  bool writePending = false;

  TapiNetText* t = NewNetText();
  if (t == nullptr) return FALSE;
  t->msgType = TAPI_NETTEXT_MSG_RCV_MSG;
  t->bearer = TAPI_NETTEXT_BEARER_CS_PREFERRED;
  size_t len = m->textLen < sizeof m->text_data ? m->textLen : sizeof m->text_data;
  t->msgLength = static_cast<UINT8>(len);
  std::memcpy(t->szData, m->text_data, len);
  TapiNetTextHeader& h = t->header;
  h.dcs.codingGroupType = SmGroupOf(rx.codingScheme.CodingGrp);
  h.dcs.alphabetType = AlphabetOf(rx.codingScheme.MsgAlphabet);
  h.bReply = rx.replyPath != 0;
  h.bStatusReport = rx.statusReportInd != 0;
  h.dcs.bMsgIndActive = rx.codingScheme.IndActive != 0;
  h.dcs.waitingType = static_cast<TapiNetTextWaitingType>(rx.codingScheme.IndType & 3);
  h.pid = rx.procId;
  h.dcs.bCompressed = rx.codingScheme.Compression != 0;
  h.dcs.classType = c <= 3 ? static_cast<TapiNetTextClassType>(c) : TAPI_NETTEXT_CLASS_NONE;

  const char* num = m->daoaAddress.Number;
  bool cphs = m->daoaAddress.TypeOfAddress == 0xD0 &&
              (static_cast<UINT8>(num[0]) == 0x10 || static_cast<UINT8>(num[0]) == 0x11) &&
              (num[1] == 0 || num[1] == 1) && len == 1 && m->text_data[0] == 0x20;

  int freeRec = -1;
  for (UINT16 i = 0; OemSmsData != nullptr && i < max_rec_no && freeRec < 0; ++i)
    if (Entry(i)[0] == 0) freeRec = i;
  if (freeRec >= 0) {
    t->hNetText = freeRec + 1;
  } else {
    if (mem == SMS_MEM_AVAILABLE) mem = SMS_MEM_SIM_FULL;
    if (mem == SMS_MEM_PHONE_FULL) mem = SMS_MEM_BOTH_FULL;
    SysDebugPrintf(MODEMNIMB_DEBUG, "BdOemTapiSmsPpDeliverInd- No Free slot on SIM\n");
  }

  UINT8 originator[kOriginatorSize];
  EncodeOriginator(m->daoaAddress, originator);
  bool replacement = false;
  bool end = false;
  if ((c == 2 || none) && rx.procId >= 0x41 && rx.procId <= 0x47) {
    int found = -1;
    for (UINT16 i = 0; OemSmsData != nullptr && i < max_rec_no && found < 0; ++i) {
      const UINT8* e = Entry(i);
      if (e[0] != 0 && e[22] == rx.procId && std::memcmp(e + 1, originator, kOriginatorSize) == 0)
        found = i;
    }
    if (found >= 0) {
      t->msgType = TAPI_NETTEXT_MSG_RCV_MSG_SIM;
      t->hNetText = found + 1;
      replacement = true;
    } else if (mem == SMS_MEM_SIM_FULL) {
      if (c == 2) {
        SysDebugPrintf(
            MODEMNIMB_DEBUG,
            "SMS: BdModemNimbSmsPpDeliverInd : new replace SMS  class 2 sim memory full\n");
        Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR);
        end = true;
      } else {
        replacement = true;  // a phone message now
      }
    } else if (mem == SMS_MEM_BOTH_FULL) {
      RefuseMemoryExceeded(SMS_DELIVER);
      end = true;
    } else {
      t->msgType = TAPI_NETTEXT_MSG_RCV_MSG_SIM;
    }
  }

  if (!end && mem != SMS_MEM_SIM_FULL) {
    if (replacement) {
      Ack(SMS_DELIVER, SMS_ACK_SUCCESS);
      acked = true;
    } else if (!cphs && mem != SMS_MEM_BOTH_FULL) {
      if (c == 2 || none || ((c == 1 || c == 3) && mem == SMS_MEM_PHONE_FULL)) {
        t->msgType = TAPI_NETTEXT_MSG_RCV_MSG_SIM;
        if (m->rec_no == 0xFFFF) {
          UINT8* e = t->hNetText >= 1 ? Entry(static_cast<UINT16>(t->hNetText - 1)) : nullptr;
          if (!bSmsReadComplete || e == nullptr) {
            Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR);
            end = true;
          } else {
            SIMSMSMesg_t stored;
            std::memset(&stored, 0xFF, sizeof stored);
            stored.status = SIMSMSMESGSTATUS_UNREAD;
            size_t n = m->pduSize < sizeof m->PDU ? m->pduSize : sizeof m->PDU;
            if (n > sizeof stored.mesg_data) n = sizeof stored.mesg_data;
            std::memcpy(stored.mesg_data, m->PDU, n);
            SIM_SendWriteSmsReq(0, static_cast<UInt16>(t->hNetText - 1), 0, &stored, SimAccessCb);
            writePending = true;  // acknowledged when the SIM confirms
            e[0] = SIMSMSMESGSTATUS_UNREAD;
            std::memcpy(e + 1, originator, kOriginatorSize);
            e[22] = rx.procId;
          }
        }
      }
    } else if (cphs) {
      Ack(SMS_DELIVER, SMS_ACK_SUCCESS);
      acked = true;
    } else if (!acked) {
      // Both stores full: refused, unless it was accepted above (a class 0
      // message, which needs no store).
      RefuseMemoryExceeded(SMS_DELIVER);
      end = true;
    }
  }
  if (end) {
    MemFreeTraceMultiHeap(t, __FILE__, __LINE__);
    return TRUE;
  }
  if (Waiting(h.dcs.codingGroupType)) h.dcs.classType = TAPI_NETTEXT_CLASS_NONE;
  h.dcs.bMsgClassSet = h.dcs.classType != TAPI_NETTEXT_CLASS_NONE;
  FillAddress(&h.scAddress, rx.ServCenterAddress);
  FillAddress(&h.origAddress, m->daoaAddress);
  if (rx.usrDataHeaderInd && m->udhLen != 0) CopyHeader(m, t);
  h.msgStatus = TAPI_NETTEXT_STATUS_UNREAD;
  h.priority = 0;
  h.tmTime = __ModemNimbSmsAbsolutet2time_t(&rx.srvCenterTime.absolute);
  h.scTimeZone = rx.srvCenterTime.absolute.time_zone;
  const bool storedByBaseband = m->rec_no != 0xFFFF;
  const BOOL kept = OemTapiNetTextIncom(t);
  // A message that goes up with no SIM write left to confirm it (the
  // baseband stored it, or it became a phone message) is acknowledged once
  // it is kept; one the service did not take is refused for now, and the
  // network offers it again.
  if (!acked && !writePending)
    Ack(SMS_DELIVER, kept || storedByBaseband ? SMS_ACK_SUCCESS : SMS_ACK_PROTOCOL_ERROR);
  MemFreeTraceMultiHeap(t, __FILE__, __LINE__);
  return TRUE;
}

BOOL BdModemNimbSmsSrReportInd(InterTaskMsg_t* msg) {
  const SmsSimMsg_t* m = Payload<SmsSimMsg_t>(msg, "BdModemNimbSmsSrReportInd");
  if (m == nullptr) return TRUE;
  if (__ModemNimbNetTextCheckSmsMemoryStatus() == SMS_MEM_BOTH_FULL)
    return RefuseMemoryExceeded(SMS_STATUS_REPORT), TRUE;
  Ack(SMS_STATUS_REPORT, SMS_ACK_SUCCESS);
  const SmsSrParam_t& sr = m->msgParam.sr;
  TapiNetText* t = NewNetText();
  if (t == nullptr) return FALSE;
  t->msgType = TAPI_NETTEXT_MSG_STATUS_REPORT;
  size_t len = (sr.paramInd & 4) ? m->textLen : 0;
  if (len > sizeof m->text_data) len = sizeof m->text_data;
  t->msgLength = static_cast<UINT8>(len);
  std::memcpy(t->szData, m->text_data, len);
  TapiNetTextHeader& h = t->header;
  if (sr.paramInd & 1) h.pid = sr.procId;
  h.statusReport = sr.status;
  h.msgRef = sr.msgRefNum;
  if (sr.paramInd & 2) {
    h.dcs.bCompressed = sr.codingScheme.Compression != 0;
    h.dcs.alphabetType = AlphabetOf(sr.codingScheme.MsgAlphabet);
  }
  h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS;
  h.dcs.classType = TAPI_NETTEXT_CLASS_NONE;
  h.dcs.bMsgClassSet = FALSE;
  h.dcs.bMsgIndActive = FALSE;
  FillAddress(&h.origAddress, m->daoaAddress);
  h.msgStatus = TAPI_NETTEXT_STATUS_UNREAD;
  h.priority = 0;
  h.tmTime = __ModemNimbSmsAbsolutet2time_t(&sr.srvCenterTime.absolute);
  h.tmDischargeTime = __ModemNimbSmsAbsolutet2time_t(&sr.discardTime.absolute);
  OemTapiNetTextIncom(t);
  MemFreeTraceMultiHeap(t, __FILE__, __LINE__);
  return TRUE;
}

BOOL BdModemNimbSmsPpRegularSecurePushInd(InterTaskMsg_t* msg) {
  const SmsSimMsg_t* m = Payload<SmsSimMsg_t>(msg, "BdModemNimbSmsPpRegularSecurePushInd");
  if (m == nullptr) return TRUE;
  Ack(SMS_DELIVER, SMS_ACK_SUCCESS);
  const SmsRxParam_t& rx = m->msgParam.rx;
  TapiNetText* t = NewNetText();
  if (t == nullptr) return FALSE;
  t->msgType = TAPI_NETTEXT_MSG_WDP;
  // The user data straight from the transfer unit; every index is checked
  // against the unit's size.
  size_t size = m->pduSize < sizeof m->PDU ? m->pduSize : sizeof m->PDU;
  const UINT8* pdu = m->PDU;
  size_t a = size > 0 ? pdu[0] : 0;
  size_t udlAt = 0;
  bool ok = a + 2 < size;
  if (ok) {
    size_t d = pdu[a + 2];
    udlAt = a + 13 + (d + 1) / 2;
    ok = udlAt < size;
  }
  if (ok) {
    size_t udl = pdu[udlAt];
    const UINT8* ud = pdu + udlAt + 1;
    size_t room = size - udlAt - 1;
    UINT8 alphabet = rx.codingScheme.MsgAlphabet;
    if (alphabet == 0) {
      size_t octets = (udl * 7 + 7) / 8;
      if (octets > room) octets = room;
      UINT8 chars[200] = {};
      size_t n = UTIL_7To8bit(chars, ud, static_cast<UInt16>(octets < 175 ? octets : 175));
      if (n > udl) n = udl;
      if (n > sizeof t->szData) n = sizeof t->szData;
      std::memcpy(t->szData, chars, n);
      t->msgLength = static_cast<UINT8>(n);
      t->header.dcs.alphabetType = TAPI_NETTEXT_ALPHABET_8BIT;
    } else {
      size_t n = udl < room ? udl : room;
      if (n > sizeof t->szData) n = sizeof t->szData;
      std::memcpy(t->szData, ud, n);
      t->msgLength = static_cast<UINT8>(n);
      t->header.dcs.alphabetType =
          alphabet == 2 ? TAPI_NETTEXT_ALPHABET_UCS2 : TAPI_NETTEXT_ALPHABET_8BIT;
    }
  }
  TapiNetTextHeader& h = t->header;
  size_t an = strnlen(m->daoaAddress.Number, sizeof m->daoaAddress.Number);
  if (an > TAPI_NETTEXT_ADDRESS_SIZE - 1) an = TAPI_NETTEXT_ADDRESS_SIZE - 1;
  std::memcpy(h.origAddress.szAddress, m->daoaAddress.Number, an);
  std::memcpy(h.destAddress.szAddress, m->daoaAddress.Number, an);
  UINT8 c = rx.codingScheme.MsgClass;
  h.dcs.classType = c <= 3 ? static_cast<TapiNetTextClassType>(c) : TAPI_NETTEXT_CLASS_NONE;
  h.dcs.bCompressed = rx.codingScheme.Compression != 0;
  const UINT8* udh = m->udhData;
  bool udhInside = udh != nullptr && udh >= m->PDU && udh < m->PDU + sizeof m->PDU &&
                   m->udhLen <= static_cast<size_t>(m->PDU + sizeof m->PDU - udh);
  if (udhInside && m->udhLen >= 3 && udh[0] != 0) {
    h.bUDHI = TRUE;
    h.msgRef = udh[2];
    size_t n = m->udhLen - 2u;
    if (n > TAPI_NETTEXT_UDH_DATA_SIZE) n = TAPI_NETTEXT_UDH_DATA_SIZE;
    t->pUDHInfo[0].type = TAPI_NETTEXT_UDH_CONCAT_8;
    t->pUDHInfo[0].length = static_cast<UINT8>(n);
    std::memcpy(t->pUDHInfo[0].data, udh + 2, n);
    t->nUDH = 1;
  }
  FillAddress(&h.scAddress, rx.ServCenterAddress);
  h.msgStatus = TAPI_NETTEXT_STATUS_UNREAD;
  h.priority = 0;
  h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS;
  h.tmTime = __ModemNimbSmsAbsolutet2time_t(&rx.srvCenterTime.absolute);
  OemTapiNetTextIncom(t);
  MemFreeTraceMultiHeap(t, __FILE__, __LINE__);
  return TRUE;
}

// ---- SIM cache ----------------------------------------------------------------------------------

void SimAccessCb(InterTaskMsg_t* msg) {
  if (msg == nullptr) return;
  if (msg->msgType == MSG_SIM_SMS_DATA_RSP) {
    const SIM_SMS_DATA_t* d = Payload<SIM_SMS_DATA_t>(msg, "SimAccessCb");
    if (d != nullptr && d->result == SIMACCESS_SUCCESS) {
      UINT8* e = Entry(d->rec_no);
      UINT8 st = d->sms_mesg.status;
      if (e != nullptr && (st == SIMSMSMESGSTATUS_READ || st == SIMSMSMESGSTATUS_UNREAD)) {
        e[0] = st;
        UINT8 originator[kOriginatorSize];
        UINT8 pid = 0;
        if (StoredOriginator(d->sms_mesg.mesg_data, sizeof d->sms_mesg.mesg_data, originator,
                             &pid)) {
          std::memcpy(e + 1, originator, kOriginatorSize);
          e[22] = pid;
        }
      }
      RequestNext(static_cast<UINT16>(d->rec_no + 1));
    } else {
      SysDebugPrintf(MODEMNIMB_DEBUG, "SimAccessCb : SIMACCESS_SUCCESS Failed\n");
      RequestNext(static_cast<UINT16>(gSmsReadCursor + 1));
    }
  } else if (msg->msgType == MSG_SIM_SMS_WRITE_RSP) {
    const SIM_SMS_UPDATE_RESULT_t* w = Payload<SIM_SMS_UPDATE_RESULT_t>(msg, "SimAccessCb");
    if (w != nullptr && w->result == SIMACCESS_SUCCESS) {
      Ack(SMS_DELIVER, SMS_ACK_SUCCESS);
    } else {
      Ack(SMS_DELIVER, SMS_ACK_PROTOCOL_ERROR);
      if (w != nullptr)
        if (UINT8* e = Entry(w->rec_no)) std::memset(e, 0, kEntry);
    }
  }
  // The callback holds the message's one reference.
  FreeInterTaskMsg(msg);
}

void __ModemNimbNetTextRefreshNetTextSimMemory(TapiNetTextRefreshOperationType operation,
                                               INT32 index) {
  switch (operation) {
    case TAPI_NETTEXT_REFRESH_OPERATION_ADD:
      if (index >= 0 && index < max_rec_no)
        SIM_SendReadSmsReq(vaziZez_client_id, static_cast<UInt16>(index), SimAccessCb);
      break;
    case TAPI_NETTEXT_REFRESH_OPERATION_DELETE:
      if (index >= 0)
        if (UINT8* e = Entry(static_cast<UINT16>(index))) std::memset(e, 0, kEntry);
      __ModemNimbNetTextSMSCombinedMemAvail(TRUE);
      break;
    case TAPI_NETTEXT_REFRESH_OPERATION_DELETE_ALL:
      if (OemSmsData != nullptr) std::memset(OemSmsData, 0, max_rec_no * kEntry);
      __ModemNimbNetTextSMSCombinedMemAvail(TRUE);
      break;
    default:
      SysDebugPrintf(MODEMNIMB_DEBUG, " Refresh SIM mem. error operation type\n");
  }
}

// ---- Cell broadcast -----------------------------------------------------------------------------

BOOL ModemNimbNetTextSetNetTextCBSetting(const TapiNetTextCBSetting* s) {
  if (!REQUIRE(s != NULL)) return FALSE;
  BOOL simSms = ModemNimbSimIsSmsStorageOffered();
  if (!s->bCbAllChannelEnable) {
    UInt16 list[MODEMNIMB_CB_CHANNEL_MAX] = {};
    INT32 n = s->nCbmiCount;
    if (n < 0 || s->cbmiData == nullptr) n = 0;
    if (n > MODEMNIMB_CB_CHANNEL_MAX) n = MODEMNIMB_CB_CHANNEL_MAX;
    for (INT32 i = 0; i < n; ++i) list[i] = s->cbmiData[i];
    SMS_AddCellBroadcastChnlReq(vaziZez_client_id, list, static_cast<UInt8>(n));
  }
  SMS_SetCBIgnoreDuplFlag(TRUE);
  Result_t r;
  if (s->bCbRcvEnable) {
    SMS_CBAllowAllChnlReq(vaziZez_client_id, s->bCbAllChannelEnable != 0);
    r = SMS_StartReceivingCellBroadcastReq(vaziZez_client_id);
    if (r == 0) bCB_Enabled = TRUE;
  } else {
    SMS_CBAllowAllChnlReq(vaziZez_client_id, false);
    r = SMS_StopReceivingCellBroadcastReq(vaziZez_client_id);
    if (r == 0) bCB_Enabled = FALSE;
  }
  max_rec_no = simSms ? SMS_GetSmsMaxCapacity(0) : 0;
  SMS_SetSmsReadStatusChangeMode(0);
  if (!bInitialSimSMS && max_rec_no != 0) {
    OemSmsData =
        static_cast<UINT8*>(MemAllocTraceEx(HEAP_APP, max_rec_no * kEntry, __FILE__, __LINE__));
    if (OemSmsData != nullptr) {
      std::memset(OemSmsData, 0, max_rec_no * kEntry);
      gSmsReadCursor = 0;
      bSmsReadComplete = FALSE;
      SysDebugPrintf(MODEMNIMB_DEBUG, "SMS: BdOemTapiSetCB - First SIM_SendReadSmsReq \n");
      SIM_SendReadSmsReq(vaziZez_client_id, 0, SimAccessCb);
      bInitialSimSMS = TRUE;
    }
  }
  return r == 0;
}

BOOL BdModemNimbSmsCbDataInd(InterTaskMsg_t* msg) {
  const SmsStoredSmsCb_t* p = Payload<SmsStoredSmsCb_t>(msg, "BdModemNimbSmsCbDataInd");
  if (p == nullptr) return TRUE;
  auto* page = static_cast<TapiNetTextCBPage*>(
      MemAllocTraceEx(HEAP_APP, sizeof(TapiNetTextCBPage), __FILE__, __LINE__));
  if (page == nullptr) return FALSE;
  std::memset(page, 0, sizeof *page);
  page->msgType = TAPI_NETTEXT_MSG_CB_PLAIN;
  page->cbMsgType = TAPI_NETTEXT_CB_MSG_CBS;
  page->msgStatus = 1;
  page->hNetText = 0;
  TapiNetTextCBMsgHeader& h = page->pageHeader;
  h.serialNum.geoScope = static_cast<UINT8>(p->Serial >> 14);
  h.serialNum.msgCode = static_cast<UINT16>((p->Serial >> 4) & 0x3FF);
  h.serialNum.updateNum = static_cast<UINT8>(p->Serial & 0xF);
  h.msgID = p->MsgId;
  if (h.msgID >= MODEMNIMB_CB_MSGID_LIMIT) {
    SysDebugPrintf(MODEMNIMB_DEBUG,
                   "***ERROR*** BdModemNimbSmsCbDataInd : Wrong Msg ID Value, Return False \n");
    MemFreeTraceMultiHeap(page, __FILE__, __LINE__);
    return FALSE;
  }
  UINT8 d = p->Dcs;
  h.dcs.bCompressed = (d & 0x20) != 0;
  h.dcs.bMsgIndActive = FALSE;
  h.dcs.classType = static_cast<TapiNetTextClassType>(d & 3);
  h.dcs.bMsgClassSet = h.dcs.classType != TAPI_NETTEXT_CLASS_NONE;
  h.dcs.waitingType = TAPI_NETTEXT_WAITING_OTHER_MSG;
  UINT8 group = d >> 4;
  if (group == 0)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_GENERAL_LANG;
  else if (group == 1)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_ALPHA;
  else if (group == 2)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_RES1;
  else if (group == 3)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_RES2;
  else if (group <= 7)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_GENERAL_DCS;
  else if (group == 14)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_WAP;
  else if (group == 15)
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_CB_CLASS_CODING;
  else
    h.dcs.codingGroupType = TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS;
  switch (h.dcs.codingGroupType) {
    case TAPI_NETTEXT_CODGRP_CB_ALPHA:
      h.dcs.alphabetType = (d & 1) ? TAPI_NETTEXT_ALPHABET_UCS2 : TAPI_NETTEXT_ALPHABET_DEFAULT;
      break;
    case TAPI_NETTEXT_CODGRP_CB_GENERAL_DCS:
      h.dcs.alphabetType = ((d >> 2) & 3) == 1   ? TAPI_NETTEXT_ALPHABET_8BIT
                           : ((d >> 2) & 3) == 2 ? TAPI_NETTEXT_ALPHABET_UCS2
                                                 : TAPI_NETTEXT_ALPHABET_DEFAULT;
      break;
    case TAPI_NETTEXT_CODGRP_CB_CLASS_CODING:
      h.dcs.alphabetType = (d & 4) ? TAPI_NETTEXT_ALPHABET_8BIT : TAPI_NETTEXT_ALPHABET_DEFAULT;
      break;
    default:
      h.dcs.alphabetType = TAPI_NETTEXT_ALPHABET_DEFAULT;
  }
  h.lang = static_cast<TapiNetTextCBSLangType>(1u << (d & 0xF));
  h.pageNum = p->NoPage;
  h.totalPages = p->NbPages;
  if (h.dcs.alphabetType == TAPI_NETTEXT_ALPHABET_DEFAULT) {
    UINT8 octets = p->NoOctets < SMS_CB_PAGE_SIZE ? p->NoOctets : SMS_CB_PAGE_SIZE;
    UINT8 chars[TAPI_NETTEXT_CB_PAGE_DATA_SIZE + 2] = {};
    UInt16 n = UTIL_7To8bit(chars, p->Msg, octets);
    if (n > 93) n = 93;
    std::memcpy(page->szPageData, chars, n);
    page->pageLength = static_cast<UINT8>(n);
  } else {
    std::memcpy(page->szPageData, p->Msg, SMS_CB_PAGE_SIZE);
    page->pageLength = SMS_CB_PAGE_SIZE;
  }
  // The record's times count from 1970; the time manager's from 1900.
  h.tmTime = static_cast<TapiTime_t>(TmGetLocalTime() - kSecondsFrom1900To1970);
  if (bCB_Enabled) OemTapiNetTextCBIncom(page);
  MemFreeTraceMultiHeap(page, __FILE__, __LINE__);
  return TRUE;
}
