// Network records of the telephony API: the enumerations and records the
// network port exchanges with the telephony service (registration state,
// one network, the operator list, signal, cell, home zone, network time and
// names, start-up parameters), and the service's network context.
//
// Every record is laid out as the telephony API fixes it: little-endian,
// one-byte enumerations, 32-bit BOOLs, the offsets asserted below.
//
// Relies on the system base's types.
#pragma once

#include <cstddef>

#include "SysTypes.h"

// Gives the network port and the telephony service one shared memory layout for network data;
// there are no functions here, just values and records. The port fills a record and hands it to
// the matching service call. A TapiNetworkInfo given to a selection confirmation or indication
// becomes the registration state kept in TapiNetworkContext, which applications then read through
// the service. TapiSystemId is embedded both in that record and in each TapiNetworkList entry, so
// a change to its size moves the fields behind it in both. The static_asserts stop the build when
// a listed size or offset shifts.
enum TapiServiceLevel : UINT8 {
  TAPI_SERVICE_LEVEL_NONE = 0,
  TAPI_SERVICE_LEVEL_NO = 1,
  TAPI_SERVICE_LEVEL_EMERGENCY = 2,
  TAPI_SERVICE_LEVEL_FULL = 3,
  TAPI_SERVICE_LEVEL_SEARCH = 4,
};

// The numbering differs from TapiNetworkServiceDomain, where PS is 1 and CS is 2. Here CS is 2 and
// PS is 3, so a cast between the two enumerations turns one domain into another; map the values by
// name.
enum TapiServiceType : UINT8 {
  TAPI_SERVICE_TYPE_NONE = 0,
  TAPI_SERVICE_TYPE_NO_SVE = 1,
  TAPI_SERVICE_TYPE_CS = 2,
  TAPI_SERVICE_TYPE_PS = 3,
  TAPI_SERVICE_TYPE_COMBINED = 4,
};

enum TapiPacketSwitchedServiceType : UINT8 {
  TAPI_PS_SERVICE_TYPE_NONE = 0,
  TAPI_PS_SERVICE_TYPE_GPRS = 1,
  TAPI_PS_SERVICE_TYPE_EDGE = 2,
  TAPI_PS_SERVICE_TYPE_UMTS = 3,
  TAPI_PS_SERVICE_TYPE_HSDPA = 4,
  TAPI_PS_SERVICE_TYPE_HSUPA = 5,
  TAPI_PS_SERVICE_TYPE_HSPA = 6,
  TAPI_PS_SERVICE_TYPE_WLAN = 7,
};

enum TapiSystemType : UINT8 {
  TAPI_SYSTEM_NONE = 0,
  TAPI_SYSTEM_NO_SRV = 1,
  TAPI_SYSTEM_ANALOG = 2,
  TAPI_SYSTEM_CDMA = 3,
  TAPI_SYSTEM_TDMA = 4,
  TAPI_SYSTEM_GSM = 5,
  TAPI_SYSTEM_PCS1900 = 6,
  TAPI_SYSTEM_UMTS = 7,
  TAPI_SYSTEM_GSM_AND_UMTS = 8,
  TAPI_SYSTEM_WLAN = 9,
};

// Zero is a real format, so a cleared record reads as SID. The packed country and network codes
// described at TapiSystemId are a PLMN identity.
enum TapiSystemIdFormat : UINT8 { TAPI_SYSID_FORMAT_SID = 0, TAPI_SYSID_FORMAT_PLMN = 1 };

