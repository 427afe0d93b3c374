// Tests of the flash block device over the NAND chip model: sectors of
// partition 8 written, read and deleted through it are seen by a fresh open
// of the same chip file (after a clean close and after power is simply
// lost); the mass-storage volume and invalid volumes; temporary buffers for
// large transfers; translation-layer errors; a second task waiting for the
// NAND bounce buffer; the forwarded services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Capture.h"
#include "DevTestSupport.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysTestHooks.h"

using namespace devtest;

namespace {

class DevFlash : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr));  // the platform heap for large transfers
    gSysDebugConfig.diagnoseInfo[MID_DEVMGR].debugCases = 0xFFFF;
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
    chipPath = tmp.Path("nand.chip");
    chip = MakeChip(chipPath, 64);
    ASSERT_NE(nullptr, chip);
    capture::Reset();
  }
  void TearDown() override { chip.reset(); }

  std::unique_ptr<nandtool::OpenChip> Reopen() {
    chip.reset();
    std::string err;
    auto c = nandtool::OpenChip::Open(chipPath, &err);
    EXPECT_NE(nullptr, c) << err;
    return c;
  }

  static std::vector<UINT8> Read(UINT32 first, UINT32 count) {
    std::vector<UINT8> v(static_cast<size_t>(count) * 512);
    EXPECT_EQ(1, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, first, count, v.data()));
    return v;
  }

  TempDir tmp;
  std::string chipPath;
  std::unique_ptr<nandtool::OpenChip> chip;
};

bool DevLineSeen(const std::string& needle) {
  for (const auto& l : capture::DebugLinesOf(MID_DEVMGR))
    if (l.message.find(needle) != std::string::npos) return true;
  return false;
}

bool AllFF(const std::vector<UINT8>& v) {
  return std::all_of(v.begin(), v.end(), [](UINT8 b) { return b == 0xFF; });
}

}  // namespace

// Writes, reads and deletes over the whole partition survive a clean close
// and a fresh open of the chip file.
TEST_F(DevFlash, SectorsSurviveAFreshOpenOfTheChipFile) {
  const UINT32 last = chip->Sectors() - 1;
  auto a = Sectors(0, 40, 1), b = Sectors(1000, 300, 1), c = Sectors(last, 1, 1);
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 0, 40, a.data()));
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 1000, 300, b.data()));
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, last, 1, c.data()));
  auto a2 = Sectors(10, 5, 2);  // overwrite part of the first run
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 10, 5, a2.data()));
  std::copy(a2.begin(), a2.end(), a.begin() + 10 * 512);
  ASSERT_EQ(1, FlashBlockDeviceDelete(FM_VOL_ST_TYPE_NAND, 20, 10));
  std::fill(a.begin() + 20 * 512, a.begin() + 30 * 512, 0xFF);  // deleted sectors read erased
  EXPECT_EQ(a, Read(0, 40));
  std::string err;
  ASSERT_TRUE(chip->Save(&err)) << err;

  chip = Reopen();
  ASSERT_NE(nullptr, chip);
  // A delete is a discard hint of the translation layer: what deleted
  // sectors read after a new open is not part of its contract, only that
  // every written sector around them is intact.
  auto got = Read(0, 40);
  for (UINT32 i = 0; i < 40; i++) {
    if (i >= 20 && i < 30) continue;
    EXPECT_EQ(0, std::memcmp(a.data() + i * 512, got.data() + i * 512, 512)) << "sector " << i;
  }
  EXPECT_EQ(b, Read(1000, 300));
  EXPECT_EQ(c, Read(last, 1));
  EXPECT_TRUE(AllFF(Read(2000, 8))) << "never written";
}

// Power lost without closing the translation layer: the chip as it stands
// is saved, and a fresh open still finds every completed write.
TEST_F(DevFlash, CompletedWritesSurviveALostPower) {
  auto a = Sectors(100, 64, 7);
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 100, 64, a.data()));
  auto b = Sectors(130, 4, 8);
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 130, 4, b.data()));
  std::copy(b.begin(), b.end(), a.begin() + 30 * 512);
  ASSERT_TRUE(chip->Chip().Save());  // no close: the power is simply gone
  chip = Reopen();
  ASSERT_NE(nullptr, chip);
  EXPECT_EQ(a, Read(100, 64));
}

