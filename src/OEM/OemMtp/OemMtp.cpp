// The OEM MTP port (OemMtp.h): the USB start and stop and the receive path
// go to the USB glue; the rest has no work on this board.
//
// Relies on the USB glue.
#include "OemMtp.h"

BOOL OemMtpUsbInitialize() { return OemMtpIfInitializeUsb(); }
int OemMtpUsbDeactive() { return OemMtpIfDeinitializeUsb(); }
BOOL OemMtpUsbActive() { return TRUE; }
BOOL OemMtpUsbReset() { return TRUE; }
int OemMtpGetPacketData(void (*callback)(UINT8* data, UINT32 length)) {
  return OemMtpIfGetMtpData(callback);
}
void OemMtpFlushPacketData() {}
// Paths are the same on both sides of this board: the output stays as it is.
int OemMtpTransPathBackendToBB(const char*, char*) { return 0; }
int OemMtpTransPathBBToBackend(const char*, char*) { return 0; }
BOOL OemMtpCheckHsDevice() { return TRUE; }
BOOL OemMtpGetDiskState() { return TRUE; }
BOOL OemMtpInitializeDevice() { return TRUE; }
BOOL OemMtpSetSystemFile() { return TRUE; }
BOOL OemMtpMgrSetBatteryInformation() { return TRUE; }
void OemMtpAllowDeviceSleep() {}
// The port hands out no memory of its own; the responder uses the platform heap.
void* OemMtpMemAlloc(UINT32) { return nullptr; }
void* OemMtpMemRealloc(void*, UINT32) { return nullptr; }
void OemMtpMemFree(void*) {}
