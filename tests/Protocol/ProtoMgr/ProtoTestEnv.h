// Test environment of the protocol manager: the platform up to the event
// manager and the NV items inside the host kernel, and a task "Orvel" that
// creates the component before the test body runs.
#pragma once

#include <functional>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "ProtoInternal.h"

namespace prototest {

// Runs body in the task "Orvel" after DLL_CREATE of the protocol manager
// (asserted to succeed when bCreate).
void RunProto(std::function<void()> body, bool bCreate = true);

// As RunProto, with the file manager on a RAM volume at "/", the folder
// "/Registry" and the registry service; `setup` runs before the component
// is created (to place account files).
void RunProtoWithFiles(std::function<void()> setup, std::function<void()> body);
// The set-up step of a run that needs none.
inline void NoSetup() {}

// A callback that records the events it is given.
void RecordingCallback(ProtoEvent* pEvent);
extern std::vector<ProtoEvent> gCallbackEvents;

// Puts a client on a context in the given states (the bearer code's work,
// done by hand here).
void PlaceOnContext(HProtocol h, int contextIndex, HProtoAccount hAccount, ProtoState state,
                    INT32 contextID);

}  // namespace prototest
