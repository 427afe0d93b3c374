// Bad-block manager: replacement after program and erase failures (also of
// a copy-back's destination page), the reservoir limit, the map records on
// flash with their ages and marks, a PCB header naming a partner block that
// is no free block of the pool, and the erase refresh of disturbed blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "QuorinEcc.h"
#include "QuorinTestUtil.h"

using hostnand::NandChip;

namespace {

std::vector<UINT8> RawPage(NandChip& c, UINT32 page) {
  std::vector<UINT8> r(2112);
  c.Peek(page, 0, r.data(), 2112);
  return r;
}

UINT32 MapRows() { return DevCxt(0, 0)->stRsv.stBMI.nNumOfBMFs; }

}  // namespace

TEST(Bbm, ProgramFailureMidBlockCopiesTheEarlierPages) {
  struct Case {
    UINT32 failOffset;
    UINT32 copiedSectorsOfFailPage;
  } cases[] = {{22, 2}, {20, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failOffset);
    auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
    UINT32 vbn = 100, vsn = qtest::FsVsn(vbn);
    std::vector<UINT8> data = qtest::Pattern(256 * 512, 11);
    // Pages 0-4 whole, then the sectors of page 5 before the failing one.
    ASSERT_EQ(BML_MWrite(0, vsn, c.failOffset, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
    UINT32 oldPbn = qtest::PbnOf(vbn);
    std::vector<std::vector<UINT8>> before;
    for (UINT32 p = 0; p <= 5; ++p) before.push_back(RawPage(*chip, oldPbn * 64 + p));
    chip->FailNextProgram(oldPbn * 64 + 5);
    ASSERT_EQ(BML_Write(0, vsn + c.failOffset, 1, data.data() + c.failOffset * 512, nullptr,
                        BML_FLAG_ECC_ON),
              BML_SUCCESS);
    UINT32 newPbn = qtest::PbnOf(vbn);
    ASSERT_NE(newPbn, oldPbn);
    EXPECT_GE(newPbn, 998u + 2);
    for (UINT32 p = 0; p < 5; ++p)
      EXPECT_EQ(RawPage(*chip, newPbn * 64 + p), before[p]) << "page " << p;
    std::vector<UINT8> p5 = RawPage(*chip, newPbn * 64 + 5);
    for (UINT32 s = 0; s < c.copiedSectorsOfFailPage; ++s)
      EXPECT_EQ(0, std::memcmp(p5.data() + s * 512, before[5].data() + s * 512, 512))
          << "sector " << s;
    // The old block carries the program-failure mark on pages 0 and 1.
    EXPECT_EQ(RawPage(*chip, oldPbn * 64)[2048], 0x22);
    EXPECT_EQ(RawPage(*chip, oldPbn * 64 + 1)[2048], 0x22);
    // Everything written reads back through the new mapping, also after a reopen.
    ASSERT_EQ(BML_Close(0), BML_SUCCESS);
    ASSERT_EQ(BML_Open(0), BML_SUCCESS);
    EXPECT_EQ(qtest::PbnOf(vbn), newPbn);
    std::vector<UINT8> back((c.failOffset + 1) * 512);
    ASSERT_EQ(BML_MRead(0, vsn, c.failOffset + 1, back.data(), nullptr, BML_FLAG_ECC_ON),
              BML_SUCCESS);
    EXPECT_EQ(0, std::memcmp(back.data(), data.data(), back.size()));
    ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  }
}

TEST(Bbm, FortyFirstReplacementIsCritical) {
  auto chip = qtest::FormatAndOpen(0xDA, qtest::BoardTable());
  for (UINT32 i = 0; i < 40; ++i) {
    UINT32 vbn = 900 + i;
    chip->FailNextErase(qtest::PbnOf(vbn));
    ASSERT_EQ(BML_EraseBlk(0, vbn, 0), BML_SUCCESS) << i;
  }
  EXPECT_EQ(MapRows(), 40u);
  chip->FailNextErase(qtest::PbnOf(950));
  EXPECT_EQ(BML_EraseBlk(0, 950, 0), BML_CRITICAL_ERROR);
  // The volume stays open and consistent; the map survives a reopen.
  std::vector<UINT8> d(512, 0x5A), back(512);
  EXPECT_EQ(BML_Write(0, qtest::FsVsn(960), 1, d.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(MapRows(), 40u);
  EXPECT_EQ(BML_Read(0, qtest::FsVsn(960), 1, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, d);
  UINT8 dev[4] = {0, 0, 0, 0}, out[4];
  UINT32 ret;
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_INVALID_BLOCK_CNT, dev, 4, out, 4, &ret), BML_SUCCESS);
  EXPECT_EQ(out[0], 40);
}

// Map records written by hand in the stored format: this fixes the layout.
class BbmRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    chip_ = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
    upcb_ = DevCxt(0, 0)->stRsv.nUPcb[DevCxt(0, 0)->stRsv.nCurUPCBIdx];
  }
  // One record pair: two equal sectors with ECC, then the marks.
  void WriteRaw(UINT32 sct, const std::vector<UINT8>& rec512, bool last, bool confirm = true) {
    std::vector<UINT8> rec(1024), sp(32, 0xFF);
    std::memcpy(rec.data(), rec512.data(), 512);
    std::memcpy(rec.data() + 512, rec512.data(), 512);
    ASSERT_EQ(_BmlLldWrite(0, 0, upcb_ * 256 + sct, 2, rec.data(), sp.data(), LLD_FLAG_ECC_ON),
              LLD_SUCCESS);
    std::vector<UINT8> marks(32, 0xFF);
    if (confirm) marks[16 + 5] = 0xFE;
    if (last) marks[5] = 0xFE;
    ASSERT_EQ(_BmlLldWrite(0, 0, upcb_ * 256 + sct, 2, nullptr, marks.data(), 0), LLD_SUCCESS);
  }
  // Rebuilds the current unlocked PCB by hand: header and extension, no map yet.
  void FreshPcb() {
    const Reservoir& r = DevCxt(0, 0)->stRsv;
    ASSERT_EQ(_BmlLldErase(0, 0, upcb_), LLD_SUCCESS);
    std::vector<UINT8> h(512, 0xFF);
    std::memcpy(h.data(), "ULOCKPCH", 8);
    h[8] = UINT8(r.nUPcbAge);
    h[9] = UINT8(r.nUPcbAge >> 8);
    UINT16 alt = r.nUPcb[1 - r.nCurUPCBIdx];
    h[10] = UINT8(alt);
    h[11] = UINT8(alt >> 8);
    for (int i = 12; i < 20; ++i) h[i] = 0;
    WriteRaw(0, h, false);
    std::vector<UINT8> ext(512, 0xFF);
    for (int i = 0; i < 8; ++i) ext[i] = 0;
    WriteRaw(2, ext, false);
  }
  void WritePair(UINT32 sct, UINT16 inf, UINT16 age, std::vector<std::pair<UINT16, UINT16>> rows,
                 bool last, bool confirm = true) {
    std::vector<UINT8> rec(1024, 0xFF), sp(32, 0xFF);
    for (int h = 0; h < 1; ++h) {
      UINT8* r = rec.data() + 512 * h;
      r[0] = UINT8(inf);
      r[1] = UINT8(inf >> 8);
      r[2] = UINT8(age);
      r[3] = UINT8(age >> 8);
      for (size_t i = 0; i < rows.size(); ++i) {
        r[4 + 4 * i] = UINT8(rows[i].first);
        r[5 + 4 * i] = UINT8(rows[i].first >> 8);
        UINT16 off = UINT16(rows[i].second - 998);
        r[6 + 4 * i] = UINT8(off);
        r[7 + 4 * i] = UINT8(off >> 8);
      }
    }
    rec.resize(512);
    WriteRaw(sct, rec, last, confirm);
  }
  void WriteGroup(UINT32 group, UINT16 age, UINT16 sbn, UINT16 rbn, bool confirmLast = true) {
    WritePair(4 + 4 * group, 0xFDFE, age, {{sbn, rbn}}, false);
    WritePair(6 + 4 * group, 0xFDFE, age, {}, true, confirmLast);
  }
  std::vector<std::pair<UINT16, UINT16>> Reopen() {
    EXPECT_EQ(BML_Close(0), BML_SUCCESS);
    EXPECT_EQ(BML_Open(0), BML_SUCCESS);
    std::vector<std::pair<UINT16, UINT16>> rows;
    const BMI& b = DevCxt(0, 0)->stRsv.stBMI;
    for (UINT32 i = 0; i < b.nNumOfBMFs; ++i) rows.push_back({b.pstBMF[i].nSbn, b.pstBMF[i].nRbn});
    return rows;
  }
  std::unique_ptr<NandChip> chip_;
  UINT32 upcb_ = 0;
};

TEST_F(BbmRecords, AgeZeroAfterFFFFIsTheNewest) {
  FreshPcb();
  WriteGroup(0, 0xFFFE, 500, 1010);
  WriteGroup(1, 0xFFFF, 501, 1011);
  WriteGroup(2, 0x0000, 502, 1012);
  auto rows = Reopen();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::make_pair(UINT16(502), UINT16(1012)));
}

