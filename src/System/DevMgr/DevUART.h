// The UART device (class CID_UART, module MID_UART): clients by packet type
// over up to four serial devices. A client handle is device << 16 | packet
// type; the board port (OEM/OemDevUART, OemDevUART.h) keeps one callback per
// packet type, whatever the device, accepts writes without transmitting on
// this handset and hands received packets to their client.
//
// Relies on the system base and the UART's board port.
#pragma once

#include "DevFrame.h"

constexpr UINT32 UART_CODE = MID_UART;  // debug lines of the UART

enum UartDeviceType : int {
  UART_DEVICE_NONE = -1,
  UART_DEVICE_UART1 = 0,
  UART_DEVICE_UART2 = 1,
  UART_DEVICE_AUXUART1 = 2,
  UART_DEVICE_AUXUART2 = 3,
  UART_DEVICE_MAX = 4,
};

// Packet types 1 to 69 name the clients (diagnostics, the serial link
// manager and the rest); 0 and 70 bound them.
typedef int UartPacketType;
constexpr UartPacketType UART_PACKET_NONE = 0;
constexpr UartPacketType UART_PACKET_MAX = 70;
// The serial-link manager's types: generic, then with its CRC framing.
constexpr UartPacketType UART_PACKET_PROTO = 1;
constexpr UartPacketType UART_PACKET_PROTOPPP = 2;
constexpr UartPacketType UART_PACKET_FILE = 3;
constexpr UartPacketType UART_PACKET_DIAG = 4;
constexpr UartPacketType UART_PACKET_RAWDATA = 5;
constexpr UartPacketType UART_PACKET_USER = 6;
constexpr UartPacketType UART_PACKET_CRCPROTO = 64;
constexpr UartPacketType UART_PACKET_CRCPROTOPPP = 65;
constexpr UartPacketType UART_PACKET_CRCFILE = 66;
constexpr UartPacketType UART_PACKET_CRCDIAG = 67;
constexpr UartPacketType UART_PACKET_CRCRAWDATA = 68;
constexpr UartPacketType UART_PACKET_CRCUSER = 69;

// device << 16 | packet type; -1 invalid.
typedef INT32 HUartClient;
constexpr HUartClient UART_INVALID_CLIENT = -1;

// A client's receive callback: the packet (in the port's receive buffer,
// valid during the call; the client may change it) and its length.
typedef void (*UartClientCallback)(char* pPacket, ULONG len);

// Settings of a serial device.
struct UartDeviceInfo {
  BYTE baudRate;
  BYTE flowControl;
  BYTE dataBits;
  BYTE parity;
  BYTE stopBits;
  char szPrefix[128];
};

struct EDevUART {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  HUartClient (*Open)(int device, UartPacketType packet, UartClientCallback callback);
  BOOL (*Close)(HUartClient hUartClient);
  BOOL (*GetDeviceInfo)(HUartClient hUartClient, UartDeviceInfo* pInfo);
  BOOL (*SetDeviceInfo)(HUartClient hUartClient, const UartDeviceInfo* pInfo);
  int (*Write)(HUartClient hUartClient, const BYTE* pPacket, int len);
};
static_assert(sizeof(EDevUART) == 8 * sizeof(void*), "EDevUART has 8 slots");

struct TDevUART {
  const EDevUART* pVtblEDevUART;
  ULONG sb;
  UINT32 refCount;
};

extern TDevUART devUART;

// DLL_CREATE starts the board port with the dispatch's parameters 2 and 3.
BOOL UartDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __UartAddRef();
UINT32 __UartRelease();

// A client of `packet` on `device`: its handle, or -1 after an
// "ASSERTION_REQUIRE" report for a device outside 0..3, a packet outside
// 1..69 or a NULL callback. Opening a packet type again replaces its client.
HUartClient UartOpen(int device, UartPacketType packet, UartClientCallback callback);
// Clears the client's slot; FALSE (with a report) for a handle that names
// no device and packet.
BOOL UartClose(HUartClient hUartClient);
// The device settings; FALSE for the invalid handle (logged) or, with an
// "ASSERTION_REQUIRE" report, a bad device, packet or NULL record.
BOOL UartGetDeviceInfo(HUartClient hUartClient, UartDeviceInfo* pInfo);
BOOL UartSetDeviceInfo(HUartClient hUartClient, const UartDeviceInfo* pInfo);
// Bytes written: -1 for the invalid handle, 0 for bad arguments (reported)
// and from this board's port, which sends nothing.
int UartWrite(HUartClient hUartClient, const BYTE* pPacket, int len);
// Logs the first and last byte of received data and its length.
void _UartReceiveDataInd(const BYTE* pPacket, int len);
