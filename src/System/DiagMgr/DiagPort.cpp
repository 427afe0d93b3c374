// Port layer of the diagnostic manager: the three serial clients of the
// channel (the UART client that receives test-tool messages and carries the
// replies, the USB diagnostic client for checkpoint lines and the USB user
// client for their fill block), opened at creation and closed at deletion,
// and the writes over them. The clients themselves belong to the device
// manager and are reached through the port seam of DiagMgr.h; a client the
// seam cannot open stays -1 and every write on it answers -1.
// Relies on the system base (reports, debug print).
#include <algorithm>
#include <cstring>

#include "DiagMgr.h"

HObj hUartClient = INVALID_HOBJ;
HObj hDiagUsbClient = INVALID_HOBJ;
HObj hDummyUsbClient = INVALID_HOBJ;

namespace {
const DiagPortSeam* s_port = nullptr;

// The 100 bytes of 0xFF that follow every checkpoint line on the user client.
constexpr UINT32 kFillBlockSize = 100;

HObj UartOpen(int device, int packetType, DiagPacketReceiver receiver) {
  if (s_port == nullptr || s_port->uartOpen == nullptr) return INVALID_HOBJ;
  return s_port->uartOpen(device, packetType, receiver);
}
HObj UsbOpen(int packetType, DiagPacketReceiver receiver) {
  if (s_port == nullptr || s_port->usbOpen == nullptr) return INVALID_HOBJ;
  return s_port->usbOpen(packetType, receiver);
}
int UartWrite(HObj h, const char* pData, UINT16 length) {
  if (h == INVALID_HOBJ || s_port == nullptr || s_port->uartWrite == nullptr) return -1;
  return s_port->uartWrite(h, pData, length);
}
int UsbWrite(HObj h, const char* pData, UINT32 length) {
  if (h == INVALID_HOBJ || s_port == nullptr || s_port->usbWrite == nullptr) return -1;
  return s_port->usbWrite(h, pData, length);
}
}  // namespace

void _DiagSetPortSeam(const DiagPortSeam* seam) { s_port = seam; }

// Ignores what the USB side delivers: the channel only sends over USB.
void _OemDiagUsbCallbackOverFIFO(char* pData, ULONG dataLen) {
  (void)pData;
  (void)dataLen;
}

BOOL OemDiagInit(DiagPacketReceiver receiver) {
  hUartClient = UartOpen(DIAG_UART_DEVICE_UART1, DIAG_UART_PACKET_DIAG, receiver);
  hDiagUsbClient = UsbOpen(DIAG_USB_PACKET_DIAG, _OemDiagUsbCallbackOverFIFO);
  hDummyUsbClient = UsbOpen(DIAG_USB_PACKET_USER, _OemDiagUsbCallbackOverFIFO);
  return TRUE;
}

BOOL OemDiagClose() {
  if (hUartClient != INVALID_HOBJ && s_port != nullptr && s_port->uartClose != nullptr)
    s_port->uartClose(hUartClient);
  if (hDiagUsbClient != INVALID_HOBJ && s_port != nullptr && s_port->usbClose != nullptr)
    s_port->usbClose(hDiagUsbClient);
  if (hDummyUsbClient != INVALID_HOBJ && s_port != nullptr && s_port->usbClose != nullptr)
    s_port->usbClose(hDummyUsbClient);
  hUartClient = INVALID_HOBJ;
  hDiagUsbClient = INVALID_HOBJ;
  hDummyUsbClient = INVALID_HOBJ;
  return TRUE;
}

ULONG OemDiagWrite(char* pData, ULONG dataLen) {
  // A reply need not end in a zero: the line shows its dataLen bytes at
  // most (up to its first zero), never what lies past them.
  if (_SysIsDebugEnabled(MID_DIAGMGR)) {
    char text[DEBUG_LINE_SIZE_MAX];
    const char* shown = nullptr;  // printed as "NULL"
    if (pData != nullptr) {
      const size_t n = strnlen(pData, std::min<size_t>(dataLen, sizeof text - 1));
      std::memcpy(text, pData, n);
      text[n] = '\0';
      shown = text;
    }
    SysDebugPrintf(MID_DIAGMGR, "OemDiagWrite: Write diagnostic message: %s\n", shown);
  }
  return (ULONG)(long)UartWrite(hUartClient, pData, (UINT16)dataLen);
}

ULONG DiagWrite(DiagType type, char* pData, ULONG dataLen) {
  (void)type;  // DIAG_PKT_USER is accepted like any other type
  if (!REQUIRE_TEXT(pData != nullptr && dataLen > 0, "pData != NULL && dataLen > 0")) return 0;
  return OemDiagWrite(pData, dataLen);
}

int OemDiagCheckpointPrintString(const char* pLine, UINT32 length) {
  if (hDiagUsbClient == INVALID_HOBJ) return -1;
  int result = UsbWrite(hDiagUsbClient, pLine, length);
  if (hDummyUsbClient == INVALID_HOBJ) return -1;
  char fill[kFillBlockSize];
  std::memset(fill, 0xFF, sizeof(fill));
  UsbWrite(hDummyUsbClient, fill, sizeof(fill));
  return result;
}

int __DiagCommConnectionWrite(const char* pData, UINT32 length) {
  if (s_port == nullptr || s_port->oemUsbWrite == nullptr) return -1;
  return s_port->oemUsbWrite(DIAG_USB_PACKET_COMMCONNECTION, pData, length);
}

void __DiagPhsBattLevelChangeInd(int level) {
  if (s_port == nullptr || s_port->phsBattLevelChangeInd == nullptr) return;
  s_port->phsBattLevelChangeInd(level);
}
