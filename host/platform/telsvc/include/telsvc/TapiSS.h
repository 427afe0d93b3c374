// Supplementary-service records of the telephony API: barring and
// forwarding flavours, telecommunication services, operation causes, the
// shared SS record the service hands to the port (TapiSSInfo) with its
// record arrays, USSD records, and the SS event numbers.
//
// Flavours and SS codes carry the SS-Code values of the network's mobile
// application part (all barring 0x90, all forwarding 0x20, ...); the
// operation causes carry its error codes.
//
// Relies on the system base's types.
#pragma once

#include <cstddef>

#include "SysTypes.h"
#include "telsvc/TapiEvent.h"

// Describes the data of supplementary-service events on their way from the port to the service and
// its clients. The port takes the one TapiSSInfo from TapiGetSSInfo, fills in the kind, the cause
// and the records for that kind, and passes it with an event number to a confirmation or
// indication function. For an indication, __TapiSetIndEventFlag marks the event beforehand. As the
// same record serves one event after another, its content has to be read before the next event is
// filled in. The USSD request and response records at the end stand apart from it.
enum TapiCallBarringFlavor : UINT8 {
  TAPI_CALL_BARRING_ALL = 144,
  TAPI_CALL_BARRING_OUTGOING = 145,
  TAPI_CALL_BARRING_ALL_OUTGOING_CALLS = 146,
  TAPI_CALL_BARRING_ALL_OUTGOING_INTERN_CALL = 147,
  TAPI_CALL_BARRING_ALL_OUTGOING_INTERN_CALL_EXCEPT = 148,
  TAPI_CALL_BARRING_INCOMING = 153,
  TAPI_CALL_BARRING_ALL_INCOMING_CALLS = 154,
  TAPI_CALL_BARRING_ALL_INCOMING_CALLS_ROAMING = 155,
};

// In hex, the flavours from UNIVERSAL to UNREACHABLE run from 0x20 to 0x2B, but ALL_FLAVORS is
// 0x30. A test on the upper four bits for 2 therefore misses it.
enum TapiCallForwardFlavor : UINT8 {
  TAPI_CALL_FORWARD_UNIVERSAL = 32,
  TAPI_CALL_FORWARD_UNCONDTIONAL = 33,
  TAPI_CALL_FORWARD_ALL_CONDITIONAL_FLAVORS = 40,
  TAPI_CALL_FORWARD_DONT_ANSWER = 41,
  TAPI_CALL_FORWARD_NO_REPLY = 42,
  TAPI_CALL_FORWARD_UNREACHABLE = 43,
  TAPI_CALL_FORWARD_ALL_FLAVORS = 48,
};

// Zero stands for all teleservices, not for "no service", so a cleared record names a real service
// group. Use TAPI_SS_UNKNOWN (255) where the service is not known.
enum TapiSSTelecommService : UINT8 {
  TAPI_SS_TS_ALL_TELESERVICES = 0,
  TAPI_SS_TS_ALL_SPEECH = 2,
  TAPI_SS_TS_ALL_DATA_TELESERVICES = 3,
  TAPI_SS_TS_FACS = 4,
  TAPI_SS_TS_SMS = 5,
  TAPI_SS_TS_ALL_TELESERVICES_EXCEPT_SMS = 6,
  TAPI_SS_TS_ALL_PLMN_SPEC_TELE = 7,
  TAPI_SS_TS_PLMN_SPEC_TELE_1 = 8,
  TAPI_SS_BS_ALL_BEARER_SERVICES = 23,
  TAPI_SS_BS_ALL_DATA_CDA = 24,
  TAPI_SS_BS_ALL_DATA_CDS = 25,
  TAPI_SS_BS_ALL_ASYNCHRONOUS = 26,
  TAPI_SS_BS_ALL_SYNCHRONOUS = 27,
  TAPI_SS_BS_DATA_CIRCUIT_SYNC = 28,
  TAPI_SS_BS_DATA_CIRCUIT_ASYNC = 29,
  TAPI_SS_BS_ALL_DATA_PDS = 30,
  TAPI_SS_BS_ALL_DATA_PADCA = 31,
  TAPI_SS_TS_ALL_DATA = 48,
  TAPI_SS_TS_TELEPHONY = 51,
  TAPI_SS_TS_DATA_PACKET = 53,
  TAPI_SS_UNKNOWN = 255,
};

