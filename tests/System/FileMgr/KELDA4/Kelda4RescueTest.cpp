// Rescue positions of a DAZA volume, free-space cleaning and the disk
// check entry point, over mkfs.fat images (with and without a partition
// table in front).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "Kelda4JournalTestSupport.h"

using namespace kelda4test;

namespace {

// Mounts mkfs.fat images through a simulated driver and compares the sector ranges reported by the
// volume's rescue walk, and the sectors erased by free-space cleaning, with numbers worked out
// from the raw image. MountRaw has to succeed before Walk or a cleaning call, as both work on the
// mounted volume; it also fills geo, the source of the expected sectors. The partition table test
// sets up the same members by hand, because its volume does not start at sector 0.
class Kelda4Rescue : public Kelda4Journal {
 protected:
  // Parsed from the image bytes rather than taken from the library, so it is an independent
  // yardstick. Sector numbers in it count from the start of the volume, not of the device.
  RawGeometry geo;
  std::vector<t_rescue_info> Walk() {
    std::vector<t_rescue_info> out;
    t_rescue_context ctx;
    std::memset(&ctx, 0, sizeof ctx);
    ctx.wVolId = Vol()->wVolId;
    // Set once, before the loop: the same context goes into each call and carries the walk's place
    // from one position to the next.
    ctx.pvReserved1 = enuSTATE_INIT;
    // The bound stops a walk that never reports its end record; the list then lacks that record
    // and the comparison of types fails.
    for (int i = 0; i < 64; i++) {
      t_rescue_info info;
      // Cleared for each call, so a field the walk leaves unset reads as 0 and not as a leftover.
      std::memset(&info, 0, sizeof info);
      t_rescue_request rq{&ctx, &info};
      // Through the volume's operation slot, as the rescue facility calls it.
      EXPECT_EQ(0, Vol()->fsOp.vOp.pfGetRescueInfo(ctx.wVolId, &rq));
      out.push_back(info);
      if (info.enuTypes == enuRESCUE_EOR) break;
    }
    return out;
  }
  bool MountRaw(const std::string& mkfs, UINT32 sectors, bool erase,
                const std::vector<std::vector<UINT32>>& chains = {}) {
    img = tmp.Path("r.img");
    if (!MakeFatImage(img, sectors, mkfs)) return false;
    std::vector<UINT8> b = ReadFile(img);
    geo = ParseGeometry(b);
    // Chains go into the bytes before the image is written back and opened, so the mount already
    // sees them.
    for (const auto& c : chains) RawChain(b, geo, c);
    WriteFile(img, b);
    dev = blockdev::BlockDevice::OpenImage(img);
    dev->SetEraseSupported(erase);
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    // A fatal assertion needs a void function, so a failed registration is only recorded here and
    // the mount is still tried.
    EXPECT_EQ(0, Register(drv));
    return kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                        KELDA4_MOUNT_NO_LOG) == 0;
  }
};

}  // namespace

// The rescue walk's cases as one table: the positions a volume yields.
struct RescueCase {
  const char* name;
  const char* mkfs;
  UINT32 sectors;
  // Each inner vector holds consecutive clusters and should yield one root directory position;
  // neighbouring runs must not join up, or the expected count changes.
  std::vector<std::vector<UINT32>> rootRuns;  // FAT32: the root chain as runs
  std::vector<UINT32> types;
  friend void PrintTo(const RescueCase& c, std::ostream* os) { *os << c.name; }
};

class Kelda4RescueWalk : public Kelda4Rescue, public ::testing::WithParamInterface<RescueCase> {};

