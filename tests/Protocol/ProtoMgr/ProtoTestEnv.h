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
// is created (to place account files), `after` once the component has been
// deleted again (the registry service and the volume still there).
void RunProtoWithFiles(std::function<void()> setup, std::function<void()> body,
                       std::function<void()> after = {});
// The set-up step of a run that needs none.
inline void NoSetup() {}

// As RunProtoWithFiles, with a fresh simulated modem, 2.5G service, the
// OEM message task (the modem's data-connection reports reach the port
// through it), an event handler "BearerUser" made current (requests come
// from a handler of the task, which owns the guard timers) and the soft
// timers running; the recorded callback events are cleared.
void RunBearer(std::function<void()> body, std::function<void()> setup = NoSetup,
               std::function<void()> after = {});

// A user account of the given access point (or dial number for circuit
// data), with a QoS of its own; the test fails when it cannot be created.
HProtoAccount MakeAccount(const char* name, const char* apn, ProtoOpMode mode = OP_MODE_PS,
                          ProtoType type = PROTO_TYPE_IP);

// A user account of the WLAN bearer (DHCP address) on the device's stored
// profile `hProfile`; the test fails when it cannot be created.
HProtoAccount MakeWlanAccount(const char* name, HObj hProfile);

// Lets ms of virtual time pass in steps of stepMs, handling what reaches
// the task after each step, as its event loop does.
void PassHandling(int ms, int stepMs = 50);

// A callback that records the events it is given.
void RecordingCallback(ProtoEvent* pEvent);
extern std::vector<ProtoEvent> gCallbackEvents;

// Puts a client on a context in the given states (the bearer code's work,
// done by hand here).
void PlaceOnContext(HProtocol h, int contextIndex, HProtoAccount hAccount, ProtoState state,
                    INT32 contextID);

}  // namespace prototest
