// Tests of the FAT formatter: volumes of each FAT type and several sizes
// made through the library's format call are judged by fsck.fat and take a
// tree copied in and out with mtools; the refusal table; the boot sector,
// FAT start and FSInfo byte by byte; the write order; the surface scan's
// bad-cluster marks; erase-capable devices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Kelda4TestSupport.h"
#include "SysSeams.h"
#include "kelda4_format_fat.h"

using namespace kelda4test;

namespace {

class Kelda4Format : public Kelda4Test {
 protected:
  TempDir tmp;
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;

  // Attaches a zeroed image file of `sectors` sectors as "/dev/nf".
  bool AttachImage(const std::string& path, UINT32 sectors) {
    if (!blockdev::BlockDevice::CreateImageFile(path, sectors)) return false;
    dev = blockdev::BlockDevice::OpenImage(path);
    if (!dev) return false;
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    return Register(drv) == 0;
  }
  bool AttachRam(UINT32 sectors) {
    dev = blockdev::BlockDevice::CreateRam(sectors);
    drv.dev = dev.get();
    drv.name = "/dev/nf";
    return Register(drv) == 0;
  }
  void Detach() { kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1); }

  INT32 Format(const std::string& type, UINT32 spc) {
    return kelda4_format(W("/dev/nf0").data(), W("RORIVI").data(), W(type).data(), spc);
  }

  // A request as the engine builds it, on a logical device allocated here.
  t_format_param Request(UINT16 type, UINT32 spc, UINT32 rootEntries) {
    t_format_param p;
    std::memset(&p, 0, sizeof p);
    p.bCheck = 1;
    p.wFatType = type;
    p.dwNumFats = 2;
    std::memcpy(p.sVolumeName, "DAZA0", 6);
    p.dwRootDirectoryEntries = rootEntries;
    p.dwSectorsPerCluster = spc;
    p.enuFormatFlag = enuFORMAT_SCAN_SKIP;
    return p;
  }
  INT32 AllocateLdev() {
    INT32 pdev = kelda4_pdm_get_device_id(W("/dev/nf").data());
    return kelda4_ddm_allocate(W("/dev/nf0").data(), pdev);
  }
};

// Builds a small tree: files of assorted sizes, a subdirectory, a long name.
void MakeTree(const std::string& root) {
  namespace fs = std::filesystem;
  fs::create_directories(root + "/sub/deeper");
  auto write = [](const std::string& p, size_t n, unsigned seed) {
    std::ofstream f(p, std::ios::binary);
    for (size_t i = 0; i < n; i++) {
      seed = seed * 1103515245u + 12345u;
      f.put(static_cast<char>(seed >> 16));
    }
  };
  write(root + "/a.txt", 13, 1);
  write(root + "/Long file name.bin", 70000, 2);
  write(root + "/sub/empty", 0, 3);
  write(root + "/sub/deeper/x.dat", 4096, 4);
  write(root + "/sub/deeper/y.dat", 5000, 5);
}

struct SizeCase {
  const char* type;
  UINT32 sectors;
  UINT32 spc;
};

}  // namespace

// Our formats of each type and several sizes: fsck.fat is clean, the
// label is the engine's, and a tree copied in with mcopy reads back equal.
TEST_F(Kelda4Format, FormatsPassFsckAndTakeAnMcopyTree) {
  const SizeCase cases[] = {
      {"FAT12", 2048, 1},  {"FAT12", 8192, 4},   {"FAT12", 30000, 8},
      {"FAT16", 8800, 1},  {"FAT16", 32768, 4},  {"FAT16", 262144, 8},
      {"FAT32", 70000, 1}, {"FAT32", 264000, 4}, {"FAT32", 600000, 8},
  };
  ASSERT_TRUE(RequireTool("mcopy"));
  std::string tree = tmp.Path("tree");
  MakeTree(tree);
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.sectors) + " sectors, " +
                 std::to_string(c.spc) + " per cluster");
    std::string img = tmp.Path(std::string(c.type) + "_" + std::to_string(c.sectors) + ".img");
    ASSERT_TRUE(AttachImage(img, c.sectors));
    ASSERT_EQ(0, Format(c.type, c.spc)) << kelda4_get_errno();
    Detach();
    dev.reset();

    CmdResult f = Fsck(img);
    EXPECT_EQ(0, f.status) << f.out;
    EXPECT_EQ("DAZA0", MtoolsLabel(img));

    CmdResult in = kelda4test::Run("MTOOLS_SKIP_CHECK=1 mcopy -s -i " + img + " " + tree + " ::/");
    ASSERT_EQ(0, in.status) << in.out;
    std::string out = tmp.Path(std::string("out_") + c.type + std::to_string(c.sectors));
    std::filesystem::create_directories(out);
    CmdResult back =
        kelda4test::Run("MTOOLS_SKIP_CHECK=1 mcopy -s -i " + img + " ::/tree " + out + "/");
    ASSERT_EQ(0, back.status) << back.out;
    CmdResult diff = kelda4test::Run("diff -r " + tree + " " + out + "/tree");
    EXPECT_EQ(0, diff.status) << diff.out;
    f = Fsck(img);
    EXPECT_EQ(0, f.status) << f.out;
    std::filesystem::remove(img);
  }
}

