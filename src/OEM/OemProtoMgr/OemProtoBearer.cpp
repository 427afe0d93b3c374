// Bearers of the protocol-manager port: the protocol manager's start
// records become baseband data accounts (packet, circuit or WLAN) and data
// connections; the baseband's data-connection reports, which reach the
// OEM message task, become the manager's start, stop, suspend and resume
// indications; reports about context 128 (a PC using the phone as its
// modem) update the PC-browsing status instead.
//
// Requests run in the protocol manager's task, the message handlers in the
// OEM message task and OemProtoDsNetworkInd in the baseband's task. The
// only port state is the account of the latest start request, one word.
#include <cstring>

#include "BootMgr.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "ModemNimbSim.h"
#include "NvMgr.h"
#include "OemProtoMgr.h"
#include "OemTapiCall.h"
#include "SocketDef.h"
#include "simmodem/DataConnApi.h"
#include "tcpip/TcpIpApi.h"
#include "wlandev/DevWlan.h"

namespace {

// The protocol manager's callback table. Only the pointer is kept, so the table must stay valid
// while it is set. The table and its single entries may be NULL, and callers test both before a
// call.
const OemProtoMgrReports* gpReports = NULL;
// Account of the latest start request, reported with start results.
HProtoAccount ghStartRequestedProtoAccount = PROTO_ACCOUNT_HANDLE_INVALID;
constexpr UInt8 OEMPROTO_DC_CLIENT = 0;  // client id of the OEM message task
constexpr IPV4Addr OEMPROTO_NO_STATIC_IP = 0x11111111;
constexpr INT32 OEMPROTO_PC_CONTEXT = 128;               // the phone as a PC's modem
constexpr IPV4Addr OEMPROTO_LOOPBACK_ADDR = 0xC0A80003;  // 192.168.0.3

// Turns a traffic class into a quality-of-service profile. Classes 1 to 4 pick a row of the table;
// other values leave the profile zero except for the SDU size. Class 3 picks row 2, INTERACTIVE,
// and gives precedence 2, delay 3, reliability 3, SDU error ratio 5 and priority 2.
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
  // This test also protects the table index below, which is the class minus one.
  if (trafficClass < 1 || trafficClass > 4) {
    SysDebugPrintf(OEMPROTO_DEBUG, "__OemGetQosFromTrafficClass: Traffic Class is SUBSCRIBED\n");
    return;
  }
  const Row& r = kRows[trafficClass - 1];
  SysDebugPrintf(OEMPROTO_DEBUG, "__OemGetQosFromTrafficClass: Traffic Class is %s\n", r.name);
  q->precedence = r.prec;
  q->delay = r.delay;
  q->reliability = r.rel;
  // This value, the delivery order, the erroneous-SDU delivery and the residual bit error rate are
  // the same for the four classes, so they are not in the table.
  q->mean = 31;
  q->traffic_class = r.tc;
  q->delivery_order = 1;
  q->error_sdu_delivery = 3;
  q->residual_ber = 6;
  q->sdu_error_ratio = r.sduErr;
  q->traffic_priority = r.prio;
}

// Types other than PAP and CHAP, including no authentication, become pass-through.
DATA_AuthenType_t AuthType(ProtoNapAuthType t) {
  if (t == PROTO_NAPAUTH_PAP) return DATA_PPP_PAP;
  if (t == PROTO_NAPAUTH_CHAP) return DATA_PPP_CHAP;
  return DATA_PPP_PASS_THROUGH;
}

// strncpy writes no terminator when the source fills the space, so the last byte is set by hand.
// With size 4 the text "12345" becomes "123". The size must be at least 1 and src must not be
// NULL.
void CopyText(char* dst, size_t size, const char* src) {
  std::strncpy(dst, src, size - 1);
  dst[size - 1] = '\0';
}

// The static address and name servers of a start record: what is missing
// is written back into the caller's record. Packet accounts take the name
// servers in network order and a missing address as 0x11111111; circuit
// accounts keep the values as stored and a missing address as 0.
void StaticAddresses(ProtoStartNetworkInfo* pInfo, bool packet, UInt32* pIp, UInt32* pDns1,
                     UInt32* pDns2) {
  // Both flags must equal 1 for the address to be used. A record that asks for a static address
  // but does not mark it valid is logged and then handled like one without an address.
  if (pInfo->bStaticIpAddr == 1 && pInfo->bValidLocalAddr == 1) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Static IP\n");
  } else {
    if (pInfo->bStaticIpAddr == 1)
      SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Error Static IP\n");
    pInfo->localAddr = packet ? OEMPROTO_NO_STATIC_IP : 0;
  }
  *pIp = pInfo->localAddr;  // as stored
  *pDns1 = *pDns2 = 0;
  // Without static name servers both results stay 0 and the name-server fields of the caller's
  // record are left as they are.
  if (pInfo->bStaticDnsAddr != 1) return;
  // Each name server is judged by its own valid flag, so a record may supply the second without
  // the first.
  if (pInfo->bValidDnsAddr1 == 1) {
    *pDns1 = packet ? SocketHtonl(pInfo->dnsAddr1) : pInfo->dnsAddr1;
  } else {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Error P DNS  IP\n");
    pInfo->dnsAddr1 = 0;
  }
  if (pInfo->bValidDnsAddr2 == 1) {
    *pDns2 = packet ? SocketHtonl(pInfo->dnsAddr2) : pInfo->dnsAddr2;
  } else {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Setting Error 2 DNS  IP\n");
    pInfo->dnsAddr2 = 0;
  }
}

