// Name resolution of the socket service: host names to IPv4 addresses on a
// bearer. The caller gets a request id at once and its callback the answer
// later. Literal dotted addresses and "localhost" are answered from the
// service's one look-up state through a PROTO_DNS_ASYNC event to
// "ProtoInd"; every other name goes to the TCP/IP stack's resolver in one
// of the socket port's five slots, whose answer "ProtoInd" delivers
// (PROTO_DNS_REQUEST).
//
// A look-up borrows a table entry while it is set up, so that the port can
// address its answer to the entry's handler; a literal answer keeps the
// entry until it is delivered. The look-up state is single: a caller starts
// its next look-up after a literal one was answered.
#include <cctype>
#include <cstring>

#include "DllMgr.h"
#include "EventMgr.h"
#include "NvMgr.h"
#include "OemSocket.h"
#include "ProtoMgr.h"
#include "SocketInternal.h"

namespace {

constexpr UINT32 DNS_LAST_ERROR_OUTOFMEMORY = SOCKET_DNS_ERROR_OUTOFMEMORY;
constexpr UINT32 DNS_LAST_ERROR_INVALIDPARAM = SOCKET_DNS_ERROR_INVALIDPARAM;
constexpr INT32 kDnsAnswerEvent = 6;
constexpr size_t kDnsServerSize = sizeof(Address);  // 65 bytes

TSocket& Svc() { return *pSocketSvc; }

bool NetworkUp(HProtocol hProtocol) {
  if (__ProtoIsNetworkConnected(hProtocol)) return true;
  __SocketSetError(__ProtoIsNetworkSuspended(hProtocol) ? SOCKERR_UPLINK_BLOCK
                                                        : SOCKERR_NOT_CONNECTED);
  return false;
}

bool NameAccepted(const char* szHostName) {
  return szHostName != NULL && szHostName[0] != '\0' &&
         std::strlen(szHostName) < (size_t)SOCKET_HOSTNAME_MAX;
}

bool SlotFree() {
  if (!__OemSocketDnsCheckEmptyEntity()) return true;
  SysSetLastError(DNS_LAST_ERROR_OUTOFMEMORY);
  return false;
}

// Borrows a free entry for the look-up and takes the next request id.
bool Borrow(HProtocol hProtocol) {
  HSocket h = __SocketFindEntity();
  if (h == SOCKET_NONEXIST) {
    __SocketSetError(SOCKERR_SOCKET_FULL);
    return false;
  }
  SocketInfo& s = __SocketEntry(h);
  s.sockDesc = -1;
  s.protocol = SOCKET_PROTO_UDP;
  s.refSockDesc = -1;
  s.hProtocol = hProtocol;
  s.hEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
  s.eventInd = NULL;
  s.message = PROTO_DNS_ASYNC;
  Svc().lastCreatedSocket = h;
  Svc().hDnsSock = h;
  Svc().dnsReqNum = Svc().dnsReqNum == 0x7FFFFFFF ? 0 : Svc().dnsReqNum + 1;
  Svc().dnsReqID = Svc().dnsReqNum;
  return true;
}

// Gives the borrowed entry back and resets the look-up state.
void GiveBack() {
  __SocketInitialSocketInfo(Svc().hDnsSock);
  __SocketInitialDnrInfo();
}

// Looks at the name on a copy: a literal address (or "localhost") is the
// answer itself.
void ExamineName(const char* szHostName, SocketDnsCallback dnsInd) {
  char copy[SOCKET_HOSTNAME_MAX];
  std::strncpy(copy, szHostName, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  bool local = true;
  const char* kLocal = "localhost";
  for (size_t i = 0; local && i <= std::strlen(kLocal); ++i)
    local = std::tolower(static_cast<unsigned char>(copy[i])) == kLocal[i];
  if (local) std::strcpy(copy, "127.0.0.1");
  UINT32 addr = SocketInetAddr(copy);
  if (addr != 0xFFFFFFFF) {
    std::memset(&Svc().resultHostInfo, 0, sizeof Svc().resultHostInfo);
    Svc().resultHostInfo.addrCount = 1;
    Svc().resultHostInfo.addr[0] = addr;
    Svc().bIPN = TRUE;
  }
  Svc().did = OsGetCurrentDLL();
  Svc().dnsResInd = dnsInd;
}

// Steps shared by the look-ups up to the examined name; FALSE (the state
// reset) when the look-up cannot start.
bool Begin(HProtocol hProtocol, const char* szHostName, SocketDnsCallback dnsInd, bool argsOk) {
  if (!NetworkUp(hProtocol)) return false;
  if (!argsOk || !NameAccepted(szHostName)) {
    SysSetLastError(DNS_LAST_ERROR_INVALIDPARAM);
    return false;
  }
  ProtoSetContextShared(hProtocol);
  if (!SlotFree() || !Borrow(hProtocol)) return false;
  ExamineName(szHostName, dnsInd);
  return true;
}

bool HasNameServer(HProtocol hProtocol) {
  int index = __ProtoGetIndexByHandle(hProtocol);
  Address server;
  std::memset(&server, 0, sizeof server);
  int len = (int)kDnsServerSize;
  return index >= 0 && __ProtoGetUserConfig(index, PROTO_CONFIG_DNSSVR1, &server, &len) &&
         server.ipv4 != 0;
}

void __SocketCallDnsResultHostInfoCallback(HDnsTr dnsReqID, INT8 result,
                                           SocketHostInfo* pHostInfo) {
  SocketDnsCallback cb = Svc().dnsResInd;
  Svc().dnsResInd = NULL;
  DID did = Svc().did;
  _OsPushCallerDID(did);
  ULONG sb = 1;
  if (!_DllLdtGetSB(did, &sb))
    SysDebugPrintf(SOCK_DEBUG_ERR, "_SocketDnsResponse: module 0x%X not found\n", did);
  else if (cb == NULL)
    SysDebugPrintf(SOCK_DEBUG_ERR, "_SocketDnsResponse: no callback for request %d\n", dnsReqID);
  else if (sb == 0)
    cb(dnsReqID, result, pHostInfo);
  CHECK(_OsPopCallerDID() == did);
}

}  // namespace

void __SocketInitialDnrInfo() {
  Svc().hDnsSock = SOCKET_NONEXIST;
  Svc().dnsReqID = 0;
  Svc().bIPN = FALSE;
}

HDnsTr SocketGetHostByName(HProtocol hProtocol, const char* szHostName, SocketDnsCallback dnsInd) {
  if (!Begin(hProtocol, szHostName, dnsInd, dnsInd != NULL)) return -1;
  HDnsTr id = Svc().dnsReqID;
  if (Svc().bIPN) {
    WmEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ProtoSocketEvent* e = reinterpret_cast<ProtoSocketEvent*>(&ev);
    e->type = PROTO_DNS_ASYNC;
    e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTOIND);
    e->hSocket = Svc().hDnsSock;
    e->event = kDnsAnswerEvent;
    e->errorCode = 0;
    e->param = DNS_RESULT_IP_DIRECT;
    if (WmSendEvent(&ev)) return id;  // the entry stays borrowed until the answer
    GiveBack();
    return -1;
  }
  if (!HasNameServer(hProtocol)) {
    GiveBack();
    __SocketSetError(SOCKERR_INTERNAL);
    return -1;
  }
  int started = OemSocketGetHostByName(szHostName, hProtocol);
  GiveBack();
  return started ? id : -1;
}

