// Device media of the NV manager: the choice and repair of an item-file
// pair, whole and partial flushes (only changed pieces, copy 0 finished
// before copy 1), power cuts at every file write of a flush, and the flash
// ring of records in raw NAND with its start-up scan and erase-ahead, cut
// at every NAND operation. Item files live on the RAM file system mounted
// as the main volume; the flash ring on the board's NAND chip model.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Bml.h"
#include "Capture.h"
#include "EmSeams.h"
#include "EventMgr.h"
#include "EventPlatform.h"
#include "FileMgr.h"
#include "Harness.h"
#include "MemMgr.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "NvInternal.h"
#include "NvMgr.h"
#include "NvStorage.h"
#include "NvTestSupport.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "PowerCut.h"
#include "nand/NandChip.h"

using hostnand::NandChip;
using nvtest::BoardGeometry;
using nvtest::FormatBoard;

namespace {

constexpr int kFile = NV_WINSET_FILE;

// ---- Item files over the RAM file system -------------------------------------------
void RunFs(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    nvtest::MountMainVolumeWithNvFolder();
    _NvDeviceMediaReset();
    body();
  });
}

// File operations that record every write and cut the power after a
// budget of writes (the cutting write stores only its first half).
struct Cut {
  long budget = -1;
  bool dead = false;
  std::vector<std::string> writes;  // "path-index:offset:len"
};
Cut gCut;
std::map<HObj, std::pair<std::string, UINT32>> gPos;

HObj CutOpen(const char* p, UINT32 m) {
  HObj h = FmOpenFile(p, m);
  if (h != INVALID_HOBJ) gPos[h] = {p, 0};
  return h;
}
HObj CutCreate(const char* p, UINT32 m) {
  if (gCut.dead) return INVALID_HOBJ;
  HObj h = FmCreateFile(p, m);
  if (h != INVALID_HOBJ) gPos[h] = {p, 0};
  return h;
}
BOOL CutClose(HObj h) { return FmCloseFile(h); }
BOOL CutSeek(HObj h, int whence, INT32 off) {
  if (whence == SEEK_SET) gPos[h].second = (UINT32)off;
  return FmSeekFile(h, whence, off);
}
BOOL CutWrite(HObj h, const void* p, UINT32 len) {
  if (gCut.dead) return FALSE;
  gCut.writes.push_back(gPos[h].first + ":" + std::to_string(gPos[h].second) + ":" +
                        std::to_string(len));
  if (gCut.budget == 0) {
    gCut.dead = true;
    FmWriteFile(h, p, len / 2);
    return FALSE;
  }
  if (gCut.budget > 0) --gCut.budget;
  gPos[h].second += len;
  return FmWriteFile(h, p, len);
}
BOOL CutRemove(const char* p) { return gCut.dead ? FALSE : FmRemoveFile(p); }
BOOL CutExists(const char* p) { return _NvFileManagerOps()->exists(p); }
const NvFileOps kCutOps = {CutOpen,  CutCreate, CutClose,  FmReadFile,
                           CutWrite, CutSeek,   CutRemove, CutExists};

UINT32 Len() { return _NvFileLength(kFile); }

std::vector<UINT8> Image(UINT8 seed, UINT32 age, bool good = true) {
  std::vector<UINT8> v(Len());
  for (size_t i = 0; i + 8 < v.size(); ++i) v[i] = (UINT8)(seed + i * 3);
  UINT32 sum = _NvChecksum(v.data(), Len() - 8) + (good ? 0 : 1);
  std::memcpy(&v[Len() - 8], &sum, 4);
  std::memcpy(&v[Len() - 4], &age, 4);
  return v;
}

void Store(int copy, const std::vector<UINT8>& v) {
  HFile h = FmCreateFile(NvItemFileNames[kFile][copy], FM_WRITE | FM_TRUNCATE);
  ASSERT_NE(h, INVALID_HOBJ);
  ASSERT_TRUE(FmWriteFile(h, v.data(), (UINT32)v.size()));
  ASSERT_TRUE(FmCloseFile(h));
}

