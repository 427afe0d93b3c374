// The USB class-mode selection (Zoze_driver_usb.h).
//
// Relies on the USB board port, the driver settings file, the board hooks,
// the PictBridge port (OEM-task messages, its event handler), the phone
// status (memory card), the system configuration, the calibration
// parameters (IMEI) and the kit's USB stack.
#include "Zoze_driver_usb.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "DevPhoneStatus.h"
#include "DriverNV.h"
#include "OemDevUSB.h"
#include "OemDev_PB.h"
#include "SysConfig.h"
#include "board/BoardSysparm.h"
#include "chipkit/ChipKit.h"
#include "drvkit/DrvKit.h"
#include "drvkit/UsbKit.h"
#include "orvel_hooks.h"

int userDefinedusbModel = MODEM_SYNCHRONIZER;
int OlduserDefinedusbModel = MODEM_SYNCHRONIZER;
int askOnConnection = NON_ASK_ON_CONNECTION;
int old_usb_Sel = 0;
UINT8 UsbAtcFlag = 1;
BOOL ums_init = FALSE;
BOOL is_fpm = FALSE;
BOOL BootingUsbStartStatus = TRUE;
char hsu_mtp_canonical_name[17];
UINT8 usbdc_mtp_product_string_descriptor[62];

namespace {

void SetStrings() {
  char product[64];
  std::snprintf(product, sizeof product, "%s %s", OEM_USB_MANUFACTURER, SysGetModelName());
  JUsbAdapter_SetStrings(OEM_USB_MANUFACTURER, product);
}

void AttachAtToUsb() {
  ATC_ConfigSerialDevForATC(4);
  gUsbAtHandle = SERIAL_HANDLE_USB_AT;
}

// Waits `ms` milliseconds on the kit's clock (1,024 ticks a second).
void WaitMs(UInt32 ms) { OSTASK_Sleep(ms * TICKS_ONE_SECOND / 1000); }

}  // namespace

BOOL _ZozePackedImei(UINT8 packed[8]) {
  char imei[SYSPARM_IMEI_LEN + 1] = {};
  SYSPARM_GetImeiStr(imei);
  if (std::strlen(imei) != SYSPARM_IMEI_LEN) return FALSE;
  for (size_t i = 0; i < SYSPARM_IMEI_LEN; ++i)
    if (!std::isdigit((unsigned char)imei[i])) return FALSE;
  // Identity type 2 (IMEI) with the odd-count flag in the first low nibble,
  // then the digits two by two, low nibble first.
  packed[0] = (UINT8)(0x0A | ((imei[0] - '0') << 4));
  for (int b = 1; b < 8; ++b)
    packed[b] = (UINT8)((imei[2 * b - 1] - '0') | ((imei[2 * b] - '0') << 4));
  return TRUE;
}

void usb_mtp_initialize_dev_serial_number() {
  UINT8 packed[8];
  if (!_ZozePackedImei(packed)) {
    std::strcpy(hsu_mtp_canonical_name, "A888888888888888");
    return;
  }
  static const char kHex[] = "0123456789ABCDEF";
  for (int b = 0; b < 8; ++b) {
    hsu_mtp_canonical_name[2 * b] = kHex[packed[b] & 0x0F];
    hsu_mtp_canonical_name[2 * b + 1] = kHex[packed[b] >> 4];
  }
  hsu_mtp_canonical_name[16] = 0;
}

void qorvel_mtp_device_name(const char* text) {
  std::memset(usbdc_mtp_product_string_descriptor, 0, sizeof usbdc_mtp_product_string_descriptor);
  size_t n = text == nullptr ? 0 : std::strlen(text);
  if (n > 30) n = 30;
  usbdc_mtp_product_string_descriptor[0] = (UINT8)(2 + 2 * n);
  usbdc_mtp_product_string_descriptor[1] = 0x03;  // string descriptor
  for (size_t i = 0; i < n; ++i) usbdc_mtp_product_string_descriptor[2 + 2 * i] = (UINT8)text[i];
}

BOOL _ZozeMemoryCardPresent() { return PhsGetStatus(PS_SDCARDDETECT) == 1; }

