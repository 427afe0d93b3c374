// Volume manager over images made by mkfs.fat: free-cluster counts against
// fsck.fat, labels against mlabel, the mount, reference-count and forced
// unmount rules, registration refusals, and the mended faults of unmount,
// FSInfo and the FAT32 label position.
#include <cstring>
#include <functional>

#include "DAZA/kelda4_daza.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
// Default flags of Mount(). A test that passes its own flags replaces this value instead of adding
// to it, so Mount(KELDA4_MOUNT_RDONLY) no longer carries it.
const UINT32 kNoLog = KELDA4_MOUNT_NO_LOG;

// One mkfs.fat run and what the mounted volume must report. The label is kept apart from the
// options because it is both passed with -n and compared afterwards.
struct ImageCase {
  const char* name;
  UINT32 sectors;
  const char* mkfs;
  const char* label;
  int files;  // files copied in with mtools, of growing size
  INT32 fatType;
};

// Fixture for one image on one simulated driver. The driver holds a plain pointer to the device
// owned by dev, so a registration must be gone before dev is replaced. A device registers under a
// name without a digit, "/dev/nf", and mounts go to a partition of it, "/dev/nf0".
class Kelda4Volume : public Kelda4Test {
 protected:
  TempDir tmp;
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;
  std::vector<t_char> devName = W("/dev/nf0"), vol = W("/a/"), fs = W("RORIVI");

  // Opens an image as "/dev/nf" and registers it.
  bool Attach(const std::string& path, const char* name = "/dev/nf") {
    // Replaces and so destroys the device of an earlier call; a test that attaches twice
    // unregisters in between.
    dev = blockdev::BlockDevice::OpenImage(path);
    EXPECT_NE(nullptr, dev);
    if (!dev) return false;
    drv.dev = dev.get();
    drv.name = name;
    // A refused registration is recorded as a failure, but the result stays true; only an image
    // that cannot be opened gives false.
    EXPECT_EQ(0, Register(drv));
    return true;
  }
  INT32 Mount(UINT32 flags = kNoLog) {
    return kelda4_mount(devName.data(), vol.data(), fs.data(), flags);
  }
  // Points into the live row of the volume table, so fields changed through it are seen by the
  // library. Null when the letter has no volume, which callers don't check: use it only while
  // mounted.
  t_daza_boot_record* Geometry() {
    INT32 v = kelda4_vm_get_volume_id(vol.data());
    return v < 0 ? nullptr : &stVolumeTable[v].stBootRecord.u.daza;
  }
  std::string Label() {
    char label[12] = {};
    EXPECT_GE(kelda4_get_vol_label(vol.data(), label), 0);
    // Takes all eleven bytes of the label field and then drops the padding, so "DATA16" plus five
    // spaces compares equal to "DATA16". A zero byte inside the field would stay in the string and
    // fail the comparison.
    std::string s(label, 11);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

// Copies in n files of 1000 + i * 5000 bytes, so three files have 1000, 6000 and 11000 bytes and
// take 2 + 12 + 22 clusters of 512 bytes. The directory adds one more allocation. It changes the
// image behind the library's back, so it has to run before the image is attached.
void AddFiles(const std::string& img, const std::string& dir, int n) {
  for (int i = 0; i < n; i++) {
    std::string f = dir + "/f" + std::to_string(i);
    Run("head -c " + std::to_string(1000 + i * 5000) + " /dev/urandom > " + f);
    CmdResult r = kelda4test::Run("MTOOLS_SKIP_CHECK=1 mcopy -i " + img + " " + f + " ::/F" +
                                  std::to_string(i) + ".BIN");
    EXPECT_EQ(0, r.status) << r.out;
  }
  CmdResult r = kelda4test::Run("MTOOLS_SKIP_CHECK=1 mmd -i " + img + " ::/SUBDIR");
  EXPECT_EQ(0, r.status) << r.out;
}
}  // namespace

TEST_F(Kelda4Volume, FreeClustersAndLabelMatchFsckAndMlabelOnMkfsImages) {
  // The cluster count decides the FAT type: below 4085 is FAT12, below 65525 is FAT16. Sizes are
  // paired to suit: 4096 / 1 and 16384 / 4 drop below 4085 once the FATs and root are taken off,
  // 65536 / 4 and 262144 / 16 give about 16384, and 600000 / 8 gives about 75000. Changing one
  // number of a row can make mkfs.fat refuse it.
  const ImageCase cases[] = {
      {"fat12 1-sector clusters", 4096, "-F 12 -s 1", "SMALL12", 3, enuDAZA12},
      {"fat12 4-sector clusters", 16384, "-F 12 -s 4", "MID12", 5, enuDAZA12},
      {"fat16 4-sector clusters", 65536, "-F 16 -s 4", "DATA16", 6, enuDAZA16},
      {"fat16 16-sector clusters", 262144, "-F 16 -s 16", "BIG16", 4, enuDAZA16},
      {"fat32 1-sector clusters", 140000, "-F 32 -s 1", "ROOT32", 5, enuDAZA32},
      {"fat32 8-sector clusters", 600000, "-F 32 -s 8", "CARD32", 3, enuDAZA32},
  };
  ASSERT_TRUE(RequireTool("mcopy"));
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string img = tmp.Path("img.bin");
    ASSERT_TRUE(MakeFatImage(img, c.sectors, std::string(c.mkfs) + " -n " + c.label));
    AddFiles(img, tmp.Path(""), c.files);
    // Both tools read the image before the library has touched it, so the expected values owe
    // nothing to the code under test.
    long fsckFree = FsckFreeClusters(img);
    std::string mlabel = MtoolsLabel(img);
    ASSERT_TRUE(Attach(img));
    ASSERT_EQ(0, Mount());
    t_statfs st;
    ASSERT_EQ(0, kelda4_statfs(vol.data(), &st));
    EXPECT_EQ(c.fatType, Geometry()->enuFAT_Type);
    EXPECT_EQ(fsckFree, static_cast<long>(st.f_bfree));
    EXPECT_EQ(mlabel, Label());
    // Checks the judge itself: without this, mlabel and the library could agree on the same wrong
    // label.
    EXPECT_EQ(c.label, mlabel);
    t_volume_ex_info info;
    ASSERT_EQ(0, kelda4_get_volume_info(vol.data(), &info));
    EXPECT_EQ(1u, info.bMounted);
    EXPECT_EQ(0, kelda4_umount(vol.data()));
    // The next round registers "/dev/nf" again, which would be refused as busy, and Attach()
    // destroys the device this registration uses.
    EXPECT_EQ(0, kelda4_pdev_unreg(W("/dev/nf").data(), 1, 0));
  }
}

