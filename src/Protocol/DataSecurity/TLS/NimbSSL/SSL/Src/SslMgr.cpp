// The SSL manager's client records, its callback manager, alert processing
// and SSL results. The callbacks run inside the SSL code, so a callback must
// not close its connection itself.
#include "SslMgr.h"

#include <cstdio>
#include <cstring>

#include "OemSslSocket.h"
#include "SecCertMgr.h"
#include "SslRecord.h"
#include "SslSys.h"
#include "SysBase.h"

// Keeps the table of client records and ties the record layer to its clients. A connection leads
// to its record through hSession, an outside caller through the socket. Outgoing records are
// encoded behind the pending bytes of the connection's send buffer and flushed as far as the
// socket takes them. A failed encode becomes a local alert, and SslProcessAlert tells the client,
// sends what is due, then either restores the record state or closes the connection. The last SSL
// result is one value shared by all connections, so a later error replaces an earlier one.
TSsl gSsl;
UINT8 gLastError = SSL_ERROR_NO_ERROR;
int gNumActiveAppls = 0;
BOOL gSslRegisterStatus = FALSE;

// The index is unsigned, so the upper bound is the only test needed. The record may be a free one;
// callers that care must look at Status.
SslEntity* SslGetEntity(UINT16 entityIndex) {
  return entityIndex < SSL_MAX_ENTITY ? &gSsl.sslEntity[entityIndex] : nullptr;
}

namespace {

SslSecurityPolicy gSslPolicy = SSL_DEFAULT_SECURITY_POLICY;

}  // namespace

// Copies the caller's structure, which need not outlive the call.
void SslSetSecurityPolicy(const SslSecurityPolicy* pPolicy) {
  gSslPolicy = pPolicy != nullptr ? *pPolicy : SSL_DEFAULT_SECURITY_POLICY;
}

const SslSecurityPolicy& SslGetSecurityPolicy() { return gSslPolicy; }

BOOL SslSetServerName(HSocket sock, const char* szName) {
  int i = SslFindEntityBySocket(sock);
  if (i < 0) return FALSE;
  size_t n = szName != nullptr ? strlen(szName) : 0;
  // Refused before anything is written, so a name that is too long leaves the earlier one in
  // place. The limit keeps one byte for the terminator.
  if (n >= SSL_SERVER_NAME_SIZE) return FALSE;
  SslEntity& e = gSsl.sslEntity[i];
  if (n != 0) memcpy(e.szServerName, szName, n);
  e.szServerName[n] = '\0';
  return TRUE;
}

void SslGetConnectionServerName(const SSLConnectionState* pConn, char* szOut) {
  szOut[0] = '\0';
  if (pConn == nullptr) return;
  const SslEntity* e = SslGetEntity(pConn->hSession);
  if (e != nullptr && e->szServerName[0] != '\0') {
    // Copies the whole field rather than the string, so szOut must really hold
    // SSL_SERVER_NAME_SIZE bytes.
    memcpy(szOut, e->szServerName, SSL_SERVER_NAME_SIZE);
    szOut[SSL_SERVER_NAME_SIZE - 1] = '\0';
    return;
  }
  // Without a name the connection was opened for the address itself.
  UINT32 a = pConn->peerAddr.address.ipv4;
  snprintf(szOut, SSL_SERVER_NAME_SIZE, "%u.%u.%u.%u", static_cast<unsigned>(a >> 24),
           static_cast<unsigned>((a >> 16) & 0xFF), static_cast<unsigned>((a >> 8) & 0xFF),
           static_cast<unsigned>(a & 0xFF));
}

// Testing Status as well as the handle keeps free records from matching.
int SslFindEntityBySocket(HSocket sock) {
  if (sock == INVALID_HOBJ) return -1;
  for (int i = 0; i < SSL_MAX_ENTITY; ++i)
    if (gSsl.sslEntity[i].Status > SSL_STATUS_NULL && gSsl.sslEntity[i].hSocket == sock) return i;
  return -1;
}

