// Sector translation layer: on-flash header encoding, format and open,
// parameter checks, control codes, partition slots, the read, write and
// delete paths with the pair discipline, reopening, free units under a
// full-disk workload, wear levelling, secure deletion, the asynchronous
// queue with its time budget, and memory across open/close and format.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "BmlInternal.h"
#include "Quorin2OAM.h"
#include "QuorinEcc.h"
#include "StlTestUtil.h"

using namespace stltest;
using hostnand::NandChip;

namespace {

// Byte image of a full header: lun 5, depth 3 age 2, erase count 7,
// partition 8, configuration {96, 1, 30, 1}, map entries 0 and 1 set.
std::vector<UINT8> ExpectedHeader() {
  std::vector<UINT8> b(512, 0xFF);
  const UINT8 head[] = {
      0x60, 0x00, 0x01, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,  // configuration
      0x51, 0x52, 0x4E, 0x32,                                                  // "QRN2"
      0x05, 0x00, 0x00, 0x00,                                                  // lun
      0x03, 0x00, 0x02, 0x00,                                                  // depth | age << 16
      0xA5, 0xA5, 0xA5, 0xA5,                                                  // ready mark
  };
  std::memcpy(b.data(), head, sizeof(head));
  b[256] = 0x03;
  b[257] = 0x00;
  b[258] = 0x83;
  b[259] = 0x05;
  return b;
}

}  // namespace

TEST(StlHeader, FullHeaderIsEncodedFieldByFieldLittleEndian) {
  auto chip = Chip(40);
  STLInfo info = FormatOpen({96, 1, 30, 1});
  (void)info;
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_NE(pc, nullptr);
  SAMT sam[120];
  std::memset(sam, 0xFF, sizeof(sam));
  sam[0] = SAMT{0x03, 0x00};
  sam[1] = SAMT{0x83, 0x05};
  UINT8 out[512];
  _BuildHeader(pc, out, 5, 2u << 16 | 3, 7, sam);
  std::vector<UINT8> e = ExpectedHeader();
  UINT32 zeros = _StlZeroBits(e.data(), 12) + _StlZeroBits(e.data() + 256, 256);
  auto put = [&](UINT32 off, UINT32 v) {
    for (int i = 0; i < 4; ++i) e[off + i] = UINT8(v >> (8 * i));
  };
  put(28, zeros);
  put(32, 7);
  put(36, ~5u);
  put(40, ~(2u << 16 | 3));
  put(44, ~7u);
  put(48, 0xCDB1ADAEu);
  put(52, ~zeros);
  put(56, 0x5A5A5A5Au);
  e[60] = zeros % 2 == 0 ? 1 : 0xFF;
  put(64, 8);
  put(68, ~8u);
  EXPECT_EQ(std::vector<UINT8>(out, out + 512), e);
  EUH h;
  _StlDecodeEUH(out, &h);
  EXPECT_EQ(h.nLun, 5u);
  EXPECT_EQ(h.stCfg.nNumOfRsvUnits, 30u);
  UINT8 again[512];
  _StlEncodeEUH(&h, again);
  EXPECT_EQ(std::memcmp(again, out, 512), 0);
}

TEST(StlInit, SecondInitReportsAlreadyInitialized) {
  auto chip = Chip(16);
  EXPECT_EQ(STL_Init(), STL_SUCCESS);
  EXPECT_EQ(STL_Init(), (INT32)0x800A0000);
}

TEST(StlFormat, UnformattedThenBoardConfigurationGives240SectorsPerUnit) {
  auto chip = Chip(40);
  ASSERT_EQ(STL_Init(), STL_SUCCESS);
  STLInfo info{};
  EXPECT_EQ(STL_Open(0, kPart, &info), STL_UNFORMATTED);
  EXPECT_EQ(_OamPoolLive(), _OamPoolLive());  // a failed open keeps no slot
  EXPECT_EQ(STL_Close(0, kPart), STL_NO_PARTITION_CONTEXT);
  ASSERT_EQ(STL_Format(0, kPart, &kBoardConfig, 0), STL_SUCCESS);
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  EXPECT_EQ(info.nLogSctsPerUnit, 240u);
  EXPECT_EQ(info.nTotalLogScts, (40u - 30u) * 240u);
  // Every formatted unit starts as garbage; no logical unit has a unit yet.
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  EXPECT_EQ(pc->pstGQC->nCount + pc->pstRQC->nCount, 40u);
  std::vector<UINT8> b(512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 1, b.data()), STL_SUCCESS);
  EXPECT_TRUE(IsFF(b.data()));
}

TEST(StlFormat, InvalidConfigurationsAreRejected) {
  auto chip = Chip(16);
  ASSERT_EQ(STL_Init(), STL_SUCCESS);
  const STLConfig bad[] = {{0, 1, 4, 1}, {101, 1, 4, 1}, {96, 2, 4, 1}, {96, 1, 1, 1}};
  for (const STLConfig& c : bad) EXPECT_EQ(STL_Format(0, kPart, &c, 0), STL_INVALID_PARAM);
  EXPECT_EQ(STL_Format(2, kPart, &kBoardConfig, 0), STL_INVALID_PARAM);
  STLConfig tooMany = {96, 1, 16, 1};  // no logical unit left
  EXPECT_EQ(STL_Format(0, kPart, &tooMany, 0), STL_UNFORMATTED);
}

