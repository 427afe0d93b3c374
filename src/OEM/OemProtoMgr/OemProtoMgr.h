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
