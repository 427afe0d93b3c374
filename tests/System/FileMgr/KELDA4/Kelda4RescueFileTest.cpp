// Tests of rescue files: a backup of a volume's vital sectors kept on a
// second volume, damage to the boot area, the FAT and the root directory,
// and a restore that brings the metadata back byte for byte (fsck.fat and
// mcopy agree); the record numbering and check words; a tampered file
// refused before any write; a restore onto a mounted device refused; and
// files written after the backup surviving a restore.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "Kelda4TestSupport.h"
#include "kelda4_rescue.h"

using namespace kelda4test;

namespace {

struct Meta {
  UINT32 reserved, fatSz, firstRoot, rootLen, end;
};

class Kelda4RescueFile : public Kelda4Test {
 protected:
  TempDir tmp;
  std::unique_ptr<blockdev::BlockDevice> devA, devB;
  SimDriver drvA, drvB;
  std::string imgA, imgB;
  std::vector<UINT8> buf = std::vector<UINT8>(4096);
  Meta meta{};
  std::string part;  // mtools offset of the volume in image A

  // Volume A ("/dev/nf", our format of `type`, a tree copied in with
  // mtools) mounted on /a/; volume B ("/dev/mmc", FAT12) on /b/ for the
  // rescue file.
  // With partStart, volume A is the first partition of a partition table
  // written by sfdisk, starting at that sector.
  void Prepare(const std::string& type, UINT32 sectors, UINT32 partStart = 0) {
    imgA = tmp.Path("a.img");
    imgB = tmp.Path("b.img");
    ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(imgA, sectors));
    ASSERT_TRUE(blockdev::BlockDevice::CreateImageFile(imgB, 8192));
    if (partStart != 0) {
      ASSERT_TRUE(RequireTool("sfdisk"));
      std::string script = tmp.Path("script");
      std::ofstream(script) << "start=" << partStart << ", size=" << sectors - partStart
                            << ", type=6\n";
      CmdResult r = kelda4test::Run(ToolPath("sfdisk") + " --no-reread --no-tell-kernel " + imgA +
                                    " < " + script);
      ASSERT_EQ(0, r.status) << r.out;
      part = "@@" + std::to_string(static_cast<UINT64>(partStart) * 512);
    }
    AttachA();
    ASSERT_EQ(0, kelda4_format(W("/dev/nf0").data(), W("RORIVI").data(), W(type).data(), 4));
    DetachA();
    std::filesystem::create_directories(tmp.Path("tree/sub"));
    WriteFile(tmp.Path("tree/first.txt"), 3000, 1);
    WriteFile(tmp.Path("tree/sub/second.bin"), 9000, 2);
    ASSERT_TRUE(Mtools("mcopy -s -i " + imgA + part + " " + tmp.Path("tree") + " ::/"));
    AttachA();
    devB = blockdev::BlockDevice::OpenImage(imgB);
    drvB.dev = devB.get();
    drvB.name = "/dev/mmc";
    ASSERT_EQ(0, Register(drvB));
    ASSERT_EQ(0, kelda4_format(W("/dev/mmc0").data(), W("RORIVI").data(), W("FAT12").data(), 4));
    ASSERT_EQ(0, kelda4_mount(W("/dev/mmc0").data(), W("/b/").data(), W("RORIVI").data(),
                              KELDA4_MOUNT_NO_LOG));
    MountA();
    INT32 v = kelda4_vm_get_volume_id(W("/a/").data());
    ASSERT_GE(v, 0);
    const t_daza_boot_record& br = stVolumeTable[v].stBootRecord.u.daza;
    meta.reserved = br.dwReservedSectors;
    meta.fatSz = br.dwFATSz;
    meta.firstRoot = br.dwFirstRootSector;
    meta.rootLen = br.enuFAT_Type == enuDAZA32 ? br.dwClusterSize : br.dwRootSectors;
    meta.end = meta.firstRoot + meta.rootLen;
  }
  void AttachA() {
    devA = blockdev::BlockDevice::OpenImage(imgA);
    ASSERT_NE(nullptr, devA);
    drvA.dev = devA.get();
    drvA.name = "/dev/nf";
    ASSERT_EQ(0, Register(drvA));
  }
  void DetachA() {
    kelda4_pdev_unreg(W("/dev/nf").data(), 1, 1);
    devA.reset();
  }
  void MountA() {
    ASSERT_EQ(0, kelda4_mount(W("/dev/nf0").data(), W("/a/").data(), W("RORIVI").data(),
                              KELDA4_MOUNT_NO_LOG));
  }
  void UnmountA() { ASSERT_EQ(0, kelda4_umount(W("/a/").data())); }

