// The secure-socket adapter: the SSL contexts of the socket service's
// secure sockets, the conversions of its arguments and results, the routing
// of carrier socket events and certificate answers into the SSL manager,
// the write relay to the owner, the certificate question to the owner, and
// the socket-service entries (SslSocket*) that forward to it.
#include "OemSslSocket.h"

#include <cstring>

#include "EventMgr.h"
#include "SecCertMgr.h"
#include "SslConnection.h"
#include "SslMgr.h"
#include "SslSecrets.h"
#include "SslSys.h"
#include "SysBase.h"

// Each operation hangs on one small table whose index is the context id. Creating fills a slot
// with a carrier socket, connect, send, receive and close turn the id back into that carrier, and
// the final close frees the slot. Calls therefore go down from id to carrier to SSL manager, while
// events arrive keyed by socket handle and reach the owner through ksys_sock_owner. The table has
// to be initialised before the first create. Nothing here takes a lock, so table and callbacks
// rely on being used from one task.
TSslSocketConnContextInfo gSslSocketConnContextInfo;

namespace {

OemSslSocketCallbacks gCallbacks;
OemSslWtlsCertCheck gWtlsCertCheck = nullptr;

// The range test comes first so that a bad id, such as the -1 of a failed create, never indexes
// the table.
bool __OemSslSocketValidContext(int id) {
  return id >= 0 && id < SSL_SOCKET_CONTEXT_MAX && gSslSocketConnContextInfo.context[id].bUsed &&
         gSslSocketConnContextInfo.context[id].socket != INVALID_HOBJ;
}

// Does no check of its own: callers pass the id through __OemSslSocketValidContext first.
HSocket __OemSslSocketOf(int id) { return gSslSocketConnContextInfo.context[id].socket; }

// Null covers both an invalid handle and a carrier without a connection, so callers need a single
// test.
SSLConnectionState* __OemSslSocketConnection(HSocket sock) {
  SSLConnectionState* c = nullptr;
  if (sock == INVALID_HOBJ || !SslFindConnection(&c, sock)) return nullptr;
  return c;
}

// The server certificate of a connection, null before one came.
const CmCertificate* __OemSslSocketPeerCert(const SSLConnectionState* c) {
  if (c->pSession == nullptr || c->pSession->pPeerCert == nullptr) return nullptr;
  return c->pSession->pPeerCert->u.pCm;
}

// Posts a socket event or certificate question to the owner of the carrier
// sock; FALSE when it has no owner with an event handler.
BOOL __OemSslSocketPostToOwner(HSocket sock, UINT16 type, INT32 event, INT32 errorCode,
                               UINT32 param) {
  SslSysOwner owner;
  // An owner entry can exist without a socket or an event handler; then there is nobody to deliver
  // to, and the caller learns it from FALSE.
  if (!ksys_sock_owner(sock, &owner) || owner.hSocket == INVALID_HOBJ ||
      owner.hEventHandler == INVALID_HOBJ)
    return FALSE;
  WmEvent ev;
  // Zeroes the whole WmEvent, not just the SslTlsEvent laid over its start, so no stack bytes
  // travel with the event.
  memset(&ev, 0, sizeof ev);
  SslTlsEvent* e = reinterpret_cast<SslTlsEvent*>(&ev);
  e->type = type;
  e->hDestEventHandler = owner.hEventHandler;
  // The owner knows its own secure socket, not the carrier, so the event names that one.
  e->hSocket = owner.hSocket;
  e->event = event;
  e->errorCode = errorCode;
  e->param = param;
  return WmSendEvent(&ev);
}

// A write event of the carrier goes to the owner first when its connection
// carries application data, the owner selected write events and the SSL
// sender is not waiting for room itself.
void __OemSslSocketRelayWrite(HSocket sock, INT32 event, UINT32 param) {
  SSLConnectionState* c = __OemSslSocketConnection(sock);
  // With bSendWBlock set, the SSL sender itself waits for this room to finish what it holds.
  // Telling the owner now would invite new data ahead of that.
  if (c == nullptr || !SslCheckWriteEventStatus(sock) || c->bSendWBlock) return;
  SslSysOwner owner;
  if (!ksys_sock_owner(sock, &owner) || (owner.eventMask & SOCKET_EVENT_WRITE) == 0) return;
  // The owner chose its event type when it selected events; the low 16 bits of message hold it, so
  // 0x00010405 would be posted as type 0x0405.
  __OemSslSocketPostToOwner(sock, static_cast<UINT16>(owner.message & 0xFFFF), event, 0, param);
}

// The owner's answer to a certificate question.
void __OemSslSocketCertAnswer(HSocket sock, INT32 event) {
  // The connection may have ended while the user was deciding; a late answer then finds nothing
  // and is dropped.
  SSLConnectionState* c = __OemSslSocketConnection(sock);
  if (c == nullptr) return;
  switch (event) {
    // A question coming back leaves certStatus as it was, so the verify callback below runs with
    // the status unchanged.
    case SSL_CERT_EVT_QUESTION:
      break;
    case SSL_CERT_EVT_ACCEPT:
      // Has to be set before the verify callback below, which decides from it whether the
      // handshake goes on.
      c->certStatus = SSL_CERT_STATUS_SUCCESS;
      // The user accepted this certificate from this host, not from any.
      if (const CmCertificate* cert = __OemSslSocketPeerCert(c)) {
        char host[SSL_SERVER_NAME_SIZE];
        SslGetConnectionServerName(c, host);
        CmCertStoreThumbPrint(cert, CM_APP_SSL, host);
      }
      SslPrint("OemSslSocketEvent: the server certificate of socket %d was accepted", sock);
      break;
    case SSL_CERT_EVT_REJECT:
      // A refusal ends here: the fields describe a fatal alert raised on this side, which
      // SslProcessAlert then handles. Returning skips the verify callback, which would otherwise
      // carry on with the handshake.
      c->certStatus = SSL_CERT_STATUS_FAILED;
      c->bCertActiveTimer = FALSE;
      c->alert.alertLevel = SSL_ALT_LEVEL_FATAL;
      c->alertLocation = SSL_LOCAL_ALERT;
      SslProcessAlert(SSL_ERROR_BAD_CERTIFICATE, c);
      return;
    default:
      return;
  }
  // With the status now known, the verify callback sends the next flight
  // (or, still unknown, asks the owner).
  SslCallbackMgr(SSL_CB_TYPE_VERIFY_CERT, nullptr, 0, SSL_ERROR_NO_ERROR, c);
}

}  // namespace

