// Bearer start and stop: binding clients to accounts and contexts, the use
// counts of the bearers, and the start and stop requests handed to the
// protocol-manager port. The answers of the bearer layer are processed by
// the network event engine.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "DevPhoneStatus.h"
#include "NvMgr.h"
#include "ProtoInternal.h"
#include "TimeMgr.h"

namespace {

bool HasBearerClass(UINT8 eventClass) {
  return (eventClass & PROTO_EVENT_CLASS_BEARER) != 0 || eventClass == PROTO_EVENT_CLASS_WLAN;
}

UINT32* UseCount(ProtoOpMode opMode, UINT32* pMax) {
  switch (opMode) {
    case OP_MODE_PS:
      *pMax = PROTO_PSD_COUNT_MAX;
      return &pProtoMgr->nUsePsd;
    case OP_MODE_CS:
      *pMax = PROTO_CSD_COUNT_MAX;
      return &pProtoMgr->nUseCsd;
    case OP_MODE_WLAN:
      *pMax = PROTO_WLAN_COUNT_MAX;
      return &pProtoMgr->nUseWlan;
    default:
      return NULL;
  }
}

bool SameText(const char* a, const char* b, size_t size) { return std::strncmp(a, b, size) == 0; }

const char* Apn(const ProtoNetInfo& n) { return reinterpret_cast<const char*>(n.napAddr.apn); }

void DeleteContextTimer(ProtoContextInfo& ctx) {
  if (ctx.hContextTimer == INVALID_HOBJ) return;
  OsAcquireMutex(pProtoMgr->hMutex);
  WmDeleteTimer(ctx.hContextTimer);
  ctx.hContextTimer = INVALID_HOBJ;
  OsReleaseMutex(pProtoMgr->hMutex);
}

// A context's state; bServiced is TRUE from the start request until the
// context is back to STOPPED (the account status reads it).
void SetState(ProtoContextInfo& ctx, ProtoState state) {
  ctx.protoState = state;
  if (state == PROTO_STATE_STARTREQ) ctx.bServiced = TRUE;
  if (state == PROTO_STATE_STOPPED) ctx.bServiced = FALSE;
}

UINT32 gbCurrRoamingStatus = 0;

// The promotion access point of the build, compared without regard to
// case; empty: the build has none.
#ifndef PROTO_PROMOTION_APN_NAME
#define PROTO_PROMOTION_APN_NAME ""
#endif

bool IsPromotionApn(const char* szApn) {
  return PROTO_PROMOTION_APN_NAME[0] != '\0' && strcasecmp(szApn, PROTO_PROMOTION_APN_NAME) == 0;
}

// A phone status item, 0 while the phone-status device is not there.
int Status(int item) { return PhsGetStatus(item); }

// Replaces the context's guard timer by a new one named after the request
// and the context; FALSE (logged) when it cannot be created or started.
BOOL StartContextTimer(int i, const char* szKind, ULONG timeout, UINT16 guarded) {
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  DeleteContextTimer(ctx);
  char szName[24];
  std::snprintf(szName, sizeof szName, "%s%d", szKind, i);
  OsAcquireMutex(pProtoMgr->hMutex);
  HTimer h = WmCreateTimer(szName);
  BOOL ok = h != INVALID_HOBJ && WmStartTimer(h, timeout, __ProtoGuardTimerExpired, guarded);
  if (!ok && h != INVALID_HOBJ) WmDeleteTimer(h);
  ctx.hContextTimer = ok ? h : INVALID_HOBJ;
  OsReleaseMutex(pProtoMgr->hMutex);
  if (!ok) SysDebugPrintf(PROTO_DEBUG_ERR, "%s: timer not started\n", szName);
  return ok;
}

}  // namespace

void __ProtoDeleteContextTimer(int i) {
  if (i >= 0 && i < PROTO_CONTEXT_COUNT_MAX) DeleteContextTimer(pProtoMgr->contextInfo[i]);
}

BOOL __ProtoRestartStopGuard(int i) {
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (ctx.hContextTimer == INVALID_HOBJ) return FALSE;
  if (WmStartTimer(ctx.hContextTimer, PROTO_STOP_TIMEOUT_BY_NO_SERVICE, __ProtoGuardTimerExpired,
                   PROTO_BEARER_STOPPED))
    return TRUE;
  DeleteContextTimer(ctx);
  return FALSE;
}

