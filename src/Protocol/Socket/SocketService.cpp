// The socket service component: its object and function table, the table of
// 24 socket entries with the claiming of entries, and the socket operations
// over the socket port of the telephony adaptation (OemSocket.h), with the
// delivery of a socket's events to its owner's callback.
//
// An entry is claimed under the service mutex; every other field of an
// entry is written by its owner's calls only. Events travel stack -> port ->
// "ProtoMgr" -> port, which posts them to the owner's handler or calls
// __SocketCallEventIndCallback here.
#include <cstdio>
#include <cstring>

#include "DllMgr.h"
#include "EventMgr.h"
#include "OemSocket.h"
#include "ProtoMgr.h"
#include "SocketCapture.h"
#include "SocketInternal.h"

namespace {

TSocket socketSvc;
ESocket socketVtbl;

UINT32 __SocketAddRef() { return ++socketSvc.refCount; }
UINT32 __SocketRelease() { return --socketSvc.refCount; }

#define SOCKET_ERROR_TEXT_(name, n) #name,
constexpr const char* szSocketError[] = {SOCKET_ERROR_ROWS(SOCKET_ERROR_TEXT_)};
#undef SOCKET_ERROR_TEXT_
// SOCKERR_SSL_IN_HANDSHAKE (29) has no text of its own.
constexpr UINT32 kSocketErrorTexts = SOCKERR_SSL_IN_HANDSHAKE;
static_assert(kSocketErrorTexts < sizeof szSocketError / sizeof szSocketError[0]);

const OemSocketService kPortService = {&socketSvc, sockSetInfoEx, __SocketFindEntityBySocket,
                                       __SocketCallEventIndCallback};
void CaptureStart() { SocketCapInitialize(SocketCapGetDesc()); }
void CaptureStop() { SocketCapFinalize(SocketCapGetDesc()); }

const ProtoIndSocketRoutes kProtoIndRoutes = {_SocketDnsResponse, _SocketDnsRequest, CaptureStart,
                                              CaptureStop};

bool IsSecure(const SocketInfo& s) { return s.protocol == SOCKET_PROTO_SSL; }

// Check S: a secure entry is refused.
bool CheckPlain(HSocket h) {
  if (!IsSecure(__SocketEntry(h))) return true;
  __SocketSetError(SOCKERR_NOT_SUPPORTED);
  return false;
}

void Lock() { OsAcquireMutex(socketSvc.hMutex); }
void Unlock() { OsReleaseMutex(socketSvc.hMutex); }

void PostClose(HSocket h) { __SocketPostEvent(h, SOCKET_EVENT_CLOSE, 0); }

// The entry's creator: the file name, or its last 126 characters when it
// does not fit.
void SetCaller(SocketInfo& s, const char* szFile, int nLine) {
  std::memset(s.szCallerName, 0, sizeof s.szCallerName);
  if (szFile != NULL) {
    size_t len = std::strlen(szFile);
    const char* from = len >= SOCKET_CALLER_NAME_SIZE ? szFile + len - 126 : szFile;
    std::strncpy(s.szCallerName, from, SOCKET_CALLER_NAME_SIZE - 1);
  }
  s.nCallerLine = nLine;
}

// Fills a freshly claimed entry and zeroes its readiness record.
void FillEntry(HSocket h, int sockDesc, int protocol, HProtocol hProtocol) {
  SocketInfo& s = socketSvc.sockInfo[h];
  s.hEventHandler = INVALID_HOBJ;
  s.eventInd = NULL;
  s.sockDesc = sockDesc;
  s.protocol = protocol;
  s.refSockDesc = -1;
  s.hProtocol = hProtocol;
  s.did = OsGetCurrentDLL();
  std::memset(&sockSetInfoEx[h], 0, sizeof sockSetInfoEx[h]);
  socketSvc.lastCreatedSocket = h;
}

BOOL __SocketCreateService() {
  std::memset(&socketSvc, 0, sizeof socketSvc);
  socketSvc.hMutex = OsCreateMutexEx("Socket", MID_SOCKET);
  if (socketSvc.hMutex == INVALID_HOBJ) return FALSE;
  for (int h = 0; h < SOCKET_MAX; ++h) {
    socketSvc.sockInfo[h].hPollingTimer = INVALID_HOBJ;
    __SocketInitialSocketInfo(h);
  }
  socketSvc.lastCreatedSocket = -1;
  socketSvc.stackType = SOCKET_STACK_MIN;
  socketSvc.dnsReqNum = 0;
  socketSvc.did = INVALID_DID;
  __SocketInitialDnrInfo();
  OemSocketSetService(&kPortService);
  OemSocketInit();
  _ProtoIndAttachSocket(&kProtoIndRoutes);
  __SocketSecureAttach(TRUE);

  std::memset(&socketVtbl, 0, sizeof socketVtbl);
  socketVtbl.AddRef = __SocketAddRef;
  socketVtbl.Release = __SocketRelease;
  socketVtbl.Dispatch = SocketDispatch;
  socketVtbl.Create = __SocketCreate;
  socketVtbl.CreateEx = __SocketCreateEx;
  socketVtbl.Bind = SocketBind;
  socketVtbl.Connect = SocketConnect;
  socketVtbl.AsyncSelect = SocketAsyncSelect;
  socketVtbl.AsyncSelectByEventHandler = SocketAsyncSelectByEventHandler;
  socketVtbl.Close = SocketClose;
  socketVtbl.SendTo = SocketSendTo;
  socketVtbl.RecvFrom = SocketRecvFrom;
  socketVtbl.Send = SocketSend;
  socketVtbl.Recv = SocketRecv;
  socketVtbl.Ioctl = SocketIoctl;
  socketVtbl.Select = SocketSelect;
  socketVtbl.SetSockOpt = SocketSetSockOpt;
  socketVtbl.GetSockOpt = SocketGetSockOpt;
  socketVtbl.GetSockName = SocketGetSockName;
  socketVtbl.GetPeerName = SocketGetPeerName;
  socketVtbl.SetDNSServer = SocketSetDNSServer;
  socketVtbl.GetHostByName = SocketGetHostByName;
  socketVtbl.GetHostByAddr = SocketGetHostByAddr;
  socketVtbl.InetAddr = SocketInetAddr;
  socketVtbl.InetNtoa = SocketInetNtoa;
  socketVtbl.Htons = SocketHtons;
  socketVtbl.Htonl = SocketHtonl;
  socketVtbl.Ntohs = SocketNtohs;
  socketVtbl.Ntohl = SocketNtohl;
  socketVtbl.Listen = SocketListen;
  socketVtbl.Accept = SocketAccept;
  socketVtbl.SwitchToTunnel = SocketSwitchToTunnel;
  socketSvc.pVtblESocket = &socketVtbl;
  return SysRegisterClass(0, CID_SOCKET, &socketSvc);
}

BOOL __SocketDeleteService() {
  if (socketSvc.hMutex != INVALID_HOBJ) {
    OsDeleteMutex(socketSvc.hMutex);
    socketSvc.hMutex = INVALID_HOBJ;
  }
  for (SocketInfo& s : socketSvc.sockInfo) __SocketStopPolling(s);
  OemSocketCleanup();
  // The port and "ProtoInd" must not reach a service that is gone.
  OemSocketSetService(NULL);
  _ProtoIndAttachSocket(NULL);
  __SocketSecureAttach(FALSE);
  return SysUnregisterClass(0, CID_SOCKET);
}

}  // namespace

