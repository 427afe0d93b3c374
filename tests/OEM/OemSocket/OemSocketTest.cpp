// The socket port over the TCP/IP stack stand-in with peers on the host's
// loopback network. A socket table of the test stands in for the socket
// service; the protocol manager runs for real, so every event takes its
// two hops (stack signal -> OEM message task or "ProtoMgr" -> the port ->
// the owner's handler).
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "LoopbackPeer.h"
#include "MemMgr.h"
#include "NetTestEnv.h"
#include "NvMgr.h"
#include "OemSocket.h"
#include "ProtoInternal.h"
#include "tcpip/TcpIpApi.h"
#include "tcpip/TcpIpControl.h"

namespace {

TSocket gTable;
SockSetOptExInfo gEx[SOCKET_MAX];
std::vector<ProtoSocketEvent> gOwnerEvents;
int gOwnerState;
constexpr UINT16 kOwnerMessage = PROTO_SOCKET_USER;
constexpr HProtocol kBearer = 0;

BOOL SockFind(int desc, int* pIndex) {
  if (desc == -1) return FALSE;
  for (int i = 0; i < SOCKET_MAX; ++i) {
    if (gTable.sockInfo[i].sockDesc != desc) continue;
    *pIndex = i;
    return TRUE;
  }
  return FALSE;
}

BOOL SockRecord(WmState*, WmEvent* pEvent) {
  gOwnerEvents.push_back(*reinterpret_cast<ProtoSocketEvent*>(pEvent));
  return TRUE;
}
WmEventMapEntry gOwnerMap[] = {{kOwnerMessage, kOwnerMessage, SockRecord}, {0, 0, nullptr}};

const OemSocketService kService = {&gTable, gEx, SockFind, nullptr};

HEventHandler gOwner = INVALID_HOBJ;

// Platform, protocol manager with one client on a running packet context
// (id 1), the OEM message task, the test's socket table and the port.

void RunSocket(std::function<void()> body) {
  capture::Install();
  RunInKernel([&] {
    netenv::BootNetPlatform();
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_EQ(netenv::StartProtocolManager("Sock"), kBearer));
      gOwner = __WmCreateEventHandler("SockOwner", reinterpret_cast<WmState*>(&gOwnerState),
                                      gOwnerMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                      DID_ORVEL_BUILT_IN, FALSE, NULL);
      std::memset(&gTable, 0, sizeof gTable);
      for (SocketInfo& s : gTable.sockInfo) s.sockDesc = -1;
      gTable.hDnsSock = -1;
      OemSocketSetService(&kService);
      TASK_ASSERT(ASSERT_TRUE(OemSocketInit()));
      gOwnerEvents.clear();
      evplatform::DrainEvents();
      body();
      OemSocketSetService(nullptr);
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

// A TCP (or UDP) socket of the port in entry `slot`, its events to the
// owner.
int OpenTcp(int slot = 0, bool udp = false) {
  int d = OemSocketCreateEx(0, udp ? SOCKET_TYPE_DATAGRAM : SOCKET_TYPE_STREAM,
                            udp ? SOCKET_PROTO_UDP : SOCKET_PROTO_TCP, kBearer);
  EXPECT_NE(d, -1);
  SocketInfo& s = gTable.sockInfo[slot];
  s.sockState = SOCKET_STATE_USED;
  s.sockDesc = d;
  s.protocol = udp ? SOCKET_PROTO_UDP : SOCKET_PROTO_TCP;
  s.hEventHandler = gOwner;
  s.message = kOwnerMessage;
  s.hProtocol = kBearer;
  return d;
}

using netenv::Loopback;
using netenv::Settle;

// Lets the system run until the owner has `n` events (at most about 5 s of
// time, which passes in real time while a socket waits on its peer).
bool WaitEvents(size_t n) {
  return netenv::WaitUntil([n] { return gOwnerEvents.size() >= n; });
}

std::vector<INT32> Kinds() {
  std::vector<INT32> k;
  for (const ProtoSocketEvent& e : gOwnerEvents) k.push_back(e.event);
  return k;
}

TEST(OemSocket, ConnectSendAndReceiveReachTheOwner) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocket([&] {
    int d = OpenTcp();
    ASSERT_TRUE(OemSocketAsyncSelect(
        d, kOwnerMessage, NULL,
        SOCKET_EVENT_CONNECT | SOCKET_EVENT_WRITE | SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE));
    EXPECT_FALSE(OemSocketConnect(d, Loopback(peer.Port())));
    EXPECT_EQ(SysGetLastError(), 0x10030u);  // under way
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(Kinds(), (std::vector<INT32>{SOCKET_EVENT_CONNECT, SOCKET_EVENT_WRITE}));
    EXPECT_EQ(gOwnerEvents[0].type, kOwnerMessage);
    EXPECT_EQ(gOwnerEvents[0].hSocket, 0);  // the socket's handle, not the descriptor
    EXPECT_EQ(gOwnerEvents[0].errorCode, 0);
    // Connect and write are one-shot; read and close stay selected.
    EXPECT_EQ(gEx[0].eventMask, SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE);
    EXPECT_EQ(gEx[0].isConnected, 1);

    EXPECT_EQ(OemSocketSend(d, "hello", 5, 0), 5);
    ASSERT_TRUE(WaitEvents(3));
    EXPECT_EQ(gOwnerEvents[2].event, SOCKET_EVENT_READ);
    char buf[32] = {};
    EXPECT_EQ(OemSocketRecv(d, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(OemSocketRecv(d, buf, sizeof buf), -1);
    EXPECT_EQ(SysGetLastError(), 0x10030u);  // nothing waits

    EXPECT_EQ(OemSocketSend(d, buf, 0, 0), -1);  // nothing to send counts as would-block
    EXPECT_EQ(SysGetLastError(), 0x10030u);

    EXPECT_EQ(OemSocketSend(d, "bye!", 4, 0), 4);  // the peer echoes and closes
    ASSERT_TRUE(WaitEvents(4));
    EXPECT_EQ(gOwnerEvents[3].event, SOCKET_EVENT_READ);
    // The close waits for the echoed bytes to be read.
    EXPECT_EQ(OemSocketRecv(d, buf, sizeof buf), 4);
    ASSERT_TRUE(WaitEvents(5));
    EXPECT_EQ(gOwnerEvents[4].event, SOCKET_EVENT_CLOSE);
    EXPECT_EQ(peer.Received(), "hellobye!");

    EXPECT_TRUE(OemSocketClose(d));
    EXPECT_EQ(tcpip::OpenSockets(), 0);
    EXPECT_EQ(tcpip::SentBytes(1), 9u);
    EXPECT_EQ(tcpip::ReceivedBytes(1), 9u);
  });
}

// Connects a socket of the port to the peer and sends it "ping"; the time
// then, virtual and real.
struct Pinged {
  int d;
  KnTick ticks;
  std::chrono::steady_clock::time_point wall;
};
Pinged ConnectAndPing(uint16_t port) {
  // The stack's own quiet period: the tests below are about it.
  tcpip::SetQuietPeriod(100);
  int d = OpenTcp();
  EXPECT_TRUE(OemSocketAsyncSelect(d, kOwnerMessage, NULL,
                                   SOCKET_EVENT_CONNECT | SOCKET_EVENT_WRITE | SOCKET_EVENT_READ));
  OemSocketConnect(d, Loopback(port));
  EXPECT_TRUE(WaitEvents(2)) << "not connected";
  Pinged p{d, KnGetTicks(), std::chrono::steady_clock::now()};
  EXPECT_EQ(OemSocketSend(d, "ping", 4, 0), 4);
  return p;
}

int64_t MsSince(const Pinged& p, int64_t* wallMs) {
  *wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  p.wall)
                .count();
  return static_cast<int64_t>(KnGetTicks() - p.ticks) * 1000 / KN_TICKS_PER_SECOND;
}

// A peer that takes five quiet periods of work over its answer, as a busy
// machine makes a peer take its time, holds the virtual clock until it
// answers: its work is no silence, and the system's wait of 5 s of virtual
// time never runs ahead of it.
TEST(OemSocket, APeerAtWorkOnItsAnswerHoldsTheClock) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::WORK_THEN_ECHO, "", 500);
  RunSocket([&] {
    Pinged p = ConnectAndPing(peer.Port());
    ASSERT_TRUE(WaitEvents(3)) << "no answer: the clock ran ahead of the peer at work";
    int64_t wallMs = 0;
    const int64_t virtualMs = MsSince(p, &wallMs);
    EXPECT_EQ(gOwnerEvents[2].event, SOCKET_EVENT_READ);
    // Virtual time passed in real time, never ahead of it, and went on while
    // the peer worked. The system's own turns do not count (on a busy
    // machine they take long in real time), so it may be well short of the
    // peer's 500 ms.
    EXPECT_LE(virtualMs, wallMs + 10) << "virtual " << virtualMs << " ms, real " << wallMs << " ms";
    EXPECT_GE(virtualMs, 100) << "the held clock stood still while the peer worked";
    char buf[8] = {};
    EXPECT_EQ(OemSocketRecv(p.d, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "ping");
    OemSocketClose(p.d);
  });
}

// A peer that reads and says nothing lets virtual time run on once the
// quiet period has passed: 30 s of it take far less than that in real time.
TEST(OemSocket, ASilentPeerLetsTheClockRunOn) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::SILENT);
  RunSocket([&] {
    Pinged p = ConnectAndPing(peer.Port());
    Settle(30000);
    int64_t wallMs = 0;
    const int64_t virtualMs = MsSince(p, &wallMs);
    EXPECT_LT(wallMs, virtualMs / 2) << "the silent peer held the clock: virtual " << virtualMs
                                     << " ms, real " << wallMs << " ms";
    EXPECT_EQ(gOwnerEvents.size(), 2u);  // no answer came
    EXPECT_EQ(peer.Received(), "ping");
    OemSocketClose(p.d);
  });
}

