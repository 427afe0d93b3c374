// The run of a WAP test over the loopback network: the platform up to the
// event manager in the host kernel, the protocol manager with one client
// (handle kBearer) on a running packet context and "ProtoInd" running, the
// socket service, the WAP service created (WTP, WSP and WDP set up and
// attached), the soft-timer carrier, and a current event handler "WapUser"
// that owns the WAP timers; the body runs in "Orvel". After the body no heap
// block it made may be left and every WAP pool buffer must be free.
//
// Time is virtual: WAP timers expire as the steps below let time pass; while
// a socket waits on a host peer, time passes in real time.
#pragma once

#include <functional>
#include <string>

#include "ProtoDef.h"

namespace wapnet {

constexpr HProtocol kBearer = 0;

// setUp runs first, outside the count of heap blocks the body must not
// leave behind (services a test keeps for its whole run). With bAccounts a
// RAM volume at "/" with the folder "/Registry" and the registry service
// come before the protocol manager, which then keeps its account files
// there, so that the body can make data accounts.
void RunWapNet(std::function<void()> body, std::function<void()> setUp = {},
               bool bAccounts = false);
// Lets ms of virtual time pass, handling the task's events every 10 ms.
void Settle(int ms);
// Steps of 10 ms until cond holds, at most steps of them.
bool WaitUntil(const std::function<bool()>& cond, int steps = 500);
// As WaitUntil while a host peer owes the phone a datagram nothing of the
// phone's waits for (a push): the run is held, so time passes in real time
// and does not run ahead of the peer. The bound (30 s) is for a loaded
// machine; the wait ends as soon as cond holds.
bool WaitHeld(const std::function<bool()>& cond, int steps = 3000);
// 127.0.0.1 at port.
Socket Loopback(UINT16 port);
// A datagram of the bytes at the end of a send-pool buffer, as the layers
// build theirs (the test fails when no buffer is free).
UINT8* InSendPool(const std::string& bytes);
// Heap blocks in use.
int LiveBlocks();

}  // namespace wapnet
