// The USB stack model of the driver kit (UsbKit.h): descriptor, class mode,
// MTP and PTP functions, the PC link's serial pipe and the card's export.
#include "drvkit/UsbKit.h"

#include <cstring>
#include <deque>
#include <map>

#include "DrvKitInternal.h"
#include "drvkit/DrvKit.h"

namespace {

struct UsbState {
  bool initialized = false;
  int classMode = -1;
  int deviceClass = 0;
  DrvKitUsbDescriptor desc{};
  uint32_t mtpReadSize = 0;
  uint32_t forcedReadSize = 0;
  int forcedReads = 0;
  UsbKitEventHandler mtpHandler = nullptr;
  UsbKitEventHandler ptpHandler = nullptr;
  std::map<int, std::vector<std::vector<uint8_t>>> mtpWrites;
  std::map<int, std::vector<std::vector<uint8_t>>> ptpWrites;
  std::deque<std::vector<uint8_t>> ptpReads;
  std::map<int, std::vector<uint8_t>> serialOut;
  std::map<int, std::deque<uint8_t>> serialIn;
  bool mscExported = false;
};
UsbState& U() {
  static auto* u = new UsbState();
  return *u;
}

}  // namespace

void UsbKitReset() { U() = UsbState(); }

void JusbAdapter_ShutDown() {
  U().initialized = false;
  DrvKitRecord("usb-shutdown");
}
bool JUsbAdapter_IsInitialized() { return U().initialized; }
void JUsbAdapter_SetVendorId(uint16_t vendorId) {
  U().desc.vendorId = vendorId;
  U().initialized = true;
  DrvKitRecord(DrvKitFormat("usb-vid 0x%04X", vendorId));
}
void JUsbAdapter_SetProductId(uint16_t productId) {
  U().desc.productId = productId;
  DrvKitRecord(DrvKitFormat("usb-pid 0x%04X", productId));
}
void JUsbAdapter_SetBcdDevice(uint16_t bcd) {
  U().desc.bcdDevice = bcd;
  DrvKitRecord(DrvKitFormat("usb-bcd 0x%04X", bcd));
}
void JUsbAdapter_SetStrings(const char* manufacturer, const char* product) {
  U().desc.manufacturer = manufacturer;
  U().desc.product = product;
  DrvKitRecord(std::string("usb-strings ") + manufacturer + "|" + product);
}
void JUsbAdapter_SetSerialNumber(const char* serial) {
  U().desc.serial = serial;
  DrvKitRecord(std::string("usb-serial ") + serial);
}
void JUsbAdapter_ShowLoggingInterface(bool visible) {
  U().desc.loggingVisible = visible;
  DrvKitRecord(DrvKitFormat("usb-logging %d", visible ? 1 : 0));
}
void JUsbAdapter_SelectClassMode(int classMode) {
  U().classMode = classMode;
  U().initialized = true;
  DrvKitRecord(DrvKitFormat("usb-class %d", classMode));
}
int DrvKitUsbClassMode() { return U().classMode; }
int USB_GetDeviceClass() { return U().deviceClass; }
void USB_SetDeviceClass(int deviceClass) {
  U().deviceClass = deviceClass;
  DrvKitRecord(DrvKitFormat("usb-devclass %d", deviceClass));
}
DrvKitUsbDescriptor DrvKitUsbGetDescriptor() { return U().desc; }

