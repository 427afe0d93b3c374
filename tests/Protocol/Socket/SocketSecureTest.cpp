// The secure sockets of the socket service: the pair of entries, the SSL
// options, the operations a secure socket refuses, event selection and the
// carrier's registration for the SSL client, the limit of six SSL
// contexts, closing, a handshake that a peer answers with nonsense, and a
// switch to a tunnel that cannot be made.
#include <cstring>

#include "LoopbackPeer.h"
#include "SocketInternal.h"
#include "SocketTestEnv.h"
#include "SslMgr.h"
#include "tcpip/TcpIpControl.h"

using namespace socktest;

namespace {

HSocket Secure() { return SocketCreateEx(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_SSL, kBearer); }

const SocketInfo& Entry(HSocket h) { return pSocketSvc->sockInfo[h]; }

UINT16 Opt16(HSocket h, int name) {
  UINT16 v = 0xEEEE;
  int len = sizeof v;
  EXPECT_TRUE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, name, &v, &len));
  EXPECT_EQ(len, 2);
  return v;
}

TEST(SocketSecure, PairOfEntriesAndItsOptions) {
  RunSocketSvc([] {
    int before = tcpip::OpenSockets();
    HSocket h = Secure();
    ASSERT_NE(h, SOCKET_NONEXIST);
    EXPECT_EQ(tcpip::OpenSockets(), before + 1);  // one descriptor for the pair
    const SocketInfo& s = Entry(h);
    EXPECT_EQ(s.protocol, SOCKET_PROTO_SSL);
    EXPECT_EQ(s.sockDesc, -1);
    ASSERT_GE(s.refSockDesc, 0);
    const SocketInfo& c = Entry(s.refSockDesc);
    EXPECT_EQ(c.protocol, SOCKET_PROTO_TCP);
    EXPECT_NE(c.sockDesc, -1);
    EXPECT_EQ(c.refSockDesc, h);
    EXPECT_EQ(c.hEventHandler, INVALID_HOBJ);
    EXPECT_EQ(pSocketSvc->lastCreatedSocket, h);
    EXPECT_EQ(gNumActiveAppls, 1);  // the carrier's SSL client

    EXPECT_EQ(Opt16(h, SOCKET_SO_SSLVERSION), 0);
    EXPECT_EQ(Opt16(h, SOCKET_SO_SSLCIPHERSUITEID), 0);
    INT32 cert = 0;
    int len = sizeof cert;
    EXPECT_TRUE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTID, &cert, &len));
    EXPECT_EQ(cert, -1);
    UINT16 v = Socket_SSLv3;
    EXPECT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLVERSION, &v, sizeof v));
    v = SOCKET_CS_ID_RSA_DES_192_CBC3_SHA;
    EXPECT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCIPHERSUITEID, &v, sizeof v));
    UINT8 id = 0xFE;  // the first byte, sign-extended
    EXPECT_TRUE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTID, &id, 1));
    EXPECT_EQ(Opt16(h, SOCKET_SO_SSLVERSION), Socket_SSLv3);
    EXPECT_EQ(Opt16(h, SOCKET_SO_SSLCIPHERSUITEID), 10);
    EXPECT_TRUE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTID, &cert, &len));
    EXPECT_EQ(cert, -2);
    // Other options of the level, and the certificate answer's read, are
    // refused without last error.
    SysSetLastError(0);
    int rcv = 4096;
    EXPECT_FALSE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_RCVBUF, &rcv, sizeof rcv));
    EXPECT_FALSE(SocketSetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_RCVBUF, NULL, 0));
    UINT8 answer = 0;
    len = 1;
    EXPECT_FALSE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTVERIFY, &answer, &len));
    EXPECT_FALSE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_RCVBUF, NULL, NULL));
    EXPECT_FALSE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLCERTVERIFY, NULL, NULL));
    EXPECT_EQ(SysGetLastError(), 0u);
    // A known option with no buffer is a bad argument.
    EXPECT_FALSE(SocketGetSockOpt(h, SOCKET_SOL_SOCKET, SOCKET_SO_SSLVERSION, NULL, NULL));
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_INVALID_PARAM));

    // Closing a pair that never connected frees both entries and the client.
    HSocket carrier = s.refSockDesc;
    EXPECT_TRUE(SocketClose(h));
    EXPECT_EQ(Entry(h).sockState, SOCKET_STATE_NONE);
    EXPECT_EQ(Entry(carrier).sockState, SOCKET_STATE_NONE);
    EXPECT_EQ(tcpip::OpenSockets(), before);
    EXPECT_EQ(gNumActiveAppls, 0);

    // Only streams, and only on a bearer: the port grants no descriptor
    // without one, secure or plain.
    EXPECT_EQ(SocketCreateEx(0, SOCKET_TYPE_DATAGRAM, SOCKET_PROTO_SSL, kBearer), SOCKET_NONEXIST);
    EXPECT_EQ(SocketCreate(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_SSL), SOCKET_NONEXIST);
    EXPECT_EQ(SocketCreate(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_TCP), SOCKET_NONEXIST);
    EXPECT_EQ(tcpip::OpenSockets(), before);
    EXPECT_EQ(gNumActiveAppls, 0);
  });
}

