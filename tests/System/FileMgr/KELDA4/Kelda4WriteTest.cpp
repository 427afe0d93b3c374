// Files on the write path: allocation and its journal record, growth that
// never exposes old bytes (truncate up, writes past the end), both FAT
// copies kept in step on a volume mounted without mirroring, truncation
// freeing clusters, renames onto the same name, the sharing rules of open
// objects, and a failed directory-entry write rolled back without a trace.
// Images are judged by fsck.fat and read back by mtools where they changed.
#include <cstring>

#include "DAZA/kelda4_daza_journal.h"
#include "Kelda4JournalTestSupport.h"
#include "Kelda4TestSupport.h"

using namespace kelda4test;

namespace {
class Kelda4WriteFile : public Kelda4Write {
 protected:
  t_volume_table_entry* Vol() { return &stVolumeTable[kelda4_vm_get_volume_id(W("/a/").data())]; }
  UINT32 FreeClusters() {
    t_statfs st;
    EXPECT_EQ(0, kelda4_statfs(W("/a/").data(), &st));
    return st.f_bfree;
  }
  std::vector<UINT8> Read(const std::string& p) {
    std::vector<UINT8> got;
    ReadAll(p, &got);
    return got;
  }
  void ExpectFsckClean() {
    UnmountKeep();
    CmdResult r = Fsck(img);
    EXPECT_EQ(0, r.status) << r.out;
  }
};
}  // namespace

TEST_F(Kelda4WriteFile, FirstByteAllocatesOneClusterUnderAWriteRecord) {
  ASSERT_TRUE(MakeAndMount(40960, "-F 16 -s 8"));  // journal on, 4 KiB clusters
  ASSERT_FALSE(Vol()->dwFlag & enuVOLUME_NO_LOG);
  const UINT32 before = FreeClusters();
  INT32 fd = kelda4_open(W("/a/one.bin").data(), O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0);
  UINT8 b = 0x5A;
  const UINT32 ringBefore = Vol()->dwLogCurrentSector;
  ASSERT_EQ(1, kelda4_write(fd, &b, 1));
  EXPECT_EQ(enuLOG_Write, kelda4_fs_daza_log_buffer(Vol())->dwLogType & enuLOG_Mask);
  EXPECT_NE(ringBefore, Vol()->dwLogCurrentSector);
  EXPECT_EQ(before - 1, FreeClusters());
  UINT32 first = 0;
  ASSERT_EQ(0, kelda4_get_start_cluster(fd, &first));
  EXPECT_TRUE(kelda4_fs_daza_valid_cluster(Geometry(), first));
  // More bytes inside the same cluster: no allocation, no record.
  const UINT32 ring = Vol()->dwLogCurrentSector;
  std::vector<UINT8> more = Pattern(3000, 1);
  ASSERT_EQ(3000, kelda4_write(fd, more.data(), 3000));
  EXPECT_EQ(ring, Vol()->dwLogCurrentSector);
  EXPECT_EQ(before - 1, FreeClusters());
  ASSERT_EQ(0, kelda4_close(fd));
  more.insert(more.begin(), b);
  EXPECT_EQ(more, Read("/a/one.bin"));
  ExpectFsckClean();
  std::vector<UINT8> out;
  ASSERT_TRUE(McopyOut(img, "one.bin", tmp.Path("one"), &out));
  EXPECT_EQ(more, out);
}

