// The socket service over the real socket port and the TCP/IP stack
// stand-in: the component and its registrations, the table and its
// claiming, the checks of each operation, connects, data and closes
// reaching the owner's handler or callback, accepts, the bearer's socket
// activity, select, options, sharing and the close of a context's sockets.
#include <cstring>
#include <string>

#include "LoopbackPeer.h"
#include "OemSocket.h"
#include "SocketTestEnv.h"
#include "tcpip/TcpIpControl.h"

using namespace socktest;

namespace {

HSocket Tcp(HProtocol bearer = kBearer) {
  return SocketCreateEx(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_TCP, bearer);
}

UINT32 Err(UINT32 n) { return SocketErrorCode(n); }

TEST(SocketService, CreateRegistersTheTableWithTheClassAndThePort) {
  RunSocketSvc([] {
    ESocket* vt = static_cast<ESocket*>(SysGetInterface(CID_SOCKET));
    ASSERT_NE(vt, nullptr);
    EXPECT_EQ(vt->Dispatch, SocketDispatch);
    EXPECT_EQ(vt->CreateEx, __SocketCreateEx);
    EXPECT_EQ(vt->Accept, SocketAccept);
    EXPECT_EQ(vt->InetAddr, SocketInetAddr);
    EXPECT_NE(vt->SwitchToTunnel, nullptr);
    EXPECT_EQ(pSocketSvc->pVtblESocket, vt);
    EXPECT_EQ(pSocketSvc->refCount, 1u);  // the interface look-up
    EXPECT_EQ(vt->Release(), 0u);
    // The port finds the service's table.
    const OemSocketService* port = _OemSocketRegisteredService();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->pSocket, pSocketSvc);
    EXPECT_EQ(port->pSetOptEx, sockSetInfoEx);
    for (const SocketInfo& s : pSocketSvc->sockInfo) {
      EXPECT_EQ(s.sockState, SOCKET_STATE_NONE);
      EXPECT_EQ(s.sockDesc, -1);
      EXPECT_EQ(s.hPollingTimer, INVALID_HOBJ);
    }
    EXPECT_EQ(pSocketSvc->lastCreatedSocket, -1);
    EXPECT_EQ(pSocketSvc->hDnsSock, SOCKET_NONEXIST);
    EXPECT_FALSE(SocketDispatch(DLL_START, 0, 0, nullptr));
    EXPECT_STREQ(__SocketGetErrorString(Err(SOCKERR_CONN_REFUSED)), "SOCKERR_CONN_REFUSED");
    EXPECT_STREQ(__SocketGetErrorString(Err(29)), "SOCKERR_UNDEFINED");
  });
}

TEST(SocketService, TableOfTwentyFourEntriesWrapsAndTheTwentyFifthFails) {
  RunSocketSvc([] {
    int before = tcpip::OpenSockets();
    for (int i = 0; i < SOCKET_MAX; ++i) ASSERT_EQ(Tcp(), i);
    EXPECT_EQ(Tcp(), SOCKET_NONEXIST);
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_SOCKET_FULL));
    // The refused socket's descriptor was given back to the stack.
    EXPECT_EQ(tcpip::OpenSockets(), before + SOCKET_MAX);
    const SocketInfo& s3 = pSocketSvc->sockInfo[3];
    EXPECT_EQ(s3.protocol, SOCKET_PROTO_TCP);
    EXPECT_EQ(s3.hProtocol, kBearer);
    EXPECT_EQ(s3.hEventHandler, INVALID_HOBJ);
    EXPECT_EQ(s3.refSockDesc, -1);
    EXPECT_EQ(s3.did, DID_ORVEL_BUILT_IN);
    EXPECT_NE(std::string(s3.szCallerName).find("SocketServiceTest.cpp"), std::string::npos);
    // Only entry 0 free and the last one claimed 5: the search wraps to 0.
    for (int i = 0; i < SOCKET_MAX; ++i) {
      if (i != 5) {
        EXPECT_TRUE(SocketClose(i));
      }
    }
    pSocketSvc->lastCreatedSocket = 0;
    for (int i = 1; i < SOCKET_MAX; ++i) {
      if (i != 5) {
        ASSERT_EQ(Tcp(), i);
      }
    }
    pSocketSvc->lastCreatedSocket = 5;
    EXPECT_EQ(Tcp(), 0);
    EXPECT_EQ(pSocketSvc->lastCreatedSocket, 0);
    for (int i = 0; i < SOCKET_MAX; ++i) SocketClose(i);
    EXPECT_EQ(tcpip::OpenSockets(), before);
  });
}

