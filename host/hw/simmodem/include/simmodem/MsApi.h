// Network selection, registration and radio power of the baseband's client
// interface (MS_, SYS_, TIMEZONE_, PDP_SetMSClass): start-up settings,
// power up and down, automatic and manual operator selection and search,
// the registration state and its getters, network names and PLMN codes,
// network time, and the payload records of the network messages.
//
// PLMN codes are in the raw coding of PLMN_t (BasebandTypes.h) unless a
// call says it converts them.
//
// Relies on the baseband's shared types and the SIM family (card type).
#pragma once

#include <cstddef>

#include "simmodem/SimApi.h"

enum MSRegState_t : UInt8 {
  REG_STATE_NO_SERVICE = 0,
  REG_STATE_NORMAL_SERVICE = 1,
  REG_STATE_SEARCHING = 2,
  REG_STATE_LIMITED_SERVICE = 3,
  REG_STATE_UNKNOWN = 4,
  REG_STATE_ROAMING_SERVICE = 5,
  REG_STATE_NO_CHANGE = 6,
};

enum RATSelect_t : UInt8 { GSM_ONLY = 0, DUAL_MODE_GSM_PREF = 1, UMTS_ONLY = 2 };

enum BandSelect_t : UInt8 {
  BAND_NULL = 0,  // no restriction
  BAND_AUTO = 1,
  BAND_GSM900_ONLY = 2,
  BAND_DCS1800_ONLY = 4,
  BAND_GSM900_DCS1800 = 6,
  BAND_PCS1900_ONLY = 8,
  BAND_GSM850_ONLY = 16,
  BAND_PCS1900_GSM850 = 24,
};

enum PlmnSelectMode_t : UInt8 { PLMN_SELECT_AUTO = 0, PLMN_SELECT_MANUAL = 1 };
enum PlmnSelectFormat_t : UInt8 {
  PLMN_FORMAT_LONG = 0,
  PLMN_FORMAT_SHORT = 1,
  PLMN_FORMAT_NUMERIC = 2,
};

enum AttachMode_t : UInt8 {
  ATTACH_MODE_GSM_GPRS = 1,
  ATTACH_MODE_GSM_ONLY = 2,
  ATTACH_MODE_GPRS_ONLY = 3,
};

enum MSClass_t : UInt8 {
  GPRS_CLASS_A = 0,
  GPRS_CLASS_B = 1,
  GPRS_CLASS_C = 2,
  GPRS_CLASS_CC = 3,  // circuit switched only
  GPRS_CLASS_CG = 4,  // packet switched only
};

enum MSRat_t : UInt8 { RAT_NOT_AVAILABLE = 0, RAT_GSM = 1, RAT_UMTS = 2 };

enum MSElement_t : UInt8 {
  MS_NETWORK_ELEM_CURRENT_CAMPED_PLMN = 1,  // PLMN_t
  // The card's CPHS operator names (SimFileApi.h answers them): the long
  // name (25 bytes), its length (UInt8), the short form (10 bytes), its
  // length (UInt8).
  MS_SIM_ELEM_CPHS_ONS = 2,
  MS_SIM_ELEM_CPHS_ONS_LEN = 3,
  MS_SIM_ELEM_CPHS_ONSS = 4,
  MS_SIM_ELEM_CPHS_ONSS_LEN = 5,
};

enum PlmnNameType_t : UInt8 {
  PLMN_NAME_TYPE_INVALID = 0,
  PLMN_NAME_TYPE_EONS = 1,
  PLMN_NAME_TYPE_CPHS = 2,
  PLMN_NAME_TYPE_NITZ = 3,
  PLMN_NAME_TYPE_LKUP_TABLE = 4,
};

enum PlmnNameCoding_t : UInt8 {
  PLMN_NAME_CODING_GSM = 0,   // default alphabet, one character a byte
  PLMN_NAME_CODING_UCS2 = 1,  // big-endian UCS-2
};

constexpr int PLMN_NAME_SIZE = 60;
struct PLMN_NAME_t {
  PlmnNameCoding_t coding;
  UInt8 name_size;
  UInt8 name[PLMN_NAME_SIZE];
  PlmnNameType_t nameType;
};

