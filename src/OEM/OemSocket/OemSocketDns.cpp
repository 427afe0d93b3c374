// The socket port's host-name look-ups (OemSocket.h): five request slots,
// each holding the socket service's request id, module and callback and the
// answer event that the stack's resolver callback fills and posts.
//
// A slot is taken by the caller of the socket service and freed by the
// socket service once it delivered the answer (or by the port when the
// answer cannot be posted). Taking a slot is a search and a store in the
// caller's task: the callers are the main task's services, so no two tasks
// start look-ups at the same moment.
#include <cstring>

#include "EventMgr.h"
#include "OemProtoMgr.h"
#include "OemSocket.h"
#include "tcpip/TcpIpApi.h"

namespace {

constexpr UINT32 OEMDNS_DEBUG = SYS_DEBUG_CODE(DEBUG_INFO, MID_SOCKET);

SocketDNSEntity gDnsEntity[DNS_MAX_REQ];

void __OemSocketDNSCallback(void* slot, const char* szHostName, const UInt32* pAddress,
                            int status) {
  if (slot == NULL) {
    SysDebugPrintf(OEMDNS_DEBUG, "__OemSocketDNSCallback: NULL slot\n");
    return;
  }
  SocketDNSEntity* e = static_cast<SocketDNSEntity*>(slot);
  if (status != 0 || pAddress == NULL) {
    SysDebugPrintf(OEMDNS_DEBUG, "__OemSocketDNSCallback: %s ADDRESS NOT FOUND\n",
                   szHostName != NULL ? szHostName : "");
    e->resultHostInfo.addrCount = 0;
    e->resultHostInfo.addr[0] = 0;
    e->protoEvent.errorCode = SOCKET_DNS_ERROR_NOTFOUND;
  } else {
    e->resultHostInfo.addr[0] = SocketNtohl(*pAddress);
    e->resultHostInfo.addrCount = 1;
    e->protoEvent.param = static_cast<UINT32>(e->connID);
    e->protoEvent.errorCode = 0;
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoEvent* out = reinterpret_cast<ProtoEvent*>(&ev);
  out->type = e->protoEvent.type;
  out->hDestEventHandler = e->protoEvent.hDestEventHandler;
  out->hSocket = e->protoEvent.hSocket;
  out->event = e->protoEvent.event;
  out->errorCode = e->protoEvent.errorCode;
  out->param = e->protoEvent.param;
  if (!WmSendEvent(&ev)) __OemSocketDnsResetEntity(e->connID);
}

// Takes the first free slot, -1 when all are busy.
int TakeSlot() {
  for (int i = 0; i < DNS_MAX_REQ; ++i) {
    if (gDnsEntity[i].usedFlag) continue;
    std::memset(&gDnsEntity[i], 0, sizeof gDnsEntity[i]);
    gDnsEntity[i].usedFlag = TRUE;
    gDnsEntity[i].connID = i;
    return i;
  }
  SysDebugPrintf(OEMDNS_DEBUG, "OemSocketGetHostByName: Get Entiy Failed.\n");
  return -1;
}

TSocket* Service();

// Fills the slot's answer event and the socket service's look-up state and
// starts the stack's resolver.
int StartLookup(int i, const char* szHostName, INT32 context) {
  TSocket* s = Service();
  SocketDNSEntity& e = gDnsEntity[i];
  e.protoEvent.type = PROTO_DNS_REQUEST;
  e.protoEvent.hDestEventHandler = s != NULL && s->hDnsSock >= 0 && s->hDnsSock < SOCKET_MAX
                                       ? s->sockInfo[s->hDnsSock].hEventHandler
                                       : INVALID_HOBJ;
  e.protoEvent.event = 6;
  e.protoEvent.hSocket = -1;
  e.protoEvent.errorCode = 0;
  e.protoEvent.param = static_cast<UINT32>(i);
  if (s != NULL) {
    e.dnsReqID = s->dnsReqID;
    e.dnsResInd = s->dnsResInd;
    e.did = s->did;
  }
  in_reshostAsync(static_cast<UInt8>(context & 0xFF), &e, szHostName, __OemSocketDNSCallback);
  return 1;
}

}  // namespace

namespace {
// The look-ups only read the socket service's look-up state.
TSocket* Service() {
  const OemSocketService* p = _OemSocketRegisteredService();
  return p != NULL ? p->pSocket : NULL;
}
}  // namespace

int OemSocketGetHostByName(const char* szHostName, HProtocol hProtocol) {
  INT32 context = _OemProtoGetContextIDByHandle(hProtocol);
  if (context == PROTO_INVALID_CONTEXT_ID) return 0;
  int i = TakeSlot();
  if (i < 0) return 0;
  return StartLookup(i, szHostName, context);
}

int OemSocketGetHostByNameEx(const char* szHostName, SocketHostInfo*, HProtocol hProtocol) {
  TSocket* s = Service();
  if (s != NULL && s->stackType >= SOCKET_STACK_WINSOCK && s->stackType <= SOCKET_STACK_SISO) {
    SysSetLastError(SocketErrorCode(SOCKERR_INTERNAL));
    return 0;
  }
  int i = TakeSlot();
  if (i < 0) return 0;
  return StartLookup(i, szHostName, _OemProtoGetContextIDByHandle(hProtocol));
}

int OemSocketGetHostByAddr() {
  SysSetLastError(SocketErrorCode(SOCKERR_INTERNAL));
  return 0;
}

int OemSocketDnsRequest() {
  SysSetLastError(SocketErrorCode(SOCKERR_INTERNAL));
  return 0;
}

void OemSocketDnsResponse() {
  SysDebugPrintf(OEMDNS_DEBUG, "OemSocketDnsResponse not implemented\n");
}

BOOL __OemSocketDnsCheckEmptyEntity() {
  for (const SocketDNSEntity& e : gDnsEntity)
    if (!e.usedFlag) return FALSE;
  return TRUE;
}

int __OemSocketDnsGetEntityInfo(const ProtoEvent* pEvent, HDnsTr* pDnsReqID, DID* pDid,
                                SocketHostInfo** ppResultHostInfo,
                                SocketDnsCallback* pDnsCallback) {
  if (pEvent == NULL || pEvent->param >= static_cast<UINT32>(DNS_MAX_REQ)) return -1;
  SocketDNSEntity& e = gDnsEntity[pEvent->param];
  if (pDnsReqID != NULL) *pDnsReqID = e.dnsReqID;
  if (pDid != NULL) *pDid = e.did;
  if (ppResultHostInfo != NULL) *ppResultHostInfo = &e.resultHostInfo;
  if (pDnsCallback != NULL) *pDnsCallback = e.dnsResInd;
  return e.connID;
}

void __OemSocketDnsResetEntity(int connID) {
  if (connID < 0 || connID >= DNS_MAX_REQ) return;
  gDnsEntity[connID].usedFlag = FALSE;
  gDnsEntity[connID].dnsResInd = NULL;
  gDnsEntity[connID].did = 0;
}

const SocketDNSEntity* _OemSocketDnsEntity(int connID) {
  return connID >= 0 && connID < DNS_MAX_REQ ? &gDnsEntity[connID] : NULL;
}
