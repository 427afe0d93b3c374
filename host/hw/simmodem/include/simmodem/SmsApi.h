// Short messages and cell broadcast of the baseband's client interface
// (SMS_, MNSMS_, UTIL_): sending a transfer unit, acknowledging received
// messages to the network, the SIM's message capacity, the broadcast
// channel settings, the GSM 7-bit packers, and the payload records of the
// messages the baseband sends (received messages with the fields it
// decoded, status reports, push messages, send results, broadcast pages).
//
// Relies on the baseband's shared types.
#pragma once

#include <cstddef>

#include "simmodem/BasebandTypes.h"

enum SMS_BEARER_PREFERENCE_t : UInt8 {
  SMS_OVER_GPRS_ONLY = 0,
  SMS_OVER_CS_ONLY = 1,
  SMS_OVER_GPRS_PREF = 2,
  SMS_OVER_CS_PREF = 3,
};

enum SmsMti_t : UInt8 { SMS_DELIVER = 0, SMS_SUBMIT = 1, SMS_STATUS_REPORT = 2 };

enum SmsAckType_t : UInt8 {
  SMS_ACK_SUCCESS = 0,
  SMS_ACK_ERROR = 1,
  SMS_ACK_MEM_EXCEEDED = 2,
  SMS_ACK_PROTOCOL_ERROR = 3,
};

enum SmsSubmitRspType_t : UInt8 {
  SMS_SUBMIT_RSP_TYPE_INTERNAL = 0,
  SMS_SUBMIT_RSP_TYPE_SUBMIT = 1,
  SMS_SUBMIT_RSP_TYPE_PARAMETER_CHECK = 2,
};

// The baseband's own causes of a send result beyond the RP-causes.
constexpr UInt16 MN_SMS_NO_SERVICE = 530;
constexpr UInt16 MN_SMS_FDN_BLOCKED = 541;
constexpr UInt16 MN_SMS_RP_ACK = 542;
constexpr UInt16 MN_SMS_CP_ACK = 543;

// A service-centre address as sent: octet count (type of address included),
// type of address, the digits as semi-octets.
struct Sms_411Addr_t {
  UInt8 len;
  UInt8 toa;
  UInt8 val[10];
};

// Sends an SMS-SUBMIT transfer unit; 0 when accepted, the result arriving
// as MSG_SMS_SUBMIT_RSP. sca NULL: the service centre stored on the SIM.
Result_t SMS_SendSMSPduReq(UInt8 clientID, UInt8 length, const UInt8* tpdu,
                           const Sms_411Addr_t* sca);
void SetSMSBearerPreference(SMS_BEARER_PREFERENCE_t preference);
// Acknowledges the last received message of type `msgType` to the network.
void SMS_SendAckToNetwork(SmsMti_t msgType, SmsAckType_t ack);
// Message records of the SIM (storage 0); 0 without SIM SMS storage.
UInt8 SMS_GetSmsMaxCapacity(UInt8 storage);
void SMS_GetSIMSMSCapacityExceededFlag(Boolean* flag);
// Tells the network that memory is available again.
void MNSMS_SMMemAvailInd();
void SMS_SetSmsReadStatusChangeMode(UInt8 mode);

// ---- Cell broadcast -----------------------------------------------------------------------------
constexpr int SMS_CB_CHANNEL_MAX = 15;
Result_t SMS_AddCellBroadcastChnlReq(UInt8 clientID, const UInt16* list, UInt8 count);
void SMS_SetCBIgnoreDuplFlag(Boolean ignore);
Result_t SMS_CBAllowAllChnlReq(UInt8 clientID, Boolean all);
Result_t SMS_StartReceivingCellBroadcastReq(UInt8 clientID);
Result_t SMS_StopReceivingCellBroadcastReq(UInt8 clientID);

// ---- GSM 7-bit packing --------------------------------------------------------------------------
// Packs `count` septets (one per byte) in place; returns the octet count.
UInt16 UTIL_8To7bit(UInt8* buffer, UInt16 count);
// Unpacks `octets` octets into septets; returns the septet count
// (octets * 8 / 7).
UInt16 UTIL_7To8bit(UInt8* out, const UInt8* in, UInt16 octets);

// ---- Message payloads ---------------------------------------------------------------------------
constexpr int SMS_ADDRESS_SIZE = 41;
constexpr int SMS_TEXT_SIZE = 160;
constexpr int SMS_PDU_SIZE = 175;

struct SmsAddress_t {
  UInt8 TypeOfAddress;
  char Number[SMS_ADDRESS_SIZE];  // ASCII digits, zero-terminated
};

