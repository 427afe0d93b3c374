// The session layer's use of the secure transport: the entry the WAP
// service registers (the secure transport links the session layer, so the
// session layer reaches it only through this table), the commit and
// terminate indications that move a secure connect on, the end of a secure
// session's connection and the secure connectionless send.
#include <cstring>

#include "WspSession.h"
#include "WtpDef.h"

namespace {

constexpr UINT32 WSP_SC_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WSP);
constexpr UINT8 SECURE_ALERT_FATAL = 3;
constexpr UINT8 SECURE_ALERT_USER_CANCELED = 1;

WspSecureTransport gWspSecure;

// The session whose client and server sockets are the two given; -1 when none.
INT32 __WspFindSessionbySocket(const Socket& client, const Socket& server) {
  for (UINT32 h = 0; h < WSP_MAX_SESSION; ++h) {
    const SessionState& s = sessionState[h];
    if (s.status != SESSION_NULL && WspLSameEnd(s.clientSocket, client) &&
        WspLSameEnd(s.serverSocket, server)) {
      return static_cast<INT32>(h);
    }
  }
  return -1;
}

BOOL BufKind(UINT32 length) {
  return length <= static_cast<UINT32>(WAP_BUFFER_SIZE) ? TRUE : FALSE;
}

// The session of a secure connection's indication; none: a debug line.
bool SecureSession(const char* who, const Socket& client, const Socket& server, SessionHandle* pH) {
  const INT32 found = __WspFindSessionbySocket(client, server);
  if (found < 0) {
    SysDebugPrintf(WSP_SC_DEBUG_INFO, "%s: no session for the secure connection\n", who);
    return false;
  }
  *pH = static_cast<SessionHandle>(found);
  return true;
}

// The held Connect or Resume PDU goes out as the session's acknowledged
// class 2 invoke, in the transaction entry kept for it.
void SendHeldPdu(Socket sourceSocket, Socket destSocket) {
  SessionHandle h = 0;
  if (!SecureSession("WapSecCommit", sourceSocket, destSocket, &h)) return;
  SessionState& s = sessionState[h];
  if (SecConBuf.pUserData == nullptr || SecConBuf.iSession != h) {
    // What is held (if anything) is another session's.
    SysDebugPrintf(WSP_SC_DEBUG_INFO, "WapSecCommit: no PDU held for session %u\n",
                   static_cast<unsigned>(h));
    return;
  }
  const ConnectQueue held = SecConBuf;
  SecConBuf = ConnectQueue{};
  const bool resume = held.type == WSP_TR_RESUME;
  const UINT8 i = s.transactionList[resume ? WSP_TRLIST_RESUME : WSP_TRLIST_CONNECT];
  if (i >= WSP_MAX_TRANSACTION || transactionState[i].transactionId != WSP_TID_PENDING ||
      transactionState[i].sessionHandle != h ||
      s.status != (resume ? SESSION_RESUMING : SESSION_CONNECTING)) {
    // The session has moved on since the PDU was held.
    WspLFreeSendMemory(held.pUserData, held.fBuf);
    return;
  }
  TransactionId tid = 0;
  const UINT32 sent = WspLWtpTrInvoke(s.clientSocket, s.serverSocket, TRUE, held.pUserData,
                                      held.length, held.fBuf, CLASSTYPE_2, &tid, s.hWdpSocket);
  if (resume) {
    if (WspLCheckFatalError(h, sent, 4) == 1) {
      WspLRecordTransaction(i, WSP_TR_RESUME, h, tid);
      return;
    }
    WspLFreeSendMemory(held.pUserData, held.fBuf);
    // The resume did not go out: the session is suspended again (unless
    // the failure has already moved it on).
    if (s.status == SESSION_RESUMING) WspLSuspendSession(REASON_SUSPEND, h);
    return;
  }
  if (sent != WTP_RESULT_OK) {
    // The session stays connecting until the user disconnects it.
    ClearCapability(h);
    WspLFreeSendMemory(held.pUserData, held.fBuf);
    return;
  }
  WspLRecordTransaction(i, WSP_TR_CONNECT, h, tid);
  s.status = SESSION_CONNECTING;
}

}  // namespace

ConnectQueue SecConBuf;

BOOL WspLSameEnd(const Socket& a, const Socket& b) {
  return std::memcmp(&a.address, &b.address, 4) == 0 && a.port == b.port ? TRUE : FALSE;
}