TEST(SocketService, HandleStateAndBearerChecksOfEachOperation) {
  RunSocketSvc([] {
    HSocket freed = Tcp();
    ASSERT_TRUE(SocketClose(freed));
    char buf[4] = {};
    Socket peer = Loopback(80);
    UINT32 arg = 0;
    int v = 0, len = sizeof v;
    Socket name;
    const struct {
      const char* what;
      std::function<bool(HSocket)> call;  // true: the call failed
      UINT32 outside, onFreed;
    } kCases[] = {
        {"bind", [&](HSocket h) { return !SocketBind(h, peer); }, SOCKERR_NOT_SOCKET,
         SOCKERR_INVALID_STATE},
        {"connect", [&](HSocket h) { return !SocketConnect(h, peer); }, SOCKERR_NOT_SOCKET,
         SOCKERR_NOT_CONNECTED},
        {"listen", [&](HSocket h) { return !SocketListen(h, 1); }, SOCKERR_NOT_SOCKET,
         SOCKERR_NOT_CONNECTED},
        {"accept", [&](HSocket h) { return SocketAccept(h, &name) == -1; }, SOCKERR_NOT_SOCKET,
         SOCKERR_INVALID_STATE},
        {"select", [&](HSocket h) { return !SocketAsyncSelect(h, nullptr, 1, 1); },
         SOCKERR_NOT_SOCKET, SOCKERR_INVALID_STATE},
        {"select by name",
         [&](HSocket h) { return !SocketAsyncSelectByEventHandler(h, "x", 1, 1); },
         SOCKERR_NOT_SOCKET, SOCKERR_INVALID_STATE},
        {"send", [&](HSocket h) { return SocketSend(h, buf, 1, 0) == -1; }, SOCKERR_NOT_SOCKET,
         SOCKERR_NOT_CONNECTED},
        {"send to", [&](HSocket h) { return SocketSendTo(h, buf, 1, 0, peer) == -1; },
         SOCKERR_NOT_SOCKET, SOCKERR_NOT_CONNECTED},
        // Receives on a freed entry reach the port with descriptor -1.
        {"receive", [&](HSocket h) { return SocketRecv(h, buf, 1, 0) == -1; }, SOCKERR_NOT_SOCKET,
         SOCKERR_NOT_SOCKET},
        {"receive from", [&](HSocket h) { return SocketRecvFrom(h, buf, 1, 0, &name) == -1; },
         SOCKERR_NOT_SOCKET, SOCKERR_NOT_SOCKET},
        {"ioctl", [&](HSocket h) { return !SocketIoctl(h, SOCKET_FIONREAD, &arg); },
         SOCKERR_NOT_SOCKET, SOCKERR_INVALID_STATE},
        {"set option", [&](HSocket h) { return !SocketSetSockOpt(h, 2, SOCKET_SO_RCVBUF, &v, 4); },
         SOCKERR_NOT_SOCKET, SOCKERR_INVALID_STATE},
        {"get option",
         [&](HSocket h) { return !SocketGetSockOpt(h, 2, SOCKET_SO_RCVBUF, &v, &len); },
         SOCKERR_NOT_SOCKET, SOCKERR_INVALID_STATE},
        {"name", [&](HSocket h) { return !SocketGetSockName(h, &name, &len); }, SOCKERR_NOT_SOCKET,
         SOCKERR_INVALID_STATE},
        {"peer name", [&](HSocket h) { return !SocketGetPeerName(h, &name, &len); },
         SOCKERR_NOT_SOCKET, SOCKERR_INVALID_STATE},
        {"close", [&](HSocket h) { return !SocketClose(h); }, SOCKERR_NOT_SOCKET,
         SOCKERR_INVALID_STATE},
        {"share", [&](HSocket h) { return !SocketShare(h, 3); }, SOCKERR_NOT_SOCKET,
         SOCKERR_INVALID_STATE},
    };
    for (const auto& c : kCases) {
      for (HSocket outside : {-1, 24}) {
        SysSetLastError(0);
        EXPECT_TRUE(c.call(outside)) << c.what << " " << outside;
        EXPECT_EQ(SysGetLastError(), Err(c.outside)) << c.what << " " << outside;
      }
      SysSetLastError(0);
      EXPECT_TRUE(c.call(freed)) << c.what << " freed";
      EXPECT_EQ(SysGetLastError(), Err(c.onFreed)) << c.what << " freed";
    }
  });
}

