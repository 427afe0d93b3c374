// The WLAN bearer (context 3) and the thin UMTS, PDG and IMS functions
// beside it: the WLAN address record, the connect through the WLAN device
// and its status callback, the WLAN link events in "ProtoMgr", the address
// reports of the adaptation's WLAN port, ARP and ping, and the default
// WLAN account.
//
// The WLAN device's status callback and the WLAN port's address reports
// run in other tasks; they only copy the report and post a
// PROTO_WLAN_EVENT. The events run in the main task.
#include <cstring>

#include "DevPhoneStatus.h"
#include "ProtoInternal.h"
#include "wlandev/DevWlan.h"

namespace {

ProtoWlanArpCallback protoWlanArpCbk = NULL;
ProtoWlanPingCallback protoWlanPingCbk = NULL;

ProtoContextInfo& WlanContext() { return pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX]; }

bool OutOfRange(HProtocol h) { return h < 0 || h >= PROTO_CLIENT_COUNT_MAX; }

BOOL PostWlan(ProtoWlanEvent event, UINT16 protoType, INT32 contextID, ProtoError error) {
  return __ProtoPostNetworkEvent(PROTO_WLAN_EVENT, event, OP_MODE_WLAN, protoType, contextID,
                                 PROTO_ACCOUNT_HANDLE_INVALID, error, PROTO_SUSPEND_NONE);
}

// The WLAN context's report to the network event engine.
BOOL PostWlanContextEvent(INT32 id, ProtoError error) {
  ProtoContextInfo& ctx = WlanContext();
  return __ProtoPostNetworkEvent(PROTO_NETWORK_EVENT, id, OP_MODE_WLAN, ctx.netInfo.protoType,
                                 ctx.contextID, PROTO_ACCOUNT_HANDLE_INVALID, error,
                                 PROTO_SUSPEND_NONE);
}

// The local, DNS, mask and gateway addresses and the MAC address of a
// DHCP report, kept in the WLAN record and the WLAN context.
void StoreDhcpAddresses(const ProtoIpcfgInfo* p) {
  ProtoIpcfgInfo& w = pProtoMgr->wlanIpInfo;
  w.localAddr = p->localAddr;
  w.dnsAddr1 = p->dnsAddr1;
  w.dnsAddr2 = p->dnsAddr2;
  w.subnetMask = p->subnetMask;
  w.defaultGateway = p->defaultGateway;
  std::memcpy(w.mac, p->mac, sizeof w.mac);
  __ProtoSetWlanIpConfig(&w);
}

void StoreAccountAddresses(ProtoIpcfgInfo* pRecord, const ProtoNetInfo* pInfo) {
  if (pInfo == NULL) return;
  pRecord->localAddr = pInfo->localAddr.ipv4;
  pRecord->dnsAddr1 = pInfo->dnsAddr[0].ipv4;
  pRecord->dnsAddr2 = pInfo->dnsAddr[1].ipv4;
}

void DefaultAccount(ProtoNetInfo* pInfo, const ProtoIpcfgInfo& record) {
  if (pInfo == NULL) return;
  std::memset(pInfo, 0, sizeof *pInfo);
  pInfo->opMode = OP_MODE_WLAN;
  pInfo->protoType = PROTO_TYPE_IP;
  pInfo->nbaType = ANY_PSD_IPV4;
  pInfo->localAddr.ipv4 = record.localAddr;
  pInfo->dnsAddr[0].ipv4 = record.dnsAddr1;
  pInfo->dnsAddr[1].ipv4 = record.dnsAddr2;
  pInfo->protoAppType = PROTO_APP_TYPE_HTTP;
  pInfo->inactiveDataTime = 86400;
  std::strncpy(pInfo->szAccountName, PROTO_WLAN_ACCOUNT_NAME, sizeof pInfo->szAccountName - 1);
}

// The checks of ARP and ping: the context index, or -1 with the last error.
int CheckedWlanRequest(HProtocol h) {
  if (OutOfRange(h)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return -1;
  }
  ProtoClientInfo& c = pProtoMgr->clientInfo[h];
  if (c.eventClass != PROTO_EVENT_CLASS_BEARER && c.eventClass != PROTO_EVENT_CLASS_WLAN) {
    __ProtoSetLastError(PROTO_ERROR_ACCESS_DENIED);
    return -1;
  }
  int i = c.contextInfoIndex;
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) {
    c.clientState = PROTO_CLIENT_STATE_CLOSED;
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return -1;
  }
  return i;
}

