// SIM request and confirmation records: what the SIM device and the modem
// SIM adaptation exchange (and what the SIM packet link carries), their
// payloads, the enumerations they carry, and the client event record.
//
// On the wire every record is packed and little-endian; its 32-bit fields
// may sit at odd offsets. The structs here are the in-memory forms; each
// packed form is written and read field by field by the functions below,
// with the exact sizes given by the *_SIZE constants.
//
// Relies on the system base's types and the SIM file ids.
#pragma once

#include "DevSimFileId.h"

typedef INT32 HSIM;

// ---- Enumerations (one byte each on the wire) -------------------------------------------------
enum OemSimApiID : UINT8 {
  OEM_SIM_API_ID_ME_TO_SIM_BEGIN = 0,
  OEM_SIM_API_ID_SIM_OPEN = 1,
  OEM_SIM_API_ID_GET_SIM_OPEN_DATA = 2,
  OEM_SIM_API_ID_GET_FILE_INFO = 3,
  OEM_SIM_API_ID_GET_CHV_INFO = 4,
  OEM_SIM_API_ID_READ_BINARY = 5,
  OEM_SIM_API_ID_READ_RECORD = 6,
  OEM_SIM_API_ID_UPDATE_BINARY = 7,
  OEM_SIM_API_ID_UPDATE_RECORD = 8,
  OEM_SIM_API_ID_READ_RECORD_ALL = 9,
  OEM_SIM_API_ID_VERIFY_CHV = 10,
  OEM_SIM_API_ID_ENABLE_CHV = 11,
  OEM_SIM_API_ID_DISABLE_CHV = 12,
  OEM_SIM_API_ID_UNBLOCK_CHV = 13,
  OEM_SIM_API_ID_CHANGE_CHV = 14,
  OEM_SIM_API_ID_DISABLE_FDN = 15,
  OEM_SIM_API_ID_ENABLE_FDN = 16,
  OEM_SIM_API_ID_SEARCH_RECORD = 17,
  OEM_SIM_API_ID_DISABLE_ACL = 18,
  OEM_SIM_API_ID_ENABLE_ACL = 19,
  OEM_SIM_API_ID_SIMCLOSE = 20,
  OEM_SIM_API_ID_SIM_SET_MSSNGR_STATUS = 21,
  OEM_SIM_API_ID_SIMATK_OPEN = 22,
  OEM_SIM_API_ID_ME_TO_SIM_END = 23,
  OEM_SIM_API_ID_SIM_TO_ME_BEGIN = 24,
  OEM_SIM_API_ID_SIM_OPEN_CNF = 25,
  OEM_SIM_API_ID_VERIFY_PIN1_IND = 26,
  OEM_SIM_API_ID_GET_SIM_OPEN_DATA_CNF = 27,
  OEM_SIM_API_ID_GET_FILE_INFO_CNF = 28,
  OEM_SIM_API_ID_GET_CHV_INFO_CNF = 29,
  OEM_SIM_API_ID_READ_BINARY_CNF = 30,
  OEM_SIM_API_ID_READ_RECORD_CNF = 31,
  OEM_SIM_API_ID_UPDATE_BINARY_CNF = 32,
  OEM_SIM_API_ID_UPDATE_RECORD_CNF = 33,
  OEM_SIM_API_ID_READ_RECORD_ALL_CNF = 34,
  OEM_SIM_API_ID_VERIFY_CHV_CNF = 35,
  OEM_SIM_API_ID_ENABLE_CHV_CNF = 36,
  OEM_SIM_API_ID_DISABLE_CHV_CNF = 37,
  OEM_SIM_API_ID_UNBLOCK_CHV_CNF = 38,
  OEM_SIM_API_ID_CHANGE_CHV_CNF = 39,
  OEM_SIM_API_ID_DISABLE_FDN_CNF = 40,
  OEM_SIM_API_ID_ENABLE_FDN_CNF = 41,
  OEM_SIM_API_ID_SEARCH_RECORD_CNF = 42,
  OEM_SIM_API_ID_DISABLE_ACL_CNF = 43,
  OEM_SIM_API_ID_ENABLE_ACL_CNF = 44,
  OEM_SIM_API_ID_SIMCLOSE_CNF = 45,
  OEM_SIM_API_ID_REGISTER_REQ = 46,
  OEM_SIM_API_ID_SIM_TO_ME_END = 47,
};

