// Tests of the IMRC image decompressors over a memory-backed flash: a
// hand-made container that pins the block format (first unit, mixed unit,
// byte distances of 1, a stored final block), init and version checks of
// the two instances, random access (block boundaries, cuts at the end,
// the resource image's in-place path), whole-image decoding, and failures
// (damaged headers, truncated or damaged blocks, read and allocation
// failures) that must release what they took and never overrun.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Capture.h"
#include "DaderCodec.h"
#include "DaderImagePriv.h"
#include "DaderPack.h"
#include "DaderTestEnv.h"
#include "HostTools.h"

using daderpack::Bytes;
using dadertest::gMemFlash;
using dadertest::UseMemFlash;

namespace {

constexpr UINT32 kBase = DADER_DATA_IMAGE_FLASH_ADDR;
constexpr UINT32 kResBase = DADER_RESOURCE_IMAGE_FLASH_ADDR;

// S = 32, MaxDist 8, MidDist 4, 40 bytes: a compressed block of two units
// and a stored final block of 8 bytes.
const Bytes kFixtureImage = {
    'I', 'M', 'R', 'C', 0x00, 0x04, 0x00, 0x02,  // identifier, version 2.0.4
    32, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0,         // S, MaxDist, MidDist
    40, 0, 0, 0, 2, 0, 0, 0,                     // length, blocks
    7, 0, 0, 0, 15, 0, 0, 0,                     // block 0: 7 bit bytes, 15 bytes
    0, 0, 0, 0, 8, 0, 0, 0,                      // block 1: stored, 8 bytes
    // Block 0 bit stream (40 bits and 2 padding bytes):
    //   1 | 1 | 00 | 01 0010 | 01 | 1 | 1 | 1 | 00          first unit
    //   1 | 00 00010000 | 1 | 01 0001 | 0 1 | 1 | 0 1       mixed unit
    0xC4, 0x9E, 0x41, 0x0A, 0x2D, 0x00, 0x00,
    // Block 0 byte stream: 4 literals, code 1, literal AA BB, code 2, mask F0,
    // code 0, literal 77 88, code 3, literal 99 66.
    0x01, 0x02, 0x03, 0x04, 0x01, 0xAA, 0xBB, 0x02, 0xF0, 0x00, 0x77, 0x88, 0x03, 0x99, 0x66,
    // Block 1, stored.
    0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
const Bytes kFixtureData = {0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x00, 0x04, 0xAA, 0xBB,
                            0xAA, 0xBB, 0xAA, 0xBB, 0xAA, 0xBA, 0x01, 0x02, 0x03, 0x04,
                            0x01, 0x02, 0x00, 0x04, 0x05, 0x05, 0x77, 0x88, 0x8A, 0x8A,
                            0x99, 0x66, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};

class Image : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
  }
  void TearDown() override {
    DaderDataDecompShutdown();
    DaderVAvivR_DecompShutdown();
    _DaderDDC_SetIo(nullptr);
    _DaderMRD_SetIo(nullptr);
  }
  // Every block taken is given back once the images are shut down.
  void ExpectBalanced() {
    DaderDataDecompShutdown();
    DaderVAvivR_DecompShutdown();
    EXPECT_EQ(gMemFlash.allocs, gMemFlash.frees);
  }
};

Bytes Read(UINT32 addr, UINT32 n, INT32* got, BOOL resource = FALSE) {
  Bytes out(n + 16, 0xCD);
  *got = resource ? DaderVAvivR_Decompress(addr, n, out.data())
                  : DaderDataDecompress(addr, n, out.data());
  for (size_t i = n; i < out.size(); i++) EXPECT_EQ(out[i], 0xCD) << "written past the request";
  out.resize(*got > 0 ? *got : 0);
  return out;
}

}  // namespace

