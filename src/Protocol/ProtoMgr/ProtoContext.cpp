// Bearer contexts: returning a context to its stopped, unassigned state.
#include <cstring>

#include "ProtoInternal.h"

void __ProtoInitContextInfo(int contextIndex) {
  if (!REQUIRE(contextIndex >= 0 && contextIndex < PROTO_CONTEXT_COUNT_MAX)) return;
  ProtoContextInfo& ctx = pProtoMgr->contextInfo[contextIndex];
  ctx.contextState = PROTO_CONTEXT_STATE_NULL;
  ctx.protoState = PROTO_STATE_STOPPED;
  ctx.contextID = PROTO_INVALID_CONTEXT_ID;
  ctx.bServiced = FALSE;
  if (ctx.hContextTimer != INVALID_HOBJ) {
    OsAcquireMutex(pProtoMgr->hMutex);
    WmDeleteTimer(ctx.hContextTimer);
    OsReleaseMutex(pProtoMgr->hMutex);
  }
  ctx.hContextTimer = INVALID_HOBJ;
  ctx.protoError = PROTO_ERROR_NONE;
  ctx.suspendReason = PROTO_SUSPEND_NONE;
  ctx.lastSentDataSize = 0;
  ctx.lastRcvdDataSize = 0;
  ctx.bInactiveData = FALSE;
  ctx.inactiveDataLastTime = 0;
  ctx.bInactiveSocket = FALSE;
  ctx.inactiveSocketLastTime = 0;
  ctx.netInfo.bState = FALSE;
  ctx.netInfo.opMode = OP_MODE_NONE;
  ctx.netInfo.protoType = PROTO_TYPE_NONE;
  ctx.netInfo.hBearerAccount = 0;
  ctx.netInfo.nbaType = ANY_ANY_IPV4;
  std::memset(ctx.netInfo.szAccountName, 0, sizeof ctx.netInfo.szAccountName);
  ctx.netInfo.bInactiveData = FALSE;
  ctx.netInfo.inactiveDataTime = 0;
  ctx.netInfo.bInactiveSocket = FALSE;
  ctx.netInfo.inactiveSocketTime = 0;
  ctx.netStatusInfo.serviceType = PROTO_NETWORK_NONE;
  ctx.netStatusInfo.oldUplinkRate = 0;
  ctx.netStatusInfo.oldDownlinkRate = 0;
  ctx.netStatusInfo.newUplinkRate = 0;
  ctx.netStatusInfo.newDownlinkRate = 0;
  ctx.protoDhcpState = PROTO_DHCP_STATE_DOWN;
}