// Result of a supplementary-service operation (TapiSSOperationCause).
#define TAPI_SS_CAUSE_LIST(X)                              \
  X(SS_OPERATION_SUCCESS, 0)                               \
  X(SS_OPERATION_TIMEREXPIRE, 1)                           \
  X(SS_OPERATION_UNKNOWNSUBSCRIBER, 8)                     \
  X(SS_OPERATION_ILLEGALSUBSCRIBER, 9)                     \
  X(SS_OPERATION_BEARERSERVICENOTPROVISIONED, 10)          \
  X(SS_OPERATION_TELESERVICENOTPROVISIONED, 11)            \
  X(SS_OPERATION_ILLEGALEQUIPMENT, 12)                     \
  X(SS_OPERATION_CALLBARRED, 13)                           \
  X(SS_OPERATION_ILLEGALSSOPERATION, 16)                   \
  X(SS_OPERATION_ERRORSTATUS, 17)                          \
  X(SS_OPERATION_NOTAVAILABLE, 18)                         \
  X(SS_OPERATION_SUBSCRIPTIONVIOLATION, 19)                \
  X(SS_OPERATION_INCOMPATIBILITY, 20)                      \
  X(SS_OPERATION_FACILITYNOTSUPPORTED, 21)                 \
  X(SS_OPERATION_ABSENTSUBSCRIBER, 27)                     \
  X(SS_OPERATION_SHORTTERMDENIAL, 29)                      \
  X(SS_OPERATION_LONGTERMDENIAL, 30)                       \
  X(SS_OPERATION_SYSTEMFAILURE, 34)                        \
  X(SS_OPERATION_DATAMISSING, 35)                          \
  X(SS_OPERATION_UNEXPECTEDDATAVALUE, 36)                  \
  X(SS_OPERATION_PWREGISTRATIONFAILURE, 37)                \
  X(SS_OPERATION_NEGATIVEPWCHECK, 38)                      \
  X(SS_OPERATION_NUMBEROFPWATTEMPTSVIOLATION, 43)          \
  X(SS_OPERATION_POSITIONMETHODFAILURE, 54)                \
  X(SS_OPERATION_UNKNOWNALPHABET, 71)                      \
  X(SS_OPERATION_USSDBUSY, 72)                             \
  X(SS_OPERATION_REJECTEDBYUSER, 121)                      \
  X(SS_OPERATION_REJECTEDBYNETWORK, 122)                   \
  X(SS_OPERATION_DEFLECTIONTOSERVEDSUBSCRIBER, 123)        \
  X(SS_OPERATION_SPECIALSERVICECODE, 124)                  \
  X(SS_OPERATION_INVALIDDEFLECTEDTONUMBER, 125)            \
  X(SS_OPERATION_MAXNUMBEROFMPTYPARTICIPANTSEXCEEDED, 126) \
  X(SS_OPERATION_RESOURCESNOTAVAILABLE, 127)               \
  X(SS_OPERATION_UNKNOWNERROR, 255)

// Turns each list entry into an enumerator, so X(SS_OPERATION_CALLBARRED, 13) becomes
// SS_OPERATION_CALLBARRED = 13. The comma left after the last entry is legal in an enum. The list
// macro stays defined and can be expanded again, for example into a table of names, which then
// cannot drift from the values.
#define TAPI_SS_CAUSE_ENUMERATOR_(name, value) name = value,
enum TapiSSOperationCause : UINT8 { TAPI_SS_CAUSE_LIST(TAPI_SS_CAUSE_ENUMERATOR_) };
#undef TAPI_SS_CAUSE_ENUMERATOR_