// These are plain ordinals, not bits, so modes cannot be combined with OR. GSM850 (9) | PCS1900
// (12) gives 13, which is the three-band mode GSM_850_900_1900, while the pair 850 and 1900 has
// its own value, 7.
enum TapiNetworkMode : UINT8 {
  TAPI_NETWORK_MODE_NONE = 0,
  TAPI_NETWORK_MODE_ANALOG = 1,
  TAPI_NETWORK_MODE_DIGITAL = 2,
  TAPI_NETWORK_MODE_EMERGENCY = 3,
  TAPI_NETWORK_MODE_AUTOMATIC = 4,
  TAPI_NETWORK_MODE_CDMA = 5,
  TAPI_NETWORK_MODE_GSM = 6,
  TAPI_NETWORK_MODE_GSM_850_1900 = 7,
  TAPI_NETWORK_MODE_GSM_850_900_1800_1900 = 8,
  TAPI_NETWORK_MODE_GSM850 = 9,
  TAPI_NETWORK_MODE_GSM900 = 10,
  TAPI_NETWORK_MODE_DCS1800 = 11,
  TAPI_NETWORK_MODE_PCS1900 = 12,
  TAPI_NETWORK_MODE_GSM_850_900_1900 = 13,
  TAPI_NETWORK_MODE_GSM_850_1800_1900 = 14,
  TAPI_NETWORK_MODE_GSM_900_1800_1900 = 15,
  TAPI_NETWORK_MODE_WCDMA = 16,
  TAPI_NETWORK_MODE_WCDMA800 = 17,
  TAPI_NETWORK_MODE_WCDMA850 = 18,
  TAPI_NETWORK_MODE_WCDMA900 = 19,
  TAPI_NETWORK_MODE_WCDMA1700 = 20,
  TAPI_NETWORK_MODE_WCDMA1800 = 21,
  TAPI_NETWORK_MODE_WCDMA1900 = 22,
  TAPI_NETWORK_MODE_WCDMA2100 = 23,
  TAPI_NETWORK_MODE_WCDMA_850_1900 = 24,
  TAPI_NETWORK_MODE_WCDMA_850_2100 = 25,
  TAPI_NETWORK_MODE_WCDMA_900_2100 = 26,
  TAPI_NETWORK_MODE_GSM_AND_WCDMA = 27,
  TAPI_NETWORK_MODE_WLAN = 28,
};

enum TapiNetworkOrder : UINT8 {
  TAPI_NETWORK_GSMFIRST_WCDMA = 0,
  TAPI_NETWORK_WCDMAFIRST_GSM = 1,
  TAPI_NETWORK_AUTOMATIC_ORDER = 2,
};

// COMBINED is 0, so a cleared start-up record asks for both domains rather than for none.
enum TapiNetworkServiceDomain : UINT8 {
  TAPI_SERVICE_DOMAIN_COMBINED = 0,
  TAPI_SERVICE_DOMAIN_PS = 1,
  TAPI_SERVICE_DOMAIN_CS = 2,
  TAPI_SERVICE_DOMAIN_AUTOMATIC = 3,
};

enum TapiSubscriptionMode : UINT8 {
  TAPI_NETWORK_SUBSCRIP_UNAVAILABLE = 0,
  TAPI_NETWORK_SUBSCRIP_AVAILABLE = 1,
};

// Both OFF values are even and both ON values are odd. Testing the value for non-zero therefore
// goes wrong: OFF_INTERNAL is 2 and would count as on. Compare with the named values.
enum TapiOfflineMode : UINT8 {
  TAPI_NETWORK_OFFLINE_MODE_OFF = 0,
  TAPI_NETWORK_OFFLINE_MODE_ON = 1,
  TAPI_NETWORK_OFFLINE_MODE_OFF_INTERNAL = 2,
  TAPI_NETWORK_OFFLINE_MODE_ON_INTERNAL = 3,
};

// Automatic is 0 here, while TapiStartupNetworkInfo says automatic with a TRUE bAutoSelection.
// Going from one to the other needs an inversion, not a cast.
enum TapiSelectionMode : UINT8 { TAPI_MODE_AUTOMATIC = 0, TAPI_MODE_MANUAL = 1 };

enum TapiReselectionMode : UINT8 {
  TAPI_NETWORK_RESELECT_MODE_NORMAL = 0,
  TAPI_NETWORK_RESELECT_MODE_MANUAL_CANCEL = 1,
  TAPI_NETWORK_RESELECT_MODE_SELECT_CANCEL = 2,
};

enum TapiNetworkCommonError : UINT8 {
  TAPI_NETWORK_ERROR_NONE = 0,
  TAPI_NETWORK_ERROR_INVALID_PARAM = 1,
  TAPI_NETWORK_ERROR_WRONG_STATE = 2,
  TAPI_NETWORK_ERROR_OTHERS = 3,
};

