// The network event engine: the indication functions the telephony
// adaptation calls (they post a PROTO_NETWORK_EVENT to "ProtoMgr"), the
// engine that runs in "ProtoMgr" and moves the contexts, the notification
// of a context's clients (with the general clients' copies and the bound
// clients), and the queries the ports make of the bearers.
//
// The indication functions run in the adaptation's task and only copy the
// report, store the suspend reason or the start addresses, and post; the
// engine and every client notification run in the main task.
#include <cstring>

#include "ProtoInternal.h"

namespace {

ProtoContextInfo* ContextByID(INT32 contextID, int* pIndex = NULL) {
  if (contextID == PROTO_INVALID_CONTEXT_ID) return NULL;
  for (int i = 0; i < PROTO_CONTEXT_COUNT_MAX; ++i) {
    if (pProtoMgr->contextInfo[i].contextID != contextID) continue;
    if (pIndex != NULL) *pIndex = i;
    return &pProtoMgr->contextInfo[i];
  }
  return NULL;
}

BOOL Post(INT32 id, UINT16 opMode, UINT16 protoType, INT32 contextID, HProtoAccount hAccount,
          UINT16 protoError, INT16 suspendReason) {
  return __ProtoPostNetworkEvent(PROTO_NETWORK_EVENT, id, opMode, protoType, contextID, hAccount,
                                 protoError, suspendReason);
}

// Sends one event to a client's handler (by value) or callback; the client
// handle the event names is left as it is.
void SendTo(const ProtoClientInfo& c, ProtoEvent* e) {
  e->hDestEventHandler = c.hEventHandler;
  if (c.hEventHandler != INVALID_HOBJ) {
    WmEvent ev;
    std::memset(&ev, 0, sizeof ev);
    std::memcpy(&ev, e, sizeof *e);
    WmSendEvent(&ev);
  } else if (c.callback != NULL) {
    c.callback(e);
  }
}

// Delivers one event to client h, as its own.
void Deliver(HProtocol h, ProtoEvent* e) {
  e->hProtocol = h;
  SendTo(pProtoMgr->clientInfo[h], e);
}

// The general clients' copies of an event for another client: each copy
// goes to the general client's handler or callback and still names the
// client it was for (its handle and account).
void CopyToGeneral(const ProtoEvent& e) {
  for (HProtocol g = 0; g < PROTO_CLIENT_COUNT_MAX; ++g) {
    if (!__ProtoIsRegistered(g) || !pProtoMgr->clientInfo[g].clientRegTypeInfo.bGeneral) continue;
    ProtoEvent copy = e;
    SendTo(pProtoMgr->clientInfo[g], &copy);
  }
}

ProtoEvent MakeEvent(UINT16 type, INT32 event, INT32 errorCode) {
  ProtoEvent e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.hSocket = INVALID_HOBJ;
  e.event = event;
  e.errorCode = errorCode;
  return e;
}

}  // namespace

BOOL __ProtoPostNetworkEvent(UINT16 type, INT32 id, UINT16 opMode, UINT16 protoType,
                             INT32 contextID, HProtoAccount hAccount, UINT16 protoError,
                             INT16 suspendReason, const void* pResult, size_t resultSize) {
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoWlanResultEvent* r = reinterpret_cast<ProtoWlanResultEvent*>(&ev);
  if (pResult != NULL && REQUIRE(resultSize <= sizeof r->result))
    std::memcpy(&r->result, pResult, resultSize);
  ProtoNetworkEvent* e = &r->head;
  e->type = type;
  e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTO);
  e->event = id;
  e->opMode = opMode;
  e->protoType = protoType;
  e->contextID = contextID;
  e->hProtoAccount = hAccount;
  e->protoError = protoError;
  e->suspendReason = suspendReason;
  return WmSendEvent(&ev);
}

// ---- Client notification ---------------------------------------------------------------------

