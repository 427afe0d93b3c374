// FAT-entry access and the FAT table cache on images made by mkfs.fat:
// FAT12 entries straddling two sectors, FAT32 reserved bits (mended: read
// masked, kept on write), FAT copies with and without mirroring, the
// single-dirty-page rule, burst buffers of the card device, and the mended
// eviction write-back failure.
#include <cstring>

#include "Capture.h"
#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;
using blockdev::OpKind;

namespace {
class Kelda4Fat : public Kelda4Test {
 protected:
  TempDir tmp;
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;
  INT32 v = -1;
  UINT16 d = 0;

  void MountImage(UINT32 sectors, const std::string& mkfs, UINT32 flags = KELDA4_MOUNT_NO_LOG,
                  const char* name = "/dev/nf", const char* vol = "/a/") {
    std::string img = tmp.Path(std::string("img") + vol[1]);
    ASSERT_TRUE(MakeFatImage(img, sectors, mkfs));
    dev = blockdev::BlockDevice::OpenImage(img);
    ASSERT_NE(nullptr, dev);
    drv.dev = dev.get();
    drv.name = name;
    ASSERT_EQ(0, Register(drv));
    std::string ldev = std::string(name) + "0";
    ASSERT_EQ(0, kelda4_mount(W(ldev).data(), W(vol).data(), W("RORIVI").data(), flags));
    v = kelda4_vm_get_volume_id(W(vol).data());
    d = stVolumeTable[v].stBootRecord.wDevId;
    dev->ClearLog();
  }
  t_daza_boot_record* BR() { return &stVolumeTable[v].stBootRecord.u.daza; }
  INT32 Put(UINT32 cluster, UINT32 value) {
    t_fat_update_log log = {cluster, value, 0, 0};
    kelda4_fs_daza_cache_set_up(v, &log);
    return kelda4_fs_daza_cache_put(v, &log);
  }
  // Into FAT copy 0 only, to watch the FAT cache's single dirty page.
  INT32 PutFirstCopy(UINT32 cluster, UINT32 value) {
    t_fat_update_log log = {cluster, value, 0, 0};
    kelda4_fs_daza_cache_set_up(v, &log);
    return _kelda4_fs_daza_cache_put(v, &log);
  }
  UINT32 Get(UINT32 cluster) {
    UINT32 value = 0xDEADBEEF;
    EXPECT_EQ(0, kelda4_fs_daza_cache_get(v, cluster, &value));
    return value;
  }
  void RawFat(UINT32 copy, UINT32 sectorInFat, UINT8* out) {
    dev->Peek(BR()->dwReservedSectors + copy * BR()->dwFATSz + sectorInFat, out, 1);
  }
};
}  // namespace

TEST_F(Kelda4Fat, Fat12EntryStraddlingTwoSectorsReadsAndWritesBothHalves) {
  ASSERT_NO_FATAL_FAILURE(MountImage(4096, "-F 12 -s 1"));
  ASSERT_EQ(enuDAZA12, BR()->enuFAT_Type);
  // Cluster 341 sits at byte 511 of FAT sector 0 (341 + 170 = 511); it is odd.
  ASSERT_EQ(0, Put(341, 0xABC));
  ASSERT_EQ(0, Put(340, 0x123));  // even neighbour sharing byte 510..511
  EXPECT_EQ(0xABCu, Get(341));
  EXPECT_EQ(0x123u, Get(340));
  ASSERT_EQ(0, kelda4_fcm_sync_dev(d, enuFCACHE_SYNC));
  UINT8 s0[512], s1[512];
  RawFat(0, 0, s0);
  RawFat(0, 1, s1);
  EXPECT_EQ(0x23, s0[510]);
  EXPECT_EQ(0xC1, s0[511]);  // high nibble: low nibble of 0xABC; low nibble: 0x1 of 0x123
  EXPECT_EQ(0xAB, s1[0]);
  // Even cluster straddling: 682 + 341 = 1023 -> byte 511 of FAT sector 1.
  ASSERT_EQ(0, Put(682, 0xFED));
  EXPECT_EQ(0xFEDu, Get(682));
  ASSERT_EQ(0, kelda4_fcm_sync_dev(d, enuFCACHE_SYNC));
  UINT8 s2[512];
  RawFat(0, 1, s1);
  RawFat(0, 2, s2);
  EXPECT_EQ(0xED, s1[511]);
  EXPECT_EQ(0x0F, s2[0] & 0x0F);
  // FAT copy 1 gets the same entries, mirror flag or not.
  UINT8 c1[512];
  RawFat(1, 0, c1);
  EXPECT_EQ(0xC1, c1[511]);
}

