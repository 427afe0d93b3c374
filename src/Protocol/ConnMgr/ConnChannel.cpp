// The serial-link manager's channels (ConnMgr.h): handle checks, the
// device clients' packet types and the receive handler of every (device,
// packet, framing) combination, open, I/O control with the retransmission
// resources, and close.
//
// Relies on the UART and USB devices, the OS layer's hard timers, the
// memory manager and the SyncML adapter's USB entry.
#include <array>
#include <cstring>
#include <utility>

#include "AcPrintf.h"
#include "ConnMgrInternal.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "syncadp/SyncObexAdp.h"

namespace {

// The device client's packet type of each channel kind; 0 where the kind
// is not offered.
struct ConnKindTypes {
  UINT8 usbGeneric, usbAcknowledged, uartGeneric, uartAcknowledged;
};
constexpr ConnKindTypes kKindTypes[CONN_PACKET_MAX] = {
    {USB_PACKET_PROTO, USB_PACKET_CRCPROTO, UART_PACKET_PROTO, UART_PACKET_CRCPROTO},
    {USB_PACKET_PROTOPPP, USB_PACKET_CRCPROTOPPP, UART_PACKET_PROTOPPP, UART_PACKET_CRCPROTOPPP},
    {USB_PACKET_FILE, USB_PACKET_CRCFILE, UART_PACKET_FILE, UART_PACKET_CRCFILE},
    {USB_PACKET_DIAG, USB_PACKET_CRCDIAG, UART_PACKET_DIAG, UART_PACKET_CRCDIAG},
    {USB_PACKET_USER, USB_PACKET_CRCUSER, UART_PACKET_USER, UART_PACKET_CRCUSER},
    {USB_PACKET_AT, USB_PACKET_AT, 0, 0},
    {USB_PACKET_COMMCONNECTION, USB_PACKET_COMMCONNECTION, 0, 0},
    {0, 0, 0, 0},  // PCSYNC is offered nowhere
    {USB_PACKET_WSSSYNC, USB_PACKET_WSSSYNC, 0, 0},
};

// Receive handlers: each only adds its device and packet and picks the
// path of its framing.
INT32 ClampLength(ULONG len) {
  // Anything past the frame buffer is refused by the paths; keep it there.
  return len > (ULONG)CONN_RETR_BUFFER_SIZE + 1 ? CONN_RETR_BUFFER_SIZE + 1 : (INT32)len;
}

template <int D, int P, bool Crc>
void UartHandler(char* pPacket, ULONG len) {
  if (Crc)
    __ConnCrcReceive(D, P, pPacket, ClampLength(len));
  else
    __ConnPlainReceive(D, P, pPacket, ClampLength(len));
}

template <int P, bool Crc>
void UsbHandler(char* pPacket, UINT16 len) {
  if (Crc)
    __ConnCrcReceive(CONN_DEVICE_USB, P, pPacket, len);
  else
    __ConnPlainReceive(CONN_DEVICE_USB, P, pPacket, len);
}

// The UARTs carry PROTO to USER (0 to 4); USB also AT and COMMCONNECTION.
constexpr int kUartKinds = CONN_PACKET_USER + 1;
constexpr int kUsbKinds = CONN_PACKET_COMMCONNECTION + 1;

template <int D, bool Crc, size_t... P>
constexpr std::array<UartClientCallback, sizeof...(P)> UartRow(std::index_sequence<P...>) {
  return {UartHandler<D, (int)P, Crc>...};
}
template <bool Crc, size_t... P>
constexpr std::array<UsbCallback, sizeof...(P)> UsbRow(std::index_sequence<P...>) {
  return {UsbHandler<(int)P, Crc>...};
}

constexpr std::array<UartClientCallback, kUartKinds> kUartHandlers[2][2] = {
    {UartRow<CONN_DEVICE_UART1, false>(std::make_index_sequence<kUartKinds>{}),
     UartRow<CONN_DEVICE_UART1, true>(std::make_index_sequence<kUartKinds>{})},
    {UartRow<CONN_DEVICE_UART2, false>(std::make_index_sequence<kUartKinds>{}),
     UartRow<CONN_DEVICE_UART2, true>(std::make_index_sequence<kUartKinds>{})},
};
constexpr std::array<UsbCallback, kUsbKinds> kUsbHandlers[2] = {
    UsbRow<false>(std::make_index_sequence<kUsbKinds>{}),
    UsbRow<true>(std::make_index_sequence<kUsbKinds>{}),
};

BOOL Fail(UINT32 error) {
  SysSetLastError(error);
  return FALSE;
}

void CloseClient(int device, INT32 hDevice) {
  if (device == CONN_DEVICE_USB)
    UsbClose(hDevice);
  else
    UartClose(hDevice);
}

HConn DeviceOpen(int device, int packet, const ConnOpenInfo& openInfo) {
  if (openInfo.transferMode < CONN_TRANSFER_GENERIC || openInfo.transferMode > CONN_TRANSFER_DTA) {
    SysDebugPrintf(CONN_CODE, "ConnOpen: Unknown transfer mode(%d).\n", (int)openInfo.transferMode);
    SysSetLastError(CONN_ERR_OUT_OF_RANGE);
    return CONN_INVALID_HANDLE;
  }
  const bool bAcknowledged = openInfo.transferMode != CONN_TRANSFER_GENERIC;
  const int type = __ConnClientPacketType(device, packet, bAcknowledged);
  if (type == 0) {
    SysDebugPrintf(CONN_CODE, "ConnOpen: Packet(%d) is not offered on device(%d).\n", packet,
                   device);
    SysSetLastError(CONN_ERR_OUT_OF_RANGE);
    return CONN_INVALID_HANDLE;
  }
  INT32 hDevice;
  if (device == CONN_DEVICE_USB) {
    // The SyncML adapter takes the WSSSYNC data itself.
    UsbCallback cb = packet == CONN_PACKET_WSSSYNC ? smlObexAdpDataCallbackOverUSB
                                                   : __ConnUsbHandler(packet, bAcknowledged);
    hDevice = UsbOpen((UsbPacketType)type, cb);
  } else {
    hDevice = UartOpen(device == CONN_DEVICE_UART1 ? UART_DEVICE_UART1 : UART_DEVICE_UART2, type,
                       __ConnUartHandler(device, packet, bAcknowledged));
  }
  if (hDevice == -1) {
    SysDebugPrintf(CONN_CODE, "ConnOpen: The client of device(%d) type(%d) did not open.\n", device,
                   type);
    SysSetLastError(CONN_ERR_NOT_SUPPORTED);
    return CONN_INVALID_HANDLE;
  }
  ConnPacketInfo* c = __ConnChannel(device, packet);
  if (c->pRecvBuffer == NULL) {
    c->pRecvBuffer = static_cast<char*>(MemAlloc(CONN_RECV_BUFFER_SIZE));
    if (c->pRecvBuffer == NULL) {
      CloseClient(device, hDevice);
      SysSetLastError(CONN_ERR_NO_MEMORY);
      return CONN_INVALID_HANDLE;
    }
  }
  if (bAcknowledged && !__ConnEnableRetr(device, packet, c)) {
    CloseClient(device, hDevice);
    MemFree(c->pRecvBuffer);
    c->pRecvBuffer = NULL;
    return CONN_INVALID_HANDLE;
  }
  connMgr.deviceInfo[device].deviceState = CONN_DEVICE_STATE_CONNECTED;
  c->packetState = CONN_PACKET_STATE_USED;
  c->recvCallback = openInfo.recvCallback;
  c->sendCallback = openInfo.sendCallback;
  c->linkCallback = openInfo.linkCallback;
  c->hDevice = hDevice;
  c->did = OsGetCurrentDLL();
  c->transferMode = (UINT8)openInfo.transferMode;
  c->recvBufferLen = 0;
  c->retrInfo.bEnableRetr = openInfo.transferMode == CONN_TRANSFER_RETR;
  SysDebugPrintf(CONN_CODE, "ConnOpen: device(%d) packet(%d) mode(%d) opened.\n", device, packet,
                 (int)openInfo.transferMode);
  return (HConn)(device * 65536 + packet);
}

}  // namespace

