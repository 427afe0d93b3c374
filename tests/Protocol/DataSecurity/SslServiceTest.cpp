// The SSL service and the secure-socket adapter over the memory pipe: client
// registration and its limit, the connect and the suites its ClientHello
// offers, sending and receiving application data against libssl, closing,
// the adapter's checks and result conversions, and the small tables.
#include <cstring>
#include <vector>

#include "OemSslSocket.h"
#include "SslCipherSuite.h"
#include "SslTestEnv.h"

using namespace ssltest;

namespace {

Socket Peer10(UINT16 port = 443) {
  Socket p{};
  p.type = ANY_ANY_IPV4;
  p.address.ipv4 = 0x0A000001;
  p.port = port;
  return p;
}

// The suites of the ClientHello at the front of the bytes sent.
std::vector<UINT16> OfferedSuites(const Wire& w) {
  std::vector<UINT16> v;
  // 46 bytes is the least that reaches the suite list's length when the session id is empty. 0x16
  // is a handshake record and 1 a ClientHello; other input gives an empty list, which no expected
  // offer equals.
  if (w.size() < 46 || w[0] != 0x16 || w[5] != 1) return v;
  // Byte 43 is the session id's length, after 5 bytes of record header, 4 of handshake header, 2
  // of version and 32 of random. With an empty id, the list's length is at 44 and the first suite
  // at 46.
  size_t at = 43 + 1 + w[43];
  if (at + 2 > w.size()) return v;
  size_t n = (static_cast<size_t>(w[at]) << 8) | w[at + 1];
  // Bounded both by the announced length and by the bytes present, so a cut-off hello gives fewer
  // suites instead of a read past the end. With n = 4 the loop runs for i = 0 and 2.
  for (size_t i = 0; i + 1 < n && at + 3 + i < w.size(); i += 2)
    v.push_back(static_cast<UINT16>((w[at + 2 + i] << 8) | w[at + 3 + i]));
  return v;
}

TEST(SslService, ComponentRegistersItsTable) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  RunSsl([] {
    ASSERT_TRUE(SslDispatch(DLL_CREATE, 0, 0, nullptr));
    const ESsl* t = static_cast<const ESsl*>(SysGetInterface(CID_SSL));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, gSsl.pVtblESsl);
    // The plain lookup gives the function table, the Ex lookup the service object that holds it.
    EXPECT_EQ(SysGetInterfaceEx(CID_SSL), &gSsl);
    EXPECT_EQ(t->SslConnect, SslConnect);
    EXPECT_EQ(t->SslAddCertFile, SslAddCertFile);
    // The count is compared with itself after a balanced pair, so the test does not depend on its
    // starting value and leaves it unchanged.
    UINT32 n = t->AddRef();
    EXPECT_EQ(t->Release(), n - 1);
    EXPECT_TRUE(t->SslRegisterClient(5));  // kept for old callers: no client
    EXPECT_EQ(gNumActiveAppls, 0);
    EXPECT_FALSE(SslDispatch(77, 0, 0, nullptr));
    EXPECT_TRUE(SslDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterface(CID_SSL), nullptr);
  });
}

TEST(SslService, SixClientsAtMostAndAnUnknownSocketClosesEverything) {
  RunSsl([] {
    for (HSocket s = 1; s <= SSL_MAX_ENTITY; ++s) EXPECT_TRUE(SslRegisterClientEx(s));
    // Handle 7 is the first one over the limit only while SSL_MAX_ENTITY is 6; a change of the
    // constant has to be followed here.
    EXPECT_FALSE(SslRegisterClientEx(7));
    EXPECT_EQ(gNumActiveAppls, SSL_MAX_ENTITY);
    // Slots are filled in order, so index 2 belongs to socket 3. It is registered but not yet
    // connected.
    EXPECT_EQ(gSsl.sslEntity[2].Status, SSL_STATUS_SETTING);
    EXPECT_TRUE(SslConnect(3, Peer10(), VER_TLSv1, 0xFFFF, 0));
    EXPECT_TRUE(SslFindConnection(nullptr, 3));
    // Socket 42 was never registered. The call takes the count from six to zero and also drops the
    // open connection of socket 3.
    SslUnregisterClientEx(42);
    EXPECT_EQ(gNumActiveAppls, 0);
    EXPECT_FALSE(SslFindConnection(nullptr, 3));
    // All the clients are gone by now, so these calls must cope with an empty table.
    for (HSocket s = 1; s <= SSL_MAX_ENTITY; ++s) SslUnregisterClientEx(s);
  });
}

