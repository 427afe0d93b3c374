// Formatted output of the standard-library layer.
//
// AcSprintfSEx / AcSprintfEx format with the C library into a bounded buffer
// (through a scratch buffer, so a destination that is also an argument gives
// the right text). The debug formatter (AcDebugVsnprintf and kin) is the
// platform's own: no heap, no C library formatting, so it can run inside
// assertion reports and crash handling. The wide formatter produces UCS-2.
#pragma once

#include <cstdarg>

#include "SysBase.h"

int AcSprintfSEx(char* buffer, UINT32 bufferSize, const char* file, int line, const char* format,
                 ...) SYS_PRINTF_FORMAT(5, 6);
int AcVsprintfSEx(char* buffer, UINT32 bufferSize, const char* file, int line, const char* format,
                  va_list ap) SYS_PRINTF_FORMAT(5, 0);
int AcSprintfEx(char* buffer, UINT32 bufferSize, const char* file, int line, const char* format,
                ...) SYS_PRINTF_FORMAT(5, 6);
#define AcSprintfS(buffer, bufferSize, ...) \
  AcSprintfSEx((buffer), (bufferSize), __FILE__, __LINE__, __VA_ARGS__)

// Debug formatter. %S takes UCS-2 text (16-bit units, any alignment).
int AcDebugVsnprintf(char* buffer, ULONG count, const char* format, va_list ap)
    SYS_PRINTF_FORMAT(3, 0);
int AcDebugSnprintf(char* buffer, ULONG count, const char* format, ...) SYS_PRINTF_FORMAT(3, 4);
int _AcDebugVsprintf(char* buffer, const char* format, va_list ap) SYS_PRINTF_FORMAT(2, 0);
int AcDebugSprintf(char* buffer, const char* format, ...) SYS_PRINTF_FORMAT(2, 3);

// Wide formatter over UCS-2 text (format and %s arguments are UCS-2).
int AcVsnwprintf(WCHAR* buffer, ULONG count, const WCHAR* format, va_list ap);
int AcSnwprintf(WCHAR* buffer, ULONG count, const WCHAR* format, ...);
WCHAR* AcItow(long value, WCHAR* buffer, int radix, int width, WCHAR padChar);
