// WTLS connections: the doubly linked list of secure connections, their
// release with everything they hold, and the search for a resumable session.
#include "WtlsConnection.h"

#include <openssl/crypto.h>

#include <cstring>

#include "SecCertMgr.h"
#include "WapDef.h"
#include "WtlsHandshake.h"
#include "WtlsRecord.h"
#include "WtlsSession.h"
#include "WtlsSupport.h"

// Keeps the secure connections in a doubly linked list and ties each one to a session slot by its
// index into aSession. Set-up fills a zeroed record, copies the addresses and callbacks and
// appends it at the tail. Lookups walk from the head and take the first match. Release follows a
// fixed order: count off the session, unlink, stop the client's timers, free the keys, then free
// the record. A connection held in gpWtlsCertWaiting is the exception: release only ends its wait
// and the record stays in the list.
tagWTLSConnectionState* gpFirstConnection = nullptr;

namespace {

bool __WtlsSameAddress(const Socket& a, const Socket* b) {
  return memcmp(&a.address, &b->address, 4) == 0;
}

bool __WtlsSameEnd(const Socket& a, const Socket* b) {
  return __WtlsSameAddress(a, b) && a.port == b->port;
}

bool __WtlsOpeningOrOpen(UINT8 state) {
  return state == WTLS_STATE_OPENING || state == WTLS_STATE_OPEN;
}

// Only the IPv4 address and the port of an address are kept.
void __WtlsKeep(Socket* pTo, const Socket* pFrom) {
  memset(pTo, 0, sizeof *pTo);
  pTo->type = ANY_ANY_IPV4;
  memcpy(&pTo->address, &pFrom->address, 4);
  pTo->port = pFrom->port;
}

void __WtlsKillTimer(int* pTid) {
  if (*pTid != -1) WapKillTimer(*pTid);
  *pTid = -1;
}

// Handles the head, middle, tail and sole element alike: each neighbour is patched only if it
// exists, and the head moves on only when it is c. The record's own links are cleared last because
// the lines before still read them.
void __WtlsUnlink(tagWTLSConnectionState* c) {
  if (c->pPrev != nullptr) c->pPrev->pNext = c->pNext;
  if (c->pNext != nullptr) c->pNext->pPrev = c->pPrev;
  if (gpFirstConnection == c) gpFirstConnection = c->pNext;
  c->pPrev = c->pNext = nullptr;
}

// The connection's own secrets and lists; each zero-filled before release.
void __WtlsFreeConnectionKeys(tagWTLSConnectionState* c) {
  // The sizes passed below are read from the record itself, so this must run before the record is
  // freed.
  WtlsFreeOctet(&c->pEncSecret);
  WtlsFreeKeyExchangeIds(&c->pClntKeyXId);
  WtlsFreePublicKey(&c->pPeerPuKey);
  for (UINT8** pp : {&c->pClntWriteMACSecret, &c->pSvrWriteMACSecret})
    WtlsFree(pp, c->macSecretSize);
  for (UINT8** pp : {&c->pClntWriteEncKey, &c->pSvrWriteEncKey}) WtlsFree(pp, c->encKeySize);
  for (UINT8** pp : {&c->pClntWriteIV, &c->pSvrWriteIV}) WtlsFree(pp, c->ivSize);
}

// One connection less on the session; the last one clears the slot.
void __WtlsLeaveSession(const tagWTLSConnectionState* c) {
  // An index outside the table means the connection holds no slot, so there is nothing to count
  // down.
  if (c->iSession >= WTLS_SESSION_NUM) return;
  tagWTLSSessionList& s = aSession[c->iSession];
  // The guard keeps the count from wrapping when the slot was already cleared, as WtlsSecClearAll
  // does before it releases. With two connections on a slot, the first release takes 2 to 1 and
  // keeps the session; the second takes 1 to 0 and clears it.
  if (s.cConnection > 0) s.cConnection--;
  if (s.cConnection == 0) WtlsInitializeSession(c->iSession);
}

}  // namespace

