// The board's low-level NAND driver over the chip model: geometry, partial
// page transfers through the AXI glue, range checks, spare-only writes, the
// factory bad-block check and the control codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Pnl.h"
#include "QuorinTestUtil.h"
#include "nand/NandMmio.h"

using hostnand::NandChip;

// Each test starts with a fresh chip model bound to the board and the driver initialized and
// opened on it. Tests that need another part either call Bind again or put their own chip on the
// board and reopen.
class Pnl : public ::testing::Test {
 protected:
  // The chip has to be on the board before PNL_Open, which identifies the part by its device code.
  // Reports are cleared here so that tests can check an exact count of those they cause
  // themselves.
  void Bind(uint8_t code) {
    chip_ = std::make_unique<NandChip>(qtest::Geometry(code));
    hostnand::NandSetBoardChip(chip_.get());
    NandMmioReset();
    qtest::InstallReportCapture();
    qtest::ClearReports();
    ASSERT_EQ(PNL_Init(PAM_GetPAParm()), LLD_SUCCESS);
    ASSERT_EQ(PNL_Open(0), LLD_SUCCESS);
  }
  // This part has 2048-byte pages with 64 spare bytes, so a page holds four sectors of 512 + 16
  // bytes. The tests therefore write sector numbers as page * 4 + sector in page.
  void SetUp() override { Bind(0xDA); }
  // The board is given only a raw pointer, so the chip has to stay owned here for as long as the
  // driver is used on it.
  std::unique_ptr<NandChip> chip_;
};

TEST_F(Pnl, DeviceCodeDAOpensWithItsGeometry) {
  LLDSpec s{};
  ASSERT_EQ(PNL_GetDevInfo(0, &s), LLD_SUCCESS);
  EXPECT_EQ(s.nMCode, 0xEC);
  EXPECT_EQ(s.nDCode, 0xDA);
  // 2048 blocks of 64 pages with four 512-byte sectors each make 256 MiB of main data.
  EXPECT_EQ(s.nNumOfBlks, 2048);
  EXPECT_EQ(s.nBlksInRsv, 40);
  EXPECT_EQ(s.nPgsPerBlk, 64);
  EXPECT_EQ(s.nSctsPerPg, 4);
  EXPECT_EQ(s.nNumOfPlane, 2);
  EXPECT_EQ(s.nBWidth, LLD_BW_X08);
  EXPECT_EQ(s.nBadPos, 0);
  EXPECT_EQ(s.nLsnPos, 2);
  EXPECT_EQ(s.nEccPos, 8);
  EXPECT_EQ(s.nTeTime, 2000000u);
  const UINT8 uid[16] = {0xEC, 0x00, 0xC5, 0x5F, 0x3D, 0x12, 0x34, 0x37,
                         0x34, 0x33, 0x30, 0x30, 0x03, 0x03, 0x06, 0x02};
  EXPECT_EQ(0, std::memcmp(s.aUID, uid, 16));
}

TEST_F(Pnl, UnknownDeviceCodeCannotBeOpened) {
  hostnand::NandGeometry g = qtest::Geometry(0xDA);
  // Everything but the device code stays that of a known part, so the refusal can only come from
  // the code.
  g.deviceCode = 0x77;
  NandChip other(g);
  hostnand::NandSetBoardChip(&other);
  EXPECT_EQ(PNL_Open(0), LLD_DEV_NOT_OPENED);
}

// The part is matched by its device code alone; the geometry, maker code
// included, is the matched row's.
TEST_F(Pnl, OtherMakerWithAKnownDeviceCodeReportsTheRowsMaker) {
  hostnand::NandGeometry g = qtest::Geometry(0xDA);
  g.makerCode = 0x98;
  NandChip other(g);
  hostnand::NandSetBoardChip(&other);
  ASSERT_EQ(PNL_Open(0), LLD_SUCCESS);
  LLDSpec s{};
  ASSERT_EQ(PNL_GetDevInfo(0, &s), LLD_SUCCESS);
  EXPECT_EQ(s.nMCode, 0xEC);
  EXPECT_EQ(s.nDCode, 0xDA);
  EXPECT_EQ(s.nNumOfBlks, 2048);
}

