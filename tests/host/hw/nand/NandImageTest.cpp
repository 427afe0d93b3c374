// Persistence of the NAND chip model in its sparse image file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "nand/NandChip.h"

using namespace hostnand;

TEST(NandImage, SaveAndLoadKeepContentCountersAndWear) {
  std::string dir = powercut::MakeTempDir("img");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xDA, &g));
  {
    NandChip c(g);
    std::vector<uint8_t> d(2112);
    for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(i * 7);
    c.Program(1234 * 64 + 3, 0, d.data(), 2112);
    c.Erase(5);
    c.MarkFactoryBad(99);
    c.AttachFile(path);
    ASSERT_TRUE(c.Save());
  }
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_GE(st.st_size, off_t(2048) * 64 * 2112);  // the whole chip
  EXPECT_LT(st.st_blocks * 512, 2 * 1024 * 1024);  // sparse: only what was written
  auto c = NandChip::Load(path);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Geometry().blocks, 2048u);
  std::vector<uint8_t> out(2112);
  c->Peek(1234 * 64 + 3, 0, out.data(), 2112);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], uint8_t(i * 7)) << i;
  EXPECT_TRUE(c->PageErased(1234 * 64 + 4));
  EXPECT_EQ(c->Counters(5).erases, 1u);
  EXPECT_EQ(c->Counters(1234).programs, 1u);
  EXPECT_FALSE(c->Erase(99));  // factory bad stays bad
  uint8_t z = 0;
  for (int i = 0; i < 3; ++i) c->Program(1234 * 64 + 3, 0, &z, 1);
  EXPECT_FALSE(c->Program(1234 * 64 + 3, 0, &z, 1));  // partial programs survive the reload
  std::remove(path.c_str());
}

// A long run of programmed pages loads in several reads; erased pages
// inside it (zero rows in the file's data, not holes) load as erased and
// take no row, and the rows left over serve later programs without
// disturbing the loaded pages.
TEST(NandImage, LongRunsWithErasedPagesInsideLoadPageForPage) {
  std::string dir = powercut::MakeTempDir("img");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  const uint32_t first = 10 * g.pagesPerBlock, count = 3 * g.pagesPerBlock + 5;
  auto erasedInside = [&](uint32_t page) { return page == first + 77 || page == first + 130; };
  auto row = [&](uint32_t page) {
    std::vector<uint8_t> d(g.PageBytes());
    for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(page * 31 + i * 7 + 1);
    return d;
  };
  {
    NandChip c(g);
    for (uint32_t p = first; p < first + count; ++p) {
      if (!erasedInside(p)) {
        ASSERT_TRUE(c.Program(p, 0, row(p).data(), g.PageBytes()));
      }
    }
    c.AttachFile(path);
    ASSERT_TRUE(c.Save());
  }
  auto c = NandChip::Load(path);
  ASSERT_TRUE(c);
  std::vector<uint8_t> out(g.PageBytes());
  auto expectLoaded = [&]() {
    for (uint32_t p = first; p < first + count; ++p) {
      if (erasedInside(p) && c->PageErased(p)) continue;
      ASSERT_FALSE(erasedInside(p)) << p;
      ASSERT_FALSE(c->PageErased(p)) << p;
      c->Peek(p, 0, out.data(), g.PageBytes());
      ASSERT_EQ(out, row(p)) << p;
    }
    EXPECT_TRUE(c->PageErased(first - 1));
    EXPECT_TRUE(c->PageErased(first + count));
  };
  expectLoaded();
  ASSERT_TRUE(c->Program(first + 77, 0, row(first + 77).data(), g.PageBytes()));
  ASSERT_TRUE(c->Program(first + count + 1, 0, row(first + count + 1).data(), g.PageBytes()));
  c->Peek(first + count + 1, 0, out.data(), g.PageBytes());
  EXPECT_EQ(out, row(first + count + 1));
  c->Peek(first + 77, 0, out.data(), g.PageBytes());
  EXPECT_EQ(out, row(first + 77));
  EXPECT_TRUE(c->PageErased(first + 130));
  for (uint32_t p = first; p < first + count; ++p) {
    if (erasedInside(p)) continue;
    c->Peek(p, 0, out.data(), g.PageBytes());
    ASSERT_EQ(out, row(p)) << p;
  }
  std::remove(path.c_str());
}

TEST(NandImage, DamagedOrMissingImageIsRefused) {
  std::string dir = powercut::MakeTempDir("bad");
  EXPECT_EQ(NandChip::Load(dir + "/none.img"), nullptr);
  std::string path = dir + "/junk.img";
  FILE* f = fopen(path.c_str(), "wb");
  fputs("not an image at all", f);
  fclose(f);
  EXPECT_EQ(NandChip::Load(path), nullptr);
}