TEST_P(Kelda4RescueWalk, PositionsFollowTheVolumeLayout) {
  const RescueCase& c = GetParam();
  std::vector<std::vector<UINT32>> chains;
  if (!c.rootRuns.empty()) {
    std::vector<UINT32> all;
    // The runs become one chain: {2, 3}, {500, 501, 502}, {90} links 2, 3, 500, 501, 502, 90.
    for (const auto& r : c.rootRuns) all.insert(all.end(), r.begin(), r.end());
    chains.push_back(all);
  }
  ASSERT_TRUE(MountRaw(c.mkfs, c.sectors, false, chains));
  std::vector<t_rescue_info> pos = Walk();
  std::vector<UINT32> types;
  for (const t_rescue_info& i : pos) types.push_back(i.enuTypes);
  EXPECT_EQ(c.types, types) << c.name;
  // No partition table in front: the walk starts with the boot area.
  ASSERT_FALSE(pos.empty());
  EXPECT_EQ(enuRESCUE_DAZA_BPB, pos[0].enuTypes);
  EXPECT_EQ(0u, pos[0].dwWriteTo);
  EXPECT_EQ(geo.reserved, pos[0].dwLength);
  EXPECT_EQ(1u, pos[0].bEmbedded);
  size_t i = 1;
  // The FAT is restored from its second copy on the medium, hence dwReadFrom one FAT further on
  // and nothing embedded. With a single FAT there is no such position, and i stays at 1 for the
  // root directory.
  if (geo.fats >= 2) {
    EXPECT_EQ(enuRESCUE_DAZA_FAT, pos[i].enuTypes);
    EXPECT_EQ(geo.reserved, pos[i].dwWriteTo);
    EXPECT_EQ(geo.reserved + geo.fatSectors, pos[i].dwReadFrom);
    EXPECT_EQ(geo.fatSectors, pos[i].dwLength);
    EXPECT_EQ(0u, pos[i].bEmbedded);
    i++;
  }
  if (geo.fatBits != 32) {
    EXPECT_EQ(geo.reserved + geo.fats * geo.fatSectors, pos[i].dwWriteTo);
    EXPECT_EQ(geo.rootSectors, pos[i].dwLength);
  } else {
    for (const auto& run : c.rootRuns) {
      // Data clusters count from 2: at one sector per cluster, the run starting at 500 begins at
      // firstData + 498 and is 3 sectors long.
      EXPECT_EQ(geo.firstData + (run[0] - 2) * geo.sectorsPerCluster, pos[i].dwWriteTo);
      EXPECT_EQ(run.size() * geo.sectorsPerCluster, pos[i].dwLength);
      EXPECT_EQ(pos[i].dwWriteTo, pos[i].dwReadFrom);
      i++;
    }
  }
  const t_rescue_info& end = pos.back();
  EXPECT_EQ(0u, end.dwWriteTo + end.dwReadFrom + end.dwLength + end.bEmbedded);
  Unmount();
}

// The FAT32 case needs its 68000 sectors: at one sector per cluster that leaves more than the
// 65525 clusters at which FAT32 begins.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Kelda4RescueWalk,
    ::testing::Values(RescueCase{"fat16",
                                 "-F 16 -s 1",
                                 16384,
                                 {},
                                 {enuRESCUE_DAZA_BPB, enuRESCUE_DAZA_FAT, enuRESCUE_DAZA_ROOTDIR,
                                  enuRESCUE_EOR}},
                      RescueCase{"fat12 one FAT",
                                 "-F 12 -f 1",
                                 2048,
                                 {},
                                 {enuRESCUE_DAZA_BPB, enuRESCUE_DAZA_ROOTDIR, enuRESCUE_EOR}},
                      RescueCase{"fat32 root in three runs",
                                 "-F 32 -s 1",
                                 68000,
                                 {{2, 3}, {500, 501, 502}, {90}},
                                 {enuRESCUE_DAZA_BPB, enuRESCUE_DAZA_FAT, enuRESCUE_DAZA_ROOTDIR,
                                  enuRESCUE_DAZA_ROOTDIR, enuRESCUE_DAZA_ROOTDIR, enuRESCUE_EOR}}),
    [](const ::testing::TestParamInfo<RescueCase>& i) {
      std::string n = i.param.name;
      // Test names allow no spaces, so "fat12 one FAT" becomes "fat12_one_FAT"; names must still
      // differ after this.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Kelda4Rescue, PartitionTableComesFirstWhenTheVolumeDoesNotStartTheDevice) {
  img = tmp.Path("mbr.img");
  ASSERT_TRUE(RequireTool("sfdisk"));
  ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(img, 20480));
  ASSERT_EQ(
      0,
      kelda4test::Run("echo 'start=2048, type=6' | " + ToolPath("sfdisk") + " -q " + img).status);
  std::string part = tmp.Path("part.img");
  ASSERT_TRUE(MakeFatImage(part, 20480 - 2048, "-F 16 -s 1"));
  std::vector<UINT8> whole = ReadFile(img), p = ReadFile(part);
  // The volume image has 20480 - 2048 sectors and fills the device exactly from the partition's
  // start, leaving the table in sector 0 intact.
  std::copy(p.begin(), p.end(), whole.begin() + 2048 * 512);
  WriteFile(img, whole);
  geo = ParseGeometry(p);
  dev = blockdev::BlockDevice::OpenImage(img);
  drv.dev = dev.get();
  drv.name = "/dev/nf";
  ASSERT_EQ(0, Register(drv));
  ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                            KELDA4_MOUNT_NO_LOG));
  std::vector<t_rescue_info> pos = Walk();
  ASSERT_GE(pos.size(), 4u);
  EXPECT_EQ(enuRESCUE_MBR, pos[0].enuTypes);
  EXPECT_EQ(0u, pos[0].dwWriteTo);
  EXPECT_EQ(1u, pos[0].dwLength);
  EXPECT_EQ(1u, pos[0].bEmbedded);
  EXPECT_EQ(enuRESCUE_DAZA_BPB, pos[1].enuTypes);
  EXPECT_EQ(2048u, pos[1].dwWriteTo);
  EXPECT_EQ(enuRESCUE_DAZA_FAT, pos[2].enuTypes);
  // geo was parsed from the bare partition image, so the partition's start has to be added.
  EXPECT_EQ(2048u + geo.reserved, pos[2].dwWriteTo);
  Unmount();
}

