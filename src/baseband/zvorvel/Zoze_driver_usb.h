// The USB class-mode selection of the board (Zoze_driver_usb): it switches
// the port between the modem/serial composite (the default), MTP media
// transfer, mass storage of the memory card, PTP still image (PictBridge)
// and the kit's own driver with its logging interface; sets the descriptor
// ids and strings of each; starts the mode at power-on from the driver
// settings file; reacts to cable insertion and removal; and attaches the AT
// channel to USB once the SIM is ready.
//
// Mode selection runs in the caller's task (the settings application, the
// OEM task on detection, the start-up).
//
// Relies on the USB board port, the driver settings file, the board hooks
// (communication mode), the media-transfer USB glue, the system
// configuration and the kit's USB stack.
#pragma once

#include "DevUsb.h"

extern int userDefinedusbModel;     // UsbDeviceMode chosen by the user
extern int OlduserDefinedusbModel;  // its value before the last selection
extern int askOnConnection;         // ASK_ON_CONNECTION or NON_ASK_ON_CONNECTION
extern int old_usb_Sel;             // the last selection
extern UINT8 UsbAtcFlag;            // a cable is in: AT commands may use USB
extern BOOL ums_init;               // the memory card is exported
extern BOOL is_fpm;                 // the factory PC connection was set up
extern BOOL BootingUsbStartStatus;  // the boot-time USB start is still pending
extern char hsu_mtp_canonical_name[17];
extern UINT8 usbdc_mtp_product_string_descriptor[62];

// Descriptor values per mode.
constexpr UINT16 ZOZE_PID_COMPOSITE = 0x6795;
constexpr UINT16 ZOZE_PID_DEFAULT_MTP = 0x684A;
constexpr UINT16 ZOZE_PID_MTP = 0xE20C;
constexpr UINT16 ZOZE_PID_MSC = 0xE201;
constexpr UINT16 ZOZE_BCD_DEVICE = 0x0400;
constexpr int ZOZE_CLASS_MSC = 1;
constexpr int ZOZE_CLASS_COMPOSITE = 2;
// The baseband's USB device classes read at start-up.
constexpr int ZOZE_MSC_ONLY = 1;
constexpr int ZOZE_ACM_ONLY = 2;

void ZozeSelectUsbMode(int a, int usb_mode);
void ZozeUsbSelectDefaultUSB(BOOL log_visible);
void ZozeUsbSelectMtpUSB();
void ZozeUsbSelectUmsUSB();
void ZozeUsbSelectPTPUSB();
void ZozeUsbSelectLoggingUSB(BOOL log_visible);

void CORVANE_USB_INIT();
int UsbInsertSelection();
void UsbRemoveSelection();
void ATCommandInit();
void FpmConnInit();

void usb_mtp_initialize_dev_serial_number();
void qorvel_mtp_device_name(const char* text);
// The packed IMEI (8 bytes) the serial number is built from; FALSE when
// the IMEI cannot be read.
BOOL _ZozePackedImei(UINT8 packed[8]);
// Whether a memory card is present (the mass-storage mode needs one).
BOOL _ZozeMemoryCardPresent();
