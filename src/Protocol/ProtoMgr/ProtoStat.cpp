// Data-call statistics, inactivity settings and link status of the
// protocol manager: the packet and circuit counters in the registry file
// "/Registry/ProtoStat.ini", the PROTO_DATACALL_SERVICE notices to the
// modem-class clients, the link rates of each context, the inactivity
// fields, the socket service's view of a running context's addresses and
// credentials, the bearer layer's data accounting and the PC-modem service.
#include <cstring>

#include "DevPhoneStatus.h"
#include "DevUsb.h"
#include "ProtoInternal.h"
#include "Registry.h"
#include "TimeMgr.h"

namespace {

constexpr const char* PROTO_STAT_FILE_NAME = "/Registry/ProtoStat.ini";
constexpr INT32 PROTO_REG_STAT_VERSION = 1;
constexpr const char* SEC_VERSION = "Version";
constexpr const char* PROTO_REG_STAT_SECTION_PS = "OpModePS";
constexpr const char* PROTO_REG_STAT_SECTION_CS = "OpModeCS";
constexpr const char* kKeys[6] = {"LastCallDuration",  "LastSentDataSize",  "LastRcvdDataSize",
                                  "TotalCallDuration", "TotalSentDataSize", "TotalRcvdDataSize"};
constexpr INT32 PROTO_DEFALT_UP_DOWN_RATE_2G = 9600;
constexpr INT32 PROTO_DEFALT_UP_DOWN_RATE_2_5G = 64000;
constexpr INT32 PROTO_DEFALT_UP_DOWN_RATE_3G = 128000;

UINT32* Field(ProtoStatInfo& s, int k) {
  UINT32* f[6] = {&s.lastCallDuration,  &s.lastSentDataSize,  &s.lastRcvdDataSize,
                  &s.totalCallDuration, &s.totalSentDataSize, &s.totalRcvdDataSize};
  return f[k];
}

int ModeIndex(ProtoOpMode m) { return m == OP_MODE_PS ? 0 : m == OP_MODE_CS ? 1 : -1; }
const char* Section(int m) {
  return m == 0 ? PROTO_REG_STAT_SECTION_PS : PROTO_REG_STAT_SECTION_CS;
}

void Save(int m) {
  HObj h = pProtoMgr->hRegStatInfo;
  if (h == INVALID_HOBJ) return;
  for (int k = 0; k < 6; ++k)
    RegSetInt(h, Section(m), kKeys[k], (INT32)*Field(pProtoMgr->statInfo[m], k));
  RegFlush(h);
}

void Read(int m) {
  for (int k = 0; k < 6; ++k) {
    INT32 v = 0;
    if (!RegGetInt(pProtoMgr->hRegStatInfo, Section(m), kKeys[k], &v)) v = 0;
    *Field(pProtoMgr->statInfo[m], k) = (UINT32)v;
  }
}

bool Active(const ProtoContextInfo& c) { return c.protoState != PROTO_STATE_STOPPED; }

// Refreshes the packet counters from the adaptation's (ProtoGetStatInfo).
void RefreshPacket() {
  ProtoStatInfo& s = pProtoMgr->statInfo[0];
  for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT; ++i) {
    ProtoContextInfo& c = pProtoMgr->contextInfo[i];
    if (!Active(c) || c.netInfo.opMode != OP_MODE_PS) continue;
    OemProtoUpdateStatInfo(c.contextID, PROTO_STAT_ALL, 0);
    UINT32 sent = OemProtoGetStatInfo(c.contextID, PROTO_STAT_SENT_SIZE);
    UINT32 rcvd = OemProtoGetStatInfo(c.contextID, PROTO_STAT_RCVD_SIZE);
    if (!s.bContinuous) {
      s.bContinuous = TRUE;
      s.lastSentDataSize = sent;
      s.lastRcvdDataSize = rcvd;
      s.totalSentDataSize += sent;
      s.totalRcvdDataSize += rcvd;
    } else if (sent >= s.lastSentDataSize && rcvd >= s.lastRcvdDataSize) {
      s.totalSentDataSize += sent - s.lastSentDataSize;
      s.totalRcvdDataSize += rcvd - s.lastRcvdDataSize;
      s.lastSentDataSize = sent;
      s.lastRcvdDataSize = rcvd;
    }
  }
}

}  // namespace