bool IsWlanContext(int i) {
  return i == PROTO_WLAN_CONTEXT_INDEX && pProtoMgr->contextInfo[i].netInfo.opMode == OP_MODE_WLAN;
}

}  // namespace

// ---- The WLAN link ---------------------------------------------------------------------------

BOOL __ProtoConnectWlan(int i, const ProtoIpcfgInfo& ipInfo) {
  ProtoIpcfgInfo& w = pProtoMgr->wlanIpInfo;
  if (ipInfo.bDhcpEnabled == TRUE) {
    w.bDhcpEnabled = TRUE;
    w.bAutoIPEnable = ipInfo.bAutoIPEnable;
  } else {
    w = ipInfo;
  }
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  DevWlanRegisterStatusCallback(__ProtoWlanStatusCallback);
  if (!DevWlanConnect((int)pProtoMgr->contextInfo[i].netInfo.hBearerAccount)) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoConnectWlan: the WLAN device refused profile %d\n",
                   (int)pProtoMgr->contextInfo[i].netInfo.hBearerAccount);
    return FALSE;
  }
  return TRUE;
}

BOOL ProtoStartWLAN(HProtocol hProtocol, const ProtoIpcfgInfo* pWlanInfo) {
  if (OutOfRange(hProtocol) || pWlanInfo == NULL) return FALSE;
  // The record is taken before the client's context is looked for: a
  // client without one still sets the addresses the next start uses.
  ProtoIpcfgInfo ipInfo = *pWlanInfo;
  if (ipInfo.bDhcpEnabled == TRUE) ipInfo.bAutoIPEnable = pProtoMgr->wlanIpInfo.bAutoIPEnable;
  return __ProtoConnectWlan(pProtoMgr->clientInfo[hProtocol].contextInfoIndex, ipInfo);
}

BOOL ProtoStopWLAN(HProtocol) { return OemProtoStopWLAN(); }

void __ProtoWlanStopNetworkCnf() {
  ProtoContextInfo& ctx = WlanContext();
  if (ctx.protoDhcpState == PROTO_DHCP_STATE_DOWNREQ) {
    DevWlanDisconnect();
    return;
  }
  if (ctx.protoDhcpState != PROTO_DHCP_STATE_CHANGED) ctx.protoDhcpState = PROTO_DHCP_STATE_DOWNREQ;
  OemProtoStopWLAN();
}

void __ProtoWlanStatusCallback(WmControlEvent* pEvent) {
  if (pEvent == NULL) return;
  const DevWlanStatusInfo* info = static_cast<const DevWlanStatusInfo*>(pEvent->pParam3);
  ProtoError error = __OemProtoConvertWlanError(info != NULL ? info->errorCode : 0);
  switch (pEvent->action) {
    case DEVWLAN_STATUS_CONNECTED: {
      ProtoWlanMode mode = pEvent->param1 == 0   ? PROTO_WLAN_MODE_INFRA
                           : pEvent->param1 == 1 ? PROTO_WLAN_MODE_ADHOC
                                                 : PROTO_WLAN_MODE_NONE;
      PostWlan(PROTO_WLAN_EVENT_CONNECTED, mode, PROTO_WLAN_CONTEXT_INDEX, error);
      break;
    }
    case DEVWLAN_STATUS_CONNECTION_FAILED: {
      ProtoState s = WlanContext().protoState;
      PostWlan(s == PROTO_STATE_STARTREQ || s == PROTO_STATE_STOPHOLD
                   ? PROTO_WLAN_EVENT_CONNECTION_FAIL
                   : PROTO_WLAN_EVENT_DISCONNECTED,
               PROTO_TYPE_IP, PROTO_WLAN_CONTEXT_INDEX, error);
      break;
    }
    case DEVWLAN_STATUS_DISCONNECTED:
      PostWlan(PROTO_WLAN_EVENT_DISCONNECTED, PROTO_TYPE_IP, PROTO_WLAN_CONTEXT_INDEX, error);
      break;
    default:
      SysDebugPrintf(PROTO_DEBUG_INFO, "__ProtoWlanStatusCallback: status(%u)\n",
                     (unsigned)pEvent->action);
      break;
  }
}

