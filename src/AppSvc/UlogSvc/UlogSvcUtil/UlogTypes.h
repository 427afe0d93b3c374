// Shared types of the unified log: the root class of the log's classes
// (CUlogObject, which maps their allocation onto the platform's traced
// heap), the enumerations of a log entry, the flat entry record UlogInfo
// that applications and the flat functions exchange, the telephony and SIM
// records the log takes over, and the log's debug codes and limits.
//
// Relies on the system base and the memory manager.
#pragma once

#include "MemMgr.h"
#include "SysBase.h"

static_assert(CID_CALLLOGSVC == 0x1000067, "unified log class id");

// Root of the log's own classes: managers, entries, tables, lists,
// filters, timers. Its allocation operators put every object of the log
// on the platform heap, zero-filled, NULL when memory runs out.
class CUlogObject {
 public:
  MEM_DECLARE_OPERATORS()
  virtual ~CUlogObject() = default;
};

// ---- Entry enumerations (one signed byte each) ----------------------------------------------
enum UlogLogType : INT8 {
  ULOG_LOG_ORIGINATED = 0,
  ULOG_LOG_TERMINATED = 1,
  ULOG_LOG_MISSED = 2,
  ULOG_LOG_SENT_MSG = 3,
  ULOG_LOG_RECEIVED_MSG = 4,
  ULOG_LOG_TYPE_CNT_MAX = 5,
};
enum UlogCallType : INT8 {
  ULOG_CALL_NONE = -1,
  ULOG_CALL_VOICE = 0,
  ULOG_CALL_VIDEO = 1,
  ULOG_CALL_VSH = 2,
  ULOG_CALL_CSD = 3,
  ULOG_CALL_SKYPE = 4,
  ULOG_CALL_CNT_MAX = 5,
};
enum UlogLineType : INT8 {
  ULOG_LINE_NONE = -1,
  ULOG_LINE_1 = 0,
  ULOG_LINE_2 = 1,
  ULOG_LINE_CNT_MAX = 2
};
enum UlogPhoneType : INT8 {
  ULOG_PHONE_NONE = -1,
  ULOG_PHONE_MOBILE_PRIVATE = 0,
  ULOG_PHONE_MOBILE_BUSINESS = 1,
  ULOG_PHONE_FIXED_LINE_PRIVATE = 2,
  ULOG_PHONE_FIXED_LINE_BUSINESS = 3,
  ULOG_PHONE_FAX = 4,
  ULOG_PHONE_ETC = 5,
  ULOG_PHONE_VIDEO_CALL = 6,
  ULOG_PHONE_SIM = 7,
  ULOG_PHONE_UNREG = 8,
  ULOG_PHONE_CNT_MAX = 9,
};
enum UlogStorageType : INT8 {
  ULOG_STORAGE_NONE = -1,
  ULOG_STORAGE_PHONE = 0,
  ULOG_STORAGE_ADN = 1,
  ULOG_STORAGE_SDN = 2,
  ULOG_STORAGE_FDN = 3,
  ULOG_STORAGE_CNT_MAX = 4,
};
// The telephony service's second-stage address kinds of a video call.
enum TapiVT2StageAddressType : INT8 {
  TAPI_ADDRESS_TYPE_MIN = 0,
  TAPI_ADDRESS_TYPE_EMAIL = 1,
  TAPI_ADDRESS_TYPE_URL = 2,
  TAPI_ADDRESS_TYPE_H323 = 3,
  TAPI_ADDRESS_TYPE_MAX = 4,
};

// Log types 0 to 2 are calls, 3 and 4 messages.
inline BOOL _UlogIsValidLog(int type) { return type >= 0 && type < ULOG_LOG_TYPE_CNT_MAX; }

typedef HObj HULOG;
constexpr int ULOG_INVALID_DB_INDEX = -1;
constexpr int ULOG_INVALID_LOG_INDEX = -1;
constexpr int ULOG_INVALID_CT_INDEX = -1;
constexpr int ULOG_INVALID_CALL_COST = -1;
constexpr HULOG ULOG_INVALID_HLOG = INVALID_HOBJ;
constexpr HULOG ULOG_TEMP_LOG_HLOG = 0;  // handle of a temporary entry