// Fills a packet account from the start record. The account is its own primary: primaryAcctId gets
// the same slot number under which the account is created. The caller must pass a zeroed record,
// because only some fields are set here.
void FillGprsAccount(UInt8 id, ProtoStartNetworkInfo* pInfo, GPRSContext_t* a) {
  QosFromTrafficClass(pInfo->qosInfo.qosInfoUnion.psQosInfo.trafficClass, &a->qos);
  CopyText(a->username, sizeof a->username, pInfo->authInfo.szId);
  CopyText(a->password, sizeof a->password, pInfo->authInfo.szPasswd);
  CopyText(a->pdpType, sizeof a->pdpType, "IP");
  CopyText(a->apn, sizeof a->apn, reinterpret_cast<const char*>(pInfo->napAddr.apn));
  StaticAddresses(pInfo, true, &a->staticIPAddr, &a->priDnsAddr, &a->sndDnsAddr);
  a->authenType = AuthType(pInfo->authInfo.type);
  a->primaryAcctId = id;
}

// Fills a circuit account. Only the user, password, dial number, call type, authentication and
// addresses come from the start record; the line settings are fixed at 9600 baud, asynchronous and
// non-transparent.
void FillCsdAccount(ProtoStartNetworkInfo* pInfo, CSDContext_t* a) {
  CopyText(a->username, sizeof a->username, pInfo->authInfo.szId);
  CopyText(a->password, sizeof a->password, pInfo->authInfo.szPasswd);
  CopyText(a->dialNumber, sizeof a->dialNumber, pInfo->napDialNumber.szDialNumber);
  // Any call type other than 0 is taken as ISDN.
  if (pInfo->qosInfo.qosInfoUnion.csQosInfo.callType != 0) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: PROTO_CALLTYPE_ISDN\n");
    a->dialType = DATA_CSD_ISDN;
  } else {
    a->dialType = DATA_CSD_ANALOG;
  }
  a->baudRate = DATA_CSD_BAUD_9600;
  a->errCorrectionType = DATA_CSD_EC_V42;
  a->errorCorrection = 0;
  a->dataCompressionType = DATA_CSD_DC_V42BIS;
  a->dataCompression = 0;
  a->connElement = DATA_CSD_CE_NON_TRANSPARENT;
  a->authenType = AuthType(pInfo->authInfo.type);
  a->synctype = DATA_CSD_ASYNC;
  StaticAddresses(pInfo, false, &a->staticIPAddr, &a->priDnsAddr, &a->sndDnsAddr);
}

void ReportStartReq(ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoError err) {
  OemProtoStartReqNetworkInd(opMode, protoType, contextID, err);
}

// The loop-back start: accepted and confirmed on context 128 with the
// address 192.168.0.3 (carried in network order, as a modem report would),
// without a baseband account.
void StartLoopback(ProtoOpMode opMode, ProtoType protoType) {
  // The acceptance is reported first and the confirmation follows. Both reach the manager before
  // OemProtoStartNetwork returns, unlike a real start, whose confirmation comes with a later
  // baseband report.
  ReportStartReq(opMode, protoType, OEMPROTO_PC_CONTEXT, PROTO_ERROR_NONE);
  __OemProtoStartNetworkCnf(opMode, protoType, OEMPROTO_PC_CONTEXT,
                            SocketHtonl(OEMPROTO_LOOPBACK_ADDR));
}

// TRUE when "ProtoMgr" exists; else the forwarder's drop is logged.
bool ProtoMgrPresent(const char* szForwarder) {
  // A true result also proves that gpReports is not NULL, so the forwarders go on to test only
  // their own entry of the table.
  if (WmGetEventHandlerByName(EHN_PROTO) != INVALID_HOBJ && gpReports != NULL) return true;
  SysDebugPrintf(OEMPROTO_DEBUG, "%s: Destination Event handler is invalid.\n", szForwarder);
  return false;
}

// Reads two bytes at a byte offset, or gives 0 when the message is too short: offset 4 needs a
// dataLength of at least 6. Copying the bytes avoids an unaligned read.
UINT16 ReadU16(const InterTaskMsg_t* msg, int offset) {
  UINT16 v = 0;
  if (msg->dataBuf != NULL && msg->dataLength >= offset + 2)
    std::memcpy(&v, static_cast<const BYTE*>(msg->dataBuf) + offset, sizeof v);
  return v;
}

// Copies the report out of the message, so the handler works on an aligned record of its own. A
// longer message is accepted and the extra bytes are ignored; a shorter one is refused.
bool ReadReport(const InterTaskMsg_t* msg, DC_ReportCallStatus_t* r) {
  if (msg == NULL || msg->dataBuf == NULL || msg->dataLength < sizeof *r) return false;
  std::memcpy(r, msg->dataBuf, sizeof *r);
  return true;
}

// Wraps a state of context 128 as a modem-service report. The device is always given as USB, so
// OemProtoReceiveModemServiceInd applies its cable check to it.
void PcConnection(UINT8 serviceState) {
  ProtoModemServiceInfo s;
  std::memset(&s, 0, sizeof s);
  s.devType = PS_DEV_USB;
  s.opMode = OP_MODE_PS;
  s.serviceState = serviceState;
  OemProtoReceiveModemServiceInd(&s);
}

