// Folders whose cluster chain loops back on itself, as a crafted or damaged
// card may hold them, on FAT12, FAT16 and FAT32 volumes made by mkfs.fat
// and filled by mtools. Listing such a folder, looking a name up in it,
// creating in it or removing it must fail with the chain error after a
// walk bounded by the volume's cluster count, never repeat the folder's
// entries for ever; the rest of the volume stays usable. A long chain that
// ends is no loop, even past the 2 MiB a folder made here can reach.
#include <gtest/gtest.h>

#include "Kelda4JournalTestSupport.h"

using namespace kelda4test;

namespace {

struct LoopCase {
  const char* name;
  UINT32 sectors;
  const char* mkfs;
  int fatBits;
  bool selfLoop;  // the last cluster points to itself (else back to the first)
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class Kelda4Loop : public Kelda4Read, public ::testing::WithParamInterface<LoopCase> {
 protected:
  // A folder "Loop" of three clusters (40 files and a long name) whose
  // chain is made to loop; returns false with a failure when it cannot.
  bool MakeLoopImage() {
    const LoopCase& c = GetParam();
    img = tmp.Path("loop.img");
    if (!MakeFatImage(img, c.sectors, c.mkfs)) return false;
    if (!Mtools("mmd -i " + img + " ::/Loop ::/Other")) return false;
    std::string many = "mcopy -i " + img;
    for (int i = 0; i < 40; i++) {
      std::string f = tmp.Path("member" + std::to_string(i) + ".txt");
      WriteFile(f, std::vector<UINT8>(10, static_cast<UINT8>(i)));
      many += " " + f;
    }
    if (!Mtools(many + " ::/Loop/")) return false;
    std::vector<UINT8> b = ReadFile(img);
    RawGeometry g = ParseGeometry(b);
    EXPECT_EQ(c.fatBits, g.fatBits);
    // The folder's first cluster, from the root entry "LOOP".
    if (!MountImage(img)) return false;
    t_stat st;
    EXPECT_EQ(0, kelda4_stat(W("/a/Loop").data(), &st));
    Unmount();
    dev.reset();
    std::vector<UINT32> chain{st.st_ino};
    const UINT32 end = g.fatBits == 32 ? 0x0FFFFFF8 : (g.fatBits == 16 ? 0xFFF8 : 0xFF8);
    for (UINT32 n = RawGetFat(b, g, 0, chain.back()); n < end; n = RawGetFat(b, g, 0, n))
      chain.push_back(n);
    EXPECT_GE(chain.size(), 3u) << "the folder does not span three clusters";
    if (chain.size() < 3) return false;
    RawSetFat(b, g, chain.back(), c.selfLoop ? chain.back() : chain.front());
    clusters = g.clusters;
    WriteFile(img, b);
    return MountImage(img);
  }
  UINT32 clusters = 0;
};

}  // namespace

TEST_P(Kelda4Loop, LoopingFolderFailsWithTheChainErrorAfterABoundedWalk) {
  ASSERT_TRUE(MakeLoopImage());
  const size_t reads0 = dev->CountOps(blockdev::OpKind::Read);

  t_DIR* d = kelda4_opendir(W("/a/Loop").data());
  ASSERT_NE(nullptr, d) << kelda4_get_errno();
  UINT32 listed = 0;
  while (kelda4_readdir(d) != nullptr && listed < 1000000) listed++;
  EXPECT_EQ(KELDA4_EFAT, kelda4_get_errno());
  EXPECT_EQ(0u, listed) << "entries of a looping folder were listed";
  EXPECT_EQ(0, kelda4_closedir(d));

  // A name in the folder (a lookup scans it), a new object in it, and the
  // folder's removal (its emptiness is a scan) all meet the loop.
  EXPECT_EQ(-1, kelda4_open(W("/a/Loop/none.txt").data(), O_RDONLY));
  EXPECT_EQ(KELDA4_EFAT, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_open(W("/a/Loop/new file.txt").data(), O_RDWR | O_CREAT));
  EXPECT_EQ(KELDA4_EFAT, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_mkdir(W("/a/Loop/sub").data(), 0));
  EXPECT_EQ(KELDA4_EFAT, kelda4_get_errno());
  EXPECT_EQ(-1, kelda4_rmdir(W("/a/Loop").data()));
  EXPECT_EQ(KELDA4_EFAT, kelda4_get_errno());

  // Every walk was bounded: far fewer device reads than clusters on the
  // volume times the calls made.
  const size_t reads = dev->CountOps(blockdev::OpKind::Read) - reads0;
  EXPECT_LT(reads, static_cast<size_t>(clusters)) << reads << " device reads";

  // The rest of the volume is untouched by all this.
  std::map<std::string, Listed> root = ListTree("/a/Other/");
  EXPECT_TRUE(root.empty());
  INT32 fd = kelda4_open(W("/a/Other/fine.txt").data(), O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0) << kelda4_get_errno();
  EXPECT_EQ(5, kelda4_write(fd, "fine.", 5));
  EXPECT_EQ(0, kelda4_close(fd));
  EXPECT_EQ(1u, ListTree("/a/Other/").size());
  EXPECT_TRUE(ess_pstack_guards_ok());
  EXPECT_EQ(0u, ess_pstack_usage());
  Unmount();
}

INSTANTIATE_TEST_SUITE_P(Fat, Kelda4Loop,
                         ::testing::Values(LoopCase{"fat12", 4096, "-F 12 -s 1", 12, false},
                                           LoopCase{"fat12_self", 4096, "-F 12 -s 1", 12, true},
                                           LoopCase{"fat16", 16384, "-F 16 -s 1", 16, false},
                                           LoopCase{"fat16_self", 16384, "-F 16 -s 1", 16, true},
                                           LoopCase{"fat32", 68000, "-F 32 -s 1", 32, false},
                                           LoopCase{"fat32_self", 68000, "-F 32 -s 1", 32, true}),
                         [](const ::testing::TestParamInfo<LoopCase>& i) {
                           return std::string(i.param.name);
                         });

namespace {
class Kelda4LongFolder : public Kelda4Read {};
}  // namespace

// The bound is the volume's cluster count, not the 2 MiB a folder made here
// can reach: a folder whose chain is longer than that (as another host may
// leave it) but ends lists, resolves names and takes new ones.
TEST_F(Kelda4LongFolder, ChainLongerThanTwoMegabytesThatEndsIsNoLoop) {
  img = tmp.Path("long.img");
  ASSERT_TRUE(MakeFatImage(img, 16384, "-F 16 -s 1"));
  ASSERT_TRUE(Mtools("mmd -i " + img + " ::/Long"));
  std::string many = "mcopy -i " + img;
  for (int i = 0; i < 40; i++) {
    std::string f = tmp.Path("member" + std::to_string(i) + ".txt");
    WriteFile(f, std::vector<UINT8>(10, static_cast<UINT8>(i)));
    many += " " + f;
  }
  ASSERT_TRUE(Mtools(many + " ::/Long/"));
  ASSERT_TRUE(MountImage(img));
  t_stat st;
  ASSERT_EQ(0, kelda4_stat(W("/a/Long").data(), &st));
  Unmount();
  dev.reset();
  std::vector<UINT8> b = ReadFile(img);
  RawGeometry g = ParseGeometry(b);
  ASSERT_EQ(16, g.fatBits);
  std::vector<UINT32> chain{st.st_ino};
  for (UINT32 n = RawGetFat(b, g, 0, chain.back()); n < 0xFFF8; n = RawGetFat(b, g, 0, n))
    chain.push_back(n);
  // 4,200 more zero-filled clusters from the top of the volume: 2.1 MiB of
  // free entries behind the 40 files.
  const size_t extra = 4200;
  ASSERT_GT(g.clusters, extra + 100);
  for (UINT32 c = g.clusters + 2 - extra; c < g.clusters + 2; c++) {
    ASSERT_EQ(0u, RawGetFat(b, g, 0, c));
    chain.push_back(c);
  }
  RawChain(b, g, chain);
  WriteFile(img, b);
  ASSERT_TRUE(MountImage(img));
  std::map<std::string, Listed> listed = ListTree("/a/Long/");
  EXPECT_EQ(40u, listed.size());
  std::vector<UINT8> got;
  ASSERT_TRUE(ReadAll("/a/Long/member7.txt", &got));
  EXPECT_EQ(std::vector<UINT8>(10, 7), got);
  INT32 fd = kelda4_open(W("/a/Long/one more.txt").data(), O_RDWR | O_CREAT);
  ASSERT_GE(fd, 0) << kelda4_get_errno();
  EXPECT_EQ(0, kelda4_close(fd));
  EXPECT_EQ(41u, ListTree("/a/Long/").size());
  EXPECT_EQ(-1, kelda4_rmdir(W("/a/Long").data()));  // its emptiness scan runs too
  EXPECT_EQ(KELDA4_ENOTEMPTY, kelda4_get_errno());
  Unmount();
}