  INT32 Backup(UINT32 types) {
    return kelda4_backup(W("/a/").data(), W("/b/RESCUE.BIN").data(), types, buf.data(),
                         static_cast<UINT32>(buf.size()));
  }
  INT32 Restore(UINT32 types) {
    return kelda4_restore(W("/dev/nf").data(), W("/b/RESCUE.BIN").data(), types, buf.data(),
                          static_cast<UINT32>(buf.size()));
  }
  std::vector<UINT8> Sectors(UINT32 first, UINT32 n) {
    std::vector<UINT8> v(static_cast<size_t>(n) * 512);
    devA->Peek(first, v.data(), n);
    return v;
  }
  void Garbage(UINT32 sector, UINT32 seed) {
    std::vector<UINT8> g(512);
    for (auto& b : g) b = static_cast<UINT8>((seed = seed * 1103515245u + 12345u) >> 16);
    devA->Poke(sector, g.data(), 1);
  }
  void Zero(UINT32 sector) {
    std::vector<UINT8> z(512, 0);
    devA->Poke(sector, z.data(), 1);
  }
  std::vector<UINT8> RescueFile() {
    std::vector<UINT8> all;
    INT32 fd = kelda4_open(W("/b/RESCUE.BIN").data(), O_RDONLY);
    EXPECT_GE(fd, 0) << kelda4_get_errno();
    if (fd < 0) return all;
    std::vector<UINT8> chunk(4096);
    for (INT32 n; (n = kelda4_read(fd, chunk.data(), 4096)) > 0;)
      all.insert(all.end(), chunk.begin(), chunk.begin() + n);
    kelda4_close(fd);
    return all;
  }
  static void WriteFile(const std::string& p, size_t n, unsigned seed) {
    std::ofstream f(p, std::ios::binary);
    for (size_t i = 0; i < n; i++)
      f.put(static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16));
  }
  void CheckWithPeers() {
    std::string fsckImg = imgA;
    if (!part.empty()) {  // fsck.fat reads a volume image: cut the partition out
      fsckImg = tmp.Path("part.img");
      kelda4test::Run("dd if=" + imgA + " of=" + fsckImg + " bs=512 skip=" +
                      std::to_string(std::stoull(part.substr(2)) / 512) + " status=none");
    }
    CmdResult f = kelda4test::Run(ToolPath("fsck.fat") + " -n " + fsckImg);
    EXPECT_EQ(0, f.status) << f.out;
    std::string out = tmp.Path("out");
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    EXPECT_TRUE(Mtools("mcopy -s -i " + imgA + part + " ::/tree " + out + "/"));
    CmdResult d = kelda4test::Run("diff -r " + tmp.Path("tree") + " " + out + "/tree");
    EXPECT_EQ(0, d.status) << d.out;
  }
};

}  // namespace