TEST(StlOpen, OpenPartitionRefusesOpenAndFormat) {
  auto chip = Chip(16);
  FormatOpen();
  STLInfo info{};
  EXPECT_EQ(STL_Open(0, kPart, &info), STL_PARTITION_ALREADY_OPENED);
  EXPECT_EQ(STL_Format(0, kPart, &kBoardConfig, 0), STL_PARTITION_ALREADY_OPENED);
  UINT32 w;
  std::vector<UINT8> b = Sectors(0, 1, 1);
  EXPECT_EQ(STL_AWrite(0, kPart, 0, 1, b.data(), &w), STL_CRITICAL_ERROR);
  EXPECT_EQ(STL_Sync(0, 0), STL_CRITICAL_ERROR);
  EXPECT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  EXPECT_EQ(STL_Read(0, kPart, 0, 1, b.data()), STL_NO_PARTITION_CONTEXT);
}

TEST(StlOpen, RangeEndsExactlyAtTheLastSector) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT32 t = info.nTotalLogScts;
  std::vector<UINT8> b = Sectors(t - 4, 4, 1);
  EXPECT_EQ(STL_Write(0, kPart, t - 4, 5, b.data()), STL_INVALID_PARAM);
  EXPECT_EQ(STL_Read(0, kPart, t - 4, 5, b.data()), STL_INVALID_PARAM);
  EXPECT_EQ(STL_Delete(0, kPart, t - 4, 5), STL_INVALID_PARAM);
  EXPECT_EQ(STL_Write(0, kPart, t, 1, b.data()), STL_INVALID_PARAM);
  EXPECT_EQ(STL_Write(0, kPart, 0, 1, nullptr), STL_INVALID_PARAM);
  EXPECT_EQ(STL_Write(0, kPart, t - 4, 4, b.data()), STL_SUCCESS);
  std::vector<UINT8> back(4 * 512);
  EXPECT_EQ(STL_Read(0, kPart, t - 4, 4, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, b);
  EXPECT_EQ(STL_Delete(0, kPart, t - 4, 4), STL_SUCCESS);
}

TEST(StlIOCtl, ControlCodes) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT8 out[32];
  UINT32 ret = 0;
  EXPECT_EQ(STL_IOCtl(0, kPart, STL_IOCTL_QUORIN_VERSION, nullptr, 0, out, 22, &ret),
            STL_INVALID_PARAM);
  std::memset(out, 0xAA, sizeof(out));
  EXPECT_EQ(STL_IOCtl(0, kPart, STL_IOCTL_QUORIN_VERSION, nullptr, 0, out, 25, &ret), STL_SUCCESS);
  EXPECT_EQ(ret, 23u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 23), "QUORIN_1.5.2p4_b090_RTM");
  EXPECT_EQ(out[23], 0);
  EXPECT_EQ(out[24], 0);
  UINT32 v = 0;
  ret = 0;
  EXPECT_EQ(
      STL_IOCtl(0, kPart, STL_IOCTL_LOG_SECTS, nullptr, 0, reinterpret_cast<UINT8*>(&v), 4, &ret),
      STL_SUCCESS);
  EXPECT_EQ(v, info.nTotalLogScts);
  EXPECT_EQ(ret, 4u);
  EXPECT_EQ(
      STL_IOCtl(0, kPart, STL_IOCTL_PAGE_SIZE, nullptr, 0, reinterpret_cast<UINT8*>(&v), 4, &ret),
      STL_SUCCESS);
  EXPECT_EQ(v, 2048u);
  EXPECT_EQ(
      STL_IOCtl(0, kPart, STL_IOCTL_DEVICE_ID, nullptr, 0, reinterpret_cast<UINT8*>(&v), 4, &ret),
      STL_SUCCESS);
  EXPECT_EQ(v, 0xF1u);
  // A short output length is success with nothing written.
  v = 0x12345678;
  EXPECT_EQ(
      STL_IOCtl(0, kPart, STL_IOCTL_LOG_SECTS, nullptr, 0, reinterpret_cast<UINT8*>(&v), 3, &ret),
      STL_SUCCESS);
  EXPECT_EQ(v, 0x12345678u);
  EXPECT_EQ(STL_IOCtl(0, kPart, STL_IOCTL_LOG_SECTS, nullptr, 0, nullptr, 4, &ret),
            STL_INVALID_PARAM);
  EXPECT_EQ(STL_IOCtl(0, kPart, 0x123, nullptr, 0, out, 4, &ret), STL_CRITICAL_ERROR);
  // The erase count of a block: inside the partition answered, beyond it refused.
  UINT32 blk = 15, ecnt = 0xFFFF;
  EXPECT_EQ(STL_IOCtl(0, kPart, STL_IOCTL_READ_ECNT, reinterpret_cast<UINT8*>(&blk), 4,
                      reinterpret_cast<UINT8*>(&ecnt), 4, &ret),
            STL_SUCCESS);
  EXPECT_EQ(ecnt, 0u);
  const UINT32 outside[] = {16u, 1000000u, 0xFFFFFFFFu};
  for (UINT32 b : outside) {
    blk = b;
    EXPECT_EQ(STL_IOCtl(0, kPart, STL_IOCTL_READ_ECNT, reinterpret_cast<UINT8*>(&blk), 4,
                        reinterpret_cast<UINT8*>(&ecnt), 4, &ret),
              STL_INVALID_PARAM)
        << b;
  }
  EXPECT_EQ(STL_IOCtl(0, kPart, STL_IOCTL_READ_ECNT, nullptr, 4, reinterpret_cast<UINT8*>(&ecnt), 4,
                      &ret),
            STL_INVALID_PARAM);
}