HMutex __SocketMutex() { return socketSvc.hMutex; }

TSocket* pSocketSvc = &socketSvc;
SockSetOptExInfo sockSetInfoEx[SOCKET_MAX];

BOOL SocketDispatch(UINT32 action, ULONG, ULONG, void*) {
  switch (action) {
    case DLL_CREATE:
      return __SocketCreateService();
    case DLL_DELETE:
      return __SocketDeleteService();
    default:
      return FALSE;
  }
}

// ---- Entries and checks -----------------------------------------------------------------------

SocketInfo& __SocketEntry(HSocket h) { return socketSvc.sockInfo[h]; }

BOOL __SocketPostEvent(HSocket h, INT32 event, INT32 errorCode) {
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (s.hEventHandler == INVALID_HOBJ) return FALSE;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoSocketEvent* e = reinterpret_cast<ProtoSocketEvent*>(&ev);
  e->type = static_cast<UINT16>(s.message & 0xFFFF);
  e->hDestEventHandler = s.hEventHandler;
  e->hSocket = h;
  e->event = event;
  e->errorCode = errorCode;
  if (WmSendEvent(&ev)) return TRUE;
  SysDebugPrintf(SOCK_DEBUG_ERR, "socket %d: event 0x%X not sent\n", h, event);
  return FALSE;
}

