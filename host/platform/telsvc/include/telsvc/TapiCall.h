// Call records of the telephony API (the demand-paged telephony service):
// call and context types, causes, the call context the service keeps per
// call, and the records the OEM telephony port exchanges with the service
// for set-up, incoming calls, names, numbers, advice of charge and DTMF.
//
// Records here are in-memory records between the port and the service; only
// the fields the port reads or writes carry meaning, the rest is the
// service's. Text fields are zero-terminated and their sizes bound every
// copy.
//
// Relies on the system base's types.
#pragma once

#include "SysTypes.h"
#include "telsvc/TapiEvent.h"
#include "telsvc/TapiNetText.h"

// Call handles and call numbers: the service's call handle is the call
// number the adaptation uses; 7 call contexts.
constexpr int TAPI_CALL_CONTEXT_MAX = 7;
typedef INT32 HCall;

enum TapiContextType : UINT8 {
  TAPI_CONTEXT_TYPE_NONE = 0,
  TAPI_CONTEXT_TYPE_VOICE_CALL = 1,
  TAPI_CONTEXT_TYPE_DATA_CALL = 2,
  TAPI_CONTEXT_TYPE_VIDEO_CALL = 3,
  TAPI_CONTEXT_TYPE_NETTEXT = 4,
};

enum TapiCallType : UINT8 {
  TAPI_CALL_TYPE_VOICE = 0,
  TAPI_CALL_TYPE_H324M = 1,  // video call
  TAPI_CALL_TYPE_FAX = 2,
  TAPI_CALL_TYPE_DATA = 3,
  TAPI_CALL_TYPE_E911 = 8,
  TAPI_CALL_TYPE_UNKNOWN = 255,
};

#define TAPI_CALL_STATE_LIST(X)    \
  X(TAPI_CALL_STATE_IDLE, 0)       \
  X(TAPI_CALL_STATE_ORIG, 1)       \
  X(TAPI_CALL_STATE_CONNECTING, 2) \
  X(TAPI_CALL_STATE_ALERT, 3)      \
  X(TAPI_CALL_STATE_INCOM, 4)      \
  X(TAPI_CALL_STATE_CONV, 5)       \
  X(TAPI_CALL_STATE_HELD, 6)       \
  X(TAPI_CALL_STATE_ENDING, 7)     \
  X(TAPI_CALL_STATE_ENDED, 8)      \
  X(TAPI_CALL_STATE_WAITING, 9)    \
  X(TAPI_CALL_STATE_INVALID, 10)

#define TAPI_CALL_STATE_ENUMERATOR_(name, value) name = value,
enum TapiCallState : UINT8 { TAPI_CALL_STATE_LIST(TAPI_CALL_STATE_ENUMERATOR_) };
#undef TAPI_CALL_STATE_ENUMERATOR_

enum TapiIdentityMode : UINT8 {
  TAPI_IDENTITY_DEFAULT = 0,
  TAPI_IDENTITY_SHOW = 1,
  TAPI_IDENTITY_HIDE = 2,
};

enum TapiCallNameMode : UINT8 {
  TAPI_CALL_NAME_AVAIL = 0,
  TAPI_CALL_NAME_RESTRICTED = 1,
  TAPI_CALL_NAME_UNAVAIL = 2,
  TAPI_CALL_NAME_AVAIL_RESTRICTED = 3,
};

enum TapiCallForwardIndType : UINT8 {
  TAPI_FORWARD_IND_NONE = 0,
  TAPI_INCOMMING_IS_FWDED_CALL = 1,  // this incoming call was forwarded to us
  TAPI_INCOMMING_FWDED = 2,          // our incoming call was forwarded on
  TAPI_OUTGOING_FWDED = 3,           // our outgoing call was forwarded
};

constexpr UINT8 TAPI_CALL_NO_ALERTING_PATTERN = 9;

