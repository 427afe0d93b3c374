// Device media of the NV manager: the choice and repair of an item-file
// pair, whole and partial flushes (only changed pieces, copy 0 finished
// before copy 1), power cuts at every file write of a flush, and the flash
// ring of records in raw NAND with its start-up scan and erase-ahead, cut
// at every NAND operation. Item files live on the RAM file system mounted
// as the main volume; the flash ring on the board's NAND chip model.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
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
  UINT32 lastSlot = FLASH_NV_START + W * 63;
  ASSERT_EQ(Flash_Write_Data(r.data(), lastSlot, W), 0);
  EXPECT_EQ(LastIndex(), 0xFFFFFFFFu);
  UINT8 w[4];
  ASSERT_EQ(Flash_Read_Data(w, lastSlot, 4), 0);
  EXPECT_EQ(w[0], 0xFF);
}

// The ring keeps to its one block: the start-up header area right after it
// (0x6420000) is neither read as records nor erased, however often the ring
// wraps.
TEST_F(FlashRing, HeaderAreaAfterTheBlockIsNeverPartOfTheRing) {
  std::vector<UINT8> header(2224, 0);
  for (size_t i = 0; i < header.size(); ++i) header[i] = (UINT8)(i * 7 + 1);
  std::memset(&header[0], 0x7F, 4);  // would pass for the newest record
  ASSERT_EQ(Flash_Write_Data(header.data(), FLASH_NV_FORMER_BLOCK, (UINT32)header.size()), 0);
  std::vector<UINT8> r = Record(3);
  ASSERT_EQ(Flash_Write_Data(r.data(), FLASH_NV_START, W), 0);
  EXPECT_EQ(LastIndex(), 3u);
  for (UINT32 i = 4; i <= 200; ++i) {
    std::vector<UINT8> rec = Record(i);
    ASSERT_TRUE(_NvDeviceMedia()->writeFlashRecord(rec.data(), W)) << i;
  }
  EXPECT_EQ(LastIndex(), 200u);
  std::vector<UINT8> back(header.size());
  ASSERT_EQ(Flash_Read_Data(back.data(), FLASH_NV_FORMER_BLOCK, (UINT32)back.size()), 0);
  EXPECT_EQ(back, header);
}

// A board of the former two-block ring: the newest record, in either block,
// is found at the first start and the second block is handed back erased.
TEST_F(FlashRing, RecordsOfTheFormerSecondBlockAreTakenOverOnce) {
  struct Case {
    const char* what;
    UINT32 first0, last0;  // records in the area's block (0: none)
    UINT32 first1, last1;  // records in the former second block
    UINT32 newest;
  } cases[] = {
      {"newest in the second block", 1, 64, 65, 70, 70},
      {"newest in the first block", 129, 135, 65, 128, 135},
      {"first block erased, cut before its next record", 0, 0, 65, 128, 128},
      {"first block full, second block erased", 1, 64, 0, 0, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Flash_Erase(FLASH_NV_START / FLASH_NV_BLOCK_SIZE, 1), 0);
    ASSERT_EQ(Flash_Erase(FLASH_NV_FORMER_BLOCK / FLASH_NV_BLOCK_SIZE, 1), 0);
    for (UINT32 i = c.first0; c.first0 != 0 && i <= c.last0; ++i)
      ASSERT_EQ(Flash_Write_Data(Record(i).data(), FLASH_NV_START + (i - c.first0) * W, W), 0);
    for (UINT32 i = c.first1; c.first1 != 0 && i <= c.last1; ++i)
      ASSERT_EQ(Flash_Write_Data(Record(i).data(), FLASH_NV_FORMER_BLOCK + (i - c.first1) * W, W),
                0);
    EXPECT_EQ(LastIndex(), c.newest);
    UINT8 w[4];
    ASSERT_EQ(Flash_Read_Data(w, FLASH_NV_FORMER_BLOCK, 4), 0);
    EXPECT_EQ(w[0], 0xFF) << "second block not handed back";
    EXPECT_EQ(LastIndex(), c.newest) << "second start";
    // The ring goes on from the newest record.
    _NvDeviceMediaReset();
    std::vector<UINT8> next = Record(c.newest + 1);
    ASSERT_TRUE(_NvDeviceMedia()->writeFlashRecord(next.data(), W));
    EXPECT_EQ(LastIndex(), c.newest + 1);
  }
}

