// The protocol-manager port of the telephony adaptation: what the protocol
// manager calls to bring the board's bearers up and down. Runs in the
// protocol manager's task.
#pragma once

#include "ProtoDef.h"
#include "SysBase.h"
#include "chipkit/KitMsg.h"

constexpr UINT32 OEMPROTO_DEBUG = SYS_DEBUG_CODE(0x40, MID_PROTOMGR);

// WLAN causes of the WLAN device.
enum OemWlanErrorCause : int {
  OEM_WLAN_ERROR_CAUSE_AUTH_ERROR = 2,
  OEM_WLAN_ERROR_CAUSE_NO_RESPONSE = 3,
  OEM_WLAN_ERROR_CAUSE_LINK_DOWN = 4,
  OEM_WLAN_ERROR_CAUSE_DHCP = 5,
};

// Start-up, with the protocol manager's statistics registry handle and WLAN
// address record: logs and returns TRUE.
BOOL __OemProtoMgrStartup(HObj* phRegStatInfo, ProtoIpcfgInfo* pWlanIpInfo);
// Clean-up at the protocol manager's deletion: TRUE.
BOOL __OemProtoMgrCleanup();

// The WLAN address is released with the data connection; logs, TRUE.
BOOL OemProtoStopWLAN();
// No ARP is sent; logs the destination, TRUE.
BOOL OemProtoSendARP(IPV4Addr dstIP, IPV4Addr srcIP, const MacAddr* pMacAddr, int nMacAddrLen);
// Not supported: FALSE.
BOOL OemProtoSendPing(IPV4Addr dstIP, IPV4Addr srcIP);
BOOL OemProtoSetContextShared(INT32 contextID);
BOOL OemProtoStopRrcConnection();
// The baseband keeps its own counters and cannot update or reset them:
// logs, TRUE.
BOOL OemProtoUpdateStatInfo(INT32 contextID, ProtoStatType statType, UINT32 value);
BOOL OemProtoResetStatInfo(INT32 contextID, ProtoStatType statType);
// A WLAN device cause as a ProtoError.
ProtoError __OemProtoConvertWlanError(int errorcode);

// ---- Bearer start and stop over the baseband's data connections ---------------------------

// What the ports of the telephony adaptation use of the protocol manager:
// its indication functions, which post a PROTO_NETWORK_EVENT to
// "ProtoMgr", and the queries over its clients and contexts. The manager
// registers them at its creation (the ports lie below it and do not link
// it); while none are registered (or after OemProtoSetMgrReports(NULL))
// the indications are dropped with a log line and the queries answer as
// for a client without bearer.
struct OemProtoMgrReports {
  BOOL(*startReqNetworkInd)
  (ProtoOpMode opMode, ProtoType protoType, HProtoAccount hProtoAccount, INT32 contextID,
   ProtoError protoError);
  BOOL(*startNetworkCnf)
  (ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoError protoError,
   ProtoStartNetworkInfo* pInfo);
  BOOL(*stopNetworkCnf)
  (ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoError protoError);
  BOOL(*stopNetworkInd)
  (ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoError protoError);
  BOOL(*suspendNetworkInd)
  (ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoSuspendReason suspendReason);
  BOOL(*resumeNetworkInd)
  (ProtoOpMode opMode, ProtoType protoType, INT32 contextID, ProtoSuspendReason suspendReason);
  BOOL (*dsNetworkInd)(int acctId, int status, int rejectCode);
  BOOL (*receiveModemServiceInd)(ProtoModemServiceInfo* pServiceInfo);
  BOOL (*stopWlanCnf)(int contextIndex, ProtoError protoError);
  void (*changeDhcpState)(int contextIndex, ProtoDhcpState state);
  BOOL (*isNetworkStopped)(INT32 contextID);
  INT32 (*getContextIDByHandle)(HProtocol hProtocol);
  BOOL (*isNetworkConnected)(HProtocol hProtocol);
  BOOL (*isNetworkSuspended)(HProtocol hProtocol);
  ProtoNetInfo* (*getNetworkInfo)(HProtocol hProtocol);
  void* (*wapSetupReadReq)(int ignored, int index);
  void (*wapSetupModifyReq)(int index, const void* pRecord);
};
void OemProtoSetMgrReports(const OemProtoMgrReports* pReports);
// The registered table (NULL none).
const OemProtoMgrReports* _OemProtoMgrReports();
// The manager's queries through the table, with the answers for a client
// without bearer when none is registered.
INT32 _OemProtoGetContextIDByHandle(HProtocol hProtocol);
BOOL _OemProtoIsNetworkSuspended(HProtocol hProtocol);
BOOL _OemProtoIsNetworkConnected(HProtocol hProtocol);
// The engineering tool's WAP set-up requests on the system account file:
// the section record of an index (the caller frees it; NULL when the
// manager is not there or the file cannot be loaded), and a change written
// from a message whose second word is the index and whose fourth word
// points to the record.
void* OemProtoImeiWapSetupReadReq(int ignored, int index);
void OemProtoImeiWapSetupModifyReq(const ULONG* pMessage);