TEST_F(Kelda4Volume, MountRulesBusyLettersAndDevicesAndShortDrivePath) {
  std::string img = tmp.Path("a.img"), img2 = tmp.Path("b.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(MakeFatImage(img2, 8192, "-F 12"));
  ASSERT_TRUE(Attach(img));
  auto dev2 = blockdev::BlockDevice::OpenImage(img2);
  SimDriver drv2;
  drv2.dev = dev2.get();
  drv2.name = "/dev/mmc";
  ASSERT_EQ(0, Register(drv2));

  ASSERT_EQ(0, kelda4_mount(devName.data(), vol.data(), W("rorivi").data(), kNoLog));  // any case
  // Four refusals by cause: the letter is taken, the partition is already mounted under another
  // letter, the path lacks its closing slash, and no such device is registered.
  EXPECT_EQ(-1, kelda4_mount(W("/dev/mmc0").data(), vol.data(), fs.data(), kNoLog));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_mount(devName.data(), W("/b/").data(), fs.data(), kNoLog));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_mount(W("/dev/mmc0").data(), W("/e").data(), fs.data(), kNoLog));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  // The refused mount must not keep a logical device row, or the valid mount of the same partition
  // further down would find it busy.
  EXPECT_EQ(KELDA4_ENODEV, kelda4_ddm_get_device_id(W("/dev/mmc0").data()));  // freed again
  EXPECT_EQ(-1, kelda4_mount(W("/dev/sd0").data(), W("/c/").data(), fs.data(), kNoLog));
  EXPECT_EQ(KELDA4_ENODEV, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_mount(W("/dev/mmc0").data(), W("/e/").data(), W("VFAT").data(), kNoLog));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());

  int reported = 0;
  // The hook is a plain function pointer, so its lambda can't capture; it reaches the local
  // counter through this static pointer, set anew on each run.
  static int* sReported;
  sReported = &reported;
  kelda4_set_phone_status_hook([](UINT32 item, UINT32 value) {
    if (item == PS_EXTSTORAGETYPE) *sReported = static_cast<int>(value);
  });
  // Mounted as "/E/" and looked up as "/e/dir/file" below: the letter's case doesn't matter, and
  // the lookup uses only the drive part of a longer path.
  ASSERT_EQ(0, kelda4_mount(W("/dev/mmc0").data(), W("/E/").data(), fs.data(), kNoLog));
  EXPECT_EQ(static_cast<int>(PSV_MMC_INSERTING_FAT12), reported);
  // The hook writes through a pointer to a local of this test, so it must be gone before the test
  // returns.
  kelda4_set_phone_status_hook(nullptr);
  EXPECT_EQ(stVolumeTable[kelda4_vm_get_volume_id(W("/e/dir/file").data())].stBootRecord.wDevId,
            kelda4_ddm_get_device_id(W("/dev/mmc0").data()));
  EXPECT_EQ(KELDA4_EINVALIDPATH, kelda4_vm_get_volume_id(W("e:/x").data()));

  t_filesystem_info fi;
  // A null device name addresses the library as a whole. Its wMaxFiles shrinks by one with each
  // mounted volume: 126 here plus the two roots makes 128.
  ASSERT_EQ(0, kelda4_ioctl(nullptr, KELDA4_IOCTL_KELDA4_GET_INFO, &fi));
  EXPECT_EQ(2, fi.wNumVolumes);
  EXPECT_EQ(32, fi.wMaxOpenDirs);
  EXPECT_EQ(126, fi.wMaxFiles);  // two roots in the file table
  EXPECT_EQ(0, kelda4_umount(W("/e/").data()));
  EXPECT_EQ(0, kelda4_umount(vol.data()));
  EXPECT_EQ(-1, kelda4_umount(vol.data()));
}