void __ProtoHandleWlanEvent(const ProtoNetworkEvent& n) {
  ProtoContextInfo& ctx = WlanContext();
  switch (n.event) {
    case PROTO_WLAN_EVENT_CONNECTED: {
      ProtoWlanMode mode = static_cast<ProtoWlanMode>(n.protoType);
      if (mode != PROTO_WLAN_MODE_ADHOC && mode != PROTO_WLAN_MODE_INFRA) {
        SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoHandleWlanEvent: WLAN mode(%d)\n", mode);
        return;
      }
      if (ctx.protoState == PROTO_STATE_STOPPING || ctx.protoState == PROTO_STATE_STARTHOLD) {
        DevWlanDisconnect();
        return;
      }
      ctx.protoDhcpState = PROTO_DHCP_STATE_UPREQ;
      if (!OemProtoStartWLAN(&pProtoMgr->wlanIpInfo, mode))
        __ProtoStopNetworkInternal(PROTO_WLAN_CONTEXT_INDEX);
      return;
    }
    case PROTO_WLAN_EVENT_CONNECTION_FAIL:
      ctx.protoDhcpState = PROTO_DHCP_STATE_DOWN;
      PostWlanContextEvent(PROTO_PACKET_ID_STOPNETWORKCNF, (ProtoError)n.protoError);
      return;
    case PROTO_WLAN_EVENT_DISCONNECTED: {
      ProtoError error = (ProtoError)n.protoError;
      if (ctx.protoDhcpState == PROTO_DHCP_STATE_DOWNREQ) {
        error = PROTO_ERROR_WLAN_DHCP_FAILURE;
        ctx.protoDhcpState = PROTO_DHCP_STATE_DOWN;
      } else if (ctx.protoDhcpState == PROTO_DHCP_STATE_CHANGED) {
        error = PROTO_ERROR_WLAN_ADDR_CHANGED;
        ctx.protoDhcpState = PROTO_DHCP_STATE_DOWN;
      }
      if (error == PROTO_ERROR_WLAN_LINK_FAILURE || error == PROTO_ERROR_WLAN_AUTH_FAILURE) {
        // The link was lost: the engine stops the context.
        PostWlanContextEvent(PROTO_PACKET_ID_STOPNETWORKIND, error);
      } else if (ctx.protoState == PROTO_STATE_STARTED &&
                 ctx.protoDhcpState == PROTO_DHCP_STATE_UP) {
        __ProtoStopNetworkInternal(PROTO_WLAN_CONTEXT_INDEX);
      } else {
        PostWlanContextEvent(PROTO_PACKET_ID_STOPNETWORKCNF, error);
      }
      return;
    }
    case PROTO_WLAN_EVENT_ARP_SUCCESS:
    case PROTO_WLAN_EVENT_ARP_FAIL: {
      // The event lies in an event slot, with its result record behind it.
      ProtoArpCbkInfo info = reinterpret_cast<const ProtoWlanResultEvent&>(n).result.arp;
      if (protoWlanArpCbk != NULL) protoWlanArpCbk(static_cast<ProtoWlanEvent>(n.event), &info);
      return;
    }
    case PROTO_WLAN_EVENT_PING_SUCCESS:
    case PROTO_WLAN_EVENT_PING_FAIL: {
      ProtoPingCbkInfo info = reinterpret_cast<const ProtoWlanResultEvent&>(n).result.ping;
      if (protoWlanPingCbk != NULL) protoWlanPingCbk(static_cast<ProtoWlanEvent>(n.event), &info);
      return;
    }
    default:
      return;  // the WLAN port's address reports are only taken note of
  }
}

BOOL __ProtoStartWlanInternal(int i) {
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) return FALSE;
  const ProtoNetInfo& n = pProtoMgr->contextInfo[i].netInfo;
  ProtoStartNetworkInfo s;
  __ProtoBuildStartInfo(i, &s);
  if (!OemProtoStartNetwork(n.opMode, n.protoType, &s)) {
    PostWlanContextEvent(PROTO_PACKET_ID_STOPNETWORKCNF, PROTO_ERROR_MOBILE_FAILURE);
    return FALSE;
  }
  return TRUE;
}

BOOL __ProtoStartReqWlanInd(int i, ProtoError protoError) {
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) return FALSE;
  const ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  return __ProtoPostNetworkEvent(PROTO_NETWORK_EVENT, PROTO_PACKET_ID_STARTREQNETWORKIND,
                                 ctx.netInfo.opMode, ctx.netInfo.protoType, ctx.contextID,
                                 ctx.hProtoAccount, protoError, PROTO_SUSPEND_NONE);
}

ProtoIpcfgInfo* __ProtoGetIpcfgInfo() { return &pProtoMgr->wlanIpInfo; }

