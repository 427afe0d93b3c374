// PictBridge printing's flat interface (Dev_PB.h).
//
// Relies on the PictBridge board glue and the phone status's USB flag.
#include "Dev_PB.h"

#include "OemDevPhoneStatus.h"

namespace {

// Without a cable there is no printer to ask.
bool PrinterThere() {
  if (OemIsUSBInserted()) return true;
  OemPbNotify(PB_NOTIFY_ERROR_STATUS, PB_NO_PRINTER);
  return false;
}

}  // namespace

void PB_Negotiation_1stLevel(NegotiationInfo_1stLevel* nego1) {
  if (!PrinterThere()) return;
  OemStartNegotiation();
  DPS_Negotiation_1stLevel(nego1);
}

void PB_Negotiation_2ndLevel(NegotiatiationInfo_2ndLevel* nego2) {
  if (!PrinterThere()) return;
  DPS_Negotiation_2ndLevel(nego2);
}

int PB_Print_File(const PrintInfo* pPrintInfo) {
  SysDebugPrintf(MID_USB, "Pictbridge *** PB_Print_file\n");
  return Oem_PB_Print_File(pPrintInfo);
}

void PB_Cancel_Print() {
  SysDebugPrintf(MID_USB, "Pictbridge *** PB_Cancel_Print\n");
  Oem_PB_Cancel_Print();
}

BOOL PB_GetPrinterConnectedStatus() { return OemGetPrinterConnectedStatus(); }
BOOL PB_Disable_Events() { return TRUE; }
BOOL PB_UsbModeChange() { return TRUE; }
