// The SSL 3.0 / TLS 1.0 client service (class CID_SSL): its function table
// ESsl and dispatch entry, the client records (one per SSL socket), the
// connect (direct or over an open proxy tunnel), the socket event engine
// that moves records between the socket and the record layer, sending and
// receiving application data, closing, the callback manager that tells a
// client what happened, alert processing, and the SSL results with their
// system last errors.
//
// Everything runs in the task that handles the SSL sockets' events
// ("ProtoInd"); there is no lock. Callbacks run inside the engine, so a
// callback must not close its connection itself.
#pragma once

#include "ProtoDef.h"
#include "SslCert.h"
#include "SslConnection.h"
#include "SslError.h"
#include "SslSocket.h"
#include "SysTypes.h"

constexpr int SSL_MAX_ENTITY = 6;

struct SSLCallbacks {
  SslCallback handshakeInfoCb;
  SslCallback alertCb;
  SslCallback appdataCb;
  SslCallback commitCb;
  SslCallback verifyInfoCb;
  SslCallback selectCertCb;
  SslCallback getPincodeCb;
  SslCallback terminateCb;
  SslCallback verifyChainCb;
};

struct SSLSysInfo {
  UINT16 flags;
  SSLCertificate* pSelfCertList;
  SSLCertificate* pTrustCertList;
  SSLCertificate* pRootCertList;
  SSLCallbacks callBacks;
  HTimer hTimer;           // session timer
  HTimer hConnTimer;       // connection timer
  HTimer hConnCloseTimer;  // close timer
  HTimer hCertVerTimer;
};

enum SSLStatus : UINT8 {
  SSL_STATUS_NULL = 0,      // free
  SSL_STATUS_SETTING = 1,   // registered
  SSL_STATUS_ASSIGNED = 2,  // connecting or connected
};

struct SslEntity {
  SSLSession aSession;
  SSLSysInfo SysInfo;
  UINT8 Status;  // SSLStatus
  DID did;
  HSocket hSocket;
  // The host name the client's connection was opened for, which the
  // server's certificate must name; empty when the owner gave none (the
  // peer's address is then the name).
  char szServerName[SSL_SERVER_NAME_SIZE];
};

// The component's function table.
struct ESsl {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  BOOL (*SslRegisterClient)(HSocket hSocket);
  BOOL (*SslUnregisterClient)(HSocket hSocket);
  BOOL (*SslConnect)(HSocket sock, Socket peer, UINT16 version, UINT16 cipher, UINT32 certID);
  int (*SslSend)(HSocket sock, const UINT8* pData, int len);
  int (*SslRecv)(HSocket sock, UINT8* pBuf, int len, int options);
  BOOL (*SslClose)(HSocket sock);
  UINT32 (*SslSetSessionLifeTime)(HSocket sock, UINT32 seconds);
  UINT32 (*SslSetConnectionWaitTime)(HSocket sock, UINT32 seconds);
  UINT32 (*SslGetConnectionState)(HSocket sock);
  const char* (*SslGetCipherSuiteName)(HSocket sock);
  UINT16 (*SslGetCipherSuiteId)(HSocket sock);
  const char* (*SslGetCipherSuiteNameById)(UINT16 id);
  BOOL (*SslAddCertFile)(void* pList, const char* szPath);
};

// The service object.
struct TSsl {
  const ESsl* pVtblESsl;
  ULONG sb;
  UINT32 refCount;
  SslEntity sslEntity[SSL_MAX_ENTITY];
};

extern TSsl gSsl;
extern UINT8 gLastError;
extern int gNumActiveAppls;

enum : UINT8 {
  SSL_CB_TYPE_HANDSHAKE = 1,
  SSL_CB_TYPE_APPDATA = 2,
  SSL_CB_TYPE_COMMIT = 3,
  SSL_CB_TYPE_ALERT = 4,
  SSL_CB_TYPE_VERIFY_CERT = 5,
  SSL_CB_TYPE_SELECT_CERT = 6,
  SSL_CB_TYPE_GET_PINCODE = 7,
  SSL_CB_TYPE_CLOSE = 8,
};

// System last-error values of the SSL client.
constexpr UINT32 SSL_SYSERR_WOULDBLOCK = (201u << 16) | MID_SSL;
constexpr UINT32 SSL_SYSERR_CONNECT = (202u << 16) | MID_SSL;
constexpr UINT32 SSL_SYSERR_IN_HANDSHAKE = (203u << 16) | MID_SSL;

// ---- The component and its clients --------------------------------------------------------------
// DLL_CREATE fills ESsl and registers it under CID_SSL; DLL_DELETE
// unregisters it; any other action is a NEVER_GET_HERE report.
BOOL SslDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// Entries of the table kept for old callers: they only log (TRUE).
BOOL SslRegisterClient(HSocket hSocket);
BOOL SslUnregisterClient(HSocket hSocket);
// Registers a client for the socket: a free record, its session cleared,
// the adapter's and the secure sockets' callbacks, its timers. The first
// client resets the connection pool and opens the certificate manager.
BOOL SslRegisterClientEx(HSocket hSocket);