void __ProtoSendClientEvent(HProtocol h, UINT16 type, INT32 event, INT32 errorCode) {
  if (!__ProtoIsValidHandle(h)) return;
  ProtoClientInfo& c = pProtoMgr->clientInfo[h];
  ProtoEvent e = MakeEvent(type, event, errorCode);
  e.param = (UINT32)c.hProtoAccount;
  e.hProtocol = h;
  CopyToGeneral(e);
  if (type == PROTO_BEARER_STOPPED && c.clientState != PROTO_CLIENT_STATE_NULL)
    c.clientState = PROTO_CLIENT_STATE_CLOSED;
  Deliver(h, &e);
}

void __ProtoSendContextEvent(int contextIndex, UINT16 type, INT32 event, INT32 errorCode) {
  if (contextIndex < 0 || contextIndex >= PROTO_CONTEXT_COUNT_MAX) return;
  if (pProtoMgr->contextInfo[contextIndex].hProtoAccount < 0) return;
  bool boundByOther = false;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    const ProtoClientInfo& c = pProtoMgr->clientInfo[h];
    if (__ProtoIsRegistered(h) && c.boundContextInfoIndex == contextIndex &&
        !c.clientRegTypeInfo.bActiveSyncAO)
      boundByOther = true;
  }
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    ProtoClientInfo& c = pProtoMgr->clientInfo[h];
    if (!__ProtoIsRegistered(h)) continue;
    if ((c.eventClass & (PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_WLAN)) == 0) continue;
    if (c.contextInfoIndex == contextIndex) {
      ProtoEvent e = MakeEvent(type, event, errorCode);
      e.param = (UINT32)c.hProtoAccount;
      e.hProtocol = h;
      CopyToGeneral(e);
      if (type == PROTO_BEARER_STOPPED) {
        c.clientState = PROTO_CLIENT_STATE_CLOSED;
        // Its bearer was taken over by another application.
        if (c.clientRegTypeInfo.bActiveSyncAO && boundByOther) e.event = PROTO_BEARER_UNAVAILABLE;
      }
      Deliver(h, &e);
    } else if (c.boundContextInfoIndex == contextIndex) {
      ProtoEvent e = MakeEvent(type, event, errorCode);
      e.param = (UINT32)c.hBoundProtoAccount;
      e.hProtocol = h;
      CopyToGeneral(e);
      Deliver(h, &e);
    }
  }
}

void __ProtoNotifySpecialClients(UINT16 type, INT32 errorCode, HProtocol skip, BOOL bSkipActive) {
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    ProtoClientInfo& c = pProtoMgr->clientInfo[h];
    if (!__ProtoIsRegistered(h) || !c.bSpecial || h == skip) continue;
    if (bSkipActive &&
        (c.clientState == PROTO_CLIENT_STATE_OPENING || c.clientState == PROTO_CLIENT_STATE_USED))
      continue;
    ProtoEvent e = MakeEvent(type, type, errorCode);
    e.param = (UINT32)c.hProtoAccount;
    Deliver(h, &e);
  }
}

void __ProtoNotifyModemEvent(ProtoEvent* pProtoEvent) {
  if (pProtoEvent == NULL) return;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    if (!__ProtoIsRegistered(h) ||
        (pProtoMgr->clientInfo[h].eventClass & PROTO_EVENT_CLASS_MODEM) == 0)
      continue;
    ProtoEvent e = *pProtoEvent;
    Deliver(h, &e);
  }
}

void __ProtoNotifyAlwaysOnClients(INT32 errorCode) {
  HProtoAccount active[PROTO_CLIENT_COUNT_MAX + PROTO_CONTEXT_COUNT_MAX];
  int n = 0;
  ProtoEnumerateActiveAccountHandles(active, PROTO_CLIENT_COUNT_MAX + PROTO_CONTEXT_COUNT_MAX, &n);
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    ProtoClientInfo& c = pProtoMgr->clientInfo[h];
    if (!__ProtoIsRegistered(h) || !c.clientRegTypeInfo.bActiveSyncAO) continue;
    bool isActive = false;
    for (int k = 0; k < n; ++k) isActive = isActive || active[k] == c.hProtoAccount;
    if (isActive) continue;
    ProtoEvent e = MakeEvent(PROTO_BEARER_AVAILABLE, PROTO_BEARER_AVAILABLE, errorCode);
    e.param = (UINT32)c.hProtoAccount;
    Deliver(h, &e);
  }
}

