// The SSL connection pool, the clients' sessions, the resumption cache and
// the time-outs. Everything runs in the task that handles the SSL events;
// there is no lock.
#include "SslConnection.h"

#include <cstring>

#include "OemSslSocket.h"
#include "SslMgr.h"
#include "SslSys.h"
#include "SysBase.h"

// Keeps up to six SSL connections in a pool allocated on first use, one session record per client,
// and a ten-entry cache that a later handshake can resume from. SslCreateNewConnectionState claims
// a free record, SslSetupNewSession attaches the client's session to it, and __SslLoadHSResInfo
// can then fill both from the cache. Timer events enter at SslHandleTimeOut, which picks the
// action by comparing handles. Closing the last connection frees the whole pool, so a record
// pointer must not be kept across a close. Pending security parameters may belong to the
// connection or to its session, so the code compares pointers before it frees them.
SSLConnectionState* gpConnections = nullptr;
int gNumActiveConnections = 0;
// One flag for all clients: set while a scheduled close waits for its timer.
BOOL gbClosePending = FALSE;
SSLHSResumptionInfo hsResumptionInfo[SSL_MAX_HSRESUMPTION_INFO];

namespace {

// Frees what a record holds and marks it free.
void __SslReleaseRecord(SSLConnectionState* c) {
  // The sizes passed here must be the current allocated lengths, so whoever resizes a buffer has
  // to keep these fields in step. The sock field is left alone; the callers that close the socket
  // set it to INVALID_HOBJ themselves.
  ksys_mem_free(&c->pSendBuffer, c->uSTotalLen);
  ksys_mem_free(&c->pRecvBuffer, c->uRTotalLen);
  ksys_mem_free(&c->pRecvAppData, c->uRecvAppDataLen);
  SslFreePendingParams(c);
  SslFreeKeyInfo(&c->pKeyInfo);
  SecCrEvpFree(&c->srvrWrite);
  SecCrEvpFree(&c->clntWrite);
  c->isAllocated = FALSE;
  c->isValidSocket = FALSE;
}

void __SslFreePool() {
  if (gpConnections == nullptr) return;
  for (int i = 0; i < gConnectionPoolSize; ++i)
    if (gpConnections[i].isAllocated) __SslReleaseRecord(&gpConnections[i]);
  // The rest of the code takes a null gpConnections to mean that there is no pool, and the next
  // connection then allocates a new one.
  ksys_mem_free(&gpConnections, gConnectionPoolSize * sizeof(SSLConnectionState));
  gNumActiveConnections = 0;
}

// Compares IPv4 address and port; the address type plays no part.
bool __SslSamePeer(const Socket& a, const Socket* b) {
  return a.address.ipv4 == b->address.ipv4 && a.port == b->port;
}

// Copies a server name into a field of SSL_SERVER_NAME_SIZE bytes.
void __SslCopyName(char* dst, const char* src) {
  // Reads at most 255 characters, so the terminator always fits: a name of 300 characters is cut
  // to 255 and the zero lands in dst[255]. A null source gives an empty name.
  size_t n = src != nullptr ? strnlen(src, SSL_SERVER_NAME_SIZE - 1) : 0;
  if (n != 0) memcpy(dst, src, n);
  dst[n] = '\0';
}

// A null b counts as the empty name, so it matches a session stored without one. The first
// argument must not be null.
bool __SslSameName(const char* a, const char* b) {
  return strncmp(a, b != nullptr ? b : "", SSL_SERVER_NAME_SIZE) == 0;
}

// An established connection that ends neither by the peer's close notify
// nor by its owner's close has had its data cut short: the owner hears it
// before the carrier goes, so that it need not take a short body for a
// whole one.
void __SslTellTruncated(SSLConnectionState* c, HSocket sock) {
  // A connection that fails before it is established had no application data to lose, so it is not
  // reported here.
  if (!c->bEstablished || c->bPeerCloseNotify || c->bClosedByOwner) return;
  SslPrint("SSL: the connection of socket %d ended without the server's close notify", sock);
  SslCallbackMgr(SSL_CB_TYPE_CLOSE, nullptr, SSL_SOCKET_CLOSE_TRUNCATED, static_cast<UINT32>(sock),
                 c);
}

}  // namespace