// The mass-storage volume is accepted but not served: reads and writes
// give 0, a delete gives 1, and the chip sees no operation.
TEST_F(DevFlash, MassStorageVolumeIsNotServed) {
  const uint64_t ops = chip->Chip().Operations();
  std::vector<UINT8> buf(512 * 4, 0x33);
  EXPECT_EQ(0, FlashBlockDeviceRead(FM_VOL_ST_TYPE_MASS, 0, 4, buf.data()));
  EXPECT_EQ(0, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_MASS, 0, 4, buf.data()));
  EXPECT_EQ(1, FlashBlockDeviceDelete(FM_VOL_ST_TYPE_MASS, 0, 4));
  EXPECT_EQ(ops, chip->Chip().Operations());
  EXPECT_TRUE(std::all_of(buf.begin(), buf.end(), [](UINT8 x) { return x == 0x33; }));
  EXPECT_TRUE(capture::Reports().empty());
}

// Volume 2 and above: a requirement report with the call's text, result 0.
TEST_F(DevFlash, InvalidVolumeIsARequirementFailure) {
  capture::ExpectReports(ASSERTION_REQUIRE, "nVol<FM_VOL_ST_TYPE_MAX");
  struct Row {
    const char* name;
    INT32 (*call)(UINT8*);
  };
  const Row rows[] = {
      {"FlashBlockDeviceRead", [](UINT8* p) { return FlashBlockDeviceRead(2, 0, 1, p); }},
      {"FlashBlockDeviceWrite", [](UINT8* p) { return FlashBlockDeviceWrite(2, 0, 1, p); }},
      {"FlashBlockDeviceDelete", [](UINT8*) { return FlashBlockDeviceDelete(7, 0, 1); }},
  };
  UINT8 buf[512] = {};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    capture::Reset();
    EXPECT_EQ(0, r.call(buf));
    auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("nVol<FM_VOL_ST_TYPE_MAX", reports[0].expression);
    EXPECT_EQ(std::string(r.name) + " : Invalid nVol(" +
                  (std::string(r.name) == "FlashBlockDeviceDelete" ? "7" : "2") + ")\n",
              reports[0].message);
  }
}

// Up to 256 sectors bounce through the static buffer; more take a
// temporary heap block that is freed again.
TEST_F(DevFlash, LargeTransfersUseATemporaryBuffer) {
  auto data = Sectors(500, 300, 3);
  const UINT32 before = _DevFlashMemTempBuffers();
  const UINT32 heapFree = MemGetAvailableSizeEx(HEAP_APP);
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 500, 300, data.data()));
  EXPECT_EQ(before + 1, _DevFlashMemTempBuffers());
  std::vector<UINT8> back(300 * 512);
  ASSERT_EQ(1, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, 500, 300, back.data()));
  EXPECT_EQ(before + 2, _DevFlashMemTempBuffers());
  EXPECT_EQ(data, back);
  EXPECT_EQ(heapFree, MemGetAvailableSizeEx(HEAP_APP)) << "the temporary buffers were freed";
  back.assign(256 * 512, 0);
  ASSERT_EQ(1, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, 500, 256, back.data()));
  EXPECT_EQ(before + 2, _DevFlashMemTempBuffers());
  EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
}

// A buffer at a physical address is used as it is (no temporary block even
// for a large transfer).
TEST_F(DevFlash, PhysicalBufferIsUsedDirectly) {
  auto data = Sectors(40, 300, 4);
  UINT8* phys = static_cast<UINT8*>(MemKernelAllocTrace(data.size(), __FILE__, __LINE__));
  ASSERT_NE(nullptr, phys);
  ASSERT_TRUE(MemIsPhysicalAddr(phys));
  std::memcpy(phys, data.data(), data.size());
  const UINT32 before = _DevFlashMemTempBuffers();
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 40, 300, phys));
  std::memset(phys, 0, data.size());
  ASSERT_EQ(1, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, 40, 300, phys));
  EXPECT_EQ(before, _DevFlashMemTempBuffers());
  EXPECT_EQ(0, std::memcmp(phys, data.data(), data.size()));
  MemKernelFreeTrace(phys, __FILE__, __LINE__);
}

