// Recording stand-in of the graphics core for tests of the window core:
// every call the window core makes to the graphics core is appended to a
// trace as one line ("name arg,arg,..."), and answers are the ones a
// graphics core with nothing on screen gives. Nothing is drawn.
//
// RecordingGraphicsHooks() are graphics hooks for the window manager
// (SetGraphicsHooks) that record window GCs, overlay GCs, frame buffers,
// shows and overlay steps the same way and hand out GC handles 2..63.
#pragma once

#include <string>
#include <vector>

#include "WmManager.h"

namespace wmtest {

std::vector<std::string>& GrpCalls();
// Calls whose line starts with `prefix`.
std::vector<std::string> GrpCallsOf(const std::string& prefix);

void Record(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
const VEZU::WmWindowGraphicsHooks* RecordingGraphicsHooks();
bool RecorderGCLive(HGC h);
HWIN RecorderGCWindow(HGC h);
// A drag cursor runs (WmDragDropIsDragging) until WmDragDropEnd.
bool RecorderDragging();
void RecorderSetDragging(bool b);
// Every recorded call also goes to `sink` as "grp <line>" (NULL: none), so a
// test sees graphics calls and listener calls in one order.
void RecorderSetSink(std::vector<std::string>* sink);
// Every GC delete of the hooks fails (TRUE) or works again (FALSE).
void RecorderFailDeletes(bool b);
// Frame-buffer allocations of the hooks fail (TRUE) or work again (FALSE).
void RecorderFailFrmbufAlloc(bool b);

}  // namespace wmtest