std::vector<UINT8> Stored(int copy) {
  std::vector<UINT8> v(Len() + 16);
  HFile h = FmOpenFile(NvItemFileNames[kFile][copy], FM_READ);
  if (h == INVALID_HOBJ) return {};
  UINT32 n = 0, total = 0;
  while (total < v.size() && FmReadFile(h, v.data() + total, (UINT32)v.size() - total, &n) && n > 0)
    total += n;
  FmCloseFile(h);
  v.resize(total);
  return v;
}

TEST(NvItemFiles, PairIsChosenByAgeAndChecksumAndTheOtherRepaired) {
  struct Case {
    const char* what;
    UINT32 age0;
    bool good0;
    UINT32 age1;
    bool good1;
    int chosen;  // -1: unusable
  } cases[] = {
      {"ages 1000 and 0: copy 1 wrapped and is newer", 1000, true, 0, true, 1},
      {"ages 0 and 1000: copy 0", 0, true, 1000, true, 0},
      {"greater age wins", 4, true, 5, true, 1},
      {"equal ages, copy 1 damaged", 7, true, 7, false, 0},
      {"newer copy damaged, older used", 3, true, 4, false, 0},
      {"both damaged", 3, false, 4, false, -1},
  };
  RunFs([&] {
    for (const Case& c : cases) {
      _NvDeviceMediaReset();
      std::vector<UINT8> v0 = Image(10, c.age0, c.good0), v1 = Image(20, c.age1, c.good1);
      Store(0, v0);
      Store(1, v1);
      std::vector<UINT8> out(Len());
      BOOL ok = _NvDeviceMedia()->readFile(kFile, out.data(), Len());
      if (c.chosen < 0) {
        EXPECT_FALSE(ok) << c.what;
        continue;
      }
      EXPECT_TRUE(ok) << c.what;
      const std::vector<UINT8>& want = c.chosen == 0 ? v0 : v1;
      EXPECT_EQ(out, want) << c.what;
      EXPECT_EQ(Stored(0), want) << c.what;
      EXPECT_EQ(Stored(1), want) << c.what;
    }
  });
}

TEST(NvItemFiles, MissingPairIsCreatedEmpty) {
  RunFs([] {
    std::vector<UINT8> out(Len());
    EXPECT_FALSE(_NvDeviceMedia()->readFile(kFile, out.data(), Len()));
    EXPECT_TRUE(Stored(0).empty());
    EXPECT_TRUE(Stored(1).empty());
    FmFileAttribute a;
    EXPECT_TRUE(FmGetFileAttributes(NvItemFileNames[kFile][1], &a));
  });
}

TEST(NvItemFiles, LaterFlushWritesOnlyChangedPiecesCopyZeroFirst) {
  RunFs([] {
    _NvSetFileOps(&kCutOps);
    gCut = Cut{};
    std::vector<UINT8> v = Image(1, 1);
    ASSERT_TRUE(_NvDeviceMedia()->writeFile(kFile, v.data(), Len()));
    EXPECT_EQ(gCut.writes.size(), 2u);  // whole image into each copy
    // One integer (piece 0) and one long string (last region) change.
    v[8] ^= 0xFF;
    v[Len() - 9] ^= 0xFF;
    UINT32 age = 2, sum = _NvChecksum(v.data(), Len() - 8);
    std::memcpy(&v[Len() - 8], &sum, 4);
    std::memcpy(&v[Len() - 4], &age, 4);
    gCut.writes.clear();
    ASSERT_TRUE(_NvDeviceMedia()->writeFile(kFile, v.data(), Len()));
    UINT32 intBytes, strBytes, longBytes;
    _NvFileRegions(kFile, &intBytes, &strBytes, &longBytes);
    UINT32 lastPiece = intBytes + strBytes + (longBytes - 1) / 2048 * 2048;
    UINT32 lastLen = intBytes + strBytes + longBytes - lastPiece;
    std::string c0 = NvItemFileNames[kFile][0], c1 = NvItemFileNames[kFile][1];
    std::vector<std::string> want = {
        c0 + ":0:" + std::to_string(std::min<UINT32>(2048, intBytes)),
        c0 + ":" + std::to_string(lastPiece) + ":" + std::to_string(lastLen),
        c0 + ":" + std::to_string(Len() - 8) + ":8",
        c1 + ":0:" + std::to_string(std::min<UINT32>(2048, intBytes)),
        c1 + ":" + std::to_string(lastPiece) + ":" + std::to_string(lastLen),
        c1 + ":" + std::to_string(Len() - 8) + ":8",
    };
    EXPECT_EQ(gCut.writes, want);
    EXPECT_EQ(Stored(0), v);
    EXPECT_EQ(Stored(1), v);
  });
}

