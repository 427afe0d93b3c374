// Pushes inside a session: a Push PDU goes to the session's user at once;
// a ConfirmedPush is kept as a transaction of the session (within the
// negotiated number of outstanding pushes) until the user acknowledges or
// refuses it, or the session ends. Also the Push PDU builder of the server
// role.
#include <cstring>

#include "MemMgr.h"
#include "WspHeader.h"
#include "WspSession.h"
#include "WtpDef.h"

namespace {

// Headers and body of a Push or ConfirmedPush PDU: the type octet, the
// headers length, the headers with the content type first, the body.
// FALSE when the lengths run past the data or the body cannot be copied.
bool __WspDecodePush(SessionHandle sessionHandle, TransactionId transactionId, const UINT8* pdu,
                     UINT32 length, char** pHeaders, UINT8** pBody, UINT32* pBodyLen) {
  *pHeaders = nullptr;
  *pBody = nullptr;
  *pBodyLen = 0;
  UINT32 cur = 1;
  UINT32 headersLen = 0;
  if (pdu == nullptr || length < 2 || !WspLRetriveUintvarBounded(pdu, length, &cur, &headersLen) ||
      headersLen > length - cur)
    return false;
  const UINT32 bodyLen = length - cur - headersLen;
  UINT8* body = nullptr;
  if (bodyLen != 0) {
    body = static_cast<UINT8*>(WspLMemAlloc(bodyLen));
    if (body == nullptr) return false;
    std::memcpy(body, pdu + cur + headersLen, bodyLen);
  }
  if (headersLen != 0) {
    *pHeaders = WspLDecodeHeader(pdu + cur, headersLen, static_cast<INT32>(sessionHandle),
                                 static_cast<INT32>(transactionId), bodyLen, TRUE);
  }
  *pBody = body;
  *pBodyLen = bodyLen;
  return true;
}

bool __WspNegotiated(SessionHandle sessionHandle, UINT8 option) {
  return (capabilities[sessionHandle].protocolOptions & option) != 0;
}

// The confirmed push pushId of the session: WSP_RESULT_WRONG_PARAM for a
// bad session handle, WSP_RESULT_UNABLE for an unknown id,
// WSP_RESULT_NO_SESSION for a push of another session.
WspResult __WspFindPush(SessionHandle sessionHandle, TransactionId pushId, UINT32* pITransaction) {
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_WRONG_PARAM;
  if (!WspLTIDMap(pushId, pITransaction) ||
      transactionState[*pITransaction].transactionType != WSP_TR_PUSH)
    return WSP_RESULT_UNABLE;
  if (transactionState[*pITransaction].sessionHandle != sessionHandle) return WSP_RESULT_NO_SESSION;
  return WSP_RESULT_NO_ERROR;
}

void __WspCountPushEnd(SessionHandle sessionHandle) {
  if (sessionState[sessionHandle].cPush > 0) --sessionState[sessionHandle].cPush;
}

}  // namespace

void WspLPushInd(SessionHandle sessionHandle, TransactionId transactionId,
                 const UINT8* pPDUTypeData, UINT32 PDUTypeDataLen) {
  if (!WspLCheckParam(sessionHandle) || sessionState[sessionHandle].status != SESSION_CONNECTED ||
      !__WspNegotiated(sessionHandle, WSP_CAPABILITY_OPTION_PUSH_FLAG))
    return;
  char* headers = nullptr;
  UINT8* body = nullptr;
  UINT32 bodyLen = 0;
  if (!__WspDecodePush(sessionHandle, transactionId, pPDUTypeData, PDUTypeDataLen, &headers, &body,
                       &bodyLen))
    return;
  __WspCallPushInd(sessionHandle, headers, body, bodyLen);
}

void WspLConfirmedPushInd(SessionHandle sessionHandle, TransactionId transactionId,
                          const UINT8* pPDUTypeData, UINT32 PDUTypeDataLen) {
  if (!WspLCheckParam(sessionHandle) || sessionState[sessionHandle].status != SESSION_CONNECTED ||
      !__WspNegotiated(sessionHandle, WSP_CAPABILITY_OPTION_CONFIRMED_PUSH_FLAG)) {
    WspLWtpTrAbort(ABORTCODE_U_PROTO_ERR, transactionId);
    return;
  }
  SessionState& s = sessionState[sessionHandle];
  UINT32 iTransaction = 0;
  if (!WspLFindEmptyTransactionTable(&iTransaction)) {
    WspLWtpTrAbort(ABORTCODE_U_CONGESTION, transactionId);
    return;
  }
  if (s.cPush >= capabilities[sessionHandle].MOPR) {
    WspLWtpTrAbort(REASON_MOREXCEEDED, transactionId);
    return;
  }
  char* headers = nullptr;
  UINT8* body = nullptr;
  UINT32 bodyLen = 0;
  if (!__WspDecodePush(sessionHandle, transactionId, pPDUTypeData, PDUTypeDataLen, &headers, &body,
                       &bodyLen)) {
    // Neither taken nor answerable: the server learns it was not delivered.
    WspLWtpTrAbort(ABORTCODE_U_PROTO_ERR, transactionId);
    return;
  }
  UINT32 slot = 0;
  if (!WspLFindEmptyTransactionList(sessionHandle, &slot)) {
    if (headers != nullptr) MemFree(headers);
    if (body != nullptr) MemFree(body);
    WspLWtpTrAbort(ABORTCODE_U_CONGESTION, transactionId);
    return;
  }
  TransactionState& t = transactionState[iTransaction];
  t.transactionType = WSP_TR_PUSH;
  t.transactionId = transactionId;
  t.transactionStatus = PUSH_RECEIVING;
  t.sessionHandle = sessionHandle;
  t.messageSize = 0;
  t.headerSize = 0;
  s.transactionList[slot] = static_cast<UINT8>(iTransaction);
  ++s.cPush;
  __WspCallConfirmedPushInd(sessionHandle, transactionId, headers, body, bodyLen);
}

