// The SSL client's connection pool, sessions, resumption cache and
// time-outs over the memory pipe: the six records and the seventh refused,
// the cache entry a finished session goes to (its own server's, a free one,
// else the one stored longest ago), the idle and session time-outs, and the
// scheduled close that a second request does not repeat.
#include <cstring>

#include "MemTestHooks.h"
#include "SslTestEnv.h"

using namespace ssltest;

namespace {

Socket Peer(UINT16 port) {
  Socket p{};
  p.type = ANY_ANY_IPV4;
  p.address.ipv4 = 0x0A000001;
  p.port = port;
  return p;
}

// A resumable session of the server at 10.0.0.1:port whose identifier is
// one byte of value id.
struct CachedSession {
  SSLSecurityParameters params{};
  SSLSession session{};
  CachedSession(UINT16 port, UINT8 id) {
    session.peerAddr = Peer(port);
    session.uVersion = VER_TLSv1;
    session.sessIdSize = 1;
    session.aSessId[0] = id;
    session.pSecParams = &params;
    strcpy(session.szServerName, "server.test");
    params.masterSecret[0] = id;
  }
};

int CachedIndex(UINT16 port) {
  int index = -1;
  Socket p = Peer(port);
  return __SslFindHSResInfo(&p, "server.test", &index) ? index : -1;
}

TEST(SslConnection, SixRecordsAtMostEachWithItsBuffersAndDefaults) {
  capture::ExpectReports(ASSERTION_ASSERT, "(uVersion == VER_SSLv3) || (uVersion == VER_TLSv1)");
  RunSsl([] {
    for (int e = 0; e < SSL_MAX_ENTITY; ++e) RegisterClient(e, static_cast<HSocket>(e + 1));
    const Socket peer = Peer(443);
    SSLConnectionState* c = nullptr;
    for (UINT16 e = 0; e < SSL_MAX_ENTITY; ++e) {
      ASSERT_EQ(
          SslCreateNewConnectionState(&c, static_cast<HSocket>(e + 1), &peer, VER_TLSv1, e, 0),
          SSL_ERROR_NO_ERROR);
      EXPECT_EQ(c->connectionState, SSL_STATE_INITIAL);
      EXPECT_EQ(c->flags, SSL_F_VERIFY_SRVR_CERT);
      EXPECT_EQ(c->waitTime, SSL_DEFAULT_WAIT_TIME);
      EXPECT_EQ(c->uSTotalLen, SSL_BUFFER_DEF_SIZE);
      EXPECT_EQ(c->uRFreeLen, SSL_BUFFER_DEF_SIZE);
      EXPECT_EQ(c->certStatus, SSL_CERT_STATUS_NOTUSED);
      EXPECT_TRUE(c->bActiveTimer);
    }
    EXPECT_EQ(gNumActiveConnections, SSL_MAX_ENTITY);
    EXPECT_EQ(SslCreateNewConnectionState(&c, 7, &peer, VER_TLSv1, 0, 0), SSL_ERROR_INTERNAL_ERROR);
    EXPECT_EQ(SslCreateNewConnectionState(&c, 7, &peer, 0x0302, 0, 0), SSL_ERROR_INTERNAL_ERROR);
    EXPECT_EQ(gNumActiveConnections, SSL_MAX_ENTITY);
    // A session of a new connection lives 720 seconds unless told otherwise.
    ASSERT_TRUE(SslFindConnection(&c, 2));
    SslSetupNewSession(c, 1);
    EXPECT_EQ(SslSetSessionLifeTime(2, 60), SSL_SESSION_LIFE_TIME);
    EXPECT_EQ(SslSetSessionLifeTime(2, 60), 60u);
    EXPECT_EQ(SslSetConnectionWaitTime(2, 5), SSL_DEFAULT_WAIT_TIME);
  });
}

// A record whose buffers cannot be had is not taken: the pool keeps its
// count and the next connect gets the record. Closing a connection whose
// server asked for a certificate the client never chose tells the owner
// "no certificate" (41); one that went on without a certificate says
// nothing.
TEST(SslConnection, AFailedRecordIsNotCountedAndAnUnansweredCertificateRequestEndsWith41) {
  RunSsl([] {
    RegisterClient(0, 1);
    RegisterClient(1, 2);
    const Socket peer = Peer(443);
    SSLConnectionState* c = nullptr;
    ASSERT_EQ(SslCreateNewConnectionState(&c, 1, &peer, VER_TLSv1, 0, 0), SSL_ERROR_NO_ERROR);
    c->flags |= SSL_F_AUTH_CLNT_CERT;
    for (int failing : {1, 2}) {  // the send buffer, the receive buffer
      SCOPED_TRACE(failing);
      MemTestFailAllocation(failing);
      SSLConnectionState* none = nullptr;
      EXPECT_EQ(SslCreateNewConnectionState(&none, 2, &peer, VER_TLSv1, 1, SSL_CERT_ID_PROCEED),
                SSL_ERROR_INTERNAL_ERROR);
      MemTestFailAllocation(0);
      EXPECT_EQ(none, nullptr);
      EXPECT_EQ(gNumActiveConnections, 1);
      EXPECT_FALSE(SslFindConnection(nullptr, 2));
    }
    SSLConnectionState* second = nullptr;
    ASSERT_EQ(SslCreateNewConnectionState(&second, 2, &peer, VER_TLSv1, 1, SSL_CERT_ID_PROCEED),
              SSL_ERROR_NO_ERROR);
    EXPECT_EQ(second, &gpConnections[1]);
    second->flags |= SSL_F_AUTH_CLNT_CERT;
    EXPECT_TRUE(SslCloseConnectionImmediate(2, 1));
    EXPECT_TRUE(gSeen.terminateErrors.empty());
    EXPECT_TRUE(SslCloseConnectionImmediate(1, 0));
    EXPECT_EQ(gSeen.terminateErrors, std::vector<UINT32>{SSL_ERROR_NO_CERTIFICATE});
    EXPECT_EQ(gSeen.closed, (std::vector<HSocket>{2, 1}));
    EXPECT_EQ(gpConnections, nullptr);
    EXPECT_FALSE(SslCloseConnectionImmediate(1, 0));  // no pool any more
  });
}

// A finished session goes to the entry of its own server, else to a free
// one, else over the one stored longest ago (the lowest index among equals);
// a connection to the same server and port then offers it, another port
// does not find it.
TEST(SslConnection, TheCacheKeepsTenSessionsAndReplacesTheOldest) {
  RunSsl([] {
    for (UINT16 port = 1; port <= SSL_MAX_HSRESUMPTION_INFO; ++port) {
      CachedSession s(port, static_cast<UINT8>(port));
      SslCacheSession(&s.session);
      EXPECT_EQ(CachedIndex(port), port - 1);
    }
    EXPECT_EQ(__SslFindEmptyHSResume(), -1);
    for (int i = 0; i < SSL_MAX_HSRESUMPTION_INFO; ++i)
      hsResumptionInfo[i].session.nTime = 5000 + static_cast<UINT32>(i % 4);
    hsResumptionInfo[6].session.nTime = 4000;
    hsResumptionInfo[8].session.nTime = 4000;
    EXPECT_EQ(__SslGetOldestHSResumptionInfo(), 6);

    // The same server stores over its own entry.
    CachedSession again(3, 0x33);
    SslCacheSession(&again.session);
    EXPECT_EQ(CachedIndex(3), 2);
    EXPECT_EQ(hsResumptionInfo[2].session.aSessId[0], 0x33);
    EXPECT_EQ(hsResumptionInfo[2].secParams.masterSecret[0], 0x33);
    // A new server takes the oldest entry.
    CachedSession fresh(99, 0x99);
    SslCacheSession(&fresh.session);
    EXPECT_EQ(CachedIndex(99), 6);
    EXPECT_EQ(CachedIndex(7), -1);

    RegisterClient(0, 1);
    SSLConnectionState* c = Connect(VER_TLSv1, 0xFFFF, 0, 99);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->handshakeType, SSL_ABBRIVIATED_HANDSHAKE_TYPE);
    ASSERT_NE(c->pPendSecParams, nullptr);
    EXPECT_EQ(c->pPendSecParams->masterSecret[0], 0x99);
    UINT32 len = SSL_BUFFER_DEF_SIZE;
    ASSERT_EQ(SslEncodeRecords(c->pSendBuffer, &len, c), SSL_ERROR_NO_ERROR);
    EXPECT_EQ(c->pSendBuffer[43], 1);  // the cached identifier goes in the ClientHello
    EXPECT_EQ(c->pSendBuffer[44], 0x99);
    SslCloseConnectionImmediate(1, 0);
    RegisterClient(0, 1);
    c = Connect(VER_TLSv1, 0xFFFF, 0, 98);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->handshakeType, SSL_FULL_HANDSHAKE_TYPE);
  });
}