// Needed before the first create: the zeroed global holds socket 0 in each slot, not INVALID_HOBJ,
// and OemSslSocketCreate would pass over all of them for a carrier whose handle is 0.
void OemSslSocketInitialize() {
  for (SslSocketConnContextInfo& c : gSslSocketConnContextInfo.context) {
    c.socket = INVALID_HOBJ;
    c.bUsed = FALSE;
  }
  SslInitialize();
}

void OemSslSocketSetCallback(SslCallback commitCb, SslCallback appdataCb, SslCallback writeStatusCb,
                             SslCallback terminateCb) {
  gCallbacks = OemSslSocketCallbacks{commitCb, appdataCb, writeStatusCb, terminateCb};
}

const OemSslSocketCallbacks& OemSslSocketGetCallbacks() { return gCallbacks; }

int OemSslSocketCreate(HSocket socket) {
  // The client is registered before a slot is sought, so a full table has to undo it below.
  if (!SslRegisterClientEx(socket)) return -1;
  for (int i = 0; i < SSL_SOCKET_CONTEXT_MAX; ++i) {
    SslSocketConnContextInfo& c = gSslSocketConnContextInfo.context[i];
    // Besides used slots this skips a free one that still names the same socket. With all six
    // slots taken the loop ends without a binding.
    if (c.bUsed || c.socket == socket) continue;
    c.bUsed = TRUE;
    c.socket = socket;
    return i;
  }
  SslUnregisterClientEx(socket);
  return -1;
}

