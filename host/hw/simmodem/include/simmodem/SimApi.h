// SIM side of the baseband's client interface as far as the telephony
// adaptation uses it outside the SIM device: the state getters (PIN,
// card type, home network), the advice-of-charge meters, the service
// provider name, and the SMS records of the card (requests answered to the
// callback given with them).
//
// The card's files, PINs and start-up indications are in SimFileApi.h.
//
// Relies on the baseband's shared types.
#pragma once

#include <cstddef>

#include "simmodem/BasebandTypes.h"

enum SIMAccess_t : UInt8 {
  SIMACCESS_SUCCESS = 0,
  SIMACCESS_INVALID = 1,
  SIMACCESS_NOT_NEEDED = 2,
  SIMACCESS_NO_SIM = 3,
  SIMACCESS_MEMORY_EXCEEDED = 4,
  SIMACCESS_CANNOT_REPLACE_SMS = 5,
  // Results of file and CHV requests (SimFileApi.h).
  SIMACCESS_INCORRECT_CHV = 6,
  SIMACCESS_BLOCKED_CHV = 7,
  SIMACCESS_INCORRECT_PUK = 8,
  SIMACCESS_BLOCKED_PUK = 9,
  SIMACCESS_BLOCKED_CHV2 = 10,
  SIMACCESS_NEED_CHV1 = 11,
  SIMACCESS_NEED_CHV2 = 12,
  SIMACCESS_NO_ACCESS = 13,
  SIMACCESS_NOT_FOUND = 14,
  SIMACCESS_MEMORY_ERR = 15,
  SIMACCESS_OUT_OF_RANGE = 16,
  SIMACCESS_WARNING_CHV = 17,
  SIMACCESS_MAX_VALUE = 18,
};

enum SIMType_t : UInt8 {
  SIMTYPE_NORMAL_SIM = 0,
  SIMTYPE_TEST_SIM = 1,
  SIMTYPE_NO_CARD = 2,
};

// The PIN of the card is verified (or not needed).
Boolean SIM_IsPinOK();
SIMType_t SIM_GetSIMType();
// The inserted card is a test card.
Boolean SIM_IsTestSIM();
// The home network of the card's IMSI, raw coding.
void SIM_GetHomePlmn(PLMN_t* plmn);

// Reads the accumulated call meter / its maximum; the answer
// (MSG_SIM_ACM_VALUE_RSP / MSG_SIM_MAX_ACM_RSP) goes to `callback`.
Result_t SIM_SendReadAcmReq(UInt8 clientID, CallbackFunc_t callback);
Result_t SIM_SendReadAcmMaxReq(UInt8 clientID, CallbackFunc_t callback);

struct SIM_ACM_VALUE_t {  // MSG_SIM_ACM_VALUE_RSP
  SIMAccess_t result;
  UInt32 acm;
};

struct SIM_MAX_ACM_t {  // MSG_SIM_MAX_ACM_RSP
  SIMAccess_t result;
  UInt32 max_acm;
};

constexpr int SIM_SPN_NAME_SIZE = 17;
struct SIM_SVC_PROV_NAME_t {  // MSG_SIM_SVC_PROV_NAME_RSP
  SIMAccess_t result;
  UInt8 display_flag1;  // show the registered network's name on the home network
  UInt8 display_flag2;
  UInt8 name[SIM_SPN_NAME_SIZE];  // not always zero-terminated
};
static_assert(sizeof(SIM_SVC_PROV_NAME_t) == 20);

// ---- SMS records of the card -------------------------------------------------------------------
enum SIMSMSMesgStatus_t : UInt8 {
  SIMSMSMESGSTATUS_FREE = 0,
  SIMSMSMESGSTATUS_READ = 1,
  SIMSMSMESGSTATUS_UNREAD = 3,
  SIMSMSMESGSTATUS_SENT = 5,
  SIMSMSMESGSTATUS_UNSENT = 7,
};

constexpr int SIM_SMS_MESG_SIZE = 175;
// A stored message: the transfer unit with its service-centre address in
// front, padded with 0xFF.
struct SIMSMSMesg_t {
  SIMSMSMesgStatus_t status;
  UInt8 mesg_data[SIM_SMS_MESG_SIZE];
};

struct SIM_SMS_DATA_t {  // MSG_SIM_SMS_DATA_RSP
  SIMAccess_t result;
  UInt16 rec_no;
  SIMSMSMesg_t sms_mesg;
};
static_assert(offsetof(SIM_SMS_DATA_t, rec_no) == 2);
static_assert(offsetof(SIM_SMS_DATA_t, sms_mesg) == 4);

struct SIM_SMS_UPDATE_RESULT_t {  // MSG_SIM_SMS_WRITE_RSP
  SIMAccess_t result;
  UInt16 rec_no;
};

// Reads record `recNo` (from 0); MSG_SIM_SMS_DATA_RSP goes to `callback`.
Result_t SIM_SendReadSmsReq(UInt8 clientID, UInt16 recNo, CallbackFunc_t callback);
// Writes record `recNo`; MSG_SIM_SMS_WRITE_RSP goes to `callback`.
Result_t SIM_SendWriteSmsReq(UInt8 clientID, UInt16 recNo, UInt8 recordType,
                             const SIMSMSMesg_t* mesg, CallbackFunc_t callback);
