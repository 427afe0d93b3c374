// The serial-link manager (component TConnMgr, class CID_CONNMGR, module
// MID_CONNMGR): packet channels over the first UART, the second UART and
// USB. A channel is one packet kind on one device, opened in one of three
// transfer modes:
// - generic: packets go to and come from the device client as they are;
// - acknowledged with retransmission (CONN_TRANSFER_RETR): every packet is
//   framed as payload + CRC-16 (high byte first), the peer answers one byte,
//   ACK or NAK, and a timer sends the frame again until the retry limit;
// - acknowledged direct (CONN_TRANSFER_DTA): the same framing and replies,
//   the owner's callbacks run at once in the device's receive context.
// Received packets and send results reach the owner's callbacks in the
// handler "ConnMgr" (mode 2 aside). The Bluetooth and IrDA devices cannot be
// opened here; only their link events (CONN_TYPE_LINK) pass through the
// handler, the Bluetooth ones to BluetoothHandleEvent.
//
// Files: ConnMgr.cpp (component and handler), ConnChannel.cpp (open, I/O
// control, close), ConnTransfer.cpp (send, receive paths, retransmission),
// ConnCrc.cpp (the frame check).
//
// Relies on the event manager, the OS layer's hard timers, the memory
// manager, the class registry, the module manager's static bases, the UART
// and USB devices, the Bluetooth device and the SyncML adapter's USB entry.
#pragma once

#include "DevBluetooth_BBT.h"
#include "EventMgr.h"
#include "ProtoDef.h"

// ---- Devices, packets, modes --------------------------------------------------------------
// ConnDevice and ConnPacket are declared with the Bluetooth device (the
// ConnEvent record travels between the two); "none" is -1 in both.
constexpr int CONN_DEVICE_NONE = -1;
constexpr int CONN_PACKET_NONE = -1;

enum ConnTransferMode : UINT8 {
  CONN_TRANSFER_GENERIC = 0,
  CONN_TRANSFER_RETR = 1,  // acknowledged, with retransmission
  CONN_TRANSFER_DTA = 2,   // acknowledged, direct
};

// The one-byte replies of the acknowledged modes.
enum ConnReply : UINT8 { CONN_PACKET_ACK = 1, CONN_PACKET_NAK = 2 };

// Results handed to a send callback (and the `error` of CONN_TYPE_SEND).
constexpr INT32 CONN_SEND_ACK = 0;           // the peer took the frame
constexpr INT32 CONN_SEND_RETR_EXPIRED = 1;  // no answer within the retries
constexpr INT32 CONN_SEND_NAK = 2;           // refused after the retries

enum ConnDeviceState : UINT8 {
  CONN_DEVICE_STATE_DISABLED = 0,
  CONN_DEVICE_STATE_LISTENING = 1,
  CONN_DEVICE_STATE_SEARCHING = 2,
  CONN_DEVICE_STATE_CONNECTED = 3,
  CONN_DEVICE_STATE_OBSTRUCTED = 4,
};

enum ConnPacketState : UINT8 {
  CONN_PACKET_STATE_NULL = 0,
  CONN_PACKET_STATE_USED = 1,
  CONN_PACKET_STATE_CLOSING = 2,  // never entered
};

// ---- Tunables ---------------------------------------------------------------------------
constexpr INT32 CONN_ENABLE_TIMEOUT = 180;     // a device row's deviceTimeout
constexpr INT32 CONN_RETR_TIMEOUT = 1000;      // ms between retransmissions, by default
constexpr INT32 CONN_RETR_COUNT = 3;           // retry limit, by default
constexpr INT32 CONN_RECV_BUFFER_SIZE = 4096;  // largest payload, and a channel's buffer
constexpr INT32 CONN_CRC_LEN_MAX = 2;          // the frame check's bytes
constexpr INT32 CONN_RETR_BUFFER_SIZE = CONN_RECV_BUFFER_SIZE + CONN_CRC_LEN_MAX;
constexpr ULONG CONN_SLEEP_TIMEOUT = 3;  // ms before a direct-mode frame goes out
// Received packets waiting for "ConnMgr" on one channel. More are refused
// (a frame with NAK, so the peer sends it again) rather than overwriting
// one that was not delivered yet.
constexpr INT32 CONN_RECV_PENDING_MAX = 8;

// Last-error values: (number << 16) | MID_CONNMGR.
constexpr UINT32 CONN_ERR_IN_USE = 0x1002E;         // 65582: the channel is open already
constexpr UINT32 CONN_ERR_NOT_SUPPORTED = 0x2002E;  // 131118: device not offered, write failed
constexpr UINT32 CONN_ERR_OUT_OF_RANGE = 0x3002E;   // 196654: device, packet or kind refused
constexpr UINT32 CONN_ERR_TIMER = 0x4002E;          // 262190: timer not created or started
constexpr UINT32 CONN_ERR_NO_MEMORY = 0x5002E;      // 327726: buffer not allocated

// ---- Channels ---------------------------------------------------------------------------
// device << 16 | packet; -1 for failure.
typedef INT32 HConn;
constexpr HConn CONN_INVALID_HANDLE = -1;

// The owner's callbacks: a received payload (valid during the call), the
// result of a send (CONN_SEND_...), a link change (kept, never called).
typedef void (*ConnRecvCallback)(char* pData, INT32 dataLen);
typedef void (*ConnSendCallback)(INT32 result);
typedef void (*ConnLinkCallback)(INT32 event, INT32 error);

struct _ConnOpenInfo {
  INT32 device;        // ConnDevice
  INT32 packet;        // ConnPacket
  INT32 transferMode;  // ConnTransferMode
  ConnRecvCallback recvCallback;
  ConnSendCallback sendCallback;
  ConnLinkCallback linkCallback;
};
typedef _ConnOpenInfo ConnOpenInfo;