bool __ConnSplitHandle(HConn hConn, int* pDevice, int* pPacket) {
  if (hConn < 0 || ((UINT32)hConn & 0xFF00FF00u) != 0) return false;
  *pDevice = (int)(((UINT32)hConn >> 16) & 0xFF);
  *pPacket = (int)((UINT32)hConn & 0xFF);
  return __ConnInRange(*pDevice, *pPacket);
}

int __ConnClientPacketType(int device, int packet, bool bAcknowledged) {
  if (!__ConnInRange(device, packet)) return 0;
  const ConnKindTypes& k = kKindTypes[packet];
  if (device == CONN_DEVICE_USB) return bAcknowledged ? k.usbAcknowledged : k.usbGeneric;
  if (device == CONN_DEVICE_UART1 || device == CONN_DEVICE_UART2)
    return bAcknowledged ? k.uartAcknowledged : k.uartGeneric;
  return 0;
}

UartClientCallback __ConnUartHandler(int device, int packet, bool bAcknowledged) {
  if ((device != CONN_DEVICE_UART1 && device != CONN_DEVICE_UART2) || packet < 0 ||
      packet >= kUartKinds)
    return NULL;
  return kUartHandlers[device][bAcknowledged ? 1 : 0][packet];
}

UsbCallback __ConnUsbHandler(int packet, bool bAcknowledged) {
  if (packet < 0 || packet >= kUsbKinds) return NULL;
  return kUsbHandlers[bAcknowledged ? 1 : 0][packet];
}

