// Partition table against sfdisk: tables that sfdisk writes (primary and
// extended with logical partitions) list the same partitions in the
// library, and a table the library writes reads back the same in
// "sfdisk -d". Also the whole-device rule, overlap rejection and deletion.
#include <cstring>
#include <sstream>

#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
struct PartitionEntry {
  UINT32 start, size, type;
  bool operator==(const PartitionEntry& o) const {
    return start == o.start && size == o.size && type == o.type;
  }
};
std::ostream& operator<<(std::ostream& os, const PartitionEntry& p) {
  return os << "{start " << p.start << ", size " << p.size << ", type " << std::hex << p.type
            << std::dec << "}";
}

// Partitions in the library's numbering from "sfdisk -d": primaries in slot
// order, an extended entry replaced by its logical partitions.
std::vector<PartitionEntry> SfdiskList(const std::string& img) {
  CmdResult r = kelda4test::Run(ToolPath("sfdisk") + " -d " + img);
  EXPECT_EQ(0, r.status) << r.out;
  std::vector<std::pair<int, PartitionEntry>> rows;
  // Lines "<image>N : start=  S, size=  Z, type=T".
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, img.size(), img) != 0) continue;
    int n = 0;
    unsigned start = 0, size = 0, type = 0;
    if (std::sscanf(line.c_str() + img.size(), "%d : start=%u, size=%u, type=%x", &n, &start, &size,
                    &type) == 4)
      rows.push_back({n, {start, size, type}});
  }
  std::vector<PartitionEntry> primaries(4, PartitionEntry{0, 0, 0}), logicals;
  for (auto& [n, p] : rows) {
    if (n <= 4)
      primaries[n - 1] = p;
    else
      logicals.push_back(p);
  }
  std::vector<PartitionEntry> out;
  for (const PartitionEntry& p : primaries) {
    if (p.type == 0x5 || p.type == 0xF)
      out.insert(out.end(), logicals.begin(), logicals.end());
    else if (p.size)
      out.push_back(p);
  }
  return out;
}

// Writes entry `k` of the partition table in `sec` (an MBR or an EBR).
void PutEntry(UINT8* sec, int k, UINT8 boot, UINT8 type, UINT32 start, UINT32 size) {
  UINT8* e = sec + 446 + 16 * k;
  e[0] = boot;
  e[4] = type;
  kelda4_put_le32(e + 8, start);
  kelda4_put_le32(e + 12, size);
}

class Kelda4Partition : public Kelda4Test {
 protected:
  TempDir tmp;
  std::string img = tmp.Path("img");
  std::unique_ptr<blockdev::BlockDevice> dev;
  SimDriver drv;
  std::vector<t_char> name = W("/dev/mmc");

  void Sfdisk(const std::string& script) {
    ASSERT_TRUE(RequireTool("sfdisk"));
    std::string f = tmp.Path("script");
    FILE* fp = std::fopen(f.c_str(), "w");
    std::fputs(script.c_str(), fp);
    std::fclose(fp);
    CmdResult r =
        kelda4test::Run(ToolPath("sfdisk") + " --no-reread --no-tell-kernel " + img + " < " + f);
    ASSERT_EQ(0, r.status) << r.out;
  }
  void Attach() {
    dev = blockdev::BlockDevice::OpenImage(img);
    ASSERT_NE(nullptr, dev);
    RegisterDev();
  }
  // Registers `dev` as the card "/dev/mmc".
  void RegisterDev() {
    drv.dev = dev.get();
    drv.name = "/dev/mmc";
    ASSERT_EQ(0, Register(drv));
  }
  std::vector<PartitionEntry> LibraryList() {
    t_pinfo info[KELDA4_MAX_PARTITION];
    UINT32 count = KELDA4_MAX_PARTITION;
    EXPECT_EQ(0, kelda4_fdisk_pinfo(name.data(), info, &count, KELDA4_PINFO_GET_ALL));
    std::vector<PartitionEntry> out;
    for (UINT32 i = 0; i < count; i++)
      out.push_back({info[i].dwStartSector, info[i].dwNumSectors, info[i].bPartitionType});
    return out;
  }
};
}  // namespace

