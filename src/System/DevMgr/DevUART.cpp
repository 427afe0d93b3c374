// The UART device's operations (DevUART.h): argument checks, handles made
// of device and packet type, and the board port's client table behind them.
//
// Relies on the system base and the UART's board port.
#include "DevUART.h"

#include "OemDevUART.h"

namespace {

// The handle is cast to unsigned before the shift, so a negative value brings no sign bits along.
// 0x00020004 gives device 2 here and packet 4 below; -1 gives 0xFFFF for both, which the range
// checks reject.
int DeviceOf(HUartClient h) { return (int)(((UINT32)h >> 16) & 0xFFFF); }
UartPacketType PacketOf(HUartClient h) { return (UartPacketType)((UINT32)h & 0xFFFF); }

// Both bounds are exclusive: -1 and 4 fail, 0 to 3 pass. A failing value is reported and the
// result handed back, so callers can chain the checks.
BOOL RequireDevice(int device) {
  return REQUIRE_TEXT(device > UART_DEVICE_NONE && device < UART_DEVICE_MAX,
                      "(device > UART_DEVICE_NONE && device < UART_DEVICE_MAX)");
}

BOOL RequirePacket(UartPacketType packet) {
  return REQUIRE_TEXT(packet > UART_PACKET_NONE && packet < UART_PACKET_MAX,
                      "(packet > UART_PACKET_NONE && packet < UART_PACKET_MAX)");
}

// The handle's device and packet type, each checked with its report.
BOOL RequireHandle(HUartClient h) {
  // The device is checked first, and a bad one ends the test, so a handle wrong in both halves
  // gets one report.
  return RequireDevice(DeviceOf(h)) && RequirePacket(PacketOf(h));
}

}  // namespace

HUartClient UartOpen(int device, UartPacketType packet, UartClientCallback callback) {
  // Arguments are checked before the port is called, so it sees only a device and packet in range
  // and a callback that is not null.
  if (!RequireDevice(device) || !RequirePacket(packet)) return UART_INVALID_CLIENT;
  if (!REQUIRE_TEXT(callback != nullptr, "(callback != NULL)")) return UART_INVALID_CLIENT;
  HUartClient h = OemUartOpen(device, packet, callback);
  SysDebugPrintf(UART_CODE, "UartOpen: OemUartOpen() OK(device=%d packet=%d hUartClient=%.8X).\n",
                 device, packet, (UINT32)h);
  return h;
}

BOOL UartClose(HUartClient hUartClient) {
  // This test has to come before RequireHandle: -1 would fail the range check there and raise an
  // assertion report, while here it is only logged.
  if (hUartClient == UART_INVALID_CLIENT) {
    SysDebugPrintf(UART_CODE, "UartClose: hUartClient is INVALID_HOBJ.\n");
    return FALSE;
  }
  if (!RequireHandle(hUartClient)) return FALSE;
  // The port's outcome is not examined, so TRUE says the handle was well formed, not that a client
  // was open under it.
  OemUartClose(hUartClient);
  SysDebugPrintf(UART_CODE, "UartClose: OemUartClose() OK(device=%d packet=%d hUartClient=%.8X).\n",
                 DeviceOf(hUartClient), PacketOf(hUartClient), (UINT32)hUartClient);
  return TRUE;
}

BOOL UartGetDeviceInfo(HUartClient hUartClient, UartDeviceInfo* pInfo) {
  if (hUartClient == UART_INVALID_CLIENT) {
    SysDebugPrintf(UART_CODE, "UartGetDeviceInfo: hUartClient is INVALID_HOBJ.\n");
    return FALSE;
  }
  if (!RequireHandle(hUartClient)) return FALSE;
  if (!REQUIRE_TEXT(pInfo != nullptr, "(pInfo != NULL)")) return FALSE;
  return OemUartGetDeviceInfo(hUartClient, pInfo);
}

BOOL UartSetDeviceInfo(HUartClient hUartClient, const UartDeviceInfo* pInfo) {
  if (hUartClient == UART_INVALID_CLIENT) {
    SysDebugPrintf(UART_CODE, "UartSetDeviceInfo: hUartClient is INVALID_HOBJ.\n");
    return FALSE;
  }
  if (!RequireHandle(hUartClient)) return FALSE;
  if (!REQUIRE_TEXT(pInfo != nullptr, "(pInfo != NULL)")) return FALSE;
  return OemUartSetDeviceInfo(hUartClient, pInfo);
}

int UartWrite(HUartClient hUartClient, const BYTE* pPacket, int len) {
  if (hUartClient == UART_INVALID_CLIENT) {
    SysDebugPrintf(UART_CODE, "UartWrite: hUartClient is INVALID_HOBJ.\n");
    return -1;
  }
  if (!RequireHandle(hUartClient)) return 0;
  // A length of zero counts as a bad argument, so an empty write is reported and never reaches the
  // port.
  if (!REQUIRE_TEXT(pPacket != nullptr && len > 0, "(pPacket != NULL && len > 0)")) return 0;
  return OemUartWrite(hUartClient, pPacket, len);
}

void _UartReceiveDataInd(const BYTE* pPacket, int len) {
  // Needs at least one byte, because the line below reads pPacket[len - 1]. With len 1 the first
  // and last byte logged are the same one.
  if (pPacket == nullptr || len < 1) {
    SysDebugPrintf(UART_CODE, "_UartReceiveDataInd: len %d\n", len);
    return;
  }
  SysDebugPrintf(UART_CODE, "_UartReceiveDataInd: first 0x%02X, last 0x%02X, len %d\n", pPacket[0],
                 pPacket[len - 1], len);
}