// Zero doubles as the error value: 769 gives VER_TLSv1, while 770 gives 0, which connect reports
// as an invalid parameter.
UINT16 __OemSslSocketConvertVerToNimbSsl(UINT16 sslVersion) {
  switch (sslVersion) {
    case SSL_VERSION_SSLV3:
      return VER_SSLv3;
    case SSL_VERSION_TLSV1:
      return VER_TLSv1;
    default:
      return 0;
  }
}

SslSocketErr OemSslSocketConnect(int sslContextID, SslSocket peer, UINT16 sslVersion,
                                 SslSocketSslCipherSuiteID cipherSuiteID, UINT32 certID,
                                 BOOL bTunnel) {
  if (!__OemSslSocketValidContext(sslContextID)) return SSL_SOCKET_ERROR_INVALID_PARAM;
  UINT16 version = __OemSslSocketConvertVerToNimbSsl(sslVersion);
  if (version == 0) return SSL_SOCKET_ERROR_INVALID_PARAM;
  // SSLv3 is a known version, so it gets its own error when policy forbids it, before anything is
  // sent to the carrier.
  if (version == VER_SSLv3 && !SslGetSecurityPolicy().bAllowSslV3)
    return SSL_SOCKET_ERROR_INVALID_SSL_VERSION;
  HSocket sock = __OemSslSocketOf(sslContextID);
  Socket to;
  memset(&to, 0, sizeof to);
  to.type = static_cast<ProtoNBA>(peer.type);
  // The first dotted number is the first byte and the highest of ipv4.
  to.address.ipv4 = (static_cast<UINT32>(peer.address[0]) << 24) |
                    (static_cast<UINT32>(peer.address[1]) << 16) |
                    (static_cast<UINT32>(peer.address[2]) << 8) | peer.address[3];
  to.port = peer.port;
  // Through a tunnel the carrier is already up, so the peer is only recorded and the handshake
  // started at once. Success is therefore WOULDBLOCK, never NONE.
  if (bTunnel) {
    if (SslTunnelConnect(sock, version, cipherSuiteID, to) && SslSecureConnect(sock))
      return SSL_SOCKET_ERROR_WOULDBLOCK;
    return SSL_SOCKET_ERROR_CONNECT_FAIL;
  }
  if (SslConnect(sock, to, version, cipherSuiteID, certID)) return SSL_SOCKET_ERROR_NONE;
  // The last error tells a connect still in progress from a failed one, so no other system call
  // may come between SslConnect and this line.
  return SysGetLastError() == SSL_SYSERR_WOULDBLOCK ? SSL_SOCKET_ERROR_WOULDBLOCK
                                                    : SSL_SOCKET_ERROR_CONNECT_FAIL;
}

namespace {

// The adapter's reading of an SslSend or SslRecv result.
int __OemSslSocketCount(int n, bool bSend, SslSocketErr* pErr) {
  if (n > 0) {
    *pErr = SSL_SOCKET_ERROR_NONE;
    return n;
  }
  // Read before anything else can overwrite it.
  UINT32 err = SysGetLastError();
  if (n == 0)
    *pErr = SSL_SOCKET_ERROR_NOT_CONNECTED;
  else if (n == SSL_ERROR_OCCURRED && err == SSL_SYSERR_WOULDBLOCK)
    *pErr = SSL_SOCKET_ERROR_WOULDBLOCK;
  else if (bSend && n == SSL_ERROR_OCCURRED && err == SSL_SYSERR_IN_HANDSHAKE)
    *pErr = SSL_SOCKET_ERROR_SSL_IN_HANDHSAKE;
  else
    *pErr = SSL_SOCKET_ERROR_OTHER;
  return -1;
}

// A length of 0 is refused too, so a zero result from SslSend or SslRecv cannot merely echo an
// empty request.
bool __OemSslSocketCheckData(int id, const UINT8* buf, int len, SslSocketErr* pErr) {
  if (__OemSslSocketValidContext(id) && buf != nullptr && len > 0) return true;
  *pErr = SSL_SOCKET_ERROR_INVALID_PARAM;
  return false;
}

}  // namespace