// A datagram a peer has already sent reaches its owner before virtual time
// moves on, although no socket holds the clock (the phone sent nothing, so
// nobody owes it an answer) and the stack's poller thread may not have had
// a CPU yet: the stack hands it in when the system goes idle.
TEST(OemSocket, ADatagramThatIsThereIsReadBeforeTheClockMoves) {
  RunSocket([] {
    int d = OpenTcp(0, true);
    ASSERT_TRUE(OemSocketBind(d, Loopback(0)));
    Socket name{};
    ASSERT_TRUE(OemSocketGetSockName(d, &name));
    ASSERT_TRUE(OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_READ));
    Settle(1000);
    ASSERT_TRUE(sockpeer::SendDatagram(name.port, "hello"));
    const KnTick sent = KnGetTicks();
    Settle(10);
    ASSERT_EQ(Kinds(), (std::vector<INT32>{SOCKET_EVENT_READ}));
    EXPECT_LE(KnGetTicks() - sent, 10u) << "the clock ran on past the datagram";
    char buf[8] = {};
    Socket from{};
    EXPECT_EQ(OemSocketRecvFrom(d, buf, sizeof buf, 0, &from), 5);
    EXPECT_STREQ(buf, "hello");
    OemSocketClose(d);
  });
}

// The stack's readable signals: a TCP socket has one read event out at a
// time (the next one waits until the owner was handed the first), a UDP
// socket gets one per signal.
TEST(OemSocket, ReadEventsOfATcpSocketWaitForTheirHandBack) {
  RunSocket([] {
    const int tcp = OpenTcp(0);
    const int udp = OpenTcp(1, true);
    ASSERT_TRUE(OemSocketAsyncSelect(tcp, kOwnerMessage, NULL, SOCKET_EVENT_READ));
    ASSERT_TRUE(OemSocketAsyncSelect(udp, kOwnerMessage, NULL, SOCKET_EVENT_READ));
    Settle(10);
    auto count = [](HSocket slot) {
      size_t n = 0;
      for (const ProtoSocketEvent& e : gOwnerEvents)
        if (e.hSocket == slot && e.event == SOCKET_EVENT_READ) ++n;
      return n;
    };
    for (int i = 0; i < 2; ++i) {
      _OemZOZESocketCallback(tcp, SOCK_SIG_READABLE, 0);
      _OemZOZESocketCallback(udp, SOCK_SIG_READABLE, 0);
    }
    EXPECT_EQ(gEx[0].readEventSentCnt, 1);
    ASSERT_TRUE(WaitEvents(3));
    Settle(10);
    EXPECT_EQ(count(0), 1u);
    EXPECT_EQ(count(1), 2u);
    EXPECT_EQ(gEx[0].readEventSentCnt, 0);  // handed back to the owner
    _OemZOZESocketCallback(tcp, SOCK_SIG_READABLE, 0);
    ASSERT_TRUE(WaitEvents(4));
    EXPECT_EQ(count(0), 2u);
    OemSocketClose(tcp);
    OemSocketClose(udp);
  });
}