TEST(SslService, ConnectOffersTheAskedSuitesOnceOnly) {
  RunSsl([] {
    ASSERT_TRUE(SslRegisterClientEx(1));
    ASSERT_TRUE(SslRegisterClientEx(2));
    // 0xFFFF asks for every suite the policy permits, while a single id, as for socket 2 below,
    // asks for that one alone.
    EXPECT_TRUE(SslConnect(1, Peer10(), VER_TLSv1, 0xFFFF, 0));
    EXPECT_EQ(gSsl.sslEntity[0].Status, SSL_STATUS_ASSIGNED);
    // No export suite, no single DES and, by default, no RC4.
    EXPECT_EQ(OfferedSuites(TakeSent()), (std::vector<UINT16>{0x002F, 0x000A}));
    // Kept to show that the refused second connect leaves the running handshake where it was.
    UINT32 state = SslGetConnectionState(1);
    // A second connect on the socket changes nothing.
    EXPECT_FALSE(SslConnect(1, Peer10(), VER_SSLv3, 0x000A, 0));
    EXPECT_EQ(SslGetConnectionState(1), state);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(SslConnect(2, Peer10(444), VER_TLSv1, 0x000A, 0));
    EXPECT_EQ(OfferedSuites(TakeSent()), std::vector<UINT16>{0x000A});
    // Sending before the handshake ended.
    EXPECT_EQ(SslSend(2, reinterpret_cast<const UINT8*>("x"), 1), SSL_ERROR_OCCURRED);
    EXPECT_EQ(SysGetLastError(), SSL_SYSERR_IN_HANDSHAKE);
    // Socket 9 has no client: the state query answers with all bits set and the lifetime call with
    // 0.
    EXPECT_EQ(SslGetConnectionState(9), 0xFFFFFFFFu);
    EXPECT_EQ(SslSetSessionLifeTime(9, 5), 0u);
  });
}

// SSL 3.0 and the RC4 suites come only with the settings that allow them;
// the export suite and single DES never.
TEST(SslService, WeakVersionAndSuitesOnlyWhereTheSettingsAllowThem) {
  RunSsl([] {
    for (HSocket s = 1; s <= 5; ++s) ASSERT_TRUE(SslRegisterClientEx(s));
    // Four refusals on one socket: the version, then three single suites that the default policy
    // excludes. None may use up the registration, since socket 1 connects successfully further
    // down.
    EXPECT_FALSE(SslConnect(1, Peer10(), VER_SSLv3, 0xFFFF, 0));
    EXPECT_FALSE(SslConnect(1, Peer10(), VER_TLSv1, 0x0004, 0));
    EXPECT_FALSE(SslConnect(1, Peer10(), VER_TLSv1, 0x0008, 0));
    EXPECT_FALSE(SslConnect(1, Peer10(), VER_TLSv1, 0x0009, 0));
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
    EXPECT_TRUE(TakeSent().empty());
    // Starts from a copy of the defaults, so that only the two switches differ. Passing null later
    // brings the defaults back.
    SslSecurityPolicy legacy = SSL_DEFAULT_SECURITY_POLICY;
    legacy.bAllowRc4 = TRUE;
    legacy.bAllowSslV3 = TRUE;
    SslSetSecurityPolicy(&legacy);
    EXPECT_TRUE(SslConnect(1, Peer10(), VER_TLSv1, 0xFFFF, 0));
    // Allowing RC4 adds its two suites at the end; the stronger ones keep their place in front.
    EXPECT_EQ(OfferedSuites(TakeSent()), (std::vector<UINT16>{0x002F, 0x000A, 0x0005, 0x0004}));
    EXPECT_TRUE(SslConnect(2, Peer10(444), VER_SSLv3, 0x0004, 0));
    EXPECT_EQ(OfferedSuites(TakeSent()), std::vector<UINT16>{0x0004});
    // Still refused under the permissive policy: no switch set here brings the export suite back.
    EXPECT_FALSE(SslConnect(3, Peer10(445), VER_TLSv1, 0x0008, 0));
    // The adapter turns SSL 3.0 away unless it is allowed.
    SslSetSecurityPolicy(nullptr);
    SslCallback cb = [](HSocket, _tagCallbackParams*) {};
    // The adapter registers a client of its own for the socket. Five are taken above, so this one
    // fills the last place.
    int ctx = SslSocketCreate(6, cb, cb, cb, cb);
    ASSERT_GE(ctx, 0);
    SslSocket peer{};
    peer.address[0] = 10;
    peer.address[3] = 1;
    peer.port = 443;
    EXPECT_EQ(SslSocketConnect(ctx, peer, SSL_VERSION_SSLV3, 0xFFFF, 0, FALSE),
              SSL_SOCKET_ERROR_INVALID_SSL_VERSION);
    EXPECT_FALSE(SslFindConnection(nullptr, 6));
  });
}

