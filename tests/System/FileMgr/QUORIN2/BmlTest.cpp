// Block management layer over the chip model: open and close counting,
// reads and writes with software ECC, write protection, the bad mark, the
// split of multi-sector requests, disturbance listing, format and the
// partition table and control codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Pnl.h"
#include "QuorinEcc.h"
#include "QuorinTestUtil.h"

using hostnand::NandChip;

namespace {

// Fixture that gives each test its own freshly formatted chip model with volume 0 open, so block
// numbers can be reused between tests. The tests drive the BML calls and then look past them,
// either at the raw chip through chip_ or at the live tables in gstVolCxt and DevCxt.
class Bml : public ::testing::Test {
 protected:
  void SetUp() override {
    // The volume stays open after this, so a test starts with an open count of one; the tests that
    // need a closed volume call BML_Close themselves.
    chip_ = qtest::FormatAndOpen(0xF1, qtest::SmallTable(998));
    // Drops whatever the format and open reported, so that a test that looks at the reports sees
    // those of its own calls.
    qtest::ClearReports();
  }
  // Physical page of a file-system VSN (device 0).
  UINT32 PageOf(UINT32 vsn) { return qtest::PbnOf(vsn / 256) * 64 + (vsn % 256) / 4; }
  // Owned here and kept for the whole test, because the open volume works on this chip. Tests also
  // use it to arm flips and failures and to peek at pages without going through the BML.
  std::unique_ptr<NandChip> chip_;
};

// Records the pieces the BML hands to the driver's multi-sector read.
std::vector<std::pair<UINT32, UINT32>> gPieces;
// Put in place of the driver's MRead entry. It forwards to PNL_MRead after recording, so the
// caller still gets real data and can check it along with the pieces.
INT32 SpyMRead(UINT32 nDev, UINT32 nPsn, UINT32 nScts, SGL* sgl, UINT8* sp, UINT32 flag) {
  gPieces.push_back({nPsn, nScts});
  return PNL_MRead(nDev, nPsn, nScts, sgl, sp, flag);
}

}  // namespace

// The numbers hang together: 998 usable blocks plus 26 reservoir blocks make the 1024 of the chip,
// a shift of 8 gives 256 sectors per block, and a shift of 2 with mask 3 gives 4 sectors per page.
TEST_F(Bml, GeometryOfTheVolume) {
  FlVolCxt& v = gstVolCxt[0];
  EXPECT_EQ(v.nRsvrPerDev, 26);
  EXPECT_EQ(v.n1stSbnOfRsvr, 998);
  EXPECT_EQ(v.nNumOfUsBlks, 998u);
  EXPECT_EQ(v.nSftSctsPerBlk, 8);
  EXPECT_EQ(v.nSftSctsPerPg, 2);
  EXPECT_EQ(v.nMskSctsPerPg, 3);
  EXPECT_EQ(DevCxt(0, 0)->n1stSbnOfULArea, 2);  // frozen area: blocks 0-1
  BMLVolSpec vs;
  ASSERT_EQ(BML_GetVolInfo(0, &vs), BML_SUCCESS);
  EXPECT_EQ(vs.nNumOfUsBlks, 998u);
  EXPECT_EQ(vs.nReserved16, 0xECF1);
  EXPECT_EQ(vs.nEccPol, 1u);
}

TEST_F(Bml, WriteAndReadBackWithEcc) {
  // The spare buffer holds 16 bytes for each of the four sectors. Bytes 2 and 3 carry the caller's
  // own data, and the rest stays 0xFF so that the layer can fill in its code.
  std::vector<UINT8> data = qtest::Pattern(2048, 1), spare(64, 0xFF), back(2048), bsp(64);
  spare[2] = 0x12;
  spare[3] = 0x34;
  ASSERT_EQ(BML_Write(0, qtest::FsVsn(10), 4, data.data(), spare.data(), BML_FLAG_ECC_ON),
            BML_SUCCESS);
  ASSERT_EQ(BML_Read(0, qtest::FsVsn(10), 4, back.data(), bsp.data(), BML_FLAG_ECC_ON),
            BML_SUCCESS);
  EXPECT_EQ(back, data);
  EXPECT_EQ(bsp[2], 0x12);
  // The ECC bytes went to 8..12 of each sector's spare.
  UINT8 code[3];
  // The expected code is computed here from sector 1 of the source data, then compared with what
  // came back at offset 16 + 8, which is byte 8 of sector 1's spare.
  ECC_GenM(code, data.data() + 512, LLD_BW_X08);
  EXPECT_EQ(0, std::memcmp(bsp.data() + 16 + 8, code, 3));
}