void ZozeSelectUsbMode(int a, int usb_mode) {
  const int mode = usb_mode == ASK_ON_CONNECTION ? a : usb_mode;
  if (JUsbAdapter_IsInitialized() && mode == old_usb_Sel) return;
  old_usb_Sel = mode;
  askOnConnection = a == ASK_ON_CONNECTION ? ASK_ON_CONNECTION : NON_ASK_ON_CONNECTION;
  OlduserDefinedusbModel = userDefinedusbModel;
  switch (mode) {
    case MODEM_SYNCHRONIZER:
      userDefinedusbModel = MODEM_SYNCHRONIZER;
      ZozeUsbSelectDefaultUSB(FALSE);
      ModemusbMode = 0;
      break;
    case MTP_MEDIAPLAYER:
      userDefinedusbModel = MTP_MEDIAPLAYER;
      ZozeUsbSelectMtpUSB();
      break;
    case UMS_MASSSTORAGE:
      userDefinedusbModel = UMS_MASSSTORAGE;
      if (PMU_IsUsbPlugIn()) ZozeUsbSelectUmsUSB();
      break;
    case STILL_IMAGE:
      userDefinedusbModel = STILL_IMAGE;
      ZozeUsbSelectPTPUSB();
      break;
    case ZOZE_USB_DRIVER:
      userDefinedusbModel = ZOZE_USB_DRIVER;
      ZozeUsbSelectDefaultUSB(TRUE);
      ModemusbMode = 1;
      break;
    default:  // ASK_ON_CONNECTION, NON_ASK_ON_CONNECTION: nothing to switch
      break;
  }
  if ((mode == MODEM_SYNCHRONIZER || mode == ZOZE_USB_DRIVER) &&
      userDefinedusbModel != OlduserDefinedusbModel && is_Factory_Mode == 0)
    DriverNvWrite();
  if (BootingUsbStartStatus && !IsUSBChargerPlugged()) JusbAdapter_ShutDown();
}

void ZozeUsbSelectDefaultUSB(BOOL log_visible) {
  if (!IsUSBChargerPlugged()) return;
  if (OemUsbCompositeAdminMode() || is_Factory_Mode != 0) {
    OemUsbMode = OEM_ACM;
    JUsbAdapter_SetVendorId(OEM_USB_MTP_VENDOR_ID);
    JUsbAdapter_SetProductId(ZOZE_PID_COMPOSITE);
    JUsbAdapter_SetBcdDevice(ZOZE_BCD_DEVICE);
    SetStrings();
    JUsbAdapter_ShowLoggingInterface(log_visible != FALSE);
    JUsbAdapter_SetSerialNumber("");
    JUsbAdapter_SelectClassMode(ZOZE_CLASS_COMPOSITE);
  } else {
    OemUsbMode = OEM_MTP;
    JUsbAdapter_SetVendorId(OEM_USB_VENDOR_ID);
    JUsbAdapter_SetProductId(ZOZE_PID_DEFAULT_MTP);
    JUsbAdapter_SetBcdDevice(ZOZE_BCD_DEVICE);
    SetStrings();
    JUsbAdapter_SetSerialNumber(hsu_mtp_canonical_name);
    PTPSendMessageToOemTask(OEM_USB_MTP_DRIVER);
    JUsbAdapter_ShowLoggingInterface(log_visible != FALSE);
  }
  if (UsbAtcFlag) AttachAtToUsb();
}

void ZozeUsbSelectMtpUSB() {
  OemUsbMode = OEM_MTP;
  JUsbAdapter_SetVendorId(OEM_USB_VENDOR_ID);
  JUsbAdapter_SetProductId(ZOZE_PID_MTP);
  SetStrings();
  JUsbAdapter_SetSerialNumber(hsu_mtp_canonical_name);
  JUsbAdapter_RegisterMtpEventHandler(OemMtpEventHandler);
  PTPSendMessageToOemTask(OEM_USB_MTP_DRIVER);
}

