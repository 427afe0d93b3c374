// UCS-2 string functions of the standard-library layer.
//
// Strings are 16-bit units, little-endian, ended by a 0 unit, and may start
// at any byte address (they are often packed in byte streams): every
// function reads and writes each unit as two bytes, low byte first, so an
// odd address gives the same results as an aligned one. The fill AcWMemset
// is with the 16-bit memory routines in AcString.h. Wide classes and case
// maps are in AcWctype.h, collation in AcCollate.h.
#pragma once

#include "AcCollate.h"
#include "AcWctype.h"
#include "SysTypes.h"

// Units before the 0 unit.
UINT32 AcWcslen(const WCHAR* s);
// Copies src with its 0 unit; returns dest.
WCHAR* AcWcscpy(WCHAR* dest, const WCHAR* src);
// Copies at most n units; when src ends earlier the rest of the n units is
// filled with 0 units (so, as strncpy, no terminator when src has n or more).
WCHAR* AcWcsncpy(WCHAR* dest, const WCHAR* src, UINT32 n);
// Difference of the first differing units as unsigned 16-bit values, or 0.
int AcWcscmp(const WCHAR* s1, const WCHAR* s2);
// The same over at most n units; n 0 gives 0.
int AcWcsncmp(const WCHAR* s1, const WCHAR* s2, UINT32 n);
// The same after AcTowlower of both units.
int AcWcsicmp(const WCHAR* s1, const WCHAR* s2);
// First unit equal to c (c 0 finds the terminator), or NULL.
WCHAR* AcWcschr(const WCHAR* s, WCHAR c);
// First occurrence of s2 in s1; an empty s2 gives s1; NULL if none.
WCHAR* AcWcsstr(const WCHAR* s1, const WCHAR* s2);

// Unit i of a UCS-2 text at any address, and its store.
inline WCHAR AcWGetUnit(const void* s, UINT32 i) {
  const UINT8* p = (const UINT8*)s + 2 * (size_t)i;
  return (WCHAR)(p[0] | (p[1] << 8));
}
inline void AcWSetUnit(void* s, UINT32 i, WCHAR unit) {
  UINT8* p = (UINT8*)s + 2 * (size_t)i;
  p[0] = (UINT8)(unit & 0xFF);
  p[1] = (UINT8)(unit >> 8);
}
