// Test environment of the organizer: the platform (system base, OS layer,
// memory and event managers, the time manager with its port over the
// board's real-time clock), the main FAT volume on a NAND chip model
// mounted at "/", the SQL layer bound to it, and a small record family of
// the tests' own ("OrgStoreTestTable") that runs through the record store
// as the organizer's families do. Assertion reports return to the caller.
// The time zone, daylight saving and the organizer's NV items are test
// overrides (0 unless a test sets them); the clock starts at
// 2009-05-01 08:00:00 UTC.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../AppSvcTestVolume.h"
#include "Capture.h"
#include "Harness.h"
#include "OrgStore.h"

namespace orgtest {

// Runs the body on the test task with everything up.
KnStopReason RunOrg(std::function<void()> body);
// RunOrg's bring-up (the clock and the NV overrides included), inside a
// kernel run already started, over the board's chip a power-cut sweep
// bound: a fresh chip made ready, or (`reboot`) the volume a cut left
// mounted again. False (with a failure recorded) when a step failed.
bool BootOrgOnBoardChip(bool reboot);

// Time zone and daylight-saving offsets in minutes (NV overrides).
void SetZone(int timezoneMinutes, int dstMinutes = 0);
// Sets the clock so that local time is the given one.
void SetLocalNow(int year, int month, int day, int hour, int minute, int second = 0);
// Seconds of a date-time.
ULONG Secs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Lets `minutes` of virtual time pass one minute at a time, polling the
// time manager's alarm and processing the events of the test task.
void PassMinutes(int minutes);
// Lets the organizer's and the failure lines through to the capture.
void ShowOrgLines();
// Number of captured lines of a module that contain `text`.
int Lines(const char* text, int module);
// The last error an organizer failure stores.
inline UINT32 Err(OrgError e) { return ((UINT32)e << 16) | MID_ORGSVC; }

// The tests' family: index, month key, alarm flag and a summary text.
struct TestRec {
  int index;
  int monthKey;
  int alarmOn;
  char szSummary[301];
};
extern const OrgStoreTable kTestTable;
extern OrgAlarmCursor gTestAlarmCursor;
TestRec Rec(int monthKey, int alarmOn, const char* summary);
int AddRec(const TestRec& r);
int UpdateRec(int index, const TestRec& r);

// Rows of a statement, one line a row, columns joined by '|' (NULL as
// "<null>"); the transaction is committed.
using appsvctest::Rows;

// Copies the database file to a host file for the sqlite3 program.
using appsvctest::ExportDatabase;

}  // namespace orgtest