TEST_F(BbmRecords, UnconfirmedRecordIsIgnoredAndThePreviousUpdateLoads) {
  WriteGroup(1, 0x0005, 500, 1010);
  WriteGroup(2, 0x0006, 501, 1011, /*confirmLast=*/false);
  auto rows = Reopen();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], std::make_pair(UINT16(500), UINT16(1010)));
}

TEST_F(BbmRecords, UpdateWithoutItsLastGroupIsIgnored) {
  WriteGroup(1, 0x0007, 500, 1010);
  // Age 8 spans two groups; the second never got written.
  WritePair(4 + 4 * 2, 0xFDFE, 8, {{501, 1011}}, false);
  WritePair(6 + 4 * 2, 0xFDFE, 8, {}, false);
  auto rows = Reopen();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].first, 500);
}

TEST(BbmLayout, UpdateOf130RowsFillsOneGroup) {
  NandChip chip(qtest::Geometry(0xD3));  // 160 reservoir blocks
  for (UINT32 i = 0; i < 130; ++i) chip.MarkFactoryBad(3000 + 2 * i);
  qtest::FormatAndOpenOn(chip, qtest::SmallTable(8192 - 166));
  const Reservoir& r = DevCxt(0, 0)->stRsv;
  ASSERT_EQ(r.stBMI.nNumOfBMFs, 130);
  UINT32 upcb = r.nUPcb[r.nCurUPCBIdx];
  UINT32 R = 8192 - 166;
  std::vector<UINT8> page(2112);
  chip.Peek(upcb * 64 + 1, 0, page.data(), 2112);  // sectors 4-7: the first group
  auto u16 = [&](UINT32 off) { return UINT32(page[off] | page[off + 1] << 8); };
  EXPECT_EQ(u16(0), 0xFCFEu);  // format's update type
  EXPECT_EQ(u16(512 * 2), 0xFCFEu);
  EXPECT_EQ(u16(4), 3000u);  // first row of the first record
  EXPECT_EQ(u16(6), r.stBMI.pstBMF[0].nRbn - R);
  EXPECT_EQ(u16(4 + 4 * 126), 3000u + 2 * 126);  // 127 rows in the first record
  EXPECT_EQ(u16(1024 + 4), 3000u + 2 * 127);     // 3 rows in the second
  EXPECT_EQ(u16(1024 + 4 + 4 * 2), 3000u + 2 * 129);
  EXPECT_EQ(u16(1024 + 4 + 4 * 3), 0xFFFFu);
  EXPECT_EQ(0, std::memcmp(page.data(), page.data() + 512, 512));  // pairs repeat their record
  // Marks: confirmation on each pair's second sector, the last mark on the second record only.
  EXPECT_EQ(page[2048 + 16 * 0 + 5], 0xFF);
  EXPECT_EQ(page[2048 + 16 * 1 + 5], 0xFE);
  EXPECT_EQ(page[2048 + 16 * 2 + 5], 0xFE);
  EXPECT_EQ(page[2048 + 16 * 3 + 5], 0xFE);
  std::vector<UINT8> next(2112);
  chip.Peek(upcb * 64 + 2, 0, next.data(), 2112);
  for (UINT8 b : next) ASSERT_EQ(b, 0xFF);  // nothing beyond the one group
  // The header: signature, age, partner block, erase signatures.
  chip.Peek(upcb * 64, 0, page.data(), 2112);
  EXPECT_EQ(0, std::memcmp(page.data(), "ULOCKPCH", 8));
  EXPECT_EQ(u16(10), UINT32(r.nUPcb[1 - r.nCurUPCBIdx]));
  for (int i = 12; i < 20; ++i) EXPECT_EQ(page[i], 0) << i;
}