// ---- Indications of the telephony adaptation ---------------------------------------------------

BOOL __ProtoStartReqNetworkInd(ProtoOpMode opMode, ProtoType protoType, HProtoAccount hProtoAccount,
                               INT32 contextID, ProtoError protoError) {
  if (opMode == OP_MODE_WLAN)
    hProtoAccount = pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX].hProtoAccount;
  return Post(PROTO_PACKET_ID_STARTREQNETWORKIND, opMode, protoType, contextID, hProtoAccount,
              protoError, PROTO_SUSPEND_NONE);
}

BOOL __ProtoStartNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError, ProtoStartNetworkInfo* pInfo) {
  if (protoError == PROTO_ERROR_NONE) {
    int i = -1;
    ProtoContextInfo* ctx = ContextByID(contextID, &i);
    if (ctx == NULL || ctx->protoState == PROTO_STATE_STOPPING) return FALSE;
    if (ctx->netInfo.opMode == OP_MODE_CS) __ProtoStartBookkeeping(i);
    if (pInfo == NULL || pInfo->localAddr == 0) {
      protoError = PROTO_ERROR_INVALID_ADDRESS;
    } else {
      if (!ctx->netInfo.bStaticIpAddr && pInfo->bValidLocalAddr)
        ctx->netInfo.localAddr.ipv4 = pInfo->localAddr;
      if (!ctx->netInfo.bStaticDnsAddr) {
        if (pInfo->bValidDnsAddr1) ctx->netInfo.dnsAddr[0].ipv4 = pInfo->dnsAddr1;
        if (pInfo->bValidDnsAddr2) ctx->netInfo.dnsAddr[1].ipv4 = pInfo->dnsAddr2;
        if (opMode == OP_MODE_WLAN) {
          if (pInfo->bValidDnsAddr1) pProtoMgr->wlanIpInfo.dnsAddr1 = pInfo->dnsAddr1;
          if (pInfo->bValidDnsAddr2) pProtoMgr->wlanIpInfo.dnsAddr2 = pInfo->dnsAddr2;
        }
      }
    }
  }
  return Post(PROTO_PACKET_ID_STARTNETWORKCNF, opMode, protoType, contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, protoError, PROTO_SUSPEND_NONE);
}

BOOL __ProtoStartNetworkInd(ProtoOpMode, ProtoType, INT32, ProtoError) { return FALSE; }

BOOL __ProtoStopNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                           ProtoError protoError) {
  if (opMode == OP_MODE_WLAN) {
    __ProtoWlanStopNetworkCnf();
    return TRUE;
  }
  // A circuit call's statistics were saved when its stop was asked for
  // (the stop time is known only then); saving them again here would add
  // its bytes to the totals twice.
  int i = -1;
  if (opMode != OP_MODE_CS && ContextByID(contextID, &i) != NULL)
    __ProtoUpdateStatInfo(i, opMode, TRUE);
  return Post(PROTO_PACKET_ID_STOPNETWORKCNF, opMode, protoType, contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, protoError, PROTO_SUSPEND_NONE);
}

BOOL __ProtoStopNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                           ProtoError protoError) {
  return Post(PROTO_PACKET_ID_STOPNETWORKIND, opMode, protoType, contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, protoError, PROTO_SUSPEND_NONE);
}

BOOL __ProtoSuspendNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                              ProtoSuspendReason suspendReason) {
  ProtoContextInfo* ctx = ContextByID(contextID);
  if (ctx == NULL) return FALSE;
  ctx->suspendReason = suspendReason;
  return Post(PROTO_PACKET_ID_SUSPENDNETWORKIND, opMode, protoType, contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, PROTO_ERROR_NONE, suspendReason);
}

