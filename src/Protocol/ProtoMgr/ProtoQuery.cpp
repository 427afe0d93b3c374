// Queries and small controls of the protocol manager over its clients and
// contexts: the account record of a client's bearer, binding a client to
// another account's bearer, whether a data call is possible, the modem
// bearers' state, quality of service of a stopped bearer, fast dormancy and
// the packet-data service controls for the always-on clients, and the default
// WLAN record.
#include <cstring>

#include "DevPhoneStatus.h"
#include "ProtoInternal.h"

int __ProtoGetIndexByHandle(HProtocol hProtocol) {
  if (!REQUIRE(hProtocol != INVALID_HOBJ)) return -1;
  if (!__ProtoIsValidHandle(hProtocol) || !__ProtoIsRegistered(hProtocol)) return -1;
  int i = pProtoMgr->clientInfo[hProtocol].contextInfoIndex;
  return i >= 0 && i < PROTO_CONTEXT_COUNT_MAX ? i : -1;
}

ProtoNetInfo* ProtoGetNetworkInfoEx(HProtocol hProtocol, HProtoAccount* pHProtoAccount) {
  int i = __ProtoCheckedContextIndex(hProtocol);
  if (i < 0) return NULL;
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  ProtoNetInfo& n = ctx.netInfo;
  n.bState = ctx.protoState == PROTO_STATE_STARTED || ctx.protoState == PROTO_STATE_SUSPENDED;
  std::memcpy(n.szAppName, c.szAppName, sizeof n.szAppName);
  if (c.hProtoAccount != PROTO_ACCOUNT_HANDLE_INVALID) {
    ctx.hProtoAccount = c.hProtoAccount;
    ProtoNetInfo account;
    if (!ProtoGetAccount(c.hProtoAccount, &account)) return NULL;
    n.protoAppType = account.protoAppType;
    std::memcpy(n.szGatewayAddr, account.szGatewayAddr, sizeof n.szGatewayAddr);
    std::memcpy(n.szProxyAddr, account.szProxyAddr, sizeof n.szProxyAddr);
    std::memcpy(n.szHomeURL, account.szHomeURL, sizeof n.szHomeURL);
    n.bSecureConnection = account.bSecureConnection;
    n.bInactiveData = account.bInactiveData;
    n.inactiveDataTime = account.inactiveDataTime;
    n.bInactiveSocket = account.bInactiveSocket;
    n.inactiveSocketTime = account.inactiveSocketTime;
    std::memcpy(n.szAccountName, account.szAccountName, sizeof n.szAccountName);
  }
  if (pHProtoAccount != NULL) *pHProtoAccount = ctx.hProtoAccount;
  return &n;
}

ProtoNetInfo* ProtoGetNetworkInfo(HProtocol hProtocol) {
  return ProtoGetNetworkInfoEx(hProtocol, NULL);
}

BOOL ProtoBindAccount(HProtocol hProtocol, HProtoAccount hProtoAccount) {
  if (!__ProtoIsValidHandle(hProtocol) || hProtoAccount == PROTO_ACCOUNT_HANDLE_INVALID) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  c.hBoundProtoAccount = hProtoAccount;
  int found = -1;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX && found < 0; ++h) {
    const ProtoClientInfo& o = pProtoMgr->clientInfo[h];
    if (__ProtoIsRegistered(h) && o.hProtoAccount == hProtoAccount && o.contextInfoIndex >= 0)
      found = o.contextInfoIndex;
  }
  for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX && found < 0; ++i)
    if (pProtoMgr->contextInfo[i].hProtoAccount == hProtoAccount) found = i;
  if (found < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT_ID);
    return FALSE;
  }
  c.boundContextInfoIndex = found;
  return TRUE;
}

BOOL ProtoUnbindAccount(HProtocol hProtocol, HProtoAccount hProtoAccount) {
  if (!__ProtoIsValidHandle(hProtocol) || hProtoAccount < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  pProtoMgr->clientInfo[hProtocol].hBoundProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  pProtoMgr->clientInfo[hProtocol].boundContextInfoIndex = -1;
  return TRUE;
}

BOOL ProtoIsDataCallPossible(ProtoOpMode opMode) {
  int svc = PhsGetStatus(PS_SVCTYPE);
  if (svc == 4) return opMode == OP_MODE_CS;              // 2G: circuit data only
  if (svc >= 5 && svc <= 9) return opMode == OP_MODE_PS;  // 2.5G, EDGE, 3G, HSDPA, WLAN
  return FALSE;
}

BOOL ProtoGetNetworkStateByOpMode(ProtoOpMode opMode, ProtoState* pProtoState) {
  if (opMode != OP_MODE_PS && opMode != OP_MODE_CS) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_OP_MODE);
    return FALSE;
  }
  if (pProtoState == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  ProtoState answer = PROTO_STATE_STOPPED;
  for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT; ++i) {
    ProtoState s = pProtoMgr->contextInfo[i].protoState;
    if (s == PROTO_STATE_STARTED) {
      answer = PROTO_STATE_STARTED;
      break;
    }
    if (s == PROTO_STATE_STARTREQ || s == PROTO_STATE_STARTING || s == PROTO_STATE_STOPPING ||
        s == PROTO_STATE_STARTHOLD || s == PROTO_STATE_SUSPENDED)
      answer = s;
  }
  *pProtoState = answer;
  return TRUE;
}

