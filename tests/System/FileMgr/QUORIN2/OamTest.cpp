// The flash library's OS adaptation and the board's NAND start.
#include <gtest/gtest.h>

#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "Quorin2OAM.h"
#include "QuorinTestUtil.h"
#include "nand/NandMmio.h"

using hostnand::NandChip;

TEST(Oam, PoolHandsOutWordAlignedMemoryInOrder) {
  qtest::InstallReportCapture();
  UINT32 before = _OamPoolUsed();
  UINT8* a = static_cast<UINT8*>(OAM_Malloc(5));
  UINT8* b = static_cast<UINT8*>(OAM_Malloc(1));
  EXPECT_EQ(b - a, 8);  // 5 rounded up to 8
  EXPECT_EQ(reinterpret_cast<ULONG>(a) % 4, 0u);
  EXPECT_EQ(_OamPoolUsed() - before, 12u);
  OAM_Free(a);  // the extent stays: b still lies above the freed block
  EXPECT_EQ(_OamPoolUsed() - before, 12u);
  EXPECT_TRUE(qtest::Reports().empty());
}

TEST(Oam, ExhaustedPoolIsAFatalReport) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  qtest::InstallReportCapture();
  EXPECT_EQ(OAM_Malloc(OAM_POOL_SIZE + 4), nullptr);
  ASSERT_EQ(qtest::Reports().size(), 1u);
  EXPECT_EQ(qtest::Reports()[0].kind, "ASSERTION_NEVER_GET_HERE");
}

TEST(Oam, FourSemaphoresThenAFatalReport) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  qtest::InstallReportCapture();
  for (UINT32 i = 0; i < (UINT32)OAM_MAX_SM; ++i) OAM_DestroySM(i);  // no volume is open here
  UINT32 h[4];
  for (UINT32 i = 0; i < 4; ++i) {
    EXPECT_TRUE(OAM_CreateSM(&h[i]));
    EXPECT_EQ(h[i], i);  // numbered in creation order
  }
  EXPECT_TRUE(qtest::Reports().empty());
  // Outside a kernel run acquiring and releasing do nothing and succeed.
  EXPECT_TRUE(OAM_AcquireSM(h[0]));
  EXPECT_TRUE(OAM_AcquireSM(h[0]));
  EXPECT_TRUE(OAM_ReleaseSM(h[0]));
  UINT32 fifth;
  EXPECT_FALSE(OAM_CreateSM(&fifth));
  ASSERT_EQ(qtest::Reports().size(), 1u);
  EXPECT_TRUE(OAM_DestroySM(h[2]));
  EXPECT_TRUE(OAM_CreateSM(&fifth));
  EXPECT_EQ(fifth, h[2]);
  EXPECT_EQ(OAM_GetROLockFlag(), 1u);
  EXPECT_EQ(OAM_Pa2Va(0x28000000), 0x28000000u);
  EXPECT_EQ(OAM_ResetTimer(), 0);
  UINT8 x[4] = {1, 2, 3, 4}, y[4];
  OAM_Memcpy(y, x, 4);
  EXPECT_EQ(OAM_Memcmp(x, y, 4), 0);
  OAM_Memset(y, 0xAB, 4);
  EXPECT_EQ(y[3], 0xAB);
  for (UINT32 i = 0; i < (UINT32)OAM_MAX_SM; ++i) OAM_DestroySM(i);
}

// Memory given back is handed out again: the library takes contexts at
// every open and format, and a pool that only grows would run dry.
TEST(Oam, FreedBlockIsHandedOutAgain) {
  qtest::InstallReportCapture();
  const UINT32 live = _OamPoolLive();
  void* a = OAM_Malloc(64);
  void* b = OAM_Malloc(8);
  OAM_Free(a);
  EXPECT_EQ(_OamPoolLive(), live + 8);
  EXPECT_EQ(OAM_Malloc(40), a);  // first fit in the gap a left
  OAM_Free(a);
  OAM_Free(b);
  EXPECT_EQ(_OamPoolLive(), live);
  for (int i = 0; i < 1000; ++i) OAM_Free(OAM_Malloc(OAM_POOL_SIZE / 2));
  EXPECT_TRUE(qtest::Reports().empty());
}

// In a kernel run the timer counts milliseconds from its reset, a task
// holding a semaphore keeps another out, and idling gives the CPU away.
TEST(Oam, TimerAndSemaphoresInAKernelRun) {
  static UINT32 sem;
  static std::vector<int> order;
  order.clear();
  KnStopReason why = RunInKernel([] {
    for (UINT32 i = 0; i < (UINT32)OAM_MAX_SM; ++i) OAM_DestroySM(i);
    ASSERT_TRUE(OAM_CreateSM(&sem));
    KnSleep(30);
    EXPECT_EQ(OAM_ResetTimer(), 0);
    KnSleep(256);  // 1024 ticks a second
    EXPECT_NEAR(OAM_GetTime(), 250u, 1u);
    OAM_AcquireSM(sem);
    KnTask* t = KnCreateTask(
        "OAMW",
        [](unsigned long, void*) {
          OAM_AcquireSM(sem);
          order.push_back(2);
          OAM_ReleaseSM(sem);
        },
        0, nullptr, 8192, 50);
    KnResumeTask(t);
    for (int i = 0; i < 5; ++i) OAM_Idle();  // the other task runs and blocks on the semaphore
    EXPECT_NEAR(OAM_GetTime(), 255u, 1u);
    order.push_back(1);
    OAM_ReleaseSM(sem);
    KnSleep(10);
    OAM_DestroySM(sem);
  });
  EXPECT_EQ(why, KN_STOP_IDLE);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(BoardStart, OpenVolumeSetsTheSystemBitsAndOpensVolumeZero) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  NandMmioClearTrace();
  NandMmioWrite32(0x08880000, 0xFFFFFFFFu);
  ASSERT_TRUE(OpenVolume());
  EXPECT_EQ(NandMmioRead32(0x08880000), 0xFFFFFFFFu & ~((1u << 18) | (1u << 21)));
  EXPECT_TRUE(NandMmioRead32(0x088CE00C) & (1u << 19));
  EXPECT_EQ(BML_Init(), BML_ALREADY_INITIALIZED);
  EXPECT_TRUE(gstVolCxt[0].bVolOpen);
}

TEST(BoardStart, UnformattedChipDoesNotOpen) {
  NandChip chip(qtest::Geometry(0xF1));
  hostnand::NandSetBoardChip(&chip);
  qtest::InstallReportCapture();
  EXPECT_FALSE(OpenVolume());
  EXPECT_EQ(BML_Open(0), BML_UNFORMATTED);
  EXPECT_FALSE(gstVolCxt[0].bVolOpen);
}