// The data coding scheme as the baseband decodes it.
enum SmsCodingGroup_t : UInt8 {
  SMS_CODING_GENERAL = 0,
  SMS_CODING_AUTO_DELETION = 1,
  SMS_CODING_WAITING_DISCARD = 2,
  SMS_CODING_WAITING_STORE = 3,
  SMS_CODING_WAITING_STORE_UCS2 = 4,
  SMS_CODING_CLASS = 5,
};
struct SmsDcs_t {
  UInt8 DcsRaw;
  UInt8 CodingGrp;  // SmsCodingGroup_t
  UInt8 Compression;
  UInt8 MsgClass;  // 0..3, 255 none
  UInt8 IndActive;
  UInt8 IndType;
  UInt8 MsgAlphabet;  // 0 default, 1 8-bit, 2 UCS-2
  UInt8 reserved;
};
static_assert(sizeof(SmsDcs_t) == 8);

// A time stamp: BCD bytes with the tens in the high nibble; tz in quarter
// hours.
struct SmsAbsTime_t {
  UInt8 years;
  UInt8 months;
  UInt8 days;
  UInt8 hours;
  UInt8 minutes;
  UInt8 seconds;
  Int8 time_zone;
};
struct SmsTime_t {
  UInt8 isRelative;
  UInt8 relativeValue;
  SmsAbsTime_t absolute;
};
static_assert(sizeof(SmsTime_t) == 9);

struct SmsRxParam_t {  // the SMS-DELIVER part
  SmsAddress_t ServCenterAddress;
  SmsDcs_t codingScheme;
  SmsTime_t srvCenterTime;
  UInt8 moreMsgFlag;
  UInt8 replyPath;
  UInt8 usrDataHeaderInd;
  UInt8 statusReportInd;
  UInt8 procId;  // TP-PID
  UInt8 fo;      // first octet
};
static_assert(offsetof(SmsRxParam_t, codingScheme) == 260 - 218);
static_assert(offsetof(SmsRxParam_t, srvCenterTime) == 268 - 218);
static_assert(offsetof(SmsRxParam_t, moreMsgFlag) == 277 - 218);
static_assert(offsetof(SmsRxParam_t, fo) == 282 - 218);

struct SmsSrParam_t {  // the SMS-STATUS-REPORT part
  UInt8 msgRefNum;
  SmsTime_t srvCenterTime;
  SmsTime_t discardTime;
  UInt8 status;    // TP-Status
  UInt8 paramInd;  // bit 0 PID, bit 1 DCS, bit 2 user data present
  UInt8 procId;
  UInt8 fo;
  SmsDcs_t codingScheme;
};
static_assert(offsetof(SmsSrParam_t, srvCenterTime) == 219 - 218);
static_assert(offsetof(SmsSrParam_t, discardTime) == 228 - 218);
static_assert(offsetof(SmsSrParam_t, status) == 237 - 218);
static_assert(offsetof(SmsSrParam_t, codingScheme) == 241 - 218);

// A received message (MSG_SMSPP_DELIVER_IND, MSG_SMSSR_REPORT_IND and the
// push messages). udhData points at the information elements of the user-
// data header (without its length octet) inside this same record's PDU.
struct SmsSimMsg_t {
  UInt8 msgTypeInd;  // SmsMti_t
  UInt8 result;
  UInt16 rec_no;  // the SIM record the baseband stored it in, 0xFFFF none
  UInt8 status;
  SmsAddress_t daoaAddress;  // originator
  UInt16 udhLen;
  const UInt8* udhData;
  UInt16 textLen;
  UInt8 text_data[SMS_TEXT_SIZE];
  union {
    SmsRxParam_t rx;
    SmsSrParam_t sr;
  } msgParam;
  UInt8 PDU[SMS_PDU_SIZE];  // the transfer unit with the service-centre address in front
  UInt16 pduSize;
};
static_assert(offsetof(SmsSimMsg_t, rec_no) == 2);
static_assert(offsetof(SmsSimMsg_t, status) == 4);
static_assert(offsetof(SmsSimMsg_t, daoaAddress) == 5);
static_assert(offsetof(SmsSimMsg_t, udhLen) == 48);

struct SmsSubmitRspMsg_t {  // MSG_SMS_SUBMIT_RSP
  SmsSubmitRspType_t submitRspType;
  UInt16 NetworkErrCause;
};
static_assert(offsetof(SmsSubmitRspMsg_t, NetworkErrCause) == 2);

constexpr int SMS_CB_PAGE_SIZE = 82;
struct SmsStoredSmsCb_t {  // MSG_SMSCB_DATA_IND, one page
  UInt16 Serial;
  UInt16 MsgId;
  UInt8 Dcs;
  UInt8 NbPages;
  UInt8 NoPage;
  UInt8 NoOctets;
  UInt8 Msg[SMS_CB_PAGE_SIZE];
};
static_assert(sizeof(SmsStoredSmsCb_t) == 90);
static_assert(offsetof(SmsStoredSmsCb_t, Msg) == 8);