// ---- Start-up, power and selection --------------------------------------------------------------
Result_t MS_SetSupportedRATandBand(RATSelect_t rat, BandSelect_t band);
void MS_SetStartBand(UInt8 startBand);
void MS_SetPlmnMode(PlmnSelectMode_t mode);
// The network of a manual selection: raw MCC in bits 0-15, raw MNC in bits
// 16-23.
void setSelectedPlmn(UInt32 plmn);
UInt32 getSelectedPlmn();
void MS_SetAttachMode(AttachMode_t mode);
void SYS_ProcessPowerUpReq();
void SYS_ProcessNoRfReq();  // radio off, the rest on (flight mode)
void SYS_ProcessPowerDownReq();
void SYS_SelectBand(BandSelect_t band);
void PDP_SetMSClass(MSClass_t msClass);
Result_t MS_SendCombinedAttachReq(UInt8 clientID, Boolean bAttach, SIMType_t simType,
                                  UInt8 attachType, UInt32 plmn);

// Selects a network: numeric text ("21404") for a manual selection, NULL
// for the automatic one. RESULT_ERROR when refused; otherwise *started is
// TRUE when a procedure runs that MSG_PLMN_SELECT_CNF (manual) or the
// registration messages (automatic) will conclude, FALSE when nothing had
// to be done.
Result_t MS_PlmnSelect(UInt8 clientID, UInt8 ignore, PlmnSelectMode_t mode,
                       PlmnSelectFormat_t format, const char* plmn, Boolean* started);
void MS_AbortPlmnSelect();
void MS_AutoSearchReq();
void MS_AbortSearchPLMN();
// Searches the available networks; the list comes as MSG_PLMNLIST_IND.
void MS_SearchAvailablePLMN();

// ---- Registration state -------------------------------------------------------------------------
Boolean MS_IsGSMRegistered();
Boolean MS_IsGPRSRegistered();
UInt16 MS_GetPlmnMCC();  // raw codes of the registered (or camped) network
UInt8 MS_GetPlmnMNC();
Boolean MS_IsPlmnForbidden();
Boolean MS_IsRegisteredHomePLMN();
NetworkCause_t SYS_GetGSMRegistrationCause();
UInt8 MS_IsGPRS_Supproted();   // 1 when the cell offers GPRS
UInt8 MS_IsEGPRS_Supproted();  // 1 when the cell offers EDGE
MSRat_t MS_GetCurrentRAT();
UInt16 MS_GetRegisteredLAC();
// Level and quality of the last measurement; 255 and 255 without one.
void SYS_GetRxSignalInfo(UInt8* rssi, UInt8* quality);
Boolean MS_GetElement(MSElement_t element, void* out);

// ---- PLMN codes and names
// --------------------------------------------------------------------------- The MCC as three BCD
// digits (214 gives 0x214).
UInt16 MS_PlmnConvertRawMcc(UInt16 rawMcc);
// The MNC as two or three BCD digits (04 gives 0x04, 260 gives 0x260).
UInt16 MS_PlmnConvertRawMnc(UInt16 rawMcc, UInt8 rawMnc);
// "MCCMNC" in decimal digits into `out` (at least 7 bytes).
void MS_ConvertRawPlmnToHer(UInt16 rawMcc, UInt8 rawMnc, UInt8* out);
Boolean MS_IsMatchedPLMN(UInt16 mcc1, UInt8 mnc1, UInt16 mcc2, UInt8 mnc2);
// The long and short names of a network; TRUE when either was found.
Boolean MS_GetPLMNNameByCode(UInt16 rawMcc, UInt8 rawMnc, UInt16 lac, Boolean ucs2,
                             PLMN_NAME_t* longName, PLMN_NAME_t* shortName);
// A new heap string of a name (UTF-8, or UCS-2 when ucs2 is set); NULL for
// an empty name; "Invalid Character Set" for a coding it cannot read.
// Release it with dbHEAP_Delete.
char* MS_ConvertPLMNNameStr(Boolean ucs2, const PLMN_NAME_t* name);
void dbHEAP_Delete(void* block);