TEST_F(Pnl, ReadOfSectorsTwoAndThreeTransfersOnlyThose) {
  // A row is the whole physical page, 2048 main bytes followed by 64 spare bytes. Sector 2
  // therefore starts at 1024 in the main area and at 2048 + 32 in the spare.
  std::vector<UINT8> row = qtest::Pattern(2112, 1);
  chip_->Poke(10, 0, row.data(), 2112);
  NandMmioClearTrace();
  alignas(4) UINT8 main[1024], spare[32];
  ASSERT_EQ(PNL_Read(0, 10 * 4 + 2, 2, main, spare, 0), LLD_SUCCESS);
  EXPECT_EQ(0, std::memcmp(main, row.data() + 1024, 1024));
  EXPECT_EQ(0, std::memcmp(spare, row.data() + 2048 + 32, 32));
  // Adding up the streamed lengths shows that the transfer itself is partial. Comparing buffers
  // alone would also pass if the driver read all 2112 bytes and copied out a part.
  UINT32 streamed = 0;
  for (const auto& a : NandMmioTrace())
    if (a.kind == NandMmioKind::StreamIn) streamed += a.length;
  EXPECT_EQ(streamed, 1024u + 32u);
  // The read address names the page and the column of sector 2.
  ASSERT_GE(NandMmioTrace().size(), 2u);
  EXPECT_EQ(NandMmioTrace()[1].addr, NAND_AXI_READ_ADDR);
  // The column is halved and sits in the low half of the word, the page number starts at bit 16:
  // column 1024 of page 10 gives 0xA0200.
  EXPECT_EQ(NandMmioTrace()[1].value, (1024u / 2) | (10u << 16));
}

// Sector 2 plus three sectors is 5, one past the end of the page. The unchanged operation count
// shows that both calls are refused before the chip is touched.
TEST_F(Pnl, RequestCrossingThePageIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "nSectorIndexInPage + nNumOfScts <= 4");
  alignas(4) UINT8 main[1536];
  UINT64 ops = chip_->Operations();
  EXPECT_EQ(PNL_Read(0, 10 * 4 + 2, 3, main, nullptr, 0), LLD_ILLEGAL_ACCESS);
  EXPECT_EQ(PNL_Write(0, 10 * 4 + 2, 3, main, nullptr, 0), LLD_ILLEGAL_ACCESS);
  EXPECT_EQ(chip_->Operations(), ops);
  ASSERT_EQ(qtest::Reports().size(), 2u);
  EXPECT_EQ(qtest::Reports()[0].kind, "ASSERTION_REQUIRE");
  EXPECT_EQ(qtest::Reports()[0].expr, "nSectorIndexInPage + nNumOfScts <= 4");
}

TEST_F(Pnl, OtherDeviceIsAnAssertReport) {
  capture::ExpectReports(ASSERTION_ASSERT, "nDev == 0");
  alignas(4) UINT8 main[512];
  EXPECT_EQ(PNL_Read(1, 0, 1, main, nullptr, 0), LLD_ILLEGAL_ACCESS);
  ASSERT_EQ(qtest::Reports().size(), 1u);
  EXPECT_EQ(qtest::Reports()[0].kind, "ASSERTION_ASSERT");
  EXPECT_EQ(qtest::Reports()[0].expr, "nDev == 0");
}

TEST_F(Pnl, SpareOnlyWriteOfSectorOneProgramsOnlyItsBytes) {
  alignas(4) UINT8 spare[16];
  // Zeros are used because an erased byte reads 0xFF, so each programmed byte stands out in the
  // image. Sector 1 owns spare bytes 16 to 31.
  std::memset(spare, 0x00, 16);
  ASSERT_EQ(PNL_Write(0, 20 * 4 + 1, 1, nullptr, spare, 0), LLD_SUCCESS);
  UINT8 img[64];
  chip_->Peek(20, 2048, img, 64);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(img[i], (i >= 16 && i < 32) ? 0x00 : 0xFF) << i;
  std::vector<UINT8> m(2048);
  chip_->Peek(20, 0, m.data(), 2048);
  for (UINT8 b : m) ASSERT_EQ(b, 0xFF);
}

TEST_F(Pnl, UnalignedBuffersGoThroughTheBouncePage) {
  std::vector<UINT8> row = qtest::Pattern(2112, 2);
  chip_->Poke(30, 0, row.data(), 2112);
  // The one extra byte lets the transfer start at data() + 1, an odd address that cannot be word
  // aligned, while the full length still fits.
  std::vector<UINT8> buf(2 * 512 + 1), sp(2 * 16 + 1);
  ASSERT_EQ(PNL_Read(0, 30 * 4 + 1, 2, buf.data() + 1, sp.data() + 1, 0), LLD_SUCCESS);
  EXPECT_EQ(0, std::memcmp(buf.data() + 1, row.data() + 512, 1024));
  EXPECT_EQ(0, std::memcmp(sp.data() + 1, row.data() + 2048 + 16, 32));
  std::vector<UINT8> w = qtest::Pattern(513, 9);
  ASSERT_EQ(PNL_Write(0, 31 * 4 + 3, 1, w.data() + 1, nullptr, 0), LLD_SUCCESS);
  UINT8 got[512];
  chip_->Peek(31, 1536, got, 512);
  EXPECT_EQ(0, std::memcmp(got, w.data() + 1, 512));
  UINT8 other[512];
  chip_->Peek(31, 0, other, 512);
  for (UINT8 b : other) ASSERT_EQ(b, 0xFF);  // the rest of the page stays erased
}