// Release and failure causes of calls (TapiCause).
#define TAPI_CAUSE_LIST(X)                  \
  X(TAPI_CAUSE_SUCCESS, 0)                  \
  X(TAPI_CAUSE_ACCESSDISCARD, 1)            \
  X(TAPI_CAUSE_BARR_BYOPERATOR, 2)          \
  X(TAPI_CAUSE_BEARERMODE_NOTIMPL, 3)       \
  X(TAPI_CAUSE_BEARERMODE_UNAUTH, 5)        \
  X(TAPI_CAUSE_BEARERMODE_UNAVAIL, 6)       \
  X(TAPI_CAUSE_BUSY, 7)                     \
  X(TAPI_CAUSE_CKTUNAVAIL, 10)              \
  X(TAPI_CAUSE_CONGESTION, 11)              \
  X(TAPI_CAUSE_NO_CIRCUIT_AVAIL, 12)        \
  X(TAPI_CAUSE_DESTIN_INCOMPAT, 13)         \
  X(TAPI_CAUSE_FACILITY_NOTIMPL, 16)        \
  X(TAPI_CAUSE_FACILITY_NOTSUBSCRIBED, 17)  \
  X(TAPI_CAUSE_INCOMINGCUGCALLS_BARRED, 18) \
  X(TAPI_CAUSE_INVALNUM, 19)                \
  X(TAPI_CAUSE_NOANSWER, 21)                \
  X(TAPI_CAUSE_NONCUGMEMBER, 22)            \
  X(TAPI_CAUSE_NORMAL, 24)                  \
  X(TAPI_CAUSE_NUMBERCHANGED, 25)           \
  X(TAPI_CAUSE_NWFAILURE, 27)               \
  X(TAPI_CAUSE_OUTOFORDER, 29)              \
  X(TAPI_CAUSE_PROTOCOL_ERROR, 30)          \
  X(TAPI_CAUSE_QOSUNAVAIL, 31)              \
  X(TAPI_CAUSE_REJECT, 32)                  \
  X(TAPI_CAUSE_RESOURCEUNAVAIL, 36)         \
  X(TAPI_CAUSE_SERVICE_NOTIMPL, 38)         \
  X(TAPI_CAUSE_TEMPFAILURE, 43)             \
  X(TAPI_CAUSE_WRONGNUM, 46)                \
  X(TAPI_CAUSE_ACM_GEG_ACMMAX, 47)          \
  X(TAPI_CAUSE_SSErrInvalidTi, 51)          \
  X(TAPI_CAUSE_SSError, 57)                 \
  X(TAPI_CAUSE_UNKNOWN, 61)                 \
  X(TAPI_CAUSE_RADIO_LINK_FAILURE, 88)      \
  X(TAPI_CAUSE_SERVICE_NOT_AVAIL, 94)

#define TAPI_CAUSE_ENUMERATOR_(name, value) name = value,
enum TapiCause : UINT8 { TAPI_CAUSE_LIST(TAPI_CAUSE_ENUMERATOR_) };
#undef TAPI_CAUSE_ENUMERATOR_

// Supplementary-service codes of call notifications (the SS-Code values of
// the network's mobile application part).
enum TapiSSCode : UINT8 {
  TAPI_SSCODE_CLIR = 0x12,
  TAPI_SSCODE_ALL_FORWARDING = 0x20,
  TAPI_SSCODE_CFU = 0x21,
  TAPI_SSCODE_ALL_COND_FORWARDING = 0x28,
  TAPI_SSCODE_CFB = 0x29,
  TAPI_SSCODE_CFNRY = 0x2A,
  TAPI_SSCODE_CFNRC = 0x2B,
  TAPI_SSCODE_ALL_CALL_RESTRICTION = 0x90,
  TAPI_SSCODE_BARRING_OF_OUTGOING = 0x91,
  TAPI_SSCODE_BAOC = 0x92,
  TAPI_SSCODE_BOIC = 0x93,
  TAPI_SSCODE_BOIC_EXHC = 0x94,
  TAPI_SSCODE_BARRING_OF_INCOMING = 0x99,
  TAPI_SSCODE_BAIC = 0x9A,
  TAPI_SSCODE_BICROAM = 0x9B,
};