// Backup, damage of the boot sector, FSInfo, both kinds of FAT damage and
// the root directory, restore: the metadata is byte-identical again and
// fsck.fat and mcopy accept the volume.
TEST_F(Kelda4RescueFile, RestoreMakesDamagedMetadataByteIdentical) {
  ASSERT_TRUE(RequireTool("fsck.fat"));
  for (const auto& [type, sectors] : {std::pair<const char*, UINT32>{"FAT16", 32768},
                                      std::pair<const char*, UINT32>{"FAT32", 264000}}) {
    SCOPED_TRACE(type);
    Prepare(type, sectors);
    ASSERT_EQ(0, Backup(enuRESCUE_ALL)) << kelda4_get_errno();
    UnmountA();
    const std::vector<UINT8> before = Sectors(0, meta.end);

    Garbage(0, 1);  // boot sector
    if (std::string(type) == "FAT32") {
      Garbage(1, 2);  // FSInfo
      Garbage(6, 3);  // backup boot sector
    }
    Zero(meta.reserved);            // FAT 0, sector 0: zeroed
    Garbage(meta.reserved + 1, 4);  // FAT 0, sector 1: garbage
    Garbage(meta.firstRoot, 5);     // root directory
    Garbage(meta.firstRoot + 1, 6);
    ASSERT_NE(before, Sectors(0, meta.end));

    ASSERT_EQ(0, Restore(enuRESCUE_ALL)) << kelda4_get_errno();
    EXPECT_EQ(before, Sectors(0, meta.end));
    EXPECT_EQ(0, kelda4_umount(W("/b/").data()));
    kelda4_pdev_unreg(W("/dev/mmc").data(), 1, 1);
    DetachA();
    CheckWithPeers();
    kelda4_terminate();
    ASSERT_EQ(0, kelda4_init());
    std::filesystem::remove_all(tmp.Path("tree"));
  }
}

// A volume behind a partition table: the table is saved too, and a lost
// table signature and a damaged boot sector are restored.
TEST_F(Kelda4RescueFile, PartitionTableIsSavedAndRestored) {
  Prepare("FAT16", 40000, 2048);
  ASSERT_EQ(0, Backup(enuRESCUE_ALL)) << kelda4_get_errno();
  std::vector<UINT8> f = RescueFile();
  ASSERT_GE(f.size(), 1024u);
  t_rescue_info r0;
  kelda4_rescue_decode(f.data(), &r0);
  EXPECT_EQ(static_cast<UINT32>(enuRESCUE_MBR), r0.enuTypes);
  EXPECT_EQ(0u, r0.dwWriteTo);
  EXPECT_EQ(1u, r0.bEmbedded);
  UnmountA();
  const std::vector<UINT8> before = Sectors(0, 2048 + meta.end);
  Zero(0);
  Garbage(2048, 3);
  ASSERT_EQ(0, Restore(enuRESCUE_ALL)) << kelda4_get_errno();
  EXPECT_EQ(before, Sectors(0, 2048 + meta.end));
  EXPECT_EQ(0, kelda4_umount(W("/b/").data()));
  DetachA();
  CheckWithPeers();
}

// A backup of the FAT only: the FAT record and the end record, numbered
// from 0 with matching check words, the FAT not embedded.
TEST_F(Kelda4RescueFile, FatOnlyBackupHasTwoNumberedRecords) {
  Prepare("FAT16", 32768);
  ASSERT_EQ(0, Backup(enuRESCUE_DAZA_FAT)) << kelda4_get_errno();
  std::vector<UINT8> f = RescueFile();
  ASSERT_EQ(1024u, f.size());
  t_rescue_info r0, r1;
  kelda4_rescue_decode(f.data(), &r0);
  kelda4_rescue_decode(f.data() + 512, &r1);
  EXPECT_EQ(KELDA4_RESCUE_MAGIC_BASE + 0, r0.dwMagic1);
  EXPECT_EQ(static_cast<UINT32>(enuRESCUE_DAZA_FAT), r0.enuTypes);
  EXPECT_EQ(meta.reserved, r0.dwWriteTo);
  EXPECT_EQ(meta.reserved + meta.fatSz, r0.dwReadFrom);
  EXPECT_EQ(0u, r0.bEmbedded);
  EXPECT_EQ(meta.fatSz, r0.dwLength);
  EXPECT_EQ(kelda4_rescue_magic2(&r0), r0.dwMagic2);
  EXPECT_EQ(KELDA4_RESCUE_MAGIC_BASE + 1, r1.dwMagic1);
  EXPECT_EQ(static_cast<UINT32>(enuRESCUE_EOR), r1.enuTypes);
  EXPECT_EQ(kelda4_rescue_magic2(&r1), r1.dwMagic2);
  for (size_t i = 28; i < 512; i++) ASSERT_EQ(0, f[i]) << i;
  // The record bytes as written: explicit little-endian fields.
  EXPECT_EQ(0x46, f[0]);
  EXPECT_EQ(0x43, f[1]);
  EXPECT_EQ(0x53, f[2]);
  EXPECT_EQ(0x52, f[3]);
  EXPECT_EQ(0x20, f[4]);
}