TEST(SocketService, BearerStateDecidesWhetherDataMayGo) {
  RunSocketSvc([] {
    HSocket h = Tcp();
    HSocket u = SocketCreateEx(0, SOCKET_TYPE_DATAGRAM, SOCKET_PROTO_UDP, kBearer);
    ASSERT_NE(u, SOCKET_NONEXIST);
    ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    const struct {
      ProtoState state;
      UINT32 error;
    } kCases[] = {{PROTO_STATE_SUSPENDED, SOCKERR_UPLINK_BLOCK},
                  {PROTO_STATE_STOPPING, SOCKERR_WOULDBLOCK},
                  {PROTO_STATE_STOPPED, SOCKERR_NOT_CONNECTED},
                  {PROTO_STATE_STARTING, SOCKERR_NOT_CONNECTED}};
    for (const auto& c : kCases) {
      ctx.protoState = c.state;
      EXPECT_EQ(SocketSend(h, "x", 1, 0), -1) << (int)c.state;
      EXPECT_EQ(SysGetLastError(), Err(c.error)) << (int)c.state;
      EXPECT_FALSE(SocketConnect(h, Loopback(80))) << (int)c.state;
      EXPECT_EQ(SysGetLastError(), Err(c.error)) << (int)c.state;
    }
    ctx.protoState = PROTO_STATE_STARTED;
    SysSetLastError(0x1234);
    EXPECT_EQ(SocketSend(h, "x", 0, 0), 0);  // nothing to send: the port is not asked
    EXPECT_EQ(SysGetLastError(), 0x1234u);
    Socket nowhere = Loopback(9);
    nowhere.address.ipv4 = 0;
    EXPECT_EQ(SocketSendTo(u, "x", 1, 0, nowhere), -1);
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_DESTADDR_REQU));
    // The loopback interface is never checked: the entry's bearer decides.
    pSocketSvc->sockInfo[h].hProtocol = SOCKET_LOOPBACK_INTERFACE_HANDLE;
    ctx.protoState = PROTO_STATE_STOPPED;
    EXPECT_EQ(SocketSend(h, "x", 0, 0), 0);
    pSocketSvc->sockInfo[h].hProtocol = kBearer;
    ctx.protoState = PROTO_STATE_STARTED;
    SocketClose(h);
    SocketClose(u);
  });
}