struct PeerCerts {
  // Members are initialised in the order of declaration, and the server certificate is issued by
  // ca, so ca has to stay first.
  Cert ca = MakeCert("Test Root", 2048, nullptr);
  Cert server = MakeCert("server.test", 2048, &ca);
  ~PeerCerts() {
    FreeCert(&server);
    FreeCert(&ca);
  }
};

TEST(SslService, SendTakesWhatTheBufferHoldsAndRecvHandsOutTheRest) {
  PeerCerts certs;
  RunSsl([&] {
    // The root must be trusted before the handshake, because the server's certificate is checked
    // against it while Drive runs.
    CmHostAddTrustedRoot(certs.ca.der.data(), static_cast<UINT32>(certs.ca.der.size()));
    RegisterClient(0, 1);
    LibSslPeer peer(certs.server);
    SSLConnectionState* c = Connect(VER_TLSv1);
    TASK_ASSERT(ASSERT_NE(c, nullptr));
    TASK_ASSERT(ASSERT_EQ(Drive(c, &peer), SSL_ERROR_NO_ERROR));
    EXPECT_EQ(SslGetCipherSuiteId(1), 0x002F);
    EXPECT_STREQ(SslGetCipherSuiteName(1), "RSA-AES-CBC-SHA");

    // A fresh 5,120-byte send buffer takes 5,120 - 1,057 bytes of data.
    std::string big(5000, 'a');
    // The result is the number of bytes accepted, not an error: 937 of the 5,000 are left for the
    // caller to send again.
    EXPECT_EQ(SslSend(1, reinterpret_cast<const UINT8*>(big.data()), 5000), 4063);
    peer.Feed(TakeSent());
    EXPECT_EQ(peer.Read(), std::string(4063, 'a'));

    gSeen.appData.clear();
    TASK_ASSERT(ASSERT_EQ(Receive(c, peer.Write(std::string(100, 'z'))), SSL_ERROR_NO_ERROR));
    // Emptied again after the record was delivered, so that the size checked below counts only
    // what is offered after the partial read.
    gSeen.appData.clear();
    UINT8 buf[100];
    EXPECT_EQ(SslRecv(1, buf, 10, 0), 10);
    // The rest is offered again.
    EXPECT_EQ(gSeen.appData.size(), 90u);
    EXPECT_EQ(SslRecv(1, buf, sizeof buf, 0), 90);
    // With nothing left, the call fails and sets "would block" instead of returning 0.
    EXPECT_EQ(SslRecv(1, buf, sizeof buf, 0), SSL_ERROR_OCCURRED);
    EXPECT_EQ(SysGetLastError(), SSL_SYSERR_WOULDBLOCK);

    EXPECT_TRUE(SslClose(1));
    peer.Feed(TakeSent());
    EXPECT_TRUE(peer.GotCloseNotify());
    EXPECT_FALSE(SslFindConnection(nullptr, 1));
    EXPECT_FALSE(SslClose(1));
  });
}