enum TapiSSType : UINT8 {
  TAPI_SS_TYPE_BARRING = 0,
  TAPI_SS_TYPE_FORWARDING = 1,
  TAPI_SS_TYPE_WAITING = 2,
  TAPI_SS_TYPE_IDENTIFICATION = 3,
  TAPI_SS_TYPE_CNAP = 4,
  TAPI_SS_TYPE_MC = 5,
  TYPE_SS_TYPE_CCBS = 6,
  TYPE_SS_TYPE_USSD = 7,
  TYPE_SS_TYPE_EMLPP = 8,
};

// Plain ordinals, not flags: QUIESCENT (3) does not mean ACTIVE (1) together with PROVISIONED (2).
// Compare with equality rather than with a mask.
enum TapiSSStatus : UINT8 {
  TAPI_SS_STATUS_NOTHING = 0,
  TAPI_SS_STATUS_ACTIVE = 1,
  TAPI_SS_STATUS_PROVISIONED = 2,
  TAPI_SS_STATUS_QUIESCENT = 3,
};

enum TapiSSCNAPStatus : UINT8 { TAPI_SS_CNAP_UNAVAIL = 0, TAPI_SS_CNAP_AVAIL = 1 };

enum TapiCLIRStatus : UINT8 {
  TAPI_CLIR_STATUS_PERMANENT = 0,
  TAPI_CLIR_STATUS_TEMPORARY_DEFAULT_RESTRICTED = 1,
  TAPI_CLIR_STATUS_TEMPORARY_DEFAULT_ALLOWED = 2,
  TAPI_CLIR_STATUS_REJECTED = 3,
};

enum TapiIdentificationType : UINT8 {
  TAPI_CALLING_LINE_IDENTITY_PRESENTATION = 0,
  TAPI_CONNECTED_LINE_IDENTITY_PRESENTATION = 1,
  TAPI_CALLING_LINE_IDENTITY_RESTRICTION = 2,
  TAPI_CONNECTED_LINE_IDENTITY_RESTRICTION = 3,
};

enum TapiSSRejectCode : UINT8 {
  SS_REJ_NONE = 0,
  SS_REJ_RETURN_ERROR_UNEXPECTED = 1,
};

enum TapiUSSDIndType : UINT8 { USSD_IND = 0, USSD_NOTIFY = 1 };
// Starts at 1, so a cleared record names neither encoding and has to have one set.
enum TapiUSSDEncodeType : UINT8 { USSD_GSM_CODE = 1, USSD_UCS2_CODE = 2 };
enum TapiUSSDRspType : UINT8 { USSD_RES_OK = 0, USSD_RES_NONE = 1, USSD_RES_NOT_SUPPORTED = 2 };

constexpr int TAPI_USSD_STRING_SIZE = 183;
constexpr int TAPI_SS_PASSWORD_SIZE = 5;  // four digits and the zero
constexpr int TAPI_SS_FORWARD_NUMBER_SIZE = 33;
constexpr int TAPI_SS_BARRING_RECORD_MAX = 16;
// Sizes CCBSRecord in TapiSSInfo as well as forwardRecord. Raising it for forwarding also enlarges
// the CCBS array and moves the members behind both.
constexpr int TAPI_SS_FORWARD_RECORD_MAX = 13;
constexpr int TAPI_SS_WAITING_RECORD_MAX = 16;

struct TapiCallBarringRecord {
  TapiSSStatus status;
  TapiCallBarringFlavor flavor;
  TapiSSTelecommService telecommService;
};
static_assert(sizeof(TapiCallBarringRecord) == 3);

struct TapiCallForwardRecord {
  TapiSSStatus status;
  TapiCallForwardFlavor flavor;
  TapiSSTelecommService telecommService;
  BOOL bCallForwardingNumberpresent;
  char szCallForwardingNumber[TAPI_SS_FORWARD_NUMBER_SIZE];
  UINT8 callForwardNoReplyConditionTimer;
};
// The number starts at 8 and its 33 bytes end at 41, where the timer octet sits; two bytes of
// padding round the size up to 44. Changing TAPI_SS_FORWARD_NUMBER_SIZE trips the timer offset
// assert and also resizes TapiCCBSRecord, which has no assert.
static_assert(sizeof(TapiCallForwardRecord) == 44);
static_assert(offsetof(TapiCallForwardRecord, szCallForwardingNumber) == 8);
static_assert(offsetof(TapiCallForwardRecord, callForwardNoReplyConditionTimer) == 41);