// The first values act like a pair of bits, since CS (1) and PS (2) together give CSPS (3).
// UNKNOWN (4) breaks the pattern, so compare it as a value of its own.
enum TapiRegistrationfailState : UINT8 {
  TAPI_REGISTRATION_FAIL_ERROR_NONE = 0,
  TAPI_REGISTRATION_FAIL_ERROR_CS_INVALID = 1,
  TAPI_REGISTRATION_FAIL_ERROR_PS_INVALID = 2,
  TAPI_REGISTRATION_FAIL_ERROR_CSPS_INVALID = 3,
  TAPI_REGISTRATION_FAIL_ERROR_UNKNOWN = 4,
};

// Registration reject causes (3GPP TS 24.008).
enum TapiRegistrationfailCause : UINT8 {
  // Zero means that no reject took place. The numbering has gaps (1, 18 and 19 are not listed, for
  // example), and the UINT8 base lets the field hold an unlisted octet as well, so a switch over
  // the causes needs a default branch.
  TAPI_REGISTRATION_FAIL_CAUSE_NONE = 0,
  TAPI_REGISTRATION_FAIL_CAUSE_IMSI_UNKNOWN_HLR = 2,
  TAPI_REGISTRATION_FAIL_CAUSE_ILLEGAL_MS = 3,
  TAPI_REGISTRATION_FAIL_CAUSE_IMSI_UNKNOWN_VLR = 4,
  TAPI_REGISTRATION_FAIL_CAUSE_IMEI_NOT_ACCEPTED = 5,
  TAPI_REGISTRATION_FAIL_CAUSE_ILLEGAL_ME = 6,
  TAPI_REGISTRATION_FAIL_CAUSE_GPRS_SERVICE_NOT_ALLOWD = 7,
  TAPI_REGISTRATION_FAIL_CAUSE_SERVICE_NOT_ALLOWED = 8,
  TAPI_REGISTRATION_FAIL_CAUSE_MS_IDENDITY_NOT_DERIVED = 9,
  TAPI_REGISTRATION_FAIL_CAUSE_IMPLICITY_DETACHED = 10,
  TAPI_REGISTRATION_FAIL_CAUSE_PLMN_NOT_ALLOWED = 11,
  TAPI_REGISTRATION_FAIL_CAUSE_LA_NOT_ALLOWED = 12,
  TAPI_REGISTRATION_FAIL_CAUSE_ROAMING_NOT_ALLOWED = 13,
  TAPI_REGISTRATION_FAIL_CAUSE_GPRS_SERVICE_NOT_ALLOWD_IN_RPLMN = 14,
  TAPI_REGISTRATION_FAIL_CAUSE_NO_SUITABLE_CALL = 15,
  TAPI_REGISTRATION_FAIL_CAUSE_MSC_TEMPORARY_NOT_REACHABLE = 16,
  TAPI_REGISTRATION_FAIL_CAUSE_NETWORK_FAILURE = 17,
  TAPI_REGISTRATION_FAIL_CAUSE_MAC_FAILURE = 20,
  TAPI_REGISTRATION_FAIL_CAUSE_SYNCH_FAILURE = 21,
  TAPI_REGISTRATION_FAIL_CAUSE_CONGESTION = 22,
  TAPI_REGISTRATION_FAIL_CAUSE_AUTH_UNACCEPTABLE = 23,
  TAPI_REGISTRATION_FAIL_CAUSE_SVC_OPT_NOT_SUPPORTED = 32,
  TAPI_REGISTRATION_FAIL_CAUSE_SVC_OPT_NOT_SUBSCRIBED = 33,
  TAPI_REGISTRATION_FAIL_CAUSE_CALL_UNIDENTIFIED = 38,
  TAPI_REGISTRATION_FAIL_CAUSE_NO_PDP_CONTEXT_ACTIVATED = 40,
  TAPI_REGISTRATION_FAIL_CAUSE_INCORRECT_MSG = 95,
  TAPI_REGISTRATION_FAIL_CAUSE_INVALID_MANDATORY_INFO = 96,
  TAPI_REGISTRATION_FAIL_CAUSE_MSGTYPE_NOT_EXIST = 97,
  TAPI_REGISTRATION_FAIL_CAUSE_MSGTYPE_NOT_COMPATIBLE = 98,
  TAPI_REGISTRATION_FAIL_CAUSE_INFO_NOT_EXIST = 99,
  TAPI_REGISTRATION_FAIL_CAUSE_CONDITIONAL_IE_ERROR = 100,
  TAPI_REGISTRATION_FAIL_CAUSE_MSG_NOT_COMPATIBLE = 101,
  TAPI_REGISTRATION_FAIL_CAUSE_ERROR_UNSPECIFIED = 111,
  TAPI_REGISTRATION_FAIL_CAUSE_AUTH_REJECT = 112,
  // One past the highest cause listed. Because of the gaps it is an upper bound for values, not
  // the number of causes.
  TAPI_REGISTRATION_FAIL_CAUSE_MAX = 113,
};

