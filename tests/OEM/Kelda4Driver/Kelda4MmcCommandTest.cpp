// Memory-card command layer over the card model: the capacity exported for
// standard and high-capacity cards, the split of transfers into 64-sector
// requests, the bounce buffer for buffers the controller cannot reach, the
// failure limit that disables the card, writes refused while the phone
// reports no card, card information, and the USB export.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Capture.h"
#include "Kelda4MmcCommand.h"
#include "OemMemMap.h"
#include "SysBase.h"
#include "sdcard/SdCard.h"
#include "sdcard/SdKit.h"

using hostsd::SdCard;
using hostsd::SdFailure;
using hostsd::SdOpKind;

namespace {

constexpr UINT32 kSector = 512;

std::vector<UINT8> Pattern(size_t n, UINT32 seed) {
  std::vector<UINT8> v(n);
  for (auto& b : v) {
    seed = seed * 1103515245u + 12345u;
    b = UINT8(seed >> 16);
  }
  return v;
}

int gPhoneCardStatus = MMC_PSV_MMC_INSERTED_NOTFORMATTED;
int PhsStub(int item) { return item == MMC_PS_EXTSTORAGETYPE ? gPhoneCardStatus : -1; }

bool LineSeen(const std::string& needle) {
  for (const auto& l : capture::DebugLinesOf(MID_MMC))
    if (l.message.find(needle) != std::string::npos) return true;
  return false;
}

class MmcCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    gSysDebugConfig.diagnoseInfo[MID_MMC].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    ASSERT_TRUE(OemMemMapInit());
    UsbMscReset();
    gPhoneCardStatus = MMC_PSV_MMC_INSERTED_NOTFORMATTED;
    _MmcSetPhsGetStatus(PhsStub);
  }
  void TearDown() override {
    mmc_close_driver();
    hostsd::SdSetBoardCard(nullptr);
    card_.reset();
    std::remove(path_.c_str());
  }
  // A card of `bytes` in the slot, its driver started.
  void InsertCard(UINT64 bytes, bool highCapacity = false) {
    path_ = "/tmp/mmc_" + std::to_string(::getpid()) + ".img";
    ASSERT_TRUE(SdCard::CreateImageFile(path_, bytes));
    card_ = SdCard::Open(path_, highCapacity);
    ASSERT_TRUE(card_);
    hostsd::SdSetBoardCard(card_.get());
    ASSERT_EQ(mmc_init_driver(), 0);
    card_->ClearLog();
  }
  // A buffer the card controller can reach: word-aligned, in the SDRAM.
  UINT8* PhysicalBuffer() {
    return static_cast<UINT8*>(OemMemMapHostBase(MEMMAP_REGION_NIMB_HEAP));
  }

  std::vector<std::pair<UINT64, UINT64>> Requests(SdOpKind kind) const {
    std::vector<std::pair<UINT64, UINT64>> r;
    for (const auto& op : card_->Log())
      if (op.kind == kind) r.push_back({op.offset / kSector, op.length / kSector});
    return r;
  }

  std::string path_;
  std::unique_ptr<SdCard> card_;
};

}  // namespace

// The exported size of a high-capacity card comes from the version 2.0
// CSD; a standard card's from the version 1.0 formula.
TEST_F(MmcCommand, UsbExportCarriesTheTrueCapacity) {
  struct Case {
    UINT64 bytes;
    bool hc;
  } cases[] = {{64ull << 20, false}, {1ull << 30, false}, {4ull << 30, true}, {16ull << 30, true}};
  for (const Case& c : cases) {
    InsertCard(c.bytes, c.hc);
    ASSERT_EQ(OemAddMMCToUSB(), 0);
    const UsbMscVolume* v = UsbMscGetVolume(mscFsIdx);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->name, "sdcard");
    EXPECT_EQ(v->volume, 0);
    EXPECT_EQ(v->sectorSize, 512u);
    EXPECT_EQ(v->sectors, c.bytes / 512) << c.bytes;
    EXPECT_EQ(u64RemoveableMemoryCardSize, c.bytes);
    EXPECT_TRUE(
        LineSeen("USBMSC_AddNewFS Done Index(0) sectors(" + std::to_string(c.bytes / 512) + ")"));
    ASSERT_EQ(OemRemoveMMCFromUSB(), 0);
    EXPECT_EQ(UsbMscGetVolume(0), nullptr);
    EXPECT_EQ(mmc_dev_handle, nullptr);
    TearDown();
  }
}

