// Raw NAND access: the write and erase window tables, byte reads across
// sector boundaries, the padding of a short last sector, the default
// partition table, and the report of a read with interrupts masked.
#include <cstring>

#include "Bml.h"
#include "Capture.h"
#include "Harness.h"
#include "NandFlashEnv.h"
#include "OsAL.h"

using nftest::Pattern;
using nftest::RawNand;

TEST_F(RawNand, WriteWindows) {
  struct Case {
    UINT32 addr, count;
    INT32 result;
  } cases[] = {
      {0x58FFE00, 0x200, 7},  // just below window 1
      {0x0000000, 0x200, 7},  // boot area
      {0x5900000, 0x200, 0},  // first sector of window 1
      {0x64FFE00, 0x200, 0},  // last sector of window 1
      {0x64FFE00, 0x400, 4},  // runs past window 1
      {0x6500000, 0x200, 4},  // between the windows
      {0xF7A0000, 0x200, 0},  // first sector of window 2
      {0xFA3FE00, 0x200, 0},  // last sector of the block layer's usable area (block 2001)
      {0xFA40000, 0x200, 4},  // block 2002: window 2, but the block layer's reserve
      {0xFA7FE00, 0x200, 4},  // block 2003: likewise past the blocks the layer exposes
      {0xFA3FE00, 0x400, 4},  // runs from the last exposed block into the reserve
      {0xFA80000, 0x200, 4},  // after window 2
      {0xFFFFE00, 0x400, 4},  // past the device
      {0x5900100, 0x200, 4},  // not on a sector boundary
  };
  std::vector<UINT8> data = Pattern(0x400, 1);
  for (const Case& c : cases)
    EXPECT_EQ(Flash_Write_Data(data.data(), c.addr, c.count), c.result) << std::hex << c.addr;
}