void SslFreePendingParams(SSLConnectionState* pConn) {
  if (pConn == nullptr) return;
  // The pending parameters can live in three places: inside the record (aPendSecParams), in the
  // session, or in a heap block of their own. Just the last is freed; freeing the first would hand
  // back memory inside the pool, and freeing the second would leave the session with a dangling
  // pointer.
  if (pConn->pPendSecParams != nullptr && pConn->pPendSecParams != &pConn->aPendSecParams &&
      (pConn->pSession == nullptr || pConn->pSession->pSecParams != pConn->pPendSecParams))
    ksys_mem_free(&pConn->pPendSecParams, sizeof(SSLSecurityParameters));
  pConn->pPendSecParams = nullptr;
}

void SslInitAllConnections() {
  __SslFreePool();
  gbClosePending = FALSE;
}

// Claims the first free record and sets it up for a full handshake. *ppConn is written on success
// alone, and the call fails when all six records are in use.
SSLResult SslCreateNewConnectionState(SSLConnectionState** ppConn, HSocket sock, const Socket* peer,
                                      UINT16 version, UINT16 entityIndex, UINT32 certID) {
  if (!ASSERT_TEXT(version == VER_SSLv3 || version == VER_TLSv1,
                   "(uVersion == VER_SSLv3) || (uVersion == VER_TLSv1)") ||
      !ASSERT_TEXT(ppConn != nullptr && peer != nullptr, "pCurrentConnection != NULL"))
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  SslEntity* entity = SslGetEntity(entityIndex);
  if (entity == nullptr) return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  if (gpConnections == nullptr) {
    gpConnections = static_cast<SSLConnectionState*>(
        ksys_mem_alloc(gConnectionPoolSize * sizeof(SSLConnectionState)));
    if (gpConnections == nullptr) return SslSetError(SSL_ERROR_INTERNAL_ERROR);
    for (int i = 0; i < gConnectionPoolSize; ++i) gpConnections[i].sock = INVALID_HOBJ;
    gNumActiveConnections = 0;
  }
  SSLConnectionState* c = nullptr;
  for (int i = 0; i < gConnectionPoolSize && c == nullptr; ++i)
    if (!gpConnections[i].isAllocated) c = &gpConnections[i];
  if (c == nullptr) {
    SslPrint("Pool Size is smaller than Active Appl");
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  }
  // A reused record still holds the session link, counters and flags of its previous connection;
  // clearing it first keeps them out of the new one.
  memset(c, 0, sizeof *c);
  c->sock = INVALID_HOBJ;
  c->pSendBuffer = static_cast<UINT8*>(ksys_mem_alloc(SSL_BUFFER_DEF_SIZE));
  c->pRecvBuffer = static_cast<UINT8*>(ksys_mem_alloc(SSL_BUFFER_DEF_SIZE));
  if (c->pSendBuffer == nullptr || c->pRecvBuffer == nullptr) {
    ksys_mem_free(&c->pSendBuffer, SSL_BUFFER_DEF_SIZE);
    ksys_mem_free(&c->pRecvBuffer, SSL_BUFFER_DEF_SIZE);
    return SslSetError(SSL_ERROR_INTERNAL_ERROR);
  }
  // Set only once both buffers exist, so a failed allocation leaves the record free for the next
  // attempt.
  c->isAllocated = TRUE;
  c->uSTotalLen = c->uSFreeLen = SSL_BUFFER_DEF_SIZE;
  c->uRTotalLen = c->uRFreeLen = SSL_BUFFER_DEF_SIZE;
  c->isValidSocket = TRUE;
  c->uVersion = version;
  c->pMethod = SslGetMethod(version);
  c->certID = certID;
  c->sock = sock;
  c->peerAddr = *peer;
  // Points into the client entity, which therefore has to outlive the connection.
  c->pSysInfo = &entity->SysInfo;
  c->certStatus = SSL_CERT_STATUS_NOTUSED;
  c->handshakeType = SSL_FULL_HANDSHAKE_TYPE;
  // 0x0C01 splits into record state (0x0C01 & 0x0700) >> 8 = 4, handshake, the write-more bit
  // 0x0800, and step 1.
  c->connectionState = SSL_STATE_INITIAL;
  c->flags = SSL_F_VERIFY_SRVR_CERT;
  c->waitTime = SSL_DEFAULT_WAIT_TIME;
  c->hSession = entityIndex;
  ++gNumActiveConnections;
  // The idle check runs on the connection timer of the client that opened
  // the first connection; it is re-armed while connections remain.
  if (gNumActiveConnections == 1 && c->pSysInfo->hConnTimer != INVALID_HOBJ)
    ksys_set_timer(c->pSysInfo->hConnTimer, SSL_CONN_TIMER_MS, SslHandleTimeOut);
  SslStartIdleClock(c);
  *ppConn = c;
  return SslSetError(SSL_ERROR_NO_ERROR);
}

