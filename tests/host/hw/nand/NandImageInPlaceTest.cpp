// In-place saves of the NAND image: a chip that loaded or wrote its image
// file updates that file on the next save, writing only the pages changed
// since and the header blocks that differ; a file that is no longer the
// one it was in step with is rewritten whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "nand/NandChip.h"

using namespace hostnand;

namespace {

// The whole file in one read (the images are tens of megabytes).
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  std::string bytes(f ? size_t(f.tellg()) : 0, '\0');
  f.seekg(0);
  f.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

// Overwrites bytes of the file and puts its modification time back, as if
// the file had not been touched.
void TamperKeepingTime(const std::string& path, off_t at, const std::string& bytes) {
  struct stat st = StatOf(path);
  FILE* f = fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fseeko(f, at, SEEK_SET), 0);
  ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(fclose(f), 0);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

constexpr uint32_t kRow = 2112;

std::vector<uint8_t> Pattern(uint8_t seed) {
  std::vector<uint8_t> d(kRow);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(seed + i * 13);
  return d;
}

}  // namespace

// A loaded image saved again keeps its inode (no rename) and ends byte for
// byte equal to a full save of the same chip: new pages, pages erased back
// to holes and the changed counters all reach the file.
TEST(NandImageInPlace, SaveAfterLoadUpdatesTheFileAndMatchesAFullSave) {
  std::string dir = powercut::MakeTempDir("inplace");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  {
    NandChip c(g);
    for (uint32_t p = 0; p < 8; ++p)
      ASSERT_TRUE(c.Program(64 * 3 + p, 0, Pattern(uint8_t(p)).data(), kRow));
    ASSERT_TRUE(c.Program(64 * 9, 0, Pattern(40).data(), kRow));
    ASSERT_TRUE(c.SaveAs(path));
  }
  const ino_t ino = StatOf(path).st_ino;
  auto c = NandChip::Load(path);
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->Erase(3));                                          // 8 pages back to holes
  ASSERT_TRUE(c->Program(64 * 9 + 1, 0, Pattern(50).data(), kRow));  // a new page
  uint8_t zero = 0;
  ASSERT_TRUE(c->Program(64 * 9, 100, &zero, 1));  // a partial program of a kept page
  ASSERT_TRUE(c->Save());
  EXPECT_EQ(StatOf(path).st_ino, ino);  // updated in place, not replaced

  std::string full = dir + "/full.img";
  ASSERT_TRUE(c->SaveAs(full));
  EXPECT_TRUE(ReadFile(path) == ReadFile(full));

  auto back = NandChip::Load(path);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->BlockErased(3));
  EXPECT_EQ(back->Counters(3).erases, 1u);
  EXPECT_EQ(back->Counters(9).programs, 3u);
  std::vector<uint8_t> out(kRow);
  back->Peek(64 * 9, 0, out.data(), kRow);
  std::vector<uint8_t> want = Pattern(40);
  want[100] = 0;
  EXPECT_EQ(out, want);
  back->Peek(64 * 9 + 1, 0, out.data(), kRow);
  EXPECT_EQ(out, Pattern(50));
}