HConn ConnOpen(ConnOpenInfo openInfo) {
  const int device = openInfo.device;
  const int packet = openInfo.packet;
  if (!__ConnInRange(device, packet)) {
    SysDebugPrintf(CONN_CODE, "ConnOpen: device(%d) or packet(%d) out of range.\n", device, packet);
    SysSetLastError(CONN_ERR_OUT_OF_RANGE);
    return CONN_INVALID_HANDLE;
  }
  if (!connMgr.deviceInfo[device].bSupported) {
    SysDebugPrintf(CONN_CODE, "ConnOpen: device(%d) is not supported.\n", device);
    SysSetLastError(CONN_ERR_NOT_SUPPORTED);
    return CONN_INVALID_HANDLE;
  }
  if (__ConnChannel(device, packet)->packetState != CONN_PACKET_STATE_NULL) {
    SysDebugPrintf(CONN_CODE, "ConnOpen: device(%d) packet(%d) is in use.\n", device, packet);
    SysSetLastError(CONN_ERR_IN_USE);
    return CONN_INVALID_HANDLE;
  }
  if (!REQUIRE_TEXT(openInfo.recvCallback != NULL, "openInfo.recvCallback != NULL") ||
      !REQUIRE_TEXT(openInfo.sendCallback != NULL, "openInfo.sendCallback != NULL") ||
      !REQUIRE_TEXT(openInfo.linkCallback != NULL, "openInfo.linkCallback != NULL"))
    return CONN_INVALID_HANDLE;
  if (device != CONN_DEVICE_UART1 && device != CONN_DEVICE_UART2 && device != CONN_DEVICE_USB) {
    SysSetLastError(CONN_ERR_NOT_SUPPORTED);
    return CONN_INVALID_HANDLE;
  }
  return DeviceOpen(device, packet, openInfo);
}