// A null ppConn makes this a plain test for existence. *ppConn keeps its old value when nothing is
// found.
BOOL SslFindConnection(SSLConnectionState** ppConn, HSocket sock) {
  if (!ASSERT_TEXT(sock != INVALID_HOBJ, "hSocket != INVALID_HOBJ")) return FALSE;
  if (gpConnections == nullptr) return FALSE;
  for (int i = 0; i < gConnectionPoolSize; ++i) {
    if (gpConnections[i].isAllocated && gpConnections[i].sock == sock) {
      if (ppConn != nullptr) *ppConn = &gpConnections[i];
      return TRUE;
    }
  }
  return FALSE;
}

// Only arms the timer; SslHandleTimeOut does the closing about a second later. While a close is
// pending, a further call returns TRUE without arming anything. ppConn matters only when no timer
// can be set, and mode is ignored.
BOOL SslCloseConnection(SSLConnectionState** ppConn, int /*mode*/, UINT16 entityIndex) {
  if (gbClosePending) return TRUE;
  SslEntity* entity = SslGetEntity(entityIndex);
  if (entity == nullptr) return FALSE;
  gbClosePending = TRUE;
  if (entity->SysInfo.hConnCloseTimer == INVALID_HOBJ ||
      ksys_set_timer(entity->SysInfo.hConnCloseTimer, SSL_CLOSE_TIMER_MS, SslHandleTimeOut) ==
          INVALID_HOBJ) {
    // Without a timer the close cannot wait: it happens now.
    gbClosePending = FALSE;
    HSocket sock = ppConn != nullptr && *ppConn != nullptr ? (*ppConn)->sock : entity->hSocket;
    return SslCloseConnectionImmediate(sock, entityIndex);
  }
  return TRUE;
}

