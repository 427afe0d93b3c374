// Network-text records of the telephony API: short messages (one message,
// its header, addresses, coding scheme, validity period and user-data
// header elements), cell broadcast pages and assembled messages, and the
// broadcast settings the service hands down.
//
// Laid out as the telephony API fixes them (little-endian, one-byte
// enumerations, 32-bit BOOLs and times); the offsets are asserted below.
// The settings records carry pointers, which are pointer-sized here.
//
// Relies on the system base's types.
#pragma once

#include <cstddef>

#include "SysTypes.h"

typedef INT32 HNetText;
// Signed 32 bits reach 2147483647 seconds, about 68 years after the starting point. The width is
// part of the record layouts asserted below.
typedef INT32 TapiTime_t;  // seconds since 1970-01-01 00:00

// The value 0 is a real type, so a record filled with zeros reads as TAPI_NETTEXT_MSG_CONFIG and
// not as invalid; a record without a type has to be set to TAPI_NETTEXT_MSG_INVALID_TYPE
// explicitly.
enum TapiNetTextMsgType : UINT8 {
  TAPI_NETTEXT_MSG_CONFIG = 0,
  TAPI_NETTEXT_MSG_VOICE = 1,
  TAPI_NETTEXT_MSG_SND_MSG = 2,
  TAPI_NETTEXT_MSG_RCV_MSG = 3,
  TAPI_NETTEXT_MSG_RCV_MSG_SIM = 4,
  TAPI_NETTEXT_MSG_DRAFT_MSG = 5,
  TAPI_NETTEXT_MSG_TEXT = 6,
  TAPI_NETTEXT_MSG_STATUS_REPORT = 7,
  TAPI_NETTEXT_MSG_STATUS_REPORT_SIM = 8,
  TAPI_NETTEXT_MSG_COMMAND = 9,
  TAPI_NETTEXT_MSG_CB_PLAIN = 10,
  TAPI_NETTEXT_MSG_CB_PUSH = 11,
  TAPI_NETTEXT_MSG_CB_PROVISION = 12,
  TAPI_NETTEXT_MSG_SND_EMS = 13,
  TAPI_NETTEXT_MSG_RCV_EMS = 14,
  TAPI_NETTEXT_MSG_RCV_EMS_SIM = 15,
  TAPI_NETTEXT_MSG_WDP = 16,
  TAPI_NETTEXT_MSG_JAVA = 17,
  TAPI_NETTEXT_MSG_PHONETRACKER = 18,
  TAPI_NETTEXT_MSG_LBS = 19,
  TAPI_NETTEXT_MSG_INVALID_TYPE = 20,
};

enum TapiNetTextBearer : UINT8 {
  TAPI_NETTEXT_BEARER_CS_PREFERRED = 0,
  TAPI_NETTEXT_BEARER_PS_PREFERRED = 1,
  TAPI_NETTEXT_BEARER_CS_ONLY = 2,
  TAPI_NETTEXT_BEARER_PS_ONLY = 3,
};

// Decides how the data bytes of a message are read: a character takes one byte in unpacked 7-bit
// form and two in UCS-2.
enum TapiNetTextAlphabetType : UINT8 {
  TAPI_NETTEXT_ALPHABET_DEFAULT = 0,  // GSM 7-bit
  TAPI_NETTEXT_ALPHABET_8BIT = 1,
  TAPI_NETTEXT_ALPHABET_UCS2 = 2,
  TAPI_NETTEXT_ALPHABET_KSC5601 = 3,
};

