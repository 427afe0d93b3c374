// The PictBridge board glue (OemDev_PB.h).
//
// Relies on the OEM message task, the USB board port, the chip kit's
// messages and the kit's USB stack.
#include "OemDev_PB.h"

#include <drvkit/UsbKit.h>

#include <cstring>

#include "OemDevPhoneStatus.h"
#include "OemDevUSB.h"
#include "OemMessageHandler.h"
#include "Zoze_driver_usb.h"

namespace {
BOOL gbPictBridgeEnabled = FALSE;
}

void Set_PB_Usb() {
  if (OemIsUSBInserted()) ZozeUsbSelectPTPUSB();
  gbPictBridgeEnabled = TRUE;
}

void Set_Default_Usb() { gbPictBridgeEnabled = FALSE; }
BOOL OemIsPictBridgeEnabled() { return gbPictBridgeEnabled; }
void OemDisablePictBridge() { gbPictBridgeEnabled = FALSE; }

void OemUsbEnablePendingPrint() {
  if (!gbPictBridgeEnabled) return;
  OemUsbMode = OEM_PTP;
  Set_PB_Usb();
}

BOOL PTPSendMessageToOemTask(UINT32 dataType) {
  InterTaskMsg_t* msg = AllocInterTaskMsgFromHeap(MSG_DEV_PTP_IND, sizeof(UINT32));
  if (msg == nullptr) return FALSE;
  std::memcpy(msg->dataBuf, &dataType, sizeof dataType);
  PostMsgToOem(msg);
  return TRUE;
}

BOOL OemPtpEventInd(InterTaskMsg_t* inMsg) {
  UINT32 type = 0;
  if (inMsg->dataBuf != nullptr && inMsg->dataLength >= sizeof type)
    std::memcpy(&type, inMsg->dataBuf, sizeof type);
  switch (type) {
    case OEM_PTP_COMMAND:
    case OEM_PTP_DATA:
      // PTP containers for the responder of PictBridge printing, which this
      // image does not hold yet: nothing reads them.
      SysDebugPrintf(MID_USB, "OemPtpEventInd: PTP data(%u) without a responder\n", (unsigned)type);
      break;
    case OEM_USB_PTP_DRIVER:
      JUsbAdapter_OpenPtp();
      break;
    case OEM_USB_MTP_DRIVER:
      break;
    case OEM_USB_DATA_IND:
      __UsbProcessRxData();
      break;
    default:
      OemUsbMode = OEM_DEFAULT;
      JUsbAdapter_SelectClassMode(ZOZE_CLASS_COMPOSITE);
      break;
  }
  return TRUE;
}