void __SocketFillEntry(HSocket h, int sockDesc, int protocol, HProtocol hProtocol) {
  FillEntry(h, sockDesc, protocol, hProtocol);
}

bool __SocketCheckHandle(HSocket h) {
  if (h >= 0 && h < SOCKET_MAX) return true;
  __SocketSetError(SOCKERR_NOT_SOCKET);
  return false;
}

bool __SocketCheckUsed(HSocket h) {
  if (socketSvc.sockInfo[h].sockState == SOCKET_STATE_USED) return true;
  __SocketSetError(SOCKERR_INVALID_STATE);
  return false;
}

bool __SocketCheckBearer(HSocket h) {
  HProtocol p = socketSvc.sockInfo[h].hProtocol;
  if (p == SOCKET_LOOPBACK_INTERFACE_HANDLE || __ProtoIsNetworkConnected(p)) return true;
  if (__ProtoIsNetworkSuspended(p))
    __SocketSetError(SOCKERR_UPLINK_BLOCK);
  else if (__ProtoIsNetworkStopping(p))
    __SocketSetError(SOCKERR_WOULDBLOCK);
  else
    __SocketSetError(SOCKERR_NOT_CONNECTED);
  return false;
}

HSocket __SocketFindEntity() {
  Lock();
  if (socketSvc.lastCreatedSocket >= SOCKET_MAX - 1) socketSvc.lastCreatedSocket = -1;
  HSocket found = SOCKET_NONEXIST;
  for (int k = 1; k <= SOCKET_MAX && found == SOCKET_NONEXIST; ++k) {
    HSocket h = (socketSvc.lastCreatedSocket + k) % SOCKET_MAX;
    if (socketSvc.sockInfo[h].sockState != SOCKET_STATE_NONE) continue;
    socketSvc.sockInfo[h].sockState = SOCKET_STATE_USED;
    found = h;
  }
  Unlock();
  return found;
}

BOOL __SocketFindEntityBySocket(int sockDesc, int* pIndex) {
  if (sockDesc == -1) return FALSE;
  for (int h = 0; h < SOCKET_MAX; ++h) {
    if (socketSvc.sockInfo[h].sockDesc != sockDesc) continue;
    if (pIndex != NULL) *pIndex = h;
    return TRUE;
  }
  return FALSE;
}

void __SocketInitialSocketInfo(HSocket h) {
  if (h < 0 || h >= SOCKET_MAX) return;
  SocketInfo& s = socketSvc.sockInfo[h];
  __SocketStopPolling(s);
  s.sockState = SOCKET_STATE_NONE;
  s.sockDesc = -1;
  s.refSockDesc = -1;
  s.hEventHandler = INVALID_HOBJ;
  s.eventInd = NULL;
  s.message = 0;
  s.protocol = -1;
  s.hProtocol = INVALID_HOBJ;
  s.did = INVALID_DID;
}

