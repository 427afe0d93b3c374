// Test environment of the organizer (see OrgTestEnv.h).
#include "OrgTestEnv.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "../AppSvcTestVolume.h"
#include "AcNumber.h"
#include "Bml.h"
#include "EventMgr.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "FmKelda4.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemMemMap.h"
#include "OemTimeMgr.h"
#include "OsAL.h"
#include "StoreCut.h"
#include "SysBase.h"
#include "TimeMgr.h"
#include "board/BoardRtc.h"
#include "nand/NandChip.h"
#include "sc_default_main.h"

// The file manager's write protection of "/SystemFS".
extern BOOL bSystemFsWriteProtection;

namespace orgtest {
namespace {

// Defines the tests' record family and brings up what the organizer runs on. RunOrg sets the
// clock, then starts platform, volume and database in that order inside a kernel run before it
// calls the body; BootOrgOnBoardChip takes the same steps within a run already started and can
// mount a used volume again. kTestTable describes the family and names its readers, while AddRec
// and UpdateRec pass the insert and update functions to the store with each call. The remaining
// helpers move the clock, set the zone and count captured debug lines.
const char* const kTestIndexes[] = {
    "create index OrgStoreTestMonthIdx on OrgStoreTestTable(ts_month)",
    "create index OrgStoreTestAlarmIdx on OrgStoreTestTable(ts_alarm)",
};

// Reads the current row by position, so the numbers must follow the column order of the create
// statement in kTestTable. A null text becomes an empty one.
void ReadTestRow(void* record) {
  TestRec* r = static_cast<TestRec*>(record);
  r->index = AcAtoi(Db2GetColumn(0));
  r->monthKey = AcAtoi(Db2GetColumn(1));
  r->alarmOn = AcAtoi(Db2GetColumn(2));
  const char* s = Db2GetColumn(3);
  std::snprintf(r->szSummary, sizeof r->szSummary, "%s", s != nullptr ? s : "");
}

void ReadTestBound(void* record, const Db2Bind* f, int count) {
  TestRec* r = static_cast<TestRec*>(record);
  // With fewer than four bound columns the record stays untouched, which keeps f[3] within the
  // array.
  if (count < 4) return;
  OrgBoundInt(f[0], &r->index, true);
  OrgBoundInt(f[1], &r->monthKey);
  OrgBoundInt(f[2], &r->alarmOn);
  OrgBoundText(f[3], r->szSummary, sizeof r->szSummary);
}

// Shared by insert and update; each clears it first, so nothing of an earlier text is left behind
// the new one.
OrgValidStr gTestValidData;

int InsertTest(const OrgStoreTable* t, int index, const void* record) {
  const TestRec* r = static_cast<const TestRec*>(record);
  std::memset(&gTestValidData, 0, sizeof gTestValidData);
  // Must come before the formatting, which puts the text between apostrophes: Ann's goes in as
  // Ann''s.
  OrgQuoteText(gTestValidData.szSummary, sizeof gTestValidData.szSummary, r->szSummary);
  return Db2QueryEx("insert into %s values (%d, %d, %d, '%s')", t->name, index, r->monthKey,
                    r->alarmOn, gTestValidData.szSummary);
}

int UpdateTest(const OrgStoreTable* t, int index, const void* record) {
  const TestRec* r = static_cast<const TestRec*>(record);
  std::memset(&gTestValidData, 0, sizeof gTestValidData);
  OrgQuoteText(gTestValidData.szSummary, sizeof gTestValidData.szSummary, r->szSummary);
  // The index appears twice, as the new key and in the condition, so an update cannot move a row
  // to another serial.
  return Db2QueryEx(
      "update %s set ts_index=%d, ts_month=%d, ts_alarm=%d, ts_summary='%s' where %s=%d", t->name,
      index, r->monthKey, r->alarmOn, gTestValidData.szSummary, t->indexColumn, index);
}

WmEventMapEntry kMap[] = {{0xFFFF, 0xFFFF, nullptr}};

}  // namespace

// The values are positional and must follow the field order of OrgStoreTable. The 2 has to match
// the entries of kTestIndexes, and 19 as the last serial allows 20 rows.
const OrgStoreTable kTestTable = {
    "OrgStoreTestTable",
    "StoreTest",
    ORG_TYPE_SCH,
    "ts_index",
    "create table OrgStoreTestTable (ts_index int primary key, ts_month int, ts_alarm int, "
    "ts_summary varchar(300))",
    kTestIndexes,
    2,
    19,
    "OrgStoreTestMonthIdx",
    "ts_month",
    "ts_alarm",
    1,
    nullptr,
    nullptr,
    ReadTestRow,
    ReadTestBound,
    ORG_NOTIFY_CHANGE_LOG,
    nullptr,
};
OrgAlarmCursor gTestAlarmCursor;

TestRec Rec(int monthKey, int alarmOn, const char* summary) {
  TestRec r{};
  r.index = ORG_INVALID_INDEX;
  r.monthKey = monthKey;
  r.alarmOn = alarmOn;
  // A longer summary is cut to the 300 characters that fit before the terminator.
  std::snprintf(r.szSummary, sizeof r.szSummary, "%s", summary);
  return r;
}

int AddRec(const TestRec& r) { return OrgStoreAdd(&kTestTable, InsertTest, &r); }
int UpdateRec(int index, const TestRec& r) {
  return OrgStoreUpdate(&kTestTable, UpdateTest, index, &r);
}

// Minutes ahead of UTC: with 540, 10:00 local time is 01:00 UTC.
void SetZone(int timezoneMinutes, int dstMinutes) {
  _NvTestOverrideInt(NV_SI_DT_TIMEZONE, timezoneMinutes);
  _NvTestOverrideInt(NV_SI_DT_DAYLIGHTSAVING, dstMinutes);
}

ULONG Secs(int year, int month, int day, int hour, int minute, int second) {
  TmDateTime dt = {year, month, day, hour, minute, second};
  return TmDateTimeToSeconds(&dt);
}

void SetLocalNow(int year, int month, int day, int hour, int minute, int second) {
  TmDateTime dt = {year, month, day, hour, minute, second};
  TmSetLocalTime(&dt);
}

// Each round sleeps, polls the alarm and drains the events before the next begins. One long sleep
// would let several alarms come due before the first is handled.
void PassMinutes(int minutes) {
  for (int i = 0; i < minutes; ++i) {
    OsSleep(61440);
    TmProcessAlarm(0);
    evplatform::DrainEvents();
  }
}

// Has to run before the lines a test wants to count are written; both modules and the general
// level are opened.
void ShowOrgLines() {
  gSysDebugConfig.diagnoseInfo[MID_ORGSVC].debugCases = 0xFFFF;
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

// Counts lines and not occurrences: a line that holds the text twice adds one.
int Lines(const char* text, int module) {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(module))
    n += l.message.find(text) != std::string::npos;
  return n;
}

namespace {

// The platform and the clock (the volume comes between them and the SQL
// layer); false with a failure recorded.
bool StartPlatform() {
  // Set anew at each start, so that a zone from an earlier test does not shift this one's times.
  for (int item : {(int)NV_SI_DT_TIMEZONE, (int)NV_SI_DT_DAYLIGHTSAVING, (int)NV_SI_ADM_GCF_STATE,
                   (int)NV_SI_ADM_ORG_WEEK_START_SUN})
    _NvTestOverrideInt(item, 0);
  // The chain stops at the first step that fails, so no later step runs on a half-started
  // platform.
  if (!appsvctest::BringUpPlatform() || !_OsStartSoftTimerDriver() ||
      !TmDispatch(DLL_CREATE, 0, 0, nullptr)) {
    ADD_FAILURE() << "the platform did not come up";
    return false;
  }
  OemTmInstallPort();
  return true;
}

bool StartDatabase(bool makeFolder) {
  bSystemFsWriteProtection = FALSE;
  // The folder is made only on a fresh volume. After a reboot it is there already, and a failed
  // creation would end the start.
  if ((makeFolder && !FmCreateDir("/DB2")) || !_Db2MgrBindPlatform() ||
      Db2Dispatch(DLL_CREATE, 0, 0, nullptr) != 1) {
    ADD_FAILURE() << "the SQL layer did not come up";
    return false;
  }
  HEventHandler eh =
      WmCreateEventHandler("OrgTest", nullptr, kMap, INVALID_HOBJ, EM_EH_CREATE_START);
  if (eh == INVALID_HOBJ) {
    ADD_FAILURE() << "no event handler";
    return false;
  }
  WmSetCurrentEventHandler(eh);
  // Comes last, so that what the bring-up itself allocated belongs to the baseline.
  harness::MarkHeapBaseline();
  return true;
}

}  // namespace

KnStopReason RunOrg(std::function<void()> body) {
  capture::Install();
  // Failed requirements return to the caller, which lets tests pass bad arguments and check the
  // result.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  BoardRtcReset();
  BoardRtcSetSeconds((uint32_t)Secs(2009, 5, 1, 8, 0, 0));
  return RunInKernel([&]() {
    // The order is fixed: the volume needs the platform, and the database lives in a folder on the
    // volume.
    TASK_ASSERT(ASSERT_TRUE(StartPlatform()));
    TASK_ASSERT(ASSERT_TRUE(appsvctest::BringUpVolume()));
    TASK_ASSERT(ASSERT_TRUE(StartDatabase(true)));
    body();
  });
}

bool BootOrgOnBoardChip(bool reboot) {
  BoardRtcReset();
  BoardRtcSetSeconds((uint32_t)Secs(2009, 5, 1, 8, 0, 0));
  if (!StartPlatform()) return false;
  // The argument is the reverse of reboot: a fresh chip is made ready, while a volume left by a
  // cut is mounted with its contents.
  if (!storecut::MountMainVolume(!reboot)) {
    ADD_FAILURE() << "the main volume did not come up";
    return false;
  }
  return StartDatabase(!reboot);
}

}  // namespace orgtest
