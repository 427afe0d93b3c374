// Private helpers of the text utilities (numbers, scanner, string
// utilities, formatted output): the buffer address checks of the
// standard-library layer, the report of a NULL argument, and the value of a
// digit character that the number parsers and the scanner share.
//
// Address checks only diagnose misuse, so, like the layer's other checks of
// that kind, they run at debug levels 1 and 2 and cost nothing at level 0.
// Relies on SysBase.h and the character classes of AcCtype.h.
#pragma once

#include "AcCtype.h"
#include "SysBase.h"

// Value of a digit or letter (A = 10 ... Z = 35, either case), or 36 for any
// other character, which is never below a valid base.
inline int AcDigitValue(char ch) {
  int c = (unsigned char)ch;
  if (AcIsdigit(c)) return c - '0';
  if (AcIsupper(c)) return c - 'A' + 10;
  if (AcIslower(c)) return c - 'a' + 10;
  return 36;
}

// TRUE when the buffer may be used. A refused address is reported; the
// caller then returns its failure value rather than dereference it, should
// the report return.
inline bool AcCheckSrcBuffer(const void* buffer, const char* funcName) {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return true;
  return SysSrcBufferValidCheckEx(buffer, funcName, nullptr, 0) != FALSE;
}

inline bool AcCheckDestBuffer(const void* buffer, const char* funcName) {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return true;
  return SysDestBufferValidCheckEx(buffer, funcName, nullptr, 0) != FALSE;
}

// TRUE when argument p is present. A NULL one is reported as a failed
// REQUIRE that carries text, with the saved message "<fn> : <problem>"; the
// report names the caller's file and line, where the check stands.
inline bool AcArgPresentAt(const void* p, const char* fn, const char* problem, const char* text,
                           const char* file, int line) {
  if (p != nullptr) return true;
  _SysSaveAssertMsg("%s : %s\n", fn, problem);
  _SysAssertReport(ASSERTION_REQUIRE, "ASSERTION_REQUIRE", text, file, line);
  return false;
}
#define AcArgPresent(p, fn, problem, text) \
  AcArgPresentAt((p), (fn), (problem), (text), __FILE__, __LINE__)