// Closes the record that owns sock and returns TRUE if there was one. When no connection remains,
// it also frees the pool, which invalidates every record pointer the caller holds.
BOOL SslCloseConnectionImmediate(HSocket sock, UINT16 entityIndex) {
  if (gpConnections == nullptr || sock == INVALID_HOBJ) return FALSE;
  BOOL closed = FALSE;
  for (int i = 0; i < gConnectionPoolSize; ++i) {
    SSLConnectionState* c = &gpConnections[i];
    if (!c->isAllocated || c->sock != sock) continue;
    __SslReleaseRecord(c);
    __SslTellTruncated(c, sock);
    // Release leaves certID and flags in place, so they can still be tested here. A certID of 0
    // means that no user certificate was wanted.
    if (c->certID == 0 && (c->flags & SSL_F_AUTH_CLNT_CERT) != 0)
      SslCallbackMgr(SSL_CB_TYPE_CLOSE, nullptr, SSL_ERROR_NO_CERTIFICATE,
                     static_cast<UINT32>(sock), c);
    ksys_sock_close(sock);
    --gNumActiveConnections;
    c->sock = INVALID_HOBJ;
    closed = TRUE;
    break;
  }
  // With no connection left, nothing remains for a scheduled close to do, so its timer and flag go
  // together with the pool.
  if (gNumActiveConnections <= 0) {
    SslEntity* entity = SslGetEntity(entityIndex);
    if (entity != nullptr) ksys_kill_timer(entity->SysInfo.hConnCloseTimer);
    gbClosePending = FALSE;
    __SslFreePool();
  }
  // Called last, with the handle alone, because the record may already have gone with the pool.
  if (closed) OemSslSocketCloseFinal(sock);
  return closed;
}

void SslCloseAllConnections() {
  if (gpConnections != nullptr) {
    for (int i = 0; i < gConnectionPoolSize; ++i) {
      if (!gpConnections[i].isAllocated) continue;
      HSocket sock = gpConnections[i].sock;
      __SslReleaseRecord(&gpConnections[i]);
      __SslTellTruncated(&gpConnections[i], sock);
      ksys_sock_close(sock);
      gpConnections[i].sock = INVALID_HOBJ;
    }
  }
  // Also resets gNumActiveConnections to zero, which is why the loop does not count down.
  __SslFreePool();
  gbClosePending = FALSE;
}

// Returns the previous value so that a caller can restore it later; a null connection gives 0.
// Each new connection starts again at SSL_DEFAULT_WAIT_TIME.
UINT32 SslSetConnWaitTime(SSLConnectionState* pConn, UINT32 seconds) {
  if (pConn == nullptr) return 0;
  UINT32 previous = pConn->waitTime;
  pConn->waitTime = seconds;
  return previous;
}

void SslStopIdleClock(SSLConnectionState* pConn) {
  if (pConn != nullptr) pConn->bActiveTimer = FALSE;
}

void SslStartIdleClock(SSLConnectionState* pConn) {
  if (pConn == nullptr) return;
  pConn->lastTimeStemp = ksys_time();
  pConn->bActiveTimer = TRUE;
}

// Works in two passes: it first notes the idle sockets, then closes them. Closing inside the scan
// could free the pool under the loop when the last connection goes.
void SslTimeOutConnection() {
  if (gpConnections == nullptr) return;
  UINT32 now = ksys_time();
  HSocket idle[gConnectionPoolSize];
  UINT16 owner[gConnectionPoolSize];
  int n = 0;
  HTimer rearm = INVALID_HOBJ;
  for (int i = 0; i < gConnectionPoolSize; ++i) {
    SSLConnectionState* c = &gpConnections[i];
    if (!c->isAllocated) continue;
    // The unsigned subtraction stays right when the clock wraps: now = 5 and a start of 0xFFFFFFF0
    // give 21 seconds. As the check runs every 30 seconds, a clock started 5 seconds after one
    // check shows 25 at the next and survives, then shows 55 and is closed.
    if (c->bActiveTimer && now - c->lastTimeStemp >= c->waitTime) {
      idle[n] = c->sock;
      owner[n++] = c->hSession;
    } else if (rearm == INVALID_HOBJ && c->pSysInfo != nullptr) {
      // Copies the timer handle of a connection that stays open, since the timer has to be set
      // again after the closes below. One timer serves the whole pool.
      rearm = c->pSysInfo->hConnTimer;
    }
  }
  for (int i = 0; i < n; ++i) SslCloseConnectionImmediate(idle[i], owner[i]);
  SslCheckCertAnswerTimeOut();
  if (gpConnections != nullptr && rearm != INVALID_HOBJ)
    ksys_set_timer(rearm, SSL_CONN_TIMER_MS, SslHandleTimeOut);
}