// Starts a modem bearer: after the fixed-dialling check, creates a
// baseband data account for the start record (packet or circuit data) and
// asks for its data connection; in the NV test mode (item 328) every start
// is the loop-back start of context 128, confirmed at once. The
// outcome of every attempt goes back as a start-request indication
// (context id -1 and the error on failure); the call returns TRUE. Writes
// the address it used into pInfo->localAddr (and 0 into DNS entries
// flagged invalid).
BOOL OemProtoStartNetwork(ProtoOpMode opMode, ProtoType protoType, ProtoStartNetworkInfo* pInfo);
// Takes down the data connection of a context: TRUE when asked of the
// baseband; when the baseband refuses, the stop is confirmed at once with
// error 0 and FALSE is returned. In the NV test mode the stop of context
// 128 is confirmed at once.
BOOL OemProtoStopNetwork(ProtoOpMode opMode, ProtoType protoType, INT32 contextID);
// The IP bearer over an associated WLAN: a WLAN account (DHCP, static
// address or link-local auto-IP) and its data connection; TRUE when the
// connection was requested.
BOOL OemProtoStartWLAN(const ProtoIpcfgInfo* cfg, ProtoWlanMode wlanMode);
// The byte counters of a context's data account (sent, received; 0 for
// another kind).
UINT32 OemProtoGetStatInfo(INT32 contextID, ProtoStatType statType);
// Closes every socket of a data account in the TCP/IP stack; the number
// closed.
int OemProtoDsNetworkCnf(int acctId, int status, int rejectCode);
// A data-service change from the baseband's task: dropped while the phone
// powers off, else handed to the protocol manager.
void OemProtoDsNetworkInd(int acctId, int status, int rejectCode);

// Forwarders to the protocol manager (dropped with a log line while
// "ProtoMgr" does not exist). The start-request result carries the latest
// requested account (-1 for WLAN).
void OemProtoStartReqNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                                ProtoError protoError);
void OemProtoStartNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                             ProtoError protoError, ProtoStartNetworkInfo* pInfo);
void OemProtoStopNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError);
void OemProtoStopNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError);
void OemProtoSuspendNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                               ProtoSuspendReason suspendReason);
void OemProtoResumeNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                              ProtoSuspendReason suspendReason);
// The start confirmation of a connected context: srcIP (network order) as
// the local address and the account's name servers.
void __OemProtoStartNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                               UINT32 srcIP);
// A PC connection through the phone: the protocol manager is told, the
// PC-browsing status set; FALSE when the report was dropped.
BOOL OemProtoReceiveModemServiceInd(ProtoModemServiceInfo* pServiceInfo);

// Handlers of the OEM message table.
BOOL OemDCReportCallStatus(InterTaskMsg_t* msg);
BOOL OemZVDCStatusInd(InterTaskMsg_t* msg);
BOOL OemZVDCConnectedInd(InterTaskMsg_t* msg);
BOOL OemZVDCReleaseInd(InterTaskMsg_t* msg);
BOOL OemZVDCECDCInd(InterTaskMsg_t* msg);
BOOL OemZOZEProtoDataSuspendInd(InterTaskMsg_t* msg);
BOOL OemZOZEProtoDataResumeInd(InterTaskMsg_t* msg);

// A baseband cause (Result_t number) as a ProtoError, and its log line.
ProtoError __ConvertProtoErrorZAzu2NIMB(UINT16 cause);
void OemProtoDebugCause(UINT16 cause);