enum TapiNetTextCodingGroupType : UINT8 {
  TAPI_NETTEXT_CODGRP_SM_GENERAL_DCS = 0,
  TAPI_NETTEXT_CODGRP_CB_GENERAL_LANG = 1,
  TAPI_NETTEXT_CODGRP_CB_ALPHA = 2,
  TAPI_NETTEXT_CODGRP_CB_RES1 = 3,
  TAPI_NETTEXT_CODGRP_CB_RES2 = 4,
  TAPI_NETTEXT_CODGRP_SM_AUTO_DELETION = 5,
  TAPI_NETTEXT_CODGRP_CB_GENERAL_DCS = 6,
  TAPI_NETTEXT_CODGRP_SM_WAITING_DISCARD = 7,
  TAPI_NETTEXT_CODGRP_SM_WAITING_STORE = 8,
  TAPI_NETTEXT_CODGRP_SM_WAITING_STORE_UCS2 = 9,
  TAPI_NETTEXT_CODGRP_CB_WAP = 10,
  TAPI_NETTEXT_CODGRP_SM_CLASS_CODING = 11,
  TAPI_NETTEXT_CODGRP_CB_CLASS_CODING = 12,
};

// Having no class is 4 and not 0, so zeroed memory means class 0.
enum TapiNetTextClassType : UINT8 {
  TAPI_NETTEXT_CLASS_0 = 0,
  TAPI_NETTEXT_CLASS_1 = 1,
  TAPI_NETTEXT_CLASS_2 = 2,
  TAPI_NETTEXT_CLASS_3 = 3,
  TAPI_NETTEXT_CLASS_NONE = 4,
};

enum TapiNetTextWaitingType : UINT8 {
  TAPI_NETTEXT_WAITING_VOICE_MSG = 0,
  TAPI_NETTEXT_WAITING_FAX_MSG = 1,
  TAPI_NETTEXT_WAITING_EMAIL_MSG = 2,
  TAPI_NETTEXT_WAITING_OTHER_MSG = 3,
};

enum TapiNetTextStatusType : UINT8 {
  TAPI_NETTEXT_STATUS_READ = 0,
  TAPI_NETTEXT_STATUS_UNREAD = 1,
  TAPI_NETTEXT_STATUS_SENT = 2,
  TAPI_NETTEXT_STATUS_UNSENT = 3,
  TAPI_NETTEXT_STATUS_DELIVERED = 4,
};

// TP-VPF of 3GPP TS 23.040.
enum TapiNetTextVPType : UINT8 {
  TAPI_NETTEXT_VP_NOT_USED = 0,
  TAPI_NETTEXT_VP_ENHANCED = 1,
  TAPI_NETTEXT_VP_RELATIVE = 2,
  TAPI_NETTEXT_VP_ABSOLUTE = 3,
};

// Information-element identifiers of 3GPP TS 23.040.
enum TapiNetTextUDHType : UINT8 {
  TAPI_NETTEXT_UDH_CONCAT_8 = 0,
  TAPI_NETTEXT_UDH_SPECIAL_SMS = 1,
  TAPI_NETTEXT_UDH_PORT_8 = 4,
  TAPI_NETTEXT_UDH_PORT_16 = 5,
  TAPI_NETTEXT_UDH_CONCAT_16 = 8,
};

enum TapiNetTextMemoryStatusType : UINT8 {
  TAPI_NETTEXT_MEMORY_STATUS_NOT_FULL = 0,
  TAPI_NETTEXT_MEMORY_STATUS_FULL = 1,
};

enum TapiNetTextDtcResult : UINT8 {
  TAPI_NETTEXT_DTC_INCOMING_REQUEST = 0,
  TAPI_NETTEXT_DTC_CONNECTED = 1,
  TAPI_NETTEXT_DTC_ABORTED = 2,
  TAPI_NETTEXT_DTC_DISCONNECTED = 3,
};

enum TapiNetTextRefreshOperationType : UINT8 {
  TAPI_NETTEXT_REFRESH_OPERATION_ADD = 0,
  TAPI_NETTEXT_REFRESH_OPERATION_DELETE = 1,
  TAPI_NETTEXT_REFRESH_OPERATION_DELETE_ALL = 2,
};

enum TapiNetTextCBMsgType : UINT8 {
  TAPI_NETTEXT_CB_MSG_CBS = 1,
  TAPI_NETTEXT_CB_MSG_SCHEDULE = 2,
  TAPI_NETTEXT_CB_MSG_CBS41 = 3,
};

