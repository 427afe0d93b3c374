// The USB device's board port (OemDevUSB.h): raw-pipe framing and
// unframing, service routing, the MTP bridge with its read deferral, the
// PC-suite connection's end and the cable-removal teardown.
//
// Relies on the USB device, the class-mode selection, the media-transfer
// USB glue, the PictBridge port (its OEM-task messages), the driver
// settings, the NV items, the chip kit's timers and the kit's USB stack.
#include "OemDevUSB.h"

#include <strings.h>

#include <cstring>

#include "DriverNV.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemBluetooth.h"
#include "OemDev_PB.h"
#include "OsAL.h"
#include "Zoze_driver_usb.h"
#include "chipkit/ChipKit.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"
#include "zoze_mtp_if.h"

OemUsbModeEnum OemUsbMode = OEM_DEFAULT;
UsbPacketType gUsbSvcPacket = USB_PACKET_NONE;
const SUsbSvcPath sUsbSvcPath[] = {
    {USB_PACKET_COMMCONNECTION, USB_DPATH_AP}, {USB_PACKET_WSSSYNC, USB_DPATH_AP},
    {USB_PACKET_NMEA, USB_DPATH_AP},           {USB_PACKET_PCBROWSING, USB_DPATH_CP},
    {USB_PACKET_NONE, USB_DPATH_DEFAULT},
};
SUsbNimbRx sUsbNimbRx = {USB_START_FLAG_S, FALSE, 0, 0, USB_PACKET_NONE};
UINT8 usb_rx_buf[USB_RX_BUF_SIZE];
int usb_rx_inp = 0;
int usb_rx_outp = 0;
int gUsbAtHandle = SERIAL_HANDLE_USB_AT;
int gBtNaHandle = SERIAL_HANDLE_BT_NA;
BOOL gbPcSuiteConnected = FALSE;
BOOL gbBtPcSuiteConnected = FALSE;
UINT8 gOemMtpRxBuffer[OEM_MTP_READ_BUFFER_SIZE];

namespace {

UINT8 gUsbRxPacket[USB_PACKET_LEN_MAX];
UINT8 gUsbTxBuffer[USB_PACKET_LEN_MAX + 5];

// One-shot deferral timers of the MTP control and data pipes.
Timer_t gMtpCtrlTimer = nullptr;
Timer_t gMtpDataTimer = nullptr;

Timer_t& TimerOf(int endpoint) {
  return endpoint == MTP_CONTROL_EP ? gMtpCtrlTimer : gMtpDataTimer;
}

void DestroyTimer(Timer_t& timer) {
  if (timer == nullptr) return;
  OSTIMER_Stop(timer);
  OSTIMER_DestroyDebug(timer, __FILE__, __LINE__);
  timer = nullptr;
}

// The deferral's expiry: ends its own timer and loops the read request back
// through the kit's MTP command queue.
void DeferralExpired(UInt32 endpoint) {
  DestroyTimer(TimerOf((int)endpoint));
  const uint32_t command[4] = {USBCMD_MTPEVENT, endpoint, DRIVER_READDATA_INDICATION, 0};
  JUsbAdapter_PostMtpCommand(command);
}

void Defer(int endpoint) {
  Timer_t& timer = TimerOf(endpoint);
  if (!ASSERT_TEXT(timer == nullptr, "deferral timer not running")) return;
  timer = OSTIMER_CreateDebug(endpoint == MTP_CONTROL_EP ? "MtpCtrlTm" : "MtpDataTm",
                              DeferralExpired, (UInt32)endpoint, 1, 0, __FILE__, __LINE__);
  if (ASSERT_TEXT(timer != nullptr, "OSTIMER_Create")) OSTIMER_Start(timer);
}

UINT32 RingUsed() {
  return (UINT32)((usb_rx_inp - usb_rx_outp + USB_RX_BUF_SIZE) % USB_RX_BUF_SIZE);
}
UINT8 RingAt(UINT32 offset) { return usb_rx_buf[(usb_rx_outp + offset) % USB_RX_BUF_SIZE]; }
void RingConsume(UINT32 n) { usb_rx_outp = (int)((usb_rx_outp + n) % USB_RX_BUF_SIZE); }

int WriteRaw(int handle, const void* data, int len) {
  if (handle < 0) return -1;
  return SERIAL_Write(handle, data, (uint32_t)len);
}

}  // namespace