enum TapiNetworkRadioInfoType : UINT8 {
  TAPI_NETWORK_RADIOINFO_GSM_AND_UMTS = 0,
  TAPI_NETWORK_RADIOINFO_WLAN = 1,
  TAPI_NETWORK_RADIOINFO_REFRESH = 2,
};

enum TapiNetworkCBCHStatus : UINT8 {
  TAPI_NETWORK_CBCH_UNAVAILABLE = 0,
  TAPI_NETWORK_CBCH_AVAILABLE = 1,
};

enum TapiNetworkHomeZoneCommand : UINT8 {
  TAPI_NETWORK_ZONEINFO_NONE = 0,
  TAPI_NETWORK_ZONEINFO_IND = 1,
  TAPI_NETWORK_ZONEINFO_CLEAR = 2,
};

enum TapiNetworkHomeZoneType : UINT8 {
  TAPI_NETWORK_ZONE_NONE = 0,
  TAPI_NETWORK_ZONETYPE_HOMEZONE = 1,
  TAPI_NETWORK_ZONETYPE_CITYZONE = 2,
};

// The value equals the hours added, whereas time zones count quarter hours. An adjustment of one
// hour thus weighs 4 in time zone units.
enum TapiNetworkDLSAdjType : UINT8 {
  TAPI_NETWORK_DLS_ADJ_NO_ADJUSTMENT = 0,
  TAPI_NETWORK_DLS_ADJ_PLUS_ONE_HOUR = 1,
  TAPI_NETWORK_DLS_PLUS_TWO_HOUR = 2,
};

// Signed, with negative values west of Greenwich: UTC+1 is 4, UTC-5 is -20 and UTC+5:45 is 23.
// Dividing by 4 in integers loses the part hour, so convert to minutes by multiplying by 15.
typedef INT8 TapiNetworkTimeZone;  // quarter hours

struct TapiStartupNetworkInfo {
  BOOL bAutoSelection;
  BOOL bPoweronGprsAttach;
  TapiNetworkOrder networkOrder;
  TapiNetworkServiceDomain serviceDomain;
  TapiNetworkMode networkMode;
  TapiSubscriptionMode subscriptionMode;
  TapiOfflineMode offlineMode;
  UINT8 dualMode;
};
// The two BOOLs take 8 bytes and the six one-byte fields end at 14; two bytes of padding bring the
// size to 16. A further one-byte field at the end would leave this size unchanged, so the assert
// would not notice it.
static_assert(sizeof(TapiStartupNetworkInfo) == 16);
static_assert(offsetof(TapiStartupNetworkInfo, networkOrder) == 8);
static_assert(offsetof(TapiStartupNetworkInfo, offlineMode) == 12);

struct TapiNetworkTimeAndZone {
  // The octet holds an offset, so 2009 is stored as 9. Add 2000 before handing the date to code
  // that expects a full year.
  UINT8 year;  // years after 2000
  UINT8 month;
  UINT8 day;
  UINT8 hour;
  UINT8 minute;
  UINT8 second;
  TapiNetworkTimeZone time_zone;
  TapiNetworkDLSAdjType daylightsave;
};
static_assert(sizeof(TapiNetworkTimeAndZone) == 8);