TEST_F(Image, HandMadeContainerDecodesByteExact) {
  UseMemFlash(kBase, kFixtureImage);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  DaderDDC_header h{};
  ASSERT_EQ(DaderDataDecomp_GetHeaderInfo(&h), 1);
  EXPECT_EQ(h.org_length, 40u);
  EXPECT_EQ(h.block_size, 32u);
  INT32 got;
  EXPECT_EQ(Read(kBase, 40, &got), kFixtureData);
  EXPECT_EQ(got, 40);
  // The stored block alone, and a range across the block boundary.
  EXPECT_EQ(Read(kBase + 33, 100, &got), Bytes(kFixtureData.begin() + 33, kFixtureData.end()));
  EXPECT_EQ(Read(kBase + 28, 8, &got), Bytes(kFixtureData.begin() + 28, kFixtureData.begin() + 36));
  // The start offsets: block 1 follows block 0's 22 bytes.
  const DaderImageState* st = _DaderDDC_State();
  EXPECT_EQ(st->startOffsets[0], 44u);
  EXPECT_EQ(st->startOffsets[1], 66u);
  EXPECT_EQ(st->startOffsets[2], 74u);
  ExpectBalanced();
}

TEST_F(Image, BlockDecoderEntryPointsUseTheirInstancesTable) {
  UseMemFlash(kBase, kFixtureImage);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  Bytes out(40);
  const UINT8* blocks = kFixtureImage.data() + 44;
  EXPECT_EQ(IM_DataDeCompress(blocks, 30, 40, out.data(), 40, 8, 4, 32, 0), 40);
  EXPECT_EQ(out, kFixtureData);
  // Too little room, or input cut inside block 0: refused.
  EXPECT_EQ(IM_DataDeCompress(blocks, 30, 40, out.data(), 39, 8, 4, 32, 0), -1);
  EXPECT_EQ(IM_DataDeCompress(blocks, 21, 40, out.data(), 40, 8, 4, 32, 0), -1);
  // The resource instance has no image open.
  EXPECT_EQ(DaderVAvivR_Decomp_FileSys(blocks, 30, 40, out.data(), 40, 8, 4, 32, 0), -1);
}

TEST_F(Image, InitChecksIdentifierAndVersionPerInstance) {
  Bytes res = kFixtureImage;
  res[5] = 2, res[6] = 1, res[7] = 3;  // 3.1.2
  UseMemFlash(kBase, res);
  EXPECT_EQ(DaderDataDecompInit(kBase), -1);
  EXPECT_EQ(DaderVAvivR_DecompInit(kBase), 1);
  res[4] = 0x77;  // byte 4 is free
  gMemFlash.image = res;
  EXPECT_EQ(DaderVAvivR_DecompInit(kBase), 1);
  Bytes bad = kFixtureImage;
  bad[3] = 'D';
  gMemFlash.image = bad;
  EXPECT_EQ(DaderDataDecompInit(kBase), -1);
  UINT32 v = 0;
  EXPECT_EQ(DaderDataDecomp_GetVersion(&v), 1);
  EXPECT_EQ(v, 0x02000400u);
  EXPECT_EQ(DaderVAvivR_Decomp_GetVersion(&v), 1);
  EXPECT_EQ(v, 0x03010200u);
}

TEST_F(Image, FailedInitKeepsThePreviousImage) {
  UseMemFlash(kBase, kFixtureImage);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  Bytes wrong = kFixtureImage;
  wrong[7] = 3;
  gMemFlash.image = wrong;
  EXPECT_EQ(DaderDataDecompInit(kBase), -1);
  gMemFlash.image = kFixtureImage;
  INT32 got;
  EXPECT_EQ(Read(kBase, 40, &got), kFixtureData);
}

TEST_F(Image, QueriesBeforeInitFail) {
  DaderDDC_header h{};
  DaderMRD_header m{};
  EXPECT_EQ(DaderDataDecomp_GetHeaderInfo(&h), -1);
  EXPECT_EQ(DaderVAvivR_Decomp_GetHeaderInfo(&m), -1);
  UINT8 out[16];
  EXPECT_EQ(DaderDataDecompress(kBase, 16, out), -1);
  EXPECT_EQ(DaderDataDecompShutdown(), 1);
}