struct CauseName {
  UINT16 cause;
  const char* name;
};
// Names for the trace only; __ConvertProtoErrorZAzu2NIMB decides what a cause means to the
// manager. A number without a row, such as 90, is printed as a plain number.
constexpr CauseName kCauseNames[] = {
    {0, "RESULT_OK"},
    {1, "RESULT_ERROR"},
    {73, "PDP_LLC_OR_SNDCP_FAILURE"},
    {74, "PDP_INSUFFICIENT_RESOURCES"},
    {75, "PDP_MISSING_OR_UNKNOWN_APN"},
    {76, "PDP_UNKNOWN_PDP_ADDRESS"},
    {77, "PDP_USER_AUTH_FAILED"},
    {78, "PDP_ACTIVATION_REJECTED_BY_GGSN"},
    {79, "PDP_ACTIVATION_REJECTED_UNSPECIFIED"},
    {80, "PDP_SERVICE_OPT_NOT_SUPPORTED"},
    {81, "PDP_REQ_SERVICE_NOT_SUBSCRIBED"},
    {82, "PDP_SERVICE_TEMP_OUT_OF_ORDER"},
    {83, "PDP_NSAPI_ALREADY_USED"},
    {84, "PDP_REGULAR_DEACTIVATION"},
    {85, "PDP_QOS_NOT_ACCEPTED"},
    {86, "PDP_NETWORK_FAILURE"},
    {87, "PDP_REACTIVATION_REQUIRED"},
    {95, "PDP_SEMANTICALLY_INCORRECT_MESSAGE"},
    {96, "PDP_INVALID_MANDATORY_INFO"},
    {97, "PDP_MSG_TYPE_NONEXISTENT"},
    {98, "PDP_MSG_TYPE_NOT_COMPATIBLE"},
    {99, "PDP_IE_NONEXISTENT"},
    {100, "PDP_CONDITIONAL_IE_ERROR"},
    {101, "PDP_MSG_NOT_COMPATIBLE"},
    {102, "PDP_RECOVERY_ON_TIMER_EXPIRY"},
    {103, "PDP_PROTOCOL_ERROR_UNSPECIFIED"},
};

}  // namespace

void OemProtoSetMgrReports(const OemProtoMgrReports* pReports) { gpReports = pReports; }
const OemProtoMgrReports* _OemProtoMgrReports() { return gpReports; }

void* OemProtoImeiWapSetupReadReq(int ignored, int index) {
  if (gpReports == NULL || gpReports->wapSetupReadReq == NULL) return NULL;
  return gpReports->wapSetupReadReq(ignored, index);
}

void OemProtoImeiWapSetupModifyReq(const ULONG* pMessage) {
  if (pMessage == NULL || gpReports == NULL || gpReports->wapSetupModifyReq == NULL) return;
  // The message is read as an array of words: word 1 is the index and word 3 holds a pointer, so
  // the caller must supply at least four words.
  gpReports->wapSetupModifyReq((int)pMessage[1], reinterpret_cast<const void*>(pMessage[3]));
}

// Without a manager the handle has no context, and the invalid id says so.
INT32 _OemProtoGetContextIDByHandle(HProtocol hProtocol) {
  if (gpReports == NULL || gpReports->getContextIDByHandle == NULL) return PROTO_INVALID_CONTEXT_ID;
  return gpReports->getContextIDByHandle(hProtocol);
}

// Without a manager, or without this entry, a network counts as not suspended.
// _OemProtoIsNetworkConnected answers FALSE in the same way.
BOOL _OemProtoIsNetworkSuspended(HProtocol hProtocol) {
  return gpReports != NULL && gpReports->isNetworkSuspended != NULL &&
         gpReports->isNetworkSuspended(hProtocol);
}

BOOL _OemProtoIsNetworkConnected(HProtocol hProtocol) {
  return gpReports != NULL && gpReports->isNetworkConnected != NULL &&
         gpReports->isNetworkConnected(hProtocol);
}

// Maps a baseband cause to the manager's error. Cause 84, a regular deactivation, counts as
// success just like 0; cause 75 becomes the invalid-APN error. Causes without a case, such as 1,
// 73 or 83, become PROTO_ERROR_UNKNOWN. OemProtoStartNetwork also passes set-up results through
// here.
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

void OemProtoDebugCause(UINT16 cause) {
  for (const CauseName& c : kCauseNames) {
    if (c.cause != cause) continue;
    SysDebugPrintf(OEMPROTO_DEBUG, "::%s:: \n", c.name);
    return;
  }
  SysDebugPrintf(OEMPROTO_DEBUG, "::other cause =%d :: \n", cause);
}

// ---- Forwarders to the protocol manager ------------------------------------------------------

void OemProtoStartReqNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                                ProtoError protoError) {
  if (!ProtoMgrPresent("OemProtoStartReqNetworkInd") || gpReports->startReqNetworkInd == NULL)
    return;
  // WLAN reports carry no account handle. For the other modes the handle is that of the latest
  // start request, so OemProtoStartNetwork must store it before it reports anything.
  HProtoAccount h =
      opMode == OP_MODE_WLAN ? PROTO_ACCOUNT_HANDLE_INVALID : ghStartRequestedProtoAccount;
  gpReports->startReqNetworkInd(opMode, protoType, h, contextID, protoError);
}

void OemProtoStartNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                             ProtoError protoError, ProtoStartNetworkInfo* pInfo) {
  if (!ProtoMgrPresent("OemProtoStartNetworkCnf") || gpReports->startNetworkCnf == NULL) return;
  // pInfo is passed on as a pointer. __OemProtoStartNetworkCnf hands in a record on its own stack,
  // so the receiver must copy what it wants to keep before it returns.
  gpReports->startNetworkCnf(opMode, protoType, contextID, protoError, pInfo);
}

void OemProtoStopNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError) {
  if (!ProtoMgrPresent("OemProtoStopNetworkCnf") || gpReports->stopNetworkCnf == NULL) return;
  gpReports->stopNetworkCnf(opMode, protoType, contextID, protoError);
}

void OemProtoStopNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError) {
  if (!ProtoMgrPresent("OemProtoStopNetworkInd") || gpReports->stopNetworkInd == NULL) return;
  gpReports->stopNetworkInd(opMode, protoType, contextID, protoError);
}

void OemProtoSuspendNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                               ProtoSuspendReason suspendReason) {
  if (!ProtoMgrPresent("OemProtoSuspendNetworkInd") || gpReports->suspendNetworkInd == NULL) return;
  gpReports->suspendNetworkInd(opMode, protoType, contextID, suspendReason);
}

void OemProtoResumeNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                              ProtoSuspendReason suspendReason) {
  if (!ProtoMgrPresent("OemProtoResumeNetworkInd") || gpReports->resumeNetworkInd == NULL) return;
  gpReports->resumeNetworkInd(opMode, protoType, contextID, suspendReason);
}

void OemProtoDsNetworkInd(int acctId, int status, int rejectCode) {
  // During power-off the report is dropped before the manager is touched. This forwarder does not
  // look for the "ProtoMgr" handler as the ones above do.
  if (_BmIsPowerOffState()) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoDsNetworkInd: Skip EventHandler during power off\n");
    return;
  }
  if (gpReports != NULL && gpReports->dsNetworkInd != NULL)
    gpReports->dsNetworkInd(acctId, status, rejectCode);
}

// Closes the sockets of the account and returns the result of that. The status and reject code are
// only logged.
int OemProtoDsNetworkCnf(int acctId, int status, int rejectCode) {
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoDsNetworkCnf: account(%d) status(%d) reject(%d)\n",
                 acctId, status, rejectCode);
  return soclosebyacctId(static_cast<UInt8>(acctId));
}

UINT32 OemProtoGetStatInfo(INT32 contextID, ProtoStatType statType) {
  // The account id is the low byte of the context id, so context 128 reads the counters of account
  // 128. A statistic other than the sent or received size gives 0.
  UInt8 id = static_cast<UInt8>(contextID & 0xFF);
  if (statType == PROTO_STAT_SENT_SIZE) return DATA_GetDataSentSize(id);
  if (statType == PROTO_STAT_RCVD_SIZE) return DATA_GetDataRcvSize(id);
  return 0;
}

// ---- Requests --------------------------------------------------------------------------------

BOOL OemProtoStartNetwork(ProtoOpMode opMode, ProtoType protoType, ProtoStartNetworkInfo* pInfo) {
  // Each path of this function returns TRUE; the caller learns the outcome from the start report,
  // not from the result. A NULL record is the one case that returns without a report.
  if (!REQUIRE(pInfo != NULL)) return TRUE;
  GPRSContext_t gprs;
  CSDContext_t csd;
  std::memset(&gprs, 0, sizeof gprs);
  std::memset(&csd, 0, sizeof csd);
  // Stored before the first check, because even a refusal is reported with this handle.
  ghStartRequestedProtoAccount = pInfo->hProtoAccount;
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: mode(%d) type(%d) account(%d)\n", opMode,
                 protoType, pInfo->hProtoAccount);
  // Test mode comes before the fixed-dialling, mode and slot checks, so none of them can refuse a
  // start there.
  if (NvGetInt(NV_SI_TEST_MODE) > 0) {
    // The test mode runs without network, and its stop confirms context
    // 128 without the modem: every start is the loop-back context.
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: loopback startup (test mode)\n");
    StartLoopback(opMode, protoType);
    return TRUE;
  }
  if (!_BlOrvelFDNCheckForPSCalls()) {
    SysDebugPrintf(OEMPROTO_DEBUG, "Fixed dialling Enabled: FDN Check failed\n");
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_FDN_NOT_ALLOWED);
    return TRUE;
  }
  if (opMode == OP_MODE_NONE) {
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_OP_MODE);
    return TRUE;
  }
  // Packet mode does not go with PPP, nor circuit mode with IP. PROTO_TYPE_USER passes in both
  // modes.
  if (protoType == PROTO_TYPE_NONE || (opMode == OP_MODE_PS && protoType == PROTO_TYPE_PPP) ||
      (opMode == OP_MODE_CS && protoType == PROTO_TYPE_IP)) {
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_PROTO_TYPE);
    return TRUE;
  }
  UInt8 id = DATA_GetEmptyAcctSlot();
  // Slot 0 means that no account is free; usable ids start at 1.
  if (id == 0) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: Invalid Slot Index\n");
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_CONTEXT_ID);
    return TRUE;
  }
  // A packet start of the user type ends here on the loop-back context. The slot found above is
  // not used for it.
  if (opMode == OP_MODE_PS && protoType == PROTO_TYPE_USER) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: loopback ppp startup\n");
    StartLoopback(opMode, protoType);
    return TRUE;
  }
  // The error preset covers modes other than packet and circuit: they fill no account and are
  // reported below as a failed creation.
  Result_t r = RESULT_ERROR;
  if (opMode == OP_MODE_PS) {
    FillGprsAccount(id, pInfo, &gprs);
    r = DATA_CreateGPRSDataAcct(id, &gprs);
  } else if (opMode == OP_MODE_CS) {
    FillCsdAccount(pInfo, &csd);
    r = DATA_CreateCSDDataAcct(id, &csd);
  }
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: account not created (%d)\n", r);
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID, PROTO_ERROR_INVALID_CONTEXT_ID);
    return TRUE;
  }
  // The account must exist before the set-up, which refers to it only by id. Success means that
  // the request was taken; the connection itself is reported later through OemDCReportCallStatus.
  r = DC_SetupDataConnection(OEMPROTO_DC_CLIENT, id, DC_MS_INITIATED);
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: DC_SetupDataConnection Error =%d\n", r);
    // A refused set-up gives its account back at once, since no disconnect report will come to
    // delete it through Disconnected.
    DATA_DeleteDataAcct(id);
    ProtoError err = __ConvertProtoErrorZAzu2NIMB(r);
    // A refused set-up is a failure even when the cause maps to "none".
    ReportStartReq(opMode, protoType, PROTO_INVALID_CONTEXT_ID,
                   err == PROTO_ERROR_NONE ? PROTO_ERROR_UNKNOWN : err);
    return TRUE;
  }
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartNetwork: successful\n");
  // The account id becomes the manager's context id. Later baseband reports carry the same number
  // in acctId, which is how they find their network again.
  ReportStartReq(opMode, protoType, id, PROTO_ERROR_NONE);
  return TRUE;
}

