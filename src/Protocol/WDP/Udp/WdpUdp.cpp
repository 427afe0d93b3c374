// WDP over UDP: two client socket slots, each serving the datagrams of one
// WSP session; the socket that listens for connectionless push on UDP port
// 2948; and the receive paths that read a datagram when "ProtoInd" reports
// a read event and hand it to the layer above by its port.
//
// The slot's last source port decides where the answers go: a session that
// sends from 9203 (WTP over WTLS) gets its answers through WTLS, one that
// sends from 9201 through WTP.
#include <cstring>

#include "MemMgr.h"
#include "Socket.h"
#include "WdpInternal.h"

WdpSocket wdpSocket[WDP_SOCKET_SLOT_COUNT] = {{-1, 0, -1, FALSE}, {-1, 0, -1, FALSE}};
HSocket gPushSockfd = SOCKET_NONEXIST;

namespace {

// The single client socket of the older entry points, which connectionless
// WSP sends through: opened for one protocol client by WdpInit, shared by
// its callers (counted) and closed by the last WdpSockUnload.
HSocket gClientSockfd = SOCKET_NONEXIST;
UINT16 gOrgPort = 0;
INT32 gWdpUdpInitRef = 0;
HProtocol ghWdpUdpProtocol = INVALID_HOBJ;

// Shared by every receive path: a datagram is read into it and copied out
// before the receive function returns. One octet more than the largest
// datagram taken, so that a larger one shows itself by filling it: the
// stack gives a datagram that does not fit cut to the buffer, and a cut
// reply must never pass for a whole one.
char gWdpUdpRecvBuffer[NIMB_WDP_MAX_BUFFER + 1];

// Room a pool buffer leaves in front of a datagram placed at its end, for
// the headers the layers above may write there.
constexpr UINT32 WDP_POOL_HEADROOM = 20;

enum class WdpRead {
  NONE,     // nothing read (error, would block, empty)
  READ,     // the datagram is placed for the layers above
  REFUSED,  // larger than the receive buffer: its head lies in the buffer
};

void FreeSlot(WdpSocket& s) {
  s.bUsed = FALSE;
  s.hClientSock = SOCKET_NONEXIST;
  s.hProtocol = INVALID_HOBJ;
  s.OrgPort = 0;
}

Socket LocalEnd(UINT16 port) {
  Socket s;
  std::memset(&s, 0, sizeof s);
  s.type = ANY_ANY_IPV4;
  s.address.ipv4 = WDP_DEFAULT_CLIENT_IPV4;
  s.port = port;
  return s;
}

HSocket __WdpOpenUdpSocket(HProtocol hProtocol) {
  HSocket h = SocketCreateEx(0, SOCKET_TYPE_DATAGRAM, SOCKET_PROTO_UDP, hProtocol);
  if (h == SOCKET_NONEXIST) return h;
  INT32 bearer = hProtocol;
  // The bearer of a socket is known from its creation; the option only
  // repeats it for the port, so its result is not needed.
  SocketSetSockOpt(h, SOCKET_SOL_PROTO, SOCKET_SO_PROTOBEARER, &bearer, sizeof bearer);
  return h;
}

// Reads one datagram of hSock and places it for the layers above: in a
// receive-pool buffer, at its end, when it is small, else in a heap block of
// its size. A datagram larger than the receive buffer is consumed and
// refused: its head stays in the receive buffer (the first
// NIMB_WDP_MAX_BUFFER octets, *pLength) and *pDatagramLen says how large it
// was, as far as the stack tells.
WdpRead __WdpReadDatagram(const char* name, HSocket hSock, Socket* pSource, UINT8** ppData,
                          UINT32* pLength, BOOL* pfBuf, UINT32* pDatagramLen) {
  std::memset(pSource, 0, sizeof *pSource);
  // The size of the datagram waiting, for the refusal's report only: the
  // read below is what tells a datagram that does not fit.
  UINT32 waiting = 0;
  if (!SocketIoctl(hSock, SOCKET_FIONREAD, &waiting)) waiting = 0;
  const int n = SocketRecvFrom(hSock, gWdpUdpRecvBuffer, NIMB_WDP_MAX_BUFFER + 1, 0, pSource);
  if (n == -1) {
    const UINT32 error = SysGetLastError();
    if (error == SocketErrorCode(SOCKERR_WOULDBLOCK))
      SysDebugPrintf(WDP_DEBUG_INFO, "%s: SOCKET_WOULDBLOCK\n", name);
    else
      SysDebugPrintf(WDP_DEBUG_ERR, "%s: receive failed (0x%X)\n", name,
                     static_cast<unsigned>(error));
    return WdpRead::NONE;
  }
  if (n <= 0) return WdpRead::NONE;
  const UINT32 length = static_cast<UINT32>(n);
  if (length > static_cast<UINT32>(NIMB_WDP_MAX_BUFFER)) {
    *pLength = NIMB_WDP_MAX_BUFFER;
    *pDatagramLen = waiting > length ? waiting : length;
    SysDebugPrintf(WDP_DEBUG_ERR,
                   "%s: datagram of %u octets is over the %d-octet receive buffer, refused\n", name,
                   static_cast<unsigned>(*pDatagramLen), NIMB_WDP_MAX_BUFFER);
    return WdpRead::REFUSED;
  }
  UINT8* buffer = length + WDP_POOL_HEADROOM < static_cast<UINT32>(WAP_BUFFER_SIZE)
                      ? WapAllocateBuffer(&gWAPRcvBuffersPool)
                      : nullptr;
  if (buffer != nullptr) {
    *ppData = buffer + WAP_BUFFER_SIZE - length;
    *pfBuf = TRUE;
  } else {
    *ppData = static_cast<UINT8*>(MemAlloc(length));
    *pfBuf = FALSE;
    if (*ppData == nullptr) {
      SysDebugPrintf(WDP_DEBUG_ERR, "%s: MemAlloc(%u) failed, datagram dropped\n", name,
                     static_cast<unsigned>(length));
      return WdpRead::NONE;
    }
  }
  std::memcpy(*ppData, gWdpUdpRecvBuffer, length);
  *pLength = length;
  return WdpRead::READ;
}

// One datagram of hSock up the route: placed and delivered, or refused.
void __WdpReceive(const char* name, HSocket hSock, WdpUpperRoute route, const Socket& local) {
  Socket source;
  UINT8* pData = nullptr;
  UINT32 length = 0;
  UINT32 datagramLen = 0;
  BOOL fBuf = FALSE;
  switch (__WdpReadDatagram(name, hSock, &source, &pData, &length, &fBuf, &datagramLen)) {
    case WdpRead::READ:
      __WdpDeliver(route, source, local, pData, length, fBuf);
      break;
    case WdpRead::REFUSED:
      __WdpDeliverRefused(route, source, local, reinterpret_cast<const UINT8*>(gWdpUdpRecvBuffer),
                          length, datagramLen);
      break;
    case WdpRead::NONE:
      break;
  }
}

WdpUpperRoute RouteOfPort(UINT16 port) {
  if (port == PORT_CL_BROWSER) return WDP_ROUTE_WSP;
  if (WdpIsSecurePort(port)) return WDP_ROUTE_WTLS;
  return WDP_ROUTE_WTP;  // 9201 and every other port
}

// Sends through hSock and frees the data, whatever the send gave.
UINT32 __WdpSendAndFree(const char* name, HSocket hSock, const Socket& destSocket, UINT8* pUnitData,
                        UINT32 unitdataSize, BOOL fBuf) {
  const int sent = SocketSendTo(hSock, reinterpret_cast<const char*>(pUnitData),
                                static_cast<int>(unitdataSize), 0, destSocket);
  if (sent == -1)
    SysDebugPrintf(WDP_DEBUG_ERR, "%s: send failed (0x%X)\n", name,
                   static_cast<unsigned>(SysGetLastError()));
  if (fBuf)
    WapFreeBuffer(pUnitData, &gWAPSendBuffersPool);
  else
    MemFree(pUnitData);
  return 1;
}

bool __WdpCheckSendArgs(const UINT8* pUnitData, UINT32 unitdataSize, BOOL fBuf) {
  return REQUIRE(pUnitData != NULL) && REQUIRE(unitdataSize != 0) &&
         REQUIRE_TEXT(fBuf == TRUE || fBuf == FALSE, "fBuf == TRUE || fBuf ==FALSE");
}

}  // namespace