// The stack's receive calls refuse a negative length or a missing buffer
// with T_EINVAL and leave what waits to be read.
TEST(OemSocket, ReceivesRefuseANegativeLength) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocket([&] {
    int d = OpenTcp();
    ASSERT_TRUE(OemSocketAsyncSelect(
        d, kOwnerMessage, NULL, SOCKET_EVENT_CONNECT | SOCKET_EVENT_WRITE | SOCKET_EVENT_READ));
    OemSocketConnect(d, Loopback(peer.Port()));
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(OemSocketSend(d, "hello", 5, 0), 5);
    ASSERT_TRUE(WaitEvents(3));
    char buf[8] = {};
    sockaddr_in from{};
    int fromLen = sizeof from;
    for (int len : {-1, -5, -0x7FFFFFFF - 1}) {
      EXPECT_EQ(t_recv(d, buf, len, 0), -1) << len;
      EXPECT_EQ(t_errno(d), T_EINVAL) << len;
      EXPECT_EQ(t_recvfrom(d, buf, len, 0, reinterpret_cast<sockaddr*>(&from), &fromLen), -1)
          << len;
      EXPECT_EQ(t_errno(d), T_EINVAL) << len;
    }
    EXPECT_EQ(t_recv(d, nullptr, 4, 0), -1);
    EXPECT_EQ(t_errno(d), T_EINVAL);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(OemSocketRecv(d, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");
    EXPECT_TRUE(OemSocketClose(d));
  });
}

TEST(OemSocket, CloseWaitsUntilTheLastByteIsRead) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::SEND_AND_CLOSE, std::string(100, 'x'));
  RunSocket([&] {
    // Read events may repeat while bytes wait (the stack reports its input
    // again with the peer's end); the close may not come before the bytes.
    auto onlyReads = [] {
      for (INT32 k : Kinds())
        if (k != SOCKET_EVENT_READ) return false;
      return !gOwnerEvents.empty();
    };
    int d = OpenTcp();
    OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE);
    OemSocketConnect(d, Loopback(peer.Port()));
    ASSERT_TRUE(WaitEvents(1));
    // The peer's close arrives meanwhile (in real time, which passes while
    // the socket waits on its peer).
    for (int i = 0; i < 300 && gEx[0].closePending == 0; ++i) Settle(10);
    EXPECT_TRUE(onlyReads());
    EXPECT_NE(gEx[0].closePending, 0);
    char buf[60];
    EXPECT_EQ(OemSocketRecv(d, buf, 60), 60);
    size_t before = gOwnerEvents.size();
    Settle(50);
    // Data is still waiting: a read event again, no close yet.
    EXPECT_GT(gOwnerEvents.size(), before);
    EXPECT_TRUE(onlyReads());
    EXPECT_EQ(OemSocketRecv(d, buf, 60), 40);
    ASSERT_TRUE(WaitEvents(gOwnerEvents.size() + 1));
    EXPECT_EQ(gOwnerEvents.back().event, SOCKET_EVENT_CLOSE);
    EXPECT_EQ(gOwnerEvents.back().errorCode, 0x180030);  // the peer ended the connection
    OemSocketClose(d);
  });
}