// Asks the baseband to end a connection. When the request is accepted nothing is confirmed here:
// the confirmation follows from Disconnected once the baseband reports the end.
BOOL OemProtoStopNetwork(ProtoOpMode opMode, ProtoType protoType, INT32 contextID) {
  if (opMode == OP_MODE_WLAN && gpReports != NULL && gpReports->changeDhcpState != NULL)
    gpReports->changeDhcpState(PROTO_WLAN_CONTEXT_INDEX, PROTO_DHCP_STATE_DOWNREQ);
  // The test-mode confirmation names the packet mode, user type and context 128 whatever the
  // arguments were, matching the loop-back start of a packet user connection.
  if (NvGetInt(NV_SI_TEST_MODE) > 0) {
    OemProtoStopNetworkCnf(OP_MODE_PS, PROTO_TYPE_USER, OEMPROTO_PC_CONTEXT, PROTO_ERROR_NONE);
    return TRUE;
  }
  Result_t r = DC_ShutdownDataConnection(OEMPROTO_DC_CLIENT, (UInt8)(contextID & 0xFF));
  // A refused shutdown is confirmed to the manager at once and without error; only the FALSE
  // result and the trace show the refusal.
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStopNetwork: Error =%d \n", r);
    OemProtoStopNetworkCnf(opMode, protoType, contextID, PROTO_ERROR_NONE);
    return FALSE;
  }
  return TRUE;
}

namespace {

// The static part of a WLAN account; FALSE (logged) for a static set-up
// without address.
bool WlanStatic(const ProtoIpcfgInfo* cfg, WLANData_t* a) {
  // The address is checked before the account is written, so a refused set-up leaves the record as
  // it was.
  if (cfg->localAddr == 0) {
    SysDebugPrintf(OEMPROTO_DEBUG, "The Static IP address is 0.0.0.0 on the DHCP disabled.\n");
    return false;
  }
  a->addrMode = ADDR_MODE_STATIC_IP;
  // The settings hold addresses in host order and the account takes them in network order. The
  // gateway, mask and name servers are converted the same way and may be 0.
  a->staticIPAddr = SocketHtonl(cfg->localAddr);
  a->defGw = SocketHtonl(cfg->defaultGateway);
  a->snMask = SocketHtonl(cfg->subnetMask);
  a->priDns = SocketHtonl(cfg->dnsAddr1);
  a->sndDns = SocketHtonl(cfg->dnsAddr2);
  return true;
}

}  // namespace

BOOL OemProtoStartWLAN(const ProtoIpcfgInfo* cfg, ProtoWlanMode wlanMode) {
  // Unlike OemProtoStartNetwork, a WLAN start sends no start report: the BOOL result is the only
  // answer about the request.
  if (cfg == NULL || wlanMode == PROTO_WLAN_MODE_NONE) return FALSE;
  UInt8 id = DATA_GetEmptyWLANAcctSlot();
  if (id == 0) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartWLAN: Invalid Slot Index\n");
    return FALSE;
  }
  WLANData_t a;
  std::memset(&a, 0, sizeof a);
  // The wlan mode decides which switch counts: infrastructure mode looks at DHCP, other modes at
  // automatic addressing. A flag of 1 picks the automatic mode, 0 takes the static settings, and
  // any other value is refused.
  BOOL flag = wlanMode == PROTO_WLAN_MODE_INFRA ? cfg->bDhcpEnabled : cfg->bAutoIPEnable;
  if (flag == 1) {
    a.addrMode = wlanMode == PROTO_WLAN_MODE_INFRA ? ADDR_MODE_DHCP : ADDR_MODE_AUTOIP;
  } else if (flag == 0) {
    if (!WlanStatic(cfg, &a)) return FALSE;
  } else {
    SysDebugPrintf(OEMPROTO_DEBUG, wlanMode == PROTO_WLAN_MODE_INFRA
                                       ? "OemProtoStartWLAN: Invalid DHCP value\n"
                                       : "OemProtoStartWLAN: Invalid AutoIP value\n");
    return FALSE;
  }
  // The size is that of the account's field, so the mac field of the settings must hold at least
  // as many bytes.
  std::memcpy(a.macAddr, cfg->mac, sizeof a.macAddr);
  Result_t r = DATA_CreateWLANDataAcct(id, &a);
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartWLAN: account not created (%d)\n", r);
    return FALSE;
  }
  r = DC_SetupDataConnection(OEMPROTO_DC_CLIENT, id, DC_MS_INITIATED);
  if (r != RESULT_OK) {
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStartWLAN: DC_SetupDataConnection Error =%d\n", r);
    // As in OemProtoStartNetwork, the account is removed when the set-up is refused, so its slot
    // does not stay taken.
    DATA_DeleteDataAcct(id);
    return FALSE;
  }
  SysDebugPrintf(OEMPROTO_DEBUG, "The Protocol Stack Init & DHCP init was succeeded.\n");
  return TRUE;
}

