// Journalled release of cluster chains: the order in which FAT16/32 free
// a chain (backwards, a record first), the segment plan of long chains and
// the refusal of chains beyond it, FAT12's logged batches, the FAT copies
// kept in step, erasing on media that need it, and a release cut by a
// power loss at every device write and finished at the next mount.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Kelda4JournalTestSupport.h"

using namespace kelda4test;

namespace {

class Kelda4Release : public Kelda4Journal {
 protected:
  RawGeometry geo;
  // Makes a journalled image, lays out an orphan chain and mounts it.
  bool Prepare(const std::string& mkfs, UINT32 sectors, const std::vector<UINT32>& chain) {
    img = tmp.Path("rel.img");
    if (!MakeJournalImage(img, sectors, mkfs)) return false;
    std::vector<UINT8> b = ReadFile(img);
    geo = ParseGeometry(b);
    RawChain(b, geo, chain);
    WriteFile(img, b);
    return MountImage(img, KELDA4_MOUNT_LOG_INIT);
  }
  UINT32 JournalFirstSector() {
    t_volume_table_entry* v = Vol();
    const t_daza_boot_record& br = v->stBootRecord.u.daza;
    return ((v->stLogFTE.dwMe - 2) << br.dwClusterSizeBits) + br.dwFirstDataSector;
  }
  bool IsJournal(UINT32 sector) {
    UINT32 j = JournalFirstSector();
    return sector >= j && sector < j + 8;
  }
  UINT32 FatSector(UINT32 copy, UINT32 cluster) {
    UINT32 off =
        geo.fatBits == 32 ? 4 * cluster : (geo.fatBits == 16 ? 2 * cluster : cluster + cluster / 2);
    return geo.reserved + copy * geo.fatSectors + off / 512;
  }
};

std::vector<UINT32> Range(UINT32 from, UINT32 n) {
  std::vector<UINT32> v(n);
  for (UINT32 i = 0; i < n; i++) v[i] = from + i;
  return v;
}

}  // namespace

TEST_F(Kelda4Release, Fat32ThreeClusterChainIsFreedThirdSecondFirstAfterOneRecord) {
  // 1000 -> 1300 -> 1600: each entry in its own FAT sector, so the device
  // sees the order in which they were freed.
  ASSERT_TRUE(Prepare("-F 32 -s 1", 68000, {1000, 1300, 1600}));
  t_volume_table_entry* v = Vol();
  dev->ClearLog();
  INT32 r = kelda4_fs_daza_unlink_chain(v, 1000, 0, 1);
  EXPECT_EQ(3, r);
  std::vector<UINT32> writes;
  int records = 0;
  for (const blockdev::LoggedOp& op : dev->Log()) {
    if (op.kind != blockdev::OpKind::Write) continue;
    if (IsJournal(op.sector)) {
      EXPECT_TRUE(writes.empty()) << "the record comes before any FAT change";
      records++;
    } else if (op.sector >= geo.reserved && op.sector < geo.reserved + geo.fats * geo.fatSectors) {
      writes.push_back(op.sector);
    }
  }
  EXPECT_EQ(1, records);
  std::vector<UINT32> expect{FatSector(1, 1600), FatSector(1, 1300), FatSector(1, 1000),
                             FatSector(0, 1600), FatSector(0, 1300), FatSector(0, 1000)};
  EXPECT_EQ(expect, writes);
  Unmount();
  std::vector<UINT8> b = ReadFile(img);
  for (UINT32 c : {1000u, 1300u, 1600u}) EXPECT_EQ(0u, RawGetFat(b, geo, 0, c));
  EXPECT_TRUE(FatsEqual(b, geo));
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
}

TEST(Kelda4ReleasePlan, SegmentsAndTheLongestChain) {
  t_daza_boot_record br;
  std::memset(&br, 0, sizeof br);
  struct Case {
    t_daza_type type;
    UINT32 count;
    INT32 result;
    UINT32 segments, last;
  };
  for (const Case& c :
       {Case{enuDAZA32, 200000, 0, 3, 5440}, Case{enuDAZA32, 97280, 0, 1, 97280},
        Case{enuDAZA32, 97281, 0, 2, 1}, Case{enuDAZA32, 3, 0, 1, 3},
        Case{enuDAZA32, 9241600, 0, 95, 97280}, Case{enuDAZA32, 9241601, KELDA4_ENOSUPPORT, 0, 0},
        Case{enuDAZA16, 194560, 0, 1, 194560}, Case{enuDAZA16, 194561, 0, 2, 1},
        Case{enuDAZA16, 2048u * 9025u + 1, KELDA4_ENOSUPPORT, 0, 0}}) {
    br.enuFAT_Type = c.type;
    UINT32 s = 0, l = 0;
    EXPECT_EQ(c.result, kelda4_fs_daza_release_plan(&br, c.count, &s, &l)) << c.count;
    if (c.result == 0) {
      EXPECT_EQ(c.segments, s) << c.count;
      EXPECT_EQ(c.last, l) << c.count;
    }
  }
  br.enuFAT_Type = enuDAZA32;
  EXPECT_EQ(97280u, kelda4_fs_daza_segment_clusters(&br));
  EXPECT_EQ(9241600u, kelda4_fs_daza_release_limit(&br));
}