TEST(SocketService, EventsReachTheCallbackUnderTheOwnersModuleAndCloseIsPostedBack) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocketSvc([&] {
    HSocket h = Tcp();
    ASSERT_TRUE(SocketAsyncSelect(
        h, RecordSocketCallback, 0x777,
        SOCKET_EVENT_CONNECT | SOCKET_EVENT_WRITE | SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE));
    EXPECT_EQ(pSocketSvc->sockInfo[h].hEventHandler, INVALID_HOBJ);
    EXPECT_FALSE(SocketConnect(h, Loopback(peer.Port())));
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_WOULDBLOCK));  // under way
    ASSERT_TRUE(WaitFor(gCallbackCalls, 2));
    EXPECT_EQ(Kinds(gCallbackCalls),
              (std::vector<INT32>{SOCKET_EVENT_CONNECT, SOCKET_EVENT_WRITE}));
    EXPECT_EQ(gCallbackCalls[0].type, 0x777);
    EXPECT_EQ(gCallbackCalls[0].hSocket, h);
    EXPECT_EQ(gCallbackCalls[0].param, (UINT32)DID_ORVEL_BUILT_IN);
    EXPECT_EQ(SocketSend(h, "hello", 5, 0), 5);
    ASSERT_TRUE(WaitFor(gCallbackCalls, 3));
    EXPECT_EQ(gCallbackCalls[2].event, SOCKET_EVENT_READ);
    char buf[16] = {};
    EXPECT_EQ(SocketRecv(h, buf, sizeof buf, 0), 5);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(SocketRecv(h, buf, sizeof buf, 0), -1);
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_WOULDBLOCK));
    Socket name, other;
    EXPECT_TRUE(SocketGetPeerName(h, &name, nullptr));
    EXPECT_EQ(name.address.ipv4, 0x7F000001u);
    EXPECT_EQ(name.port, peer.Port());
    EXPECT_TRUE(SocketGetSockName(h, &other, nullptr));
    EXPECT_NE(other.port, 0);

    // The same socket handed to a handler by name: its events are posted.
    ASSERT_TRUE(SocketAsyncSelectByEventHandler(h, "SockOwner", kOwnerMessage,
                                                SOCKET_EVENT_READ | SOCKET_EVENT_CLOSE));
    EXPECT_EQ(pSocketSvc->sockInfo[h].hEventHandler, gOwner);
    EXPECT_EQ(pSocketSvc->sockInfo[h].eventInd, nullptr);
    EXPECT_EQ(SocketSend(h, "bye!", 4, 0), 4);  // the peer echoes and closes
    ASSERT_TRUE(WaitFor(gOwnerEvents, 1));
    EXPECT_EQ(gOwnerEvents[0].type, kOwnerMessage);
    EXPECT_EQ(gOwnerEvents[0].event, SOCKET_EVENT_READ);
    EXPECT_EQ(SocketRecv(h, buf, sizeof buf, 0), 4);
    ASSERT_TRUE(WaitFor(gOwnerEvents, 2));
    EXPECT_EQ(gOwnerEvents[1].event, SOCKET_EVENT_CLOSE);
    EXPECT_EQ(gOwnerEvents[1].errorCode, (INT32)Err(SOCKERR_CONN_RESET));

    // Closing posts a close of its own for the handle; the entry is free.
    gOwnerEvents.clear();
    EXPECT_TRUE(SocketClose(h));
    EXPECT_EQ(pSocketSvc->sockInfo[h].sockState, SOCKET_STATE_NONE);
    ASSERT_TRUE(WaitFor(gOwnerEvents, 1));
    EXPECT_EQ(gOwnerEvents[0].event, SOCKET_EVENT_CLOSE);
    EXPECT_EQ(gOwnerEvents[0].hSocket, h);
    EXPECT_EQ(gOwnerEvents[0].errorCode, 0);
    EXPECT_EQ(peer.Received(), "hellobye!");
  });
}

// Modules of the test image: 0x51 is not loaded, 0x52 has data of its own.
BOOL TwoForeignModules(DID did, ULONG* pSb) {
  if (did == 0x51) return FALSE;
  *pSb = did == 0x52 ? 0x1000 : 0;
  return TRUE;
}

TEST(SocketService, CallbackOfAModuleWithoutImageStaticBaseIsSkipped) {
  sockpeer::LoopbackPeer peerA(sockpeer::LoopbackPeer::ECHO);
  sockpeer::LoopbackPeer peerB(sockpeer::LoopbackPeer::ECHO);
  RunSocketSvc([&] {
    _SysSetDllSbResolver(TwoForeignModules);
    HSocket a = Tcp(), b = Tcp();
    ASSERT_TRUE(SocketAsyncSelect(a, RecordSocketCallback, 1, SOCKET_EVENT_CONNECT));
    ASSERT_TRUE(SocketAsyncSelect(b, RecordSocketCallback, 1, SOCKET_EVENT_CONNECT));
    pSocketSvc->sockInfo[a].did = 0x51;
    pSocketSvc->sockInfo[b].did = 0x52;
    SocketConnect(a, Loopback(peerA.Port()));
    SocketConnect(b, Loopback(peerB.Port()));
    Settle(300);
    EXPECT_EQ(sockSetInfoEx[a].isConnected, 1);  // the connects happened
    EXPECT_EQ(sockSetInfoEx[b].isConnected, 1);
    EXPECT_TRUE(gCallbackCalls.empty());
    EXPECT_EQ(OsGetCurrentDLL(), DID_ORVEL_BUILT_IN);  // pushed and popped again
    SocketClose(a);
    SocketClose(b);
  });
}