// ---- Reports of the baseband -------------------------------------------------------------------

void __OemProtoStartNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                               UINT32 srcIP) {
  ProtoStartNetworkInfo info;
  // Zeroing the record leaves the valid flags of absent name servers FALSE, so only what is found
  // below is marked as present.
  std::memset(&info, 0, sizeof info);
  info.bValidLocalAddr = TRUE;
  // Converts the report's network-order address into the host order used in the manager's records.
  // StartLoopback converts in the other direction beforehand so that this step restores its
  // constant.
  info.localAddr = SocketNtohl(srcIP);
  UInt8 id = static_cast<UInt8>(contextID & 0xFF);
  // The name servers are not part of the report; they are read from the account, which must
  // therefore still exist. A value of 0 means that there is none.
  UInt32 dns1 = DATA_GetPrimaryDnsAddr(id);
  UInt32 dns2 = DATA_GetSecondDnsAddr(id);
  if (dns1 != 0) {
    info.bValidDnsAddr1 = TRUE;
    info.dnsAddr1 = SocketNtohl(dns1);
  }
  if (dns2 != 0) {
    info.bValidDnsAddr2 = TRUE;
    info.dnsAddr2 = SocketNtohl(dns2);
  }
  OemProtoStartNetworkCnf(opMode, protoType, contextID, PROTO_ERROR_NONE, &info);
}

// Takes a state change of the phone-as-modem service, wakes the manager with an event, checks the
// state against the device, and then updates the PC-browsing status. A FALSE from the checks
// leaves that status unchanged.
BOOL OemProtoReceiveModemServiceInd(ProtoModemServiceInfo* s) {
  if (s == NULL) return FALSE;
  if (WmGetEventHandlerByName(EHN_PROTO) == INVALID_HOBJ) {
    SysDebugPrintf(OEMPROTO_DEBUG,
                   "OemProtoReceiveModemServiceInd: Destination Event handler is invalid.\n");
    return FALSE;
  }
  WmEvent ev;
  std::memset(&ev, 0, sizeof ev);
  // The protocol event is laid over the generic event, so ProtoEvent must not be larger than
  // WmEvent.
  ProtoEvent* e = reinterpret_cast<ProtoEvent*>(&ev);
  e->type = PROTO_MODEM_SERVICE;
  e->hDestEventHandler = WmGetEventHandlerByName(EHN_PROTO);
  e->event = PROTO_MODEM_SERVICE;
  // The event goes out before the state is checked, so a state refused below has still raised it.
  // It carries no state of its own.
  WmSendEvent(&ev);
  switch (s->serviceState) {
    // Plug changes skip the cable test, because an unplug is reported exactly when no cable is
    // present.
    case PSV_PCB_PULLEDOUT:
    case PSV_PCB_PLUGGEDIN:
      break;
    case PSV_PCB_CONNECTING:
    case PSV_PCB_DISCONNECTING:
    case PSV_PCB_CONNECTED:
      if (s->devType == PS_DEV_USB) {
        // A USB state change counts only while the cable is in; a late report after unplugging is
        // dropped here.
        if (PhsIsDevInserted(PS_DEV_USB) != 1) {
          SysDebugPrintf(OEMPROTO_DEBUG, "Rcvd %s, but USB is not inserted.\n",
                         s->serviceState == PSV_PCB_CONNECTING      ? "CONNECTING"
                         : s->serviceState == PSV_PCB_DISCONNECTING ? "DISCONNECTING"
                                                                    : "CONNECTED");
          return FALSE;
        }
      } else if (s->devType != PS_DEV_IRDA && s->devType != PS_DEV_BLUETOOTH) {
        // An unknown device is only logged; its state is still stored and passed on.
        SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoReceiveModemServiceInd: unknown device(%d)\n",
                       s->devType);
      }
      break;
    case PSV_PCB_DISCONNECTED:
      if (s->devType == PS_DEV_USB && PhsIsDevInserted(PS_DEV_USB) != 1) {
        SysDebugPrintf(OEMPROTO_DEBUG, "Rcvd DISCONNECTED, but USB is not inserted.\n");
        return FALSE;
      }
      if (s->devType == PS_DEV_IRDA) s->serviceState = PSV_PCB_DISCONNECTED;
      break;
    default:
      SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoReceiveModemServiceInd: Unknown service(%d)\n",
                     s->serviceState);
      return FALSE;
  }
  // The phone status is set before the manager is called, so the manager already sees the new
  // state when it asks for it.
  PhsSetStatus(PS_PCBROWSING, s->serviceState);
  if (gpReports != NULL && gpReports->receiveModemServiceInd != NULL)
    return gpReports->receiveModemServiceInd(s);
  return FALSE;
}

