// Test environment of the organizer: the platform (system base, OS layer,
// memory and event managers), the main FAT volume on a NAND chip model
// mounted at "/", the SQL layer bound to it, and a small record family of
// the tests' own ("OrgStoreTestTable") that runs through the record store
// as the organizer's families do. Assertion reports return to the caller.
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