void OemUsbInit() { SysDebugPrintf(USB_CODE, "OemUsbInit: USB port initialised.\n"); }

BOOL OemUsbOpen(UsbPacketType packet) {
  if (packet > USB_PACKET_MAX) {
    SysDebugPrintf(USB_CODE, "OemUsbOpen: [ERROR] invalid packet type[%d]\n", packet);
    ASSERT_TEXT(FALSE, "packet <= USB_PACKET_MAX");
    return FALSE;
  }
  if (packet < USB_PACKET_MTPBULK || packet > USB_PACKET_MTPZERO) {
    SysDebugPrintf(USB_CODE, "OemUsbOpen: FEATURE_CORVANE_USB_ORVEL USB was not defined.\n");
    return TRUE;
  }
  OemUsbMode = OEM_MTP;
  JUsbAdapter_SetMtpReadBufferSize(OEM_MTP_READ_BUFFER_SIZE);
  UINT32 size = JUsbAdapter_GetMtpReadBufferSize();
  if (size != OEM_MTP_READ_BUFFER_SIZE) {
    SysDebugPrintf(USB_CODE, "OemUsbOpen: [ERROR] Mtp Size is [%d]\n", (int)size);
    ASSERT_TEXT(FALSE, "MtpSize == OEM_MTP_READ_BUFFER_SIZE");
  }
  JUsbAdapter_SetVendorId(OEM_USB_MTP_VENDOR_ID);
  JUsbAdapter_RegisterMtpEventHandler(OemMtpEventHandler);
  if (userDefinedusbModel == MTP_MEDIAPLAYER)
    JUsbAdapter_OpenMtp(1);
  else if (userDefinedusbModel == MODEM_SYNCHRONIZER)
    JUsbAdapter_OpenMtp(2);
  return TRUE;
}

BOOL OemUsbClose(UsbPacketType packet) {
  if (packet > USB_PACKET_MAX) {
    SysDebugPrintf(USB_CODE, "OemUsbClose: [ERROR] invalid packet type[%d]\n", packet);
    return FALSE;
  }
  if ((packet == USB_PACKET_MTPBULK || packet == USB_PACKET_MTPINT) && OemUsbMode == OEM_MTP) {
    OemUsbMode = OEM_DEFAULT;
    JUsbAdapter_CloseMtp();
    JUsbAdapter_SelectClassMode(ZOZE_CLASS_COMPOSITE);
    DestroyTimer(gMtpCtrlTimer);
    DestroyTimer(gMtpDataTimer);
    SysDebugPrintf(USB_CODE, "OemUsbClose: [TIMER] Destroyed by USB Close\n");
  }
  return TRUE;
}

int OemUsbWrite(UsbPacketType packet, char* pPacket, int packetLen) {
  switch (packet) {
    case USB_PACKET_WSSSYNC:
      return WriteRaw(OemBluetoothNaIsConnected() ? gBtNaHandle : gUsbAtHandle, pPacket, packetLen);
    case USB_PACKET_AT:
    case USB_PACKET_PCSYNC:
    case USB_PACKET_COMMCONNECTION: {
      int sent = WriteRaw(gUsbAtHandle, pPacket, packetLen);
      SysDebugPrintf(USB_CODE, "OemUsbWrite: Sent %d(Type:%d) thru RAW USB.\n", sent, packet);
      return sent;
    }
    case USB_PACKET_MTPBULK:
      return (int)OemMtpIfSendData(reinterpret_cast<UINT8*>(pPacket), (UINT32)packetLen);
    case USB_PACKET_MTPZERO:
      return (int)OemMtpIfSendZeroPacket((UINT32)packetLen);
    case USB_PACKET_MTPINT:
      return (int)OemMtpIfSendEvent(reinterpret_cast<UINT8*>(pPacket), (UINT32)packetLen);
    default:
      break;
  }
  // The framing carries at most 2048 body bytes: a longer packet would
  // overrun the transmit buffer and be dropped by every receiver.
  if (packetLen > USB_PACKET_LEN_MAX) return -1;
  gUsbTxBuffer[0] = USB_START_FLAG;
  gUsbTxBuffer[1] = (UINT8)(packetLen & 0xFF);
  gUsbTxBuffer[2] = (UINT8)(packetLen >> 8);
  gUsbTxBuffer[3] = packet;
  std::memcpy(gUsbTxBuffer + 4, pPacket, (size_t)packetLen);
  gUsbTxBuffer[4 + packetLen] = USB_STOP_FLAG;
  int sent = WriteRaw(gUsbAtHandle, gUsbTxBuffer, packetLen + 5);
  SysDebugPrintf(USB_CODE, "OemUsbWrite: Sent %d(type=%d) thru NIMB USB.\n", sent, packet);
  return sent < 0 ? -1 : packetLen;
}

