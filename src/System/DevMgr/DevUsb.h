// The USB device (component TDevUsb, class CID_USB, module MID_USB): the
// platform's packet channels over the handset's USB port. A client opens a
// channel by packet type with a receive callback (the handle is the packet
// type), writes packets, and gets its received packets back through
// OemUsbReadInd, in the context of the kit's serial or USB task. Beside the
// channels: the PC-connection services of the OEM port (which client takes
// raw bytes), the Java and PC-suite connection helpers, and the settings
// screen's choice of USB mode.
//
// The board side is OEM/OemDevUSB (framing on the raw serial pipe, MTP
// bridge) and the class-mode selection Zoze_driver_usb.
//
// Relies on the device frame, the NV items and the USB board port.
#pragma once

#include "DevFrame.h"

constexpr UINT32 USB_CODE = MID_USB;

// Packet types; the handle of a client is its packet type.
enum UsbPacketType : UINT8 {
  USB_PACKET_NONE = 0,
  USB_PACKET_PROTO = 1,
  USB_PACKET_PROTOPPP = 2,
  USB_PACKET_FILE = 3,
  USB_PACKET_DIAG = 4,
  USB_PACKET_USER = 5,
  USB_PACKET_AT = 6,
  USB_PACKET_PCSYNC = 7,
  USB_PACKET_COMMCONNECTION = 8,
  USB_PACKET_WSSSYNC = 9,
  USB_PACKET_MTPBULK = 32,
  USB_PACKET_MTPINT = 33,
  USB_PACKET_MTPZERO = 34,
  USB_PACKET_PCBROWSING = 35,
  USB_PACKET_NMEA = 36,
  USB_PACKET_CRCPROTO = 64,
  USB_PACKET_CRCPROTOPPP = 65,
  USB_PACKET_CRCFILE = 66,
  USB_PACKET_CRCDIAG = 67,
  USB_PACKET_CRCUSER = 68,
  USB_PACKET_MAX = 69,
};

// Largest packet body a client receives or the framing carries.
constexpr int USB_PACKET_LEN_MAX = 2048;

// Receive callback of a client: the packet and its length.
typedef void (*UsbCallback)(char* pPacket, UINT16 packetLen);
typedef int HUsbClient;

// The user's choice of USB mode (userDefinedusbModel).
enum UsbDeviceMode : int {
  USB_INVALID_MODE = -1,
  MODEM_SYNCHRONIZER = 0,
  ASK_ON_CONNECTION = 1,
  MTP_MEDIAPLAYER = 2,
  UMS_MASSSTORAGE = 3,
  STILL_IMAGE = 4,
  ZOZE_USB_DRIVER = 5,
  NON_ASK_ON_CONNECTION = 6,
  MAX_USB_IFACE = 7,
};

// The settings screen's choice.
enum UsbSelectType : int {
  DEFAULT_USB = 0,
  SELECT_USB = 1,
  MTP_USB = 2,
  UMS_USB = 3,
  VTP_USB = 4,
  MAX_USB = 5,
  ASK_DEFAULT_USB = 6,
  ASK_MTP_USB = 7,
  ASK_UMS_USB = 8,
  ASK_VTP_USB = 9,
};

struct EDevUSB {
  SysAddRefFn AddRef;
  SysReleaseFn Release;
  SysDispatchFn Dispatch;
  HUsbClient (*Open)(UsbPacketType packet, UsbCallback callback);
  BOOL (*Close)(HUsbClient hUsbClient);
  int (*Write)(HUsbClient hUsbClient, char* pPacket, int packetLen);
};
static_assert(sizeof(EDevUSB) == 6 * sizeof(void*), "EDevUSB has 6 slots");

struct TDevUsb {
  const EDevUSB* pVtblEDevUSB;
  ULONG sb;
  UINT32 refCount;
};
extern TDevUsb devUsb;

// The client table: one callback per packet type (slot 0 never used).
extern UsbCallback usbClient[USB_PACKET_MAX];

BOOL UsbDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
UINT32 __UsbAddRef();
UINT32 __UsbRelease();

// The handle (the packet type), or -1.
HUsbClient UsbOpen(UsbPacketType packet, UsbCallback callback);
BOOL UsbClose(HUsbClient hUsbClient);
// Bytes sent, or -1.
int UsbWrite(HUsbClient hUsbClient, char* pPacket, int packetLen);
// Delivers a received packet to its client (runs the callback here).
BOOL OemUsbReadInd(UsbPacketType packet, char* pPacket, int packetLen);

BOOL UsbSvcOpen(UsbPacketType ePacket);
BOOL UsbSvcClose(UsbPacketType ePacket);
BOOL UsbSvcCheck(UsbPacketType ePacket);
void UsbOpenJavaConnect(BOOL bOpen);
BOOL UsbCheckJavaConnect();
void UsbCloseObexConnect();
void UsbModeChangeNotify(int nCurUsb);
// The settings screen's choice: auto takes NV_SI_MTP_ACTIVATION.
void UsbSelectMode(BOOL bAuto, int nSelUsb);
// The (main, ask) pair UsbSelectMode hands to OemUsbSelectUSB.
void _UsbSelectionFor(BOOL bAuto, int nSelUsb, int* pMain, int* pAsk);