void WdpInitialize() {
  for (WdpSocket& s : wdpSocket) FreeSlot(s);
}

int WdpSockInitEx(HProtocol hProtocol) {
  if (hProtocol == INVALID_HOBJ) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpSockInitEx: wrong Protocol handle\n");
    return -1;
  }
  int index = 0;
  while (index < WDP_SOCKET_SLOT_COUNT &&
         (wdpSocket[index].hProtocol != INVALID_HOBJ || wdpSocket[index].bUsed))
    ++index;
  if (index == WDP_SOCKET_SLOT_COUNT) return -1;
  WdpSocket& slot = wdpSocket[index];
  slot.hProtocol = hProtocol;
  slot.bUsed = TRUE;
  slot.hClientSock = __WdpOpenUdpSocket(hProtocol);
  if (slot.hClientSock == SOCKET_NONEXIST) {
    FreeSlot(slot);
    return -1;
  }
  if (!SocketAsyncSelectByEventHandler(slot.hClientSock, EHN_PROTOIND, PROTO_WAP_ASYNC,
                                       SOCKET_EVENT_WRITE | SOCKET_EVENT_READ)) {
    SocketClose(slot.hClientSock);
    FreeSlot(slot);
    return -1;
  }
  return index;
}

BOOL WdpSockUnloadEx(INT32 index) {
  if (index == -1) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpSockUnloadEx: no socket slot\n");
    return FALSE;
  }
  if (index < 0 || index >= WDP_SOCKET_SLOT_COUNT || wdpSocket[index].bUsed != TRUE) return FALSE;
  FreeSlot(wdpSocket[index]);
  return TRUE;
}