// Volume-wide requests refuse by the volume manager's rules before the
// engine is asked, and the engine's control refuses an unknown command
// whatever its buffer.
TEST_F(Kelda4Volume, VolumeRequestRefusalsGiveTheirNumbers) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  auto fat16 = W("FAT16");
  // The scan buffer is one byte short: four sectors of 512 bytes need 2048, and it claims 2047.
  t_fmt_param smallBuffer{};
  smallBuffer.psFilesystem = fat16.data();
  smallBuffer.dwSectorsPerCluster = 4;
  smallBuffer.dwBufferSize = 4 * 512 - 1;  // a scan needs one cluster
  t_statfs st;
  t_volume_ex_info info;
  t_physical_device_info pdi;
  struct Case {
    const char* what;
    // Wrapped as a function so that the temporary path strings are built during the call and live
    // until it returns, and so that the error number can be cleared just before.
    std::function<INT32()> call;
    INT32 error;
  };
  // The error depends on the call as well as on the cause. The free letter "/q/" gives
  // KELDA4_EACCESS from statfs and fsctl, KELDA4_EINVALIDPATH from get_volume_info and
  // KELDA4_EINVALID from umount2. Format rows that are not about a mounted partition name another
  // one, since "/dev/nf0" would already be refused as busy.
  const Case cases[] = {
      {"format a mounted partition",
       [&] { return kelda4_format(devName.data(), fs.data(), fat16.data(), 4); }, KELDA4_EBUSY},
      {"format with the kind in lower case",
       [&] { return kelda4_format(W("/dev/nf1").data(), W("rorivi").data(), fat16.data(), 4); },
       KELDA4_EINVALID},
      {"format an unknown device",
       [&] { return kelda4_format(W("/dev/zz0").data(), fs.data(), fat16.data(), 4); },
       KELDA4_EINVALID},
      {"format with a scan buffer below a cluster",
       [&] { return kelda4_format_ex(W("/dev/nf1").data(), fs.data(), &smallBuffer); },
       KELDA4_EPROG},
      {"statistics of a free letter", [&] { return kelda4_statfs(W("/q/").data(), &st); },
       KELDA4_EACCESS},
      {"statistics of no drive", [&] { return kelda4_statfs(W("q:/").data(), &st); },
       KELDA4_EINVALIDPATH},
      {"information of a free letter",
       [&] { return kelda4_get_volume_info(W("/q/").data(), &info); }, KELDA4_EINVALIDPATH},
      {"control of a free letter", [&] { return kelda4_fsctl(W("/q/").data(), 0, nullptr); },
       KELDA4_EACCESS},
      {"control of no drive", [&] { return kelda4_fsctl(W("q:/").data(), 0, nullptr); },
       KELDA4_EINVALID},
      {"unknown control command", [&] { return kelda4_fsctl(vol.data(), 1, nullptr); },
       KELDA4_ENOSUPPORT},
      {"fill-parent control without a record", [&] { return kelda4_fsctl(vol.data(), 0, nullptr); },
       KELDA4_EINVALID},
      {"library information without a buffer",
       [&] { return kelda4_ioctl(nullptr, KELDA4_IOCTL_KELDA4_GET_INFO, nullptr); },
       KELDA4_EINVALID},
      {"device control without a device",
       [&] { return kelda4_ioctl(nullptr, KELDA4_IOCTL_PDEV_STAT, &pdi); }, KELDA4_EINVALID},
      {"device control of an unknown device",
       [&] { return kelda4_ioctl(W("/dev/zz").data(), KELDA4_IOCTL_PDEV_STAT, &pdi); },
       KELDA4_ENODEV},
      {"device control without a buffer",
       [&] { return kelda4_ioctl(W("/dev/nf").data(), KELDA4_IOCTL_PDEV_STAT, nullptr); },
       KELDA4_EINVALID},
      {"check of a partition not mounted",
       [&] { return kelda4_chkdsk(W("/dev/nf3").data(), fs.data(), 1); }, KELDA4_ENODEV},
      {"unmount of no drive", [&] { return kelda4_umount2(W("q:/").data(), 0); },
       KELDA4_EINVALIDPATH},
      {"unmount of a free letter", [&] { return kelda4_umount2(W("/q/").data(), 0); },
       KELDA4_EINVALID},
  };
  for (const Case& c : cases) {
    // Neighbouring rows often expect the same number, so a value left by the row before could hide
    // a call that sets none.
    kelda4_set_errno(0);
    EXPECT_EQ(-1, c.call()) << c.what;
    EXPECT_EQ(c.error, kelda4_get_errno()) << c.what;
  }
  // The counterpart to the refused device controls: with a name and a buffer the same command
  // succeeds and reports the image's 8192 sectors.
  EXPECT_EQ(0, kelda4_ioctl(W("/dev/nf").data(), KELDA4_IOCTL_PDEV_STAT, &pdi));
  EXPECT_EQ(8192u, pdi.dwSectorCount);
  EXPECT_EQ(0, kelda4_umount(vol.data()));
  // The FAT type of a format request is named in upper case only.
  EXPECT_EQ(-1, kelda4_format(devName.data(), fs.data(), W("fat16").data(), 4));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  EXPECT_EQ(0, Mount());  // nothing was formatted
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}