void SslTimeOutSession() {
  UINT32 now = ksys_time();
  for (int i = 0; i < SSL_MAX_ENTITY; ++i) {
    SslEntity* e = SslGetEntity(static_cast<UINT16>(i));
    SSLSession* s = &e->aSession;
    // An nTime of 0 marks a session that has not become resumable, so it is left alone. With nTime
    // 100 and a life of 720 seconds, the first check at 820 or later invalidates it.
    if (s->nTime > 0 && now - s->nTime >= s->uLifeTime) {
      SslInvalidateSession(s);
      e->Status = SSL_STATUS_NULL;
    }
  }
}

void SslHandleTimeOut(HTimer hTimer, ULONG) {
  for (int i = 0; i < SSL_MAX_ENTITY; ++i) {
    SslEntity* e = SslGetEntity(static_cast<UINT16>(i));
    const SSLSysInfo& info = e->SysInfo;
    // A timer that a client does not have holds INVALID_HOBJ, so an invalid handle would otherwise
    // match it and start the wrong action.
    if (hTimer == INVALID_HOBJ) return;
    if (hTimer == info.hTimer) {
      SslTimeOutSession();
      return;
    }
    if (hTimer == info.hConnTimer) {
      SslTimeOutConnection();
      return;
    }
    if (hTimer == info.hConnCloseTimer) {
      // Cleared before closing so that a new close can be scheduled even if this one finds no
      // connection. The socket is the one the client holds now, not the one it held when the timer
      // was set.
      gbClosePending = FALSE;
      SslCloseConnectionImmediate(e->hSocket, static_cast<UINT16>(i));
      return;
    }
    if (hTimer == info.hCertVerTimer) {
      SslCheckCertAnswerTimeOut();
      return;
    }
  }
}

// Zeroes the session without freeing anything, so certificates, keys and parameters it still owns
// must be released first through SslInvalidateSession.
void SslInitSession(UINT16 entityIndex) {
  SslEntity* e = SslGetEntity(entityIndex);
  if (e == nullptr) return;
  memset(&e->aSession, 0, sizeof e->aSession);
  e->aSession.uLifeTime = SSL_SESSION_LIFE_TIME;
  e->Status = SSL_STATUS_SETTING;
}

// Attaches the client's single session record and refreshes its version, peer and name. The
// session id, certificates and parameters already in it are not cleared.
BOOL SslSetupNewSession(SSLConnectionState* pConn, UINT16 entityIndex) {
  SslEntity* e = SslGetEntity(entityIndex);
  if (pConn == nullptr || e == nullptr) return FALSE;
  // Gives up the old link before the new one is counted, so repeating the setup on the same
  // connection takes the count from 1 to 0 and back to 1.
  if (pConn->pSession != nullptr && pConn->pSession->uUsedCounter > 0)
    --pConn->pSession->uUsedCounter;
  SSLSession* s = &e->aSession;
  pConn->pSession = s;
  pConn->hSession = entityIndex;
  s->uVersion = pConn->uVersion;
  s->peerAddr = pConn->peerAddr;
  __SslCopyName(s->szServerName, e->szServerName);
  s->uLifeTime = SSL_SESSION_LIFE_TIME;
  ++s->uUsedCounter;
  return TRUE;
}

// Compares addresses without reading the session, so it also works on one that has just been
// cleared.
void SslUnlinkSessionFromConnection(SSLSession* pSession) {
  if (pSession == nullptr || gpConnections == nullptr) return;
  for (int i = 0; i < gConnectionPoolSize; ++i)
    if (gpConnections[i].pSession == pSession) gpConnections[i].pSession = nullptr;
}

