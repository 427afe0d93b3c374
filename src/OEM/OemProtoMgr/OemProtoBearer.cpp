// Bearer start and stop of the protocol-manager port: the protocol
// manager's start records become baseband data accounts and data
// connections; results go back through the reports the manager registered.
#include <cstring>

#include "OemProtoMgr.h"
#include "simmodem/DataConnApi.h"

namespace {

const OemProtoMgrReports* gpReports = NULL;
// Account of the latest start request, reported with start results.
HProtoAccount ghStartRequestedProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
constexpr UInt8 OEMPROTO_DC_CLIENT = 0;  // client id of the OEM message task
constexpr IPV4Addr OEMPROTO_NO_STATIC_IP = 0x11111111;

UInt32 ToNet(IPV4Addr a) {
  return ((a & 0xFF) << 24) | ((a & 0xFF00) << 8) | ((a >> 8) & 0xFF00) | (a >> 24);
}

void QosFromTrafficClass(UINT32 trafficClass, PCHQosProfile_t* q) {
  std::memset(q, 0, sizeof *q);
  q->max_sdu_size = 150;
  struct Row {
    const char* name;
    UInt8 prec, delay, rel, tc, sduErr, prio;
  };
  static const Row kRows[] = {
      {"CONVERSATION", 1, 1, 4, 1, 3, 1},
      {"STREAMING", 1, 1, 4, 2, 3, 1},
      {"INTERACTIVE", 2, 3, 3, 3, 5, 2},
      {"BACKGROUND", 2, 4, 3, 4, 5, 2},
  };
  if (trafficClass < 1 || trafficClass > 4) {
    SysDebugPrintf(OEMPROTO_DEBUG, "__OemGetQosFromTrafficClass: Traffic Class is SUBSCRIBED\n");
    return;
  }
  const Row& r = kRows[trafficClass - 1];
  SysDebugPrintf(OEMPROTO_DEBUG, "__OemGetQosFromTrafficClass: Traffic Class is %s\n", r.name);
  q->precedence = r.prec;
  q->delay = r.delay;
  q->reliability = r.rel;
  q->mean = 31;
  q->traffic_class = r.tc;
  q->delivery_order = 1;
  q->error_sdu_delivery = 3;
  q->residual_ber = 6;
  q->sdu_error_ratio = r.sduErr;
  q->traffic_priority = r.prio;
}

DATA_AuthenType_t AuthType(ProtoNapAuthType t) {
  if (t == PROTO_NAPAUTH_PAP) return DATA_PPP_PAP;
  if (t == PROTO_NAPAUTH_CHAP) return DATA_PPP_CHAP;
  return DATA_PPP_PASS_THROUGH;
}

void CopyText(char* dst, size_t size, const char* src) {
  std::strncpy(dst, src, size - 1);
  dst[size - 1] = '\0';
}

// Fills the packet-data account from the start record (and writes back
// the addresses used into it).
void FillGprsAccount(UInt8 id, ProtoStartNetworkInfo* pInfo, GPRSContext_t* a) {
  QosFromTrafficClass(pInfo->qosInfo.qosInfoUnion.psQosInfo.trafficClass, &a->qos);
  CopyText(a->username, sizeof a->username, pInfo->authInfo.szId);
  CopyText(a->password, sizeof a->password, pInfo->authInfo.szPasswd);
  CopyText(a->pdpType, sizeof a->pdpType, "IP");
  CopyText(a->apn, sizeof a->apn, reinterpret_cast<const char*>(pInfo->napAddr.apn));
  if (pInfo->bStaticIpAddr == 1 && pInfo->bValidLocalAddr == 1) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Static IP\n");
  } else {
    if (pInfo->bStaticIpAddr == 1)
      SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Error Static IP\n");
    pInfo->localAddr = OEMPROTO_NO_STATIC_IP;
  }
  a->staticIPAddr = pInfo->localAddr;  // as stored
  if (pInfo->bStaticDnsAddr == 1) {
    if (pInfo->bValidDnsAddr1 == 1) {
      a->priDnsAddr = ToNet(pInfo->dnsAddr1);
    } else {
      SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Error P DNS  IP\n");
      pInfo->dnsAddr1 = 0;
    }
    if (pInfo->bValidDnsAddr2 == 1) {
      a->sndDnsAddr = ToNet(pInfo->dnsAddr2);
    } else {
      SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Error 2 DNS  IP\n");
      pInfo->dnsAddr2 = 0;
    }
  }
  a->authenType = AuthType(pInfo->authInfo.type);
  a->primaryAcctId = id;
}

void ReportStartReq(ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoError err) {
  OemProtoStartReqNetworkInd(opMode, protoType, contextID, err);
}

}  // namespace

