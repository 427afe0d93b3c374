// The secure-socket adapter as the socket service sees it: the entries its
// secure sockets (protocol 18) call, the adapter's results, versions and
// peer record, the event record of SSL socket events and certificate
// answers, and the parameter record of the SSL client's callbacks.
//
// A secure socket is a pair of socket-service entries: the one its owner
// holds and the plain TCP socket that carries the records (the carrier).
// The adapter keeps up to six SSL contexts, each bound to a carrier; the
// context id is what the socket service stores for the pair. Everything
// runs in the task of "ProtoInd", which hands the carrier's socket events
// (PROTO_SSL_ASYNC) to SslSocketEvent.
#pragma once

#include "ProtoDef.h"
#include "SysTypes.h"

// Parameters of every SSL client callback.
struct _tagCallbackParams {
  UINT16 state;      // record-state bits of the connection state
  UINT16 step;       // handshake step
  UINT32 errorCode;  // low byte of the SSL result
  UINT16 dataLen;
  const UINT8* pData;
  ULONG param1;
  ULONG param2;
};
typedef _tagCallbackParams SSLCallbackParams;

// A callback of the SSL client: the carrier socket and the parameters.
typedef void (*SslCallback)(HSocket sock, _tagCallbackParams* pParams);

// Adapter results.
enum SslSocketErr : INT8 {
  SSL_SOCKET_ERROR_OCCURRED = -1,
  SSL_SOCKET_ERROR_NONE = 1,
  SSL_SOCKET_ERROR_WOULDBLOCK = 2,
  SSL_SOCKET_ERROR_INVALID_PARAM = 3,
  SSL_SOCKET_ERROR_INVALID_SSL_VERSION = 4,
  SSL_SOCKET_ERROR_INVALID_CIPHERSUITEID = 5,
  SSL_SOCKET_ERROR_NOT_CONNECTED = 6,
  SSL_SOCKET_ERROR_CONNECT_FAIL = 7,
  SSL_SOCKET_ERROR_CONNECTION_CONTEXT_FULL = 8,
  SSL_SOCKET_ERROR_LIBRARY = 9,
  SSL_SOCKET_ERROR_SSL_IN_HANDHSAKE = 10,
  SSL_SOCKET_ERROR_OTHER = 11,
};

enum SslSocketSslVersion : UINT16 {
  SSL_VERSION_SSLV3 = 768,
  SSL_VERSION_TLSV1 = 769,
};

// Cipher suites are the SSL/TLS suite numbers; this one makes the client
// offer its own list.
typedef UINT16 SslSocketSslCipherSuiteID;
constexpr SslSocketSslCipherSuiteID TLS_SSL_SYSTEM_DEFAULT_CIPHERSUITES = 65535;

// The peer: for IPv4 the address's four bytes, first dotted number first,
// at the start of `address`.
struct SslSocket {
  INT32 type;
  UINT8 address[16];
  UINT16 port;
};

// Socket events of an SSL carrier and certificate questions and answers;
// laid out as the protocol manager's ProtoEvent.
struct SslTlsEvent {
  WM_EVENT_HEADER;
  HSocket hSocket;
  INT32 event;
  INT32 errorCode;
  UINT32 param;
};
static_assert(sizeof(SslTlsEvent) <= sizeof(WmEvent));
static_assert(offsetof(SslTlsEvent, param) == offsetof(ProtoEvent, param));

// The `event` of a PROTO_SSL_CERT_EVT.
enum : INT32 {
  SSL_CERT_EVT_QUESTION = 1,  // to the owner: a server certificate to judge
  SSL_CERT_EVT_REJECT = 2,    // from the owner: refused
  SSL_CERT_EVT_ACCEPT = 3,    // from the owner: accepted, the handshake goes on
};

// ---- Socket-service entries -------------------------------------------------------------------
void SslSocketInitialize();
// Binds an SSL context to the carrier socket; the four callbacks are the
// socket service's commit, application-data, write-status and terminate
// functions, all required. The context id, or -1.
int SslSocketCreate(HSocket socket, SslCallback connectCb, SslCallback readCb, SslCallback writeCb,
                    SslCallback closeCb);
// SSL_SOCKET_ERROR_NONE when connected at once, SSL_SOCKET_ERROR_WOULDBLOCK
// while the handshake goes on, another value on failure. bTunnel: the
// carrier is already connected (through a proxy).
SslSocketErr SslSocketConnect(int sslContextID, SslSocket peer, UINT16 sslVersion,
                              SslSocketSslCipherSuiteID cipherSuiteID, UINT32 certID, BOOL bTunnel);
// Byte counts of 1 or more, else -1 (or 0) with *pErr telling why.
int SslSocketSend(int sslContextID, const UINT8* buf, int len, int option, SslSocketErr* pErr);
int SslSocketRecv(int sslContextID, UINT8* buf, int len, int option, SslSocketErr* pErr);
// Sends the close notify and closes the connection; FALSE when the context
// has no connection.
BOOL SslSocketClose(int sslContextID);
// After the connection of the carrier is gone: its client and context
// freed; TRUE when there was one.
BOOL SslSocketCloseFinal(HSocket hSocket);
// Names the host the owner's secure socket hOwnerSocket connects to (as
// its URL names it): the server's certificate must name it, and a user's
// acceptance of a certificate holds for it alone. Call it after the socket
// is created (or switched to secure) and before the server's certificate
// can arrive; without a name the certificate must name the peer's
// address. FALSE when the socket has no SSL client or the name is too long.
BOOL SslSocketSetServerName(HSocket hOwnerSocket, const char* szName);
// The error of the SOCKET_EVENT_CLOSE that tells the owner of an
// established secure connection that it ended without the server's close
// notify: data the owner has read may be short of what was sent (a
// truncation), so a body that ends with the connection is not whole. A
// plain CLOSE event follows.
constexpr UINT16 SSL_SOCKET_CLOSE_TRUNCATED = 253;
// "ProtoInd"'s entry: EV_CREATE, PROTO_SSL_ASYNC, PROTO_SSL_CERT_EVT and
// PROTO_WTLS_EVT (pEvent is an SslTlsEvent).
BOOL SslSocketEvent(void* pState, WmEvent* pEvent);
