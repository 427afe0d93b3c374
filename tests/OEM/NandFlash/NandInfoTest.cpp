// NAND header information and download flags: the header found in either
// copy, copies with a damaged prologue or a wrong header code, the printout
// of fields that fill their whole size, and the download-flag word with its
// byte layout in the flash sector.
#include <cstring>

#include "Capture.h"
#include "NandFlashEnv.h"

using nftest::FlashLineSeen;
using nftest::RawNand;

namespace {

HeaderInformation SampleHeader() {
  HeaderInformation h;
  std::memset(&h, 0, sizeof(h));
  const UINT8 code[4] = {0x7F, 0xAA, 0xAF, 0x7E};
  std::memcpy(h.HeaderCode, code, 4);
  std::memcpy(h.ModelName, "HANDSET-MODEL-TWENTY", 20);  // fills the field: no terminator
  std::memcpy(h.Country, "Nowhere", 7);
  std::memcpy(h.CountryCode, "NWH", 3);
  std::memcpy(h.Date, "2026121612", 10);
  std::memcpy(h.SWVer, "SW-1.0", 6);
  for (int i = 0; i < 10; ++i) h.CheckSum[i] = UINT8(0xA0 + i);
  return h;
}

class NandInfo : public RawNand {
 protected:
  // Writes a copy of the header block at `firstPage`: zero prologue pages
  // (first sector and first eight spare bytes) and the record in page 5.
  void PlaceCopy(UINT32 firstPage, const HeaderInformation& h, bool goodPrologue = true) {
    const std::vector<UINT8> zeros(512, 0);
    for (UINT32 p = 0; p < 4; ++p) {
      chip_->Poke(firstPage + p, 0, zeros.data(), 512);
      chip_->Poke(firstPage + p, 2048, zeros.data(), 8);
    }
    if (!goodPrologue) {
      const UINT8 one = 1;
      chip_->Poke(firstPage + 2, 2048 + 3, &one, 1);  // a spare byte that must be zero
    }
    chip_->Poke(firstPage + 5, 0, reinterpret_cast<const UINT8*>(&h), sizeof(h));
  }
};

}  // namespace

TEST_F(NandInfo, HeaderIsFoundInTheFirstCopy) {
  HeaderInformation want = SampleHeader(), got;
  PlaceCopy(NAND_INFO_1ST_PAGE, want);
  ASSERT_TRUE(OemNandInfoRead(&got));
  EXPECT_EQ(0, std::memcmp(&got, &want, sizeof(want)));
}

