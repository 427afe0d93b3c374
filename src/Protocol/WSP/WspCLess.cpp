// Connectionless WSP, client side: a method request sent as one datagram
// and followed in the table of waiting requests until its Reply arrives
// (WspTUnitdataInd), its 40-second timer expires or it is aborted; the
// handler of connectionless pushes; and the way down of a connectionless
// PDU, through WDP or the secure transport.
#include <cstring>

#include "MemMgr.h"
#include "WspSession.h"

// WspSUnitPushInit sets this and refuses NULL, so a handler can be replaced through it but not
// removed.
PWAESUNITPUSHIND fWaeSUnitPushInd = nullptr;
// WspLSetPushService sets this without a check, so passing NULL takes the handler away again.
PWAESUNITPUSHIND gWspPushService = nullptr;

namespace {

constexpr UINT8 WSP_ROUTE_WTLS = 2;
constexpr Reason WSP_CLESS_TIMEOUT_REASON = 8;

// Looks at every octet of the address field, whatever the address type; the port plays no part, so
// a zero address with a valid port still counts as empty.
bool __WspEmptyAddress(const Socket& s) {
  const UINT8* p = reinterpret_cast<const UINT8*>(&s.address);
  for (size_t i = 0; i < sizeof s.address; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// Gives the current number and moves the shared counter on. After 254 is handed out the counter
// reaches 255 and is set to 1 at once, so numbering goes on 253, 254, 1, 2.
UINT8 __WspNextCLessTid() {
  UINT8& next = wspMachineStatus.cTransactionId;
  const UINT8 tid = next;
  ++next;
  if (next >= 255) next = 1;
  return tid;
}

// Frees the entry and tells its user the reason; the timer is the
// caller's business.
void __WspEndCLess(CLessTransactionState& c, Reason reason) {
  // The entry is free before the handler runs, so a handler that starts a new request may be given
  // this same entry. The handler's arguments are read before it is entered.
  c.state = 0;
  c.timerId = -1;
  if (c.pAbortInd != nullptr) c.pAbortInd(c.transactionId, reason);
}

// With all set, transactionId is ignored and every waiting entry ends; otherwise only those with
// that number do. An unknown number changes nothing.
void __WspAbortCLess(bool all, UINT8 transactionId) {
  for (CLessTransactionState& c : cLessTransactionState) {
    if (c.state != 1 || (!all && c.transactionId != transactionId)) continue;
    // The timer must be killed first, because __WspEndCLess sets timerId to -1 and the running row
    // could then no longer be found.
    if (c.timerId >= 0) WapKillTimer(c.timerId);
    __WspEndCLess(c, REASON_USERREQ);
  }
}

}  // namespace

WspResult WspSUnitMethodInvoke(const char* serverAddr, const char* clientAddr, UINT8 addressType,
                               UINT8* pTransactionId, UINT8 method, const char* requestURI,
                               const char* requestHeaders, UINT8* pRequestBody,
                               UINT32 requestBodyLen, PWAESUNITMETHODRESULTIND pResultInd,
                               PWAESUNITMETHODABORTIND pAbortInd) {
  // The body is the service's from the call on, whatever the outcome.
  auto dropBody = [&] {
    if (pRequestBody != nullptr) MemFree(pRequestBody);
    pRequestBody = nullptr;
  };
  Socket server;
  Socket client;
  std::memset(&server, 0, sizeof server);
  std::memset(&client, 0, sizeof client);
  if (serverAddr == nullptr || clientAddr == nullptr || pTransactionId == nullptr) {
    dropBody();
    return WSP_RESULT_WRONG_PARAM;
  }
  if (WspLMakeSendAddress(&server, serverAddr, &client, clientAddr,
                          static_cast<ProtoNBA>(addressType)) != WSP_RESULT_NO_ERROR) {
    dropBody();
    return WSP_RESULT_NOT_SUITABLE;
  }
  if (__WspEmptyAddress(server) || __WspEmptyAddress(client)) {
    dropBody();
    return WSP_RESULT_WRONG_PARAM;
  }
  // The number is used up and reported even when the request then fails for want of an entry or a
  // timer.
  const UINT8 tid = __WspNextCLessTid();
  *pTransactionId = tid;
  CLessTransactionState* entry = nullptr;
  for (CLessTransactionState& c : cLessTransactionState) {
    if (c.state == 0) {
      entry = &c;
      break;
    }
  }
  if (entry == nullptr) {
    dropBody();
    return WSP_RESULT_NO_HANDLE;
  }
  // The entry is not touched until its timer runs, so a failure here leaves it free.
  const TimerId timer = WapSetTimer(WSP_CLESS_TIMEOUT, WspLCLessTimeoutProc);
  if (timer < 0 || timer >= WAP_TIMERPOOL_COUNT) {
    // Without its timer the entry would wait for ever.
    dropBody();
    return WSP_RESULT_NO_HANDLE;
  }
  // Filled in before anything is sent, so that a Reply can be matched by tid as soon as it
  // arrives.
  entry->state = 1;
  entry->timerId = timer;
  entry->transactionId = tid;
  entry->pResultInd = pResultInd;
  entry->pAbortInd = pAbortInd;

  const bool secure = WspLFindDownwardRoute(server.port, 8) == WSP_ROUTE_WTLS;
  // The PDU is built from the body, so the body may be dropped only after this call.
  const EncodedPData pdu = WspLEncodeMethodPDU(method, requestHeaders, requestURI, pRequestBody,
                                               requestBodyLen, tid, TRUE, 0);
  dropBody();
  if (pdu.data == nullptr) return WSP_RESULT_NO_MEMORY;
  if (!secure) return WspLSendPDUByWdp(client, server, pdu);
  return WspLSendPDUByWtls(client, server, pdu) == WSP_RESULT_NOT_RESPONDING
             ? WSP_RESULT_NOT_RESPONDING
             : WSP_RESULT_NO_ERROR;
}

WspResult WspSUnitMethodAbort(UINT8 transactionId) {
  __WspAbortCLess(false, transactionId);
  return WSP_RESULT_NO_ERROR;
}

WspResult WspSUnitDisconnect() {
  __WspAbortCLess(true, 0);
  return WSP_RESULT_NO_ERROR;
}

WspResult WspSUnitPushInit(PWAESUNITPUSHIND fPushInd) {
  if (fPushInd == nullptr) return WSP_RESULT_WRONG_PARAM;
  fWaeSUnitPushInd = fPushInd;
  return WSP_RESULT_NO_ERROR;
}

WspResult WspSUnitMethodResult() { return WSP_RESULT_NO_ERROR; }
WspResult WspSUnitPush() { return WSP_RESULT_NO_ERROR; }

void WspLSetPushService(PWAESUNITPUSHIND fPushService) { gWspPushService = fPushService; }

// fBuf tells which kind of memory holds the PDU: TRUE up to and including WAP_BUFFER_SIZE octets,
// FALSE above. Sending and freeing must use the same value. A nonzero result of WspLWdpSendTo
// means failure, and the PDU is then released here.
WspResult WspLSendPDUByWdp(Socket sourceSocket, Socket destSocket, EncodedPData encodedPDU) {
  const BOOL fBuf = encodedPDU.length <= static_cast<UINT32>(WAP_BUFFER_SIZE) ? TRUE : FALSE;
  if (WspLWdpSendTo(sourceSocket, destSocket, encodedPDU.data, encodedPDU.length, fBuf)) {
    WspLFreeSendMemory(encodedPDU.data, fBuf);
    return WSP_RESULT_NOT_RESPONDING;
  }
  return WSP_RESULT_NO_ERROR;
}

// WapTimerProc has already freed the timer row when it calls this, so the entry is ended without
// WapKillTimer.
void WspLCLessTimeoutProc(TimerId timerId, UINT32) {
  for (CLessTransactionState& c : cLessTransactionState) {
    if (c.state == 1 && c.timerId == timerId) __WspEndCLess(c, WSP_CLESS_TIMEOUT_REASON);
  }
}