WspResult WspSConfirmedPushRes(SessionHandle sessionHandle, TransactionId clientPushId,
                               const char* resAckHeaders) {
  UINT32 iTransaction = 0;
  const WspResult found = __WspFindPush(sessionHandle, clientPushId, &iTransaction);
  if (found != WSP_RESULT_NO_ERROR) return found;
  if (sessionState[sessionHandle].status != SESSION_CONNECTED) return WSP_RESULT_NO_SESSION;
  if (!__WspNegotiated(sessionHandle, WSP_CAPABILITY_OPTION_CONFIRMED_PUSH_FLAG))
    return WSP_RESULT_CAPABILITY_UNABLE;
  UINT8* exit = nullptr;
  UINT32 exitLen = 0;
  BOOL fBuf = FALSE;
  if (WspLEncodeAckHeaders(sessionHandle, resAckHeaders, &exit, &exitLen, &fBuf) !=
      WSP_RESULT_NO_ERROR)
    return WSP_RESULT_NO_MEMORY;
  if (WspLClearTransactionTable(sessionHandle, iTransaction) != WSP_RESULT_NO_ERROR) {
    WspLFreeSendMemory(exit, fBuf);
    return WSP_RESULT_UNKNOWN;
  }
  __WspCountPushEnd(sessionHandle);
  if (WspLWtpTrInvokeRes(exit, exitLen, fBuf, clientPushId) == 0) return WSP_RESULT_NO_ERROR;
  WspLFreeSendMemory(exit, fBuf);
  return WSP_RESULT_NOT_RESPONDING;
}

WspResult WspSPushAbort(SessionHandle sessionHandle, TransactionId pushId, Reason reason) {
  UINT32 iTransaction = 0;
  const WspResult found = __WspFindPush(sessionHandle, pushId, &iTransaction);
  if (found != WSP_RESULT_NO_ERROR) return found;
  const UINT32 status = sessionState[sessionHandle].status;
  if (status == SESSION_NULL || status == SESSION_SUSPENDED) return WSP_RESULT_NO_SESSION;
  if (transactionState[iTransaction].transactionStatus != PUSH_RECEIVING) return WSP_RESULT_UNABLE;
  __WspCountPushEnd(sessionHandle);
  if (WspLClearTransactionTable(sessionHandle, iTransaction) != WSP_RESULT_NO_ERROR)
    return WSP_RESULT_UNKNOWN;
  WspLWtpTrAbort(reason, pushId);
  __WspCallPushAbortInd(sessionHandle, pushId, REASON_USERREQ);
  return WSP_RESULT_NO_ERROR;
}

WspResult WspLPushAbort(SessionHandle sessionHandle, Reason reason, TransactionId pushId) {
  UINT32 iTransaction = 0;
  if (!WspLTIDMap(pushId, &iTransaction)) return WSP_RESULT_UNABLE;
  if (transactionState[iTransaction].sessionHandle != sessionHandle ||
      !WspLCheckParam(sessionHandle))
    return WSP_RESULT_NO_SESSION;
  WspLWtpTrAbort(reason, pushId);
  __WspCountPushEnd(sessionHandle);
  if (WspLClearTransactionTable(sessionHandle, iTransaction) != WSP_RESULT_NO_ERROR)
    return WSP_RESULT_UNKNOWN;
  return WSP_RESULT_NO_ERROR;
}

WspResult WspSConfirmedPush() { return WSP_RESULT_NO_ERROR; }

EncodedPData WspLEncodePushPDU(UINT8* headers, UINT32 headersLen, UINT8* pUserData, UINT32 length,
                               UINT8 tId, BOOL fTId, BOOL fConfirmed) {
  EncodedPData out = {nullptr, 0};
  const EncodedData len = WspLEncodeUintvar(headersLen);
  const UINT32 total = (fTId ? 1u : 0u) + 1u + len.length + headersLen + length;
  BOOL fBuf = FALSE;
  UINT8* p = WspLAllocateMemory(total, &fBuf);
  if (p != nullptr) {
    UINT32 n = 0;
    if (fTId) p[n++] = tId;
    p[n++] = fConfirmed ? WSP_PDUCONFIRMEDPUSH_TYPE : WSP_PDUPUSH_TYPE;
    std::memcpy(p + n, len.data, len.length);
    n += len.length;
    if (headersLen != 0) std::memcpy(p + n, headers, headersLen);
    n += headersLen;
    if (length != 0) std::memcpy(p + n, pUserData, length);
    out.data = p;
    out.length = total;
  }
  if (headers != nullptr) MemFree(headers);
  if (pUserData != nullptr) MemFree(pUserData);
  return out;
}