TEST_F(Kelda4Partition, PrimaryAndLogicalPartitionsWrittenBySfdiskListTheSame) {
  ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(img, 200000));
  Sfdisk(
      "label: dos\n"
      "start=2048, size=20000, type=6\n"
      "start=22048, size=100000, type=5\n"
      "start=130000, size=30000, type=c\n"
      "start=24096, size=10000, type=6\n"
      "start=36144, size=20000, type=b\n"
      "start=58192, size=30000, type=e\n");
  Attach();
  std::vector<PartitionEntry> expected = SfdiskList(img);
  ASSERT_EQ(5u, expected.size());
  EXPECT_EQ(expected, LibraryList());
  UINT32 count = 0;
  ASSERT_EQ(0, kelda4_fdisk_pinfo(name.data(), nullptr, &count, KELDA4_PINFO_GET_COUNT));
  EXPECT_EQ(5u, count);
  // Partition 4 (the primary after the extended one) is the logical device "/dev/mmc4".
  INT32 l = kelda4_ddm_allocate(W("/dev/mmc4").data(), kelda4_pdm_get_device_id(name.data()));
  ASSERT_GE(l, 0);
  EXPECT_EQ(130000u, stLDev[l].stLDI.dwStartSector);
  EXPECT_EQ(30000u, stLDev[l].stLDI.dwSectorCount);
  t_pinfo one;
  ASSERT_EQ(0, kelda4_get_partition_info(W("/dev/mmc4").data(), &one));
  EXPECT_EQ(4u, one.dwPN);
  EXPECT_EQ(0x0Cu, one.bPartitionType);
  kelda4_ddm_deallocate(l);
}

TEST_F(Kelda4Partition, TableWrittenByTheLibraryReadsBackInSfdisk) {
  ASSERT_TRUE(RequireTool("sfdisk"));
  ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(img, 100000));
  Attach();
  t_pinfo p;
  std::memset(&p, 0, sizeof p);
  p.dwPN = 0;
  p.bPartitionType = 0x06;
  p.dwStartSector = 63;
  p.dwEndSector = 40062;
  ASSERT_EQ(0, kelda4_fdisk_new(name.data(), &p));
  p.dwPN = 1;
  p.bPartitionType = 0x0B;
  p.bBootDescriptor = 0x80;
  p.dwStartSector = 50000;
  p.dwEndSector = 99999;
  ASSERT_EQ(0, kelda4_fdisk_new(name.data(), &p));
  std::vector<PartitionEntry> expected = {{63, 40000, 0x06}, {50000, 50000, 0x0B}};
  EXPECT_EQ(expected, SfdiskList(img));
  EXPECT_EQ(expected, LibraryList());
  CmdResult r = kelda4test::Run(ToolPath("sfdisk") + " -d " + img);
  EXPECT_NE(std::string::npos, r.out.find("bootable")) << r.out;
  // An overlapping range and a taken position are busy.
  p.dwPN = 2;
  p.dwStartSector = 40000;
  p.dwEndSector = 45000;
  p.bBootDescriptor = 0;
  EXPECT_EQ(-1, kelda4_fdisk_new(name.data(), &p));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  p.dwPN = 0;
  p.dwStartSector = 41000;
  EXPECT_EQ(-1, kelda4_fdisk_new(name.data(), &p));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  p.dwPN = 2;
  p.bPartitionType = 0x05;
  p.dwStartSector = 41000;
  p.dwEndSector = 45000;
  EXPECT_EQ(-1, kelda4_fdisk_new(name.data(), &p));
  EXPECT_EQ(KELDA4_ENOSUPPORT, kelda4_get_errno());
  // The new partition's first sectors are cleared.
  UINT8 sec[512];
  dev->Peek(50000, sec, 1);
  EXPECT_EQ(0, sec[510]);
  // Deleting both leaves sector 0 all zeros.
  ASSERT_EQ(0, kelda4_fdisk_delete(name.data(), 1));
  EXPECT_EQ((std::vector<PartitionEntry>{{63, 40000, 0x06}}), SfdiskList(img));
  ASSERT_EQ(0, kelda4_fdisk_delete(name.data(), 0));
  dev->Peek(0, sec, 1);
  for (UINT8 b : sec) ASSERT_EQ(0, b);
}