void __SocketCallEventIndCallback(HSocket h, int message, int event, int errorCode) {
  if (h < 0 || h >= SOCKET_MAX) return;
  SocketInfo& s = socketSvc.sockInfo[h];
  DID did = s.did;
  SocketEventCallback cb = s.eventInd;
  _OsPushCallerDID(did);
  ULONG sb = 1;
  if (!_DllLdtGetSB(did, &sb))
    SysDebugPrintf(SOCK_DEBUG_ERR, "__SocketCallEventIndCallback: module 0x%X not found\n", did);
  else if (sb == 0 && cb != NULL)
    cb(h, message, event, errorCode);
  CHECK(_OsPopCallerDID() == did);
}

const char* __SocketGetErrorString(UINT32 errorCode) {
  UINT32 n = errorCode >> 16;
  return n < kSocketErrorTexts ? szSocketError[n] : szSocketError[SOCKERR_UNDEFINED];
}

// ---- Creating and closing ---------------------------------------------------------------------

HSocket __SocketClaimFor(int sockDesc, int protocol, HProtocol hProtocol, const char* szFile,
                         int nLine) {
  if (sockDesc == -1) return SOCKET_NONEXIST;
  HSocket h = __SocketFindEntity();
  if (h == SOCKET_NONEXIST) {
    OemSocketClose(sockDesc);
    __SocketSetError(SOCKERR_SOCKET_FULL);
    return SOCKET_NONEXIST;
  }
  FillEntry(h, sockDesc, protocol, hProtocol);
  SetCaller(socketSvc.sockInfo[h], szFile, nLine);
  if (protocol == SOCKET_PROTO_UDP) SocketCapUDPOpen(*SocketCapGetDesc(), sockDesc);
  return h;
}

HSocket __SocketCreate(int af, int type, int protocol, const char* szFile, int nLine) {
  if (protocol == SOCKET_PROTO_SSL)
    return __SocketSecureCreate(af, type, INVALID_HOBJ, OsGetCurrentDLL());
  // The port grants no socket without a bearer.
  return __SocketClaimFor(OemSocketCreate(af, type, protocol), protocol, INVALID_HOBJ, szFile,
                          nLine);
}

HSocket __SocketCreateEx(int af, int type, int protocol, HProtocol hProtocol, const char* szFile,
                         int nLine) {
  if (protocol == SOCKET_PROTO_SSL)
    return __SocketSecureCreate(af, type, hProtocol, OsGetCurrentDLL());
  return __SocketClaimFor(OemSocketCreateEx(af, type, protocol, hProtocol), protocol, hProtocol,
                          szFile, nLine);
}

BOOL SocketClose(HSocket h) {
  if (!__SocketCheckHandle(h)) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "SocketClose: bad handle %d\n", h);
    return FALSE;
  }
  if (!__SocketCheckUsed(h)) {
    SysDebugPrintf(SOCK_DEBUG_ERR, "SocketClose: socket %d not in use\n", h);
    return FALSE;
  }
  SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) return __SocketSecureClose(h);
  if (s.protocol == SOCKET_PROTO_TCP) SocketCapTCPClose(*SocketCapGetDesc(), s.sockDesc);
  if (s.protocol == SOCKET_PROTO_UDP) SocketCapUDPClose(*SocketCapGetDesc(), s.sockDesc);
  // A failed close (even a would-block) does not keep the entry.
  if (s.sockDesc != -1 && !OemSocketClose(s.sockDesc))
    SysDebugPrintf(SOCK_DEBUG_ERR, "SocketClose: port close of %d failed(0x%X)\n", s.sockDesc,
                   SysGetLastError());
  Lock();
  HSocket partner = s.refSockDesc;
  if (partner >= 0 && partner < SOCKET_MAX) {
    PostClose(partner);
    __SocketInitialSocketInfo(partner);
    __SocketInitializeSslExInfo(partner);
  }
  PostClose(h);
  Unlock();
  HProtocol bearer = s.hProtocol;
  if (bearer != INVALID_HOBJ) {
    bool other = false;
    for (int k = 0; k < SOCKET_MAX && !other; ++k)
      other = k != h && socketSvc.sockInfo[k].sockState == SOCKET_STATE_USED &&
              socketSvc.sockInfo[k].hProtocol == bearer;
    if (!other) __ProtoSetInactiveSocketTimeStatusByHProtocol(bearer, TRUE);
  }
  __SocketInitialSocketInfo(h);
  return TRUE;
}