// Blocks 2002 and 2003 lie inside window 2 but belong to the block
// management layer's reserve on this chip (2048 blocks, 46 reserved): raw
// access ends at the last block the layer exposes, so they are past the
// device (4), as any range beyond it.
TEST_F(RawNand, EraseWindows) {
  struct Case {
    UINT32 first, count;
    INT32 result;
  } cases[] = {
      {0, 1, 7},    {375, 1, 7},  {377, 1, 7},  {711, 1, 7},   {376, 1, 0},  {712, 96, 0},
      {800, 9, 4},  {808, 1, 4},  {1000, 1, 4}, {1981, 21, 0}, {2001, 1, 0}, {2002, 1, 4},
      {2003, 1, 4}, {2001, 2, 4}, {2004, 1, 4}, {2047, 2, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Flash_Erase(c.first, c.count), c.result) << c.first << "+" << c.count;
}

TEST_F(RawNand, EraseClearsWrittenSectors) {
  std::vector<UINT8> data = Pattern(2048, 2), back(2048);
  ASSERT_EQ(Flash_Write_Data(data.data(), 0x5920000, 2048), 0);
  ASSERT_EQ(Flash_Read_Data(back.data(), 0x5920000, 2048), 0);
  EXPECT_EQ(back, data);
  ASSERT_EQ(Flash_Erase(0x5920000 / 0x20000, 1), 0);
  ASSERT_EQ(Flash_Read_Data(back.data(), 0x5920000, 2048), 0);
  EXPECT_EQ(back, std::vector<UINT8>(2048, 0xFF));
}

// Byte ranges with partial first and last sectors, across page and block
// boundaries, read back what whole-sector writes stored.
TEST_F(RawNand, ByteReadsAcrossSectorBoundaries) {
  const UINT32 base = 0x591F000;  // 4 KiB before a block boundary
  std::vector<UINT8> data = Pattern(16 * 512, 3);
  ASSERT_EQ(Flash_Write_Data(data.data(), base, data.size()), 0);
  struct Case {
    UINT32 offset, count;
  } cases[] = {{0x1FC, 10}, {0, 512},     {1, 1},    {100, 5000},
               {511, 2},    {3000, 4096}, {0, 8192}, {4095, 2}};
  for (const Case& c : cases) {
    std::vector<UINT8> back(c.count, 0xEE);
    ASSERT_EQ(Flash_Read_Data(back.data(), base + c.offset, c.count), 0) << c.offset;
    EXPECT_EQ(0, std::memcmp(back.data(), data.data() + c.offset, c.count))
        << c.offset << "+" << c.count;
  }
}

TEST_F(RawNand, ReadOfErasedBootAreaAndPastTheEnd) {
  std::vector<UINT8> back(10, 0);
  EXPECT_EQ(Flash_Read_Data(back.data(), 0x1FC, 10), 0);
  EXPECT_EQ(Flash_Read_Data(back.data(), 0x0FFFFFFC, 10), 4);  // passes the last byte
  EXPECT_EQ(Flash_Read_Data(back.data(), 0xFA40000, 10), 4);   // block 2002: the reserve
  EXPECT_EQ(Flash_Read_Data(back.data(), 0xFA3FFFC, 10), 4);   // from block 2001 into it
  std::vector<UINT8> end(16);
  EXPECT_EQ(Flash_Read_Data(end.data(), 0xFA3FFF0, 16), 0);  // the end of block 2001
  EXPECT_TRUE(NANDLoadImage(0x2F00000, 10, back.data()));
  EXPECT_FALSE(NANDLoadImage(0x0FFFFFFC, 10, back.data()));
}

// A write of a length that ends inside a sector pads that sector with
// zeros; the caller's buffer holds exactly the length (AddressSanitizer
// would report any read beyond it).
TEST_F(RawNand, ShortLastSectorIsPaddedWithZeros) {
  for (UINT32 len : {1u, 300u, 700u, 1535u}) {
    std::vector<UINT8> exact = Pattern(len, len);
    const UINT32 addr = 0x5940000 + 0x1000 * (len % 7);
    ASSERT_EQ(Flash_Write_Data(exact.data(), addr, len), 0) << len;
    const UINT32 whole = (len + 511) / 512 * 512;
    std::vector<UINT8> back(whole);
    ASSERT_EQ(Flash_Read_Data(back.data(), addr, whole), 0);
    EXPECT_EQ(0, std::memcmp(back.data(), exact.data(), len)) << len;
    for (UINT32 i = len; i < whole; ++i) ASSERT_EQ(back[i], 0) << len << " at " << i;
  }
}

TEST_F(RawNand, DefaultPartitionTableIsTheBoards) {
  QUORINPartI t;
  _FlashBuildDefaultPartI(&t);
  UINT8 bytes[512];
  _BmlEncodePartI(&t, bytes);
  const UINT8 head[] = {'Q',  'R',  'N',  'P',  'A',  'R',  'T',  'I',
                        0x00, 0x10, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00};
  EXPECT_EQ(0, std::memcmp(bytes, head, sizeof(head)));
  const UINT32 rows[6][4] = {{0, 0x22, 1, 27},          {3, 0x22, 28, 228},
                             {0x10000000, 1, 256, 552}, {8, 1, 808, 1173},
                             {0x10000001, 1, 1981, 5},  {0x10000002, 1, 1986, 16}};
  for (int r = 0; r < 6; ++r)
    for (int f = 0; f < 4; ++f) {
      const UINT8* p = bytes + 16 + 16 * r + 4 * f;
      EXPECT_EQ(UINT32(p[0]) | UINT32(p[1]) << 8 | UINT32(p[2]) << 16 | UINT32(p[3]) << 24,
                rows[r][f]);
    }
}

TEST_F(RawNand, FixedEntryPoints) {
  UINT32 blocks = 0;
  EXPECT_EQ(Flash_Get_Total_Block_Num(&blocks), 0);
  EXPECT_EQ(blocks, 2048u);
  UINT8 maker = 0, device = 0;
  EXPECT_EQ(Flash_Read_ID(&maker, &device), 0);
  EXPECT_EQ(maker, 0xEC);
  EXPECT_EQ(device, 0xDA);
  EXPECT_EQ(Flash_Reset(), 0);
  EXPECT_EQ(Flash_Lock(), 0);
  EXPECT_EQ(Flash_Unlock(), 0);
  EXPECT_EQ(Flash_Init(FALSE), 0);  // later calls do nothing
  FlashAcquireMutex();              // before the OS layer: nothing to take
  FlashReleaseMutex();
  EXPECT_TRUE(capture::Reports().empty());
}

TEST_F(RawNand, InitialisationHappensOnce) {
  // A fresh layer: the first call does the work.
  EXPECT_EQ(Flash_Init(FALSE), 0);
  capture::Reset();
  // Already initialised: a later forced request is not looked at.
  EXPECT_EQ(Flash_Init(TRUE), 0);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST(RawNandKernel, ReadWithInterruptsMaskedIsReported) {
  capture::ExpectReports(ASSERTION_ASSERT, "!INTLOCK");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([] {
    __OsSetOsInitilized();
    std::vector<UINT8> back(16);
    int prev = KnDisableInterrupts();
    EXPECT_EQ(Flash_Read_Data(back.data(), 0x5900000, 16), 6);
    KnRestoreInterrupts(prev);
  });
  auto reports = capture::ReportsOfKind(ASSERTION_ASSERT);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(
      reports[0].message,
      "Flash_Read_Data : code paging called in INTLOCK status. abort address (0x0), status(0x0)\n");
}

TEST(RawNandStart, FailedOpenAndForcedFormatAreFatal) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xDA, &g));
  hostnand::NandChip chip(g);  // never formatted: the volume cannot open
  hostnand::NandSetBoardChip(&chip);
  EXPECT_NE(Flash_Init(TRUE), 0);
  EXPECT_NE(Flash_Init(FALSE), 0);
  auto reports = capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].message.find("force"), std::string::npos);
  EXPECT_NE(reports[1].message.find("BML_Open(0) failed"), std::string::npos);
  hostnand::NandSetBoardChip(nullptr);
}