TEST_F(MmcCommand, CsdDecodingOfBothVersions) {
  hostsd::SdRegister csd;
  ASSERT_TRUE(hostsd::SdBuildCsdV2(32ull << 30, &csd));
  EXPECT_EQ(_MmcCsdCapacity(csd.w), 32ull << 30);
  ASSERT_TRUE(hostsd::SdBuildCsdV1(2ull << 30, &csd));
  EXPECT_EQ(_MmcCsdCapacity(csd.w), 2ull << 30);
  hostsd::SdRegSetBits(&csd, 126, 2, 2);
  EXPECT_EQ(_MmcCsdCapacity(csd.w), 0u);
}

TEST_F(MmcCommand, UsbHooksMoveSectorsAndAdapterRefusalIsAnError) {
  InsertCard(8 << 20);
  ASSERT_EQ(OemAddMMCToUSB(), 0);
  std::vector<UINT8> data = Pattern(4 * kSector, 9), back(4 * kSector);
  EXPECT_EQ(UsbMscTransfer(mscFsIdx, true, data.data(), 20, 4), 0);
  EXPECT_EQ(UsbMscTransfer(mscFsIdx, false, back.data(), 20, 4), 0);
  EXPECT_EQ(back, data);
  OemRemoveMMCFromUSB();
  USBMSC_SetActive(true);
  EXPECT_EQ(OemAddMMCToUSB(), -2303);
  EXPECT_EQ(mscFsIdx, MMC_USB_INVALID_INDEX);
}

// Transfers are cut into requests of at most 64 sectors, whatever the
// buffer; each request is sent once.
TEST_F(MmcCommand, TransfersAreSplitInto64SectorRequests) {
  InsertCard(8 << 20);
  for (bool physical : {true, false}) {
    std::vector<UINT8> host = Pattern(130 * kSector, physical ? 1 : 2);
    std::memset(host.data() + 100 * kSector, 0, 30 * kSector);  // never written: reads as zeros
    UINT8* buf = physical ? PhysicalBuffer() : host.data();
    std::vector<UINT8> want = host;
    if (physical) std::memcpy(buf, host.data(), host.size());
    card_->ClearLog();
    ASSERT_EQ(mmc_write_data(buf, 1000, 100), 0);
    EXPECT_EQ(Requests(SdOpKind::Write),
              (std::vector<std::pair<UINT64, UINT64>>{{1000, 64}, {1064, 36}}));
    std::vector<UINT8> onCard(100 * kSector);
    card_->Peek(1000ull * kSector, onCard.data(), onCard.size());
    EXPECT_EQ(std::memcmp(onCard.data(), want.data(), onCard.size()), 0);

    std::memset(buf, 0xAA, 130 * kSector);
    card_->ClearLog();
    ASSERT_EQ(mmc_read_data(buf, 1000, 130), 0);
    EXPECT_EQ(Requests(SdOpKind::Read),
              (std::vector<std::pair<UINT64, UINT64>>{{1000, 64}, {1064, 64}, {1128, 2}}));
    EXPECT_EQ(std::memcmp(buf, want.data(), want.size()), 0);
    std::vector<UINT8> zero(30 * kSector, 0);
    card_->Poke(1000ull * kSector, zero.data(), zero.size());  // the next round starts clean
  }
}

TEST_F(MmcCommand, OddBufferReadsTheSameAsAnAlignedOne) {
  InsertCard(8 << 20);
  std::vector<UINT8> data = Pattern(70 * kSector, 5);
  card_->Poke(300ull * kSector, data.data(), data.size());
  UINT8* aligned = PhysicalBuffer();
  ASSERT_EQ(mmc_read_data(aligned, 300, 70), 0);
  std::vector<UINT8> raw(70 * kSector + 1);
  UINT8* odd = raw.data() + 1;
  ASSERT_EQ(mmc_read_data(odd, 300, 70), 0);
  EXPECT_EQ(std::memcmp(aligned, data.data(), data.size()), 0);
  EXPECT_EQ(std::memcmp(odd, data.data(), data.size()), 0);
  EXPECT_TRUE(capture::Reports().empty());  // the overrun mark held
}

