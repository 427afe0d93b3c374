// Private helpers of the text utilities (numbers, scanner, string
// utilities): the buffer address checks of the standard-library layer.
//
// Address checks only diagnose misuse, so, like the layer's other checks of
// that kind, they run at debug levels 1 and 2 and cost nothing at level 0.
// Relies on SysBase.h.
#pragma once

#include "SysBase.h"

// TRUE when the buffer may be used. A refused address is reported; the
// caller then returns its failure value rather than dereference it, should
// the report return.
inline bool AcCheckSrcBuffer(const void* buffer, const char* funcName) {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return true;
  return SysSrcBufferValidCheckEx(buffer, funcName, NULL, 0) != FALSE;
}

inline bool AcCheckDestBuffer(const void* buffer, const char* funcName) {
  if (_SysGetDebugLevel() == SYS_DEBUG_LEVEL_LOW) return true;
  return SysDestBufferValidCheckEx(buffer, funcName, NULL, 0) != FALSE;
}