ProtoContextInfo* __ProtoGetContextInfo(int i) {
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) return NULL;
  return &pProtoMgr->contextInfo[i];
}

BOOL ProtoGetWlanInfo(ProtoIpcfgInfo* pWlanInfo) {
  if (pWlanInfo == NULL) return FALSE;
  *pWlanInfo = pProtoMgr->wlanIpInfo;
  return TRUE;
}

BOOL ProtoIsWlanConnected() { return PhsGetStatus(PS_WLAN) == PSV_WLAN_CONNETED ? TRUE : FALSE; }

BOOL ProtoIsWlanDomain(HProtocol hProtocol) {
  if (OutOfRange(hProtocol)) return FALSE;
  return pProtoMgr->clientInfo[hProtocol].contextInfoIndex == PROTO_WLAN_CONTEXT_INDEX;
}

void __ProtoSetWlanAccount(const ProtoNetInfo* pInfo) {
  StoreAccountAddresses(&pProtoMgr->wlanIpInfo, pInfo);
}
void __ProtoSetPdgAccount(const ProtoNetInfo* pInfo) {
  StoreAccountAddresses(&pProtoMgr->pdgIpInfo, pInfo);
}

void __ProtoSetWlanIpConfig(const ProtoIpcfgInfo* pIpInfo) {
  if (pIpInfo == NULL) return;
  ProtoNetInfo& n = WlanContext().netInfo;
  n.localAddr.ipv4 = pIpInfo->localAddr;
  n.dnsAddr[0].ipv4 = pIpInfo->dnsAddr1;
  n.dnsAddr[1].ipv4 = pIpInfo->dnsAddr2;
}
// The PDG tunnel runs over the WLAN context.
void __ProtoSetPdgIpConfig(const ProtoIpcfgInfo* pIpInfo) { __ProtoSetWlanIpConfig(pIpInfo); }

void __ProtoGetWlanAccount(ProtoNetInfo* pInfo) { DefaultAccount(pInfo, pProtoMgr->wlanIpInfo); }
void __ProtoGetPdgAccount(ProtoNetInfo* pInfo) { DefaultAccount(pInfo, pProtoMgr->pdgIpInfo); }

// ---- Address reports of the WLAN port -----------------------------------------------------------

BOOL __ProtoRecvWlanLinkDown(ProtoError e) {
  return PostWlan(PROTO_WLAN_EVENT_LINK_DOWN, PROTO_TYPE_IP, PROTO_INVALID_CONTEXT_ID, e);
}
BOOL __ProtoRecvWlanLinkUp(ProtoError e) {
  return PostWlan(PROTO_WLAN_EVENT_LINK_UP, PROTO_TYPE_IP, PROTO_INVALID_CONTEXT_ID, e);
}
BOOL __ProtoRecvWlanDhcpUp(ProtoError e, const ProtoIpcfgInfo* pWlanInfo) {
  if (e == PROTO_ERROR_NONE && pWlanInfo != NULL && pWlanInfo->bDhcpEnabled == TRUE)
    StoreDhcpAddresses(pWlanInfo);
  return PostWlan(PROTO_WLAN_EVENT_DHCP_UP, PROTO_TYPE_IP, PROTO_INVALID_CONTEXT_ID, e);
}
BOOL __ProtoRecvWlanDhcpDown(ProtoError e) {
  BOOL posted = PostWlan(PROTO_WLAN_EVENT_DHCP_DOWN, PROTO_TYPE_IP, PROTO_INVALID_CONTEXT_ID, e);
  DevWlanDisconnect();
  return posted;
}
BOOL __ProtoRecvWlanDhcpRenew(ProtoError e, const ProtoIpcfgInfo* pWlanInfo) {
  if (e == PROTO_ERROR_NONE && pWlanInfo != NULL && pWlanInfo->bDhcpEnabled == TRUE)
    StoreDhcpAddresses(pWlanInfo);
  return PostWlan(PROTO_WLAN_EVENT_DHCP_RENEW, PROTO_TYPE_IP, PROTO_INVALID_CONTEXT_ID, e);
}

namespace {

// Posts an ARP or ping result (events `first` and `first` + 1) with its
// record to "ProtoMgr".
BOOL PostWlanResult(ProtoWlanEvent event, ProtoWlanEvent first, const void* pInfo, size_t size) {
  if (pInfo == NULL || (event != first && event != first + 1)) return FALSE;
  return __ProtoPostNetworkEvent(PROTO_WLAN_EVENT, event, OP_MODE_WLAN, PROTO_TYPE_IP,
                                 PROTO_WLAN_CONTEXT_INDEX, PROTO_ACCOUNT_HANDLE_INVALID,
                                 PROTO_ERROR_NONE, PROTO_SUSPEND_NONE, pInfo, size);
}

}  // namespace