BOOL __ProtoResumeNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                             ProtoSuspendReason suspendReason) {
  if (ContextByID(contextID) == NULL) return FALSE;
  return Post(PROTO_PACKET_ID_RESUMENETWORKIND, opMode, protoType, contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, PROTO_ERROR_NONE, suspendReason);
}

BOOL __ProtoUpdateNetStatusInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                               const ProtoNetworkStatusInfo* pNetStatusInfo) {
  ProtoContextInfo* ctx = ContextByID(contextID);
  if (ctx == NULL || pNetStatusInfo == NULL) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoUpdateNetStatusInd: unknown context(%d)\n", contextID);
    return FALSE;
  }
  ctx->netStatusInfo = *pNetStatusInfo;
  return Post(PROTO_PACKET_ID_UPDATENETSTATUSIND, opMode, protoType, contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, PROTO_ERROR_NONE, PROTO_SUSPEND_NONE);
}

BOOL __ProtoDsNetworkInd(int appId, int ifaceId, int netState) {
  if (WmGetEventHandlerByName(EHN_PROTO) == INVALID_HOBJ) return FALSE;
  return Post(PROTO_PACKET_ID_DSNETWORKIND, (UINT16)appId, (UINT16)netState, ifaceId,
              PROTO_ACCOUNT_HANDLE_INVALID, PROTO_ERROR_NONE, PROTO_SUSPEND_NONE);
}

BOOL __ProtoStopWlanCnf(int contextIndex, ProtoError protoError) {
  if (contextIndex < 0 || contextIndex >= PROTO_CONTEXT_COUNT_MAX) return FALSE;
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[contextIndex];
  return Post(PROTO_PACKET_ID_STOPNETWORKCNF, OP_MODE_WLAN, ctx.netInfo.protoType, ctx.contextID,
              PROTO_ACCOUNT_HANDLE_INVALID, protoError, PROTO_SUSPEND_NONE);
}

void __ProtoChangeDhcpState(int contextIndex, ProtoDhcpState state) {
  if (contextIndex < 0 || contextIndex >= PROTO_CONTEXT_COUNT_MAX) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoChangeDhcpState: bad context index(%d)\n",
                   contextIndex);
    return;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[contextIndex];
  if (ctx.protoDhcpState == state) {
    SysDebugPrintf(PROTO_DEBUG_INFO, "__ProtoChangeDhcpState: unchanged(%d)\n", state);
    return;
  }
  ctx.protoDhcpState = state;
}

int __ProtoGetDhcpState(int contextIndex) {
  if (contextIndex < 0 || contextIndex >= PROTO_CONTEXT_COUNT_MAX) return -1;
  return pProtoMgr->contextInfo[contextIndex].protoDhcpState;
}

// ---- Bearer queries of the ports and the socket service
// ------------------------------------------

namespace {
ProtoContextInfo* ClientContext(HProtocol h) {
  if (!__ProtoIsValidHandle(h)) return NULL;
  int i = pProtoMgr->clientInfo[h].contextInfoIndex;
  if (pProtoMgr->clientInfo[h].clientState == PROTO_CLIENT_STATE_NULL || i < 0 ||
      i >= PROTO_CONTEXT_COUNT_MAX)
    return NULL;
  return &pProtoMgr->contextInfo[i];
}
}  // namespace

BOOL __ProtoIsNetworkConnected(HProtocol h) {
  ProtoContextInfo* ctx = ClientContext(h);
  return ctx != NULL && ctx->protoState == PROTO_STATE_STARTED;
}

BOOL __ProtoIsNetworkSuspended(HProtocol h) {
  ProtoContextInfo* ctx = ClientContext(h);
  return ctx != NULL && ctx->protoState == PROTO_STATE_SUSPENDED;
}