TEST(SocketSecure, OperationsOfPlainSocketsAreRefused) {
  RunSocketSvc([] {
    HSocket h = Secure();
    ASSERT_NE(h, SOCKET_NONEXIST);
    char buf[8] = {};
    Socket addr = Loopback(7);
    struct Case {
      const char* name;
      bool refused;
    } cases[] = {
        {"SendTo", SocketSendTo(h, buf, 1, 0, addr) == -1},
        {"RecvFrom", SocketRecvFrom(h, buf, 1, 0, &addr) == -1},
        {"Listen", !SocketListen(h, 1)},
        {"Accept", SocketAccept(h, &addr) == SOCKET_NONEXIST},
        {"Ioctl",
         [&] {
           UINT32 n = 0;
           return !SocketIoctl(h, SOCKET_FIONREAD, &n);
         }()},
        {"Bind", !SocketBind(h, addr)},
        {"AsyncSelect", !SocketAsyncSelect(h, RecordSocketCallback, kOwnerMessage, 0x17)},
    };
    for (const Case& c : cases) {
      SysSetLastError(0);
      EXPECT_TRUE(c.refused) << c.name;
    }
    // Each refusal above set SOCKERR_NOT_SUPPORTED; the last one shows it.
    SysSetLastError(0);
    EXPECT_FALSE(SocketListen(h, 1));
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_NOT_SUPPORTED));
    // Data before a connection: the SSL client has none.
    EXPECT_EQ(SocketSend(h, "x", 1, 0), 0);
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_NOT_CONNECTED));
    EXPECT_EQ(SocketSend(h, "x", 0, 0), -1);
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_INTERNAL));
    SocketClose(h);
  });
}

TEST(SocketSecure, OnlyAWriteSelectionRegistersTheCarrier) {
  RunSocketSvc([] {
    HSocket h = Secure();
    ASSERT_NE(h, SOCKET_NONEXIST);
    HSocket carrier = Entry(h).refSockDesc;
    EXPECT_TRUE(SocketAsyncSelectByEventHandler(h, "SockOwner", kOwnerMessage, SOCKET_EVENT_READ));
    EXPECT_EQ(Entry(h).hEventHandler, gOwner);
    EXPECT_EQ(gSocketSslExInfo[h].event, SOCKET_EVENT_READ);
    EXPECT_EQ(Entry(carrier).hEventHandler, INVALID_HOBJ);
    EXPECT_TRUE(SocketAsyncSelectByEventHandler(h, "SockOwner", kOwnerMessage,
                                                SOCKET_EVENT_READ | SOCKET_EVENT_WRITE));
    EXPECT_EQ(Entry(carrier).hEventHandler, WmGetEventHandlerByName("ProtoInd"));
    EXPECT_EQ(Entry(carrier).message, PROTO_SSL_ASYNC);
    SocketClose(h);
  });
}