void __ProtoSendDataCallService(INT32 event, ProtoOpMode opMode) {
  ProtoEvent e;
  std::memset(&e, 0, sizeof e);
  e.type = PROTO_DATACALL_SERVICE;
  e.hSocket = INVALID_HOBJ;
  e.event = event;
  e.param = opMode;
  __ProtoNotifyModemEvent(&e);
}

void __ProtoStartStatInfo() {
  std::memset(pProtoMgr->statInfo, 0, sizeof pProtoMgr->statInfo);
  HObj h = RegLoad(PROTO_STAT_FILE_NAME, REG_LOAD_WRITE);
  pProtoMgr->hRegStatInfo = h;
  if (h == INVALID_HOBJ) return;
  if (RegGetVersion(PROTO_STAT_FILE_NAME) == PROTO_REG_STAT_VERSION) {
    Read(0);
    Read(1);
    return;
  }
  RegSetInt(h, SEC_VERSION, SEC_VERSION, PROTO_REG_STAT_VERSION);
  RegFlush(h);
}

void __ProtoEndStatInfo() {
  if (pProtoMgr->hRegStatInfo == INVALID_HOBJ) return;
  RefreshPacket();
  Save(0);
  RegUnload(pProtoMgr->hRegStatInfo);
  pProtoMgr->hRegStatInfo = INVALID_HOBJ;
}

void __ProtoStartBookkeeping(int i) {
  ProtoContextInfo& c = pProtoMgr->contextInfo[i];
  if (c.netInfo.opMode != OP_MODE_PS && c.netInfo.opMode != OP_MODE_CS) {
    SysDebugPrintf(PROTO_DEBUG_INFO, "__ProtoStartBookkeeping: mode(%d)\n", c.netInfo.opMode);
    return;
  }
  c.lastStartTime = (UINT32)TmGetLocalTime();
  c.lastSentDataSize = c.lastRcvdDataSize = 0;
  if (pProtoMgr->networkStartTime == 0) pProtoMgr->networkStartTime = c.lastStartTime;
  if (pProtoMgr->nUseCsd + pProtoMgr->nUsePsd == 1) __ProtoSendDataCallService(2, c.netInfo.opMode);
}

void __ProtoUpdateStatInfo(int i, ProtoOpMode opMode, BOOL bClean) {
  int m = ModeIndex(opMode);
  if (m < 0 || i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) return;
  ProtoContextInfo& c = pProtoMgr->contextInfo[i];
  ProtoStatInfo& s = pProtoMgr->statInfo[m];
  s.lastCallDuration = c.lastStopTime >= c.lastStartTime ? c.lastStopTime - c.lastStartTime : 0;
  // Bytes the totals hold already: a packet call that was being counted
  // continuously (ProtoGetStatInfo) added its counters up to the last
  // sizes, so only what came since is added here.
  UINT32 countedSent = 0, countedRcvd = 0;
  if (m == 0) {
    if (s.bContinuous) {
      countedSent = s.lastSentDataSize;
      countedRcvd = s.lastRcvdDataSize;
    }
    s.lastSentDataSize = OemProtoGetStatInfo(c.contextID, PROTO_STAT_SENT_SIZE);
    s.lastRcvdDataSize = OemProtoGetStatInfo(c.contextID, PROTO_STAT_RCVD_SIZE);
    if (countedSent > s.lastSentDataSize || countedRcvd > s.lastRcvdDataSize)
      countedSent = countedRcvd = 0;  // the counters restarted: a call of their own
  } else {
    s.lastSentDataSize = c.lastSentDataSize;
    s.lastRcvdDataSize = c.lastRcvdDataSize;
  }
  if (bClean) {
    bool stopSet = pProtoMgr->networkStopTime != 0;
    if (stopSet)
      s.totalCallDuration +=
          m == 0 ? pProtoMgr->networkStopTime - pProtoMgr->networkStartTime : s.lastCallDuration;
    s.totalSentDataSize += s.lastSentDataSize - countedSent;
    s.totalRcvdDataSize += s.lastRcvdDataSize - countedRcvd;
    Save(m);
    if (stopSet) pProtoMgr->networkStartTime = pProtoMgr->networkStopTime = 0;
  }
  if (m == 0) s.bContinuous = FALSE;
}

