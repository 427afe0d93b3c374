// Boot-sector reading at mount on crafted boot sectors: the FAT type by
// cluster count at its boundaries, maximum file size, the FAT32 checks
// (version, FSInfo signatures, root cluster), complete clean-up after a
// failed mount, and a mount without the journal flags.
#include <cstring>

#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
// The shape of a crafted volume. The cluster count picks the FAT type at mount, while fat32 only
// selects which boot-sector format is written, so the two must agree. The sectors per cluster are
// stored in one byte.
struct Layout {
  UINT32 clusters;
  UINT32 spc;
  bool fat32;
};

// Writes a boot sector (and FSInfo for FAT32) whose data area holds
// exactly `clusters` clusters; returns the total sector count.
UINT32 Craft(blockdev::BlockDevice* dev, const Layout& l, UINT16 fsVer = 0, UINT32 rootClus = 2,
             bool goodFsInfo = true) {
  UINT8 s[512] = {};
  s[0] = 0xEB;
  s[1] = 0x3C;
  s[2] = 0x90;
  std::memcpy(s + 3, "HANDSET ", 8);
  kelda4_put_le16(s + 11, 512);
  s[13] = static_cast<UINT8>(l.spc);
  s[16] = 2;
  s[21] = 0xF8;
  // FAT32 reserves 32 sectors, which leaves room for FSInfo in sector 1; otherwise only the boot
  // sector is reserved.
  UINT32 rsv = l.fat32 ? 32 : 1;
  kelda4_put_le16(s + 14, static_cast<UINT16>(rsv));
  // 512 entries of 32 bytes fill 32 sectors. A FAT32 root lies in ordinary clusters, so both
  // values are 0 there.
  UINT32 rootEnt = l.fat32 ? 0 : 512, rootSectors = rootEnt * 32 / 512;
  UINT32 entryBytes = l.fat32 ? 4 : 2;  // a FAT sized for 16-bit entries also holds FAT12
  // Entries 0 and 1 stand for no cluster, hence the 2, and the size is rounded up. For 4085
  // clusters, 4087 entries take 8174 bytes, which is 16 sectors; the total is then 1 + 32 + 32 +
  // 4085 = 4150.
  UINT32 fatSz = ((l.clusters + 2) * entryBytes + 511) / 512;
  UINT32 total = rsv + 2 * fatSz + rootSectors + l.clusters * l.spc;
  kelda4_put_le16(s + 17, static_cast<UINT16>(rootEnt));
  if (l.fat32) {
    kelda4_put_le32(s + 32, total);
    kelda4_put_le32(s + 36, fatSz);
    kelda4_put_le16(s + 42, fsVer);
    kelda4_put_le32(s + 44, rootClus);
    kelda4_put_le16(s + 48, 1);
    std::memcpy(s + 71, "CRAFTED    ", 11);
    std::memcpy(s + 82, "FAT32   ", 8);
  } else {
    // The 16-bit total is used while it fits. With 65524 clusters the total is 66069, so the
    // 32-bit field is written and the 16-bit one stays 0.
    if (total < 0x10000)
      kelda4_put_le16(s + 19, static_cast<UINT16>(total));
    else
      kelda4_put_le32(s + 32, total);
    kelda4_put_le16(s + 22, static_cast<UINT16>(fatSz));
    std::memcpy(s + 43, "CRAFTED    ", 11);
    // The text says FAT16 even for volumes expected to mount as FAT12, so those cases also show
    // that the type does not come from this string.
    std::memcpy(s + 54, "FAT16   ", 8);
  }
  s[510] = 0x55;
  s[511] = 0xAA;
  dev->Poke(0, s, 1);
  if (l.fat32) {
    UINT8 f[512] = {};
    // Only the lead signature is spoiled; the other two stay valid, so a refusal can be traced to
    // this one check.
    kelda4_put_le32(f, goodFsInfo ? FSI_LEAD_SIG : 0x12345678);
    kelda4_put_le32(f + 484, FSI_STRUC_SIG);
    // All ones in this field and the next mean that the free count and the next free cluster are
    // unknown.
    kelda4_put_le32(f + 488, 0xFFFFFFFF);
    kelda4_put_le32(f + 492, 0xFFFFFFFF);
    kelda4_put_le32(f + 508, FSI_TRAIL_SIG);
    dev->Poke(1, f, 1);
  }
  return total;
}

class Kelda4Mount : public Kelda4Test {
 protected:
  // Owns the RAM disk, while drv.dev is a plain pointer to it. The device must therefore stay
  // alive as long as the driver is registered and in use.
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;
  std::vector<t_char> vol = W("/a/");