TEST_F(FlashRing, WriteThatErasesUnderTheLastRecordIsAnnounced) {
  EXPECT_EQ(LastIndex(), 0xFFFFFFFFu);
  std::vector<UINT32> announced;
  for (UINT32 i = 1; i <= 130; ++i) {
    if (_NvDeviceMedia()->flashWriteErasesLastRecord(W)) announced.push_back(i);
    std::vector<UINT8> r = Record(i);
    ASSERT_TRUE(_NvDeviceMedia()->writeFlashRecord(r.data(), W)) << i;
  }
  // 63 slots a turn: the last slot of the block never takes a record.
  EXPECT_EQ(announced, (std::vector<UINT32>{64, 127}));
}

// ---- The manager over a power cut of the ring's erase -----------------------------------
// Item files as host files in a folder beside the chip image: a sweep cuts
// only the NAND, and what the media wrote into the files is there at the
// next boot, as the main volume would keep it. Every cut starts from the
// prepared folder.
namespace hostfiles {
std::string gPrepared, gWork;
FILE* gOpen[8];
std::string gName[8];              // the file's name without "/NV/"
std::vector<std::string> gWrites;  // "name:offset:len" of every write

std::string Path(const char* p) { return gWork + p; }
HObj Slot(FILE* f) {
  if (f == nullptr) return INVALID_HOBJ;
  for (int i = 0; i < 8; ++i)
    if (gOpen[i] == nullptr) return gOpen[i] = f, i;
  std::fclose(f);
  return INVALID_HOBJ;
}
HObj Named(HObj h, const char* p) {
  if (h != INVALID_HOBJ) gName[h] = std::string(p).substr(4);
  return h;
}
HObj Open(const char* p, UINT32) { return Named(Slot(std::fopen(Path(p).c_str(), "r+b")), p); }
HObj Create(const char* p, UINT32 mode) {
  std::filesystem::create_directories(std::filesystem::path(Path(p)).parent_path());
  FILE* f = (mode & FM_TRUNCATE) ? nullptr : std::fopen(Path(p).c_str(), "r+b");
  return Named(Slot(f ? f : std::fopen(Path(p).c_str(), "w+b")), p);
}
BOOL Close(HObj h) {
  BOOL ok = std::fclose(gOpen[h]) == 0;
  gOpen[h] = nullptr;
  return ok;
}
BOOL Read(HObj h, void* b, UINT32 n, UINT32* got) {
  *got = (UINT32)std::fread(b, 1, n, gOpen[h]);
  return TRUE;
}
BOOL Write(HObj h, const void* b, UINT32 n) {
  gWrites.push_back(gName[h] + ":" + std::to_string(std::ftell(gOpen[h])) + ":" +
                    std::to_string(n));
  return std::fwrite(b, 1, n, gOpen[h]) == n;
}
BOOL Seek(HObj h, int whence, INT32 off) { return std::fseek(gOpen[h], off, whence) == 0; }
BOOL Remove(const char* p) { return std::remove(Path(p).c_str()) == 0; }
BOOL Exists(const char* p) { return std::filesystem::exists(Path(p)); }
const NvFileOps kOps = {Open, Create, Close, Read, Write, Seek, Remove, Exists};

// Makes the work folder a copy of the prepared one.
void StartFromPrepared() {
  std::filesystem::remove_all(gWork);
  std::filesystem::copy(gPrepared, gWork, std::filesystem::copy_options::recursive);
}
}  // namespace hostfiles

// The platform, the main volume for the manager's folder, and the manager
// over the device media with the host-file item files.
void StartManagerOverDevice(NandChip& chip) {
  evplatform::BootEventPlatform();
  HTask h = OsCreateTaskEx("TestMain", 10050, nullptr, 0, nullptr, DID_ORVEL_BUILT_IN, 0, nullptr);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
  nvtest::MountMainVolumeWithNvFolder();
  BootBoard(chip);
  _NvSetFileOps(&hostfiles::kOps);
  _NvSetStorageMedia(_NvDeviceMedia());
  TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
}