namespace {

// Ends a connection the baseband reports as down: WLAN clean-up first, then the stop report, then
// the account. The account type is cast straight to an operation mode, so the DATA_ACCOUNT and
// OP_MODE values must stay in step.
void Disconnected(const DC_ReportCallStatus_t& r, UINT8 type) {
  ProtoOpMode mode = static_cast<ProtoOpMode>(type);
  ProtoType ptype = type == DATA_ACCOUNT_CSD ? PROTO_TYPE_PPP : PROTO_TYPE_IP;
  if (type == DATA_ACCOUNT_WLAN) {
    // State 1 is set when the WLAN connection goes down, and state 2 when OemDCReportCallStatus
    // sees it come up.
    DevWlanSetDhcpState(1);
    if (gpReports != NULL && gpReports->changeDhcpState != NULL)
      gpReports->changeDhcpState(PROTO_WLAN_CONTEXT_INDEX, PROTO_DHCP_STATE_DOWN);
    // If the link is already gone, the WLAN stop is confirmed here. With the radio powered off it
    // counts as a clean stop; otherwise it is reported as a link failure.
    if (DevWlanGetConnectionStatus() == DEVWLAN_STATE_CON_DISCONNECTED && gpReports != NULL &&
        gpReports->stopWlanCnf != NULL) {
      gpReports->stopWlanCnf(PROTO_WLAN_CONTEXT_INDEX,
                             DevWlanGetPowerStatus() == DEVWLAN_STATE_POWER_OFF
                                 ? PROTO_ERROR_NONE
                                 : PROTO_ERROR_WLAN_LINK_FAILURE);
    }
    // The disconnect is triggered by the call inside this trace's argument, so removing the trace
    // would also remove the disconnect.
    SysDebugPrintf(OEMPROTO_DEBUG, DevWlanDisconnect()
                                       ? "Waiting for disconnected event from DevWlan.\n"
                                       : "Failed to trigger WLAN disconnect.\n");
  }
  ProtoError err = __ConvertProtoErrorZAzu2NIMB(r.rejectCode);
  // Decides between two reports: a network the manager already counts as stopped gets the
  // confirmation it expects, while any other is told of a stop it did not ask for.
  bool stopped = gpReports != NULL && gpReports->isNetworkStopped != NULL &&
                 gpReports->isNetworkStopped(r.acctId);
  // The stop report reads the account's byte counters into the data-call
  // statistics, so the account goes only after it.
  if (stopped)
    OemProtoStopNetworkCnf(mode, ptype, r.acctId, err);
  else
    OemProtoStopNetworkInd(mode, ptype, r.acctId, err);
  if (DATA_DeleteDataAcct(r.acctId) != RESULT_OK)
    SysDebugPrintf(OEMPROTO_DEBUG, "OemDCReportCallStatus: account %u not deleted\n", r.acctId);
}

}  // namespace

// Handles the baseband's connection reports in the OEM message task. Context 128 goes to
// PcConnection; other accounts are sorted by type. A report too short to read gives FALSE, while a
// status that needs no action still gives TRUE.
BOOL OemDCReportCallStatus(InterTaskMsg_t* msg) {
  DC_ReportCallStatus_t r;
  if (!ReadReport(msg, &r)) return FALSE;
  SysDebugPrintf(OEMPROTO_DEBUG, "OemDCReportCallStatus: account(%u) status(%u)\n", r.acctId,
                 r.status);
  bool pc = r.acctId == OEMPROTO_PC_CONTEXT;
  // Context 128 has no account of this port behind it, so its type is not looked up. Type NONE
  // also keeps it out of the WLAN error branch below.
  UINT8 type = pc ? static_cast<UINT8>(DATA_ACCOUNT_NONE) : DATA_GetAcctType(r.acctId);
  switch (r.status) {
    case DC_STATUS_CONNECTING:
      if (pc) PcConnection(PSV_PCB_CONNECTING);
      break;
    // These steps between connecting and connected are only traced.
    case DC_STATUS_DIALING:
    case DC_STATUS_INITIALIZING:
    case DC_STATUS_AUTHENTICATING:
    case DC_STATUS_VERIFIED:
      break;
    case DC_STATUS_CONNECTED: {
      if (pc) {
        PcConnection(PSV_PCB_CONNECTED);
        break;
      }
      // An account without a type, for example one already deleted, is not reported as connected.
      if (type == DATA_ACCOUNT_NONE) break;
      ProtoType ptype = type == DATA_ACCOUNT_CSD ? PROTO_TYPE_PPP : PROTO_TYPE_IP;
      if (type == DATA_ACCOUNT_WLAN) {
        DevWlanSetDhcpState(2);
        if (gpReports != NULL && gpReports->changeDhcpState != NULL)
          gpReports->changeDhcpState(PROTO_WLAN_CONTEXT_INDEX, PROTO_DHCP_STATE_UP);
      }
      __OemProtoStartNetworkCnf(static_cast<ProtoOpMode>(type), ptype, r.acctId, r.srcIP);
      // A WLAN connection that comes up without an address is still confirmed with address 0, then
      // shut down. The disconnect report that follows cleans up its account.
      if (type == DATA_ACCOUNT_WLAN && r.srcIP == 0)
        DC_ShutdownDataConnection(OEMPROTO_DC_CLIENT, r.acctId);
      break;
    }
    case DC_STATUS_DISCONNECTING:
      if (pc) PcConnection(PSV_PCB_DISCONNECTING);
      break;
    case DC_STATUS_DISCONNECTED:
      if (pc) {
        PcConnection(PSV_PCB_DISCONNECTED);
        break;
      }
      if (type != DATA_ACCOUNT_NONE) Disconnected(r, type);
      break;
    default:
      // Error statuses up to this one end a WLAN connection. For packet and circuit accounts they
      // are only traced, and the account stays until a disconnect report arrives.
      if (r.status <= DC_STATUS_ERR_NO_CONNECTION && type == DATA_ACCOUNT_WLAN) {
        if (gpReports != NULL && gpReports->changeDhcpState != NULL)
          gpReports->changeDhcpState(PROTO_WLAN_CONTEXT_INDEX, PROTO_DHCP_STATE_DOWN);
        ProtoError err = __ConvertProtoErrorZAzu2NIMB(r.rejectCode);
        bool stopped = gpReports != NULL && gpReports->isNetworkStopped != NULL &&
                       gpReports->isNetworkStopped(r.acctId);
        // Only an unrequested stop is reported here; a network the manager already counts as
        // stopped gets no confirmation from this branch.
        if (!stopped) OemProtoStopNetworkInd(OP_MODE_WLAN, PROTO_TYPE_NONE, r.acctId, err);
        // The connection is shut down before its account is deleted, because the shutdown names
        // the account by id. The radio link is dropped last.
        DC_ShutdownDataConnection(OEMPROTO_DC_CLIENT, r.acctId);
        DATA_DeleteDataAcct(r.acctId);
        DevWlanDisconnect();
      }
      break;
  }
  SysDebugPrintf(OEMPROTO_DEBUG, "OemDCReportCallStatus: Reject Code:: \n");
  // The cause is traced for each status, so a good connection normally logs RESULT_OK here.
  OemProtoDebugCause(r.rejectCode);
  return TRUE;
}

