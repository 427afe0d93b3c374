// Tests of the code-page codec: a hand-made block that pins the format (unit
// copy, mixed unit with byte and halfword distances, table differences,
// literals, the byte-stream tail), round trips of random and code-like data
// through the matching compressor, and damaged or truncated blocks, which
// must fail without reading or writing outside the buffers (ASan).
#include <gtest/gtest.h>

#include "Capture.h"
#include "DaderCodec.h"
#include "DaderPack.h"

using daderpack::Bytes;

namespace {

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// L = 52: a literal unit, a unit copied from h = 1, a mixed unit, 4 tail bytes.
const Bytes kBits = {0x6B, 0x1C};  // 0 1 | 1 01 0 1 1 00 0 1 1 1 0 | pad
const Bytes kByteStream = {0xA0, 0x10, 0x00, 0x02, 0x07, 0xDE, 0xAD, 0xBE, 0xEF};
const Bytes kHalfStream = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,  // literal unit
                           0xEF, 0xBE,               // literal halfword 3 of the mixed unit
                           0x09, 0x00,               // distance 9 of pair 2
                           0x34, 0x12, 0xFE, 0xCA};  // literal halfwords 5 and 6
Bytes FixtureBlock() {
  Bytes hdr;
  daderpack::PutLe32(hdr, 0, 52);
  daderpack::PutLe32(hdr, 4, (uint32_t)kBits.size());
  daderpack::PutLe32(hdr, 8, (uint32_t)kByteStream.size());
  return Cat({hdr, kBits, kByteStream, kHalfStream});
}
const Bytes kFixtureOut = {
    0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
    0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF, 0xEE, 0xFF,
    // copy@16, xor 0x0001, copy@16, literal, xor 0x0100 @9, literal, literal, xor 0x0300 @9
    0x00, 0x11, 0x23, 0x33, 0x44, 0x55, 0xEF, 0xBE, 0xEE, 0xFE, 0x34, 0x12, 0xFE, 0xCA, 0xEE, 0xFC,
    0xDE, 0xAD, 0xBE, 0xEF};

INT32 Decode(const Bytes& in, Bytes* out, UINT32 room) {
  out->assign(room, 0xCD);
  return DADER_FOTADeCompress(in.data(), (UINT32)in.size(), out->data(), room);
}

}  // namespace

TEST(DiffTable, HoldsTheFormatsDifferences) {
  EXPECT_EQ(diffTable[0], 0x0001);
  EXPECT_EQ(diffTable[2], 0x0100);
  EXPECT_EQ(diffTable[119], 0x00FF);
  EXPECT_EQ(diffTable[193], 0x2020);
  EXPECT_EQ(diffTable[226], 0xFF00);
  EXPECT_EQ(diffTable[255], 0x00A8);
  // Every code stands for a different, non-zero difference.
  std::vector<bool> seen(65536, false);
  for (UINT32 i = 0; i < DADER_DIFF_TABLE_SIZE; i++) {
    EXPECT_NE(diffTable[i], 0) << i;
    EXPECT_FALSE(seen[diffTable[i]]) << i;
    seen[diffTable[i]] = true;
  }
}

TEST(CodePage, HandMadeBlockDecodesByteExact) {
  Bytes out;
  ASSERT_EQ(Decode(FixtureBlock(), &out, 52), 52);
  EXPECT_EQ(out, kFixtureOut);
  EXPECT_EQ(DADER_GetFOTADeCompVersion(), 220);
}

TEST(CodePage, OutputIsExactlyLBytes) {
  Bytes out;
  ASSERT_EQ(Decode(FixtureBlock(), &out, 64), 52);
  for (size_t i = 52; i < 64; i++) EXPECT_EQ(out[i], 0xCD) << i;
}

TEST(CodePage, TwentyBytesAreOneLiteralUnitAndFourTailBytes) {
  Bytes blk;
  daderpack::PutLe32(blk, 0, 20);
  daderpack::PutLe32(blk, 4, 0);
  daderpack::PutLe32(blk, 8, 4);
  Bytes body = {9, 8, 7, 6};                                       // byte stream: the tail
  for (int i = 0; i < 16; i++) body.push_back(uint8_t(0x40 + i));  // halfword stream: unit 0
  blk.insert(blk.end(), body.begin(), body.end());
  Bytes out;
  ASSERT_EQ(Decode(blk, &out, 20), 20);
  for (int i = 0; i < 16; i++) EXPECT_EQ(out[i], 0x40 + i);
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes({9, 8, 7, 6}));
}

TEST(CodePage, UnitCopyAtDistanceOneRepeatsThePreviousHalfword) {
  Bytes blk;
  daderpack::PutLe32(blk, 0, 32);
  daderpack::PutLe32(blk, 4, 1);
  daderpack::PutLe32(blk, 8, 0);
  blk.push_back(0x40);  // bits 0 1
  for (int i = 0; i < 16; i++) blk.push_back(uint8_t(i));
  Bytes out;
  ASSERT_EQ(Decode(blk, &out, 32), 32);
  for (int k = 0; k < 8; k++) {
    EXPECT_EQ(out[16 + 2 * k], 14);
    EXPECT_EQ(out[17 + 2 * k], 15);
  }
}