// An update appends behind the last one while another of its size still
// fits the map area; an extra group is kept free only when the rows filled
// every record written (127 rows leave the group's second record empty).
TEST(BbmLayout, UpdateOf127RowsAppendsWhileTheNextFits) {
  NandChip chip(qtest::Geometry(0xD3));  // 160 reservoir blocks
  for (UINT32 i = 0; i < 65; ++i) chip.MarkFactoryBad(3000 + 2 * i);
  qtest::FormatAndOpenOn(chip, qtest::SmallTable(8192 - 166));
  const Reservoir& r = DevCxt(0, 0)->stRsv;
  ASSERT_EQ(r.stBMI.nNumOfBMFs, 65);
  // The first update after the mount rebuilds the PCB (map sectors 0-3),
  // the next 60 append behind it, up to map sector 243.
  for (UINT32 i = 0; i < 62; ++i) {
    UINT32 vbn = 5000 + i;
    chip.FailNextErase(qtest::PbnOf(vbn));
    ASSERT_EQ(BML_EraseBlk(0, vbn, 0), BML_SUCCESS) << i;
  }
  ASSERT_EQ(r.stBMI.nNumOfBMFs, 127);
  // The 127th row's update went to map sectors 244-247: one more group fits.
  EXPECT_EQ(r.nNextUBMSOff, 248);
  UINT32 upcb = r.nUPcb[r.nCurUPCBIdx];
  chip.FailNextErase(qtest::PbnOf(5100));
  ASSERT_EQ(BML_EraseBlk(0, 5100, 0), BML_SUCCESS);
  EXPECT_EQ(r.nUPcb[r.nCurUPCBIdx], upcb);  // appended at 248, no rebuild
  EXPECT_EQ(r.nNextUBMSOff, 0);             // full now: the next update rebuilds
  UINT32 pbn = qtest::PbnOf(5100);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stBMI.nNumOfBMFs, 128);
  EXPECT_EQ(qtest::PbnOf(5100), pbn);
}