// Holds just the service code, with no status field. A zero entry reads as all teleservices, so
// the contents alone cannot show where the used entries of waitingRecord end.
typedef TapiSSTelecommService TapiCallWaitingRecord;  // one waiting service

struct TapiUSSDRecord {
  TapiUSSDIndType IndType;
  TapiUSSDEncodeType EncodeType;
  UINT8 dcs;
  INT32 USSDStringLength;
  char USSDString[TAPI_USSD_STRING_SIZE];
};
static_assert(sizeof(TapiUSSDRecord) == 192);

struct TapiCNAPRecord {
  TapiSSCNAPStatus CNAPStatus;
};

// A cleared record is not an empty one: it reads as calling line presentation with status NOTHING
// and CLIR status PERMANENT. Set all three fields when filling it.
struct TapiCLIdentificationRecord {
  TapiIdentificationType identificationType;
  TapiSSStatus status;
  TapiCLIRStatus clirStatus;
};

struct TapiCCBSRecord {
  UINT8 ccbsIndex;
  char szNumber[TAPI_SS_FORWARD_NUMBER_SIZE];
};

struct TapiMCRecord {
  UINT8 nbrSB;
  UINT8 nbrUser;
};

struct TapiEmlppRecord {
  UINT8 defaultPriority;
  UINT8 maxPriority;
};

// The service's one shared SS record, filled by the port before each SS
// confirmation or indication.
struct TapiSSInfo {
  TapiSSType ssType;
  // Zero is success, so a cleared record already reports a good result. A failure has to be
  // written here before the event is raised.
  TapiSSOperationCause ssCause;
  TapiSSRejectCode ssRejectCode;
  UINT8 ssFailerDetail;
  // Signed and far wider than the arrays. Where it serves as a loop limit, it has to be held to
  // the array in question: 16 barring, 13 forwarding or 16 waiting entries.
  INT32 numberOfParameter;
  // The record arrays are members in their own right, not a union, so filling one leaves the
  // others with whatever an earlier event put there. Let ssType decide which of them to read.
  TapiCallBarringRecord barringRecord[TAPI_SS_BARRING_RECORD_MAX];
  TapiCallForwardRecord forwardRecord[TAPI_SS_FORWARD_RECORD_MAX];
  TapiCallWaitingRecord waitingRecord[TAPI_SS_WAITING_RECORD_MAX];
  TapiUSSDRecord USSDRecord;
  TapiCNAPRecord CNAPRecord;
  TapiCCBSRecord CCBSRecord[TAPI_SS_FORWARD_RECORD_MAX];
  TapiMCRecord MCRegRecord;
  TapiMCRecord MCInterrogateIndRecord;
  TapiCLIdentificationRecord CLIdentificationRecord;
  TapiEmlppRecord EmlppRegRecord;
  TapiEmlppRecord EmlppInterrogateRecord;
};

// A service string or USSD request of the service.
struct TapiUSSDReqRecord {
  BOOL bRequestedbySAT;  // the SIM toolkit asked for it: send as USSD as it stands
  UINT8 dcs;
  // An octet can say up to 255, but szString has 183 bytes. Check the length against
  // TAPI_USSD_STRING_SIZE before copying.
  UINT8 length;
  char szString[TAPI_USSD_STRING_SIZE];
};

// The user's answer to a USSD request of the network.
struct TapiUssdResponseRecord {
  // Unlike TapiUSSDRecord, this record has no EncodeType field, so the coding of the answer has to
  // be told from dcs. The size limit on length is the same as in the request record.
  UINT8 dcs;
  UINT8 length;
  char szString[TAPI_USSD_STRING_SIZE];
};

// The event numbers of the SS confirmations and indications are those of
// the event catalogue (TapiEvent.h), 256 to 299.
