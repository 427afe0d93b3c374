// Observation points of the system base for tests and tools.
//
// The test capture library installs these to record assertion reports and
// debug lines per test and to choose the report policy: an assertion
// observer that answers TRUE makes a report return to its caller at once,
// even where the target would stop the phone. Nothing in the platform
// installs them; with no observer the system behaves as on the target.
#pragma once

#include "SysBase.h"

struct SysAssertInfo {
  int kind;
  const char* kindName;
  const char* expression;
  const char* message;  // the saved message the report carries
  const char* file;
  int line;
  const char* report;  // the formatted report text
  BOOL fatal;          // the report would stop the phone
};
// Called at every report before it is handled. TRUE: return to the caller.
typedef BOOL (*SysAssertObserver)(const SysAssertInfo* info);
void _SysSetAssertObserver(SysAssertObserver observer);

struct SysDebugLineInfo {
  UINT32 code;          // debug code as given (0 for the fatal print)
  int module;           // code & 0x3FF, or MID_EXCEPTION for the fatal print
  const char* line;     // prefix and message
  const char* message;  // message part only
};
// Called for every line that passed the filter, whatever its routing.
typedef void (*SysDebugLineObserver)(const SysDebugLineInfo* info);
void _SysSetDebugLineObserver(SysDebugLineObserver observer);

// Texts kept by the report path.
const char* _SysGetSavedAssertMsg();
const char* _SysGetFatalReport();  // copy handed to the crash-report screen
UINT32 _SysGetDebugLevelWord();    // the whole retained level word
