// The commit state of the sector translation layer goes in the same program
// as the data: a single-sector write costs one program, its state byte is
// committed in that program, and runs the earlier format committed with a
// separate mark (or left uncommitted by a power cut) still read as before:
// both from runs laid down here in that format and from a stored image that
// the layer wrote while it committed that way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>

#include "PowerCut.h"
#include "StlTestUtil.h"

using namespace stltest;

namespace {

// Spare byte `byte` (of the layer's spare area) of the sector that holds
// lsn, found through the map; its main bytes must be `data`.
UINT8 SpareOf(hostnand::NandChip& chip, STI_Part_Context* pc, UINT32 lsn, UINT32 byte,
              const UINT8* data) {
  UINT32 lun = lsn / pc->stSHPC.nLogSctsPerUnit, r = lsn % pc->stSHPC.nLogSctsPerUnit;
  SAMT e = pc->pstSMC->pstLogUnitInfo[lun].pSam[r / 2];
  VirUnitInfo* u = _FindDepth(pc, lun, e.nDepth & 0x7F);
  EXPECT_NE(u, nullptr);
  if (u == nullptr) return 0;
  UINT32 vsn = pc->stSHPC.nStartVsn + DataVsn(pc, u->nVun, (e.nOffset & 0x7F) * 2 + (r & 1));
  UINT32 ppg = VolGeo(pc).nSctsPerPg;
  // A clean chip maps the volume's blocks one to one.
  UINT32 page = vsn / ppg;
  std::vector<UINT8> main(512);
  chip.Peek(page, (vsn % ppg) * 512, main.data(), 512);
  EXPECT_EQ(std::memcmp(main.data(), data, 512), 0) << "lsn " << lsn;
  UINT8 b = 0;
  chip.Peek(page, 2048 + (vsn % ppg) * QUORIN_SPARE_SIZE + SpOff(pc) + byte, &b, 1);
  return b;
}

}  // namespace

TEST(StlCommit, ASingleSectorWriteIsOneProgramWithItsCommit) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> d = Sectors(0, 4, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 4, d.data()), STL_SUCCESS);  // the unit is allocated
  uint64_t before = chip->TotalPrograms();
  std::vector<UINT8> one = Sectors(2, 1, 2);
  ASSERT_EQ(STL_Write(0, kPart, 2, 1, one.data()), STL_SUCCESS);
  EXPECT_EQ(chip->TotalPrograms() - before, 1u);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_NE(pc, nullptr);
  // The pair (2, 3) went out as one run: its last sector carries the commit.
  EXPECT_EQ(SpareOf(*chip, pc, 2, SP_STATE, one.data()), STL_STATE_WRITTEN);
  EXPECT_EQ(SpareOf(*chip, pc, 3, SP_STATE, d.data() + 3 * 512), STL_STATE_COMMIT);
  std::vector<UINT8> back(4 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 4, back.data()), STL_SUCCESS);
  std::memcpy(d.data() + 2 * 512, one.data(), 512);
  EXPECT_EQ(back, d);
}