UINT32 WdpSockSendToEx(Socket sourceSocket, Socket destSocket, UINT8* pUnitData,
                       UINT32 unitdataSize, BOOL fBuf, INT32 Index) {
  if (!__WdpCheckSendArgs(pUnitData, unitdataSize, fBuf)) return 0;
  // A slot index from the caller's stored state: one outside the table is
  // refused like a bad argument rather than read past it.
  if (!REQUIRE(Index >= 0 && Index < WDP_SOCKET_SLOT_COUNT)) return 0;
  WdpSocket& slot = wdpSocket[Index];
  slot.OrgPort = sourceSocket.port;
  return __WdpSendAndFree("WdpSockSendToEx", slot.hClientSock, destSocket, pUnitData, unitdataSize,
                          fBuf);
}

UINT32 WdpSockSendTo(Socket sourceSocket, Socket destSocket, UINT8* pUnitData, UINT32 unitdataSize,
                     BOOL fBuf) {
  if (!__WdpCheckSendArgs(pUnitData, unitdataSize, fBuf)) return 0;
  if (gClientSockfd == SOCKET_NONEXIST) {
    // Not opened (WdpInit): the datagram cannot go out, and the caller is
    // told so; the data stays with it.
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpSockSendTo: no client socket\n");
    return 0;
  }
  gOrgPort = sourceSocket.port;
  return __WdpSendAndFree("WdpSockSendTo", gClientSockfd, destSocket, pUnitData, unitdataSize,
                          fBuf);
}

void WdpRecvEx(HSocket hWdpSock) {
  // The single client socket reports its reads with the same message.
  if (hWdpSock != SOCKET_NONEXIST && hWdpSock == gClientSockfd) {
    WdpRecv();
    return;
  }
  const WdpSocket* slot = nullptr;
  for (const WdpSocket& s : wdpSocket)
    if (s.bUsed == TRUE && s.hClientSock == hWdpSock) slot = &s;
  if (slot == nullptr) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpRecvEx: There isn't a socket.!!\n");
    return;
  }
  const Socket local = LocalEnd(slot->OrgPort);
  __WdpReceive("WdpRecvEx", hWdpSock, RouteOfPort(local.port), local);
}

