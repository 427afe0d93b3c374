// Parsing of a module information file's text: the defaults of the record,
// the key look-up over the lines of the text, the version and number value
// checks, the field scanner shared by the sub-parsers, and the walk over all
// keys (required, optional, validity and type, then the numbered resource
// and requirement series).
//
// Relies on: the traced heap (requirements), the system base (last error,
// debug print) and the sub-parsers of DllDifAttr.cpp and DllDifDate.cpp.
#include <cstring>

#include "AcNumber.h"
#include "DllDifInternal.h"
#include "MemMgr.h"

int gDllDifLine = 0;
int gDllDifCol = 0;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A line's text ends at its CR or LF, and earlier at a NUL or 0xFF byte.
bool EndsLineText(char c) { return c == '\0' || static_cast<UINT8>(c) == 0xFF; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CopyCut(char* dst, int dstSize, const char* src) {
  size_t n = std::strlen(src);
  if (n > static_cast<size_t>(dstSize - 1)) n = static_cast<size_t>(dstSize - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

void PrintInvalid(const char* szKey, const char* szValue) {
  SysDebugPrintf(DLL_DBG_DIF, "__DllProcessFileDIF: [%s]'S invalid data.[%s] - Line(%d), Col(%d)\n",
                 szKey, szValue, gDllDifLine, gDllDifCol);
  SysSetLastError(DLLERR_DIF_INVALID_VALUE);
}

// A required key: FALSE after the missing-tag message when it is absent.
bool Required(const char* text, int length, const char* key, char* value) {
  if (__DllProcessElementDIF(text, length, key, value, DIF_VALUE_BUF_LEN)) return true;
  SysDebugPrintf(DLL_DBG_DIF, "__DllProcessFileDIF: Error!(Tag:[%s], Value:[%s])\n", key, value);
  SysSetLastError(DLLERR_DIF_TAG_MISSING);
  return false;
}

// An optional text key into its field; absent keeps the default.
void OptionalText(const char* text, int length, const char* key, char* field, int fieldSize,
                  char* value) {
  if (__DllProcessElementDIF(text, length, key, value, DIF_VALUE_BUF_LEN))
    CopyCut(field, fieldSize, value);
}

void Append(DllDifRequire** ppHead, DllDifRequire* pReq) {
  while (*ppHead != nullptr) ppHead = &(*ppHead)->pNext;
  *ppHead = pReq;
}

// The numbered resource keys, then the numbered requirement keys, each from
// its key ending in '1' until the first missing one.
bool NumberedKeys(const char* text, int length, DllDifInfo* pInfo, char* value) {
  char key[32];
  std::strcpy(key, DIF_KEY_RESOURCE_1);
  size_t last = std::strlen(key) - 1;
  for (int n = 0; n < DLL_DIF_NUMBERED_KEY_MAX; ++n, ++key[last]) {
    if (!__DllProcessElementDIF(text, length, key, value, DIF_VALUE_BUF_LEN)) break;
    if (!__DllGetResourceAttrDIF(value, pInfo)) {
      PrintInvalid(DIF_KEY_RESOURCE_1, value);
      return false;
    }
  }

  std::strcpy(key, DIF_KEY_REQUIRE_1);
  last = std::strlen(key) - 1;
  for (int n = 0; n < DLL_DIF_NUMBERED_KEY_MAX; ++n, ++key[last]) {
    if (!__DllProcessElementDIF(text, length, key, value, DIF_VALUE_BUF_LEN)) break;
    auto* pReq = static_cast<DllDifRequire*>(MemCalloc(1, sizeof(DllDifRequire)));
    if (pReq == nullptr) {
      SysDebugPrintf(DLL_DBG_DIF, "__DllProcessFileDIF: MemAlloc Fail: [%s], Line(%d)\n",
                     DIF_KEY_REQUIRE_1, gDllDifLine);
      SysSetLastError(DLLERR_NOT_ENOUGH_MEMORY);
      return false;
    }
    BOOL bStatic = FALSE;
    if (!__DllGetRequireAttrDIF(value, pReq, &bStatic)) {
      MemFree(pReq);
      PrintInvalid(DIF_KEY_REQUIRE_1, value);
      return false;
    }
    if (bStatic) {
      Append(&pInfo->pStaticReq, pReq);
      ++pInfo->iStaticReqCnt;
    } else {
      Append(&pInfo->pDynamicReq, pReq);
      ++pInfo->iDynamicReqCnt;
    }
  }
  return true;
}

}  // namespace

void __DllSetDefaultValueDIF(DllDifInfo* pDifInfo) {
  if (!REQUIRE(pDifInfo != NULL)) return;
  std::memset(pDifInfo, 0, sizeof(*pDifInfo));
  pDifInfo->majorVersion = 1;
  pDifInfo->minorVersion = 0;
  pDifInfo->dllDifValidityType = DLL_DIF_VALIDITY_TYPE_ALWAYS;
  pDifInfo->validityValue.runUntil.weekday = 0;
  pDifInfo->dllType = 0;
  pDifInfo->pDynamicReq = nullptr;
  pDifInfo->pStaticReq = nullptr;
}

BOOL __DllProcessElementDIF(const char* pszText, int length, const char* szKey, char* szValue,
                            int valueSize) {
  if (!REQUIRE(pszText != NULL && szKey != NULL && szValue != NULL && valueSize > 0)) return FALSE;
  szValue[0] = '\0';
  const size_t keyLen = std::strlen(szKey);
  const char* p = pszText;
  const char* const end = pszText + (length > 0 ? length : 0);
  int lineNo = 0;
  while (p < end) {
    // Any run of CR and LF ends one line.
    while (p < end && (*p == '\r' || *p == '\n')) ++p;
    if (p >= end) break;
    const char* lineStart = p;
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n') ++lineEnd;
    const char* textEnd = lineStart;
    while (textEnd < lineEnd && !EndsLineText(*textEnd)) ++textEnd;
    ++lineNo;
    p = lineEnd;

    const char* q = lineStart;
    while (q < textEnd && IsBlank(*q)) ++q;
    if (static_cast<size_t>(textEnd - q) < keyLen || std::strncmp(q, szKey, keyLen) != 0) continue;

    // The first matching line wins, whatever its value.
    q += keyLen;
    while (q < textEnd && IsBlank(*q)) ++q;
    if (q < textEnd && *q == ':') ++q;
    while (q < textEnd && IsBlank(*q)) ++q;
    const char* valueEnd = textEnd;
    while (valueEnd > q && IsBlank(valueEnd[-1])) --valueEnd;
    size_t n = static_cast<size_t>(valueEnd - q);
    if (n > static_cast<size_t>(valueSize - 1)) n = static_cast<size_t>(valueSize - 1);
    std::memcpy(szValue, q, n);
    szValue[n] = '\0';
    gDllDifLine = lineNo;
    gDllDifCol = static_cast<int>(q - lineStart) + 1;
    return n > 0 ? TRUE : FALSE;
  }
  return FALSE;
}

BOOL __DllIsNumbersDIF(const char* szValue) {
  if (szValue == nullptr || szValue[0] == '\0') {
    SysDebugPrintf(DLL_DBG_DIF, "__DllIsNumbersDIF: No Data.\n");
    return FALSE;
  }
  for (const char* p = szValue; *p != '\0'; ++p)
    if (!IsDigit(*p)) return FALSE;
  return TRUE;
}

BOOL __DllParseDecimalDIF(const char* szValue, UINT* pValue) {
  if (!__DllIsNumbersDIF(szValue)) return FALSE;
  // Digits beyond 32 bits would wrap into a wrong size; such a value is invalid.
  UINT64 v = 0;
  for (const char* p = szValue; *p != '\0'; ++p) {
    v = v * 10 + static_cast<UINT64>(*p - '0');
    if (v > 0xFFFFFFFFull) return FALSE;
  }
  *pValue = static_cast<UINT>(v);
  return TRUE;
}

BOOL __DllExtractVersionDIF(const char* szValue, UINT* pMajor, UINT* pMinor) {
  if (szValue == nullptr || szValue[0] == '\0') {
    SysDebugPrintf(DLL_DBG_DIF, "__DllExtractVersionDIF: No Data.\n");
    return FALSE;
  }
  const char* p = szValue;
  UINT major = 0;
  int digits = 0;
  for (; IsDigit(*p); ++p, ++digits) {
    if (digits == 2) return FALSE;
    major = major * 10 + static_cast<UINT>(*p - '0');
  }
  if (*p != '.') return FALSE;
  ++p;
  UINT minor = 0;
  if (IsDigit(*p)) minor = static_cast<UINT>(*p++ - '0');
  // After the minor digit only the end or a second full stop may follow.
  if (*p != '\0' && *p != '.') return FALSE;
  *pMajor = major;
  *pMinor = minor;
  return TRUE;
}

int __DllGetFindCharPosDIF(const char* src, char* dst, int max, char sep) {
  if (!REQUIRE(src != NULL && dst != NULL && max > 0)) return -1;
  dst[0] = '\0';
  int start = 0;
  while (IsBlank(src[start])) ++start;
  int i = start;
  while (src[i] != '\0' && src[i] != sep) {
    if (i - start + 1 >= max) return -1;  // the field would reach max characters
    ++i;
  }
  if (src[i] != sep) return -1;
  int fieldEnd = i;
  while (fieldEnd > start && IsBlank(src[fieldEnd - 1])) --fieldEnd;
  int n = fieldEnd - start;
  std::memcpy(dst, src + start, static_cast<size_t>(n));
  dst[n] = '\0';
  return i;
}

BOOL __DllProcesseFileDIF(const char* pszText, int length, DllDifInfo* pDifInfo) {
  if (!REQUIRE(pszText != NULL && pDifInfo != NULL)) return FALSE;
  char value[DIF_VALUE_BUF_LEN];

  // 1. Required keys.
  if (!Required(pszText, length, DIF_KEY_NAME, value)) return FALSE;
  CopyCut(pDifInfo->szName, sizeof(pDifInfo->szName), value);
  if (!Required(pszText, length, DIF_KEY_VERSION, value)) return FALSE;
  if (!__DllExtractVersionDIF(value, &pDifInfo->majorVersion, &pDifInfo->minorVersion)) {
    PrintInvalid(DIF_KEY_VERSION, value);
    return FALSE;
  }
  if (!Required(pszText, length, DIF_KEY_VENDOR, value)) return FALSE;
  CopyCut(pDifInfo->szVendor, sizeof(pDifInfo->szVendor), value);
  if (!Required(pszText, length, DIF_KEY_URL, value)) return FALSE;
  CopyCut(pDifInfo->szDllURL, sizeof(pDifInfo->szDllURL), value);
  if (!Required(pszText, length, DIF_KEY_ZIP_SIZE, value)) return FALSE;
  if (!__DllParseDecimalDIF(value, &pDifInfo->zipSize) || pDifInfo->zipSize == 0) {
    pDifInfo->zipSize = 0;
    PrintInvalid(DIF_KEY_ZIP_SIZE, value);
    return FALSE;
  }
  if (!Required(pszText, length, DIF_KEY_ID, value)) return FALSE;
  pDifInfo->did = AcStrtoul(value, nullptr, 16);

  // 2. Optional keys.
  OptionalText(pszText, length, DIF_KEY_INSTALL_NOTIFY, pDifInfo->szInstallNotifyURL,
               sizeof(pDifInfo->szInstallNotifyURL), value);
  OptionalText(pszText, length, DIF_KEY_DESCRIPTION, pDifInfo->szDescription,
               sizeof(pDifInfo->szDescription), value);
  if (__DllProcessElementDIF(pszText, length, DIF_KEY_DATA_SIZE, value, DIF_VALUE_BUF_LEN)) {
    if (!__DllParseDecimalDIF(value, &pDifInfo->dataSize) || pDifInfo->dataSize == 0) {
      pDifInfo->dataSize = 0;
      PrintInvalid(DIF_KEY_DATA_SIZE, value);
      return FALSE;
    }
  }
  OptionalText(pszText, length, DIF_KEY_DELETE_CONFIRM, pDifInfo->szDeleteConfirm,
               sizeof(pDifInfo->szDeleteConfirm), value);
  OptionalText(pszText, length, DIF_KEY_INFO_URL, pDifInfo->szInfoURL, sizeof(pDifInfo->szInfoURL),
               value);
  OptionalText(pszText, length, DIF_KEY_FOLDER, pDifInfo->szFolder, sizeof(pDifInfo->szFolder),
               value);
  OptionalText(pszText, length, DIF_KEY_REFERRAL_URL, pDifInfo->szReferralURL,
               sizeof(pDifInfo->szReferralURL), value);
  OptionalText(pszText, length, DIF_KEY_STOREFRONT_URL, pDifInfo->szStorefrontURL,
               sizeof(pDifInfo->szStorefrontURL), value);
  OptionalText(pszText, length, DIF_KEY_NEXT_URL, pDifInfo->szNextURL, sizeof(pDifInfo->szNextURL),
               value);

  // 3. Validity and type.
  if (__DllProcessElementDIF(pszText, length, DIF_KEY_VALIDITY, value, DIF_VALUE_BUF_LEN) &&
      !__DllGetValidityAttrDIF(value, pDifInfo)) {
    PrintInvalid(DIF_KEY_VALIDITY, value);
    return FALSE;
  }
  if (__DllProcessElementDIF(pszText, length, DIF_KEY_TYPE, value, DIF_VALUE_BUF_LEN) &&
      !__DllGetTypeAttrDIF(value, &pDifInfo->dllType)) {
    PrintInvalid(DIF_KEY_TYPE, value);
    return FALSE;
  }

  // 4. Numbered resources and requirements.
  return NumberedKeys(pszText, length, pDifInfo, value) ? TRUE : FALSE;
}