TEST_F(Bml, SingleFlipsAreCorrectedAndOneToZeroIsListedOnce) {
  std::vector<UINT8> data = qtest::Pattern(2048, 2), back(2048);
  UINT32 vsn = qtest::FsVsn(20);
  ASSERT_EQ(BML_Write(0, vsn, 4, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  UINT32 page = PageOf(vsn);
  // Find a 1 bit and a 0 bit of sector 1.
  UINT32 oneByte = 512, zeroByte = 512;
  while (!(data[oneByte] & 1)) ++oneByte;
  while (data[zeroByte] & 1) ++zeroByte;
  // The chosen bit was written as 1 and now reads 0, the direction that counts as read
  // disturbance. Flips are transient, so they are armed again before each read that has to see
  // one.
  chip_->FlipBitTransient(page, oneByte, 0);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, data);
  // A reference into the live device context, so the later checks see the list as the following
  // reads leave it.
  ERL& erl = DevCxt(0, 0)->stRsv.stERL;
  ASSERT_EQ(erl.nCnt, 1);
  EXPECT_EQ(erl.aSbn[0], 20u);
  chip_->FlipBitTransient(page, oneByte, 0);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(erl.nCnt, 1);  // already listed
  chip_->FlipBitTransient(page, zeroByte, 0);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, data);
  // A flip in the spare's covered bytes is corrected too.
  UINT8 sp[64];
  // The spare follows the 2048 main bytes, so this hits byte 2 of sector 3's spare. The write
  // passed no spare buffer, which left that byte 0xFF; with bit 4 flipped it would read 0xEF
  // without correction.
  chip_->FlipBitTransient(page, 2048 + 16 * 3 + 2, 4);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), sp, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(sp[16 * 3 + 2], 0xFF);
}

