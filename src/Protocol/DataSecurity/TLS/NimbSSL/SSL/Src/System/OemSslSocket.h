// The secure-socket adapter's table of SSL contexts: up to six, each bound
// to one socket of the socket service; the index is the context id the
// socket service keeps.
#pragma once

#include "ProtoDef.h"
#include "SysTypes.h"

constexpr int SSL_SOCKET_CONTEXT_MAX = 6;

struct SslSocketConnContextInfo {
  HSocket socket;  // -1 when free
  BOOL bUsed;
};

struct TSslSocketConnContextInfo {
  SslSocketConnContextInfo context[SSL_SOCKET_CONTEXT_MAX];
};

extern TSslSocketConnContextInfo gSslSocketConnContextInfo;

// Marks every context free and clears the resumption cache.
void OemSslSocketInitialize();
// The context holding the socket, -1 when none.
int OemSslSocketFindContextIdBySocket(HSocket hSocket);
// After the SSL client closed the socket's connection: unregisters the
// socket's client and frees its context; TRUE when one was found.
BOOL OemSslSocketCloseFinal(HSocket hSocket);
