// The OEM MTP port (OemMtp): the narrow interface the media-transfer
// responder is written against, over the USB glue (zoze_mtp_if.h). Most
// entries have no work on this board and give fixed results; the receive
// path, the USB start and stop and the high-speed and disk checks are the
// ones that act.
//
// Relies on the USB glue.
#pragma once

#include "zoze_mtp_if.h"

BOOL OemMtpUsbInitialize();
int OemMtpUsbDeactive();
BOOL OemMtpUsbActive();
BOOL OemMtpUsbReset();
int OemMtpGetPacketData(void (*callback)(UINT8* data, UINT32 length));
void OemMtpFlushPacketData();
int OemMtpTransPathBackendToBB(const char* in, char* out);
int OemMtpTransPathBBToBackend(const char* in, char* out);
BOOL OemMtpCheckHsDevice();
BOOL OemMtpGetDiskState();
BOOL OemMtpInitializeDevice();
BOOL OemMtpSetSystemFile();
BOOL OemMtpMgrSetBatteryInformation();
void OemMtpAllowDeviceSleep();
void* OemMtpMemAlloc(UINT32 size);
void* OemMtpMemRealloc(void* p, UINT32 size);
void OemMtpMemFree(void* p);