// Power cut at every write of a partial flush; the next start reads the
// old or the new image, from a pair that is whole again.
TEST(NvItemFiles, PowerCutDuringAPartialFlushLeavesOldOrNew) {
  std::vector<UINT8> oldV = Image(1, 1), newV = oldV;
  for (UINT32 off : {0u, 5000u, 20000u}) newV[off] ^= 0x5A;
  UINT32 age = 2, sum = _NvChecksum(newV.data(), Len() - 8);
  std::memcpy(&newV[Len() - 8], &sum, 4);
  std::memcpy(&newV[Len() - 4], &age, 4);
  RunFs([&] {
    _NvSetFileOps(&kCutOps);
    for (long cut = 0; cut <= 8; ++cut) {
      _NvDeviceMediaReset();
      gCut = Cut{};
      EXPECT_TRUE(_NvDeviceMedia()->writeFile(kFile, oldV.data(), Len()));
      gCut.budget = cut;
      _NvDeviceMedia()->writeFile(kFile, newV.data(), Len());
      // Power-on.
      gCut = Cut{};
      _NvDeviceMediaReset();
      std::vector<UINT8> out(Len());
      EXPECT_TRUE(_NvDeviceMedia()->readFile(kFile, out.data(), Len())) << "cut " << cut;
      // The items (everything before the trailer) are the old or the new
      // ones, in the copy chosen and in the other one.
      auto items = [](const std::vector<UINT8>& v) {
        return std::vector<UINT8>(v.begin(), v.begin() + std::min<size_t>(v.size(), Len() - 8));
      };
      bool isOld = items(out) == items(oldV), isNew = items(out) == items(newV);
      EXPECT_TRUE(isOld || isNew) << "cut " << cut;
      if (cut >= 8) {
        EXPECT_EQ(out, newV);
      }
      for (int c = 0; c < 2; ++c) {
        std::vector<UINT8> st = Stored(c);
        EXPECT_TRUE(items(st) == items(oldV) || items(st) == items(newV)) << "cut " << cut;
      }
      EXPECT_EQ(items(Stored(0)), items(out)) << "cut " << cut;
    }
  });
}

// ---- Flash ring on the NAND -------------------------------------------------------------
// A fresh boot of the board's chip with the device media forgetting what
// they had found.
void BootBoard(NandChip& chip) {
  nvtest::BootBoard(chip);
  _NvDeviceMediaReset();
}

constexpr UINT32 W = 2048;

std::vector<UINT8> Record(UINT32 index) {
  std::vector<UINT8> r(W, 0);
  std::memcpy(&r[0], &index, 4);
  for (UINT32 i = 4; i < 40; ++i) r[i] = (UINT8)(index + i);
  std::memcpy(&r[W - 4], &index, 4);
  return r;
}

UINT32 LastIndex() {
  _NvDeviceMediaReset();
  std::vector<UINT8> r(W);
  if (!_NvDeviceMedia()->readFlashRecord(r.data(), W)) return 0xFFFFFFFFu;
  if (r != Record(r[0] | r[1] << 8 | r[2] << 16 | (UINT32)r[3] << 24)) return 0xEEEEEEEEu;
  return r[0] | r[1] << 8 | r[2] << 16 | (UINT32)r[3] << 24;
}

class FlashRing : public ::testing::Test {
 protected:
  void SetUp() override {
    chip_ = nvtest::FormattedBoard();
    _NvDeviceMediaReset();
  }
  std::unique_ptr<NandChip> chip_;
};

TEST_F(FlashRing, EmptyAreaHasNoRecordAndIsErased) {
  EXPECT_EQ(LastIndex(), 0xFFFFFFFFu);
  UINT8 w[4];
  ASSERT_EQ(Flash_Read_Data(w, FLASH_NV_START + FLASH_NV_BLOCK_SIZE - 4, 4), 0);
  EXPECT_EQ(w[0], 0xFF);
}

