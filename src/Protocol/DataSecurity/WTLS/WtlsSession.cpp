// WTLS sessions: clearing, filling and choosing the two shared slots.
#include "WtlsSession.h"

#include <openssl/crypto.h>

#include <cstring>

namespace {

// Only the IPv4 address and the port of an address are kept.
Socket __WtlsKeptAddress(const Socket* p) {
  Socket s;
  memset(&s, 0, sizeof s);
  s.type = ANY_ANY_IPV4;
  memcpy(&s.address, &p->address, 4);
  s.port = p->port;
  return s;
}

}  // namespace

void WtlsInitializeSession(UINT16 iSession) {
  if (iSession >= WTLS_SESSION_NUM) return;
  OPENSSL_cleanse(&aSession[iSession], sizeof aSession[iSession]);
}

void WtlsFillSession(UINT16 iCurrentSession, const Socket* pSourceSocket, const Socket* pDestSocket,
                     UINT8 handshakeType, UINT8 keyXSuite, const tagWTLSCipherSuite* pCipher,
                     UINT8 compAlgo) {
  if (iCurrentSession >= WTLS_SESSION_NUM) return;
  tagWTLSSessionList& s = aSession[iCurrentSession];
  if (handshakeType == WTLS_HANDSHAKE_FULL) {
    s.sourceSocket = __WtlsKeptAddress(pSourceSocket);
    s.destSocket = __WtlsKeptAddress(pDestSocket);
    s.fActive = TRUE;
    if (pCipher != nullptr) {
      s.securityParam.bulkCipherAlgo = pCipher->bulkCipherAlgo;
      s.securityParam.macAlgo = pCipher->macAlgo;
    }
    s.securityParam.keyXSuite = keyXSuite;
    s.securityParam.compAlgo = compAlgo;
  }
  s.cConnection++;
}

BOOL WtlsFindNewSession(UINT16* piCurrentSession) {
  for (UINT16 i = 0; i < WTLS_SESSION_NUM; i++) {
    if (!aSession[i].fActive) {
      *piCurrentSession = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WtlsFindSessionForResume(UINT16* piCurrentSession, const UINT8* sessionId) {
  for (UINT16 i = 0; i < WTLS_SESSION_NUM; i++) {
    const tagWTLSSessionList& s = aSession[i];
    if (s.fActive && s.sessionIdSize != 0 &&
        memcmp(s.sessionId, sessionId, WTLS_SESSIONID_SIZE) == 0) {
      *piCurrentSession = i;
      return TRUE;
    }
  }
  return FALSE;
}
