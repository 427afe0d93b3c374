// The protocol-manager port's start-up, clean-up and the operations that
// the baseband does not carry out (see OemProtoMgr.h).
#include "OemProtoMgr.h"

// Neither pointer is kept, so the caller's records need not outlive the call. A NULL phRegStatInfo
// is allowed and is logged as -1.
BOOL __OemProtoMgrStartup(HObj* phRegStatInfo, ProtoIpcfgInfo* pWlanIpInfo) {
  SysDebugPrintf(OEMPROTO_DEBUG, "__OemProtoMgrStartup: (reg:%d, wlan:%s)\n",
                 phRegStatInfo != NULL ? *phRegStatInfo : -1, pWlanIpInfo != NULL ? "set" : "none");
  return TRUE;
}

BOOL __OemProtoMgrCleanup() { return TRUE; }

BOOL OemProtoStopWLAN() {
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStopWLAN: Release DHCP\n");
  return TRUE;
}

BOOL OemProtoSendARP(IPV4Addr dstIP, IPV4Addr, const MacAddr*, int) {
  // The shifts take dstIP in host order with the first octet in the top byte: 0x0A000001 is logged
  // as 10.0.0.1. A value in network order would print reversed on a little-endian board.
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoSendARP: dst(%u.%u.%u.%u)\n", (dstIP >> 24) & 0xFF,
                 (dstIP >> 16) & 0xFF, (dstIP >> 8) & 0xFF, dstIP & 0xFF);
  return TRUE;
}

BOOL OemProtoSendPing(IPV4Addr, IPV4Addr) {
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoSendPing: Not Supported\n");
  return FALSE;
}

// Sharing is refused for every context. An invalid id differs only by its log line, so the result
// does not tell the two cases apart.
BOOL OemProtoSetContextShared(INT32 contextID) {
  if (contextID == PROTO_INVALID_CONTEXT_ID)
    SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoSetContextShared: Invalid context ID.\n");
  return FALSE;
}

BOOL OemProtoStopRrcConnection() {
  SysDebugPrintf(OEMPROTO_DEBUG, "OemProtoStopRrcConnection: This is not Q-model.\n");
  return FALSE;
}

BOOL OemProtoUpdateStatInfo(INT32, ProtoStatType, UINT32) {
  SysDebugPrintf(OEMPROTO_DEBUG, "ZAZU doesn't suppport update. (not yet..)\n");
  return TRUE;
}

BOOL OemProtoResetStatInfo(INT32, ProtoStatType) {
  SysDebugPrintf(OEMPROTO_DEBUG, "ZAZU doesn't suppport update. (not yet..)\n");
  return TRUE;
}

// A cause outside the four tested here, 0 included, comes back as PROTO_ERROR_NONE, so each
// further cause needs a branch of its own. For example 5, the DHCP cause, becomes
// PROTO_ERROR_WLAN_DHCP_FAILURE, while 1 becomes PROTO_ERROR_NONE.
ProtoError __OemProtoConvertWlanError(int errorcode) {
  ProtoError error = PROTO_ERROR_NONE;
  if (errorcode == OEM_WLAN_ERROR_CAUSE_AUTH_ERROR)
    error = PROTO_ERROR_WLAN_AUTH_FAILURE;
  else if (errorcode == OEM_WLAN_ERROR_CAUSE_NO_RESPONSE)
    error = PROTO_ERROR_WLAN_NO_RESPONSE;
  else if (errorcode == OEM_WLAN_ERROR_CAUSE_LINK_DOWN)
    error = PROTO_ERROR_WLAN_LINK_FAILURE;
  else if (errorcode == OEM_WLAN_ERROR_CAUSE_DHCP)
    error = PROTO_ERROR_WLAN_DHCP_FAILURE;
  SysDebugPrintf(OEMPROTO_DEBUG, "__OemProtoConvertWlanError: cause(%d) -> error(%d)\n", errorcode,
                 (int)error);
  return error;
}