void OemProtoSetMgrReports(const OemProtoMgrReports* pReports) { gpReports = pReports; }

ProtoError __ConvertProtoErrorZAzu2NIMB(UINT16 cause) {
  switch (cause) {
    case 0:
    case 84:
      return PROTO_ERROR_NONE;
    case 74:
      return PROTO_ERROR_NO_RESOURCE;
    case 75:
      return PROTO_ERROR_INVALID_APN;
    case 76:
      return PROTO_ERROR_INVALID_PDP_DATA;
    case 77:
      return PROTO_ERROR_AUTHENTICATION_FAILED;
    case 78:
    case 79:
    case 87:
      return PROTO_ERROR_SESSION_DEACTIVATED;
    case 80:
    case 82:
      return PROTO_ERROR_SERVICE_NOT_IMPLEMENTED;
    case 81:
      return PROTO_ERROR_SERVICE_NOT_SUBSCRIBED;
    case 85:
      return PROTO_ERROR_INVALID_QOS;
    case 86:
      return PROTO_ERROR_NETWORK_FAILURE;
    default:
      return PROTO_ERROR_UNKNOWN;
  }
}

void OemProtoStartReqNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                                ProtoError protoError) {
  if (gpReports == NULL || gpReports->startReqNetworkInd == NULL) {
    SysDebugPrintf(OEMPROTO_DEBUG,
                   "OemProtoStartReqNetworkInd: Destination Event handler is invalid.\n");
    return;
  }
  HProtoAccount h =
      opMode == OP_MODE_WLAN ? PROTO_ACCOUNT_HANDLE_INVALID : ghStartRequestedProtoAccount;
  gpReports->startReqNetworkInd(opMode, protoType, h, contextID, protoError);
}

void OemProtoStopNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError) {
  if (gpReports == NULL || gpReports->stopNetworkCnf == NULL) {
    SysDebugPrintf(OEMPROTO_DEBUG,
                   "OemProtoStopNetworkCnf: Destination Event handler is invalid.\n");
    return;
  }
  gpReports->stopNetworkCnf(opMode, protoType, contextID, protoError);
}

BOOL OemProtoStartNetwork(ProtoOpMode opMode, ProtoType protoType, ProtoStartNetworkInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return TRUE;
  GPRSContext_t gprs;
  std::memset(&gprs, 0, sizeof gprs);
  ghStartRequestedProtoAccount = pInfo->hProtoAccount;
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: mode(%d) type(%d) account(%d)\n", opMode,
                 protoType, pInfo->hProtoAccount);
  if (opMode == OP_MODE_NONE) {
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_OP_MODE);
    return TRUE;
  }
  if (protoType == PROTO_TYPE_NONE || (opMode == OP_MODE_PS && protoType == PROTO_TYPE_PPP) ||
      (opMode == OP_MODE_CS && protoType == PROTO_TYPE_IP)) {
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_PROTO_TYPE);
    return TRUE;
  }
  UInt8 id = DATA_GetEmptyAcctSlot();
  if (id == 0) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Invalid Slot Index\n");
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_CONTEXT_ID);
    return TRUE;
  }
  Result_t r = RESULT_ERROR;
  if (opMode == OP_MODE_PS) {
    FillGprsAccount(id, pInfo, &gprs);
    r = DATA_CreateGPRSDataAcct(id, &gprs);
  }
  // Circuit data accounts are not offered by this baseband: the account is
  // not created and the start fails below.
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: account not created (%d)\n", r);
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_CONTEXT_ID);
    return TRUE;
  }
  r = DC_SetupDataConnection(OEMPROTO_DC_CLIENT, id, DC_MS_INITIATED);
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: DC_SetupDataConnection Error =%d\n", r);
    DATA_DeleteDataAcct(id);
    ProtoError err = __ConvertProtoErrorZAzu2NIMB(r);
    // A refused set-up is a failure even when the cause maps to "none".
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID,
                   err == PROTO_ERROR_NONE ? PROTO_ERROR_UNKNOWN : err);
    return TRUE;
  }
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: successful\n");
  ReportStartReq(opMode, protoType, id, PROTO_ERROR_NONE);
  return TRUE;
}

BOOL OemProtoStopNetwork(ProtoOpMode opMode, ProtoType protoType, INT32 contextID) {
  Result_t r = DC_ShutdownDataConnection(OEMPROTO_DC_CLIENT, (UInt8)(contextID & 0xFF));
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStopNetwork: Error =%d \n", r);
    OemProtoStopNetworkCnf(opMode, protoType, contextID, PROTO_ERROR_NONE);
    return FALSE;
  }
  return TRUE;
}
