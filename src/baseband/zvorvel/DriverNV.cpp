// The driver settings file (DriverNV.h) over the baseband's file interface.
//
// Relies on the baseband file interface.
#include "DriverNV.h"

#include <cstring>

#include "file_stubs.h"

UINT8 AtcFlag = ATC_MODE;
UINT8 logging_tool = 0;
UINT8 ModemusbMode = 0;
UINT16 log_format = 1;
UINT8 winAndlogging = 0;
UINT8 uart_baud_rate = 0;
DriverNvRecord gDriverNvRecord;

namespace {

// The file lives on the main volume: before the file manager is up there is
// nothing to open (the built-in values stay in force).
bool FileSystemUp() { return SysGetModuleStatus(MID_FILEMGR) == SYS_MODULE_STATUS_INITIALIZED; }

// The six variables into their fields of the record (the reserved bytes
// keep what was read).
void StoreVariables() {
  gDriverNvRecord.AtcFlag = AtcFlag;
  gDriverNvRecord.logging_tool = logging_tool;
  gDriverNvRecord.ModemusbMode = ModemusbMode;
  gDriverNvRecord.log_format = log_format;
  gDriverNvRecord.winAndlogging = winAndlogging;
  gDriverNvRecord.uart_baud_rate = uart_baud_rate;
}

}  // namespace

void DriverNvRead() {
  if (!FileSystemUp()) return;
  FS_FILE f = FS_Open(DRIVER_NV_FILE, "r");
  if (f == FS_NULL) {
    f = FS_Open(DRIVER_NV_FILE, "w+");
    if (f == FS_NULL) return;  // the built-in defaults stay in force
    std::memset(&gDriverNvRecord, 0, sizeof gDriverNvRecord);
    gDriverNvRecord.log_format = 1;
    FS_Write(&gDriverNvRecord, 1, sizeof gDriverNvRecord, f);
    FS_Close(f);
    f = FS_Open(DRIVER_NV_FILE, "r");
    if (f == FS_NULL) return;
  }
  // A short read leaves the fields it did not reach as they were: the
  // record takes the variables' values first, so a cut file cannot hand
  // them the zeros of a record never filled (a trace format 0).
  StoreVariables();
  FS_Read(&gDriverNvRecord, 1, sizeof gDriverNvRecord, f);
  AtcFlag = gDriverNvRecord.AtcFlag;
  logging_tool = gDriverNvRecord.logging_tool;
  ModemusbMode = gDriverNvRecord.ModemusbMode;
  log_format = gDriverNvRecord.log_format;
  winAndlogging = gDriverNvRecord.winAndlogging;
  uart_baud_rate = gDriverNvRecord.uart_baud_rate;
  FS_Close(f);
}

BOOL DriverNvWrite() {
  if (!FileSystemUp()) return FALSE;
  FS_FILE f = FS_Open(DRIVER_NV_FILE, "r+");
  if (f == FS_NULL) return FALSE;
  StoreVariables();
  FS_Write(&gDriverNvRecord, 1, sizeof gDriverNvRecord, f);
  return FS_Close(f) == 0 ? TRUE : FALSE;
}