void WdpRecv() {
  if (gClientSockfd == SOCKET_NONEXIST) return;
  const Socket local = LocalEnd(gOrgPort);
  __WdpReceive("WdpRecv", gClientSockfd, RouteOfPort(local.port), local);
}

BOOL WdpSockInit(HProtocol hProtocol) {
  if (hProtocol == INVALID_HOBJ) {
    SysDebugPrintf(WDP_DEBUG_ERR, "WdpSockInit: wrong Protocol handle\n");
    return FALSE;
  }
  if (gClientSockfd != SOCKET_NONEXIST) {
    // One socket, on one bearer: another protocol client's is refused.
    if (hProtocol != ghWdpUdpProtocol) return FALSE;
    ++gWdpUdpInitRef;
    return TRUE;
  }
  const HSocket h = __WdpOpenUdpSocket(hProtocol);
  if (h == SOCKET_NONEXIST) return FALSE;
  if (!SocketAsyncSelectByEventHandler(h, EHN_PROTOIND, PROTO_WAP_ASYNC,
                                       SOCKET_EVENT_WRITE | SOCKET_EVENT_READ)) {
    SocketClose(h);
    return FALSE;
  }
  gClientSockfd = h;
  gOrgPort = 0;
  gWdpUdpInitRef = 1;
  ghWdpUdpProtocol = hProtocol;
  return TRUE;
}

BOOL WdpSockUnload(HProtocol hProtocol) {
  if (hProtocol == INVALID_HOBJ) return TRUE;
  if (gWdpUdpInitRef > 0 && --gWdpUdpInitRef == 0 && gClientSockfd != SOCKET_NONEXIST) {
    SocketClose(gClientSockfd);
    gClientSockfd = SOCKET_NONEXIST;
  }
  // The protocol client stays known while the socket is still shared.
  if (gWdpUdpInitRef == 0) ghWdpUdpProtocol = INVALID_HOBJ;
  return TRUE;
}

BOOL WdpPushSockInit(HProtocol hProtocol) {
  if (gPushSockfd != SOCKET_NONEXIST) {
    SysDebugPrintf(WDP_DEBUG_INFO, "Remained push socket close\n");
    SocketClose(gPushSockfd);
    gPushSockfd = SOCKET_NONEXIST;
  }
  gPushSockfd = __WdpOpenUdpSocket(hProtocol);
  if (gPushSockfd == SOCKET_NONEXIST) return FALSE;
  Socket any;
  std::memset(&any, 0, sizeof any);
  any.type = ANY_ANY_IPV4;
  any.port = PORT_CL_PUSH;
  // The socket it replaces may still be closing on the stack: the push port
  // is bound again at once all the same.
  int reuse = 1;
  SocketSetSockOpt(gPushSockfd, SOCKET_SOL_SOCKET, SOCKET_SO_REUSEADDR, &reuse, sizeof reuse);
  // A socket left recorded after a failure is closed by the next open or by
  // the unload.
  if (!SocketBind(gPushSockfd, any)) return FALSE;
  return SocketAsyncSelectByEventHandler(gPushSockfd, EHN_PROTOIND, PROTO_WAP_PUSH_ASYNC,
                                         SOCKET_EVENT_WRITE | SOCKET_EVENT_READ);
}

BOOL WdpPushSockUnload(HProtocol) {
  if (gPushSockfd != SOCKET_NONEXIST) {
    SocketClose(gPushSockfd);
    gPushSockfd = SOCKET_NONEXIST;
  }
  return TRUE;
}

void WdpPushRecv() {
  if (gPushSockfd == SOCKET_NONEXIST) return;
  __WdpReceive("WdpPushRecv", gPushSockfd, WDP_ROUTE_WSP, LocalEnd(PORT_CL_PUSH));
}
