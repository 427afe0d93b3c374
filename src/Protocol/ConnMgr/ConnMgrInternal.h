// Shared inside the serial-link manager (ConnMgr.h): channel look-up and
// handle checks, the device clients' packet types and receive handlers,
// frame and reply writes, events to "ConnMgr", retransmission resources and
// the queue of received packets.
//
// Relies on ConnMgr.h, the UART and USB devices.
#pragma once

#include "ConnMgr.h"
#include "DevUART.h"
#include "DevUsb.h"

constexpr UINT32 CONN_CODE = MID_CONNMGR;

// The channel row of a device and packet in range.
inline ConnPacketInfo* __ConnChannel(int device, int packet) {
  return &connMgr.deviceInfo[device].packetInfo[packet];
}
inline bool __ConnInRange(int device, int packet) {
  return device >= 0 && device < CONN_DEVICE_MAX && packet >= 0 && packet < CONN_PACKET_MAX;
}
// Splits a handle; false when it names no device and packet in range
// (other bits set, or a negative handle, included).
bool __ConnSplitHandle(HConn hConn, int* pDevice, int* pPacket);

// The device client's packet type of a channel kind on a device (0 when
// the kind is not offered there) and the handler registered for it.
int __ConnClientPacketType(int device, int packet, bool bAcknowledged);
UartClientCallback __ConnUartHandler(int device, int packet, bool bAcknowledged);
UsbCallback __ConnUsbHandler(int packet, bool bAcknowledged);

// Writes bytes to the channel's device client: its count, or -1.
INT32 __ConnDeviceWrite(int device, ConnPacketInfo* pInfo, const BYTE* pData, INT32 len);
// Posts a ConnEvent of `type` for the channel to "ConnMgr".
BOOL __ConnPostEvent(UINT16 type, int device, int packet, INT32 error);

// CONN_IOCTL_ENABLE_RETR with TRUE and FALSE.
BOOL __ConnEnableRetr(int device, int packet, ConnPacketInfo* pInfo);
void __ConnDisableRetr(ConnPacketInfo* pInfo);
// Stops the retransmission timer when it runs.
void __ConnStopRetrTimer(ConnPacketInfo* pInfo);
void __ConnExpireRetrTimer(HTimer hTimer, ULONG param);

// Takes the oldest waiting packet into pRecvBuffer (recvBufferLen set);
// false when none waits.
bool __ConnTakeReceived(ConnPacketInfo* pInfo);
void __ConnFreeReceived(ConnPacketInfo* pInfo);

// The receive paths, in the device client's receive context.
void __ConnPlainReceive(int device, int packet, const char* pData, INT32 len);
void __ConnCrcReceive(int device, int packet, const char* pData, INT32 len);