BOOL __ProtoIsNetworkStopping(HProtocol h) {
  ProtoContextInfo* ctx = ClientContext(h);
  return ctx != NULL && ctx->protoState == PROTO_STATE_STOPPING;
}

// ---- The engine
// ------------------------------------------------------------------------------------

namespace {

// Frees the client slots that were unregistered while the context's start
// was still open.
void FreeHeldClients(int i) {
  for (ProtoClientInfo& c : pProtoMgr->clientInfo) {
    if (c.clientState == PROTO_CLIENT_STATE_NULL || c.did != INVALID_DID || c.contextInfoIndex != i)
      continue;
    ProtoClientRegTypeInfo keep = c.clientRegTypeInfo;
    __ProtoResetClientInfo(&c);
    c.clientRegTypeInfo = keep;
  }
}

void GiveBackUseCount(int i) {
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (ctx.netInfo.opMode == OP_MODE_CS && ctx.netStatusInfo.serviceType != PROTO_NETWORK_NONE)
    __ProtoStopBookkeeping(i);
  __ProtoDecreaseUseCount(ctx.netInfo.opMode);
}

}  // namespace

void __ProtoEndContext(int i, INT32 event, INT32 errorCode) {
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  HProtoAccount hAccount = ctx.hProtoAccount;
  __ProtoInitContextInfo(i);
  ctx.hProtoAccount = hAccount;  // the clients are told with it
  if (__ProtoGetRoamingStatus() == 0x11) errorCode = PROTO_ERROR_DATA_ROAMING_OFF;
  __ProtoSendContextEvent(i, PROTO_BEARER_STOPPED, event, errorCode);
  for (ProtoClientInfo& c : pProtoMgr->clientInfo) {
    if (c.contextInfoIndex != i) continue;
    c.contextInfoIndex = -1;
    c.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  }
  if (pProtoMgr->hPendingProtocol == INVALID_HOBJ)
    __ProtoNotifySpecialClients(PROTO_BEARER_AVAILABLE, PROTO_ERROR_NONE, INVALID_HOBJ, FALSE);
}

void __ProtoSendPushEvent(INT32 event, int contextIndex) {
  if (pProtoMgr->hProtoIndEH == INVALID_HOBJ) return;
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_IP_PUSH_ASYNC;
  e->hDestEventHandler = pProtoMgr->hProtoIndEH;
  e->hSocket = contextIndex;
  e->event = event;
  e->param = (UINT32)pProtoMgr->hDefaultProtocol;
  WmSendEvent(&ev);
}