// ---- Network time -------------------------------------------------------------------------------
struct RTCTime_t {
  UInt8 Sec;
  UInt8 Min;
  UInt8 Hour;
  UInt8 Week;
  UInt8 Day;
  UInt8 Month;
  UInt16 Year;
};
static_assert(sizeof(RTCTime_t) == 8);

// Moves the time by `quarterHours` quarters of an hour.
void TIMEZONE_ConvertNetworkTime(RTCTime_t* time, Int8 quarterHours);
// The network's long (1) or short (0) name of the last MSG_NETWORK_NAME_IND;
// NULL when the network gave none. The record stays the baseband's.
const PLMN_NAME_t* TIMEZONE_GetNetworkName(UInt8 longName);

// ---- Message payloads ---------------------------------------------------------------------------
struct MSNetInfo_t {
  UInt8 rat;  // MSRat_t
  UInt8 reserved1[3];
  UInt8 gprs_supported;
  UInt8 egprs_supported;
  UInt8 reserved2[6];
};

struct MSRegInfo_t {  // MSG_REG_GSM_IND, MSG_REG_GPRS_IND
  MSRegState_t regState;
  NetworkCause_t cause;
  UInt16 lac;
  UInt16 cell_id;
  UInt16 mcc;  // raw
  UInt8 mnc;   // raw
  UInt8 reserved;
  MSNetInfo_t netInfo;
  UInt8 rac;
};
static_assert(offsetof(MSRegInfo_t, cause) == 1);
static_assert(offsetof(MSRegInfo_t, lac) == 2);
static_assert(offsetof(MSRegInfo_t, cell_id) == 4);
static_assert(offsetof(MSRegInfo_t, mcc) == 6);
static_assert(offsetof(MSRegInfo_t, mnc) == 8);
static_assert(offsetof(MSRegInfo_t, netInfo) + offsetof(MSNetInfo_t, rat) == 10);
static_assert(offsetof(MSRegInfo_t, netInfo) + offsetof(MSNetInfo_t, gprs_supported) == 14);
static_assert(offsetof(MSRegInfo_t, netInfo) + offsetof(MSNetInfo_t, egprs_supported) == 15);
static_assert(offsetof(MSRegInfo_t, rac) == 22);

struct SearchedPlmn_t {
  UInt16 mcc;  // raw
  UInt16 lac;
  UInt8 mnc;  // raw
  UInt8 is_forbidden;
  UInt8 rat;
  UInt8 reserved;
};
static_assert(sizeof(SearchedPlmn_t) == 8);

constexpr int SEARCHED_PLMN_MAX = 10;
struct SEARCHED_PLMN_LIST_t {  // MSG_PLMNLIST_IND
  UInt8 result;
  UInt8 num_of_plmn;
  SearchedPlmn_t searched_plmn[SEARCHED_PLMN_MAX];
};
static_assert(offsetof(SEARCHED_PLMN_LIST_t, num_of_plmn) == 1);
static_assert(offsetof(SEARCHED_PLMN_LIST_t, searched_plmn) == 2);

struct PlmnSelectCnf_t {  // MSG_PLMN_SELECT_CNF
  UInt16 result;          // 1: the selected network was registered
};

struct TimeZoneDate_t {  // MSG_DATE_TIMEZONE_IND (MSG_TIMEZONE_IND: the first two bytes)
  Int8 timeZone;         // quarter hours
  UInt8 dstAdjust;       // hours 0, 1, 2
  RTCTime_t adjustedTime;
};
static_assert(offsetof(TimeZoneDate_t, adjustedTime) == 2);

constexpr int HOMEZONE_TAG_SIZE = 13;
struct HomezoneIndData_t {  // MSG_HOMEZONE_STATUS_IND
  UInt8 status;             // 0 none, 1 home zone, 2 city zone
  UInt8 tagLength;
  char tag[HOMEZONE_TAG_SIZE];
};

struct RxSignalInfo_t {  // MSG_RSSI_IND
  UInt8 rssi;
  UInt8 qual;
};
