// Protocol clients: registration by event handler or callback, special and
// registration-class flags, unregistration, the queries over the client
// table that the bearer and socket code share, and the enumerations of
// active accounts and clients. Every query walks the table in handle order.
#include <cstring>

#include "AnsiC.h"
#include "ProtoInternal.h"

namespace {

ProtoClientInfo* __ProtoClient(HProtocol h) { return &pProtoMgr->clientInfo[h]; }

void __ProtoSetClientRegDefaults(ProtoClientInfo* pClient) {
  pClient->clientRegTypeInfo.bNormal = TRUE;
  pClient->clientRegTypeInfo.bLowerPriority = FALSE;
  pClient->clientRegTypeInfo.bGeneral = FALSE;
  pClient->clientRegTypeInfo.bActiveSyncAO = FALSE;
}

HProtocol __ProtoGetFreeHandle() {
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h)
    if (__ProtoClient(h)->clientState == PROTO_CLIENT_STATE_NULL) return h;
  return INVALID_HOBJ;
}

// Takes the lowest free slot for a client whose events go to hEventHandler
// or to callback (the other one unset).
HProtocol __ProtoRegister(UINT8 eventClass, HEventHandler hEventHandler,
                          ProtoNetworkCallback callback, const char* szAppName) {
  HProtocol h = __ProtoGetFreeHandle();
  if (h == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoRegisterClient: no free client slot.\n");
    __ProtoSetLastError(PROTO_ERROR_MAX_CLIENT);
    _ProtoPrintAllProtoInfo(PROTO_DEBUG_ERR);
    return INVALID_HOBJ;
  }
  ProtoClientInfo* c = __ProtoClient(h);
  __ProtoResetClientInfo(c);
  // A new client starts with the registration classes of a fresh slot, so
  // that it does not inherit the copies or notices of a former client.
  __ProtoSetClientRegDefaults(c);
  c->clientState = PROTO_CLIENT_STATE_CLOSED;
  c->eventClass = eventClass;
  c->hEventHandler = hEventHandler;
  c->callback = callback;
  c->did = OsGetCurrentDLL();
  c->bSpecial = FALSE;
  if (szAppName != NULL) {
    size_t n = std::strlen(szAppName);
    if (n > PROTO_APP_NAME_SIZE - 1) n = PROTO_APP_NAME_SIZE - 1;
    std::memcpy(c->szAppName, szAppName, n);
    c->szAppName[n] = '\0';
  }
  SysDebugPrintf(PROTO_DEBUG_INFO, "ProtoRegisterClient: handle(%d) app(%s) class(%u)\n", h,
                 c->szAppName, (unsigned)eventClass);
  return h;
}

HProtocol __ProtoRegisterByName(UINT8 eventClass, const char* szEventHandlerName,
                                const char* szAppName) {
  if (szEventHandlerName == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_EHN);
    return INVALID_HOBJ;
  }
  HEventHandler hEH = WmGetEventHandlerByName(szEventHandlerName);
  if (hEH == INVALID_HOBJ) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "ProtoRegisterClient: no event handler(%s).\n",
                   szEventHandlerName);
    __ProtoSetLastError(PROTO_ERROR_INVALID_EHN);
    return INVALID_HOBJ;
  }
  return __ProtoRegister(eventClass, hEH, NULL, szAppName);
}

HProtocol __ProtoRegisterByCallback(UINT8 eventClass, ProtoNetworkCallback callback,
                                    const char* szAppName) {
  if (callback == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CALLBACK);
    return INVALID_HOBJ;
  }
  return __ProtoRegister(eventClass, INVALID_HOBJ, callback, szAppName);
}

// Marks a new client special; a failed registration is reported as a full
// table, whatever its cause.
HProtocol __ProtoMakeSpecial(HProtocol h) {
  if (h == INVALID_HOBJ) {
    __ProtoSetLastError(PROTO_ERROR_MAX_CLIENT);
    return INVALID_HOBJ;
  }
  __ProtoClient(h)->bSpecial = TRUE;
  return h;
}