// A failing chunk ends the transfer with -5: no second attempt here, and
// no later chunk is sent.
TEST_F(MmcCommand, FailedChunkEndsTheTransferWithoutRetry) {
  InsertCard(8 << 20);
  SdFailure f;
  f.kind = SdOpKind::Write;
  f.offset = 1064ull * kSector;
  card_->AddFailure(f);
  std::vector<UINT8> data = Pattern(200 * kSector, 3);
  EXPECT_EQ(mmc_write_data(data.data(), 1000, 200), -5);
  EXPECT_EQ(Requests(SdOpKind::Write),
            (std::vector<std::pair<UINT64, UINT64>>{{1000, 64}, {1064, 64}}));
  EXPECT_EQ(guSdDevErrorCount, 1u);
  EXPECT_EQ(guLastSDCCErrorCode, static_cast<UINT32>(-5));
  EXPECT_TRUE(
      LineSeen("mmc_write_data(nonaligned): Fail to write sector. uiStartSector(1000), "
               "uRequestSectors(200), uWritten(64)"));
  EXPECT_EQ(mmc_write_sectors(data.data(), 1000, 200), 0);  // the failure was spent
  EXPECT_EQ(guSdDevErrorCount, 0u);
}

TEST_F(MmcCommand, ElevenConsecutiveFailuresDisableTheCard) {
  InsertCard(8 << 20);
  SdFailure f;
  f.kind = SdOpKind::Read;
  f.times = 0;  // for ever
  card_->AddFailure(f);
  std::vector<UINT8> buf(kSector);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(mmc_read_data(buf.data(), 5, 1), -5);
    EXPECT_EQ(guSdDevErrorCount, static_cast<UINT32>(i));
  }
  EXPECT_TRUE(LineSeen("SD IO error occured. retry(11) error(-1)"));
  EXPECT_EQ(mmc_disabled(), 1);
  card_->ClearFailures();
  card_->ClearLog();
  EXPECT_EQ(mmc_read_data(buf.data(), 5, 1), -5);
  EXPECT_EQ(mmc_write_data(buf.data(), 5, 1), -5);
  EXPECT_TRUE(card_->Log().empty());  // refused before touching the card
  EXPECT_TRUE(
      LineSeen("mmc_disabled : maximum failure(11) excceeded previously. disabled. Last SDCC "
               "Error(0xFFFFFFFB)"));
  EXPECT_TRUE(LineSeen(
      "mmc_write_data(nonaligned) : disabled. uiStartSector(5), uRequestSectors(1), uWritten(0)"));
  mmc_device_error_num_reset();  // what a mount does
  EXPECT_EQ(mmc_disabled(), 0);
  EXPECT_EQ(mmc_read_data(buf.data(), 5, 1), 0);
}

TEST_F(MmcCommand, TenFailuresThenASuccessKeepTheCardEnabled) {
  InsertCard(8 << 20);
  SdFailure f;
  f.kind = SdOpKind::Read;
  f.times = 10;
  card_->AddFailure(f);
  std::vector<UINT8> buf(kSector);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mmc_read_data(buf.data(), 5, 1), -5);
  EXPECT_EQ(mmc_disabled(), 0);
  EXPECT_EQ(mmc_read_data(buf.data(), 5, 1), 0);
  EXPECT_EQ(guSdDevErrorCount, 0u);
}

TEST_F(MmcCommand, WriteWhilePhoneReportsNoCardFailsWithoutTouchingIt) {
  InsertCard(8 << 20);
  gPhoneCardStatus = MMC_PSV_MMC_NONE;
  UINT8* buf = PhysicalBuffer();
  EXPECT_EQ(mmc_write_data(buf, 0, 3), -5);
  EXPECT_TRUE(card_->Log().empty());
  EXPECT_TRUE(LineSeen(
      "mmc_write_data(aligned) : disabled(PS_EXTSTORAGETYPE==PSV_MMC_NONE) uiStartSector(0), "
      "uRequestSectors(3), uWritten(0)"));
  EXPECT_EQ(mmc_read_data(buf, 0, 3), 0);  // reads do not ask the phone
}

TEST_F(MmcCommand, WithoutPhoneStatusTheCardDetectionDecides) {
  InsertCard(8 << 20);
  _MmcSetPhsGetStatus(nullptr);
  std::vector<UINT8> buf(kSector);
  _MmcCardDetectUpdate();
  EXPECT_EQ(mmc_detection(), 1u);
  EXPECT_EQ(mmc_write_data(buf.data(), 0, 1), 0);
  card_->Remove();
  _MmcCardDetectUpdate();
  EXPECT_EQ(mmc_detection(), 0u);
  card_->ClearLog();
  EXPECT_EQ(mmc_write_data(buf.data(), 0, 1), -5);
  EXPECT_TRUE(card_->Log().empty());
}