enum SimEventType : UINT8 {
  SIM_EVENT_BEGIN = 0,
  SIM_EVENT_SIM_OPEN = 1,
  SIM_EVENT_VERIFY_PIN1_IND = 2,
  SIM_EVENT_GET_SIM_OPEN_DATA = 3,
  SIM_EVENT_SIM_CLOSE = 4,
  SIM_EVENT_FILE_INFO = 5,
  SIM_EVENT_CHV_INFO = 6,
  SIM_EVENT_READ_FILE = 7,
  SIM_EVENT_UPDATE_FILE = 8,
  SIM_EVENT_OP_CHV = 9,
  SIM_EVENT_VERIFY_CHV = 10,
  SIM_EVENT_CHANGE_CHV = 11,
  SIM_EVENT_DISABLE_CHV = 12,
  SIM_EVENT_ENABLE_CHV = 13,
  SIM_EVENT_UNBLOCK_CHV = 14,
  SIM_EVENT_DISABLE_FDN = 15,
  SIM_EVENT_ENABLE_FDN = 16,
  SIM_EVENT_READ_RECORD_FILE_ALL = 17,
  SIM_EVENT_DISABLE_ACL = 18,
  SIM_EVENT_ENABLE_ACL = 19,
  SIM_EVENT_SEARCH_RECORD = 20,
  SIM_EVENT_ANY = 21,
  SIM_EVENT_START_APPLET = 22,
  SIM_EVENT_STOP_APPLET = 23,
  SIM_EVENT_EXCHANGE_DATA = 24,
  SIM_EVENT_END = 25,
};

enum SimEventStatus : UINT8 {
  SIM_OK = 0,
  SIM_ERROR = 1,
  SIM_ACCESS_DENIED = 2,
  SIM_FILE_NOT_FOUND = 3,
  SIM_INCOMPATIBLE_PIN_OPERATION = 4,
  SIM_NOT_SUPPORTED = 5,
  SIM_CARD_NOT_PRESENT = 6,
  SIM_CARD_ERROR = 7,
  SIM_INIT_OK = 8,
  SIM_INIT_ERROR = 9,
  SIM_INCORRECT_PARAMS = 10,
  SIM_INSERT_DELAYED = 11,
  SIM_ISIM_AUTH_ERROR = 12,
  SIM_CARD_PRESENT = 13,
  SIM_UNKNOWN = 255,
};

enum SimCardType : UINT8 {
  SIM_CARD_TYPE_GSM = 0,
  SIM_CARD_TYPE_USIM = 1,
  SIM_CARD_TYPE_UNKNOWN = 2
};

enum SimPinType : UINT8 {
  SIM_PTYPE_CHV1 = 0,
  SIM_PTYPE_CHV2 = 1,
  SIM_PTYPE_PUK1 = 2,
  SIM_PTYPE_PUK2 = 3,
  SIM_PTYPE_ADM = 4,
  SIM_PTYPE_EMPTY = 5,
};

enum SimPinStatus : UINT8 {
  SIM_PIN_STATUS_DISABLED = 0,
  SIM_PIN_STATUS_ENABLED = 2,
  SIM_PIN_STATUS_BLOCKED = 3,
  SIM_PIN_STATUS_PUK_BLOCKED = 5,
  SIM_PIN_STATUS_UNKNOWN = 255,
};

enum SimChvOpStatusType : UINT8 {
  SIM_CHVOP_SUCCESS = 0,
  SIM_CHV_CODEERROR = 1,
  SIM_CHV_BLOCKED = 2,
  SIM_PUK_CODEERROR = 3,
  SIM_PUK_BLOCKED = 4,
  SIM_CHV_OP_STATUS_ERROR = 5,
  SIM_CHV_DISABLE_NOT_ALLOWED = 6,
};

enum SimFileType : UINT8 {
  SIM_FTYPE_DEDICATED = 0,
  SIM_FTYPE_TRANSPARENT = 1,
  SIM_FTYPE_LINEAR_FIXED = 2,
  SIM_FTYPE_CYCLIC = 4,
  SIM_FTYPE_INVALID_TYPE = 255,
};

enum SimACL : UINT8 {
  SIM_ACL_ALW = 0,
  SIM_ACL_CHV1 = 1,
  SIM_ACL_CHV2 = 2,
  SIM_ACL_RFU = 4,
  SIM_ACL_ADM = 8,
  SIM_ACL_NEVER = 255,
};

enum SimRecordMode : UINT8 {
  SIM_RECORD_NONE = 0,
  SIM_RECORD_ABSOLUTE = 1,
  SIM_RECORD_CURRENT = 2,
  SIM_RECORD_NEXT = 3,
  SIM_RECORD_PREVIOUS = 4,
  SIM_RECORD_TO_THE_LAST = 5,
  SIM_RECORD_FROM_THE_FIRST = 6,
  SIM_RECORD_SEARCH_FWD_FROM_START = 7,
  SIM_RECORD_SEARCH_FWD_FROM_NEXT = 8,
  SIM_RECORD_SEARCH_BACK_FROM_END = 9,
  SIM_RECORD_SEARCH_BACK_FROM_PREV = 10,
};

