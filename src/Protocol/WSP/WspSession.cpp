// The session table of the session layer: the two sessions, the checks and
// searches over them, and the set-up of the session layer's tables and
// default capabilities when the WAP service is created.
#include "WspSession.h"

#include <cstring>

SessionState sessionState[WSP_MAX_SESSION];

BOOL WspLCheckParam(SessionHandle sessionHandle) {
  return sessionHandle < WSP_MAX_SESSION ? TRUE : FALSE;
}

BOOL WspLGetSessionHandle(SessionId sessionId, SessionHandle* pSession) {
  if (pSession == nullptr) return FALSE;
  for (SessionHandle i = 0; i < WSP_MAX_SESSION; ++i) {
    if (sessionState[i].status != SESSION_NULL && sessionState[i].sessionId == sessionId) {
      *pSession = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL WspLFindEmptySessionTable(SessionHandle* pIndex) {
  if (pIndex == nullptr) return FALSE;
  for (SessionHandle i = 0; i < WSP_MAX_SESSION; ++i) {
    if (sessionState[i].status == SESSION_NULL) {
      *pIndex = i;
      return TRUE;
    }
  }
  return FALSE;
}

void WspLInitialize() {
  for (SessionState& s : sessionState) {
    s.status = SESSION_NULL;
    std::memset(s.transactionList, WSP_TRLIST_EMPTY, sizeof s.transactionList);
  }
  WspLSetDefaultCapability();
}