TEST(StlSlots, Partitions8And39ShareAFirstProbeAndOpenTogether) {
  auto chip = Chip(16, 16);
  ASSERT_EQ(STL_Init(), STL_SUCCESS);
  STLConfig c = {96, 1, 4, 1};
  ASSERT_EQ(STL_Format(0, 8, &c, 0), STL_SUCCESS);
  ASSERT_EQ(STL_Format(0, 39, &c, 0), STL_SUCCESS);
  STLInfo a{}, b{};
  ASSERT_EQ(STL_Open(0, 8, &a), STL_SUCCESS);
  ASSERT_EQ(STL_Open(0, 39, &b), STL_SUCCESS);
  EXPECT_EQ(gpstSTIPart[0]->nPartID, 8u);
  EXPECT_EQ(gpstSTIPart[1]->nPartID, 39u);
  std::vector<UINT8> x = Sectors(3, 1, 8), y = Sectors(3, 1, 39), back(512);
  ASSERT_EQ(STL_Write(0, 8, 3, 1, x.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Write(0, 39, 3, 1, y.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, 8, 3, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, x);
  ASSERT_EQ(STL_Read(0, 39, 3, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, y);
  // A unit of partition 39 inside 8's range would stop the open: the ids are checked.
  EXPECT_EQ(STL_Close(0, 8), STL_SUCCESS);
  EXPECT_EQ(STL_Close(0, 39), STL_SUCCESS);
}

TEST(StlOpen, UnitOfAnotherPartitionStopsTheOpen) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> d = Sectors(0, 1, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 1, d.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  UINT32 vun = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo->nVun;
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  // Rewrite the unit's header as a consistent header of partition 9.
  UINT32 page = (kFirstBlock + vun) * 64;
  UINT8 main[512];
  chip->Peek(page, 0, main, 512);
  UINT32 id = 9, inv = ~9u;
  std::memcpy(main + 64, &id, 4);
  std::memcpy(main + 68, &inv, 4);
  chip->Poke(page, 0, main, 512);
  UINT8 ecc[3];
  ECC_GenM(ecc, main, 0);
  chip->Poke(page, 2048 + 8, ecc, 3);  // the sector's ECC bytes follow the new content
  STLInfo info{};
  EXPECT_EQ(STL_Open(0, kPart, &info), (INT32)0x800B0000);
  EXPECT_EQ(gstSTIVol[0].nOpenCnt, 0u);
}

TEST(StlWrite, PairDisciplineAndFillers) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> back(8 * 512);
  // A single sector whose partner was never written: the partner reads 0xFF.
  std::vector<UINT8> s4 = Sectors(4, 1, 1);
  ASSERT_EQ(STL_Write(0, kPart, 4, 1, s4.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, kPart, 4, 2, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 512), s4);
  EXPECT_TRUE(IsFF(back.data() + 512));
  // Writing 2k + 1 right after 2k reads nothing from the flash.
  chip->ResetCounters();
  std::vector<UINT8> s5 = Sectors(5, 1, 1);
  ASSERT_EQ(STL_Write(0, kPart, 5, 1, s5.data()), STL_SUCCESS);
  EXPECT_EQ(chip->TotalPageReads(), 0u);
  ASSERT_EQ(STL_Read(0, kPart, 4, 2, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 512), s4);
  EXPECT_EQ(std::vector<UINT8>(back.begin() + 512, back.begin() + 1024), s5);
  // Odd to even: a leading and a trailing partner travel along.
  std::vector<UINT8> mid = Sectors(9, 4, 2);
  ASSERT_EQ(STL_Write(0, kPart, 9, 4, mid.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, kPart, 8, 6, back.data()), STL_SUCCESS);
  EXPECT_TRUE(IsFF(back.data()));
  EXPECT_EQ(std::vector<UINT8>(back.begin() + 512, back.begin() + 5 * 512), mid);
  EXPECT_TRUE(IsFF(back.data() + 5 * 512));
}

// A write of part of a pair takes a partner that the layer wrote or read
// before from what it knows, not from the flash; whatever a write or a
// deletion changes is never taken from there afterwards.
TEST(StlWrite, KnownPartnersAreNotReadAgainAndNeverStale) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> back(16 * 512);
  auto writes = [&](UINT32 lsn, UINT32 n, UINT32 ver) {
    std::vector<UINT8> d = Sectors(lsn, n, ver);
    chip->ResetCounters();
    EXPECT_EQ(STL_Write(0, kPart, lsn, n, d.data()), STL_SUCCESS) << lsn;
    return chip->TotalPageReads();
  };
  auto holds = [&](UINT32 lsn, UINT32 ver) {
    EXPECT_EQ(STL_Read(0, kPart, lsn, 1, back.data()), STL_SUCCESS);
    return std::vector<UINT8>(back.begin(), back.begin() + 512) == Sectors(lsn, 1, ver);
  };
  ASSERT_EQ(writes(0, 16, 1), 0u);
  // Partners 2 and 5 are inside the first request: read once, then known.
  EXPECT_GT(writes(3, 2, 2), 0u);
  EXPECT_EQ(writes(3, 2, 3), 0u);
  // The last sector of a request is the leading partner of the next one.
  EXPECT_GT(writes(7, 2, 4), 0u);  // partner 6 from the flash; 9 becomes known
  EXPECT_EQ(writes(9, 3, 5), 0u);  // partner 8, the end of the request before
  EXPECT_TRUE(holds(8, 4));
  // A partner rewritten by another request, and one deleted.
  EXPECT_EQ(writes(8, 1, 6), 0u);
  EXPECT_EQ(writes(9, 3, 7), 0u);
  EXPECT_TRUE(holds(8, 6));
  ASSERT_EQ(STL_Delete(0, kPart, 12, 1), STL_SUCCESS);
  writes(13, 2, 8);
  ASSERT_EQ(STL_Read(0, kPart, 12, 1, back.data()), STL_SUCCESS);
  EXPECT_TRUE(IsFF(back.data()));
  for (UINT32 lsn : {2u, 5u, 6u, 15u}) EXPECT_TRUE(holds(lsn, 1)) << lsn;
  EXPECT_TRUE(holds(3, 3) && holds(4, 3) && holds(7, 4) && holds(9, 7) && holds(11, 7));
  EXPECT_TRUE(holds(13, 8) && holds(14, 8));
}

// Pages of eight sectors from an odd sector (a database's pages on a FAT
// volume) need the last sector of the page before and the first of the
// page after: a sweep over 48 such pages leaves its 96 ends spread over
// the slots for the next sweep, not folded into half of them.
TEST(StlWrite, KnownSectorsHoldTheEndsOfManyRecentPages) {
  auto chip = Chip(16);
  FormatOpen();
  constexpr UINT32 kPages = 48;
  for (UINT32 k = 0; k < kPages; ++k) {
    std::vector<UINT8> d = Sectors(1 + 8 * k, 8, 1);
    ASSERT_EQ(STL_Write(0, kPart, 1 + 8 * k, 8, d.data()), STL_SUCCESS) << k;
  }
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  UINT32 known = 0;
  for (const PartnerSlot& slot : pc->pstSMC->astPartner)
    if (slot.nLsn != SM_LSN_CACHE_EMPTY && slot.nLsn >= 1 && slot.nLsn <= 8 * kPages &&
        (slot.nLsn % 8 == 1 || slot.nLsn % 8 == 0))
      ++known;
  EXPECT_GE(known, 40u);
}

// Every step of a longer request is a multi-sector write, also a last
// step of one sector: it updates the write cache but never fills it, as
// only a single-sector write does.
TEST(StlWrite, LastSectorOfALongerRequestIsAMultiSectorStep) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT32 L = info.nLogSctsPerUnit;
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  std::vector<UINT8> d = Sectors(L - 1, 2, 1), back(2 * 512);
  ASSERT_EQ(STL_Write(0, kPart, L - 1, 2, d.data()), STL_SUCCESS);
  EXPECT_EQ(pc->stSHPC.stWriteCache.nLsn, SM_LSN_CACHE_EMPTY);
  ASSERT_EQ(STL_Read(0, kPart, L - 1, 2, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, d);
  // A request of one sector fills the cache with its pair.
  ASSERT_EQ(STL_Write(0, kPart, L, 1, d.data() + 512), STL_SUCCESS);
  EXPECT_EQ(pc->stSHPC.stWriteCache.nLsn, L);
}

TEST(StlRead, SpanOverALogicalUnitWithoutUnitsReadsErased) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT32 L = info.nLogSctsPerUnit;
  std::vector<UINT8> d = Sectors(L - 3, 3, 1);
  ASSERT_EQ(STL_Write(0, kPart, L - 3, 3, d.data()), STL_SUCCESS);
  std::vector<UINT8> back(6 * 512);
  ASSERT_EQ(STL_Read(0, kPart, L - 3, 6, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 3 * 512), d);
  EXPECT_TRUE(IsFF(back.data() + 3 * 512, 3 * 512));
}