TEST_F(Kelda4Release, Fat12ChainOf500IsFreedIn189And189And122WithARecordBeforeEach) {
  ASSERT_TRUE(Prepare("-F 12 -s 1", 2048, Range(20, 500)));
  ASSERT_EQ(12, geo.fatBits);
  t_volume_table_entry* v = Vol();
  dev->ClearLog();
  EXPECT_EQ(500, kelda4_fs_daza_unlink_chain(v, 20, 0, 1));
  // Each record is followed by the FAT writes of its batch.
  std::vector<UINT32> recordSectors;
  int fatWritesBeforeFirstRecord = 0;
  for (const blockdev::LoggedOp& op : dev->Log()) {
    if (op.kind != blockdev::OpKind::Write) continue;
    if (IsJournal(op.sector))
      recordSectors.push_back(op.sector);
    else if (recordSectors.empty())
      fatWritesBeforeFirstRecord++;
  }
  EXPECT_EQ(0, fatWritesBeforeFirstRecord);
  ASSERT_EQ(3u, recordSectors.size());
  Unmount();
  std::vector<UINT8> j = GetJournal(img);
  // Ring: None 0..7, then the three records in slots 0, 1, 2 (stamps 8..10),
  // then the OK of the unmount.
  struct Batch {
    UINT32 start, recorded, meetEoc;
  };
  const Batch want[3] = {{20, 190, 0}, {209, 190, 0}, {398, 122, 1}};
  for (int k = 0; k < 3; k++) {
    t_daza_log l;
    kelda4_fs_daza_log_decode(&j[512 * k], &l, 1);
    EXPECT_EQ(enuLOG_Deallocate, l.dwLogType & 0xFFFF) << k;
    EXPECT_EQ(want[k].start, l.u.stDeallocate.dwStartToFree) << k;
    EXPECT_EQ(want[k].recorded, l.u.stDeallocate.dwIndexMax) << k;
    EXPECT_EQ(want[k].meetEoc, l.u.stDeallocate.bMeetEOC) << k;
    EXPECT_EQ(want[k].start, l.u.stDeallocate.wIndexChain16[0]) << k;
  }
  std::vector<UINT8> b = ReadFile(img);
  for (UINT32 c = 20; c < 520; c++) ASSERT_EQ(0u, RawGetFat(b, geo, 0, c)) << c;
  EXPECT_TRUE(FatsEqual(b, geo));
  EXPECT_EQ(0, Fsck(img).status) << Fsck(img).out;
}

TEST_F(Kelda4Release, ReleaseEndsThePreviousClusterAndCountsTheFreedClusters) {
  ASSERT_TRUE(Prepare("-F 16 -s 1", 16384, {50, 51, 52, 53, 54}));
  t_volume_table_entry* v = Vol();
  UINT32 before = 0;
  ASSERT_EQ(0, kelda4_fs_daza_get_free_clusters(v->wVolId, &v->stBootRecord.u.daza, &before));
  // Keep 50, 51; free 52..54.
  EXPECT_EQ(3, kelda4_fs_daza_unlink_chain_ex(v, 51, 52, 0));
  UINT32 after = 0;
  ASSERT_EQ(0, kelda4_fs_daza_get_free_clusters(v->wVolId, &v->stBootRecord.u.daza, &after));
  EXPECT_EQ(before + 3, after);
  EXPECT_EQ(KELDA4_EPROG, kelda4_fs_daza_unlink_chain_ex(v, 0, 1, 0));
  EXPECT_EQ(KELDA4_EPROG, kelda4_fs_daza_unlink_chain_ex(v, 0, 0x7FFFFF, 0));
  Unmount();
  std::vector<UINT8> b = ReadFile(img);
  EXPECT_EQ(51u, RawGetFat(b, geo, 0, 50));
  // The new end carries the end-of-chain value the engine writes everywhere.
  EXPECT_EQ(0xFFF8u, RawGetFat(b, geo, 0, 51));
  for (UINT32 c : {52u, 53u, 54u}) EXPECT_EQ(0u, RawGetFat(b, geo, 0, c));
  EXPECT_TRUE(FatsEqual(b, geo));
}