// Languages of a broadcast, one bit each (4 bytes).
enum TapiNetTextCBSLangType : UINT32 {
  // The values are bits and can be combined, German with English giving 0x3. In C++ the OR of two
  // of them is an integer, so it needs a cast back to this type.
  TAPI_NETTEXT_CBS_LANG_GERMAN = 0x1,
  TAPI_NETTEXT_CBS_LANG_ENGLISH = 0x2,
  TAPI_NETTEXT_CBS_LANG_ITALIAN = 0x4,
  TAPI_NETTEXT_CBS_LANG_FRENCH = 0x8,
  TAPI_NETTEXT_CBS_LANG_SPANISH = 0x10,
  TAPI_NETTEXT_CBS_LANG_DUTCH = 0x20,
  TAPI_NETTEXT_CBS_LANG_SWEDISH = 0x40,
  TAPI_NETTEXT_CBS_LANG_DANISH = 0x80,
  TAPI_NETTEXT_CBS_LANG_PORTUGUESE = 0x100,
  TAPI_NETTEXT_CBS_LANG_FINNISH = 0x200,
  TAPI_NETTEXT_CBS_LANG_NORWEGIAN = 0x400,
  TAPI_NETTEXT_CBS_LANG_GREEK = 0x800,
  TAPI_NETTEXT_CBS_LANG_TURKISH = 0x1000,
  TAPI_NETTEXT_CBS_LANG_HUNGARIAN = 0x2000,
  TAPI_NETTEXT_CBS_LANG_POLISH = 0x4000,
  TAPI_NETTEXT_CBS_LANG_UNSPECIFIED = 0x8000,
};

constexpr int TAPI_NETTEXT_ADDRESS_SIZE = 21;
constexpr int TAPI_NETTEXT_UDH_MAX = 7;
// A message of 140 octets leaves 137 for the data of a single element, after one octet each for
// the header length, the identifier and the element length.
constexpr int TAPI_NETTEXT_UDH_DATA_SIZE = 137;
// Room for the 160 characters of a full 7-bit message, which take one byte each once unpacked, and
// one byte more.
constexpr int TAPI_NETTEXT_DATA_SIZE = 161;
constexpr int TAPI_NETTEXT_CB_PAGE_DATA_SIZE = 94;
// Holds 15 pages of 93 characters, 1395 in all, and one byte more. The page buffer above is
// likewise one byte larger than 93.
constexpr int TAPI_NETTEXT_CB_MSG_DATA_SIZE = 1396;

struct TapiNetTextAddressInfo {
  UINT8 npi;     // numbering plan, 0..15
  UINT8 ton;     // type of number, 0..7
  UINT8 length;  // number of digits
  char szAddress[TAPI_NETTEXT_ADDRESS_SIZE];
};
// Made of bytes only, so the record needs no alignment and can start at odd offsets, as it does at
// 1, 25 and 57 in TapiNetTextHeader.
static_assert(sizeof(TapiNetTextAddressInfo) == 24);

struct TapiNetTextCodingScheme {
  BOOL bCompressed;
  BOOL bMsgClassSet;
  BOOL bMsgIndActive;
  TapiNetTextCodingGroupType codingGroupType;
  TapiNetTextWaitingType waitingType;
  TapiNetTextAlphabetType alphabetType;
  TapiNetTextClassType classType;
};
static_assert(sizeof(TapiNetTextCodingScheme) == 16);

struct TapiNetTextVP {
  TapiNetTextVPType vpType;
  UINT8 vpRelativeType;
  // Kept as the coded octet and not as a time span: 167, for example, stands for 24 hours. Two
  // padding bytes precede it, which brings the record to 8 bytes.
  UINT32 vpValue;  // the TP-VP octet of a relative period
};
static_assert(sizeof(TapiNetTextVP) == 8);