BOOL __ConnEnableRetr(int device, int packet, ConnPacketInfo* pInfo) {
  ConnRetrInfo& r = pInfo->retrInfo;
  if (r.bEnableRetr) return TRUE;
  if (r.hRetrTimer == INVALID_HOBJ) {
    char szName[32];
    AcSprintfS(szName, sizeof szName, "ConnTimer%02d%02d", device, packet);
    r.hRetrTimer = OsCreateTimer(szName);
    if (r.hRetrTimer == INVALID_HOBJ) {
      SysDebugPrintf(CONN_CODE, "ConnIoctl: Timer %s was not created.\n", szName);
      return Fail(CONN_ERR_TIMER);
    }
  }
  if (r.pRetrBuffer == NULL) {
    r.pRetrBuffer = static_cast<BYTE*>(MemAlloc(CONN_RETR_BUFFER_SIZE));
    if (r.pRetrBuffer == NULL) {
      OsDeleteTimer(r.hRetrTimer);
      r.hRetrTimer = INVALID_HOBJ;
      return Fail(CONN_ERR_NO_MEMORY);
    }
  }
  r.bEnableRetr = TRUE;
  return TRUE;
}

void __ConnDisableRetr(ConnPacketInfo* pInfo) {
  ConnRetrInfo& r = pInfo->retrInfo;
  if (r.hRetrTimer != INVALID_HOBJ) OsDeleteTimer(r.hRetrTimer);
  if (r.pRetrBuffer != NULL) MemFree(r.pRetrBuffer);
  r = {FALSE, CONN_RETR_TIMEOUT, CONN_RETR_COUNT, INVALID_HOBJ, 0, 0, NULL};
}

BOOL ConnIoctl(HConn hConn, INT32 cmd, void* pParam) {
  int device = 0, packet = 0;
  if (!REQUIRE_TEXT(__ConnSplitHandle(hConn, &device, &packet),
                    "device < CONN_DEVICE_MAX && packet < CONN_PACKET_MAX"))
    return FALSE;
  ConnPacketInfo* c = __ConnChannel(device, packet);
  const ConnIoctlParam* p = static_cast<const ConnIoctlParam*>(pParam);
  switch (cmd) {
    case CONN_IOCTL_ENABLE_RETR:
      if (!REQUIRE(p != NULL)) return FALSE;
      if (p->bEnableRetr) return __ConnEnableRetr(device, packet, c);
      __ConnDisableRetr(c);
      return TRUE;
    case CONN_IOCTL_SET_RETRTIMEOUT:
      if (!REQUIRE(p != NULL)) return FALSE;
      c->retrInfo.retrTimeout = p->retrTimeout;
      return TRUE;
    case CONN_IOCTL_SET_RETRCOUNT:
      if (!REQUIRE(p != NULL)) return FALSE;
      c->retrInfo.retrCount = p->retrCount;
      return TRUE;
    default:
      // Device enabling, time-outs, names, enumeration and baud rates are
      // fixed on these links: accepted, nothing changes.
      return TRUE;
  }
}

BOOL ConnClose(HConn hConn) {
  int device = 0, packet = 0;
  if (!REQUIRE_TEXT(__ConnSplitHandle(hConn, &device, &packet),
                    "device < CONN_DEVICE_MAX && packet < CONN_PACKET_MAX"))
    return FALSE;
  ConnPacketInfo* c = __ConnChannel(device, packet);
  if (c->packetState != CONN_PACKET_STATE_USED) {
    SysDebugPrintf(CONN_CODE, "ConnClose: device(%d) packet(%d) is not open.\n", device, packet);
    return FALSE;
  }
  c->packetState = CONN_PACKET_STATE_NULL;
  c->recvCallback = NULL;
  c->sendCallback = NULL;
  c->linkCallback = NULL;
  if (c->pRecvBuffer != NULL) MemFree(c->pRecvBuffer);
  c->pRecvBuffer = NULL;
  c->recvBufferLen = 0;
  __ConnFreeReceived(c);
  __ConnDisableRetr(c);
  const INT32 hDevice = c->hDevice;
  c->hDevice = -1;
  if (device == CONN_DEVICE_USB) return UsbClose(hDevice);
  if (device == CONN_DEVICE_UART1 || device == CONN_DEVICE_UART2) return UartClose(hDevice);
  return FALSE;
}
