// Test environment of the unified log: the platform, the main FAT volume
// on a NAND chip model with the folders the log and the contacts service
// use, the registry, the SQL layer, an event handler on the test task (the
// soft timers' owner), the contact tables, the phone compared on its last
// eight digits, and the log started as the handset starts it (the tables
// made in the pre-start step, then the component created). A second event
// handler named "CallLog" stands for the call-log application and counts
// the refresh notifications it gets. Assertion reports return to the
// caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../AppSvcTestVolume.h"
#include "Capture.h"
#include "CtDbApi.h"
#include "Harness.h"
#include "UlogSvc.h"
#include "UlogSvcAccountMgr.h"
#include "UlogSvcApi.h"
#include "UlogSvcContactSync.h"
#include "UlogSvcDistinctMgr.h"
#include "UlogSvcDuplMgr.h"
#include "simmodem/SimNet.h"

namespace ulogtest {

struct Options {
  bool start = true;    // create the log's tables and the component
  bool callLog = true;  // the "CallLog" handler exists
  int digits = 8;       // trailing digits two numbers share to be the same: 7, 8 or 11
  // The volume on the board's chip a power-cut sweep bound, made on a fresh
  // chip, or (`reboot`) mounted again as a cut left it; otherwise a chip
  // of the test's own.
  bool boardChip = false;
  bool reboot = false;
};

// Runs the body on the test task with everything up.
KnStopReason RunUlog(std::function<void()> body, Options options = {});
// RunUlog's bring-up, inside a kernel run already started; false (with a
// failure recorded) when a step failed.
bool BootUlog(const Options& options);

// Refresh notifications "CallLog" got so far (its queue is drained first).
int Refreshes();

// A call or message record (UlogInfo) as the applications fill it.
UlogInfo Call(UlogLogType type, const char* number, UINT32 start = 1000, UINT32 end = 1060,
              UlogCallType callType = ULOG_CALL_VOICE);
UlogInfo Msg(UlogLogType type, const char* number, int kind = 16, const char* email = "");

// Adds through the flat function; the record comes back as the log wrote it.
UlogInfo Add(UlogInfo info);

// Rows of a statement, one line a row, columns joined by '|'.
using appsvctest::ExportDatabase;
using appsvctest::Rows;

// Lets the log's and the failure lines through to the capture.
void ShowLines();
using appsvctest::Lines;

// Starts the SIM device with the host's simulated card in the slot, its IMSI
// given (MCC first), and lets the card open: its IMSI and service tables are
// then in the device's caches.
void InsertSimCard(const std::string& imsi, SIM_APPL_TYPE_t type = SIM_APPL_2G);

// A phone contact with a display name and numbers, added to the database;
// its key.
int AddContact(const char* display, std::initializer_list<const char*> numbers,
               const char* email = "", const char* image = "");

}  // namespace ulogtest