TEST_F(Kelda4WriteFile, GrowingNeverShowsOldBytes) {
  ASSERT_TRUE(MakeAndMount(40960, "-F 16 -s 8", KELDA4_MOUNT_NO_LOG));
  // Stale bytes: a deleted file's clusters are the next ones handed out.
  ASSERT_TRUE(WriteFile("/a/B", std::vector<UINT8>(4096, 0xAA)));
  ASSERT_TRUE(WriteFile("/a/stale", std::vector<UINT8>(3 * 4096, 0xBB)));
  ASSERT_EQ(0, kelda4_unlink(W("/a/stale").data()));
  // Down inside the cluster, then up across the next: 1,000..4,095 and the
  // new cluster read as zeros.
  ASSERT_EQ(0, kelda4_truncate(W("/a/B").data(), 1000));
  ASSERT_EQ(0, kelda4_truncate(W("/a/B").data(), 5000));
  std::vector<UINT8> want(5000, 0);
  std::fill(want.begin(), want.begin() + 1000, 0xAA);
  EXPECT_EQ(want, Read("/a/B"));
  // A write that starts past the end: the gap reads as zeros too.
  ASSERT_TRUE(WriteFile("/a/C", std::vector<UINT8>(100, 0xCC)));
  ASSERT_EQ(0, kelda4_truncate(W("/a/C").data(), 10));
  ASSERT_TRUE(WriteAt("/a/C", 9000, std::vector<UINT8>(10, 0xDD), false));
  std::vector<UINT8> c(9010, 0);
  std::fill(c.begin(), c.begin() + 10, 0xCC);
  std::fill(c.begin() + 9000, c.end(), 0xDD);
  EXPECT_EQ(c, Read("/a/C"));
  ExpectFsckClean();
  std::vector<UINT8> out;
  ASSERT_TRUE(McopyOut(img, "C", tmp.Path("c"), &out));
  EXPECT_EQ(c, out);
}

TEST_F(Kelda4WriteFile, BothFatCopiesStayInStepWithoutAMirrorMount) {
  ASSERT_TRUE(MakeAndMount(4096, "-F 12 -s 1"));  // FAT12: entries straddle sectors
  ASSERT_FALSE(Vol()->dwFlag & enuVOLUME_FAT_MIRROR);
  ASSERT_EQ(0, kelda4_mkdir(W("/a/dir").data(), 0));
  for (int i = 0; i < 12; i++)
    ASSERT_TRUE(WriteFile("/a/dir/file " + std::to_string(i), Pattern(900 * (i + 1), i)));
  for (int i = 0; i < 12; i += 3)
    ASSERT_EQ(0, kelda4_unlink(W("/a/dir/file " + std::to_string(i)).data()));
  ASSERT_EQ(0, kelda4_truncate(W("/a/dir/file 4").data(), 100));
  ASSERT_EQ(0, kelda4_rename(W("/a/dir/file 5").data(), W("/a/moved").data()));
  EXPECT_EQ(RawFat(0), RawFat(1));
  ExpectFsckClean();
}

TEST_F(Kelda4WriteFile, TruncateToZeroFreesEveryCluster) {
  ASSERT_TRUE(MakeAndMount(140000, "-F 32 -s 1"));
  ASSERT_TRUE(WriteFile("/a/big", Pattern(20 * 512 + 1, 3)));
  const UINT32 before = FreeClusters();
  ASSERT_EQ(0, kelda4_truncate(W("/a/big").data(), 0));
  EXPECT_EQ(before + 21, FreeClusters());
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/big").data(), &st));
  EXPECT_EQ(0u, st.st_size);
  EXPECT_EQ(0u, st.st_ino);
  ExpectFsckClean();
}

TEST_F(Kelda4WriteFile, RenameOntoTheSameNameOnlyRewritesACaseChange) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_TRUE(WriteFile("/a/Same Name.txt", Pattern(10, 1)));
  const uint64_t writes = dev->WriteCount();
  ASSERT_EQ(0, kelda4_rename(W("/a/Same Name.txt").data(), W("/a/Same Name.txt").data()));
  EXPECT_EQ(writes, dev->WriteCount());
  ASSERT_EQ(0, kelda4_rename(W("/a/Same Name.txt").data(), W("/a/same name.TXT").data()));
  std::map<std::string, Listed> tree = ListTree();
  EXPECT_TRUE(tree.count("same name.TXT"));
  EXPECT_FALSE(tree.count("Same Name.txt"));
  // Onto another file: it is replaced and its clusters freed.
  ASSERT_TRUE(WriteFile("/a/victim", Pattern(5000, 2)));
  const UINT32 free = FreeClusters();
  ASSERT_EQ(0, kelda4_rename(W("/a/same name.TXT").data(), W("/a/victim").data()));
  EXPECT_EQ(free + 10, FreeClusters());
  EXPECT_EQ(Pattern(10, 1), Read("/a/victim"));
  ExpectFsckClean();
}