// The library starts once: every layer's bit is set and the lock marker is
// off again; a second start is refused. Its end takes down a mounted
// volume with an open file, and a new start begins from nothing.
TEST_F(Kelda4Volume, LibraryStartsOnceAndItsEndLeavesNothingMounted) {
  const UINT32 layers =
      KELDA4_INIT_STATUS_MEMORY | KELDA4_INIT_STATUS_SEMAPHORE | KELDA4_INIT_STATUS_PDM_INIT |
      KELDA4_INIT_STATUS_DDM_INIT | KELDA4_INIT_STATUS_BCM_INIT | KELDA4_INIT_STATUS_FC_INIT |
      KELDA4_INIT_STATUS_VM_INIT | KELDA4_INIT_STATUS_DAZA_INIT | KELDA4_INIT_STATUS_FM_INIT;
  // Compares the whole word instead of testing bits, so a marker left on fails as surely as a
  // missing layer.
  EXPECT_EQ(layers, dwInitStatus);
  kelda4_set_errno(0);
  // Returns the error number itself and sets it too, unlike the file calls, which return -1.
  EXPECT_EQ(KELDA4_EINITIALIZED, kelda4_init());
  EXPECT_EQ(KELDA4_EINITIALIZED, kelda4_get_errno());

  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  // Left open on purpose: the end of the library has to cope with a volume that an ordinary
  // unmount would refuse as busy.
  INT32 fd = kelda4_open(W("/a/kept.txt").data(), O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0);
  const std::string text = "written before the end";
  ASSERT_EQ(static_cast<INT32>(text.size()), kelda4_write(fd, text.data(), text.size()));
  // Puts the file on the device beforehand, so its later presence doesn't depend on what the
  // library writes while ending.
  ASSERT_EQ(0, kelda4_fsync(fd));

  EXPECT_EQ(0, kelda4_terminate());
  EXPECT_EQ(0, bIsKELDA4Intialized);
  ASSERT_EQ(0, kelda4_init());
  // The lookup returns a negative error number in place of a row index, which is why Geometry()
  // tests for values below zero.
  EXPECT_EQ(KELDA4_ENOENT, kelda4_vm_get_volume_id(vol.data()));
  t_filesystem_info fi;
  ASSERT_EQ(0, kelda4_ioctl(nullptr, KELDA4_IOCTL_KELDA4_GET_INFO, &fi));
  EXPECT_EQ(0, fi.wNumVolumes);
  EXPECT_EQ(static_cast<UINT16>(kelda4_file_max), fi.wMaxFiles);
  EXPECT_EQ(static_cast<UINT16>(kelda4_file_open_max), fi.wMaxOpenFiles);
  // The device is registered anew and its file is there.
  ASSERT_EQ(0, Register(drv));
  ASSERT_EQ(0, Mount());
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/kept.txt").data(), &st));
  EXPECT_EQ(text.size(), st.st_size);
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}

TEST_F(Kelda4Volume, OpenStreamBlocksUnmountAndForcedUnmountLeavesItLost) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  t_DIR* d = kelda4_opendir(vol.data());
  ASSERT_NE(nullptr, d);
  INT32 v = kelda4_vm_get_volume_id(vol.data());
  // The open stream holds one reference on the volume, and that count is what makes the plain
  // unmount below fail.
  EXPECT_EQ(1u, stVolumeTable[v].dwRefCount);
  EXPECT_EQ(-1, kelda4_umount(vol.data()));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_pdev_unreg(W("/dev/nf").data(), 1, 0));  // its logical device is in use
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());

  // Forcing removes the volume but keeps the stream's row, marked as lost. Using it reports
  // KELDA4_EEJECT, while closing still succeeds, so a caller can always give the row back.
  EXPECT_EQ(0, kelda4_umount2(vol.data(), KELDA4_UMOUNT_FORCE));
  EXPECT_EQ(KELDA4_ENOENT, kelda4_vm_get_volume_id(vol.data()));
  EXPECT_EQ(nullptr, kelda4_readdir(d));
  EXPECT_EQ(KELDA4_EEJECT, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_rewinddir(d));
  EXPECT_EQ(KELDA4_EEJECT, kelda4_get_errno());
  EXPECT_EQ(0, kelda4_closedir(d));
  // The handle may be read after closing because streams are rows of a fixed table, not freed
  // memory; closing marks the row with -1.
  EXPECT_EQ(-1, d->fd);
  // The letter and the device are free again.
  ASSERT_EQ(0, Mount());
  // Neither the forced unmount nor the late close may leave a count behind, or this new mount
  // could not be unmounted normally.
  EXPECT_EQ(0u, stVolumeTable[kelda4_vm_get_volume_id(vol.data())].dwRefCount);
}