void ZozeUsbSelectUmsUSB() {
  if (ums_init || !_ZozeMemoryCardPresent()) return;
  OemUsbMode = OEM_MSC;
  JUsbAdapter_SetVendorId(OEM_USB_VENDOR_ID);
  JUsbAdapter_SetProductId(ZOZE_PID_MSC);
  SetStrings();
  JUsbAdapter_SelectClassMode(ZOZE_CLASS_MSC);
  JUsbAdapter_SetSerialNumber("0,");
  if (PMU_IsUsbPlugIn()) {
    MSC_rdwr_export();
    ums_init = TRUE;
  } else {
    MSC_rdwr_remove();
    ums_init = FALSE;
    JusbAdapter_ShutDown();
  }
}

void ZozeUsbSelectPTPUSB() {
  OemUsbMode = OEM_PTP;
  JUsbAdapter_SetVendorId(OEM_USB_PTP_VENDOR_ID);
  // Registered here too, not only by PictBridge's start, so that the
  // still-image mode chosen on the settings screen answers the host.
  JUsbAdapter_RegisterPtpEventHandler(OemPtpEventHandler);
  PTPSendMessageToOemTask(OEM_USB_PTP_DRIVER);
  JUsbAdapter_SetSerialNumber("0,");
}

void ZozeUsbSelectLoggingUSB(BOOL log_visible) {
  JUsbAdapter_ShowLoggingInterface(log_visible != FALSE);
}

void CORVANE_USB_INIT() {
  JusbAdapter_ShutDown();
  if (AtcFlag != USB_TRACE_MODE) UsbAtcFlag = 0;
  usb_mtp_initialize_dev_serial_number();
  qorvel_mtp_device_name(SysGetModelName());
  JUsbAdapter_SetMtpReadBufferSize(OEM_MTP_READ_BUFFER_SIZE);
  if (JUsbAdapter_GetMtpReadBufferSize() != OEM_MTP_READ_BUFFER_SIZE) {
    JusbAdapter_ShutDown();
    JUsbAdapter_SetMtpReadBufferSize(OEM_MTP_READ_BUFFER_SIZE);
  }
  if (ModemusbMode == 0) {
    ZozeSelectUsbMode(MODEM_SYNCHRONIZER, ASK_ON_CONNECTION);
  } else if (ModemusbMode == 1) {
    ZozeSelectUsbMode(ZOZE_USB_DRIVER, ASK_ON_CONNECTION);
    LOGIO_SelectLogIO(4);
  }
}

int UsbInsertSelection() {
  UsbAtcFlag = 1;
  if (askOnConnection != NON_ASK_ON_CONNECTION) return askOnConnection;
  if ((userDefinedusbModel == MODEM_SYNCHRONIZER || userDefinedusbModel == ZOZE_USB_DRIVER) &&
      !BootingUsbStartStatus)
    ZozeSelectUsbMode(userDefinedusbModel, ASK_ON_CONNECTION);
  return userDefinedusbModel;
}

void UsbRemoveSelection() {
  UsbAtcFlag = 0;
  if (AtcFlag == ATC_MODE) ATC_ConfigSerialDevForATC(0);
}

void ATCommandInit() {
  if (BootingUsbStartStatus && AtcFlag == ATC_MODE && !IsUSBChargerPlugged()) {
    BootingUsbStartStatus = FALSE;
    Set_CommMode(ATC_MODE);
    WaitMs(10);
    Set_CommMode(AtcFlag);
    DriverNvWrite();
  }
  if (!IsUSBChargerPlugged()) {
    BootingUsbStartStatus = FALSE;
    return;
  }
  AttachAtToUsb();
  if (AtcFlag == ATC_MODE || (ModemusbMode == 0 && AtcFlag == USB_TRACE_MODE)) LOGIO_SelectLogIO(9);
  BootingUsbStartStatus = FALSE;
}

void FpmConnInit() {
  AtcFlag = ATC_MODE;
  UsbAtcFlag = 1;
  BootingUsbStartStatus = FALSE;
  is_fpm = TRUE;
  Set_CommMode(ATC_MODE);
  WaitMs(20);
  Set_CommMode(AtcFlag);
  if (IsUSBChargerPlugged()) LOGIO_SelectLogIO(9);
  ZozeSelectUsbMode(MODEM_SYNCHRONIZER, ASK_ON_CONNECTION);
}
