// The live calibration record's checksum: the kit's Checksum16 over a known
// record, the stored word given back and judged (zero is "not calibrated"),
// an exhausted heap reported as the assertion "FALSE" without touching the
// caller's value, and the kit's stored record read again after a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "HostTools.h"
#include "MemMgr.h"
#include "PlatformTask.h"
#include "board/Board.h"
#include "board/BoardSysparm.h"
#include "rfcal.h"

namespace {

void RunPlatform(const std::function<void()>& body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    body();
  });
}

TEST(Checksum16, ExclusiveOrOfLittleEndianWords) {
  const uint8_t bytes[] = {0x34, 0x12, 0x00, 0xFF, 0x01, 0x00};
  struct Case {
    size_t length;
    uint16_t want;
  } cases[] = {{0, 0},
               {2, 0x1234},
               {4, 0x1234 ^ 0xFF00},
               {6, 0x1234 ^ 0xFF00 ^ 0x0001},
               {5, 0} /* odd length */};
  for (const Case& c : cases) EXPECT_EQ(Checksum16(bytes, c.length), c.want) << c.length;
}

TEST(GetGSMChecksumSysparm, GivesTheStoredWordAndCountsZeroAsNotCalibrated) {
  RunPlatform([] {
    SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
    UINT16 cs = 0xAAAA;
    EXPECT_EQ(Get_GSMChecksumSysparm(&cs), 0xFFFF);  // fresh board: all zero
    EXPECT_EQ(cs, 0);

    std::memset(dep, 0, sizeof *dep);
    std::memcpy(dep->cal_flag, "calibrated", 10);
    dep->batt_Actual4p2VoltReading = 0x0ABC;
    dep->checksum = Checksum16(dep, offsetof(SysCalDataDep_t, checksum));
    const UINT16 want = dep->checksum;
    TASK_ASSERT(ASSERT_NE(want, 0));
    EXPECT_EQ(Get_GSMChecksumSysparm(&cs), 1);
    EXPECT_EQ(cs, want);

    dep->checksum = 0x0102;  // the word as stored, not recomputed
    EXPECT_EQ(Get_GSMChecksumSysparm(&cs), 1);
    EXPECT_EQ(cs, 0x0102);
  });
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(GetGSMChecksumSysparm, NoMemoryReportsFalseAndLeavesTheValue) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunPlatform([] {
    SYSPARM_GetDepDataPtr()->checksum = 0x5555;
    std::vector<void*> held;
    for (size_t size = 1u << 20; size >= 64;) {
      void* p = MemAlloc(size);
      if (p != nullptr)
        held.push_back(p);
      else
        size /= 2;
    }
    UINT16 cs = 0x1111;
    const UINT32 r = Get_GSMChecksumSysparm(&cs);
    for (void* p : held) MemFree(p);
    EXPECT_EQ(r, 0xFFFF);
    EXPECT_EQ(cs, 0x1111);
    EXPECT_EQ(Get_GSMChecksumSysparm(&cs), 1);
    EXPECT_EQ(cs, 0x5555);
  });
  bool sawFalse = false;
  for (const capture::Report& r : capture::Reports()) sawFalse |= r.expression == "FALSE";
  EXPECT_TRUE(sawFalse);
}

// The kit's stored record is what a restarted board works with.
TEST(GetGSMChecksumSysparm, StoredRecordComesBackAfterARestart) {
  hosttools::TempDir dir("rfcal");
  ASSERT_TRUE(BoardOpen(dir.Dir()));
  SYSPARM_GetDepDataPtr()->checksum = 0x7E57;
  ASSERT_TRUE(SYSPARM_SaveDepDataToFlash());
  BoardClose();
  BoardSysparmReset();
  ASSERT_TRUE(BoardOpen(dir.Dir()));
  RunPlatform([] {
    UINT16 cs = 0;
    EXPECT_EQ(Get_GSMChecksumSysparm(&cs), 1);
    EXPECT_EQ(cs, 0x7E57);
  });
  BoardClose();
}

}  // namespace
