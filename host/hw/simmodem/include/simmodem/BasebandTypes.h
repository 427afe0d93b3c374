// Types shared by the families of the baseband's client interface that the
// simulated modem answers: request results (Result_t), network and release
// causes, the PLMN identity in the baseband's raw coding, the reply
// callback of SIM requests, the kit's free-running timer, and the message
// ids of these families that the kit's list does not carry.
//
// Requests return a Result_t at once; what they set in motion comes back
// later, in virtual time, as InterTaskMsg_t messages to the registered
// clients (SimModem.h) or to the reply callback given with the request.
//
// Relies on the chip kit's messages.
#pragma once

#include "chipkit/KitMsg.h"

typedef bool Boolean;

// Results of requests. The call-control results come in pairs (success,
// failure) and are also the callResult of MSG_VOICECALL_ACTION_RSP.
enum Result_t : UInt16 {
  RESULT_OK = 0,
  RESULT_ERROR = 1,
  RESULT_DONE = 2,
  RESULT_DIALSTR_INVALID = 3,
  SS_NETWORK_NOT_AVAILABLE = 300,
  SS_OPERATION_IN_PROGRESS = 301,
  SS_INVALID_PASSWORD_LENGTH = 302,
  SS_INVALID_SS_REQUEST = 303,
  CC_MAKE_CALL_SUCCESS = 353,
  CC_MAKE_CALL_FAIL = 354,
  CC_CALL_LIMIT_REACHED = 355,
  CC_FDN_BLOCK_MAKE_CALL = 356,
  CC_END_CALL_SUCCESS = 357,
  CC_END_CALL_FAIL = 358,
  CC_HANGUP_CALL_SUCCESS = 359,
  CC_HANGUP_CALL_FAIL = 360,
  CC_ACCEPT_CALL_SUCCESS = 361,
  CC_ACCEPT_CALL_FAIL = 362,
  CC_HOLD_CALL_SUCCESS = 363,
  CC_HOLD_CALL_FAIL = 364,
  CC_RESUME_CALL_SUCCESS = 365,
  CC_RESUME_CALL_FAIL = 366,
  CC_SWAP_CALL_SUCCESS = 367,
  CC_SWAP_CALL_FAIL = 368,
  CC_SPLIT_CALL_SUCCESS = 369,
  CC_SPLIT_CALL_FAIL = 370,
  CC_JOIN_CALL_SUCCESS = 371,
  CC_JOIN_CALL_FAIL = 372,
  CC_TRANS_CALL_SUCCESS = 373,
  CC_TRANS_CALL_FAIL = 374,
};

// Errors of network procedures (registration and supplementary services).
enum NetworkCause_t : UInt8 {
  GSMCAUSE_SUCCESS = 0,
  GSMCAUSE_REG_INVALID_SIM = 1,
  GSMCAUSE_REG_INVALID_ME = 2,
  GSMCAUSE_REG_NO_NETWORK = 3,
  GSMCAUSE_REG_NO_GPRS = 4,
  GSMCAUSE_REG_NO_ACCESS = 5,
  GSMCAUSE_REG_SERVICE_DISABLED = 6,
  GSMCAUSE_REG_NO_CAUSE = 7,
  GSMCAUSE_ERROR_TIMEOUT = 8,
  GSMCAUSE_ERROR_UNKNOWN_SUBSCRIBER = 9,
  GSMCAUSE_ERROR_ILLEGAL_SUBSCRIBER = 10,
  GSMCAUSE_ERROR_BEARER_SVC_NOT_PROVISIONED = 11,
  GSMCAUSE_ERROR_TELESERVICE_NOT_PROVISIONED = 12,
  GSMCAUSE_ERROR_ILLEGAL_EQUIPMENT = 13,
  GSMCAUSE_ERROR_CALL_BARRED = 14,
  GSMCAUSE_ERROR_ILLEGAL_SS_OPERATION = 15,
  GSMCAUSE_ERROR_SS_ERROR_STATUS = 16,
  GSMCAUSE_ERROR_SS_NOT_AVAILABLE = 17,
  GSMCAUSE_ERROR_SS_SUBSCRIPTION_VIOLATION = 18,
  GSMCAUSE_ERROR_SS_INCOMPATIBILITY = 19,
  GSMCAUSE_ERROR_FACILITY_NOT_SUPPORTED = 20,
  GSMCAUSE_ERROR_ABSENT_SUBSCRIBER = 21,
  GSMCAUSE_ERROR_SYSTEM_FAILURE = 22,
  GSMCAUSE_ERROR_DATA_MISSING = 23,
  GSMCAUSE_ERROR_UNEXPECTED_DATA_VALUE = 24,
  GSMCAUSE_ERROR_PW_REGISTRATION_FAILURE = 25,
  GSMCAUSE_ERROR_NEGATIVE_PW_CHECK = 26,
  GSMCAUSE_ERROR_NUM_OF_PW_ATTEMPTS_VIOLATION = 27,
  GSMCAUSE_ERROR_UNKNOWN_ALPHABET = 28,
  GSMCAUSE_ERROR_USSD_BUSY = 29,
  GSMCAUSE_ERROR_MAX_MPTY_PARTICIPANTS = 30,
  GSMCAUSE_ERROR_RESOURCES_NOT_AVAILABLE = 31,
  GSMCAUSE_ERROR_REJECTED = 32,
};