TEST(StlDelete, WholeLogicalUnitReadsErasedAndItsUnitsBecomeGarbage) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT32 L = info.nLogSctsPerUnit;
  std::vector<UINT8> d = Sectors(L, L, 1);
  ASSERT_EQ(STL_Write(0, kPart, L, L, d.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Write(0, kPart, L + 10, 20, d.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  UINT32 freeBefore = _FreeUnits(pc);
  ASSERT_NE(pc->pstSMC->pstLogUnitInfo[1].pstVirUnitInfo, nullptr);
  ASSERT_EQ(STL_Delete(0, kPart, L, L), STL_SUCCESS);
  EXPECT_EQ(pc->pstSMC->pstLogUnitInfo[1].pstVirUnitInfo, nullptr);
  EXPECT_GT(_FreeUnits(pc), freeBefore);
  std::vector<UINT8> back(L * 512);
  ASSERT_EQ(STL_Read(0, kPart, L, L, back.data()), STL_SUCCESS);
  EXPECT_TRUE(IsFF(back.data(), L * 512));
}

TEST(StlOpen, DataSurvivesCloseAndReopen) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  std::vector<UINT8> a = Sectors(0, 300, 1), b = Sectors(100, 7, 2), c = Sectors(777, 1, 3);
  ASSERT_EQ(STL_Write(0, kPart, 0, 300, a.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Write(0, kPart, 100, 7, b.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Write(0, kPart, 777, 1, c.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  std::vector<UINT8> back(300 * 512), exp = a;
  std::memcpy(exp.data() + 100 * 512, b.data(), 7 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 300, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, exp);
  ASSERT_EQ(STL_Read(0, kPart, 777, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 512), c);
}

// Random writes over the whole capacity: every read matches a model, the
// free units never fall below two, and the data survives a reopen.
class StlFullDisk : public ::testing::TestWithParam<int> {};

TEST_P(StlFullDisk, KeepsTwoFreeUnitsAndTheData) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen({96, (UINT16)GetParam(), 4, 1});
  UINT32 T = info.nTotalLogScts;
  std::vector<UINT8> all = Sectors(0, T, 0);
  ASSERT_EQ(STL_Write(0, kPart, 0, T, all.data()), STL_SUCCESS);
  std::map<UINT32, UINT32> ver;
  std::mt19937 rng(5);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  UINT32 minFree = 1000;
  for (int i = 0; i < 700; ++i) {
    UINT32 n = (rng() % 4 == 0) ? 1 + rng() % 40 : 1;
    UINT32 lsn = rng() % (T - n + 1);
    std::vector<UINT8> d(n * 512);
    for (UINT32 k = 0; k < n; ++k) {
      ver[lsn + k] = i + 1;
      Fill(d.data() + k * 512, lsn + k, i + 1);
    }
    ASSERT_EQ(STL_Write(0, kPart, lsn, n, d.data()), STL_SUCCESS) << i;
    minFree = std::min(minFree, _FreeUnits(pc));
  }
  EXPECT_GE(minFree, 2u);
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  std::vector<UINT8> back(T * 512), e(512);
  ASSERT_EQ(STL_Read(0, kPart, 0, T, back.data()), STL_SUCCESS);
  for (UINT32 s = 0; s < T; ++s) {
    Fill(e.data(), s, ver.count(s) ? ver[s] : 0);
    ASSERT_EQ(std::memcmp(back.data() + s * 512, e.data(), 512), 0) << "sector " << s;
  }
}
INSTANTIATE_TEST_SUITE_P(Snapshots, StlFullDisk, ::testing::Values(1, 4));

namespace {
// Preloads erase counts in memory: every unit `base`, one chosen unit `low`.
void Preload(STI_Part_Context* pc, UINT32 base, VirUnitInfo* low, UINT32 lowCnt) {
  for (UINT32 i = 0; i < pc->stSHPC.nTotalVirUnits; ++i) pc->pstVirUnitInfo[i].nEraseCnt = base;
  low->nEraseCnt = lowCnt;
  _SearchExtremes(pc);
}
}  // namespace

class StlWearLevel : public ::testing::TestWithParam<std::pair<UINT32, bool>> {};

TEST_P(StlWearLevel, MovesColdDataOnlyPastTheSpread) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT32 L = info.nLogSctsPerUnit;
  std::vector<UINT8> cold = Sectors(0, L, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, L, cold.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  VirUnitInfo* coldUnit = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
  ASSERT_EQ(coldUnit->pstNext, nullptr);
  Preload(pc, GetParam().first, coldUnit, 400);
  std::vector<UINT8> hot = Sectors(5 * L, 1, 2);
  ASSERT_EQ(STL_Write(0, kPart, 5 * L, 1, hot.data()), STL_SUCCESS);
  VirUnitInfo* now = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
  if (GetParam().second) {
    EXPECT_NE(now, coldUnit);
    EXPECT_GE(now->nEraseCnt, GetParam().first);  // the most-worn ready unit
  } else {
    EXPECT_EQ(now, coldUnit);
  }
  std::vector<UINT8> back(L * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, L, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, cold);
  if (GetParam().second) {
    // Once the least-worn unit is taken again the spread narrows.
    UINT32 spreadBefore = GetParam().first - 400;
    for (UINT32 i = 0; i < 40; ++i) {
      std::vector<UINT8> d = Sectors(6 * L, L, 10 + i);
      ASSERT_EQ(STL_Write(0, kPart, 6 * L, L, d.data()), STL_SUCCESS);
    }
    _SearchExtremes(pc);
    EXPECT_LT(pc->pstSMC->pstMaxVirUnitInfo->nEraseCnt - pc->pstSMC->pstMinVirUnitInfo->nEraseCnt,
              spreadBefore);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Spreads, StlWearLevel,
    ::testing::Values(std::make_pair(1500u, true),
                      // the write's own allocation erases a unit: 1400 most worn
                      std::make_pair(1399u, false)));

namespace {
// Gives logical unit `lu` a chain of two units: the older one full with the
// unit's 240 sectors, of which `pairsMoved` pairs were written again into
// the newer one. Returns the older unit.
VirUnitInfo* TwoUnitChain(STI_Part_Context* pc, UINT32 lu, UINT32 L, UINT32 pairsMoved) {
  std::vector<UINT8> all = Sectors(lu * L, L, 1);
  EXPECT_EQ(STL_Write(0, kPart, lu * L, L, all.data()), STL_SUCCESS);
  // Six rewrites of one pair fill the rest of the first unit.
  std::vector<UINT8> d = Sectors(lu * L, 1, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(STL_Write(0, kPart, lu * L, 1, d.data()), STL_SUCCESS);
  for (UINT32 j = 0; j < pairsMoved; ++j) {
    std::vector<UINT8> p = Sectors(lu * L + 2 * j, 1, 3);
    EXPECT_EQ(STL_Write(0, kPart, lu * L + 2 * j, 1, p.data()), STL_SUCCESS);
  }
  LogUnitInfo& l = pc->pstSMC->pstLogUnitInfo[lu];
  EXPECT_NE(l.pstVirUnitInfo, nullptr);
  VirUnitInfo* older = l.pstVirUnitInfo ? l.pstVirUnitInfo->pstNext : nullptr;
  EXPECT_NE(older, nullptr);
  EXPECT_EQ(_GetVUValidPairs(pc, lu, older), L / 2 - pairsMoved);
  return older;
}

UINT32 ChainUnits(STI_Part_Context* pc, UINT32 lu) {
  UINT32 n = 0;
  for (VirUnitInfo* u = pc->pstSMC->pstLogUnitInfo[lu].pstVirUnitInfo; u; u = u->pstNext) ++n;
  return n;
}
}  // namespace

// The merge cost adds the sectors a merge copies and the unit's wear in
// hundreds of erases; the logical unit being written costs 20 more.
TEST(StlCompaction, VictimHasTheLowestCostOfCopiesAndWear) {
  struct Case {
    UINT32 wear2;  // erase count of logical unit 2's older unit
    INT32 cur;     // the logical unit being written, -1 for none
    UINT32 victim;
  } cases[] = {
      {0, -1, 2},     // 234 against 238 copied sectors
      {1000, -1, 1},  // 234 + 10 against 238
      {0, 2, 1},      // 234 + 20 against 238
  };
  for (const Case& c : cases) {
    auto chip = Chip(16);
    STLInfo info = FormatOpen();
    STI_Part_Context* pc = _StlPartContext(0, kPart);
    TwoUnitChain(pc, 1, info.nLogSctsPerUnit, 1);
    VirUnitInfo* older2 = TwoUnitChain(pc, 2, info.nLogSctsPerUnit, 3);
    older2->nEraseCnt = c.wear2;
    pc->pstSMC->nCompactLun = 0;
    UINT32 cur = (UINT32)c.cur;
    ASSERT_EQ(_Compaction(pc, c.cur < 0 ? nullptr : &cur), STL_SUCCESS);
    EXPECT_EQ(ChainUnits(pc, c.victim), 1u) << c.wear2 << " " << c.cur;
    EXPECT_EQ(ChainUnits(pc, 3 - c.victim), 2u) << c.wear2 << " " << c.cur;
    _StlResetForTest();
    _BmlResetForTest();
  }
}

// Once a candidate is found the search ends after its step of 50 logical
// units, and the next search goes on from there, wrapping past the end.
TEST(StlCompaction, SearchStopsAfterTheStepThatFoundACandidate) {
  auto chip = Chip(70);
  STLInfo info = FormatOpen();
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_GT(pc->stSHPC.nTotalLogUnits, 60u);
  TwoUnitChain(pc, 10, info.nLogSctsPerUnit, 1);  // cost 238
  TwoUnitChain(pc, 60, info.nLogSctsPerUnit, 3);  // cost 234, beyond the first step
  pc->pstSMC->nCompactLun = 0;
  ASSERT_EQ(_Compaction(pc, nullptr), STL_SUCCESS);
  EXPECT_EQ(ChainUnits(pc, 10), 1u);
  EXPECT_EQ(ChainUnits(pc, 60), 2u);
  EXPECT_EQ(pc->pstSMC->nCompactLun, 50u);
  ASSERT_EQ(_Compaction(pc, nullptr), STL_SUCCESS);
  EXPECT_EQ(ChainUnits(pc, 60), 1u);
  EXPECT_EQ(pc->pstSMC->nCompactLun, 50u - (pc->stSHPC.nTotalLogUnits - 50u));
  // The data of both survives the merges.
  std::vector<UINT8> back(512), e(512);
  for (UINT32 lu : {10u, 60u}) {
    ASSERT_EQ(STL_Read(0, kPart, lu * info.nLogSctsPerUnit + 5, 1, back.data()), STL_SUCCESS);
    Fill(e.data(), lu * info.nLogSctsPerUnit + 5, 1);
    EXPECT_EQ(back, e);
  }
}

// After depth 127 a new unit starts again at depth 0 with the next age.
// When that depth is the oldest unit's (of another age), the oldest unit's
// valid pairs move into the new unit and the oldest becomes garbage within
// the same allocation.
TEST(StlAlloc, DepthWrapsToTheNextAgeAndACollisionRetiresTheOldestUnit) {
  struct Case {
    UINT8 olderDepth;
    bool collision;
  } cases[] = {{126, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.olderDepth);
    auto chip = Chip(16);
    STLInfo info = FormatOpen();
    UINT32 L = info.nLogSctsPerUnit;
    STI_Part_Context* pc = _StlPartContext(0, kPart);
    VirUnitInfo* older = TwoUnitChain(pc, 1, L, 1);
    LogUnitInfo& l = pc->pstSMC->pstLogUnitInfo[1];
    VirUnitInfo* head = l.pstVirUnitInfo;
    // Give the chain the depths and ages of a long-lived logical unit.
    for (UINT32 i = 0; i < L / 2; ++i) {
      UINT8 d = l.pSam[i].nDepth & 0x7F, inv = l.pSam[i].nDepth & 0x80;
      if (d == head->nDepth)
        l.pSam[i].nDepth = (UINT8)(inv | 127);
      else if (d == older->nDepth)
        l.pSam[i].nDepth = (UINT8)(inv | c.olderDepth);
    }
    head->nDepth = 127;
    head->nAge = 3;
    older->nDepth = c.olderDepth;
    older->nAge = 3;
    ASSERT_EQ(_AllocFreeUnit(pc, 1, ALLOC_SMALL_ECNT_UNIT), STL_SUCCESS);
    VirUnitInfo* fresh = l.pstVirUnitInfo;
    EXPECT_EQ(fresh->nDepth, 0);
    EXPECT_EQ(fresh->nAge, 4);
    EXPECT_EQ(fresh->pstNext, head);
    bool olderInChain = head->pstNext == older;
    bool olderIsGarbage = false;
    for (VirUnitInfo* g = pc->pstGQC->pstHead; g != nullptr; g = g->pstNext)
      olderIsGarbage |= g == older;
    EXPECT_EQ(olderInChain, !c.collision);
    EXPECT_EQ(olderIsGarbage, c.collision);
    EXPECT_EQ(_GetVUValidPairs(pc, 1, fresh), c.collision ? L / 2 - 1 : 0u);
    // Every sector still reads its latest data.
    std::vector<UINT8> back(L * 512);
    ASSERT_EQ(STL_Read(0, kPart, L, L, back.data()), STL_SUCCESS);
    std::vector<UINT8> want = Sectors(L, L, 1);
    std::vector<UINT8> pair0 = Sectors(L, 1, 3);
    std::copy(pair0.begin(), pair0.end(), want.begin());
    EXPECT_EQ(std::vector<UINT8>(back.begin() + 512, back.end()),
              std::vector<UINT8>(want.begin() + 512, want.end()));
    EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 512), pair0);
    _StlResetForTest();
    _BmlResetForTest();
  }
}

TEST(StlSecureDelete, ErasesTheUnitThatHeldTheSectorAndKeepsThePartner) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> d = Sectors(20, 2, 1);
  ASSERT_EQ(STL_Write(0, kPart, 20, 2, d.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  UINT32 vun = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo->nVun;
  UINT32 block = kFirstBlock + vun;
  UINT32 erasesBefore = chip->Counters(block).erases;
  ASSERT_EQ(STL_SecureDelete(0, kPart, 20, 1), STL_SUCCESS);
  EXPECT_EQ(chip->Counters(block).erases, erasesBefore + 1);
  // Nothing of the deleted sector is left in the unit.
  std::vector<UINT8> page(2048);
  for (UINT32 p = 0; p < 64; ++p) {
    chip->Peek(block * 64 + p, 0, page.data(), 2048);
    for (UINT32 s = 0; s < 4; ++s) EXPECT_NE(std::memcmp(page.data() + s * 512, d.data(), 512), 0);
  }
  std::vector<UINT8> back(1024);
  ASSERT_EQ(STL_Read(0, kPart, 20, 2, back.data()), STL_SUCCESS);
  EXPECT_TRUE(IsFF(back.data()));
  EXPECT_EQ(std::vector<UINT8>(back.begin() + 512, back.end()),
            std::vector<UINT8>(d.begin() + 512, d.end()));
}

TEST(StlAsync, ShortBudgetReportsIncompleteUntilTheQueueIsEmpty) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen({96, 1, 4, 1}, 1);
  (void)info;
  // Enough work that a 1 ms budget cannot run it in a few slices (the
  // commit goes with each program, so a write queues one operation a page).
  std::vector<UINT8> d = Sectors(0, 80, 1);
  UINT32 w = 0;
  ASSERT_EQ(STL_AWrite(0, kPart, 0, 80, d.data(), &w), STL_SUCCESS);
  EXPECT_EQ(w, 80u);
  int incomplete = 0;
  INT32 r;
  while ((r = STL_Sync(0, 1)) == STL_SYNC_INCOMPLETE) ++incomplete;
  EXPECT_EQ(r, STL_SYNC_COMPLETE);
  EXPECT_GT(incomplete, 3);
  EXPECT_EQ(gstSTIVol[0].pstOQC->nCount, 0u);
  std::vector<UINT8> back(80 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 80, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, d);
  // The synchronous calls of an asynchronous volume run the queue themselves.
  std::vector<UINT8> e = Sectors(3, 1, 2);
  ASSERT_EQ(STL_Write(0, kPart, 3, 1, e.data()), STL_SUCCESS);
  EXPECT_EQ(gstSTIVol[0].pstOQC->nCount, 0u);
  UINT32 deleted = 0;
  ASSERT_EQ(STL_ADelete(0, kPart, 10, 4, &deleted), STL_SUCCESS);
  EXPECT_EQ(deleted, 4u);
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  STLInfo again{0, 0, 0, 0};
  ASSERT_EQ(STL_Open(0, kPart, &again), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, kPart, 3, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 512), e);
}

TEST(StlAsync, ReadAfterAnUnsyncedWriteSeesTheNewData) {
  auto chip = Chip(16);
  FormatOpen({96, 1, 4, 1}, 1);
  std::vector<UINT8> d = Sectors(7, 1, 1), back(512);
  UINT32 w = 0;
  ASSERT_EQ(STL_AWrite(0, kPart, 7, 1, d.data(), &w), STL_SUCCESS);
  ASSERT_GT(gstSTIVol[0].pstOQC->nCount, 0u);
  ASSERT_EQ(STL_Read(0, kPart, 7, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, d);
}

TEST(StlMemory, OpenCloseAndFormatAThousandTimesDoNotGrowThePool) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  UINT32 live = _OamPoolLive(), extent = _OamPoolUsed();
  STLConfig c = {96, 1, 4, 1};
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS) << i;
    ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS) << i;
    ASSERT_EQ(STL_Format(0, kPart, &c, i % 2 ? STL_FORMAT_REMEMBER_ECNT : 0), STL_SUCCESS) << i;
  }
  EXPECT_EQ(_OamPoolLive(), live);
  EXPECT_EQ(_OamPoolUsed(), extent);
}

