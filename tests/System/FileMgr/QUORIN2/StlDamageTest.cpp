// Sector translation layer over damaged flash: records read back from the
// chip that pass their checks but say what no intact layer wrote are
// refused or read as erased sectors, never followed outside the data they
// describe.
#include <gtest/gtest.h>

#include <algorithm>

#include "QuorinEcc.h"
#include "StlTestUtil.h"

using namespace stltest;

namespace {

// The page where the header of virtual unit `vun` sits (one block a unit).
UINT32 HeaderPage(STI_Part_Context* pc, UINT32 vun) {
  UINT32 vsn = pc->stSHPC.nStartVsn + vun * pc->stSHPC.nVirSctsPerUnit;
  return qtest::PbnOf(vsn / pc->stSHPC.nVirSctsPerUnit) * 64;
}

// Rewrites the first sector of a page with `img`, its codes made to match,
// as if it had been written so.
void PokeSector0(hostnand::NandChip& chip, UINT32 page, const UINT8* img) {
  const FlVolCxt& v = gstVolCxt[0];
  UINT8 sp[16];
  chip.Peek(page, 2048, sp, 16);
  ECC_GenM(sp + v.nEccPos, img, v.nBWidth);
  chip.Poke(page, 0, img, 512);
  chip.Poke(page, 2048, sp, 16);
}

// Flips two bits of the data of sector `lsn` of logical unit 0 where the map
// puts it: more than its code corrects.
void SpoilSector(hostnand::NandChip& chip, STI_Part_Context* pc, UINT32 lsn) {
  SAMT e = pc->pstSMC->pstLogUnitInfo[0].pSam[lsn / 2];
  VirUnitInfo* u = _FindDepth(pc, 0, e.nDepth & 0x7F);
  ASSERT_NE(u, nullptr);
  UINT32 vsn = pc->stSHPC.nStartVsn + DataVsn(pc, u->nVun, (e.nOffset & 0x7F) * 2 + (lsn & 1));
  UINT32 page = qtest::PbnOf(vsn / 256) * 64 + vsn % 256 / 4, at = vsn % 4 * 512;
  for (UINT32 b : {100u, 200u}) {
    UINT8 x;
    chip.Peek(page, at + b, &x, 1);
    x ^= 0x01;
    chip.Poke(page, at + b, &x, 1);
  }
}

void Remount() {
  ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  _StlResetForTest();
  BML_Close(0);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  ASSERT_EQ(STL_Init(), STL_SUCCESS);
  STLInfo info{0, 0, 0, 0};
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
}

}  // namespace