struct TapiNetTextHeader {
  UINT8 msgRef;
  TapiNetTextAddressInfo origAddress;
  TapiNetTextAddressInfo destAddress;
  TapiTime_t tmTime;
  UINT8 priority;
  TapiNetTextAddressInfo scAddress;
  BOOL bReject;
  BOOL bReply;
  BOOL bUDHI;
  BOOL bStatusReport;
  BOOL bStatusReportQualifier;
  TapiTime_t tmDischargeTime;
  UINT8 statusReport;  // TP-Status
  TapiNetTextStatusType msgStatus;
  UINT8 pid;  // TP-PID
  TapiNetTextVP validity;
  TapiNetTextCodingScheme dcs;
  INT8 scTimeZone;
};
static_assert(sizeof(TapiNetTextHeader) == 140);
static_assert(offsetof(TapiNetTextHeader, destAddress) == 25);
// The second address ends at 25 + 24 = 49, and three padding bytes follow to align the time at 52.
// The same happens after the service centre address: 57 + 24 = 81, and the first BOOL stands at
// 84. A byte-sized field added in such a gap would leave the later offsets alone, a larger one
// would move them.
static_assert(offsetof(TapiNetTextHeader, tmTime) == 52);
static_assert(offsetof(TapiNetTextHeader, scAddress) == 57);
static_assert(offsetof(TapiNetTextHeader, bReject) == 84);
static_assert(offsetof(TapiNetTextHeader, tmDischargeTime) == 104);
static_assert(offsetof(TapiNetTextHeader, statusReport) == 108);
static_assert(offsetof(TapiNetTextHeader, pid) == 110);
static_assert(offsetof(TapiNetTextHeader, validity) == 112);
static_assert(offsetof(TapiNetTextHeader, dcs) == 120);
static_assert(offsetof(TapiNetTextHeader, scTimeZone) == 136);

struct TapiNetTextUDHInfo {
  UINT8 type;  // TapiNetTextUDHType
  UINT8 length;
  UINT8 data[TAPI_NETTEXT_UDH_DATA_SIZE];
};
static_assert(sizeof(TapiNetTextUDHInfo) == 139);

// One short message. szData holds the user data without its header:
// unpacked 7-bit characters, 8-bit octets or UCS-2 octets.
struct TapiNetText {
  TapiNetTextMsgType msgType;
  HNetText hNetText;
  TapiNetTextBearer bearer;
  BOOL bUsed;
  TapiNetTextHeader header;
  // Number of valid entries at the start of pUDHInfo, 0 to TAPI_NETTEXT_UDH_MAX; a larger value
  // would lead a loop past the array into szData.
  UINT8 nUDH;
  // An array inside the record in spite of the p in its name, so copying a TapiNetText copies the
  // elements as well. It takes 7 * 139 = 973 bytes, from 157 up to szData at 1130.
  TapiNetTextUDHInfo pUDHInfo[TAPI_NETTEXT_UDH_MAX];
  UINT8 szData[TAPI_NETTEXT_DATA_SIZE];
  // Needed because a zero byte does not mark the end of the data: the letter A in UCS-2 is the
  // octets 00 41, so a string function would stop at the first byte.
  UINT8 msgLength;
};
static_assert(sizeof(TapiNetText) == 1292);
static_assert(offsetof(TapiNetText, hNetText) == 4);
static_assert(offsetof(TapiNetText, bearer) == 8);
static_assert(offsetof(TapiNetText, header) == 16);
static_assert(offsetof(TapiNetText, nUDH) == 156);
static_assert(offsetof(TapiNetText, pUDHInfo) == 157);
static_assert(offsetof(TapiNetText, szData) == 1130);
static_assert(offsetof(TapiNetText, msgLength) == 1291);

struct TapiNetTextCBSerialNum {
  // The three parts of the serial number stand in fields of their own, while a broadcast page
  // carries them packed into 16 bits. The record has 6 bytes with its padding, so the two received
  // octets have to be split and cannot be copied over it.
  UINT8 geoScope;
  UINT16 msgCode;
  UINT8 updateNum;
};
static_assert(sizeof(TapiNetTextCBSerialNum) == 6);