// A map append whose program fails moves the PCB to a fresh pool block; a
// fresh block whose erase then fails is marked as an erase failure.
TEST(Bbm, PcbRebuildBlockWhoseEraseFailsGetsTheEraseFailureMark) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  const Reservoir& r = DevCxt(0, 0)->stRsv;
  // The first update after the mount rebuilds the PCB; the next appends.
  chip->FailNextErase(qtest::PbnOf(150));
  ASSERT_EQ(BML_EraseBlk(0, 150, 0), BML_SUCCESS);
  UINT32 R = 998;
  std::vector<UINT32> freeBottom;
  for (UINT32 b = R + 2; b < 1024 && freeBottom.size() < 3; ++b) {
    UINT32 i = b - R;
    if (!((r.pBABitMap[i >> 3] >> (7 - (i & 7))) & 1)) freeBottom.push_back(b);
  }
  ASSERT_EQ(freeBottom.size(), 3u);
  UINT32 upcb = r.nUPcb[r.nCurUPCBIdx];
  ASSERT_EQ(r.nNextUBMSOff, 4);
  // Block 200's replacement takes the first free block; the map append at
  // map sector 4 (page 2 of the PCB) fails; the rebuild's first block
  // fails to erase, the second takes the PCB.
  chip->FailNextErase(qtest::PbnOf(200));
  chip->FailNextProgram(upcb * 64 + 2);
  chip->FailNextErase(freeBottom[1]);
  ASSERT_EQ(BML_EraseBlk(0, 200, 0), BML_SUCCESS);
  EXPECT_EQ(qtest::PbnOf(200), freeBottom[0]);
  EXPECT_EQ(r.nUPcb[r.nCurUPCBIdx], freeBottom[2]);
  // Both blocks left behind are bad reservoir blocks; the PCB's own page 0
  // has taken all its programs, the fresh block carries the erase mark.
  auto rsvBad = [&](UINT32 b) { return (r.pRsvBadMap[(b - R) >> 3] >> (7 - ((b - R) & 7))) & 1; };
  EXPECT_TRUE(rsvBad(upcb));
  EXPECT_TRUE(rsvBad(freeBottom[1]));
  EXPECT_EQ(RawPage(*chip, freeBottom[1] * 64)[2048], 0x11);
  EXPECT_EQ(RawPage(*chip, freeBottom[1] * 64 + 1)[2048], 0x11);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(qtest::PbnOf(200), freeBottom[0]);
}