void __ProtoStopBookkeeping(int i) {
  ProtoContextInfo& c = pProtoMgr->contextInfo[i];
  c.lastStopTime = (UINT32)TmGetLocalTime();
  if (c.netInfo.opMode == OP_MODE_CS) {
    __ProtoSendDataCallService(0, OP_MODE_CS);
    return;
  }
  if (c.netInfo.opMode != OP_MODE_PS) return;
  for (int k = 0; k < PROTO_CONTEXT_COUNT_MAX; ++k) {
    const ProtoContextInfo& o = pProtoMgr->contextInfo[k];
    if (k == i || !Active(o)) continue;
    if (k == PROTO_WLAN_CONTEXT_INDEX && o.netInfo.opMode == OP_MODE_WLAN) continue;
    if (o.hProtoAccount != c.hProtoAccount) __ProtoUpdateStatInfo(i, OP_MODE_PS, TRUE);
    return;
  }
  pProtoMgr->networkStopTime = c.lastStopTime;
  __ProtoSendDataCallService(0, OP_MODE_PS);
}

void __ProtoSetDefaultLinkRates(int i) {
  ProtoContextInfo& c = pProtoMgr->contextInfo[i];
  ProtoServiceType t = PROTO_NETWORK_2_5G;
  if (c.netInfo.opMode == OP_MODE_CS) {
    t = PROTO_NETWORK_2G;
  } else {
    int svc = PhsGetStatus(PS_SVCTYPE);
    if (svc == 7 || svc == 8) t = PROTO_NETWORK_3G;
  }
  INT32 rate = t == PROTO_NETWORK_2G     ? PROTO_DEFALT_UP_DOWN_RATE_2G
               : t == PROTO_NETWORK_2_5G ? PROTO_DEFALT_UP_DOWN_RATE_2_5G
                                         : PROTO_DEFALT_UP_DOWN_RATE_3G;
  c.netStatusInfo.serviceType = t;
  c.netStatusInfo.oldUplinkRate = c.netStatusInfo.oldDownlinkRate = rate;
  c.netStatusInfo.newUplinkRate = c.netStatusInfo.newDownlinkRate = rate;
}

BOOL ProtoGetStatInfo(ProtoOpMode opMode, ProtoStatInfo* pStatInfo) {
  if (pStatInfo == NULL) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  int m = ModeIndex(opMode);
  if (m < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_OP_MODE);
    return FALSE;
  }
  if (m == 0) {
    RefreshPacket();
    *pStatInfo = pProtoMgr->statInfo[0];
    return TRUE;
  }
  // A running circuit call shows in the answer with its bytes so far, but
  // the totals kept take it once, when it ends: adding it to them at every
  // query would count it again with each look at the counters.
  ProtoStatInfo view = pProtoMgr->statInfo[1];
  for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT; ++i) {
    const ProtoContextInfo& c = pProtoMgr->contextInfo[i];
    if (!Active(c) || c.netInfo.opMode != OP_MODE_CS) continue;
    view.lastSentDataSize = c.lastSentDataSize;
    view.lastRcvdDataSize = c.lastRcvdDataSize;
    view.totalSentDataSize += c.lastSentDataSize;
    view.totalRcvdDataSize += c.lastRcvdDataSize;
  }
  *pStatInfo = view;
  return TRUE;
}

