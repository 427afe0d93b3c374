// Unicode character classes and case maps of UCS-2 units.
//
// The class words and case deltas are generated from the Unicode character
// database (AcUnicodeTables.inc, by tools/gen_unicode_tables.py) as two-level
// tables over the 16-bit range. Arguments are ints: a value outside
// 0..0xFFFF (-1 among them) is in no class and maps to itself.
#pragma once

#include "SysTypes.h"

// Class bits of a class word.
constexpr int AC_WCTYPE_UPPER = 1;
constexpr int AC_WCTYPE_LOWER = 2;
constexpr int AC_WCTYPE_DIGIT = 4;
constexpr int AC_WCTYPE_SPACE = 8;
constexpr int AC_WCTYPE_PUNCT = 16;
constexpr int AC_WCTYPE_CNTRL = 32;
constexpr int AC_WCTYPE_BLANK = 64;
constexpr int AC_WCTYPE_XDIGIT = 128;
constexpr int AC_WCTYPE_ALPHA = 256;

// The class word of c AND mask; 0 for c outside the 16-bit range.
int AcIswctype(int c, int mask);
int AcIswupper(int c);   // mask 1
int AcIswlower(int c);   // mask 2
int AcIswdigit(int c);   // mask 4
int AcIswspace(int c);   // mask 8
int AcIswpunct(int c);   // mask 16
int AcIswcntrl(int c);   // mask 32
int AcIswxdigit(int c);  // mask 128
int AcIswalpha(int c);   // mask 256
int AcIswalnum(int c);   // mask 260
int AcIsgraph(int c);    // mask 276
int AcIswprint(int c);   // mask 340
int AcIswascii(int c);   // c below 128

// Case maps: a unit up to 255 that is not upper (lower) case is returned as
// it is; every other unit gets its delta from the case map.
int AcTowlower(int c);
int AcTowupper(int c);

// Unicode version the tables were generated from.
const char* AcGetUnicodeVersion();