// Sets the starting values and frees nothing, so it suits a new record, not one that already owns
// keys or running timers. A timer id of -1 means no timer, which __WtlsKillTimer relies on.
void WtlsInitializeConnection(tagWTLSConnectionState* c) {
  c->tid = -1;
  c->prependTid = -1;
  c->securityState = WTLS_SECURITY_PENDING;
  c->currentState = WTLS_STATE_NULL;
  c->handshakeType = WTLS_HANDSHAKE_FULL;
  c->fApplicationRcvOrSent = FALSE;
  c->version = 1;
  memset(c->aSlidingWindow, 0, sizeof c->aSlidingWindow);
  for (UINT16& s : c->aSlidingWindowForHS) s = WTLS_SEQ_NUM_UNUSED;
  memset(c->aSentPDUChecksum, 0, sizeof c->aSentPDUChecksum);
}

WTLSResult WtlsSetUpConnection(tagWTLSConnectionState** ppCurrentConnection, UINT16 iCurrentSession,
                               const Socket* pSourceSocket, const Socket* pDestSocket,
                               const tagWTLSCallbacks* pCallbacks, UINT8 cEnd, int hWdp) {
  auto* c =
      static_cast<tagWTLSConnectionState*>(WtlsAllocateMemory(sizeof(tagWTLSConnectionState)));
  *ppCurrentConnection = c;
  if (c == nullptr) return WTLS_RESULT_INTERNAL_ERROR;
  WtlsInitializeConnection(c);
  __WtlsKeep(&c->sourceSocket, pSourceSocket);
  __WtlsKeep(&c->destSocket, pDestSocket);
  c->iSession = iCurrentSession;
  c->entity = cEnd;
  c->hWdp = hWdp;
  if (pCallbacks != nullptr) c->callBacks = *pCallbacks;
  // The certificate bits are a snapshot of the key information at this moment; loading it later
  // does not change them. The OR relies on fPDU starting at zero from the allocation. Without the
  // root bit, the ClientHello leaves out the certificate-based suites.
  if (gpKeyInfo != nullptr) {
    if (gpKeyInfo->fInfo & WTLS_KEYINFO_SELF_CERTIFICATE_PRESENT)
      c->fPDU |= WTLS_SELF_CERTIFICATE_PRESENT;
    if (gpKeyInfo->fInfo & WTLS_KEYINFO_TRUST_CERTIFICATE_PRESENT)
      c->fPDU |= WTLS_TRUST_CERTIFICATE_PRESENT;
    if (gpKeyInfo->fInfo & WTLS_KEYINFO_ROOT_CERTIFICATE_PRESENT)
      c->fPDU |= WTLS_ROOT_CERTIFICATE_PRESENT;
  }
  // Appending at the tail keeps older connections in front, so the searches meet them first.
  if (gpFirstConnection != nullptr) {
    tagWTLSConnectionState* last = gpFirstConnection;
    while (last->pNext != nullptr) last = last->pNext;
    last->pNext = c;
    c->pPrev = last;
  }
  return WTLS_RESULT_NO_ERROR;
}

BOOL WtlsFindConnection(tagWTLSConnectionState** ppCurrentConnection, const Socket* pSourceSocket,
                        const Socket* pDestSocket) {
  // Cleared before the search, so a miss leaves the caller with NULL and not with a stale pointer.
  if (ppCurrentConnection != nullptr) *ppCurrentConnection = nullptr;
  for (tagWTLSConnectionState* c = gpFirstConnection; c != nullptr; c = c->pNext) {
    if (!__WtlsSameEnd(c->sourceSocket, pSourceSocket) ||
        !__WtlsSameEnd(c->destSocket, pDestSocket))
      continue;
    // Without an output pointer the first match alone decides: if it is neither opening nor open
    // the answer is FALSE, and the rest of the list is not looked at.
    if (ppCurrentConnection == nullptr) return __WtlsOpeningOrOpen(c->currentState);
    *ppCurrentConnection = c;
    return TRUE;
  }
  return FALSE;
}