BOOL ProtoResetStatInfo(ProtoOpMode opMode, ProtoStatType statType) {
  int m = ModeIndex(opMode);
  if (m < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_OP_MODE);
    return FALSE;
  }
  if (statType >= 10) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  bool keys[6] = {};
  switch (statType) {
    case PROTO_STAT_ALL:
      for (bool& k : keys) k = true;
      break;
    case PROTO_STAT_CALL_DURATION:
    case PROTO_STAT_SENT_SIZE:
    case PROTO_STAT_RCVD_SIZE:
      keys[statType - 1] = keys[statType + 2] = true;
      break;
    default:
      keys[statType - 4] = true;
      break;
  }
  for (int k = 0; k < 6; ++k) {
    if (!keys[k]) continue;
    RegSetInt(pProtoMgr->hRegStatInfo, Section(m), kKeys[k], 0);
    *Field(pProtoMgr->statInfo[m], k) = 0;
  }
  RegFlush(pProtoMgr->hRegStatInfo);
  if (m == 0 && (keys[1] || keys[2] || keys[4] || keys[5]))
    for (int i = 0; i < PROTO_MODEM_CONTEXT_COUNT; ++i)
      OemProtoResetStatInfo(pProtoMgr->contextInfo[i].contextID, statType);
  return TRUE;
}

BOOL ProtoGetDataCallInfo(ProtoDataCallInfo* pCallInfo) {
  if (pCallInfo == NULL) return FALSE;
  pCallInfo->nUsePsd = (INT32)pProtoMgr->nUsePsd;
  pCallInfo->nUseCsd = (INT32)pProtoMgr->nUseCsd;
  return TRUE;
}

BOOL ProtoGetNetStatusInfo(HProtocol hProtocol, ProtoNetworkStatusInfo* pNetStatusInfo) {
  int i = __ProtoIsValidHandle(hProtocol) ? pProtoMgr->clientInfo[hProtocol].contextInfoIndex : -1;
  if (pNetStatusInfo == NULL || i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) return FALSE;
  *pNetStatusInfo = pProtoMgr->contextInfo[i].netStatusInfo;
  return TRUE;
}

BOOL ProtoSetInactiveTime(HProtoAccount hProtoAccount, ProtoInactiveType type, UINT32* pTimeout) {
  if (hProtoAccount == PROTO_ACCOUNT_HANDLE_INVALID ||
      (type != PROTO_INACTIVE_DATA && type != PROTO_INACTIVE_SOCEKT)) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_PARAM);
    return FALSE;
  }
  int i = __ProtoGetContextIndexByAccount(hProtoAccount);
  if (i < 0) {
    __ProtoSetLastError(PROTO_ERROR_INVALID_CONTEXT);
    return FALSE;
  }
  ProtoContextInfo& c = pProtoMgr->contextInfo[i];
  bool data = type == PROTO_INACTIVE_DATA;
  BOOL& accFlag = data ? c.netInfo.bInactiveData : c.netInfo.bInactiveSocket;
  UINT32& accTime = data ? c.netInfo.inactiveDataTime : c.netInfo.inactiveSocketTime;
  BOOL& ctxFlag = data ? c.bInactiveData : c.bInactiveSocket;
  UINT32& left = data ? c.inactiveDataLastTime : c.inactiveSocketLastTime;
  if (pTimeout == NULL) {
    accFlag = ctxFlag = FALSE;
    accTime = left = 0;
    return TRUE;
  }
  accFlag = TRUE;
  accTime = *pTimeout;
  if (ctxFlag) left = accTime;
  return TRUE;
}

void __ProtoSetInactiveSocketTimeStatusByHProtocol(HProtocol hProtocol, BOOL bEnabled) {
  int i = __ProtoIsValidHandle(hProtocol) ? pProtoMgr->clientInfo[hProtocol].contextInfoIndex : -1;
  if (i < 0 || i >= PROTO_CONTEXT_COUNT_MAX) return;
  ProtoContextInfo& c = pProtoMgr->contextInfo[i];
  c.bInactiveSocket = bEnabled && c.netInfo.bInactiveSocket;
  if (c.bInactiveSocket) c.inactiveSocketLastTime = c.netInfo.inactiveSocketTime;
}