// Puts the SSL code in the upper 16 bits and the module in the lower ones: 40 becomes (40 << 16) |
// MID_SSL. A code outside the list gives one fixed value, so its number is lost.
UINT32 SslError2SysError(SSLResult error) {
  switch (error) {
    case 0:
    case 10:
    case 20:
    case 21:
    case 22:
    case 30:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 46:
    case 47:
    case 48:
    case 49:
    case 50:
    case 51:
    case 60:
    case 70:
    case 71:
    case 80:
    case 90:
    case 100:
    case 254:
      return (static_cast<UINT32>(error) << 16) | MID_SSL;
    case 45:  // expired reads as "certificate unknown"
      return (46u << 16) | MID_SSL;
    default:
      return 0xFF0042;
  }
}

SSLResult SslSetError(SSLResult error) {
  gLastError = error;
  SysSetLastError(SslError2SysError(error));
  return error;
}

// Reading consumes the result. The system last error is written again from the value read, so a
// second call in a row also replaces it, with the value for SSL_ERROR_NO_ERROR.
SSLResult SslGetLastError() {
  SSLResult r = gLastError;
  gLastError = SSL_ERROR_NO_ERROR;
  SysSetLastError(SslError2SysError(r));
  return r;
}

// Fills one parameter block, picks the client's callback for the type and returns the low byte of
// what the callback left in the block. Without a callback the answer is SSL_ERROR_NO_ERROR.
SSLResult SslCallbackMgr(UINT8 type, const UINT8* pData, UINT16 u16Param, UINT32 u32Param,
                         SSLConnectionState* pConn) {
  _tagCallbackParams params;
  memset(&params, 0, sizeof params);
  // A close is looked up by the socket in u32Param, so it works without a connection; pConn is not
  // used here.
  if (type == SSL_CB_TYPE_CLOSE) {
    int e = SslFindEntityBySocket(static_cast<HSocket>(u32Param));
    if (e < 0) return SSL_ERROR_UNEXPECTED_MESSAGE;
    SslCallback cb = gSsl.sslEntity[e].SysInfo.callBacks.terminateCb;
    if (cb == nullptr) return SSL_ERROR_NO_ERROR;
    params.errorCode = u16Param & 0xFF;
    params.param1 = u32Param;
    cb(static_cast<HSocket>(u32Param), &params);
    return static_cast<SSLResult>(params.errorCode & 0xFF);
  }
  if (type >= SSL_CB_TYPE_HANDSHAKE && type <= SSL_CB_TYPE_SELECT_CERT &&
      !REQUIRE_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SSL_ERROR_INTERNAL_ERROR;
  if (pConn == nullptr || pConn->pSysInfo == nullptr) {
    SysSetLastError(SslError2SysError(SSL_ERROR_ILLEGAL_PARAMETER));
    return SSL_ERROR_ILLEGAL_PARAMETER;
  }
  const SSLCallbacks& cbs = pConn->pSysInfo->callBacks;
  // State and step are masked but not shifted: an alert state of 3 reaches the callback as 0x0300.
  params.state = pConn->connectionState & SSL_MASK_RECORD_STATE;
  params.step = pConn->connectionState & SSL_MASK_HANDSHAKE_STEP;
  params.errorCode = u32Param & 0xFF;
  params.dataLen = u16Param;
  params.pData = pData;
  SslCallback cb = nullptr;
  switch (type) {
    case SSL_CB_TYPE_HANDSHAKE:
      cb = cbs.handshakeInfoCb;
      break;
    case SSL_CB_TYPE_APPDATA:
      cb = cbs.appdataCb;
      break;
    case SSL_CB_TYPE_SELECT_CERT:
      cb = cbs.selectCertCb;
      break;
    case SSL_CB_TYPE_GET_PINCODE:
      cb = cbs.getPincodeCb;
      break;
    case SSL_CB_TYPE_COMMIT:
      cb = cbs.commitCb;
      params.param1 = pConn->peerAddr.address.ipv4;
      params.param2 = pConn->peerAddr.port;
      // Cleared before the callback runs and even when none is set, so one commit is reported
      // once.
      pConn->connectionState &= static_cast<UINT16>(~SSL_STATE_COMMIT);
      break;
    case SSL_CB_TYPE_ALERT:
      cb = cbs.alertCb;
      params.param1 = pConn->alert.alertLevel;
      params.param2 = pConn->alertLocation;
      break;
    case SSL_CB_TYPE_VERIFY_CERT: {
      UINT16 rs = SslRecordState(pConn->connectionState);
      // An undecided certificate is put to the client, with the first data byte passed by value in
      // param1. An accepted one has no callback: it releases the flight that was held back,
      // provided it is the client's turn to write.
      if (pConn->certStatus == SSL_CERT_STATUS_UNKNOWN) {
        cb = cbs.verifyInfoCb;
        params.param1 = pData != nullptr ? pData[0] : 0;
        params.pData = nullptr;
        params.dataLen = 0;
      } else if (pConn->certStatus == SSL_CERT_STATUS_SUCCESS &&
                 (rs == SSL_RECORD_STATE_HANDSHAKE || rs == SSL_RECORD_STATE_CHANGE_CIPHER_SPEC) &&
                 (pConn->connectionState & SSL_STATE_WRITE_MORE) != 0) {
        pConn->bCertActiveTimer = FALSE;
        SslSendNextFlight(pConn);
      }
      break;
    }
    default:
      break;
  }
  if (cb == nullptr) return SSL_ERROR_NO_ERROR;
  cb(pConn->sock, &params);
  // A certificate choice is answered in param1, the other types in errorCode. The low byte alone
  // survives, so SSL_CERT_ID_PROCEED comes back as 0xFF.
  return static_cast<SSLResult>(
      (type == SSL_CB_TYPE_SELECT_CERT ? params.param1 : params.errorCode) & 0xFF);
}

// The buffer holds sent bytes (uSGarbageLen), then pending ones (uSDataLen), then free room. If
// the socket takes 200 of 300 bytes, the counts become 200 and 100, and a later call goes on at
// offset 200. Only a fully sent buffer is rewound to its start.
BOOL SslFlushSendBuffer(SSLConnectionState* pConn) {
  if (pConn == nullptr || pConn->pSendBuffer == nullptr) return FALSE;
  while (pConn->uSDataLen > 0) {
    int n = ksys_sock_send(pConn->sock, pConn->pSendBuffer + pConn->uSGarbageLen,
                           static_cast<int>(pConn->uSDataLen), 0);
    if (n < 1) return FALSE;
    pConn->uSGarbageLen += static_cast<UINT32>(n);
    pConn->uSDataLen -= static_cast<UINT32>(n);
  }
  pConn->uSGarbageLen = 0;
  pConn->uSFreeLen = pConn->uSTotalLen;
  return TRUE;
}

namespace {

// Encodes the records of the current state behind the pending send data.
SSLResult __SslEncodeIntoSendBuffer(SSLConnectionState* pConn) {
  // With 1000 bytes in total, 200 sent and 100 pending, encoding starts at offset 300 with room
  // for 700. The counts change on success alone, so records of a failed encode are not sent.
  UINT32 end = pConn->uSGarbageLen + pConn->uSDataLen;
  UINT32 len = pConn->uSTotalLen - end;
  SSLResult r = SslEncodeRecords(pConn->pSendBuffer + end, &len, pConn);
  if (r != SSL_ERROR_NO_ERROR) return r;
  pConn->uSDataLen += len;
  pConn->uSFreeLen = pConn->uSTotalLen - pConn->uSGarbageLen - pConn->uSDataLen;
  return SSL_ERROR_NO_ERROR;
}

}  // namespace

// When encoding fails the alert has been processed on return, and the connection may already be
// closed. A socket that blocks is no failure.
SSLResult SslSendNextFlight(SSLConnectionState* pConn) {
  if (!REQUIRE_TEXT(pConn != nullptr, "pCurrentConnection != NULL"))
    return SSL_ERROR_INTERNAL_ERROR;
  SSLResult r = __SslEncodeIntoSendBuffer(pConn);
  if (r != SSL_ERROR_NO_ERROR) {
    pConn->alertLocation = SSL_LOCAL_ALERT;
    SslProcessAlert(r, pConn);
    return r;
  }
  // Bytes a blocked socket did not take stay for the next write event.
  SslFlushSendBuffer(pConn);
  return SSL_ERROR_NO_ERROR;
}

int SslProcessAlert(SSLResult error, SSLConnectionState* pConn) {
  if (!REQUIRE_TEXT(pConn != nullptr, "pCurrentConnection != NULL")) return 0;
  // The alert state makes SslEncodeRecords write an alert record and is what the callback sees;
  // the old state is kept for alerts the connection survives.
  UINT16 saved = pConn->connectionState & SSL_MASK_RECORD_STATE;
  pConn->connectionState = static_cast<UINT16>((pConn->connectionState & ~SSL_MASK_RECORD_STATE) |
                                               (SSL_RECORD_STATE_ALERT << 8));
  if (pConn->alertLocation == SSL_LOCAL_ALERT) {
    pConn->alert.alertDesc = error;
    pConn->alert.alertLevel = error == SSL_ERROR_CLOSE_NOTIFY || error == SSL_ERROR_NO_CERTIFICATE
                                  ? SSL_ALT_LEVEL_WARNING
                                  : SSL_ALT_LEVEL_FATAL;
  }
  SslCallbackMgr(SSL_CB_TYPE_ALERT, nullptr, 0, error, pConn);
  if (pConn->alertLocation == SSL_PEER_ALERT && error == SSL_ERROR_CLOSE_NOTIFY)
    pConn->bPeerCloseNotify = TRUE;
  // The peer's alerts are not answered, except a close notify, which gets one in return.
  if (pConn->alertLocation == SSL_LOCAL_ALERT || error == SSL_ERROR_CLOSE_NOTIFY) {
    pConn->alert.alertDesc = error;
    pConn->alert.alertLevel = error == SSL_ERROR_CLOSE_NOTIFY || error == SSL_ERROR_NO_CERTIFICATE
                                  ? SSL_ALT_LEVEL_WARNING
                                  : SSL_ALT_LEVEL_FATAL;
    if (__SslEncodeIntoSendBuffer(pConn) == SSL_ERROR_NO_ERROR) SslFlushSendBuffer(pConn);
    pConn->uSGarbageLen = pConn->uSDataLen = 0;
    pConn->uSFreeLen = pConn->uSTotalLen;
  }
  // Set after the callback and the sending, both of which may have stored another result.
  SslSetError(error);
  // Any level but fatal lets the connection go on, except for a close notify, which ends it at
  // either level.
  if (pConn->alert.alertLevel != SSL_ALT_LEVEL_FATAL && error != SSL_ERROR_CLOSE_NOTIFY) {
    pConn->connectionState =
        static_cast<UINT16>((pConn->connectionState & ~SSL_MASK_RECORD_STATE) | saved);
    return 1;
  }
  SslEntity* e = SslGetEntity(pConn->hSession);
  // The client stays registered; only its connection ends.
  if (e != nullptr) e->Status = SSL_STATUS_SETTING;
  SslCloseConnectionImmediate(pConn->sock, pConn->hSession);
  return 0;
}

void SslUnregisterClientEx(HSocket hSocket) {
  int i = SslFindEntityBySocket(hSocket);
  // A socket without a client resets the count and closes the connections of all clients.
  if (i < 0) {
    gNumActiveAppls = 0;
    SslCloseAllConnections();
    return;
  }
  SslEntity* e = &gSsl.sslEntity[i];
  SslInvalidateSession(&e->aSession);
  e->Status = SSL_STATUS_NULL;
  e->did = static_cast<DID>(-1);
  e->hSocket = INVALID_HOBJ;
  SslFreeSysInfo(&e->SysInfo);
  // The count may already be 0 after such a reset, hence the test.
  if (gNumActiveAppls > 0) --gNumActiveAppls;
  if (gNumActiveAppls == 0) {
    gSslRegisterStatus = FALSE;
    SslCloseAllConnections();
    CmWpkiClean();
  }
}

void SslCheckCertAnswerTimeOut() {
  if (gpConnections == nullptr) return;
  UINT32 now = ksys_time();
  for (int i = 0; i < gConnectionPoolSize && gpConnections != nullptr; ++i) {
    SSLConnectionState* c = &gpConnections[i];
    // A start at 100 is still waiting at 109 and is closed at 110. The pool pointer is tested on
    // each pass, as the previous one may have closed a connection.
    if (!c->isAllocated || !c->bCertActiveTimer ||
        now - c->CertVerifyStartTime <= SSL_CERT_ANSWER_TIME_OUT)
      continue;
    // Cleared first so that the same question cannot time out twice. The local location makes
    // SslProcessAlert send the alert, at fatal level.
    c->bCertActiveTimer = FALSE;
    c->alertLocation = SSL_LOCAL_ALERT;
    SslProcessAlert(SSL_ERROR_UNKNOWN_CA, c);
  }
}
