// Collation of UCS-2 text (AcWCharCollate and the string forms) and the two
// generated weight tables.
//
// Weights are found by bisection in the table in force, which starts as the
// basic table. String collation reads units through AcWGetUnit, so texts at
// odd addresses work. Relies on AcCollate.h, AcWString.h, SysBase.h and the
// generated AcCollateTables.inc.
#include "AcCollate.h"

#include "AcCollateTables.inc"
#include "AcWString.h"
#include "SysBase.h"

namespace {

// The table in force. Plain statics initialised to constants: no code runs
// at start-up.
const UnicodeToAlphaOrder* gpAlphaOrderTable = garUnicodeToAlphaOrderTable;
UINT32 gAlphaOrderRows = AC_ALPHA_ORDER_TABLE_ROWS;

bool IsAsciiAlnum(WCHAR c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int FoldAscii(WCHAR c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// Collates units a and b that came from two strings at the same position,
// then decides whether the walk stops: it stops at a difference, and at the
// end of either string. A string that ends where the other goes on sorts
// first; this also covers a unit whose weight equals the terminator's, so
// the walk never reads past a terminator.
bool CollateStep(WCHAR a, WCHAR b, int* pResult) {
  int r = AcWCharCollate(a, b);
  if (r != 0) {
    *pResult = r;
    return true;
  }
  if (a == 0 || b == 0) {
    *pResult = (a == 0 && b == 0) ? 0 : (a == 0 ? -1 : 1);
    return true;
  }
  return false;
}

}  // namespace

BOOL AcSetCollation(int type) {
  switch (type) {
    case AC_COLLATION_BASIC:
      return AcSetUnicodeToAlphaOrderTable(garUnicodeToAlphaOrderTable, AC_ALPHA_ORDER_TABLE_ROWS);
    case AC_COLLATION_SWEDISH:
      return AcSetUnicodeToAlphaOrderTable(garUnicodeToSwedishAlphaOrderTable,
                                           AC_ALPHA_ORDER_TABLE_ROWS);
    default:
      return FALSE;
  }
}

BOOL AcSetUnicodeToAlphaOrderTable(const UnicodeToAlphaOrder* table, UINT32 rows) {
  if (!REQUIRE(table != NULL || rows == 0)) return FALSE;
  gpAlphaOrderTable = table;
  gAlphaOrderRows = rows;
  return TRUE;
}

UINT32 AcGetAlphaOrder(WCHAR c) {
  const UnicodeToAlphaOrder* table = gpAlphaOrderTable;
  UINT32 lo = 0;
  UINT32 hi = gAlphaOrderRows;
  while (lo < hi) {
    UINT32 mid = lo + (hi - lo) / 2;
    if (table[mid].wchCode == c) return table[mid].uAlphabeticalOrder;
    if (table[mid].wchCode < c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return ALP_ORDER_UNDEFINED_WEIGHT;
}

int AcWCharCollate(WCHAR a, WCHAR b) {
  if (a == b) return 0;
  // ASCII letters and digits: case-insensitive, digits before letters.
  if (IsAsciiAlnum(a) && IsAsciiAlnum(b)) return FoldAscii(a) - FoldAscii(b);
  UINT32 wa = AcGetAlphaOrder(a);
  UINT32 wb = AcGetAlphaOrder(b);
  bool foundA = wa != ALP_ORDER_UNDEFINED_WEIGHT;
  bool foundB = wb != ALP_ORDER_UNDEFINED_WEIGHT;
  if (!foundA && !foundB) return (int)a - (int)b;
  if (!foundA) return 1;
  if (!foundB) return -1;
  return (int)wa - (int)wb;
}

int AcWStrCollate(const WCHAR* s1, const WCHAR* s2) {
  if (!REQUIRE(s1 != NULL && s2 != NULL)) return 0;
  int result = 0;
  for (UINT32 i = 0; !CollateStep(AcWGetUnit(s1, i), AcWGetUnit(s2, i), &result); i++) {
  }
  return result;
}

int AcWStrnCollate(const WCHAR* s1, const WCHAR* s2, UINT32 n) {
  if (!REQUIRE(s1 != NULL && s2 != NULL)) return 0;
  int result = 0;
  for (UINT32 i = 0; i < n; i++) {
    if (CollateStep(AcWGetUnit(s1, i), AcWGetUnit(s2, i), &result)) return result;
  }
  return 0;
}
