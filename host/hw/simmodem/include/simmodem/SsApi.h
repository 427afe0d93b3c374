// Supplementary services and USSD of the baseband's client interface (SS_):
// call barring with its password, call forwarding, call waiting, the
// identification services, parsed service strings, USSD dialogues, and the
// payload records of the answers the baseband sends.
//
// Requests answer at once with a Result_t (RESULT_OK: sent to the
// network); the network's answer comes later as the matching *_RSP message
// to the registered clients, or MSG_SS_CALL_REQ_FAIL when the request
// could not go out.
//
// Relies on the baseband's shared types.
#pragma once

#include "simmodem/BasebandTypes.h"

// Mode of an SS request (and of a parsed service string).
enum SsMode_t : UInt8 {
  SS_MODE_NONE = 0,
  SS_MODE_DISABLE = 1,      // deactivation
  SS_MODE_ENABLE = 2,       // activation
  SS_MODE_INTERROGATE = 3,  // status query
  SS_MODE_REGISTER = 4,
  SS_MODE_ERASE = 5,
};

enum SsCallBarType_t : UInt8 {
  SS_CALLBAR_TYPE_NOTSPECIFIED = 0,
  SS_CALLBAR_TYPE_OUT_ALL = 1,
  SS_CALLBAR_TYPE_OUT_INTL = 2,
  SS_CALLBAR_TYPE_OUT_INTL_EXCL_HPLMN = 3,
  SS_CALLBAR_TYPE_INC_ALL = 4,
  SS_CALLBAR_TYPE_INC_ROAM_OUTSIDE_HPLMN = 5,
  SS_CALLBAR_TYPE_ALL = 6,
  SS_CALLBAR_TYPE_OUTGOING = 7,
  SS_CALLBAR_TYPE_INCOMING = 8,
};

enum SsCallFwdReason_t : UInt8 {
  SS_CALLFWD_REASON_NOTSPECIFIED = 0,
  SS_CALLFWD_REASON_UNCONDITIONAL = 1,
  SS_CALLFWD_REASON_BUSY = 2,
  SS_CALLFWD_REASON_NO_REPLY = 3,
  SS_CALLFWD_REASON_NOT_REACHABLE = 4,
  SS_CALLFWD_REASON_ALL_CF = 5,
  SS_CALLFWD_REASON_ALL_CONDITIONAL = 6,
};

// Basic service groups of SS requests.
enum SsSvcCls_t : UInt8 {
  SVC_CLS_NOTSPECIFIED = 0,
  SVC_CLS_SPEECH = 1,
  SVC_CLS_PLMN_TELE = 2,
  SVC_CLS_DATA = 3,
  SVC_CLS_FAX = 4,
  SVC_CLS_ALL_TELE_EXCEPT_SMS = 5,
  SVC_CLS_SMS = 6,
  SVC_CLS_DATA_CIRCUIT_SYNC = 7,
  SVC_CLS_DATA_CIRCUIT_ASYNC = 8,
  SVC_CLS_DATA_PDS = 9,
  SVC_CLS_ALL_SYNC = 10,
  SVC_CLS_PADCA = 11,
  SVC_CLS_ALL_ASYNC = 12,
  SVC_CLS_ALL_BEARER = 13,
  SVC_CLS_INVALID = 18,  // a service string named a group the network does not know
};

// The service a parsed service string addresses.
enum SsCode_t : UInt8 {
  SS_CODE_NONE = 0,
  SS_CODE_FORWARDING = 1,
  SS_CODE_BARRING = 2,
  SS_CODE_WAITING = 3,
  SS_CODE_CLIP = 4,
  SS_CODE_CLIR = 5,
  SS_CODE_COLP = 6,
  SS_CODE_COLR = 7,
  SS_CODE_CNAP = 8,
  SS_CODE_PASSWORD = 9,  // change of the barring password
};

constexpr int SS_NUMBER_SIZE = 81;
constexpr int SS_PASSWORD_SIZE = 5;

// A parsed service string (3GPP TS 22.030 procedures).
struct SsApi_SrvReq_t {
  SsMode_t mode;
  SsCode_t ssCode;
  SsCallFwdReason_t reason;  // forwarding
  SsCallBarType_t barType;   // barring and password change
  SsSvcCls_t svcCls;
  UInt8 noReplyTime;  // seconds, 0 when not given
  char number[SS_NUMBER_SIZE];
  char oldPwd[SS_PASSWORD_SIZE];
  char newPwd[SS_PASSWORD_SIZE];
  char reNewPwd[SS_PASSWORD_SIZE];
};

// ---- Requests ---------------------------------------------------------------------------------
Result_t SS_SendCallBarringReq(UInt8 clientID, SsMode_t mode, SsCallBarType_t type,
                               SsSvcCls_t svcCls, const char* password);