enum SimSrchMode : UINT8 { SIM_NO_SUCH_SRCH_MODE = 0, SIM_SIMPLE_SRCH = 1, SIM_ENHANCED_SRCH = 2 };
enum SimSsrchDirType : UINT8 { SIM_SRCH_FORWARD = 4, SIM_SRCH_BACKWARD = 5 };
enum SimSrchOffsetMth : UINT8 { SIM_SRCH_ABSOLUTE = 0, SIM_SRCH_CHARACTER = 8 };

enum SimMessengerStatus : UINT8 {
  SIM_MESSENGER_STATUS_NONE = 0,
  SIM_MESSENGER_INIT_COMPLETE = 1,
  SIM_MESSENGER_REFRESH_BEGIN = 2,
  SIM_MESSENGER_REFRESH_COMPLETE = 4,
  SIM_MESSENGER_STATUS_RFU = 255,
};

// ---- Sizes of the packed forms ------------------------------------------------------------------
constexpr UINT32 OEM_SIM_REQ_HEADER_SIZE = 9;
constexpr UINT32 OEM_SIM_CNF_HEADER_SIZE = 11;
constexpr UINT32 SIM_READ_FILE_REQ_SIZE = 28;
constexpr UINT32 SIM_UPDATE_FILE_RAW_FIXED_SIZE = 16;  // up to the encoded bytes
constexpr UINT32 SIM_UPDATE_FILE_RAW_TAIL_SIZE = 5;    // zero bytes behind them
constexpr UINT32 SIM_UPDATE_FILE_DATA_MAX = 768;       // encoded bytes of one update
constexpr UINT32 SIM_SEARCH_RECORD_REQ_SIZE = 72;
constexpr UINT32 SIM_SEARCH_STRING_MAX = 50;
constexpr UINT32 SIM_PIN_DATA_SIZE = 10;
constexpr UINT32 SIM_CHV_CODE_SIZE = 9;
constexpr UINT32 SIM_FILE_INFO_SIZE = 31;
constexpr UINT32 SIM_OPEN_DATA_SIZE = 1119;
constexpr UINT32 SIM_CHV_OP_STATUS_SIZE = 2;
constexpr UINT32 SIM_READ_FILE_CNF_HEADER_SIZE = 6;  // fileID + dataLen before the bytes
constexpr UINT32 SIM_UPDATE_FILE_CNF_SIZE = 7;

// ---- Headers ------------------------------------------------------------------------------------
struct OemSimRequestHeader {
  HSIM hSim;
  UINT8 oemSimApiID;
  UINT32 dataLen;
};

struct OemSimConfirmationHeader {
  HSIM hSim;
  UINT8 eventType;
  UINT8 eventStatus;
  UINT8 oemSimApiID;
  UINT32 dataLen;
};

void OemSimWriteRequestHeader(UINT8* out, const OemSimRequestHeader& h);
// FALSE when `len` is shorter than the header or than header + dataLen.
BOOL OemSimReadRequestHeader(const UINT8* rec, UINT32 len, OemSimRequestHeader* h);
void OemSimWriteConfirmationHeader(UINT8* out, const OemSimConfirmationHeader& h);
void OemSimReadConfirmationHeader(const UINT8* rec, OemSimConfirmationHeader* h);

// ---- Request payloads ---------------------------------------------------------------------------
struct SimReadFileReqData {
  UINT16 fileID;
  UINT8 fileType;
  UINT32 offset;
  UINT32 recordIndex;
  UINT32 recordIndexFrom;
  UINT32 recordIndexTo;
  UINT8 recordMode;
  UINT32 dataLen;
  BOOL bDynamicFileId;
};
void SimEncodeReadFileReq(UINT8* out, const SimReadFileReqData& r);
void SimDecodeReadFileReq(const UINT8* in, SimReadFileReqData* r);

// The fixed part of SimUpdateFileReqRawData (16 bytes before the data).
struct SimUpdateFileReqRawHead {
  UINT16 fileID;
  UINT8 fileType;
  UINT32 offset;
  UINT32 recordIndex;
  UINT8 recordMode;
  UINT32 dataLen;
};
void SimEncodeUpdateFileRawHead(UINT8* out, const SimUpdateFileReqRawHead& r);
void SimDecodeUpdateFileRawHead(const UINT8* in, SimUpdateFileReqRawHead* r);

struct SimSearchRecordReqData {
  UINT16 fileID;
  UINT8 indexMode;
  UINT32 searchRrecordNum;
  UINT32 recordNum;
  UINT8 searchMode;
  UINT8 searchDirection;
  UINT32 searchStringLen;
  UINT8 searchString[SIM_SEARCH_STRING_MAX];
  UINT32 enhancedSearchOffset;
  UINT8 offsetMethod;
};
void SimEncodeSearchRecordReq(UINT8* out, const SimSearchRecordReqData& r);
void SimDecodeSearchRecordReq(const UINT8* in, SimSearchRecordReqData* r);