TEST_F(Kelda4Volume, StreamTableFullGivesEmfileAndClosingFreesARow) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  std::vector<t_DIR*> open;
  // 32 is the size of the stream table, the number the library reports as wMaxOpenDirs.
  for (int i = 0; i < 32; i++) {
    t_DIR* d = kelda4_opendir(vol.data());
    ASSERT_NE(nullptr, d) << i;
    open.push_back(d);
  }
  EXPECT_EQ(nullptr, kelda4_opendir(vol.data()));
  EXPECT_EQ(KELDA4_EMFILE, kelda4_get_errno());
  EXPECT_EQ(0, kelda4_closedir(open[7]));
  // The row just closed is the only free one, so the same pointer must come back. This also fills
  // the table again for closeall.
  EXPECT_EQ(open[7], kelda4_opendir(vol.data()));
  // Closes all 32 streams in one call; each must drop its reference for the unmount below to
  // succeed.
  EXPECT_EQ(0, kelda4_closeall());
  EXPECT_EQ(0u, stVolumeTable[kelda4_vm_get_volume_id(vol.data())].dwRefCount);
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}

TEST_F(Kelda4Volume, RegistrationRefusalsGiveTheirNumbers) {
  auto ram = blockdev::BlockDevice::CreateRam(4096);
  struct Case {
    const char* what;
    const char* name;
    UINT32 pageSize;
    INT32 expected;
  };
  // The rows depend on their order: "/DEV/NF" is busy only because the row before it registered
  // "/dev/nf", and names are compared without regard to case. Page sizes 1 and 2 are accepted, 3
  // and 8 are not.
  const Case cases[] = {
      {"page size 3", "/dev/nf", 3, KELDA4_EINVALID},
      {"page size 8", "/dev/nf", 8, KELDA4_EINVALID},
      {"name ends in digit", "/dev/nf1", 1, KELDA4_EINVALID},
      {"name too short", "/dev/", 1, KELDA4_EINVALID},
      {"not under /dev/", "/xyz/nf", 1, KELDA4_EINVALID},
      {"good", "/dev/nf", 2, 0},
      {"same name again", "/DEV/NF", 1, KELDA4_EBUSY},
  };
  for (const Case& c : cases) {
    SimDriver d;
    d.dev = ram.get();
    d.name = c.name;
    // All rows share one RAM device, so its page size has to be set before each registration reads
    // it.
    ram->SetPageSizeInSectors(c.pageSize);
    INT32 r = Register(d);
    EXPECT_EQ(c.expected == 0 ? 0 : -1, r) << c.what;
    if (c.expected) {
      EXPECT_EQ(c.expected, kelda4_get_errno()) << c.what;
    }
    if (c.expected == 0) {
      // The registration stays for the next case; the driver must outlive it.
      static SimDriver keep;
      // The registered driver is a local of this round. It is copied to a static one, unregistered
      // and registered again through the copy; registering the copy first would be refused because
      // the name is in use.
      keep = d;
      kelda4_pdm_unregister(W(c.name).data(), 0, 1);
      t_physical_device_op op = keep.Op();
      ASSERT_EQ(0, kelda4_pdev_reg(&op, 1, 1));
    }
  }
  // Passes when the lookup gives a row: a negative result turns into 1 and fails. A partition name
  // thus finds its physical device.
  EXPECT_EQ(0, kelda4_pdm_get_device_id(W("/dev/nf0").data()) < 0 ? 1 : 0);
  t_physical_device_op noStatus = SimDriver{}.Op();
  noStatus.pfReadStatus = nullptr;
  EXPECT_EQ(-1, kelda4_pdev_reg(&noStatus, 1, 1));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  // Four more devices fill the five rows; a sixth is refused.
  std::vector<SimDriver> more(5);
  for (int i = 0; i < 5; i++) {
    more[i].dev = ram.get();
    more[i].name = std::string("/dev/d") + static_cast<char>('a' + i);
    INT32 r = Register(more[i]);
    if (i < 4) {
      EXPECT_EQ(0, r) << i;
    } else {
      EXPECT_EQ(-1, r);
      EXPECT_EQ(KELDA4_ENOMEM, kelda4_get_errno());
    }
  }
  // The drivers and the RAM device are locals, so each registration is taken back before they go.
  // The fifth one never got a row.
  for (int i = 0; i < 4; i++) kelda4_pdm_unregister(W(more[i].name).data(), 0, 1);
  kelda4_pdm_unregister(W("/dev/nf").data(), 0, 1);

  // File-system kinds.
  t_filesystem_table_entry e;
  std::memset(&e, 0, sizeof e);
  EXPECT_EQ(KELDA4_EINVALID, kelda4_vm_register_filesystem(&e));
  // A copy of the registered kind is refused for its name; under a new name the same entry fails
  // for want of a row. The name is therefore checked before the space, and both calls return the
  // error number directly.
  e = stFilesystemTable[0];
  EXPECT_EQ(KELDA4_EBUSY, kelda4_vm_register_filesystem(&e));
  auto other = W("OTHERFS");
  std::memcpy(e.sFilesystemName, other.data(), other.size() * sizeof(t_char));
  EXPECT_EQ(KELDA4_ENOMEM, kelda4_vm_register_filesystem(&e));
  EXPECT_EQ(KELDA4_ENOENT, kelda4_vm_unregister_filesystem(other.data()));
}