// Buffers off a word boundary are coded and checked on the scratch page;
// the corrected sector reaches the caller's buffer.
TEST_F(Bml, CorrectionOnAnUnalignedBufferReachesTheCaller) {
  // The buffers are one byte longer than a page so that data() + 1 gives an odd address with room
  // for all 2048 bytes.
  std::vector<UINT8> data = qtest::Pattern(2048, 6), in(2049), out(2049);
  std::memcpy(in.data() + 1, data.data(), 2048);
  UINT32 vsn = qtest::FsVsn(25);
  ASSERT_EQ(BML_Write(0, vsn, 4, in.data() + 1, nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  // The search starts at byte 1536, the first of sector 3, and stops at a byte whose bit 4 is set,
  // so that flipping bit 4 turns a 1 into a 0.
  UINT32 oneByte = 3 * 512;
  while (!(data[oneByte] & 0x10)) ++oneByte;
  chip_->FlipBitTransient(PageOf(vsn), oneByte, 4);
  ASSERT_EQ(BML_Read(0, vsn, 4, out.data() + 1, nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(0, std::memcmp(out.data() + 1, data.data(), 2048));
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 1);  // a 1 read as 0: read disturbance
}

TEST_F(Bml, TwoFlipsInOneSectorAreAReadError) {
  std::vector<UINT8> data = qtest::Pattern(2048, 3), back(2048);
  UINT32 vsn = qtest::FsVsn(21);
  ASSERT_EQ(BML_Write(0, vsn, 4, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  UINT32 page = PageOf(vsn);
  // Both flips fall in sector 2, at bytes 10 and 300. The code can repair one bit per sector, so
  // two in the same sector must surface as an error instead of being miscorrected.
  chip_->FlipBitTransient(page, 2 * 512 + 10, 1);
  chip_->FlipBitTransient(page, 2 * 512 + 300, 6);
  INT32 r = BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON);
  EXPECT_EQ(QUORIN_MAJOR(r), BML_READ_ERROR);
  // The minor part has four bits per sector of the page. Sector 2 is the third group, so its mark
  // is 0x8 shifted left by 8, which is 0x800.
  EXPECT_EQ(QUORIN_MINOR(r), 0x8u << (4 * 2));
  // The multi-sector read reports it without per-sector bits.
  chip_->FlipBitTransient(page, 2 * 512 + 10, 1);
  chip_->FlipBitTransient(page, 2 * 512 + 300, 6);
  r = BML_MRead(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON);
  EXPECT_EQ(r, BML_READ_ERROR);
}

TEST_F(Bml, FlipInStoredCodeIsAcceptedAsRead) {
  std::vector<UINT8> data = qtest::Pattern(2048, 4), back(2048);
  UINT32 vsn = qtest::FsVsn(22);
  ASSERT_EQ(BML_Write(0, vsn, 4, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  // Byte 9 of sector 0's spare lies inside the stored code at 8 to 12. The data itself is intact,
  // so the read must succeed, leave the data alone and not list the block for refresh.
  chip_->FlipBitTransient(PageOf(vsn), 2048 + 9, 2);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, data);
  EXPECT_EQ(DevCxt(0, 0)->stRsv.stERL.nCnt, 0);
}

TEST_F(Bml, SpareOnlyWriteGeneratesNoEcc) {
  // The second sector of the page, so that the peek below has to look at spare offset 2048 + 16
  // and not at the start of the spare.
  UINT32 vsn = qtest::FsVsn(23) + 1;
  std::vector<UINT8> sp(16, 0xFF);
  sp[2] = 0x00;
  ASSERT_EQ(BML_Write(0, vsn, 1, nullptr, sp.data(), BML_FLAG_ECC_ON), BML_SUCCESS);
  UINT8 img[16];
  chip_->Peek(PageOf(vsn), 2048 + 16, img, 16);
  EXPECT_EQ(img[2], 0x00);
  // With no main data there is nothing to code, even though the ECC flag is set. The code bytes
  // must stay erased, since programming can clear bits but not set them back.
  for (int i = 8; i < 13; ++i) EXPECT_EQ(img[i], 0xFF) << i;
}

TEST_F(Bml, BadMarkIsNeverWrittenThroughTheBml) {
  std::vector<UINT8> data = qtest::Pattern(512, 5), sp(16, 0xFF);
  // A zero in byte 0 of the spare would mark the block bad if it reached the first page, which is
  // the page this VSN falls in.
  sp[0] = 0x00;
  UINT32 vsn = qtest::FsVsn(24);
  ASSERT_EQ(BML_Write(0, vsn, 1, data.data(), sp.data(), BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(sp[0], 0xFF);  // the caller's buffer is changed
  UINT8 b;
  chip_->Peek(PageOf(vsn), 2048, &b, 1);
  EXPECT_EQ(b, 0xFF);
}

TEST_F(Bml, ReadOnlyPartitionRefusesWritesWithoutTouchingFlash) {
  std::vector<UINT8> data(2048, 0);
  // The chip's operation count is taken first; finding it unchanged afterwards proves that the
  // three refusals happened before the driver touched the flash.
  UINT64 ops = chip_->Operations();
  EXPECT_EQ(BML_Write(0, 2 * 256, 4, data.data(), nullptr, BML_FLAG_ECC_ON), BML_WR_PROTECT_ERROR);
  EXPECT_EQ(BML_EraseBlk(0, 3, 0), BML_WR_PROTECT_ERROR);
  EXPECT_EQ(BML_MWrite(0, 3 * 256, 8, data.data(), nullptr, 0), BML_WR_PROTECT_ERROR);
  EXPECT_EQ(chip_->Operations(), ops);
  // A RW partition turned RO refuses writes until the volume is reopened.
  UINT8 in[8] = {8, 0, 0, 0, BML_PI_ATTR_RO, 0, 0, 0};
  // The input is two little-endian words, the partition id (8) and the new attribute.
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_CHANGE_PART_ATTR, in, 8, nullptr, 0, nullptr), BML_SUCCESS);
  EXPECT_EQ(BML_Write(0, qtest::FsVsn(30), 4, data.data(), nullptr, 0), BML_WR_PROTECT_ERROR);
  // Partition 0 is the frozen one, and its attribute cannot be changed even to writable.
  UINT8 frozen[8] = {0, 0, 0, 0, BML_PI_ATTR_RW, 0, 0, 0};
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_CHANGE_PART_ATTR, frozen, 8, nullptr, 0, nullptr),
            BML_CANT_CHANGE_PART_ATTR);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  // The write succeeds again after the reopen, so the attribute change applied to the open volume
  // and was not stored in the table on flash.
  EXPECT_EQ(BML_Write(0, qtest::FsVsn(30), 4, data.data(), nullptr, 0), BML_SUCCESS);
}

// SetUp holds the first open and this test adds a second. The first close therefore leaves the
// volume usable, the second really closes it, and a third is refused instead of taking the count
// below zero.
TEST_F(Bml, OpenTwiceNeedsTwoCloses) {
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  std::vector<UINT8> d(512, 1);
  EXPECT_EQ(BML_Write(0, qtest::FsVsn(40), 1, d.data(), nullptr, 0), BML_SUCCESS);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  EXPECT_EQ(BML_Write(0, qtest::FsVsn(40), 1, d.data(), nullptr, 0), BML_VOLUME_NOT_OPENED);
  EXPECT_EQ(BML_Close(0), BML_VOLUME_NOT_OPENED);
}

TEST_F(Bml, RepeatedOpenAndCloseDoesNotDrainThePool) {
  // One hundred rounds against 26 reservoir blocks: if a round used up even one block, the pool
  // would run out long before the end.
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(BML_Close(0), BML_SUCCESS) << i;
    ASSERT_EQ(BML_Open(0), BML_SUCCESS) << i;
  }
  EXPECT_TRUE(qtest::Reports().empty());
}

TEST_F(Bml, BadArgumentsAreRefusedAtOnce) {
  std::vector<UINT8> d(4096);
  UINT64 ops = chip_->Operations();
  // Volume 2 does not exist, so it is an invalid parameter, while volume 1 on the next line is a
  // valid number that has not been opened.
  EXPECT_EQ(BML_Read(2, 0, 1, d.data(), nullptr, 0), BML_INVALID_PARAM);
  EXPECT_EQ(BML_Read(1, 0, 1, d.data(), nullptr, 0), BML_VOLUME_NOT_OPENED);
  // BML_Read stays within one page. Starting at sector 2 with 3 sectors would run past the 4 of
  // the page, and the next line asks for 5 outright.
  EXPECT_EQ(BML_Read(0, qtest::FsVsn(50) + 2, 3, d.data(), nullptr, 0), BML_INVALID_PARAM);
  EXPECT_EQ(BML_Read(0, qtest::FsVsn(50), 5, d.data(), nullptr, 0), BML_INVALID_PARAM);
  EXPECT_EQ(BML_Read(0, 998u * 256, 1, d.data(), nullptr, 0), BML_INVALID_PARAM);
  EXPECT_EQ(BML_EraseBlk(0, 998, 0), BML_INVALID_PARAM);
  // A multi-sector request may cross blocks but not the end of the volume: in the last block, 250
  // + 8 is 258, two sectors past its 256.
  EXPECT_EQ(BML_MRead(0, 997u * 256 + 250, 8, d.data(), nullptr, 0), BML_INVALID_PARAM);
  EXPECT_EQ(chip_->Operations(), ops);
}

TEST_F(Bml, MultiSectorReadIsSplitAtBlockBoundaries) {
  std::vector<UINT8> data = qtest::Pattern(300 * 512, 6), back(300 * 512);
  // Starts 10 sectors before the end of block 60, so 300 sectors split into 10, a whole block of
  // 256, and the 34 left over in block 62.
  UINT32 vsn = qtest::FsVsn(60) + 256 - 10;
  ASSERT_EQ(BML_MWrite(0, vsn, 300, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  gPieces.clear();
  // Hooked after the write and right after clearing the list, so the list holds the pieces of this
  // one read.
  gstVolCxt[0].lld.MRead = SpyMRead;
  ASSERT_EQ(BML_MRead(0, vsn, 300, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  gstVolCxt[0].lld.MRead = PNL_MRead;
  ASSERT_EQ(gPieces.size(), 3u);
  EXPECT_EQ(gPieces[0].second, 10u);
  EXPECT_EQ(gPieces[1].second, 256u);
  EXPECT_EQ(gPieces[2].second, 34u);
  EXPECT_EQ(gPieces[0].first, qtest::PbnOf(60) * 256 + 246);
  EXPECT_EQ(gPieces[1].first, qtest::PbnOf(61) * 256);
  EXPECT_EQ(back, data);
}

TEST_F(Bml, ScatterGatherListOfTheCallerIsLeftAsGiven) {
  std::vector<UINT8> a = qtest::Pattern(300 * 512, 7), b = qtest::Pattern(12 * 512, 8);
  UINT32 vsn = qtest::FsVsn(70);
  ASSERT_EQ(BML_MWrite(0, vsn, 300, a.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  std::vector<UINT8> back(312 * 512);
  SGL sgl{};
  sgl.nElements = 1;
  // One entry covers all 300 sectors, yet the request crosses from block 70 into block 71 after
  // 256. The layer has to split the entry for the driver without changing the caller's list.
  sgl.stSGLEntry[0] = SGLEntry{back.data(), 300, SGL_ENTRY_USER_DATA};
  SGL copy = sgl;
  ASSERT_EQ(BML_SGLRead(0, vsn, 300, &sgl, nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(0, std::memcmp(&sgl, &copy, sizeof(SGL)));
  EXPECT_EQ(0, std::memcmp(back.data(), a.data(), a.size()));
}

TEST_F(Bml, EraseAndMultiEraseOnThisBoard) {
  std::vector<UINT8> d(2048, 0);
  ASSERT_EQ(BML_Write(0, qtest::FsVsn(80), 4, d.data(), nullptr, 0), BML_SUCCESS);
  ASSERT_EQ(BML_EraseBlk(0, 80, 0), BML_SUCCESS);
  EXPECT_TRUE(chip_->BlockErased(qtest::PbnOf(80)));
  UINT32 list[2] = {81, 82};
  MEBArg me{list, 2};
  // This board has no multi-block erase to offer, and the call reports that as a critical error;
  // it does not fall back to erasing the listed blocks one by one.
  EXPECT_EQ(BML_MEraseBlk(0, &me, 0), BML_CRITICAL_ERROR);
}

TEST_F(Bml, FormatOfAnOpenVolumeIsRefused) {
  QUORINPartI t = qtest::SmallTable(998);
  EXPECT_EQ(BML_Format(0, &t, BML_INIT_FORMAT), BML_ALREADY_OPENED);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  // With the volume closed the open check no longer applies, so the unknown format option 7 is
  // what gets refused.
  EXPECT_EQ(BML_Format(0, &t, 7), BML_INVALID_PARAM);
}

TEST_F(Bml, CopyAssemblesSectorsWithRandomInBytes) {
  std::vector<UINT8> a = qtest::Pattern(2048, 9), b = qtest::Pattern(2048, 10);
  ASSERT_EQ(BML_Write(0, qtest::FsVsn(90), 4, a.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  ASSERT_EQ(BML_Write(0, qtest::FsVsn(91), 4, b.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  UINT8 lsn[3] = {0x01, 0x02, 0x03};
  CopyArg c{};
  // The source sector is copied with 3 bytes replaced from spare offset 2 on, so lsn lands in
  // spare bytes 2 to 4. The two entries after it have a size of 0 and are copied without
  // replacement.
  c.aSrcArg[0] = SrcArg{qtest::FsVsn(90) + 2, 2, 3, lsn};
  c.aSrcArg[1] = SrcArg{qtest::FsVsn(90) + 3, 0, 0, nullptr};
  c.aSrcArg[2] = SrcArg{qtest::FsVsn(91), 0, 0, nullptr};
  c.nDstVsn = qtest::FsVsn(92);
  c.nCopyCnt = 3;
  ASSERT_EQ(BML_Copy(0, &c, 0), BML_SUCCESS);
  std::vector<UINT8> back(3 * 512), sp(48);
  ASSERT_EQ(BML_Read(0, qtest::FsVsn(92), 3, back.data(), sp.data(), BML_FLAG_ECC_ON), BML_SUCCESS);
  // The destination is filled in argument order: sectors 2 and 3 of block 90, which start at byte
  // 1024 of the source, then sector 0 of block 91.
  EXPECT_EQ(0, std::memcmp(back.data(), a.data() + 1024, 1024));
  EXPECT_EQ(0, std::memcmp(back.data() + 1024, b.data(), 512));
  EXPECT_EQ(sp[2], 0x01);
  EXPECT_EQ(sp[4], 0x03);
}

TEST(BmlPartition, ValidityTable) {
  // The edits below each start from a fresh copy of this valid table, so a refusal can be traced
  // to the one rule the edit breaks.
  QUORINPartI base = qtest::SmallTable(998);
  struct Case {
    const char* what;
    void (*edit)(QUORINPartI&);
    bool valid;
  } cases[] = {
      {"small table", [](QUORINPartI&) {}, true},
      {"two entries with id 8", [](QUORINPartI& p) { p.stPEntry[1].nID = 8; }, false},
      {"frozen above unfrozen",
       [](QUORINPartI& p) {
         // The frozen entry moves to blocks 500 and 501, and the last entry is cut to 400 blocks
         // so that it ends at 403. Nothing overlaps, which leaves the order of frozen and unfrozen
         // blocks as the broken rule.
         p.stPEntry[0] = {0, 0x22, 500, 2};
         p.stPEntry[2].nNumOfBlks = 400;
       },
       false},
      {"entry inside another",
       [](QUORINPartI& p) {
         // Two blocks at 100 fall inside the large last entry, which starts at block 4.
         p.stPEntry[1] = {3, 0x02, 100, 2};
       },
       false},
      {"zero blocks", [](QUORINPartI& p) { p.stPEntry[1].nNumOfBlks = 0; }, false},
      {"past usable blocks", [](QUORINPartI& p) { p.stPEntry[2].nNumOfBlks = 995; }, false},
      {"bad attribute", [](QUORINPartI& p) { p.stPEntry[1].nAttr = 0x03; }, false},
      {"no entries", [](QUORINPartI& p) { p.nNumOfPartEntry = 0; }, false},
      {"32 entries", [](QUORINPartI& p) { p.nNumOfPartEntry = 32; }, false},
  };
  for (const auto& c : cases) {
    QUORINPartI p = base;
    c.edit(p);
    EXPECT_EQ(_BmlCheckPartI(&p, 998) != FALSE, c.valid) << c.what;
  }
  QUORINPartI board = qtest::BoardTable();
  EXPECT_TRUE(_BmlCheckPartI(&board, 2002));
  // The unlocked area starts at the first block after the frozen entries: 256 for this table, 2
  // for the small one used by the fixture.
  EXPECT_EQ(_BmlFirstULVbn(&board), 256u);
}

TEST(BmlPartition, TableEncodingIsByteExact) {
  QUORINPartI p = qtest::BoardTable();
  UINT8 raw[512];
  _BmlEncodePartI(&p, raw);
  const UINT8 head[16] = {'Q',  'R',  'N',  'P',  'A', 'R', 'T', 'I',
                          0x00, 0x10, 0x01, 0x00, 6,   0,   0,   0};
  EXPECT_EQ(0, std::memcmp(raw, head, 16));
  // The third entry as four little-endian words: id 0x10000000, attribute 1, first block 0x100
  // (256) and 0x228 (552) blocks.
  const UINT8 e3[16] = {0x00, 0x00, 0x00, 0x10, 0x01, 0, 0, 0, 0x00, 0x01, 0, 0, 0x28, 0x02, 0, 0};
  // Entries are 16 bytes each and follow a 16-byte header, so the third one is at offset 48.
  EXPECT_EQ(0, std::memcmp(raw + 16 + 2 * 16, e3, 16));
  QUORINPartI q;
  _BmlDecodePartI(raw, &q);
  // q starts uninitialised and the whole structure is compared, so decoding has to set all of it,
  // including the entries the table does not use.
  EXPECT_EQ(0, std::memcmp(&p, &q, sizeof(p)));
}

// Does without the fixture because it needs a chip that was never formatted; the chip has to be
// registered as the board's before BML_Init.
TEST(BmlPartition, InvalidTableStopsFormatBeforeAnyErase) {
  NandChip chip(qtest::Geometry(0xF1));
  hostnand::NandSetBoardChip(&chip);
  qtest::InstallReportCapture();
  BML_Init();
  QUORINPartI t = qtest::SmallTable(998);
  t.stPEntry[1].nID = 8;
  UINT64 before = chip.TotalErases();
  EXPECT_EQ(BML_Format(0, &t, BML_INIT_FORMAT), BML_INVALID_PARAM);
  EXPECT_EQ(chip.TotalErases(), before);
  // The refused format must not leave a partial volume behind, so the open still finds the chip
  // unformatted.
  EXPECT_EQ(BML_Open(0), BML_UNFORMATTED);
}

TEST_F(Bml, ControlCodesOfThisBoard) {
  // Three little-endian words: device 0, first block 10, and a count of 4 blocks.
  UINT8 in[12] = {0, 0, 0, 0, 10, 0, 0, 0, 4, 0, 0, 0};
  UINT32 ret = 0;
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_SET_BLOCK_LOCK, in, 12, nullptr, 0, &ret), BML_CANT_LOCK_BLOCK);
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_SET_BLOCK_UNLOCK, in, 12, nullptr, 0, &ret), BML_SUCCESS);
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_LOCK_FOREVER, in, 12, nullptr, 0, &ret), BML_SUCCESS);
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_GET_FULL_PI_EX, nullptr, 0, nullptr, 0, &ret),
            BML_UNSUPPORTED_IOCTL);
  // The same code with 4 bytes of input lacks the block range and is refused as a bad parameter,
  // unlike the full-length call above, which fails for lack of lock support.
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_SET_BLOCK_LOCK, in, 4, nullptr, 0, &ret), BML_INVALID_PARAM);
  UINT8 pi[512];
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_GET_FULL_PI, nullptr, 0, pi, 512, &ret), BML_SUCCESS);
  EXPECT_EQ(0, std::memcmp(pi, "QRNPARTI", 8));
  UINT8 dev[4] = {0, 0, 0, 0}, out[1024];
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_GET_BMI, dev, 4, out, 1024, &ret), BML_SUCCESS);
  // No block has been replaced on the fresh volume, so there are no map entries to return.
  EXPECT_EQ(ret, 0u);
  EXPECT_EQ(out[0], 0xFF);
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_INVALID_BLOCK_CNT, dev, 4, out, 4, &ret), BML_SUCCESS);
  EXPECT_EQ(out[0], 0u);
  UINT8 blk[8] = {0, 0, 0, 0, 50, 0, 0, 0}, st[2];
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_GET_BLOCK_STAT, blk, 8, st, 2, &ret), BML_SUCCESS);
  EXPECT_EQ(st[0], LLD_IOC_SECURE_US);
  QUORINPartEntry e;
  ASSERT_EQ(BML_LoadPIEntry(0, 8, &e), BML_SUCCESS);
  EXPECT_EQ(e.n1stVbn, 4u);
  EXPECT_EQ(BML_LoadPIEntry(0, 77, &e), BML_NO_PIENTRY);
  // The whole-area unlock lifts the read-only rule (preprogramming).
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_UNLOCK_WHOLEAREA, nullptr, 0, nullptr, 0, &ret), BML_SUCCESS);
  std::vector<UINT8> d(512, 0);
  // Block 2 belongs to the read-only partition; the same write is refused with
  // BML_WR_PROTECT_ERROR when the area has not been unlocked.
  EXPECT_EQ(BML_Write(0, 2 * 256, 1, d.data(), nullptr, 0), BML_SUCCESS);
}