// The memory-card variant writes the CHS fields by the card geometry
// (100,000 sectors: 32 sectors a track, 8 heads), tests no range for being
// free and looks for a busy device under the name itself; the secure
// deletion skips the busy check; the table test tells a table from none.
TEST_F(Kelda4Partition, CardVariantsAndTheTableTest) {
  ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(img, 200000));
  Attach();
  EXPECT_EQ(-1, kelda4_pm_check_pinfo_exist(name.data(), 0));
  t_pinfo p;
  std::memset(&p, 0, sizeof p);
  p.dwPN = 0;
  p.bPartitionType = 0x0B;
  p.dwStartSector = 2048;
  p.dwEndSector = 2048 + 100000 - 1;
  ASSERT_EQ(0, kelda4_pm_fdisk_new_mmc(name.data(), &p, 1));
  EXPECT_EQ((std::vector<PartitionEntry>{{2048, 100000, 0x0B}}), SfdiskList(img));
  UINT8 mbr[512];
  dev->Peek(0, mbr, 1);
  // Start 2048: cylinder 8, head 0, sector 1; end 102047: cylinder 398,
  // head 4, sector 32 (cylinder bits 8-9 in the sector byte).
  const UINT8 chs[] = {0x00, 0, 1, 8, 0x0B, 4, 32 | (1 << 6), 398 & 0xFF};
  EXPECT_EQ(0, std::memcmp(mbr + 446, chs, sizeof chs));
  EXPECT_EQ(0, kelda4_pm_check_pinfo_exist(name.data(), 0));
  // A second partition after the first.
  p.dwPN = 1;
  p.bPartitionType = 0x06;
  p.dwStartSector = 150000;
  p.dwEndSector = 199999;
  ASSERT_EQ(0, kelda4_pm_fdisk_new_mmc(name.data(), &p, 1));
  EXPECT_EQ((std::vector<PartitionEntry>{{2048, 100000, 0x0B}, {150000, 50000, 0x06}}),
            LibraryList());
  INT32 pdev = kelda4_pdm_get_device_id(name.data());
  INT32 l = kelda4_ddm_allocate(W("/dev/mmc1").data(), pdev);
  ASSERT_GE(l, 0);
  EXPECT_EQ(KELDA4_EBUSY, kelda4_pm_fdisk_delete(name.data(), 1));
  ASSERT_EQ(0, kelda4_pm_fdisk_delete_secure(name.data(), 1));
  kelda4_ddm_deallocate(l);
  ASSERT_EQ(0, kelda4_pm_fdisk_delete_secure(name.data(), 0));
  dev->Peek(0, mbr, 1);
  for (UINT8 b : mbr) ASSERT_EQ(0, b);
  EXPECT_EQ(-1, kelda4_pm_check_pinfo_exist(name.data(), 0));
  EXPECT_EQ(KELDA4_ENODEV, kelda4_pm_check_pinfo_exist(W("/dev/zz").data(), 0));
}

TEST_F(Kelda4Partition, DeviceWithoutTableIsOneWholePartitionAndRefusesFdisk) {
  ASSERT_TRUE(MakeFatImage(img, 8192, "-F 12"));
  Attach();
  EXPECT_EQ((std::vector<PartitionEntry>{{0, 8192, 0}}), LibraryList());
  t_pinfo p;
  std::memset(&p, 0, sizeof p);
  p.bPartitionType = 6;
  p.dwStartSector = 100;
  p.dwEndSector = 200;
  EXPECT_EQ(-1, kelda4_fdisk_new(name.data(), &p));
  EXPECT_EQ(KELDA4_EACCESS, kelda4_get_errno());
  ASSERT_EQ(0, kelda4_fdisk_delete(name.data(), 0));
  UINT8 sec[512];
  dev->Peek(0, sec, 1);
  EXPECT_EQ(0, sec[0]);
  EXPECT_EQ(0, sec[510]);
}

