// The WDP manager: the bearer switch that sends a datagram by the bearer
// type of its destination (UDP or the SMS bearer), the upward route of datagrams that arrive over
// SMS, the table of the layers above, and the registration of WDP with the
// protocol manager's indication handler and the session layer.
#include "EventMgr.h"
#include "MemMgr.h"
#include "ProtoMgr.h"
#include "WdpInternal.h"
#include "WdpSms.h"

namespace {

WdpUpperLayer gWdpUpper;
WdpUpperRefusals gWdpRefusals;

// The IP bearers WDP sends over UDP.
bool IsUdpBearer(UINT8 type) {
  return type == ANY_ANY_IPV4 || type == IS95CDMA_CSD_IPV4 || type == GSM_CSD_IPV4;
}

// Bearer types WDP knows and does not carry: nothing is sent, silently.
bool IsSilentlyRefused(UINT8 type) {
  return type == GSM_USSD_MSISDN || type == IS95CDMA_SMS_MSISDN || type == GSM_USSD_IPV4 ||
         type == GSM_USSD_SERVICECODE || type >= ANY_CSD_IPV4;
}

// Ports that belong to connectionless WSP on a datagram that came by SMS.
// The two connection-mode ports of the browser range, 9201 (WTP) and 9203
// (WTP over WTLS), carry transactions and go to WTP.
bool IsConnectionlessPort(UINT16 port) {
  if (port == PORT_BROWSER || port == PORT_SECURE_BROWSER) return false;
  return port == PORT_CL_PUSH ||
         (port >= PORT_CL_BROWSER && port <= PORT_SECURE_VCALENDAR_RECEIVER) ||
         port == PORT_PROVISION_1 || port == PORT_PROVISION_2;
}

// Hands a datagram to the SMS bearer, which keeps what it still has to
// send; TRUE when it was taken, and then the caller's data (send pool or
// heap) is freed here as the UDP path does. A datagram the bearer refuses
// stays with the caller, which frees it on the send's TRUE.
BOOL __WdpSendSms(const Socket& sourceSocket, const Socket& destSocket, UINT8* pData,
                  UINT32 dataLen, BOOL fBuf) {
  WdpAddrInfo addr = {};
  addr.addressType = destSocket.type;
  addr.desAddr = destSocket.address;
  addr.orgAddr = sourceSocket.address;
  addr.port.desPort = destSocket.port;
  addr.port.orgPort = sourceSocket.port;
  const BOOL sent = __WdpGsmSmsSendData(&addr, pData, static_cast<INT32>(dataLen));
  if (sent && pData != nullptr) {
    if (fBuf)
      WapFreeBuffer(pData, &gWAPSendBuffersPool);
    else
      MemFree(pData);
  }
  return sent;
}

// The switch behind both send entries; sendUdp sends over UDP.
template <typename SendUdp>
BOOL __WdpSwitch(const char* name, const Socket& sourceSocket, const Socket& destSocket,
                 UINT8* pData, UINT32 dataLen, BOOL fBuf, SendUdp sendUdp) {
  const UINT8 type = destSocket.type;
  if (IsUdpBearer(type)) return sendUdp() == 1 ? FALSE : TRUE;
  if (type == GSM_SMS_MSISDN) {
    if (__WdpSendSms(sourceSocket, destSocket, pData, dataLen, fBuf)) return FALSE;
    SysDebugPrintf(WDP_DEBUG_ERR, "%s: not sent over SMS\n", name);
    return TRUE;
  }
  if (!IsSilentlyRefused(type))
    SysDebugPrintf(WDP_DEBUG_ERR, "%s: This beader is not supported \n", name);
  return TRUE;
}

}  // namespace

void WdpSetUpperLayer(const WdpUpperLayer* ops) {
  if (ops == nullptr) {
    gWdpUpper = WdpUpperLayer{};
    return;
  }
  auto take = [](WdpUnitdataInd& dst, WdpUnitdataInd src) {
    if (src != nullptr) dst = src;
  };
  take(gWdpUpper.wspUnitdataInd, ops->wspUnitdataInd);
  take(gWdpUpper.wtpUnitdataInd, ops->wtpUnitdataInd);
  take(gWdpUpper.wtlsUnitdataInd, ops->wtlsUnitdataInd);
}

void WdpSetUpperRefusals(const WdpUpperRefusals* ops) {
  if (ops == nullptr) {
    gWdpRefusals = WdpUpperRefusals{};
    return;
  }
  if (ops->wspUnitdataRefused != nullptr) gWdpRefusals.wspUnitdataRefused = ops->wspUnitdataRefused;
  if (ops->wtpUnitdataRefused != nullptr) gWdpRefusals.wtpUnitdataRefused = ops->wtpUnitdataRefused;
}

