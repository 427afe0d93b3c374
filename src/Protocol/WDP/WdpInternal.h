// What the WDP sources share: the debug codes, the hand-over of a received
// datagram to the layer above, and the release of data nobody takes.
#pragma once

#include "WdpDef.h"

constexpr UINT32 WDP_DEBUG_ERR = SYS_DEBUG_CODE(DEBUG_ERR, MID_WDP);
constexpr UINT32 WDP_DEBUG_INFO = SYS_DEBUG_CODE(DEBUG_INFO, MID_WDP);

// The layers above WDP, as registered.
enum WdpUpperRoute {
  WDP_ROUTE_WSP,
  WDP_ROUTE_WTP,
  WDP_ROUTE_WTLS,
};

// Hands one received datagram to a layer above; with no entry registered
// for it the datagram is freed.
void __WdpDeliver(WdpUpperRoute route, const Socket& sourceSocket, const Socket& destSocket,
                  UINT8* pData, UINT32 length, BOOL fBuf);
// Tells a layer above that a datagram for it was refused as too large (the
// head as read); with no entry registered it is only logged.
void __WdpDeliverRefused(WdpUpperRoute route, const Socket& sourceSocket, const Socket& destSocket,
                         const UINT8* pHead, UINT32 headLen, UINT32 datagramLen);
// Frees a received datagram: a receive-pool buffer or a heap block.
void __WdpFreeRcv(UINT8* pData, BOOL fBuf);