struct TapiNetTextCBMsgHeader {
  TapiNetTextCBSerialNum serialNum;
  UINT16 msgID;
  TapiNetTextCBSLangType lang;
  TapiNetTextCodingScheme dcs;
  UINT8 pageNum;
  UINT8 totalPages;
  TapiTime_t tmTime;
};
static_assert(sizeof(TapiNetTextCBMsgHeader) == 36);
static_assert(offsetof(TapiNetTextCBMsgHeader, msgID) == 6);
static_assert(offsetof(TapiNetTextCBMsgHeader, lang) == 8);
static_assert(offsetof(TapiNetTextCBMsgHeader, dcs) == 12);
static_assert(offsetof(TapiNetTextCBMsgHeader, pageNum) == 28);
static_assert(offsetof(TapiNetTextCBMsgHeader, tmTime) == 32);

// One broadcast page.
struct TapiNetTextCBPage {
  TapiNetTextMsgType msgType;
  TapiNetTextCBMsgType cbMsgType;
  UINT8 msgStatus;
  HNetText hNetText;
  BOOL bUsed;
  TapiNetTextCBMsgHeader pageHeader;
  UINT8 szPageData[TAPI_NETTEXT_CB_PAGE_DATA_SIZE];
  UINT8 pageLength;
};
// The length at 142 is the last field and one padding byte completes the 144, a multiple of the
// 4-byte alignment.
static_assert(sizeof(TapiNetTextCBPage) == 144);
static_assert(offsetof(TapiNetTextCBPage, pageHeader) == 12);
static_assert(offsetof(TapiNetTextCBPage, szPageData) == 48);
static_assert(offsetof(TapiNetTextCBPage, pageLength) == 142);

// An assembled broadcast message (built by the service from its pages).
struct TapiNetTextCBMsg {
  TapiNetTextMsgType msgType;
  TapiNetTextCBMsgType cbMsgType;
  UINT8 msgStatus;
  HNetText hNetText;
  BOOL bUsed;
  TapiNetTextCBMsgHeader msgHeader;
  UINT8 szMsgData[TAPI_NETTEXT_CB_MSG_DATA_SIZE];
  // Sixteen bits wide, unlike the length of a page, since an assembled message can hold up to 1396
  // bytes and a byte ends at 255.
  UINT16 msgLength;
};
static_assert(sizeof(TapiNetTextCBMsg) == 1448);
static_assert(offsetof(TapiNetTextCBMsg, szMsgData) == 48);
static_assert(offsetof(TapiNetTextCBMsg, msgLength) == 1444);

struct TapiNetTextCBSetting {
  BOOL bCbExtended;
  BOOL bCbRcvEnable;
  BOOL bCbAllChannelEnable;
  TapiNetTextCBSLangType lang;
  INT32 nCbmiCount;
  // Only the address is stored, so a copy of the settings shares the list with the original, and
  // the list has to exist for as long as either is used.
  UINT16* cbmiData;  // nCbmiCount message identifiers
};
// The total size is not asserted because it depends on the pointer width: cbmiData follows the
// count at 20 with 4-byte pointers and at 24 with 8-byte ones.
static_assert(offsetof(TapiNetTextCBSetting, nCbmiCount) == 16);

struct TapiNetTextDeleteCBParam {
  // The address of a count, whereas TapiNetTextCBSetting holds its count by value; it has to be
  // dereferenced to get the number.
  INT32* nRmdCbmiCount;
  UINT16* rmdMsgID;
  UINT16* rmdMsgCode;
};

// The voice-mail waiting record of a net-text context.
struct TapiVoiceMsgInfo {
  INT32 msgNum;
  TapiTime_t tmTime;
  char szCallback[TAPI_NETTEXT_ADDRESS_SIZE];
};
