// PictBridge printing's flat interface for the print application (Dev_PB,
// the calls beginning PB_): capability exchanges, print and cancel, the
// printer's connection, and the USB mode choice. Each forwards to the
// board glue (OEM/OemDev_PB); results and progress reach the application
// as notifications to its event handler "Pictbridge".
//
// Relies on the PictBridge board glue.
#pragma once

#include "OemDev_PB.h"

void PB_Negotiation_1stLevel(NegotiationInfo_1stLevel* nego1);
void PB_Negotiation_2ndLevel(NegotiatiationInfo_2ndLevel* nego2);
// 0 or more when the job (or its continuation) was sent, -1 on failure.
int PB_Print_File(const PrintInfo* pPrintInfo);
void PB_Cancel_Print();
BOOL PB_GetPrinterConnectedStatus();
BOOL PB_Disable_Events();  // no effect: TRUE
BOOL PB_UsbModeChange();   // no effect: TRUE
