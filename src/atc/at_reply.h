// Small helpers the maker's AT handlers share: a log line to the kit's
// logging port, the final results with the handler's return value, and the
// parameter test against its upper- and lower-case forms.
//
// Relies on the kit's AT interpreter and logging port.
#pragma once

#include <cstring>

#include "atkit/AtKit.h"

namespace atreply {

inline void Log(const char* text) { LOG_TimeStringToLoggingPort(text); }

inline Int32 Ok(UInt8 chan) {
  AT_CmdRspOK(chan);
  return AT_STATUS_DONE;
}

// Logs `log` (when given) and ends with error `code`.
inline Int32 Fail(UInt8 chan, UInt16 code, const char* log) {
  if (log != nullptr) Log(log);
  AT_CmdRspError(chan, code);
  return AT_STATUS_ERROR;
}

// One information line, then OK.
inline Int32 Line(UInt8 chan, const char* line) {
  AT_OutputStr(chan, line);
  return Ok(chan);
}

// A parameter that equals one of the forms (upper and lower case given).
inline bool Is(const char* p, const char* upper, const char* lower) {
  return p != nullptr && (std::strcmp(p, upper) == 0 || std::strcmp(p, lower) == 0);
}

}  // namespace atreply