BOOL __ProtoGetUserConfig(int contextInfoIndex, ProtoUserConfig userConfig, void* pOptVal,
                          int* pOptLen) {
  if (contextInfoIndex < 0 || contextInfoIndex >= PROTO_CONTEXT_COUNT_MAX || pOptVal == NULL ||
      pOptLen == NULL)
    return FALSE;
  ProtoContextInfo& c = pProtoMgr->contextInfo[contextInfoIndex];
  if (c.contextState != PROTO_CONTEXT_STATE_USED) return FALSE;
  const Address* addr = NULL;
  const char* text = NULL;
  switch (userConfig) {
    case PROTO_CONFIG_LOCALIP:
      addr = &c.netInfo.localAddr;
      break;
    case PROTO_CONFIG_DNSSVR1:
      addr = &c.netInfo.dnsAddr[0];
      break;
    case PROTO_CONFIG_DNSSVR2:
      addr = &c.netInfo.dnsAddr[1];
      break;
    case PROTO_CONFIG_USERID:
      text = c.netInfo.authInfo.szId;
      break;
    case PROTO_CONFIG_PASSWORD:
      text = c.netInfo.authInfo.szPasswd;
      break;
    case PROTO_CONFIG_AUTH:
      if (*pOptLen < 1) return FALSE;
      *static_cast<BYTE*>(pOptVal) = c.netInfo.authInfo.type;
      *pOptLen = 1;
      return TRUE;
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
  if (addr != NULL) {
    if (*pOptLen < (int)sizeof(Address)) return FALSE;
    std::memcpy(pOptVal, addr, sizeof(Address));
    *pOptLen = sizeof(Address);
    return TRUE;
  }
  int len = (int)strnlen(text, PROTO_AUTH_TEXT_SIZE - 1);
  if (*pOptLen < len + 1) return FALSE;
  std::memcpy(pOptVal, text, (size_t)len + 1);
  *pOptLen = len;
  return TRUE;
}

BOOL __ProtoSetUserConfig(int contextInfoIndex, ProtoUserConfig userConfig, const void* pOptVal,
                          int optLen) {
  if (contextInfoIndex < 0 || contextInfoIndex >= PROTO_MODEM_CONTEXT_COUNT || pOptVal == NULL)
    return FALSE;
  ProtoNetInfo& n = pProtoMgr->contextInfo[contextInfoIndex].netInfo;
  Address* addr = NULL;
  char* text = NULL;
  switch (userConfig) {
    case PROTO_CONFIG_LOCALIP:
      addr = &n.localAddr;
      break;
    case PROTO_CONFIG_DNSSVR1:
      addr = &n.dnsAddr[0];
      break;
    case PROTO_CONFIG_DNSSVR2:
      addr = &n.dnsAddr[1];
      break;
    case PROTO_CONFIG_USERID:
      text = n.authInfo.szId;
      break;
    case PROTO_CONFIG_PASSWORD:
      text = n.authInfo.szPasswd;
      break;
    case PROTO_CONFIG_AUTH:
      if (optLen < 1) return FALSE;
      n.authInfo.type = (ProtoNapAuthType) * static_cast<const BYTE*>(pOptVal);
      return TRUE;
    default:
      NEVER_GET_HERE();
      return FALSE;
  }
  if (addr != NULL) {
    if (optLen < (int)sizeof(Address)) return FALSE;
    std::memcpy(addr, pOptVal, sizeof(Address));
    return TRUE;
  }
  if (optLen < (int)strnlen(text, PROTO_AUTH_TEXT_SIZE)) return FALSE;
  size_t len = strnlen(static_cast<const char*>(pOptVal), (size_t)optLen);
  if (len > PROTO_AUTH_TEXT_SIZE - 1) len = PROTO_AUTH_TEXT_SIZE - 1;
  std::memcpy(text, pOptVal, len);
  text[len] = '\0';
  return TRUE;
}

namespace {

ProtoContextInfo* ByID(INT32 contextID) {
  for (ProtoContextInfo& c : pProtoMgr->contextInfo)
    if (contextID != PROTO_INVALID_CONTEXT_ID && c.contextID == contextID) return &c;
  return NULL;
}

void ReloadDataCountdown(ProtoContextInfo& c) {
  if (c.bInactiveData && c.netInfo.bInactiveData)
    c.inactiveDataLastTime = c.netInfo.inactiveDataTime;
}

}  // namespace

BOOL __ProtoSendData(ProtoOpMode opMode, ProtoType protoType, INT32 contextID, const void*,
                     UINT32 dataLen) {
  ProtoContextInfo* c = ByID(contextID);
  if (c == NULL) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoSendData: unknown context(%d)\n", contextID);
    return FALSE;
  }
  if (opMode != OP_MODE_PS && opMode != OP_MODE_CS) return FALSE;
  ProtoState s = c->protoState;
  bool counts =
      protoType == PROTO_TYPE_IP ? s == PROTO_STATE_STARTED || s == PROTO_STATE_STOPPING
      : protoType == PROTO_TYPE_PPP
          ? s == PROTO_STATE_STARTING || s == PROTO_STATE_STARTED || s == PROTO_STATE_STOPPING
          : false;
  if (!counts) return FALSE;
  c->lastSentDataSize += dataLen;
  ReloadDataCountdown(*c);
  return TRUE;
}