void WspLForgetHeld(SessionHandle h) {
  if (SecConBuf.pUserData == nullptr || SecConBuf.iSession != h) return;
  WspLFreeSendMemory(SecConBuf.pUserData, SecConBuf.fBuf);
  SecConBuf = ConnectQueue{};
}

void WspSetSecureTransport(const WspSecureTransport* ops) {
  gWspSecure = ops != nullptr ? *ops : WspSecureTransport{};
}

void WapSecCommitCnf(Socket sourceSocket, Socket destSocket) {
  SendHeldPdu(sourceSocket, destSocket);
}

void WapSecCommitInd(Socket sourceSocket, Socket destSocket) {
  SendHeldPdu(sourceSocket, destSocket);
}

void WapSecTerminateInd(Socket sourceSocket, Socket destSocket) {
  SessionHandle h = 0;
  if (!SecureSession("WapSecTerminateInd", sourceSocket, destSocket, &h)) return;
  // The secure connection is already gone: the teardown must not end it again.
  sessionState[h].bSecure = FALSE;
  WspLForgetHeld(h);
  WspLDisconnectSession(h, REASON_DISCONNECT);
}

WspResult WspLSecureCreate(SessionHandle h, EncodedPData pdu, UINT32 type, UINT32 iTransaction) {
  SessionState& s = sessionState[h];
  if (SecConBuf.pUserData != nullptr) WspLFreeSendMemory(SecConBuf.pUserData, SecConBuf.fBuf);
  SecConBuf.pUserData = pdu.data;
  SecConBuf.length = pdu.length;
  SecConBuf.fBuf = BufKind(pdu.length);
  SecConBuf.iSession = h;
  SecConBuf.type = type;
  // The entry is kept for the PDU until it goes out, so that nothing else
  // takes it meanwhile; the session is in its new state before the start,
  // as a connection that exists already commits at once.
  const UINT8 slot = type == WSP_TR_RESUME ? WSP_TRLIST_RESUME : WSP_TRLIST_CONNECT;
  WspLRecordTransaction(iTransaction, type, h, WSP_TID_PENDING);
  s.transactionList[slot] = static_cast<UINT8>(iTransaction);
  const UINT32 before = s.status;
  s.status = type == WSP_TR_RESUME ? SESSION_RESUMING : SESSION_CONNECTING;
  s.bSecure = TRUE;
  const WspSecureCallbacks callbacks = {WapSecTerminateInd, WapSecCommitCnf, WapSecCommitInd};
  const INT32 result =
      gWspSecure.Create == nullptr
          ? -1
          : gWspSecure.Create(s.clientSocket, s.serverSocket, &callbacks, s.hWdpSocket);
  if (result == 0) return WSP_RESULT_NO_ERROR;
  SysDebugPrintf(WSP_SC_DEBUG_INFO, "WspLSecureCreate: secure connection refused (%d)\n",
                 static_cast<int>(result));
  transactionState[iTransaction].transactionType = WSP_TR_NULL;
  transactionState[iTransaction].transactionStatus = TRANSACTION_NULL;
  s.transactionList[slot] = WSP_TRLIST_EMPTY;
  s.status = before;
  s.bSecure = FALSE;
  WspLForgetHeld(h);
  return WSP_RESULT_NOT_RESPONDING;
}

void WspLEndSecure(SessionHandle h) {
  SessionState& s = sessionState[h];
  if (s.bSecure == FALSE) return;
  s.bSecure = FALSE;
  if (gWspSecure.Terminate != nullptr) {
    gWspSecure.Terminate(s.clientSocket, s.serverSocket, SECURE_ALERT_FATAL,
                         SECURE_ALERT_USER_CANCELED);
  }
}

WspResult WspLSendPDUByWtls(Socket sourceSocket, Socket destSocket, EncodedPData encodedPDU) {
  const BOOL fBuf = BufKind(encodedPDU.length);
  // The secure transport takes the PDU whatever its answer.
  if (gWspSecure.Unitdata == nullptr) {
    WspLFreeSendMemory(encodedPDU.data, fBuf);
    return WSP_RESULT_NOT_RESPONDING;
  }
  const INT32 result = gWspSecure.Unitdata(sourceSocket, destSocket, encodedPDU.data,
                                           static_cast<UINT16>(encodedPDU.length), fBuf);
  return result == 0 ? WSP_RESULT_NO_ERROR : WSP_RESULT_NOT_RESPONDING;
}