BOOL OemZVDCStatusInd(InterTaskMsg_t* msg) {
  if (msg == NULL || msg->dataBuf == NULL || msg->dataLength < sizeof(DataCallStatusInd_t))
    return FALSE;
  DataCallStatusInd_t s;
  std::memcpy(&s, msg->dataBuf, sizeof s);
  // Either of these two messages means that the data call is up, and the telephony layer is told
  // so under the call's index. Other types are accepted and ignored.
  if (s.mnatds_msg.type == MNATDSMSG_ATDS_CONNECT_IND ||
      s.mnatds_msg.type == MNATDSMSG_ATDS_SETUP_CNF)
    OemTapiConnectedInd(s.callIndex, 0);
  return TRUE;
}

BOOL OemZVDCConnectedInd(InterTaskMsg_t*) {
  SysDebugPrintf(OEMPROTO_DEBUG, "OemZVDCConnectedInd\n");
  return TRUE;
}

BOOL OemZVDCReleaseInd(InterTaskMsg_t* msg) {
  if (msg == NULL) return FALSE;
  // ReadU16 gives 0 for a message without a cause, so a logged cause of 0 may also mean that none
  // was sent.
  SysDebugPrintf(OEMPROTO_DEBUG, "OemZVDCReleaseInd: cause(%u)\n",
                 ReadU16(msg, DATACALL_RELEASE_CAUSE_OFFSET));
  return TRUE;
}

BOOL OemZVDCECDCInd(InterTaskMsg_t*) {
  SysDebugPrintf(OEMPROTO_DEBUG, "OemZVDCECDCInd\n");
  return TRUE;
}

namespace {

// Visits the protocol clients for a suspend (or a resume) of the packet
// bearers.
void SuspendResume(bool suspend) {
  // Test mode has no modem connection to suspend, and without a manager there are no clients to
  // ask.
  if (NvGetInt(NV_SI_TEST_MODE) > 0 || gpReports == NULL) return;
  // Walks the client handles from 0 to PROTO_CLIENT_COUNT_MAX - 1. A suspend picks the connected
  // ones and a resume the suspended ones, so a client that was not suspended gets no resume
  // report.
  for (HProtocol h = 0; h < PROTO_CLIENT_COUNT_MAX; ++h) {
    bool hit = suspend
                   ? (gpReports->isNetworkConnected != NULL && gpReports->isNetworkConnected(h))
                   : (gpReports->isNetworkSuspended != NULL && gpReports->isNetworkSuspended(h));
    // A client without network information is passed over, because the report needs its mode and
    // type.
    if (!hit || gpReports->getNetworkInfo == NULL) continue;
    ProtoNetInfo* n = gpReports->getNetworkInfo(h);
    if (n == NULL) continue;
    INT32 context = _OemProtoGetContextIDByHandle(h);
    if (suspend) {
      // Circuit and WLAN connections keep running while packet data is held, so they are not
      // suspended. The resume needs no such test, since it goes by the suspended state.
      if (n->opMode == OP_MODE_CS || n->opMode == OP_MODE_WLAN) continue;
      OemProtoSuspendNetworkInd(n->opMode, n->protoType, context, PROTO_SUSPEND_GPRS_HOLD);
    } else {
      // The resume carries the same reason as the suspend, so the manager can match the two.
      OemProtoResumeNetworkInd(n->opMode, n->protoType, context, PROTO_SUSPEND_GPRS_HOLD);
    }
  }
}

}  // namespace

// The message is not read, so it may be NULL: its arrival alone suspends the packet clients.
// OemZOZEProtoDataResumeInd is the counterpart.
BOOL OemZOZEProtoDataSuspendInd(InterTaskMsg_t*) {
  SuspendResume(true);
  return TRUE;
}

BOOL OemZOZEProtoDataResumeInd(InterTaskMsg_t*) {
  SuspendResume(false);
  return TRUE;
}
