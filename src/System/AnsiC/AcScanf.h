// Formatted input of the standard-library layer.
//
// AcSscanfSEx is the bounded scanner every platform caller uses (through
// AcSscanfS, which adds the caller's position): it scans as the C library's
// bounds-checked sscanf_s, so %c, %s and %[ take a destination pointer
// followed by an int buffer size, and a field that does not fit is refused
// rather than written past the buffer. AcVSscanf is a small scanner over an
// argument list. Neither carries a printf/scanf format attribute: the size
// arguments and %b are outside what the compiler's check knows.
#pragma once

#include <cstdarg>

#include "SysTypes.h"

// Size of the work buffer of a floating conversion.
constexpr int AC_SCANF_FLOAT_STR_SIZE = 350;

// Fields assigned, or -1 when the input ends before the first conversion.
// Integer stores: h 16 bits, none or I32 int, l long, ll / I64 / L 64 bits.
int AcSscanfSEx(const char* buffer, const char* format, const char* file, int line, ...);
#define AcSscanfS(buffer, format, ...) \
  AcSscanfSEx((buffer), (format), __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)

// Fields assigned. Conversions: e f g (float, double with l or L), c, s,
// [set], d u o x b (int, short with h, long with l), %%; up to two width
// digits; * suppresses the store.
int AcVSscanf(const char* buffer, const char* format, va_list args);