TEST_F(Kelda4WriteFile, OpenObjectsAreNeitherDeletedNorReplacedAndTruncationIsShared) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_TRUE(WriteFile("/a/open", Pattern(3000, 1)));
  ASSERT_TRUE(WriteFile("/a/other", Pattern(10, 2)));
  INT32 fd = kelda4_open(W("/a/open").data(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(-1, kelda4_unlink(W("/a/open").data()));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_rename(W("/a/other").data(), W("/a/open").data()));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_rename(W("/a/open").data(), W("/a/elsewhere").data()));
  EXPECT_EQ(KELDA4_EBUSY, kelda4_get_errno());
  // Another opening with O_TRUNC empties the object for both.
  INT32 fd2 = kelda4_open(W("/a/open").data(), O_RDWR | O_TRUNC);
  ASSERT_GE(fd2, 0);
  t_stat st;
  ASSERT_EQ(0, kelda4_fstat(fd, &st));
  EXPECT_EQ(0u, st.st_size);
  ASSERT_EQ(4, kelda4_write(fd2, "abcd", 4));
  ASSERT_EQ(0, kelda4_ftruncate(fd2, 2));
  UINT8 buf[8];
  ASSERT_EQ(2, kelda4_read(fd, buf, sizeof buf));
  EXPECT_EQ(0, std::memcmp(buf, "ab", 2));
  ASSERT_EQ(0, kelda4_close(fd2));
  ASSERT_EQ(0, kelda4_close(fd));
  ASSERT_EQ(0, kelda4_unlink(W("/a/open").data()));
  ExpectFsckClean();
}

TEST_F(Kelda4WriteFile, FailedEntryWriteLeavesNoTrace) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_TRUE(WriteFile("/a/keep", Pattern(100, 1)));
  const UINT32 free = FreeClusters();
  const t_daza_boot_record* br = Geometry();
  INT32 fd = kelda4_open(W("/a/keep").data(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(100, kelda4_lseek(fd, 0, 2));
  // The root sector that holds the entry refuses every write: the data and
  // the new clusters go out, the entry cannot.
  blockdev::FailureRule rule;
  rule.kind = blockdev::OpKind::Write;
  rule.sector = br->dwFirstRootSector;
  rule.times = 0;
  dev->AddFailure(rule);
  std::vector<UINT8> data = Pattern(5000, 2);
  EXPECT_EQ(-1, kelda4_write(fd, data.data(), 5000));
  dev->ClearFailures();
  kelda4_close(fd);
  EXPECT_EQ(free, FreeClusters());
  EXPECT_EQ(Pattern(100, 1), Read("/a/keep"));
  ExpectFsckClean();
}

// A file whose chain ends before its size: a read that reaches the end of
// the chain after a run of whole sectors fails with the panic error, and
// what lies inside the chain still reads.
TEST_F(Kelda4WriteFile, ReadPastAChainCutShortFailsWithThePanicError) {
  ASSERT_TRUE(MakeAndMount(8192, "-F 16 -s 1", KELDA4_MOUNT_NO_LOG));
  ASSERT_TRUE(WriteFile("/a/cut", Pattern(1536, 7)));
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/cut").data(), &st));
  UnmountKeep();
  std::vector<UINT8> b = ReadFile(img);
  RawGeometry g = ParseGeometry(b);
  RawSetFat(b, g, st.st_ino, 0xFFFF);  // three clusters' size, one cluster's chain
  kelda4test::WriteFile(img, b);
  ASSERT_TRUE(MountImage(img, KELDA4_MOUNT_NO_LOG));
  INT32 fd = kelda4_open(W("/a/cut").data(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<UINT8> got(1536);
  kelda4_set_errno(0);
  EXPECT_EQ(-1, kelda4_read(fd, got.data(), 1536));
  EXPECT_EQ(KELDA4_EPANIC, kelda4_get_errno());
  ASSERT_EQ(0, kelda4_lseek(fd, 0, 0));
  ASSERT_EQ(512, kelda4_read(fd, got.data(), 512));
  got.resize(512);
  std::vector<UINT8> want = Pattern(1536, 7);
  want.resize(512);
  EXPECT_EQ(want, got);
  EXPECT_EQ(0, kelda4_close(fd));
  Unmount();
}