// The peer's alerts: a warning other than close notify changes nothing, a
// fatal one closes without a reply, a close notify is answered in kind.
TEST(SslService, APeersAlertEndsTheConnectionOnlyWhenFatalOrCloseNotify) {
  struct Case {
    const char* name;
    UINT8 level;
    UINT8 desc;
    bool stays;
    bool replies;
  };
  const Case cases[] = {{"warning no renegotiation", 1, 100, true, false},
                        {"fatal handshake failure", 2, 40, false, false},
                        {"close notify", 1, 0, false, true}};
  RunSsl([&] {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      RegisterClient(0, 1);
      SSLConnectionState* c = Connect(VER_TLSv1);
      TASK_ASSERT(ASSERT_NE(c, nullptr));
      // Sets the state by hand, so that no peer or full handshake is needed to bring the
      // connection to the point where the alert arrives.
      c->connectionState = 0x1402;
      gSeen.alerts.clear();
      // Throws away the ClientHello, so that whatever is taken later can only be the answer to the
      // alert.
      TakeSent();
      // A whole alert record: type 21, version 3.1, a length of 2, then level and description.
      Receive(c, Wire{21, 3, 1, 0, 2, k.level, k.desc});
      EXPECT_EQ(gSeen.alerts, std::vector<int>{k.desc});
      // After a fatal alert or a close notify the connection is gone, so c may be read only in the
      // branch where it stays.
      EXPECT_EQ(SslFindConnection(nullptr, 1) == TRUE, k.stays);
      Wire sent = TakeSent();
      if (k.replies) {
        // A warning close notify: type 21, level 1, description 0.
        ASSERT_EQ(sent.size(), 7u);
        EXPECT_EQ(sent[0], 21);
        EXPECT_EQ(sent[5], 1);
        EXPECT_EQ(sent[6], 0);
      } else {
        EXPECT_TRUE(sent.empty());
      }
      if (k.stays) {
        EXPECT_EQ(SslRecordState(c->connectionState), SSL_RECORD_STATE_HANDSHAKE);
        // The rounds share socket 1, so a connection that survived its alert has to be closed
        // before the next round registers and connects again.
        SslCloseConnectionImmediate(1, 0);
      }
    }
  });
}

TEST(SslSocketAdapter, ContextsChecksAndConversions) {
  RunSsl([] {
    SslCallback cb = [](HSocket, _tagCallbackParams*) {};
    EXPECT_EQ(SslSocketCreate(INVALID_HOBJ, cb, cb, cb, cb), -1);
    EXPECT_EQ(SslSocketCreate(1, cb, nullptr, cb, cb), -1);
    // A refused create must not leave a client behind, or failed attempts would use up the places.
    EXPECT_EQ(gNumActiveAppls, 0);
    int ctx[SSL_SOCKET_CONTEXT_MAX];
    for (int i = 0; i < SSL_SOCKET_CONTEXT_MAX; ++i) {
      ctx[i] = SslSocketCreate(static_cast<HSocket>(i + 1), cb, cb, cb, cb);
      // Contexts are numbered from 0 in order of creation, so socket i + 1 gets context i; the
      // lookup of socket 3 below relies on that.
      EXPECT_EQ(ctx[i], i);
    }
    EXPECT_EQ(SslSocketCreate(7, cb, cb, cb, cb), -1);
    EXPECT_EQ(gNumActiveAppls, SSL_SOCKET_CONTEXT_MAX);  // the refused one left none
    EXPECT_EQ(OemSslSocketFindContextIdBySocket(3), 2);

    SslSocket peer{};
    peer.address[0] = 10;
    peer.address[3] = 1;
    peer.port = 443;
    EXPECT_EQ(SslSocketConnect(0, peer, 770, TLS_SSL_SYSTEM_DEFAULT_CIPHERSUITES, 0, FALSE),
              SSL_SOCKET_ERROR_INVALID_PARAM);
    // Contexts run from 0 to 5, so 6 is the first index out of range.
    EXPECT_EQ(SslSocketConnect(6, peer, SSL_VERSION_TLSV1, 0xFFFF, 0, FALSE),
              SSL_SOCKET_ERROR_INVALID_PARAM);
    EXPECT_EQ(SslSocketConnect(0, peer, SSL_VERSION_TLSV1, 0xFFFF, 0, FALSE),
              SSL_SOCKET_ERROR_NONE);
    SSLConnectionState* c = nullptr;
    ASSERT_TRUE(SslFindConnection(&c, 1));
    // The adapter takes the address as separate bytes, 10, 0, 0 and 1, and packs them with the
    // first one highest.
    EXPECT_EQ(c->peerAddr.address.ipv4, 0x0A000001u);
    EXPECT_EQ(c->uVersion, VER_TLSv1);

    SslSocketErr err = SSL_SOCKET_ERROR_NONE;
    UINT8 data[4] = {1, 2, 3, 4};
    // The error pointer is required: without it the call fails even though data and length are
    // valid.
    EXPECT_EQ(SslSocketSend(0, data, 4, 0, nullptr), -1);
    EXPECT_EQ(SslSocketSend(0, data, 0, 0, &err), -1);
    EXPECT_EQ(err, SSL_SOCKET_ERROR_INVALID_PARAM);
    EXPECT_EQ(SslSocketSend(0, data, 4, 0, &err), -1);
    EXPECT_EQ(err, SSL_SOCKET_ERROR_SSL_IN_HANDHSAKE);
    // During the handshake a receive reports "would block", while the send above reports the
    // handshake itself.
    EXPECT_EQ(SslSocketRecv(0, data, 4, 0, &err), -1);
    EXPECT_EQ(err, SSL_SOCKET_ERROR_WOULDBLOCK);
    EXPECT_EQ(SslSocketRecv(1, data, 4, 0, &err), 0 - 1);
    EXPECT_EQ(err, SSL_SOCKET_ERROR_NOT_CONNECTED);  // context 1 has no connection

    // Closing the connection frees its client and context.
    EXPECT_TRUE(SslSocketClose(0));
    EXPECT_EQ(OemSslSocketFindContextIdBySocket(1), -1);
    EXPECT_EQ(gNumActiveAppls, SSL_SOCKET_CONTEXT_MAX - 1);
    EXPECT_FALSE(SslSocketClose(0));
  });
}

