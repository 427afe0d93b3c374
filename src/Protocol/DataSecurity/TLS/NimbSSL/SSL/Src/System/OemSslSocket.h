// The secure-socket adapter's own side: the table of SSL contexts (up to
// six, each bound to one carrier socket of the socket service; the index is
// the context id the socket service keeps), the socket service's callbacks
// it hands the SSL manager, the conversions of the socket service's
// arguments and results, the routing of socket events and certificate
// answers into the SSL manager, and the SSL callbacks it installs.
#pragma once

#include "ProtoDef.h"
#include "SecCertMgr.h"
#include "SslSocket.h"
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

// The socket service's functions for what happens on a connection.
struct OemSslSocketCallbacks {
  SslCallback commitCb;       // the handshake is complete
  SslCallback appdataCb;      // application data can be read
  SslCallback writeStatusCb;  // writable again
  SslCallback terminateCb;    // the connection ended
};

// Marks every context free and clears the resumption cache.
void OemSslSocketInitialize();
// The WTLS client's entry for the user's answers about its server
// certificates (PROTO_WTLS_EVT); the WAP service registers it, NULL
// forgets it.
typedef void (*OemSslWtlsCertCheck)(const CertEvent* pCertEvent);
void OemSslSocketSetWtlsCertCheck(OemSslWtlsCertCheck check);
// Keeps the socket service's callbacks for the clients registered next.
void OemSslSocketSetCallback(SslCallback commitCb, SslCallback appdataCb, SslCallback writeStatusCb,
                             SslCallback terminateCb);
const OemSslSocketCallbacks& OemSslSocketGetCallbacks();
// Registers an SSL client for the socket and binds a free context to it:
// the context id, or -1 (and no client left registered).
int OemSslSocketCreate(HSocket socket);
SslSocketErr OemSslSocketConnect(int sslContextID, SslSocket peer, UINT16 sslVersion,
                                 SslSocketSslCipherSuiteID cipherSuiteID, UINT32 certID,
                                 BOOL bTunnel);
int OemSslSocketSend(int sslContextID, const UINT8* buf, int len, int option, SslSocketErr* pErr);
int OemSslSocketRecv(int sslContextID, UINT8* buf, int len, int option, SslSocketErr* pErr);
// TRUE when the context had a connection, which its close notify ends.
BOOL OemSslSocketClose(int sslContextID);
// The context holding the socket, -1 when none.
int OemSslSocketFindContextIdBySocket(HSocket hSocket);
// After the SSL client closed the socket's connection: unregisters the
// socket's client and frees its context; TRUE when one was found.
BOOL OemSslSocketCloseFinal(HSocket hSocket);
// The host name for the connection of the owner's secure socket (see
// SslSocketSetServerName).
BOOL OemSslSocketSetServerName(HSocket hOwnerSocket, const char* szName);
BOOL OemSslSocketEvent(void* pState, WmEvent* pEvent);

// The SSL version of a socket-service version (768, 769), 0 for others.
UINT16 __OemSslSocketConvertVerToNimbSsl(UINT16 sslVersion);

// Callbacks the adapter installs in every client: the handshake and alert
// notices (nothing to do) and the certificate question, which goes to the
// event handler of the owner's secure socket as PROTO_SSL_CERT_EVT.
void __OemSslSocketHandshakeInfo(HSocket sock, _tagCallbackParams* pParams);
void __OemSslSocketAlert(HSocket sock, _tagCallbackParams* pParams);
void __OemSslSocketVerifyInfo(HSocket sock, _tagCallbackParams* pParams);
