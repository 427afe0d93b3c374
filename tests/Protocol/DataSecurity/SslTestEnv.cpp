// The SSL client's test rig (see SslTestEnv.h).
#include "SslTestEnv.h"

#include <gtest/gtest.h>

#include <cstring>

#include "MemMgr.h"
#include "OemSslSocket.h"
#include "TimeMgr.h"
#include "board/BoardRtc.h"

namespace ssltest {

// Runs SSL client code in a task of the host kernel, with a memory pipe for the network and
// hand-written steps for the event engine. The pipe operations and the recording callbacks write
// into this one record, which RunSsl clears before it starts a body. Inside the body,
// RegisterClient for entity 0 comes first, then Connect, then Drive, which in turn lets the client
// send a flight, passes the bytes to the peer and hands the answer to Receive. Connect and the
// liveness check both look at entity 0, so Drive follows that entity's connection alone.
Seen gSeen;

namespace {

BOOL PipeConnect(HSocket, Socket) { return TRUE; }
int PipeSend(HSocket, const UINT8* buf, int len, int) {
  gSeen.sent.insert(gSeen.sent.end(), buf, buf + len);
  return len;
}
int PipeRecv(HSocket, UINT8*, int, int) { return 0; }
BOOL PipeSelect(HSocket, const char*, int, int) { return TRUE; }
BOOL PipeClose(HSocket s) {
  gSeen.closed.push_back(s);
  return TRUE;
}
const SslSysSocketOps kPipe = {PipeConnect, PipeSend, PipeRecv, PipeSelect, PipeClose, nullptr};

void OnHandshake(HSocket, _tagCallbackParams* p) { gSeen.handshakeSteps.push_back(p->step); }
void OnAlert(HSocket, _tagCallbackParams* p) {
  gSeen.alerts.push_back(static_cast<int>(p->errorCode));
}
void OnAppData(HSocket, _tagCallbackParams* p) {
  if (p->pData != nullptr)
    gSeen.appData.insert(gSeen.appData.end(), p->pData, p->pData + p->dataLen);
}
void OnCommit(HSocket, _tagCallbackParams*) { ++gSeen.commits; }
void OnVerify(HSocket, _tagCallbackParams* p) { gSeen.verifyErrors.push_back(p->errorCode); }
void OnTerminate(HSocket, _tagCallbackParams* p) { gSeen.terminateErrors.push_back(p->errorCode); }

WmEventMapEntry gMap[] = {{0, 0, nullptr}};
int gState;

}  // namespace

void RunSsl(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  BoardRtcReset();
  BoardRtcSetSeconds(1000000000u);
  gSeen = Seen();
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    evplatform::ResolveNoOwnData();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    TmDispatch(DLL_CREATE, 0, 0, nullptr);
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
      HEventHandler h = __WmCreateEventHandler("ProtoInd", reinterpret_cast<WmState*>(&gState),
                                               gMap, _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                               DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
      WmSetCurrentEventHandler(h);
      // The platform's and the handler's own allocations come before the baseline and so count as
      // part of it; what the SSL client allocates comes after.
      harness::MarkHeapBaseline();
      CmHostReset();
      // The pipe is in place before the client starts and is taken out after its connections are
      // closed, so socket calls made during the shutdown are still recorded.
      _SslSysSetSocketOps(&kPipe);
      OemSslSocketInitialize();
      SslInitAllConnections();
      body();
      // Whatever the body left open goes, as at the last unregistration.
      for (int i = 0; i < SSL_MAX_ENTITY; ++i)
        if (gSsl.sslEntity[i].Status != SSL_STATUS_NULL)
          SslUnregisterClientEx(gSsl.sslEntity[i].hSocket);
      SslCloseAllConnections();
      _SslSysSetSocketOps(nullptr);
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

void RegisterClient(int entity, HSocket sock) {
  SslEntity& e = gSsl.sslEntity[entity];
  // Clearing comes first, as it would wipe the callbacks and timer handles stored further down.
  memset(&e.SysInfo, 0, sizeof e.SysInfo);
  SslInitSession(static_cast<UINT16>(entity));
  e.szServerName[0] = '\0';
  e.hSocket = sock;
  e.SysInfo.callBacks = {OnHandshake, OnAlert, OnAppData,   OnCommit, OnVerify,
                         nullptr,     nullptr, OnTerminate, nullptr};
  e.SysInfo.hTimer = ksys_create_timer("SSLTLSSession");
  e.SysInfo.hConnTimer = ksys_create_timer("SSLTLSConnection");
  e.SysInfo.hConnCloseTimer = ksys_create_timer("SSLTLSConnectionClose");
  e.SysInfo.hCertVerTimer = INVALID_HOBJ;
  ksys_set_timer(e.SysInfo.hTimer, SSL_SESSION_TIMER_MS, SslHandleTimeOut);
  // The test sees the count from before the increment, so the first registration calls CmWpkiInit
  // and later ones just raise the count.
  if (gNumActiveAppls++ == 0) CmWpkiInit();
  int ctx = 0;
  while (gSslSocketConnContextInfo.context[ctx].bUsed) ++ctx;
  gSslSocketConnContextInfo.context[ctx] = {sock, TRUE};
}

SSLConnectionState* Connect(UINT16 version, UINT16 cipher, UINT32 certId, UINT16 port,
                            const char* host) {
  if (!SslSetServerName(gSsl.sslEntity[0].hSocket, host)) return nullptr;
  Socket peer{};
  peer.type = ANY_ANY_IPV4;
  peer.address.ipv4 = 0x0A000001;
  peer.port = port;
  SSLConnectionState* c = nullptr;
  if (SslCreateNewConnectionState(&c, gSsl.sslEntity[0].hSocket, &peer, version, 0, certId) !=
      SSL_ERROR_NO_ERROR)
    return nullptr;
  gSsl.sslEntity[0].Status = SSL_STATUS_ASSIGNED;
  SslSetupNewSession(c, 0);
  // A hit is loaded into the session set up just above, so this step follows SslSetupNewSession;
  // without a hit the connection goes on with nothing to resume.
  int index = -1;
  if (__SslFindHSResInfo(&peer, gSsl.sslEntity[0].szServerName, &index))
    __SslLoadHSResInfo(c, index);
  if (cipher != 0xFFFF) {
    c->cipherSuiteId = cipher;
    c->flags |= SSL_F_SPECIFIED_CIPHER;
  }
  // The Finished messages cover the handshake from its first message, so the digests must be
  // started, with no data yet, before any flight is sent.
  SslHandleFinishedSeed(nullptr, nullptr, nullptr, 0, SSL_HASH_START, c);
  return c;
}

Wire TakeSent() {
  Wire b;
  b.swap(gSeen.sent);
  return b;
}

namespace {

// The commit step of the engine: the session becomes resumable and cached.
void CommitIfDone(SSLConnectionState* c) {
  if ((c->connectionState & SSL_STATE_COMMIT) == 0) return;
  c->bEstablished = TRUE;
  SslStopIdleClock(c);
  SslSetSessionResumable(c->pSession);
  SslCacheSession(c->pSession);
  SslCallbackMgr(SSL_CB_TYPE_COMMIT, nullptr, 0, 0, c);
}

// Looks the connection up by socket and so needs no connection pointer, which may be stale once a
// step has closed the connection.
bool Alive() { return SslFindConnection(nullptr, gSsl.sslEntity[0].hSocket) == TRUE; }

}  // namespace

SSLResult Receive(SSLConnectionState* c, const Wire& bytes) {
  if (bytes.empty()) return SSL_ERROR_NO_ERROR;
  // The engine keeps partial records in the receive buffer; the rig hands
  // whole answers, each in a heap block of exactly its size.
  std::unique_ptr<UINT8[]> buf(new UINT8[bytes.size()]);
  memcpy(buf.get(), bytes.data(), bytes.size());
  UINT32 len = static_cast<UINT32>(bytes.size());
  SSLResult r = SslDecodeRecords(buf.get(), &len, c);
  if (r != SSL_ERROR_NO_ERROR) {
    // Handling the error may end the connection, so the pointer is not used after this call.
    SslProcessAlert(r, c);
    return r;
  }
  CommitIfDone(c);
  return SSL_ERROR_NO_ERROR;
}

SSLResult Drive(SSLConnectionState* c, Peer* peer, int rounds) {
  for (int i = 0; i < rounds && Alive(); ++i) {
    UINT16 rs = SslRecordState(c->connectionState);
    bool handshaking =
        rs == SSL_RECORD_STATE_HANDSHAKE || rs == SSL_RECORD_STATE_CHANGE_CIPHER_SPEC;
    if (handshaking && (c->connectionState & SSL_STATE_WRITE_MORE) != 0) {
      if (c->certStatus != SSL_CERT_STATUS_SUCCESS && c->certStatus != SSL_CERT_STATUS_NOTUSED)
        return SSL_ERROR_NO_ERROR;  // waits for the user's answer
      c->bCertActiveTimer = FALSE;
      SSLResult r = SslSendNextFlight(c);
      if (r != SSL_ERROR_NO_ERROR) return r;
      // The flight may have ended the connection, in which case its state must not be read; the
      // loop is left so that the peer still gets the last bytes.
      if (!Alive()) break;
      CommitIfDone(c);
    }
    Wire answer = peer->Feed(TakeSent());
    // Both sides must be done. This is checked before the answer is decoded because the client's
    // own flight can be the last one, as in a resumed TLS handshake.
    if (SslRecordState(c->connectionState) == SSL_RECORD_STATE_APP_DATA && peer->HandshakeDone())
      return SSL_ERROR_NO_ERROR;
    SSLResult r = Receive(c, answer);
    if (r != SSL_ERROR_NO_ERROR) return r;
    if (SslRecordState(c->connectionState) == SSL_RECORD_STATE_APP_DATA && peer->HandshakeDone())
      return SSL_ERROR_NO_ERROR;
  }
  if (!Alive()) {
    peer->Feed(TakeSent());
    return gLastError;
  }
  return SSL_ERROR_TIME_OUT;
}

Wire SendAppData(SSLConnectionState* c, const std::string& text) {
  UINT8* at = c->pSendBuffer + c->uSGarbageLen + c->uSDataLen;
  // Encoding works in place: the text goes in behind room for the header, and the length changes
  // from the text's to the whole record's, which is what the send buffer grows by.
  memcpy(at + SSL_RECORD_HEADER_SIZE, text.data(), text.size());
  UINT32 len = static_cast<UINT32>(text.size());
  EXPECT_EQ(SslEncodeRecords(at, &len, c), SSL_ERROR_NO_ERROR);
  c->uSDataLen += len;
  SslFlushSendBuffer(c);
  return TakeSent();
}

}  // namespace ssltest