void JUsbAdapter_SetMtpReadBufferSize(uint32_t size) {
  U().mtpReadSize = size;
  DrvKitRecord(DrvKitFormat("mtp-bufsize %u", size));
}
uint32_t JUsbAdapter_GetMtpReadBufferSize() {
  if (U().forcedReads > 0) {
    --U().forcedReads;
    return U().forcedReadSize;
  }
  return U().mtpReadSize;
}
void DrvKitUsbForceMtpReadBufferSize(uint32_t size, int times) {
  U().forcedReadSize = size;
  U().forcedReads = times;
}
void JUsbAdapter_RegisterMtpEventHandler(UsbKitEventHandler handler) {
  U().mtpHandler = handler;
  DrvKitRecord("mtp-handler");
}
UsbKitEventHandler DrvKitUsbMtpHandler() { return U().mtpHandler; }
void JUsbAdapter_OpenMtp(int mode) {
  U().initialized = true;
  DrvKitRecord(DrvKitFormat("mtp-open %d", mode));
}
void JUsbAdapter_CloseMtp() { DrvKitRecord("mtp-close"); }
int JUsbAdapter_WriteMTP(int endpoint, const void* buffer, uint32_t length, int /*flags*/) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  U().mtpWrites[endpoint].emplace_back(p, p + (p == nullptr ? 0 : length));
  DrvKitRecord(DrvKitFormat("mtp-write %d %u", endpoint, length));
  return 0;
}
int JUsbAdapter_ReadMTP(int endpoint, void* /*buffer*/, uint32_t length) {
  DrvKitRecord(DrvKitFormat("mtp-read %d %u", endpoint, length));
  return 0;
}
void JUsbAdapter_CancelReadMTP(int endpoint) {
  DrvKitRecord(DrvKitFormat("mtp-cancel-read %d", endpoint));
}
void JUsbAdapter_PostMtpCommand(const uint32_t command[4]) {
  DrvKitRecord(DrvKitFormat("mtp-cmd %u %u", command[1], command[2]));
}
std::vector<std::vector<uint8_t>> DrvKitUsbMtpWrites(int endpoint) {
  return U().mtpWrites[endpoint];
}

void JUsbAdapter_RegisterPtpEventHandler(UsbKitEventHandler handler) {
  U().ptpHandler = handler;
  DrvKitRecord("ptp-handler");
}
UsbKitEventHandler DrvKitUsbPtpHandler() { return U().ptpHandler; }
void JUsbAdapter_OpenPtp() {
  U().initialized = true;
  DrvKitRecord("ptp-open");
}
void JUsbAdapter_ClosePtp() { DrvKitRecord("ptp-close"); }
int JUsbAdapter_WritePTP(int pipe, const void* buffer, uint32_t length) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  U().ptpWrites[pipe].emplace_back(p, p + length);
  DrvKitRecord(DrvKitFormat("ptp-write %d %u", pipe, length));
  return (int)length;
}
int JUsbAdapter_ReadPTP(int endpoint, void* buffer, uint32_t length) {
  DrvKitRecord(DrvKitFormat("ptp-read %d %u", endpoint, length));
  if (U().ptpReads.empty()) return 0;
  std::vector<uint8_t> bytes = U().ptpReads.front();
  U().ptpReads.pop_front();
  uint32_t n = bytes.size() < length ? (uint32_t)bytes.size() : length;
  // A zero-length packet copies nothing (its vector may hold no storage).
  if (n > 0) std::memcpy(buffer, bytes.data(), n);
  return (int)n;
}
void DrvKitUsbQueuePtpRead(const std::vector<uint8_t>& bytes) { U().ptpReads.push_back(bytes); }
std::vector<std::vector<uint8_t>> DrvKitUsbPtpWrites(int pipe) { return U().ptpWrites[pipe]; }
void DrvKitUsbClearPtpWrites() { U().ptpWrites.clear(); }

int SERIAL_Write(int handle, const void* buffer, uint32_t length) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  U().serialOut[handle].insert(U().serialOut[handle].end(), p, p + length);
  DrvKitRecord(DrvKitFormat("serial-write %d %u", handle, length));
  return (int)length;
}
int SERIAL_Read(int handle, void* buffer, uint32_t length) {
  auto& in = U().serialIn[handle];
  uint32_t n = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (n < length && !in.empty()) {
    out[n++] = in.front();
    in.pop_front();
  }
  return (int)n;
}
void SERIAL_Close(int handle) { DrvKitRecord(DrvKitFormat("serial-close %d", handle)); }
std::vector<uint8_t> DrvKitSerialWritten(int handle) { return U().serialOut[handle]; }
void DrvKitSerialQueueRead(int handle, const std::vector<uint8_t>& bytes) {
  U().serialIn[handle].insert(U().serialIn[handle].end(), bytes.begin(), bytes.end());
}

void MSC_rdwr_export() {
  U().mscExported = true;
  DrvKitRecord("msc-export");
}
void MSC_rdwr_remove() {
  U().mscExported = false;
  DrvKitRecord("msc-remove");
}
bool DrvKitMscExported() { return U().mscExported; }