BOOL __ProtoContains(const HObj* pBuf, int count, HObj value) {
  for (int i = 0; i < count; ++i)
    if (pBuf[i] == value) return TRUE;
  return FALSE;
}

// Context of the first bearer or WLAN client on the account; with
// bUsedOnly, only a context that is in use counts.
int __ProtoFindContextIndexByAccount(HProtoAccount hProtoAccount, bool bUsedOnly) {
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    const ProtoClientInfo* c = __ProtoClient(h);
    if (c->clientState == PROTO_CLIENT_STATE_NULL) continue;
    if ((c->eventClass & (PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_WLAN)) == 0) continue;
    if (c->hProtoAccount != hProtoAccount) continue;
    if (c->contextInfoIndex < 0 || c->contextInfoIndex >= PROTO_CONTEXT_COUNT_MAX) continue;
    if (bUsedOnly &&
        pProtoMgr->contextInfo[c->contextInfoIndex].contextState != PROTO_CONTEXT_STATE_USED)
      continue;
    return c->contextInfoIndex;
  }
  return PROTO_INVALID_CONTEXT_INDEX;
}

}  // namespace

// ---- Slots
// ---------------------------------------------------------------------------------------
void __ProtoResetClientInfo(ProtoClientInfo* pClient) {
  pClient->clientState = PROTO_CLIENT_STATE_NULL;
  pClient->eventClass = 0;
  pClient->contextInfoIndex = PROTO_INVALID_CONTEXT_INDEX;
  pClient->hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  pClient->hEventHandler = INVALID_HOBJ;
  pClient->callback = NULL;
  pClient->did = INVALID_DID;
  std::memset(pClient->szAppName, 0, sizeof pClient->szAppName);
  for (BOOL& b : pClient->bBound) b = FALSE;
  pClient->hBoundProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
  pClient->boundContextInfoIndex = PROTO_INVALID_CONTEXT_INDEX;
  pClient->bSpecial = FALSE;
}

BOOL __ProtoIsValidHandle(HProtocol hProtocol) {
  return hProtocol >= 0 && hProtocol < PROTO_CLIENT_COUNT_MAX;
}

BOOL __ProtoIsRegistered(HProtocol hProtocol) {
  return __ProtoIsValidHandle(hProtocol) &&
         __ProtoClient(hProtocol)->clientState != PROTO_CLIENT_STATE_NULL;
}

// ---- Registration ------------------------------------------------------------------------------
HProtocol ProtoRegisterClientByEventHandler(UINT8 eventClass, const char* szEventHandlerName,
                                            const char* szAppName) {
  return __ProtoRegisterByName(eventClass, szEventHandlerName, szAppName);
}

HProtocol ProtoRegisterClient(UINT8 eventClass, ProtoNetworkCallback callback,
                              const char* szAppName) {
  return __ProtoRegisterByCallback(eventClass, callback, szAppName);
}

HProtocol ProtoRegisterClientByEventHandlerEx(UINT8 eventClass, const char* szEventHandlerName,
                                              const char* szAppName) {
  return __ProtoMakeSpecial(__ProtoRegisterByName(eventClass, szEventHandlerName, szAppName));
}

HProtocol ProtoRegisterClientEx(UINT8 eventClass, ProtoNetworkCallback callback,
                                const char* szAppName) {
  return __ProtoMakeSpecial(__ProtoRegisterByCallback(eventClass, callback, szAppName));
}