void __ProtoStartSuspendGuard(int i, ULONG timeout) {
  StartContextTimer(i, "ProtoSuspendTimer", timeout, PROTO_BEARER_SUSPEND);
}

BOOL g_IsPromotionAPN = FALSE;

UINT32 __ProtoGetRoamingStatus() { return gbCurrRoamingStatus; }

HProtocol __ProtoGetDefaultProtocol() { return pProtoMgr->hDefaultProtocol; }

BOOL ProtoSetDataRoamingStatus(BOOL bStatus) {
  if (bStatus) gbCurrRoamingStatus |= 0x10;
  return TRUE;
}

void __ProtoSetRoamingReported() { gbCurrRoamingStatus |= 0x01; }

void __ProtoGuardTimerExpired(HTimer hTimer, ULONG param) {
  int i = -1;
  for (int k = 0; k < PROTO_CONTEXT_COUNT_MAX; ++k)
    if (pProtoMgr->contextInfo[k].hContextTimer == hTimer) i = k;
  if (i < 0) {
    WmDeleteTimer(hTimer);
    return;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  DeleteContextTimer(ctx);
  switch (param) {
    case PROTO_BEARER_STARTED:  // the start was not answered in time
      ctx.protoError = PROTO_ERROR_TIMEOUT;
      __ProtoStopNetworkInternal(i);
      break;
    case PROTO_BEARER_STOPPED:  // the bearer layer did not confirm the stop
      // The WLAN context ends at once: its bearer layer's confirmation
      // would only ask the device for a disconnection that did not come.
      if (pProtoMgr->hProtoEH == INVALID_HOBJ || !WmIsEventHandlerValid(pProtoMgr->hProtoEH)) break;
      if (ctx.netInfo.opMode == OP_MODE_WLAN)
        __ProtoStopWlanCnf(i, PROTO_ERROR_TIMEOUT);
      else
        __ProtoStopNetworkCnf(ctx.netInfo.opMode, ctx.netInfo.protoType, ctx.contextID,
                              PROTO_ERROR_TIMEOUT);
      break;
    case PROTO_BEARER_SUSPEND:  // the bearer stayed suspended too long
      __ProtoSendContextEvent(i, PROTO_BEARER_STOPPING, PROTO_BEARER_STOPPING, PROTO_ERROR_TIMEOUT);
      ctx.protoState = PROTO_STATE_STARTED;
      ctx.suspendReason = PROTO_SUSPEND_NONE;
      __ProtoStopNetworkInternal(i);
      break;
    default:
      SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoGuardTimerExpired: context %d guard 0x%lX\n", i,
                     param);
      break;
  }
}

void __ProtoIncreaseUseCount(ProtoOpMode opMode) {
  UINT32 max = 0;
  UINT32* p = UseCount(opMode, &max);
  if (p != NULL && *p < max) ++*p;
}

void __ProtoDecreaseUseCount(ProtoOpMode opMode) {
  UINT32 max = 0;
  UINT32* p = UseCount(opMode, &max);
  if (p != NULL && *p > 0) --*p;
}

int __ProtoChooseContext(const ProtoNetInfo& account) {
  if (account.szAccountName[0] == '\0') return -1;
  if (account.opMode == OP_MODE_WLAN) return PROTO_WLAN_CONTEXT_INDEX;
  for (int i = 0; i < PROTO_WLAN_CONTEXT_INDEX; ++i) {
    const ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
    if (SameText(ctx.netInfo.szAccountName, account.szAccountName, PROTO_ACCOUNT_NAME_SIZE))
      return i;
    // The complete start parameters include the access point name, so two
    // records that differ in it never match on the rest.
    if (ctx.contextState != PROTO_CONTEXT_STATE_NULL && ctx.netInfo.opMode == account.opMode &&
        ctx.netInfo.protoType == account.protoType &&
        SameText(Apn(ctx.netInfo), Apn(account), PROTO_APN_SIZE))
      return i;
  }
  for (int i = 0; i < PROTO_WLAN_CONTEXT_INDEX; ++i)
    if (pProtoMgr->contextInfo[i].contextState == PROTO_CONTEXT_STATE_NULL) return i;
  return -1;
}