namespace {
// A driver that finished the last write asynchronously and reports, at the
// next flush, that it failed: the data of that operation comes from the
// block it was written to, as the driver would hand it back.
NandChip* gPrevOpChip;
UINT32 gPrevOpPage;
// Makes the failure a single event. A flush made while the repair runs must find nothing pending,
// or it would report the same failure again.
BOOL gPrevOpPending;
INT32 FailedPrevWriteFlush(UINT32) {
  if (!gPrevOpPending) return LLD_SUCCESS;
  gPrevOpPending = FALSE;
  // The extra flag tells the layer that the error belongs to the operation before the flush, not
  // to the flush itself.
  return (INT32)((UINT32)LLD_WRITE_ERROR | LLD_PREV_OP_RESULT);
}
// The modelled write did reach the chip, so its page still holds the right bytes and can stand for
// the data a driver would have kept. Either buffer may be null and is then skipped.
INT32 PrevOpData(UINT32, UINT8* pMBuf, UINT8* pSBuf) {
  if (pMBuf) gPrevOpChip->Peek(gPrevOpPage, 0, pMBuf, 2048);
  if (pSBuf) gPrevOpChip->Peek(gPrevOpPage, 2048, pSBuf, 64);
  return LLD_SUCCESS;
}
}  // namespace

