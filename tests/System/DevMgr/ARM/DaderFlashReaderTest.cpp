// Tests of the compressed code image reader over an image laid down on the
// board's NAND at 0x380000: loading of the header and both position tables,
// demand pages (compressed, stored whole, last of a super-block, in the
// call-stack region), range reads (super-blocks compressed and stored,
// plain data, offsets outside the image), damaged pages and headers with
// their last errors and reports, the platform adaptation's checks, and the
// performance routine.
#include <gtest/gtest.h>

#include <cstring>

#include "BmlInternal.h"
#include "Capture.h"
#include "DaderCodec.h"
#include "DaderFlash.h"
#include "DaderPack.h"
#include "DaderTestEnv.h"
#include "Harness.h"
#include "MmuPaging.h"
#include "OsAL.h"
#include "Quorin2OAM.h"
#include "ShardSetUp.h"

using daderpack::Bytes;
using dadertest::FlashBoard;
using dadertest::RunPlatform;
using dadertest::WriteFlash;

namespace {

constexpr UINT32 kPagedAt = 0x200000;  // region row 1: paged code, pages 512..575
constexpr UINT32 kStackAt = 0x400000;  // region row 2: call-stack information, pages 1024..1055
constexpr UINT32 kWholeAt = 0x100000;  // region row 0: one compressed super-block
constexpr UINT32 kRawAt = 0x120000;    // region row 3: one stored super-block
constexpr UINT32 kDataAt = 0x800000;   // plain data from here
// Pages of the paged region stored whole: random content does not compress.
const UINT32 kRawPages[] = {5, 31, 40};

struct TestImage {
  daderpack::CodeImageLayout layout;
  daderpack::CodeImage image;
};

daderpack::CodeImageLayout MakeLayout() {
  daderpack::CodeImageLayout layout;
  auto& r = layout.regions;
  r.resize(4);
  r[0].comp = 1;
  r[0].orgAddr = kWholeAt;
  r[0].content = daderpack::CodeLike(0x20000, 51);
  r[1].comp = 8;
  r[1].orgAddr = kPagedAt;
  r[1].dramAddr = 0x8C000000;
  r[1].content = daderpack::CodeLike(64 * 4096, 52);
  for (UINT32 p : kRawPages) {
    Bytes rnd = daderpack::Random(4096, 100 + p);
    std::copy(rnd.begin(), rnd.end(), r[1].content.begin() + p * 4096);
  }
  r[2].comp = 8;
  r[2].orgAddr = kStackAt;
  r[2].dramAddr = 0xF0000000;
  r[2].content = daderpack::CodeLike(32 * 4096, 53);
  r[3].comp = 1;
  r[3].orgAddr = kRawAt;
  r[3].content = daderpack::Random(0x20000, 54);
  r[3].storeRaw = true;
  layout.dataAddr = kDataAt;
  layout.plainData = daderpack::Random(8192, 55);
  return layout;
}

daderpack::CodeImage BuildImage() { return daderpack::BuildCodeImage(MakeLayout()); }
void ImageFields(harness::ShardWire& w, daderpack::CodeImage& v) {
  w(v.bytes, v.header, v.pagePos, v.dataNandAddr);
}
// The image every Reader case starts from: compressing it is most of a
// case's work, and it is the same each time, so a shard builds it once
// (in a helper process) and each case takes a copy; a case run on its own
// builds it itself.
const harness::ShardValue<daderpack::CodeImage> kImage(BuildImage, ImageFields);

TestImage MakeImage() {
  TestImage t;
  t.layout = MakeLayout();
  t.image = kImage.Get();
  return t;
}

void LayDown(const Bytes& image) { WriteFlash(FLASH_CODE_START_ADDR, image); }

alignas(8) UINT8 gHeader[0x14000];  // the demand pager's 80 KB header buffer

class Reader : public FlashBoard {
 protected:
  void SetUp() override {
    FlashBoard::SetUp();
    t_ = MakeImage();
  }
  const Bytes& Content(int row) const { return t_.layout.regions[row].content; }
  TestImage t_;
};

Bytes Page(UINT32 page, INT32* r) {
  Bytes out(4096, 0xCD);
  *r = DADER_FOTADeCompressDP(out.data(), page);
  return out;
}

bool ReportSeen(const std::string& expr, const std::string& msg) {
  for (const auto& rep : capture::Reports())
    if (rep.expression == expr && rep.message.find(msg) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(Reader, InitLoadsHeaderAndBothPositionTables) {
  LayDown(t_.image.bytes);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  EXPECT_EQ(0, std::memcmp(gHeader, t_.image.header.data(), DADER_FOTA_HEADER_SIZE));
  DaderDPInfo info{};
  DaderGetDPInfo(&info);
  EXPECT_EQ(info.dpIndex, kPagedAt / 4096);
  EXPECT_EQ(info.dpEntries, 64u);
  EXPECT_EQ(info.csIndex, kStackAt / 4096);
  EXPECT_EQ(info.csEntries, 32u);
  DADER_VAVIV_FBLKDATA fb{};
  ASSERT_TRUE(DaderGetRegion(gHeader, 1, &fb));
  EXPECT_EQ(fb.comp, 8);
  EXPECT_EQ(fb.dramAddr, 0x8C000000u);
  EXPECT_EQ(fb.orgSize, 64u * 4096);
  DADER_VAVIV_BASICDATA basic{};
  DaderParseBasicData(gHeader, &basic);
  EXPECT_EQ(basic.data_addr, kDataAt);
  EXPECT_EQ(basic.data_nand_addr, t_.image.dataNandAddr);
  EXPECT_EQ(basic.sblk_size, 0x20000u);
}

TEST_F(Reader, EveryPagedAndCallStackPageReadsBack) {
  LayDown(t_.image.bytes);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  for (UINT32 i = 0; i < 64; i++) {
    INT32 r;
    Bytes out = Page(kPagedAt / 4096 + i, &r);
    ASSERT_EQ(r, 0) << "page " << i << " error " << g_dader_error;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), Content(1).begin() + i * 4096)) << i;
  }
  // The call-stack pages map to the entries after the first table.
  for (UINT32 i = 0; i < 32; i++) {
    INT32 r;
    Bytes out = Page(kStackAt / 4096 + i, &r);
    ASSERT_EQ(r, 0) << "page " << i;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), Content(2).begin() + i * 4096)) << i;
  }
}