// An image that is not exactly its chip's length (cut short or added to) is
// refused with the reason, never read as a partly erased chip; so are an
// empty file and one without the image header.
TEST(NandImage, WrongLengthEmptyOrForeignFileIsRefusedWithTheReason) {
  std::string dir = powercut::MakeTempDir("len");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  NandChip c(g);
  std::vector<uint8_t> d(2112, 0x5A);
  ASSERT_TRUE(c.Program(70, 0, d.data(), 2112));
  ASSERT_TRUE(c.SaveAs(path));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const off_t full = st.st_size;
  std::string why;
  ASSERT_TRUE(NandChip::Load(path, 1, &why)) << why;

  struct Case {
    off_t size;
    const char* reason;
  };
  const Case cases[] = {
      {full - 1, " (cut short)"}, {full / 2, " (cut short)"}, {4096, " (cut short)"},
      {full + 1, " (too long)"},  {0, "the file is empty"},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(truncate(path.c_str(), k.size), 0);
    why.clear();
    EXPECT_EQ(NandChip::Load(path, 1, &why), nullptr) << k.size;
    EXPECT_NE(why.find(k.reason), std::string::npos) << k.size << ": " << why;
    if (k.size != 0) {
      EXPECT_NE(
          why.find("the file is " + std::to_string(k.size) + " bytes, but an image of its chip (" +
                   std::to_string(g.blocks) + " blocks) is " + std::to_string(full) + " bytes"),
          std::string::npos)
          << why;
    }
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, k.size);  // loading never changes the file
  }
  FILE* f = fopen(path.c_str(), "wb");
  fputs("not an image at all", f);
  fclose(f);
  EXPECT_EQ(NandChip::Load(path, 1, &why), nullptr);
  EXPECT_EQ(why, "it is not a NAND image (no image header)");
  EXPECT_EQ(NandChip::Load(dir + "/none.img", 1, &why), nullptr);
  EXPECT_EQ(why, "cannot open it: No such file or directory");
}

// A header whose geometry no chip has is refused with the reason, also when
// the file is exactly as long as that geometry makes it: a chip of pages
// without main bytes would have its pages addressed by dividing by zero.
TEST(NandImage, HeaderWithADamagedGeometryIsRefused) {
  std::string dir = powercut::MakeTempDir("geo");
  std::string path = dir + "/nand.img";
  struct Case {
    uint32_t blocks, pagesPerBlock, mainBytes, spareBytes;
  };
  const Case cases[] = {{1, 1, 0, 0}, {1, 1, 0, 64}, {1, 0, 2048, 64}, {0, 1, 2048, 64}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mainBytes);
    uint64_t pages = uint64_t(k.blocks) * k.pagesPerBlock;
    uint32_t hb = uint32_t((64 + k.blocks * 9 + pages + 4095) / 4096 * 4096);
    std::vector<uint8_t> file(hb + pages * (k.mainBytes + k.spareBytes), 0);
    std::memcpy(file.data(), "HNANDIMG", 8);
    auto put = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(v >> (8 * i));
    };
    put(8, 1);
    file[12] = 0xEC;
    file[13] = 0xF1;
    file[15] = 4;
    put(16, k.blocks);
    put(20, k.pagesPerBlock);
    put(24, k.mainBytes);
    put(28, k.spareBytes);
    put(32, hb);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(file.data(), 1, file.size(), f), file.size());
    fclose(f);
    std::string why;
    EXPECT_EQ(NandChip::Load(path, 1, &why), nullptr);
    EXPECT_EQ(why, "the image header's geometry is damaged");
  }
}

TEST(NandImage, PowerCutSavesTheTornState) {
  std::string dir = powercut::MakeTempDir("cut");
  std::string path = dir + "/nand.img";
  NandGeometry g;
  ASSERT_TRUE(GeometryForDeviceCode(0xF1, &g));
  NandChip c(g, 3);
  c.AttachFile(path);
  std::vector<uint8_t> zeros(2112, 0);
  c.ArmPowerCut(1, PowerCutAction::ChipOff);
  c.Program(0, 0, zeros.data(), 2112);
  auto saved = NandChip::Load(path);
  ASSERT_TRUE(saved);
  std::vector<uint8_t> a(2112), b(2112);
  c.Peek(0, 0, a.data(), 2112);
  saved->Peek(0, 0, b.data(), 2112);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(saved->PageErased(0));
}
