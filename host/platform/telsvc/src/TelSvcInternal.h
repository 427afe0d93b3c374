// Internal state of the stand-in of the telephony service (TelSvc.h): the
// trace, the result overrides and what the event functions of every family
// share.
//
// Relies on the telephony API's records.
#pragma once

#include <cstdarg>
#include <string>

#include "telsvc/TelSvc.h"

namespace telsvc {

// Appends "name(args)" with a copy of `size` bytes of `record` (none when
// NULL) and answers the result set for `name`.
BOOL Record(const char* name, const void* record, size_t size, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
BOOL ResultOf(const char* name);

// The call number a context carries, -1 for none.
INT32 CallNoOf(const _TapiCallContext* ctx);
// Gives a context back to the service.
void Release(_TapiCallContext* ctx);
// The event class of a call context's events (TAPI_CALL_VOICE for voice and
// emergency calls), 0 for a context of no call.
UINT32 CallClassOf(const _TapiCallContext* ctx);

// A text field bounded by its size, for trace lines.
std::string Text(const char* field, size_t size);

}  // namespace telsvc