TEST_F(Pnl, MultiSectorWriteAndReadAcrossPages) {
  std::vector<UINT8> data = qtest::Pattern(10 * 512, 4);
  // The list counts in sectors. Starting at sector 2 of page 40, the ten sectors split into 2 on
  // page 40, 4 on page 41 and 4 on page 42, so a partial page and whole pages are both covered.
  SGL sgl{};
  sgl.nElements = 1;
  sgl.stSGLEntry[0] = SGLEntry{data.data(), 10, SGL_ENTRY_USER_DATA};
  UINT32 failed = 0;
  ASSERT_EQ(PNL_MWrite(0, 40 * 4 + 2, 10, &sgl, nullptr, 0, &failed), LLD_SUCCESS);
  std::vector<UINT8> back(10 * 512);
  SGL rs{};
  rs.nElements = 1;
  rs.stSGLEntry[0] = SGLEntry{back.data(), 10, SGL_ENTRY_USER_DATA};
  ASSERT_EQ(PNL_MRead(0, 40 * 4 + 2, 10, &rs, nullptr, 0), LLD_SUCCESS);
  EXPECT_EQ(back, data);
  // The second run starts one block further on, on pages still erased. It spans pages 104 to 106
  // and fails on page 105, so the reported sector is 420, although the request began at 418.
  chip_->FailNextProgram(40 + 64 + 1);
  EXPECT_EQ(PNL_MWrite(0, (40 + 64) * 4 + 2, 10, &sgl, nullptr, 0, &failed), LLD_WRITE_ERROR);
  EXPECT_EQ(failed, (40u + 64 + 1) * 4);  // first sector of the failed page
}

// A whole page of a multi-sector write, its sectors from the caller's
// buffer (aligned, so programmed from it, or not), from a partner's buffer
// followed by the caller's, or the caller's with a meta-data pair between:
// the page holds each sector where the list puts it.
TEST_F(Pnl, WholePagesHoldTheListsSectorsInOrder) {
  // The caller's buffer is one byte longer than its eight sectors for the sake of the case that
  // starts at u + 1. The cases keep pointers into both buffers, so neither may be resized while
  // they are in use.
  std::vector<UINT8> user = qtest::Pattern(8 * 512 + 1, 6), other = qtest::Pattern(2 * 512, 7);
  struct Case {
    const char* what;
    std::vector<SGLEntry> list;
    std::vector<const UINT8*> sectors;  // the page's four sectors, in order
  };
  UINT8* u = user.data();
  const Case cases[] = {
      {"caller's, aligned", {{u, 4, SGL_ENTRY_USER_DATA}}, {u, u + 512, u + 1024, u + 1536}},
      {"caller's, unaligned",
       {{u + 1, 4, SGL_ENTRY_USER_DATA}},
       {u + 1, u + 513, u + 1025, u + 1537}},
      {"partner first",
       {{other.data(), 1, SGL_ENTRY_BISCT_VALID_DATA}, {u, 3, SGL_ENTRY_USER_DATA}},
       {other.data(), u, u + 512, u + 1024}},
      {"meta-data between",
       {{u, 1, SGL_ENTRY_USER_DATA},
        {other.data(), 2, SGL_ENTRY_META_DATA},
        {u + 2048, 1, SGL_ENTRY_USER_DATA}},
       {u, other.data(), other.data() + 512, u + 512}},
  };
  // Each case gets a page of its own, 70 to 73, because a page once programmed cannot take new
  // contents without an erase.
  UINT32 page = 70;
  for (const Case& c : cases) {
    SGL sgl{};
    sgl.nElements = (UINT8)c.list.size();
    for (size_t i = 0; i < c.list.size(); ++i) sgl.stSGLEntry[i] = c.list[i];
    UINT32 failed = 0;
    ASSERT_EQ(PNL_MWrite(0, page * 4, 4, &sgl, nullptr, 0, &failed), LLD_SUCCESS) << c.what;
    std::vector<UINT8> got(2048);
    chip_->Peek(page, 0, got.data(), 2048);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(0, std::memcmp(got.data() + 512 * k, c.sectors[k], 512)) << c.what << " " << k;
    ++page;
  }
}