BOOL ProtoUnregisterClient(HProtocol hProtocol) {
  if (!__ProtoIsValidHandle(hProtocol)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ProtoClientInfo* c = __ProtoClient(hProtocol);
  int idx = c->contextInfoIndex;
  ProtoState state = PROTO_STATE_STOPPED;
  if (idx >= 0 && idx < PROTO_CONTEXT_COUNT_MAX) state = pProtoMgr->contextInfo[idx].protoState;

  if (state == PROTO_STATE_STARTREQ || state == PROTO_STATE_STOPHOLD) {
    // The bearer layer still owes an answer for this context: the slot stays
    // taken (state, class, account and context) until it arrives, but the
    // client is no longer reachable.
    c->hEventHandler = INVALID_HOBJ;
    c->callback = NULL;
    c->hBoundProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
    c->boundContextInfoIndex = PROTO_INVALID_CONTEXT_INDEX;
    for (BOOL& b : c->bBound) b = FALSE;
    c->bSpecial = FALSE;
    c->did = INVALID_DID;
    SysDebugPrintf(PROTO_DEBUG_INFO,
                   "ProtoUnregisterClient: handle(%d) kept until its start request ends.\n",
                   hProtocol);
    return TRUE;
  }
  if (state == PROTO_STATE_STARTING || state == PROTO_STATE_STARTED)
    SysDebugPrintf(PROTO_DEBUG_ERR,
                   "ProtoUnregisterClient: handle(%d) context(%d) still runs; stop it first.\n",
                   hProtocol, idx);
  __ProtoResetClientInfo(c);
  return TRUE;
}

BOOL ProtoSetClientRegEx(HProtocol hProtocol, BOOL bEx) {
  if (!__ProtoIsRegistered(hProtocol)) return FALSE;
  __ProtoClient(hProtocol)->bSpecial = bEx;
  return TRUE;
}

BOOL ProtoSetClientRegType(HProtocol hProtocol, ProtoRegisterClass registerClass, BOOL bSet) {
  if (!__ProtoIsRegistered(hProtocol)) return FALSE;
  ProtoClientRegTypeInfo& r = __ProtoClient(hProtocol)->clientRegTypeInfo;
  switch (registerClass) {
    case PROTO_REGISTER_CLASS_NONE:
      r.bNormal = bSet;
      return TRUE;
    case PROTO_REGISTER_CLASS_LOWER_PRIORITY:
      r.bLowerPriority = bSet;
      return TRUE;
    case PROTO_REGISTER_CLASS_GENERAL:
      r.bGeneral = bSet;
      return TRUE;
    case PROTO_REGISTER_CLASS_ACTIVE_SYNC_AO:
      r.bActiveSyncAO = bSet;
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL ProtoSetClientEventClassEx(HProtocol hProtocol, UINT8 eventClass, BOOL bGetEvent) {
  if (!__ProtoIsRegistered(hProtocol)) return FALSE;
  ProtoClientInfo* c = __ProtoClient(hProtocol);
  if (!c->bSpecial) return FALSE;
  if (eventClass != PROTO_EVENT_CLASS_BEARER && eventClass != PROTO_EVENT_CLASS_MODEM &&
      eventClass != PROTO_EVENT_CLASS_WLAN)
    return FALSE;
  if (bGetEvent == 1)
    c->eventClass = (UINT8)(c->eventClass | eventClass);
  else
    c->eventClass = (UINT8)(c->eventClass & ~eventClass);
  return TRUE;
}

// ---- Internal queries
// ------------------------------------------------------------------------------
int __ProtoGetContextIndexByHandle(HProtocol hProtocol) {
  if (!REQUIRE(hProtocol != INVALID_HOBJ)) return PROTO_INVALID_CONTEXT_INDEX;
  if (!__ProtoIsRegistered(hProtocol)) return PROTO_INVALID_CONTEXT_INDEX;
  int idx = __ProtoClient(hProtocol)->contextInfoIndex;
  if (idx < 0 || idx >= PROTO_CONTEXT_COUNT_MAX) return PROTO_INVALID_CONTEXT_INDEX;
  return idx;
}

INT32 __ProtoGetContextIDByHandle(HProtocol hProtocol) {
  int idx = __ProtoGetContextIndexByHandle(hProtocol);
  if (idx == PROTO_INVALID_CONTEXT_INDEX) return PROTO_INVALID_CONTEXT_ID;
  return pProtoMgr->contextInfo[idx].contextID;
}

HProtocol __ProtoGetFirstHandleByContextIndex(int contextIndex) {
  if (contextIndex < 0 || contextIndex >= PROTO_CONTEXT_COUNT_MAX) return INVALID_HOBJ;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h)
    if (__ProtoIsRegistered(h) && __ProtoClient(h)->contextInfoIndex == contextIndex) return h;
  return INVALID_HOBJ;
}

int __ProtoGetContextIndexByAccount(HProtoAccount hProtoAccount) {
  return __ProtoFindContextIndexByAccount(hProtoAccount, false);
}

int __ProtoGetStartingContextIndexByAccount(HProtoAccount hProtoAccount) {
  return __ProtoFindContextIndexByAccount(hProtoAccount, true);
}

HProtocol __ProtoGetOtherActiveHandle(HProtocol hProtocol) {
  int idx = __ProtoIsValidHandle(hProtocol) ? __ProtoGetContextIndexByHandle(hProtocol)
                                            : PROTO_INVALID_CONTEXT_INDEX;
  if (idx == PROTO_INVALID_CONTEXT_INDEX) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return INVALID_HOBJ;
  }
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    if (h == hProtocol) continue;
    const ProtoClientInfo* c = __ProtoClient(h);
    if (c->contextInfoIndex != idx) continue;
    if (c->clientState == PROTO_CLIENT_STATE_OPENING || c->clientState == PROTO_CLIENT_STATE_USED)
      return h;
  }
  return INVALID_HOBJ;
}