BOOL __ProtoReceiveDataInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID, const void*,
                           UINT32 dataLen) {
  ProtoContextInfo* c = ByID(contextID);
  if (c == NULL) {
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoReceiveDataInd: unknown context(%d)\n", contextID);
    return FALSE;
  }
  if (opMode == OP_MODE_CS && protoType != PROTO_TYPE_IP && protoType != PROTO_TYPE_PPP &&
      protoType != PROTO_TYPE_USER) {
    NEVER_GET_HERE();
    return FALSE;
  }
  if (opMode != OP_MODE_PS && opMode != OP_MODE_CS) {
    NEVER_GET_HERE();
    return FALSE;
  }
  c->lastRcvdDataSize += dataLen;
  ReloadDataCountdown(*c);
  return TRUE;
}

BOOL __ProtoReceiveModemServiceInd(ProtoModemServiceInfo* pServiceInfo) {
  if (pServiceInfo == NULL) return FALSE;
  static const INT32 kEvents[7] = {-1,
                                   PROTO_MODEMSERVICE_PULLEDOUT,
                                   PROTO_MODEMSERVICE_PLUGGEDIN,
                                   PROTO_MODEMSERVICE_CONNECTING,
                                   PROTO_MODEMSERVICE_DISCONNECTING,
                                   PROTO_MODEMSERVICE_CONNECTED,
                                   PROTO_MODEMSERVICE_DISCONNECTED};
  INT32 state = pServiceInfo->serviceState;
  if (state < PSV_PCB_PULLEDOUT || state > PSV_PCB_DISCONNECTED) return FALSE;
  PhsSetStatus(PS_PCBROWSING, state);
  // The USB service carries the PC-browsing packets while a PC connects
  // and until it has disconnected; a refusal is only logged.
  if (state == PSV_PCB_CONNECTING && !UsbSvcOpen(USB_PACKET_PCBROWSING))
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoReceiveModemServiceInd: USB PC browsing not opened\n");
  if (state == PSV_PCB_DISCONNECTED && !UsbSvcClose(USB_PACKET_PCBROWSING))
    SysDebugPrintf(PROTO_DEBUG_ERR, "__ProtoReceiveModemServiceInd: USB PC browsing not closed\n");
  ProtoEvent e;
  std::memset(&e, 0, sizeof e);
  e.type = PROTO_MODEM_SERVICE;
  e.hSocket = INVALID_HOBJ;
  e.event = kEvents[state];
  e.param = (UINT32)(pServiceInfo->devType * 65536 + pServiceInfo->opMode);
  __ProtoNotifyModemEvent(&e);
  return TRUE;
}