// The first map update after the mount rebuilds the PCB on its partner; a
// partner whose rebuild fails (here the program of its header, which leaves
// part of the header's bits behind) is retired like a failed current PCB:
// it carries the program-failure mark and its header sectors read as
// zeros, so that no later scan takes it for a PCB.
TEST(Bbm, PartnerWhoseRebuildFailsIsRetiredWithItsHeaderCleared) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  const Reservoir& r = DevCxt(0, 0)->stRsv;
  ASSERT_EQ(r.nNextUBMSOff, 0);
  const UINT32 partner = r.nUPcb[1 - r.nCurUPCBIdx];
  chip->FailNextErase(qtest::PbnOf(150));
  chip->FailNextProgram(partner * 64);
  ASSERT_EQ(BML_EraseBlk(0, 150, 0), BML_SUCCESS);
  EXPECT_NE(r.nUPcb[r.nCurUPCBIdx], partner);
  std::vector<UINT8> page = RawPage(*chip, partner * 64);
  EXPECT_EQ(std::count(page.begin(), page.begin() + 1024, 0), 1024);
  EXPECT_EQ(page[2048], 0x22);
  const UINT32 newPbn = qtest::PbnOf(150);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(qtest::PbnOf(150), newPbn);
  EXPECT_NE(DevCxt(0, 0)->stRsv.nUPcb[0], partner);
}

TEST(BbmRefresh, DisturbedBlockIsRefreshedAtTheNextOpen) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  UINT32 vbn = 200, vsn = qtest::FsVsn(vbn);
  std::vector<UINT8> data = qtest::Pattern(256 * 512, 21), back(256 * 512);
  ASSERT_EQ(BML_MWrite(0, vsn, 256, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  UINT32 pbn = qtest::PbnOf(vbn);
  UINT32 byte = 0;
  while (!(data[7 * 2048 + byte] & 0x10)) ++byte;
  chip->StickBit(pbn * 64 + 7, byte, 4, 0);  // a 1 that now reads 0
  ASSERT_EQ(BML_Read(0, vsn + 28, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  ASSERT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 1);
  UINT32 erases = chip->Counters(pbn).erases;
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(chip->Counters(pbn).erases, erases + 1);  // erased and rewritten
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 0);
  EXPECT_TRUE(chip->BlockErased(qtest::PbnOf(999)));  // the REF block is clean again
  ASSERT_EQ(BML_MRead(0, vsn, 256, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, data);
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 0);  // no more disturbance
}

TEST(BbmRefresh, BlockNoLongerDisturbedIsSkippedAndDropped) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  UINT32 vbn = 201, vsn = qtest::FsVsn(vbn);
  std::vector<UINT8> data = qtest::Pattern(8 * 512, 22), back(8 * 512);
  ASSERT_EQ(BML_MWrite(0, vsn, 8, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  UINT32 pbn = qtest::PbnOf(vbn);
  UINT32 byte = 0;
  while (!(data[byte] & 1)) ++byte;
  chip->FlipBitTransient(pbn * 64, byte, 0);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  ASSERT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 1);
  UINT32 erases = chip->Counters(pbn).erases;
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(chip->Counters(pbn).erases, erases);
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 0);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 0);  // the renewed list is on flash
}

