// The secure branch of the socket service (protocol 18, SOCKET_PROTO_SSL).
// A secure socket is a pair of entries: the secure entry its owner holds
// (no descriptor) and the plain TCP entry that carries its records (the
// carrier). The SSL client runs over the carrier through the ordinary
// socket operations; its callbacks come back here with the carrier and are
// delivered to the owner of the secure entry as the events of a TCP socket.
#include <cstring>

#include "EventMgr.h"
#include "OemSocket.h"
#include "ProtoMgr.h"
#include "SocketInternal.h"
#include "SslSocket.h"
#include "SslSys.h"

SocketSslExInfo gSocketSslExInfo[SOCKET_MAX];

namespace {

constexpr int kCarrierEvents = 0x17;  // write, read, close and connect

bool ValidPair(HSocket h) { return h >= 0 && h < SOCKET_MAX; }

// The secure entry behind a carrier, -1 when it has none.
HSocket SecureOf(HSocket carrier) {
  if (!ValidPair(carrier)) return SOCKET_NONEXIST;
  HSocket s = __SocketEntry(carrier).refSockDesc;
  if (!ValidPair(s) || __SocketEntry(s).protocol != SOCKET_PROTO_SSL) return SOCKET_NONEXIST;
  return s;
}

// A socket event for the owner of a secure entry: to its handler, else to
// its callback.
void Deliver(HSocket secure, INT32 event, INT32 errorCode) {
  const SocketInfo& s = __SocketEntry(secure);
  if (s.hEventHandler != INVALID_HOBJ)
    __SocketPostEvent(secure, event, errorCode);
  else if (s.eventInd != NULL)
    __SocketCallEventIndCallback(secure, s.message, event, errorCode);
}

void __SocketSslCommit(HSocket carrier, SSLCallbackParams*) {
  HSocket s = SecureOf(carrier);
  if (s == SOCKET_NONEXIST) return;
  Deliver(s, SOCKET_EVENT_CONNECT, 0);
  Deliver(s, SOCKET_EVENT_WRITE, 0);
}

void __SocketSslAppdataInfo(HSocket carrier, SSLCallbackParams*) {
  HSocket s = SecureOf(carrier);
  if (s != SOCKET_NONEXIST) Deliver(s, SOCKET_EVENT_READ, 0);
}

void __SocketSslWriteStatusNotify(HSocket carrier, SSLCallbackParams*) {
  HSocket s = SecureOf(carrier);
  if (s != SOCKET_NONEXIST && (gSocketSslExInfo[s].event & SOCKET_EVENT_WRITE) != 0 &&
      __SocketEntry(s).hEventHandler != INVALID_HOBJ)
    Deliver(s, SOCKET_EVENT_WRITE, 0);
}

void __SocketSslTerminate(HSocket carrier, SSLCallbackParams* pParams) {
  HSocket s = SecureOf(carrier);
  if (s != SOCKET_NONEXIST)
    Deliver(s, SOCKET_EVENT_CLOSE, pParams != NULL ? static_cast<INT32>(pParams->errorCode) : 0);
}

int CreateContext(HSocket carrier) {
  return SslSocketCreate(carrier, __SocketSslCommit, __SocketSslAppdataInfo,
                         __SocketSslWriteStatusNotify, __SocketSslTerminate);
}

SslSocket SslPeer(const Socket& peer) {
  SslSocket p;
  std::memset(&p, 0, sizeof p);
  p.type = static_cast<INT32>(peer.type);
  // The first dotted number (the highest byte of ipv4) first.
  for (int i = 0; i < 4; ++i) p.address[i] = static_cast<UINT8>(peer.address.ipv4 >> (24 - 8 * i));
  p.port = peer.port;
  return p;
}

// ---- The SSL client's view of the socket service ----------------------------------------------

BOOL OpConnect(HSocket s, Socket peer) { return SocketConnect(s, peer); }
int OpSend(HSocket s, const UINT8* buf, int len, int options) {
  return SocketSend(s, reinterpret_cast<const char*>(buf), len, options);
}
int OpRecv(HSocket s, UINT8* buf, int len, int options) {
  return SocketRecv(s, reinterpret_cast<char*>(buf), len, options);
}
BOOL OpSelect(HSocket s, const char* handler, int message, int events) {
  return SocketAsyncSelectByEventHandler(s, handler, message, events);
}
BOOL OpClose(HSocket s) { return SocketClose(s); }
BOOL OpOwner(HSocket carrier, SslSysOwner* pOwner) {
  HSocket s = SecureOf(carrier);
  if (s == SOCKET_NONEXIST) return FALSE;
  const SocketInfo& e = __SocketEntry(s);
  *pOwner = SslSysOwner{s, e.hEventHandler, e.message, gSocketSslExInfo[s].event};
  return TRUE;
}

const SslSysSocketOps kSslOps = {OpConnect, OpSend, OpRecv, OpSelect, OpClose, OpOwner};

}  // namespace