TEST(SocketService, RefusedConnectEndsWithCloseAndTheAcceptedSocketInheritsTheBearer) {
  UINT16 closed = sockpeer::ClosedPort();
  RunSocketSvc([&] {
    HSocket h = Tcp();
    SocketAsyncSelect(h, nullptr, kOwnerMessage, SOCKET_EVENT_CONNECT | SOCKET_EVENT_CLOSE);
    EXPECT_EQ(pSocketSvc->sockInfo[h].hEventHandler, gOwner);  // the current handler
    SocketConnect(h, Loopback(closed));
    ASSERT_TRUE(WaitFor(gOwnerEvents, 1));
    EXPECT_EQ(gOwnerEvents[0].event, SOCKET_EVENT_CLOSE);
    EXPECT_EQ(gOwnerEvents[0].errorCode, (INT32)Err(SOCKERR_CONN_REFUSED));
    SocketClose(h);
    Settle(20);  // the close posted for its own handle

    HSocket listener = Tcp();
    Socket any = Loopback(0);
    any.address.ipv4 = 0;
    ASSERT_TRUE(SocketBind(listener, any));
    ASSERT_TRUE(SocketListen(listener, 2));
    Socket local;
    ASSERT_TRUE(SocketGetSockName(listener, &local, nullptr));
    gOwnerEvents.clear();
    ASSERT_TRUE(SocketAsyncSelect(listener, nullptr, kOwnerMessage, SOCKET_EVENT_ACCEPT));
    sockpeer::Dialer dialer(local.port, "ping");
    ASSERT_TRUE(WaitFor(gOwnerEvents, 1));
    EXPECT_EQ(gOwnerEvents[0].event, SOCKET_EVENT_ACCEPT);
    Socket from;
    HSocket n = SocketAccept(listener, &from);
    ASSERT_NE(n, SOCKET_NONEXIST);
    EXPECT_EQ(from.address.ipv4, 0x7F000001u);
    EXPECT_NE(from.port, 0);
    const SocketInfo& s = pSocketSvc->sockInfo[n];
    EXPECT_EQ(s.hProtocol, kBearer);
    EXPECT_EQ(s.protocol, SOCKET_PROTO_TCP);
    EXPECT_EQ(s.hEventHandler, INVALID_HOBJ);  // until its owner selects events
    char buf[8] = {};
    int got = -1;
    for (int i = 0; i < 100 && got <= 0; ++i) {
      Settle(10);
      got = SocketRecv(n, buf, sizeof buf, 0);
    }
    EXPECT_EQ(got, 4);
    EXPECT_EQ(SocketSend(n, "pong", 4, 0), 4);
    EXPECT_TRUE(SocketClose(n));
    EXPECT_EQ(dialer.Received(), "pong");
    // The accepted socket counts for its data context.
    EXPECT_TRUE(SocketClose(listener));
  });
}

TEST(SocketService, BearerIsToldOfSocketActivityAndOfItsLastSocketClosed) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocketSvc([&] {
    ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    ctx.netInfo.bInactiveSocket = TRUE;  // the account releases idle bearers
    ctx.netInfo.inactiveSocketTime = 30;
    HSocket a = Tcp();
    HSocket b = Tcp();
    ctx.bInactiveSocket = TRUE;
    SocketConnect(a, Loopback(peer.Port()));
    EXPECT_FALSE(ctx.bInactiveSocket);  // a socket is in use
    EXPECT_TRUE(SocketClose(a));
    EXPECT_FALSE(ctx.bInactiveSocket);  // b is still there
    EXPECT_TRUE(SocketClose(b));
    EXPECT_TRUE(ctx.bInactiveSocket);
    EXPECT_EQ(ctx.inactiveSocketLastTime, 30u);
  });
}