constexpr int TAPI_NUMBER_SIZE = 82;         // a calling or connected number with its zero
constexpr int TAPI_SETUP_NUMBER_SIZE = 128;  // a dialled string as the application gave it
constexpr int TAPI_SUBADDRESS_SIZE = 24;
constexpr int TAPI_CALLING_NAME_SIZE = 481;
constexpr int TAPI_DTMF_DIGITS_SIZE = 83;  // up to 82 digits and the zero

// What the service knows of one call.
struct TapiCallInfo {
  TapiCallState callState;
  TapiCallType callType;
  INT8 cause;  // written by the port before the end of the call is reported
  BOOL bOriginated;
  char szNumber[TAPI_NUMBER_SIZE];
};

// The application client of a context: the event class it registered for,
// the event handler its events go to and the module it belongs to.
struct TapiClient {
  TapiEventClass eventClass;
  INT32 hEventHandler;
  UINT32 moduleId;
};

// The network-text part of a context of type TAPI_CONTEXT_TYPE_NETTEXT: one
// message, page or result handed to the service.
struct TapiNetTextContextInfo {
  INT32 dwError;
  HNetText hNetText;
  UINT8 memStatus;  // TapiNetTextMemoryStatusType
  TapiNetText msg;
  TapiVoiceMsgInfo voiceMsgInfo;
  TapiNetTextCBMsg cbMsg;
};

// The service's context of one call (or of one network-text event).
struct _TapiCallContext {
  TapiContextType type;
  BOOL bUsed;
  HCall hCall;
  TapiClient* pClient;
  INT32 callNo;  // written by the port
  char szNumber[TAPI_NUMBER_SIZE];
  TapiCallInfo callInfo;
  ULONG dwParam;
  UINT8 vt2StageDialingInfo[16];
  BOOL bE911ViaWLAN;
  TapiNetTextContextInfo netText;
};

// A set-up request of the service.
struct TapiSetupCallInfo {
  TapiCallType callType;
  TapiIdentityMode identityMode;
  UINT8 currentLine;  // 0 the first line, non-zero the second (auxiliary speech service)
  char szNumber[TAPI_SETUP_NUMBER_SIZE];
  char szSubAddress[TAPI_SUBADDRESS_SIZE];
};

struct TapiCallingNameInfo {
  TapiCallNameMode nameMode;
  UINT8 nameLength;
  UINT8 encodeType;
  char szNameData[TAPI_CALLING_NAME_SIZE];
};

struct TapiUusInfo {
  UINT8 uusType;
  UINT8 length;
  UINT8 data[128];
};

// An incoming or waiting call as the port reports it.
struct TapiIncomingCallInfo {
  TapiCallType callType;
  TapiCallNameMode nameMode;
  UINT8 currentLine;  // 0 the first line, 1 the second (auxiliary speech service)
  char szCallingPtyNum[TAPI_NUMBER_SIZE];
  char szSubAddress[TAPI_SUBADDRESS_SIZE];
  TapiCallingNameInfo callingName;
  TapiUusInfo uusInfo;
  UINT8 priorityLevel;
  UINT8 alertingPattern;
  TapiCallForwardIndType forwardIndType;
};

struct TapiConnectedNumberInfo {
  TapiCallNameMode nameMode;
  char szNumber[TAPI_NUMBER_SIZE];
  char szSubAddress[TAPI_SUBADDRESS_SIZE];
};

struct TapiPerCallCcm {
  INT32 callNo;
  UINT32 ccm;
};

// Advice of charge: accumulated and maximum meter of the SIM, the current
// call meter and one entry per call number 0 to 6.
struct TapiAocInfo {
  UINT32 acm;
  UINT32 acmMax;
  UINT32 ccm;
  TapiPerCallCcm perCallCcm[TAPI_CALL_CONTEXT_MAX];
};

struct TapiDTMF {
  char szDigits[TAPI_DTMF_DIGITS_SIZE];
  UINT16 duration;  // milliseconds
};

struct TapiCcbsInfo {
  UINT8 ccbsIndex;
  char szNumber[TAPI_NUMBER_SIZE];
};

struct TapiRedirectInfo {
  char szNumber[TAPI_NUMBER_SIZE];
};