TEST_F(Kelda4Rescue, CleaningErasesOnlyRunsOfFreeClusters) {
  // Used: 5, 6 and 9; the rest of 2..11 free.
  ASSERT_TRUE(MountRaw("-F 16 -s 1", 16384, true, {{5, 6}, {9}}));
  t_volume_table_entry* v = Vol();
  dev->ClearLog();
  // A start at cluster 0 with count 10 examines clusters 2..9.
  t_ioctl_fat_clean_nand rq{0, 10};
  EXPECT_EQ(0, kelda4_fs_daza_ioctl(v->stBootRecord.wDevId, KELDA4_IOCTL_FAT_CLEAN_NAND, &rq));
  std::vector<std::pair<UINT32, UINT32>> erased;
  for (const blockdev::LoggedOp& op : dev->Log())
    if (op.kind == blockdev::OpKind::Erase) erased.push_back({op.sector, op.count});
  // Leaves out sectorsPerCluster, which holds only because the image is made with -s 1.
  auto at = [&](UINT32 c) { return geo.firstData + c - 2; };
  // Free runs 2..4 and 7..8; 5, 6 and 9 stay.
  std::vector<std::pair<UINT32, UINT32>> want{{at(2), 3}, {at(7), 2}};
  // Compares order and lengths too: one erase per run, in ascending order. Clusters 10 and 11 are
  // free but lie past the requested range.
  EXPECT_EQ(want, erased);
  // Count 0 and a start beyond the data area do nothing.
  dev->ClearLog();
  t_ioctl_fat_clean_nand none{2, 0}, far{geo.clusters + 5, 10};
  EXPECT_EQ(0, kelda4_fs_daza_misc_clean_nand(v, &none));
  EXPECT_EQ(0, kelda4_fs_daza_misc_clean_nand(v, &far));
  EXPECT_EQ(0u, dev->CountOps(blockdev::OpKind::Erase));
  Unmount();
}

TEST_F(Kelda4Rescue, CleaningOnADeviceWithoutEraseIsNotSupported) {
  ASSERT_TRUE(MountRaw("-F 16 -s 1", 16384, false));
  // No chains were written, so the range has free clusters to erase and the error cannot come from
  // an empty request, which returns 0.
  t_ioctl_fat_clean_nand rq{2, 100};
  EXPECT_EQ(KELDA4_ENOSUPPORT, kelda4_fs_daza_misc_clean_nand(Vol(), &rq));
  EXPECT_EQ(0, kelda4_fs_daza_chkdsk(0, enuCHKDSK_REPAIR));
  Unmount();
}