// Every control code first flushes the devices; a previous write that the
// driver reports failed is repaired: its block is replaced and the page
// programmed again on the replacement.
TEST_F(Bml, ControlCodeRepairsAFailedPreviousWrite) {
  UINT32 vbn = 300, vsn = qtest::FsVsn(vbn) + 8;  // page 2 of the block
  std::vector<UINT8> before = qtest::Pattern(2048, 7), data = qtest::Pattern(2048, 8);
  ASSERT_EQ(BML_Write(0, vsn - 8, 4, before.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  ASSERT_EQ(BML_Write(0, vsn, 4, data.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  // Taken before the repair, because PbnOf follows the current map and gives the replacement
  // afterwards.
  UINT32 oldPbn = qtest::PbnOf(vbn);
  gPrevOpChip = chip_.get();
  gPrevOpPage = PageOf(vsn);
  gPrevOpPending = TRUE;
  // The hooks go in after both writes, so the flush made by the control code below is what reports
  // the failure.
  gstVolCxt[0].lld.FlushOp = FailedPrevWriteFlush;
  gstVolCxt[0].lld.GetPrevOpData = PrevOpData;
  UINT8 pi[512];
  UINT32 ret = 0;
  // This code merely reads the partition table, and it must return success: the repair happens on
  // the way and is not visible to the caller.
  ASSERT_EQ(BML_IOCtl(0, BML_IOCTL_GET_FULL_PI, nullptr, 0, pi, 512, &ret), BML_SUCCESS);
  EXPECT_FALSE(gPrevOpPending);
  UINT32 newPbn = qtest::PbnOf(vbn);
  ASSERT_NE(newPbn, oldPbn);
  UINT8 mark = 0;
  // The bad mark is the first spare byte of the block's first page, not of the page whose program
  // failed.
  chip_->Peek(oldPbn * 64, 2048, &mark, 1);
  EXPECT_EQ(mark, 0x22);  // marked as a failed program
  std::vector<UINT8> back(2048);
  ASSERT_EQ(BML_Read(0, vsn, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, data);
  ASSERT_EQ(BML_Read(0, vsn - 8, 4, back.data(), nullptr, BML_FLAG_ECC_ON), BML_SUCCESS);
  EXPECT_EQ(back, before);  // the pages before it were carried over
}

TEST_F(Bml, PartitionExtensionSurvivesReopen) {
  UINT8 data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  QUORINPIExt ext{0x55, 10, data};
  ASSERT_EQ(BML_StorePIExt(0, &ext), BML_SUCCESS);
  ASSERT_EQ(BML_Close(0), BML_SUCCESS);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  UINT8 back[504] = {};
  // Id and size start at 0 and are filled in by the load, so the checks on them cannot pass on
  // leftover input values.
  QUORINPIExt got{0, 0, back};
  ASSERT_EQ(BML_LoadPIExt(0, 0x55, &got), BML_SUCCESS);
  EXPECT_EQ(got.nSizeOfData, 10u);
  EXPECT_EQ(0, std::memcmp(back, data, 10));
  EXPECT_EQ(BML_LoadPIExt(0, 0x56, &got), BML_NO_PIENTRY);
}

namespace {
std::vector<std::pair<UINT32, UINT32>> gRuns;
// Unlike SpyMRead it does not forward to the driver. It records the run and returns success so
// that the walk goes on to the next one.
INT32 SpySetRWArea(UINT32, UINT32 first, UINT32 count) {
  gRuns.push_back({first, count});
  return LLD_SUCCESS;
}
}  // namespace

TEST_F(Bml, UnlockRangeWalkSkipsBadBlocksAndAddsTheirReplacements) {
  for (UINT32 vbn : {10u, 15u, 20u}) {
    // The failed erase makes the layer replace the block, yet BML_EraseBlk returns success, as the
    // block number now leads to a good block.
    chip_->FailNextErase(qtest::PbnOf(vbn));
    ASSERT_EQ(BML_EraseBlk(0, vbn, 0), BML_SUCCESS);
  }
  gRuns.clear();
  gstVolCxt[0].lld.SetRWArea = SpySetRWArea;
  UINT8 in[12] = {0, 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0};  // blocks 10 to 20
  EXPECT_EQ(BML_IOCtl(0, BML_IOCTL_SET_BLOCK_UNLOCK, in, 12, nullptr, 0, nullptr), BML_SUCCESS);
  gstVolCxt[0].lld.SetRWArea = PNL_SetRWArea;
  // Blocks 10, 15 and 20 drop out of the range, which leaves 11 to 14 and 16 to 19 as two runs of
  // 4. The replacements lie in the reservoir outside the range, so they follow as separate
  // one-block runs in the order of the blocks they replace.
  std::vector<std::pair<UINT32, UINT32>> want = {
      {11, 4}, {16, 4}, {qtest::PbnOf(10), 1}, {qtest::PbnOf(15), 1}, {qtest::PbnOf(20), 1}};
  EXPECT_EQ(gRuns, want);
}