// A scatter-gather read takes the main data as one run from the first
// entry's buffer; the sectors of a meta-data entry are skipped, neither
// read nor copied. A write list with an unknown entry kind is refused.
TEST_F(Pnl, ScatterGatherSkipsMetaDataAndRefusesUnknownKinds) {
  std::vector<UINT8> rows = qtest::Pattern(2 * 2112, 5);
  chip_->Poke(50, 0, rows.data(), 2112);
  chip_->Poke(51, 0, rows.data() + 2112, 2112);
  // The two fill values differ from each other so that untouched bytes can be recognized in either
  // buffer after the read.
  std::vector<UINT8> buf(6 * 512, 0xAA), meta(2 * 512, 0xBB);
  SGL sgl{};
  sgl.nElements = 3;
  sgl.stSGLEntry[0] = SGLEntry{buf.data(), 2, SGL_ENTRY_USER_DATA};
  sgl.stSGLEntry[1] = SGLEntry{meta.data(), 2, SGL_ENTRY_META_DATA};
  sgl.stSGLEntry[2] = SGLEntry{buf.data() + 4 * 512, 2, SGL_ENTRY_USER_DATA};
  // The six sectors run from page 50 sector 2 to page 51 sector 3. The meta-data entry stands for
  // sectors 0 and 1 of page 51, so the last two user sectors come from offset 1024 of that page.
  ASSERT_EQ(PNL_MRead(0, 50 * 4 + 2, 6, &sgl, nullptr, 0), LLD_SUCCESS);
  EXPECT_EQ(0, std::memcmp(buf.data(), rows.data() + 1024, 1024));  // sectors 2-3 of page 50
  // The gap of two sectors in the user buffer, where the skipped sectors would have landed, has to
  // keep its fill.
  for (UINT32 i = 1024; i < 2048; ++i) ASSERT_EQ(buf[i], 0xAA) << i;
  EXPECT_EQ(0, std::memcmp(buf.data() + 2048, rows.data() + 2112 + 1024, 1024));
  for (UINT8 b : meta) ASSERT_EQ(b, 0xBB);
  sgl.stSGLEntry[1].nFlag = 4;
  // The list is refused as a whole: even its valid first entry must not reach the chip.
  UINT64 ops = chip_->Operations();
  UINT32 failed = 0;
  EXPECT_EQ(PNL_MWrite(0, 60 * 4, 6, &sgl, nullptr, 0, &failed), LLD_ILLEGAL_ACCESS);
  EXPECT_EQ(chip_->Operations(), ops);
}

TEST_F(Pnl, BadMarkReadingDependsOnBusWidth) {
  struct Case {
    uint8_t code;
    INT32 expect;
  } cases[] = {{0xB1, LLD_INIT_GOODBLOCK}, {0xF1, LLD_INIT_BADBLOCK}};
  for (const auto& c : cases) {
    // Binding again gives each code a blank chip, so the mark written for one part is not seen by
    // the other.
    Bind(c.code);
    UINT8 sp[2] = {0x00, 0xFF};
    // Page 5 * 64 is the first page of block 5 and column 2048 its first spare byte. The same two
    // bytes, 0x00 then 0xFF, count as a bad block on one part and as good on the other.
    chip_->Poke(5 * 64, 2048, sp, 2);
    EXPECT_EQ(PNL_ChkInitBadBlk(0, 5), c.expect) << std::hex << int(c.code);
    EXPECT_EQ(PNL_ChkInitBadBlk(0, 6), LLD_INIT_GOODBLOCK);
  }
}

// A page whose spare cannot be read says nothing about the mark, so an
// unreadable second page gives the read error even after a good first page.
TEST_F(Pnl, BadMarkCheckOfAnUnreadablePageGivesTheReadError) {
  // This call shows that the block is good while the chip answers, so the later errors come from
  // the lost power alone.
  EXPECT_EQ(PNL_ChkInitBadBlk(0, 7), LLD_INIT_GOODBLOCK);
  chip_->ArmPowerCut(1, hostnand::PowerCutAction::ChipOff);  // off after page 0's spare read
  EXPECT_EQ(PNL_ChkInitBadBlk(0, 7), LLD_READ_ERROR);
  EXPECT_EQ(PNL_ChkInitBadBlk(0, 7), LLD_READ_ERROR);  // neither page readable
}