// With every range embedded, each record carries its sectors: the file
// length is the blocks plus the data, and the FAT copy in the file equals
// FAT 1 on the medium.
TEST_F(Kelda4RescueFile, EmbedAllCarriesEveryRange) {
  Prepare("FAT16", 32768);
  ASSERT_EQ(0, Backup(enuRESCUE_ALL | enuRESCUE_EMBED_ALL)) << kelda4_get_errno();
  std::vector<UINT8> f = RescueFile();
  size_t at = 0, records = 0, dataSectors = 0;
  std::vector<UINT32> types;
  for (;;) {
    ASSERT_LE(at + 512, f.size());
    t_rescue_info r;
    kelda4_rescue_decode(f.data() + at, &r);
    EXPECT_EQ(KELDA4_RESCUE_MAGIC_BASE + records, r.dwMagic1);
    types.push_back(r.enuTypes);
    at += 512;
    records++;
    if (r.enuTypes == enuRESCUE_EOR) break;
    EXPECT_EQ(1u, r.bEmbedded);
    if (r.enuTypes == enuRESCUE_DAZA_FAT) {
      std::vector<UINT8> fat1 = Sectors(r.dwReadFrom, r.dwLength);
      EXPECT_EQ(0, std::memcmp(fat1.data(), f.data() + at, fat1.size()));
    }
    at += static_cast<size_t>(r.dwLength) * 512;
    dataSectors += r.dwLength;
  }
  EXPECT_EQ(f.size(), at);
  EXPECT_EQ((std::vector<UINT32>{enuRESCUE_DAZA_BPB, enuRESCUE_DAZA_FAT, enuRESCUE_DAZA_ROOTDIR,
                                 enuRESCUE_EOR}),
            types);
  EXPECT_EQ(meta.reserved + meta.fatSz + meta.rootLen, dataSectors);
}

// A rescue file whose second record has one byte of dwWriteTo changed is
// refused before anything is written; so is a file cut before its end.
TEST_F(Kelda4RescueFile, TamperedFileIsRefusedBeforeAnyWrite) {
  Prepare("FAT16", 32768);
  ASSERT_EQ(0, Backup(enuRESCUE_ALL)) << kelda4_get_errno();
  UnmountA();
  std::vector<UINT8> f = RescueFile();
  ASSERT_GT(f.size(), 2048u);
  // Record 0 is the boot area with its reserved sector; record 1 follows.
  const size_t second = 512 + 512 * meta.reserved;
  Garbage(meta.reserved, 9);  // damage that a restore would repair
  const std::vector<UINT8> damaged = Sectors(0, meta.end);
  for (int variant = 0; variant < 2; variant++) {
    SCOPED_TRACE(variant);
    std::vector<UINT8> bad = f;
    if (variant == 0)
      bad[second + 8] ^= 0x01;  // dwWriteTo of the FAT record
    else
      bad.erase(bad.end() - 512, bad.end());  // the end record is missing
    INT32 fd = kelda4_creat(W("/b/RESCUE.BIN").data(), 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<INT32>(bad.size()),
              kelda4_write(fd, bad.data(), static_cast<UINT32>(bad.size())));
    ASSERT_EQ(0, kelda4_close(fd));
    devA->ClearLog();
    EXPECT_EQ(-1, Restore(enuRESCUE_ALL));
    EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
    EXPECT_EQ(0u, devA->CountOps(blockdev::OpKind::Write));
    EXPECT_EQ(damaged, Sectors(0, meta.end));
  }
}

