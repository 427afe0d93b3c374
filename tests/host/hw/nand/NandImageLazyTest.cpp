// A loaded chip leaves its pages in the image file until something needs
// them: reads are served from the file, a page gets a row of its own only
// when it changes, and every result (reads, programs, erases, torn and
// failed operations, saves) is the same as for the same chip read whole.
// Other chips of the process writing into the file read in first; a file
// replaced under the chip leaves the chip its own pages; a file changed in
// place by another program stops the process with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PowerCut.h"
#include "nand/NandChip.h"

using namespace hostnand;

namespace {

// The whole file in one read (an image is megabytes: a byte at a time
// through the stream costs seconds in the sanitized build); "" when it
// cannot be read.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  std::string bytes(f ? static_cast<size_t>(f.tellg()) : 0, '\0');
  f.seekg(0);
  f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return f ? bytes : std::string();
}

// The board's large-page part cut to 32 blocks, so that whole images are
// quick to write and compare.
NandGeometry SmallChip() {
  NandGeometry g;
  EXPECT_TRUE(GeometryForDeviceCode(0xF1, &g));
  g.blocks = 32;
  return g;
}

std::vector<uint8_t> Pattern(uint32_t page, uint32_t bytes) {
  std::vector<uint8_t> d(bytes);
  for (size_t i = 0; i < d.size(); ++i) d[i] = uint8_t(page * 29 + i * 11 + 3);
  return d;
}

// Blocks 4 to 7 with programmed pages (whole rows, partial programs, a row
// of zeros, pages left erased between them), block 9 factory bad: the
// image every case starts from, written by a chip that never had a file.
constexpr uint32_t kFirstBlock = 4, kLastBlock = 7, kBadBlock = 9;

std::string MakeImage(const std::string& dir) {
  const NandGeometry g = SmallChip();
  const uint32_t pb = g.PageBytes();
  NandChip c(g, 5);
  for (uint32_t b = kFirstBlock; b <= kLastBlock; ++b) {
    for (uint32_t i = 0; i < g.pagesPerBlock; i += 1 + b % 3) {
      const uint32_t page = b * g.pagesPerBlock + i;
      EXPECT_TRUE(c.Program(page, 0, Pattern(page, pb).data(), pb));
    }
    const uint32_t partial = b * g.pagesPerBlock + 1;
    const std::vector<uint8_t> spare(g.spareBytes, uint8_t(0x0F * b));
    EXPECT_TRUE(c.Program(partial, g.mainBytes, spare.data(), g.spareBytes));
  }
  const std::vector<uint8_t> zeros(pb, 0);
  EXPECT_TRUE(c.Program(kFirstBlock * g.pagesPerBlock + 2, 0, zeros.data(), pb));
  c.MarkFactoryBad(kBadBlock);
  const std::string path = dir + "/nand.img";
  EXPECT_TRUE(c.SaveAs(path));
  return path;
}

// Everything a reader can see of blocks [0, kBadBlock + 2): every row and
// whether each page and block reads erased.
std::string Contents(const NandChip& c) {
  const NandGeometry& g = c.Geometry();
  std::string out;
  std::vector<uint8_t> row(g.PageBytes());
  for (uint32_t b = 0; b < kBadBlock + 2; ++b) {
    out += c.BlockErased(b) ? 'E' : 'D';
    for (uint32_t i = 0; i < g.pagesPerBlock; ++i) {
      const uint32_t page = b * g.pagesPerBlock + i;
      out += c.PageErased(page) ? 'e' : 'd';
      c.Peek(page, 0, row.data(), g.PageBytes());
      out.append(row.begin(), row.end());
    }
  }
  return out;
}

// A chip loaded from `path` and bound to no file, then read whole (a save
// elsewhere reads in every page) when `whole`.
std::unique_ptr<NandChip> LoadChip(const std::string& path, bool whole, uint64_t seed) {
  auto c = NandChip::Load(path, seed);
  EXPECT_TRUE(c);
  if (c) c->AttachFile("");  // a power cut saves nothing over the shared image
  if (c && whole) {
    EXPECT_TRUE(c->SaveAs(path + ".whole"));
    EXPECT_EQ(c->UnreadPages(), 0u);
  }
  return c;
}

}  // namespace