// The earlier format wrote each run with every state byte "written" and
// then committed its last sector with a second program; a run whose mark
// never came (a power cut) was ignored. Both still hold when the map is
// rebuilt from the flash.
TEST(StlCommit, RunsCommittedByASeparateMarkStillRead) {
  auto chip = Chip(16);
  FormatOpen();
  std::vector<UINT8> first = Sectors(0, 2, 1);
  ASSERT_EQ(STL_Write(0, kPart, 0, 2, first.data()), STL_SUCCESS);
  STI_Part_Context* pc = _StlPartContext(0, kPart);
  ASSERT_NE(pc, nullptr);
  VirUnitInfo* head = pc->pstSMC->pstLogUnitInfo[0].pstVirUnitInfo;
  ASSERT_NE(head, nullptr);
  VN_Ops& vn = pc->pstVNC->stOps;
  // Pair (2, 3) as the earlier format wrote it: data, then the commit mark.
  std::vector<UINT8> marked = Sectors(2, 2, 5);
  SGL a{};
  a.nElements = 1;
  a.stSGLEntry[0] = SGLEntry{marked.data(), 2, SGL_ENTRY_USER_DATA};
  UINT32 off = head->nUsableOffset;
  ASSERT_EQ(vn.Write(pc, DataVsn(pc, head->nVun, off), 2, &a, 2, VN_WRITE_DATA), STL_SUCCESS);
  ASSERT_EQ(vn.Mark(pc, DataVsn(pc, head->nVun, off + 1), 1, STL_STATE_COMMIT, VN_MARK_STATE),
            STL_SUCCESS);
  // Pair (4, 5) written but never committed: the power failed before its mark.
  std::vector<UINT8> torn = Sectors(4, 2, 6);
  SGL b{};
  b.nElements = 1;
  b.stSGLEntry[0] = SGLEntry{torn.data(), 2, SGL_ENTRY_USER_DATA};
  ASSERT_EQ(vn.Write(pc, DataVsn(pc, head->nVun, off + 2), 2, &b, 4, VN_WRITE_DATA), STL_SUCCESS);
  // Power off and on: the map comes back from the flash alone.
  _StlResetForTest();
  BML_Close(0);
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  ASSERT_EQ(STL_Init(), STL_SUCCESS);
  STLInfo info{0, 0, 0, 0};
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  std::vector<UINT8> back(6 * 512);
  ASSERT_EQ(STL_Read(0, kPart, 0, 6, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 1024), first);
  EXPECT_EQ(std::vector<UINT8>(back.begin() + 1024, back.begin() + 2048), marked);
  EXPECT_TRUE(IsFF(back.data() + 2048, 1024));
  // New writes go on after what the earlier format left.
  std::vector<UINT8> next = Sectors(4, 2, 7);
  ASSERT_EQ(STL_Write(0, kPart, 4, 2, next.data()), STL_SUCCESS);
  ASSERT_EQ(STL_Read(0, kPart, 4, 2, back.data()), STL_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(back.begin(), back.begin() + 1024), next);
}

// ---- The stored image ----------------------------------------------------------
//
// data/stl-separate-commit.nandext.gz: an image of a 0xF1 chip (the test
// table, partition 8 of 12 blocks, configuration {96, 1, 3, 1}) written by
// the layer when it committed every run with a separate mark program: 399
// requests of one to 21 sectors over two hot logical units and the rest of
// the partition (merges and compactions included), then a 400th whose commit
// mark the power cut tore, so it is not committed. Stored as the image
// file's data extents: "NANDEXT1", the file size (8 bytes, little-endian),
// then for each extent its offset (8 bytes), length (4 bytes) and bytes.
// data/stl-separate-commit.sectors.txt: what that layer read back from it,
// as lines "first count version" (absent sectors read erased).