TEST_F(Kelda4Volume, FileSystemKindCannotBeUnregisteredWhileMounted) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  // A mounted volume still works through the functions of its kind, so the kind can only go after
  // the unmount.
  EXPECT_EQ(KELDA4_EBUSY, kelda4_vm_unregister_filesystem(fs.data()));
  ASSERT_EQ(0, kelda4_umount(vol.data()));
  EXPECT_EQ(0, kelda4_vm_unregister_filesystem(fs.data()));
  EXPECT_EQ(-1, Mount());
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  // A kind registered as read-only mounts only read-only.
  t_filesystem_table_entry e;
  // Zeroes the members not filled in below, so none holds a stray pointer.
  std::memset(&e, 0, sizeof e);
  kelda4_wcscpy(e.sFilesystemName, fs.data());
  e.dwFlag = enuFILESYSTEM_READ_ONLY;
  e.pfReadBootRecord = kelda4_fs_daza_read_boot_record;
  e.pfFormat = kelda4_fs_daza_format;
  e.pfFormatEx = kelda4_fs_daza_format_ex;
  e.pfChkdsk = kelda4_fs_daza_chkdsk;
  ASSERT_EQ(0, kelda4_vm_register_filesystem(&e));
  EXPECT_EQ(-1, Mount());
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  ASSERT_EQ(0, Mount(KELDA4_MOUNT_RDONLY));
  INT32 v = kelda4_vm_get_volume_id(vol.data());
  // The read-only state has to reach the volume's row.
  EXPECT_TRUE(stVolumeTable[v].dwFlag & enuVOLUME_READ_ONLY);
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}

TEST_F(Kelda4Volume, ReRegisteredMediumMakesOldLogicalDeviceReportEject) {
  auto ram = blockdev::BlockDevice::CreateRam(4096);
  drv.dev = ram.get();
  drv.name = "/dev/mmc";
  ASSERT_EQ(0, Register(drv));
  INT32 pdev = kelda4_pdm_get_device_id(W("/dev/mmc").data());
  // Allocated directly, without a mount, so the test holds the logical device across the change of
  // medium and must release it itself at the end.
  INT32 ldev = kelda4_ddm_allocate(W("/dev/mmc0").data(), pdev);
  ASSERT_GE(ldev, 0);
  UINT8 buf[512];
  EXPECT_EQ(1, kelda4_ddm_read_sector(ldev, 0, buf, 1));
  ASSERT_EQ(0, kelda4_pdm_unregister(W("/dev/mmc").data(), 1, 1));
  ASSERT_EQ(0, Register(drv));
  // The same driver answers under the same name again, yet the old logical device belongs to the
  // earlier registration. Reading through it could mix two media, so it reports the ejection
  // instead.
  EXPECT_EQ(KELDA4_EEJECT, kelda4_ddm_read_sector(ldev, 0, buf, 1));
  EXPECT_EQ(KELDA4_EEJECT, kelda4_ddm_write_sector(ldev, 0, buf, 1));
  kelda4_ddm_deallocate(ldev);
}