  INT32 MountCrafted(const Layout& l, UINT16 fsVer = 0, UINT32 rootClus = 2, bool goodFsInfo = true,
                     UINT32 flags = KELDA4_MOUNT_NO_LOG) {
    // Lets a test call this repeatedly. The old volume and driver go first because assigning dev
    // below destroys the device they use. Results are ignored, since after a refused or already
    // unmounted volume there may be nothing to undo.
    if (dev) {
      kelda4_umount2(vol.data(), KELDA4_UMOUNT_FORCE);
      kelda4_pdm_unregister(W("/dev/nf").data(), 1, 1);
    }
    UINT32 fatSz = ((l.clusters + 2) * (l.fat32 ? 4 : 2) + 511) / 512;
    // 33 is one reserved sector plus 32 root sectors. This sum must stay equal to the total
    // computed in Craft, or the boot sector would describe a different size than the device has.
    dev = blockdev::BlockDevice::CreateRam((l.fat32 ? 32 : 33) + 2 * fatSz + l.clusters * l.spc);
    Craft(dev.get(), l, fsVer, rootClus, goodFsInfo);
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    EXPECT_EQ(0, Register(drv));
    INT32 r = kelda4_mount(W("/dev/nf0").data(), vol.data(), W("RORIVI").data(), flags);
    // Folds the outcome into one value, 0 or the error number, so a test can compare it directly.
    return r < 0 ? kelda4_get_errno() : 0;
  }
  // Valid only while the volume is mounted; otherwise the lookup yields an error code, not a table
  // index.
  t_volume_table_entry& Vol() { return stVolumeTable[kelda4_vm_get_volume_id(vol.data())]; }
};
}  // namespace

TEST_F(Kelda4Mount, FatTypeFollowsTheClusterCountAtItsBoundaries) {
  struct Case {
    Layout l;
    t_daza_type type;
  };
  const Case cases[] = {
      {{4084, 1, false}, enuDAZA12},
      {{4085, 1, false}, enuDAZA16},
      {{65524, 1, false}, enuDAZA16},
      {{65525, 1, true}, enuDAZA32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l.clusters);
    ASSERT_EQ(0, MountCrafted(c.l));
    EXPECT_EQ(c.l.clusters, Vol().stBootRecord.u.daza.dwDataClusterCount);
    EXPECT_EQ(c.type, Vol().stBootRecord.u.daza.enuFAT_Type);
  }
}

TEST_F(Kelda4Mount, Fat12MaximumFileSizeIsBoundByTheDataArea) {
  ASSERT_EQ(0, MountCrafted({2000, 4, false}));
  // 2000 clusters of 4 sectors of 512 bytes give 4096000 bytes.
  EXPECT_EQ(4096000u, Vol().stBootRecord.dwMaxFileSize);
  t_statfs st;
  ASSERT_EQ(0, kelda4_statfs(vol.data(), &st));
  EXPECT_EQ(4096000u, st.f_maxfilesize);
  EXPECT_EQ(2000u, st.f_blocks);
  EXPECT_EQ(2000u, st.f_bfree);  // an all-zero FAT
  EXPECT_EQ(2048u, st.f_bsize);
  // 2000 shifted by 6 is 128000, or 64 for each 2048-byte cluster.
  EXPECT_EQ(2000u << 6, st.f_files);
  t_volume_ex_info info;
  ASSERT_EQ(0, kelda4_get_volume_info(vol.data(), &info));
  EXPECT_EQ('C', info.sVolLab[0]);
  EXPECT_EQ(' ', info.sVolLab[10]);
  EXPECT_EQ('F', info.sFileSysType[0]);
}