// The library mounts what it formatted, and its free count agrees with
// fsck.fat's (FAT32: the FSInfo count excludes the root's cluster).
TEST_F(Kelda4Format, FormattedVolumeMountsWithTrueFreeCount) {
  for (const char* type : {"FAT16", "FAT32"}) {
    SCOPED_TRACE(type);
    std::string img = tmp.Path(std::string(type) + ".img");
    ASSERT_TRUE(AttachImage(img, std::string(type) == "FAT16" ? 250000 : 270000));
    ASSERT_EQ(0, Format(type, 4));
    ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                              KELDA4_MOUNT_NO_LOG));
    t_statfs st;
    ASSERT_EQ(0, kelda4_statfs(W("/a/").data(), &st));
    EXPECT_EQ(0, kelda4_umount(W("/a/").data()));
    long fsckFree = FsckFreeClusters(img);
    EXPECT_EQ(fsckFree, static_cast<long>(st.f_bfree));
    if (std::string(type) == "FAT32") {
      UINT8 fsinfo[512];
      dev->Peek(1, fsinfo, 1);
      EXPECT_EQ(static_cast<UINT32>(fsckFree), kelda4_le32(fsinfo + 488));
      EXPECT_EQ(st.f_blocks - 1, kelda4_le32(fsinfo + 488));
    }
    Detach();
    dev.reset();
  }
}