TEST_F(FlashRing, EveryRecordIsFoundAgainAfterARestartAcrossWraps) {
  EXPECT_EQ(LastIndex(), 0xFFFFFFFFu);
  for (UINT32 i = 1; i <= 200; ++i) {
    std::vector<UINT8> r = Record(i);
    ASSERT_TRUE(_NvDeviceMedia()->writeFlashRecord(r.data(), W)) << i;
    if (i % 7 == 0 || i > 120) {
      ASSERT_EQ(LastIndex(), i) << "after record " << i;
    }
  }
}

TEST_F(FlashRing, BlockWithErasedFirstAndWrittenLastSlotIsErasedAtStart) {
  std::vector<UINT8> r = Record(5);
  UINT32 lastSlot = FLASH_NV_START + FLASH_NV_BLOCK_SIZE + W * 63;
  ASSERT_EQ(Flash_Write_Data(r.data(), lastSlot, W), 0);
  EXPECT_EQ(LastIndex(), 0xFFFFFFFFu);
  UINT8 w[4];
  ASSERT_EQ(Flash_Read_Data(w, lastSlot, 4), 0);
  EXPECT_EQ(w[0], 0xFF);
}

// Power cut at every NAND operation of the flush that erases the next
// block ahead: the next start finds the old record or the new one.
TEST(FlashRingPowerCut, FlushAtTheEraseAheadPointIsOldOrNew) {
  std::string dir = powercut::MakeTempDir("nvring");
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  ASSERT_TRUE(powercut::PrepareImage(s.image, BoardGeometry(), [](NandChip& chip) {
    FormatBoard(chip);
    _NvDeviceMediaReset();
    LastIndex();
    for (UINT32 i = 1; i <= 63; ++i) {
      std::vector<UINT8> r = Record(i);
      _NvDeviceMedia()->writeFlashRecord(r.data(), W);
    }
  }));
  s.boot = [](NandChip& chip) {
    BootBoard(chip);
    LastIndex();
  };
  s.operation = [](NandChip&) {
    std::vector<UINT8> r = Record(64);
    _NvDeviceMedia()->writeFlashRecord(r.data(), W);
  };
  s.verify = [](NandChip& chip, uint64_t cutAt) -> std::string {
    BootBoard(chip);
    UINT32 last = LastIndex();
    if (last != 63 && last != 64) return "record " + std::to_string(last) + " found";
    if (cutAt == 0 && last != 64) return "completed flush not found";
    return "";
  };
  powercut::Report r = powercut::SweepPowerCuts(s);
  EXPECT_GT(r.operations, 1u);
  EXPECT_TRUE(r.failures.empty()) << r.Summary();
}

// The manager over the device media: item files on the main volume, flash
// items in the NAND ring, modem items in the backup block, all read back
// after a restart of the media.
TEST(NvDeviceMedia, ManagerItemsOfEveryMediumSurviveARestart) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  static std::unique_ptr<NandChip> chip;
  INT32 dim = -1, debugLevel = -1, productInfo = -1;
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    HTask h =
        OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    nvtest::MountMainVolumeWithNvFolder();
    chip = std::make_unique<NandChip>(BoardGeometry());
    FormatBoard(*chip);
    _NvDeviceMediaReset();
    _NvSetStorageMedia(_NvDeviceMedia());
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    NvSetInt(NV_SI_PHONE_DIM, 9);
    NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, 3);
    NvWriteInt(NV_SI_PRODUCT_INFO_I, 0x1234);
    EXPECT_TRUE(NvFlush());
    NvSetInt(NV_SI_PHONE_DIM, 1);  // not flushed: lost
    _NvDeviceMediaReset();
    NvReinitialize();
    dim = NvGetInt(NV_SI_PHONE_DIM);
    debugLevel = NvGetInt(NV_SI_SYSTEM_DEBUG_LEVEL);
    productInfo = NvGetInt(NV_SI_PRODUCT_INFO_I);
    _NvSetStorageMedia(nullptr);
  });
  EXPECT_EQ(dim, 9);
  EXPECT_EQ(debugLevel, 3);
  EXPECT_EQ(productInfo, 0x1234);
  UINT32 gen = 0;
  EXPECT_NE(_NvBackupCurrentCopy(&gen), 0);
}

}  // namespace