namespace {

void OnStartRequest(const ProtoNetworkEvent& n) {
  int i = n.opMode == OP_MODE_WLAN ? PROTO_WLAN_CONTEXT_INDEX
                                   : __ProtoGetStartingContextIndexByAccount(n.hProtoAccount);
  if (i < 0) {
    NEVER_GET_HERE();
    return;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (n.protoError != PROTO_ERROR_NONE) {
    if (ctx.protoState == PROTO_STATE_STOPPING) {
      __ProtoStopNetworkInternal(i);
      return;
    }
    if (ctx.protoState != PROTO_STATE_STARTREQ && ctx.protoState != PROTO_STATE_STOPHOLD) {
      NEVER_GET_HERE();
      return;
    }
    GiveBackUseCount(i);
    FreeHeldClients(i);
    __ProtoEndContext(i, PROTO_INITIATED_BY_MOBILE, n.protoError);
    return;
  }
  ctx.contextID = n.contextID;
  FreeHeldClients(i);
  switch (ctx.protoState) {
    case PROTO_STATE_STOPPING:
      __ProtoStopNetworkInternal(i);
      return;
    case PROTO_STATE_STOPHOLD:
      ctx.protoState = PROTO_STATE_STARTED;
      ctx.suspendReason = PROTO_SUSPEND_NONE;
      __ProtoStopNetworkInternal(i);
      return;
    case PROTO_STATE_STARTREQ:
      ctx.protoState = PROTO_STATE_STARTING;
      for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
        ProtoClientInfo& c = pProtoMgr->clientInfo[h];
        if (c.clientState == PROTO_CLIENT_STATE_OPENING && c.hProtoAccount == n.hProtoAccount)
          c.clientState = PROTO_CLIENT_STATE_USED;
      }
      return;
    default:
      NEVER_GET_HERE();
      return;
  }
}

void OnStartConfirm(const ProtoNetworkEvent& n) {
  int i = -1;
  ProtoContextInfo* ctx = ContextByID(n.contextID, &i);
  if (ctx == NULL) return;
  INT32 stopEvent = n.event == PROTO_PACKET_ID_STARTNETWORKCNF ? PROTO_INITIATED_BY_MOBILE
                                                               : PROTO_INITIATED_NETWORK;
  if (n.protoError != PROTO_ERROR_NONE) {
    if (ctx->protoState != PROTO_STATE_STARTING && ctx->protoState != PROTO_STATE_STOPPING) return;
    GiveBackUseCount(i);
    if (n.protoError >= PROTO_ERROR_TCPIP_UP && n.protoError <= PROTO_ERROR_PPP_DOWN) {
      // The stack did not come up: stopped first, reported at the stop.
      __ProtoDeleteContextTimer(i);
      ctx->protoError = n.protoError;
      __ProtoStopNetworkInternal(i);
      return;
    }
    __ProtoEndContext(i, stopEvent,
                      n.protoError == PROTO_ERROR_INVALID_ADDRESS
                          ? (INT32)PROTO_ERROR_NETWORK_FAILURE
                          : (INT32)n.protoError);
    return;
  }
  if (ctx->protoState != PROTO_STATE_STARTING) return;
  __ProtoDeleteContextTimer(i);
  pProtoMgr->hDefaultProtocol = __ProtoGetFirstHandleByContextIndex(i);
  if (pProtoMgr->hDefaultProtocol == INVALID_HOBJ) {
    ctx->protoError = PROTO_ERROR_WDP_INIT;
    __ProtoStopNetworkInternal(i);
    return;
  }
  __ProtoCapture(TRUE);
  __ProtoSendPushEvent(PROTO_BEARER_STARTED, i);
  __ProtoSetDefaultLinkRates(i);
  if (ctx->netInfo.opMode == OP_MODE_PS) __ProtoStartBookkeeping(i);
  ctx->protoState = PROTO_STATE_STARTED;
  __ProtoSendContextEvent(i, PROTO_BEARER_STARTED, PROTO_BEARER_STARTED, PROTO_ERROR_NONE);
}

void OnStop(const ProtoNetworkEvent& n) {
  int i = -1;
  ProtoContextInfo* ctx = ContextByID(n.contextID, &i);
  if (ctx == NULL) return;
  bool indication = n.event == PROTO_PACKET_ID_STOPNETWORKIND;
  INT32 stopEvent = indication ? PROTO_INITIATED_NETWORK : PROTO_INITIATED_BY_MOBILE;
  if (indication && (n.protoError == PROTO_ERROR_WLAN_LINK_FAILURE ||
                     n.protoError == PROTO_ERROR_WLAN_AUTH_FAILURE)) {
    __ProtoSendContextEvent(i, PROTO_BEARER_STOPPING, PROTO_BEARER_STOPPING, n.protoError);
    if (ctx->protoDhcpState != PROTO_DHCP_STATE_DOWN) {
      if (__ProtoStopNetworkInternal(i)) __ProtoRestartStopGuard(i);
      return;
    }
  }
  __ProtoDeleteContextTimer(i);
  if (ctx->netStatusInfo.serviceType != PROTO_NETWORK_NONE) __ProtoStopBookkeeping(i);
  __ProtoCapture(FALSE);
  if (indication) __ProtoSendPushEvent(PROTO_BEARER_STOPPING, i);
  if (ctx->protoState == PROTO_STATE_STARTHOLD) {
    // Stopped for the moment: serviced again once the restart is sent.
    ctx->protoState = PROTO_STATE_STOPPED;
    ctx->bServiced = FALSE;
    __ProtoStartNetworkInternal(i);
    return;
  }
  INT32 error = n.protoError;
  if (ctx->protoError != PROTO_ERROR_NONE)
    error = ctx->protoDhcpState == PROTO_DHCP_STATE_CHANGED ? (INT32)PROTO_ERROR_WLAN_ADDR_CHANGED
                                                            : (INT32)ctx->protoError;
  bool boundByOther = false;
  for (const ProtoClientInfo& c : pProtoMgr->clientInfo)
    if (c.clientState != PROTO_CLIENT_STATE_NULL && c.boundContextInfoIndex == i &&
        !c.clientRegTypeInfo.bActiveSyncAO)
      boundByOther = true;
  __ProtoDecreaseUseCount(ctx->netInfo.opMode);
  __ProtoEndContext(i, stopEvent, error);
  HProtocol pending = pProtoMgr->hPendingProtocol;
  if (pending == INVALID_HOBJ) {
    if (!boundByOther) __ProtoNotifyAlwaysOnClients(PROTO_ERROR_NONE);
    return;
  }
  pProtoMgr->hPendingProtocol = INVALID_HOBJ;
  int k = pProtoMgr->clientInfo[pending].contextInfoIndex;
  if (k < 0 || k >= PROTO_CONTEXT_COUNT_MAX) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: pending client %d has no context\n",
                   pending);
    return;
  }
  __ProtoIncreaseUseCount(pProtoMgr->contextInfo[k].netInfo.opMode);
  __ProtoStartNetworkInternal(k);
}