void __WdpDeliverRefused(WdpUpperRoute route, const Socket& sourceSocket, const Socket& destSocket,
                         const UINT8* pHead, UINT32 headLen, UINT32 datagramLen) {
  WdpUnitdataRefusedInd ind = nullptr;
  if (route == WDP_ROUTE_WSP) ind = gWdpRefusals.wspUnitdataRefused;
  if (route == WDP_ROUTE_WTP) ind = gWdpRefusals.wtpUnitdataRefused;
  if (ind == nullptr) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WDP: refused datagram of %u octets for port %u dropped\n",
                   static_cast<unsigned>(datagramLen), static_cast<unsigned>(destSocket.port));
    return;
  }
  ind(sourceSocket, destSocket, pHead, headLen, datagramLen);
}

void __WdpFreeRcv(UINT8* pData, BOOL fBuf) {
  if (pData == nullptr) return;
  if (fBuf)
    WapFreeBuffer(pData, &gWAPRcvBuffersPool);
  else
    MemFree(pData);
}

void __WdpDeliver(WdpUpperRoute route, const Socket& sourceSocket, const Socket& destSocket,
                  UINT8* pData, UINT32 length, BOOL fBuf) {
  WdpUnitdataInd ind = nullptr;
  switch (route) {
    case WDP_ROUTE_WSP:
      ind = gWdpUpper.wspUnitdataInd;
      break;
    case WDP_ROUTE_WTP:
      ind = gWdpUpper.wtpUnitdataInd;
      break;
    case WDP_ROUTE_WTLS:
      ind = gWdpUpper.wtlsUnitdataInd;
      break;
  }
  if (ind == nullptr) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WDP: no layer for port %u, datagram dropped\n",
                   static_cast<unsigned>(destSocket.port));
    __WdpFreeRcv(pData, fBuf);
    return;
  }
  ind(sourceSocket, destSocket, pData, length, fBuf);
}

int WdpInitEx(UINT8 type, HProtocol hProtocol) {
  if (!IsUdpBearer(type)) return -1;
  return WdpSockInitEx(hProtocol);
}

BOOL WdpInit(UINT8 type, HProtocol hProtocol) {
  if (IsUdpBearer(type)) return WdpSockInit(hProtocol);
  return TRUE;
}

BOOL WdpSendToEx(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf,
                 INT32 Index) {
  return __WdpSwitch("WdpSendToEx", sourceSocket, destSocket, pData, dataLen, fBuf, [&] {
    return WdpSockSendToEx(sourceSocket, destSocket, pData, dataLen, fBuf, Index);
  });
}

BOOL WdpSendTo(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf) {
  return __WdpSwitch("WdpSendTo", sourceSocket, destSocket, pData, dataLen, fBuf,
                     [&] { return WdpSockSendTo(sourceSocket, destSocket, pData, dataLen, fBuf); });
}

void __WdpDataInd(Socket sourceSocket, Socket destSocket, UINT8* pData, UINT32 dataLen, BOOL fBuf) {
  __WdpDeliver(IsConnectionlessPort(destSocket.port) ? WDP_ROUTE_WSP : WDP_ROUTE_WTP, sourceSocket,
               destSocket, pData, dataLen, fBuf);
}

void WdpAttach() {
  ProtoIndServiceRoutes routes = {};
  routes.wdpInitialize = WdpInitialize;
  routes.wdpRecvEx = WdpRecvEx;
  routes.wdpPushRecv = WdpPushRecv;
  routes.wdpPushSockInit = [](HProtocol hProtocol) { WdpPushSockInit(hProtocol); };
  routes.wdpPushSockUnload = [] { WdpPushSockUnload(INVALID_HOBJ); };
  _ProtoIndAttachService(&routes);
  // "ProtoInd" initialises WDP when it is created; one created before WDP
  // was attached has missed that.
  if (WmGetEventHandlerByName(EHN_PROTOIND) != INVALID_HOBJ) WdpInitialize();

  WspLowerLayer lower = {};
  lower.SockUnloadEx = WdpSockUnloadEx;
  lower.SendTo = WdpSendTo;
  lower.SockInitEx = [](UINT8 type, HProtocol hProtocol) -> INT32 {
    return WdpInitEx(type, hProtocol);
  };
  WspLSetLowerLayer(&lower);
}