BOOL ProtoSetNetworkQosInfo(HProtocol hProtocol, const ProtoGprsQosInfo* pQosSetInfo) {
  if (!__ProtoIsValidHandle(hProtocol)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  if (c.eventClass != PROTO_EVENT_CLASS_BEARER && c.eventClass != PROTO_EVENT_CLASS_WLAN) {
    __ProtoSetLastError(PROTO_ERROR_ACCESS_DENIED);
    return FALSE;
  }
  int i = c.contextInfoIndex;
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (ctx.protoState != PROTO_STATE_STOPPED || pQosSetInfo == NULL) return FALSE;
  ctx.netInfo.qosInfo.qosInfoUnion.gprsQosInfo = *pQosSetInfo;
  return TRUE;
}

BOOL ProtoSetContextShared(HProtocol hProtocol) {
  INT32 id = __ProtoIsValidHandle(hProtocol) ? __ProtoGetContextIDByHandle(hProtocol)
                                             : PROTO_INVALID_CONTEXT_ID;
  if (id == PROTO_INVALID_CONTEXT_ID) return FALSE;
  return OemProtoSetContextShared(id);
}

BOOL ProtoStopRrcConnection(HProtocol hProtocol) {
  if (pProtoMgr->nUsePsd != 1) return FALSE;
  int pcb = PhsGetStatus(PS_PCBROWSING);
  if (pcb >= 3 && pcb <= 5) return FALSE;
  int running = 0;
  HProtocol only = INVALID_HOBJ;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    const ProtoClientInfo& c = pProtoMgr->clientInfo[h];
    if (!__ProtoIsRegistered(h) || (c.eventClass & PROTO_EVENT_CLASS_BEARER) == 0) continue;
    if (c.contextInfoIndex < 0 || c.contextInfoIndex >= PROTO_CONTEXT_COUNT_MAX) continue;
    if (pProtoMgr->contextInfo[c.contextInfoIndex].protoState == PROTO_STATE_STOPPED) continue;
    ++running;
    only = h;
  }
  if (running != 1 || only != hProtocol) return FALSE;
  return OemProtoStopRrcConnection();
}

BOOL ProtoStopNetworkByACL(ProtoACLCommand, const ProtoACLInfo*) { return TRUE; }

BOOL ProtoSetPsSvcCtrlOpt(ProtoPsCtrlOpt psOpt, BOOL bSet) {
  if (psOpt != PROTO_PS_CONTROL_OPT_OFFLINEMODE && psOpt != PROTO_PS_CONTROL_OPT_FDN) return FALSE;
  if (bSet) return TRUE;
  __ProtoNotifyAlwaysOnClients(
      psOpt == PROTO_PS_CONTROL_OPT_OFFLINEMODE ? PROTO_ERROR_FLIGHTMODE_OFF : PROTO_ERROR_FDN_OFF);
  return TRUE;
}

BOOL ProtoSetDefaultWlanInfo(const ProtoDefaultWlanInfo* pDefaultWlanInfo) {
  if (pDefaultWlanInfo == NULL || pProtoMgr == NULL) return FALSE;
  pProtoMgr->defaultWlanInfo.hProtoAccount = pDefaultWlanInfo->hProtoAccount;
  pProtoMgr->defaultWlanInfo.bActive = pDefaultWlanInfo->bActive;
  return TRUE;
}

BOOL ProtoGetDefaultWlanInfo(ProtoDefaultWlanInfo* pDefaultWlanInfo) {
  if (pDefaultWlanInfo == NULL || pProtoMgr == NULL) return FALSE;
  pDefaultWlanInfo->hProtoAccount = pProtoMgr->defaultWlanInfo.hProtoAccount;
  pDefaultWlanInfo->bActive = pProtoMgr->defaultWlanInfo.bActive;
  return TRUE;
}