TEST_F(Image, HeaderInfoFromMemory) {
  DaderDDC_header h{};
  EXPECT_EQ(DaderDataDecomp_Buf_GetHeaderInfo(kFixtureImage.data(), &h), 1);
  EXPECT_EQ(h.org_length, 40u);
  EXPECT_EQ(h.block_size, 32u);
  DaderMRD_header m{};
  EXPECT_EQ(DaderVAvivR_Decomp_Buf_GetHeaderInfo(kFixtureImage.data(), &m), -1);
}

TEST_F(Image, DamagedHeadersAreRefused) {
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"block size 0", 8, 0},
      {"MaxDist 0", 12, 0},
      {"MaxDist too wide", 12, 27},
      {"MidDist above MaxDist", 16, 9},
      {"length 0", 20, 0},
      {"block count too small", 24, 1},
      {"block count too large", 24, 0x40000000},
      {"block table wraps the address space", 28, 0xFFFFFF00},
  };
  for (const Case& c : cases) {
    Bytes img = kFixtureImage;
    daderpack::PutLe32(img, c.at, c.value);
    UseMemFlash(kBase, img);
    EXPECT_EQ(DaderDataDecompInit(kBase), -1) << c.name;
    ExpectBalanced();
  }
}

TEST_F(Image, RandomAccessMatchesTheData) {
  const Bytes data = daderpack::CodeLike(5 * 4096 + 1000, 21);
  UseMemFlash(kBase, daderpack::PackImrc(data, daderpack::ImrcParams()));
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  struct Case {
    UINT32 offset, length, want;
  } cases[] = {
      {0, 4096, 4096},                               // one block
      {4096, 4096, 4096},                            // block 1
      {100, 4096, 4096},                             // two blocks, cut to the request
      {4000, 200, 200},                              // across a boundary
      {5 * 4096, 4096, 1000},                        // the short final block
      {5 * 4096 + 999, 10, 1},                       // the last byte
      {3 * 4096 + 5, 0x10000, 2 * 4096 + 1000 - 5},  // to the end
      {0, 0xFFFFFFFF, 0},                            // cut to the image: checked below
  };
  for (const Case& c : cases) {
    INT32 got;
    Bytes out =
        Read(kBase + c.offset, c.length == 0xFFFFFFFF ? (UINT32)data.size() + 100 : c.length, &got);
    UINT32 want = c.length == 0xFFFFFFFF ? (UINT32)data.size() : c.want;
    ASSERT_EQ(got, (INT32)want) << c.offset << "+" << c.length;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + c.offset)) << c.offset;
  }
  ExpectBalanced();
}

TEST_F(Image, SingleBlockImageServesAnyOffset) {
  const Bytes data = daderpack::CodeLike(5000, 23);
  daderpack::ImrcParams p;
  p.blockSize = 5000;
  UseMemFlash(kBase, daderpack::PackImrc(data, p));
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  EXPECT_EQ(_DaderDDC_State()->blockTable[0] != 0, true);  // compressed, not stored
  INT32 got;
  Bytes out = Read(kBase + 100, 4096, &got);
  ASSERT_EQ(got, 4096);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 100));
  out = Read(kBase + 4900, 4096, &got);
  ASSERT_EQ(got, 100);
}

TEST_F(Image, RequestsAtOrPastTheEndFail) {
  UseMemFlash(kBase, kFixtureImage);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  INT32 got;
  Read(kBase + 40, 16, &got);
  EXPECT_EQ(got, -1);
  Read(kBase + 64, 16, &got);
  EXPECT_EQ(got, -1);
  Read(kBase - 1, 16, &got);
  EXPECT_EQ(got, -1);
  Read(kBase + 39, 0, &got);
  EXPECT_EQ(got, 0);
}

