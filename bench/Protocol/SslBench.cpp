// The SSL client's handshake: a full TLS 1.0 handshake and an abbreviated
// one (the session resumed) against libssl as an in-process server over
// memory, each from the connection's creation to its commit and close, and
// beside them the step table alone: the acceptance of each message a full
// handshake receives and every step transition, walked on a connection
// record without any message or key.
//
// The client runs as the tests' rig runs it: the platform up to the event
// manager and the time manager in one kernel run, a client entity with
// callbacks that count, the socket service's operations as a memory pipe,
// and a loop that plays the socket event engine between the client and the
// server. The figures of the two handshakes include libssl's server side
// and both sides' public-key work; the step walk is the client's tables
// alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "EventMgr.h"
#include "MemMgr.h"
#include "OemSslSocket.h"
#include "OsAL.h"
#include "SecCertMgr.h"
#include "SslConnection.h"
#include "SslHandshake.h"
#include "SslMgr.h"
#include "SslPeer.h"
#include "SslRecord.h"
#include "SslSys.h"
#include "SysBase.h"
#include "TimeMgr.h"
#include "board/BoardRtc.h"
#include "kernel/Kernel.h"

using ssltest::Cert;
using ssltest::LibSslPeer;
using ssltest::Wire;

namespace {

Wire gSent;  // the client's bytes not yet given to the server
int gCommits = 0;

BOOL PipeConnect(HSocket, Socket) { return TRUE; }
int PipeSend(HSocket, const UINT8* buf, int len, int) {
  gSent.insert(gSent.end(), buf, buf + len);
  return len;
}
int PipeRecv(HSocket, UINT8*, int, int) { return 0; }
BOOL PipeSelect(HSocket, const char*, int, int) { return TRUE; }
BOOL PipeClose(HSocket) { return TRUE; }
const SslSysSocketOps kPipe = {PipeConnect, PipeSend, PipeRecv, PipeSelect, PipeClose, nullptr};

void OnCommit(HSocket, _tagCallbackParams*) { ++gCommits; }
void Ignore(HSocket, _tagCallbackParams*) {}

constexpr HSocket kSocket = 1;

void RegisterClient() {
  SslEntity& e = gSsl.sslEntity[0];
  std::memset(&e.SysInfo, 0, sizeof e.SysInfo);
  SslInitSession(0);
  e.szServerName[0] = '\0';
  e.hSocket = kSocket;
  e.SysInfo.callBacks = {Ignore,  Ignore,  Ignore, OnCommit, Ignore,
                         nullptr, nullptr, Ignore, nullptr};
  e.SysInfo.hTimer = ksys_create_timer("SSLTLSSession");
  e.SysInfo.hConnTimer = ksys_create_timer("SSLTLSConnection");
  e.SysInfo.hConnCloseTimer = ksys_create_timer("SSLTLSConnectionClose");
  e.SysInfo.hCertVerTimer = INVALID_HOBJ;
  ksys_set_timer(e.SysInfo.hTimer, SSL_SESSION_TIMER_MS, SslHandleTimeOut);
  if (gNumActiveAppls++ == 0) CmWpkiInit();
  int ctx = 0;
  while (gSslSocketConnContextInfo.context[ctx].bUsed) ++ctx;
  gSslSocketConnContextInfo.context[ctx] = {kSocket, TRUE};
}

// The connection to server.test on 10.0.0.1:443, as the manager's connect
// makes it (the cached session of the server loaded when there is one).
SSLConnectionState* Connect() {
  if (!SslSetServerName(kSocket, "server.test")) return nullptr;
  Socket peer{};
  peer.type = ANY_ANY_IPV4;
  peer.address.ipv4 = 0x0A000001;
  peer.port = 443;
  SSLConnectionState* c = nullptr;
  if (SslCreateNewConnectionState(&c, kSocket, &peer, VER_TLSv1, 0, 0) != SSL_ERROR_NO_ERROR)
    return nullptr;
  gSsl.sslEntity[0].Status = SSL_STATUS_ASSIGNED;
  SslSetupNewSession(c, 0);
  int index = -1;
  if (__SslFindHSResInfo(&peer, gSsl.sslEntity[0].szServerName, &index))
    __SslLoadHSResInfo(c, index);
  SslHandleFinishedSeed(nullptr, nullptr, nullptr, 0, SSL_HASH_START, c);
  return c;
}

void CommitIfDone(SSLConnectionState* c) {
  if ((c->connectionState & SSL_STATE_COMMIT) == 0) return;
  c->bEstablished = TRUE;
  SslStopIdleClock(c);
  SslSetSessionResumable(c->pSession);
  SslCacheSession(c->pSession);
  SslCallbackMgr(SSL_CB_TYPE_COMMIT, nullptr, 0, 0, c);
}

SSLResult Receive(SSLConnectionState* c, const Wire& bytes) {
  if (bytes.empty()) return SSL_ERROR_NO_ERROR;
  std::unique_ptr<UINT8[]> buf(new UINT8[bytes.size()]);
  std::memcpy(buf.get(), bytes.data(), bytes.size());
  UINT32 len = static_cast<UINT32>(bytes.size());
  SSLResult r = SslDecodeRecords(buf.get(), &len, c);
  if (r != SSL_ERROR_NO_ERROR) return r;
  CommitIfDone(c);
  return SSL_ERROR_NO_ERROR;
}

Wire TakeSent() {
  Wire b;
  b.swap(gSent);
  return b;
}

// The event engine's part: flights out, answers in, until both ends are done.
bool Drive(SSLConnectionState* c, LibSslPeer* peer) {
  for (int i = 0; i < 20; ++i) {
    const UINT16 rs = SslRecordState(c->connectionState);
    const bool handshaking =
        rs == SSL_RECORD_STATE_HANDSHAKE || rs == SSL_RECORD_STATE_CHANGE_CIPHER_SPEC;
    if (handshaking && (c->connectionState & SSL_STATE_WRITE_MORE) != 0) {
      if (c->certStatus != SSL_CERT_STATUS_SUCCESS && c->certStatus != SSL_CERT_STATUS_NOTUSED)
        return false;  // the chain was not accepted
      c->bCertActiveTimer = FALSE;
      if (SslSendNextFlight(c) != SSL_ERROR_NO_ERROR) return false;
      CommitIfDone(c);
    }
    const Wire answer = peer->Feed(TakeSent());
    if (SslRecordState(c->connectionState) == SSL_RECORD_STATE_APP_DATA && peer->HandshakeDone())
      return true;
    if (Receive(c, answer) != SSL_ERROR_NO_ERROR) return false;
    if (SslRecordState(c->connectionState) == SSL_RECORD_STATE_APP_DATA && peer->HandshakeDone())
      return true;
  }
  return false;
}

struct Certs {
  Cert ca = ssltest::MakeCert("Bench Root", 2048, nullptr);
  Cert server = ssltest::MakeCert("server.test", 2048, &ca);
  ~Certs() {
    ssltest::FreeCert(&server);
    ssltest::FreeCert(&ca);
  }
};
Certs* gCerts = nullptr;

// One handshake from connect to close; with ctx the server's session cache
// (the client's cache then holds the session of the handshake before).
bool Handshake(void* ctx, bool* pResumed) {
  RegisterClient();
  LibSslPeer peer(gCerts->server, ctx);
  SSLConnectionState* c = Connect();
  if (c == nullptr) return false;
  const bool ok = Drive(c, &peer);
  *pResumed = c->handshakeType == SSL_ABBRIVIATED_HANDSHAKE_TYPE;
  SslCloseConnectionImmediate(kSocket, 0);
  gSent.clear();
  peer.MarkShutDown();  // its session stays with the server
  return ok;
}

void BM_SslFullHandshake(benchmark::State& state) {
  for (auto _ : state) {
    SslInitialize();  // the resumption cache emptied
    bool resumed = true;
    if (!Handshake(nullptr, &resumed) || resumed)
      return state.SkipWithError("the full handshake did not complete");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SslFullHandshake)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SslResumedHandshake(benchmark::State& state) {
  SslInitialize();  // the resumption cache emptied
  RegisterClient();
  LibSslPeer first(gCerts->server);
  SSLConnectionState* c = Connect();
  if (c == nullptr || !Drive(c, &first)) return state.SkipWithError("no first handshake");
  SslCloseConnectionImmediate(kSocket, 0);
  first.MarkShutDown();
  gSent.clear();
  for (auto _ : state) {
    bool resumed = false;
    if (!Handshake(first.Ctx(), &resumed) || !resumed)
      return state.SkipWithError("the session was not resumed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SslResumedHandshake)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The steps of a full handshake of an RSA suite, the server's certificate
// expected: each received message is accepted (after the skips its step
// allows) and every step moves on, from the ClientHello to the finish.
void BM_SslStepWalk(benchmark::State& state) {
  SSLConnectionState conn;
  std::memset(&conn, 0, sizeof conn);
  conn.handshakeType = SSL_FULL_HANDSHAKE_TYPE;
  conn.flags = SSL_F_VERIFY_SRVR_CERT;
  // What each step gets: a handshake message type it must accept, or 0xFF
  // where the client writes or a change cipher spec comes.
  const UINT8 kReceived[] = {
      0xFF, SSL_HT_SERVER_HELLO, SSL_HT_CERTIFICATE, SSL_HT_SERVER_HELLO_DONE, 0xFF, 0xFF, 0xFF,
      0xFF, SSL_HT_FINISHED};
  size_t steps = 0;
  for (auto _ : state) {
    conn.connectionState = 0x0C01;  // handshake, write-more, the ClientHello
    for (UINT8 type : kReceived) {
      if (type != 0xFF) {
        BOOL skip = TRUE;
        while (skip) {
          if (!SslCheckMsgType(type, &conn, &skip)) return state.SkipWithError("refused");
          if (skip) conn.connectionState = static_cast<UINT16>(conn.connectionState + 1);
        }
      }
      SslSetNextState(&conn);
      ++steps;
    }
    if (conn.connectionState != SSL_STATE_FINISHED) return state.SkipWithError("not finished");
    benchmark::DoNotOptimize(conn.connectionState);
  }
  state.SetItemsProcessed(static_cast<int64_t>(steps));
}
BENCHMARK(BM_SslStepWalk)->UseRealTime();

WmEventMapEntry gMap[] = {{0, 0, nullptr}};
int gState;

void BenchTask(DWORD) {
  if (!_OsStartSoftTimerDriver()) {
    std::fprintf(stderr, "the soft timers did not start\n");
    KnStop(KN_STOP_POWER_OFF, "no timers");
  }
  HEventHandler h = __WmCreateEventHandler("ProtoInd", reinterpret_cast<WmState*>(&gState), gMap,
                                           _WmGetSysEHGroup(), EM_EH_CREATE_START,
                                           DID_ORVEL_BUILT_IN, FALSE, NULL);
  WmSetCurrentEventHandler(h);
  CmHostReset();
  CmHostAddTrustedRoot(gCerts->ca.der.data(), static_cast<UINT32>(gCerts->ca.der.size()));
  _SslSysSetSocketOps(&kPipe);
  OemSslSocketInitialize();
  SslInitAllConnections();
  benchmark::RunSpecifiedBenchmarks();
  SslCloseAllConnections();
  std::printf("handshakes committed: %d\n", gCommits);
  KnStop(KN_STOP_POWER_OFF, "benchmarks done");
}

void Init(unsigned long, void*) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  OsDispatch(DLL_CREATE, 0, 0, reinterpret_cast<void*>(&_WmSendTimerEventCallback));
  __OsSetOsInitilized();
  EmDispatch(DLL_CREATE, 0, 0, nullptr);
  if (!MemDispatch(DLL_CREATE, 0, 0, nullptr)) {
    std::fprintf(stderr, "the memory manager did not start\n");
    KnStop(KN_STOP_POWER_OFF, "no heap");
  }
  TmDispatch(DLL_CREATE, 0, 0, nullptr);
  HTask t = OsCreateTask("Orvel", 10061, nullptr, 64 * 1024, BenchTask, DID_ORVEL_BUILT_IN, 0);
  OsStartTask(t);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Certs certs;
  gCerts = &certs;
  BoardRtcReset();
  BoardRtcSetSeconds(1000000000u);
  KnConfig cfg;
  KnRun(cfg, Init, 0, nullptr, 0);
  benchmark::Shutdown();
  return 0;
}
