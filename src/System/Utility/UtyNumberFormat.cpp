// Integer formatting with thousands separators ("1,234,567").
//
// Relies on the system base's assertion reports.
#include <cstring>

#include "Utility.h"

BOOL NumberFormatInt(int src, char* szDst, int dstLen, FormatIntType type) {
  if (!REQUIRE(NULL != szDst)) return FALSE;
  if (!REQUIRE_TEXT(dstLen >= 2, "dstLen >=2")) return FALSE;
  if (type != FORMAT_INT_COMMA) {
    NEVER_GET_HERE();
    return FALSE;
  }
  // Magnitude in 64 bits, so the most negative value needs no special case.
  INT64 value = src;
  BOOL bNegative = value < 0;
  UINT64 magnitude = (UINT64)(bNegative ? -value : value);
  char reversed[32];
  int n = 0;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) reversed[n++] = ',';
    reversed[n++] = (char)('0' + magnitude % 10);
    magnitude /= 10;
    digits++;
  } while (magnitude != 0);
  if (bNegative) reversed[n++] = '-';
  if (n + 1 > dstLen) return FALSE;
  for (int i = 0; i < n; i++) szDst[i] = reversed[n - 1 - i];
  szDst[n] = 0;
  return TRUE;
}