TEST_F(Image, ResourceImageDecodesAlignedRequestsInPlace) {
  const Bytes data = daderpack::CodeLike(3 * 4096 + 512, 25);
  UseMemFlash(kResBase, daderpack::PackImrc(data, daderpack::ResourceParams()));
  ASSERT_EQ(DaderVAvivR_DecompInit(kResBase), 1);
  DaderMRD_header m{};
  ASSERT_EQ(DaderVAvivR_Decomp_GetHeaderInfo(&m), 1);
  EXPECT_EQ(m.org_length, data.size());
  struct Case {
    UINT32 offset, length, want, allocs;  // allocs: in-place takes only the input buffer
  } cases[] = {
      {4096, 4096, 4096, 1},
      {0, 8192, 8192, 1},
      {3 * 4096, 4096, 512, 1},  // aligned, cut at the end
      {100, 4096, 4096, 2},      // unaligned: through a temporary output
  };
  for (const Case& c : cases) {
    int before = gMemFlash.allocs;
    INT32 got;
    Bytes out = Read(kResBase + c.offset, c.length, &got, TRUE);
    ASSERT_EQ(got, (INT32)c.want) << c.offset;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + c.offset)) << c.offset;
    EXPECT_EQ(gMemFlash.allocs - before, (int)c.allocs) << c.offset;
  }
  ExpectBalanced();
}

TEST_F(Image, WholeImageDecodeLeavesTheOpenImageAlone) {
  const Bytes data = daderpack::CodeLike(3 * 4096 + 77, 27);
  Bytes img = daderpack::PackImrc(data, daderpack::ImrcParams());
  // The whole-image decode does not check the identifier.
  img[0] = 'X';
  UseMemFlash(kBase, kFixtureImage);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  // A second image further on in the same flash.
  Bytes flash = kFixtureImage;
  flash.resize(0x1000, 0xFF);
  flash.insert(flash.end(), img.begin(), img.end());
  gMemFlash.image = flash;
  Bytes out(data.size());
  EXPECT_EQ(DaderDataDecomp_Buf(kBase + 0x1000, out.data(), (UINT32)out.size()),
            (INT32)data.size());
  EXPECT_EQ(out, data);
  EXPECT_EQ(DaderDataDecomp_Buf(kBase + 0x1000, out.data(), (UINT32)out.size() - 1), -1);
  INT32 got;
  EXPECT_EQ(Read(kBase, 40, &got), kFixtureData);  // the open image is still served
  ExpectBalanced();
}

TEST_F(Image, RoundTripsAcrossBlockSizesAndDistanceWidths) {
  struct Case {
    uint32_t S, maxDist, midDist;
    size_t n;
    bool random;
  } cases[] = {
      {4096, 16, 8, 20000, false}, {1024, 12, 6, 9000, false}, {16384, 20, 10, 40000, false},
      {4096, 16, 8, 10000, true},  {64, 8, 4, 1000, false},    {4096, 26, 3, 8192, false},
      {32, 5, 2, 31, false},
  };
  for (const Case& c : cases) {
    Bytes data = c.random ? daderpack::Random(c.n, 31) : daderpack::CodeLike(c.n, 33);
    daderpack::ImrcParams p;
    p.blockSize = c.S;
    p.maxDist = c.maxDist;
    p.midDist = c.midDist;
    Bytes img = daderpack::PackImrc(data, p);
    UseMemFlash(kBase, img);
    ASSERT_EQ(DaderDataDecompInit(kBase), 1) << c.S;
    Bytes out(c.n);
    ASSERT_EQ(DaderDataDecompress(kBase, (UINT32)c.n, out.data()), (INT32)c.n) << c.S;
    EXPECT_EQ(out, data) << c.S << " " << c.maxDist;
    if (!c.random && c.n > 4096) {
      EXPECT_LT(img.size(), c.n) << c.S;  // code compresses, whatever the widths
    }
    DaderDataDecompShutdown();
  }
}