TEST_F(Kelda4Mount, Fat32ChecksRejectTheMountAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    UINT16 fsVer;
    UINT32 rootClus;
    bool goodFsInfo;
  };
  const Case cases[] = {
      {"file-system version 1", 1, 2, true},
      {"FSInfo lead signature", 0, 2, false},
      {"root cluster 1", 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 70000 clusters lie well inside the FAT32 range, and each case breaks one field only, so the
    // error belongs to that field.
    EXPECT_EQ(KELDA4_EINVALID, MountCrafted({70000, 1, true}, c.fsVer, c.rootClus, c.goodFsInfo));
    EXPECT_EQ(KELDA4_ENOENT, kelda4_vm_get_volume_id(vol.data()));
    EXPECT_EQ(KELDA4_ENODEV, kelda4_ddm_get_device_id(W("/dev/nf0").data()));
    // Walks the whole physical device table, so a reference left on another entry would show as
    // well.
    for (const t_physical_device_table_entry& p : stPDev) EXPECT_EQ(0, p.wRefCount);
    EXPECT_EQ(0u, ess_pstack_usage());
  }
  // A device without any boot sector is refused the same way.
  dev = nullptr;
  auto blank = blockdev::BlockDevice::CreateRam(1024);
  // The driver from the last loop round is still registered, so its entry is removed before drv is
  // pointed at the blank device.
  kelda4_pdm_unregister(W("/dev/nf").data(), 1, 1);
  drv.dev = blank.get();
  ASSERT_EQ(0, Register(drv));
  EXPECT_EQ(-1, kelda4_mount(W("/dev/nf0").data(), vol.data(), W("RORIVI").data(), 0));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  EXPECT_EQ(KELDA4_ENODEV, kelda4_ddm_get_device_id(W("/dev/nf0").data()));
}

// The FSInfo next-free hint is taken only beside a plausible free count;
// the free count itself is never trusted and is counted when asked for.
TEST_F(Kelda4Mount, Fat32NextFreeHintFollowsAPlausibleFreeCount) {
  struct Case {
    UINT32 freeCount, nextFree, hint;
  };
  const Case cases[] = {
      {100, 0x1234, 0x1234},
      {70000, 0x1234, 0x1234},
      {70001, 0x1234, 2},  // more free clusters than the volume has
      {DAZA_FREE_COUNT_INVALID, 0x1234, 2},
  };
  ASSERT_EQ(0, MountCrafted({70000, 1, true}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeCount);
    // The hint is picked up at mount, so each round unmounts, edits sector 1 and mounts again. The
    // mount before the loop gives the first round something to unmount.
    ASSERT_EQ(0, kelda4_umount(vol.data()));
    UINT8 f[512];
    dev->Peek(1, f, 1);
    kelda4_put_le32(f + 488, c.freeCount);
    kelda4_put_le32(f + 492, c.nextFree);
    dev->Poke(1, f, 1);
    ASSERT_EQ(
        0, kelda4_mount(W("/dev/nf0").data(), vol.data(), W("RORIVI").data(), KELDA4_MOUNT_NO_LOG));
    EXPECT_EQ(c.hint, Vol().stBootRecord.u.daza.dwFSI_NxtFree);
    // Holds even for the plausible counts 100 and 70000, which only decide whether the hint is
    // taken.
    EXPECT_EQ(DAZA_FREE_COUNT_INVALID, Vol().stBootRecord.u.daza.dwFSI_FreeCount);
    t_statfs st;
    ASSERT_EQ(0, kelda4_statfs(vol.data(), &st));
    EXPECT_EQ(70000u, st.f_bfree);  // counted from the crafted all-zero FAT
  }
}

TEST_F(Kelda4Mount, MountWithoutJournalFlagsStartsTheJournal) {
  ASSERT_EQ(0, MountCrafted({5000, 1, false}, 0, 2, true, 0));
  EXPECT_FALSE(Vol().dwFlag & enuVOLUME_NO_LOG);
  EXPECT_FALSE(Vol().dwFlag & enuVOLUME_READ_ONLY);
  EXPECT_EQ(0, kelda4_umount(vol.data()));
  ASSERT_EQ(0, MountCrafted({5000, 1, false}, 0, 2, true, KELDA4_MOUNT_RDONLY));
  EXPECT_TRUE(Vol().dwFlag & enuVOLUME_READ_ONLY);
  t_logical_device_ioctl rq = {0, nullptr, 1};
  UINT8 buf[512];
  rq.pBuff = buf;
  // A read-only mount must also refuse raw sector writes through the device, while the read below
  // still works.
  EXPECT_EQ(-1, kelda4_ioctl(W("/dev/nf0").data(), KELDA4_IOCTL_LDEV_WRITE_SECTOR, &rq));
  EXPECT_EQ(KELDA4_EACCESS, kelda4_get_errno());
  EXPECT_EQ(1, kelda4_ioctl(W("/dev/nf0").data(), KELDA4_IOCTL_LDEV_READ_SECTOR, &rq));
  // Byte 510 of the boot sector is 0x55, which shows that sector 0 really arrived in buf.
  EXPECT_EQ(0x55, buf[510]);
  t_physical_device_info info;
  ASSERT_EQ(0, kelda4_ioctl(W("/dev/nf0").data(), KELDA4_IOCTL_PDEV_STAT, &info));
  EXPECT_EQ(dev->SectorCount(), info.dwSectorCount);
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}