bool UsedByAlwaysOn(int i) {
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    const ProtoClientInfo& c = pProtoMgr->clientInfo[h];
    if (__ProtoIsRegistered(h) && c.contextInfoIndex == i && c.clientRegTypeInfo.bActiveSyncAO)
      return true;
  }
  return false;
}

void OnSuspend(const ProtoNetworkEvent& n) {
  int i = -1;
  ProtoContextInfo* ctx = ContextByID(n.contextID, &i);
  if (ctx == NULL || ctx->protoState != PROTO_STATE_STARTED) return;
  ctx->protoState = PROTO_STATE_SUSPENDED;
  if (!UsedByAlwaysOn(i)) {
    switch (n.suspendReason) {
      case PROTO_SUSPEND_NO_SERVICE:
        __ProtoSendContextEvent(i, PROTO_BEARER_STOPPING, PROTO_BEARER_STOPPING,
                                PROTO_ERROR_NO_SERVICE);
        if (!__ProtoStopNetworkInternal(i) || !__ProtoRestartStopGuard(i)) return;
        break;
      case PROTO_SUSPEND_FLOW_CONTROL:
      case PROTO_SUSPEND_RAT_CHANGE:
        __ProtoStartSuspendGuard(i, PROTO_SUSPEND_DEFAULT_TIMEOUT);
        break;
      case PROTO_SUSPEND_GPRS_HOLD:
        __ProtoStartSuspendGuard(i, PROTO_SUSPEND_GPRSHOLD_TIMEOUT);
        break;
      default:
        SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: suspend reason(%d)\n", n.suspendReason);
        return;
    }
  }
  __ProtoSendContextEvent(i, PROTO_BEARER_SUSPEND, PROTO_BEARER_SUSPEND, PROTO_ERROR_NONE);
}

void OnResume(const ProtoNetworkEvent& n) {
  int i = -1;
  ProtoContextInfo* ctx = ContextByID(n.contextID, &i);
  if (ctx == NULL) return;
  if (ctx->protoState != PROTO_STATE_SUSPENDED && ctx->protoState != PROTO_STATE_STOPHOLD) return;
  ctx->suspendReason = PROTO_SUSPEND_NONE;
  if (ctx->protoState == PROTO_STATE_SUSPENDED) ctx->protoState = PROTO_STATE_STARTED;
  if (n.suspendReason < PROTO_SUSPEND_NO_SERVICE || n.suspendReason > PROTO_SUSPEND_GPRS_HOLD) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoHandleEvent: resume reason(%d)\n", n.suspendReason);
    return;
  }
  __ProtoDeleteContextTimer(i);
  if (ctx->protoState == PROTO_STATE_STOPHOLD) {
    ctx->protoState = PROTO_STATE_STARTED;
    __ProtoStopNetworkInternal(i);
    return;
  }
  __ProtoSendContextEvent(i, PROTO_BEARER_RESUME, PROTO_BEARER_RESUME, PROTO_ERROR_NONE);
}

}  // namespace