// ---- Field sizes (bytes, terminator included) ---------------------------------------------
constexpr int ULOG_NUMBER_SIZE = 81;
constexpr int ULOG_NAME_SIZE = 154;
constexpr int ULOG_PATH_SIZE = 256;
constexpr int ULOG_EMAIL_SIZE = 301;
constexpr int ULOG_ALIAS_SIZE = 129;
constexpr int ULOG_ALIAS_LEN_MAX = 128;

// ---- Limits ---------------------------------------------------------------------------------
constexpr int ULOG_DISTINCT_MAX = 30;  // condensed entries per log type
constexpr int ULOG_DUPL_MAX = 30;      // history entries per condensed entry

// The telephony service's record of a video call's second-stage address.
struct TapiVT2StageDialingInfo {
  INT8 vt2StageType;  // TapiVT2StageAddressType
  char aliasAddress[ULOG_ALIAS_SIZE];
  char szReserved[ULOG_ALIAS_SIZE];
};

// The flat entry record.
struct UlogInfo {
  BOOL bCNAPLog;
  BOOL bVoiceMailLog;  // not filled by the entry classes
  BOOL bToolbarOn;     // still flagged as new (unread)
  BOOL bTemporary;     // temporary entry of a call in progress
  INT32 nDbIndex;      // unique id, -1 none
  INT32 nSortIndex;    // larger is newer, -1 none
  INT32 nPersonID;
  HULOG hLog;
  INT32 nParentID;
  UINT32 tmStart, tmEnd;
  UINT32 tmWiFiTotal, tmGsmTotal;
  INT8 iLogType;    // UlogLogType
  INT8 iCallType;   // UlogCallType
  INT8 iLineType;   // UlogLineType
  INT8 iPhoneType;  // UlogPhoneType
  INT8 iStorageType;
  INT32 nCallCost;
  INT32 nCtIndex;
  INT32 nSnCount;        // calls or messages merged into the condensed entry
  INT32 nSnDbLastIndex;  // unique id of the newest history entry
  BOOL bVideoShare;
  char szBasicNumber[ULOG_NUMBER_SIZE];
  char szNumber[ULOG_NUMBER_SIZE];
  char szName[ULOG_NAME_SIZE];
  char szFirstName[ULOG_NAME_SIZE];  // not filled by the entry classes
  char szLastName[ULOG_NAME_SIZE];   // not filled by the entry classes
  char szFirstLastName[ULOG_NAME_SIZE];
  char szLastFirstName[ULOG_NAME_SIZE];
  char szCallerIdPath[ULOG_PATH_SIZE];
  TapiVT2StageDialingInfo vt2StageInfo;
  INT32 nMsgLogType;
  INT32 nMsgLogId;
  char szEmailDisplayName[ULOG_EMAIL_SIZE];
  char szEmailAddress[ULOG_EMAIL_SIZE];
};

// The SIM's voice-mailbox record as the telephony side hands it over.
struct UlogMBDNInfo {
  BOOL bUsed;
  char szAddress[82];
  WCHAR mszAlphaID[41];
};

// Fields of an update of all matching entries (a bit set).
enum UlogUpdateType : int {
  ULOG_UPDATE_NONE = 0,
  ULOG_UPDATE_PHONE_TYPE = 1,
  ULOG_UPDATE_STORAGE_TYPE = 2,
  ULOG_UPDATE_SN_COUNT = 4,
  ULOG_UPDATE_NAME = 8,
  ULOG_UPDATE_CT_INDEX = 16,
  ULOG_UPDATE_ALIAS_ADDRESS = 32,
  ULOG_UPDATE_CALLER_ID = 64,
  ULOG_UPDATE_TIME = 128,
  ULOG_UPDATE_CALL_TYPE = 256,
  ULOG_UPDATE_VIDEO_SHARE = 512,
  ULOG_UPDATE_SN_DB_LAST_INDEX = 1024,
  ULOG_UPDATE_ALL = 2047,
};

// The call-log application's event handler and its refresh notification
// (an application control's code: the control base 0x0400 plus 0x70).
constexpr const char* ULOG_APP = "CallLog";
constexpr UINT16 ULOG_NOTIFY_REFRESH_LOG = 0x0400 + 0x70;

// Debug codes: the log's traces and its failures.
constexpr UINT32 ULOG_DBG = SYS_DEBUG_CODE(16, MID_CALLLOGSVC);
constexpr UINT32 ULOG_DBG_FAIL = MID_EXCEPTION;