TEST(BmlBadInfo, HistoryAppendsNewBadBlocksInConsecutiveRows) {
  auto chip = qtest::FormatAndOpen(0xDA, qtest::BoardTable());
  static UINT32 now = 1000;
  _BmlSetTimeSource([] { return now; });
  chip->FailNextErase(qtest::PbnOf(900));
  ASSERT_EQ(BML_EraseBlk(0, 900, 0), BML_SUCCESS);
  static BadBlockInfo info;
  ASSERT_EQ(BML_GetBadInfo(&info, TRUE), 1);
  EXPECT_EQ(info.nNumBMFs, 1);
  EXPECT_EQ(info.aBadInfo[0].nBadBlock, 900);
  EXPECT_EQ(info.aBadInfo[0].nBadMarking, 0x11);
  EXPECT_EQ(info.aBadInfo[0].uDetectionTime, 1000u);
  now = 2000;
  chip->FailNextErase(qtest::PbnOf(901));
  ASSERT_EQ(BML_EraseBlk(0, 901, 0), BML_SUCCESS);
  chip->FailNextErase(qtest::PbnOf(902));
  ASSERT_EQ(BML_EraseBlk(0, 902, 0), BML_SUCCESS);
  ASSERT_EQ(BML_GetBadInfo(&info, TRUE), 1);
  EXPECT_EQ(info.aBadInfo[0].uDetectionTime, 1000u);  // kept from the history
  EXPECT_EQ(info.aBadInfo[1].uDetectionTime, 2000u);
  EXPECT_EQ(info.aBadInfo[2].uDetectionTime, 2000u);
  std::vector<UINT8> raw(2048);
  ASSERT_EQ(BML_Read(0, BML_HISTORY_VSN, 4, raw.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  static BadBlockInfo hist;
  _BmlDecodeBadInfo(raw.data(), &hist);
  EXPECT_EQ(hist.uMagic, BML_HISTORY_MAGIC);
  EXPECT_EQ(hist.uEndMagic, BML_HISTORY_MAGIC);
  EXPECT_EQ(hist.nNumBMFs, 3);
  EXPECT_EQ(hist.aBadInfo[1].nBadBlock, 901);
  EXPECT_EQ(hist.aBadInfo[2].nBadBlock, 902);
  // Byte-exact head of the record.
  const UINT8 head[12] = {0xE6, 0xAD, 0x19, 0xC2, 3, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(raw.data(), head, 8));
  EXPECT_EQ(raw[12], 900 & 0xFF);
  EXPECT_EQ(raw[13], 900 >> 8);
}

// The report takes each bad block's marking from the spare of its first
// page: a whole-block mark 0x44 names no sector and the whole area, another
// tool's value is reported as found and a failing read gives 0x88. The map
// query lists the same rows.
TEST(BmlBadInfo, MarkingOfEachRowComesFromTheFirstPageOfTheBadBlock) {
  auto chip = qtest::FormatAndOpen(0xDA, qtest::BoardTable());
  UINT32 pbn = qtest::PbnOf(900);
  chip->FailNextErase(pbn);
  ASSERT_EQ(BML_EraseBlk(0, 900, 0), BML_SUCCESS);
  UINT32 rbn = qtest::PbnOf(900);
  UINT8 dev[4] = {0, 0, 0, 0}, map[1024];
  UINT32 ret = 0;
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_GET_BMI, dev, 4, map, 1024, &ret), BML_SUCCESS);
  EXPECT_EQ(ret, 4u);
  EXPECT_EQ(map[0] | map[1] << 8, (int)pbn);
  EXPECT_EQ(map[2] | map[3] << 8, (int)rbn);
  EXPECT_EQ(map[4], 0xFF);
  FlVolCxt& v = gstVolCxt[0];
  auto realRead = v.lld.Read;
  const struct {
    const char* what;
    UINT8 mark;  // written at the bad-mark position
    bool failRead;
    INT8 marking;
    INT16 sector;
    INT8 area;
  } cases[] = {
      {"whole-block mark", 0x44, false, 0x44, -1, (INT8)0xFF},
      {"another tool's mark", 0x5A, false, 0x5A, 0, 0},
      {"read fails", 0x11, true, (INT8)0x88, 0, 0},
  };
  for (const auto& c : cases) {
    chip->Poke(pbn * 64, 2048 + v.nBadPos, &c.mark, 1);
    if (c.failRead)
      v.lld.Read = [](UINT32, UINT32, UINT32, UINT8*, UINT8*, UINT32) -> INT32 { return -1; };
    static BadBlockInfo info;
    EXPECT_EQ(BML_GetBadInfo(&info, FALSE), 1) << c.what;
    v.lld.Read = realRead;
    EXPECT_EQ(info.nNumBMFs, 1) << c.what;
    EXPECT_EQ(info.aBadInfo[0].nBadBlock, (INT16)pbn) << c.what;
    EXPECT_EQ(info.aBadInfo[0].nReplacedBlock, (INT16)rbn) << c.what;
    EXPECT_EQ(info.aBadInfo[0].nBadMarking, c.marking) << c.what;
    EXPECT_EQ(info.aBadInfo[0].iBadSectorIndexInBlock, c.sector) << c.what;
    EXPECT_EQ(info.aBadInfo[0].cBadArea, c.area) << c.what;
    EXPECT_EQ(info.aBadInfo[0].uDetectionTime, 0u) << c.what;  // no history asked for
  }
}