// Mended: a non-forced unmount whose caches cannot be written reports the
// device's error and leaves the volume mounted with its data.
TEST_F(Kelda4Volume, UnmountThatCannotWriteItsDataFailsAndKeepsTheVolume) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  t_daza_boot_record* br = Geometry();
  UINT16 d = static_cast<UINT16>(kelda4_ddm_get_device_id(devName.data()));
  // The volume is empty and has one sector per cluster, so this is free cluster 42 and writing it
  // damages no file or directory.
  UINT32 sector = br->dwFirstDataSector + 40;
  std::vector<UINT8> data(512, 0x5A);
  // Written back later: the sector is only in the cache for now, and the unmount is the first to
  // send it to the device.
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, sector, 1, data.data(), enuBCACHE_BACK, nullptr));
  dev->AddFailure(
      {blockdev::OpKind::Write, blockdev::FailureRule::kAnySector, 0, 0, KELDA4_EIO, -1});

  EXPECT_EQ(-1, kelda4_umount(vol.data()));
  EXPECT_EQ(KELDA4_EIO, kelda4_get_errno());
  EXPECT_GE(kelda4_vm_get_volume_id(vol.data()), 0);

  dev->ClearFailures();
  // The second try succeeds with the data kept from the first, which shows that the failed unmount
  // dropped neither the volume nor the cached sector.
  EXPECT_EQ(0, kelda4_umount(vol.data()));
  std::vector<UINT8> onDisk(512);
  dev->Peek(sector, onDisk.data(), 1);
  EXPECT_EQ(data, onDisk);
}

TEST_F(Kelda4Volume, ForcedUnmountAfterFailedWriteLeavesNothingCachedForTheDevice) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  UINT16 d = static_cast<UINT16>(kelda4_ddm_get_device_id(devName.data()));
  UINT32 sector = Geometry()->dwFirstDataSector + 40;
  std::vector<UINT8> data(512, 0x33);
  ASSERT_EQ(1, kelda4_bcm_write_sector(d, sector, 1, data.data(), enuBCACHE_BACK, nullptr));
  dev->AddFailure(
      {blockdev::OpKind::Write, blockdev::FailureRule::kAnySector, 0, 0, KELDA4_EIO, -1});
  // Forced, so it succeeds although the device refuses the cached sector; that data is lost.
  EXPECT_EQ(0, kelda4_umount2(vol.data(), KELDA4_UMOUNT_FORCE));
  dev->ClearFailures();
  // A new mount of another medium on the same logical row sees none of it.
  ASSERT_EQ(0, Mount());
  // Looked up again, since the mount allocates the logical device anew. Cached pages are found by
  // device and sector, so a leftover page would pass for the new medium's data.
  UINT16 d2 = static_cast<UINT16>(kelda4_ddm_get_device_id(devName.data()));
  EXPECT_EQ(nullptr, kelda4_bcm_peek_page(d2, sector));
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}

// Mended: the free count and next-free hint reach FSInfo at unmount (and
// at a device sync), so fsck.fat finds the summary right.
TEST_F(Kelda4Volume, FsInfoCarriesTheFreeCountAfterUnmount) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 140000, "-F 32 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  INT32 v = kelda4_vm_get_volume_id(vol.data());
  t_statfs st;
  ASSERT_EQ(0, kelda4_statfs(vol.data(), &st));
  UINT32 before = st.f_bfree;
  // Allocate a chain of three clusters through the FAT-entry layer.
  UINT32 c[3];
  UINT32 hint = 0;
  // Each cluster is marked as the end of a chain before its predecessor points to it: c0 ends, c1
  // ends, c0 to c1, c2 ends, c1 to c2. No link ever leads to a cluster still marked free.
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(0, kelda4_fs_daza_cache_get_free(v, &c[i], hint, i ? c[i - 1] : 0));
    t_fat_update_log log = {c[i], DAZA32_EOC, 0, 0};
    kelda4_fs_daza_cache_set_up(v, &log);
    ASSERT_EQ(0, kelda4_fs_daza_cache_put(v, &log));
    if (i) {
      t_fat_update_log link = {c[i - 1], c[i], 0, 0};
      kelda4_fs_daza_cache_set_up(v, &link);
      ASSERT_EQ(0, kelda4_fs_daza_cache_put(v, &link));
    }
    hint = c[i] + 1;
  }
  // The FAT-entry calls above leave the volume's summary alone, so the test sets the hint and
  // takes off the three clusters itself. No directory entry owns the chain, which is why fsck.fat
  // isn't asked here.
  Geometry()->dwFSI_NxtFree = hint;
  kelda4_fs_daza_free_count_down(Geometry(), 3);
  ASSERT_EQ(0, kelda4_sync(devName.data()));
  UINT8 fsi[512];
  // Read straight from the device while still mounted, so it is the sync that is judged and not
  // the unmount. FSInfo holds the free count at byte 488 and the next-free hint at 492.
  dev->Peek(Geometry()->stBootSector32.wFSInfo, fsi, 1);
  EXPECT_EQ(before - 3, kelda4_le32(fsi + 488));
  EXPECT_EQ(hint, kelda4_le32(fsi + 492));
  ASSERT_EQ(0, kelda4_umount(vol.data()));
}

