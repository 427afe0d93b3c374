// Power cuts at every NAND operation of a bad-block map update (a PCB
// rebuild and an append) and of an erase refresh: every reboot must open
// with a valid map that is the old or the new one, and keep the data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "QuorinTestUtil.h"

using hostnand::NandChip;

namespace {

constexpr UINT32 kR = 998;  // first reservoir block of the 0xF1 chip
std::vector<UINT8> Data() { return qtest::Pattern(256 * 512, 77); }

std::string Fmt(const char* f, unsigned a, unsigned b = 0) {
  char buf[160];
  snprintf(buf, sizeof(buf), f, a, b);
  return buf;
}

void Boot(NandChip& chip) {
  hostnand::NandSetBoardChip(&chip);
  qtest::InstallReportCapture();
  BML_Init();
  BML_Open(0);
}

// A program failure in sector 22 of `vbn`: replacement with a map update.
void FailAndWrite(NandChip& chip, UINT32 vbn) {
  std::vector<UINT8> d = Data();
  chip.FailNextProgram(qtest::PbnOf(vbn) * 64 + 5);
  BML_Write(0, qtest::FsVsn(vbn) + 22, 1, d.data() + 22 * 512, nullptr, BML_FLAG_ECC_ON);
}

// Checks the map against the allowed row sets and the data of the blocks.
std::string CheckMapAndData(const std::vector<std::vector<UINT16>>& allowed,
                            const std::vector<UINT32>& blocks, UINT32 sectors) {
  INT32 r = BML_Open(0);
  if (r != BML_SUCCESS) return Fmt("open failed: 0x%08x", (unsigned)r);
  const BMI& bmi = DevCxt(0, 0)->stRsv.stBMI;
  std::vector<UINT16> rows;
  for (UINT32 i = 0; i < bmi.nNumOfBMFs; ++i) {
    if (bmi.pstBMF[i].nSbn >= kR) continue;  // reservoir bookkeeping rows
    rows.push_back(bmi.pstBMF[i].nSbn);
  }
  bool ok = false;
  for (const auto& a : allowed) ok = ok || a == rows;
  if (!ok)
    return Fmt("map holds %u rows that are neither the old nor the new map", (unsigned)rows.size());
  std::vector<UINT8> d = Data(), back(sectors * 512);
  for (UINT32 vbn : blocks) {
    r = BML_MRead(0, qtest::FsVsn(vbn), sectors, back.data(), nullptr, BML_FLAG_ECC_ON);
    if (r != BML_SUCCESS) return Fmt("block %u unreadable: 0x%08x", vbn, (unsigned)r);
    if (back != std::vector<UINT8>(d.begin(), d.begin() + sectors * 512))
      return Fmt("block %u data lost", vbn);
  }
  return "";
}

class MapUpdatePowerCut : public ::testing::Test {
 protected:
  void Prepare() {
    dir_ = powercut::MakeTempDir("map");
    s_.image = dir_ + "/nand.img";
    ASSERT_TRUE(powercut::PrepareImage(s_.image, qtest::Geometry(0xF1), [](NandChip& chip) {
      qtest::FormatAndOpenOn(chip, qtest::SmallTable(998));
      std::vector<UINT8> d = Data();
      for (UINT32 vbn : {100u, 101u})
        BML_MWrite(0, qtest::FsVsn(vbn), 22, d.data(), nullptr, BML_FLAG_ECC_ON);
      BML_Close(0);
    }));
  }
  std::string dir_;
  powercut::Scenario s_;
};

}  // namespace