TEST(Bbm, ProgramFailureInsideAMultiSectorWriteLosesNothing) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  UINT32 vbn = 120, vsn = qtest::FsVsn(vbn) + 2;
  std::vector<UINT8> data = qtest::Pattern(300 * 512, 31), back(300 * 512);
  UINT32 oldPbn = qtest::PbnOf(vbn);
  chip->FailNextProgram(oldPbn * 64 + 9);  // a page in the middle of the first piece
  ASSERT_EQ(BML_MWrite(0, vsn, 300, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_NE(qtest::PbnOf(vbn), oldPbn);
  ASSERT_EQ(BML_MRead(0, vsn, 300, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, data);
}

TEST(Bbm, EraseFailureReplacesTheBlockAndMarksIt) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  UINT32 oldPbn = qtest::PbnOf(130);
  chip->FailNextErase(oldPbn);
  ASSERT_EQ(BML_EraseBlk(0, 130, 0), BML_SUCCESS);
  UINT32 newPbn = qtest::PbnOf(130);
  EXPECT_NE(newPbn, oldPbn);
  EXPECT_TRUE(chip->BlockErased(newPbn));
  UINT8 mark;
  chip->Peek(oldPbn * 64, 2048, &mark, 1);
  EXPECT_EQ(mark, 0x11);
  // A reformat builds the map again from the marks.
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  QUORINPartI t = qtest::SmallTable(998);
  ASSERT_EQ(BML_Format(0, &t, BML_INIT_FORMAT), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  EXPECT_NE(qtest::PbnOf(130), oldPbn);
}

// The partner block a PCB header names comes from the flash: one that is no
// free block of the pool (a data block, the PCB itself, the other kind's
// PCB, a data block's replacement) is not erased for the first map update
// after the mount; the update goes to a free block of the pool instead.
TEST(Bbm, DamagedPartnerOfAPcbIsNotErasedByTheNextMapUpdate) {
  const struct {
    const char* what;
    int partner;  // -1: the PCB itself, -2: the current locked PCB, -3: the
                  // replacement of block 300, else that block
  } cases[] = {{"a data block", 100},
               {"a data block's replacement", -3},
               {"the PCB itself", -1},
               {"the locked PCB", -2},
               {"past the chip", 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
    // Block 300 is replaced (its first erase fails); it and block 100 hold data.
    chip->FailNextErase(qtest::PbnOf(300));
    ASSERT_EQ(BML_EraseBlk(0, 300, 0), BML_SUCCESS);
    std::vector<UINT8> data = qtest::Pattern(4 * 512, 3), back(4 * 512);
    for (UINT32 vbn : {100u, 300u})
      ASSERT_EQ(BML_MWrite(0, qtest::FsVsn(vbn), 4, data.data(), nullptr, BML_FLAG_ECC_ON),
                BML_SUCCESS);
    const Reservoir& r = DevCxt(0, 0)->stRsv;
    UINT32 upcb = r.nUPcb[r.nCurUPCBIdx], lpcb = r.nLPcb[r.nCurLPCBIdx];
    UINT32 partner = c.partner == -1   ? upcb
                     : c.partner == -2 ? lpcb
                     : c.partner == -3 ? qtest::PbnOf(300)
                                       : UINT32(c.partner);
    const UINT8 eccPos = gstVolCxt[0].nEccPos, bw = gstVolCxt[0].nBWidth;
    ASSERT_EQ(BML_Close(0), BML_SUCCESS);
    // Both copies of the header name it, with codes that match.
    for (UINT32 s = 0; s < 2; ++s) {
      UINT8 h[512], sp[16];
      chip->Peek(upcb * 64, s * 512, h, 512);
      chip->Peek(upcb * 64, 2048 + s * 16, sp, 16);
      h[10] = UINT8(partner);
      h[11] = UINT8(partner >> 8);
      ECC_GenM(sp + eccPos, h, bw);
      chip->Poke(upcb * 64, s * 512, h, 512);
      chip->Poke(upcb * 64, 2048 + s * 16, sp, 16);
    }
    ASSERT_EQ(BML_Open(0), BML_SUCCESS);
    ASSERT_EQ(DevCxt(0, 0)->stRsv.nUPcb[0], upcb);
    // An erase failure in the unlocked area updates the unlocked map.
    UINT32 old = qtest::PbnOf(200);
    chip->FailNextErase(old);
    ASSERT_EQ(BML_EraseBlk(0, 200, 0), BML_SUCCESS);
    EXPECT_NE(qtest::PbnOf(200), old);
    EXPECT_FALSE(chip->BlockErased(upcb));
    EXPECT_FALSE(chip->BlockErased(lpcb));
    // The new map is on the flash (it is there after a reopen) and the data
    // blocks kept their data.
    UINT32 now = qtest::PbnOf(200);
    ASSERT_EQ(BML_Close(0), BML_SUCCESS);
    ASSERT_EQ(BML_Open(0), BML_SUCCESS);
    EXPECT_EQ(qtest::PbnOf(200), now);
    for (UINT32 vbn : {100u, 300u}) {
      ASSERT_EQ(BML_MRead(0, qtest::FsVsn(vbn), 4, back.data(), nullptr, BML_FLAG_ECC_ON),
                BML_SUCCESS);
      EXPECT_EQ(back, data) << vbn;
    }
    ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  }
}

// A copy-back whose destination page fails to program: the block is
// replaced (its earlier pages copied over) and the page written again there
// is the source page, not the last page the replacement copied.
TEST(Bbm, CopyBackOntoAFailingPageWritesTheSourcePage) {
  auto chip = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
  std::vector<UINT8> src = qtest::Pattern(16 * 512, 21), dst = qtest::Pattern(20 * 512, 22);
  ASSERT_EQ(BML_MWrite(0, qtest::FsVsn(100), 16, src.data(), nullptr, BML_FLAG_ECC_ON),
            BML_SUCCESS);
  ASSERT_EQ(BML_MWrite(0, qtest::FsVsn(101), 20, dst.data(), nullptr, BML_FLAG_ECC_ON),
            BML_SUCCESS);
  UINT32 old = qtest::PbnOf(101);
  chip->FailNextProgram(old * 64 + 5);
  CpBkArg a{qtest::FsVsn(100) + 8, qtest::FsVsn(101) + 20, 0, nullptr};
  ASSERT_EQ(BML_CopyBack(0, &a, 0), BML_SUCCESS);
  EXPECT_NE(qtest::PbnOf(101), old);
  std::vector<UINT8> back(24 * 512);
  ASSERT_EQ(BML_MRead(0, qtest::FsVsn(101), 24, back.data(), nullptr, BML_FLAG_ECC_ON),
            BML_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 20 * 512), dst);
  EXPECT_EQ(std::vector<UINT8>(back.begin() + 20 * 512, back.end()),
            std::vector<UINT8>(src.begin() + 8 * 512, src.begin() + 12 * 512));
}