TEST(OemSocket, DataThatArrivedBeforeReadWasSelectedIsReportedWhenItIs) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::SEND_AND_CLOSE, "early");
  RunSocket([&] {
    int d = OpenTcp();
    OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_CONNECT);
    OemSocketConnect(d, Loopback(peer.Port()));
    ASSERT_TRUE(WaitEvents(1));
    UINT32 waiting = 0;
    for (int i = 0; i < 300 && waiting < 5; ++i) {
      Settle(10);
      OemSocketIoctl(d, SOCKET_FIONREAD, &waiting);
    }
    ASSERT_EQ(waiting, 5u);
    ASSERT_EQ(Kinds(), (std::vector<INT32>{SOCKET_EVENT_CONNECT}));  // nobody asked for READ
    OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_READ);
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(gOwnerEvents[1].event, SOCKET_EVENT_READ);
    OemSocketClose(d);
  });
}

// Write is one-shot: selecting it on a connected socket with room to send
// gives one write event at once, and the next needs a new select.
TEST(OemSocket, SelectingWriteWithRoomToSendSignalsOnce) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocket([&] {
    int d = OpenTcp();
    OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_CONNECT);
    OemSocketConnect(d, Loopback(peer.Port()));
    ASSERT_TRUE(WaitEvents(1));
    ASSERT_EQ(gEx[0].bufReady, 1);
    for (size_t n = 2; n <= 3; ++n) {
      OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_WRITE | SOCKET_EVENT_READ);
      ASSERT_TRUE(WaitEvents(n));
      EXPECT_EQ(gOwnerEvents[n - 1].event, SOCKET_EVENT_WRITE);
      EXPECT_EQ(gEx[0].eventMask, SOCKET_EVENT_READ);
      Settle(50);
      EXPECT_EQ(gOwnerEvents.size(), n);  // no second one without a new select
    }
    OemSocketClose(d);
  });
}

