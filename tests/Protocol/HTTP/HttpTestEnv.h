// Test environment of the HTTP client: the platform up to the event
// manager in the host kernel with the time manager, the NV items and the
// file manager on a RAM volume at "/" (the cookie store's folder), the
// protocol manager with one client (handle 0) on a running packet context
// (modem id 1, name server 127.0.0.1), the OEM message task, the soft
// timers, the socket service and the HTTP client, and a handler
// "HttpUser" made current, from which the test makes its requests, as the
// client's users do from the main task. The client's callbacks are
// recorded in order; the texts and bodies they are given are copied and
// freed as a caller must.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventPlatform.h"
#include "Harness.h"
#include "Http.h"
#include "HttpInternal.h"
#include "ProtoInternal.h"

namespace httptest {

constexpr HProtocol kHttpBearer = 0;

void RunHttp(std::function<void()> body);

// What the client called back, in order.
struct Call {
  enum Kind { RESULT, ABORT, CHUNK, ADDCHUNK, NOTIFY } kind = RESULT;
  HHttpTr h = -1;
  int status = 0;        // RESULT: the WSP status
  std::string headers;   // RESULT
  std::string data;      // RESULT: body; CHUNK: the piece; NOTIFY: certificate text or subject
  bool null = false;     // CHUNK: the closing null piece; RESULT: no body
  UINT32 reason = 0;     // ABORT; NOTIFY: the error
  INT32 value = 0;       // ADDCHUNK: size; NOTIFY: message
  HttpPortInfo ports{};  // NOTIFY of the ports
  bool ended = false;    // the request was over when this was called
};
extern std::vector<Call> gCalls;
// Optional hooks run inside the callbacks (after recording).
extern std::function<void(const Call&)> gOnCall;

// The callbacks, and a table of all of them.
void OnResult(HHttpTr h, UINT8 status, char* szHeaders, char* pBody, INT32 len);
void OnAbort(HHttpTr h, UINT32 reason, BOOL bData);
void OnChunk(HHttpTr h, char* pChunk, INT32 len);
void OnAddChunk(HHttpTr h, INT32 size);
void OnNotify(HHttpTr h, INT32 message, void* pData, INT32 len, INT32 error);
extern const HTTP_CALLBACK kAllCallbacks;

// Lets the system run until a request has ended (a result, an abort or a
// closing null piece, n of them), at most about `ms` of time, which passes
// in real time while a socket waits on its peer.
bool WaitEnded(size_t n = 1, int ms = 5000);
// Lets ms of virtual time pass, handling events every 10 ms.
void PassMs(int ms);
// Steps of 10 ms until cond holds, at most `steps` of them (time passes in
// real time while a socket waits on its peer).
bool WaitUntil(const std::function<bool()>& cond, int steps = 500);
// Waits with the run held for what the server does on its side (it saw a
// close, it wrote its whole answer): netenv::WaitForPeer.
bool WaitForServer(const std::function<bool()>& cond, const std::string& what);
std::string Url(UINT16 port, const std::string& path = "/");
// The calls of one kind.
std::vector<Call> CallsOf(Call::Kind kind);
// The text of the chunk pieces, in order.
std::string ChunkText();

}  // namespace httptest
