// Tests of the directory offset cache (four slots, second-chance
// replacement, a sibling found through its cached parent) and of a
// shutdown followed by a new initialisation, which must open the image
// decompressors again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Capture.h"
#include "LfsImageWindow.h"
#include "LfsTestEnv.h"
#include "OemFmLFS.h"

using namespace lfstest;

namespace {

constexpr FmPartitionType kPart = FM_PARTITION_LFS_A;

// Slot holding the path's components, -1 when none does.
int SlotOf(const std::vector<std::string>& comps) {
  for (int s = 0; s < LFS_DIR_CACHE_SIZE; ++s) {
    const __LfsDirOffsetCache& c = gLfsCache.dirCache[s];
    if (!c.bUsed || c.depth != (INT32)comps.size() - 1) continue;
    bool same = true;
    for (size_t i = 0; i < comps.size(); ++i) same &= comps[i] == c.szName[i];
    if (same) return s;
  }
  return -1;
}

TEST_F(LfsBoard, DirectoryCacheKeepsRecentFoldersWithSecondChance) {
  Node tree =
      Dir("", {Dir("A", {Dir("x", {}), Dir("y", {})}), Dir("B", {Dir("x", {})}), Dir("C", {})});
  Built img = BuildImage("FS", tree);
  LayImage(LFS_VOL_0, img.bytes);
  Run([&] {
    EXPECT_TRUE(__OemFmLfsInit());
    ASSERT_TRUE(__OemFmLfsMountVolume(nullptr, kPart));
    auto open = [&](const char* p) {
      INT32 d = __OemFmLfsOpenDir(p, kPart);
      EXPECT_GE(d, 0) << p;
      EXPECT_TRUE(__OemFmLfsCloseDir(d, kPart));
    };
    open("/A/x");
    ASSERT_EQ(SlotOf({"FS", "A"}), 1);
    ASSERT_EQ(SlotOf({"FS", "A", "x"}), 2);
    EXPECT_EQ(gLfsCache.dirCache[1].offset, img.Dir("/A"));
    EXPECT_EQ(gLfsCache.dirCache[2].offset, img.Dir("/A/x"));
    // The sibling is found through the cached parent and not cached itself.
    open("/A/y");
    EXPECT_EQ(SlotOf({"FS", "A", "y"}), -1);
    open("/B/x");
    EXPECT_EQ(SlotOf({"FS", "B"}), 3);
    EXPECT_EQ(SlotOf({"FS", "B", "x"}), 0);
    // Inserting "B" cleared the second chance of "A/x" (slot 2) on its way to
    // the free slot 3; the fifth entry passes "A" (slot 1, clearing its bit)
    // and replaces "A/x".
    open("/C");
    EXPECT_EQ(SlotOf({"FS", "C"}), 2);
    EXPECT_EQ(SlotOf({"FS", "A", "x"}), -1);
    EXPECT_EQ(SlotOf({"FS", "A"}), 1);
    EXPECT_EQ(gLfsCache.dirCache[1].victimValue, 0);
    EXPECT_EQ(gLfsCache.currentPos, 2);
    // A hit moves the current position to the slot found.
    open("/B/x");
    EXPECT_EQ(gLfsCache.currentPos, 0);
  });
}

TEST_F(LfsBoard, ShutdownThenInitialiseServesCompressedImagesAgain) {
  LayImage(LFS_VOL_2, BuildImage("System", SampleTree()).bytes);
  Run([&] {
    EXPECT_TRUE(__OemFmLfsInit());
    ASSERT_TRUE(__OemFmLfsMountVolume(nullptr, FM_PARTITION_LFS_C));
    EXPECT_NE(gLfsCompInfo.org_length, 0u);
    EXPECT_TRUE(__OemFmLfsShutdown());
    EXPECT_EQ(gLfsCompInfo.org_length, 0u);
    EXPECT_TRUE(__OemFmLfsInit());
    EXPECT_NE(gLfsCompInfo.org_length, 0u);
    INT32 h = __OemFmLfsOpenFile("/big.bin", 0, FM_PARTITION_LFS_C);
    ASSERT_GE(h, 0);
    Bytes got(20000);
    UINT32 n = 0;
    ASSERT_TRUE(__OemFmLfsReadFile(h, got.data(), (UINT32)got.size(), &n, FM_PARTITION_LFS_C));
    EXPECT_EQ(n, 20000u);
    EXPECT_EQ(got, SampleData("/big.bin"));
  });
}

}  // namespace

namespace {

// The window of a compressed image is filled page by page as it is read,
// each page once.
TEST_F(LfsBoard, WindowPagesAreFilledOnFirstTouchOnly) {
  Built img = BuildImage("System", SampleTree());
  LayImage(LFS_VOL_2, img.bytes);
  Run([&] {
    EXPECT_TRUE(__OemFmLfsInit());
    ASSERT_TRUE(__OemFmLfsMountVolume(nullptr, FM_PARTITION_LFS_C));
    const UINT32 start = LfsWindowFillCount();
    const UINT32 row = img.Row("/big.bin");
    const UINT32 at = img.bytes[row + 44] | (img.bytes[row + 45] << 8) |
                      (img.bytes[row + 46] << 16) | ((UINT32)img.bytes[row + 47] << 24);
    const UINT32 firstPage = at / LFS_WINDOW_PAGE_SIZE;
    const UINT32 lastPage = (at + 20000 - 1) / LFS_WINDOW_PAGE_SIZE;
    Bytes got(20000);
    for (int pass = 0; pass < 2; ++pass) {
      INT32 h = __OemFmLfsOpenFile("/big.bin", 0, FM_PARTITION_LFS_C);
      ASSERT_GE(h, 0);
      UINT32 n = 0;
      ASSERT_TRUE(__OemFmLfsReadFile(h, got.data(), 20000, &n, FM_PARTITION_LFS_C));
      EXPECT_EQ(got, SampleData("/big.bin"));
      EXPECT_TRUE(__OemFmLfsCloseFile(h, FM_PARTITION_LFS_C));
      // Page 0 (header and records) is present since the initialisation.
      UINT32 expected = lastPage - firstPage + 1 - (firstPage == 0 ? 1 : 0);
      EXPECT_EQ(LfsWindowFillCount() - start, expected) << "pass " << pass;
    }
  });
}

}  // namespace