TEST_F(Reader, StoredPagesAreReadWholeWithoutDecompression) {
  LayDown(t_.image.bytes);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  const auto& pos = t_.image.pagePos;
  // Page 5: the next entry lies exactly 4096 later. Page 31: the last of its
  // super-block, sized from the super-block row.
  EXPECT_EQ(pos[6] - pos[5], 4096u);
  DADER_VAVIV_SBLKDATA sb{};
  ASSERT_TRUE(DaderGetSblk(gHeader, (kPagedAt / 4096 + 31) / 32, &sb));
  EXPECT_EQ(sb.compsize + sb.nandpos - pos[31], 4096u);
  // The next super-block's data starts after a gap, so the next entry
  // would give page 31 the wrong size.
  EXPECT_GT(pos[32] - pos[31], 4096u);
  for (UINT32 p : kRawPages) {
    INT32 r;
    Bytes out = Page(kPagedAt / 4096 + p, &r);
    ASSERT_EQ(r, 0) << p;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), Content(1).begin() + p * 4096)) << p;
  }
}

TEST_F(Reader, PageNumbersOutsideTheTablesFail) {
  capture::ExpectReports(ASSERTION_REQUIRE, "addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR");
  capture::ExpectReports(ASSERTION_REQUIRE, "addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR");
  LayDown(t_.image.bytes);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  for (UINT32 page : {kPagedAt / 4096 - 1, kPagedAt / 4096 + 64, kStackAt / 4096 + 32}) {
    INT32 r;
    Bytes out = Page(page, &r);
    EXPECT_EQ(r, -1) << page;
    EXPECT_EQ(g_dader_error, DADER_ERR_PAGE_SIZE) << page;
    for (UINT8 b : out) ASSERT_EQ(b, 0xCD);
  }
  // The last page numbers lie beyond 0x6400000, where the plain read refuses.
  INT32 r;
  Page(0xFFFFF, &r);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(g_dader_error, DADER_ERR_READ);
}