// Without pErr no reason could be reported, so the call fails before touching the socket. The
// option is accepted but has no effect on sending.
int OemSslSocketSend(int sslContextID, const UINT8* buf, int len, int, SslSocketErr* pErr) {
  if (pErr == nullptr) return -1;
  if (!__OemSslSocketCheckData(sslContextID, buf, len, pErr)) return -1;
  return __OemSslSocketCount(SslSend(__OemSslSocketOf(sslContextID), buf, len), true, pErr);
}

int OemSslSocketRecv(int sslContextID, UINT8* buf, int len, int option, SslSocketErr* pErr) {
  if (pErr == nullptr) return -1;
  if (!__OemSslSocketCheckData(sslContextID, buf, len, pErr)) return -1;
  return __OemSslSocketCount(SslRecv(__OemSslSocketOf(sslContextID), buf, len, option), false,
                             pErr);
}

// The slot stays bound afterwards, since events for the carrier may still follow;
// OemSslSocketCloseFinal releases it.
BOOL OemSslSocketClose(int sslContextID) {
  if (!__OemSslSocketValidContext(sslContextID)) return FALSE;
  return SslClose(__OemSslSocketOf(sslContextID));
}

int OemSslSocketFindContextIdBySocket(HSocket hSocket) {
  if (hSocket == INVALID_HOBJ) return -1;
  for (int i = 0; i < SSL_SOCKET_CONTEXT_MAX; ++i)
    if (gSslSocketConnContextInfo.context[i].bUsed &&
        gSslSocketConnContextInfo.context[i].socket == hSocket)
      return i;
  return -1;
}

// The client is unregistered even when no slot holds the socket; the result speaks only of the
// slot.
BOOL OemSslSocketCloseFinal(HSocket hSocket) {
  SslUnregisterClientEx(hSocket);
  int id = OemSslSocketFindContextIdBySocket(hSocket);
  if (id < 0) return FALSE;
  gSslSocketConnContextInfo.context[id].socket = INVALID_HOBJ;
  gSslSocketConnContextInfo.context[id].bUsed = FALSE;
  return TRUE;
}

// Owners know their own handle and not the context id, so each bound carrier is asked for its
// owner. The first match decides, and its result is returned.
BOOL OemSslSocketSetServerName(HSocket hOwnerSocket, const char* szName) {
  if (hOwnerSocket == INVALID_HOBJ) return FALSE;
  for (const SslSocketConnContextInfo& c : gSslSocketConnContextInfo.context) {
    SslSysOwner owner;
    if (!c.bUsed || c.socket == INVALID_HOBJ || !ksys_sock_owner(c.socket, &owner) ||
        owner.hSocket != hOwnerSocket)
      continue;
    return SslSetServerName(c.socket, szName);
  }
  return FALSE;
}

void OemSslSocketSetWtlsCertCheck(OemSslWtlsCertCheck check) { gWtlsCertCheck = check; }

