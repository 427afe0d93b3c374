// The method primitives of a connected session: S-MethodInvoke, the result
// of a method coming up from WTP, S-MethodResult.res and S-MethodAbort, and
// the local abort of a method. A method holds one transaction entry and one
// slot (2 to 7) of its session's list from the invoke until it ends; the
// session's cMethod counts them and is bounded by the negotiated MOMR.
#include <cstring>

#include "MemMgr.h"
#include "WspHeader.h"
#include "WspSession.h"
#include "WtpDef.h"

namespace {

// Keeps a method's table entry, its slot in the session list and the session's cMethod count in
// step from invoke to end. WspSMethodInvoke fills all three before it sends. WspLMethodResultInd
// accepts a result only in METHOD_WAITING, and a good Reply moves the method to METHOD_COMPLETING,
// the one state WspSMethodResultRes answers from. Failures and aborts go through __WspEndMethod or
// WspLMethodAbort, which also abort the WTP transaction. The state lives in the global tables
// sessionState, transactionState and capabilities, so handles must be checked before they index
// them.
constexpr UINT32 WSP_ME_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WSP);

// Indexes sessionState without a check, so callers run WspLCheckParam on the handle first.
bool __WspSessionCarriesMethods(SessionHandle sessionHandle) {
  const UINT32 status = sessionState[sessionHandle].status;
  return status != SESSION_NULL && status != SESSION_SUSPENDED;
}

// The test for zero keeps the count from running below zero if an end is counted twice.
void __WspCountMethodEnd(SessionHandle sessionHandle) {
  if (sessionState[sessionHandle].cMethod > 0) --sessionState[sessionHandle].cMethod;
}

// The method a user primitive names: a method entry of the session, which
// carries methods. Only methods are the user's to answer or abort; the
// session's other transactions end with the session operations.
WspResult __WspFindUserMethod(SessionHandle sessionHandle, TransactionId tid,
                              UINT32* pITransaction) {
  // The order matters: the handle is validated before it indexes a table, and *pITransaction is
  // used only after the id has been mapped. An unknown id gives WSP_RESULT_UNABLE, while an entry
  // of another session gives WSP_RESULT_NO_SESSION.
  if (!WspLCheckParam(sessionHandle)) return WSP_RESULT_WRONG_PARAM;
  if (!WspLTIDMap(tid, pITransaction)) return WSP_RESULT_UNABLE;
  const TransactionState& t = transactionState[*pITransaction];
  if (t.sessionHandle != sessionHandle || !__WspSessionCarriesMethods(sessionHandle))
    return WSP_RESULT_NO_SESSION;
  if (t.transactionType != WSP_TR_METHOD) return WSP_RESULT_UNABLE;
  return WSP_RESULT_NO_ERROR;
}

// Ends a method with a reason: the entry and its slot released, the WTP
// transaction aborted and the user told.
WspResult __WspEndMethod(UINT32 iTransaction, Reason reason) {
  // Session and id are copied out first because the entry is cleared before the abort and the
  // indication that still need them.
  const SessionHandle session = transactionState[iTransaction].sessionHandle;
  const TransactionId tid = transactionState[iTransaction].transactionId;
  // If the entry cannot be cleared, nothing further happens: no WTP abort, no change to the count
  // and no indication.
  if (WspLClearTransactionTable(session, iTransaction) != WSP_RESULT_NO_ERROR)
    return WSP_RESULT_UNKNOWN;
  WspLWtpTrAbort(reason, tid);
  __WspCountMethodEnd(session);
  __WspCallMethodAbortInd(session, tid, reason);
  return WSP_RESULT_NO_ERROR;
}

