// The protocol-manager port of the telephony adaptation: what the protocol
// manager calls to bring the board's bearers up and down. Runs in the
// protocol manager's task.
#pragma once

#include "ProtoDef.h"
#include "SysBase.h"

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

// Results the port hands back to the protocol manager. The manager
// registers them at its creation; while none are registered (or after
// OemProtoSetMgrReports(NULL)) the results are dropped with a log line.
struct OemProtoMgrReports {
  void (*startReqNetworkInd)(ProtoOpMode opMode, ProtoType protoType, HProtoAccount hProtoAccount,
                             INT32 contextID, ProtoError protoError);
  void (*stopNetworkCnf)(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                         ProtoError protoError);
};
void OemProtoSetMgrReports(const OemProtoMgrReports* pReports);

// Starts a modem bearer: creates a baseband data account for the start
// record and asks for its data connection. The outcome of every attempt
// goes back as a start-request indication (context id -1 and the error on
// failure); the call returns TRUE. Writes the address it used into
// pInfo->localAddr (and 0 into DNS entries flagged invalid).
BOOL OemProtoStartNetwork(ProtoOpMode opMode, ProtoType protoType, ProtoStartNetworkInfo* pInfo);
// Takes down the data connection of a context: TRUE when asked of the
// baseband; when the baseband refuses, the stop is confirmed at once with
// error 0 and FALSE is returned.
BOOL OemProtoStopNetwork(ProtoOpMode opMode, ProtoType protoType, INT32 contextID);
// Forwards a start-request result with the latest requested account (-1
// for WLAN).
void OemProtoStartReqNetworkInd(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                                ProtoError protoError);
void OemProtoStopNetworkCnf(ProtoOpMode opMode, ProtoType protoType, INT32 contextID,
                            ProtoError protoError);
// A baseband cause (Result_t number) as a ProtoError.
ProtoError __ConvertProtoErrorZAzu2NIMB(UINT16 cause);