TEST_F(Kelda4Fat, EveryFatCopyIsWrittenWithoutAMirrorMount) {
  ASSERT_NO_FATAL_FAILURE(MountImage(8192, "-F 16 -s 1"));
  ASSERT_EQ(0, Put(300, 0x1234));
  ASSERT_EQ(0, kelda4_fcm_sync_dev(d, enuFCACHE_SYNC));
  for (UINT32 copy = 0; copy < 2; copy++) {
    UINT8 s[512];
    RawFat(copy, 600 / 512, s);
    EXPECT_EQ(0x1234, kelda4_le16(s + (600 % 512))) << copy;
  }
}

// Mended: FAT32 entries read as 28 bits and keep the reserved top bits.
TEST_F(Kelda4Fat, Fat32ReservedTopBitsAreMaskedOnReadAndKeptOnWrite) {
  ASSERT_NO_FATAL_FAILURE(MountImage(140000, "-F 32 -s 1"));
  ASSERT_EQ(enuDAZA32, BR()->enuFAT_Type);
  UINT8 s[512];
  RawFat(0, 0, s);
  kelda4_put_le32(s + 4 * 100, 0xF0000000);  // free, reserved bits set
  kelda4_put_le32(s + 4 * 101, 0xA0000066);  // points to 0x66
  dev->Poke(BR()->dwReservedSectors, s, 1);
  EXPECT_EQ(0u, Get(100));
  EXPECT_EQ(0x66u, Get(101));
  UINT32 found = 0;
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_free(v, &found, 100, 0));
  EXPECT_EQ(100u, found);
  ASSERT_EQ(0, Put(100, DAZA32_EOC));
  ASSERT_EQ(0, Put(101, 0xFFFFFFFF));  // only 28 bits reach the entry
  ASSERT_EQ(0, kelda4_fcm_sync_dev(d, enuFCACHE_SYNC));
  RawFat(0, 0, s);
  EXPECT_EQ(0xFFFFFFF8u, kelda4_le32(s + 400));
  EXPECT_EQ(0xAFFFFFFFu, kelda4_le32(s + 404));
  EXPECT_EQ(DAZA32_END, Get(101));
}

TEST_F(Kelda4Fat, FreeSearchWrapsBelowTheHintAndFailsWhenFull) {
  ASSERT_NO_FATAL_FAILURE(MountImage(4096, "-F 12 -s 1"));
  UINT32 last = BR()->dwDataClusterCount + 1;
  for (UINT32 n = 2; n <= last; n++) {
    if (n != 50) {
      ASSERT_EQ(0, Put(n, DAZA12_EOC)) << n;
    }
  }
  UINT32 found = 0;
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_free(v, &found, 100, 0));
  EXPECT_EQ(50u, found);
  EXPECT_EQ(KELDA4_ENOSPC, kelda4_fs_daza_cache_get_free(v, &found, 100, 50));
  EXPECT_EQ(KELDA4_EPROG, kelda4_fs_daza_cache_get(v, DAZA12_EOC - 8, &found));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_fs_daza_cache_get(v, last + 1, &found));
}

TEST_F(Kelda4Fat, OnlyOneFatPageIsDirtyAndDirtyingAnotherWritesTheFirstOnce) {
  ASSERT_NO_FATAL_FAILURE(MountImage(65536, "-F 16 -s 4"));
  ASSERT_EQ(0, PutFirstCopy(10, 0x20));
  ASSERT_EQ(0, PutFirstCopy(11, 0x21));
  ASSERT_EQ(0, PutFirstCopy(12, 0x22));
  EXPECT_EQ(0u, dev->CountOps(OpKind::Write));
  ASSERT_EQ(0, PutFirstCopy(1000, 0x30));  // FAT sector 3
  EXPECT_EQ((std::vector<blockdev::LoggedOp>{{OpKind::Write, BR()->dwReservedSectors, 1, 1}}), [&] {
    std::vector<blockdev::LoggedOp> w;
    for (auto& o : dev->Log())
      if (o.kind == OpKind::Write) w.push_back(o);
    return w;
  }());
  ASSERT_NE(nullptr, kelda4_fcm_dirty_page());
  EXPECT_EQ(BR()->dwReservedSectors + 3, kelda4_fcm_dirty_page()->dwSectorNo);
}