TEST_F(Reader, RangeReadsOfSuperBlocksAndPlainData) {
  LayDown(t_.image.bytes);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  Bytes out(0x20000);
  ASSERT_EQ(Dader_Flash_Read_Data(out.data(), kWholeAt, 0x20000), 0) << g_dader_error;
  EXPECT_EQ(out, Content(0));
  ASSERT_EQ(Dader_Flash_Read_Data(out.data(), kRawAt, 0x20000), 0) << g_dader_error;
  EXPECT_EQ(out, Content(3));
  // A region read whole: two pieces, both super-blocks.
  Bytes both(0x40000);
  ASSERT_EQ(Dader_Flash_Read_Data(both.data(), kWholeAt, 0x40000), 0);
  EXPECT_TRUE(std::equal(both.begin(), both.begin() + 0x20000, Content(0).begin()));
  EXPECT_TRUE(std::equal(both.begin() + 0x20000, both.end(), Content(3).begin()));
  ASSERT_EQ(DADER_FOTADeCompressBlock(out.data(), 0), 0);
  EXPECT_EQ(out, Content(0));
  // Plain data above data_addr, at any offset and length.
  Bytes plain(1000);
  ASSERT_EQ(Dader_Flash_Read_Data(plain.data(), kDataAt + 100, 1000), 0);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), t_.layout.plainData.begin() + 100));
  // Pieces of the compressed code that are neither whole pages nor whole
  // super-blocks are refused.
  EXPECT_EQ(Dader_Flash_Read_Data(out.data(), kPagedAt, 100), -1);
  EXPECT_EQ(Dader_Flash_Read_Data(out.data(), kPagedAt + 8, 4096), -1);
  EXPECT_EQ(g_dader_error, DADER_ERR_PAGE_SIZE);
}

TEST_F(Reader, OffsetsOutsideTheCodeImageAreRefusedBeforeAnyRead) {
  capture::ExpectReports(ASSERTION_REQUIRE, "addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR");
  capture::ExpectReports(ASSERTION_REQUIRE,
                         "size <= FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR - addr");
  capture::ExpectReports(ASSERTION_REQUIRE, "FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR");
  LayDown(t_.image.bytes);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  capture::Reset();
  Bytes out(4096);
  // At 0x6400000 and beyond the range read goes to the plain read, which
  // refuses everything from 0x2B80000 on.
  EXPECT_EQ(Dader_Flash_Read_Data(out.data(), DADER_BP_FLASH_START, 4096), -1);
  EXPECT_EQ(g_dader_error, DADER_ERR_READ);
  EXPECT_TRUE(ReportSeen("addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR",
                         "DADER_Read_Page: invalid nand address(0x06400000)"));
  EXPECT_EQ(DADER_Read_Page(0x2B80000, out.data(), 16), -1);
  EXPECT_TRUE(ReportSeen("addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR",
                         "DADER_Read_Page: invalid nand address(0x02b80000)"));
  // A range that starts inside but runs into the data image.
  EXPECT_EQ(DADER_Read_Page(0x2B80000 - 8, out.data(), 16), -1);
  EXPECT_EQ(DADER_Read_Page(0x2B80000 - 16, out.data(), 16), 0);
  EXPECT_EQ(DADER_Read_Nand(0x2B80000, out.data(), 16), -1);
  EXPECT_TRUE(ReportSeen("addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR",
                         "DADER_Read_Nand: invalid nand address(0x02b80000)"));
}

TEST_F(Reader, ReadNandTakesOneTo8192Bytes) {
  capture::ExpectReports(ASSERTION_REQUIRE, "size >0 && size <= 4096*2");
  capture::ExpectReports(ASSERTION_REQUIRE, "size >0 && size <= 4096*2");
  Bytes out(8193);
  for (UINT32 size : {0u, 8193u}) {
    capture::Reset();
    EXPECT_EQ(DADER_Read_Nand(0x1000, out.data(), size), -1) << size;
    EXPECT_TRUE(ReportSeen(
        "size >0 && size <= 4096*2",
        "DADER_Read_Nand : invalid demand paging source size(" + std::to_string(size) + ")"))
        << size;
  }
  EXPECT_EQ(DADER_Read_Nand(0x1000, out.data(), 8192), 0);
  EXPECT_EQ(DADER_Read_Nand(0x1000, out.data(), 1), 0);
}

