// The USB device's board port (OEM/OemDevUSB) over the kit's serial and USB
// adapter: the platform's own framing of packets on the raw serial pipe
// (0x7F, length, type, body, 0x7E) and its unframing from a receive ring,
// the routing of raw bytes to the open PC-connection service, the bridge
// of the kit's MTP pipe to the media-transfer layer (with deferral of reads
// the layer cannot take yet), the PC-suite connection's end, and the mode
// in force (OemUsbMode) with the cable-removal teardown.
//
// Receive callbacks and MTP events run in the kit's serial or USB task, the
// deferral timers in the kit's timer context. The ring has one producer and
// one consumer (the receive callback), so it takes no lock.
//
// Relies on the USB device, the class-mode selection, the media-transfer
// USB glue, the driver settings, the NV items and the kit's USB stack.
#pragma once

#include "DevUsb.h"

// The mode in force.
enum OemUsbModeEnum : int { OEM_DEFAULT = 0, OEM_ACM = 1, OEM_MTP = 2, OEM_MSC = 3, OEM_PTP = 4 };
extern OemUsbModeEnum OemUsbMode;

// Build settings: the maker's USB vendor ids and descriptor strings.
constexpr UINT16 OEM_USB_VENDOR_ID = 0xF0CA;
constexpr UINT16 OEM_USB_MTP_VENDOR_ID = 0xF0CA;
constexpr UINT16 OEM_USB_PTP_VENDOR_ID = 0xF0CB;
constexpr const char* OEM_USB_MANUFACTURER = "Corvane";

// Data paths of the service routing.
enum EUsbDataPath : int { USB_DPATH_CP = -1, USB_DPATH_DEFAULT = 0, USB_DPATH_AP = 1 };
struct SUsbSvcPath {
  UsbPacketType ePacketType;
  EUsbDataPath eDataPath;
};
extern const SUsbSvcPath sUsbSvcPath[];
extern UsbPacketType gUsbSvcPacket;  // the open service, 0 when none

// Unframing state.
enum EUsbRxState : int {
  USB_START_FLAG_S = 0,
  USB_LENGTH1_S = 1,
  USB_LENGTH2_S = 2,
  USB_TYPECHECK_S = 3,
  USB_BODY_N_STOP_S = 4,
};
struct SUsbNimbRx {
  EUsbRxState state;
  BOOL bOrvelPacket;
  int nRcvdLen;
  int nToBeRcvdLen;
  UsbPacketType type;
};
constexpr int USB_RX_BUF_SIZE = 4096;
constexpr UINT8 USB_START_FLAG = 0x7F;
constexpr UINT8 USB_STOP_FLAG = 0x7E;
extern SUsbNimbRx sUsbNimbRx;
extern UINT8 usb_rx_buf[USB_RX_BUF_SIZE];
extern int usb_rx_inp;
extern int usb_rx_outp;

// Serial handles of the PC link: the USB AT pipe and the Bluetooth
// network-access link (-1 when closed).
extern int gUsbAtHandle;
extern int gBtNaHandle;
extern BOOL gbPcSuiteConnected;    // a PC suite talks over USB
extern BOOL gbBtPcSuiteConnected;  // ... over Bluetooth

// MTP over the kit's adapter.
constexpr UINT32 OEM_MTP_READ_BUFFER_SIZE = 32768;
enum : int { MTP_CONTROL_EP = 0, MTP_EVENT_EP = 1, MTP_DATA_EP = 2 };
enum : int {
  MTP_CLASSCMD_REQUEST = 0,
  MTP_READDATA_REQUEST = 1,
  MTP_READDATA_COMPLETE = 2,
  MTP_WRITEDATA_COMPLETE = 3,
};
enum : UINT8 {
  MTP_HOST_CANCEL_REQUEST = 100,
  MTP_HOST_EXTENDED_EVENT = 101,
  MTP_HOST_RESET_REQUEST = 102,
  MTP_HOST_DEVICE_STATUS_REQUEST = 103,
};
constexpr UINT32 USBCMD_MTPEVENT = 1;
constexpr UINT32 DRIVER_READDATA_INDICATION = MTP_READDATA_REQUEST;
extern UINT8 gOemMtpRxBuffer[OEM_MTP_READ_BUFFER_SIZE];

void OemUsbInit();
BOOL OemUsbOpen(UsbPacketType packet);
BOOL OemUsbClose(UsbPacketType packet);
int OemUsbWrite(UsbPacketType packet, char* pPacket, int packetLen);
int OemUsbRead(char* buf, int n);
void OemUsbSelectUSB(int usbMode, int askMode);
BOOL OemUsbSvcOpen(UsbPacketType ePacket);
BOOL OemUsbSvcClose(UsbPacketType ePacket);
BOOL OemUsbSvcCheck(UsbPacketType ePacket);
BOOL OemUsbCompositeAdminMode();
void OemUsbCloseObexConnect();
BOOL OemPcSyncCheckObexMode(const char* cmd);
void OemClearObexBuffer();
void OemDisableUsbSelection();
void OemusbMtpSetEventHandler();

// Raw bytes from the kit's serial and USB adapters.
void _UsbReceiveCallback(const UINT8* pPacket, int len);
void __UsbProcessRxData();
EUsbDataPath _UsbCheckDataPath(const UINT8* pPacket);

// The kit's MTP events (endpoint 0 control, 2 data).
void OemMtpEventHandler(int eventEP, int event, UINT8* eventData, UINT32 eventLen);
// Whether a deferral timer of the control (0) or data (2) pipe runs.
BOOL _OemMtpDeferralRunning(int endpoint);
