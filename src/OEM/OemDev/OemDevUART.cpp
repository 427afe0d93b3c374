// The UART's board port (OemDevUART.h): one client callback per packet type,
// whatever the device; writes accepted without transmitting (this handset
// has no transmit path for its clients); received packets copied into the
// 2048-byte receive buffer and handed to their client; and the
// boot-complete line on the debug UART.
//
// Relies on the system base and the host board's debug UART and flags.
#include "OemDevUART.h"

#include <cstring>

#include "board/Board.h"
#include "board/BoardKitDrivers.h"

UartClientCallback uartClient[UART_PACKET_MAX];

namespace {

char gRxBuffer[UART_RX_BUFFER_SIZE];

UartPacketType PacketOf(HUartClient h) { return (UartPacketType)((UINT32)h & 0xFFFF); }

}  // namespace

void OemUartInit(ULONG /*param2*/, void* /*pParam3*/) {
  SysDebugPrintf(UART_CODE, "OemUartInit: Nothing to do.\n");
}

HUartClient OemUartOpen(int device, UartPacketType packet, UartClientCallback callback) {
  uartClient[packet] = callback;
  return (HUartClient)(((UINT32)device << 16) | (UINT32)packet);
}

void OemUartClose(HUartClient hUartClient) { uartClient[PacketOf(hUartClient)] = nullptr; }

BOOL OemUartGetDeviceInfo(HUartClient /*hUartClient*/, UartDeviceInfo* /*pInfo*/) { return TRUE; }

BOOL OemUartSetDeviceInfo(HUartClient /*hUartClient*/, const UartDeviceInfo* /*pInfo*/) {
  return TRUE;
}

int OemUartWrite(HUartClient hUartClient, const BYTE* pPacket, int len) {
  // Nothing leaves the handset; the board keeps what the client wrote.
  if (pPacket != nullptr && len > 0)
    BoardUartClientWrite((int)(((UINT32)hUartClient >> 16) & 0xFFFF), pPacket, (size_t)len);
  return 0;
}

BOOL OemUartReadInd(UartPacketType packet, const BYTE* pPacket, int len) {
  if (len < 1) return TRUE;
  // The packet type indexes the client table and the length bounds the copy
  // into the receive buffer: both come from the wire and are checked.
  if (packet <= UART_PACKET_NONE || packet >= UART_PACKET_MAX) {
    SysDebugPrintf(UART_CODE, "OemUartReadInd: packet type %d is out of range.\n", packet);
    return FALSE;
  }
  if (pPacket == nullptr || len > UART_RX_BUFFER_SIZE) {
    SysDebugPrintf(UART_CODE, "OemUartReadInd: packet=%d DataLen=%d does not fit the buffer.\n",
                   packet, len);
    return FALSE;
  }
  UartClientCallback client = uartClient[packet];
  if (client == nullptr) {
    SysDebugPrintf(UART_CODE, "OemUartReadInd: UartClient(packet=%d DataLen=%d) is NULL.\n", packet,
                   len);
    return FALSE;
  }
  std::memcpy(gRxBuffer, pPacket, (size_t)len);
  client(gRxBuffer, (ULONG)len);
  return TRUE;
}

void OemSendBootComplete() {
  if (BoardBootMessageFlags() & 1u) BoardUartWrite("Booting Completed\r\n");
}