BOOL SocketCloseAllbyContextID(INT32 contextID) {
  BOOL result = TRUE;
  for (int i = 0; i < SOCKET_MAX; ++i) {
    if (!OemSocketCheckUsed(i)) continue;
    INT32 c = OemSocketGetContext(i);
    if (c == PROTO_INVALID_CONTEXT_ID || c != contextID) continue;
    HSocket h = OemSocketGetNIMBSocket(i);
    if (h == SOCKET_NONEXIST) {
      result = FALSE;
      continue;
    }
    if (!SocketClose(h)) result = FALSE;
  }
  return result;
}

BOOL SocketShare(HSocket h, HTask hTask) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  if (hTask == OsGetCurrentTask()) {
    __SocketSetError(SOCKERR_INVALID_PARAM);
    return TRUE;  // nothing to share
  }
  if (hTask == INVALID_HOBJ) {
    __SocketSetError(SOCKERR_INVALID_PARAM);
    return FALSE;
  }
  return OemSocketShare(socketSvc.sockInfo[h].sockDesc, hTask);
}

// ---- Connections ----------------------------------------------------------------------------

BOOL SocketBind(HSocket h, Socket bindAddr) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s) && s.sockDesc == -1) {
    __SocketSetError(SOCKERR_NOT_SUPPORTED);
    return FALSE;
  }
  return OemSocketBind(s.sockDesc, bindAddr);
}

BOOL SocketConnect(HSocket h, Socket peerAddr) {
  if (!__SocketCheckHandle(h) || !__SocketCheckBearer(h)) return FALSE;
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) return __SocketSecureConnect(h, peerAddr);
  SocketCapTCPOpen(*SocketCapGetDesc(), s.sockDesc, peerAddr.address.ipv4, peerAddr.port);
  BOOL ok = OemSocketConnect(s.sockDesc, peerAddr);
  UINT32 err = SysGetLastError();
  if (s.hProtocol != SOCKET_LOOPBACK_INTERFACE_HANDLE)
    __ProtoSetInactiveSocketTimeStatusByHProtocol(s.hProtocol, FALSE);
  if (!ok) SysSetLastError(err);  // the bearer's bookkeeping keeps the port's reason
  return ok;
}

BOOL SocketListen(HSocket h, int backLog) {
  if (!__SocketCheckHandle(h) || !__SocketCheckBearer(h) || !CheckPlain(h)) return FALSE;
  return OemSocketListen(socketSvc.sockInfo[h].sockDesc, backLog);
}

HSocket SocketAccept(HSocket h, Socket* pPeerAddr) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h) || !CheckPlain(h)) return SOCKET_NONEXIST;
  int d = OemSocketAccept(socketSvc.sockInfo[h].sockDesc, pPeerAddr);
  if (d == -1) return SOCKET_NONEXIST;
  HSocket n = __SocketFindEntity();
  if (n == SOCKET_NONEXIST) {
    UINT32 err = SysGetLastError();
    OemSocketClose(d);
    SysSetLastError(err);  // the last error stays as it was
    return SOCKET_NONEXIST;
  }
  FillEntry(n, d, SOCKET_PROTO_TCP, INVALID_HOBJ);
  HProtocol bearer = socketSvc.sockInfo[h].hProtocol;
  SocketSetSockOpt(n, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &bearer, sizeof bearer);
  return n;
}