int OemUsbRead(char* buf, int n) {
  if (gUsbAtHandle < 0 || buf == nullptr || n <= 0) return 0;
  return SERIAL_Read(gUsbAtHandle, buf, (uint32_t)n);
}

void OemUsbSelectUSB(int usbMode, int askMode) {
  if (usbMode > STILL_IMAGE || askMode > STILL_IMAGE) {
    SysDebugPrintf(USB_CODE, "OemUsbSelectUSB: Not supported USB. usbMode[%d], askMode[%d]\n",
                   usbMode, askMode);
    ASSERT_TEXT(FALSE, "usbMode <= 4 && askMode <= 4");
    return;
  }
  ZozeSelectUsbMode(usbMode, askMode);
}

BOOL OemUsbSvcOpen(UsbPacketType ePacket) {
  if (ePacket > USB_PACKET_MAX) {
    SysDebugPrintf(USB_CODE, "OemUsbSvcOpen: [ERROR] invalid packet type[%d]\n", ePacket);
    return FALSE;
  }
  if (gUsbSvcPacket != USB_PACKET_NONE)
    SysDebugPrintf(USB_CODE, "OemUsbSvcOpen: [WARNING] Not closed service[%d:%d] but open again!\n",
                   gUsbSvcPacket, ePacket);
  gUsbSvcPacket = ePacket;
  return TRUE;
}

BOOL OemUsbSvcClose(UsbPacketType ePacket) {
  if (ePacket > USB_PACKET_MAX) {
    SysDebugPrintf(USB_CODE, "OemUsbSvcClose: [ERROR] invalid packet type[%d]\n", ePacket);
    return FALSE;
  }
  if (gUsbSvcPacket != ePacket)
    SysDebugPrintf(USB_CODE, "OemUsbSvcClose: [WARNING] No same service[%d:%d] but close!\n",
                   gUsbSvcPacket, ePacket);
  gUsbSvcPacket = USB_PACKET_NONE;
  return TRUE;
}

BOOL OemUsbSvcCheck(UsbPacketType ePacket) {
  if (ePacket == USB_PACKET_MAX) return gUsbSvcPacket != USB_PACKET_NONE;
  return gUsbSvcPacket == ePacket;
}

BOOL OemUsbCompositeAdminMode() {
  if (NvGetInt(NV_SI_ADM_MTP_SCREENBLOCK_CONTROL) != 1) return FALSE;
  SysDebugPrintf(USB_CODE, "OemUsbSelectUSB: Composite mode with Admin setting!!!\n");
  return TRUE;
}

void OemUsbCloseObexConnect() {
  if (OemBluetoothNaIsConnected()) {
    if (gBtNaHandle == 255) {
      SysDebugPrintf(USB_CODE, "OemUsbCloseObexConnect Invalid Handle, So return  [%x]",
                     (unsigned)gBtNaHandle);
      return;
    }
    if (gBtNaHandle >= 0) SERIAL_Close(gBtNaHandle);
    ATC_ConfigSerialDevForATC(6);
    gbBtPcSuiteConnected = FALSE;
    gBtNaHandle = -1;
    return;
  }
  if (gUsbAtHandle >= 0) SERIAL_Close(gUsbAtHandle);
  ATC_ConfigSerialDevForATC(AtcFlag != 0 || gbPcSuiteConnected ? 4 : 0);
  gbPcSuiteConnected = FALSE;
  gUsbAtHandle = -1;
}

BOOL OemPcSyncCheckObexMode(const char* cmd) {
  return cmd != nullptr && strcasecmp(cmd, "MOBEX") == 0 ? FALSE : TRUE;
}

void OemClearObexBuffer() {
  usb_rx_inp = usb_rx_outp = 0;
  sUsbNimbRx = {USB_START_FLAG_S, FALSE, 0, 0, USB_PACKET_NONE};
}