TEST_F(Kelda4Volume, UnknownFsInfoSummaryIsRepairedAtUnmount) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 140000, "-F 32 -s 1"));
  AddFiles(img, tmp.Path(""), 4);
  {
    // A block of its own, so this second handle on the image is closed before Attach() opens the
    // file.
    auto raw = blockdev::BlockDevice::OpenImage(img);
    UINT8 fsi[512];
    raw->Peek(1, fsi, 1);
    kelda4_put_le32(fsi + 488, 0xFFFFFFFF);  // "unknown", as after an unclean stop
    raw->Poke(1, fsi, 1);
  }
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  t_statfs st;
  // The FSInfo count is unusable, so this number has to come from the FAT itself; fsck.fat
  // confirms it below.
  ASSERT_EQ(0, kelda4_statfs(vol.data(), &st));
  ASSERT_EQ(0, kelda4_umount(vol.data()));
  UINT8 fsi[512];
  dev->Peek(1, fsi, 1);
  EXPECT_EQ(st.f_bfree, kelda4_le32(fsi + 488));
  EXPECT_EQ(static_cast<long>(st.f_bfree), FsckFreeClusters(img));
  CmdResult r = Fsck(img);
  EXPECT_EQ(0, r.status) << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("Free cluster summary")) << r.out;
}

// Mended: on FAT32 the label entry is found in the root cluster, wherever
// the root directory starts.
TEST_F(Kelda4Volume, Fat32LabelFollowsTheRootCluster) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 140000, "-F 32 -s 1 -n MOVED"));
  {
    // Move the root directory from cluster 2 to cluster 3.
    auto raw = blockdev::BlockDevice::OpenImage(img);
    UINT8 boot[512], sec[512], fat[512];
    raw->Peek(0, boot, 1);
    // Boot sector fields: reserved sectors at byte 14, number of FATs at 16, sectors per FAT at
    // 36, root cluster at 44. Data starts after the reserved sectors and all FATs, and the first
    // data cluster is number 2.
    UINT32 rsv = kelda4_le16(boot + 14), fats = boot[16], fatSz = kelda4_le32(boot + 36);
    UINT32 firstData = rsv + fats * fatSz;
    raw->Peek(firstData, sec, 1);      // cluster 2 (1 sector per cluster)
    raw->Poke(firstData + 1, sec, 1);  // becomes cluster 3
    // Clearing the old place means a search that assumes cluster 2 finds no label and can't pass
    // by luck.
    std::memset(sec, 0, sizeof sec);
    raw->Poke(firstData, sec, 1);
    // A FAT32 entry takes four bytes, so cluster 2 is at byte 8 and cluster 3 at byte 12. One is
    // freed and one taken, so the free count in FSInfo stays right. Both copies must change or
    // they would disagree.
    for (UINT32 k = 0; k < fats; k++) {
      raw->Peek(rsv + k * fatSz, fat, 1);
      kelda4_put_le32(fat + 8, 0);
      kelda4_put_le32(fat + 12, 0x0FFFFFFF);
      raw->Poke(rsv + k * fatSz, fat, 1);
    }
    kelda4_put_le32(boot + 44, 3);
    raw->Poke(0, boot, 1);
    raw->Poke(6, boot, 1);  // backup boot sector
  }
  // Proves that the edited image is sound to an outside reader before the library is judged on it.
  ASSERT_EQ("MOVED", MtoolsLabel(img));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  EXPECT_EQ("MOVED", Label());
  // The name is given as the full field of eleven characters, padded with spaces.
  ASSERT_GE(kelda4_set_vol_label(vol.data(), "RENAMED    "), 0);
  EXPECT_EQ("RENAMED", Label());
  ASSERT_EQ(0, kelda4_umount(vol.data()));
  EXPECT_EQ("RENAMED", MtoolsLabel(img));
  UINT8 untouched[512];
  dev->Peek(0, untouched, 1);
  UINT32 firstData = kelda4_le16(untouched + 14) + untouched[16] * kelda4_le32(untouched + 36);
  dev->Peek(firstData, untouched, 1);  // the old cluster 2 stays as it was (zero)
  EXPECT_EQ(0, untouched[0]);
}

TEST_F(Kelda4Volume, LabelOfVolumeWithoutLabelIsNoName) {
  std::string img = tmp.Path("a.img");
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 16 -s 1"));
  ASSERT_TRUE(Attach(img));
  ASSERT_EQ(0, Mount());
  EXPECT_EQ("NO NAME", Label());
  // The free letter is refused even with no buffer to fill; the call below repeats it with one to
  // check the error number.
  EXPECT_EQ(-1, kelda4_get_vol_label(W("/q/").data(), nullptr));
  char label[12];
  EXPECT_EQ(-1, kelda4_get_vol_label(W("/q/").data(), label));
  EXPECT_EQ(KELDA4_EFAULT, kelda4_get_errno());
  ASSERT_EQ(0, kelda4_umount(vol.data()));
  // The same image again, read-only: its label can be read but a change is refused before anything
  // is written.
  ASSERT_EQ(0, Mount(KELDA4_MOUNT_RDONLY));
  EXPECT_EQ(-1, kelda4_set_vol_label(vol.data(), "READONLY   "));
  EXPECT_EQ(KELDA4_EROFS, kelda4_get_errno());
  EXPECT_EQ(0, kelda4_umount(vol.data()));
}