// The connection timer closes every connection whose idle clock has run
// for its wait time; one whose clock is stopped (the engine at work) stays.
// The session timer forgets a session past its life time.
TEST(SslConnection, IdleConnectionsAndOldSessionsTimeOut) {
  RunSsl([] {
    RegisterClient(0, 1);
    RegisterClient(1, 2);
    const Socket peer = Peer(443);
    SSLConnectionState* idle = nullptr;
    SSLConnectionState* busy = nullptr;
    ASSERT_EQ(SslCreateNewConnectionState(&idle, 1, &peer, VER_TLSv1, 0, 0), SSL_ERROR_NO_ERROR);
    ASSERT_EQ(SslCreateNewConnectionState(&busy, 2, &peer, VER_TLSv1, 1, 0), SSL_ERROR_NO_ERROR);
    idle->lastTimeStemp -= SSL_DEFAULT_WAIT_TIME;
    busy->lastTimeStemp -= SSL_DEFAULT_WAIT_TIME;
    SslStopIdleClock(busy);
    SslHandleTimeOut(gSsl.sslEntity[0].SysInfo.hConnTimer, 0);
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
    EXPECT_TRUE(SslFindConnection(nullptr, 2));
    EXPECT_EQ(gSeen.closed, std::vector<HSocket>{1});

    SSLSession& s = gSsl.sslEntity[1].aSession;
    SslSetupNewSession(busy, 1);
    SslSetSessionResumable(&s);
    ASSERT_GT(s.nTime, 0u);
    SslTimeOutSession();
    EXPECT_TRUE(s.bResumable);
    s.nTime -= SSL_SESSION_LIFE_TIME;
    SslHandleTimeOut(gSsl.sslEntity[1].SysInfo.hTimer, 0);
    EXPECT_FALSE(s.bResumable);
    EXPECT_EQ(gSsl.sslEntity[1].Status, SSL_STATUS_NULL);
  });
}

// A close is scheduled once: a second request while it is pending is
// dropped, and the close timer closes the client's socket.
TEST(SslConnection, AScheduledCloseHappensOnceWhenItsTimerFires) {
  RunSsl([] {
    RegisterClient(0, 1);
    SSLConnectionState* c = Connect(VER_TLSv1);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(SslCloseConnection(&c, 0, 0));
    EXPECT_TRUE(gbClosePending);
    EXPECT_TRUE(SslCloseConnection(&c, 0, 0));
    EXPECT_TRUE(SslFindConnection(nullptr, 1));
    SslHandleTimeOut(gSsl.sslEntity[0].SysInfo.hConnCloseTimer, 0);
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
    EXPECT_FALSE(gbClosePending);
    EXPECT_EQ(gSeen.closed, std::vector<HSocket>{1});
    EXPECT_EQ(gpConnections, nullptr);  // the last record takes the pool with it
  });
}

}  // namespace
