// Test and scripting controls of the TCP/IP stack stand-in (TcpIpApi.h):
// its hosts table, the real-time quiet period after which a socket stops
// holding the virtual clock, and what the stack recorded.
//
// Virtual time and outside peers: a socket that waits on the outside holds
// the kernel's run (KnHoldRun), so that virtual time passes in real time
// while a peer on the host owes an answer instead of jumping ahead. A
// socket holds while its connect is under way, and after it sent data or
// started listening until the peer closed, the socket was closed, or the
// quiet period passed without input. The quiet period counts only time in
// which the process and its child processes (the system, peer threads,
// peer programs) neither ran nor waited for a CPU, so however busy the
// machine, a peer still at work on its answer keeps holding; a peer that
// never stops running is taken for silent after a hundred periods.
// t_select holds while it waits.
//
// Name resolution answers from the hosts table only ("localhost" is
// 127.0.0.1 from the start); it never asks the outside network.
//
// These calls may be made from kernel tasks and from host threads.
#pragma once

#include <cstdint>
#include <string>

namespace tcpip {

// Adds or replaces a name of the hosts table; the address in host order
// (0x7F000001 is 127.0.0.1). Names compare without regard to case.
void AddHost(const std::string& name, uint32_t ipv4);
void RemoveHost(const std::string& name);
// Milliseconds after which a look-up answers (default 1).
void SetResolverDelay(uint32_t ms);
// Milliseconds of quiet (as above) after which a socket stops holding the
// run (default 100).
void SetQuietPeriod(uint32_t ms);

// What the stack saw.
uint32_t LastSelectTimeoutMs();
int OpenSockets();        // descriptors allocated and not closed
int LookupsStarted();     // in_reshostAsync calls that were accepted
int LastLookupContext();  // the context of the last accepted look-up
// Bytes the stack sent and received on a data account (SO_CONTEXT).
uint64_t SentBytes(int context);
uint64_t ReceivedBytes(int context);

}  // namespace tcpip
