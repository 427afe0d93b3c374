// The secure branch of the socket service (protocol 18, SOCKET_PROTO_SSL).
// Secure sockets pair an entry without descriptor with the TCP entry that
// carries it and run the SSL client over the pair; that client is not part
// of this build, so a secure socket cannot be created and the secure
// operations answer SOCKERR_PROTO_NOT_SUPPORTED.
#include "SocketInternal.h"

HSocket __SocketSecureCreate(HProtocol) {
  __SocketSetError(SOCKERR_PROTO_NOT_SUPPORTED);
  return SOCKET_NONEXIST;
}

BOOL __SocketSecureRefused() {
  __SocketSetError(SOCKERR_PROTO_NOT_SUPPORTED);
  return FALSE;
}

int __SocketSecureRefusedCount() {
  __SocketSetError(SOCKERR_PROTO_NOT_SUPPORTED);
  return -1;
}

BOOL SocketSwitchToTunnel(HSocket, Socket, int) { return __SocketSecureRefused(); }