TEST_F(Kelda4Fat, CardDeviceReadsFatSectorsInBurstsOfSixtyFour) {
  // Device 0 first, so that the card is logical device 1.
  ASSERT_NO_FATAL_FAILURE(MountImage(8192, "-F 16 -s 1"));
  std::string img = tmp.Path("card");
  ASSERT_TRUE(MakeFatImage(img, 131072, "-F 16 -s 4"));
  auto cardDev = blockdev::BlockDevice::OpenImage(img);
  SimDriver cardDrv;
  cardDrv.dev = cardDev.get();
  cardDrv.name = "/dev/mmc";
  ASSERT_EQ(0, Register(cardDrv));
  ASSERT_EQ(0, kelda4_mount(W("/dev/mmc0").data(), W("/e/").data(), W("RORIVI").data(),
                            KELDA4_MOUNT_NO_LOG));
  UINT16 cd = stVolumeTable[kelda4_vm_get_volume_id(W("/e/").data())].stBootRecord.wDevId;
  ASSERT_EQ(1, cd);
  UINT32 rsv =
      stVolumeTable[kelda4_vm_get_volume_id(W("/e/").data())].stBootRecord.u.daza.dwReservedSectors;
  cardDev->ClearLog();
  ASSERT_NE(nullptr, kelda4_fcm_get_sector(cd, rsv + 10));
  EXPECT_EQ((std::vector<blockdev::LoggedOp>{{OpKind::Read, rsv + 10, 64, 64}}), cardDev->Log());
  for (UINT32 s = rsv + 11; s <= rsv + 10 + 63; s++)
    ASSERT_NE(nullptr, kelda4_fcm_get_sector(cd, s));
  EXPECT_EQ(1u, cardDev->CountOps(OpKind::Read));
  // Device 0 never uses a burst buffer.
  ASSERT_NE(nullptr, kelda4_fcm_get_sector(d, BR()->dwReservedSectors + 5));
  EXPECT_EQ((std::vector<blockdev::LoggedOp>{{OpKind::Read, BR()->dwReservedSectors + 5, 1, 1}}),
            dev->Log());
  // A written-back FAT page updates the burst copy.
  t_fcache_entry* e = kelda4_fcm_get_sector(cd, rsv + 20);
  ASSERT_NE(nullptr, e);
  e->pBuff[7] = 0x77;
  ASSERT_EQ(0, kelda4_fcm_set_dirty(e));
  ASSERT_EQ(0, kelda4_fcm_sync_dev(cd, enuFCACHE_SYNC | enuFCACHE_DISCARD));
  cardDev->ClearLog();
  e = kelda4_fcm_get_sector(cd, rsv + 20);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(0x77, e->pBuff[7]);
  EXPECT_EQ(0u, cardDev->CountOps(OpKind::Read));
  ASSERT_EQ(0, kelda4_umount(W("/e/").data()));
}