// A search confirmation as clients receive it: the file (2 bytes), the
// number of matching records (4) and one byte per matching record number.
// The numbers stay in the event's block, which the decoded form points into.
struct SimSearchRecordCnfData {
  UINT16 fileID;
  UINT32 dataLen;
  const UINT8* recordNumber;
};
void SimDecodeSearchRecordCnf(const UINT8* in, SimSearchRecordCnfData* r);

struct SimPinData {
  UINT8 pinType;  // SimPinType
  char szChvCode[SIM_CHV_CODE_SIZE];
};
static_assert(sizeof(SimPinData) == SIM_PIN_DATA_SIZE);
struct SimChangePinData {
  SimPinData oldPinData, newPinData;
};
struct SimUnblockPinData {
  SimPinData pukData, newPinData;
};

// ---- Confirmation data --------------------------------------------------------------------------
struct SimFileInfo {
  BOOL bValid;
  UINT16 fileID;
  UINT8 fileType;
  UINT8 acRead, acUpdate, acInvalidate, acRehabilitate;
  BOOL bEnable;
  UINT32 recordLen;
  UINT32 recordCount;
  UINT32 fileSize;
  BOOL bInvalidbutRWallowed;
};
void SimEncodeFileInfo(UINT8* out, const SimFileInfo& r);
void SimDecodeFileInfo(const UINT8* in, SimFileInfo* r);

struct SimChvOpStatus {
  UINT8 simChvOpStatus;  // SimChvOpStatusType
  UINT8 pinRetriesLeft;
};
static_assert(sizeof(SimChvOpStatus) == SIM_CHV_OP_STATUS_SIZE);

struct SimPhoneBook {
  BOOL bPresent;
  BOOL bMultPBREntries;
};

struct SimOpenData {
  UINT8 pin1Status, pin2Status, cardType;
  SimPhoneBook simPhoneBook, usimGlobalPhoneBook, usimLocalPhoneBook;
  BOOL bPkcs15RootCertificates, bFdnEnable, bBdnEnable, bAclEnable, bImsiInvalidated;
  UINT32 lpLen;
  UINT8 lp[30];
  UINT32 iccidLen;
  UINT8 iccid[10];
  UINT32 sstLen;
  UINT8 sst[20];
  UINT32 ustLen;
  UINT8 ust[20];
  UINT32 imsiLen;
  UINT8 imsi[9];
  UINT32 aclLen;
  UINT8 acl[255];
  UINT32 eccLen;
  UINT8 ecc[15];
  UINT8 ueccRecordCount, ueccRecordLen;
  UINT8 ueccRecordData[500];
  UINT8 gid1Len;
  UINT8 gid1[10];
  UINT8 gid2Len;
  UINT8 gid2[10];
  BOOL cphsComplaint, rel4CphsComplaint;
  UINT8 cphsInfoLen;
  UINT8 cphsInfo[3];
  UINT8 operatorNameLen;
  UINT8 operatorName[25];
  UINT8 operatorNameShortFormLen;
  UINT8 operatorNameShortForm[10];
  UINT8 msisdnLen;
  UINT8 msisdn[50];
  UINT32 hplmnSystemID;
  UINT8 spnLen;
  UINT8 reserved[21];
  UINT8 ad_len;
  UINT8 ad[10];
  UINT8 spn_len;
  UINT8 spn[17];
  UINT8 ratLen;
  UINT8 rat;
  BOOL bRatModPresent;
};
void SimEncodeOpenData(UINT8* out, const SimOpenData& r);
void SimDecodeOpenData(const UINT8* in, SimOpenData* r);

// ---- Client event -------------------------------------------------------------------------------
typedef void (*SimCallback)(UINT8 eventStatus, UINT8 eventType, void* pData, UINT32 dataLen);

struct SimCallbackEvent {
  UINT8 eventStatus;
  UINT8 eventType;
  void* pData;  // heap block the receiving callback owns, or NULL
  UINT32 dataLen;
  SimCallback callback;
  DID did;
};

// Little-endian field access of the packed forms.
inline void SimPut16(UINT8* p, UINT32 v) {
  p[0] = static_cast<UINT8>(v);
  p[1] = static_cast<UINT8>(v >> 8);
}
inline void SimPut32(UINT8* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<UINT8>(v >> (8 * i));
}
inline UINT16 SimGet16(const UINT8* p) { return static_cast<UINT16>(p[0] | p[1] << 8); }
inline UINT32 SimGet32(const UINT8* p) {
  return static_cast<UINT32>(p[0]) | static_cast<UINT32>(p[1]) << 8 |
         static_cast<UINT32>(p[2]) << 16 | static_cast<UINT32>(p[3]) << 24;
}