// At namespace scope because the callback below captures nothing and so cannot reach a local of
// the test.
std::vector<CertEvent> gWtlsAnswers;

TEST(SslSocketAdapter, WtlsCertificateAnswersGoToTheRegisteredWtlsClient) {
  RunSsl([] {
    WmEvent ev;
    memset(&ev, 0, sizeof ev);
    // The adapter gets the general event and reads it through this type, so the fields are written
    // through the same view.
    SslTlsEvent* e = reinterpret_cast<SslTlsEvent*>(&ev);
    e->type = PROTO_WTLS_EVT;
    e->event = CERTEVT_ACCEPT;
    e->param = 77;
    // No WTLS client: the answer is dropped.
    OemSslSocketSetWtlsCertCheck(nullptr);
    EXPECT_FALSE(SslSocketEvent(nullptr, &ev));
    OemSslSocketSetWtlsCertCheck([](const CertEvent* p) { gWtlsAnswers.push_back(*p); });
    EXPECT_TRUE(SslSocketEvent(nullptr, &ev));
    // Unregisters the callback, so that later tests cannot add to the list.
    OemSslSocketSetWtlsCertCheck(nullptr);
    ASSERT_EQ(gWtlsAnswers.size(), 1u);
    EXPECT_EQ(gWtlsAnswers[0].event, CERTEVT_ACCEPT);
    EXPECT_EQ(gWtlsAnswers[0].param, 77u);
  });
}

TEST(SslService, ResultsNamesAndHelpers) {
  struct {
    SSLResult in;
    UINT32 out;
  } errors[] = {{SSL_ERROR_CLOSE_NOTIFY, 0x42},
                {SSL_ERROR_BAD_CERTIFICATE, (42u << 16) | 66},
                {SSL_ERROR_CERTIFICATE_EXPIRED, (46u << 16) | 66},
                {SSL_ERROR_TIME_OUT, (254u << 16) | 66},
                {SSL_ERROR_NO_ERROR, 0xFF0042},
                {static_cast<SSLResult>(52), 0xFF0042}};
  // The reason sits in the upper 16 bits over a fixed 66 (0x42): 42 gives 0x2A0042, and close
  // notify, with reason 0, gives 0x42 alone. Values without a mapping, the success code among
  // them, get reason 255.
  for (const auto& e : errors) EXPECT_EQ(SslError2SysError(e.in), e.out) << int(e.in);
  EXPECT_STREQ(SslGetCipherSuiteNameById(0x002F), "RSA-AES-CBC-SHA");
  EXPECT_EQ(SslGetCipherSuiteNameById(0x1234), nullptr);
  EXPECT_FALSE(SslAddCertFile(nullptr, "/a"));
  EXPECT_EQ(SysGetLastError(), 0x10000u);
  UINT8 b[4] = {};
  // Writes the highest byte first whatever the machine's byte order.
  SslHtoNLtoC(b, 0x01020304);
  EXPECT_EQ(std::vector<UINT8>(b, b + 4), (std::vector<UINT8>{1, 2, 3, 4}));
  RunSsl([] { EXPECT_EQ(ksys_mem_alloc(0), nullptr); });
}

}  // namespace