TEST_F(NandInfo, CopyChoiceFollowsPrologueAndHeaderCode) {
  HeaderInformation second = SampleHeader(), wrong = SampleHeader(), got;
  std::memcpy(second.SWVer, "SECOND", 6);
  wrong.HeaderCode[3] = 0x00;
  struct Case {
    const char* name;
    bool firstPresent, firstPrologue, firstCode;
    bool secondPresent, secondPrologue, secondCode;
    BOOL found;
    const char* swVer;
  } cases[] = {
      {"damaged first prologue", true, false, true, true, true, true, TRUE, "SECOND"},
      {"wrong first code", true, true, false, true, true, true, TRUE, "SECOND"},
      {"second damaged too", true, false, true, true, false, true, FALSE, nullptr},
      {"both codes wrong", true, true, false, true, true, false, FALSE, nullptr},
      {"nothing written", false, false, false, false, false, false, FALSE, nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(chip_->Erase(2046));  // both copies start erased
    ASSERT_TRUE(chip_->Erase(2047));
    if (c.firstPresent)
      PlaceCopy(NAND_INFO_1ST_PAGE, c.firstCode ? SampleHeader() : wrong, c.firstPrologue);
    if (c.secondPresent)
      PlaceCopy(NAND_INFO_2ND_PAGE, c.secondCode ? second : wrong, c.secondPrologue);
    EXPECT_EQ(__OemGetNandInfo(&got), c.found) << c.name;
    if (c.swVer != nullptr) {
      EXPECT_EQ(0, std::memcmp(got.SWVer, c.swVer, 6)) << c.name;
    }
  }
  EXPECT_TRUE(FlashLineSeen(
      "Header Code of 2nd NAND Info. block is wrong. PageNum(130949) 0x7F 0xAA 0xAF 0x00"));
}

TEST_F(NandInfo, PrintoutShowsEveryFieldWithinItsSize) {
  PlaceCopy(NAND_INFO_1ST_PAGE, SampleHeader());
  ASSERT_TRUE(OemPrtNandInfo());
  EXPECT_TRUE(FlashLineSeen("NAND header Information========================================= \n"));
  EXPECT_TRUE(FlashLineSeen("Header Code : 0x7F 0xAA 0xAF 0x7E \n"));
  EXPECT_TRUE(FlashLineSeen("Model Name : HANDSET-MODEL-TWENTY \n"));
  EXPECT_TRUE(FlashLineSeen("Country : Nowhere \n"));
  EXPECT_TRUE(FlashLineSeen("Date : 2026121612 \n"));
  EXPECT_TRUE(FlashLineSeen("Check Sum : 0xA0 0xA1 0xA2 0xA3 0xA4 0xA5 0xA6 0xA7 0xA8 0xA9 \n"));
  EXPECT_TRUE(FlashLineSeen("SW Ver. : SW-1.0 \n"));
}

TEST_F(NandInfo, NoHeaderPrintsNothing) {
  EXPECT_FALSE(OemPrtNandInfo());
  EXPECT_FALSE(FlashLineSeen("NAND header Information"));
}

TEST_F(NandInfo, DownloadFlagsEnableCheckAndDisable) {
  UINT32 w = 0;
  ASSERT_TRUE(OemGetHomeDLFlag(&w));
  EXPECT_EQ(w, 0xFFFFFFFFu);  // erased
  for (UINT32 f : {1u, 2u, 4u, 8u}) EXPECT_FALSE(OemCheckHomeDLFlag(f));

  EXPECT_TRUE(OemEnableHomeDLFlag(0xFFFB));
  EXPECT_TRUE(OemCheckHomeDLFlag(0x4));
  EXPECT_FALSE(OemCheckHomeDLFlag(0x8));
  ASSERT_TRUE(OemGetHomeDLFlag(&w));
  EXPECT_EQ(w, 0x0000FFFBu);
  // The sector holds the word little-endian, then zeros.
  std::vector<UINT8> sector(512);
  ASSERT_EQ(Flash_Read_Data(sector.data(), HOME_DL_FLAG_ADDR, 512), 0);
  std::vector<UINT8> want(512, 0);
  want[0] = 0xFB;
  want[1] = 0xFF;
  EXPECT_EQ(sector, want);

  EXPECT_TRUE(OemEnableHomeDLFlag(0xFFF7));
  EXPECT_TRUE(OemCheckHomeDLFlag(0x8));
  EXPECT_TRUE(OemDisableHomeDLFlag(0x4));
  EXPECT_FALSE(OemCheckHomeDLFlag(0x4));
  EXPECT_TRUE(OemCheckHomeDLFlag(0x8));
  ASSERT_TRUE(OemGetHomeDLFlag(&w));
  EXPECT_EQ(w, 0x0000FFF7u);
}

TEST_F(NandInfo, DownloadFlagValuesOutsideTheListWriteNothing) {
  const UINT64 totalBefore = chip_->TotalErases();
  for (UINT32 bad : {0u, 3u, 0x10u, 0xFFFFu}) {
    EXPECT_FALSE(OemCheckHomeDLFlag(bad));
    EXPECT_FALSE(OemDisableHomeDLFlag(bad));
  }
  for (UINT32 bad : {0u, 0xFFFFu, 0xFFF0u, 0xFFFEFFu}) EXPECT_FALSE(OemEnableHomeDLFlag(bad));
  EXPECT_EQ(chip_->TotalErases(), totalBefore);
}

TEST_F(NandInfo, SetWritesTheWholeWord) {
  ASSERT_TRUE(OemSetHomeDLFlag(0x12345678));
  UINT32 w = 0;
  ASSERT_TRUE(OemGetHomeDLFlag(&w));
  EXPECT_EQ(w, 0x12345678u);
  EXPECT_TRUE(OemCheckHomeDLFlag(0x1));   // bit 0 of 0x5678 is 0
  EXPECT_FALSE(OemCheckHomeDLFlag(0x8));  // bit 3 is 1
}