// ---- Events -----------------------------------------------------------------------------------

BOOL SocketAsyncSelect(HSocket h, SocketEventCallback eventInd, int message, int event) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h) || !CheckPlain(h)) return FALSE;
  SocketInfo& s = socketSvc.sockInfo[h];
  if (s.bUsingPolling) event &= ~SOCKET_EVENT_READ;
  s.did = OsGetCurrentDLL();
  s.message = message;
  s.eventInd = eventInd;
  s.hEventHandler = eventInd != NULL ? INVALID_HOBJ : WmGetCurrentEventHandler();
  if (OemSocketAsyncSelect(s.sockDesc, message, NULL, event)) return TRUE;
  s.message = 0;
  s.eventInd = NULL;
  s.hEventHandler = INVALID_HOBJ;
  return FALSE;
}

BOOL SocketAsyncSelectByEventHandler(HSocket h, const char* szEventHandlerName, int message,
                                     int event) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) {
    s.eventInd = NULL;
    s.hEventHandler =
        szEventHandlerName != NULL ? WmGetEventHandlerByName(szEventHandlerName) : INVALID_HOBJ;
    s.message = message;
    __SocketSecureSetEvent(h, event);
    return TRUE;
  }
  if (s.bUsingPolling) event &= ~SOCKET_EVENT_READ;
  if (!OemSocketAsyncSelect(s.sockDesc, message, szEventHandlerName, event)) return FALSE;
  s.eventInd = NULL;
  s.hEventHandler =
      szEventHandlerName != NULL ? WmGetEventHandlerByName(szEventHandlerName) : INVALID_HOBJ;
  s.message = message;
  return TRUE;
}

// ---- Data -------------------------------------------------------------------------------------

int SocketSend(HSocket h, const char* pBuf, int bufLen, int option) {
  if (!__SocketCheckHandle(h) || !__SocketCheckBearer(h)) return -1;
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) return __SocketSecureSslSend(s.refSockDesc, pBuf, bufLen);
  if (bufLen == 0) return 0;
  int n = OemSocketSend(s.sockDesc, pBuf, bufLen, option);
  SocketCapTCPSend(*SocketCapGetDesc(), s.sockDesc, pBuf, n);
  return n;
}

int SocketRecv(HSocket h, char* pBuf, int bufLen, int option) {
  if (!__SocketCheckHandle(h)) return -1;
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) return __SocketSecureSslRecv(s.refSockDesc, pBuf, bufLen, option);
  int n = OemSocketRecv(s.sockDesc, pBuf, bufLen);
  SocketCapTCPRecv(*SocketCapGetDesc(), s.sockDesc, pBuf, n);
  if (s.bUsingPolling && (n > 0 || SysGetLastError() == SocketErrorCode(SOCKERR_WOULDBLOCK)))
    __SocketRestartPolling(h);
  return n;
}

int SocketSendTo(HSocket h, const char* pBuf, int bufLen, int option, Socket destAddr) {
  if (!__SocketCheckHandle(h) || !__SocketCheckBearer(h)) return -1;
  if (destAddr.address.ipv4 == 0) {
    __SocketSetError(SOCKERR_DESTADDR_REQU);
    return -1;
  }
  if (!CheckPlain(h)) return -1;
  int d = socketSvc.sockInfo[h].sockDesc;
  int n = OemSocketSendTo(d, pBuf, bufLen, option, destAddr);
  SocketCapUDPSendTo(*SocketCapGetDesc(), d, destAddr.address.ipv4, destAddr.port, pBuf, n);
  return n;
}