TEST_F(MapUpdatePowerCut, ReplacementThatRebuildsThePoolControlBlock) {
  Prepare();
  s_.boot = Boot;
  s_.operation = [](NandChip& chip) { FailAndWrite(chip, 100); };
  s_.verify = [](NandChip& chip, uint64_t cutAt) -> std::string {
    Boot(chip);
    std::string v = CheckMapAndData({{}, {100}}, {100, 101}, 22);
    if (v.empty() && cutAt == 0 && DevCxt(0, 0)->stRsv.stBMI.nNumOfBMFs != 1)
      v = "completed update missing";
    return v;
  };
  powercut::Report r = powercut::SweepPowerCuts(s_);
  std::printf("%s\n", r.Summary().c_str());
  EXPECT_GT(r.operations, 10u);
  EXPECT_EQ(r.cutsTried, r.operations);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

TEST_F(MapUpdatePowerCut, ReplacementThatAppendsToThePoolControlBlock) {
  Prepare();
  s_.boot = [](NandChip& chip) {
    Boot(chip);
    FailAndWrite(chip, 101);  // first update of the session rebuilds; the next appends
  };
  s_.operation = [](NandChip& chip) { FailAndWrite(chip, 100); };
  s_.verify = [](NandChip& chip, uint64_t) -> std::string {
    Boot(chip);
    return CheckMapAndData({{101}, {100, 101}}, {100, 101}, 22);
  };
  powercut::Report r = powercut::SweepPowerCuts(s_);
  std::printf("%s\n", r.Summary().c_str());
  EXPECT_GT(r.operations, 10u);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

namespace {

class RefreshPowerCut : public ::testing::TestWithParam<int> {};

powercut::Scenario RefreshScenario(const std::string& dir) {
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  EXPECT_TRUE(powercut::PrepareImage(s.image, qtest::Geometry(0xF1), [](NandChip& chip) {
    qtest::FormatAndOpenOn(chip, qtest::SmallTable(998));
    std::vector<UINT8> d = Data();
    BML_MWrite(0, qtest::FsVsn(200), 256, d.data(), nullptr, BML_FLAG_ECC_ON);
    BML_Close(0);
  }));
  s.boot = [](NandChip& chip) {
    Boot(chip);
    // A cell of page 7 that now reads 0: the refresh will see disturbance.
    std::vector<UINT8> d = Data();
    UINT32 byte = 0;
    while (!(d[7 * 2048 + byte] & 0x10)) ++byte;
    chip.StickBit(qtest::PbnOf(200) * 64 + 7, byte, 4, 0);
    BBM_UpdateERL(0, 0, 200);
  };
  s.operation = [](NandChip&) { _BmlRunEraseRefresh(0); };
  s.verify = [](NandChip& chip, uint64_t) -> std::string {
    Boot(chip);
    std::string v = CheckMapAndData({{}}, {200}, 256);
    if (!v.empty()) return v;
    if (!chip.BlockErased(qtest::PbnOf(kR + 1))) return "REF block not clean after the open";
    if (DevCxt(0, 0)->stRsv.stERL.nCnt != 0) return "refresh list not emptied by the open";
    return "";
  };
  return s;
}

}  // namespace

// The refresh sweep is long; each parameter is one slice of the operations.
TEST_P(RefreshPowerCut, EveryOperationOfARefresh) {
  std::string dir = powercut::MakeTempDir("refresh");
  powercut::Scenario s = RefreshScenario(dir);
  uint64_t n = powercut::CountOperations(s);
  ASSERT_GT(n, 200u);
  const int slices = 4;
  uint64_t first = n * GetParam() / slices + 1, last = n * (GetParam() + 1) / slices;
  powercut::Report r = powercut::SweepPowerCuts(s, first, GetParam() == slices - 1 ? 0 : last);
  std::printf("%s\n", r.Summary().c_str());
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}
INSTANTIATE_TEST_SUITE_P(Slices, RefreshPowerCut, ::testing::Values(0, 1, 2, 3));

namespace {

// After a reboot the list blocks must be fit for the next append: the REF
// block clean and the ERL block holding nothing that is not a record.
std::string CheckListBlocks(NandChip& chip) {
  std::string v = CheckMapAndData({{}}, {210, 211, 212}, 8);
  if (!v.empty()) return v;
  if (!chip.BlockErased(qtest::PbnOf(kR + 1))) return "REF block not clean after the open";
  BBM_LoadERL(0, 0);
  if (DevCxt(0, 0)->stRsv.bERLDirty) return "ERL block holds damaged records after the open";
  if (BBM_UpdateERL(0, 0, 213) != BML_SUCCESS) return "cannot append to the list after the open";
  return "";
}

powercut::Scenario ListScenario(const std::string& dir) {
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  EXPECT_TRUE(powercut::PrepareImage(s.image, qtest::Geometry(0xF1), [](NandChip& chip) {
    qtest::FormatAndOpenOn(chip, qtest::SmallTable(998));
    std::vector<UINT8> d = Data();
    for (UINT32 vbn : {210u, 211u, 212u})
      BML_MWrite(0, qtest::FsVsn(vbn), 8, d.data(), nullptr, BML_FLAG_ECC_ON);
    BML_Close(0);
  }));
  s.verify = [](NandChip& chip, uint64_t) -> std::string {
    Boot(chip);
    return CheckListBlocks(chip);
  };
  return s;
}

}  // namespace

TEST(ListPowerCut, AppendingToTheRefreshList) {
  std::string dir = powercut::MakeTempDir("erl");
  powercut::Scenario s = ListScenario(dir);
  s.boot = [](NandChip& chip) {
    Boot(chip);
    BBM_UpdateERL(0, 0, 210);
  };
  s.operation = [](NandChip&) { BBM_UpdateERL(0, 0, 211); };
  powercut::Report r = powercut::SweepPowerCuts(s);
  std::printf("%s\n", r.Summary().c_str());
  EXPECT_GE(r.operations, 2u);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

TEST(ListPowerCut, RenewingTheListWithEntriesLeft) {
  std::string dir = powercut::MakeTempDir("renew");
  powercut::Scenario s = ListScenario(dir);
  s.boot = [](NandChip& chip) {
    Boot(chip);
    for (UINT32 vbn : {210u, 211u, 212u}) BBM_UpdateERL(0, 0, vbn);
  };
  s.operation = [](NandChip&) {
    // Drop the first entry as a processed refresh does, then renew.
    ERL& e = DevCxt(0, 0)->stRsv.stERL;
    e.aSbn[0] = e.aSbn[1];
    e.aSbn[1] = e.aSbn[2];
    e.aSbn[2] = 0xFFFFFFFFu;
    e.nCnt = 2;
    BBM_RenewERLBlk(0, 0);
  };
  powercut::Report r = powercut::SweepPowerCuts(s);
  std::printf("%s\n", r.Summary().c_str());
  EXPECT_GE(r.operations, 7u);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}