TEST_F(Kelda4Partition, OverlappingPrimariesAreRejectedAsDamaged) {
  ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(img, 100000));
  {
    auto raw = blockdev::BlockDevice::OpenImage(img);
    UINT8 mbr[512] = {};
    auto entry = [&](int k, UINT32 start, UINT32 size) {
      UINT8* e = mbr + 446 + 16 * k;
      e[4] = 0x06;
      kelda4_put_le32(e + 8, start);
      kelda4_put_le32(e + 12, size);
    };
    entry(0, 100, 50000);
    entry(1, 200, 1000);  // lies inside the first
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    raw->Poke(0, mbr, 1);
  }
  Attach();
  t_pinfo info[4];
  UINT32 count = 4;
  EXPECT_EQ(-1, kelda4_fdisk_pinfo(name.data(), info, &count, KELDA4_PINFO_GET_ALL));
  EXPECT_EQ(KELDA4_EDAMAGED, kelda4_get_errno());
  // A signature with only empty entries is no table: the whole device.
  {
    UINT8 mbr[512] = {};
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    dev->Poke(0, mbr, 1);
  }
  EXPECT_EQ((std::vector<PartitionEntry>{{0, 100000, 0}}), LibraryList());
  EXPECT_EQ(-1, kelda4_fdisk_pinfo(name.data(), info, &count,
                                   KELDA4_PINFO_GET_ALL | KELDA4_PINFO_GET_ONE));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
}

// An extended slot whose EBR chain runs into an unreadable sector (a link
// past the card's end) is refused as a whole: none of the logical
// partitions read before it may be listed or cut into a logical device.
TEST_F(Kelda4Partition, ChainEndingInAnUnreadableEbrLeavesNoLogicalPartitionBehind) {
  dev = blockdev::BlockDevice::CreateRam(2048);
  auto entry = [](UINT8* s, int k, UINT8 type, UINT32 start, UINT32 size) {
    UINT8* e = s + 446 + 16 * k;
    e[4] = type;
    kelda4_put_le32(e + 8, start);
    kelda4_put_le32(e + 12, size);
    s[510] = 0x55;
    s[511] = 0xAA;
  };
  UINT8 sec[512] = {};
  entry(sec, 0, 0x05, 4, 2000);
  dev->Poke(0, sec, 1);
  // Five EBRs two sectors apart; the last links far beyond the device.
  for (UINT32 i = 0; i < 5; i++) {
    std::memset(sec, 0, sizeof sec);
    entry(sec, 0, 0x01, 1, 100);
    entry(sec, 1, 0x05, i < 4 ? 2 * (i + 1) : 100000, 10);
    dev->Poke(4 + 2 * i, sec, 1);
  }
  ASSERT_NO_FATAL_FAILURE(RegisterDev());
  EXPECT_EQ(std::vector<PartitionEntry>{}, LibraryList());
  INT32 pdev = kelda4_pdm_get_device_id(name.data());
  for (int pn = 0; pn < 5; pn++) {
    std::string ldev = "/dev/mmc" + std::to_string(pn);
    EXPECT_EQ(KELDA4_ENODEV, kelda4_ddm_allocate(W(ldev).data(), pdev)) << ldev;
  }
}

TEST_F(Kelda4Partition, EightVolumesFromOneTableMountAndTheNinthIsRefused) {
  ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(img, 40000));
  std::string script =
      "label: dos\nstart=2048, size=2048, type=1\nstart=4096, size=2048, type=1\n"
      "start=6144, size=2048, type=1\nstart=8192, size=30000, type=5\n";
  for (int i = 0; i < 6; i++) script += "size=2048, type=1\n";
  Sfdisk(script);
  std::vector<PartitionEntry> parts = SfdiskList(img);
  ASSERT_EQ(9u, parts.size());
  std::string fat = tmp.Path("fat12");
  ASSERT_TRUE(MakeFatImage(fat, 2048, "-F 12"));
  {
    auto src = blockdev::BlockDevice::OpenImage(fat);
    auto dst = blockdev::BlockDevice::OpenImage(img);
    std::vector<UINT8> data(2048 * 512);
    src->Peek(0, data.data(), 2048);
    for (const PartitionEntry& p : parts) dst->Poke(p.start, data.data(), 2048);
  }
  Attach();
  EXPECT_EQ(parts, LibraryList());
  auto fs = W("RORIVI");
  for (int i = 0; i < 8; i++) {
    std::string dev = "/dev/mmc" + std::to_string(i),
                vol = std::string("/") + static_cast<char>('a' + i) + "/";
    ASSERT_EQ(0, kelda4_mount(W(dev).data(), W(vol).data(), fs.data(), KELDA4_MOUNT_NO_LOG)) << dev;
    t_statfs st;
    ASSERT_EQ(0, kelda4_statfs(W(vol).data(), &st));
    EXPECT_EQ(0x12u, st.f_type);
  }
  EXPECT_EQ(-1,
            kelda4_mount(W("/dev/mmc8").data(), W("/i/").data(), fs.data(), KELDA4_MOUNT_NO_LOG));
  EXPECT_EQ(KELDA4_ENOMEM, kelda4_get_errno());
  EXPECT_EQ(0, kelda4_umount(W("/c/").data()));
  EXPECT_EQ(0,
            kelda4_mount(W("/dev/mmc8").data(), W("/i/").data(), fs.data(), KELDA4_MOUNT_NO_LOG));
  // Forced removal of the medium unmounts every volume on it.
  EXPECT_EQ(0, kelda4_pdev_unreg(name.data(), 1, 1));
  t_filesystem_info fi;
  ASSERT_EQ(0, kelda4_ioctl(nullptr, KELDA4_IOCTL_KELDA4_GET_INFO, &fi));
  EXPECT_EQ(0, fi.wNumVolumes);
}