// The extended look-up refuses the stacks it does not serve before a slot
// is taken.
TEST(OemSocket, ExtendedLookUpRefusesOtherStacks) {
  RunSocket([] {
    tcpip::AddHost("peer.test", 0x7F000001);
    gTable.hDnsSock = 3;
    gTable.sockInfo[3].hEventHandler = gOwner;
    const struct {
      SocketStackType stack;
      int result;
    } kCases[] = {{SOCKET_STACK_WINSOCK, 0},
                  {SOCKET_STACK_SDP, 0},
                  {SOCKET_STACK_SISO, 0},
                  {SOCKET_STACK_MIN, 1}};
    for (const auto& c : kCases) {
      gTable.stackType = c.stack;
      SysSetLastError(0);
      EXPECT_EQ(OemSocketGetHostByNameEx("peer.test", nullptr, kBearer), c.result) << c.stack;
      EXPECT_EQ(SysGetLastError(), c.result == 0 ? 0x40030u : 0u) << c.stack;
      EXPECT_EQ(_OemSocketDnsEntity(0)->usedFlag, c.result == 1) << c.stack;
    }
    Settle(50);
    for (int i = 0; i < DNS_MAX_REQ; ++i) __OemSocketDnsResetEntity(i);
  });
}

TEST(OemSocket, RefusedConnectReachesTheOwnerAsClose) {
  UINT16 port = sockpeer::ClosedPort();
  RunSocket([&] {
    int d = OpenTcp();
    OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_CONNECT | SOCKET_EVENT_CLOSE);
    EXPECT_FALSE(OemSocketConnect(d, Loopback(port)));
    ASSERT_TRUE(WaitEvents(1));
    EXPECT_EQ(gOwnerEvents[0].event, SOCKET_EVENT_CLOSE);
    EXPECT_EQ(gOwnerEvents[0].errorCode, 0x190030);  // refused
    OemSocketClose(d);
  });
}

TEST(OemSocket, OutsideAddressesAreNeverReached) {
  RunSocket([] {
    int d = OpenTcp();
    Socket outside = Loopback(80);
    outside.address.ipv4 = 0x0A000001;  // 10.0.0.1
    EXPECT_FALSE(OemSocketConnect(d, outside));
    EXPECT_EQ(SysGetLastError(), 0xC0030u);  // host unreachable
    OemSocketClose(d);
  });
}