TEST(SocketService, SelectTranslatesHandlesAndRefusesSetsWithoutSockets) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocketSvc([&] {
    HSocket h = Tcp();
    HSocket idle = Tcp();
    SocketAsyncSelect(h, RecordSocketCallback, 1, SOCKET_EVENT_CONNECT);
    SocketConnect(h, Loopback(peer.Port()));
    ASSERT_TRUE(WaitFor(gCallbackCalls, 1));
    SocketTimeval tv{0, 500};
    SocketFdSet w{};
    w.socketCount = 3;
    w.hSocket[0] = idle;
    w.hSocket[1] = -1;
    w.hSocket[2] = h;
    EXPECT_EQ(SocketSelect(0, nullptr, &w, nullptr, &tv), 1);
    ASSERT_EQ(w.socketCount, 1u);
    EXPECT_EQ(w.hSocket[0], h);  // the handle, not the port's descriptor
    SocketFdSet unused{};
    unused.socketCount = 100;  // cut to 64 in the caller's set
    for (HSocket& x : unused.hSocket) x = 20;
    EXPECT_EQ(SocketSelect(0, &unused, nullptr, nullptr, &tv), -1);
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_NOT_SOCKET));
    EXPECT_EQ(unused.socketCount, (UINT32)SOCKET_FD_SETSIZE);
    EXPECT_EQ(SocketSelect(0, nullptr, nullptr, nullptr, &tv), -1);
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_INVALID_PARAM));
    SocketClose(h);
    SocketClose(idle);
  });
}

// The helpers of a descriptor set: appended in order up to 64 handles,
// the first occurrence taken out with the later ones moved down, and
// membership only among the counted entries.
TEST(SocketService, DescriptorSetHelpersKeepTheHandlesInOrder) {
  SocketFdSet set;
  std::memset(&set, 0x5A, sizeof set);
  SOCKET_FD_ZERO(&set);
  EXPECT_EQ(set.socketCount, 0u);
  EXPECT_EQ(set.hSocket[SOCKET_FD_SETSIZE - 1], 0);
  EXPECT_FALSE(SOCKET_FD_ISSET(0, &set));  // a zero entry past the count is no member
  for (HSocket h : {3, 7, 3, 9}) SOCKET_FD_SET(h, &set);
  ASSERT_EQ(set.socketCount, 4u);
  SOCKET_FD_CLR(3, &set);  // the first 3 goes, the later handles move down
  ASSERT_EQ(set.socketCount, 3u);
  EXPECT_EQ(set.hSocket[0], 7);
  EXPECT_EQ(set.hSocket[1], 3);
  EXPECT_EQ(set.hSocket[2], 9);
  EXPECT_TRUE(SOCKET_FD_ISSET(3, &set));
  SOCKET_FD_CLR(3, &set);
  SOCKET_FD_CLR(5, &set);  // not in the set: nothing changes
  ASSERT_EQ(set.socketCount, 2u);
  EXPECT_FALSE(SOCKET_FD_ISSET(3, &set));
  EXPECT_TRUE(SOCKET_FD_ISSET(9, &set));
  EXPECT_FALSE(SOCKET_FD_ISSET(9, nullptr));
  SOCKET_FD_ZERO(&set);
  for (int i = 0; i < SOCKET_FD_SETSIZE + 1; ++i) SOCKET_FD_SET(i % SOCKET_MAX, &set);
  EXPECT_EQ(set.socketCount, (UINT32)SOCKET_FD_SETSIZE);  // the 65th is dropped
  EXPECT_EQ(set.hSocket[SOCKET_FD_SETSIZE - 1], (SOCKET_FD_SETSIZE - 1) % SOCKET_MAX);
}

TEST(SocketService, BearerOptionIsTheServicesAndTheOthersThePorts) {
  RunSocketSvc([] {
    HSocket h = Tcp();
    HProtocol other = SecondBearer();
    int len = 4;
    HProtocol got = -1;
    EXPECT_TRUE(SocketGetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &got, &len));
    EXPECT_EQ(got, kBearer);
    EXPECT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &other, 4));
    EXPECT_EQ(pSocketSvc->sockInfo[h].hProtocol, other);
    const struct {
      const char* what;
      std::function<BOOL()> call;
    } kRefusals[] = {
        {"set without value",
         [&] { return SocketSetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, nullptr, 4); }},
        {"set of 2 bytes",
         [&] { return SocketSetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &other, 2); }},
        {"get into 3 bytes",
         [&] {
           int three = 3;
           return SocketGetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &got, &three);
         }},
        {"time-to-live",
         [&] {
           int ttl = 5;
           return SocketSetSockOpt(h, SOCKET_IPPROTO_IP, SOCKET_IP_TTL, &ttl, 4);
         }},
    };
    for (const auto& c : kRefusals) {
      SysSetLastError(0);
      EXPECT_FALSE(c.call()) << c.what;
      EXPECT_EQ(SysGetLastError(), Err(SOCKERR_INVALID_PARAM)) << c.what;
    }
    EXPECT_EQ(pSocketSvc->sockInfo[h].hProtocol, other);
    // Other options are the stack's.
    int size = 32768;
    EXPECT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_RCVBUF, &size, 4));
    int type = 0;
    len = sizeof type;
    EXPECT_TRUE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_TYPE, &type, &len));
    EXPECT_EQ(type, 1);
    UINT32 waiting = 99;
    EXPECT_TRUE(SocketIoctl(h, SOCKET_FIONREAD, &waiting));
    EXPECT_EQ(waiting, 0u);
    EXPECT_FALSE(SocketIoctl(h, SOCKET_FIONWRITE, &waiting));
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_INVALID_PARAM));
    SocketClose(h);
  });
}

