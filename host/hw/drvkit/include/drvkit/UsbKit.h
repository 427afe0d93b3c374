// The chip kit's USB stack as the board glue drives it: the adapter's start
// and shutdown, the device descriptor (vendor and product ids, bcdDevice,
// strings, serial number), the class mode, the kit's logging interface, the
// MTP function (read buffer size, event handler, open and close, reads,
// writes and the command queue that loops deferred requests back), the PTP
// function of PictBridge printing, the serial pipe of the PC link and the
// memory card's mass-storage export.
//
// The adapter starts (enumerates) once it is given a vendor id, a class mode
// or an MTP or PTP function, and stops at JusbAdapter_ShutDown. Writes are kept per pipe so tests
// read what a computer or printer would receive; reads return the bytes a test queued for that
// pipe. Every call is a line of the shared trace (DrvKit.h). Calls never block and run in the
// caller's context; the "events" the kit reports (read and write completions, class requests) are
// delivered by the test calling the registered handler, as the kit's USB task would.
//
// Relies on DrvKit.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Adapter and descriptors --------------------------------------------------------------
void JusbAdapter_ShutDown();  // "usb-shutdown"
bool JUsbAdapter_IsInitialized();
void JUsbAdapter_SetVendorId(uint16_t vendorId);    // "usb-vid 0x%04X"
void JUsbAdapter_SetProductId(uint16_t productId);  // "usb-pid 0x%04X"
void JUsbAdapter_SetBcdDevice(uint16_t bcd);        // "usb-bcd 0x%04X"
// "usb-strings MANUFACTURER|PRODUCT"
void JUsbAdapter_SetStrings(const char* manufacturer, const char* product);
void JUsbAdapter_SetSerialNumber(const char* serial);  // "usb-serial TEXT"
void JUsbAdapter_ShowLoggingInterface(bool visible);   // "usb-logging 0|1"
// Starts the stack in a class mode ("usb-class N": 1 mass storage, 2 the
// modem composite).
void JUsbAdapter_SelectClassMode(int classMode);
int DrvKitUsbClassMode();  // -1 until selected
// The baseband's device class setting read at start-up (ZOZE_ACM_ONLY 2,
// ZOZE_MSC_ONLY 1); "usb-devclass N" when set.
int USB_GetDeviceClass();
void USB_SetDeviceClass(int deviceClass);

struct DrvKitUsbDescriptor {
  uint16_t vendorId, productId, bcdDevice;
  std::string manufacturer, product, serial;
  bool loggingVisible;
};
DrvKitUsbDescriptor DrvKitUsbGetDescriptor();

// ---- MTP function ---------------------------------------------------------------------------
// (endpoint, event, data, length): the kit's MTP or PTP events.
typedef void (*UsbKitEventHandler)(int eventEP, int event, uint8_t* eventData, uint32_t eventLen);
void JUsbAdapter_SetMtpReadBufferSize(uint32_t size);  // "mtp-bufsize N"
uint32_t JUsbAdapter_GetMtpReadBufferSize();
// Makes the next size reads answer `size` whatever was set (tests: a kit
// that did not take the setting), until `times` reads have happened.
void DrvKitUsbForceMtpReadBufferSize(uint32_t size, int times);
void JUsbAdapter_RegisterMtpEventHandler(UsbKitEventHandler handler);  // "mtp-handler"
UsbKitEventHandler DrvKitUsbMtpHandler();
void JUsbAdapter_OpenMtp(int mode);  // "mtp-open N"
void JUsbAdapter_CloseMtp();         // "mtp-close"
// Starts a write of `length` bytes on an MTP endpoint ("mtp-write EP LEN").
int JUsbAdapter_WriteMTP(int endpoint, const void* buffer, uint32_t length, int flags);
// Starts a read of up to `length` bytes ("mtp-read EP LEN").
int JUsbAdapter_ReadMTP(int endpoint, void* buffer, uint32_t length);
void JUsbAdapter_CancelReadMTP(int endpoint);  // "mtp-cancel-read EP"
// The kit's MTP command queue: 16-byte commands {request, endpoint, event,
// data, length} ("mtp-cmd EP EVENT").
void JUsbAdapter_PostMtpCommand(const uint32_t command[4]);
std::vector<std::vector<uint8_t>> DrvKitUsbMtpWrites(int endpoint);

// ---- PTP function (still image) --------------------------------------------------------------
void JUsbAdapter_RegisterPtpEventHandler(UsbKitEventHandler handler);  // "ptp-handler"
UsbKitEventHandler DrvKitUsbPtpHandler();
void JUsbAdapter_OpenPtp();   // "ptp-open"
void JUsbAdapter_ClosePtp();  // "ptp-close"
// Writes on the PTP interrupt (1) or bulk-in (2) pipe ("ptp-write PIPE LEN").
int JUsbAdapter_WritePTP(int pipe, const void* buffer, uint32_t length);
// Reads up to `length` bytes the printer sent ("ptp-read EP LEN"); the count.
int JUsbAdapter_ReadPTP(int endpoint, void* buffer, uint32_t length);
void DrvKitUsbQueuePtpRead(const std::vector<uint8_t>& bytes);
std::vector<std::vector<uint8_t>> DrvKitUsbPtpWrites(int pipe);
void DrvKitUsbClearPtpWrites();

// ---- Serial pipe of the PC link ---------------------------------------------------------------
// Serial handles: the USB AT pipe and the Bluetooth network-access link.
constexpr int SERIAL_HANDLE_USB_AT = 4;
constexpr int SERIAL_HANDLE_BT_NA = 6;
int SERIAL_Write(int handle, const void* buffer, uint32_t length);  // "serial-write H LEN"
int SERIAL_Read(int handle, void* buffer, uint32_t length);
void SERIAL_Close(int handle);  // "serial-close H"
std::vector<uint8_t> DrvKitSerialWritten(int handle);
void DrvKitSerialQueueRead(int handle, const std::vector<uint8_t>& bytes);

// ---- Mass-storage export of the memory card -----------------------------------------------------
void MSC_rdwr_export();  // "msc-export"
void MSC_rdwr_remove();  // "msc-remove"
bool DrvKitMscExported();