TEST(OemSocket, RefusalsSetTheirCodes) {
  RunSocket([] {
    char buf[4];
    UINT32 arg = 0;
    const struct {
      const char* what;
      std::function<bool()> call;
      UINT32 code;
    } kCases[] = {
        {"send on unknown", [&] { return OemSocketSend(999, buf, 1, 0) == -1; }, 0x80030},
        {"recv on unknown", [&] { return OemSocketRecv(999, buf, 1) == -1; }, 0x80030},
        {"close unknown", [&] { return !OemSocketClose(999); }, 0x80030},
        {"connect unknown", [&] { return !OemSocketConnect(999, Loopback(1)); }, 0x80030},
        {"ioctl unknown", [&] { return !OemSocketIoctl(999, SOCKET_FIONREAD, &arg); }, 0x40030},
        {"no bearer", [&] { return OemSocketCreateEx(0, 0, 6, 5) == -1; }, 0xA0030},
    };
    for (const auto& c : kCases) {
      SysSetLastError(0);
      EXPECT_TRUE(c.call()) << c.what;
      EXPECT_EQ(SysGetLastError(), c.code) << c.what;
    }
    int d = OpenTcp();
    const struct {
      int cmd;
      UINT32* pArg;
      UINT32 code;
    } kIoctl[] = {{SOCKET_FIONREAD, nullptr, 0xB0030},
                  {SOCKET_SIOCATMARK, &arg, 0x70030},
                  {SOCKET_FIONWRITE, &arg, 0xB0030}};
    for (const auto& c : kIoctl) {
      EXPECT_FALSE(OemSocketIoctl(d, c.cmd, c.pArg));
      EXPECT_EQ(SysGetLastError(), c.code) << c.cmd;
    }
    EXPECT_EQ(OemSocketSend(d, buf, 1, 0), -1);
    EXPECT_EQ(SysGetLastError(), 0xA0030u);  // not connected
    int v = 1;
    const struct {
      int name;
      bool ok;
    } kSet[] = {{SOCKET_IP_TTL, false},      {SOCKET_SO_DONTLINGER, false},
                {SOCKET_SO_TYPE, false},     {SOCKET_SO_SSLVERSION, false},
                {SOCKET_SO_KEEPALIVE, true}, {SOCKET_SO_PROTOBEARER, true}};
    for (const auto& c : kSet)
      EXPECT_EQ(OemSocketSetSockOpt(d, SOCKET_SOL_SOCKET, c.name, &v, sizeof v) == TRUE, c.ok)
          << c.name;
    int type = 0, len = sizeof type;
    EXPECT_TRUE(OemSocketGetSockOpt(d, SOCKET_SOL_SOCKET, SOCKET_SO_TYPE, &type, &len));
    EXPECT_EQ(type, 1);  // the stack's stream type
    EXPECT_FALSE(OemSocketSelect(0, nullptr, nullptr, nullptr, nullptr) != -1);
    OemSocketClose(d);
  });
}

TEST(OemSocket, SelectConvertsTimeoutAndSets) {
  RunSocket([] {
    int d = OpenTcp();
    const struct {
      int sec, usec;
      UINT32 ms;
    } kCases[] = {{0, 500, 1}, {2, 2500, 2002}, {1, 0, 1000}, {0, 0, 0}, {0, 1000, 1}};
    for (const auto& c : kCases) {
      SocketFdSet w{};
      w.socketCount = 1;
      w.hSocket[0] = d;
      SocketTimeval tv{c.sec, c.usec};
      // An unconnected stream socket is never ready: the select runs to its
      // time-out, so only the short ones are waited for.
      if (c.ms <= 1) {
        EXPECT_EQ(OemSocketSelect(0, nullptr, &w, nullptr, &tv), 0);
        EXPECT_EQ(w.socketCount, 0u);
      } else {
        SocketFdSet r{};
        r.socketCount = 1;
        r.hSocket[0] = -1;  // skipped
        OemSocketSelect(0, &r, nullptr, nullptr, &tv);
      }
      EXPECT_EQ(tcpip::LastSelectTimeoutMs(), c.ms) << c.sec << "s " << c.usec << "us";
    }
    OemSocketClose(d);
  });
}