int SocketRecvFrom(HSocket h, char* pBuf, int bufLen, int option, Socket* pSourceAddr) {
  if (!__SocketCheckHandle(h) || !CheckPlain(h)) return -1;
  int d = socketSvc.sockInfo[h].sockDesc;
  int n = OemSocketRecvFrom(d, pBuf, bufLen, option, pSourceAddr);
  if (pSourceAddr != NULL)
    SocketCapUDPRecvFrom(*SocketCapGetDesc(), d, pSourceAddr->address.ipv4, pSourceAddr->port, pBuf,
                         n);
  return n;
}

BOOL SocketIoctl(HSocket h, SocketIoctlCmd cmd, UINT32* pArg) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h) || !CheckPlain(h)) return FALSE;
  return OemSocketIoctl(socketSvc.sockInfo[h].sockDesc, cmd, pArg);
}

BOOL _SocketFdIsset(HSocket h, const SocketFdSet* pSet) {
  if (pSet == NULL) return FALSE;
  UINT32 n = pSet->socketCount < (UINT32)SOCKET_FD_SETSIZE ? pSet->socketCount : SOCKET_FD_SETSIZE;
  for (UINT32 i = 0; i < n; ++i)
    if (pSet->hSocket[i] == h) return TRUE;
  return FALSE;
}

int SocketSelect(int width, SocketFdSet* pReadSet, SocketFdSet* pWriteSet, SocketFdSet* pExceptSet,
                 SocketTimeval* pTimeout) {
  SocketFdSet* sets[3] = {pReadSet, pWriteSet, pExceptSet};
  if (sets[0] == NULL && sets[1] == NULL && sets[2] == NULL) {
    __SocketSetError(SOCKERR_INVALID_PARAM);
    return -1;
  }
  SocketFdSet native[3];
  bool anyUsed = false;
  for (int i = 0; i < 3; ++i) {
    if (sets[i] == NULL) continue;
    if (sets[i]->socketCount > SOCKET_FD_SETSIZE) sets[i]->socketCount = SOCKET_FD_SETSIZE;
    std::memset(&native[i], 0, sizeof native[i]);
    native[i].socketCount = sets[i]->socketCount;
    for (UINT32 k = 0; k < sets[i]->socketCount; ++k) {
      HSocket h = sets[i]->hSocket[k];
      bool used = h >= 0 && h < SOCKET_MAX && socketSvc.sockInfo[h].sockState == SOCKET_STATE_USED;
      native[i].hSocket[k] = used ? socketSvc.sockInfo[h].sockDesc : -1;
      anyUsed = anyUsed || used;
    }
  }
  if (!anyUsed) {
    __SocketSetError(SOCKERR_NOT_SOCKET);
    return -1;
  }
  int n = OemSocketSelect(width, sets[0] != NULL ? &native[0] : NULL,
                          sets[1] != NULL ? &native[1] : NULL, sets[2] != NULL ? &native[2] : NULL,
                          pTimeout);
  // The port hands its ready sets back as socket handles already.
  for (int i = 0; i < 3; ++i)
    if (sets[i] != NULL) *sets[i] = native[i];
  return n;
}

// ---- Options and names ------------------------------------------------------------------------

BOOL SocketSetSockOpt(HSocket h, int level, int optName, void* pOptVal, int optLen) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) {
    if (level == SOCKET_SOL_SOCKET)
      return __SocketSecureSetSockOpt(h, level, optName, pOptVal, optLen);
    if (level != SOCKET_SOL_PROTO) return FALSE;
    if (pOptVal == NULL || optLen < 4) {
      __SocketSetError(SOCKERR_INVALID_PARAM);
      return FALSE;
    }
    std::memcpy(&s.hProtocol, pOptVal, sizeof s.hProtocol);
    return TRUE;
  }
  if (level == SOCKET_SOL_PROTO && optName == SOCKET_SO_PROTOBEARER) {
    if (pOptVal == NULL || optLen < (int)sizeof(HProtocol)) {
      __SocketSetError(SOCKERR_INVALID_PARAM);
      return FALSE;
    }
    std::memcpy(&s.hProtocol, pOptVal, sizeof s.hProtocol);
  } else if (level == SOCKET_SOL_SOCKET && optName == SOCKET_SO_TIMER_POLLING) {
    if (pOptVal == NULL) return FALSE;
    if (!__SocketSetTimerPolling(h, static_cast<const SocketPollingCBInfo*>(pOptVal))) return FALSE;
  }
  return OemSocketSetSockOpt(s.sockDesc, level, optName, pOptVal, optLen);
}