// A Reply PDU for the method: status, headers and body to the user.
WspResult __WspMethodReply(UINT32 iTransaction, const UINT8* pdu, UINT32 length) {
  const SessionHandle session = transactionState[iTransaction].sessionHandle;
  const TransactionId tid = transactionState[iTransaction].transactionId;
  // The cursor starts behind the type and status octets. The shortest Reply is 3 bytes: type,
  // status and a headers length of 0.
  UINT32 cur = 2;
  UINT32 headersLen = 0;
  // The bounded read leaves cur at or below length, so length - cur cannot wrap. With 10 bytes and
  // a one-octet headers length of 4, cur is 3, 7 bytes remain, and the body gets 10 - 3 - 4 = 3.
  if (length < 3 || !WspLRetriveUintvarBounded(pdu, length, &cur, &headersLen) ||
      headersLen > length - cur) {
    SysDebugPrintf(WSP_ME_DEBUG_ERR, "WspLMethodResultInd: Reply runs past its %u bytes\n",
                   static_cast<unsigned>(length));
    return __WspEndMethod(iTransaction, REASON_PROTOERR);
  }
  const UINT8 status = pdu[1];
  const UINT32 bodyLen = length - cur - headersLen;
  char* headers = nullptr;
  if (headersLen != 0) {
    headers = WspLDecodeHeader(pdu + cur, headersLen, static_cast<INT32>(session),
                               static_cast<INT32>(tid), bodyLen, TRUE);
    // Reply headers that do not decode are handled like a lack of memory: the method is aborted
    // with REASON_CONGESTION, not REASON_PROTOERR.
    if (headers == nullptr) {
      WspLMethodAbort(REASON_CONGESTION, tid);
      return WSP_RESULT_NO_MEMORY;
    }
  }
  UINT8* body = nullptr;
  if (bodyLen != 0) {
    body = static_cast<UINT8*>(WspLMemAlloc(bodyLen));
    if (body == nullptr) {
      if (headers != nullptr) MemFree(headers);
      WspLMethodAbort(REASON_CONGESTION, tid);
      return WSP_RESULT_NO_MEMORY;
    }
    std::memcpy(body, pdu + cur + headersLen, bodyLen);
  }
  // Set before the user is called, so that a WspSMethodResultRes made from inside the indication
  // already finds the state it requires.
  transactionState[iTransaction].transactionStatus = METHOD_COMPLETING;
  const WspResult result = __WspCallMethodResultInd(session, tid, status, headers, body, bodyLen);
  if (result != WSP_RESULT_NO_ERROR) {
    WspLMethodAbort(REASON_CONGESTION, tid);
    return result;
  }
  return WSP_RESULT_NO_ERROR;
}

}  // namespace

// On success the request body is released with MemFree, so it must be a heap block the caller no
// longer uses. On every error it stays the caller's, and *pClientTransactionId is not written.
WspResult WspSMethodInvoke(SessionHandle sessionHandle, TransactionId* pClientTransactionId,
                           UINT8 method, const char* requestURI, const char* requestHeaders,
                           UINT8* pRequestBody, UINT32 requestBodyLen) {
  if (!WspLCheckParam(sessionHandle) || pClientTransactionId == nullptr)
    return WSP_RESULT_WRONG_PARAM;
  SessionState& s = sessionState[sessionHandle];
  if (!__WspSessionCarriesMethods(sessionHandle)) return WSP_RESULT_NO_SESSION;
  // With a MOMR of 1, a second invoke is refused until the first method has ended and been counted
  // down.
  if (s.cMethod >= capabilities[sessionHandle].MOMR) return WSP_RESULT_MOM_EXCEED;
  if (WspLHasUserAgent(requestHeaders)) return WSP_RESULT_UAGENT_NOT_ALLOWED;
  // This only finds a free index. The entry is filled further down, so the returns before that
  // have no table state to undo.
  UINT32 iTransaction = 0;
  if (!WspLFindEmptyTransactionTable(&iTransaction)) return WSP_RESULT_NO_HANDLE;

  const EncodedPData pdu = WspLEncodeMethodPDU(method, requestHeaders, requestURI, pRequestBody,
                                               requestBodyLen, 0, FALSE, 0);
  if (pdu.data == nullptr) return WSP_RESULT_NO_MEMORY;
  // Repeats the size test by which WspLAllocateMemory chose pool or heap. The two must agree,
  // because fBuf tells WTP and WspLFreeSendMemory which kind of block this is.
  const BOOL fBuf = pdu.length <= static_cast<UINT32>(WAP_BUFFER_SIZE) ? TRUE : FALSE;
  UINT32 slot = 0;
  if (!WspLFindEmptyTransactionList(sessionHandle, &slot)) {
    WspLFreeSendMemory(pdu.data, fBuf);
    return WSP_RESULT_NO_HANDLE;
  }
  // Entry, slot and count are complete before WTP is called; only the transaction id has to wait
  // for the call to return.
  TransactionState& t = transactionState[iTransaction];
  t.transactionType = WSP_TR_METHOD;
  t.transactionStatus = METHOD_REQUESTING;
  t.messageSize = 0;
  t.sessionHandle = sessionHandle;
  s.transactionList[slot] = static_cast<UINT8>(iTransaction);
  ++s.cMethod;

  TransactionId tid = 0;
  const UINT32 sent = WspLWtpTrInvoke(s.clientSocket, s.serverSocket, TRUE, pdu.data, pdu.length,
                                      fBuf, CLASSTYPE_2, &tid, s.hWdpSocket);
  t.transactionId = tid;
  if (WspLCheckFatalError(sessionHandle, sent, 1) == 1) {
    *pClientTransactionId = tid;
    if (pRequestBody != nullptr) MemFree(pRequestBody);
    return WSP_RESULT_NO_ERROR;
  }
  // The send failed, so entry, count and PDU are all given back here.
  const WspResult released = WspLClearTransactionTable(sessionHandle, iTransaction);
  __WspCountMethodEnd(sessionHandle);
  WspLFreeSendMemory(pdu.data, fBuf);
  return released != WSP_RESULT_NO_ERROR ? WSP_RESULT_UNKNOWN : WSP_RESULT_NOT_RESPONDING;
}

