// AT hand-over records of the telephony API: the phonebook, own-number and
// message requests that the baseband's AT command handlers hand to the
// telephony service, and the service's answers.
//
// Relies on the system base's types.
#pragma once

#include "SysTypes.h"

enum TapiATPbDevice : UINT8 {
  TAPI_AT_DEVICE_SIM = 0,
  TAPI_AT_DEVICE_PHONE = 1,
  TAPI_AT_DEVICE_DIALED_CALLLIST = 2,
  TAPI_AT_DEVICE_MISSED_CALLLIST = 3,
  TAPI_AT_DEVICE_RECEIVED_CALLLIST = 4,
};

// Answer status of the service.
enum TapiATPbRspType : UINT8 {
  TAPI_AT_PB_SUCCESS = 0,
  TAPI_AT_PB_EOF = 1,
  TAPI_AT_PB_ERROR_PH_SIM_REQ = 2,
  TAPI_AT_PB_ERROR_SIM_NOT_INSERTED = 3,
  TAPI_AT_PB_ERROR_SIM_PIN_REQ = 4,
  TAPI_AT_PB_ERROR_SIM_PUK_REQ = 5,
  TAPI_AT_PB_ERROR_SIM_FAILURE = 6,
  TAPI_AT_PB_ERROR_SIM_BUSY = 7,
  TAPI_AT_PB_ERROR_INCORRECT_PASSWORD = 8,
  TAPI_AT_PB_ERROR_SIM_PIN2_REQ = 9,
  TAPI_AT_PB_ERROR_MEMORY_FULL = 10,
  TAPI_AT_PB_ERROR_INVALID_INDEX = 11,
  TAPI_AT_PB_ERROR_TEXT_TOO_LONG = 12,
};

enum TapiATPbWriteType : UINT8 {
  TAPI_AT_PB_WRITETYPE_ERASE = 0,
  TAPI_AT_PB_WRITETYPE_WRITE = 1,
};

constexpr int TAPI_AT_PB_NUMBER_SIZE = 32;
constexpr int TAPI_AT_PB_TEXT_SIZE = 92;
constexpr int TAPI_AT_PB_FIND_NAME_SIZE = 101;  // a name of up to 100 characters
constexpr int TAPI_AT_PB_PASSWORD_SIZE = 9;
constexpr int TAPI_AT_PB_RECORD_MAX = 100;  // records of one batch
constexpr int TAPI_AT_MSISDN_ALPHA_SIZE = 41;
constexpr int TAPI_AT_MSISDN_NUMBER_SIZE = 271;
// A short message injected from the AT interface: the box as text of up to
// 10 characters (not terminated when full), the number and the text
// terminated.
constexpr int TAPI_AT_SMS_BOX_SIZE = 10;
constexpr int TAPI_AT_SMS_NUMBER_SIZE = 82;
constexpr int TAPI_AT_SMS_TEXT_SIZE = 481;

struct TapiATPbQueryStatusInfo {
  BOOL bReadCmd;  // TRUE: read command, FALSE: test command
  TapiATPbDevice device;
  char szPassword[TAPI_AT_PB_PASSWORD_SIZE];
};

// One phonebook entry; numberType is the type of address, 145 for an
// international number (one that starts with "+"), 129 otherwise.
struct TapiATPbRecord {
  INT32 index;
  char szNumber[TAPI_AT_PB_NUMBER_SIZE];
  INT32 numberType;
  char szText[TAPI_AT_PB_TEXT_SIZE];
};

struct TapiATPbWriteInfo {
  BOOL bTestCmd;
  TapiATPbDevice device;
  TapiATPbWriteType writeType;
  BOOL bUseIndex;
  TapiATPbRecord record;  // the entry written, or the index of the one erased
};

struct TapiATPbReadInfo {
  BOOL bTestCmd;
  TapiATPbDevice device;
  INT32 fromIndex;
  INT32 toIndex;
};

struct TapiATPbReqRecordInfo {
  INT32 count;
  UINT16 index[TAPI_AT_PB_RECORD_MAX];
};

struct TapiATPbFindInfo {
  BOOL bTestCmd;
  TapiATPbDevice device;
  char szName[TAPI_AT_PB_FIND_NAME_SIZE];
};

struct TapiATSmsInfo {
  char ibox[TAPI_AT_SMS_BOX_SIZE];
  char szNumber[TAPI_AT_SMS_NUMBER_SIZE];
  char szData[TAPI_AT_SMS_TEXT_SIZE];
};

struct TapiATPbDeviceStatusInfo {
  TapiATPbDevice device;
  INT32 used;
  INT32 total;
  INT32 textLength;
};

// Indexes found by a read or find; index_list holds totalIndex entries.
struct TapiATPbIndexInfo {
  TapiATPbDevice device;
  INT32 totalIndex;
  INT32 leftIndex;
  UINT16* index_list;
};

// One batch of records; count entries of records.
struct TapiATPbRecordsInfo {
  INT32 count;
  TapiATPbDevice device;
  TapiATPbRecord records[TAPI_AT_PB_RECORD_MAX];
};