TEST_F(Pnl, ControlCodes) {
  UINT8 out[4] = {0, 0, 0, 0};
  UINT32 ret = 99;
  EXPECT_EQ(PNL_IOCtl(0, LLD_IOC_SET_BLOCK_LOCK, nullptr, 0, nullptr, 0, &ret),
            LLD_IOC_NOT_SUPPORT);
  EXPECT_EQ(PNL_IOCtl(0, LLD_IOC_GET_SECURE_STAT, nullptr, 0, out, 4, &ret), LLD_SUCCESS);
  EXPECT_EQ(out[0], LLD_IOC_SECURE_US);
  EXPECT_EQ(ret, 2u);
  // The count still holds 2 from the call before, so reading 0 afterwards shows that the driver
  // writes it even when no data is returned.
  EXPECT_EQ(PNL_IOCtl(0, LLD_IOC_SET_SECURE_LT, nullptr, 0, nullptr, 0, &ret), LLD_SUCCESS);
  EXPECT_EQ(ret, 0u);
  EXPECT_EQ(PNL_IOCtl(0, LLD_IOC_RESET_NAND_DEV, nullptr, 0, nullptr, 0, &ret), LLD_SUCCESS);
  EXPECT_EQ(PNL_MErase(0, nullptr, 0), LLD_DEV_NO_LLD_FUNC);
  LLDPlatformInfo pi;
  ASSERT_EQ(PNL_GetPlatformInfo(&pi), LLD_SUCCESS);
  EXPECT_EQ(pi.nType, 1u);
  EXPECT_EQ(pi.nAddrOfCmdReg, 0u);
}

TEST(QuorinCodes, ResultAndControlCodeBuilders) {
  // The first argument becomes the top bit, the second starts at bit 16 and the third fills the
  // low half, as 1, 0x0005 and 0x8008 give 0x80058008. The cast makes the comparison unsigned,
  // since the top bit may be set.
  EXPECT_EQ((UINT32)QUORIN_RETURN_VALUE(1, 0x000A, 0), 0x800A0000u);
  EXPECT_EQ((UINT32)QUORIN_RETURN_VALUE(0, 0x0007, 0), 0x00070000u);
  EXPECT_EQ((UINT32)QUORIN_RETURN_VALUE(1, 0x0005, 0x8008), 0x80058008u);
  EXPECT_EQ(QUORIN_IOCTL_CODE(QUORIN_MODULE_BML, 0, QUORIN_METHOD_INDIRECT, QUORIN_WRITE_ACCESS),
            0x40006u);
  // The function number starts at bit 4, so function 4 contributes 0x40; method and access share
  // the four bits below it.
  EXPECT_EQ(QUORIN_IOCTL_CODE(QUORIN_MODULE_BML, 4, QUORIN_METHOD_BUFFERED, QUORIN_READ_ACCESS),
            0x40041u);
  EXPECT_EQ((UINT32)LLD_SPARE_WRITE_ERROR, 0x80800000u);
}

// The byte-addressed flash device hooks: geometry from the first flashData
// row of the system configuration, every operation a stub.
TEST(PnlFlashHooks, InitTakesTheFirstFlashDataRowAndTheRestAreStubs) {
  capture::Reset();
  // Both the case mask and the level are opened up so that the driver's debug lines get through;
  // the checks below read the geometry from that text.
  gSysDebugConfig.diagnoseInfo[MID_FLASHMEM].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  ASSERT_TRUE(OemFlashInit());
  EXPECT_EQ(_OemFlashEraseState(), DEVFLASH_READ);
  ASSERT_TRUE(OemFlashOpen());
  std::vector<std::string> lines;
  for (const auto& l : capture::DebugLinesOf(MID_FLASHMEM)) lines.push_back(l.message);
  ASSERT_EQ(lines.size(), 2u);
  // The figures agree with each other: the end minus the base is 0x100000, the size, which is
  // eight sectors of 0x20000.
  EXPECT_EQ(lines[0],
            "\nfs_dev: flashBaseAddr = [0x6400000], flashEndAddr =  [0x6500000], "
            "flashMemSectorSize = [0x20000], flashMemSize = [0x100000]\n");
  // Only the start of the line is compared, so the text after it may change without breaking the
  // test.
  EXPECT_EQ(lines[1].rfind("fs_dev: attempt to open on apl.", 0), 0u);
  UINT8 b[4] = {0};
  EXPECT_TRUE(OemFlashRead(0, b, 4));
  EXPECT_TRUE(_OemFlashWriteWord(0, 0x1234));
  EXPECT_TRUE(OemFlashWrite(0, b, 4));
  EXPECT_TRUE(OemFlashErase(0));
  EXPECT_TRUE(OemFlashEraseStatus());
  EXPECT_FALSE(OemFlashSuspendErase());
  EXPECT_FALSE(OemFlashResumeErase());
}