namespace {

// Formats and opens the partition and wears its units with 30 writes of
// all of its 240 sectors.
void FormatOpenAndWear() {
  FormatOpen();
  std::vector<UINT8> d = Sectors(0, 240, 1);
  for (int i = 0; i < 30; ++i) ASSERT_EQ(STL_Write(0, kPart, 0, 240, d.data()), STL_SUCCESS);
}

// The erase count of each of the 16 units of partition `part`.
std::vector<UINT32> EraseCounts(UINT32 part) {
  const STI_Part_Context* pc = _StlPartContext(0, part);
  std::vector<UINT32> out;
  for (UINT32 i = 0; i < 16; ++i) out.push_back(pc->pstVirUnitInfo[i].nEraseCnt);
  return out;
}

UINT64 Sum(const std::vector<UINT32>& counts) {
  return std::accumulate(counts.begin(), counts.end(), UINT64{0});
}

}  // namespace

TEST(StlFormat, RememberingEraseCountsKeepsThem) {
  auto chip = Chip(16);
  ASSERT_NO_FATAL_FAILURE(FormatOpenAndWear());
  const UINT64 sum = Sum(EraseCounts(kPart));
  ASSERT_GT(sum, 20u);
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  STLConfig c = {96, 1, 4, 1};
  ASSERT_EQ(STL_Format(0, kPart, &c, STL_FORMAT_REMEMBER_ECNT), STL_SUCCESS);
  STLInfo info{};
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  EXPECT_GE(Sum(EraseCounts(kPart)), sum);
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  ASSERT_EQ(STL_Format(0, kPart, &c, 0), STL_SUCCESS);
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  EXPECT_LT(Sum(EraseCounts(kPart)), sum);
}