TEST_F(Reader, DamagedPagesFailWithTheirErrors) {
  auto& im = t_.image.bytes;
  const auto& pos = t_.image.pagePos;
  // Page 2: its block claims 4000 bytes of output.
  daderpack::PutLe32(im, pos[2], 4000);
  // Page 10: its position lies 5000 bytes before the next.
  daderpack::PutLe32(im, 0x24000 + 4 * (kPagedAt / 4096 + 10), pos[11] - 5000);
  // Page 20: its position lies after the next.
  daderpack::PutLe32(im, 0x24000 + 4 * (kPagedAt / 4096 + 20), pos[21] + 10);
  // Page 25: a stream damaged into a distance before the output.
  std::memset(&im[pos[25] + 12], 0xFF, 8);
  LayDown(im);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  struct Case {
    UINT32 page;
    INT32 error;
  } cases[] = {{2, DADER_ERR_DECOMP_LENGTH},
               {10, DADER_ERR_PAGE_SIZE},
               {20, DADER_ERR_PAGE_SIZE},
               {25, DADER_ERR_DECOMP_LENGTH}};
  for (const Case& c : cases) {
    g_dader_error = 0;
    INT32 r;
    Page(kPagedAt / 4096 + c.page, &r);
    EXPECT_EQ(r, -1) << c.page;
    EXPECT_EQ(g_dader_error, c.error) << c.page;
  }
  // Undamaged neighbours still read.
  INT32 r;
  Bytes out = Page(kPagedAt / 4096 + 3, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), Content(1).begin() + 3 * 4096));
}

struct SblkDamage;
void PrintTo(const SblkDamage& d, std::ostream* os);
struct SblkDamage {
  const char* name;
  UINT8 mode;
  UINT32 compsize;  // 0: as built
  UINT8 firstByte;  // written at nandpos when not 0
  INT32 error;
};
void PrintTo(const SblkDamage& d, std::ostream* os) { *os << d.name; }
class SuperBlockDamage : public Reader, public ::testing::WithParamInterface<SblkDamage> {};