int __ProtoGetSpecialClients(HProtocol* pBuf, int bufLen) {
  int n = 0;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    if (!__ProtoClient(h)->bSpecial) continue;
    if (pBuf != NULL && n < bufLen) pBuf[n] = h;
    ++n;
  }
  return (pBuf != NULL && n > bufLen) ? bufLen : n;
}

BOOL __ProtoIsSpecialClientExist() { return __ProtoGetSpecialClients(NULL, 0) > 0; }

BOOL __ProtoGetContextServiceState(HProtoAccount hProtoAccount) {
  if (hProtoAccount < 0) return FALSE;
  int idx = __ProtoGetContextIndexByAccount(hProtoAccount);
  if (idx == PROTO_INVALID_CONTEXT_INDEX) return FALSE;
  return pProtoMgr->contextInfo[idx].bServiced;
}

// ---- Enumerations
// --------------------------------------------------------------------------------
BOOL __ProtoEnumerateHandlesByRegType(HProtocol* pBuf, int bufLen, int* pCount,
                                      ProtoRegisterClass registerClass) {
  if (pBuf == NULL || pCount == NULL || bufLen <= 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  if (registerClass > PROTO_REGISTER_CLASS_MAX) return FALSE;
  int n = 0;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX && n < bufLen; ++h) {
    const ProtoClientInfo* c = __ProtoClient(h);
    if (c->clientState == PROTO_CLIENT_STATE_NULL) continue;
    BOOL bHas = FALSE;
    switch (registerClass) {
      case PROTO_REGISTER_CLASS_NONE:
        bHas = c->clientRegTypeInfo.bNormal;
        break;
      case PROTO_REGISTER_CLASS_LOWER_PRIORITY:
        bHas = c->clientRegTypeInfo.bLowerPriority;
        break;
      case PROTO_REGISTER_CLASS_GENERAL:
        bHas = c->clientRegTypeInfo.bGeneral;
        break;
      case PROTO_REGISTER_CLASS_ACTIVE_SYNC_AO:
        bHas = c->clientRegTypeInfo.bActiveSyncAO;
        break;
      default:
        break;
    }
    if (bHas) pBuf[n++] = h;
  }
  *pCount = n;
  return TRUE;
}