// A write-through changes the item's own bytes and the trailer of each copy,
// copy 0 first; a flush of the same item writes its 2048-byte piece.
TEST(NvDeviceMedia, WriteThroughStoresOnlyTheItemAndTheTrailer) {
  std::unique_ptr<NandChip> chip = nvtest::FormattedBoard();
  hostfiles::gWork = powercut::MakeTempDir("nvitem");
  std::vector<std::string> writeThrough, flush;
  RunInKernel([&] {
    StartManagerOverDevice(*chip);
    TASK_ASSERT(ASSERT_TRUE(NvWriteInt(NV_SI_PHONE_DIM, 3)));
    hostfiles::gWrites.clear();
    TASK_ASSERT(ASSERT_TRUE(NvWriteInt(NV_SI_PHONE_DIM, 4)));
    writeThrough = hostfiles::gWrites;
    hostfiles::gWrites.clear();
    TASK_ASSERT(ASSERT_TRUE(NvSetInt(NV_SI_PHONE_DIM, 5)));
    NvFlush();
    flush = hostfiles::gWrites;
    _NvSetStorageMedia(nullptr);
    _NvSetFileOps(nullptr);
  });
  const std::string off = std::to_string(4 * NV_SI_PHONE_DIM);
  const std::string trailer = std::to_string(_NvFileLength(NV_SYSTEM_FILE) - 8);
  UINT32 intBytes, strBytes, longBytes;
  _NvFileRegions(NV_SYSTEM_FILE, &intBytes, &strBytes, &longBytes);
  const std::string piece = "0:" + std::to_string(std::min<UINT32>(2048, intBytes));
  EXPECT_EQ(writeThrough,
            (std::vector<std::string>{
                "nv_system_0.cfg:" + off + ":4", "nv_system_0.cfg:" + trailer + ":8",
                "nv_system_1.cfg:" + off + ":4", "nv_system_1.cfg:" + trailer + ":8"}));
  EXPECT_EQ(flush, (std::vector<std::string>{
                       "nv_system_0.cfg:" + piece, "nv_system_0.cfg:" + trailer + ":8",
                       "nv_system_1.cfg:" + piece, "nv_system_1.cfg:" + trailer + ":8"}));
}

// A power cut at every NAND operation of the flush that erases the ring's
// block under its last record: the flash item reads old or new at the next
// start, and no other item falls back to its default.
TEST(FlashRingPowerCut, FlushThatErasesTheBlockLeavesOldOrNewAndNothingReset) {
  std::string dir = powercut::MakeTempDir("nvring");
  hostfiles::gPrepared = dir + "/files";
  hostfiles::gWork = dir + "/work";
  std::filesystem::create_directories(hostfiles::gPrepared);
  powercut::Scenario s;
  s.image = dir + "/nand.img";
  s.runner = [](const std::function<void()>& work) {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    RunInKernel([&] { work(); });
  };
  ASSERT_TRUE(powercut::PrepareImage(s.image, BoardGeometry(), [&](NandChip& chip) {
    FormatBoard(chip);
    hostfiles::gWork = hostfiles::gPrepared;
    RunInKernel([&] {
      StartManagerOverDevice(chip);
      TASK_ASSERT(ASSERT_TRUE(NvWriteInt(NV_SI_PHONE_DIM, 9)));
      TASK_ASSERT(ASSERT_TRUE(NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, 100)));
      // Records of another flash item up to the last slot before the erase.
      for (INT32 v = 0; !_NvGetStorageMedia()->flashWriteErasesLastRecord(2048); v ^= 1)
        TASK_ASSERT(ASSERT_TRUE(NvWriteInt(NV_SI_UPLOAD_DISABLED, v)));
    });
    hostfiles::gWork = dir + "/work";
  }));
  s.boot = [](NandChip& chip) {
    hostfiles::StartFromPrepared();
    StartManagerOverDevice(chip);
  };
  s.operation = [](NandChip&) { NvWriteInt(NV_SI_SYSTEM_DEBUG_LEVEL, 200); };
  s.verify = [](NandChip& chip, uint64_t cutAt) -> std::string {
    StartManagerOverDevice(chip);
    INT32 level = NvGetInt(NV_SI_SYSTEM_DEBUG_LEVEL), dim = NvGetInt(NV_SI_PHONE_DIM);
    if (dim != 9) return "an item of the files went back to " + std::to_string(dim);
    if (level != 100 && level != 200) return "flash item reads " + std::to_string(level);
    if (cutAt == 0 && level != 200) return "completed flush not found";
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
  EXPECT_EQ(GetMagicCodeWriten(), 1);
}

// Creation makes the item folder on a main volume that lacks it: the
// pairs of item files are then created in it.
TEST(NvDeviceMedia, CreationMakesTheItemFolder) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  std::unique_ptr<NandChip> chip = nvtest::FormattedBoard();
  BOOL folder = FALSE, files = TRUE;
  RunInKernel([&] {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    FmFileAttribute a;
    TASK_ASSERT(ASSERT_FALSE(FmGetFileAttributes(NV_FOLDER, &a)));
    _NvDeviceMediaReset();
    _NvSetStorageMedia(_NvDeviceMedia());
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    folder = FmGetFileAttributes(NV_FOLDER, &a) && (a.attribute & FM_ATTRIBUTE_DIR) != 0;
    for (int f = 0; f < NV_FILE_MAX; ++f)
      for (int c = 0; c < 2; ++c) files = files && FmGetFileAttributes(NvItemFileNames[f][c], &a);
    _NvSetStorageMedia(nullptr);
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
  });
  EXPECT_TRUE(folder);
  EXPECT_TRUE(files);
}

}  // namespace
