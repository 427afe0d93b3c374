// Classification of a dialled string (CUlogSvcParse), so that the log
// does not treat control strings as ordinary numbers: call-barring control
// codes, supplementary-service strings and the calling-line-identity
// prefixes of 3GPP TS 22.030.
//
// Relies on the system base.
#pragma once

#include "UlogTypes.h"

constexpr UINT8 ULOG_PARSE_CODE_NONE = 255;

enum UlogParseState : UINT8 {
  ULOG_PARSE_STATE_ORDINARY = 0,
  ULOG_PARSE_STATE_SS_STRING = 2,
  ULOG_PARSE_STATE_CLI_PREFIX = 3,
};

struct UlogParseStringRow {
  INT8 code;
  const char* prefix;
  INT8 bLock;
};
constexpr int ULOG_PARSE_ROW_COUNT = 17;
extern const UlogParseStringRow m_parseStringTable[ULOG_PARSE_ROW_COUNT];

class CUlogSvcParse {
 public:
  // TRUE and the row's code when the input begins with a row's prefix
  // (the first in table order; the two long "*03*" forms give their own
  // rows), FALSE and 255 otherwise.
  static BOOL IsValidCode(const char* pszInput, UINT8* pCode);
  static BOOL IsValidLockCode(const char* pszInput);
  static BOOL IsValidSsCode(const char* pszInput);
  static BOOL GetStringState(const char* pszInput, UlogParseState* pState);
};

BOOL UlogParseIsValidCode(const char* pszInput, UINT8* pCode);
BOOL UlogParseIsValidLockCode(const char* pszInput);
BOOL UlogParseIsValidSsCode(const char* pszInput);
BOOL UlogParseGetStringState(const char* pszInput, UlogParseState* pState);