TEST_F(MmcCommand, NoHandleNoCardAndExceptionState) {
  std::vector<UINT8> buf(kSector);
  EXPECT_EQ(mmc_read_data(buf.data(), 0, 1), -9);
  EXPECT_EQ(mmc_write_data(buf.data(), 0, 1), -9);
  EXPECT_EQ(mmc_init_driver(), -2303);  // empty slot
  InsertCard(8 << 20);
  _SysSetExceptionState(TRUE);
  EXPECT_EQ(mmc_write_data(buf.data(), 0, 1), 0);
  _SysSetExceptionState(FALSE);
  EXPECT_TRUE(card_->Log().empty());
  EXPECT_EQ(mmc_is_ready(), 1);
}

TEST_F(MmcCommand, ZeroSectorZeroIsReportedButReturned) {
  InsertCard(8 << 20);
  std::vector<UINT8> buf(2 * kSector, 0xAA);
  EXPECT_EQ(mmc_read_data(buf.data(), 0, 2), 0);
  EXPECT_EQ(buf, std::vector<UINT8>(2 * kSector, 0));
  EXPECT_TRUE(LineSeen("sdcc_read function shows NULL data at 0th sector of mmc"));
}

TEST_F(MmcCommand, StatisticsComeFromTheRegisters) {
  InsertCard(1ull << 30);
  hostsd::SdCid cid;
  cid.manufacturerId = 0x27;
  cid.oemId = 0x5048;
  std::memcpy(cid.productName, "SD01G", 6);
  cid.productRevision = 0x30;
  cid.serialNumber = 0xCAFE0042;
  cid.manufactureDate = 0x0B3;
  card_->SetCid(cid);
  hostsd::SdRegister csd = card_->Csd();
  hostsd::SdRegSetBits(&csd, 7, 7, 0x55);  // the bits the statistics take as the group size
  hostsd::SdRegSetBits(&csd, 14, 1, 1);
  card_->SetCsd(csd);
  ASSERT_EQ(mmc_init_driver(), 0);
  t_mmc_info info;
  std::memset(&info, 0xEE, sizeof(info));
  mmc_get_stat(&info);
  EXPECT_EQ(info.uiDevSize, 1ull << 30);
  EXPECT_EQ(info.uiSectorSize, 512u);
  EXPECT_EQ(info.uiNumSectors, 2097152u);
  EXPECT_EQ(info.bManID, 0x27);
  EXPECT_EQ(info.wOemID, 0x5048);
  EXPECT_STREQ(info.chProductName, "SD01G");
  EXPECT_EQ(info.bProductRev, 0x30);
  EXPECT_EQ(info.uiProductSN, 0xCAFE0042u);
  EXPECT_EQ(info.bManDate, 0xB3);
  EXPECT_EQ(info.uiWPGroupSize, 0x55u);
  EXPECT_EQ(info.uiWPStatus, 1u);
  EXPECT_EQ(info.bTracks, 255);
  EXPECT_EQ(info.bSectorsPerTrack, 63);
  EXPECT_EQ(info.wCylinders, 2097152 / 16065);
}

// The word after the bounce buffer's data part guards it: a request larger
// than the data part (here forced by raising the per-request cap) breaks
// the mark and is reported.
TEST_F(MmcCommand, BounceOverrunIsReported) {
  capture::ExpectReports(ASSERTION_ASSERT, "MMC_MAGIC_CODE");
  InsertCard(8 << 20);
  guBlockReadNumMax = 65;
  std::vector<UINT8> raw(65 * kSector + 1);
  EXPECT_EQ(mmc_read_data(raw.data() + 1, 0, 65), 0);
  guBlockReadNumMax = MMC_BLOCK_NUM_MAX;
  auto reports = capture::ReportsOfKind(ASSERTION_ASSERT);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, "mmc_read_data : MMC_MAGIC_CODE broken\n");
}

TEST_F(MmcCommand, FailedUsbTransfersAreTraced) {
  InsertCard(8 << 20);
  ASSERT_EQ(OemAddMMCToUSB(), 0);
  SdFailure f;
  f.kind = SdOpKind::Read;
  card_->AddFailure(f);
  std::vector<UINT8> buf(2 * kSector);
  EXPECT_EQ(UsbMscTransfer(mscFsIdx, false, buf.data(), 7, 2), -5);
  EXPECT_TRUE(LineSeen("mmc_read_sectors: sect (7), count(2), Result (-5)"));
  card_->SetWriteProtect(true);
  EXPECT_EQ(UsbMscTransfer(mscFsIdx, true, buf.data(), 9, 2), -5);
  EXPECT_TRUE(LineSeen("mmc_write_sectors: sect (9), count(2), Result (-5)"));
}
