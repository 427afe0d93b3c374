// UCS-2 string functions of the standard-library layer (AcWcslen ...
// AcWcsstr).
//
// Every unit is read and written through AcWGetUnit / AcWSetUnit as two
// bytes, low byte first: the texts come from resources and byte streams at
// odd addresses, and a misaligned 16-bit access would be undefined here and
// a fault on the target. NULL arguments are "ASSERTION_REQUIRE" reports
// (AcWcsstr: "ASSERTION_ASSERT") after which the function returns its
// failure value. Relies on AcWString.h, AcWctype.h and SysBase.h.
#include "AcWString.h"

#include "SysBase.h"

UINT32 AcWcslen(const WCHAR* s) {
  if (!REQUIRE(s != NULL)) return 0;
  UINT32 n = 0;
  while (AcWGetUnit(s, n) != 0) n++;
  return n;
}

WCHAR* AcWcscpy(WCHAR* dest, const WCHAR* src) {
  if (!REQUIRE(dest != NULL && src != NULL)) return nullptr;
  UINT32 i = 0;
  WCHAR u;
  do {
    u = AcWGetUnit(src, i);
    AcWSetUnit(dest, i, u);
    i++;
  } while (u != 0);
  return dest;
}

WCHAR* AcWcsncpy(WCHAR* dest, const WCHAR* src, UINT32 n) {
  if (!REQUIRE(dest != NULL && src != NULL)) return nullptr;
  UINT32 i = 0;
  for (; i < n; i++) {
    WCHAR u = AcWGetUnit(src, i);
    if (u == 0) break;
    AcWSetUnit(dest, i, u);
  }
  for (; i < n; i++) AcWSetUnit(dest, i, 0);
  return dest;
}

int AcWcsncmp(const WCHAR* s1, const WCHAR* s2, UINT32 n) {
  if (!REQUIRE(s1 != NULL && s2 != NULL)) return 0;
  for (UINT32 i = 0; i < n; i++) {
    WCHAR a = AcWGetUnit(s1, i);
    WCHAR b = AcWGetUnit(s2, i);
    if (a != b) return (int)a - (int)b;
    if (a == 0) break;
  }
  return 0;
}

int AcWcscmp(const WCHAR* s1, const WCHAR* s2) {
  if (!REQUIRE(s1 != NULL && s2 != NULL)) return 0;
  for (UINT32 i = 0;; i++) {
    WCHAR a = AcWGetUnit(s1, i);
    WCHAR b = AcWGetUnit(s2, i);
    if (a != b) return (int)a - (int)b;
    if (a == 0) return 0;
  }
}

int AcWcsicmp(const WCHAR* s1, const WCHAR* s2) {
  if (!REQUIRE(s1 != NULL && s2 != NULL)) return 0;
  for (UINT32 i = 0;; i++) {
    int a = AcTowlower(AcWGetUnit(s1, i));
    int b = AcTowlower(AcWGetUnit(s2, i));
    if (a != b) return a - b;
    if (a == 0) return 0;
  }
}

WCHAR* AcWcschr(const WCHAR* s, WCHAR c) {
  if (!REQUIRE(s != NULL)) return nullptr;
  for (UINT32 i = 0;; i++) {
    WCHAR u = AcWGetUnit(s, i);
    if (u == c) return (WCHAR*)((const UINT8*)s + 2 * (size_t)i);
    if (u == 0) return nullptr;
  }
}

WCHAR* AcWcsstr(const WCHAR* s1, const WCHAR* s2) {
  if (!ASSERT(s1 != NULL) || !ASSERT(s2 != NULL)) return nullptr;
  UINT32 len2 = AcWcslen(s2);
  if (len2 == 0) return (WCHAR*)s1;
  UINT32 len1 = AcWcslen(s1);
  if (len2 > len1) return nullptr;
  for (UINT32 start = 0; start + len2 <= len1; start++) {
    UINT32 k = 0;
    while (k < len2 && AcWGetUnit(s1, start + k) == AcWGetUnit(s2, k)) k++;
    if (k == len2) return (WCHAR*)((const UINT8*)s1 + 2 * (size_t)start);
  }
  return nullptr;
}