// Reads are served from the file and give no page a row; the first program
// of a page gives it one. What the chip shows is the image as written.
TEST(NandImageLazy, LoadedChipReadsItsPagesFromTheFileAsNeeded) {
  const std::string dir = powercut::MakeTempDir("lazy");
  const std::string path = MakeImage(dir);
  const NandGeometry g = SmallChip();
  auto lazy = NandChip::Load(path, 5);
  ASSERT_TRUE(lazy);
  EXPECT_EQ(lazy->UnreadPages(), g.Pages());
  auto whole = LoadChip(path, true, 5);
  ASSERT_TRUE(whole);
  EXPECT_EQ(Contents(*lazy), Contents(*whole));
  EXPECT_EQ(lazy->UnreadPages(), g.Pages());  // nothing read in for reads
  std::vector<uint8_t> out(g.PageBytes());
  ASSERT_TRUE(lazy->Read(kFirstBlock * g.pagesPerBlock, 0, out.data(), g.PageBytes()));
  EXPECT_EQ(out, Pattern(kFirstBlock * g.pagesPerBlock, g.PageBytes()));
  EXPECT_EQ(lazy->UnreadPages(), g.Pages());
  const uint8_t zero = 0;
  ASSERT_TRUE(lazy->Program(kFirstBlock * g.pagesPerBlock, 7, &zero, 1));
  EXPECT_EQ(lazy->UnreadPages(), g.Pages() - 1);
  ASSERT_TRUE(lazy->Read(kFirstBlock * g.pagesPerBlock, 0, out.data(), g.PageBytes()));
  std::vector<uint8_t> want = Pattern(kFirstBlock * g.pagesPerBlock, g.PageBytes());
  want[7] = 0;
  EXPECT_EQ(out, want);
}

// The same operations on a freshly loaded chip and on the same image read
// whole give the same results, the same contents and the same saved image,
// also where the chip's random generator decides (torn and failed
// operations): the pages are read in in the same order either way.
struct LazyCase {
  const char* name;
  std::function<std::vector<int>(NandChip&)> ops;  // the results of the operations
};

void PrintTo(const LazyCase& c, std::ostream* os) { *os << c.name; }

class NandImageLazyOps : public ::testing::TestWithParam<LazyCase> {};