void WtlsReleaseConnection(tagWTLSConnectionState** ppCurrentConnection) {
  tagWTLSConnectionState* c = *ppCurrentConnection;
  if (c == nullptr) return;
  if (c == gpWtlsCertWaiting) {
    // Still decoding its server's flight: the wait ends as a refusal and
    // the error path releases it then.
    gWtlsCertWaitEnded = TRUE;
    gCertTrue = 2;
    // The caller's pointer is left as it is, and the record is still alive and linked.
    return;
  }
  // Must come before the record is freed, since the slot index is read from it.
  __WtlsLeaveSession(c);
  __WtlsUnlink(c);
  if (c->entity == WTLS_CONNEND_CLIENT) {
    __WtlsKillTimer(&c->tid);
    c->cRetry = 0;
    __WtlsKillTimer(&c->prependTid);
  }
  __WtlsFreeConnectionKeys(c);
  WtlsFree(ppCurrentConnection);
}

int WtlsFreeConnectionState(tagWTLSConnectionState** ppCurrentConnection, UINT8 /*alertLvl*/,
                            UINT8 fInvalidateSession) {
  tagWTLSConnectionState* c = *ppCurrentConnection;
  if (c == nullptr) return 0;
  // Returns before the shared buffers and the key information are freed, because the waiting
  // handshake has not finished with them.
  if (c == gpWtlsCertWaiting) {
    WtlsReleaseConnection(ppCurrentConnection);
    return 0;
  }
  // Done before the release, while iSession can still be read. A size of 0 is what
  // WtlsFindActiveSession rejects, so other connections on the slot carry on but no new handshake
  // can resume it.
  if (fInvalidateSession == 1 && c->iSession < WTLS_SESSION_NUM) {
    aSession[c->iSession].sessionIdSize = 0;
    OPENSSL_cleanse(aSession[c->iSession].sessionId, WTLS_SESSIONID_SIZE);
  }
  WtlsReleaseConnection(ppCurrentConnection);
  // The buffers and the key information are shared: the next handshake
  // builds them again.
  WtlsFreeSharedBuffers();
  CmWpkiClean();
  WtlsFreeKeyInfo(&gpKeyInfo);
  return 0;
}

// A connection whose session is unfit does not end the search; a later one between the same
// addresses may still match. On FALSE *piCurrentSession is not written.
BOOL WtlsFindActiveSession(UINT16* piCurrentSession, const Socket* pSourceSocket,
                           const Socket* pDestSocket) {
  for (const tagWTLSConnectionState* c = gpFirstConnection; c != nullptr; c = c->pNext) {
    if (!__WtlsSameAddress(c->sourceSocket, pSourceSocket) ||
        !__WtlsSameAddress(c->destSocket, pDestSocket) || c->iSession >= WTLS_SESSION_NUM)
      continue;
    const tagWTLSSessionList& s = aSession[c->iSession];
    if (s.fActive && s.sessionIdSize != 0 && __WtlsOpeningOrOpen(s.currentState)) {
      *piCurrentSession = c->iSession;
      return TRUE;
    }
  }
  return FALSE;
}

void WtlsSecClearAll() {
  for (UINT16 i = 0; i < WTLS_SESSION_NUM; i++) WtlsInitializeSession(i);
  // A connection waiting for the user's answer is released by its wait.
  tagWTLSConnectionState* c = gpFirstConnection;
  while (c != nullptr) {
    // The successor is read first because the record may be gone after the release. It also lets
    // the loop move past a waiting connection, which stays in the list.
    tagWTLSConnectionState* next = c->pNext;
    WtlsReleaseConnection(&c);
    c = next;
  }
}

// Wipes the contents but keeps the memory, unlike WtlsFreeSharedBuffers. A buffer that is not
// allocated is skipped.
void WtlsClearSharedBuffers() {
  if (gpRcvAssemblyBuf != nullptr) OPENSSL_cleanse(gpRcvAssemblyBuf, WTLS_SHARED_BUFFER_SIZE);
  if (gpSendBuf != nullptr) OPENSSL_cleanse(gpSendBuf, WTLS_SHARED_BUFFER_SIZE);
  gSendBufCount = 0;
}

// Wipes the buffers, so nothing in them may still be needed by the caller. Marking the session
// open as well keeps it eligible for WtlsFindActiveSession.
void WtlsSetOpen(tagWTLSConnectionState* c) {
  WtlsClearSharedBuffers();
  c->currentState = WTLS_STATE_OPEN;
  if (c->iSession < WTLS_SESSION_NUM) aSession[c->iSession].currentState = WTLS_STATE_OPEN;
}