// The stack's set holds 12 descriptors: of a longer set only the first 12
// entries are looked at (entries of -1 among them are skipped).
TEST(OemSocket, SelectLooksAtTheFirstTwelveEntriesOnly) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocket([&] {
    const int d = OpenTcp();
    ASSERT_TRUE(OemSocketAsyncSelect(d, kOwnerMessage, NULL, SOCKET_EVENT_CONNECT));
    OemSocketConnect(d, Loopback(peer.Port()));
    ASSERT_TRUE(WaitEvents(1));
    const struct {
      int at;  // index of the connected socket in a set of 20
      int ready;
    } kCases[] = {{0, 1}, {11, 1}, {12, 0}, {19, 0}};
    for (const auto& c : kCases) {
      SocketFdSet w{};
      w.socketCount = 20;
      for (int i = 0; i < 20; ++i) w.hSocket[i] = -1;
      w.hSocket[c.at] = d;
      SocketTimeval tv{0, 0};
      EXPECT_EQ(OemSocketSelect(0, nullptr, &w, nullptr, &tv), c.ready) << c.at;
      ASSERT_EQ(w.socketCount, static_cast<UINT32>(c.ready)) << c.at;
      if (c.ready == 1) EXPECT_EQ(w.hSocket[0], 0);  // rewritten as the socket's handle
    }
    OemSocketClose(d);
  });
}

TEST(OemSocket, LookUpsUseFiveSlotsAndAnswerThroughTheirEvent) {
  RunSocket([] {
    tcpip::AddHost("peer.test", 0x7F000001);
    tcpip::SetResolverDelay(50);
    // The answer goes to the handler of the entry the socket service lends.
    gTable.hDnsSock = 3;
    gTable.sockInfo[3].hEventHandler = gOwner;
    gTable.dnsReqID = 7;
    EXPECT_EQ(OemSocketGetHostByName("peer.test", 5), 0);  // a bearer without context
    EXPECT_FALSE(__OemSocketDnsCheckEmptyEntity());
    EXPECT_EQ(tcpip::LookupsStarted(), 0);
    const char* names[5] = {"peer.test", "nowhere.test", "a.test", "b.test", "c.test"};
    for (const char* n : names) EXPECT_EQ(OemSocketGetHostByName(n, kBearer), 1) << n;
    EXPECT_TRUE(__OemSocketDnsCheckEmptyEntity());
    EXPECT_EQ(OemSocketGetHostByName("d.test", kBearer), 0);  // the sixth
    EXPECT_EQ(tcpip::LastLookupContext(), 1);
    Settle(200);
    // The answers are PROTO_DNS_REQUEST events; the owner's map takes only
    // its own message, so the slots are looked at directly.
    const SocketDNSEntity* found = _OemSocketDnsEntity(0);
    const SocketDNSEntity* missing = _OemSocketDnsEntity(1);
    EXPECT_EQ(found->resultHostInfo.addrCount, 1);
    EXPECT_EQ(found->resultHostInfo.addr[0], 0x7F000001u);
    EXPECT_EQ(found->dnsReqID, 7);
    EXPECT_EQ(missing->resultHostInfo.addrCount, 0);
    EXPECT_EQ(missing->protoEvent.errorCode, SOCKET_DNS_ERROR_NOTFOUND);
    for (int i = 0; i < DNS_MAX_REQ; ++i) __OemSocketDnsResetEntity(i);
    EXPECT_FALSE(__OemSocketDnsCheckEmptyEntity());
  });
}

TEST(OemSocket, StackErrorsMapToSocketCodes) {
  RunSocket([] {
    const UINT32 kCodes[24] = {0,        0x20030,  0x60030,  0x160030, 0x70030, 0x1A0030,
                               0x10030,  0x190030, 0x180030, 0xA0030,  0x50030, 0xB0030,
                               0x170030, 0x100030, 0x150030, 0x180030, 0xB0030, 0x40030,
                               0x20030,  0xC0030,  0x140030, 0x130030, 0x10030, 0x40030};
    for (int e = 0; e < 24; ++e) EXPECT_EQ(__ConvertSocketErrorZAzu2NIMB(e, 0), kCodes[e]) << e;
    EXPECT_EQ(__ConvertSocketErrorZAzu2NIMB(40, 0), 0x40030u);
  });
}

}  // namespace