// ---- Connections ------------------------------------------------------------------------------
// TRUE when the TCP connection completed at once (the handshake then starts
// at once too); FALSE with SSL_SYSERR_WOULDBLOCK when the connect event is
// to be awaited, with SSL_SYSERR_CONNECT (or the SSL result) on failure.
// cipher 0xFFFF offers every supported suite, any other value only itself.
BOOL SslConnect(HSocket sock, Socket peer, UINT16 version, UINT16 cipher, UINT32 certID);
// The same over a socket whose TCP connection (through a proxy) exists: the
// connection is set up, SslSecureConnect then starts the handshake.
BOOL SslTunnelConnect(HSocket sock, UINT16 version, UINT16 cipher, Socket peer);
// Sends the ClientHello.
BOOL SslSecureConnect(HSocket sock);
// The socket event engine: SOCKET_EVENT_WRITE, _READ, _CLOSE, _CONNECT.
void SslEvent(HSocket sock, INT32 event, INT32 err);
// TRUE when the socket's connection carries application data; waiting for
// the ServerHello it first sends what is left of the ClientHello.
BOOL SslCheckWriteEventStatus(HSocket sock);
// Bytes of data taken (one record, at most the send buffer's room less
// SSL_APPDATA_RESERVE), 0 without connection or when the socket took
// nothing, SSL_ERROR_OCCURRED with the last error SSL_SYSERR_IN_HANDSHAKE
// or SSL_SYSERR_WOULDBLOCK (send buffer full) or another failure.
int SslSend(HSocket sock, const UINT8* pData, int len);
// Bytes of decrypted application data copied; SSL_ERROR_OCCURRED with
// SSL_SYSERR_WOULDBLOCK when none waits. What does not fit is offered again
// through the application-data callback.
int SslRecv(HSocket sock, UINT8* pBuf, int len, int options);
// Sends the close notify and closes the connection; FALSE without one.
BOOL SslClose(HSocket sock);
// The previous value, 0 without connection.
UINT32 SslSetSessionLifeTime(HSocket sock, UINT32 seconds);
UINT32 SslSetConnectionWaitTime(HSocket sock, UINT32 seconds);
// The connection state word, 0xFFFFFFFF without connection.
UINT32 SslGetConnectionState(HSocket sock);
// Sets the version while the connection's state is still 0; the version,
// 0 without connection.
UINT16 SslSetProtocolVer(HSocket sock, UINT16 version);
UINT16 SslGetCipherSuiteId(HSocket sock);
const char* SslGetCipherSuiteName(HSocket sock);
const char* SslGetCipherSuiteNameById(UINT16 id);
// Not supported: last error 0x10000, FALSE.
BOOL SslAddCertFile(void* pList, const char* szPath);

// The client entity of a connection, null when its index is out of range.
SslEntity* SslGetEntity(UINT16 entityIndex);
// The entity index of a socket (Status above 0), -1 when none.
int SslFindEntityBySocket(HSocket sock);

SSLResult SslCallbackMgr(UINT8 type, const UINT8* pData, UINT16 u16Param, UINT32 u32Param,
                         SSLConnectionState* pConn);
// 1 when the connection goes on, 0 when it was closed.
int SslProcessAlert(SSLResult error, SSLConnectionState* pConn);
// Encodes the client's next flight into the send buffer and sends it.
SSLResult SslSendNextFlight(SSLConnectionState* pConn);
// Sends the pending bytes of the send buffer; FALSE when a send failed.
BOOL SslFlushSendBuffer(SSLConnectionState* pConn);

UINT32 SslError2SysError(SSLResult error);
// Stores error as the last SSL result and as the system last error; returns
// it.
SSLResult SslSetError(SSLResult error);
// The last SSL result, which it resets to SSL_ERROR_NO_ERROR.
SSLResult SslGetLastError();

// ---- Settings ---------------------------------------------------------------------------------
// What the client accepts of a server. The defaults refuse RSA and DH keys
// below 2,048 bits, RC4 (RFC 7465) and SSL 3.0 (RFC 7568); an operator's
// gateway that needs the older values can have them set again. Export
// suites and single DES are never offered or accepted.
struct SslSecurityPolicy {
  UINT32 uMinRsaKeyBits;  // server certificate keys (and temporary RSA keys)
  UINT32 uMinDhKeyBits;   // the prime of a server's DH parameters
  BOOL bAllowRc4;         // offer and accept the RC4 suites
  BOOL bAllowSslV3;       // connect with SSL 3.0 when the owner asks for it
};
constexpr SslSecurityPolicy SSL_DEFAULT_SECURITY_POLICY = {2048, 2048, FALSE, FALSE};
// Sets the settings (NULL: the defaults); they apply to connections
// opened from then on.
void SslSetSecurityPolicy(const SslSecurityPolicy* pPolicy);
const SslSecurityPolicy& SslGetSecurityPolicy();

// ---- Server names -------------------------------------------------------------------------------
// Sets the host name the connection of the client of socket sock is
// opened for (NULL or empty: none); FALSE when the socket has no client or
// the name is longer than SSL_SERVER_NAME_SIZE - 1 characters. Set before
// the server's certificate arrives: it decides whether the certificate
// names the server, which session a later connection may resume, and for
// which host the user's acceptance of a certificate is kept.
BOOL SslSetServerName(HSocket sock, const char* szName);
// The name the connection's certificate must carry: the client's server
// name, or the peer's dotted address without one. szOut holds
// SSL_SERVER_NAME_SIZE bytes.
void SslGetConnectionServerName(const SSLConnectionState* pConn, char* szOut);

// Unregisters the socket's client: its session invalidated, its record
// freed; the last client closes every connection.
void SslUnregisterClientEx(HSocket hSocket);
// Closes, with a fatal unknown-CA alert, every connection whose user has
// not answered a certificate question within 10 seconds.
void SslCheckCertAnswerTimeOut();
constexpr UINT32 SSL_CERT_ANSWER_TIME_OUT = 9;  // seconds that may pass without an answer
