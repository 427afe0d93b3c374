// The PictBridge board glue (OEM/OemDev_PB), as far as the USB modes use
// it: the OEM-task message 0xE005 through which USB driver starts, raw USB
// data and PTP data reach the "VAZIZEZ" task. The PTP responder and DPS
// client of printing are not part of this image; PTP data is logged and
// left.
//
// Relies on the OEM message task and the USB board port.
#pragma once

#include <chipkit/KitMsg.h>

#include "SysBase.h"

// Payload of message 0xE005.
enum PTPUSBEvent : UINT32 {
  OEM_PTP_COMMAND = 1,
  OEM_PTP_DATA = 2,
  OEM_USB_PTP_DRIVER = 3,
  OEM_USB_MTP_DRIVER = 4,
  OEM_USB_DATA_IND = 5,
};

// PictBridge on or off for the next USB connection; with a cable in, Set_PB_Usb
// switches the port to the still-image mode at once.
void Set_PB_Usb();
void Set_Default_Usb();
BOOL OemIsPictBridgeEnabled();
void OemDisablePictBridge();
// On USB insertion: a print asked for while no cable was in gets the
// still-image mode now.
void OemUsbEnablePendingPrint();

// Posts message 0xE005 with `dataType` to the OEM message task.
BOOL PTPSendMessageToOemTask(UINT32 dataType);
// Handler of 0xE005 on the OEM message task.
BOOL OemPtpEventInd(InterTaskMsg_t* inMsg);