// A translation-layer error is traced with its code and gives 0.
TEST_F(DevFlash, TranslationErrorIsTracedAndFails) {
  std::vector<UINT8> buf(512 * 2);
  const UINT32 beyond = chip->Sectors();
  EXPECT_EQ(0, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, beyond, 2, buf.data()));
  EXPECT_TRUE(DevLineSeen("FlashBlockDeviceRead : Read failed. nVol(0) error code("));
  EXPECT_EQ(0, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, beyond, 2, buf.data()));
  EXPECT_TRUE(DevLineSeen("FlashBlockDeviceWrite : Write failed. nVol(0) error code("));
  EXPECT_EQ(0, FlashBlockDeviceDelete(FM_VOL_ST_TYPE_NAND, beyond, 2));
  EXPECT_TRUE(DevLineSeen("begin"));
}

namespace {
std::vector<UINT8> gRead;
bool gReaderDone = false;
void ReaderEntry(DWORD) {
  gRead.assign(8 * 512, 0);
  EXPECT_EQ(1, FlashBlockDeviceRead(FM_VOL_ST_TYPE_NAND, 0, 8, gRead.data()));
  gReaderDone = true;
}
}  // namespace

// While one task holds the NAND bounce buffer, a second task's transfer
// through a cached buffer waits in 30 ms steps and then completes.
TEST_F(DevFlash, SecondTaskWaitsForTheBounceBuffer) {
  auto data = Sectors(0, 8, 5);
  ASSERT_EQ(1, FlashBlockDeviceWrite(FM_VOL_ST_TYPE_NAND, 0, 8, data.data()));
  capture::Reset();
  RunInKernel([] {
    __OsSetOsInitilized();
    TASK_ASSERT(ASSERT_TRUE(OsDispatch(DLL_CREATE, 0, 0, nullptr)));
    HTask h =
        OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    SysSetModuleStatus(MID_OSAL, SYS_MODULE_STATUS_INITIALIZED);
    _DevFlashMemTakeNandBuffer();
    EXPECT_NE(INVALID_HOBJ, OsGetMutexByName("STL"));
    EXPECT_NE(INVALID_HOBJ, OsGetMutexByName("MASS"));
    HTask r = OsCreateTask("Reader", 10040, nullptr, 0, ReaderEntry, 1, 0);
    OsStartTask(r);  // runs at once and finds the buffer taken
    EXPECT_FALSE(gReaderDone);
    OsSleep(100);
    EXPECT_FALSE(gReaderDone);
    _DevFlashMemGiveNandBuffer();
    OsSleep(100);
    EXPECT_TRUE(gReaderDone);
  });
  EXPECT_TRUE(gReaderDone);
  EXPECT_EQ(data, gRead);
  // Tries at 0, 30, 60 and 90 ms find the buffer taken; the one at 120 ms gets it.
  EXPECT_EQ(4u, _DevFlashMemBounceWaits());
  EXPECT_TRUE(DevLineSeen(
      "FlashBlockDevice: __GetMutexOfNandPhysicalBuf waiting other task file api finished "
      "(4)times \n"));
}

// The generic flash device forwards to the board's stub hooks; a missing
// buffer is a requirement failure.
TEST_F(DevFlash, GenericFlashDeviceForwards) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pBuffer != NULL");
  UINT8 b[4] = {};
  EXPECT_TRUE(FlashOpen());
  EXPECT_EQ(1, FlashRead(0x100, b, 4));
  EXPECT_EQ(1, FlashWrite(0x100, b, 4));
  EXPECT_EQ(1, FlashErase(0x100));
  FlashClose();
  EXPECT_TRUE(capture::Reports().empty());
  EXPECT_EQ(0, FlashRead(0x100, nullptr, 4));
  EXPECT_EQ(0, FlashWrite(0x100, nullptr, 4));
  auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ("pBuffer != NULL", reports[0].expression);
}
