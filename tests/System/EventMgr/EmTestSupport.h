// Shared fixtures of the event manager tests: booting the system base, the
// OS layer and the event manager inside the host kernel, platform tasks
// whose bodies are lambdas, and a recording event handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "EmInternal.h"
#include "EventPlatform.h"
#include "Harness.h"

namespace emtest {

// Creates the system base, the OS layer (with the event manager's timer
// callback) and the event manager. Call first in the kernel.
void BootPlatform();

// Platform tasks running lambdas, and draining the calling task's events
// (EventPlatform.h).
using evplatform::DrainEvents;
using evplatform::SpawnTask;

// A handler state that records every event its map sees.
struct Recorder {
  std::vector<WmEvent> events;
  std::function<BOOL(WmEvent*)> onEvent;  // optional: runs after recording
  std::vector<WmEvent> OfType(UINT16 type) const;
};

WmState* AsState(Recorder* r);
extern WmEventMapEntry kRecordAllMap[];

// Creates a recording handler on the calling task (flags 2: started).
HEventHandler CreateRecorder(const char* name, Recorder* rec, HEHGroup group = INVALID_HOBJ,
                             ULONG flags = EM_EH_CREATE_START);

WmEvent MakeNotify(HEventHandler dest, UINT16 nType, ULONG param1 = 0);
WmEvent MakeKey(HEventHandler dest, UINT16 keyCode);

}  // namespace emtest