Result_t SS_SendCallBarringPWDChangeReq(UInt8 clientID, SsCallBarType_t type, const char* oldPwd,
                                        const char* newPwd, const char* reNewPwd);
Result_t SS_QueryCallBarringStatus(UInt8 clientID, SsCallBarType_t type, SsSvcCls_t svcCls);
Result_t SS_SendCallForwardReq(UInt8 clientID, SsMode_t mode, SsCallFwdReason_t reason,
                               SsSvcCls_t svcCls, UInt8 noReplyTime, const char* number);
Result_t SS_QueryCallForwardStatus(UInt8 clientID, SsCallFwdReason_t reason, SsSvcCls_t svcCls);
Result_t SS_SendCallWaitingReq(UInt8 clientID, SsMode_t mode, SsSvcCls_t svcCls);
Result_t SS_QueryCallWaitingStatus(UInt8 clientID, SsSvcCls_t svcCls);
// Sends a parsed service string as the request it names.
Result_t SS_SsApiReqDispatcher(UInt8 clientID, const SsApi_SrvReq_t* request);
// Forgets the SS transaction of the client (after an error).
void SS_ResetClientID(UInt8 clientID);

// ---- USSD ---------------------------------------------------------------------------------------
constexpr int USSD_SEND_STRING_SIZE = 161;
constexpr int USSD_DATA_STRING_SIZE = 201;

struct USSDString_t {
  UInt8 used_size;
  UInt8 string[USSD_SEND_STRING_SIZE];
  UInt8 dcs;
};

// Opens a USSD dialogue with the string.
Result_t SS_SendUSSDConnectReq(UInt8 clientID, const USSDString_t* ussd);
// Answers the network's request within the dialogue `callIndex`.
Result_t SS_SendUSSDData(UInt8 clientID, UInt8 callIndex, UInt8 dcs, UInt8 length,
                         const UInt8* text);
Result_t SS_EndUSSDConnectReq(UInt8 clientID, UInt8 callIndex);

enum USSDService_t : UInt8 {
  USSD_RESEND = 0,
  USSD_REQUEST = 1,
  USSD_NOTIFICATION = 2,
  USSD_REGISTRATION = 3,
  USSD_FACILITY_RETURN_RESULT = 4,
  USSD_FACILITY_RETURN_ERROR = 5,
  USSD_FACILITY_REJECT = 6,
  USSD_RELEASE_COMPLETE_RETURN_RESULT = 7,
  USSD_RELEASE_COMPLETE_RETURN_ERROR = 8,
  USSD_RELEASE_COMPLETE_REJECT = 9,
};

// Status of a supplementary-service result (the network's error codes).
enum SuppSvcStatus_t : UInt8 {
  SUPPSVCSTATUS_DEACTIVATED = 0,
  SUPPSVCSTATUS_ACTIVATED = 1,
  SUPPSVCSTATUS_UNKNOWN_SUBSCRIBER = 2,
  SUPPSVCSTATUS_ILLEGAL_SUBSCRIBER = 3,
  SUPPSVCSTATUS_BEARER_SVC_NOT_PROVISIONED = 4,
  SUPPSVCSTATUS_TELESERVICE_NOT_PROVISIONED = 5,
  SUPPSVCSTATUS_ILLEGAL_EQUIPMENT = 6,
  SUPPSVCSTATUS_CALL_BARRED = 7,
  SUPPSVCSTATUS_ILLEGAL_SS_OPERATION = 8,
  SUPPSVCSTATUS_SS_ERROR_STATUS = 9,
  SUPPSVCSTATUS_SS_NOT_AVAILABLE = 10,
  SUPPSVCSTATUS_SS_SUBSCRIPTION_VIOLATION = 11,
  SUPPSVCSTATUS_SS_INCOMPATIBILITY = 12,
  SUPPSVCSTATUS_FACILITY_NOT_SUPPORTED = 13,
  SUPPSVCSTATUS_ABSENT_SUBSCRIBER = 14,
  SUPPSVCSTATUS_SHORT_TERM_DENIAL = 15,
  SUPPSVCSTATUS_LONG_TERM_DENIAL = 16,
  SUPPSVCSTATUS_SYSTEM_FAILURE = 17,
  SUPPSVCSTATUS_DATA_MISSING = 18,
  SUPPSVCSTATUS_UNEXPECTED_DATA_VALUE = 19,
  SUPPSVCSTATUS_PW_REGISTRATION_FAILURE = 20,
  SUPPSVCSTATUS_NEGATIVE_PW_CHECK = 21,
  SUPPSVCSTATUS_NUM_OF_PW_ATTEMPTS_VIOLATION = 22,
  SUPPSVCSTATUS_POSITION_METHOD_FAILURE = 23,
  SUPPSVCSTATUS_UNKNOWN_ALPHABET = 24,
  SUPPSVCSTATUS_REJECTED_BY_USER = 25,
  SUPPSVCSTATUS_USSD_BUSY = 26,
  SUPPSVCSTATUS_REJECTED_BY_NETWORK = 27,
  SUPPSVCSTATUS_DEFLECTION_TO_SERVED_SUBSCRIBER = 28,
  SUPPSVCSTATUS_SPECIAL_SERVICE_CODE = 29,
  SUPPSVCSTATUS_INVALID_DEFLECTED_TO_NUMBER = 30,
  SUPPSVCSTATUS_RESOURCE_NOT_AVAILABLE = 31,
};