// Files written after the backup survive a restore: sound sectors newer
// than the backup are left alone, and a damaged FAT 0 sector is repaired
// from its mirror, which holds the new file's chain.
TEST_F(Kelda4RescueFile, FilesWrittenSinceTheBackupSurvive) {
  Prepare("FAT16", 32768);
  ASSERT_EQ(0, Backup(enuRESCUE_ALL)) << kelda4_get_errno();
  UnmountA();
  DetachA();
  WriteFile(tmp.Path("tree/later.dat"), 20000, 7);
  ASSERT_TRUE(Mtools("mcopy -i " + imgA + " " + tmp.Path("tree/later.dat") + " ::/tree/"));
  ASSERT_TRUE(Mtools("mcopy -i " + imgA + " " + tmp.Path("tree/later.dat") + " ::/LATER.DAT"));
  AttachA();
  const std::vector<UINT8> after = Sectors(0, meta.end);

  devA->ClearLog();
  ASSERT_EQ(0, Restore(enuRESCUE_ALL)) << kelda4_get_errno();
  EXPECT_EQ(0u, devA->CountOps(blockdev::OpKind::Write)) << "nothing was damaged";
  EXPECT_EQ(after, Sectors(0, meta.end));

  Zero(meta.reserved);  // FAT 0 sector 0, which holds the new chains
  ASSERT_EQ(0, Restore(enuRESCUE_ALL)) << kelda4_get_errno();
  EXPECT_EQ(after, Sectors(0, meta.end));
  DetachA();
  CheckWithPeers();
  std::string out = tmp.Path("later.out");
  EXPECT_TRUE(Mtools("mcopy -i " + imgA + " ::/LATER.DAT " + out));
  EXPECT_EQ(0, kelda4test::Run("cmp " + out + " " + tmp.Path("tree/later.dat")).status);
}

// Argument checks of both calls.
TEST_F(Kelda4RescueFile, BufferAndNameChecks) {
  Prepare("FAT16", 32768);
  UINT8 small[511];
  EXPECT_EQ(-1, kelda4_backup(W("/a/").data(), W("/b/R.BIN").data(), enuRESCUE_ALL, small, 511));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  EXPECT_EQ(
      -1, kelda4_restore(W("/dev/nf").data(), W("/b/R.BIN").data(), enuRESCUE_ALL, nullptr, 4096));
  EXPECT_EQ(KELDA4_EINVALID, kelda4_get_errno());
  EXPECT_EQ(KELDA4_EINVALID,
            kelda4_rescue_backup(W("/a/").data(), W("/b/R.BIN").data(), 0, small, 100));
  EXPECT_EQ(-1, Restore(enuRESCUE_ALL));  // /a/ is mounted
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  EXPECT_EQ(KELDA4_ENODEV, kelda4_rescue_restore(W("/dev/xyz").data(), W("/b/R.BIN").data(),
                                                 enuRESCUE_ALL, buf.data(), 4096));
  EXPECT_GT(0, kelda4_rescue_backup(W("/q/").data(), W("/b/R.BIN").data(), enuRESCUE_ALL,
                                    buf.data(), 4096));
  // A volume in control mode is not backed up.
  INT32 v = kelda4_vm_get_volume_id(W("/a/").data());
  ASSERT_GE(v, 0);
  stVolumeTable[v].dwFlag |= enuVOLUME_IOCTL;
  EXPECT_EQ(-1, Backup(enuRESCUE_ALL));
  EXPECT_EQ(KELDA4_EACCESS, kelda4_get_errno());
  stVolumeTable[v].dwFlag &= ~enuVOLUME_IOCTL;
}