TEST_F(Image, DamagedOrTruncatedBlocksFailWithoutOverrun) {
  const Bytes data = daderpack::CodeLike(4 * 4096, 35);
  const Bytes img = daderpack::PackImrc(data, daderpack::ImrcParams());
  UseMemFlash(kBase, img);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  const DaderImageState* st = _DaderDDC_State();
  const size_t blocksAt = st->startOffsets[0];
  uint32_t s = 99;
  int failed = 0;
  for (int round = 0; round < 300; round++) {
    Bytes bad = img;
    s = s * 1103515245u + 12345u;
    size_t at = blocksAt + (s >> 8) % (bad.size() - blocksAt);
    bad[at] ^= uint8_t(1u << (s % 8));
    gMemFlash.image = bad;
    INT32 got;
    Read(kBase + (s % 3) * 4096 + (s % 2) * 100, 4096, &got);
    EXPECT_TRUE(got == -1 || got == 4096) << got;
    failed += got == -1;
  }
  EXPECT_GT(failed, 0);
  // The image cut short: the blocks it needs are missing.
  gMemFlash.image.assign(img.begin(), img.begin() + img.size() - 10);
  INT32 got;
  Read(kBase + 3 * 4096, 4096, &got);
  EXPECT_EQ(got, -1);
  ExpectBalanced();
}

TEST_F(Image, StoredBlockOfTheWrongLengthFails) {
  Bytes img = kFixtureImage;
  daderpack::PutLe32(img, 40, 7);  // stored block 1 claims 7 bytes
  UseMemFlash(kBase, img);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  INT32 got;
  Read(kBase + 32, 8, &got);
  EXPECT_EQ(got, -1);
}

TEST_F(Image, ReadAndAllocationFailuresReleaseEverything) {
  const Bytes data = daderpack::CodeLike(4 * 4096, 37);
  const Bytes img = daderpack::PackImrc(data, daderpack::ImrcParams());
  // Init: header read, table allocations, table read.
  for (int n = 1; n <= 3; n++) {
    UseMemFlash(kBase, img);
    if (n <= 2) gMemFlash.failReadAt = n;
    if (n == 3) gMemFlash.failAllocAt = 2;
    EXPECT_EQ(DaderDataDecompInit(kBase), -1) << n;
    EXPECT_EQ(gMemFlash.allocs, gMemFlash.frees) << n;
  }
  // Decompress: input buffer, compressed read, temporary output.
  UseMemFlash(kBase, img);
  ASSERT_EQ(DaderDataDecompInit(kBase), 1);
  for (int n = 1; n <= 3; n++) {
    int allocs = gMemFlash.allocs, frees = gMemFlash.frees;
    if (n == 1) gMemFlash.failAllocAt = 1;
    if (n == 2) gMemFlash.failReadAt = 1;
    if (n == 3) gMemFlash.failAllocAt = 2;
    INT32 got;
    Read(kBase + 100, 4096, &got);
    EXPECT_EQ(got, -1) << n;
    EXPECT_EQ(gMemFlash.allocs - allocs, gMemFlash.frees - frees) << n;
  }
  gMemFlash.failAllocAt = gMemFlash.failReadAt = 0;
  INT32 got;
  Bytes out = Read(kBase + 100, 4096, &got);
  EXPECT_EQ(got, 4096);
}

// The imgpack program's output is what the decompressors read.
TEST_F(Image, ImgpackProgramOutputDecodes) {
  hosttools::TempDir dir("imgpack");
  const std::string in = dir.Path("in.bin"), out = dir.Path("out.imrc");
  const Bytes data = daderpack::CodeLike(3 * 2048 + 5, 61);
  {
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  }
  const std::string cmd = std::string(IMGPACK_PATH) + " resource " + in + " " + out +
                          " --block-size 2048 --max-dist 12 --mid-dist 6 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(out, std::ios::binary | std::ios::ate);
  Bytes img(f ? static_cast<size_t>(f.tellg()) : 0);
  f.seekg(0);
  f.read(reinterpret_cast<char*>(img.data()), static_cast<std::streamsize>(img.size()));
  if (!f) img.clear();
  UseMemFlash(kResBase, img);
  ASSERT_EQ(DaderVAvivR_DecompInit(kResBase), 1);
  Bytes got(data.size());
  EXPECT_EQ(DaderVAvivR_Decompress(kResBase, (UINT32)data.size(), got.data()), (INT32)data.size());
  EXPECT_EQ(got, data);
  EXPECT_EQ(_DaderMRD_State()->maxDist, 12u);
}