TEST(CodePage, RoundTripsRandomAndCodeLikeData) {
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"code page", daderpack::CodeLike(4096, 1)},
      {"code super-block", daderpack::CodeLike(0x20000, 2)},
      {"random page", daderpack::Random(4096, 3)},
      {"zeros", Bytes(4096, 0)},
      {"odd length", daderpack::CodeLike(1001, 4)},
      {"shorter than a unit", daderpack::Random(11, 5)},
      {"empty", Bytes()},
  };
  for (const Case& c : cases) {
    Bytes packed = daderpack::PackCodePage(c.data);
    Bytes out;
    ASSERT_EQ(Decode(packed, &out, (UINT32)c.data.size() + 1), (INT32)c.data.size()) << c.name;
    out.resize(c.data.size());
    EXPECT_EQ(out, c.data) << c.name;
  }
  // Code compresses: a page fits well inside its 4 KB.
  EXPECT_LT(daderpack::PackCodePage(daderpack::CodeLike(4096, 7)).size(), 3000u);
}

TEST(CodePage, OutputLargerThanTheBufferIsRefused) {
  Bytes packed = daderpack::PackCodePage(daderpack::CodeLike(4096, 9));
  Bytes out;
  EXPECT_EQ(Decode(packed, &out, 4095), -1);
  for (UINT8 b : out) ASSERT_EQ(b, 0xCD);  // nothing written
}

TEST(CodePage, TruncatedBlocksFail) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pSrc != NULL");
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  capture::ExpectReports(ASSERTION_REQUIRE, "pSrc != NULL");
  Bytes packed = daderpack::PackCodePage(daderpack::CodeLike(4096, 11));
  Bytes out;
  // Every cut of the block, from the header on: the streams end too early
  // or the lengths point past the block. Each cut lives in a buffer of its
  // own size, so ASan sees any read past it.
  for (size_t cut = 0; cut < packed.size(); cut += (cut < 64 ? 1 : 37)) {
    Bytes part(packed.begin(), packed.begin() + cut);
    EXPECT_EQ(Decode(part, &out, 4096), -1) << "cut at " << cut;
  }
  EXPECT_EQ(Decode(FixtureBlock(), &out, 52), 52);
}

TEST(CodePage, DamagedBlocksNeverOverrun) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  const Bytes good = daderpack::PackCodePage(daderpack::CodeLike(4096, 13));
  uint32_t s = 12345;
  int failed = 0;
  for (int round = 0; round < 400; round++) {
    Bytes bad = good;
    for (int f = 0; f < 1 + round % 4; f++) {
      s = s * 1103515245u + 12345u;
      size_t at = 12 + (s >> 8) % (bad.size() - 12);
      bad[at] ^= uint8_t(1u << ((s >> 4) % 8));
    }
    Bytes out(4096);
    INT32 r = DADER_FOTADeCompress(bad.data(), (UINT32)bad.size(), out.data(), (UINT32)out.size());
    EXPECT_TRUE(r == -1 || r == 4096) << r;
    failed += r == -1;
  }
  // Damage that sends a distance before the output or a stream past its
  // end is caught; other damage gives wrong bytes, not an error.
  EXPECT_GT(failed, 0);
}

TEST(CodePage, HeaderLengthsThatDoNotFitFail) {
  Bytes blk = FixtureBlock();
  Bytes out;
  struct Case {
    uint32_t L, A, B;
  } cases[] = {
      {52, 0xFFFFFFFF, 9},  // bit stream longer than the block
      {52, 2, 0xFFFFFFF0},  // byte stream wraps
      {0x80000000, 2, 9},   // length beyond any result
      {52, 2, 30},          // byte stream swallows the halfwords
  };
  for (const Case& c : cases) {
    Bytes b = blk;
    daderpack::PutLe32(b, 0, c.L);
    daderpack::PutLe32(b, 4, c.A);
    daderpack::PutLe32(b, 8, c.B);
    EXPECT_EQ(Decode(b, &out, 64), -1) << c.L << " " << c.A << " " << c.B;
  }
}

TEST(CodePage, DistanceBeforeTheOutputFails) {
  // The unit copy of the fixture with h = 1 is fine; a mixed unit at unit 1
  // taking byte distance 200 reaches before the output.
  Bytes blk;
  daderpack::PutLe32(blk, 0, 32);
  daderpack::PutLe32(blk, 4, 2);
  daderpack::PutLe32(blk, 8, 2);
  blk.push_back(0xBC);  // U=1, pair 0: 01 (byte distance), pairs 1-3: keep
  blk.push_back(0x00);
  blk.push_back(0xFF);  // mask: every halfword a copy
  blk.push_back(200);   // distance
  for (int i = 0; i < 16; i++) blk.push_back(uint8_t(i));
  Bytes out;
  EXPECT_EQ(Decode(blk, &out, 32), -1);
  blk[15] = 8;  // distance 8: the first unit again
  ASSERT_EQ(Decode(blk, &out, 32), 32);
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), Bytes(out.begin(), out.begin() + 16));
}
