// Classification of dialled strings (see UlogSvcParse.h).
//
// A match hands out the code of the row it found (7 to 23); the lock
// check looks at that same row, so no lookup leaves the table.
//
// Relies on the system base.
#include "UlogSvcParse.h"

#include <cstring>

const UlogParseStringRow m_parseStringTable[ULOG_PARSE_ROW_COUNT] = {
    {7, "*33*", 1},   {8, "#33*", 1},    {9, "*331*", 1},  {10, "#331*", 1}, {11, "*332*", 1},
    {12, "#332*", 1}, {13, "*35*", 1},   {14, "#35*", 1},  {15, "*351*", 1}, {16, "#351*", 1},
    {17, "#330*", 1}, {18, "#333*", 1},  {19, "#353*", 1}, {20, "*03*", 1},  {21, "**03*", 1},
    {22, "*03**", 1}, {23, "**03**", 1},
};

namespace {

bool StartsWith(const char* s, const char* p) { return std::strncmp(s, p, std::strlen(p)) == 0; }

// The row of the input, -1 when none.
int RowOf(const char* in) {
  const size_t len = std::strlen(in);
  // The long forms of "*03*" have rows of their own (codes 22 and 23).
  if (StartsWith(in, "*03*") && len > 4 && in[4] == '*') return 15;
  if (StartsWith(in, "**03*") && len > 5 && in[5] == '*') return 16;
  for (int i = 0; i < ULOG_PARSE_ROW_COUNT; i++)
    if (StartsWith(in, m_parseStringTable[i].prefix)) return i;
  return -1;
}

}  // namespace

BOOL CUlogSvcParse::IsValidCode(const char* pszInput, UINT8* pCode) {
  if (!REQUIRE(pszInput != NULL) || !REQUIRE(pCode != NULL)) return FALSE;
  const int row = RowOf(pszInput);
  *pCode = row < 0 ? ULOG_PARSE_CODE_NONE : (UINT8)m_parseStringTable[row].code;
  return row < 0 ? FALSE : TRUE;
}

BOOL CUlogSvcParse::IsValidLockCode(const char* pszInput) {
  if (!REQUIRE(pszInput != NULL)) return FALSE;
  const int row = RowOf(pszInput);
  return row >= 0 && m_parseStringTable[row].bLock == 1 ? TRUE : FALSE;
}

BOOL CUlogSvcParse::IsValidSsCode(const char* pszInput) {
  if (!REQUIRE(pszInput != NULL)) return FALSE;
  const size_t len = std::strlen(pszInput);
  const char* s = pszInput;
  if (len > 2 && s[len - 1] == '#' &&
      (s[0] == '#' || s[0] == '*' || (s[0] == '+' && (s[1] == '#' || s[1] == '*'))))
    return TRUE;
  if (len == 2 && s[0] >= '2' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9') return TRUE;
  return FALSE;
}

BOOL CUlogSvcParse::GetStringState(const char* pszInput, UlogParseState* pState) {
  if (!REQUIRE(pszInput != NULL) || !REQUIRE(pState != NULL)) return FALSE;
  if (IsValidSsCode(pszInput))
    *pState = ULOG_PARSE_STATE_SS_STRING;
  else if (StartsWith(pszInput, "*31#") || StartsWith(pszInput, "#31#"))
    *pState = ULOG_PARSE_STATE_CLI_PREFIX;
  else
    *pState = ULOG_PARSE_STATE_ORDINARY;
  return TRUE;
}

BOOL UlogParseIsValidCode(const char* in, UINT8* code) {
  return CUlogSvcParse::IsValidCode(in, code);
}
BOOL UlogParseIsValidLockCode(const char* in) { return CUlogSvcParse::IsValidLockCode(in); }
BOOL UlogParseIsValidSsCode(const char* in) { return CUlogSvcParse::IsValidSsCode(in); }
BOOL UlogParseGetStringState(const char* in, UlogParseState* s) {
  return CUlogSvcParse::GetStringState(in, s);
}