// Checks go from the transaction to its session, its state and the size, and only then to the
// content. A PDU that is empty or not a Reply ends the method with REASON_PROTOERR.
WspResult WspLMethodResultInd(TransactionId transactionId, const UINT8* pPDUTypeData,
                              UINT32 PDUTypeDataLen) {
  UINT32 iTransaction = 0;
  if (!WspLTIDMap(transactionId, &iTransaction)) return WSP_RESULT_NO_HANDLE;
  const TransactionState& t = transactionState[iTransaction];
  const SessionHandle session = t.sessionHandle;
  if (!WspLCheckParam(session) || !__WspSessionCarriesMethods(session)) {
    WspLMethodAbort(REASON_CONGESTION, transactionId);
    return WSP_RESULT_NO_SESSION;
  }
  if (t.transactionStatus != METHOD_WAITING) {
    WspLMethodAbort(REASON_CONGESTION, transactionId);
    return WSP_RESULT_UNABLE;
  }
  // A result of exactly clientSDUSize bytes is still accepted; one byte more ends the method with
  // REASON_MRUEXCEEDED.
  if (PDUTypeDataLen > capabilities[session].clientSDUSize) {
    UINT32 slot = 0;
    if (!WspLFindTransactionListByI(iTransaction, &slot)) {
      WspLMethodAbort(REASON_CONGESTION, transactionId);
      return WSP_RESULT_NO_HANDLE;
    }
    return __WspEndMethod(iTransaction, REASON_MRUEXCEEDED);
  }
  if (pPDUTypeData != nullptr && PDUTypeDataLen != 0 && pPDUTypeData[0] == WSP_PDUREPLY_TYPE)
    return __WspMethodReply(iTransaction, pPDUTypeData, PDUTypeDataLen);
  return __WspEndMethod(iTransaction, REASON_PROTOERR);
}

// Success with *pExit null means an acknowledgement without headers. That is the outcome for empty
// headers, for a session without the acknowledgement header option, and for headers that do not
// encode.
WspResult WspLEncodeAckHeaders(SessionHandle sessionHandle, const char* headers, UINT8** pExit,
                               UINT32* pExitLen, BOOL* pFBuf) {
  *pExit = nullptr;
  *pExitLen = 0;
  *pFBuf = FALSE;
  const UINT8 options = capabilities[sessionHandle].protocolOptions;
  if (headers == nullptr || headers[0] == '\0' ||
      (options & WSP_CAPABILITY_OPTION_ACKHEADER_FLAG) == 0)
    return WSP_RESULT_NO_ERROR;
  UINT32 length = 0;
  UINT8* encoded = WspLEncodeHeader(headers, &length, FALSE);
  if (encoded == nullptr) return WSP_RESULT_NO_ERROR;
  if (length <= static_cast<UINT32>(WAP_BUFFER_SIZE)) {
    // A text that fits is moved to the end of a pool buffer and the heap copy freed; a longer one
    // is handed on as the heap block itself, with *pFBuf FALSE.
    UINT8* buf = WapAllocateBuffer(&gWAPSendBuffersPool);
    if (buf == nullptr) {
      MemFree(encoded);
      return WSP_RESULT_NO_MEMORY;
    }
    *pExit = WspLGetStartPointer(buf, length);
    std::memcpy(*pExit, encoded, length);
    MemFree(encoded);
    *pFBuf = TRUE;
  } else {
    *pExit = encoded;
  }
  *pExitLen = length;
  return WSP_RESULT_NO_ERROR;
}