// The flash mutex comes into being at the first acquire after the OS layer
// reports itself initialised; before that acquiring does nothing. It is
// recursive, so the download-flag calls can take it around raw reads that
// take it again.
TEST_F(RawNand, FlashMutexAppearsOnceTheOsLayerIsUp) {
  capture::Install();
  RunInKernel([] {
    __OsSetOsInitilized();
    TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask h =
        OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    FlashAcquireMutex();
    FlashReleaseMutex();
    EXPECT_EQ(OsGetMutexByName("FlashMutex"), INVALID_HOBJ);
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
    FlashAcquireMutex();
    EXPECT_NE(OsGetMutexByName("FlashMutex"), INVALID_HOBJ);
    EXPECT_TRUE(OemEnableHomeDLFlag(0xFFFE));  // takes the mutex again inside
    EXPECT_TRUE(OemCheckHomeDLFlag(0x1));
    FlashReleaseMutex();
  });
  EXPECT_TRUE(capture::ReportsOfKind(ASSERTION_REQUIRE).empty());
}

// With the chip gone (power cut that leaves it off), every request of the
// block layer fails: reads give 6, writes 7, erases 8.
TEST_F(RawNand, FailedRequestsGiveTheirCodes) {
  std::vector<UINT8> buf(1024, 0x5A);
  // The cut strikes the next chip operation, which still completes: the
  // chip is off after it.
  chip_->ArmPowerCut(1, hostnand::PowerCutAction::ChipOff);
  Flash_Read_Data(buf.data(), 0x5B00000, 512);
  ASSERT_TRUE(chip_->PowerCutHappened());
  EXPECT_EQ(Flash_Read_Data(buf.data(), 0x5A00000, 1024), 6);
  EXPECT_EQ(Flash_Read_Data(buf.data(), 0x5A00010, 10), 6);
  EXPECT_EQ(Flash_Write_Data(buf.data(), 0x5A00000, 1024), 7);
  EXPECT_EQ(Flash_Write_Data(buf.data(), 0x5A00000, 100), 7);
  EXPECT_EQ(Flash_Erase(720, 1), 8);
  EXPECT_FALSE(OemSetHomeDLFlag(0xFFFE));
  UINT32 w = 0;
  EXPECT_FALSE(OemGetHomeDLFlag(&w));
  HeaderInformation h;
  EXPECT_FALSE(OemNandInfoRead(&h));
}