// Release causes of calls (the network's cause values of 3GPP TS 24.008,
// and the baseband's own from 256).
typedef UInt16 Cause_t;
constexpr Cause_t MNCAUSE_UNASSIGNED_NUMBER = 1;
constexpr Cause_t MNCAUSE_OPERATOR_BARRING = 8;
constexpr Cause_t MNCAUSE_NORMAL_CALL_CLEARING = 16;
constexpr Cause_t MNCAUSE_USER_BUSY = 17;
constexpr Cause_t MNCAUSE_NO_USER_RESPONDING = 18;
constexpr Cause_t MNCAUSE_ALERTING_NO_ANSWER = 19;
constexpr Cause_t MNCAUSE_CALL_REJECTED = 21;
constexpr Cause_t MNCAUSE_NUMBER_CHANGED = 22;
constexpr Cause_t MNCAUSE_DEST_OUT_OF_ORDER = 27;
constexpr Cause_t MNCAUSE_INVALID_NUMBER_FORMAT = 28;
constexpr Cause_t MNCAUSE_NORMAL_UNSPECIFIED = 31;
constexpr Cause_t MNCAUSE_NO_CIRCUIT_AVAILABLE = 34;
constexpr Cause_t MNCAUSE_NETWORK_OUT_OF_ORDER = 38;
constexpr Cause_t MNCAUSE_TEMPORARY_FAILURE = 41;
constexpr Cause_t MNCAUSE_SWITCHING_CONGESTION = 42;
constexpr Cause_t MNCAUSE_ACCESS_INFO_DISCARDED = 43;
constexpr Cause_t MNCAUSE_REQ_CIRCUIT_NOT_AVAILABLE = 44;
constexpr Cause_t MNCAUSE_RESOURCES_UNAVAILABLE = 47;
constexpr Cause_t MNCAUSE_QOS_UNAVAILABLE = 49;
constexpr Cause_t MNCAUSE_FACILITY_NOT_SUBSCRIBED = 50;
constexpr Cause_t MNCAUSE_INCOMING_BARRED_IN_CUG = 55;
constexpr Cause_t MNCAUSE_BEARER_CAP_NOT_ALLOWED = 57;
constexpr Cause_t MNCAUSE_BEARER_CAP_NOT_AVAILABLE = 58;
constexpr Cause_t MNCAUSE_SERVICE_NOT_AVAILABLE = 63;
constexpr Cause_t MNCAUSE_BEARER_SVC_NOT_IMPLEMENTED = 65;
constexpr Cause_t MNCAUSE_ACM_GE_ACMMAX = 68;
constexpr Cause_t MNCAUSE_FACILITY_NOT_IMPLEMENTED = 69;
constexpr Cause_t MNCAUSE_SERVICE_NOT_IMPLEMENTED = 79;
constexpr Cause_t MNCAUSE_INVALID_TRANSACTION_ID = 81;
constexpr Cause_t MNCAUSE_USER_NOT_IN_CUG = 87;
constexpr Cause_t MNCAUSE_INCOMPATIBLE_DESTINATION = 88;
constexpr Cause_t MNCAUSE_PROTOCOL_ERROR = 111;
constexpr Cause_t MNCAUSE_VOID_CAUSE = 256;
constexpr Cause_t MNCAUSE_RADIO_LINK_FAILURE_APPEARED = 258;
constexpr Cause_t MNCAUSE_REESTABLISHMENT_SUCCESSFUL = 259;

// A network identity in the baseband's raw coding (3GPP TS 24.008 PLMN
// octets): mcc holds MCC digit 1 in bits 8-11, digit 2 in bits 12-15,
// digit 3 in bits 0-3 and the third MNC digit (F for a two-digit MNC) in
// bits 4-7; mnc holds MNC digit 1 in bits 0-3 and digit 2 in bits 4-7.
struct PLMN_t {
  UInt16 mcc;
  UInt8 mnc;
};

// Reply callback of requests answered to the requester alone (SIM
// requests): takes over the message's one reference.
typedef void (*CallbackFunc_t)(InterTaskMsg_t* msg);

// The kit's free-running timer: 1,024 counts a second (the kernel's tick),
// wrapping at 2^32.
UInt32 TIMER_GetValue();

// Message ids of these families beyond the kit's list.
constexpr MsgType_t MSG_SIM_SMS_WRITE_RSP = static_cast<MsgType_t>(0x0C52);
constexpr MsgType_t MSG_AT_NIMB_RSP_CMD = static_cast<MsgType_t>(0x2170);
