// Value parsers of the structured keys of a module information file: one
// requirement ("DLL-Require-n"), one resource ("DLL-Resource-n"), the module
// type ("DLL-Type") with its items, and the validity ("DLL-Validity"). Each
// prints its own message under the DIF debug case and advances the error
// column to the sub-field it rejects; the caller then reports the key as
// invalid.
//
// Relies on: the field scanner and value checks of DllDifParse.cpp, the date
// parser of DllDifDate.cpp, the system base's debug print.
#include <cstring>

#include "DllDifInternal.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal digits only, and a value that fits 32 bits.
bool ParseHex(const char* s, UINT* pOut) {
  if (*s == '\0') return false;
  UINT64 v = 0;
  for (; *s != '\0'; ++s) {
    int d = HexDigit(*s);
    if (d < 0) return false;
    v = v * 16 + static_cast<UINT64>(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  *pOut = static_cast<UINT>(v);
  return true;
}

// Column of the sub-field that starts at `offset` of the value.
void AdvanceCol(int valueCol, int offset) { gDllDifCol = valueCol + offset; }

struct NamedBit {
  const char* name;
  UINT bit;
};
constexpr NamedBit kTypeNames[] = {
    {"BuiltIn", DLL_TYPE_BUILT_IN_BIT},
    {"ECOM", DLL_TYPE_ECOM_BIT},
    {"Library", DLL_TYPE_LIBRARY_BIT},
    {"Sticky", DLL_TYPE_STICKY_BIT},
};

}  // namespace

BOOL __DllGetRequireAttrDIF(const char* szValue, DllDifRequire* pRequire, BOOL* pbStatic) {
  if (!REQUIRE(pRequire != NULL && pbStatic != NULL)) return FALSE;
  if (szValue == nullptr || szValue[0] == '\0') {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetRequireAttrDIF: No Data.\n");
    return FALSE;
  }
  const int col = gDllDifCol;
  char field[DIF_REQUIRE_URL_MAX];
  int off = 0;

  // Kind.
  int pos = __DllGetFindCharPosDIF(szValue + off, field, DIF_ATTR_FIELD_MAX, ',');
  if (pos < 0) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetRequireAttrDIF: Not found coma(,) position.[%s](Ln:%d, Col:%d)\n",
                   szValue + off, gDllDifLine, gDllDifCol);
    return FALSE;
  }
  if (std::strcmp(field, "Static") == 0) {
    *pbStatic = TRUE;
  } else if (std::strcmp(field, "Dynamic") == 0) {
    *pbStatic = FALSE;
  } else {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetRequireAttrDIF: Invalid attribute value.[%s](Ln:%d, Col:%d)\n", field,
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  off += pos + 1;

  // DID in hexadecimal.
  pos = __DllGetFindCharPosDIF(szValue + off, field, DIF_ATTR_FIELD_MAX, ',');
  if (pos < 0) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetRequireAttrDIF: Not found coma(,) position.[%s](Ln:%d, Col:%d)\n",
                   szValue + off, gDllDifLine, gDllDifCol);
    return FALSE;
  }
  if (!ParseHex(field, &pRequire->did)) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetRequireAttrDIF: Invalid attribute value.[%s](Ln:%d, Col:%d)\n", field,
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  off += pos + 1;

  // Version.
  pos = __DllGetFindCharPosDIF(szValue + off, field, DIF_ATTR_FIELD_MAX, ',');
  if (pos < 0) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetRequireAttrDIF: Not found coma(,) position.[%s](Ln:%d, Col:%d)\n",
                   szValue + off, gDllDifLine, gDllDifCol);
    return FALSE;
  }
  if (!__DllExtractVersionDIF(field, &pRequire->majorVersion, &pRequire->minorVersion)) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetRequireAttrDIF: Invalid Version Format.[%s](Ln:%d, Col:%d)\n", field,
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  off += pos + 1;

  // Optional URL, taken only when a comma follows it.
  pRequire->szURL[0] = '\0';
  if (__DllGetFindCharPosDIF(szValue + off, field, DIF_REQUIRE_URL_MAX, ',') >= 0)
    std::memcpy(pRequire->szURL, field, std::strlen(field) + 1);
  return TRUE;
}

