// Debug output of the protocol manager: the whole client and context state,
// the account tables with the statistics, and the printer of the protocol
// event group.
#include "ProtoInternal.h"

void _ProtoPrintAllProtoInfo(UINT32 code) {
  const TProtoMgr* p = pProtoMgr;
  SysDebugPrintf(code, "_ProtoPrintAllProtoInfo: EH(%d) IndEH(%d) use(psd:%u csd:%u wlan:%u)\n",
                 p->hProtoEH, p->hProtoIndEH, p->nUsePsd, p->nUseCsd, p->nUseWlan);
  for (int h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    const ProtoClientInfo& c = p->clientInfo[h];
    SysDebugPrintf(code,
                   "_ProtoPrintAllProtoInfo: client(%d) state(%u) class(%u) ctx(%d) acc(%d) "
                   "eh(%d) cb(%s) did(%d) app(%s) special(%d)\n",
                   h, (unsigned)c.clientState, (unsigned)c.eventClass, c.contextInfoIndex,
                   c.hProtoAccount, c.hEventHandler, c.callback != NULL ? "yes" : "no", (int)c.did,
                   c.szAppName, c.bSpecial);
  }
  for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX; ++i) {
    const ProtoContextInfo& ctx = p->contextInfo[i];
    SysDebugPrintf(code,
                   "_ProtoPrintAllProtoInfo: context(%d) state(%u) proto(%u) acc(%d) id(%d) "
                   "serviced(%d) error(%u) suspend(%d)\n",
                   i, (unsigned)ctx.contextState, (unsigned)ctx.protoState, ctx.hProtoAccount,
                   ctx.contextID, ctx.bServiced, (unsigned)ctx.protoError, (int)ctx.suspendReason);
  }
}

void _ProtoPrintEventInfo(UINT32 code, const WmEvent* pEvent) {
  if (pEvent == NULL) return;
  const UINT16 type = pEvent->any.type;
  if (type >= PROTO_BEARER_NONE && type <= PROTO_CONNECTIVITY_SERVICE) {
    const ProtoEvent* e = reinterpret_cast<const ProtoEvent*>(pEvent);
    SysDebugPrintf(code,
                   "ProtoEvent: type(0x%03X) dest(%d) proto(%d) event(%d) error(%d) param(%u)\n",
                   type, e->hDestEventHandler, e->hProtocol, e->event, e->errorCode, e->param);
  } else if (type == PROTO_NETWORK_EVENT) {
    const ProtoNetworkEvent* e = reinterpret_cast<const ProtoNetworkEvent*>(pEvent);
    SysDebugPrintf(code,
                   "ProtoNetworkEvent: dest(%d) event(%d) mode(%u) proto(%u) ctx(%d) acc(%d) "
                   "error(%u) suspend(%d)\n",
                   e->hDestEventHandler, e->event, (unsigned)e->opMode, (unsigned)e->protoType,
                   e->contextID, e->hProtoAccount, (unsigned)e->protoError, (int)e->suspendReason);
  } else if ((type >= PROTO_SOCKET_ASYNC && type <= PROTO_SERVER_ASYNC) ||
             type == PROTO_SOCKET_USER || type == PROTO_SSL_ASYNC) {
    const ProtoSocketEvent* e = reinterpret_cast<const ProtoSocketEvent*>(pEvent);
    SysDebugPrintf(code,
                   "ProtoSocketEvent: type(0x%03X) dest(%d) socket(%d) event(0x%X) error(%d)\n",
                   type, e->hDestEventHandler, e->hSocket, (unsigned)e->event, e->errorCode);
  } else {
    SysDebugPrintf(code, "ProtoEvent: type(0x%03X) dest(%d)\n", type,
                   pEvent->any.hDestEventHandler);
  }
}

void _ProtoPrintAllProtoAccountInfo(UINT32 code) {
  ProtoAccountInfo accounts[PROTO_ACCOUNT_COUNT_MAX];
  int n = 0;
  if (!ProtoEnumerateAccountInfo(accounts, PROTO_ACCOUNT_COUNT_MAX, &n)) n = 0;
  SysDebugPrintf(code, "_ProtoPrintAllProtoAccountInfo: %d accounts\n", n);
  for (int k = 0; k < n; ++k) {
    const ProtoAccountInfo& a = accounts[k];
    ProtoNetInfo net;
    if (!ProtoGetAccount(a.hProtoAccount, &net)) continue;
    SysDebugPrintf(code,
                   "_ProtoPrintAllProtoAccountInfo: account(%d) name(%s) default(%d) free(%d) "
                   "visible(%d) app(%u) mode(%u) proto(%u) apn(%s) bearer(%d)\n",
                   a.hProtoAccount, a.szAccountName, a.bDefault, a.bChargeFree, a.bVisible,
                   (unsigned)a.protoAppType, (unsigned)net.opMode, (unsigned)net.protoType,
                   reinterpret_cast<const char*>(net.napAddr.apn), (int)net.hBearerAccount);
  }
  const ProtoOpMode modes[] = {OP_MODE_PS, OP_MODE_CS};
  for (ProtoOpMode mode : modes) {
    ProtoStatInfo s;
    if (!ProtoGetStatInfo(mode, &s)) continue;
    SysDebugPrintf(code,
                   "_ProtoPrintAllProtoAccountInfo: stat(mode:%u) last(%us sent:%u rcvd:%u) "
                   "total(%us sent:%u rcvd:%u)\n",
                   (unsigned)mode, s.lastCallDuration, s.lastSentDataSize, s.lastRcvdDataSize,
                   s.totalCallDuration, s.totalSentDataSize, s.totalRcvdDataSize);
  }
}
