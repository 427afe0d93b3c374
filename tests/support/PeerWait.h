// Waiting in a kernel task for what a peer on the host's clock does: a peer
// thread, a socket peer, an outside program (python3, openssl, the WAP
// gateway). The system's own waits are in virtual time, which jumps when
// nothing is due; a peer's are in real time. While a test waits here the
// run is held (KnHoldRun), so virtual time passes in real time, as slowly
// as the peer goes, and cannot run ahead of it: the system's time-outs and
// the peer's work keep their proportions however busy the machine. The
// bound is real time and generous: it is there for a peer that never comes,
// not for a slow one, and when it passes the test fails naming what did not
// arrive.
//
//   ASSERT_TRUE(harness::WaitForPeer([&] { return server.Closed() == 1; },
//                                    "the server's end of the connection"));
//
// A wait for something the system does on its own time (a retransmission,
// a time-out) is no wait for a peer: it lets virtual time pass instead.
//
// Relies on: GoogleTest, the host kernel.
#pragma once

#include <functional>
#include <source_location>
#include <string>

namespace harness {

// Real-time bound of a wait for a peer, in milliseconds.
constexpr int kPeerWaitMs = 30000;

// Waits until `arrived` holds, the run held meanwhile. `step` lets about
// 10 ms pass (default: the calling task sleeps 10 ms; a test whose task
// owns an event queue drains it too) and `arrived` is asked again after
// each. True as soon as it holds; after `wallMs` of real time without it, a
// failure "no <what> ..." at the caller's line, and false. From a kernel
// task.
bool WaitForPeer(const std::function<bool()>& arrived, const std::string& what,
                 const std::function<void()>& step = {}, int wallMs = kPeerWaitMs,
                 std::source_location at = std::source_location::current());

}  // namespace harness
