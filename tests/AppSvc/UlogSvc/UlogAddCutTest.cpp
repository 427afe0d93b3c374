// Power cuts at every NAND operation of one change of the log that takes
// several statements: a missed call from a new number joins a full list of
// 30 missed calls, so the oldest entry goes with its three history rows
// and the new entry comes with its first one. After each cut a fresh boot
// replays the volume's journal, and the log's two tables hold exactly the
// rows before the call or exactly the rows after it, the database passes
// its integrity check, nothing else on the volume changed and fsck.fat
// finds the volume clean.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTools.h"
#include "StoreCut.h"
#include "UlogTestEnv.h"

namespace ulogcut {
namespace {

using ulogtest::Call;
using ulogtest::Options;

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

Options OnBoard(bool reboot, bool start) {
  Options o;
  o.boardChip = true;
  o.reboot = reboot;
  o.start = start;
  o.callLog = start;
  return o;
}

void InKernel(const std::function<void()>& work) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] { work(); });
}

std::string Number(int i) { return "01012" + std::to_string(340000 + i); }

// Both tables as they are stored, row by row.
std::string Tables() {
  return ulogtest::Rows("select * from UlogDistinctDbTable order by clogdbindex") + "----\n" +
         ulogtest::Rows("select * from UlogDuplDbTable order by clogdbindex");
}

void MakeOldState() {
  TASK_ASSERT(ASSERT_TRUE(ulogtest::BootUlog(OnBoard(false, true))));
  // The oldest entry has three calls behind it; 29 more numbers fill the list.
  for (int k = 0; k < 3; ++k) ulogtest::Add(Call(ULOG_LOG_MISSED, Number(0).c_str(), 1000 + k));
  for (int i = 1; i < 30; ++i)
    ulogtest::Add(Call(ULOG_LOG_MISSED, Number(i).c_str(), 2000 + 10 * (UINT32)i));
  EXPECT_EQ(30, UlogGetCallLogCountEx(ULOG_LOG_MISSED));
  Db2Commit();
}

void Boot() {
  TASK_ASSERT(ASSERT_TRUE(ulogtest::BootUlog(OnBoard(true, true))));
  EXPECT_TRUE(Keep("old.txt", Tables()));
  EXPECT_TRUE(storecut::SaveFiles(storecut::ReadTree(), Host("before.tree")));
}

void AddTheCall() {
  UlogInfo info = Call(ULOG_LOG_MISSED, "0109999999", 9000);
  UlogAddCallLog(ULOG_LOG_MISSED, &info);
}

std::string Verify(uint64_t cutAt) {
  if (!ulogtest::BootUlog(OnBoard(true, false))) return "the platform does not boot over the chip";
  storecut::Files before;
  if (!storecut::LoadFiles(Host("before.tree"), &before)) return "no listing of the old volume";
  // The database's files, the call counters and the file manager's record
  // of the database's direct writes may change; nothing else.
  const std::string others =
      storecut::OthersUnchanged(before, storecut::ReadTree(),
                                {"/DB2/", "/Registry/Ulog.ini", "/Registry/Ulog.ini~",
                                 "/Registry/Ulog.ini~~", "/quota/concretewrite.log"});
  if (!others.empty()) return others;
  const std::string integrity = ulogtest::Rows("PRAGMA integrity_check");
  if (integrity != "ok\n") return "integrity check: " + integrity;
  const std::string got = Tables();
  const std::string old = Kept("old.txt");
  if (cutAt == 0 && !Has("new.txt")) {
    // The reference run: the call is in, the oldest number and its history
    // are out, and the list is full again.
    if (got == old) return "the uncut call changed nothing";
    if (got.find("0109999999") == std::string::npos) return "the new call is missing";
    if (got.find(Number(0)) != std::string::npos) return "the oldest entry stayed";
    Keep("new.txt", got);
  }
  if (cutAt == 0 && got != Kept("new.txt")) return "the uncut call left other rows";
  if (got != old && got != Kept("new.txt"))
    return "the tables hold neither the rows before the call nor those after it:\n" + got;
  Keep("outcomes", Kept("outcomes") + (got == old ? "old\n" : "new\n"));
  return storecut::CheckVolume(Host("verify.img"));
}

// The sweep is split into shards (each its own test case, run in parallel
// by CTest); together they cover every operation of the call.
constexpr int kShards = 6;

class UlogAddCut : public ::testing::TestWithParam<int> {};

TEST_P(UlogAddCut, TheLogIsBeforeOrAfterTheCallAfterACutAtEveryNandOperation) {
  ASSERT_FALSE(hosttools::FindTool("fsck.fat").empty()) << hosttools::MissingTool("fsck.fat");
  gDir = powercut::MakeTempDir("ulogcut");
  ASSERT_FALSE(gDir.empty());
  powercut::Scenario s;
  s.image = Host("chip.img");
  s.boot = [](hostnand::NandChip&) { Boot(); };
  s.operation = [](hostnand::NandChip&) { AddTheCall(); };
  s.verify = [](hostnand::NandChip&, uint64_t cutAt) { return Verify(cutAt); };
  s.runner = InKernel;
  ASSERT_TRUE(storecut::PrepareImage(s.image, [] { MakeOldState(); }));
  const uint64_t ops = powercut::CountOperations(s);
  ASSERT_GT(ops, 5u) << "the call made no NAND operations";
  RecordProperty("nand_operations", static_cast<int>(ops));
  // The uncut call first: the rows after it.
  powercut::Report reference = powercut::SweepPowerCuts(s, ops + 1, 0);
  ASSERT_TRUE(reference.failures.empty()) << reference.Summary();
  ASSERT_TRUE(Has("new.txt"));
  const int shard = GetParam();
  const uint64_t first = ops * (uint64_t)shard / kShards + 1;
  const uint64_t last = ops * (uint64_t)(shard + 1) / kShards;
  powercut::Report r = powercut::SweepPowerCuts(s, first, shard == kShards - 1 ? 0 : last);
  EXPECT_EQ(last - first + 1, r.cutsTried);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
  // The first cut keeps the rows before the call, the last ones (and the
  // uncut call) those after it.
  const std::string outcomes = Kept("outcomes");
  if (shard == 0) {
    EXPECT_EQ(outcomes.substr(4, 4), "old\n");
  }
  if (shard == kShards - 1) {
    EXPECT_EQ(outcomes.substr(outcomes.size() - 8), "new\nnew\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, UlogAddCut, ::testing::Range(0, kShards));

}  // namespace
}  // namespace ulogcut