void __SocketInitializeSslExInfo(HSocket h) {
  if (!ValidPair(h)) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "__SocketInitializeSslExInfo: bad handle %d\n", h);
    return;
  }
  gSocketSslExInfo[h] = SocketSslExInfo{0, SOCKET_CS_ID_NONE, 0, -1, -1};
}

void __SocketSecureAttach(BOOL bAttach) {
  _SslSysSetSocketOps(bAttach ? &kSslOps : NULL);
  ProtoIndServiceRoutes routes;
  std::memset(&routes, 0, sizeof routes);
  routes.sslSocketEvent = SslSocketEvent;
  if (bAttach) {
    for (HSocket h = 0; h < SOCKET_MAX; ++h) __SocketInitializeSslExInfo(h);
    SslSocketInitialize();
    _ProtoIndAttachService(&routes);
  }
}

HSocket __SocketSecureCreate(int af, int type, HProtocol hProtocol, DID did) {
  if (type != SOCKET_TYPE_STREAM) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "__SocketSecureCreate: type %d is not a stream\n", type);
    return SOCKET_NONEXIST;
  }
  int desc = hProtocol == INVALID_HOBJ ? OemSocketCreate(af, type, SOCKET_PROTO_TCP)
                                       : OemSocketCreateEx(af, type, SOCKET_PROTO_TCP, hProtocol);
  HSocket carrier = __SocketClaimFor(desc, SOCKET_PROTO_TCP, hProtocol, NULL, 0);
  if (carrier == SOCKET_NONEXIST) return SOCKET_NONEXIST;
  HSocket secure = __SocketFindEntity();
  if (secure == SOCKET_NONEXIST) {
    OemSocketClose(desc);
    __SocketInitialSocketInfo(carrier);
    __SocketSetError(SOCKERR_SOCKET_FULL);
    return SOCKET_NONEXIST;
  }
  __SocketFillEntry(secure, -1, SOCKET_PROTO_SSL, hProtocol);
  __SocketEntry(secure).did = did;
  std::memset(__SocketEntry(secure).szCallerName, 0, sizeof __SocketEntry(secure).szCallerName);
  __SocketEntry(secure).nCallerLine = 0;
  __SocketEntry(secure).refSockDesc = carrier;
  __SocketEntry(carrier).refSockDesc = secure;
  __SocketInitializeSslExInfo(secure);
  int ctx = CreateContext(carrier);
  if (ctx == -1) {
    OemSocketClose(desc);
    __SocketInitialSocketInfo(secure);
    __SocketInitialSocketInfo(carrier);
    SysDebugPrintf(SOCK_DEBUG_ERR, "__SocketSecureCreate: no SSL context\n");
    return SOCKET_NONEXIST;
  }
  gSocketSslExInfo[secure].sslContextID = ctx;
  return secure;
}

BOOL __SocketSecureConnect(HSocket h, Socket peer) {
  SocketInfo& s = __SocketEntry(h);
  HSocket carrier = s.refSockDesc;
  if (!ValidPair(carrier)) return FALSE;
  HProtocol bearer = s.hProtocol;
  if (!SocketSetSockOpt(carrier, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &bearer, sizeof bearer)) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "__SocketSecureConnect: bearer of %d not copied\n", h);
    return FALSE;
  }
  SocketSslExInfo& x = gSocketSslExInfo[h];
  if (x.sslVersion == 0) x.sslVersion = Socket_TLSv1;
  if (x.cipherSuiteID == SOCKET_CS_ID_NONE) x.cipherSuiteID = SOCKET_CS_ID_ANY;
  SslSocketErr r = SslSocketConnect(x.sslContextID, SslPeer(peer), x.sslVersion, x.cipherSuiteID,
                                    static_cast<UINT32>(x.certID), FALSE);
  if (r == SSL_SOCKET_ERROR_NONE) {
    __SocketSetError(SOCKERR_IS_CONNECTED);
    return TRUE;
  }
  if (r == SSL_SOCKET_ERROR_WOULDBLOCK) {
    __SocketSetError(SOCKERR_WOULDBLOCK);
    return FALSE;
  }
  // The pair goes: the SSL client's record of the carrier first, then the
  // carrier, which takes the secure entry with it (CLOSE to the owner).
  SslSocketCloseFinal(carrier);
  SocketClose(carrier);
  __SocketSetError(SOCKERR_INTERNAL);
  return FALSE;
}

