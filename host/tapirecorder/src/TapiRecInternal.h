// Internal state of the recording stand-in of the telephony service
// (TapiRecorder.h): the trace, the result overrides and what the event
// functions of every family share.
//
// Relies on the telephony API's records.
#pragma once

#include <cstdarg>
#include <string>

#include "tapirecorder/TapiRecorder.h"

namespace tapirec {

// Appends "name(args)" with a copy of `size` bytes of `record` (none when
// NULL) and answers the result set for `name`.
BOOL Record(const char* name, const void* record, size_t size, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
BOOL ResultOf(const char* name);

// The call number a context carries, -1 for none.
INT32 CallNoOf(const _TapiCallContext* ctx);
// Gives a context back to the layer.
void Release(_TapiCallContext* ctx);

// A text field bounded by its size, for trace lines.
std::string Text(const char* field, size_t size);

}  // namespace tapirec