WspResult WspSMethodResultRes(SessionHandle sessionHandle, TransactionId clientTransactionId,
                              const char* pResAckHeaders) {
  UINT32 iTransaction = 0;
  const WspResult found = __WspFindUserMethod(sessionHandle, clientTransactionId, &iTransaction);
  if (found != WSP_RESULT_NO_ERROR) return found;
  // Refuses an answer before the Reply has been delivered.
  if (transactionState[iTransaction].transactionStatus != METHOD_COMPLETING)
    return WSP_RESULT_UNABLE;

  UINT8* exit = nullptr;
  UINT32 exitLen = 0;
  BOOL fBuf = FALSE;
  if (WspLEncodeAckHeaders(sessionHandle, pResAckHeaders, &exit, &exitLen, &fBuf) !=
      WSP_RESULT_NO_ERROR)
    return WSP_RESULT_NO_MEMORY;
  const UINT32 sent = WspLWtpTrResultRes(exit, exitLen, fBuf, clientTransactionId);
  if (WspLCheckFatalError(sessionHandle, sent, 2) == 1) {
    __WspCountMethodEnd(sessionHandle);
    if (WspLClearTransactionTable(sessionHandle, iTransaction) != WSP_RESULT_NO_ERROR)
      return WSP_RESULT_UNKNOWN;
    return WSP_RESULT_NO_ERROR;
  }
  // Only the encoded headers are released here; this path leaves the method's entry and count
  // untouched.
  WspLFreeSendMemory(exit, fBuf);
  return WSP_RESULT_NOT_RESPONDING;
}

WspResult WspSMethodAbort(SessionHandle sessionHandle, TransactionId transactionId) {
  UINT32 iTransaction = 0;
  const WspResult found = __WspFindUserMethod(sessionHandle, transactionId, &iTransaction);
  if (found != WSP_RESULT_NO_ERROR) return found;
  if (transactionState[iTransaction].transactionStatus == METHOD_NULL) return WSP_RESULT_UNABLE;
  // The two sides get different reasons: WTP is given REASON_PEERREQ, the user REASON_USERREQ. The
  // user is told last, when the slot is already free.
  WspLWtpTrAbort(REASON_PEERREQ, transactionId);
  __WspCountMethodEnd(sessionHandle);
  if (WspLClearTransactionTable(sessionHandle, iTransaction) != WSP_RESULT_NO_ERROR)
    return WSP_RESULT_UNKNOWN;
  __WspCallMethodAbortInd(sessionHandle, transactionId, REASON_USERREQ);
  return WSP_RESULT_NO_ERROR;
}

// Ends a method by transaction id alone, without the user primitives' check of session and type.
// It empties the slot and entry itself instead of calling WspLClearTransactionTable.
WspResult WspLMethodAbort(Reason reason, TransactionId transactionId) {
  UINT32 iTransaction = 0;
  if (!WspLTIDMap(transactionId, &iTransaction)) return WSP_RESULT_UNABLE;
  TransactionState& t = transactionState[iTransaction];
  const SessionHandle session = t.sessionHandle;
  WspLWtpTrAbort(reason, transactionId);
  if (WspLCheckParam(session)) __WspCountMethodEnd(session);
  UINT32 slot = 0;
  if (!WspLFindTransactionListByI(iTransaction, &slot)) return WSP_RESULT_UNABLE;
  sessionState[session].transactionList[slot] = WSP_TRLIST_EMPTY;
  // Read before the status is overwritten, since a method in METHOD_HOLDING is ended without an
  // indication to the user.
  const bool holding = t.transactionStatus == METHOD_HOLDING;
  t.transactionType = WSP_TR_NULL;
  t.transactionStatus = TRANSACTION_NULL;
  if (!holding) __WspCallMethodAbortInd(session, transactionId, reason);
  return WSP_RESULT_NO_ERROR;
}
