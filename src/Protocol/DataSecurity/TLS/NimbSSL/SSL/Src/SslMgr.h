// The SSL manager's client records and the services the handshake, record
// layer and connection code call back into: the callbacks of a client, the
// callback manager that fills their parameter record, alert processing,
// and the SSL results with their system last errors.
#pragma once

#include "ProtoDef.h"
#include "SslCert.h"
#include "SslConnection.h"
#include "SslError.h"
#include "SysTypes.h"

constexpr int SSL_MAX_ENTITY = 6;

// Parameters of every client callback.
struct _tagCallbackParams {
  UINT16 state;      // record-state bits of the connection state
  UINT16 step;       // handshake step
  UINT32 errorCode;  // low byte of the SSL result
  UINT16 dataLen;
  const UINT8* pData;
  ULONG param1;
  ULONG param2;
};

typedef void (*SslCallback)(HSocket sock, _tagCallbackParams* pParams);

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
};

// The service object.
struct TSsl {
  const void* pVtblESsl;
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

// Unregisters the socket's client: its session invalidated, its record
// freed; the last client closes every connection.
void SslUnregisterClientEx(HSocket hSocket);
// Closes, with a fatal unknown-CA alert, every connection whose user has
// not answered a certificate question within 10 seconds.
void SslCheckCertAnswerTimeOut();
constexpr UINT32 SSL_CERT_ANSWER_TIME_OUT = 9;  // seconds that may pass without an answer