// Mended: a burst copy of the card's FAT is never ahead of the medium.
// The copy is refreshed before a write-back; when the write fails and the
// page is discarded, the next fetch reads what the medium holds instead of
// the unwritten change.
TEST_F(Kelda4Fat, FailedWriteBackLeavesNoBurstCopyAheadOfTheMedium) {
  // Device 0 first, so that the card is logical device 1 (bursts on).
  ASSERT_NO_FATAL_FAILURE(MountImage(8192, "-F 16 -s 1"));
  std::string img = tmp.Path("card");
  ASSERT_TRUE(MakeFatImage(img, 131072, "-F 16 -s 4"));
  auto cardDev = blockdev::BlockDevice::OpenImage(img);
  SimDriver cardDrv;
  cardDrv.dev = cardDev.get();
  cardDrv.name = "/dev/mmc";
  ASSERT_EQ(0, Register(cardDrv));
  ASSERT_EQ(0, kelda4_mount(W("/dev/mmc0").data(), W("/e/").data(), W("RORIVI").data(),
                            KELDA4_MOUNT_NO_LOG));
  const INT32 cv = kelda4_vm_get_volume_id(W("/e/").data());
  const UINT16 cd = stVolumeTable[cv].stBootRecord.wDevId;
  ASSERT_EQ(1, cd);
  const UINT32 rsv = stVolumeTable[cv].stBootRecord.u.daza.dwReservedSectors;
  UINT8 medium[512];
  cardDev->Peek(rsv + 20, medium, 1);
  t_fcache_entry* e = kelda4_fcm_get_sector(cd, rsv + 20);  // loads a burst
  ASSERT_NE(nullptr, e);
  e->pBuff[7] = static_cast<UINT8>(medium[7] ^ 0x77);
  cardDev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 0, KELDA4_EIO, -1});
  ASSERT_EQ(0, kelda4_fcm_set_dirty(e));
  EXPECT_GT(0, kelda4_fcm_sync_dev(cd, enuFCACHE_SYNC | enuFCACHE_DISCARD));
  cardDev->ClearFailures();
  e = kelda4_fcm_get_sector(cd, rsv + 20);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(medium[7], e->pBuff[7]);
  EXPECT_EQ(0, std::memcmp(medium, e->pBuff, 512));
  ASSERT_EQ(0, kelda4_umount(W("/e/").data()));
}

// Mended: a FAT sector asked of a device that is no logical device was
// placed by device 0's start sector; the fetch is refused with a REQUIRE
// report and an invalid-argument error, and the cache goes on serving the
// real devices.
TEST_F(Kelda4Fat, FatSectorOfAnUnknownDeviceIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "wDevId < kelda4_ldev_count");
  ASSERT_NO_FATAL_FAILURE(MountImage(8192, "-F 16 -s 1"));
  const UINT32 rsv = BR()->dwReservedSectors;
  dev->ClearLog();
  kelda4_set_errno(0);
  EXPECT_EQ(nullptr, kelda4_fcm_get_sector(static_cast<UINT16>(kelda4_ldev_count), rsv));
  EXPECT_EQ(KELDA4_EINVAL, kelda4_get_errno());
  EXPECT_EQ(nullptr, kelda4_fcm_get_sector(0xFFFF, rsv));
  EXPECT_TRUE(dev->Log().empty());
  EXPECT_NE(nullptr, kelda4_fcm_get_sector(d, rsv));
}

// Mended: when the dirty FAT page cannot be written on eviction, the fetch
// that needed its place fails with the error, the free count becomes
// unknown, and the change is still there for a later sync.
TEST_F(Kelda4Fat, EvictionWriteBackFailureFailsTheFetchAndKeepsTheChange) {
  ASSERT_NO_FATAL_FAILURE(MountImage(65536, "-F 16 -s 4"));
  t_statfs st;
  ASSERT_EQ(0, kelda4_statfs(W("/a/").data(), &st));
  ASSERT_NE(DAZA_FREE_COUNT_INVALID, BR()->dwFSI_FreeCount);
  ASSERT_EQ(0, Put(10, 0x4321));
  dev->AddFailure({OpKind::Write, blockdev::FailureRule::kAnySector, 0, 0, KELDA4_EIO, -1});
  UINT32 rsv = BR()->dwReservedSectors;
  t_fcache_entry* e = nullptr;
  UINT32 s = 1;
  for (; s <= 8; s++) {
    e = kelda4_fcm_get_sector(d, rsv + s);
    if (e == nullptr) break;
  }
  EXPECT_EQ(nullptr, e);
  EXPECT_EQ(KELDA4_EIO, kelda4_get_errno());
  EXPECT_EQ(DAZA_FREE_COUNT_INVALID, BR()->dwFSI_FreeCount);
  ASSERT_NE(nullptr, kelda4_fcm_dirty_page());
  EXPECT_EQ(-5, kelda4_fcm_sync_dev(d, enuFCACHE_SYNC));  // a sync reports it too
  dev->ClearFailures();
  ASSERT_EQ(0, kelda4_fcm_sync_dev(d, enuFCACHE_SYNC));
  UINT8 raw[512];
  RawFat(0, 0, raw);
  EXPECT_EQ(0x4321, kelda4_le16(raw + 20));
  ASSERT_EQ(0, kelda4_statfs(W("/a/").data(), &st));  // recounted from the medium
  EXPECT_EQ(st.f_bfree, BR()->dwFSI_FreeCount);
}