BOOL __SocketSecureClose(HSocket h) {
  HSocket carrier = __SocketEntry(h).refSockDesc;
  int ctx = gSocketSslExInfo[h].sslContextID;
  // With a connection the SSL client sends its close notify and closes the
  // carrier itself; without one the pair is closed here.
  if (ctx >= 0 && SslSocketClose(ctx)) return TRUE;
  if (ValidPair(carrier) && __SocketEntry(carrier).sockState == SOCKET_STATE_USED) {
    SslSocketCloseFinal(carrier);
    return SocketClose(carrier);
  }
  __SocketInitialSocketInfo(h);
  return TRUE;
}

void __SocketSecureSetEvent(HSocket h, int mask) {
  gSocketSslExInfo[h].event = mask;
  HSocket carrier = __SocketEntry(h).refSockDesc;
  if ((mask & SOCKET_EVENT_WRITE) != 0 && ValidPair(carrier))
    SocketAsyncSelectByEventHandler(carrier, "ProtoInd", PROTO_SSL_ASYNC, kCarrierEvents);
}

BOOL __SocketSecureSetSockOpt(HSocket h, int level, int optName, const void* pOptVal, int optLen) {
  if (level != SOCKET_SOL_SOCKET) return FALSE;
  // An option the secure entry does not know is refused before its value is
  // looked at, so it leaves no last error.
  if (optName != SOCKET_SO_SSLVERSION && optName != SOCKET_SO_SSLCIPHERSUITEID &&
      optName != SOCKET_SO_SSLCERTVERIFY && optName != SOCKET_SO_SSLCERTID)
    return FALSE;
  if (pOptVal == NULL || optLen < 1) {
    __SocketSetError(SOCKERR_INVALID_PARAM);
    return FALSE;
  }
  SocketSslExInfo& x = gSocketSslExInfo[h];
  const UINT8* v = static_cast<const UINT8*>(pOptVal);
  switch (optName) {
    case SOCKET_SO_SSLVERSION:
    case SOCKET_SO_SSLCIPHERSUITEID: {
      if (optLen < 2) {
        __SocketSetError(SOCKERR_INVALID_PARAM);
        return FALSE;
      }
      UINT16 value;
      std::memcpy(&value, v, sizeof value);
      (optName == SOCKET_SO_SSLVERSION ? x.sslVersion : x.cipherSuiteID) = value;
      return TRUE;
    }
    case SOCKET_SO_SSLCERTVERIFY: {
      WmEvent ev;
      std::memset(&ev, 0, sizeof ev);
      SslTlsEvent* e = reinterpret_cast<SslTlsEvent*>(&ev);
      e->type = PROTO_SSL_CERT_EVT;
      e->hSocket = __SocketEntry(h).refSockDesc;
      e->event = v[0] == Socket_SslCertContinue ? SSL_CERT_EVT_ACCEPT : SSL_CERT_EVT_REJECT;
      SslSocketEvent(NULL, &ev);
      return TRUE;
    }
    case SOCKET_SO_SSLCERTID:
      x.certID = static_cast<INT8>(v[0]);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL __SocketSecureGetSockOpt(HSocket h, int level, int optName, void* pOptVal, int* pOptLen) {
  if (level != SOCKET_SOL_SOCKET) return FALSE;
  // As for setting: an option the secure entry does not read is refused
  // before its buffer is looked at, so it leaves no last error.
  if (optName != SOCKET_SO_SSLVERSION && optName != SOCKET_SO_SSLCIPHERSUITEID &&
      optName != SOCKET_SO_SSLCERTID)
    return FALSE;
  if (pOptVal == NULL || pOptLen == NULL || *pOptLen <= 0) {
    __SocketSetError(SOCKERR_INVALID_PARAM);
    return FALSE;
  }
  const SocketSslExInfo& x = gSocketSslExInfo[h];
  switch (optName) {
    case SOCKET_SO_SSLVERSION:
    case SOCKET_SO_SSLCIPHERSUITEID: {
      if (*pOptLen < 2) {
        __SocketSetError(SOCKERR_INVALID_PARAM);
        return FALSE;
      }
      UINT16 value = optName == SOCKET_SO_SSLVERSION ? x.sslVersion : x.cipherSuiteID;
      std::memcpy(pOptVal, &value, sizeof value);
      *pOptLen = sizeof value;
      return TRUE;
    }
    case SOCKET_SO_SSLCERTID: {
      if (*pOptLen < 4) {
        __SocketSetError(SOCKERR_INVALID_PARAM);
        return FALSE;
      }
      std::memcpy(pOptVal, &x.certID, sizeof x.certID);
      *pOptLen = sizeof x.certID;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

namespace {

// The socket service's reading of the SSL client's error of a count of 0
// or less.
int SecureCount(int n, SslSocketErr err, bool bSend) {
  if (n >= 1) return n;
  switch (err) {
    case SSL_SOCKET_ERROR_WOULDBLOCK:
      __SocketSetError(SOCKERR_WOULDBLOCK);
      return n;
    case SSL_SOCKET_ERROR_NOT_CONNECTED:
      __SocketSetError(SOCKERR_NOT_CONNECTED);
      return 0;
    case SSL_SOCKET_ERROR_SSL_IN_HANDHSAKE:
      __SocketSetError(bSend ? SOCKERR_SSL_IN_HANDSHAKE : SOCKERR_INTERNAL);
      return n;
    default:
      __SocketSetError(SOCKERR_INTERNAL);
      return n;
  }
}

int ContextOfCarrier(HSocket carrier) {
  HSocket s = SecureOf(carrier);
  return s != SOCKET_NONEXIST ? gSocketSslExInfo[s].sslContextID : -1;
}

}  // namespace

int __SocketSecureSslSend(HSocket carrier, const char* pBuf, int len) {
  SslSocketErr err = SSL_SOCKET_ERROR_OTHER;
  int n =
      SslSocketSend(ContextOfCarrier(carrier), reinterpret_cast<const UINT8*>(pBuf), len, 0, &err);
  return SecureCount(n, err, true);
}

int __SocketSecureSslRecv(HSocket carrier, char* pBuf, int len, int option) {
  SslSocketErr err = SSL_SOCKET_ERROR_OTHER;
  int n =
      SslSocketRecv(ContextOfCarrier(carrier), reinterpret_cast<UINT8*>(pBuf), len, option, &err);
  return SecureCount(n, err, false);
}

BOOL SocketSwitchToTunnel(HSocket h, Socket peer, int certID) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  if (__SocketEntry(h).protocol != SOCKET_PROTO_TCP) {
    __SocketSetError(SOCKERR_NOT_SUPPORTED);
    return FALSE;
  }
  HSocket carrier = __SocketFindEntity();
  if (carrier == SOCKET_NONEXIST) return FALSE;
  SocketInfo& s = __SocketEntry(h);
  const SocketInfo saved = s;
  const HSocket savedLast = pSocketSvc->lastCreatedSocket;
  __SocketFillEntry(carrier, s.sockDesc, SOCKET_PROTO_TCP, s.hProtocol);
  SocketInfo& c = __SocketEntry(carrier);
  c.refSockDesc = h;
  c.did = s.did;
  sockSetInfoEx[carrier].isConnected = 1;
  sockSetInfoEx[carrier].bufReady = 1;
  s.hEventHandler = INVALID_HOBJ;
  s.eventInd = NULL;
  s.sockDesc = -1;
  s.protocol = SOCKET_PROTO_SSL;
  s.refSockDesc = carrier;
  pSocketSvc->lastCreatedSocket = carrier;
  sockSetInfoEx[carrier].readEventSentCnt = 0;
  __SocketInitializeSslExInfo(h);
  auto undo = [&] {
    s = saved;
    pSocketSvc->lastCreatedSocket = savedLast;
    __SocketInitializeSslExInfo(h);
    __SocketInitialSocketInfo(carrier);
  };
  HProtocol bearer = s.hProtocol;
  if (!SocketSetSockOpt(carrier, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &bearer, sizeof bearer)) {
    undo();
    return FALSE;
  }
  SocketSslExInfo& x = gSocketSslExInfo[h];
  if (x.sslVersion == 0 || x.cipherSuiteID == SOCKET_CS_ID_NONE) {
    x.sslVersion = Socket_TLSv1;
    x.cipherSuiteID = SOCKET_CS_ID_ANY;
  }
  int ctx = CreateContext(carrier);
  if (ctx == -1) {
    undo();
    return FALSE;
  }
  x.sslContextID = ctx;
  x.certID = certID;
  SslSocketErr r = SslSocketConnect(ctx, SslPeer(peer), x.sslVersion, x.cipherSuiteID,
                                    static_cast<UINT32>(certID), TRUE);
  if (r == SSL_SOCKET_ERROR_NONE) return TRUE;
  if (r == SSL_SOCKET_ERROR_WOULDBLOCK) {
    __SocketSetError(SOCKERR_WOULDBLOCK);
    return TRUE;
  }
  __SocketSetError(SOCKERR_INTERNAL);
  return FALSE;
}