// Frees what the session owns and detaches it from its connections. It must not be given a cache
// entry, whose pSecParams points into hsResumptionInfo and not to a heap block.
void SslInvalidateSession(SSLSession* pSession) {
  if (pSession == nullptr) return;
  // The own certificates belong to the client's system record.
  pSession->pSelfCert = nullptr;
  SslFreeCertChain(&pSession->pPeerCert);
  SslFreePublicKey(&pSession->pPeerPuKey);
  // A connection still switching keys keeps its pending parameters apart
  // from the session's, so the session's can go.
  if (gpConnections != nullptr)
    for (int i = 0; i < gConnectionPoolSize; ++i)
      if (gpConnections[i].pPendSecParams == pSession->pSecParams)
        gpConnections[i].pPendSecParams = nullptr;
  // Has to follow the loop above: once the session is cleared, SslFreePendingParams could no
  // longer tell that a connection's pointer was the session's block and would free it a second
  // time.
  ksys_mem_free(&pSession->pSecParams, sizeof(SSLSecurityParameters));
  memset(pSession, 0, sizeof *pSession);
  pSession->uLifeTime = SSL_SESSION_LIFE_TIME;
  SslUnlinkSessionFromConnection(pSession);
}

// Resets the client's name, status, did and socket handle but does not close the socket. Close the
// connection first, because a close timer that fires afterwards finds INVALID_HOBJ and does
// nothing.
void SslClearSession(UINT16 entityIndex) {
  SslEntity* e = SslGetEntity(entityIndex);
  if (e == nullptr) return;
  SslInvalidateSession(&e->aSession);
  e->szServerName[0] = '\0';
  e->Status = SSL_STATUS_NULL;
  e->did = static_cast<DID>(-1);
  e->hSocket = INVALID_HOBJ;
}

void SslSelectSelfCert(SSLCertificate* pCert, SSLSession* pSession) {
  if (pSession != nullptr) pSession->pSelfCert = pCert;
}

void SslSetSessionResumable(SSLSession* pSession) {
  // A repeated call keeps the first nTime, so the lifetime is not extended.
  if (pSession == nullptr || pSession->bResumable) return;
  pSession->nTime = ksys_time();
  pSession->bResumable = TRUE;
}

UINT32 SslSetSessLifeTime(SSLSession* pSession, UINT32 seconds) {
  if (pSession == nullptr) return 0;
  UINT32 previous = pSession->uLifeTime;
  pSession->uLifeTime = seconds;
  return previous;
}

void SslInitialize() {
  // Zeroing leaves the entries empty, as an entry counts as used only while bResumable is set.
  memset(hsResumptionInfo, 0, sizeof hsResumptionInfo);
  for (SSLHSResumptionInfo& r : hsResumptionInfo) {
    r.session.bResumable = FALSE;
    r.session.pSecParams = &r.secParams;
  }
}

