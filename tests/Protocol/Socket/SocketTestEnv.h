// Test environment of the socket service: the platform up to the event
// manager in the host kernel, the protocol manager with one client
// (handle 0) on a running packet context (modem id 1, name server
// 127.0.0.1), the OEM message task, the socket service created, and an
// event handler "SockOwner" made current that records the socket events
// it is sent. Every event takes its real road: stack -> OEM message task
// or "ProtoMgr" -> the socket port -> the owner.
#pragma once

#include <functional>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "ProtoInternal.h"
#include "Socket.h"

namespace socktest {

constexpr HProtocol kBearer = 0;
constexpr INT32 kContextID = 1;
constexpr UINT16 kOwnerMessage = PROTO_SOCKET_USER;

void RunSocketSvc(std::function<void()> body);

// The handler and what it was sent.
extern HEventHandler gOwner;
extern std::vector<ProtoSocketEvent> gOwnerEvents;

// A callback that records its calls (message in `type`, the calling
// module in `param`).
void RecordSocketCallback(HSocket hSocket, int message, int event, int errorCode);
extern std::vector<ProtoSocketEvent> gCallbackCalls;

// Lets the system run until the recorder holds n events (at most about
// 5 s; time passes in real time while a socket waits on its peer).
bool WaitFor(const std::vector<ProtoSocketEvent>& recorder, size_t n);
// Lets ms of virtual time pass, handling events every 10 ms.
void Settle(int ms);

Socket Loopback(UINT16 port);
// The event bits the recorder holds, in order.
std::vector<INT32> Kinds(const std::vector<ProtoSocketEvent>& recorder);
// A second client on another running context (index 1, modem id 2).
HProtocol SecondBearer();

}  // namespace socktest
