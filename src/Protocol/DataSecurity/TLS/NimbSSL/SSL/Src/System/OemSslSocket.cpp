// The secure-socket adapter's context table and the final close that the
// SSL client runs after closing a connection.
#include "OemSslSocket.h"

#include "SslConnection.h"
#include "SslMgr.h"

TSslSocketConnContextInfo gSslSocketConnContextInfo;

void OemSslSocketInitialize() {
  for (SslSocketConnContextInfo& c : gSslSocketConnContextInfo.context) {
    c.socket = INVALID_HOBJ;
    c.bUsed = FALSE;
  }
  SslInitialize();
}

int OemSslSocketFindContextIdBySocket(HSocket hSocket) {
  if (hSocket == INVALID_HOBJ) return -1;
  for (int i = 0; i < SSL_SOCKET_CONTEXT_MAX; ++i)
    if (gSslSocketConnContextInfo.context[i].bUsed &&
        gSslSocketConnContextInfo.context[i].socket == hSocket)
      return i;
  return -1;
}

BOOL OemSslSocketCloseFinal(HSocket hSocket) {
  SslUnregisterClientEx(hSocket);
  int id = OemSslSocketFindContextIdBySocket(hSocket);
  if (id < 0) return FALSE;
  gSslSocketConnContextInfo.context[id].socket = INVALID_HOBJ;
  gSslSocketConnContextInfo.context[id].bUsed = FALSE;
  return TRUE;
}