void OemDisableUsbSelection() {
  switch (OemUsbMode) {
    case OEM_MTP:
      OemMtpIfDeinitializeUsb();
      JUsbAdapter_CloseMtp();
      break;
    case OEM_MSC:
      MSC_rdwr_remove();
      ums_init = FALSE;
      break;
    case OEM_PTP:
      JUsbAdapter_ClosePtp();
      break;
    default:
      break;
  }
  OemUsbMode = OEM_DEFAULT;
  JusbAdapter_ShutDown();
}

void OemusbMtpSetEventHandler() { ZozeUsbSelectMtpUSB(); }

void _UsbReceiveCallback(const UINT8* pPacket, int len) {
  if (pPacket == nullptr || len <= 0) {
    SysDebugPrintf(USB_CODE, "_UsbReceiveCallback: empty packet dropped\n");
    return;
  }
  switch (gUsbSvcPacket) {
    case USB_PACKET_COMMCONNECTION:
    case USB_PACKET_WSSSYNC:
    case USB_PACKET_NMEA:
      OemUsbReadInd(gUsbSvcPacket, const_cast<char*>(reinterpret_cast<const char*>(pPacket)), len);
      return;
    case USB_PACKET_PCBROWSING:
      SysDebugPrintf(USB_CODE,
                     "_UsbReceiveCallback: Current packet(USB_PACKET_PCBROWSING) discarded\n");
      return;
    default:
      break;
  }
  // Append in pieces no larger than the ring's free room, unframing after
  // each, so a burst longer than the ring cannot overwrite bytes that are
  // not consumed yet.
  while (len > 0) {
    int room = USB_RX_BUF_SIZE - 1 - (int)RingUsed();
    if (room == 0) {
      // A partial frame fills the ring: it can never complete, drop it.
      OemClearObexBuffer();
      continue;
    }
    int n = len < room ? len : room;
    for (int i = 0; i < n; ++i) {
      usb_rx_buf[usb_rx_inp] = pPacket[i];
      usb_rx_inp = (usb_rx_inp + 1) % USB_RX_BUF_SIZE;
    }
    pPacket += n;
    len -= n;
    __UsbProcessRxData();
  }
}

void __UsbProcessRxData() {
  SUsbNimbRx& rx = sUsbNimbRx;
  while (RingUsed() > 0) {
    switch (rx.state) {
      case USB_START_FLAG_S:
        if (RingAt(0) == USB_START_FLAG) {
          rx.state = USB_LENGTH1_S;
          rx.bOrvelPacket = TRUE;
        }
        RingConsume(1);
        break;
      case USB_LENGTH1_S:
        rx.nToBeRcvdLen = RingAt(0);
        RingConsume(1);
        rx.state = USB_LENGTH2_S;
        break;
      case USB_LENGTH2_S:
        rx.nToBeRcvdLen |= RingAt(0) << 8;
        RingConsume(1);
        if (rx.nToBeRcvdLen > USB_PACKET_LEN_MAX) {
          rx = {USB_START_FLAG_S, FALSE, 0, 0, USB_PACKET_NONE};
        } else {
          rx.state = USB_TYPECHECK_S;
        }
        break;
      case USB_TYPECHECK_S:
        rx.type = (UsbPacketType)RingAt(0);
        RingConsume(1);
        rx.state = USB_BODY_N_STOP_S;
        rx.nRcvdLen = 0;
        break;
      case USB_BODY_N_STOP_S: {
        const UINT32 need = (UINT32)rx.nToBeRcvdLen + 1;
        if (RingUsed() < need) return;  // the rest of the frame comes later
        UINT8 stop = RingAt((UINT32)rx.nToBeRcvdLen);
        if (stop == USB_STOP_FLAG) {
          for (int i = 0; i < rx.nToBeRcvdLen; ++i) gUsbRxPacket[i] = RingAt((UINT32)i);
          rx.nRcvdLen = rx.nToBeRcvdLen;
          RingConsume(need);
          UsbPacketType type = rx.type;
          int length = rx.nToBeRcvdLen;
          rx = {USB_START_FLAG_S, FALSE, 0, 0, USB_PACKET_NONE};
          OemUsbReadInd(type, reinterpret_cast<char*>(gUsbRxPacket), length);
        } else {
          SysDebugPrintf(USB_CODE, "_UsbRx: Error(STOP=%.2X URO=%d URI=%d)\n", stop, usb_rx_outp,
                         usb_rx_inp);
          RingConsume(need);
          rx = {USB_START_FLAG_S, FALSE, 0, 0, USB_PACKET_NONE};
        }
        break;
      }
    }
  }
}

