// Timer polling of bulk downloads: a socket that polls every 5 ms wakes its
// owner once the amount waiting stops growing (the same count at four polls
// in a row) or reaches 32 KiB, gets no read events meanwhile, cannot be
// switched on twice, and gives its read events back when switched off.
#include <string>

#include "LoopbackPeer.h"
#include "SocketTestEnv.h"
#include "kernel/Kernel.h"

using namespace socktest;

namespace {

std::vector<KnTick> gWakeTicks;
void RecordWake(HSocket, int message, int event, int errorCode) {
  EXPECT_EQ(message, 0);
  EXPECT_EQ(event, SOCKET_EVENT_READ);
  EXPECT_EQ(errorCode, 0);
  gWakeTicks.push_back(KnGetTicks());
}

// A connected socket on which `bytes` have arrived and wait.
HSocket Loaded(UINT16 port, UINT32 bytes) {
  HSocket h = SocketCreateEx(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_TCP, kBearer);
  EXPECT_TRUE(SocketAsyncSelect(h, RecordSocketCallback, 1, SOCKET_EVENT_CONNECT));
  SocketConnect(h, Loopback(port));
  UINT32 waiting = 0;
  for (int i = 0; i < 500 && waiting < bytes; ++i) {
    Settle(10);
    SocketIoctl(h, SOCKET_FIONREAD, &waiting);
  }
  EXPECT_EQ(waiting, bytes);
  return h;
}

SocketPollingCBInfo Polling(BOOL on) {
  static char buf[64];
  return SocketPollingCBInfo{on, buf, sizeof buf, SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE,
                             RecordWake};
}

// Runs the event loop in 1 ms steps, so that each poll is handled when due.
void StepUntilWake(int maxMs) {
  for (int i = 0; i < maxMs && gWakeTicks.empty(); ++i) {
    OsSleep(1);
    evplatform::DrainEvents();
  }
}

TEST(SocketPolling, SteadyAmountWakesTheOwnerOnTheFourthPoll) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::SEND_AND_CLOSE, std::string(1000, 'p'));
  RunSocketSvc([&] {
    HSocket h = Loaded(peer.Port(), 1000);
    gCallbackCalls.clear();
    SocketPollingCBInfo on = Polling(TRUE);
    KnTick start = KnGetTicks();
    ASSERT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_TIMER_POLLING, &on, sizeof on));
    const SocketInfo& s = pSocketSvc->sockInfo[h];
    EXPECT_TRUE(s.bUsingPolling);
    EXPECT_NE(s.hPollingTimer, INVALID_HOBJ);
    EXPECT_EQ(s.appEventSet, SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE);
    // Switching it on again is refused.
    EXPECT_FALSE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_TIMER_POLLING, &on, sizeof on));
    StepUntilWake(100);
    ASSERT_EQ(gWakeTicks.size(), 1u);
    KnTick elapsed = gWakeTicks[0] - start;
    EXPECT_GE(elapsed, 19u);  // four polls of 5 ms, not three
    EXPECT_LE(elapsed, 22u);
    // Meanwhile the owner had no read event, only the port's mask without READ.
    EXPECT_EQ(sockSetInfoEx[h].eventMask & SOCKET_EVENT_READ, 0);
    for (const ProtoSocketEvent& e : gCallbackCalls) EXPECT_NE(e.event, SOCKET_EVENT_READ);
    char buf[2000];
    EXPECT_EQ(SocketRecv(h, buf, sizeof buf, 0), 1000);
    // Events selected while the socket polls leave the reads to the timer.
    ASSERT_TRUE(
        SocketAsyncSelect(h, RecordSocketCallback, 1, SOCKET_EVENT_READ | SOCKET_EVENT_CONNECT));
    Settle(20);
    EXPECT_EQ(sockSetInfoEx[h].eventMask, SOCKET_EVENT_CONNECT);
    EXPECT_EQ(gWakeTicks.size(), 1u);  // nothing waits any more
    // Switched off: the owner's own mask is back and the timer is gone.
    SocketPollingCBInfo off = Polling(FALSE);
    ASSERT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_TIMER_POLLING, &off, sizeof off));
    EXPECT_FALSE(s.bUsingPolling);
    EXPECT_EQ(s.hPollingTimer, INVALID_HOBJ);
    Settle(20);
    EXPECT_EQ(sockSetInfoEx[h].eventMask, SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE);
    EXPECT_FALSE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_TIMER_POLLING, nullptr, 0));
    SocketClose(h);
  });
}

TEST(SocketPolling, ThirtyTwoKibibytesWakeTheOwnerAtTheFirstPoll) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::SEND_AND_CLOSE, std::string(40000, 'q'));
  RunSocketSvc([&] {
    HSocket h = Loaded(peer.Port(), 40000);
    SocketPollingCBInfo on = Polling(TRUE);
    KnTick start = KnGetTicks();
    ASSERT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_TIMER_POLLING, &on, sizeof on));
    StepUntilWake(100);
    ASSERT_EQ(gWakeTicks.size(), 1u);
    EXPECT_LE(gWakeTicks[0] - start, 7u);
    // Closing a polling socket takes its timer along.
    SocketClose(h);
    EXPECT_EQ(pSocketSvc->sockInfo[h].hPollingTimer, INVALID_HOBJ);
    Settle(50);
    EXPECT_EQ(gWakeTicks.size(), 1u);
  });
}

}  // namespace
