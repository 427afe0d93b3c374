// The PictBridge board glue (OemDev_PB.h).
//
// Relies on the PTP responder and DPS client, the OEM message task, the
// USB board port and class-mode selection, the phone status, the event
// manager, the file manager and the kit's USB stack.
#include "OemDev_PB.h"

#include <cstring>

#include "DevKeypad.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "OemDevPhoneStatus.h"
#include "OemDevUSB.h"
#include "OemMessageHandler.h"
#include "Zoze_driver_usb.h"
#include "drvkit/UsbKit.h"

#define OEM_PB_STUB() SysDebugPrintf(MID_USB, "STUB code f:%s l:%d\n", __func__, __LINE__)

namespace {

BOOL gbPictBridgeEnabled = FALSE;
BOOL gbModeChangePending = FALSE;
// Bytes the last read of the PTP pipe brought into s_ptp_buffer, until the
// read's completion hands them on.
UINT32 gPtpReadCount = 0;

void SendToPictbridge(UINT16 nType, UINT32 param1, UINT32 param2) {
  HEventHandler h = WmGetEventHandlerByName(PB_EVENT_HANDLER_NAME);
  if (h != INVALID_HOBJ) _DevSendNotifyEventEx(h, nType, param1, param2);
}

// A buffer of the kit: its first 32-bit word is the container's length.
void HandBufferToReceiver(const UINT8* buffer, UINT32 size) {
  UINT32 len = (UINT32)buffer[0] | ((UINT32)buffer[1] << 8) | ((UINT32)buffer[2] << 16) |
               ((UINT32)buffer[3] << 24);
  if (len > size) len = size;
  USB_BulkOut_Callback(buffer, len);
}

}  // namespace

void OemPbNotify(UINT32 type, UINT32 detail) { SendToPictbridge(PB_EVENT_NTYPE, detail, type); }
void OemPbNotifyDetectionDone() { SendToPictbridge(EM_NOTIFY_PB_DETECTION_DONE, 0, 0); }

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
      HandBufferToReceiver(gOemMtpRxBuffer, sizeof gOemMtpRxBuffer);
      break;
    case OEM_PTP_DATA:
      HandBufferToReceiver(s_ptp_buffer, sizeof s_ptp_buffer);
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

void OemPtpEventHandler(int eventEP, int event, UINT8* /*eventData*/, UINT32 /*eventLen*/) {
  switch (event) {
    case PTP_CLASSCMD_REQUEST:
      SysDebugPrintf(MID_USB, "OemPtpEventHandler: class request on endpoint %d\n", eventEP);
      break;
    case PTP_READDATA_REQUEST: {
      int got = JUsbAdapter_ReadPTP(eventEP, s_ptp_buffer, sizeof s_ptp_buffer);
      if (got < (int)sizeof s_ptp_buffer) std::memset(s_ptp_buffer + (got < 0 ? 0 : got), 0, 4);
      gPtpReadCount = got < 0 ? 0 : (UINT32)got;
      break;
    }
    case PTP_READDATA_COMPLETE: {
      // The bytes the read brought, not the length the first word claims: a
      // container split over reads continues in the next one, and what an
      // earlier read left behind in the buffer is never taken as its tail.
      UINT32 n = gPtpReadCount;
      gPtpReadCount = 0;
      if (n > 0) USB_BulkOut_Callback(s_ptp_buffer, n);
      break;
    }
    case PTP_WRITEDATA_COMPLETE:
      DPS_WriteComplete();
      break;
    default:
      break;
  }
}

int OemPtpUsbWrite(int pipe, UINT8* packet, int len) {
  if (pipe != 1 && pipe != 2) return 0;
  return JUsbAdapter_WritePTP(pipe, packet, (uint32_t)len);
}

void OemPBInitialize() {
  DPS_Init();
  DPS_CloseSession();
}
BOOL OemGetPrinterConnectedStatus() { return OemIsUSBInserted(); }

int Oem_PB_Print_File(const PrintInfo* pPrintInfo) {
  if (pPrintInfo == nullptr || pPrintInfo->numFiles < 0) return -1;
  if (pPrintInfo->numFiles > DPS_FILE_MAX) return DPS_PrintJobSelections(pPrintInfo);
  DPS_CloseFiles();
  for (int i = 0; i < pPrintInfo->numFiles; ++i) {
    s_dps_fileinfo[i] = FmOpenFile(pPrintInfo->filenames[i], FM_READ);
    if (s_dps_fileinfo[i] == INVALID_HOBJ) {
      SysDebugPrintf(MID_USB, "Oem_PB_Print_File: FileOPEN Error");
      DPS_CloseFiles();
      return -1;
    }
  }
  int r = DPS_PrintJobSelections(pPrintInfo);
  if (r != 0) DPS_CloseFiles();  // a job that did not start keeps no files open
  return r;
}

void Oem_PB_Cancel_Print() { DPS_AbortJob(); }
void OemStartNegotiation() { OemPbNotify(PB_NOTIFY_NEGOTIATION_START, 0); }

void Set_PB_Usb() {
  if (OemIsUSBInserted()) {
    DPS_Init();
    DPS_CloseSession();  // a new connection: the printer opens its own session
    JUsbAdapter_RegisterPtpEventHandler(OemPtpEventHandler);
    ZozeUsbSelectPTPUSB();
  } else {
    gbModeChangePending = TRUE;  // the still-image mode waits for the cable
  }
  gbPictBridgeEnabled = TRUE;
  DPS_CloseFiles();
}

void Set_Default_Usb() { gbPictBridgeEnabled = FALSE; }
BOOL OemIsPictBridgeEnabled() { return gbPictBridgeEnabled; }
void OemDisablePictBridge() { gbPictBridgeEnabled = FALSE; }

void OemUsbEnablePendingPrint() {
  if (!gbPictBridgeEnabled) return;
  OemUsbMode = OEM_PTP;
  Set_PB_Usb();
}

BOOL Oem_Getprintstatus() { return gPictPrintOn; }
BOOL Oem_IsUsbSetToPB() { return TRUE; }

BOOL PictBridgeConnect() {
  if (gbModeChangePending) {
    gbModeChangePending = FALSE;
    OemUsbSelectUSB(2, 2);
  }
  return TRUE;
}

void Oem_Disable_Pb_Events() { OEM_PB_STUB(); }
void OemPBLogMsg() { OEM_PB_STUB(); }
