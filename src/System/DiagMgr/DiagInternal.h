// Private links between the files of the diagnostic manager (port layer,
// checkpoint lines, command channel, crash report). Not for other
// components.
#pragma once

#include "DiagMgr.h"

// OemUsbWrite(DIAG_USB_PACKET_COMMCONNECTION, ...) through the port seam; -1
// without the device manager.
int __DiagCommConnectionWrite(const char* pData, UINT32 length);
// The phone status's battery indication through the port seam.
void __DiagPhsBattLevelChangeInd(int level);
