// The USB device's operations (DevUsb.h): the client table, writes,
// delivery of received packets, the PC-connection service helpers and the
// settings screen's mode choice.
//
// Relies on the system base, the NV items and the USB board port.
#include "DevUsb.h"

#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemDevUSB.h"

UsbCallback usbClient[USB_PACKET_MAX];

namespace {

bool ValidHandle(HUsbClient h) { return h > USB_PACKET_NONE && h < USB_PACKET_MAX; }

}  // namespace

HUsbClient UsbOpen(UsbPacketType packet, UsbCallback callback) {
  if (!ASSERT_TEXT((packet > USB_PACKET_NONE && packet < USB_PACKET_MAX) && (callback != nullptr),
                   "(packet > USB_PACKET_NONE && packet < USB_PACKET_MAX) && (callback != NULL)"))
    return -1;
  if (!OemUsbOpen(packet)) {
    SysDebugPrintf(USB_CODE, "UsbOpen: Open failed(packet:%d).\n", packet);
    return -1;
  }
  usbClient[packet] = callback;
  return packet;
}

BOOL UsbClose(HUsbClient hUsbClient) {
  if (!REQUIRE_TEXT(ValidHandle(hUsbClient),
                    "hUsbClient > USB_PACKET_NONE && hUsbClient < USB_PACKET_MAX"))
    return FALSE;
  usbClient[hUsbClient] = nullptr;
  if (!OemUsbClose((UsbPacketType)hUsbClient)) {
    SysDebugPrintf(USB_CODE, "UsbClose: Close failed(packet:%d hUsbClient=%.8X).\n", hUsbClient,
                   (unsigned)hUsbClient);
    return FALSE;
  }
  SysDebugPrintf(USB_CODE, "UsbClose: Close OK(packet:%d hUsbClient:%.8X).\n", hUsbClient,
                 (unsigned)hUsbClient);
  return TRUE;
}

int UsbWrite(HUsbClient hUsbClient, char* pPacket, int packetLen) {
  if (!ASSERT_TEXT(ValidHandle(hUsbClient) && pPacket != nullptr && packetLen > 0,
                   "hUsbClient valid && pPacket != NULL && packetLen > 0"))
    return -1;
  return OemUsbWrite((UsbPacketType)hUsbClient, pPacket, packetLen);
}

BOOL OemUsbReadInd(UsbPacketType packet, char* pPacket, int packetLen) {
  if (packetLen < 1) return TRUE;
  if (packetLen > USB_PACKET_LEN_MAX) {
    SysDebugPrintf(USB_CODE, "OemUsbReadInd: packet len is overflowed[%d]\n", packetLen);
    return FALSE;
  }
  if (packet >= USB_PACKET_MAX || usbClient[packet] == nullptr) {
    SysDebugPrintf(USB_CODE, "OemUsbReadInd: UsbClient[%d] is NULL(Type:%d Len:%d)\n", packet,
                   packet, packetLen);
    return FALSE;
  }
  usbClient[packet](pPacket, (UINT16)packetLen);
  return TRUE;
}

BOOL UsbSvcOpen(UsbPacketType ePacket) { return OemUsbSvcOpen(ePacket); }
BOOL UsbSvcClose(UsbPacketType ePacket) { return OemUsbSvcClose(ePacket); }
BOOL UsbSvcCheck(UsbPacketType ePacket) { return OemUsbSvcCheck(ePacket); }

void UsbOpenJavaConnect(BOOL bOpen) {
  SysDebugPrintf(USB_CODE, "UsbOpenJavaConnect: open or close [%s]\n", bOpen ? "OPEN" : "CLOSE");
  if (bOpen)
    OemUsbSvcOpen(USB_PACKET_COMMCONNECTION);
  else
    OemUsbSvcClose(USB_PACKET_COMMCONNECTION);
}

BOOL UsbCheckJavaConnect() {
  BOOL open = OemUsbSvcCheck(USB_PACKET_COMMCONNECTION);
  SysDebugPrintf(USB_CODE, "UsbCheckJavaConnect: current status [%s]\n", open ? "OPEN" : "CLOSE");
  return open;
}

void UsbCloseObexConnect() { OemUsbSvcClose(USB_PACKET_WSSSYNC); }

void UsbModeChangeNotify(int /*nCurUsb*/) {}

void _UsbSelectionFor(BOOL bAuto, int nSelUsb, int* pMain, int* pAsk) {
  int main = 0, ask = 1;
  if (bAuto) {
    int nv = NvGetInt(NV_SI_MTP_ACTIVATION);
    if (nv >= 0 && nv <= VTP_USB) {
      main = nv;
    } else {
      SysDebugPrintf(USB_CODE, "OemUsbSelectUSB: [ERROR!] Unknown AUTO USB mode!!.\n");
    }
  } else if (nSelUsb >= DEFAULT_USB && nSelUsb <= VTP_USB) {
    main = nSelUsb;
  } else if (nSelUsb >= ASK_DEFAULT_USB && nSelUsb <= ASK_VTP_USB) {
    main = SELECT_USB;
    ask = nSelUsb == ASK_DEFAULT_USB ? 0 : nSelUsb - ASK_DEFAULT_USB + 1;
  } else {
    SysDebugPrintf(USB_CODE, "OemUsbSelectUSB: [ERROR!] Unknown Manual USB mode!!.\n");
  }
  *pMain = main;
  *pAsk = ask;
}

void UsbSelectMode(BOOL bAuto, int nSelUsb) {
  SysDebugPrintf(USB_CODE, "UsbSelectMode: auto[%s], selected USB mode[%d]\n",
                 bAuto ? "TRUE" : "FALSE", nSelUsb);
  int main = 0, ask = 1;
  _UsbSelectionFor(bAuto, nSelUsb, &main, &ask);
  OemUsbSelectUSB(main, ask);
}