struct USSData_t {
  USSDService_t service_type;
  UInt8 oldindex;
  UInt8 newindex;
  UInt8 prob_tag;
  UInt8 prob_code;
  SuppSvcStatus_t err_code;
  UInt8 code_type;  // non-zero: the text is UCS-2
  UInt8 dcs;
  UInt8 used_size;
  UInt8 string[USSD_DATA_STRING_SIZE];
};

struct USSDataInfo_t {  // MSG_USSD_DATA_RSP, MSG_USSD_DATA_IND
  UInt8 call_index;
  USSData_t ussd_data;
};

struct USSDSessionEnd_t {  // MSG_USSD_SESSION_END_IND
  UInt8 call_index;
};

// ---- Answer payloads ----------------------------------------------------------------------------

// Provision status of an identification service.
enum ServiceStatus_t : UInt8 {
  SERVICESTATUS_NOT_PROVISIONED = 0,
  SERVICESTATUS_PERMANENT = 1,
  SERVICESTATUS_PROVISIONED = 2,
  SERVICESTATUS_TEMP_DEFAULT_RESTRICTED = 3,
  SERVICESTATUS_TEMP_DEFAULT_ALLOWED = 4,
};

struct SS_CallBarringRsp_t {  // MSG_SS_CALL_BARRING_RSP, _PWD_CHANGE_RSP
  NetworkCause_t netCause;
  SsCallBarType_t type;
  SsSvcCls_t svcCls;
};

constexpr int SS_STATUS_PAIR_MAX = 16;
struct SS_StatusPair_t {
  UInt8 status;  // 1 active
  SsSvcCls_t svcCls;
};

struct SS_CallBarringStatus_t {  // MSG_SS_CALL_BARRING_STATUS_RSP
  NetworkCause_t netCause;
  SsCallBarType_t type;
  UInt8 count;
  SS_StatusPair_t pair[SS_STATUS_PAIR_MAX];
};

struct SS_CallForwardRsp_t {  // MSG_SS_CALL_FORWARD_RSP
  NetworkCause_t netCause;
  SsCallFwdReason_t reason;
  SsSvcCls_t svcCls;
};

// One forwarding entry of a status answer (86 bytes).
struct CallForwardClassInfo_t {
  UInt8 activated;  // 1 active
  SsSvcCls_t ss_svcCls;
  UInt8 ton;  // 1 international
  UInt8 npi;
  char number[SS_NUMBER_SIZE];
  UInt8 noReplyTime;
};
static_assert(sizeof(CallForwardClassInfo_t) == 86);

constexpr int SS_FORWARD_ENTRY_MAX = 13;
struct SS_CallForwardStatus_t {  // MSG_SS_CALL_FORWARD_STATUS_RSP
  NetworkCause_t netCause;
  SsCallFwdReason_t reason;
  UInt8 count;
  CallForwardClassInfo_t entry[SS_FORWARD_ENTRY_MAX];
};

struct SS_CallWaitingRsp_t {  // MSG_SS_CALL_WAITING_RSP
  NetworkCause_t netCause;
  SsSvcCls_t svcCls;
};

struct SS_CallWaitingStatus_t {  // MSG_SS_CALL_WAITING_STATUS_RSP
  NetworkCause_t netCause;
  UInt8 count;
  SS_StatusPair_t pair[SS_STATUS_PAIR_MAX];
};

struct SS_CallingNameStatus_t {  // MSG_SS_CALLING_NAME_PRESENT_STATUS_RSP
  NetworkCause_t netCause;
  UInt8 reserved;
  UInt8 activated;
};

struct SS_ProvisionStatus_t {  // the four line-identification status answers
  NetworkCause_t netCause;
  UInt8 activated;
  ServiceStatus_t serviceStatus;
};

struct SS_CallReqFail_t {  // MSG_SS_CALL_REQ_FAIL
  Result_t result;
};