BOOL ProtoSetNetworkInfo(HProtocol hProtocol, HProtoAccount hProtoAccount) {
  if (!__ProtoIsValidHandle(hProtocol)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  if (hProtoAccount == PROTO_ACCOUNT_HANDLE_INVALID) {
    c.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
    c.contextInfoIndex = -1;
    return TRUE;
  }
  if (!HasBearerClass(c.eventClass)) {
    __ProtoSetLastError(PROTO_ERROR_ACCESS_DENIED);
    return FALSE;
  }
  ProtoNetInfo account;
  if (!ProtoGetAccount(hProtoAccount, &account)) return FALSE;
  int i = __ProtoChooseContext(account);
  if (i < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (!(i == PROTO_WLAN_CONTEXT_INDEX && ctx.contextState == PROTO_CONTEXT_STATE_USED &&
        ctx.netInfo.opMode == OP_MODE_WLAN)) {
    ctx.contextState = PROTO_CONTEXT_STATE_USED;
    ctx.hProtoAccount = hProtoAccount;
    if (ctx.protoState == PROTO_STATE_STOPPED) {
      ctx.netInfo = account;
      ProtoGprsQosInfo& q = ctx.netInfo.qosInfo.qosInfoUnion.gprsQosInfo;
      q.precedClass = q.delayClass = q.relClass = q.peakThroughput = q.meanThroughput = 0;
    }
  }
  c.contextInfoIndex = i;
  c.hProtoAccount = hProtoAccount;
  return TRUE;
}

BOOL ProtoIsNetworkStopped(INT32 contextID) {
  for (ProtoContextInfo& ctx : pProtoMgr->contextInfo) {
    if (ctx.contextID != contextID || contextID == PROTO_INVALID_CONTEXT_ID) continue;
    switch (ctx.protoState) {
      case PROTO_STATE_STARTREQ:
        ctx.protoState = PROTO_STATE_STOPHOLD;
        return TRUE;
      case PROTO_STATE_STARTHOLD:
        ctx.protoState = PROTO_STATE_STOPPING;
        return TRUE;
      case PROTO_STATE_STARTING:
      case PROTO_STATE_STARTED:
      case PROTO_STATE_SUSPENDED:
        return FALSE;
      default:
        return TRUE;
    }
  }
  return TRUE;
}

// The start table: TRUE when the context's start is already under way (or
// answered), after its action.
BOOL __ProtoIsStartUnderWay(int i) {
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  switch (ctx.protoState) {
    case PROTO_STATE_STOPPED:
      return FALSE;
    case PROTO_STATE_STARTED:
    case PROTO_STATE_SUSPENDED:
      __ProtoSendContextEvent(i, PROTO_BEARER_STARTED, PROTO_BEARER_STARTED, PROTO_ERROR_NONE);
      return TRUE;
    case PROTO_STATE_STOPPING:
      ctx.protoState = PROTO_STATE_STARTHOLD;
      return TRUE;
    case PROTO_STATE_STOPHOLD:
      __ProtoSendContextEvent(i, PROTO_BEARER_STOPPED, 1, PROTO_ERROR_MODEM_IN_USE);
      return TRUE;
    default:  // STARTREQ, STARTING, STARTHOLD: waiting for the bearer layer
      return TRUE;
  }
}

void __ProtoBuildStartInfo(int i, ProtoStartNetworkInfo* pInfo) {
  const ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  const ProtoNetInfo& n = ctx.netInfo;
  ProtoStartNetworkInfo& s = *pInfo;
  std::memset(&s, 0, sizeof s);
  s.napAddr = n.napAddr;
  s.napDialNumber = n.napDialNumber;
  s.hProtoAccount = ctx.hProtoAccount;
  s.bStaticIpAddr = n.bStaticIpAddr;
  if (n.bStaticIpAddr) {
    s.bValidLocalAddr = TRUE;
    s.localAddr = n.localAddr.ipv4;
  }
  s.bStaticDnsAddr = n.bStaticDnsAddr;
  if (n.bStaticDnsAddr) {
    s.bValidDnsAddr1 = s.bValidDnsAddr2 = TRUE;
    s.dnsAddr1 = n.dnsAddr[0].ipv4;
    s.dnsAddr2 = n.dnsAddr[1].ipv4;
  }
  s.qosInfo = n.qosInfo;
  s.authInfo = n.authInfo;
}

BOOL __ProtoStartNetworkInternal(int i) {
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  ProtoNetInfo& n = ctx.netInfo;
  bool wlan = n.opMode == OP_MODE_WLAN;
  if ((gbCurrRoamingStatus & 0x10) != 0 && Status(PS_ROAMING) == 1 && !wlan) {
    __ProtoSendContextEvent(i, PROTO_BEARER_STOPPED, 1, PROTO_ERROR_DATA_ROAMING_OFF);
    __ProtoDecreaseUseCount(n.opMode);
    return TRUE;
  }
  if (ctx.protoState == PROTO_STATE_STOPHOLD ||
      (ctx.protoState == PROTO_STATE_SUSPENDED && ctx.suspendReason == PROTO_SUSPEND_GPRS_HOLD)) {
    __ProtoSendContextEvent(i, PROTO_BEARER_STOPPED, 1, PROTO_ERROR_MODEM_IN_USE);
    __ProtoDecreaseUseCount(n.opMode);
    return TRUE;
  }
  if (__ProtoIsStartUnderWay(i)) {
    __ProtoDecreaseUseCount(n.opMode);
    return TRUE;
  }
  int svc = Status(PS_SVCTYPE);
  if (!wlan && svc <= 3) {  // none, no service, emergency or searching
    INT32 err = PROTO_ERROR_NO_SERVICE;
    if (NvGetInt(NV_SI_OFFLINE) == 1) err = PROTO_ERROR_SI_OFFLINE;
    if (Status(PS_SIMMODE) == PSV_SIM_MODE_NOSIM) err = PROTO_ERROR_NOSIM;
    __ProtoSendContextEvent(i, PROTO_BEARER_STOPPED, 1, err);
    __ProtoDecreaseUseCount(n.opMode);
    return TRUE;
  }
  ProtoStartNetworkInfo s;
  __ProtoBuildStartInfo(i, &s);
  g_IsPromotionAPN = IsPromotionApn(Apn(n)) ? TRUE : FALSE;
  if (n.opMode == OP_MODE_PS || n.opMode == OP_MODE_CS) {
    SetState(ctx, PROTO_STATE_STARTREQ);
    if (!OemProtoStartNetwork(n.opMode, n.protoType, &s)) {
      __ProtoDecreaseUseCount(n.opMode);
      SetState(ctx, PROTO_STATE_STOPPED);
      return FALSE;
    }
    if (pProtoMgr->nUseCsd + pProtoMgr->nUsePsd == 1) __ProtoSendDataCallService(1, n.opMode);
    StartContextTimer(i, "ProtoStartTimer", PROTO_START_DEFAULT_TIMEOUT, PROTO_BEARER_STARTED);
    return TRUE;
  }
  if (n.opMode == OP_MODE_WLAN) {
    // Without its guard the WLAN start is not made. The use count goes
    // back, or the next start would be answered "started" for a link that
    // never came up.
    if (!StartContextTimer(i, "ProtoStartTimer", PROTO_START_WLAN_DEFAULT_TIMEOUT,
                           PROTO_BEARER_STARTED)) {
      __ProtoDecreaseUseCount(n.opMode);
      return TRUE;
    }
    ProtoIpcfgInfo ipInfo;
    std::memset(&ipInfo, 0, sizeof ipInfo);
    ipInfo.bDhcpEnabled = n.bStaticIpAddr ? FALSE : TRUE;
    ipInfo.localAddr = n.localAddr.ipv4;
    ipInfo.dnsAddr1 = n.dnsAddr[0].ipv4;
    ipInfo.dnsAddr2 = n.dnsAddr[1].ipv4;
    ipInfo.subnetMask = n.subnetMask.ipv4;
    ipInfo.defaultGateway = n.defaultGateway.ipv4;
    std::memcpy(ipInfo.mac, pProtoMgr->wlanIpInfo.mac, sizeof ipInfo.mac);
    BOOL bAutoIP = FALSE;
    if (ProtoGetAutoIPRegFile(&bAutoIP)) ipInfo.bAutoIPEnable = bAutoIP;
    SetState(ctx, PROTO_STATE_STARTREQ);
    ctx.contextID = PROTO_WLAN_CONTEXT_ID;
    // The start request is reported only once the device took the connect,
    // so a refused connect leaves no report behind for a stopped context.
    if (!__ProtoConnectWlan(i, ipInfo)) {
      __ProtoDeleteContextTimer(i);
      __ProtoDecreaseUseCount(n.opMode);
      SetState(ctx, PROTO_STATE_STOPPED);
      return FALSE;
    }
    OemProtoStartReqNetworkInd(OP_MODE_WLAN, PROTO_TYPE_IP, PROTO_WLAN_CONTEXT_ID,
                               PROTO_ERROR_NONE);
    return TRUE;
  }
  NEVER_GET_HERE();
  __ProtoSetLastError(PROTO_ERROR_INVALID_OP_MODE);
  return FALSE;
}

BOOL ProtoStartNetwork(HProtocol hProtocol) {
  if (!__ProtoIsValidHandle(hProtocol)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return FALSE;
  }
  UINT32 n = pProtoMgr->nUseCsd + pProtoMgr->nUsePsd;
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  if (!HasBearerClass(c.eventClass) || !__ProtoIsRegistered(hProtocol)) {
    __ProtoSetLastError(PROTO_ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.clientState = PROTO_CLIENT_STATE_OPENING;
  int i = c.contextInfoIndex;
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) {
    c.clientState = PROTO_CLIENT_STATE_CLOSED;
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (ctx.protoState == PROTO_STATE_STARTED || ctx.protoState == PROTO_STATE_SUSPENDED) {
    c.clientState = PROTO_CLIENT_STATE_USED;
    __ProtoSendClientEvent(hProtocol, PROTO_BEARER_STARTED, PROTO_BEARER_STARTED, PROTO_ERROR_NONE);
    return TRUE;
  }
  if (__ProtoIsStartUnderWay(i)) {
    if (ctx.protoState == PROTO_STATE_STARTING) c.clientState = PROTO_CLIENT_STATE_USED;
    return TRUE;
  }
  ProtoOpMode mode = ctx.netInfo.opMode;
  if (i == PROTO_WLAN_CONTEXT_INDEX && pProtoMgr->nUseWlan == 1) {
    __ProtoSendClientEvent(hProtocol, PROTO_BEARER_STARTED, PROTO_BEARER_STARTED, PROTO_ERROR_NONE);
    return TRUE;
  }
  int svc = Status(PS_SVCTYPE);
  bool in3G = svc == 7 || svc == 8;
  if ((n >= 3 && mode != OP_MODE_WLAN) || (n >= 1 && in3G)) {
    ProtoError refusal = in3G ? PROTO_ERROR_ACTIVE_CONNECTIONS : PROTO_ERROR_MAX_CONNECTIONS;
    HProtocol special[PROTO_CLIENT_COUNT_MAX];
    int nSpecial = __ProtoGetSpecialClients(special, PROTO_CLIENT_COUNT_MAX);
    if (c.bSpecial) {
      c.clientState = PROTO_CLIENT_STATE_CLOSED;
      __ProtoSetLastError(refusal);
      for (int k = 0; k < nSpecial; ++k) {
        ProtoClientState st = pProtoMgr->clientInfo[special[k]].clientState;
        if (st != PROTO_CLIENT_STATE_OPENING && st != PROTO_CLIENT_STATE_USED)
          __ProtoSendClientEvent(special[k], PROTO_BEARER_UNAVAILABLE, PROTO_BEARER_UNAVAILABLE,
                                 refusal);
      }
      return FALSE;
    }
    bool otherNormalActive = false;
    for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
      const ProtoClientInfo& o = pProtoMgr->clientInfo[h];
      if (h != hProtocol && __ProtoIsRegistered(h) && !o.bSpecial &&
          (o.clientState == PROTO_CLIENT_STATE_USED || o.clientState == PROTO_CLIENT_STATE_OPENING))
        otherNormalActive = true;
    }
    if (nSpecial == 0 || otherNormalActive) {
      c.clientState = PROTO_CLIENT_STATE_CLOSED;
      __ProtoSetLastError(refusal);
      return FALSE;
    }
    for (int k = 0; k < nSpecial; ++k)
      __ProtoSendClientEvent(special[k], PROTO_BEARER_UNAVAILABLE, PROTO_BEARER_UNAVAILABLE,
                             refusal);
    pProtoMgr->hPendingProtocol = hProtocol;
    return TRUE;
  }
  if (mode == OP_MODE_CS) {
    // Refused like every other start: the client is left without a bearer.
    c.clientState = PROTO_CLIENT_STATE_CLOSED;
    __ProtoSetLastError(PROTO_ERROR_NOT_SUPPORT_3GCSD);
    return FALSE;
  }
  if ((mode == OP_MODE_PS && pProtoMgr->nUsePsd >= PROTO_PSD_COUNT_MAX) ||
      (mode == OP_MODE_WLAN && pProtoMgr->nUseWlan >= PROTO_WLAN_COUNT_MAX)) {
    c.clientState = PROTO_CLIENT_STATE_CLOSED;
    __ProtoSetLastError(PROTO_ERROR_MAX_CONNECTIONS);
    return FALSE;
  }
  __ProtoIncreaseUseCount(mode);
  return __ProtoStartNetworkInternal(i);
}

BOOL __ProtoStopNetworkInternal(int i) {
  if (!REQUIRE(i >= 0 && i < PROTO_CONTEXT_COUNT_MAX)) return FALSE;
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  switch (ctx.protoState) {
    case PROTO_STATE_STOPPED:
      __ProtoSendContextEvent(i, PROTO_BEARER_STOPPED, 1, PROTO_ERROR_NONE);
      return TRUE;
    case PROTO_STATE_STARTREQ:
      if (i != PROTO_WLAN_CONTEXT_INDEX) {
        ctx.protoState = PROTO_STATE_STOPHOLD;
        return TRUE;
      }
      ctx.protoState = PROTO_STATE_STARTED;
      break;
    case PROTO_STATE_STARTHOLD:
      ctx.protoState = PROTO_STATE_STOPPING;
      return TRUE;
    case PROTO_STATE_STOPPING:
    case PROTO_STATE_STOPHOLD:
      return TRUE;
    default:  // STARTING, STARTED, SUSPENDED
      break;
  }
  ProtoOpMode mode = ctx.netInfo.opMode;
  if (mode != OP_MODE_PS && mode != OP_MODE_CS && mode != OP_MODE_WLAN) {
    NEVER_GET_HERE();
    __ProtoSetLastError(PROTO_ERROR_INVALID_OP_MODE);
    return FALSE;
  }
  __ProtoSendPushEvent(PROTO_BEARER_STOPPING, i);  // the push socket closes with the bearer
  ctx.protoState = PROTO_STATE_STOPPING;
  if (!OemProtoStopNetwork(mode, ctx.netInfo.protoType, ctx.contextID)) {
    __ProtoDecreaseUseCount(mode);
    SetState(ctx, PROTO_STATE_STOPPED);
    return FALSE;
  }
  // A circuit call ends now: its duration and bytes are saved.
  if (mode == OP_MODE_CS && ctx.lastStartTime != 0 &&
      ctx.netStatusInfo.serviceType != PROTO_NETWORK_NONE) {
    ctx.lastStopTime = (UINT32)TmGetLocalTime();
    pProtoMgr->networkStopTime = ctx.lastStopTime;
    __ProtoUpdateStatInfo(i, OP_MODE_CS, TRUE);
  }
  StartContextTimer(i, "ProtoStopTimer", PROTO_STOP_DEFAULT_TIMEOUT, PROTO_BEARER_STOPPED);
  return TRUE;
}

int __ProtoCheckedContextIndex(HProtocol hProtocol) {
  if (!__ProtoIsValidHandle(hProtocol)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return -1;
  }
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  if (!HasBearerClass(c.eventClass)) {
    __ProtoSetLastError(PROTO_ERROR_ACCESS_DENIED);
    return -1;
  }
  int i = c.contextInfoIndex;
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return -1;
  }
  return i;
}

BOOL ProtoStopNetwork(HProtocol hProtocol) {
  int i = __ProtoCheckedContextIndex(hProtocol);
  if (i < 0) return FALSE;
  ProtoClientInfo& c = pProtoMgr->clientInfo[hProtocol];
  if (c.clientState == PROTO_CLIENT_STATE_USED || c.clientState == PROTO_CLIENT_STATE_CLOSING)
    c.clientState = PROTO_CLIENT_STATE_CLOSED;
  if (pProtoMgr->contextInfo[i].protoState == PROTO_STATE_STOPPED) {
    if (pProtoMgr->hPendingProtocol == hProtocol) {
      c.clientState = PROTO_CLIENT_STATE_CLOSED;
      pProtoMgr->hPendingProtocol = INVALID_HOBJ;
    }
    __ProtoSendClientEvent(hProtocol, PROTO_BEARER_STOPPED, 1, PROTO_ERROR_NONE);
    return TRUE;
  }
  if (__ProtoGetOtherActiveHandle(hProtocol) != INVALID_HOBJ) {
    __ProtoSendClientEvent(hProtocol, PROTO_BEARER_STOPPED, 1, PROTO_ERROR_NONE);
    c.hProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
    c.contextInfoIndex = -1;
    return TRUE;
  }
  return __ProtoStopNetworkInternal(i);
}

BOOL ProtoStartNetworkByAccount(HProtoAccount hProtoAccount) {
  if (hProtoAccount < 1) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ProtoNetInfo account;
  int i = ProtoGetAccount(hProtoAccount, &account) ? __ProtoChooseContext(account) : -1;
  if (i < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[i];
  if (ctx.protoState == PROTO_STATE_STARTED) {
    __ProtoSendContextEvent(i, PROTO_BEARER_STARTED, PROTO_BEARER_STARTED, PROTO_ERROR_NONE);
    return TRUE;
  }
  UINT32 inUse = pProtoMgr->nUseCsd + pProtoMgr->nUsePsd;
  int svc = Status(PS_SVCTYPE);
  bool in3G = svc == 7 || svc == 8;
  if ((inUse >= 3 && account.opMode != OP_MODE_WLAN) || (inUse >= 1 && in3G)) {
    __ProtoSetLastError(in3G ? PROTO_ERROR_ACTIVE_CONNECTIONS : PROTO_ERROR_MAX_CONNECTIONS);
    return FALSE;
  }
  if (account.opMode == OP_MODE_CS) {
    __ProtoSetLastError(PROTO_ERROR_NOT_SUPPORT_3GCSD);
    return FALSE;
  }
  if (account.opMode == OP_MODE_PS) {
    if (pProtoMgr->nUsePsd >= PROTO_PSD_COUNT_MAX) {
      __ProtoSetLastError(PROTO_ERROR_MAX_CONNECTIONS);
      return FALSE;
    }
    __ProtoIncreaseUseCount(OP_MODE_PS);
  }
  if (ctx.protoState == PROTO_STATE_STOPPED) ctx.netInfo = account;
  ctx.contextState = PROTO_CONTEXT_STATE_USED;
  ctx.hProtoAccount = hProtoAccount;
  if (!__ProtoStartNetworkInternal(i)) return FALSE;
  __ProtoSendContextEvent(i, PROTO_BEARER_STARTING, PROTO_BEARER_STARTING, PROTO_ERROR_NONE);
  return TRUE;
}

BOOL ProtoStopNetworkByAccount(HProtoAccount hProtoAccount) {
  if (hProtoAccount < 1) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_HANDLE);
    return FALSE;
  }
  int i = __ProtoGetContextIndexByAccount(hProtoAccount);
  for (int k = 0; i < 0 && k < PROTO_WLAN_CONTEXT_INDEX; ++k)
    if (pProtoMgr->contextInfo[k].hProtoAccount == hProtoAccount) i = k;
  if (i < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  if (!__ProtoStopNetworkInternal(i)) return FALSE;
  __ProtoSendContextEvent(i, PROTO_BEARER_STOPPING, PROTO_BEARER_STOPPING, PROTO_ERROR_NONE);
  return TRUE;
}