// Leaves *pIndex untouched when it returns FALSE; SslCacheSession relies on this to keep its -1.
BOOL __SslFindHSResInfo(const Socket* peer, const char* szServerName, int* pIndex) {
  if (peer == nullptr) return FALSE;
  for (int i = 0; i < SSL_MAX_HSRESUMPTION_INFO; ++i) {
    const SSLSession& s = hsResumptionInfo[i].session;
    // A session is resumed only under the name whose certificate it
    // checked: another host behind the same address never skips its own
    // certificate.
    if (s.bResumable && __SslSamePeer(s.peerAddr, peer) &&
        __SslSameName(s.szServerName, szServerName)) {
      if (pIndex != nullptr) *pIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

int __SslFindEmptyHSResume() {
  for (int i = 0; i < SSL_MAX_HSRESUMPTION_INFO; ++i)
    if (!hsResumptionInfo[i].session.bResumable) return i;
  return -1;
}

// Meant for a full cache, since empty entries would win with an nTime of 0. On a tie the lower
// index wins: times 50, 20, 20 give 1.
int __SslGetOldestHSResumptionInfo() {
  int oldest = 0;
  for (int i = 1; i < SSL_MAX_HSRESUMPTION_INFO; ++i)
    if (hsResumptionInfo[i].session.nTime < hsResumptionInfo[oldest].session.nTime) oldest = i;
  return oldest;
}

// Copies just what a resumption needs. The certificate and key pointers are left out, so the cache
// does not share ownership of them with the live session. Unusable input is ignored without an
// error.
void __SslStoreHSResumeInfo(const SSLSession* pSession, int index) {
  if (pSession == nullptr || index < 0 || index >= SSL_MAX_HSRESUMPTION_INFO ||
      pSession->pSecParams == nullptr)
    return;
  SSLHSResumptionInfo& r = hsResumptionInfo[index];
  r.session.uVersion = pSession->uVersion;
  r.session.sessIdSize = pSession->sessIdSize;
  memcpy(r.session.aSessId, pSession->aSessId, SSL_SESSION_ID_SIZE_MAX);
  r.secParams = *pSession->pSecParams;
  // Each entry points at its own secParams, so an entry must not be copied as a whole: the copy
  // would still point into the old one.
  r.session.pSecParams = &r.secParams;
  r.session.peerAddr.type = pSession->peerAddr.type;
  r.session.peerAddr.address.ipv4 = pSession->peerAddr.address.ipv4;
  r.session.peerAddr.port = pSession->peerAddr.port;
  __SslCopyName(r.session.szServerName, pSession->szServerName);
  r.session.nTime = ksys_time();
  r.session.bResumable = TRUE;
}

// Prepares an abbreviated handshake from a cache entry. The connection must already have a
// session, so SslSetupNewSession comes first.
SSLResult __SslLoadHSResInfo(SSLConnectionState* pConn, int index) {
  if (pConn == nullptr || pConn->pSession == nullptr || index < 0 ||
      index >= SSL_MAX_HSRESUMPTION_INFO)
    return SSL_ERROR_INTERNAL_ERROR;
  const SSLHSResumptionInfo& r = hsResumptionInfo[index];
  SSLSession* s = pConn->pSession;
  memcpy(s->aSessId, r.session.aSessId, SSL_SESSION_ID_SIZE_MAX);
  s->uVersion = r.session.uVersion;
  s->sessIdSize = r.session.sessIdSize;
  // The connection gets its own heap copy, because the cache entry may be overwritten by another
  // session while this handshake is still running.
  SSLSecurityParameters* params =
      static_cast<SSLSecurityParameters*>(ksys_mem_alloc(sizeof(SSLSecurityParameters)));
  if (params == nullptr) return SSL_ERROR_INTERNAL_ERROR;
  *params = r.secParams;
  // Must come before the assignment, or an earlier heap block would be lost. It runs after the
  // allocation has succeeded, so a failure leaves the old pending parameters in place.
  SslFreePendingParams(pConn);
  pConn->pPendSecParams = params;
  s->peerAddr.type = r.session.peerAddr.type;
  s->peerAddr.address.ipv4 = r.session.peerAddr.address.ipv4;
  s->peerAddr.port = r.session.peerAddr.port;
  __SslCopyName(s->szServerName, r.session.szServerName);
  // Reached only when everything has been copied, so a failed load leaves the handshake type as it
  // was.
  pConn->handshakeType = SSL_ABBRIVIATED_HANDSHAKE_TYPE;
  return SSL_ERROR_NO_ERROR;
}

void SslCacheSession(const SSLSession* pSession) {
  if (pSession == nullptr) return;
  int index = -1;
  // Reusing the entry of the same peer and name keeps repeated handshakes with one server from
  // filling the cache. If that server sits in entry 3, entry 3 is overwritten; with no match and
  // all ten in use, the oldest gives way.
  if (!__SslFindHSResInfo(&pSession->peerAddr, pSession->szServerName, &index))
    index = __SslFindEmptyHSResume();
  if (index < 0) index = __SslGetOldestHSResumptionInfo();
  __SslStoreHSResumeInfo(pSession, index);
}
