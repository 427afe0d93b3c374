// Power cuts at every NAND operation of one change of the organizer that
// takes several statements: a schedule event among five with reminders is
// moved to another day with another reminder, so its record is rewritten,
// its reminder row goes and a new one comes. After each cut a fresh boot
// replays the volume's journal, and the schedule table and the alarm table
// hold exactly the rows before the change or exactly the rows after it,
// the database passes its integrity check, nothing else on the volume
// changed and fsck.fat finds the volume clean.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HostTools.h"
#include "OrgRecord.h"
#include "OrgSvc.h"
#include "OrgTestEnv.h"
#include "StoreCut.h"

namespace orgcut {
namespace {

std::string gDir;

std::string Host(const char* name) { return gDir + "/" + name; }
bool Keep(const char* name, const std::string& text) {
  return hosttools::WriteHostFile(Host(name), std::vector<unsigned char>(text.begin(), text.end()));
}
bool Has(const char* name) { return !hosttools::ReadHostFile(Host(name)).empty(); }
std::string Kept(const char* name) {
  std::vector<unsigned char> b = hosttools::ReadHostFile(Host(name));
  return std::string(b.begin(), b.end());
}

void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { work(); });
}

OrgSch Event(int day, int hour, int remindMinutes, const char* summary) {
  OrgSch r{};
  OrgInitalizeScheduleBuffer(&r);
  r.index = ORG_INVALID_INDEX;
  r.startDateTime = {2009, 5, day, hour, 0, 0};
  r.endDateTime = {2009, 5, day, hour + 1, 0, 0};
  r.repeatType = 0;
  r.remindTick = remindMinutes;
  r.remindTickUnit = ORG_SCH_TIME_UNIT_MIN;
  std::snprintf(r.szSummary, sizeof r.szSummary, "%s", summary);
  return r;
}

// Both tables as they are stored, row by row.
std::string Tables() {
  return orgtest::Rows("select * from OrgSchTable order by sch_index") + "----\n" +
         orgtest::Rows("select * from OrgSvcAlarmTable order by orgsvcalarm_index");
}

void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(orgtest::BootOrgOnBoardChip(false)));
  for (int i = 0; i < 5; ++i) {
    char summary[32];
    std::snprintf(summary, sizeof summary, "event %d", i);
    OrgSch r = Event(10 + i, 9 + i, 10, summary);
    EXPECT_EQ(i, OrgAddSchRecord(&r));
  }
  Db2Commit();
  capture::Reset();
}

void Boot() {
  TASK_ASSERT(ASSERT_TRUE(orgtest::BootOrgOnBoardChip(true)));
  EXPECT_TRUE(Keep("old.txt", Tables()));
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
}

void MoveTheEvent() {
  OrgSch r = Event(27, 15, 30, "event 2, moved");
  r.index = 2;
  OrgUpdateSchRecord(2, &r);
}

std::string Verify(uint64_t cutAt) {
  if (!orgtest::BootOrgOnBoardChip(true)) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  // The database's files and the file manager's record of the database's
  // direct writes may change; nothing else.
  const std::string others = storecut::OthersUnchanged(before, storecut::ReadTree(),
                                                       {"/DB2/", "/quota/concretewrite.log"});
  if (!others.empty()) return others;
  const std::string integrity = orgtest::Rows("PRAGMA integrity_check");
  if (integrity != "ok\n") return "integrity check: " + integrity;
  const std::string got = Tables();
  const std::string old = Kept("old.txt");
  if (cutAt == 0 && !Has("new.txt")) {
    // The reference run: the event moved and its reminder with it.
    if (got == old) return "the uncut change changed nothing";
    if (got.find("event 2, moved") == std::string::npos) return "the record did not change";
    if (got.find("2009-05-27 14:30:00") == std::string::npos) return "no reminder at 14:30";
    Keep("new.txt", got);
  }
  if (cutAt == 0 && got != Kept("new.txt")) return "the uncut change left other rows";
  if (got != old && got != Kept("new.txt"))
    return "the tables hold neither the rows before the change nor those after it:\n" + got;
  Keep("outcomes", Kept("outcomes") + (got == old ? "old\n" : "new\n"));
  return storecut::CheckVolume(Host("verify.img"));
}

TEST(OrgAlarmCut, TheEventAndItsReminderAreBeforeOrAfterTheChangeAfterACutAtEveryNandOperation) {
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gDir = powercut::MakeTempDir("orgcut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { Boot(); };
  s.operation = [](hostnand::NandChip&) { MoveTheEvent(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { MakeOldState(); }));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 5u) << "the change made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  // The uncut change first: the rows after it.
  powercut::Report reference = powercut::SweepPowerCuts(s, ops + 1, 0);
  ASSERT_TRUE(reference.failures.empty()) << reference.Summary();
  ASSERT_TRUE(Has("new.txt"));
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_EQ(ops, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  const std::string outcomes = Kept("outcomes");
  EXPECT_EQ(outcomes.substr(0, 4), "new\n");  // the reference run
  EXPECT_EQ(outcomes.substr(4, 4), "old\n");
  EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
}

}  // namespace
}  // namespace orgcut