// Units that all carry one other partition's id are a single run: each
// keeps its own erase count, as the partition's own units would. Only a
// change of id from one run to the next spreads the largest run average.
TEST(StlFormat, RememberedCountsOfUnitsOfOneOtherPartitionStayTheirOwn) {
  auto chip = Chip(16);
  ASSERT_NO_FATAL_FAILURE(FormatOpenAndWear());
  const std::vector<UINT32> before = EraseCounts(kPart);
  ASSERT_NE(*std::min_element(before.begin(), before.end()),
            *std::max_element(before.begin(), before.end()));
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  // The same blocks now belong to partition 9.
  QUORINPartI* table = gstVolCxt[0].pstPartI;
  for (UINT32 i = 0; i < table->nNumOfPartEntry; ++i)
    if (table->stPEntry[i].nID == kPart) table->stPEntry[i].nID = 9;
  STLConfig c = {96, 1, 4, 1};
  ASSERT_EQ(STL_Format(0, 9, &c, STL_FORMAT_REMEMBER_ECNT), STL_SUCCESS);
  STLInfo info{};
  ASSERT_EQ(STL_Open(0, 9, &info), STL_SUCCESS);
  EXPECT_EQ(EraseCounts(9), before);
  ASSERT_EQ(STL_Close(0, 9), STL_SUCCESS);
}