// TRUE means the event was consumed; unknown types and a WTLS answer without a registered client
// give FALSE.
BOOL OemSslSocketEvent(void*, WmEvent* pEvent) {
  if (pEvent == nullptr) return FALSE;
  const SslTlsEvent* e = reinterpret_cast<const SslTlsEvent*>(pEvent);
  switch (pEvent->any.type) {
    case EV_CREATE:
      OemSslSocketInitialize();
      return TRUE;
    case PROTO_SSL_ASYNC: {
      // SslEvent gets a single event, so combined bits are reduced in the order read, connect,
      // close, write. With read and close both set, only read is passed on, letting pending data
      // be taken before the end is handled.
      INT32 event = e->event;
      if ((event & SOCKET_EVENT_READ) != 0) {
        event = SOCKET_EVENT_READ;
      } else if ((event & SOCKET_EVENT_CONNECT) != 0) {
        event = SOCKET_EVENT_CONNECT;
      } else if ((event & SOCKET_EVENT_CLOSE) != 0) {
        event = SOCKET_EVENT_CLOSE;
      } else {
        // The relay runs before SslEvent because it judges bSendWBlock as it stood when the event
        // came; SslEvent may change it.
        __OemSslSocketRelayWrite(e->hSocket, e->event, e->param);
        event = SOCKET_EVENT_WRITE;
      }
      SslEvent(e->hSocket, event, static_cast<INT32>(e->param));
      return TRUE;
    }
    case PROTO_SSL_CERT_EVT:
      __OemSslSocketCertAnswer(e->hSocket, e->event);
      return TRUE;
    case PROTO_WTLS_EVT: {
      if (gWtlsCertCheck == nullptr) {
        SslPrint("OemSslSocketEvent: WTLS certificate answer dropped: no WTLS client");
        return FALSE;
      }
      // The answer lives on this stack frame, so the registered function must copy whatever it
      // wants to keep.
      const CertEvent answer = {static_cast<UINT32>(e->event), e->param};
      gWtlsCertCheck(&answer);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void __OemSslSocketHandshakeInfo(HSocket, _tagCallbackParams*) {}

void __OemSslSocketAlert(HSocket, _tagCallbackParams*) {}

// Asks without waiting: the owner's reply comes in through OemSslSocketEvent as the same event
// type and goes to __OemSslSocketCertAnswer.
void __OemSslSocketVerifyInfo(HSocket sock, _tagCallbackParams* pParams) {
  SSLConnectionState* c = __OemSslSocketConnection(sock);
  if (c == nullptr || pParams == nullptr) return;
  // The event's param has 32 bits, so the certificate travels as a handle and not as a pointer.
  UINT32 hCert = CmGetCertificateHandle(__OemSslSocketPeerCert(c));
  if (!__OemSslSocketPostToOwner(sock, PROTO_SSL_CERT_EVT, SSL_CERT_EVT_QUESTION,
                                 static_cast<INT32>(pParams->errorCode & 0xFF), hCert))
    SslPrint("__OemSslSocketVerifyInfo: socket %d has no owner to ask", sock);
}

// ---- Socket-service entries -------------------------------------------------------------------

void SslSocketInitialize() { OemSslSocketInitialize(); }

// All arguments are checked before the shared callbacks are replaced, so a refused call leaves the
// earlier set in force.
int SslSocketCreate(HSocket socket, SslCallback connectCb, SslCallback readCb, SslCallback writeCb,
                    SslCallback closeCb) {
  if (socket == INVALID_HOBJ || connectCb == nullptr || readCb == nullptr || writeCb == nullptr ||
      closeCb == nullptr)
    return -1;
  // The same four for every secure socket: the clients registered from now
  // on call them.
  OemSslSocketSetCallback(connectCb, readCb, writeCb, closeCb);
  return OemSslSocketCreate(socket);
}

SslSocketErr SslSocketConnect(int sslContextID, SslSocket peer, UINT16 sslVersion,
                              SslSocketSslCipherSuiteID cipherSuiteID, UINT32 certID,
                              BOOL bTunnel) {
  return OemSslSocketConnect(sslContextID, peer, sslVersion, cipherSuiteID, certID, bTunnel);
}

int SslSocketSend(int sslContextID, const UINT8* buf, int len, int option, SslSocketErr* pErr) {
  return OemSslSocketSend(sslContextID, buf, len, option, pErr);
}

int SslSocketRecv(int sslContextID, UINT8* buf, int len, int option, SslSocketErr* pErr) {
  return OemSslSocketRecv(sslContextID, buf, len, option, pErr);
}

BOOL SslSocketClose(int sslContextID) { return OemSslSocketClose(sslContextID); }

BOOL SslSocketCloseFinal(HSocket hSocket) { return OemSslSocketCloseFinal(hSocket); }

BOOL SslSocketSetServerName(HSocket hOwnerSocket, const char* szName) {
  return OemSslSocketSetServerName(hOwnerSocket, szName);
}

BOOL SslSocketEvent(void* pState, WmEvent* pEvent) { return OemSslSocketEvent(pState, pEvent); }
