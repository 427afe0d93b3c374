// What the network tests share below the socket service: the start of a
// run that talks to peers on the host, a protocol client on a bearer that
// runs without the modem (its context placed by hand), so that the socket
// port finds a data context for its sockets, loopback addresses, and the
// steps of the main task's event loop that let time pass.
#pragma once

#include <functional>
#include <string>

#include "ProtoInternal.h"

namespace netenv {

// First in the kernel: the event platform, the heaps and the NV items.
void BootNetPlatform();
// In the main task: the protocol manager, one running bearer client on
// context 0 (modem id 1) and the OEM message task; the client's handle.
HProtocol StartProtocolManager(const char* szAppName);
// Registers a bearer client (callback class) and places it on context
// `contextIndex` as running packet data with the modem id `contextID` and
// the name server 127.0.0.1; the client's handle.
HProtocol RunningBearer(const char* szAppName, int contextIndex, INT32 contextID);

// 127.0.0.1 at `port`.
Socket Loopback(UINT16 port);
// Lets ms of virtual time pass, handling the task's events every 10 ms.
void Settle(int ms);
// Steps of 10 ms until cond holds, at most `steps` of them (time passes in
// real time while a socket waits on its peer).
bool WaitUntil(const std::function<bool()>& cond, int steps = 500);
// Steps of 10 ms with the run held until cond holds, for what a peer on the
// host does that no socket of the phone waits for (harness::WaitForPeer:
// the test fails naming `what` when it does not come).
bool WaitForPeer(const std::function<bool()>& cond, const std::string& what);

}  // namespace netenv