TEST(SocketService, SharingAndClosingTheSocketsOfAContext) {
  RunSocketSvc([] {
    HProtocol second = SecondBearer();
    HSocket a = Tcp(), b = Tcp(), c = Tcp(second);
    SysSetLastError(0);
    EXPECT_TRUE(SocketShare(a, OsGetCurrentTask()));  // nothing to share
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_INVALID_PARAM));
    SysSetLastError(0);
    EXPECT_FALSE(SocketShare(a, INVALID_HOBJ));
    EXPECT_EQ(SysGetLastError(), Err(SOCKERR_INVALID_PARAM));
    EXPECT_FALSE(SocketShare(a, OsGetCurrentTask() + 1));
    EXPECT_TRUE(SocketCloseAllbyContextID(kContextID));
    EXPECT_EQ(pSocketSvc->sockInfo[a].sockState, SOCKET_STATE_NONE);
    EXPECT_EQ(pSocketSvc->sockInfo[b].sockState, SOCKET_STATE_NONE);
    EXPECT_EQ(pSocketSvc->sockInfo[c].sockState, SOCKET_STATE_USED);
    EXPECT_TRUE(SocketCloseAllbyContextID(7));  // no socket there
    EXPECT_TRUE(SocketCloseAllbyContextID(2));
    EXPECT_EQ(pSocketSvc->sockInfo[c].sockState, SOCKET_STATE_NONE);
  });
}

TEST(SocketService, DottedTextsAndByteOrder) {
  const struct {
    const char* text;
    UINT32 addr;
    const char* left;  // the text after the call
  } kCases[] = {
      {"192.168.0.1", 0xC0A80001, "192.168.0.1"},
      {"192.168.0.1 trailing", 0xC0A80001, "192.168.0.1"},
      {"10.0.0.2\tx", 0x0A000002, "10.0.0.2"},
      {"10.1", 0x0A000001, "10.1"},
      {"1.2.3", 0x01020003, "1.2.3"},
      {"7", 7, "7"},
      {"1.2.3.256", 0xFFFFFFFF, "1.2.3.256"},
      {"1.2.a.4", 0xFFFFFFFF, "1.2.a.4"},
      {"300.1.1.1", 0xFFFFFFFF, "300.1.1.1"},
      {"00010.1", 0xFFFFFFFF, "00010.1"},
      {"0010.1", 0x0A000001, "0010.1"},
      {"255.255.255.255", 0xFFFFFFFF, "255.255.255.255"},
      {"", 0xFFFFFFFF, ""},
      {"host.example", 0xFFFFFFFF, "host.example"},
  };
  for (const auto& c : kCases) {
    char buf[40];
    std::strcpy(buf, c.text);
    EXPECT_EQ(SocketInetAddr(buf), c.addr) << c.text;
    EXPECT_STREQ(buf, c.left) << c.text;
  }
  char text[16];
  SocketInetNtoa(0xC0A80001, text);
  EXPECT_STREQ(text, "192.168.0.1");
  SocketInetNtoa(0xFFFFFFFF, text);
  EXPECT_STREQ(text, "255.255.255.255");
  EXPECT_EQ(SocketHtons(0x1234), 0x3412);
  EXPECT_EQ(SocketNtohl(0x12345678), 0x78563412u);
}

}  // namespace
