// The PictBridge board glue (OEM/OemDev_PB): the kit's PTP pipe (events,
// reads, writes), the OEM-task message 0xE005 through which USB driver
// starts, raw USB data and PTP data reach the "VAZIZEZ" task, the still-
// image USB mode for printing, the files of a print job, and the
// notifications to the print application's event handler "Pictbridge".
// The PTP responder and DPS client are OEM/oemdev_pb_dps.
//
// PTP events arrive in the kit's USB task, message 0xE005 on the OEM
// message task, application calls on the print application's task.
//
// Relies on the PTP responder and DPS client, the OEM message task, the
// USB board port and class-mode selection, the phone status's USB flag,
// the event manager, the file manager and the kit's USB stack.
#pragma once

#include "chipkit/KitMsg.h"
#include "oemdev_pb_dps.h"

// Payload of message 0xE005.
enum PTPUSBEvent : UINT32 {
  OEM_PTP_COMMAND = 1,
  OEM_PTP_DATA = 2,
  OEM_USB_PTP_DRIVER = 3,
  OEM_USB_MTP_DRIVER = 4,
  OEM_USB_DATA_IND = 5,
};

// Events of the kit's PTP function.
enum : int {
  PTP_CLASSCMD_REQUEST = 0,
  PTP_READDATA_REQUEST = 1,
  PTP_READDATA_COMPLETE = 2,
  PTP_WRITEDATA_COMPLETE = 3,
};
constexpr const char* PB_EVENT_HANDLER_NAME = "Pictbridge";

// Posts message 0xE005 with `dataType` to the OEM message task.
BOOL PTPSendMessageToOemTask(UINT32 dataType);
// Handler of 0xE005 on the OEM message task.
BOOL OemPtpEventInd(InterTaskMsg_t* inMsg);
// The kit's PTP events.
void OemPtpEventHandler(int eventEP, int event, UINT8* eventData, UINT32 eventLen);
// Writes on the PTP interrupt (1) or bulk-in (2) pipe.
int OemPtpUsbWrite(int pipe, UINT8* packet, int len);
// EV_NOTIFY nType 768 to "Pictbridge" with param2 `type` and param1
// `detail`; nothing when no handler has that name.
void OemPbNotify(UINT32 type, UINT32 detail);
// EV_NOTIFY nType EM_NOTIFY_PB_DETECTION_DONE to "Pictbridge".
void OemPbNotifyDetectionDone();

void OemPBInitialize();
BOOL OemGetPrinterConnectedStatus();
// Opens the job's files (closing an earlier job's) and starts it; -1 when
// a file cannot be opened or the job is refused.
int Oem_PB_Print_File(const PrintInfo* pPrintInfo);
void Oem_PB_Cancel_Print();
void OemStartNegotiation();
// PictBridge on or off for the next USB connection; with a cable in,
// Set_PB_Usb switches the port to the still-image mode at once.
void Set_PB_Usb();
void Set_Default_Usb();
BOOL OemIsPictBridgeEnabled();
void OemDisablePictBridge();
// On USB insertion: a print asked for while no cable was in gets the
// still-image mode now.
void OemUsbEnablePendingPrint();
BOOL Oem_Getprintstatus();
BOOL Oem_IsUsbSetToPB();
BOOL PictBridgeConnect();
// Stubs of this board.
void Oem_Disable_Pb_Events();
void OemPBLogMsg();
