// Test environment of the HTTP client (see HttpTestEnv.h).
#include "HttpTestEnv.h"

#include <cstring>

#include "FileMgr.h"
#include "MemMgr.h"
#include "NetTestEnv.h"
#include "NvMgr.h"
#include "SecCertMgr.h"
#include "Socket.h"
#include "TimeMgr.h"
#include "board/BoardRtc.h"

namespace httptest {

// Filled by Record from the callbacks and searched by WaitEnded, CallsOf and ChunkText. RunHttp
// empties it once, so a test making a second request clears it first, or the earlier request's end
// would satisfy the next wait.
std::vector<Call> gCalls;
std::function<void(const Call&)> gOnCall;

namespace {

WmEventMapEntry gHttpUserMap[] = {{0, 0, nullptr}};
int gHttpUserState;

void Record(Call c) {
  // Taken at the moment of the callback, since a later request may occupy the same entity; the
  // index check comes first so that a handle outside the table is never used as a subscript.
  c.ended = __HttpValidIndex(c.h) && pHttp->httpEntity[c.h].status == HTTP_STATUS_NULL;
  gCalls.push_back(c);
  if (gOnCall) gOnCall(gCalls.back());
}

}  // namespace

void OnResult(HHttpTr h, UINT8 status, char* szHeaders, char* pBody, INT32 len) {
  Call c;
  c.kind = Call::RESULT;
  c.h = h;
  c.status = status;
  if (szHeaders != nullptr) c.headers = szHeaders;
  if (pBody != nullptr) c.data.assign(pBody, (size_t)len);
  // Tells a missing body from an empty one, as both leave data empty.
  c.null = pBody == nullptr;
  EXPECT_TRUE(pBody != nullptr || len == 0);
  if (szHeaders != nullptr) MemFree(szHeaders);
  if (pBody != nullptr) MemFree(pBody);
  Record(c);
}

void OnAbort(HHttpTr h, UINT32 reason, BOOL bData) {
  EXPECT_FALSE(bData);
  Call c;
  c.kind = Call::ABORT;
  c.h = h;
  c.reason = reason;
  Record(c);
}

void OnChunk(HHttpTr h, char* pChunk, INT32 len) {
  Call c;
  c.kind = Call::CHUNK;
  c.h = h;
  c.null = pChunk == nullptr;
  if (pChunk != nullptr) {
    c.data.assign(pChunk, (size_t)len);
    MemFree(pChunk);
  } else {
    EXPECT_EQ(len, 0);
  }
  Record(c);
}

void OnAddChunk(HHttpTr h, INT32 size) {
  Call c;
  c.kind = Call::ADDCHUNK;
  c.h = h;
  c.value = size;
  Record(c);
}

void OnNotify(HHttpTr h, INT32 message, void* pData, INT32 len, INT32 error) {
  Call c;
  c.kind = Call::NOTIFY;
  c.h = h;
  c.value = message;
  c.reason = static_cast<UINT32>(error);
  if (message == HTTP_NOTIFY_PORT) {
    EXPECT_EQ(len, 0);
    EXPECT_EQ(error, 0);
    if (pData != nullptr) std::memcpy(&c.ports, pData, sizeof c.ports);
  } else if (message == HTTP_NOTIFY_CERT && pData != nullptr) {
    EXPECT_EQ(len, CM_CERT_UI_STR_SIZE);
    // Read up to its terminating null: len is the fixed size of the text buffer, not the length of
    // the text.
    c.data = static_cast<const char*>(pData);
  } else if (message == HTTP_DELIVER_CERT && pData != nullptr) {
    EXPECT_EQ(len, static_cast<INT32>(sizeof(CmCertificateInfo)));
    c.data = static_cast<const CmCertificateInfo*>(pData)->szSubject;
  }
  Record(c);
}

const HTTP_CALLBACK kAllCallbacks = {OnResult, OnAbort, OnChunk, OnAddChunk, nullptr, OnNotify};

// The body runs inside the spawned task, after the services it needs have started in order of
// dependence.
void RunHttp(std::function<void()> body) {
  capture::Install();
  BoardRtcReset();
  RunInKernel([&] {
    netenv::BootNetPlatform();
    TmDispatch(DLL_CREATE, 0, 0, nullptr);
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume's files
      HProtocol h = netenv::StartProtocolManager("Http");
      TASK_ASSERT(ASSERT_EQ(h, kHttpBearer));
      // Requests that name no bearer, such as those of HttpReq, go out on this one.
      pProtoMgr->hDefaultProtocol = h;
      HEventHandler user = __WmCreateEventHandler(
          "HttpUser", reinterpret_cast<WmState*>(&gHttpUserState), gHttpUserMap, _WmGetSysEHGroup(),
          EM_EH_CREATE_START, DID_ORVEL_BUILT_IN, FALSE, NULL);
      TASK_ASSERT(ASSERT_NE(user, INVALID_HOBJ));
      WmSetCurrentEventHandler(user);
      TASK_ASSERT(ASSERT_TRUE(_OsStartSoftTimerDriver()));
      TASK_ASSERT(ASSERT_TRUE(SocketDispatch(DLL_CREATE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(HttpDispatch(DLL_CREATE, 0, 0, nullptr)));
      gCalls.clear();
      gOnCall = nullptr;
      evplatform::DrainEvents();
      body();
      // The hook may capture the body's locals by reference, and these are gone now; a callback
      // during the shutdown below must not reach them.
      gOnCall = nullptr;
      // Stopped in reverse order of the start, the client before the sockets it runs on.
      TASK_ASSERT(ASSERT_TRUE(HttpDispatch(DLL_DELETE, 0, 0, nullptr)));
      TASK_ASSERT(ASSERT_TRUE(SocketDispatch(DLL_DELETE, 0, 0, nullptr)));
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

namespace {
// A chunk counts only if its request was already over when it arrived: two data pieces and then
// the closing null piece add 0 + 0 + 1 = 1.
size_t Ended() {
  size_t n = 0;
  for (const Call& c : gCalls)
    n += c.ended && (c.kind == Call::RESULT || c.kind == Call::ABORT || c.kind == Call::CHUNK);
  return n;
}
}  // namespace

bool WaitEnded(size_t n, int ms) {
  // The wait counts steps of 10 ms, so the default 5000 ms becomes 500 steps and a remainder below
  // 10 ms is dropped.
  return netenv::WaitUntil([n] { return Ended() >= n; }, ms / 10);
}

void PassMs(int ms) { netenv::Settle(ms); }

bool WaitUntil(const std::function<bool()>& cond, int steps) {
  return netenv::WaitUntil(cond, steps);
}

bool WaitForServer(const std::function<bool()>& cond, const std::string& what) {
  return netenv::WaitForPeer(cond, what);
}

std::string Url(UINT16 port, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

// Returns copies, which stay valid when the test clears gCalls for its next request.
std::vector<Call> CallsOf(Call::Kind kind) {
  std::vector<Call> out;
  for (const Call& c : gCalls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

std::string ChunkText() {
  std::string s;
  for (const Call& c : gCalls)
    if (c.kind == Call::CHUNK) s += c.data;
  return s;
}

}  // namespace httptest
