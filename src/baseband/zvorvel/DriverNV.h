// The driver settings file "/DriverNv.txt": the serial-port and logging
// choices that must be known before the platform's NV items are (where AT
// commands and traces go, the trace tool and format, whether USB starts in
// the kit's driver mode with its logging interface, the debug UART speed).
//
// The file is one binary record of 36 bytes, little-endian; the six named
// fields live in RAM as the variables below and the record is only their
// image. DriverNvRead loads it once at power-on (creating it with the
// defaults when missing); DriverNvWrite rewrites it in place whenever the
// USB mode selection, the AT-channel start-up or the engineering menu
// changes a value. Both go through the baseband's file interface, and do
// nothing (FALSE) before the file manager is initialised.
//
// Relies on the baseband file interface (file_stubs.h).
#pragma once

#include "SysBase.h"

constexpr const char* DRIVER_NV_FILE = "/DriverNv.txt";
constexpr UINT32 DRIVER_NV_RECORD_SIZE = 36;

// Communication modes of the serial ports (AtcFlag).
enum : UINT8 { ATC_MODE = 0, UART_TRACE_MODE = 1, USB_TRACE_MODE = 2 };

#pragma pack(push, 1)
struct DriverNvRecord {
  UINT8 AtcFlag;
  UINT8 logging_tool;
  UINT8 ModemusbMode;
  UINT8 reserved3;
  UINT16 log_format;
  UINT8 winAndlogging;
  UINT8 reserved7;
  UINT8 reserved8[4];
  UINT8 reserved12;
  UINT8 reserved13[19];
  UINT8 uart_baud_rate;
  UINT8 reserved33[3];
};
#pragma pack(pop)
static_assert(sizeof(DriverNvRecord) == DRIVER_NV_RECORD_SIZE, "the record is 36 bytes");
static_assert(offsetof(DriverNvRecord, log_format) == 4 &&
              offsetof(DriverNvRecord, winAndlogging) == 6 &&
              offsetof(DriverNvRecord, uart_baud_rate) == 32);

extern UINT8 AtcFlag;         // 0 ATC_MODE, 1 UART_TRACE_MODE, 2 USB_TRACE_MODE
extern UINT8 logging_tool;    // trace tool 0, 1 or 2
extern UINT8 ModemusbMode;    // USB at power-on: 0 modem/synchroniser, 1 the kit's driver mode
extern UINT16 log_format;     // 1 or 2 (tool 2 uses format 2)
extern UINT8 winAndlogging;   // 1: both trace tools at once
extern UINT8 uart_baud_rate;  // 0 115200 baud, 1 921600 baud

// The record as last read or written (the reserved bytes are kept).
extern DriverNvRecord gDriverNvRecord;

void DriverNvRead();
// The close's result, or FALSE when the file cannot be opened (it is never
// created here).
BOOL DriverNvWrite();
