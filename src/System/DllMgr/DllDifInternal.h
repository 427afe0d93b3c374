// Internal steps of the information-file reader, shared by its source files
// and reachable by the tests: reading the file, looking a key up, the
// per-key value parsers (version, numbers, fields, requirements, resources,
// type, validity and dates) and the position of the last error.
//
// Relies on: DllDif.h.
#pragma once

#include "DllDif.h"

// Keys of the information file.
constexpr const char* DIF_KEY_NAME = "DLL-Name";
constexpr const char* DIF_KEY_ID = "DLL-ID";
constexpr const char* DIF_KEY_VERSION = "DLL-Version";
constexpr const char* DIF_KEY_VENDOR = "DLL-Vendor";
constexpr const char* DIF_KEY_URL = "DLL-URL";
constexpr const char* DIF_KEY_ZIP_SIZE = "DLL-Zip-Size";
constexpr const char* DIF_KEY_INSTALL_NOTIFY = "DLL-Install-Notify";
constexpr const char* DIF_KEY_DESCRIPTION = "DLL-Description";
constexpr const char* DIF_KEY_INFO_URL = "DLL-Info-URL";
constexpr const char* DIF_KEY_DATA_SIZE = "DLL-Data-Size";
constexpr const char* DIF_KEY_DELETE_CONFIRM = "DLL-Delete-Confirm";
constexpr const char* DIF_KEY_FOLDER = "DLL-Folder";
constexpr const char* DIF_KEY_REFERRAL_URL = "DLL-Referral-URL";
constexpr const char* DIF_KEY_STOREFRONT_URL = "DLL-Storefront-URL";
constexpr const char* DIF_KEY_NEXT_URL = "DLL-Next-URL";
constexpr const char* DIF_KEY_VALIDITY = "DLL-Validity";
constexpr const char* DIF_KEY_TYPE = "DLL-Type";
constexpr const char* DIF_KEY_RESOURCE_1 = "DLL-Resource-1";
constexpr const char* DIF_KEY_REQUIRE_1 = "DLL-Require-1";

// Longest value a key lookup hands to a parser; a longer value is cut.
constexpr int DIF_VALUE_BUF_LEN = 1024;

// Field limits of the sub-parsers: a field must end at its separator within
// fewer than this many characters.
constexpr int DIF_ATTR_FIELD_MAX = 16;      // requirement kind, DID, version; resource kind
constexpr int DIF_RESOURCE_NAME_MAX = 64;   // resource name
constexpr int DIF_REQUIRE_URL_MAX = 128;    // requirement URL
constexpr int DIF_TYPE_ITEM_MAX = 19;       // one "name=value" item of "DLL-Type"
constexpr int DIF_TYPE_PART_MAX = 7;        // name or value of a type item
constexpr int DIF_VALIDITY_TYPE_MAX = 10;   // "Until", "Count" or "Period"
constexpr int DIF_VALIDITY_QUOTE_MAX = 9;   // opening quote within 9 characters of the comma
constexpr int DIF_VALIDITY_VALUE_MAX = 34;  // quoted value
constexpr int DIF_DATE_FIELD_MAX = 12;      // one field of a date

// Line (non-empty lines from 1) and 1-based column of the last key searched,
// advanced to the offending character where a sub-field is checked.
extern int gDllDifLine;
extern int gDllDifCol;

// Reads the whole file into a new cleared heap block of size + 1 bytes,
// NUL-terminated. Returns the bytes read, or 0 with *ppszText NULL and the
// last error set.
int __DllGetStrDIF(const char* szFileName, char** ppszText);

// Sets every field of the record to its default.
void __DllSetDefaultValueDIF(DllDifInfo* pDifInfo);

// Parses all keys of `pszText` (`length` bytes) into the record, which
// holds the defaults. FALSE (last error set, message printed) on the first
// missing required key or invalid value; requirements already appended stay
// in the record for DllFreeDifInfo.
BOOL __DllProcesseFileDIF(const char* pszText, int length, DllDifInfo* pDifInfo);

// Looks `szKey` up: the first line whose text starts with it. TRUE with the
// value (cut to valueSize - 1 characters) when that line has a non-empty
// value; FALSE when the key is absent or its value empty. Sets the line and
// column of the value.
BOOL __DllProcessElementDIF(const char* pszText, int length, const char* szKey, char* szValue,
                            int valueSize);

// "major.minor": at most two major digits, the full stop, at most one minor
// digit, then the end or a second full stop (the rest ignored).
BOOL __DllExtractVersionDIF(const char* szValue, UINT* pMajor, UINT* pMinor);

// TRUE when the text is non-empty and all decimal digits.
BOOL __DllIsNumbersDIF(const char* szValue);

// Decimal digits only (as __DllIsNumbersDIF) and a value that fits 32 bits.
BOOL __DllParseDecimalDIF(const char* szValue, UINT* pValue);

// Next field of `src` up to `sep`: leading blanks and tabs skipped, the
// separator found within fewer than `max` characters, trailing blanks and
// tabs stripped, copied to `dst` (at least `max` bytes). Returns the offset
// of the separator in `src`, or -1.
int __DllGetFindCharPosDIF(const char* src, char* dst, int max, char sep);

// One "DLL-Require-n" value: kind, DID, version and optional URL.
// *pbStatic tells which list the requirement belongs to.
BOOL __DllGetRequireAttrDIF(const char* szValue, DllDifRequire* pRequire, BOOL* pbStatic);

// One "DLL-Resource-n" value: kind and name, stored in the field of that kind.
BOOL __DllGetResourceAttrDIF(const char* szValue, DllDifInfo* pDifInfo);

// The "DLL-Type" value: the DLL_TYPE_ bits it sets.
BOOL __DllGetTypeAttrDIF(const char* szValue, UINT* pType);

// One "name=value" item of "DLL-Type": *pBit is the name's bit for TRUE, 0
// for FALSE.
BOOL __DllGetTypeAttrInfoDIF(const char* szItem, UINT* pBit);

// The "DLL-Validity" value: type and quoted value into the record.
BOOL __DllGetValidityAttrDIF(const char* szValue, DllDifInfo* pDifInfo);

// A date in RFC 1123, ANSI C or RFC 850 form (chosen by its fourth
// character).
BOOL __DllParseDateDIF(const char* szValue, DifUntilData* pUntil);