constexpr int TAPI_SYSTEM_NAME_SIZE = 40;
constexpr int TAPI_SPN_SIZE = 20;

// One network. systemId: MCC in decimal in the upper 16 bits, MNC in decimal
// in the lower 16 bits.
struct TapiSystemId {
  TapiSystemType systemType;
  TapiServiceType serviceType;
  TapiPacketSwitchedServiceType psSeviceType;
  TapiSystemIdFormat sysIdFormat;
  TapiNetworkMode networkMode;
  // MCC 262 with MNC 1 is stored as (262 << 16) | 1 = 0x01060001. The codes are kept as numbers,
  // not as BCD digits, so leading zeros of the MNC are lost.
  UINT32 systemId;
  BOOL bForbidden;
  BOOL bHome;
  BOOL bEquivalent;
  // The four Avail flags are needed because zero is a valid reading in the data they speak for:
  // time zone 0 is UTC and daylight value 0 is no adjustment. Check the flag before using the
  // value.
  BOOL bNetworkIdentityAvail;
  BOOL bNetworkTimeAvail;
  BOOL bNetworkTimeZoneAvail;
  BOOL bNetworkDLSAvail;
  char szSystemName[TAPI_SYSTEM_NAME_SIZE];
  char szSpn[TAPI_SPN_SIZE];
  TapiNetworkTimeAndZone networkTimeZone;
  // A second time zone beside the one inside networkTimeZone. Code that updates one has to
  // consider the other, since nothing in the record ties them together.
  TapiNetworkTimeZone timeZone;
  // Tells apart codes that look the same in systemId: MNC 26 and MNC 026 are both stored as 26.
  // Printing or comparing the digits needs this flag to choose between two and three places.
  BOOL bPcsDigitIncludedInMNC;  // the MNC has three digits
};
static_assert(sizeof(TapiSystemId) == 116);
static_assert(offsetof(TapiSystemId, systemId) == 8);
static_assert(offsetof(TapiSystemId, bNetworkDLSAvail) == 36);
static_assert(offsetof(TapiSystemId, szSystemName) == 40);
static_assert(offsetof(TapiSystemId, szSpn) == 80);
static_assert(offsetof(TapiSystemId, networkTimeZone) == 100);
static_assert(offsetof(TapiSystemId, timeZone) == 108);
static_assert(offsetof(TapiSystemId, bPcsDigitIncludedInMNC) == 112);

struct TapiRegistrationfailError {
  TapiRegistrationfailState state;
  TapiRegistrationfailCause cause;
};

// The registration state.
struct TapiNetworkInfo {
  // The values are not ranked by quality. SEARCH (4) lies above FULL (3), so a test such as "at
  // least FULL" would also accept a phone that is still searching. TapiGetNetworkCode gives no
  // codes while this is NONE or NO.
  TapiServiceLevel serviceLevel;
  // This and psSeviceType also exist inside systemId. They are separate storage, so writing one
  // copy leaves the other as it was.
  TapiServiceType serviceType;
  TapiPacketSwitchedServiceType psSeviceType;
  TapiSystemId systemId;
  BOOL bRoaming;
  BOOL bDisplaySpn;
  BOOL bDisplayRplmn;
  BOOL bCompleteRAU;
  BOOL bDisplayOplPnn;
  TapiRegistrationfailError registrationFail;
};
static_assert(sizeof(TapiNetworkInfo) == 144);
static_assert(offsetof(TapiNetworkInfo, systemId) == 4);
static_assert(offsetof(TapiNetworkInfo, bRoaming) == 120);
static_assert(offsetof(TapiNetworkInfo, bDisplayOplPnn) == 136);
static_assert(offsetof(TapiNetworkInfo, registrationFail) == 140);

constexpr int TAPI_NETWORK_LIST_MAX = 15;

struct TapiNetworkList {
  // Counts the entries in use, from 0 to TAPI_NETWORK_LIST_MAX. The octet could hold up to 255, so
  // whoever fills the list has to stop at 15; entries past the count carry no meaning.
  UINT8 entryCount;
  TapiSystemId systemList[TAPI_NETWORK_LIST_MAX];
};
// The count takes 4 bytes with its padding, and 15 networks of 116 bytes take 1740, which makes
// 1744. Changing the list maximum or TapiSystemId changes this figure.
static_assert(sizeof(TapiNetworkList) == 1744);
static_assert(offsetof(TapiNetworkList, systemList) == 4);