// Only the changed pages are written: a byte changed behind the chip's back
// in a page it did not touch (the file's time put back) survives its save,
// and the erased pages are holes again, taking no disk space.
TEST(NandImageInPlace, OnlyChangedPagesAreWritten) {
  std::string dir = powercut::MakeTempDir("inplace-only");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  NandChip c(g);
  c.AttachFile(path);
  for (uint32_t b = 10; b < 42; ++b)
    for (uint32_t p = 0; p < 64; ++p)
      ASSERT_TRUE(c.Program(b * 64 + p, 0, Pattern(uint8_t(b + p)).data(), kRow));
  ASSERT_TRUE(c.Save());  // first save: written whole
  const struct stat before = StatOf(path);
  const off_t header = before.st_size - off_t(g.Pages()) * kRow;
  // Page 20*64 holds Pattern(20) bit-inverted; make its first byte read 0x00.
  TamperKeepingTime(path, header + off_t(20 * 64) * kRow, std::string(1, '\xFF'));

  ASSERT_TRUE(c.Program(11 * 64, 0, std::vector<uint8_t>(kRow, 0).data(), kRow));
  for (uint32_t b = 30; b < 42; ++b) ASSERT_TRUE(c.Erase(b));
  ASSERT_TRUE(c.Save());
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_LT(after.st_blocks, before.st_blocks);  // 12 blocks of pages punched out

  auto back = NandChip::Load(path);
  ASSERT_TRUE(back);
  uint8_t first = 0xAA;
  back->Peek(20 * 64, 0, &first, 1);
  EXPECT_EQ(first, 0x00);  // the untouched page was not rewritten
  back->Peek(11 * 64, 0, &first, 1);
  EXPECT_EQ(first, 0x00);
  for (uint32_t b = 30; b < 42; ++b) EXPECT_TRUE(back->BlockErased(b)) << b;
  EXPECT_FALSE(back->BlockErased(29));
}

// A file that is no longer the one the chip was in step with (replaced by
// another image, or changed with a new time) is rewritten whole, so nothing
// of the other file survives.
TEST(NandImageInPlace, AFileChangedOrReplacedIsRewrittenWhole) {
  std::string dir = powercut::MakeTempDir("inplace-other");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  auto c = std::make_unique<NandChip>(g);
  c->AttachFile(path);
  ASSERT_TRUE(c->Program(5 * 64, 0, Pattern(1).data(), kRow));
  ASSERT_TRUE(c->Save());

  struct Case {
    const char* what;
    bool replace;  // another image renamed over it; otherwise bytes changed in place
  };
  for (const Case& k : {Case{"replaced", true}, Case{"changed", false}}) {
    if (k.replace) {
      NandChip other(g);
      ASSERT_TRUE(other.Program(7 * 64, 0, Pattern(2).data(), kRow));
      ASSERT_TRUE(other.SaveAs(path));
    } else {
      struct stat st = StatOf(path);
      const off_t header = st.st_size - off_t(g.Pages()) * kRow;
      usleep(20000);  // a later modification time
      FILE* f = fopen(path.c_str(), "r+b");
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(fseeko(f, header + off_t(7 * 64) * kRow, SEEK_SET), 0);
      ASSERT_EQ(fputc(0x55, f), 0x55);
      ASSERT_EQ(fclose(f), 0);
    }
    ASSERT_TRUE(c->Program(6 * 64, 0, Pattern(3).data(), kRow)) << k.what;
    ASSERT_TRUE(c->Save()) << k.what;
    auto back = NandChip::Load(path);
    ASSERT_TRUE(back) << k.what;
    EXPECT_TRUE(back->BlockErased(7)) << k.what;  // nothing of the other file
    std::vector<uint8_t> out(kRow);
    back->Peek(5 * 64, 0, out.data(), kRow);
    EXPECT_EQ(out, Pattern(1)) << k.what;
    back->Peek(6 * 64, 0, out.data(), kRow);
    EXPECT_EQ(out, Pattern(3)) << k.what;
    ASSERT_TRUE(c->Erase(6)) << k.what;
  }
}

// A copy saved elsewhere does not put the chip in step with that copy: the
// chip's own file still gets every change on its next save.
TEST(NandImageInPlace, SaveAsElsewhereLeavesTheOwnFileToCatchUp) {
  std::string dir = powercut::MakeTempDir("inplace-copy");
  std::string path = dir + "/nand.img";
  std::string copy = dir + "/copy.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  NandChip c(g);
  c.AttachFile(path);
  ASSERT_TRUE(c.Save());
  ASSERT_TRUE(c.Program(2 * 64, 0, Pattern(9).data(), kRow));
  ASSERT_TRUE(c.SaveAs(copy));
  ASSERT_TRUE(c.Save());
  EXPECT_TRUE(ReadFile(path) == ReadFile(copy));
}