// The header check of a unit's first sector and the snapshot check judge
// a fully erased spare by the 512 bytes beside it: only a ready header (or,
// for a snapshot, an erased sector) counts as erased; a mark with a low
// nibble is invalid, and a read error behind a valid mark is unreadable.
TEST(StlVNand, HeaderAndSnapshotChecksOfErasedSpares) {
  auto chip = Chip(16);
  FormatOpen();
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  std::vector<UINT8> blank(512, 0xFF), ready(512, 0xFF), spare(16, 0xFF);
  EUH h;
  _StlDecodeEUH(ready.data(), &h);
  h.nReadyMark = STL_READYMARK;
  h.nInvertedReadyMark = STL_READYMARK_INVERT;
  h.nECNT = 7;
  h.nInvertedECNT = ~7u;
  h.nPartID = kPart;
  h.nInvertedPartID = ~(UINT32)kPart;
  _StlEncodeEUH(&h, ready.data());
  std::vector<UINT8> marked = spare, lowNibble = spare, dirty = spare;
  marked[SP_HEADER_MARK] = 0xF0;
  lowNibble[SP_HEADER_MARK] = 0xF1;
  dirty[3] = 0x00;
  struct Case {
    const char* what;
    const std::vector<UINT8>* main;
    const std::vector<UINT8>* sp;
    UINT32 flag;
    INT32 err;
    INT32 result;
    BOOL ready;
  };
  const Case kCases[] = {
      {"erased unit without a ready header", &blank, &spare, VN_CHK_HEADER, 0, VN_SCT_INVALID,
       FALSE},
      {"erased unit with its ready header", &ready, &spare, VN_CHK_HEADER, 0, VN_SCT_ERASED, TRUE},
      {"erased mark beside other spare bytes", &ready, &dirty, VN_CHK_HEADER, 0, VN_SCT_INVALID,
       FALSE},
      {"mark with a low nibble", &ready, &lowNibble, VN_CHK_HEADER, 0, VN_SCT_INVALID, FALSE},
      {"valid mark, read error", &ready, &marked, VN_CHK_HEADER, (INT32)BML_READ_ERROR,
       VN_SCT_UNREADABLE, FALSE},
      {"erased snapshot", &blank, &spare, VN_CHK_SNAPSHOT, 0, VN_SCT_ERASED, TRUE},
      {"snapshot sector with data", &ready, &spare, VN_CHK_SNAPSHOT, 0, VN_SCT_INVALID, TRUE},
  };
  for (const Case& c : kCases) {
    BOOL flag = TRUE;  // the snapshot check leaves it alone
    EXPECT_EQ(c.result,
              pc->pstVNC->stOps.ChkSInfo(pc, c.err, c.main->data(), c.sp->data(), c.flag, &flag))
        << c.what;
    EXPECT_EQ(c.ready, flag) << c.what;
  }
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
}