struct TapiNetworkRadioInfo {
  UINT8 rxLevel;  // signal level in per cent steps (0, 10, 20, 35, 50, 65, 80, 90)
  UINT8 rxQuality;
  TapiNetworkRadioInfoType radioInfoType;
};
static_assert(sizeof(TapiNetworkRadioInfo) == 3);

// The identities are byte arrays, which keeps them packed: lacId starts at the odd offset 25,
// where a UINT16 could not lie without padding. Read them byte by byte rather than through a cast
// to a wider type.
struct TapiNetworkCellInfo {
  TapiNetworkCBCHStatus cbchStatus;
  BOOL bCellChanged;
  BOOL bRACChanged;
  BOOL bLACChanged;
  BOOL bPLMNChanged;
  UINT8 cellId[4];
  UINT8 racId;
  UINT8 lacId[2];
  UINT8 plmnId[3];
};
static_assert(sizeof(TapiNetworkCellInfo) == 32);
static_assert(offsetof(TapiNetworkCellInfo, cellId) == 20);
static_assert(offsetof(TapiNetworkCellInfo, racId) == 24);
static_assert(offsetof(TapiNetworkCellInfo, lacId) == 25);
static_assert(offsetof(TapiNetworkCellInfo, plmnId) == 27);

constexpr int TAPI_ZONE_NAME_SIZE = 13;

// The flag takes 4 bytes and the name 13, so the size is rounded up to 20. With the two leading
// enumerations padded to 4, the enclosing home zone record comes to 24.
struct TapiNetworkZoneTag {
  BOOL bPresent;
  char szZoneName[TAPI_ZONE_NAME_SIZE];
};

struct TapiNetworkHomeZoneInfo {
  TapiNetworkHomeZoneCommand zoneCommand;
  TapiNetworkHomeZoneType zoneType;
  TapiNetworkZoneTag zoneTag;
};
static_assert(sizeof(TapiNetworkHomeZoneInfo) == 24);
static_assert(offsetof(TapiNetworkHomeZoneInfo, zoneTag) == 4);

// Its four Avail flags match those of TapiSystemId in name and order, but the offsets differ: they
// start at 0 here and at 24 there. Copy between the records field by field.
struct TapiNetworkNITZInfo {
  BOOL bNetworkIdentityAvail;
  BOOL bNetworkTimeAvail;
  BOOL bNetworkTimeZoneAvail;
  BOOL bNetworkDLSAvail;
  char szShortName[TAPI_SYSTEM_NAME_SIZE];
  char szLongName[TAPI_SYSTEM_NAME_SIZE];
  char szSystemName[TAPI_SYSTEM_NAME_SIZE];
  TapiNetworkTimeAndZone networkTimeZone;
  TapiNetworkTimeZone timeZone;
  UINT32 nitzSystemId;
};
static_assert(sizeof(TapiNetworkNITZInfo) == 152);
static_assert(offsetof(TapiNetworkNITZInfo, szShortName) == 16);
static_assert(offsetof(TapiNetworkNITZInfo, szLongName) == 56);
static_assert(offsetof(TapiNetworkNITZInfo, szSystemName) == 96);
static_assert(offsetof(TapiNetworkNITZInfo, networkTimeZone) == 136);
static_assert(offsetof(TapiNetworkNITZInfo, timeZone) == 144);
static_assert(offsetof(TapiNetworkNITZInfo, nitzSystemId) == 148);

// The service's current network context: what the network port and the
// debug functions read and write of it.
struct TapiNetworkContext {
  // Holds the registration state of the last selection report, the data TapiGetNetworkInfo gives
  // to applications. The NITZ record beside it is separate storage with its own names, time and
  // identity.
  TapiNetworkInfo networkInfo;
  TapiNetworkNITZInfo nitzInfo;
  BOOL bFirstNITZ;  // the first NITZ record since start-up was written
};