EUsbDataPath _UsbCheckDataPath(const UINT8* pPacket) {
  for (const SUsbSvcPath* p = sUsbSvcPath; p->ePacketType != USB_PACKET_NONE; ++p)
    if (p->ePacketType == gUsbSvcPacket) return p->eDataPath;
  EUsbDataPath path =
      sUsbNimbRx.state != USB_START_FLAG_S || (pPacket != nullptr && pPacket[0] == USB_START_FLAG)
          ? USB_DPATH_AP
          : USB_DPATH_CP;
  SysDebugPrintf(USB_CODE, "_UsbCheckDataPath: [TRACE] NIMB or RAW. path [%d]!!\n", path);
  return path;
}

BOOL _OemMtpDeferralRunning(int endpoint) { return TimerOf(endpoint) != nullptr; }

void OemMtpEventHandler(int eventEP, int event, UINT8* eventData, UINT32 eventLen) {
  switch (event) {
    case MTP_CLASSCMD_REQUEST: {
      UINT8 request = eventData != nullptr && eventLen > 1 ? eventData[1] : 0;
      if (request == MTP_HOST_CANCEL_REQUEST) {
        OemMtpIfCheckCancellation(1, 1);
        MtpSendFastMessageToMtpTask(1);
      } else if (request == MTP_HOST_EXTENDED_EVENT) {
        SysDebugPrintf(USB_CODE, "OemMtpEventHandler: extended event request\n");
      } else if (request == MTP_HOST_RESET_REQUEST) {
        MtpSendMessageToMtpTask(2);
        OsSleep(10);
        JUsbAdapter_WriteMTP(eventEP, nullptr, 0, 0);
      } else if (request == MTP_HOST_DEVICE_STATUS_REQUEST) {
        const bool busy = OemMtpIfCheckCancellation(0, 0) != 0;
        const UINT16 code = busy ? 0x2019 : 0x2001;
        const UINT8 status[8] = {8, 0, (UINT8)(code & 0xFF), (UINT8)(code >> 8), 0, 0, 0, 0};
        SysDebugPrintf(USB_CODE, busy ? "OemMtpEventHandler: Device Busy......\n"
                                      : "OemMtpEventHandler: Device OK......\n");
        JUsbAdapter_WriteMTP(eventEP, status, sizeof status, 0);
      }
      return;
    }
    case MTP_READDATA_REQUEST: {
      const int other = eventEP == MTP_CONTROL_EP ? MTP_DATA_EP : MTP_CONTROL_EP;
      if (eventEP == MTP_CONTROL_EP && _OemMtpDeferralRunning(MTP_DATA_EP))
        SysDebugPrintf(USB_CODE, "OemMtpEventHandler: [TIMER] DATA TIMER WORKING\n");
      if (OemMtpIfUsbStatus(0, 0) == 1 && !_OemMtpDeferralRunning(other)) {
        OemMtpIfUsbStatus(1, 0);
        JUsbAdapter_ReadMTP(eventEP, gOemMtpRxBuffer, OEM_MTP_READ_BUFFER_SIZE);
      } else {
        Defer(eventEP);
      }
      return;
    }
    case MTP_READDATA_COMPLETE:
      if (OemMtpIfCheckCancellation(0, 0) != 0 && eventEP == MTP_DATA_EP) {
        SysDebugPrintf(USB_CODE, "OemMtpEventHandler: DISCARD PACKET!!!");
        OemMtpIfUsbStatus(1, 1);
      } else if (OemMtpIfCheckCancellation(0, 0) != 0 && eventEP == MTP_CONTROL_EP) {
        JUsbAdapter_CancelReadMTP(MTP_CONTROL_EP);
        JUsbAdapter_WriteMTP(MTP_CONTROL_EP, nullptr, 0, 0);
        OemMtpIfInitCancellation();
      } else {
        __OemMtpIfRecieveCallback(eventData, eventLen);
      }
      return;
    case MTP_WRITEDATA_COMPLETE:
      __OemMtpIfSendCallback();
      return;
    default:
      SysDebugPrintf(USB_CODE, "OemMtpEventHandler: unknown event(%d) on ep %d\n", event, eventEP);
      return;
  }
}