HDnsTr SocketGetHostByNameEx(HProtocol hProtocol, const char* szHostName, SocketDnsCallback dnsInd,
                             SocketHostInfo* pHostInfo) {
  if (!Begin(hProtocol, szHostName, dnsInd, dnsInd != NULL && pHostInfo != NULL)) return -1;
  HDnsTr id = Svc().dnsReqID;
  if (Svc().bIPN) {
    pHostInfo->addrCount = 1;
    pHostInfo->addr[0] = Svc().resultHostInfo.addr[0];
  } else if (!OemSocketGetHostByNameEx(szHostName, pHostInfo, hProtocol)) {
    GiveBack();
    return -1;
  }
  GiveBack();
  if (pHostInfo->addrCount >= 1) {
    // Answered at once: the id was not used.
    --Svc().dnsReqNum;
    return -1;
  }
  return id;
}

HDnsTr SocketGetHostByAddr(HProtocol hProtocol, Socket* pAddr, SocketDnsCallback dnsInd) {
  if (!__ProtoIsNetworkConnected(hProtocol)) {
    if (!__ProtoIsNetworkSuspended(hProtocol)) __SocketSetError(SOCKERR_NOT_CONNECTED);
    return -1;
  }
  char text[16];
  SocketInetNtoa(pAddr != NULL ? pAddr->address.ipv4 : 0, text);
  if (pAddr == NULL || dnsInd == NULL) {
    SysSetLastError(DNS_LAST_ERROR_INVALIDPARAM);
    return -1;
  }
  ProtoSetContextShared(hProtocol);
  if (!SlotFree() || !Borrow(hProtocol)) return -1;
  Svc().did = OsGetCurrentDLL();
  Svc().dnsResInd = dnsInd;
  OemSocketGetHostByAddr();  // reverse look-ups: SOCKERR_INTERNAL
  GiveBack();
  return -1;
}

BOOL SocketSetDNSServer(const char* szDnsServer) {
  if (szDnsServer == NULL) {
    __SocketSetError(SOCKERR_INVALID_PARAM);
    return FALSE;
  }
  char copy[SOCKET_HOSTNAME_MAX];
  std::strncpy(copy, szDnsServer, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  NvSetInt(NV_SI_DNS_SVR1, (INT32)SocketInetAddr(copy));
  return TRUE;
}

void _SocketDnsResponse(HSocket hSocket, INT32, INT32 errorCode, UINT32 param) {
  if (param == DNS_RESULT_IP_DIRECT)
    __SocketCallDnsResultHostInfoCallback(Svc().dnsReqID, (INT8)errorCode, &Svc().resultHostInfo);
  else
    SysDebugPrintf(SOCK_DEBUG_ERR, "_SocketDnsResponse: Bad DNS result(%u)\n", param);
  __SocketInitialDnrInfo();
  // Only the entry the look-up borrowed goes back (it has no descriptor).
  if (hSocket >= 0 && hSocket < SOCKET_MAX && __SocketEntry(hSocket).sockDesc == -1 &&
      __SocketEntry(hSocket).message == PROTO_DNS_ASYNC)
    __SocketInitialSocketInfo(hSocket);
}

void _SocketDnsRequest(void* pDnsEntity) {
  if (pDnsEntity == NULL) return;
  OemSocketDnsRequest();
}