void __ProtoHandleNetworkEvent(const ProtoNetworkEvent& n) {
  switch (n.event) {
    case PROTO_PACKET_ID_STARTREQNETWORKIND:
      OnStartRequest(n);
      break;
    case PROTO_PACKET_ID_STARTNETWORKCNF:
    case PROTO_PACKET_ID_STARTNETWORKIND:
      OnStartConfirm(n);
      break;
    case PROTO_PACKET_ID_STOPNETWORKCNF:
    case PROTO_PACKET_ID_STOPNETWORKIND:
      OnStop(n);
      break;
    case PROTO_PACKET_ID_SUSPENDNETWORKIND:
      OnSuspend(n);
      break;
    case PROTO_PACKET_ID_RESUMENETWORKIND:
      OnResume(n);
      break;
    case PROTO_PACKET_ID_UPDATENETSTATUSIND: {
      int i = -1;
      if (ContextByID(n.contextID, &i) != NULL)
        __ProtoSendContextEvent(i, PROTO_BEARER_NETSTATUSUPDATED, PROTO_BEARER_NETSTATUSUPDATED,
                                PROTO_ERROR_NONE);
      break;
    }
    case PROTO_PACKET_ID_DSNETWORKIND:
      OemProtoDsNetworkCnf(n.opMode, n.contextID, n.protoType);
      break;
    default:
      break;  // 13, 14 and ids outside 5 to 15
  }
}

// ---- Telephony network events ------------------------------------------------------------

namespace {

// With data roaming off, a phone that roams gives up its packet bearers:
// every modem context running packet data is stopped, its clients told
// PROTO_BEARER_STOPPING with PROTO_ERROR_DATA_ROAMING_OFF (the context's
// end reports the same error).
void StopRoamingPacketBearers() {
  for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT; ++i) {
    ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
    if (ctx.netInfo.opMode != OP_MODE_PS) continue;
    ProtoState s = ctx.protoState;
    if (s == PROTO_STATE_STOPPED || s == PROTO_STATE_STOPPING || s == PROTO_STATE_STOPHOLD)
      continue;
    if (__ProtoStopNetworkInternal(i))
      __ProtoSendContextEvent(i, PROTO_BEARER_STOPPING, PROTO_BEARER_STOPPING,
                              PROTO_ERROR_DATA_ROAMING_OFF);
  }
}

}  // namespace

void __ProtoHandleTapiNetworkEvent(const TapiEvent& t) {
  if (t.eventType != TAPI_EVENT_NETWORK_SELECTCNF && t.eventType != TAPI_EVENT_NETWORK_SELECTIND &&
      t.eventType != TAPI_EVENT_NETWORK_SEARCHIND)
    return;
  const TapiNetworkInfo* info = reinterpret_cast<const TapiNetworkInfo*>(t.param1);
  if (info == NULL) return;
  if (info->bRoaming) __ProtoSetRoamingReported();
  if (__ProtoGetRoamingStatus() == 0x11) {
    StopRoamingPacketBearers();
    return;
  }
  if (info->serviceLevel == TAPI_SERVICE_LEVEL_FULL &&
      (info->serviceType == TAPI_SERVICE_TYPE_PS ||
       info->serviceType == TAPI_SERVICE_TYPE_COMBINED))
    __ProtoNotifyAlwaysOnClients(PROTO_ERROR_NETWORK_RECOVERY);
}
