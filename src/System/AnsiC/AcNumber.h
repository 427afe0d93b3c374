// Number conversion of the standard-library layer: text to unsigned, int and
// double, and int to text in bases 2 to 16.
//
// The parsers are the platform's own (no locale, 32-bit wrap-around instead
// of saturation) and report NULL arguments through the assertion reports of
// SysBase.h. The fixed-point sine shares this component (AcSine.h).
#pragma once

#include "AcSine.h"
#include "SysTypes.h"

// Text to unsigned 32-bit in base 2..36, or 0 (prefix rules of strtoul);
// the value wraps modulo 2^32, a leading minus negates modulo 2^32. A base
// below 0, of 1 or above 36 gives 0 and leaves *endptr untouched.
UINT32 AcStrtoul(const char* nptr, char** endptr, int base);
// AcStrtoul(s, NULL, 10) taken as int ("-12" gives -12).
int AcAtoi(const char* s);
// Decimal value of at most n characters of s after its leading white space.
int AcAtoin(const char* s, int n);
// Double value of a decimal text with an optional D/E exponent.
double AcAtof(const char* s);
// Writes value in base 2..16 (upper-case digits, a minus for a negative
// value) and a NUL into text; returns text. text must hold 34 bytes for
// base 2.
char* AcItoa(int value, char* text, int base);
