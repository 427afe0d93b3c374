// The UART's board port (OEM/OemDevUART): the client table by packet type;
// writes are accepted without transmitting (the host board keeps their
// bytes); received packets go through a 2048-byte buffer to their client;
// the boot-complete line on the debug UART.
//
// Relies on the system base, the UART device's types and the host board.
#pragma once

#include "DevUART.h"
#include "SysBase.h"

constexpr int UART_RX_BUFFER_SIZE = 2048;
extern UartClientCallback uartClient[UART_PACKET_MAX];

void OemUartInit(ULONG param2, void* pParam3);
HUartClient OemUartOpen(int device, UartPacketType packet, UartClientCallback callback);
void OemUartClose(HUartClient hUartClient);
BOOL OemUartGetDeviceInfo(HUartClient hUartClient, UartDeviceInfo* pInfo);
BOOL OemUartSetDeviceInfo(HUartClient hUartClient, const UartDeviceInfo* pInfo);
int OemUartWrite(HUartClient hUartClient, const BYTE* pPacket, int len);
// A packet received for `packet`: copied into the receive buffer and handed
// to its client (TRUE). A length below 1 is nothing to do (TRUE). No client,
// a packet type outside 1..69 or more than the buffer holds: FALSE.
BOOL OemUartReadInd(UartPacketType packet, const BYTE* pPacket, int len);
// "Booting Completed\r\n" on the debug UART when bit 0 of the board's
// boot-message flags is set.
void OemSendBootComplete();