// A map entry in a unit header whose checks all pass but whose pair offset
// lies beyond the unit's data area: the pair is not there, so the sectors
// read as erased instead of the next unit's sectors.
TEST(StlDamage, MapEntryBeyondTheDataAreaReadsErased) {
  // Pair (sectors 2 * pair and 2 * pair + 1, in the older unit) and the
  // offset it is given: the pair one past the last, and the largest offset.
  const struct {
    UINT32 pair;
    UINT8 off;
  } cases[] = {{101, 126}, {100, 127}};
  for (const auto& c : cases) {
    const UINT32 pair = c.pair, lsn = 2 * c.pair;
    SCOPED_TRACE(int(c.off));
    auto chip = Chip(16);
    STLInfo info = FormatOpen();
    UINT32 L = info.nLogSctsPerUnit;
    // Other logical units first, so that units next to logical unit 0's hold data.
    for (UINT32 lu = 1; lu < 8; ++lu) {
      std::vector<UINT8> one = Sectors(lu * L, 2, 1);
      ASSERT_EQ(STL_Write(0, kPart, lu * L, 2, one.data()), STL_SUCCESS);
    }
    std::vector<UINT8> all = Sectors(0, L, 1);
    ASSERT_EQ(STL_Write(0, kPart, 0, L, all.data()), STL_SUCCESS);
    std::vector<UINT8> again = Sectors(0, 20, 2);
    ASSERT_EQ(STL_Write(0, kPart, 0, 20, again.data()), STL_SUCCESS);
    STI_Part_Context* pc = _StlPartContext(0, kPart);
    VirUnitInfo* head = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->pstNext, nullptr) << "the second write should have opened a second unit";
    UINT32 page = HeaderPage(pc, head->nVun);
    UINT8 h[512];
    chip->Peek(page, 0, h, 512);
    ASSERT_EQ(h[256 + 2 * pair] & 0x7F, head->pstNext->nDepth);
    // The unit after the older one holds a header, where a pair past the
    // data area would be read.
    ASSERT_FALSE(chip->PageErased(HeaderPage(pc, head->pstNext->nVun + 1)));
    h[256 + 2 * pair + 1] = c.off;  // both halves valid
    UINT32 z = _StlHeaderZeroCount(h);
    for (int i = 0; i < 4; ++i) {
      h[28 + i] = UINT8(z >> (8 * i));
      h[52 + i] = UINT8(~(z >> (8 * i)));
    }
    PokeSector0(*chip, page, h);
    UINT32 vun = head->nVun;
    ASSERT_NO_FATAL_FAILURE(Remount());
    // The header still passes its checks: its unit still heads the chain.
    pc = _StlPartContext(0, kPart);
    ASSERT_EQ(pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo->nVun, vun);
    std::vector<UINT8> back(4 * 512);
    ASSERT_EQ(STL_Read(0, kPart, lsn - 2, 4, back.data()), STL_SUCCESS);
    EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 1024),
              std::vector<UINT8>(all.begin() + (lsn - 2) * 512, all.begin() + lsn * 512));
    EXPECT_TRUE(IsFF(back.data() + 1024, 1024));
    // Writing the pair again puts it where it belongs, also after a remount.
    std::vector<UINT8> fresh = Sectors(lsn, 2, 3);
    ASSERT_EQ(STL_Write(0, kPart, lsn, 2, fresh.data()), STL_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(Remount());
    ASSERT_EQ(STL_Read(0, kPart, lsn, 2, back.data()), STL_SUCCESS);
    EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 1024), fresh);
    EXPECT_EQ(STL_Close(0, kPart), STL_SUCCESS);
    _StlResetForTest();
    BML_Close(0);
  }
}