BOOL ProtoEnumerateActiveAccountHandles(HProtoAccount* pHBuf, int bufLen, int* pHCount) {
  if (pHBuf == NULL || pHCount == NULL || bufLen <= 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  int n = 0;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX && n < bufLen; ++h) {
    const ProtoClientInfo* c = __ProtoClient(h);
    if (c->clientState == PROTO_CLIENT_STATE_NULL) continue;
    if ((c->eventClass & PROTO_EVENT_CLASS_BEARER) == 0) continue;
    int idx = c->contextInfoIndex;
    if (idx < 0 || idx >= PROTO_CONTEXT_COUNT_MAX) continue;
    if (pProtoMgr->contextInfo[idx].contextID == PROTO_INVALID_CONTEXT_ID) continue;
    if (!__ProtoContains(pHBuf, n, c->hProtoAccount)) pHBuf[n++] = c->hProtoAccount;
  }
  for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT && n < bufLen; ++i) {
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
    if (ctx.protoState != PROTO_STATE_STOPPING) continue;
    if (!__ProtoContains(pHBuf, n, ctx.hProtoAccount)) pHBuf[n++] = ctx.hProtoAccount;
  }
  *pHCount = n;
  return TRUE;
}

BOOL ProtoEnumerateHandlesByAccount(HProtoAccount hProtoAccount, HProtocol* pHBuf, int bufLen,
                                    int* pHCount) {
  if (hProtoAccount < 0 || pHBuf == NULL || pHCount == NULL || bufLen <= 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  int n = 0;
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX && n < bufLen; ++h) {
    const ProtoClientInfo* c = __ProtoClient(h);
    if (c->clientState == PROTO_CLIENT_STATE_NULL) continue;
    if ((c->eventClass & PROTO_EVENT_CLASS_BEARER) == 0) continue;
    if (c->hProtoAccount != hProtoAccount) continue;
    int idx = c->contextInfoIndex;
    if (idx < 0 || idx >= PROTO_CONTEXT_COUNT_MAX) continue;
    if (pProtoMgr->contextInfo[idx].protoState == PROTO_STATE_STOPPED) continue;
    pHBuf[n++] = h;
  }
  *pHCount = n;
  return TRUE;
}

BOOL ProtoEnumerateActiveAccountHandlesByOpMode(HProtoAccount* pHBuf, int bufLen, int* pHCount,
                                                ProtoOpMode opMode) {
  if (pHBuf == NULL || pHCount == NULL || bufLen <= 0 || opMode == OP_MODE_NONE) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  *pHCount = 0;
  if (opMode != OP_MODE_WLAN) return FALSE;

  const ProtoContextInfo& wlan = pProtoMgr->contextInfo[PROTO_WLAN_CONTEXT_INDEX];
  int n = 0;
  if (wlan.netInfo.hBearerAccount >= 1 && wlan.netInfo.opMode == OP_MODE_WLAN) {
    for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX && n < bufLen; ++h) {
      const ProtoClientInfo* c = __ProtoClient(h);
      if (c->clientState == PROTO_CLIENT_STATE_NULL) continue;
      if (c->contextInfoIndex != PROTO_WLAN_CONTEXT_INDEX) continue;
      if (!__ProtoContains(pHBuf, n, c->hProtoAccount)) pHBuf[n++] = c->hProtoAccount;
    }
  }
  if (wlan.protoState == PROTO_STATE_STOPPING) {
    if (wlan.netInfo.hBearerAccount < 1) {
      *pHCount = n;
      return FALSE;
    }
    if (n < bufLen && !__ProtoContains(pHBuf, n, wlan.hProtoAccount))
      pHBuf[n++] = wlan.hProtoAccount;
  }
  *pHCount = n;
  return TRUE;
}