BOOL SocketGetSockOpt(HSocket h, int level, int optName, void* pOptVal, int* pOptLen) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s)) {
    if (level == SOCKET_SOL_SOCKET)
      return __SocketSecureGetSockOpt(h, level, optName, pOptVal, pOptLen);
    if (level != SOCKET_SOL_PROTO) return FALSE;
    if (pOptVal == NULL || pOptLen == NULL || *pOptLen <= 0) {
      __SocketSetError(SOCKERR_INVALID_PARAM);
      return FALSE;
    }
  }
  if (level == SOCKET_SOL_PROTO && optName == SOCKET_SO_PROTOBEARER) {
    if (pOptVal == NULL || pOptLen == NULL || *pOptLen < (int)sizeof(HProtocol)) {
      __SocketSetError(SOCKERR_INVALID_PARAM);
      return FALSE;
    }
    std::memcpy(pOptVal, &s.hProtocol, sizeof s.hProtocol);
    *pOptLen = sizeof s.hProtocol;
    return TRUE;
  }
  if (IsSecure(s)) return TRUE;  // the port accepts every protocol-level option
  return OemSocketGetSockOpt(s.sockDesc, level, optName, pOptVal, pOptLen);
}

namespace {

// The entry whose port descriptor answers a name query: a secure entry is
// answered for its partner.
int NameDescriptor(HSocket h) {
  const SocketInfo& s = socketSvc.sockInfo[h];
  if (IsSecure(s) && s.refSockDesc >= 0 && s.refSockDesc < SOCKET_MAX)
    return socketSvc.sockInfo[s.refSockDesc].sockDesc;
  return s.sockDesc;
}

}  // namespace

BOOL SocketGetSockName(HSocket h, Socket* pName, int*) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  return OemSocketGetSockName(NameDescriptor(h), pName);
}

BOOL SocketGetPeerName(HSocket h, Socket* pName, int*) {
  if (!__SocketCheckHandle(h) || !__SocketCheckUsed(h)) return FALSE;
  return OemSocketGetPeerName(NameDescriptor(h), pName);
}

// ---- Dumps ------------------------------------------------------------------------------------

void _SocketPrintSocketInfo(UINT32 code, HSocket h) {
  if (h < 0 || h >= SOCKET_MAX) {
    SysDebugPrintf(code, "_SocketPrintSocketInfo: handle %d is out of range\n", h);
    return;
  }
  const SocketInfo& s = socketSvc.sockInfo[h];
  SysDebugPrintf(code,
                 "_SocketPrintSocketInfo: [%d] state(%d) desc(%d) ref(%d) EH(%d) msg(0x%X) "
                 "proto(%d) bearer(%d) did(0x%X) by %s:%d\n",
                 h, s.sockState, s.sockDesc, s.refSockDesc, s.hEventHandler, s.message, s.protocol,
                 s.hProtocol, s.did, s.szCallerName, s.nCallerLine);
}

void _SocketPrintAllSocketInfo(UINT32 code) {
  for (int h = 0; h < SOCKET_MAX; ++h)
    if (socketSvc.sockInfo[h].sockState == SOCKET_STATE_USED) _SocketPrintSocketInfo(code, h);
  _OemSocketPrintSocketInfo();
}

void _SocketPrintAllDnsInfo(UINT32) {}