// An extended slot whose first EBR describes no partition stands for none:
// the primary after it takes its number, as logical partitions before it
// would move it.
TEST_F(Kelda4Partition, ExtendedSlotWithoutLogicalPartitionsGivesItsNumberToTheNext) {
  dev = blockdev::BlockDevice::CreateRam(2048);
  UINT8 sec[512] = {};
  PutEntry(sec, 0, 0x00, 0x06, 10, 100);
  PutEntry(sec, 1, 0x00, 0x05, 200, 300);
  PutEntry(sec, 2, 0x00, 0x06, 600, 100);
  sec[510] = 0x55;
  sec[511] = 0xAA;
  dev->Poke(0, sec, 1);
  std::memset(sec, 0, sizeof sec);  // the EBR: signature, both entries empty
  sec[510] = 0x55;
  sec[511] = 0xAA;
  dev->Poke(200, sec, 1);
  ASSERT_NO_FATAL_FAILURE(RegisterDev());
  EXPECT_EQ((std::vector<PartitionEntry>{{10, 100, 0x06}, {600, 100, 0x06}}), LibraryList());
  t_pinfo info;
  UINT32 pn = 1;
  ASSERT_EQ(0, kelda4_fdisk_pinfo(name.data(), &info, &pn, KELDA4_PINFO_GET_ONE));
  EXPECT_EQ(1u, info.dwPN);
  EXPECT_EQ(600u, info.dwStartSector);
  EXPECT_EQ(100u, info.dwNumSectors);
  // Deleting partition 1 clears the entry it was read from, slot 2, and
  // leaves the extended entry of slot 1 alone.
  ASSERT_EQ(0, kelda4_fdisk_delete(name.data(), 1));
  dev->Peek(0, sec, 1);
  EXPECT_EQ(0x05, sec[446 + 16 + 4]);
  EXPECT_EQ(0, sec[446 + 32 + 4]);
  EXPECT_EQ((std::vector<PartitionEntry>{{10, 100, 0x06}}), LibraryList());
}

// A refused primary entry keeps its slot: the valid entry after it is the
// one a delete of its number clears.
TEST_F(Kelda4Partition, DeleteAfterARefusedSlotClearsTheEntryOfThatNumber) {
  dev = blockdev::BlockDevice::CreateRam(2048);
  UINT8 sec[512] = {};
  PutEntry(sec, 0, 0x12, 0x06, 10, 100);  // a boot descriptor other than 0x00 and 0x80
  PutEntry(sec, 1, 0x00, 0x06, 200, 100);
  PutEntry(sec, 2, 0x00, 0x06, 400, 100);
  sec[510] = 0x55;
  sec[511] = 0xAA;
  dev->Poke(0, sec, 1);
  ASSERT_NO_FATAL_FAILURE(RegisterDev());
  t_pinfo info;
  UINT32 pn = 1;
  ASSERT_EQ(0, kelda4_fdisk_pinfo(name.data(), &info, &pn, KELDA4_PINFO_GET_ONE));
  EXPECT_EQ(200u, info.dwStartSector);
  ASSERT_EQ(0, kelda4_fdisk_delete(name.data(), 1));
  dev->Peek(0, sec, 1);
  EXPECT_EQ(0x12, sec[446]) << "the refused entry stays as it was";
  EXPECT_EQ(0, sec[446 + 16 + 4]);
  EXPECT_EQ(0x06, sec[446 + 32 + 4]);
}