TEST_P(NandImageLazyOps, GiveTheResultsOfTheChipReadWhole) {
  const std::string dir = powercut::MakeTempDir("lazyops");
  const std::string path = MakeImage(dir);
  std::vector<int> results[2];
  std::string contents[2], saved[2];
  for (int whole = 0; whole < 2; ++whole) {
    auto c = LoadChip(path, whole == 1, 77);
    ASSERT_TRUE(c);
    results[whole] = GetParam().ops(*c);
    contents[whole] = Contents(*c);
    const std::string out = dir + "/out" + std::to_string(whole) + ".img";
    ASSERT_TRUE(c->SaveAs(out));
    saved[whole] = ReadFile(out);
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_TRUE(contents[0] == contents[1]);
  EXPECT_TRUE(saved[0] == saved[1]);
}

uint32_t PageOf(uint32_t block, uint32_t i) { return block * 64 + i; }

const LazyCase kLazyCases[] = {
    {"ProgramAndsIntoAStoredPage",
     [](NandChip& c) {
       const std::vector<uint8_t> d = Pattern(1000, 300);
       return std::vector<int>{c.Program(PageOf(5, 0), 100, d.data(), 300),
                               c.Program(PageOf(5, 1), 0, d.data(), 300)};
     }},
    {"ProgramBeyondThePartialProgramLimit",
     [](NandChip& c) {
       std::vector<int> r;
       const uint8_t b = 0x7E;
       for (int i = 0; i < 5; ++i) r.push_back(c.Program(PageOf(6, 0), uint32_t(i), &b, 1));
       return r;
     }},
    {"EraseOfUnreadBlocks",
     [](NandChip& c) {
       return std::vector<int>{c.Erase(4), c.Erase(7), c.Erase(kBadBlock), c.Erase(20)};
     }},
    {"EraseTornByAPowerCut",
     [](NandChip& c) {
       c.ArmPowerCut(1, PowerCutAction::ChipOff);
       const int r = c.Erase(6);
       c.PowerOn();
       return std::vector<int>{r, c.PowerCutHappened()};
     }},
    {"ProgramTornByAPowerCut",
     [](NandChip& c) {
       const std::vector<uint8_t> zeros(2112, 0);
       c.ArmPowerCut(2, PowerCutAction::ChipOff);
       const int a = c.Program(PageOf(7, 3), 0, zeros.data(), 2112);
       const int b = c.Program(PageOf(7, 2), 0, zeros.data(), 2112);
       c.PowerOn();
       return std::vector<int>{a, b};
     }},
    {"FailedEraseAndProgram",
     [](NandChip& c) {
       c.FailNextErase(5);
       c.FailNextProgram(PageOf(4, 5));
       const std::vector<uint8_t> zeros(2112, 0);
       return std::vector<int>{c.Erase(5), c.Program(PageOf(4, 5), 0, zeros.data(), 2112)};
     }},
    {"RandomFailuresOverManyOperations",
     [](NandChip& c) {
       c.SetFailureRates(200000, 300000);
       std::vector<int> r;
       const std::vector<uint8_t> d = Pattern(7, 2112);
       for (uint32_t b = 3; b <= 8; ++b) {
         r.push_back(c.Erase(b));
         for (uint32_t i = 0; i < 4; ++i) r.push_back(c.Program(PageOf(b, i), 0, d.data(), 2112));
       }
       return r;
     }},
    {"BitFaultsOnReads",
     [](NandChip& c) {
       c.FlipBitTransient(PageOf(4, 0), 10, 3, 2);
       c.StickBit(PageOf(6, 3), 2100, 0, 0);
       std::vector<int> r;
       std::vector<uint8_t> out(2112);
       for (int i = 0; i < 3; ++i) {
         r.push_back(c.Read(PageOf(4, 0), 0, out.data(), 2112));
         r.push_back(out[10]);
       }
       r.push_back(c.Read(PageOf(6, 3), 2048, out.data(), 64, NandOpKind::ReadSpare));
       r.push_back(out[52]);
       return r;
     }},
    {"PokeAndFactoryBadMark",
     [](NandChip& c) {
       const std::vector<uint8_t> d = Pattern(3, 16);
       c.Poke(PageOf(5, 2), 40, d.data(), 16);
       c.MarkFactoryBad(6);
       return std::vector<int>{c.Erase(6)};
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, NandImageLazyOps, ::testing::ValuesIn(kLazyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Erasing pages that were never read marks them changed all the same: the
// in-place save punches them out, and the file ends equal to a full save.
TEST(NandImageLazy, InPlaceSaveAfterErasingUnreadPagesMatchesAFullSave) {
  const std::string dir = powercut::MakeTempDir("lazyerase");
  const std::string path = MakeImage(dir);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  auto c = NandChip::Load(path, 5);
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->Erase(kFirstBlock));
  ASSERT_TRUE(c->Erase(kLastBlock));
  EXPECT_EQ(c->UnreadPages(), c->Geometry().Pages() - 2 * c->Geometry().pagesPerBlock);
  const std::vector<uint8_t> d = Pattern(9, 2112);
  ASSERT_TRUE(c->Program(PageOf(30, 0), 0, d.data(), 2112));  // a page in a hole
  ASSERT_TRUE(c->Save());
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // in place
  EXPECT_LT(after.st_blocks, before.st_blocks);
  ASSERT_TRUE(c->SaveAs(dir + "/full.img"));
  EXPECT_TRUE(ReadFile(path) == ReadFile(dir + "/full.img"));
}

// Another chip of the process saving into the same file in place: the
// first chip reads in what it still needs before, and keeps showing its
// own image.
TEST(NandImageLazy, AnotherChipSavingInPlaceLeavesTheFirstItsPages) {
  const std::string dir = powercut::MakeTempDir("lazyshare");
  const std::string path = MakeImage(dir);
  auto first = NandChip::Load(path, 5);
  ASSERT_TRUE(first);
  auto reference = LoadChip(path, true, 5);
  const std::string want = Contents(*reference);
  {
    auto second = NandChip::Load(path, 5);
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->Erase(5));
    const std::vector<uint8_t> zeros(2112, 0);
    ASSERT_TRUE(second->Program(PageOf(6, 1), 0, zeros.data(), 2112));
    ASSERT_TRUE(second->Save());  // into the file in place
  }
  EXPECT_EQ(first->UnreadPages(), 0u);
  EXPECT_TRUE(Contents(*first) == want);
  auto again = NandChip::Load(path, 5);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->BlockErased(5));
  EXPECT_FALSE(Contents(*again) == want);
}

// A file replaced under the chip (another image renamed over it): the
// chip goes on reading its own image from the file it opened.
TEST(NandImageLazy, AFileReplacedUnderTheChipLeavesItItsPages) {
  const std::string dir = powercut::MakeTempDir("lazyreplace");
  const std::string path = MakeImage(dir);
  auto c = NandChip::Load(path, 5);
  ASSERT_TRUE(c);
  auto reference = LoadChip(path, true, 5);
  NandChip other(SmallChip());
  const std::vector<uint8_t> d = Pattern(1, 2112);
  ASSERT_TRUE(other.Program(PageOf(4, 0), 0, d.data(), 2112));
  ASSERT_TRUE(other.SaveAs(path));
  EXPECT_TRUE(Contents(*c) == Contents(*reference));
}

// A file changed in place by another program while pages of it are unread:
// nothing sound is left to read, and the process stops with the reason.
TEST(NandImageLazyDeathTest, AFileChangedInPlaceByAnotherProgramStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = powercut::MakeTempDir("lazychanged");
  const std::string path = MakeImage(dir);
  EXPECT_DEATH(
      {
        auto c = NandChip::Load(path, 5);
        std::vector<uint8_t> out(2112);
        c->Peek(PageOf(4, 0), 0, out.data(), 2112);
        usleep(20000);  // a later modification time
        FILE* f = std::fopen(path.c_str(), "r+b");
        std::fputc(0x55, f);
        std::fclose(f);
        c->Peek(PageOf(5, 0), 0, out.data(), 2112);
      },
      "NAND image .*nand.img: was changed by another program while pages of it were still unread");
  const std::string cut = MakeImage(powercut::MakeTempDir("lazycut"));
  EXPECT_DEATH(
      {
        auto c = NandChip::Load(cut, 5);
        if (truncate(cut.c_str(), 4096) != 0) std::abort();
        c->PageErased(PageOf(6, 0));
      },
      "was changed by another program");
}