// The forward release of FAT12 ends the kept part the same way, and its
// record carries the previous end with that value.
TEST_F(Kelda4Release, Fat12ReleaseEndsThePreviousClusterWithTheEngineEndValue) {
  ASSERT_TRUE(Prepare("-F 12 -s 1", 2048, {30, 31, 32, 33}));
  ASSERT_EQ(12, geo.fatBits);
  t_volume_table_entry* v = Vol();
  EXPECT_EQ(2, kelda4_fs_daza_unlink_chain_forward_ex(v, 31, 32, 0, 0, nullptr));
  Unmount();
  std::vector<UINT8> j = GetJournal(img);
  t_daza_log l;
  kelda4_fs_daza_log_decode(&j[0], &l, 1);
  EXPECT_EQ(enuLOG_Deallocate, l.dwLogType & 0xFFFF);
  EXPECT_EQ(31u, l.u.stDeallocate.dwPrevEOF);
  EXPECT_EQ(0xFF8u, l.u.stDeallocate.dwPrevEOF_Value);
  std::vector<UINT8> b = ReadFile(img);
  EXPECT_EQ(31u, RawGetFat(b, geo, 0, 30));
  EXPECT_EQ(0xFF8u, RawGetFat(b, geo, 0, 31));
  for (UINT32 c : {32u, 33u}) EXPECT_EQ(0u, RawGetFat(b, geo, 0, c));
  EXPECT_TRUE(FatsEqual(b, geo));
}

TEST_F(Kelda4Release, Fat32RootClusterIsNeverReleased) {
  ASSERT_TRUE(Prepare("-F 32 -s 1", 68000, {}));
  t_volume_table_entry* v = Vol();
  EXPECT_EQ(KELDA4_EPROG, kelda4_fs_daza_unlink_chain(v, geo.rootCluster, 0, 1));
  Unmount();
}

TEST_F(Kelda4Release, MediaThatNeedErasingHaveTheChainErasedFirstOthersNot) {
  for (bool erase : {false, true}) {
    img = tmp.Path(erase ? "e1.img" : "e0.img");
    ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
    std::vector<UINT8> b = ReadFile(img);
    geo = ParseGeometry(b);
    RawChain(b, geo, {100, 101, 102, 200});
    WriteFile(img, b);
    dev = blockdev::BlockDevice::OpenImage(img);
    dev->SetEraseSupported(erase);
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    ASSERT_EQ(0, Register(drv));
    ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                              KELDA4_MOUNT_LOG_INIT));
    dev->ClearLog();
    EXPECT_EQ(4, kelda4_fs_daza_unlink_chain(Vol(), 100, 0, 1));
    std::vector<blockdev::LoggedOp> erases;
    for (const blockdev::LoggedOp& op : dev->Log())
      if (op.kind == blockdev::OpKind::Erase) erases.push_back(op);
    if (!erase) {
      EXPECT_TRUE(erases.empty());
    } else {
      ASSERT_EQ(2u, erases.size());  // two runs: 100..102 and 200
      EXPECT_EQ(geo.firstData + (100 - 2), erases[0].sector);
      EXPECT_EQ(3u, erases[0].count);
      EXPECT_EQ(geo.firstData + (200 - 2), erases[1].sector);
      EXPECT_EQ(1u, erases[1].count);
    }
    Unmount();
  }
}

// A release cut by a power loss after every device write k: the next mount
// finishes it; nothing stays allocated, the FAT copies agree, fsck.fat is
// satisfied. The chain spans three fills of the FAT16 ring, with a run
// that goes backwards on the medium.
TEST_F(Kelda4Release, PowerCutAtEveryWriteOfAReleaseIsFinishedAtMount) {
  std::vector<UINT32> chain = Range(40, 2500);
  std::vector<UINT32> tail = Range(6000, 2000);
  chain.insert(chain.end(), tail.begin(), tail.end());
  std::reverse(chain.begin() + 1000, chain.begin() + 1400);
  img = tmp.Path("cut.img");
  ASSERT_TRUE(MakeJournalImage(img, 16384, "-F 16 -s 1"));
  std::vector<UINT8> base = ReadFile(img);
  geo = ParseGeometry(base);
  RawChain(base, geo, chain);
  WriteFile(img, base);
  // The ring initialised once, as a mounted volume has it.
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_LOG_INIT));
  Unmount();
  base = ReadFile(img);
  // Writes of an uncut release.
  ASSERT_TRUE(MountImage(img, 0));
  uint64_t w0 = dev->WriteCount();
  ASSERT_EQ(static_cast<INT32>(chain.size()), kelda4_fs_daza_unlink_chain(Vol(), 40, 0, 1));
  uint64_t total = dev->WriteCount() - w0;
  Unmount();
  ASSERT_GT(total, 4u);
  for (uint64_t k = 1; k <= total; k++) {
    WriteFile(img, base);
    ASSERT_TRUE(MountImage(img, 0)) << k;
    dev->CutPowerAfterWrites(static_cast<uint32_t>(k));
    kelda4_fs_daza_unlink_chain(Vol(), 40, 0, 1);
    ASSERT_TRUE(Reboot()) << "cut after write " << k;
    Unmount();
    std::vector<UINT8> b = ReadFile(img);
    for (UINT32 c : chain)
      ASSERT_EQ(0u, RawGetFat(b, geo, 0, c)) << "cut " << k << " cluster " << c;
    ASSERT_TRUE(FatsEqual(b, geo)) << "cut " << k;
    CmdResult f = Fsck(img);
    ASSERT_EQ(0, f.status) << "cut " << k << ": " << f.out;
    kelda4_terminate();
    ASSERT_EQ(0, kelda4_init());
  }
}