TEST_P(SuperBlockDamage, FailsWithItsError) {
  const SblkDamage& c = GetParam();
  auto& im = t_.image.bytes;
  const UINT32 at = 0x20000 + 256 + 12 * (kWholeAt / 0x20000);  // super-block row 8
  const UINT32 nandpos = daderpack::GetLe32(im, at + 8);
  im[at] = c.mode;
  if (c.compsize) daderpack::PutLe32(im, at + 4, c.compsize);
  if (c.firstByte) im[nandpos] = c.firstByte;
  LayDown(im);
  ASSERT_EQ(Dader_Flash_Init(gHeader), 0);
  Bytes out(0x20000);
  g_dader_error = 0;
  EXPECT_EQ(Dader_Flash_Read_Data(out.data(), kWholeAt, 0x20000), -1);
  EXPECT_EQ(g_dader_error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SuperBlockDamage,
    ::testing::Values(SblkDamage{"InvalidMode", 7, 0, 0, DADER_ERR_SBLK_MODE},
                      SblkDamage{"FirstByteNotZero", 1, 0, 0x10, DADER_ERR_READ},
                      SblkDamage{"LargerThanTheBuffer", 1, DADER_SBLK_BUFFER_SIZE + 1, 0,
                                 DADER_ERR_PAGE_SIZE},
                      SblkDamage{"CutShort", 1, 100, 0, DADER_ERR_DECOMP_LENGTH}),
    [](const ::testing::TestParamInfo<SblkDamage>& i) { return std::string(i.param.name); });

struct TableOverflow {
  const char* name;
  UINT32 firstSize, secondSize;
  const char* needed;
};
void PrintTo(const TableOverflow& d, std::ostream* os) { *os << d.name; }
class PositionTableOverflow : public FlashBoard,
                              public ::testing::WithParamInterface<TableOverflow> {};

TEST_P(PositionTableOverflow, IsReported) {
  capture::ExpectReports(ASSERTION_ASSERT, "uNeeded <= DADER_DPNANDPOS_BYTES");
  const TableOverflow& c = GetParam();
  capture::ExpectReports(ASSERTION_ASSERT, "uNeeded <= DADER_DPNANDPOS_BYTES");
  Bytes hdr(DADER_FOTA_HEADER_SIZE, 0);
  hdr[128] = 8;
  daderpack::PutLe32(hdr, 128 + 12, c.firstSize);
  if (c.secondSize) {
    hdr[144] = 8;
    daderpack::PutLe32(hdr, 144 + 4, 0x5000000);
    daderpack::PutLe32(hdr, 144 + 12, c.secondSize);
  }
  WriteFlash(FLASH_CODE_START_ADDR + 0x20000, hdr);
  capture::Reset();
  EXPECT_EQ(Dader_Flash_Init(gHeader), -1);
  bool seen = false;
  for (const auto& rep : capture::ReportsOfKind(ASSERTION_ASSERT))
    seen |= rep.message.find(std::string("Dader_Flash_Init(), small  gDPNandPosBuff ") + c.needed +
                             ". Increase DADER_SUPPORT_FILE_SIZE_LIMIT") != std::string::npos;
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, PositionTableOverflow,
    ::testing::Values(TableOverflow{"FirstRegionAbove72MB", 0x4800000 + 1024, 0, "73728 < 73729"},
                      TableOverflow{"CallStackTableDoesNotFitAfterIt", 0x4000000, 0x1000000,
                                    "73728 < 81920"}),
    [](const ::testing::TestParamInfo<TableOverflow>& i) { return std::string(i.param.name); });

TEST_F(Reader, TinyPagedRegionAndNoHeaderFail) {
  Bytes hdr(DADER_FOTA_HEADER_SIZE, 0);
  hdr[128] = 8;
  daderpack::PutLe32(hdr, 128 + 12, 1000);
  WriteFlash(FLASH_CODE_START_ADDR + 0x20000, hdr);
  EXPECT_EQ(Dader_Flash_Init(gHeader), -1);
  // Without a loaded header no page can be found.
  INT32 r;
  Page(512, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(Reader, PlatformAdaptationValues) {
  EXPECT_EQ(Dader_FOTA_Init(), OemGetFotaReadPageBuffer());
  EXPECT_EQ(DADER_BOOT_SIZE, 0u);
  EXPECT_EQ(DADER_APP_CODE_START, 0x20000u);
  EXPECT_EQ(DADER_BACKUP_ADDR, 0x40000u);
  EXPECT_EQ(DADER_BP_FLASH_START, 0x6400000u);
  // Writes and erases go to the raw flash at the image's place, whose
  // windows refuse the code image area.
  UINT8 sector[512] = {};
  EXPECT_EQ(DADER_Write_Page(0, sector, 512), -1);
  EXPECT_EQ(DADER_Erase_Block(0, 1), -1);        // block 28
  EXPECT_EQ(DADER_Erase_Block(376 - 28, 1), 0);  // block 376, the data image's first
  UINT8 a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {};
  DADER_Memcpy(b, a, 8);
  EXPECT_EQ(0, std::memcmp(a, b, 8));
  DADER_Memset(b, 0x5A, 8);
  EXPECT_EQ(b[7], 0x5A);
}

TEST_F(Reader, PerformanceRoutineStopsAtTheFirstFailure) {
  // Super-block rows 1 and 2 are stored (mode 0, all zero) and read from
  // position 0; row 3 has an invalid mode.
  auto& im = t_.image.bytes;
  im[0x20000 + 256 + 12 * 3] = 7;
  LayDown(im);
  RunPlatform([] {
    gSysDebugConfig.diagnoseInfo[MID_FLASH].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    TASK_ASSERT(ASSERT_EQ(Dader_Flash_Init(gHeader), 0));
    // Before the OS layer reports itself up, the paging mutex is not made.
    PagingAcquireMutex();
    PagingReleaseMutex();
    EXPECT_EQ(hPagingMutex, HOBJ_NOT_CREATED);
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
    EXPECT_EQ(DADER_FOTADeCompressPerfTest(), -1);
    EXPECT_EQ(g_dader_error, DADER_ERR_SBLK_MODE);
    std::vector<std::string> lines;
    for (const auto& l : capture::DebugLinesOf(MID_FLASH))
      if (l.message.rfind("Dader_Flash_Read_Data:", 0) == 0) lines.push_back(l.message);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Dader_Flash_Read_Data: position : 131072 size : 131072 byte 0ms\n");
    EXPECT_EQ(lines[1], "Dader_Flash_Read_Data: position : 262144 size : 131072 byte 0ms\n");
    EXPECT_EQ(lines[2], "Dader_Flash_Read_Data:  Total  0ms 2\n");
    EXPECT_NE(OsGetMutexByName("PagingMutex"), INVALID_HOBJ);  // the routine took it
  });
}

namespace {
// Holds the flash volume's lock for one second (1024 ticks) of virtual time.
void HoldFlashVolumeOneSecond(unsigned long, void*) {
  OAM_AcquireSM(gstVolCxt[0].nSm);
  KnSleep(SYS_TICKS_PER_SECOND);
  OAM_ReleaseSM(gstVolCxt[0].nSm);
}
}  // namespace

// The routine's times are differences of SysGetTick, which counts
// milliseconds already: a read that waits one second is reported as 1000 ms
// (converting the difference once more gave 976 ms).
TEST_F(Reader, PerformanceRoutineReportsReadTimesInMilliseconds) {
  auto& im = t_.image.bytes;
  im[0x20000 + 256 + 12 * 3] = 7;  // row 3 has an invalid mode: two reads
  LayDown(im);
  RunPlatform([] {
    gSysDebugConfig.diagnoseInfo[MID_FLASH].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    TASK_ASSERT(ASSERT_EQ(Dader_Flash_Init(gHeader), 0));
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
    // A task above this one takes the volume's lock and sleeps, so the
    // routine's first read waits for it.
    KnTask* holder = KnCreateTask("FlashHolder", HoldFlashVolumeOneSecond, 0, nullptr, 8192, 0);
    TASK_ASSERT(ASSERT_NE(holder, nullptr));
    KnResumeTask(holder);
    EXPECT_EQ(DADER_FOTADeCompressPerfTest(), -1);
    std::vector<std::string> lines;
    for (const auto& l : capture::DebugLinesOf(MID_FLASH))
      if (l.message.rfind("Dader_Flash_Read_Data:", 0) == 0) lines.push_back(l.message);
    TASK_ASSERT(ASSERT_EQ(lines.size(), 3u));
    EXPECT_EQ(lines[0], "Dader_Flash_Read_Data: position : 131072 size : 131072 byte 1000ms\n");
    EXPECT_EQ(lines[1], "Dader_Flash_Read_Data: position : 262144 size : 131072 byte 0ms\n");
    EXPECT_EQ(lines[2], "Dader_Flash_Read_Data:  Total  1000ms 2\n");
  });
}

// The header's records decode field by field from their flash offsets.
TEST(CodeImageRecords, FieldsDecodeFromTheirOffsets) {
  Bytes hdr(DADER_FOTA_HEADER_SIZE, 0);
  std::memcpy(hdr.data(), "HDR1", 4);
  for (UINT32 off = 4; off < 128; off += 4) daderpack::PutLe32(hdr, off, 0x01000000u + off);
  hdr[8] = 2, hdr[9] = 3, hdr[10] = 4, hdr[11] = 5;  // version bytes
  // Region row 2 and super-block row 1023.
  const Bytes region = {8,    0x77, 0x34, 0x12, 0x00, 0x00, 0x20, 0x00,
                        0x00, 0x00, 0x00, 0x8C, 0x00, 0x00, 0x04, 0x00};
  std::copy(region.begin(), region.end(), hdr.begin() + 128 + 2 * 16);
  const Bytes sblk = {1, 2, 3, 4, 0x21, 0x43, 0x00, 0x00, 0x00, 0x10, 0x06, 0x00};
  std::copy(sblk.begin(), sblk.end(), hdr.begin() + 256 + 1023 * 12);

  DADER_VAVIV_BASICDATA b{};
  DaderParseBasicData(hdr.data(), &b);
  EXPECT_EQ(std::string(b.identifier, 4), "HDR1");
  EXPECT_EQ(b.header_size, 0x01000004u);
  EXPECT_EQ(b.version.major_version, 2);
  EXPECT_EQ(b.version.hidden_version, 5);
  EXPECT_EQ(b.blocknumber, 0x0100000Cu);
  EXPECT_EQ(b.data_addr, 0x01000010u);
  EXPECT_EQ(b.data_nand_addr, 0x01000014u);
  EXPECT_EQ(b.support_filesize, 0x0100002Cu);
  EXPECT_EQ(b.fota_gap_size, 0x01000040u);
  EXPECT_EQ(b.sblk_size, 0x0100004Cu);
  EXPECT_EQ(b.align_size, 0x0100005Cu);

  DADER_VAVIV_FBLKDATA f{};
  ASSERT_TRUE(DaderGetRegion(hdr.data(), 2, &f));
  EXPECT_EQ(f.comp, 8);
  EXPECT_EQ(f.temp, 0x77);
  EXPECT_EQ(f.nand_dpheader_pos, 0x1234);
  EXPECT_EQ(f.orgAddr, 0x200000u);
  EXPECT_EQ(f.dramAddr, 0x8C000000u);
  EXPECT_EQ(f.orgSize, 0x40000u);
  EXPECT_FALSE(DaderGetRegion(hdr.data(), 8, &f));

  DADER_VAVIV_SBLKDATA s{};
  ASSERT_TRUE(DaderGetSblk(hdr.data(), 1023, &s));
  EXPECT_EQ(s.compmode, 1);
  EXPECT_EQ(s.codec_version_3, 4);
  EXPECT_EQ(s.compsize, 0x4321u);
  EXPECT_EQ(s.nandpos, 0x61000u);
  EXPECT_FALSE(DaderGetSblk(hdr.data(), 1024, &s));
}