// A write whose pair partner cannot be read fails; the map entries of the
// pairs before it in the same request stay as they were, so that the next
// write, which takes the offsets the failed one would have used, does not
// show up in their place.
TEST(StlDamage, WriteFailingOnAnUnreadablePartnerLeavesTheMapAsItWas) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> first = Sectors(0, 10, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 10, first.data()), STL_SUCCESS);
  // Two bits of sector 5 flip: more than its code corrects.
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_NO_FATAL_FAILURE(SpoilSector(*chip, pc, 5));
  ASSERT_NO_FATAL_FAILURE(Remount());
  std::vector<UINT8> back(4 * 512);
  ASSERT_NE(STL_Read(0, kPart, 5, 1, back.data()), STL_SUCCESS);
  // Sectors 1 to 4: the pairs (0, 1) and (2, 3) come first, then 4 needs 5.
  std::vector<UINT8> failed = Sectors(1, 4, 2);
  EXPECT_NE(STL_Write(0, kPart, 1, 4, failed.data()), STL_SUCCESS);
  std::vector<UINT8> other = Sectors(20, 4, 3);
  ASSERT_EQ(STL_Write(0, kPart, 20, 4, other.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, kPart, 0, 4, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, std::vector<UINT8>(first.begin(), first.begin() + 4 * 512));
  ASSERT_EQ(STL_Read(0, kPart, 20, 4, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, other);
  ASSERT_NO_FATAL_FAILURE(Remount());
  ASSERT_EQ(STL_Read(0, kPart, 0, 4, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, std::vector<UINT8>(first.begin(), first.begin() + 4 * 512));
}

// A write that runs past the free sectors of its logical unit's head unit
// and ends on the first sector of a pair whose partner cannot be read fails
// as a write of one run does: none of its sectors change, in memory or after
// a remount, and no unit is taken for it.
TEST(StlDamage, WriteSpanningUnitsWithAnUnreadableLastPartnerChangesNothing) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  const UINT32 L = info.nLogSctsPerUnit;
  std::vector<UINT8> first = Sectors(0, L, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, L, first.data()), STL_SUCCESS);
  std::vector<UINT8> second = Sectors(200, 6, 2);
  ASSERT_EQ(STL_Write(0, kPart, 200, 6, second.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  VirUnitInfo* head = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
  ASSERT_NE(head, nullptr);
  const UINT32 room = pc->stSHPC.nFreeSctsPerUnit - head->nUsableOffset;
  // Sectors 79 to 86: the first run (leading partner 78 and 79 to 83) fills
  // the head, 84 to 86 need a new unit and 86 needs its partner 87.
  const UINT32 lsn = 79, n = 8;
  ASSERT_EQ(room, 6u);
  // Two bits of sector 87 flip: more than its code corrects.
  ASSERT_NO_FATAL_FAILURE(SpoilSector(*chip, pc, 87));
  std::vector<UINT8> back(n * 512);
  ASSERT_EQ(STL_Read(0, kPart, 87, 1, back.data()), STL_USERDATA_ERROR);
  const UINT32 vun = head->nVun, used = head->nUsableOffset, ready = pc->pstRQC->nCount;
  std::vector<UINT8> failed = Sectors(lsn, n, 3);
  EXPECT_EQ(STL_Write(0, kPart, lsn, n, failed.data()), STL_USERDATA_ERROR);
  head = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
  EXPECT_EQ(head->nVun, vun);
  EXPECT_EQ(head->nUsableOffset, used);
  EXPECT_EQ(pc->pstRQC->nCount, ready);
  // The first sector of [lsn - 1, lsn + n) that does not read as first
  // written, or -1.
  auto changed = [&]() {
    std::vector<UINT8> b(512);
    for (UINT32 s = lsn - 1; s < lsn + n; ++s)
      if (STL_Read(0, kPart, s, 1, b.data()) != STL_SUCCESS ||
          std::memcmp(b.data(), first.data() + s * 512, 512) != 0)
        return int(s);
    return -1;
  };
  EXPECT_EQ(changed(), -1);
  // A write reported done after it lands, also after a remount.
  std::vector<UINT8> other = Sectors(100, 4, 4);
  ASSERT_EQ(STL_Write(0, kPart, 100, 4, other.data()), STL_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Remount());
  EXPECT_EQ(changed(), -1);
  back.resize(other.size());
  ASSERT_EQ(STL_Read(0, kPart, 100, 4, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, other);
  EXPECT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  _StlResetForTest();
  BML_Close(0);
}

// ---- Open-time recovery ------------------------------------------------------------

namespace {
void PutWord(UINT8* h, UINT32 at, UINT32 v) {
  for (int i = 0; i < 4; ++i) h[at + i] = UINT8(v >> (8 * i));
}
UINT32 GetWord(const UINT8* h, UINT32 at) {
  return h[at] | h[at + 1] << 8 | UINT32(h[at + 2]) << 16 | UINT32(h[at + 3]) << 24;
}
BOOL InGarbageQueue(STI_Part_Context* pc, UINT32 vun) {
  for (VirUnitInfo* u = pc->pstGQC->pstHead; u != nullptr; u = u->pstNext)
    if (u->nVun == vun) return TRUE;
  return FALSE;
}
}  // namespace

// A header whose zero count is one off makes its unit garbage; its erase
// count, in a consistent pair, is kept.
TEST(StlRecovery, ZeroCountOneOffMakesTheUnitGarbageWithItsEraseCount) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> d = Sectors(0, 10, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 10, d.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  UINT32 vun = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo->nVun;
  UINT32 page = HeaderPage(pc, vun);
  UINT8 h[512];
  chip->Peek(page, 0, h, 512);
  UINT32 z = GetWord(h, 28) + 1;
  PutWord(h, 28, z);
  PutWord(h, 52, ~z);
  PutWord(h, 32, 77);  // nECNT and its inverse
  PutWord(h, 44, ~77u);
  PokeSector0(*chip, page, h);
  ASSERT_NO_FATAL_FAILURE(Remount());
  pc = _StlPartContext(0, kPart);
  EXPECT_EQ(pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo, nullptr);
  EXPECT_TRUE(InGarbageQueue(pc, vun));
  EXPECT_EQ(pc->pstVirUnitInfo[vun].nEraseCnt, 77u);
  std::vector<UINT8> back(10 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 10, back.data()), STL_SUCCESS);
  EXPECT_TRUE(IsFF(back.data(), 10 * 512));
}

// The only two units of a logical unit have the same depth, ages 5 and 6:
// whichever the scan meets first, the one of age 6 becomes garbage (its
// mark on the flash) and the one of age 5 keeps the logical unit.
TEST(StlRecovery, EqualDepthsKeepTheOlderUnit) {
  for (bool olderFirst : {true, false}) {
    SCOPED_TRACE(olderFirst);
    auto chip = Chip(16);
    STLInfo info = FormatOpen();
    UINT32 L = info.nLogSctsPerUnit;
    std::vector<UINT8> all = Sectors(0, L, 1);
    ASSERT_EQ(STL_Write(0, kPart, 0, L, all.data()), STL_SUCCESS);
    ASSERT_EQ(STL_Write(0, kPart, 0, L, all.data()), STL_SUCCESS);
    STI_Part_Context* pc = _StlPartContext(0, kPart);
    VirUnitInfo* head = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
    ASSERT_NE(head->pstNext, nullptr);
    UINT32 first = std::min(head->nVun, head->pstNext->nVun);
    UINT32 second = std::max(head->nVun, head->pstNext->nVun);
    UINT32 older = olderFirst ? first : second, newer = olderFirst ? second : first;
    for (auto [vun, age] : {std::pair<UINT32, UINT32>{older, 5}, {newer, 6}}) {
      UINT8 h[512];
      UINT32 page = HeaderPage(pc, vun);
      chip->Peek(page, 0, h, 512);
      PutWord(h, 20, age << 16 | 3);
      PutWord(h, 40, ~(age << 16 | 3));
      PokeSector0(*chip, page, h);
    }
    UINT32 newerPage = HeaderPage(pc, newer);
    ASSERT_NO_FATAL_FAILURE(Remount());
    pc = _StlPartContext(0, kPart);
    VirUnitInfo* kept = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pstNext, nullptr);
    EXPECT_EQ(kept->nVun, older);
    EXPECT_EQ(kept->nAge, 5);
    EXPECT_TRUE(InGarbageQueue(pc, newer));
    UINT8 sp[16];
    chip->Peek(newerPage, 2048, sp, 16);
    EXPECT_EQ(sp[SpOff(pc) + SP_GARBAGE], 0x00);
    ASSERT_EQ(STL_Close(0, kPart), STL_SUCCESS);
    _StlResetForTest();
    BML_Close(0);
    _BmlResetForTest();
  }
}

// A unit found erased without a ready header (its erase count gone) gets
// the average of the other units' erase counts.
TEST(StlRecovery, ErasedUnitWithoutReadyHeaderGetsTheAverageEraseCount) {
  auto chip = Chip(16);
  STLInfo info = FormatOpen();
  UINT32 T = info.nTotalLogScts;
  for (UINT32 round = 0; round < 4; ++round) {
    std::vector<UINT8> all = Sectors(0, T, round);
    ASSERT_EQ(STL_Write(0, kPart, 0, T, all.data()), STL_SUCCESS);
  }
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  // A free unit (garbage or ready) loses everything on the flash.
  VirUnitInfo* freeUnit = pc->pstGQC->pstHead ? pc->pstGQC->pstHead : pc->pstRQC->pstHead;
  ASSERT_NE(freeUnit, nullptr);
  UINT32 vun = freeUnit->nVun;
  UINT32 block = HeaderPage(pc, vun) / 64;
  std::vector<UINT8> blank(2112, 0xFF);
  for (UINT32 p = 0; p < 64; ++p) chip->Poke(block * 64 + p, 0, blank.data(), 2112);
  ASSERT_NO_FATAL_FAILURE(Remount());
  pc = _StlPartContext(0, kPart);
  UINT64 sum = 0;
  for (UINT32 i = 0; i < pc->stSHPC.nTotalVirUnits; ++i)
    if (i != vun) sum += pc->pstVirUnitInfo[i].nEraseCnt;
  UINT32 avg = UINT32(sum / (pc->stSHPC.nTotalVirUnits - 1));
  ASSERT_GT(avg, 1u);
  EXPECT_EQ(pc->pstVirUnitInfo[vun].nEraseCnt, avg);
  EXPECT_EQ(pc->nECntLostUnits, 0u);
  std::vector<UINT8> back(512), e = Sectors(7, 1, 3);
  ASSERT_EQ(STL_Read(0, kPart, 7, 1, back.data()), STL_SUCCESS);
  EXPECT_EQ(back, e);
}

// Eight erased units carrying only their ready header at open: the first six
// by unit number get the configuration and signature stamped and committed,
// the other two are left as they were, and all eight wait in the garbage
// queue with the erase counts of their ready headers.
TEST(StlRecovery, OnlyTheFirstSixReadyUnitsAreStamped) {
  auto chip = Chip(16);
  FormatOpen();
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  while (pc->pstRQC->nCount < 8) ASSERT_EQ(_MoveGQ2RQ(pc, TRUE), STL_SUCCESS);
  std::vector<UINT32> ready;
  std::vector<UINT32> counts(pc->stSHPC.nTotalVirUnits);
  for (VirUnitInfo* u = pc->pstRQC->pstHead; u != nullptr; u = u->pstNext) ready.push_back(u->nVun);
  for (UINT32 i = 0; i < counts.size(); ++i) counts[i] = pc->pstVirUnitInfo[i].nEraseCnt;
  std::sort(ready.begin(), ready.end());
  ASSERT_NO_FATAL_FAILURE(Remount());
  pc = _StlPartContext(0, kPart);
  EXPECT_EQ(pc->pstRQC->nCount, 0u);
  UINT8 cfg[12];
  _StlEncodeConfig(&pc->stSTLConfig, cfg);
  for (UINT32 i = 0; i < ready.size(); ++i) {
    SCOPED_TRACE(ready[i]);
    UINT8 h[512], sp[16];
    chip->Peek(HeaderPage(pc, ready[i]), 0, h, 512);
    chip->Peek(HeaderPage(pc, ready[i]), 2048, sp, 16);
    bool stamped = i < STL_CFG_WRITE_CNT;
    EXPECT_EQ(std::equal(cfg, cfg + 12, h), stamped);
    EXPECT_EQ(GetWord(h, 12), stamped ? STL_EUH_SIGNATURE : 0xFFFFFFFFu);
    EXPECT_EQ(sp[14], stamped ? 0x00 : 0xFF);
    EXPECT_EQ(GetWord(h, 24), STL_READYMARK);
    EXPECT_TRUE(InGarbageQueue(pc, ready[i]));
    EXPECT_EQ(pc->pstVirUnitInfo[ready[i]].nEraseCnt, counts[ready[i]]);
  }
}