// Counting, the free count, the search's hints and the chain copy to the
// mirror FAT, on each FAT type.
namespace {
struct FatKind {
  const char* mkfs;
  UINT32 sectors;
  UINT32 eoc;
};
class Kelda4FatCount : public Kelda4Fat, public ::testing::WithParamInterface<FatKind> {};
}  // namespace

TEST_P(Kelda4FatCount, FreeCountTakesClustersTwoToTheLastAndNoFurther) {
  ASSERT_NO_FATAL_FAILURE(MountImage(GetParam().sectors, GetParam().mkfs));
  const UINT32 eoc = GetParam().eoc;
  const UINT32 last = BR()->dwDataClusterCount + 1;
  const bool fat32 = BR()->enuFAT_Type == enuDAZA32;  // its root directory holds cluster 2
  // The last cluster stays free and the one before it is used, so a count
  // that stops short or runs into the FAT's slack is off; the changes are
  // still in the FAT cache when the count reads the medium.
  for (UINT32 n : {3u, 5u, last - 1}) ASSERT_EQ(0, Put(n, eoc)) << n;
  BR()->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
  UINT32 count = 0;
  ASSERT_EQ(0, kelda4_fs_daza_get_free_clusters(v, BR(), &count));
  const UINT32 expected = BR()->dwDataClusterCount - 3 - (fat32 ? 1 : 0);
  EXPECT_EQ(expected, count);
  EXPECT_EQ(expected, BR()->dwFSI_FreeCount);
  kelda4_fs_daza_free_count_down(BR(), 4);
  kelda4_fs_daza_free_count_up(BR(), 1);
  ASSERT_EQ(0, kelda4_fs_daza_get_free_clusters(v, BR(), &count));
  EXPECT_EQ(expected - 3, count);  // a known count is taken as it stands
  BR()->dwFSI_FreeCount = DAZA_FREE_COUNT_INVALID;
  kelda4_fs_daza_free_count_down(BR(), 4);  // an unknown one stays unknown
  EXPECT_EQ(DAZA_FREE_COUNT_INVALID, BR()->dwFSI_FreeCount);

  // Hint 0 is the next-free hint; a hint outside the data area starts at 2.
  UINT32 found = 0;
  BR()->dwFSI_NxtFree = 7;
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_free(v, &found, 0, 0));
  EXPECT_EQ(7u, found);
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_free(v, &found, last + 5, 0));
  EXPECT_EQ(fat32 ? 4u : 2u, found);
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_free(v, &found, last, 0));
  EXPECT_EQ(last, found);

  // A chain written into copy 0 alone reaches copy 1 through the chain copy.
  t_fat_update_log a = {10, 11, 0, 0}, b = {11, eoc, 0, 0};
  kelda4_fs_daza_cache_set_up(v, &a);
  kelda4_fs_daza_cache_set_up(v, &b);
  ASSERT_EQ(0, _kelda4_fs_daza_cache_put(v, &a));
  ASSERT_EQ(0, _kelda4_fs_daza_cache_put(v, &b));
  UINT32 mirror = 1;
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_nth(v, 10, &mirror, 1));
  EXPECT_EQ(0u, mirror);
  ASSERT_EQ(0, kelda4_fs_daza_sync_fat(v, 10, 2));
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_nth(v, 10, &mirror, 1));
  EXPECT_EQ(11u, mirror);
  ASSERT_EQ(0, kelda4_fs_daza_cache_get_nth(v, 11, &mirror, 1));
  EXPECT_EQ(eoc, mirror);
}

INSTANTIATE_TEST_SUITE_P(Types, Kelda4FatCount,
                         ::testing::Values(FatKind{"-F 12 -s 1", 4096, DAZA12_EOC},
                                           FatKind{"-F 16 -s 1", 8192, DAZA16_EOC},
                                           FatKind{"-F 32 -s 1", 140000, DAZA32_EOC}));