// A received packet waiting for "ConnMgr" (heap block: this head, then the
// payload).
struct ConnRecvNode {
  ConnRecvNode* pNext;
  INT32 len;
};

struct ConnRetrInfo {
  BOOL bEnableRetr;     // the channel runs with retransmission
  INT32 retrTimeout;    // ms
  INT32 retrCount;      // the retry limit
  HTimer hRetrTimer;    // "ConnTimer%02d%02d", -1 when none
  INT32 retryCount;     // sends of the frame in flight (0: none in flight)
  INT32 retrBufferLen;  // bytes of the frame in flight
  BYTE* pRetrBuffer;    // CONN_RETR_BUFFER_SIZE bytes
};

struct ConnPacketInfo {
  UINT8 packetState;  // ConnPacketState
  ConnRecvCallback recvCallback;
  ConnSendCallback sendCallback;
  ConnLinkCallback linkCallback;
  INT32 hDevice;  // the UART or USB client, -1 when none
  DID did;        // the module that opened the channel
  UINT8 transferMode;
  INT32 recvBufferLen;  // the packet now in pRecvBuffer
  char* pRecvBuffer;    // CONN_RECV_BUFFER_SIZE bytes
  ConnRetrInfo retrInfo;
  // Received packets in arrival order, each delivered through pRecvBuffer.
  ConnRecvNode* pRecvHead;
  ConnRecvNode* pRecvTail;
  INT32 recvPending;
};

struct ConnDeviceInfo {
  BOOL bSupported;
  UINT8 deviceState;  // ConnDeviceState
  INT32 deviceTimeout;
  ConnPacketInfo packetInfo[CONN_PACKET_MAX];
};

struct EConnMgr {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  HConn (*Open)(ConnOpenInfo openInfo);
  INT32 (*Send)(HConn hConn, const void* pData, INT32 dataLen);
  BOOL (*Ioctl)(HConn hConn, INT32 cmd, void* pParam);
  BOOL (*Close)(HConn hConn);
};
static_assert(sizeof(EConnMgr) == 7 * sizeof(void*), "EConnMgr has 7 slots");

struct TConnMgr {
  const EConnMgr* pVtblEConnMgr;
  ULONG sb;
  UINT32 refCount;
  HMutex hMutex;  // reserved: the manager takes no lock
  HEventHandler hConnEH;
  ConnDeviceInfo deviceInfo[CONN_DEVICE_MAX];
};

extern TConnMgr connMgr;

// ---- I/O control ------------------------------------------------------------------------
enum ConnIoctlCmd : INT32 {
  CONN_IOCTL_ENABLE_DEVICE = 0,
  CONN_IOCTL_SET_DEVICETIMEOUT = 1,
  CONN_IOCTL_GET_REMOTENAME = 2,
  CONN_IOCTL_SET_LOCALNAME = 3,
  CONN_IOCTL_ENUM_DEVICES = 4,
  CONN_IOCTL_GET_BAUDRATE = 5,
  CONN_IOCTL_SET_BAUDRATE = 6,
  CONN_IOCTL_ENABLE_RETR = 7,
  CONN_IOCTL_SET_RETRTIMEOUT = 8,
  CONN_IOCTL_SET_RETRCOUNT = 9,
};

enum ConnBaudRate : INT32 {
  CONN_BAUDRATE_AUTO = 0,
  CONN_BAUDRATE_9600 = 1,
  CONN_BAUDRATE_19200 = 2,
  CONN_BAUDRATE_38400 = 3,
  CONN_BAUDRATE_57600 = 4,
  CONN_BAUDRATE_115200 = 5,
  CONN_BAUDRATE_230400 = 6,
};

constexpr int CONN_NAME_LEN = 129;
union ConnIoctlParam {
  BOOL bEnableDevice;
  INT32 deviceTimeout;
  char szRemoteName[CONN_NAME_LEN];
  char szLocalName[CONN_NAME_LEN];
  INT32 baudRate;  // ConnBaudRate
  BOOL bEnableRetr;
  INT32 retrTimeout;
  INT32 retrCount;
};

// ---- Flat interface ---------------------------------------------------------------------
// DLL_CREATE sets up the rows and creates the handler "ConnMgr" in the
// system group (started at once, one map row for the event types 0x200 to
// 0xFFF0), then registers the class; FALSE when the handler cannot be
// created. DLL_DELETE closes the open channels, frees their buffers and
// timers, deletes the handler and unregisters the class.
BOOL ConnDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
// The handler of "ConnMgr".
BOOL ConnHandleEvent(WmState* pState, WmEvent* pEvent);

// A channel's handle, or -1 with the last error set (CONN_ERR_...). Every
// callback must be given ("ASSERTION_REQUIRE" otherwise).
HConn ConnOpen(ConnOpenInfo openInfo);
// Payload bytes sent (what the device accepted, at most dataLen), or -1.
// In the acknowledged modes the payload is at most 4096 bytes; in mode 1 a
// new send replaces the frame in flight.
INT32 ConnSend(HConn hConn, const void* pData, INT32 dataLen);
BOOL ConnIoctl(HConn hConn, INT32 cmd, void* pParam);
// Closes the device client (its result); FALSE for a channel not open.
BOOL ConnClose(HConn hConn);

// The frame check: CRC-16 with polynomial 0x8005, most significant bit
// first, initial value 0xFFFF, no reflection, no final XOR. Over a frame
// with its check appended (high byte first) the result is 0.
UINT16 ConnCrc16(const BYTE* pData, INT32 len);

// The IrDA link callback a CONN_TYPE_LINK event carries in pParam3.
typedef void (*ConnIrdaLinkCallback)(ULONG param1, INT32 event, INT32 error);