BOOL __ProtoRecvWlanArpResult(ProtoWlanEvent event, const ProtoArpCbkInfo* pInfo) {
  return PostWlanResult(event, PROTO_WLAN_EVENT_ARP_SUCCESS, pInfo, sizeof *pInfo);
}
BOOL __ProtoRecvWlanPingResult(ProtoWlanEvent event, const ProtoPingCbkInfo* pInfo) {
  return PostWlanResult(event, PROTO_WLAN_EVENT_PING_SUCCESS, pInfo, sizeof *pInfo);
}

// ---- ARP and ping ------------------------------------------------------------------------------

BOOL ProtoSendARP(HProtocol hProtocol, IPV4Addr dstIP, const MacAddr* pMacAddr, int nMacAddrLen,
                  ProtoWlanArpCallback callback) {
  protoWlanArpCbk = NULL;
  int i = CheckedWlanRequest(hProtocol);
  if (i < 0) return FALSE;
  IPV4Addr localAddr = pProtoMgr->contextInfo[i].netInfo.localAddr.ipv4;
  if (dstIP == 0 || (callback == NULL && dstIP != localAddr)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  protoWlanArpCbk = callback;
  if (!IsWlanContext(i)) return FALSE;
  return OemProtoSendARP(dstIP, localAddr, pMacAddr, nMacAddrLen);
}

BOOL ProtoSendPing(HProtocol hProtocol, Address dstIP, ProtoWlanPingCallback callback) {
  protoWlanPingCbk = NULL;
  int i = CheckedWlanRequest(hProtocol);
  if (i < 0) return FALSE;
  if (dstIP.ipv4 == 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  if (callback == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CALLBACK);
    return FALSE;
  }
  protoWlanPingCbk = callback;
  if (!IsWlanContext(i)) return FALSE;
  return OemProtoSendPing(dstIP.ipv4, pProtoMgr->contextInfo[i].netInfo.localAddr.ipv4);
}

// ---- UMTS and IMS ------------------------------------------------------------------------------

BOOL ProtoSetImsHandle(HProtocol hProtocol) {
  if (OutOfRange(hProtocol)) return FALSE;
  pProtoMgr->hWlanProtocol = hProtocol;
  return TRUE;
}

BOOL ProtoStartUMTS(HProtocol hProtocol) { return ProtoStartNetwork(hProtocol); }

BOOL ProtoStopUMTS(HProtocol hProtocol) {
  if (hProtocol == INVALID_HOBJ || hProtocol != pProtoMgr->hWlanProtocol) return FALSE;
  for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT; ++i) {
    ProtoState s = pProtoMgr->contextInfo[i].protoState;
    if (s == PROTO_STATE_STARTED || s == PROTO_STATE_SUSPENDED) __ProtoStopNetworkInternal(i);
  }
  return FALSE;
}

BOOL ProtoIsImsRegistered() { return FALSE; }
BOOL ProtoIsImsAvailable() { return FALSE; }
BOOL ProtoIsDmsHandover() { return FALSE; }
BOOL ProtoIsUmtsLinkIdle() { return FALSE; }
BOOL ProtoIsWlanLinkIdle() { return FALSE; }

// ---- PDG ---------------------------------------------------------------------------------------

BOOL ProtoStartPDG(HProtocol hProtocol, const ProtoPdgInfo*) {
  SysDebugPrintf(PROTO_DEBUG_INFO, "ProtoStartPDG: no PDG tunnel in this build (client %d)\n",
                 hProtocol);
  return FALSE;
}

BOOL ProtoStopPDG(HProtocol hProtocol) {
  SysDebugPrintf(PROTO_DEBUG_INFO, "ProtoStopPDG: no PDG tunnel in this build (client %d)\n",
                 hProtocol);
  return FALSE;
}

BOOL ProtoGetPdgInfo(ProtoIpcfgInfo* pPdgInfo) {
  if (pPdgInfo == NULL || PhsGetStatus(PS_WLAN) != PSV_WLAN_CONNETED) return FALSE;
  *pPdgInfo = pProtoMgr->pdgIpInfo;
  return TRUE;
}