BOOL __DllGetResourceAttrDIF(const char* szValue, DllDifInfo* pDifInfo) {
  if (!REQUIRE(pDifInfo != NULL)) return FALSE;
  if (szValue == nullptr || szValue[0] == '\0') {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetResourceAttrDIF: No data.\n");
    return FALSE;
  }
  const int col = gDllDifCol;
  char kind[DIF_ATTR_FIELD_MAX];
  char name[DIF_RESOURCE_NAME_MAX];
  int pos = __DllGetFindCharPosDIF(szValue, kind, DIF_ATTR_FIELD_MAX, ',');
  if (pos < 0) {
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetResourceAttrDIF: Not found coma(,) position.(Ln:%d, Col:%d)\n",
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  int off = pos + 1;
  if (__DllGetFindCharPosDIF(szValue + off, name, DIF_RESOURCE_NAME_MAX, ',') < 0) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetResourceAttrDIF: Not found coma(,) position.(Ln:%d, Col:%d)\n",
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  char* field = nullptr;
  if (std::strcmp(kind, "Small Icon") == 0) {
    field = pDifInfo->rsrcSmallIcon;
  } else if (std::strcmp(kind, "Middle Icon") == 0) {
    field = pDifInfo->rsrcMiddleIcon;
  } else if (std::strcmp(kind, "Large Icon") == 0) {
    field = pDifInfo->rsrcLargeIcon;
  } else if (std::strcmp(kind, "Menu") == 0) {
    field = pDifInfo->rsrcMenu;
  } else {
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetResourceAttrDIF: Not support type value.[%s](Ln:%d, Col:%d)\n", kind,
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  // A name is below 64 characters, so it always fits the 80-byte field.
  std::memcpy(field, name, std::strlen(name) + 1);
  return TRUE;
}

BOOL __DllGetTypeAttrInfoDIF(const char* szItem, UINT* pBit) {
  if (!REQUIRE(szItem != NULL && pBit != NULL)) return FALSE;
  // Blanks, tabs and double quotes play no part in an item.
  char compact[DIF_TYPE_ITEM_MAX + 1];
  int n = 0;
  for (const char* p = szItem; *p != '\0' && n < DIF_TYPE_ITEM_MAX; ++p)
    if (!IsBlank(*p) && *p != '"') compact[n++] = *p;
  compact[n] = '\0';
  char* eq = std::strchr(compact, '=');
  if (eq == nullptr) {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetTypeAttrInfoDIF: Not found, Invalid Attr.[%s]\n", szItem);
    return FALSE;
  }
  *eq = '\0';
  const char* name = compact;
  const char* value = eq + 1;
  if (std::strlen(name) > DIF_TYPE_PART_MAX || std::strlen(value) > DIF_TYPE_PART_MAX) {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetTypeAttrInfoDIF: Invalid Attributee.[%s]\n", szItem);
    return FALSE;
  }
  const NamedBit* found = nullptr;
  for (const NamedBit& nb : kTypeNames)
    if (std::strcmp(name, nb.name) == 0) found = &nb;
  if (found == nullptr) {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetTypeAttrInfoDIF: Invalid AttrName [%s].\n", name);
    return FALSE;
  }
  if (std::strcmp(value, "TRUE") == 0) {
    *pBit = found->bit;
  } else if (std::strcmp(value, "FALSE") == 0) {
    *pBit = 0;
  } else {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetTypeAttrInfoDIF: Invalid Attributee.[%s]\n", szItem);
    return FALSE;
  }
  return TRUE;
}

BOOL __DllGetTypeAttrDIF(const char* szValue, UINT* pType) {
  if (!REQUIRE(pType != NULL)) return FALSE;
  if (szValue == nullptr || szValue[0] == '\0') {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetTypeAttrDIF: No Data.\n");
    return FALSE;
  }
  const int col = gDllDifCol;
  UINT type = 0;
  int off = 0;
  while (szValue[off] != '\0') {
    const char* item = szValue + off;
    const char* comma = std::strchr(item, ',');
    int len =
        comma != nullptr ? static_cast<int>(comma - item) : static_cast<int>(std::strlen(item));
    if (len > DIF_TYPE_ITEM_MAX) {
      AdvanceCol(col, off);
      SysDebugPrintf(DLL_DBG_DIF,
                     "__DllGetTypeAttrDIF: Invalid Attribute DLL-Type.[%s](Ln:%d, Col:%d)\n",
                     szValue, gDllDifLine, gDllDifCol);
      return FALSE;
    }
    char one[DIF_TYPE_ITEM_MAX + 1];
    std::memcpy(one, item, static_cast<size_t>(len));
    one[len] = '\0';
    UINT bit = 0;
    if (!__DllGetTypeAttrInfoDIF(one, &bit)) {
      AdvanceCol(col, off);
      SysDebugPrintf(DLL_DBG_DIF,
                     "__DllGetTypeAttrDIF: Invalid Attr Name or Value.[%s](Ln:%d, Col:%d)\n", one,
                     gDllDifLine, gDllDifCol);
      return FALSE;
    }
    type |= bit;
    off += len + (comma != nullptr ? 1 : 0);
  }
  *pType = type;
  return TRUE;
}

BOOL __DllGetValidityAttrDIF(const char* szValue, DllDifInfo* pDifInfo) {
  if (!REQUIRE(pDifInfo != NULL)) return FALSE;
  if (szValue == nullptr || szValue[0] == '\0') {
    SysDebugPrintf(DLL_DBG_DIF, "__DllGetValidityAttrDIF: No data.\n");
    return FALSE;
  }
  const int col = gDllDifCol;
  char type[DIF_VALIDITY_TYPE_MAX];
  int pos = __DllGetFindCharPosDIF(szValue, type, DIF_VALIDITY_TYPE_MAX, ',');
  if (pos < 0) {
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetValidityAttrDIF: Not found Coma(,) position.(Ln:%d, Col:%d)\n",
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  DllDifValidityType kind;
  if (std::strcmp(type, "Until") == 0) {
    kind = DLL_DIF_VALIDITY_TYPE_UNTIL;
  } else if (std::strcmp(type, "Count") == 0) {
    kind = DLL_DIF_VALIDITY_TYPE_COUNT;
  } else if (std::strcmp(type, "Period") == 0) {
    kind = DLL_DIF_VALIDITY_TYPE_PERIOD;
  } else {
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetValidityAttrDIF: Not Match Validity Type.[%s](Ln:%d, Col:%d)\n", type,
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }

  // The value between double quotes; the opening quote within 9 characters
  // of the comma. The quoted text is kept as written: the ANSI C date ends
  // in a blank.
  int off = pos + 1;
  int open = -1;
  for (int i = 0; i < DIF_VALIDITY_QUOTE_MAX && szValue[off + i] != '\0'; ++i) {
    if (szValue[off + i] == '"') {
      open = off + i;
      break;
    }
  }
  int close = -1;
  if (open >= 0) {
    for (int i = 0; i <= DIF_VALIDITY_VALUE_MAX && szValue[open + 1 + i] != '\0'; ++i) {
      if (szValue[open + 1 + i] == '"') {
        close = open + 1 + i;
        break;
      }
    }
  }
  if (open < 0 || close < 0) {
    AdvanceCol(col, off);
    SysDebugPrintf(DLL_DBG_DIF,
                   "__DllGetValidityAttrDIF: Not found (\") position. (Ln:%d, Col:%d)\n",
                   gDllDifLine, gDllDifCol);
    return FALSE;
  }
  char quoted[DIF_VALIDITY_VALUE_MAX + 1];
  int qlen = close - open - 1;
  std::memcpy(quoted, szValue + open + 1, static_cast<size_t>(qlen));
  quoted[qlen] = '\0';

  switch (kind) {
    case DLL_DIF_VALIDITY_TYPE_UNTIL: {
      DifUntilData until;
      if (!__DllParseDateDIF(quoted, &until)) {
        AdvanceCol(col, open + 1);
        SysDebugPrintf(DLL_DBG_DIF,
                       "__DllGetValidityAttrDIF: Invalid Until Data.[%s](Ln:%d, Col:%d)\n", quoted,
                       gDllDifLine, gDllDifCol);
        return FALSE;
      }
      pDifInfo->validityValue.runUntil = until;
      break;
    }
    case DLL_DIF_VALIDITY_TYPE_COUNT: {
      UINT count = 0;
      if (!__DllParseDecimalDIF(quoted, &count)) {
        AdvanceCol(col, open + 1);
        SysDebugPrintf(DLL_DBG_DIF,
                       "__DllGetValidityAttrDIF: Invalid Count data.[%s](Ln:%d, Col:%d)\n", quoted,
                       gDllDifLine, gDllDifCol);
        return FALSE;
      }
      pDifInfo->validityValue.runCount = count;
      break;
    }
    default: {
      UINT days = 0;
      if (!__DllParseDecimalDIF(quoted, &days)) {
        AdvanceCol(col, open + 1);
        SysDebugPrintf(DLL_DBG_DIF,
                       "__DllGetValidityAttrDIF: Invalid Period data.[%s](Ln:%d, Col:%d)\n", quoted,
                       gDllDifLine, gDllDifCol);
        return FALSE;
      }
      pDifInfo->validityValue.runDays = days;
      break;
    }
  }
  pDifInfo->dllDifValidityType = kind;
  return TRUE;
}
