// The flash library's OS adaptation and the board's NAND start.
#include <gtest/gtest.h>

#include <vector>

#include "Capture.h"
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