namespace {

constexpr UINT32 kImageBlocks = 12;
constexpr UINT32 kImageTotal = (kImageBlocks - 3) * 240;

// A sector of the stored image: lsn and version, then a byte of both.
void ImageSector(UINT8* p, UINT32 lsn, UINT32 ver) {
  std::memset(p, UINT8(lsn * 7 + ver * 13), 512);
  std::memcpy(p, &lsn, 4);
  std::memcpy(p + 4, &ver, 4);
}

uint64_t Le(const UINT8* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Unpacks the stored extents into a sparse image file at `path`.
bool UnpackImage(const std::string& packed, const std::string& path) {
  gzFile in = gzopen(packed.c_str(), "rb");
  if (in == nullptr) return false;
  std::vector<UINT8> all;
  UINT8 buf[65536];
  int n;
  while ((n = gzread(in, buf, sizeof buf)) > 0) all.insert(all.end(), buf, buf + n);
  gzclose(in);
  if (n < 0 || all.size() < 16 || std::memcmp(all.data(), "NANDEXT1", 8) != 0) return false;
  int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) return false;
  bool ok = ftruncate(fd, off_t(Le(&all[8], 8))) == 0;
  for (size_t at = 16; ok && at < all.size();) {
    if (all.size() - at < 12) return close(fd), false;
    uint64_t off = Le(&all[at], 8);
    size_t len = size_t(Le(&all[at + 8], 4));
    at += 12;
    if (all.size() - at < len) return close(fd), false;
    ok = pwrite(fd, &all[at], len, off_t(off)) == ssize_t(len);
    at += len;
  }
  return close(fd) == 0 && ok;
}

// Version of every sector as the stored list gives it (0: erased).
std::vector<UINT32> StoredVersions() {
  std::vector<UINT32> v(kImageTotal, 0);
  FILE* f = fopen(QUORIN_TEST_DATA_DIR "/stl-separate-commit.sectors.txt", "r");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return v;
  unsigned first, count, ver;
  while (fscanf(f, "%u %u %u", &first, &count, &ver) == 3)
    for (unsigned s = first; s < first + count && s < kImageTotal; ++s) v[s] = ver;
  fclose(f);
  return v;
}

void Mount(hostnand::NandChip& chip) {
  hostnand::NandSetBoardChip(&chip);
  BML_Init();
  ASSERT_EQ(BML_Open(0), BML_SUCCESS);
  INT32 r = STL_Init();
  ASSERT_TRUE(r == STL_SUCCESS || r == STL_ALREADY_INITIALIZED);
  STLInfo info{0, 0, 0, 0};
  ASSERT_EQ(STL_Open(0, kPart, &info), STL_SUCCESS);
  ASSERT_EQ(info.nTotalLogScts, kImageTotal);
}

void Unmount() {
  EXPECT_EQ(STL_Close(0, kPart), STL_SUCCESS);
  _StlResetForTest();
  BML_Close(0);
}

// Every sector reads the version `want` says, erased where it says 0.
void ExpectVersions(const std::vector<UINT32>& want) {
  std::vector<UINT8> got(512), exp(512);
  for (UINT32 lsn = 0; lsn < kImageTotal; ++lsn) {
    ASSERT_EQ(STL_Read(0, kPart, lsn, 1, got.data()), STL_SUCCESS) << lsn;
    if (want[lsn] == 0) {
      ASSERT_TRUE(IsFF(got.data())) << "sector " << lsn << " should read erased";
    } else {
      ImageSector(exp.data(), lsn, want[lsn]);
      ASSERT_EQ(got, exp) << "sector " << lsn << " should read version " << want[lsn];
    }
  }
}

}  // namespace

// The stored image reads exactly as the layer that wrote it read it back
// (the torn last request included), and new writes over it, with the
// merges and compactions they bring, keep every sector through a remount.
TEST(StlCommit, ImageWrittenWithSeparateCommitMarksReadsAsBefore) {
  std::string dir = powercut::MakeTempDir("stlv1");
  std::string path = dir + "/nand.img";
  ASSERT_TRUE(UnpackImage(QUORIN_TEST_DATA_DIR "/stl-separate-commit.nandext.gz", path));
  std::string why;
  std::unique_ptr<hostnand::NandChip> chip = hostnand::NandChip::Load(path, 1, &why);
  ASSERT_NE(chip, nullptr) << why;
  std::vector<UINT32> want = StoredVersions();
  size_t written = 0;
  for (UINT32 v : want) written += v != 0;
  ASSERT_GT(written, 500u);  // the list is there and not trivial
  ASSERT_NO_FATAL_FAILURE(Mount(*chip));
  ASSERT_NO_FATAL_FAILURE(ExpectVersions(want));

  // New requests in the current format over the old units.
  std::mt19937 rng(97);
  std::vector<UINT8> d;
  for (UINT32 ver = 1000; ver < 1400; ++ver) {
    UINT32 n = rng() % 4 == 0 ? 2 + rng() % 12 : 1;
    UINT32 lu = rng() % 3 == 0 ? rng() % (kImageBlocks - 3) : rng() % 2;
    UINT32 lsn = lu * 240 + rng() % (240 - n);
    d.resize(n * 512);
    for (UINT32 k = 0; k < n; ++k) ImageSector(d.data() + k * 512, lsn + k, ver);
    ASSERT_EQ(STL_Write(0, kPart, lsn, n, d.data()), STL_SUCCESS) << ver;
    for (UINT32 k = 0; k < n; ++k) want[lsn + k] = ver;
  }
  ASSERT_NO_FATAL_FAILURE(ExpectVersions(want));
  Unmount();
  ASSERT_NO_FATAL_FAILURE(Mount(*chip));
  ASSERT_NO_FATAL_FAILURE(ExpectVersions(want));
  Unmount();
  hostnand::NandSetBoardChip(nullptr);
}