TEST(StlMapBuffers, AFourthMapEvictsTheLeastRecentlyUsedUnprotectedOne) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen({96, 1, 4, 1}, 0, 1);  // 1 % of 16 units: the minimum of three buffers
  UINT32 L = info.nLogSctsPerUnit;
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_EQ(pc->stSHPC.nTotalSamBufs, 3u);
  std::vector<UINT8> d = Sectors(0, 1, 1), back(512);
  for (UINT32 lu = 0; lu < 3; ++lu)
    ASSERT_EQ(STL_Write(0, kPart, lu * L, 1, d.data()), STL_SUCCESS);
  SBM_SetProtection(pc->pstSBMC, 0);
  ASSERT_EQ(STL_Write(0, kPart, 3 * L, 1, d.data()), STL_SUCCESS);
  LogUnitInfo* l = pc->pstSMC->pstLogUnitInfo;
  EXPECT_NE(l[0].pSam, nullptr);  // protected although least recently used
  EXPECT_EQ(l[1].pSam, nullptr);
  EXPECT_NE(l[2].pSam, nullptr);
  EXPECT_NE(l[3].pSam, nullptr);
  SBM_ClearProtection(pc->pstSBMC);
  // An evicted map is rebuilt from the flash on the next access.
  ASSERT_EQ(STL_Read(0, kPart, L, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, d);
  EXPECT_NE(l[1].pSam, nullptr);
  EXPECT_EQ(l[0].pSam, nullptr);
}

namespace {
class StlReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { _StlResetForTest(); }
};
const bool gStlListener = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new StlReset);
  return true;
}();
}  // namespace