// Boot sector, first FAT sector, label entry and FSInfo of one FAT32 and
// one FAT16 format, byte by byte.
TEST_F(Kelda4Format, OnMediaBytesOfFat16AndFat32) {
  // The volume serial is the clock's time in seconds.
  static const SysClockSeam kClock = {[]() -> ULONG { return 0xD5C3B2A1; }};
  _SysSetClockSeam(&kClock);
  ASSERT_TRUE(AttachRam(32768));
  ASSERT_EQ(0, Format("FAT16", 4));
  UINT8 b[512];
  dev->Peek(0, b, 1);
  const UINT8 head16[] = {0xE9, 0x09, 0x90, 'M', 'S',  'W',  'I',
                          'N',  '4',  '.',  '1', 0x00, 0x02,  // 512 bytes per sector
                          4,                                  // sectors per cluster
                          1,    0,                            // reserved
                          2,                                  // FATs
                          0x00, 0x04,                         // 1024 root entries
                          0x00, 0x80,                         // 32768 sectors
                          0xF8};
  EXPECT_EQ(0, std::memcmp(b, head16, sizeof head16));
  // X = 32768 - 1 - 64; L = ceil(2 (X + 8) / (2048 + 4)) = 32.
  EXPECT_EQ(32, kelda4_le16(b + 22));
  EXPECT_EQ(63, kelda4_le16(b + 24));  // fixed medium: the device's geometry
  EXPECT_EQ(255, kelda4_le16(b + 26));
  EXPECT_EQ(0u, kelda4_le32(b + 28));
  EXPECT_EQ(0u, kelda4_le32(b + 32));
  EXPECT_EQ(0x80, b[36]);
  EXPECT_EQ(0x29, b[38]);
  EXPECT_EQ(0xD5C3B2A1u, kelda4_le32(b + 39));
  EXPECT_EQ(0, std::memcmp(b + 43, "DAZA0      FAT16   ", 19));  // label padded with blanks
  EXPECT_EQ(0, std::memcmp(b + 62, kelda4_format_dummy_boot_code.data(), 448));
  EXPECT_EQ(0x55, b[510]);
  EXPECT_EQ(0xAA, b[511]);
  EXPECT_EQ(0, std::memcmp(b + 62 + 81, "This is not a bootable disk.", 28));
  UINT8 fat[512];
  for (UINT32 copy = 0; copy < 2; copy++) {
    dev->Peek(1 + copy * 32, fat, 1);
    const UINT8 start[] = {0xF8, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_EQ(0, std::memcmp(fat, start, sizeof start));
  }
  UINT8 root[512];
  dev->Peek(65, root, 1);
  EXPECT_EQ(0, std::memcmp(root, "DAZA0      \x08", 12));
  for (int i = 12; i < 64; i++) EXPECT_EQ(0, root[i]) << i;
  Detach();

  ASSERT_TRUE(AttachRam(264000));
  ASSERT_EQ(0, Format("FAT32", 4));
  dev->Peek(0, b, 1);
  EXPECT_EQ(0, b[17]);
  EXPECT_EQ(0, b[18]);
  EXPECT_EQ(0, kelda4_le16(b + 19));
  EXPECT_EQ(0, kelda4_le16(b + 22));
  EXPECT_EQ(264000u, kelda4_le32(b + 32));
  EXPECT_EQ(32, kelda4_le16(b + 14));
  // X = 263968; L = ceil(4 (X + 8) / (2048 + 8)) = 514; C = (X - 1028) / 4.
  EXPECT_EQ(514u, kelda4_le32(b + 36));
  EXPECT_EQ(2u, kelda4_le32(b + 44));
  EXPECT_EQ(1, kelda4_le16(b + 48));
  EXPECT_EQ(6, kelda4_le16(b + 50));
  EXPECT_EQ(0xD5C3B2A1u, kelda4_le32(b + 67));
  EXPECT_EQ(0, std::memcmp(b + 71, "DAZA0      FAT32   ", 19));
  EXPECT_EQ(0, std::memcmp(b + 90, kelda4_format_dummy_boot_code.data(), 420));
  UINT8 backup[512];
  dev->Peek(6, backup, 1);
  EXPECT_EQ(0, std::memcmp(b, backup, 512));
  UINT8 fsinfo[512];
  dev->Peek(1, fsinfo, 1);
  EXPECT_EQ(0x41615252u, kelda4_le32(fsinfo));
  EXPECT_EQ(0x61417272u, kelda4_le32(fsinfo + 484));
  EXPECT_EQ((263968u - 1028u) / 4 - 1, kelda4_le32(fsinfo + 488));
  EXPECT_EQ(2u, kelda4_le32(fsinfo + 492));
  EXPECT_EQ(0xAA550000u, kelda4_le32(fsinfo + 508));
  dev->Peek(32, fat, 1);
  const UINT8 start32[] = {0xF8, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF,
                           0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0};
  EXPECT_EQ(0, std::memcmp(fat, start32, sizeof start32));
  Detach();
  _SysSetClockSeam(nullptr);
}

// Sector 0 is zeroed first and the boot sector is the last write but the
// FAT32 backup and FSInfo; FAT copies go straight to the device in
// four-sector-aligned bursts after the first.
TEST_F(Kelda4Format, WriteOrderKeepsSectorZeroInvalidUntilTheEnd) {
  ASSERT_TRUE(AttachRam(264000));
  dev->ClearLog();
  ASSERT_EQ(0, Format("FAT32", 4));
  std::vector<blockdev::LoggedOp> writes;
  for (const auto& op : dev->Log())
    if (op.kind == blockdev::OpKind::Write) writes.push_back(op);
  ASSERT_GE(writes.size(), 6u);
  EXPECT_EQ(0u, writes.front().sector);
  EXPECT_EQ(1u, writes.front().count);
  // FAT 0 starts at 32: the first burst ends on the four-sector boundary.
  EXPECT_EQ(32u, writes[1].sector);
  EXPECT_EQ(4u, writes[1].count);
  size_t n = writes.size();
  EXPECT_EQ(0u, writes[n - 3].sector);
  EXPECT_EQ(6u, writes[n - 2].sector);
  EXPECT_EQ(1u, writes[n - 1].sector);
  EXPECT_EQ(263999u, writes[n - 4].sector);  // the last sector of the volume
  Detach();
}

// A failed write part way leaves sector 0 zero: no valid boot sector.
TEST_F(Kelda4Format, FailedFormatLeavesNoBootSector) {
  ASSERT_TRUE(AttachRam(32768));
  UINT8 junk[512];
  std::memset(junk, 0x5A, sizeof junk);
  dev->Poke(0, junk, 1);
  blockdev::FailureRule rule;
  rule.kind = blockdev::OpKind::Write;
  rule.sector = 65;  // the root directory
  dev->AddFailure(rule);
  EXPECT_EQ(-1, Format("FAT16", 4));
  EXPECT_EQ(KELDA4_EIO, kelda4_get_errno());
  UINT8 b[512];
  dev->Peek(0, b, 1);
  for (UINT8 x : b) ASSERT_EQ(0, x);
  Detach();
  // A short write is an I/O error too.
  ASSERT_TRUE(AttachRam(32768));
  rule.shortCount = 1;  // the first FAT burst covers sectors 1 to 3
  rule.sector = 1;
  dev->AddFailure(rule);
  EXPECT_EQ(-1, Format("FAT16", 4));
  EXPECT_EQ(KELDA4_EIO, kelda4_get_errno());
  Detach();
}

// The refusal table of the formatter, one row per rule.
TEST_F(Kelda4Format, RefusalTable) {
  struct Row {
    const char* what;
    UINT32 sectors;
    UINT16 type;
    UINT32 spc;
    UINT32 rootEntries;
    INT32 expected;
  };
  const Row rows[] = {
      {"FAT16 on 2 MB from the table", 4096, enuFAT_FAT_TYPE_16, 0, 0, KELDA4_EINVALID},
      {"FAT16 on 2 MB, 1 per cluster, 4031 clusters", 4096, enuFAT_FAT_TYPE_16, 1, 0,
       KELDA4_EINVALID},
      {"FAT16, 1 per cluster, 4233 clusters", 4300, enuFAT_FAT_TYPE_16, 1, 0, 0},
      {"FAT16 over 65508 clusters", 140000, enuFAT_FAT_TYPE_16, 2, 0, KELDA4_EINVALID},
      {"FAT16 from the table beyond 4194304", 4194400, enuFAT_FAT_TYPE_16, 0, 0, KELDA4_EINVALID},
      {"FAT32 on 66600 sectors from the table", 66600, enuFAT_FAT_TYPE_32, 0, 0, KELDA4_EINVALID},
      {"FAT32 on 66601 sectors from the table", 66601, enuFAT_FAT_TYPE_32, 0, 0, 0},
      {"FAT32 under 65525 clusters", 66000, enuFAT_FAT_TYPE_32, 1, 0, KELDA4_EINVALID},
      {"FAT12 from the table on 4086 sectors", 4086, enuFAT_FAT_TYPE_12, 0, 0, KELDA4_EINVALID},
      {"FAT12 from the table beyond 32680", 40000, enuFAT_FAT_TYPE_12, 0, 0, KELDA4_EINVALID},
      {"FAT12 over 4068 clusters", 32680, enuFAT_FAT_TYPE_12, 8, 0, KELDA4_EINVALID},
      {"FAT12 too small for the reserved area", 60, enuFAT_FAT_TYPE_12, 1, 16, KELDA4_EINVALID},
      {"FAT type 0", 8192, 0, 4, 0, KELDA4_EINVALID},
      {"FAT type 4", 8192, 4, 4, 0, KELDA4_EINVALID},
      {"cluster size not a power of two", 8192, enuFAT_FAT_TYPE_12, 3, 0, KELDA4_EINVALID},
      {"cluster size 256", 8192, enuFAT_FAT_TYPE_12, 256, 0, KELDA4_EINVALID},
      {"cluster size 128 (over 64)", 8192, enuFAT_FAT_TYPE_12, 128, 0, KELDA4_EINVALID},
      {"root entries 8", 8192, enuFAT_FAT_TYPE_12, 4, 8, KELDA4_EINVALID},
      {"root entries 40000", 8192, enuFAT_FAT_TYPE_12, 4, 40000, KELDA4_EINVALID},
      {"root entries 24: not whole sectors", 8192, enuFAT_FAT_TYPE_12, 4, 24, KELDA4_EINVALID},
      {"root entries 16", 8192, enuFAT_FAT_TYPE_12, 4, 16, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string img = tmp.Path("refusal.img");
    ASSERT_TRUE(AttachImage(img, r.sectors));
    INT32 ldev = AllocateLdev();
    ASSERT_GE(ldev, 0);
    t_format_param p = Request(r.type, r.spc, r.rootEntries);
    p.wDevId = static_cast<UINT16>(ldev);
    EXPECT_EQ(r.expected, kelda4_format_fat(&p));
    if (r.expected == 0) {
      UINT8 b[512];
      dev->Peek(0, b, 1);
      EXPECT_EQ(0, kelda4_fs_check_fat_bpb(b));
    } else {
      EXPECT_EQ(0u, dev->CountOps(blockdev::OpKind::Write)) << "a refused format wrote";
    }
    kelda4_ddm_deallocate(ldev);
    Detach();
    dev.reset();
    std::filesystem::remove(img);
  }
}

// Device checks: an id beyond the table, an inactive device, a changed medium.
TEST_F(Kelda4Format, DeviceChecks) {
  ASSERT_TRUE(AttachRam(8192));
  t_format_param p = Request(enuFAT_FAT_TYPE_12, 4, 0);
  p.wDevId = KELDA4_LDEV_COUNT;
  EXPECT_EQ(KELDA4_EINVALID, kelda4_format_fat(&p));
  p.wDevId = 3;  // never allocated
  EXPECT_EQ(KELDA4_ENODEV, kelda4_format_fat(&p));
  INT32 ldev = AllocateLdev();
  ASSERT_GE(ldev, 0);
  p.wDevId = static_cast<UINT16>(ldev);
  p.dwNumFats = 1;  // the boot sector announces two FATs
  EXPECT_EQ(KELDA4_EINVALID, kelda4_format_fat(&p));
  p.dwNumFats = 2;
  stLDev[ldev].wTimeStamp++;
  EXPECT_EQ(KELDA4_ENOMEDIA, kelda4_format_fat(&p));
  EXPECT_EQ(KELDA4_EEJECT, _format_fat_write_table(&p, nullptr, 1, 1));
  stLDev[ldev].wTimeStamp--;
  kelda4_ddm_deallocate(ldev);
  Detach();
}

// A blank label writes no label entry; a short name is padded with blanks.
TEST_F(Kelda4Format, LabelEntryOnlyForANonBlankLabel) {
  ASSERT_TRUE(AttachRam(8192));
  INT32 ldev = AllocateLdev();
  t_format_param p = Request(enuFAT_FAT_TYPE_12, 4, 0);
  p.wDevId = static_cast<UINT16>(ldev);
  std::memcpy(p.sVolumeName, "           ", 12);
  ASSERT_EQ(0, kelda4_format_fat(&p));
  UINT8 root[512];
  // R = 1, X = 8192 - 1 - 32, L = ceil(3 (X + 8) / (4096 + 6)) = 6: root at 13.
  dev->Peek(13, root, 1);
  for (UINT8 x : root) ASSERT_EQ(0, x);
  std::memset(p.sVolumeName, 0, sizeof p.sVolumeName);
  std::memcpy(p.sVolumeName, "AB", 2);
  ASSERT_EQ(0, kelda4_format_fat(&p));
  dev->Peek(13, root, 1);
  EXPECT_EQ(0, std::memcmp(root, "AB         \x08", 12));
  UINT8 b[512];
  dev->Peek(0, b, 1);
  EXPECT_EQ(0, std::memcmp(b + 43, "AB         ", 11));
  kelda4_ddm_deallocate(ldev);
  Detach();
}

// FAT entries: FAT12 keeps the neighbour's nibble, FAT32 masks to 28 bits
// except entry 1.
TEST(Kelda4FormatMarkFat, EntryLayouts) {
  UINT8 s[16];
  std::memset(s, 0, sizeof s);
  kelda4_format_mark_fat(s, 2, 0xABC, enuFAT_FAT_TYPE_12);
  kelda4_format_mark_fat(s, 3, 0x123, enuFAT_FAT_TYPE_12);
  EXPECT_EQ(0xBC, s[3]);
  EXPECT_EQ(0x3A, s[4]);
  EXPECT_EQ(0x12, s[5]);
  kelda4_format_mark_fat(s, 2, 0xFFF, enuFAT_FAT_TYPE_12);
  EXPECT_EQ(0xFF, s[3]);
  EXPECT_EQ(0x3F, s[4]);
  EXPECT_EQ(0x12, s[5]);
  std::memset(s, 0, sizeof s);
  kelda4_format_mark_fat(s, 1, 0xFFFFFFFF, enuFAT_FAT_TYPE_32);
  kelda4_format_mark_fat(s, 2, 0xFFFFFFF7, enuFAT_FAT_TYPE_32);
  EXPECT_EQ(0xFFFFFFFFu, kelda4_le32(s + 4));
  EXPECT_EQ(0x0FFFFFF7u, kelda4_le32(s + 8));
  kelda4_format_mark_fat(s, 3, 0xFFF7, enuFAT_FAT_TYPE_16);
  EXPECT_EQ(0xFFF7, kelda4_le16(s + 6));
  EXPECT_EQ(2u, kelda4_format_get_cluster_size(stCPD16, KELDA4_FORMAT_CPD16_ROWS, 8401));
  EXPECT_EQ(0u, kelda4_format_get_cluster_size(stCPD16, KELDA4_FORMAT_CPD16_ROWS, 8400));
  EXPECT_EQ(64u, kelda4_format_get_cluster_size(stCPD32, KELDA4_FORMAT_CPD32_ROWS, 0xFFFFFFFF));
}

// The scan by writing marks a failing cluster bad in both FATs; the
// volume stays clean for fsck.fat, and the FAT32 free count leaves it out.
TEST_F(Kelda4Format, ScanMarksBadClustersInEveryCopy) {
  for (UINT16 type : {enuFAT_FAT_TYPE_16, enuFAT_FAT_TYPE_32}) {
    SCOPED_TRACE(type);
    const UINT32 sectors = type == enuFAT_FAT_TYPE_16 ? 32768 : 264000;
    std::string img = tmp.Path("scan.img");
    ASSERT_TRUE(AttachImage(img, sectors));
    INT32 ldev = AllocateLdev();
    t_format_param p = Request(type, 4, type == enuFAT_FAT_TYPE_16 ? 1024 : 0);
    p.wDevId = static_cast<UINT16>(ldev);
    std::vector<UINT8> buffer(4 * 512);  // one cluster per chunk
    p.pScanningBuffer = buffer.data();
    p.dwBufferSize = static_cast<UINT32>(buffer.size());
    p.enuFormatFlag = enuFORMAT_SCAN_WRITE;
    const UINT32 R = type == enuFAT_FAT_TYPE_16 ? 1 : 32;
    const UINT32 L = type == enuFAT_FAT_TYPE_16 ? 32 : 514;
    const UINT32 D = type == enuFAT_FAT_TYPE_16 ? 64 : 0;
    const UINT32 firstData = R + 2 * L + D;
    const UINT32 badCluster = 300;  // in FAT sector 1 of FAT16, 2 of FAT32
    blockdev::FailureRule rule;
    rule.kind = blockdev::OpKind::Write;
    rule.sector = firstData + (badCluster - 2) * 4 + 1;
    dev->AddFailure(rule);
    ASSERT_EQ(0, kelda4_format_fat(&p));
    const UINT32 perSector = type == enuFAT_FAT_TYPE_16 ? 256 : 128;
    for (UINT32 copy = 0; copy < 2; copy++) {
      UINT8 fat[512];
      dev->Peek(R + copy * L + badCluster / perSector, fat, 1);
      UINT32 at = badCluster % perSector;
      if (type == enuFAT_FAT_TYPE_16)
        EXPECT_EQ(0xFFF7, kelda4_le16(fat + 2 * at));
      else
        EXPECT_EQ(0x0FFFFFF7u, kelda4_le32(fat + 4 * at));
      // The entries around it stay free.
      if (type == enuFAT_FAT_TYPE_16)
        EXPECT_EQ(0, kelda4_le16(fat + 2 * (at + 1)));
      else
        EXPECT_EQ(0u, kelda4_le32(fat + 4 * (at + 1)));
      dev->Peek(R + copy * L, fat, 1);
      EXPECT_EQ(0xF8, fat[0]);  // sector 0 of the FAT keeps its reserved entries
    }
    if (type == enuFAT_FAT_TYPE_32) {
      UINT8 fsinfo[512];
      dev->Peek(1, fsinfo, 1);
      EXPECT_EQ((263968u - 1028u) / 4 - 2, kelda4_le32(fsinfo + 488));
    }
    kelda4_ddm_deallocate(ldev);
    Detach();
    dev.reset();
    CmdResult f = Fsck(img);
    EXPECT_EQ(0, f.status) << f.out;
  }
}

// The scan needs a buffer of at least one cluster; FAT12 never scans.
TEST_F(Kelda4Format, ScanBufferAndFat12) {
  ASSERT_TRUE(AttachRam(32768));
  INT32 ldev = AllocateLdev();
  t_format_param p = Request(enuFAT_FAT_TYPE_16, 4, 0);
  p.wDevId = static_cast<UINT16>(ldev);
  std::vector<UINT8> small(3 * 512);
  p.pScanningBuffer = small.data();
  p.dwBufferSize = static_cast<UINT32>(small.size());
  p.enuFormatFlag = enuFORMAT_SCAN_READONLY;
  EXPECT_EQ(-1, kelda4_format_fat(&p));
  EXPECT_EQ(KELDA4_FORMAT_EPROGRAM, kelda4_get_errno());
  kelda4_ddm_deallocate(ldev);
  Detach();

  ASSERT_TRUE(AttachRam(8192));
  ldev = AllocateLdev();
  p = Request(enuFAT_FAT_TYPE_12, 4, 0);
  p.wDevId = static_cast<UINT16>(ldev);
  p.enuFormatFlag = enuFORMAT_SCAN_READONLY;  // no buffer at all: FAT12 does not need one
  dev->ClearLog();
  EXPECT_EQ(0, kelda4_format_fat(&p));
  EXPECT_EQ(0u, dev->CountOps(blockdev::OpKind::Read));
  kelda4_ddm_deallocate(ldev);
  Detach();
}

// A device with the erase flag is erased whole before anything is written.
TEST_F(Kelda4Format, EraseCapableDeviceIsErasedFirst) {
  dev = blockdev::BlockDevice::CreateRam(8192);
  dev->SetEraseSupported(true);
  drv.dev = dev.get();
  drv.name = "/dev/nf";
  ASSERT_EQ(0, Register(drv));
  dev->ClearLog();
  ASSERT_EQ(0, Format("FAT12", 4));
  // Only the partition-table read comes before the erase.
  std::vector<blockdev::LoggedOp> changes;
  for (const auto& op : dev->Log())
    if (op.kind != blockdev::OpKind::Read) changes.push_back(op);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(blockdev::OpKind::Erase, changes.front().kind);
  EXPECT_EQ(0u, changes.front().sector);
  EXPECT_EQ(8192u, changes.front().count);
  EXPECT_EQ(1u, dev->CountOps(blockdev::OpKind::Erase));
  Detach();
}

// A removable medium takes its CHS fields from the capacity tables and its
// hidden sectors from the partition start.
TEST_F(Kelda4Format, RemovableMediumGeometryFromTheTables) {
  dev = blockdev::BlockDevice::CreateRam(8192);
  dev->SetRemovable(true);
  drv.dev = dev.get();
  drv.name = "/dev/nf";
  ASSERT_EQ(0, Register(drv));
  ASSERT_EQ(0, Format("FAT12", 4));
  UINT8 b[512];
  dev->Peek(0, b, 1);
  // c = 8192 - ((1024 + L) >> 9) with L = 6: 8190 sectors.
  EXPECT_EQ(32, kelda4_le16(b + 24));
  EXPECT_EQ(2, kelda4_le16(b + 26));
  EXPECT_EQ(0u, kelda4_le32(b + 28));
  Detach();
}