TEST(SocketSecure, SeventhSecureSocketFindsNoContext) {
  RunSocketSvc([] {
    HSocket h[6];
    for (HSocket& s : h) {
      s = Secure();
      ASSERT_NE(s, SOCKET_NONEXIST);
    }
    int open = tcpip::OpenSockets();
    EXPECT_EQ(Secure(), SOCKET_NONEXIST);
    EXPECT_EQ(gNumActiveAppls, 6);  // the refused one left no client behind
    EXPECT_EQ(tcpip::OpenSockets(), open);
    // A plain socket cannot become secure either: it stays as it was.
    HSocket t = SocketCreateEx(0, SOCKET_TYPE_STREAM, SOCKET_PROTO_TCP, kBearer);
    ASSERT_NE(t, SOCKET_NONEXIST);
    SocketInfo saved = Entry(t);
    EXPECT_FALSE(SocketSwitchToTunnel(t, Loopback(443), 0));
    EXPECT_EQ(Entry(t).protocol, SOCKET_PROTO_TCP);
    EXPECT_EQ(Entry(t).sockDesc, saved.sockDesc);
    EXPECT_EQ(Entry(t).refSockDesc, -1);
    EXPECT_EQ(pSocketSvc->lastCreatedSocket, t);
    int used = 0;
    for (const SocketInfo& s : pSocketSvc->sockInfo) used += s.sockState == SOCKET_STATE_USED;
    EXPECT_EQ(used, 13);  // six pairs and the plain socket
    SocketClose(t);
    for (HSocket s : h) SocketClose(s);
    EXPECT_EQ(gNumActiveAppls, 0);
  });
}

// A peer that echoes the ClientHello is no server: the handshake ends with
// an alert, the SSL client closes the carrier and the owner hears CLOSE.
TEST(SocketSecure, ConnectUsesTheDefaultsAndANonsensePeerEndsIt) {
  sockpeer::LoopbackPeer peer(sockpeer::LoopbackPeer::ECHO);
  RunSocketSvc([&] {
    HSocket h = Secure();
    ASSERT_NE(h, SOCKET_NONEXIST);
    ASSERT_TRUE(SocketAsyncSelectByEventHandler(h, "SockOwner", kOwnerMessage, 0x17));
    EXPECT_FALSE(SocketConnect(h, Loopback(peer.Port())));
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_WOULDBLOCK));
    EXPECT_EQ(Opt16(h, SOCKET_SO_SSLVERSION), Socket_TLSv1);
    EXPECT_EQ(Opt16(h, SOCKET_SO_SSLCIPHERSUITEID), SOCKET_CS_ID_ANY);
    // Sending before the handshake ended is refused as such.
    EXPECT_EQ(SocketSend(h, "x", 1, 0), -1);
    EXPECT_EQ(SysGetLastError(), SocketErrorCode(SOCKERR_SSL_IN_HANDSHAKE));
    ASSERT_TRUE(WaitFor(gOwnerEvents, 1));
    EXPECT_EQ(Kinds(gOwnerEvents), std::vector<INT32>{SOCKET_EVENT_CLOSE});
    EXPECT_EQ(gOwnerEvents[0].hSocket, h);
    EXPECT_EQ(Entry(h).sockState, SOCKET_STATE_NONE);
    EXPECT_EQ(gNumActiveAppls, 0);
    // The peer got the ClientHello: a TLS 1.0 handshake record.
    std::string hello = peer.Received();
    ASSERT_GE(hello.size(), 5u);
    EXPECT_EQ(hello.substr(0, 3), std::string("\x16\x03\x01", 3));
  });
}

}  // namespace
